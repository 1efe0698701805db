// The start-up data load over the sample data tree.
#include <gtest/gtest.h>

#include "data/metadata/metadata.h"
#include "data/metadata/metadata_views.h"
#include "engine/graphics/particle_kit.h"
#include "engine/platform/sys_folders_testing.h"
#include "game/app/game.h"
#include "game/app/load_game_data.h"
#include "presentation/game_sound.h"
#include "presentation/particle_file_cache.h"
#include "presentation/resource_caches.h"
#include "runtime/goal_kind_names.h"
#include "tests/engine/app/engine_env.h"

namespace {

using namespace MetadataNative;

TEST(LoadGameData, ReadsTheSampleMetadataTheFirstLevelsFileAndTheSpreadsheets) {
  testing_support::EngineEnv env;
  sysSetProgramFolder(testing_support::SampleDir().string());
  gMetadata.Reset();
  GoalKindNames->ResizeZeroed(Game::kGoalKindCount);
  Handle<Game::Game> game = Create<Game::Game>();
  Game::gGame = game.Get();
  LoadGameData();
  ASSERT_NE(gParticleFileCache, nullptr);
  EXPECT_NE(gParticleFileCache->library, nullptr) << "the particle kit is loaded";
  EXPECT_EQ(gParticleFileCache->library, grGetParticleKit());

  const Metadata& m = *gMetadata;
  EXPECT_EQ(m.Objects.Buildings.Base.UpOffset, (IntPoint{0, -96}));
  EXPECT_EQ(m.Objects.Buildings.Base.FactoriesField.BuildingFields.LightSources.Count(), 1);
  EXPECT_EQ(m.Objects.Buildings.Factories.Sawmill.WorkClip.KeyFrames.Count(), 2);
  EXPECT_EQ(m.Objects.OtherSettings.ChristmasTreeSettings.LightList.Count(), 3);
  EXPECT_EQ(m.Objects.BonusesSettings.MoveSpeed.Value, 1.5f);
  EXPECT_EQ(m.Objects.BonusesSettings.FreezeTime.Cooldown, 120.0f);
  EXPECT_EQ(m.Level.node.valid, 0);

  LoadLevelMetadata(-3);
  EXPECT_EQ(m.Level.node.valid, 1);
  EXPECT_EQ(m.Level.LevelSoundSettings.Music, MusicKind::Music1);
  EXPECT_EQ(m.Level.LevelSoundSettings.Ambient, AmbientKind::Forest);
  ASSERT_EQ(m.Level.Tutorial.Count(), 2);
  EXPECT_EQ(m.Level.Tutorial.At(1).Trigger, TriggerKind::WoodGE);
  EXPECT_EQ(m.Level.Bonuses.Count(), 2);
  EXPECT_EQ(m.Level.LevelMap.Splines.At(0).Points.Count(), 4);

  ASSERT_NE(gSoundManager, nullptr);
  SoundManager::Delete();
  EXPECT_TRUE(FindSpriteAnimation("data\\images\\skarnd\\run\\e"));
  gSpriteAnimationCache->Clear();
  Game::Metadata::gAnimationFollower = {};
  delete gParticleFileCache;
  gParticleFileCache = nullptr;
  grUnloadParticleKit();
  gMetadata.Reset();

  // The spreadsheets: the objects, the four first levels, the texts, the experience points.
  EXPECT_EQ(game->objectsInfo[Game::ObjectKind::Tree].woodProfit, 10);
  EXPECT_EQ(game->objectsInfo[Game::ObjectKind::House1].timeCollectCost, 1.5f);
  EXPECT_EQ(game->objectsInfo[Game::ObjectKind::House1].availableOnLevel, 1);
  ASSERT_EQ(game->levelsInfo.Count(), 4);
  EXPECT_EQ(game->levelsInfo.At(0).goals[static_cast<int32_t>(Game::GoalKind::Wood)].target, 10);
  EXPECT_EQ(game->levelsInfo.At(0).time3, 120.0f);
  EXPECT_EQ(game->levelsInfo.At(0).chapterNumeration, 0);
  EXPECT_EQ(game->levelsInfo.At(3).chapterNumeration, 1);
  EXPECT_EQ(game->stringsInfo.GetText("loading"), u"Loading...");
  EXPECT_EQ(game->experience->PointsOf("action_gather_wood"), 5);
  Game::gGame = nullptr;
  game = nullptr;
  GoalKindNames.Reset();
}

}  // namespace
