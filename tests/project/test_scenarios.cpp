// Whole projects on a small catalogue of round numbers, run through the project tool's
// recalculation and compared with the output expected beside each project file.
//
// The catalogue (data/scenario_catalog.txt): refrigerant R1, group G1. Heat-pump series S
// with outdoor units A (index 100 at 100 %, connection-ratio rows 50/100/130, comfort maximum
// 100 %, at most 4 indoor units, length at most 100 m, first branch to the farthest unit at
// most 40 m, level difference below 30 m), B (index 160, at most 8) and C (index 250, at most
// 8). Heat-recovery series R with outdoor unit H (index 160, no cooling-only unit directly on
// it, at most 2 close piping kits) and the boxes BS1 (one port, index 100) and BS4 (four
// ports, at most one close piping kit, with a close-piping-kit option). Indoor units I22 ... I71 of family F (index = the
// number, 0.1 kW cooling and heating per index). Outdoor capacity 0.1 kW per used index at
// every condition; every correction 1.0. Two-connection joints for two and three pipes, pipe
// bands covering every index.
//
// TAMBER_UPDATE_FIXTURES=1 writes the catalogue and the scenario projects again; the
// expected outputs (data/scenarios/*.jsonl) are written by hand from what each scenario must
// show.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "ProjectTestDb.h"
#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/CapacityTable.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorCombinations.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "catalog/Refrigerant.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/DialogControls.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Room.h"
#include "tools/tamber-project/ProjectRecalc.h"

using prjtest::ProjectDb;

namespace {

const QString kCatalogue = QStringLiteral("data/scenario_catalog.txt");
const char* const kIndoors[] = {"I22", "I28", "I36", "I45", "I56", "I71"};

bool Updating() { return qEnvironmentVariableIntValue("TAMBER_UPDATE_FIXTURES") == 1; }

// --- The catalogue ---

class LTCatalogue {
public:
  template <class T, class F>
  T* Add(F&& f) {
    auto o = std::make_unique<T>();
    f(*o);
    o->Insert();
    T* p = o.get();
    v_rows.push_back(std::move(o));
    return p;
  }

