/*
 * Collects the field lists that classes register, lays out the full field list of each table from
 * them and from the links, and feeds the result to a sink. Lists go into one static map, which the
 * planner reads through DeclaredTableFields. It completes a table's parent before the table itself
 * and collects inconsistencies as text instead of stopping. EmitSystemSchema works from a cached
 * plan, which registering or clearing fields discards, and it throws on problems before the sink
 * has received anything.
 */
#include "db/FieldRegistry.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace {

// A function-local static is built on first use, so registrations that run from static
// initialisers find it ready. The map has no lock of its own: g_planMutex covers only the cached
// plan.
std::map<int, std::span<const SFieldDecl>>& Registry() {
  static std::map<int, std::span<const SFieldDecl>> reg;
  return reg;
}

// The plan of the system schema, laid out once for the registrations as they stand: every
// factory follows it, and a registration, or clearing them, makes the next factory lay it out
// afresh.
std::mutex g_planMutex;
// Shared ownership lets an emission in progress keep its plan when a registration resets this
// pointer.
std::shared_ptr<const SSchemaPlan> g_plan;

void forgetSystemPlan() {
  const std::lock_guard<std::mutex> lock(g_planMutex);
  g_plan.reset();
}

// The plan is built with the mutex held, so nothing called from BuildSystemSchemaPlan may register
// fields or come back here: the mutex is not recursive and would deadlock.
std::shared_ptr<const SSchemaPlan> systemPlan() {
  const std::lock_guard<std::mutex> lock(g_planMutex);
  if (!g_plan) g_plan = std::make_shared<const SSchemaPlan>(BuildSystemSchemaPlan());
  return g_plan;
}

constexpr std::string_view kClsRefSuffix = "_CLS_REF";

// The size test comes first because substr would throw on a position computed from a shorter
// string.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// "AOM" of "AOM_OutdoorDevice_CLS_REF": the field prefix of the referring table.
std::string FieldPrefix(std::string_view refField) {
  const auto us = refField.find('_');
  return std::string(us == std::string_view::npos ? std::string_view("Fld")
                                                  : refField.substr(0, us));
}

// A null name becomes an empty one, and the planner treats a slot with an empty name as still
// unfilled.
SPlannedField FromDecl(const SFieldDecl& d, int owner) {
  SPlannedField f;
  f.index = d.index;
  f.name = d.name ? d.name : "";
  f.type = d.type;
  f.intDefault = d.intDefault;
  f.realDefault = d.realDefault;
  f.textDefault = d.textDefault ? d.textDefault : "";
  f.multilingual = d.multilingual;
  f.isNameField = d.isNameField;
  f.origin = EFieldOrigin::Declared;
  f.ownerClsId = owner;
  return f;
}

SPlannedField IntegerField(int ix, std::string name, EFieldOrigin origin, int owner) {
  SPlannedField f;
  f.index = ix;
  f.name = std::move(name);
  f.origin = origin;
  f.ownerClsId = owner;
  return f;
}

// The working state of one BuildSchemaPlan call. plan.tables gets its full size before planning
// starts and must not grow afterwards, because PlanTable holds references and parent pointers into
// it while it recurses.
struct SPlanner {
  std::span<const STableDecl> tables;
  std::span<const SLinkDecl> links;
  const FieldLookup& lookup;
  SSchemaPlan plan;
  std::map<int, std::size_t> byId;  // class index -> position in tables
  std::vector<int> state;           // 0 not planned, 1 in progress, 2 done

  void Problem(std::string text) { plan.problems.push_back(std::move(text)); }

  static std::string Tbl(int clsId) { return "table " + std::to_string(clsId); }

  void PlanTable(std::size_t pos);
  void AddReferenceFields(const STableDecl& t, STablePlan& tp,
                          const std::vector<bool>& declaredSlot);
};

