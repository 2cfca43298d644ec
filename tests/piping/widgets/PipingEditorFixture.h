#pragma once
// The piping editor on a sample heat-recovery system of the sample catalogue (an outdoor unit,
// a one-port BS box and four-port boxes with their indoor units), shown on the offscreen
// platform with scripted message boxes; mouse events go to the paint box as the user makes
// them (moves carry the held button). The Piping tab's refresh is played by a recalculation of
// the project.

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MessagePresenter.h"
#include "base/ScriptedMessagePresenter.h"
#include "db/MemDbEngine.h"
#include "piping/PipingDialogSeam.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingLayout.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "piping/widgets/FrmPipingDiagram.h"
#include "project/CatalogCache.h"
#include "project/OutPlacement.h"
#include "tests/project/ProjectTestDb.h"
#include "tools/tamber-project/SampleProjects.h"

namespace pipedit {

// The piping dialogs of a test: each answers what the test says.
struct ScriptedPipingDialogs {
  std::function<bool(Cls_DuvPipingNode*)> editBranch = [](Cls_DuvPipingNode*) { return false; };
  std::function<bool(Cls_DuvPipingNode*)> editDiagramCut = [](Cls_DuvPipingNode*) { return false; };
  SPipingDialogs previous;
  ScriptedPipingDialogs() {
    previous =
        SetPipingDialogs({[this](QObject*, bool, Cls_DuvPipingNode* n) { return editBranch(n); },
                          [this](QObject*, Cls_DuvPipingNode* n) { return editDiagramCut(n); }});
  }
  ~ScriptedPipingDialogs() { SetPipingDialogs(previous); }
};

class EditorFixture : public testing::Test {
public:
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard presenterGuard{&presenter};
  ScriptedPipingDialogs dialogs;
  Cls_DuvProject* p = nullptr;
  Cls_DuvOutPlacement* sys = nullptr;
  std::unique_ptr<TFrmPipingDiagram> frame;
  int refreshes = 0;
  // Raised by the tab's refresh when set (once).
  bool failNextRefresh = false;

  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    // The first-run preferences, whatever earlier tests stored.
    prjtest::ClearStoredPreferences();
    p = db.NewProject();
    Build();
    p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
    Engine()->CollapseUndoStack();
    for (CTDbObject* o : p->GetCachedDevicePlacementList()->As<CTDbObject>())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(o)) {
        sys = s;
        break;
      }
    ASSERT_NE(sys, nullptr);
    // Lengths estimated, not entered: the tests switch to entered lengths where they need them.
    sys->SetManualLengths(false);
    sys->Update();
    p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
    Engine()->CollapseUndoStack();
    frame = std::make_unique<TFrmPipingDiagram>();
    frame->resize(1100, 800);
    frame->Initialize(false);
    frame->v_showPopup = [this](QMenu*, QPoint) { ++popups; };
    frame->v_refreshTreeCallback = [this] {
      ++refreshes;
      if (failNextRefresh) {
        failNextRefresh = false;
        throw std::runtime_error("the tree could not be refreshed");
      }
      p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
    };
    ShowSystem(sys);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QApplication::processEvents();
  }
  void TearDown() override {
    frame.reset();
    ClearCatalogCache();
  }
  // The project: one heat-recovery system of four units.
  virtual void Build() {
    SSampleProjectShape shape;
    shape.heatPumpSystems = 0;
    shape.heatRecoverySystems = 1;
    shape.unitsPerSystem = 4;
    BuildSampleProject(p, shape);
  }

  void ShowSystem(Cls_DuvOutPlacement* s) {
    frame->Cmb_PipOU->clear();
    frame->Cmb_PipOU->addItem(s->GetName(), QVariant::fromValue<void*>(s));
    frame->Cmb_PipOU->setCurrentIndex(0);
    frame->CheckEnabling();
  }

  static CTMemDbEngine* Engine() {
    return static_cast<CTMemDbEngine*>(CTDbObject::GetDefaultFactory()->GetDbEngine(1));
  }
  static int UndoMsg() {
    int m = 0;
    return Engine()->CanUndo(m) ? m : 0;
  }
  static int RedoMsg() {
    int m = 0;
    return Engine()->CanRedo(m) ? m : 0;
  }

  // --- The tree ---
  Cls_DuvPipingNode* Top() { return CTPipingTree::GetTopPipingNode(sys); }
  std::vector<Cls_DuvPipingNode*> Nodes() {
    std::vector<Cls_DuvPipingNode*> v;
    if (Cls_DuvPipingNode* t = Top())
      t->ForEachInBranch([&](Cls_DuvPipingNode* n) { v.push_back(n); });
    return v;
  }
  static std::string Text(const Cls_DuvPipingNode* n) {
    if (!n) return "-";
    std::string s = CTPipingTree::IsJoint(n) ? "J"
                    : CTPipingTree::PlacementOf(n)
                        ? CTPipingTree::PlacementOf(n)->GetName().toStdString()
                        : "?";
    const ObjectList* kids = n->GetConnectedNodes();
    if (kids->Count() == 0) return s;
    s += "(";
    for (int i = 0; i < kids->Count(); ++i) s += (i ? "," : "") + Text(n->ChildAt(i));
    return s + ")";
  }
  std::string Tree() { return Text(Top()); }
  Cls_DuvPipingNode* NodeNamed(const QString& szName) {
    for (Cls_DuvPipingNode* n : Nodes())
      if (CTPipingTree::PlacementOf(n) && CTPipingTree::PlacementOf(n)->GetName() == szName)
        return n;
    return nullptr;
  }
  // A node that can be dragged and a node that takes it, with a tree that changes.
  bool FindMove(Cls_DuvPipingNode*& pMove, Cls_DuvPipingNode*& pTarget) {
    for (Cls_DuvPipingNode* a : Nodes())
      for (Cls_DuvPipingNode* b : Nodes())
        if (a != b && CTPipingTree::CanReconnectPipingNode(a, b) &&
            a->GetParentNode() != b->GetParentNode() && !CTPipingTree::IsJoint(b)) {
          pMove = a;
          pTarget = b;
          return true;
        }
    return false;
  }

  // --- The mouse, in paint-box pixels ---
  QWidget* Box() { return frame->Pbx_Piping; }
  // A point of the paint box where the hit test finds the node (its box's centre where it
  // can; a port lies inside its box), after the layout of the last paint.
  QPoint At(const Cls_DuvPipingNode* n) {
    QPoint p;
    if (!PointOf(n, p)) ADD_FAILURE() << "no point hits " << Text(n);
    return p;
  }
  // Whether some point hits the node (another node's box may cover it).
  bool PointOf(const Cls_DuvPipingNode* n, QPoint& p) {
    double x = 0, y = 0, w = 0, h = 0;
    CTPipingLayout::BoundingBox(n, x, y, w, h);
    const double s = frame->Scale() / 100.0;
    auto px = [&](double u) { return static_cast<int>(std::lround(u * s)); };
    auto hits = [&](double ux, double uy) {
      int c = 0, o = 0;
      return CTPipingDrawing::GetSelectedPipingNode(sys, static_cast<int>(std::lround(px(ux) / s)),
                                                    static_cast<int>(std::lround(px(uy) / s)), c,
                                                    o) == n;
    };
    const double cx = x + w / 2, cy = y + h / 2;
    p = QPoint(px(cx), px(cy));
    if (hits(cx, cy)) return true;
    for (double uy = y; uy <= y + h; uy += 1)
      for (double ux = x; ux <= x + w; ux += 1)
        if (hits(ux, uy)) {
          p = QPoint(px(ux), px(uy));
          return true;
        }
    return false;
  }
  void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers mods) {
    QMouseEvent e(type, QPointF(pos), QPointF(Box()->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(Box(), &e);
  }
  void Press(QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Send(QEvent::MouseButtonPress, pos, b, b, m);
  }
  void Move(QPoint pos, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Send(QEvent::MouseMove, pos, Qt::NoButton, held, m);
  }
  void Release(QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Send(QEvent::MouseButtonRelease, pos, b, Qt::NoButton, m);
  }
  void Click(QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Press(pos, b, m);
    Release(pos, b, m);
  }
  // Press on a node, drag in steps to the target and release there.
  void Drag(const Cls_DuvPipingNode* from, const Cls_DuvPipingNode* to,
            Qt::KeyboardModifiers releaseMods = {}, Qt::MouseButton b = Qt::LeftButton,
            Qt::KeyboardModifiers pressMods = {}) {
    const QPoint a = At(from), z = At(to);
    Press(a, b, pressMods);
    for (int i = 1; i <= 4; ++i) Move(a + (z - a) * i / 4, b, pressMods);
    Release(z, b, releaseMods);
  }

  // --- The records ---
  // Every record of the project database, one line each, sorted.
  static QStringList Records() {
    QStringList lines;
    const ObjectList& tables = Engine()->Tables();
    for (int cls = 0; cls < tables.Count(); ++cls) {
      if (!tables.Items(cls)) continue;
      Engine()->ForEachRecordValues(cls, [&](const CTValueList& v) {
        QByteArray line = QByteArray::number(cls) + ' ';
        v.AppendTo(line);
        lines << QString::fromUtf8(line);
      });
    }
    lines.sort();
    return lines;
  }

  int popups = 0;
};

}  // namespace pipedit
