/*
 * Turns the findings of a finished read into user messages, at most one for each kind, so a read
 * that left nothing out and changed nothing shows none.
 */
#include "db/DbReadReport.h"

#include <QStringList>

#include "db/DbMessages.h"

namespace {

// The names a warning lists: the first ten, then an ellipsis.
QString nameList(const QStringList& names) {
  constexpr int kShown = 10;
  // A shorter list comes out whole, since mid stops at its end; ten names get no ellipsis, eleven
  // lose the last one to it.
  QString out = names.mid(0, kShown).join(QStringLiteral(", "));
  if (names.size() > kShown) out += QStringLiteral(", ...");
  return out;
}

}  // namespace

void CTDbReadReport::ShowWarnings(const QString& szFileName) const {
  QStringList tables, fields;
  for (const SkippedName& s : skipped) {
    // SkippedRecords uses the same test, so the count and the names in the table message agree.
    if (s.field.isEmpty())
      tables << s.table;
    else
      fields << s.table + QLatin1Char('.') + s.field;
  }
  if (!tables.isEmpty())
    CTDbMessages::Warning(DbMsg::UnknownTablesSkipped,
                          {szFileName, QString::number(SkippedRecords()), nameList(tables)});
  if (!fields.isEmpty())
    CTDbMessages::Warning(DbMsg::UnknownFieldsSkipped, {szFileName, nameList(fields)});
  if (!cleared.empty()) {
    QStringList refs;
    // One entry can stand for many records: a count of 7 adds 7 to the total but one name here.
    for (const ClearedReference& c : cleared) refs << c.table + QLatin1Char('.') + c.reference;
    CTDbMessages::Warning(DbMsg::ReferencesCleared,
                          {szFileName, QString::number(ClearedReferences()), nameList(refs)});
  }
  if (dropped > 0)
    CTDbMessages::Warning(DbMsg::RecordsDropped, {szFileName, QString::number(dropped)});
  if (damagedTail) CTDbMessages::Warning(DbMsg::DamagedAfterRecords, {szFileName});
}
