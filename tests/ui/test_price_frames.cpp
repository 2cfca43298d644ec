// The "Prices" tab of the Preferences dialog: the state of the chosen price file (none, not
// found, not valid, expired, valid with its expiry date red close to the end), the categories
// the file prices in their order under "Prices in" with its currency, the price grid of each
// category, and a file chosen or cleared acting at once (Cancel keeps it).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include "base/ScriptedMessagePresenter.h"
#include "base/Units.h"
#include "project/Preferences.h"
#include "report/StringGridData.h"
#include "tests/online/PriceTestSupport.h"
#include "tests/ui/DialogPlay.h"
#include "tests/ui/UserCheck.h"
#include "tools/price-gen/PriceGen.h"
#include "ui/DialogRunner.h"
#include "ui/FileChooser.h"
#include "ui/FrmMatPrices.h"
#include "ui/FrmPriceFileAdmin.h"
#include "ui/Preferences.h"
#include "ui/PreferencesPrices.h"

namespace {

using Dlg = TFrm_Preferences;
const QDate kExpiry(2027, 3, 31);

SPriceGenEntry Entry(int nCls, const char* szName, const char* szDescr, const char* szDescr2,
                     double nMaterial, double nInstallation) {
  SPriceGenEntry e;
  e.clsId = nCls;
  e.name = QString::fromUtf8(szName);
  e.description = QString::fromUtf8(szDescr);
  e.description2 = QString::fromUtf8(szDescr2);
  e.materialCost = nMaterial;
  e.installationCost = nInstallation;
  return e;
}

// A small price file: two outdoor units (out of order, one without a description and with no
// material cost), an outdoor option, an indoor unit, a branch kit, a refrigerant and a pipe;
// nothing for BS-boxes, Hux devices or controllers.
QByteArray FixturePriceFile() {
  SPriceGenSources src;
  src.expiry = kExpiry;
  src.currency = QStringLiteral("EUR");
  src.definedVersion = QStringLiteral("frames 1");
  src.entries = {
      Entry(TFrmMatPrices::kOutdoorUnits, "AX4-10", "Heat pump", "Series A", 13150, 1370),
      Entry(TFrmMatPrices::kOutdoorUnits, "ax4-08", "", "Series B", 0, 1180.5),
      Entry(TFrmMatPrices::kOutdoorOptions, "OPT-DP", "Drain pan heater", "", 120.5, 0),
      Entry(TFrmMatPrices::kIndoorUnits, "WMA25", "Wall mounted", "Series W", 425, 42.5),
      Entry(TFrmMatPrices::kHeadersJoints, "BK-22", "Branch kit", "", 210, 35),
      Entry(TFrmMatPrices::kRefrigerants, "R32", "Refrigerant", "", 28.5, 0),
      Entry(TFrmMatPrices::kRefrigerantPiping, "12.7", "1/2\"", "", 8.4, 8.25),
  };
  const SPriceGenResult built = BuildPriceFile(src);
  EXPECT_TRUE(built.errors.empty());
  return built.packed;
}

// A cost as the user's locale writes it, without thousands separators.
QString Num(double n) { return QString::number(n).replace(u'.', QLocale().decimalPoint()); }

QStringList Row(const QTableWidget* pGrid, int nRow) {
  QStringList texts;
  for (int c = 0; c < pGrid->columnCount(); ++c)
    texts << (pGrid->item(nRow, c) ? pGrid->item(nRow, c)->text() : QString());
  return texts;
}

QStringList Items(const QComboBox* pCombo) {
  QStringList items;
  for (int i = 0; i < pCombo->count(); ++i) items << pCombo->itemText(i);
  return items;
}

class PriceFrames : public ::testing::Test {
protected:
  void SetUp() override {
    const QByteArray bytes = FixturePriceFile();  // before the test's factory takes over
    db = std::make_unique<pricetest::PriceDb>();
    ASSERT_TRUE(db->connected);
    fixture = db->Write(QStringLiteral("prices.kpz"), bytes);
    db->SetToday(kExpiry.addDays(-100));
    Cls_PriceAndPrefsFile::SetFileName(pricetest::kKey, false, QString());
    TU_Form::InitializeUnits();
    CTPreferences::SetDataRegion(0);
  }
  void TearDown() override { db.reset(); }

