#pragma once
// The records of centralized control.
//
// Catalogue side (read-only): the centralized controllers, the network variables (control and
// monitoring points) each offers, and the pairs of controllers that may be combined.
// Project side: the control groups of a project, the membership of an outdoor system in a
// group (with the user's split of the F1/F2 lines), the controller models chosen for all
// groups (global) or for one group (local) and the control points chosen for a model.

#include <QStringList>
#include <memory>

#include "catalog/Device.h"
#include "db/DbObject.h"
#include "project/DevicePlacement.h"

class Cls_DeviceOption;
class Cls_DuvOutPlacement;
class CTVirtualCanvas;

// Releases a laid-out controller calculation kept by a group (the wiring-node tree).
struct CTWiringLayoutRelease {
  void operator()(ObjectList* pLayout) const;
};

namespace CentralControllerFld {
constexpr int MaxOutdoors = 8;
constexpr int Series = 9;
constexpr int MaxGroups = 10;
constexpr int Description = 11;
constexpr int NrOfPorts = 12;
constexpr int ExternalConnection = 13;
constexpr int OptionBoardConnection = 14;
constexpr int HasExternalConnection = 15;
constexpr int HasOptionBoardConnection = 16;
}  // namespace CentralControllerFld

// Option types a controller's options carry for centralized control.
namespace CenCoOptionType {
constexpr int OtherConnection0 = 0;
constexpr int OtherConnection1 = 1;
constexpr int AlternativePorts = 2;
constexpr int Wendral = 4;
constexpr int AddedPorts = 5;
}  // namespace CenCoOptionType

// One network variable a controller offers: a control point or a monitoring point.
class Cls_SNVT : public CTDbObject {
  TAMBER_DB_CLASS(Cls_SNVT, CTDbObject, 343)
  TAMBER_DB_BOOLEAN(IsControl, 2)
  TAMBER_DB_BOOLEAN(IsDefault, 3)
  TAMBER_DB_REFERENCE(CentralController, 4)
  QString GetName() const override { return GetTranslatedStringValue(1); }
  void SetName(const QString& sz) override { SetUnicodeStringValue(1, sz); }
  bool ChkIsControl(QObject*) const { return true; }
  bool ChkIsDefault(QObject*) const { return true; }
  // Comes-before test of a controller's point list: control points before monitoring points,
  // then default points first, then by name without case.
  static bool CompareSNVT(CTObject* a, CTObject* b);
};

// One allowed pair of controllers.
class Cls_CentralCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_CentralCombination, CTDbObject, 344)
  TAMBER_DB_REFERENCE(CentralController, 1)
  TAMBER_DB_REFERENCE(CentralController2, 3)
  // True for the same controller twice; otherwise whether a record of pCombinations names
  // the two as first and second controller, in either order.
  static bool CanBeCombined(const ObjectList* pCombinations, const CTDbObject* pC1,
                            const CTDbObject* pC2);
};

class Cls_CentralController : public Cls_Device {
  TAMBER_DB_CLASS(Cls_CentralController, Cls_Device, 80)
  TAMBER_DB_INTEGER(MaxOutdoors, CentralControllerFld::MaxOutdoors)
  TAMBER_DB_TEXT(Series, CentralControllerFld::Series)
  TAMBER_DB_INTEGER(MaxGroups, CentralControllerFld::MaxGroups)
  TAMBER_DB_INTEGER(NrOfPorts, CentralControllerFld::NrOfPorts)
  TAMBER_DB_TEXT(ExternalConnection, CentralControllerFld::ExternalConnection)
  TAMBER_DB_TEXT(OptionBoardConnection, CentralControllerFld::OptionBoardConnection)
  TAMBER_DB_BOOLEAN(HasExternalConnection, CentralControllerFld::HasExternalConnection)
  TAMBER_DB_BOOLEAN(HasOptionBoardConnection, CentralControllerFld::HasOptionBoardConnection)
  TAMBER_DB_GETALL(CentralCombination, 344, 1)
  TAMBER_DB_GETALL(CentralCombination2, 344, 3)
  TAMBER_DB_GETALL(SNVT, 343, 4)

public:
  ~Cls_CentralController() override;
  QString GetUntranslatedSeries() const {
    return GetUntranslatedStringValue(CentralControllerFld::Series);
  }
  QString GetDescription() const override {
    return GetTranslatedStringValue(CentralControllerFld::Description);
  }
  void SetDescription(const QString& sz) override {
    SetUnicodeStringValue(CentralControllerFld::Description, sz);
  }
  bool ChkDescription(QObject*) const override { return true; }
  bool ChkMaxOutdoors(QObject* pRsc) const;
  bool ChkMaxGroups(QObject* pRsc) const;
  bool ChkNrOfPorts(QObject* pRsc) const;
  bool ChkSeries(QObject* pRsc) const;
  // Series, a blank and the trimmed name.
  QString GetDescriptiveName() const override;
  QString GetQualifiedName() const override { return GetName(); }
  // Removes the power-supply and option links and the combinations naming this controller
  // first, then the device.
  void Remove() override;

