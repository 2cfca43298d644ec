#pragma once
// The catalogue devices the user excluded for the whole project, as one not-allowed record
// per device (Cls_DuvDeviceNA); the project's excluded list (GetDevicesNotAllowed) is built
// from them.

class Cls_DuvProject;
class ObjectList;

// Records the user's choice of excluded models: a record whose device is in allowed is
// removed, every device of notAllowed without a record gets one; records of other devices
// (another outdoor group's) and of devices no longer in the catalogue are left alone. The
// project's excluded list is built again. Answers whether a record was removed or added.
bool SetDevicesNotAllowed(Cls_DuvProject& project, const ObjectList& allowed,
                          const ObjectList& notAllowed);
