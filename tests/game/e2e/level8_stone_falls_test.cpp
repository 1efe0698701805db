// Level 8, the gorge, end to end: the sample runs headless from the game's own start-up through
// the screen change to level 8 on the fake clock at 17 ms steps (the harness seeds the game's
// generator the same way on every boot). Every 20 s a stone comes down from the cliffs onto the
// road with a shake; the script clicks the first one that lies, a worker picks it away and the
// road goal counts (the druid's speech at the chapter's end is skipped as it comes up). A second
// run from the same start lands the same stones on the same steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/players_file.h"
#include "game/characters/npc_dialog.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/objects/stone_fall.h"
#include "game/objects/work_order.h"
#include "presentation/map_grid.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

const std::string kFixturePlayers =
    "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">"
    "<normalstats expirience=\"0\" level_rating_0=\"3\" level_rating_" +
    std::to_string(Game::LevelSlotForLevel(8)) + "=\"0\"/></player></players>";

constexpr int kTwoRolls = static_cast<int>(41.0f / 0.017f);  // two intervals of 20 s and the fall

struct Landing {
  int step;
  int stone;  // index among the level's stones
  bool operator==(const Landing&) const = default;
};

class Level8StoneFallsTest : public game_test::GameHarness {
 protected:
  // Boots level 8 and plays up to the second roll's landing, clicking the first stone that lies
  // and counting its clearing; the landings in order.
  std::vector<Landing> Play() {
    std::vector<Landing> landings;
    PutUserFile(Game::kPlayersFileName, kFixturePlayers);
    Boot(SampleKit::FullSample(), game_test::BootTo::Level(8));
    if (HasFatalFailure()) return landings;
    auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
    EXPECT_NE(level, nullptr);
    if (!level) return landings;
    const std::vector<Game::StoneFall*> stones = game_test::ObjectsOn<Game::StoneFall>(*level);
    EXPECT_EQ(stones.size(), 8u) << "four for the rock falls, four for the quakes";
    Handle<Game::GoalItem> goal = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::RoadWoods);
    EXPECT_EQ(goal->Target(), 3);

    std::vector<bool> lay(stones.size(), false);
    Game::StoneFall* clicked = nullptr;
    bool shookOnArming = true;
    for (int step = 0; step < kTwoRolls; ++step) {
      std::vector<uint8_t> armedBefore;
      for (Game::StoneFall* s : stones) armedBefore.push_back(s->armed);
      const std::vector<Game::NPCDialog*> speech = game_test::ObjectsOn<Game::NPCDialog>(*level);
      if (!speech.empty() && !speech[0]->closing && speech[0]->skipButton) {
        const Game::GameObject& skip = *speech[0]->skipButton;
        Click(static_cast<int>(skip.x + skip.width / 2), static_cast<int>(skip.y + skip.height / 2));
      }
      Step();
      if (HasFatalFailure()) return landings;
      for (size_t i = 0; i < stones.size(); ++i) {
        Game::StoneFall& s = *stones[i];
        if (s.armed && !armedBefore[i]) shookOnArming = shookOnArming && level->shaking;
        const bool lies = s.falling && s.speed == 0.0f;
        if (lies && !lay[i]) {
          landings.push_back({step, static_cast<int>(i)});
          EXPECT_LT(Game::PlacementOrder(s), 0) << "the quakes' stones wait for their scene";
          GridCellPos cell{};
          EXPECT_TRUE(Game::LevelMap::BlockedCellOf(s, s.objectTemplate->blockedPoints[0][0], cell));
          EXPECT_NE(level->levelMap->cellFlags[cell.row * kGridColumns + cell.column] & kCellBlocked, 0)
              << "on the road, blocking it";
        }
        lay[i] = lies;
      }
      if (!clicked && !landings.empty()) {
        Game::StoneFall& first = *stones[static_cast<size_t>(landings[0].stone)];
        if (first.acceptsInput) {
          const int x = static_cast<int>(first.x + first.width / 2);
          const int y = static_cast<int>(first.y + first.height / 2);
          Move(x, y);
          Click(x, y);
          clicked = &first;
        }
      }
    }
    EXPECT_TRUE(shookOnArming) << "a shake with every stone";
    EXPECT_NE(clicked, nullptr);
    EXPECT_EQ(goal->Progress(), 1) << "the clicked stone was cleared and counted";
    if (clicked) {
      EXPECT_EQ(clicked->falling, 0) << "back in the sky";
    }
    EXPECT_THAT(LogErrors(), testing::IsEmpty());
    goal = nullptr;
    End();
    return landings;
  }
};

TEST_F(Level8StoneFallsTest, StonesComeDownOnTheRoadEveryRollAClickClearsOneAndAReplayLandsThemAlike) {
  const std::vector<Landing> first = Play();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(first.size(), 2u) << "one stone a roll in the first two rolls";
  EXPECT_NEAR(first[0].step, 20.0f / 0.017f, 1.5f / 0.017f + 40) << "one interval in, after its delay";
  const std::vector<Landing> again = Play();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(again, first);
}

}  // namespace
