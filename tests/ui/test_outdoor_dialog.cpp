// The outdoor system dialog played as the user plays it, on the sample catalogue: the ratio
// list, the labels and groups that follow the model and the family, dropping units into the
// system tree and back, the checks of OK in their order, the manual-lengths question, and the
// reselection that never keeps what was entered until OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <stdexcept>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/OutdoorUnit.h"
#include "db/ObjectList.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/ProjectDialogs.h"
#include "project/Room.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/support/ToolRun.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/DialogPlay.h"
#include "tests/ui/UserCheck.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvOutPlacement.h"
#include "ui/DragOrigin.h"
#include "ui/MainWindow.h"
#include "ui/ProjectDialogFactory.h"
#include "ui/QtProjectTree.h"

namespace {

using Dlg = TDlgDuvOutPlacement;
using dialogplay::ClickCancel;
using dialogplay::ClickOK;
using dialogplay::Items;
using dialogplay::Type;

class OutdoorDialog : public dialogplay::DialogWindowTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
    InstallProjectDialogs();
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    sys = prj->CreateOutPlacement(0, 0);
    prj->AddToCache(sys);
    sys->SetManualLengths(false);  // the preference a former OK stored may say otherwise
  }

  // An indoor unit of the project with a cooling requirement (kW), connected below pParent
  // (nullptr: unattached).
  Cls_DuvIndPlacement* Unit(const QString& szName, double nTotal,
                            Cls_DuvDevicePlacement* pParent = nullptr) {
    return dialogplay::SystemUnit(prj, szName, nTotal, pParent);
  }

  int Edit(const std::function<void(Dlg&)>& pPlay, bool bReadOnly = false) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) { return Play(d, pPlay); });
    return sys->Edit(win.get(), bReadOnly, prj) ? 1 : 2;
  }
  int Play(TBasicDialog& d, const std::function<void(Dlg&)>& pPlay) {
    return dialogplay::Play(d, pPlay, stillOpen);
  }

  // Selects the family item of a code as the user does.
  static void ChooseFamily(Dlg& d, int nFamily) {
    const int ix = d.Cmb_Family->findData(nFamily);
    ASSERT_GE(ix, 0) << nFamily;
    d.Cmb_Family->setCurrentIndex(ix);
    d.Cmb_FamilyClick();
  }
  // The viewport position of the tree node of a placement.
  static QPoint PosOf(Dlg& d, const CTDbObject* pPlac) {
    QTreeWidgetItem* item = TPersObjDialog::FindTreeNodeFor(d.Tvw_System, pPlac);
    EXPECT_NE(item, nullptr);
    return item ? d.Tvw_System->visualItemRect(item).center() : QPoint();
  }
  static void SelectInList(Dlg& d, const QList<const CTDbObject*>& units) {
    d.Lbx_AvailIU->clearSelection();
    for (int i = 0; i < d.Lbx_AvailIU->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = d.Lbx_AvailIU->topLevelItem(i);
      if (units.contains(TPersObjDialog::ObjectOf(it))) it->setSelected(true);
    }
  }
  static bool Listed(Dlg& d, const CTDbObject* p) {
    for (int i = 0; i < d.Lbx_AvailIU->topLevelItemCount(); ++i)
      if (TPersObjDialog::ObjectOf(d.Lbx_AvailIU->topLevelItem(i)) == p) return true;
    return false;
  }

  Cls_DuvOutPlacement* sys = nullptr;
};

// An allowed model by name (the catalogue's cached object, changed in memory by some tests).
Cls_OutdoorUnit* ModelNamed(Cls_DuvProject* p, const char* szName, ObjectList& keep) {
  keep.Clear();
  std::unique_ptr<ObjectList> all = p->GetAllowedCachedOUModels(0);
  for (CTObject* o : *all)
    if (auto* m = dynamic_cast<Cls_OutdoorUnit*>(o); m && m->GetName() == QLatin1String(szName))
      return m;
  return nullptr;
}

