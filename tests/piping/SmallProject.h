#pragma once
// A small project built in the test: one outdoor system and the placements connected below
// it, with the piping tree that the connections build, written as text so that a table of
// cases can say what it expects.
//
// Tree text: a device node is its placement's name, a header node "H" + the header's name, a
// joint "J"; children follow in brackets in their order ("OU(J(u1,J(u2,u3)))").

#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PipingTestDb.h"
#include "piping/BSBModule.h"
#include "piping/BrakelPlacement.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"

namespace pipetest {

class SmallProject {
public:
  explicit SmallProject(const QString& szFile = QString()) : db(szFile) {}

  // A new outdoor system with its own node.
  Cls_DuvOutPlacement* System(const QString& szName = QStringLiteral("OU")) {
    auto* s = Make<Cls_DuvOutPlacement>(szName);
    CTPipingTree::CreateSystemNode(s);
    if (!sys) sys = s;
    return s;
  }
  template <class T = Cls_DuvIndPlacement>
  T* Unit(const QString& szName, Cls_DuvDevicePlacement* pParent,
          Cls_DuvDevicePlacement* pBefore = nullptr) {
    auto* u = Make<T>(szName);
    u->ConnectToDevice(pParent, pBefore);
    return u;
  }
  // A BS box; with more than one connection also its ports "<name>.1" ...
  Cls_DuvBSBPlacement* Box(const QString& szName, Cls_DuvDevicePlacement* pParent,
                           int nConnections = 1) {
    auto* b = Make<Cls_DuvBSBPlacement>(szName);
    b->SetNbConnections(nConnections);
    b->Update();
    b->ConnectToDevice(pParent, nullptr);
    if (nConnections > 1)
      for (int i = 1; i <= nConnections; ++i)
        Unit<Cls_DuvBSBModule>(szName + QLatin1Char('.') + QString::number(i), b);
    return b;
  }
  Cls_DuvBrakelPlacement* Header(const QString& szName, Cls_DuvDevicePlacement* pParent,
                                 int nConnections) {
    auto* h = Make<Cls_DuvBrakelPlacement>(szName);
    h->SetNbConnections(nConnections);
    h->Update();
    h->ConnectToDevice(pParent, nullptr);
    return h;
  }
  Cls_DuvDevicePlacement* Port(const QString& szName) { return Named(szName); }

  template <class T>
  T* Make(const QString& szName) {
    auto o = std::make_unique<T>();
    o->SetName(szName);
    o->Insert();
    T* p = o.get();
    byName[szName] = p;
    owned.push_back(std::move(o));
    return p;
  }
  Cls_DuvDevicePlacement* Named(const QString& szName) const {
    auto it = byName.find(szName);
    return it == byName.end() ? nullptr : it->second;
  }

  Cls_DuvPipingNode* Top() { return CTPipingTree::GetTopPipingNode(sys); }
  // The node of a placement (header or device), or the joint above it with "^".
  Cls_DuvPipingNode* Node(const QString& szName) {
    CTPipingTree::RebuildPipingTree(sys);
    if (szName.endsWith(QLatin1Char('^'))) {
      Cls_DuvPipingNode* n = Node(szName.chopped(1));
      return n ? n->GetParentNode() : nullptr;
    }
    return CTPipingTree::NodeOf(sys, Named(szName));
  }

  static std::string Text(const Cls_DuvPipingNode* n) {
    if (!n) return "-";
    std::string s;
    if (CTPipingTree::IsJoint(n))
      s = "J";
    else if (CTPipingTree::IsHeader(n))
      s = "H" + (CTPipingTree::PlacementOf(n)
                     ? CTPipingTree::PlacementOf(n)->GetName().toStdString()
                     : "?");
    else
      s = CTPipingTree::PlacementOf(n) ? CTPipingTree::PlacementOf(n)->GetName().toStdString()
                                       : "?";
    const ObjectList* kids = n->GetConnectedNodes();
    if (kids->Count() == 0) return s;
    s += "(";
    for (int i = 0; i < kids->Count(); ++i) {
      if (i) s += ",";
      s += Text(n->ChildAt(i));
    }
    return s + ")";
  }
  std::string Tree() { return Text(Top()); }
  // The device tree in the same notation.
  static std::string Devices(const Cls_DuvDevicePlacement* p) {
    std::string s = p->GetName().toStdString();
    const ObjectList* kids = p->GetConnectedDevices();
    if (kids->Count() == 0) return s;
    s += "(";
    for (int i = 0; i < kids->Count(); ++i) {
      if (i) s += ",";
      s += Devices(kids->ItemAs<Cls_DuvDevicePlacement>(i));
    }
    return s + ")";
  }
  std::string Devices() const { return Devices(sys); }

  // Every loaded node has its parent in the list, and the list holds exactly the system's
  // stored node records.
  void ExpectConsistentTree() {
    ObjectList* nodes = CTPipingTree::GetPipingNodes(sys);
    ASSERT_NE(nodes, nullptr);
    for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>()) {
      if (Cls_DuvPipingNode* p = n->GetParentNode()) {
        EXPECT_TRUE(nodes->Contains(p)) << Text(n);
        EXPECT_TRUE(p->GetConnectedNodes()->Contains(n)) << Text(n);
        int cls = 0, id = 0;
        n->GetDuvPipingNode_REF(cls, id);
        EXPECT_EQ(id, p->GetID()) << Text(n);
      }
    }
    EXPECT_EQ(Cls_DuvPipingNode::CountAllRecords(true), nodes->Count());
  }

  PipingDb db;
  std::vector<std::unique_ptr<CTDbObject>> owned;
  std::map<QString, Cls_DuvDevicePlacement*> byName;
  Cls_DuvOutPlacement* sys = nullptr;
};

}  // namespace pipetest