  void Build() {
    auto* r1 = Add<Cls_Refrigerant>([](Cls_Refrigerant& r) {
      r.SetName(QStringLiteral("R1"));
      r.SetRank(1);
    });
    const struct {
      double mm;
      bool liquid;
    } diams[] = {{6.35, true},   {9.52, true},   {12.7, true},
                 {15.88, false}, {19.05, false}, {22.22, false}};
    for (const auto& d : diams)
      v_diam[d.mm] = Add<Cls_Diameter>([&](Cls_Diameter& x) {
        x.SetDiameter(d.mm);
        x.SetMMString(QString::number(d.mm, 'f', 1));
        x.SetInchString(QString::number(d.mm / 25.4, 'f', 2));
        x.SetIsLiquid(d.liquid);
        x.SetIsAvailable(true);
      });
    auto* joint2 = Kit("J2", 2);
    auto* joint3 = Kit("J3", 3);
    auto* a = Outdoor("A", "S", 1, 100, 4, r1);
    auto* b = Outdoor("B", "S", 1, 160, 8, r1);
    auto* c = Outdoor("C", "S", 1, 250, 8, r1);
    auto* h = Outdoor("H", "R", 0, 160, 8, r1);
    h->SetMaxCoolingOnlyIU(0);
    h->SetMaxClosePipingKits(2);
    h->Update();
    for (Cls_OutdoorUnit* u : {a, b, c}) KitFor(u, joint2);
    KitFor(h, joint3);
    auto* bs1 = Box("BS1", 1, 0, 100);
    auto* bs4 = Box("BS4", 4, 1, 250);
    // The close piping kit of the four-port box, one for each port left unused.
    auto* closeKit = Add<Cls_BSOption>([](Cls_BSOption& x) {
      x.SetName(QStringLiteral("CK"));
      x.SetType(Cls_BSOption::kTypeClosePipingKit);
    });
    Add<Cls_DevOptCombination>([&](Cls_DevOptCombination& x) {
      x.SetDevice(bs4);
      x.SetDeviceOption(closeKit);
    });
    for (Cls_BSBox* box : {bs1, bs4}) {
      Add<Cls_OBCombination>([&](Cls_OBCombination& x) {
        x.SetBSBox(box);
        x.SetOutdoorUnit(h);
      });
      Add<Cls_BHJCombination>([&](Cls_BHJCombination& x) {
        x.SetBSBox(box);
        x.SetHeaderJoint(joint2);
        x.SetMaxCapIndex(1000);
      });
    }
    Add<Cls_IndFamily>([](Cls_IndFamily& f) {
      f.SetShort(QStringLiteral("F"));
      f.SetName(QStringLiteral("Family F"));
    });
    for (const char* name : kIndoors) {
      const double ix = QByteArray(name + 1).toDouble();
      auto* iu = Add<Cls_IndoorUnit>([&](Cls_IndoorUnit& x) {
        x.SetName(QString::fromLatin1(name));
        x.SetGroupName(QStringLiteral("G1"));
        x.SetSeries(QStringLiteral("SI"));
        x.SetFamily(QStringLiteral("F"));
        x.SetCapIndex(ix);
        x.SetPipLiquid(ix <= 36 ? 6.35 : 9.52);
        x.SetPipGas(ix <= 36 ? 12.7 : 15.88);
        x.SetLowFan(ix * 3);
        x.SetHighFan(ix * 4);
      });
      // Header rows of both modes and the capacity rows: 0.1 kW per index everywhere.
      IndoorRow(iu, 0, 3, {14, 19, 24});
      IndoorRow(iu, 1, 3, {15, 20, 25});
      IndoorRow(iu, 2, 3, {ix / 10, ix / 10, ix / 10});
      IndoorRow(iu, 8, 3, {ix / 14, ix / 14, ix / 14});
      IndoorRow(iu, 5, 3, {ix / 10, ix / 10, ix / 10});
      for (Cls_OutdoorUnit* u : {a, b, c, h})
        Add<Cls_OICombination>([&](Cls_OICombination& x) {
          x.SetIndoorUnit(iu);
          x.SetConnectedOutdoorDevice(u);
        });
      for (Cls_BSBox* box : {bs1, bs4})
        Add<Cls_IBCombination>([&](Cls_IBCombination& x) {
          x.SetBSBox(box);
          x.SetIndoorUnit(iu);
        });
    }
  }

