// The print parameters dialog played as the user plays it: the lines stored trimmed, the logo's
// size limit (message 14), the logo read by Qt or shown as no logo (a metafile), "Clear", the
// kept page decoration dropped on OK only, and the Preferences button that opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "base/ScriptedMessagePresenter.h"
#include "base/Settings.h"
#include "base/Units.h"
#include "project/Preferences.h"
#include "report/DecorationDefinition.h"
#include "report/PrintParams.h"
#include "tests/support/MessageCatalogues.h"
#include "tests/ui/DialogPlay.h"
#include "tests/ui/UserCheck.h"
#include "ui/DialogRunner.h"
#include "ui/DlgPrintParams.h"
#include "ui/FileChooser.h"
#include "ui/Preferences.h"

namespace {

using dialogplay::ClickCancel;
using dialogplay::ClickOK;
using dialogplay::Type;

QString Stored(const char* szName) {
  return CTSettings::Open()->value(QLatin1String(szName)).toString();
}

// The footer's distributor lines of the kept page decoration.
QStringList FooterLines() {
  const auto& zones = CTPrintParams::GetPageDecorations()->DecorationListFor(false);
  const auto* text =
      zones.empty() ? nullptr : dynamic_cast<const CTTextDecoration*>(zones[0].get());
  return text ? text->v_strs : QStringList();
}

class PrintParamsDialog : public ::testing::Test {
protected:
  void SetUp() override {
    tamber::test::EnsureMessageCatalogues();
    ASSERT_TRUE(dir.isValid());
    CTPrintParams::ReleasePageDecorations();
    Store(QStringLiteral("Old Ltd"), QString());
  }
  void TearDown() override {
    CTPrintParams::ReleasePageDecorations();
    std::unique_ptr<QSettings> s = CTSettings::Open(false, false);
    for (const char* v : {"DisLine1", "DisLine2", "DisLine3", "DisLogo"})
      s->remove(QLatin1String(v));
  }
  static void Store(const QString& szLine1, const QString& szLogo) {
    CTPrintParams::WritePrintRegValue(QStringLiteral("DisLine1"), szLine1);
    CTPrintParams::WritePrintRegValue(QStringLiteral("DisLogo"), szLogo);
  }
  // A picture file of the temporary folder.
  QString Picture(const QString& szName, int nWidth, int nHeight) {
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString path = dir.filePath(szName);
    EXPECT_TRUE(image.save(path));
    return path;
  }
  QString File(const QString& szName, const QByteArray& bytes) {
    const QString path = dir.filePath(szName);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  int Run(const std::function<void(TDlgPrintParams&)>& pPlay) {
    CTDialogRunnerGuard runner(
        [&](TBasicDialog& d) { return dialogplay::Play(d, pPlay, stillOpen); });
    TDlgPrintParams dlg(nullptr);
    return RunDialog(dlg);
  }

  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  CTScriptedFileChooser chooser;
  QTemporaryDir dir;
  bool stillOpen = false;
};

}  // namespace

// The logo may be 590 x 236 pixels at most; a larger one is refused with message 14 and
// nothing is stored.
TEST_F(PrintParamsDialog, TheLogoSizeLimit) {
  const struct {
    int width, height;
    bool accepted;
  } cases[] = {{590, 236, true}, {591, 236, false}, {590, 237, false}, {20, 10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    Store(QStringLiteral("Old Ltd"), QString());
    presenter.Clear();
    const QString logo =
        Picture(QStringLiteral("logo-%1x%2.png").arg(c.width).arg(c.height), c.width, c.height);
    chooser.Answer(logo);
    const int code = Run([&](TDlgPrintParams& d) {
      Type(d.Txt_Line1, QStringLiteral("New Ltd"));
      QTest::mouseClick(d.Btn_Browse, Qt::LeftButton);
      EXPECT_EQ(d.Lbl_Width->text(), QString::number(c.width));
      EXPECT_EQ(d.Lbl_Height->text(), QString::number(c.height));
      EXPECT_EQ(d.Lbl_MaxWidth->text(), QStringLiteral("590"));
      EXPECT_EQ(d.Lbl_MaxHeight->text(), QStringLiteral("236"));
      EXPECT_FALSE(d.Logo().isNull());
      ClickOK(d);
    });
    if (c.accepted) {
      EXPECT_EQ(code, 1);
      EXPECT_TRUE(presenter.ShownNumbers().empty());
      EXPECT_EQ(Stored("DisLogo"), logo);
      EXPECT_EQ(Stored("DisLine1"), QStringLiteral("New Ltd"));
    } else {
      EXPECT_TRUE(stillOpen);
      ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{14});
      EXPECT_EQ(presenter.Last().text, QStringLiteral("Maximum bitmap size is 590x236 pixels"));
      EXPECT_TRUE(Stored("DisLogo").isEmpty());
      EXPECT_EQ(Stored("DisLine1"), QStringLiteral("Old Ltd"));
    }
  }
}

// The lines are stored without leading and trailing blanks; the report built next takes them,
// while Cancel leaves the kept decoration and the stored values alone.
TEST_F(PrintParamsDialog, TrimmedLinesAndTheKeptDecoration) {
  EXPECT_EQ(FooterLines(), (QStringList{"Old Ltd", "", ""}));
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    const int code = Run([&](TDlgPrintParams& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Parameters"));
      EXPECT_EQ(d.Pgc_Main->tabText(0), QStringLiteral("Report Headers and Footers"));
      EXPECT_EQ(d.Txt_Line1->text(), QStringLiteral("Old Ltd"));
      EXPECT_EQ(d.Txt_Line2->toolTip(), QStringLiteral("Line 2 of name and address"));
      Type(d.Txt_Line1, QStringLiteral("  Corner Shop  "));
      Type(d.Txt_Line2, QStringLiteral("\t12 High Street "));
      Type(d.Txt_Line3, QStringLiteral("   "));
      ok ? ClickOK(d) : ClickCancel(d);
    });
    EXPECT_EQ(code, ok ? 1 : 2);
    if (ok) {
      EXPECT_EQ(Stored("DisLine1"), QStringLiteral("Corner Shop"));
      EXPECT_EQ(Stored("DisLine2"), QStringLiteral("12 High Street"));
      EXPECT_EQ(Stored("DisLine3"), QString());
      EXPECT_EQ(FooterLines(), (QStringList{"Corner Shop", "12 High Street", ""}));
    } else {
      EXPECT_EQ(Stored("DisLine1"), QStringLiteral("Old Ltd"));
      EXPECT_EQ(FooterLines(), (QStringList{"Old Ltd", "", ""}));
    }
  }
}