// The ratios run from the series' minimum to its maximum in tens, with the minimum (at least
// 10) in front when it is not a multiple of ten; a typed ratio beyond the last item takes it.
TEST_F(OutdoorDialog, RatioListFollowsTheSeriesAndATypedRatioStaysWithinIt) {
  struct Case {
    double min;
    QStringList list;
  } cases[] = {
      {75, {"75", "80", "90", "100", "110", "120", "130"}},
      {5, {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120", "130"}},
  };
  ObjectList keep;
  Cls_OutdoorUnit* aq = ModelNamed(prj, "AQ4-10", keep);  // the only model of series KQ4
  ASSERT_NE(aq, nullptr);
  sys->SetFamily(1);
  sys->SetSeries(QStringLiteral("KQ4"));
  sys->SetSelCombination(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    aq->SetMinAllowedTotalConnRatio(c.min);
    Edit([&](Dlg& d) {
      EXPECT_EQ(d.Cmb_Series->currentText(), QStringLiteral("KQ4"));
      EXPECT_EQ(Items(d.Cmb_CombPerc), c.list);
      EXPECT_EQ(d.Cmb_CombPerc->currentText(), QStringLiteral("100"));
      Type(d.Cmb_CombPerc->lineEdit(), QStringLiteral("200"));
      d.Txt_Name->setFocus();  // leaving the combo
      EXPECT_EQ(d.Cmb_CombPerc->currentText(), QStringLiteral("130"));
      EXPECT_EQ(d.Cmb_CombPerc->currentIndex(), d.Cmb_CombPerc->count() - 1);
      Type(d.Cmb_CombPerc->lineEdit(), QStringLiteral("104.6"));
      d.Txt_Name->setFocus();
      EXPECT_EQ(d.Cmb_CombPerc->currentText(), QStringLiteral("105"));
      ClickCancel(d);
    });
  }
}

// With a model the labels show its name, ratio, index and supply; without one they are empty
// and the function-unit distance is hidden.
TEST_F(OutdoorDialog, LabelsFollowTheChosenModel) {
  sys->SetFamily(1);
  sys->SetSeries(QStringLiteral("KQ4"));  // one model, AQ4-10 of index 250 at 100 %
  sys->SetSelCombination(110);
  Unit(QStringLiteral("Office"), 5.6, sys);
  Edit([&](Dlg& d) {
    EXPECT_EQ(d.Lbl_Model->text(), QStringLiteral("AQ4-10"));
    const double total = sys->GetTotalCapIxToDisplay();
    EXPECT_GT(total, 0);
    EXPECT_EQ(d.Lbl_CapIndexActual->text(), QString::number(total, 'g', 15));
    EXPECT_EQ(d.Lbl_CombPercActual->text(),
              QString::number(std::nearbyint(total * 100 / 250)) + '%');
    EXPECT_EQ(d.Lbl_CapIndexMax->text(), QStringLiteral("275"));
    EXPECT_FALSE(d.Lbl_PS->text().isEmpty());
    EXPECT_TRUE(d.Btn_SelOptions->isEnabled());
    EXPECT_TRUE(d.Txt_DistToFuncUnit->isHidden());  // no function unit on this model
    // More units than the model can carry: no model.
    for (int i = 0; i < 7; ++i) Unit(QStringLiteral("More %1").arg(i), 5.6, sys);
    Type(d.Txt_CoolOutdoorTemp, QStringLiteral("34"));
    EXPECT_EQ(d.Lbl_Model->text(), QString());
    EXPECT_EQ(d.Lbl_CombPercActual->text(), QString());
    EXPECT_EQ(d.Lbl_CapIndexMax->text(), QString());
    EXPECT_EQ(d.Lbl_PS->text(), QString());
    EXPECT_TRUE(d.Txt_DistToFuncUnit->isHidden());
    EXPECT_FALSE(d.Btn_SelOptions->isEnabled());
    ClickCancel(d);
  });
}

// Heating only: the heating group alone, where the cooling group was, and OK needs no
// evaporating temperature. Cooling only: no heating group. Heat recovery alone offers BS boxes.
TEST_F(OutdoorDialog, TheFamilyChoosesTheGroupsAndTheBSBoxButton) {
  sys->SetSelCombination(100);
  Unit(QStringLiteral("Office"), 3, sys);
  const int code = Edit([&](Dlg& d) {
    ChooseFamily(d, 1);
    d.layout()->activate();
    const int coolTop = d.Grb_Cooling->geometry().top();
    EXPECT_FALSE(d.Grb_Cooling->isHidden());
    EXPECT_FALSE(d.Grb_Heating->isHidden());
    EXPECT_TRUE(d.Btn_AddBS->isHidden());
    ChooseFamily(d, 0);
    EXPECT_FALSE(d.Btn_AddBS->isHidden());
    EXPECT_FALSE(d.Cmb_NbConnectionsBS->isHidden());  // boxes of 4 and 8 units besides 1
    ChooseFamily(d, 2);
    EXPECT_FALSE(d.Grb_Cooling->isHidden());
    EXPECT_TRUE(d.Grb_Heating->isHidden());
    EXPECT_TRUE(d.Btn_AddBS->isHidden());
    ChooseFamily(d, 3);
    EXPECT_TRUE(d.Grb_Cooling->isHidden());
    EXPECT_FALSE(d.Grb_Heating->isHidden());
    d.layout()->activate();
    QApplication::processEvents();
    EXPECT_EQ(d.Grb_Heating->geometry().top(), coolTop);
    d.Cmb_EvaporatingTemp->setCurrentIndex(-1);
    ClickOK(d);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(sys->GetFamily(), 3);
  EXPECT_EQ(sys->GetSeries(), QStringLiteral("KH4"));
}

// The drag data of the available list is made without a word on the console (the rows'
// placements are no values a drag can carry) and names the list it began in.
TEST_F(OutdoorDialog, TheListsDragDataNamesItsOriginQuietly) {
  Cls_DuvIndPlacement* free1 = Unit(QStringLiteral("Free 1"), 2.2);
  Edit([&](Dlg& d) {
    SelectInList(d, {free1});
    static QStringList s_messages;
    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& szText) { s_messages << szText; });
    const std::unique_ptr<QMimeData> data(
        d.Lbx_AvailIU->model()->mimeData(d.Lbx_AvailIU->selectionModel()->selectedIndexes()));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(s_messages.isEmpty()) << s_messages.join(u'\n').toStdString();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(DragOrigin::kFormat)));
    ClickCancel(d);
  });
}

