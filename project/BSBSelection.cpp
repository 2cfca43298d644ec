// Selection of a branch-selector box's model: a box of the placement's series with the right
// number of ports that carries the connected capacity index and accepts every connected indoor
// model, then the number of indoor units per box or port and the number of close piping kits.

#include <algorithm>
#include <vector>

#include "catalog/BSBox.h"
#include "catalog/OutdoorUnit.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/ProjectMessages.h"

namespace {

// The capacity index of the indoor units below p (those with a model) and their number.
double SumConnectedCapIndex(const Cls_DuvDevicePlacement* p, int& nCount) {
  if (auto* iu = dynamic_cast<const Cls_DuvIndPlacement*>(p)) {
    ++nCount;
    return iu->GetCachedModel() ? iu->GetTotalCapIxToDisplay() : 0;
  }
  double sum = 0;
  for (const Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    if (c) sum += SumConnectedCapIndex(c, nCount);
  return sum;
}

int CountIndoors(const Cls_DuvDevicePlacement* p) {
  int n = 0;
  SumConnectedCapIndex(p, n);
  return n;
}

// Whether the box accepts the model of every indoor unit below p that has one.
bool CheckBSBoxAllowsIndoors(const Cls_DuvDevicePlacement* p, Cls_BSBox* box) {
  for (const Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    if (dynamic_cast<const Cls_DuvIndPlacement*>(c)) {
      const CTDbObject* model = c->GetCachedModel();
      if (model && !box->AllowsIndoorUnit(model)) return false;
    } else if (!CheckBSBoxAllowsIndoors(c, box)) {
      return false;
    }
  }
  return true;
}

// The number of indoor units below p against the box's limits; an empty port may be allowed.
void CheckIndoorUnitCount(Cls_DuvDevicePlacement* p, Cls_BSBox* box, bool bAllowEmpty) {
  const int n = CountIndoors(p);
  if (box->GetMaxIndoorUnits() > 0 && n > box->GetMaxIndoorUnits()) {
    p->SetError(ProjectMsg::MaxIndoorCount, QString::number(box->GetMaxIndoorUnits()),
                box->GetQualifiedName(), 3);
    return;
  }
  const int min = box->GetMinIndoorUnits();
  if (min <= 0 || n >= min || (bAllowEmpty && n == 0)) return;
  if (min == 1)
    p->SetError(ProjectMsg::NeedsOneIndoor, box->GetQualifiedName(), QString(), 3);
  else
    p->SetError(ProjectMsg::NeedsIndoors, QString::number(min), box->GetQualifiedName(), 3);
}

}  // namespace

void Cls_DuvBSBPlacement::CalculateBSBoxDevice(Cls_OutdoorUnit* pOutModel) {
  const bool combined = GetNbConnections() > 1;
  int count = 0;
  double required = 0;
  if (!combined) {
    required = SumConnectedCapIndex(this, count);
  } else {
    for (Cls_DuvDevicePlacement* port : v_connectedDevices.As<Cls_DuvDevicePlacement>()) {
      if (!port) continue;
      port->ClearError();
      required = std::max(required, SumConnectedCapIndex(port, count));
    }
  }
  if (count == 0) {
    SetDevice(nullptr);
    SetError(ProjectMsg::NeedsOneIndoor, GetQualifiedName(), QString(), 3);
    return;
  }
  Cls_BSBox* chosen = nullptr;
  if (pOutModel && pOutModel->GetFamily() != 0) {
    SetError(ProjectMsg::NotHeatRecovery, GetQualifiedName(), pOutModel->GetName(), 3);
  } else if (pOutModel) {
    std::vector<Cls_BSBox*> candidates;
    for (CTDbObject* o : pOutModel->GetAllowedBS().As<CTDbObject>()) {
      auto* box = dynamic_cast<Cls_BSBox*>(o);
      if (box && box->GetNrOfBSBoxes() == GetNbConnections() &&
          box->GetSeries().compare(GetSeries(), Qt::CaseInsensitive) == 0)
        candidates.push_back(box);
    }
    if (candidates.empty()) {
      SetError(ProjectMsg::NoBSBoxForSeries, GetSeries(), pOutModel->GetName(), 3);
    } else {
      std::stable_sort(candidates.begin(), candidates.end(), [](Cls_BSBox* a, Cls_BSBox* b) {
        return a->GetMaxCapIndex() < b->GetMaxCapIndex();
      });
      int code = 10430;
      for (Cls_BSBox* box : candidates) {
        if (box->GetMaxCapIndex() < required) continue;
        if (!CheckBSBoxAllowsIndoors(this, box)) {
          code = 10429;
          continue;
        }
        chosen = box;
        break;
      }
      if (!chosen) SetError(code, GetSeries(), QString::number(required, 'g', 12), 3);
    }
    if (!HasError() && chosen) {
      if (combined) {
        int empty = 0;
        for (Cls_DuvDevicePlacement* port : v_connectedDevices.As<Cls_DuvDevicePlacement>()) {
          if (!port) continue;
          if (port->GetConnectedDevices()->IsEmpty()) ++empty;
          CheckIndoorUnitCount(port, chosen, true);
        }
        if (!HasError() && empty > chosen->GetMaxClosePipingKits())
          SetError(ProjectMsg::ClosingKitLimit, QString::number(chosen->GetMaxClosePipingKits()),
                   chosen->GetQualifiedName(), 3);
      } else {
        CheckIndoorUnitCount(this, chosen, false);
      }
    }
  }
  SetDevice(chosen);
}
