/*
 * Builds and runs two modal dialogs: one renames a control group, the other picks a controller
 * model's options and control points. The constructors create the widgets, InitDialog fills them
 * from the record, and CanAccept checks the input and writes it back. In the model dialog,
 * v_chosen carries the stored control point records from FillControlPoints to WriteBack, which
 * compares them with the check marks. InstallControlDialogs hands both dialogs to the model as
 * callbacks.
 */
#include "control/widgets/DlgCenCoController.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "base/BaseMsg.h"
#include "base/widgets/BottomPanel.h"
#include "control/ControlRecords.h"
#include "ui/ChooseOptions.h"
#include "ui/DialogRunner.h"

namespace {

constexpr int kMsgNoControlPoint = 10350;
constexpr int kPointRole = Qt::UserRole;

QTreeWidget* NewPointList(QWidget* pParent, const QString& szName) {
  auto* lvw = new QTreeWidget(pParent);
  lvw->setObjectName(szName);
  lvw->setToolTip(QStringLiteral("Check the control points you will use"));
  lvw->setHeaderHidden(true);
  lvw->setRootIsDecorated(false);
  lvw->setColumnCount(1);
  return lvw;
}

}  // namespace

// --- The group's name ---

TDlgCenCoControllerGroup::TDlgCenCoControllerGroup(QWidget* pOwner,
                                                   Cls_CenCoControllerGroup* pGroup, bool bReadOnly)
    : TPersObjDialog(pOwner, pGroup, bReadOnly) {
  setObjectName(QStringLiteral("DlgCenCoControllerGroup"));
  setWindowTitle(QStringLiteral("Edit Control Group"));
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(4, 4, 4, 0);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("Pgc_Main"));
  auto* page = new QWidget(tabs);
  page->setObjectName(QStringLiteral("Tsh_Group"));
  auto* row = new QHBoxLayout(page);
  auto* label = new QLabel(QStringLiteral("Name"), page);
  v_txtName = new QLineEdit(page);
  v_txtName->setObjectName(QStringLiteral("Txt_Name"));
  v_txtName->setToolTip(QStringLiteral("Name of the group"));
  v_txtName->setReadOnly(bReadOnly);
  label->setBuddy(v_txtName);
  row->addWidget(label);
  row->addWidget(v_txtName, 1);
  tabs->addTab(page, QStringLiteral("Control Group"));
  main->addWidget(tabs, 1);
  v_bottom = new TFraBottomPanelExt(this, this);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  v_bottom->WatchControl(v_txtName);
  main->addWidget(v_bottom);
  resize(360, 150);
}

// Without a group the box stays empty, and CanAccept then refuses unless the dialog is read-only.
void TDlgCenCoControllerGroup::InitDialog() {
  if (v_obj) v_txtName->setText(v_obj->GetName());
  TPersObjDialog::InitDialog();
}

// ChkName tests the record and not the text box, so the trimmed name has to be set on the group
// first. When the check fails, the old name goes back, the focus returns to the box and the dialog
// stays open; Update runs only for a name that passed. Read-only mode answers before the group is
// touched.
bool TDlgCenCoControllerGroup::CanAccept() {
  if (v_readOnly) return true;
  if (!TPersObjDialog::CanAccept() || !v_obj) return false;
  const QString old = v_obj->GetName();
  v_obj->SetName(v_txtName->text().trimmed());
  if (!v_obj->ChkName(this)) {
    v_obj->SetName(old);
    SafeFocusControl(v_txtName);
    return false;
  }
  v_obj->Update();
  return true;
}

// --- A controller model's options and control points ---

