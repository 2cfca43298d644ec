// The material-list table: device lines, pipe per diameter, costs from the fixture price file,
// metric and imperial; the project's prices through the price file's look-up.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "base/MessageCatalogueData.h"
#include "base/Units.h"
#include "catalog/DeviceOption.h"
#include "catalog/OutdoorUnit.h"
#include "online/PriceFile.h"
#include "online/PriceLookup.h"
#include "online/ProjectPriceLookup.h"
#include "project/MaterialLines.h"
#include "project/PriceLookup.h"
#include "project/Project.h"
#include "report/DocTable.h"
#include "report/MaterialList.h"
#include "report/RTFOutput.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/online/PriceTestSupport.h"

namespace {

// Checks how device and pipe lines become a priced table, from the list entries through sorting
// and price look-up to the cell texts and an RTF file. Lines gather in two lists, one for devices
// and one for pipes, and one fill call turns both into rows, devices first and the total last. The
// price look-up, the units and the message catalogues outlive a single test, so the fixture sets
// them up before each one and puts the look-up and units back afterwards. The expected costs rest
// on the fixture price file.
QString FixturePrices() {
  return QStringLiteral(TAMBER_REPORT_TEST_DATA "/../../online/data/prices.kpz");
}

// SetUp calls this for every test; the static local makes the registration run only once per
// process.
void EnsureMessageCatalogues() {
  static const bool s_owner = [] {
    RegisterMessageCatalogues();
    return true;
  }();
  (void)s_owner;
}

class MaterialTable : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureMessageCatalogues();
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
    // The previous look-up is stored before the assertions below: TearDown also runs when one of
    // them fails, and then needs it.
    m_old = RegisterPriceFileLookup();
    ASSERT_TRUE(m_db.connected);
    ASSERT_NE(m_db.Load(FixturePrices()), nullptr);
  }
  void TearDown() override {
    SetPriceLookup(m_old);
    // Undoes Imperial(), which would otherwise leave feet and inches set for the tests that
    // follow.
    TU_Form::InitializeUnits();
    ObjectList::ReleaseList(m_devices);
    ObjectList::ReleaseList(m_pipes);
  }
  // A transient outdoor model of that name (priced by name, for every object).
  CTDbObject* Outdoor(const char* szName) {
    auto* o = new Cls_OutdoorUnit();
    o->SetName(QString::fromLatin1(szName));
    return o;
  }
  void Imperial() {
    TU_Form::SetNewIndex(U_Length, 1, false);
    TU_Form::SetNewIndex(U_Appl1, 1, false);  // pipe diameters in inches
  }
  // Reads one row as texts. The table's accessors take the column first, so GetText(5, 4) is the
  // last cell of the fifth row.
  std::vector<QString> Row(const CTDocTable& t, int r) const {
    std::vector<QString> res;
    for (int c = 0; c < t.GetNbColumns(); ++c) res.push_back(t.GetText(c, r));
    return res;
  }
  // Two ABC outdoor units (one line), 10 m and 2.5 m of 12.7 mm pipe and 4 m of 22.2 mm.
  void FillSample(bool bLookup) {
    CTDbObject* abc = Outdoor("ABC");
    AddMaterialLine(*m_devices, abc, true, 1, MaterialCategory::OutdoorUnits);
    AddMaterialLine(*m_devices, abc, false, 1, MaterialCategory::OutdoorUnits);
    // The thicker pipe goes in first on purpose of the order check: only the sort below brings
    // 12.7 to row 2 and 22.2 to row 3, where the tests expect them.
    MaterialList::AddPipePiece(*m_pipes, 22.2, 4, bLookup);
    MaterialList::AddPipePiece(*m_pipes, 12.7, 10, bLookup);
    MaterialList::AddPipePiece(*m_pipes, 12.7, 2.5, bLookup);
    MaterialList::SortPipeLines(*m_pipes);
  }

  pricetest::PriceDb m_db;
  IPriceLookup* m_old = nullptr;
  std::unique_ptr<ObjectList> m_devices = std::make_unique<ObjectList>();
  std::unique_ptr<ObjectList> m_pipes = std::make_unique<ObjectList>();
};

TEST_F(MaterialTable, ProjectPricesComeFromTheLoadedPriceFile) {
  // The lower-case name still finds the ABC entry, and the id passed in comes back in the
  // description.
  CTDbObject* e = SearchPrice(Cls_OutdoorUnit::ClassIndex(), 57, QStringLiteral("abc"), false);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetDescription(), QStringLiteral("ABC object 57"));
  // Pipes are looked up by their diameter written as text, with no object id.
  EXPECT_NE(SearchPrice(kPipePriceCategory, 0, QStringLiteral("12.7"), true), nullptr);
  // Expired: never used.
  m_db.SetToday(pricetest::kFixtureExpiry.addDays(1));
  // The file is loaded again after the date has moved to the day past its expiry; the same name
  // then finds nothing.
  m_db.Load(FixturePrices());
  EXPECT_EQ(SearchPrice(Cls_OutdoorUnit::ClassIndex(), 0, QStringLiteral("ABC"), false), nullptr);
}

