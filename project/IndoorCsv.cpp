/*
 * Exchanges the project's indoor placements with a CSV file of ten columns, as quoted text and
 * bare numbers. Export first refuses a project in which a placement has no model, then builds the
 * whole text in memory and saves it. Import works out the file's separator, skips the title row
 * and hands each row to one importer, which checks it completely before creating anything, so a
 * refused row leaves the project as it was. Rows imported before a later row aborts the reading
 * stay in the project. The devices are recalculated once, after the last row, not row by row.
 */
#include "project/IndoorCsv.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <map>
#include <memory>
#include <set>

#include "base/CsvReader.h"
#include "base/TAir.h"
#include "base/Units.h"
#include "catalog/IndoorUnit.h"
#include "catalog/Ventilation.h"
#include "db/Factory.h"
#include "project/IndPlacement.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"
#include "project/Room.h"

namespace IndoorCsv {

namespace {

// Placements that are neither indoor units nor hydroboxes: Hux, Rux, Qel, Tovo, air curtain.
bool IsOtherDevice(const Cls_DuvIndPlacement& iu) {
  // The class index is compared exactly, so Qel needs its own case although it derives from Rux. A
  // hydrobox falls to the default, which is why its temperatures are written.
  switch (iu.TableIndex()) {
    case Cls_DuvHuxPlacement::kClassIndex:
    case Cls_DuvRuxPlacement::kClassIndex:
    case Cls_DuvQelPlacement::kClassIndex:
    case Cls_DuvTovoPlacement::kClassIndex:
    case Cls_DuvVelantPlacement::kClassIndex:
      return true;
    default:
      return false;
  }
}

// ---- Writing ----------------------------------------------------------------------------

void AppendText(QByteArray& line, const QString& szText) {
  // Inner quotes are doubled and the whole field is quoted, so a separator inside a name does not
  // split it: 2" unit becomes "2"" unit".
  QByteArray bytes = szText.toUtf8();
  bytes.replace('"', "\"\"");
  line += '"';
  line += bytes;
  line += '"';
}

// Numbers go out unquoted, so the decimal character must differ from the separator; FormatFor
// picks them that way. QByteArray::number writes a point in any locale, hence the replacement:
// 21.5 becomes 21,5. Very large or small values may come out with an exponent, which ReadNumber
// accepts.
void AppendNumber(QByteArray& line, double nValue, char chDecimal) {
  QByteArray bytes = QByteArray::number(nValue, 'g', 15);
  if (chDecimal != '.') bytes.replace('.', chDecimal);
  line += bytes;
}

// Writes all ten fields for every kind of placement, with empty texts where a value does not
// apply, because the import reads the columns by position.
QByteArray RowBytes(const Cls_DuvIndPlacement& iu, const TAir& air, SFormat format) {
  const bool bOther = IsOtherDevice(iu);
  // The other devices are marked manual whatever their own flag says: an automatic row is imported
  // as a plain indoor unit, and only the model of a manual row tells which kind to create.
  const bool bManual = bOther || iu.GetIUManualSelect();
  const CTDbObject* model = iu.GetCachedModel();
  const Cls_DuvRoom* room = iu.GetRoom();
  QByteArray line;
  bool first = true;
  auto next = [&] {
    if (!first) line += format.separator;
    first = false;
  };
  auto text = [&](const QString& sz) {
    next();
    AppendText(line, sz);
  };
  auto number = [&](double n) {
    next();
    AppendNumber(line, n, format.decimalPoint);
  };
  text(iu.GetName());
  text(room ? room->GetName() : QString());
  text(bManual ? QStringLiteral("M") : QStringLiteral("A"));
  text(bManual ? (model ? model->GetName() : QString()) : iu.GetFamily());
  if (!bOther) {
    const double nDBT = iu.GetIUCoolIndoorTemp();
    number(nDBT);
    // The file carries the wet-bulb temperature while the room keeps relative humidity; Import
    // converts it back with ConvertDBWB2RH.
    number(air.ConvertDBRH2WB(nDBT, iu.GetIUCoolIndoorRH()));
    // A hydrobox keeps its leaving water temperature in its own field, so the room's heating
    // temperature would be the wrong value here.
    number(iu.TableIndex() == Cls_DuvHydroboxPlacement::kClassIndex ? iu.GetHeatIndoorTemp()
                                                                    : iu.GetIUHeatIndoorTemp());
  } else {
    for (int i = 0; i < 3; ++i) text(QString());
  }
  if (!bManual) {
    // These are the requirements with the project's tolerance applied: 5 kW at a tolerance of 10
    // is written as 5 * 110 / 100 = 5.5. A room without cooling or heating gives 0.
    number(iu.GetDeviatedCoolCapReqTotal());
    number(iu.GetDeviatedCoolCapReqSensible());
    number(iu.GetDeviatedHeatCapReq());
  } else {
    for (int i = 0; i < 3; ++i) text(QString());
  }
  return line;
}

// ---- Reading ----------------------------------------------------------------------------

// A number field: empty is 0; otherwise digits with '.' or ',' as decimal point (an exponent
// allowed), within the field span. Anything else is no value.
struct SNumber {
  bool ok = true;
  double value = 0;
  QString written;  // the field as written
};

SNumber ReadNumber(CTBaseCSVReader& reader) {
  static const QRegularExpression kNumber(
      QStringLiteral(R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?$)"));
  SNumber n;
  // Read as text and converted here, so both decimal signs are accepted whatever the locale, and
  // the refusal can quote the field exactly as written.
  n.written = QString::fromUtf8(reader.ReadString());
  // An empty field counts as a valid 0, because exported rows leave columns empty for some
  // placements. Where 0 is not allowed, the range checks refuse it later.
  if (n.written.isEmpty()) return n;
  if (!kNumber.match(n.written).hasMatch()) {
    n.ok = false;
    return n;
  }
  QString text = n.written;
  text.replace(u',', u'.');
  bool bOk = false;
  n.value = text.toDouble(&bOk);
  // A number beyond the field span keeps its value but is marked as not ok, so callers must test
  // ok before using value.
  n.ok = bOk && n.value >= -kNumberFieldLimit && n.value <= kNumberFieldLimit;
  return n;
}

QString LimitText(double nValue, U_RepUnit nUnit) {
  return QString::number(nValue, 'g', 15) + TU_Form::GetDefaultString(nUnit);
}
// A value as written (an empty field is 0).
QString ValueText(const SNumber& n, U_RepUnit nUnit) {
  return (n.written.isEmpty() ? QStringLiteral("0") : n.written) + TU_Form::GetDefaultString(nUnit);
}

struct SRow {
  QString name, room, mode, familyOrModel;
  SNumber dbt, wbt, heatT, totCap, sensCap, heatCap;
  int nFileLine = 0;
};

// The refusal of a row, or nothing.
using Refusal = std::optional<SMessage>;

// The row's name and line are the first two parameters of each refusal; the values in extra follow
// from the third on, and the message texts have to count on that order.
Refusal Refuse(int nMsg, const SRow& row, QStringList extra = {}) {
  QStringList params{row.name, QString::number(row.nFileLine)};
  params += extra;
  return SMessage{nMsg, params, true};
}

// A value outside its limits, or no value: refused with the column's message.
Refusal CheckRange(int nMsg, const SRow& row, const SNumber& n, double nMin, double nMax,
                   U_RepUnit nUnit) {
  // The test of ok comes first, so text that is no number gets the same message as a value out of
  // range, showing what was written.
  if (n.ok && n.value >= nMin && n.value <= nMax) return std::nullopt;
  return Refuse(nMsg, row, {ValueText(n, nUnit), LimitText(nMin, nUnit), LimitText(nMax, nUnit)});
}

Refusal CheckTemperatures(const SRow& row) {
  if (Refusal r = CheckRange(kMsgCoolDBTRange, row, row.dbt, DesignLimits::kCoolIndoorTempMin,
                             DesignLimits::kCoolIndoorTempMax, U_Temperature))
    return r;
  // An empty wet-bulb field is 0 and is refused here, being below 14.
  if (Refusal r = CheckRange(kMsgCoolWBTRange, row, row.wbt, 14, 24, U_Temperature)) return r;
  // Both values are known to be valid by now, so they can be compared. Equality is refused too: 22
  // dry and 22 wet fails, 22 and 21 passes.
  if (row.dbt.value <= row.wbt.value)
    return Refuse(kMsgDBTNotAboveWBT, row,
                  {ValueText(row.dbt, U_Temperature), ValueText(row.wbt, U_Temperature)});
  return CheckRange(kMsgHeatTempRange, row, row.heatT, DesignLimits::kHeatIndoorTempMin,
                    DesignLimits::kHeatIndoorTempMax, U_Temperature);
}

Refusal CheckCapacities(const SRow& row) {
  for (const SNumber* n : {&row.totCap, &row.sensCap, &row.heatCap})
    if (Refusal r = CheckRange(kMsgCapacityRange, row, *n, DesignLimits::kCapReqMin,
                               DesignLimits::kCapReqMax, U_Power))
      return r;
  return std::nullopt;
}

// Counts only the digits 0 to 9 at the very end: IU2-007 gives 3, and a name ending in a letter
// gives 0.
int TrailingDigits(const QString& sz) {
  int n = 0;
  for (qsizetype i = sz.size() - 1; i >= 0 && sz[i] >= u'0' && sz[i] <= u'9'; --i) ++n;
  return n;
}

// The separator of a file: the character after its first title, when the title line starts
// with the known first title; else the locale's.
char SeparatorOf(const QString& szFileName, SFormat fallback) {
  // Looks at the title line on its own, before the reader is created, so that a file written under
  // another locale can still be split correctly. A file that cannot be opened gives the fallback,
  // and the reader then reports the failure.
  QFile f(szFileName);
  if (!f.open(QIODevice::ReadOnly)) return fallback.separator;
  QByteArray line = f.readLine(4096);
  // A UTF-8 byte order mark would otherwise hide the first title.
  if (line.startsWith("\xEF\xBB\xBF")) line.remove(0, 3);
  const QByteArray first(kTitles[0]);
  qsizetype i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  const bool bQuoted = i < line.size() && line[i] == '"';
  if (bQuoted) ++i;
  if (line.mid(i, first.size()) != first) return fallback.separator;
  i += first.size();
  // A quoted title must close right after the known text; a longer title that merely starts with
  // it is not recognised.
  if (bQuoted) {
    if (i >= line.size() || line[i] != '"') return fallback.separator;
    ++i;
  }
  while (i < line.size() && line[i] == ' ') ++i;
  if (i >= line.size()) return fallback.separator;
  const char ch = line[i];
  // A line end, a quote, a letter or a digit cannot be the separator; a letter here means that an
  // unquoted title goes on. Only blanks were skipped after the title, not tabs, so a tab is found
  // as a separator.
  if (ch == '\r' || ch == '\n' || ch == '"' || QChar::fromLatin1(ch).isLetterOrNumber())
    return fallback.separator;
  return ch;
}

// A new stored placement of the project as its creators make it (project reference,
// preferences, insertion), in pRoom or, without one, in a room of its own, and named as the
// row says (the creators' invented name would only be replaced, and inventing one reads every
// placement name of the database).
template <class T>
T* NewPlacement(Cls_DuvProject& project, const QString* pSeries, Cls_DuvRoom* pRoom,
                const QString& szName) {
  // The unique_ptr owns the placement until it is inserted; afterwards the caller gets the raw
  // pointer and adds it to the project's cache.
  auto p = std::make_unique<T>(0, project.GetFactory());
  if (pSeries) p->SetSeries(*pSeries);
  p->SetDuvProject(&project);
  Cls_DuvRoom* room = pRoom ? pRoom : project.CreateRoom();
  room->GetIndoorDevices()->Add(p.get());
  // The room is set twice: SetRoom keeps the pointer in memory, SetDuvRoom the stored reference.
  // Both precede Insert, so the first record written already names its room.
  p->SetRoom(room);
  p->SetDuvRoom(room);
  p->RetrieveDevicePreferences();
  p->SetName(szName);
  p->Insert();
  return p.release();
}

// The kind of placement a manual row of this model makes: an indoor unit, or by the type of
// the ventilation record the model is linked to.
Cls_DuvIndPlacement* NewForModel(Cls_DuvProject& project, Cls_IndoorUnit& model, Cls_DuvRoom* pRoom,
                                 const QString& szName) {
  int nCls = 0, nObj = 0;
  model.GetHux_REF(nCls, nObj);
  // No link to a ventilation record means an ordinary indoor unit.
  if (nObj == 0)
    return NewPlacement<Cls_DuvIndPlacement>(project, &project.v_iuSeries, pRoom, szName);
  // Holds the record only when the cache does not supply it, and is declared out here so that hux
  // stays valid through the switch below.
  std::unique_ptr<Cls_Hux> owned;
  const Cls_Hux* hux = nullptr;
  if (CTBaseFactory* f = model.GetFactory())
    hux = dynamic_cast<const Cls_Hux*>(f->GetCachedObject(nCls, nObj));
  if (!hux) {
    owned = model.GetHux();
    hux = owned.get();
  }
  // A link whose record cannot be found is treated as heat reclaim and ends in the default case.
  // That case passes no series; Import sets the model's series afterwards.
  switch (hux ? hux->GetKind() : Cls_Hux::hkHeatReclaim) {
    case Cls_Hux::hkRux:
      return NewPlacement<Cls_DuvRuxPlacement>(project, &project.v_ruxSeries, pRoom, szName);
    case Cls_Hux::hkQel:
      return NewPlacement<Cls_DuvQelPlacement>(project, &project.v_qelSeries, pRoom, szName);
    case Cls_Hux::hkTovo:
      return NewPlacement<Cls_DuvTovoPlacement>(project, &project.v_tovoSeries, pRoom, szName);
    case Cls_Hux::hkAirCurtain:
      return NewPlacement<Cls_DuvVelantPlacement>(project, &project.v_velantSeries, pRoom, szName);
    case Cls_Hux::hkHydrobox:
      return NewPlacement<Cls_DuvHydroboxPlacement>(project, &project.v_hydroboxSeries, pRoom,
                                                    szName);
    default:
      return NewPlacement<Cls_DuvHuxPlacement>(project, nullptr, pRoom, szName);
  }
}

// Serves a whole import: the look-ups by name are built once, and the rooms grow with each
// imported row, so a later row can join a room that an earlier one created.
class CTRowImport {
public:
  CTRowImport(Cls_DuvProject& project, TAir& air)
      : v_project(project), v_air(air), v_models(project.GetAllowedCachedIUModels()) {
    // New placements are numbered from one above the highest sequence number in use: with 7 as the
    // highest the first gets 8, and in an empty project it gets 0.
    const std::unique_ptr<ObjectList> placements = project.GetAllIndPlacementSorted();
    for (const Cls_DuvIndPlacement* iu : placements->As<Cls_DuvIndPlacement>())
      if (iu) v_nextSeqNr = std::max(v_nextSeqNr, iu->GetIuSeqNr() + 1);
    // The rooms by name: the first placement of the project's list with a room of that name.
    for (const Cls_DuvDevicePlacement* p :
         project.GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
      if (auto* iu = dynamic_cast<const Cls_DuvIndPlacement*>(p))
        if (Cls_DuvRoom* room = iu->GetRoom()) v_rooms.try_emplace(room->GetName(), room);
    for (Cls_IndoorUnit* m : v_models->As<Cls_IndoorUnit>())
      if (m) {
        // try_emplace keeps the entry already there, so of several models with one name the first
        // in the list is used.
        v_modelsByName.try_emplace(m->GetName(), m);
        v_families.insert(m->GetFamily());
      }
  }

  // Steps 1 to 3 only check. From step 4 on objects are created and stored and no refusal is
  // possible, so a new check belongs before step 4.
  Refusal Import(const SRow& row) {
    // 1.
    if (TrailingDigits(row.name) > kMaxTrailingDigits)
      return Refuse(kMsgTooManyDigits, row, {QString::number(kMaxTrailingDigits)});
    // The caller lets only A and M through, so a row that is not manual is automatic.
    const bool bManual = row.mode == QLatin1String("M");
    Cls_IndoorUnit* model = nullptr;
    if (bManual) {
      // 2.
      const auto found = v_modelsByName.find(row.familyOrModel);
      model = found == v_modelsByName.end() ? nullptr : found->second;
      if (!model) return Refuse(kMsgModelNotFound, row, {row.familyOrModel});
      // Models linked to a ventilation record skip this check: their exported temperature columns
      // may be empty, which would read as 0 and be refused, and a hydrobox has a water temperature
      // there instead of a room's.
      if (!model->HasHuxLink())
        if (Refusal r = CheckTemperatures(row)) return r;
    } else {
      // 3.
      if (row.familyOrModel.isEmpty() || !v_families.contains(row.familyOrModel))
        return Refuse(kMsgFamilyNotFound, row, {row.familyOrModel});
      if (Refusal r = CheckTemperatures(row)) return r;
      if (Refusal r = CheckCapacities(row)) return r;
    }
    // 4. A row naming a room of the project joins it.
    Cls_DuvRoom* joined = nullptr;
    // A row without a room name never joins another; each such row gets a room of its own.
    if (!row.room.isEmpty())
      if (const auto r = v_rooms.find(row.room); r != v_rooms.end()) joined = r->second;
    Cls_DuvIndPlacement* iu = bManual ? NewForModel(v_project, *model, joined, row.name)
                                      : NewPlacement<Cls_DuvIndPlacement>(
                                            v_project, &v_project.v_iuSeries, joined, row.name);
    if (bManual) {
      // Family and series come from the model itself, replacing the project's preset series given
      // at creation.
      iu->SetFamily(model->GetFamily());
      iu->SetSeries(model->GetSeries());
      iu->SetDeviceModel(model);
    } else {
      // Only the family is set; no model is given to the unit here, and the recalculation follows
      // after the last row.
      iu->SetFamily(row.familyOrModel);
    }
    Cls_DuvRoom* room = iu->GetRoom();
    // A joined room takes over this row's mode, and the values set below replace its former ones,
    // so among rows naming the same room the last one decides.
    room->SetRoomManualSelect(bManual);
    room->SetName(row.room);
    if (!row.room.isEmpty()) v_rooms.try_emplace(row.room, room);
    // 5.
    if (iu->TableIndex() == Cls_DuvHydroboxPlacement::kClassIndex) {
      // A leaving water temperature that is no value keeps the hydrobox's own.
      if (row.heatT.ok && !row.heatT.written.isEmpty()) iu->SetHeatIndoorTemp(row.heatT.value);
    } else if (iu->TableIndex() == Cls_DuvIndPlacement::kClassIndex) {
      room->SetRoomDesignTempCooling(row.dbt.value);
      room->SetRoomDesignRHCooling(v_air.ConvertDBWB2RH(row.dbt.value, row.wbt.value));
      room->SetRoomDesignTempHeating(row.heatT.value);
      // The file has no column for heating humidity, so a fixed 50 is stored.
      room->SetRoomDesignRHHeating(50);
    }
    // 6.
    if (!bManual) {
      // A manual row leaves the room's requirements untouched; its capacity columns were not
      // checked either.
      room->SetRoomCoolCapReqTotal(row.totCap.value);
      room->SetRoomCoolCapReqSensible(row.sensCap.value);
      room->SetRoomHeatCapReq(row.heatCap.value);
    }
    // 7.
    room->Update();
    // The number is taken only once the row has succeeded, so refused rows leave no gaps.
    iu->SetIuSeqNr(v_nextSeqNr++);
    iu->Update();
    v_project.AddToCache(iu);
    return std::nullopt;
  }

private:
  Cls_DuvProject& v_project;
  TAir& v_air;
  // v_modelsByName points to objects taken from this list, so the list is kept for as long as the
  // importer lives.
  std::unique_ptr<ObjectList> v_models;
  std::map<QString, Cls_IndoorUnit*> v_modelsByName;  // the first allowed model of each name
  std::set<QString> v_families;
  std::map<QString, Cls_DuvRoom*> v_rooms;
  int v_nextSeqNr = 0;
};

}  // namespace

SFormat FormatFor(const QLocale& locale) {
  SFormat f;
  const QString szDecimal = locale.decimalPoint();
  // A decimal sign longer than one character or outside ASCII falls back to the point, since the
  // format holds a single byte.
  f.decimalPoint = szDecimal.size() == 1 && szDecimal[0].unicode() < 128
                       ? static_cast<char>(szDecimal[0].unicode())
                       : '.';
  // With a decimal comma the semicolon separates, otherwise the comma does, so the two never
  // coincide.
  f.separator = f.decimalPoint == ',' ? ';' : ',';
  return f;
}

QString ExportFileName(const QString& szChosen) {
  // Any existing suffix is respected: units.txt stays as it is, and so does plan.v2, while units
  // gets the default suffix. An empty name stays empty.
  if (szChosen.isEmpty() || !QFileInfo(szChosen).suffix().isEmpty()) return szChosen;
  return szChosen + QLatin1Char('.') + QLatin1String(kSuffix);
}

std::optional<SMessage> CheckExportable(Cls_DuvProject& project) {
  const std::unique_ptr<ObjectList> placements = project.GetAllIndPlacementSorted();
  // Stops at the first placement without a model in sorted order and names only that one. A
  // project without placements passes and gives a file with titles only.
  for (const Cls_DuvIndPlacement* iu : placements->As<Cls_DuvIndPlacement>())
    if (iu && !iu->GetCachedModel()) return SMessage{kMsgNoModel, {iu->GetQualifiedName()}, true};
  return std::nullopt;
}

QByteArray ExportText(Cls_DuvProject& project, SFormat format) {
  QByteArray out;
  for (int i = 0; i < kColumnCount; ++i) {
    if (i) out += format.separator;
    AppendText(out, QString::fromLatin1(kTitles[static_cast<std::size_t>(i)]));
  }
  const std::unique_ptr<TAir> air = project.CreateAirObject();
  const std::unique_ptr<ObjectList> placements = project.GetAllIndPlacementSorted();
  for (const Cls_DuvIndPlacement* iu : placements->As<Cls_DuvIndPlacement>()) {
    if (!iu) continue;
    // The line break goes before each row, so the text does not end with one.
    out += "\r\n";
    out += RowBytes(*iu, *air, format);
  }
  return out;
}

SMessage ExportIndoorUnits(Cls_DuvProject& project, const QString& szFileName, SFormat format) {
  if (std::optional<SMessage> refused = CheckExportable(project)) return *refused;
  const QByteArray bytes = ExportText(project, format);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
  // short write leaves an existing file intact.
  QSaveFile file(szFileName);
  bool bOk = file.open(QIODevice::WriteOnly);
  if (bOk) bOk = file.write(bytes) == bytes.size();
  if (bOk)
    bOk = file.commit();
  else
    file.cancelWriting();
  if (!bOk) return SMessage{DbMsg::UnableToCreateFile, {szFileName}, true};
  return SMessage{kMsgExported, {szFileName}, false};
}

SImportResult ImportIndoorUnits(Cls_DuvProject& project, const QString& szFileName,
                                ObjectList* pAllOutModels) {
  SImportResult res;
  QString szFirstError;
  {
    // The inner block ends the reader and the importer before the devices are recalculated.
    const std::unique_ptr<TAir> air = project.CreateAirObject();
    const SFormat locale = FormatFor();
    TCSV reader(szFileName, locale.decimalPoint, SeparatorOf(szFileName, locale));
    if (!reader.ValidFile()) {
      res.messages.push_back({DbMsg::UnableToOpenFile, {szFileName}, true});
    } else {
      reader.NextLine();  // the titles
      CTRowImport importer(project, *air);
      int nLine = 1;
      while (!reader.NoMoreData()) {
        SRow row;
        row.name = QString::fromUtf8(reader.ReadString());
        // Running out of data after the first, fifth or eighth column marks the row as invalid.
        // The question is not asked after the last column, where the file may rightly end.
        bool bValid = !reader.NoMoreData();
        row.room = QString::fromUtf8(reader.ReadString());
        row.mode = QString::fromUtf8(reader.ReadString());
        row.familyOrModel = QString::fromUtf8(reader.ReadString());
        row.dbt = ReadNumber(reader);
        bValid = bValid && !reader.NoMoreData();
        row.wbt = ReadNumber(reader);
        row.heatT = ReadNumber(reader);
        row.totCap = ReadNumber(reader);
        bValid = bValid && !reader.NoMoreData();
        row.sensCap = ReadNumber(reader);
        row.heatCap = ReadNumber(reader);
        bValid = bValid && (row.mode == QLatin1String("A") || row.mode == QLatin1String("M"));
        if (!bValid) {
          if (nLine == 1) {
            // Not an import file: nothing was imported and nothing is recalculated.
            res.messages.push_back({kMsgNotAnImportFile, {szFileName}, true});
            return res;
          }
          // A malformed row further down stops the reading, but control goes on to the
          // recalculation and the summary, because the rows before it are already stored.
          res.messages.push_back({kMsgImportAborted, {szFileName, QString::number(nLine)}, true});
          break;
        }
        row.nFileLine = nLine + 1;
        if (Refusal refused = importer.Import(row)) {
          // A refused row is counted and the reading continues. Only the text of the first refusal
          // is kept for the summary.
          if (res.failed++ == 0) szFirstError = MessageText(*refused);
        } else {
          ++res.imported;
        }
        ++nLine;
        reader.NextLine();
      }
    }
  }
  project.RecalculateDevices(pAllOutModels, nullptr);
  res.bRecalculated = true;
  if (res.failed == 0)
    res.messages.push_back({kMsgImported, {QString::number(res.imported)}, false});
  else
    res.messages.push_back(
        {kMsgImportedWithFailures,
         {QString::number(res.imported), QString::number(res.failed), szFirstError},
         false});
  return res;
}

QString MessageText(const SMessage& msg) { return ProjectText(msg.nMsg, msg.params); }

void ShowIndoorCsvMessage(const SMessage& msg) {
  // A summary that counts failed rows is not marked as an error, so it appears as a hint.
  if (msg.bError)
    CTDbMessages::Error(msg.nMsg, msg.params);
  else
    CTDbMessages::Hint(msg.nMsg, msg.params);
}

}  // namespace IndoorCsv
