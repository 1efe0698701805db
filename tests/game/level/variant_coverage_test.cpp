// Every form of every level object stands somewhere in the sample: each template of the object
// catalogue whose class makes level objects is placed by some sample layout (a level or the world
// map), read the way the game reads them. The few that cannot stand in a layout are listed below
// with the reason; the templates that the sample's unmade levels are still to place are listed
// apart, and that list only shrinks. The test prints what it finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/game.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/level_editor.h"
#include "game/templates/object_catalogue.h"
#include "game/templates/object_editor.h"
#include "game/templates/type_ids.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::GameHarness;
using game_test::SampleKit;

// The template classes whose layout entries make no object, and why no level places them.
struct ClassException {
  const char* templateClass;
  const char* why;
};
constexpr ClassException kMadeInPlay[] = {
    {"WorkerEditor", "workers and druids come out of the main building and the druid hut in play"},
    {"HouseEditor", "houses are built on build places in play"},
    {"FoodFactoryEditor", "farms, sawmills and stone pits are built on build places in play"},
    {"DruidHutEditor", "the druid hut is built on a build place in play"},
    {"DruidBearEditor", "the druid's bear comes with its druid"},
    {"SheepEditor", "sheep come out of a sheep spawn in play"},
    {"SheepMapObjectEditor", "the sheep's own map object, made with each sheep"},
};

// Single templates of a level-object class that no layout places, and why.
struct TemplateException {
  const char* name;
  const char* why;
};
constexpr TemplateException kNotForLevels[] = {
    {"Objects\\ship_comics", "a picture of the main menu's comics buttons"},
    {"Objects\\chest_comics", "a picture of the main menu's comics buttons"},
    {"Objects\\statue_comics", "a picture of the main menu's comics buttons"},
    {"Objects\\christmas_comics", "a picture of the main menu's comics buttons"},
    {"Objects\\hold_comics", "a picture of the main menu's comics buttons"},
    {"Objects\\loki_comics", "a picture of the main menu's comics buttons"},
    {"Objects\\Particles\\Decoration\\Wisps",
     "every totem makes its own wisps; a group a layout places is never shown"},
};

// Two rules stand for whole groups:
// - the second and third stages of a pontoon or a rope bridge ("<crossing>_b", "<crossing>_c")
//   are what the crossing placed as "<crossing>" turns into as it is built: they count as placed
//   when their crossing is;
// - the particle-effect templates, one per effect file of the data tree: most of the files are
//   the effects that other objects show themselves (a fire's flames, a building's dust), so the
//   class counts as placed when one of its templates is.