// Units dropped from the list onto a header of 4 connections that holds 3: one more is taken,
// two at once are refused; a Hux unit goes onto the outdoor unit only; a node dragged back to
// the list gives its indoor units back, the header stays.
TEST_F(OutdoorDialog, DroppingUnitsIntoTheTreeAndBack) {
  sys->SetFamily(0);
  sys->SetSeries(QStringLiteral("KR4"));
  sys->SetSelCombination(100);
  Cls_DuvDevicePlacement* header = prj->CreateHeaderPlacement(sys, sys, 4);
  prj->AddToCache(header);
  Cls_DuvBSBPlacement* box = prj->CreateBSBPlacement(sys, sys, 1);
  prj->AddToCache(box);
  for (int i = 0; i < 3; ++i) Unit(QStringLiteral("H%1").arg(i), 2.2, header);
  Cls_DuvIndPlacement* free1 = Unit(QStringLiteral("Free 1"), 2.2);
  Cls_DuvIndPlacement* free2 = Unit(QStringLiteral("Free 2"), 2.2);
  Cls_DuvHuxPlacement* hux = prj->CreateHuxPlacement();
  prj->AddToCache(hux);
  Edit([&](Dlg& d) {
    EXPECT_TRUE(Listed(d, free1) && Listed(d, free2) && Listed(d, hux));
    // Two at once onto the full-but-one header.
    SelectInList(d, {free1, free2});
    ASSERT_TRUE(d.Tvw_SystemDragOver(d.Lbx_AvailIU, PosOf(d, header)));
    d.Tvw_SystemDragDrop(d.Lbx_AvailIU, PosOf(d, header));
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10392});
    EXPECT_EQ(presenter.Last().text,
              QStringLiteral("Cannot connect more than 4 devices to this header"));
    EXPECT_EQ(header->GetConnectedDevices()->Count(), 3);
    EXPECT_TRUE(Listed(d, free1) && Listed(d, free2));
    // One of them.
    SelectInList(d, {free2});
    d.Tvw_SystemDragDrop(d.Lbx_AvailIU, PosOf(d, header));
    EXPECT_EQ(presenter.ShownNumbers().size(), 1u);
    EXPECT_EQ(free2->GetImmediateParent(), header);
    EXPECT_FALSE(Listed(d, free2));
    EXPECT_EQ(TPersObjDialog::ObjectOf(d.Tvw_System->currentItem()), free2);
    // The Hux unit: not onto the BS box, onto the outdoor unit.
    SelectInList(d, {hux});
    d.Tvw_SystemDragDrop(d.Lbx_AvailIU, PosOf(d, box));
    EXPECT_EQ(presenter.ShownNumbers(), (std::vector<int>{10392, 10458}));
    EXPECT_EQ(hux->GetImmediateParent(), nullptr);
    SelectInList(d, {hux});
    d.Tvw_SystemDragDrop(d.Lbx_AvailIU, PosOf(d, sys));
    EXPECT_EQ(presenter.ShownNumbers().size(), 2u);
    EXPECT_EQ(hux->GetImmediateParent(), sys);
    // An indoor unit is no drop target; a header is no drag source for the tree.
    EXPECT_FALSE(d.Tvw_SystemDragOver(d.Lbx_AvailIU, PosOf(d, free2)));
    // The header back to the list: its four units come back, the header stays in the system.
    d.Tvw_System->setCurrentItem(TPersObjDialog::FindTreeNodeFor(d.Tvw_System, header));
    ASSERT_TRUE(d.Lbx_AvailIUDragOver(d.Tvw_System));
    EXPECT_FALSE(d.Lbx_AvailIUDragOver(d.Lbx_AvailIU));
    d.Lbx_AvailIUDragDrop(d.Tvw_System);
    EXPECT_TRUE(header->GetConnectedDevices()->IsEmpty());
    EXPECT_EQ(header->GetImmediateParent(), sys);
    EXPECT_TRUE(Listed(d, free2));
    EXPECT_EQ(d.Lbx_AvailIU->topLevelItemCount(), 5);  // H0..H2, Free 1, Free 2
    ClickCancel(d);
  });
  // The devices stay changed after Cancel.
  EXPECT_EQ(hux->GetImmediateParent(), sys);
  EXPECT_EQ(free2->GetImmediateParent(), nullptr);
}

