// The RTF writer's rules on small documents: escaping, page setup, headers and footers,
// tables, pictures, the fonts and colours fixed per document, and write failures.

#include "tests/report/ReportTestSupport.h"

#include "report/DocumentFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "tests/support/GTestQt.h"

using namespace report_test;

namespace {

// Runs small content functions through a CTRTFOutput writer and compares the bytes that come out.
// A test hands its function to Document, which makes the writer, runs the function and closes the
// writer; Body then cuts away the fixed header so that what the calls themselves produced can be
// compared. The writer puts out its header with the first output, or at Close when there was none,
// and the font and colour tables are settled at that moment. The colour list, the screen
// resolution and the picture mode are static, so a change made in one test would reach the next
// unless it is undone.
class RtfTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegisterBaseMessages(); }
  // Colours added by an earlier test would stay in the list, and the colour counts and colour
  // numbers expected here would shift.
  void SetUp() override { CTRTFOutput::ResetColors(); }

  // The bytes of a document written by the function (A4, margins 1.5 cm).
  static QByteArray Document(const std::function<void(CTRTFOutput&)>& write,
                             const CTDecorationDefinition* decorations = nullptr,
                             CTRTFPageSize size = {}) {
    // The writer is made and closed inside the callback, so the closing brace is in the bytes
    // before they are returned. A function that has already called Close does no harm: the second
    // call adds nothing.
    return WriteToBytes([&](QIODevice& device) {
      CTRTFOutput writer = MakeWriter(device, decorations, size);
      write(writer);
      writer.Close();
    });
  }
  // What follows the header, without the closing brace.
  static QByteArray Body(const QByteArray& document) {
    // These are the last bytes of the header. The body starts right behind them and ends before
    // the closing "}\r\n", the 3 bytes subtracted below.
    const QByteArray last = "{\\pntxtb (}{\\pntxta )}}\r\n";
    const qsizetype start = document.lastIndexOf(last) + last.size();
    return document.mid(start, document.size() - start - 3);
  }
};

TEST_F(RtfTest, EscapingEveryCharacter) {
  struct Case {
    QString text;
    QByteArray rtf;
  };
  const Case cases[] = {
      // Readers without Unicode escapes keep braces, backslash and Latin-1 letters.
      {QStringLiteral("a{b}\\c"), "a\\{b\\}\\\\c"},
      {QString(QChar(0x20AC)), "\\u8364 "},
      {QString(QChar(0xFF01)), "\\u-255 "},
      {QString::fromUtf8("\U0001F600"), "\\u-10179 \\u-8704 "},  // both halves of a surrogate pair
      {QString(QChar(0xE9)) + QChar(0xA0) + QChar(0xFF), "\\'e9\\'a0\\'ff"},
      {QString::fromUtf8("\u0141\u00F3d\u017A"), "\\u321 \\'f3d\\u378 "},
      {QString(QChar(0x80)) + QChar(0x9F), "\\u128 \\u159 "},
      {QStringLiteral("x\r\ny\nz"), "x\\par\r\ny\\par\r\nz"},
      {QString(QChar(0)) + QChar(1) + QChar(0x1F) + QChar(0x7F) + QStringLiteral("\t"), "\t"},
  };
  for (const Case& c : cases) {
    const QByteArray body = Body(Document([&](CTRTFOutput& w) { w.TextWrite(c.text); }));
    // The prefix is the normal font's state: automatic colour, font 0 and \fs20, which counts half
    // points and so means 10 pt.
    EXPECT_EQ(body, "\\cf0\\f0\\fs20\\cgrid " + c.rtf) << c.text.toStdString();
  }
}

