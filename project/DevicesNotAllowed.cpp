/*
 * Brings the project's not-allowed records in line with the user's choice: one pass over the
 * existing records removes or ticks off, a second adds what is left, then the excluded list is
 * read again.
 */
#include "project/DevicesNotAllowed.h"

#include "db/BaseFactory.h"
#include "project/LegacyTables.h"
#include "project/Project.h"

bool SetDevicesNotAllowed(Cls_DuvProject& project, const ObjectList& allowed,
                          const ObjectList& notAllowed) {
  bool changed = false;
  // The devices still to be recorded: those without a record of their own yet.
  ObjectList toRecord;
  for (CTObject* o : notAllowed)
    if (o && !toRecord.Contains(o)) toRecord.Add(o);
  std::unique_ptr<ObjectList> records = project.GetAllDuvDeviceNA();
  CTBaseFactory* f = project.GetFactory();
  for (CTDbObject* r : records->As<CTDbObject>()) {
    int cls = 0, obj = 0;
    r->GetRefValues(DuvDeviceNAFld::Device_CLS_REF, cls, obj);
    CTDbObject* device = f && IsValidClassRef(cls, obj) ? f->GetCachedObject(cls, obj) : nullptr;
    if (!device) continue;
    if (allowed.Contains(device)) {
      r->Remove();
      changed = true;
    } else if (const int ix = toRecord.IndexOf(device); ix >= 0) {
      // Taking the device out here leaves toRecord with the devices that have no record, so the
      // loop below adds no second record for a device that kept one.
      toRecord.Delete(ix);  // excluded already
    }
  }
  ObjectList::ReleaseList(records);
  for (CTDbObject* device : toRecord.As<CTDbObject>()) {
    Cls_DuvDeviceNA record(0, f);
    record.SetDuvProject(&project);
    record.SetDevice(device);
    record.InsertTemp();
    changed = true;
  }
  project.GetDevicesNotAllowed(true);
  return changed;
}
