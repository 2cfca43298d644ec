#include "db/TransactionGuard.h"

#include "db/DbEngine.h"

CTTransactionGuard::CTTransactionGuard(CTDbEngine* pEngine, int nMsgID, int nAppUpdateCode)
    : m_engine(pEngine), m_msgID(nMsgID), m_exceptionsAtStart(std::uncaught_exceptions()) {
  m_engine->HoldNotifications();
  try {
    // No single object: every step is a layer of its own, so it can be taken back alone.
    m_engine->StartTransaction(nMsgID, nAppUpdateCode, true, 0, 0);
  } catch (...) {
    m_engine->ReleaseNotifications(false);
    throw;
  }
  m_open = true;
}

CTTransactionGuard::~CTTransactionGuard() {
  if (!m_open) return;
  const bool unwinding = std::uncaught_exceptions() > m_exceptionsAtStart;
  try {
    finish(!unwinding);
  } catch (...) {
    // A destructor must not raise; the transaction is closed all the same (see finish).
  }
}

void CTTransactionGuard::Commit() {
  if (m_open) finish(true);
}

void CTTransactionGuard::Rollback() {
  if (m_open) finish(false);
}

void CTTransactionGuard::finish(bool bKeep) {
  m_open = false;
  bool deliver = bKeep;
  try {
    if (bKeep)
      m_engine->EndTransaction();
    else
      m_engine->AbortTransaction();
  } catch (...) {
    // The engine's bracket count went down before anything could fail; what the step did is
    // not announced when it could not be ended cleanly.
    deliver = false;
    m_engine->ReleaseNotifications(deliver);
    throw;
  }
  m_engine->ReleaseNotifications(deliver);
}

QString FailureReason(std::exception_ptr pFailure) {
  try {
    if (pFailure) std::rethrow_exception(pFailure);
  } catch (const CTNumberedError& e) {
    return e.Text();
  } catch (const CTDbException& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
  }
  return CTDbMessages::Text(DbMsg::UnexpectedFailure);
}
