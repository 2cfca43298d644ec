// The reports tab: the systems a report covers, the situations still to be corrected, the
// enabling of the contents and the outputs, the spreadsheet and the drawing files.

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <memory>

#include "base/BaseMsg.h"
#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "db/ObjectList.h"
#include "project/DevicePlacement.h"
#include "project/IndoorListRow.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "report/DxfExport.h"
#include "report/PrintParams.h"
#include "report/ProjectReport.h"
#include "report/RTFOutput.h"
#include "report/DocumentFile.h"
#include "report/Spreadsheet.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"
#include "ui/OutdoorTab.h"
#include "ui/ProjectTreeView.h"
#include "ui/ReportBusyWindow.h"
#include "ui/ShellOpener.h"

namespace {

// Keeps the reports tab in step with the project and turns its ticks and lists into output files.
// A refresh first sorts the outdoor systems into the included and excluded lists, then rebuilds
// the list of situations to correct, and last settles which boxes and buttons are usable. The
// output handlers read the same widgets again through IsOptionChecked and GetReportSystems, so the
// widgets themselves are the only record of the choices. List items and rows carry raw object
// pointers, which the refresh compares with the project's current systems before it uses them.
constexpr int MsgUnableToCreate = -3;           // "Unable to create file $1"
constexpr int MsgValueRequired = 5012;          // "Value required for '$1'."
constexpr int MsgOnlyCompletedSystems = 10388;  // "Reports can only included completed systems"
constexpr int MsgMustBeComplete = 10457;  // "The project must be complete before you can export
                                          // reports"
constexpr int MsgDiagramsSaved = 10478;   // "Diagrams saved as .dxf files in directory '$1'"
constexpr int MsgSaveNow = 10487;         // "Your project has not been saved. Save it now?"
constexpr int MsgNoSpreadsheetProgram = 10523;  // "Unable to run spreadsheet application"
constexpr int MsgNoWordProcessor = 10524;       // "Unable to run word processor"
// Used by the report, which refuses only when the chosen contents need a complete project; the
// spreadsheet export refuses with MsgMustBeComplete whatever is ticked.
constexpr int MsgReportNeedsComplete = 10453;   // "The project must be complete before you can
                                                // make a report that includes ..."
constexpr int MsgProgramName = 5;               // "Tamber Selection"

// More than display text: RefreshReportsTab looks for this suffix in an excluded item's caption to
// tell a system that was listed as incomplete from one the user dropped.
const QString kNotCompleted = QStringLiteral(" - not completed");

// The pointer travels through the item's user data as an integer. An item without that data yields
// 0 and so a null pointer. Nothing here shows whether the object still exists, so compare the
// result with current systems before dereferencing it.
Cls_DuvOutPlacement* ItemSystem(const QListWidgetItem* pItem) {
  return pItem ? static_cast<Cls_DuvOutPlacement*>(
                     reinterpret_cast<void*>(pItem->data(Qt::UserRole).value<quintptr>()))
               : nullptr;
}

// The cast back from void* is valid only because the rows store the pointer already converted to
// CTDbObject*; storing a derived pointer directly could give a wrong address.
CTDbObject* RowObject(const QTreeWidgetItem* pRow) {
  return pRow ? static_cast<CTDbObject*>(
                    reinterpret_cast<void*>(pRow->data(0, Qt::UserRole).value<quintptr>()))
              : nullptr;
}

// Captions are computed from the present state, so they must be set again whenever completeness
// may have changed.
QString ReportSystemCaption(const Cls_DuvOutPlacement* pSystem) {
  return pSystem->GetDescriptiveName() + (pSystem->SystemOK(0) ? QString() : kNotCompleted);
}

// The list takes ownership of the item, but not of the system it points to. The value must be
// stored as a Cls_DuvOutPlacement*, the type ItemSystem casts back to.
QListWidgetItem* NewSystemItem(QListWidget* pList, Cls_DuvOutPlacement* pSystem) {
  auto* item = new QListWidgetItem(ReportSystemCaption(pSystem));
  item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(pSystem)));
  pList->addItem(item);
  return item;
}

