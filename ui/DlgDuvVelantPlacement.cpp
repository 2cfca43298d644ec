/*
 * Runs the dialog in which the user narrows the indoor unit models of one series down to a Velant
 * air curtain, for one placement or for several at once. The choices form a cascade: family, door
 * width, door height range, colour, controller, model. Each Fill method rebuilds its own control
 * from Candidates() and the choices above it, then calls the next one, so a change refreshes
 * everything below it. List items carry a representative model, and it is the model's properties,
 * not the captions, that filter the next step. The cascade's choices reach a placement only in
 * ApplyToPlacement.
 */
#include "ui/DlgDuvVelantPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "base/BaseMsg.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/IndoorUnit.h"
#include "db/DbMessages.h"
#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/Project.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvIndPlacement.h"

namespace {

using Ind = TDlgDuvIndPlacement;

constexpr int kIndOptionClass = 110;

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Gives nullptr for index -1 and for an item whose object is not an indoor unit, so callers test
// one pointer to learn whether a real choice exists.
Cls_IndoorUnit* ModelOf(const QComboBox* pCmb, int nIx) {
  return nIx < 0 ? nullptr : dynamic_cast<Cls_IndoorUnit*>(TPersObjDialog::ObjectOf(pCmb, nIx));
}
Cls_IndoorUnit* SelectedModel(const QComboBox* pCmb) { return ModelOf(pCmb, pCmb->currentIndex()); }

QLabel* Label(const char* szName, const QString& szText) {
  return TPlacementDialogBase::NamedLabel(szName, szText);
}

QComboBox* DropDown(const char* szName, const QString& szHint) {
  QComboBox* c = TPlacementDialogBase::NamedList(szName, szHint);
  c->setMinimumWidth(220);
  return c;
}

// Empties a list of the cascade (quietly).
void Empty(QComboBox* pCmb) {
  const QSignalBlocker quiet(pCmb);
  pCmb->clear();
}

// An item inserted where its caption sorts (without case); answers its index.
int InsertSorted(QComboBox* pCmb, const QString& szCaption, CTDbObject* pObj) {
  // Equal captions are passed over too, so a new item lands behind its equals. With "Black" and
  // "White" listed, "grey" passes "Black", stops at "White" and is inserted at index 1.
  int at = 0;
  while (at < pCmb->count() && pCmb->itemText(at).compare(szCaption, Qt::CaseInsensitive) <= 0)
    ++at;
  pCmb->insertItem(at, szCaption);
  if (pObj) TPersObjDialog::SetItemObject(pCmb, at, pObj);
  return at;
}

// The differing-values entry of a list: the label and list marked with the current text, the
// entry added (at its sorted place when bSorted) and selected.
void AddDifferentValues(QLabel* pLabel, QComboBox* pCmb, bool bSorted) {
  if (!bSorted) {
    Ind::ShowDifferentValues(pLabel, pCmb, pCmb->currentText());
    return;
  }
  // The label and list are marked before the entry is inserted, because selecting the new entry
  // changes currentText() and the former value would be lost. The entry gets no model of its own.
  Ind::TControlValStrToHint(pLabel, pCmb, pCmb->currentText());
  const QSignalBlocker quiet(pCmb);
  pCmb->setCurrentIndex(InsertSorted(pCmb, Ind::TextDifferentValues(), nullptr));
}

}  // namespace

// --- Construction ---

TDlgDuvVelantPlacement::TDlgDuvVelantPlacement(QWidget* pOwner, Cls_DuvProject* pProject,
                                               Cls_DuvVelantPlacement* pPlacement)
    : TPlacementDialog(pOwner, pProject, pPlacement, [pProject]() {
        // The factory is handed to the base class and captures the project pointer by value. A
        // null project yields no placement instead of a call through null.
        return pProject ? pProject->CreateVelantPlacement() : nullptr;
      }) {
  BuildForm();
}

TDlgDuvVelantPlacement::TDlgDuvVelantPlacement(QWidget* pOwner, ObjectList* pPlacements,
                                               Cls_DuvProject* pProject)
    : TPlacementDialog(pOwner, pPlacements, pProject) {
  BuildForm();
}

