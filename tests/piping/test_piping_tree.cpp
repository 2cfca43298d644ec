#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "SmallProject.h"
#include "piping/DiagramGeometry.h"

using pipetest::SmallProject;

namespace {

// Links the placements read from a file the way opening a project does: every placement
// below its stored parent, in the order of the stored sequence numbers.
void LinkPlacements(SmallProject& p) {
  std::unique_ptr<ObjectList> all = CTDbObject::GetAllRecordsOf(174, true);
  std::vector<Cls_DuvDevicePlacement*> devs;
  for (int i = 0; i < all->Count(); ++i) {
    auto* d = dynamic_cast<Cls_DuvDevicePlacement*>(all->Items(i));
    ASSERT_NE(d, nullptr);
    p.owned.emplace_back(d);
    p.byName[d->GetName()] = d;
    devs.push_back(d);
    if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(d)) p.sys = s;
  }
  all->Clear();
  std::sort(devs.begin(), devs.end(),
            [](auto* a, auto* b) { return a->GetSeqNr() < b->GetSeqNr(); });
  for (Cls_DuvDevicePlacement* d : devs) {
    int cls = 0, id = 0;
    d->GetParentRef(cls, id);
    for (Cls_DuvDevicePlacement* parent : devs)
      if (id > 0 && parent->GetID() == id && parent->TableIndex() == cls) {
        d->SetImmediateParent(parent);
        parent->GetConnectedDevices()->Add(d);
      }
  }
}

// Every node as (class, id, parent id, sequence number).
std::map<int, std::tuple<int, int, int>> Records() {
  std::map<int, std::tuple<int, int, int>> r;
  std::unique_ptr<ObjectList> all = Cls_DuvPipingNode::GetAllRecords(true);
  for (Cls_DuvPipingNode* n : all->As<Cls_DuvPipingNode>()) {
    int cls = 0, id = 0;
    n->GetDuvPipingNode_REF(cls, id);
    r[n->GetID()] = {n->TableIndex(), id, n->GetSeqNr()};
  }
  ObjectList::ReleaseList(all);
  return r;
}

}  // namespace

// A tree with joints, a header and a combined BS box, saved and opened again, is the same
// tree, built from the stored records alone.
TEST(PipingTree, SaveAndOpenGivesTheSameTree) {
  const bool compression = CTMemDbEngine::GetUseCompression();
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    CTMemDbEngine::UseCompression(compress);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("piping.nolra"));
    std::string tree, devices;
    std::map<int, std::tuple<int, int, int>> records;
    {
      SmallProject p;
      p.System();
      auto* u1 = p.Unit("u1", p.sys);
      auto* h = p.Header("h", p.sys, 3);
      p.Unit("a", h);
      p.Unit("b", h);
      p.Unit("c", h, p.Named("a"));
      p.Box("M", p.sys, 3);
      p.Unit("m1", p.Port("M.1"));
      p.Unit("m2", p.Port("M.1"));
      p.Unit("m3", p.Port("M.3"));
      p.Unit("x", p.sys, u1);
      CTPipingTree::ReconnectPipingNode(p.sys, p.Node("b"), p.Node("c"), true);
      p.Node("u1")->SetBranchLength(7.5);
      p.Node("u1")->Update();
      tree = p.Tree();
      devices = p.Devices();
      ASSERT_EQ(tree, "OU(J(J(x,u1),J(Hh(b,c,a),M(M.1(J(m1,m2)),M.2,M.3(m3)))))");
      records = Records();
      p.db.factory->SetDatabaseName(kDbProject, path);
      ASSERT_TRUE(p.db.factory->SaveFile(kDbProject, true));
    }
    SmallProject back(path);
    ASSERT_TRUE(back.db.connected);
    LinkPlacements(back);
    ASSERT_NE(back.sys, nullptr);
    EXPECT_EQ(back.Devices(), devices);
    EXPECT_EQ(back.Tree(), tree);
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(back.Node("u1")->GetBranchLength(), 7.5);
    back.ExpectConsistentTree();
    // The header node is bound to its header placement again.
    auto* hn = dynamic_cast<Cls_DuvHeaderPipingNode*>(back.Node("h"));
    ASSERT_NE(hn, nullptr);
    EXPECT_EQ(hn->GetBrakelPlac(), back.Named("h"));
    EXPECT_EQ(hn->GetMaxNbConnections(), 3);
    EXPECT_EQ(back.Node("M")->GetMaxNbConnections(), 3);
    EXPECT_EQ(back.Node("M.1")->GetMaxNbConnections(), 1);
  }
  CTMemDbEngine::UseCompression(compression);
}

