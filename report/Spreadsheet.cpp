/*
 * Turns the tables that the report builders fill into the bytes of a CSV file. Write hands one
 * shared CTDocTable from builder to builder, and the writer appends its text to a byte buffer
 * before the next builder fills it again. Headings, tables and empty lines stand in the file in
 * the order of the calls, since the writer only appends.
 */
#include "report/Spreadsheet.h"

#include <memory>

#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "report/DocTable.h"
#include "report/IndoorUnitReport.h"
#include "report/MaterialList.h"
#include "report/OptionTables.h"
#include "report/OutdoorUnitReport.h"
#include "report/ReportText.h"

namespace Spreadsheet {

namespace {

constexpr int kMsgMaterialList = 10250;
constexpr int kMsgDeviceOptions = 10162;
constexpr int kMsgOutdoorOptions = 10262;
constexpr int kMsgBoxOptions = 10136;
constexpr int kMsgIndoorOptions = 10238;
constexpr int kMsgControllerOptions = 10144;
constexpr int kClsOutdoor = 176, kClsBox = 177, kClsIndoor = 175;

// Doubles the marks while the text is still a QString, then converts to UTF-8: 5" pipe becomes 5""
// pipe, which Table encloses as "5"" pipe".
QByteArray Doubled(const QString& szText) {
  QString s = szText;
  s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return s.toUtf8();
}

}  // namespace

QChar ListSeparator(const QLocale& locale) {
  return locale.decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(',');
}

// The byte-order mark goes in at construction, so it precedes whatever is appended and is there
// even if nothing follows.
CTCsvWriter::CTCsvWriter(QChar cSeparator) : v_separator(cSeparator), v_bytes("\xEF\xBB\xBF") {}

void CTCsvWriter::Heading(const QString& szText) {
  v_bytes += Doubled(szText);
  v_bytes += "\r\n";
}

void CTCsvWriter::Table(const CTDocTable& table) {
  const QByteArray sep = QString(v_separator).toUtf8();
  for (int r = 0; r < table.GetNbRows(); ++r) {
    for (int c = 0; c < table.GetNbColumns(); ++c) {
      if (c > 0) v_bytes += sep;
      v_bytes += '"';
      v_bytes += Doubled(table.GetText(c, r));
      v_bytes += '"';
    }
    v_bytes += "\r\n";
  }
}

void CTCsvWriter::EmptyLine() { v_bytes += "\r\n"; }

// moduleNames and prices matter only to the material list. A chosen section writes its heading and
// its closing empty line even when its tables are left out; with no section chosen the result is
// the byte-order mark alone.
QByteArray Write(Cls_DuvProject& project, const ObjectList& systems,
                 const std::vector<SIndoorListRow>& rows, const SContents& contents,
                 QChar cSeparator) {
  using ReportText::Msg;
  CTCsvWriter csv(cSeparator);
  CTDocTable table(1, 1);
  if (contents.materialList) {
    csv.Heading(Msg(kMsgMaterialList));
    MaterialList::FillDocTableForMaterialList(&project, table, nullptr, contents.moduleNames,
                                              contents.prices, true);
    csv.Table(table);
    csv.EmptyLine();
  }
  if (contents.indoorDetails) {
    csv.Heading(contents.indoorHeading);
    for (auto* sys : systems.As<Cls_DuvOutPlacement>()) {
      if (!sys) continue;
      csv.Heading(sys->GetName() + QStringLiteral(" - ") + sys->GetModelName(false));
      IndoorUnitReport::Units units;
      std::unique_ptr<ObjectList> all = sys->GetAllIUInSequence();
      if (all)
        for (auto* u : all->As<Cls_DuvIndPlacement>())
          if (u && u->IsNolraIndoorUnit()) units.push_back(u);
      bool devC = false, devH = false;
      IndoorUnitReport::FillCapacityTable(project, table, rows, units, false, false, devC, devH);
      csv.Table(table);
      IndoorUnitReport::FillElectricalTable(table, rows, units);
      csv.Table(table);
      // units holds plain pointers taken from this list, so the list is emptied only after both
      // tables are written.
      if (all) all->Clear();
    }
    csv.EmptyLine();
  }
  if (contents.outdoorDetails) {
    csv.Heading(contents.outdoorHeading);
    OutdoorUnitReport::FillSelectionTable(project, table, systems);
    csv.Table(table);
    OutdoorUnitReport::FillElectricalTable(table, systems);
    csv.Table(table);
    if (OutdoorUnitReport::FillEfficiencyTable(table, systems)) csv.Table(table);
    csv.EmptyLine();
  }
  if (contents.deviceOptions) {
    csv.Heading(Msg(kMsgDeviceOptions));
    const struct {
      int cls, title;
    } kinds[] = {{kClsOutdoor, kMsgOutdoorOptions},
                 {kClsBox, kMsgBoxOptions},
                 {kClsIndoor, kMsgIndoorOptions}};
    for (const auto& k : kinds) {
      OptionTables::FillDeviceOptionsTable(project, table, k.cls);
      // A table needs a second row to be written; with one row or none its heading is left out
      // too.
      if (table.GetNbRows() > 1) {
        csv.Heading(Msg(k.title));
        csv.Table(table);
      }
    }
    if (OptionTables::FillControllerOptionsTable(project, table)) {
      csv.Heading(Msg(kMsgControllerOptions));
      csv.Table(table);
    }
    csv.EmptyLine();
  }
  // Bytes refers to the writer's own buffer; returning by value copies it before csv goes away.
  return csv.Bytes();
}

}  // namespace Spreadsheet
