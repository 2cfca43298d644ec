#include "piping/PipingClasses.h"

#include "db/Factory.h"
#include "piping/BSBModule.h"
#include "piping/BrakelPlacement.h"
#include "piping/DiagramGeometry.h"
#include "piping/PipingNode.h"

void RegisterPipingClasses() {
  RegisterDbClass<Cls_DuvDevicePipingNode>();
  RegisterDbClass<Cls_DuvHeaderPipingNode>();
  RegisterDbClass<Cls_DuvJointPipingNode>();
  RegisterDbClass<Cls_DuvBrakelPlacement>();
  RegisterDbClass<Cls_DuvBSBModule>();
  RegisterDbClass<Cls_DuvPipePiece>();
  RegisterDbClass<Cls_DuvCorner>();
}
