// Copying an outdoor system: within the project, into heat recovery and back, into another
// family and from a project read into a second factory, with rooms, numbers, the remote
// controller arrangement, options and the piping (lengths, bends, routes) coming along.
#include <gtest/gtest.h>

#include "ProjectTestDb.h"

#ifdef TAMBER_HAVE_PIPING_SERVICES

#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include "catalog/IndoorUnit.h"
#include "catalog/Refrigerant.h"
#include "catalog/Ventilation.h"
#include "piping/DiagramGeometry.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Room.h"

using prjtest::ProjectDb;

namespace {

QString Kind(const Cls_DuvDevicePlacement* p) {
  if (dynamic_cast<const Cls_DuvOutPlacement*>(p)) return QStringLiteral("OU");
  if (p->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex)) return QStringLiteral("PORT");
  if (dynamic_cast<const Cls_DuvBSBPlacement*>(p)) return QStringLiteral("BS");
  if (p->IsOfClass(220)) return QStringLiteral("HDR");
  if (dynamic_cast<const Cls_DuvHuxPlacement*>(p)) return QStringLiteral("HUX");
  if (dynamic_cast<const Cls_DuvRuxPlacement*>(p)) return QStringLiteral("RUX");
  return QStringLiteral("IU");
}

// The device tree below a system as text: each placement's kind and, for the indoor side,
// its model; children in brackets, e.g. "OU(IU:CSA63 HDR(IU:CSA80))".
QString Shape(const Cls_DuvDevicePlacement* p) {
  QString s = Kind(p);
  if (dynamic_cast<const Cls_DuvIndPlacement*>(p)) {
    const CTDbObject* m = p->GetCachedModel();
    s += QLatin1Char(':') + (m ? m->GetName().trimmed() : QStringLiteral("-"));
  }
  QStringList kids;
  for (const Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    kids << Shape(c);
  if (!kids.isEmpty()) s += QLatin1Char('(') + kids.join(QLatin1Char(' ')) + QLatin1Char(')');
  return s;
}

// The piping tree as its records give it (released first, so nothing in memory helps): per
// node its kind (the placement's kind for device and header nodes, J for a joint), length,
// bends and pipe pieces; free connections as "-".
QString PipingShape(Cls_DuvOutPlacement* pSys) {
  pSys->ClearPiping();
  CTPipingTree::RebuildPipingTree(pSys);
  std::function<QString(Cls_DuvPipingNode*)> walk = [&](Cls_DuvPipingNode* n) -> QString {
    if (!n) return QStringLiteral("-");
    const Cls_DuvDevicePlacement* dev = CTPipingTree::PlacementOf(n);
    QString s = dev ? Kind(dev) : QStringLiteral("J");
    s += QStringLiteral(" %1m/%2b").arg(n->GetBranchLength()).arg(n->GetNbBends());
    if (std::unique_ptr<ObjectList> pieces = n->GetAllPiece()) {
      for (const Cls_DuvPipePiece* pc : pieces->As<Cls_DuvPipePiece>())
        s += QStringLiteral(" [%1,%2-%3,%4]")
                 .arg(pc->GetNX1())
                 .arg(pc->GetNY1())
                 .arg(pc->GetNX2())
                 .arg(pc->GetNY2());
      pieces->ClearAndDestroy();
    }
    QStringList kids;
    for (int i = 0; i < n->GetConnectedNodes()->Count(); ++i) kids << walk(n->ChildAt(i));
    if (!kids.isEmpty()) s += QLatin1Char('(') + kids.join(QLatin1Char(' ')) + QLatin1Char(')');
    return s;
  };
  return walk(dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode));
}

// The names of a placement's stored used options, sorted.
QStringList OptionNames(Cls_DuvDevicePlacement* p) {
  QStringList v;
  if (std::unique_ptr<ObjectList> used = p->GetAllDuvUsedOption()) {
    for (const CTDbObject* o : used->As<CTDbObject>()) v << o->GetName().trimmed();
    used->ClearAndDestroy();
  }
  v.sort();
  return v;
}

