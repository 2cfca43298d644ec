#pragma once
// Pipe and branch-kit sizing of an outdoor system's piping tree (the node operations are
// declared with the nodes, PipingNode.h) and the messages it writes.

#include <QString>
#include <QStringList>

class Cls_DuvOutPlacement;
class Cls_OutdoorUnit;

// The messages of the sizing; those the project model shows as well are named in ProjectMsg.
namespace SizingMsg {
constexpr int MaxConnectionDiameters = 10055;
constexpr int KitPassedOver = 10057;
constexpr int MainPipeSizedUpSeeOutdoor = 10058;
constexpr int NoSizeUpMain = 10065;
constexpr int NoSizeUpGas = 10066;
constexpr int NoSizeUpLiquid = 10067;
constexpr int OutputDiameters = 10076;
constexpr int IntermediateGasExceedsMain = 10077;
constexpr int IndoorOnOutdoor = 10078;
constexpr int IntermediateLiquidExceedsMain = 10079;
constexpr int ReducingJointNeeded = 10081;
constexpr int NoKitAfterHeader = 10376;
constexpr int NoHeaderForConnections = 10393;
constexpr int NoKitForLargestBranch = 10394;
constexpr int NoKitForPipes = 10396;
constexpr int Gas = 10492;
constexpr int GasDischarge = 10493;
constexpr int GasSuction = 10494;
constexpr int Liquid = 10495;
}  // namespace SizingMsg

// The text of a sizing message with its parameters; the built-in English text where no
// message service is installed.
QString SizingText(int nMsg, const QStringList& params = {});

class CTPipingSizing {
public:
  // Sizes the whole tree of the system from its top node for pModel (nullptr: the system's
  // selected model), with the system's longest equivalent length before size-up and its
  // height difference. Nothing without a top node. With bVerbose the nodes get explanation
  // lines (added to what their lists hold).
  static void CalculatePipingTree(Cls_DuvOutPlacement* pSys, Cls_OutdoorUnit* pModel,
                                  bool bVerbose);
  // The same, except that nothing is done when the last sizing of the tree had the same
  // inputs and everything it left is as it left it; the answer is whether the tree was sized.
  // The inputs: the model, the system's family, longest equivalent length before size-up and
  // height difference, and for every node its place in the tree (children in order, empty
  // slots included), its bound device and that device's model, its header placement with its
  // connections and whether anything is connected to it, its capacity index in cooling and in
  // heating and its three size-up marks; also the texts the errors are written with. What it
  // left: every node's lines, diameters, reducing joint and size-up marks, the kit references
  // of the nodes and their header placements and those placements' error states. A verbose
  // sizing is never skipped. The catalogue must not have changed since the last sizing: the
  // caller knows (within one model selection it cannot).
  static bool CalculatePipingTreeIfChanged(Cls_DuvOutPlacement* pSys, Cls_OutdoorUnit* pModel,
                                           bool bVerbose);
  // The connection pipes of module nModuleIx of a multi-module unit, for the lines the
  // system's main pipe has, joined by "x"; empty without top node, for an index out of range
  // or when a needed diameter is 0.
  static QString ModuleConnectionDiamStr(Cls_DuvOutPlacement* pSys, Cls_OutdoorUnit* pModel,
                                         int nModuleIx);
};
