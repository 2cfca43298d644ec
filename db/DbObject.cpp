#include "db/DbObject.h"

#include "db/DbLock.h"
#include "db/DbMessages.h"
#include "db/TableInfo.h"

CTDbObject::CTDbObject(CTTableInfo* pTable)
    : v_tableInfo(pTable), v_values(std::make_unique<CTValueList>(&pTable->GetFieldInfo(), false)) {}

CTDbObject::~CTDbObject() { v_status = dosDestroyed; }

const ObjectList& CTDbObject::Descriptors() const { return v_tableInfo->GetFieldInfo(); }

int CTDbObject::TableIndex() const { return v_tableInfo->GetTableIndex(); }

bool CTDbObject::IsOfClass(int nClsID) const { return v_tableInfo->IsOfClass(nClsID); }

void CTDbObject::StartReadOperation() { CTDbLock::Global().BeginRead(); }
void CTDbObject::EndReadOperation() { CTDbLock::Global().EndRead(); }
void CTDbObject::StartWriteOperation() { CTDbLock::Global().BeginWrite(); }
void CTDbObject::EndWriteOperation() { CTDbLock::Global().EndWrite(); }

void CTDbObject::StartLongAction() {
  CTDbMessages::ProgressSink()->ShowWaitCursor();
  CTDbLock::Global().BeginRead();
}

void CTDbObject::EndLongAction() {
  CTDbLock::Global().EndRead();
  CTDbMessages::ProgressSink()->RestoreCursor();
}
