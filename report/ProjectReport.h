#pragma once
// The whole project report as the Reports tab writes it: the title, the award, the project
// data table, the fixed paragraphs, then the sections in their order (overall material list,
// indoor unit details, outdoor unit details, piping diagrams, wiring diagrams, device options,
// centralized controllers), each with its headings and page breaks. Writing it never changes
// what the user entered.

#include <QDate>
#include <QFont>
#include <QString>
#include <vector>

#include "project/IndoorListRow.h"
#include "report/DiagramReport.h"

class CTDocOutput;
class CTReportProgress;
class Cls_DuvProject;
class ObjectList;

namespace ProjectReport {

// What the report holds (the Reports tab's effective check boxes) and the texts of the tab
// it carries.
struct SContents {
  bool materialList = false, prices = false, moduleNames = false;
  bool indoorDetails = false, outdoorDetails = false, matPerSystem = false, pricesPerSystem = false,
       pipingLimitations = false;
  bool piping = false, vertical = false, wiring = false, deviceOptions = false;
  bool cc = false, ccConcept = false, ccWiring = false, ccDimDrawings = false,
       ccControlPoints = false;
  bool awarded = false;
  QDate date = QDate::currentDate();
  // The project data rows' captions, in the order name, address, reference, client, client
  // address, revision.
  QString captions[6] = {QStringLiteral("Project name"),   QStringLiteral("Project address"),
                         QStringLiteral("Reference"),      QStringLiteral("Client name"),
                         QStringLiteral("Client address"), QStringLiteral("Revision")};
};

// Whether a report needs a complete project: any section with lists or details.
bool NeedsCompleteProject(const SContents& contents);

// Writes the report of the systems (complete ones, in tree order) through the writer. rows:
// the indoor list's rows; sample: the font and device the diagrams are measured with.
// progress (when given) is told the steps: the title and project data (the project's name),
// then every section by its heading, the diagram sections system by system.
void Write(Cls_DuvProject& project, CTDocOutput& out, const ObjectList& systems,
           const std::vector<SIndoorListRow>& rows, const DiagramReport::SSampleCanvas& sample,
           const SContents& contents, CTReportProgress* progress = nullptr);

}  // namespace ProjectReport
