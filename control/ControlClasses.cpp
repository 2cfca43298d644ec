/*
 * Connects the controls classes to the rest of the program. InitializeControls registers the
 * record classes first and then installs the services object. Through that object the project
 * model reaches the wiring labels, the wiring drawing helpers and the check of controller
 * references. The service methods keep no state and simply forward.
 */
#include "control/ControlClasses.h"

#include "control/ControlRecords.h"
#include "control/WiringDiagram.h"
#include "control/WiringLabels.h"
#include "db/Factory.h"
#include "project/ClassIndexes.h"
#include "project/ControlServices.h"

// The project model names these classes by the indexes of its own header.
static_assert(ClassIndex::CenCoControllerGroup == Cls_CenCoControllerGroup::kClassIndex);
static_assert(ClassIndex::CenCoOutdoorInGroup == Cls_CenCoOutdoorInGroup::kClassIndex);
// This is the base of the global and local controller models; those two are registered below, not
// the base itself.
static_assert(ClassIndex::CenCoControllerModel == Cls_CenCoControllerModel::kClassIndex);

namespace {

class CTControlServices : public IControlServices {
public:
  QString GetControlLabel() override { return Cls_WiringLabels::GetControlLabel(); }
  QString GetRemoteControllerLabel() override {
    return Cls_WiringLabels::GetRemoteControllerLabel();
  }
  void DescribePowerSupplyAt(CTVirtualCanvas* pCanv, int nX, int nY, Cls_Device* pModel,
                             bool bPrims) override {
    CTWiringDiagram::DescribePowerSupplyAt(pCanv, nX, nY, pModel, bPrims);
  }
  void DescribeAmpsAt(CTVirtualCanvas* pCanv, Cls_Device* pModel, int nX, int nY, double nAmps,
                      bool bRight, bool bPrims) override {
    CTWiringDiagram::DescribeAmpsAt(pCanv, pModel, nX, nY, nAmps, bRight, bPrims);
  }
  void DrawConnector(CTVirtualCanvas* pCanv, int nX, int nY, bool bHorizontal,
                     bool bPrims) override {
    CTWiringDiagram::DrawConnector(pCanv, nX, nY, bHorizontal, bPrims);
  }
  bool VerifyControllerModelRefs(ObjectList* pModels, QObject* pOwner, bool bReport) override {
    // The leading :: is essential: without it the name would find this member, which takes the
    // same arguments, and the call would recurse without end.
    return ::VerifyControllerModelRefs(pModels, pOwner, bReport);
  }
};

}  // namespace

const std::vector<int>& ControlClassIndexes() {
  static const std::vector<int> kIndexes = {
      Cls_CentralController::kClassIndex,
      Cls_WiringLabels::kClassIndex,
      Cls_SNVT::kClassIndex,
      Cls_CentralCombination::kClassIndex,
      Cls_CenCoControllerGroup::kClassIndex,
      Cls_CenCoGlobalControllerModel::kClassIndex,
      Cls_CenCoLocalControllerModel::kClassIndex,
      Cls_CenCoOutdoorInGroup::kClassIndex,
      Cls_CenCoControlPoint::kClassIndex,
  };
  return kIndexes;
}

void RegisterControlClasses() {
  // These calls and the list in ControlClassIndexes must name the same classes, so a new class
  // goes into both.
  RegisterDbClass<Cls_CentralController>();
  RegisterDbClass<Cls_WiringLabels>();
  RegisterDbClass<Cls_SNVT>();
  RegisterDbClass<Cls_CentralCombination>();
  RegisterDbClass<Cls_CenCoControllerGroup>();
  RegisterDbClass<Cls_CenCoGlobalControllerModel>();
  RegisterDbClass<Cls_CenCoLocalControllerModel>();
  RegisterDbClass<Cls_CenCoOutdoorInGroup>();
  RegisterDbClass<Cls_CenCoControlPoint>();
}

void InitializeControls() {
  // The services are handed over by address, so the object is static and stays alive after this
  // function returns.
  static CTControlServices services;
  RegisterControlClasses();
  SetControlServices(&services);
}