// A header added under a full header is refused with the header's message; one added to the
// system is selected.
TEST_F(OutdoorDialog, AddingHeadersAndBSBoxes) {
  sys->SetFamily(0);
  sys->SetSeries(QStringLiteral("KR4"));
  sys->SetSelCombination(100);
  Cls_DuvDevicePlacement* full = prj->CreateHeaderPlacement(sys, sys, 6);
  prj->AddToCache(full);
  for (int i = 0; i < 6; ++i) Unit(QStringLiteral("H%1").arg(i), 2.2, full);
  Edit([&](Dlg& d) {
    const int before = sys->GetConnectedDevices()->Count();
    d.Tvw_System->setCurrentItem(nullptr);
    QTest::mouseClick(d.Btn_AddHeader, Qt::LeftButton);
    ASSERT_EQ(sys->GetConnectedDevices()->Count(), before + 1);
    Cls_DuvDevicePlacement* added =
        sys->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(before);
    EXPECT_TRUE(added->IsOfClass(220));
    EXPECT_EQ(TPersObjDialog::ObjectOf(d.Tvw_System->currentItem()), added);
    d.Tvw_System->setCurrentItem(TPersObjDialog::FindTreeNodeFor(d.Tvw_System, full));
    d.AfterInitDialog();
    ASSERT_TRUE(d.Btn_AddBS->isEnabled());
    QTest::mouseClick(d.Btn_AddBS, Qt::LeftButton);
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10392});
    EXPECT_EQ(full->GetConnectedDevices()->Count(), 6);
    ClickCancel(d);
  });
}

