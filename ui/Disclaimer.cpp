/*
 * Shows the terms of use as formatted text and turns the user's choice into a return code. The
 * constructor settles the replacement texts and builds the controls. InitDialog then sets up the
 * choice and calls FillText, which has OutputContent write the raw terms into a new document and
 * replaces the placeholders there before the browser gets it. The OK button, accept and done close
 * the dialog with TermsResult, so the code depends on the radio buttons and not on the way the
 * window was closed.
 */
#include "ui/Disclaimer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "base/Settings.h"
#include "report/DocOutput.h"
#include "ui/TextDocumentOutput.h"

namespace {

// The list is a view of its strings and does not own them. It stays valid because kSections is
// initialised in place, which gives the arrays behind the lists the lifetime of the table; a
// section assigned from a temporary list could outlive its array.
struct SSection {
  const char* heading;
  std::initializer_list<const char*> paragraphs;
};

// The terms, in their fixed order, with the placeholders $1 (program), $2 (contact address),
// $3 (short maker name), $4 (long maker name), $5 (country of the law), $6 (city of the courts).
const SSection kSections[] = {
    {"$1 - Accept to launch the software.",
     {"Please read these terms carefully before you use the software.",
      "These terms form the agreement between you and $4 ('$3') about the use of the $1 software. "
      "You may use "
      "the software only when you agree to them."}},
    {"Usage provisions",
     {"You may use the software to select $3 equipment and to simulate the results of that "
      "selection. You may "
      "not redistribute, sell, lease or rent the software or any part of it."}},
    {"Copyright",
     {"These terms give you no rights in the intellectual property of $3. No part of the software "
      "or of its "
      "results may be reproduced without permission, which you may ask for at $2."}},
    {"Trade Name / Trade Marks",
     {"The trade names, trade marks, logos and pictures in the software belong to $3. Using them "
      "needs the "
      "consent of $3, which you may ask for at $2."}},
    {"Disclaimer of warranty",
     {"The software is provided as it is, without warranty of any kind. You bear the whole risk as "
      "to the "
      "quality and performance of the software and of its results."}},
    {"No liability",
     {"You use the software at your own risk. You cannot make any claim against $3 for any damage "
      "that comes "
      "from using the software or its results."}},
    {"Indemnity",
     {"You indemnify $3 against any claim of others that arises from your use of the software."}},
    {"Electronic submission of data",
     {"For data you submit to $3 through the software:",
      "1. you make sure that you may submit them and that they contain nothing unlawful;",
      "2. $3 may use them to handle your request and to improve its products and services."}},
    {"Miscellaneous",
     {"$3 may change these terms at any time; you are expected to keep yourself informed of the "
      "terms in force.",
      "Should a provision of these terms be void, the other provisions remain in force.",
      "The void provision is replaced by a valid one that comes closest to its purpose.",
      "These terms are governed by the law of $5; disputes are brought before the courts of $6."}},
    {"Contact information", {"The contact details are given in the About window."}},
};

// Picks the caller's text first, then the stored setting, then szDefault. A key stored with an
// empty text still counts as stored, so it yields the empty text and not the default.
QString SettingOr(const QString& szValue, const char* szKey, const QString& szDefault) {
  if (!szValue.isEmpty()) return szValue;
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  s->beginGroup(TFrm_Disclaimer::SettingsGroup());
  return s->value(QString::fromLatin1(szKey), szDefault).toString();
}

}  // namespace

QString TFrm_Disclaimer::SettingsGroup() {
  // The slashes nest the groups, so a key such as "Email" is looked up inside the innermost one,
  // Terms.
  return QStringLiteral("Hi-Nolra Selection/NolraTamber/Terms");
}

TFrm_Disclaimer::TFrm_Disclaimer(QWidget* pOwner, bool bShowAcceptBtns, const QString& szProgName,
                                 const QString& szEmail, const QString& szShortCompanyName,
                                 const QString& szLongCompanyName, const QString& szLawCountryName,
                                 const QString& szLawCityName)
    : TBasicDialog(pOwner),
      v_showAcceptBtns(bShowAcceptBtns),
      v_progName(szProgName),
      v_email(SettingOr(szEmail, "Email", QStringLiteral("contact@corvane.example"))),
      v_shortCompanyName(
          SettingOr(szShortCompanyName, "ShortCompanyName", QStringLiteral("Corvane"))),
      v_longCompanyName(SettingOr(szLongCompanyName, "LongCompanyName", QStringLiteral("Corvane"))),
      v_lawCountryName(SettingOr(szLawCountryName, "LawCountry",
                                 QStringLiteral("the country of the maker's seat"))),
      v_lawCityName(
          SettingOr(szLawCityName, "LawCity", QStringLiteral("the city of the maker's seat"))) {
  setObjectName(QStringLiteral("Frm_Disclaimer"));
  setWindowTitle(QStringLiteral("Disclaimer"));
  resize(640, 520);
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget;
  Txt_DisplayText = new QTextBrowser;
  Txt_DisplayText->setObjectName(QStringLiteral("Txt_DisplayText"));
  // A click on a link must not make the browser load another page in place of the terms.
  Txt_DisplayText->setOpenLinks(false);
  pages->addTab(Txt_DisplayText, QStringLiteral("GENERAL TERMS"));
  layout->addWidget(pages, 1);

  auto* bottom = new QHBoxLayout;
  auto* choice = new QVBoxLayout;
  choice->setSpacing(2);
  // Both radio buttons end up as children of the dialog, which makes Qt treat them as exclusive.
  // Neither is checked at first, so the user has to choose.
  Rbn_Accept = new QRadioButton(QStringLiteral("I accept these conditions"));
  Rbn_Accept->setObjectName(QStringLiteral("Rbn_Accept"));
  Rbn_NotAccept = new QRadioButton(QStringLiteral("I do not accept these conditions"));
  Rbn_NotAccept->setObjectName(QStringLiteral("Rbn_NotAccept"));
  choice->addWidget(Rbn_Accept);
  choice->addWidget(Rbn_NotAccept);
  bottom->addLayout(choice);
  bottom->addStretch();
  Btn_OK = new QPushButton(QStringLiteral("OK"));
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_OK->setDefault(true);
  bottom->addWidget(Btn_OK);
  layout->addLayout(bottom);
  connect(Btn_OK, &QPushButton::clicked, this, [this] { DoCloseWindow(TermsResult()); });
  connect(Rbn_Accept, &QRadioButton::toggled, this, &TFrm_Disclaimer::UpdateEnabling);
  connect(Rbn_NotAccept, &QRadioButton::toggled, this, &TFrm_Disclaimer::UpdateEnabling);
}

