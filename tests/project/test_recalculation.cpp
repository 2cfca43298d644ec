// Recalculating the project, the project tree and its images, the lists, and the
// evaporating-temperature selector.
#include <gtest/gtest.h>

#include <QImage>

#include "ProjectTestDb.h"
#include "catalog/BSBox.h"
#include "catalog/DevicePicture.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/DialogControls.h"
#include "project/IndPlacement.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/ProjectTreeNode.h"
#include "project/ProjectTree.h"

namespace {

// A new project on the sample catalogue with its caches.
struct Sample : prjtest::SampleCatalogueProject {
  // Selects R410A by name among the cached refrigerants, then the group, and stores both before
  // the device series are calculated. The series come last because the tests work with models
  // allowed for this refrigerant and group.
  Sample() {
    for (CTObject* o : CachedRefrigerants)
      if (auto* r = dynamic_cast<CTDbObject*>(o); r->GetName() == QLatin1String("R410A"))
        p->SetRefrigerant(r);
    p->SetOuGroup(QStringLiteral("Aster"));
    p->Update();
    p->CalculateDeviceSeries(CachedOutdoorUnits);
  }
  // Creating a placement and adding it to the project's cache are separate steps. Both helpers do
  // the two together, so the recalculation and the tree find the placement.
  Cls_DuvOutPlacement* System() {
    Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
    p->AddToCache(s);
    return s;
  }
  // An indoor unit, connected below pParent unless it is nullptr.
  Cls_DuvIndPlacement* Unit(Cls_DuvDevicePlacement* pParent) {
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    if (pParent) u->ConnectToDevice(pParent, nullptr);
    return u;
  }
  // The list is destroyed on return while callers go on using the model, so the model has to be
  // owned by the catalogue cache and not by the list. Gives nullptr when no indoor unit is
  // allowed, which callers that need a model check first.
  Cls_IndoorUnit* FirstAllowedIndoor() {
    const std::unique_ptr<ObjectList> models = p->GetAllowedCachedIUModels();
    for (CTObject* o : *models)
      if (auto* iu = dynamic_cast<Cls_IndoorUnit*>(o)) return iu;
    return nullptr;
  }
};

// The tree's nodes in order with their levels.
std::vector<std::pair<int, Cls_DuvDevicePlacement*>> Nodes(const IProjectTreeNode* pNode,
                                                           int nLevel = -1) {
  // Walks depth first, parent before children. The default level -1 stands for the root, which
  // holds no placement of interest: it is left out and its children get level 0. A root with
  // system s1 and its units a and b gives (0, s1), (1, a), (1, b).
  std::vector<std::pair<int, Cls_DuvDevicePlacement*>> v;
  if (nLevel >= 0) v.emplace_back(nLevel, pNode->Placement());
  for (int i = 0; i < pNode->ChildCount(); ++i) {
    auto sub = Nodes(pNode->Child(i), nLevel + 1);
    v.insert(v.end(), sub.begin(), sub.end());
  }
  return v;
}

}  // namespace

