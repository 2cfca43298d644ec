/*
 * Lets the user move device options between a list of allowed ones and a list of chosen ones,
 * inside a frame that a dialog hosts. Initialize stores the caller's lists and fills the rows, the
 * chosen ones first because the allowed rows may depend on them. From then on the rows of the
 * lower list are the working state: Select and Remove change rows and leave the caller's lists
 * alone. CanClose finally writes the rows back, which the dialog triggers from CanAccept once its
 * base class agrees.
 */
#include "ui/ChooseOptions.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "base/BaseMsg.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/DeviceOption.h"
#include "db/ObjectList.h"

namespace {

// The lists hold the caller's option objects; two lists may hold different objects of one
// catalogue record, so an option is the same when it is the same object or the same record.
bool SameOption(const Cls_DeviceOption* a, const Cls_DeviceOption* b) {
  // Two nulls count as the same. Records match by ID and table together, so ID 7 of one table is
  // not ID 7 of another. Objects without a positive ID match by address alone.
  if (a == b) return true;
  return a && b && a->GetID() > 0 && a->GetID() == b->GetID() && a->TableIndex() == b->TableIndex();
}

// Gives null for an object that is not an option, which the fill methods use to skip it.
Cls_DeviceOption* AsOption(CTObject* pObj) { return dynamic_cast<Cls_DeviceOption*>(pObj); }

bool ListHolds(const ObjectList* pList, const Cls_DeviceOption* pOption) {
  if (!pList) return false;
  for (CTObject* o : *pList)
    if (SameOption(AsOption(o), pOption)) return true;
  return false;
}

// A row of either list, ordered by its caption as the user reads it: letters of either case
// together, the exact text deciding only between captions that differ in case alone.
class CTOptionItem : public QTreeWidgetItem {
public:
  // Column 0 is compared whichever column is sorted. "fan" comes before "Pump" although its code
  // is higher, and "Fan" comes before "fan" because the exact comparison breaks the tie. The "
  // (STD)" mark is part of the caption and so takes part too.
  bool operator<(const QTreeWidgetItem& other) const override {
    const QString a = text(0);
    const QString b = other.text(0);
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
  }
};

}  // namespace

// --- TFraChooseOptions ---