TEST_F(RtfTest, HeaderOnceAndCompleteWithoutOutput) {
  const QByteArray empty = Document([](CTRTFOutput&) {});
  EXPECT_TRUE(empty.startsWith(
      "{\\rtf1\\ansi\\ansicpg1252\\uc0\r\n\\deff0\\deflang1033\\deflangfe1033\r\n{\\fonttbl\r\n"));
  // The brace after the list group closes the whole document, so even a document without content
  // is balanced.
  EXPECT_TRUE(empty.endsWith("{\\pntxtb (}{\\pntxta )}}\r\n}\r\n"));
  // Destruction alone completes the document too.
  const QByteArray destroyed =
      WriteToBytes([](QIODevice& device) { CTRTFOutput writer = MakeWriter(device); });
  EXPECT_EQ(destroyed, empty);
  const QByteArray twice = Document([](CTRTFOutput& w) {
    w.TextWrite(QStringLiteral("a"));
    w.NewPage();
    // Document closes the writer once more after this call. The ending checked below would fail if
    // that wrote a second closing brace.
    w.Close();
  });
  EXPECT_EQ(twice.count("{\\rtf1"), 1);
  EXPECT_TRUE(twice.endsWith("a\r\n\\page\r\n}\r\n"));
}

TEST_F(RtfTest, PageSetup) {
  const QByteArray portrait = Document([](CTRTFOutput&) {}, nullptr, CTRTFPageSize::Report());
  // Lengths are in twips, 1440 to the inch: 21.0 cm / 2.54 x 1440 is 11905.5, rounded to 11906,
  // and a margin of 1.5 cm gives 850.
  EXPECT_TRUE(
      portrait.contains("\\paperw11906\\paperh16838\\margl850\\margr850\\margt1587\\margb850\\defta"
                        "b283 \\fet0\\sectd\r\n\\noxlattoyen\r\n\\linex0"));
  // Width above height makes the page landscape. The margin of 2.0 cm becomes 1134 twips, while
  // the margins of 0 are left out altogether instead of being written as 0, which leaves them to
  // the reader's defaults.
  const QByteArray landscape = Document([](CTRTFOutput&) {}, nullptr, {29.7, 21.0, 0, 2.0, 0, 0});
  EXPECT_TRUE(
      landscape.contains("\\paperw16838\\paperh11906\\margr1134\\deftab283 "
                         "\\fet0\\sectd\r\n\\noxlattoyen\r\n\\lndscpsxn\r\n\\linex0"));
  EXPECT_FALSE(landscape.contains("\\margl"));
}

TEST_F(RtfTest, HeaderAndFooterTables) {
  CTDecorationDefinition def;
  def.SetHeaderLine(QStringLiteral("header line"));
  def.SetMustPrintHeaderLine(false);
  // The first argument chooses the place: false puts a zone in the footer, true in the header.
  def.AddTextZone(false, 1.0, {QStringLiteral("left")}, THorAlign::Left);
  def.AddBitmapZone(false, 0.0, 50, 20, QStringLiteral("/nonexistent/logo.png"));
  const QByteArray doc = Document([](CTRTFOutput&) {}, &def);
  // The header has no zone and its line is not printed: no header at all.
  EXPECT_FALSE(doc.contains("{\\header"));
  EXPECT_FALSE(doc.contains("header line"));
  // Two zones: left and right cell, the centre empty; the missing picture writes nothing.
  EXPECT_TRUE(
      doc.contains("\\pard \\intbl \\ql {\\cs17 left} \\cell\r\n\\pard \\intbl \\qc  "
                   "\\cell\r\n\\pard \\intbl \\qr  \\cell\r\n\\row \\pard\r\n}\r\n"));
  // The three cells share the width between the margins: 11906 - 2 x 850 = 10206 twips, a third of
  // which is 3402. A \cellx gives the right edge of a cell, so the last one equals the full width.
  EXPECT_TRUE(doc.contains("\\cellx3402\r\n") && doc.contains("\\cellx10206\r\n"));

  // Printing the line is enough to bring the header back. Its table is then written with three
  // empty cells and the line follows below it in 8 pt (\fs16).
  def.SetMustPrintHeaderLine(true);
  const QByteArray withLine = Document([](CTRTFOutput&) {}, &def);
  EXPECT_TRUE(
      withLine.contains("{\\header \\uc0\\pard\\plain \\s15\\nowidctlpar\\widctlpar "
                        "\\fs20\\cgrid\r\n\\trowd \\trgaph20\\trrh200\r\n"
                        "\\clvertalc \\clcbpat0 \\cltxlrtb \\cellx3402\r\n"));
  EXPECT_TRUE(withLine.contains("\\row \\pard\r\n{\\fs16 \\par\\par header line}\r\n}\r\n"));

  // A picture file in the header: loaded and written at scale 0.4.
  QTemporaryDir dir;
  // The goal size is 15 twips for each pixel, so 40 x 20 becomes 600 x 300. Scale 1 is written as
  // 80 percent, and 0.4 of that is 32.
  const QString logo = dir.filePath(QStringLiteral("logo.png"));
  ASSERT_TRUE(SampleImage().save(logo, "PNG"));
  def.AddBitmapZone(true, 0.0, 50, 20, logo);
  EXPECT_TRUE(
      Document([](CTRTFOutput&) {}, &def)
          .contains(
              "\\pard \\intbl \\ql {\\*\\shppict {\\pict "
              "\\pngblip\\picw40\\pich20\\picwgoal600\\pichgoal300\\picscalex32\\picscaley32\r\n"));

  // This switch covers header and footer together: with it off not one cell is left in the
  // document, although zones and line are still defined.
  def.SetMustPrintDecorations(false);
  EXPECT_FALSE(Document([](CTRTFOutput&) {}, &def).contains("\\cellx"));
}

