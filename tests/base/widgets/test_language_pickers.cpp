// The language and charset pickers, and the charset of a form's controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include "base/Language.h"

TEST(LangSupport, PickersSelectByIdAndFallBackToDefault) {
  QComboBox combo;
  CTLangSupport::FillComboBox(&combo, 0x0407, false);
  EXPECT_EQ(combo.currentText(), "German");
  EXPECT_EQ(CTLangSupport::SelectedInComboBox(&combo, 99), 0x0407u);
  CTLangSupport::SelectInComboBox(&combo, 0x0807);  // not offered without sub-languages
  EXPECT_EQ(CTLangSupport::SelectedInComboBox(&combo, 99), 99u);

  QListWidget list;
  CTLangSupport::FillListBox(&list, 0x0807, true);
  EXPECT_EQ(list.currentItem()->text(), "German (Switzerland)");
  EXPECT_EQ(CTLangSupport::SelectedInListBox(&list, 99), 0x0807u);
  CTLangSupport::SelectInListBox(&list, 0x4321);
  EXPECT_EQ(CTLangSupport::SelectedInListBox(&list, 99), 99u);
}

TEST(CharsetSupport, PickerOffersEveryCharsetByShortName) {
  QComboBox combo;
  CTCharsetSupport::FillComboBox(&combo, 186);
  EXPECT_EQ(combo.currentText(), "baltic");
  EXPECT_EQ(CTCharsetSupport::SelectedInComboBox(&combo, 7), 186u);
  EXPECT_EQ(combo.count(), CTCharsetSupport::EnsureCharsetList().size());
}

TEST(CharsetSupport, ControlFontCharsetIsTheOneStoredOnTheForm) {
  QWidget form;
  auto* label = new QLabel(&form);
  // Nothing stored: the default charset.
  EXPECT_EQ(CTCharsetSupport::GetControlFontCharset(label), 1u);
  // The form's charset, as the glossary's translation stores it, holds for its controls.
  form.setProperty("FontCharset", 204);
  EXPECT_EQ(CTCharsetSupport::GetControlFontCharset(&form), 204u);
  EXPECT_EQ(CTCharsetSupport::GetControlFontCharset(label), 204u);
  // A control's own charset comes first.
  label->setProperty("FontCharset", 238);
  EXPECT_EQ(CTCharsetSupport::GetControlFontCharset(label), 238u);
  // An object without a font has no charset, wherever it sits.
  QObject plainChild(&form);
  EXPECT_EQ(CTCharsetSupport::GetControlFontCharset(&plainChild), 0u);
}
