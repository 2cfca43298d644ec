#pragma once
// The small windows of the piping editor that edit piping nodes: the length and bends of one
// branch, one length for several branches and the label of the sub-diagram that starts at a
// node. Each is a persistent-object dialog on a node, shown once through the dialog runner.
//
// Lengths are checked against the catalogue as a whole: a branch may be as long as the longest
// maximum actual piping length of any catalogue outdoor unit, whatever the system's own unit
// allows (the system's checks report a length its unit cannot take).

#include <vector>

#include "base/widgets/PersObjDialog.h"

class QLabel;
class QLineEdit;
class CTBaseFactory;
class CTDimValue;
class TFraBottomPanelExt;
class Cls_DuvOutPlacement;
class Cls_DuvPipingNode;

namespace PipingNodeDialogs {
// The outdoor system of the node's tree: the device of its top node; nullptr when none.
Cls_DuvOutPlacement* SystemOfNode(const Cls_DuvPipingNode* pNode);
// The longest maximum actual piping length (m) of the catalogue's outdoor units (table 119
// and the tables derived from it); 0 when the catalogue has none.
double LongestMaxActualLength(CTBaseFactory* pFactory);
// Bends a branch may have.
constexpr int kMaxBends = 50;
}  // namespace PipingNodeDialogs

// "Enter Piping Length": length and bends of one branch. Without manual lengths on the system
// only the node's name shows and OK changes nothing.
class TDlgDuvPipingNode : public TPersObjDialog {
  Q_OBJECT

public:
  TDlgDuvPipingNode(QWidget* pOwner, bool bReadOnly, Cls_DuvPipingNode* pNode);
  ~TDlgDuvPipingNode() override;

  Cls_DuvPipingNode* Node() const;
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

  QLabel* Lbl_Name = nullptr;
  CTDimValue* Txt_BranchLength = nullptr;
  QLabel* Lbl_NbBends = nullptr;
  QLineEdit* Txt_NbBends = nullptr;

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  TFraBottomPanelExt* v_bottom = nullptr;
};

// "Enter Piping Length" for several branches at once: one length written to every node. A
// length that differs between the nodes is marked as in the indoor dialog; OK on a marked
// value the user did not touch keeps every node's own length.
class TFrm_MulPipingNode : public TPersObjDialog {
  Q_OBJECT

public:
  TFrm_MulPipingNode(QWidget* pOwner, std::vector<Cls_DuvPipingNode*> nodes);
  ~TFrm_MulPipingNode() override;

  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }
  const std::vector<Cls_DuvPipingNode*>& Nodes() const { return v_nodes; }

  CTDimValue* Txt_BranchLength = nullptr;

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  // The user typed: the value counts as entered.
  void Txt_BranchLengthChange();

  std::vector<Cls_DuvPipingNode*> v_nodes;  // not owned
  TFraBottomPanelExt* v_bottom = nullptr;
};

// "Enter Subdiagram Label": the label (at most 2 characters, unique within the system, letter
// case counting) of the sub-diagram printed from this node on; an empty label removes it.
class TFrm_DiagramCut : public TPersObjDialog {
  Q_OBJECT

public:
  TFrm_DiagramCut(QWidget* pOwner, Cls_DuvPipingNode* pNode);
  ~TFrm_DiagramCut() override;

  Cls_DuvPipingNode* Node() const;
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

  QLabel* Lbl_Name = nullptr;
  QLabel* Lbl_DiagramCutName = nullptr;
  QLineEdit* Txt_DiagramCutName = nullptr;
  QLabel* Lbl_Info = nullptr;

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  Cls_DuvOutPlacement* v_outPlac = nullptr;  // the node's system, found when the dialog opens
  TFraBottomPanelExt* v_bottom = nullptr;
};
