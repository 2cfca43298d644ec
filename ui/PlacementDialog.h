#pragma once
// The life the placement dialogs of the indoor side share (indoor units, Hux units, air
// curtains, hydroboxes, ventilation devices): one placement, or new ones prepared one after
// another ("&Add" and "&Close"), or several placements of the kind edited together. A new
// placement that never joined the project goes with the dialog.

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

#include "base/widgets/BottomPanel.h"
#include "base/widgets/PersObjDialog.h"
#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/Project.h"
#include "project/ProjectDialogs.h"
#include "ui/DialogRunner.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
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

  // Whether a placement after the first answers get otherwise than the first (a multiple edit
  // marks such a value).
  template <class Placements, class Get>
  static bool Differs(const Placements& placements, Get get) {
    if (placements.size() < 2) return false;
    const auto first = get(*placements.begin());
    return std::any_of(std::next(placements.begin()), placements.end(),
                       [&](const auto* p) { return !(get(p) == first); });
  }

  // --- Pieces of the forms ---
  // A label named szName.
  static QLabel* NamedLabel(const char* szName, const QString& szText);
  // The tab control "Pgc_Main" added to pMain with its one page (szPage, captioned szCaption);
  // answers the page.
  static QWidget* AddMainPage(QVBoxLayout* pMain, const char* szPage, const QString& szCaption,
                              int nStretch = 0);
  // A list named szName with its hint.
  static QComboBox* NamedList(const char* szName, const QString& szHint);
  // The room list "Cmb_Room": an existing room is chosen or a name typed (nothing is inserted
  // and nothing completed).
  static QComboBox* RoomList(const QString& szHint);
  // "Name" and the name field with its hint, the label its buddy.
  static void NameField(QLabel*& rLabel, QLineEdit*& rEdit, const QString& szHint);
  // The name row ("Name" and the field with its hint) in a grid whose captions take 110 pixels
  // at least; answers the grid, which may take more rows.
  static QGridLayout* NameRow(QLabel*& rLabel, QLineEdit*& rEdit, const QString& szHint);
  // The button "Select Options...".
  static QPushButton* OptionsButton();
  // The box "F1/F2 communication" with its check box "Has group address".
  static QGroupBox* GroupAddressBox(QCheckBox*& rChb);
  // The explanation panel of a multiple edit (hidden), its text "Lbx_Explain".
  static QFrame* ExplainPanel();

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

  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

  QLabel *Lbl_Add = nullptr, *Lbl_AddHint = nullptr;  // hidden: the new mode's OK
  QFrame* Pnl_Explain = nullptr;
  QLabel* Lbl_Explain = nullptr;
  QLabel* Lbl_Name = nullptr;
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

  // OK: what is being typed counts (the value controls take their text on leaving), the input
  // is checked, then the first placement takes the values and keeps its kind's preferences,
  // then the others take them.
  bool CanAccept() override {
    if (IsReadOnly()) return true;
    if (!TPersObjDialog::CanAccept() || !Placement() || !v_project) return false;
    if (focusWidget()) focusNextChild();
    if (!ValidateInput()) return false;
    BeforeApply();
    TPlac* first = Placement();
    ApplyToPlacement(first);
    first->StoreDevicePreferences();
    v_project->RetrievePreferences();
    for (int i = 1; i < v_placements.size(); ++i) ApplyToPlacement(v_placements[i]);
    return true;
  }
  // The checks of OK; false (the user told, the control focused) stops it.
  virtual bool ValidateInput() = 0;
  // After the checks, before any placement takes the values.
  virtual void BeforeApply() {}
  // The values of the form written to one placement.
  virtual void ApplyToPlacement(TPlac* pPlac) = 0;

  // The name of a single placement, checked on a working copy; a refused one keeps the focus.
  bool NameAccepted() {
    if (v_multi) return true;
    std::unique_ptr<CTDbObject> copy = CreateWorkingCopy();
    if (!copy) return true;
    copy->SetName(Txt_Name->text().trimmed());
    if (copy->ChkName(this)) return true;
    SafeFocusControl(Txt_Name);
    return false;
  }

  // The frame of the form: the dialog's name and title, the explanation panel of a multiple
  // edit, and the tab control with its one page, which is answered.
  QWidget* BuildFrame(const char* szDialog, const QString& szTitle, const char* szPage,
                      const QString& szPageCaption) {
    setObjectName(QString::fromLatin1(szDialog));
    setWindowTitle(szTitle);
    auto* main = new QVBoxLayout(this);
    main->setSizeConstraint(QLayout::SetFixedSize);
    Pnl_Explain = ExplainPanel();
    Lbl_Explain = Pnl_Explain->findChild<QLabel*>(QStringLiteral("Lbx_Explain"));
    main->addWidget(Pnl_Explain);
    return AddMainPage(main, szPage, szPageCaption);
  }
  // The end of the form: the texts the new mode gives OK ("&Add" and szAddHint, translated
  // with the form), and the bottom panel, whose OK runs Btn_OKClick.
  void FinishFrame(const QString& szAddHint) {
    Lbl_Add = NamedLabel("Lbl_Add", QStringLiteral("&Add"));
    Lbl_AddHint = NamedLabel("Lbl_AddHint", szAddHint);
    for (QLabel* l : {Lbl_Add, Lbl_AddHint}) {
      l->setParent(this);
      l->hide();
    }
    v_bottom = new TFraBottomPanelExt(this, nullptr);
    v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
    layout()->addWidget(v_bottom);
    connect(v_bottom->Btn_OK(), &QPushButton::clicked, this, &TPlacementDialog::Btn_OKClick);
    connect(v_bottom->Btn_Cancel(), &QPushButton::clicked, this, &TBasicDialog::Btn_CancelClick);
  }
  // On loading: in the new mode OK reads "&Add" with its hint and Cancel "&Close"; a multiple
  // edit hides the single placement's rows and shows its explanation.
  void ShowMode(std::initializer_list<QWidget*> singleRows) {
    if (v_isNew) {
      v_bottom->Btn_OK()->setText(Lbl_Add->text());
      v_bottom->Btn_OK()->setToolTip(Lbl_AddHint->text());
      v_bottom->Btn_Cancel()->setText(v_bottom->CloseCaption());
    }
    if (v_multi) {
      for (QWidget* w : singleRows) w->hide();
      Pnl_Explain->show();
    }
  }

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
  TFraBottomPanelExt* v_bottom = nullptr;
};