// Every placement below a system, depth first (the system first).
std::vector<Cls_DuvDevicePlacement*> Below(Cls_DuvDevicePlacement* p) {
  std::vector<Cls_DuvDevicePlacement*> v{p};
  for (Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    for (Cls_DuvDevicePlacement* d : Below(c)) v.push_back(d);
  return v;
}

template <class T>
std::vector<T*> BelowOf(Cls_DuvDevicePlacement* p) {
  std::vector<T*> v;
  for (Cls_DuvDevicePlacement* d : Below(p))
    if (auto* t = dynamic_cast<T*>(d)) v.push_back(t);
  return v;
}

// The sample catalogue cached and a project on R410A / Aster holding one heat-pump system:
//   OU  -- IU a (CSA63, room R), IU b (CSA50, room R, controlled with a),
//          Hux (HRV-050, not piped), header of three -- IU c (CSA80), IU d (CSA50)
// every indoor unit selected by hand, with lengths, bends and one drawn piece on the piping.
struct CopyFixture : public ::testing::Test {
  ProjectDb db{QString(), true};
  Cls_DuvProject* p = nullptr;
  Cls_DuvOutPlacement* src = nullptr;
  Cls_DuvIndPlacement *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  int v_nextIuSeqNr = 0;

  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    p = db.NewProject();
    for (Cls_Refrigerant* r : CachedRefrigerants.As<Cls_Refrigerant>())
      if (r->GetName() == QStringLiteral("R410A")) p->SetRefrigerant(r);
    p->SetOuGroup(QStringLiteral("Aster"));
    p->Update();
    p->CalculateDeviceSeries(CachedOutdoorUnits);
    src = BuildSystem(p);
  }
  void TearDown() override { ClearCatalogCache(); }

  CTDbObject* Model(int nClsID, const char* szName) {
    // Found among the records, answered from the factory's object cache.
    std::unique_ptr<ObjectList> all = CTDbObject::GetAllRecordsOf(nClsID, true, db.factory.get());
    CTDbObject* cached = nullptr;
    for (CTDbObject* m : all->As<CTDbObject>())
      if (!cached && m->GetName().trimmed() == QLatin1String(szName))
        cached = db.factory->GetCachedObject(m->TableIndex(), m->GetID());
    all->ClearAndDestroy();
    if (!cached) ADD_FAILURE() << "no model " << szName;
    return cached;
  }
  template <class T>
  T* Unit(Cls_DuvProject* prj, T* u, Cls_DuvDevicePlacement* pParent, int nModelCls,
          const char* szModel) {
    prj->AddToCache(u);
    u->ConnectToDevice(pParent, nullptr);
    u->SetIUManualSelect(true);
    u->SetIuSeqNr(v_nextIuSeqNr++);
    u->SetDeviceModel(Model(nModelCls, szModel));
    u->Update();
    return u;
  }

  Cls_DuvOutPlacement* BuildSystem(Cls_DuvProject* prj) {
    Cls_DuvOutPlacement* s = prj->CreateOutPlacement(0, 0);
    s->SetFamily(1);
    s->SetSeries(QStringLiteral("KX4"));
    s->SetSelCombination(100);
    s->SetPipingLength(40);
    s->Update();
    prj->AddToCache(s);
    a = Unit(prj, prj->CreateIndPlacement(), s, Cls_IndoorUnit::kClassIndex, "CSA63");
    b = Unit(prj, prj->CreateIndPlacement(), s, Cls_IndoorUnit::kClassIndex, "CSA50");
    // b shares a's room and a's remote controller.
    Cls_DuvRoom* own = b->GetRoom();
    own->GetIndoorDevices()->Clear();
    b->SetRoom(a->GetRoom());
    b->SetDuvRoom(a->GetRoom());
    a->GetRoom()->GetIndoorDevices()->Add(b);
    a->SetIUCoolCapReqTotal(9.5);
    b->SetControllingIndoor(a);
    b->Update();
    Unit(prj, prj->CreateHuxPlacement(), s, Cls_Hux::kClassIndex, "HRV-050");
    Cls_DuvDevicePlacement* hdr = prj->CreateHeaderPlacement(s, s, 3);
    prj->AddToCache(hdr);
    c = Unit(prj, prj->CreateIndPlacement(), hdr, Cls_IndoorUnit::kClassIndex, "CSA80");
    d = Unit(prj, prj->CreateIndPlacement(), hdr, Cls_IndoorUnit::kClassIndex, "CSA50");
    prj->RecalculateParents(true);  // b's own room goes
    // Lengths and bends on every node, a drawn piece on the node of c.
    int i = 0;
    for (Cls_DuvPipingNode* n : s->GetPipingNodes()->As<Cls_DuvPipingNode>()) {
      n->SetBranchLength(2.5 + i);
      n->SetNbBends(i % 3);
      n->Update();
      if (CTPipingTree::PlacementOf(n) == c) {
        Cls_DuvPipePiece piece(0, db.factory.get());
        piece.SetEndPoints(10, 20, 10, 60);
        piece.SetNode(n);
        piece.Insert();
      }
      ++i;
    }
    s->ClearPiping();
    return s;
  }

  // Every system recalculated: no placement may end with a level-3 error.
  void ExpectRecalculatesWithoutErrors() {
    std::unique_ptr<ObjectList> systems = p->GetAllTopLevelDevicesSorted(true);
    for (Cls_DuvOutPlacement* s : systems->As<Cls_DuvOutPlacement>()) {
      s->CalculateOutdoorDevice(&CachedOutdoorUnits, nullptr, false);
      for (Cls_DuvDevicePlacement* d : Below(s))
        EXPECT_LT(d->GetErrorLevel(), 3)
            << d->GetName().toStdString() << ": " << d->GetErrorString().toStdString();
    }
  }

  // Names are unique within a class; the indoor-side kinds share one numbering.
  void ExpectUniqueNames() {
    QSet<QString> names;
    int total = 0;
    for (Cls_DuvDevicePlacement* d :
         p->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>()) {
      ++total;
      const int group = dynamic_cast<Cls_DuvIndPlacement*>(d) ? 0 : d->TableIndex();
      names.insert(QString::number(group) + QLatin1Char(':') + d->GetName());
    }
    EXPECT_EQ(names.size(), total)
        << QStringList(names.values()).join(QLatin1Char(' ')).toStdString();
  }
};

