// The field constraint messages 20000..20009 and the showing of a constraint violation.
#include "base/widgets/FrmOCLMessages.h"
#include "db/DbObject.h"

#include <QListWidget>

#include <charconv>
#include <cmath>
#include <string>

namespace {

// A number written with '.' as the decimal separator and nothing else around it.
bool ParseNumber(const QString& szText, double& value) {
  const QString s = szText.trimmed();
  std::string bytes;
  for (QChar c : s) {
    // from_chars works on plain char, so any character outside ASCII rejects the text before the
    // narrowing cast.
    if (c.unicode() > 0x7f) return false;
    bytes += static_cast<char>(c.unicode());
  }
  const char* first = bytes.data();
  const char* last = first + bytes.size();
  // from_chars accepts a leading minus but no plus, so a plus is skipped here; a lone "+" then
  // leaves nothing and fails.
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  const auto res = std::from_chars(first, last, value);
  // The whole text must be used up: "2.5" passes, while "2,5" stops at the comma and "2.5 m" at
  // the space. from_chars also reads "inf" and "nan", which isfinite turns away.
  return res.ec == std::errc() && res.ptr == last && std::isfinite(value);
}

}  // namespace

QPointer<TFrmOCLMessages> TFrmOCLMessages::s_instance;

TFrmOCLMessages::TFrmOCLMessages(QWidget* pOwner)
    : TMessageCatalogueForm(pOwner, QStringLiteral("FrmOCLMessages"),
                            QStringLiteral("Lbx_Messages"), ResourceName(), msgFirst) {
  if (!s_instance) s_instance = this;
}

TFrmOCLMessages::~TFrmOCLMessages() = default;

void TFrmOCLMessages::OCLMessageText(int nMsgNr, QString& szText) {
  szText = CatalogueText(s_instance, nMsgNr);
}

void TFrmOCLMessages::Loaded() {
  TMessageCatalogueForm::Loaded();
  RegisterRange(&TFrmOCLMessages::OCLMessageText, msgFirst, LastMsgNr());
}

QString TFrmOCLMessages::CaptionForValue(const QWidget* pForm, const QString& szFieldName) {
  return CTDbObject::CaptionForValue(pForm, szFieldName);
}

// Formats the value for the quantity and appends the text of its current unit; U_None gets no unit
// text.
QString TFrmOCLMessages::DimensionedValueText(double nValue, U_RepUnit nUnit) {
  QString text = TU_Form::PutFmtDimensionedValue(nValue, nUnit, 1, true);
  if (nUnit != U_None) text += TU_Form::GetCurrentString(nUnit);
  return text;
}

// Replaces each "$[...]" by its content, formatted as a value of nUnit if it is a number. "$[abc]"
// becomes "abc", and an opening "$[" without a "]" ends the work and stays in the text.
QString TFrmOCLMessages::SubstituteValues(const QString& szText, U_RepUnit nUnit) {
  QString text = szText;
  for (;;) {
    const qsizetype open = text.indexOf(QStringLiteral("$["));
    if (open < 0) break;
    const qsizetype close = text.indexOf(u']', open + 2);
    if (close < 0) break;
    const QString s = text.mid(open + 2, close - open - 2);
    QString replacement = s;
    bool isInteger = false;
    s.toInt(&isInteger);
    double value = 0;
    // Without a unit an integer keeps its spelling, so "$[10]" gives "10" and not a formatted
    // decimal. With a unit, or for "$[2.5]", the number goes through DimensionedValueText.
    if (!(nUnit == U_None && isInteger) && ParseNumber(s, value))
      replacement = DimensionedValueText(value, nUnit);
    // Every round removes the brackets, so the text shrinks and the search ends.
    text.replace(open, close - open + 1, replacement);
  }
  return text;
}

QString TFrmOCLMessages::ConstraintText(QWidget* pForm, int nMsgID, const QString& szScope,
                                        const QString& szComparedValue, U_RepUnit nUnit) {
  // The order matters to the message texts: the field caption is the first parameter, the compared
  // value the second. Values are substituted after the parameters are in, so a marker may enclose
  // a parameter.
  const QStringList params{CaptionForValue(pForm, szScope), szComparedValue};
  return SubstituteValues(TBaseMsg::GetUnicodeString(nMsgID, params), nUnit);
}

void TFrmOCLMessages::ShowMessage(QWidget* pForm, int nMsgID, int nMsgKind, const QString& szScope,
                                  const QString& szComparedValue, U_RepUnit nUnit) {
  // The finished text travels as the only parameter of msgJoinedParams, because nMsgID has already
  // been resolved here.
  const QStringList text{ConstraintText(pForm, nMsgID, szScope, szComparedValue, nUnit)};
  switch (nMsgKind) {
    case mkWarning:
      TBaseMsg::DisplayWarning(pForm, TBaseMsg::msgJoinedParams, text);
      break;
    case mkInformation:
      TBaseMsg::DisplayHint(pForm, TBaseMsg::msgJoinedParams, text);
      break;
    // Any kind other than warning or information is shown as an error.
    default:
      TBaseMsg::DisplayError(pForm, TBaseMsg::msgJoinedParams, text);
      break;
  }
}

void TFrmOCLMessages::ShowMessage(QWidget* pForm, int nMsgID, int nMsgKind, const QString& szScope,
                                  int nComparedValue) {
  // U_None keeps an integer limit, such as a length, free of unit and decimals.
  ShowMessage(pForm, nMsgID, nMsgKind, szScope, QString::number(nComparedValue), U_None);
}

void TFrmOCLMessages::ShowMessage(QWidget* pForm, int nMsgID, int nMsgKind, const QString& szScope,
                                  double nComparedValue, U_RepUnit nUnit) {
  // The value is formatted here already. If the message also encloses it in "$[...]", a unit text
  // behind the number makes ParseNumber refuse it, so only the brackets go and it is not converted
  // twice.
  ShowMessage(pForm, nMsgID, nMsgKind, szScope, DimensionedValueText(nComparedValue, nUnit), nUnit);
}
