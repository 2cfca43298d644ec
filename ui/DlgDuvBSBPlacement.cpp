/*
 * Edits a BS box on a disposable copy and commits it once the checks have passed. InitDialog loads
 * the allowed outdoor models, fills in the connection counts that fit them and shows either the
 * fixed count or the combo. The base loading then leads to AfterInitDialog, which shows the model
 * and decides from it whether options can be chosen. CanAccept moves the controls' values into the
 * copy, checks it, commits it and refreshes the preferences. Both halves share the hidden state of
 * the combo, which tells whether the count is still open.
 */
#include "ui/DlgDuvBSBPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <set>

#include "base/BaseMsg.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/BSBox.h"
#include "db/DbMessages.h"
#include "db/ObjectList.h"
#include "project/BSBPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "ui/DialogRunner.h"
#include "ui/PlacementDialog.h"

namespace {

constexpr int kCancelled = 2;

QLabel* Label(const char* szName, const QString& szText) {
  return TPlacementDialogBase::NamedLabel(szName, szText);
}

// A number as the dialog shows it: no trailing zeros, no exponent for ordinary values.
QString FloatText(double nValue) { return QString::number(nValue, 'g', 15); }

// Whether one of the box's outdoor-unit combination rows names a model of the list.
bool UsableWithAny(Cls_BSBox* pBox, const ObjectList* pModels) {
  std::unique_ptr<ObjectList> rows = pBox->GetAllOBCombination();
  if (!rows) return false;
  bool found = false;
  for (const CTDbObject* r : rows->As<CTDbObject>()) {
    int cls = 0, obj = 0;
    // A reference is a class and an object number, and both must agree: a row naming class 10,
    // object 5 does not fit a model with number 5 of another class.
    r->GetRefValues(OBCombinationFld::OutdoorUnit_CLS_REF, cls, obj);
    for (const CTDbObject* m : pModels->As<CTDbObject>())
      if (m && m->TableIndex() == cls && m->GetID() == obj) found = true;
    // Leaves by break and not by return, so that the rows are still destroyed below.
    if (found) break;
  }
  rows->ClearAndDestroy();
  return found;
}

}  // namespace

// --- Construction ---

TDlgDuvBSBPlacement::TDlgDuvBSBPlacement(QWidget* pOwner, Cls_DuvProject* pProject, bool bReadOnly,
                                         Cls_DuvBSBPlacement* pPlacement)
    : TPersObjDialog(pOwner, pPlacement, bReadOnly), v_project(pProject) {
  BuildForm();
}

// Defined here and not in the header, where ObjectList is only declared: destroying the unique_ptr
// to the list needs the complete type.
TDlgDuvBSBPlacement::~TDlgDuvBSBPlacement() = default;

int TDlgDuvBSBPlacement::ExecuteRequest(const SPlacementDialogRequest& req) {
  auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(req.placement);
  Cls_DuvProject* project = req.project ? req.project : CurrentProject;
  // Without a BS box, or with neither a requested nor a current project, no dialog is opened and
  // the caller gets the cancel code.
  if (!box || !project) return kCancelled;
  TDlgDuvBSBPlacement dlg(qobject_cast<QWidget*>(req.owner), project, req.readOnly, box);
  return RunDialog(dlg);
}

Cls_DuvBSBPlacement* TDlgDuvBSBPlacement::Placement() const {
  return dynamic_cast<Cls_DuvBSBPlacement*>(v_obj);
}

