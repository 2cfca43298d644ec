// Recalculating the whole project (the one entry every command calls after it changed the
// project), and the evaporating-temperature selector of the outdoor dialogs.

#include <algorithm>

#include "base/Units.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "project/DialogControls.h"
#include "project/IndPlacement.h"
#include "project/LegacyTables.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"
#include "project/ProjectTree.h"
#include "project/SystemCalc.h"

namespace {

constexpr int kMsgDefaultTE = 10339;  // "(default)"

// The evaporating temperature of no particular value: the unit's default, and the end of the
// list of a unit's temperatures.
constexpr double kNoTE = -273;

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The first allowed indoor model of the placement's capacity index, series and family.
CTDbObject* ManualModelFor(const Cls_DuvProject& prj, const Cls_DuvIndPlacement& plac) {
  const std::unique_ptr<ObjectList> models = prj.GetAllowedCachedIUModels();
  for (CTObject* o : *models) {
    auto* dev = dynamic_cast<Cls_IndoorDevice*>(o);
    if (!dev || dev->GetCapIndex() != plac.GetSelectedCapIx()) continue;
    auto* unit = dynamic_cast<Cls_IndoorUnit*>(dev);
    const QString family = unit ? unit->GetFamily() : QString();
    if (SameText(dev->GetSeries(), plac.GetSeries()) && SameText(family, plac.GetFamily()))
      return dev;
  }
  return nullptr;
}

}  // namespace

// --- Recalculation ---

void Cls_DuvProject::RecalculateDevices(ObjectList* pAllOutModels, IMessageList* pLvwPipErrors) {
  // The candidate indoor models of an outdoor model are the same for every system.
  const CTIndoorCandidateScope candidateScope;
  ObjectList* cache = GetCachedDevicePlacementList();
  // A system's calculation may add placements (the ports of a box); walk by index.
  for (int i = 0; i < cache->Count(); ++i) {
    auto* plac = dynamic_cast<Cls_DuvDevicePlacement*>(cache->Items(i));
    if (!plac) continue;
    if (auto* system = dynamic_cast<Cls_DuvOutPlacement*>(plac)) {
      system->CalculateOutdoorDevice(pAllOutModels, pLvwPipErrors, false);
      continue;
    }
    auto* ind = dynamic_cast<Cls_DuvIndPlacement*>(plac);
    if (ind && ind->GetIUManualSelect() && !ind->GetCachedModel())
      if (CTDbObject* model = ManualModelFor(*this, *ind)) ind->SetDeviceModel(model);
    if (dynamic_cast<Cls_HuxPlacement*>(plac) || plac->GetTopLevelDevice()) continue;
    plac->SetError(ProjectMsg::MustBeConnected, plac->GetQualifiedName(), QString(), 3);
    if (!ind)
      plac->SetDevice(nullptr);
    else if (!ind->GetIUManualSelect())
      ind->SetDeviceModel(nullptr);
  }
}

void Cls_DuvProject::ShowRecalculatedInTree(IProjectTreeView* pTree, ObjectList* pAllOutModels,
                                            IMessageList* pLvwPipErrors) {
  ShowInTree(pTree);
  RecalculateDevices(pAllOutModels, pLvwPipErrors);
  RefreshTree(pTree);
}

void Cls_DuvProject::RecalculateAndRefreshTree(IProjectTreeView* pTree, IMessageList* pLvwPipErrors,
                                               ObjectList* pAllOutModels, bool bRecalculate) {
  if (bRecalculate) {
    // The order shown is the order the systems are calculated in.
    StoreDeviceOrder(pTree, true);
    if (CurrentProject) CurrentProject->RecalculateDevices(pAllOutModels, pLvwPipErrors);
  }
  RefreshTree(pTree);
}

// --- Evaporating temperatures ---

void Cls_DuvProject::FreeEvaporatingTemps(std::vector<double>& pHeld) { pHeld.clear(); }

