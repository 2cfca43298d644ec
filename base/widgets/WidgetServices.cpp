/*
 * Registers widget-based callbacks for messages, unit names, owner windows and file choice, which
 * run later, when their services ask.
 */
#include "base/widgets/WidgetServices.h"

#include "base/DbMessageBridge.h"
#include "base/Glossary.h"
#include "base/widgets/BaseMsgForm.h"
#include "base/widgets/UnitsForm.h"

#include <QApplication>
#include <QFileDialog>

void InstallFoundationWidgets() {
  static CTQtMessagePresenter presenter;  // lives for the run
  TBaseMsg::SetDefaultPresenter(&presenter);
  TBaseMsg::SetBaseTextSource(&TBaseMsgForm::TranslatedBaseText);
  TU_UnitsForm::InstallNameSource();
  // Looked up at each request, so the owner is the window active then, or nullptr if none is.
  CTDbMessageBridge::SetOwnerSource([]() -> QWidget* { return QApplication::activeWindow(); });
  CTGlossary::SetDefaultSaveNameChooser([](const QString& szCurr, const QString& szDftExt) {
    return QFileDialog::getSaveFileName(nullptr, QString(), szCurr,
                                        QStringLiteral("*.%1").arg(szDftExt));
  });
}
