/*
 * Works out what the outdoor tab shows for the device selected in the project tree, lists the
 * indoor units that have no parent, and builds the page's widgets. OutdoorSelectionData fills a
 * plain table of rows without touching a widget: first the rows common to all kinds, then a helper
 * per kind changes or adds rows. DisplayOutdoorTabSelectionData copies that table into labels made
 * once by the constructor, so row index and label index must stay the same. The list of unattached
 * units goes through IMessageList, with CTListWidgetMessages as its QListWidget form; its items
 * carry borrowed pointers to the placements.
 */
#include "ui/OutdoorTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "catalog/BSBox.h"
#include "catalog/Device.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorDevice.h"
#include "catalog/OutdoorUnit.h"
#include "db/ObjectList.h"
#include "project/BSBPlacement.h"
#include "project/ClassIndexes.h"
#include "project/IndPlacement.h"
#include "project/IndoorListRow.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/Room.h"
#include "ui/ProjectTreeView.h"

namespace {

// The lines of the outdoor tab's explanation, as the form holds them (the glossary translates
// them with the form's other texts).
const char* const kExplainOutdoorLines[] = {
    "The tree shows the outdoor systems of the project with everything connected to them.",
    "Drag a device in the tree to connect it elsewhere: onto an indoor unit to place it before "
    "that unit, onto an outdoor unit, BS box, joint or header to connect it there.",
    "Drag an outdoor system onto another one to change the order of the systems.",
    "Indoor units not yet attached are connected in the outdoor system dialog (Add or Edit).",
};

// Class indexes of the indoor-side placements the panel shows.
constexpr int kIndoorUnit = 175;
constexpr int kRux = 228;
constexpr int kQel = 256;
constexpr int kTovo = 275;
constexpr int kAirCurtain = 277;
constexpr int kHydrobox = 336;

// Up to 15 significant digits without trailing zeros: 130.0 gives "130" and 62.5 gives "62.5",
// while rounding noise in the last binary digits disappears.
QString Number(double n) { return QString::number(n, 'g', 15); }

// " (n)" when the room has two or more providers of the mode.
QString ProvidersSuffix(const Cls_DuvIndPlacement& iu, bool bCooling) {
  const Cls_DuvRoom* room = iu.GetRoom();
  // A unit without a room counts as having no providers, so it gets no suffix; with two providers
  // the result is " (2)", its leading blank included because callers append it directly.
  const int n = room ? room->NumberOfCapacityProviders(bCooling) : 0;
  return n >= 2 ? QStringLiteral(" (%1)").arg(n) : QString();
}

// A requirement as the panel shows it: "Manual selection" for a unit chosen by hand, else the
// required value, "*" when the tolerance raises it, then the providers suffix; empty when the
// value formats empty.
QString RequiredText(const Cls_DuvIndPlacement& iu, double nRequired, double nDeviated,
                     const QString& szSuffix) {
  // Tested before the value is formatted, so a unit chosen by hand has a text even when its
  // requirement would format empty, and its capacity row is therefore shown.
  if (iu.GetIUManualSelect()) return QStringLiteral("Manual selection");
  const QString sz = Cls_DuvProject::CapacityStr(nRequired, true, true);
  if (sz.isEmpty()) return sz;
  // The comparison is exact, so any difference between the two values adds the star. A value
  // formatted as X with a deviation and two providers reads "X* (2)".
  return sz + (nDeviated != nRequired ? QStringLiteral("*") : QString()) + szSuffix;
}

using Data = SOutdoorSelectionData;

// Writes the whole row and makes it visible. Leaving out szRequired clears a requirement set
// earlier, and nRow is used as an index unchecked, so it must be one of the row constants of Data.
void Show(Data& d, int nRow, const QString& szCaption, const QString& szValue,
          const QString& szRequired = QString()) {
  SDeviceDataRow& r = d.rows[std::size_t(nRow)];
  r.caption = szCaption;
  r.value = szValue;
  r.required = szRequired;
  r.visible = true;
}

// Completes the rows of an outdoor system. No requirement is passed for any of them, so the
// "Required" column stays empty for systems.
void FillSystem(Data& d, Cls_DuvProject* pProject, Cls_DuvOutPlacement& sys) {
  // Null when the system has no cached model or one of another type; the ratios then read 0% and
  // the maximum index is empty, but the rows still appear.
  auto* model = dynamic_cast<Cls_OutdoorUnit*>(sys.GetCachedModel());
  const double index = sys.GetTotalCapIxToDisplay();
  // Caption and value of these two rows were already set by OutdoorSelectionData, which leaves
  // them hidden; only the visibility is switched here.
  d.rows[Data::PowerSupply].visible = true;
  d.rows[Data::Series].visible = true;
  Show(d, Data::Family, QStringLiteral("Family"), Cls_OutdoorDevice::Family2Str(sys.GetFamily()));
  const double at100 = model ? model->GetCombCapIndex(100) : 0;
  // The connected index as a whole percentage of the model's index at combination 100: an index of
  // 250 against 200 gives 125%. The zero test avoids a division by zero when there is no model.
  const long ratio = at100 != 0 ? std::lround(index * 100 / at100) : 0;
  Show(d, Data::ConnRatio, QStringLiteral("Connection ratio"),
       QString::number(ratio) + QStringLiteral("%"));
  const double usedMax = model ? sys.GetUsedMaxCombination(model) : 0;
  Show(d, Data::MaxConnRatio, QStringLiteral("Maximum connection ratio"),
       Number(usedMax) + QStringLiteral("%"));
  if (model) {
    const double sel = sys.GetSelCombination();
    // The index belongs to the selected combination and is scaled up linearly when a higher
    // maximum is in use: 200 at a selection of 100 with a maximum of 130 becomes 200 * 130 / 100 =
    // 260. A selection of 0 is not scaled, as it would be the divisor.
    double maxIndex = model->GetCombCapIndex(sel);
    // A selection below the maximum in use counts up to that maximum.
    if (sel < usedMax && sel != 0) maxIndex = maxIndex * usedMax / sel;
    Show(d, Data::MaxIndex, QStringLiteral("Maximum capacity index"), Number(maxIndex));
  } else {
    Show(d, Data::MaxIndex, QStringLiteral("Maximum capacity index"), QString());
  }
  // Each mode is left out only for the family that lacks it, so a family that is neither heating
  // only nor cooling only gets both pairs of rows.
  const int family = sys.GetFamily();
  if (family != Cls_OutdoorDevice::famHeatingOnly) {
    // The project decides the design temperature for this system; the system's own value serves
    // only when no project is given. The same temperature is shown and used for the capacity
    // below, so the two rows belong together.
    const double t =
        pProject ? pProject->GetOutdoorDesignTempCooling(&sys) : sys.GetCoolOutdoorTemp();
    Show(d, Data::CoolTemp, QStringLiteral("Outdoor temperature cooling"),
         Cls_DuvProject::TemperatureStr(t, true));
    Show(d, Data::TotalCool, QStringLiteral("Cooling capacity"),
         Cls_DuvProject::CapacityStr(sys.CalculateCapacity(model, t, true, true), true, true));
  }
  if (family != Cls_OutdoorDevice::famCoolingOnly) {
    const double t =
        pProject ? pProject->GetOutdoorDesignTempHeating(&sys) : sys.GetHeatOutdoorTemp();
    Show(d, Data::HeatTemp, QStringLiteral("Outdoor temperature heating"),
         Cls_DuvProject::TemperatureStr(t, true));
    Show(d, Data::HeatCap, QStringLiteral("Heating capacity (integrated heating capacity)"),
         Cls_DuvProject::CapacityStr(sys.CalculateCapacity(model, t, false, true), true, true));
  }
}

// Completes the rows of a BS box. A module inside a larger box takes its series, and if needed its
// model, from the parent placement.
void FillBSBox(Data& d, Cls_DuvBSBPlacement& box) {
  Cls_DuvDevicePlacement* parent = box.GetImmediateParent();
  const bool module = box.IsModule();
  if (module && parent) d.rows[Data::Series].value = parent->GetSeries();
  d.rows[Data::Series].visible = true;
  auto* model = dynamic_cast<Cls_BSBox*>(box.GetCachedModel());
  // The module's own model comes first; the parent's is used only when the module has none of the
  // BS box type. With neither, the maximum index row is shown empty.
  if (!model && module && parent) model = dynamic_cast<Cls_BSBox*>(parent->GetCachedModel());
  QString maxIndex;
  if (model) {
    maxIndex = Number(model->GetMaxCapIndex());
    // A box with several ports shows their number before the index, so 4 boxes of index 140 read
    // "4 x 140". A module stands for one of them and shows the index alone, even when the model is
    // its parent's.
    if (!module && model->GetNrOfBSBoxes() > 1)
      maxIndex = QString::number(model->GetNrOfBSBoxes()) + QStringLiteral(" x ") + maxIndex;
  }
  Show(d, Data::MaxIndex, QStringLiteral("Maximum capacity index"), maxIndex);
}

// The indoor-side kinds that show their family and capacities; the others (a heat-reclaim
// unit among them) show the common rows only.
bool ShowsIndoorData(int nCls) {
  switch (nCls) {
    case kIndoorUnit:
    case kRux:
    case kQel:
    case kTovo:
    case kAirCurtain:
    case kHydrobox:
      return true;
    // A new indoor-side kind lands here and shows only the common rows until its class index is
    // added above.
    default:
      return false;
  }
}

// Completes the rows of an indoor-side placement. The kinds accepted by ShowsIndoorData all get
// series and family; temperature and capacity rows follow only for kIndoorUnit and kHydrobox.
void FillIndoor(Data& d, Cls_DuvProject* pProject, Cls_DuvIndPlacement& iu, TAir* pAir) {
  const int cls = iu.TableIndex();
  // Returning here still leaves a filled panel: the caller has set the model and capacity index
  // rows and marks the data as shown afterwards.
  if (!ShowsIndoorData(cls)) return;
  d.rows[Data::Series].visible = true;
  d.rows[Data::Model].caption = QStringLiteral("FCU");
  // The family may not be in the cache; its stored identifier is then shown instead of the
  // descriptive name.
  const Cls_IndFamily* family = Cls_IndFamily::CachedIndFamily(iu.GetFamily());
  Show(d, Data::Family, QStringLiteral("Family"),
       family ? family->GetDescriptiveName() : iu.GetFamily());
  if (cls == kIndoorUnit) {
    int err = 0;
    // Cooling and heating are tested separately, so a unit capable of both shows both groups of
    // rows, each with the providers counted for its own mode.
    if (iu.CanCool()) {
      const QString suffix = ProvidersSuffix(iu, true);
      // The caption has to follow the same preference as the condition text, otherwise the second
      // figure would be read as the wrong quantity.
      const QString cond = CTPreferences::Values().indCondType == 1 ? QStringLiteral("DBT / WBT")
                                                                    : QStringLiteral("DBT / RH");
      Show(d, Data::CoolTemp, QStringLiteral("Indoor cooling") + u' ' + cond,
           pProject ? IndoorCoolCondStr(*pProject, iu) : QString());
      const QString total =
          RequiredText(iu, iu.GetIUCoolCapReqTotal(), iu.GetDeviatedCoolCapReqTotal(), suffix);
      // Without a requirement text the capacity row is not shown at all, and the capacity is not
      // calculated. Total and sensible are decided separately, so one can appear without the
      // other.
      if (!total.isEmpty())
        Show(d, Data::TotalCool, QStringLiteral("Total cooling capacity"),
             Cls_DuvProject::CapacityStr(iu.CalculateCapacity(true, true, true, err, pAir, false),
                                         true, true),
             total);
      const QString sensible = RequiredText(iu, iu.GetIUCoolCapReqSensible(),
                                            iu.GetDeviatedCoolCapReqSensible(), suffix);
      if (!sensible.isEmpty())
        Show(d, Data::SensibleCool, QStringLiteral("Sensible cooling capacity"),
             Cls_DuvProject::CapacityStr(iu.CalculateCapacity(true, false, true, err, pAir, false),
                                         true, true),
             sensible);
    }
    if (iu.CanHeat()) {
      const QString suffix = ProvidersSuffix(iu, false);
      Show(d, Data::HeatTemp, QStringLiteral("Indoor temperature heating"),
           Cls_DuvProject::TemperatureStr(iu.GetIUHeatIndoorTemp(), true));
      const QString heat =
          RequiredText(iu, iu.GetIUHeatCapReq(), iu.GetDeviatedHeatCapReq(), suffix);
      if (!heat.isEmpty())
        Show(d, Data::HeatCap, QStringLiteral("Heating capacity"),
             Cls_DuvProject::CapacityStr(iu.CalculateCapacity(false, true, true, err, pAir, false),
                                         true, true),
             heat);
    }
  } else if (cls == kHydrobox) {
    Show(d, Data::HeatTemp, QStringLiteral("Leaving water temperature"),
         Cls_DuvProject::TemperatureStr(iu.GetIUHeatIndoorTemp(), true));
    // The nominal capacity of the catalogue model, not one calculated for the conditions, and
    // without a requirement. If the model is not an indoor unit, only the water temperature row is
    // shown.
    if (auto* unit = dynamic_cast<const Cls_IndoorUnit*>(iu.GetCachedModel()))
      Show(d, Data::HeatCap, QStringLiteral("Heating capacity"),
           Cls_DuvProject::CapacityStr(unit->GetNominalHydroBoxCap(), true, true));
  }
}

}  // namespace

