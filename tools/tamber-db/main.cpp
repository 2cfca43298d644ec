// tamber-db: packs, unpacks and summarises database files of the system factory.
//
//   tamber-db pack IN OUT     a plain database text to a compressed file ("Bq7" and LZSS)
//   tamber-db unpack IN OUT   a compressed file back to its plain text
//   tamber-db summary FILE    per table of the file: name, field count, object count; then
//                             "tables=N objects=M" (plain or compressed files)
//
// pack and summary read the database through the schema first, with the program's settings of
// the object database, so a file that the program could not read is refused (with the reason);
// pack also refuses a file that is damaged after its records. Output files are written through
// a temporary file, checked, renamed, and their folder synced.
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/CatalogFields.h"
#include "db/CompressionStreams.h"
#include "db/DbSetup.h"
#include "db/DbTextFormat.h"
#include "db/Factory.h"
#include "db/FileIO.h"
#include "db/MappingTable.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

namespace {

const QByteArray kSignature = QByteArrayLiteral("Bq7");

QTextStream& err() {
  static QTextStream s(stderr);
  return s;
}

int usage() {
  err() << "usage: tamber-db pack IN OUT | unpack IN OUT | summary FILE\n";
  err().flush();
  return 2;
}

int fail(const QString& szWhat) {
  err() << "tamber-db: " << szWhat << '\n';
  err().flush();
  return 1;
}

bool readFile(const QString& szName, QByteArray& out) {
  QFile f(szName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  out = f.readAll();
  return f.error() == QFileDevice::NoError;
}

bool writeFile(const QString& szName, const QByteArray& data) {
  QSaveFile f(szName);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(data) != data.size()) {
    f.cancelWriting();
    return false;
  }
  return CommitSaveFile(f);
}

bool isCompressed(const QByteArray& data) { return data.startsWith(kSignature); }

// The text inside a compressed file; false for damaged data.
bool expand(const QByteArray& data, QByteArray& out) {
  QByteArray body = data.mid(kSignature.size());
  QBuffer in(&body);
  in.open(QIODevice::ReadOnly);
  CTLZSSExpanderStream expander(&in);
  out.clear();
  char buf[16384];
  for (;;) {
    const qint64 n = expander.read(buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) break;
    out.append(buf, static_cast<qsizetype>(n));
  }
  return expander.Success() && !expander.Damaged();
}

bool compress(const QByteArray& text, QByteArray& out) {
  out = kSignature;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly | QIODevice::Append);
  CTLZSSCompressorStream compressor(&buf);
  if (compressor.write(text) != text.size()) return false;
  return compressor.Done();
}

// One table as the file declares it.
struct FileTable {
  QString name;
  int fileCls = 0;
  int fields = 0;
  int records = 0;
};

// Scans the structure section and the record counts of the population section. False for a
// text that is not laid out as a database file.
bool scanTables(const QByteArray& text, std::vector<FileTable>& out) {
  QByteArray copy = text;
  QBuffer dev(&copy);
  dev.open(QIODevice::ReadOnly);
  CTStreamIO io(&dev);
  auto readInt = [&](std::int32_t& n) { return CTValueList::ReadAnInt(io, n); };
  while (!io.Eof() && io.PeekChar() != '\r') io.ReadChar();  // the signature line
  for (;;) {
    std::int32_t k = 0, len = 0, cls = 0;
    if (!readInt(k)) return false;
    if (k == 0) break;
    QByteArray name;
    if ((k != 5 && k != 10) || !readInt(len) || len < 0 || !io.ReadBytes(len, name) ||
        !readInt(cls))
      return false;
    FileTable t{QString::fromLatin1(name), cls, 0, 0};
    for (;;) {
      std::int32_t fk = 0, type = 0;
      QByteArray field;
      if (!readInt(fk)) return false;
      if (fk == 0) break;
      if (!readInt(len) || len < 0 || !io.ReadBytes(len, field) || !readInt(type)) return false;
      ++t.fields;
    }
    out.push_back(t);
  }
  for (;;) {
    std::int32_t k = 0, cls = 0, two = 0, count = 0;
    if (!readInt(k)) return false;
    if (k <= 0) break;
    if (!readInt(cls) || !readInt(two) || !readInt(count)) return false;
    if (count == 0) {
      std::int32_t maxID = 0;
      if (!readInt(two) || !readInt(count) || !readInt(two) || !readInt(maxID)) return false;
    }
    if (count < 0) return false;
    for (FileTable& t : out)
      if (t.fileCls == cls) t.records = count;
    for (std::int32_t i = 0; i < count; ++i) {
      for (;;) {
        if (io.Eof()) return false;
        if (io.ReadChar() == '\r') break;
      }
    }
  }
  return true;
}

