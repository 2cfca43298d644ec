/*
 * Shows the notice on data processing and reports whether the user accepted it. InitDialog locks
 * "Continue" and fills the browser; OutputContent writes the wording to a CTDocOutput, and
 * FillText gives it one that writes into a text document and then puts the program name in place
 * of the "$1" markers. The buttons' state is the only record of the choice: the closing routes
 * handled here take their result from NoticeResult, which gives 1 for accepted and 2 otherwise.
 */
#include "online/widgets/Privacy.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "base/Settings.h"
#include "report/DocOutput.h"
#include "ui/TextDocumentOutput.h"

namespace {

// Opens the settings anew for each value and looks the key up in the notice's own group. The
// default stands in only for a missing key; a stored empty text stays empty.
QString Setting(const char* szKey, const char* szDefault) {
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  s->beginGroup(TFrm_Privacy::SettingsGroup());
  return s->value(QString::fromLatin1(szKey), QString::fromUtf8(szDefault)).toString();
}

// Decides the spacing and weight of a text: both paragraph kinds are followed by a blank line,
// while Line lets the next text follow directly, as in an address.
enum class EKind { Paragraph, BoldParagraph, Line };

void Write(CTDocOutput& w, const QString& szText, EKind kind) {
  w.TextStyle(szText, kind == EKind::BoldParagraph ? fsBold : fsNone, clWindowText, 0);
  w.TextWriteln();
  // The first line end closes the text, this second one makes the blank line.
  if (kind != EKind::Line) w.TextWriteln();
}

}  // namespace

