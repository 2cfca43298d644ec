#pragma once
// What the project model asks of the controls layer.
//
// The wiring labels, the drawing operations the placements' wiring boxes share and the check
// of stored controller models belong to the controls layer, which sits above the project
// model. The project declares them here; the controls layer implements them and registers
// its implementation at start-up (SetControlServices). Without registered services the
// labels are empty, nothing is drawn and every controller model counts as sound.

#include <QString>

class CTVirtualCanvas;
class Cls_Device;
class ObjectList;
class QObject;

class IControlServices {
public:
  virtual ~IControlServices() = default;
  virtual QString GetControlLabel() = 0;
  virtual QString GetRemoteControllerLabel() = 0;
  virtual void DescribePowerSupplyAt(CTVirtualCanvas* pCanv, int nX, int nY, Cls_Device* pModel,
                                     bool bPrims) = 0;
  virtual void DescribeAmpsAt(CTVirtualCanvas* pCanv, Cls_Device* pModel, int nX, int nY,
                              double nAmps, bool bJustifyRight, bool bPrims) = 0;
  virtual void DrawConnector(CTVirtualCanvas* pCanv, int nX, int nY, bool bHorizontal,
                             bool bPrims) = 0;
  // Deletes the models whose catalogue controller is gone or changed; false when any was.
  virtual bool VerifyControllerModelRefs(ObjectList* pModels, QObject* pOwner, bool bReport) = 0;
};

// The registered services (borrowed; nullptr clears), answering the previous ones.
IControlServices* SetControlServices(IControlServices* pServices);
// The registered services, nullptr when none.
IControlServices* ControlServices();
