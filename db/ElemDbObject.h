#pragma once
// Stored records of the memory engine and the per-table maps that hold them.
//
// A stored record (CTElemDbObject) is an object's values plus the list of the records that refer
// to it. The records of one table in one transaction layer live in a CTElemDbObjectMap, which
// also keeps the table's largest ID and does the reference bookkeeping: the integrity checks of
// referential-integrity and one-to-one links and the upkeep of the referrer lists. Every lookup
// of another record goes through a transaction layer, which sees the newest version of a record
// in that layer and the layers below it.

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "db/ObjectDict.h"
#include "db/ObjectList.h"
#include "db/ValueList.h"

class CTTableInfo;
class CTTableLink;
class CTValueList;
class CTTransactionLayer;

// Class indexes a stored reference may name; anything else read from a file is no reference.
constexpr int kMaxClassIndex = 351;

// One record of a database as a single key: its class index and its ID.
inline std::uint64_t RecordKey(int nClsID, int nObjID) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(nClsID)) << 32) |
         static_cast<std::uint32_t>(nObjID);
}

// The records a cascading removal takes with it: one list of IDs per class index, each record
// once, in the order they were found.
struct CTDependents {
  std::vector<std::vector<int>> lists;  // indexed by class index
  std::unordered_set<std::uint64_t> seen;

  // False when the record was already collected.
  bool Add(int nClsID, int nObjID);
  bool Contains(int nClsID, int nObjID) const;
  int Count() const { return static_cast<int>(seen.size()); }
};

class CTElemDbObject : public CTObject {
public:
  // Status bits.
  static constexpr int INSERTED = 1;  // created in this layer
  static constexpr int UPDATED = 2;   // changed in this layer
  static constexpr int DELETED = 4;   // removed in this layer: a marker hiding older versions

  // Status 0, values with the field defaults (zero slots with bNoInitValues, for the caller to
  // fill), no referrers, ID -1.
  explicit CTElemDbObject(CTTableInfo* pTblInfo, bool bNoInitValues = false);
  // Status 0 with the given values of the table (built on its field list); the ID is slot 0.
  CTElemDbObject(CTTableInfo* pTblInfo, std::unique_ptr<CTValueList> pValues);
  ~CTElemDbObject() override;
  CTElemDbObject(const CTElemDbObject&) = delete;
  CTElemDbObject& operator=(const CTElemDbObject&) = delete;

  // A copy with the same status, table and values (binaries and references included) and a fresh
  // referrer list with a copy of each entry.
  static std::unique_ptr<CTElemDbObject> Copy(const CTElemDbObject& pObj);
  // All values from slot 0, references included; the ID follows slot 0.
  void CopyValuesFromList(const CTValueList& pValues, bool bBinariesAlso);

  int GetID() const { return v_id; }
  void SetID(int nID);
  CTTableInfo* TblInfo() const { return v_tblInfo; }
  int TableIndex() const;
  CTValueList& Values() { return v_values; }
  const CTValueList& Values() const { return v_values; }
  ObjectList& Referrers() { return v_referrers; }
  const ObjectList& Referrers() const { return v_referrers; }
  int GetStatus() const { return v_status; }
  void SetStatus(int n) { v_status = n; }
  bool IsDeleted() const { return (v_status & DELETED) != 0; }
  bool IsInserted() const { return (v_status & INSERTED) != 0; }

  // Referrer entries. nSeqNr, when known, is the new referrer's sequence number on an ordered
  // link (the field two after its reference): it keeps the largest number kept for the link.
  bool HasReferrer(const CTTableLink* pLink, int nClsID, int nObjID) const;
  void AddReferrer(CTTableLink* pLink, int nClsID, int nObjID,  // unless already there
                   std::optional<int> nSeqNr = std::nullopt);
  void AppendReferrer(CTTableLink* pLink, int nClsID, int nObjID);
  // Every such entry. nSeqNr, when known, is the leaving referrer's sequence number: a kept
  // largest number above it stays.
  void RemoveReferrer(const CTTableLink* pLink, int nClsID, int nObjID,
                      std::optional<int> nSeqNr = std::nullopt);

