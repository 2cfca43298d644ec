#pragma once
// The project tree as the model sees it: nodes that carry a placement, with their parent and
// children, their text and images, and a view that knows the root level, the selected node and
// the top item. The project tree window implements the view over its own items;
// CTPlacementTreeNode is a plain node tree for the model's own use (and the tests), so that the
// model never needs a widget. Image and state indexes are those of the main window's image
// list (Cls_DuvProject::ImageIndexFor); -1 is no image.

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

  // What filling the tree sets on a node it reuses or appends.
  virtual void SetPlacement(Cls_DuvDevicePlacement* pPlac) { (void)pPlac; }
  virtual QString Text() const { return QString(); }
  virtual void SetText(const QString& szText) { (void)szText; }
  virtual int ImageIndex() const { return -1; }
  virtual void SetImageIndex(int nIx) { (void)nIx; }
  virtual int SelectedIndex() const { return -1; }
  virtual void SetSelectedIndex(int nIx) { (void)nIx; }
  virtual int StateIndex() const { return -1; }
  virtual void SetStateIndex(int nIx) { (void)nIx; }
  // Shows the node's children.
  virtual void Expand() {}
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

  // The nodes of the root level, in order.
  virtual int TopLevelCount() const { return 0; }
  virtual IProjectTreeNode* TopLevelNode(int nIx) const {
    (void)nIx;
    return nullptr;
  }
  // Appends a node carrying pPlac below pParent (nullptr: at the root level); the new node,
  // nullptr when the view makes none.
  virtual IProjectTreeNode* AddNode(IProjectTreeNode* pParent, Cls_DuvDevicePlacement* pPlac) {
    (void)pParent;
    (void)pPlac;
    return nullptr;
  }
  // Changes between the brackets are shown at once when the outermost bracket closes.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  // The first node shown at the top of the view.
  virtual IProjectTreeNode* TopItem() const { return nullptr; }
  virtual void SetTopItem(IProjectTreeNode* pNode) { (void)pNode; }
};

// A node that owns its children.
class CTPlacementTreeNode : public IProjectTreeNode {
public:
  explicit CTPlacementTreeNode(Cls_DuvDevicePlacement* pPlac = nullptr) : v_placement(pPlac) {}
  Cls_DuvDevicePlacement* Placement() const override { return v_placement; }
  IProjectTreeNode* ParentNode() const override { return v_parent; }
  void SetPlacement(Cls_DuvDevicePlacement* pPlac) override { v_placement = pPlac; }
  QString Text() const override { return v_text; }
  void SetText(const QString& szText) override { v_text = szText; }
  int ImageIndex() const override { return v_image; }
  void SetImageIndex(int nIx) override { v_image = nIx; }
  int SelectedIndex() const override { return v_selectedImage; }
  void SetSelectedIndex(int nIx) override { v_selectedImage = nIx; }
  int StateIndex() const override { return v_state; }
  void SetStateIndex(int nIx) override { v_state = nIx; }
  void Expand() override { v_expanded = true; }
  bool IsExpanded() const { return v_expanded; }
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
  QString v_text;
  int v_image = -1;
  int v_selectedImage = -1;
  int v_state = -1;
  bool v_expanded = false;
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
    if (v_top && IsBelowOrSelf(v_top, pNode)) v_top = nullptr;
    parent->RemoveChild(pNode);
  }
  int TopLevelCount() const override { return v_root.ChildCount(); }
  IProjectTreeNode* TopLevelNode(int nIx) const override { return v_root.Child(nIx); }
  IProjectTreeNode* AddNode(IProjectTreeNode* pParent, Cls_DuvDevicePlacement* pPlac) override {
    ++v_nodesAdded;
    auto* parent = pParent ? static_cast<CTPlacementTreeNode*>(pParent) : &v_root;
    return parent->AddChild(pPlac);
  }
  void BeginUpdate() override { ++v_updateDepth; }
  void EndUpdate() override {
    if (v_updateDepth > 0) --v_updateDepth;
  }
  IProjectTreeNode* TopItem() const override { return v_top; }
  void SetTopItem(IProjectTreeNode* pNode) override { v_top = pNode; }
  // How many nodes AddNode made, and whether an update bracket is open.
  int NodesAdded() const { return v_nodesAdded; }
  int UpdateDepth() const { return v_updateDepth; }

private:
  static bool IsBelowOrSelf(const IProjectTreeNode* p, const IProjectTreeNode* pTop) {
    for (; p; p = p->ParentNode())
      if (p == pTop) return true;
    return false;
  }
  CTPlacementTreeNode v_root;
  IProjectTreeNode* v_selected = nullptr;
  IProjectTreeNode* v_top = nullptr;
  int v_nodesAdded = 0;
  int v_updateDepth = 0;
};