// --- The list widget as a message list ---

void CTListWidgetMessages::BeginUpdate() { v_list->setUpdatesEnabled(false); }
// Must follow every BeginUpdate, because the widget does not repaint until updates are enabled
// again.
void CTListWidgetMessages::EndUpdate() { v_list->setUpdatesEnabled(true); }
void CTListWidgetMessages::Clear() { v_list->clear(); }

void CTListWidgetMessages::AddItem(const QString& szText, int nImageIndex, CTDbObject* pData) {
  auto* item = new QListWidgetItem(CTProjectImageList::Instance().Icon(nImageIndex), szText);
  // The pointer is stored as a number and the item does not own the object, so the list has to be
  // cleared or refilled before a listed placement is deleted.
  item->setData(Qt::UserRole, QVariant::fromValue(quintptr(pData)));
  v_list->addItem(item);
}

int CTListWidgetMessages::ItemCount() const { return v_list->count(); }

CTDbObject* CTListWidgetMessages::ItemObject(const QListWidgetItem* pItem) {
  // The cast goes back to CTDbObject*, exactly the type AddItem stored; casting straight to a
  // derived class could give a wrong address. Callers that need the derived type must use
  // dynamic_cast on the result.
  return pItem ? reinterpret_cast<CTDbObject*>(pItem->data(Qt::UserRole).value<quintptr>())
               : nullptr;
}

