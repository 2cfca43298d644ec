// Every golden RTF document opened in a word processor: converted headless to plain text
// and to PDF (one run for all files per format), its texts, table cells, page footer,
// page size and pictures checked. Skipped when no word processor is installed.

#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

using namespace report_test;

namespace {

QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 180000) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(program, args);
  if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return QString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

class RtfInWordProcessor : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    RegisterBaseMessages();
    s_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    s_pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    s_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    s_pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (s_soffice.isEmpty() || s_pdfinfo.isEmpty() || s_pdftotext.isEmpty() ||
        s_pdfimages.isEmpty())
      return;
    s_dir = std::make_unique<QTemporaryDir>();
    const QString dir = s_dir->path();
    QStringList files;
    for (const GoldenDocument& doc : GoldenDocuments()) {
      const QString path =
          dir + QStringLiteral("/") + QString::fromLatin1(doc.name) + QStringLiteral(".rtf");
      QFile::copy(
          DataDir() + QStringLiteral("/") + QString::fromLatin1(doc.name) + QStringLiteral(".rtf"),
          path);
      files << path;
    }
    const QString profile = QUrl::fromLocalFile(dir + QStringLiteral("/profile")).toString();
    for (const char* format : {"txt:Text (encoded):UTF8", "pdf"}) {
      const QString target = QString::fromLatin1(format).section(u':', 0, 0);
      QStringList args = {QStringLiteral("-env:UserInstallation=") + profile,
                          QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--convert-to"),
                          QString::fromLatin1(format),
                          QStringLiteral("--outdir"),
                          dir + QStringLiteral("/") + target};
      RunTool(s_soffice, args + files);
    }
    s_ready = true;
  }
  static void TearDownTestSuite() { s_dir.reset(); }

  void SetUp() override {
    if (s_soffice.isEmpty())
      GTEST_SKIP()
          << "soffice (LibreOffice Writer) is not installed: the RTF files were not opened";
    if (!s_ready)
      GTEST_SKIP() << "pdfinfo, pdftotext or pdfimages (poppler-utils) is not installed";
  }

  static QString Converted(const char* name, const char* ext) {
    return s_dir->path() + QStringLiteral("/") + QString::fromLatin1(ext) + QStringLiteral("/") +
           QString::fromLatin1(name) + QStringLiteral(".") + QString::fromLatin1(ext);
  }
  static QString Text(const char* name) {
    return QString::fromUtf8(ReadFile(Converted(name, "txt")));
  }
  static QString PdfText(const char* name) {
    return RunTool(s_pdftotext,
                   {QStringLiteral("-layout"), Converted(name, "pdf"), QStringLiteral("-")});
  }

  static void TextsSurviveEscaping();
  static void TableCellsAndHeadingsInOrder();
  static void PageDecorationsOnEveryPage();
  static void EveryDocumentIsA4();
  static void PicturesArePlacedAtTheirScale();

  static inline QString s_soffice, s_pdfinfo, s_pdftotext, s_pdfimages;
  static inline std::unique_ptr<QTemporaryDir> s_dir;
  static inline bool s_ready = false;
};

void RtfInWordProcessor::TextsSurviveEscaping() {
  const QString text = Text("escaping");
  ASSERT_FALSE(text.isEmpty()) << "escaping.rtf was not converted";
  EXPECT_TRUE(text.contains(QStringLiteral("Braces and backslash: a{b}\\c")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Euro \u20AC, fullwidth \uFF01, alpha \u03B1")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Latin-1: \u00A0\u00C0\u00E9\u00FC\u00FF")));
  // C1 controls come back as themselves, never as Windows-1252 letters.
  EXPECT_TRUE(text.contains(QStringLiteral("C1 controls: [") + QChar(0x80) + QChar(0x9F) +
                            QStringLiteral("]")));
  EXPECT_TRUE(text.contains(QStringLiteral("Dropped: [] tab: [\t]")));
  EXPECT_TRUE(text.contains(QStringLiteral("First line\nSecond line")));
  EXPECT_TRUE(text.contains(QStringLiteral("bold red italic")));
  EXPECT_TRUE(text.contains(QStringLiteral("centred")));
}

