// Level 1's berry bush, end to end: the sample runs headless from the game's start-up to level 1
// on the fake clock; a click on the bush sends a worker, its food reaches the stock and the bush,
// grown again, is pointed out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/players_file.h"
#include "game/app/resource_kinds.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/objects/bush.h"
#include "game/objects/mushrooms.h"
#include "game/objects/nest.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

// One current normal-mode profile; a level_rating_3 of 0 marks level 1 as open but not yet won, 3
// being that level's slot.
constexpr const char* kFixturePlayers =
    "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">"
    "<normalstats expirience=\"0\" level_rating_0=\"3\" level_rating_3=\"0\"/></player></players>";

class Level1FoodTest : public game_test::GameHarness {};

TEST_F(Level1FoodTest, AClickOnTheBerryBushBringsItsFoodHomeAndTheBushIsPointedOutWhenFullAgain) {
  PutUserFile(Game::kPlayersFileName, kFixturePlayers);
  Boot(SampleKit::FullSample(), game_test::BootTo::Level(1));
  // A fatal assertion inside Boot returns only from Boot, so the test has to stop here itself
  // before it touches the level screen.
  ASSERT_FALSE(HasFatalFailure());
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Bush*> bushes = game_test::ObjectsOn<Game::Bush>(*level);
  ASSERT_EQ(bushes.size(), 1u);
  EXPECT_EQ(game_test::ObjectsOn<Game::Mushrooms>(*level).size(), 1u);
  EXPECT_EQ(game_test::ObjectsOn<Game::Nest>(*level).size(), 1u);
  Game::Bush& bush = *bushes[0];
  ASSERT_TRUE(RunUntil([&] { return bush.acceptsInput && bush.reachable; }, 600, "the bush takes clicks"));

  // Reads the HUD counter afresh on each call, so the waits below see the stock change.
  const auto food = [&] { return level->Hud()->Counter(Game::ResourceKind::Food)->Amount(); };
  const int32_t before = food();
  const int x = static_cast<int>(bush.x + bush.width / 2), y = static_cast<int>(bush.y + bush.height / 2);
  Move(x, y);
  Click(x, y);
  // This wait must come before the one for a full bush, which a bush not yet picked could meet at
  // once.
  ASSERT_TRUE(RunUntil([&] { return bush.fullness == 0.0f; }, 3000, "the berries picked"));
  ASSERT_TRUE(RunUntil([&] { return food() > before; }, 3000, "the food in the stock"));
  // The wait above ends at the first rise, so this holds only if the whole foodProfit arrives in
  // one step and nothing else changes the food meanwhile.
  EXPECT_EQ(food(), before + bush.objectInfo->foodProfit);
  ASSERT_TRUE(RunUntil([&] { return bush.fullness == 1.0f; }, 6000, "the bush full again"));
  // Checked as soon as fullness is back at 1; a pulse1 of zero or more counts as pointed out.
  EXPECT_GE(bush.pulse1, 0.0f) << "pointed out";
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  End();
}

}  // namespace