bool TDlgDuvVelantPlacement::EditMultiple(QWidget* pOwner, ObjectList* pPlacements,
                                          Cls_DuvProject* pProject) {
  // Checked before the dialog is constructed, so an unsuitable list of placements or project costs
  // no form and reports false.
  if (!CanEditMultiple(pPlacements, pProject)) return false;
  TDlgDuvVelantPlacement dlg(pOwner, pPlacements, pProject);
  return RunMultiple(dlg);
}

int TDlgDuvVelantPlacement::ExecuteRequest(const SPlacementDialogRequest& req) {
  Cls_DuvVelantPlacement* plac = nullptr;
  Cls_DuvProject* project = nullptr;
  // RequestFits takes both pointers by reference; they are used only after it has agreed. A
  // request that does not fit counts as cancelled.
  if (!RequestFits(req, plac, project)) return kCancelled;
  TDlgDuvVelantPlacement dlg(qobject_cast<QWidget*>(req.owner), project, plac);
  return RunRequested(dlg);
}

void TDlgDuvVelantPlacement::BuildForm() {
  QWidget* page =
      BuildFrame("DlgDuvVelantPlacement", QStringLiteral("Edit Velant Air Curtain Selection"),
                 "Tsh_Velant", QStringLiteral("Velant Air Curtain"));
  auto* pl = new QVBoxLayout(page);
  auto* gl = new QGridLayout;
  pl->addLayout(gl);

  NameField(Lbl_Name, Txt_Name, QStringLiteral("Name of the indoor unit"));
  Lbl_Room = Label("Lbl_Room", QStringLiteral("Room"));
  Cmb_Room = RoomList(QStringLiteral("Room containing the indoor unit"));
  Cmb_Room->setMinimumWidth(220);
  auto* seriesTitle = Label("Lbl_SeriesTitle", QStringLiteral("Series"));
  Lbl_Series = Label("Lbl_Series", QString());
  Lbl_IUFam = Label("Lbl_IUFam", QStringLiteral("Family"));
  Cmb_IUFam = DropDown("Cmb_IUFam", QStringLiteral("Device family"));
  Lbl_SelDoorWidth = Label("Lbl_SelDoorWidth", QStringLiteral("Door width"));
  Cmb_SelDoorWidth = DropDown("Cmb_SelDoorWidth", QStringLiteral("Door width"));
  Lbl_SelDoorHeight = Label("Lbl_SelDoorHeight", QStringLiteral("Door height"));
  Cmb_SelDoorHeight = DropDown("Cmb_SelDoorHeight", QStringLiteral("Door height range"));
  Lbl_SelColor = Label("Lbl_SelColor", QStringLiteral("Color"));
  Cmb_SelColor = DropDown("Cmb_SelColor", QStringLiteral("Color"));
  Chb_SelHasController = new QCheckBox(QStringLiteral("Has controller"));
  Chb_SelHasController->setObjectName(QStringLiteral("Chb_SelHasController"));
  Chb_SelHasController->setToolTip(QStringLiteral("Device has a controller or not"));
  Lbl_CModel = Label("Lbl_CModel", QStringLiteral("Model"));
  Cmb_Model = DropDown("Cmb_Model", QStringLiteral("Device model"));
  Btn_SelOptions = OptionsButton();
  // The position in this list is the grid row, so reordering entries reorders the form. The list
  // copies the pointers, hence every control must have been created above. An entry without a
  // label, such as the check box in row 7, leaves column 0 empty.
  const QList<QPair<QLabel*, QWidget*>> rows = {
      {Lbl_Name, Txt_Name},
      {Lbl_Room, Cmb_Room},
      {seriesTitle, Lbl_Series},
      {Lbl_IUFam, Cmb_IUFam},
      {Lbl_SelDoorWidth, Cmb_SelDoorWidth},
      {Lbl_SelDoorHeight, Cmb_SelDoorHeight},
      {Lbl_SelColor, Cmb_SelColor},
      {nullptr, Chb_SelHasController},
      {Lbl_CModel, Cmb_Model},
      {nullptr, Btn_SelOptions},
  };
  for (int r = 0; r < rows.size(); ++r) {
    if (rows[r].first) {
      gl->addWidget(rows[r].first, r, 0);
      rows[r].first->setBuddy(rows[r].second);
    }
    // The default alignment lets a control fill its cell; the options button is aligned left so
    // that it keeps its own width instead of stretching with column 1.
    gl->addWidget(rows[r].second, r, 1,
                  rows[r].second == Btn_SelOptions ? Qt::AlignLeft : Qt::Alignment());
  }
  gl->setColumnMinimumWidth(0, 100);
  gl->setColumnStretch(1, 1);

  Grp_Communication = GroupAddressBox(Chb_HasGroupAddress);
  pl->addWidget(Grp_Communication);
  pl->addStretch(1);

  FinishFrame(QStringLiteral("Add a Velant air curtain"));
  // The activated signal of a combo box and the clicked signal of a check box come from user
  // action, not from setCurrentIndex or setChecked. The Fill methods can therefore set controls
  // without starting the handlers and refilling the cascade again.
  connect(Cmb_IUFam, &QComboBox::activated, this, [this](int) { Cmb_IUFamClick(); });
  connect(Cmb_SelDoorWidth, &QComboBox::activated, this, [this](int) { Cmb_SelDoorWidthClick(); });
  connect(Cmb_SelDoorHeight, &QComboBox::activated, this,
          [this](int) { Cmb_SelDoorHeightClick(); });
  connect(Cmb_SelColor, &QComboBox::activated, this, [this](int) { Cmb_SelColorClick(); });
  connect(Chb_SelHasController, &QCheckBox::clicked, this,
          &TDlgDuvVelantPlacement::Chb_SelHasControllerClick);
  connect(Cmb_Model, &QComboBox::activated, this, [this](int) { Cmb_ModelClick(true); });
  connect(Btn_SelOptions, &QPushButton::clicked, this,
          &TDlgDuvVelantPlacement::Btn_SelOptionsClick);
  Ind::WatchHints(v_bottom, {Txt_Name, Cmb_Room, Cmb_IUFam, Cmb_SelDoorWidth, Cmb_SelDoorHeight,
                             Cmb_SelColor, Chb_SelHasController, Cmb_Model, Btn_SelOptions,
                             Chb_HasGroupAddress, v_bottom->Btn_OK(), v_bottom->Btn_Cancel()});
}