TEST_F(RtfTest, TableRowsFollowTheScreenResolution) {
  CTDocTable table(2, 1, 0, 0, false);
  table.SetColumnWidth(0, 96);
  table.SetColumnWidth(1, 48);
  table.SetRowHeight(0, 20);
  const QByteArray doc = Body(Document([&](CTRTFOutput& w) { w.PutDocTable(table); }));
  // At 96 pixels per inch a pixel is 15 twips, so the row of 20 pixels is 300 twips high; the
  // height written is 50 less. The cell edges add up: 96 x 15 = 1440, then 48 x 15 = 720 more
  // makes 2160.
  EXPECT_TRUE(doc.startsWith("\\trowd \\trgaph20\\trrh250 "));
  EXPECT_TRUE(doc.contains("\\cellx1440\r\n"));
  EXPECT_TRUE(doc.contains("\\cellx2160\r\n"));
  // At 120 pixels per inch a pixel is 12 twips: the same row gives 240 - 50 = 190 and the first
  // column 96 x 12 = 1152. The resolution is static, so it goes back to 96 as soon as the document
  // is written.
  CTRTFOutput::SetPixelsPerInch(120);
  const QByteArray fine = Body(Document([&](CTRTFOutput& w) { w.PutDocTable(table); }));
  CTRTFOutput::SetPixelsPerInch(96);
  EXPECT_TRUE(fine.startsWith("\\trowd \\trgaph20\\trrh190 "));
  EXPECT_TRUE(fine.contains("\\cellx1152\r\n"));
}

// A table wider than the space between the margins is narrowed to it: its widest text
// column gives way, the number column keeps its width.
TEST_F(RtfTest, TablesNeverPassTheRightMargin) {
  CTDocTable table(3, 2, 0, 0, false);
  table.SetText(0, 0,
                QStringLiteral("Maximum length first branch to last branch (size up of "
                               "intermediate pipes required if longer)"));
  table.SetText(1, 0, QStringLiteral("1625"));
  table.SetText(2, 0, QStringLiteral("57970"));
  table.SetHorAlignForColumn(2, THorAlign::Right);
  // The calculation supplies the widths of the two number columns, which are read below. The width
  // of column 0 is then forced, so that the table is too wide whatever the fonts of the machine
  // measure.
  table.CalculatePixelSizes(0);
  table.SetColumnWidth(0, 900);  // beyond any page
  const int numbers = table.GetColumnWidth(1) + table.GetColumnWidth(2);
  const QByteArray doc = Body(Document([&](CTRTFOutput& w) { w.PutDocTable(table); }));
  // A4 with 1.5 cm margins: 11906 - 2 x 850 twips, 680 pixels at 96 per inch.
  EXPECT_TRUE(doc.contains("\\cellx10200\r\n")) << doc.toStdString();
  // The narrowing works in whole pixels: 10206 / 15 is 680.4, cut to 680, which is why the right
  // edge is 10200 and not 10206. Column 0 gets what the number columns leave of the 680.
  EXPECT_TRUE(doc.contains("\\cellx" + QByteArray::number((680 - numbers) * 15) + "\r\n"));
  EXPECT_EQ(table.GetColumnWidth(0), 900) << "the table itself keeps its widths";
}

