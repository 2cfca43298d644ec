/*
 * Writes the whole project report into one output, section by section, as the content choices ask:
 * title and project data first, then material list, unit details, diagrams, options and central
 * controllers. The sections are produced by the other report modules, which all borrow the same
 * table object and fill it anew. A running flag tells whether a section has to start on a fresh
 * page. The progress total is computed up front from the same choices that later decide which
 * sections run, so a new section has to be added in both places.
 */
#include "report/ProjectReport.h"

#include <QLocale>

#include "base/VersionUtils.h"
#include "catalog/DdbVersionInfo.h"
#include "db/ObjectList.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "report/CentralControllerReport.h"
#include "report/DocOutput.h"
#include "report/DocTable.h"
#include "report/IndoorUnitReport.h"
#include "report/MaterialList.h"
#include "report/OptionTables.h"
#include "report/OutdoorUnitReport.h"
#include "report/ReportProgress.h"
#include "report/ReportText.h"

namespace ProjectReport {

namespace {

using ReportText::Msg;

constexpr int kMsgProducedOn = 2;   // "Produced on $2 with $1 V$3 - database $4"
constexpr int kMsgProgramName = 5;  // "Tamber Selection"
constexpr int kMsgAward = 10319;
constexpr int kMsgMaterialList = 10250;
constexpr int kMsgDeviceOptions = 10162;
constexpr int kMsgOutdoorOptions = 10262;
constexpr int kMsgBoxOptions = 10136;
constexpr int kMsgIndoorOptions = 10238;
constexpr int kMsgCentralizedControllers = 10146;
constexpr int kClsOutdoor = 176, kClsBox = 177, kClsIndoor = 175;

// These texts are literals, unlike the captions fetched by number through Msg, so a change to the
// message texts does not reach them.
const QString kSelCritIU = QStringLiteral(
    "Selection parameters of the indoor units can be found under the chapter Indoor unit "
    "details");
const QString kSelCritOU = QStringLiteral(
    "Selection parameters of the outdoor units can be found under the chapter Outdoor unit "
    "details");
const QString kDatabookRef = QStringLiteral(
    "Only the data published in the data book are correct. This program uses close "
    "approximations of these data.");
const QString kIUDetails = QStringLiteral("Indoor Unit Details");
const QString kOUDetails = QStringLiteral("Outdoor Unit Details");
const QString kPiping = QStringLiteral("Piping Diagrams");
const QString kWiring = QStringLiteral("Wiring Diagrams");

// A paragraph: the text and two line ends.
void Paragraph(CTDocOutput& out, const QString& szText) {
  out.TextWrite(szText);
  out.TextWriteln();
  out.TextWriteln();
}

void ProjectDataTable(Cls_DuvProject& project, CTDocOutput& out, CTDocTable& table,
                      const SContents& c) {
  // The order must match c.captions and multiLine, since one index reads all three.
  const QString values[6] = {
      project.GetName(),       project.GetProjectAddress(), project.GetProjectReference(),
      project.GetClientName(), project.GetClientAddress(),  project.GetProjectRevision()};
  const bool multiLine[6] = {false, true, false, false, true, false};
  table.InitDimensions(3, 0, 1, 0, true);
  int row = 0;
  for (int i = 0; i < 6; ++i) {
    // Empty values take no row, so i and row drift apart: with only the name and the client name
    // filled in, i = 0 goes to row 0 and i = 3 to row 1.
    if (values[i].isEmpty()) continue;
    table.SetNbRows(row + 1);
    table.SetText(0, row, c.captions[i], fsItalic);
    table.SetText(2, row, values[i]);
    if (multiLine[i]) table.SetIsMultiLine(2, row, true);
    ++row;
  }
  table.SetAutoExpand(true);
  // With all six values empty, neither the table nor the blank line after it is written.
  if (row == 0) return;
  table.SetAllHasBorders(false);
  table.CalculatePixelSizes(0);
  out.PutDocTable(table);
  out.TextWriteln();
}

}  // namespace

// Piping and wiring diagrams alone do not ask for a complete project. c.cc counts here by itself,
// even when none of its four parts is chosen.
bool NeedsCompleteProject(const SContents& c) {
  return c.materialList || c.indoorDetails || c.outdoorDetails || c.deviceOptions || c.cc;
}

namespace {

// Steps and Write both ask this, so the count and the section agree: c.cc without any of the four
// parts gives no step, page or heading.
bool CentralControllersWritten(const SContents& c) {
  return c.cc && (c.ccConcept || c.ccWiring || c.ccDimDrawings || c.ccControlPoints);
}

// The steps of the report: the title with the project data, each section, and each system
// of the diagram sections.
int Steps(const SContents& c, const ObjectList& systems) {
  // The diagram sections count per system instead of once. With DiagramSteps at 3, a report of
  // material list, piping and wiring has 1 + 1 + 3 + 3 = 8 steps.
  const int perSystem = DiagramReport::DiagramSteps(systems);
  return 1 + int(c.materialList) + int(c.indoorDetails) + int(c.outdoorDetails) +
         (c.piping ? perSystem : 0) + (c.wiring ? perSystem : 0) + int(c.deviceOptions) +
         int(CentralControllersWritten(c));
}

}  // namespace

void Write(Cls_DuvProject& project, CTDocOutput& out, const ObjectList& systems,
           const std::vector<SIndoorListRow>& rows, const DiagramReport::SSampleCanvas& sample,
           const SContents& c, CTReportProgress* progress) {
  // progress may be null, in which case the report is written without any step being announced.
  auto step = [progress](const QString& szWhat) {
    if (progress) progress->StepStarted(szWhat);
  };
  if (progress) progress->SetTotalSteps(Steps(c, systems));
  step(project.GetName());
  CTDocTable table(1, 1, 0, 0, true);
  // The arguments follow the numbers of the placeholders, not their place in the sentence: program
  // name, date, version, database version.
  out.TextTitle(
      Msg(kMsgProducedOn, {Msg(kMsgProgramName), QLocale().toString(c.date, QLocale::ShortFormat),
                           CTVersionUtils::GetVersionStringEx(QStringLiteral(" - ")),
                           Cls_DdbVersionInfo::GetCorvaneVersion()}));
  out.TextWriteln();
  if (c.awarded) {
    out.TextLeft(Msg(kMsgAward), fsBold, clWindowText);
    out.TextWriteln();
    out.TextWriteln();
  }
  ProjectDataTable(project, out, table, c);
  if (c.indoorDetails) Paragraph(out, kSelCritIU);
  if (c.outdoorDetails) Paragraph(out, kSelCritOU);
  Paragraph(out, kDatabookRef);

  // True once a section has left content that the next one must not continue on. It starts false,
  // so a material list, or the first details chapter without one, follows the title text on the
  // same page.
  bool newPage = false;
  if (c.materialList) {
    step(Msg(kMsgMaterialList));
    MaterialList::DoMaterialList(&project, out, table, &systems, false, true, c.moduleNames,
                                 c.prices, false);
    newPage = true;
  }
  if (c.indoorDetails) {
    step(kIUDetails);
    if (newPage) out.NewPage();
    out.TextHeading1(kIUDetails, true);
    IndoorUnitReport::DoIndoorUnitsAbbrev(out, table, systems);
    out.NewPage();
    // The break after the abbreviations has already opened the first system's page, so only later
    // systems break: three systems need two more breaks. Null entries are skipped before the flag
    // changes and cause no empty page.
    bool first = true;
    for (auto* s : systems.As<Cls_DuvOutPlacement>()) {
      if (!s) continue;
      if (!first) out.NewPage();
      first = false;
      IndoorUnitReport::DoIndoorUnitsReport(project, out, table, rows, *s);
    }
    newPage = true;
  }
  if (c.outdoorDetails) {
    step(kOUDetails);
    if (newPage) out.NewPage();
    out.TextHeading1(kOUDetails, true);
    OutdoorUnitReport::DoOutdoorUnitsAbbrev(project, out, table, systems);
    out.NewPage();
    // The tables are always requested here. The per-system material lists, their prices and the
    // piping limitations take effect only within this chapter, so choosing them without
    // outdoorDetails writes nothing.
    OutdoorUnitReport::DoOutdoorUnitsReport(project, out, table, systems, true, c.matPerSystem,
                                            c.pricesPerSystem, c.pipingLimitations);
    newPage = true;
  }
  if (c.piping) {
    // Diagrams start on a new page even when no section came before. No step is announced here
    // because progress is handed on and Steps counts this section per system.
    out.NewPage();
    DiagramReport::DoPipingDiagrams(project, out, table, sample, systems, c.vertical, kPiping,
                                    progress);
    newPage = true;
  }
  if (c.wiring) {
    // Without an earlier section the wiring diagrams follow the title text directly, unlike the
    // piping diagrams.
    if (newPage) out.NewPage();
    DiagramReport::DoWiringDiagrams(project, out, table, sample, systems, kWiring, progress);
    newPage = true;
  }
  if (c.deviceOptions) {
    step(Msg(kMsgDeviceOptions));
    if (newPage) out.NewPage();
    out.TextWriteln();
    out.TextHeading1(Msg(kMsgDeviceOptions), true);
    OptionTables::DoOptions(project, out, table, kClsOutdoor, Msg(kMsgOutdoorOptions));
    OptionTables::DoOptions(project, out, table, kClsBox, Msg(kMsgBoxOptions));
    OptionTables::DoOptions(project, out, table, kClsIndoor, Msg(kMsgIndoorOptions));
    OptionTables::DoCCOptions(project, out, table);
    newPage = true;
  }
  if (CentralControllersWritten(c)) {
    step(Msg(kMsgCentralizedControllers));
    out.NewPage();
    out.TextWriteln();
    out.TextHeading1(Msg(kMsgCentralizedControllers), true);
    // The heading just written belongs to this section's own page, so the reports start with the
    // flag cleared and the first need not leave that page.
    newPage = false;
    // The control points come before the dimensional drawings here, the reverse of the order in
    // CentralControllersWritten. All are plain bools, so a swap would compile unnoticed.
    CentralControllerReport::MakeNewStyleCCReports(project, out, table, sample.font, c.ccConcept,
                                                   c.ccWiring, c.ccControlPoints, c.ccDimDrawings,
                                                   newPage);
  }
}

}  // namespace ProjectReport