TDlgCenCoControllerModel::TDlgCenCoControllerModel(QWidget* pOwner,
                                                   const SControllerModelDialogRequest& req)
    : TPersObjDialog(pOwner, req.model, req.readOnly), v_model(req.model), v_req(req) {
  setObjectName(QStringLiteral("DlgCenCoControllerModel"));
  setWindowTitle(QStringLiteral("Controller"));
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(4, 4, 4, 0);
  v_lblDescription = new QLabel(this);
  v_lblDescription->setObjectName(QStringLiteral("Lbl_Description"));
  v_lblDescription->setWordWrap(true);
  main->addWidget(v_lblDescription);

  v_tabs = new QTabWidget(this);
  v_tabs->setObjectName(QStringLiteral("Pgc_Main"));
  v_tshOptions = new QWidget(v_tabs);
  v_tshOptions->setObjectName(QStringLiteral("Tsh_Options"));
  v_options = new TFraChooseOptions(v_tshOptions);
  v_options->setObjectName(QStringLiteral("Ctl_Options"));
  (new QVBoxLayout(v_tshOptions))->addWidget(v_options);
  v_tabs->addTab(v_tshOptions, QStringLiteral("Device Options"));

  v_tshPoints = new QWidget(v_tabs);
  v_tshPoints->setObjectName(QStringLiteral("Tsh_ControlPoints"));
  auto* points = new QVBoxLayout(v_tshPoints);
  points->addWidget(
      new QLabel(QStringLiteral("Indicate which control points you will use"), v_tshPoints));
  auto* maxRow = new QHBoxLayout;
  v_lblMaxCaption = new QLabel(QStringLiteral("Max. number of indoors"), v_tshPoints);
  v_lblMaxIndoors = new QLabel(v_tshPoints);
  v_lblMaxIndoors->setObjectName(QStringLiteral("Lbl_MaxIndoors"));
  maxRow->addWidget(v_lblMaxCaption);
  maxRow->addWidget(v_lblMaxIndoors);
  maxRow->addStretch(1);
  points->addLayout(maxRow);
  v_pnlMiddle = new QWidget(v_tshPoints);
  v_pnlMiddle->setObjectName(QStringLiteral("Pnl_Middle"));
  auto* middle = new QHBoxLayout(v_pnlMiddle);
  middle->setContentsMargins(0, 0, 0, 0);
  v_grbControl = new QGroupBox(QStringLiteral("Control"), v_pnlMiddle);
  v_grbMonitor = new QGroupBox(QStringLiteral("Monitor"), v_pnlMiddle);
  v_lvwControl = NewPointList(v_grbControl, QStringLiteral("Lvw_CPControl"));
  v_lvwMonitor = NewPointList(v_grbMonitor, QStringLiteral("Lvw_CPMonitor"));
  (new QVBoxLayout(v_grbControl))->addWidget(v_lvwControl);
  (new QVBoxLayout(v_grbMonitor))->addWidget(v_lvwMonitor);
  // The "Control" box takes half the width.
  middle->addWidget(v_grbControl, 1);
  middle->addWidget(v_grbMonitor, 1);
  points->addWidget(v_pnlMiddle, 1);
  points->addWidget(new QLabel(QStringLiteral("Standard refresh rate: 30 sec"), v_tshPoints));
  v_tabs->addTab(v_tshPoints, QStringLiteral("Control Points"));
  main->addWidget(v_tabs, 1);

  v_bottom = new TFraBottomPanelExt(this, this);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  v_bottom->WatchControl(v_lvwControl);
  v_bottom->WatchControl(v_lvwMonitor);
  main->addWidget(v_bottom);
  // The options frame is created before the bottom panel, so its enter events can be passed on
  // only from here.
  v_options->SetOnEnter([this](QObject* pSender) { v_bottom->GlobalOnEnter(pSender); });
  // Each change of a check mark recalculates the limit shown above the lists.
  for (QTreeWidget* lvw : {v_lvwControl, v_lvwMonitor})
    connect(lvw, &QTreeWidget::itemChanged, this, [this] { ShowMaxIndoors(); });
  resize(520, 460);
}

TDlgCenCoControllerModel::~TDlgCenCoControllerModel() { ObjectList::ReleaseList(v_chosen); }