  // The controller's network variables, sorted once with CompareSNVT and kept.
  const ObjectList& GetCachedControlPoints();
  bool HasControlPoints() { return !GetCachedControlPoints().IsEmpty(); }
  // The options of the kinds centralized control interprets (cached catalogue objects), looked
  // up once; nullptr when the controller has none of that kind.
  Cls_DeviceOption* AlternativeNumberOfPortsOption();
  Cls_DeviceOption* AddNumberOfPortsOption();
  Cls_DeviceOption* OtherTypeOfConnectionOption();
  // The port count plus the value of the added-ports option.
  int GetMaxNrOfPorts();

private:
  void RetrieveSpecialOptions();
  std::unique_ptr<ObjectList> v_controlPoints;
  bool v_specialOptionsRetrieved = false;
  Cls_DeviceOption* v_altPortsOption = nullptr;
  Cls_DeviceOption* v_addPortsOption = nullptr;
  Cls_DeviceOption* v_otherConnOption = nullptr;
};

// The rounded value of an option, 0 without one.
int RoundedOptionValue(const Cls_DeviceOption* pOption);

class Cls_CenCoOutdoorInGroup;

class Cls_CenCoControllerGroup : public CTDbObject {
  TAMBER_DB_CLASS(Cls_CenCoControllerGroup, CTDbObject, 345)
  TAMBER_DB_REFERENCE(DuvProject, 2)
  TAMBER_DB_GETALL(CenCoOutdoorInGroup, 348, 2)
  TAMBER_DB_GETALL(CenCoLocalControllerModel, 347, 14)

public:
  ~Cls_CenCoControllerGroup() override;
  QString GetName() const override { return GetUntranslatedStringValue(1); }
  void SetName(const QString& sz) override { SetUnicodeStringValue(1, sz); }
  // Message 10490 "Control group".
  QString GetQualifier() const override;
  // The preference for control-group names, by default "Control group ".
  QString UniqueNamePfx() const override;
  // The group's name dialog (ControlDialogSeam.h); false without one.
  bool Edit(QObject* AOwner, bool bReadOnly, void* pExtraData) override;

  // The memberships in stored order, loaded once and kept until ClearCachedData.
  ObjectList* GetCachedOutdoorAssocs();
  // The local controller models, loaded once and checked against the catalogue (models whose
  // controller is gone or changed are deleted); bHasErrors is set when any was, and left as it
  // was when the list was already loaded.
  ObjectList* GetAndVerifyLocalCtrlModels(QObject* pParent, bool bFlagErrors, bool& bHasErrors);
  ObjectList* GetLocalCtrlModelsQuiet();
  void ClearCachedData();
  static void ReorderCenCoOutdoorInGroup(const ObjectList* pLst) { RenumberSequence(348, 2, pLst); }
  static void ReorderCenCoLocalControllerModel(const ObjectList* pLst) {
    RenumberSequence(347, 14, pLst);
  }

  // The messages of the last controller calculation.
  QStringList& Messages() { return v_messages; }
  // Shows the first three kept messages in one error box.
  void DisplayMessages(QObject* pOwner);

  // --- Central control wiring ---
  // Calculates the controllers and lays them out: systems at x 60, controllers at 300,
  // multi-port controllers at 540, each line of the multi-port controller below the one
  // before. Answers the drawing's size; keeps the layout for the next DrawOn with bKeep,
  // else releases it.
  void CalculateWiringDiagram(int& nW, int& nH, const ObjectList* pAllSystems,
                              const ObjectList* pGlobalModels, bool bKeep);
  // Draws the control wiring of the kept layout (laid out first when there is none) and
  // releases the layout afterwards.
  void DrawOn(CTVirtualCanvas* pCanv, const ObjectList* pAllSystems,
              const ObjectList* pGlobalModels);
  // The layout kept since the last CalculateWiringDiagram with bKeep; nullptr when none.
  const ObjectList* KeptWiringLayout() const { return v_wiringLayout.get(); }
  // The group's box of the concept drawing at v_x, v_y, v_w, v_h: its systems, the counts
  // in the column at v_column, the name on the frame; then its local models' boxes.
  void DrawConcept(CTVirtualCanvas* pCanv, const ObjectList* pAllSystems);