// --- Loading ---

void TDlgDuvVelantPlacement::InitDialog() {
  Cls_DuvVelantPlacement* first = Placement();
  // Without a placement or project the controls stay unfilled, but the base initialisation at the
  // end still runs.
  if (first && v_project) {
    // 1.
    Grp_Communication->setVisible(!v_project->GetAllIndoorsHaveGroupAddress());
    // 2.
    ShowMode({Lbl_Name, Txt_Name, Lbl_Room, Cmb_Room});
    // 3.
    v_allIndoors = v_project->GetAllowedCachedIUModels();
    Txt_Name->setText(first->GetName());
    Lbl_Series->setText(first->GetSeries());
    Chb_HasGroupAddress->setChecked(first->GetHasGroupAddress());
    // 4.
    if (Differs(v_placements, [](auto* p) { return p->GetHasGroupAddress(); }))
      Ind::TCheckBoxValToHint(Chb_HasGroupAddress);
    // 5.
    const QList<Cls_DuvIndPlacement*> all(v_placements.begin(), v_placements.end());
    // The placements are copied into a list of base class pointers because the shared family
    // helper works on indoor placements in general.
    if (v_allIndoors) Ind::FillFamilyList(Cmb_IUFam, Lbl_IUFam, all, *v_allIndoors, v_project);
    // Must follow the loading of v_allIndoors and the family list, since Candidates() reads both.
    // This one call fills the whole rest of the cascade; true lets each step look for values that
    // differ between the placements.
    FillDoorWidths(true);
    if (!v_multi) Ind::FillRooms(Cmb_Room, first, v_project);
  }
  TPersObjDialog::InitDialog();
}