void Cls_DuvProject::FillEvaporatingTemps(const CTDbObject* pRefObj, std::vector<double>& pHeld,
                                          const ObjectList* pAllOutModels,
                                          IComboControl* pCmbSeries, IComboControl* pCmbFamily,
                                          IComboControl* pCmbTemps, ILabelControl* pLblTE,
                                          IButtonControl* pBtnExplain, const QColor& clrNormal,
                                          const QColor& clrValue, int nValueLeft, int nSpacing) {
  if (!pCmbTemps) return;
  // 1. What is chosen now.
  const QString series = pCmbSeries && pCmbSeries->SelectedIndex() >= 0
                             ? pCmbSeries->ItemText(pCmbSeries->SelectedIndex())
                             : QString();
  int family = -1;
  if (pCmbFamily && pCmbFamily->SelectedIndex() >= 0) {
    bool ok = false;
    family = pCmbFamily->ItemData(pCmbFamily->SelectedIndex()).toInt(&ok);
    if (!ok) family = -1;
  }
  auto* refSystem = dynamic_cast<const Cls_DuvOutPlacement*>(pRefObj);
  double current = kNoTE;
  if (pCmbTemps->SelectedIndex() >= 0)
    current = pCmbTemps->ItemData(pCmbTemps->SelectedIndex()).toDouble();
  else if (refSystem)
    current = refSystem->GetEvaporatingTemp();

  // 2. The temperatures of the models of that series and family.
  pCmbTemps->BeginUpdate();
  struct LTEndUpdate {
    IComboControl* combo;
    ~LTEndUpdate() { combo->EndUpdate(); }
  } endUpdate{pCmbTemps};
  pCmbTemps->Clear();
  FreeEvaporatingTemps(pHeld);
  bool defaultMarked = false;
  if (pAllOutModels)
    for (CTObject* o : *pAllOutModels) {
      auto* model = dynamic_cast<Cls_OutdoorUnit*>(o);
      if (!model || model->GetFamily() != family || !SameText(model->GetSeries(), series)) continue;
      // A unit lists each temperature once; the guard keeps a table that never answers "none"
      // from looping.
      double te = kNoTE;
      for (int guard = 0; guard < 1000; ++guard) {
        te = model->GetNextTE(te);
        if (te == kNoTE) break;
        if (std::find(pHeld.begin(), pHeld.end(), te) != pHeld.end()) continue;
        pHeld.push_back(te);
        QString text = TemperatureStr(te, false);
        if (!defaultMarked && te == model->GetDefaultTE()) {
          text += QLatin1Char(' ') + ProjectText(kMsgDefaultTE);
          defaultMarked = true;
        }
        pCmbTemps->AddItem(text, te);
      }
    }

  // 3. The selection.
  int sel = -1;
  for (int i = 0; i < pCmbTemps->Count() && sel < 0; ++i)
    if (pCmbTemps->ItemData(i).toDouble() == current) sel = i;
  if (sel < 0 && pCmbTemps->Count() > 0) sel = 0;
  pCmbTemps->SetSelectedIndex(sel);
  pCmbTemps->SetEnabled(pCmbTemps->Count() > 1);

  // 4. The label, the combo and the explain button.
  const bool several = pCmbTemps->Count() > 1;
  pCmbTemps->SetVisible(several);
  if (pBtnExplain) pBtnExplain->SetVisible(several);
  if (!pLblTE) return;
  if (several) {
    pLblTE->SetColor(clrNormal);
    pLblTE->SetText(TU_Form::GetCurrentString(U_Temperature));
    pLblTE->SetLeft(pCmbTemps->Left() - pLblTE->Width() - nSpacing);
    return;
  }
  QString text;
  if (pCmbTemps->Count() == 1)
    text = TemperatureStr(pCmbTemps->ItemData(0).toDouble(), true);
  else if (refSystem)
    text = TemperatureStr(refSystem->GetEvaporatingTemp(), true);
  pLblTE->SetColor(clrValue);
  pLblTE->SetText(text);
  pLblTE->SetLeft(nValueLeft);
}