// Compares three loose indoor units (automatic, chosen by hand, chosen by hand without a model)
// and a disconnected box with one attached unit, all handled by a single recalculation.
TEST(Recalculation, UnattachedPlacementsAreFlaggedAndLoseTheirModelUnlessChosenByHand) {
  Sample s;
  Cls_IndoorUnit* model = s.FirstAllowedIndoor();
  ASSERT_NE(model, nullptr);
  Cls_DuvIndPlacement* automatic = s.Unit(nullptr);
  // The same model as the manual unit gets below, so only the manual flag can explain why one
  // loses it and the other keeps it.
  automatic->SetDeviceModel(model);
  Cls_DuvIndPlacement* manual = s.Unit(nullptr);
  manual->SetIUManualSelect(true);
  manual->SetDeviceModel(model);
  // A manual unit without model takes the first allowed model of its index, series, family.
  Cls_DuvIndPlacement* manualEmpty = s.Unit(nullptr);
  manualEmpty->SetIUManualSelect(true);
  manualEmpty->SetSelectedCapIx(model->GetCapIndex());
  // Series in lower case and family in upper case: a lookup that respected case could miss the
  // model.
  manualEmpty->SetSeries(model->GetSeries().toLower());
  manualEmpty->SetFamily(model->GetFamily().toUpper());
  Cls_DuvOutPlacement* system = s.System();
  Cls_DuvIndPlacement* attached = s.Unit(system);
  // Starts without an error, so a 10385 found at the end could only come from the recalculation.
  attached->ClearError();
  // A box taken off its system loses its model too.
  Cls_DuvBSBPlacement* box = s.p->CreateBSBPlacement(system, system, 1);
  s.p->AddToCache(box);
  const ObjectList* boxes = s.db.factory->GetCachedObjects(Cls_BSBox::kClassIndex);
  ASSERT_TRUE(boxes && boxes->Count() > 0);
  box->SetDevice(boxes->ItemAs<CTDbObject>(0));
  box->Disconnect();
  // Disconnecting alone leaves the model in place. Without this check the nullptr expected below
  // could be the work of Disconnect instead of the recalculation.
  ASSERT_NE(box->GetCachedModel(), nullptr);

  s.p->RecalculateDevices(&CachedOutdoorUnits, nullptr);

  EXPECT_EQ(box->GetErrorCode(), 10385);
  EXPECT_EQ(box->GetErrorLevel(), 3);
  EXPECT_EQ(box->GetCachedModel(), nullptr);

  for (Cls_DuvIndPlacement* u : {automatic, manual, manualEmpty}) {
    EXPECT_EQ(u->GetErrorCode(), 10385) << u->GetName().toStdString();
    EXPECT_EQ(u->GetErrorLevel(), 3);
    // The first parameter is the qualified name, and the error text is built around it.
    EXPECT_EQ(u->GetErrorParam1(), u->GetQualifiedName());
    EXPECT_EQ(u->GetErrorString(),
              u->GetQualifiedName() + QStringLiteral(" must be connected to an outdoor unit"));
  }
  EXPECT_EQ(automatic->GetCachedModel(), nullptr);
  EXPECT_EQ(manual->GetCachedModel(), model);
  // Only index and series are compared, not the pointer, since another allowed model of the same
  // index, series and family may come first in the list.
  ASSERT_NE(manualEmpty->GetCachedModel(), nullptr);
  auto* chosen = static_cast<Cls_IndoorUnit*>(manualEmpty->GetCachedModel());
  EXPECT_EQ(chosen->GetCapIndex(), model->GetCapIndex());
  EXPECT_EQ(chosen->GetSeries().compare(model->GetSeries(), Qt::CaseInsensitive), 0);
  // Rules out the missing-connection error only; the attached unit may well carry another one.
  EXPECT_EQ(attached->GetErrorCode() == 10385, false);
}

TEST(ProjectTree, ImageIndexes) {
  Sample s;
  Cls_DuvOutPlacement* system = s.System();
  struct Case {
    int family;
    int image;
  };
  // Families 1 and 4 share image 5, the others have one each.
  for (const Case& c : {Case{0, 6}, Case{1, 5}, Case{2, 7}, Case{3, 8}, Case{4, 5}}) {
    system->SetFamily(c.family);
    EXPECT_EQ(Cls_DuvProject::ImageIndexFor(system), c.image) << c.family;
  }
  Cls_DuvBSBPlacement* box = s.p->CreateBSBPlacement(system, system, 1);
  s.p->AddToCache(box);
  EXPECT_EQ(Cls_DuvProject::ImageIndexFor(box), 0);
  EXPECT_EQ(Cls_DuvProject::ImageIndexFor(s.p), 11);
  EXPECT_EQ(Cls_DuvProject::ImageIndexFor(nullptr), -1);
  // A valid object that is no placement is treated like nullptr and gets -1.
  EXPECT_EQ(Cls_DuvProject::ImageIndexFor(s.FirstAllowedIndoor()), -1);  // a catalogue record

  struct Kind {
    Cls_DuvIndPlacement* plac;
    int image;
  };
  for (const Kind& k :
       {Kind{s.p->CreateHuxPlacement(), 16}, Kind{s.p->CreateRuxPlacement(), 13},
        Kind{s.p->CreateQelPlacement(), 17}, Kind{s.p->CreateTovoPlacement(), 20},
        Kind{s.p->CreateVelantPlacement(), 22}, Kind{s.p->CreateHydroboxPlacement(), 24}}) {
    s.p->AddToCache(k.plac);
    EXPECT_EQ(Cls_DuvProject::ImageIndexFor(k.plac), k.image) << k.plac->GetName().toStdString();
  }

  // Indoor units by selection and technical cooling (which counts only with the preference).
  Cls_DuvIndPlacement* u = s.Unit(system);
  struct Ind {
    bool pref, tech, manual;
    int image;
  };
  // All eight combinations of the three flags. Technical cooling changes the image only when
  // preference and flag are both set: 1 becomes 18, and 4 becomes 19 for a unit chosen by hand.
  // With the preference off, {false, true, true} stays at 4.
  for (const Ind& c :
       {Ind{false, false, false, 1}, Ind{false, true, false, 1}, Ind{true, true, false, 18},
        Ind{true, false, false, 1}, Ind{false, false, true, 4}, Ind{false, true, true, 4},
        Ind{true, true, true, 19}, Ind{true, false, true, 4}}) {
    CTPreferences::Values().canUseTechCool = c.pref;
    u->SetTechCooling(c.tech);
    u->SetIUManualSelect(c.manual);
    EXPECT_EQ(Cls_DuvProject::ImageIndexFor(u), c.image) << c.pref << c.tech << c.manual;
  }
  // The preferences are shared by the whole process and the loop ends with this one switched on,
  // so it is reset here to keep it from reaching later tests.
  CTPreferences::Values().canUseTechCool = false;
}

