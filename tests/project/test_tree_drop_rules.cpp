// Dragging in the project tree: the resolution of the nodes, the acceptance by the kind of
// source, the refusals with their messages, the attachment, and the drop on the placements.

#include <gtest/gtest.h>

#include <map>

#include "SelectionFixture.h"
#include "project/ProjectMessages.h"
#include "project/ProjectTreeNode.h"
#include "project/TreeDropRules.h"

namespace {

using namespace TreeDrop;

// A heat-recovery system "HR" with a single BS box (one unit), a single box holding two units,
// a full three-way header (two units and a single box with its unit), a four-way header with
// one unit and a two-port box (a unit on its first port); the heat-pump system "Out 1" with two
// units and a Hux; an empty heat-pump system "Out 3".
struct TreeDrops : seltest::SelectionFixture {
  // These point into the project p, which comes from the base fixture together with sys, the
  // heat-pump system "Out 1".
  Cls_DuvOutPlacement *hr = nullptr, *sys3 = nullptr;
  Cls_DuvBSBPlacement *box1 = nullptr, *box2 = nullptr, *box3 = nullptr, *multi = nullptr;
  Cls_DuvDevicePlacement *full = nullptr, *j4 = nullptr, *m1 = nullptr, *m2 = nullptr;
  Cls_DuvIndPlacement *u1 = nullptr, *u2 = nullptr, *u3 = nullptr, *u4 = nullptr, *u5 = nullptr,
                      *u6 = nullptr, *u7 = nullptr, *u8 = nullptr, *u9 = nullptr, *u10 = nullptr;
  Cls_DuvHuxPlacement* hux = nullptr;

  // The base part has to run first, because p and sys are used below. hr must follow before the
  // first box or header, since Box() and Header() pass it on as the system.
  void SetUp() override {
    SelectionFixture::SetUp();
    hr = NewSystem(0);
    hr->SetName(QStringLiteral("HR"));
    hr->Update();
    box1 = Box(hr, 1);
    u1 = Unit(box1, 2);
    // Two units share the single connection of box2. That keeps it off a header, while box1 with
    // its one unit is accepted there.
    box2 = Box(hr, 1);
    u7 = Unit(box2, 2);
    u8 = Unit(box2, 2);
    // u2, u3 and box3 use up the three ways, so a further placement is refused with HeaderFull.
    full = Header(hr, 3);
    u2 = Unit(full, 2);
    u3 = Unit(full, 2);
    box3 = Box(full, 1);
    u9 = Unit(box3, 2);
    // One of four ways is taken, which leaves room for the two drops onto this header in the move
    // test.
    j4 = Header(hr, 4);
    u10 = Unit(j4, 2);
    multi = Box(hr, 2);
    // The two port modules come with the box, so they are read from its list and not created
    // separately.
    m1 = multi->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(0);
    m2 = multi->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(1);
    u4 = Unit(m1, 2);
    u5 = Unit(sys, 2);
    u6 = Unit(sys, 2);
    hux = p->CreateHuxPlacement();
    p->AddToCache(hux);
    // The Hux hangs directly below a system, the place the drop rules require for it.
    hux->ConnectToDevice(sys, nullptr);
    sys3 = NewSystem(1);
  }
  // The system passed on is hr whatever the parent is: with hr as parent the box hangs directly
  // below the system, with a header such as full it hangs one level deeper.
  Cls_DuvBSBPlacement* Box(Cls_DuvDevicePlacement* parent, int n) {
    Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(hr, parent, n);
    p->AddToCache(b);
    b->SetNbConnections(n);
    b->Update();
    return b;
  }
  Cls_DuvDevicePlacement* Header(Cls_DuvDevicePlacement* parent, int n) {
    Cls_DuvDevicePlacement* h = p->CreateHeaderPlacement(hr, parent, n);
    p->AddToCache(h);
    return h;
  }
  // Every placement's parent and position.
  std::map<Cls_DuvDevicePlacement*, std::pair<Cls_DuvDevicePlacement*, int>> Shape() {
    std::map<Cls_DuvDevicePlacement*, std::pair<Cls_DuvDevicePlacement*, int>> m;
    for (Cls_DuvDevicePlacement* d :
         p->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>()) {
      Cls_DuvDevicePlacement* parent = d->GetImmediateParent();
      // A system has no parent, so its sequence number stands in for the index. A changed order of
      // the systems therefore shows in the map just as a move between parents does.
      m[d] = {parent, parent ? parent->GetConnectedDevices()->IndexOf(d) : d->GetSeqNr()};
    }
    return m;
  }
  // The parent is used without a test, so the placement must hang below another one; a system does
  // not qualify.
  static int IndexIn(Cls_DuvDevicePlacement* d) {
    return d->GetImmediateParent()->GetConnectedDevices()->IndexOf(d);
  }
};

// The view is built by hand and need not match the project: u6 sits under u5 here just to give
// sysNode a grandchild, although both are units of sys.
TEST_F(TreeDrops, NodesResolveToPlacements) {
  CTPlacementTreeView view;
  CTPlacementTreeNode* sysNode = view.Root().AddChild(sys);
  CTPlacementTreeNode* unitNode = sysNode->AddChild(u5);
  CTPlacementTreeNode* heading = sysNode->AddChild(nullptr);
  CTPlacementTreeNode* below = unitNode->AddChild(u6);
  CTPlacementTreeNode* hrNode = view.Root().AddChild(hr);

  // A refused pair comes back as an empty optional, so the assertion has to precede the access to
  // source and target.
  std::optional<SDropPair> pair = ResolveTreeDrop(unitNode, hrNode);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->source, u5);
  EXPECT_EQ(pair->target, hr);
  pair = ResolveTreeDrop(hrNode, heading);  // a heading stands for its parent's placement
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->target, sys);
  // A heading is refused as a source, since it has no placement of its own to move, although it
  // was accepted as a target above.
  struct Case {
    const char* what;
    const IProjectTreeNode *source, *target;
  } refused[] = {{"no source", nullptr, hrNode},        {"no target", unitNode, nullptr},
                 {"onto itself", unitNode, unitNode},   {"onto its child", sysNode, unitNode},
                 {"onto a grandchild", sysNode, below}, {"a heading", heading, hrNode}};
  for (const Case& c : refused) EXPECT_FALSE(ResolveTreeDrop(c.source, c.target)) << c.what;
}