// Templates the sample's levels still to be made are to place. Each level that places one takes
// its line out; the list ends empty.
constexpr const char* kNotYetPlaced[] = {
    "Objects\\LocationDecoration\\level_5_stone_bridge",
    "Objects\\LocationDecoration\\level_17_cave",
    "Objects\\LocationDecoration\\level_27_cave_0",
    "Objects\\LocationDecoration\\level_27_cave_1",
    "Objects\\LocationDecoration\\level_27_cave_2",
    "Objects\\LocationDecoration\\level_28_patch_0",
    "Objects\\LocationDecoration\\level_28_patch_1",
    "Objects\\LocationDecoration\\level_28_patch_2",
    "Objects\\LocationDecoration\\level_29_patch_0",
    "Objects\\LocationDecoration\\level_29_patch_1",
    "Objects\\LocationDecoration\\level_-1_patch_0",
    "Objects\\LocationDecoration\\level_-1_patch_1",
    "Objects\\LocationDecoration\\level_30_patch_0",
    "Objects\\LocationDecoration\\level_30_patch_1",
    "Objects\\LocationDecoration\\level_30_patch_2",
    "Objects\\LocationDecoration\\level_30_patch_3",
    "Objects\\LocationDecoration\\level_30_patch_4",
    "Objects\\LocationDecoration\\level_30_patch_5",
    "Objects\\LocationDecoration\\level_30_patch_6",
    "Objects\\LocationDecoration\\level_30_patch_7",
    "Objects\\LocationDecoration\\level_30_patch_8",
    "Objects\\LocationDecoration\\level_30_patch_9",
    "Objects\\LocationDecoration\\level_30_patch_10",
    "Objects\\LocationDecoration\\level_30_patch_11",
    "Objects\\LocationDecoration\\level_31_patch_0",
    "Objects\\LocationDecoration\\level_31_patch_1",
    "Objects\\LocationDecoration\\level_31_patch_2",
    "Objects\\LocationDecoration\\level_31_patch_3",
    "Objects\\LocationDecoration\\level_31_patch_4",
    "Objects\\LocationDecoration\\level_32_patch_0",
    "Objects\\LocationDecoration\\level_32_patch_1",
    "Objects\\LocationDecoration\\level_35_patch_0",
    "Objects\\LocationDecoration\\level_35_patch_1",
    "Objects\\LocationDecoration\\level_33_patch_0",
    "Objects\\LocationDecoration\\level_34_patch_0",
    "Objects\\LocationDecoration\\level_34_patch_1",
    "Objects\\LocationDecoration\\level_34_patch_2",
    "Objects\\LocationDecoration\\level_34_patch_3",
    "Objects\\LocationDecoration\\level_35_patch_2",
    "Objects\\LocationDecoration\\level_36_patch_0",
    "Objects\\LocationDecoration\\level_36_patch_1",
    "Objects\\LocationDecoration\\level_36_patch_2",
    "Objects\\LocationDecoration\\level_43_patch_0",
    "Objects\\LocationDecoration\\level_43_patch_1",
    "Objects\\LocationDecoration\\level_43_patch_2",
    "Objects\\LocationDecoration\\level_43_patch_3",
    "Objects\\LocationDecoration\\level_43_patch_4",
    "Objects\\LocationDecoration\\level_43_patch_5",
    "Objects\\level_26_cave",
    "Objects\\Particles\\Decoration\\Wisps",
    "Obejcts\\Geyser_3",
    "Obejcts\\Geyser_4",
    "Obejcts\\Geyser_5",
    "Obejcts\\Geyser_6",
    "Obejcts\\Geyser_7",
    "Obejcts\\Geyser_8",
    "Obejcts\\Geyser_9",
    "Obejcts\\Geyser_10",
    "Obejcts\\Geyser_11",
    "Obejcts\\Geyser_12",
    "Obejcts\\Geyser_13",
    "Obejcts\\Geyser_14",
    "Obejcts\\Geyser_15",
    "Obejcts\\Geyser_16",
    "Objects\\Decorations\\Stone_20",
    "Objects\\Decorations\\Stone_21",
    "Objects\\Decorations\\Stone_22",
    "Objects\\Decorations\\Stone_23",
    "Objects\\Decorations\\Stone_24",
    "Objects\\Decorations\\brook_6",
    "Objects\\Decorations\\brook_7",
    "Objects\\Decorations\\brook_8",
    "Objects\\Decorations\\brook_9",
    "Objects\\Decorations\\brook_10",
    "Objects\\Decorations\\brook_11",
    "Objects\\Decorations\\brook_12",
    "Objects\\Decorations\\brook_13",
    "Objects\\Decorations\\brook_14",
    "Objects\\Decorations\\brook_15",
    "Objects\\Decorations\\brook_17",
    "Objects\\Decorations\\brook_18",
    "Objects\\Decorations\\brook_19",
    "Objects\\Decorations\\brook_20",
    "Objects\\Decorations\\brook_21",
    "Objects\\Decorations\\flowers_0",
    "Objects\\Decorations\\flowers_1",
    "Objects\\Decorations\\flowers_2",
    "Objects\\Decorations\\flowers_3",
    "Objects\\Decorations\\flowers_4",
    "Objects\\Decorations\\flowers_6",
    "Objects\\Decorations\\flowers_7",
    "Objects\\Decorations\\flowers_8",
    "Objects\\Decorations\\flowers_9",
    "Objects\\Decorations\\flowers_10",
    "Objects\\Decorations\\flowers_11",
    "Objects\\Decorations\\flowers_12",
    "Objects\\Decorations\\flowers_13",
    "Objects\\Decorations\\flowers_14",
    "Objects\\Decorations\\flowers_15",
    "Objects\\Decorations\\flowers_16",
    "Objects\\Decorations\\flowers_17",
    "Objects\\Decorations\\flowers_18",
    "Objects\\Decorations\\flowers_19",
    "Objects\\Decorations\\flowers_20",
    "Objects\\Decorations\\flowers_21",
    "Objects\\Decorations\\flowers_22",
    "Objects\\Decorations\\flowers_23",
    "Objects\\Decorations\\road_0",
    "Objects\\Decorations\\road_1",
    "Objects\\Decorations\\road_2",
    "Objects\\Decorations\\road_3",
    "Objects\\Decorations\\road_4",
    "Objects\\Decorations\\road_5",
    "Objects\\Decorations\\road_6",
    "Objects\\Decorations\\road_7",
    "Objects\\Decorations\\road_8",
    "Objects\\Fence\\Fence2_0",
    "Objects\\Fence\\Fence2_30",
    "Objects\\Fence\\Fence2_45",
    "Objects\\Fence\\Fence2_60",
    "Objects\\Fence\\Fence2_90",
    "Objects\\Fence\\Fence2_120",
    "Objects\\Fence\\Fence2_135",
    "Objects\\Fence\\Fence2_150",
    "Objects\\Decorations\\VilageStuff\\stuff_2",
    "Objects\\Decorations\\VilageStuff\\stuff_3",
    "Objects\\Decorations\\VilageStuff\\stuff_5",
    "Objects\\Decorations\\VilageStuff\\stuff_6",
    "Objects\\Decorations\\VilageStuff\\stuff_7",
    "Objects\\Decorations\\VilageStuff\\stuff_8",
    "Objects\\Decorations\\VilageStuff\\stuff_9",
    "Objects\\Decorations\\VilageStuff\\stuff_10",
    "Objects\\Decorations\\VilageStuff\\stuff_11",
    "Objects\\Decorations\\VilageStuff\\stuff_12",
    "Objects\\Decorations\\VilageStuff\\stuff_13",
    "Objects\\Decorations\\VilageStuff\\stuff_14",
    "Objects\\CaveDoor\\cave_door_39",
    "Objects\\CaveDoor\\room_top_39",
};

