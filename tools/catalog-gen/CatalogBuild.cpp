/*
 * Builds the catalogue in a memory database through the program's own object classes, so that its
 * rows meet the same rules as at run time. Rows are inserted without references, then linked, then
 * checked, and finally written as plain and as compressed text, both of which are read back and
 * compared. Each stage starts only if the ones before it left no error. The default factory and
 * the message sink are shared by the whole process and are swapped for the length of the build, so
 * two builds must not overlap.
 */
#include "tools/catalog-gen/CatalogBuild.h"

#include "catalog/CatalogClasses.h"
#include "db/DbMessages.h"
#include "db/DbSetup.h"
#include "db/ElemDbObject.h"
#include "db/Factory.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"
#include "tools/catalog-gen/CatalogChecks.h"

#include <QBuffer>
#include <QUuid>

#include <map>
#include <memory>

namespace {

// Collects what the checks report instead of showing it.
class LTCheckMessages : public IDbMessageSink {
public:
  void Error(int nMsg, const QStringList& params) override { Add(nMsg, params); }
  void Warning(int nMsg, const QStringList& params) override { Add(nMsg, params); }
  void Hint(int nMsg, const QStringList& params) override { Add(nMsg, params); }
  // There is nobody to ask during a build, so each question is noted and answered with no.
  bool Question(int nMsg, const QStringList& params) override {
    Add(nMsg, params);
    return false;
  }
  QString Text(int, const QStringList&) override { return QString(); }

  // "message 20004 (Series); message 5002 (...)", and forgets them.
  std::string Take() {
    // Emptying the text here is what ties messages to a row: whatever is reported afterwards
    // belongs to the next operation.
    std::string s = m_text;
    m_text.clear();
    return s;
  }

private:
  void Add(int nMsg, const QStringList& params) {
    if (!m_text.empty()) m_text += "; ";
    m_text += "message " + std::to_string(nMsg);
    if (!params.isEmpty()) m_text += " (" + params.join(QStringLiteral(", ")).toStdString() + ")";
  }
  std::string m_text;
};

// The program's object database settings for the build (the catalogue comes out in the order
// the program writes and reads it), put back when the build ends.
// The catalogue's own changes: no automatic correction, its signature.
class LTEngineSettings : public CTDbSetupScope {
public:
  LTEngineSettings() {
    // A change made here must hear about a broken reference, never repair it.
    CTMemDbEngine::SetAutoCorrect(false);
    CTMemDbEngine::SetCompressionSignature(kCatalogSignature);
  }
};

// The suffix has 8 characters and something must stand before it. Callers rely on the matching
// _OBJ_REF field coming directly after this one.
bool IsRefField(const SPlannedField& f) {
  const std::string_view n = f.name;
  return n.size() > 8 && n.substr(n.size() - 8) == "_CLS_REF";
}

// Copies one parsed value into the field's slot. Integer-like types come from intValue, doubles
// and dates from realValue, strings and GUIDs from text.
void SetValue(CTValueList& v, const SPlannedField& f, const SGenValue& g) {
  const int ix = f.index;
  switch (f.type) {
    case EFieldType::Boolean:
      v.SetBooleanValue(ix, g.intValue != 0);
      break;
    case EFieldType::Integer:
      v.SetIntegerValue(ix, static_cast<std::int32_t>(g.intValue));
      break;
    case EFieldType::Currency:
      v.SetCurrencyValue(ix, g.intValue);
      break;
    case EFieldType::Double:
      v.SetDoubleValue(ix, g.realValue);
      break;
    case EFieldType::TDateTime:
      v.SetTDateTimeValue(ix, g.realValue);
      break;
    case EFieldType::UnicodeString:
      v.SetUnicodeStringValue(ix, QString::fromStdString(g.text));
      break;
    case EFieldType::TGUID:
      v.SetTGUIDValue(ix, QUuid::fromString(QString::fromStdString(g.text)));
      break;
    default:  // binaries are stored after the insert
      break;
  }
}

// Serves for one build: Run moves the result out at its end, and the one-to-one links seen are not
// cleared.
class LTBuilder {
public:
  explicit LTBuilder(const SGenCatalog& c) : m_catalog(c) {}

