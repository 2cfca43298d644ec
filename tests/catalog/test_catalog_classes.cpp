#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <typeinfo>

#include "CatalogTestSupport.h"
#include "catalog/Device.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "catalog/PowerSupply.h"

using cattest::CatalogDb;

namespace {

// The tables whose class the catalogue owns: the device database's, without the controller
// tables that the controls own, plus the pipe definitions.
std::set<int> ConcreteCatalogueTables() {
  std::set<int> ids{66};
  for (const STableDecl& t : SystemTables())
    if (t.dbId == kDbDevice && !t.isAbstract && BuiltInTableFields(t.clsId).empty())
      ids.insert(t.clsId);
  return ids;
}

// Whether the dynamic class of o is Cls_<model> (an Itanium type name ends in the class name).
bool IsClass(const CTDbObject& o, std::string_view className) {
  const std::string n = typeid(o).name();
  return n.size() > className.size() &&
         n.compare(n.size() - className.size(), className.size(), className) == 0 &&
         std::isdigit(static_cast<unsigned char>(n[n.size() - className.size() - 1]));
}

}  // namespace

TEST(CatalogClasses, FactoryCreatesTheCatalogueClassOfEveryTable) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  RegisterCatalogClasses();  // again: harmless

  const std::set<int> expected = ConcreteCatalogueTables();
  EXPECT_EQ(std::set<int>(CatalogClassIndexes().begin(), CatalogClassIndexes().end()), expected);
  for (int clsId : expected) {
    const STableDecl* t = FindSystemTable(clsId);
    SCOPED_TRACE(t->className);
    std::unique_ptr<CTDbObject> o = db.factory->CreateObject(clsId, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(IsClass(*o, t->className)) << typeid(*o).name();
    EXPECT_EQ(o->TableIndex(), clsId);
    EXPECT_EQ(o->GetTableInfo(), db.factory->GetTableInfo(clsId));
    // Every ancestor's class index is one the object belongs to.
    for (const STableDecl* p = t; p; p = p->parentId >= 0 ? FindSystemTable(p->parentId) : nullptr)
      EXPECT_TRUE(o->IsOfClass(p->clsId)) << p->className;
  }
}

TEST(CatalogClasses, AccessorsReadAndWriteTheirOwnSlots) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);

  // Inherited and own fields of a deep class land in the slots of their declarations.
  Cls_OutdoorUnit unit;
  unit.SetName(QStringLiteral("AX9-08"));
  unit.SetProductFamily(1);
  unit.SetSeries(QStringLiteral("KX9"));
  EXPECT_EQ(unit.GetUntranslatedStringValue(DeviceFld::Name), QStringLiteral("AX9-08"));
  EXPECT_EQ(unit.GetIntegerValue(DeviceFld::ProductFamily), 1);
  EXPECT_EQ(unit.GetUntranslatedStringValue(OutdoorDeviceFld::Series), QStringLiteral("KX9"));
  EXPECT_EQ(unit.GetName(), QStringLiteral("AX9-08"));  // through the base's virtual slot
  const CTDbObject& asBase = unit;
  EXPECT_EQ(asBase.GetName(), QStringLiteral("AX9-08"));

  Cls_PowerSupply ps;
  ps.SetVoltage(QStringLiteral("230V"));
  ps.SetDefault(true);
  EXPECT_EQ(ps.GetUntranslatedStringValue(PowerSupplyFld::Voltage), QStringLiteral("230V"));
  EXPECT_TRUE(ps.GetBooleanValue(PowerSupplyFld::Default));

  // Defaults come from the declarations.
  Cls_NolraPSAllowed link;
  EXPECT_EQ(link.GetFuses(), QStringLiteral("Factory Std"));

  // References and the reverse associations, typed where the class is known.
  unit.Insert();
  ps.SetName(QStringLiteral("STD"));
  ps.Insert();
  link.SetDevice(&unit);
  link.SetPowerSupply(&ps);
  link.SetMCA(12.5);
  link.Insert();
  int c = 0, id = 0;
  link.GetPowerSupply_REF(c, id);
  EXPECT_EQ(c, Cls_PowerSupply::kClassIndex);
  EXPECT_EQ(id, ps.GetID());
  std::unique_ptr<Cls_PowerSupply> back = link.GetPowerSupply();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetVoltage(), QStringLiteral("230V"));

  std::unique_ptr<ObjectList> links = unit.GetAllDevPSAllowed();
  ASSERT_EQ(links->Count(), 1);
  auto* first = dynamic_cast<Cls_NolraPSAllowed*>(links->Items(0));
  ASSERT_NE(first, nullptr);
  EXPECT_DOUBLE_EQ(first->GetMCA(), 12.5);
  ObjectList::ReleaseList(links);
  links = ps.GetAllDevPSAllowed();
  EXPECT_EQ(links->Count(), 1);
  ObjectList::ReleaseList(links);

  // Without a documentation row there is none; with one, the one-to-one link finds it.
  EXPECT_EQ(unit.GetTheDeviceDocumentation(), nullptr);
  auto doc = db.Add<Cls_OutDocumentation>([&](Cls_OutDocumentation& d) {
    d.SetWidth(930);
    d.SetDevice(&unit);
  });
  std::unique_ptr<CTDbObject> found = unit.GetTheDeviceDocumentation();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetID(), doc->GetID());
  EXPECT_DOUBLE_EQ(found->GetDoubleValue(DeviceDocumentationFld::Width), 930);

  // Two references to the same table keep apart.
  Cls_DiameterCapacity row;
  Cls_Diameter liquid, gas;
  liquid.Insert();
  gas.Insert();
  row.SetDiameter(&liquid);
  row.SetDiameter2(&gas);
  row.GetDiameter_REF(c, id);
  EXPECT_EQ(id, liquid.GetID());
  row.GetDiameter2_REF(c, id);
  EXPECT_EQ(id, gas.GetID());
}
