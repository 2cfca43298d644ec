// The ventilation-device dialog played as the user plays it, for Rux, Qel and Tovo devices in
// its three modes (one device, new devices with Add and Close, several devices): what each
// kind shows, the checks, the model kept or replaced, and what OK writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/IndoorUnit.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/Preferences.h"
#include "project/ProjectDialogs.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/DialogPlay.h"
#include "tests/ui/UserCheck.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvIndPlacement.h"
#include "ui/DlgVentilationDevice.h"
#include "ui/MainWindow.h"
#include "ui/ProjectDialogFactory.h"

namespace {

using Dlg = TDlgVentilationDevice;
using dialogplay::ClickCancel;
using dialogplay::ClickOK;
using dialogplay::Type;

enum class EMode { Single, Add, Multiple };
const char* ModeName(EMode m) {
  return m == EMode::Single ? "single" : m == EMode::Add ? "add" : "multiple";
}

class VentilationDialog : public dialogplay::DialogWindowTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
    InstallProjectDialogs();
    CTPreferences::Values().indCondType = 0;
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // The group-address box is offered (where the kind has one); OK sets the project from
    // the preferences again.
    CTPreferences::Values().allIUAddressed = false;
    prj->SetAllIndoorsHaveGroupAddress(false);
  }

  // A new, not yet added device of the kind (class id 228, 256 or 275).
  Cls_DuvIndPlacement* Make(int nKind) {
    Cls_DuvIndPlacement* p = nullptr;
    if (nKind == 228) p = prj->CreateRuxPlacement();
    if (nKind == 256) p = prj->CreateQelPlacement();
    if (nKind == 275) p = prj->CreateTovoPlacement();
    p->SetFamily(nKind == 275 ? QStringLiteral("AK") : QStringLiteral("VU"));
    return p;
  }
  // A device of the project with these design values and its kind's model.
  Cls_DuvIndPlacement* Device(int nKind, const QString& szName, double nDbt = 26) {
    Cls_DuvIndPlacement* p = Make(nKind);
    prj->AddToCache(p);
    p->SetName(szName);
    p->SetDeviceModel(Model(nKind == 228 ? "RUX-080" : nKind == 256 ? "QEL-125" : "TOVO-100"));
    p->SetIUCoolIndoorTemp(nDbt);
    p->SetIUCoolIndoorRH(50);
    p->SetIUHeatIndoorTemp(20);
    p->Update();
    return p;
  }
  static QString ModelName(const Cls_DuvIndPlacement* p) {
    auto* m = dynamic_cast<Cls_IndoorUnit*>(p->GetCachedModel());
    return m ? m->GetName() : QString();
  }

  // Runs the dialog in a mode on devices of a kind: one existing device, new ones made by the
  // kind's maker (pPrepare runs on each new one), or two existing devices. pPlay plays the
  // user. Answers the return code.
  int Run(EMode mode, int nKind, const std::function<void(Dlg&)>& pPlay,
          QList<Cls_DuvIndPlacement*> devices = {},
          const std::function<void(Cls_DuvIndPlacement*)>& pPrepare = {}) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) { return Play(d, pPlay); });
    if (mode == EMode::Add) {
      SPlacementDialogRequest req;
      req.kind = EPlacementDialog::VentilationDevice;
      req.owner = win.get();
      req.project = prj;
      req.maker = [this, nKind, pPrepare] {
        Cls_DuvIndPlacement* p = Make(nKind);
        if (pPrepare) pPrepare(p);
        return p;
      };
      return ExecutePlacementDialog(req);
    }
    if (devices.isEmpty()) {
      devices << Device(nKind, QStringLiteral("D1"));
      if (mode == EMode::Multiple) devices << Device(nKind, QStringLiteral("D2"));
      if (pPrepare)
        for (auto* p : devices) pPrepare(p);
    }
    if (mode == EMode::Single) return devices.first()->Edit(win.get(), false, prj) ? 1 : 2;
    ObjectList list;
    for (auto* p : devices) list.Add(p);
    return Dlg::EditMultiple(win.get(), &list, prj) ? 1 : 2;
  }
  int Play(TBasicDialog& d, const std::function<void(Dlg&)>& pPlay) {
    return dialogplay::Play(d, pPlay, stillOpen);
  }

  int AddedCount() const { return prj->GetCachedDevicePlacementList()->Count(); }
};