  // Shows the Preferences dialog on its "Prices" tab, pPlay playing the user; answers its
  // return code (-1 while it is still open).
  int Run(const std::function<void(Dlg&, CTPreferencesPricesFrame&)>& pPlay) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) {
      return dialogplay::Play<Dlg>(
          d,
          [&](Dlg& dlg) {
            dlg.Pgc_Main->setCurrentWidget(dlg.Tsh_Prices);
            auto* f = dynamic_cast<CTPreferencesPricesFrame*>(dlg.Frame(Dlg::EFrame::Prices));
            ASSERT_NE(f, nullptr);
            pPlay(dlg, *f);
          },
          stillOpen);
    });
    Dlg dlg(nullptr, nullptr);
    return RunDialog(dlg);
  }

  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  std::unique_ptr<pricetest::PriceDb> db;
  QString fixture;
  bool stillOpen = false;
};

}  // namespace

// What the frame shows for each state of the chosen file; an expired file is unloaded at once.
TEST_F(PriceFrames, TheStateOfTheChosenFile) {
  const QString damaged = db->Write(QStringLiteral("damaged.kpz"), "KZJ100 not a price file");
  enum Shown { kNothing, kNotFound, kNotValid, kExpired, kDate };
  const struct {
    const char* what;
    QString file;
    int daysLeft;
    Shown shown;
    bool red;
    bool loaded;
  } cases[] = {
      {"none chosen", QString(), 100, kNothing, false, false},
      {"deleted file", db->dir.filePath(QStringLiteral("gone.kpz")), 100, kNotFound, false, false},
      {"not a price file", damaged, 100, kNotValid, false, false},
      {"expired yesterday", fixture, -1, kExpired, false, false},
      {"expires today", fixture, 0, kDate, true, true},
      {"20 days left", fixture, 20, kDate, true, true},
      {"30 days left", fixture, 30, kDate, true, true},
      {"40 days left", fixture, 40, kDate, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Cls_PriceAndPrefsFile::UnloadFile();
    db->SetToday(kExpiry.addDays(-c.daysLeft));
    Cls_PriceAndPrefsFile::SetFileName(pricetest::kKey, false, c.file);
    TFrmPriceFileAdmin f;
    f.Initialize(pricetest::kKey, false, 30, nullptr);
    EXPECT_EQ(!f.Lbl_NotFound->isHidden(), c.shown == kNotFound);
    EXPECT_EQ(!f.Lbl_NotValid->isHidden(), c.shown == kNotValid);
    EXPECT_EQ(!f.Lbl_Expired->isHidden(), c.shown == kExpired);
    EXPECT_EQ(!f.Lbl_ExpiryDate->isHidden(), c.shown == kDate);
    EXPECT_EQ(!f.Lbl_ExpiryCaption->isHidden(), c.shown == kDate);
    // "Clear" whenever a name is set, a missing file included.
    EXPECT_EQ(f.Btn_Clear->isEnabled(), c.shown != kNothing);
    if (c.shown == kNothing) {
      EXPECT_EQ(f.Lbl_FileName->text(), QStringLiteral("Choose a price file"));
    } else {
      EXPECT_EQ(f.Lbl_FileName->toolTip(), c.file);
    }
    if (c.shown == kDate) {
      EXPECT_EQ(f.Lbl_ExpiryDate->text(), QLocale().toString(kExpiry, QLocale::ShortFormat));
      EXPECT_EQ(f.Lbl_ExpiryDate->palette().color(QPalette::WindowText),
                c.red ? TFrmPriceFileAdmin::StateColor() : TFrmPriceFileAdmin::ValueColor());
    }
    EXPECT_EQ(Cls_PriceAndPrefsFile::UniqueInstance() != nullptr, c.loaded);
  }
}

// The categories the file has entries of, in their order, under "Prices in" with the
// currency, and the grid of each; without a usable file the group is hidden.
TEST_F(PriceFrames, TheFilesCategoriesAndTheirPrices) {
  db->Load(fixture);
  Run([](Dlg& d, CTPreferencesPricesFrame& f) {
    EXPECT_FALSE(d.Grb_PricesIn->isHidden());
    EXPECT_EQ(d.Grb_PricesIn->title(), QStringLiteral("Prices in EUR"));
    EXPECT_EQ(Items(d.Cmb_MatCat),
              (QStringList{"Outdoor units", "Outdoor options", "Indoor units", "Headers/joints",
                           "Refrigerants", "Refrigerant piping"}));
    const QTableWidget* g = f.MatPrices()->Grd_MatPrices;
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    const struct {
      const char* category;
      std::vector<QStringList> rows;
    } grids[] = {
        {"Outdoor units",
         {{"Model name", "Series - Family", "Material cost", "Installation cost"},
          {"ax4-08", "Series B", "", Num(1180.5)},
          {"AX4-10", "Heat pump - Series A", "13150", "1370"}}},
        {"Outdoor options",
         {{"Model name", "Description", "Material cost", "Installation cost"},
          {"OPT-DP", "Drain pan heater", Num(120.5), ""}}},
        {"Headers/joints",
         {{"Model name", "Material cost", "Installation cost"}, {"BK-22", "210", "35"}}},
        {"Refrigerants", {{"Name", "Price per kg"}, {"R32", Num(28.5)}}},
        {"Refrigerant piping",
         {{"Diam. in mm", "Diam. in inch", "Price per m"}, {"12.7", "1/2\"", Num(8.4)}}},
    };
    for (const auto& grid : grids) {
      SCOPED_TRACE(grid.category);
      d.Cmb_MatCat->setCurrentIndex(d.Cmb_MatCat->findText(QString::fromLatin1(grid.category)));
      EXPECT_FALSE(f.MatPrices()->isHidden());
      EXPECT_EQ(f.MatPrices()->DisplayedCategory(),
                TFrmMatPrices::StringToCategory(QString::fromLatin1(grid.category)));
      ASSERT_EQ(g->rowCount(), static_cast<int>(grid.rows.size()));
      for (int r = 0; r < g->rowCount(); ++r) EXPECT_EQ(Row(g, r), grid.rows[r]) << r;
      // The caption row and the name column are fixed: not selectable.
      EXPECT_FALSE(g->item(0, 0)->flags() & Qt::ItemIsSelectable);
      EXPECT_FALSE(g->item(1, 0)->flags() & Qt::ItemIsSelectable);
      const QFontMetrics fm(g->font());
      EXPECT_EQ(g->rowHeight(1), fm.height() + 5);
      EXPECT_GE(g->columnWidth(0),
                fm.horizontalAdvance(grid.rows[0][0]) + fm.horizontalAdvance('W'));
    }
    dialogplay::ClickCancel(d);
  });
  // Expired: unloaded on opening, no category offered.
  db->SetToday(kExpiry.addDays(1));
  db->Load(fixture);
  Run([](Dlg& d, CTPreferencesPricesFrame& f) {
    EXPECT_FALSE(f.PriceFileAdmin()->Lbl_Expired->isHidden());
    EXPECT_TRUE(d.Grb_PricesIn->isHidden());
    EXPECT_EQ(d.Cmb_MatCat->count(), 0);
    dialogplay::ClickCancel(d);
  });
  EXPECT_EQ(Cls_PriceAndPrefsFile::UniqueInstance(), nullptr);
}

// "Browse..." and "Clear" store and load at once; Cancel does not take them back.
TEST_F(PriceFrames, AChoiceActsAtOnceAndCancelKeepsIt) {
  CTScriptedFileChooser chooser;
  chooser.Answer(fixture);
  Run([](Dlg& d, CTPreferencesPricesFrame& f) {
    EXPECT_TRUE(d.Grb_PricesIn->isHidden());
    QTest::mouseClick(f.PriceFileAdmin()->Btn_Browse, Qt::LeftButton);
    EXPECT_FALSE(d.Grb_PricesIn->isHidden());
    EXPECT_EQ(d.Cmb_MatCat->currentText(), QStringLiteral("Outdoor units"));
    EXPECT_FALSE(f.PriceFileAdmin()->Lbl_ExpiryDate->isHidden());
    dialogplay::ClickCancel(d);
  });
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_EQ(chooser.requests[0].title, QStringLiteral("Choose Price File"));
  EXPECT_EQ(chooser.requests[0].filter, QStringLiteral("Price files (*.kpz);;All files (*)"));
  EXPECT_EQ(chooser.requests[0].defaultSuffix, QStringLiteral("kpz"));
  EXPECT_EQ(Cls_PriceAndPrefsFile::GetFileName(pricetest::kKey, false), fixture);
  ASSERT_NE(Cls_PriceAndPrefsFile::UniqueInstance(), nullptr);

  Run([](Dlg& d, CTPreferencesPricesFrame& f) {
    EXPECT_FALSE(d.Grb_PricesIn->isHidden());
    QTest::mouseClick(f.PriceFileAdmin()->Btn_Clear, Qt::LeftButton);
    EXPECT_TRUE(d.Grb_PricesIn->isHidden());
    EXPECT_FALSE(f.PriceFileAdmin()->Btn_Clear->isEnabled());
    dialogplay::ClickCancel(d);
  });
  EXPECT_TRUE(Cls_PriceAndPrefsFile::GetFileName(pricetest::kKey, false).isEmpty());
  EXPECT_EQ(Cls_PriceAndPrefsFile::UniqueInstance(), nullptr);
}

// The grid filler on its own: a category without entries leaves one plain row; the full layout
// moves the costs of branch kits and refrigerants right and marks what does not apply.
TEST_F(PriceFrames, FillingAnyGrid) {
  Cls_PriceAndPrefsFile* h = db->Load(fixture);
  ASSERT_NE(h, nullptr);
  const ObjectList* entries = h->AllPriceEntries();
  CTStringGridData g = CTStringGridData::Make(4, 5, 2, 1);
  TFrmMatPrices::DoDisplayPrices(g, true, entries, TFrmMatPrices::kBSBoxes, true, nullptr, {}, {});
  EXPECT_EQ(g.rowCount, 1);
  EXPECT_EQ(g.fixedRows, 0);
  EXPECT_EQ(g.colCount, 4);

  const struct {
    int category;
    QStringList row;
  } full[] = {
      {TFrmMatPrices::kHeadersJoints, {"BK-22", "", "210", "35"}},
      {TFrmMatPrices::kRefrigerants, {"R32", "", Num(28.5), "n/a"}},
      {TFrmMatPrices::kRefrigerantPiping, {"12.7", "1/2\"", Num(8.4), "n/a"}},
  };
  for (const auto& c : full) {
    SCOPED_TRACE(c.category);
    std::vector<Cls_PriceEntry*> rows;
    TFrmMatPrices::DoDisplayPrices(g, false, entries, c.category, true, &rows, {},
                                   QStringLiteral("n/a"));
    ASSERT_EQ(g.colCount, 4);
    ASSERT_EQ(g.rowCount, 2);
    EXPECT_EQ(g.fixedRows, 1);
    EXPECT_EQ((QStringList{g.Text(0, 1), g.Text(1, 1), g.Text(2, 1), g.Text(3, 1)}), c.row);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], nullptr);
    ASSERT_NE(rows[1], nullptr);
    EXPECT_EQ(rows[1]->GetName(), c.row[0]);
  }
  EXPECT_EQ(TFrmMatPrices::CategoryToString(0), QString());
  EXPECT_EQ(TFrmMatPrices::CategoryToString(999), QString());
  for (int cat : TFrmMatPrices::Categories())
    EXPECT_EQ(TFrmMatPrices::StringToCategory(TFrmMatPrices::CategoryToString(cat).toUpper()), cat);
  EXPECT_EQ(TFrmMatPrices::StringToCategory(QStringLiteral("Chillers")), 0);
}

// The user's check: the "Prices" tab with a valid price file.
TEST(UserCheck, PricesTab) {
  const QByteArray bytes = FixturePriceFile();
  pricetest::PriceDb db;
  db.SetToday(kExpiry.addDays(-20));
  const QString file = db.Write(QStringLiteral("distributor-prices.kpz"), bytes);
  ASSERT_NE(db.Load(file), nullptr);
  TU_Form::InitializeUnits();
  CTPreferences::SetDataRegion(0);
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  Dlg dlg(nullptr, nullptr);
  dlg.Prepare();
  dlg.Pgc_Main->setCurrentWidget(dlg.Tsh_Prices);
  const QString picture =
      usercheck::KeepPicture(&dlg, QStringLiteral("preferences-prices-with-file"));
  EXPECT_EQ(picture.isEmpty(), !usercheck::KeepsPictures());
}