// The logos Qt reads show their size and preview; a stored metafile (no reader here) or a file
// that is gone shows no logo, and the dialog is still confirmed with it. "Clear" is enabled
// only while a logo is set, and the file dialog offers only formats that are read.
TEST_F(PrintParamsDialog, LogosReadOrNot) {
  const QString svg = File(QStringLiteral("logo.svg"),
                           "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='40'>"
                           "<rect width='120' height='40' fill='teal'/></svg>");
  const QString emf = File(QStringLiteral("logo.emf"),
                           QByteArray("\x01\x00\x00\x00\x6c\x00\x00\x00", 8) + QByteArray(100, 0));
  const QString bmp = Picture(QStringLiteral("logo.bmp"), 300, 100);
  const struct {
    const char* what;
    QString file;
    int width, height;  // 0: no logo
  } cases[] = {{"svg", svg, 120, 40},
               {"bmp", bmp, 300, 100},
               {"metafile", emf, 0, 0},
               {"gone", dir.filePath(QStringLiteral("gone.png")), 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Store(QStringLiteral("Old Ltd"), c.file);
    presenter.Clear();
    const int code = Run([&](TDlgPrintParams& d) {
      EXPECT_EQ(d.Lbl_FileName->toolTip(), c.file);
      EXPECT_TRUE(d.Btn_Clear->isEnabled());
      EXPECT_EQ(d.Logo().isNull(), c.width == 0);
      EXPECT_EQ(d.Lbl_Width->text(), c.width ? QString::number(c.width) : QString());
      EXPECT_EQ(d.Lbl_Height->text(), c.height ? QString::number(c.height) : QString());
      if (c.width) {
        const double ppi = d.Img_Preview->logicalDpiX();
        EXPECT_EQ(d.PreviewRect().width(), qRound(c.width * ppi / 300));
      }
      ClickOK(d);
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(presenter.ShownNumbers().empty());
    EXPECT_EQ(Stored("DisLogo"), c.file);
  }
  // Clear, and the file dialog's offer.
  Run([](TDlgPrintParams& d) {
    QTest::mouseClick(d.Btn_Clear, Qt::LeftButton);
    EXPECT_FALSE(d.Btn_Clear->isEnabled());
    EXPECT_TRUE(d.Lbl_Width->text().isEmpty());
    EXPECT_TRUE(d.Logo().isNull());
    QTest::mouseClick(d.Btn_Browse, Qt::LeftButton);  // cancelled: still none
    EXPECT_TRUE(d.LogoFile().isEmpty());
    ClickOK(d);
  });
  EXPECT_TRUE(Stored("DisLogo").isEmpty());
  ASSERT_EQ(chooser.requests.size(), 1u);
  const SFileChooserRequest& req = chooser.requests[0];
  EXPECT_EQ(req.title, QStringLiteral("Select Logo"));
  EXPECT_EQ(req.defaultSuffix, QStringLiteral("bmp"));
  EXPECT_EQ(req.folder,
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Logos")));
  for (const char* offered : {"*.bmp", "*.jpg", "*.png", "*.svg"})
    EXPECT_TRUE(req.filter.contains(QLatin1String(offered))) << offered;
  EXPECT_FALSE(req.filter.contains(QStringLiteral("*.emf")));
}

// A settings file that cannot be written: OK says so with a numbered warning, and the confirmed
// lines still reach the next report of this run.
TEST_F(PrintParamsDialog, AnUnwritableSettingsFileIsSaidAndTheLinesStay) {
  const QString file = CTPrintParams::SettingsFileName();
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file belongs: never writable
  const int code = Run([](TDlgPrintParams& d) {
    Type(d.Txt_Line1, QStringLiteral("Corner Shop"));
    ClickOK(d);
  });
  ASSERT_TRUE(QDir(file).removeRecursively());
  EXPECT_EQ(code, 1);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10544});
  EXPECT_TRUE(presenter.Last().text.contains(file)) << presenter.Last().text.toStdString();
  EXPECT_EQ(CTPrintParams::GetLine1(), QStringLiteral("Corner Shop"));
  EXPECT_EQ(FooterLines(), (QStringList{"Corner Shop", "", ""}));
  // Written once the file can be written again.
  EXPECT_TRUE(
      CTPrintParams::WritePrintRegValue(QStringLiteral("DisLine1"), QStringLiteral("Later")));
  EXPECT_EQ(Stored("DisLine1"), QStringLiteral("Later"));
}

// The footer's centre takes the distributor lines of the about box as the glossary fills them;
// a line left unfilled is empty.
TEST_F(PrintParamsDialog, TheAboutBoxLinesAsTheGlossaryFillsThem) {
  EXPECT_EQ(TDlgPrintParams::AboutBoxDistributorLines(), (QStringList{"", "", ""}));
  TBasicDialog::SetLoadedHook([](QWidget* pForm) {
    if (auto* l = pForm->findChild<QLabel*>(QStringLiteral("Lbl_Distrib1")))
      l->setText(QStringLiteral("North Air Distribution"));
    if (auto* l = pForm->findChild<QLabel*>(QStringLiteral("Lbl_Distrib3")))
      l->setText(QStringLiteral("Harbour Road 3"));
  });
  const QStringList lines = TDlgPrintParams::AboutBoxDistributorLines();
  TBasicDialog::SetLoadedHook(nullptr);
  EXPECT_EQ(lines, (QStringList{"North Air Distribution", "", "Harbour Road 3"}));
}

// The Preferences dialog's "Reports" tab opens the print parameters.
TEST_F(PrintParamsDialog, OpenedFromThePreferences) {
  TU_Form::InitializeUnits();
  std::vector<QString> shown;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    shown.push_back(d.objectName());
    if (auto* prefs = dynamic_cast<TFrm_Preferences*>(&d)) {
      d.show();
      prefs->Pgc_Main->setCurrentWidget(prefs->Tsh_Reports);
      EXPECT_TRUE(prefs->Btn_RptDistrib->isEnabled());
      QTest::mouseClick(prefs->Btn_RptDistrib, Qt::LeftButton);
    }
    d.reject();
    return 2;
  });
  TFrm_Preferences prefs(nullptr, nullptr);
  RunDialog(prefs);
  EXPECT_EQ(shown, (std::vector<QString>{"Frm_Preferences", "DlgPrintParams"}));
}

