#pragma once
// A small catalogue for the selection tests, stored in the test's own device database: indoor
// units I22 ... I71 of one series and family (capacity index = the number in the name, 0.1 kW
// of cooling and heating per index at any room condition) and outdoor units whose capacity is
// 0.1 kW per used index at any condition. A heat-pump system "Out 1" in a new project.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "ProjectTestDb.h"
#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorCombinations.h"
#include "catalog/OutdoorUnit.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/Room.h"

namespace seltest {

// An outdoor unit whose capacity is 0.1 kW per used capacity index; it can be told to answer
// an error code or to raise instead.
struct TestOutdoor : Cls_OutdoorUnit {
  int coolErr = 0;
  int heatErr = 0;
  bool raise = false;
  // Above this outdoor temperature the unit gives half its cooling capacity.
  double halfCoolingAbove = 1e9;
  double CalcUsedCoolCap(double, double, double oaTemp, double ix, bool, int& err) override {
    if (raise) throw std::runtime_error("table broken");
    err = coolErr;
    return err ? 0 : ix * (oaTemp > halfCoolingAbove ? 0.05 : 0.1);
  }
  double CalcUsedHeatCap(double, double, double ix, bool, int& err) override {
    err = heatErr;
    return err ? 0 : ix * 0.1;
  }
};

struct SelectionFixture : testing::Test {
  prjtest::ProjectDb db;
  Cls_DuvProject* p = nullptr;
  Cls_DuvOutPlacement* sys = nullptr;
  std::vector<std::unique_ptr<Cls_IndoorUnit>> indoorModels;
  std::vector<std::unique_ptr<TestOutdoor>> outdoors;
  int systemCount = 0;
  ObjectList all;  // the candidates handed to the selection (not owned)
  std::vector<std::unique_ptr<CTDbObject>> rows;
  std::vector<std::unique_ptr<Cls_HeaderJoint>> kits;

  void SetUp() override {
    CTPreferences::ReadRegistry();
    p = db.NewProject();
    p->SetOuGroup(QStringLiteral("G1"));
    p->SetDeviationCT(0);
    p->SetDeviationH(0);
    for (int ix : {22, 28, 36, 45, 56, 71}) AddIndoorModel(QStringLiteral("I%1").arg(ix), ix);
    // Two-connection joints for two and three pipes that take any branch.
    for (int pipes : {2, 3}) {
      auto k = std::make_unique<Cls_HeaderJoint>();
      k->SetName(QStringLiteral("J%1").arg(pipes));
      k->SetConnections(2);
      k->SetNrOfPipes(pipes);
      k->SetMaxLiquidDiameter(100);
      k->SetMaxSuctionDiameter(100);
      k->SetMaxDischargeDiameter(100);
      k->SetEquivalentLength(0.5);
      k->Insert();
      kits.push_back(std::move(k));
    }
    sys = NewSystem(1);
  }

  Cls_DuvOutPlacement* NewSystem(int nFamily) {
    Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
    p->AddToCache(s);
    s->SetName(QStringLiteral("Out %1").arg(++systemCount));
    s->SetFamily(nFamily);
    s->SetSeries(QStringLiteral("S"));
    s->SetSelCombination(100);
    s->SetPipingLength(30);
    s->SetDistBranchToIndoors(10);
    s->SetPipingHeightDiff(0);
    s->SetEvaporatingTemp(6);
    s->SetManualLengths(false);
    s->Update();
    return s;
  }

  // Without a table the unit has a cooling header and a sensible row only: its set cannot give
  // totals.
  Cls_IndoorUnit* AddIndoorModel(const QString& name, double ix, bool withTable = true) {
    auto u = std::make_unique<Cls_IndoorUnit>();
    u->SetName(name);
    u->SetSeries(QStringLiteral("IS"));
    u->SetFamily(QStringLiteral("F"));
    u->SetCapIndex(ix);
    u->SetHighFan(100);
    u->SetHighBypass(0.1);
    u->SetPIFanMotor(0.05);
    u->Insert();
    Row(*u, Cls_IndoorUnit::rtCoolHeader, 6, 2, {5, 35});
    if (withTable) {
      const double c = ix * 0.1;
      Row(*u, Cls_IndoorUnit::rtTotalCool, 6, 0, {c, c});
      Row(*u, Cls_IndoorUnit::rtHeatHeader, 6, 2, {0, 40});
      Row(*u, Cls_IndoorUnit::rtHeatCap, 6, 0, {c, c});
    } else {
      Row(*u, Cls_IndoorUnit::rtSensibleCool, 6, 0, {1, 1});
    }
    indoorModels.push_back(std::move(u));
    return indoorModels.back().get();
  }
  void Row(Cls_IndoorUnit& u, int type, double te, double select, std::vector<double> cols) {
    auto r = std::make_unique<Cls_IndTabularCap>();
    r->SetType(type);
    r->SetTe(te);
    r->SetSelect(select);
    r->SetCol1(cols[0]);
    r->SetCol2(cols[1]);
    r->SetIndoorUnit(&u);
    r->Insert();
    rows.push_back(std::move(r));
  }
  Cls_IndoorUnit* Model(int ix) {
    for (auto& u : indoorModels)
      if (u->GetCapIndex() == ix) return u.get();
    return nullptr;
  }

