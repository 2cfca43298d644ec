/*
 * Parses two CSV files into price records, can compare them with a device catalogue, and stores
 * them through the in-memory object database to get the price file as plain and as compressed
 * bytes. ReadPriceSources comes first, CheckAgainstCatalog is an optional second step, and
 * BuildPriceFile takes the same records last. Each returns a list of errors, and the next step
 * expects that list to have been empty, because faulty entries are kept in the records.
 * BuildPriceFile swaps the process-wide engine settings, message sink and default factory while it
 * runs, so two builds must not overlap.
 */
#include "tools/price-gen/PriceGen.h"

#include "catalog/CatalogClasses.h"
#include "db/DbMessages.h"
#include "db/DbSetup.h"
#include "db/ElemDbObject.h"
#include "db/DbTextFormat.h"
#include "db/Factory.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/SystemSchemaData.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"
#include "online/PriceFile.h"
#include "online/PriceLookup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

// Used both for writing and for the two places that read database text here, so what is written
// and what is expected cannot drift apart.
constexpr const char* kSignature = "Bq7";

// Collects what the object database would show instead of showing it.
class LTMessages : public IDbMessageSink {
public:
  void Error(int nMsg, const QStringList& p) override { Add(nMsg, p); }
  void Warning(int nMsg, const QStringList& p) override { Add(nMsg, p); }
  void Hint(int nMsg, const QStringList& p) override { Add(nMsg, p); }
  // Nobody is there to answer during a build, so a question is recorded like an error and answered
  // with no.
  bool Question(int nMsg, const QStringList& p) override {
    Add(nMsg, p);
    return false;
  }
  QString Text(int, const QStringList&) override { return QString(); }
  // Grows until BuildPriceFile attaches it to an error and clears it.
  std::string text;

private:
  // Joins messages with "; ": number 12 with parameters a and b, then number 13 without any, gives
  // "message 12 (a, b); message 13".
  void Add(int nMsg, const QStringList& p) {
    text += (text.empty() ? "" : "; ") + ("message " + std::to_string(nMsg)) +
            (p.isEmpty() ? std::string() : " (" + p.join(QStringLiteral(", ")).toStdString() + ")");
  }
};

// The program's object database settings for the build (the price file comes out in the order
// the program writes and reads it), put back when the build ends.
// The price file's own change: its signature.
class LTEngineSettings : public CTDbSetupScope {
public:
  LTEngineSettings() {
    // The base class is constructed before this body runs, so these two calls override whatever it
    // has set.
    CTMemDbEngine::SetAutoCorrect(PreviousAutoCorrect());  // the build reads as it did
    CTMemDbEngine::SetCompressionSignature(kSignature);
  }
};

// --- CSV ---

struct LTLine {
  // Counted from 1 in the raw file, with comments and blank lines included, so an error points at
  // the line an editor shows.
  int number = 0;
  std::vector<QString> fields;
};

// The data lines of a CSV file (comments and blank lines left out), header line first.
bool ReadCsv(const QString& szFile, std::vector<LTLine>& lines,
             std::vector<SPriceGenError>& errors) {
  QFile f(szFile);
  const std::string fname = QDir(szFile).dirName().toStdString();
  if (!f.open(QIODevice::ReadOnly)) {
    errors.push_back({fname, "cannot be read"});
    return false;
  }
  const QString text = QString::fromUtf8(f.readAll());
  // Lines are split before quotes are looked at, so a quoted field cannot run over a line end; it
  // is reported as an unclosed quote.
  const QStringList raw = text.split(QLatin1Char('\n'));
  for (int n = 0; n < raw.size(); ++n) {
    QString line = raw[n];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Tested on the raw line: a first field that really starts with "#" has to be quoted, or its
    // row is taken for a comment.
    if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) continue;
    LTLine l;
    l.number = n + 1;
    QString field;
    // quoted means the scan is inside quotes; wasQuoted means the current field had them, which
    // keeps its spaces and allows only blanks up to the next comma. The line [a, "x, ""y""" ,3]
    // gives three fields: [a], [x, "y"] and [3].
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
      const QChar c = line[i];
      if (quoted) {
        if (c == QLatin1Char('"')) {
          if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
            field += c;
            ++i;
          } else {
            quoted = false;
          }
        } else {
          field += c;
        }
      } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
        // Only blanks may stand before an opening quote, and they are dropped here. A quote later
        // in an unquoted field is ordinary text, as in [5" valve].
        quoted = wasQuoted = true;
        field.clear();
      } else if (c == QLatin1Char(',')) {
        l.fields.push_back(wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
      } else if (!wasQuoted) {
        field += c;
      } else if (!c.isSpace()) {
        errors.push_back({fname + ":" + std::to_string(l.number), "text after a quoted field"});
        return false;
      }
    }
    if (quoted) {
      errors.push_back({fname + ":" + std::to_string(l.number), "unclosed quote"});
      return false;
    }
    // The last field has no comma to end it. A line ending in a comma therefore gets an empty last
    // field: "a,b," has three.
    l.fields.push_back(wasQuoted ? field : field.trimmed());
    lines.push_back(std::move(l));
  }
  return true;
}

