#pragma once
// The project tree as the model sees it: nodes that carry a placement, with their parent and
// children, and a view that knows the selected node. The project tree window implements the
// view over its own items; CTPlacementTreeNode is a plain node tree for the model's own use
// (and the tests), so that the model never needs a widget.

#include <QString>
#include <memory>
#include <vector>

class QWidget;
class Cls_DuvDevicePlacement;

class IProjectTreeNode {
public:
  virtual ~IProjectTreeNode() = default;
  // The placement the node stands for; nullptr for a node without one (a heading).
  virtual Cls_DuvDevicePlacement* Placement() const = 0;
  virtual IProjectTreeNode* ParentNode() const = 0;
  virtual int ChildCount() const = 0;
  virtual IProjectTreeNode* Child(int nIx) const = 0;
};

class IProjectTreeView {
public:
  virtual ~IProjectTreeView() = default;
  virtual IProjectTreeNode* SelectedNode() const = 0;
  // nullptr: no node selected.
  virtual void SelectNode(IProjectTreeNode* pNode) = 0;
  // Takes the node (and its children) out of the tree and frees it.
  virtual void DeleteNode(IProjectTreeNode* pNode) = 0;
  // The window that owns the tree (the owner of its questions); nullptr without one.
  virtual QWidget* OwnerWindow() const { return nullptr; }
};

// A node that owns its children.
class CTPlacementTreeNode : public IProjectTreeNode {
public:
  explicit CTPlacementTreeNode(Cls_DuvDevicePlacement* pPlac = nullptr) : v_placement(pPlac) {}
  Cls_DuvDevicePlacement* Placement() const override { return v_placement; }
  IProjectTreeNode* ParentNode() const override { return v_parent; }
  int ChildCount() const override { return static_cast<int>(v_children.size()); }
  IProjectTreeNode* Child(int nIx) const override {
    return nIx >= 0 && nIx < ChildCount() ? v_children[static_cast<std::size_t>(nIx)].get()
                                          : nullptr;
  }
  CTPlacementTreeNode* AddChild(Cls_DuvDevicePlacement* pPlac) {
    v_children.push_back(std::make_unique<CTPlacementTreeNode>(pPlac));
    v_children.back()->v_parent = this;
    return v_children.back().get();
  }
  // Frees the child node and everything below it.
  void RemoveChild(const IProjectTreeNode* pNode) {
    for (auto it = v_children.begin(); it != v_children.end(); ++it)
      if (it->get() == pNode) {
        v_children.erase(it);
        return;
      }
  }

private:
  Cls_DuvDevicePlacement* v_placement;
  CTPlacementTreeNode* v_parent = nullptr;
  std::vector<std::unique_ptr<CTPlacementTreeNode>> v_children;
};

// A view over a tree of CTPlacementTreeNode (the root node is not shown as an item of the
// project; deleting it is refused).
class CTPlacementTreeView : public IProjectTreeView {
public:
  CTPlacementTreeNode& Root() { return v_root; }
  IProjectTreeNode* SelectedNode() const override { return v_selected; }
  void SelectNode(IProjectTreeNode* pNode) override { v_selected = pNode; }
  void DeleteNode(IProjectTreeNode* pNode) override {
    auto* parent = pNode ? static_cast<CTPlacementTreeNode*>(pNode->ParentNode()) : nullptr;
    if (!parent) return;
    if (v_selected && IsBelowOrSelf(v_selected, pNode)) v_selected = nullptr;
    parent->RemoveChild(pNode);
  }

private:
  static bool IsBelowOrSelf(const IProjectTreeNode* p, const IProjectTreeNode* pTop) {
    for (; p; p = p->ParentNode())
      if (p == pTop) return true;
    return false;
  }
  CTPlacementTreeNode v_root;
  IProjectTreeNode* v_selected = nullptr;
};