// Picks the outdoor systems out of all cached device placements; the dynamic_cast skips other
// kinds and null entries, so the result holds no null pointers. A missing project or list gives an
// empty vector.
std::vector<Cls_DuvOutPlacement*> ProjectSystems(Cls_DuvProject* pProject) {
  std::vector<Cls_DuvOutPlacement*> out;
  ObjectList* placements = pProject ? pProject->GetCachedDevicePlacementList() : nullptr;
  if (placements)
    for (auto* p : placements->As<Cls_DuvDevicePlacement>())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(p)) out.push_back(s);
  return out;
}

// Compares addresses only and never dereferences s, which makes it usable on a pointer whose
// object may be gone.
bool Holds(const std::vector<Cls_DuvOutPlacement*>& systems, const Cls_DuvOutPlacement* s) {
  return std::find(systems.begin(), systems.end(), s) != systems.end();
}

}  // namespace

// A tick counts only when the user can reach it: a box that is disabled, or hidden by itself or by
// a panel around it, reads as unchecked although it keeps its tick. A null box also reads as
// unchecked.
bool CTNolraTamberMainImpl::IsOptionChecked(const QCheckBox* pBox) {
  if (!pBox || !pBox->isEnabled() || !pBox->isChecked()) return false;
  // Visible: neither the box nor a panel around it is hidden (the tab page itself may be,
  // while another tab is shown).
  for (const QWidget* w = pBox; w && !w->isWindow(); w = w->parentWidget()) {
    // A tab widget keeps its pages in a stacked widget and hides those not shown. Stopping at the
    // page, before its own hidden state is tested, keeps the ticks valid while another tab is in
    // front.
    if (qobject_cast<const QStackedWidget*>(w->parentWidget())) break;
    if (w->isHidden()) return false;
  }
  return true;
}

// Merges the project's systems into the two lists instead of refilling them, so that the user's
// choices survive. The lists come first, because the enabling at the end depends on what they
// hold.
void CTNolraTamberMainImpl::RefreshReportsTab() {
  MakeTabContents();
  if (!v_project || !v_tabContents) return;
  ShowProjectFields();
  const std::vector<Cls_DuvOutPlacement*> systems = ProjectSystems(v_project);
  // Runs for all systems before the first SystemOK test, so that sorting and captions rest on the
  // state after this validation.
  for (Cls_DuvOutPlacement* s : systems) s->ValidateNeededOptionTypes();
  {
    // Deleting items can change the selection and emit signals; blocking them keeps handlers from
    // running on a half-updated list. The block ends with the scope.
    const QSignalBlocker block(Lbx_RptIncludedOU);
    // Counts down because deleting an item shifts the ones after it; the indexes still to be
    // visited stay valid.
    for (int i = Lbx_RptIncludedOU->count() - 1; i >= 0; --i) {
      QListWidgetItem* item = Lbx_RptIncludedOU->item(i);
      Cls_DuvOutPlacement* s = ItemSystem(item);
      // Holds must come first: the short circuit keeps SystemOK from being called on a system no
      // longer in the project. A system that has become incomplete is removed here and put in the
      // excluded list further down.
      if (!Holds(systems, s) || !s->SystemOK(0))
        delete item;
      else
        item->setText(ReportSystemCaption(s));
    }
  }
  {
    const QSignalBlocker block(Lbx_RptExcludedOU);
    for (int i = Lbx_RptExcludedOU->count() - 1; i >= 0; --i) {
      QListWidgetItem* item = Lbx_RptExcludedOU->item(i);
      Cls_DuvOutPlacement* s = ItemSystem(item);
      // A complete system leaves this list only if its caption still says it was not completed.
      // For example, a system listed as incomplete and since finished moves to the included list,
      // while a complete one the user dropped has no suffix and stays excluded.
      if (!Holds(systems, s) || (s->SystemOK(0) && item->text().contains(kNotCompleted)))
        delete item;
      else
        item->setText(ReportSystemCaption(s));
    }
  }
  auto listed = [](QListWidget* pList, const Cls_DuvOutPlacement* s) {
    for (int i = 0; i < pList->count(); ++i)
      if (ItemSystem(pList->item(i)) == s) return true;
    return false;
  };
  // Places each system found in neither list: new ones and those just removed above. Each system
  // thus ends up in one list, included when complete and excluded otherwise.
  for (Cls_DuvOutPlacement* s : systems)
    if (!listed(Lbx_RptIncludedOU, s) && !listed(Lbx_RptExcludedOU, s))
      NewSystemItem(s->SystemOK(0) ? Lbx_RptIncludedOU : Lbx_RptExcludedOU, s);
  FillValidationList();
  UpdateReportEnabling();
}

