/*
 * Checks how fields and tables describe themselves and how a factory turns separately registered
 * tables and links into one resolved schema. The first test makes fields on their own. The others
 * read tables out of a factory that is local to the test, so no schema state passes from one to
 * the next. TestFactory brings a base, a parent derived from it and a child that refers to both,
 * while the last test registers its own tables to control their order.
 */
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "db/DbException.h"

using namespace dbtest;

// A default can be read or written only through the accessor of the field's own type; any other
// accessor tried here throws instead of converting, even integer to double.
TEST(FieldInfo, TypedDefaultsAndTypeErrors) {
  auto b = CTFieldInfo::CreateBoolean(QStringLiteral("B"), true);
  auto i = CTFieldInfo::CreateInteger(QStringLiteral("I"), -4);
  auto d = CTFieldInfo::CreateDouble(QStringLiteral("D"), 2.25);
  auto c = CTFieldInfo::CreateCurrency(QStringLiteral("C"), 123456);
  auto t = CTFieldInfo::CreateTDateTime(QStringLiteral("T"), 45000.5);
  auto s = CTFieldInfo::CreateUnicodeString(QStringLiteral("S"), QStringLiteral("Größe"), true);
  auto g = CTFieldInfo::CreateTGUID(QStringLiteral("G"));
  auto bin = CTFieldInfo::CreateBinary(QStringLiteral("X"));
  EXPECT_EQ(b->GetType(), fldBoolean);
  EXPECT_TRUE(b->GetBooleanDftValue());
  EXPECT_EQ(i->GetIntegerDftValue(), -4);
  EXPECT_EQ(d->GetDoubleDftValue(), 2.25);
  EXPECT_EQ(c->GetCurrencyDftValue(), 123456);
  EXPECT_EQ(t->GetTDateTimeDftValue(), 45000.5);
  EXPECT_EQ(s->GetUnicodeStringDftValue(), QStringLiteral("Größe"));
  // The literal is split because a hex escape takes as many hex digits as follow: unsplit, \x9F
  // would swallow the final e. The bytes are C3 B6 for ö and C3 9F for ß.
  EXPECT_EQ(s->Utf8DftValue(), QByteArray("Gr\xC3\xB6\xC3\x9F"
                                          "e"));
  EXPECT_TRUE(s->GetMultilingual());
  EXPECT_FALSE(i->GetMultilingual());
  EXPECT_EQ(i->GetSQLFieldIndex(), -1);
  EXPECT_FALSE(g->HasDefaultValue());
  EXPECT_FALSE(bin->HasDefaultValue());

  try {
    // The setter has to check the type before it stores anything, as the default is read again
    // after the catch and must still be -4.
    i->SetDoubleDftValue(1.0);
    FAIL();
  } catch (const CTDbException& e) {
    EXPECT_EQ(e.Code(), excTypeError);
    EXPECT_EQ(e.Message(), QStringLiteral("CTDbException: Invalid type conversion"));
  }
  EXPECT_EQ(i->GetIntegerDftValue(), -4);  // unchanged
  EXPECT_THROW(s->GetBooleanDftValue(), CTDbException);
  EXPECT_THROW(g->GetUnicodeStringDftValue(), CTDbException);
  EXPECT_THROW(b->SetCurrencyDftValue(1), CTDbException);
}

TEST(TableInfo, FieldLookupAndClasses) {
  TestFactory f;
  CTTableInfo* parent = f.GetTableInfo(kParent);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetTableName(), QStringLiteral("Tbl_Parent"));
  // The second argument is the index where the search starts, and case is ignored. The name sits
  // at 1, so a start at 2 misses it, and a start at the field count finds nothing instead of
  // failing.
  EXPECT_EQ(parent->IndexOfField(QStringLiteral("fld_NAME"), 0), 1);
  EXPECT_EQ(parent->IndexOfField(QStringLiteral("Fld_Name"), 2), -1);
  EXPECT_EQ(parent->IndexOfField(QStringLiteral("Fld_Name"), parent->GetFieldCount()), -1);
  EXPECT_EQ(parent->IndexOfField(QStringLiteral("nothing"), 0), -1);
  EXPECT_EQ(parent->GetNameIx(), -1);  // the name field was flagged on the base
  EXPECT_EQ(f.GetTableInfo(kBase)->GetNameIx(), 1);
  // Access by index is strict where the search is lenient: one past the last field throws.
  EXPECT_THROW(parent->FieldInfo(parent->GetFieldCount()), EListError);

  EXPECT_TRUE(parent->IsOfClass(kParent));
  EXPECT_TRUE(parent->IsOfClass(kBase));
  EXPECT_FALSE(parent->IsOfClass(kChild));
  EXPECT_EQ(f.GetTableInfo(kChild)->GetParent(), nullptr);

  EXPECT_EQ(f.GetTableNamed(QStringLiteral("TBL_CHILD")), f.GetTableInfo(kChild));
  EXPECT_EQ(f.GetTableNamed(QStringLiteral("Tbl_Missing")), nullptr);
  // Below the range, in a gap and one past the end all give null, so callers must test the result
  // before using it.
  EXPECT_EQ(f.GetTableInfo(-1), nullptr);
  EXPECT_EQ(f.GetTableInfo(0), nullptr);  // an index without table
  EXPECT_EQ(f.GetTableInfo(f.GetTableCount()), nullptr);
}

