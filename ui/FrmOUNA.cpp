/*
 * Lets the user split the outdoor models of the project's group into allowed and not allowed ones.
 * DisplayData fills both lists from the cached catalogue and the project's exclusions, each item
 * carrying a pointer to its model; the arrow buttons only move items between the lists. The
 * project changes when SaveData reads the models back from the items and hands both sets to
 * SetDevicesNotAllowed. A small adapter class at the top plugs the widget into the Preferences
 * dialog, mapping its loading and checking steps to SetupFrame and SaveData.
 */
#include "ui/FrmOUNA.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/BaseMsg.h"
#include "base/widgets/BasicDialog.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/OutdoorDevice.h"
#include "db/DbException.h"
#include "project/CatalogCache.h"
#include "project/DevicesNotAllowed.h"
#include "project/Project.h"
#include "ui/Preferences.h"

namespace {

// "At least 1 outdoor unit model must be allowed"
constexpr int MsgOneModelAllowed = 10366;

// DisplayData puts the group name in place of $1, so a group "X" gives the title "Allowed Outdoor
// Models - Group X".
const QString kCaption = QStringLiteral("Allowed Outdoor Models - Group $1");

QToolButton* ArrowButton(const char* szName, const QString& szText, const QString& szHint) {
  auto* b = new QToolButton;
  b->setObjectName(QString::fromLatin1(szName));
  b->setText(szText);
  b->setToolTip(szHint);
  b->setMinimumWidth(36);
  return b;
}

QListWidget* ModelList(const char* szName, const QString& szHint) {
  auto* l = new QListWidget;
  l->setObjectName(QString::fromLatin1(szName));
  // With sorting on, an item added to the list lands in its alphabetical place, so the order does
  // not depend on the catalogue.
  l->setSortingEnabled(true);
  // Extended selection allows ranges and multiple picks with Shift and Ctrl, which the
  // single-arrow buttons then move together.
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l->setToolTip(szHint);
  return l;
}

// The models an item list carries.
ObjectList ModelsOf(const QListWidget* pList) {
  ObjectList models;
  for (int i = 0; i < pList->count(); ++i)
    if (Cls_OutdoorDevice* m = TFrmOUNA::ItemModel(pList->item(i))) models.Add(m);
  return models;
}

// The frame's hosting in the Preferences dialog.
class CTAllowedModelsPrefsFrame : public IPreferencesFrame {
public:
  // The frame is created without a parent; Widget() hands it to the dialog, while this object
  // still deletes it in its destructor.
  CTAllowedModelsPrefsFrame(TFrm_Preferences& dlg, Cls_DuvProject* pProject)
      : v_frame(new TFrmOUNA), v_project(pProject) {
    v_frame->setObjectName(QStringLiteral("Ctl_OUNA"));
    for (QWidget* w : {static_cast<QWidget*>(v_frame->Lbx_Allowed),
                       static_cast<QWidget*>(v_frame->Lbx_NotAllowed)})
      dlg.BottomPanel()->WatchControl(w);
  }
  // If a parent widget has already destroyed the frame, the QPointer has turned null and this
  // delete does nothing; a plain pointer would be deleted twice.
  ~CTAllowedModelsPrefsFrame() override { delete v_frame; }
  QWidget* Widget() override { return v_frame; }
  void Load() override { v_frame->SetupFrame(v_project); }
  bool Validate() override {
    // The dialog asks only whether it may go on, so the information that records changed is
    // dropped here.
    bool changed = false;
    return v_frame->SaveData(changed);
  }
  // Empty because a successful Validate has already written the lists into the project through
  // SaveData.
  void Apply() override {}

private:
  QPointer<TFrmOUNA> v_frame;
  Cls_DuvProject* v_project;
};

}  // namespace

