// Start-up to the first paint of the main window beside a bare QMainWindow.
//
// Each iteration starts this program three more times: as a bare main window, as a bare main
// window showing one line of text, and as Tamber (the order turns from one iteration to the
// next). Each of those processes measures itself from the start of its main() (its
// application object is made right after) to the first paint event of its window; Tamber's
// then runs on until its catalogue is connected. So every figure is that of a fresh process,
// as the user meets it (the platform plugin and the fonts loaded anew), taken inside it.
// Offscreen platform unless one is chosen (under a real X server:
// QT_QPA_PLATFORM=xcb xvfb-run -a bench_first_paint); a temporary HOME with its XDG folders
// and settings, in which an unmeasured first run has registered the program; message boxes
// answer themselves.
//
// The iteration time is Tamber's start-up to its first paint. Counters, as medians of the
// iterations: bare_ms and tamber_ms (start to first paint event), ratio (Tamber's over the
// bare window's, run by run), catalogue_after_paint_ms (first paint event to connected
// catalogue); bare_painted_ms, tamber_painted_ms and painted_ratio the same to the last paint
// event of that first paint. A window without text never loads the font configuration, which
// any window with text waits for before its first paint: bare_text_ms and text_ratio compare
// Tamber with a bare window that shows one line of text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/StartUp.h"
#include "base/widgets/Application.h"
#include "base/widgets/FontWarmUp.h"
#include "base/widgets/WidgetServices.h"
#include "base/ApplicationUtils.h"
#include "tests/support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int g_argc = 1;
char g_name[] = "bench_first_paint";
char* g_argv[] = {g_name, nullptr};
const char* g_self = nullptr;
constexpr const char* kChildVar = "TAMBER_FIRST_PAINT_CHILD";
constexpr const char* kRootVar = "TAMBER_FIRST_PAINT_ROOT";

// Notes the moment of a window's first paint event (of the window or any widget in it), and
// that of the last paint event of the same paint (the widget painted last in it: the frame
// is on the screen about then).
class FirstPaint : public QObject {
public:
  explicit FirstPaint(QWidget* pWindow) : v_window(pWindow) { qApp->installEventFilter(this); }
  std::optional<Clock::time_point> at;
  Clock::time_point last;
  bool over = false;  // that paint is over

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
    if (pEvent->type() != QEvent::Paint || over) return false;
    auto* w = qobject_cast<QWidget*>(pWatched);
    if (!w || w->window() != v_window) return false;
    last = Clock::now();
    if (!at) {
      at = last;
      // Every widget of one paint is painted before the event loop turns again.
      QTimer::singleShot(0, this, [this] {
        over = true;
        qApp->removeEventFilter(this);
      });
    }
    return false;
  }

private:
  QWidget* v_window;
};

// Runs the event loop until done() holds, at most 20 s; false on the time limit.
template <class Done>
bool runUntil(Done done) {
  QTimer poll;
  bool limit = false;
  QTimer::singleShot(20000, qApp, [&] { limit = true; });
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done() || limit) QCoreApplication::quit();
  });
  poll.start(0);
  QCoreApplication::exec();
  return !limit;
}

struct TamberRun {
  double toPaint = 0;
  double catalogueAfterPaint = 0;
  double toPainted = 0;  // to the last paint event of the first paint
};

// Application creation to first paint of a bare main window, with one line of text or none.
std::optional<TamberRun> bareStartUp(Clock::time_point t0, bool bText) {
  QApplication app(g_argc, g_argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare"));
  if (bText) window.setCentralWidget(new QLabel(QStringLiteral("Bare main window")));
  window.resize(1024, 720);
  FirstPaint paint(&window);
  window.show();
  if (!runUntil([&] { return paint.over; })) return std::nullopt;
  return TamberRun{ms(*paint.at - t0), 0, ms(paint.last - t0)};
}

// The program's start-up as main() runs it (registration included, into the temporary HOME):
// the font configuration loading beside it from the start.
std::optional<TamberRun> tamberStartUp(Clock::time_point t0) {
  CTFontWarmUp fontWarmUp;
  CTStartUp::InitializeUnits();
  TApplication app(g_argc, g_argv);
  const auto fontsBeforeApplication = qScopeGuard([&fontWarmUp] { fontWarmUp.Wait(); });
  TApplication::setApplicationName("Tamber");
  TApplication::setApplicationDisplayName("Tamber");
  InstallFoundationWidgets();
  tamber::test::installSilentMessagePresenter();
  const CTInstallInfo installInfo;
  std::optional<TamberRun> result;
  {
    CTStartUp startUp;
    FirstPaint paint(&startUp.Window());
    bool finished = false, ok = false;
    Clock::time_point connected;
    QObject::connect(&startUp, &CTStartUp::Finished, [&](bool bOk) {
      connected = Clock::now();
      finished = true;
      ok = bOk;
    });
    startUp.Show(installInfo);
    if (runUntil([&] { return paint.over && finished; }) && ok)
      result = TamberRun{ms(*paint.at - t0), ms(connected - *paint.at), ms(paint.last - t0)};
  }
  return result;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One measured start-up in a process of its own: its figures, or nothing when it failed.
std::optional<TamberRun> measureInChild(const char* what) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kChildVar), QString::fromLatin1(what));
  env.insert(QString::fromLatin1(kRootVar), tamber::test::isolatedRoot());
  child.setProcessEnvironment(env);
  child.start(QString::fromLocal8Bit(g_self), {});
  if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0)
    return std::nullopt;
  const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
  if (f.size() != 3) return std::nullopt;
  return TamberRun{f[0].toDouble(), f[1].toDouble(), f[2].toDouble()};
}

