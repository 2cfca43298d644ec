// The award text of a project and the lines of a material list.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <vector>

#include "ProjectTestDb.h"
#include "catalog/DeviceOption.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "catalog/Refrigerant.h"
#include "project/Award.h"
#include "project/MaterialLines.h"
#include "project/PriceLookup.h"

using prjtest::ProjectDb;

namespace {

struct AwardProject {
  ProjectDb db;
  Cls_DuvProject* p = db.NewProject();
  void SetAward(int nChecksum, const QByteArray& szText) {
    p->SetAwardString(CTAward::AwardStringFromBytes(CTAward::ChecksumAsString(nChecksum) + szText));
    p->Update();
  }
  QString StoredAward() { return Cls_DuvProject::GetUniqueRecord(false)->GetAwardString(); }
};

}  // namespace

TEST(Award, ChecksumOverTheTrimmedHeaderInCodePage1252) {
  AwardProject a;
  // Nothing in the header: the sum 0 counts as 1; an award beginning with bytes 0 and 1 fits.
  EXPECT_EQ(CTAward::CalculatedChecksum(a.p), 1);
  a.SetAward(1, "Gold");
  EXPECT_EQ(CTAward::StoredChecksum(a.p), 1);
  EXPECT_TRUE(CTAward::IsValidated(a.p));
  EXPECT_TRUE(CTAward::IsAwarded(a.p));
  EXPECT_EQ(CTAward::GetAward(a.p), QStringLiteral("Gold"));
  EXPECT_FALSE(CTAward::DiscardIfInvalid(a.p));

  // Characters above 127 count with their code page 1252 bytes: ü 0xFC, é 0xE9, € 0x80.
  a.p->SetName(QString::fromUtf8("  Müller "));
  a.p->SetProjectReference(QString::fromUtf8("€1"));
  a.p->SetClientName(QString::fromUtf8("Café"));
  a.p->SetClientAddress(QStringLiteral("\tA\n"));
  const int nSum =
      ('M' + 0xFC + 'l' + 'l' + 'e' + 'r') + (0x80 + '1') + ('C' + 'a' + 'f' + 0xE9) + 'A';
  EXPECT_EQ(CTAward::CalculatedChecksum(a.p), nSum);
  // The revision and the project address are not covered.
  a.p->SetProjectRevision(QStringLiteral("7"));
  a.p->SetProjectAddress(QStringLiteral("Main Street"));
  EXPECT_EQ(CTAward::CalculatedChecksum(a.p), nSum);
  // An award text above 127 is read back in the same code page.
  a.SetAward(nSum, "Qualit\xE9 \x80");
  EXPECT_EQ(CTAward::StoredChecksum(a.p), nSum);
  EXPECT_EQ(CTAward::GetAward(a.p), QString::fromUtf8("Qualité €"));
  EXPECT_FALSE(CTAward::DiscardIfInvalid(a.p));
}

TEST(Award, ChecksumCharactersHoldTheLow16BitsAndSurviveEveryByte) {
  AwardProject a;
  a.p->SetName(QString(300, QLatin1Char('z')));
  a.p->SetProjectReference(QString(300, QLatin1Char('z')));
  const int nSum = 2 * 300 * 'z';
  ASSERT_GT(nSum, 65535);
  EXPECT_EQ(CTAward::CalculatedChecksum(a.p), nSum);  // not reduced
  a.SetAward(nSum % 65536, "ok");
  EXPECT_EQ(CTAward::StoredChecksum(a.p), nSum % 65536);
  EXPECT_FALSE(CTAward::DiscardIfInvalid(a.p));
  // The bytes code page 1252 leaves undefined keep their value in the stored text.
  for (int nChecksum : {0x8190, 0x8D9D, 0x8F00, 0x00FF}) {
    a.SetAward(nChecksum, "x");
    EXPECT_EQ(CTAward::StoredChecksum(a.p), nChecksum) << nChecksum;
  }
}

