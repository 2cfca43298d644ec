// The RTF of a few small documents, byte for byte against the files kept in data/.
// Set TAMBER_UPDATE_GOLDENS=1 to rewrite the files after a deliberate change (and read
// the difference before committing it).

#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace report_test;

namespace report_test {

// Builds a list of named documents, each a function that writes one complete RTF document to a
// device, and compares the bytes of each with a file of the same name. Building the list writes
// nothing; a document is produced when its function is called, and it makes and closes its own
// writer. The parameterised test writes each one to memory, optionally stores it as the new golden
// file, then reads the file and reports the first byte that differs. The list has external
// linkage, so that other tests can go through the same names.
std::vector<GoldenDocument> GoldenDocuments() {
  std::vector<GoldenDocument> docs;

  docs.push_back({"empty", [](QIODevice& device) {
                    CTRTFOutput writer = MakeWriter(device);
                    writer.Close();
                  }});

  docs.push_back(
      {"escaping", [](QIODevice& device) {
         CTRTFOutput writer = MakeWriter(device);
         writer.TextLeft(QStringLiteral("Braces and backslash: a{b}\\c"));
         writer.TextLeft(QString::fromUtf8("Euro \u20AC, fullwidth \uFF01, alpha \u03B1"));
         writer.TextLeft(QString::fromUtf8("Latin-1: \u00A0\u00C0\u00E9\u00FC\u00FF"));
         writer.TextLeft(QStringLiteral("C1 controls: [") + QChar(0x80) + QChar(0x9F) +
                         QStringLiteral("]"));
         writer.TextLeft(QStringLiteral("Dropped: [") + QChar(0) + QChar(1) + QChar(0x1B) +
                         QChar(0x7F) + QStringLiteral("] tab: [\t]"));
         writer.TextLeft(QStringLiteral("First line\r\nSecond line"));
         // The two runs follow each other without a paragraph end, so a change of style and colour
         // inside one line is covered. 0x0000FF is red because the lowest byte of a TColor is red.
         writer.TextStyle(QStringLiteral("bold"), fsBold, clWindowText, 1);
         writer.TextStyle(QStringLiteral(" red italic"), fsItalic, 0x0000FF, 0);
         writer.TextWriteln();
         writer.TextCenter(QStringLiteral("centred"), fsNone, clWindowText);
         writer.TextRight(QStringLiteral("right"), fsUnderline | fsStrikeOut, clWindowText);
         writer.Close();
       }});

  docs.push_back({"table", [](QIODevice& device) {
                    CTRTFOutput writer = MakeWriter(device);
                    writer.TextLeft(QStringLiteral("Material list"));
                    CTDocTable table(3, 4, 0, 1, false);
                    table.SetDefaultTitleRowStyles(fsBold);
                    table.SetDefaultTitleRowHorAlign(THorAlign::Center);
                    table.SetText(0, 0, QStringLiteral("Model"));
                    table.SetText(1, 0, QStringLiteral("Description"));
                    table.SetText(2, 0, QStringLiteral("Quantity"));
                    table.SetText(0, 1, QStringLiteral("OU-280"));
                    table.SetText(1, 1, QStringLiteral("Outdoor unit"));
                    table.SetText(2, 1, QStringLiteral("1"));
                    table.SetText(0, 2, QStringLiteral("IU-25"));
                    table.SetText(1, 2, QStringLiteral("Indoor unit,\r\nwall mounted"));
                    // The text of this cell holds a line break, so the cell is marked as
                    // multi-line and its row is given 36 pixels instead of 20.
                    table.SetIsMultiLine(1, 2, true);
                    table.SetText(2, 2, QStringLiteral("4"));
                    // Three ways a background can come out: as a number in the colour table, as a
                    // shading for a colour the table does not hold, and as white.
                    table.SetBgColor(0, 2, 0x00FFFF);  // yellow, in the colour table
                    table.SetBgColor(1, 2, 0x123456);  // not in it: shaded
                    table.SetBgColor(2, 2, clWindow);  // resolves to white
                    table.SetText(0, 3, QStringLiteral("Total"), fsBold);
                    // "Total" covers columns 0 and 1, so no text is set for column 1 in this row;
                    // the next cell written to is column 2.
                    table.SetColumnSpan(0, 3, 2);
                    table.SetText(2, 3, QStringLiteral("5"));
                    table.SetHorAlignForColumn(2, THorAlign::Right);
                    // Widths and heights are given as numbers and CalculatePixelSizes is not
                    // called, so no measured text width from the fonts of a machine goes into
                    // them.
                    table.SetColumnWidth(0, 120);
                    table.SetColumnWidth(1, 240);
                    table.SetColumnWidth(2, 80);
                    table.SetRowHeight(0, 20);
                    table.SetRowHeight(1, 20);
                    table.SetRowHeight(2, 36);
                    table.SetRowHeight(3, 20);
                    writer.PutDocTable(table);
                    writer.TextWriteln();
                    writer.Close();
                  }});

  docs.push_back({"decorations", [](QIODevice& device) {
                    // Declared before the writer, which receives its address, so the definition is
                    // still there when the writer is destroyed.
                    CTDecorationDefinition decorations;
                    decorations.AddTextZone(
                        true, 1.0,
                        {QStringLiteral("Corvane distribution"), QStringLiteral("1 Harbour Road")},
                        THorAlign::Left);
                    decorations.AddPreloadedBitmapZone(true, 0.0, 50, 20,
                                                       new CTDocGraphic(SampleImage()), true);
                    decorations.SetHeaderLine(QStringLiteral("Project Riverside offices"));
                    decorations.AddTextZone(false, 1.0, {QStringLiteral("Riverside offices")},
                                            THorAlign::Left);
                    decorations.AddPageNrZone(false, 1.0, 1, 0);
                    decorations.SetMustPrintFooterLine(true);
                    decorations.SetFooterLine(
                        QStringLiteral("Only the data published in the data book are correct."));
                    CTRTFOutput writer = MakeWriter(device, &decorations, CTRTFPageSize::Report());
                    writer.TextLeft(QStringLiteral("Body text on the first page."));
                    // Header and footer are defined once for the document; the second page is
                    // there so that a reader has to repeat them and count the page number on.
                    writer.NewPage();
                    writer.TextLeft(QStringLiteral("Body text on the second page."));
                    writer.Close();
                  }});

  docs.push_back({"headings", [](QIODevice& device) {
                    CTRTFOutput writer = MakeWriter(device);
                    writer.TextTitle(QStringLiteral("Report title"));
                    writer.TextSubTitle(QStringLiteral("Report subtitle"));
                    writer.TextHeading0(QStringLiteral("Heading level 0"), true);
                    writer.TextHeading1(QStringLiteral("Heading level 1"), true);
                    // Left without a paragraph end on purpose: the heading that follows has to end
                    // this paragraph first, or both would stand on one line.
                    writer.TextWrite(QStringLiteral("Text pending before the next heading"));
                    writer.TextHeading2(QStringLiteral("Heading level 2"), true);
                    writer.TextHeading3(QStringLiteral("Heading level 3"), true);
                    writer.TextHeading4(QStringLiteral("Heading level 4"), true);
                    writer.TextHeading1(QStringLiteral("Heading without number"), false);
                    writer.TextLeft(QStringLiteral("Closing text"));
                    writer.Close();
                  }});

  docs.push_back({"picture", [](QIODevice& device) {
                    CTRTFOutput writer = MakeWriter(device);
                    writer.TextLeft(QStringLiteral("Piping diagram"));
                    // The pictures are declared after the writer and so destroyed before it. Close
                    // therefore has to complete the document while they still exist.
                    const CTDocGraphic drawing(SampleDrawing());
                    writer.PutGraphic(1.0, &drawing, true);
                    const CTDocGraphic image(SampleImage());
                    writer.PutGraphic(0.5, &image, true);
                    // A picture in a table cell, above its caption.
                    CTDocTable table(1, 1, 0, 0, false);
                    table.SetGraphic(0, 0, new CTDocGraphic(SampleDrawing(QSize(60, 40))), 1.0,
                                     true);
                    table.SetText(0, 0, QStringLiteral("Caption under the picture"));
                    table.SetColumnWidth(0, 200);
                    table.SetRowHeight(0, 80);
                    writer.PutDocTable(table);
                    writer.TextWriteln();
                    writer.Close();
                  }});
  return docs;
}

}  // namespace report_test

