// The page header and footer of every report page, built from the print parameters of the
// settings: the zones in their order, one kept object until it is released, and the whole
// decoration through the RTF writer with a logo of each kind Qt reads (and one it does not).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include "base/Settings.h"
#include "report/DecorationDefinition.h"
#include "report/PrintParams.h"
#include "report/RTFOutput.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/MessageCatalogues.h"

namespace {

void StorePrintParams(const QString& szLine1, const QString& szLine2, const QString& szLine3,
                      const QString& szLogo) {
  CTPrintParams::WritePrintRegValue(QStringLiteral("DisLine1"), szLine1);
  CTPrintParams::WritePrintRegValue(QStringLiteral("DisLine2"), szLine2);
  CTPrintParams::WritePrintRegValue(QStringLiteral("DisLine3"), szLine3);
  CTPrintParams::WritePrintRegValue(QStringLiteral("DisLogo"), szLogo);
}

class PageDecorations : public ::testing::Test {
protected:
  void SetUp() override {
    tamber::test::EnsureMessageCatalogues();
    CTPrintParams::ReleasePageDecorations();
    CTPrintParams::SetAboutLinesSource([] {
      return QStringList{QStringLiteral("About 1"), QStringLiteral("About 2")};
    });
  }
  void TearDown() override {
    CTPrintParams::ReleasePageDecorations();
    CTPrintParams::SetAboutLinesSource(nullptr);
    std::unique_ptr<QSettings> s = CTSettings::Open(false, false);
    for (const char* v : {"DisLine1", "DisLine2", "DisLine3", "DisLogo"})
      s->remove(QLatin1String(v));
  }
  // A page of text written with the kept decoration.
  static QByteArray Report() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
      CTRTFOutput out = report_test::MakeWriter(buffer, CTPrintParams::GetPageDecorations());
      out.TextWrite(QStringLiteral("Body"));
      out.TextWriteln();
      out.Close();
    }
    return bytes;
  }
  // The RTF group that starts with szStart ("{\\header", "{\\footer"), braces balanced.
  static QByteArray Group(const QByteArray& rtf, const char* szStart) {
    const qsizetype at = rtf.indexOf(szStart);
    if (at < 0) return {};
    int depth = 0;
    for (qsizetype i = at; i < rtf.size(); ++i) {
      if (rtf[i] == '{') ++depth;
      if (rtf[i] == '}' && --depth == 0) return rtf.mid(at, i - at + 1);
    }
    return {};
  }
  QTemporaryDir dir;
};

TEST_F(PageDecorations, HeaderAndFooterZonesInTheirOrder) {
  StorePrintParams(QStringLiteral("Distrib Ltd"), QStringLiteral("1 Road"), QString(),
                   QStringLiteral("/logos/d.png"));
  const CTDecorationDefinition* def = CTPrintParams::GetPageDecorations();
  ASSERT_NE(def, nullptr);
  EXPECT_TRUE(def->GetHasTopSepLine());
  EXPECT_TRUE(def->GetHasBotSepLine());
  EXPECT_TRUE(def->GetHasFrame());
  EXPECT_TRUE(def->GetMustPrintFooterLine());
  EXPECT_EQ(def->GetFooterLine(), TBaseMsg::GetUnicodeString(0, QStringList{"Tamber Selection"}));
  EXPECT_TRUE(def->GetFooterLine().contains(QStringLiteral("The Tamber Selection program")));

  const auto& top = def->DecorationListFor(true);
  ASSERT_EQ(top.size(), 3u);
  const auto* maker = dynamic_cast<const CTPreloadedGraphicDecoration*>(top[0].get());
  const auto* file = dynamic_cast<const CTGraphicDecoration*>(top[1].get());
  const auto* distrib = dynamic_cast<const CTPreloadedGraphicDecoration*>(top[2].get());
  ASSERT_TRUE(maker && file && distrib);
  EXPECT_EQ(dynamic_cast<const CTPreloadedGraphicDecoration*>(top[1].get()), nullptr);
  EXPECT_EQ(file->v_fileName, QStringLiteral("/logos/d.png"));
  for (const auto* z : {static_cast<const CTGraphicDecoration*>(maker), file,
                        static_cast<const CTGraphicDecoration*>(distrib)}) {
    EXPECT_EQ(z->v_width, 50);
    EXPECT_EQ(z->v_height, 20);
    EXPECT_EQ(z->v_topOffset, 0);
  }
  // The program has no built-in pictures of these names: empty pictures the writer skips.
  EXPECT_TRUE(maker->GetGraphic() && maker->GetGraphic()->IsEmpty());

  const auto& bottom = def->DecorationListFor(false);
  ASSERT_EQ(bottom.size(), 3u);
  const auto* lines = dynamic_cast<const CTTextDecoration*>(bottom[0].get());
  const auto* about = dynamic_cast<const CTTextDecoration*>(bottom[1].get());
  const auto* page = dynamic_cast<const CTPageNrDecoration*>(bottom[2].get());
  ASSERT_TRUE(lines && about && page);
  EXPECT_EQ(lines->v_strs, (QStringList{"Distrib Ltd", "1 Road", ""}));
  EXPECT_EQ(lines->v_alignment, THorAlign::Left);
  EXPECT_EQ(about->v_strs, (QStringList{"About 1", "About 2", ""}));
  EXPECT_EQ(about->v_alignment, THorAlign::Center);
  EXPECT_EQ(lines->v_topOffset, 1.0);
  EXPECT_EQ(page->v_capMsgNr, 1);
  EXPECT_EQ(page->v_strs.size(), 3);
}

