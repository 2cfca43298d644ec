/*
 * Forwards the calls made through the project's piping interface to static functions of the piping
 * tree, the sizing and the pipe node. No state is kept here: the work is done on the outdoor
 * system passed in. Edits of the tree and the plain calculation go to CTPipingTree, the
 * calculation that may be skipped and the module texts to CTPipingSizing, and the combined
 * diameter text and the size-up question to Cls_DuvPipingNode. InitializePiping hands the one
 * instance to the project side, which has to happen before a caller can reach the services through
 * it.
 */
#include "piping/PipingServicesImpl.h"

#include "piping/PipingClasses.h"
#include "piping/BrakelPlacement.h"
#include "piping/PipingNode.h"
#include "piping/PipingSizing.h"
#include "piping/PipingTree.h"

void CTPipingServices::ConnectDevice(Cls_DuvOutPlacement* pSystem, Cls_DuvDevicePlacement* pDev,
                                     Cls_DuvDevicePlacement* pParent,
                                     Cls_DuvDevicePlacement* pBeforeSibling) {
  CTPipingTree::ConnectDevice(pSystem, pDev, pParent, pBeforeSibling);
}

void CTPipingServices::DisconnectDevice(Cls_DuvOutPlacement* pSystem,
                                        Cls_DuvDevicePlacement* pDev) {
  CTPipingTree::DisconnectDevice(pSystem, pDev);
}

void CTPipingServices::ClearPiping(Cls_DuvOutPlacement* pSystem) {
  CTPipingTree::ClearPiping(pSystem);
}

void CTPipingServices::CreateSystemNode(Cls_DuvOutPlacement* pSystem) {
  CTPipingTree::CreateSystemNode(pSystem);
}

ObjectList* CTPipingServices::GetPipingNodes(Cls_DuvOutPlacement* pSystem) {
  return CTPipingTree::GetPipingNodes(pSystem);
}

CTDbObject* CTPipingServices::GetTopPipingNode(Cls_DuvOutPlacement* pSystem) {
  return CTPipingTree::GetTopPipingNode(pSystem);
}

CTDbObject* CTPipingServices::FindPipingNodeReferringTo(Cls_DuvOutPlacement* pSystem, int nClsID,
                                                        int nObjID) {
  return CTPipingTree::FindPipingNodeReferringTo(pSystem, nClsID, nObjID);
}

// The sizing entry points of CTPipingSizing end with the same report, so this call serves a caller
// that wants the report without a sizing.
void CTPipingServices::ReportDetachedDevices(Cls_DuvOutPlacement* pSystem) {
  CTPipingTree::ReportDetachedNodes(pSystem);
}

void CTPipingServices::CalculatePipingTree(Cls_DuvOutPlacement* pSystem, Cls_OutdoorUnit* pModel,
                                           bool bVerbose) {
  CTPipingTree::CalculatePipingTree(pSystem, pModel, bVerbose);
}

// CTPipingSizing answers whether a sizing really ran; that answer is dropped here because the
// interface method returns nothing.
void CTPipingServices::CalculatePipingTreeIfChanged(Cls_DuvOutPlacement* pSystem,
                                                    Cls_OutdoorUnit* pModel, bool bVerbose) {
  CTPipingSizing::CalculatePipingTreeIfChanged(pSystem, pModel, bVerbose);
}

void CTPipingServices::CopyPipingTree(Cls_DuvOutPlacement* pSource, Cls_DuvOutPlacement* pCopy,
                                      const ObjectList& pSources, const ObjectList& pCopies) {
  CTPipingTree::CopyPipingTree(pSource, pCopy, pSources, pCopies);
}

Cls_DuvIndPlacement* CTPipingServices::GetNextIUWithRemCo(Cls_DuvOutPlacement* pSystem,
                                                          Cls_DuvIndPlacement* pIU) {
  return CTPipingTree::GetNextIUWithRemCo(pSystem, pIU);
}

Cls_DuvIndPlacement* CTPipingServices::GetPrevIUWithRemCo(Cls_DuvOutPlacement* pSystem,
                                                          Cls_DuvIndPlacement* pIU) {
  return CTPipingTree::GetPrevIUWithRemCo(pSystem, pIU);
}

QString CTPipingServices::ModuleConnectionDiamStr(Cls_DuvOutPlacement* pSystem,
                                                  Cls_OutdoorUnit* pModel, int nModuleIx) {
  return CTPipingSizing::ModuleConnectionDiamStr(pSystem, pModel, nModuleIx);
}

// The reducing-joint argument is fixed to false, so a text made here carries no joint mark, even
// where a node with the same diameters would show one.
QString CTPipingServices::CombinedPipingDiamStr(bool bHasLiq, bool bHasGasSuction,
                                                bool bHasGasDischarge, double nLiqDiam,
                                                double nGasSuctionDiam, double nGasDischargeDiam,
                                                bool bVerbose) {
  return Cls_DuvPipingNode::CombinedPipingDiamStr(bHasLiq, bHasGasSuction, bHasGasDischarge,
                                                  nLiqDiam, nGasSuctionDiam, nGasDischargeDiam,
                                                  false, bVerbose);
}

// The function-local static is built on the first call and lives until the program ends, so the
// pointer handed over stays valid. A second call hands over the same instance again.
void InitializePiping() {
  static CTPipingServices services;
  RegisterPipingClasses();
  SetPipingServices(&services);
}

bool CTPipingServices::HasSizeUpDiameterForMainPipe(Cls_OutdoorUnit* pModel, bool bForCooling) {
  return Cls_DuvPipingNode::HasSizeUpDiameterForMainPipe(pModel, bForCooling);
}