// OK refuses in the order of its checks, each with its message, and keeps the dialog open.
TEST_F(OutdoorDialog, OKRefusesInOrder) {
  sys->SetFamily(1);
  sys->SetSeries(QStringLiteral("KX4"));
  sys->SetSelCombination(100);
  Unit(QStringLiteral("Office"), 5.6, sys);
  struct Case {
    const char* what;
    std::function<void(Dlg&)> enter;
    int msg;
    QString text;  // the shown text contains it
  };
  const Case cases[] = {
      {"name", [](Dlg& d) { Type(d.Txt_Name, QString()); }, 5012, "Name"},
      {"series", [](Dlg& d) { d.Cmb_Series->setCurrentIndex(-1); }, 5012, "'Series'"},
      {"family", [](Dlg& d) { d.Cmb_Family->setCurrentIndex(-1); }, 5012, "'Family'"},
      {"ratio", [](Dlg& d) { Type(d.Cmb_CombPerc->lineEdit(), QString()); }, 5012,
       "'Connection ratio'"},
      {"cooling", [](Dlg& d) { Type(d.Txt_CoolOutdoorTemp, QStringLiteral("61")); }, 5011,
       "Outdoor temperature > 60"},
      {"evaporating", [](Dlg& d) { d.Cmb_EvaporatingTemp->setCurrentIndex(-1); }, 5012,
       "'Evaporating temperature'"},
      {"heating", [](Dlg& d) { Type(d.Txt_HeatOutdoorTemp, QStringLiteral("-26")); }, 5011,
       "Outdoor temperature < -25"},
      {"height",
       [](Dlg& d) {
         QTest::mouseClick(d.Rbn_LayoutOutdoorHigher, Qt::LeftButton);
         Type(d.Txt_PipingHeightDiff, QStringLiteral("500"));
       },
       5011, "Height difference >"},
      {"length", [](Dlg& d) { Type(d.Txt_PipingLength, QStringLiteral("166")); }, 5011,
       "Equivalent piping length > 165"},
      {"branch max",
       [](Dlg& d) {
         Type(d.Txt_PipingLength, QStringLiteral("150"));
         Type(d.Txt_DistBranchToIndoors, QStringLiteral("91"));
       },
       5011, "First branch to indoor units > 90"},
      {"branch above length",
       [](Dlg& d) {
         Type(d.Txt_PipingLength, QStringLiteral("30"));
         Type(d.Txt_DistBranchToIndoors, QStringLiteral("40"));
       },
       5011, "'First branch to indoor units > Equivalent piping length'"},
      // Two faults at once: the earlier check speaks.
      {"order",
       [](Dlg& d) {
         Type(d.Txt_PipingLength, QStringLiteral("500"));
         Type(d.Txt_CoolOutdoorTemp, QStringLiteral("70"));
       },
       5011, "Outdoor temperature > 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presenter.Clear();
    const int code = Edit([&](Dlg& d) {
      c.enter(d);
      ClickOK(d);
    });
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{c.msg});
    EXPECT_TRUE(presenter.Last().text.contains(c.text)) << presenter.Last().text.toStdString();
  }
  // Everything in range: committed.
  presenter.Clear();
  const int code = Edit([&](Dlg& d) {
    Type(d.Txt_Name, QStringLiteral("  Roof 1 "));
    Type(d.Cmb_CombPerc->lineEdit(), QStringLiteral("110"));
    Type(d.Txt_CoolOutdoorTemp, QStringLiteral("33"));
    Type(d.Txt_PipingLength, QStringLiteral("60"));
    Type(d.Txt_DistBranchToIndoors, QStringLiteral("20"));
    QTest::mouseClick(d.Rbn_LayoutOutdoorLower, Qt::LeftButton);
    Type(d.Txt_PipingHeightDiff, QStringLiteral("12"));
    ClickOK(d);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(sys->GetName(), QStringLiteral("Roof 1"));
  EXPECT_DOUBLE_EQ(sys->GetSelCombination(), 110);
  EXPECT_DOUBLE_EQ(sys->GetCoolOutdoorTemp(), 33);
  EXPECT_DOUBLE_EQ(sys->GetPipingLength(), 60);
  EXPECT_DOUBLE_EQ(sys->GetDistBranchToIndoors(), 20);
  EXPECT_DOUBLE_EQ(sys->GetPipingHeightDiff(), -12);
  EXPECT_DOUBLE_EQ(CTPreferences::Values().ouCombPerc, 110);
}

// The limits over the models: the lengths never below 10 m; the proposed height differences
// start at 10 above and -10 below (a model's given difference always wins below), the maxima
// at 0. Switching to "Higher" or "Lower" from the same level proposes them.
TEST_F(OutdoorDialog, LimitsOverTheModelsAndTheProposedHeightDifference) {
  ObjectList none;
  double init = 0, minAbove = 0, minBelow = 0, maxAbove = 0, maxBelow = 0;
  sys->SetPipingHeightDiff(-7);
  Dlg::CalcHDiffValues(sys, &none, init, minAbove, minBelow, maxAbove, maxBelow);
  EXPECT_EQ((std::vector<double>{init, minAbove, minBelow, maxAbove, maxBelow}),
            (std::vector<double>{-7, 10, -10, 0, 0}));
  EXPECT_DOUBLE_EQ(Dlg::CalcMaxLength(&none), 10);
  EXPECT_DOUBLE_EQ(Dlg::CalcMaxBranchToIndoors(nullptr), 10);
  const std::unique_ptr<ObjectList> models = prj->GetAllowedCachedOUModels(0);
  EXPECT_DOUBLE_EQ(Dlg::CalcMaxLength(models.get()), 165);
  EXPECT_DOUBLE_EQ(Dlg::CalcMaxBranchToIndoors(models.get()), 90);
  Dlg::CalcHDiffValues(sys, models.get(), init, minAbove, minBelow, maxAbove, maxBelow);
  double givenAbove = 10, givenBelow = -10, highAbove = 0, highBelow = 0;
  for (CTObject* o : *models) {
    auto* m = static_cast<Cls_OutdoorUnit*>(o);
    givenAbove = std::max(givenAbove, m->GetMinGivenLevelDiffOUAbove());
    givenBelow = std::max(givenBelow, m->GetMinGivenLevelDiffOUBelow());
    highAbove = std::max(highAbove, m->GetMaxLevelDiffOUAbove());
    highBelow = std::max(highBelow, m->GetMaxLevelDiffOUBelow());
  }
  EXPECT_EQ((std::vector<double>{minAbove, minBelow, maxAbove, maxBelow}),
            (std::vector<double>{givenAbove, givenBelow, highAbove, highBelow}));
  EXPECT_GT(maxAbove, 0);

  sys->SetPipingHeightDiff(0);
  Edit([&](Dlg& d) {
    EXPECT_TRUE(d.Rbn_LayoutSameLevel->isChecked());
    EXPECT_TRUE(d.Txt_PipingHeightDiff->isHidden());
    QTest::mouseClick(d.Rbn_LayoutOutdoorLower, Qt::LeftButton);
    EXPECT_FALSE(d.Txt_PipingHeightDiff->isHidden());
    EXPECT_DOUBLE_EQ(d.Txt_PipingHeightDiff->GetValue(), givenBelow);
    QTest::mouseClick(d.Rbn_LayoutOutdoorHigher, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(d.Txt_PipingHeightDiff->GetValue(), givenAbove);
    QTest::mouseClick(d.Rbn_LayoutSameLevel, Qt::LeftButton);
    EXPECT_TRUE(d.Txt_PipingHeightDiff->isHidden());
    ClickCancel(d);
  });
}

// Unchecking the manual lengths of a system stored with them asks first; only Yes unchecks.
TEST_F(OutdoorDialog, UncheckingManualLengthsAsks) {
  sys->SetManualLengths(true);
  for (const int answer : {TBaseMsg::idNo, TBaseMsg::idYes}) {
    SCOPED_TRACE(answer);
    presenter.Clear();
    presenter.QueueResult(answer);
    Edit([&](Dlg& d) {
      EXPECT_TRUE(d.Chb_ManualLengths->isChecked());
      EXPECT_TRUE(d.Txt_PipingLength->isHidden());
      QTest::mouseClick(d.Chb_ManualLengths, Qt::LeftButton);
      ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10488});
      EXPECT_EQ(presenter.Last().text,
                QStringLiteral("All the piping lenghts you entered may be lost. Continue?"));
      EXPECT_EQ(d.Chb_ManualLengths->isChecked(), answer != TBaseMsg::idYes);
      EXPECT_EQ(d.Txt_PipingLength->isHidden(), answer != TBaseMsg::idYes);
      ClickCancel(d);
    });
  }
}

// Whatever is typed, the placement holds its own values after every reselection and after
// Cancel; the model chosen meanwhile stays.
TEST_F(OutdoorDialog, ReselectionNeverKeepsTheEntries) {
  sys->SetName(QStringLiteral("Roof"));
  sys->SetFamily(1);
  sys->SetSeries(QStringLiteral("KX4"));
  sys->SetSelCombination(100);
  sys->SetCoolOutdoorTemp(35);
  sys->SetHeatOutdoorTemp(-5);
  sys->SetPipingLength(40);
  sys->SetDistBranchToIndoors(10);
  sys->SetPipingHeightDiff(0);
  sys->Update();
  Unit(QStringLiteral("Office"), 5.6, sys);
  auto snapshot = [this] {
    return QStringList{sys->GetName(),
                       sys->GetSeries(),
                       QString::number(sys->GetFamily()),
                       QString::number(sys->GetSelCombination()),
                       QString::number(sys->GetCoolOutdoorTemp()),
                       QString::number(sys->GetHeatOutdoorTemp()),
                       QString::number(sys->GetEvaporatingTemp()),
                       QString::number(sys->GetPipingLength()),
                       QString::number(sys->GetDistBranchToIndoors()),
                       QString::number(sys->GetDistToFuncUnit()),
                       QString::number(sys->GetPipingHeightDiff()),
                       QString::number(sys->GetManualLengths())};
  };
  const QStringList before = snapshot();
  QString modelShown;
  const int code = Edit([&](Dlg& d) {
    Type(d.Txt_Name, QStringLiteral("Other"));
    Type(d.Cmb_CombPerc->lineEdit(), QStringLiteral("130"));
    Type(d.Txt_CoolOutdoorTemp, QStringLiteral("40"));
    EXPECT_EQ(snapshot(), before);
    Type(d.Txt_HeatOutdoorTemp, QStringLiteral("-15"));
    Type(d.Txt_PipingLength, QStringLiteral("120"));
    Type(d.Txt_DistBranchToIndoors, QStringLiteral("50"));
    QTest::mouseClick(d.Rbn_LayoutOutdoorHigher, Qt::LeftButton);
    Type(d.Txt_PipingHeightDiff, QStringLiteral("30"));
    ChooseFamily(d, 2);
    EXPECT_EQ(snapshot(), before);
    modelShown = d.Lbl_Model->text();
    ClickCancel(d);
  });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(snapshot(), before);
  ASSERT_FALSE(modelShown.isEmpty());
  EXPECT_EQ(sys->GetModelName(false), modelShown);  // the cooling-only model chosen last
}

// A selection that fails half-way is told once (not at every keystroke), the labels show no
// stale result, and the entered values still go back.
class FailingSelectionDlg : public TDlgDuvOutPlacement {
public:
  using TDlgDuvOutPlacement::TDlgDuvOutPlacement;
  bool fail = false;

protected:
  void RunModelSelection() override {
    TDlgDuvOutPlacement::RunModelSelection();
    if (fail) throw std::runtime_error("table broken");
  }
};

TEST_F(OutdoorDialog, AFailedReselectionIsToldOnceAndRestoresTheEntries) {
  sys->SetFamily(1);
  sys->SetSeries(QStringLiteral("KX4"));
  sys->SetSelCombination(100);
  sys->SetCoolOutdoorTemp(35);
  Unit(QStringLiteral("Office"), 5.6, sys);
  FailingSelectionDlg dlg(win.get(), prj, false, sys);
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    return Play(d, [&](Dlg& od) {
      EXPECT_FALSE(od.Lbl_Model->text().isEmpty());
      dlg.fail = true;
      Type(od.Txt_CoolOutdoorTemp, QStringLiteral("41"));  // two keystrokes, two reselections
      ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10529});
      EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("table broken")));
      EXPECT_EQ(od.Lbl_Model->text(), QString());
      EXPECT_EQ(od.Lbl_AvaCool->text(), QString());
      EXPECT_DOUBLE_EQ(sys->GetCoolOutdoorTemp(), 35);
      // Working again, and failing again later: told again.
      dlg.fail = false;
      Type(od.Txt_CoolOutdoorTemp, QStringLiteral("36"));
      EXPECT_FALSE(od.Lbl_Model->text().isEmpty());
      dlg.fail = true;
      Type(od.Txt_CoolOutdoorTemp, QStringLiteral("3"));
      EXPECT_EQ(presenter.ShownNumbers(), (std::vector<int>{10529, 10529}));
      ClickCancel(od);
    });
  });
  EXPECT_EQ(RunDialog(dlg), 2);
  EXPECT_DOUBLE_EQ(sys->GetCoolOutdoorTemp(), 35);
}