void BM_FirstPaint(benchmark::State& state) {
  // One temporary HOME for every run: the first Tamber run registers the program with the
  // desktop (writing its files and running the desktop's update tools), as the first start
  // after an installation does; the measured ones find it registered, as every later start.
  tamber::test::setUpIsolatedEnvironment();
  if (!measureInChild("tamber")) {
    state.SkipWithError("Tamber did not start");
    return;
  }
  std::vector<double> bare, tamber, ratio, catalogue, barePainted, tamberPainted, paintedRatio;
  std::vector<double> bareText, textRatio;
  int turn = 0;
  for (auto _ : state) {
    std::optional<TamberRun> b, x, t;
    for (int i = 0; i < 3; ++i) {
      switch ((turn + i) % 3) {
        case 0:
          b = measureInChild("bare");
          break;
        case 1:
          x = measureInChild("bare-text");
          break;
        default:
          t = measureInChild("tamber");
      }
    }
    turn = (turn + 1) % 3;
    if (!b || !x || !t) {
      state.SkipWithError("a start-up did not reach its first paint or its catalogue");
      return;
    }
    bare.push_back(b->toPaint);
    tamber.push_back(t->toPaint);
    ratio.push_back(t->toPaint / b->toPaint);
    catalogue.push_back(t->catalogueAfterPaint);
    barePainted.push_back(b->toPainted);
    tamberPainted.push_back(t->toPainted);
    paintedRatio.push_back(t->toPainted / b->toPainted);
    bareText.push_back(x->toPaint);
    textRatio.push_back(t->toPaint / x->toPaint);
    state.SetIterationTime(t->toPaint / 1000);
  }
  state.counters["bare_ms"] = median(bare);
  state.counters["tamber_ms"] = median(tamber);
  state.counters["ratio"] = median(ratio);
  state.counters["catalogue_after_paint_ms"] = median(catalogue);
  state.counters["bare_painted_ms"] = median(barePainted);
  state.counters["tamber_painted_ms"] = median(tamberPainted);
  state.counters["painted_ratio"] = median(paintedRatio);
  state.counters["bare_text_ms"] = median(bareText);
  state.counters["text_ratio"] = median(textRatio);
}
BENCHMARK(BM_FirstPaint)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// A measured start-up: prints "<first paint ms> <catalogue after paint ms> <first paint's
// last paint event ms>". HOME and the XDG folders come from the parent; so do the settings,
// under the parent's temporary folder.
int runChild(const QByteArray& what, Clock::time_point t0) {
  const QString root = QString::fromLocal8Bit(qgetenv(kRootVar));
  if (root.isEmpty()) return 1;
  QStandardPaths::setTestModeEnabled(true);
  for (auto fmt : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(fmt, QSettings::UserScope, root + "/settings/user");
    QSettings::setPath(fmt, QSettings::SystemScope, root + "/settings/system");
  }
  std::optional<TamberRun> r;
  if (what == "bare" || what == "bare-text") {
    r = bareStartUp(t0, what == "bare-text");
  } else if (what == "tamber") {
    r = tamberStartUp(t0);
  }
  if (!r) return 1;
  std::printf("%.3f %.3f %.3f\n", r->toPaint, r->catalogueAfterPaint, r->toPainted);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point t0 = Clock::now();
  g_self = argv[0];
  if (const char* what = std::getenv(kChildVar)) return runChild(QByteArray(what), t0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