constexpr EMode kModes[] = {EMode::Single, EMode::Add, EMode::Multiple};

// What each kind shows, in every mode: Rux and Qel the design temperatures without any
// requirement and the group address; a Tovo neither. OK needs no requirement and writes the
// typed temperature (on a Tovo: only name, family and model count).
TEST_F(VentilationDialog, EachKindShowsItsGroupsAndNeedsNoRequirement) {
  const struct {
    int kind;
    bool design;
  } kinds[] = {{228, true}, {256, true}, {275, false}};
  for (const auto& k : kinds)
    for (EMode mode : kModes) {
      SCOPED_TRACE(testing::Message() << k.kind << ' ' << ModeName(mode));
      presenter.Clear();
      const int before = AddedCount();
      QList<Cls_DuvIndPlacement*> devices;
      if (mode != EMode::Add) {
        devices << Device(k.kind, QStringLiteral("D1"));
        if (mode == EMode::Multiple) devices << Device(k.kind, QStringLiteral("D2"));
      }
      const int code = Run(
          mode, k.kind,
          [&](Dlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Ventilation Device"));
            EXPECT_EQ(d.Grp_Design->isVisible(), k.design);
            EXPECT_EQ(d.Grp_Communication->isVisible(), k.design);
            EXPECT_EQ(d.IsTovo(), !k.design);
            EXPECT_FALSE(d.Txt_CoolCapReqTotal->isVisible());
            EXPECT_FALSE(d.Txt_HeatCapReq->isVisible());
            EXPECT_EQ(d.Txt_Name->isVisible(), mode != EMode::Multiple);
            EXPECT_EQ(d.Pnl_Explain->isVisible(), mode == EMode::Multiple);
            EXPECT_GT(d.Cmb_Model->count(), 0);
            EXPECT_TRUE(d.Btn_SelOptions->isEnabled());
            if (k.design) {
              // Checked as every device starts; the click clears it.
              EXPECT_EQ(d.Chb_HasGroupAddress->checkState(), Qt::Checked);
              Type(d.Txt_CoolIndoorTemp, QStringLiteral("24"));
              d.Chb_HasGroupAddress->setFocus();
              QTest::keyClick(d.Chb_HasGroupAddress, Qt::Key_Space);
            }
            ClickOK(d);
            if (mode == EMode::Add) {
              EXPECT_TRUE(d.isVisible());
              ClickCancel(d);
            }
          },
          devices);
      EXPECT_EQ(code, mode == EMode::Add ? 2 : 1);
      EXPECT_TRUE(presenter.ShownNumbers().empty());
      if (mode == EMode::Add) {
        ASSERT_EQ(AddedCount(), before + 1);
        devices << static_cast<Cls_DuvIndPlacement*>(prj->GetCachedDevicePlacementList()->Last());
      }
      for (Cls_DuvIndPlacement* p : devices) {
        EXPECT_TRUE(p->IsOfClass(k.kind));
        EXPECT_FALSE(ModelName(p).isEmpty());
        if (k.design) {
          EXPECT_DOUBLE_EQ(p->GetIUCoolIndoorTemp(), 24);
          EXPECT_FALSE(p->GetHasGroupAddress());
        }
      }
    }
}

// A stored model that is no longer offered gives the family's first model, a single device
// and a new one alike; OK stores it.
TEST_F(VentilationDialog, AModelNoLongerAllowedGivesTheFirstModel) {
  Cls_IndoorUnit* cassette = nullptr;
  const std::unique_ptr<ObjectList> allowed = prj->GetAllowedCachedIUModels();
  for (CTObject* o : *allowed)
    if (auto* iu = dynamic_cast<Cls_IndoorUnit*>(o); iu && iu->GetFamily() == QLatin1String("CS"))
      cassette = iu;
  ASSERT_NE(cassette, nullptr);
  for (EMode mode : {EMode::Single, EMode::Add}) {
    SCOPED_TRACE(ModeName(mode));
    QList<Cls_DuvIndPlacement*> devices;
    if (mode == EMode::Single) devices << Device(228, QStringLiteral("R1"));
    auto stale = [&](Cls_DuvIndPlacement* p) { p->SetDeviceModel(cassette); };
    for (auto* p : devices) stale(p);
    QString shown;
    Run(
        mode, 228,
        [&](Dlg& d) {
          shown = d.Cmb_Model->currentText();
          EXPECT_EQ(d.Cmb_Model->currentIndex(), 0);
          ClickOK(d);
          if (d.isVisible()) ClickCancel(d);
        },
        devices, stale);
    EXPECT_EQ(shown, QStringLiteral("RUX-080"));
    Cls_DuvIndPlacement* edited =
        mode == EMode::Single
            ? devices.first()
            : static_cast<Cls_DuvIndPlacement*>(prj->GetCachedDevicePlacementList()->Last());
    EXPECT_EQ(ModelName(edited), QStringLiteral("RUX-080"));
  }
}