TEST(ProjectTree, ImageForPrefersTheCataloguePicture) {
  Sample s;
  Cls_DuvOutPlacement* system = s.System();
  Cls_DuvIndPlacement* u = s.Unit(system);
  // An indoor model with a picture of its own.
  Cls_IndoorUnit* pictured = nullptr;
  for (CTObject* o : *s.db.factory->GetCachedObjects(Cls_IndoorUnit::kClassIndex)) {
    int cls = 0, obj = 0;
    static_cast<Cls_IndoorUnit*>(o)->GetVisualization_REF(cls, obj);
    // An object id above 0 means that the model refers to a picture record. The first such model
    // is enough.
    if (obj > 0) {
      pictured = static_cast<Cls_IndoorUnit*>(o);
      break;
    }
  }
  ASSERT_NE(pictured, nullptr);
  int cls = 0, obj = 0;
  // Read again because the loop's cls and obj were local to it.
  pictured->GetVisualization_REF(cls, obj);
  auto* vis = static_cast<Cls_Visualization*>(s.db.factory->GetCachedObject(cls, obj));
  ASSERT_NE(vis, nullptr);
  const QImage expected = vis->Graphic1(true)->Image();

  struct LTList : IProjectImageList {
    mutable std::vector<int> asked;
    QImage Image(int nIx) const override {
      asked.push_back(nIx);
      QImage img(nIx + 1, 3, QImage::Format_RGB32);
      img.fill(Qt::red);
      return img;
    }
  } list;
  EXPECT_EQ(Cls_DuvProject::ImageFor(u, pictured, &list), expected);
  // With a picture of the model at hand, the list is not even asked.
  EXPECT_TRUE(list.asked.empty());
  // Without a model picture: the placement's image of the list, none without a list.
  EXPECT_EQ(Cls_DuvProject::ImageFor(u, nullptr, &list).width(), 2);  // index 1
  EXPECT_EQ(list.asked, std::vector<int>{1});
  EXPECT_TRUE(Cls_DuvProject::ImageFor(u, nullptr, nullptr).isNull());
  EXPECT_TRUE(Cls_DuvProject::ImageFor(s.p, nullptr, &list).width() == 12);  // project: 11
  EXPECT_TRUE(Cls_DuvProject::ImageFor(nullptr, nullptr, &list).isNull());
  // The built-in list draws the main kinds only.
  EXPECT_FALSE(ProjectImageList()->Image(1).isNull());
  EXPECT_FALSE(ProjectImageList()->Image(5).isNull());
  EXPECT_FALSE(ProjectImageList()->Image(0).isNull());
  EXPECT_TRUE(ProjectImageList()->Image(12).isNull());
  IProjectImageList* before = SetProjectImageList(&list);
  EXPECT_EQ(ProjectImageList(), &list);
  SetProjectImageList(before);
}