// An index outside the list gives a null item from Qt, and so a null object.
CTDbObject* CTListWidgetMessages::ItemData(int nIx) const { return ItemObject(v_list->item(nIx)); }

void CTListWidgetMessages::ClearSelection() { v_list->clearSelection(); }

void CTListWidgetMessages::SelectItem(int nIx) {
  QListWidgetItem* item = v_list->item(nIx);
  // An index outside the list leaves the present selection as it is.
  if (!item) return;
  v_list->setCurrentItem(item);
  item->setSelected(true);
  v_list->scrollToItem(item);
}

// The indoor-side placements with no immediate parent, in the project's sorted order. The pointers
// are used after the temporary list is gone, so they are borrowed and valid only while the
// placements exist.
std::vector<Cls_DuvIndPlacement*> AvailableIndoorUnits(Cls_DuvProject& project) {
  std::vector<Cls_DuvIndPlacement*> units;
  const std::unique_ptr<ObjectList> placements = project.GetAllIndPlacementSorted();
  for (CTDbObject* obj : placements->As<CTDbObject>()) {
    auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(obj);
    if (iu && !iu->GetImmediateParent()) units.push_back(iu);
  }
  return units;
}

void FillAvailableIU(IMessageList& list, Cls_DuvProject& project) {
  list.BeginUpdate();
  // Emptied first, so the list can be filled again after each change without duplicates; when
  // every unit is attached it stays empty.
  list.Clear();
  for (Cls_DuvIndPlacement* iu : AvailableIndoorUnits(project))
    list.AddItem(iu->GetDescriptiveName(), Cls_DuvProject::ImageIndexFor(iu), iu);
  list.EndUpdate();
}