namespace {

class RtfGoldenTest : public ::testing::TestWithParam<GoldenDocument> {
protected:
  static void SetUpTestSuite() { RegisterBaseMessages(); }
  // The documents run in one process with other tests, and the colour table written into the
  // header comes from a static list. Starting from the default list keeps the bytes independent of
  // which tests ran before.
  void SetUp() override { CTRTFOutput::ResetColors(); }
};

TEST_P(RtfGoldenTest, MatchesTheKeptFile) {
  const GoldenDocument& doc = GetParam();
  const QByteArray bytes = WriteToBytes(doc.write);
  const QString path =
      DataDir() + QStringLiteral("/") + QString::fromLatin1(doc.name) + QStringLiteral(".rtf");
  // The new file is read back below like any other, so an update run passes as long as the file
  // can be written. Any value but 1 leaves the files alone.
  if (qEnvironmentVariableIntValue("TAMBER_UPDATE_GOLDENS") == 1) {
    QDir().mkpath(DataDir());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The QFile is closed at the end of this block, which brings its buffered bytes to the disk
    // before ReadFile opens the same path.
    file.write(bytes);
  }
  const QByteArray kept = ReadFile(path);
  // A missing file and an empty one are treated alike, and the test stops here instead of
  // comparing with nothing.
  ASSERT_FALSE(kept.isEmpty()) << "missing golden file " << path.toStdString();
  if (bytes != kept) {
    // When one text is the beginning of the other, the loop stops at the length of the shorter
    // one, and that is the position reported.
    qsizetype at = 0;
    while (at < bytes.size() && at < kept.size() && bytes[at] == kept[at]) ++at;
    // The excerpt starts 40 bytes before the difference and is 120 long: a difference at 500 shows
    // bytes 460 to 579. Near the start of the document it begins at 0, as the position must not
    // become negative.
    FAIL() << doc.name << ": first difference at byte " << at
           << "\nwritten: " << bytes.mid(std::max<qsizetype>(0, at - 40), 120).toStdString()
           << "\nkept:    " << kept.mid(std::max<qsizetype>(0, at - 40), 120).toStdString();
  }
}

// The document's name becomes part of the test's name. GoogleTest accepts letters, digits and
// underscores there and wants each name once, so a new document has to be named accordingly; the
// name is also that of its file.
INSTANTIATE_TEST_SUITE_P(Documents, RtfGoldenTest, ::testing::ValuesIn(GoldenDocuments()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
