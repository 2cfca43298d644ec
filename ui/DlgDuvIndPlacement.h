#pragma once
// The indoor-unit placement dialog "Edit Indoor Unit Selection": one indoor unit, new units one
// after another, or several units of one kind at once.

class QWidget;
class ObjectList;
class Cls_DuvProject;

class TDlgDuvIndPlacement {
public:
  // Several placements of one kind edited together; true when the dialog closed with OK.
  static bool EditMultiple(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
};
