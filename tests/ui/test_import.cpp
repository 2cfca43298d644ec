// Import on the sample catalogue: every outdoor system of the chosen file comes into the open
// project with its units, models, rooms, controller arrangement and piping; the open project
// keeps its own systems, name and file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

#include "base/ScriptedMessagePresenter.h"
#include "catalog/IndoorUnit.h"
#include "catalog/Refrigerant.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "tests/project/ProjectTestDb.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"
#ifdef TAMBER_HAVE_PIPING
#include "piping/PipingNode.h"
#endif

using prjtest::ProjectDb;

namespace {

// Runs Import from end to end on a sample catalogue: a source project is built in the window and
// saved, New replaces it with an empty one, and the saved file is imported through a scripted file
// dialog. The helpers work on whichever project is open at the time, so Prepare has to be called
// again after New. What is to be compared later is taken out of the source as plain names and
// lengths before New, since its objects belong to a project that is no longer open. The catalogue
// cache is shared by the whole process and is emptied before and after each test.
class Import : public ::testing::Test {
protected:
  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    ASSERT_TRUE(dir.isValid());
    win = std::make_unique<CTNolraTamberMainImpl>();
    win->StartWithFactory(db.factory.get(), QString());
    ASSERT_NE(win->Project(), nullptr);
  }
  void TearDown() override {
    win.reset();
    ClearCatalogCache();
  }

  // The open project named, on R410A and the group of the sample's air-cooled units.
  Cls_DuvProject* Prepare(const QString& szName) {
    Cls_DuvProject* p = win->Project();
    p->SetName(szName);
    p->SetProjectReference(QStringLiteral("R-1"));
    p->SetClientName(QStringLiteral("Client"));
    // The refrigerant is looked up by name in the loaded catalogue; if none matched, the project
    // would keep the one it has.
    for (Cls_Refrigerant* r : CachedRefrigerants.As<Cls_Refrigerant>())
      if (r->GetName() == QStringLiteral("R410A")) p->SetRefrigerant(r);
    p->SetOuGroup(QStringLiteral("Aster"));
    p->Update();
    // Comes after the refrigerant and the group are set and stored, so that the series are worked
    // out for those values.
    p->CalculateDeviceSeries(CachedOutdoorUnits);
    return p;
  }
  // In these tests family 1 goes with the heat-pump systems and family 0 with the heat-recovery
  // system.
  Cls_DuvOutPlacement* System(int nFamily, const char* szSeries) {
    Cls_DuvProject* p = win->Project();
    Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
    s->SetFamily(nFamily);
    s->SetSeries(QString::fromLatin1(szSeries));
    s->SetSelCombination(100);
    s->Update();
    p->AddToCache(s);
    return s;
  }
  // The parent may be a system, a box or null; null leaves the unit in the project below no
  // system.
  Cls_DuvIndPlacement* Unit(Cls_DuvDevicePlacement* pParent, const char* szModel) {
    Cls_DuvProject* p = win->Project();
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    u->ConnectToDevice(pParent, nullptr);
    u->SetIUManualSelect(true);
    // Names are compared without surrounding blanks. The search does not stop at a match, so of
    // two models with the same name the later one would be kept.
    for (CTObject* o : *db.factory->GetCachedObjects(Cls_IndoorUnit::kClassIndex))
      if (auto* m = static_cast<CTDbObject*>(o); m->GetName().trimmed() == QLatin1String(szModel))
        u->SetDeviceModel(m);
    // An unknown model name would otherwise go unnoticed and make later comparisons of models
    // meaningless.
    EXPECT_NE(u->GetCachedModel(), nullptr) << szModel;
    u->Update();
    return u;
  }
  // Walks the tree below a device depth first and lists the model names of the indoor units. A box
  // adds no name of its own, but its units are found by the recursion: three boxes with one unit
  // each give three names. A unit without a model adds an empty name, so the count stays right.
  static QStringList Models(Cls_DuvDevicePlacement* pDev) {
    QStringList v;
    for (Cls_DuvDevicePlacement* c : pDev->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
      const CTDbObject* m = c->GetCachedModel();
      if (dynamic_cast<Cls_DuvIndPlacement*>(c)) v << (m ? m->GetName().trimmed() : QString());
      v << Models(c);
    }
    return v;
  }
  // Gives the branch lengths in ascending order, so two systems compare equal whatever order their
  // nodes come in. Built without piping, it returns an empty list and the comparison holds
  // trivially.
  static std::vector<double> Lengths(Cls_DuvOutPlacement* s) {
    std::vector<double> v;
#ifdef TAMBER_HAVE_PIPING
    s->ClearPiping();
    // The node list can be null, which gives no lengths.
    if (ObjectList* nodes = s->GetPipingNodes())
      for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>()) v.push_back(n->GetBranchLength());
    std::sort(v.begin(), v.end());
#else
    (void)s;
#endif
    return v;
  }

  ProjectDb db{QString(), true};
  QTemporaryDir dir;
  CTScriptedMessagePresenter presenter;
  // Keeps the presenter's address, so the presenter is declared before it.
  CTMessagePresenterGuard guard{&presenter};
  CTScriptedFileChooser chooser;
  std::unique_ptr<CTNolraTamberMainImpl> win;
};

}  // namespace

