/*
 * Answers the texts at the wiring terminals from one catalogue record held in memory. The static
 * label getters go through Field to Labels, which fetches the record through the default factory
 * and keeps it together with that factory, so both must change together. The Chk methods test the
 * record they are called on and leave the kept one alone.
 */
#include "control/WiringLabels.h"

#include "catalog/ConstraintMessages.h"
#include "db/BaseFactory.h"

namespace {

struct SKeptLabels {
  std::unique_ptr<Cls_WiringLabels> record;
  CTBaseFactory* factory = nullptr;
};

SKeptLabels& Kept() {
  static SKeptLabels kept;
  return kept;
}

// The kept record serves only while the default factory is the one it came from. After a failed
// lookup the factory is remembered but the record is null, so the next call tries again. The
// pointer holds until the record is reset, so callers should not store it.
const Cls_WiringLabels* Labels() {
  SKeptLabels& k = Kept();
  CTBaseFactory* f = CTDbObject::GetDefaultFactory();
  if (k.record && k.factory == f) return k.record.get();
  k.record.reset();
  k.factory = f;
  if (!f) return nullptr;
  try {
    k.record = Cls_WiringLabels::GetUniqueRecord(false, f);
  } catch (...) {
    // A catalogue without the table, or not connected: no labels for now.
    k.record.reset();
  }
  return k.record.get();
}

QString Field(QString (Cls_WiringLabels::*get)() const) {
  const Cls_WiringLabels* l = Labels();
  return l ? (l->*get)() : QString();
}

}  // namespace

bool Cls_WiringLabels::ChkRemoteController(QObject* pRsc) const {
  return CatalogConstraint::NonEmpty(pRsc, GetRemoteController(),
                                     QStringLiteral("remoteController"));
}
bool Cls_WiringLabels::ChkOutdoorModules(QObject* pRsc) const {
  return CatalogConstraint::NonEmpty(pRsc, GetOutdoorModules(), QStringLiteral("outdoorModules"));
}
bool Cls_WiringLabels::ChkControl(QObject* pRsc) const {
  return CatalogConstraint::NonEmpty(pRsc, GetControl(), QStringLiteral("control"));
}
bool Cls_WiringLabels::ChkControlIn(QObject* pRsc) const {
  return CatalogConstraint::NonEmpty(pRsc, GetControlIn(), QStringLiteral("controlIn"));
}
bool Cls_WiringLabels::ChkControlOut(QObject* pRsc) const {
  return CatalogConstraint::NonEmpty(pRsc, GetControlOut(), QStringLiteral("controlOut"));
}

QString Cls_WiringLabels::GetRemoteControllerLabel() {
  return Field(&Cls_WiringLabels::GetRemoteController);
}
QString Cls_WiringLabels::GetOutdoorModulesLabel() {
  return Field(&Cls_WiringLabels::GetOutdoorModules);
}
QString Cls_WiringLabels::GetControlLabel() { return Field(&Cls_WiringLabels::GetControl); }
QString Cls_WiringLabels::GetControlInLabel() { return Field(&Cls_WiringLabels::GetControlIn); }
QString Cls_WiringLabels::GetControlOutLabel() { return Field(&Cls_WiringLabels::GetControlOut); }
void Cls_WiringLabels::ForgetLabels() {
  // A later factory could be created at the old one's address, which the comparison in Labels
  // cannot tell apart.
  Kept().record.reset();
  Kept().factory = nullptr;
}
