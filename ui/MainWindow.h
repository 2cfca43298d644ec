#pragma once
// The main window of Tamber: tool bar, menu, the six tabs, the status bar and the project data
// of the indoor tab, with the project file commands (New, Open, Import, Save As, Exit and
// closing the window), the version test of project files, the modified flag and the caption.
//
// One project is open at a time, in the project database of the start-up factory; from the
// start on there is always one (a new one when nothing else could be opened). There is no
// plain "Save": a project is always written through Save As. Every question goes through the
// message service, every file dialog through the file chooser (ui/FileChooser.h).

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "project/ProjectFile.h"
#include "project/MainTabHost.h"

class QAction;
class QPushButton;
class QCheckBox;
class QComboBox;
class QTreeWidgetItem;
class Cls_DuvDevicePlacement;
class Cls_DuvOutPlacement;
class CTOutdoorTabPage;
class CTProjectTreeView;
class IProjectImageList;
class QLabel;
class QLineEdit;
class QListWidget;
class QGroupBox;
class QPlainTextEdit;
class ObjectList;
class QTabWidget;
class QWidget;
class CTBaseFactory;
class Cls_DuvProject;
class TAir;
class TFrmIU;

// Fills one row of the indoor list from its placement (bCapForMan: the preference
// CAP_FOR_MAN). The built-in fill shows the model's row (project/IndoorListRow.h).
using CTIndoorRowFill =
    std::function<void(QTreeWidgetItem* pRow, Cls_DuvDevicePlacement* pPlac, bool bCapForMan)>;
// Registers a row fill (empty: the built-in one), answering the previous one.
CTIndoorRowFill SetIndoorRowFill(CTIndoorRowFill fn);

// The extension of project files.
inline constexpr const char* kProjectExtension = "nolra";

class CTNolraTamberMainImpl : public QMainWindow, public IMainTabHost {
  Q_OBJECT

public:
  // The tabs in their order.
  enum ETab { TabIndoor, TabOutdoor, TabPiping, TabWiring, TabControl, TabReports, TabCount };

  // How much of the window the constructor makes: all of it, or its frame (caption, menu,
  // tool bar, the tabs with their captions, the status bar) with the tab pages still empty,
  // for a window that is to paint at once; MakeTabContents() then makes the rest.
  enum EMake { MakeAll, MakeFrame };

  explicit CTNolraTamberMainImpl(QWidget* pParent = nullptr, EMake eMake = MakeAll);
  ~CTNolraTamberMainImpl() override;

  // Makes the controls of the tab pages (the project data, the indoor list, the report
  // contents) where the constructor made only the frame; does nothing once they exist.
  void MakeTabContents();
  bool HasTabContents() const { return v_tabContents; }

  // Takes the start-up factory (borrowed) and opens the project of the command line: a file
  // that exists is opened; a name of no existing file shows -2, then (as without a name) a
  // new project is made.
  void StartWithFactory(CTBaseFactory* pFactory, const QString& szCommandLineFile);

  // Frees the open project and lets go of the factory (before the factory itself goes).
  void ReleaseFactory();

  // --- The project file operations (the steps are the model's, project/ProjectFile.h) ---
  // Reads szName into the project database of the start-up factory, or creates a new empty
  // project; a refused file (its message shown) gives a new project. Answers the open project.
  Cls_DuvProject* OpenProject(const QString& szName, bool bCreateNew);
  // Whether the caller may discard the open project (asks -5 when it is modified). The edit
  // in progress is committed first, so that what the user typed counts as a change.
  bool QuerySaveChanges();
  // Commits the text of the field of this window that has the focus, as leaving the field
  // would: a command reached by its shortcut or a tool button leaves the focus where it was.
  void CommitPendingEdit();
  // Drops the open project when the save question allows it; with bStartNew a new one is made.
  // Answers whether the project was closed.
  bool CloseProject(bool bStartNew);
  // Writes the project to szName; on failure the previous file name, the old file and the
  // modified flag stay.
  bool SaveProjectTo(const QString& szName);
  void UpdateCaption();

