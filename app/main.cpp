// Start-up of Tamber: the unit initializations, the application and its title, the single
// copy during uninstallation, the hidden message catalogues, the interface glossary, the
// registration of the desktop entries, the object database, then the main window.
#include <QFile>
#include <QMainWindow>
#include <QTimer>

#include <memory>

#include "base/widgets/Application.h"
#include "base/ApplicationUtils.h"
#include "base/BaseMsg.h"
#include "base/widgets/BasicDialog.h"
#include "base/DbMessageBridge.h"
#include "base/Glossary.h"
#include "base/InstanceLock.h"
#include "base/widgets/MessageCatalogue.h"
#include "base/widgets/WidgetServices.h"
#include "base/Units.h"
#include "base/GlossaryAdapter.h"
#include "catalog/CatalogFields.h"
#include "db/DbMessages.h"
#include "db/DbTextFormat.h"
#include "db/Factory.h"
#include "db/MappingTable.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"

namespace {

// The interface glossary translates every form when it has been loaded; when it does not
// load, forms stay as designed.
void LoadInterfaceGlossary(CTGlossary &glossary) {
  const bool wasSilent = CTGlossary::SetSilentMode(true);
  if (glossary.LoadTermsFromResource(QStringLiteral("UIGlossary"), true, false))
    TBasicDialog::SetLoadedHook([&glossary](QWidget *form) { glossary.TranslateFormAtRuntime(form); });
  CTGlossary::SetSilentMode(wasSilent);
}

// The object database of the run: the factory with the device catalogue (from the program's
// resource), the open project and the price file, with the glossary of the catalogue.
class LTDatabases {
 public:
  // Registers the engines with the program's settings and connects the databases; false
  // (after a numbered message) when they cannot be connected.
  bool Start() {
    CTMemDbTextFile::Install();
    CTResDbEngine::RegisterEngine();  // asked first: the catalogue has a resource
    CTMemDbEngine::RegisterEngine();
    CTMemDbEngine::UseCompression(true);
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTMemDbEngine::SetMaxUndoDepth(20);
    CTMemDbEngine::SetAutoCorrect(true);
    v_mapping = CTMappingTable::CreateProgramMapping();
    CTMemDbEngine::UseNameMappingTable(v_mapping.get());

    RegisterCatalogFields();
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
    if (!ResourceReads(resource)) TBaseMsg::DisplayError(nullptr, DbMsg::InvalidStructure, QStringList{catalogue});
    return false;
  }

  ~LTDatabases() {
    if (v_factory) v_factory->Disconnect();
    CTDbObject::SetDefaultFactory(nullptr);
    CTMemDbEngine::UseNameMappingTable(nullptr);
  }

  CTFactory *Factory() const { return v_factory.get(); }

 private:
  // Whether the resource reads as a database of the catalogue (the failure path only).
  bool ResourceReads(const QString &szPath) const {
    QFile res(szPath);
    if (!res.open(QIODevice::ReadOnly)) return false;
    CTDbTextRecordSet store(*v_factory, kDbDevice);
    return CTDbTextFormat::ReadStream(*v_factory, store, &res, CTMemDbTextFile::EngineOptions()) == 0;
  }

  std::unique_ptr<CTMappingTable> v_mapping;
  CTGlossary v_glossary;
  CTGlossaryDbAdapter v_glossaryAdapter{&v_glossary};
  std::unique_ptr<CTFactory> v_factory;
};

}  // namespace

int main(int argc, char **argv) {
  // Unit initializations.
  TBaseMsg::InitializeUnit();
  TU_Form::InitializeUnits();

  // Dialog adjustments: every flag except form scaling.
  TBasicDialog::SetUIAdjustments(-9);
  TApplication app(argc, argv);
  TApplication::setApplicationName("Tamber");
  TApplication::setApplicationDisplayName("Tamber");
  // The windows of the foundation behind the model's seams: the real boxes, the translated
  // texts of the hidden forms, the owner of the database's boxes, the save dialog.
  InstallFoundationWidgets();

  // Several normal copies may run side by side; "/uninstall" needs to be the only one.
  std::unique_ptr<CTInstanceLock> instanceLock;
  if (!CTApplicationUtils::AcquireStartupLock(QStringLiteral("NolraTamber"), instanceLock)) return 0;

  QMainWindow window;
  window.setWindowTitle("Tamber");
  window.resize(1024, 720);
  // The hidden forms that carry the numbered message lists.
  CreateMessageCatalogues(&window);
  // The object database reports through the message boxes from now on.
  CTDbMessageBridge::Install();

  CTGlossary uiGlossary;
  LoadInterfaceGlossary(uiGlossary);

  const CTInstallInfo installInfo;
  if (CTApplicationUtils::IsRunningUninstall()) {
    CTApplicationUtils::Uninstall(installInfo);
    return 0;
  }
  LTDatabases databases;
  window.show();
  // Once the window is up: the registration of the file type, the menu items and the
  // uninstall entry, then the databases; without them the program cannot run.
  QTimer::singleShot(0, &window, [&installInfo, &databases] {
    CTApplicationUtils::RegisterAtStartup(installInfo);
    if (!databases.Start()) QCoreApplication::exit(1);
  });
  return app.exec();
}