TFraChooseOptions::TFraChooseOptions(QWidget* pParent) : QFrame(pParent) {
  setObjectName(QStringLiteral("Fra_ChooseOptions"));

  v_pnlAllowed = new QGroupBox(QStringLiteral("Allowed options"), this);
  v_pnlAllowed->setObjectName(QStringLiteral("Pnl_Allowed"));
  v_lvwAllowed = NewListView(v_pnlAllowed, QStringLiteral("Lvw_Allowed"),
                             QStringLiteral("List of allowed options for the unit"));
  (new QVBoxLayout(v_pnlAllowed))->addWidget(v_lvwAllowed);

  v_pnlButtons = new QWidget(this);
  v_pnlButtons->setObjectName(QStringLiteral("Pnl_Buttons"));
  v_btnSelect = new QPushButton(QStringLiteral("Select"), v_pnlButtons);
  v_btnSelect->setObjectName(QStringLiteral("Btn_Select"));
  v_btnSelect->setToolTip(QStringLiteral("Add the highlighted allowed option to selected options"));
  v_btnRemove = new QPushButton(QStringLiteral("Remove"), v_pnlButtons);
  v_btnRemove->setObjectName(QStringLiteral("Btn_Remove"));
  v_btnRemove->setToolTip(QStringLiteral("Remove the highlighted selected option"));
  auto* row = new QHBoxLayout(v_pnlButtons);
  row->setContentsMargins(0, 2, 0, 2);
  row->addStretch(1);
  row->addWidget(v_btnSelect);
  row->addWidget(v_btnRemove);
  row->addStretch(1);

  v_pnlSelected = new QGroupBox(QStringLiteral("Selected options"), this);
  v_pnlSelected->setObjectName(QStringLiteral("Pnl_Selected"));
  v_lvwSelected = NewListView(v_pnlSelected, QStringLiteral("Lvw_Selected"),
                              QStringLiteral("List of selected options for the unit"));
  (new QVBoxLayout(v_pnlSelected))->addWidget(v_lvwSelected);

  // Texts the frame uses, kept as hidden labels so that the form's translation reaches them.
  v_lblStd = new QLabel(QStringLiteral(" (STD)"), this);
  v_lblStd->setObjectName(QStringLiteral("Lbl_Std"));
  v_lblStd->hide();
  v_lblWarRemStd = new QLabel(QStringLiteral("Standard options cannot be removed"), this);
  v_lblWarRemStd->setObjectName(QStringLiteral("Lbl_WarRemStd"));
  v_lblWarRemStd->hide();

  // A double click does the same as the button but does not depend on the button being enabled, so
  // both handlers check for read only and for a highlight themselves.
  connect(v_btnSelect, &QPushButton::clicked, this, &TFraChooseOptions::Btn_SelectClick);
  connect(v_btnRemove, &QPushButton::clicked, this, &TFraChooseOptions::Btn_RemoveClick);
  connect(v_lvwAllowed, &QTreeWidget::itemDoubleClicked, this, &TFraChooseOptions::Btn_SelectClick);
  connect(v_lvwSelected, &QTreeWidget::itemDoubleClicked, this,
          &TFraChooseOptions::Btn_RemoveClick);
  // A highlight changes by mouse and by keyboard alike.
  connect(v_lvwAllowed, &QTreeWidget::itemSelectionChanged, this,
          &TFraChooseOptions::Lbx_AllowedClick);
  connect(v_lvwSelected, &QTreeWidget::itemSelectionChanged, this,
          &TFraChooseOptions::Lbx_SelectedClick);
  // The casts give the list one element type, without which the loop would not compile. The filter
  // lets the host learn which control is entered.
  for (QWidget* w : {static_cast<QWidget*>(v_lvwAllowed), static_cast<QWidget*>(v_btnSelect),
                     static_cast<QWidget*>(v_btnRemove), static_cast<QWidget*>(v_lvwSelected)})
    w->installEventFilter(this);

  // Room for three text lines per list. With a font height of 16 and a button row of 30 the
  // minimum height is 2 * 48 + 30 = 126.
  const int listMin = 3 * fontMetrics().height();
  setMinimumSize(2 * v_pnlButtons->sizeHint().width(),
                 2 * listMin + v_pnlButtons->sizeHint().height());
  CheckEnabling();
}

TFraChooseOptions::~TFraChooseOptions() = default;

// Makes a flat list of two columns, name and description, without a header to show. Stretching of
// the last column is off so that the widths come from CalculateListColumnWidths.
QTreeWidget* TFraChooseOptions::NewListView(QWidget* pParent, const QString& szName,
                                            const QString& szHint) {
  auto* lvw = new QTreeWidget(pParent);
  lvw->setObjectName(szName);
  lvw->setToolTip(szHint);
  lvw->setColumnCount(2);
  lvw->setHeaderHidden(true);
  lvw->setRootIsDecorated(false);
  lvw->setItemsExpandable(false);
  lvw->setSelectionMode(QAbstractItemView::SingleSelection);
  lvw->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvw->setAllColumnsShowFocus(true);
  lvw->header()->setStretchLastSection(false);
  return lvw;
}

// The pointers are kept, not the contents, so the caller's lists and their options must outlive
// the use of the frame. Everything is stored before the fill, which reads all of it except the
// read-only flag through its helpers and CheckEnabling reads that one.
void TFraChooseOptions::Initialize(ObjectList* pAllowed, ObjectList* pSelected, bool bReadOnly,
                                   bool bEachOptionOnce, int nExcludedTypes,
                                   ObjectList* pRequired) {
  v_allowedOptions = pAllowed;
  v_selectedOptions = pSelected;
  v_readOnly = bReadOnly;
  v_eachOptionOnce = bEachOptionOnce;
  v_excludedTypes = nExcludedTypes;
  v_requiredOptions = pRequired;
  FillSelectedList();
}