// Disconnecting a header or a combined box frees the node objects of its whole branch, not
// only its own: nothing left in the system's list points to a freed parent (the sanitizer
// build checks the walks below).
TEST(PipingTree, DisconnectingABranchFreesItsWholeSubtree) {
  for (bool header : {true, false}) {
    SCOPED_TRACE(header ? "header" : "combined box");
    SmallProject p;
    p.System();
    p.Unit("u1", p.sys);
    Cls_DuvDevicePlacement* branch = nullptr;
    if (header) {
      auto* h = p.Header("h", p.sys, 3);
      p.Unit("a", h);
      auto* b = p.Box("B", h);
      p.Unit("c", b);
      p.Unit("d", b);
      branch = h;
    } else {
      auto* m = p.Box("M", p.sys, 2);
      p.Unit("a", p.Port("M.1"));
      p.Unit("c", p.Port("M.2"));
      p.Unit("d", p.Port("M.2"));
      branch = m;
    }
    p.Unit("u2", p.sys);
    CTPipingTree::RebuildPipingTree(p.sys);
    const int before = p.sys->v_pipingNodes->Count();
    // The tree stays loaded across the disconnection, as in the editor.
    CTPipingTree::DisconnectDevice(p.sys, branch);
    ASSERT_NE(p.sys->v_pipingNodes, nullptr);
    EXPECT_EQ(p.sys->v_pipingNodes->Count(), 4);  // OU, u1, the joint, u2
    EXPECT_LT(p.sys->v_pipingNodes->Count(), before);
    for (Cls_DuvPipingNode* n : p.sys->v_pipingNodes->As<Cls_DuvPipingNode>()) {
      for (Cls_DuvPipingNode* a = n->GetParentNode(); a; a = a->GetParentNode())
        EXPECT_TRUE(p.sys->v_pipingNodes->Contains(a));
      (void)n->GetDescriptiveName();
    }
    EXPECT_EQ(p.Tree(), "OU(J(u1,u2))");
    EXPECT_EQ(Cls_DuvPipingNode::CountAllRecords(true), 4);
    // The list is still sound to calculate and to release.
    CTPipingTree::GetPipingNodes(p.sys);
    CTPipingTree::ClearPiping(p.sys);
    EXPECT_EQ(p.Tree(), "OU(J(u1,u2))");
  }
}

// The header model is read through the node record; a tree that others hold stays loaded.
TEST(PipingTree, HeaderModelReleasesOnlyATreeItLoadedItself) {
  SmallProject p;
  p.System();
  auto* h = p.Header("h", p.sys, 2);
  p.Unit("a", h);
  CTPipingTree::ClearPiping(p.sys);         // as a project is opened
  EXPECT_EQ(h->GetHeaderModel(), nullptr);  // no kit chosen yet
  EXPECT_EQ(p.sys->v_pipingNodes, nullptr) << "loaded for the question, released again";

  ObjectList* held = CTPipingTree::GetPipingNodes(p.sys);
  Cls_DuvPipingNode* heldNode = p.Node("a");
  EXPECT_EQ(h->GetHeaderModel(), nullptr);
  EXPECT_EQ(p.sys->v_pipingNodes, held);
  EXPECT_EQ(p.Node("a"), heldNode);
  EXPECT_EQ(heldNode->GetParentNode(), p.Node("h"));

  // A kit stored on the node record is found without loading anything.
  CTPipingTree::ClearPiping(p.sys);
  auto kit = std::make_unique<Cls_HeaderJoint>();
  kit->SetName(QStringLiteral("KIT 4"));
  kit->SetConnections(4);
  kit->SetEquivalentLength(1);
  kit->Insert();
  ASSERT_NE(p.db.factory->GetCachedObject(kit->TableIndex(), kit->GetID()), nullptr);
  auto rec = h->GetTheDuvHJPipingNode();
  ASSERT_NE(rec, nullptr);
  rec->SetHeaderJoint(kit.get());
  rec->Update();
  Cls_HeaderJoint* model = h->GetHeaderModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetID(), kit->GetID());
  EXPECT_EQ(p.sys->v_pipingNodes, nullptr);
  // Its node shows the kit's name.
  EXPECT_EQ(p.Node("h")->GetQualifiedName(), QStringLiteral("Header KIT 4"));
  QString a, b;
  Cls_DuvHJPipingNode::SplitName(QStringLiteral("KIT 4 X"), a, b);
  EXPECT_EQ(a, QStringLiteral("KIT 4"));
  EXPECT_EQ(b, QStringLiteral("X"));
  Cls_DuvHJPipingNode::SplitName(QStringLiteral("KIT4"), a, b);
  EXPECT_EQ(a, QStringLiteral("KIT4"));
  EXPECT_TRUE(b.isEmpty());
}

