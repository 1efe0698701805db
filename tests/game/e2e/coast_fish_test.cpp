// The fish of the coast, level 14, played as the game runs: fish leap in its three zones over the
// sea and nowhere else, a press on the water is never taken by a zone, and none outlives the level.
// Without the fish pictures the level plays on and says so once for each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/screen_id.h"
#include "game/characters/fish.h"
#include "game/level/level.h"
#include "runtime/handle_table.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

class CoastFish : public game_test::GameHarness {
 protected:
  // Fish anywhere in the handle table, on a screen or not.
  static int32_t LiveFish() {
    int32_t live = 0;
    for (int32_t i = 1; i < HandleTable::kSlotCount; ++i) {
      if (HandleTable::Count(i) && dynamic_cast<Game::Fish*>(HandleTable::Object(i))) ++live;
    }
    return live;
  }
  // Plays `steps` steps of the level; each fish new on it is checked to stand in a zone.
  int32_t PlayCountingFish(Game::Level& level, int32_t steps) {
    const std::vector<Game::FishSpawnZone*> zones = game_test::ObjectsOn<Game::FishSpawnZone>(level);
    std::set<int32_t> seen;
    for (int32_t i = 0; i < steps; ++i) {
      Step();
      if (HasFatalFailure()) break;
      for (const Game::Fish* fish : game_test::ObjectsOn<Game::Fish>(level)) {
        if (!seen.insert(fish->creationSerial).second) continue;
        const bool inside = std::any_of(zones.begin(), zones.end(), [&](const Game::FishSpawnZone* zone) {
          return fish->x >= zone->x && fish->x <= zone->x + zone->width && fish->y >= zone->y &&
                 fish->y <= zone->y + zone->height;
        });
        EXPECT_TRUE(inside) << "a fish at " << fish->x << ", " << fish->y;
      }
    }
    return static_cast<int32_t>(seen.size());
  }
};

TEST_F(CoastFish, FishLeapInTheZonesOverTheSeaWhichTakeNoPressAndNoneOutlivesTheLevel) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Level(14)));
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  const std::vector<Game::FishSpawnZone*> zones = game_test::ObjectsOn<Game::FishSpawnZone>(*level);
  ASSERT_EQ(zones.size(), 3u);
  auto* manager = dynamic_cast<Game::FishManager*>(level->fishManager.Get());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->zones.Count(), 3);

  // A minute of play at "Time" 8: eight tries at 60 percent.
  const int32_t made = PlayCountingFish(*level, 3530);
  EXPECT_GE(made, 2);
  EXPECT_LE(made, 8);

  for (const Game::FishSpawnZone* zone : zones) {
    const Point middle{zone->x + zone->width / 2, zone->y + zone->height / 2};
    const Handle<Game::GameObject> under = level->FindObjectAt(middle);
    EXPECT_FALSE(dynamic_cast<Game::FishSpawnZone*>(under.Get())) << "a zone took the press";
    Click(static_cast<int>(middle.x), static_cast<int>(middle.y));
  }
  Step(10);
  EXPECT_TRUE(LogErrors().empty());

  Game::gGame->RequestScreen(Game::ScreenId::Map);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && !Game::gGame->levelScreen; }, 120, "the map"));
  EXPECT_EQ(LiveFish(), 0);
  End();
}

TEST_F(CoastFish, WithoutTheFishPicturesTheLevelPlaysOnAndSaysSoOncePerKind) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample().Without("data\\images\\objects\\decorations\\fishes\\fishes.xml"),
                               game_test::BootTo::Level(14)));
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(PlayCountingFish(*level, 3530), 0);
  const std::vector<std::string> lines = LogLines();
  const auto said = [&](const char* picture) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find("no fish of") != std::string::npos && line.find(picture) != std::string::npos;
    });
  };
  EXPECT_LE(said("fish3"), 1);
  EXPECT_LE(said("fish4"), 1);
  EXPECT_GE(said("fish3") + said("fish4"), 1);
  End();
}

}  // namespace
