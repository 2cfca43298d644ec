/*
 * Stamps a drag's data with the process and widget it began in and, on a drop, finds that widget
 * again by making the same text for each candidate and comparing. An address from the data is not
 * turned back into a pointer.
 */
#include "ui/DragOrigin.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

namespace DragOrigin {

namespace {

QByteArray OriginText(const QObject* pOrigin) {
  // Process 4711 and a widget at address 0x1f40 give "4711 1f40"; Stamp and Of both take the text
  // from here and so agree.
  return QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
         QByteArray::number(reinterpret_cast<quintptr>(pOrigin), 16);
}

}  // namespace

QStringList Formats(const char* szFormat) {
  return {QString::fromLatin1(szFormat), QString::fromLatin1(kFormat)};
}

QMimeData* RowsData(const char* szFormat, const QObject* pOrigin, bool bHasRows) {
  auto* data = new QMimeData;
  if (!bHasRows) return data;
  data->setData(QString::fromLatin1(szFormat), QByteArray());
  Stamp(*data, pOrigin);
  return data;
}

void Stamp(QMimeData& data, const QObject* pOrigin) {
  data.setData(QString::fromLatin1(kFormat), OriginText(pOrigin));
}

QObject* Of(const QDropEvent& event, const QList<QObject*>& candidates) {
  if (QObject* source = event.source()) return source;
  const QMimeData* data = event.mimeData();
  if (!data || !data->hasFormat(QString::fromLatin1(kFormat))) return nullptr;
  // Only the addresses are compared: a stale origin names no live candidate.
  const QByteArray origin = data->data(QString::fromLatin1(kFormat));
  for (QObject* candidate : candidates)
    if (candidate && OriginText(candidate) == origin) return candidate;
  return nullptr;
}

}  // namespace DragOrigin
