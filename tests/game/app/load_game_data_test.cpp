// The start-up data load over the sample data tree.
#include "game/app/load_game_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/metadata/metadata.h"
#include "engine/graphics/particle_kit.h"
#include "engine/platform/sys_folders_testing.h"
#include "game/app/game.h"
#include "game/templates/editor_registry.h"
#include "game/templates/editor_classes.h"
#include "presentation/particle_file_cache.h"
#include "presentation/resource_caches.h"
#include "tests/game/harness/game_harness.h"

namespace {

using namespace MetadataNative;
using game_test::GameHarness;
using game_test::SampleKit;

using LoadGameData = GameHarness;

// Boots once from the full sample tree, then samples a few values from each kind of data: the
// particle kit, the metadata, the editor templates, a sprite animation and the spreadsheets. A
// level's own metadata is loaded last, because the boot leaves that part unread.
TEST_F(LoadGameData, TheSampleTreeLoadsWhole) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  // Faults in the data can be logged while the load goes on, so a boot that returns is no proof by
  // itself.
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  ASSERT_NE(gParticleFileCache, nullptr);
  EXPECT_NE(gParticleFileCache->library, nullptr) << "the particle kit is loaded";
  // The same pointer, not an equal kit: the cache has to share the engine's particle kit.
  EXPECT_EQ(gParticleFileCache->library, grGetParticleKit());

  // A reference to the global record and not a copy, so the level metadata read near the end shows
  // up through it.
  const Metadata& m = *gMetadata;
  EXPECT_EQ(m.Objects.Buildings.Base.UpOffset, (IntPoint{0, -96}));
  EXPECT_EQ(m.Objects.Buildings.Base.FactoriesField.BuildingFields.LightSources.Count(), 1);
  EXPECT_EQ(m.Objects.Buildings.Factories.Sawmill.WorkClip.KeyFrames.Count(), 2);
  EXPECT_EQ(m.Objects.OtherSettings.ChristmasTreeSettings.LightList.Count(), 3);
  EXPECT_EQ(m.Objects.BonusesSettings.MoveSpeed.Value, 1.5f);
  EXPECT_EQ(m.Objects.BonusesSettings.FreezeTime.Cooldown, 120.0f);
  // Still 0 after start-up; this gives the check for 1 after LoadLevelMetadata its meaning.
  EXPECT_EQ(m.Level.node.valid, 0);

  // The three template files, in order.
  ASSERT_NE(Game::gEditorRegistry, nullptr);
  EXPECT_THAT(Game::gEditorRegistry->loadedFiles,
              testing::ElementsAre(String("Data\\settings\\editors.bin"), String("Data\\settings\\texts.bin"),
                                   String("Data\\settings\\objects.bin")));
  // The cast gives null for a missing editor as well as for one of another class, so one check
  // covers both.
  EXPECT_NE(dynamic_cast<Game::TreeEditor*>(Game::gEditorRegistry->FindEditor("Objects\\Trees\\Oak")), nullptr);

  EXPECT_TRUE(FindSpriteAnimation("data\\images\\skarnd\\run\\e"));

  // The spreadsheets: the objects, the levels from the first six on, the texts, the experience points.
  const Game::Game& game = *Game::gGame;
  EXPECT_EQ(game.objectsInfo[Game::ObjectKind::Tree].woodProfit, 10);
  EXPECT_EQ(game.objectsInfo[Game::ObjectKind::House1].timeCollectCost, 1.5f);
  EXPECT_EQ(game.objectsInfo[Game::ObjectKind::House1].availableOnLevel, -3);
  // Stops the test before the reads at positions 0 and 3 if the sheet came out too short.
  ASSERT_GE(game.levelsInfo.Count(), 6);
  EXPECT_EQ(game.levelsInfo.At(0).goals[static_cast<int32_t>(Game::GoalKind::Wood)].target, 30);
  EXPECT_EQ(game.levelsInfo.At(0).starTimes[2], 120.0f);
  EXPECT_EQ(game.levelsInfo.At(0).chapter, 0);
  EXPECT_EQ(game.levelsInfo.At(3).chapter, 1);
  // The first three rows are levels -3 to -1, so position 3 is level 1.
  const Game::LevelInfo& first = game.levelsInfo.At(3);  // level 1
  const Game::GoalInfo& food = first.goals[static_cast<int32_t>(Game::GoalKind::Food)];
  EXPECT_EQ(food.target, 50);
  EXPECT_THAT(std::vector<int32_t>(food.prerequisites.begin(), food.prerequisites.end()),
              testing::ElementsAre(static_cast<int32_t>(Game::GoalKind::Wood)));
  EXPECT_EQ(first.starTimes, (std::array<float, 6>{60, 120, 180, 45, 90, 135}));
  EXPECT_EQ(game.stringsInfo.GetText("loading"), u"Loading...");
  EXPECT_EQ(game.experience->PointsOf("action_gather_wood"), 5);

  // A level's own metadata file is read into the Level record when the level loads.
  LoadLevelMetadata(-3);
  EXPECT_EQ(m.Level.node.valid, 1);
  EXPECT_EQ(m.Level.LevelSoundSettings.Music, MusicKind::Music1);
  EXPECT_EQ(m.Level.LevelSoundSettings.Ambient, AmbientKind::Forest);
  // Fatal, since the next line reads entry 2.
  ASSERT_EQ(m.Level.Tutorial.Count(), 5);
  EXPECT_EQ(m.Level.Tutorial.At(2).Trigger, TriggerKind::WoodGE);
  EXPECT_EQ(m.Level.Bonuses.Count(), 2);
  EXPECT_EQ(m.Level.LevelMap.Splines.At(0).Points.Count(), 4);
}

// The data load refuses to run without the game object it ends on.
TEST(LoadGameDataAlone, WithoutTheGameObjectNothingIsLoaded) {
  // Has to be fatal: with a game object left over, the call below would really load the data. The
  // test uses plain TEST because the harness would create that object.
  ASSERT_EQ(Game::gGame, nullptr);
  // The leading :: is needed, as the plain name means the fixture alias in this namespace.
  EXPECT_THROW(::LoadGameData(), GameError);
  // Still null, so the refusal came before the particle cache was made.
  EXPECT_EQ(gParticleFileCache, nullptr);
}

}  // namespace