const char* const kSourceShape = "OU(IU:CSA63 IU:CSA50 HUX:HRV-050 HDR(IU:CSA80 IU:CSA50))";

}  // namespace

TEST_F(CopyFixture, CopyWithinTheProjectKeepsTreeRoomsNumbersControllersAndPiping) {
  ASSERT_EQ(Shape(src), QString::fromLatin1(kSourceShape));
  const QString piping = PipingShape(src);
  ASSERT_TRUE(piping.contains(QStringLiteral("[10,20-10,60]"))) << piping.toStdString();
  const int indoorsBefore = 5;

  Cls_DuvOutPlacement* copy = p->CopyOutdoorUnit(src, 0, 1, QStringLiteral("KX4"));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, src);
  EXPECT_EQ(p->GetCachedDevicePlacementList()->Items(0), copy);  // systems in front
  EXPECT_EQ(copy->GetFamily(), 1);
  EXPECT_EQ(copy->GetSeries(), QStringLiteral("KX4"));
  EXPECT_DOUBLE_EQ(copy->GetPipingLength(), 40);
  EXPECT_EQ(Shape(copy), QString::fromLatin1(kSourceShape));
  EXPECT_EQ(PipingShape(copy), piping);
  ExpectUniqueNames();

  // Indoor units numbered after every existing one; rooms copied once and shared alike.
  const auto srcIU = BelowOf<Cls_DuvIndPlacement>(src);
  const auto cpyIU = BelowOf<Cls_DuvIndPlacement>(copy);
  ASSERT_EQ(srcIU.size(), cpyIU.size());
  for (size_t i = 0; i < srcIU.size(); ++i) {
    EXPECT_EQ(cpyIU[i]->GetIuSeqNr(), srcIU[i]->GetIuSeqNr() + indoorsBefore);
    ASSERT_NE(cpyIU[i]->GetRoom(), nullptr);
    EXPECT_NE(cpyIU[i]->GetRoom(), srcIU[i]->GetRoom());
    int rc = 0, ro = 0;
    cpyIU[i]->GetRoomRef(rc, ro);
    EXPECT_EQ(ro, cpyIU[i]->GetRoom()->GetID());
  }
  EXPECT_EQ(cpyIU[0]->GetRoom(), cpyIU[1]->GetRoom());
  EXPECT_NE(cpyIU[0]->GetRoom(), cpyIU[4]->GetRoom());
  // The options come along: the preselected ones of the source's model included.
  EXPECT_EQ(OptionNames(cpyIU[0]),
            (QStringList{QStringLiteral("PNL-CS"), QStringLiteral("RCW-10")}));
  for (size_t i = 0; i < srcIU.size(); ++i) {
    EXPECT_EQ(OptionNames(cpyIU[i]), OptionNames(srcIU[i])) << i;
    EXPECT_TRUE(cpyIU[i]->GetPrefOptionsAssigned()) << i;
  }
  EXPECT_DOUBLE_EQ(cpyIU[0]->GetIUCoolCapReqTotal(), 9.5);

  // b's copy shares the remote controller of a's copy.
  int cc = 0, co = 0;
  cpyIU[1]->GetControllingIndoor_REF(cc, co);
  EXPECT_EQ(cc, cpyIU[0]->TableIndex());
  EXPECT_EQ(co, cpyIU[0]->GetID());

  // What is stored gives the same trees again.
  p->RecalculateParents(true);
  EXPECT_EQ(Shape(copy), QString::fromLatin1(kSourceShape));
  EXPECT_EQ(Shape(src), QString::fromLatin1(kSourceShape));
  EXPECT_EQ(PipingShape(copy), piping);
  EXPECT_EQ(PipingShape(src), piping);
  ExpectRecalculatesWithoutErrors();
}

