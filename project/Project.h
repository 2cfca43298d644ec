#pragma once
// The project: the root record of the project database with its header, its selection
// settings and, in memory, the caches of its placements and rooms that the rest of the model
// works on.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "db/DbObject.h"
#include "project/ClassIndexes.h"
#include "project/ProjectFields.h"

class TAir;
class Cls_DuvRoom;
class Cls_DuvDevicePlacement;
class Cls_DuvIndPlacement;
class Cls_DuvOutPlacement;
class Cls_DuvBSBPlacement;
class Cls_DuvHuxPlacement;
class Cls_DuvRuxPlacement;
class Cls_DuvQelPlacement;
class Cls_DuvTovoPlacement;
class Cls_DuvVelantPlacement;
class Cls_DuvHydroboxPlacement;
class Cls_Glycol;
class IProjectTreeView;
class IProjectTreeNode;
class IMessageList;
class IComboControl;
class ILabelControl;
class IButtonControl;
class IProjectImageList;
class QColor;
class QImage;
class CTDocTable;

// The project header: names, addresses, version stamps.
class Cls_BaseProject : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_BaseProject, CTDbObject, 303)

public:
  TAMBER_DB_STRING(DbVersion, DuvProjectFld::DbVersion)
  TAMBER_DB_STRING(ToolVersion, DuvProjectFld::ToolVersion)
  TAMBER_DB_STRING(CorvaneDefinedVersion, DuvProjectFld::CorvaneDefinedVersion)
  TAMBER_DB_STRING(ProjectAddress, DuvProjectFld::ProjectAddress)
  TAMBER_DB_STRING(ProjectReference, DuvProjectFld::ProjectReference)
  TAMBER_DB_STRING(ProjectRevision, DuvProjectFld::ProjectRevision)
  TAMBER_DB_STRING(ClientName, DuvProjectFld::ClientName)
  TAMBER_DB_STRING(ClientAddress, DuvProjectFld::ClientAddress)
  bool ChkDbVersion(QObject*) const { return true; }
  bool ChkToolVersion(QObject*) const { return true; }
  bool ChkCorvaneDefinedVersion(QObject*) const { return true; }
  bool ChkProjectAddress(QObject*) const { return true; }
  bool ChkProjectReference(QObject*) const { return true; }
  bool ChkProjectRevision(QObject*) const { return true; }
  bool ChkClientName(QObject*) const { return true; }
  bool ChkClientAddress(QObject*) const { return true; }

  // The project data version of every project this program writes.
  static QString CurrentDbVersion() { return QStringLiteral("1.9"); }
};

class Cls_DuvProject : public Cls_BaseProject {
  TAMBER_DB_CLASS(Cls_DuvProject, Cls_BaseProject, 173)

public:
  ~Cls_DuvProject() override;

