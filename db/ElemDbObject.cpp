/*
 * Holds the database's records in memory, one map per table keyed by record ID, and keeps on each
 * record a list of the records that refer to it. A reference is a pair of neighbouring slots,
 * class index then ID, followed by a sequence number when the link is ordered. Storing a record
 * goes through CheckIntegrity, which tests its targets, and StoreReferences, which moves its entry
 * from the old target's referrer list to the new one's. Deleting uses the same lists the other way
 * round: AddDependents collects what has to go too, and RemoveReferences takes a record off its
 * targets. Targets are looked up through the transaction layers, from the top one down to its
 * parents where a change concerns them all.
 */
#include "db/ElemDbObject.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "db/DbException.h"
#include "db/MemDbEngine.h"
#include "db/TableInfo.h"
#include "db/TransactionLayer.h"
#include "db/ValueList.h"

namespace {
// Read when a map is constructed, so a change through SetTableSize reaches later maps and leaves
// existing ones as they are.
unsigned g_tableSize = 499;

// The key function handed to the dictionary. It reads the record's ID, which is why NewObject and
// AdoptRecord set the ID before they call Add.
int recordID(const CTObject* p) { return static_cast<const CTElemDbObject*>(p)->GetID(); }

std::uint64_t keyOf(int nClsID, int nObjID) { return RecordKey(nClsID, nObjID); }

// Class index 0 is a valid target; it is the ID that must be above 0. The pair 0/0 written by
// CheckIntegrity therefore counts as no reference.
bool refSet(int nCls, int nID) { return nCls >= 0 && nID > 0; }

QString fromTableName(const CTTableLink* pLink) {
  return pLink && pLink->GetFromTable() ? pLink->GetFromTable()->GetTableName() : QString();
}

// The linked fields of a value list of table t: the class-index half of each reference pair.
// Values on the table's own field list take the table's list of references; any other field
// list (a file's) is walked field by field.
template <class F>
void forEachLinkedField(const CTTableInfo* t, const CTValueList& vals, F&& f) {
  const ObjectList* model = vals.Model();
  if (!model) return;
  // The shortcut holds only when the values lie on this very list object, because the stored
  // positions are positions in it. A table without such a list of references falls through to the
  // walk below.
  if (t && model == &t->GetFieldInfo()) {
    if (const std::vector<CTLinkedField>* linked = t->LinkedFields()) {
      const int n = vals.Count();
      // Both halves of the pair must exist, so a value list shorter than the field list ends
      // without a read past its last slot.
      for (const CTLinkedField& lf : *linked)
        if (lf.ix + 1 < n) f(lf.link, lf.ix);
      return;
    }
  }
  ForEachLinkedField(*model, vals.Count(), [&](int i, CTTableLink* link) { f(link, i); });
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// CTDependents

bool CTDependents::Add(int nClsID, int nObjID) {
  // The class index becomes a position in lists, so a negative one is refused before it is used.
  if (nClsID < 0) return false;
  // False for a record already held. AddDependents relies on this to end when records refer to
  // each other in a circle.
  if (!seen.insert(keyOf(nClsID, nObjID)).second) return false;
  // The lists grow up to the class index: adding class 5 to an empty set makes six lists, the
  // first five empty.
  if (static_cast<int>(lists.size()) <= nClsID) lists.resize(static_cast<std::size_t>(nClsID) + 1);
  lists[static_cast<std::size_t>(nClsID)].push_back(nObjID);
  return true;
}

bool CTDependents::Contains(int nClsID, int nObjID) const {
  return seen.count(keyOf(nClsID, nObjID)) > 0;
}

// ---------------------------------------------------------------------------------------------
// CTElemDbObject

CTElemDbObject::CTElemDbObject(CTTableInfo* pTblInfo, bool bNoInitValues)
    : v_tblInfo(pTblInfo), v_values(pTblInfo, bNoInitValues) {}

// Takes over the contents of pValues, which must not be null, and reads the ID from slot 0.
CTElemDbObject::CTElemDbObject(CTTableInfo* pTblInfo, std::unique_ptr<CTValueList> pValues)
    : v_tblInfo(pTblInfo), v_values(std::move(*pValues)) {
  v_id = v_values.GetIntegerValue(0);
}

// The record owns its referrer entries, though not the records they name.
CTElemDbObject::~CTElemDbObject() { v_referrers.ClearAndDestroy(); }

// The copy gets referrer entries of its own, so that changing one record's list leaves the other's
// alone. Counts and kept sequence numbers are not carried over; they are built again when needed.
std::unique_ptr<CTElemDbObject> CTElemDbObject::Copy(const CTElemDbObject& pObj) {
  auto c = std::make_unique<CTElemDbObject>(pObj.v_tblInfo);
  c->v_status = pObj.v_status;
  c->CopyValuesFromList(pObj.v_values, true);
  for (const CTDbRelation* r : pObj.v_referrers.As<CTDbRelation>())
    c->AppendReferrer(r->v_model, r->v_refClsID, r->v_refObjID);
  return c;
}

void CTElemDbObject::CopyValuesFromList(const CTValueList& pValues, bool bBinariesAlso) {
  v_values.CopyValues(pValues, 0, true, bBinariesAlso);
  // v_id repeats slot 0 and has to be read again after the values were replaced.
  v_id = v_values.GetIntegerValue(0);
}

void CTElemDbObject::SetID(int nID) {
  v_values.SetIntegerValue(0, nID);
  v_id = nID;
}

int CTElemDbObject::TableIndex() const { return v_tblInfo->GetTableIndex(); }

namespace {
// From this many entries a referrer list is searched through its counts.
constexpr int kCountedReferrers = 32;
}  // namespace

// Answers nullptr while the list is shorter than the threshold. Once built, the counts stay even
// if the list shrinks, and AppendReferrer and RemoveReferrer must keep them in step with it.
CTElemDbObject::ReferrerCounts* CTElemDbObject::referrerCounts() {
  if (v_referrerCounts) return v_referrerCounts.get();
  if (v_referrers.Count() < kCountedReferrers) return nullptr;
  v_referrerCounts = std::make_unique<ReferrerCounts>();
  for (const CTDbRelation* r : v_referrers.As<CTDbRelation>())
    ++(*v_referrerCounts)[{r->v_model, r->v_refClsID, r->v_refObjID}];
  return v_referrerCounts.get();
}

// Uses the counts if they exist but does not build them, being const; AddReferrer calls
// referrerCounts first for that reason. A key present in the counts means at least one entry, so
// no key may stay behind with a count of zero.
bool CTElemDbObject::HasReferrer(const CTTableLink* pLink, int nClsID, int nObjID) const {
  if (v_referrerCounts) return v_referrerCounts->count({pLink, nClsID, nObjID}) != 0;
  for (const CTDbRelation* r : v_referrers.As<CTDbRelation>())
    if (r->v_model == pLink && r->v_refClsID == nClsID && r->v_refObjID == nObjID) return true;
  return false;
}

// Adds without looking for an equal entry, so the caller must know there is none or accept a
// second one. The newcomer's sequence number is unknown here, hence the link's kept numbers are
// dropped.
void CTElemDbObject::AppendReferrer(CTTableLink* pLink, int nClsID, int nObjID) {
  auto* r = new CTDbRelation(pLink);
  r->v_refClsID = nClsID;
  r->v_refObjID = nObjID;
  v_referrers.Add(r);
  if (v_referrerCounts) ++(*v_referrerCounts)[{pLink, nClsID, nObjID}];
  ForgetMaxSequenceNr(pLink);
}

// Adds the entry unless an equal one exists, so registering the same reference twice leaves one
// entry. With nSeqNr the kept numbers are carried on; without it they are forgotten.
void CTElemDbObject::AddReferrer(CTTableLink* pLink, int nClsID, int nObjID,
                                 std::optional<int> nSeqNr) {
  referrerCounts();
  if (HasReferrer(pLink, nClsID, nObjID)) {
    ForgetMaxSequenceNr(pLink);  // the entry stays, the referrer's number may not
    return;
  }
  // The kept numbers of the link follow a newcomer whose number is known.
  std::vector<KeptSeqNr> kept;
  // AppendReferrer forgets this link's kept numbers, so they are moved out before the call and put
  // back after it.
  if (nSeqNr)
    for (KeptSeqNr& k : v_keptSeqNrs)
      if (k.link == pLink) kept.push_back(std::move(k));
  AppendReferrer(pLink, nClsID, nObjID);
  for (KeptSeqNr& k : kept) v_keptSeqNrs.push_back(std::move(k));
  if (nSeqNr) followSequenceNr(pLink, nClsID, std::nullopt, nSeqNr);
}

void CTElemDbObject::RemoveReferrer(const CTTableLink* pLink, int nClsID, int nObjID,
                                    std::optional<int> nSeqNr) {
  // With the counts the walk (from the newest entry, where a recent referrer is) ends at the
  // last such entry.
  ReferrerCounts* counts = referrerCounts();
  // The number of equal entries still to remove; -1 never reaches 0, so without counts the whole
  // list is walked. With three equal entries it starts at 3 and the loop stops after the third.
  int left = -1;  // unknown
  if (counts) {
    auto it = counts->find({pLink, nClsID, nObjID});
    if (it == counts->end()) return;
    // The number is taken before the key is erased. The whole key goes because the loop removes
    // every equal entry.
    left = it->second;
    counts->erase(it);
  }
  bool removed = false;
  // Going downwards, a deletion moves only entries already looked at, so no index is skipped.
  for (int i = v_referrers.Count() - 1; i >= 0 && left != 0; --i) {
    auto* r = v_referrers.ItemAs<CTDbRelation>(i);
    if (r->v_model == pLink && r->v_refClsID == nClsID && r->v_refObjID == nObjID) {
      v_referrers.Delete(i);
      delete r;
      removed = true;
      if (left > 0) --left;
    }
  }
  // Nothing was removed, so the kept numbers still hold. This matters when a caller asks again for
  // an entry that is already gone.
  if (!removed) return;
  if (nSeqNr)
    followSequenceNr(pLink, nClsID, nSeqNr, std::nullopt);
  else
    ForgetMaxSequenceNr(pLink);
}

// Tells two cases apart: nullopt means nothing is kept and the referrers must be looked at, -1
// means it is known that none has a number. Otherwise the answer is the last key of the sorted
// map: counts of {1: 2, 4: 1} give 4.
std::optional<int> CTElemDbObject::KeptMaxSequenceNr(const CTTableLink* pLink, int nClsID,
                                                     int nFieldIx) const {
  for (const KeptSeqNr& k : v_keptSeqNrs)
    if (k.link == pLink && k.cls == nClsID && k.fieldIx == nFieldIx)
      return k.counts.empty() ? -1 : k.counts.rbegin()->first;
  return std::nullopt;
}

// Replaces what was kept for the same link, class and field, so there is one set of counts for
// each combination. It is const because the counts are derived from the referrers and are no part
// of the record's values.
void CTElemDbObject::KeepSequenceNrs(const CTTableLink* pLink, int nClsID, int nFieldIx,
                                     std::map<int, int> counts) const {
  for (KeptSeqNr& k : v_keptSeqNrs)
    if (k.link == pLink && k.cls == nClsID && k.fieldIx == nFieldIx) {
      k.counts = std::move(counts);
      return;
    }
  v_keptSeqNrs.push_back({pLink, nClsID, nFieldIx, std::move(counts)});
}

void CTElemDbObject::followSequenceNr(const CTTableLink* pLink, int nClsID, std::optional<int> nOld,
                                      std::optional<int> nNew) {
  // Returning true drops the kept counts, which is always allowed since they can be made again;
  // wrong counts would give a wrong largest number. Example: {3: 1, 5: 2} with old 5 and new 6
  // becomes {3: 1, 5: 1, 6: 1}, and the largest is now 6.
  std::erase_if(v_keptSeqNrs, [&](KeptSeqNr& k) {
    if (k.link != pLink) return false;
    if (k.cls != nClsID) return true;  // the referrer may or may not be of that class
    if (nOld) {
      auto it = k.counts.find(*nOld);
      if (it == k.counts.end()) return true;  // not what was counted
      // A number nobody carries any more must leave the map, since KeptMaxSequenceNr takes the
      // last key without looking at its count.
      if (--it->second == 0) k.counts.erase(it);
    }
    if (nNew) ++k.counts[*nNew];
    return false;
  });
}

void CTElemDbObject::RenumberReferrer(const CTTableLink* pLink, int nClsID, int nOld, int nNew) {
  if (!v_keptSeqNrs.empty()) followSequenceNr(pLink, nClsID, nOld, nNew);
}

// Afterwards KeptMaxSequenceNr answers nullopt for the link until KeepSequenceNrs is called again.
void CTElemDbObject::ForgetMaxSequenceNr(const CTTableLink* pLink) {
  if (v_keptSeqNrs.empty()) return;
  std::erase_if(v_keptSeqNrs, [&](const KeptSeqNr& k) { return k.link == pLink; });
}

// Passes on set references only: the link, the slot of the class index, and the pair itself.
template <class F>
void CTElemDbObject::forEachReference(F&& f) const {
  forEachLinkedField(v_tblInfo, v_values, [&](CTTableLink* link, int i) {
    const int cls = v_values.GetIntegerValue(i);
    const int id = v_values.GetIntegerValue(i + 1);
    if (refSet(cls, id)) f(link, i, cls, id);
  });
}

// Collects what must be deleted along with this record, depth first. If 2 and 3 refer to 1, and 4
// refers to 2, the records are added as 2, 4, 3. The starting record is not added beforehand, so
// in a circle of references it can turn up in the result itself.
void CTElemDbObject::AddDependents(CTTransactionLayer* pTopLayer, CTDependents& pLstLst) const {
  // The explicit stack holds each record being visited and the next referrer entry to look at,
  // which gives the same order as visiting the referrers recursively.
  struct Frame {
    const CTElemDbObject* rec;
    int next;
  };
  std::vector<Frame> stack{{this, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    const ObjectList& refs = top.rec->v_referrers;
    if (top.next >= refs.Count()) {
      stack.pop_back();
      continue;
    }
    // The position is advanced before a new frame is pushed. The push can move the stack's memory,
    // after which top must not be used.
    const CTDbRelation* r = refs.ItemAs<CTDbRelation>(top.next++);
    // A referrer through a link with referential integrity goes as well: its required reference
    // would dangle, and the next load would drop it all the same (with what depends on it), so
    // that what is saved would not be what loads.
    if (!r->v_model || !(r->v_model->IsCascadeDelete() || r->v_model->HasRefIntegrity())) continue;
    // The referrer is looked up from the top layer; an entry whose record is not found there is
    // passed over.
    const CTElemDbObject* dep = pTopLayer->FindObject(r->v_refClsID, r->v_refObjID);
    if (!dep || !pLstLst.Add(r->v_refClsID, r->v_refObjID)) continue;
    stack.push_back({dep, 0});
  }
}

// Takes this record off its targets in the given layer and in each parent, since a layer may hold
// its own copy of a target with its own referrer list.
void CTElemDbObject::RemoveReferences(CTTransactionLayer* pTopLayer) const {
  const int myCls = TableIndex();
  forEachReference([&](CTTableLink* link, int i, int cls, int id) {
    // The number this record carries is the one the target seen from the top has counted.
    std::optional<int> seqNr;
    if (link->IsOrdered() && i + 2 < v_values.Count()) seqNr = v_values.GetIntegerValue(i + 2);
    // The number is valid for the first layer only. It is reset before going to the parent, where
    // RemoveReferrer then forgets the kept numbers rather than count with a wrong one.
    for (CTTransactionLayer* l = pTopLayer; l; l = l->GetParent(), seqNr.reset())
      if (CTElemDbObject* target = l->FindObject(cls, id))
        target->RemoveReferrer(link, myCls, v_id, seqNr);
  });
}

// The counterpart of RemoveReferences. If two layers answer with the same target, the second
// AddReferrer finds the entry and adds nothing.
void CTElemDbObject::RegisterReferences(CTTransactionLayer* pLayer) const {
  const int myCls = TableIndex();
  forEachReference([&](CTTableLink* link, int, int cls, int id) {
    for (CTTransactionLayer* l = pLayer; l; l = l->GetParent())
      if (CTElemDbObject* target = l->FindObject(cls, id)) target->AddReferrer(link, myCls, v_id);
  });
}

// An updated record 7 with one referrer, record 12 of class 3, gives "ID 7 UPDATED <- 3:12".
QString CTElemDbObject::Dump() const {
  QString s = QStringLiteral("ID %1").arg(v_id);
  if (v_status & INSERTED) s += QStringLiteral(" INSERTED");
  if (v_status & UPDATED) s += QStringLiteral(" UPDATED");
  if (v_status & DELETED) s += QStringLiteral(" DELETED");
  for (const CTDbRelation* r : v_referrers.As<CTDbRelation>())
    s += QStringLiteral(" <- %1:%2").arg(r->v_refClsID).arg(r->v_refObjID);
  return s;
}

// ---------------------------------------------------------------------------------------------
// CTElemDbObjectMap

CTElemDbObjectMap::CTElemDbObjectMap(CTTableInfo* pTblInfo)
    : CTObjectDict(g_tableSize, &recordID),
      v_tblInfo(pTblInfo),
      v_allFieldInfo(&pTblInfo->GetFieldInfo()),
      v_nbFields(pTblInfo->GetFieldCount()) {}

// Sizes of 8 or less are ignored without a message.
void CTElemDbObjectMap::SetTableSize(unsigned n) {
  if (n > 8) g_tableSize = n;
}
unsigned CTElemDbObjectMap::GetTableSize() { return g_tableSize; }

void CTElemDbObjectMap::RemoveAll(bool bFreeElements) {
  CTObjectDict::RemoveAll(bFreeElements);
  // Numbering starts again at 1.
  v_maxID = 0;
}

int CTElemDbObjectMap::TableIndex() const { return v_tblInfo->GetTableIndex(); }

// A null list switches back to the table's own fields. The pointer is set again at once because
// the move frees the list it may have pointed to.
void CTElemDbObjectMap::SetAllFieldInfo(std::unique_ptr<ObjectList> pFields) {
  m_ownFieldList = std::move(pFields);
  v_allFieldInfo = m_ownFieldList ? m_ownFieldList.get() : &v_tblInfo->GetFieldInfo();
}

// Makes a record with the table's defaults; 0 asks for the next free number. With a largest ID of
// 7, asking for 0 gives 8, 12 gives 12 and raises the largest to 12, and 5 leaves it at 7.
CTElemDbObject* CTElemDbObjectMap::NewObject(int nTryObjID) {
  int id = nTryObjID;
  // IDs run from 1 to the largest Integer; the next ID after that one does not exist.
  if (id < 0) CTDbException::RaiseExc(excIDOutOfRange, QString::number(id));
  // Tested before the addition below, which would overflow. Nothing has been changed yet when
  // either check raises.
  if (id == 0 && v_maxID >= std::numeric_limits<int>::max())
    CTDbException::RaiseExc(excIDOutOfRange, QStringLiteral("%1 + 1").arg(v_maxID));
  if (id == 0) {
    id = v_maxID + 1;
    v_maxID = id;
  } else if (id > v_maxID) {
    v_maxID = id;
  }
  auto* rec = new CTElemDbObject(v_tblInfo);
  rec->SetID(id);
  Add(rec);
  return rec;
}

CTElemDbObject* CTElemDbObjectMap::AdoptObject(std::unique_ptr<CTValueList> pValues) {
  return AdoptRecord(std::make_unique<CTElemDbObject>(v_tblInfo, std::move(pValues)));
}

// Takes ownership of a finished record. The ID is taken from slot 0 again in case the values were
// changed after construction, and the largest ID is raised if needed so that NewObject does not
// hand this one out again.
CTElemDbObject* CTElemDbObjectMap::AdoptRecord(std::unique_ptr<CTElemDbObject> pRecord) {
  CTElemDbObject* rec = pRecord.release();
  rec->SetID(rec->Values().GetIntegerValue(0));
  if (rec->GetID() > v_maxID) v_maxID = rec->GetID();
  Add(rec);
  return rec;
}

// True means the reference may stand. A missing target gives false with bDropMissing and raises
// without it; a second referrer of a one-to-one target raises in both cases.
bool CTElemDbObjectMap::CheckTarget(CTTransactionLayer* pTopLayer, int nMyCls, int nMyID,
                                    int nToCls, int nToID, CTTableLink* pLink, bool bDropMissing) {
  // A table of another database (or beyond the tables) is not this engine's to check.
  if (nToCls >= 0 && !pTopLayer->Map(nToCls)) return true;
  const CTElemDbObject* target = pTopLayer->FindObject(nToCls, nToID);
  if (!target) {
    if (bDropMissing) return false;
    CTDbException::RaiseExc(excRelRequired, fromTableName(pLink));
  }
  if (pLink->IsOneToOne()) {
    // The record's own entry does not count as a conflict, so a record already registered with its
    // target can be checked again.
    for (const CTDbRelation* r : target->Referrers().As<CTDbRelation>())
      if (r->v_model == pLink && (r->v_refClsID != nMyCls || r->v_refObjID != nMyID))
        CTDbException::RaiseExc(excOneToOne, fromTableName(pLink));
  }
  return true;
}

// Missing targets are not tolerated here, so the method answers true or raises.
bool CTElemDbObjectMap::CheckIntegrity1Field(CTTransactionLayer* pTopLayer, int nMyCls, int nMyID,
                                             const CTValueList& pNewVals, CTTableLink* pLink,
                                             int nFieldIx) const {
  return CheckTarget(pTopLayer, nMyCls, nMyID, pNewVals.GetIntegerValue(nFieldIx),
                     pNewVals.GetIntegerValue(nFieldIx + 1), pLink, false);
}

// With pTmpClasses the record comes from a file: its class indexes are translated, and references
// that lead nowhere are cleared or make the method answer false. Without it the values are checked
// and left unchanged. pStoredVals, the record as stored so far, spares unchanged references the
// check.
bool CTElemDbObjectMap::CheckIntegrity(CTTransactionLayer* pTopLayer, CTValueList& pVals,
                                       const ObjectList* pTmpClasses,
                                       const CTValueList* pStoredVals) const {
  const bool reading = pTmpClasses != nullptr;
  // Dropping records silently is for repairing files only; a change made by the program must
  // hear about a broken reference.
  const bool dropMissing = reading && CTMemDbEngine::GetAutoCorrect();
  const int myCls = TableIndex();
  const int myID = pVals.GetIntegerValue(0);
  struct Pending {
    int ix, cls, id;
  };
  std::vector<Pending> pending;
  bool ok = true;
  forEachLinkedField(v_tblInfo, pVals, [&](CTTableLink* link, int i) {
    // The walk over the fields cannot be broken off, so after a failure the remaining fields are
    // passed over.
    if (!ok) return;
    int cls = pVals.GetIntegerValue(i);
    int id = pVals.GetIntegerValue(i + 1);
    if (reading) {
      // The file's class index is a position in pTmpClasses, and the map found there knows the
      // index in use now: a file's 3 may be 5 today. Without a map at that position the number
      // stays as it is.
      if (cls >= 0 && cls < pTmpClasses->Count()) {
        if (auto* m = pTmpClasses->ItemAs<CTElemDbObjectMap>(cls)) cls = m->TableIndex();
      }
      // An index out of range or an ID below 1 becomes 0/0, so the lookups below get no wild index
      // from the file.
      if (cls < 0 || cls > kMaxClassIndex || id <= 0) cls = id = 0;
    }
    if (link->HasRefIntegrity()) {
      // A reference the stored record already holds passed when it was stored, and stays
      // sound: removing its target removes the record too, and no second referrer of a
      // one-to-one target gets past this check while the record refers to it.
      if (!reading && pStoredVals && i + 1 < pStoredVals->Count() &&
          pStoredVals->GetIntegerValue(i) == cls && pStoredVals->GetIntegerValue(i + 1) == id)
        return;
      if (!CheckTarget(pTopLayer, myCls, myID, cls, id, link, dropMissing)) ok = false;
    } else if (reading && cls != 0 && pTopLayer->Map(cls) && !pTopLayer->FindObject(cls, id)) {
      cls = id = 0;  // a dangling reference into this database refers to nothing
    }
    if (reading) pending.push_back({i, cls, id});
  });
  if (!ok) return false;
  // The new pairs are written only after all fields have passed, so a rejected record keeps the
  // values it came with.
  for (const Pending& p : pending) {
    pVals.SetIntegerValue(p.ix, p.cls);
    pVals.SetIntegerValue(p.ix + 1, p.id);
  }
  return true;
}

// Finds records with a required reference into a table that has no map here. CheckTarget lets such
// references pass, so they need this separate question.
bool CTElemDbObjectMap::IsOrphan(CTTransactionLayer* pTopLayer, const CTValueList& pVals) const {
  bool orphan = false;
  forEachLinkedField(v_tblInfo, pVals, [&](CTTableLink* link, int i) {
    if (orphan || !link->HasRefIntegrity()) return;
    const int cls = pVals.GetIntegerValue(i);
    const int id = pVals.GetIntegerValue(i + 1);
    if (id > 0 && cls >= 0 && !pTopLayer->Map(cls)) orphan = true;
  });
  return orphan;
}

void CTElemDbObjectMap::MoveReference(CTTransactionLayer* pTopLayer, int nMyCls, int nMyID,
                                      int nOldCls, int nOldID, int nNewCls, int nNewID,
                                      CTTableLink* pLink, std::optional<int> nNewSeqNr,
                                      std::optional<int> nOldSeqNr) {
  // Same target, so its entry stays. A changed sequence number is not noticed here;
  // StoreReference1Field deals with that before the call.
  if (nOldCls == nNewCls && nOldID == nNewID) return;
  // An end that is not set is skipped: a new record comes with -1/-1 as its old target and is only
  // added, while a cleared reference is only removed.
  if (refSet(nOldCls, nOldID))
    if (CTElemDbObject* t = pTopLayer->FindObject(nOldCls, nOldID))
      t->RemoveReferrer(pLink, nMyCls, nMyID, nOldSeqNr);
  if (refSet(nNewCls, nNewID))
    if (CTElemDbObject* t = pTopLayer->FindObject(nNewCls, nNewID))
      t->AddReferrer(pLink, nMyCls, nMyID, nNewSeqNr);
}

void CTElemDbObjectMap::StoreReference1Field(CTTransactionLayer* pTopLayer, int nMyCls, int nMyID,
                                             const CTValueList& pNewVals,
                                             const CTValueList* pOldVals, CTTableLink* pLink,
                                             int nFieldIx) const {
  const int oldCls = pOldVals ? pOldVals->GetIntegerValue(nFieldIx) : -1;
  const int oldID = pOldVals ? pOldVals->GetIntegerValue(nFieldIx + 1) : -1;
  const int newCls = pNewVals.GetIntegerValue(nFieldIx);
  const int newID = pNewVals.GetIntegerValue(nFieldIx + 1);
  // The sequence number of an ordered link, which the target's kept largest number follows.
  std::optional<int> seqNr, oldSeqNr;
  if (pLink->IsOrdered() && nFieldIx + 2 < pNewVals.Count()) {
    seqNr = pNewVals.GetIntegerValue(nFieldIx + 2);
    if (pOldVals && nFieldIx + 2 < pOldVals->Count())
      oldSeqNr = pOldVals->GetIntegerValue(nFieldIx + 2);
    // The target is unchanged but the number is not, a case MoveReference leaves at once. Going
    // from 4 to 9, the target's kept counts lose a 4 and gain a 9; if the old number is unknown,
    // they are forgotten.
    if (oldCls == newCls && oldID == newID && refSet(newCls, newID) && seqNr != oldSeqNr) {
      if (CTElemDbObject* t = pTopLayer->FindObject(newCls, newID)) {
        if (oldSeqNr)
          t->RenumberReferrer(pLink, nMyCls, *oldSeqNr, *seqNr);
        else
          t->ForgetMaxSequenceNr(pLink);
      }
    }
  }
  MoveReference(pTopLayer, nMyCls, nMyID, oldCls, oldID, newCls, newID, pLink, seqNr, oldSeqNr);
}

// The fields are those of the new values, and the old ones are read at the same positions, so both
// lists must have the same layout. Without pOldVals each set reference is simply added.
void CTElemDbObjectMap::StoreReferences(CTTransactionLayer* pTopLayer, const CTValueList& pNewVals,
                                        const CTValueList* pOldVals) const {
  const int myCls = TableIndex();
  const int myID = pNewVals.GetIntegerValue(0);
  forEachLinkedField(v_tblInfo, pNewVals, [&](CTTableLink* link, int i) {
    StoreReference1Field(pTopLayer, myCls, myID, pNewVals, pOldVals, link, i);
  });
}

// Registers a record just read with its targets, without the search for an equal entry that
// AddReferrer makes. Each record must therefore pass through here once, after its targets are in
// their maps; a target not found is passed over.
void CTElemDbObjectMap::StoreReferencesAtRead(CTTransactionLayer* pTopLayer,
                                              const CTValueList& pNewVals) const {
  const int myCls = TableIndex();
  const int myID = pNewVals.GetIntegerValue(0);
  forEachLinkedField(v_tblInfo, pNewVals, [&](CTTableLink* link, int i) {
    const int cls = pNewVals.GetIntegerValue(i);
    const int id = pNewVals.GetIntegerValue(i + 1);
    if (!refSet(cls, id)) return;
    if (CTElemDbObject* t = pTopLayer->FindObject(cls, id)) t->AppendReferrer(link, myCls, myID);
  });
}

QString CTElemDbObjectMap::Dump() const {
  QString s = QStringLiteral("%1 (max ID %2)\n").arg(v_tblInfo->GetTableName()).arg(v_maxID);
  ForEach([&](CTObject* o) {
    s += QStringLiteral("  ") + static_cast<CTElemDbObject*>(o)->Dump() + QLatin1Char('\n');
  });
  return s;
}

// ---------------------------------------------------------------------------------------------

CTElemDbObjectMapArray::~CTElemDbObjectMapArray() { ClearAndDestroy(); }
