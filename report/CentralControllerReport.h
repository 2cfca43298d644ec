#pragma once
// The centralized-controllers section of the report: a concept drawing of all control groups
// with the controller models for every group on the left and those of one group on the right,
// and per control group its control wiring, the control and monitor points its controllers
// serve and the controllers' dimensional drawings.
//
// The drawings are recorded at the report's resolution; their texts are measured and drawn
// in the family of the reference font the caller gives (the font of the diagram windows).

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

#include "db/ObjectList.h"
#include "report/DocGraphic.h"

class CTDocOutput;
class CTDocTable;
class Cls_CenCoControllerModel;
class Cls_DuvProject;

namespace CentralControllerReport {

// What the section is drawn from: the project's outdoor systems (their indoor counts for
// centralized control cached), its control groups in order and its global controller models
// (both verified, no message shown).
struct SCCInfo {
  std::unique_ptr<ObjectList> systems;
  std::unique_ptr<ObjectList> groups;
  std::unique_ptr<ObjectList> globals;
  SCCInfo() = default;
  SCCInfo(SCCInfo&&) = default;
  SCCInfo& operator=(SCCInfo&&) = default;
  ~SCCInfo();
};
SCCInfo LoadCCInfo(Cls_DuvProject& pProject);

// A picture of the report and the scale it is shown at (at most 750 x 950 units).
struct SReportPicture {
  CTDocGraphic graphic;
  double scale = 1;
};

// The concept drawing: the global models in a column at x 20, the groups beside them (at 20
// without global models), each group's own models right of the groups, silver lines joining
// the global models to the groups. Lays out the groups and models (their concept geometry and
// counts) as it draws them.
SReportPicture ConceptDrawing(const QFont& pReferenceFont, const SCCInfo& pInfo);

// The distinct controller models of a calculation in order of first appearance: each
// multi-port instance's model, then the models of the controllers on its lines.
std::vector<Cls_CenCoControllerModel*> ControllerModelsOf(const ObjectList& pInstances);

// The control points the model has chosen, in the controller's order: control points down the
// first column ("Control"), monitoring points down the second ("Monitor"), under one title
// row; both columns as wide as the wider one.
void FillControlPointTable(CTDocTable& pDocTab, Cls_CenCoControllerModel& pModel);

// The name under which the dimensional drawing of pModel is shown: its controller's name
// when it serves the lines of another model's multi-port controller; for a multi-port model,
// the alternative-ports option's name when its instances use that option, the controller's
// name when they do not, both joined by "/" when some do and some do not.
QString DimensionalDrawingName(const ObjectList& pInstances,
                               const Cls_CenCoControllerModel* pModel);

// The dimensional drawing of the model's controller (its documentation picture), empty when
// it has none.
SReportPicture DimensionalDrawing(const QFont& pReferenceFont, Cls_CenCoControllerModel& pModel);

// Writes the parts asked for; nothing without control groups. bNeedNewPage says on entry
// whether the next part must start on a new page, and is left true after a part.
void MakeNewStyleCCReports(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                           const QFont& pReferenceFont, bool bConcept, bool bWiring,
                           bool bControlPoints, bool bDimDrawings, bool& bNeedNewPage);

}  // namespace CentralControllerReport