TEST_F(CopyFixture, IntoHeatRecoveryEveryUnitGetsABoxAndBackTheBoxesStayBehind) {
  Cls_DuvOutPlacement* hr = p->CopyOutdoorUnit(src, 0, 0, QStringLiteral("KR4"));
  ASSERT_NE(hr, nullptr);
  EXPECT_EQ(hr->GetFamily(), 0);
  EXPECT_EQ(hr->GetSeries(), QStringLiteral("KR4"));
  // The heat-reclaim unit, which has no refrigerant connection, needs no box.
  EXPECT_EQ(Shape(hr), QStringLiteral("OU(BS(IU:CSA63) BS(IU:CSA50) HUX:HRV-050 "
                                      "HDR(BS(IU:CSA80) BS(IU:CSA50)))"));
  for (Cls_DuvBSBPlacement* box : BelowOf<Cls_DuvBSBPlacement>(hr))
    EXPECT_TRUE(p->GetCachedDevicePlacementList()->Contains(box));
  // The piping is the one the connections made: nothing of the source's lengths.
  const QString hrPiping = PipingShape(hr);
  EXPECT_FALSE(hrPiping.contains(QStringLiteral("2.5m"))) << hrPiping.toStdString();
  EXPECT_FALSE(hrPiping.contains(QLatin1Char('['))) << hrPiping.toStdString();
  EXPECT_TRUE(hrPiping.contains(QStringLiteral("BS 0m/0b"))) << hrPiping.toStdString();

  Cls_DuvOutPlacement* hp = p->CopyOutdoorUnit(hr, 0, 1, QStringLiteral("KX4"));
  ASSERT_NE(hp, nullptr);
  EXPECT_EQ(Shape(hp), QString::fromLatin1(kSourceShape));
  EXPECT_TRUE(BelowOf<Cls_DuvBSBPlacement>(hp).empty());
  EXPECT_FALSE(PipingShape(hp).contains(QStringLiteral("BS")));
  ExpectUniqueNames();
  // Each copy numbers its units after all units the project had before it (5, then 10).
  const auto srcIU = BelowOf<Cls_DuvIndPlacement>(src);
  const auto hrIU = BelowOf<Cls_DuvIndPlacement>(hr);
  const auto hpIU = BelowOf<Cls_DuvIndPlacement>(hp);
  ASSERT_EQ(srcIU.size(), 5u);
  ASSERT_EQ(hrIU.size(), 5u);
  ASSERT_EQ(hpIU.size(), 5u);
  for (size_t i = 0; i < srcIU.size(); ++i) {
    EXPECT_EQ(hrIU[i]->GetIuSeqNr(), srcIU[i]->GetIuSeqNr() + 5);
    EXPECT_EQ(hpIU[i]->GetIuSeqNr(), hrIU[i]->GetIuSeqNr() + 10);
  }
  p->RecalculateParents(true);
  EXPECT_EQ(Shape(hp), QString::fromLatin1(kSourceShape));
  ExpectRecalculatesWithoutErrors();
}