// A page break straight after a table ends the paragraph below the table first; after text
// it stands alone.
TEST_F(RtfTest, PageBreakAfterATableHasItsParagraph) {
  CTDocTable table(1, 1, 0, 0, false);
  table.SetColumnWidth(0, 96);
  const QByteArray doc = Body(Document([&](CTRTFOutput& w) {
    w.PutDocTable(table);
    w.NewPage();
    w.TextWrite(QStringLiteral("next"));
    w.NewPage();
  }));
  EXPECT_TRUE(doc.contains("\\row \\pard\r\n\\par\r\n\r\n\\page\r\n")) << doc.toStdString();
  EXPECT_TRUE(doc.endsWith("next\r\n\\page\r\n")) << doc.toStdString();
  // The \par after the table is the only one: "next" is followed directly by its page break. The
  // \pard that ends the row does not count, as its d stands before the line end.
  EXPECT_EQ(doc.count("\\par\r\n"), 1);
}

TEST_F(RtfTest, TableFontComesBackEvenWhenWritingFails) {
  // A stream that refuses everything after its first bytes.
  class LTFailingDevice : public QIODevice {
  public:
    // Large enough for the header and the first rows, and far below what 1000 rows of text need,
    // so the failure falls in the middle of the table.
    qint64 limit = 6000;
    qint64 written = 0;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override {
      // A block that would pass the limit is refused whole, and -1 is how a QIODevice reports a
      // failed write.
      if (written + len > limit) return -1;
      written += len;
      return len;
    }
  } device;
  device.open(QIODevice::WriteOnly);
  // Declared after the device and therefore destroyed before it, since the writer's destructor may
  // still try to complete the document.
  CTRTFOutput writer = MakeWriter(device);
  CTDocTable table(2, 2000 / 2, 0, 0, true);
  table.SetFontCharacteristics(CTDocFont{QStringLiteral("Verdana"), 7, fsNone, clWindowText});
  for (int r = 0; r < table.GetNbRows(); ++r)
    table.SetText(0, r, QStringLiteral("row %1 with enough text to fill the stream").arg(r));
  EXPECT_THROW(writer.PutDocTable(table), CTDocWriteError);
  // While a table is written its own font, here Verdana 7, takes the place of the normal font. The
  // exception leaves PutDocTable in the middle of that, and text written later would carry the
  // table's font if it were not put back.
  EXPECT_EQ(writer.Font(TDocFontRole::Normal).name, QStringLiteral("Arial"));
  EXPECT_EQ(writer.Font(TDocFontRole::Normal).size, 10);
  // The failure stays visible: closing after a failed write throws again instead of reporting a
  // complete document.
  EXPECT_THROW(writer.Close(), CTDocWriteError);
}

