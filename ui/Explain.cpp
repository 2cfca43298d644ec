/*
 * Shows explanations in a small read-only window, either a numbered topic from a fixed table or a
 * title and text given by the caller. TopicTitle and TopicLines turn a topic number into strings,
 * and TopicLines completes two of the topics at run time. Both Explain functions then build the
 * window from a title and lines and run it modally through RunDialog; InitDialog puts the text
 * into the memo and places the window near the mouse.
 */
#include "ui/Explain.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/BaseMsg.h"
#include "project/Preferences.h"
#include "ui/DialogRunner.h"

namespace {

// The list refers to its strings and does not own them. Written in braces inside the static table,
// its array lives as long as the table does.
struct STopic {
  const char* title;
  std::initializer_list<const char*> lines;
};

// The position in the table is the topic's number, so a new order would give callers other texts;
// TopicLines also singles out entries 4 and 7 by number. Each list item is one line of the window:
// literals without a comma between them join into one.
const STopic kTopics[TFrm_Explain::TopicCount] = {
    {"Discharge Temperature",
     {"Caution: enter as suction temperature the room temperature at the start of the warm-up "
      "operation, for "
      "example after a weekend stop (Monday, 6 AM).",
      "The minimum indoor operating temperature is 15 \u00b0C dry bulb."}},
    {"Technical Cooling",
     {"Indoor units used for technical cooling have these restrictions:",
      "- Below -5 \u00b0C outdoor temperature a wind cover is required and the cooling capacity "
      "decreases "
      "(-10 \u00b0C: 80 %, -15 \u00b0C: 65 %, -20 \u00b0C: 60 %).",
      "- Below +5 \u00b0C outdoor temperature BS boxes can be up to 3 dBA louder.",
      "- Installation: the connection ratio must be between 50 % and 130 %, the indoor units must "
      "be connected "
      "to a BS box, and the level difference is at most 40 m with the outdoor unit below.",
      "- Technical cooling is activated by a field setting on the outdoor unit.",
      "Operation range: -5 \u00b0C to 43 \u00b0C standard, -20 \u00b0C to 43 \u00b0C technical "
      "cooling."}},
    {"Connection ratio larger than 130%",
     {"Make sure that the operational connection ratio does not exceed 130% when allowing high "
      "connection ratios."}},
    {"Available Capacity",
     {"The available capacity may change when all piping lengths have been filled in."}},
    {"Editing a System",
     {"Drag indoor units from the \"Available indoor units\" list onto the outdoor unit, a BS box "
      "or a header to "
      "connect them; drag them back to disconnect them.",
      "Insert headers and BS boxes with the buttons.",
      "Click an indoor unit with the right mouse button to mark whether it contributes to the "
      "operational load; "
      "such units are marked with $1"}},
    {"Diversified Results",
     {"An outdoor unit selected above 100 % connection ratio assumes that not all indoor units run "
      "at the same "
      "time: its results are diversified.",
      "The \"diversified\" check mark shows that the results of the system are diversified.",
      "Note: the capacities of the indoor units are then those available when all units run "
      "together.",
      "Note: check that the operational load of the system does not exceed the capacity of the "
      "outdoor unit."}},
    {"Evaporating Temperature",
     {"Selecting a higher evaporating temperature will result in a higher comfort level and "
      "reduced power "
      "consumption, but may possibly lead to the selection of larger indoor and outdoor units."}},
    {"Abbreviations", {}},
};

// The explanation of each indoor-list column (0 to 10, and 12), as the list's own hints.
int ColumnMessage(int nColumn) {
  // 0 means that the column has no explanation, as for column 11; TopicLines leaves such columns
  // out.
  switch (nColumn) {
    case 0:
      return 10183;
    case 1:
      return 10182;
    case 2:
      // The preference is read at each call, so the text follows a setting changed while the
      // program runs.
      return CTPreferences::Values().indCondType == 1 ? 10201 : 10200;
    case 3:
      return 10198;
    case 4:
      return 10218;
    case 5:
      return 10191;
    case 6:
      return 10197;
    case 7:
      return 10190;
    case 8:
      return 10203;
    case 9:
      return 10196;
    case 10:
      return 10189;
    case 12:
      return 10188;
    default:
      return 0;
  }
}

}  // namespace

