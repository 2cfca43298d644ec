#include <gtest/gtest.h>

#include "CatalogTestSupport.h"
#include "catalog/Device.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PowerSupply.h"
#include "db/DbMessages.h"

using cattest::CatalogDb;

namespace {

class DeviceTest : public ::testing::Test {
protected:
  CatalogDb db;

  std::unique_ptr<Cls_PowerSupply> Supply(const char* name, const char* volts, const char* phases,
                                          bool isDefault) {
    return db.Add<Cls_PowerSupply>([&](Cls_PowerSupply& p) {
      p.SetName(QString::fromLatin1(name));
      p.SetVoltage(QString::fromLatin1(volts));
      p.SetPhases(QString::fromLatin1(phases));
      p.SetPhaseNames(QStringLiteral("L1 L2 L3 N"));
      p.SetDefault(isDefault);
    });
  }
  std::unique_ptr<Cls_IndoorUnit> Unit(const char* name) {
    return db.Add<Cls_IndoorUnit>([&](Cls_IndoorUnit& u) { u.SetName(QString::fromLatin1(name)); });
  }
  // A link of the device to the supply (nullptr: a link without supply) with MCA nMca.
  std::unique_ptr<Cls_NolraPSAllowed> Link(Cls_Device& d, Cls_PowerSupply* ps, double nMca) {
    return db.Add<Cls_NolraPSAllowed>([&](Cls_NolraPSAllowed& l) {
      l.SetDevice(&d);
      if (ps) l.SetPowerSupply(ps);
      l.SetMCA(nMca);
      l.SetMFA(nMca * 2);
      l.SetRunningAmps(nMca / 2);
      l.SetStartingCurrent(nMca * 3);
      l.SetFuses(QStringLiteral("F") + QString::number(nMca));
    });
  }
};

// A message sink that answers every text request with a translation.
class TranslatingSink : public CTRecordingDbMessageSink {
public:
  QString Text(int nMsg, const QStringList&) override { return QStringLiteral("T%1").arg(nMsg); }
};

}  // namespace

TEST_F(DeviceTest, ADeviceWithoutSupplyLinksHasNoElectricalData) {
  ASSERT_TRUE(db.connected);
  auto ps = Supply("STD", "230V", "1", true);
  auto unit = Unit("WMA20");
  EXPECT_EQ(unit->PowerSupply(), nullptr);
  EXPECT_EQ(unit->PowerSupplyDescription(), QString());
  EXPECT_EQ(unit->PhasesString(), QString());
  EXPECT_EQ(unit->PhaseNamesString(), QString());
  EXPECT_EQ(unit->GetFuses(), QString());
  EXPECT_EQ(unit->GetMCA(), 0);
  EXPECT_EQ(unit->GetMFA(), 0);
  EXPECT_EQ(unit->GetRunningAmps(), 0);
  EXPECT_EQ(unit->GetStartingCurrent(), 0);
  // The lookup ran once: a link added later is not seen by this object, only by a new one.
  auto link = Link(*unit, ps.get(), 5);
  EXPECT_EQ(unit->PowerSupply(), nullptr);
  Cls_IndoorUnit fresh(unit->GetID());
  EXPECT_DOUBLE_EQ(fresh.GetMCA(), 5);
}

TEST_F(DeviceTest, ElectricalDataComeFromTheDefaultSupplyLinkElseTheLast) {
  auto other = Supply("ALT", "400V", "3N", false);
  auto dft = Supply("STD", "230V", "1", true);
  auto third = Supply("X", "208V", "", false);

  // The second link has the default supply: supply and amounts come from it, the later ones
  // are not looked at.
  auto a = Unit("A");
  auto a1 = Link(*a, other.get(), 10);
  auto a2 = Link(*a, dft.get(), 20);
  auto a3 = Link(*a, third.get(), 30);
  ASSERT_NE(a->PowerSupply(), nullptr);
  EXPECT_EQ(a->PowerSupply()->GetID(), dft->GetID());
  EXPECT_DOUBLE_EQ(a->GetMCA(), 20);
  EXPECT_DOUBLE_EQ(a->GetMFA(), 40);
  EXPECT_DOUBLE_EQ(a->GetRunningAmps(), 10);
  EXPECT_DOUBLE_EQ(a->GetStartingCurrent(), 60);
  EXPECT_EQ(a->GetFuses(), QStringLiteral("F20"));
  EXPECT_EQ(a->PhasesString(), QStringLiteral("1ph"));
  EXPECT_EQ(a->PowerSupplyDescription(), QStringLiteral("230V 1ph"));
  EXPECT_EQ(a->PhaseNamesString(), QStringLiteral("L1 L2 L3 N"));
  // The supply belongs to the table's cache: the same object for every device.
  EXPECT_EQ(a->PowerSupply(),
            db.factory->GetCachedObject(Cls_PowerSupply::kClassIndex, dft->GetID()));

  // Neither default: the last link. A link without supply is passed over, so the amounts
  // stay with the link the supply came from.
  auto b = Unit("B");
  auto b1 = Link(*b, other.get(), 10);
  auto b2 = Link(*b, third.get(), 30);
  auto b3 = Link(*b, nullptr, 99);
  ASSERT_NE(b->PowerSupply(), nullptr);
  EXPECT_EQ(b->PowerSupply()->GetID(), third->GetID());
  EXPECT_DOUBLE_EQ(b->GetMCA(), 30);
  EXPECT_EQ(b->GetFuses(), QStringLiteral("F30"));
  // Empty phases: no phases text; the description is the voltage and one blank.
  EXPECT_EQ(b->PhasesString(), QString());
  EXPECT_EQ(b->PowerSupplyDescription(), QStringLiteral("208V "));

  // Only links without supply: no supply, nothing raised.
  auto c = Unit("C");
  auto c1 = Link(*c, nullptr, 7);
  EXPECT_EQ(c->PowerSupply(), nullptr);
  EXPECT_EQ(c->GetMCA(), 0);
}

