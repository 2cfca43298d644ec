#pragma once
// The piping editor's small dialogs, which a node opens from the model: the length and bends
// of one branch (the node's Edit) and the label of a sub-diagram (EditDiagramCut). The piping
// windows install them at start-up; without them both edits answer false and change nothing.

#include <functional>

class QObject;
class Cls_DuvPipingNode;

struct SPipingDialogs {
  // Length and bends of one branch; true on OK (the node then holds the values).
  std::function<bool(QObject* pOwner, bool bReadOnly, Cls_DuvPipingNode* pNode)> editBranch;
  // The sub-diagram label starting at the node; true on OK.
  std::function<bool(QObject* pOwner, Cls_DuvPipingNode* pNode)> editDiagramCut;
};

// Installs the dialogs, answering the ones installed before.
SPipingDialogs SetPipingDialogs(SPipingDialogs dialogs);
const SPipingDialogs& PipingDialogs();
