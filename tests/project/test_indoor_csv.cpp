// The indoor-unit list as a delimited text file: export, import with every refusal, the
// separator under a ',' decimal locale, files written in another locale, and the file as a
// spreadsheet's reader (Python's csv module) sees it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ProjectTestDb.h"
#include "base/TAir.h"
#include "catalog/IndoorUnit.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/IndoorCsv.h"
#include "project/Room.h"

namespace {

using namespace IndoorCsv;

// The default locale for the life of the object.
struct LocaleScope {
  // A default-constructed QLocale copies the current default, and this member is initialised
  // before the constructor body runs, so it holds the locale to go back to. Scopes may nest: an
  // inner one restores the outer one's locale.
  QLocale previous;
  explicit LocaleScope(QLocale::Language lang, QLocale::Territory land) {
    QLocale::setDefault(QLocale(lang, land));
  }
  ~LocaleScope() { QLocale::setDefault(previous); }
};
const QLocale::Language kEnglish = QLocale::English;
const QLocale::Language kFrench = QLocale::French;

// A project on the sample catalogue (R410A, group "Aster"): two automatic units sharing a
// room whose name needs quoting, a unit chosen by hand, an air curtain and a hydrobox.
struct IndoorCsvTest : testing::Test {
  // Declared before p, whose initialiser reads it. The project, like the temporary folder, lives
  // for one test, so files and units do not carry over to the next.
  prjtest::SampleCatalogueProject sample;
  Cls_DuvProject* p = sample.p;
  QTemporaryDir dir;

  void SetUp() override { Prepare(p); }

  // Static and given its project as an argument, because Target() runs the same steps on the
  // project to import into. Both sides then share refrigerant, group and deviations, and a model
  // exported from one can be found in the other.
  static void Prepare(Cls_DuvProject* prj) {
    for (CTObject* o : CachedRefrigerants)
      if (auto* r = dynamic_cast<CTDbObject*>(o); r->GetName() == QLatin1String("R410A"))
        prj->SetRefrigerant(r);
    prj->SetOuGroup(QStringLiteral("Aster"));
    prj->SetDeviationCT(0);
    prj->SetDeviationH(0);
    prj->Update();
    prj->CalculateDeviceSeries(CachedOutdoorUnits);
  }
  // Searches the models the project allows with its present refrigerant and group, so Prepare()
  // has to run first. The list is freed on return while the pointer lives on, so it must point to
  // a model that the list does not own.
  Cls_IndoorUnit* Model(const QString& szName) {
    const std::unique_ptr<ObjectList> models = p->GetAllowedCachedIUModels();
    for (Cls_IndoorUnit* m : models->As<Cls_IndoorUnit>())
      if (m->GetName() == szName) return m;
    // ADD_FAILURE does not end the test: a misspelt model name is reported here and the caller
    // goes on with null.
    ADD_FAILURE() << szName.toStdString();
    return nullptr;
  }
  template <class T>
  T* Add(T* u, const QString& szName, const QString& szRoom, const char* szModel) {
    // The shared steps for placing a unit of any kind. The unit must already have a room when it
    // comes from its Create call, since the room is renamed here without a check. A null szModel
    // leaves the unit without a model, which the refusal test for exports needs.
    p->AddToCache(u);
    u->SetName(szName);
    if (szModel) u->SetDeviceModel(Model(QString::fromLatin1(szModel)));
    u->Update();
    u->GetRoom()->SetName(szRoom);
    u->GetRoom()->Update();
    return u;
  }
  // The creation order matters: the tests expect Office 1, Office 2, Lobby, Door and Water as rows
  // 1 to 5 of the file and as items 0 to 4 of the sorted list.
  void BuildFixture() {
    Cls_DuvIndPlacement* a = Add(p->CreateIndPlacement(), QStringLiteral("Office 1"),
                                 QString::fromUtf8("Hall \"A\" – Süd"), "CSA32");
    a->SetFamily(QStringLiteral("CS"));
    a->Update();
    Cls_DuvRoom* r = a->GetRoom();
    r->SetRoomDesignTempCooling(26);
    r->SetRoomDesignRHCooling(50);
    // Fractions such as 21.5, 3.2 and 2.45 are chosen so that the decimal character shows up in
    // the file; whole numbers would look alike under both locales.
    r->SetRoomDesignTempHeating(21.5);
    r->SetRoomCoolCapReqTotal(3.2);
    r->SetRoomCoolCapReqSensible(2.45);
    r->SetRoomHeatCapReq(3.6);
    // Not manual means mode "A" in the file, with the family "CS" in the fourth column instead of
    // the model CSA32.
    r->SetRoomManualSelect(false);
    r->Update();
    Cls_DuvIndPlacement* b =
        Add(p->CreateIndPlacement(), QStringLiteral("Office 2"), QStringLiteral("Other"), "CSA25");
    b->SetFamily(QStringLiteral("CS"));
    b->Update();
    Cls_DuvRoom* own = b->GetRoom();
    // Moves Office 2 from its own room into that of Office 1. The link is kept on both sides, so
    // the unit leaves the old room's device list, gets the new room through both setters and joins
    // the new list. Skipping one step would leave unit and room disagreeing, and the round trip
    // checks both the shared room and its count of 2.
    own->GetIndoorDevices()->Delete(own->GetIndoorDevices()->IndexOf(b));
    b->SetRoom(r);
    b->SetDuvRoom(r);
    r->GetIndoorDevices()->Add(b);
    b->Update();
    Cls_DuvIndPlacement* m =
        Add(p->CreateIndPlacement(), QStringLiteral("Lobby"), QStringLiteral("Lobby"), "CSA50");
    // Manual choice gives mode "M" with the model name in the fourth column. No capacities are set
    // for this room, and its three capacity fields are expected to be empty.
    m->SetIUManualSelect(true);
    m->GetRoom()->SetRoomDesignTempCooling(24);
    m->GetRoom()->SetRoomDesignRHCooling(45);
    m->GetRoom()->SetRoomDesignTempHeating(20);
    m->GetRoom()->Update();
    Add(p->CreateVelantPlacement(), QStringLiteral("Door"), QStringLiteral("Entrance"), "VEL-150");
    Cls_DuvHydroboxPlacement* h = Add(p->CreateHydroboxPlacement(), QStringLiteral("Water"),
                                      QStringLiteral("Plant"), "HBX-080");
    // The hydrobox keeps its temperature on the unit, not in the room; 45 must appear in the
    // "Heating T" column, far above the 24 degrees at which an ordinary indoor unit is refused.
    h->SetHeatIndoorTemp(45);
    h->Update();
  }

