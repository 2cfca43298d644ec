/*
 * Works out the F1/F2 lines and controllers a control group needs and puts them on the material
 * list. CalculateControllers first collects the controller models, whose limits bound the lines,
 * then counts each system's indoor units, packs the systems into lines and shares the lines out
 * over multiport instances. The other controllers are hung under the lines, and port options are
 * chosen last. Sorting, packing and controller numbers read counts cached on the systems, so these
 * must be set beforehand. On the way the memberships' order and new-line flags are stored. The
 * returned tree owns its lines, and each line its controllers.
 */
#include "control/ControllerCalculation.h"

#include <algorithm>
#include <array>

#include "catalog/DeviceOption.h"
#include "control/ControlRecords.h"
#include "db/BaseFactory.h"
#include "project/IndPlacement.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"

namespace {

constexpr int kMsgMultiportTwice = 10345;
constexpr int kMsgCannotCombine = 10346;
constexpr int kMsgNoModel = 10349;
constexpr int kMsgNoAddressed = 10351;
constexpr int kMsgTooManyAddressed = 10353;
constexpr int kMsgWendralUnaddressed = 10354;

using Systems = std::vector<Cls_DuvOutPlacement*>;

// The project a group belongs to says whether all indoor units carry a group address.
bool AllIndoorsAddressed(const CTDbObject* pPlacementOrGroup, int nProjectRefIx) {
  int cls = 0, obj = 0;
  pPlacementOrGroup->GetRefValues(nProjectRefIx, cls, obj);
  // A missing project reference gives the same answer as a project that cannot be loaded: all
  // addressed.
  if (!IsValidClassRef(cls, obj)) return true;
  try {
    Cls_DuvProject project(obj, pPlacementOrGroup->GetFactory());
    return project.GetAllIndoorsHaveGroupAddress();
  } catch (...) {
    return true;  // the flag's default
  }
}

// --- The packing ---

struct SCell {
  // The first set of systems found whose primary counts add up to exactly this cell's index; empty
  // while that sum has not been reached.
  std::vector<Cls_DuvOutPlacement*> systems;
  // The sum of the secondary counts of those systems.
  int total = 0;
};

struct SPacking {
  std::vector<Systems> lines;
  // False when a system was left over, for instance one without addressed indoor units, which Pack
  // never places.
  bool placedAll = false;
};

int Addressed(const Cls_DuvOutPlacement* s) { return s->v_nbOfAddressedIndoorsForCC; }
int Indoors(const Cls_DuvOutPlacement* s) { return s->v_totalNbOfIndoorsForCC; }

// One procedure for both packings: cells are indexed by the primary count (up to its limit),
// and the secondary count of a cell stays within its limit.
SPacking Pack(const Systems& sorted, bool bByAddressed, int nMaxSystems, int nMaxIndoors,
              int nMaxAddressed) {
  // Each round fills a table of reachable sums, makes the highest filled cell a line and takes its
  // systems out of the pool. With a limit of 10, primary counts 7, 5 and 3 and no other limit in
  // the way, the round fills cells 7, 5, 3, 8 (5 + 3) and 10 (7 + 3). Cell 10 becomes the first
  // line, and 5 is left for a second.
  auto primary = bByAddressed ? Addressed : Indoors;
  auto secondary = bByAddressed ? Indoors : Addressed;
  const int primLimit = bByAddressed ? nMaxAddressed : nMaxIndoors;
  const int secLimit = bByAddressed ? nMaxIndoors : nMaxAddressed;
  Systems remaining = sorted;
  SPacking result;
  while (!remaining.empty()) {
    // Built anew each round, since old cells may hold systems that are already on a line. The
    // primary limit must not exceed kCells, because i + p runs up to it.
    std::array<SCell, CTOutdoorSolutionGrid::kCells + 1> cells;  // 1..128 used
    bool changed = true;
    // Repeated until a pass adds nothing, because a system early in the list can extend a cell
    // that a later one filled. A filled cell is not changed again, so there are at most primLimit
    // additions.
    while (changed) {
      changed = false;
      for (Cls_DuvOutPlacement* s : remaining) {
        const int p = primary(s);
        // A system without addressed units, or too big for a line by itself, stays in the pool and
        // leaves placedAll false.
        if (Addressed(s) == 0 || p > primLimit || p <= 0) continue;
        const int sec = secondary(s);
        for (int i = 0; i <= primLimit - p; ++i) {
          SCell& target = cells[i + p];
          // The first set to reach a sum keeps it, so the order of the input decides between sets
          // with equal sums.
          if (!target.systems.empty()) continue;
          // Sum 0 is the empty line: here the system starts a set of its own.
          if (i == 0) {
            if (sec > secLimit) continue;
            target.systems = {s};
            target.total = sec;
          } else {
            // A set that already has this system cannot take it again; this happens when the loop
            // reaches the cell the system itself started.
            const SCell& base = cells[i];
            if (base.systems.empty() ||
                std::find(base.systems.begin(), base.systems.end(), s) != base.systems.end())
              continue;
            if (static_cast<int>(base.systems.size()) >= nMaxSystems || base.total + sec > secLimit)
              continue;
            target.systems = base.systems;
            target.systems.push_back(s);
            target.total = base.total + sec;
          }
          changed = true;
        }
      }
    }
    int best = 0;
    for (int k = CTOutdoorSolutionGrid::kCells; k >= 1; --k)
      if (!cells[k].systems.empty()) {
        best = k;
        break;
      }
    // None of the remaining systems can be placed, and without this exit the outer loop would not
    // end.
    if (best == 0) break;
    result.lines.push_back(cells[best].systems);
    for (Cls_DuvOutPlacement* s : cells[best].systems)
      remaining.erase(std::find(remaining.begin(), remaining.end(), s));
  }
  result.placedAll = remaining.empty();
  return result;
}

std::unique_ptr<ObjectList> ToLines(const SPacking& packing) {
  auto lines = std::make_unique<ObjectList>();
  for (const Systems& l : packing.lines) {
    // The caller has to take over the lines made here; each line in turn destroys its system
    // references.
    auto* line = new CTF1F2Group;
    for (Cls_DuvOutPlacement* s : l) {
      auto* ref = new CTOutdoorInGroupRef(s);
      ref->v_parent = line;
      line->v_systems.Add(ref);
    }
    lines->Add(line);
  }
  return lines;
}

}  // namespace

