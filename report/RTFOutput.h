#pragma once

// The document writer that produces Rich Text Format into a stream: the project report
// opened in the word processor, and the notices shown in rich-text controls.
//
// Every string goes out one byte per character (the low byte of its UTF-16 code); user
// text is escaped: braces and backslash as \{ \} \\, U+00A0..U+00FF as \'hh, U+0080..U+009F
// and everything above U+00FF as \uN (N the code as a signed 16-bit number; no fallback
// character, in the body as in page headers and footers), line feeds as \par, carriage
// returns and the other control characters except TAB dropped. Pictures are written as PNG
// (\pngblip), drawings replayed at their own pixel size, scaled on the page by the picture
// scale. Tables are narrowed to the space between the margins; a page break straight after
// a table gets a paragraph of its own.
//
// The header (font table, colour table, stylesheet, outline list, page setup, page header
// and footer) is written on the first output and fixes the fonts and colours of the
// document: a font name registered or a colour added later falls back to the default
// (font 0, the automatic colour). Writing fails with CTDocWriteError when the stream
// refuses bytes; the document is complete after Close() (or destruction).
//
// Pictures are replayed and encoded on worker threads while the document goes on; their
// bytes reach the stream in document order, the same bytes as when encoded in line. A
// refusal of the stream may therefore be reported by a later call than the one whose bytes
// it refused, at the latest by Close().

#include "report/DocOutput.h"

#include <QByteArray>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;
class CTPageDecoration;

class CTDocWriteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class CTRTFOutput : public CTDocOutput {
public:
  // Sizes in centimetres, stored as twips.
  CTRTFOutput(QIODevice* pStream, const QString& szApplName,
              const CTDecorationDefinition* pDecorationDef, double nPaperWCm, double nPaperHCm,
              double nMarginsCmL, double nMarginsCmR, double nMarginsCmT, double nMarginsCmB);
  // Completes the document when Close() was not called; a failure then is lost, so callers
  // that care call Close().
  ~CTRTFOutput() override;

  // Writes the header if nothing was written yet and the closing brace, and hands every
  // byte to the stream. Throws CTDocWriteError when the stream fails.
  void Close();
  bool IsClosed() const { return v_closed; }
  // True once the stream refused bytes; every later flush fails too.
  bool HasFailed() const { return v_failed; }

  // The process-wide colour list: 17 colours to start with; a colour added takes effect in
  // documents whose header is written afterwards.
  static void AddColor(TColor nColor);
  static std::vector<TColor> Colors();
  // Back to the 17 colours the list starts with.
  static void ResetColors();
  static void SetWord2000Compatible(bool b);
  static bool GetWord2000Compatible();
  // The screen resolution the pixel sizes of tables and pictures refer to.
  static void SetPixelsPerInch(int nPpi);
  static int PixelsPerInch();

  using CTDocOutput::TextLeft;
  void TextStyle(const QString& szStr, TFontStyles pStyle, TColor nColor, int nTabIndex) override;
  void TextWriteln() override;
  void TextCenter(const QString& szStr, TFontStyles pStyle, TColor nColor) override;
  void TextLeft(const QString& szStr, TFontStyles pStyle, TColor nColor) override;
  void TextRight(const QString& szStr, TFontStyles pStyle, TColor nColor) override;
  void NewPage() override;
  void PutDocTable(CTDocTable& pTable) override;
  void PutGraphic(double nScale, const CTDocGraphic* pGraphic, bool bAddNewLine) override;
  void PutGraphicFromFile(double nScale, const QString& szFileName, int nImageType, int nImageW,
                          int nImageH) override;
  void PutHeading(TDocFontRole nFont, const QString& szStr, bool bIndexEntry) override;

  int PaperW() const { return v_paperW; }
  int PaperH() const { return v_paperH; }

private:
  void EnsureHeader();
  void WriteHeader();
  void WriteDecorationTable(bool bTop);
  void WriteDecoration(const CTPageDecoration* pZone);
  void WriteFontStyle(const CTDocFont& pFont);
  void WriteParagraphStyle(TDocFontRole nFont, bool bNumbered);
  void WriteText(const QString& szStr);
  void StartPicture(const CTDocGraphic& pGraphic, int nDpi);
  void Write(const char* sz);
  void Write(const QString& sz);
  void WriteInt(long long n);
  void WriteLine(const char* sz);
  void WriteByte(char c);
  // Hands the buffer and the finished pictures to the stream; with bAll waits for every
  // picture.
  void Flush(bool bAll = false);
  void WriteOut(const QByteArray& bytes);
  // Bytes written so far outside pictures, in the stream, waiting or in the buffer.
  long long Position() const { return v_literal + v_buffer.size(); }
  int UsableWidth() const;
  int ColorNumber(TColor nColor) const;
  int FontNumber(const QString& szName) const;

  QIODevice* v_stream;
  bool v_haveText = false;
  int v_paperW = 0;
  int v_paperH = 0;
  int v_marginL = 0;
  int v_marginR = 0;
  int v_marginT = 0;
  int v_marginB = 0;
  bool v_initialized = false;
  bool v_closed = false;
  bool v_failed = false;  // a write was refused
  // Fixed when the header is written.
  std::vector<TColor> v_colors;
  QStringList v_docFontNames;
  QByteArray v_buffer;
  long long v_literal = 0;
  long long v_tableEnd = -1;  // where the last table ended
  // The pictures being encoded and the bytes that wait behind them; made at the first picture.
  class LTPictureQueue;
  std::unique_ptr<LTPictureQueue> v_pictures;
};