// Rebuilds the list from nothing on each call. Its row count has effects elsewhere: any row stops
// the spreadsheet export and those reports that need a complete project, and with no rows the
// group box is hidden.
void CTNolraTamberMainImpl::FillValidationList() {
  if (!v_tabContents || !Lvw_RptValidation) return;
  Lvw_RptValidation->setUpdatesEnabled(false);
  Lvw_RptValidation->clear();
  const CTProjectImageList& images = CTProjectImageList::Instance();
  // Taking pObject as CTDbObject* converts it before it is stored, which RowObject relies on.
  // Constructing the item with the tree as parent also adds it to the tree.
  auto row = [this, &images](CTDbObject* pObject, const QString& szName, int nImage,
                             const QString& szSituation) {
    auto* item = new QTreeWidgetItem(Lvw_RptValidation, {szName, szSituation});
    item->setIcon(0, images.Icon(nImage));
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(pObject)));
  };
  if (v_project) {
    const int projectImage = Cls_DuvProject::ImageIndexFor(v_project);
    const struct {
      QString value, caption;
    } required[] = {{v_project->GetName(), QStringLiteral("Project name")},
                    {v_project->GetProjectReference(), QStringLiteral("Reference")},
                    {v_project->GetClientName(), QStringLiteral("Client name")}};
    // One row for each empty field: with a name but neither reference nor client name, two rows
    // appear. Only a truly empty string counts, so a single space passes.
    for (const auto& r : required)
      if (r.value.isEmpty())
        row(v_project, v_project->GetQualifier(), projectImage,
            TBaseMsg::GetUnicodeString(MsgValueRequired, QStringList{r.caption}));
    if (ObjectList* placements = v_project->GetCachedDevicePlacementList())
      for (auto* p : placements->As<Cls_DuvDevicePlacement>())
        if (p && p->HasError())
          row(p, p->GetName(), Cls_DuvProject::ImageIndexFor(p), p->GetErrorString());
    std::unique_ptr<ObjectList> groups, globals;
    GetCentralizedControllerInfo(v_project, groups, globals, this, true);
    // The systems are fetched and the controllers calculated only when there are groups. Each
    // group is calculated before its messages are read, and each message becomes its own row.
    if (groups && groups->Count() > 0) {
      std::unique_ptr<ObjectList> systems = v_project->GetAllTopLevelDevicesSorted(true);
      for (auto* g : groups->As<Cls_CenCoControllerGroup>()) {
        if (!g) continue;
        CalculateControllers(g, systems.get(), globals.get());
        // The row shows the group's name and icon but carries the project as its object, so a
        // double click on it looks for the project.
        for (const QString& m : g->Messages())
          row(v_project, g->GetName(), Cls_DuvProject::ImageIndexFor(g), m);
      }
    }
    ObjectList::ReleaseList(groups);
    ObjectList::ReleaseList(globals);
  }
  for (int c = 0; c < Lvw_RptValidation->columnCount(); ++c)
    Lvw_RptValidation->resizeColumnToContents(c);
  Lvw_RptValidation->setUpdatesEnabled(true);
  UpdateReportEnabling();
}

