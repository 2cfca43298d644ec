// Constraint messages: field captions, "$[...]" values and the box of each message kind.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

#include "base/widgets/FrmOCLMessages.h"
#include "base/ScriptedMessagePresenter.h"

namespace {

class MsgCatOcl : public ::testing::Test {
protected:
  void SetUp() override {
    TU_Form::CleanupUnits();
    TU_Form::InitializeUnits();
    CreateMessageCatalogues(v_mainWindow.get());
    // A constraint text with the compared value in brackets, as field checks write them.
    TBaseMsg::AddObtainStringFunc(
        [](int, QString& text) { text = QStringLiteral("\"$1\" must not exceed $[$2]"); }, 29990,
        29990);
  }
  void TearDown() override { TU_Form::CleanupUnits(); }
  std::unique_ptr<QWidget> v_mainWindow = std::make_unique<QWidget>();
  CTScriptedMessagePresenter v_presenter;
  CTMessagePresenterGuard v_guard{&v_presenter};
};

TEST_F(MsgCatOcl, BracketedValuesWithoutUnit) {
  const struct {
    const char *text, *expected;
  } cases[] = {
      {"at most $[12] units", "at most 12 units"},  // an integer stays as written
      {"$[007]", "007"},
      {"$[-3]", "-3"},
      {"$[abc] stays", "abc stays"},  // no number: the text between stays
      {"open $[12", "open $[12"},     // no closing bracket: left in the text
      {"$[1] and $[2] and $[", "1 and 2 and $["},
      {"$[$[5]]", "5"},  // the search starts again
      {"$[]", ""},
      {"no brackets", "no brackets"},
      {"$[1.5]", "1.5"},  // a plain number with the decimals of "None", no unit name
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFrmOCLMessages::SubstituteValues(c.text, U_None), c.expected) << c.text;
}

TEST_F(MsgCatOcl, BracketedValuesInTheUnitInEffect) {
  TU_Form::AddDimension(U_Length, "ft", 1, 0.3048L, 0);
  const struct {
    int unitIndex;
    const char *text, *expected;
  } cases[] = {
      {0, "longer than $[1.5]",
       "longer than 1.500m"},   // the unit's decimals, its name without a blank
      {0, "$[12]", "12.000m"},  // with a quantity an integer is a value too
      {1, "longer than $[1.5]", "longer than 4.9ft"},
      {1, "$[-3.048] to $[x]", "-10.0ft to x"},
      {1, "open $[1.5", "open $[1.5"},
  };
  for (const auto& c : cases) {
    TU_Form::SetNewIndex(U_Length, c.unitIndex, false);
    EXPECT_EQ(TFrmOCLMessages::SubstituteValues(c.text, U_Length), c.expected) << c.text;
  }
  TU_Form::SetNewIndex(U_Temperature, 1, false);  // an absolute temperature takes its offset
  EXPECT_EQ(TFrmOCLMessages::DimensionedValueText(20, U_Temperature),
            "68.0" + TU_Form::GetCurrentString(U_Temperature));
}

TEST_F(MsgCatOcl, CaptionIsWhatTheFormShowsForTheField) {
  QWidget form;
  (new QLabel("Capacity index", &form))->setObjectName("Lbl_CapIndex");
  (new QLabel("", &form))->setObjectName("Lbl_Airflow");
  auto* airflow = new QLineEdit(&form);
  airflow->setObjectName("Txt_Airflow");
  airflow->setToolTip("Nominal airflow");
  auto* height = new QLineEdit(&form);
  height->setObjectName("Txt_Height");
  height->setProperty("CaptionTitle", "Height difference");
  height->setToolTip("ignored");
  (new QLineEdit(&form))->setObjectName("Txt_Bare");
  const struct {
    const char *field, *caption;
  } cases[] = {
      {"CapIndex", "Capacity index"},
      {"Airflow", "Nominal airflow"},  // empty label: the control's hint
      {"Height", "Height difference"},
      {"Bare", "Bare"},
      {"Description", "Description"},  // unknown to the form
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFrmOCLMessages::CaptionForValue(&form, c.field), c.caption) << c.field;
  EXPECT_EQ(TFrmOCLMessages::CaptionForValue(nullptr, "Series"), "Series");
}

TEST_F(MsgCatOcl, MessageKindsChooseTheBox) {
  QWidget form;
  (new QLabel("Number of units", &form))->setObjectName("Lbl_Count");
  const struct {
    int kind, box;
  } cases[] = {
      {2, TBaseMsg::mtWarning}, {3, TBaseMsg::mtInformation}, {1, TBaseMsg::mtError},
      {0, TBaseMsg::mtError},   {4, TBaseMsg::mtError},
  };
  for (const auto& c : cases) {
    v_presenter.Clear();
    TFrmOCLMessages::ShowMessage(&form, 20007, c.kind, "Count", QStringLiteral("1"), U_None);
    ASSERT_EQ(v_presenter.ShownBoxes().size(), 1u) << c.kind;
    EXPECT_EQ(v_presenter.Last().kind, c.box) << c.kind;
    EXPECT_EQ(v_presenter.Last().msgNr, TBaseMsg::msgJoinedParams);
    EXPECT_EQ(v_presenter.Last().text,
              "\"Number of units\" must have a value greater than or equal to 2.");
  }
}

TEST_F(MsgCatOcl, ComparedValuesOfEachOverload) {
  TFrmOCLMessages::ShowMessage(nullptr, 20004, 1, "Description", QString(), U_None);
  EXPECT_EQ(v_presenter.Last().text, "\"Description\" must have a non-empty value.");
  TFrmOCLMessages::ShowMessage(nullptr, 29990, 1, "Qty", 12);
  EXPECT_EQ(v_presenter.Last().text, "\"Qty\" must not exceed 12");
  TFrmOCLMessages::ShowMessage(nullptr, 29990, 1, "Qty", -4);
  EXPECT_EQ(v_presenter.Last().text, "\"Qty\" must not exceed -4");
  TFrmOCLMessages::ShowMessage(nullptr, 29990, 1, "Qty", QStringLiteral("many"), U_None);
  EXPECT_EQ(v_presenter.Last().text, "\"Qty\" must not exceed many");
  // A floating-point value is written in the unit in effect before it goes into the text.
  TU_Form::AddDimension(U_Length, "ft", 1, 0.3048L, 0);
  TU_Form::SetNewIndex(U_Length, 1, false);
  TFrmOCLMessages::ShowMessage(nullptr, 29990, 3, "Length", 3.048, U_Length);
  EXPECT_EQ(v_presenter.Last().text, "\"Length\" must not exceed 10.0ft");
  TFrmOCLMessages::ShowMessage(nullptr, 29990, 3, "Ratio", 0.26, U_None);
  EXPECT_EQ(v_presenter.Last().text, "\"Ratio\" must not exceed 0.3");
}

}  // namespace