// A set of 5 has bits 0 and 2, so types 0 and 2 are excluded and type 1 is shown. Types outside 0
// to 15 are not excluded, and the range check also keeps the shift within the width of an int.
bool TFraChooseOptions::IsExcludedType(int nType) const {
  return nType >= 0 && nType < kExcludableTypes && (v_excludedTypes & (1 << nType)) != 0;
}

bool TFraChooseOptions::IsRequired(const Cls_DeviceOption* pOption) const {
  return ListHolds(v_requiredOptions, pOption);
}

// The mark is read from the hidden label on each call, so a changed text shows in rows made
// afterwards, not in those already there.
QString TFraChooseOptions::OptionCaption(const Cls_DeviceOption* pOption) const {
  if (!pOption) return QString();
  return IsRequired(pOption) ? pOption->GetName() + v_lblStd->text() : pOption->GetName();
}

// Turns the number stored by AddItem back into the pointer. The row does not own the option, so
// deleting a row leaves the option alone.
Cls_DeviceOption* TFraChooseOptions::ItemOption(const QTreeWidgetItem* pItem) {
  return pItem ? reinterpret_cast<Cls_DeviceOption*>(pItem->data(0, Qt::UserRole).value<quintptr>())
               : nullptr;
}

// pOption must not be null. The pointer is stored as exactly this type because ItemOption casts it
// straight back. The row goes to the end, and callers sort afterwards.
QTreeWidgetItem* TFraChooseOptions::AddItem(QTreeWidget* pLvw, Cls_DeviceOption* pOption) {
  auto* item = new CTOptionItem;
  item->setText(0, OptionCaption(pOption));
  item->setText(1, pOption->GetDescription());
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(pOption)));
  pLvw->addTopLevelItem(item);
  return item;
}

// The count can exceed one when options may be chosen repeatedly, which Btn_RemoveClick relies on.
int TFraChooseOptions::SelectedItemsHolding(const Cls_DeviceOption* pOption) const {
  int n = 0;
  for (int i = 0; i < v_lvwSelected->topLevelItemCount(); ++i)
    if (SameOption(ItemOption(v_lvwSelected->topLevelItem(i)), pOption)) ++n;
  return n;
}

bool TFraChooseOptions::IsShownAsSelected(const Cls_DeviceOption* pOption) const {
  return SelectedItemsHolding(pOption) > 0;
}

// With A and B selected and B and C required, the rows are A, B (STD) and C (STD): B is not added
// again because the selected list already holds it. A null selected list holds nothing, so the
// required options are then added from their own list.
void TFraChooseOptions::FillSelectedList() {
  v_lvwSelected->clear();
  if (v_selectedOptions)
    for (CTObject* o : *v_selectedOptions)
      if (Cls_DeviceOption* option = AsOption(o); option && !IsExcludedType(option->GetType()))
        AddItem(v_lvwSelected, option);
  // A standard option is always part of the device, chosen or not.
  if (v_requiredOptions)
    for (CTObject* o : *v_requiredOptions)
      if (Cls_DeviceOption* option = AsOption(o);
          option && !IsExcludedType(option->GetType()) && !ListHolds(v_selectedOptions, option))
        AddItem(v_lvwSelected, option);
  v_lvwSelected->sortItems(0, Qt::AscendingOrder);
  TBasicDialog::CalculateListColumnWidths(v_lvwSelected, 0);
  FillAllowedList();
  CheckEnabling();
}

void TFraChooseOptions::FillAllowedList() {
  v_lvwAllowed->clear();
  if (v_allowedOptions)
    for (CTObject* o : *v_allowedOptions) {
      Cls_DeviceOption* option = AsOption(o);
      if (!option || IsExcludedType(option->GetType())) continue;
      // The rows are asked, not the caller's selected list, because picks made since Initialize
      // exist only as rows.
      if (v_eachOptionOnce && IsShownAsSelected(option)) continue;
      AddItem(v_lvwAllowed, option);
    }
  v_lvwAllowed->sortItems(0, Qt::AscendingOrder);
  TBasicDialog::CalculateListColumnWidths(v_lvwAllowed, 0);
}

