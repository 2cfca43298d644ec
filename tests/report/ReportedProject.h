#pragma once
// A project on the sample catalogue as the reports tab sends it out: a heat-pump system and a
// heat-recovery system with its BS boxes, recalculated, and one control group of both systems
// with a controller of its own; the project data that the report's first page and the
// drawings' title block carry.

#include <memory>
#include <vector>

#include "control/ControlRecords.h"
#include "db/ObjectList.h"
#include "project/CatalogCache.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "tests/report/MaterialSample.h"
#include "tools/tamber-project/SampleProjects.h"

namespace reportedtest {

struct ReportedProject : matsample::SampleProject {
  ReportedProject() {
    if (!connected || !cached) return;
    // The preferences' defaults, as the program starts on empty settings.
    CTPreferences::ReadRegistry();
    BuildSampleProject(project.get(), {1, 1, 3});
    project->SetName(QStringLiteral("Corner offices"));
    project->SetProjectAddress(QStringLiteral("1 Quay Street\nPortside"));
    project->SetProjectReference(QStringLiteral("P-12"));
    project->SetClientName(QStringLiteral("Harbour Offices Ltd"));
    project->SetClientAddress(QStringLiteral("7 Dock Road\nSeaton\nNorth Shore"));
    project->SetProjectRevision(QStringLiteral("B"));
    project->Update();
    for (auto* d : project->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(d)) {
        s->SetManualLengths(false);
        s->Update();
      }
    CTMessageList messages;
    project->RecalculateDevices(&CachedOutdoorUnits, &messages);
    const std::unique_ptr<ObjectList> sorted = project->GetAllTopLevelDevicesSorted(true);
    for (auto* s : sorted->As<Cls_DuvOutPlacement>())
      if (s) systems.Add(s);
    sorted->Clear();

    group = Keep(std::make_unique<Cls_CenCoControllerGroup>());
    group->SetName(QStringLiteral("Control group 1"));
    group->SetDuvProject(project.get());
    group->Insert();
    for (auto* s : systems.As<Cls_DuvOutPlacement>()) {
      auto* m = Keep(std::make_unique<Cls_CenCoOutdoorInGroup>());
      m->SetCenCoControllerGroup(group);
      m->SetDuvOutPlacement(s);
      m->Insert();
    }
    if (auto* cc = Model<Cls_CentralController>(QStringLiteral("CC-64"))) {
      auto* m = Keep(std::make_unique<Cls_CenCoLocalControllerModel>());
      m->SetCenCoControllerGroup(group);
      m->SetDuvProject(project.get());
      m->SetDevice(cc);
      m->SetSelModelName(cc->GetName());
      m->SetSelSeries(cc->GetUntranslatedSeries());
      m->SetPrefOptionsAssigned(true);
      m->Insert();
      controller = true;
    }
    group->ClearCachedData();
  }
  ~ReportedProject() {
    systems.Clear();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) (*it)->Remove();
    owned.clear();
  }
  ReportedProject(const ReportedProject&) = delete;
  ReportedProject& operator=(const ReportedProject&) = delete;

  // Both systems complete, the group with its controller.
  bool Ready() const {
    if (!connected || !cached || systems.Count() != 2 || !controller) return false;
    for (auto* s : systems.As<Cls_DuvOutPlacement>())
      if (!s || !s->SystemOK(0)) return false;
    return true;
  }

  template <class T>
  T* Keep(std::unique_ptr<T> o) {
    T* raw = o.get();
    owned.push_back(std::move(o));
    return raw;
  }

  // The project file the drawings are numbered after.
  inline static const QString kProjectFile = QStringLiteral("/projects/corner-offices.nolra");

  ObjectList systems;  // the project's systems in tree order, not owned
  Cls_CenCoControllerGroup* group = nullptr;
  bool controller = false;
  std::vector<std::unique_ptr<CTDbObject>> owned;
};

}  // namespace reportedtest
