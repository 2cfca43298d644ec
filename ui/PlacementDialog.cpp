#include "ui/PlacementDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include "project/DevicePlacement.h"
#include "project/Room.h"
#include "ui/MainWindow.h"

void TPlacementDialogBase::AddNewPlacement(QObject* pFrom, Cls_DuvProject* pProject,
                                           Cls_DuvDevicePlacement* pPlac) {
  pProject->AddToCache(pPlac);
  AddToMainIndoorList(pFrom, pPlac);
}

void TPlacementDialogBase::ShowNextName(QLineEdit* pTxt, const QString& szName) {
  pTxt->setText(szName);
  SafeFocusControl(pTxt);
  pTxt->selectAll();
}

void TPlacementDialogBase::AddToMainIndoorList(QObject* pFrom, Cls_DuvDevicePlacement* pPlac) {
  for (QObject* o = pFrom; o; o = o->parent())
    if (auto* main = qobject_cast<CTNolraTamberMainImpl*>(o)) {
      main->AddIndoorListRow(pPlac);
      return;
    }
}

bool TPlacementDialogBase::RemoveUnaddedPlacement(Cls_DuvProject* pProject,
                                                  Cls_DuvIndPlacement* pPlac) {
  if (!pProject || !pPlac || pProject->GetCachedDevicePlacementList()->Contains(pPlac))
    return false;
  Cls_DuvRoom* room = pPlac->GetRoom();
  pProject->DeleteCachedPlacement(pPlac);
  // The room made for it goes too when nothing else is in it.
  ObjectList* rooms = pProject->GetCachedRoomList();
  if (!room || !rooms || !room->GetIndoorDevices()->IsEmpty() || room->HasRelations()) return true;
  const int ix = rooms->IndexOf(room);
  if (ix < 0) return true;
  room->Remove();
  rooms->Delete(ix);
  delete room;
  return true;
}

QLabel* TPlacementDialogBase::NamedLabel(const char* szName, const QString& szText) {
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  return l;
}

QWidget* TPlacementDialogBase::AddMainPage(QVBoxLayout* pMain, const char* szPage,
                                           const QString& szCaption, int nStretch) {
  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("Pgc_Main"));
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(szPage));
  tabs->addTab(page, szCaption);
  pMain->addWidget(tabs, nStretch);
  return page;
}

QComboBox* TPlacementDialogBase::NamedList(const char* szName, const QString& szHint) {
  auto* c = new QComboBox;
  c->setObjectName(QString::fromLatin1(szName));
  c->setToolTip(szHint);
  return c;
}

QComboBox* TPlacementDialogBase::RoomList(const QString& szHint) {
  QComboBox* c = NamedList("Cmb_Room", szHint);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCompleter(nullptr);
  return c;
}

void TPlacementDialogBase::NameField(QLabel*& rLabel, QLineEdit*& rEdit, const QString& szHint) {
  rLabel = NamedLabel("Lbl_Name", QStringLiteral("Name"));
  rEdit = new QLineEdit;
  rEdit->setObjectName(QStringLiteral("Txt_Name"));
  rEdit->setToolTip(szHint);
  rLabel->setBuddy(rEdit);
}

QGridLayout* TPlacementDialogBase::NameRow(QLabel*& rLabel, QLineEdit*& rEdit,
                                           const QString& szHint) {
  auto* grid = new QGridLayout;
  NameField(rLabel, rEdit, szHint);
  grid->addWidget(rLabel, 0, 0);
  grid->addWidget(rEdit, 0, 1);
  grid->setColumnMinimumWidth(0, 110);
  grid->setColumnStretch(1, 1);
  return grid;
}

QPushButton* TPlacementDialogBase::OptionsButton() {
  auto* b = new QPushButton(QStringLiteral("Select Options..."));
  b->setObjectName(QStringLiteral("Btn_SelOptions"));
  b->setToolTip(QStringLiteral("Select options for the device"));
  return b;
}

QGroupBox* TPlacementDialogBase::GroupAddressBox(QCheckBox*& rChb) {
  auto* box = new QGroupBox(QStringLiteral("F1/F2 communication"));
  box->setObjectName(QStringLiteral("Grp_Communication"));
  auto* cl = new QVBoxLayout(box);
  rChb = new QCheckBox(QStringLiteral("Has group address"));
  rChb->setObjectName(QStringLiteral("Chb_HasGroupAddress"));
  rChb->setToolTip(QStringLiteral("The indoor has a group address or not"));
  cl->addWidget(rChb);
  return box;
}

QFrame* TPlacementDialogBase::ExplainPanel() {
  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("Pnl_Explain"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* el = new QVBoxLayout(panel);
  QLabel* text = NamedLabel(
      "Lbx_Explain", QStringLiteral("Data marked in brown have different values for the different "
                                    "indoor units. Unless you change the value initially shown, "
                                    "these data will not be updated."));
  text->setWordWrap(true);
  text->setMaximumHeight(3 * text->fontMetrics().lineSpacing() + 2);
  el->addWidget(text);
  panel->hide();
  return panel;
}
