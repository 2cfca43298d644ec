// Deleting the placement selected in the project tree.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "ProjectTestDb.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/ProjectTreeNode.h"
#include "project/Room.h"

using prjtest::ProjectDb;

namespace {

// Two systems: S1 with a BS box (a header and a unit below it, a unit beside it), a unit and a
// ventilation unit of its own; S2 with one unit. The tree view mirrors the placements.
struct Project {
  ProjectDb db;
  Cls_DuvProject* p = nullptr;
  CTRecordingDbMessageSink sink;
  IDbMessageSink* previous = nullptr;
  CTPlacementTreeView tree;
  std::map<Cls_DuvDevicePlacement*, CTPlacementTreeNode*> nodes;
  Cls_DuvOutPlacement *s1 = nullptr, *s2 = nullptr;
  Cls_DuvBSBPlacement* box = nullptr;
  Cls_DuvDevicePlacement* header = nullptr;
  Cls_DuvIndPlacement *underHeader = nullptr, *underBox = nullptr, *onSystem = nullptr,
                      *other = nullptr;
  Cls_DuvHuxPlacement* hux = nullptr;

  Project() {
    CTPreferences::ReadRegistry();
    p = db.NewProject();
    s1 = System();
    s2 = System();
    box = p->CreateBSBPlacement(s1, s1, 1);
    p->AddToCache(box);
    header = p->CreateHeaderPlacement(s1, box, 3);
    p->AddToCache(header);
    underHeader = Unit(header);
    underBox = Unit(box);
    onSystem = Unit(s1);
    hux = p->CreateHuxPlacement();
    p->AddToCache(hux);
    hux->ConnectToDevice(s1, nullptr);
    other = Unit(s2);
    for (Cls_DuvDevicePlacement* top :
         {static_cast<Cls_DuvDevicePlacement*>(s1), static_cast<Cls_DuvDevicePlacement*>(s2)})
      Mirror(&tree.Root(), top);
    previous = CTDbMessages::SetSink(&sink);
  }
  ~Project() { CTDbMessages::SetSink(previous); }
  Cls_DuvOutPlacement* System() {
    Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
    p->AddToCache(s);
    return s;
  }
  Cls_DuvIndPlacement* Unit(Cls_DuvDevicePlacement* pParent) {
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    u->ConnectToDevice(pParent, nullptr);
    return u;
  }
  void Mirror(CTPlacementTreeNode* pNode, Cls_DuvDevicePlacement* pPlac) {
    CTPlacementTreeNode* n = pNode->AddChild(pPlac);
    nodes[pPlac] = n;
    for (Cls_DuvDevicePlacement* c : pPlac->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
      Mirror(n, c);
  }
  bool Cached(const Cls_DuvDevicePlacement* pPlac) {
    return p->GetCachedDevicePlacementList()->Contains(pPlac);
  }
  // The stored record of a placement, nullptr when it is gone.
  std::unique_ptr<Cls_DuvDevicePlacement> Stored(int nClsID, int nObjID) {
    return CTDbObject::Cast<Cls_DuvDevicePlacement>(db.factory->SafeCreateObject(nClsID, nObjID));
  }
  static int StoredParent(const Cls_DuvDevicePlacement& plac) {
    int nCls = 0, nObj = 0;
    plac.GetDuvDevicePlacement_REF(nCls, nObj);
    return nObj;
  }
};

}  // namespace

TEST(DeletePlacement, DeletingASystemTakesItsBoxesAndHeadersAndLeavesItsIndoorUnitsUnconnected) {
  Project t;
  const int nS1 = t.s1->GetID(), nBox = t.box->GetID(), nHeader = t.header->GetID();
  const int nHeaderCls = t.header->TableIndex();
  const int nPlacements = t.p->GetCachedDevicePlacementList()->Count();
  const int nOtherSeq = t.other->GetSeqNr();
  Cls_DuvRoom* room = t.underHeader->GetRoom();
  // The piping nodes of the deleted placements go with them; those of the other system stay.
  auto node = [](Cls_DuvDevicePlacement* pPlac) {
    std::unique_ptr<CTDbObject> n = pPlac->GetTheDuvDevicePipingNode();
    return n ? std::make_pair(n->TableIndex(), n->GetID()) : std::make_pair(0, 0);
  };
  std::vector<std::pair<int, int>> gone, kept;
  for (Cls_DuvDevicePlacement* d :
       {static_cast<Cls_DuvDevicePlacement*>(t.s1), static_cast<Cls_DuvDevicePlacement*>(t.box)})
    gone.push_back(node(d));
  for (Cls_DuvDevicePlacement* d :
       {static_cast<Cls_DuvDevicePlacement*>(t.s2), static_cast<Cls_DuvDevicePlacement*>(t.other)})
    kept.push_back(node(d));
  t.tree.SelectNode(t.nodes[t.s1]);
  t.sink.SetQuestionAnswer(true);
  EXPECT_TRUE(t.p->DeleteSelectedDevice(&t.tree));
  // Asked first, with the system's qualified name.
  ASSERT_EQ(t.sink.Entries().size(), 1u);
  EXPECT_EQ(t.sink.Entries()[0].kind, IDbMessageSink::kQuestion);
  EXPECT_EQ(t.sink.Entries()[0].nMsg, 5017);
  // The system, its box and its header are gone from the cache and the database.
  EXPECT_EQ(t.p->GetCachedDevicePlacementList()->Count(), nPlacements - 3);
  EXPECT_EQ(t.Stored(Cls_DuvOutPlacement::kClassIndex, nS1), nullptr);
  EXPECT_EQ(t.Stored(Cls_DuvBSBPlacement::kClassIndex, nBox), nullptr);
  EXPECT_EQ(t.Stored(nHeaderCls, nHeader), nullptr);
  // Its indoor-side placements stay, unconnected in memory and on file, with their rooms.
  for (Cls_DuvIndPlacement* u :
       {t.underHeader, t.underBox, t.onSystem, static_cast<Cls_DuvIndPlacement*>(t.hux)}) {
    SCOPED_TRACE(u->GetName().toStdString());
    EXPECT_TRUE(t.Cached(u));
    EXPECT_EQ(u->GetImmediateParent(), nullptr);
    std::unique_ptr<Cls_DuvDevicePlacement> rec = t.Stored(u->TableIndex(), u->GetID());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(Project::StoredParent(*rec), 0);
  }
  EXPECT_EQ(t.underHeader->GetRoom(), room);
  EXPECT_TRUE(room->GetIndoorDevices()->Contains(t.underHeader));
  // Nothing else changes.
  EXPECT_TRUE(t.Cached(t.s2));
  EXPECT_EQ(t.other->GetImmediateParent(), t.s2);
  EXPECT_EQ(t.other->GetSeqNr(), nOtherSeq);
  EXPECT_EQ(Project::StoredParent(*t.Stored(t.other->TableIndex(), t.other->GetID())),
            t.s2->GetID());
  for (auto [nCls, nID] : gone) {
    ASSERT_GT(nID, 0);
    EXPECT_EQ(t.db.factory->SafeCreateObject(nCls, nID), nullptr);
  }
  for (auto [nCls, nID] : kept) {
    ASSERT_GT(nID, 0);
    EXPECT_NE(t.db.factory->SafeCreateObject(nCls, nID), nullptr);
  }
  // The tree lost the system's node; its parent (the root) is selected.
  EXPECT_EQ(t.tree.Root().ChildCount(), 1);
  EXPECT_EQ(t.tree.SelectedNode(), &t.tree.Root());
}

// Taking one placement out of the project while devices still hang below it (as a command
// that removes a single record does): what hung below it stays in the project without a parent,
// and the one above it no longer lists it, so nothing points at the freed placement.
TEST(DeletePlacement, ARemovedPlacementLeavesWhatHungBelowItWithoutParent) {
  Project t;
  const int nPlacements = t.p->GetCachedDevicePlacementList()->Count();
  t.p->DeleteCachedPlacement(t.box);
  EXPECT_EQ(t.p->GetCachedDevicePlacementList()->Count(), nPlacements - 1);
  for (Cls_DuvDevicePlacement* d : {t.header, static_cast<Cls_DuvDevicePlacement*>(t.underBox)}) {
    SCOPED_TRACE(d->GetName().toStdString());
    EXPECT_TRUE(t.Cached(d));
    EXPECT_EQ(d->GetImmediateParent(), nullptr);
    EXPECT_EQ(Project::StoredParent(*t.Stored(d->TableIndex(), d->GetID())), 0);
  }
  // The header keeps its own unit; the system keeps its other devices.
  EXPECT_EQ(t.underHeader->GetImmediateParent(), t.header);
  EXPECT_EQ(t.s1->GetConnectedDevices()->Count(), 2);
  for (Cls_DuvDevicePlacement* d : t.s1->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    EXPECT_NE(d->GetName(), QString());
  // A system removed on its own leaves its devices unconnected too.
  t.p->DeleteCachedPlacement(t.s2);
  EXPECT_EQ(t.other->GetImmediateParent(), nullptr);
  t.p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
}

TEST(DeletePlacement, NothingIsDeletedWithoutSelectionOrConfirmation) {
  Project t;
  const int nPlacements = t.p->GetCachedDevicePlacementList()->Count();
  EXPECT_FALSE(t.p->DeleteSelectedDevice(&t.tree));  // no node selected
  EXPECT_FALSE(t.p->DeleteSelectedDevice(nullptr));
  t.tree.SelectNode(t.nodes[t.box]);
  t.sink.SetQuestionAnswer(false);
  EXPECT_FALSE(t.p->DeleteSelectedDevice(&t.tree));
  EXPECT_EQ(t.sink.Entries().size(), 1u);
  EXPECT_EQ(t.p->GetCachedDevicePlacementList()->Count(), nPlacements);
  EXPECT_EQ(t.underBox->GetImmediateParent(), t.box);
  EXPECT_EQ(t.tree.SelectedNode(), t.nodes[t.box]);
}

TEST(DeletePlacement, AUnitWithoutConnectedPlacementsIsDeletedWithoutQuestion) {
  Project t;
  const int nID = t.underBox->GetID();
  Cls_DuvRoom* room = t.underBox->GetRoom();
  t.tree.SelectNode(t.nodes[t.underBox]);
  EXPECT_TRUE(t.p->DeleteSelectedDevice(&t.tree));
  EXPECT_TRUE(t.sink.Entries().empty());
  EXPECT_EQ(t.Stored(Cls_DuvIndPlacement::kClassIndex, nID), nullptr);
  EXPECT_EQ(room->GetIndoorDevices()->Count(), 0);
  // The box keeps its other placement, renumbered from 0.
  ASSERT_EQ(t.box->GetConnectedDevices()->Count(), 1);
  EXPECT_EQ(t.box->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(0), t.header);
  EXPECT_EQ(t.header->GetSeqNr(), 0);
  EXPECT_EQ(t.tree.SelectedNode(), t.nodes[t.box]);
  EXPECT_EQ(t.nodes[t.box]->ChildCount(), 1);
}

TEST(DeletePlacement, ACombinedBoxGoesWithItsPorts) {
  Project t;
  Cls_DuvBSBPlacement* combined = t.p->CreateBSBPlacement(t.s2, t.s2, 2);
  t.p->AddToCache(combined);
  ASSERT_EQ(combined->GetConnectedDevices()->Count(), 2);
  Cls_DuvIndPlacement* onPort =
      t.Unit(combined->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(0));
  const int nPlacements = t.p->GetCachedDevicePlacementList()->Count();
  CTPlacementTreeNode* node = t.nodes[t.s2]->AddChild(combined);
  t.tree.SelectNode(node);
  t.sink.SetQuestionAnswer(true);
  EXPECT_TRUE(t.p->DeleteSelectedDevice(&t.tree));
  EXPECT_EQ(t.p->GetCachedDevicePlacementList()->Count(), nPlacements - 3);
  EXPECT_TRUE(t.Cached(onPort));
  EXPECT_EQ(onPort->GetImmediateParent(), nullptr);
  EXPECT_EQ(t.s2->GetConnectedDevices()->Count(), 1);
  EXPECT_EQ(t.tree.SelectedNode(), t.nodes[t.s2]);
}

// A new system cancelled in its dialog after the user built a branch below it: a BS box with
// a header (a unit below that), a unit on the box, a unit and a ventilation unit on the system.
TEST(NewOutdoorSystem, CancellingDetachesWhatWasConnectedMeanwhile) {
  Project t;
  const int nPlacements = t.p->GetCachedDevicePlacementList()->Count();
  Cls_DuvOutPlacement* sys = t.p->CreateOutPlacement(0, 0);
  ASSERT_NE(sys, nullptr);
  Cls_DuvBSBPlacement* box = t.p->CreateBSBPlacement(sys, sys, 1);
  t.p->AddToCache(box);
  Cls_DuvDevicePlacement* header = t.p->CreateHeaderPlacement(sys, box, 3);
  t.p->AddToCache(header);
  Cls_DuvIndPlacement* units[] = {t.Unit(header), t.Unit(box), t.Unit(sys)};
  Cls_DuvHuxPlacement* hux = t.p->CreateHuxPlacement();
  t.p->AddToCache(hux);
  hux->ConnectToDevice(sys, nullptr);
  std::vector<std::pair<int, int>> records = {{sys->TableIndex(), sys->GetID()},
                                              {box->TableIndex(), box->GetID()},
                                              {header->TableIndex(), header->GetID()}};
  // The system's piping root goes with it.
  std::unique_ptr<CTDbObject> root = sys->GetTheDuvDevicePipingNode();
  ASSERT_NE(root, nullptr);
  records.emplace_back(root->TableIndex(), root->GetID());

  t.p->DiscardNewOutPlacement(sys);

  // The system, its box and its header are gone from the cache and the database.
  for (auto [nCls, nID] : records)
    EXPECT_EQ(t.db.factory->SafeCreateObject(nCls, nID), nullptr) << nCls;
  // The units stay, unattached in memory and on file, each with 10385 at level 3.
  EXPECT_EQ(t.p->GetCachedDevicePlacementList()->Count(), nPlacements + 4);
  for (Cls_DuvIndPlacement* u :
       {units[0], units[1], units[2], static_cast<Cls_DuvIndPlacement*>(hux)}) {
    SCOPED_TRACE(u->GetName().toStdString());
    EXPECT_TRUE(t.Cached(u));
    EXPECT_EQ(u->GetImmediateParent(), nullptr);
    EXPECT_EQ(u->GetErrorCode(), 10385);
    EXPECT_EQ(u->GetErrorLevel(), 3);
    EXPECT_EQ(u->GetErrorParam1(), u->GetQualifiedName());
    EXPECT_EQ(Project::StoredParent(*t.Stored(u->TableIndex(), u->GetID())), 0);
  }
  // The systems that were there keep what they had.
  EXPECT_EQ(t.other->GetImmediateParent(), t.s2);
  EXPECT_EQ(t.underHeader->GetImmediateParent(), t.header);
  EXPECT_EQ(t.s1->GetConnectedDevices()->Count(), 3);
  t.p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
}

// Detaching one level of a list: the list it walks loses its placements as it goes.
TEST(NewOutdoorSystem, DetachingAListEmptiesIt) {
  Project t;
  ObjectList* below = t.s1->GetConnectedDevices();
  t.p->DetachConnectedDevices(below);
  EXPECT_TRUE(below->IsEmpty());
  EXPECT_FALSE(t.Cached(t.box));
  EXPECT_FALSE(t.Cached(t.header));
  EXPECT_TRUE(t.Cached(t.underHeader));
  EXPECT_EQ(t.underHeader->GetImmediateParent(), nullptr);
  EXPECT_TRUE(t.Cached(t.onSystem));
  t.p->DetachConnectedDevices(nullptr);
}

TEST(NewOutdoorSystem, AcceptingPutsItFirstWithANodeAtTheRootAndStoresTheOrder) {
  Project t;
  Cls_DuvOutPlacement* sys = t.p->CreateOutPlacement(0, 0);
  ASSERT_NE(sys, nullptr);
  // The earlier systems' numbers start out of step with the tree: all are written again.
  t.s1->SetSeqNr(7);
  t.s1->Update();
  t.p->AcceptNewOutPlacement(&t.tree, sys);
  EXPECT_EQ(t.p->GetCachedDevicePlacementList()->Items(0), sys);
  ASSERT_EQ(t.tree.TopLevelCount(), 3);
  IProjectTreeNode* node = t.tree.TopLevelNode(2);
  EXPECT_EQ(node->Placement(), sys);
  EXPECT_EQ(t.tree.SelectedNode(), node);
  const Cls_DuvOutPlacement* order[] = {t.s1, t.s2, sys};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(order[i]->GetSeqNr(), i);
    EXPECT_EQ(t.Stored(order[i]->TableIndex(), order[i]->GetID())->GetSeqNr(), i);
  }
  // Accepted twice, it is still listed once.
  t.p->AcceptNewOutPlacement(nullptr, sys);
  int listed = 0;
  for (CTObject* o : t.p->GetCachedDevicePlacementList()->As<CTObject>()) listed += o == sys;
  EXPECT_EQ(listed, 1);
}
