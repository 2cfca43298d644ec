#pragma once
// The numbers that end record names ("Ind 12"), which the naming of new records counts on.
// Only the digits "0".."9" count; they are single bytes in UTF-8, so the digits that end the
// stored bytes of a name are the digits that end its text.

#include <QByteArrayView>

// The run of digits that ends the name, without leading zeros (a run of zeros keeps one);
// empty when the name does not end in a digit.
inline QByteArrayView TrailingNameNumber(QByteArrayView name) {
  qsizetype start = name.size();
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  QByteArrayView run = name.sliced(start);
  while (run.size() > 1 && run.front() == '0') run = run.sliced(1);
  return run;
}

// Compares two runs of digits by their value, whatever their length.
inline int CompareNameNumbers(QByteArrayView a, QByteArrayView b) {
  while (a.size() > 1 && a.front() == '0') a = a.sliced(1);
  while (b.size() > 1 && b.front() == '0') b = b.sliced(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

struct LTNameNumberLess {
  bool operator()(QByteArrayView a, QByteArrayView b) const { return CompareNameNumbers(a, b) < 0; }
};
