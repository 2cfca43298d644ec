// Every golden RTF document opened in a word processor: converted headless to plain text
// and to PDF (one run for all files per format), its texts, table cells, page footer,
// page size and pictures checked. The report of a project on the sample catalogue goes
// through the same PDF run: kept with its PDF in the build's test-artefacts folder, its
// tables are checked word by word against the paper. Skipped when no word processor is
// installed.

#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "report/MaterialList.h"
#include "report/RefrigerantCharge.h"
#include "tests/report/MaterialSample.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

using namespace report_test;

namespace {

// Converts RTF files with LibreOffice once for the whole suite and then checks what a reader would
// see. SetUpTestSuite finds the tools, copies the golden files, writes the sample report and the
// wide table, and runs the word processor twice, for text and for PDF; the results lie in folders
// that the static members point to. The checks are static functions that read those results, some
// through the poppler tools, and a single test calls them one after another. A failed conversion
// shows up as empty text or an empty layout, which the checks meet. A separate test tries a simple
// RTF reader on the kept escaping document.
const QString kSampleReport = QStringLiteral("sample-report");
// The page header of the sample report: letters beyond Latin-1, Latin-1 letters right after
// a Unicode escape, and the characters the writer escapes.
const QString kHeaderCity =
    QString::fromUtf8("\u0141\u00F3d\u017A {x} \\ \u03A9\u03BC\u03AD\u03B3\u03B1");
const QString kHeaderLine =
    QString::fromUtf8("Projekt \u017B\u00F3\u0142w \u2013 \u041C\u043E\u0441\u043A\u0432\u0430");

// The folder is set by the build. It is created on demand, and mkpath also succeeds when it
// exists, so callers need no order among themselves.
QString ArtefactsDir() {
  const QString dir = QStringLiteral(TAMBER_ARTEFACTS);
  QDir().mkpath(dir);
  return dir;
}

// What the sample report must show: the words of its tables and its systems' headings.
struct SampleReportContent {
  // Collected from the tables in memory and not from the RTF, so that they can serve as the
  // expectation for what arrives in the PDF. Repeated words stay in the list.
  QStringList tableWords;
  QStringList systemHeadings;
  QStringList lastTableOfSystem;  // a text of each system's last table
};

// The report of a project on the sample catalogue, as the report button writes it: the
// overall material list, then per system its list, charge and piping limitations, each
// system on a new page; a page header and footer around every page.
bool WriteSampleReport(const QString& path, SampleReportContent& content) {
  matsample::SampleProject p;
  // A false return means that the report was not written. The caller keeps it, and the checks on
  // the sample report fail with that message instead of reading a PDF.
  if (!p.connected || !p.cached) return false;
  auto* ou1 = p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-10"));
  auto* ou2 = p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-22"));
  if (!ou1 || !ou2) return false;
  Cls_DuvOutPlacement* sys1 = p.System(QStringLiteral("OU1"), ou1);
  for (const char* m : {"CSA25", "CSA25", "WMA40"})
    p.Unit(p.Model<Cls_IndoorUnit>(QString::fromLatin1(m)), sys1);
  // Sizing the system yields the top node of its piping, which the lengths below are set on, so it
  // has to come first.
  Cls_DuvPipingNode* top = matsample::SampleProject::Size(sys1);
  if (!top) return false;
  sys1->SetManualLengths(true);
  sys1->Update();
  int i = 0;
  // The branches get 10, 15, 20 and so on in the order in which they are visited, so their lengths
  // differ from each other.
  top->ForEachInBranch([&](Cls_DuvPipingNode* n) { n->SetBranchLength(10 + 5 * i++); });
  Cls_DuvOutPlacement* sys2 = p.System(QStringLiteral("OU2"), ou2);
  p.Unit(p.Model<Cls_IndoorUnit>(QStringLiteral("WMA40")), sys2);
  p.Unit(p.Model<Cls_IndoorUnit>(QStringLiteral("WMA40")), sys2);
  matsample::SampleProject::Size(sys2);
  RegisterBaseMessages();

  // The cell texts are split at any white space, line breaks included, because the PDF is later
  // read word by word.
  auto addWords = [&](const CTDocTable& t) {
    for (int r = 0; r < t.GetNbRows(); ++r)
      for (int c = 0; c < t.GetNbColumns(); ++c)
        content.tableWords << t.GetText(c, r).split(QRegularExpression(QStringLiteral("\\s+")),
                                                    Qt::SkipEmptyParts);
  };
  // One table is filled again and again; its words have to be taken before the next fill replaces
  // them.
  CTDocTable t(1, 1);
  MaterialList::FillDocTableForMaterialList(p.project.get(), t, nullptr, false, true, true);
  addWords(t);
  ObjectList systems;
  for (Cls_DuvOutPlacement* sys : {sys1, sys2}) {
    systems.Add(sys);
    content.systemHeadings << sys->GetName() + QStringLiteral(" - ") + sys->GetModelName(false);
    ObjectList one;
    one.Add(sys);
    MaterialList::FillDocTableForMaterialList(p.project.get(), t, &one, false, true, false);
    // The systems belong to the project. The list is emptied before it goes out of scope, so that
    // its destruction finds no system in it.
    one.Clear();
    addWords(t);
    RefrigerantCharge::FillLimitsTable(t, sys);
    addWords(t);
    RefrigerantCharge::FillPipeCapacitiesTable(t, sys);
    addWords(t);
    // The first cell of the last row. It stands at the very end of the system's section and later
    // tells on which page that section stops.
    content.lastTableOfSystem << t.GetText(0, t.GetNbRows() - 1);
  }

  CTDecorationDefinition decorations;
  decorations.AddTextZone(true, 1.0, {QStringLiteral("Corvane distribution"), kHeaderCity},
                          THorAlign::Left);
  decorations.AddPageNrZone(true, 1.0, 1, 0);
  decorations.SetHeaderLine(kHeaderLine);
  decorations.AddTextZone(false, 1.0, {kHeaderCity}, THorAlign::Left);
  decorations.AddPageNrZone(false, 1.0, 1, 0);
  const int result =
      WriteRTFFile(path, QStringLiteral("Tamber Selection"), &decorations, CTRTFPageSize::Report(),
                   [&](CTRTFOutput& writer) {
                     CTDocTable table(1, 1);
                     // The null list stands for the whole project. The second call passes the
                     // systems and writes a section for each of them, and the page break in
                     // between keeps the overall list apart.
                     MaterialList::DoMaterialList(p.project.get(), writer, table, nullptr, false,
                                                  true, false, true, false);
                     writer.NewPage();
                     MaterialList::DoMaterialList(p.project.get(), writer, table, &systems, true,
                                                  true, false, true, true);
                   });
  // The list is needed until the report is written, so it is emptied only here and not earlier.
  systems.Clear();
  return result == 0;
}

// A table far wider than the page: words of 150 letters, a long description and numbers.
void WriteWideTable(const QString& path) {
  QString word;
  // 15 times 10 letters make a word of 150 with no place to break it, so it can fit a column just
  // by being cut into lines.
  for (int i = 0; i < 15; ++i) word += QStringLiteral("Abcdefghij");
  WriteRTFFile(path, QStringLiteral("Tamber Selection"), nullptr, CTRTFPageSize(),
               [&](CTRTFOutput& writer) {
                 CTDocTable t(4, 4, 0, 1);
                 for (int c = 0; c < 4; ++c)
                   t.SetText(c, 0, QStringList{"Model", "Description", "Qty", "Subtotal"}[c]);
                 t.SetText(0, 1, word);
                 t.SetText(1, 1,
                           QStringLiteral("Central controller, 64 groups, with a description "
                                          "long enough to need several lines in its column"));
                 t.SetText(2, 1, QStringLiteral("1"));
                 t.SetText(3, 1, QStringLiteral("1625"));
                 t.SetText(0, 2, QStringLiteral("CC-64"));
                 // Two such words with a single blank between them, so this cell has one regular
                 // place to wrap and has to break inside the words as well.
                 t.SetText(1, 2, word + u' ' + word);
                 t.SetText(2, 2, QStringLiteral("12.5/ft"));
                 t.SetText(3, 2, QStringLiteral("1217.35"));
                 t.SetText(0, 3, QStringLiteral("Total"), fsBold);
                 t.SetText(3, 3, QStringLiteral("57970"), fsBold);
                 t.SetHorAlignForColumn(2, THorAlign::Right);
                 t.SetHorAlignForColumn(3, THorAlign::Right);
                 // Called after the texts are set, as the column widths come from them. This is
                 // what makes the table wider than the page before the writer narrows it.
                 t.CalculatePixelSizes(0);
                 writer.PutDocTable(t);
               });
}

// Returns what the tool wrote to its standard output. A tool that cannot be started or runs longer
// than the time limit, 3 minutes by default, gives an empty string, which callers notice by the
// missing content. The exit code is not looked at.
QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 180000) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(program, args);
  if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
    // Waiting after the kill lets the process really end before the QProcess object is destroyed.
    process.kill();
    process.waitForFinished();
    return QString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of a PDF with their boxes (pdftotext -bbox), page by page.
