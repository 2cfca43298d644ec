/*
 * Sets up a project in memory on which control tests build their cases through short helper calls.
 * Construction runs from the process-wide registration through the database to the project record,
 * and destruction runs back the other way. The helpers insert each record at once, set its links
 * and write it back with an update, then hand it to a shared owner and return a plain pointer that
 * is valid as long as the fixture. Helpers that change what a group or the labels have cached also
 * drop that cache, so calculations see the new rows.
 */
#pragma once
// A small project with centralized control: the piping test project (catalogue, project and
// piping classes, every database a writable memory engine) with the controls classes and
// services registered, a project record, and helpers that write the catalogue rows a case
// needs: controllers with their options and points, outdoor and indoor models with power
// supplies, modules, the wiring labels.

#include <QStringList>
#include <memory>
#include <vector>

#include "../piping/SmallProject.h"
#include "base/BaseMsg.h"
#include "base/MessageCatalogueData.h"
#include "tests/support/GTestQt.h"
#include "project/DiagramOptions.h"
#include "project/Preferences.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PowerSupply.h"
#include "control/ControlClasses.h"
#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "control/WiringLabels.h"
#include "db/DbMessages.h"
#include "project/ControlServices.h"
#include "project/Project.h"

namespace ctltest {

// Records the model's messages with their texts from the program's message catalogues.
class CTTextRecordingSink : public CTRecordingDbMessageSink {
public:
  QString Text(int nMsg, const QStringList& params) override {
    return TBaseMsg::GetUnicodeString(nMsg, params);
  }
};

// Runs before the factory of the project is made, and undoes the registration after it.
struct ControlRegistration {
  ControlRegistration() {
    // The static initializer runs once per process, so the catalogues are registered a single time
    // however many fixtures are made.
    static const bool s_registered = [] {
      RegisterMessageCatalogues();
      return true;
    }();
    (void)s_registered;
    // The sink in place before is kept so that the destructor can put it back. Preferences,
    // diagram defaults and labels are global too and are reset here, so a case does not inherit
    // settings from the one before.
    previousSink = CTDbMessages::SetSink(&messages);
    CTPreferences::Reset();
    CTDiagramOptions::SetDefaultValues();
    InitializeControls();
    Cls_WiringLabels::ForgetLabels();
  }
  // Runs before the messages member is destroyed, so the global sink no longer points at it by
  // then.
  ~ControlRegistration() {
    SetControlServices(nullptr);
    Cls_WiringLabels::ForgetLabels();
    CTDbMessages::SetSink(previousSink);
  }
  // The global sink holds the address of this object's messages, which a copy would not share.
  ControlRegistration(const ControlRegistration&) = delete;
  ControlRegistration& operator=(const ControlRegistration&) = delete;

  CTTextRecordingSink messages;
  IDbMessageSink* previousSink = nullptr;
};

// The order of the bases matters: ControlRegistration is constructed before SmallProject and
// destroyed after it, which puts the registration in place before the database's factory is made.
class ControlProject : public ControlRegistration, public pipetest::SmallProject {
public:
  // Without a file a new project record is inserted, with group addresses not assumed for all
  // indoor units. With a file the project already stored there is read instead.
  explicit ControlProject(const QString& szFile = QString()) : pipetest::SmallProject(szFile) {
    if (szFile.isEmpty()) {
      project = std::make_unique<Cls_DuvProject>();
      project->SetName(QStringLiteral("P"));
      project->SetAllIndoorsHaveGroupAddress(false);
      project->Insert();
    } else {
      project = Cls_DuvProject::GetUniqueRecord(false);
    }
  }

  template <class T>
  T* Keep(std::unique_ptr<T> p) {
    // The raw pointer is taken before the move, which empties p. The object itself stays where it
    // is, so the pointer remains good as long as owned keeps it.
    T* raw = p.get();
    owned.push_back(std::move(p));
    return raw;
  }
  template <class T>
  T* New(const QString& szName = QString()) {
    // The record is inserted with only its name set, so whatever a caller sets afterwards needs an
    // Update to reach the database.
    auto o = std::make_unique<T>();
    if (!szName.isEmpty()) o->SetName(szName);
    o->Insert();
    return Keep(std::move(o));
  }