// Works from the top down: a box is enabled or disabled before any rule asks IsOptionChecked about
// it, since a disabled box counts as unchecked. Moving a rule above the one it depends on would
// make it use the state from the previous call.
void CTNolraTamberMainImpl::UpdateReportEnabling() {
  if (!v_tabContents || !Chb_RptAllSystems) return;
  const bool all = Chb_RptAllSystems->isChecked();
  const bool included = Lbx_RptIncludedOU->count() > 0;
  // Moving systems makes sense only while the lists matter, so both buttons need the all-systems
  // box unticked as well as a selection in their source list.
  Btn_RptAddOU->setEnabled(!all && !Lbx_RptExcludedOU->selectedItems().isEmpty());
  Btn_RptDropOU->setEnabled(!all && !Lbx_RptIncludedOU->selectedItems().isEmpty());
  Lbx_RptIncludedOU->setEnabled(!all);
  Lbx_RptExcludedOU->setEnabled(!all);
  // Each rule reads boxes whose own state was settled before it.
  const bool allEffective = IsOptionChecked(Chb_RptAllSystems);
  Chb_RptMatList->setEnabled(allEffective);
  Chb_RptPrices->setEnabled(IsOptionChecked(Chb_RptMatList));
  Chb_RptModuleNames->setEnabled(IsOptionChecked(Chb_RptMatList));
  Chb_RptIUDetails->setEnabled(allEffective);
  // With outdoor details unticked this box is disabled, which makes the next rule disable the
  // prices per system too, even if both still carry their ticks.
  Chb_RptMatPerSys->setEnabled(IsOptionChecked(Chb_RptOUDetails));
  Chb_RptPricesPerSys->setEnabled(IsOptionChecked(Chb_RptMatPerSys));
  Chb_RptPipLim->setEnabled(IsOptionChecked(Chb_RptOUDetails));
  Chb_RptOptions->setEnabled(allEffective);
  Chb_RptVertical->setEnabled(IsOptionChecked(Chb_RptPiping));
  bool hasGroups = false;
  if (v_project) {
    std::unique_ptr<ObjectList> groups = Cls_CenCoControllerGroup::GetAllRecords(false, nullptr);
    hasGroups = groups && groups->Count() > 0;
    ObjectList::ReleaseList(groups);
  }
  // Must precede the tests below: without controller groups the box is hidden, so its tick no
  // longer counts and the panel disappears with it.
  Chb_RptCC->setVisible(hasGroups);
  Pnl_RptCC->setVisible(IsOptionChecked(Chb_RptCC));
  const bool ccPart = IsOptionChecked(Chb_RptCC) &&
                      (IsOptionChecked(Chb_RptCCConcept) || IsOptionChecked(Chb_RptCCWiring) ||
                       IsOptionChecked(Chb_RptCCDimDrw) || IsOptionChecked(Chb_RptCCCtrlPts));
  // Ticking all systems is enough here even if none is complete; otherwise at least one system
  // must be in the included list.
  const bool systems = allEffective || included;
  const bool tables = IsOptionChecked(Chb_RptMatList) || IsOptionChecked(Chb_RptIUDetails) ||
                      IsOptionChecked(Chb_RptOUDetails) || IsOptionChecked(Chb_RptOptions);
  Btn_RptGo->setEnabled(
      (IsOptionChecked(Chb_RptPiping) || IsOptionChecked(Chb_RptWiring) || tables || ccPart) &&
      systems);
  // The spreadsheet holds tables only, so ticking just piping or wiring enables the report button
  // but not this one.
  Btn_RptExport->setEnabled(tables && systems);
  Btn_RptDXF->setEnabled(IsOptionChecked(Chb_RptPiping) || IsOptionChecked(Chb_RptWiring) ||
                         (IsOptionChecked(Chb_RptCC) && IsOptionChecked(Chb_RptCCWiring)));
  Grb_RptValidation->setVisible(Lvw_RptValidation->topLevelItemCount() > 0);
}

// Returns the systems to output in the project's sorted order, not the order of the list box.
// Incomplete systems are left out even when all systems are ticked. The result may be empty but is
// never null, so callers dereference it directly.
std::unique_ptr<ObjectList> CTNolraTamberMainImpl::GetReportSystems() const {
  auto out = std::make_unique<ObjectList>();
  if (!v_project || !v_tabContents) return out;
  std::unique_ptr<ObjectList> sorted = v_project->GetAllTopLevelDevicesSorted(true);
  if (!sorted) return out;
  const bool all = Chb_RptAllSystems->isChecked();
  for (auto* s : sorted->As<Cls_DuvOutPlacement>()) {
    if (!s || !s->SystemOK(0)) continue;
    bool take = all;
    // The loop is skipped when all systems are taken and ends at the first match.
    for (int i = 0; !take && i < Lbx_RptIncludedOU->count(); ++i)
      take = ItemSystem(Lbx_RptIncludedOU->item(i)) == s;
    if (take) out->Add(s);
  }
  return out;
}

