// Arbitrary bytes read as a database file of a small fixed schema, plain and compressed. The
// reader must refuse or accept without crashing, hanging or growing beyond the input, and a
// database it accepted must save and read back to the same records.
#include <QBuffer>
#include <cstdint>
#include <cstdlib>

#include "tests/db/test_dbtext_schema.h"

namespace {

// The records and, for tables holding any, the largest ID (a file has no place for the largest
// ID of an empty table).
QByteArray canonical(const CTDbTextRecordSet& s) {
  QByteArray out;
  for (int cls = 0; cls < s.ClassSlots(); ++cls) {
    if (s.RecordCount(cls) == 0) continue;
    out += QByteArray::number(cls) + ':' + QByteArray::number(s.GetMaxID(cls)) + '\n';
    s.ForEachRecord(cls, [&](const CTValueList& v) { v.AppendTo(out); });
  }
  return out;
}

void roundTrip(const dbtext::Factory& f, const CTDbTextRecordSet& db, bool compressed,
               const CTMappingTable* mapping) {
  const CTDbTextOptions o = dbtext::programOptions(compressed, mapping);
  const QByteArray saved = dbtext::save(f, db, o);
  CTDbTextRecordSet back(f, 0);
  int dropped = -1;
  if (dbtext::load(f, back, saved, o, &dropped) != 0 || dropped != 0) std::abort();
  if (canonical(back) != canonical(db)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const dbtext::Factory factory;
  static const auto mapping = CTMappingTable::CreateProgramMapping();
  const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  // As a plain file, also with compression switched on (a plain file is still recognised).
  CTDbTextRecordSet db(factory, 0);
  const bool compressionOn = size % 2 == 1;
  if (dbtext::load(factory, db, in, dbtext::programOptions(compressionOn, mapping.get())) == 0)
    roundTrip(factory, db, size % 4 == 1, mapping.get());

  // As the compressed stream behind the signature.
  if (size % 8 == 0) {
    CTDbTextRecordSet packed(factory, 0);
    dbtext::load(factory, packed, "Bq7" + in, dbtext::programOptions(true, mapping.get()));
  }
  return 0;
}
