#pragma once
// Small text helpers the report chapters share: message texts, the general number format and
// the reduction of formatted values to their number.

#include <QLocale>
#include <QString>
#include <QStringList>

#include "base/BaseMsg.h"
#include "project/Project.h"

namespace ReportText {

// "n/a"
inline constexpr int kMsgNotApplicable = 10259;

// The text of a message (empty for message 0), with its $1, $2 ... filled in.
inline QString Msg(int nMsg, const QStringList& params = {}) {
  if (nMsg == 0) return QString();
  return params.isEmpty() ? TBaseMsg::GetUnicodeString(nMsg)
                          : TBaseMsg::GetUnicodeString(nMsg, params);
}

// The general number format: the shortest decimal text, the program's decimal separator.
inline QString FloatStr(double nValue) {
  QString sz = QString::number(nValue, 'g', QLocale::FloatingPointShortest);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz;
}

// A formatted value reduced to digits, blanks, signs, "%", "." and "," (and szExtra); "n/a"
// when nothing is left.
inline QString Strip(const QString& sz, const QString& szExtra = QString()) {
  return Cls_DuvProject::StripNumber(sz, szExtra);
}

}  // namespace ReportText
