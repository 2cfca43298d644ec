/*
 * Keeps the one registered piping service and gives the base answers for implementations that do
 * not override them. The sequence functions walk the connected devices below a system, and the
 * remote-controller search steps through the resulting list. The Loaded functions look at the
 * system's node list in memory first and ask the system for its nodes only when that list is
 * absent.
 */
#include "project/PipingServices.h"

#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/PipingNodeView.h"

namespace {

IPipingServices* g_pipingServices = nullptr;

// Recurses only through devices that are not indoor placements. With children B (holding I1 and
// I2) and then I3, the result is I1, I2, I3.
void CollectIU(Cls_DuvDevicePlacement* p, ObjectList& out) {
  for (Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(c))
      out.Add(iu);
    else
      CollectIU(c, out);
  }
}

}  // namespace

std::unique_ptr<ObjectList> CollectIUInSequence(Cls_DuvOutPlacement* pSystem) {
  auto lst = std::make_unique<ObjectList>();
  if (pSystem) CollectIU(pSystem, *lst);
  return lst;
}

Cls_DuvIndPlacement* FindIUWithRemCo(Cls_DuvOutPlacement* pSystem, Cls_DuvIndPlacement* pIU,
                                     bool bNext) {
  if (!pSystem) return nullptr;
  std::unique_ptr<ObjectList> seq = pSystem->GetAllIUInSequence();
  const int me = seq->IndexOf(pIU);
  // A placement that is not in the sequence has no neighbours.
  if (me < 0) return nullptr;
  const int step = bNext ? 1 : -1;
  // The search does not wrap round: from index 2 going back it tries 1 and 0, then ends at -1.
  for (int i = me + step; i >= 0 && i < seq->Count(); i += step) {
    auto* p = seq->ItemAs<Cls_DuvIndPlacement>(i);
    if (p && p->HasRemoteController(true)) return p;
  }
  return nullptr;
}

void IPipingServices::CopyPipingTree(Cls_DuvOutPlacement*, Cls_DuvOutPlacement*, const ObjectList&,
                                     const ObjectList&) {}

std::unique_ptr<ObjectList> IPipingServices::GetAllIUInSequence(Cls_DuvOutPlacement* pSystem) {
  return CollectIUInSequence(pSystem);
}

Cls_DuvIndPlacement* IPipingServices::GetNextIUWithRemCo(Cls_DuvOutPlacement* pSystem,
                                                         Cls_DuvIndPlacement* pIU) {
  return FindIUWithRemCo(pSystem, pIU, true);
}

Cls_DuvIndPlacement* IPipingServices::GetPrevIUWithRemCo(Cls_DuvOutPlacement* pSystem,
                                                         Cls_DuvIndPlacement* pIU) {
  return FindIUWithRemCo(pSystem, pIU, false);
}

QString IPipingServices::CombinedPipingDiamStr(bool, bool, bool, double, double, double, bool) {
  return QString();
}

// Nothing is deleted here; the returned pointer lets a caller put the former services back.
IPipingServices* SetPipingServices(IPipingServices* pServices) {
  IPipingServices* old = g_pipingServices;
  g_pipingServices = pServices;
  return old;
}

IPipingServices* PipingServices() { return g_pipingServices; }

IPipingNodeView* PipingNodeView(CTObject* pNode) { return dynamic_cast<IPipingNodeView*>(pNode); }

ObjectList* LoadedPipingNodes(Cls_DuvOutPlacement* pSys) {
  if (!pSys) return nullptr;
  return pSys->v_pipingNodes ? pSys->v_pipingNodes : pSys->GetPipingNodes();
}

IPipingNodeView* LoadedTopPipingNode(Cls_DuvOutPlacement* pSys) {
  // The nodes are loaded first, because v_topPipingNode is read only once a node list exists.
  return LoadedPipingNodes(pSys) ? PipingNodeView(pSys->v_topPipingNode) : nullptr;
}

IPipingNodeView* LoadedPipingNodeOf(Cls_DuvOutPlacement* pSys, const Cls_DuvDevicePlacement* pDev) {
  // A null pDev must stop here: joints answer nullptr for NodeDevice and would otherwise match it.
  ObjectList* nodes = pDev ? LoadedPipingNodes(pSys) : nullptr;
  if (!nodes) return nullptr;
  for (int i = 0; i < nodes->Count(); ++i)
    if (IPipingNodeView* v = PipingNodeView(nodes->Items(i)))
      if (v->NodeDevice() == pDev || v->NodeBrakelPlacement() == pDev) return v;
  return nullptr;
}
