#pragma once
// The values of one persistent object and their text encoding in database files.
//
// One slot per field of the object's table, in field-list order; slot 0 is the object ID. The
// caller uses the accessor that matches the field's type code: there are no type checks here.
// Booleans, integers and the 8-byte numbers live in the slot itself (no allocation); texts,
// binaries and GUIDs (other than the zero GUID) in the slot's own byte cell.
//
// Text encoding (one object line): for each field its type code, a blank, the value text and a
// blank; CR LF after the last. Numbers never depend on the locale: '.' is the decimal separator.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <cstdint>
#include <utility>
#include <vector>

#include "db/DbTypes.h"
#include "db/ObjectList.h"

class QIODevice;
class CTStreamIO;
class CTFieldInfo;
class CTTableInfo;

class CTValueList : public CTObject {
public:
  // One slot per field of pModel (borrowed). Unless bNoInitValues, every slot takes its field's
  // default; with it the slots are zero and the caller fills them.
  explicit CTValueList(const ObjectList* pModel, bool bNoInitValues = false);
  // The same on the field list of pTable, whose listed slot kinds make copying cheaper.
  explicit CTValueList(const CTTableInfo* pTable, bool bNoInitValues = false);

  const ObjectList* Model() const { return v_model; }
  int Count() const { return static_cast<int>(m_slots.size()); }

  bool GetBooleanValue(int nIx) const { return slot(nIx).raw != 0; }
  void SetBooleanValue(int nIx, bool b) { slot(nIx).raw = b ? 1 : 0; }
  std::int32_t GetIntegerValue(int nIx) const { return static_cast<std::int32_t>(slot(nIx).raw); }
  void SetIntegerValue(int nIx, std::int32_t n) { slot(nIx).raw = static_cast<std::uint32_t>(n); }
  // Slots nIx and nIx + 1: class index and object ID of a reference.
  void GetRefValues(int nIx, int& nClsID, int& nObjID) const;
  // A reference counts as set when the class index is 0 or more and the ID above 0.
  bool IsRefSet(int nIx) const;
  double GetDoubleValue(int nIx) const;
  void SetDoubleValue(int nIx, double d);
  TCurrency GetCurrencyValue(int nIx) const { return static_cast<TCurrency>(slot(nIx).raw); }
  void SetCurrencyValue(int nIx, TCurrency c) { slot(nIx).raw = static_cast<std::uint64_t>(c); }
  TDateTime GetTDateTimeValue(int nIx) const { return GetDoubleValue(nIx); }
  void SetTDateTimeValue(int nIx, TDateTime d) { SetDoubleValue(nIx, d); }
  // The text is decoded once and kept with the slot until its bytes change.
  QString GetUnicodeStringValue(int nIx) const;
  void SetUnicodeStringValue(int nIx, const QString& sz) { slot(nIx).SetBytes(sz.toUtf8()); }
  // The stored UTF-8 bytes of a string field (also the bytes of a binary field).
  const QByteArray& GetUtf8Value(int nIx) const { return slot(nIx).Bytes(); }
  void SetUtf8Value(int nIx, const QByteArray& bytes) { slot(nIx).SetBytes(bytes); }
  TGUID GetTGUIDValue(int nIx) const;
  void SetTGUIDValue(int nIx, const TGUID& g);
  // Writes the stored bytes to the stream (nothing when empty).
  void GetBinaryValue(int nIx, QIODevice* pStream) const;
  // Empties the cell; then takes the stream's bytes from its current position to its end. A
  // failing read leaves the cell empty.
  void SetBinaryValue(int nIx, QIODevice* pStream);
  const QByteArray& GetBinaryBytes(int nIx) const { return slot(nIx).Bytes(); }
  void SetBinaryBytes(int nIx, const QByteArray& b) { slot(nIx).SetBytes(b); }

  // Copies pFromList's values from nFromIx on. Reference pairs only with bAlsoRelations, binary
  // values only with bBinariesAlso. Answers false (and copies nothing) when the two models
  // disagree on a type code.
  bool CopyValues(const CTValueList& pFromList, int nFromIx, bool bAlsoRelations,
                  bool bBinariesAlso);

  // The object's line of a database file.
  void WriteTo(QIODevice* pStream) const;
  void AppendTo(QByteArray& out) const;

  // Reads one object line. pOldModel lists the file's fields in file order: each entry is the
  // current field info of that field, or nullptr for a field the schema no longer has. Fails on
  // a type that does not fit its field, an unknown type code, a malformed or truncated token, an
  // object ID below 1 or a number out of range. Slots not in the file keep their values.
  bool ReadFrom(CTStreamIO& pIO, const ObjectList* pOldModel);
  // The same with the target slot of every file field worked out beforehand (TargetSlots).
  // pWhy, when given, receives where a failing line failed: the position of the value in the
  // file's field list, and whether it was a number beyond what its field can hold.
  struct ReadProblem {
    int fileField = -1;
    bool outOfRange = false;
  };
  bool ReadFrom(CTStreamIO& pIO, const ObjectList* pOldModel, const std::vector<int>& targets,
                ReadProblem* pWhy = nullptr);
  // For each entry of pOldModel its index in pModel, or -1.
  static std::vector<int> TargetSlots(const ObjectList* pModel, const ObjectList* pOldModel);