// The limit is 293 divided by the checked points, rounded down and capped at 64. Four points give
// 73 and so 64, five give 58, ten give 29. Zero points also answer 64, which avoids the division
// by zero.
int TDlgCenCoControllerModel::MaxIndoorsFor(int nCheckedPoints) {
  return nCheckedPoints <= 0 ? 64 : std::min(64, 293 / nCheckedPoints);
}

// The visibility of the tab doubles as the flag for whether control points apply: InitDialog sets
// it and CanAccept reads it. It is independent of which tab is in front.
bool TDlgCenCoControllerModel::ControlPointsShown() const {
  return v_tabs->isTabVisible(v_tabs->indexOf(v_tshPoints));
}

// The cast is valid because FillControlPoints stores a Cls_SNVT pointer as void* under the same
// role. The item does not own the point, so the controller's cached list must outlive the items.
Cls_SNVT* TDlgCenCoControllerModel::ItemPoint(const QTreeWidgetItem* pItem) {
  return static_cast<Cls_SNVT*>(pItem->data(0, kPointRole).value<void*>());
}

void TDlgCenCoControllerModel::InitDialog() {
  v_options->Initialize(v_req.allowed, v_req.selected, v_readOnly, true, v_req.excludedOptionTypes,
                        v_req.required);
  // A request with -1 brings no caption. A caption set here lasts only when the model has no
  // controller, since the controller's descriptive name replaces it below.
  if (v_req.captionMsgID != -1) setWindowTitle(TBaseMsg::GetUnicodeString(v_req.captionMsgID));
  Cls_CentralController* ctrl = v_model ? v_model->GetController() : nullptr;
  if (!ctrl) {
    v_lblDescription->clear();
    v_tabs->setTabVisible(v_tabs->indexOf(v_tshPoints), false);
  } else {
    setWindowTitle(ctrl->GetDescriptiveName());
    v_lblDescription->setText(ctrl->GetDescription());
    if (ctrl->HasControlPoints())
      FillControlPoints();
    else
      v_tabs->setTabVisible(v_tabs->indexOf(v_tshPoints), false);
  }
  // Filling the lists blocks their signals, so the first value has to be shown explicitly.
  ShowMaxIndoors();
  // The lists need more room: the constructor's 520 by 460 becomes 650 by 552.
  if (ControlPointsShown()) resize(width() + width() / 4, height() + height() / 5);
  TPersObjDialog::InitDialog();
}

void TDlgCenCoControllerModel::FillControlPoints() {
  Cls_CentralController* ctrl = v_model->GetController();
  ObjectList::ReleaseList(v_chosen);
  v_chosen = v_model->GetChosenControlPoints();
  // Without the blockers, every item set up below would trigger ShowMaxIndoors while the lists are
  // half filled. They last until the method returns.
  const QSignalBlocker blockControl(v_lvwControl), blockMonitor(v_lvwMonitor);
  v_lvwControl->clear();
  v_lvwMonitor->clear();
  for (Cls_SNVT* v : ctrl->GetCachedControlPoints().As<Cls_SNVT>()) {
    QTreeWidget* lvw = v->GetIsControl() ? v_lvwControl : v_lvwMonitor;
    auto* item = new QTreeWidgetItem(lvw, QStringList{v->GetName()});
    item->setData(0, kPointRole, QVariant::fromValue<void*>(v));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Dropping the flag keeps the check box visible but stops the user from toggling it.
    if (v_readOnly) item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    // A point starts out checked when at least one stored record refers to it; duplicates make no
    // difference here.
    const bool chosen = v_chosen->SearchIf([v](CTObject* p) {
      return Cls_CenCoControlPoint::IsRefToControlPoint(static_cast<CTDbObject*>(p), v);
    });
    item->setCheckState(0, chosen ? Qt::Checked : Qt::Unchecked);
  }
  for (QTreeWidget* lvw : {v_lvwControl, v_lvwMonitor}) lvw->resizeColumnToContents(0);
}

// Control and monitor points count together, both for the limit and for the demand that at least
// one is checked.
int TDlgCenCoControllerModel::CheckedCount() const {
  int n = 0;
  for (const QTreeWidget* lvw : {v_lvwControl, v_lvwMonitor})
    for (int i = 0; i < lvw->topLevelItemCount(); ++i)
      if (lvw->topLevelItem(i)->checkState(0) == Qt::Checked) ++n;
  return n;
}

