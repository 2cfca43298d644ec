#pragma once
// The diagrams of the report: per outdoor system its piping diagram (one picture per
// sub-diagram the user cut it into) and its wiring diagram, each followed by the list of the
// indoor units with a branch expansion-valve box and the legend of the box, the system's piping
// messages, and the note on Rux devices with a remote controller.
//
// A diagram is drawn through the virtual canvas into a recorded drawing, which the document
// writer embeds. The same drawing set-up with a scale of 10 instead of the fit-to-page scale
// prepares the drawings that are converted for CAD (InitDrawingObjects with bForConversion).

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"

class CTDocOutput;
class CTDocTable;
class CTReportProgress;
class ObjectList;
class Cls_DuvOutPlacement;
class Cls_DuvPipingNode;
class Cls_DuvProject;
class QPaintDevice;

namespace DiagramReport {

// What the diagram editor lends the report to draw with: its font (the size is set by the
// report) and its paint device, whose resolution the recordings take (96 dpi without one).
struct SSampleCanvas {
  QFont font;
  const QPaintDevice* device = nullptr;
};

// The drawing objects of one picture: the recording, the painter recording into it and the
// virtual canvas drawing on the painter.
class CTDiagramPicture {
public:
  CTDiagramPicture(const SSampleCanvas& pSample, int nW, int nH, bool bForConversion);
  ~CTDiagramPicture();
  CTDiagramPicture(const CTDiagramPicture&) = delete;
  CTDiagramPicture& operator=(const CTDiagramPicture&) = delete;

  CTVirtualCanvas& Canvas() { return *v_canvas; }
  // Ends the drawing (the canvas and the painter are freed) and hands the recording over;
  // an empty drawing when called a second time.
  CTRecordedDrawing TakeDrawing();

private:
  std::unique_ptr<CTDrawingRecorder> v_recorder;
  std::unique_ptr<QPainter> v_painter;
  std::unique_ptr<CTVirtualCanvas> v_canvas;
};

// The picture of a drawing of nW x nH drawing units. For the report the picture scale nScale
// fits it into 750 x 950 units (min(1, 750 / W, 950 / H)) and W and H grow by 10; the canvas
// draws at scale 1 and marks the picture's extent with two invisible strokes. For a conversion
// the scale is 10, W = (W + 10) x 10 and H likewise, and the canvas draws at scale 10. The
// canvas font is the sample's at a character height of 9 pixels (90 for a conversion).
std::unique_ptr<CTDiagramPicture> InitDrawingObjects(const SSampleCanvas& pSampleCanvas, int& nW,
                                                     int& nH, double& nScale, bool bForConversion);

// The start nodes of a system's piping pictures: the top node, then the sub-diagram cuts in
// the tree, each after every cut above it and otherwise by identifier, ascending.
std::vector<Cls_DuvPipingNode*> PipingPartStarts(Cls_DuvOutPlacement& pPlac);

// The indoor units of the system (also below its BS boxes and their ports) that have an
// expansion-valve box, in the project's indoor order, as a 2-column table without titles or
// borders: the name; "= " model " + " box. False, and nothing written, without such a unit.
bool DoPexoBoxList(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                   Cls_DuvOutPlacement& pPlac);

// Heading 2 "Piping" and the system's name; one picture per part of the diagram (parts after
// the first on a new page under heading 3 "Subdiagram" and the cut's name), all as large as
// the largest part; the expansion-valve box list with its piping legend; the piping messages.
void DoPipingDiagram(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                     const SSampleCanvas& pSampleCanvas, Cls_DuvOutPlacement& pPlac,
                     bool bVertical);
// Heading 2 "Wiring" and the system's name; the wiring diagram (with the line to the
// centralized controllers for a system in a control group); the expansion-valve box list with
// its wiring legend; the note on Rux devices once when one of them has a remote controller.
void DoWiringDiagram(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                     const SSampleCanvas& pSampleCanvas, Cls_DuvOutPlacement& pPlac);

// The report's two diagram sections, from their heading 1 szHeading on (the caller starts the
// new page): the note on reducing joints, then each system's piping diagram, a new page before
// every system but the first. Each system is a step of pProgress (when given): the heading
// and the system's name.
void DoPipingDiagrams(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                      const SSampleCanvas& pSampleCanvas, const ObjectList& pSystems,
                      bool bVertical, const QString& szHeading,
                      CTReportProgress* pProgress = nullptr);
// An empty line, the heading, an empty line, the notes on the P1P2 and F1F2 cables, then each
// system's wiring diagram, a new page before every system but the first; the systems are steps
// as above.
void DoWiringDiagrams(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                      const SSampleCanvas& pSampleCanvas, const ObjectList& pSystems,
                      const QString& szHeading, CTReportProgress* pProgress = nullptr);
// The number of steps the diagram sections make of the systems: one per system.
int DiagramSteps(const ObjectList& pSystems);

}  // namespace DiagramReport