  // --- The commands ---
  void Btn_NewClick();
  void Btn_OpenClick();
  void Btn_ImportClick();
  void Btn_SaveAsClick();
  void Btn_ExitClick();
  // The maker's logo: opens the maker's web address with the desktop's handler.
  void Img_CorvaneClick();
  // Closing the window: the save question; bCanClose when the project is then not modified.
  void FormCloseQuery(bool& bCanClose);

  // --- Start-up ---
  // The price file of the settings, with a catalogue of data region 0 only; started without
  // arguments an expired file gives warning 10520 and is unloaded, one expiring within 30
  // days the hint 10472 with the whole days left. With arguments the file stays as it loaded
  // (an expired file is never used for prices).
  void CheckPriceFileAtStartUp(bool bHasArguments);

  // --- Terms of use and the start-up actions ---
  // The terms of use; the accept choice only when the owner is this window (nullptr: this
  // window). False when they were not accepted: the program must end.
  bool ShowDisclaimer(QWidget* pOwner);
  // The start-up actions: the terms on the first run of this program and catalogue version
  // (only without command-line arguments), then the run is counted. False: the program ends.
  bool RunStartupActions(bool bHasArguments);
  // The run-count id: the program version, a blank and the catalogue data version.
  static QString RunCountID();

  // The about box over this window, with the terms of use for reading.
  void Btn_AboutClick();

  // --- Project data of the indoor tab ---
  // The refrigerant choice takes the cached refrigerants, each with its object, in cache
  // order (start-up, before the first project).
  void FillRefrigerantCombo();
  // The project data of the tabs built so far (the outdoor tab's come with its frame).
  void DisplayProjectData();
  // The project's names, refrigerant, outdoor group, award and indoor list; a refrigerant or
  // group the choice lacks is replaced by the first one offered.
  void DisplayProjectHeader();
  void Txt_NameChange(QLineEdit* pSender);
  // Every system and device of the open project selected and checked again: after opening a
  // project, changing its refrigerant or group and importing systems. (The project tree, when
  // it comes, only shows the results.)
  void RecalculateProject();
  void Cmb_RefrigerantClick();
  void Cmb_OUGroupClick();
  // A device a placement dialog has just added to the project gets its row at the end of the
  // indoor list; every row is filled again, the columns fitted, the new row selected and
  // scrolled into view.
  void AddIndoorListRow(Cls_DuvDevicePlacement* pPlac);
  // --- Tabs, the project tree and the outdoor tab (MainOutdoorTab.cpp) ---
  // The tab images by how far the project is: a tab not available cannot be chosen.
  void MakeTabsAvailable() override;
  // One tab marked open or closed at once (a diagram tab after its own change).
  void SetTabAvailable(int nTab, bool bAvailable) override;
  // The current tab refreshed as its tab change does.
  void RefreshCurrentTab() override;
  // Whether a tab can be chosen (its image is the available one).
  bool IsTabAvailable(int nTab) const;
  // The enabling of every tab's commands and error display, then the tab rules.
  void CheckEnabling();
  // The tab change: the tab being left is remembered; a tab not available that the user chose
  // gives the one left back, any other tab hides the error memo and shows its contents.
  void Nbk_TabsChanging(int nLeaving);
  void Nbk_TabsChange(int nNew);
  // The unattached indoor units, the project tree with its results, the tab rules and the
  // selection's data and error.
  void RefreshOutdoorTab();
  // The outdoor buttons by the tree's selection, its data and its error or warning.
  void DisplayOutdoorErrors();
  // The systems recalculated in the order the tree shows, the tree showing the results, the
  // tab rules.
  void RecalculateAndRefreshTree();
  // Selects the node of a placement in the project tree; false when none carries it.
  bool SelectItemInTree(const Cls_DuvDevicePlacement* pPlac) override;
  // The outdoor system at the root of the tree's selection; nullptr.
  Cls_DuvOutPlacement* OutdoorSelectedInTree() const override;
  // Dragging in the project tree (sender and source must both be the tree): whether a drop
  // at the position is accepted (scrolling at the edges), and the drop by the tree's rules.
  bool Tvw_ProjectDragOver(QObject* pSender, QObject* pSource, const QPoint& pos);
  void Tvw_ProjectDragDrop(QObject* pSender, QObject* pSource, const QPoint& pos);
  void Tvw_ProjectEndDrag();
  // Delete without Shift, Ctrl or Alt in the tree: the delete button when it is enabled.
  void Tvw_ProjectDeleteKey();
  // The outdoor tab's commands. Add: a new system of the project's default class.
  void Btn_AddOUClick();
  // A new system (class id, sub-class) edited in its dialog: on OK it joins the project at the
  // front of the placement list with a node at the root of the tree, selected; on Cancel what
  // was connected to it meanwhile is detached and the system deleted.
  void AddOutdoorUnit(int nClsID, int nSubClass);
  // The selected node's dialog, then the tab refreshed with the placement selected again.
  void Btn_EditOUBSClick();  // also the tree's double click
  // The selected system copied through the copy dialog; a new system is shown and selected.
  void Btn_CopyOUClick();
  // On the outdoor tab the selected tree device deleted (after the question, when something
  // hangs below it); on the piping tab nothing yet.
  void Btn_DelOUBSClick();
  // A control of the window got the focus: its hint into the status bar, the memo hidden.
  void GlobalOnEnter(QWidget* pControl) override;

