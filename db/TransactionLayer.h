#pragma once
// One layer of the memory engine's stack of transactions.
//
// The bottom layer (the base) holds every record; each layer above holds copies of the records
// one transaction changed, with status bits saying what happened to them. Reading walks the
// stack from the top, so a layer's copy hides the older version below it. A layer owns the
// chain below it.

#include <QString>
#include <memory>

#include "db/ElemDbObject.h"
#include "db/ObjectList.h"

class QIODevice;
class CTTableInfo;
class CTValueList;

class CTTransactionLayer : public CTObject {
public:
  // A map for every non-empty entry of pTblInfo (CTTableInfo by class index), each taking the
  // maximum ID of the parent's map of the same class index.
  CTTransactionLayer(const ObjectList& pTblInfo, std::unique_ptr<CTTransactionLayer> pParLayer,
                     int nMsgID, int nAppUpdateCode, bool bCanRedo, int nSingleClsID,
                     int nSingleObjID);
  // A base layer: no parent, all numbers 0, no redo.
  static std::unique_ptr<CTTransactionLayer> CreateSimple(const ObjectList& pTblInfo);
  // Frees the chain below and the maps.
  ~CTTransactionLayer() override;
  CTTransactionLayer(const CTTransactionLayer&) = delete;
  CTTransactionLayer& operator=(const CTTransactionLayer&) = delete;

  void SetParent(std::unique_ptr<CTTransactionLayer> p) { v_parentLayer = std::move(p); }
  CTTransactionLayer* GetParent() const { return v_parentLayer.get(); }
  std::unique_ptr<CTTransactionLayer> TakeParent() { return std::move(v_parentLayer); }
  int GetDescription() const { return v_description; }
  void SetAppUpdateCode(int n) { v_updateCode = n; }
  int GetAppUpdateCode() const { return v_updateCode; }
  bool CanRedo() const { return v_canRedo; }
  int SingleClsID() const { return v_singleClsID; }
  int SingleObjID() const { return v_singleObjID; }
  void ClearSingleObject() { v_singleClsID = v_singleObjID = 0; }
  CTElemDbObjectMapArray& Maps() { return v_maps; }
  const CTElemDbObjectMapArray& Maps() const { return v_maps; }
  CTElemDbObjectMap* Map(int nClsID) const { return v_maps.Map(nClsID); }
  // Raises every map's maximum ID to at least that of pOther's map of the same class index.
  void TakeMaxIDs(const CTTransactionLayer& pOther);

  // --- Lookups ---
  // The newest live version seen from this layer; nullptr for a deletion marker, a class index
  // without map or an unknown ID.
  CTElemDbObject* FindObject(int nClsID, int nObjID) const;
  // The live records of one class index: those of the base in dictionary order, each replaced by
  // (or, for a deletion marker, taken out for) its newest version, then the records inserted
  // above, layer by layer, in dictionary order.
  void AddObjectsOfClass(int nClsID, ObjectList& pToList) const;
  int CountObjectsOfClass(int nClsID) const;
  // Calls f(const CTElemDbObject*) for the live records AddObjectsOfClass lists, in its order;
  // f must not change the layers.
  template <class F>
  void ForEachObjectOfClass(int nClsID, F&& f) const;
  // Of those, the records matching the example values (fields that differ from their defaults).
  void AddObjectsOfClassForOpsByExample(int nClsID, ObjectList& pToList,
                                        const CTValueList& pValues) const;
  static bool MatchesExample(const CTElemDbObject& pRec, const CTValueList& pValues);
  void AddOrphans(int nClsID, ObjectList& pToList) const;

  // --- Changes ---
  // The new record, or nullptr when a check failed without raising. On failure pValues is left as
  // it was.
  CTElemDbObject* InsertObject(int nClsID, CTValueList& pValues);
  // False when the record does not exist.
  bool UpdateObject(int nClsID, int nObjID, const CTValueList& pValuesNoBinaries);
  bool UpdateObjectREF(int nClsID, int nObjID, int nFieldIx, int nToClsID, int nToObjID);
  bool UpdateBinary(int nClsID, int nObjID, int nFieldIx, QIODevice* pStream);
  bool RemoveObject(int nClsID, int nObjID);
  // This layer's own live record, or a copy of the version visible below; nullptr when the
  // record does not exist (also when this layer holds its deletion marker).
  CTElemDbObject* GetWritableCopy(int nClsID, int nObjID);

  // --- Stack operations ---
  // Frees every deleted record that was inserted here (or every deleted record with
  // bRemoveDeleted); true when any record remains.
  bool Optimize(bool bRemoveDeleted);
  // Before the layer is taken off: the referrer lists return to the state of the layer below.
  void Rollback();
  // After an undone layer is put back: its referrer entries are registered again.
  void Redo();
  // Makes this layer the base by absorbing every layer below it.
  void Fold();
  bool IsEmpty() const;

  QString DebugDump() const;

private:
  std::unique_ptr<CTTransactionLayer> v_parentLayer;
  int v_description;
  int v_updateCode;
  CTElemDbObjectMapArray v_maps;
  bool v_canRedo;
  int v_singleClsID;
  int v_singleObjID;
};

template <class F>
void CTTransactionLayer::ForEachObjectOfClass(int nClsID, F&& f) const {
  const CTElemDbObjectMap* m = Map(nClsID);
  if (!m) return;
  if (!v_parentLayer) {  // one layer: its map in dictionary order, without a list
    m->ForEach([&](CTObject* o) {
      const auto* r = static_cast<const CTElemDbObject*>(o);
      if (!r->IsDeleted()) f(r);
    });
    return;
  }
  ObjectList recs;
  AddObjectsOfClass(nClsID, recs);
  for (const CTElemDbObject* r : recs.As<CTElemDbObject>()) f(r);
}
