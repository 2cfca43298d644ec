// The parts of the node classes that ask the bound placements.
#include "piping/BrakelPlacement.h"
#include "piping/PipingNode.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"

// Empty until the placement has a model. An indoor unit is named by its descriptive name, with the
// box it uses in brackets; other devices by their model name.
QString Cls_DuvDevicePipingNode::GetQualifiedName() const {
  if (!v_dev || !v_dev->GetCachedModel()) return QString();
  if (auto* ind = dynamic_cast<Cls_DuvIndPlacement*>(v_dev)) {
    QString s = ind->GetQualifier() + QLatin1Char(' ') + ind->GetDescriptiveName();
    if (CTDbObject* box = ind->GetUsedPexoBox())
      s += QStringLiteral(" (") + box->GetName() + QLatin1Char(')');
    return s;
  }
  return v_dev->GetQualifier() + QLatin1Char(' ') + v_dev->GetModelName(false);
}

int Cls_DuvDevicePipingNode::GetMaxNbConnections() const {
  // A box (or port) whose number of connections is not fixed yet counts as a single box.
  if (DeviceKind() == EDeviceKind::BSBox) {
    const int n = static_cast<const Cls_DuvBSBPlacement*>(v_dev)->GetNbConnections();
    return n > 1 ? n : 1;
  }
  return 1;
}

// An indoor unit or hydrobox supplies its own index. Other devices add up the branches below them,
// so the value grows from the ends of the tree towards the top.
double Cls_DuvDevicePipingNode::CapacityIndexAtNodeForMode(bool bCooling) const {
  const EDeviceKind kind = DeviceKind();
  if (kind == EDeviceKind::Indoor || kind == EDeviceKind::Hydrobox)
    return static_cast<const Cls_DuvIndPlacement*>(v_dev)->GetTotalCapIxForChecks(bCooling);
  double sum = 0;
  for (int i = 0; i < v_connectedNodes.Count(); ++i)
    if (const Cls_DuvPipingNode* c = ChildAt(i)) sum += c->CapacityIndexForMode(bCooling);
  return sum;
}

// pDevices is the parent's list: the node adds its placement there and hands its own placement's
// list down, so the lists come to mirror the piping tree. Nothing is cleared here, and children of
// a node without placement get no list to join.
void Cls_DuvDevicePipingNode::CalcConnectedDevicesForWiring(ObjectList* pDevices) {
  if (pDevices && v_dev) pDevices->Add(v_dev);
  ObjectList* own = v_dev ? v_dev->GetConnectedDevices() : nullptr;
  for (int i = 0; i < v_connectedNodes.Count(); ++i)
    if (Cls_DuvPipingNode* c = ChildAt(i)) c->CalcConnectedDevicesForWiring(own);
}

void Cls_DuvDevicePipingNode::CalcAllIUForWiring(ObjectList* pAllIU) {
  if (pAllIU && dynamic_cast<Cls_DuvIndPlacement*>(v_dev)) pAllIU->Add(v_dev);
  Cls_DuvPipingNode::CalcAllIUForWiring(pAllIU);
}

// Without a placement the header has room for no branch.
int Cls_DuvHeaderPipingNode::GetMaxNbConnections() const {
  return v_brakelPlac ? v_brakelPlac->GetNbConnections() : 0;
}