  // Token readers, also used by the file format. Blanks and control bytes before the token are
  // skipped. An integer is an optional '-' and decimal digits ending at a blank, a control byte
  // or the end of the data; anything else, no digits, or a value beyond 32 bits answers false.
  static bool ReadAnInt(CTStreamIO& pIO, std::int32_t& nValue);
  // A real number: up to 63 bytes up to a blank or control byte, '.' as decimal separator,
  // also "NAN", "INF" and "-INF". A text that does not convert answers false and gives -1.
  static bool ReadADouble(CTStreamIO& pIO, double& nValue);
  // A counted text: its length n (ReadAnInt), then n bytes with the escapes of SafeString
  // decoded. Fails on a negative length, a length beyond the remaining data, a bad escape or
  // the end of the data. Nothing is allocated beyond the data actually present.
  static bool ReadCountedText(CTStreamIO& pIO, QByteArray& out);
  // Every byte below 32 and every backslash becomes a backslash and two upper-case hex digits.
  static QByteArray SafeString(const QByteArray& aStr);

  // What a slot of a field holds, for copying: kSlotNone, kSlotRaw, kSlotBytes or kSlotBinary,
  // with kSlotReference added for the class-index field of a reference.
  static constexpr std::uint8_t kSlotNone = 0, kSlotRaw = 1, kSlotBytes = 2, kSlotBinary = 3,
                                kSlotReference = 0x10;
  static std::uint8_t SlotKindOf(const CTFieldInfo* pField);

  // The general number format: at most 15 significant digits, '.' as decimal separator, fixed
  // notation for zero and for magnitudes from 0.0001 up to but not including 10^15, otherwise
  // mantissa "E" exponent ("1E20", "1.5E-7"); "NAN", "INF", "-INF" for the special values.
  static QByteArray FormatGeneral(double d);
  static void AppendGeneral(QByteArray& out, double d);
  // A count of ten-thousandths as a decimal number ("12.3456", "7", "-0.5").
  static void AppendCurrency(QByteArray& out, TCurrency c);
  // Converts a whole token; false for anything that is not a number in the format above, and
  // for a number beyond the largest double (beyond what fifteen rounded digits of the largest
  // double give), which also sets *pOutOfRange.
  static bool ParseReal(const char* p, std::size_t n, double& d, bool* pOutOfRange = nullptr);
  // A plain decimal token as a count of ten-thousandths, rounded exactly with halves to even
  // (false when not plain decimal or too big).
  static bool ParseCurrency(const char* p, std::size_t n, TCurrency& c);

private:
  // The bytes of a slot that has any, with their text.
  struct Cell {
    QByteArray bytes;  // UnicodeString (UTF-8), Binary; a TGUID's 16 bytes
    // The text of a string field's bytes, decoded at its first read (readers may share the
    // database lock, so it is published atomically). A cell is never changed: new bytes come
    // in a new cell, without text.
    mutable std::atomic<QString*> text{nullptr};

    explicit Cell(QByteArray b) : bytes(std::move(b)) {}
    ~Cell() { delete text.load(std::memory_order_relaxed); }
  };
  // The one cell of empty (not null) bytes, shared and never freed; nothing decodes into it.
  static Cell* emptyCell();
  static const QByteArray& nullBytes();

  // Sixteen bytes: most fields are numbers, which need only the raw value, and the records of
  // a catalogue hold a quarter of a million of them.
  struct Slot {
    std::uint64_t raw = 0;  // Boolean, Integer, Double/TDateTime bits, Currency
    Cell* cell = nullptr;   // owned, or emptyCell(); none for null bytes (a zero GUID)

    Slot() = default;
    Slot(const Slot& o) : raw(o.raw) { SetBytes(o.Bytes()); }  // without the text
    Slot(Slot&& o) noexcept : raw(o.raw), cell(std::exchange(o.cell, nullptr)) {}
    Slot& operator=(const Slot& o) {
      if (this != &o) {
        raw = o.raw;
        SetBytes(o.Bytes());
      }
      return *this;
    }
    Slot& operator=(Slot&& o) noexcept {
      if (this != &o) {
        raw = o.raw;
        dropCell();
        cell = std::exchange(o.cell, nullptr);
      }
      return *this;
    }
    ~Slot() { dropCell(); }

    const QByteArray& Bytes() const { return cell ? cell->bytes : nullBytes(); }
    template <class B>
    void SetBytes(B&& b) {
      QByteArray kept(std::forward<B>(b));  // b may be this slot's own bytes
      dropCell();
      if (!kept.isNull()) cell = kept.isEmpty() ? emptyCell() : new Cell(std::move(kept));
    }

  private:
    void dropCell() {
      if (cell != emptyCell()) delete cell;
      cell = nullptr;
    }
  };
  Slot& slot(int nIx) { return m_slots.at(static_cast<std::size_t>(nIx)); }
  const Slot& slot(int nIx) const { return m_slots.at(static_cast<std::size_t>(nIx)); }
  int typeOf(int nIx) const;
  // The type of field nIx of the model, which has that field.
  int fieldType(int nIx) const;
  // One field of an object line into slot ix (-1: read and dropped). The quick reader takes
  // only the usual forms from bytes in memory (kFieldSpan of them at p) and answers where the
  // field ends, or nullptr for a field it does not take (nothing changed then); the slow one
  // reads any form from the stream byte by byte and tells why a field fails.
  const char* readFieldAt(const char* p, int ix);
  bool readFieldSlowly(CTStreamIO& pIO, int ix, ReadProblem* pWhy);

  const ObjectList* v_model;
  const std::vector<std::uint8_t>* m_kinds = nullptr;  // the table's, when built on one
  std::vector<Slot> m_slots;
};
