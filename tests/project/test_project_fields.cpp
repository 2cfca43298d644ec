// The project tables as the classes declare them: the schema builds with them and every
// link between the project tables resolves to the declared reference fields.
#include <gtest/gtest.h>

#include "db/FieldRegistry.h"
#include "project/ProjectClasses.h"
#include "project/ProjectFields.h"

TEST(ProjectFields, SchemaPlanHasNoProblems) {
  RegisterProjectClasses();
  const SSchemaPlan plan = BuildSystemSchemaPlan();
  for (const std::string& p : plan.problems) ADD_FAILURE() << p;
  const STablePlan* room = plan.Table(35);
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->declared);
  EXPECT_EQ(room->fields[DuvRoomFld::Name].name, "Fld_Name");
  EXPECT_EQ(room->nameIx, DuvRoomFld::Name);
  const STablePlan* qel = plan.Table(257);
  ASSERT_NE(qel, nullptr);
  EXPECT_EQ(qel->fields[0].name, "Fld_ID");
  EXPECT_EQ(qel->fields[HuxPlacementFld::PDrop].name, "HPL_PDrop");
  ClearRegisteredTableFields();
}
