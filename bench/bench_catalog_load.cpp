// Loading the embedded sample catalogue as the program does at start-up, in milliseconds:
// the whole connection of the catalogue (expansion, parsing, records), and its stages apart:
// expanding the compressed resource, parsing the database text, and creating every object of
// every catalogue table as its class.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>

#include <memory>

#include "catalog/CapacityTable.h"
#include "catalog/CatalogClasses.h"
#include "db/CompressionStreams.h"
#include "db/DbTextFormat.h"
#include "db/ElemDbObject.h"
#include "db/Factory.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"
#include "db/TableInfo.h"

namespace {

const char* const kCatalogue = "Device_Database";

// The factory of the program with the engines' start-up settings.
CTFactory& factory() {
  static CTFactory* f = [] {
    CTMemDbTextFile::Install();
    CTMemDbEngine::UseCompression(true);
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTMemDbEngine::SetAutoCorrect(true);
    CTElemDbObjectMap::SetTableSize(5003);
    RegisterCatalogClasses();
    auto* made = new CTFactory();
    made->ApplyStartUpSettings();
    CTDbObject::SetDefaultFactory(made);
    return made;
  }();
  return *f;
}

QByteArray resourceBytes() {
  QFile res(CTResDbEngine::FindResource(QString::fromLatin1(kCatalogue)));
  if (!res.open(QIODevice::ReadOnly)) return QByteArray();
  return res.readAll();
}

QByteArray expand(const QByteArray& packed) {
  QByteArray body = packed.mid(3);  // after the signature
  QBuffer in(&body);
  in.open(QIODevice::ReadOnly);
  CTLZSSExpanderStream expander(&in);
  QByteArray out;
  char buf[65536];
  for (qint64 n; (n = expander.read(buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<qsizetype>(n));
  return out;
}

// The catalogue engine, connected and attached to the catalogue's tables for its life.
struct ConnectedCatalogue {
  ConnectedCatalogue()
      : engine(&factory(), QString::fromLatin1(kCatalogue), QString(), true, kDbDevice),
        ok(engine.Connect(QString(), QString(), false)) {
    for (CTTableInfo* t : factory().GetTables().As<CTTableInfo>())
      if (t && !t->IsAbstract() && t->GetDbID() == kDbDevice) t->SetDbEngine(&engine);
  }
  ~ConnectedCatalogue() {
    for (CTTableInfo* t : factory().GetTables().As<CTTableInfo>())
      if (t && t->GetDbEngine() == &engine) t->SetDbEngine(nullptr);
  }
  CTResDbEngine engine;
  bool ok;
};

void BM_CatalogueConnect(benchmark::State& state) {
  factory();
  int records = 0;
  for (auto _ : state) {
    ConnectedCatalogue c;
    if (!c.ok) {
      state.SkipWithError("the catalogue resource does not connect");
      return;
    }
    records = c.engine.CountObjects(Cls_OutTabularCap::kClassIndex);
  }
  state.counters["capacity_rows"] = records;
}

void BM_CatalogueExpand(benchmark::State& state) {
  const QByteArray packed = resourceBytes();
  qsizetype size = 0;
  for (auto _ : state) size = expand(packed).size();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
}

void BM_CatalogueParse(benchmark::State& state) {
  const QByteArray text = expand(resourceBytes());
  int objects = 0;
  for (auto _ : state) {
    CTDbTextRecordSet store(factory(), kDbDevice);
    QByteArray copy = text;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    if (CTDbTextFormat::ReadStream(factory(), store, &in, CTMemDbTextFile::EngineOptions()) != 0) {
      state.SkipWithError("the catalogue text does not parse");
      return;
    }
    objects = store.TotalCount();
  }
  state.counters["objects"] = objects;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}

void BM_CatalogueObjects(benchmark::State& state) {
  ConnectedCatalogue c;
  if (!c.ok) {
    state.SkipWithError("the catalogue resource does not connect");
    return;
  }
  int objects = 0;
  for (auto _ : state) {
    objects = 0;
    for (CTTableInfo* t : factory().GetTables().As<CTTableInfo>()) {
      if (!t || t->IsAbstract() || t->GetDbID() != kDbDevice) continue;
      std::unique_ptr<ObjectList> all =
          CTDbObject::GetAllRecordsOf(t->GetTableIndex(), false, &factory());
      objects += all->Count();
      ObjectList::ReleaseList(all);
    }
  }
  state.counters["objects"] = objects;
}

}  // namespace

// Connecting and expanding run the expander on a worker thread: real time.
BENCHMARK(BM_CatalogueConnect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogueExpand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogueParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueObjects)->Unit(benchmark::kMillisecond);
