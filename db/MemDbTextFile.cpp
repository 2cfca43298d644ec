/*
 * Lets the text format read and write a memory database by presenting one transaction layer as a
 * record store. ReadStream and WriteStream each build a short-lived LTEngineTextStore, on the top
 * layer for reading and on the saved layer for writing, and hand it to CTDbTextFormat with the
 * engine's class settings. During a read, StartRecord supplies an empty record to fill, TakeRecord
 * moves it into the table's map, and RecordsRead then registers the references.
 */
#include "db/MemDbTextFile.h"

#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "db/ElemDbObject.h"
#include "db/TableInfo.h"
#include "db/TransactionLayer.h"
#include "db/ValueList.h"

namespace {

// The engine's top layer seen as the record store of the text format.
class LTEngineTextStore : public IDbTextStore {
public:
  LTEngineTextStore(CTMemDbEngine& e, CTTransactionLayer& layer) : m_engine(e), m_layer(layer) {}

  // Null for an index outside the engine's tables and for a table without a map in this layer. The
  // range test comes first because it guards the list access.
  CTTableInfo* StoredTable(int nClsID) const override {
    const ObjectList& t = m_engine.Tables();
    return nClsID >= 0 && nClsID < t.Count() && m_layer.Map(nClsID) ? t.ItemAs<CTTableInfo>(nClsID)
                                                                    : nullptr;
  }
  int ClassSlots() const override { return m_engine.Tables().Count(); }
  int RecordCount(int nClsID) const override {
    int n = 0;
    // Deletion markers are entries of the map too, so they are left out: three entries with one
    // marker among them count as 2.
    if (const CTElemDbObjectMap* m = map(nClsID))
      m->ForEach([&](CTObject* o) { n += static_cast<CTElemDbObject*>(o)->IsDeleted() ? 0 : 1; });
    return n;
  }
  void ForEachRecord(int nClsID, const std::function<void(const CTValueList&)>& f) const override {
    if (const CTElemDbObjectMap* m = map(nClsID))
      m->ForEach([&](CTObject* o) {
        const auto* r = static_cast<CTElemDbObject*>(o);
        if (!r->IsDeleted()) f(r->Values());
      });
  }
  void ForEachRecordToChange(int nClsID, const std::function<void(CTValueList&)>& f) override {
    if (CTElemDbObjectMap* m = map(nClsID))
      m->ForEach([&](CTObject* o) {
        auto* r = static_cast<CTElemDbObject*>(o);
        if (!r->IsDeleted()) f(r->Values());
      });
  }
  int GetMaxID(int nClsID) const override {
    const CTElemDbObjectMap* m = map(nClsID);
    return m ? m->GetMaxID() : 0;
  }
  void SetMaxID(int nClsID, int nMaxID) override {
    if (CTElemDbObjectMap* m = map(nClsID)) m->SetMaxID(nMaxID);
  }
  void EmptyTable(int nClsID) override {
    if (CTElemDbObjectMap* m = map(nClsID)) m->RemoveAll(true);
  }
  bool HasRecord(int nClsID, int nObjID) const override {
    const CTElemDbObjectMap* m = map(nClsID);
    return m && m->FindObject(nObjID);
  }
  CTValueList* RecordValues(int nClsID, int nObjID) override {
    CTElemDbObjectMap* m = map(nClsID);
    CTElemDbObject* r = m ? m->FindObject(nObjID) : nullptr;
    return r ? &r->Values() : nullptr;
  }
  void AddRecord(int nClsID, std::unique_ptr<CTValueList> pValues) override {
    CTElemDbObjectMap* m = map(nClsID);
    if (!m || !pValues) return;
    const int id = pValues->GetIntegerValue(0);
    // Field 0 is the record's ID. It must be at least 1 and not yet in the map, and the exception
    // comes before the map is changed.
    if (id < 1 || m->FindObject(id)) CTDbException::RaiseExc(excIDUsed, QString::number(id));
    // The field lists are compared by address, so values built on an equal but separate list are
    // copied into a new record instead.
    if (pValues->Model() == &m->TblInfo()->GetFieldInfo())
      m->AdoptObject(std::move(pValues));  // the reader built them on the table's own fields
    else
      m->NewObject(id)->CopyValuesFromList(*pValues, true);
  }
  // The records are read straight into the engine's own records.
  CTValueList* StartRecord(int nClsID, bool bNoDefaults) override {
    CTElemDbObjectMap* m = map(nClsID);
    if (!m) return IDbTextStore::StartRecord(nClsID, bNoDefaults);
    // A record that was started earlier but never taken is freed here.
    m_reading = std::make_unique<CTElemDbObject>(m->TblInfo(), bNoDefaults);
    return &m_reading->Values();
  }
  void TakeRecord(int nClsID) override {
    CTElemDbObjectMap* m = map(nClsID);
    // Only a record started for this same table is adopted. Anything else is discarded and the
    // base class takes over, as it does in StartRecord for a table without a map.
    if (!m || !m_reading || m_reading->TblInfo() != m->TblInfo()) {
      m_reading.reset();
      IDbTextStore::TakeRecord(nClsID);
      return;
    }
    const int id = m_reading->Values().GetIntegerValue(0);
    if (id < 1 || m->FindObject(id)) CTDbException::RaiseExc(excIDUsed, QString::number(id));
    m->AdoptRecord(std::move(m_reading));
  }
  void DropRecord(int nClsID, int nObjID) override {
    // Remove hands the record back, so it has to be freed here; for null, delete does nothing.
    if (CTElemDbObjectMap* m = map(nClsID)) delete m->Remove(nObjID);
  }
  void RecordsRead(const std::vector<int>& clsIDs) override {
    // A record can refer to one that is read after it, so references are registered from the
    // filled maps and not as each record is taken.
    for (int c : clsIDs) {
      const CTElemDbObjectMap* m = map(c);
      if (!m) continue;
      m->ForEach([&](CTObject* o) {
        m->StoreReferencesAtRead(&m_layer, static_cast<CTElemDbObject*>(o)->Values());
      });
    }
  }

private:
  CTElemDbObjectMap* map(int nClsID) const { return m_layer.Map(nClsID); }