// Moves the selected complete systems and leaves incomplete ones where they are. A mixed selection
// is therefore moved in part, with one message after the loop however many were refused.
void CTNolraTamberMainImpl::Btn_RptAddOUClick() {
  if (!v_tabContents) return;
  bool refused = false;
  {
    const QSignalBlocker blockIn(Lbx_RptIncludedOU), blockOut(Lbx_RptExcludedOU);
    for (int i = Lbx_RptExcludedOU->count() - 1; i >= 0; --i) {
      QListWidgetItem* item = Lbx_RptExcludedOU->item(i);
      if (!item->isSelected()) continue;
      Cls_DuvOutPlacement* s = ItemSystem(item);
      if (s && s->SystemOK(0)) {
        // takeItem hands the item over without deleting it, so caption and system pointer move
        // along. Going backwards appends rows 1 and 3 as 3, then 1; the output order is not
        // affected.
        Lbx_RptIncludedOU->addItem(Lbx_RptExcludedOU->takeItem(i));
      } else {
        refused = true;
      }
    }
  }
  if (refused) TBaseMsg::DisplayError(this, MsgOnlyCompletedSystems);
  UpdateReportEnabling();
}

// Needs no completeness test, since any system may be left out. The caption moves unchanged, and
// without the suffix the next refresh leaves a complete system excluded.
void CTNolraTamberMainImpl::Btn_RptDropOUClick() {
  if (!v_tabContents) return;
  {
    const QSignalBlocker blockIn(Lbx_RptIncludedOU), blockOut(Lbx_RptExcludedOU);
    for (int i = Lbx_RptIncludedOU->count() - 1; i >= 0; --i)
      if (Lbx_RptIncludedOU->item(i)->isSelected())
        Lbx_RptExcludedOU->addItem(Lbx_RptIncludedOU->takeItem(i));
  }
  UpdateReportEnabling();
}

// Leads from a situation to the object that causes it, trying three places in turn: the project
// tree, the list of available indoor units and the indoor table. The first hit switches tabs and
// ends the search; with no hit nothing changes.
void CTNolraTamberMainImpl::Lvw_RptValidationDblClick() {
  QTreeWidgetItem* row = Lvw_RptValidation ? Lvw_RptValidation->currentItem() : nullptr;
  CTDbObject* object = RowObject(row);
  if (!object || !v_tabs) return;
  if (Tvw_Project && Cls_DuvProject::SelectItemInTree(Tvw_Project, object)) {
    v_tabs->setCurrentIndex(TabOutdoor);
    Tvw_Project->setFocus();
    return;
  }
  if (OutdoorTab) {
    CTListWidgetMessages available(OutdoorTab->Lbx_AvailIU);
    if (Cls_DuvProject::SelectItemInList(&available, object)) {
      v_tabs->setCurrentIndex(TabOutdoor);
      OutdoorTab->Lbx_AvailIU->setFocus();
      return;
    }
  }
  if (Lvw_IU)
    for (int i = 0; i < Lvw_IU->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = Lvw_IU->topLevelItem(i);
      // Compares addresses only, so the row's object need not be of a known kind.
      if (RowPlacement(item) != object) continue;
      v_tabs->setCurrentIndex(TabIndoor);
      Lvw_IU->setCurrentItem(item);
      Lvw_IU->scrollToItem(item);
      Lvw_IU->setFocus();
      return;
    }
}

void CTNolraTamberMainImpl::AskToSaveBeforeOutput() {
  // Any answer but No saves first; the output goes on whatever the save did.
  if (v_projectModified &&
      TBaseMsg::DisplayQuestion(this, MsgSaveNow, TBaseMsg::mbYesNo) != TBaseMsg::idNo)
    Btn_SaveAsClick();
}

// Returns an empty string when no file was chosen, which callers take as a silent end. The project
// must exist, as it is used here without a test.
QString CTNolraTamberMainImpl::ChooseReportFile(const QString& szTitle, const QString& szFilter,
                                                const QString& szSuffix) {
  SFileChooserRequest req;
  req.save = true;
  req.title = szTitle;
  req.filter = QtFileFilter(szFilter);
  req.defaultSuffix = szSuffix;
  const QString folder = CTPreferences::Values().reportPath;
  // A preferred folder that has since been removed is ignored, leaving the chooser to its own
  // starting folder.
  if (!folder.isEmpty() && QDir(folder).exists()) req.folder = folder;
  req.proposedName = v_project->ProposedFileName(true) + u'.' + szSuffix;
  const QString file = FileChooser().Choose(this, req);
  // Paints at once instead of waiting for the event loop, which does not run while the output is
  // being written.
  repaint();
  return file;
}

