// Every form of every level object stands somewhere in the sample: each template of the object
// catalogue whose class makes level objects is placed by some sample layout (a level or the world
// map), read the way the game reads them. The few that cannot stand in a layout are listed below
// with the reason. The test prints what it finds.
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
};

// Two rules stand for whole groups:
// - the second and third stages of a pontoon or a rope bridge ("<crossing>_b", "<crossing>_c")
//   are what the crossing placed as "<crossing>" turns into as it is built: they count as placed
//   when their crossing is;
// - the particle-effect templates, one per effect file of the data tree: most of the files are
//   the effects that other objects show themselves (a fire's flames, a building's dust), so the
//   class counts as placed when one of its templates is.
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

  std::set<std::string> notForLevels;
  for (const TemplateException& e : kNotForLevels) notForLevels.insert(e.name);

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

  std::cout << standing << " of " << forms << " forms of level objects stand in the sample's layouts\n";
  EXPECT_TRUE(LogErrors().empty()) << "reading the layouts logs no error";
}

}  // namespace
