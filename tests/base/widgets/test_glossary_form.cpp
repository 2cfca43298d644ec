// Translation of loaded forms through the interface glossary and the dialogs' loaded hook.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "base/BaseMsg.h"
#include "base/widgets/BasicDialog.h"
#include "base/widgets/DimValue.h"
#include "base/Glossary.h"

// The form that carries the version data; its name selects the position rule.
class TFrm_Version : public QWidget {
  Q_OBJECT
};

namespace {

// A dialog inside another one: it is translated when it is loaded itself.
class InnerDialog : public TBasicDialog {
public:
  // The label is a child of this dialog and so also a descendant of the owner, where a plain walk
  // over the owner's children would reach it.
  explicit InnerDialog(QWidget* pOwner) : TBasicDialog(pOwner) { label = new QLabel("Name", this); }
  QLabel* label;
};

class ProjectDialog : public TBasicDialog {
public:
  ProjectDialog() {
    setWindowTitle("Project");
    label = new QLabel("Name", this);
    label->setToolTip("Name of the project");
    button = new QPushButton("&Cancel", this);
    button->setObjectName("Btn_Cancel");
    button->setToolTip("Close window");
    button->setStatusTip("Close window");
    combo = new QComboBox(this);
    combo->addItems({"Cooling", "Heating", "Unknown"});
    // Current item is "Heating" rather than the first one, so a translation that refills the list
    // and loses the selection shows up.
    combo->setCurrentIndex(1);
    tree = new QTreeWidget(this);
    tree->setHeaderLabels({"Type", "Capacity", "Unknown"});
    list = new QListWidget(this);
    list->addItems({"Cooling", "Unknown"});
    list->setCurrentRow(1);
    memo = new QPlainTextEdit("Cooling\nUnknown\nHeating", this);
    group = new QGroupBox("Mode", this);
    radio = new QRadioButton("Heating", group);
    tabs = new QTabWidget(this);
    tabs->addTab(new QWidget, "General");
    dim = new CTDimValue(this);
    dim->SetCaptionTitle("Capacity");
    // A plain QObject with dynamic properties: the texts to translate are found by property name,
    // with no widget class to go by.
    openDlg = new QObject(this);
    openDlg->setProperty("Title", "Open project");
    openDlg->setProperty("Filter", "Project files|*.prj");
    ambiguous = new QLabel("Door", this);
    cyrillic = new QLabel("Outdoor unit", this);
    inner = new InnerDialog(this);
  }
  QLabel *label, *ambiguous, *cyrillic;
  QPushButton* button;
  QComboBox* combo;
  QTreeWidget* tree;
  QListWidget* list;
  QPlainTextEdit* memo;
  QGroupBox* group;
  QRadioButton* radio;
  QTabWidget* tabs;
  CTDimValue* dim;
  QObject* openDlg;
  InnerDialog* inner;
};

// An English to Dutch interface glossary.
void FillDutch(CTGlossary& g) {
  // "Door" is entered twice with different translations on purpose, which makes it the ambiguous
  // term; "Unknown" is left out, so it serves as the text without a term.
  g.SetTargetLanguage(1043);
  const char* pairs[][2] = {
      {"Project", "Project (NL)"},
      {"Name", "Naam"},
      {"Name of the project", "Naam van het project"},
      {"&Cancel", "&Annuleren"},
      {"Close window", "Venster sluiten"},
      {"Cooling", "Koelen"},
      {"Heating", "Verwarmen"},
      {"Type", "Soort"},
      {"Capacity", "Vermogen"},
      {"Mode", "Modus"},
      {"General", "Algemeen"},
      {"Open project", "Project openen"},
      {"Project files|*.prj", "Projectbestanden|*.prj"},
      {"Door", "Deur"},
      {"Door", "Porte"},
      {"Unable to open file $1", "Kan bestand $1 niet openen"},
  };
  for (const auto& p : pairs) g.AddTermNoNonsense(p[0], p[1], 0, 0);
  // A translation written in the Cyrillic code page.
  g.AddTermNoNonsense("Outdoor unit", "\xCD\xE0\xF0\xF3\xE6\xED\xFB\xE9 \xE1\xEB\xEE\xEA", 0, 204);
}

// The glossary's hook installed for one test.
struct HookGuard {
  // The lambda keeps a reference to the glossary, so the glossary must outlive the guard. The
  // tests declare it first, and reverse destruction then removes the hook before the glossary
  // goes.
  explicit HookGuard(const CTGlossary& g) {
    TBasicDialog::SetLoadedHook([&g](QWidget* pForm) { g.TranslateFormAtRuntime(pForm); });
  }
  // The hook belongs to the class and not to one dialog; left in place it would reach a destroyed
  // glossary when a later test loads a form.
  ~HookGuard() { TBasicDialog::SetLoadedHook(nullptr); }
};

}  // namespace

