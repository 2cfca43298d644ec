// Connecting the program's databases as its start-up does, in milliseconds: the program's
// database settings and model classes registered once, then for every start a factory with
// the start-up settings, the catalogue's glossary read from its resource, and the connection
// of every database (the embedded catalogue expanded on its worker, parsed, its records and
// references stored; empty project and price databases) with every table tested. Taking the
// databases down again is not timed. The bytes are those of the expanded catalogue text.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <memory>

#include "app/ModelSetup.h"
#include "base/Glossary.h"
#include "base/GlossaryAdapter.h"
#include "base/Settings.h"
#include "catalog/CapacityTable.h"
#include "db/BaseFactory.h"
#include "db/CompressionStreams.h"
#include "db/DbSetup.h"
#include "db/Factory.h"
#include "db/MemDbEngine.h"
#include "db/ResDbEngine.h"
#include "db/SystemSchemaData.h"

namespace {

// Whether the user's settings hold a data-source entry of that name.
bool HasDsnEntry(const QString& szName) {
  const std::unique_ptr<QSettings> s = CTSettings::Open(false, false);
  s->beginGroup(CTMemDbEngine::DsnGroup(szName));
  return !s->childKeys().isEmpty() || !s->childGroups().isEmpty();
}

// The catalogue text's size, for the throughput.
qint64 ExpandedSize() {
  QFile res(CTResDbEngine::FindResource(QStringLiteral("Device_Database")));
  if (!res.open(QIODevice::ReadOnly)) return 0;
  QByteArray body = res.readAll().mid(3);  // after the signature
  QBuffer in(&body);
  in.open(QIODevice::ReadOnly);
  CTLZSSExpanderStream expander(&in);
  qint64 size = 0;
  char buf[65536];
  for (qint64 n; (n = expander.read(buf, sizeof buf)) > 0;) size += n;
  return size;
}

void BM_StartUpConnect(benchmark::State& state) {
  static const bool registered = [] {
    CTDbSetup::Apply();
    RegisterModelClassesAndServices();
    return true;
  }();
  (void)registered;
  const bool wasSilent = CTBaseFactory::SetSilentMode(true);
  // The entries the start-up makes are taken back afterwards unless they were there before.
  QStringList made;
  {
    const CTFactory names;
    for (int db : {kDbProject, kDbPricing})
      if (!HasDsnEntry(names.GetLogicalName(db))) made << names.GetLogicalName(db);
  }
  int capacityRows = 0;
  for (auto _ : state) {
    auto factory = std::make_unique<CTFactory>();
    factory->ApplyStartUpSettings();
    CTGlossary glossary;
    CTGlossaryDbAdapter adapter(&glossary);
    const bool glossaryWasSilent = CTGlossary::SetSilentMode(true);
    if (glossary.LoadTermsFromResource(QStringLiteral("Glossary"), true, false))
      factory->SetGlossary(kDbDevice, &adapter);
    CTGlossary::SetSilentMode(glossaryWasSilent);
    for (int db : {kDbProject, kDbPricing})
      CTMemDbEngine::CreateMinimalODBCEntry(false, factory->GetLogicalName(db));
    if (!factory->Connect(true)) {
      state.SkipWithError("the databases do not connect");
      break;
    }
    state.PauseTiming();
    capacityRows = factory->GetDbEngine(kDbDevice)->CountObjects(Cls_OutTabularCap::kClassIndex);
    factory->Disconnect();
    factory.reset();
    state.ResumeTiming();
  }
  CTBaseFactory::SetSilentMode(wasSilent);
  for (const QString& name : made) CTMemDbEngine::DeleteMinimalODBCEntry(false, name);
  state.counters["capacity_rows"] = capacityRows;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * ExpandedSize());
}
// The expander works on a thread of its own: real time.
BENCHMARK(BM_StartUpConnect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
