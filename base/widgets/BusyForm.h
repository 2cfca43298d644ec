#pragma once

#include "base/widgets/BasicDialog.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;

// The progress window of long operations: a bar that fills step by step with the percentage
// beside it, and up to two lines telling what is being done. Shown without a modal run; the
// operation calls SetTotalActions, IncActionNr and SetActionString as it goes.
class TFrm_Busy : public TBasicDialog {
  Q_OBJECT

public:
  explicit TFrm_Busy(QWidget* pOwner = nullptr);

  void SetTotalActions(int nr);
  void IncActionNr();
  void SetActionString(const QString& szStr);

  int Total() const { return v_total; }
  int ActionNr() const { return v_actionNr; }
  // The width the bar fills (out of the paint box width) and the percentage text.
  int BarWidth() const;
  QString PercentageText() const;
  // The whole percentage of nActionNr steps out of nTotal (0 without a total), for any count.
  static int PercentOf(int nActionNr, int nTotal);
  QPlainTextEdit* Txt_Msg() const { return v_msg; }

protected:
  void InitDialog() override;

private:
  class ProgressBox;
  void PaintProgress();

  QPlainTextEdit* v_msg = nullptr;
  QScrollArea* v_panel = nullptr;
  ProgressBox* v_box = nullptr;
  QLabel* v_percentage = nullptr;
  int v_total = 100;
  int v_actionNr = 0;
  int v_boxW = 0;
  int v_boxH = 0;
};
