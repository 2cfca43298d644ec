#pragma once
// A connected factory of the small test schema (rooms, halls, items) for the dialogs on
// persistent objects, with the database messages recorded.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/db/test_dbobject_fake.h"
#include "db/DbMessages.h"

namespace podlg {

using namespace objtest;

class PersObjFixture : public ::testing::Test {
protected:
  void SetUp() override {
    prevSink = CTDbMessages::SetSink(&sink);
    f = std::make_unique<ObjFactory>();
    ASSERT_TRUE(f->Connect(false));
    e0 = engines.created.at(0);
    CTDbObject::SetDefaultFactory(f.get());
  }
  void TearDown() override {
    CTDbObject::SetDefaultFactory(nullptr);
    f.reset();
    CTDbMessages::SetSink(prevSink == &CTDbMessages::DefaultSink() ? nullptr : prevSink);
  }

  // A room that is not stored, with the given identity and name.
  std::unique_ptr<Cls_Room> Room(int id, const QString& name, int cls = kRoom) {
    std::unique_ptr<Cls_Room> r = cls == kHall ? std::make_unique<Cls_Hall>(0, f.get())
                                               : std::make_unique<Cls_Room>(0, f.get());
    r->SetID(id);
    r->SetName(name);
    return r;
  }
  std::unique_ptr<Cls_Room> StoredRoom(const QString& name) {
    auto r = std::make_unique<Cls_Room>(0, f.get());
    r->SetName(name);
    r->Insert();
    EXPECT_TRUE(r->IsStored());
    return r;
  }
  std::unique_ptr<Cls_Item> StoredItem(CTDbObject* room, double weight) {
    auto i = std::make_unique<Cls_Item>(0, f.get());
    i->SetRoom(room);
    i->SetWeight(weight);
    i->Insert();
    EXPECT_TRUE(i->IsStored());
    return i;
  }

  MapEngines engines;
  CTRecordingDbMessageSink sink;
  IDbMessageSink* prevSink = nullptr;
  std::unique_ptr<ObjFactory> f;
  MapEngine* e0 = nullptr;
};

// A room whose descriptive name differs from its name.
class DescribedRoom : public Cls_Room {
public:
  using Cls_Room::Cls_Room;
  QString GetDescriptiveName() const override { return QStringLiteral("Room ") + GetName(); }
};

// A room whose name cannot be produced.
class BrokenRoom : public Cls_Room {
public:
  using Cls_Room::Cls_Room;
  QString GetName() const override { throw std::runtime_error("no name"); }
};

}  // namespace podlg
