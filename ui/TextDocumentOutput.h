#pragma once
// A document writer into a QTextDocument, for texts the program shows in its own windows
// (the terms of use): styled runs, headings, line ends and alignment; tables are written
// row by row with tabs between the cells, pictures are left out.

#include "report/DocOutput.h"

class QTextDocument;

class CTTextDocumentOutput : public CTDocOutput {
public:
  // Writes into pDocument (borrowed), after what it holds.
  CTTextDocumentOutput(const QString& szApplName, QTextDocument* pDocument);

  void TextStyle(const QString& szStr, TFontStyles pStyle, TColor nColor, int nTabIndex) override;
  void TextWriteln() override;
  void TextCenter(const QString& szStr, TFontStyles pStyle, TColor nColor) override;
  void TextLeft(const QString& szStr, TFontStyles pStyle, TColor nColor) override;
  void TextRight(const QString& szStr, TFontStyles pStyle, TColor nColor) override;
  void NewPage() override;
  void PutDocTable(CTDocTable& pTable) override;
  void PutGraphic(double nScale, const CTDocGraphic* pGraphic, bool bAddNewLine) override;
  void PutHeading(TDocFontRole nFont, const QString& szStr, bool bIndexEntry) override;

private:
  void Aligned(const QString& szStr, TFontStyles pStyle, TColor nColor, Qt::Alignment align);
  QTextDocument* v_document;
};
