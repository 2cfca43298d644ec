// Values per second written to and read from the text encoding of database files.

#include <benchmark/benchmark.h>

#include <QBuffer>

#include "db/FileIO.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

namespace {

// A record shaped like a catalogue row: mostly reals, some integers and a text.
struct Model {
  // The order of adding fixes the slot numbers that fill uses: 0 the ID, 1 to 4 integers, 5 to 16
  // reals, 17 the currency, 18 the boolean and 19 the text, 20 fields in all. The list takes over
  // the released pointers, and the destructor frees them.
  ObjectList fields;
  Model() {
    fields.Add(CTFieldInfo::CreateInteger("ID", 0).release());
    for (int i = 0; i < 4; ++i)
      fields.Add(CTFieldInfo::CreateInteger(QStringLiteral("I%1").arg(i), 0).release());
    for (int i = 0; i < 12; ++i)
      fields.Add(CTFieldInfo::CreateDouble(QStringLiteral("D%1").arg(i), 0).release());
    fields.Add(CTFieldInfo::CreateCurrency("C", 0).release());
    fields.Add(CTFieldInfo::CreateBoolean("B", false).release());
    fields.Add(CTFieldInfo::CreateUnicodeString("S", "", true).release());
  }
  ~Model() { fields.ClearAndDestroy(); }
};

void fill(CTValueList& v, int k) {
  v.SetIntegerValue(0, k + 1);
  for (int i = 1; i <= 4; ++i) v.SetIntegerValue(i, k * 37 + i);
  // Gives fractions of both signs: k = 0, i = 5 is 3.655 - 12.5 = -8.845, while k = 1, i = 16 is
  // 10.892.
  for (int i = 5; i <= 16; ++i) v.SetDoubleValue(i, (k + 1) * 0.731 * i - 12.5);
  v.SetCurrencyValue(17, 1234567 + k);
  v.SetBooleanValue(18, k & 1);
  // Quotes, a line break and a non-ASCII letter make the text more than a plain copy of
  // characters.
  v.SetUnicodeStringValue(19, QStringLiteral("Kühlleistung \"%1\"\r\nZeile").arg(k));
}

constexpr int kRecords = 1000;

void BM_WriteValues(benchmark::State& state) {
  Model m;
  std::vector<std::unique_ptr<CTValueList>> rows;
  for (int k = 0; k < kRecords; ++k) {
    rows.push_back(std::make_unique<CTValueList>(&m.fields));
    fill(*rows.back(), k);
  }
  QByteArray out;
  for (auto _ : state) {
    // clear also gives up the array's memory, so each pass includes the cost of growing it again.
    out.clear();
    for (const auto& r : rows) r->AppendTo(out);
    benchmark::DoNotOptimize(out.data());
  }
  // An item is one field value, not one record: 1000 records of 20 fields make 20,000 items a
  // pass.
  state.SetItemsProcessed(state.iterations() * kRecords * m.fields.Count());
  state.SetBytesProcessed(state.iterations() * out.size());
}
BENCHMARK(BM_WriteValues);

void BM_ReadValues(benchmark::State& state) {
  Model m;
  QByteArray text;
  for (int k = 0; k < kRecords; ++k) {
    CTValueList v(&m.fields);
    fill(v, k);
    v.AppendTo(text);
  }
  // Worked out once, outside the timed loop; the stored fields and the fields read into are the
  // same list here.
  const std::vector<int> targets = CTValueList::TargetSlots(&m.fields, &m.fields);
  CTValueList into(&m.fields);
  for (auto _ : state) {
    // A new buffer starts at the beginning of the text, so each pass reads the same 1000 records.
    QBuffer buf(&text);
    buf.open(QIODevice::ReadOnly);
    CTStreamIO io(&buf);
    for (int k = 0; k < kRecords; ++k)
      if (!into.ReadFrom(io, &m.fields, targets)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(into.GetIntegerValue(0));
  }
  state.SetItemsProcessed(state.iterations() * kRecords * m.fields.Count());
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReadValues);

}  // namespace