  TAMBER_DB_STRING(OuGroup, DuvProjectFld::OuGroup)
  TAMBER_DB_INTEGER(OuFamilyAlt, DuvProjectFld::OuFamilyAlt)
  TAMBER_DB_STRING(AwardString, DuvProjectFld::AwardString)
  TAMBER_DB_INTEGER(OuFamily, DuvProjectFld::OuFamily)
  TAMBER_DB_STRING(IuFamily, DuvProjectFld::IuFamily)
  TAMBER_DB_INTEGER(OutDeviationC, DuvProjectFld::OutDeviationC)
  TAMBER_DB_INTEGER(OutDeviationH, DuvProjectFld::OutDeviationH)
  TAMBER_DB_INTEGER(DeviationCT, DuvProjectFld::DeviationCT)
  TAMBER_DB_INTEGER(DeviationH, DuvProjectFld::DeviationH)
  TAMBER_DB_BOOLEAN(CanUseTechCooling, DuvProjectFld::CanUseTechCooling)
  TAMBER_DB_BOOLEAN(SelectOnCoolTotal, DuvProjectFld::SelectOnCoolTotal)
  TAMBER_DB_BOOLEAN(SelectOnCoolSensible, DuvProjectFld::SelectOnCoolSensible)
  TAMBER_DB_BOOLEAN(SelectOnHeat, DuvProjectFld::SelectOnHeat)
  TAMBER_DB_BOOLEAN(AllIndoorsHaveGroupAddress, DuvProjectFld::AllIndoorsHaveGroupAddress)
  bool ChkOuGroup(QObject*) const { return true; }
  bool ChkOuFamilyAlt(QObject*) const { return true; }
  bool ChkAwardString(QObject*) const { return true; }
  bool ChkOuFamily(QObject*) const { return true; }
  bool ChkIuFamily(QObject*) const { return true; }
  bool ChkOutDeviationC(QObject*) const { return true; }
  bool ChkOutDeviationH(QObject*) const { return true; }
  bool ChkDeviationCT(QObject*) const { return true; }
  bool ChkDeviationH(QObject*) const { return true; }
  bool ChkCanUseTechCooling(QObject*) const { return true; }
  bool ChkAllIndoorsHaveGroupAddress(QObject*) const { return true; }
  TAMBER_DB_REFERENCE(Refrigerant, DuvProjectFld::Refrigerant_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(Refrigerant, DuvProjectFld::Refrigerant_CLS_REF)
  TAMBER_DB_REFERENCE(Glycol, DuvProjectFld::Glycol_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(Glycol, DuvProjectFld::Glycol_CLS_REF)
  TAMBER_DB_GETALL(DuvDevicePlacement, 174, DuvDevicePlacementFld::DuvProject_CLS_REF)
  TAMBER_DB_GETALL(DuvRoom, 35, DuvRoomFld::DuvProject_CLS_REF)
  TAMBER_DB_REORDER(DuvRoom, 35, DuvRoomFld::DuvProject_CLS_REF)
  TAMBER_DB_GETALL(DuvDeviceNA, 301, DuvDeviceNAFld::DuvProject_CLS_REF)
  TAMBER_DB_GETALL(CenCoControllerGroup, ClassIndex::CenCoControllerGroup, 2)
  TAMBER_DB_REORDER(CenCoControllerGroup, ClassIndex::CenCoControllerGroup, 2)

  QString GetQualifier() const override;

  // --- New, opened and saved projects (the main window's steps) ---
  // A new project: an object of the project class nClsID of the factory (0: this class),
  // the preferences (RetrievePreferences), the data version "1.9" and the catalogue's
  // maker-defined data version, inserted into the project database.
  static std::unique_ptr<Cls_DuvProject> CreateNewProject(CTBaseFactory* pFactory = nullptr,
                                                          int nClsID = 0);
  // An opened project whose data version is not "1.9" is stamped "1.9" and updated.
  void StampOpenedProject();
  // Before the file is written: the program's version text into Fld_ToolVersion (the data
  // version stays as it is).
  void PrepareForSave(const QString& szToolVersion);

  // --- Caches ---
  // On first use loads every placement and room of the project and links them
  // (RecalculateParents with removal of unused rooms); always the placement cache, which the
  // project owns (its items are Cls_DuvDevicePlacement objects).
  virtual ObjectList* GetCachedDevicePlacementList();
  // The room cache (items Cls_DuvRoom), loaded with the placement cache; nullptr before.
  ObjectList* GetCachedRoomList() const { return v_allRooms.get(); }
  // Links the cached records into trees: parents and connected lists from the stored parent
  // references (a placement whose parent would close a cycle, itself included, stays
  // unattached), rooms of indoor placements (a missing room is made from the placement's
  // older fields). With bRemoveEmptyRooms a room is removed only when no indoor placement is
  // in it and nothing else (outdoor systems, BS boxes, older ventilation usages) refers to
  // it. Afterwards every stored value out of its range is reported (ValidateInputRanges).
  void RecalculateParents(bool bRemoveEmptyRooms);
  // Appends a placement made by a creator to the placement cache (which then owns it).
  void AddToCache(Cls_DuvDevicePlacement* pPlac);

  // --- Preferences ---
  virtual void RetrievePreferences();
  virtual void StorePreferences();

  // --- Operations the water-cooled project overrides ---
  virtual int GetDefaultOutPlacementClassID() const;
  virtual void SetOutdoorDesignTempCooling(Cls_DuvOutPlacement* pSystem, double nTemp);
  virtual double GetOutdoorDesignTempCooling(const Cls_DuvOutPlacement* pSystem) const;
  virtual void SetOutdoorDesignTempHeating(Cls_DuvOutPlacement* pSystem, double nTemp);
  virtual double GetOutdoorDesignTempHeating(const Cls_DuvOutPlacement* pSystem) const;
  virtual std::unique_ptr<TAir> CreateAirObject() const;
  virtual void AddAdditionalMaterial(const ObjectList* pSystems, ObjectList* pMatLst) const;
  static bool GetHighCombPercAllowed() { return true; }

  // --- Creating placements and rooms ---
  // Each creator answers a new stored placement of the project; the caller appends it to the
  // placement cache (AddToCache), except for the ports of a combined BS box.
  Cls_DuvIndPlacement* CreateIndPlacement();
  Cls_DuvHuxPlacement* CreateHuxPlacement();
  Cls_DuvRuxPlacement* CreateRuxPlacement();
  Cls_DuvQelPlacement* CreateQelPlacement();
  Cls_DuvTovoPlacement* CreateTovoPlacement();
  Cls_DuvVelantPlacement* CreateVelantPlacement();
  Cls_DuvHydroboxPlacement* CreateHydroboxPlacement();
  // nClsID 0 or less: the project's default class of outdoor systems.
  Cls_DuvOutPlacement* CreateOutPlacement(int nClsID, int nSubClass);
  // Already connected below pParent in pSystem; with more than one connection the box gets
  // one port per connection, each connected below it and appended to the placement cache.
  Cls_DuvBSBPlacement* CreateBSBPlacement(Cls_DuvOutPlacement* pSystem,
                                          Cls_DuvDevicePlacement* pParent, int nConnections);
  // A branch joint or header (Cls_DuvBrakelPlacement) connected below pParent.
  Cls_DuvDevicePlacement* CreateHeaderPlacement(Cls_DuvOutPlacement* pSystem,
                                                Cls_DuvDevicePlacement* pParent, int nConnections);
  // A new stored room of the project, owned by the room cache.
  Cls_DuvRoom* CreateRoom();
  // The common set-up of a new placement: project reference, a room of its own for an
  // indoor-side placement, its preferences, insertion, a unique name.
  void InitCreatedDevice(Cls_DuvDevicePlacement* pPlac);

  // --- Copying a system (CopyPlacement.cpp) ---
  // A copy of pSystem (of this project or of one read into another factory) with every
  // placement below it, as a new system of class nTargetClsID (0 or less: the project's
  // default) with the target family and series. Indoor units get copied rooms (one per source
  // room) and indoor numbers after those of the project; into heat recovery from a system that
  // is not, each indoor unit gets a BS box of its own; out of heat recovery the BS boxes stay
  // behind and their units hang below the system. The piping (lengths, bends, routes) is
  // copied when both systems are heat recovery or both are not. Answers the new system, which
  // is in the placement cache.
  Cls_DuvOutPlacement* CopyOutdoorUnit(Cls_DuvOutPlacement* pSystem, int nTargetClsID,
                                       int nTargetFamily, const QString& szTargetSeries);

  // --- Lists (new lists; the caller frees the list, not the items) ---
  // Outdoor systems and, unless bOnlyOutdoors, unattached placements, by sequence number.
  std::unique_ptr<ObjectList> GetAllTopLevelDevicesSorted(bool bOnlyOutdoors);
  // The indoor-side placements of the cache by indoor sequence number.
  std::unique_ptr<ObjectList> GetAllIndPlacementSorted();
  // The catalogue devices excluded for the project (items of the catalogue cache, owned by
  // the project's list); built on first use, or again with bRecalculate, from the project's
  // not-allowed records. A record whose device is no longer in the catalogue is removed.
  ObjectList* GetDevicesNotAllowed(bool bRecalculate);
  // The catalogue glycol of the glycol reference; nullptr for a bad or empty reference.
  Cls_Glycol* UsedGlycol() const;

  // --- Report content (the tables are filled by the reports, ReportServices.h) ---
  // Adds nQty of pModel (with pAuxObject) to a material list of CTModelAndQty lines: to the
  // line of the same objects, else to the line of the same models by table index and ID, else
  // as a new line with its category, its description and, with bSearchPrice, its price. With
  // bMustFreeModels the objects belong to the list; passed objects that join a line holding
  // other objects are freed. A null model adds nothing.
  static void AddToMaterialList(ObjectList* pMatLst, CTDbObject* pModel, CTDbObject* pAuxObject,
                                bool bMustFreeModels, bool bSearchPrice, double nQty);
  // Row nSeqNr of an abbreviation table: the text of nMsgID1 and of nMsgID2 (0: an empty
  // cell); nSeqNr then names the next row.
  static void AddAbbrevEntry(CTDocTable* pDocTab, int& nSeqNr, int nMsgID1, int nMsgID2);
  // The outdoor selection table and its abbreviations over the systems of pSystems that are
  // not water-cooled.
  virtual void FillDocTableForOutdoorReportPart1(CTDocTable* pDocTab, const ObjectList* pSystems);
  virtual void FillDocTableForOutdoorAbbrev(CTDocTable* pDocTab, const ObjectList* pSystems);

  // --- Stored values outside their range ---
  // The texts (message 10526) of every room and placement value out of range, as found by
  // the last RecalculateParents or ValidateInputRanges.
  const QStringList& GetInputProblems() const { return v_inputProblems; }
  // Checks every cached room and placement again; true when all values are usable.
  bool ValidateInputRanges();

  // Catalogue series of new placements of each kind (filled with the catalogue cache).
  QString v_bsSeries, v_iuSeries, v_ruxSeries, v_qelSeries, v_tovoSeries, v_velantSeries,
      v_hydroboxSeries;

  // --- Catalogue cache, series and project-wide changes (CatalogCache.cpp, ProjectSeries.cpp) ---
  // A new list of the catalogue's cached objects of class nClsID (with bAlsoDerived also of
  // its concrete derived classes); records without a cached object are left out. The caller
  // owns the list, not the objects.
  static std::unique_ptr<ObjectList> GetCachedRecords(CTBaseFactory* pFactory, int nClsID,
                                                      bool bAlsoDerived);
  // Fills the catalogue caches once at start-up (see CatalogCache.h). False when a step
  // failed; the caches then hold what was loaded before it and a numbered message names it.
  static bool CacheDeviceDbData();

  // The groups of the project's refrigerant (the project's own list).
  const QStringList& GetAllowedOUGroups() const { return v_allOUGroups; }
  const QStringList& GetAllowedOUSeries(int nSubClass) const {
    return nSubClass == 1 ? v_allOUSeries1 : v_allOUSeries0;
  }
  // Cached outdoor units usable singly, of the project's refrigerant and group; sub class 1:
  // geothermal water-cooled units (other water-cooled units with any other sub class).
  std::unique_ptr<ObjectList> GetAllowedCachedOUModels(int nSubClass) const;
  // Cached indoor units some allowed outdoor unit (of either sub class) may take.
  std::unique_ptr<ObjectList> GetAllowedCachedIUModels() const;
  bool HaveRuxDevices() const { return !v_ruxSeries.trimmed().isEmpty(); }
  bool HaveQelDevices() const { return !v_qelSeries.trimmed().isEmpty(); }
  bool HaveTovoDevices() const { return !v_tovoSeries.trimmed().isEmpty(); }
  bool HaveVelantCurtains() const { return !v_velantSeries.trimmed().isEmpty(); }
  bool HaveHydroboxes() const { return !v_hydroboxSeries.trimmed().isEmpty(); }
  // pOutdoorModels: the cached outdoor units (CachedOutdoorUnits).
  void CalculateDeviceSeries(const ObjectList& pOutdoorModels);
  void ChangeRefrigerant(CTDbObject* pNewRefrigerant, const ObjectList& pOutdoorModels);
  void ChangeOUGroup(const QString& szNewGroup, const ObjectList& pOutdoorModels);
  static CTDbObject* GetDefaultOutdoorModel(const ObjectList& pOutdoorModels);
  // What a project shown or recalculated takes when the catalogue does not offer its choice:
  // a refrigerant not among pRefrigerants (or none) becomes the first offered, a group not
  // among the refrigerant's groups the first allowed, and the series are worked out again
  // (the placements keep theirs, as when the project is shown). True when anything changed.
  bool TakeOfferedRefrigerantAndGroup(const ObjectList& pRefrigerants,
                                      const ObjectList& pOutdoorModels);

  // --- Value formatting and application units (ValueFormat.cpp) ---
  static void DefineAdditionalUnits();
  static QString CapacityStr(double nValue, bool bWithUnit, bool bZeroAsEmpty = false);
  static QString CapacityStrInKW(double nValue, bool bWithUnit, bool bSmall = false);
  static QString TemperatureStr(double nValue, bool bWithUnit);
  static QString TemperatureDeltaStr(double nValue, bool bWithUnit);
  static QString AirflowStr(double nValueM3h, bool bWithUnit);
  static QString WeightStr(double nValue, bool bWithUnit, bool bRound = false);
  static QString LengthStr(double nValue, bool bWithUnit, bool bZeroAsEmpty = false);
  static QString DeviceDimensionStr(double nValue, bool bWithUnit);
  static QString WaterFlowStr(double nValueLMin, bool bWithUnit);
  static QString PressureStr(double nValueKPa, bool bWithUnit);
  static QString SpecificHeatStrDft(double nValue, bool bWithUnit);
  static double SpecificHeatH2O();
  static QString StripNumber(const QString& szText, const QString& szExtraAllowed = QString());
  static QString MakeValidFileName(const QString& szText);
  // bUseFileOpenTime: ProjectOpenTime, else now (tests may pass the time).
  QString ProposedFileName(bool bUseFileOpenTime) const;
  QString ProposedFileName(const QDateTime& dtTime) const;

  // --- Deleting placements (DeletePlacement.cpp) ---
  // Deletes the placement of the selected node of the tree (see ProjectTreeNode.h); true
  // when one was deleted.
  bool DeleteSelectedDevice(IProjectTreeView* pTree);
  // Takes a placement out of the cache, the database and memory.
  void DeleteCachedPlacement(Cls_DuvDevicePlacement* pPlac);
  // Deletes a placement of the indoor list without asking: what hangs below it is released
  // as for a deleted tree node, then it is taken off its parent and deleted.
  void DeleteListedPlacement(Cls_DuvDevicePlacement* pPlac);
  // Takes everything off the placements of the list (a copy of it is walked), depth first:
  // a placement's own connected devices before it. Each is taken off its parent; an
  // indoor-side placement stays in the project, unattached, with error 10385 (level 3); any
  // other (BS boxes, joints, headers) is taken out of the cache, the database and memory.
  void DetachConnectedDevices(ObjectList* pList);

  // --- A new outdoor system from the outdoor tab ---
  // The user accepted the system: it goes first into the placement cache, gets a node of its
  // own at the root of the tree (selected), and the tree's order is stored with the root level.
  void AcceptNewOutPlacement(IProjectTreeView* pTree, Cls_DuvOutPlacement* pSystem);
  // The user cancelled the system: what was connected to it meanwhile is detached, then the
  // system itself is taken out of the database and memory.
  void DiscardNewOutPlacement(Cls_DuvOutPlacement* pSystem);

  // --- Recalculation (Recalculation.cpp) ---
  // The one recalculation of the project, which every command calls after it changed the
  // project: every placement of the cache in order; each outdoor system selects its models
  // and checks itself; a manually selected indoor placement without model takes the first
  // allowed indoor model of its capacity index, series and family; a placement that hangs
  // below no outdoor system (older ventilation placements aside) gets error 10385 and, unless
  // it is a manually selected indoor placement, loses its model.
  void RecalculateDevices(ObjectList* pAllOutModels, IMessageList* pLvwPipErrors);
  // With bRecalculate the tree's order is stored (all levels) and the current project
  // recalculated first; then every node shows its placement's data, in one update.
  static void RecalculateAndRefreshTree(IProjectTreeView* pTree, IMessageList* pLvwPipErrors,
                                        ObjectList* pAllOutModels, bool bRecalculate);
  // As the outdoor tab shows the project: the tree filled (storing the order it shows), the
  // systems recalculated in that order, the tree showing the results.
  void ShowRecalculatedInTree(IProjectTreeView* pTree, ObjectList* pAllOutModels,
                              IMessageList* pLvwPipErrors);

  // --- The project tree (ProjectTree.cpp) ---
  // Filling the tree only reads the results of the last recalculation.
  // The tree with the project's outdoor systems and everything below them, the order of
  // every level stored.
  void ShowInTree(IProjectTreeView* pTree);
  // The tree with one system (empty without one), the top level's order not stored; every
  // node expanded, the first one the top item and, with bKeepSelection, the placement
  // selected before selected again.
  static void ShowSystemInTree(IProjectTreeView* pTree, Cls_DuvOutPlacement* pSystem,
                               bool bKeepSelection);
  // Every node shows its placement's data (picture, text, state), in one update.
  static void RefreshTree(IProjectTreeView* pTree);
  // The index of the object's picture in the project tree's image list; -1 for none.
  static int ImageIndexFor(const CTDbObject* pObj);
  // The picture of a placement: the catalogue picture of the model, else the picture of the
  // placement's image index in pFallback (a null image without list), else a null image.
  static QImage ImageFor(const CTDbObject* pPlacement, const CTDbObject* pModel,
                         const IProjectImageList* pFallback);
  // The node's images, text and state from its placement.
  static void ShowDeviceData(IProjectTreeView* pTree, IProjectTreeNode* pNode,
                             Cls_DuvDevicePlacement* pPlac);
  // Appends a node for the placement below pParentNode (nullptr: the root level).
  static IProjectTreeNode* CreateTreeNodeFor(IProjectTreeView* pTree, IProjectTreeNode* pParentNode,
                                             Cls_DuvDevicePlacement* pPlac);
  // Every placement of the tree takes its node's position among its siblings as sequence
  // number (the root level only with bIncludeTopLevel); changed ones are written.
  static void StoreDeviceOrder(IProjectTreeView* pTree, bool bIncludeTopLevel);
  // Selects the first node, in tree order, that carries the object; false when none does.
  static bool SelectItemInTree(IProjectTreeView* pTree, const CTDbObject* pObj);
  // Selects, focuses and shows the first item that carries the object; false when none does.
  static bool SelectItemInList(IMessageList* pList, const CTDbObject* pObj);

  // --- The evaporating-temperature selector of the outdoor dialogs (Recalculation.cpp) ---
  // Fills the temperatures combo with the evaporating temperatures of the outdoor models of
  // the chosen series and family (the family combo's items carry their family codes), selects
  // the current one and lays out the label, the combo and the explain button. pHeld keeps the
  // listed values; pRefObj is the outdoor system being edited (or another object).
  static void FillEvaporatingTemps(const CTDbObject* pRefObj, std::vector<double>& pHeld,
                                   const ObjectList* pAllOutModels, IComboControl* pCmbSeries,
                                   IComboControl* pCmbFamily, IComboControl* pCmbTemps,
                                   ILabelControl* pLblTE, IButtonControl* pBtnExplain,
                                   const QColor& clrNormal, const QColor& clrValue, int nValueLeft,
                                   int nSpacing);
  static void FreeEvaporatingTemps(std::vector<double>& pHeld);

  // Series and group lists of the project's refrigerant (CalculateDeviceSeries).
  QStringList v_allOUGroups, v_allOUSeries0, v_allOUSeries1;

private:
  template <class T>
  T* CreateIndoorKind(const QString& szSeries, bool bSetSeries);
  void EnsureCaches();

  std::unique_ptr<ObjectList> v_allDevicePlacement;  // owning
  std::unique_ptr<ObjectList> v_allRooms;            // owning
  std::unique_ptr<ObjectList> v_devicesNotAllowed;   // borrowed catalogue objects
  QStringList v_inputProblems;
};

// The open project, set and cleared by the main window.
extern Cls_DuvProject* CurrentProject;
// When the current project was opened or created.
extern QDateTime ProjectOpenTime;