// Building from the records: the rules for joints and for records that do not fit.
TEST(PipingTree, BuildingFromRecords) {
  SmallProject p;
  p.System();
  // Only the system's own node: one node without children.
  ObjectList* nodes = CTPipingTree::GetPipingNodes(p.sys);
  ASSERT_EQ(nodes->Count(), 1);
  EXPECT_EQ(p.Top()->GetConnectedNodes()->Count(), 0);
  EXPECT_EQ(p.Tree(), "OU");

  p.Unit("u1", p.sys);
  p.Unit("u2", p.sys);
  // Equal sequence numbers in a joint: the later record becomes the top node.
  Cls_DuvPipingNode* j = p.Node("u1^");
  for (int i = 0; i < 2; ++i) {
    j->ChildAt(i)->SetSeqNr(0);
    j->ChildAt(i)->Update();
  }
  CTPipingTree::ClearPiping(p.sys);
  EXPECT_EQ(p.Tree(), "OU(J(u2,u1))");

  // A node whose stored parent is missing hangs nowhere; one that is made its own ancestor
  // too, and every walk over the tree still ends.
  Cls_DuvPipingNode* u1 = p.Node("u1");
  Cls_DuvPipingNode* u2 = p.Node("u2");
  u1->SetDuvPipingNode(u2);
  u1->Update();
  u2->SetDuvPipingNode(u1);
  u2->Update();
  CTPipingTree::ClearPiping(p.sys);
  const std::string tree = p.Tree();
  EXPECT_EQ(tree, "OU(J)");
  int seen = 0;
  for (Cls_DuvPipingNode* n : p.sys->v_pipingNodes->As<Cls_DuvPipingNode>()) {
    n->ForEachInBranch([&](Cls_DuvPipingNode*) { ++seen; });
    (void)n->CapacityIndexAtNode();
  }
  EXPECT_LT(seen, 100);
}

TEST(PipingTree, NamesAndQueries) {
  SmallProject p;
  p.System();
  auto* b = p.Box("B", p.sys);
  p.Unit("u1", b);
  p.Unit<Cls_DuvHuxPlacement>("v", b);
  p.Unit("u2", b);
  Cls_DuvPipingNode* j = p.Node("u1^");
  // No kit and no connection index: the qualified name alone, here empty.
  EXPECT_EQ(j->GetDescriptiveName(), j->GetQualifiedName());
  EXPECT_EQ(j->GetQualifiedName(), QString());
  EXPECT_EQ(static_cast<Cls_DuvHJPipingNode*>(j)->NumberOfParts(), 2);
  j->ChildAt(0)->v_hasPipLiq = true;
  EXPECT_EQ(static_cast<Cls_DuvHJPipingNode*>(j)->NumberOfParts(), 2);
  j->ChildAt(0)->v_hasPipGasSuction = true;
  j->ChildAt(1)->v_hasPipGasDischarge = true;
  EXPECT_EQ(static_cast<Cls_DuvHJPipingNode*>(j)->NumberOfParts(), 3);

  // The indoor units as the wiring diagram walks them, in piping order.
  ObjectList ius;
  p.Top()->CalcAllIUForWiring(&ius);
  ASSERT_EQ(ius.Count(), 2);
  EXPECT_EQ(ius.Items(0), p.Named("u1"));
  EXPECT_EQ(ius.Items(1), p.Named("u2"));
  // Connected devices for the wiring: each device node fills its own placement's list.
  for (auto& o : p.owned)
    if (auto* d = dynamic_cast<Cls_DuvDevicePlacement*>(o.get())) d->GetConnectedDevices()->Clear();
  ObjectList top;
  p.Top()->CalcConnectedDevicesForWiring(&top);
  ASSERT_EQ(top.Count(), 1);
  EXPECT_EQ(top.Items(0), p.sys);
  EXPECT_EQ(SmallProject::Devices(p.sys), "OU(B(u1,u2))");
}

