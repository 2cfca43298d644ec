#pragma once

// Field-by-field reading of delimited text (indoor-unit lists prepared in a spreadsheet):
// a configurable list separator and decimal point, quoted fields, doubled quotes.
//
// Characters are single bytes in the file's 8-bit code page; values come back as byte
// strings, trimmed of blanks and control characters at both ends. The end of a line acts
// as a separator that does not move on, so fields beyond the end of a line read as empty
// (the caller's default) until NextLine. Fields never span lines: a quoted field whose
// closing quote is missing ends at the end of its line.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

class CTBaseCSVReader {
public:
  // Not valid, no pending value.
  CTBaseCSVReader(char chDecPoint, char chListSep);
  virtual ~CTBaseCSVReader() = default;
  CTBaseCSVReader(const CTBaseCSVReader&) = delete;
  CTBaseCSVReader& operator=(const CTBaseCSVReader&) = delete;

  // The source could be opened (and no read error happened since).
  bool ValidFile() const { return v_valid; }

  // The next field as an integer: blanks are skipped, "+" and "-" set the sign, digits
  // accumulate. An empty field, a value beyond the integer range or (when nMin <= nMax) a
  // value outside [nMin, nMax] gives nDefault. A field with any other character gives
  // nDefault and stays pending: the next Read operation gets the same field.
  int ReadInteger(int nDefault, int nMin, int nMax);
  // The next field as a number written with the file's decimal point, whatever the
  // locale. An empty field or (when nMin <= nMax) a value outside [nMin, nMax] gives
  // nDefault; text that is no number reads as 0. The other of ',' and '.' groups the digits
  // in front of the decimal point in threes ("1.234,5" with the decimal point ','); grouping
  // of any other form is no number. Once and without the decimal point it is read as a
  // decimal point itself ("2.5").
  double ReadReal(double nDefault, double nMin, double nMax);
  // The next field's text; szDefault when it is empty.
  QByteArray ReadString(const QByteArray& szDefault = QByteArray());

  // Nothing is left to read.
  virtual bool NoMoreData() = 0;
  // Skips the rest of the current line (and any pending field).
  virtual void NextLine() = 0;

protected:
  // Moves to the next character. At the end of a line or of the data the current
  // character becomes the list separator, v_atLineEnd is set and the position stays.
  virtual void ReadNextChar() = 0;

  // The next field, trimmed; the pending field when there is one. The field stays
  // pending until ConsumeField.
  QByteArray ReadField();
  void ConsumeField() { v_lastValue.reset(); }
  void DropPendingValue() { v_lastValue.reset(); }

  char v_decimalPoint;
  char v_listSeparator;
  char v_currChar;
  std::optional<QByteArray> v_lastValue;
  bool v_valid = false;
  // v_currChar stands for the end of the line (or of the data), not for a character read.
  bool v_atLineEnd = true;
};

// The reader over a text file, read through an 8192-byte buffer. Lines end with CR LF,
// LF or CR.
class TCSV : public CTBaseCSVReader {
public:
  // Opens the file read-only; valid when that succeeded. Reads the first character.
  TCSV(const QString& szFileName, char chDecPoint, char chListSep);
  ~TCSV() override;

  bool NoMoreData() override;
  void NextLine() override;

protected:
  void ReadNextChar() override;

private:
  static constexpr qsizetype kBufferSize = 8192;

  // The next byte without taking it; false at the end of the file.
  bool PeekByte(char& ch);
  bool TakeByte(char& ch);
  bool Fill();

  QFile v_f;
  QByteArray v_buffer;
  qsizetype v_pos = 0;
  qsizetype v_len = 0;
  bool v_eof = true;
};