  QString File(const QString& szName) { return dir.filePath(szName); }
  // Returns the full path so that calls can be chained. WriteOnly truncates an existing file, and
  // the local QFile closes on return, so the bytes are on disk before a reader opens the path.
  QString Write(const QString& szName, const QByteArray& bytes) {
    QFile f(File(szName));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  // A file that cannot be opened reads as empty, so a missing export shows up as a wrong line
  // count or a failed comparison.
  static QByteArray Read(const QString& szFile) {
    QFile f(szFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A second project of the same database, made current, to import into.
  std::unique_ptr<Cls_DuvProject> Target() {
    std::unique_ptr<Cls_DuvProject> t = Cls_DuvProject::CreateNewProject(p->GetFactory());
    Prepare(t.get());
    // The global now points into an object that the caller owns. Callers set it back to p when
    // they are done, before the returned project is destroyed, or it would dangle.
    CurrentProject = t.get();
    return t;
  }
  // Every import goes through the same in.csv, which is overwritten each time, so the import reads
  // a real file and not a buffer.
  SImportResult Import(Cls_DuvProject& prj, const QByteArray& bytes) {
    return ImportIndoorUnits(prj, Write(QStringLiteral("in.csv"), bytes), &CachedOutdoorUnits);
  }
  // Number and text of each message, one per line, used to explain a failed expectation.
  static QString Texts(const SImportResult& r) {
    QStringList s;
    for (const SMessage& m : r.messages)
      s << QString::number(m.nMsg) + QLatin1Char(' ') + MessageText(m);
    return s.join(QLatin1Char('\n'));
  }
};

// Hides the array of the same name in IndoorCsv, which therefore has to be written with its
// namespace further down. There is no line break at the end: test rows begin with "\r\n" instead,
// so they can be appended in any number.
const QByteArray kTitles =
    "Indoor,Room,Mode,Family or Model,Cooling DBT,Cooling WBT,Heating T,"
    "Tot Cool Cap,Sens Cool Cap,Heat Cap";

TEST_F(IndoorCsvTest, ExportWritesTheLayoutAndUsesASemicolonUnderACommaDecimal) {
  BuildFixture();
  const std::unique_ptr<TAir> air = p->CreateAirObject();
  // The room stores 50 % relative humidity but the file carries a wet bulb, so the expected text
  // is computed with the same conversion, at 15 significant digits.
  const QByteArray wbt = QByteArray::number(air->ConvertDBRH2WB(26, 50), 'g', 15);
  struct Case {
    QLocale::Language lang;
    QLocale::Territory land;
    char sep;
    char dec;
  } cases[] = {{kEnglish, QLocale::UnitedStates, ',', '.'}, {kFrench, QLocale::France, ';', ','}};
  for (const Case& c : cases) {
    LocaleScope locale(c.lang, c.land);
    // Called without an argument, the format follows the default locale that the scope above has
    // just set.
    const SFormat f = FormatFor();
    EXPECT_EQ(f.separator, c.sep);
    EXPECT_EQ(f.decimalPoint, c.dec);
    const QString file = File(QStringLiteral("out.csv"));
    const SMessage msg = ExportIndoorUnits(*p, file);
    EXPECT_EQ(msg.nMsg, kMsgExported);
    EXPECT_FALSE(msg.bError);
    EXPECT_EQ(msg.params, QStringList{file});
    const QList<QByteArray> lines = Read(file).split('\n');
    // One title line plus five rows. A line break after the last row would make split() return a
    // seventh, empty piece. The check is fatal because the fixed indexes below rely on it.
    ASSERT_EQ(lines.size(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_FALSE(lines[5].endsWith('\r'));  // no break after the last row
    // Expected rows are written with ',' between fields and '#' as the decimal mark. The separator
    // must be replaced first: under French, "21#5,3#2" becomes "21#5;3#2" and then "21,5;3,2". The
    // other way round, the decimal commas would turn into semicolons too.
    const auto expect = [&](QByteArray s) {
      s.replace(',', c.sep);
      s.replace('#', c.dec);
      return s;
    };
    // The computed wet bulb has a '.' and not a '#', so it gets its decimal character separately
    // and is joined in between the two patterns.
    QByteArray wbtHere = wbt;
    wbtHere.replace('.', c.dec);
    // Quotes inside the room name are doubled, and text fields are quoted while numbers are not.
    // The literal is broken before the "d" because a hex escape takes every hex digit that
    // follows, and "\xBCd" would be read as one escape.
    EXPECT_EQ(lines[1], expect("\"Office 1\",\"Hall \"\"A\"\" \xE2\x80\x93 S\xC3\xBC"
                               "d\",\"A\","
                               "\"CS\",26,") +
                            wbtHere + expect(",21#5,3#2,2#45,3#6\r"));
    EXPECT_TRUE(lines[2].startsWith(expect("\"Office 2\",\"Hall ")));
    EXPECT_TRUE(lines[3].startsWith(expect("\"Lobby\",\"Lobby\",\"M\",\"CSA50\",24,")));
    // A manual unit has empty capacities, written as quoted empty fields and not as 0.
    EXPECT_TRUE(lines[3].endsWith(expect(",20,\"\",\"\",\"\"\r")));
    EXPECT_EQ(lines[4],
              expect("\"Door\",\"Entrance\",\"M\",\"VEL-150\",\"\",\"\",\"\",\"\",\"\",\"\"\r"));
    EXPECT_TRUE(lines[5].endsWith(expect(",45,\"\",\"\",\"\""))) << lines[5].toStdString();
  }
}

// Exported under one locale, read under the same or another: the same list comes back, and
// rows of one room end in one room.
TEST_F(IndoorCsvTest, RoundTripUnderEnglishAndFrenchLocales) {
  BuildFixture();
  struct Case {
    QLocale::Language write, read;
  } cases[] = {{kEnglish, kEnglish}, {kFrench, kFrench}, {kFrench, kEnglish}, {kEnglish, kFrench}};
  for (const Case& c : cases) {
    QByteArray written;
    {
      LocaleScope locale(c.write, c.write == kFrench ? QLocale::France : QLocale::UnitedKingdom);
      // The export side needs the source project to be current, while Target() below switches the
      // global to the new one.
      CurrentProject = p;
      written = ExportText(*p, FormatFor());
    }
    // Set before the import, so the written and read locales really differ in the mixed cases.
    // Written under French and read under English, "21,5" still has to arrive as 21.5.
    LocaleScope locale(c.read, c.read == kFrench ? QLocale::France : QLocale::UnitedKingdom);
    std::unique_ptr<Cls_DuvProject> t = Target();
    const SImportResult r = Import(*t, written);
    EXPECT_EQ(r.imported, 5) << Texts(r).toStdString();
    EXPECT_EQ(r.failed, 0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].nMsg, kMsgImported);
    EXPECT_EQ(r.messages[0].params, QStringList{QStringLiteral("5")});
    {
      // Exports again under the locale of the first export, since separator and decimal mark would
      // otherwise differ. Equal bytes then prove that names, modes, order and numbers all
      // survived.
      LocaleScope back(c.write, c.write == kFrench ? QLocale::France : QLocale::UnitedKingdom);
      EXPECT_EQ(ExportText(*t, FormatFor()), written) << int(c.write) << " " << int(c.read);
    }
    const std::unique_ptr<ObjectList> units = t->GetAllIndPlacementSorted();
    ASSERT_EQ(units->Count(), 5);
    auto* first = units->ItemAs<Cls_DuvIndPlacement>(0);
    auto* second = units->ItemAs<Cls_DuvIndPlacement>(1);
    EXPECT_EQ(first->GetRoom(), second->GetRoom());
    EXPECT_EQ(first->GetRoom()->GetIndoorDevices()->Count(), 2);
    EXPECT_FALSE(first->GetRoom()->GetRoomManualSelect());
    // The file has no humidity column: 50 % went out as a wet bulb and is worked back from it on
    // import, so it returns only approximately.
    EXPECT_NEAR(first->GetIUCoolIndoorRH(), 50, 1e-3);  // back through the wet bulb
    EXPECT_EQ(units->ItemAs<Cls_DuvIndPlacement>(3)->TableIndex(),
              Cls_DuvVelantPlacement::kClassIndex);
    EXPECT_EQ(units->ItemAs<Cls_DuvIndPlacement>(4)->TableIndex(),
              Cls_DuvHydroboxPlacement::kClassIndex);
    EXPECT_TRUE(units->ItemAs<Cls_DuvIndPlacement>(2)->GetIUManualSelect());
    CurrentProject = p;
  }
}

// Read by Python's csv module as a spreadsheet would: ten fields per row with the list's
// values, under both separators.
TEST_F(IndoorCsvTest, ExportedFileReadsInPythonsCsvModule) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (python.isEmpty()) GTEST_SKIP() << "python3 not found";
  BuildFixture();
  for (QLocale::Language lang : {kEnglish, kFrench}) {
    LocaleScope locale(lang, lang == kFrench ? QLocale::France : QLocale::UnitedStates);
    const SFormat f = FormatFor();
    const QString file = File(QStringLiteral("py.csv"));
    ASSERT_EQ(ExportIndoorUnits(*p, file).nMsg, kMsgExported);
    QProcess py;
    // The script path is relative to the working directory, so the test has to run from the folder
    // that contains "data". The script receives the separator as its last argument and prints the
    // rows as a JSON array of arrays.
    py.start(python, {QDir::current().absoluteFilePath(QStringLiteral("data/read_csv.py")), file,
                      QString(QLatin1Char(f.separator))});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), 6);
    for (const QJsonValue& row : rows) EXPECT_EQ(row.toArray().size(), kColumnCount);
    for (int c = 0; c < kColumnCount; ++c)
      EXPECT_EQ(rows[0].toArray()[c].toString(),
                QString::fromLatin1(IndoorCsv::kTitles[std::size_t(c)]));
    const QJsonArray office = rows[1].toArray();
    EXPECT_EQ(office[1].toString(), QString::fromUtf8("Hall \"A\" – Süd"));
    const auto number = [&](const QJsonValue& v) {
      return v.toString().replace(QLatin1Char(f.decimalPoint), QLatin1Char('.')).toDouble();
    };
    const std::unique_ptr<TAir> air = p->CreateAirObject();
    EXPECT_EQ(number(office[4]), 26);
    EXPECT_DOUBLE_EQ(number(office[5]), air->ConvertDBRH2WB(26, 50));
    EXPECT_EQ(number(office[6]), 21.5);
    EXPECT_EQ(number(office[8]), 2.45);
    EXPECT_EQ(rows[3].toArray()[3].toString(), QStringLiteral("CSA50"));
    EXPECT_EQ(rows[4].toArray()[4].toString(), QString());
    EXPECT_EQ(number(rows[5].toArray()[6]), 45);
  }
}

TEST_F(IndoorCsvTest, ExportIsRefusedWhileADeviceHasNoModel) {
  BuildFixture();
  // One unit without a model is enough to refuse the whole list, even though the five before it
  // are complete. The message names that unit, and no file is created.
  Cls_DuvIndPlacement* bare =
      Add(p->CreateIndPlacement(), QStringLiteral("Bare"), QStringLiteral("R"), nullptr);
  const QString file = File(QStringLiteral("none.csv"));
  const SMessage msg = ExportIndoorUnits(*p, file);
  EXPECT_EQ(msg.nMsg, kMsgNoModel);
  EXPECT_EQ(msg.params, QStringList{bare->GetQualifiedName()});
  EXPECT_FALSE(QFile::exists(file));
}

// Needs no project, hence no fixture. A suffix is added only if the name has none: ".txt" is kept,
// and the dot in the folder "a.b" does not count as one.
TEST(IndoorCsvFileName, SuffixIsAddedBeforeTheOverwriteQuestion) {
  struct Case {
    const char* chosen;
    const char* final;
  } cases[] = {{"/tmp/list", "/tmp/list.csv"},
               {"/tmp/list.csv", "/tmp/list.csv"},
               {"/tmp/list.txt", "/tmp/list.txt"},
               {"/tmp/a.b/list", "/tmp/a.b/list.csv"},
               {"", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(ExportFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.final))
        << c.chosen;
}

// Written through a temporary file: a failure reports -3 and leaves what was there.
TEST_F(IndoorCsvTest, ExportFailureIsReportedAndLeavesTheOldFile) {
  BuildFixture();
  // The parent folders do not exist and are not created by the export, so opening the file must
  // fail.
  const QString missing = File(QStringLiteral("no/such/folder/list.csv"));
  SMessage msg = ExportIndoorUnits(*p, missing);
  EXPECT_EQ(msg.nMsg, DbMsg::UnableToCreateFile);
  EXPECT_EQ(msg.params, QStringList{missing});
  EXPECT_TRUE(msg.bError);
  // A folder of that name is not replaced.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.csv")));
  EXPECT_EQ(ExportIndoorUnits(*p, File(QStringLiteral("taken.csv"))).nMsg,
            DbMsg::UnableToCreateFile);
  EXPECT_TRUE(QFileInfo(File(QStringLiteral("taken.csv"))).isDir());
  // An older file is replaced whole, and no temporary file stays behind.
  const QString old = Write(QStringLiteral("old.csv"), QByteArray(100000, 'x'));
  EXPECT_EQ(ExportIndoorUnits(*p, old).nMsg, kMsgExported);
  // The old content is 100000 bytes, far longer than the list, so writing over it without
  // truncating would leave a tail of 'x' and fail here.
  EXPECT_EQ(Read(old), ExportText(*p, FormatFor()));
  QStringList left = QDir(dir.path()).entryList(QDir::Files);
  left.sort();
  EXPECT_EQ(left, QStringList{QStringLiteral("old.csv")});
}

// One small file per message; the rows before a refusal or an abort stay.
TEST_F(IndoorCsvTest, ImportMessages) {
  // A valid row, with its line break in front. Placed after a bad row it shows whether reading
  // went on: after a refused unit it is imported, after an abort it is not.
  const QByteArray ok = "\r\n\"Ok\",\"R\",\"A\",\"CS\",26,19,21,3,2,3";
  struct Case {
    const char* what;
    QByteArray body;
    // Three outcomes are told apart. A malformed first row means the file is not an import file,
    // with no summary. A malformed later row aborts, keeps what came before and still gives a
    // summary. A well-formed row with bad values is only skipped and counted as a failure, so "ten
    // trailing digits" followed by a good row imports 1.
    int imported;
    // Message numbers in the order expected; an abort comes before the summary.
    std::vector<int> msgs;
    const char* firstError;  // the text of the summary's reason, or of the only message
  } cases[] = {
      {"title only", "", 0, {kMsgImported}, ""},
      {"lower-case mode on the first line",
       "\r\n\"X\",\"R\",\"a\",\"CS\",26,19,21,3,2,3",
       0,
       {kMsgNotAnImportFile},
       ""},
      {"file ends after the name", "\r\n\"X\"", 0, {kMsgNotAnImportFile}, ""},
      {"lower-case mode later",
       ok + "\r\n\"X\",\"R\",\"m\",\"CS\",26,19,21,3,2,3" + ok,
       1,
       {kMsgImportAborted, kMsgImported},
       ""},
      {"ten trailing digits",
       "\r\n\"U1234567890\",\"R\",\"A\",\"CS\",26,19,21,3,2,3" + ok,
       1,
       {kMsgImportedWithFailures},
       "Indoor unit names cannot end in more than 9 digits. Indoor unit 'U1234567890' at line 2 "
       "not added"},
      {"model not allowed",
       "\r\n\"X\",\"R\",\"M\",\"NOPE\",26,19,21,,," + ok,
       1,
       {kMsgImportedWithFailures},
       "Model 'NOPE' not found in the current outdoor unit group. Indoor unit 'X' at line 2 not "
       "added"},
      {"family not allowed",
       ok + "\r\n\"X\",\"R\",\"A\",\"ZZ\",26,19,21,3,2,3",
       1,
       {kMsgImportedWithFailures},
       "Indoor family 'ZZ' not found in the current outdoor unit group. Indoor unit 'X' at line 3 "
       "not added"},
      {"dry bulb",
       "\r\n\"X\",\"R\",\"A\",\"CS\",33,19,21,3,2,3",
       0,
       {kMsgImportedWithFailures},
       "Dry bulb cooling temperature 33°C outside the range 16°C-32°C. Indoor unit 'X' at line 2 "
       "not added"},
      {"wet bulb",
       "\r\n\"X\",\"R\",\"A\",\"CS\",26,25,21,3,2,3",
       0,
       {kMsgImportedWithFailures},
       "Wet bulb cooling temperature 25°C outside the range 14°C-24°C. Indoor unit 'X' at line 2 "
       "not added"},
      {"dry bulb not above wet bulb",
       "\r\n\"X\",\"R\",\"A\",\"CS\",20,20,21,3,2,3",
       0,
       {kMsgImportedWithFailures},
       "Dry bulb temperature 20°C must be larger than wet bulb temperature 20°C. Indoor unit 'X' "
       "at line 2 not added"},
      {"heating",
       "\r\n\"X\",\"R\",\"M\",\"CSA25\",26,19,25,,,",
       0,
       {kMsgImportedWithFailures},
       "Heating temperature 25°C outside the range 16°C-24°C. Indoor unit 'X' at line 2 not "
       "added"},
      {"sensible capacity",
       "\r\n\"X\",\"R\",\"A\",\"CS\",26,19,21,3,501,3",
       0,
       {kMsgImportedWithFailures},
       "Required capacity 501kW outside the range 0kW-500kW. Indoor unit 'X' at line 2 not "
       "added"},
      // Beyond the number span a value used to read as 0 and pass.
      {"capacity beyond the number span",
       "\r\n\"X\",\"R\",\"A\",\"CS\",26,19,21,1500,2,3",
       0,
       {kMsgImportedWithFailures},
       "Required capacity 1500kW outside the range 0kW-500kW. Indoor unit 'X' at line 2 not "
       "added"},
      {"not a number",
       "\r\n\"X\",\"R\",\"A\",\"CS\",26,19,2l,3,2,3",
       0,
       {kMsgImportedWithFailures},
       "Heating temperature 2l°C outside the range 16°C-24°C. Indoor unit 'X' at line 2 not "
       "added"},
      {"empty number is 0", "\r\n\"X\",\"R\",\"A\",\"CS\",26,19,21,,,", 1, {kMsgImported}, ""},
      {"decimal comma and extra fields",
       "\r\n\"X\",\"R\",\"A\",\"CS\",\"26,5\",19,21,3,2,3,x,y",
       1,
       {kMsgImported},
       ""},
      {"air curtain ignores temperatures",
       "\r\n\"X\",\"R\",\"M\",\"VEL-150\",,,,,,",
       1,
       {kMsgImported},
       ""},
  };
  for (const Case& c : cases) {
    // A fresh project for each case, so the unit count below equals what this one import added.
    std::unique_ptr<Cls_DuvProject> t = Target();
    const SImportResult r = Import(*t, kTitles + c.body);
    std::vector<int> got;
    for (const SMessage& m : r.messages) got.push_back(m.nMsg);
    EXPECT_EQ(got, c.msgs) << c.what << "\n" << Texts(r).toStdString();
    EXPECT_EQ(r.imported, c.imported) << c.what;
    // Compares the report with the project itself: a refused row must not leave a half-made unit
    // behind.
    EXPECT_EQ(t->GetAllIndPlacementSorted()->Count(), c.imported) << c.what;
    // The project is recalculated even if no row was accepted or the import was aborted; only a
    // file rejected at its first row leaves it alone.
    EXPECT_EQ(r.bRecalculated, c.msgs.front() != kMsgNotAnImportFile) << c.what;
    if (*c.firstError) {
      // The summary is the last message, and with failures it has three parameters, the third
      // being the text of the reason. The size check is fatal because that index follows.
      ASSERT_EQ(r.messages.back().params.size(), 3) << c.what;
      EXPECT_EQ(r.messages.back().params[2], QString::fromUtf8(c.firstError)) << c.what;
    }
    CurrentProject = p;
  }
}

TEST_F(IndoorCsvTest, ImportDetailsOfAbortsAndKinds) {
  std::unique_ptr<Cls_DuvProject> t = Target();
  // The abort names the last good line (the title is line 1).
  const QByteArray body =
      "\r\n\"A1\",\"R\",\"A\",\"CS\",26,19,21,3,2,3"
      "\r\n\"A2\",\"R\",\"M\",\"CSA25\",26,19,21,,,"
      "\r\n\"A3\",\"R\",\"x\",\"CS\",26,19,21,3,2,3";
  SImportResult r = Import(*t, kTitles + body);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0].params[1], QStringLiteral("3"));
  EXPECT_EQ(r.messages[1].params, QStringList{QStringLiteral("2")});
  // Both rows named room "R": one room, its manual flag from the last of them.
  const std::unique_ptr<ObjectList> units = t->GetAllIndPlacementSorted();
  ASSERT_EQ(units->Count(), 2);
  Cls_DuvRoom* room = units->ItemAs<Cls_DuvIndPlacement>(0)->GetRoom();
  EXPECT_EQ(room, units->ItemAs<Cls_DuvIndPlacement>(1)->GetRoom());
  // A1 is automatic and A2 manual. Both write to the room they share, so the later row decides.
  EXPECT_TRUE(room->GetRoomManualSelect());
  EXPECT_EQ(room->GetName(), QStringLiteral("R"));
  // The separator comes from the title line, whatever the locale: a ';' file saved by a
  // spreadsheet with a byte-order mark reads under an English locale.
  {
    LocaleScope english(kEnglish, QLocale::UnitedStates);
    QByteArray titles = kTitles;
    titles.replace(',', ';');
    // With ';' between the fields, the unquoted "26,5" is one number, 26.5. The line break after
    // the row must not count as a further, malformed row.
    r = Import(*t,
               "\xEF\xBB\xBF" + titles + "\r\n\"B1\";\"Q\";\"A\";\"CS\";26,5;19;21;3,5;2;3\r\n");
    EXPECT_EQ(r.imported, 1) << Texts(r).toStdString();
    const std::unique_ptr<ObjectList> all = t->GetAllIndPlacementSorted();
    // The project still holds A1 and A2 from the first import; the new unit is sorted behind them,
    // so it is the last item.
    auto* b1 = all->ItemAs<Cls_DuvIndPlacement>(all->Count() - 1);
    EXPECT_EQ(b1->GetName(), QStringLiteral("B1"));
    EXPECT_EQ(b1->GetIUCoolIndoorTemp(), 26.5);
    EXPECT_EQ(b1->GetIUCoolCapReqTotal(), 3.5);
  }
  // Nine trailing digits are fine; a missing file is named, then the summary follows.
  r = Import(*t, kTitles + "\r\n\"U123456789\",\"S\",\"A\",\"CS\",26,19,21,3,2,3");
  // The count is for this call alone, although the project has gained units from the earlier
  // imports as well.
  EXPECT_EQ(r.imported, 1);
  r = ImportIndoorUnits(*t, File(QStringLiteral("missing.csv")), &CachedOutdoorUnits);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0].nMsg, DbMsg::UnableToOpenFile);
  EXPECT_EQ(r.messages[1].nMsg, kMsgImported);
  CurrentProject = p;
}

}  // namespace