  std::size_t Rows() const { return v_rows.size(); }

private:
  Cls_HeaderJoint* Kit(const char* name, int nPipes) {
    return Add<Cls_HeaderJoint>([&](Cls_HeaderJoint& x) {
      x.SetName(QString::fromLatin1(name));
      x.SetConnections(2);
      x.SetNrOfPipes(nPipes);
      x.SetMaxLiquidDiameter(12.7);
      x.SetMaxSuctionDiameter(22.22);
      x.SetMaxDischargeDiameter(nPipes == 3 ? 19.05 : 0);
      x.SetEquivalentLength(0.5);
      x.SetMaxInCapIndex(1000);
    });
  }
  void KitFor(Cls_OutdoorUnit* u, Cls_HeaderJoint* k) {
    Add<Cls_OHJCombination>([&](Cls_OHJCombination& r) {
      r.SetMaxCapIndex(1000);
      r.SetMaxFCapIndex(1000);
      r.SetFirstInPiping(true);
      r.SetHeaderJoint(k);
      r.SetConnectedOutdoorDevice(u);
    });
  }
  Cls_OutdoorUnit* Outdoor(const char* name, const char* series, int family, double ix,
                           int maxUnits, Cls_Refrigerant* r) {
    auto* u = Add<Cls_OutdoorUnit>([&](Cls_OutdoorUnit& x) {
      x.SetName(QString::fromLatin1(name));
      x.SetGroupName(QStringLiteral("G1"));
      x.SetSeries(QString::fromLatin1(series));
      x.SetFamily(family);
      x.SetRefrigerant(r);
      x.SetSingleUseable(true);
      x.SetMaxIndoorUnits(maxUnits);
      x.SetMinIndoorUnits(1);
      x.SetMaxConnRatio(100);
      x.SetMinConnRatio(50);
      x.SetMaxActualLength(100);
      x.SetMaxLength(100);
      x.SetMaxFirstBranchToIndoor(40);
      x.SetMaxPipingDiff(30);
      x.SetDefaultTE(6);
      x.SetLiquidPipes(12.7);
      x.SetGasPipes(22.22);
      x.SetDischargePipes(family == 0 ? 19.05 : 0);
      x.SetLengthCorrectionCooling(1);
      x.SetLengthCorrectionHeating(1);
      // A wide operating envelope: nothing of the scenarios lies outside it.
      x.SetCMinITemp(10);
      x.SetCMaxITemp(35);
      x.SetCMinOTemp(-20);
      x.SetCMaxOTemp(50);
      x.SetHMinITemp(10);
      x.SetHMaxITemp(30);
      x.SetHMinOTemp(-25);
      x.SetHMaxOTemp(30);
    });
    // Connection-ratio rows and the capacity tables of each: 0.1 kW per used index.
    for (double pct : {50.0, 100.0, 130.0}) {
      Add<Cls_OutCombination>([&](Cls_OutCombination& x) {
        x.SetCombination(pct);
        x.SetCapIndex(ix * pct / 100);
        x.SetMaxHeightDiffOUAbove(30);
        x.SetMaxHeightDiffOUBelow(30);
        x.SetOutdoorUnit(u);
      });
      const double kw = ix * pct / 100 / 10;
      OutdoorRow(u, Cls_Tabular::kCoolHeader, 3, 0, {14, 19, 24});
      OutdoorRow(u, Cls_Tabular::kHeatHeader, 3, 0, {15, 20, 25});
      for (double t : {-20.0, 50.0}) {
        OutdoorRow(u, Cls_Tabular::kCoolCapacity, t, pct, {kw, kw, kw});
        OutdoorRow(u, Cls_Tabular::kCoolPower, t, pct, {kw / 3, kw / 3, kw / 3});
      }
      for (double t : {-25.0, 30.0}) {
        OutdoorRow(u, Cls_Tabular::kHeatCapacity, t, pct, {kw, kw, kw});
        OutdoorRow(u, Cls_Tabular::kHeatPower, t, pct, {kw / 3, kw / 3, kw / 3});
      }
    }
    // Pipe bands covering every index.
    Add<Cls_DiameterCapacity>([&](Cls_DiameterCapacity& r) {
      r.SetMaxCap(100000);
      r.SetDiameter(v_diam.at(9.52));
      r.SetDiameter2(v_diam.at(15.88));
      if (family == 0) r.SetDiameter3(v_diam.at(12.7));
      r.SetConnectedOutdoorDevice(u);
    });
    return u;
  }
  Cls_BSBox* Box(const char* name, int ports, int closeKits, double maxIx) {
    return Add<Cls_BSBox>([&](Cls_BSBox& x) {
      x.SetName(QString::fromLatin1(name));
      x.SetGroupName(QStringLiteral("G1"));
      x.SetSeries(QStringLiteral("RB"));
      x.SetNrOfBSBoxes(ports);
      x.SetMaxClosePipingKits(closeKits);
      x.SetMinCapIndex(0);
      x.SetMaxCapIndex(maxIx);
      x.SetMinIndoorUnits(1);
      x.SetMaxIndoorUnits(8);
      x.SetLiquidPipesIndoor(9.52);
      x.SetGasPipesIndoor(15.88);
      x.SetLiquidPipesOutdoor(9.52);
      x.SetGasPipesSuctionOutdoor(15.88);
      x.SetGasPipesDischOutdoor(12.7);
      x.SetEquivalentLength(1);
    });
  }
  void OutdoorRow(Cls_OutdoorUnit* u, int type, double select, double pct,
                  std::initializer_list<double> cols) {
    Add<Cls_OutTabularCap>([&](Cls_OutTabularCap& x) {
      x.SetTabularObject(type, select, pct, 6, Columns(cols));
      x.SetRACorrection(1);
      x.SetOutdoorUnit(u);
    });
  }
  void IndoorRow(Cls_IndoorUnit* u, int type, double select, std::initializer_list<double> cols) {
    Add<Cls_IndTabularCap>([&](Cls_IndTabularCap& x) {
      x.SetTabularObject(type, select, 0, 6, Columns(cols));
      x.SetIndoorUnit(u);
    });
  }
  static TTabTable Columns(std::initializer_list<double> cols) {
    TTabTable t{};
    std::size_t i = 0;
    for (double v : cols) t[i++] = v;
    return t;
  }