  SGenBuildResult Run() {
    // Declared first so that the settings hold until the engine below is gone.
    LTEngineSettings settings;
    RegisterCatalogClasses();
    m_factory = std::make_unique<CTFactory>();
    CTBaseFactory* oldDefault = CTDbObject::GetDefaultFactory();
    CTDbObject::SetDefaultFactory(m_factory.get());
    // From here on, database messages go to m_messages, where Refused and Check pick them up for
    // the row at hand.
    IDbMessageSink* oldSink = CTDbMessages::SetSink(&m_messages);
    {
      // The inner block ends the engine's life before the old sink and default factory return and
      // while the factory it was given still exists.
      CTMemDbEngine engine(m_factory.get(), m_factory->GetLogicalName(kDbDevice), QString(), false,
                           kDbDevice);
      // Only concrete tables of this database get the engine; the factory's other tables are left
      // as they are.
      for (CTTableInfo* t : m_factory->GetTables().As<CTTableInfo>())
        if (t && !t->IsAbstract() && t->GetDbID() == kDbDevice) t->SetDbEngine(&engine);
      m_engine = &engine;
      if (!engine.Connect(QString(), QString(), false))
        Fail({}, "the memory engine does not connect");
      else
        Build();
      // The table infos outlive the engine, so they must let go of it here or they would keep a
      // dangling pointer.
      for (CTTableInfo* t : m_factory->GetTables().As<CTTableInfo>())
        if (t && t->GetDbEngine() == &engine) t->SetDbEngine(nullptr);
      m_engine = nullptr;
    }
    CTDbMessages::SetSink(oldSink);
    CTDbObject::SetDefaultFactory(oldDefault);
    return std::move(m_result);
  }

private:
  // References wait for a second pass because a row may refer to one that is stored later. Checks
  // wait for a third, since they may follow references. Stopping between the stages avoids
  // follow-up errors caused by rows already reported.
  void Build() {
    for (const SGenTable& t : m_catalog.tables)
      for (const SGenRow& r : t.rows) Insert(t, r);
    if (!m_result.errors.empty()) return;
    for (const SGenTable& t : m_catalog.tables)
      for (const SGenRow& r : t.rows) SetReferences(t, r);
    if (!m_result.errors.empty()) return;
    for (const SGenTable& t : m_catalog.tables)
      for (const SGenRow& r : t.rows) Check(t, r);
    if (!m_result.errors.empty()) return;
    Save();
    if (m_result.errors.empty()) ReadBack();
  }

  void Fail(const SSourcePos& pos, std::string message) {
    m_result.errors.push_back({pos, std::move(message)});
  }

  // The engine's refusal since the count was taken, with what the database reported.
  bool Refused(int errorsBefore, const SSourcePos& pos, const std::string& what) {
    // Taken even when nothing was refused; otherwise a harmless message from this row would show
    // up in the error of a later one.
    const std::string reported = m_messages.Take();
    // errorsBefore must be read right before the operation. Clearing the errors below can change
    // the count, so an older number must not be used again.
    if (m_engine->ErrorCount() == errorsBefore) return false;
    Fail(pos, what + ": " + m_engine->LastErrorMessage().toStdString() +
                  (reported.empty() ? std::string() : " [" + reported + "]"));
    m_engine->ClearErrors();
    return true;
  }

  std::string RowName(const SGenTable& t, const SGenRow& r) const {
    return t.name + " " + (r.key.empty() ? "ID " + std::to_string(r.id) : r.key);
  }

  // The row with its references empty (they are set once every row is stored).
  void Insert(const SGenTable& t, const SGenRow& r) {
    std::unique_ptr<CTDbObject> obj = m_factory->CreateObject(t.plan->clsId, 0);
    if (!obj) {
      Fail(r.pos, t.name + " has no class to create its objects");
      return;
    }
    const auto& fields = t.plan->fields;
    // Starts at 1 because the ID is not set as a value; it goes in through InsertWithID.
    for (std::size_t i = 1; i < fields.size(); ++i) {
      if (IsRefField(fields[i])) {
        ++i;  // the _OBJ_REF field
        continue;
      }
      SetValue(obj->Values(), fields[i], r.values[i]);
    }
    const int before = m_engine->ErrorCount();
    obj->InsertWithID(r.id);
    if (Refused(before, r.pos, RowName(t, r) + " is refused by the database")) return;
    // No reported error is not enough: other rows refer to this one by its number, so it must be
    // stored under exactly that ID.
    if (!obj->IsStored() || obj->GetID() != r.id) {
      Fail(r.pos, RowName(t, r) + " was not stored with its ID " + std::to_string(r.id));
      return;
    }
    // Binary values need a stored object, so they follow the insert. Empty ones are skipped.
    for (std::size_t i = 1; i < fields.size(); ++i) {
      if (fields[i].type != EFieldType::Binary || r.values[i].text.empty()) continue;
      QByteArray bytes = QByteArray::fromStdString(r.values[i].text);
      QBuffer in(&bytes);
      in.open(QIODevice::ReadOnly);
      const int b = m_engine->ErrorCount();
      obj->SetBinaryValue(static_cast<int>(i), &in);
      Refused(b, r.pos, RowName(t, r) + ": " + fields[i].name + " is refused by the database");
    }
  }

