#pragma once
// Field type codes and value types of the object database. The codes are stored in files.

#include <QUuid>
#include <cstdint>

enum CTFieldType : std::uint8_t {
  fldBoolean = 0,
  fldInteger = 2,  // 32-bit signed
  fldDouble = 4,
  fldString8 = 5,         // older single-byte string, only met in files of older schemas
  fldCurrency = 6,        // 64-bit count of ten-thousandths
  fldTDateTime = 7,       // days since 30 December 1899, fraction = time of day
  fldBinary = 8,          // byte string
  fldTGUID = 9,           // 16 bytes
  fldUnicodeString = 10,  // text, held as UTF-8
};

// Whether a code is one a field of the current schema may have.
constexpr bool IsKnownFieldType(int nType) {
  return nType == 0 || nType == 2 || (nType >= 4 && nType <= 10);
}

using TDateTime = double;
using TCurrency = std::int64_t;  // ten-thousandths
using TGUID = QUuid;

constexpr std::int64_t CurrencyScale = 10000;