// The models every cascade step starts from: those whose series is that of the first placement and
// whose family is the short name of the selected family, both compared without case. Without a
// selected family or a model list the result is empty, which leaves the lists below empty as well.
// The series is not a choice in this dialog.
QList<Cls_IndoorUnit*> TDlgDuvVelantPlacement::Candidates() const {
  QList<Cls_IndoorUnit*> models;
  auto* fam = dynamic_cast<Cls_IndFamily*>(ObjectOf(Cmb_IUFam, Cmb_IUFam->currentIndex()));
  if (!fam || !v_allIndoors) return models;
  const QString series = Placement()->GetSeries();
  for (CTObject* o : *v_allIndoors)
    if (auto* iu = dynamic_cast<Cls_IndoorUnit*>(o);
        iu && SameText(iu->GetSeries(), series) && SameText(iu->GetFamily(), fam->GetShort()))
      models << iu;
  return models;
}

// Lists each door width caption once. The item carries the first model having it, which stands for
// the width in the steps below.
void TDlgDuvVelantPlacement::FillDoorWidths(bool bInitial) {
  Cls_DuvVelantPlacement* first = Placement();
  Empty(Cmb_SelDoorWidth);
  QList<Cls_IndoorUnit*> models = Candidates();
  if (!models.isEmpty()) {
    const QSignalBlocker quiet(Cmb_SelDoorWidth);
    // Sorts by the number, since as text "1000" would come before "900". The stable sort keeps
    // models of equal width in catalogue order, which decides which of them represents the width.
    std::stable_sort(models.begin(), models.end(),
                     [](auto* a, auto* b) { return a->GetDoorWidth() < b->GetDoorWidth(); });
    for (Cls_IndoorUnit* iu : models) {
      const QString caption = Cls_DuvProject::DeviceDimensionStr(iu->GetDoorWidth(), true);
      if (Cmb_SelDoorWidth->findText(caption) >= 0) continue;
      Cmb_SelDoorWidth->addItem(caption);
      SetItemObject(Cmb_SelDoorWidth, Cmb_SelDoorWidth->count() - 1, iu);
    }
    // findText answers -1 when the placement's width does not occur in the chosen family. The list
    // then shows no selection, and the lists below stay empty until the user picks a width.
    Cmb_SelDoorWidth->setCurrentIndex(Cmb_SelDoorWidth->findText(
        Cls_DuvProject::DeviceDimensionStr(first->GetSelDoorWidth(), true)));
    if (bInitial && Differs(v_placements, [](auto* p) { return p->GetSelDoorWidth(); }))
      AddDifferentValues(Lbl_SelDoorWidth, Cmb_SelDoorWidth, false);
  }
  Cmb_SelDoorWidth->setEnabled(Cmb_SelDoorWidth->count() > 0);
  // Called even when no width is available, because the next step also has to clear and disable
  // what it showed before.
  FillDoorHeights(bInitial);
}

// Lists the height ranges of the models sharing the selected width. The preselection comes from
// the first placement, not from what the list showed before, so changing the width and changing it
// back brings the placement's own height up again.
void TDlgDuvVelantPlacement::FillDoorHeights(bool bInitial) {
  Cls_DuvVelantPlacement* first = Placement();
  Empty(Cmb_SelDoorHeight);
  const Cls_IndoorUnit* width = SelectedModel(Cmb_SelDoorWidth);
  if (width) {
    const QSignalBlocker quiet(Cmb_SelDoorHeight);
    QList<Cls_IndoorUnit*> models;
    for (Cls_IndoorUnit* iu : Candidates())
      if (iu->GetDoorWidth() == width->GetDoorWidth()) models << iu;
    // Only the minimum height orders the ranges; ranges starting at the same height stay in the
    // order of Candidates().
    std::stable_sort(models.begin(), models.end(), [](auto* a, auto* b) {
      return a->GetMinDoorHeight() < b->GetMinDoorHeight();
    });
    int sel = -1;
    for (Cls_IndoorUnit* iu : models) {
      const QString caption = Cls_DuvProject::DeviceDimensionStr(iu->GetMinDoorHeight(), false) +
                              QStringLiteral("-") +
                              Cls_DuvProject::DeviceDimensionStr(iu->GetMaxDoorHeight(), true);
      if (Cmb_SelDoorHeight->findText(caption) >= 0) continue;
      Cmb_SelDoorHeight->addItem(caption);
      SetItemObject(Cmb_SelDoorHeight, Cmb_SelDoorHeight->count() - 1, iu);
      // A placement stores just the minimum height, so the first range starting there is taken. If
      // none matches, sel stays -1 and nothing is selected.
      if (sel < 0 && iu->GetMinDoorHeight() == first->GetSelDoorMinHeight())
        sel = Cmb_SelDoorHeight->count() - 1;
    }
    Cmb_SelDoorHeight->setCurrentIndex(sel);
    if (bInitial && Differs(v_placements, [](auto* p) { return p->GetSelDoorMinHeight(); }))
      AddDifferentValues(Lbl_SelDoorHeight, Cmb_SelDoorHeight, false);
  }
  Cmb_SelDoorHeight->setEnabled(Cmb_SelDoorHeight->count() > 0);
  FillColors(bInitial);
}