// --- Wiring nodes ---

Cls_CentralController* CTControllerInstance::Controller() const {
  return v_model ? v_model->GetController() : nullptr;
}

Cls_DeviceOption* CTControllerInstance::ConnectionCountOption() const {
  Cls_CentralController* c = Controller();
  return c ? c->OtherTypeOfConnectionOption() : nullptr;
}

int CTControllerInstance::MaxNumberOfConnectedOptions() const {
  return RoundedOptionValue(ConnectionCountOption());
}

CTF1F2Group::~CTF1F2Group() {
  // Both lists own their nodes: the references made by ToLines and the instances made by
  // CountInstances.
  v_systems.ClearAndDestroy();
  v_controllers.ClearAndDestroy();
}

// Adds up cached counts, so CacheNbOfIndoorsForCC must have run for the systems on the line.
int CTF1F2Group::NumberOfAddressedIndoors() const {
  int n = 0;
  for (const CTOutdoorInGroupRef* r : v_systems.As<CTOutdoorInGroupRef>())
    n += Addressed(r->v_system);
  return n;
}

CTMultiportControllerInstance::CTMultiportControllerInstance(Cls_CenCoControllerModel* pModel,
                                                             bool bFirst)
    : CTControllerInstance(pModel), v_firstInstance(bFirst) {
  v_x = 540;
  v_h = v_w / 2;
}

CTMultiportControllerInstance::~CTMultiportControllerInstance() { v_lines.ClearAndDestroy(); }

Cls_DeviceOption* CTMultiportControllerInstance::ConnectionCountOption() const {
  Cls_CentralController* c = Controller();
  if (!c) return nullptr;
  // When a controller has both kinds of option, the alternative number of ports goes before the
  // added ports.
  if (Cls_DeviceOption* o = c->AlternativeNumberOfPortsOption()) return o;
  return c->AddNumberOfPortsOption();
}

// An alternative option replaces the controller's own port count, while an added one increases it:
// with 2 own ports and an option value of 4 the result is 4 or 6.
int CTMultiportControllerInstance::NumberOfPortsIfUsingOption() const {
  Cls_DeviceOption* o = ConnectionCountOption();
  if (!o) return 0;
  if (o->GetType() == CenCoOptionType::AlternativePorts) return RoundedOptionValue(o);
  if (o->GetType() == CenCoOptionType::AddedPorts)
    return Controller()->GetNrOfPorts() + RoundedOptionValue(o);
  return 0;
}