TEST(SchemaResolution, SmallSchemaResolves) {
  TestFactory f;
  CTTableInfo* base = f.GetTableInfo(kBase);
  CTTableInfo* parent = f.GetTableInfo(kParent);
  CTTableInfo* child = f.GetTableInfo(kChild);

  // Inherited fields are the parent's very objects; field 0 keeps the table's own ID name.
  EXPECT_EQ(parent->GetParent(), base);
  ASSERT_EQ(parent->GetFieldCount(), 3);
  EXPECT_EQ(parent->FieldInfo(1), base->FieldInfo(1));
  EXPECT_EQ(parent->GetIDFieldName(), QStringLiteral("Fld_ID"));
  EXPECT_EQ(base->GetIDFieldName(), QStringLiteral("THG_ID"));
  EXPECT_EQ(parent->FieldInfo(2)->GetName(), QStringLiteral("Fld_Code"));

  // Link ends and the reference marks of the referring fields.
  CTTableLink* pl = f.parentLink;
  EXPECT_EQ(pl->GetToTable(), child);
  EXPECT_EQ(pl->GetFromField(), parent->FieldInfo(0));
  // The link runs from the referenced table's ID field to the referring field in the child, so
  // "from" is the target of the reference.
  EXPECT_EQ(pl->GetToField(), child->FieldInfo(1));
  EXPECT_EQ(child->FieldInfo(1)->GetReferenceTo(), pl);
  EXPECT_EQ(child->FieldInfo(2)->GetReferenceTo(),
            nullptr);  // the object-ID half is a plain Integer
  EXPECT_EQ(child->FieldInfo(3)->GetReferenceTo(), f.ownerLink);
  EXPECT_TRUE(f.ownerLink->IsOrdered());
  EXPECT_TRUE(pl->HasRefIntegrity() && pl->IsCascadeDelete() && !pl->IsOneToOne());

  // Incoming references: the table's own links, then those of its ancestors.
  ASSERT_EQ(parent->GetReferences().Count(), 2);
  EXPECT_EQ(parent->GetReferences().Items(0), pl);
  EXPECT_EQ(parent->GetReferences().Items(1), f.ownerLink);
  // The owner link belongs to the base and reaches the parent's list by inheritance. The child
  // only refers to others, so its own list is empty.
  EXPECT_EQ(base->GetReferences().Count(), 1);
  EXPECT_EQ(child->GetReferences().Count(), 0);

  // A second link on the same field does not replace the first.
  CTTableLink other(parent, 999, QString(), QString(), QString(), kChild, 1, false, false, false,
                    false);
  // This link is destroyed before the factory, so a field that took it would be left pointing at a
  // dead object.
  child->FieldInfo(1)->SetReferenceTo(&other);
  EXPECT_EQ(child->FieldInfo(1)->GetReferenceTo(), pl);
}

TEST(SchemaResolution, ParentsResolveWhateverTheRegistrationOrder) {
  // A grandchild registered before its parent still inherits through two levels.
  struct Chain : CTBaseFactory {
    Chain() : CTBaseFactory(QStringLiteral("T"), 100, 100) {
      // The fourth argument is the parent's index, here 2, which has no table yet. Own fields go
      // in at 0 and 3, leaving 1 and 2 to be filled from the ancestors.
      auto leaf = std::make_unique<CTTableInfo>(1, 0, QStringLiteral("Leaf"), 2, false, false);
      leaf->AddFieldInfo(0, CTFieldInfo::CreateInteger(QStringLiteral("LEF_ID"), 0).release());
      leaf->AddFieldInfo(3,
                         CTFieldInfo::CreateBoolean(QStringLiteral("LEF_Flag"), false).release());
      SetTableInfo(1, std::move(leaf));
      auto mid = std::make_unique<CTTableInfo>(2, -1, QStringLiteral("Mid"), 3, true, false);
      mid->AddFieldInfo(0, CTFieldInfo::CreateInteger(QStringLiteral("MID_ID"), 0).release());
      mid->AddFieldInfo(2, CTFieldInfo::CreateInteger(QStringLiteral("MID_N"), 0).release());
      SetTableInfo(2, std::move(mid));
      auto root = std::make_unique<CTTableInfo>(3, -1, QStringLiteral("Root"), -1, true, false);
      root->AddFieldInfo(0, CTFieldInfo::CreateInteger(QStringLiteral("ROT_ID"), 0).release());
      root->AddFieldInfo(1, CTFieldInfo::CreateInteger(QStringLiteral("ROT_N"), 0).release());
      SetTableInfo(3, std::move(root));
      // Resolving has to wait until the last table is set, since the leaf needs Mid and Mid needs
      // Root.
      ResolveSchema();
    }
    std::unique_ptr<CTDbObject> CreateObject(int, int) override { return nullptr; }
  } f;
  CTTableInfo* leaf = f.GetTableInfo(1);
  EXPECT_TRUE(leaf->IsOfClass(3));
  // Four fields: the leaf's own ID, ROT_N from two levels up, MID_N from one level up and
  // LEF_Flag.
  ASSERT_EQ(leaf->GetFieldCount(), 4);
  EXPECT_EQ(leaf->FieldInfo(1), f.GetTableInfo(3)->FieldInfo(1));
  EXPECT_EQ(leaf->FieldInfo(2), f.GetTableInfo(2)->FieldInfo(2));
  EXPECT_EQ(leaf->FieldInfo(3)->GetName(), QStringLiteral("LEF_Flag"));
  EXPECT_EQ(leaf->GetIDFieldName(), QStringLiteral("LEF_ID"));
}
