#pragma once
// The indoor-unit list as a delimited text file, for spreadsheets: export of the list and
// import of indoor units and other devices from such a file.
//
// Layout: a title line, then one line per placement, lines separated by CR LF with no break
// after the last one. Ten fields per line: texts in double quotes as UTF-8 (a quote inside
// doubled), numbers unquoted in the shortest form with up to 15 significant digits, in
// degrees Celsius and kW whatever units are in effect, an empty number as nothing between two
// separators. The separator is ',' unless the locale's decimal point is ',' (then ';', so that
// numbers stay whole); a file is read with the separator that follows the first title, so a
// file written under another locale reads as it was written.
//
// The model never opens a window: export and import answer the numbered messages the window
// shows (ShowIndoorCsvMessage).

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Cls_DuvProject;
class ObjectList;

namespace IndoorCsv {

inline constexpr int kColumnCount = 10;
inline constexpr std::array<const char*, kColumnCount> kTitles = {
    "Indoor",      "Room",      "Mode",         "Family or Model", "Cooling DBT",
    "Cooling WBT", "Heating T", "Tot Cool Cap", "Sens Cool Cap",   "Heat Cap"};
inline constexpr const char* kSuffix = "csv";
// An indoor name may end in at most this many digits (the numbering of new names reads them).
inline constexpr int kMaxTrailingDigits = 9;
// A number field outside this span is no value.
inline constexpr double kNumberFieldLimit = 1000;

// Message numbers.
inline constexpr int kMsgCapacityRange = 10355;
inline constexpr int kMsgCoolDBTRange = 10356;
inline constexpr int kMsgCoolWBTRange = 10357;
inline constexpr int kMsgDBTNotAboveWBT = 10358;
inline constexpr int kMsgImportAborted = 10359;
inline constexpr int kMsgNoModel = 10360;
inline constexpr int kMsgFamilyNotFound = 10361;
inline constexpr int kMsgHeatTempRange = 10362;
inline constexpr int kMsgNotAnImportFile = 10363;
inline constexpr int kMsgTooManyDigits = 10364;
inline constexpr int kMsgModelNotFound = 10365;
inline constexpr int kMsgExported = 10466;
inline constexpr int kMsgImported = 10467;
inline constexpr int kMsgImportedWithFailures = 10468;

struct SFormat {
  char separator = ',';
  char decimalPoint = '.';
};
// The format a file is written in under a locale.
SFormat FormatFor(const QLocale& locale = QLocale());

// One numbered message; information when not an error.
struct SMessage {
  int nMsg = 0;
  QStringList params;
  bool bError = true;
};

// The name the export writes: the chosen name, with ".csv" when it has no extension. The
// window asks before replacing an existing file of this name.
QString ExportFileName(const QString& szChosen);

// Message 10360 for the first placement of the list without model; nothing when every
// placement has one.
std::optional<SMessage> CheckExportable(Cls_DuvProject& project);
// The file's bytes for the project's list.
QByteArray ExportText(Cls_DuvProject& project, SFormat format);
// Writes the list into szFileName (a temporary file beside it replaces it once complete):
// 10360 when a placement has no model, -3 "Unable to create file $1" when anything fails
// (an older file of that name then stays as it was), else the information 10466.
SMessage ExportIndoorUnits(Cls_DuvProject& project, const QString& szFileName,
                           SFormat format = FormatFor());

struct SImportResult {
  int imported = 0;
  int failed = 0;
  // The file was read (completely or up to a bad line): the project is recalculated and the
  // tab refreshed. False only for a file that is no import file (10363).
  bool bRecalculated = false;
  // In the order they are shown; the last one is the summary when there is one.
  std::vector<SMessage> messages;
};
// Imports the rows of szFileName into the project and, unless the file is no import file,
// recalculates the project with pAllOutModels. Refused rows are counted and the first
// reason kept for the summary (10467, or 10468 with failures).
SImportResult ImportIndoorUnits(Cls_DuvProject& project, const QString& szFileName,
                                ObjectList* pAllOutModels);

// The text of a message and showing it through the model's message seam.
QString MessageText(const SMessage& msg);
void ShowIndoorCsvMessage(const SMessage& msg);

}  // namespace IndoorCsv
