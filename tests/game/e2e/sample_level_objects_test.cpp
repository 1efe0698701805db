// What every sample level's objects need of one another, checked on each level as the game loads
// it: a spider that only a druid drives away has a druid's hut on the level; Loki's quake waves
// at a chapter's end have stones to bring down, one order a wave; and a cave door stands within
// reach of a totem that opens it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/app/animation_object.h"
#include "game/buildings/druid_hut.h"
#include "game/level/level.h"
#include "game/objects/cave_door.h"
#include "game/objects/loki_end.h"
#include "game/objects/spider_obstacle.h"
#include "game/objects/stone_fall.h"
#include "game/objects/super_spider.h"
#include "game/objects/totem.h"
#include "game/templates/game_object_editor.h"
#include "tests/game/e2e/won_level.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

// An object's hot spot as a totem's reveal measures it.
Point HotSpot(const Game::GameObject& object) {
  const Point at = Game::PlacementPoint(object);
  const Point offset = object.GetHotSpotOffset();
  return {at.x + offset.x, at.y + offset.y};
}

int32_t Order(const Game::GameObject& object) { return object.placement ? object.placement->order : -1; }

// The quake waves that a chapter's end runs, one order of stones each.
constexpr int32_t kQuakeWaves = 4;

class SampleLevelObjectsTest : public won_level::WonLevelTest, public testing::WithParamInterface<int> {};

TEST_P(SampleLevelObjectsTest, EachObjectHasWhatItNeedsOnItsLevel) {
  Game::Level* level = BootLevelOpen(GetParam());
  ASSERT_NE(level, nullptr);
  const bool druid = !game_test::ObjectsOn<Game::DruidHut>(*level).empty();
  if (!game_test::ObjectsOn<Game::SpiderObstacle>(*level).empty() ||
      !game_test::ObjectsOn<Game::SuperSpider>(*level).empty()) {
    EXPECT_TRUE(druid) << "a spider that only a druid's cast drives away, and no druid's hut";
  }
  if (!game_test::ObjectsOn<Game::LokiEnd>(*level).empty()) {
    const std::vector<Game::StoneFall*> stones = game_test::ObjectsOn<Game::StoneFall>(*level);
    for (int32_t wave = 0; wave < kQuakeWaves; ++wave) {
      bool found = false;
      for (const Game::StoneFall* stone : stones) found = found || Order(*stone) == wave;
      EXPECT_TRUE(found) << "Loki's quake wave " << wave << " has no stone of its order to bring down";
    }
  }
  const std::vector<Game::Totem*> totems = game_test::ObjectsOn<Game::Totem>(*level);
  for (const Game::CaveDoor* door : game_test::ObjectsOn<Game::CaveDoor>(*level)) {
    const Point at = HotSpot(*door);
    bool opened = false;
    for (const Game::Totem* totem : totems) {
      const Point centre = HotSpot(*totem);
      const float range = totem->placement ? totem->placement->range : 0.0f;
      opened = opened || std::hypot(at.x - centre.x, at.y - centre.y) <= range;
    }
    EXPECT_TRUE(opened) << "the cave door at (" << at.x << ", " << at.y << ") is in no totem's range";
  }
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, SampleLevelObjectsTest, testing::ValuesIn(game_test::SampleLevelNumbers()),
                         game_test::LevelTestName);

}  // namespace