// A family whose models are none of the device's series leaves the model list empty: OK is
// refused with 5012 for "FCU", the options are disabled, nothing is written or added.
TEST_F(VentilationDialog, AnEmptyModelListRefusesOKForTheModel) {
  for (EMode mode : kModes) {
    SCOPED_TRACE(ModeName(mode));
    presenter.Clear();
    // The family is found without case, the models only by the exact series.
    auto otherSeries = [](Cls_DuvIndPlacement* p) { p->SetSeries(p->GetSeries().toLower()); };
    QWidget* focused = nullptr;
    QList<Cls_DuvIndPlacement*> devices;
    if (mode != EMode::Add) {
      devices << Device(228, QStringLiteral("R1"));
      if (mode == EMode::Multiple) devices << Device(228, QStringLiteral("R2"));
      for (auto* p : devices) {
        otherSeries(p);
        p->Update();
      }
    }
    const int before = AddedCount();
    Run(
        mode, 228,
        [&](Dlg& d) {
          EXPECT_GT(d.Cmb_IUFam->count(), 0);
          EXPECT_EQ(d.Cmb_Model->count(), 0);
          if (mode != EMode::Multiple) {
            EXPECT_FALSE(d.Btn_SelOptions->isEnabled());
          }
          Type(d.Txt_CoolIndoorTemp, QStringLiteral("23"));
          ClickOK(d);
          focused = QApplication::focusWidget();
          EXPECT_EQ(focused, d.Cmb_Model);
        },
        devices, otherSeries);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{5012});
    EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("'FCU'")))
        << presenter.Last().text.toStdString();
    EXPECT_EQ(AddedCount(), before);
    for (auto* p : devices) EXPECT_DOUBLE_EQ(p->GetIUCoolIndoorTemp(), 26);
  }
}