  std::vector<std::unique_ptr<CTDbObject>> v_rows;
  std::map<double, Cls_Diameter*> v_diam;
};

// Writes the catalogue as a plain database text; the number of rows written.
std::size_t WriteCatalogue(const QString& szFile) {
  ProjectDb db;
  EXPECT_TRUE(db.connected);
  LTCatalogue cat;
  cat.Build();
  prjtest::FileSettings settings(false);
  db.factory->SetDatabaseName(kDbDevice, szFile);
  EXPECT_TRUE(db.factory->SaveFile(kDbDevice, true));
  return cat.Rows();
}

// --- The scenario projects ---

// A project on the scenario catalogue, built by pBuild and saved (plain text). It is made in
// the session the tool opens, so the project takes the catalogue's refrigerant, group and
// series as a new project of the program does.
void WriteScenario(const QString& szFile,
                   const std::function<void(Cls_DuvProject*, Cls_DuvOutPlacement*)>& pBuild) {
  prjtest::ClearStoredPreferences();
  CTRecalcSession session(QString(), kCatalogue);
  ASSERT_TRUE(session.Connected()) << session.FirstMessage().toStdString();
  ASSERT_EQ(CachedRefrigerants.Count(), 1);
  Cls_DuvProject* p = session.NewProject();
  ASSERT_NE(p, nullptr);
  p->SetRefrigerant(CachedRefrigerants.ItemAs<CTDbObject>(0));
  p->SetOuGroup(QStringLiteral("G1"));
  p->Update();
  p->CalculateDeviceSeries(CachedOutdoorUnits);
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  s->SetSeries(QStringLiteral("S"));
  s->SetFamily(1);
  s->SetManualLengths(false);
  s->SetPipingHeightDiff(0);
  s->SetPipingLength(30);
  s->SetDistBranchToIndoors(10);
  s->SetSelCombination(100);
  s->Update();
  pBuild(p, s);
  prjtest::FileSettings settings(false);
  session.Factory()->SetDatabaseName(kDbProject, szFile);
  EXPECT_TRUE(session.Factory()->SaveFile(kDbProject, true)) << szFile.toStdString();
}

// The indoor unit of the scenario catalogue by its name.
CTDbObject* IndoorModel(const char* szName) {
  const std::unique_ptr<ObjectList> all =
      Cls_DuvProject::GetCachedRecords(nullptr, Cls_IndoorUnit::kClassIndex, true);
  for (CTDbObject* o : all->As<CTDbObject>())
    if (o && o->GetName() == QLatin1String(szName)) return o;
  return nullptr;
}

Cls_DuvIndPlacement* Room(Cls_DuvProject* p, Cls_DuvDevicePlacement* pParent, double nCoolKW,
                          double nHeatKW = 0) {
  Cls_DuvIndPlacement* u = p->CreateIndPlacement();
  p->AddToCache(u);
  u->SetSeries(QStringLiteral("SI"));
  u->SetFamily(QStringLiteral("F"));
  u->SetIUCoolCapReqTotal(nCoolKW);
  u->SetIUCoolCapReqSensible(0);
  u->SetIUHeatCapReq(nHeatKW);
  u->Update();
  if (pParent) u->ConnectToDevice(pParent, nullptr);
  return u;
}

struct SScenario {
  const char* name;
  std::function<void(Cls_DuvProject*, Cls_DuvOutPlacement*)> build;
};

const std::vector<SScenario>& Scenarios() {
  static const std::vector<SScenario> s = {
      {"1-smallest-fitting",
       [](Cls_DuvProject* p, Cls_DuvOutPlacement* s) {
         for (double kw : {2.5, 3.4, 5.0}) Room(p, s, kw);
       }},
      {"2-high-combination",
       [](Cls_DuvProject* p, Cls_DuvOutPlacement* s) {
         s->SetSelCombination(130);
         s->Update();
         for (double kw : {2.5, 3.4, 5.0}) Room(p, s, kw);
       }},
      {"3-too-large",
       [](Cls_DuvProject* p, Cls_DuvOutPlacement* s) {
         for (int i = 0; i < 4; ++i) Room(p, s, 7.0);
       }},
      {"4-empty-and-unknown-series",
       [](Cls_DuvProject* p, Cls_DuvOutPlacement*) {
         Cls_DuvOutPlacement* x = p->CreateOutPlacement(0, 0);
         p->AddToCache(x);
         x->SetSeries(QStringLiteral("X"));
         x->SetFamily(1);
         x->Update();
         Room(p, x, 2.5);
       }},
      {"5-unattached",
       [](Cls_DuvProject* p, Cls_DuvOutPlacement* s) {
         for (double kw : {2.5, 3.4, 5.0}) Room(p, s, kw);
         Room(p, nullptr, 2.5);
         Cls_DuvIndPlacement* manual = Room(p, nullptr, 2.5);
         manual->SetIUManualSelect(true);
         CTDbObject* model = IndoorModel("I28");
         ASSERT_NE(model, nullptr);
         manual->SetDeviceModel(model);
         manual->Update();
       }},
      {"6-heat-recovery",
       [](Cls_DuvProject* p, Cls_DuvOutPlacement* s) {
         Cls_DuvOutPlacement* hr = p->CreateOutPlacement(0, 0);
         p->AddToCache(hr);
         hr->SetSeries(QStringLiteral("R"));
         hr->SetFamily(0);
         hr->Update();
         Room(p, hr, 2.5, 2.5);  // heating needed directly under H
         Room(p, hr, 2.5, 0);    // cooling only directly under H
         Cls_DuvBSBPlacement* box4 = p->CreateBSBPlacement(hr, hr, 4);
         p->AddToCache(box4);
         const ObjectList* ports = box4->GetConnectedDevices();
         for (int i = 0; i < 2 && i < ports->Count(); ++i)
           Room(p, ports->ItemAs<Cls_DuvDevicePlacement>(i), 2.5, 2.5);
         // A box with a unit below it on the heat-pump system.
         Cls_DuvBSBPlacement* box = p->CreateBSBPlacement(s, s, 1);
         p->AddToCache(box);
         Room(p, box, 2.5, 2.5);
       }},
      {"7-tolerance",
       [](Cls_DuvProject* p, Cls_DuvOutPlacement* s) {
         p->SetDeviationCT(10);
         p->Update();
         Room(p, s, 2.6);
       }},
      {"7b-negative-tolerance",
       [](Cls_DuvProject* p, Cls_DuvOutPlacement* s) {
         p->SetDeviationCT(-10);
         p->Update();
         Room(p, s, 3.0);
       }},
      {"7c-two-units-in-one-room",
       [](Cls_DuvProject* p, Cls_DuvOutPlacement* s) {
         p->SetDeviationCT(0);
         p->Update();
         Cls_DuvIndPlacement* first = Room(p, s, 4.8);
         Cls_DuvIndPlacement* second = p->CreateIndPlacement();
         p->AddToCache(second);
         second->SetSeries(QStringLiteral("SI"));
         second->SetFamily(QStringLiteral("F"));
         second->SetRoom(first->GetRoom());
         second->SetDuvRoom(first->GetRoom());
         second->Update();
         second->ConnectToDevice(s, nullptr);
       }},
  };
  return s;
}

QString ProjectPath(const SScenario& sc) {
  return QStringLiteral("data/scenarios/%1.nolra").arg(QString::fromLatin1(sc.name));
}
QString ExpectedPath(const SScenario& sc) {
  return QStringLiteral("data/scenarios/%1.jsonl").arg(QString::fromLatin1(sc.name));
}

QStringList ReadLines(const QString& szFile) {
  QFile f(szFile);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines;
}

// Whether every value the expected object names is the one the actual object has (nested
// objects alike): the expected output states what a scenario decides and nothing more. A key
// "not" holds what the actual object must not show: {"not":{"error":{"number":10384}}} is any
// error but 10384.
bool Matches(const QJsonObject& expected, const QJsonObject& actual, QString& szWhere) {
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    if (it.key() == QLatin1String("not") && it.value().isObject()) {
      QString inner;
      if (Matches(it.value().toObject(), actual, inner)) {
        szWhere = QStringLiteral("not");
        return false;
      }
      continue;
    }
    const QJsonValue got = actual.value(it.key());
    if (it.value().isObject() && got.isObject()) {
      if (!Matches(it.value().toObject(), got.toObject(), szWhere)) {
        szWhere.prepend(it.key() + QLatin1Char('.'));
        return false;
      }
    } else if (got != it.value()) {
      szWhere = it.key();
      return false;
    }
  }
  return true;
}

