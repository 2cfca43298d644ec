#pragma once
// The base of every persistent class: an in-memory working copy of one stored object.
//
// This is the part of the persistent object that the schema, the engines and the factory need:
// its table, its values and its status. Storage, references, queries and the generated
// accessors build on it.

#include <memory>

#include "db/ObjectList.h"
#include "db/ValueList.h"

class CTTableInfo;
class CTBaseFactory;

// Persistent object status: the stored state is tested by bit 0 alone.
enum CTDbObjectStatus : int {
  dosNew = 0,
  dosStored = 1,
  dosRemoved = 2,
  dosDestroyed = 16,
};

class CTDbObject : public CTObject {
public:
  // A working copy of an object of pTable, its values set to the field defaults, status new.
  explicit CTDbObject(CTTableInfo* pTable);
  ~CTDbObject() override;

  int GetID() const { return v_values->GetIntegerValue(0); }
  void SetID(int nVal) { v_values->SetIntegerValue(0, nVal); }
  int GetStatus() const { return v_status; }
  void SetStatus(int nVal) { v_status = nVal; }
  bool IsStored() const { return (v_status & 1) != 0; }
  CTValueList& Values() { return *v_values; }
  const CTValueList& Values() const { return *v_values; }
  const ObjectList& Descriptors() const;
  CTTableInfo* GetTableInfo() const { return v_tableInfo; }
  // The class index of the object's own class.
  virtual int TableIndex() const;
  bool IsOfClass(int nClsID) const;

  // The process-wide database lock (CTDbLock::Global).
  static void StartReadOperation();
  static void EndReadOperation();
  static void StartWriteOperation();
  static void EndWriteOperation();
  // Long read-only computations: the wait cursor and the read side, held until EndLongAction.
  static void StartLongAction();
  static void EndLongAction();

protected:
  int v_status = dosNew;
  CTTableInfo* v_tableInfo;
  std::unique_ptr<CTValueList> v_values;
};