// Checks completeness before asking anything, then offers to save, asks for the file, writes it
// and opens it. Preferences are stored only after a successful write, even if no program could
// open the file.
void CTNolraTamberMainImpl::Btn_RptExportClick() {
  if (!v_project || !v_tabContents) return;
  if (Lvw_RptValidation->topLevelItemCount() > 0) {
    TBaseMsg::DisplayError(this, MsgMustBeComplete);
    return;
  }
  AskToSaveBeforeOutput();
  const QString file = ChooseReportFile(
      QStringLiteral("Export Report"),
      QStringLiteral("CSV files (*.csv)|*.csv|All files (*.*)|*.*"), QStringLiteral("csv"));
  if (file.isEmpty()) return;
  Spreadsheet::SContents contents;
  contents.materialList = IsOptionChecked(Chb_RptMatList);
  contents.moduleNames = IsOptionChecked(Chb_RptModuleNames);
  contents.prices = IsOptionChecked(Chb_RptPrices);
  contents.indoorDetails = IsOptionChecked(Chb_RptIUDetails);
  contents.outdoorDetails = IsOptionChecked(Chb_RptOUDetails);
  contents.deviceOptions = IsOptionChecked(Chb_RptOptions);
  // Fetched after the dialogs, so the output reflects the project as it stands after a possible
  // save.
  const std::unique_ptr<ObjectList> systems = GetReportSystems();
  const std::vector<SIndoorListRow> rows = IndoorListRows(*v_project, false);
  const QByteArray csv =
      Spreadsheet::Write(*v_project, *systems, rows, contents, Spreadsheet::ListSeparator());
  // A file that could not be written completely is not left behind, and nothing is opened.
  if (!WriteDocumentFile(file, csv)) {
    TBaseMsg::DisplayError(this, MsgUnableToCreate, QStringList{file});
    return;
  }
  if (!OpenWithShell(QUrl::fromLocalFile(file)))
    TBaseMsg::DisplayWarning(this, MsgNoSpreadsheetProgram);
  StoreReportPreferences();
}

// Writes one or more drawings into a chosen folder instead of a single file, and does not ask for
// a complete project.
void CTNolraTamberMainImpl::Btn_RptDXFClick() {
  if (!v_project || !v_tabContents) return;
  AskToSaveBeforeOutput();
  SFileChooserRequest req;
  req.chooseFolder = true;
  req.title = Btn_RptDXF->toolTip();
  const QString start = CTPreferences::Values().reportPath;
  if (!start.isEmpty() && QDir(start).exists()) req.folder = start;
  const QString dir = FileChooser().Choose(this, req);
  repaint();
  if (dir.isEmpty()) return;
  DxfExport::CTDxfFileNames names;
  DxfExport::SDxfExportResult result;
  DxfExport::SDxfFreeBoxes boxes;
  for (int i = 0; i < 3; ++i) {
    boxes.title[i] = Txt_DrwTitle[i]->text();
    boxes.text[i] = Txt_DrwText[i]->text();
  }
  // Device boxes are drawn without fill: their fill becomes the window colour (the options'
  // colours hold red in the low byte) until the export ends, however it ends.
  const QColor window = palette().color(QPalette::Base);
  // The shift puts green in the second byte and blue in the third: red 255, green 250, blue 240
  // gives 0xF0FAFF. The object must stay a named local, since a temporary would end the fill
  // before the drawing starts.
  const DxfExport::CTShapeFillForExport fill(window.red() | window.green() << 8 |
                                             window.blue() << 16);
  DxfExport::SDxfSystemDrawings what;
  what.piping = Chb_RptPiping->isEnabled() && Chb_RptPiping->isChecked();
  what.vertical = Chb_RptVertical->isChecked();
  what.wiring = IsOptionChecked(Chb_RptWiring);
  what.pipingType = v_tabs->tabText(TabPiping);
  what.wiringType = v_tabs->tabText(TabWiring);
  const std::unique_ptr<ObjectList> systems = GetReportSystems();
  DxfExport::ExportSystemDiagrams(*v_project, *systems, dir, ProjectFileName(), what,
                                  &DxfExport::TitleLogo(), boxes, names, result);
  // Receives the same names and result objects as the system diagrams, so the check below covers
  // both exports.
  if (IsOptionChecked(Chb_RptCC) && IsOptionChecked(Chb_RptCCWiring))
    DxfExport::ExportNewStyleCCWiring(*v_project, dir, ProjectFileName(), &DxfExport::TitleLogo(),
                                      boxes, names, result);
  if (!result.failed.isEmpty()) {
    // One message names every file that could not be written; no claim of success.
    TBaseMsg::DisplayError(this, MsgUnableToCreate,
                           QStringList{result.failed.join(QStringLiteral(", "))});
    return;
  }
  TBaseMsg::DisplayHint(this, MsgDiagramsSaved, QStringList{QDir::toNativeSeparators(dir)});
  StoreReportPreferences();
}

