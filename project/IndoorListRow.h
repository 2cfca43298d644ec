#pragma once
// One row of the indoor-unit lists: the indoor tab's list, the outdoor tab's selection data,
// the Add steps of the indoor-side dialogs and the indoor part of the report all show an
// indoor-side placement the same way. The row is plain data (texts per column, the image
// indexes of the project tree's image list, the placement), so the lists and the report read
// it without the model knowing any widget.

#include <QString>
#include <array>
#include <vector>

class Cls_DuvProject;
class Cls_DuvIndPlacement;

namespace IndoorListColumn {
enum : int { Name, FCU, TmpC, RqTC, RvTC, TC, RqSC, SC, TmpH, RqHC, HC, Room, Addr, Count };
}  // namespace IndoorListColumn

// The column captions, in column order.
inline constexpr std::array<const char*, IndoorListColumn::Count> kIndoorListCaptions = {
    "Name", "FCU",   "Tmp C", "Rq TC", "Rv TC", "TC",  "Rq SC",
    "SC",   "Tmp H", "Rq HC", "HC",    "Room",  "Addr"};

// The group-address mark of the "Addr" column (a heavy check mark).
inline constexpr char16_t kGroupAddressMark = u'\u2714';

struct SIndoorListRow {
  Cls_DuvIndPlacement* placement = nullptr;
  std::array<QString, IndoorListColumn::Count> texts;
  int imageIndex = -1;  // the placement's picture in the project tree's image list
  // With outdoor systems in the project: 3 for an error, 10 for a warning; -1 none.
  int stateIndex = -1;
};

// The state images of a row.
inline constexpr int kRowStateError = 3;
inline constexpr int kRowStateWarning = 10;

// The cooling design condition: "DBT / WBT" when the report preference asks for the wet
// bulb, else "DBT / RH%" with the humidity rounded to a whole number; temperatures in the
// unit in effect with its name.
QString IndoorCoolCondStr(const Cls_DuvProject& project, const Cls_DuvIndPlacement& iu);

// Fills the row of one placement. bUnDeviated: required capacities as entered, else raised by
// the project's tolerance (a "*" marks a raised one). bShowReqForManual: a unit chosen by hand
// shows its requirements too when they are not 0. Capacities and temperatures are in the units
// in effect.
void ShowIUData(Cls_DuvProject& project, Cls_DuvIndPlacement& iu, SIndoorListRow& row,
                bool bUnDeviated, bool bShowReqForManual);

// The rows of every indoor-side placement of the project in list order (indoor sequence
// number), with the tolerance-adjusted requirements.
std::vector<SIndoorListRow> IndoorListRows(Cls_DuvProject& project, bool bShowReqForManual);

// The rows of the given placements in their order, as ShowIUData fills them with the
// tolerance-adjusted requirements (one air object and one look at the project's systems serve
// every row).
std::vector<SIndoorListRow> IndoorListRowsFor(Cls_DuvProject& project,
                                              const std::vector<Cls_DuvIndPlacement*>& placements,
                                              bool bShowReqForManual);

// Whether a column is shown: every column but "Addr", which has nothing to say (width 0) when
// the project declares every indoor unit addressed.
bool IndoorListColumnShown(const Cls_DuvProject& project, int nColumn);
