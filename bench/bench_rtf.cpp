// Writing a 200-page report of tables and diagrams as RTF, in memory and into a file.
// Reports MB/s of RTF written.

#include "report/DecorationDefinition.h"
#include "report/DocumentFile.h"
#include "report/RTFOutput.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Each benchmark calls this first. The function-local static builds the application on the first
// call and returns the same object afterwards, because Qt allows one application object at a time
// and text drawing needs it to exist.
QGuiApplication& App() {
  // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
  // like the application itself.
  static int argc = 1;
  static char name[] = "bench_rtf";
  static char* argv[] = {name, nullptr};
  // This has to be set before the constructor below, which picks the platform plugin; "offscreen"
  // lets the benchmark run on a machine without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

// A diagram like a piping drawing: boxes, lines and labels.
CTRecordedDrawing Diagram(int variant) {
  CTDrawingRecorder recorder(QSize(640, 420));
  {
    // The inner block destroys the painter, and so ends the painting, before TakeDrawing hands out
    // the recording.
    QPainter painter(&recorder);
    painter.fillRect(0, 0, 640, 420, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 12; ++i) {
      // Twelve boxes in two rows of six: i = 7 gives x = 20 + 1 * 100 = 120 and y = 40 + 1 * 200 =
      // 240.
      const int x = 20 + (i % 6) * 100;
      const int y = 40 + (i / 6) * 200;
      painter.setBrush(QColor(220, 230, 255));
      painter.drawRect(x, y, 80, 50);
      painter.drawText(QRect(x, y, 80, 50), Qt::AlignCenter,
                       QStringLiteral("IU-%1").arg(i + variant));
      painter.drawLine(x + 40, y + 50, x + 40, y + 120);
      // From the middle of one box to the middle of the next: x = 20 runs from 60 to 160. In the
      // last column x = 520 wraps to 660 % 640 = 20, so that line runs back across the whole row.
      painter.drawLine(x + 40, y + 120, (x + 140) % 640, y + 120);
    }
    painter.setPen(QPen(Qt::blue, 2));
    painter.drawLine(10, 400, 630, 400);
  }
  return recorder.TakeDrawing();
}

// Writes the same page layout for each page number, with texts that vary with the page. One table
// object serves the whole report and is filled again for each page. The diagrams may be empty only
// if withPictures is false, because the picture index is taken modulo their count.
void WriteReport(CTRTFOutput& writer, const std::vector<CTDocGraphic>& diagrams, int pages,
                 bool withPictures = true) {
  CTDocTable table(6, 1, 0, 1, true);
  table.SetDefaultTitleRowStyles(fsBold);
  for (int page = 0; page < pages; ++page) {
    // The break comes before a page, not after it, so 200 pages get 199 breaks and no empty page
    // at either end.
    if (page > 0) writer.NewPage();
    writer.TextHeading1(QStringLiteral("System %1").arg(page + 1), true);
    // Row 0 holds the titles and rows 1 to 24 the units; the table was built with a single row, so
    // it needs its 25 rows before the cells are filled.
    table.InitDimensions(6, 25, 0, 1, true);
    const char* titles[] = {"Model", "Description", "Capacity", "Power", "Quantity", "Price"};
    for (int c = 0; c < 6; ++c) table.SetText(c, 0, QString::fromLatin1(titles[c]));
    for (int r = 1; r < 25; ++r) {
      table.SetText(0, r, QStringLiteral("IU-%1").arg(r * 7 + page));
      table.SetText(1, r, QStringLiteral("Indoor unit, ceiling cassette, four-way blow"));
      // One decimal: row 1 gives "2.5 kW" and row 24 gives 2.2 + 7.2, "9.4 kW".
      table.SetText(2, r, QStringLiteral("%1 kW").arg(2.2 + r * 0.3, 0, 'f', 1));
      table.SetText(3, r, QStringLiteral("%1 W").arg(30 + r));
      table.SetText(4, r, QStringLiteral("%1").arg(1 + r % 4));
      table.SetText(5, r, QString::fromUtf8("%1 \u20AC").arg(450 + r * 13));
      table.SetHorAlign(5, r, THorAlign::Right);
    }
    for (int c = 0; c < 6; ++c) table.SetColumnWidth(c, c == 1 ? 260 : 80);
    for (int r = 0; r < 25; ++r) table.SetRowHeight(r, 20);
    writer.PutDocTable(table);
    writer.TextWriteln();
    if (withPictures)
      writer.PutGraphic(0.9, &diagrams[static_cast<size_t>(page) % diagrams.size()], true);
  }
}

std::vector<CTDocGraphic> Diagrams() {
  // The count equals the 200 pages the benchmarks ask for, so the modulo in WriteReport does not
  // come round to a diagram again.
  std::vector<CTDocGraphic> diagrams;
  // One diagram a page, each of its own (nothing is encoded twice).
  for (int i = 0; i < 200; ++i) diagrams.emplace_back(Diagram(i));
  return diagrams;
}

void BM_RtfReport200PagesInMemory(benchmark::State& state) {
  App();
  // Recorded before the loop, so the time measured covers writing the report but not drawing the
  // diagrams.
  const std::vector<CTDocGraphic> diagrams = Diagrams();
  CTDecorationDefinition decorations;
  decorations.AddTextZone(true, 1.0, {QStringLiteral("Distributor"), QStringLiteral("Address")},
                          THorAlign::Left);
  decorations.AddPageNrZone(false, 1.0, 1, 0);
  qint64 bytes = 0;
  for (auto _ : state) {
    // Each pass starts with an empty array, buffer and writer; the array is declared first because
    // the buffer writes into it and must not outlive it.
    QByteArray rtf;
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::WriteOnly);
    CTRTFOutput writer(&buffer, QStringLiteral("Tamber Selection"), &decorations, 21, 29.7, 1.5,
                       1.5, 2.8, 1.5);
    WriteReport(writer, diagrams, 200);
    // The size is read only after Close, when the document is finished.
    writer.Close();
    bytes += rtf.size();
    // Overwritten in each pass, so the counter shows the size of the last report, in units of
    // 1,000,000 bytes.
    state.counters["file_MB"] = rtf.size() / 1e6;
  }
  state.SetBytesProcessed(bytes);
}
// Real time makes the rate count the wall clock instead of the processor time of this thread.
BENCHMARK(BM_RtfReport200PagesInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RtfReport200PagesToFile(benchmark::State& state) {
  App();
  const std::vector<CTDocGraphic> diagrams = Diagrams();
  // The directory and the report in it are deleted when this object goes out of scope; until then
  // each pass writes to the same path.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.rtf"));
  qint64 bytes = 0;
  for (auto _ : state) {
    const int result =
        WriteRTFFile(path, QStringLiteral("Tamber Selection"), nullptr, CTRTFPageSize::Report(),
                     [&](CTRTFOutput& writer) { WriteReport(writer, diagrams, 200); });
    if (result != 0) state.SkipWithError("the report file could not be written");
    // A new QFileInfo for each pass reads the current size instead of one remembered from an
    // earlier pass.
    bytes += QFileInfo(path).size();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RtfReport200PagesToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The writer's own speed: the same report without its diagrams.
void BM_RtfTables200PagesInMemory(benchmark::State& state) {
  App();
  qint64 bytes = 0;
  for (auto _ : state) {
    QByteArray rtf;
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::WriteOnly);
    CTRTFOutput writer(&buffer, QStringLiteral("Tamber Selection"), nullptr, 21, 29.7, 1.5, 1.5,
                       2.8, 1.5);
    WriteReport(writer, {}, 200, false);
    writer.Close();
    bytes += rtf.size();
    state.counters["file_MB"] = rtf.size() / 1e6;
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RtfTables200PagesInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