// Column indexes by header name; every wanted column must be there.
bool Columns(const LTLine& header, const std::vector<const char*>& wanted,
             std::map<std::string, int>& cols, const std::string& fname,
             std::vector<SPriceGenError>& errors) {
  // A column name that occurs twice resolves to its last position. Columns nobody asks for are
  // accepted and ignored.
  for (std::size_t i = 0; i < header.fields.size(); ++i)
    cols[header.fields[i].toStdString()] = static_cast<int>(i);
  bool ok = true;
  for (const char* w : wanted)
    if (!cols.count(w)) {
      // Goes on after a missing column so that one run names them all. Callers must stop on false:
      // looking up an absent name in the map would add it with index 0 and quietly read the first
      // column.
      errors.push_back(
          {fname + ":" + std::to_string(header.number), std::string("no column ") + w});
      ok = false;
    }
  return ok;
}

// The whole text must be a number with a decimal point, whatever the locale: "12.5" passes, while
// "12,5", "12 EUR" and "+3" fail. The finite test is needed because from_chars also accepts "inf"
// and "nan".
bool ParseNumber(const QString& s, double& out) {
  const std::string t = s.toStdString();
  if (t.empty()) return false;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

// Accepts negative numbers, so the caller checks the lower limit. A number too large for int
// fails.
bool ParseId(const QString& s, int& out) {
  const std::string t = s.toStdString();
  const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// The text a pipe entry is found by, or empty for a name that is not a size.
QString PipeName(const QString& szName) {
  // "12,7" and "12.7" give the same text. A thousands separator does not pass: "1,234.5" becomes
  // "1.234.5", which is not a number.
  double d = 0;
  QString s = szName;
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  if (!ParseNumber(s, d) || d <= 0) return QString();
  return PipePriceName(d);
}

}  // namespace

int PriceCategoryOf(const std::string& szClass) {
  int n = 0;
  const auto r = std::from_chars(szClass.data(), szClass.data() + szClass.size(), n);
  // Digits must fill the whole text to count as a class index; "12a" is looked up as a name
  // instead.
  const bool numeric =
      !szClass.empty() && r.ec == std::errc() && r.ptr == szClass.data() + szClass.size();
  for (const STableDecl& t : SystemTables()) {
    const bool match = numeric
                           ? t.clsId == n
                           : (szClass == t.className || szClass == std::string(t.ModelClassName()));
    // The first match decides: an abstract table or one of another database ends the search with
    // -1.
    if (match) return !t.isAbstract && t.dbId == kDbDevice ? t.clsId : -1;
  }
  return -1;
}

std::vector<SPriceGenError> ReadPriceSources(const QString& szDir, SPriceGenSources& out) {
  std::vector<SPriceGenError> errors;
  const QDir dir(szDir);

  std::vector<LTLine> header;
  // Problems in the header do not end the function, so the same run also reports those of the
  // price entries.
  if (ReadCsv(dir.filePath(QStringLiteral("Header.csv")), header, errors)) {
    std::map<std::string, int> cols;
    const std::vector<const char*> wanted = {"ExpiryDate", "CurrencyUsed", "DbVersion",
                                             "CorvaneDefinedVersion"};
    // Counts data lines only: the column names and one row, with any number of comments around
    // them.
    if (header.size() != 2) {
      errors.push_back({"Header.csv", "needs its column line and exactly one row"});
    } else if (Columns(header[0], wanted, cols, "Header.csv", errors)) {
      const LTLine& row = header[1];
      const std::string where = "Header.csv:" + std::to_string(row.number);
      // Has to come before the fields are indexed, since the column positions come from the header
      // line and a short row would be read past its end.
      if (row.fields.size() != header[0].fields.size()) {
        errors.push_back({where, "wrong number of fields"});
      } else {
        out.expiry = QDate::fromString(row.fields[cols["ExpiryDate"]], Qt::ISODate);
        if (!out.expiry.isValid())
          errors.push_back({where, "ExpiryDate is not a date (YYYY-MM-DD)"});
        out.currency = row.fields[cols["CurrencyUsed"]];
        out.dbVersion = row.fields[cols["DbVersion"]];
        out.definedVersion = row.fields[cols["CorvaneDefinedVersion"]];
        if (out.currency.isEmpty()) errors.push_back({where, "CurrencyUsed is empty"});
      }
    }
  }

  std::vector<LTLine> lines;
  if (!ReadCsv(dir.filePath(QStringLiteral("Tbl_PriceEntry.csv")), lines, errors)) return errors;
  if (lines.empty()) {
    errors.push_back({"Tbl_PriceEntry.csv", "no column line"});
    return errors;
  }
  std::map<std::string, int> cols;
  const std::vector<const char*> wanted = {
      "Class", "ObjID", "Name", "Description", "Description2", "MaterialCost", "InstallationCost"};
  if (!Columns(lines[0], wanted, cols, "Tbl_PriceEntry.csv", errors)) return errors;
  // An entry that another one of the same class, object and name hides is a mistake.
  std::set<std::tuple<int, int, QString>> seen;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const LTLine& l = lines[i];
    const std::string where = "Tbl_PriceEntry.csv:" + std::to_string(l.number);
    if (l.fields.size() != lines[0].fields.size()) {
      errors.push_back({where, "wrong number of fields"});
      // The column positions cannot be relied on in such a row, so nothing more is read from it.
      continue;
    }
    SPriceGenEntry e;
    e.where = where;
    const std::string cls = l.fields[cols["Class"]].toStdString();
    e.clsId = PriceCategoryOf(cls);
    if (e.clsId < 0) errors.push_back({where, "Class '" + cls + "' is not a catalogue class"});
    const QString obj = l.fields[cols["ObjID"]];
    // An empty ObjID leaves objId at 0, which stands for every object with that name. A written 0
    // is refused, so the two cannot be confused.
    if (!obj.isEmpty() && (!ParseId(obj, e.objId) || e.objId < 1))
      errors.push_back({where, "ObjID '" + obj.toStdString() + "' is not an object id"});
    e.name = l.fields[cols["Name"]];
    e.description = l.fields[cols["Description"]];
    e.description2 = l.fields[cols["Description2"]];
    if (e.name.isEmpty()) errors.push_back({where, "Name is empty"});
    if (e.clsId == kPipePriceCategory) {
      if (PipeName(e.name).isEmpty())
        errors.push_back(
            {where, "a pipe is named by its size in mm, not '" + e.name.toStdString() + "'"});
    }
    for (const auto& [col, value] : {std::pair{"MaterialCost", &e.materialCost},
                                     std::pair{"InstallationCost", &e.installationCost}}) {
      const QString text = l.fields[cols[col]];
      // Zero is a valid price, but an empty field is not.
      if (!ParseNumber(text, *value) || *value < 0)
        errors.push_back(
            {where, std::string(col) + " '" + text.toStdString() + "' is not a price"});
    }
    // The key includes the object id, so a general price (id 0) and one for object 5 may share a
    // name. Names differing only in case clash. With allowShadowed set, the set is not consulted
    // at all.
    if (!out.allowShadowed && !seen.insert({e.clsId, e.objId, e.name.toCaseFolded()}).second)
      errors.push_back({where, "a second price for " + cls + " " + e.name.toStdString()});
    // Added even when errors were found above, possibly with class -1; the list is fit for use
    // only if no error is returned.
    out.entries.push_back(std::move(e));
  }
  return errors;
}