// Lists each colour once for the selected width and minimum height. Spellings differing only in
// case count as one colour, and the first one met supplies caption and model.
void TDlgDuvVelantPlacement::FillColors(bool bInitial) {
  Cls_DuvVelantPlacement* first = Placement();
  Empty(Cmb_SelColor);
  const Cls_IndoorUnit* width = SelectedModel(Cmb_SelDoorWidth);
  const Cls_IndoorUnit* height = SelectedModel(Cmb_SelDoorHeight);
  if (width && height) {
    const QSignalBlocker quiet(Cmb_SelColor);
    QStringList listed;
    for (Cls_IndoorUnit* iu : Candidates()) {
      if (iu->GetDoorWidth() != width->GetDoorWidth() ||
          iu->GetMinDoorHeight() != height->GetMinDoorHeight() ||
          listed.contains(iu->GetColor(), Qt::CaseInsensitive))
        continue;
      listed << iu->GetColor();
      InsertSorted(Cmb_SelColor, iu->GetColor(), iu);
    }
    // The index is searched after the list is complete, because each sorted insertion can shift
    // the items already there.
    int sel = -1;
    for (int i = 0; i < Cmb_SelColor->count() && sel < 0; ++i)
      if (SameText(Cmb_SelColor->itemText(i), first->GetSelColor())) sel = i;
    Cmb_SelColor->setCurrentIndex(sel);
    // Colours are compared without case here as well, so "White" and "white" in two placements do
    // not count as differing. The differing-values entry goes to its sorted place among the
    // colours.
    if (bInitial && v_multi &&
        std::any_of(v_placements.begin() + 1, v_placements.end(),
                    [&](auto* p) { return !SameText(p->GetSelColor(), first->GetSelColor()); }))
      AddDifferentValues(Lbl_SelColor, Cmb_SelColor, true);
  }
  Cmb_SelColor->setEnabled(Cmb_SelColor->count() > 0);
  FillController(bInitial);
}

// Offers the controller as a choice only where the matching models differ in it. Otherwise the box
// is disabled and shows what they have in common. Without a width, height and colour the box is
// disabled and keeps its last state.
void TDlgDuvVelantPlacement::FillController(bool bInitial) {
  Cls_DuvVelantPlacement* first = Placement();
  Chb_SelHasController->setEnabled(false);
  const Cls_IndoorUnit* width = SelectedModel(Cmb_SelDoorWidth);
  const Cls_IndoorUnit* height = SelectedModel(Cmb_SelDoorHeight);
  const Cls_IndoorUnit* color = SelectedModel(Cmb_SelColor);
  if (width && height && color) {
    // Two models with a controller give some = true, all = true: checked and fixed. Two without
    // give false, false: unchecked and fixed. One of each gives true, false: the user may choose.
    // The model behind the selected colour always passes the filter, so all cannot stay true for
    // want of models.
    bool some = false, all = true;
    for (Cls_IndoorUnit* iu : Candidates()) {
      if (iu->GetDoorWidth() != width->GetDoorWidth() ||
          iu->GetMinDoorHeight() != height->GetMinDoorHeight() ||
          !SameText(iu->GetColor(), color->GetColor()))
        continue;
      if (iu->GetHasController())
        some = true;
      else
        all = false;
    }
    // Takes away the third state an earlier differing-values mark may have left, so that clicks
    // switch between checked and unchecked only.
    Chb_SelHasController->setTristate(false);
    if (some && !all) {
      Chb_SelHasController->setChecked(first->GetSelHasController());
      Chb_SelHasController->setEnabled(true);
      if (bInitial && Differs(v_placements, [](auto* p) { return p->GetSelHasController(); }))
        Ind::TCheckBoxValToHint(Chb_SelHasController);
    } else {
      Chb_SelHasController->setChecked(all);
    }
  }
  FillModels(bInitial);
}

