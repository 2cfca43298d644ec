/*
 * Packs a record's table index and id into drag data as Latin-1 text, such as "12 7", and unpacks
 * the pair at the drop.
 */
#include "control/widgets/CenCoDrag.h"

#include <QStringList>

#include "db/DbObject.h"

namespace CenCoDrag {

QMimeData* MimeFor(const CTDbObject* pRecord) {
  auto* data = new QMimeData;
  if (pRecord)
    data->setData(
        MimeType(),
        QStringLiteral("%1 %2").arg(pRecord->TableIndex()).arg(pRecord->GetID()).toLatin1());
  return data;
}

// The out parameters count only on true: "12 x" answers false yet sets them to 12 and 0.
bool Decode(const QMimeData* pData, int& nClsID, int& nObjID) {
  if (!pData || !pData->hasFormat(MimeType())) return false;
  const QStringList parts = QString::fromLatin1(pData->data(MimeType())).split(QLatin1Char(' '));
  if (parts.size() != 2) return false;
  bool okCls = false, okObj = false;
  nClsID = parts[0].toInt(&okCls);
  nObjID = parts[1].toInt(&okObj);
  return okCls && okObj;
}

}  // namespace CenCoDrag
