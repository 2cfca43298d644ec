/*
 * Registers the piping classes with the factory and checks at compile time that the indexes the
 * project model uses for them equal those the classes carry.
 */
#include "piping/PipingClasses.h"

#include "db/Factory.h"
#include "piping/BSBModule.h"
#include "piping/BrakelPlacement.h"
#include "piping/DiagramGeometry.h"
#include "piping/PipingNode.h"
#include "project/ClassIndexes.h"

// The project model names these classes by the indexes of its own header.
static_assert(ClassIndex::DuvPipingNode == Cls_DuvPipingNode::kClassIndex);
static_assert(ClassIndex::DuvDevicePipingNode == Cls_DuvDevicePipingNode::kClassIndex);
static_assert(ClassIndex::DuvHJPipingNode == Cls_DuvHJPipingNode::kClassIndex);
static_assert(ClassIndex::DuvBrakelPlacement == Cls_DuvBrakelPlacement::kClassIndex);
static_assert(ClassIndex::DuvBSBModule == Cls_DuvBSBModule::kClassIndex);

// The base Cls_DuvHJPipingNode has its index checked above but is not registered; the header and
// joint nodes are registered in their own right.
void RegisterPipingClasses() {
  RegisterDbClass<Cls_DuvDevicePipingNode>();
  RegisterDbClass<Cls_DuvHeaderPipingNode>();
  RegisterDbClass<Cls_DuvJointPipingNode>();
  RegisterDbClass<Cls_DuvBrakelPlacement>();
  RegisterDbClass<Cls_DuvBSBModule>();
  RegisterDbClass<Cls_DuvPipePiece>();
  RegisterDbClass<Cls_DuvCorner>();
}
