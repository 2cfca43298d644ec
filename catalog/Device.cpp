/*
 * Gives a device its power supply, electrical amounts and physical data by following its link and
 * documentation rows. The electrical getters all go through LoadElectricalData, which fills the
 * shared members once, so their call order does not matter. GetStandardPSData works apart from
 * that cache: it queries afresh, picks by a different rule and hands new objects to the caller.
 */
#include "catalog/Device.h"

#include "catalog/CatalogText.h"
#include "catalog/PowerSupply.h"
#include "db/BaseFactory.h"

Cls_Device::~Cls_Device() = default;

void Cls_Device::Remove() {
  std::unique_ptr<Cls_PowerSupply> supply;
  std::unique_ptr<Cls_DevPSAllowed> link;
  GetStandardPSData(supply, link);
  // Only the link row is removed; the supply object is merely freed, since other devices may use
  // its row.
  if (link) link->Remove();
  CTDbObject::Remove();
}

void Cls_Device::GetStandardPSData(std::unique_ptr<Cls_PowerSupply>& pSupply,
                                   std::unique_ptr<Cls_DevPSAllowed>& pLink) {
  pSupply.reset();
  pLink.reset();
  std::unique_ptr<ObjectList> links = GetAllDevPSAllowed();
  if (links && links->Count() > 0) {
    // The list keeps the other links; the first one is taken out of it.
    auto* first = dynamic_cast<Cls_DevPSAllowed*>(links->Items(0));
    if (first) {
      // The slot is emptied before pLink takes the pointer, so that the list and pLink never both
      // own the link.
      links->SetItems(0, nullptr);
      pLink.reset(first);
      pSupply = pLink->GetPowerSupply();
    }
    // Once there is a link, the default supply is not searched for, even if pSupply stayed null.
    ObjectList::ReleaseList(links);
    return;
  }
  ObjectList::ReleaseList(links);
  std::unique_ptr<ObjectList> all = Cls_PowerSupply::GetAllRecords(false, GetFactory());
  for (int i = 0; all && i < all->Count(); ++i) {
    auto* ps = dynamic_cast<Cls_PowerSupply*>(all->Items(i));
    if (ps && ps->GetDefault()) {
      all->SetItems(i, nullptr);
      pSupply.reset(ps);
      break;
    }
  }
  ObjectList::ReleaseList(all);
}

QString Cls_Device::ProductFamily2Str(int nFamily) {
  switch (nFamily) {
    case 0:
      return CatalogBaseText(CatalogMsg::Nolra);
    case 1:
      return CatalogBaseText(CatalogMsg::Quorl);
    default:
      return QString();
  }
}

void Cls_Device::LoadElectricalData() {
  // Two members record the outcome, so a device found to have no supply is not searched again.
  if (v_powerSupply || v_noPowerSupply) return;
  CTBaseFactory* factory = GetFactory();
  std::unique_ptr<ObjectList> links = GetAllDevPSAllowed();
  for (int i = 0; links && i < links->Count(); ++i) {
    auto* link = dynamic_cast<Cls_DevPSAllowed*>(links->Items(i));
    if (!link) continue;
    int nClsID = 0, nObjID = 0;
    link->GetPowerSupply_REF(nClsID, nObjID);
    // A link without a (known) supply is passed over: amounts and supply always come from
    // the same link.
    auto* supply = factory
                       ? dynamic_cast<Cls_PowerSupply*>(factory->GetCachedObject(nClsID, nObjID))
                       : nullptr;
    // Skipping before any member is written keeps the values of an earlier usable link intact.
    if (!supply) continue;
    if (auto* data = dynamic_cast<Cls_NolraPSAllowed*>(link)) {
      v_mca = data->GetMCA();
      v_mfa = data->GetMFA();
      v_runningAmps = data->GetRunningAmps();
      v_startingCurrent = data->GetStartingCurrent();
    } else {
      // This kind of link carries no amounts; without the reset, those of an earlier link would
      // remain beside the new supply.
      v_mca = v_mfa = v_runningAmps = v_startingCurrent = 0;
    }
    v_fuses = link->GetFuses();
    v_powerSupply = supply;
    // With supplies A, B (default) and C the loop ends at B; if none is default, each link
    // overwrites the one before and C remains.
    if (supply->GetDefault()) break;
  }
  ObjectList::ReleaseList(links);
  if (!v_powerSupply) v_noPowerSupply = true;
}

Cls_PowerSupply* Cls_Device::PowerSupply() {
  LoadElectricalData();
  return v_noPowerSupply ? nullptr : v_powerSupply;
}

QString Cls_Device::PhasesString() {
  Cls_PowerSupply* ps = PowerSupply();
  if (!ps) return QString();
  const QString phases = ps->GetPhases();
  return phases.isEmpty() ? phases : phases + CatalogBaseText(CatalogMsg::Phases);
}

QString Cls_Device::PhaseNamesString() {
  Cls_PowerSupply* ps = PowerSupply();
  return ps ? ps->GetPhaseNames() : QString();
}

QString Cls_Device::PowerSupplyDescription() {
  Cls_PowerSupply* ps = PowerSupply();
  // Voltage "400" and phases "3" give "400 3ph" with the built-in text; with empty phases the
  // voltage and the blank remain.
  return ps ? ps->GetVoltage() + QLatin1Char(' ') + PhasesString() : QString();
}

double Cls_Device::GetMCA() {
  LoadElectricalData();
  return v_mca;
}

double Cls_Device::GetMFA() {
  LoadElectricalData();
  return v_mfa;
}

double Cls_Device::GetRunningAmps() {
  LoadElectricalData();
  return v_runningAmps;
}

double Cls_Device::GetStartingCurrent() {
  LoadElectricalData();
  return v_startingCurrent;
}

QString Cls_Device::GetFuses() {
  LoadElectricalData();
  return v_fuses;
}

Cls_DeviceDocumentation* Cls_Device::GetCachedDocumentation() {
  // Only a found row is kept; while there is none, each call looks again.
  if (!v_documentation)
    v_documentation = CTDbObject::Cast<Cls_DeviceDocumentation>(GetTheDeviceDocumentation());
  return v_documentation.get();
}

void Cls_Device::GetDimensions(double& nWidth, double& nHeight, double& nDepth, double& nWeight) {
  // Zeroed first, so the caller's variables are defined even without a documentation row.
  nWidth = nHeight = nDepth = nWeight = 0;
  if (Cls_DeviceDocumentation* doc = GetCachedDocumentation()) {
    nWidth = doc->GetWidth();
    nHeight = doc->GetHeight();
    nDepth = doc->GetDepth();
    nWeight = doc->GetWeight();
  }
}