  CTMemDbEngine& m_engine;
  CTTransactionLayer& m_layer;
  std::unique_ptr<CTElemDbObject> m_reading;  // StartRecord's record, until taken
};

}  // namespace

CTDbTextOptions CTMemDbTextFile::EngineOptions() {
  CTDbTextOptions o;
  o.bCompression = CTMemDbEngine::GetUseCompression();
  o.szSignature = CTMemDbEngine::GetCompressionSignature();
  o.bAutoCorrect = CTMemDbEngine::GetAutoCorrect();
  o.pMapping = CTMemDbEngine::GetNameMappingTable();
  return o;
}

int CTMemDbTextFile::ReadStream(CTMemDbEngine& pEngine, QIODevice* pStream) {
  // Cleared before the first return, so that a failed read cannot show the figures of an earlier
  // one.
  m_dropped = 0;
  m_report.Clear();
  if (!pEngine.GetFactory() || !pEngine.TopLayer()) return -1;
  LTEngineTextStore store(pEngine, *pEngine.TopLayer());
  int dropped = 0;
  const int r = CTDbTextFormat::ReadStream(*pEngine.GetFactory(), store, pStream, EngineOptions(),
                                           &dropped, &m_report);
  // The count is passed on only after success, while the report is filled in directly and also
  // remains after a failure.
  if (r == 0) m_dropped = dropped;
  return r;
}

void CTMemDbTextFile::WriteStream(CTMemDbEngine& pEngine, QIODevice* pStream) {
  // There is no result to return, so a missing factory or layer is raised as an exception.
  if (!pEngine.GetFactory() || !pEngine.SavedLayer()) CTDbException::RaiseExc(excDbStructure);
  LTEngineTextStore store(pEngine, *pEngine.SavedLayer());
  CTDbTextFormat::WriteStream(*pEngine.GetFactory(), store, pStream, EngineOptions());
}

void CTMemDbTextFile::Install() {
  static CTMemDbTextFile format;  // lives for the run
  // The engine only borrows the pointer, hence the static object. All engines share it, so its
  // dropped count and report describe the latest read by any of them.
  CTMemDbEngine::SetFileFormat(&format);
}
