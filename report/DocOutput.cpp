/*
 * Provides the part of a document writer that does not depend on the output format: the table of
 * document fonts, the list of font names, and the conversion of grids and rich text into the basic
 * writing calls. The convenience calls end in the virtual functions a concrete writer supplies:
 * plain text in TextStyle or TextLeft, titles in PutHeading, grids in PutDocTable. PutRichText
 * walks the paragraphs of a Qt text document and breaks them into such calls, borrowing the normal
 * font role while it runs and giving it back at the end.
 */
#include "report/DocOutput.h"

#include "base/Language.h"
#include "base/VersionUtils.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

CTDocOutput::CTDocOutput(const QString& szApplName, const CTDecorationDefinition* pDecorationDef)
    : v_applName(szApplName), v_decorationDef(pDecorationDef) {
  v_fontNames = {QStringLiteral("Arial"),    QStringLiteral("Tahoma"),
                 QStringLiteral("Verdana"),  QStringLiteral("Courier New"),
                 QStringLiteral("Segoe UI"), QStringLiteral("MS Sans Serif")};
  // Both possible names are already in the list above, so the defaults can be written without
  // registering a font name.
  const QString name = CTLangSupport::UseUnicodeFont(CTVersionUtils::GetLanguage())
                           ? QStringLiteral("Tahoma")
                           : QStringLiteral("Arial");
  struct Default {
    TDocFontRole role;
    int size;
    TFontStyles styles;
  };
  const Default defaults[] = {
      {TDocFontRole::Normal, 10, fsNone},   {TDocFontRole::Title, 12, fsBold},
      {TDocFontRole::SubTitle, 10, fsBold}, {TDocFontRole::Heading0, 20, fsBold},
      {TDocFontRole::Heading1, 18, fsBold}, {TDocFontRole::Heading2, 16, fsBold | fsItalic},
      {TDocFontRole::Heading3, 14, fsBold}, {TDocFontRole::Heading4, 12, fsBold | fsItalic},
  };
  for (const Default& d : defaults)
    FontRef(d.role) = CTDocFont{name, d.size, d.styles, clWindowText};
}

CTDocOutput::~CTDocOutput() = default;

// The name is registered together with the font, so that a writer finds a number for each font set
// through here.
void CTDocOutput::SetFont(TDocFontRole nRole, const CTDocFont& pFont) {
  FontRef(nRole) = pFont;
  AddFontName(pFont.name);
}

void CTDocOutput::SetNormalFontCharacteristics(const CTDocFont& pFont) {
  SetFont(TDocFontRole::Normal, pFont);
}
void CTDocOutput::SetTitleFontCharacteristics(const CTDocFont& pFont) {
  SetFont(TDocFontRole::Title, pFont);
}
void CTDocOutput::SetSubTitleFontCharacteristics(const CTDocFont& pFont) {
  SetFont(TDocFontRole::SubTitle, pFont);
}
void CTDocOutput::SetHeading0FontCharacteristics(const CTDocFont& pFont) {
  SetFont(TDocFontRole::Heading0, pFont);
}
void CTDocOutput::SetHeading1FontCharacteristics(const CTDocFont& pFont) {
  SetFont(TDocFontRole::Heading1, pFont);
}
void CTDocOutput::SetHeading2FontCharacteristics(const CTDocFont& pFont) {
  SetFont(TDocFontRole::Heading2, pFont);
}
void CTDocOutput::SetHeading3FontCharacteristics(const CTDocFont& pFont) {
  SetFont(TDocFontRole::Heading3, pFont);
}
void CTDocOutput::SetHeading4FontCharacteristics(const CTDocFont& pFont) {
  SetFont(TDocFontRole::Heading4, pFont);
}

// Names are appended and compared without regard to case. Reordering or removing entries would
// shift the font numbers that follow from their positions.
void CTDocOutput::AddFontName(const QString& szName) {
  if (!v_fontNames.contains(szName, Qt::CaseInsensitive)) v_fontNames.append(szName);
}

void CTDocOutput::TextWrite(const QString& szStr) { TextStyle(szStr, fsNone, clWindowText, 0); }

void CTDocOutput::TextLeft(const QString& szStr, bool /*bDummy*/) {
  TextLeft(szStr, fsNone, clWindowText);
}

void CTDocOutput::TextTitle(const QString& szStr, bool /*bDummy*/) {
  PutHeading(TDocFontRole::Title, szStr, false);
}

void CTDocOutput::TextSubTitle(const QString& szStr, bool /*bDummy*/) {
  PutHeading(TDocFontRole::SubTitle, szStr, false);
}

void CTDocOutput::PutStringGrid(const CTStringGridData& pGrid) {
  // The table lives only for this call, so a writer has to be finished with it when PutDocTable
  // returns.
  CTDocTable table(pGrid);
  PutDocTable(table);
}

void CTDocOutput::PutGraphicFromFile(double, const QString&, int, int, int) {}

void CTDocOutput::CalcStringGridDimensions(CTStringGridData& pGrid, int nApplExtraWidth) {
  // The grid is measured by way of a temporary table and the sizes are copied back. The table has
  // at least one row and column even for an empty grid and an upper limit for both, hence the
  // double bound in the loops.
  CTDocTable table(pGrid);
  table.CalculatePixelSizes(nApplExtraWidth);
  pGrid.colWidths.resize(static_cast<size_t>(std::max(0, pGrid.colCount)));
  pGrid.rowHeights.resize(static_cast<size_t>(std::max(0, pGrid.rowCount)));
  for (int c = 0; c < pGrid.colCount && c < table.GetNbColumns(); ++c)
    pGrid.colWidths[static_cast<size_t>(c)] = table.GetColumnWidth(c);
  for (int r = 0; r < pGrid.rowCount && r < table.GetNbRows(); ++r)
    pGrid.rowHeights[static_cast<size_t>(r)] = table.GetRowHeight(r);
}