TEST(GlossaryForm, TranslatesTheFormWhenLoaded) {
  CTGlossary g;
  FillDutch(g);
  g.SetDefaultCharset(238);
  HookGuard hook(g);
  ProjectDialog dlg;
  // Preparing the dialog runs the loaded hook, so the guard has to exist by now; the constructor
  // alone leaves the English texts.
  dlg.Prepare();

  EXPECT_EQ(dlg.windowTitle(), "Project (NL)");
  EXPECT_EQ(dlg.label->text(), "Naam");
  EXPECT_EQ(dlg.label->toolTip(), "Naam van het project");
  // The mnemonic mark is part of the term: "&Cancel" is looked up with its ampersand and the
  // translation brings its own.
  EXPECT_EQ(dlg.button->text(), "&Annuleren");
  EXPECT_EQ(dlg.button->toolTip(), "Venster sluiten");
  EXPECT_EQ(dlg.button->statusTip(), "Venster sluiten");
  // Item lists keep their current item; texts without a term stay.
  EXPECT_EQ(dlg.combo->count(), 3);
  EXPECT_EQ(dlg.combo->itemText(0), "Koelen");
  EXPECT_EQ(dlg.combo->itemText(2), "Unknown");
  EXPECT_EQ(dlg.combo->currentIndex(), 1);
  // Index 1 is still current and its text has changed from "Heating" to "Verwarmen", so the item
  // was replaced in place.
  EXPECT_EQ(dlg.combo->currentText(), "Verwarmen");
  EXPECT_EQ(dlg.tree->headerItem()->text(0), "Soort");
  EXPECT_EQ(dlg.tree->headerItem()->text(1), "Vermogen");
  EXPECT_EQ(dlg.tree->headerItem()->text(2), "Unknown");
  EXPECT_EQ(dlg.list->item(0)->text(), "Koelen");
  EXPECT_EQ(dlg.list->currentRow(), 1);
  // The memo as a whole has no term; its lines are translated one by one, and the middle one stays
  // because nothing matches it.
  EXPECT_EQ(dlg.memo->toPlainText(), "Koelen\nUnknown\nVerwarmen");
  EXPECT_EQ(dlg.group->title(), "Modus");
  EXPECT_EQ(dlg.radio->text(), "Verwarmen");
  EXPECT_EQ(dlg.tabs->tabText(0), "Algemeen");
  EXPECT_EQ(dlg.dim->GetCaptionTitle(), "Vermogen");
  EXPECT_EQ(dlg.openDlg->property("Title").toString(), "Project openen");
  // Here the filter is one term including its pattern, unlike the name filters of a QFileDialog,
  // which are matched one at a time.
  EXPECT_EQ(dlg.openDlg->property("Filter").toString(), "Projectbestanden|*.prj");
  // Two translations: none is chosen.
  EXPECT_EQ(dlg.ambiguous->text(), "Door");
  // The term's own charset, 204, decides how its bytes are read, although the glossary's default
  // is 238.
  EXPECT_EQ(dlg.cyrillic->text(), QString::fromUtf8("Наружный блок"));
  // The form stores the glossary's default charset, not the 204 of a single term.
  EXPECT_EQ(dlg.property("FontCharset").toInt(), 238);

  // The inner dialog is left to its own loading, which translates it once.
  EXPECT_EQ(dlg.inner->label->text(), "Name");
  dlg.inner->Prepare();
  EXPECT_EQ(dlg.inner->label->text(), "Naam");
}

TEST(GlossaryForm, FileDialogTitleAndFilters) {
  CTGlossary g;
  FillDutch(g);
  // FillDutch only has the "|" spelling of this filter, which would not match the parenthesised
  // one used by QFileDialog.
  g.AddTermNoNonsense("Project files (*.prj)", "Projectbestanden (*.prj)", 0, 0);
  QWidget form;
  auto* fd = new QFileDialog(&form);
  fd->setOption(QFileDialog::DontUseNativeDialog);
  fd->setWindowTitle("Open project");
  fd->setNameFilters({"Project files (*.prj)", "All files (*)"});
  // Called directly because the form is a plain QWidget and no hook is installed; the file dialog
  // is reached as its child.
  g.TranslateFormAtRuntime(&form);
  EXPECT_EQ(fd->windowTitle(), "Project openen");
  EXPECT_EQ(fd->nameFilters(), QStringList({"Projectbestanden (*.prj)", "All files (*)"}));
}

TEST(GlossaryForm, MessageFormListIsTranslated) {
  CTGlossary g;
  FillDutch(g);
  HookGuard hook(g);
  // $1 is still in the result because no parameters were passed; translation works on the text
  // with its placeholders.
  EXPECT_EQ(TBaseMsg::BaseMessageText(-2), "Kan bestand $1 niet openen");
}

TEST(GlossaryForm, VersionFormPositionCarriesLanguageAndCharset) {
  CTGlossary g;
  g.SetTargetLanguage(1043);
  g.SetDefaultCharset(1);
  TFrm_Version version;
  g.TranslateFormAtRuntime(&version);
  // The position packs two values: charset 1 gives 0x1000000 and language 1043 is 0x413, together
  // 0x1000413.
  EXPECT_EQ(version.x(), 0x1000413);
  QWidget other;
  other.move(5, 6);
  g.TranslateFormAtRuntime(&other);
  // Any other form keeps the position it was given; only the version form's is overwritten.
  EXPECT_EQ(other.x(), 5);
}

#include "test_glossary_form.moc"