QJsonObject Object(const QString& szLine) {
  return QJsonDocument::fromJson(szLine.toUtf8()).object();
}

// Runs a scenario and compares line by line; with bStructureOnly only the kinds and names of
// the lines (what a recalculation without model selection already gives).
void CompareWithExpected(const SScenario& sc, const QStringList& lines,
                         bool bStructureOnly = false) {
  const QStringList expected = ReadLines(ExpectedPath(sc));
  ASSERT_FALSE(expected.isEmpty()) << ExpectedPath(sc).toStdString();
  EXPECT_EQ(lines.size(), expected.size()) << lines.join(QLatin1Char('\n')).toStdString();
  for (int i = 0; i < std::min(lines.size(), expected.size()); ++i) {
    QJsonObject want = Object(expected[i]);
    if (bStructureOnly) {
      QJsonObject keys;
      for (const char* k : {"type", "kind", "system"})
        if (want.contains(QLatin1String(k)))
          keys.insert(QLatin1String(k), want.value(QLatin1String(k)));
      if (want.value(QStringLiteral("type")).toString() == QLatin1String("placement"))
        keys.insert(QStringLiteral("name"), want.value(QStringLiteral("name")));
      want = keys;
    }
    QString where;
    EXPECT_TRUE(Matches(want, Object(lines[i]), where))
        << sc.name << " line " << i + 1 << " differs at " << where.toStdString()
        << "\n  got:      " << lines[i].toStdString()
        << "\n  expected: " << expected[i].toStdString();
  }
}

