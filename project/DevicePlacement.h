#pragma once
// The base of every placed device, the abstract base it shares with the rooms, and the
// record of one option used by one placement.
//
// A placement belongs to a project, may carry a catalogue model with options, and hangs in a
// tree of connected devices: an outdoor system at the root, with its BS boxes, joints and
// indoor units below it in a fixed order. The tree is kept in memory (parent pointer and
// ordered connected list) and mirrored in the stored parent reference and sequence number.
// Connecting and disconnecting go through the outdoor system at the top, which also keeps the
// system's piping tree (PipingServices.h).

#include <QString>
#include <QStringList>
#include <memory>

#include "db/DbObject.h"
#include "project/ClassIndexes.h"
#include "project/ProjectFields.h"

// Values out of range: per value the two parameters of message 10526.
using CTInputProblems = QList<QStringList>;

class Cls_Device;
class Cls_DuvOutPlacement;
class Cls_DuvProject;
class TAir;
class CTVirtualCanvas;

// The common base of rooms and placements; no fields of its own.
class Cls_DrawnElement : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_DrawnElement, CTDbObject, 158)
};

class Cls_DuvDevicePlacement : public Cls_DrawnElement {
  TAMBER_DB_ABSTRACT_CLASS(Cls_DuvDevicePlacement, Cls_DrawnElement, 174)

public:
  ~Cls_DuvDevicePlacement() override;

