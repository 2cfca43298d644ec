// The piping editor on a heat-recovery system of 64 indoor units below BS boxes, on the sample
// catalogue: one frame of drag feedback (the picture of the visible part of the diagram copied
// and the band and the highlights painted over it); one reconnect (the step, the move, the
// pipe sizing, the layout and the drawing of the whole diagram into the picture of the
// visible part, as the editor repaints, taken back outside the timing); and the release of a drag as the editor handles it (the step with the system's
// whole recalculation and the repaint). The sample catalogue has no outdoor unit for 64 units
// (their connection index is too large), so the editor shows its message in place of the
// diagram there: that figure holds the recalculation but not the diagram's drawing.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "base/VirtualCanvas.h"
#include "db/BaseFactory.h"
#include "db/DbObject.h"
#include "db/TransactionGuard.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingLayout.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "piping/widgets/DuvAction.h"
#include "piping/widgets/FrmPipingDiagram.h"
#include "project/CatalogCache.h"
#include "project/DiagramOptions.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"

#include <QComboBox>

namespace {

struct LTEditor {
  CTRecalcSession session{QString(), QString()};
  Cls_DuvProject* project = nullptr;
  Cls_DuvOutPlacement* sys = nullptr;
  std::unique_ptr<TFrmPipingDiagram> frame;
  Cls_DuvPipingNode* move = nullptr;
  Cls_DuvPipingNode* target = nullptr;
  QPoint from, to;

  LTEditor() {
    project = session.NewProject();
    SSampleProjectShape shape;
    shape.heatPumpSystems = 0;
    shape.heatRecoverySystems = 1;
    shape.unitsPerHeatRecoverySystem = 64;
    shape.requirementScale = 0.25;
    BuildSampleProject(project, shape);
    project->RecalculateDevices(&CachedOutdoorUnits, nullptr);
    for (CTDbObject* o : project->GetCachedDevicePlacementList()->As<CTDbObject>())
      if ((sys = dynamic_cast<Cls_DuvOutPlacement*>(o))) break;
    sys->SetManualLengths(false);
    sys->Update();
    project->RecalculateDevices(&CachedOutdoorUnits, nullptr);
    frame = std::make_unique<TFrmPipingDiagram>();
    frame->resize(1200, 900);
    frame->Initialize(false);
    frame->Cmb_PipOU->addItem(sys->GetName(), QVariant::fromValue<void*>(sys));
    frame->Cmb_PipOU->setCurrentIndex(0);
    frame->show();
    frame->CheckEnabling();
    QApplication::processEvents();
    FindMove();
  }
  // Two units of different branches near the top of the diagram, both in view.
  void FindMove() {
    move = target = nullptr;
    int w = 0, h = 0;
    CTPipingLayout::CalcPipingDiagramSize(sys, w, h, true);
    std::vector<std::pair<Cls_DuvPipingNode*, QPoint>> nodes;
    CTPipingTree::GetTopPipingNode(sys)->ForEachInBranch([&](Cls_DuvPipingNode* n) {
      QPoint p;
      if (nodes.size() < 40 && Hit(n, p) && p.y() < 600) nodes.emplace_back(n, p);
    });
    for (const auto& [a, pa] : nodes)
      for (const auto& [b, pb] : nodes)
        if (!move && a != b && a->GetParentNode() != b->GetParentNode() &&
            CTPipingTree::CanReconnectPipingNode(a, b)) {
          move = a;
          target = b;
          from = pa;
          to = pb;
        }
  }
  bool Hit(Cls_DuvPipingNode* n, QPoint& p) {
    double x = 0, y = 0, w = 0, h = 0;
    CTPipingLayout::BoundingBox(n, x, y, w, h);
    for (double uy = y; uy <= y + h; uy += 4)
      for (double ux = x; ux <= x + w; ux += 4) {
        int c = 0, o = 0;
        if (CTPipingDrawing::GetSelectedPipingNode(sys, int(ux), int(uy), c, o) == n) {
          p = QPoint(int(ux), int(uy));
          return true;
        }
      }
    return false;
  }
  void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* box = frame->Pbx_Piping;
    QMouseEvent e(type, QPointF(pos), QPointF(box->mapToGlobal(pos)), button, buttons, {});
    QApplication::sendEvent(box, &e);
  }
};