TEST_F(MaterialTable, PricedMetricCellByCell) {
  FillSample(true);
  CTDocTable t(1, 1);
  EXPECT_TRUE(MaterialList::FillMaterialTable(t, *m_devices, *m_pipes, true, true));
  ASSERT_EQ(t.GetNbColumns(), 6);
  // Title, one device line, two pipe lines and the total.
  ASSERT_EQ(t.GetNbRows(), 5);
  EXPECT_EQ(t.GetNbTitleRows(), 1);
  using R = std::vector<QString>;
  EXPECT_EQ(Row(t, 0),
            (R{"Model", "Qty", "Description", "Material cost", "Install. cost", "Subtotal (EUR)"}));
  // Material and installation cost are per piece, the subtotal is for the quantity: 2 x (100 + 10)
  // = 220.
  EXPECT_EQ(Row(t, 1), (R{"ABC", "2", "", "100", "10", "220"}));
  // 12.5 m ordered as 12 (halves to even).
  EXPECT_EQ(Row(t, 2), (R{"Piping 12.7", "12.5m", "", "8.4/m", "8.25/m", "199.8"}));
  // 4 x (14.25 + 11.5) = 103; the total below is 220 + 199.8 + 103 = 522.8.
  EXPECT_EQ(Row(t, 3), (R{"Piping 22.2", "4.0m", "", "14.25/m", "11.5/m", "103"}));
  EXPECT_EQ(Row(t, 4), (R{"Total cost (EUR)", "", "", "", "", "522.8"}));
  EXPECT_EQ(t.GetStyles(0, 4), fsBold);
  EXPECT_EQ(t.GetStyles(5, 4), fsBold);
  EXPECT_EQ(t.GetHorAlign(1, 2), THorAlign::Right);
  EXPECT_EQ(t.GetHorAlign(3, 1), THorAlign::Right);
}

TEST_F(MaterialTable, PricedImperialShowsCostsPerFoot) {
  FillSample(true);
  // The lines were gathered in metres and millimetres before the switch, so the conversion has to
  // happen while the table is filled.
  Imperial();
  CTDocTable t(1, 1);
  MaterialList::FillMaterialTable(t, *m_devices, *m_pipes, true, true);
  using R = std::vector<QString>;
  // 12.5 m = 41.01 ft, ordered as 41 ft: 41 x (8.4 + 8.25) / 3.2808...
  EXPECT_EQ(Row(t, 2), (R{"Piping 1/2\"", "41.0ft", "", "2.56032/ft", "2.5146/ft", "208.07172"}));
  // 4 m = 13.12 ft, ordered as 13 ft.
  EXPECT_EQ(Row(t, 3), (R{"Piping 7/8\"", "13.1ft", "", "4.3434/ft", "3.5052/ft", "102.0318"}));
  // 220 for the devices, which have no length to convert, + 208.07172 + 102.0318. The total adds
  // the unrounded subtotals.
  EXPECT_EQ(t.GetText(5, 4), QStringLiteral("530.10352"));
}

TEST_F(MaterialTable, WithoutPricesTheCostColumnsStayEmpty) {
  FillSample(false);
  CTDocTable t(1, 1);
  // The last argument turns the prices off: ABC stays blank although the loaded file has a price
  // for it. The six columns remain, and the titles lose their currency.
  EXPECT_TRUE(MaterialList::FillMaterialTable(t, *m_devices, *m_pipes, true, false));
  using R = std::vector<QString>;
  EXPECT_EQ(Row(t, 0),
            (R{"Model", "Qty", "Description", "Material cost", "Install. cost", "Subtotal"}));
  EXPECT_EQ(Row(t, 1), (R{"ABC", "2", "", "", "", ""}));
  EXPECT_EQ(Row(t, 4), (R{"Total cost", "", "", "", "", ""}));
}

TEST_F(MaterialTable, AnEmptyListHoldsOnlyTitleAndTotal) {
  CTDocTable t(1, 1);
  // The result tells whether there was any line to list, not whether the table was filled: title
  // and total are there all the same.
  EXPECT_FALSE(MaterialList::FillMaterialTable(t, *m_devices, *m_pipes, true, true));
  EXPECT_EQ(t.GetNbRows(), 2);
  // The same table is filled again, so it has to shrink from two rows to one.
  EXPECT_FALSE(MaterialList::FillMaterialTable(t, *m_devices, *m_pipes, false, false));
  EXPECT_EQ(t.GetNbRows(), 1);
  EXPECT_EQ(t.GetNbTitleRows(), 0);
  EXPECT_EQ(t.GetNbColumns(), 3);
}