constexpr std::string_view kStageSuffixes[] = {"_b", "_c"};

// The crossing a stage template belongs to, or the name itself.
std::string CrossingOf(const Game::CatalogueRow& row) {
  const std::string_view name = row.name, cls = row.templateClass;
  if (cls != "PontoonEditor" && cls != "RopeBridgeEditor") return std::string(name);
  for (const std::string_view suffix : kStageSuffixes) {
    if (name.ends_with(suffix)) return std::string(name.substr(0, name.size() - suffix.size()));
  }
  return std::string(name);
}

const Game::TypeRow* TypeRowOf(std::string_view templateClass) {
  for (int32_t id = 1; id <= Game::kTypeIdCount; ++id) {
    if (templateClass == Game::kTypeRows[id].templateClass) return &Game::kTypeRows[id];
  }
  return nullptr;
}

class VariantCoverageTest : public GameHarness {
 protected:
  // The numbers of the sample's level layouts, from the files of its levels folder.
  static std::vector<int32_t> SampleLevels() {
    std::vector<int32_t> levels;
    const std::filesystem::path folder = SampleKit::FullSample().base() / "data" / "settings" / "levels";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string file = entry.path().filename().string();
      if (file.starts_with("level_") && !file.starts_with("level_metadata") && file.ends_with(".bin")) {
        levels.push_back(std::stoi(file.substr(6)));
      }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
  }

  // Template name -> the layouts that place it ("level 12", "the world map"), read the way the
  // level and the map read them.
  std::map<std::string, std::set<std::string>> Placed() {
    std::map<std::string, std::set<std::string>> placed;
    auto read = [&](const String& file, const String& layoutName, const std::string& where) {
      Game::TheEditorRegistry().LoadFile(file);
      const Game::LevelEditor* layout = Game::GetOrCreateEditor<Game::LevelEditor>(layoutName);
      ASSERT_NE(layout, nullptr);
      EXPECT_GT(layout->placements.Count(), 0) << where << " places nothing";
      for (int32_t i = 0; i < layout->placements.Count(); ++i) {
        const Game::ObjectEditor* used = layout->placements[i]->objectTemplate;
        if (used) placed[std::string(used->name.View())].insert(where);
      }
    };
    for (const int32_t level : SampleLevels()) {
      const String nn = String::FromInt(level, 2);
      read(String("Data\\settings\\Levels\\level_") + nn + ".bin", String("Levels\\level_") + nn,
           "level " + std::to_string(level));
    }
    read(String("Data\\settings\\Levels\\map.bin"), String("Levels\\map"), "the world map");
    return placed;
  }
};