  // The project tree, on the panel that moves between the outdoor, piping and wiring tabs.
  CTProjectTreeView* Tvw_Project = nullptr;
  QWidget* Pnl_TvwProject = nullptr;
  CTOutdoorTabPage* OutdoorTab = nullptr;
  // Where the tree's panel goes on the piping and wiring tabs (until their frames come).
  QWidget* Pnl_TreeInPiping = nullptr;
  QWidget* Pnl_TreeInWiring = nullptr;
  // The frame of a diagram tab (piping, wiring, centralized controllers) that its subsystem
  // registered; nullptr for the other tabs and a tab without one.
  IMainTabFrame* TabFrame(int nTab) const;

  // --- The indoor tab's commands (MainIndoorTab.cpp) ---
  // The indoor buttons by the list's selection, and the selected device's error or warning;
  // the "Rv TC" column gets no width when no row has a text there.
  void DisplayIndoorErrors();
  // The error memo of the status bar with szText (sized to it, one line before it scrolls);
  // an empty text hides it.
  void DisplayError(const QString& szText);
  // Runs a dialog that may add devices (nCountBefore: the placement count before it); when
  // the count changed the project is recalculated and the list shown again. Answers the
  // dialog's result.
  int RunPlacementDialog(int nCountBefore, const std::function<int()>& dialog);
  // Every row's placement takes the row's position as its indoor sequence number.
  void RenumberIndoorSequence();
  // Every row filled again from its own placement, the columns fitted.
  void RefillIndoorRows();
  void Btn_AddIUClick();
  // "Add other devices": the other kinds come with their dialogs; nothing yet.
  void Btn_AddHuxClick();
  // The kinds of other devices "Add other devices" offers, by bit (TFrmChooseHuxSeries).
  int OtherDeviceKinds() const;
  void Btn_EditIUClick();
  void Btn_DelIUClick();
  void Lvw_IUClick();
  // Dragging a row: bAccept when a drop at pos (list viewport coordinates) would move it; the
  // list scrolls while the mouse is near its top or bottom edge.
  void Lvw_IUDragOver(const QPoint& pos, bool& bAccept);
  void Lvw_IUDragDrop(const QPoint& pos);
  void Lvw_IUEndDrag();
  void Lvw_IUMouseDown(Qt::MouseButton button, const QPoint& pos);
  void Lvw_IUKeyUp(int nKey, Qt::KeyboardModifiers modifiers);
  void Tmr_ListScrollerTimer();
  // The column's explanation in the status bar.
  void Lvw_IUColumnClick(int nColumn);
  // The message number of a column's explanation (0 for none).
  static int IndoorColumnMessage(int nColumn);
  // The indoor frame of the indoor tab (null before the tab contents are made).
  QPointer<TFrmIU> Ctl_IU;  // a test may replace the tabs

  // The placement a row of the indoor list carries.
  static Cls_DuvDevicePlacement* RowPlacement(const QTreeWidgetItem* pRow);