// Works in a fixed order: parent, copy of the parent's fields, own declared fields, reference
// fields, gaps. If the parent has fields 0 to 3, the table starts with four slots and
// firstOwnIndex 4, so its own list should hold 0, 4, 5 and so on.
void SPlanner::PlanTable(std::size_t pos) {
  if (state[pos] == 2) return;
  const STableDecl& t = tables[pos];
  STablePlan& tp = plan.tables[pos];
  // State 1 here means the recursion has come back to a table whose parent is still being planned.
  // With A and B as each other's parent, B reports the cycle, is finished without a parent, and A
  // then inherits from B, so the recursion ends with one report.
  if (state[pos] == 1) {
    Problem(Tbl(t.clsId) + ": its parent chain is cyclic");
    return;
  }
  state[pos] = 1;
  tp.clsId = t.clsId;

  // Inherited fields first.
  const STablePlan* parent = nullptr;
  // Turns false when any inherited field, the parent's ID field included, is a placeholder or an
  // implied reference. The gap check below is then more lenient.
  bool parentChainDeclared = true;
  if (t.parentId >= 0) {
    const auto it = byId.find(t.parentId);
    if (it == byId.end()) {
      Problem(Tbl(t.clsId) + ": parent " + std::to_string(t.parentId) + " is not a table");
    } else {
      PlanTable(it->second);
      if (state[it->second] == 2) {
        parent = &plan.tables[it->second];
        tp.fields = parent->fields;
        tp.nameIx = parent->nameIx;
        for (const SPlannedField& f : parent->fields)
          if (f.origin != EFieldOrigin::Declared) parentChainDeclared = false;
      }
    }
  }
  if (tp.fields.empty()) tp.fields.resize(1);
  tp.firstOwnIndex = static_cast<int>(tp.fields.size());
  std::vector<bool> filled(tp.fields.size(), true);
  // Inherited slots count as filled so that no declaration replaces them. Slot 0 is reopened
  // because each table has an ID field of its own in place of the copied one.
  filled[0] = false;

  const std::span<const SFieldDecl> decl = lookup ? lookup(t.clsId) : std::span<const SFieldDecl>();
  tp.declared = !decl.empty();
  if (tp.declared) {
    if (const std::string err = CheckFieldList(decl); !err.empty())
      Problem(Tbl(t.clsId) + ": " + err);
    for (const SFieldDecl& d : decl) {
      // With firstOwnIndex 4, indexes 1 to 3 and negative ones are rejected, while 0 and anything
      // from 4 up pass. The loop goes on, so one run reports all overlaps.
      if (d.index < 0 || (d.index > 0 && d.index < tp.firstOwnIndex)) {
        Problem(Tbl(t.clsId) + ": field " + std::to_string(d.index) + " \"" +
                (d.name ? d.name : "") + "\" overlaps the inherited fields 1.." +
                std::to_string(tp.firstOwnIndex - 1));
        continue;
      }
      const auto ix = static_cast<std::size_t>(d.index);
      if (ix >= tp.fields.size()) {
        tp.fields.resize(ix + 1);
        filled.resize(ix + 1, false);
      }
      if (filled[ix]) continue;  // reported by CheckFieldList
      tp.fields[ix] = FromDecl(d, t.clsId);
      filled[ix] = true;
      if (d.isNameField) tp.nameIx = d.index;
    }
  } else {
    // Provisional ID field: the field prefix of the table's reference fields, else "Fld".
    std::string prefix = "Fld";
    // The first link to this table that names its field decides: "AOM_OutdoorDevice_CLS_REF" gives
    // the ID field "AOM_ID".
    for (const SLinkDecl& l : links)
      if (l.toClsId == t.clsId && l.toFieldName) {
        prefix = FieldPrefix(l.toFieldName);
        break;
      }
    tp.fields[0] = IntegerField(0, prefix + "_ID", EFieldOrigin::Placeholder, t.clsId);
    filled[0] = true;
  }

  // Must run before the gaps are filled, or placeholders would occupy the slots the links need.
  AddReferenceFields(t, tp, filled);

  // Gaps: a complete declaration has none, except for the slots right after the inherited
  // fields that an ancestor without declared fields has not laid out yet. Every gap is
  // filled provisionally so that no slot stays empty.
  int firstDeclaredOwn = static_cast<int>(tp.fields.size());
  // Index 0 is below firstOwnIndex and so never counts here. With firstOwnIndex 4 and declared
  // indexes 0, 6 and 8, this finds 6: slots 4 and 5 are leading gaps, reported only if the whole
  // parent chain is declared, while slot 7 is reported in either case.
  for (const SFieldDecl& d : decl)
    if (d.index >= tp.firstOwnIndex) {
      firstDeclaredOwn = d.index;
      break;
    }
  const std::string prefix = FieldPrefix(tp.fields[0].name);
  for (std::size_t ix = 0; ix < tp.fields.size(); ++ix) {
    SPlannedField& f = tp.fields[ix];
    if (!f.name.empty()) continue;
    const int i = static_cast<int>(ix);
    const bool leading = i >= tp.firstOwnIndex && i < firstDeclaredOwn;
    if (tp.declared && (parentChainDeclared || !leading))
      Problem(Tbl(t.clsId) + ": field " + std::to_string(ix) + " is not declared");
    f = IntegerField(i, prefix + "_Reserved" + std::to_string(ix), EFieldOrigin::Placeholder,
                     t.clsId);
  }
  for (std::size_t ix = 0; ix < tp.fields.size(); ++ix) tp.fields[ix].index = static_cast<int>(ix);
  // Set last, because a child copies the fields only from a table in state 2.
  state[pos] = 2;
}