namespace {

// An indoor unit with given capacity indices in cooling and in heating.
class CapUnit : public Cls_DuvIndPlacement {
public:
  CapUnit(double nCool, double nHeat)
      : Cls_DuvIndPlacement(Cls_DuvIndPlacement::kClassIndex, 0, nullptr),
        cool(nCool),
        heat(nHeat) {}
  double GetTotalCapIxForChecks(bool bCooling) const override { return bCooling ? cool : heat; }
  double cool, heat;
};

}  // namespace

// The capacity index at a node sums the indoor units below it, per mode; the larger mode
// counts, and it follows the qualified name.
TEST(PipingTree, CapacityIndexAtNodes) {
  SmallProject p;
  p.System();
  auto* h = p.Header("h", p.sys, 3);
  const std::pair<double, double> ci[] = {{20, 25}, {32, 28}, {12.5, 0}};
  for (int i = 0; i < 3; ++i) {
    auto o = std::make_unique<CapUnit>(ci[i].first, ci[i].second);
    o->SetName(QStringLiteral("u%1").arg(i));
    o->Insert();
    o->ConnectToDevice(i < 2 ? static_cast<Cls_DuvDevicePlacement*>(h) : p.sys, nullptr);
    p.byName[o->GetName()] = o.get();
    p.owned.push_back(std::move(o));
  }
  ASSERT_EQ(p.Tree(), "OU(J(Hh(u0,u1),u2))");
  EXPECT_EQ(p.Node("h")->CapacityIndexAtNodeForMode(true), 52);
  EXPECT_EQ(p.Node("h")->CapacityIndexAtNodeForMode(false), 53);
  EXPECT_EQ(p.Node("h")->CapacityIndexAtNode(), 53);
  EXPECT_EQ(p.Top()->CapacityIndexAtNode(), 64.5);
  EXPECT_EQ(p.Node("u2")->CapacityIndexAtNode(), 12.5);
  // Neither the joint nor the header has a kit yet: the index alone after the empty name.
  EXPECT_EQ(p.Node("u2^")->GetDescriptiveName(), QStringLiteral("  Connection index 64.5"));
}

// The header placement and the ports of a combined box as the tree and the diagrams show them.
TEST(PipingTree, HeaderAndPortPlacements) {
  SmallProject p;
  p.System();
  auto* h = p.Header("h", p.sys, 4);
  EXPECT_EQ(h->GetQualifier(), QStringLiteral("Header"));
  EXPECT_EQ(h->GetQualifiedName(), QStringLiteral("Header"));
  EXPECT_EQ(h->GetDescriptiveName(), QStringLiteral("4"));
  EXPECT_EQ(h->GetCachedModel(), h);  // always counts as having a model
  auto* m = p.Box("M", p.sys, 3);
  auto* port = dynamic_cast<Cls_DuvBSBModule*>(p.Port("M.2"));
  ASSERT_NE(port, nullptr);
  EXPECT_TRUE(port->IsModule());
  EXPECT_EQ(port->GetDescriptiveName(), QStringLiteral("2"));
  EXPECT_EQ(port->GetCachedModel(), m->GetCachedModel());
  // A port has the shape of a box of one connection inside its box of 72: 60 x 52 in the
  // piping diagram, 60 x 42 in the wiring diagram.
  int w = 0, hgt = 0, bw = 0, bh = 0;
  m->GetDiagramShapeDimensions(bw, bh, true);
  port->GetDiagramShapeDimensions(w, hgt, true);
  EXPECT_EQ(bw, 72);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(hgt, bh - 24);
  port->GetDiagramShapeDimensions(w, hgt, false);
  m->GetDiagramShapeDimensions(bw, bh, false);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(hgt, 42);
  EXPECT_EQ(hgt, bh);
  // A port without its box has no position and no model.
  Cls_DuvBSBModule loose;
  EXPECT_EQ(loose.GetDescriptiveName(), QString());
  EXPECT_EQ(loose.GetCachedModel(), nullptr);
  // Ports are made by the factory as their own class.
  auto made = p.db.factory->CreateObject(Cls_DuvBSBModule::kClassIndex, 0);
  EXPECT_NE(dynamic_cast<Cls_DuvBSBModule*>(made.get()), nullptr);
  EXPECT_NE(dynamic_cast<Cls_DuvBrakelPlacement*>(p.db.factory->CreateObject(220, 0).get()),
            nullptr);
}
