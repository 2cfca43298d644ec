#pragma once
// The sample catalogue of data/catalog, read from its sources and stored into the device
// database of a test catalogue (CatalogTestSupport.h). Pictures (binary fields) are left out.
// Loaded once per test suite: reading and expanding the sources takes a moment.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "db/DbMessages.h"
#include "db/DbObject.h"
#include "db/TableInfo.h"
#include "tools/catalog-gen/CatalogSources.h"

namespace pipetest {

class SampleCatalog {
public:
  SampleCatalog() {
    const SGenResult src = LoadCatalogSources(TAMBER_CATALOG_DIR);
    ok = src.errors.empty() && db.connected;
    if (!ok) return;
    // A row whose references point into tables not stored yet is refused by the engine's
    // integrity rules: such rows wait for the next round.
    std::vector<std::unique_ptr<CTDbObject>> pending;
    for (const SGenTable& t : src.catalog.tables) {
      for (const SGenRow& row : t.rows) {
        std::unique_ptr<CTDbObject> o = db.factory->CreateObject(t.decl->clsId, 0);
        if (!o) continue;
        for (std::size_t i = 1; i < t.plan->fields.size(); ++i)
          Store(*o, t.plan->fields[i], row.values[i]);
        o->SetID(row.id);
        pending.push_back(std::move(o));
        keys[t.name + ":" + row.key] = row.id;
      }
    }
    CTRecordingDbMessageSink quiet;
    IDbMessageSink* previous = CTDbMessages::SetSink(&quiet);
    while (!pending.empty()) {
      std::vector<std::unique_ptr<CTDbObject>> refused;
      for (auto& o : pending) {
        o->InsertWithID(o->GetID());
        if (!o->IsStored()) refused.push_back(std::move(o));
      }
      if (refused.size() == pending.size()) break;
      pending = std::move(refused);
    }
    CTDbMessages::SetSink(previous);
    ok = ok && pending.empty();
  }

  // The ID of the row with that key in table szTable ("Tbl_BSBox", "BSA-8"); 0 when none.
  int IdOf(const std::string& szTable, const std::string& szKey) const {
    auto it = keys.find(szTable + ":" + szKey);
    return it == keys.end() ? 0 : it->second;
  }
  // The cached record of that key, as T (nullptr when none).
  template <class T>
  T* Cached(const std::string& szTable, const std::string& szKey) {
    return dynamic_cast<T*>(db.factory->GetCachedObject(T::kClassIndex, IdOf(szTable, szKey)));
  }

  cattest::CatalogDb db;
  bool ok = false;
  std::map<std::string, int> keys;

private:
  static void Store(CTDbObject& o, const SPlannedField& f, const SGenValue& v) {
    const int ix = f.index;
    switch (f.type) {
      case EFieldType::Boolean:
        o.SetBooleanValue(ix, v.intValue != 0);
        break;
      case EFieldType::Integer:
        o.SetIntegerValue(ix, static_cast<std::int32_t>(v.intValue));
        break;
      case EFieldType::Currency:
        o.SetCurrencyValue(ix, v.intValue);
        break;
      case EFieldType::Double:
        o.SetDoubleValue(ix, v.realValue);
        break;
      case EFieldType::TDateTime:
        o.SetTDateTimeValue(ix, v.realValue);
        break;
      case EFieldType::UnicodeString:
      case EFieldType::AnsiString:
        o.SetUnicodeStringValue(ix, QString::fromStdString(v.text));
        break;
      default:
        break;  // pictures and GUIDs are not needed here
    }
  }
};

}  // namespace pipetest