// The deleter of the list that CalculateControllers returns. Destroying the multiport instances
// takes their lines along, and those take their system references and controllers.
void ReleaseControllerInstances(ObjectList* pList) {
  if (!pList) return;
  pList->ClearAndDestroy();
  delete pList;
}

// --- Packing ---

bool CTOutdoorSolutionGrid::CompareSystemsForGrid(const Cls_DuvOutPlacement* a,
                                                  const Cls_DuvOutPlacement* b) {
  // Big systems come first, measured by addressed plus all indoor units: 6 of 10 gives 16 and goes
  // before 2 of 12 with 14. On equal sums more addressed units win, then the name.
  const int sa = Addressed(a) + Indoors(a), sb = Addressed(b) + Indoors(b);
  if (sa != sb) return sa > sb;
  if (Addressed(a) != Addressed(b)) return Addressed(a) > Addressed(b);
  return a->GetName().compare(b->GetName(), Qt::CaseInsensitive) < 0;
}

// Expects the systems sorted by CompareSystemsForGrid, as Solve does. The unnamed indoor limit is
// not read; the fixed MaxIndoors applies.
std::unique_ptr<ObjectList> CTOutdoorSolutionGrid::CalculateSolution(const Systems& systems,
                                                                     int nMaxSystems, int,
                                                                     int nMaxAddressed) {
  // At least 1, so that a controller reporting 0 still allows one system per line. The same floor
  // on the addressed limit keeps the division below from dividing by zero.
  const int maxSystems = std::clamp(nMaxSystems, 1, F1F2Limits::MaxSystems);
  const int maxIndoors = F1F2Limits::MaxIndoors;
  const int maxAddressed = std::clamp(nMaxAddressed, 1, F1F2Limits::MaxAddressed);
  int sum = 0;
  for (const Cls_DuvOutPlacement* s : systems) sum += Addressed(s);
  // The fewest lines that can hold the addressed units, rounded up: 130 units at 64 per line need
  // (130 + 63) / 64 = 3. A first packing that places everything within this number cannot be
  // beaten, so the second is not tried.
  const int bound = sum == 0 ? 1 : (sum + maxAddressed - 1) / maxAddressed;
  SPacking first = Pack(systems, true, maxSystems, maxIndoors, maxAddressed);
  if (first.placedAll && static_cast<int>(first.lines.size()) <= bound) return ToLines(first);
  SPacking second = Pack(systems, false, maxSystems, maxIndoors, maxAddressed);
  // A packing that places every system beats one that does not. Otherwise fewer lines win, and the
  // first packing wins a tie.
  if (first.placedAll != second.placedAll) return ToLines(first.placedAll ? first : second);
  return ToLines(second.lines.size() < first.lines.size() ? second : first);
}

// --- Counts for centralized control ---

namespace {

// Adds to both counts on the way down the device tree, so the caller must set them to zero.
// Devices that are not indoor units are walked through, but what hangs below an indoor unit is not
// visited.
void CountIndoors(const Cls_DuvDevicePlacement* p, bool bAllAddressed, int& nTotal,
                  int& nAddressed) {
  for (const Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    if (auto* iu = dynamic_cast<const Cls_DuvIndPlacement*>(c)) {
      // These two classes derive from the indoor placement but count in neither number.
      if (iu->IsOfClass(Cls_DuvTovoPlacement::kClassIndex) ||
          iu->IsOfClass(Cls_DuvHydroboxPlacement::kClassIndex))
        continue;
      ++nTotal;
      if (bAllAddressed || iu->GetHasGroupAddress()) ++nAddressed;
      continue;
    }
    CountIndoors(c, bAllAddressed, nTotal, nAddressed);
  }
}

}  // namespace

void CacheNbOfIndoorsForCC(Cls_DuvOutPlacement* pSystem) {
  pSystem->v_nbOfAddressedIndoorsForCC = pSystem->v_totalNbOfIndoorsForCC = 0;
  const bool all = AllIndoorsAddressed(pSystem, DuvDevicePlacementFld::DuvProject_CLS_REF);
  CountIndoors(pSystem, all, pSystem->v_totalNbOfIndoorsForCC,
               pSystem->v_nbOfAddressedIndoorsForCC);
}

