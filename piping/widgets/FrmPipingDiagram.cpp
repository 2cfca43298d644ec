#include "piping/widgets/FrmPipingDiagram.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "project/OutPlacement.h"

TFrmPipingDiagram::TFrmPipingDiagram(QWidget* pParent) : QWidget(pParent) {
  auto* layout = new QVBoxLayout(this);
  Cmb_PipOU = new QComboBox;
  Cmb_PipOU->setObjectName(QStringLiteral("Cmb_PipOU"));
  layout->addWidget(Cmb_PipOU);
  Tab_PipErrors = new QWidget;
  Lvw_PipErrors = new QTreeWidget(Tab_PipErrors);
  layout->addWidget(Tab_PipErrors);
}

TFrmPipingDiagram::~TFrmPipingDiagram() = default;

void TFrmPipingDiagram::Initialize(bool) {}

void TFrmPipingDiagram::CheckEnabling() {}

void TFrmPipingDiagram::ClearSelections() {}

Cls_DuvOutPlacement* TFrmPipingDiagram::ShownSystem() const {
  return Cmb_PipOU->currentIndex() < 0
             ? nullptr
             : static_cast<Cls_DuvOutPlacement*>(Cmb_PipOU->currentData().value<void*>());
}

void TFrmPipingDiagram::AddSystemError() {}

void TFrmPipingDiagram::MakeMessageTabsVisible(QWidget*) {}