// Lists the models that meet all the choices above, ordered by capacity index, and selects the one
// the first placement refers to.
void TDlgDuvVelantPlacement::FillModels(bool bInitial) {
  Cls_DuvVelantPlacement* first = Placement();
  Empty(Cmb_Model);
  const Cls_IndoorUnit* width = SelectedModel(Cmb_SelDoorWidth);
  const Cls_IndoorUnit* height = SelectedModel(Cmb_SelDoorHeight);
  const Cls_IndoorUnit* color = SelectedModel(Cmb_SelColor);
  if (width && height && color) {
    const QSignalBlocker quiet(Cmb_Model);
    // A partly checked box counts as unchecked here, so the list then holds the models without a
    // controller.
    const bool controller = Chb_SelHasController->checkState() == Qt::Checked;
    QList<Cls_IndoorUnit*> models;
    for (Cls_IndoorUnit* iu : Candidates())
      if (iu->GetDoorWidth() == width->GetDoorWidth() &&
          iu->GetMinDoorHeight() == height->GetMinDoorHeight() &&
          SameText(iu->GetColor(), color->GetColor()) && iu->GetHasController() == controller)
        models << iu;
    std::stable_sort(models.begin(), models.end(),
                     [](auto* a, auto* b) { return a->GetCapIndex() < b->GetCapIndex(); });
    // A model is identified by table index and object ID together; the ID alone is not taken as a
    // match.
    int refCls = 0, refObj = 0;
    first->GetModelRef(refCls, refObj);
    int sel = -1;
    for (Cls_IndoorUnit* iu : models) {
      Cmb_Model->addItem(iu->GetName());
      SetItemObject(Cmb_Model, Cmb_Model->count() - 1, iu);
      if (sel < 0 && iu->GetID() == refObj && iu->TableIndex() == refCls)
        sel = Cmb_Model->count() - 1;
    }
    Cmb_Model->setCurrentIndex(sel);
    if (bInitial) Ind::MarkDifferingModel(Lbl_CModel, Cmb_Model, v_placements, refCls, refObj);
    // A sole remaining model is selected for the user. This comes after the marking of differing
    // models, so it applies only if that step left nothing selected and added no further item.
    if (Cmb_Model->currentIndex() < 0 && Cmb_Model->count() == 1) Cmb_Model->setCurrentIndex(0);
  }
  Cmb_Model->setEnabled(Cmb_Model->count() > 0);
  Cmb_ModelClick(false);
}

// --- Handlers ---

void TDlgDuvVelantPlacement::Cmb_IUFamClick() {
  // The handlers of the cascade refill with bInitial false: once the user has chosen, the lists
  // below offer real values only, without differing-values entries.
  Ind::UserChose(Lbl_IUFam, Cmb_IUFam);
  FillDoorWidths(false);
}

void TDlgDuvVelantPlacement::Cmb_SelDoorWidthClick() {
  Ind::UserChose(Lbl_SelDoorWidth, Cmb_SelDoorWidth);
  FillDoorHeights(false);
}

void TDlgDuvVelantPlacement::Cmb_SelDoorHeightClick() {
  Ind::UserChose(Lbl_SelDoorHeight, Cmb_SelDoorHeight);
  FillColors(false);
}

void TDlgDuvVelantPlacement::Cmb_SelColorClick() {
  Ind::UserChose(Lbl_SelColor, Cmb_SelColor);
  FillController(false);
}

void TDlgDuvVelantPlacement::Chb_SelHasControllerClick() {
  if (!Chb_SelHasController->isEnabled()) return;
  // While the box is still partly checked it stands for differing values and keeps its mark. The
  // first definite state removes the mark and the third state with it.
  if (Chb_SelHasController->checkState() != Qt::PartiallyChecked) {
    Ind::ClearMark(Chb_SelHasController);
    Chb_SelHasController->setTristate(false);
  }
  FillModels(false);
}

