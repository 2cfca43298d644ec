#include "base/widgets/Application.h"

#include "base/BaseMsg.h"

#include <exception>

namespace {
// An exception thrown while its box is open (a paint event behind the box, say) is not shown
// in a second box on top of the first.
int g_showingException = 0;
}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TApplication::HandleException(const QString& szText) {
  if (g_showingException > 0) return;
  ++g_showingException;
  try {
    TBaseMsg::DisplayError(nullptr, TBaseMsg::msgJoinedParams, QStringList{szText});
  } catch (...) {
  }
  --g_showingException;
}

bool TApplication::notify(QObject* pReceiver, QEvent* pEvent) {
  try {
    return QApplication::notify(pReceiver, pEvent);
  } catch (const std::exception& e) {
    HandleException(QString::fromUtf8(e.what()));
  } catch (...) {
    HandleException(QStringLiteral("Unknown error"));
  }
  return false;
}