TEST(Award, HeaderEditDiscardsAnAwardThatNoLongerMatches) {
  AwardProject a;
  a.p->SetName(QStringLiteral("Office"));
  a.p->SetClientName(QStringLiteral("Client"));
  const int nSum = CTAward::CalculatedChecksum(a.p);
  // Exactly two characters: checked, but no text to show.
  a.SetAward(nSum, QByteArray());
  EXPECT_TRUE(CTAward::IsValidated(a.p));
  EXPECT_FALSE(CTAward::IsAwarded(a.p));
  EXPECT_EQ(CTAward::GetAward(a.p), QString());
  // A forged award (the checksum of another header) is discarded, and the empty string stored.
  a.SetAward(nSum + 1, "Forged");
  EXPECT_TRUE(CTAward::DiscardIfInvalid(a.p));
  EXPECT_EQ(a.p->GetAwardString(), QString());
  EXPECT_EQ(a.StoredAward(), QString());
  EXPECT_FALSE(CTAward::DiscardIfInvalid(a.p));  // nothing left to check
  // A valid award survives an edit of the revision, not one of the client name.
  a.SetAward(nSum, "Gold");
  a.p->SetProjectRevision(QStringLiteral("B"));
  a.p->SetClientName(QStringLiteral("  Client  "));
  EXPECT_FALSE(CTAward::DiscardIfInvalid(a.p));
  a.p->SetClientName(QStringLiteral("Client 2"));
  EXPECT_TRUE(CTAward::DiscardIfInvalid(a.p));
  EXPECT_EQ(a.StoredAward(), QString());
  // A single character carries no checksum: nothing is checked.
  a.p->SetAwardString(QStringLiteral("x"));
  EXPECT_EQ(CTAward::StoredChecksum(a.p), 0);
  EXPECT_FALSE(CTAward::IsValidated(a.p));
  EXPECT_FALSE(CTAward::DiscardIfInvalid(a.p));
}

TEST(Award, GeneratedStringCountsMillionthsOfDaysSince2005) {
  AwardProject a;
  const QDateTime oneDayAndAHalf(QDate(2005, 1, 2), QTime(12, 0), Qt::UTC);
  EXPECT_EQ(CTAward::GenerateAwardString(a.p, oneDayAndAHalf), QStringLiteral("Nolra1500000"));
  Cls_BaseProject* other = nullptr;
  EXPECT_EQ(CTAward::GenerateAwardString(
                other, QDateTime(QDate(2005, 1, 1), QTime(0, 0, 0, 864), Qt::UTC)),
            QStringLiteral("Zek10"));
}

namespace {

// The price file's look-up, counting the searches.
struct Prices : IPriceLookup {
  struct Search {
    int clsID, objID;
    QString name;
    bool number;
  };
  std::vector<Search> searches;
  CTDbObject* answer = nullptr;
  IPriceLookup* previous = SetPriceLookup(this);
  ~Prices() override { SetPriceLookup(previous); }
  CTDbObject* SearchPrice(int nClsID, int nObjID, const QString& szName,
                          bool bNameIsNumber) override {
    searches.push_back({nClsID, nObjID, szName, bNameIsNumber});
    return answer;
  }
};

Cls_PipeDefinition* Pipe(const QString& szName, int nType, double nSize) {
  auto* d = new Cls_PipeDefinition;
  d->SetName(szName);
  d->SetType(nType);
  d->SetSize1(nSize);
  d->Insert();
  return d;
}

}  // namespace

TEST(MaterialLines, PriceIsLookedUpOnceByPipeSizeOrByTheObject) {
  ProjectDb db;
  Prices prices;
  CTModelAndQty pipe(Pipe(QStringLiteral("Cu 1/2"), Cls_PipeDefinition::kTypePipe, 12.7), true,
                     35.5);
  EXPECT_EQ(pipe.v_sortOrder, 0);
  EXPECT_TRUE(pipe.v_hasPrice);
  EXPECT_EQ(pipe.v_auxObj, nullptr);
  // Not in the price file: searched once, nil both times.
  EXPECT_EQ(pipe.GetPrice(), nullptr);
  EXPECT_EQ(pipe.GetPrice(), nullptr);
  ASSERT_EQ(prices.searches.size(), 1u);
  EXPECT_EQ(prices.searches[0].clsID, 103);
  EXPECT_EQ(prices.searches[0].objID, 0);
  EXPECT_EQ(prices.searches[0].name, QStringLiteral("12.7"));
  EXPECT_TRUE(prices.searches[0].number);
  EXPECT_FALSE(pipe.v_hasPrice);

  // Another kind of definition is priced as itself, by its own name; a found entry is kept.
  Cls_Refrigerant entry;
  prices.answer = &entry;
  CTModelAndQty insulation(Pipe(QStringLiteral("Insulation"), 2, 19.05), true, 1);
  EXPECT_EQ(insulation.GetPrice(), &entry);
  EXPECT_EQ(insulation.GetPrice(), &entry);
  ASSERT_EQ(prices.searches.size(), 2u);
  EXPECT_EQ(prices.searches[1].clsID, Cls_PipeDefinition::kClassIndex);
  EXPECT_EQ(prices.searches[1].objID, insulation.v_model->GetID());
  EXPECT_EQ(prices.searches[1].name, QStringLiteral("Insulation"));
  EXPECT_FALSE(prices.searches[1].number);

  // A price set beforehand, or none, is never searched.
  CTModelAndQty preset(Pipe(QStringLiteral("x"), 1, 6.35), true, 1);
  preset.SetPrice(nullptr);
  EXPECT_EQ(preset.GetPrice(), nullptr);
  CTModelAndQty given(Pipe(QStringLiteral("y"), 1, 9.52), true, 1);
  given.SetPrice(&entry);
  EXPECT_EQ(given.GetPrice(), &entry);
  EXPECT_EQ(prices.searches.size(), 2u);
}

