// Message catalogues: the hidden list forms, their resources and their creation at start-up.
#include "base/MessageCatalogue.h"

#include "base/DlgForm.h"
#include "base/FrmLogon.h"
#include "base/FrmOCLMessages.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>

#include <vector>

// The resources of a static library are linked in only when referenced. (Declared outside any
// namespace, as the resource's initializer is.)
static void InitCatalogueResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(MessageCatalogues);
    return true;
  }();
  (void)done;
}

// The list is filled during construction, so LastMsgNr and ListText work from then on. The row of
// a text is its message number minus nFirstMsgNr.
TMessageCatalogueForm::TMessageCatalogueForm(QWidget *pOwner, const QString &szFormName,
                                             const QString &szListName, const QString &szResource,
                                             int nFirstMsgNr)
    : TBasicDialog(pOwner, false), v_firstMsgNr(nFirstMsgNr), v_resource(szResource) {
  setObjectName(szFormName);
  v_list = new QListWidget(this);
  v_list->setObjectName(szListName);
  v_list->hide();
  v_list->addItems(ReadCatalogue(szResource, nFirstMsgNr));
}

TMessageCatalogueForm::~TMessageCatalogueForm() = default;

// An empty list gives the number just below the first one, i.e. an empty range. With first number
// 10000 and 546 items the result is 10545.
int TMessageCatalogueForm::LastMsgNr() const { return v_firstMsgNr + v_list->count() - 1; }

// QListWidget::item answers null for a row outside the list, so a number below or above the
// catalogue gives an empty string.
QString TMessageCatalogueForm::ListText(int nMsgNr) const {
  const QListWidgetItem *item = v_list->item(nMsgNr - v_firstMsgNr);
  return item ? item->text() : QString();
}

// Scans from left to right and consumes a recognised pair as a whole, so an escaped backslash
// cannot begin another escape: two backslashes followed by n become one backslash and the letter
// n, not a line break. A backslash before another character, or at the end, stays as it is.
QString TMessageCatalogueForm::UnescapeItem(const QString &szText) {
  if (!szText.contains(u'\\')) return szText;
  QString out;
  out.reserve(szText.size());
  for (qsizetype i = 0; i < szText.size(); ++i) {
    const QChar c = szText.at(i);
    if (c == u'\\' && i + 1 < szText.size()) {
      const QChar next = szText.at(i + 1);
      if (next == u'n' || next == u't' || next == u'\\') {
        out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : QChar(u'\\');
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

QStringList TMessageCatalogueForm::ReadCatalogue(const QString &szResource, int nFirstMsgNr) {
  InitCatalogueResources();
  QFile file(szResource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString content = QString::fromUtf8(file.readAll());
  std::vector<std::pair<qsizetype, QString>> entries;
  qsizetype count = 0;
  for (QStringView line : QStringView(content).split(u'\n')) {
    // Removes the rest of a CR LF line end first; otherwise a blank line would not count as empty
    // and each text would end in a carriage return.
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype tab = line.indexOf(u'\t');
    bool ok = false;
    const int nr = (tab < 0 ? line : line.left(tab)).toInt(&ok);
    // A catalogue is small; a number far outside it is a broken line, not a reason to grow.
    if (!ok || nr < nFirstMsgNr || nr - static_cast<qint64>(nFirstMsgNr) > 100000) continue;
    const qsizetype ix = nr - nFirstMsgNr;
    entries.emplace_back(ix, tab < 0 ? QString() : UnescapeItem(line.mid(tab + 1).toString()));
    // The lines may come in any order; the highest index decides the length of the list.
    count = std::max(count, ix + 1);
  }
  QStringList items(count);
  // Numbers that no line gives stay empty strings, and the last line wins when a number is given
  // twice.
  for (auto &[ix, text] : entries) items[ix] = std::move(text);
  return items;
}

void TMessageCatalogueForm::RegisterRange(MM_ObtainStringFunc pFunc, int nMinMsgNr, int nMaxMsgNr) {
  TBaseMsg::AddObtainStringFunc(std::move(pFunc), nMinMsgNr, nMaxMsgNr);
}

// False without an application object, and also for a plain QCoreApplication or QGuiApplication,
// since widgets need a QApplication.
bool TMessageCatalogueForm::CanCreateForms() {
  return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// ---- The main catalogue --------------------------------------------------------------------

QPointer<TFrmTamMsg> TFrmTamMsg::s_instance;

TFrmTamMsg::TFrmTamMsg(QWidget *pOwner)
    : TMessageCatalogueForm(pOwner, QStringLiteral("FrmTamMsg"), QStringLiteral("MessageStrings"),
                            ResourceName(), msgFirst) {
  // The first form created answers for the catalogue; a later one takes over only after that form
  // is gone, when the QPointer has become null.
  if (!s_instance) s_instance = this;
}

TFrmTamMsg::~TFrmTamMsg() = default;

void TFrmTamMsg::TamMessageText(int nMsgNr, QString &szText) { szText = CatalogueText(s_instance, nMsgNr); }

// Registers the fixed range msgFirst to msgLast, whatever number of items the list holds.
void TFrmTamMsg::Loaded() {
  TMessageCatalogueForm::Loaded();
  RegisterRange(&TFrmTamMsg::TamMessageText, msgFirst, msgLast);
}

// ---- Start-up ------------------------------------------------------------------------------

void CreateMessageCatalogues(QWidget *pMainWindow) {
  // Each form is created only while its class reports no instance. Prepare runs on the fully
  // constructed object, where virtual calls reach the overrides of the derived class.
  if (!TFrm_Logon::Instance()) (new TFrm_Logon(pMainWindow))->Prepare();
  if (!TDlgForm::Instance()) (new TDlgForm(pMainWindow))->Prepare();
  if (!TFrmTamMsg::Instance()) (new TFrmTamMsg(pMainWindow))->Prepare();
  if (!TFrmOCLMessages::Instance()) (new TFrmOCLMessages(pMainWindow))->Prepare();
}
