#pragma once
// The option chooser: which catalogue options (remote controllers, circuit boards, kits ...)
// a device is ordered with.
//
// TFraChooseOptions is a frame with the options allowed for the device above and the options
// chosen below, and "Select" and "Remove" between them. It works on lists its caller owns:
// the allowed options, the selected options (read once at the start, rewritten by CanClose)
// and the required (standard) options, which always show as chosen, marked " (STD)", and
// cannot be removed. Option types in the excluded set show in neither list. The frame stands
// on its own so that any dialog can embed it; TFrm_ChooseOptions ("Used Options") is the
// dialog of the device placements' option commands.

#include <QFrame>
#include <QString>

#include <functional>

#include "base/widgets/BasicDialog.h"

class CTObject;
class Cls_DeviceOption;
class ObjectList;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFraBottomPanelExt;

class TFraChooseOptions : public QFrame {
  Q_OBJECT

public:
  // The option types that can be excluded: 0 to 15, bit n of the set for type n.
  static constexpr int kExcludableTypes = 16;

  explicit TFraChooseOptions(QWidget* pParent = nullptr);
  ~TFraChooseOptions() override;

  // Keeps the caller's lists and settings and fills both lists. Null lists count as empty.
  void Initialize(ObjectList* pAllowed, ObjectList* pSelected, bool bReadOnly, bool bEachOptionOnce,
                  int nExcludedTypes, ObjectList* pRequired);
  // Unless read only, the caller's selected list becomes the options shown as selected, in
  // the list's (sorted) order. Always true.
  bool CanClose();

  void CheckEnabling();
  void Btn_SelectClick();
  void Btn_RemoveClick();
  void Lbx_AllowedClick() { CheckEnabling(); }
  void Lbx_SelectedClick() { CheckEnabling(); }
  // The allowed options take the upper half of the height the two lists share.
  void FormResize();

  // The host's handler for a control of the frame that the user enters (its hint).
  void SetOnEnter(std::function<void(QObject*)> fn) { v_onEnter = std::move(fn); }
  void GlobalOnEnter(QObject* pSender);

  // The caption of an option in the lists: its name, " (STD)" behind a required one.
  QString OptionCaption(const Cls_DeviceOption* pOption) const;
  bool IsExcludedType(int nType) const;
  // The option an item of either list stands for.
  static Cls_DeviceOption* ItemOption(const QTreeWidgetItem* pItem);

  // The frame places its panels itself (FormResize); a host's layout sizes it from these.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return minimumSize(); }

  QTreeWidget* Lvw_Allowed() const { return v_lvwAllowed; }
  QTreeWidget* Lvw_Selected() const { return v_lvwSelected; }
  QPushButton* Btn_Select() const { return v_btnSelect; }
  QPushButton* Btn_Remove() const { return v_btnRemove; }
  QGroupBox* Pnl_Allowed() const { return v_pnlAllowed; }
  QGroupBox* Pnl_Selected() const { return v_pnlSelected; }
  QWidget* Pnl_Buttons() const { return v_pnlButtons; }
  bool IsReadOnly() const { return v_readOnly; }

protected:
  void resizeEvent(QResizeEvent* pEvent) override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  void FillSelectedList();
  void FillAllowedList();
  QTreeWidgetItem* AddItem(QTreeWidget* pLvw, Cls_DeviceOption* pOption);
  bool IsRequired(const Cls_DeviceOption* pOption) const;
  bool IsShownAsSelected(const Cls_DeviceOption* pOption) const;
  int SelectedItemsHolding(const Cls_DeviceOption* pOption) const;
  static QTreeWidget* NewListView(QWidget* pParent, const QString& szName, const QString& szHint);

  ObjectList* v_allowedOptions = nullptr;
  ObjectList* v_selectedOptions = nullptr;
  ObjectList* v_requiredOptions = nullptr;
  bool v_readOnly = false;
  bool v_eachOptionOnce = true;
  int v_excludedTypes = 0;
  std::function<void(QObject*)> v_onEnter;

  QGroupBox* v_pnlAllowed = nullptr;
  QTreeWidget* v_lvwAllowed = nullptr;
  QWidget* v_pnlButtons = nullptr;
  QPushButton* v_btnSelect = nullptr;
  QPushButton* v_btnRemove = nullptr;
  QGroupBox* v_pnlSelected = nullptr;
  QTreeWidget* v_lvwSelected = nullptr;
  QLabel* v_lblStd = nullptr;
  QLabel* v_lblWarRemStd = nullptr;
};

// The "Used Options" dialog: the chooser on its one tab "Device Options" above OK, Cancel and
// the status bar. The caller reads its own selected list after a return code 1.
class TFrm_ChooseOptions : public TBasicDialog {
  Q_OBJECT

public:
  // nCaptionMsgID: the message that becomes the caption, -1 to keep "Used Options".
  TFrm_ChooseOptions(QWidget* pOwner, bool bReadOnly, int nCaptionMsgID, bool bEachOptionOnce,
                     int nExcludedTypes, ObjectList* pRequired, ObjectList* pSelected,
                     ObjectList* pAllowed);
  ~TFrm_ChooseOptions() override;

  TFraChooseOptions* Ctl_Options() const { return v_options; }
  TFraBottomPanelExt* Sbx_Bottom() const { return v_bottom; }
  QTabWidget* Pgc_Main() const { return v_tabs; }

  // Shows the hint of a control the user enters in the bottom panel's status bar.
  void GlobalOnEnter(QObject* pSender);

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  ObjectList* v_allowedOptions;
  ObjectList* v_selectedOptions;
  ObjectList* v_requiredOptions;
  bool v_eachOptionOnce;
  int v_excludedTypes;
  int v_captionMsgID;

  QTabWidget* v_tabs = nullptr;
  TFraChooseOptions* v_options = nullptr;
  TFraBottomPanelExt* v_bottom = nullptr;
};