TEST(ProjectTree, ShowsTheSystemsWithTheirStateAndReusesNodes) {
  Sample s;
  Cls_DuvOutPlacement* s1 = s.System();
  Cls_DuvOutPlacement* s2 = s.System();
  Cls_DuvIndPlacement* a = s.Unit(s1);
  Cls_DuvIndPlacement* b = s.Unit(s1);
  Cls_DuvIndPlacement* c = s.Unit(s2);
  Cls_DuvIndPlacement* loose = s.Unit(nullptr);
  CTPlacementTreeView tree;
  // Filling the tree shows what the placements hold and recalculates nothing: the unattached
  // unit has no error yet.
  s.p->ShowInTree(&tree);

  using N = std::vector<std::pair<int, Cls_DuvDevicePlacement*>>;
  EXPECT_EQ(Nodes(&tree.Root()), (N{{0, s1}, {1, a}, {1, b}, {0, s2}, {1, c}}));
  EXPECT_EQ(tree.TopItem(), tree.TopLevelNode(0));
  // Every begin of an update was matched by an end; a depth left above 0 would mean an unfinished
  // update.
  EXPECT_EQ(tree.UpdateDepth(), 0);
  // Counts nodes created: two systems and three attached units. The loose unit has no node.
  EXPECT_EQ(tree.NodesAdded(), 5);
  EXPECT_EQ(loose->GetErrorCode(), 0);
  IProjectTreeNode* nodeA = tree.TopLevelNode(0)->Child(0);
  EXPECT_EQ(nodeA->Text(), a->GetDescriptiveName());
  EXPECT_EQ(nodeA->ImageIndex(), 1);
  EXPECT_EQ(nodeA->SelectedIndex(), 1);
  // The recalculation is a step of its own.
  s.p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
  EXPECT_EQ(loose->GetErrorCode(), 10385);

  // Error and warning states on a refresh without recalculation.
  a->SetError(10385, QString(), QString(), 2);
  b->SetError(10521, QString(), QString(), -1);
  // The last argument false leaves out the recalculation, which could otherwise replace the errors
  // just set by hand.
  Cls_DuvProject::RecalculateAndRefreshTree(&tree, nullptr, &CachedOutdoorUnits, false);
  // Level 2 on a shows as state 3, the 10521 set with level -1 on b as state 10, and c, given no
  // error here, has -1.
  EXPECT_EQ(nodeA->StateIndex(), 3);
  EXPECT_EQ(tree.TopLevelNode(0)->Child(1)->StateIndex(), 10);
  EXPECT_EQ(tree.TopLevelNode(1)->Child(0)->StateIndex(), -1);

  // Refilled after b moved to s2: the nodes at the same positions carry the new placements,
  // the one left over goes, one is appended.
  b->ConnectToDevice(s2, nullptr);
  // Node pointers are kept from before the refill, so the comparisons below prove that nodes are
  // reused and not built again.
  IProjectTreeNode* top0 = tree.TopLevelNode(0);
  IProjectTreeNode* top1 = tree.TopLevelNode(1);
  IProjectTreeNode* nodeC = top1->Child(0);
  s.p->ShowInTree(&tree);
  EXPECT_EQ(Nodes(&tree.Root()), (N{{0, s1}, {1, a}, {0, s2}, {1, c}, {1, b}}));
  EXPECT_EQ(tree.TopLevelNode(0), top0);
  EXPECT_EQ(tree.TopLevelNode(1), top1);
  EXPECT_EQ(top0->Child(0), nodeA);
  EXPECT_EQ(top1->Child(0), nodeC);
  // Five from the first filling plus one for b below s2. Building the tree anew would have added
  // five more.
  EXPECT_EQ(tree.NodesAdded(), 6);

  // One system, expanded, with the selection kept.
  EXPECT_TRUE(Cls_DuvProject::SelectItemInTree(&tree, b));
  Cls_DuvProject::ShowSystemInTree(&tree, s2, true);
  EXPECT_EQ(Nodes(&tree.Root()), (N{{0, s2}, {1, c}, {1, b}}));
  // Checked by placement and not by node, as b now sits below the first top-level node instead of
  // the second.
  EXPECT_EQ(tree.SelectedNode()->Placement(), b);
  EXPECT_EQ(tree.TopItem(), tree.TopLevelNode(0));
  EXPECT_TRUE(static_cast<CTPlacementTreeNode*>(tree.TopLevelNode(0))->IsExpanded());
  // Without a system the tree is emptied, so a later selection finds nothing and reports false.
  Cls_DuvProject::ShowSystemInTree(&tree, nullptr, true);
  EXPECT_EQ(tree.TopLevelCount(), 0);
  EXPECT_FALSE(Cls_DuvProject::SelectItemInTree(&tree, b));
}

