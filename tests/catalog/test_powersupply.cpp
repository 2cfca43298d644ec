/*
 * Checks whether a site's power supply can feed a device, and how a supply is described, parsed
 * and validated. The table of cases holds plain texts that are turned into unsaved supply objects,
 * and the site object is then asked about the device. The order of the two matters, because
 * frequency and phases follow different rules on each side.
 */
#include <gtest/gtest.h>

#include "CatalogTestSupport.h"
#include "catalog/PowerSupply.h"

namespace {

struct Supply {
  const char* volts;
  const char* freq;
  const char* phases;
};

// The relation is not symmetric: a two-phase site feeds a single-phase device, but a single-phase
// site does not feed a three-phase one.
struct CompatCase {
  const char* what;
  Supply site;
  Supply device;
  bool compatible;
};

// The texts are set exactly as given, blanks and empty strings included, so the comparison itself
// has to cope with them.
std::unique_ptr<Cls_PowerSupply> Make(const Supply& s) {
  auto p = std::make_unique<Cls_PowerSupply>();
  p->SetVoltage(QString::fromLatin1(s.volts));
  p->SetFrequency(QString::fromLatin1(s.freq));
  p->SetPhases(QString::fromLatin1(s.phases));
  return p;
}

class PowerSupplyTest : public ::testing::Test {
protected:
  cattest::CatalogDb db;
};

}  // namespace

TEST_F(PowerSupplyTest, CompatibleWith) {
  // Voltages may differ by up to 10 V inclusive. With a neutral, a single-phase device gets the
  // phase voltage: 400 V divided by the root of 3 is about 231 V, which suits 230 V but not 400 V.
  // Without a neutral the line voltage counts. A 50/60 Hz device accepts either frequency, whereas
  // such a site supplies only 50 Hz.
  const CompatCase cases[] = {
      {"same supply", {"230V", "50Hz", "1"}, {"230V", "50Hz", "1"}, true},
      {"10 V apart", {"230V", "50Hz", "1"}, {"240V", "50Hz", "1"}, true},
      {"11 V apart", {"230V", "50Hz", "1"}, {"241V", "50Hz", "1"}, false},
      {"blanks around the voltage", {" 230 V ", "50Hz", "1"}, {"230", "50Hz", "1"}, true},
      {"site 50/60 counts as 50", {"230V", "50/60Hz", "1"}, {"230V", "50Hz", "1"}, true},
      {"site 50/60 is not 60", {"230V", "50/60Hz", "1"}, {"230V", "60Hz", "1"}, false},
      {"device 50/60 takes 60", {"230V", "60Hz", "1"}, {"230V", "50/60Hz", "1"}, true},
      {"frequency differs", {"230V", "60Hz", "1"}, {"230V", "50Hz", "1"}, false},
      {"3N 400 V feeds single phase 230 V", {"400V", "50Hz", "3N"}, {"230V", "50Hz", "1"}, true},
      {"3N 400 V feeds three phase 400 V", {"400V", "50Hz", "3N"}, {"400V", "50Hz", "3"}, true},
      {"3N 400 V feeds two phase 400 V", {"400V", "50Hz", "3N"}, {"400V", "50Hz", "2"}, true},
      {"3N 400 V, single phase 400 V", {"400V", "50Hz", "3N"}, {"400V", "50Hz", "1"}, false},
      {"3 without neutral feeds single phase at line voltage",
       {"400V", "50Hz", "3"},
       {"400V", "50Hz", "1"},
       true},
      {"2 feeds 1", {"208V", "60Hz", "2"}, {"208V", "60Hz", "1"}, true},
      {"1 does not feed 3", {"400V", "50Hz", "1"}, {"400V", "50Hz", "3"}, false},
      {"empty phases count as 1", {"230V", "50Hz", ""}, {"230V", "50Hz", "1"}, true},
      {"lower case neutral", {"400V", "50Hz", "3n"}, {"230V", "50Hz", "1"}, true},
      // A voltage that is not a number is not compatible with anything; nothing is raised.
      {"site voltage not a number", {"V230", "50Hz", "1"}, {"230V", "50Hz", "1"}, false},
      {"device voltage not a number", {"230V", "50Hz", "1"}, {"", "50Hz", "1"}, false},
      {"voltage too long to be a number",
       {"99999999999999999999V", "50Hz", "1"},
       {"230V", "50Hz", "1"},
       false},
  };
  for (const CompatCase& c : cases) {
    auto site = Make(c.site);
    auto device = Make(c.device);
    EXPECT_EQ(site->CompatibleWith(device.get()), c.compatible) << c.what;
  }
  auto site = Make({"230V", "50Hz", "1"});
  // No device means not compatible.
  EXPECT_FALSE(site->CompatibleWith(nullptr));
}

TEST_F(PowerSupplyTest, TextsAndDefaults) {
  Cls_PowerSupply p;
  p.SetPhases(QStringLiteral("1"));
  p.SetVoltage(QStringLiteral("230V"));
  p.SetFrequency(QStringLiteral("50Hz"));
  p.SetName(QStringLiteral("STD"));
  EXPECT_EQ(p.GetDescriptiveName(), QStringLiteral("1x230V, 50Hz (STD)"));
  // Called through the base class, the supply's own description must still appear.
  const CTDbObject& base = p;
  EXPECT_EQ(base.GetDescriptiveName(), QStringLiteral("1x230V, 50Hz (STD)"));

  // Reading stops at the first character that is no digit, so a range yields its lower voltage and
  // a leading letter yields nothing.
  EXPECT_EQ(Cls_PowerSupply::LeadingDigits(QStringLiteral("400V")), QStringLiteral("400"));
  EXPECT_EQ(Cls_PowerSupply::LeadingDigits(QStringLiteral("V400")), QString());
  EXPECT_EQ(Cls_PowerSupply::LeadingDigits(QString()), QString());
  EXPECT_EQ(Cls_PowerSupply::LeadingDigits(QStringLiteral("220-240V")), QStringLiteral("220"));

  Cls_NolraPSAllowed link;
  EXPECT_EQ(link.GetFuses(), QStringLiteral("Factory Std"));

  // A supply needs a name.
  EXPECT_FALSE(p.GetTableInfo()->GetNameIx() < 0);
  p.SetName(QString());
  // An empty name is refused.
  EXPECT_FALSE(p.ChkName(nullptr));
}
