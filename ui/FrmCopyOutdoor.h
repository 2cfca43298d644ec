#pragma once
// "Copy Outdoor Unit": a copy of an outdoor system of the open project, with every device
// connected below it, under a new name and with the series and family the user chooses. The
// project makes the copy (Cls_DuvProject::CopyOutdoorUnit) when the user accepts; when it
// cannot, the dialog says so and stays open, so OK always means a new system exists.

#include <functional>
#include <memory>

#include "base/widgets/BasicDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class ObjectList;
class TFraBottomPanelExt;
class Cls_DuvOutPlacement;
class Cls_DuvProject;

class TFrmCopyOutdoor : public TBasicDialog {
  Q_OBJECT

public:
  // How the project copies a system (project, system, class id, family, series); the program
  // uses the project's own operation, a test may put another in its place.
  using CTCopyFn = std::function<Cls_DuvOutPlacement*(Cls_DuvProject&, Cls_DuvOutPlacement*, int,
                                                      int, const QString&)>;

  TFrmCopyOutdoor(QWidget* pOwner, Cls_DuvOutPlacement* pToCopy);
  ~TFrmCopyOutdoor() override;

  // Runs the dialog (through the dialog runner) on a system of the open project and answers
  // the new system, or nullptr when the user cancelled.
  static Cls_DuvOutPlacement* CopyOutdoorUnit(QWidget* pOwner, Cls_DuvOutPlacement* pToCopy);

  // Registers a copy operation (empty: the project's own), answering the previous one.
  static CTCopyFn SetCopyFunction(CTCopyFn fn);

  Cls_DuvOutPlacement* ToCopy() const { return v_toCopy; }
  // The new system once OK made it (owned by the project), else nullptr.
  Cls_DuvOutPlacement* Copy() const { return v_copy; }
  const ObjectList* AllowedOutdoors() const { return v_allowedOutdoors.get(); }
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

  // --- Handlers ---
  void Cmb_FamilyClick();

  // --- Controls ---
  QLabel *Lbl_Name = nullptr, *Lbl_Family = nullptr, *Lbl_Series = nullptr;
  QLineEdit* Txt_Name = nullptr;
  QComboBox *Cmb_Family = nullptr, *Cmb_Series = nullptr;
  QLabel* Lbl_CopyOf = nullptr;  // hidden: "Copy of", the proposed name's prefix

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  void BuildForm();
  void FillFamilies();
  // The sub-class of a water-cooled copy in the chosen series: the source's when a model of
  // the series has it, else that of the series' last model.
  int SubClassFor(const QString& szSeries) const;

  Cls_DuvOutPlacement* v_toCopy = nullptr;        // not owned
  Cls_DuvOutPlacement* v_copy = nullptr;          // owned by the project
  std::unique_ptr<ObjectList> v_allowedOutdoors;  // owns the list, not the models
  TFraBottomPanelExt* v_bottom = nullptr;
};

// Registers a copy operation for its lifetime and puts the previous one back.
class CTCopyOutdoorGuard {
public:
  explicit CTCopyOutdoorGuard(TFrmCopyOutdoor::CTCopyFn fn)
      : v_previous(TFrmCopyOutdoor::SetCopyFunction(std::move(fn))) {}
  ~CTCopyOutdoorGuard() { TFrmCopyOutdoor::SetCopyFunction(std::move(v_previous)); }
  CTCopyOutdoorGuard(const CTCopyOutdoorGuard&) = delete;
  CTCopyOutdoorGuard& operator=(const CTCopyOutdoorGuard&) = delete;

private:
  TFrmCopyOutdoor::CTCopyFn v_previous;
};
