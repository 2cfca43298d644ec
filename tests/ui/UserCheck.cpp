/*
 * Shows a test's window and lets it settle; where pictures are kept, its grab becomes a PNG in the
 * artefacts folder.
 */
#include "tests/ui/UserCheck.h"

#include <QApplication>
#include <QTest>

namespace usercheck {

QString KeepPicture(QWidget* pWindow, const QString& szName) {
  if (!pWindow) return {};
  if (!pWindow->isVisible()) pWindow->show();
  (void)QTest::qWaitForWindowExposed(pWindow, 2000);
  QApplication::processEvents();
  QTest::qWait(50);
  if (!KeepsPictures()) return {};
#ifdef TAMBER_ARTEFACTS
  const QString folder = QStringLiteral(TAMBER_ARTEFACTS);
  QDir().mkpath(folder);
  const QString file = QDir(folder).filePath(szName + QStringLiteral(".png"));
  // A failed save answers an empty path, so a caller can test the result alone.
  return pWindow->grab().save(file) ? file : QString();
#else
  return {};
#endif
}

}  // namespace usercheck
