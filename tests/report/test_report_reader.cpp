// The whole project report as the reports tab writes it, with every part the tab's check
// boxes offer, on a project of two systems and a control group, opened by the word processor
// (converted headless to a flat OpenDocument file): the document holds the report's headings,
// its tables cell by cell and its pictures, in the order the report wrote them, and every
// system's piping and wiring diagram as a picture. Skipped when the word processor is not
// installed.

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "base/BaseMsg.h"
#include "project/IndoorListRow.h"
#include "report/DocTable.h"
#include "report/DocumentFile.h"
#include "report/PrintParams.h"
#include "report/ProjectReport.h"
#include "report/StringsOutput.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/ReportedProject.h"

namespace {

// One thing the report puts into its document: a heading ("h1 Piping Diagrams"), a table
// (its rows, cells joined by " | ", a cell's lines by " / ") or a picture ("picture").
struct SDocPart {
  QString text;
  QStringList rows;
  bool operator==(const SDocPart& o) const { return text == o.text && rows == o.rows; }
};

std::ostream& operator<<(std::ostream& os, const SDocPart& p) {
  os << p.text.toStdString();
  for (const QString& r : p.rows) os << "\n    " << r.toStdString();
  return os;
}

QString Cell(const QString& text) {
  QStringList lines;
  for (const QString& l : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n"))))
    if (!l.trimmed().isEmpty()) lines << l.simplified();
  return lines.join(QStringLiteral(" / "));
}

// The parts as the report hands them to its writer.
struct CPartsOutput : CTStringsOutput {
  explicit CPartsOutput(QStringList* pLines) : CTStringsOutput(pLines) {}
  void PutHeading(TDocFontRole nFont, const QString& sz, bool bIndex) override {
    // The title and subtitles are paragraphs of their own style, not outline headings.
    if (nFont >= TDocFontRole::Heading0 && nFont <= TDocFontRole::Heading4) {
      const int level = static_cast<int>(nFont) - static_cast<int>(TDocFontRole::Heading0);
      parts.push_back({QStringLiteral("h%1 %2").arg(level).arg(sz.simplified()), {}});
    }
    CTStringsOutput::PutHeading(nFont, sz, bIndex);
  }
  void PutDocTable(CTDocTable& t) override {
    SDocPart part{QStringLiteral("table"), {}};
    for (int r = 0; r < t.GetNbRows(); ++r) {
      QStringList cells;
      for (int c = 0; c < t.GetNbColumns(); ++c) cells << Cell(t.GetText(c, r));
      part.rows << cells.join(QStringLiteral(" | "));
    }
    parts.push_back(part);
    CTStringsOutput::PutDocTable(t);
  }
  void PutGraphic(double s, const CTDocGraphic* g, bool b) override {
    parts.push_back({QStringLiteral("picture"), {}});
    CTStringsOutput::PutGraphic(s, g, b);
  }
  std::vector<SDocPart> parts;
};

// The text of an element and everything inside it, spaces and line breaks as the document
// holds them; the reader is left on its end.
QString ElementText(QXmlStreamReader& xml) {
  QString text;
  int depth = 1;
  while (depth > 0 && !xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
      if (xml.name() == QLatin1String("s")) {
        const int n = xml.attributes().value(QStringLiteral("text:c")).toInt();
        text += QString(std::max(1, n), u' ');
      } else if (xml.name() == QLatin1String("tab")) {
        text += u'\t';
      } else if (xml.name() == QLatin1String("line-break")) {
        text += u'\n';
      }
    } else if (xml.isEndElement()) {
      --depth;
    } else if (xml.isCharacters()) {
      text += xml.text();
    }
  }
  return text;
}

// The parts of a flat OpenDocument text: its headings (by outline level), its tables (a
// cell's paragraphs as its lines) and its pictures, in document order; the page headers and
// footers (in the styles) are not part of the body.
std::vector<SDocPart> DocumentParts(const QString& szFile) {
  std::vector<SDocPart> parts;
  QFile f(szFile);
  if (!f.open(QIODevice::ReadOnly)) return parts;
  QXmlStreamReader xml(&f);
  bool inBody = false;
  SDocPart* table = nullptr;
  int tableDepth = 0;
  QStringList cells, cellLines;
  while (!xml.atEnd()) {
    xml.readNext();
    const QStringView name = xml.name();
    if (xml.isStartElement()) {
      if (name == QLatin1String("body")) inBody = true;
      if (!inBody) continue;
      if (name == QLatin1String("table") && xml.prefix() == QLatin1String("table")) {
        if (tableDepth++ == 0) {
          parts.push_back({QStringLiteral("table"), {}});
          table = &parts.back();
        }
      } else if (name == QLatin1String("table-row") && tableDepth == 1) {
        cells.clear();
      } else if (name == QLatin1String("table-cell") && tableDepth == 1) {
        cellLines.clear();
      } else if (name == QLatin1String("covered-table-cell") && tableDepth == 1) {
        cells << QString();
      } else if (name == QLatin1String("h") && tableDepth == 0) {
        const int level = xml.attributes().value(QStringLiteral("text:outline-level")).toInt();
        const QString text = ElementText(xml);
        parts.push_back({QStringLiteral("h%1 %2").arg(level).arg(text.simplified()), {}});
      } else if ((name == QLatin1String("p") || name == QLatin1String("h")) && tableDepth > 0) {
        const QString text = ElementText(xml);
        if (tableDepth == 1) cellLines << text.split(u'\n');
      } else if (name == QLatin1String("image") && xml.prefix() == QLatin1String("draw")) {
        parts.push_back({QStringLiteral("picture"), {}});
        table = nullptr;  // a picture inside a table cell would split the record
      }
    } else if (xml.isEndElement() && inBody) {
      if (name == QLatin1String("table") && xml.prefix() == QLatin1String("table")) {
        --tableDepth;
      } else if (name == QLatin1String("table-row") && tableDepth == 1 && table) {
        table->rows << cells.join(QStringLiteral(" | "));
      } else if (name == QLatin1String("table-cell") && tableDepth == 1) {
        cells << Cell(cellLines.join(u'\n'));
      }
    }
  }
  return parts;
}

// A length of the document ("8.2681in", "21cm") in centimetres; -1 when it has none.
double Centimetres(QStringView length) {
  for (const auto& [unit, cm] :
       {std::pair{"cm", 1.0}, {"mm", 0.1}, {"in", 2.54}, {"pt", 2.54 / 72}})
    if (length.endsWith(QLatin1String(unit))) return length.chopped(2).toDouble() * cm;
  return -1;
}

// The page of the document's first page layout: width, height, left and right margin in
// centimetres (the top and bottom margins the word processor shares with the page header
// and footer).
std::vector<double> PageOf(const QString& szFile) {
  QFile f(szFile);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&f);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("page-layout-properties")) continue;
    const QXmlStreamAttributes a = xml.attributes();
    if (!a.hasAttribute(QStringLiteral("fo:page-width"))) continue;
    return {Centimetres(a.value(QStringLiteral("fo:page-width"))),
            Centimetres(a.value(QStringLiteral("fo:page-height"))),
            Centimetres(a.value(QStringLiteral("fo:margin-left"))),
            Centimetres(a.value(QStringLiteral("fo:margin-right")))};
  }
  return {};
}

