#pragma once
// Fixtures of the indoor-side catalogue tests: the message texts of the program, a recorder of
// the messages the checks report, and small builders of indoor units with capacity rows.

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>

#include "CatalogTestSupport.h"
#include "base/BaseMsg.h"
#include "base/MessageCatalogueData.h"
#include "catalog/IndoorUnit.h"
#include "db/DbMessages.h"

namespace indoortest {

// Records what the database layer reports and answers texts from the program's message
// catalogues (English), installed for the life of the object.
class MessageRecorder : public CTRecordingDbMessageSink {
public:
  MessageRecorder() {
    RegisterMessageCatalogues();
    m_previous = CTDbMessages::SetSink(this);
  }
  ~MessageRecorder() override { CTDbMessages::SetSink(m_previous); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  QString Text(int nMsg, const QStringList& params) override {
    return TBaseMsg::GetUnicodeString(nMsg, params);
  }

  // The number of the last error reported since the last call (0 when none), with its
  // first parameter.
  int TakeError(QString* pParam = nullptr) {
    const Entry* e = Last();
    const int n = e && e->kind == kError ? e->nMsg : 0;
    if (pParam) *pParam = e && !e->params.isEmpty() ? e->params.first() : QString();
    ClearEntries();
    return n;
  }

private:
  IDbMessageSink* m_previous = nullptr;
};

// A catalogue database with the message recorder.
struct IndoorDb {
  cattest::CatalogDb db;
  MessageRecorder messages;
};

// A stored indoor unit with a name and the values that its checks require.
inline std::unique_ptr<Cls_IndoorUnit> AddIndoor(cattest::CatalogDb& db, const QString& name,
                                                 const QString& family = QStringLiteral("CS"),
                                                 double capIndex = 50) {
  return db.Add<Cls_IndoorUnit>([&](Cls_IndoorUnit& u) {
    u.SetName(name);
    u.SetSeries(QStringLiteral("AI"));
    u.SetFamily(family);
    u.SetCapIndex(capIndex);
    u.SetHighFan(19);
    u.SetPIFanMotor(0.05);
  });
}

// Stores a capacity row of unit: its type, evaporating temperature, Select and columns 1...
inline void AddRow(cattest::CatalogDb& db, Cls_IndoorUnit& unit, int type, double te, double select,
                   std::initializer_list<double> cols) {
  db.Add<Cls_IndTabularCap>([&](Cls_IndTabularCap& r) {
    r.SetType(type);
    r.SetTe(te);
    r.SetSelect(select);
    std::array<double, 7> c{};
    std::size_t i = 0;
    for (double v : cols) c[i++] = v;
    r.SetCol1(c[0]);
    r.SetCol2(c[1]);
    r.SetCol3(c[2]);
    r.SetCol4(c[3]);
    r.SetCol5(c[4]);
    r.SetCol6(c[5]);
    r.SetCol7(c[6]);
    r.SetIndoorUnit(&unit);
  });
}

// A header row: Select is the column count.
inline void AddHeader(cattest::CatalogDb& db, Cls_IndoorUnit& unit, int type,
                      std::initializer_list<double> temps) {
  AddRow(db, unit, type, 6, static_cast<double>(temps.size()), temps);
}

}  // namespace indoortest
