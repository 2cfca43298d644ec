/*
 * Edits piping nodes through three dialogs: length and bends of one branch, one length for several
 * branches, and the label of a sub-diagram. Each dialog fills its fields from the node in
 * InitDialog and writes them back in CanAccept, which checks the input before the first setter, so
 * a refused entry leaves the nodes as they were. Both length dialogs share one kind of field and
 * one range check, whose upper bound comes from the outdoor unit catalogue. The system found by
 * climbing from a node to its root decides whether lengths can be entered and which labels are
 * already taken.
 */
#include "piping/widgets/PipingNodeDialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/OutdoorUnit.h"
#include "db/ObjectList.h"
#include "piping/BrakelPlacement.h"
#include "piping/PipingNode.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "ui/DlgDuvIndPlacement.h"

namespace {

QLabel* Label(const char* szName, const QString& szText) {
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  return l;
}

CTDimValue* LengthField() {
  auto* v = new CTDimValue;
  v->setObjectName(QStringLiteral("Txt_BranchLength"));
  v->SetUnitID(U_Length);
  v->SetCaptionTitle(QStringLiteral("Length"));
  v->EditField()->setToolTip(QStringLiteral("Length of the branch"));
  return v;
}

// Called after the dialog's own rows and stretch are in the layout, because the panel is appended
// last and so ends up at the bottom. OK and Cancel are watched here; each constructor adds its own
// input fields.
TFraBottomPanelExt* NewBottomPanel(TBasicDialog* pDlg, QBoxLayout* pLayout) {
  auto* bottom = new TFraBottomPanelExt(pDlg, pDlg);
  bottom->setObjectName(QStringLiteral("Frm_Bottom"));
  pLayout->addWidget(bottom);
  bottom->WatchControl(bottom->Btn_OK());
  bottom->WatchControl(bottom->Btn_Cancel());
  return bottom;
}

// A bound of the length field in the unit the field shows.
double Shown(const CTDimValue* pField, double nMetres) {
  return TU_Form::ConvertValue(nMetres, U_Length, 0, pField->GetDimID(), true);
}

// The length typed must be above 0 and within the catalogue's longest maximum actual length;
// a refused value reports the range message and takes the focus.
bool LengthAcceptable(QWidget* pOwner, CTDimValue* pField, CTBaseFactory* pFactory,
                      double& nLength) {
  nLength = pField->GetValue();
  const QString caption = pField->GetCaptionTitle();
  // Written as a negated comparison so that a NaN is refused too; nLength <= 0 would let it
  // through.
  if (!(nLength > 0)) {
    CTDbObject::ErrorLB(pOwner, caption, 0.0);
    TBasicDialog::SafeFocusControl(pField->EditField());
    return false;
  }
  const double nMax = PipingNodeDialogs::LongestMaxActualLength(pFactory);
  if (nLength > nMax) {
    // The comparison uses nMax as it is; only the bound quoted in the message is converted, so the
    // user reads it in the unit the field shows.
    CTDbObject::ErrorUB(pOwner, caption, Shown(pField, nMax));
    TBasicDialog::SafeFocusControl(pField->EditField());
    return false;
  }
  return true;
}

}  // namespace

// --- Shared rules ---

Cls_DuvOutPlacement* PipingNodeDialogs::SystemOfNode(const Cls_DuvPipingNode* pNode) {
  // Climbs to the node without a parent and takes the outdoor placement that is its device. The
  // result is nullptr for a null node, or when the root's device is something else, so callers
  // must test it.
  const Cls_DuvPipingNode* top = pNode;
  while (top && top->GetParentNode()) top = top->GetParentNode();
  return top ? dynamic_cast<Cls_DuvOutPlacement*>(top->NodeDevice()) : nullptr;
}

// Takes the maximum over all outdoor units, not the unit of the node's own system: with units of
// 120 and 165, a branch of 165 passes even in the system with the smaller one. Without units the
// result is 0, and LengthAcceptable then refuses every length.
double PipingNodeDialogs::LongestMaxActualLength(CTBaseFactory* pFactory) {
  double nMax = 0;
  const std::unique_ptr<ObjectList> units =
      Cls_DuvProject::GetCachedRecords(pFactory, Cls_OutdoorUnit::kClassIndex, true);
  if (units)
    for (CTObject* o : *units)
      if (auto* u = dynamic_cast<Cls_OutdoorUnit*>(o))
        nMax = std::max(nMax, u->GetMaxActualLength());
  return nMax;
}