struct PdfWord {
  // Counted from 0, and the index into pageWidths; messages add 1.
  int page;
  double xMin, xMax;
  QString text;
};
struct PdfLayout {
  // One entry per page, in points, so its size is also the number of pages.
  QList<double> pageWidths;
  QList<PdfWord> words;
  // The words of a page, joined by blanks.
  QString PageText(int page) const {
    // Joining with single blanks lets a text be found even when it wraps over two lines on the
    // page. It also means that a search text must not contain line breaks or double blanks.
    QStringList texts;
    for (const PdfWord& w : words)
      if (w.page == page) texts << w.text;
    return texts.join(u' ');
  }
  // The first page from `from` on whose words hold the text, -1 when none does.
  int PageOf(const QString& text, int from = 0) const {
    // A start beyond the last page skips the loop and ends in -1, as does a layout without pages.
    for (int page = from; page < pageWidths.size(); ++page)
      if (PageText(page).contains(text)) return page;
    return -1;
  }
};

PdfLayout ReadPdfLayout(const QString& pdftotext, const QString& pdf) {
  PdfLayout layout;
  const QString xhtml = RunTool(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  // Each match is either a page, with group 1 filled, or a word with groups 2 to 4. The y
  // positions are matched but not captured, because the checks look at the sides of the page only.
  static const QRegularExpression kTag(
      QStringLiteral("<page width=\"([0-9.]+)\"|<word xMin=\"([0-9.-]+)\" yMin=\"[0-9.-]+\" "
                     "xMax=\"([0-9.-]+)\" yMax=\"[0-9.-]+\">([^<]*)</word>"));
  for (const QRegularExpressionMatch& m : kTag.globalMatch(xhtml)) {
    // A page's tag comes before its words, so the page of a word is always the last one added: its
    // index is the size of pageWidths minus 1.
    if (m.capturedLength(1) > 0) {
      layout.pageWidths << m.captured(1).toDouble();
      continue;
    }
    QString text = m.captured(4);
    // The ampersand is replaced last. If it came first, the text "&amp;lt;", which stands for the
    // letters "&lt;", would turn into "<".
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    layout.words << PdfWord{static_cast<int>(layout.pageWidths.size()) - 1,
                            m.captured(2).toDouble(), m.captured(3).toDouble(), text};
  }
  return layout;
}

// Every word lies between the page's side margins (1.5 cm, 42.5 pt; a point of slack).
void ExpectWordsBetweenTheMargins(const PdfLayout& layout, const char* document) {
  // 1.5 cm / 2.54 x 72 is 42.5 pt. On a page 595.3 pt wide a word may therefore run from 41.5 to
  // 553.8 with the slack.
  constexpr double kMargin = 1.5 / 2.54 * 72;
  int outside = 0;
  for (const PdfWord& w : layout.words) {
    const double width = layout.pageWidths.value(w.page);
    if (w.xMin >= kMargin - 1 && w.xMax <= width - kMargin + 1) continue;
    // All words outside are counted, but just the first 10 get a message, since one table that is
    // too wide would otherwise fill the log.
    if (++outside <= 10)
      ADD_FAILURE() << document << ", page " << w.page + 1 << ": \"" << w.text.toStdString()
                    << "\" from " << w.xMin << " to " << w.xMax << " pt on a page of " << width;
  }
  EXPECT_EQ(outside, 0) << document << ": words outside the margins";
}

class RtfInWordProcessor : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    RegisterBaseMessages();
    s_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    s_pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    s_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    s_pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    // Returning here leaves s_ready false, and SetUp then skips the test with the reason. Nothing
    // has been written or converted at this point.
    if (s_soffice.isEmpty() || s_pdfinfo.isEmpty() || s_pdftotext.isEmpty() ||
        s_pdfimages.isEmpty())
      return;
    s_dir = std::make_unique<QTemporaryDir>();
    const QString dir = s_dir->path();
    QStringList files;
    for (const GoldenDocument& doc : GoldenDocuments()) {
      // The prefix keeps the golden files apart from the other documents, as their PDFs end up in
      // the same artefacts folder.
      const QString path =
          dir + QStringLiteral("/golden-") + QString::fromLatin1(doc.name) + QStringLiteral(".rtf");
      QFile::copy(
          DataDir() + QStringLiteral("/") + QString::fromLatin1(doc.name) + QStringLiteral(".rtf"),
          path);
      files << path;
    }
    const QString sample = ArtefactsDir() + u'/' + kSampleReport + QStringLiteral(".rtf");
    // The words and headings are gathered while the report is written, so s_sample and the file
    // describe the same project.
    s_sampleWritten = WriteSampleReport(sample, s_sample);
    const QString wide = ArtefactsDir() + QStringLiteral("/wide-table.rtf");
    WriteWideTable(wide);
    // No PDF of an earlier run may stand in for one that failed to convert.
    for (const QString& rtf : files + QStringList{sample, wide})
      QFile::remove(ArtefactsDir() + u'/' + QFileInfo(rtf).completeBaseName() +
                    QStringLiteral(".pdf"));
    // Its own profile, so that word processors of tests running at once do not meet.
    const QString profile = QUrl::fromLocalFile(dir + QStringLiteral("/profile")).toString();
    // The first format names LibreOffice's text filter with UTF-8 as its encoding; otherwise
    // letters beyond the system's encoding could be lost and look like faults of the RTF.
    for (const char* format : {"txt:Text (encoded):UTF8", "pdf"}) {
      const bool pdf = QByteArray(format) == "pdf";
      // Without windows and without the offer to restore documents, so that the program ends by
      // itself after the conversion.
      QStringList args = {QStringLiteral("-env:UserInstallation=") + profile,
                          QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--convert-to"),
                          QString::fromLatin1(format),
                          QStringLiteral("--outdir"),
                          pdf ? ArtefactsDir() : dir + QStringLiteral("/txt")};
      // All files of a format go into one call, as starting the word processor takes far longer
      // than converting a small document. The sample report and the wide table are converted to
      // PDF only.
      RunTool(s_soffice, args + files + (pdf ? QStringList{sample, wide} : QStringList{}));
    }
    // Says that the tools were found and the conversions were tried, not that they worked. Each
    // check has to look at its own output.
    s_ready = true;
  }
  // Removes the temporary folder with the copies, the text files and the profile. The PDFs stay,
  // as they lie in the artefacts folder.
  static void TearDownTestSuite() { s_dir.reset(); }

  void SetUp() override {
    if (s_soffice.isEmpty())
      GTEST_SKIP()
          << "soffice (LibreOffice Writer) is not installed: the RTF files were not opened";
    if (!s_ready)
      GTEST_SKIP() << "pdfinfo, pdftotext or pdfimages (poppler-utils) is not installed";
  }

  static QString Converted(const char* name, const char* ext) {
    // The text files are in the temporary folder and the PDFs in the artefacts folder, following
    // the --outdir of the two runs.
    const QString dir = QByteArray(ext) == "pdf" ? ArtefactsDir() : s_dir->path() + "/txt";
    return dir + QStringLiteral("/golden-") + QString::fromLatin1(name) + QStringLiteral(".") +
           QString::fromLatin1(ext);
  }
  static QString Text(const char* name) {
    return QString::fromUtf8(ReadFile(Converted(name, "txt")));
  }
  static QString PdfText(const char* name) {
    // With -layout, texts that stand side by side on the page come out on one line, which the
    // check of the footer relies on.
    return RunTool(s_pdftotext,
                   {QStringLiteral("-layout"), Converted(name, "pdf"), QStringLiteral("-")});
  }

  // Each check is a void function of its own, so an ASSERT that fails leaves just that check and
  // the following ones still run.
  static void TextsSurviveEscaping();
  static void TableCellsAndHeadingsInOrder();
  static void PageDecorationsOnEveryPage();
  static void EveryDocumentIsA4();
  static void PicturesArePlacedAtTheirScale();
  static void WideTablesFitThePage();
  static void SampleReportTablesInsideThePage();
  static void SampleReportSystemsOnTheirOwnPages();
  static void SampleReportHeaderWhole();

  static inline QString s_soffice, s_pdfinfo, s_pdftotext, s_pdfimages;
  static inline std::unique_ptr<QTemporaryDir> s_dir;
  static inline bool s_ready = false;
  static inline bool s_sampleWritten = false;
  static inline SampleReportContent s_sample;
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
  // The \par written for the line end comes back as a plain line feed in the text file.
  EXPECT_TRUE(text.contains(QStringLiteral("First line\nSecond line")));
  // Two runs with different style and colour, yet their text is joined without a gap or a break.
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
    // The search goes on behind the cell just found. Short texts such as "1" and "4" would
    // otherwise be found inside an earlier cell.
    at = found + cell.size();
  }
  const QString headings = Text("headings");
  at = 0;
  // The numbers show how the levels count: level 0 and level 1 share the first number, hence 1.
  // and 2., and each deeper level adds one, up to 2.1.1.1. at level 4. The heading written without
  // a number has none here either.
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
  // Stops the check before the iterator is used when no line holds the page number.
  ASSERT_NE(footer, lines.end());
  EXPECT_TRUE(footer->contains(QStringLiteral("Riverside offices")));
  EXPECT_LT(footer->indexOf(QStringLiteral("Riverside offices")),
            footer->indexOf(QStringLiteral("Page 1")));
}