  // --- Catalogue ---
  Cls_CentralController* Controller(const QString& szName, int nMaxOutdoors = 10,
                                    int nMaxGroups = 64, int nPorts = 1) {
    auto* c = New<Cls_CentralController>(szName);
    // The series differs from the name, so a test can tell the two texts apart in a drawing:
    // controller MP has the series S-MP.
    c->SetSeries(QStringLiteral("S-") + szName);
    c->SetMaxOutdoors(nMaxOutdoors);
    c->SetMaxGroups(nMaxGroups);
    c->SetNrOfPorts(nPorts);
    c->Update();
    return c;
  }
  Cls_CentralOption* Option(CTDbObject* pDevice, int nType, double nValue, const QString& szName) {
    auto* o = New<Cls_CentralOption>(szName);
    o->SetType(nType);
    o->SetValue(nValue);
    o->Update();
    // The option belongs to a device only through this combination record, inserted once both ends
    // exist.
    auto link = std::make_unique<Cls_DevOptCombination>();
    link->SetDevice(pDevice);
    link->SetDeviceOption(o);
    link->Insert();
    Keep(std::move(link));
    return o;
  }
  Cls_SNVT* Point(Cls_CentralController* pCtrl, const QString& szName, bool bControl,
                  bool bDefault) {
    auto* p = New<Cls_SNVT>(szName);
    p->SetIsControl(bControl);
    p->SetIsDefault(bDefault);
    p->SetCentralController(pCtrl);
    p->Update();
    return p;
  }
  // The cached catalogue object the placements see.
  template <class T>
  T* Cached(const CTDbObject* pRecord) {
    // Gives the factory's own object for the same table and ID, not the record passed in. The
    // result is null when the cached object is not a T.
    return dynamic_cast<T*>(db.factory->GetCachedObject(pRecord->TableIndex(), pRecord->GetID()));
  }
  // A power supply with its link carrying the minimum circuit amps.
  void Supply(CTDbObject* pDevice, double nMCA, const QString& szPhases = QStringLiteral("1"),
              const QString& szPhaseNames = QStringLiteral("L N")) {
    // The number of owned objects grows with each one kept, which gives every supply of a fixture
    // a different name.
    auto* ps = New<Cls_PowerSupply>(QStringLiteral("PS") + QString::number(owned.size()));
    ps->SetPhases(szPhases);
    ps->SetPhaseNames(szPhaseNames);
    ps->SetVoltage(QStringLiteral("230"));
    ps->Update();
    auto link = std::make_unique<Cls_NolraPSAllowed>();
    link->SetDevice(pDevice);
    link->SetPowerSupply(ps);
    link->SetMCA(nMCA);
    link->Insert();
    Keep(std::move(link));
  }
  // With modules, the amps go in full on the model and in equal shares on the modules: 30 A over 3
  // modules puts 10 A on each. An nMCA of 0 creates no supplies.
  Cls_OutdoorUnit* OutdoorModel(const QString& szName, int nModules = 0, double nMCA = 0) {
    auto* m = New<Cls_OutdoorUnit>(szName);
    if (nMCA) Supply(m, nMCA, QStringLiteral("3"), QStringLiteral("L1 L2 L3 N"));
    for (int i = 1; i <= nModules; ++i) {
      auto* mod = New<Cls_OutdoorUnit>(szName + QStringLiteral("-M") + QString::number(i));
      if (nMCA) Supply(mod, nMCA / nModules, QStringLiteral("3"), QStringLiteral("L1 L2 L3 N"));
      auto row = std::make_unique<Cls_OMCombination>();
      // Ranks start at 1 and give the modules their order under the model.
      row->SetRank(i);
      row->SetConnectedOutdoorDevice(m);
      row->SetConnectedOutdoorDevice2(mod);
      row->Insert();
      Keep(std::move(row));
    }
    return m;
  }
  Cls_IndoorUnit* IndoorModel(const QString& szName, double nMCA = 0) {
    auto* m = New<Cls_IndoorUnit>(szName);
    if (nMCA) Supply(m, nMCA);
    return m;
  }
  void Labels() {
    auto* l = New<Cls_WiringLabels>();
    l->SetRemoteController(QStringLiteral("P1P2"));
    l->SetOutdoorModules(QStringLiteral("Q1Q2"));
    l->SetControl(QStringLiteral("F1F2"));
    l->SetControlIn(QStringLiteral("F1F2 IN"));
    l->SetControlOut(QStringLiteral("F1F2 OUT"));
    l->Update();
    // Drops labels read before this record existed, so the next reader gets these.
    Cls_WiringLabels::ForgetLabels();
  }