TEST(ProjectTree, ConnectionNodesShowTheirPosition) {
  Sample s;
  Cls_DuvOutPlacement* system = s.System();
  Cls_DuvIndPlacement* a = s.Unit(system);
  a->SetDeviceModel(s.FirstAllowedIndoor());
  s.Unit(system);
  CTPlacementTreeView tree;
  IProjectTreeNode* top = Cls_DuvProject::CreateTreeNodeFor(&tree, nullptr, system);
  std::vector<IProjectTreeNode*> conn;
  // A node for the system below the system's own node is a connection node, and its position among
  // its siblings picks the unit it describes. Three nodes for two units cover a unit with a model,
  // one without (0 CI) and a free position, which shows its bare number.
  for (int i = 0; i < 3; ++i) conn.push_back(Cls_DuvProject::CreateTreeNodeFor(&tree, top, system));
  EXPECT_EQ(top->Text(), system->GetDescriptiveName());
  const QString ci = QString::number(a->GetTotalCapIxToDisplay(), 'g', 15);
  EXPECT_EQ(conn[0]->Text(), QStringLiteral("1 - ") + ci + QStringLiteral(" CI"));
  EXPECT_EQ(conn[1]->Text(), QStringLiteral("2 - 0 CI"));
  EXPECT_EQ(conn[2]->Text(), QStringLiteral("3"));
  EXPECT_EQ(conn[2]->ImageIndex(), Cls_DuvProject::ImageIndexFor(system));
}

TEST(ProjectTree, StoreDeviceOrder) {
  Sample s;
  Cls_DuvOutPlacement* s1 = s.System();
  Cls_DuvOutPlacement* s2 = s.System();
  Cls_DuvIndPlacement* a = s.Unit(s1);
  Cls_DuvIndPlacement* b = s.Unit(s1);
  // The view shows s2 before s1 and b before a.
  CTPlacementTreeView tree;
  CTPlacementTreeNode* n2 = tree.Root().AddChild(s2);
  CTPlacementTreeNode* n1 = tree.Root().AddChild(s1);
  n1->AddChild(b);
  n1->AddChild(a);
  n1->AddChild(s1);  // a connection node: no order of its own
  (void)n2;
  // 7 is a number this small tree cannot hand out, so a system that was not renumbered is easy to
  // tell.
  s1->SetSeqNr(7);
  s2->SetSeqNr(7);

  // With false only the units below each system are numbered, from 0 in the order of the view.
  // Both systems keep 7, which also shows that the connection node did not number s1 as third
  // child.
  Cls_DuvProject::StoreDeviceOrder(&tree, false);
  EXPECT_EQ(b->GetSeqNr(), 0);
  EXPECT_EQ(a->GetSeqNr(), 1);
  EXPECT_EQ(s1->GetSeqNr(), 7);
  EXPECT_EQ(s2->GetSeqNr(), 7);
  // With true the top-level nodes are numbered as well: s2 is shown first and gets 0, s1 gets 1.
  Cls_DuvProject::StoreDeviceOrder(&tree, true);
  EXPECT_EQ(s2->GetSeqNr(), 0);
  EXPECT_EQ(s1->GetSeqNr(), 1);
  // Written to the database.
  auto stored = CTDbObject::Cast<Cls_DuvDevicePlacement>(
      s.db.factory->SafeCreateObject(a->TableIndex(), a->GetID()));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetSeqNr(), 1);
  // The sorted list follows the stored numbers, so s2 comes first although s1 was created first.
  const std::unique_ptr<ObjectList> top = s.p->GetAllTopLevelDevicesSorted(true);
  EXPECT_EQ(top->Items(0), s2);
}

TEST(ProjectTree, SelectItemInList) {
  Sample s;
  Cls_DuvOutPlacement* system = s.System();
  CTMessageList list;
  list.AddItem(QStringLiteral("first"), 3, nullptr);
  list.AddItem(QStringLiteral("second"), 3, system);
  list.AddItem(QStringLiteral("third"), 3, system);
  // Two entries refer to the system, and the first of them, index 1, is selected. The failed
  // search further down leaves that selection alone.
  EXPECT_TRUE(Cls_DuvProject::SelectItemInList(&list, system));
  EXPECT_EQ(list.SelectedIndex(), 1);
  EXPECT_FALSE(Cls_DuvProject::SelectItemInList(&list, s.p));
  EXPECT_EQ(list.SelectedIndex(), 1);
}

