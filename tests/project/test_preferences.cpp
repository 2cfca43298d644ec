// The preferences store and the diagram options: defaults, registry round trips, the values
// that read as something else, and what the catalogue's data region changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <cmath>
#include <unistd.h>

#include "ProjectTestDb.h"
#include "base/Units.h"
#include "project/DiagramOptions.h"
#include "project/Preferences.h"

namespace {

// The preferences group of the isolated settings, emptied for each test.
struct Registry {
  // Leaves the store in a known state without reading it: the stored group is emptied, the values
  // in memory are reset, and region, diagram options and units get fixed starting points. Each
  // test calls ReadRegistry itself, so it can first choose a region or put stored values in place.
  Registry() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
    s.remove(CTPreferences::SettingsGroup());
    s.sync();
    CTPreferences::Reset();
    CTPreferences::SetDataRegion(0);
    CTDiagramOptions::SetDefaultValues();
    TU_Form::InitializeUnits();
  }
  // Region and units are static state that outlives this object, so both are put back for whatever
  // test runs next. The preference values are left as they are; the next constructor resets them.
  ~Registry() {
    CTPreferences::SetDataRegion(-1);
    TU_Form::InitializeUnits();
  }
  // Reads through a QSettings of its own, so a test sees what was stored and not what
  // CTPreferences holds in memory. A name that is not stored gives an invalid QVariant, whose
  // toInt() is also 0; absence is therefore tested with isValid().
  static QVariant Raw(const char* name) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
    s.beginGroup(CTPreferences::SettingsGroup());
    return s.value(QLatin1String(name));
  }
  // Call it after the constructor, which empties the group, and before the ReadRegistry that
  // should meet the value.
  static void Put(const char* name, const QVariant& v) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
    s.beginGroup(CTPreferences::SettingsGroup());
    s.setValue(QLatin1String(name), v);
    s.sync();
  }
};

}  // namespace

TEST(Preferences, FirstRunTakesEveryDefault) {
  prjtest::EnsureMessageCatalogues();
  CTDbMessageBridge bridge;
  // The bridge is a local object, so the previous sink has to be back in place before the test
  // ends.
  IDbMessageSink* previous = CTDbMessages::SetSink(&bridge);
  Registry r;
  // A reference to the store's own values: the same v shows 0 before ReadRegistry and 1 after it,
  // without being fetched again.
  const SPreferenceValues& v = CTPreferences::Values();
  EXPECT_EQ(v.ouFamily, 0);  // before the read
  EXPECT_EQ(v.dftPfxIU, QString());
  CTPreferences::ReadRegistry();
  EXPECT_EQ(v.ouFamily, 1);
  EXPECT_EQ(v.ouFamilyAlt, 1);
  EXPECT_EQ(v.ouCombPerc, 100);
  EXPECT_EQ(v.dftPfxIU, QStringLiteral("Ind "));
  EXPECT_EQ(v.dftPfxOU, QStringLiteral("Out "));
  EXPECT_EQ(v.dftPfxBS, QStringLiteral("BS "));
  EXPECT_EQ(v.dftPfxCtrlGroup, QStringLiteral("Control group "));
  EXPECT_EQ(v.coolRoomTemp, 24);
  EXPECT_EQ(v.heatOutTemp, 0);
  EXPECT_EQ(v.ouPipingLength, 45);
  EXPECT_EQ(v.ouWFR, 96);
  EXPECT_EQ(v.rptDTOutside, -15);
  EXPECT_TRUE(v.allIUAddressed);
  EXPECT_TRUE(v.ouManualLengths);
  EXPECT_TRUE(v.rptPiping);
  EXPECT_FALSE(v.rptPrices);
  CTDbMessages::SetSink(previous);
}

