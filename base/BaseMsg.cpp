// Message texts, the provider registry, the boxes and the rules of the value prompt.
#include "base/BaseMsg.h"

#include "base/ScriptedMessagePresenter.h"

#include <QTextStream>

#include <vector>

namespace {

// The service's own messages, -1 first.
const char* const kBaseMessages[] = {
    "File $1 not found",
    "Unable to open file $1",
    "Unable to create file $1",
    "Read-only",
    "File has changed. Save changes first?",
    "$1 is not a valid integer number",
    "$1 is not a valid non-negative number",
    "$1 is not a valid positive number",
    "Uninstall",
    "$1 successfully uninstalled",
    "Are you sure you want to uninstall $1?",
    "You need administrator rights to uninstall $1. Only the user preferences are removed",
};

// Adapts BaseMessageText to the provider signature, so the service's own numbers go through the
// same registry lookup as those of any catalogue.
void BaseMessageProvider(int nMsgNr, QString& szText) {
  szText = TBaseMsg::BaseMessageText(nMsgNr);
}

// Newest provider first: the most recently registered range that holds a number wins.
std::vector<CTStringObtain>& Registry() {
  // Built on first use, with the service's own range already in it, so no other provider can get
  // in ahead of that entry, whatever the order of calls at start-up.
  static std::vector<CTStringObtain> registry = [] {
    std::vector<CTStringObtain> r;
    r.push_back({TBaseMsg::msgBaseFirst, TBaseMsg::msgBaseLast, &BaseMessageProvider});
    return r;
  }();
  return registry;
}

// Two levels of presenter: g_presenter overrides g_defaultPresenter, and null means "not set" at
// either level. Neither is deleted here, so whoever installs one must keep it alive while it is
// installed.
IMessagePresenter* g_presenter = nullptr;
IMessagePresenter* g_defaultPresenter = nullptr;

// Holds an empty function until SetBaseTextSource is called; BaseMessageText tests for that to
// choose the built-in texts.
TBaseMsg::TBaseTextSource& BaseTextSource() {
  static TBaseMsg::TBaseTextSource source;
  return source;
}

// Boxes of a run without a user (tools, model tests without a presenter of their own): the
// text goes to the standard error, the answer is the safest button, a prompt is cancelled.
class LTUnattendedPresenter : public IMessagePresenter {
public:
  int ShowBox(QWidget*, int, int nButtons, int nMsgNr, const QString& szCaption,
              const QString& szText) override {
    QTextStream(stderr) << szCaption << " (" << nMsgNr << "): " << szText << Qt::endl;
    return CTScriptedMessagePresenter::SafestResult(nButtons);
  }
  bool EditString(QWidget*, const TEditStringRequest&, QString&) override { return false; }
};

// Returns 0 for anything that cannot number a parameter. That includes '0' itself, since
// parameters count from 1, and the lower-case letters.
int HexDigitValue(QChar c) {
  if (c >= u'1' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return 0;
}

}  // namespace

void TBaseMsg::InitializeUnit() { (void)Registry(); }

QString TBaseMsg::BuiltInBaseText(int nMsgNr) {
  // Maps -1 to index 0 and -12 to index 11. Zero and positive numbers give a negative index, which
  // the range check turns into an empty string.
  const int ix = -nMsgNr - 1;
  if (ix < 0 || ix >= static_cast<int>(std::size(kBaseMessages))) return QString();
  return QString::fromLatin1(kBaseMessages[ix]);
}

QString TBaseMsg::BaseMessageText(int nMsgNr) {
  // The range is checked before the source is asked, so an installed source is called only for
  // -12..-1. Whatever it returns is used, even an empty text; there is no fallback to the built-in
  // one.
  const int ix = -nMsgNr - 1;
  if (ix < 0 || ix >= static_cast<int>(std::size(kBaseMessages))) return QString();
  const TBaseTextSource& source = BaseTextSource();
  return source ? source(nMsgNr) : BuiltInBaseText(nMsgNr);
}

void TBaseMsg::SetBaseTextSource(TBaseTextSource pSource) { BaseTextSource() = std::move(pSource); }

bool TBaseMsg::AddObtainStringFunc(MM_ObtainStringFunc pFunc, int nMinMsgNr, int nMaxMsgNr) {
  // An empty function could not be called by GetUnicodeString, and a reversed range would never
  // match a number.
  if (!pFunc || nMinMsgNr > nMaxMsgNr) return false;
  auto& registry = Registry();
  for (const CTStringObtain& r : registry) {
    // Only the two ends of the new range are tested. With -12..-1 registered, -5..10 is refused
    // because -5 lies inside, while a range that encloses an older one passes and, being put in
    // front, answers for the shared numbers.
    const bool minInside = r.v_minIx <= nMinMsgNr && nMinMsgNr <= r.v_maxIx;
    const bool maxInside = r.v_minIx <= nMaxMsgNr && nMaxMsgNr <= r.v_maxIx;
    if (minInside || maxInside) return false;
  }
  registry.insert(registry.begin(), CTStringObtain{nMinMsgNr, nMaxMsgNr, std::move(pFunc)});
  return true;
}

QString TBaseMsg::SubstituteParams(const QString& szText, const QStringList& params) {
  if (params.isEmpty() || !szText.contains(u'$')) return szText;
  // Parameter i is written as "$" and i in hexadecimal; "$1" is replaced before any longer
  // number starting with 1 could be, so a placeholder is always "$" and one digit 1..F.
  QString result;
  result.reserve(szText.size());
  for (qsizetype i = 0; i < szText.size(); ++i) {
    const QChar c = szText.at(i);
    if (c == u'$' && i + 1 < szText.size()) {
      // With one parameter "x", "$1" becomes "x" and "$10" becomes "x0". "$0", "$2" and a "$" at
      // the end of the text have no matching parameter and are copied as they stand.
      const int n = HexDigitValue(szText.at(i + 1));
      if (n > 0 && n <= params.size()) {
        result += params.at(n - 1);
        // Steps over the digit as well; the loop's own increment has only the "$" left to account
        // for.
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
}

QString TBaseMsg::GetUnicodeString(int nMsgNr, const QStringList* pParams) {
  // Answered before the registry is searched, so no provider is asked for this number. The
  // parameters "a" and "b" give "ab", and a "$1" inside them stays as it is.
  if (nMsgNr == msgJoinedParams) return pParams ? pParams->join(QString()) : QString();
  QString text;
  for (const CTStringObtain& r : Registry()) {
    if (r.v_minIx <= nMsgNr && nMsgNr <= r.v_maxIx) {
      r.v_func(nMsgNr, text);
      // The first matching range decides, even if its provider leaves the text empty. A number in
      // no range also yields an empty text.
      break;
    }
  }
  // Without a parameter list the placeholders stay visible in the returned text.
  return pParams ? SubstituteParams(text, *pParams) : text;
}

QString TBaseMsg::GetUnicodeString(int nMsgNr, const QStringList& params) {
  return GetUnicodeString(nMsgNr, &params);
}

IMessagePresenter* TBaseMsg::Presenter() {
  static LTUnattendedPresenter unattended;
  if (g_presenter) return g_presenter;
  return g_defaultPresenter ? g_defaultPresenter : &unattended;
}

void TBaseMsg::SetDefaultPresenter(IMessagePresenter* pPresenter) {
  g_defaultPresenter = pPresenter;
}

// Returns the override itself, not the presenter in effect. A null result therefore means there
// was none, and passing it back restores exactly that state.
IMessagePresenter* TBaseMsg::SetPresenter(IMessagePresenter* pPresenter) {
  IMessagePresenter* previous = g_presenter;
  g_presenter = pPresenter;
  return previous;
}

QString TBaseMsg::KindCaption(int nKind) {
  switch (nKind) {
    case mtError:
      return QStringLiteral("Error");
    case mtQuestion:
      return QStringLiteral("Confirm");
    case mtWarning:
      return QStringLiteral("Warning");
    case mtInformation:
      return QStringLiteral("Information");
    default:
      return QString();
  }
}

// Every box passes through here: the caption and the text are resolved first, so the presenter
// receives finished strings along with the message number.
int TBaseMsg::ShowMessageBox(QWidget* pParent, int nKind, int nMsgNr, const QStringList* pParams,
                             int nButtons) {
  return Presenter()->ShowBox(pParent, nKind, nButtons, nMsgNr, KindCaption(nKind),
                              GetUnicodeString(nMsgNr, pParams));
}

void TBaseMsg::DisplayError(QWidget* pParent, int nMsgNr, const QStringList* pParams) {
  ShowMessageBox(pParent, mtError, nMsgNr, pParams, mbOK);
}
void TBaseMsg::DisplayError(QWidget* pParent, int nMsgNr, const QStringList& params) {
  DisplayError(pParent, nMsgNr, &params);
}
void TBaseMsg::DisplayWarning(QWidget* pParent, int nMsgNr, const QStringList* pParams) {
  ShowMessageBox(pParent, mtWarning, nMsgNr, pParams, mbOK);
}
void TBaseMsg::DisplayWarning(QWidget* pParent, int nMsgNr, const QStringList& params) {
  DisplayWarning(pParent, nMsgNr, &params);
}
void TBaseMsg::DisplayHint(QWidget* pParent, int nMsgNr, const QStringList* pParams) {
  ShowMessageBox(pParent, mtInformation, nMsgNr, pParams, mbOK);
}
void TBaseMsg::DisplayHint(QWidget* pParent, int nMsgNr, const QStringList& params) {
  DisplayHint(pParent, nMsgNr, &params);
}

int TBaseMsg::DisplayQuestion(QWidget* pParent, int nMsgNr, int nButtons) {
  return DisplayQuestionEx(pParent, nMsgNr, nullptr, nButtons);
}

int TBaseMsg::DisplayQuestionEx(QWidget* pParent, int nMsgNr, const QStringList* pParams,
                                int nButtons) {
  const int result = ShowMessageBox(pParent, mtQuestion, nMsgNr, pParams, nButtons);
  // Narrows the presenter's answer to the codes 1..7, so callers need to handle only these and 0.
  return (result >= idOK && result <= idNo) ? result : 0;
}

int TBaseMsg::DisplayQuestionEx(QWidget* pParent, int nMsgNr, const QStringList& params,
                                int nButtons) {
  return DisplayQuestionEx(pParent, nMsgNr, &params, nButtons);
}

bool TBaseMsg::DisplayEditString(QWidget* pParent, int nCaptionMsgNr, int nMsgNr,
                                 const QString& szDefaultValue, QString& szEditedValue,
                                 bool bEditAllowEmpty, bool bEditNumericOnly, bool bEditIntegerOnly,
                                 bool bEditAllowNegative, bool bEditAllowZero) {
  return DisplayEditString(pParent, nCaptionMsgNr, nullptr, nMsgNr, nullptr, szDefaultValue,
                           szEditedValue, bEditAllowEmpty, bEditNumericOnly, bEditIntegerOnly,
                           bEditAllowNegative, bEditAllowZero);
}

// Packs the resolved texts and the rules into one request for the presenter. The answer is not
// checked against the rules here; applying EditTyped, EditOkEnabled and EditAccepts is left to the
// presenter.
bool TBaseMsg::DisplayEditString(QWidget* pParent, int nCaptionMsgNr,
                                 const QStringList* pCaptionParams, int nMsgNr,
                                 const QStringList* pParams, const QString& szDefaultValue,
                                 QString& szEditedValue, bool bEditAllowEmpty,
                                 bool bEditNumericOnly, bool bEditIntegerOnly,
                                 bool bEditAllowNegative, bool bEditAllowZero) {
  TEditStringRequest req;
  req.captionMsgNr = nCaptionMsgNr;
  req.caption = GetUnicodeString(nCaptionMsgNr, pCaptionParams);
  req.msgNr = nMsgNr;
  req.text = GetUnicodeString(nMsgNr, pParams);
  req.defaultValue = szDefaultValue;
  req.allowEmpty = bEditAllowEmpty;
  req.numericOnly = bEditNumericOnly;
  req.integerOnly = bEditIntegerOnly;
  req.allowNegative = bEditAllowNegative;
  req.allowZero = bEditAllowZero;
  QString edited;
  if (Presenter()->EditString(pParent, req, edited)) {
    szEditedValue = edited.trimmed();
    return true;
  }
  // A cancelled prompt also overwrites the caller's string, so a value to be kept must be held
  // elsewhere.
  szEditedValue.clear();
  return false;
}

// For a numeric prompt "1a,5" becomes "10.5": CheckNumber puts a 0 in place of the letter and
// turns the comma into the decimal separator.
QString TBaseMsg::EditTyped(const TEditStringRequest& req, const QString& szTyped) {
  return req.numericOnly ? CheckNumber(szTyped) : szTyped;
}

// Text made only of blanks counts as empty, matching the trimming that DisplayEditString does on
// the result.
bool TBaseMsg::EditOkEnabled(const TEditStringRequest& req, const QString& szText) {
  return req.allowEmpty || !szText.trimmed().isEmpty();
}

bool TBaseMsg::EditAccepts(QWidget* pOwner, const TEditStringRequest& req, const QString& szText) {
  // The checks below apply only to prompts that are both numeric and integer; for the others any
  // text is accepted.
  if (!(req.numericOnly && req.integerOnly)) return true;
  const QString text = szText.trimmed();
  const QStringList params{text};
  bool accepted = true;
  bool isInteger = false;
  // Fails for fractions and also for whole numbers outside the range of int, such as 3000000000.
  text.toInt(&isInteger);
  if (!isInteger) {
    DisplayError(pOwner, -6, params);
    accepted = false;
  }
  // Runs even after the integer check has failed, so one text can raise two boxes: "-1.5" is
  // reported as not an integer and then as negative. Str2Number gives 0 for text it cannot read,
  // which counts as zero here.
  if (!req.allowNegative) {
    const double value = Str2Number(text);
    if (value < 0) {
      // The message names the rule in force: "-3" is reported as not non-negative (-7) where zero
      // is allowed, and as not positive (-8) where it is not.
      DisplayError(pOwner, req.allowZero ? -7 : -8, params);
      accepted = false;
    } else if (!req.allowZero && value == 0) {
      DisplayError(pOwner, -8, params);
      accepted = false;
    }
  }
  return accepted;
}

// Installs the presenter and remembers the one it replaces in a single step. Nested guards must
// end in reverse order, or an older presenter is put back too early.
CTMessagePresenterGuard::CTMessagePresenterGuard(IMessagePresenter* pPresenter)
    : v_previous(TBaseMsg::SetPresenter(pPresenter)) {}

// Restoring null is valid: it removes the override, and Presenter() falls back to the default
// again.
CTMessagePresenterGuard::~CTMessagePresenterGuard() { TBaseMsg::SetPresenter(v_previous); }