// A Rux unit chosen by hand goes below the box made last, beside the indoor unit of that box,
// and the whole copy recalculates: the Rux keeps its model, the shared box is selected.
TEST_F(CopyFixture, ARuxChosenByHandJoinsTheLastBoxIntoHeatRecovery) {
  Cls_DuvRuxPlacement* rux =
      Unit(p, p->CreateRuxPlacement(), src, Cls_IndoorUnit::kClassIndex, "RUX-080");
  ASSERT_NE(rux->GetCachedModel(), nullptr);
  Cls_DuvOutPlacement* hr = p->CopyOutdoorUnit(src, 0, 0, QStringLiteral("KR4"));
  ASSERT_NE(hr, nullptr);
  EXPECT_EQ(Shape(hr), QStringLiteral("OU(BS(IU:CSA63) BS(IU:CSA50) HUX:HRV-050 "
                                      "HDR(BS(IU:CSA80) BS(IU:CSA50 RUX:RUX-080)))"));
  p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
  EXPECT_NE(hr->GetCachedModel(), nullptr) << hr->GetErrorString().toStdString();
  for (Cls_DuvDevicePlacement* d : Below(hr)) {
    EXPECT_LT(d->GetErrorLevel(), 3)
        << d->GetName().toStdString() << ": " << d->GetErrorString().toStdString();
    if (dynamic_cast<Cls_DuvBSBPlacement*>(d)) {
      EXPECT_NE(d->GetCachedModel(), nullptr) << d->GetName().toStdString();
    }
  }
}

TEST_F(CopyFixture, IntoAnotherFamilyThePipingComesAlong) {
  const QString piping = PipingShape(src);
  Cls_DuvOutPlacement* co = p->CopyOutdoorUnit(src, 0, 2, QStringLiteral("KC4"));
  ASSERT_NE(co, nullptr);
  EXPECT_EQ(co->GetFamily(), 2);
  EXPECT_EQ(co->GetSeries(), QStringLiteral("KC4"));
  EXPECT_EQ(Shape(co), QString::fromLatin1(kSourceShape));
  EXPECT_EQ(PipingShape(co), piping);
  ExpectRecalculatesWithoutErrors();
}

