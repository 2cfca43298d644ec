// The virtual canvas on a window.
#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include "base/VirtualCanvas.h"

namespace {

// Paints a widget off screen through grab() and records the canvas's printer answer, which starts
// true so that a paint that never ran fails.
class PaintProbe : public QWidget {
public:
  bool toPrinter = true;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    toPrinter = CTVirtualCanvas(&painter).ToPrinter();
  }
};

TEST(VirtualCanvasTest, OnlyWidgetsAreNotPrinterOutput) {
  PaintProbe widget;
  widget.resize(20, 20);
  widget.grab();
  EXPECT_FALSE(widget.toPrinter);
}

}  // namespace