  // Finds where a reference was written in the sources. It is null for values set directly;
  // messages then use the row's position and "class:ID" instead of the written key.
  const SGenRef* WrittenRef(const SGenRow& r, int fieldIx) const {
    for (const SGenRef& ref : r.refs)
      if (ref.fieldIx == fieldIx) return &ref;
    return nullptr;
  }

  void SetReferences(const SGenTable& t, const SGenRow& r) {
    const auto& fields = t.plan->fields;
    bool any = false;
    // A first look spares rows without references from being loaded and updated for nothing. The
    // limit i + 1 leaves room for the second half of the pair.
    for (std::size_t i = 1; i + 1 < fields.size(); ++i)
      if (IsRefField(fields[i]) && (r.values[i].intValue != 0 || r.values[i + 1].intValue != 0))
        any = true;
    if (!any) return;
    std::unique_ptr<CTDbObject> obj = m_factory->CreateObject(t.plan->clsId, r.id);
    for (std::size_t i = 1; i + 1 < fields.size(); ++i) {
      if (!IsRefField(fields[i])) continue;
      const int cls = static_cast<int>(r.values[i].intValue);
      const int id = static_cast<int>(r.values[i + 1].intValue);
      obj->Values().SetIntegerValue(static_cast<int>(i), cls);
      obj->Values().SetIntegerValue(static_cast<int>(i + 1), id);
      // Both numbers 0 means an empty reference. If only one is set, it goes on to the existence
      // test.
      if (cls == 0 && id == 0) continue;
      const SGenRef* ref = WrittenRef(r, static_cast<int>(i));
      const SSourcePos& pos = ref ? ref->pos : r.pos;
      // Cuts the suffix for the message: "Fld_OutdoorUnit_CLS_REF" becomes "Fld_OutdoorUnit".
      const std::string refName = fields[i].name.substr(0, fields[i].name.size() - 8);
      const std::string target = ref ? ref->key : std::to_string(cls) + ":" + std::to_string(id);
      if (!m_engine->ObjectExists(cls, id)) {
        Fail(pos,
             RowName(t, r) + ": " + refName + " refers to " + target + ", which is not stored");
        continue;
      }
      if (ref && ref->link && ref->link->oneToOne) {
        // try_emplace keeps the position of the first reference to a target, so the error for a
        // second one can name where the first stands.
        auto [it, fresh] = m_oneToOne.try_emplace({ref->link, cls, id}, pos);
        if (!fresh)
          Fail(pos, RowName(t, r) + ": " + refName + " refers to " + target +
                        ", which is referred to through this one-to-one link already at " +
                        it->second.ToString());
      }
    }
    const int before = m_engine->ErrorCount();
    obj->Update();
    Refused(before, r.pos, RowName(t, r) + ": its references are refused by the database");
  }

  // Runs the object's checks with references in place. Engine errors and failed checks are
  // reported separately, so one row can yield both.
  void Check(const SGenTable& t, const SGenRow& r) {
    std::unique_ptr<CTDbObject> obj = m_factory->CreateObject(t.plan->clsId, r.id);
    const int before = m_engine->ErrorCount();
    const std::vector<SGenCheckFailure> failed = RunObjectChecks(*obj);
    const std::string reported = m_messages.Take();
    if (m_engine->ErrorCount() != before) {
      Fail(r.pos, RowName(t, r) + ": a check failed in the database: " +
                      m_engine->LastErrorMessage().toStdString());
      m_engine->ClearErrors();
    }
    if (failed.empty()) return;
    std::string names;
    for (const SGenCheckFailure& f : failed)
      names += (names.empty() ? "" : ", ") + f.check.toStdString();
    Fail(r.pos, RowName(t, r) + " fails " + names +
                    (reported.empty() ? std::string() : " [" + reported + "]"));
  }

