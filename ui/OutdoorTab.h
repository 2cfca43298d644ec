#pragma once
// The outdoor tab's page: the selected device's model data (Grb_SelModelData with
// Pnl_DeviceData), the indoor units not yet attached to a system (Lbx_AvailIU), the buttons of
// the systems, the explanation and the place of the project tree (Pnl_TreeInOutdoor). The
// commands and the tree belong to the main window; the page shows.

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

#include "project/MessageList.h"

class Cls_DuvIndPlacement;

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TAir;
class Cls_DuvProject;
class Cls_DuvDevicePlacement;

// A list widget as the model's message list (its items carry their objects).
class CTListWidgetMessages : public IMessageList {
public:
  explicit CTListWidgetMessages(QListWidget* pList) : v_list(pList) {}
  void BeginUpdate() override;
  void EndUpdate() override;
  void Clear() override;
  void AddItem(const QString& szText, int nImageIndex, CTDbObject* pData = nullptr) override;
  int ItemCount() const override;
  CTDbObject* ItemData(int nIx) const override;
  void ClearSelection() override;
  void SelectItem(int nIx) override;

  static CTDbObject* ItemObject(const class QListWidgetItem* pItem);

private:
  QListWidget* v_list;
};

// The indoor units of the project that hang below no system, in list order (indoor sequence
// number): the units the outdoor tab and the outdoor system dialog offer for connecting.
std::vector<Cls_DuvIndPlacement*> AvailableIndoorUnits(Cls_DuvProject& project);
// The available units in a list: each item the placement's descriptive name with its picture,
// carrying the placement.
void FillAvailableIU(IMessageList& list, Cls_DuvProject& project);

// What the data panel shows of a placement.
struct SDeviceDataRow {
  QString caption;
  QString value;     // the value, or the available capacity
  QString required;  // a capacity row's requirement
  bool visible = false;
};

struct SOutdoorSelectionData {
  enum ERow : int {
    Model,
    Series,
    Family,
    CapIndex,
    MaxIndex,
    ConnRatio,
    MaxConnRatio,
    PowerSupply,
    CoolTemp,
    TotalCool,
    SensibleCool,
    HeatTemp,
    HeatCap,
    RowCount
  };
  QString groupCaption;
  // Whether the panel is shown (false: hidden, as without a selection).
  bool panelShown = false;
  // Whether the panel was filled; a kind the panel does not know leaves it as it was.
  bool filled = false;
  std::array<SDeviceDataRow, RowCount> rows;
};

// The panel's data for a placement (nullptr: nothing selected). pAir: the window's air-state
// calculator for the indoor capacities.
SOutdoorSelectionData OutdoorSelectionData(Cls_DuvProject* pProject, Cls_DuvDevicePlacement* pPlac,
                                           TAir* pAir);

class CTOutdoorTabPage : public QWidget {
  Q_OBJECT

public:
  explicit CTOutdoorTabPage(QWidget* pParent = nullptr);

  // Shows the data of a placement, nullptr hides the panel (DisplayOutdoorTabSelectionData).
  void DisplayOutdoorTabSelectionData(Cls_DuvProject* pProject, Cls_DuvDevicePlacement* pPlac,
                                      TAir* pAir);

  QGroupBox* Grb_SelModelData = nullptr;
  QWidget* Pnl_DeviceData = nullptr;
  QGroupBox* Grb_AvailIU = nullptr;
  QListWidget* Lbx_AvailIU = nullptr;
  QPushButton* Btn_AddOU = nullptr;
  QPushButton* Btn_EditOUBS = nullptr;
  QPushButton* Btn_CopyOU = nullptr;
  QPushButton* Btn_DelOUBS = nullptr;
  QPlainTextEdit* Txt_ExplainOutdoor = nullptr;
  // Where the project tree's panel goes while this tab is shown.
  QWidget* Pnl_TreeInOutdoor = nullptr;

  // The data panel's labels of a row: its caption, value and requirement.
  QLabel* RowCaption(int nRow) const { return v_captions[std::size_t(nRow)]; }
  QLabel* RowValue(int nRow) const { return v_values[std::size_t(nRow)]; }
  QLabel* RowRequired(int nRow) const { return v_required[std::size_t(nRow)]; }
  // The headings of the capacity columns ("Available", "Required").
  QLabel* AvailableHeading() const { return v_headAvailable; }
  QLabel* RequiredHeading() const { return v_headRequired; }

private:
  std::array<QLabel*, SOutdoorSelectionData::RowCount> v_captions{};
  std::array<QLabel*, SOutdoorSelectionData::RowCount> v_values{};
  std::array<QLabel*, SOutdoorSelectionData::RowCount> v_required{};
  QLabel* v_headAvailable = nullptr;
  QLabel* v_headRequired = nullptr;
};
