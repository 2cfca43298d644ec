#pragma once
// Where a drag began. A drag inside the program names its source widget in its events; a drop
// delivered without the drag manager (one the program sends itself) carries no source, and is
// recognised by the origin that the drag's data holds: this process and the widget it began in.
// The data of another copy of the program names another process and is never taken for ours.

#include <QList>
#include <QStringList>

class QDropEvent;
class QMimeData;
class QObject;

namespace DragOrigin {

// The format of the origin in a drag's data.
inline constexpr char kFormat[] = "application/x-tamber-drag-origin";

// The formats of a drag of rows of one of the program's trees: szFormat, then the origin.
QStringList Formats(const char* szFormat);
// The data of such a drag: szFormat carries nothing (what moves is the source's selection, no
// value a drag could carry) and the origin stands beside it; empty data without rows.
QMimeData* RowsData(const char* szFormat, const QObject* pOrigin, bool bHasRows);

// Adds the origin (this process, pOrigin) to a drag's data.
void Stamp(QMimeData& data, const QObject* pOrigin);

// The widget the drag of the event began in: the event's source, else the one of the candidates
// that its data names; nullptr when neither.
QObject* Of(const QDropEvent& event, const QList<QObject*>& candidates);

}  // namespace DragOrigin
