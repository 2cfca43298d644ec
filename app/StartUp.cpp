#include "app/StartUp.h"

#include "app/ModelSetup.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include "base/ApplicationUtils.h"
#include "base/BaseMsg.h"
#include "base/widgets/BasicDialog.h"
#include "base/widgets/BottomPanel.h"
#include "base/DbMessageBridge.h"
#include "base/Glossary.h"
#include "base/GlossaryAdapter.h"
#include "base/widgets/MessageCatalogue.h"
#include "base/Units.h"
#include "catalog/CatalogFields.h"
#include "control/ControlClasses.h"
#include "online/PriceFile.h"
#include "online/ProjectPriceLookup.h"
#include "piping/PipingServicesImpl.h"
#include "project/CatalogCache.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectClasses.h"
#include "report/ProjectReportServices.h"
#include "db/BaseFactory.h"
#include "db/DbMessages.h"
#include "db/DbSetup.h"
#include "db/DbTextFormat.h"
#include "db/ElemDbObject.h"
#include "db/Factory.h"
#include "db/MappingTable.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"

// The object database of the run: the factory with the device catalogue (from the program's
// resource), the open project and the price file, with the glossary of the catalogue.
class LTStartUpDatabases {
public:
  // Registers the engines with the program's settings and connects the databases; false
  // (after a numbered message) when they cannot be connected.
  bool Start() {
    CTDbSetup::Apply();

    RegisterModelClassesAndServices();
    v_factory = std::make_unique<CTFactory>();
    v_factory->ApplyStartUpSettings();
    CTDbObject::SetDefaultFactory(v_factory.get());

    const bool wasSilent = CTGlossary::SetSilentMode(true);
    if (v_glossary.LoadTermsFromResource(QStringLiteral("Glossary"), true, false))
      v_factory->SetGlossary(kDbDevice, &v_glossaryAdapter);
    CTGlossary::SetSilentMode(wasSilent);

    // The project and the price file are memory databases of the user.
    CTMemDbEngine::CreateMinimalODBCEntry(false, v_factory->GetLogicalName(kDbProject));
    CTMemDbEngine::CreateMinimalODBCEntry(false, v_factory->GetLogicalName(kDbPricing));

    // Without its resource the catalogue would go to the memory engine, which connects an
    // empty database wherever a stale data-source entry of that name exists: refuse first.
    const QString catalogue = v_factory->GetLogicalName(kDbDevice);
    const QString resource = CTResDbEngine::FindResource(catalogue);
    if (resource.isEmpty()) {
      TBaseMsg::DisplayError(nullptr, DbMsg::NotAnOdbcDatabase, QStringList{catalogue});
      return false;
    }
    if (v_factory->Connect(true)) return true;
    // A catalogue resource that does not read fails without a message of its own; any other
    // database that failed has been reported by the factory already.
    if (!ResourceReads(resource))
      TBaseMsg::DisplayError(nullptr, DbMsg::InvalidStructure, QStringList{catalogue});
    return false;
  }

  CTFactory* Factory() const { return v_factory.get(); }

  ~LTStartUpDatabases() {
    if (v_factory) v_factory->Disconnect();
    CTDbObject::SetDefaultFactory(nullptr);
    CTMemDbEngine::UseNameMappingTable(nullptr);
    CTBaseFactory::UnregisterAllEngines();
  }

private:
  // Whether the resource reads as a database of the catalogue (the failure path only).
  bool ResourceReads(const QString& szPath) const {
    QFile res(szPath);
    if (!res.open(QIODevice::ReadOnly)) return false;
    CTDbTextRecordSet store(*v_factory, kDbDevice);
    return CTDbTextFormat::ReadStream(*v_factory, store, &res, CTMemDbTextFile::EngineOptions()) ==
           0;
  }

  CTGlossary v_glossary;
  CTGlossaryDbAdapter v_glossaryAdapter{&v_glossary};
  std::unique_ptr<CTFactory> v_factory;
};

namespace {

// Input that would reach the catalogue through the window: keys, the mouse, the wheel,
// drops, shortcuts and context menus.
bool IsUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
      return true;
    default:
      return false;
  }
}

}  // namespace

void CTStartUp::InitializeUnits() {
  TBaseMsg::InitializeUnit();
  TU_Form::InitializeUnits();
  // Dialog adjustments: every flag except form scaling.
  TBasicDialog::SetUIAdjustments(-9);
}

CTStartUp::CTStartUp() {
  v_window.resize(1024, 720);

  // The interface glossary translates every form when it has been loaded; when it does not
  // load, forms stay as designed.
  v_uiGlossary = std::make_unique<CTGlossary>();
  const bool wasSilent = CTGlossary::SetSilentMode(true);
  if (v_uiGlossary->LoadTermsFromResource(QStringLiteral("UIGlossary"), true, false)) {
    CTGlossary* glossary = v_uiGlossary.get();
    TBasicDialog::SetLoadedHook(
        [glossary](QWidget* form) { glossary->TranslateFormAtRuntime(form); });
  } else {
    v_uiGlossary.reset();
  }
  CTGlossary::SetSilentMode(wasSilent);

  // The object database reports through the message boxes from now on.
  CTDbMessageBridge::Install();
}