TEST_F(MaterialTable, AModelWithoutPriceIsLeftOutOfTheTotal) {
  AddMaterialLine(*m_devices, Outdoor("NOPRICE"), true, 3, MaterialCategory::OutdoorUnits);
  MaterialList::AddPipePiece(*m_pipes, 9.52, 5, true);  // no entry for this size
  CTDocTable t(1, 1);
  MaterialList::FillMaterialTable(t, *m_devices, *m_pipes, true, true);
  // A missing price shows as an empty cell, not as 0. Row 3 is the total, which is empty as well
  // when no line has a price.
  EXPECT_EQ(t.GetText(3, 1), QString());
  EXPECT_EQ(t.GetText(5, 2), QString());
  EXPECT_EQ(t.GetText(5, 3), QString());
  EXPECT_FALSE(m_devices->ItemAs<CTModelAndQty>(0)->v_hasPrice);
}

TEST_F(MaterialTable, LinesSortByCategoryNameIgnoringCaseThenId) {
  Cls_IndOption a, b, c;
  a.SetName(QStringLiteral("beta"));
  b.SetName(QStringLiteral("Alpha"));
  c.SetName(QStringLiteral("alpha"));
  CTModelAndQty la(&a, false, 1), lb(&b, false, 1), lc(&c, false, 1);
  la.v_sortOrder = 0;
  lb.v_sortOrder = 2;
  lc.v_sortOrder = 2;
  EXPECT_TRUE(MaterialList::SortQtyItem(&la, &lb));  // lower category first
  EXPECT_FALSE(MaterialList::SortQtyItem(&lb, &la));
  // Lines that rank equal must give false both ways round, as a sort needs a strict order.
  EXPECT_FALSE(MaterialList::SortQtyItem(&lb, &lc));  // same name ignoring case, same id
  EXPECT_FALSE(MaterialList::SortQtyItem(&lc, &lb));
  // With both lines in the same category, the name now decides.
  lb.v_sortOrder = 0;
  EXPECT_TRUE(MaterialList::SortQtyItem(&lb, &la));  // "Alpha" before "beta"
}

TEST_F(MaterialTable, EqualDiametersShareOneLineSortedAscending) {
  ObjectList pipes;
  MaterialList::AddPipePiece(pipes, 15.88, 3, false);
  MaterialList::AddPipePiece(pipes, 9.52, 2, false);
  MaterialList::AddPipePiece(pipes, 15.88, 4.5, false);
  MaterialList::AddPipePiece(pipes, 28.58, 1, false);
  // The sort goes by number: compared as text, "15.88" would come before "9.52".
  MaterialList::SortPipeLines(pipes);
  ASSERT_EQ(pipes.Count(), 3);
  EXPECT_EQ(pipes.ItemAs<CTModelAndQty>(0)->v_model->GetName(), QStringLiteral("9.52"));
  EXPECT_EQ(pipes.ItemAs<CTModelAndQty>(1)->v_model->GetName(), QStringLiteral("15.88"));
  // 3 + 4.5: the second piece joins the first one's line although another diameter was added
  // between them.
  EXPECT_DOUBLE_EQ(pipes.ItemAs<CTModelAndQty>(1)->v_qty, 7.5);
  EXPECT_EQ(pipes.ItemAs<CTModelAndQty>(2)->v_model->GetName(), QStringLiteral("28.58"));
  // This list is local, so TearDown does not release its lines.
  pipes.ClearAndDestroy();
}

// The priced table written to RTF and opened headless in the word processor: every cell comes
// back in reading order.
TEST_F(MaterialTable, RtfOpensInTheWordProcessorWithItsTable) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "soffice (LibreOffice Writer) is not installed";
  FillSample(true);
  CTDocTable t(1, 1);
  MaterialList::FillMaterialTable(t, *m_devices, *m_pipes, true, true);
  t.CalculatePixelSizes(0);
  QTemporaryDir dir;
  const QString rtf = dir.filePath(QStringLiteral("matlist.rtf"));
  {
    // The inner block ends the file's life before the word processor starts, so that everything
    // written is flushed to disk and the file is closed.
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    CTRTFOutput writer = report_test::MakeWriter(f);
    writer.PutDocTable(t);
    writer.TextWriteln();
    writer.Close();
  }
  QProcess p;
  // A profile inside the temporary folder keeps this run apart from the user's own settings and
  // from an instance that is already open.
  p.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                        QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--norestore"),
                    QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                    QStringLiteral("--outdir"), dir.path(), rtf});
  // This only shows that the process ended within three minutes; whether it converted anything
  // shows when the text file is opened below.
  ASSERT_TRUE(p.waitForFinished(180000));
  QFile txt(dir.filePath(QStringLiteral("matlist.txt")));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly)) << "the RTF file was not converted";
  const QString text = QString::fromUtf8(txt.readAll());
  qsizetype at = 0;
  for (int r = 0; r < t.GetNbRows(); ++r)
    for (int c = 0; c < t.GetNbColumns(); ++c) {
      const QString cell = t.GetText(c, r);
      if (cell.isEmpty()) continue;
      // Each search starts behind the previous cell, which checks the order and keeps a short text
      // from matching inside an earlier one: the installation cost 10 must not be found within the
      // material cost 100.
      const qsizetype found = text.indexOf(cell, at);
      ASSERT_GE(found, 0) << "cell \"" << cell.toStdString() << "\" missing or out of order in:\n"
                          << text.toStdString();
      at = found + cell.size();
    }
}

}  // namespace