// --- The data panel ---

SOutdoorSelectionData OutdoorSelectionData(Cls_DuvProject* pProject, Cls_DuvDevicePlacement* pPlac,
                                           TAir* pAir) {
  // The common rows are set before the kind is known, and the helpers rely on that: they switch on
  // hidden rows or replace a caption, so they have to run last.
  Data d;
  if (!pPlac) {
    // No selection still counts as filled, so the page takes over this default data instead of
    // keeping the texts of the previous device.
    d.filled = true;
    return d;
  }
  d.groupCaption = pPlac->GetQualifiedName();
  Show(d, Data::Model, QStringLiteral("Model"), pPlac->GetModelName(false));
  // Prepared with its value but hidden, as is the power supply below; each kind decides whether to
  // show it.
  d.rows[Data::Series] = {QStringLiteral("Series"), pPlac->GetSeries(), QString(), false};
  d.rows[Data::CapIndex] = {QStringLiteral("Capacity index"),
                            Number(pPlac->GetTotalCapIxToDisplay()), QString(), true};
  auto* device = dynamic_cast<Cls_Device*>(pPlac->GetCachedModel());
  d.rows[Data::PowerSupply] = {QStringLiteral("Power supply"),
                               device ? device->PowerSupplyDescription() : QString(), QString(),
                               false};
  if (auto* sys = dynamic_cast<Cls_DuvOutPlacement*>(pPlac)) {
    FillSystem(d, pProject, *sys);
  } else if (auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(pPlac)) {
    FillBSBox(d, *box);
  } else if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(pPlac)) {
    FillIndoor(d, pProject, *iu, pAir);
  } else if (pPlac->IsOfClass(ClassIndex::DuvBrakelPlacement)) {
    // a joint or header: its model is the branch kit
  } else {
    // With filled false the page ignores the result and keeps showing the previous selection; the
    // caption is returned for other callers.
    return Data{d.groupCaption, false, false, {}};
  }
  d.panelShown = true;
  d.filled = true;
  return d;
}

