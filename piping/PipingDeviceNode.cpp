// The parts of the node classes that ask the bound placements.
#include "piping/PipingNode.h"

QString Cls_DuvDevicePipingNode::GetQualifiedName() const { return QString(); }
int Cls_DuvDevicePipingNode::GetMaxNbConnections() const { return 1; }
double Cls_DuvDevicePipingNode::CapacityIndexAtNodeForMode(bool) const { return 0; }
void Cls_DuvDevicePipingNode::CalcConnectedDevicesForWiring(ObjectList*) {}
void Cls_DuvDevicePipingNode::CalcAllIUForWiring(ObjectList*) {}
int Cls_DuvHeaderPipingNode::GetMaxNbConnections() const { return 0; }