TEST(EvaporatingTemps, SeveralTemperaturesShowTheCombo) {
  Sample s;
  // A series and family of the sample whose units offer more than one temperature.
  Cls_OutdoorUnit* unit = nullptr;
  // GetNextTE gives the next temperature above its argument, and -273 when there is none, which
  // also serves as the start. The inner call finds the first temperature, the outer one the
  // second. A unit offering only 6 gives 6, then -273, and is passed over.
  for (Cls_OutdoorUnit* u : CachedOutdoorUnits.As<Cls_OutdoorUnit>())
    if (u->GetNextTE(u->GetNextTE(-273)) != -273) {
      unit = u;
      break;
    }
  // Depends on the catalogue's data, so a sample without such a unit skips the test instead of
  // failing it.
  if (!unit) GTEST_SKIP() << "no sample unit with several evaporating temperatures";
  CTComboControl series, family, temps;
  // The series is taken from the item's text, here in another case, while the family comes from
  // the item's data; its text "fam" matches nothing.
  series.AddItem(unit->GetSeries().toLower(), QVariant());
  series.SetSelectedIndex(0);
  family.AddItem(QStringLiteral("fam"), unit->GetFamily());
  family.SetSelectedIndex(0);
  temps.SetLeft(200);
  CTLabelControl label;
  CTButtonControl explain;
  std::vector<double> held;
  Cls_DuvOutPlacement* system = s.System();
  // Set to the second temperature, so that the selected entry has to follow the system and not
  // simply be the first.
  system->SetEvaporatingTemp(unit->GetNextTE(unit->GetNextTE(-273)));
  Cls_DuvProject::FillEvaporatingTemps(system, held, &CachedOutdoorUnits, &series, &family, &temps,
                                       &label, &explain, Qt::black, Qt::blue, 50, 4);
  ASSERT_GT(temps.Count(), 1);
  // held runs parallel to the combo, one temperature for each entry.
  EXPECT_EQ(static_cast<int>(held.size()), temps.Count());
  EXPECT_TRUE(temps.IsVisible());
  EXPECT_TRUE(temps.IsEnabled());
  EXPECT_TRUE(explain.IsVisible());
  EXPECT_EQ(temps.UpdateDepth(), 0);
  EXPECT_EQ(temps.ItemData(temps.SelectedIndex()).toDouble(), system->GetEvaporatingTemp());
  EXPECT_EQ(label.Color(), QColor(Qt::black));
  // Beside a visible combo the label ends 4 pixels before it: with a width of 60 it starts at 200
  // - 60 - 4 = 136. Without the combo it starts at the 50 passed in.
  EXPECT_EQ(label.Left(), 200 - label.Width() - 4);
  int defaults = 0;
  for (int i = 0; i < temps.Count(); ++i)
    defaults += temps.ItemText(i).endsWith(QStringLiteral(" (default)"));
  EXPECT_EQ(defaults, 1);
  // Compares each pair once: no temperature is offered twice.
  for (std::size_t i = 0; i + 1 < held.size(); ++i)
    for (std::size_t j = i + 1; j < held.size(); ++j) EXPECT_NE(held[i], held[j]);

  // No model of the chosen family: the combo goes, the label shows the system's temperature.
  family.Clear();
  // No unit of the sample is expected in family 99, so the same call now has to clear the entries
  // and temperatures left by the first one.
  family.AddItem(QStringLiteral("none"), 99);
  family.SetSelectedIndex(0);
  Cls_DuvProject::FillEvaporatingTemps(system, held, &CachedOutdoorUnits, &series, &family, &temps,
                                       &label, &explain, Qt::black, Qt::blue, 50, 4);
  EXPECT_EQ(temps.Count(), 0);
  EXPECT_TRUE(held.empty());
  EXPECT_FALSE(temps.IsVisible());
  EXPECT_FALSE(explain.IsVisible());
  EXPECT_EQ(label.Text(), Cls_DuvProject::TemperatureStr(system->GetEvaporatingTemp(), true));
  EXPECT_EQ(label.Color(), QColor(Qt::blue));
  EXPECT_EQ(label.Left(), 50);
  // The project is no outdoor placement and has no temperature to show, so the label is emptied.
  Cls_DuvProject::FillEvaporatingTemps(s.p, held, &CachedOutdoorUnits, &series, &family, &temps,
                                       &label, &explain, Qt::black, Qt::blue, 50, 4);
  EXPECT_EQ(label.Text(), QString());
}