  // Writes the whole database in one of the two forms. Exceptions and errors counted by the engine
  // both end up as build errors, and in either case ReadBack does not run.
  QByteArray Write(bool compressed) {
    CTMemDbEngine::UseCompression(compressed);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    const int before = m_engine->ErrorCount();
    try {
      m_engine->WriteToStream(&buf);
    } catch (const std::exception& e) {
      Fail({}, std::string("the database cannot be written: ") + e.what());
    }
    Refused(before, {}, "the database cannot be written");
    return out;
  }

  void Save() {
    m_result.plain = Write(false);
    m_result.packed = Write(true);
  }

  // The plain text read as the program reads it, repairing what it can: every row must
  // come back with its references.
  void ReadBack() {
    // Both forms are tested; which one is at hand is told by comparing addresses.
    for (const QByteArray* data : {&m_result.plain, &m_result.packed}) {
      CTDbTextRecordSet store(*m_factory, kDbDevice);
      CTDbTextOptions options;
      options.bCompression = data == &m_result.packed;
      options.szSignature = kCatalogSignature;
      // Repair is on here, unlike during the build, so reading may alter or drop records without
      // failing. That is why every row, its references and the counts are compared below.
      options.bAutoCorrect = true;
      // QBuffer needs an array it may modify, while the result is only reachable as const here.
      QByteArray copy = *data;
      QBuffer in(&copy);
      in.open(QIODevice::ReadOnly);
      int dropped = 0;
      const char* what = data == &m_result.packed ? "the compressed database" : "the database text";
      if (CTDbTextFormat::ReadStream(*m_factory, store, &in, options, &dropped) != 0) {
        Fail({}, std::string(what) + " does not read back");
        return;
      }
      for (const SGenTable& t : m_catalog.tables) {
        for (const SGenRow& r : t.rows) {
          const CTValueList* v = store.RecordValues(t.plan->clsId, r.id);
          if (!v) {
            Fail(r.pos, RowName(t, r) + " is dropped when " + what + " is read");
            continue;
          }
          const auto& fields = t.plan->fields;
          for (std::size_t i = 1; i + 1 < fields.size(); ++i)
            if (IsRefField(fields[i]) &&
                (v->GetIntegerValue(static_cast<int>(i)) != r.values[i].intValue ||
                 v->GetIntegerValue(static_cast<int>(i + 1)) != r.values[i + 1].intValue))
              Fail(r.pos,
                   RowName(t, r) + ": " + fields[i].name + " is lost when " + what + " is read");
        }
        // The loop above finds missing rows; the count also finds surplus ones.
        if (store.RecordCount(t.plan->clsId) != static_cast<int>(t.rows.size()))
          Fail({}, t.name + ": " + std::to_string(store.RecordCount(t.plan->clsId)) +
                       " rows read back, " + std::to_string(t.rows.size()) + " written");
      }
      if (dropped != 0)
        Fail({}, std::string(what) + ": " + std::to_string(dropped) + " records dropped when read");
    }
  }

  // Key of a link's target: the same object may be referred to once through each different
  // one-to-one link. Ordering by the link's address is enough, as the map is only searched and
  // never listed.
  struct OneToOneKey {
    const SLinkDecl* link;
    int cls, id;
    bool operator<(const OneToOneKey& o) const {
      return std::tie(link, cls, id) < std::tie(o.link, o.cls, o.id);
    }
  };

  const SGenCatalog& m_catalog;
  std::unique_ptr<CTFactory> m_factory;
  // Set only while the engine in Run exists, and null otherwise; the stages below Build all depend
  // on it.
  CTMemDbEngine* m_engine = nullptr;
  LTCheckMessages m_messages;
  std::map<OneToOneKey, SSourcePos> m_oneToOne;
  SGenBuildResult m_result;
};

}  // namespace

// The catalogue is only read and must stay alive for the length of the call. If the result has
// errors, its two texts may be empty or unverified and must not be used.
SGenBuildResult BuildCatalogDatabase(const SGenCatalog& catalog) {
  return LTBuilder(catalog).Run();
}