// One object for every report until it is released; then the values of that moment.
TEST_F(PageDecorations, KeptUntilReleased) {
  StorePrintParams(QStringLiteral("Old"), QString(), QString(), QString());
  const CTDecorationDefinition* first = CTPrintParams::GetPageDecorations();
  StorePrintParams(QStringLiteral("New"), QString(), QString(), QString());
  EXPECT_EQ(CTPrintParams::GetPageDecorations(), first);
  EXPECT_TRUE(Report().contains("Old"));
  CTPrintParams::ReleasePageDecorations();
  const QByteArray rtf = Report();
  EXPECT_TRUE(Group(rtf, "{\\footer").contains("New"));
  EXPECT_FALSE(rtf.contains("Old"));
}

// The report pages through the RTF writer: the header holds the logo when Qt reads its file
// (PNG, BMP, JPEG, SVG) and nothing in its centre otherwise (no file, a metafile, a file that
// is gone); the footer holds the distributor's and the about box's lines and the page number.
TEST_F(PageDecorations, ThroughTheRtfWriter) {
  QImage logo(60, 24, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  for (const char* fmt : {"png", "bmp", "jpg"})
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.") + QLatin1String(fmt)), fmt));
  {
    QFile svg(dir.filePath(QStringLiteral("logo.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(
        "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='40'>"
        "<rect x='0' y='0' width='120' height='40' fill='navy'/></svg>");
    QFile emf(dir.filePath(QStringLiteral("logo.emf")));
    ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
    emf.write(QByteArray("\x01\x00\x00\x00\x6c\x00\x00\x00", 8) + QByteArray(100, '\0'));
  }
  const struct {
    const char* file;
    bool picture;
  } cases[] = {{"logo.png", true},  {"logo.bmp", true},  {"logo.jpg", true}, {"logo.svg", true},
               {"logo.emf", false}, {"gone.png", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = *c.file ? dir.filePath(QString::fromLatin1(c.file)) : QString();
    StorePrintParams(QStringLiteral("Distrib Ltd"), QStringLiteral("  "), QStringLiteral("Town"),
                     path);
    CTPrintParams::ReleasePageDecorations();
    const QByteArray rtf = Report();
    const QByteArray header = Group(rtf, "{\\header");
    const QByteArray footer = Group(rtf, "{\\footer");
    ASSERT_FALSE(header.isEmpty());
    ASSERT_FALSE(footer.isEmpty());
    EXPECT_EQ(header.contains("\\pict"), c.picture);
    EXPECT_TRUE(footer.contains("Distrib Ltd"));
    EXPECT_TRUE(footer.contains("Town"));
    EXPECT_TRUE(footer.contains("About 1"));
    EXPECT_TRUE(footer.contains("PAGE"));
    EXPECT_TRUE(footer.contains("Corvane"));  // the footer line
    EXPECT_TRUE(rtf.contains("Body"));
  }
}

}  // namespace