// Acceptance judges the kinds and positions, not yet whether the drop succeeds: u5 onto full and
// box1 onto u5 are accepted here, yet DropInTree refuses both with a message. A unit may join u1
// in box1, which hangs below the system, but not u9 in box3, which hangs below a header.
TEST_F(TreeDrops, AcceptanceBySourceKind) {
  struct Case {
    const char* what;
    Cls_DuvDevicePlacement *s, *t;
    bool accepted;
  } cases[] = {
      {"system onto system", sys3, sys, true},
      {"system onto a unit", sys3, u5, false},
      {"system onto its own unit", sys, u5, false},
      {"module onto its sibling", m1, m2, true},
      {"module onto its box", m2, multi, true},
      {"module elsewhere", m1, hr, false},
      {"box onto a system", box1, sys, true},
      {"box onto a unit below a system", box1, u5, true},
      {"box onto a box", box1, box2, true},
      {"box onto a module", box1, m1, false},
      {"box onto a unit below a box", box1, u4, false},
      {"box onto a header", box1, j4, true},
      {"box with two units on one connection onto a header", box2, j4, false},
      {"header onto a system", j4, sys, true},
      {"header onto a unit below a system", j4, u5, true},
      {"header onto a box", j4, box1, false},
      {"header onto a unit below a box", j4, u1, false},
      {"header onto a unit below a header", j4, u2, false},
      {"unit onto a unit", u5, u6, true},
      {"unit onto a header", u5, full, true},
      {"unit onto a box below a full header", u5, box3, false},
      {"unit onto a unit of that box", u5, u9, false},
      {"unit onto a box", u5, box1, true},
      {"unit onto itself", u5, u5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptsTreeDrop(c.s, c.t), c.accepted) << c.what;
}

// The cases go through DropInTree, which would really move the source, so the comparison of the
// shapes proves that a refusal leaves the tree alone. An attachment of None with message 0 means
// the pair was not acceptable in the first place; the other refusals carry a message and its
// parameters.
TEST_F(TreeDrops, RefusalsNameTheirReasonAndChangeNothing) {
  const auto before = Shape();
  struct Case {
    const char* what;
    Cls_DuvDevicePlacement *s, *t;
    int msg;
    QStringList params;
  } cases[] = {
      {"Hux below a box", hux, box1, ProjectMsg::AddToOutdoorUnit, {}},
      {"Hux beside a unit", hux, u1, ProjectMsg::AddToOutdoorUnit, {}},
      {"box into a heat pump",
       box1,
       u5,
       ProjectMsg::NotHeatRecovery,
       {box1->GetName(), QStringLiteral("Out 1")}},
      {"unit onto a full header", u5, full, ProjectMsg::HeaderFull, {QStringLiteral("3")}},
      {"unit beside the units of a full header",
       u5,
       u2,
       ProjectMsg::HeaderFull,
       {QStringLiteral("3")}},
      {"not acceptable", sys3, u5, 0, {}},
  };
  for (const Case& c : cases) {
    const SDropDecision d = DropInTree(*p, c.s, c.t);
    EXPECT_EQ(d.attach, EAttach::None) << c.what;
    EXPECT_EQ(d.nMsg, c.msg) << c.what;
    EXPECT_EQ(d.params, c.params) << c.what;
  }
  // One comparison after the loop covers the whole table, because a move by one of the cases would
  // remain visible.
  EXPECT_EQ(Shape(), before);
  // Within a full header a unit may change places.
  EXPECT_EQ(DecideTreeDrop(u3, u2).attach, EAttach::BeforeTarget);
  // A Hux hangs directly below its system.
  EXPECT_EQ(DecideTreeDrop(hux, hr).attach, EAttach::LastChildOfTarget);
}

// DecideTreeDrop leaves the tree as it is, so the cases do not influence one another. A source
// dropped on something that can hold it becomes the last child, and one dropped on a sibling kind
// goes in front of it. A box dropped on a box therefore lands beside it, not inside.
TEST_F(TreeDrops, AttachmentByKinds) {
  struct Case {
    const char* what;
    Cls_DuvDevicePlacement *s, *t;
    EAttach attach;
  } cases[] = {
      {"module onto module", m1, m2, EAttach::BeforeTarget},
      {"module onto its box", m2, multi, EAttach::LastChildOfTarget},
      {"box onto a system", box1, hr, EAttach::LastChildOfTarget},
      {"box onto a header", box1, j4, EAttach::LastChildOfTarget},
      {"box onto a unit", box1, u10, EAttach::BeforeTarget},
      {"box onto a box", box1, box2, EAttach::BeforeTarget},
      {"header onto a system", j4, hr, EAttach::LastChildOfTarget},
      {"header onto a unit", j4, u5, EAttach::BeforeTarget},
      {"unit onto a unit", u5, u6, EAttach::BeforeTarget},
      {"unit onto a system", u5, hr, EAttach::LastChildOfTarget},
      {"unit onto a box", u5, box1, EAttach::LastChildOfTarget},
      {"unit onto a header", u5, j4, EAttach::LastChildOfTarget},
      {"unit onto a module", u5, m2, EAttach::LastChildOfTarget},
  };
  for (const Case& c : cases) {
    const SDropDecision d = DecideTreeDrop(c.s, c.t);
    EXPECT_EQ(d.attach, c.attach) << c.what;
    // An accepted drop carries no message.
    EXPECT_EQ(d.nMsg, 0) << c.what;
  }
}

// The three drops work on the same tree, and the later positions depend on the earlier moves.
TEST_F(TreeDrops, DropMovesTheSourceWithWhatHangsBelowIt) {
  // A unit of the heat pump in front of the header's unit.
  ASSERT_EQ(DropInTree(*p, u5, u10).attach, EAttach::BeforeTarget);
  EXPECT_EQ(u5->GetImmediateParent(), j4);
  // Inserting before u10 gives u5 index 0 and pushes u10 from 0 to 1.
  EXPECT_EQ(IndexIn(u5), 0);
  EXPECT_EQ(IndexIn(u10), 1);
  EXPECT_EQ(u5->GetTopLevelDevice(), hr);
  // The old parent must let go of the unit; otherwise it would be listed under two systems.
  EXPECT_EQ(sys->GetConnectedDevices()->IndexOf(u5), -1);
  // A box with its unit as the last child of the header.
  ASSERT_EQ(DropInTree(*p, box1, j4).attach, EAttach::LastChildOfTarget);
  EXPECT_EQ(box1->GetImmediateParent(), j4);
  // j4 now holds u5, u10 and box1, so the last child has index 2 and one of the four ways is still
  // free.
  EXPECT_EQ(IndexIn(box1), 2);
  EXPECT_EQ(u1->GetImmediateParent(), box1);
  // The stored parent follows the tree.
  int cls = 0, obj = 0;
  // The reference is filled in through its arguments, and just the object ID is compared here. u1
  // keeps pointing to box1 although the box itself has moved.
  u1->GetParentRef(cls, obj);
  EXPECT_EQ(obj, box1->GetID());
  box1->GetParentRef(cls, obj);
  EXPECT_EQ(obj, j4->GetID());
  // Modules change places within their box.
  ASSERT_EQ(DropInTree(*p, m2, m1).attach, EAttach::BeforeTarget);
  // m2 takes the first position and m1 moves back. u4 belongs to its module and not to the
  // position, so it stays below m1.
  EXPECT_EQ(IndexIn(m2), 0);
  EXPECT_EQ(u4->GetImmediateParent(), m1);
}

// Systems have no common parent whose list could be checked, so the order is read from the sorted
// list of top-level devices. The units of the target system must stay where they are.
TEST_F(TreeDrops, SystemMovesInFrontOfTheTargetSystem) {
  ASSERT_EQ(DropInTree(*p, sys3, sys).attach, EAttach::BeforeTarget);
  const std::unique_ptr<ObjectList> systems = p->GetAllTopLevelDevicesSorted(true);
  ASSERT_EQ(systems->Count(), 3);
  EXPECT_EQ(systems->Items(0), sys3);
  EXPECT_EQ(systems->Items(1), sys);
  EXPECT_EQ(systems->Items(2), hr);
  EXPECT_EQ(u5->GetImmediateParent(), sys);
}

}  // namespace