void RunScenario(const SScenario& sc, bool bStructureOnly = false) {
  const SProjectRecalcResult r = RecalculateProjectFile(ProjectPath(sc), kCatalogue);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  CompareWithExpected(sc, r.lines, bStructureOnly);
}

const SScenario& Scenario(int n) { return Scenarios()[static_cast<std::size_t>(n - 1)]; }

}  // namespace

TEST(Scenarios, TheCatalogueLoadsWithItsRows) {
  if (Updating()) {
    ASSERT_GT(WriteCatalogue(QDir::current().absoluteFilePath(kCatalogue)), 0u);
    QDir().mkpath(QStringLiteral("data/scenarios"));
    for (const SScenario& sc : Scenarios())
      WriteScenario(QDir::current().absoluteFilePath(ProjectPath(sc)), sc.build);
  }
  ASSERT_TRUE(QFile::exists(kCatalogue));
  for (const SScenario& sc : Scenarios()) EXPECT_TRUE(QFile::exists(ProjectPath(sc))) << sc.name;
  CTRecalcSession session(QString(), kCatalogue);
  ASSERT_TRUE(session.Connected()) << session.FirstMessage().toStdString();
  QStringList outdoors;
  for (CTObject* o : CachedOutdoorUnits) outdoors << static_cast<CTDbObject*>(o)->GetName();
  outdoors.sort();
  EXPECT_EQ(outdoors, (QStringList{"A", "B", "C", "H"}));
  auto count = [&](int nClsID) {
    const ObjectList* l = session.Factory()->GetCachedObjects(nClsID);
    return l ? l->Count() : 0;
  };
  EXPECT_EQ(count(Cls_IndoorUnit::kClassIndex), 6);
  EXPECT_EQ(count(Cls_BSBox::kClassIndex), 2);
  EXPECT_EQ(count(Cls_Refrigerant::kClassIndex), 1);
  for (Cls_OutdoorUnit* u : CachedOutdoorUnits.As<Cls_OutdoorUnit>()) {
    const std::unique_ptr<ObjectList> rows = u->GetAllOutCombination();
    EXPECT_EQ(rows->Count(), 3) << u->GetName().toStdString();
    rows->ClearAndDestroy();
    // The 100 % index and the default evaporating temperature, its only one.
    EXPECT_GT(u->GetCombCapIndex(100), 0) << u->GetName().toStdString();
    EXPECT_EQ(u->GetNextTE(-273), 6);
    EXPECT_EQ(u->GetNextTE(6), -273);
  }
}