TEST_F(DeviceTest, StandardSupplyDataAndRemoval) {
  auto other = Supply("ALT", "400V", "3N", false);
  auto dft = Supply("STD", "230V", "1", true);

  // Without links: the default supply of the table, no link.
  auto lone = Unit("Lone");
  std::unique_ptr<Cls_PowerSupply> ps;
  std::unique_ptr<Cls_DevPSAllowed> link;
  lone->GetStandardPSData(ps, link);
  EXPECT_EQ(link, nullptr);
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->GetID(), dft->GetID());

  // With links: the first link and its supply, whatever the default.
  auto unit = Unit("Linked");
  auto l1 = Link(*unit, other.get(), 1);
  auto l2 = Link(*unit, dft.get(), 2);
  unit->GetStandardPSData(ps, link);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetID(), l1->GetID());
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->GetID(), other->GetID());

  // Removing the device takes its standard link with it.
  const int unitId = unit->GetID();
  unit->Remove();
  EXPECT_EQ(db.factory->SafeCreateObject(Cls_IndoorUnit::kClassIndex, unitId), nullptr);
  EXPECT_EQ(db.factory->SafeCreateObject(Cls_NolraPSAllowed::kClassIndex, l1->GetID()), nullptr);
}

TEST_F(DeviceTest, DocumentationAndDimensions) {
  auto unit = Unit("WMA20");
  double w = -1, h = -1, d = -1, kg = -1;
  unit->GetDimensions(w, h, d, kg);
  EXPECT_EQ(std::vector<double>({w, h, d, kg}), std::vector<double>({0, 0, 0, 0}));
  EXPECT_EQ(unit->GetCachedDocumentation(), nullptr);

  // Looked up again once a row exists, then kept.
  auto doc = db.Add<Cls_IndDocumentation>([&](Cls_IndDocumentation& x) {
    x.SetWidth(795);
    x.SetHeight(290);
    x.SetDepth(230);
    x.SetWeight(11.5);
    x.SetSoundLow(29);
    x.SetDevice(unit.get());
  });
  Cls_DeviceDocumentation* cached = unit->GetCachedDocumentation();
  ASSERT_NE(cached, nullptr);
  EXPECT_NE(dynamic_cast<Cls_IndDocumentation*>(cached), nullptr);
  EXPECT_EQ(unit->GetCachedDocumentation(), cached);
  unit->GetDimensions(w, h, d, kg);
  EXPECT_EQ(std::vector<double>({w, h, d, kg}), std::vector<double>({795, 290, 230, 11.5}));
}

TEST_F(DeviceTest, ProductFamilyCaptions) {
  EXPECT_EQ(Cls_Device::ProductFamily2Str(0), QStringLiteral("Nolra"));
  EXPECT_EQ(Cls_Device::ProductFamily2Str(1), QStringLiteral("Quorl"));
  EXPECT_EQ(Cls_Device::ProductFamily2Str(2), QString());
  EXPECT_EQ(Cls_Device::ProductFamily2Str(-1), QString());
  // The program's message service has the last word on the texts.
  TranslatingSink sink;
  IDbMessageSink* was = CTDbMessages::SetSink(&sink);
  EXPECT_EQ(Cls_Device::ProductFamily2Str(0), QStringLiteral("T18"));
  EXPECT_EQ(Cls_Device::ProductFamily2Str(2), QString());
  CTDbMessages::SetSink(was);
}