// Shows the count as last cached: a system named Roof with 5 addressed units gives "Roof (5)".
QString GetDescriptiveNameForCC(const Cls_DuvOutPlacement* pSystem) {
  return pSystem->GetName() + QStringLiteral(" (") +
         QString::number(pSystem->v_nbOfAddressedIndoorsForCC) + QLatin1Char(')');
}

// --- The calculation of a group ---

namespace {

struct SMember {
  Cls_CenCoOutdoorInGroup* assoc;
  Cls_DuvOutPlacement* system;  // nullptr when the system was not found
};

// The working state of one calculation. BuildF1F2Groups collects the models and fills the lines;
// CountInstances needs both, so it comes after. The group, systems and global models are borrowed,
// while the combination records are released with this object, which is why it cannot be copied.
class CTGroupCalculation {
public:
  CTGroupCalculation(Cls_CenCoControllerGroup* pGroup, const ObjectList* pAllSystems,
                     const ObjectList* pGlobals)
      : group(*pGroup), allSystems(pAllSystems), globalModels(pGlobals) {
    allAddressed = AllIndoorsAddressed(pGroup, 2);
    combinations = Cls_CentralCombination::GetAllRecords(false, pGroup->GetFactory());
  }
  ~CTGroupCalculation() { ObjectList::ReleaseList(combinations); }
  CTGroupCalculation(const CTGroupCalculation&) = delete;
  CTGroupCalculation& operator=(const CTGroupCalculation&) = delete;

  void CollectControllerModels(const ObjectList* pModels);
  void BuildF1F2Groups();
  void CountInstances(Cls_CentralController* pMultiport);

