// The base messages 0..34 and the object chooser.
#include "base/widgets/DlgForm.h"

#include "base/widgets/BottomPanel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kListLeft = 8;  // the list view's designed left edge, also the margins
}

// The first form constructed becomes the shared instance and later ones leave it in place. Being a
// QPointer, it turns null by itself when that form is destroyed, so the next form made can take
// over.
QPointer<TDlgForm> TDlgForm::s_instance;

TDlgForm::TDlgForm(QWidget* pOwner)
    : TMessageCatalogueForm(pOwner, QStringLiteral("DlgForm"), QStringLiteral("MessageStrings"),
                            ResourceName(), msgFirst) {
  if (!s_instance) s_instance = this;
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(kListLeft, kListLeft, kListLeft, 0);
  v_message = new QLabel(this);
  v_message->setObjectName(QStringLiteral("Lbl_Message"));
  v_message->setTextFormat(Qt::PlainText);
  main->addWidget(v_message);
  v_items = new QTreeWidget(this);
  v_items->setObjectName(QStringLiteral("Lvw_Items"));
  v_items->setColumnCount(1);
  v_items->setHeaderHidden(true);
  v_items->setRootIsDecorated(false);
  v_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v_items->setSelectionMode(QAbstractItemView::SingleSelection);
  main->addWidget(v_items, 1);
  v_bottom = new TFraBottomPanelExt(this, this);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  main->addWidget(v_bottom);
  // A double click closes with 1, the code Run takes as acceptance, so it counts as picking the
  // row and pressing OK.
  connect(v_items, &QTreeWidget::itemDoubleClicked, this, [this] { DoCloseWindow(1); });
  resize(300, 260);
}

TDlgForm::~TDlgForm() = default;

// Static, so RegisterRange can take it as a plain function; the texts are reached through
// s_instance, not through a form passed in.
void TDlgForm::DlgMessageText(int nMsgNr, QString& szText) {
  szText = CatalogueText(s_instance, nMsgNr);
}

void TDlgForm::InitDialog() {
  TMessageCatalogueForm::InitDialog();
  RegisterRange(&TDlgForm::DlgMessageText, msgFirst, LastMsgNr());
}

void TDlgForm::Fill(int nCaptionMsgNr, const QStringList* pCaptionParams, int nMsgNr,
                    const QStringList* pParams, const std::vector<TObjectChoice>* pChoices) {
  v_items->clear();
  if (pChoices) {
    for (const TObjectChoice& choice : *pChoices) {
      auto* item = new QTreeWidgetItem(v_items);
      item->setText(0, choice.caption);
      item->setData(0, Qt::UserRole, QVariant::fromValue(choice.object));
    }
  }
  // The first row is preselected, so accepting at once returns the first object.
  if (v_items->topLevelItemCount() > 0) v_items->setCurrentItem(v_items->topLevelItem(0));
  // Without choices only the list is emptied; title, message and size stay as they are.
  if (!pChoices) return;

  const QString message = TBaseMsg::GetUnicodeString(nMsgNr, pParams);
  setWindowTitle(TBaseMsg::GetUnicodeString(nCaptionMsgNr, pCaptionParams));
  const QFontMetrics fm = v_items->fontMetrics();
  const int dpi = logicalDpiX();
  int widestItem = 0;
  for (int i = 0; i < v_items->topLevelItemCount(); ++i)
    widestItem = std::max(widestItem, fm.horizontalAdvance(v_items->topLevelItem(i)->text(0)));
  // The base width is the larger of 264 pixels scaled from 120 dpi and the widest caption plus a
  // margin. At 96 dpi with a widest caption of 150 that is max(211, 158) = 211, so the message is
  // laid out with 422. A widest message line of 300 then gives a client width of 300 + 16 = 316.
  const int base = std::max(264 * dpi / 120, widestItem + kListLeft);
  const int widestLine =
      TBaseMsg::CreateMsgList(v_message->fontMetrics(), message, 2 * base, v_lines);
  v_message->setText(v_lines.join(u'\n'));
  v_message->setVisible(!message.isEmpty());
  const int lineHeight = 10 + v_message->fontMetrics().height();
  const int clientWidth = std::max(base, widestLine) + 2 * kListLeft;
  const int listHeight = 180 * dpi / 120;
  v_items->setMinimumHeight(listHeight);
  const int clientHeight = kListLeft + static_cast<int>(v_lines.size()) * lineHeight + listHeight +
                           v_bottom->sizeHint().height();
  // The minimum goes first because resize never goes below it: the form is reused, and a larger
  // minimum from an earlier list would keep it too big.
  setMinimumSize(clientWidth, clientHeight);
  resize(clientWidth, clientHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(clientWidth / 2, clientHeight / 2));
  }
}

void* TDlgForm::Run() {
  CalculateListColumnWidths(v_items, 0);
  // Overwrites the code of the previous run, since the same form serves many choices.
  v_retCode = 2;
  if (Execute() != 1) return nullptr;
  QTreeWidgetItem* item = v_items->currentItem();
  // A current row need not be selected: Ctrl+click can deselect it, and that counts as no choice.
  if (!item || !item->isSelected()) return nullptr;
  return item->data(0, Qt::UserRole).value<void*>();
}

CTDbObject* TDlgForm::DisplayObjectListEx(QWidget* AOwner, int nCaptionMsgNr,
                                          const QStringList* pCaptionParams, int nMsgNr,
                                          const QStringList* pParams, const ObjectList* pObjList,
                                          const MM_ObjectSelect<CTDbObject*>& fSelection,
                                          const MM_ObjDisplayFunc<CTDbObject*>& fObjDisplay) {
  std::vector<CTDbObject*> objects;
  if (pObjList) {
    // The cast drops null entries and objects of other classes while keeping the list order. The
    // call below passes a vector, so it resolves to the template overload and does not recurse.
    for (CTObject* item : *pObjList)
      if (auto* obj = dynamic_cast<CTDbObject*>(item)) objects.push_back(obj);
  }
  return DisplayObjectListEx(AOwner, nCaptionMsgNr, pCaptionParams, nMsgNr, pParams,
                             pObjList ? &objects : nullptr, fSelection, fObjDisplay);
}

void* TDlgForm::ChooseObject(QWidget* /*AOwner*/, int nCaptionMsgNr,
                             const QStringList* pCaptionParams, int nMsgNr,
                             const QStringList* pParams,
                             const std::vector<TObjectChoice>* pChoices) {
  // Callers get the same null here as for Cancel.
  if (!CanCreateForms()) return nullptr;
  QPointer<TDlgForm> form = s_instance;
  std::unique_ptr<TDlgForm> temporary;
  if (!form) {
    // Without a shared form, one is made for this call alone. It has no parent, so the unique_ptr
    // is its sole owner; its constructor also registers it as s_instance until it is destroyed on
    // return.
    temporary = std::make_unique<TDlgForm>(nullptr);
    form = temporary.get();
  }
  form->Prepare();
  form->Fill(nCaptionMsgNr, pCaptionParams, nMsgNr, pParams, pChoices);
  void* chosen = form->Run();
  // The modal run processes events, so the form may be gone by now; the QPointer shows that.
  if (form) form->v_items->clear();  // the chooser holds no objects between uses
  return chosen;
}