TEST_F(RtfTest, ColoursAndFontsAreFixedWhenTheHeaderIsWritten) {
  // The lowest byte of a TColor is red: 0x9B is 155, 0x57 is 87 and 0x13 is 19, the values looked
  // for in the second colour table.
  const TColor late = 0x13579B;
  QByteArray early;
  QByteArray after;
  {
    QBuffer first(&early);
    first.open(QIODevice::WriteOnly);
    CTRTFOutput writer = MakeWriter(first);
    // This first output forces the header out. The colour and the font that follow come too late
    // for its tables, which can no longer be changed in a stream.
    writer.TextWrite(QStringLiteral("header written"));
    CTRTFOutput::AddColor(late);
    writer.SetNormalFontCharacteristics(
        CTDocFont{QStringLiteral("Liberation Serif"), 10, fsNone, late});
    writer.TextStyle(QStringLiteral("late"), fsNone, late, 0);
    CTDocTable table(1, 1);
    table.SetBgColor(0, 0, late);
    writer.PutDocTable(table);
    writer.Close();
  }
  // The first document knows neither the colour nor the font: automatic colour, font 0,
  // the shaded background of an unknown colour.
  EXPECT_EQ(early.count("\\red"), 17);
  EXPECT_FALSE(early.contains("Liberation Serif"));
  EXPECT_TRUE(early.contains("\\cf0\\f0\\fs20\\cgrid late"));
  // \clshdng counts hundredths of a percent, so 1000 is a shading of 10 percent. It marks the cell
  // without needing an entry in the colour table.
  EXPECT_TRUE(early.contains("\\clshdng1000\\clcbpat0"));
  // A document started afterwards has both.
  after = Document([&](CTRTFOutput& w) {
    w.SetNormalFontCharacteristics(CTDocFont{QStringLiteral("Liberation Serif"), 10, fsNone, late});
    w.TextStyle(QStringLiteral("late"), fsNone, late, 0);
    CTDocTable table(1, 1);
    table.SetBgColor(0, 0, late);
    w.PutDocTable(table);
  });
  const std::vector<TColor> colors = CTRTFOutput::Colors();
  // Number 0 means automatic colour, so the entries count from 1. The first document had 17, so an
  // added colour gets at least 18.
  const int number =
      static_cast<int>(std::find(colors.begin(), colors.end(), late) - colors.begin()) + 1;
  EXPECT_GE(number, 18);
  EXPECT_TRUE(after.contains("{\\f6\\fnil\\fcharset0\\fprq0 Liberation Serif;}"));
  EXPECT_TRUE(after.contains("\\red155\\green87\\blue19;"));
  EXPECT_TRUE(
      after.contains(QStringLiteral("\\cf%1\\f6\\fs20\\cgrid late").arg(number).toLatin1()));
  EXPECT_TRUE(after.contains(QStringLiteral("\\clcbpat%1 ").arg(number).toLatin1()));
}

TEST_F(RtfTest, SystemColoursIgnoreTheDesktopTheme) {
  const QPalette original = QGuiApplication::palette();
  QPalette dark = original;
  dark.setColor(QPalette::Base, Qt::black);
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  dark.setColor(QPalette::Button, QColor(40, 40, 40));
  dark.setColor(QPalette::Text, Qt::white);
  QGuiApplication::setPalette(dark);
  // Added before the document starts, so that it is in the colour table, where the check below
  // expects it as the last entry before the closing brace.
  CTRTFOutput::AddColor(clBtnFace);
  CTDocTable table(3, 1);
  table.SetBgColor(1, 0, clWindow);
  table.SetBgColor(2, 0, clWhite);
  const QByteArray doc = Document([&](CTRTFOutput& w) { w.PutDocTable(table); });
  // The palette belongs to the whole application and is put back before anything is checked, so
  // later tests draw with the usual one.
  QGuiApplication::setPalette(original);
  // The cell without a colour, the one in clWindow and the one in clWhite are all written with
  // background 0.
  EXPECT_EQ(doc.count("\\clcbpat0 \\cltxlrtb "), 3);  // the system window colour is white
  EXPECT_TRUE(
      doc.contains("\\red192\\green192\\blue192;\r\n}"));  // button face: classic light grey
  EXPECT_EQ(ResolveColor(clWindowText), clBlack);
  EXPECT_EQ(ResolveColor(0xFF0000FF), clBlack);  // an unknown system colour
  EXPECT_EQ(ResolveColor(0x123456), 0x123456u);
}

