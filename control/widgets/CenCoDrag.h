#pragma once
// What a drag on the centralized-control pages carries: the class id and object id of the
// dragged record (an outdoor system, a membership, a catalogue controller or a controller
// model), under a MIME type of its own. The drop looks the record up again in the page's
// lists; a record it no longer finds is not dropped.

#include <QMimeData>
#include <QString>

class CTDbObject;

namespace CenCoDrag {

inline QString MimeType() { return QStringLiteral("application/x-tamber-cenco-record"); }

// New drag data for a record (the drag takes it over).
QMimeData* MimeFor(const CTDbObject* pRecord);
// The record's class id and object id; false for data of another kind.
bool Decode(const QMimeData* pData, int& nClsID, int& nObjID);

}  // namespace CenCoDrag