// Collects the chosen contents first, because whether an incomplete project is acceptable depends
// on them. Only the project name is required in every case.
void CTNolraTamberMainImpl::Btn_RptGoClick() {
  if (!v_project || !v_tabContents) return;
  if (v_project->GetName().isEmpty()) {
    TBaseMsg::DisplayError(this, MsgValueRequired, QStringList{QStringLiteral("Project name")});
    return;
  }
  ProjectReport::SContents c;
  c.materialList = IsOptionChecked(Chb_RptMatList);
  c.prices = IsOptionChecked(Chb_RptPrices);
  c.moduleNames = IsOptionChecked(Chb_RptModuleNames);
  c.indoorDetails = IsOptionChecked(Chb_RptIUDetails);
  c.outdoorDetails = IsOptionChecked(Chb_RptOUDetails);
  c.matPerSystem = IsOptionChecked(Chb_RptMatPerSys);
  c.pricesPerSystem = IsOptionChecked(Chb_RptPricesPerSys);
  c.pipingLimitations = IsOptionChecked(Chb_RptPipLim);
  c.piping = IsOptionChecked(Chb_RptPiping);
  c.vertical = IsOptionChecked(Chb_RptVertical);
  c.wiring = IsOptionChecked(Chb_RptWiring);
  c.deviceOptions = IsOptionChecked(Chb_RptOptions);
  c.cc = IsOptionChecked(Chb_RptCC);
  c.ccConcept = IsOptionChecked(Chb_RptCCConcept);
  c.ccWiring = IsOptionChecked(Chb_RptCCWiring);
  c.ccDimDrawings = IsOptionChecked(Chb_RptCCDimDrw);
  c.ccControlPoints = IsOptionChecked(Chb_RptCCCtrlPts);
  // Taken from the award panel's own hidden flag, so it does not depend on which tab is in front.
  c.awarded = Pnl_Award && !Pnl_Award->isHidden();
  // With an incomplete project only the diagrams can be reported.
  if (Lvw_RptValidation->topLevelItemCount() > 0 && ProjectReport::NeedsCompleteProject(c)) {
    TBaseMsg::DisplayError(this, MsgReportNeedsComplete);
    return;
  }
  AskToSaveBeforeOutput();
  const QString file = ChooseReportFile(
      QStringLiteral("Make Report"),
      QStringLiteral("Report files (*.rtf)|*.rtf|All files (*.*)|*.*"), QStringLiteral("rtf"));
  if (file.isEmpty()) return;
  const std::unique_ptr<ObjectList> systems = GetReportSystems();
  const std::vector<SIndoorListRow> rows = IndoorListRows(*v_project, false);
  DiagramReport::SSampleCanvas sample;
  sample.font = font();
  QString error;
  int rc = 0;
  {
    // Shown while the report is written, gone before anything else is said.
    CTReportBusyWindow busy(this, QDir::toNativeSeparators(file));
    rc = WriteRTFFile(
        file, TBaseMsg::GetUnicodeString(MsgProgramName), CTPrintParams::GetPageDecorations(),
        CTRTFPageSize::Report(),
        [&](CTRTFOutput& out) {
          ProjectReport::Write(*v_project, out, *systems, rows, sample, c, &busy);
        },
        &error);
  }
  // Any nonzero code counts as failure: the document is not opened and the preferences stay as
  // they were.
  if (rc != 0) {
    TBaseMsg::DisplayError(this, MsgUnableToCreate, QStringList{file});
    return;
  }
  if (!OpenWithShell(QUrl::fromLocalFile(file))) TBaseMsg::DisplayWarning(this, MsgNoWordProcessor);
  StoreReportPreferences();
}