TEST_F(RtfTest, PicturesAtTheirScale) {
  const CTDocGraphic drawing(SampleDrawing(QSize(30, 10)));
  const QByteArray doc = Body(Document([&](CTRTFOutput& w) {
    w.PutGraphic(1.0, &drawing, false);
    const CTDocGraphic empty;
    w.PutGraphic(1.0, &empty, true);
    w.PutGraphic(1.0, nullptr, true);
  }));
  EXPECT_TRUE(doc.startsWith(
      "{\\*\\shppict {\\pict "
      "\\pngblip\\picw30\\pich10\\picwgoal450\\pichgoal150\\picscalex80\\picscaley80\r\n89504E47"));
  EXPECT_TRUE(doc.endsWith("}}\r\n"));
  EXPECT_EQ(doc.count("shppict"), 1);  // empty pictures write nothing
  // The hexadecimal digits: upper case, a line end after every 64 bytes.
  const QByteArray hex = doc.mid(doc.indexOf("\r\n") + 2, doc.size() - doc.indexOf("\r\n") - 2 - 4);
  const QByteArray png = drawing.ToPng();
  EXPECT_EQ(QByteArray::fromHex(QByteArray(hex).replace("\r\n", "")), png);
  for (const QByteArray& line : hex.split('\n')) EXPECT_LE(line.trimmed().size(), 128);
  // A line end also follows a last line that is exactly full, so the count is the plain integer
  // quotient: 200 bytes would give 3 line ends and 8 bytes left on a fourth line.
  EXPECT_EQ(hex.count("\r\n"), png.size() / 64);
  // The PNG holds the drawing's pixels exactly, at 96 dots per inch; transparency survives.
  const QImage decoded = QImage::fromData(png, "PNG");
  EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
            drawing.ToImage().convertToFormat(QImage::Format_RGB32));
  // PNG stores its resolution in dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
  EXPECT_EQ(decoded.dotsPerMeterX(), 3780);
  QImage translucent(5, 3, QImage::Format_ARGB32);
  translucent.fill(QColor(10, 20, 30, 40));
  EXPECT_EQ(QImage::fromData(CTDocGraphic(translucent).ToPng(), "PNG")
                .convertToFormat(QImage::Format_ARGB32),
            translucent);

  // In this mode the scale goes into the goal size and the scale fields stay at 100: 30 pixels at
  // 0.5 are 15, and 15 x 9.6 gives 144 twips. The mode is static and is switched back before the
  // checks.
  CTRTFOutput::SetWord2000Compatible(false);
  const QByteArray old = Body(Document([&](CTRTFOutput& w) { w.PutGraphic(0.5, &drawing, true); }));
  CTRTFOutput::SetWord2000Compatible(true);
  EXPECT_TRUE(old.startsWith(
      "{\\*\\shppict {\\pict "
      "\\pngblip\\picw30\\pich10\\picscalex100\\picscaley100\\picwgoal144\\pichgoal48\r\n"));
  EXPECT_TRUE(old.endsWith("}}\r\n\\par\r\n"));
}

