#pragma once
// What reading a database file found, beyond success or failure.
//
// A file that is refused reaches the user as the one numbered message ("Invalid database
// structure"), but the reader keeps the reason: which check refused it and where in the data,
// so that tests and diagnostics can tell one damage from another, and an unexpected exception
// (out of memory, a fault in the program) from a damaged file. A file that reads, but whose
// bytes after the records are not what a saved file holds (a damaged extended structure, data
// after the end of the file, a second compressed copy after the first), is read all the same
// and carries a warning, so that the user learns that the copy on disk is not what was saved.

#include <QString>

struct CTDbReadReport {
  // Why the reading failed: the check that refused the data (empty after a success).
  QString failedCheck;
  // The offset in the text (after any compression) where the check refused it; -1 when unknown.
  qint64 failedAt = -1;
  // The failure was an exception the reader did not raise itself.
  bool unexpected = false;

  // The reading succeeded, but the file holds more or other than a saved file after its records.
  bool damagedTail = false;
  QString tailProblem;
  qint64 tailAt = -1;

  // Records the integrity pass dropped.
  int dropped = 0;

  void Clear() { *this = CTDbReadReport(); }
};