  // The largest sequence number among the live referrers through an ordered link, of class
  // nClsID, whose reference is field nFieldIx (-1 when none), from the numbers the engine
  // counted the last time it worked it out: they are kept with the record and follow every
  // referrer of that class that comes, goes or is renumbered with its number known, and are
  // dropped on any other change of the link's referrers. The engine reads and keeps them under
  // a lock of its own.
  std::optional<int> KeptMaxSequenceNr(const CTTableLink* pLink, int nClsID, int nFieldIx) const;
  void KeepSequenceNrs(const CTTableLink* pLink, int nClsID, int nFieldIx,
                       std::map<int, int> counts) const;
  // A referrer through pLink changed its sequence number (or came or went unseen).
  void ForgetMaxSequenceNr(const CTTableLink* pLink);
  // A referrer of class nClsID through pLink, staying, went from number nOld to nNew.
  void RenumberReferrer(const CTTableLink* pLink, int nClsID, int nOld, int nNew);

  // Collects, depth first, every record that refers to this one through a link with cascade
  // deletion or with referential integrity, and theirs in turn. Works with an explicit stack, so a long chain cannot exhaust
  // the call stack.
  void AddDependents(CTTransactionLayer* pTopLayer, CTDependents& pLstLst) const;
  // Takes this record out of the referrer lists of the records it refers to, as seen from
  // pTopLayer and from every layer below it.
  void RemoveReferences(CTTransactionLayer* pTopLayer) const;
  // Puts this record into the referrer lists of the records it refers to, as seen from pLayer
  // and from every layer below it.
  void RegisterReferences(CTTransactionLayer* pLayer) const;

  // A debugging description (ID, status, referrers).
  QString Dump() const;

private:
  // Calls f(link, field index, class index, ID) for every linked field holding a set reference.
  template <class F>
  void forEachReference(F&& f) const;

  // The referrer list's entries counted by link and referrer, made when a long list is first
  // searched and kept up to date with it from then on: a record that thousands of records
  // refer to (a project) finds an entry without walking the list.
  struct ReferrerKey {
    const CTTableLink* link;
    int cls, id;
    bool operator==(const ReferrerKey& o) const {
      return link == o.link && cls == o.cls && id == o.id;
    }
  };
  struct ReferrerKeyHash {
    std::size_t operator()(const ReferrerKey& k) const {
      return std::hash<const void*>()(k.link) ^ std::hash<std::uint64_t>()(RecordKey(k.cls, k.id));
    }
  };
  using ReferrerCounts = std::unordered_map<ReferrerKey, int, ReferrerKeyHash>;
  struct KeptSeqNr {
    const CTTableLink* link;
    int cls, fieldIx;
    std::map<int, int> counts;  // how many referrers carry each number
  };
  // The kept numbers of pLink follow a referrer of class nClsID: nOld leaves, nNew comes (each
  // when given); kept numbers of other classes, or that do not hold nOld, are dropped.
  void followSequenceNr(const CTTableLink* pLink, int nClsID, std::optional<int> nOld,
                        std::optional<int> nNew);
  ReferrerCounts* referrerCounts();  // nullptr for a short list

  int v_id = -1;
  CTTableInfo* v_tblInfo;
  CTValueList v_values;
  ObjectList v_referrers;  // owned CTDbRelation entries
  std::unique_ptr<ReferrerCounts> v_referrerCounts;
  mutable std::vector<KeptSeqNr> v_keptSeqNrs;
  int v_status = 0;
};

class CTElemDbObjectMap : public CTObjectDict {
public:
  explicit CTElemDbObjectMap(CTTableInfo* pTblInfo);

  // Also sets the maximum ID to 0.
  void RemoveAll(bool bFreeElements) override;
  CTElemDbObject* FindObject(int nObjID) const {
    return static_cast<CTElemDbObject*>(Lookup(nObjID));
  }
  // A new record in the map: a non-zero nTryObjID becomes its ID (raising the maximum ID when
  // larger); 0 gives the maximum ID + 1, which becomes the new maximum. A negative nTryObjID,
  // or 0 when the maximum ID is the largest Integer, raises excIDOutOfRange (nothing changes).
  CTElemDbObject* NewObject(int nTryObjID);
  // A new record in the map holding pValues (built on the table's field list); its ID is slot 0,
  // which the map does not hold yet, and raises the maximum ID when larger.
  CTElemDbObject* AdoptObject(std::unique_ptr<CTValueList> pValues);
  // The same for a whole record of the map's table, status 0 and without referrers; its ID is
  // taken from slot 0.
  CTElemDbObject* AdoptRecord(std::unique_ptr<CTElemDbObject> pRecord);