void TDlgDuvBSBPlacement::BuildForm() {
  setObjectName(QStringLiteral("DlgDuvBSBPlacement"));
  setWindowTitle(QStringLiteral("Edit BS-Box Selection"));
  resize(408, 318);
  auto* main = new QVBoxLayout(this);

  QWidget* page = TPlacementDialogBase::AddMainPage(main, "Tsh_BSBox", QStringLiteral("BS-Box"), 1);
  auto* pl = new QVBoxLayout(page);
  pl->addLayout(
      TPlacementDialogBase::NameRow(Lbl_Name, Txt_Name, QStringLiteral("Name of the BS-box")));

  Grp_Model = new QGroupBox(QStringLiteral("Model"));
  Grp_Model->setObjectName(QStringLiteral("Grp_Model"));
  auto* ml = new QGridLayout(Grp_Model);
  Lbl_CSeries = Label("Lbl_CSeries", QStringLiteral("Series"));
  Lbl_Series = Label("Lbl_Series", QString());
  Lbl_CModel = Label("Lbl_CModel", QStringLiteral("Model"));
  Lbl_Model = Label("Lbl_Model", QString());
  Lbl_CNbConnections = Label("Lbl_CNbConnections", QStringLiteral("Number of connections"));
  Lbl_NbConnections = Label("Lbl_NbConnections", QString());
  Cmb_NbConnections = new QComboBox;
  Cmb_NbConnections->setObjectName(QStringLiteral("Cmb_NbConnections"));
  Cmb_NbConnections->setToolTip(QStringLiteral("Number of connections on the BS-box"));
  Lbl_CNbConnections->setBuddy(Cmb_NbConnections);
  Btn_SelOptions = TPlacementDialogBase::OptionsButton();
  ml->addWidget(Lbl_CSeries, 0, 0);
  ml->addWidget(Lbl_Series, 0, 1);
  ml->addWidget(Lbl_CModel, 1, 0);
  ml->addWidget(Lbl_Model, 1, 1);
  ml->addWidget(Lbl_CNbConnections, 2, 0);
  // The fixed count and the combo share their place: only one of them shows.
  ml->addWidget(Lbl_NbConnections, 2, 1);
  ml->addWidget(Cmb_NbConnections, 2, 1, Qt::AlignLeft);
  ml->addWidget(Btn_SelOptions, 3, 1, Qt::AlignLeft);
  ml->setColumnMinimumWidth(0, 140);
  ml->setColumnStretch(1, 1);
  pl->addWidget(Grp_Model);

  Grp_CapIndex = new QGroupBox(QStringLiteral("Connection index"));
  Grp_CapIndex->setObjectName(QStringLiteral("Grp_CapIndex"));
  auto* cl = new QGridLayout(Grp_CapIndex);
  Lbl_CMax = Label("Lbl_CMax", QStringLiteral("Maximum"));
  Lbl_Max = Label("Lbl_Max", QString());
  Lbl_CActual = Label("Lbl_CActual", QStringLiteral("Actual"));
  Lbl_Actual = Label("Lbl_Actual", QString());
  cl->addWidget(Lbl_CMax, 0, 0);
  cl->addWidget(Lbl_Max, 0, 1);
  cl->addWidget(Lbl_CActual, 1, 0);
  cl->addWidget(Lbl_Actual, 1, 1);
  cl->setColumnMinimumWidth(0, 140);
  cl->setColumnStretch(1, 1);
  pl->addWidget(Grp_CapIndex);
  pl->addStretch(1);

  v_bottom = new TFraBottomPanelExt(this, this);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  main->addWidget(v_bottom);
  for (QWidget* w : std::initializer_list<QWidget*>{Txt_Name, Cmb_NbConnections, Btn_SelOptions,
                                                    v_bottom->Btn_OK(), v_bottom->Btn_Cancel()})
    v_bottom->WatchControl(w);

  connect(Btn_SelOptions, &QPushButton::clicked, this, &TDlgDuvBSBPlacement::Btn_SelOptionsClick);
}

// --- Loading ---

void TDlgDuvBSBPlacement::InitDialog() {
  Cls_DuvBSBPlacement* box = Placement();
  // Without a box or a project the name and series stay empty; the base loading still runs, and
  // ShowModelInfo copes with a missing box.
  if (!box || !v_project) {
    TPersObjDialog::InitDialog();
    return;
  }
  // 1. The models of the box's system.
  Cls_DuvOutPlacement* system = box->GetTopLevelDevice();
  // Must precede FillConnectionCounts, which measures the catalogue's boxes against this list. A
  // box outside a system asks with subclass 0.
  v_allOutdoors = v_project->GetAllowedCachedOUModels(system ? system->GetSubClass() : 0);
  // 2.
  if (IsReadOnly()) {
    // The options button is left alone: Btn_SelOptionsClick passes the read-only state on.
    Txt_Name->setEnabled(false);
    Cmb_NbConnections->setEnabled(false);
  }
  // 3.
  FillConnectionCounts();
  // 4.
  Txt_Name->setText(box->GetName());
  Lbl_Series->setText(box->GetSeries());
  const int n = box->GetNbConnections();
  Lbl_NbConnections->setText(QString::number(n));
  // findText answers -1 for a count that is not offered, such as 0. An open count gets its index
  // below; with a fixed one the combo is hidden and CanAccept ignores its index.
  Cmb_NbConnections->setCurrentIndex(Cmb_NbConnections->findText(QString::number(n)));
  // 5. A fixed count shows as text (a single box not at all); an open one is chosen.
  if (n != 0) {
    // A count of 4 shows the text "4", a count of 1 hides label and text alike, and 0 brings up
    // the combo, preset to its first entry, "1".
    Cmb_NbConnections->hide();
    Lbl_NbConnections->setVisible(n != 1);
    Lbl_CNbConnections->setVisible(n != 1);
  } else {
    Cmb_NbConnections->show();
    Cmb_NbConnections->setCurrentIndex(0);
    Lbl_NbConnections->hide();
  }
  // 6. The base loading ends with AfterInitDialog, which shows the model.
  TPersObjDialog::InitDialog();
}

