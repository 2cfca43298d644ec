/*
 * Lists the options in use, once per class of placement and once per control group of centralized
 * controllers. Both tables are made in two passes: the options and their users are first collected
 * in vectors, in order of first use, and then written with the users wrapped over a fixed number
 * of columns. ForEachUsedOption feeds both collections. The two Do functions fill the table first
 * and print the heading only if there is something to show.
 */
#include "report/OptionTables.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "catalog/DeviceOption.h"
#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "db/ObjectList.h"
#include "project/DevicePlacement.h"
#include "project/IndPlacement.h"
#include "project/Project.h"
#include "report/DocOutput.h"
#include "report/DocTable.h"
#include "report/ReportText.h"

using namespace ReportText;

namespace OptionTables {

namespace {

constexpr int kMsgModel = 10257;
constexpr int kMsgDescription = 10156;
constexpr int kMsgUsedBy = 10288;
constexpr int kMsgControlGroup = 10490;
constexpr int kMsgCCOptions = 10144;
// The cases for 3, 4 and 5 columns in FillDeviceOptionsTable are written out for this value, so
// they have to change with it.
constexpr int kUsersPerRow = 3;
// FillControllerOptionsTable sizes its table from this, but its check for an empty last column
// names column 4 directly, which is the second model column only while this is 2.
constexpr int kModelsPerRow = 2;

// One row group of the device table. The users stand in the order of the project's placement list.
struct SDeviceOptionUse {
  CTDbObject* option = nullptr;  // the catalogue option (factory cache)
  std::vector<Cls_DuvDevicePlacement*> users;
};

// The used options of a placement (required ones added, preferred ones while not assigned).
template <class F>
void ForEachUsedOption(Cls_DuvDevicePlacement* pPlac, CTDbObject* pModel, F f) {
  // The callback receives the catalogue option, not the entry of this list, so callers may keep
  // the pointer after the list is released below. Entries whose option cannot be found are passed
  // over.
  std::unique_ptr<ObjectList> used =
      pPlac->GetUsedOptions(pModel, true, !pPlac->GetPrefOptionsAssigned());
  for (int i = 0; used && i < used->Count(); ++i)
    if (CTDbObject* o = Cls_DuvDevicePlacement::OptionOf(static_cast<CTDbObject*>(used->Items(i))))
      f(o);
  ObjectList::ReleaseList(used);
}

// One option of the controller table with the controller models that use it, in order of
// first use.
struct SCCOptionUsage {
  Cls_DeviceOption* option = nullptr;
  std::vector<std::pair<Cls_CenCoControllerModel*, int>> refs;
};

// Finds or adds the option, then the model under it, both by pointer, and counts the use. The same
// model object coming twice with one option ends as a single reference with count 2. A null option
// or model is ignored, so callers can pass the result of a cast or lookup unchecked.
void Count(std::vector<SCCOptionUsage>& usages, Cls_DeviceOption* pOption,
           Cls_CenCoControllerModel* pModel) {
  if (!pOption || !pModel) return;
  auto u = std::find_if(usages.begin(), usages.end(),
                        [&](const SCCOptionUsage& x) { return x.option == pOption; });
  // Growing a vector invalidates its iterators, so the one that insert returns is taken on.
  if (u == usages.end()) u = usages.insert(usages.end(), SCCOptionUsage{pOption, {}});
  auto r = std::find_if(u->refs.begin(), u->refs.end(),
                        [&](const auto& x) { return x.first == pModel; });
  if (r == u->refs.end()) r = u->refs.insert(u->refs.end(), {pModel, 0});
  ++r->second;
}

void CountModelOptions(std::vector<SCCOptionUsage>& usages, CTControllerInstance& inst) {
  if (!inst.v_model) return;
  ForEachUsedOption(inst.v_model, inst.v_model->GetCachedModel(), [&](CTDbObject* o) {
    Count(usages, dynamic_cast<Cls_DeviceOption*>(o), inst.v_model);
  });
}

// The option usages of one group's calculated controllers.
std::vector<SCCOptionUsage> GroupUsages(const ObjectList& instances) {
  // The usages keep bare pointers to the models of the instances, so they must not be used after
  // the instances are gone.
  std::vector<SCCOptionUsage> usages;
  for (CTMultiportControllerInstance* mp : instances.As<CTMultiportControllerInstance>()) {
    if (!mp) continue;
    if (mp->v_model) {
      Cls_DeviceOption* o = mp->v_optionUsed ? mp->ConnectionCountOption() : nullptr;
      // An alternative number of ports replaces the controller: no option of it.
      if (o && o->GetType() != CenCoOptionType::AlternativePorts) Count(usages, o, mp->v_model);
      CountModelOptions(usages, *mp);
    }
    // The lines are walked even when the multiport controller itself has no model.
    for (CTF1F2Group* line : mp->v_lines.As<CTF1F2Group>())
      for (CTControllerInstance* inst : line->v_controllers.As<CTControllerInstance>()) {
        if (!inst || !inst->v_model) continue;
        // A controller on a line counts either its connection option or the options of its model,
        // whereas the multiport controller above can count both.
        if (inst->v_optionUsed)
          Count(usages, inst->ConnectionCountOption(), inst->v_model);
        else
          CountModelOptions(usages, *inst);
      }
  }
  return usages;
}

}  // namespace

void FillDeviceOptionsTable(Cls_DuvProject& pProject, CTDocTable& pDocTab, int nDevClsID) {
  std::vector<SDeviceOptionUse> options;
  for (auto* plac : pProject.GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>()) {
    if (!plac || !plac->IsOfClass(nDevClsID)) continue;
    // Null for anything but an indoor unit, which switches off the remote controller test below.
    auto* ind = dynamic_cast<Cls_DuvIndPlacement*>(plac);
    ForEachUsedOption(plac, plac->GetCachedModel(), [&](CTDbObject* o) {
      // An option is known by its table and its id together; the same id in another table is
      // another option.
      auto known = std::find_if(options.begin(), options.end(), [&](const SDeviceOptionUse& x) {
        return x.option->TableIndex() == o->TableIndex() && x.option->GetID() == o->GetID();
      });
      if (known != options.end()) {
        known->users.push_back(plac);
        return;
      }
      // The unit's own remote controller goes with the unit, not among its options.
      if (ind && (ind->IsWiredRemoteController(o) || ind->IsWirelessRemoteController(o))) return;
      options.push_back({o, {plac}});
    });
  }
  size_t most = 0;
  for (const SDeviceOptionUse& u : options) most = std::max(most, u.users.size());
  // Every collected option starts with one user, so 0 means that no option was collected.
  if (most == 0) {
    pDocTab.InitDimensions(5, 1, 0, 0, true);
    pDocTab.SetAllHasBorders(true);
    return;
  }
  // Two fixed columns plus one for each user in the fullest row, up to three.
  const int nbCols = most == 1 ? 3 : most == 2 ? 4 : 5;
  int nbRows = 1;
  // Rounds up to whole rows: 7 users take (7 + 2) / 3 = 3 rows.
  for (const SDeviceOptionUse& u : options)
    nbRows += static_cast<int>((u.users.size() + kUsersPerRow - 1) / kUsersPerRow);
  pDocTab.InitDimensions(nbCols, nbRows, 0, 1, true);
  pDocTab.SetAllHasBorders(true);
  pDocTab.SetText(0, 0, Msg(kMsgModel));
  pDocTab.SetText(1, 0, Msg(kMsgDescription));
  pDocTab.SetText(2, 0, Msg(kMsgUsedBy));
  int row = 1;
  for (const SDeviceOptionUse& u : options) {
    pDocTab.SetText(0, row, u.option->GetName());
    if (auto* o = dynamic_cast<Cls_DeviceOption*>(u.option))
      pDocTab.SetText(1, row, o->GetDescription());
    for (size_t k = 0; k < u.users.size(); ++k) {
      // The fourth user (k = 3) opens a new row and starts again in column 2. The first user stays
      // on the row with the option's name.
      if (k > 0 && k % kUsersPerRow == 0) ++row;
      pDocTab.SetText(2 + static_cast<int>(k % kUsersPerRow), row,
                      u.users[k]->GetName() + QStringLiteral(" [") +
                          u.users[k]->GetModelName(false) + QLatin1Char(']'));
    }
    ++row;
  }
}

void DoOptions(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab, int nDevClsID,
               const QString& szTitle) {
  FillDeviceOptionsTable(pProject, pDocTab, nDevClsID);
  // A single row is the empty table that stands for no options.
  if (pDocTab.GetNbRows() < 2) return;
  pDocOut.TextHeading2(szTitle, true);
  pDocTab.CalculatePixelSizes(0);
  pDocOut.PutDocTable(pDocTab);
}

bool FillControllerOptionsTable(Cls_DuvProject& pProject, CTDocTable& pDocTab) {
  std::unique_ptr<ObjectList> groups, globals;
  GetCentralizedControllerInfo(&pProject, groups, globals, nullptr, false);
  if (!groups || groups->Count() == 0) {
    ObjectList::ReleaseList(groups);
    ObjectList::ReleaseList(globals);
    return false;
  }
  std::unique_ptr<ObjectList> systems = pProject.GetAllTopLevelDevicesSorted(true);
  // Sized for the title row only, as the number of option rows is not known yet; row keeps count
  // and the final size is set after the loop.
  pDocTab.InitDimensions(3 + kModelsPerRow, 1, 0, 1, true);
  pDocTab.SetAllHasBorders(true);
  pDocTab.SetText(0, 0, Msg(kMsgControlGroup));
  pDocTab.SetText(1, 0, Msg(kMsgModel));
  pDocTab.SetText(2, 0, Msg(kMsgDescription));
  pDocTab.SetText(3, 0, Msg(kMsgUsedBy));
  int row = 1;
  bool any = false;
  for (auto* group : groups->As<Cls_CenCoControllerGroup>()) {
    if (!group) continue;
    // Has to stay in scope until the rows of this group are written, because the usages point to
    // its models.
    CTControllerInstances instances = CalculateControllers(group, systems.get(), globals.get());
    const std::vector<SCCOptionUsage> usages = GroupUsages(*instances);
    for (size_t i = 0; i < usages.size(); ++i) {
      const SCCOptionUsage& u = usages[i];
      // The group name stands on its first option row only. A group without options gets no row at
      // all.
      if (i == 0) pDocTab.SetText(0, row, group->GetName());
      pDocTab.SetText(1, row, u.option->GetName());
      pDocTab.SetText(2, row, u.option->GetDescription());
      for (size_t k = 0; k < u.refs.size(); ++k) {
        if (k > 0 && k % kModelsPerRow == 0) ++row;
        const auto& [model, count] = u.refs[k];
        QString sz = model->GetController() ? model->GetController()->GetName() : QString();
        if (count != 1) sz += QStringLiteral(" (x") + QString::number(count) + QLatin1Char(')');
        pDocTab.SetText(3 + static_cast<int>(k % kModelsPerRow), row, sz);
        any = true;
      }
      ++row;
    }
  }
  pDocTab.SetNbRows(row);
  // The reference columns stay only as wide as the references need.
  bool second = false;
  // Column 4 is filled only where some option has a second model; otherwise it is dropped.
  for (int r = 1; r < row; ++r) second = second || !pDocTab.GetText(4, r).isEmpty();
  if (!second) pDocTab.SetNbColumns(4);
  ObjectList::ReleaseList(groups);
  ObjectList::ReleaseList(globals);
  return any;
}

void DoCCOptions(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab) {
  if (!FillControllerOptionsTable(pProject, pDocTab)) return;
  pDocOut.TextHeading2(Msg(kMsgCCOptions), true);
  pDocTab.CalculatePixelSizes(0);
  pDocOut.PutDocTable(pDocTab);
}

}  // namespace OptionTables
