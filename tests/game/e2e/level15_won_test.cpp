// Level 15 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 15, the dam, on the fake clock at 17 ms steps, from a profile that has
// level 15 open. The script presses each hole in the dam and then the snake altar whenever it can
// be reached, takes a click (the altar: once its quest is passed) and has no work under way, until
// the level is won with three stars. On the way: the flood drains and opens the way east through
// the ridge, a building lot under it comes free, the teeth open with their sound, and the goals of
// the holes and of the altar are met. South of the road the script carries the statue's ten pieces
// home one by one, which opens the ancient statue beside them, and then repairs the stone pillars,
// which stay shut until the last piece is home.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/buildings/build_place.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "game/objects/ancient_statue.h"
#include "game/objects/snake_altar.h"
#include "game/objects/statue_fragment.h"
#include "game/objects/stone_pillar.h"
#include "game/objects/wall_hole.h"
#include "presentation/map_grid.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/e2e/won_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

class Level15WonTest : public won_level::WonLevelTest {};

TEST_F(Level15WonTest, TheHolesStoppedDrainTheFloodAndTheAltarOpensTheTeethForThreeStars) {
  Game::Level* level = BootLevelOpen(15);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);

  const std::vector<Game::WallHole*> holes = game_test::ObjectsOn<Game::WallHole>(*level);
  const std::vector<Game::WallHoleLake*> lakes = game_test::ObjectsOn<Game::WallHoleLake>(*level);
  const std::vector<Game::SnakeAltar*> altars = game_test::ObjectsOn<Game::SnakeAltar>(*level);
  const std::vector<Game::SnakeTeeth*> teeth = game_test::ObjectsOn<Game::SnakeTeeth>(*level);
  const std::vector<Game::BuildPlace*> lots = game_test::ObjectsOn<Game::BuildPlace>(*level);
  ASSERT_EQ(holes.size(), 2u);
  ASSERT_EQ(lakes.size(), 1u);
  ASSERT_EQ(altars.size(), 1u);
  ASSERT_EQ(teeth.size(), 1u);
  ASSERT_EQ(lots.size(), 1u);
  Game::SnakeAltar& altar = *altars[0];
  Game::SnakeTeeth& gate = *teeth[0];
  Game::BuildPlace& lot = *lots[0];
  Handle<Game::GameObject> lake = Handle<Game::GameObject>::FromIndexCounted(lakes[0]->selfIndex);
  EXPECT_EQ(lot.available, 0) << "under the flood";
  Step();
  EXPECT_EQ(altar.reachable, 0) << "beyond the flooded gap";

  // The fat men's feast: talked to, fed with the food of the start and talked to again.
  ASSERT_TRUE(PlayStoryQuests(*level, {Game::GoalKind::TalkFatmen, Game::GoalKind::TalkFatmenComplete}));

  const auto busy = [&] { return !level->workerTasks->queue.IsEmpty() || !level->workerTasks->inProgress.IsEmpty(); };
  const auto won = [level] { return static_cast<bool>(level->completion); };
  std::vector<Game::MapObject*> targets = {holes[0], holes[1], &altar};

  // The statue's ten pieces, carried home one by one, then the pillars, open once every piece is
  // home; the statue stands beside them and opens with the last piece.
  const std::vector<Game::StatueFragment*> fragments = game_test::ObjectsOn<Game::StatueFragment>(*level);
  const std::vector<Game::StonePillar*> pillars = game_test::ObjectsOn<Game::StonePillar>(*level);
  const std::vector<Game::AncientStatue*> statues = game_test::ObjectsOn<Game::AncientStatue>(*level);
  ASSERT_EQ(fragments.size(), 10u);
  ASSERT_EQ(pillars.size(), 1u);
  ASSERT_EQ(statues.size(), 1u);
  targets.insert(targets.end(), fragments.begin(), fragments.end());
  targets.push_back(pillars[0]);
  const Game::StonePillar& pillar = *pillars[0];
  const Game::AncientStatue& statue = *statues[0];
  Handle<Game::GoalItem> fragmentsGoal = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::CollectStatueFragments);
  bool pillarOpenEarly = false, statueOpenEarly = false, statueOpened = false;
  const int32_t gateSounds = game_test::Plays("snake_gate_open");
  int32_t presses = 0;
  bool gateSounded = false, altarReachedEarly = false;
  for (int step = 0; step < 20000 && !won(); ++step) {
    if (!busy()) {
      for (Game::MapObject* target : targets) {
        if (!target->acceptsInput || !target->reachable || target->workProgress >= 0.0f || !target->questPassed) continue;
        const int x = static_cast<int>(target->x + target->width / 2);
        const int y = static_cast<int>(target->y + target->height / 2);
        Move(x, y);
        Click(x, y);
        ++presses;
        break;
      }
    }
    Step();
    ASSERT_FALSE(HasFatalFailure());
    altarReachedEarly = altarReachedEarly || (altar.reachable && level->objects.IndexOf(lake) >= 0);
    gateSounded = gateSounded || game_test::Plays("snake_gate_open") > gateSounds;
    pillarOpenEarly = pillarOpenEarly || (pillar.acceptsInput && !fragmentsGoal->IsCompleted());
    statueOpenEarly = statueOpenEarly || (statue.acceptsInput && !fragmentsGoal->IsCompleted());
    statueOpened = statueOpened || statue.acceptsInput;
  }
  ASSERT_TRUE(won()) << "level 15 was not won; the level time is " << level->levelTime;
  const float levelTime = level->levelTime;
  EXPECT_EQ(presses, static_cast<int32_t>(targets.size())) << "two holes, the altar, ten pieces and the pillars";
  EXPECT_FALSE(altarReachedEarly) << "no way east while the flood stands";
  EXPECT_LT(level->objects.IndexOf(lake), 0) << "drained and gone";
  EXPECT_EQ(lot.available, 1);
  EXPECT_TRUE(gateSounded);
  EXPECT_EQ(gate.opening, 1);
  const Game::GoalsPanel& goals = *Game::GoalsPanel::OfLevel();
  EXPECT_TRUE(goals.GoalOfKind(Game::GoalKind::WallHole)->IsCompleted());
  EXPECT_TRUE(goals.GoalOfKind(Game::GoalKind::ActivateSnakeAltar)->IsCompleted());
  EXPECT_TRUE(fragmentsGoal->IsCompleted());
  EXPECT_TRUE(goals.GoalOfKind(Game::GoalKind::RepairStonePillar)->IsCompleted());
  EXPECT_FALSE(pillarOpenEarly) << "the pillars wait for the pieces";
  EXPECT_FALSE(statueOpenEarly);
  EXPECT_TRUE(statueOpened) << "the statue opens once every piece is home";
  EXPECT_EQ(pillar.repairFraction, 1.0f);

  // Two seconds on, the teeth stand fully open.
  RunUntil([&] { return gate.upOpen == 1.0f; }, 200, "the teeth open");
  EXPECT_FLOAT_EQ(gate.UpOffset(), 20.0f);
  EXPECT_FLOAT_EQ(gate.DownOffset(), 40.0f);

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  lake = nullptr;
  fragmentsGoal = nullptr;
  End();
}

}  // namespace
