#include "control/ControlClasses.h"

#include "control/ControlRecords.h"
#include "control/WiringDiagram.h"
#include "control/WiringLabels.h"
#include "db/Factory.h"
#include "project/ControlServices.h"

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
    return ::VerifyControllerModelRefs(pModels, pOwner, bReport);
  }
};

}  // namespace

const std::vector<int>& ControlClassIndexes() {
  static const std::vector<int> kIndexes = {80, 192, 343, 344, 345, 346, 347, 348, 351};
  return kIndexes;
}

void RegisterControlClasses() {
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
  static CTControlServices services;
  RegisterControlClasses();
  SetControlServices(&services);
}