// The design temperatures are range-checked (no requirement is): each refusal keeps the
// dialog open and changes nothing. A Tovo checks only name, family and model.
TEST_F(VentilationDialog, DesignTemperaturesAreRangeChecked) {
  const struct {
    const char* value;
    bool heating;
    const char* text;
  } cases[] = {{"33", false, "DBT > 32"}, {"15", false, "DBT < 16"}, {"25", true, "DBT > 24"}};
  Cls_DuvIndPlacement* rux = Device(228, QStringLiteral("R1"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    presenter.Clear();
    Run(EMode::Single, 228,
        [&](Dlg& d) {
          Type(c.heating ? d.Txt_HeatIndoorTemp : d.Txt_CoolIndoorTemp,
               QString::fromLatin1(c.value));
          ClickOK(d);
        },
        {rux});
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{5011});
    EXPECT_TRUE(presenter.Last().text.contains(QString::fromLatin1(c.text)))
        << presenter.Last().text.toStdString();
    EXPECT_DOUBLE_EQ(rux->GetIUCoolIndoorTemp(), 26);
  }
  // A Tovo has no design temperatures to check: its stored ones, out of range, pass.
  Cls_DuvIndPlacement* tovo = Device(275, QStringLiteral("T1"), 40);
  presenter.Clear();
  EXPECT_EQ(Run(EMode::Single, 275, [&](Dlg& d) { ClickOK(d); }, {tovo}), 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_DOUBLE_EQ(tovo->GetIUCoolIndoorTemp(), 40);
}

// Several devices: a differing DBT and group address are marked (the box grayed); untouched
// they stay each device's own, while the heating DBT typed goes to both.
TEST_F(VentilationDialog, SeveralDevicesKeepTheirDifferingValues) {
  Cls_DuvIndPlacement* a = Device(256, QStringLiteral("Q1"), 26);
  Cls_DuvIndPlacement* b = Device(256, QStringLiteral("Q2"), 24);
  a->SetHasGroupAddress(false);
  a->Update();
  b->SetHasGroupAddress(true);
  b->Update();
  const int code = Run(EMode::Multiple, 256,
                       [&](Dlg& d) {
                         EXPECT_TRUE(TDlgDuvIndPlacement::IsMarked(d.Txt_CoolIndoorTemp));
                         EXPECT_FALSE(TDlgDuvIndPlacement::IsMarked(d.Txt_CoolIndoorRH));
                         EXPECT_EQ(d.Chb_HasGroupAddress->checkState(), Qt::PartiallyChecked);
                         Type(d.Txt_HeatIndoorTemp, QStringLiteral("21"));
                         ClickOK(d);
                       },
                       {a, b});
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_DOUBLE_EQ(a->GetIUCoolIndoorTemp(), 26);
  EXPECT_DOUBLE_EQ(b->GetIUCoolIndoorTemp(), 24);
  EXPECT_DOUBLE_EQ(a->GetIUHeatIndoorTemp(), 21);
  EXPECT_DOUBLE_EQ(b->GetIUHeatIndoorTemp(), 21);
  EXPECT_FALSE(a->GetHasGroupAddress());
  EXPECT_TRUE(b->GetHasGroupAddress());
}

// Add, Add, Close: two Rux devices in the project and in the main window's indoor list, the
// third, prepared after the last Add, gone from the database.
TEST_F(VentilationDialog, AddAddCloseKeepsTwoDevices) {
  QStringList names;
  const int code = Run(EMode::Add, 228, [&](Dlg& d) {
    EXPECT_TRUE(d.IsNew());
    EXPECT_EQ(d.BottomPanel()->Btn_OK()->text(), QStringLiteral("&Add"));
    EXPECT_EQ(d.BottomPanel()->Btn_OK()->toolTip(), QStringLiteral("Add a ventilation device"));
    EXPECT_EQ(d.BottomPanel()->Btn_Cancel()->text(), QStringLiteral("&Close"));
    for (int i = 0; i < 2; ++i) {
      names << d.Txt_Name->text();
      ClickOK(d);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), d.Txt_Name);
    }
    names << d.Txt_Name->text();
    EXPECT_NE(names[2], names[1]);
    ClickCancel(d);
  });
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  ASSERT_EQ(AddedCount(), 2);
  EXPECT_EQ(prj->GetCachedDevicePlacementList()->ItemAs<Cls_DuvIndPlacement>(0)->GetName(),
            names[0]);
  EXPECT_EQ(prj->GetCachedDevicePlacementList()->ItemAs<Cls_DuvIndPlacement>(1)->GetName(),
            names[1]);
  ASSERT_NE(win->Lvw_IU, nullptr);
  EXPECT_EQ(win->Lvw_IU->topLevelItemCount(), 2);
  std::unique_ptr<ObjectList> stored = prj->GetAllDuvDevicePlacement();
  EXPECT_EQ(stored->Count(), 2);
  ObjectList::ReleaseList(stored);
}

}  // namespace

TEST(UserCheck, TheVentilationDialogOfARuxDevice) {
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  ClearCatalogCache();
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  CTPreferences::Values().indCondType = 0;
  {
    CTNolraTamberMainImpl win;
    win.StartWithFactory(db.factory.get(), QString());
    Cls_DuvProject* prj = win.Project();
    ASSERT_NE(prj, nullptr);
    prj->SetAllIndoorsHaveGroupAddress(false);
    Cls_DuvIndPlacement* rux = prj->CreateRuxPlacement();
    prj->AddToCache(rux);
    rux->SetFamily(QStringLiteral("VU"));
    rux->SetName(QStringLiteral("Rux 1"));
    rux->SetIUCoolIndoorTemp(26);
    rux->SetIUCoolIndoorRH(50);
    rux->SetIUHeatIndoorTemp(20);
    rux->Update();
    TDlgVentilationDevice dlg(&win, {}, prj, rux);
    dlg.Prepare();
    EXPECT_TRUE(dlg.Grp_Design->isVisibleTo(&dlg));
    const QString file = usercheck::KeepPicture(&dlg, QStringLiteral("ventilation-dialog"));
    if (usercheck::KeepsPictures()) {
      EXPECT_FALSE(file.isEmpty());
    }
  }
  ClearCatalogCache();
}
