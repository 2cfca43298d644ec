#pragma once
// The explanation window of the help topics: topics 0 to 7 (any other number shows nothing),
// and a free title and text. It opens at the mouse when it fits on the screen there, else
// centred on the screen.

#include <QRect>
#include <QString>
#include <QStringList>

#include "base/widgets/BasicDialog.h"

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class TFrm_Explain : public TBasicDialog {
  Q_OBJECT

public:
  static constexpr int TopicCount = 8;

  // Shows topic nTopicID (0 to 7) through the dialog seam; false (nothing shown) for any other
  // number. Topic 7 lists the visible columns of pIndoorList, when given.
  static bool Explain(QWidget* pOwner, int nTopicID, const QTreeWidget* pIndoorList = nullptr);
  static void Explain(QWidget* pOwner, const QString& szTitle, const QString& szText);

  // The caption and the lines of a topic (empty caption for an unknown topic).
  static QString TopicTitle(int nTopicID);
  static QStringList TopicLines(int nTopicID, const QTreeWidget* pIndoorList = nullptr);
  // Where a window of size sz opens: at the mouse when it fits on the screen there, else centred.
  static QPoint OpenPosition(const QSize& sz, const QPoint& mouse, const QRect& screen);

  TFrm_Explain(QWidget* pOwner, const QString& szTitle, const QStringList& lines);

  QPlainTextEdit* Mmo_Explain = nullptr;
  QPushButton* Btn_OK = nullptr;

protected:
  void InitDialog() override;

private:
  QStringList v_lines;
};