// --- The page ---

CTOutdoorTabPage::CTOutdoorTabPage(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("Tab_Outdoor"));
  // Made without a parent; it becomes a child of the page when the left column joins the page's
  // layout at the end.
  Pnl_TreeInOutdoor = new QWidget;
  Pnl_TreeInOutdoor->setObjectName(QStringLiteral("Pnl_TreeInOutdoor"));
  auto* treeLayout = new QVBoxLayout(Pnl_TreeInOutdoor);
  treeLayout->setContentsMargins(0, 0, 0, 0);

  auto button = [this](QPushButton*& pBtn, const char* szName, const QString& szCaption,
                       const QString& szHint) {
    pBtn = new QPushButton(szCaption, this);
    pBtn->setObjectName(QString::fromLatin1(szName));
    pBtn->setToolTip(szHint);
    pBtn->setStatusTip(szHint);
    // Commands start disabled because they depend on the tree's selection. Adding a system needs
    // none, so that button is enabled right after it is made.
    pBtn->setEnabled(false);
  };
  button(Btn_AddOU, "Btn_AddOU", QStringLiteral("Add"), QStringLiteral("Add an outdoor system"));
  Btn_AddOU->setEnabled(true);
  button(Btn_EditOUBS, "Btn_EditOUBS", QStringLiteral("Edit"),
         QStringLiteral("Edit the selected device"));
  button(Btn_CopyOU, "Btn_CopyOU", QStringLiteral("Copy"),
         QStringLiteral("Copy the selected outdoor system"));
  button(Btn_DelOUBS, "Btn_DelOUBS", QStringLiteral("Delete"),
         QStringLiteral("Delete the selected device"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Btn_AddOU, Btn_EditOUBS, Btn_CopyOU, Btn_DelOUBS}) buttons->addWidget(b);
  buttons->addStretch(1);

  auto* left = new QVBoxLayout;
  left->addWidget(Pnl_TreeInOutdoor, 1);
  left->addLayout(buttons);

  // The data panel: a caption, a value and, for the capacities, the requirement.
  Grb_SelModelData = new QGroupBox(this);
  Grb_SelModelData->setObjectName(QStringLiteral("Grb_SelModelData"));
  auto* grbLayout = new QVBoxLayout(Grb_SelModelData);
  Pnl_DeviceData = new QWidget;
  Pnl_DeviceData->setObjectName(QStringLiteral("Pnl_DeviceData"));
  grbLayout->addWidget(Pnl_DeviceData);
  grbLayout->addStretch(1);
  auto* grid = new QGridLayout(Pnl_DeviceData);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  // The capacity columns' heading sits above the first temperature row.
  v_headAvailable = new QLabel(QStringLiteral("Available"));
  v_headRequired = new QLabel(QStringLiteral("Required"));
  for (QLabel* l : {v_headAvailable, v_headRequired}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  // The grid row runs apart from the data index: the heading takes the grid row of CoolTemp, and
  // that row and all later ones move down by one. Label arrays and object names use the data
  // index, so the heading does not disturb them.
  int row = 0;
  for (int i = 0; i < Data::RowCount; ++i, ++row) {
    if (i == Data::CoolTemp) {
      grid->addWidget(v_headAvailable, row, 1);
      grid->addWidget(v_headRequired, row, 2);
      ++row;
    }
    v_captions[std::size_t(i)] = new QLabel;
    v_values[std::size_t(i)] = new QLabel;
    v_required[std::size_t(i)] = new QLabel;
    v_captions[std::size_t(i)]->setObjectName(QStringLiteral("Lbl_DataCaption%1").arg(i));
    v_values[std::size_t(i)]->setObjectName(QStringLiteral("Lbl_DataValue%1").arg(i));
    v_required[std::size_t(i)]->setObjectName(QStringLiteral("Lbl_DataRequired%1").arg(i));
    grid->addWidget(v_captions[std::size_t(i)], row, 0);
    grid->addWidget(v_values[std::size_t(i)], row, 1);
    grid->addWidget(v_required[std::size_t(i)], row, 2);
  }
  Pnl_DeviceData->hide();

  Grb_AvailIU = new QGroupBox(QStringLiteral("Indoor units not yet attached"), this);
  Grb_AvailIU->setObjectName(QStringLiteral("Grb_AvailIU"));
  auto* availLayout = new QVBoxLayout(Grb_AvailIU);
  Lbx_AvailIU = new QListWidget;
  Lbx_AvailIU->setObjectName(QStringLiteral("Lbx_AvailIU"));
  Lbx_AvailIU->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Lbx_AvailIU->setIconSize(QSize(16, 16));
  availLayout->addWidget(Lbx_AvailIU);

  Txt_ExplainOutdoor = new QPlainTextEdit(this);
  Txt_ExplainOutdoor->setObjectName(QStringLiteral("Txt_ExplainOutdoor"));
  Txt_ExplainOutdoor->setReadOnly(true);
  Txt_ExplainOutdoor->setFrameShape(QFrame::NoFrame);
  // Lets the page's background show through, so the explanation looks like a label rather than an
  // input field.
  Txt_ExplainOutdoor->viewport()->setAutoFillBackground(false);
  QStringList lines;
  for (const char* line : kExplainOutdoorLines) lines << QString::fromLatin1(line);
  Txt_ExplainOutdoor->setPlainText(lines.join(u'\n'));
  Txt_ExplainOutdoor->setMaximumHeight(110);

  auto* right = new QVBoxLayout;
  right->addWidget(Grb_SelModelData, 3);
  right->addWidget(Grb_AvailIU, 2);
  right->addWidget(Txt_ExplainOutdoor);

  auto* outer = new QHBoxLayout(this);
  outer->addLayout(left, 1);
  outer->addLayout(right, 1);
}

