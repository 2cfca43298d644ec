// The diagram sections of the report for the 1,000-unit sample project (40 systems): every
// system's piping and wiring pictures drawn and written through the RTF writer (the pictures
// encoded as PNG), and the same through the plain-text writer, which keeps no pictures, to
// tell the drawing from the encoding.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "db/ObjectList.h"
#include "project/CatalogCache.h"
#include "project/DiagramOptions.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "report/DiagramReport.h"
#include "report/RTFOutput.h"
#include "report/StringsOutput.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"

namespace {

struct LTProject {
  LTProject() : session(QString(), QString()) {
    project = session.NewProject();
    BuildSampleProject(project, ThousandUnitProjectShape());
    CTMessageList errors;
    project->RecalculateDevices(&CachedOutdoorUnits, &errors);
    for (CTDbObject* o : project->GetCachedDevicePlacementList()->As<CTDbObject>())
      if (dynamic_cast<Cls_DuvOutPlacement*>(o)) systems.Add(o);
    sample.font = QFont(QStringLiteral("DejaVu Sans"), 8);
  }
  ~LTProject() { systems.Clear(); }
  CTRecalcSession session;
  Cls_DuvProject* project = nullptr;
  ObjectList systems;
  DiagramReport::SSampleCanvas sample;
};

LTProject& Project() {
  static LTProject* p = new LTProject();
  return *p;
}

void WriteSections(LTProject& p, CTDocOutput& out) {
  CTDocTable table(1, 1);
  DiagramReport::DoPipingDiagrams(*p.project, out, table, p.sample, p.systems, true,
                                  QStringLiteral("Piping Diagrams"));
  out.NewPage();
  DiagramReport::DoWiringDiagrams(*p.project, out, table, p.sample, p.systems,
                                  QStringLiteral("Wiring Diagrams"));
}

void BM_DiagramSectionsAsRtf(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  qint64 bytes = 0;
  for (auto _ : state) {
    QByteArray rtf;
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::WriteOnly);
    {
      CTRTFOutput writer(&buffer, QStringLiteral("Tamber Selection"), nullptr, 21.0, 29.7, 1.5, 1.5,
                         2.8, 1.5);
      WriteSections(p, writer);
      writer.Close();
    }
    bytes = rtf.size();
    benchmark::DoNotOptimize(rtf.data());
  }
  state.counters["systems"] = p.systems.Count();
  state.counters["rtf_bytes"] = static_cast<double>(bytes);
}

void BM_DiagramSectionsDrawnOnly(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  for (auto _ : state) {
    QStringList lines;
    CTStringsOutput out(&lines);
    WriteSections(p, out);
    benchmark::DoNotOptimize(lines.size());
  }
}

BENCHMARK(BM_DiagramSectionsAsRtf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DiagramSectionsDrawnOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunProjectBenchmarks<QGuiApplication>(argc, argv); }