TEST_F(Import, CopiesEverySystemOfTheFileIntoTheOpenProject) {
  // The file: a heat-pump system of four units, the second sharing the first one's remote
  // controller, with lengths on its piping; a heat-recovery system with three units behind
  // boxes.
  Prepare(QStringLiteral("Source"));
  Cls_DuvOutPlacement* hp = System(1, "KX4");
  Cls_DuvIndPlacement* first = Unit(hp, "CSA63");
  Cls_DuvIndPlacement* second = Unit(hp, "CSA50");
  // A link between two units of the file. The copy has to point to the copied first unit, so the
  // stored reference cannot simply be taken over.
  second->SetControllingIndoor(first);
  second->Update();
  Unit(hp, "CSA80");
  Unit(hp, "CSA63");
  Cls_DuvOutPlacement* hr = System(0, "KR4");
  for (const char* m : {"CSA63", "CSA63", "CSA50"}) {
    Cls_DuvBSBPlacement* box = win->Project()->CreateBSBPlacement(hr, hr, 0);
    // The box is in the project before a unit is connected to it.
    win->Project()->AddToCache(box);
    Unit(box, m);
  }
#ifdef TAMBER_HAVE_PIPING
  // The lengths run 4, 5, 6 and so on, so each node has its own and a length lost in the copy
  // shows up.
  double len = 4;
  for (Cls_DuvPipingNode* n : hp->GetPipingNodes()->As<Cls_DuvPipingNode>()) {
    n->SetBranchLength(len++);
    n->Update();
  }
#endif
  const std::vector<double> hpLengths = Lengths(hp);
  const QStringList hpModels = Models(hp), hrModels = Models(hr);
  // Guards the later comparison, which two empty lists would pass as well.
  ASSERT_EQ(hpModels.size(), 4);
  const QString file = dir.filePath(QStringLiteral("Systems.nolra"));
  ASSERT_TRUE(win->SaveProjectTo(file));
  win->Btn_NewClick();

  // The open project has a system of its own.
  Cls_DuvProject* p = Prepare(QStringLiteral("Target"));
  // A system already in the target shows that Import adds to the project, and it takes up names
  // and numbers that the copies must avoid.
  Cls_DuvOutPlacement* own = System(1, "KX4");
  Unit(own, "CSA80");
  Unit(own, "CSA80");
  Unit(own, "CSA100");
  // Building the target marked it modified; cleared here, the flag found after the import can only
  // come from the import.
  win->SetProjectModified(false);
  presenter.Clear();
  chooser.Answer(file);
  win->Btn_ImportClick();

  EXPECT_TRUE(presenter.ShownBoxes().empty())
      << (presenter.ShownBoxes().empty() ? std::string() : presenter.Last().text.toStdString());
  ASSERT_EQ(win->Project(), p);
  EXPECT_EQ(p->GetName(), QStringLiteral("Target"));
  // The target was never saved, and it must not take over the name of the imported file, or a
  // later save would overwrite that file.
  EXPECT_TRUE(win->ProjectFileName().isEmpty());
  EXPECT_TRUE(win->IsProjectModified());

  std::unique_ptr<ObjectList> top = p->GetAllTopLevelDevicesSorted(false);
  ASSERT_EQ(top->Count(), 3);  // the systems only: nothing is left unconnected
  Cls_DuvOutPlacement *hpCopy = nullptr, *hrCopy = nullptr;
  for (Cls_DuvOutPlacement* s : top->As<Cls_DuvOutPlacement>()) {
    // Each system must belong to the factory of the open project, not to one opened for the source
    // file.
    ASSERT_EQ(s->GetFactory(), db.factory.get());
    // The conditional picks the variable that is assigned: family 0 goes to hrCopy, any other to
    // hpCopy. The target's own system is skipped.
    if (s != own) (s->GetFamily() == 0 ? hrCopy : hpCopy) = s;
  }
  ASSERT_NE(hpCopy, nullptr);
  ASSERT_NE(hrCopy, nullptr);
  EXPECT_EQ(hpCopy->GetSeries(), QStringLiteral("KX4"));
  EXPECT_EQ(hrCopy->GetSeries(), QStringLiteral("KR4"));
  EXPECT_EQ(Models(hpCopy), hpModels);
  EXPECT_EQ(Models(hrCopy), hrModels);
  ASSERT_EQ(hrCopy->GetConnectedDevices()->Count(), 3);
  for (Cls_DuvDevicePlacement* box : hrCopy->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    EXPECT_NE(dynamic_cast<Cls_DuvBSBPlacement*>(box), nullptr);
  EXPECT_EQ(Lengths(hpCopy), hpLengths);

  // The second copied unit shares the remote controller of the first copied unit.
  auto* firstCopy = hpCopy->GetConnectedDevices()->ItemAs<Cls_DuvIndPlacement>(0);
  auto* secondCopy = hpCopy->GetConnectedDevices()->ItemAs<Cls_DuvIndPlacement>(1);
  int cc = 0, co = 0;
  // Yields the class and the number of the controlling unit. The number has to be the copied
  // unit's new one.
  secondCopy->GetControllingIndoor_REF(cc, co);
  EXPECT_EQ(co, firstCopy->GetID());
  // Indoor numbers follow the three the project had.
  EXPECT_GE(firstCopy->GetIuSeqNr(), 3);

  // Names stay unique in the project (within a class; the indoor-side kinds share one
  // numbering).
  QStringList names;
  // Each name gets its class number in front, as in "0:" and the name, with 0 for all indoor-side
  // kinds. Equal names in different classes therefore do not clash, while those of the indoor side
  // do.
  for (Cls_DuvDevicePlacement* d : p->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
    names << QString::number(dynamic_cast<Cls_DuvIndPlacement*>(d) ? 0 : d->TableIndex()) +
                 QLatin1Char(':') + d->GetName();
  // removeDuplicates returns how many entries it took out, so 0 means that all were different.
  EXPECT_EQ(names.removeDuplicates(), 0) << names.join(QLatin1Char(' ')).toStdString();

  // Every system recalculates without an error of the highest level.
  for (Cls_DuvOutPlacement* s : top->As<Cls_DuvOutPlacement>())
    s->CalculateOutdoorDevice(&CachedOutdoorUnits, nullptr, false);
  // Errors of a lower level are allowed; the sample systems need not be free of them.
  for (Cls_DuvDevicePlacement* d : p->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
    EXPECT_LT(d->GetErrorLevel(), 3)
        << d->GetName().toStdString() << ": " << d->GetErrorString().toStdString();
}

TEST_F(Import, AFileWithLooseUnitsCopiesNothing) {
  Prepare(QStringLiteral("Loose"));
  Cls_DuvOutPlacement* s = System(1, "KX4");
  Unit(s, "CSA63");
  Unit(nullptr, "CSA50");  // in the project, below no system
  const QString file = dir.filePath(QStringLiteral("Loose.nolra"));
  ASSERT_TRUE(win->SaveProjectTo(file));
  win->Btn_NewClick();

  Cls_DuvProject* p = Prepare(QStringLiteral("Target"));
  win->SetProjectModified(false);
  presenter.Clear();
  chooser.Answer(file);
  win->Btn_ImportClick();
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10397});
  EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("'Loose.nolra'")));
  // The complete system in the file is not copied either: one loose unit stops the whole import.
  EXPECT_EQ(p->GetCachedDevicePlacementList()->Count(), 0);
  EXPECT_FALSE(win->IsProjectModified());
}

TEST_F(Import, CopiedSystemsOfAnotherSeriesMoveToTheProjectsSeries) {
  // A system of the other refrigerant's series, in a file of its own.
  Prepare(QStringLiteral("Other"));
  Unit(System(1, "KM2"), "CSA63");
  const QString file = dir.filePath(QStringLiteral("Other.nolra"));
  ASSERT_TRUE(win->SaveProjectTo(file));
  win->Btn_NewClick();

  Cls_DuvProject* p = Prepare(QStringLiteral("Target"));
  // The series must be one the target does not offer, or there would be nothing to move.
  ASSERT_FALSE(p->GetAllowedOUSeries(0).contains(QStringLiteral("KM2")));
  chooser.Answer(file);
  win->Btn_ImportClick();
  std::unique_ptr<ObjectList> top = p->GetAllTopLevelDevicesSorted(true);
  ASSERT_EQ(top->Count(), 1);
  const QString series = top->ItemAs<Cls_DuvOutPlacement>(0)->GetSeries();
  // Which series is chosen is left open; it only has to be one that the project allows.
  EXPECT_TRUE(p->GetAllowedOUSeries(0).contains(series)) << series.toStdString();
}
