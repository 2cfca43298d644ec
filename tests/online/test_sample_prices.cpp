// The sample price file on the sample catalogue, as the program runs them: every entry prices
// the catalogue objects it names through the look-up the material list calls.

#include <gtest/gtest.h>

#include <optional>

#include "catalog/PipeDiameter.h"
#include "online/PriceFile.h"
#include "online/PriceLookup.h"
#include "tests/online/PriceTestSupport.h"

using namespace pricetest;

namespace {

TEST(SamplePrices, EveryEntryPricesTheCatalogueObjectsItNames) {
  PriceDb db(PriceDb::kSampleCatalogue);
  ASSERT_TRUE(db.connected);
  db.SetToday(QDate(2026, 12, 19));
  Cls_PriceAndPrefsFile* h = db.Load(QStringLiteral(TAMBER_SAMPLE_PRICES));
  ASSERT_NE(h, nullptr);
  const ObjectList* entries = h->AllPriceEntries();
  ASSERT_GT(entries->Count(), 0);
  std::unique_ptr<ObjectList> diameters = Cls_Diameter::GetAllRecords(false, db.factory.get());
  ASSERT_GT(diameters->Count(), 0);

  for (const Cls_PriceEntry* e : entries->As<Cls_PriceEntry>()) {
    SCOPED_TRACE(e->GetName().toStdString() + " of class " + std::to_string(e->GetRefClsID()));
    int priced = 0;
    if (e->GetRefClsID() == kPipePriceCategory) {
      // The catalogue's diameter, a double, finds the entry written in the sources.
      for (const Cls_Diameter* d : diameters->As<Cls_Diameter>()) {
        if (PipePriceName(d->GetDiameter()) != e->GetName()) continue;
        const std::optional<CTPriceQuote> q = LookUpPipePrice(d->GetDiameter());
        ASSERT_TRUE(q);
        EXPECT_EQ(q->nMaterialCost, e->GetMaterialCost());
        ++priced;
      }
    } else {
      std::unique_ptr<ObjectList> all =
          CTDbObject::GetAllRecordsOf(e->GetRefClsID(), false, db.factory.get());
      for (const CTDbObject* o : all->As<CTDbObject>()) {
        if (o->GetName().compare(e->GetName(), Qt::CaseInsensitive) != 0) continue;
        const std::optional<CTPriceQuote> q = LookUpPrice(o);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->nMaterialCost, e->GetMaterialCost());
        EXPECT_EQ(q->szCurrency, QStringLiteral("EUR"));
        ++priced;
      }
      ObjectList::ReleaseList(all);
    }
    EXPECT_GT(priced, 0);
  }
  ObjectList::ReleaseList(diameters);
}

}  // namespace