TEST(MaterialLines, OneLinePerModelAndPerPipeSizeSortedByName) {
  ProjectDb db;
  Cls_PipeDefinition* small = Pipe(QStringLiteral("a"), 1, 6.35);
  Cls_PipeDefinition* large = Pipe(QStringLiteral("B"), 1, 12.7);
  ObjectList list;
  AddMaterialLine(list, small, false, 10, 7);
  AddMaterialLine(list, large, false, 4, 7);
  // The same pipe again, as a copy the list owns: it joins the line and is freed.
  CTModelAndQty* line = AddMaterialLine(
      list,
      CTDbObject::Cast<Cls_PipeDefinition>(db.factory->CreateObject(66, small->GetID())).release(),
      true, 2.5, 7);
  EXPECT_EQ(line->v_model, small);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemAs<CTModelAndQty>(0)->v_qty, 12.5);
  EXPECT_EQ(list.ItemAs<CTModelAndQty>(1)->v_qty, 4);
  EXPECT_EQ(list.ItemAs<CTModelAndQty>(1)->v_sortOrder, 7);
  // Lines of one model told apart by their auxiliary object stay apart.
  Cls_Refrigerant option;
  option.SetName(QStringLiteral("opt"));
  option.Insert();
  AddMaterialLine(list, small, false, 1, 7, &option);
  EXPECT_EQ(list.Count(), 3);
  list.ClearAndDestroy();
  delete small;
  delete large;
  EXPECT_EQ(MaterialCategory::Other(66), 1066);

  // One line of quantity 0 per record of a class, upper case before lower case.
  std::unique_ptr<ObjectList> all = CTModelAndQty::MAndQListFor(Cls_PipeDefinition::kClassIndex);
  ASSERT_EQ(all->Count(), 2);
  EXPECT_EQ(all->ItemAs<CTModelAndQty>(0)->v_model->GetName(), QStringLiteral("B"));
  EXPECT_EQ(all->ItemAs<CTModelAndQty>(1)->v_model->GetName(), QStringLiteral("a"));
  EXPECT_EQ(all->ItemAs<CTModelAndQty>(0)->v_qty, 0);
  EXPECT_TRUE(all->ItemAs<CTModelAndQty>(0)->v_mustFreeModels);
  ObjectList::ReleaseList(all);
}

// A new line is listed by the ordered object (or by its auxiliary object), and copies that join
// a line are freed while the line keeps its own objects.
TEST(MaterialLines, CategoryAndDescriptionOfNewLinesAndOwnedCopies) {
  ProjectDb db;
  auto* option = new Cls_IndOption();
  option->SetName(QStringLiteral("RC-1"));
  option->SetDescription(QStringLiteral("Remote controller"));
  option->Insert();
  auto* unit = new Cls_OutdoorUnit();
  unit->SetName(QStringLiteral("OU-8"));
  unit->SetFamily(Cls_OutdoorDevice::famHeatPump);
  unit->SetSeries(QStringLiteral("S4"));
  unit->Insert();
  auto copyOf = [&](CTDbObject* o) {
    return db.factory->CreateObject(o->TableIndex(), o->GetID()).release();
  };
  ObjectList list;
  CTModelAndQty* opt = AddToMaterialList(list, option, true, false, 1);
  EXPECT_EQ(opt->v_sortOrder, MaterialCategory::Other(Cls_IndOption::ClassIndex()));
  EXPECT_EQ(opt->v_description, QStringLiteral("Remote controller"));
  // An option bound to a unit is listed with the unit.
  CTModelAndQty* bound = AddToMaterialList(list, copyOf(option), unit, true, false, 1);
  EXPECT_NE(bound, opt);
  EXPECT_EQ(bound->v_sortOrder, MaterialCategory::OutdoorUnits);
  EXPECT_EQ(bound->v_description,
            Cls_OutdoorDevice::Family2Str(Cls_OutdoorDevice::famHeatPump) + QStringLiteral(" S4"));
  // Copies of both objects join the bound line and are freed; the very objects the line holds
  // join it again and stay (the sanitizer build sees a leak or a double free).
  EXPECT_EQ(AddToMaterialList(list, copyOf(option), copyOf(unit), true, false, 2), bound);
  EXPECT_EQ(AddToMaterialList(list, bound->v_model, bound->v_auxObj, true, false, 1), bound);
  EXPECT_EQ(AddToMaterialList(list, option, true, false, 3), opt);
  EXPECT_EQ(bound->v_qty, 4);
  EXPECT_EQ(opt->v_qty, 4);
  EXPECT_EQ(AddToMaterialList(list, nullptr, true, false, 1), nullptr);
  EXPECT_EQ(list.Count(), 2);
  list.ClearAndDestroy();
}