  // An outdoor unit of series S (family nFamily) with the 100 % index given, the connection
  // rows 50/100/130, a comfort maximum of 100 %, and every indoor model allowed.
  // The rows allow the outdoor unit 10 m above or below the indoor units from 50 %, 30 m above
  // and 20 m below from 100 %. Indoor models up to nMaxAllowedIx are allowed.
  TestOutdoor* AddOutdoor(const QString& name, double index100, int maxIndoors, int nFamily = 1,
                          bool with100Row = true, double nMaxAllowedIx = 1e9) {
    auto o = std::make_unique<TestOutdoor>();
    o->SetName(name);
    o->SetSeries(QStringLiteral("S"));
    o->SetFamily(nFamily);
    o->SetGroupName(QStringLiteral("G1"));
    o->SetMaxIndoorUnits(maxIndoors);
    o->SetMaxConnRatio(100);
    o->SetMinAllowedTotalConnRatio(50);
    o->SetMaxLength(100);
    o->SetMaxFirstBranchToIndoor(40);
    o->SetMaxCoolingOnlyIU(0);
    o->Insert();
    for (double comb : {50.0, 100.0, 130.0}) {
      if (comb == 100 && !with100Row) continue;
      auto r = std::make_unique<Cls_OutCombination>();
      r->SetCombination(comb);
      r->SetCapIndex(index100 * comb / 100);
      r->SetMaxHeightDiffOUAbove(comb < 100 ? 10 : 30);
      r->SetMaxHeightDiffOUBelow(comb < 100 ? 10 : 20);
      r->SetOutdoorUnit(o.get());
      r->Insert();
      rows.push_back(std::move(r));
    }
    for (auto& u : indoorModels)
      if (u->GetCapIndex() <= nMaxAllowedIx) Allow(*o, *u);
    for (auto& k : kits) {
      auto r = std::make_unique<Cls_OHJCombination>();
      r->SetHeaderJoint(k.get());
      r->SetConnectedOutdoorDevice(o.get());
      r->SetMaxCapIndex(100000);
      r->SetMaxFCapIndex(100000);
      r->SetFirstInPiping(true);
      r->Insert();
      rows.push_back(std::move(r));
    }
    all.Add(o.get());
    outdoors.push_back(std::move(o));
    return outdoors.back().get();
  }
  void Allow(TestOutdoor& o, Cls_IndoorUnit& u) {
    auto r = std::make_unique<Cls_OICombination>();
    r->SetIndoorUnit(&u);
    r->SetConnectedOutdoorDevice(&o);
    r->Insert();
    rows.push_back(std::move(r));
  }
  // The heat-pump units of the scenarios: A (100, at most 4 indoor units), B (160) and C (250).
  void AddABC() {
    AddOutdoor(QStringLiteral("A"), 100, 4);
    AddOutdoor(QStringLiteral("B"), 160, 8);
    AddOutdoor(QStringLiteral("C"), 250, 8);
  }

  // An automatically selected indoor unit below pParent in a room needing nCool kW.
  Cls_DuvIndPlacement* Unit(Cls_DuvDevicePlacement* pParent, double nCool, double nHeat = 0) {
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    u->SetSeries(QStringLiteral("IS"));
    u->SetFamily(QStringLiteral("F"));
    u->Update();
    if (pParent) u->ConnectToDevice(pParent, nullptr);
    SetRoom(u->GetRoom(), nCool, nHeat);
    return u;
  }
  static void SetRoom(Cls_DuvRoom* r, double nCool, double nHeat) {
    r->SetRoomCoolCapReqTotal(nCool);
    r->SetRoomCoolCapReqSensible(0);
    r->SetRoomHeatCapReq(nHeat);
    r->SetRoomDesignTempCooling(27);
    r->SetRoomDesignRHCooling(50);
    r->SetRoomDesignTempHeating(20);
    r->SetRoomDesignRHHeating(50);
    r->SetRoomManualSelect(false);
    r->SetRoomUseDeviations(false);
    r->Update();
  }

  void Calculate(IMessageList* pList = nullptr, Cls_DuvOutPlacement* s = nullptr) {
    (s ? s : sys)->CalculateOutdoorDevice(&all, pList, false);
  }
  static QString ModelName(const Cls_DuvDevicePlacement* d) {
    const CTDbObject* m = d->GetCachedModel();
    return m ? m->GetName() : QString();
  }
  // The connection ratio of the system with its model, in percent.
  double Ratio(Cls_DuvOutPlacement* s = nullptr) {
    s = s ? s : sys;
    for (auto& o : outdoors)
      if (ModelName(s) == o->GetName())
        return s->GetTotalCapIxToDisplay() * 100 / o->GetCombCapIndex(100);
    return 0;
  }
};

}  // namespace seltest