// The values are chosen to differ from the defaults, such as 130.5 against 100 or 26.25 against
// 24, so a value that was not stored or not read back shows up as its default.
TEST(Preferences, EveryValueGoesThroughTheRegistryWithItsType) {
  Registry r;
  SPreferenceValues& v = CTPreferences::Values();
  CTPreferences::ReadRegistry();
  v.indCondType = 1;
  v.refrigerantClsID = 128;
  v.refrigerantObjID = 3;
  v.ouSeries = QStringLiteral("S\u00e9rie");
  v.ouCombPerc = 130.5;
  v.coolRoomTemp = 26.25;
  // 0.1 has no exact binary form. The exact comparison after the round trip holds because the
  // double's bytes are stored, not a rounded text.
  v.heatLoad = 0.1;
  v.iuManualSelect = true;
  v.ouManualLengths = false;
  v.dftPfxIU = QStringLiteral("Unit ");
  v.deviationIUCool = -10;
  v.rptCCDimDrw = false;
  v.rptDTSuction = 16;
  v.projectPath = QStringLiteral("/tmp/projects");
  // This has to be a copy. v refers to the live values, which Reset and ReadRegistry overwrite,
  // and comparing v with itself would prove nothing.
  const SPreferenceValues before = v;
  CTPreferences::WriteRegistry();
  // Reals are the 8 bytes of a double, flags and integers numbers, texts strings.
  EXPECT_EQ(Registry::Raw("OU_COMBPERC").typeId(), QMetaType::QByteArray);
  EXPECT_EQ(Registry::Raw("OU_COMBPERC").toByteArray().size(), 8);
  EXPECT_EQ(Registry::Raw("IU_MANUAL_SELECT").toInt(), 1);
  EXPECT_EQ(Registry::Raw("DFT_PFX_IU").toString(), QStringLiteral("Unit "));
  // Clears the memory, so the values checked below can come only from the registry.
  CTPreferences::Reset();
  CTPreferences::ReadRegistry();
  EXPECT_EQ(v.indCondType, 1);
  EXPECT_EQ(v.refrigerantObjID, 3);
  EXPECT_EQ(v.ouSeries, before.ouSeries);
  EXPECT_EQ(v.ouCombPerc, 130.5);
  EXPECT_EQ(v.coolRoomTemp, 26.25);
  EXPECT_EQ(v.heatLoad, 0.1);
  EXPECT_TRUE(v.iuManualSelect);
  EXPECT_FALSE(v.ouManualLengths);
  EXPECT_EQ(v.dftPfxIU, QStringLiteral("Unit "));
  EXPECT_EQ(v.deviationIUCool, -10);
  EXPECT_FALSE(v.rptCCDimDrw);
  EXPECT_EQ(v.rptDTSuction, 16);
  EXPECT_EQ(v.projectPath, QStringLiteral("/tmp/projects"));
}

// Stored values that cannot be read as their type give the default; an indoor-condition
// type other than 0 or 1 reads as 0.
TEST(Preferences, UnreadableValuesGiveTheirDefaults) {
  Registry r;
  Registry::Put("IND_COND_TYPE", 5);
  Registry::Put("OU_FAMILY", QStringLiteral("two"));
  // Three bytes cannot be a double, which takes eight, so the ratio falls back to 100.
  Registry::Put("OU_COMBPERC", QByteArray("\x01\x02\x03", 3));
  Registry::Put("COOL_ROOM_TEMP", 25);  // an integer where a double's bytes belong
  // All digits, but above 2147483647, the largest 32-bit integer. It has to give the default 0 and
  // not a truncated number, which here would be 1215752191.
  Registry::Put("IU_MODEL", QStringLiteral("99999999999"));
  CTPreferences::ReadRegistry();
  const SPreferenceValues& v = CTPreferences::Values();
  EXPECT_EQ(v.indCondType, 0);
  EXPECT_EQ(v.ouFamily, 1);
  EXPECT_EQ(v.ouCombPerc, 100);
  EXPECT_EQ(v.coolRoomTemp, 24);
  EXPECT_EQ(v.iuModel, 0);
}

TEST(Preferences, DataRegionDecidesTechnicalCoolingAndRatedEfficiencies) {
  {
    Registry r;
    // The region has to be set after the constructor, which sets it to 0, and before ReadRegistry,
    // which takes it into account: with region 1 the stored 1 is read as false.
    CTPreferences::SetDataRegion(1);
    Registry::Put("CAN_USE_TECHCOOL", 1);
    CTPreferences::ReadRegistry();
    EXPECT_FALSE(CTPreferences::Values().canUseTechCool);
    // The flag is forced to true and its stored entry removed, so a write that took no notice of
    // the region would create the entry again. Its absence afterwards shows that the write left it
    // out.
    CTPreferences::Values().canUseTechCool = true;
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
    s.remove(CTPreferences::SettingsGroup() + QStringLiteral("/CAN_USE_TECHCOOL"));
    s.sync();
    CTPreferences::WriteRegistry();
    EXPECT_FALSE(Registry::Raw("CAN_USE_TECHCOOL").isValid());
  }
  {
    Registry r;
    CTPreferences::SetDataRegion(2);
    Registry::Put("RPT_COP_EER", 1);
    CTPreferences::ReadRegistry();
    EXPECT_FALSE(CTPreferences::Values().rptCopEer);
    CTPreferences::WriteRegistry();
    // The 1 put in above has been replaced by the false that the read left in memory. Region 2
    // thus overrides this flag but keeps its entry, whereas region 1 writes no entry for technical
    // cooling.
    EXPECT_EQ(Registry::Raw("RPT_COP_EER").toInt(), 0);  // still written
    // Without a saved units sub-key the imperial units were chosen; saved units are kept.
    EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 1);
    EXPECT_EQ(TU_Form::GetNewIndex(U_Mass), 1);
    // Index 0 is the opposite of what region 2 chose by itself. The write saves it, and the second
    // read finds saved units and does not switch back to 1.
    TU_Form::SetNewIndex(U_Temperature, 0, false);
    CTPreferences::WriteRegistry();
    CTPreferences::ReadRegistry();
    EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 0);
  }
}