  Cls_CenCoControllerGroup& group;
  const ObjectList* allSystems;
  const ObjectList* globalModels;
  bool allAddressed = true;
  std::unique_ptr<ObjectList> combinations;
  int maxSystems = F1F2Limits::MaxSystems;
  int maxIndoors = F1F2Limits::MaxIndoors;
  int maxAddressed = F1F2Limits::MaxAddressed;
  Cls_CenCoControllerModel* multiportModel = nullptr;
  bool wendral = false;
  std::vector<Cls_CentralController*> taken;
  std::vector<Cls_CenCoControllerModel*> accepted;
  std::vector<CTF1F2Group*> lines;  // owned until handed to the instances

private:
  Cls_DuvOutPlacement* FindSystem(const Cls_CenCoOutdoorInGroup* pAssoc) const;
  void CheckGroupAddresses(const Cls_DuvDevicePlacement* p);
  void Solve(std::vector<SMember>& batch, bool bSplitMet);
};

void CTGroupCalculation::CollectControllerModels(const ObjectList* pModels) {
  if (!pModels) return;
  for (Cls_CenCoControllerModel* m : pModels->As<Cls_CenCoControllerModel>()) {
    Cls_CentralController* c = m ? m->GetController() : nullptr;
    if (!c || std::find(taken.begin(), taken.end(), c) != taken.end()) continue;
    // A clash is only reported, once for each clashing pair; the controller still takes part.
    for (Cls_CentralController* t : taken)
      if (!Cls_CentralCombination::CanBeCombined(combinations.get(), c, t))
        group.Messages().append(ProjectText(kMsgCannotCombine, {c->GetSeries(), t->GetSeries()}));
    // The first multiport controller met is kept. A further one is refused here, before its limits
    // could tighten the lines.
    if (multiportModel && c->GetMaxNrOfPorts() > 1) {
      group.Messages().append(ProjectText(kMsgMultiportTwice));
      continue;
    }
    // The options are read only while the answer can matter: not when all units are addressed, and
    // not once a Wendral option was found.
    if (!wendral && !allAddressed) {
      std::unique_ptr<ObjectList> used = m->GetUsedOptions(c, true, !m->GetPrefOptionsAssigned());
      for (int i = 0; used && i < used->Count() && !wendral; ++i) {
        auto* o = dynamic_cast<Cls_DeviceOption*>(
            Cls_DuvDevicePlacement::OptionOf(static_cast<CTDbObject*>(used->Items(i))));
        if (o && o->GetType() == CenCoOptionType::Wendral) wendral = true;
      }
      ObjectList::ReleaseList(used);
    }
    accepted.push_back(m);
    taken.push_back(c);
    maxSystems = std::min(maxSystems, c->GetMaxOutdoors());
    std::unique_ptr<ObjectList> points = m->GetChosenControlPoints();
    const int n = points ? points->Count() : 0;
    ObjectList::ReleaseList(points);
    // The budget is divided by the number of chosen control points, rounded down: a budget of 100
    // with 3 points would allow 33 addressed units per line. The strictest controller sets the
    // limit, and one without points leaves it alone.
    if (n > 0) maxAddressed = std::min(maxAddressed, F1F2Limits::AddressedPointBudget / n);
    if (c->GetMaxNrOfPorts() > 1) multiportModel = m;
  }
}

Cls_DuvOutPlacement* CTGroupCalculation::FindSystem(const Cls_CenCoOutdoorInGroup* pAssoc) const {
  int cls = 0, obj = 0;
  pAssoc->GetDuvOutPlacement_REF(cls, obj);
  if (!allSystems) return nullptr;
  for (Cls_DuvOutPlacement* s : allSystems->As<Cls_DuvOutPlacement>())
    if (s && s->TableIndex() == cls && s->GetID() == obj) return s;
  return nullptr;
}

void CTGroupCalculation::CheckGroupAddresses(const Cls_DuvDevicePlacement* p) {
  for (const Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    if (auto* iu = dynamic_cast<const Cls_DuvIndPlacement*>(c)) {
      if (!iu->GetHasGroupAddress())
        group.Messages().append(ProjectText(kMsgWendralUnaddressed, {iu->GetDescriptiveName()}));
    } else {
      CheckGroupAddresses(c);
    }
  }
}

// Packs one batch into lines, appends them to the calculation's lines and leaves the batch empty
// for the next one. bSplitMet says whether the user has split the group.
void CTGroupCalculation::Solve(std::vector<SMember>& batch, bool bSplitMet) {
  // Pack favours systems early in the list, so the batch has to be sorted. The stable sort keeps
  // the stored order of systems that compare equal.
  std::stable_sort(batch.begin(), batch.end(), [](const SMember& a, const SMember& b) {
    return CTOutdoorSolutionGrid::CompareSystemsForGrid(a.system, b.system);
  });
  Systems systems;
  for (const SMember& m : batch) systems.push_back(m.system);
  std::unique_ptr<ObjectList> solved =
      CTOutdoorSolutionGrid::CalculateSolution(systems, maxSystems, maxIndoors, maxAddressed);
  for (int k = 0; k < solved->Count(); ++k) {
    auto* line = solved->ItemAs<CTF1F2Group>(k);
    for (int j = 0; j < line->v_systems.Count(); ++j) {
      Cls_DuvOutPlacement* s = line->SystemAt(j);
      auto it =
          std::find_if(batch.begin(), batch.end(), [s](const SMember& m) { return m.system == s; });
      if (it == batch.end()) continue;
      // Just the first system of the batch carries the user's split. Lines the packing starts
      // because of a limit stay unmarked, so a later calculation is free to pack those systems
      // differently. Systems that found no line keep their flag.
      it->assoc->SetStartNewF1F2Group(bSplitMet && k == 0 && j == 0);
      it->assoc->Update();
    }
    lines.push_back(line);
  }
  // The line nodes now belong to the lines member, so the list lets go of them without destroying
  // them.
  solved->Clear();
  batch.clear();
}

void CTGroupCalculation::BuildF1F2Groups() {
  // The group's own models go first: a controller that is also among the global ones is then taken
  // once, with the group's model, and a local multiport controller wins over a global one.
  CollectControllerModels(group.GetLocalCtrlModelsQuiet());
  CollectControllerModels(globalModels);

  ObjectList* assocs = group.GetCachedOutdoorAssocs();
  std::vector<SMember> members;
  for (Cls_CenCoOutdoorInGroup* a : assocs->As<Cls_CenCoOutdoorInGroup>())
    if (a) members.push_back({a, FindSystem(a)});

  // Batches of systems, cut where the user starts a new line. A membership whose system is
  // gone takes no part; it keeps its place after the others.
  std::vector<SMember> batch;
  bool splitMet = false;
  for (size_t i = 0; i < members.size(); ++i) {
    SMember& m = members[i];
    if (m.system) {
      // The counts must be there before Solve, whose sorting and packing read them.
      CacheNbOfIndoorsForCC(m.system);
      if (wendral && !allAddressed) CheckGroupAddresses(m.system);
      if (m.assoc->GetStartNewF1F2Group() && !batch.empty()) {
        // Set before the solve, so the batch ahead of the first cut is marked too. That has no
        // effect, since a flag on the group's first system neither cuts a batch nor shows as a
        // split row.
        splitMet = true;
        Solve(batch, splitMet);
      }
      batch.push_back(m);
    }
    // Stands outside the system test, so the last batch is solved even when the last membership
    // has no system.
    if (i + 1 == members.size() && !batch.empty()) Solve(batch, splitMet);
  }

  // The memberships in line order, then those on no line in their old order.
  std::vector<Cls_CenCoOutdoorInGroup*> ordered;
  // Placed memberships are taken out one by one; what remains found no line or has no system.
  std::vector<SMember> left = members;
  for (CTF1F2Group* line : lines)
    for (int j = 0; j < line->v_systems.Count(); ++j) {
      Cls_DuvOutPlacement* s = line->SystemAt(j);
      auto it =
          std::find_if(left.begin(), left.end(), [s](const SMember& x) { return x.system == s; });
      if (it == left.end()) continue;
      ordered.push_back(it->assoc);
      left.erase(it);
    }
  // Without an accepted model these messages are left out, and CalculateControllers reports the
  // missing model instead.
  if (!accepted.empty())
    for (const SMember& m : left) {
      if (!m.system) continue;
      if (Addressed(m.system) == 0)
        group.Messages().append(ProjectText(kMsgNoAddressed, {m.system->GetName()}));
      else
        group.Messages().append(ProjectText(kMsgTooManyAddressed,
                                            {m.system->GetName(), QString::number(maxAddressed)}));
    }
  for (const SMember& m : left) ordered.push_back(m.assoc);
  assocs->Clear();
  for (Cls_CenCoOutdoorInGroup* a : ordered) assocs->Add(a);
  Cls_CenCoControllerGroup::ReorderCenCoOutdoorInGroup(assocs);
}

void CTGroupCalculation::CountInstances(Cls_CentralController* pMultiport) {
  for (Cls_CenCoControllerModel* m : accepted) {
    Cls_CentralController* c = m->GetController();
    // The multiport controller is already present as the instances that hold the lines.
    if (!c || c == pMultiport) continue;
    const int perController = c->GetMaxGroups();
    // With zero or less the countdown over a line's units would not end.
    if (perController <= 0) continue;
    // How many options can follow one full controller. With a value of 2 the instances run
    // controller, option, option, controller. The counter is not reset between lines, so a chain
    // can continue on the next line.
    const int chain = RoundedOptionValue(c->OtherTypeOfConnectionOption());
    int counter = 0;
    CTControllerInstance* previous = nullptr;
    for (CTF1F2Group* line : lines) {
      // Rounds up: 130 addressed units at 64 per controller give three instances, for n = 130, 66
      // and 2.
      for (int n = line->NumberOfAddressedIndoors(); n > 0; n -= perController) {
        auto* inst = new CTControllerInstance(m);
        inst->v_parent = line;
        line->v_controllers.Add(inst);
        if (chain > 0 && counter != 0) {
          inst->v_optionUsed = true;
          inst->v_previous = previous;
        }
        if (chain > 0) {
          if (++counter > chain) counter = 0;
          previous = inst;
        }
      }
    }
  }
}

}  // namespace