QString TFrm_Explain::TopicTitle(int nTopicID) {
  if (nTopicID < 0 || nTopicID >= TopicCount) return QString();
  return QString::fromUtf8(kTopics[nTopicID].title);
}

QStringList TFrm_Explain::TopicLines(int nTopicID, const QTreeWidget* pIndoorList) {
  QStringList lines;
  if (nTopicID < 0 || nTopicID >= TopicCount) return lines;
  for (const char* l : kTopics[nTopicID].lines) lines << QString::fromUtf8(l);
  // The list mark is a filled circle, put in here for the $1 of "Editing a System".
  if (nTopicID == 4) lines.replaceInStrings(QStringLiteral("$1"), QString(QChar(0x25CF)));
  // The abbreviations have no lines of their own in the table; without a list the topic stays
  // empty.
  if (nTopicID == 7 && pIndoorList) {
    const QTreeWidgetItem* header = pIndoorList->headerItem();
    for (int c = 0; c <= 12; ++c) {
      const int msg = ColumnMessage(c);
      // Describes just the columns the user can see: one that is hidden, has no width or lies
      // beyond the list's last column is passed over.
      if (!msg || c >= pIndoorList->columnCount() || pIndoorList->isColumnHidden(c) ||
          pIndoorList->columnWidth(c) == 0)
        continue;
      lines << header->text(c) + QStringLiteral(" - ") + TBaseMsg::GetUnicodeString(msg);
    }
  }
  return lines;
}

// The window opens with its corner at the mouse if it fits there whole, else in the middle of the
// screen. With 480 x 240 on a screen of 1920 x 1040 at (0, 0), a mouse at (100, 100) is kept; at
// (1800, 900) the right edge would pass 1920, so the result is ((1920 - 480) / 2, (1040 - 240) /
// 2) = (720, 400). Adding the screen's own x and y keeps this right on a second monitor.
QPoint TFrm_Explain::OpenPosition(const QSize& sz, const QPoint& mouse, const QRect& screen) {
  const QRect atMouse(mouse, sz);
  if (screen.contains(atMouse)) return mouse;
  return QPoint(screen.x() + (screen.width() - sz.width()) / 2,
                screen.y() + (screen.height() - sz.height()) / 2);
}

TFrm_Explain::TFrm_Explain(QWidget* pOwner, const QString& szTitle, const QStringList& lines)
    : TBasicDialog(pOwner), v_lines(lines) {
  setObjectName(QStringLiteral("Frm_Explain"));
  setWindowTitle(szTitle);
  auto* layout = new QVBoxLayout(this);
  Mmo_Explain = new QPlainTextEdit;
  Mmo_Explain->setObjectName(QStringLiteral("Mmo_Explain"));
  Mmo_Explain->setReadOnly(true);
  layout->addWidget(Mmo_Explain, 1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  Btn_OK = new QPushButton(QStringLiteral("&Close"));
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_OK->setToolTip(QStringLiteral("Close window"));
  row->addWidget(Btn_OK);
  layout->addLayout(row);
  connect(Btn_OK, &QPushButton::clicked, this, &TBasicDialog::Btn_OKClick);
  resize(480, 240);
}

void TFrm_Explain::InitDialog() {
  TBasicDialog::ShowInMemo(v_lines.join(u'\n'), Mmo_Explain, int(v_lines.size()) + 1);
  // The size reached by now becomes the smallest one: the window can be enlarged but not shrunk
  // below it.
  setMinimumSize(size());
  const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  // screenAt gives nullptr when the mouse is on no screen; if there is no primary screen either,
  // the window is not moved.
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) move(OpenPosition(size(), QCursor::pos(), screen->availableGeometry()));
  TBasicDialog::InitDialog();
}

bool TFrm_Explain::Explain(QWidget* pOwner, int nTopicID, const QTreeWidget* pIndoorList) {
  // An unknown number opens no window, and the caller learns it from the false.
  if (nTopicID < 0 || nTopicID >= TopicCount) return false;
  TFrm_Explain dlg(pOwner, TopicTitle(nTopicID), TopicLines(nTopicID, pIndoorList));
  RunDialog(dlg);
  return true;
}

void TFrm_Explain::Explain(QWidget* pOwner, const QString& szTitle, const QString& szText) {
  // The whole text goes in as a single entry; line breaks inside it are kept by the join in
  // InitDialog.
  TFrm_Explain dlg(pOwner, szTitle, QStringList{szText});
  RunDialog(dlg);
}