// The user's check: a heat-pump system of the sample catalogue with three units dropped, a
// header added and the ratio 110, saved; the project tool's recalculation of the file gives
// the model and the actual ratio that the dialog showed.
TEST(UserCheck, OutdoorDialogOfASampleSystem) {
  ClearCatalogCache();
  prjtest::ProjectDb db{QString(), true};
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  InstallProjectDialogs();
  auto win = std::make_unique<CTNolraTamberMainImpl>();
  win->StartWithFactory(db.factory.get(), QString());
  Cls_DuvProject* prj = win->Project();
  ASSERT_NE(prj, nullptr);
  Cls_DuvOutPlacement* sys = prj->CreateOutPlacement(0, 0);
  prj->AddToCache(sys);
  sys->SetName(QStringLiteral("Roof east"));
  sys->SetFamily(1);
  sys->SetSeries(QStringLiteral("KX4"));
  sys->SetSelCombination(100);
  sys->SetManualLengths(false);
  QList<const CTDbObject*> units;
  for (const char* n : {"Office 1", "Office 2", "Meeting", "Reception"}) {
    Cls_DuvIndPlacement* u = prj->CreateIndPlacement();
    prj->AddToCache(u);
    u->SetName(QString::fromLatin1(n));
    u->SetFamily(QStringLiteral("CS"));
    u->GetRoom()->SetRoomDesignTempCooling(26);
    u->GetRoom()->SetRoomDesignRHCooling(50);
    u->GetRoom()->SetRoomDesignTempHeating(20);
    u->GetRoom()->SetRoomCoolCapReqTotal(4.5);
    u->GetRoom()->SetRoomHeatCapReq(5);
    u->Update();
    if (units.size() < 3) units.append(u);
  }
  QString file, modelShown, ratioShown;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    auto* dlg = dynamic_cast<Dlg*>(&d);
    if (!dlg) return 2;
    dlg->show();
    for (int i = 0; i < dlg->Lbx_AvailIU->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = dlg->Lbx_AvailIU->topLevelItem(i);
      it->setSelected(units.contains(TPersObjDialog::ObjectOf(it)));
    }
    QTreeWidgetItem* root = dlg->Tvw_System->topLevelItem(0);
    dlg->Tvw_SystemDragDrop(dlg->Lbx_AvailIU, dlg->Tvw_System->visualItemRect(root).center());
    QTest::mouseClick(dlg->Tvw_System->viewport(), Qt::LeftButton, {},
                      dlg->Tvw_System->visualItemRect(root).center());
    EXPECT_TRUE(dlg->Btn_AddHeader->isVisible() && dlg->Btn_AddHeader->isEnabled());
    QTest::mouseClick(dlg->Btn_AddHeader, Qt::LeftButton);
    dlg->Cmb_CombPerc->lineEdit()->setFocus();
    dlg->Cmb_CombPerc->lineEdit()->selectAll();
    QTest::keyClicks(dlg->Cmb_CombPerc->lineEdit(), QStringLiteral("110"));
    dlg->Txt_Name->setFocus();
    EXPECT_FALSE(dlg->Lbl_Model->text().isEmpty());
    modelShown = dlg->Lbl_Model->text();
    ratioShown = dlg->Lbl_CombPercActual->text();
    file = usercheck::KeepPicture(dlg, QStringLiteral("outdoor-dialog"));
    QTest::mouseClick(dlg->BottomPanel()->Btn_OK(), Qt::LeftButton);
    return dlg->ReturnCode();
  });
  EXPECT_TRUE(sys->Edit(win.get(), false, prj));
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_DOUBLE_EQ(sys->GetSelCombination(), 110);
  EXPECT_EQ(sys->GetConnectedDevices()->Count(), 4);  // three units and the header
  if (usercheck::KeepsPictures()) {
    EXPECT_FALSE(file.isEmpty());
  }
#ifdef TAMBER_PROJECT_TOOL
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString saved = dir.filePath(QStringLiteral("roof.nolra"));
  ASSERT_TRUE(win->SaveProjectTo(saved));
  const testsupport::SToolRun run =
      testsupport::RunTool(QStringLiteral(TAMBER_PROJECT_TOOL), {QStringLiteral("recalc"), saved});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  bool found = false;
  for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    if (o.value(QStringLiteral("type")).toString() != QLatin1String("system")) continue;
    found = true;
    EXPECT_EQ(o.value(QStringLiteral("model")).toString(), modelShown);
    EXPECT_EQ(QString::number(std::nearbyint(o.value(QStringLiteral("ratio")).toDouble())) + '%',
              ratioShown);
  }
  EXPECT_TRUE(found) << run.out.toStdString();
#endif
  win.reset();
  ClearCatalogCache();
}

}  // namespace