class ReportInWordProcessor : public ::testing::Test {
protected:
  void SetUp() override {
    soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
      GTEST_SKIP() << "soffice (LibreOffice Writer) is not installed: the report was not opened";
    report_test::RegisterBaseMessages();
    ASSERT_TRUE(p.Ready());
  }

  // Every part of the report the tab's check boxes offer.
  static ProjectReport::SContents Everything() {
    ProjectReport::SContents c;
    c.materialList = c.prices = c.moduleNames = true;
    c.indoorDetails = c.outdoorDetails = c.matPerSystem = c.pricesPerSystem = c.pipingLimitations =
        true;
    c.piping = c.vertical = c.wiring = c.deviceOptions = true;
    c.cc = c.ccConcept = c.ccWiring = c.ccDimDrawings = c.ccControlPoints = true;
    c.date = QDate(2026, 12, 19);
    return c;
  }

  QString soffice;
  reportedtest::ReportedProject p;
};

TEST_F(ReportInWordProcessor, HeadingsTablesAndPicturesInTheirOrder) {
  const ProjectReport::SContents c = Everything();
  const std::vector<SIndoorListRow> rows = IndoorListRows(*p.project, false);
  DiagramReport::SSampleCanvas sample;
  sample.font = QFont(QStringLiteral("DejaVu Sans"));

  QStringList lines;
  CPartsOutput written(&lines);
  ProjectReport::Write(*p.project, written, p.systems, rows, sample, c);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString rtf = dir.filePath(QStringLiteral("report.rtf"));
  ASSERT_EQ(WriteRTFFile(rtf, TBaseMsg::GetUnicodeString(5), CTPrintParams::GetPageDecorations(),
                         CTRTFPageSize::Report(),
                         [&](CTRTFOutput& out) {
                           ProjectReport::Write(*p.project, out, p.systems, rows, sample, c);
                         }),
            0);
  ASSERT_TRUE(report_test::ConvertWithLibreOffice(soffice, dir, rtf, {QStringLiteral("fodt")}))
      << "the word processor did not finish";
  const QString converted = dir.filePath(QStringLiteral("report.fodt"));
  const std::vector<SDocPart> shown = DocumentParts(converted);
  ASSERT_FALSE(shown.empty()) << "the report was not converted";

  // An A4 portrait page with its side margins of 1.5 cm.
  const std::vector<double> page = PageOf(converted);
  ASSERT_EQ(page.size(), 4u);
  const double expected[] = {21.0, 29.7, 1.5, 1.5};
  for (size_t i = 0; i < page.size(); ++i) EXPECT_NEAR(page[i], expected[i], 0.01) << i;

  // The sections' headings in their order.
  QStringList sections, shownSections;
  for (const SDocPart& part : written.parts)
    if (part.text.startsWith(QLatin1String("h1 "))) sections << part.text.mid(3);
  for (const SDocPart& part : shown)
    if (part.text.startsWith(QLatin1String("h1 "))) shownSections << part.text.mid(3);
  EXPECT_EQ(sections, (QStringList{"Material List", "Indoor Unit Details", "Outdoor Unit Details",
                                   "Piping Diagrams", "Wiring Diagrams", "Device Options",
                                   "Centralized Controllers"}));
  EXPECT_EQ(shownSections, sections);

  // Everything the report wrote, and nothing else, in its order: the headings, every table
  // with all its rows and cells, every picture.
  EXPECT_EQ(shown.size(), written.parts.size());
  for (size_t i = 0; i < std::min(shown.size(), written.parts.size()); ++i)
    if (!(shown[i] == written.parts[i])) {
      ADD_FAILURE() << "part " << i << " written as\n  " << written.parts[i] << "\nshown as\n  "
                    << shown[i];
      break;
    }

  // Each system's piping and wiring diagram is a picture under its heading.
  for (auto* s : p.systems.As<Cls_DuvOutPlacement>())
    for (const char* kind : {"Piping", "Wiring"}) {
      const QString heading = QStringLiteral("h2 %1 %2").arg(QLatin1String(kind), s->GetName());
      const auto at = std::find_if(shown.begin(), shown.end(),
                                   [&](const SDocPart& part) { return part.text == heading; });
      ASSERT_NE(at, shown.end()) << heading.toStdString() << " missing";
      ASSERT_NE(at + 1, shown.end());
      EXPECT_EQ((at + 1)->text, QStringLiteral("picture")) << heading.toStdString();
    }
}

}  // namespace