// Each link claims consecutive slots from toFieldIx: at 12, the class reference takes 12, the
// object reference 13 and, if ordered, the sequence number 14. In a declared table a missing field
// is reported and then filled in all the same, so planning can continue.
void SPlanner::AddReferenceFields(const STableDecl& t, STablePlan& tp,
                                  const std::vector<bool>& declaredSlot) {
  for (const SLinkDecl& l : links) {
    if (l.toClsId != t.clsId) continue;
    const std::string link = "link " + std::to_string(l.associationId);
    const std::string_view clsRef = l.toFieldName ? l.toFieldName : "";
    if (!EndsWith(clsRef, kClsRefSuffix)) {
      Problem(link + ": reference field \"" + std::string(clsRef) + "\" does not end in _CLS_REF");
      continue;
    }
    // firstOwnIndex is at least 1, so this also turns away zero and negative indexes before the
    // cast to an unsigned type below.
    if (l.toFieldIx < tp.firstOwnIndex) {
      Problem(link + ": reference field " + std::to_string(l.toFieldIx) + " of " + Tbl(t.clsId) +
              " is not one of its own fields");
      continue;
    }
    const std::string base(clsRef.substr(0, clsRef.size() - kClsRefSuffix.size()));
    std::vector<std::string> names = {std::string(clsRef), base + "_OBJ_REF"};
    if (l.isOrdered) names.push_back(base + "_SeqNr");
    for (std::size_t k = 0; k < names.size(); ++k) {
      const auto ix = static_cast<std::size_t>(l.toFieldIx) + k;
      if (ix >= tp.fields.size()) tp.fields.resize(ix + 1);
      // Taken only after the resize, which may move the elements.
      SPlannedField& f = tp.fields[ix];
      // Only affects the wording of the message. Slots past the end of declaredSlot were added by
      // this function.
      const bool fromDecl = ix < declaredSlot.size() && declaredSlot[ix];
      if (f.name.empty()) {
        if (tp.declared)
          Problem(link + ": " + Tbl(t.clsId) + " does not declare its reference field " +
                  std::to_string(ix) + " \"" + names[k] + "\"");
        f = IntegerField(static_cast<int>(ix), names[k], EFieldOrigin::Reference, t.clsId);
      } else if (f.name != names[k] || f.type != EFieldType::Integer) {
        Problem(link + ": field " + std::to_string(ix) + " of " + Tbl(t.clsId) + " is \"" + f.name +
                "\", the link needs the Integer field \"" + names[k] + "\"" +
                (fromDecl ? "" : " (implied by another link)"));
      }
    }
  }
}

}  // namespace

// All checks come before the map is touched, so a throw leaves the registrations and the cached
// plan as they were. An empty list is refused because an empty result from DeclaredTableFields
// means that nothing is declared.
void RegisterTableFields(int clsId, std::span<const SFieldDecl> fields) {
  const STableDecl* t = FindSystemTable(clsId);
  if (!t)
    throw std::invalid_argument("RegisterTableFields: " + std::to_string(clsId) +
                                " is not a class index");
  if (!BuiltInTableFields(clsId).empty())
    throw std::invalid_argument(std::string("RegisterTableFields: the fields of ") + t->className +
                                " are built in");
  if (fields.empty())
    throw std::invalid_argument(std::string("RegisterTableFields: no fields for ") + t->className);
  if (const std::string err = CheckFieldList(fields); !err.empty())
    throw std::invalid_argument(std::string("RegisterTableFields: ") + t->className + ": " + err);
  auto& reg = Registry();
  const auto it = reg.find(clsId);
  if (it != reg.end()) {
    // "The same list" means the same address and length. An equal copy stored elsewhere is refused
    // as a second registration.
    if (it->second.data() == fields.data() && it->second.size() == fields.size()) return;
    throw std::invalid_argument(std::string("RegisterTableFields: the fields of ") + t->className +
                                " are already registered");
  }
  reg.emplace(clsId, fields);
  forgetSystemPlan();
}

std::span<const SFieldDecl> DeclaredTableFields(int clsId) {
  if (const auto builtIn = BuiltInTableFields(clsId); !builtIn.empty()) return builtIn;
  const auto& reg = Registry();
  const auto it = reg.find(clsId);
  return it == reg.end() ? std::span<const SFieldDecl>() : it->second;
}

void ClearRegisteredTableFields() {
  Registry().clear();
  forgetSystemPlan();
}

