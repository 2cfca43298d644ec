#pragma once
// The frame of the "Indoor Units" tab: the refrigerant and outdoor-group choices, the
// explanation memo, the list of every indoor unit and other device of the project with the
// buttons that add, edit, delete, import and export them, and the red error memo that the
// main window puts on its status bar.
//
// The list's contents, its reordering by drag and drop and the add, edit and delete commands
// belong to the main window (CTNolraTamberMainImpl, MainIndoorTab.cpp): the frame forwards its
// events there once Initialize has given it the window. Importing and exporting the list as a
// CSV file (project/IndoorCsv.h) are the frame's own commands.

#include <QPlainTextEdit>
#include <QPoint>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;
class CTNolraTamberMainImpl;

// The indoor list: a tree widget in report style whose mouse, key and drag events go to the
// frame's window.
class CTIndoorListView : public QTreeWidget {
  Q_OBJECT

public:
  explicit CTIndoorListView(QWidget* pParent = nullptr);
  void SetController(CTNolraTamberMainImpl* pImpl) { v_impl = pImpl; }

protected:
  void mousePressEvent(QMouseEvent* pEvent) override;
  void keyReleaseEvent(QKeyEvent* pEvent) override;
  void dragEnterEvent(QDragEnterEvent* pEvent) override;
  void dragMoveEvent(QDragMoveEvent* pEvent) override;
  void dragLeaveEvent(QDragLeaveEvent* pEvent) override;
  void dropEvent(QDropEvent* pEvent) override;
  void startDrag(Qt::DropActions supportedActions) override;

private:
  CTNolraTamberMainImpl* v_impl = nullptr;
};

// The error memo: as high as its text, one line at most before it scrolls. Its scroll bar
// shows only while the text has more lines than the memo shows.
class CTErrorMemo : public QPlainTextEdit {
  Q_OBJECT

public:
  explicit CTErrorMemo(QWidget* pParent = nullptr);
  void ShowText(const QString& szText);

protected:
  void resizeEvent(QResizeEvent* pEvent) override;

private:
  void UpdateScrollBar();
  int Margins() const;        // the document's and the frame's, top and bottom
  int OneLineHeight() const;  // one line of the memo's font with the margins
};

class TFrmIU : public QWidget {
  Q_OBJECT

public:
  // The light yellow of the explanation memo and the red of the error memo.
  static constexpr QRgb kExplainColour = 0xFFFFE1;
  static constexpr QRgb kErrorColour = 0xDC0000;

  explicit TFrmIU(QWidget* pOwner = nullptr);

  // Keeps the window the events go to and fills the explanation memo from its lines.
  void Initialize(CTNolraTamberMainImpl* pImpl);
  CTNolraTamberMainImpl* Implementation() const { return v_implementation; }

  // The CSV commands: the file chooser, the model's import or export, its messages through
  // the message service; after an import the project is shown again.
  void Btn_ImportIUClick();
  void Btn_ExportIUClick();

  QLabel* Lbl_Refrigerant = nullptr;
  QComboBox* Cmb_Refrigerant = nullptr;
  QLabel* Lbl_OUGroup = nullptr;
  QComboBox* Cmb_OUGroup = nullptr;
  QWidget* Pnl_ExplainIndoor = nullptr;
  QPlainTextEdit* Txt_ExplainIndoor = nullptr;
  QListWidget* Lbx_ExplainIndoor = nullptr;
  CTErrorMemo* Txt_Error = nullptr;
  CTIndoorListView* Lvw_IU = nullptr;
  QToolButton* Btn_AddIU = nullptr;
  QToolButton* Btn_AddHux = nullptr;
  QToolButton* Btn_EditIU = nullptr;
  QToolButton* Btn_DelIU = nullptr;
  QToolButton* Btn_ImportIU = nullptr;
  QToolButton* Btn_ExportIU = nullptr;
  QToolButton* Btn_HelpOnDischarge = nullptr;
  // Scrolls the list during a drag near its edges; Tag() 0 none, 1 up, 2 down.
  QTimer* Tmr_ListScroller = nullptr;
  int ListScrollerTag() const { return v_scrollTag; }
  void SetListScrollerTag(int nTag) { v_scrollTag = nTag; }

private:
  void ConnectEvents();

  CTNolraTamberMainImpl* v_implementation = nullptr;
  int v_scrollTag = 0;
};

// The scroll direction of a drag at height nY of a list nHeight high: 1 (up) within nEdge of
// the top or above it, 2 (down) within nEdge of the bottom or below it, else 0.
int ListScrollDirection(int nY, int nHeight, int nEdge);