TFrmOUNA::TFrmOUNA(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FrmOUNA"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Grb_Models = new QGroupBox;
  Grb_Models->setObjectName(QStringLiteral("Grb_Models"));
  outer->addWidget(Grb_Models);
  Lbl_Allowed = new QLabel(QStringLiteral("Allowed"));
  Lbl_Allowed->setObjectName(QStringLiteral("Lbl_Allowed"));
  Lbl_NotAllowed = new QLabel(QStringLiteral("Not allowed"));
  Lbl_NotAllowed->setObjectName(QStringLiteral("Lbl_NotAllowed"));
  Lbx_Allowed =
      ModelList("Lbx_Allowed", QStringLiteral("Outdoor unit models allowed in the project"));
  Lbx_NotAllowed =
      ModelList("Lbx_NotAllowed", QStringLiteral("Outdoor unit models not allowed in the project"));
  Lbl_Allowed->setBuddy(Lbx_Allowed);
  Lbl_NotAllowed->setBuddy(Lbx_NotAllowed);
  Btn_OneLeft = ArrowButton("Btn_OneLeft", QStringLiteral("<"),
                            QStringLiteral("Move the selected models to the left"));
  Btn_AllLeft = ArrowButton("Btn_AllLeft", QStringLiteral("<<"),
                            QStringLiteral("Move all models to the left"));
  Btn_AllRight = ArrowButton("Btn_AllRight", QStringLiteral(">>"),
                             QStringLiteral("Move all models to the right"));
  Btn_OneRight = ArrowButton("Btn_OneRight", QStringLiteral(">"),
                             QStringLiteral("Move the selected models to the right"));

  // The two lists share the width; the buttons sit between them, centred on their height.
  auto* g = new QGridLayout(Grb_Models);
  g->addWidget(Lbl_Allowed, 0, 0);
  g->addWidget(Lbl_NotAllowed, 0, 2);
  g->addWidget(Lbx_Allowed, 1, 0);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  // The order of this list is the order of the buttons from top to bottom; the stretches above and
  // below keep them centred.
  for (QToolButton* b : {Btn_OneLeft, Btn_AllLeft, Btn_AllRight, Btn_OneRight})
    buttons->addWidget(b);
  buttons->addStretch(1);
  g->addLayout(buttons, 1, 1);
  g->addWidget(Lbx_NotAllowed, 1, 2);
  g->setColumnStretch(0, 1);
  g->setColumnStretch(2, 1);
  g->setRowStretch(1, 1);

  connect(Btn_OneLeft, &QToolButton::clicked, this, &TFrmOUNA::Btn_OneLeftClick);
  connect(Btn_AllLeft, &QToolButton::clicked, this, &TFrmOUNA::Btn_AllLeftClick);
  connect(Btn_AllRight, &QToolButton::clicked, this, &TFrmOUNA::Btn_AllRightClick);
  connect(Btn_OneRight, &QToolButton::clicked, this, &TFrmOUNA::Btn_OneRightClick);
  // The handlers take no item: a double click moves whatever is selected in the list, using the
  // same path as the single-arrow button.
  connect(Lbx_Allowed, &QListWidget::itemDoubleClicked, this, &TFrmOUNA::Btn_OneRightClick);
  connect(Lbx_NotAllowed, &QListWidget::itemDoubleClicked, this, &TFrmOUNA::Btn_OneLeftClick);
  connect(Lbx_Allowed, &QListWidget::itemSelectionChanged, this, &TFrmOUNA::UpdateButtons);
  connect(Lbx_NotAllowed, &QListWidget::itemSelectionChanged, this, &TFrmOUNA::UpdateButtons);
  // No project is set yet, so this gives a title with an empty group name, two empty lists and
  // four disabled buttons.
  DisplayData();
}

Cls_OutdoorDevice* TFrmOUNA::ItemModel(const QListWidgetItem* pItem) {
  // The pointer was stored as void* from a Cls_OutdoorDevice*, and the cast back is valid only for
  // exactly that type. Code that adds items must store it the same way. An item without the data
  // gives null.
  return pItem ? static_cast<Cls_OutdoorDevice*>(pItem->data(Qt::UserRole).value<void*>())
               : nullptr;
}

void TFrmOUNA::SetupFrame(Cls_DuvProject* pProject) {
  v_project = pProject;
  DisplayData();
}

