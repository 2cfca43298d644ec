// Message catalogues: the hidden list forms, their resources and their creation at start-up.
#include "base/widgets/MessageCatalogue.h"

#include "base/widgets/DlgForm.h"
#include "base/widgets/FrmLogon.h"
#include "base/widgets/FrmOCLMessages.h"

#include <QApplication>
#include <QListWidget>

#include <vector>

TMessageCatalogueForm::TMessageCatalogueForm(QWidget* pOwner, const QString& szFormName,
                                             const QString& szListName, const QString& szResource,
                                             int nFirstMsgNr)
    : TBasicDialog(pOwner, false), v_firstMsgNr(nFirstMsgNr), v_resource(szResource) {
  setObjectName(szFormName);
  v_list = new QListWidget(this);
  v_list->setObjectName(szListName);
  v_list->hide();
  v_list->addItems(ReadCatalogue(szResource, nFirstMsgNr));
}

TMessageCatalogueForm::~TMessageCatalogueForm() = default;

// With an empty list this is one less than the first number, so the range is empty.
int TMessageCatalogueForm::LastMsgNr() const { return v_firstMsgNr + v_list->count() - 1; }

QString TMessageCatalogueForm::ListText(int nMsgNr) const {
  // The list answers null for a row outside it, so numbers below and above the range both end as
  // an empty text. In a catalogue starting at 10000, number 10003 is row 3.
  const QListWidgetItem* item = v_list->item(nMsgNr - v_firstMsgNr);
  return item ? item->text() : QString();
}

void TMessageCatalogueForm::RegisterRange(MM_ObtainStringFunc pFunc, int nMinMsgNr, int nMaxMsgNr) {
  // The lambda holds only pFunc and not the form, so it stays usable after this form is gone.
  CTMessageCatalogue::SetTextSource(nMinMsgNr, [pFunc](int nMsgNr) {
    QString text;
    pFunc(nMsgNr, text);
    return text;
  });
  CTMessageCatalogue::Register(v_resource, nMinMsgNr, nMaxMsgNr);
}

// A console program has only a QCoreApplication, or none at all, and widgets cannot be created
// there.
bool TMessageCatalogueForm::CanCreateForms() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// ---- The main catalogue --------------------------------------------------------------------

QPointer<TFrmTamMsg> TFrmTamMsg::s_instance;

TFrmTamMsg::TFrmTamMsg(QWidget* pOwner)
    : TMessageCatalogueForm(pOwner, QStringLiteral("FrmTamMsg"), QStringLiteral("MessageStrings"),
                            ResourceName(), msgFirst) {
  // The first living form becomes the instance. The QPointer turns null when that form is
  // destroyed, after which the next form created takes its place.
  if (!s_instance) s_instance = this;
}

TFrmTamMsg::~TFrmTamMsg() = default;

void TFrmTamMsg::TamMessageText(int nMsgNr, QString& szText) {
  szText = CatalogueText(s_instance, nMsgNr);
}

void TFrmTamMsg::Loaded() {
  // The base class finishes its own loading before the range is registered.
  TMessageCatalogueForm::Loaded();
  RegisterRange(&TFrmTamMsg::TamMessageText, msgFirst, msgLast);
}

// ---- Start-up ------------------------------------------------------------------------------

void CreateMessageCatalogues(QWidget* pMainWindow) {
  if (!TFrm_Logon::Instance()) (new TFrm_Logon(pMainWindow))->Prepare();
  if (!TDlgForm::Instance()) (new TDlgForm(pMainWindow))->Prepare();
  // The constructor records the new form as the instance, which is why the pointer is not kept
  // here. Prepare is a separate step after construction, when virtual calls reach the form's own
  // overrides.
  if (!TFrmTamMsg::Instance()) (new TFrmTamMsg(pMainWindow))->Prepare();
  if (!TFrmOCLMessages::Instance()) (new TFrmOCLMessages(pMainWindow))->Prepare();
}
