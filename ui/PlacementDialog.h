#pragma once
// The life the placement dialogs of the indoor side share (indoor units, Hux units, air
// curtains, hydroboxes, ventilation devices): one placement, or new ones prepared one after
// another ("&Add" and "&Close"), or several placements of the kind edited together. A new
// placement that never joined the project goes with the dialog.

#include <QLineEdit>
#include <QList>

#include <functional>

#include "base/widgets/PersObjDialog.h"
#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/Project.h"
#include "project/ProjectDialogs.h"
#include "ui/DialogRunner.h"

class Cls_DuvDevicePlacement;

class TPlacementDialogBase : public TPersObjDialog {
public:
  // A placement just added to the project gets its row in the main window's indoor list (the
  // main window among pFrom and its parents).
  static void AddToMainIndoorList(QObject* pFrom, Cls_DuvDevicePlacement* pPlac);
  // A new placement accepted with Add: it joins the project's cache and the main window's
  // indoor list.
  static void AddNewPlacement(QObject* pFrom, Cls_DuvProject* pProject,
                              Cls_DuvDevicePlacement* pPlac);
  // A new placement that never joined the project's list is removed from the database and
  // freed, with the room made for it when nothing else is in it. True when it was removed.
  static bool RemoveUnaddedPlacement(Cls_DuvProject* pProject, Cls_DuvIndPlacement* pPlac);
  // The name field after Add: the next placement's name, focused and selected.
  static void ShowNextName(QLineEdit* pTxt, const QString& szName);

protected:
  using TPersObjDialog::TPersObjDialog;
};

template <class TPlac>
class TPlacementDialog : public TPlacementDialogBase {
public:
  // Prepares the next new placement; nullptr when none can be made.
  using CTMaker = std::function<TPlac*()>;
  static constexpr int kCancelled = 2;

  TPlac* Placement() const { return v_placements.isEmpty() ? nullptr : v_placements.first(); }
  bool IsNew() const { return v_isNew; }

  // OK on a new placement adds it and prepares the next one; on an existing one it closes.
  void Btn_OKClick() {
    if (v_isNew)
      Btn_AddClick();
    else
      DoCloseWindow(1);
  }
  // The placement joins the project and the main window's indoor list; the next one is
  // prepared, its name shown selected. Without a next one the dialog closes.
  void Btn_AddClick() {
    if (!CanAccept()) return;
    AddNewPlacement(this, v_project, Placement());
    TPlac* next = v_maker ? v_maker() : nullptr;
    if (!next) {
      v_isNew = false;
      DoCloseWindow(2);
      return;
    }
    v_placements[0] = next;
    v_obj = next;
    ShowNextName(Txt_Name, next->GetName());
    NextPlacementShown(next);
  }

  QLineEdit* Txt_Name = nullptr;

protected:
  // One placement, or (pPlacement nullptr) new ones made by the maker.
  TPlacementDialog(QWidget* pOwner, Cls_DuvProject* pProject, TPlac* pPlacement, CTMaker maker)
      : TPlacementDialogBase(pOwner, pPlacement, false),
        v_project(pProject),
        v_maker(std::move(maker)) {
    if (!pPlacement && v_maker) {
      pPlacement = v_maker();
      v_obj = pPlacement;
      v_isNew = pPlacement != nullptr;
    }
    if (pPlacement) v_placements.append(pPlacement);
  }
  // The placements of the kind in a list (not owned), on the first of them.
  TPlacementDialog(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject)
      : TPlacementDialogBase(pOwner, pPlacements, false),
        v_placementList(pPlacements),
        v_project(pProject) {
    if (pPlacements)
      for (CTObject* o : *pPlacements)
        if (auto* p = dynamic_cast<TPlac*>(o)) v_placements.append(p);
    v_multi = v_placements.size() > 1;
    v_obj = Placement();
  }
  ~TPlacementDialog() override {
    if (!v_isNew) return;
    // The placement prepared last goes when it never joined the project.
    TPlac* last = Placement();
    v_placements.clear();
    v_obj = nullptr;
    RemoveUnaddedPlacement(v_project, last);
  }

  // After Add, with the next placement in the dialog.
  virtual void NextPlacementShown(TPlac* /*pNext*/) {}

  // The placement of a request of the dialog seam when it is of the kind (nullptr asks for new
  // ones), and the project it goes to: false when the request does not fit the dialog.
  static bool RequestFits(const SPlacementDialogRequest& req, TPlac*& rPlac,
                          Cls_DuvProject*& rProject) {
    rPlac = dynamic_cast<TPlac*>(req.placement);
    rProject = req.project ? req.project : CurrentProject;
    return (!req.placement || rPlac) && rProject;
  }
  // Shows the dialog of a request: its return code, cancelled when it has no placement.
  static int RunRequested(TPlacementDialog& dlg) {
    return dlg.Placement() ? RunDialog(dlg) : kCancelled;
  }
  // Shows the dialog of a multiple edit: true when it closed with OK.
  static bool RunMultiple(TPlacementDialog& dlg) { return dlg.Placement() && RunDialog(dlg) == 1; }
  static bool CanEditMultiple(const ObjectList* pPlacements, const Cls_DuvProject* pProject) {
    return pPlacements && !pPlacements->IsEmpty() && pProject;
  }

  QList<TPlac*> v_placements;
  ObjectList* v_placementList = nullptr;  // the list of a multiple edit (not owned)
  Cls_DuvProject* v_project = nullptr;
  CTMaker v_maker;
  bool v_isNew = false;
  bool v_multi = false;
};