// The round numbers the scenarios rest on: 0.1 kW per used index on both sides, whatever the
// conditions.
TEST(Scenarios, TheCatalogueGivesItsRoundCapacities) {
  CTRecalcSession session(QStringLiteral("data/scenarios/1-smallest-fitting.nolra"), kCatalogue);
  ASSERT_TRUE(session.Connected());
  Cls_DuvProject* p = session.OpenProject();
  ASSERT_NE(p, nullptr);
  const std::unique_ptr<ObjectList> systems = p->GetAllTopLevelDevicesSorted(true);
  ASSERT_EQ(systems->Count(), 1);
  auto* system = systems->ItemAs<Cls_DuvOutPlacement>(0);
  for (Cls_OutdoorUnit* u : CachedOutdoorUnits.As<Cls_OutdoorUnit>()) {
    const double at100 = u->GetCombCapIndex(100);
    for (double t : {-5.0, 7.0, 35.0}) {
      EXPECT_NEAR(system->CalculateCapacity100(u, t, true), at100 / 10, 1e-9)
          << u->GetName().toStdString() << " cooling at " << t;
      if (t <= 30) {
        EXPECT_NEAR(system->CalculateCapacity100(u, t, false), at100 / 10, 1e-9)
            << u->GetName().toStdString() << " heating at " << t;
      }
    }
  }
  for (CTObject* o : *session.Factory()->GetCachedObjects(Cls_IndoorUnit::kClassIndex)) {
    auto* iu = static_cast<Cls_IndoorUnit*>(o);
    for (double wb : {16.0, 19.0, 22.0}) {
      int err = -1;
      EXPECT_NEAR(iu->GetTCoolCap(wb, err), iu->GetCapIndex() / 10, 1e-9) << wb;
      EXPECT_EQ(err, 0);
      EXPECT_NEAR(iu->GetHeatCap(wb, err), iu->GetCapIndex() / 10, 1e-9) << wb;
      EXPECT_EQ(err, 0);
    }
  }
}

// With one model of a single evaporating temperature the selector shows a value, no choice.
TEST(Scenarios, OneEvaporatingTemperatureHidesTheCombo) {
  CTRecalcSession session(QString(), kCatalogue);
  ASSERT_TRUE(session.Connected());
  CTComboControl series, family, temps;
  series.AddItem(QStringLiteral("s"), QVariant());
  series.SetSelectedIndex(0);
  family.AddItem(QStringLiteral("Heat pump"), 1);
  family.SetSelectedIndex(0);
  CTLabelControl label;
  CTButtonControl explain;
  std::vector<double> held;
  Cls_DuvProject::FillEvaporatingTemps(nullptr, held, &CachedOutdoorUnits, &series, &family, &temps,
                                       &label, &explain, Qt::black, Qt::blue, 40, 4);
  ASSERT_EQ(temps.Count(), 1);  // A, B and C share their temperature
  EXPECT_EQ(temps.ItemText(0),
            Cls_DuvProject::TemperatureStr(6, false) + QStringLiteral(" (default)"));
  EXPECT_FALSE(temps.IsVisible());
  EXPECT_FALSE(temps.IsEnabled());
  EXPECT_FALSE(explain.IsVisible());
  EXPECT_EQ(label.Text(), Cls_DuvProject::TemperatureStr(6, true));
  EXPECT_EQ(label.Color(), QColor(Qt::blue));
  EXPECT_EQ(label.Left(), 40);
}

// Every project gives the lines of its expected output: the same systems and placements in
// the same order.
TEST(Scenarios, EveryProjectGivesTheLinesOfItsSystemsAndPlacements) {
  for (const SScenario& sc : Scenarios()) RunScenario(sc, true);
}