// Returns the first problem only. Registration turns it into an exception; the planner checks
// again because its lookup may supply lists that never went through registration.
std::string CheckFieldList(std::span<const SFieldDecl> fields) {
  if (fields.empty()) return "no fields";
  // Together with the ascending order below, this makes 0 unique and every other index positive.
  // Gaps pass here, since the number of inherited fields is not known: 0, 5, 9 is accepted, 0, 3,
  // 3 is not.
  if (fields[0].index != 0 || fields[0].type != EFieldType::Integer)
    return "field 0 must come first and be the Integer ID field";
  int nameFields = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const SFieldDecl& f = fields[i];
    const std::string what = "field " + std::to_string(f.index);
    // Comes before the other tests because their messages, and the comparison with earlier names,
    // need a non-null name.
    if (!f.name || !*f.name) return what + " has no name";
    if (i > 0 && f.index <= fields[i - 1].index)
      return what + " \"" + f.name + "\" is out of order or repeated";
    if (!IsDeclarableFieldType(f.type))
      return what + " \"" + f.name + "\" has type code " + std::to_string(static_cast<int>(f.type));
    if (f.multilingual && f.type != EFieldType::UnicodeString)
      return what + " \"" + f.name + "\" is multilingual but not a string";
    if (f.isNameField && (f.type != EFieldType::UnicodeString || f.index == 0))
      return what + " \"" + f.name + "\" is a name field but not a string";
    if (f.isNameField && ++nameFields > 1)
      return what + " \"" + f.name + "\" is a second name field";
    // Compares the text, not the pointers, and only within this list; names of inherited fields
    // are not considered.
    for (std::size_t j = 0; j < i; ++j)
      if (std::string_view(fields[j].name) == f.name)
        return what + " \"" + f.name + "\" repeats the name of field " +
               std::to_string(fields[j].index);
  }
  return {};
}

const STablePlan* SSchemaPlan::Table(int clsId) const {
  for (const STablePlan& t : tables)
    if (t.clsId == clsId) return &t;
  return nullptr;
}

SSchemaPlan BuildSchemaPlan(std::span<const STableDecl> tables, std::span<const SLinkDecl> links,
                            const FieldLookup& lookup) {
  SPlanner p{tables, links, lookup, {}, {}, {}};
  p.plan.tables.resize(tables.size());
  p.state.assign(tables.size(), 0);
  // On a repeated class index the first table keeps the entry, so parent lookups find that one.
  // Both still get a plan at their own position, which keeps plan.tables parallel to tables.
  for (std::size_t i = 0; i < tables.size(); ++i)
    if (!p.byId.emplace(tables[i].clsId, i).second)
      p.Problem("class index " + std::to_string(tables[i].clsId) + " is used twice");
  for (const SLinkDecl& l : links) {
    if (!p.byId.count(l.fromClsId))
      p.Problem("link " + std::to_string(l.associationId) + ": referenced " +
                SPlanner::Tbl(l.fromClsId) + " does not exist");
    if (!p.byId.count(l.toClsId))
      p.Problem("link " + std::to_string(l.associationId) + ": referring " +
                SPlanner::Tbl(l.toClsId) + " does not exist");
  }
  for (std::size_t i = 0; i < tables.size(); ++i) p.PlanTable(i);
  // The plan is a member of a local object, so returning it without the move would copy it.
  return std::move(p.plan);
}

SSchemaPlan BuildSystemSchemaPlan() {
  return BuildSchemaPlan(SystemTables(), SystemLinks(), DeclaredTableFields);
}

void EmitSystemSchema(ISchemaSink& sink) {
  // Holding the pointer keeps the plan alive while the sink runs, and the mutex is already
  // released by then.
  const std::shared_ptr<const SSchemaPlan> shared = systemPlan();
  const SSchemaPlan& plan = *shared;
  if (!plan.problems.empty()) {
    std::string text = "Inconsistent system schema:";
    for (const std::string& p : plan.problems) text += "\n" + p;
    throw std::logic_error(text);
  }
  for (const SDatabaseDecl& db : SystemDatabases()) sink.AddDatabase(db);
  const auto tables = SystemTables();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const STableDecl& t = tables[i];
    const STablePlan& tp = plan.tables[i];
    sink.AddTable(t, tp);
    for (const SPlannedField& f : tp.fields)
      if (tp.IsOwnIndex(f.index)) sink.AddField(t, f);
    // A link is emitted with the table it references, although its fields lie in the referring
    // table. The sink can therefore receive a link before the referring table has been added.
    for (const SLinkDecl& l : SystemLinks())
      if (l.fromClsId == t.clsId) sink.AddLink(t, l);
  }
}
