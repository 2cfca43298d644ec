#pragma once
// "Editing a Piping Diagram": a window with an example of editing a piping diagram, opened
// from the piping editor beside it (not modal) and kept for the rest of the run.

#include "base/widgets/BasicDialog.h"

class QLabel;
class QPushButton;

class TFrm_ExplainPiping : public TBasicDialog {
  Q_OBJECT

public:
  explicit TFrm_ExplainPiping(QWidget* pOwner);
  ~TFrm_ExplainPiping() override;

  // The example picture: a small system whose branch is being dragged onto another joint.
  static QPixmap ExamplePicture();

  QLabel* Img_Image = nullptr;
  QPushButton* Btn_OK = nullptr;

protected:
  void showEvent(QShowEvent* pEvent) override;

private:
  bool v_placed = false;  // centred on the screen at its first showing
};