void TFrmOUNA::DisplayData() {
  // Also run without a project: the group is then empty and the lists are only cleared.
  const QString group = v_project ? v_project->GetOuGroup() : QString();
  // replace() changes the string it is called on, so it works on a copy and the constant keeps its
  // $1.
  Grb_Models->setTitle(QString(kCaption).replace(QStringLiteral("$1"), group));
  Lbx_Allowed->clear();
  Lbx_NotAllowed->clear();
  if (v_project) {
    try {
      const ObjectList* excluded = v_project->GetDevicesNotAllowed(false);
      for (CTObject* o : CachedOutdoorUnits) {
        auto* m = dynamic_cast<Cls_OutdoorDevice*>(o);
        // Skips objects that are not outdoor devices and models of other groups; the lists
        // therefore hold one group only, and so do the sets SaveData passes on.
        if (!m || m->GetOuGroupName() != group) continue;
        auto* item =
            new QListWidgetItem(Cls_OutdoorDevice::Family2Str(m->GetFamily()) + QLatin1Char(' ') +
                                m->GetSeries() + QLatin1Char(' ') + m->GetName());
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(m));
        (excluded && excluded->Contains(m) ? Lbx_NotAllowed : Lbx_Allowed)->addItem(item);
      }
    } catch (const CTDbException&) {
      // A catalogue record that does not read leaves the lists as far as they got.
    }
  }
  TBasicDialog::CalcLbxHorzScrollbar(Lbx_Allowed, 0);
  TBasicDialog::CalcLbxHorzScrollbar(Lbx_NotAllowed, 0);
  UpdateButtons();
}

bool TFrmOUNA::SaveData(bool& bChanged) {
  bChanged = false;
  // Refuses before anything is written. With 0 allowed and 5 not allowed the error shows and the
  // result is false; with both lists empty, as for a group without models, the check passes
  // because there is nothing to allow.
  if (Lbx_Allowed->count() == 0 && Lbx_NotAllowed->count() > 0) {
    TBaseMsg::DisplayError(window(), MsgOneModelAllowed);
    return false;
  }
  // Without a project there is nothing to store, which counts as success with bChanged still
  // false.
  if (!v_project) return true;
  bChanged = SetDevicesNotAllowed(*v_project, ModelsOf(Lbx_Allowed), ModelsOf(Lbx_NotAllowed));
  return true;
}

// The selection signals cover only changes of selection, so the code that fills or moves items
// calls this as well, to bring the "all" buttons in line with the new counts.
void TFrmOUNA::UpdateButtons() {
  Btn_AllLeft->setEnabled(Lbx_NotAllowed->count() > 0);
  Btn_OneLeft->setEnabled(!Lbx_NotAllowed->selectedItems().isEmpty());
  Btn_AllRight->setEnabled(Lbx_Allowed->count() > 0);
  Btn_OneRight->setEnabled(!Lbx_Allowed->selectedItems().isEmpty());
}

void TFrmOUNA::Btn_OneLeftClick() {
  TBasicDialog::MoveSelLbxItems(Lbx_NotAllowed, Lbx_Allowed);
  UpdateButtons();
}

void TFrmOUNA::Btn_AllLeftClick() {
  TBasicDialog::MoveAllLbxItems(Lbx_NotAllowed, Lbx_Allowed);
  UpdateButtons();
}

void TFrmOUNA::Btn_AllRightClick() {
  TBasicDialog::MoveAllLbxItems(Lbx_Allowed, Lbx_NotAllowed);
  UpdateButtons();
}

void TFrmOUNA::Btn_OneRightClick() {
  TBasicDialog::MoveSelLbxItems(Lbx_Allowed, Lbx_NotAllowed);
  UpdateButtons();
}

std::unique_ptr<IPreferencesFrame> MakeAllowedModelsFrame(TFrm_Preferences& dlg,
                                                          Cls_DuvProject* pProject) {
  return std::make_unique<CTAllowedModelsPrefsFrame>(dlg, pProject);
}