// Neither radio button is checked at the start, so the user has to make a choice. Both have the
// dialog as their parent and therefore exclude each other.
TFrm_Privacy::TFrm_Privacy(QWidget* pOwner, const QString& szProgName)
    : TBasicDialog(pOwner), v_progName(szProgName) {
  setObjectName(QStringLiteral("Frm_Privacy"));
  setWindowTitle(QStringLiteral("Notice"));
  resize(640, 520);
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget;
  Txt_Notice = new QTextBrowser;
  Txt_Notice->setObjectName(QStringLiteral("Txt_Notice"));
  Txt_Notice->setToolTip(QStringLiteral("Notice"));
  // A click on a link must not load another page in place of the notice.
  Txt_Notice->setOpenLinks(false);
  pages->addTab(Txt_Notice, QStringLiteral("NOTICE ON DATA PROCESSING"));
  layout->addWidget(pages, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  auto* choice = new QVBoxLayout;
  choice->setSpacing(2);
  Rbn_Accept = new QRadioButton(QStringLiteral("I accept these conditions"));
  Rbn_Accept->setObjectName(QStringLiteral("Rbn_Accept"));
  Rbn_Accept->setToolTip(QStringLiteral("Accept these conditions"));
  Rbn_NotAccept = new QRadioButton(QStringLiteral("I do not accept these conditions"));
  Rbn_NotAccept->setObjectName(QStringLiteral("Rbn_NotAccept"));
  Rbn_NotAccept->setToolTip(QStringLiteral("Do not accept these conditions"));
  choice->addWidget(Rbn_Accept);
  choice->addWidget(Rbn_NotAccept);
  // The choice sits immediately to the left of "Continue".
  bottom->addLayout(choice);
  Btn_OK = new QPushButton(QStringLiteral("Continue"));
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_OK->setDefault(true);
  bottom->addWidget(Btn_OK);
  layout->addLayout(bottom);
  // The result is worked out at the click, not when the connection is made, so it reflects the
  // final choice.
  connect(Btn_OK, &QPushButton::clicked, this, [this] { DoCloseWindow(NoticeResult()); });
  connect(Rbn_Accept, &QRadioButton::toggled, this, &TFrm_Privacy::UpdateEnabling);
  connect(Rbn_NotAccept, &QRadioButton::toggled, this, &TFrm_Privacy::UpdateEnabling);
}

// Nothing is chosen yet, so the first call disables "Continue" before the window is used.
void TFrm_Privacy::InitDialog() {
  UpdateEnabling();
  FillText();
  TBasicDialog::InitDialog();
}

// Once one of the exclusive buttons is on, one of them stays on, so "Continue" does not lock again
// after a choice.
void TFrm_Privacy::UpdateEnabling() {
  Btn_OK->setEnabled(Rbn_Accept->isChecked() || Rbn_NotAccept->isChecked());
}

// Writes the whole notice in reading order, with the company's details taken from the settings.
// The program name is left as the marker "$1", which FillText replaces afterwards. The title is
// written only off screen, since on screen the tab already carries it.
void TFrm_Privacy::OutputContent(CTDocOutput& w, bool bOnScreen) {
  if (!bOnScreen) Write(w, QStringLiteral("NOTICE ON DATA PROCESSING"), EKind::BoldParagraph);
  Write(w,
        QStringLiteral(
            "%1 informs the users of the \"$1\" software that, once they accept the update, it "
            "collects the data listed below only to analyse the use of the software, to improve "
            "it and to decide on its further development. A user who does not want this can "
            "decline the update and keep using the installed version.")
            .arg(Setting("CompanyName", "The maker")),
        EKind::Paragraph);
  Write(w, QStringLiteral("Information we collect"), EKind::BoldParagraph);
  Write(w,
        QStringLiteral(
            "(1) Information that does not identify a person: the version of the software, the "
            "operating system, the country and language version of the software and the number "
            "of uses. It may be shared with the maker's affiliates to measure the use of the "
            "software and to improve it."),
        EKind::Line);
  Write(w,
        QStringLiteral(
            "(2) The domain and user id, which could identify a person only together with other "
            "data. They are used only to avoid counting a user twice. They are kept on the "
            "maker's servers, may be seen only by the developers and consultants of the software, "
            "who are bound to confidentiality, are shared with no one else, and are kept no "
            "longer than needed."),
        EKind::Paragraph);
  Write(w,
        QStringLiteral("To see or correct the personal information collected about you, please "
                       "write to the contact address below."),
        EKind::Paragraph);
  Write(w,
        QStringLiteral("For further questions about our data privacy policy, please contact us:"),
        EKind::Paragraph);
  // "Email" and "Fax" are the contact for privacy questions; the company's general ones further
  // down use the separate keys "CompanyEmail" and "CompanyFax".
  Write(w, QStringLiteral("E-mail: ") + Setting("Email", "privacy@corvane.example"), EKind::Line);
  Write(w, QStringLiteral("Fax: ") + Setting("Fax", "-"), EKind::Line);
  Write(w, QStringLiteral("Post: ") + Setting("Postal", "the address below"), EKind::Paragraph);
  Write(w, QStringLiteral("Company details:"), EKind::Line);
  // The same key as in the opening sentence but with another default: without a setting the notice
  // opens with "The maker" and shows "Corvane" here.
  Write(w, Setting("CompanyName", "Corvane"), EKind::Line);
  Write(w, Setting("CompanyEmail", "info@corvane.example"), EKind::Line);
  Write(w, Setting("Street", "-"), EKind::Line);
  Write(w, Setting("PostalCode", "-"), EKind::Line);
  Write(w, Setting("Town", "-"), EKind::Line);
  Write(w, Setting("Country", "-"), EKind::Paragraph);
  Write(w, QStringLiteral("Company registration number: ") + Setting("Registration", "-"),
        EKind::Paragraph);
  // Repeats the key used in the company details above, so one setting changes both places; the two
  // defaults have to be kept equal by hand.
  Write(w, QStringLiteral("E-mail: ") + Setting("CompanyEmail", "info@corvane.example"),
        EKind::Line);
  Write(w, QStringLiteral("Fax: ") + Setting("CompanyFax", "-"), EKind::Paragraph);
  Write(w, QStringLiteral("Our general privacy policy is published on our web site:"),
        EKind::Paragraph);
  Write(w, Setting("PolicyAddress", "www.corvane.example/privacy"), EKind::Paragraph);
}

// Builds the complete document first and hands it to the browser at the end. The browser is its
// parent and so deletes it.
void TFrm_Privacy::FillText() {
  auto* doc = new QTextDocument(Txt_Notice);
  doc->setDefaultFont(Txt_Notice->font());
  CTTextDocumentOutput writer(QStringLiteral("Tamber"), doc);
  CTDocFont normal;
  normal.name = Txt_Notice->font().family();
  // pointSize is -1 for a font whose size is set in pixels; 10 is used then.
  normal.size = Txt_Notice->font().pointSize() > 0 ? Txt_Notice->font().pointSize() : 10;
  writer.SetNormalFontCharacteristics(normal);
  OutputContent(writer, true);
  writer.TextWriteln();
  // After insertText the cursor stands behind the inserted name and the next search starts there.
  // A program name that itself contains "$1" is thus not replaced again, and the loop ends.
  QTextCursor found = doc->find(QStringLiteral("$1"));
  while (!found.isNull()) {
    found.insertText(v_progName);
    found = doc->find(QStringLiteral("$1"), found);
  }
  Txt_Notice->setDocument(doc);
}

QString TFrm_Privacy::DisplayedText() const { return Txt_Notice->toPlainText(); }

// No choice at all counts as not accepted, so a window closed without one gives 2.
int TFrm_Privacy::NoticeResult() const { return Rbn_Accept->isChecked() ? 1 : 2; }

// An incoming code such as QDialog::Rejected (0) is replaced by 1 or 2, so a caller that tests for
// 1 need not know how the window was closed.
void TFrm_Privacy::done(int nResult) {
  // However the window closes, the code says whether the notice was accepted.
  (void)nResult;
  DoCloseWindow(NoticeResult());
}

void TFrm_Privacy::accept() { DoCloseWindow(NoticeResult()); }
