#pragma once
// The piping diagram editor: the piping diagram of one outdoor system at a time, zoomed and
// scrolled, edited with the mouse (the reconnect gesture) and a popup menu, each edit one
// named step of the project database's undo and redo; below it the message area (what is
// still to correct, a node's calculation details, the refrigerant charge). The Piping tab
// embeds it and hands it its five callbacks.

#include <QWidget>

#include <functional>

class QComboBox;
class QTabWidget;
class QTreeWidget;
class Cls_DuvOutPlacement;

class TFrmPipingDiagram : public QWidget {
  Q_OBJECT

public:
  // The tab's callbacks; each runs only when set. itemSelected gets the placement to select
  // in the project tree; diagramOkOrNot true while a system is shown.
  using CTPipingParentCallback = std::function<void()>;
  CTPipingParentCallback v_refreshTreeCallback;
  CTPipingParentCallback v_enableParentStateCallback;
  CTPipingParentCallback v_enableParentControlsCallback;
  std::function<void(Cls_DuvOutPlacement* pSystem)> v_itemSelectedCallback;
  std::function<void(bool bSystemShown)> v_diagramOkOrNotCallback;

  explicit TFrmPipingDiagram(QWidget* pParent = nullptr);
  ~TFrmPipingDiagram() override;

  // Lays the controls out and makes the canvas and the idle action; once, by the tab.
  void Initialize(bool bReadOnly);
  // The system chosen again (no sender), the label cleared, undo and redo enabled by the
  // engine, the message tabs shown by their content.
  void CheckEnabling();
  void ClearSelections();
  // The system shown (the placement of Cmb_PipOU's current item); nullptr when none.
  Cls_DuvOutPlacement* ShownSystem() const;
  // The system errors of level 3 added to the error list.
  void AddSystemError();
  // Each message tab shown when it has content; activates pActivePage when given and shown.
  void MakeMessageTabsVisible(QWidget* pActivePage);

  // The controls the tab fills or reads.
  QComboBox* Cmb_PipOU = nullptr;        // one item per system: its name, the placement as data
  QTreeWidget* Lvw_PipErrors = nullptr;  // "Situation to be corrected"
  QWidget* Tab_PipErrors = nullptr;
};