// --- One branch ---

TDlgDuvPipingNode::TDlgDuvPipingNode(QWidget* pOwner, bool bReadOnly, Cls_DuvPipingNode* pNode)
    : TPersObjDialog(pOwner, pNode, bReadOnly) {
  setObjectName(QStringLiteral("DlgDuvPipingNode"));
  setWindowTitle(QStringLiteral("Enter Piping Length"));
  auto* main = new QVBoxLayout(this);
  Lbl_Name = Label("Lbl_Name", QString());
  main->addWidget(Lbl_Name);
  auto* grid = new QGridLayout;
  Txt_BranchLength = LengthField();
  grid->addWidget(Txt_BranchLength, 0, 0, 1, 2, Qt::AlignLeft);
  Lbl_NbBends = Label("Lbl_NbBends", QStringLiteral("Number of bends"));
  Txt_NbBends = new QLineEdit;
  Txt_NbBends->setObjectName(QStringLiteral("Txt_NbBends"));
  Txt_NbBends->setToolTip(QStringLiteral("Number of bends in this branch"));
  // The bends row borrows the edit and title widths of the length field so that the two rows line
  // up; Txt_BranchLength must therefore be created first.
  Txt_NbBends->setMaximumWidth(Txt_BranchLength->GetWidthEdit());
  Lbl_NbBends->setBuddy(Txt_NbBends);
  Lbl_NbBends->setMinimumWidth(Txt_BranchLength->GetWidthTitle());
  grid->addWidget(Lbl_NbBends, 1, 0);
  grid->addWidget(Txt_NbBends, 1, 1, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  main->addLayout(grid);
  main->addStretch(1);
  NrFieldChange(Txt_NbBends);
  v_bottom = NewBottomPanel(this, main);
  v_bottom->WatchControl(Txt_BranchLength->EditField());
  v_bottom->WatchControl(Txt_NbBends);
  resize(330, 170);
}

TDlgDuvPipingNode::~TDlgDuvPipingNode() = default;

Cls_DuvPipingNode* TDlgDuvPipingNode::Node() const {
  return dynamic_cast<Cls_DuvPipingNode*>(v_obj);
}

void TDlgDuvPipingNode::InitDialog() {
  Cls_DuvPipingNode* node = Node();
  const Cls_DuvOutPlacement* system = PipingNodeDialogs::SystemOfNode(node);
  Lbl_Name->setText(node ? node->GetDescriptiveName() : QString());
  // A missing node or system takes the hiding path as well. CanAccept does not ask for
  // GetManualLengths again: it goes by which fields were hidden here, so hiding a field also keeps
  // its value from being written.
  if (node && system && system->GetManualLengths()) {
    Txt_BranchLength->SetValueNoCallback(node->GetBranchLength());
    Txt_NbBends->setText(QString::number(node->GetNbBends()));
  } else {
    // Lengths the layout estimates are not entered here: only the name shows.
    Txt_BranchLength->hide();
    Lbl_NbBends->hide();
    Txt_NbBends->hide();
    adjustSize();
  }
  if (IsReadOnly()) {
    Txt_BranchLength->setEnabled(false);
    Txt_NbBends->setEnabled(false);
  }
  TPersObjDialog::InitDialog();
}

bool TDlgDuvPipingNode::CanAccept() {
  Cls_DuvPipingNode* node = Node();
  if (IsReadOnly() || !TPersObjDialog::CanAccept() || !node) return false;
  // isHidden() is true only for a field hidden explicitly. isVisible() would also be false while
  // the dialog itself is not on screen, and the entries would then be skipped without a message.
  const bool lengthShown = !Txt_BranchLength->isHidden();
  const bool bendsShown = !Txt_NbBends->isHidden();
  double nLength = 0;
  if (lengthShown && !LengthAcceptable(this, Txt_BranchLength, node->GetFactory(), nLength))
    return false;
  long nBends = 0;
  if (bendsShown) {
    // Fractions are rounded to the nearest whole number, halves away from zero, before the range
    // check: 2.5 counts as 3 bends, -0.4 as 0 and is accepted, -0.5 as -1 and is refused.
    nBends = std::lround(TBaseMsg::Str2Number(Txt_NbBends->text()));
    const QString caption = Lbl_NbBends->text();
    if (nBends < 0 || nBends > PipingNodeDialogs::kMaxBends) {
      if (nBends < 0)
        CTDbObject::ErrorLB(this, caption, QStringLiteral("0"));
      else
        CTDbObject::ErrorUB(this, caption, QString::number(PipingNodeDialogs::kMaxBends));
      SafeFocusControl(Txt_NbBends);
      return false;
    }
  }
  // Both values have passed by now, so a wrong number of bends cannot leave a new length behind.
  // The update follows both setters and covers them together.
  if (lengthShown) node->SetBranchLength(nLength);
  if (bendsShown) node->SetNbBends(static_cast<int>(nBends));
  UpdateIfStored(node);
  return true;
}

// --- Several branches ---

TFrm_MulPipingNode::TFrm_MulPipingNode(QWidget* pOwner, std::vector<Cls_DuvPipingNode*> nodes)
    : TPersObjDialog(pOwner, nodes.empty() ? nullptr : nodes.front(), false),
      v_nodes(std::move(nodes)) {
  // The base class is initialised before v_nodes, so nodes.front() is read while the vector still
  // has its content; the move comes afterwards. The first node serves as the dialog's object.
  setObjectName(QStringLiteral("Frm_MulPipingNode"));
  setWindowTitle(QStringLiteral("Enter Piping Length"));
  auto* main = new QVBoxLayout(this);
  Txt_BranchLength = LengthField();
  main->addWidget(Txt_BranchLength, 0, Qt::AlignLeft);
  main->addStretch(1);
  v_bottom = NewBottomPanel(this, main);
  v_bottom->WatchControl(Txt_BranchLength->EditField());
  // textEdited fires for the user's typing only, not for text set by code, so filling the field in
  // InitDialog does not clear the mark set there.
  connect(Txt_BranchLength->EditField(), &QLineEdit::textEdited, this,
          &TFrm_MulPipingNode::Txt_BranchLengthChange);
  resize(330, 120);
}

TFrm_MulPipingNode::~TFrm_MulPipingNode() = default;

void TFrm_MulPipingNode::InitDialog() {
  if (!v_nodes.empty() && v_nodes.front()) {
    const double first = v_nodes.front()->GetBranchLength();
    Txt_BranchLength->SetValueNoCallback(first);
    // Null entries are skipped and the lengths are compared exactly. Branches of 5, 5 and 7 get
    // the mark; 5, 5 and 5 show a plain 5, which OK then writes back to each.
    const bool differs = std::any_of(v_nodes.begin() + 1, v_nodes.end(),
                                     [&](auto* n) { return n && n->GetBranchLength() != first; });
    if (differs) TDlgDuvIndPlacement::CTDimValueValToHint(Txt_BranchLength);
  }
  TPersObjDialog::InitDialog();
}

// Once the user types, the mark is gone and CanAccept no longer returns early: the typed length
// then goes to all the branches, even if it equals the first one's.
void TFrm_MulPipingNode::Txt_BranchLengthChange() {
  TDlgDuvIndPlacement::ClearMark(Txt_BranchLength);
}

bool TFrm_MulPipingNode::CanAccept() {
  if (IsReadOnly() || !TPersObjDialog::CanAccept() || v_nodes.empty() || !v_nodes.front())
    return false;
  // A differing value the user left alone: every branch keeps its own length.
  if (TDlgDuvIndPlacement::IsMarked(Txt_BranchLength)) return true;
  double nLength = 0;
  if (!LengthAcceptable(this, Txt_BranchLength, v_nodes.front()->GetFactory(), nLength))
    return false;
  // One check before the loop is enough, since the limit does not depend on the node. Only the
  // length is set; each branch keeps its number of bends.
  for (Cls_DuvPipingNode* n : v_nodes) {
    if (!n) continue;
    n->SetBranchLength(nLength);
    UpdateIfStored(n);
  }
  return true;
}

// --- Sub-diagram label ---

TFrm_DiagramCut::TFrm_DiagramCut(QWidget* pOwner, Cls_DuvPipingNode* pNode)
    : TPersObjDialog(pOwner, pNode, false) {
  setObjectName(QStringLiteral("Frm_DiagramCut"));
  setWindowTitle(QStringLiteral("Enter Subdiagram Label"));
  auto* main = new QVBoxLayout(this);
  Lbl_Name = Label("Lbl_Name", QString());
  main->addWidget(Lbl_Name);
  auto* row = new QHBoxLayout;
  Lbl_DiagramCutName = Label("Lbl_DiagramCutName", QStringLiteral("Subdiagram label"));
  Txt_DiagramCutName = new QLineEdit;
  Txt_DiagramCutName->setObjectName(QStringLiteral("Txt_DiagramCutName"));
  // The limit applies to text set by code as well, so InitDialog shows at most the first two
  // characters of a stored label.
  Txt_DiagramCutName->setMaxLength(2);
  Txt_DiagramCutName->setMaximumWidth(60);
  Txt_DiagramCutName->setToolTip(QStringLiteral("Name for the subdiagram starting at this level"));
  Lbl_DiagramCutName->setBuddy(Txt_DiagramCutName);
  row->addWidget(Lbl_DiagramCutName);
  row->addWidget(Txt_DiagramCutName);
  row->addStretch(1);
  main->addLayout(row);
  Lbl_Info = Label("Lbl_Info", QStringLiteral("Leave the label empty if no subdiagram must be "
                                              "printed at this level"));
  Lbl_Info->setWordWrap(true);
  main->addWidget(Lbl_Info);
  main->addStretch(1);
  v_bottom = NewBottomPanel(this, main);
  v_bottom->WatchControl(Txt_DiagramCutName);
  resize(360, 170);
}

TFrm_DiagramCut::~TFrm_DiagramCut() = default;

Cls_DuvPipingNode* TFrm_DiagramCut::Node() const { return dynamic_cast<Cls_DuvPipingNode*>(v_obj); }

void TFrm_DiagramCut::InitDialog() {
  Cls_DuvPipingNode* node = Node();
  // Kept for the uniqueness check in CanAccept, which is skipped when no system was found.
  v_outPlac = PipingNodeDialogs::SystemOfNode(node);
  Lbl_Name->setText(node ? node->GetDescriptiveName() : QString());
  // A name still stored on a node that is not a cut is not shown, because an empty field stands
  // for no sub-diagram.
  Txt_DiagramCutName->setText(node && node->GetIsDiagramCut() ? node->GetDiagramCutName()
                                                              : QString());
  TPersObjDialog::InitDialog();
}

bool TFrm_DiagramCut::CanAccept() {
  Cls_DuvPipingNode* node = Node();
  if (IsReadOnly() || !TPersObjDialog::CanAccept() || !node) return false;
  const QString name = Txt_DiagramCutName->text().trimmed();
  // An empty label is not compared, so any number of nodes may go without one.
  if (!name.isEmpty() && v_outPlac)
    if (ObjectList* nodes = v_outPlac->GetPipingNodes())
      for (CTObject* o : *nodes) {
        auto* other = dynamic_cast<Cls_DuvPipingNode*>(o);
        // The list may hold the edited node as another object, so table and ID are compared
        // besides the pointer. Otherwise confirming an unchanged label would be refused as a
        // duplicate of itself.
        if (!other || other == node ||
            (other->TableIndex() == node->TableIndex() && other->GetID() == node->GetID()))
          continue;
        // Letter case counts: "A" and "a" label two sub-diagrams.
        if (other->GetIsDiagramCut() && other->GetDiagramCutName() == name) {
          CTDbObject::ErrorUnique(this, Lbl_DiagramCutName->text());
          SafeFocusControl(Txt_DiagramCutName);
          return false;
        }
      }
  // The trimmed text decides both values: " A" makes a cut named "A", while blanks alone remove
  // the cut and clear the name.
  node->SetIsDiagramCut(!name.isEmpty());
  node->SetDiagramCutName(name);
  // The placement attached to a joint or header node carries its own copy of the label, which has
  // to change with the node's. An empty name is copied too, so removing the label clears both.
  if (Cls_DuvHJPipingNode* hj = Cls_DuvPipingNode::AsJointOrHeaderNode(node))
    if (Cls_DuvBrakelPlacement* kit = hj->GetBrakelPlac()) {
      kit->SetRplDiagramCutName(name);
      kit->Update();
    }
  UpdateIfStored(node);
  return true;
}