LTEditor& Editor() {
  static LTEditor* e = new LTEditor();
  return *e;
}

void BM_DragFeedbackFrame(benchmark::State& state) {
  LTEditor& e = Editor();
  if (!e.move) {
    state.SkipWithError("no branch to move");
    return;
  }
  // The frame as the paint event makes it during a drag: the picture of the visible part of
  // the diagram (made once, as the editor keeps it), then the action's feedback over it.
  int w = 0, h = 0;
  CTPipingLayout::CalcPipingDiagramSize(e.sys, w, h, true);
  const QSize view(1200, 800);
  QImage picture(view, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    CTVirtualCanvas vc(&painter);
    CTPipingDrawing::DrawPipingDiagram(e.sys, &vc, true, true);
  }
  QImage screen(view, QImage::Format_RGB32);
  CTAutoPipingAction action(e.sys, nullptr, 1.0, {}, {}, true, false);
  action.MouseDown(ssLeft, e.from.x(), e.from.y());
  action.MouseMove(ssLeft, true, e.from.x() + 5, e.from.y() + 5);
  int i = 0;
  for (auto _ : state) {
    // The mouse moves a little along the way to the target.
    const QPoint p = e.from + (e.to - e.from) * ((i++ % 16) + 1) / 17;
    action.MouseMove(ssLeft, true, p.x(), p.y());
    QPainter painter(&screen);
    painter.drawImage(0, 0, picture);
    CTVirtualCanvas vc(&painter);
    action.Paint(&vc);
  }
  state.counters["diagram_w"] = w;
  state.counters["diagram_h"] = h;
}

void BM_ReconnectAsReleased(benchmark::State& state) {
  LTEditor& e = Editor();
  if (!e.move) {
    state.SkipWithError("no branch to move");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    e.Send(QEvent::MouseButtonPress, e.from, Qt::LeftButton, Qt::LeftButton);
    e.Send(QEvent::MouseMove, e.from + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    e.Send(QEvent::MouseMove, e.to, Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    state.ResumeTiming();
    e.Send(QEvent::MouseButtonRelease, e.to, Qt::LeftButton, Qt::NoButton);
    e.frame->Pbx_Piping->repaint();
    state.PauseTiming();
    e.frame->Act_EditPipUndoExecute();
    e.frame->ClearSelections();
    e.frame->Pbx_Piping->repaint();
    e.FindMove();
    state.ResumeTiming();
  }
}

void BM_ReconnectCore(benchmark::State& state) {
  LTEditor& e = Editor();
  if (!e.move) {
    state.SkipWithError("no branch to move");
    return;
  }
  CTDbEngine* engine = CTDbObject::GetDefaultFactory()->GetDbEngine(1);
  // The editor's picture of the visible part; the drawing goes over the whole diagram.
  QImage img(1200, 800, QImage::Format_RGB32);
  for (auto _ : state) {
    {
      CTTransactionGuard step(engine, 10474);
      CTPipingTree::ReconnectPipingNode(e.sys, e.move, e.target, false);
      CTPipingTree::CalculatePipingTree(e.sys, nullptr, false);
      int w = 0, h = 0;
      CTPipingLayout::CalcPipingDiagramSize(e.sys, w, h, true);
      img.fill(Qt::white);
      QPainter painter(&img);
      CTVirtualCanvas vc(&painter);
      CTPipingDrawing::DrawPipingDiagram(e.sys, &vc, true, true);
      // Taken back at once: every round moves the same branch.
      step.Rollback();
    }
    state.PauseTiming();
    CTPipingTree::ClearPiping(e.sys);
    e.frame->CheckEnabling();
    e.FindMove();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_DragFeedbackFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReconnectAsReleased)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ReconnectCore)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv) { return RunProjectBenchmarks<QApplication>(argc, argv); }