  bool IsProjectModified() const { return v_projectModified; }
  void SetProjectModified(bool b) { v_projectModified = b; }
  Cls_DuvProject* Project() const override { return v_project; }
  IProjectTreeView* ProjectTree() const override;
  CTBaseFactory* Factory() const { return v_factory; }
  // The window's air-state calculator, at altitude 0.
  TAir* Air() const { return v_air.get(); }
  QString ProjectFileName() const;

  QTabWidget* Tabs() const { return v_tabs; }
  QLineEdit* Txt_MainProjectName = nullptr;
  QLineEdit* Txt_MainProjectReference = nullptr;
  QLineEdit* Txt_MainClientName = nullptr;
  QLineEdit* Txt_MainProjectRevision = nullptr;
  // The reports tab's edits of the same fields (focused by Save As when that tab is active);
  // a change typed in one shows in the other.
  QLineEdit* Txt_RptProjectName = nullptr;
  QLineEdit* Txt_RptProjectReference = nullptr;
  QLineEdit* Txt_RptClientName = nullptr;
  QLabel* Lbl_Award = nullptr;
  // The hidden title and text pairs of the drawings' information boxes (indoor tab).
  QWidget* Pnl_DrwBoxes = nullptr;
  QLineEdit* Txt_DrwTitle[3] = {};
  QLineEdit* Txt_DrwText[3] = {};
  QWidget* Pnl_Award = nullptr;
  // What a report contains (reports tab), each box with its preference (RPT_...).
  QCheckBox *Chb_RptPiping = nullptr, *Chb_RptVertical = nullptr, *Chb_RptWiring = nullptr,
            *Chb_RptMatList = nullptr, *Chb_RptPrices = nullptr, *Chb_RptModuleNames = nullptr,
            *Chb_RptIUDetails = nullptr, *Chb_RptOUDetails = nullptr, *Chb_RptMatPerSys = nullptr,
            *Chb_RptPricesPerSys = nullptr, *Chb_RptPipLim = nullptr, *Chb_RptOptions = nullptr,
            *Chb_RptCC = nullptr;
  QWidget* Pnl_RptCC = nullptr;
  QCheckBox *Chb_RptCCConcept = nullptr, *Chb_RptCCWiring = nullptr, *Chb_RptCCDimDrw = nullptr,
            *Chb_RptCCCtrlPts = nullptr;
  // The report check boxes take their preference values (start-up).
  void ApplyReportPreferences();

  // --- The reports tab (MainReportsTab.cpp) ---
  QLineEdit* Txt_RptProjectRevision = nullptr;
  QPlainTextEdit* Txt_RptProjectAddress = nullptr;
  QPlainTextEdit* Txt_RptClientAddress = nullptr;
  // "Included" and "Not included" systems: each item a system caption with its placement.
  QListWidget* Lbx_RptIncludedOU = nullptr;
  QListWidget* Lbx_RptExcludedOU = nullptr;
  QCheckBox* Chb_RptAllSystems = nullptr;
  QPushButton* Btn_RptAddOU = nullptr;
  QPushButton* Btn_RptDropOU = nullptr;
  QGroupBox* Grb_RptContent = nullptr;
  QGroupBox* Grb_RptValidation = nullptr;
  QTreeWidget* Lvw_RptValidation = nullptr;  // "Name", "Situation to be corrected"
  QPushButton* Btn_RptGo = nullptr;
  QPushButton* Btn_RptExport = nullptr;
  QPushButton* Btn_RptDXF = nullptr;
  QLabel* Lbl_RptGo = nullptr;
  QLabel* Lbl_RptExport = nullptr;
  QLabel* Lbl_RptDXF = nullptr;
  // A content box counts when it is visible, enabled and checked.
  static bool IsOptionChecked(const QCheckBox* pBox);
  // The tab entered: the project data, both system lists (a system that became complete joins
  // "Included", one that became incomplete goes to "Not included", a complete system the user
  // excluded stays), the validation list and the enabling.
  void RefreshReportsTab();
  // The situations still to be corrected: missing project fields, placements with errors,
  // the control groups' messages.
  void FillValidationList();
  void UpdateReportEnabling();
  // The systems a report covers, in tree order (complete ones only; the project's own
  // placements in a list that does not own them).
  std::unique_ptr<ObjectList> GetReportSystems() const;
  // The content boxes into their preferences, which are written.
  void StoreReportPreferences();
  void Btn_RptAddOUClick();
  void Btn_RptDropOUClick();
  void Lvw_RptValidationDblClick();
  // The spreadsheet: refused while the project is incomplete; the tables of the contents into
  // a CSV file, opened by the spreadsheet program.
  void Btn_RptExportClick();
  // The drawings: one DXF file per control group (and, with the diagrams in the report, per
  // system and diagram) into a folder the user chooses.
  void Btn_RptDXFClick();
  // The report: a name needed, lists and details only for a complete project; the RTF file
  // written whole (A4, the print parameters' header and footer) and opened in the word
  // processor.
  void Btn_RptGoClick();