std::vector<SPriceGenError> CheckAgainstCatalog(const SPriceGenSources& src,
                                                const QString& szCatalogText) {
  std::vector<SPriceGenError> errors;
  RegisterCatalogClasses();
  CTFactory factory;
  CTDbTextRecordSet store(factory, kDbDevice);
  CTDbTextOptions options;
  options.bCompression = true;
  options.szSignature = kSignature;
  // Without a readable catalogue every entry would be reported as unknown, so this one error is
  // returned alone.
  if (!CTDbTextFormat::LoadFile(factory, store, szCatalogText, options, false)) {
    errors.push_back({szCatalogText.toStdString(), "the catalogue cannot be read"});
    return errors;
  }
  // Names by class (case-folded), and the name of every object id.
  std::map<int, std::set<QString>> names;
  std::map<std::pair<int, int>, QString> byId;
  std::set<QString> diameters;
  for (const STableDecl& t : SystemTables()) {
    CTTableInfo* info = factory.GetTableInfo(t.clsId);
    if (!info || info->IsAbstract() || info->GetDbID() != kDbDevice) continue;
    const int nameIx = info->GetNameIx();
    // Stays -1 for all classes except pipes, and the loop below then collects no diameters.
    const int diaIx =
        t.clsId == kPipePriceCategory ? info->IndexOfField(QStringLiteral("DIA_Diameter")) : -1;
    store.ForEachRecord(t.clsId, [&](const CTValueList& v) {
      const QString name = nameIx >= 0 ? v.GetUnicodeStringValue(nameIx) : QString();
      names[t.clsId].insert(name.toCaseFolded());
      byId[{t.clsId, v.GetIntegerValue(0)}] = name;
      // Diameters are kept as the text PipePriceName makes of them. Entries go through the same
      // function, so sizes are compared as text and not as floating-point values.
      if (diaIx >= 0) diameters.insert(PipePriceName(v.GetDoubleValue(diaIx)));
    });
  }
  for (const SPriceGenEntry& e : src.entries) {
    if (e.clsId == kPipePriceCategory) {
      if (!diameters.count(PipeName(e.name)))
        errors.push_back(
            {e.where, "no pipe diameter " + e.name.toStdString() + " in the catalogue"});
    } else if (e.objId != 0) {
      const auto it = byId.find({e.clsId, e.objId});
      // The id and the name must belong together: an existing id with another name is an error
      // too. Case is ignored.
      if (it == byId.end() || it->second.compare(e.name, Qt::CaseInsensitive) != 0)
        errors.push_back({e.where, "the catalogue has no object " + std::to_string(e.objId) +
                                       " named " + e.name.toStdString() + " in that class"});
    } else if (!names[e.clsId].count(e.name.toCaseFolded())) {
      // Also reached for a class without any records, whose name set is empty.
      errors.push_back(
          {e.where, "the catalogue has no " + e.name.toStdString() + " in that class"});
    }
  }
  return errors;
}

