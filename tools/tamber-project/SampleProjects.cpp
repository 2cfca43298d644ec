/*
 * Builds sample projects through the model's own calls, with no file involved. BuildSampleProject
 * sets refrigerant, group and series first, then adds the heat-pump systems and after them the
 * heat-recovery systems, whose units hang below BS boxes. One running number spans all systems and
 * picks each unit's family and requirement from two tables, so the same shape gives the same
 * project.
 */
#include "tools/tamber-project/SampleProjects.h"

#include "catalog/Refrigerant.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"

namespace {

// Requirements that cycle through small and medium rooms (kW).
constexpr double kCooling[] = {2.2, 2.8, 3.6, 4.5, 5.6, 7.1, 2.5, 3.2};
// Read with the same index as kCooling, so both tables must keep eight entries to match the modulo
// in AddUnit.
constexpr const char* kFamilies[] = {"WM", "CS", "DL", "CS", "DM", "CS", "WM", "CL"};

Cls_DuvIndPlacement* AddUnit(Cls_DuvProject* pPrj, Cls_DuvDevicePlacement* pParent, int nIx,
                             double nScale) {
  Cls_DuvIndPlacement* u = pPrj->CreateIndPlacement();
  pPrj->AddToCache(u);
  // With nIx 10 and a scale of 0.6, the index is 10 % 8 = 2, so cooling is 3.6 * 0.6 = 2.16 kW,
  // heating 2.376 kW and the family "DL".
  const double cooling = kCooling[nIx % 8] * nScale;
  u->SetSeries(QStringLiteral("AI"));
  u->SetFamily(QString::fromLatin1(kFamilies[nIx % 8]));
  u->SetIUCoolCapReqTotal(cooling);
  u->SetIUHeatCapReq(cooling * 1.1);
  u->Update();
  u->ConnectToDevice(pParent, nullptr);
  return u;
}

Cls_DuvOutPlacement* AddSystem(Cls_DuvProject* pPrj, const char* szSeries, int nFamily) {
  Cls_DuvOutPlacement* s = pPrj->CreateOutPlacement(0, 0);
  pPrj->AddToCache(s);
  s->SetSeries(QString::fromLatin1(szSeries));
  s->SetFamily(nFamily);
  s->Update();
  return s;
}

}  // namespace

void BuildSampleProject(Cls_DuvProject* pProject, const SSampleProjectShape& shape) {
  // Without a match the project keeps the refrigerant it had.
  for (CTObject* o : CachedRefrigerants)
    if (auto* r = dynamic_cast<Cls_Refrigerant*>(o); r && r->GetName() == QLatin1String("R410A"))
      pProject->SetRefrigerant(r);
  pProject->SetOuGroup(QStringLiteral("Aster"));
  pProject->Update();
  pProject->CalculateDeviceSeries(CachedOutdoorUnits);

  // Not reset between systems: with four units each, the second system starts at table entry 4
  // rather than repeating the first.
  int n = 0;
  for (int i = 0; i < shape.heatPumpSystems; ++i) {
    Cls_DuvOutPlacement* s = AddSystem(pProject, "KX4", 1);
    for (int k = 0; k < shape.unitsPerSystem; ++k)
      AddUnit(pProject, s, n++, shape.requirementScale);
  }
  for (int i = 0; i < shape.heatRecoverySystems; ++i) {
    Cls_DuvOutPlacement* s = AddSystem(pProject, "KR4", 0);
    const int units = shape.unitsPerHeatRecoverySystem < 0 ? shape.unitsPerSystem
                                                           : shape.unitsPerHeatRecoverySystem;
    // A system with no units stays in the project, but gets no boxes.
    if (units <= 0) continue;
    Cls_DuvBSBPlacement* single = pProject->CreateBSBPlacement(s, s, 1);
    pProject->AddToCache(single);
    AddUnit(pProject, single, n++, shape.requirementScale);
    // The others below the ports of four-port boxes, one unit a port.
    for (int k = 1; k < units; k += 4) {
      Cls_DuvBSBPlacement* box = pProject->CreateBSBPlacement(s, s, 4);
      pProject->AddToCache(box);
      const ObjectList* ports = box->GetConnectedDevices();
      // Stops at the last unit, so the final box may keep free ports. With 7 units, the single box
      // takes unit 0, the first four-port box units 1 to 4 and the second units 5 and 6, leaving
      // two ports open.
      for (int p = 0; p < ports->Count() && k + p < units; ++p)
        AddUnit(pProject, ports->ItemAs<Cls_DuvDevicePlacement>(p), n++, shape.requirementScale);
    }
  }
}
