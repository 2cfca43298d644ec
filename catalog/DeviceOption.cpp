/*
 * Turns option type codes into captions and works out which options go with which device. Captions
 * come from lists of code and message pairs, with a numbered base form for codes outside them.
 * Devices and options meet in combination rows: one path walks a device's rows to collect its
 * options, the other looks for the one row that joins a given device and option. Row lists are
 * released before a method returns, so a row that is handed back must be taken out first.
 */
#include "catalog/DeviceOption.h"

#include <algorithm>

#include "catalog/BSBox.h"
#include "catalog/ConstraintMessages.h"
#include "catalog/ModuleCombination.h"
#include "db/DbMessages.h"

namespace {

// Message numbers of the option type captions.
constexpr int kMsgOther = 10009;

QString MessageText(int nMsg) { return CTDbMessages::Text(nMsg); }

// The caption of a type code from a table of (code, message) pairs, else the base form.
template <std::size_t N>
QString TypeFromTable(const int (&table)[N][2], int nType) {
  // Indoor code 6 finds message 10011 here; code 12 has no pair, so it falls through to the base
  // caption ending in "(12)".
  for (const auto& e : table)
    if (e[0] == nType) return MessageText(e[1]);
  return Cls_DeviceOption::TypeString(nType);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cls_DeviceOption

bool Cls_DeviceOption::ChkDescription(QObject* pRsc) const {
  if (!CTDbObject::ChkDescription(pRsc)) return false;
  return CatalogConstraint::NonEmpty(pRsc, GetDescription(), QStringLiteral("Description"));
}

void Cls_DeviceOption::Remove() {
  // The rows go first so that none is left referring to an option that is gone.
  std::unique_ptr<ObjectList> rows = GetAllDevOptCombination();
  for (CTDbObject* row : rows->As<CTDbObject>()) row->Remove();
  ObjectList::ReleaseList(rows);
  CTDbObject::Remove();
}

QString Cls_DeviceOption::GetQualifiedName() const {
  return GetName() + QStringLiteral(" (") + GetDescription() + QLatin1Char(')');
}

QString Cls_DeviceOption::TypeString(int nType) {
  return MessageText(kMsgOther) + QStringLiteral(" (") + QString::number(nType) + QLatin1Char(')');
}

QString Cls_DeviceOption::TypeStringOfClass(int nClsID, int nType) {
  // TypeString is static, so no object selects it; the class index does that here. A table with
  // captions of its own needs a case, or its codes read in the base form.
  switch (nClsID) {
    case Cls_IndOption::kClassIndex:
      return Cls_IndOption::TypeString(nType);
    case Cls_HuxOption::kClassIndex:
      return Cls_HuxOption::TypeString(nType);
    case Cls_OutOption::kClassIndex:
      return Cls_OutOption::TypeString(nType);
    case Cls_BSOption::kClassIndex:
      return Cls_BSOption::TypeString(nType);
    default:
      return TypeString(nType);
  }
}

std::unique_ptr<ObjectList> Cls_DeviceOption::OptionsOfDevice(Cls_Device& Device) {
  auto result = std::make_unique<ObjectList>();
  // An unstored device gives an empty list, not a null pointer, so callers can iterate without a
  // check.
  if (!Device.IsStored()) return result;
  std::unique_ptr<ObjectList> rows = Device.GetAllDevOptCombination();
  for (Cls_DevOptCombination* row : rows->As<Cls_DevOptCombination>())
    if (std::unique_ptr<Cls_DeviceOption> option = row->GetDeviceOption())
      result->Add(option.release());
  ObjectList::ReleaseList(rows);
  return result;
}

std::vector<int> Cls_DeviceOption::NeededTypesOfDevice(Cls_Device& Device) {
  // Flagged options of types 2, 6, 2 give {2, 6}; unflagged ones add nothing.
  std::vector<int> types;
  std::unique_ptr<ObjectList> options = OptionsOfDevice(Device);
  for (Cls_DeviceOption* o : options->As<Cls_DeviceOption>())
    if (o->GetNeedOneOfType() && std::find(types.begin(), types.end(), o->GetType()) == types.end())
      types.push_back(o->GetType());
  ObjectList::ReleaseList(options);
  return types;
}

// ---------------------------------------------------------------------------------------------
// Cls_DevOptCombination

std::unique_ptr<Cls_DevOptCombination> Cls_DevOptCombination::FindCombination(
    Cls_Device& Device, const CTDbObject& Option) {
  std::unique_ptr<Cls_DevOptCombination> found;
  if (!Device.IsStored()) return found;
  std::unique_ptr<ObjectList> rows = Device.GetAllDevOptCombination();
  for (int i = 0; i < rows->Count(); ++i) {
    auto* row = rows->ItemAs<Cls_DevOptCombination>(i);
    int cls = 0, id = 0;
    row->GetDeviceOption_REF(cls, id);
    // Table and id must both match, since options of different tables can share an id.
    if (cls == Option.TableIndex() && id == Option.GetID()) {
      found.reset(row);
      // Emptying the slot leaves found as the row's only owner; otherwise ReleaseList would take
      // the row along with the list.
      rows->SetItems(i, nullptr);
      break;
    }
  }
  ObjectList::ReleaseList(rows);
  return found;
}

// ---------------------------------------------------------------------------------------------
// The option tables' type captions

QString Cls_IndOption::TypeString(int nType) {
  static const int table[][2] = {{0, 10010}, {1, 10092}, {2, 10090},  {3, 10008},
                                 {4, 10093}, {5, 10009}, {6, 10011},  {7, 10087},
                                 {8, 10091}, {9, 10094}, {10, 10088}, {11, 10089}};
  return TypeFromTable(table, nType);
}

QString Cls_HuxOption::TypeString(int nType) {
  static const int table[][2] = {{0, 10318}, {1, 10008}, {2, 10009}, {3, 10010}, {4, 10011}};
  return TypeFromTable(table, nType);
}