CTControllerInstances CalculateControllers(Cls_CenCoControllerGroup* pGroup,
                                           const ObjectList* pAllSystems,
                                           const ObjectList* pGlobalModels) {
  CTControllerInstances result(new ObjectList, &ReleaseControllerInstances);
  // The calculation only appends messages, so those of an earlier run have to go first.
  pGroup->Messages().clear();
  CTGroupCalculation calc(pGroup, pAllSystems, pGlobalModels);
  calc.BuildF1F2Groups();
  Cls_CentralController* multiport =
      calc.multiportModel ? calc.multiportModel->GetController() : nullptr;
  if (calc.accepted.empty())
    pGroup->Messages().append(ProjectText(kMsgNoModel, {pGroup->GetName()}));

  // Made even without a multiport model: it then has no controller and simply holds all the lines,
  // as no port limit applies.
  auto* current = new CTMultiportControllerInstance(calc.multiportModel, true);
  result->Add(current);
  for (CTF1F2Group* line : calc.lines) {
    // A full instance is followed by a new one: with at most 4 ports, 9 lines are spread as 4, 4
    // and 1.
    if (multiport && current->v_lines.Count() >= multiport->GetMaxNrOfPorts()) {
      current = new CTMultiportControllerInstance(calc.multiportModel, false);
      result->Add(current);
    }
    current->v_lines.Add(line);
    line->v_parent = current;
  }
  calc.CountInstances(multiport);

  if (multiport) {
    Cls_DeviceOption* alt = multiport->AlternativeNumberOfPortsOption();
    Cls_DeviceOption* add = multiport->AddNumberOfPortsOption();
    for (CTMultiportControllerInstance* mp : result->As<CTMultiportControllerInstance>()) {
      // Needs the final number of lines per instance. The alternative is taken whenever its ports
      // are enough: with a value of 2, an instance with 2 lines uses it and one with 3 does not.
      // Added ports are taken only when the controller's own are too few.
      if (alt)
        mp->v_optionUsed = mp->NumberOfPortsIfUsingOption() >= mp->v_lines.Count();
      else if (add)
        mp->v_optionUsed = multiport->GetNrOfPorts() < mp->v_lines.Count();
    }
  }
  return result;
}