void RtfInWordProcessor::TableCellsAndHeadingsInOrder() {
  const QString table = Text("table");
  const QStringList cells = {QStringLiteral("Material list"),
                             QStringLiteral("Model"),
                             QStringLiteral("Description"),
                             QStringLiteral("Quantity"),
                             QStringLiteral("OU-280"),
                             QStringLiteral("Outdoor unit"),
                             QStringLiteral("1"),
                             QStringLiteral("IU-25"),
                             QStringLiteral("Indoor unit,\nwall mounted"),
                             QStringLiteral("4"),
                             QStringLiteral("Total"),
                             QStringLiteral("5")};
  qsizetype at = 0;
  for (const QString& cell : cells) {
    const qsizetype found = table.indexOf(cell, at);
    ASSERT_GE(found, 0) << "cell \"" << cell.toStdString() << "\" missing or out of order in:\n"
                        << table.toStdString();
    at = found + cell.size();
  }
  const QString headings = Text("headings");
  at = 0;
  for (const char* line :
       {"Report title", "Report subtitle", "1. Heading level 0", "2. Heading level 1",
        "Text pending before the next heading", "2.1. Heading level 2", "2.1.1. Heading level 3",
        "2.1.1.1. Heading level 4", "Heading without number", "Closing text"}) {
    const qsizetype found = headings.indexOf(QString::fromLatin1(line), at);
    ASSERT_GE(found, 0) << "\"" << line << "\" missing or out of order in:\n"
                        << headings.toStdString();
    at = found;
  }
}

void RtfInWordProcessor::PageDecorationsOnEveryPage() {
  const QString text = PdfText("decorations");
  for (const char* expected :
       {"Corvane distribution", "1 Harbour Road", "Project Riverside offices",
        "Only the data published in the data book are correct.", "Riverside offices", "Page 1",
        "Page 2", "Body text on the first page.", "Body text on the second page."})
    EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << " missing in:\n"
                                                              << text.toStdString();
  // The page number stands on the footer line, right of the footer text.
  const QStringList lines = text.split(u'\n');
  const auto footer = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
    return line.contains(QStringLiteral("Page 1"));
  });
  ASSERT_NE(footer, lines.end());
  EXPECT_TRUE(footer->contains(QStringLiteral("Riverside offices")));
  EXPECT_LT(footer->indexOf(QStringLiteral("Riverside offices")),
            footer->indexOf(QStringLiteral("Page 1")));
}

void RtfInWordProcessor::EveryDocumentIsA4() {
  for (const GoldenDocument& doc : GoldenDocuments()) {
    const QString info = RunTool(s_pdfinfo, {Converted(doc.name, "pdf")});
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595\\.\\d* x 841\\.\\d* pts \\(A4\\)"))))
        << doc.name << ":\n"
        << info.toStdString();
  }
}

void RtfInWordProcessor::PicturesArePlacedAtTheirScale() {
  // pdfimages -list: page num type width height ... x-ppi y-ppi ...
  auto images = [](const char* name) {
    QStringList rows;
    for (const QString& line :
         RunTool(s_pdfimages, {QStringLiteral("-list"), Converted(name, "pdf")}).split(u'\n')) {
      const QStringList fields = line.simplified().split(u' ');
      if (fields.size() > 13 && fields[2] == QStringLiteral("image"))
        rows << fields[3] + u'x' + fields[4] + u'@' + fields[12];
    }
    return rows;
  };
  // A drawing at scale 1 covers width / 120 inch (120 pixels: one inch); an image at 0.5
  // half of that; the header logo at 0.4.
  EXPECT_EQ(images("picture"),
            (QStringList{QStringLiteral("120x80@120"), QStringLiteral("40x20@240"),
                         QStringLiteral("60x40@120")}));
  EXPECT_TRUE(Text("picture").contains(QStringLiteral("Caption under the picture")));
  const QStringList logos = images("decorations");
  ASSERT_EQ(logos.size(), 2);  // one header per page
  EXPECT_EQ(logos[0], QStringLiteral("40x20@300"));
}

// One test, so that the word processor runs once per format for all documents.
TEST_F(RtfInWordProcessor, GoldenDocumentsOpenWithoutLoss) {
  {
    SCOPED_TRACE("TextsSurviveEscaping");
    TextsSurviveEscaping();
  }
  {
    SCOPED_TRACE("TableCellsAndHeadingsInOrder");
    TableCellsAndHeadingsInOrder();
  }
  {
    SCOPED_TRACE("PageDecorationsOnEveryPage");
    PageDecorationsOnEveryPage();
  }
  {
    SCOPED_TRACE("EveryDocumentIsA4");
    EveryDocumentIsA4();
  }
  {
    SCOPED_TRACE("PicturesArePlacedAtTheirScale");
    PicturesArePlacedAtTheirScale();
  }
}

}  // namespace

namespace {

// A reader that knows no Unicode escapes still gets braces, backslash and Latin-1 letters.
TEST(RtfInPlainReader, LatinTextWithoutUnicodeEscapes) {
  const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
  if (unrtf.isEmpty()) GTEST_SKIP() << "unrtf is not installed: the plain reader was not tried";
  // Its text output is Latin-1.
  QProcess process;
  process.start(unrtf, {QStringLiteral("--text"), DataDir() + QStringLiteral("/escaping.rtf")});
  ASSERT_TRUE(process.waitForFinished(60000));
  const QString text = QString::fromLatin1(process.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Braces and backslash: a{b}\\c"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Latin-1: \u00A0\u00C0\u00E9\u00FC\u00FF")))
      << text.toStdString();
}

}  // namespace