void RtfInWordProcessor::EveryDocumentIsA4() {
  for (const GoldenDocument& doc : GoldenDocuments()) {
    // 21.0 cm is 595.3 pt and 29.7 cm is 841.9 pt. The decimals are left open, as the program may
    // round the page size slightly.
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
      // The type is the third field, so the lines of the table head and the separate entries for
      // transparency masks drop out. Fields 3, 4 and 12 are width, height and horizontal
      // resolution.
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
  // An ASSERT, because the next line reads the first entry.
  ASSERT_EQ(logos.size(), 2);  // one header per page
  EXPECT_EQ(logos[0], QStringLiteral("40x20@300"));
}

void RtfInWordProcessor::WideTablesFitThePage() {
  const PdfLayout layout =
      ReadPdfLayout(s_pdftotext, ArtefactsDir() + QStringLiteral("/wide-table.pdf"));
  ASSERT_FALSE(layout.words.isEmpty()) << "wide-table.rtf was not converted";
  ExpectWordsBetweenTheMargins(layout, "wide-table");
  // The long words wrap inside their column; the numbers stay whole.
  QStringList texts;
  for (const PdfWord& w : layout.words) texts << w.text;
  // Compared with whole words of the PDF: a number broken over two lines would come as two words
  // and not be found.
  for (const char* number : {"1625", "57970", "1217.35", "12.5/ft"})
    EXPECT_TRUE(texts.contains(QString::fromLatin1(number))) << number << " cut in:\n"
                                                             << texts.join(u' ').toStdString();
}

void RtfInWordProcessor::SampleReportTablesInsideThePage() {
  ASSERT_TRUE(s_sampleWritten) << "the sample report was not written";
  const PdfLayout layout =
      ReadPdfLayout(s_pdftotext, ArtefactsDir() + u'/' + kSampleReport + QStringLiteral(".pdf"));
  ASSERT_FALSE(layout.words.isEmpty()) << "sample-report.rtf was not converted";
  ExpectWordsBetweenTheMargins(layout, "sample-report");
  // Every word of every table is there whole: none was cut off at the paper's edge.
  QSet<QString> shown;
  // A set makes each lookup quick and ignores how often a word occurs, so the check tells whether
  // a word was shown, not how many times.
  for (const PdfWord& w : layout.words) shown.insert(w.text);
  QStringList missing;
  for (const QString& word : s_sample.tableWords)
    if (!shown.contains(word)) missing << word;
  EXPECT_TRUE(missing.isEmpty()) << "table words missing: " << missing.join(u' ').toStdString();
}

void RtfInWordProcessor::SampleReportSystemsOnTheirOwnPages() {
  ASSERT_TRUE(s_sampleWritten) << "the sample report was not written";
  const PdfLayout layout =
      ReadPdfLayout(s_pdftotext, ArtefactsDir() + u'/' + kSampleReport + QStringLiteral(".pdf"));
  // The overall list ends before the first system; each system's last table before the
  // next system's heading, which opens a page of its own.
  int previousEnd = layout.PageOf(QStringLiteral("Total cost (EUR)"));
  ASSERT_GE(previousEnd, 0);
  for (qsizetype i = 0; i < s_sample.systemHeadings.size(); ++i) {
    const QString& heading = s_sample.systemHeadings[i];
    // Searched from the first page and not from previousEnd. A heading that stood too early is
    // then found there and fails the comparison, instead of being passed over.
    const int page = layout.PageOf(heading);
    ASSERT_GE(page, 0) << heading.toStdString() << " missing";
    EXPECT_GT(page, previousEnd) << heading.toStdString()
                                 << " shares a page with the section before it:\n"
                                 << layout.PageText(page).toStdString();
    // Searched from the heading's page on, since the same text can also stand in an earlier
    // system's table.
    previousEnd = layout.PageOf(s_sample.lastTableOfSystem[i], page);
    ASSERT_GE(previousEnd, page) << "the last table of " << heading.toStdString();
  }
}

void RtfInWordProcessor::SampleReportHeaderWhole() {
  ASSERT_TRUE(s_sampleWritten) << "the sample report was not written";
  const PdfLayout layout =
      ReadPdfLayout(s_pdftotext, ArtefactsDir() + u'/' + kSampleReport + QStringLiteral(".pdf"));
  // The overall list and the two systems each begin on a new page, so fewer than 3 pages would
  // mean that a section is missing.
  ASSERT_GE(layout.pageWidths.size(), 3);
  for (int page = 0; page < layout.pageWidths.size(); ++page) {
    const QString text = layout.PageText(page);
    for (const QString& expected :
         {kHeaderCity, kHeaderLine, QStringLiteral("Page %1").arg(page + 1)})
      EXPECT_TRUE(text.contains(expected))
          << "page " << page + 1 << ": \"" << expected.toStdString() << "\" not whole in:\n"
          << text.toStdString();
  }
}

// One test, so that the word processor runs once per format for all documents.
TEST_F(RtfInWordProcessor, GoldenDocumentsOpenWithoutLoss) {
  {
    // The trace puts the name of the check into every failure message below it, and the braces end
    // it before the next check begins.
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
  {
    SCOPED_TRACE("WideTablesFitThePage");
    WideTablesFitThePage();
  }
  {
    SCOPED_TRACE("SampleReportTablesInsideThePage");
    SampleReportTablesInsideThePage();
  }
  {
    SCOPED_TRACE("SampleReportSystemsOnTheirOwnPages");
    SampleReportSystemsOnTheirOwnPages();
  }
  {
    SCOPED_TRACE("SampleReportHeaderWhole");
    SampleReportHeaderWhole();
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
  // The kept golden file is read, not a newly written one, so this test needs no writer and no
  // set-up.
  process.start(unrtf, {QStringLiteral("--text"), DataDir() + QStringLiteral("/escaping.rtf")});
  // Also false when the program could not be started, so the text below is read only after a
  // finished run.
  ASSERT_TRUE(process.waitForFinished(60000));
  const QString text = QString::fromLatin1(process.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Braces and backslash: a{b}\\c"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Latin-1: \u00A0\u00C0\u00E9\u00FC\u00FF")))
      << text.toStdString();
}

}  // namespace
