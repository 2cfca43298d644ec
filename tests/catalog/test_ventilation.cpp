// Ventilation-side records: their checks, their kinds and the indoor record that stands for
// them in a refrigerant system.

#include <gtest/gtest.h>

#include "IndoorTestSupport.h"
#include "catalog/Ventilation.h"

using indoortest::AddIndoor;
using indoortest::IndoorDb;

namespace {

// Fills a record so that the four checks used below pass: minimum airflow 100 lies under maximum
// 139, and low temperature -15 under high 43. Each failing case starts from this state and spoils
// one field, so the message can be tied to that field.
void MakeValid(Cls_Hux& h) {
  h.SetSeries(QStringLiteral("HRV"));
  h.SetDuctDiam(200);
  h.SetMinAirflow(100);
  h.SetMaxAirflow(139);
  h.SetTempLow(-15);
  h.SetTempHigh(43);
}

TEST(VentilationRecord, ChecksAndTheirMessages) {
  IndoorDb t;
  Cls_Hux h;
  MakeValid(h);
  EXPECT_TRUE(h.ChkMaxAirflow(nullptr) && h.ChkDuctDiam(nullptr) && h.ChkSeries(nullptr) &&
              h.ChkTempHigh(nullptr));
  h.SetMinAirflow(139);  // equal airflows pass
  EXPECT_TRUE(h.ChkMaxAirflow(nullptr));
  // The passing checks must not have recorded a message either; a check that returned true but
  // still reported something would show here.
  EXPECT_EQ(t.messages.TakeError(), 0);

  struct Case {
    std::function<void(Cls_Hux&)> spoil;
    std::function<bool(const Cls_Hux&)> check;
    int msg;
    const char* field;
  };
  // The two comparisons treat equality differently. A high temperature of -15 equal to the low one
  // fails with 20009, whereas airflows of 139 and 139 passed above and only 139.5 against 139
  // fails.
  const Case cases[] = {
      {[](Cls_Hux& x) { x.SetMinAirflow(139.5); },
       [](const Cls_Hux& x) { return x.ChkMaxAirflow(nullptr); }, 20008, "MaxAirflow"},
      {[](Cls_Hux& x) { x.SetTempHigh(-15); },
       [](const Cls_Hux& x) { return x.ChkTempHigh(nullptr); }, 20009, "TempHigh"},
      {[](Cls_Hux& x) { x.SetTempHigh(-20); },
       [](const Cls_Hux& x) { return x.ChkTempHigh(nullptr); }, 20009, "TempHigh"},
      {[](Cls_Hux& x) { x.SetDuctDiam(0); },
       [](const Cls_Hux& x) { return x.ChkDuctDiam(nullptr); }, 20001, "DuctDiam"},
      {[](Cls_Hux& x) { x.SetSeries(QString()); },
       [](const Cls_Hux& x) { return x.ChkSeries(nullptr); }, 20004, "Series"},
  };
  for (const Case& c : cases) {
    // A fresh record per case keeps one case's spoilt field from failing the next case's check.
    Cls_Hux x;
    MakeValid(x);
    c.spoil(x);
    EXPECT_FALSE(c.check(x)) << c.field;
    QString param;
    EXPECT_EQ(t.messages.TakeError(&param), c.msg) << c.field;
    EXPECT_EQ(param, QString::fromLatin1(c.field));
  }
  // Airflows are held in l/s and read in m3/h where the psychrometrics want them.
  EXPECT_DOUBLE_EQ(h.GetMaxAirflowM3h(), 139 * 3.6);
  EXPECT_EQ(
      t.messages.Text(20009, {QStringLiteral("TempHigh")}),
      QStringLiteral("The value of \"TempHigh\" must be larger than the minimum temperature."));
}

TEST(VentilationRecord, KindOfEachTypeCode) {
  // Codes 1 to 5 each have a kind of their own. The codes 0, 6, 7 and the negative -1 all give
  // hkHeatReclaim, so the function answers with a kind for these instead of failing.
  const struct {
    int type;
    Cls_Hux::THuxKind kind;
  } cases[] = {
      {0, Cls_Hux::hkHeatReclaim}, {1, Cls_Hux::hkRux},         {2, Cls_Hux::hkQel},
      {3, Cls_Hux::hkTovo},        {4, Cls_Hux::hkAirCurtain},  {5, Cls_Hux::hkHydrobox},
      {7, Cls_Hux::hkHeatReclaim}, {6, Cls_Hux::hkHeatReclaim}, {-1, Cls_Hux::hkHeatReclaim}};
  for (const auto& c : cases) EXPECT_EQ(Cls_Hux::KindOfType(c.type), c.kind) << c.type;
}

TEST(VentilationRecord, IndoorRecordAndRecordsOfAType) {
  IndoorDb t;
  // Asked while the database is still empty. The same question is asked again at the end, so an
  // answer remembered from here would fail there.
  EXPECT_FALSE(Cls_Hux::HasHeatReclaimUnits());
  auto add = [&](const char* name, int type) {
    return t.db.Add<Cls_Hux>([&](Cls_Hux& h) {
      h.SetName(QString::fromLatin1(name));
      h.SetType(type);
    });
  };
  auto hrv = add("HRV-050", 0);
  auto rux = add("RUX-080", 1);
  auto hrv2 = add("HRV-100", 0);
  // The indoor record shares the name RUX-080 with rux and is linked to it; hrv has neither, and
  // its lookup below gives null.
  auto coil = AddIndoor(t.db, QStringLiteral("RUX-080"), QStringLiteral("VU"));
  coil->SetHux(rux.get());

  std::unique_ptr<CTDbObject> indoor = rux->GetTheIndoorUnit();
  ASSERT_NE(indoor, nullptr);
  // The lookup hands back an object of its own, so the IDs are compared and not the pointers.
  EXPECT_EQ(indoor->GetID(), coil->GetID());
  EXPECT_EQ(hrv->GetTheIndoorUnit(), nullptr);
  EXPECT_TRUE(coil->HasHuxLink());

  // The type 1 record was added between the two of type 0, so the count of 2 shows that it is
  // filtered out.
  std::unique_ptr<ObjectList> plain = Cls_Hux::GetHuxesOfType(0);
  ASSERT_EQ(plain->Count(), 2);
  EXPECT_EQ(plain->ItemAs<Cls_Hux>(0)->GetName(), QStringLiteral("HRV-050"));
  EXPECT_EQ(plain->ItemAs<Cls_Hux>(1)->GetName(), QStringLiteral("HRV-100"));
  ObjectList::ReleaseList(plain);
  EXPECT_TRUE(Cls_Hux::HasHeatReclaimUnits());
}

}  // namespace