  TAMBER_DB_STRING(Series, DuvDevicePlacementFld::Series)
  TAMBER_DB_BOOLEAN(PrefOptionsAssigned, DuvDevicePlacementFld::PrefOptionsAssigned)
  TAMBER_DB_INTEGER(SeqNr, DuvDevicePlacementFld::SeqNr)
  bool ChkSeries(QObject*) const { return true; }
  bool ChkPrefOptionsAssigned(QObject*) const { return true; }
  bool ChkSeqNr(QObject*) const { return true; }
  // The stored parent placement (kept equal to the in-memory parent by the tree operations).
  TAMBER_DB_REFERENCE_AS(DuvDevicePlacement, DuvDevicePlacementFld::DuvDevicePlacement_CLS_REF,
                         Cls_DuvDevicePlacement)
  TAMBER_DB_REFERENCE_DROP(DuvDevicePlacement, DuvDevicePlacementFld::DuvDevicePlacement_CLS_REF)
  TAMBER_DB_REFERENCE(DuvProject, DuvDevicePlacementFld::DuvProject_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(DuvProject, DuvDevicePlacementFld::DuvProject_CLS_REF)
  // The catalogue model.
  TAMBER_DB_REFERENCE(Device, DuvDevicePlacementFld::Device_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(Device, DuvDevicePlacementFld::Device_CLS_REF)
  TAMBER_DB_GETALL(DuvDevicePlacement, kClassIndex,
                   DuvDevicePlacementFld::DuvDevicePlacement_CLS_REF)
  TAMBER_DB_GETALL(DuvUsedOption, 181, DuvUsedOptionFld::DuvDevicePlacement_CLS_REF)
  TAMBER_DB_GETTHE(DuvDevicePipingNode, ClassIndex::DuvDevicePipingNode, 14)

  // The stored parent and model references as read, with the class id range-checked: a class
  // id outside the schema or an object id of 0 or less reads as the empty reference 0, 0.
  void GetParentRef(int& nClsID, int& nObjID) const;
  void GetModelRef(int& nClsID, int& nObjID) const;

  // --- Names ---
  QString GetDescriptiveName() const override;
  // The class's name prefix followed by one more than the largest trailing digit run of the
  // other names of its class (1 when none ends in digits). For indoor-side placements every
  // kind shares one numbering. Digit runs of any length are compared as numbers.
  QString InventUniqueName() override;
  // Appends " - <total capacity index> CI" when the index to display is not 0.
  void AppendTotalCapIxToName(QString& szName) const;

  // --- Preferences ---
  virtual void RetrieveDevicePreferences();
  virtual void StoreDevicePreferences();

  // --- Capacities and model ---
  virtual int NumberOfIndoors() const;
  // The catalogue model from the factory's object cache; nullptr without a valid reference.
  virtual CTDbObject* GetCachedModel() const;
  virtual bool NeedsModel() const { return true; }
  virtual QString GetModelName(bool bForWiringDiagram) const;
  virtual double GetTotalCapIxForCapCalc(bool bCooling) const {
    return GetTotalCapIxForChecks(bCooling);
  }
  virtual double GetTotalCapIxForChecks(bool bCooling) const;
  virtual double GetCapacityRequiredFromOutdoor(bool bCooling, bool bExplicitIndoors,
                                                TAir* pAir) const;
  virtual void GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const;
  // --- Diagram shapes (PlacementShapes.cpp) ---
  // The placement's shape in the piping diagram at (nX, nY) in the size nW x nH: the base
  // draws the device's picture with the name and, with bText, the model below it. With
  // bChangeDrawingPrims the shape sets its own colours and restores the canvas afterwards.
  virtual void DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY, int nW, int nH,
                                      bool bText, bool bChangeDrawingPrims);
  // The labelled box every placement draws its diagram shapes with: filled (unless the fill
  // colour is the window colour), an icon in the lower right corner, the name label and the
  // model label centred at the top, the frame.
  static void DrawSimpleDiagramShape(bool bForWiringDiagram, CTVirtualCanvas* pCanv, int nX, int nY,
                                     int nW, int nH, const CTDbObject* pElem,
                                     const CTDbObject* pModel, const QString& szNameLabel,
                                     bool bDrawNameLabel, bool bDrawModelLabel, bool bDrawIcon,
                                     bool bDrawRect, bool bFillRect, bool bChangeDrawingPrims);
  // The labelled picture: the picture scaled into the box with its proportions kept (a
  // rectangle two text lines shorter than the box without picture), the labels on top or
  // below it.
  static void DrawGraphicDiagramShape(bool bForWiringDiagram, CTVirtualCanvas* pCanv, int nX,
                                      int nY, int nW, int nH, const CTDbObject* pElem,
                                      const CTDbObject* pModel, const QString& szNameLabel,
                                      bool bCanHaveLabels, bool bDrawNameLabel,
                                      bool bDrawModelLabel, bool bChangeDrawingPrims,
                                      bool bLabelsOnTop, bool bLeftAligned);
  double GetTotalCapIxToDisplay() const;
  // The minimum circuit amps of the models of every placement below, BS-box ports left out.
  double GetTotalConnectedMCA() const;
  // The documentation record of the model; nullptr without model.
  CTDbObject* GetCachedDocumentation() const;

  // --- Options ---
  // A new list of the placement's used-option records (Cls_DuvUsedOption) for pModel: those
  // whose option the model no longer allows are removed; with bAddRequired (bAddPreferred)
  // the standard (preferred) options not yet used are added and inserted.
  virtual std::unique_ptr<ObjectList> GetUsedOptions(CTDbObject* pModel, bool bAddRequired,
                                                     bool bAddPreferred);
  // A new list of the model's option combinations (Cls_DevOptCombination); a sole candidate of
  // a needed option type is marked standard in memory.
  std::unique_ptr<ObjectList> GetAllowedOptionCombinations(CTDbObject* pForDevice) const;
  // The catalogue option (factory cache) a used-option record refers to; nullptr.
  static CTDbObject* OptionOf(const CTDbObject* pUsedOption);
  // For this placement and every one below it, in order: a placement without error whose
  // model lacks an option of a type it needs gets error 10444 (level 1).
  void ValidateNeededOptionTypes();
  // The option choice of this placement's model; true when the user confirmed a change.
  bool EditUsedOptions(QObject* AOwner, bool bReadOnly);
  // The option choice of one placement: the allowed options the used options refer to are
  // offered as chosen; on OK (not read-only) used options of deselected options are removed
  // and every newly chosen option gets a used-option record. The records of the option types
  // the chooser leaves out (a BS box's close piping kits) stay as they are.
  static bool ChooseOptionsSingle(QObject* AOwner, CTDbObject* pObj, int nSelModel,
                                  ObjectList* pAllowedOptions, ObjectList* pUsedOptionRefs,
                                  ObjectList* pRequiredOptions, int nCaptionMsgID, bool bReadOnly);
  // One option choice for several placements: only the options every model allows, and that
  // all or none of them require, are offered; on OK every placement uses exactly the chosen
  // ones, apart from the option types the chooser leaves out, as for one placement.
  static bool ChooseOptionsMultiple(QObject* AOwner, ObjectList* pPlacs,
                                    ObjectList* pAllDeviceModels, ObjectList* pAllOptionModels,
                                    int nFormCaptionID);
  // Shows the "Used Options" dialog through the dialog seam; true when confirmed.
  virtual bool ExecuteChooseOptions(QObject* AOwner, bool bReadOnly, int nCaptionMsgID,
                                    ObjectList* pRequired, ObjectList* pSelected,
                                    ObjectList* pAllowed);

  // --- Tree ---
  void SetImmediateParent(Cls_DuvDevicePlacement* pParent) { v_parent = pParent; }
  Cls_DuvDevicePlacement* GetImmediateParent() const { return v_parent; }
  // The nearest ancestor that is an outdoor system or a BS box placement; nullptr.
  Cls_DuvDevicePlacement* GetParentDevice() const;
  // This placement when it is an outdoor system, else its first such ancestor; nullptr.
  Cls_DuvOutPlacement* GetTopLevelDevice() const;
  // This placement as an outdoor system, nullptr for every other kind: a test of the kind
  // cheaper than a cast, for the paths that climb the tree.
  virtual const Cls_DuvOutPlacement* AsOutPlacement() const { return nullptr; }
  // The placements directly below, in connection order (the list owns nothing).
  ObjectList* GetConnectedDevices() { return &v_connectedDevices; }
  const ObjectList* GetConnectedDevices() const { return &v_connectedDevices; }
  // Stores 0, 1, 2 ... as the sequence numbers of the connected placements, depth first.
  void RenumberConnectedDevices();
  // Connects this placement below pDev, in front of pBeforeSibling (nullptr: at the end),
  // through the outdoor system at pDev's top. Nothing happens when pDev hangs below no
  // outdoor system or when pDev is this placement or one below it (the tree stays a tree).
  void ConnectToDevice(Cls_DuvDevicePlacement* pDev, Cls_DuvDevicePlacement* pBeforeSibling);
  // Takes this placement out of its parent; nothing without a parent.
  void Disconnect();
  // This placement or the first one below it, depth first, with that identity; nullptr.
  Cls_DuvDevicePlacement* FindDevice(int nClsID, int nObjID);
  // Whether pDev is this placement or hangs below it (in memory).
  bool IsSelfOrAncestorOf(const Cls_DuvDevicePlacement* pDev) const;

  // --- Error state (in memory only) ---
  void SetError(int nCode, const QString& szParam1, const QString& szParam2, int nErrorLevel);
  void ClearError();
  bool HasError() const { return v_errLevel != 0 && v_errLevel != -1; }
  bool HasWarning() const { return v_errLevel == -1; }
  int GetErrorCode() const { return v_errCode; }
  int GetErrorLevel() const { return v_errLevel; }
  QString GetErrorParam1() const { return v_errParam1; }
  QString GetErrorParam2() const { return v_errParam2; }
  QString GetErrorString() const;
  QStringList* GetCalculationLog();

  // --- Stored values outside their range ---
  // Adds the two parameters of message 10526 for every stored design condition or
  // requirement of this placement that lies outside its physical range or the dialog's
  // limits; such a value is not used in a calculation. The base has none.
  virtual void CollectInputProblems(CTInputProblems& problems) const;
  // Sets error 10526 (level 1) for the first such value when no other error is set; answers
  // whether every value is usable. The stored values stay as they are.
  bool ValidateInputRanges();
  // For a calculation, which uses no such value: sets error 10526 at level 3 (what is
  // calculated without the value is no result) for the first one and answers false; true when
  // every value is usable.
  bool InputsUsableForCalculation();

  int v_wiringPosX = 0;
  int v_wiringPosY = 0;

protected:
  ObjectList v_connectedDevices;
  Cls_DuvDevicePlacement* v_parent = nullptr;
  int v_errCode = 0;
  int v_errLevel = 0;
  QString v_errParam1;
  QString v_errParam2;
  std::unique_ptr<QStringList> v_calculationLog;
};

// One option (a catalogue Cls_DeviceOption) used by one placement.
class Cls_DuvUsedOption : public CTDbObject {
  TAMBER_DB_CLASS(Cls_DuvUsedOption, CTDbObject, 181)
  TAMBER_DB_REFERENCE(DeviceOption, DuvUsedOptionFld::DeviceOption_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(DeviceOption, DuvUsedOptionFld::DeviceOption_CLS_REF)
  TAMBER_DB_REFERENCE_AS(DuvDevicePlacement, DuvUsedOptionFld::DuvDevicePlacement_CLS_REF,
                         Cls_DuvDevicePlacement)

  // The name and qualified name of the referenced catalogue option; empty when it cannot be
  // created.
  QString GetName() const override;
  QString GetQualifiedName() const override;
};

// Appends the parameters of message 10526 ($1: the owner and the value's caption, message
// nCaptionMsg, or its field name when that message has no text; $2: the value and its
// range) unless nValue lies in nMin..nMax; a NaN never does. Answers whether it lies.
bool CheckRange(CTInputProblems& problems, const QString& szOwner, const char* szWhat,
                int nCaptionMsg, double nValue, double nMin, double nMax);
// The text of message 10526 for one entry.
QString InputProblemText(const QStringList& problem);

// Whether nClsID, nObjID can name a record: a class index of the schema and an object id
// above 0. References read from files are checked with it before any look-up.
bool IsValidClassRef(int nClsID, int nObjID);
