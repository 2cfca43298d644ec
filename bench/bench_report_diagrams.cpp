// The report's outputs for the 1,000-unit sample project (40 systems): the diagram sections
// (every system's piping and wiring pictures drawn and written through the RTF writer, the
// pictures encoded as PNG on the writer's workers, and the same through the plain-text writer, which keeps no
// pictures, to tell the drawing from the encoding), the whole report as RTF, the spreadsheet
// and the drawing files of every system.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "db/ObjectList.h"
#include "project/CatalogCache.h"
#include "project/DiagramOptions.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/IndoorListRow.h"
#include "report/DiagramReport.h"
#include "report/DxfExport.h"
#include "report/ProjectReport.h"
#include "report/Spreadsheet.h"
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

void BM_WholeReportAsRtf(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  ProjectReport::SContents c;
  c.materialList = c.indoorDetails = c.outdoorDetails = c.piping = c.vertical = c.wiring =
      c.deviceOptions = true;
  const std::vector<SIndoorListRow> rows = IndoorListRows(*p.project, false);
  for (auto _ : state) {
    QByteArray rtf;
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::WriteOnly);
    {
      CTRTFOutput writer(&buffer, QStringLiteral("Tamber Selection"), nullptr, 21.0, 29.7, 1.5, 1.5,
                         2.8, 1.5);
      ProjectReport::Write(*p.project, writer, p.systems, rows, p.sample, c);
      writer.Close();
    }
    benchmark::DoNotOptimize(rtf.data());
  }
}

void BM_Spreadsheet(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  Spreadsheet::SContents c;
  c.materialList = c.indoorDetails = c.outdoorDetails = c.deviceOptions = true;
  const std::vector<SIndoorListRow> rows = IndoorListRows(*p.project, false);
  for (auto _ : state) {
    const QByteArray csv = Spreadsheet::Write(*p.project, p.systems, rows, c, QLatin1Char(','));
    benchmark::DoNotOptimize(csv.data());
  }
}

void BM_DrawingFiles(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  DxfExport::SDxfSystemDrawings what;
  what.piping = what.vertical = what.wiring = true;
  DxfExport::SDxfFreeBoxes boxes;
  qsizetype files = 0;
  qint64 bytes = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    DxfExport::CTDxfFileNames names;
    DxfExport::SDxfExportResult result;
    DxfExport::ExportSystemDiagrams(*p.project, p.systems, dir.path(), QString(), what,
                                    &DxfExport::TitleLogo(), boxes, names, result);
    benchmark::DoNotOptimize(result.written.size());
    files = result.written.size();
    bytes = 0;
    for (const QString& f : result.written) bytes += QFileInfo(f).size();
  }
  state.counters["files"] = static_cast<double>(files);
  state.counters["dxf_bytes"] = static_cast<double>(bytes);
}

// The pictures are encoded on worker threads: the CPU column of the RTF benchmarks is the
// whole process's.
BENCHMARK(BM_WholeReportAsRtf)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_Spreadsheet)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// The drawing files are written on worker threads: the CPU time counts every thread.
BENCHMARK(BM_DrawingFiles)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
// As the whole report, the pictures encoded on worker threads.
BENCHMARK(BM_DiagramSectionsAsRtf)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_DiagramSectionsDrawnOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunProjectBenchmarks<QGuiApplication>(argc, argv); }
