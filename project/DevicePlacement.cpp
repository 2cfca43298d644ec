/*
 * Implements what the placements of a piping tree share: model lookup, sums over the subtree,
 * device options, connections and the error state. References are read as a class index and object
 * ID pair and checked before use, and models and options then come from the factory's object
 * cache. Option editing goes from the model's combinations and the stored used-option records to
 * the chooser dialog, and the difference is written back as records. Connecting and disconnecting
 * go through the outdoor placement at the top of the tree. A placement has a single error slot, so
 * the order in which checks run decides which message remains.
 */
#include "project/DevicePlacement.h"

#include <cmath>

#include "catalog/BSBox.h"
#include "catalog/Device.h"
#include "catalog/DeviceOption.h"
#include "db/BaseFactory.h"
#include "db/SystemSchemaData.h"
#include "db/TableInfo.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/ProjectDialogs.h"
#include "project/ProjectMessages.h"

// The upper bound is tested before the lookup, so FindSystemTable is asked only about indexes from
// 1 to kClassIndexSlots - 1. Passing says nothing about whether the record itself exists.
bool IsValidClassRef(int nClsID, int nObjID) {
  return nClsID > 0 && nClsID < kClassIndexSlots && nObjID > 0 &&
         FindSystemTable(nClsID) != nullptr;
}

// Both bounds are inclusive. A failure appends two strings, the owner with the value's caption and
// the wanted range, which later become the two parameters of the error. A value of 12 with limits
// 1 and 10 gives "12 / 1 .. 10" as the second.
bool CheckRange(CTInputProblems& problems, const QString& szOwner, const char* szWhat,
                int nCaptionMsg, double nValue, double nMin, double nMax) {
  if (nValue >= nMin && nValue <= nMax) return true;  // NaN fails both
  QString what = nCaptionMsg ? ProjectText(nCaptionMsg) : QString();
  // A message number of 0, or one whose text is empty, falls back to szWhat, so the problem still
  // names the value.
  if (what.isEmpty()) what = QString::fromLatin1(szWhat);
  QString range =
      QString::number(nMin, 'g', 15) + QStringLiteral(" .. ") + QString::number(nMax, 'g', 15);
  // A value that is no number, or an infinite one, has no text worth showing: the range
  // says what is wanted.
  if (std::isfinite(nValue))
    range.prepend(QString::number(nValue, 'g', 15) + QStringLiteral(" / "));
  problems.append(QStringList{szOwner + QStringLiteral(": ") + what, range});
  return false;
}

QString InputProblemText(const QStringList& problem) {
  return ProjectText(ProjectMsg::ValueOutOfRange, problem);
}