// The diagram options have no read or write call of their own here: they are stored along with the
// preferences, line styles as an index and colours as one integer.
TEST(DiagramOptions, DefaultsWrittenAsTheirStyleIndexes) {
  Registry r;
  CTPreferences::ReadRegistry();
  CTPreferences::WriteRegistry();
  struct Case {
    const char* name;
    int value;
  } cases[] = {{"LS_PIPING_2", 0},           {"LS_PIPING_DRAIN", 3},     {"LS_WIRING_F1F2", 1},
               {"LS_WIRING_AC", 4},          {"LS_WIRING_OTHER", 3},     {"LS_WIRELESS_REMCON", 3},
               {"CLR_SHAPE_FILL", 16314608}, {"CLR_PIPING_2", 16711680}, {"CLR_PIPING_3", 8388736},
               {"CLR_PIPING_NO_LEN", 255},   {"CLR_PIPING_INLET", 32768}};
  for (const Case& c : cases) EXPECT_EQ(Registry::Raw(c.name).toInt(), c.value) << c.name;
  // Red is the lowest byte, then green, then blue: 240 + 240 * 256 + 248 * 65536 = 16314608. By
  // the same rule 255 is pure red and 16711680 pure blue.
  EXPECT_EQ(CTDiagramOptions::ToColor(16314608), QColor(240, 240, 248));
  EXPECT_EQ(CTDiagramOptions::FromColor(QColor(240, 240, 248)), 16314608);
}

TEST(DiagramOptions, StyleIndexesAndTheirPairs) {
  struct Case {
    int index;
    SLineStyle style;
  } cases[] = {{0, {0, EPenStyle::Solid}}, {1, {2, EPenStyle::Solid}}, {2, {3, EPenStyle::Solid}},
               {3, {0, EPenStyle::Dot}},   {4, {0, EPenStyle::Dash}},  {5, {0, EPenStyle::DashDot}},
               {9, {0, EPenStyle::Solid}}, {-1, {0, EPenStyle::Solid}}};
  // Indexes 0 to 2 are solid lines of width 0, 2 and 3, and 3 to 5 are patterns of width 0. An
  // index outside the table, such as 9 or -1, gives the thin solid line.
  for (const Case& c : cases)
    EXPECT_EQ(CTDiagramOptions::StyleOfIndex(c.index), c.style) << c.index;
  // Any other width of a solid pen is the thinnest line.
  EXPECT_EQ(CTDiagramOptions::StyleIndex({1, EPenStyle::Solid}), 0);
  EXPECT_EQ(CTDiagramOptions::StyleIndex({7, EPenStyle::Solid}), 0);
  // The width counts only for solid pens. A dotted pen of width 2 is stored as 3 and comes back
  // with width 0, so the conversion does not keep every style.
  EXPECT_EQ(CTDiagramOptions::StyleIndex({2, EPenStyle::Dot}), 3);

  Registry r;
  // An index out of range becomes the thin solid style, not this option's default, the dashed line
  // of index 4. An unreadable colour behaves differently and keeps the value set by the
  // constructor.
  Registry::Put("LS_WIRING_AC", 9);
  Registry::Put("CLR_WIRING_AC", QStringLiteral("grey"));  // unreadable: the current colour stays
  CTPreferences::ReadRegistry();
  EXPECT_EQ(CTDiagramOptions::Values().lsWiringAC, (SLineStyle{0, EPenStyle::Solid}));
  EXPECT_EQ(CTDiagramOptions::Values().clrWiringAC, 8421504);
  // The default widths of 1 come back as 0 after a round trip.
  EXPECT_EQ(CTDiagramOptions::Values().lsPiping2, (SLineStyle{0, EPenStyle::Solid}));
}

