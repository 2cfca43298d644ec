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
// So does a file that reads, but only after the reader left something of it out: records of
// tables or values of fields whose names the schema does not know, references that led to no
// record of their kind and were cleared, records whose required references led nowhere.

#include <QString>
#include <vector>

struct CTDbReadReport {
  // Why the reading failed: the check that refused the data (empty after a success).
  QString failedCheck;
  // Where in the schema, when the check knows: the table and field of a record line that does
  // not read ("Tbl_DuvRoom.Fld_Area"); empty otherwise.
  QString failedWhere;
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

  // A name of the file that the schema does not know (retired names the mapping table knows
  // are not listed): a table whose records were skipped, or a field of a table with records,
  // whose values were skipped.
  struct SkippedName {
    QString table;
    QString field;  // empty for a whole table
    int records = 0;
    bool operator==(const SkippedName&) const = default;
  };
  std::vector<SkippedName> skipped;

  // References that led to no record of their kind (a missing record, a table the schema does
  // not have, a record of another class, the referring record itself) and were cleared, by
  // reference: the table and the reference's name (its field name without "_CLS_REF").
  struct ClearedReference {
    QString table;
    QString reference;
    int count = 0;
    bool operator==(const ClearedReference&) const = default;
  };
  std::vector<ClearedReference> cleared;

  int SkippedRecords() const {
    int n = 0;
    for (const SkippedName& s : skipped) n += s.field.isEmpty() ? s.records : 0;
    return n;
  }
  int ClearedReferences() const {
    int n = 0;
    for (const ClearedReference& c : cleared) n += c.count;
    return n;
  }
  // Whether the file was read with something of it left out or changed.
  bool HasWarnings() const {
    return dropped > 0 || damagedTail || !skipped.empty() || !cleared.empty();
  }

  void Clear() { *this = CTDbReadReport(); }

  // Shows the warnings of a file that was read, one message for each kind, in this order:
  // 5030 records of unknown tables skipped, 5031 values of unknown fields skipped, 5029
  // references cleared, 5027 records dropped, 5028 damage after the records.
  void ShowWarnings(const QString& szFileName) const;
};
