// Arbitrary bytes read as a database file into the memory engine itself: its transaction
// layer, its object dictionaries (with small pages now and then, so that colliding IDs fill
// overflow pages) and its referrer lists. The engine must refuse or accept without crashing,
// hanging or growing beyond the input; a database it accepted must take a removal of each of
// its tables' first records, save, and read back to the same records.
#include <QBuffer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "db/ElemDbObject.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/TransactionLayer.h"
#include "tests/db/test_dbtext_schema.h"

namespace {

class LTFuzzEngine : public CTMemDbEngine {
public:
  explicit LTFuzzEngine(CTBaseFactory* f)
      : CTMemDbEngine(f, QStringLiteral("Nolra_Programs"), QString(), false, 0) {}
  int Read(const QByteArray& data) {
    QByteArray copy = data;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    return ReadStream(&buf);
  }
};

// Every live record with its referrers, table by table, and each table's largest ID (for
// tables holding records: a file keeps no largest ID of an empty table). The records of a
// table are compared as a set: where IDs collide in a dictionary slot, a record that sat on an
// overflow page moves to the first page when it is read back after a removal freed its slot,
// so the listing order may change while the records stay the same.
QByteArray canonical(const CTMemDbEngine& e) {
  QByteArray out;
  for (int cls = 0; cls < e.Tables().Count(); ++cls) {
    if (!e.Tables().Items(cls)) continue;
    ObjectList recs;
    e.TopLayer()->AddObjectsOfClass(cls, recs);
    if (recs.IsEmpty()) continue;
    out += QByteArray::number(cls) + ':' + QByteArray::number(e.TopLayer()->Map(cls)->GetMaxID()) +
           '\n';
    std::vector<QByteArray> lines;
    for (CTElemDbObject* r : recs.As<CTElemDbObject>()) {
      // A reference without integrity to a removed record refers to nothing, as the empty
      // reference that it reads back as does.
      CTValueList v(r->Values().Model());
      v.CopyValues(r->Values(), 0, true, true);
      for (int i = 1; i + 1 < v.Count(); ++i) {
        const CTFieldInfo* f = v.Model()->ItemAs<CTFieldInfo>(i);
        if (!f || !f->GetReferenceTo() || f->GetType() != fldInteger) continue;
        const int toCls = v.GetIntegerValue(i), toID = v.GetIntegerValue(i + 1);
        if (toID > 0 && e.TopLayer()->Map(toCls) && !e.TopLayer()->FindObject(toCls, toID)) {
          v.SetIntegerValue(i, 0);
          v.SetIntegerValue(i + 1, 0);
        }
      }
      QByteArray line;
      v.AppendTo(line);
      line += QByteArray::number(r->Referrers().Count()) + '\n';
      lines.push_back(std::move(line));
    }
    std::sort(lines.begin(), lines.end());
    for (const QByteArray& line : lines) out += line;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static dbtext::Factory factory;
  static const auto mapping = CTMappingTable::CreateProgramMapping();
  static const bool installed = [] {
    CTMemDbTextFile::Install();
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTMemDbEngine::SetAutoCorrect(true);
    CTMemDbEngine::UseNameMappingTable(mapping.get());
    return true;
  }();
  (void)installed;
  const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CTMemDbEngine::UseCompression(size % 2 == 1);
  CTElemDbObjectMap::SetTableSize(size % 3 == 0 ? 31 : 5003);

  LTFuzzEngine engine(&factory);
  for (CTTableInfo* t : factory.GetTables().As<CTTableInfo>())
    if (t && !t->IsAbstract() && t->GetDbID() == 0) t->SetDbEngine(&engine);
  if (engine.Read(in) == 0) {
    // A removal of the first record of each table, through the engine's own cascade.
    for (int cls = 0; cls < engine.Tables().Count(); ++cls) {
      if (!engine.Tables().Items(cls)) continue;
      ObjectList recs;
      engine.TopLayer()->AddObjectsOfClass(cls, recs);
      if (recs.IsEmpty()) continue;
      std::unique_ptr<CTDbObject> o = factory.CreateObject(cls, 0);
      o->SetID(recs.ItemAs<CTElemDbObject>(0)->GetID());
      o->SetStatus(dosStored);
      engine.RemoveObjectCascade(o.get());
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    engine.WriteToStream(&out);
    LTFuzzEngine back(&factory);
    if (back.Read(out.data()) != 0) std::abort();
    if (back.LastReadReport().dropped != 0 || back.LastReadReport().damagedTail) std::abort();
    if (canonical(back) != canonical(engine)) std::abort();
  }
  for (CTTableInfo* t : factory.GetTables().As<CTTableInfo>())
    if (t) t->SetDbEngine(nullptr);
  return 0;
}