// Has to follow each change of rows or highlight, since refilling a list drops its highlight and
// with it the reason for an enabled button.
void TFraChooseOptions::CheckEnabling() {
  v_btnSelect->setEnabled(!v_readOnly && !v_lvwAllowed->selectedItems().isEmpty());
  v_btnRemove->setEnabled(!v_readOnly && !v_lvwSelected->selectedItems().isEmpty());
}

// The option is taken from the row first, because FillAllowedList deletes that row. When repeats
// are allowed, the upper list stays as it is and its highlight remains, so another click adds the
// same option again.
void TFraChooseOptions::Btn_SelectClick() {
  if (v_readOnly) return;
  const QList<QTreeWidgetItem*> highlighted = v_lvwAllowed->selectedItems();
  if (highlighted.isEmpty()) return;
  Cls_DeviceOption* option = ItemOption(highlighted.first());
  if (!option) return;
  QTreeWidgetItem* added = AddItem(v_lvwSelected, option);
  // Sorting comes before scrolling, so that the view moves to the row's final place. The item
  // pointer stays valid while rows are reordered.
  v_lvwSelected->sortItems(0, Qt::AscendingOrder);
  v_lvwSelected->clearSelection();
  added->setSelected(true);
  v_lvwSelected->setCurrentItem(added);
  v_lvwSelected->scrollToItem(added);
  TBasicDialog::CalculateListColumnWidths(v_lvwSelected, 0);
  if (v_eachOptionOnce) FillAllowedList();
  CheckEnabling();
}

void TFraChooseOptions::Btn_RemoveClick() {
  if (v_readOnly) return;
  const QList<QTreeWidgetItem*> highlighted = v_lvwSelected->selectedItems();
  if (highlighted.isEmpty()) return;
  QTreeWidgetItem* item = highlighted.first();
  const Cls_DeviceOption* option = ItemOption(item);
  // A required option needs one row left. With two rows of it the first removal passes, and the
  // next one, at a count of 1, brings the warning.
  if (IsRequired(option) && SelectedItemsHolding(option) <= 1) {
    TBaseMsg::DisplayWarning(this, TBaseMsg::msgJoinedParams, QStringList{v_lblWarRemStd->text()});
    return;
  }
  // Deleting the item also takes it out of the list. This must precede the refill, which offers
  // the option again only if no row holds it any more.
  delete item;
  TBasicDialog::CalculateListColumnWidths(v_lvwSelected, 0);
  if (v_eachOptionOnce) FillAllowedList();
  CheckEnabling();
}

// The rows alone decide the new content, so a required option that was shown without having been
// selected enters the caller's list, and an option with two rows is added twice.
bool TFraChooseOptions::CanClose() {
  if (v_readOnly || !v_selectedOptions) return true;
  v_selectedOptions->Clear();
  for (int i = 0; i < v_lvwSelected->topLevelItemCount(); ++i)
    if (Cls_DeviceOption* option = ItemOption(v_lvwSelected->topLevelItem(i)))
      v_selectedOptions->Add(option);
  return true;
}

// At a height of 301 with a button row of 30, 271 is shared: 135 above and 136 below, so the odd
// pixel goes to the lower list. The limit at 0 avoids negative heights when the frame is lower
// than the button row.
void TFraChooseOptions::FormResize() {
  const int buttonsH = v_pnlButtons->sizeHint().height();
  const int shared = std::max(0, height() - buttonsH);
  const int allowedH = shared / 2;
  v_pnlAllowed->setGeometry(0, 0, width(), allowedH);
  v_pnlButtons->setGeometry(0, allowedH, width(), buttonsH);
  v_pnlSelected->setGeometry(0, allowedH + buttonsH, width(), shared - allowedH);
}

