#pragma once
// The diagrams as drawing exchange files for the CAD office: the file names, the title block
// in the upper left corner (client, project, title, date, revision, drawing number, the
// distributor's logo) with up to three free boxes of the user's titles and texts, and the
// export of every control group's central control wiring. The drawings are recorded through
// the virtual canvas and written by DxfWriter.

#include <QDate>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "base/RecordedDrawing.h"

class CTDbObject;
class CTVirtualCanvas;
class Cls_DuvProject;
class ObjectList;

namespace DxfExport {

// A file name made valid: among the first 256 character codes every code below 32 or above
// 126, and " * / : ; < > ? \ |, becomes "_".
QString MakeValidFileName(const QString& szName);

// The file of one diagram: the trimmed project reference, "_" and the object's trimmed name
// (when there is an object), "_" and the diagram type, "_" and the trimmed revision when
// there is one; made valid, ".dxf", in the folder. ("P-12", "Sys 1", "Piping", "B" give
// "P-12_Sys 1_Piping_B.dxf".)
QString DXFFileName(const QString& szReference, const QString* pObjectName,
                    const QString& szDirName, const QString& szDiagramType,
                    const QString& szRevision);
QString DXFFileName(const Cls_DuvProject& project, const CTDbObject* pRefObject,
                    const QString& szDirName, const QString& szDiagramType);

// The names one export hands out: a name met before (compared without regard to case, as a
// file system of the CAD office may) gets "_2", "_3", ... before its extension, and every
// name stays within 255 bytes.
class CTDxfFileNames {
public:
  QString Claim(const QString& szPath);

private:
  std::set<QString> v_taken;
};

// The title block's measures in drawing units: element height E, blank width S, the offset
// O = scale x (B + E) the diagram is drawn down by, and the box height B = 13.5 E.
struct SDxfBoxMetrics {
  double elemH = 0, horSpc = 0, offsY = 0, boxH = 0;
};
SDxfBoxMetrics CalcDXFTextBoxSizes(const CTVirtualCanvas& vc);

// What the title block shows.
struct SDxfTitleBlock {
  QString client, clientAddress, project, projectAddress, revision, drawingNo, date;
  QStringList titleLines;
};
// The title block of a diagram of the project: the reference object's lines (an outdoor
// system: its model's family, series, "Piping schematics" or "Wiring schematics" and model;
// another object: its name; none: "Centralized Controllers"), the drawing number the
// project file's name without folder and extension, the date in the short format.
SDxfTitleBlock TitleBlockOf(const Cls_DuvProject& project, const CTDbObject* pRefObject,
                            bool bForPiping, const QString& szProjectFile, const QDate& date);

// The user's three free boxes; "<r-t>" or an empty text leaves a field blank.
struct SDxfFreeBoxes {
  QString title[3], text[3];
};

// Draws the title block and the free boxes onto the canvas of a diagram already drawn
// (nOldW x nOldH its size); with bForPiping the branch-kit picture and the second and third
// free boxes go below the diagram. pLogo: the distributor's logo, nullptr for none.
void AddDXFInfoBoxes(CTVirtualCanvas& vc, const SDxfTitleBlock& block, double nOldW, double nOldH,
                     bool bForPiping, const CTRecordedDrawing* pLogo, const SDxfFreeBoxes& boxes);

// The branch-kit picture of the piping drawings' bottom box and the title block's logo as
// recorded drawings (vector pictures of the program's resources); empty when they cannot be
// loaded.
const CTRecordedDrawing& BranchKitPicture();
const CTRecordedDrawing& TitleLogo();

// What an export wrote and what it could not.
struct SDxfExportResult {
  QStringList written, failed;
};

// Writes drawing files on worker threads while the caller makes the next drawings. Drawing
// reads the project and its caches and stays on the caller's thread; a worker only turns a
// finished recording into the file's bytes and writes the file. The recordings are freed on
// the caller's thread. Finish lists the files, written or failed, in the order they were
// added; the destructor waits for the files already added (an exception of the drawing
// ends the export with them written, as when they were written one after the other).
class CTDxfFileQueue {
public:
  // nWorkers 0: as many as the machine has cores to spare, at most 6.
  explicit CTDxfFileQueue(int nWorkers = 0);
  ~CTDxfFileQueue();
  CTDxfFileQueue(const CTDxfFileQueue&) = delete;
  CTDxfFileQueue& operator=(const CTDxfFileQueue&) = delete;

  // The file szFile of the drawing, dDevicePerUnit device pixels making one drawing unit.
  void Add(const QString& szFile, CTRecordedDrawing drawing, double dDevicePerUnit);
  // Waits for every file and appends them to result's lists in the order they were added;
  // an exception raised while a file was written is raised again here.
  void Finish(SDxfExportResult& result);

private:
  struct SJob;
  void Work();
  void Close();
  void FreeWritten();

  std::vector<std::unique_ptr<SJob>> v_jobs;
  std::size_t v_next = 0;     // the first job no worker has taken
  std::size_t v_pending = 0;  // jobs added and not yet written
  bool v_closing = false;
  std::exception_ptr v_error;
  std::mutex v_mutex;
  std::condition_variable v_work, v_written;
  std::vector<std::thread> v_workers;
  int v_maxWorkers;
};

// The device-box fill colour of the diagram options set for an export and restored when the
// guard ends, whatever ends it (a box of that colour is drawn without fill).
class CTShapeFillForExport {
public:
  explicit CTShapeFillForExport(int nFillColor);
  ~CTShapeFillForExport();
  CTShapeFillForExport(const CTShapeFillForExport&) = delete;
  CTShapeFillForExport& operator=(const CTShapeFillForExport&) = delete;

private:
  int v_saved;
};

// What a system's drawings hold, with the diagram types of their file names (the captions of
// the piping and wiring tabs).
struct SDxfSystemDrawings {
  bool piping = false, vertical = false, wiring = false;
  QString pipingType = QStringLiteral("Piping");
  QString wiringType = QStringLiteral("Wiring");
};

// Per system its piping drawing (drawn at conversion scale, without cut names, with the
// branch-kit box and the second and third free boxes below it) and its wiring drawing, each
// under the title block.
void ExportSystemDiagrams(Cls_DuvProject& project, const ObjectList& systems,
                          const QString& szDirName, const QString& szProjectFile,
                          const SDxfSystemDrawings& what, const CTRecordedDrawing* pLogo,
                          const SDxfFreeBoxes& boxes, CTDxfFileNames& names,
                          SDxfExportResult& result, const QDate& date = QDate::currentDate());

// One file per control group of the project: its central control wiring with the title
// block, named after the group with the type "Wiring Diagram".
void ExportNewStyleCCWiring(Cls_DuvProject& project, const QString& szDirName,
                            const QString& szProjectFile, const CTRecordedDrawing* pLogo,
                            const SDxfFreeBoxes& boxes, CTDxfFileNames& names,
                            SDxfExportResult& result, const QDate& date = QDate::currentDate());

}  // namespace DxfExport
