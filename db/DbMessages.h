#pragma once
// How the object database talks to the user without knowing the windows above it.
//
// The database reports by message number and parameters ("$1", "$2"); the application layer
// installs a sink at start-up that shows the numbered messages, and a progress sink for the
// busy window of a connection and the wait cursor of long actions. Until then the default
// sinks show nothing; the default message sink records what was reported so that tests can
// inspect it.

#include <QString>
#include <QStringList>
#include <vector>

// Message numbers the database layer uses (texts come from the message catalogue).
namespace DbMsg {
constexpr int UnableToOpenFile = -2;    // "Unable to open file $1"
constexpr int UnableToCreateFile = -3;  // "Unable to create file $1"
constexpr int VerifyingDatabases = 5000;
constexpr int DatabaseError = 5002;
constexpr int InvalidStructure = 5004;
constexpr int NotAnOdbcDatabase = 5007;
constexpr int RangeCheckError = 5011;
constexpr int ValueRequired = 5012;
constexpr int ValueMustBeUnique = 5013;
constexpr int IncorrectVersion = 5014;
constexpr int ConfirmDelete = 5017;
constexpr int TextFile = 5025;
// Reading a database file: "$2 damaged records were dropped while reading '$1'." ($1 the file,
// $2 the number of records the integrity check removed).
constexpr int RecordsDropped = 5027;
// Reading a database file whose records read but whose rest is damaged (data after its end, a
// damaged extended structure): "'$1' is damaged after its records: the copy on disk is not
// what was saved. The records that could be read were kept." ($1 the file).
constexpr int DamagedAfterRecords = 5028;
// Reading a database file, references that led to no record of their kind (a missing record, a
// table the program does not have, a record of another class, the referring record itself)
// were made empty: "$2 references that led to no record of their kind were cleared while
// reading '$1': $3." ($1 the file, $2 their number, $3 the references as table.reference).
constexpr int ReferencesCleared = 5029;
// Reading a database file, records of tables whose names the program does not know were
// skipped: "$2 records of unknown tables were skipped while reading '$1': $3." ($1 the file,
// $2 the number of records, $3 the tables).
constexpr int UnknownTablesSkipped = 5030;
// Reading a database file, values of fields whose names the program does not know were
// skipped: "The values of unknown fields were skipped while reading '$1': $2." ($1 the file,
// $2 the fields as table.field).
constexpr int UnknownFieldsSkipped = 5031;
// A step of undo and redo that failed and was taken back: "$1 could not be completed and was
// undone: $2" ($1 the step's text, $2 the reason).
constexpr int StepTakenBack = 5032;
// The reason of a failure that says nothing of itself: "an unexpected error".
constexpr int UnexpectedFailure = 5033;
}  // namespace DbMsg

class IDbMessageSink {
public:
  enum Kind { kError, kWarning, kHint, kQuestion };
  virtual ~IDbMessageSink();
  virtual void Error(int nMsg, const QStringList& params) = 0;
  virtual void Warning(int nMsg, const QStringList& params) = 0;
  virtual void Hint(int nMsg, const QStringList& params) = 0;
  virtual bool Question(int nMsg, const QStringList& params) = 0;
  // The text of a message with its parameters filled in, or an empty text when unknown.
  virtual QString Text(int nMsg, const QStringList& params) = 0;
};

// The busy window of a connection and the wait cursor of long actions.
class IDbProgressSink {
public:
  virtual ~IDbProgressSink();
  virtual void Begin(const QString& szCaption, int nActionMsg, int nSteps) = 0;
  virtual void Step() = 0;
  virtual void End() = 0;
  virtual void ShowWaitCursor() = 0;
  virtual void RestoreCursor() = 0;
};

// Default message sink: shows nothing, remembers every message (the last 100).
class CTRecordingDbMessageSink : public IDbMessageSink {
public:
  struct Entry {
    Kind kind;
    int nMsg;
    QStringList params;
  };
  void Error(int nMsg, const QStringList& params) override;
  void Warning(int nMsg, const QStringList& params) override;
  void Hint(int nMsg, const QStringList& params) override;
  bool Question(int nMsg, const QStringList& params) override;
  QString Text(int nMsg, const QStringList& params) override;

  const std::vector<Entry>& Entries() const { return m_entries; }
  const Entry* Last() const { return m_entries.empty() ? nullptr : &m_entries.back(); }
  void ClearEntries() { m_entries.clear(); }
  void SetQuestionAnswer(bool b) { m_answer = b; }

private:
  void Record(Kind k, int nMsg, const QStringList& params);
  std::vector<Entry> m_entries;
  bool m_answer = false;
};

class CTDbMessages {
public:
  // Installs a sink (nullptr: the default one) and answers the previous one.
  static IDbMessageSink* SetSink(IDbMessageSink* pSink);
  static IDbMessageSink* Sink();
  static CTRecordingDbMessageSink& DefaultSink();

  static IDbProgressSink* SetProgressSink(IDbProgressSink* pSink);
  static IDbProgressSink* ProgressSink();

  static void Error(int nMsg, const QStringList& params = {}) { Sink()->Error(nMsg, params); }
  static void Warning(int nMsg, const QStringList& params = {}) { Sink()->Warning(nMsg, params); }
  static void Hint(int nMsg, const QStringList& params = {}) { Sink()->Hint(nMsg, params); }
  static bool Question(int nMsg, const QStringList& params = {}) {
    return Sink()->Question(nMsg, params);
  }
  static QString Text(int nMsg, const QStringList& params = {}) {
    return Sink()->Text(nMsg, params);
  }
};