  // Geometry of the concept drawing (kept for the central control wiring).
  int v_x = 0, v_y = 0, v_w = 0, v_h = 0, v_column = 0;
  int v_nbOutdoors = 0, v_nbIndoors = 0, v_nbAddressed = 0;

private:
  std::unique_ptr<ObjectList> v_outdoorAssocs;
  std::unique_ptr<ObjectList> v_localModels;
  std::unique_ptr<ObjectList, CTWiringLayoutRelease> v_wiringLayout;
  QStringList v_messages;
};

class Cls_CenCoOutdoorInGroup : public CTDbObject {
  TAMBER_DB_CLASS(Cls_CenCoOutdoorInGroup, CTDbObject, 348)
  TAMBER_DB_BOOLEAN(StartNewF1F2Group, 1)
  TAMBER_DB_REFERENCE_AS(CenCoControllerGroup, 2, Cls_CenCoControllerGroup)
  TAMBER_DB_INTEGER(CenCoControllerGroup_SeqNr, 4)
  TAMBER_DB_REFERENCE(DuvOutPlacement, 5)
  bool ChkStartNewF1F2Group(QObject*) const { return true; }
  static bool IsObjectForOutdoor(const CTDbObject* pAssoc, int nClsID, int nObjID);
};

class Cls_CenCoControllerModel : public Cls_DuvDevicePlacement {
  TAMBER_DB_ABSTRACT_CLASS(Cls_CenCoControllerModel, Cls_DuvDevicePlacement, 349)
  TAMBER_DB_BOOLEAN(DefaultControlPointsAssigned, 11)
  TAMBER_DB_STRING(SelModelName, 12)
  TAMBER_DB_STRING(SelSeries, 13)
  TAMBER_DB_GETALL(CenCoControlPoint, 351, 1)

public:
  bool ChkDefaultControlPointsAssigned(QObject*) const { return true; }
  bool ChkSelModelName(QObject*) const { return true; }
  bool ChkSelSeries(QObject*) const { return true; }
  // The catalogue controller (factory cache), nullptr without one.
  Cls_CentralController* GetController() const;
  // A new list of the model's chosen control points: points the controller no longer offers
  // are left out (their records stay), and the controller's default points are added once.
  std::unique_ptr<ObjectList> GetChosenControlPoints();
  static bool IsObjectForDeviceModel(const CTDbObject* pModel, int nClsID, int nObjID);
  // The option choice of a controller model: the port and connection options (types 0, 1, 2
  // and 5) are the calculation's to use and are not offered. The controller dialog
  // (ControlDialogSeam.h) also chooses the control points; without it the plain option
  // chooser opens.
  bool ExecuteChooseOptions(QObject* AOwner, bool bReadOnly, int nCaptionMsgID,
                            ObjectList* pRequired, ObjectList* pSelected,
                            ObjectList* pAllowed) override;
  // The model's box of the concept drawing at v_x, v_y, v_w, v_h: the controller's picture,
  // the number of controllers (v_nbShown), the series on the frame. The flag is not used.
  void DrawConcept(CTVirtualCanvas* pCanv, bool bFlag);

  int v_x = 0, v_y = 0, v_w = 0, v_h = 0, v_nbShown = 0;
};

class Cls_CenCoGlobalControllerModel : public Cls_CenCoControllerModel {
  TAMBER_DB_CLASS(Cls_CenCoGlobalControllerModel, Cls_CenCoControllerModel, 346)
};

class Cls_CenCoLocalControllerModel : public Cls_CenCoControllerModel {
  TAMBER_DB_CLASS(Cls_CenCoLocalControllerModel, Cls_CenCoControllerModel, 347)
  TAMBER_DB_REFERENCE_AS(CenCoControllerGroup, 14, Cls_CenCoControllerGroup)
};

class Cls_CenCoControlPoint : public CTDbObject {
  TAMBER_DB_CLASS(Cls_CenCoControlPoint, CTDbObject, 351)
  TAMBER_DB_REFERENCE(CenCoControllerModel, 1)
  TAMBER_DB_REFERENCE(SNVT, 3)
  static bool IsRefToControlPoint(const CTDbObject* pPoint, const CTDbObject* pSNVT);
};

// Deletes from the project, and takes out of the list, every model whose catalogue model is
// not a centralized controller or whose stored name and series both differ from it; shows
// warning 10518 once when reporting. False when any model was deleted.
bool VerifyControllerModelRefs(ObjectList* pModels, QObject* pOwner, bool bReport);

class Cls_DuvProject;
// The project's centralized-control information: new lists (the caller releases both) of its
// verified global controller models and of its control groups in order, each group's local
// models verified. A group without systems is deleted and left out. Warning 10518 is shown
// at most once, and only with bFlagErrors.
void GetCentralizedControllerInfo(Cls_DuvProject* pProject, std::unique_ptr<ObjectList>& pGroups,
                                  std::unique_ptr<ObjectList>& pGlobalModels, QObject* pOwner,
                                  bool bFlagErrors);
