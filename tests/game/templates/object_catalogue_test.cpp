// The object catalogue: its rows as data, what applying them does to a registry that template
// files filled before, and the particle-effect templates.
#include "game/templates/object_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/templates/editor_registry.h"
#include "game/templates/type_ids.h"

namespace {

using namespace Game;

// Tests each row of the table, the per-effect-file row among them, so a predicate meant for fixed
// rows must exclude that row itself, as the count of null resources does.
int CountIf(auto&& predicate) {
  int n = 0;
  for (const CatalogueRow& row : ObjectCatalogueRows()) n += predicate(row) ? 1 : 0;
  return n;
}

// The template class of a record, by its type id.
std::string ClassOf(const Editor& record) { return kTypeRows[record.GetTypeId()].templateClass; }

// GoogleTest builds a new fixture object for each test, so no test sees another's registry. A test
// that wants templates from files calls ReadTemplates before Apply, because Apply works on what
// the registry holds at that moment.
class ObjectCatalogueTest : public ::testing::Test {
 protected:
  // The template file's records, read into the registry as at start-up.
  void ReadTemplates(std::string_view xml) {
    // The size is passed along because a string_view need not end in a zero byte.
    EditorsXmlReader reader;
    reader.LoadMemory(xml.data(), xml.size(), "templates");
    registry.ReadRecords(reader);
  }
  // With the default empty list the per-effect-file row yields no template, and only the 612 fixed
  // rows take effect.
  void Apply(std::vector<const char*> effectFiles = {}) {
    Array<String> files;
    for (const char* f : effectFiles) files.Append(String(f));
    ApplyObjectCatalogue(registry, files);
  }
  // The cast of a null pointer is null, so a missing key and a record that is no ObjectEditor both
  // come back as nullptr.
  ObjectEditor* Find(std::string_view name) const { return dynamic_cast<ObjectEditor*>(registry.FindEditor(name)); }