  // The refrigerant and outdoor-group choices and the indoor list (of the indoor frame).
  QComboBox* Cmb_Refrigerant = nullptr;
  QComboBox* Cmb_OUGroup = nullptr;
  QPointer<QTreeWidget> Lvw_IU;  // a test may replace the tabs

  QPushButton* Img_Corvane = nullptr;  // the maker's logo on the tool bar
  QAction* Act_FileNew = nullptr;
  QAction* Act_FileOpen = nullptr;
  QAction* Act_FileImport = nullptr;
  QAction* Act_FileSaveAs = nullptr;
  QAction* Act_FilePref = nullptr;
  QAction* Act_FileExit = nullptr;
  QAction* Act_HelpAbout = nullptr;

protected:
  void closeEvent(QCloseEvent* pEvent) override;

private:
  void BuildWindow();
  void BuildIndoorTab(QWidget* pPage);
  void BuildReportsTab(QWidget* pPage);
  // The project's name, reference, client, revision and addresses into the edits of both
  // tabs (one record, two views).
  void ShowProjectFields();
  // Before a report, a spreadsheet or drawings: question 10487 when the project is modified.
  void AskToSaveBeforeOutput();
  // The save dialog of a report output in the report folder, the project's proposed name with
  // the extension; empty when cancelled.
  QString ChooseReportFile(const QString& szTitle, const QString& szFilter,
                           const QString& szSuffix);
  // An address memo of the reports tab was changed.
  void Txt_AddressChange(QPlainTextEdit* pSender);
  // The outdoor tab's page, the tree's panel and the tree panels of the piping and wiring
  // tabs, with the tab change (MainOutdoorTab.cpp).
  void BuildTreeTabs();
  // The tree and the unattached units let go of the placements of a project that goes.
  void ClearTreeTabs();
  // The image list of the tree given back (the window goes).
  void ReleaseTreeTabs();
  void FreeOpenProject();
  // The Save As file name: asks the chooser; a name without extension gets ".nolra", and
  // when that file exists the chooser is asked again with it proposed (so its overwrite
  // prompt covers the final name). Empty when cancelled.
  QString ChooseSaveName(const QString& szProposed, const QString& szFolder);
  static QString PreferenceProjectFolder();
  void ApplyAward();
  void DisplayRefrigerant();
  void DisplayOUGroup();
  void DisplayIndoorList();

  QString v_origCaption;
  CTBaseFactory* v_factory = nullptr;
  Cls_DuvProject* v_project = nullptr;  // owned; also the process-wide open project
  bool v_projectModified = false;
  bool v_displaying = false;
  std::unique_ptr<TAir> v_air;
  QPointer<QTabWidget> v_tabs;  // a test may replace the tabs
  bool v_tabContents = false;
  // The tab rules: which tabs can be chosen, the tab shown and the one left (-1 once the
  // outdoor tab has used it).
  bool v_tabAvailable[TabCount] = {true, false, false, false, false, false};
  IMainTabFrame* v_tabFrames[TabCount] = {};
  int v_currentTab = TabIndoor;
  int v_tabsTag = -1;
  bool v_tabReverting = false;
  bool v_userTabEvent = false;  // the user is changing the tab
  IProjectImageList* v_previousImageList = nullptr;
  bool v_imageListRegistered = false;
  QMetaObject::Connection v_focusConnection;
};