void TDlgDuvVelantPlacement::Cmb_ModelClick(bool bByUser) {
  // FillModels passes false, so the marks it has just set on label and list survive; only a choice
  // by the user clears them.
  if (!bByUser) return;
  Ind::ClearMark(Lbl_CModel);
  Ind::ClearMark(Cmb_Model);
}

// --- Accepting ---

bool TDlgDuvVelantPlacement::ValidateInput() {
  if (!NameAccepted()) return false;
  const QPair<QLabel*, QComboBox*> required[] = {{Lbl_IUFam, Cmb_IUFam},
                                                 {Lbl_SelDoorWidth, Cmb_SelDoorWidth},
                                                 {Lbl_SelDoorHeight, Cmb_SelDoorHeight},
                                                 {Lbl_SelColor, Cmb_SelColor},
                                                 {Lbl_CModel, Cmb_Model}};
  // Checked in the order of the form, stopping at the first list without a choice. The controller
  // is not among them, as a check box always has a state.
  for (const auto& [label, list] : required)
    if (!Ind::HasChoice(this, label, list)) return false;
  return true;
}

void TDlgDuvVelantPlacement::BeforeApply() {
  // With several placements the room is neither filled nor settled, so each keeps its own.
  if (!v_multi) Ind::SettleRoom(this, Cmb_Room, Placement(), v_project);
}

// Writes only what holds a definite choice. A list without a model behind its selection and a
// partly checked box are skipped, so with several placements each keeps its own value there. If
// the controller box is partly checked, for instance, one placement stays with and another without
// a controller. The name is written for a single placement only.
void TDlgDuvVelantPlacement::ApplyToPlacement(Cls_DuvVelantPlacement* pPlac) {
  if (!v_multi) pPlac->SetName(Txt_Name->text().trimmed());
  if (auto* fam = dynamic_cast<Cls_IndFamily*>(ObjectOf(Cmb_IUFam, Cmb_IUFam->currentIndex())))
    pPlac->SetFamily(fam->GetShort());
  if (const Cls_IndoorUnit* w = SelectedModel(Cmb_SelDoorWidth))
    pPlac->SetSelDoorWidth(w->GetDoorWidth());
  if (const Cls_IndoorUnit* h = SelectedModel(Cmb_SelDoorHeight))
    pPlac->SetSelDoorMinHeight(h->GetMinDoorHeight());
  if (const Cls_IndoorUnit* c = SelectedModel(Cmb_SelColor)) pPlac->SetSelColor(c->GetColor());
  if (Chb_SelHasController->checkState() != Qt::PartiallyChecked)
    pPlac->SetSelHasController(Chb_SelHasController->checkState() == Qt::Checked);
  if (Cls_IndoorUnit* m = SelectedModel(Cmb_Model)) pPlac->SetDeviceModel(m);
  // isVisibleTo asks whether the control would show along with the dialog, so the answer does not
  // depend on the dialog being on screen. When InitDialog has hidden the group because all indoor
  // units have a group address, the placement's own flag stays untouched.
  if (Grp_Communication->isVisibleTo(this) && Chb_HasGroupAddress->isVisibleTo(this) &&
      Chb_HasGroupAddress->checkState() != Qt::PartiallyChecked)
    pPlac->SetHasGroupAddress(Chb_HasGroupAddress->checkState() == Qt::Checked);
  // Comes last, after all the new values have been set.
  pPlac->Update();
}

// --- Buttons ---

void TDlgDuvVelantPlacement::NextPlacementShown(Cls_DuvVelantPlacement* pNext) {
  // Only the room list is refilled for the next placement here; the cascade keeps its current
  // choices.
  Ind::FillRooms(Cmb_Room, pNext, v_project);
}

void TDlgDuvVelantPlacement::Btn_SelOptionsClick() {
  // The entries must be acceptable before options can be chosen. The model list is lent as a plain
  // pointer and stays owned by the dialog.
  if (!CanAccept()) return;
  Ind::ChooseOptions(this, v_project, kIndOptionClass, v_multi, v_placementList, v_allIndoors.get(),
                     Placement());
}