  EditorRegistry registry;
};

// Looks at the table alone, without a registry, so a failure here points at the rows and not at
// how they are applied.
TEST_F(ObjectCatalogueTest, TheRowsCountAsTheCatalogueSays) {
  const auto rows = ObjectCatalogueRows();
  // An ASSERT, because the indices below would be out of range in a shorter table. 613 is 612
  // fixed rows and the one row for effect files.
  ASSERT_EQ(rows.size(), 613u);
  EXPECT_EQ(CountIf([](const CatalogueRow& r) { return r.perEffectFile; }), 1);
  // Indices start at 0, so rows[364] is the 365th row. Its two neighbours are checked as well,
  // which pins its place in the order: a row inserted or removed before it shows up here.
  ASSERT_TRUE(rows[364].perEffectFile) << "row 365";
  EXPECT_STREQ(rows[363].name, "Obejcts\\Lily2");
  EXPECT_STREQ(rows[365].name, "Objects\\Particles\\Decoration\\Wisps");
  // The trailing backslash matters: the name is a prefix to which an effect title is added, so
  // "fire" ends up under "Objects\Particles\Edit\fire".
  EXPECT_STREQ(rows[364].name, "Objects\\Particles\\Edit\\");
  EXPECT_STREQ(rows[364].templateClass, "EditParticlesObjectEditor");

  // A null resource means that the template's resource name is its own key. The effect row is left
  // out because its templates take the effect title instead. The same 292 comes back in the next
  // test, counted on the applied templates.
  EXPECT_EQ(CountIf([](const CatalogueRow& r) { return !r.perEffectFile && r.resource == nullptr; }), 292);
  EXPECT_EQ(CountIf([](const CatalogueRow& r) { return r.setsVariant; }), 525);

  std::set<std::string_view> names;
  std::map<std::string, int> perClass;
  for (const CatalogueRow& row : rows) {
    // insert reports false for a name already in the set. Names must be unique because they are
    // the registry's keys: a repeated one would meet the first row's template, and fewer than 612
    // would result.
    EXPECT_TRUE(names.insert(row.name).second) << "twice: " << row.name;
    EXPECT_FALSE(std::string_view(row.name).empty());
    ++perClass[row.templateClass];
  }
  EXPECT_EQ(perClass.size(), 133u);
  // Every class not listed here has one row.
  const std::map<int, std::vector<std::string>> kSeveral = {
      {181, {"DecorationEditor"}},
      {68, {"BridgeEditor"}},
      {36, {"PontoonEditor"}},
      {33, {"GeyserEditor"}},
      {15, {"RopeBridgeEditor"}},
      {12, {"MapAttractionEditor"}},
      {11, {"BearFeederEditor"}},
      {10, {"StatueFragmentEditor", "TreeEditor", "RoadWebEditor"}},
      {8, {"FishingNetEditor"}},
      {7, {"RoadWoodsEditor"}},
      {6, {"CaveEntranceEditor", "TimeArtefactEditor", "HouseEditor", "FoodFactoryEditor", "ObjectEditor"}},
      {5, {"QuestPresentEditor", "HiddenPathEditor", "FireEditor"}},
      {4, {"StonePillarEditor", "SantaDeerEditor", "TotemEditor", "ShuttleStationEditor", "CrystalEditor"}},
      {3, {"DecorationNPCEditor", "QuestToolEditor", "WaymarkEditor", "WheatFieldEditor", "QuestFlowersEditor",
           "WallHoleEditor", "RoadSnowEditor", "BearObstacleEditor", "RoadPitEditor", "RoadStoneEditor",
           "DecorationButterflyEditor", "StoneFallEditor"}},
      {2, {"QuestChestEditor", "GateEditor", "WallHoleLakeEditor", "WorkerEditor", "LilyEditor",
           "DecorationGooseEditor", "DecorationRabbitEditor", "BrokenTowerEditor", "SpiderObstacleEditor",
           "CaveDoorEditor", "RoomTopEditor", "MagicSignEditor", "KeepWallHoleEditor", "FireStoneEditor",
           "SuperSpiderEditor"}},
  };
  // Turns the table round, from count to classes into class to count. It names 52 classes with 532
  // rows together; the other 81 of the 133 classes have one row each, which makes 613. A new row
  // has to keep these sums in step.
  std::map<std::string, int> expected;
  for (const auto& [count, classes] : kSeveral) {
    for (const std::string& c : classes) expected[c] = count;
  }
  for (const auto& [templateClass, count] : perClass) {
    const auto it = expected.find(templateClass);
    EXPECT_EQ(count, it == expected.end() ? 1 : it->second) << templateClass;
  }
}

// On an empty registry every row leaves a template of its class under its key: 612 and one per
// effect title, the classes told apart by their type ids.
TEST_F(ObjectCatalogueTest, EveryRowLeavesATemplateOfItsClass) {
  // A title is the file name without folder and extension, so the two fire.pyro files share one
  // title and three files give two templates.
  Apply({"data\\particles\\fire.pyro", "data\\old\\fire.pyro", "smoke.pyro"});
  EXPECT_EQ(registry.nameMap.Count(), 612 + 2);
  EXPECT_EQ(registry.RetiredCount(), 0);
  std::map<std::string, int> perClass;
  int same = 0;
  for (const auto& entry : registry.nameMap) {
    // The class comes from the record's own type id and not from the row, so this counts what was
    // really created.
    ++perClass[ClassOf(*entry.value)];
    const auto* t = dynamic_cast<const ObjectEditor*>(entry.value.get());
    ASSERT_NE(t, nullptr) << entry.key.View();
    EXPECT_EQ(t->name, entry.key.View());
    // Counts the rows without a resource of their own from the other side. Effect templates add
    // nothing, since "fire" differs from "Objects\Particles\Edit\fire".
    same += t->resourceName == entry.key.View() ? 1 : 0;
  }
  EXPECT_EQ(same, 292);
  EXPECT_EQ(perClass["DecorationEditor"], 181);
  EXPECT_EQ(perClass["BridgeEditor"], 68);
  EXPECT_EQ(perClass["PontoonEditor"], 36);
  EXPECT_EQ(perClass["GeyserEditor"], 33);
  // One row, but two templates: this count follows the number of titles and not the catalogue.
  EXPECT_EQ(perClass["EditParticlesObjectEditor"], 2);
  EXPECT_EQ(perClass["ObjectEditor"], 6);
  for (const CatalogueRow& row : ObjectCatalogueRows()) {
    // This row's name is only a prefix, so no template can be looked up under it.
    if (row.perEffectFile) continue;
    const ObjectEditor* t = Find(row.name);
    ASSERT_NE(t, nullptr) << row.name;
    EXPECT_EQ(ClassOf(*t), row.templateClass) << row.name;
  }
}

// Keys and resource names are compared letter by letter, odd spellings included. The two may
// differ in letter case, underscores or the whole path, so neither can be worked out from the
// other: "Objects\MainBuilding" uses "Objects\main".
TEST_F(ObjectCatalogueTest, ResourceNamesAndVariantsStandAsWritten) {
  Apply();
  struct Case {
    const char* name;
    const char* resource;
    int32_t variant;  // 0 where the row sets none
  };
  // Variants may be negative and may be shared: the pontoon cases run from -1 at 30 degrees to -6
  // at 150, while the three RopeBridge_30 keys all have 1 and differ only in their resource.
  const Case cases[] = {
      {"Objects\\LevelCompletedWorkerZone", "Objects\\LevelCompletedWorkerZone", 0},
      {"Objects\\MainBuilding", "Objects\\main", 0},
      {"Objects\\Buildings\\House1", "Objects\\Buildings\\house1", 0},
      {"Objects\\level23_waterfall_0", "Objects\\level_23_waterfall_0", 3000},
      {"Objects\\_crystal", "Objects\\blue_crystal", 2},
      {"Obejcts\\Geyser_0", "Objects\\Geyser_0", 0},
      {"Objects\\Trees\\Oak", "Objects\\trees\\tree_1", 1},
      {"Objects\\Gates\\TurtorialEndGate_decor", "Objects\\Gates\\TurtorialEndGate_decor", -1},
      {"Objects\\ShuttleStation_revert", "Objects\\ShuttleStation_revert", -1},
      {"Objects\\ShuttleStation_150_revert", "Objects\\ShuttleStation_150_revert", -2},
      {"Objects\\Pontoon_30_r", "Objects\\Pontoon_30_r", -1},
      {"Objects\\Pontoon_45_r_b", "Objects\\Pontoon_45_r_b", -2},
      {"Objects\\Pontoon_60_r_c", "Objects\\Pontoon_60_r_c", -3},
      {"Objects\\Pontoon_120_r", "Objects\\Pontoon_120_r", -4},
      {"Objects\\Pontoon_135_r_b", "Objects\\Pontoon_135_r_b", -5},
      {"Objects\\Pontoon_150_r_c", "Objects\\Pontoon_150_r_c", -6},
      {"Objects\\RopeBridge_30", "Objects\\RopeBridge_30", 1},
      {"Objects\\RopeBridge_30_b", "Objects\\RopeBridge_30_b", 1},
      {"Objects\\RopeBridge_30_c", "Objects\\RopeBridge_30_c", 1},
      {"Objects\\Human", "skarnd\\idle", 0},
  };
  for (const Case& c : cases) {
    const ObjectEditor* t = Find(c.name);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(t->resourceName, c.resource) << c.name;
    EXPECT_EQ(t->variant, c.variant) << c.name;
  }
  // This spelling differs from the key "Objects\Buildings\House1" only in letter case, and the
  // lookup still finds nothing.
  EXPECT_EQ(registry.FindEditor("Objects\\buildings\\house1"), nullptr) << "keys are exact";
  EXPECT_EQ(registry.FindEditor("Objects\\Gates\\TutorialEndGate_decor"), nullptr);
  EXPECT_EQ(registry.FindEditor("Objects\\Geyser_0"), nullptr) << "the key is \"Obejcts\\Geyser_0\"";
}

// What the template files gave: kept for a template of the row's class (and, for a row of the plain
// class, of any class), lost for one of another class, which gives way to a fresh template.
TEST_F(ObjectCatalogueTest, TemplatesFromFilesStayWhenTheirClassMatches) {
  // In a raw string a backslash stands for itself, so these names equal the doubled ones in the
  // ordinary literals below. Type 9 creates a TreeEditor and type 7 a BridgeEditor.
  ReadTemplates(R"(<editors>
    <editor name="Objects\Trees\Oak" type="9" hotspotx="0,25" hotspoty="0,9" touchx="-30" touchwidth="60"
            touchheight="90"/>
    <editor name="Objects\ship_comics" type="7" depth="3"/>
    <editor name="Objects\LevelCompletedWorkerZone" type="98" depth="2"/>
  </editors>)");
  // The pointers are taken before Apply so that the checks below can tell the same object from an
  // equal replacement.
  auto* oak = dynamic_cast<TreeEditor*>(Find("Objects\\Trees\\Oak"));
  auto* ship = dynamic_cast<BridgeEditor*>(Find("Objects\\ship_comics"));
  ASSERT_TRUE(oak && ship);
  Apply();

  EXPECT_EQ(Find("Objects\\Trees\\Oak"), oak);
  EXPECT_EQ(oak->HotSpotX, 0.25f);
  EXPECT_EQ(oak->HotSpotY, 0.9f);
  EXPECT_EQ(oak->TouchX, -30.0f);
  EXPECT_EQ(oak->TouchHeight, 90.0f);
  // A kept template still receives the resource name and variant of its row; the file gave
  // neither. The hot spot and touch area above stay as the file set them.
  EXPECT_EQ(oak->resourceName, "Objects\\trees\\tree_1");
  EXPECT_EQ(oak->variant, 1);

  EXPECT_EQ(Find("Objects\\ship_comics"), ship) << "a row of the plain class takes a template of any class";
  // Being taken by a plain row does not change the record's class: it stays a bridge of type 7 and
  // keeps its depth, and only the row's values are put on it.
  EXPECT_EQ(ship->GetTypeId(), 7);
  EXPECT_EQ(ship->Depth, 3.0f);
  EXPECT_EQ(ship->resourceName, "Objects\\ship_comics");

  EXPECT_EQ(Find("Objects\\LevelCompletedWorkerZone")->Depth, 2.0f);
  EXPECT_EQ(Find("Objects\\LevelCompletedWorkerZone")->variant, 0);
  EXPECT_EQ(registry.RetiredCount(), 0);
}

TEST_F(ObjectCatalogueTest, ATemplateFromAFileOfAnotherClassGivesWay) {
  // The record carries a hot spot, a depth and a blocked point, so that each can be shown not to
  // pass to the tree that replaces it.
  ReadTemplates(R"(<editor name="Objects\Trees\Oak" type="7" hotspotx="0,25" depth="4"><used x="1" y="2"/></editor>)");
  auto* bridge = dynamic_cast<BridgeEditor*>(Find("Objects\\Trees\\Oak"));
  ASSERT_NE(bridge, nullptr);
  Apply();

  auto* oak = dynamic_cast<TreeEditor*>(Find("Objects\\Trees\\Oak"));
  ASSERT_NE(oak, nullptr) << "a bridge under a tree's key gives way to a tree";
  EXPECT_EQ(oak->HotSpotX, 0.5f) << "the class's defaults";
  EXPECT_EQ(oak->Depth, 0.0f);
  // A tree has two blocked lists, both made by its own class. The count is asserted first because
  // the next line indexes the array.
  ASSERT_EQ(oak->blockedPoints.Count(), 2);
  EXPECT_EQ(oak->blockedPoints[0].Count(), 0);
  EXPECT_EQ(oak->name, "Objects\\Trees\\Oak");
  EXPECT_EQ(oak->resourceName, "Objects\\trees\\tree_1");
  EXPECT_EQ(oak->variant, 1);
  EXPECT_EQ(registry.RetiredCount(), 1);
  // Reading through the old pointer is valid only because the registry keeps the replaced record
  // alive. Code that still holds such a pointer depends on this.
  EXPECT_EQ(bridge->Depth, 4.0f) << "the old template is retired, not destroyed";
}

TEST_F(ObjectCatalogueTest, EachEffectTitleGivesOneTemplate) {
  // "a.b.pyro" shows that only the last extension is cut off, which leaves the title "a.b".
  Apply({"data\\particles\\fire.pyro", "data\\particles\\old\\fire.pyro", "build_dust.pyro", "a.b.pyro"});
  // Collects the effect keys in the map's own order, which is by name. The expected list is
  // therefore sorted and does not follow the order of the files.
  const auto effects = [&] {
    std::vector<std::string> names;
    for (const auto& entry : registry.nameMap) {
      if (entry.key.View().starts_with("Objects\\Particles\\Edit\\")) names.push_back(entry.key.Std());
    }
    return names;
  };
  EXPECT_EQ(effects(), (std::vector<std::string>{"Objects\\Particles\\Edit\\a.b",
                                                 "Objects\\Particles\\Edit\\build_dust",
                                                 "Objects\\Particles\\Edit\\fire"}));
  for (const char* title : {"fire", "build_dust", "a.b"}) {
    const ObjectEditor* t = Find(std::string("Objects\\Particles\\Edit\\") + title);
    ASSERT_NE(t, nullptr) << title;
    EXPECT_EQ(t->GetTypeId(), static_cast<int32_t>(TypeId::EditParticlesObjectEditor));
    // The resource is the bare title, without the prefix that the key has.
    EXPECT_EQ(t->resourceName, title);
    EXPECT_EQ(t->variant, 0);
  }
  EXPECT_EQ(registry.RetiredCount(), 0) << "the second file of a title finds the first one's template";

  // A second registry is needed, since the fixture's already holds the three effect templates.
  EditorRegistry none;
  ApplyObjectCatalogue(none, Array<String>());
  EXPECT_EQ(none.nameMap.Count(), 612) << "no effect files, no effect templates";
}

}  // namespace