TEST_F(RtfTest, PictureFiles) {
  QTemporaryDir dir;
  const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
  ASSERT_TRUE(SampleImage().save(jpeg, "JPEG"));
  const QByteArray bytes = ReadFile(jpeg);
  const QByteArray doc = Body(Document([&](CTRTFOutput& w) {
    // Of the four calls just this one writes something. The others write neither a picture nor an
    // error, and the single \par at the end shows that they add no paragraph either.
    w.PutGraphicFromFile(1.0, jpeg, 2, 40, 20);
    w.PutGraphicFromFile(1.0, jpeg, 3, 40, 20);  // unknown type
    w.PutGraphicFromFile(1.0, jpeg, 2, 0, 20);   // no size
    w.PutGraphicFromFile(1.0, dir.filePath(QStringLiteral("missing.jpg")), 2, 40, 20);
  }));
  ASSERT_TRUE(doc.startsWith("{\\*\\shppict {\\pict \\jpegblip\\picscalex80\\picscaley80\r\n"));
  EXPECT_TRUE(doc.endsWith("}}\r\n\\par\r\n"));
  EXPECT_EQ(doc.count("shppict"), 1);
  const qsizetype start = doc.indexOf("\r\n") + 2;
  // The file goes in byte for byte. Encoding the picture again would change a JPEG, so equality
  // with the file shows that it was not decoded on the way.
  EXPECT_EQ(QByteArray::fromHex(doc.mid(start, doc.indexOf("}}") - start).replace("\r\n", "")),
            bytes);
}

TEST_F(RtfTest, DocumentFiles) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.rtf"));
  auto content = [](CTRTFOutput& w) { w.TextLeft(QStringLiteral("report body")); };
  ASSERT_EQ(WriteRTFFile(path, QStringLiteral("Tamber Selection"), nullptr, {}, content), 0);
  // The title passed to WriteRTFFile leaves no trace in the bytes: they equal those of a document
  // written without one.
  EXPECT_EQ(ReadFile(path), Document(content));

  // A folder that does not exist: -3 with the file name.
  QString error;
  const QString nowhere = dir.filePath(QStringLiteral("missing/report.rtf"));
  EXPECT_EQ(WriteRTFFile(nowhere, QString(), nullptr, {}, content, &error), -3);
  EXPECT_EQ(error, QStringLiteral("Unable to create file ") + nowhere);
  EXPECT_FALSE(QFile::exists(nowhere));

  // A failure while writing keeps the old file as it was and leaves nothing else.
  const QByteArray old = ReadFile(path);
  // The exception is thrown after some text has been written. WriteRTFFile turns it into -3, and
  // the folder listing below would show any temporary file left behind.
  EXPECT_EQ(WriteRTFFile(
                path, QString(), nullptr, {},
                [](CTRTFOutput& w) {
                  w.TextLeft(QStringLiteral("half"));
                  throw CTDocWriteError("disk full");
                },
                &error),
            -3);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.rtf")});
}

TEST_F(RtfTest, PicturesEncodedAsideKeepTheirPlaceAndBytes) {
  // More pictures than are ever in work at once, the large ones first, so that later ones
  // finish earlier; each with a label, so that text is replayed away from this thread too.
  std::vector<CTDocGraphic> pictures;
  for (int i = 0; i < 30; ++i) {
    // The sides are 1400, 1200, 1000 and 800 for the first four pictures, then 24 to 49.
    const int side = i < 4 ? 1400 - 200 * i : 20 + i;
    CTDrawingRecorder recorder(QSize(side, side / 2 + 12));
    {
      QPainter painter(&recorder);
      painter.fillRect(0, 0, side, side / 2 + 12, Qt::white);
      painter.setPen(QColor(i * 8, 0, 255 - i * 8));
      painter.drawLine(0, 0, side - 1, side / 2);
      painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
      painter.drawText(2, 10, QStringLiteral("label %1").arg(i));
    }
    // The painter has ended with its block before the drawing is taken. The vector is complete
    // before addresses of its elements are passed on, since growing could move them.
    pictures.emplace_back(recorder.TakeDrawing());
  }
  CTDocTable table(1, 1);
  table.SetText(0, 0, QStringLiteral("cell"));
  const QByteArray doc = Body(Document([&](CTRTFOutput& w) {
    for (int i = 0; i < 30; ++i) {
      w.TextLeft(QStringLiteral("before %1").arg(i));
      w.PutGraphic(1.0, &pictures[static_cast<size_t>(i)], i % 2 == 0);
      if (i == 10) {
        w.PutDocTable(table);
        w.NewPage();  // straight after the table: a paragraph of its own
      }
    }
  }));
  EXPECT_TRUE(doc.contains("\\row \\pard\r\n\\par\r\n\r\n\\page\r\n"));
  qsizetype at = 0;
  for (int i = 0; i < 30; ++i) {
    // The \par belongs to the search text: without it "before 1" would also match "before 10".
    // Searching from the end of the previous picture makes the loop check the order as well.
    const qsizetype text = doc.indexOf(QStringLiteral("before %1\\par").arg(i).toLatin1(), at);
    ASSERT_GE(text, at) << i;
    const qsizetype start = doc.indexOf("\r\n", doc.indexOf("{\\*\\shppict", text)) + 2;
    const qsizetype end = doc.indexOf("}}\r\n", start);
    ASSERT_GT(end, start) << i;
    const QByteArray hex = doc.mid(start, end - start);
    // Each picture is compared with its own encoding made here on the calling thread, so a swap of
    // two pictures or a different result from another thread would show.
    EXPECT_EQ(QByteArray::fromHex(QByteArray(hex).replace("\r\n", "")),
              pictures[static_cast<size_t>(i)].ToPng())
        << i;
    at = end;
  }
}