TFontStyles CTDocOutput::GetFontStyle(quint32 nAttrs) {
  if (nAttrs & GridCellFormat::Bold) return fsBold;
  if (nAttrs & GridCellFormat::Italic) return fsItalic;
  if (nAttrs & GridCellFormat::Underline) return fsUnderline;
  return fsNone;
}

void CTDocOutput::CopyFontCharacteristics(const CTDocFont* pSource, CTDocFont* pTarget) {
  if (pSource && pTarget) *pTarget = *pSource;
}

// --- rich text ---

namespace {

struct LTRunFormat {
  TFontStyles styles = fsNone;
  TColor color = clWindowText;
  QString family;
  double size = 0;
  bool operator==(const LTRunFormat&) const = default;
};

TColor ToTColor(const QColor& color) {
  // Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
  return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
         (static_cast<TColor>(color.blue()) << 16);
}

LTRunFormat FormatOf(const QTextCharFormat& format, const QFont& defaultFont) {
  LTRunFormat run;
  // Properties the character format leaves open are taken from the document's default font. A
  // missing foreground likewise leaves the colour at the window-text default.
  const QFont font = format.font().resolve(defaultFont);
  if (font.bold()) run.styles |= fsBold;
  if (font.italic()) run.styles |= fsItalic;
  if (font.underline()) run.styles |= fsUnderline;
  if (font.strikeOut()) run.styles |= fsStrikeOut;
  if (format.hasProperty(QTextFormat::ForegroundBrush))
    run.color = ToTColor(format.foreground().color());
  run.family = font.family();
  run.size = font.pointSizeF();
  return run;
}

// The format of every character of a block, in order.
std::vector<LTRunFormat> CharFormats(const QTextBlock& block, const QFont& defaultFont) {
  std::vector<LTRunFormat> formats;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const LTRunFormat format = FormatOf(fragment.charFormat(), defaultFont);
    // One entry per character of the fragment, so that an index into the block's text is also an
    // index into this list.
    formats.insert(formats.end(), static_cast<size_t>(fragment.length()), format);
  }
  return formats;
}

}  // namespace

void CTDocOutput::PutRichText(const QTextDocument& pRichText) {
  // The normal font is replaced by the rich text's default font for the duration of the call,
  // because TextStyle writes in the normal font and takes only styles and colour.
  const CTDocFont remembered = Font(TDocFontRole::Normal);
  const QFont defaultFont = pRichText.defaultFont();
  CTDocFont normal = remembered;
  normal.name = defaultFont.family();
  // Qt returns -1 for a font whose size was set in pixels; the size of the normal font then stays.
  if (defaultFont.pointSize() > 0) normal.size = defaultFont.pointSize();
  normal.styles = FormatOf(QTextCharFormat(), defaultFont).styles;
  SetNormalFontCharacteristics(normal);

  bool first = true;
  for (QTextBlock block = pRichText.begin(); block.isValid(); block = block.next()) {
    if (!first) TextWriteln();  // the paragraph end before this block
    const QString text = block.text();
    // Empty paragraphs after the first are line ends only.
    if (first || !text.isEmpty()) {
      const std::vector<LTRunFormat> formats = CharFormats(block, defaultFont);
      const LTRunFormat blockFormat =
          formats.empty() ? FormatOf(block.charFormat(), defaultFont) : formats.front();
      // An empty block has no formats and counts as uniform, so the word loop below can rely on at
      // least one entry.
      bool uniform = true;
      for (const LTRunFormat& format : formats) uniform = uniform && format == blockFormat;
      if (uniform) {
        const Qt::Alignment align = block.blockFormat().alignment();
        const QTextList* list = block.textList();
        const bool bullet = list && (list->format().style() == QTextListFormat::ListDisc ||
                                     list->format().style() == QTextListFormat::ListCircle ||
                                     list->format().style() == QTextListFormat::ListSquare);
        if (align & Qt::AlignRight) {
          TextRight(text, blockFormat.styles, blockFormat.color);
        } else if (align & Qt::AlignHCenter) {
          TextCenter(text, blockFormat.styles, blockFormat.color);
        } else if (bullet) {
          TextStyle(QString(QChar(0x2022)), blockFormat.styles, blockFormat.color, 0);
          TextStyle(text, blockFormat.styles, blockFormat.color, 1);
        } else {
          TextStyle(text, blockFormat.styles, blockFormat.color, 0);
        }
      } else {
        // Word by word: the blanks before a word travel with it, in the word's format.
        qsizetype i = 0;
        const qsizetype length = text.size();
        while (i < length) {
          const qsizetype start = i;
          while (i < length && (text[i] == u' ' || text[i] == u'\t')) ++i;
          // The word is written in the format of its first visible character: "a  bc" becomes "a"
          // and "  bc", the latter in the format of the b. Blanks at the end of the text have no
          // word after them and use the format of the first blank.
          const qsizetype wordStart = i < length ? i : start;
          while (i < length && text[i] > u' ') ++i;
          // Without this step a control character at the start of a word would leave the index in
          // place and the loop would never end.
          if (i == start) ++i;  // a lone control character is a word of its own
          const LTRunFormat& format =
              formats[std::min(static_cast<size_t>(wordStart), formats.size() - 1)];
          TextStyle(text.mid(start, i - start), format.styles, format.color, 0);
        }
      }
    }
    first = false;
  }
  // Each path through the function has to come by here; an early return would leave the rich
  // text's font as the normal font of the rest of the document.
  SetNormalFontCharacteristics(remembered);
}
