// The sample's level 1 played through the game's own frame routine and input: its two fishing nets
// off the lake's shore start empty; the player clicks the first one in the step it first takes a
// click, the nearest worker comes out of the main building, gathers, and the net's food reaches the
// stock.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/buildings/fishing_net.h"
#include "game/level/goals_panel.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/value_object.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;
using Game::ResourceKind;

class FishingNetLevelTest : public game_test::GameHarness {
 protected:
  int32_t Stock(ResourceKind kind) const { return level->Hud()->Counter(kind)->Amount(); }

  Game::Level* level = nullptr;
};

TEST_F(FishingNetLevelTest, APressOnTheFirstFullNetBringsItsFoodToTheStock) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Level(1)));
  level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  const std::vector<Game::FishingNet*> nets = game_test::ObjectsOn<Game::FishingNet>(*level);
  ASSERT_EQ(nets.size(), 2u) << "two nets by the lake";
  Game::FishingNet& net = *nets[0];
  ASSERT_EQ(net.placement->deltarefreshtime, 4.0f) << "the first net fills after 4 s";
  EXPECT_EQ(net.fullness, 0.0f);
  EXPECT_EQ(net.reachable, 1) << "its platform stands on the shore";

  ASSERT_TRUE(RunUntil([&] { return net.acceptsInput && net.IsFull(); }, 600, "the net full and clickable"));
  EXPECT_EQ(net.justGathered, 0) << "pointed out as it first filled";
  const Game::ObjectEditor& t = *net.objectTemplate;
  const int x = static_cast<int>(net.x + t.TouchX + t.TouchWidth / 2);
  const int y = static_cast<int>(net.y + t.TouchY + t.TouchHeight / 2);
  const int32_t food = Stock(ResourceKind::Food);
  const int32_t profit = net.objectInfo->foodProfit;
  ASSERT_GT(profit, 0);
  Move(x, y);  // the pointer over the net first: a press goes to the object under it
  Step();
  Click(x, y);
  EXPECT_EQ(net.workProgress, 0.0f) << "ordered";

  ASSERT_TRUE(RunUntil([&] { return Stock(ResourceKind::Food) == food + profit; }, 1200, "the food in the stock"));
  EXPECT_EQ(net.fullness, 0.0f);
  Step();
  EXPECT_TRUE(net.IsIdle());
  Game::GoalsPanel& goals = *level->Hud()->Goals();
  EXPECT_EQ(goals.GoalOfKind(Game::GoalKind::Wood)->current, Stock(ResourceKind::Wood)) << "the wood goal follows the stock";
  EXPECT_EQ(goals.GoalOfKind(Game::GoalKind::Food)->current, 0) << "food counts once the wood goal is met";
  EXPECT_GT(level->levelTime, 0.0f) << "the timer runs";
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

}  // namespace
