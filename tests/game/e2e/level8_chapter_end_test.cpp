// Level 8, the chapter's end, end to end from the game's start-up on the fake clock (seeded): the
// druid's cast ends and both beams come on with their hum; the druid's speech opens when his beam
// first gives way, pauses the level, and a click on "skip" closes it; each crystal's pick arms
// Loki's quake, whose wave drops that wave's stones with a shake and flashes the Loki sign; the
// four columns set end both beams, the druid stands down, Loki teleports away and the hum stops;
// the campaign's scripted player so wins the level with three stars. Leaving the level mid-beam
// stops the hum.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/app/screen_id.h"
#include "game/characters/npc_dialog.h"
#include "game/effects/ray.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_time.h"
#include "game/objects/column.h"
#include "game/objects/crystal.h"
#include "game/objects/loki_end.h"
#include "game/objects/magic_sign.h"
#include "game/objects/stone_fall.h"
#include "game/objects/work_order.h"
#include "presentation/game_sound.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using testing::IsEmpty;

constexpr int32_t kLevel = 8;

class Level8ChapterEndTest : public campaign::CampaignPlayer {
 protected:
  template <class T>
  static T& Only(Game::Level& level) {
    const std::vector<T*> found = game_test::ObjectsOn<T>(level);
    EXPECT_EQ(found.size(), 1u);
    return *found.at(0);
  }
  // The speech window shown on the level, if one is.
  static Game::NPCDialog* Speech(Game::Level& level) {
    const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(level);
    return windows.empty() ? nullptr : windows[0];
  }
};

TEST_F(Level8ChapterEndTest, AScriptedPlayerSetsTheFourCrystalsEndsBothBeamsAndWinsWithThreeStars) {
  Game::Level* level = BootLevelOpen(kLevel);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);
  Game::DruidRay& druidBeam = Only<Game::DruidRay>(*level);
  Game::LokiRay& lokiBeam = Only<Game::LokiRay>(*level);
  Game::LokiEnd& loki = Only<Game::LokiEnd>(*level);
  Game::DruidEnd& druid = Only<Game::DruidEnd>(*level);
  const std::vector<Game::Crystal*> crystals = game_test::ObjectsOn<Game::Crystal>(*level);
  const std::vector<Game::Column*> columns = game_test::ObjectsOn<Game::Column>(*level);
  const std::vector<Game::StoneFall*> stones = game_test::ObjectsOn<Game::StoneFall>(*level);
  ASSERT_EQ(crystals.size(), 4u);
  ASSERT_EQ(columns.size(), 4u);
  ASSERT_EQ(stones.size(), 8u) << "four for the rock falls, four for the quakes";
  Game::MagicSign* lokiSign = nullptr;
  for (Game::MagicSign* sign : game_test::ObjectsOn<Game::MagicSign>(*level)) {
    if (sign->Kind() == Game::MagicSign::kLokiSign) lokiSign = sign;
  }
  ASSERT_NE(lokiSign, nullptr);

  // On the way: the druid's cast, then both beams with the hum; the speech when the druid's beam
  // first gives way, with the level waiting for it; one quake a crystal.
  bool beamsOn = false, castingWhenOn = false, humWhenOn = false;
  ResourceRef<SoundInstance> hum;
  bool speechSeen = false, pausedForSpeech = true, timeStood = true;
  int32_t speechStage = -1, speechFrames = 0;
  float pausedAt = -1.0f;
  int32_t wavesSeen = 0, wave = loki.waveIndex;
  bool waveShookAndFlashed = true, strayDropped = false;
  std::vector<uint8_t> armed;
  for (const Game::StoneFall* s : stones) armed.push_back(s->armed);
  WatchSteps([&] {
    if (!beamsOn && druidBeam.active && lokiBeam.active) {
      beamsOn = true;
      castingWhenOn = druid.current == druid.castLoopAnimation;
      hum = druidBeam.loopInstance;
      humWhenOn = hum && hum->IsPlaying();
    }
    if (const Game::NPCDialog* speech = Speech(*level); speech && !speech->closing) {
      if (!speechSeen) {
        speechSeen = true;
        speechStage = druidBeam.stage;
        pausedAt = level->levelTime;
      }
      ++speechFrames;
      pausedForSpeech = pausedForSpeech && level->paused;
      timeStood = timeStood && level->levelTime == pausedAt;
    }
    if (loki.waveIndex != wave) {
      wave = loki.waveIndex;
      ++wavesSeen;
      waveShookAndFlashed = waveShookAndFlashed && level->shaking && lokiSign->shown;
    }
    for (size_t i = 0; i < stones.size(); ++i) {
      const int32_t order = Game::PlacementOrder(*stones[i]);
      if (order >= 0 && stones[i]->armed && !armed[i]) strayDropped = strayDropped || order != loki.waveIndex - 1;
      armed[i] = stones[i]->armed;
    }
  });
  ASSERT_TRUE(PlayLevel(kLevel, *level));
  const float levelTime = level->levelTime;
  ASSERT_TRUE(beamsOn);
  EXPECT_TRUE(castingWhenOn) << "the druid casts while the beams come on";
  ASSERT_TRUE(hum);
  EXPECT_TRUE(humWhenOn);
  ASSERT_TRUE(speechSeen) << "the druid's speech";
  EXPECT_EQ(speechStage, 1);
  EXPECT_GT(speechFrames, 1);
  EXPECT_TRUE(pausedForSpeech) << "the level waits for the speech";
  EXPECT_TRUE(timeStood) << "the level time stands still";
  EXPECT_EQ(wavesSeen, 4) << "one quake a crystal";
  EXPECT_TRUE(waveShookAndFlashed) << "each wave shakes the gorge and flashes the Loki sign";
  EXPECT_FALSE(strayDropped) << "a wave drops the stones of its order only";
  // The fourth column set won the level; the beams run on to their ends.
  ASSERT_TRUE(RunUntil([&] { return !druidBeam.active && !lokiBeam.active; }, 1200, "both beams ended"));
  EXPECT_EQ(druidBeam.stage, Game::Ray::kStages);
  EXPECT_EQ(lokiBeam.stage, 0);
  EXPECT_EQ(druid.current, druid.standAnimation) << "the druid stands down";
  EXPECT_EQ(loki.current, loki.teleportAnimation) << "Loki teleports away";
  EXPECT_FALSE(hum->IsPlaying()) << "the hum stops";

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(Level8ChapterEndTest, LeavingTheLevelMidBeamStopsTheHum) {
  Game::Level* level = BootLevelOpen(kLevel);
  ASSERT_NE(level, nullptr);
  Game::DruidRay& druidBeam = Only<Game::DruidRay>(*level);
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(druidBeam.loopInstance); }, 300, "the hum"));
  const ResourceRef<SoundInstance> hum = druidBeam.loopInstance;
  EXPECT_TRUE(hum->IsPlaying());
  Game::gGame->RequestScreen(Game::ScreenId::Map);
  ASSERT_TRUE(RunUntil([] { return !Game::gGame->levelScreen; }, 120, "the world map"));
  EXPECT_FALSE(hum->IsPlaying());
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