  CTTableInfo* TblInfo() const { return v_tblInfo; }
  int TableIndex() const;
  // The field list the records are read and checked with: the table's own, or the file's field
  // list of a map built while reading (entries borrowed; the list itself is kept by the map).
  void SetAllFieldInfo(std::unique_ptr<ObjectList> pFields);
  const ObjectList* GetAllFieldInfo() const { return v_allFieldInfo; }
  void SetNbFields(int n) { v_nbFields = n; }
  int GetNbFields() const { return v_nbFields; }
  void SetMaxID(int n) { v_maxID = n; }
  int GetMaxID() const { return v_maxID; }

  // Slot count of every new map's pages: 499 unless set; values of 8 or less are ignored.
  static void SetTableSize(unsigned n);
  static unsigned GetTableSize();

  // Checks every linked field of pVals from index 1. While a file is read (pTmpClasses: the
  // file's maps by the file's class index), the class indexes in pVals are the file's and are
  // turned into current ones; a class index outside 0..kMaxClassIndex, an ID below 1, or a
  // reference into a table of this database whose record is missing, becomes the empty reference
  // (0, 0) on a link without referential integrity. Referential integrity: a missing target
  // raises excRelRequired, except while a file is read with automatic correction, when the
  // answer is false (the record is to be dropped). A one-to-one link that already has another
  // referrer raises excOneToOne. pVals changes only when the check passes. pStoredVals (an
  // update: the values the record holds now, on the same field list) spares the references
  // that stay as they are.
  bool CheckIntegrity(CTTransactionLayer* pTopLayer, CTValueList& pVals,
                      const ObjectList* pTmpClasses,
                      const CTValueList* pStoredVals = nullptr) const;
  bool CheckIntegrity1Field(CTTransactionLayer* pTopLayer, int nMyCls, int nMyID,
                            const CTValueList& pNewVals, CTTableLink* pLink, int nFieldIx) const;
  // The same for an explicit target pair. bDropMissing: a missing target answers false.
  static bool CheckTarget(CTTransactionLayer* pTopLayer, int nMyCls, int nMyID, int nToCls,
                          int nToID, CTTableLink* pLink, bool bDropMissing);
  // True when a field with referential integrity names a record (ID above 0) of a table that has
  // no map in the layer.
  bool IsOrphan(CTTransactionLayer* pTopLayer, const CTValueList& pVals) const;

  // Moves this record's referrer entries from the old references (none when pOldVals is absent)
  // to the new ones; nMyID is slot 0 of pNewVals.
  void StoreReferences(CTTransactionLayer* pTopLayer, const CTValueList& pNewVals,
                       const CTValueList* pOldVals) const;
  void StoreReference1Field(CTTransactionLayer* pTopLayer, int nMyCls, int nMyID,
                            const CTValueList& pNewVals, const CTValueList* pOldVals,
                            CTTableLink* pLink, int nFieldIx) const;
  // nNewSeqNr: the record's sequence number on an ordered link, when known.
  static void MoveReference(CTTransactionLayer* pTopLayer, int nMyCls, int nMyID, int nOldCls,
                            int nOldID, int nNewCls, int nNewID, CTTableLink* pLink,
                            std::optional<int> nNewSeqNr = std::nullopt,
                            std::optional<int> nOldSeqNr = std::nullopt);
  // Registers a record just read in the referrer lists of its targets (no duplicate test).
  void StoreReferencesAtRead(CTTransactionLayer* pTopLayer, const CTValueList& pNewVals) const;

  QString Dump() const;

private:
  CTTableInfo* v_tblInfo;
  const ObjectList* v_allFieldInfo;
  std::unique_ptr<ObjectList> m_ownFieldList;
  int v_nbFields;
  int v_maxID = 0;
};

// One map per class index; empty entries for abstract tables and tables of other databases.
class CTElemDbObjectMapArray : public ObjectList {
public:
  CTElemDbObjectMapArray() = default;
  ~CTElemDbObjectMapArray() override;  // destroys the maps and so their records
  CTElemDbObjectMapArray(const CTElemDbObjectMapArray&) = delete;
  CTElemDbObjectMapArray& operator=(const CTElemDbObjectMapArray&) = delete;

  // nullptr for an index outside the array or without map.
  CTElemDbObjectMap* Map(int nClsID) const {
    return nClsID >= 0 && nClsID < Count() ? ItemAs<CTElemDbObjectMap>(nClsID) : nullptr;
  }
};