  // --- Project ---
  // A system of the project with nAddressed addressed and nOther unaddressed indoor units.
  Cls_DuvOutPlacement* CCSystem(const QString& szName, int nAddressed, int nOther = 0) {
    Cls_DuvOutPlacement* s = System(szName);
    s->SetDuvProject(project.get());
    s->Update();
    for (int i = 0; i < nAddressed + nOther; ++i) {
      auto* u = Unit(szName + QStringLiteral("-u") + QString::number(i), s);
      // The addressed units come first: with 4 addressed and 2 others, u0 to u3 have a group
      // address and u4 and u5 do not.
      u->SetHasGroupAddress(i < nAddressed);
      u->SetDuvProject(project.get());
      u->Update();
    }
    systems.Add(s);
    return s;
  }
  Cls_CenCoControllerGroup* Group(const QString& szName = QStringLiteral("Group A")) {
    auto* g = New<Cls_CenCoControllerGroup>(szName);
    g->SetDuvProject(project.get());
    g->Update();
    return g;
  }
  Cls_CenCoOutdoorInGroup* Member(Cls_CenCoControllerGroup* pGroup, CTDbObject* pSystem,
                                  bool bSplit = false) {
    auto m = std::make_unique<Cls_CenCoOutdoorInGroup>();
    m->SetCenCoControllerGroup(pGroup);
    m->SetDuvOutPlacement(pSystem);
    m->SetStartNewF1F2Group(bSplit);
    m->Insert();
    // The group may already have read its members, so its cache is dropped for the new one to be
    // seen.
    pGroup->ClearCachedData();
    return Keep(std::move(m));
  }
  template <class T = Cls_CenCoLocalControllerModel>
  T* Model(Cls_CenCoControllerGroup* pGroup, Cls_CentralController* pCtrl) {
    auto m = std::make_unique<T>();
    // Only the local model type is tied to a group here. For another T the call is not compiled,
    // and pGroup may be null, as the check before clearing the cache allows.
    if constexpr (std::is_same_v<T, Cls_CenCoLocalControllerModel>)
      m->SetCenCoControllerGroup(pGroup);
    m->SetDuvProject(project.get());
    m->Insert();
    m->SetDevice(pCtrl);
    // The name and series are stored on the model beside the link to the device, the series in its
    // untranslated form.
    m->SetSelModelName(pCtrl->GetName());
    m->SetSelSeries(pCtrl->GetUntranslatedSeries());
    m->Update();
    if (pGroup) pGroup->ClearCachedData();
    return Keep(std::move(m));
  }

  // The names of the systems on each line of every multi-port instance: "A,B|C".
  static std::string Lines(const ObjectList* pInstances) {
    std::string s;
    for (CTMultiportControllerInstance* mp : pInstances->As<CTMultiportControllerInstance>())
      for (CTF1F2Group* line : mp->v_lines.As<CTF1F2Group>()) {
        // The same bar separates the lines of one instance and those of different instances, so
        // the text shows how systems are split but not where an instance ends.
        if (!s.empty()) s += "|";
        for (int j = 0; j < line->v_systems.Count(); ++j)
          s += (j ? "," : "") + line->SystemAt(j)->GetName().toStdString();
      }
    return s;
  }

  // Destroyed before the base classes, so the project record goes while the database still exists.
  std::unique_ptr<Cls_DuvProject> project;
  ObjectList systems;  // not owned
};

}  // namespace ctltest