TEST_F(CopyFixture, ASystemOfAProjectInAnotherFactoryIsCopiedWithItsReferences) {
  // The project written and read into a second factory, as the import reads a file.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("other.nolra"));
  const QString piping = PipingShape(src);
  ASSERT_TRUE(db.Save(file));
  CTFactory other;
  for (int i = 0; i < other.GetDatabaseCount(); ++i)
    if (i != kDbDevice) other.SetDatabaseName(i, QString());
  other.SetReadOnly(kDbDevice, true);
  other.SetDatabaseName(kDbProject, file);
  ASSERT_TRUE(other.Connect(false));
  {
    std::unique_ptr<Cls_DuvProject> imported = Cls_DuvProject::GetUniqueRecord(false, &other);
    ASSERT_NE(imported, nullptr);
    std::unique_ptr<ObjectList> systems = imported->GetAllTopLevelDevicesSorted(true);
    ASSERT_EQ(systems->Count(), 1);
    auto* source = systems->ItemAs<Cls_DuvOutPlacement>(0);
    ASSERT_EQ(source->GetFactory(), &other);

    Cls_DuvOutPlacement* copy =
        p->CopyOutdoorUnit(source, 0, source->GetFamily(), source->GetSeries());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFactory(), db.factory.get());
    EXPECT_EQ(Shape(copy), QString::fromLatin1(kSourceShape));
    EXPECT_EQ(PipingShape(copy), piping);
    // Everything below the copy is a record of this project.
    for (Cls_DuvDevicePlacement* d : Below(copy)) {
      EXPECT_EQ(d->GetFactory(), db.factory.get());
      int pc = 0, po = 0;
      d->GetRefValues(DuvDevicePlacementFld::DuvProject_CLS_REF, pc, po);
      EXPECT_EQ(po, p->GetID());
    }
    const auto cpyIU = BelowOf<Cls_DuvIndPlacement>(copy);
    int cc = 0, co = 0;
    cpyIU[1]->GetControllingIndoor_REF(cc, co);
    EXPECT_EQ(co, cpyIU[0]->GetID());
    EXPECT_EQ(cpyIU[0]->GetRoom(), cpyIU[1]->GetRoom());
    ExpectUniqueNames();
    ExpectRecalculatesWithoutErrors();
  }
  other.Disconnect();
}

TEST_F(CopyFixture, ABoxWithPortsComesAlongWithinHeatRecoveryAndStaysBehindOutOfIt) {
  // A heat-recovery system with a box of four ports, an indoor unit on each, lengths on the
  // piping.
  Cls_DuvOutPlacement* hr = p->CreateOutPlacement(0, 0);
  hr->SetFamily(0);
  hr->SetSeries(QStringLiteral("KR4"));
  hr->SetSelCombination(100);
  hr->Update();
  p->AddToCache(hr);
  Cls_DuvBSBPlacement* box = p->CreateBSBPlacement(hr, hr, 4);
  p->AddToCache(box);
  for (int i = 0; i < 4; ++i)
    Unit(p, p->CreateIndPlacement(), box->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(i),
         Cls_IndoorUnit::kClassIndex, "CSA50");
  int i = 0;
  for (Cls_DuvPipingNode* n : hr->GetPipingNodes()->As<Cls_DuvPipingNode>()) {
    n->SetBranchLength(1.5 + i++);
    n->Update();
  }
  const QString shape =
      QStringLiteral("OU(BS(PORT(IU:CSA50) PORT(IU:CSA50) PORT(IU:CSA50) PORT(IU:CSA50)))");
  ASSERT_EQ(Shape(hr), shape);
  const QString piping = PipingShape(hr);
  ASSERT_TRUE(piping.contains(QStringLiteral("PORT 4.5m"))) << piping.toStdString();

  const struct {
    int family;
    const char* series;
    const char* shape;
    bool pipingCopied;
  } cases[] = {
      {0, "KR4", "OU(BS(PORT(IU:CSA50) PORT(IU:CSA50) PORT(IU:CSA50) PORT(IU:CSA50)))", true},
      {1, "KX4", "OU(IU:CSA50 IU:CSA50 IU:CSA50 IU:CSA50)", false},
  };
  for (const auto& c : cases) {
    Cls_DuvOutPlacement* copy = p->CopyOutdoorUnit(hr, 0, c.family, QString::fromLatin1(c.series));
    ASSERT_NE(copy, nullptr) << c.family;
    EXPECT_EQ(Shape(copy), QString::fromLatin1(c.shape)) << c.family;
    EXPECT_EQ(PipingShape(copy) == piping, c.pipingCopied) << PipingShape(copy).toStdString();
    p->RecalculateParents(true);
    EXPECT_EQ(Shape(copy), QString::fromLatin1(c.shape)) << c.family;
  }
  EXPECT_EQ(Shape(hr), shape);
  ExpectUniqueNames();
  ExpectRecalculatesWithoutErrors();
}

#endif  // TAMBER_HAVE_PIPING_SERVICES