void TDlgCenCoControllerModel::ShowMaxIndoors() {
  v_lblMaxIndoors->setText(QString::number(MaxIndoorsFor(CheckedCount())));
}

// The control point records change only after every check has passed, so a refusal leaves them as
// they were. Read-only mode skips the checks on points and options as well as the writing.
bool TDlgCenCoControllerModel::CanAccept() {
  if (v_readOnly) return TPersObjDialog::CanAccept();
  if (!TPersObjDialog::CanAccept()) return false;
  const bool points = ControlPointsShown();
  if (points && CheckedCount() == 0) {
    // The page comes to the front first, so that the message appears over the lists it is about.
    v_tabs->setCurrentWidget(v_tshPoints);
    TBaseMsg::DisplayError(this, kMsgNoControlPoint);
    return false;
  }
  if (!v_options->CanClose()) return false;
  if (points && v_chosen) {
    WriteBack(v_lvwControl);
    WriteBack(v_lvwMonitor);
    // A second record for the same network variable is left over: it goes.
    for (CTDbObject* p : v_chosen->As<CTDbObject>()) p->Remove();
    ObjectList::ReleaseList(v_chosen);
    v_chosen = std::make_unique<ObjectList>();
  }
  return true;
}

// Brings the stored records in line with one list's check marks: a checked point without a record
// gets one, an unchecked point loses its record, and a checked point with a record keeps it. Each
// matched record leaves v_chosen, so after both lists only unmatched ones remain for CanAccept to
// remove. With records A, A, B and checks on A and C, the first A stays, B is removed, C is
// inserted and the second A is left over.
void TDlgCenCoControllerModel::WriteBack(QTreeWidget* pLvw) {
  for (int i = 0; i < pLvw->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = pLvw->topLevelItem(i);
    Cls_SNVT* v = ItemPoint(item);
    int found = -1;
    // The search stops at the first match, which is what leaves a duplicate behind in the list.
    for (int k = 0; k < v_chosen->Count() && found < 0; ++k)
      if (Cls_CenCoControlPoint::IsRefToControlPoint(v_chosen->ItemAs<CTDbObject>(k), v)) found = k;
    const bool checked = item->checkState(0) == Qt::Checked;
    if (checked && found < 0) {
      // The new record is not added to v_chosen, because CanAccept would then remove it again as a
      // leftover.
      Cls_CenCoControlPoint cp(0, v_model->GetFactory());
      cp.SetCenCoControllerModel(v_model);
      cp.SetSNVT(v);
      cp.Insert();
    } else if (!checked && found >= 0) {
      v_chosen->ItemAs<CTDbObject>(found)->Remove();
    }
    if (found >= 0) {
      // A kept record must leave the list too, or the cleanup in CanAccept would remove it. The
      // pointer is fetched before the entry goes, and the object is then freed here.
      CTObject* handled = v_chosen->Items(found);
      v_chosen->Delete(found);
      delete handled;
    }
  }
}

// The two callbacks answer differently in read-only mode: editGroup reports false even when the
// dialog was accepted, while editControllerModel reports the acceptance itself. An owner that is
// not a widget becomes a null parent through qobject_cast.
void InstallControlDialogs() {
  SControlDialogs d;
  d.editGroup = [](QObject* pOwner, bool bReadOnly, Cls_CenCoControllerGroup* pGroup) {
    TDlgCenCoControllerGroup dlg(qobject_cast<QWidget*>(pOwner), pGroup, bReadOnly);
    return RunDialog(dlg) == 1 && !bReadOnly;
  };
  d.editControllerModel = [](const SControllerModelDialogRequest& req) {
    TDlgCenCoControllerModel dlg(qobject_cast<QWidget*>(req.owner), req);
    return RunDialog(dlg) == 1;
  };
  SetControlDialogs(std::move(d));
}