// Both bounds belong to the range. A refused value sends message 5011, whose single parameter
// joins the caption, the sign and the bound that was passed; the refused value itself is not in
// it.
TEST(Preferences, RangeCheckNamesTheCaptionAndTheBound) {
  Registry r;
  CTRecordingDbMessageSink sink;
  IDbMessageSink* previous = CTDbMessages::SetSink(&sink);
  const QString caption = QStringLiteral("Suction temperature");
  EXPECT_TRUE(CTPreferences::CheckFRange(caption, 16, 16, 24, U_Temperature));
  EXPECT_TRUE(CTPreferences::CheckFRange(caption, 24, 16, 24, U_Temperature));
  // The bounds typed in °F come back off by the conversion's rounding; still in range.
  EXPECT_TRUE(CTPreferences::CheckFRange(caption, (60.8 - 32) / 1.8, 16, 24, U_Temperature));
  EXPECT_TRUE(CTPreferences::CheckFRange(caption, (-13 - 32) / 1.8, -25, 30, U_Temperature));
  // None of the accepted values above may have sent a message.
  EXPECT_EQ(sink.Last(), nullptr);
  EXPECT_FALSE(CTPreferences::CheckFRange(caption, 24.1, 16, 24, U_Temperature));
  ASSERT_NE(sink.Last(), nullptr);
  EXPECT_EQ(sink.Last()->nMsg, 5011);
  // The bound is given in the currently chosen unit, so the expected text is built with the same
  // unit functions and not written out as a fixed string.
  const QString expected = caption + QStringLiteral(" > ") +
                           TU_Form::PutFmtDimensionedValue(24, U_Temperature, 1, true).trimmed() +
                           TU_Form::GetCurrentString(U_Temperature);
  EXPECT_EQ(sink.Last()->params, QStringList{expected});
  // Below the range the sign turns round and the lower bound is named. U_None adds no unit text.
  EXPECT_FALSE(CTPreferences::CheckFRange(QStringLiteral("Ratio"), -1, 0, 10, U_None));
  EXPECT_EQ(sink.Last()->params, QStringList{QStringLiteral("Ratio < 0")});
  // A number that is no number is never in range.
  EXPECT_FALSE(CTPreferences::CheckFRange(caption, std::nan(""), 16, 24, U_Temperature));
  CTDbMessages::SetSink(previous);
}

// A settings file that cannot be written is not skipped in silence: the write answers false,
// and the values in memory stay as they were set. Then, with the file writable again, the same
// values are written and the answer is true.
TEST(Preferences, WriteAnswersWhetherTheSettingsFileTookTheValues) {
  Registry r;
  CTPreferences::ReadRegistry();
  // This first write creates the settings file that the cases below make read-only or replace.
  ASSERT_TRUE(CTPreferences::WriteRegistry());
  const QString file = CTPreferences::SettingsFileName();
  ASSERT_TRUE(QFile::exists(file));
  struct Case {
    const char* what;
    bool folderInItsPlace;  // a read-only file binds no one running as root
  } cases[] = {{"read-only settings file", false}, {"a folder in the file's place", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Root can write to a read-only file, so the write would succeed there. The folder case still
    // covers such a run.
    if (!c.folderInItsPlace && geteuid() == 0) continue;
    // The content is read before the file is touched, because the folder case deletes the file and
    // later has to put it back.
    const QByteArray kept = [&] {
      QFile f(file);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    if (c.folderInItsPlace) {
      // A folder of the same name takes the file's path, and a folder cannot be opened for
      // writing, whoever runs the test.
      ASSERT_TRUE(QFile::remove(file));
      ASSERT_TRUE(QDir().mkpath(file));
    } else {
      ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser));
    }
    CTPreferences::Values().dftPfxOU = QStringLiteral("Sys ");
    CTPreferences::Values().rptDTSuction = 20;
    TU_Form::SetNewIndex(U_Temperature, 1, false);
    EXPECT_FALSE(CTPreferences::WriteRegistry());
    // A failed write must not undo what was set. That is what lets the second WriteRegistry
    // succeed without setting the values again.
    EXPECT_EQ(CTPreferences::Values().dftPfxOU, QStringLiteral("Sys "));
    EXPECT_EQ(CTPreferences::Values().rptDTSuction, 20);
    EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 1);
    if (c.folderInItsPlace) {
      // The folder has to go before a file can take its path again. f closes at the end of this
      // block, so the old content is on disk before the next write.
      ASSERT_TRUE(QDir(file).removeRecursively());
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(kept);
    } else {
      QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    EXPECT_TRUE(CTPreferences::WriteRegistry());
    // Read from the store, not from memory: the text that could not be written before has now
    // arrived.
    EXPECT_EQ(Registry::Raw("DFT_PFX_OU").toString(), QStringLiteral("Sys "));
    // Puts the unit back, so the next case again starts from index 0 and its change to 1 is a real
    // one.
    TU_Form::SetNewIndex(U_Temperature, 0, false);
  }
}
