/*
 * Turns a generated list of class and check names into typed functions, so an object known only
 * through its base class can have its own class's field checks run. The list is included
 * repeatedly, each time with the two TAMBER_GEN macros defined to pick out either the classes or
 * the check names. ClassChecks builds the resulting table on first use, keyed by class index;
 * RunObjectChecks and FieldCheckCount both look classes up there.
 */
#include "tools/catalog-gen/CatalogChecks.h"

// The list of catalogue classes and check names, scanned from the catalogue headers at
// build time. First pass: the headers themselves.
#define TAMBER_GEN_CLASS(C)
#define TAMBER_GEN_CHECK(N)
#include "CatalogCheckList.inc"
#undef TAMBER_GEN_CLASS
#undef TAMBER_GEN_CHECK

#include <concepts>
#include <map>

#include "db/DbObject.h"

namespace {

using FieldChecks = void (*)(CTDbObject& obj, QObject* pRsc, std::vector<SGenCheckFailure>& failed);

// Calls every Chk<F>(QObject*) that C offers publicly; a name C does not have is skipped
// at compile time.
template <class C>
void RunFieldChecks(CTDbObject& obj, [[maybe_unused]] QObject* pRsc,
                    [[maybe_unused]] std::vector<SGenCheckFailure>& failed) {
  // The cast is unchecked, so the caller must first have had isOf confirm that the object really
  // is a C.
  [[maybe_unused]] C& o = static_cast<C&>(obj);
#define TAMBER_GEN_CLASS(X)
// Each name expands to a test that depends on C, so a missing check, or one whose result does not
// convert to bool, generates no call instead of failing to compile.
#define TAMBER_GEN_CHECK(N)                                            \
  if constexpr (requires(C & c, QObject * r) {                         \
                  { c.Chk##N(r) } -> std::convertible_to<bool>;        \
                }) {                                                   \
    if (!o.Chk##N(pRsc)) failed.push_back({QStringLiteral("Chk" #N)}); \
  }
#include "CatalogCheckList.inc"
#undef TAMBER_GEN_CLASS
#undef TAMBER_GEN_CHECK
}

template <class C>
int CountFieldChecks() {
  int n = 0;
#define TAMBER_GEN_CLASS(X)
#define TAMBER_GEN_CHECK(N)                                     \
  if constexpr (requires(C & c, QObject * r) {                  \
                  { c.Chk##N(r) } -> std::convertible_to<bool>; \
                })                                              \
    ++n;
#include "CatalogCheckList.inc"
#undef TAMBER_GEN_CLASS
#undef TAMBER_GEN_CHECK
  return n;
}

struct SClassChecks {
  FieldChecks run;
  int count;
  bool (*isOf)(const CTDbObject&);
};

// Both conditions matter: an object of a class derived from C passes the cast, but its differing
// table index keeps it from being treated as C.
template <class C>
bool IsExactly(const CTDbObject& o) {
  return dynamic_cast<const C*>(&o) != nullptr && o.TableIndex() == C::kClassIndex;
}

const std::map<int, SClassChecks>& ClassChecks() {
  static const std::map<int, SClassChecks> table = [] {
    std::map<int, SClassChecks> t;
#define TAMBER_GEN_CLASS(C) \
  t[C::kClassIndex] = {&RunFieldChecks<C>, CountFieldChecks<C>(), &IsExactly<C>};
#define TAMBER_GEN_CHECK(N)
#include "CatalogCheckList.inc"
#undef TAMBER_GEN_CLASS
#undef TAMBER_GEN_CHECK
    return t;
  }();
  return table;
}

}  // namespace

std::vector<SGenCheckFailure> RunObjectChecks(CTDbObject& obj, QObject* pRsc) {
  // A failed check does not stop the later ones, so one run reports all failures of the object.
  std::vector<SGenCheckFailure> failed;
  if (!obj.ChkName(pRsc)) failed.push_back({QStringLiteral("ChkName")});
  if (!obj.ChkDescription(pRsc)) failed.push_back({QStringLiteral("ChkDescription")});
  if (!obj.ChkDeleted(pRsc)) failed.push_back({QStringLiteral("ChkDeleted")});
  const auto& table = ClassChecks();
  const auto it = table.find(obj.TableIndex());
  // A table without a class of its own holds plain objects: only the checks above apply.
  if (it != table.end() && it->second.isOf(obj)) it->second.run(obj, pRsc, failed);
  if (!obj.ValidateClassConstraints(pRsc))
    failed.push_back({QStringLiteral("ValidateClassConstraints")});
  return failed;
}

int FieldCheckCount(int clsId) {
  const auto& table = ClassChecks();
  const auto it = table.find(clsId);
  return it == table.end() ? -1 : it->second.count;
}