namespace {

// Zeroes both numbers when the stored pair fails the check, so a caller such as GetCachedModel
// needs to test only the object ID.
void ReadCheckedRef(const CTDbObject& o, int nIx, int& nClsID, int& nObjID) {
  o.GetRefValues(nIx, nClsID, nObjID);
  if (!IsValidClassRef(nClsID, nObjID)) nClsID = nObjID = 0;
}

// The decimal text of the value one above the digit run (without leading zeros).
QString IncrementDigitRun(QStringView run) {
  while (run.size() > 1 && run.front() == u'0') run = run.mid(1);
  // An empty run counts as 0 and so gives 1.
  QString s = run.isEmpty() ? QStringLiteral("0") : run.toString();
  int i = s.size() - 1;
  // Adds one on the text itself, from the last digit leftwards, so the number may be longer than
  // an integer type could hold. 129 becomes 130: the 9 turns to 0 and the 2 takes the carry.
  while (i >= 0) {
    if (s[i] == u'9') {
      s[i] = u'0';
      --i;
    } else {
      s[i] = QChar(s[i].unicode() + 1);
      return s;
    }
  }
  // Reached only when every digit was a nine and has become a zero: 999 is 000 by now and gives
  // 1000.
  return QStringLiteral("1") + s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

Cls_DuvDevicePlacement::~Cls_DuvDevicePlacement() = default;

// Reads the stored reference, not v_parent, which the tree walks below follow; an unusable
// reference comes back as 0, 0.
void Cls_DuvDevicePlacement::GetParentRef(int& nClsID, int& nObjID) const {
  ReadCheckedRef(*this, DuvDevicePlacementFld::DuvDevicePlacement_CLS_REF, nClsID, nObjID);
}

void Cls_DuvDevicePlacement::GetModelRef(int& nClsID, int& nObjID) const {
  ReadCheckedRef(*this, DuvDevicePlacementFld::Device_CLS_REF, nClsID, nObjID);
}

// Without a cached model the plain name is returned, so no empty brackets appear.
QString Cls_DuvDevicePlacement::GetDescriptiveName() const {
  const CTDbObject* model = GetCachedModel();
  if (!model) return GetName();
  return GetName() + QStringLiteral(" [") + model->GetName() + QStringLiteral("]");
}

// Continues after the largest number found instead of filling gaps: with 41 as the largest, the
// new name ends in 42 even if 7 is free. When no number is found, numbering starts at 1.
QString Cls_DuvDevicePlacement::InventUniqueName() {
  // Every indoor-side kind shares the numbering of the indoor units. The engines keep the
  // numbers that end their names, so a new name costs the same in a project of any size.
  const int cls =
      IsOfClass(Cls_DuvIndPlacement::kClassIndex) ? Cls_DuvIndPlacement::kClassIndex : TableIndex();
  const QByteArray largest = CTDbObject::LargestNameNumberOf(
      cls, cls == Cls_DuvIndPlacement::kClassIndex, GetFactory(), TableIndex(), GetID());
  return UniqueNamePfx() + (largest.isEmpty() ? QStringLiteral("1")
                                              : IncrementDigitRun(QString::fromLatin1(largest)));
}

void Cls_DuvDevicePlacement::AppendTotalCapIxToName(QString& szName) const {
  const double ix = GetTotalCapIxToDisplay();
  if (ix == 0) return;
  szName += QStringLiteral(" - ") + QString::number(ix, 'g', 15) + QLatin1Char(' ') +
            ProjectText(ProjectMsg::CI);
}

void Cls_DuvDevicePlacement::RetrieveDevicePreferences() {}

void Cls_DuvDevicePlacement::StoreDevicePreferences() { CTPreferences::WriteRegistry(); }

// Adds nothing for this placement itself, so a leaf that uses this version counts as 0.
int Cls_DuvDevicePlacement::NumberOfIndoors() const {
  int n = 0;
  for (const Cls_DuvDevicePlacement* p : v_connectedDevices.As<Cls_DuvDevicePlacement>())
    if (p) n += p->NumberOfIndoors();
  return n;
}

// The object stays with the factory's cache and must not be deleted by the caller, unlike one made
// by SafeCreateObject. Null when the reference is invalid, there is no factory or the cache has no
// answer, so each use has to test it.
CTDbObject* Cls_DuvDevicePlacement::GetCachedModel() const {
  int cls = 0, obj = 0;
  GetModelRef(cls, obj);
  if (obj <= 0) return nullptr;
  CTBaseFactory* f = GetFactory();
  return f ? f->GetCachedObject(cls, obj) : nullptr;
}

QString Cls_DuvDevicePlacement::GetModelName(bool) const {
  const CTDbObject* model = GetCachedModel();
  return model ? model->GetName() : QString();
}

// Sums what the connected placements report, with no share of this placement; with nothing
// connected the result is 0.
double Cls_DuvDevicePlacement::GetTotalCapIxForChecks(bool bCooling) const {
  double sum = 0;
  for (const Cls_DuvDevicePlacement* p : v_connectedDevices.As<Cls_DuvDevicePlacement>())
    if (p) sum += p->GetTotalCapIxForChecks(bCooling);
  return sum;
}

double Cls_DuvDevicePlacement::GetCapacityRequiredFromOutdoor(bool bCooling, bool bExplicitIndoors,
                                                              TAir* pAir) const {
  double sum = 0;
  for (const Cls_DuvDevicePlacement* p : v_connectedDevices.As<Cls_DuvDevicePlacement>())
    if (p) sum += p->GetCapacityRequiredFromOutdoor(bCooling, bExplicitIndoors, pAir);
  return sum;
}

void Cls_DuvDevicePlacement::GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const {
  nW = 76;
  nH = bForPiping ? 76 : 42;
}

// The larger of the two modes is shown: 90 for cooling and 100 for heating give 100.
double Cls_DuvDevicePlacement::GetTotalCapIxToDisplay() const {
  return std::max(GetTotalCapIxForChecks(true), GetTotalCapIxForChecks(false));
}

// Sums the MCA of the models at every depth below this placement; its own model is not included.
double Cls_DuvDevicePlacement::GetTotalConnectedMCA() const {
  double sum = 0;
  for (const Cls_DuvDevicePlacement* p : v_connectedDevices.As<Cls_DuvDevicePlacement>()) {
    if (!p) continue;
    // A module of a BS box adds no value of its own, but the recursion still passes through it, so
    // the units below it are counted.
    if (!p->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex))
      if (auto* model = dynamic_cast<Cls_Device*>(p->GetCachedModel())) sum += model->GetMCA();
    sum += p->GetTotalConnectedMCA();
  }
  return sum;
}

CTDbObject* Cls_DuvDevicePlacement::GetCachedDocumentation() const {
  auto* model = dynamic_cast<Cls_Device*>(GetCachedModel());
  return model ? model->GetCachedDocumentation() : nullptr;
}

// --- Options ---

std::unique_ptr<ObjectList> Cls_DuvDevicePlacement::GetAllowedOptionCombinations(
    CTDbObject* pForDevice) const {
  // Callers get a list in every case, if need be an empty one, and can walk it without a null
  // test. They own it and hand it to ObjectList::ReleaseList when done.
  auto* device = dynamic_cast<Cls_Device*>(pForDevice);
  if (!device) return std::make_unique<ObjectList>();
  std::unique_ptr<ObjectList> combos = device->GetAllDevOptCombination();
  if (!combos) return std::make_unique<ObjectList>();
  // The option of each row with its type and its need-one-of-type flag.
  struct SRow {
    int type = -1;
    bool needOne = false;
  };
  // Runs parallel to combos: a row whose option cannot be resolved is still pushed, with type -1,
  // so that one index fits both lists.
  std::vector<SRow> rows;
  for (Cls_DevOptCombination* c : combos->As<Cls_DevOptCombination>()) {
    SRow r;
    if (c) {
      int cls = 0, obj = 0;
      c->GetDeviceOption_REF(cls, obj);
      CTBaseFactory* f = c->GetFactory();
      if (IsValidClassRef(cls, obj) && f)
        if (auto* opt = dynamic_cast<Cls_DeviceOption*>(f->GetCachedObject(cls, obj))) {
          r.type = opt->GetType();
          r.needOne = opt->GetNeedOneOfType();
        }
    }
    rows.push_back(r);
  }
  // Where a type is needed and just one option has it, there is nothing to choose, so that option
  // becomes standard. With rows of types 2, 2 and 5, all of them needed, only the row of type 5 is
  // marked.
  for (int i = 0; i < combos->Count(); ++i) {
    if (!rows[i].needOne) continue;
    bool alone = true;
    for (int j = 0; j < combos->Count() && alone; ++j)
      if (j != i && rows[j].type == rows[i].type) alone = false;
    if (alone) combos->ItemAs<Cls_DevOptCombination>(i)->SetIsStandard(true);  // in memory only
  }
  return combos;
}

// More than a getter: it removes stored records whose option the model does not allow, inserts
// missing standard or preferred ones on request, and may update the placement. The caller owns the
// returned records.
std::unique_ptr<ObjectList> Cls_DuvDevicePlacement::GetUsedOptions(CTDbObject* pModel,
                                                                   bool bAddRequired,
                                                                   bool bAddPreferred) {
  std::unique_ptr<ObjectList> used =
      IsStored() ? GetAllDuvUsedOption() : std::make_unique<ObjectList>();
  if (!used) used = std::make_unique<ObjectList>();
  // Without a model the stored records are returned as they are. Going on would compare them with
  // an empty list of combinations and remove them all.
  if (!pModel) return used;
  std::unique_ptr<ObjectList> combos = GetAllowedOptionCombinations(pModel);
  auto optionRef = [](CTDbObject* o, int ix, int& cls, int& obj) { o->GetRefValues(ix, cls, obj); };
  auto comboHas = [&](int cls, int obj) {
    for (CTDbObject* c : combos->As<CTDbObject>()) {
      int cc = 0, co = 0;
      optionRef(c, DevOptCombinationFld::DeviceOption_CLS_REF, cc, co);
      if (cc == cls && co == obj) return true;
    }
    return false;
  };
  // Runs backwards, so deleting an entry does not shift those still to be visited. The list does
  // not free its items, hence the separate delete.
  for (int i = used->Count() - 1; i >= 0; --i) {
    auto* u = used->ItemAs<CTDbObject>(i);
    int cls = 0, obj = 0;
    optionRef(u, DuvUsedOptionFld::DeviceOption_CLS_REF, cls, obj);
    if (!comboHas(cls, obj)) {
      u->Remove();
      delete u;
      used->Delete(i);
    }
  }
  if (bAddRequired || bAddPreferred) {
    bool addedPreferred = false;
    for (Cls_DevOptCombination* c : combos->As<Cls_DevOptCombination>()) {
      // Each flag counts only if the caller asked for that kind, and a row that is both standard
      // and preferred leads to one record.
      const bool standard = bAddRequired && c->GetIsStandard();
      const bool preferred = bAddPreferred && c->GetIsPreferred();
      if (!standard && !preferred) continue;
      int cls = 0, obj = 0;
      c->GetDeviceOption_REF(cls, obj);
      if (!IsValidClassRef(cls, obj)) continue;
      // The search also sees records added earlier in this loop, so an option named by two
      // combinations is inserted once.
      bool present = false;
      for (CTDbObject* u : used->As<CTDbObject>()) {
        int uc = 0, uo = 0;
        optionRef(u, DuvUsedOptionFld::DeviceOption_CLS_REF, uc, uo);
        if (uc == cls && uo == obj) present = true;
      }
      if (present) continue;
      CTBaseFactory* f = GetFactory();
      // Loaded only to fill the reference of the new record; it is freed at the end of this pass,
      // after the insert.
      std::unique_ptr<CTDbObject> option = f ? f->SafeCreateObject(cls, obj) : nullptr;
      if (!option) continue;
      auto uo = std::make_unique<Cls_DuvUsedOption>(0, f);
      uo->SetDuvDevicePlacement(this);
      uo->SetDeviceOption(option.get());
      // Inserting comes before release, so the record is still freed if the insert throws.
      uo->Insert();
      used->Add(uo.release());
      // Also when the preferred combination is the standard one.
      if (preferred) addedPreferred = true;
    }
    // The mark is set only when a preferred option was really inserted. Callers pass
    // !GetPrefOptionsAssigned(), so from then on preferred options are not added again and one the
    // user has taken out stays out.
    if (addedPreferred) {
      SetPrefOptionsAssigned(true);
      Update();
    }
  }
  ObjectList::ReleaseList(combos);
  return used;
}

// Resolves the option through the record's own factory. A null answer matches nothing in
// IndexOfIdentity, so such a record counts as not chosen.
CTDbObject* Cls_DuvDevicePlacement::OptionOf(const CTDbObject* pUsedOption) {
  if (!pUsedOption) return nullptr;
  int cls = 0, obj = 0;
  pUsedOption->GetRefValues(DuvUsedOptionFld::DeviceOption_CLS_REF, cls, obj);
  CTBaseFactory* f = pUsedOption->GetFactory();
  return f && IsValidClassRef(cls, obj) ? f->GetCachedObject(cls, obj) : nullptr;
}

namespace {

// The option types the chooser leaves out for a placement (bit n for type n): a BS box's close
// piping kits follow its empty ports, the user does not choose them.
int ExcludedOptionTypesOf(const Cls_DuvDevicePlacement* pPlac) {
  // A mask of 0 excludes nothing. As an example of the encoding, type 3 would be the bit value 8.
  return pPlac && pPlac->IsOfClass(Cls_DuvBSBPlacement::kClassIndex)
             ? 1 << Cls_BSOption::kTypeClosePipingKit
             : 0;
}

bool IsExcludedOption(const CTObject* pOption, int nExcludedTypes) {
  const auto* o = dynamic_cast<const Cls_DeviceOption*>(pOption);
  const int type = o ? o->GetType() : -1;
  // The range test comes before the shift, so the -1 of an object that is no option is never
  // shifted. Types from 16 up cannot be excluded.
  return type >= 0 && type < 16 && (nExcludedTypes & (1 << type)) != 0;
}

// Options of the types the chooser did not show are not the user's choice: their used-option
// records stay as they are, and none is made for them.
bool NotChosenByTheUser(const CTDbObject* pUsedOption, int nExcludedTypes) {
  // A record whose option cannot be resolved is not excluded, so the callers compare it, find no
  // match and remove it.
  return IsExcludedOption(Cls_DuvDevicePlacement::OptionOf(pUsedOption), nExcludedTypes);
}

void DropExcludedOptions(ObjectList& options, int nExcludedTypes) {
  // Backwards, because each deletion moves the later entries down.
  for (int i = options.Count() - 1; i >= 0; --i)
    if (IsExcludedOption(options.Items(i), nExcludedTypes)) options.Delete(i);
}

}  // namespace

bool Cls_DuvDevicePlacement::ExecuteChooseOptions(QObject* AOwner, bool bReadOnly,
                                                  int nCaptionMsgID, ObjectList* pRequired,
                                                  ObjectList* pSelected, ObjectList* pAllowed) {
  // The three lists are lent to the dialog, and pSelected carries the user's choice back to the
  // caller.
  SChooseOptionsRequest req;
  req.owner = AOwner;
  req.readOnly = bReadOnly;
  req.captionMsgID = nCaptionMsgID;
  req.eachOptionOnce = true;
  req.excludedOptionTypes = ExcludedOptionTypesOf(this);
  req.required = pRequired;
  req.selected = pSelected;
  req.allowed = pAllowed;
  // The leading :: is needed: without it the name would find this member function instead of the
  // dialog function.
  return ::ExecuteChooseOptions(req) == 1;
}

namespace {

// The catalogue option of a combination row (factory cache); nullptr.
Cls_DeviceOption* ComboOption(const CTDbObject* pCombo) {
  int cls = 0, obj = 0;
  pCombo->GetRefValues(DevOptCombinationFld::DeviceOption_CLS_REF, cls, obj);
  CTBaseFactory* f = pCombo->GetFactory();
  return f && IsValidClassRef(cls, obj)
             ? dynamic_cast<Cls_DeviceOption*>(f->GetCachedObject(cls, obj))
             : nullptr;
}

// Two different instances of one record count as the same, which lets cached and separately loaded
// objects be compared. Null matches nothing, not even another null.
bool SameIdentity(const CTDbObject* a, const CTDbObject* b) {
  return a && b && a->GetID() == b->GetID() && a->TableIndex() == b->TableIndex();
}

int IndexOfIdentity(const ObjectList* lst, const CTDbObject* o) {
  for (int i = 0; i < lst->Count(); ++i)
    if (SameIdentity(lst->ItemAs<CTDbObject>(i), o)) return i;
  return -1;
}

// The allowed options (in the order of the model's combinations, each once) and the
// standard ones among them.
void AllowedAndRequired(const ObjectList& combos, ObjectList& allowed, ObjectList& required) {
  for (Cls_DevOptCombination* c : combos.As<Cls_DevOptCombination>()) {
    Cls_DeviceOption* o = ComboOption(c);
    // The first row naming an option decides whether it is required; a later row for the same
    // option is skipped together with its standard flag.
    if (!o || allowed.Contains(o)) continue;
    allowed.Add(o);
    if (c->GetIsStandard()) required.Add(o);
  }
}

}  // namespace

// A placement that already has an error keeps it and is not checked, but the walk still goes on to
// everything connected below it.
void Cls_DuvDevicePlacement::ValidateNeededOptionTypes() {
  auto* model = dynamic_cast<Cls_Device*>(GetCachedModel());
  if (!HasError() && model) {
    // This call can itself insert standard and preferred options. A needed type with a single
    // option is therefore filled here, and the error below is mainly for types that leave a
    // choice.
    std::unique_ptr<ObjectList> used = GetUsedOptions(model, true, !GetPrefOptionsAssigned());
    std::unique_ptr<ObjectList> combos = GetAllowedOptionCombinations(model);
    for (CTDbObject* c : combos->As<CTDbObject>()) {
      Cls_DeviceOption* o = ComboOption(c);
      if (!o || !o->GetNeedOneOfType()) continue;
      bool present = false;
      for (CTDbObject* u : used->As<CTDbObject>()) {
        auto* uo = dynamic_cast<Cls_DeviceOption*>(OptionOf(u));
        // Any used option of the same type meets the need; it does not have to be the option of
        // this row.
        if (uo && uo->GetType() == o->GetType()) present = true;
      }
      if (!present) {
        SetError(ProjectMsg::OptionTypeRequired,
                 Cls_DeviceOption::TypeStringOfClass(o->TableIndex(), o->GetType()), QString(), 1);
        // There is room for one error only, so the first missing type is reported and the search
        // ends.
        break;
      }
    }
    ObjectList::ReleaseList(combos);
    ObjectList::ReleaseList(used);
  }
  for (Cls_DuvDevicePlacement* p : v_connectedDevices.As<Cls_DuvDevicePlacement>())
    if (p) p->ValidateNeededOptionTypes();
}

// True only when the dialog was accepted and was not read-only. Without a cached device model no
// dialog opens.
bool Cls_DuvDevicePlacement::EditUsedOptions(QObject* AOwner, bool bReadOnly) {
  auto* model = dynamic_cast<Cls_Device*>(GetCachedModel());
  if (!model) return false;
  std::unique_ptr<ObjectList> combos = GetAllowedOptionCombinations(model);
  ObjectList allowed, required;
  AllowedAndRequired(*combos, allowed, required);
  // Required options are not inserted here but go to the dialog in a list of their own. Preferred
  // ones not assigned yet are inserted first, so that they show as selected.
  std::unique_ptr<ObjectList> used = GetUsedOptions(model, false, !GetPrefOptionsAssigned());
  const bool ok = ChooseOptionsSingle(AOwner, this, model->GetID(), &allowed, used.get(), &required,
                                      -1, bReadOnly);
  ObjectList::ReleaseList(used);
  ObjectList::ReleaseList(combos);
  return ok;
}

// Turns the choice into as few record changes as possible. With options 1 and 2 stored and 2 and 3
// chosen, the record of 1 is removed, that of 2 stays untouched and one for 3 is inserted.
bool Cls_DuvDevicePlacement::ChooseOptionsSingle(QObject* AOwner, CTDbObject* pObj, int,
                                                 ObjectList* pAllowedOptions,
                                                 ObjectList* pUsedOptionRefs,
                                                 ObjectList* pRequiredOptions, int nCaptionMsgID,
                                                 bool bReadOnly) {
  auto* plac = dynamic_cast<Cls_DuvDevicePlacement*>(pObj);
  if (!plac || !pAllowedOptions || !pUsedOptionRefs) return false;
  ObjectList selected;
  // The selection is built from the objects of pAllowedOptions, not from those of the records; a
  // used option that is not allowed there is not preselected.
  for (CTDbObject* u : pUsedOptionRefs->As<CTDbObject>()) {
    const int ix = IndexOfIdentity(pAllowedOptions, OptionOf(u));
    if (ix >= 0 && !selected.Contains(pAllowedOptions->Items(ix)))
      selected.Add(pAllowedOptions->Items(ix));
  }
  ObjectList noneRequired;
  // A read-only dialog ends here even when accepted, so nothing below can change a record.
  if (!plac->ExecuteChooseOptions(AOwner, bReadOnly, nCaptionMsgID,
                                  pRequiredOptions ? pRequiredOptions : &noneRequired, &selected,
                                  pAllowedOptions) ||
      bReadOnly)
    return false;
  const int excluded = ExcludedOptionTypesOf(plac);
  // Excluded types must leave the selection because the loop below passes over their records. Left
  // in, an option that already has a record would get a second one.
  DropExcludedOptions(selected, excluded);
  // Each kept record uses up its entry in selected, so what remains are the options without a
  // record. A second record of the same option finds no entry left and is removed.
  for (int i = pUsedOptionRefs->Count() - 1; i >= 0; --i) {
    auto* u = pUsedOptionRefs->ItemAs<CTDbObject>(i);
    if (NotChosenByTheUser(u, excluded)) continue;
    const int ix = IndexOfIdentity(&selected, OptionOf(u));
    if (ix >= 0)
      selected.Delete(ix);
    else
      u->Remove();
  }
  // The new records are not added to pUsedOptionRefs; after a true answer the caller has to read
  // the options again to see them.
  for (CTDbObject* o : selected.As<CTDbObject>()) {
    Cls_DuvUsedOption uo(0, plac->GetFactory());
    uo.SetDuvDevicePlacement(plac);
    uo.SetDeviceOption(o);
    uo.InsertTemp();
  }
  return true;
}

// Gives several placements the same options through one dialog, offering just what their models
// have in common. Models and options are mapped by identity to the objects of the two lists passed
// in, so that options of different models can be compared as objects.
bool Cls_DuvDevicePlacement::ChooseOptionsMultiple(QObject* AOwner, ObjectList* pPlacs,
                                                   ObjectList* pAllDeviceModels,
                                                   ObjectList* pAllOptionModels,
                                                   int nFormCaptionID) {
  if (!pPlacs || pPlacs->IsEmpty() || !pAllDeviceModels || !pAllOptionModels) return false;
  // 1. The model of every placement.
  std::vector<CTDbObject*> models;
  // One placement without a model from the list ends the whole action, before any option is looked
  // at.
  for (Cls_DuvDevicePlacement* p : pPlacs->As<Cls_DuvDevicePlacement>()) {
    const int ix = IndexOfIdentity(pAllDeviceModels, p->GetCachedModel());
    if (ix < 0) {
      ShowProjectError(ProjectMsg::NoModelForOptions, QStringList{p->GetQualifiedName()});
      return false;
    }
    models.push_back(pAllDeviceModels->ItemAs<CTDbObject>(ix));
  }
  auto* first = pPlacs->ItemAs<Cls_DuvDevicePlacement>(0);
  // 2. What the first model allows and requires, narrowed by every other model.
  ObjectList allowed, required;
  // Fills al with the options the model allows and rq with the standard ones among them, both as
  // objects of pAllOptionModels. An option missing from that list is left out.
  auto optionsOf = [&](CTDbObject* model, ObjectList& al, ObjectList& rq) {
    std::unique_ptr<ObjectList> combos = first->GetAllowedOptionCombinations(model);
    ObjectList a, r;
    AllowedAndRequired(*combos, a, r);
    for (CTDbObject* o : a.As<CTDbObject>())
      if (const int ix = IndexOfIdentity(pAllOptionModels, o);
          ix >= 0 && !al.Contains(pAllOptionModels->Items(ix))) {
        al.Add(pAllOptionModels->Items(ix));
        if (r.Contains(o)) rq.Add(pAllOptionModels->Items(ix));
      }
    ObjectList::ReleaseList(combos);
  };
  optionsOf(models[0], allowed, required);
  for (size_t i = 1; i < models.size(); ++i) {
    // The first model cannot narrow its own options, so reading its combinations again is spared.
    if (SameIdentity(models[i], models[0])) continue;
    ObjectList al, rq;
    optionsOf(models[i], al, rq);
    // Backwards, since entries are deleted on the way.
    for (int k = allowed.Count() - 1; k >= 0; --k) {
      CTObject* o = allowed.Items(k);
      const bool allowsIt = al.Contains(o);
      const bool standardHere = rq.Contains(o);
      const bool standardBefore = required.Contains(o);
      // An option stays only if this model allows it too and agrees on whether it is standard. If
      // it is standard for one model and optional for another it is dropped, because the dialog
      // has a single required list for all placements.
      if (!allowsIt || standardHere != standardBefore) {
        allowed.Delete(k);
        // Keeps required a subset of allowed.
        if (const int r = required.IndexOf(o); r >= 0) required.Delete(r);
      }
    }
  }
  // 3. The first placement's choice as the start.
  ObjectList selected;
  // Only the options of the first placement are preselected; those of the others are not shown,
  // which is why the user is asked before they are replaced.
  std::unique_ptr<ObjectList> used =
      first->GetUsedOptions(first->GetCachedModel(), false, !first->GetPrefOptionsAssigned());
  for (CTDbObject* u : used->As<CTDbObject>())
    if (const int ix = IndexOfIdentity(&allowed, OptionOf(u));
        ix >= 0 && !selected.Contains(allowed.Items(ix)))
      selected.Add(allowed.Items(ix));
  ObjectList::ReleaseList(used);
  // 4. Several placements: there must be common options, and the user agrees.
  if (pPlacs->Count() > 1) {
    if (allowed.IsEmpty()) {
      ShowProjectError(ProjectMsg::NoCommonOptions);
      return false;
    }
    if (!AskProjectQuestion(ProjectMsg::UseOptionsAsDefault,
                            QStringList{first->GetDescriptiveName()}))
      return false;
  }
  // 5. The dialog, then every placement takes the choice.
  SChooseOptionsRequest req;
  req.owner = AOwner;
  req.captionMsgID = nFormCaptionID;
  req.excludedOptionTypes = ExcludedOptionTypesOf(first);
  req.required = &required;
  req.selected = &selected;
  req.allowed = &allowed;
  // Up to here the option records of the other placements are untouched, so each earlier return
  // leaves them as they were.
  if (::ExecuteChooseOptions(req) != 1) return false;
  DropExcludedOptions(selected, req.excludedOptionTypes);
  for (Cls_DuvDevicePlacement* p : pPlacs->As<Cls_DuvDevicePlacement>()) {
    // Reads the records directly, because GetUsedOptions could remove or insert some before the
    // comparison.
    std::unique_ptr<ObjectList> mine =
        p->IsStored() ? p->GetAllDuvUsedOption() : std::make_unique<ObjectList>();
    // Each placement needs a fresh copy of the choice, as the matching below uses it up.
    ObjectList pending;
    pending.AddObjects(selected);
    for (CTDbObject* u : mine->As<CTDbObject>()) {
      if (NotChosenByTheUser(u, req.excludedOptionTypes)) continue;
      const int ix = IndexOfIdentity(&pending, OptionOf(u));
      if (ix >= 0)
        pending.Delete(ix);
      else
        u->Remove();
    }
    for (CTDbObject* o : pending.As<CTDbObject>()) {
      Cls_DuvUsedOption uo(0, p->GetFactory());
      uo.SetDuvDevicePlacement(p);
      uo.SetDeviceOption(o);
      uo.InsertTemp();
    }
    ObjectList::ReleaseList(mine);
  }
  return true;
}

// --- Tree ---

Cls_DuvDevicePlacement* Cls_DuvDevicePlacement::GetParentDevice() const {
  // Starts above this placement and passes over whatever else lies between, so the answer is the
  // nearest outdoor unit or BS box, or null when there is none.
  for (Cls_DuvDevicePlacement* p = v_parent; p; p = p->v_parent)
    if (p->IsOfClass(Cls_DuvOutPlacement::kClassIndex) ||
        p->IsOfClass(Cls_DuvBSBPlacement::kClassIndex))
      return p;
  return nullptr;
}

// Starts at this placement, so an outdoor unit answers itself. Null means that the placement
// belongs to no system.
Cls_DuvOutPlacement* Cls_DuvDevicePlacement::GetTopLevelDevice() const {
  for (const Cls_DuvDevicePlacement* p = this; p; p = p->v_parent)
    if (const Cls_DuvOutPlacement* out = p->AsOutPlacement())
      return const_cast<Cls_DuvOutPlacement*>(out);
  return nullptr;
}

// Sequence numbers are list positions from 0, at every depth. If the first of three children goes,
// the others change from 1 and 2 to 0 and 1, and two records are written.
void Cls_DuvDevicePlacement::RenumberConnectedDevices() {
  for (int i = 0; i < v_connectedDevices.Count(); ++i) {
    auto* p = v_connectedDevices.ItemAs<Cls_DuvDevicePlacement>(i);
    if (!p) continue;
    // Only a changed number is written: connecting one unit to a system of thousands writes
    // one record, not every record of the system.
    if (p->GetSeqNr() != i) {
      p->SetSeqNr(i);
      p->Update();
    }
    p->RenumberConnectedDevices();
  }
}

// Climbs from pDev to the root and also answers true for pDev itself; a null pDev gives false.
bool Cls_DuvDevicePlacement::IsSelfOrAncestorOf(const Cls_DuvDevicePlacement* pDev) const {
  for (const Cls_DuvDevicePlacement* p = pDev; p; p = p->v_parent)
    if (p == this) return true;
  return false;
}

void Cls_DuvDevicePlacement::ConnectToDevice(Cls_DuvDevicePlacement* pDev,
                                             Cls_DuvDevicePlacement* pBeforeSibling) {
  // Connecting a placement below itself or one of its descendants would close a loop in which the
  // upward walks never end. Such a request is ignored, as is a target without an outdoor unit
  // above it.
  if (!pDev || IsSelfOrAncestorOf(pDev)) return;
  Cls_DuvOutPlacement* system = pDev->GetTopLevelDevice();
  if (!system) return;
  system->ConnectDevice(this, pDev, pBeforeSibling);
}

void Cls_DuvDevicePlacement::Disconnect() {
  Cls_DuvDevicePlacement* parent = v_parent;
  if (!parent) return;
  // The parent may belong to no system; then the steps below alone take the placement off. The
  // parent is held in a local variable because v_parent is cleared before the list is corrected.
  if (Cls_DuvOutPlacement* system = parent->GetTopLevelDevice()) system->DisconnectDevice(this);
  v_parent = nullptr;
  DropDuvDevicePlacement();
  if (IsStored()) Update();
  // Looked up only now, after DisconnectDevice; -1 means the entry is already gone.
  const int ix = parent->v_connectedDevices.IndexOf(this);
  if (ix >= 0) parent->v_connectedDevices.Delete(ix);
  parent->RenumberConnectedDevices();
}

// Depth first, this placement before those below it. Class index and ID must both match, since an
// ID alone does not tell classes apart.
Cls_DuvDevicePlacement* Cls_DuvDevicePlacement::FindDevice(int nClsID, int nObjID) {
  if (GetID() == nObjID && TableIndex() == nClsID) return this;
  for (Cls_DuvDevicePlacement* p : v_connectedDevices.As<Cls_DuvDevicePlacement>())
    if (p)
      if (Cls_DuvDevicePlacement* found = p->FindDevice(nClsID, nObjID)) return found;
  return nullptr;
}

// --- Error state ---

void Cls_DuvDevicePlacement::SetError(int nCode, const QString& szParam1, const QString& szParam2,
                                      int nErrorLevel) {
  // Overwrites whatever error was there. A check that must not hide an earlier one has to test for
  // it first, as ValidateNeededOptionTypes and ValidateInputRanges do.
  v_errCode = nCode;
  v_errParam1 = szParam1;
  v_errParam2 = szParam2;
  v_errLevel = nErrorLevel;
}

void Cls_DuvDevicePlacement::ClearError() { SetError(0, QString(), QString(), 0); }

QString Cls_DuvDevicePlacement::GetErrorString() const {
  if (v_errCode == 0) return QString();
  return ProjectText(v_errCode, QStringList{v_errParam1, v_errParam2});
}

// Made on the first request and owned by the placement, so the answer is not null and must not be
// deleted.
QStringList* Cls_DuvDevicePlacement::GetCalculationLog() {
  if (!v_calculationLog) v_calculationLog = std::make_unique<QStringList>();
  return v_calculationLog.get();
}

// Collects nothing, so with this version both range checks below pass.
void Cls_DuvDevicePlacement::CollectInputProblems(CTInputProblems&) const {}

// Touches only its own kind of error: a range error is cleared once the inputs are fine, while
// another error stays in place even though the answer is false. Of several problems the first is
// shown, at level 1.
bool Cls_DuvDevicePlacement::ValidateInputRanges() {
  CTInputProblems problems;
  CollectInputProblems(problems);
  if (problems.isEmpty()) {
    if (v_errCode == ProjectMsg::ValueOutOfRange) ClearError();
    return true;
  }
  if (v_errCode == 0 || v_errCode == ProjectMsg::ValueOutOfRange)
    SetError(ProjectMsg::ValueOutOfRange, problems.first().value(0), problems.first().value(1), 1);
  return false;
}

// Stricter than ValidateInputRanges: a problem replaces any error already set and gets level 3.
// When the inputs are fine the error state is left alone, even an older range error.
bool Cls_DuvDevicePlacement::InputsUsableForCalculation() {
  CTInputProblems problems;
  CollectInputProblems(problems);
  if (problems.isEmpty()) return true;
  SetError(ProjectMsg::ValueOutOfRange, problems.first().value(0), problems.first().value(1), 3);
  return false;
}

// ---------------------------------------------------------------------------------------------

QString Cls_DuvUsedOption::GetName() const {
  // Makes the option anew for this call and frees it on return, where OptionOf asks the cache. A
  // missing factory, an invalid reference or a failed creation gives an empty text.
  int cls = 0, obj = 0;
  GetRefValues(DuvUsedOptionFld::DeviceOption_CLS_REF, cls, obj);
  CTBaseFactory* f = GetFactory();
  if (!f || !IsValidClassRef(cls, obj)) return QString();
  std::unique_ptr<CTDbObject> o = f->SafeCreateObject(cls, obj);
  return o ? o->GetName() : QString();
}

QString Cls_DuvUsedOption::GetQualifiedName() const {
  // Follows the same path as GetName and fails to an empty text in the same cases.
  int cls = 0, obj = 0;
  GetRefValues(DuvUsedOptionFld::DeviceOption_CLS_REF, cls, obj);
  CTBaseFactory* f = GetFactory();
  if (!f || !IsValidClassRef(cls, obj)) return QString();
  std::unique_ptr<CTDbObject> o = f->SafeCreateObject(cls, obj);
  return o ? o->GetQualifiedName() : QString();
}
