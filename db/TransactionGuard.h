#pragma once
// One user action, one named step of undo and redo.
//
// A CTTransactionGuard lives on the stack of the action's function: it opens a transaction of
// its own on the engine, named by the message that the Undo and Redo hints show, and ends it
// on every path. Leaving the scope normally (or calling Commit) keeps the step; leaving it by
// an exception (or calling Rollback) takes every change of the step back, puts the redo stack
// back as it was and drops the change notifications the step raised, so the project's
// modified state is untouched as well. No transaction stays open either way.
//
// RunNamedStep wraps a whole action: a failure inside it is taken back and raised again as the
// numbered message the user is shown (DbMsg::StepTakenBack).

#include <exception>
#include <type_traits>
#include <utility>

#include <QString>

#include "db/DbException.h"
#include "db/DbMessages.h"

class CTDbEngine;

class CTTransactionGuard {
public:
  // The update code of an edit step: the project, the tree and the diagrams are refreshed.
  static constexpr int kEditUpdateCode = 7;

  CTTransactionGuard(CTDbEngine* pEngine, int nMsgID, int nAppUpdateCode = kEditUpdateCode);
  ~CTTransactionGuard();
  CTTransactionGuard(const CTTransactionGuard&) = delete;
  CTTransactionGuard& operator=(const CTTransactionGuard&) = delete;

  // Ends the step and keeps its changes.
  void Commit();
  // Ends the step and takes its changes back.
  void Rollback();
  bool IsOpen() const { return m_open; }
  int MsgID() const { return m_msgID; }

private:
  void finish(bool bKeep);

  CTDbEngine* m_engine;
  int m_msgID;
  int m_exceptionsAtStart;
  bool m_open = false;
};

// The reason of a failure, as a text to put into a message.
QString FailureReason(std::exception_ptr pFailure);

// Runs f() as the named step nMsgID of pEngine and answers what it answers. When f raises, the
// step is taken back and a CTNumberedError raised: message DbMsg::StepTakenBack with the step's
// text and the reason.
template <class F>
decltype(auto) RunNamedStep(CTDbEngine* pEngine, int nMsgID, F&& f) {
  CTTransactionGuard guard(pEngine, nMsgID);
  try {
    if constexpr (std::is_void_v<decltype(f())>) {
      std::forward<F>(f)();
      guard.Commit();
    } else {
      decltype(auto) result = std::forward<F>(f)();
      guard.Commit();
      return result;
    }
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    guard.Rollback();
    throw CTNumberedError(DbMsg::StepTakenBack,
                          {CTDbMessages::Text(nMsgID), FailureReason(failure)});
  }
}

// The same for a command of a window: the failure's message is shown (through the database's
// message seam) instead of raised; answers whether the step was completed.
template <class F>
bool RunNamedStepOrShow(CTDbEngine* pEngine, int nMsgID, F&& f) {
  try {
    RunNamedStep(pEngine, nMsgID, std::forward<F>(f));
    return true;
  } catch (const CTNumberedError& e) {
    CTDbMessages::Error(e.MsgNr(), e.Params());
    return false;
  }
}