// Asks for eight text lines per list: with a font height of 16 and a button row of 30 that is 2 *
// 128 + 30 = 286.
QSize TFraChooseOptions::sizeHint() const {
  const int listH = 8 * fontMetrics().height();
  return {std::max(minimumWidth(), 30 * fontMetrics().averageCharWidth()),
          2 * listH + v_pnlButtons->sizeHint().height()};
}

// The frame has no layout of its own, so without this call its panels would keep their old places.
void TFraChooseOptions::resizeEvent(QResizeEvent* pEvent) {
  QFrame::resizeEvent(pEvent);
  FormResize();
}

void TFraChooseOptions::GlobalOnEnter(QObject* pSender) {
  if (v_onEnter) v_onEnter(pSender);
}

// Focus and mouse entry both report the control. The event is only observed and goes on to its
// receiver.
bool TFraChooseOptions::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pEvent->type() == QEvent::FocusIn || pEvent->type() == QEvent::Enter) GlobalOnEnter(pWatched);
  return QFrame::eventFilter(pWatched, pEvent);
}

// --- TFrm_ChooseOptions ---

TFrm_ChooseOptions::TFrm_ChooseOptions(QWidget* pOwner, bool bReadOnly, int nCaptionMsgID,
                                       bool bEachOptionOnce, int nExcludedTypes,
                                       ObjectList* pRequired, ObjectList* pSelected,
                                       ObjectList* pAllowed)
    : TBasicDialog(pOwner, bReadOnly),
      v_allowedOptions(pAllowed),
      v_selectedOptions(pSelected),
      v_requiredOptions(pRequired),
      v_eachOptionOnce(bEachOptionOnce),
      v_excludedTypes(nExcludedTypes),
      v_captionMsgID(nCaptionMsgID) {
  setObjectName(QStringLiteral("Frm_ChooseOptions"));
  setWindowTitle(QStringLiteral("Used Options"));
  // Changing window flags hides a window already on screen, so it is done here, before the dialog
  // is shown.
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(false);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(4, 4, 4, 0);
  v_tabs = new QTabWidget(this);
  v_tabs->setObjectName(QStringLiteral("Pgc_Main"));
  auto* page = new QWidget(v_tabs);
  page->setObjectName(QStringLiteral("Tsh_Options"));
  v_options = new TFraChooseOptions(page);
  v_options->setObjectName(QStringLiteral("Ctl_Options"));
  (new QVBoxLayout(page))->addWidget(v_options);
  v_tabs->addTab(page, QStringLiteral("Device Options"));
  main->addWidget(v_tabs, 1);
  v_bottom = new TFraBottomPanelExt(this, this);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  v_bottom->Ctl_StatusBar()->setSizeGripEnabled(true);
  main->addWidget(v_bottom);
  // Set after v_bottom exists, because the handler passes the control on to it.
  v_options->SetOnEnter([this](QObject* pSender) { GlobalOnEnter(pSender); });
  resize(520, 460);
}

TFrm_ChooseOptions::~TFrm_ChooseOptions() = default;

void TFrm_ChooseOptions::InitDialog() {
  if (v_captionMsgID != -1) setWindowTitle(TBaseMsg::GetUnicodeString(v_captionMsgID));
  // Initialize takes the lists in another order than this dialog's constructor. They share one
  // type, so a swap would compile unnoticed.
  v_options->Initialize(v_allowedOptions, v_selectedOptions, v_readOnly, v_eachOptionOnce,
                        v_excludedTypes, v_requiredOptions);
  TBasicDialog::InitDialog();
}

// The base class is asked first, so a refusal there leaves the caller's list as it was. When read
// only, CanClose is not called at all.
bool TFrm_ChooseOptions::CanAccept() {
  if (!TBasicDialog::CanAccept()) return false;
  return v_readOnly || v_options->CanClose();
}

void TFrm_ChooseOptions::GlobalOnEnter(QObject* pSender) { v_bottom->GlobalOnEnter(pSender); }