void TDlgDuvBSBPlacement::FillConnectionCounts() {
  const QSignalBlocker quiet(Cmb_NbConnections);
  Cmb_NbConnections->clear();
  // Added before the catalogue is read, so the combo has an entry even when the reading fails.
  Cmb_NbConnections->addItem(QStringLiteral("1"), 1);
  try {
    const std::unique_ptr<ObjectList> boxes =
        Cls_DuvProject::GetCachedRecords(v_project->GetFactory(), Cls_BSBox::kClassIndex, false);
    std::set<int> offered;
    for (CTObject* o : *boxes) {
      auto* model = dynamic_cast<Cls_BSBox*>(o);
      const int units = model ? model->GetNrOfBSBoxes() : 0;
      // The comparison of combination rows comes last, after the cheap tests. A count is noted
      // once a box with it fits: when one 4-unit box fits no allowed outdoor model, a second can
      // still bring in the "4", and later ones are skipped as duplicates.
      if (units <= 1 || offered.count(units) || !UsableWithAny(model, v_allOutdoors.get()))
        continue;
      offered.insert(units);
      Cmb_NbConnections->addItem(QString::number(units), units);
    }
  } catch (const std::exception&) {
    // A catalogue that cannot be read offers what was found until then.
  }
}

void TDlgDuvBSBPlacement::ShowModelInfo() {
  Cls_DuvBSBPlacement* box = Placement();
  auto* model = box ? dynamic_cast<Cls_BSBox*>(box->GetCachedModel()) : nullptr;
  if (model) {
    Lbl_Model->setText(model->GetName());
    QString max = FloatText(model->GetMaxCapIndex());
    // The maximum is shown per unit, so a box of 4 units with a maximum of 140 reads "4 x 140".
    if (model->GetNrOfBSBoxes() > 1)
      max = QString::number(model->GetNrOfBSBoxes()) + QStringLiteral(" x ") + max;
    Lbl_Max->setText(max);
  } else {
    Lbl_Model->clear();
    Lbl_Max->clear();
  }
  Lbl_Actual->setText(box ? FloatText(box->GetTotalCapIxToDisplay()) : QString());
}

void TDlgDuvBSBPlacement::AfterInitDialog() {
  // The model is shown first: the options of a box follow from its model.
  ShowModelInfo();
  // An empty label means that ShowModelInfo found no model, which is why it has to run first.
  Btn_SelOptions->setEnabled(!Lbl_Model->text().isEmpty());
}

// --- Accepting ---

bool TDlgDuvBSBPlacement::CountIsChosen() const { return !Cmb_NbConnections->isHidden(); }

bool TDlgDuvBSBPlacement::CanAccept() {
  // 1.
  if (IsReadOnly()) return true;
  // 2.
  Cls_DuvBSBPlacement* box = Placement();
  if (!TPersObjDialog::CanAccept() || !box || !v_project) return false;
  // 3. The checks run on a working copy, freed on every way out.
  std::unique_ptr<CTDbObject> copy = CreateWorkingCopy();
  // Until the commit the edits go to the copy, so a refused name or a missing count leaves the
  // placement as it was.
  auto* work = dynamic_cast<Cls_DuvBSBPlacement*>(copy.get());
  if (!work) return false;
  work->SetName(Txt_Name->text().trimmed());
  const int ix = Cmb_NbConnections->currentIndex();
  // CountIsChosen asks isHidden and not isVisible, so it also works for a prepared dialog that is
  // not on screen. With a fixed count the copy keeps its own number.
  if (CountIsChosen() && ix >= 0)
    work->SetNbConnections(
        static_cast<int>(std::lround(Cmb_NbConnections->itemData(ix).toDouble())));
  // 4.
  if (!work->ChkName(this)) {
    SafeFocusControl(Txt_Name);
    return false;
  }
  // 5.
  if (CountIsChosen() && ix < 0) {
    SafeFocusControl(Cmb_NbConnections);
    TBaseMsg::DisplayError(this, DbMsg::ValueRequired, QStringList{Lbl_CNbConnections->text()});
    return false;
  }
  // 6.
  CommitWorkingCopy(work);
  // Called on the placement and not on the copy, after the commit; the project retrieves the
  // preferences once they have been stored.
  box->StoreDevicePreferences();
  v_project->RetrievePreferences();
  return true;
}

// --- Buttons ---

void TDlgDuvBSBPlacement::Btn_SelOptionsClick() {
  // Works on the placement itself, apart from the copy that CanAccept makes.
  if (Cls_DuvBSBPlacement* box = Placement()) box->EditUsedOptions(this, IsReadOnly());
}
