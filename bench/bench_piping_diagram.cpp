// The piping diagram of a 64-indoor-unit system: laying it out, and drawing it onto the
// recording device and onto an image, in both orientations.
//
// The system: 32 indoor units on a chain of joints below the outdoor unit, and 4 combined BS
// boxes of 4 ports with 2 indoor units on every port. The settings and data-source entries
// the test database writes go to a temporary folder.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"
#include "piping/BSBModule.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingLayout.h"
#include "piping/PipingTree.h"
#include "project/BSBPlacement.h"
#include "project/DiagramOptions.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "tests/piping/PipingTestDb.h"

namespace {

// Measures layout, drawing and hit-testing on one system that is built on first use and shared by
// all benchmarks, so its construction falls outside every timed loop. The constructor creates and
// connects the devices, then rebuilds the piping tree once over the finished set. The drawing
// benchmarks lay the diagram out first, because the size that this returns sets the size of the
// device they paint on. Timings that include drawing therefore include a layout too, and the
// layout benchmark gives the share to subtract.
struct System {
  // Declared before the objects, so it is destroyed after them.
  pipetest::PipingDb db;
  std::vector<std::unique_ptr<CTDbObject>> owned;
  Cls_DuvOutPlacement* sys = nullptr;

  // Inserts a named object and returns a plain pointer; ownership stays in the list, so the
  // pointer is valid as long as the System lives.
  template <class T>
  T* Make(const QString& name) {
    auto o = std::make_unique<T>();
    o->SetName(name);
    o->Insert();
    T* p = o.get();
    owned.push_back(std::move(o));
    return p;
  }
  System() {
    sys = Make<Cls_DuvOutPlacement>(QStringLiteral("OU"));
    CTPipingTree::CreateSystemNode(sys);
    // Numbers the units across both groups: u1 to u32 on the chain, u33 to u64 below the boxes.
    int n = 0;
    for (int i = 0; i < 32; ++i)
      Make<Cls_DuvIndPlacement>(QStringLiteral("u%1").arg(++n))->ConnectToDevice(sys, nullptr);
    for (int b = 0; b < 4; ++b) {
      auto* box = Make<Cls_DuvBSBPlacement>(QStringLiteral("B%1").arg(b + 1));
      box->SetNbConnections(4);
      // Stores the port count before the box and its modules are connected.
      box->Update();
      box->ConnectToDevice(sys, nullptr);
      for (int port = 0; port < 4; ++port) {
        auto* m = Make<Cls_DuvBSBModule>(QStringLiteral("B%1.%2").arg(b + 1).arg(port + 1));
        m->ConnectToDevice(box, nullptr);
        for (int k = 0; k < 2; ++k)
          Make<Cls_DuvIndPlacement>(QStringLiteral("u%1").arg(++n))->ConnectToDevice(m, nullptr);
      }
    }
    CTPipingTree::RebuildPipingTree(sys);
  }
};

System& TheSystem() {
  // Built at the first call rather than at program load, so the application object that main()
  // asks for can exist by then.
  static System s;
  return s;
}

QFont DiagramFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(8);
  return f;
}

void BM_Layout(benchmark::State& state) {
  System& s = TheSystem();
  // Argument 1 selects the vertical diagram, 0 the other orientation.
  const bool vertical = state.range(0) != 0;
  int w = 0, h = 0;
  for (auto _ : state) {
    CTPipingLayout::CalcPipingDiagramSize(s.sys, w, h, vertical);
    benchmark::DoNotOptimize(w + h);
  }
  state.counters["width"] = w;
  state.counters["height"] = h;
}

void BM_LayoutAndRecord(benchmark::State& state) {
  System& s = TheSystem();
  const bool vertical = state.range(0) != 0;
  for (auto _ : state) {
    int w = 0, h = 0;
    CTPipingLayout::CalcPipingDiagramSize(s.sys, w, h, vertical);
    CTDrawingRecorder rec(QSize(w, h));
    {
      // The inner block ends the painter before the recording is read and before its device goes
      // away.
      QPainter painter(&rec);
      painter.setFont(DiagramFont());
      CTVirtualCanvas vc(&painter);
      CTPipingDrawing::DrawPipingSubDiagram(s.sys, &vc, nullptr, vertical, true, false);
    }
    benchmark::DoNotOptimize(rec.Drawing().Items().size());
  }
}

void BM_LayoutAndPaintImage(benchmark::State& state) {
  System& s = TheSystem();
  const bool vertical = state.range(0) != 0;
  for (auto _ : state) {
    int w = 0, h = 0;
    CTPipingLayout::CalcPipingDiagramSize(s.sys, w, h, vertical);
    // A new image is allocated and filled white in each round, and that is part of the time.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter painter(&img);
      painter.setFont(DiagramFont());
      CTVirtualCanvas vc(&painter);
      CTPipingDrawing::DrawPipingSubDiagram(s.sys, &vc, nullptr, vertical, true, false);
    }
    benchmark::DoNotOptimize(img.bits());
  }
}

void BM_HitTest(benchmark::State& state) {
  System& s = TheSystem();
  int w = 0, h = 0;
  CTPipingLayout::CalcPipingDiagramSize(s.sys, w, h, true);
  // Laid out and drawn once ahead of the loop, so that only the look-ups are timed.
  CTDrawingRecorder rec(QSize(w, h));
  {
    QPainter painter(&rec);
    painter.setFont(DiagramFont());
    CTVirtualCanvas vc(&painter);
    CTPipingDrawing::DrawPipingSubDiagram(s.sys, &vc, nullptr, true, false, false);
  }
  int x = 0;
  for (auto _ : state) {
    int cls = 0, id = 0;
    // Steps through a fixed series of points inside the diagram, the same in every run: with w and
    // h above 259 the first are (37, 259) and then x = 74 with y = 518 % h.
    x = (x + 37) % w;
    benchmark::DoNotOptimize(
        CTPipingDrawing::GetSelectedPipingNode(s.sys, x, (x * 7) % h, cls, id));
  }
}

}  // namespace

BENCHMARK(BM_Layout)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutAndRecord)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndPaintImage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// Fonts and text painting in Qt need a QGuiApplication; a QCoreApplication would not do.
int main(int argc, char** argv) { return RunProjectBenchmarks<QGuiApplication>(argc, argv); }