void CTOutdoorTabPage::DisplayOutdoorTabSelectionData(Cls_DuvProject* pProject,
                                                      Cls_DuvDevicePlacement* pPlac, TAir* pAir) {
  // The table is complete before any label changes, so a kind that is not shown leaves no
  // half-updated panel.
  const Data d = OutdoorSelectionData(pProject, pPlac, pAir);
  if (!d.filled) return;  // a kind the panel does not show: it stays as it was
  Grb_SelModelData->setTitle(d.groupCaption);
  bool capacities = false, requirements = false;
  for (int i = 0; i < Data::RowCount; ++i) {
    // Every row is written, hidden ones too, so no text of the previous device can remain in a
    // label.
    const SDeviceDataRow& r = d.rows[std::size_t(i)];
    v_captions[std::size_t(i)]->setText(r.caption);
    v_values[std::size_t(i)]->setText(r.value);
    v_required[std::size_t(i)]->setText(r.required);
    v_captions[std::size_t(i)]->setVisible(r.visible);
    v_values[std::size_t(i)]->setVisible(r.visible);
    v_required[std::size_t(i)]->setVisible(r.visible && !r.required.isEmpty());
    // Relies on the order of the row constants: CoolTemp and everything after it count as rows
    // under the "Available" heading. A new row without a capacity or temperature belongs before
    // CoolTemp.
    if (r.visible && i >= Data::CoolTemp) capacities = true;
    if (r.visible && !r.required.isEmpty()) requirements = true;
  }
  v_headAvailable->setVisible(capacities);
  // An outdoor system has capacities but no requirements, so it shows "Available" alone; an indoor
  // unit with at least one requirement text shows both headings.
  v_headRequired->setVisible(capacities && requirements);
  Pnl_DeviceData->setVisible(d.panelShown);
}