TEST_F(RtfTest, DrawingsWithPixmapsAreReplayedBeforeTheyLeaveTheThread) {
  QImage tile(4, 4, QImage::Format_RGB32);
  tile.fill(QColor(0, 140, 60));
  CTDrawingRecorder recorder(QSize(40, 30));
  {
    QPainter painter(&recorder);
    painter.fillRect(0, 0, 40, 30, Qt::white);
    painter.drawPixmap(QRect(2, 2, 12, 12), QPixmap::fromImage(tile));
    painter.drawTiledPixmap(QRect(20, 10, 16, 16), QPixmap::fromImage(tile));
  }
  const CTDocGraphic drawing(recorder.TakeDrawing());
  const CTDocGraphic plain(SampleDrawing(QSize(30, 10)));
  // A QPixmap belongs to the GUI thread, so a drawing that holds one is turned into an image
  // before it is handed over. A drawing without pixmaps stays a drawing and can be replayed
  // elsewhere.
  EXPECT_FALSE(drawing.ForOtherThread().IsDrawing());
  EXPECT_EQ(drawing.ForOtherThread().ToPng(), drawing.ToPng());
  EXPECT_TRUE(plain.ForOtherThread().IsDrawing());
  const QByteArray doc =
      Body(Document([&](CTRTFOutput& w) { w.PutGraphic(1.0, &drawing, false); }));
  const qsizetype start = doc.indexOf("\r\n") + 2;
  EXPECT_EQ(QByteArray::fromHex(doc.mid(start, doc.indexOf("}}\r\n") - start).replace("\r\n", "")),
            drawing.ToPng());
}

TEST_F(RtfTest, FileSizeLimitReachesTheCaller) {
  // A real write failure: the process may not write files beyond 64 KB.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.rtf"));
  ASSERT_EQ(WriteRTFFile(path, QString(), nullptr, {},
                         [](CTRTFOutput& w) { w.TextLeft(QStringLiteral("old")); }),
            0);
  const QByteArray old = ReadFile(path);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal ignored
  // the write call fails with an error, and that error is what the test follows to the caller.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered. A process without privileges could not raise the hard limit
  // again afterwards.
  limited.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  QString error;
  const int result = WriteRTFFile(
      path, QString(), nullptr, {},
      [](CTRTFOutput& w) {
        const CTDocGraphic picture(SampleDrawing(QSize(300, 300)));
        for (int i = 0; i < 400; ++i) {
          w.TextLeft(QStringLiteral("paragraph %1 of a report that grows beyond the limit").arg(i));
          w.PutGraphic(1.0, &picture, true);
        }
      },
      &error);
  // Limit and handler are put back before any check, as they apply to the whole process, including
  // the files of later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(result, -3);
  EXPECT_EQ(error, QStringLiteral("Unable to create file ") + path);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.rtf")});
}

}  // namespace