TEST(Scenarios, S1_SmallestFittingModel) { RunScenario(Scenario(1)); }
TEST(Scenarios, S2_HigherCombinationChoosesTheSmallerUnit) { RunScenario(Scenario(2)); }
TEST(Scenarios, S3_NoModelLargeEnough) { RunScenario(Scenario(3)); }
TEST(Scenarios, S4_EmptySystemAndUnknownSeries) { RunScenario(Scenario(4)); }
TEST(Scenarios, S5_UnattachedUnits) { RunScenario(Scenario(5)); }
TEST(Scenarios, S6_HeatRecovery) {
  RunScenario(Scenario(6));
  // The four-port box keeps its model with two ports unused: it lists two close piping kits,
  // one more than it takes.
  CTRecalcSession session(ProjectPath(Scenario(6)), kCatalogue);
  ASSERT_TRUE(session.Connected());
  Cls_DuvProject* p = session.OpenProject();
  ASSERT_NE(p, nullptr);
  p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
  int boxes = 0;
  for (auto* b : p->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>()) {
    auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(b);
    if (!box || box->GetNbConnections() != 4) continue;
    ++boxes;
    CTDbObject* model = box->GetCachedModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetName(), QStringLiteral("BS4"));
    std::unique_ptr<ObjectList> used = box->GetUsedOptions(model, true, true);
    int kits = 0;
    for (CTDbObject* u : used->As<CTDbObject>()) {
      const CTDbObject* option = Cls_DuvDevicePlacement::OptionOf(u);
      if (option && option->GetName() == QLatin1String("CK")) ++kits;
    }
    ObjectList::ReleaseList(used);
    EXPECT_EQ(kits, 2);
  }
  EXPECT_EQ(boxes, 1);
}
// On the sample catalogue, three heat-pump systems and one heat-recovery system with BS boxes
// recalculate with a model for every system and indoor unit and no level-3 error.
TEST(Scenarios, SampleProjectHasNoLevelThreeError) {
  const SProjectRecalcResult r =
      RecalculateProjectFile(QStringLiteral("data/sample_project.nolra"), QString());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  for (const QString& line : r.lines) {
    const QJsonObject o = Object(line);
    EXPECT_LT(o.value(QStringLiteral("error")).toObject().value(QStringLiteral("level")).toInt(), 3)
        << line.toStdString();
    // Systems and indoor units (the ports of a box carry no model of their own).
    if (o.value(QStringLiteral("kind")).toString() != QLatin1String("BS-box")) {
      EXPECT_NE(o.value(QStringLiteral("model")).toString(), QString()) << line.toStdString();
    }
  }
}

TEST(Scenarios, S7_Tolerance) {
  for (int n : {7, 8, 9}) RunScenario(Scenario(n));
}

// What a scenario expects is matched value by value; "not" turns a match into a refusal.
TEST(Scenarios, TheComparisonStatesPresentAndAbsentValues) {
  const QJsonObject actual =
      Object(QStringLiteral(R"({"name":"Out 1","error":{"level":3,"number":10384}})"));
  const struct {
    const char* expected;
    bool matches;
  } cases[] = {
      {R"({"name":"Out 1"})", true},
      {R"({"error":{"number":10384}})", true},
      {R"({"error":{"number":10521}})", false},
      {R"({"model":"A"})", false},  // a key the line lacks is no match
      {R"({"not":{"error":{"number":10384}}})", false},
      {R"({"not":{"error":{"number":10521}}})", true},
      {R"({"error":{"level":3,"not":{"number":10384}}})", false},
  };
  for (const auto& c : cases) {
    QString where;
    EXPECT_EQ(Matches(Object(QString::fromUtf8(c.expected)), actual, where), c.matches)
        << c.expected;
  }
}

#ifdef TAMBER_PROJECT_TOOL
// The tool itself, run as the engineer runs it, prints what every scenario expects. It reads
// and writes the preferences as the program does: a home of its own keeps it from the tests'.
TEST(Scenarios, TheToolPrintsWhatTheScenariosExpect) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
  for (const SScenario& sc : Scenarios()) {
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(
        QStringLiteral(TAMBER_PROJECT_TOOL),
        {QStringLiteral("recalc"), QStringLiteral("--catalogue"), kCatalogue, ProjectPath(sc)});
    ASSERT_TRUE(tool.waitForFinished(60000)) << sc.name;
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << sc.name;
    EXPECT_EQ(tool.exitCode(), 0) << sc.name << ": " << tool.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    CompareWithExpected(sc, lines);
  }
}
#endif