// The user's check: the dialog with lines and a logo.
TEST(UserCheck, PrintParametersDialog) {
  tamber::test::EnsureMessageCatalogues();
  QTemporaryDir dir;
  const QString logo = dir.filePath(QStringLiteral("distributor.svg"));
  {
    QFile f(logo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<svg xmlns='http://www.w3.org/2000/svg' width='480' height='160'>"
        "<rect width='480' height='160' rx='20' fill='#1f4e79'/>"
        "<circle cx='80' cy='80' r='50' fill='#f0a030'/>"
        "<rect x='160' y='50' width='280' height='24' fill='white'/>"
        "<rect x='160' y='90' width='200' height='18' fill='#9cc3e6'/></svg>");
  }
  CTPrintParams::WritePrintRegValue(QStringLiteral("DisLine1"),
                                    QStringLiteral("Corner Climate Ltd"));
  CTPrintParams::WritePrintRegValue(QStringLiteral("DisLine2"), QStringLiteral("12 High Street"));
  CTPrintParams::WritePrintRegValue(QStringLiteral("DisLine3"), QStringLiteral("Northtown"));
  CTPrintParams::WritePrintRegValue(QStringLiteral("DisLogo"), logo);
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  TDlgPrintParams dlg(nullptr);
  dlg.Prepare();
  const QString picture = usercheck::KeepPicture(&dlg, QStringLiteral("print-parameters"));
  EXPECT_EQ(picture.isEmpty(), !usercheck::KeepsPictures());
  std::unique_ptr<QSettings> s = CTSettings::Open(false, false);
  for (const char* v : {"DisLine1", "DisLine2", "DisLine3", "DisLogo"}) s->remove(QLatin1String(v));
}
