#pragma once

// The abstract document writer through which every report, notice and text listing is
// produced. Report code writes titles, headings, styled runs, line breaks, page breaks,
// tables and pictures in document order; the concrete writer (RTF, plain text) decides
// what they become.
//
// The writer keeps eight document fonts in a fixed order (normal, heading 0 to 4, title,
// subtitle: a font's position is its style number in RTF) and the list of font names a
// writer may reference (a name's position is its font number in RTF).

#include "report/DocGraphic.h"
#include "report/DocTable.h"
#include "report/DocTypes.h"
#include "report/StringGridData.h"

#include <QString>
#include <QStringList>
#include <array>

class CTDecorationDefinition;
class QTextDocument;

// The document fonts, in their fixed order.
enum class TDocFontRole {
  Normal = 0,
  Heading0,
  Heading1,
  Heading2,
  Heading3,
  Heading4,
  Title,
  SubTitle
};

class CTDocOutput {
public:
  static constexpr int kNbFonts = 8;

  CTDocOutput(const QString& szApplName, const CTDecorationDefinition* pDecorationDef);
  virtual ~CTDocOutput();
  CTDocOutput(const CTDocOutput&) = delete;
  CTDocOutput& operator=(const CTDocOutput&) = delete;

  // Document fonts: name, size, styles and colour are copied; the name is registered.
  virtual void SetNormalFontCharacteristics(const CTDocFont& pFont);
  virtual void SetTitleFontCharacteristics(const CTDocFont& pFont);
  virtual void SetSubTitleFontCharacteristics(const CTDocFont& pFont);
  virtual void SetHeading0FontCharacteristics(const CTDocFont& pFont);
  virtual void SetHeading1FontCharacteristics(const CTDocFont& pFont);
  virtual void SetHeading2FontCharacteristics(const CTDocFont& pFont);
  virtual void SetHeading3FontCharacteristics(const CTDocFont& pFont);
  virtual void SetHeading4FontCharacteristics(const CTDocFont& pFont);
  void GetNormalFontCharacteristics(CTDocFont& pFont) const { pFont = Font(TDocFontRole::Normal); }
  void GetTitleFontCharacteristics(CTDocFont& pFont) const { pFont = Font(TDocFontRole::Title); }
  void GetSubTitleFontCharacteristics(CTDocFont& pFont) const {
    pFont = Font(TDocFontRole::SubTitle);
  }
  void GetHeading0FontCharacteristics(CTDocFont& pFont) const {
    pFont = Font(TDocFontRole::Heading0);
  }
  void GetHeading1FontCharacteristics(CTDocFont& pFont) const {
    pFont = Font(TDocFontRole::Heading1);
  }
  void GetHeading2FontCharacteristics(CTDocFont& pFont) const {
    pFont = Font(TDocFontRole::Heading2);
  }
  void GetHeading3FontCharacteristics(CTDocFont& pFont) const {
    pFont = Font(TDocFontRole::Heading3);
  }
  void GetHeading4FontCharacteristics(CTDocFont& pFont) const {
    pFont = Font(TDocFontRole::Heading4);
  }

  // A run in the normal font, no extra style, the window-text colour, no tabs.
  virtual void TextWrite(const QString& szStr);
  // A run with extra styles and colour, preceded by nTabIndex tab stops.
  virtual void TextStyle(const QString& szStr, TFontStyles pStyle, TColor nColor,
                         int nTabIndex) = 0;
  virtual void TextWriteln() = 0;
  virtual void TextCenter(const QString& szStr, TFontStyles pStyle, TColor nColor) = 0;
  virtual void TextLeft(const QString& szStr, TFontStyles pStyle, TColor nColor) = 0;
  virtual void TextRight(const QString& szStr, TFontStyles pStyle, TColor nColor) = 0;
  virtual void NewPage() = 0;
  virtual void PutDocTable(CTDocTable& pTable) = 0;
  // The grid becomes a table, written with PutDocTable.
  virtual void PutStringGrid(const CTStringGridData& pGrid);
  // The paragraphs of a rich text as styled runs.
  virtual void PutRichText(const QTextDocument& pRichText);
  virtual void PutGraphic(double nScale, const CTDocGraphic* pGraphic, bool bAddNewLine) = 0;
  // Writes nothing here.
  virtual void PutGraphicFromFile(double nScale, const QString& szFileName, int nImageType,
                                  int nImageW, int nImageH);
  // A paragraph in one of the document fonts; bIndexEntry numbers it as an outline entry
  // where the format allows.
  virtual void PutHeading(TDocFontRole nFont, const QString& szStr, bool bIndexEntry) = 0;

  void AddFontName(const QString& szName);
  const QStringList& FontNames() const { return v_fontNames; }
  const CTDocFont& Font(TDocFontRole nRole) const { return v_fonts[static_cast<size_t>(nRole)]; }
  const QString& ApplName() const { return v_applName; }
  const CTDecorationDefinition* DecorationDef() const { return v_decorationDef; }

  void TextLeft(const QString& szStr, bool bDummy = false);
  void TextHeading0(const QString& szStr, bool bIndexEntry) {
    PutHeading(TDocFontRole::Heading0, szStr, bIndexEntry);
  }
  void TextHeading1(const QString& szStr, bool bIndexEntry) {
    PutHeading(TDocFontRole::Heading1, szStr, bIndexEntry);
  }
  void TextHeading2(const QString& szStr, bool bIndexEntry) {
    PutHeading(TDocFontRole::Heading2, szStr, bIndexEntry);
  }
  void TextHeading3(const QString& szStr, bool bIndexEntry) {
    PutHeading(TDocFontRole::Heading3, szStr, bIndexEntry);
  }
  void TextHeading4(const QString& szStr, bool bIndexEntry) {
    PutHeading(TDocFontRole::Heading4, szStr, bIndexEntry);
  }
  void TextTitle(const QString& szStr, bool bDummy = false);
  void TextSubTitle(const QString& szStr, bool bDummy = false);

  // Fits a grid's rows and columns to its contents.
  static void CalcStringGridDimensions(CTStringGridData& pGrid, int nApplExtraWidth);
  // The first style of a cell-format word: bold, else italic, else underline.
  static TFontStyles GetFontStyle(quint32 nAttrs);
  static void CopyFontCharacteristics(const CTDocFont* pSource, CTDocFont* pTarget);

protected:
  CTDocFont& FontRef(TDocFontRole nRole) { return v_fonts[static_cast<size_t>(nRole)]; }
  void SetFont(TDocFontRole nRole, const CTDocFont& pFont);

private:
  QString v_applName;
  std::array<CTDocFont, kNbFonts> v_fonts;
  QStringList v_fontNames;
  const CTDecorationDefinition* v_decorationDef = nullptr;
};