TEST_F(VariantCoverageTest, EveryFormOfEveryLevelObjectStandsInSomeSampleLayout) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const std::map<std::string, std::set<std::string>> placed = Placed();

  // The class exceptions are exactly the classes whose layout entries make nothing.
  std::set<std::string> madeInPlay;
  for (const ClassException& e : kMadeInPlay) madeInPlay.insert(e.templateClass);
  std::set<std::string> catalogued, noObject;
  for (const Game::CatalogueRow& row : Game::ObjectCatalogueRows()) catalogued.insert(row.templateClass);
  for (const std::string& cls : catalogued) {
    const Game::TypeRow* type = TypeRowOf(cls);
    ASSERT_NE(type, nullptr) << cls;
    if (type->gameClass == nullptr) noObject.insert(cls);
  }
  EXPECT_EQ(madeInPlay, noObject) << "the classes listed as made in play are those whose layout entries make no object";

  std::set<std::string> notYet(std::begin(kNotYetPlaced), std::end(kNotYetPlaced));
  std::set<std::string> notForLevels;
  for (const TemplateException& e : kNotForLevels) notForLevels.insert(e.name);

  std::vector<std::string> placedNow;  // listed as not yet placed, placed now
  bool effectPlaced = false;
  int32_t forms = 0, standing = 0;
  for (const Game::CatalogueRow& row : Game::ObjectCatalogueRows()) {
    if (madeInPlay.contains(row.templateClass)) continue;
    if (row.perEffectFile) {
      for (const auto& [name, where] : placed) effectPlaced = effectPlaced || name.starts_with(row.name);
      continue;
    }
    const std::string crossing = CrossingOf(row);
    const bool isPlaced = placed.contains(crossing);
    ++forms;
    standing += isPlaced ? 1 : 0;
    if (notYet.contains(crossing)) {
      if (isPlaced && crossing == row.name) placedNow.push_back(crossing);
      continue;
    }
    if (notForLevels.contains(row.name)) {
      EXPECT_FALSE(isPlaced) << row.name << " is listed as not for levels but " << *placed.at(row.name).begin()
                             << " places it";
      continue;
    }
    EXPECT_TRUE(isPlaced) << row.name << " (" << row.templateClass << ", variant "
                          << (row.setsVariant ? std::to_string(row.variant) : "none")
                          << ") is placed by no sample layout";
  }
  EXPECT_TRUE(effectPlaced) << "no sample layout places a particle-effect template";

  // What was found, for the level authors.
  std::cout << standing << " of " << forms << " forms of level objects stand in the sample's layouts; "
            << (notYet.size() - placedNow.size()) << " wait for the levels still to be made:\n";
  std::map<std::string, std::vector<std::string>> waiting;
  for (const Game::CatalogueRow& row : Game::ObjectCatalogueRows()) {
    if (!row.perEffectFile && row.name == CrossingOf(row) && notYet.contains(row.name) && !placed.contains(row.name)) {
      waiting[row.templateClass].push_back(row.name);
    }
  }
  for (const auto& [cls, names] : waiting) {
    std::cout << "  " << cls << " (" << names.size() << "):";
    for (const std::string& name : names) std::cout << " " << name;
    std::cout << "\n";
  }
  if (!placedNow.empty()) {
    std::cout << "placed now, to be taken off the list of those not yet placed:";
    for (const std::string& name : placedNow) std::cout << " " << name;
    std::cout << "\n";
  }
  for (const std::string& name : notYet) {
    EXPECT_TRUE(std::any_of(Game::ObjectCatalogueRows().begin(), Game::ObjectCatalogueRows().end(),
                            [&](const Game::CatalogueRow& row) { return name == row.name; }))
        << name << " is listed as not yet placed but is no template of the catalogue";
  }
  EXPECT_TRUE(LogErrors().empty()) << "reading the layouts logs no error";
}

}  // namespace