CTBaseFactory* CTStartUp::Factory() const {
  return v_ready && v_databases ? v_databases->Factory() : nullptr;
}

void CTStartUp::CreateHiddenForms() {
  // The hidden forms that carry the numbered message lists (each made once).
  CreateMessageCatalogues(&v_window);
}

int CTStartUp::RunUninstall(const CTInstallInfo& installInfo) {
  CreateHiddenForms();
  CTApplicationUtils::Uninstall(installInfo, [] {
    // A factory that connects nothing, only to name the project database.
    const CTFactory names;
    CTMemDbEngine::DeleteMinimalODBCEntry(false, names.GetLogicalName(kDbProject));
  });
  return 0;
}

void CTStartUp::OpenFirstProject(const QStringList& args) {
  v_window.CheckPriceFileAtStartUp(!args.isEmpty());
  // The program's own units come before the preferences, which may select them.
  Cls_DuvProject::DefineAdditionalUnits();
  CTPreferences::ReadRegistry();
  // A step that fails has named itself; the program goes on with what was cached.
  Cls_DuvProject::CacheDeviceDbData();
  v_window.StartWithFactory(Factory(), args.value(0));
}

CTStartUp::~CTStartUp() {
  if (v_loading) EndLoading();
  // The open project goes before the databases it lives in.
  v_window.ReleaseFactory();
  // The catalogue lists point into the catalogue's object cache.
  ClearCatalogCache();
  v_databases.reset();
  if (v_uiGlossary) TBasicDialog::SetLoadedHook(nullptr);
}

void CTStartUp::Show(const CTInstallInfo& installInfo, bool bRegister) {
  v_installInfo = &installInfo;
  v_register = bRegister;
  v_loading = true;
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  qApp->installEventFilter(this);
  v_window.show();
  // A window that is not painted soon (shown minimized, on a display that does not expose it)
  // must not keep the program from starting.
  QTimer::singleShot(PaintWait, this, [this] {
    v_painted = true;
    if (!v_deferredQueued) {
      v_deferredQueued = true;
      RunDeferred();
    }
  });
}

void CTStartUp::MakeTabContents() {
  v_window.MakeTabContents();
  v_contentsMade = true;
  // The page in front paints with them next, and the deferred start-up follows that paint.
  if (QWidget* page = v_window.Tabs() ? v_window.Tabs()->currentWidget() : nullptr)
    page->update();
  else
    QueueDeferred();
}

void CTStartUp::QueueDeferred() {
  v_deferredQueued = true;
  QTimer::singleShot(0, this, &CTStartUp::RunDeferred);
}

bool CTStartUp::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (!v_loading) return false;
  QObject* target = pWatched;
  if (pEvent->type() == QEvent::Shortcut && !pWatched->isWidgetType()) target = pWatched->parent();
  auto* widget = qobject_cast<QWidget*>(target);
  if (!widget || widget->window() != &v_window) return false;
  if (pEvent->type() == QEvent::Paint) {
    if (!v_painted) {
      // The frame is on the screen once this paint has been flushed: then the controls of
      // the tab pages.
      v_painted = true;
      QTimer::singleShot(0, this, &CTStartUp::MakeTabContents);
    } else if (v_contentsMade && !v_deferredQueued) {
      // And once they paint, the deferred start-up.
      QueueDeferred();
    }
    return false;
  }
  if (IsUserInput(pEvent->type())) {
    pEvent->accept();  // taken, so that it does not travel on to the parent widgets
    return true;
  }
  return false;
}

void CTStartUp::RunDeferred() {
  // (The window may not have painted: then its controls are made here.)
  if (!v_contentsMade) MakeTabContents();
  // The hidden message forms, the registration of the file type, the menu items and the
  // uninstall entry, then the databases; without them the program cannot run.
  CreateHiddenForms();
  if (v_register && v_installInfo) CTApplicationUtils::RegisterAtStartup(*v_installInfo);
  // The main window was made before the interface glossary's hook existed: translated now,
  // then adjusted like every form, with the hints of its controls under the mouse.
  TBasicDialog::CallLoadedHook(&v_window);
  TFraBottomPanelExt::SetCtlBarSysFont(true);
  TBasicDialog::DoUIAdjustments(&v_window);
  TBasicDialog::InitMouseHints(&v_window);
  // Except at 120 pixels per inch the window keeps at least the size it was shown with.
  const QScreen* screen = v_window.screen();
  if (!screen || qRound(screen->logicalDotsPerInch()) != 120)
    v_window.setMinimumSize(v_window.size());
  v_databases = std::make_unique<LTStartUpDatabases>();
  const bool ok = v_databases->Start();
  v_ready = ok;
  EndLoading();
  emit Finished(ok);
}

void CTStartUp::EndLoading() {
  v_loading = false;
  qApp->removeEventFilter(this);
  QGuiApplication::restoreOverrideCursor();
}