// --- Material list ---

namespace {

// One piece of a controller or option; the objects stay the catalogue's.
void AddLine(ObjectList* pMatList, CTDbObject* pModel, CTDbObject* pAux = nullptr) {
  AddToMaterialList(*pMatList, pModel, pAux, false, false, 1);
}

void AddModelOptions(ObjectList* pMatList, Cls_CenCoControllerModel* pModel,
                     Cls_CentralController* pCtrl) {
  std::unique_ptr<ObjectList> used =
      pModel->GetUsedOptions(pCtrl, true, !pModel->GetPrefOptionsAssigned());
  for (int i = 0; used && i < used->Count(); ++i)
    AddLine(pMatList, Cls_DuvDevicePlacement::OptionOf(static_cast<CTDbObject*>(used->Items(i))));
  ObjectList::ReleaseList(used);
}

}  // namespace

void AddCalculatedControllersToMatList(ObjectList* pMatList, const ObjectList* pInstances) {
  if (!pMatList || !pInstances) return;
  for (CTMultiportControllerInstance* mp : pInstances->As<CTMultiportControllerInstance>()) {
    if (Cls_CentralController* c = mp->Controller()) {
      // An alternative option is listed in place of the controller, which goes along as the
      // auxiliary object. Added ports are a separate entry beside the controller.
      Cls_DeviceOption* o = mp->v_optionUsed ? mp->ConnectionCountOption() : nullptr;
      if (!o) {
        AddLine(pMatList, c);
      } else if (o->GetType() == CenCoOptionType::AlternativePorts) {
        AddLine(pMatList, o, c);
      } else if (o->GetType() == CenCoOptionType::AddedPorts) {
        AddLine(pMatList, c);
        AddLine(pMatList, o);
      }
      AddModelOptions(pMatList, mp->v_model, c);
    }
    for (CTF1F2Group* line : mp->v_lines.As<CTF1F2Group>())
      for (CTControllerInstance* inst : line->v_controllers.As<CTControllerInstance>()) {
        Cls_CentralController* c = inst->Controller();
        if (!c) continue;
        // A chained instance is just an option on an earlier controller, so neither a controller
        // nor the model's options are added again.
        if (inst->v_optionUsed) {
          AddLine(pMatList, inst->ConnectionCountOption());
        } else {
          AddLine(pMatList, c);
          AddModelOptions(pMatList, inst->v_model, c);
        }
      }
  }
}

void AddAllToMatList(Cls_CenCoControllerGroup* pGroup, ObjectList* pMatList,
                     const ObjectList* pAllSystems, const ObjectList* pGlobalModels) {
  // This call also changes the group: the calculation stores the memberships' order and flags and
  // renews the messages. The instances are released on return, while the list was given catalogue
  // objects.
  CTControllerInstances instances = CalculateControllers(pGroup, pAllSystems, pGlobalModels);
  AddCalculatedControllersToMatList(pMatList, instances.get());
}