struct Schema {
  Schema() {
    RegisterCatalogFields();
    factory = std::make_unique<CTFactory>();
  }
  // The database a file belongs to: that of its first table the schema knows, or -1.
  int DatabaseOf(const std::vector<FileTable>& tables) const {
    for (const FileTable& t : tables) {
      CTTableInfo* info = factory->GetTableNamed(t.name);
      if (!info) {
        const QString newName = CTDbSetup::ProgramMapping()->FindNewName(t.name, false);
        if (!newName.isEmpty()) info = factory->GetTableNamed(newName);
      }
      if (info && !info->IsAbstract()) return info->GetDbID();
    }
    return -1;
  }
  std::unique_ptr<CTFactory> factory;
};

// Reads the text through the schema as the program reads it; an empty text when it is sound,
// else the reason. bDamagedTail: the records read, but what follows them is damaged.
QString checkDatabase(const Schema& schema, const QByteArray& text,
                      const std::vector<FileTable>& tables, bool& bDamagedTail) {
  bDamagedTail = false;
  const int db = schema.DatabaseOf(tables);
  if (db < 0) return QStringLiteral("no table of the schema");
  CTDbTextRecordSet store(*schema.factory, db);
  CTDbTextOptions options;
  options.pMapping = CTDbSetup::ProgramMapping();
  QByteArray copy = text;
  QBuffer dev(&copy);
  dev.open(QIODevice::ReadOnly);
  CTDbReadReport report;
  if (CTDbTextFormat::ReadStream(*schema.factory, store, &dev, options, nullptr, &report) != 0) {
    QString why = QStringLiteral("invalid database structure (%1").arg(report.failedCheck);
    if (report.failedAt >= 0) why += QStringLiteral(" at byte %1").arg(report.failedAt);
    return why + QLatin1Char(')');
  }
  if (report.damagedTail) {
    bDamagedTail = true;
    return QStringLiteral("damaged after its records (%1)").arg(report.tailProblem);
  }
  return QString();
}

int pack(const QString& in, const QString& out) {
  QByteArray text;
  if (!readFile(in, text)) return fail(QStringLiteral("cannot read %1").arg(in));
  if (isCompressed(text)) return fail(QStringLiteral("%1 is compressed already").arg(in));
  std::vector<FileTable> tables;
  if (!scanTables(text, tables))
    return fail(QStringLiteral("%1: invalid database structure").arg(in));
  Schema schema;
  bool damagedTail = false;
  const QString problem = checkDatabase(schema, text, tables, damagedTail);
  if (!problem.isEmpty()) return fail(in + QStringLiteral(": ") + problem);
  QByteArray packed;
  if (!compress(text, packed)) return fail(QStringLiteral("compression failed"));
  if (!writeFile(out, packed)) return fail(QStringLiteral("cannot write %1").arg(out));
  return 0;
}

int unpack(const QString& in, const QString& out) {
  QByteArray data, text;
  if (!readFile(in, data)) return fail(QStringLiteral("cannot read %1").arg(in));
  if (!isCompressed(data)) return fail(QStringLiteral("%1 is not a compressed database").arg(in));
  if (!expand(data, text)) return fail(QStringLiteral("%1: damaged compressed data").arg(in));
  if (!writeFile(out, text)) return fail(QStringLiteral("cannot write %1").arg(out));
  return 0;
}

int summary(const QString& in) {
  QByteArray data, text;
  if (!readFile(in, data)) return fail(QStringLiteral("cannot read %1").arg(in));
  if (isCompressed(data)) {
    if (!expand(data, text)) return fail(QStringLiteral("%1: damaged compressed data").arg(in));
  } else {
    text = data;
  }
  std::vector<FileTable> tables;
  if (!scanTables(text, tables))
    return fail(QStringLiteral("%1: invalid database structure").arg(in));
  Schema schema;
  bool damagedTail = false;
  const QString problem = checkDatabase(schema, text, tables, damagedTail);
  if (damagedTail) {
    err() << "tamber-db: warning: " << in << ": " << problem << '\n';
    err().flush();
  } else if (!problem.isEmpty()) {
    return fail(in + QStringLiteral(": ") + problem);
  }
  QTextStream os(stdout);
  long long objects = 0;
  for (const FileTable& t : tables) {
    os << t.name << ' ' << t.fields << ' ' << t.records << '\n';
    objects += t.records;
  }
  os << "tables=" << tables.size() << " objects=" << objects << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  CTDbSetup::Apply();
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 3 && args[0] == QLatin1String("pack")) return pack(args[1], args[2]);
  if (args.size() == 3 && args[0] == QLatin1String("unpack")) return unpack(args[1], args[2]);
  if (args.size() == 2 && args[0] == QLatin1String("summary")) return summary(args[1]);
  return usage();
}
