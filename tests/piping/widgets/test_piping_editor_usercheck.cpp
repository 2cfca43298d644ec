// The user's check of the piping editor: the sample heat-recovery system in the vertical and
// the horizontal layout, at 100 % and fitted into the window, and once in the middle of a drag
// with its band.

#include <QCheckBox>

#include "PipingEditorFixture.h"
#include "tests/ui/UserCheck.h"

namespace {

// A system of seven units, larger than the window at 100 %.
class UserCheckPipingEditor : public pipedit::EditorFixture {
public:
  void Build() override {
    SSampleProjectShape shape;
    shape.heatPumpSystems = 0;
    shape.heatRecoverySystems = 1;
    shape.unitsPerSystem = 7;
    shape.requirementScale = 0.6;
    BuildSampleProject(p, shape);
  }
};

}  // namespace

TEST_F(UserCheckPipingEditor, PipingEditorLayoutsAndDrag) {
  frame->resize(1000, 720);
  QApplication::processEvents();
  struct Shot {
    const char* name;
    bool vertical;
    bool fitted;
  };
  for (const Shot& s : {Shot{"piping-editor-vertical-100", true, false},
                        Shot{"piping-editor-vertical-fitted", true, true},
                        Shot{"piping-editor-horizontal-100", false, false},
                        Shot{"piping-editor-horizontal-fitted", false, true}}) {
    SCOPED_TRACE(s.name);
    if (frame->Chb_PipVertical->isChecked() != s.vertical) frame->Chb_PipVertical->click();
    frame->Cmb_Scale->setCurrentText(QStringLiteral("100"));
    if (s.fitted) frame->Btn_FitToWindowClick();
    EXPECT_TRUE(sys->SystemOK(2));
    if (s.fitted) {
      EXPECT_LT(frame->Scale(), 100);
    }
    usercheck::KeepPicture(frame.get(), QString::fromLatin1(s.name));
  }
  // In the middle of a drag: the band from below the pressed node to the mouse.
  if (!frame->Chb_PipVertical->isChecked()) frame->Chb_PipVertical->click();
  frame->Cmb_Scale->setCurrentText(QStringLiteral("100"));
  QApplication::processEvents();
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target));
  const QPoint a = At(move), z = At(target);
  Press(a);
  Move(a + QPoint(4, 4));
  Move(z + QPoint(2, 2));
  ASSERT_TRUE(frame->Action()->HasFeedback());
  usercheck::KeepPicture(frame.get(), QStringLiteral("piping-editor-drag"));
  Release(z + QPoint(2, 2));
  EXPECT_EQ(UndoMsg(), PipingEditMsg::MovePipeStep);
}