SPriceGenResult BuildPriceFile(const SPriceGenSources& src) {
  SPriceGenResult result;
  // Declared before the factory and the engine, so it outlives both and the settings are put back
  // last.
  LTEngineSettings settings;
  RegisterPriceFileClasses();
  LTMessages messages;
  // From here on, messages are gathered instead of shown; the sink is put back only after the
  // engine and the factory are gone, so it also covers their destruction.
  IDbMessageSink* oldSink = CTDbMessages::SetSink(&messages);
  CTBaseFactory* oldDefault = CTDbObject::GetDefaultFactory();
  {
    CTFactory factory;
    // The header and entry objects below are created without naming a factory, so the default must
    // be this one by then.
    CTDbObject::SetDefaultFactory(&factory);
    CTMemDbEngine engine(&factory, factory.GetLogicalName(kDbPricing), QString(), false,
                         kDbPricing);
    // Binds the concrete price tables to the memory engine before anything is inserted.
    for (CTTableInfo* t : factory.GetTables().As<CTTableInfo>())
      if (t && !t->IsAbstract() && t->GetDbID() == kDbPricing) t->SetDbEngine(&engine);
    // Appends the messages gathered so far in brackets, as in "the entry is refused [message 12
    // (x)]", and clears them so that they do not show up again in the next error.
    auto fail = [&](const std::string& where, const std::string& what) {
      result.errors.push_back(
          {where, what + (messages.text.empty() ? "" : " [" + messages.text + "]")});
      messages.text.clear();
    };
    if (!engine.Connect(QString(), QString(), false)) {
      fail({}, "the memory engine does not connect");
    } else {
      Cls_PriceAndPrefsFile header;
      header.SetExpiryDate(DayNumber(src.expiry));
      header.SetCurrencyUsed(src.currency);
      header.SetDbVersion(src.dbVersion);
      header.SetCorvaneDefinedVersion(src.definedVersion);
      header.Insert();
      // A refused record does not end the build, so that all refusals are reported in one run. The
      // result is usable only if errors stays empty.
      if (!header.IsStored()) fail("Header.csv", "the header is refused");
      for (const SPriceGenEntry& e : src.entries) {
        Cls_PriceEntry p;
        p.SetRefClsID(e.clsId);
        p.SetRefObjID(e.objId);
        p.SetName(e.name);
        p.SetDescription(e.description);
        p.SetDescription2(e.description2);
        p.SetMaterialCost(e.materialCost);
        p.SetInstallationCost(e.installationCost);
        p.Insert();
        if (!p.IsStored()) fail(e.where, "the entry is refused");
      }
      // The same stored records are written twice. Compression is a setting of the engine class,
      // so it is switched before each write.
      for (bool compressed : {false, true}) {
        CTMemDbEngine::UseCompression(compressed);
        QByteArray& out = compressed ? result.packed : result.plain;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        try {
          engine.WriteToStream(&buf);
        } catch (const std::exception& ex) {
          // Caught here so that the clean-up at the end still runs and the process-wide pointers
          // are restored.
          fail({}, std::string("the price file cannot be written: ") + ex.what());
        }
      }
      // Both files read back as the program reads them, every entry with its values.
      for (const QByteArray* data : {&result.plain, &result.packed}) {
        CTDbTextRecordSet store(factory, kDbPricing);
        CTDbTextOptions options;
        // Set for both files: the plain text has to be readable with this option too.
        options.bCompression = true;
        options.szSignature = kSignature;
        // QBuffer needs an array it may modify, and the result is reached through a const pointer.
        QByteArray copy = *data;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        const char* what =
            data == &result.packed ? "the compressed price file" : "the price file text";
        int dropped = 0;
        // Both conditions are needed: the reader can succeed and still have dropped records.
        if (CTDbTextFormat::ReadStream(factory, store, &in, options, &dropped) != 0 ||
            dropped != 0) {
          fail({}, std::string(what) + " does not read back whole");
          continue;
        }
        // One refused entry shows up here again: with 3 entries and 2 stored, both files are
        // reported for their counts.
        if (store.RecordCount(Cls_PriceAndPrefsFile::kClassIndex) != 1 ||
            store.RecordCount(Cls_PriceEntry::kClassIndex) != static_cast<int>(src.entries.size()))
          fail({}, std::string(what) + " reads back with other record counts");
      }
    }
    // The engine is destroyed before the factory because it was declared after it, so no table may
    // still point to it when the block ends.
    for (CTTableInfo* t : factory.GetTables().As<CTTableInfo>())
      if (t && t->GetDbEngine() == &engine) t->SetDbEngine(nullptr);
    // Restored while the local factory still exists, so the default never points to a destroyed
    // one.
    CTDbObject::SetDefaultFactory(oldDefault);
  }
  CTDbMessages::SetSink(oldSink);
  return result;
}