void TFrm_Disclaimer::InitDialog() {
  Rbn_Accept->setVisible(v_showAcceptBtns);
  Rbn_NotAccept->setVisible(v_showAcceptBtns);
  if (v_showAcceptBtns) Btn_OK->setText(QStringLiteral("Continue"));
  // Called by hand once, because toggled has not fired yet: with the choice shown and nothing
  // checked, Continue starts disabled.
  UpdateEnabling();
  FillText();
  TBasicDialog::InitDialog();
}

void TFrm_Disclaimer::UpdateEnabling() {
  Btn_OK->setEnabled(!v_showAcceptBtns || Rbn_Accept->isChecked() || Rbn_NotAccept->isChecked());
}

// The position decides the placeholder: entry 0 replaces $1 and entry 5 replaces $6, so the order
// here has to match the numbering used in kSections.
QStringList TFrm_Disclaimer::Substitutions() const {
  return {v_progName,        v_email,          v_shortCompanyName,
          v_longCompanyName, v_lawCountryName, v_lawCityName};
}

void TFrm_Disclaimer::OutputContent(CTDocOutput& writer, bool bOnScreen) {
  if (!bOnScreen) writer.TextHeading0(QStringLiteral("GENERAL TERMS"), false);
  for (const SSection& section : kSections) {
    writer.TextStyle(QString::fromUtf8(section.heading), fsBold, clWindowText, 0);
    writer.TextWriteln();
    for (const char* paragraph : section.paragraphs) {
      writer.TextStyle(QString::fromUtf8(paragraph), fsNone, clWindowText, 0);
      writer.TextWriteln();
      writer.TextWriteln();
    }
  }
}

void TFrm_Disclaimer::FillText() {
  auto* doc = new QTextDocument(Txt_DisplayText);
  doc->setDefaultFont(Txt_DisplayText->font());
  CTTextDocumentOutput writer(QStringLiteral("Tamber"), doc);
  CTDocFont normal;
  normal.name = Txt_DisplayText->font().family();
  // pointSize answers -1 for a font sized in pixels; 10 is used then.
  normal.size = Txt_DisplayText->font().pointSize() > 0 ? Txt_DisplayText->font().pointSize() : 10;
  writer.SetNormalFontCharacteristics(normal);
  OutputContent(writer, true);
  writer.TextWriteln();
  // Every placeholder, in every line.
  const QStringList subs = Substitutions();
  for (int i = 0; i < subs.size(); ++i) {
    // i = 0 gives the key $1. Single digits keep the keys apart: with a tenth text, the pass for
    // $1 would already have hit the front of $10.
    const QString key = QStringLiteral("$%1").arg(i + 1);
    QTextCursor found = doc->find(key);
    while (!found.isNull()) {
      found.insertText(subs[i]);
      // The cursor now stands behind the inserted text, and the search goes on from there.
      // Starting from the top again would loop forever on a text that holds its own placeholder,
      // such as a program name containing $1.
      found = doc->find(key, found);
    }
  }
  // The document is a child of the browser, which frees it; it is handed over once the
  // replacements are done.
  Txt_DisplayText->setDocument(doc);
}

QString TFrm_Disclaimer::DisplayedText() const { return Txt_DisplayText->toPlainText(); }

int TFrm_Disclaimer::TermsResult() const {
  // Without the choice the code is 1. With it, 1 needs the accept button checked; declining and
  // closing with nothing chosen both give 2.
  return !v_showAcceptBtns || Rbn_Accept->isChecked() ? 1 : 2;
}

void TFrm_Disclaimer::done(int nResult) {
  // However the window closes, the code says whether the terms were accepted.
  (void)nResult;
  DoCloseWindow(TermsResult());
}

void TFrm_Disclaimer::accept() { DoCloseWindow(TermsResult()); }
