// Level 15 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 15, the dam, on the fake clock at 17 ms steps, from a profile that has
// level 15 open, and the level's script (campaign/level_15.cpp) plays it until it is won with three
// stars. On the way: the flood drains and opens the way east through the ridge, a building lot
// under it comes free, the teeth open with their sound, and the goals of the holes and of the altar
// are met. South of the road the statue's ten pieces are carried home, which opens the ancient
// statue beside them, and then the stone pillars, which stay shut until the last piece is home,
// are repaired. East of the ridge the wardens: the wheat field stays shut until the second warden
// has been talked to, the druid heals it, the warden and the second warden hand out their gems,
// and the waymarks are read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/app/resource_kinds.h"
#include "game/buildings/build_place.h"
#include "game/characters/npc_dialog.h"
#include "game/characters/wardens.h"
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
#include "game/objects/treasure.h"
#include "game/objects/wall_hole.h"
#include "game/objects/waymark.h"
#include "game/objects/wheat_field.h"
#include "presentation/map_grid.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

class Level15WonTest : public campaign::CampaignPlayer {};

TEST_F(Level15WonTest, TheHolesStoppedDrainTheFloodAndTheAltarOpensTheTeethForThreeStars) {
  Game::Level* level = BootLevelOpen(15);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);

  const std::vector<Game::WallHole*> holes = game_test::ObjectsOn<Game::WallHole>(*level);
  const std::vector<Game::WallHoleLake*> lakes = game_test::ObjectsOn<Game::WallHoleLake>(*level);
  const std::vector<Game::SnakeAltar*> altars = game_test::ObjectsOn<Game::SnakeAltar>(*level);
  const std::vector<Game::SnakeTeeth*> teeth = game_test::ObjectsOn<Game::SnakeTeeth>(*level);
  // The lot under the flood, west of the ridge (the druid's hut stands on the other, in the east).
  std::vector<Game::BuildPlace*> lots = game_test::ObjectsOn<Game::BuildPlace>(*level);
  std::erase_if(lots, [](const Game::BuildPlace* one) { return one->x > 640.0f; });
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

  // The statue's ten pieces, the pillars, open once every piece is home, and the statue beside
  // them, which opens with the last piece.
  const std::vector<Game::StatueFragment*> fragments = game_test::ObjectsOn<Game::StatueFragment>(*level);
  const std::vector<Game::StonePillar*> pillars = game_test::ObjectsOn<Game::StonePillar>(*level);
  const std::vector<Game::AncientStatue*> statues = game_test::ObjectsOn<Game::AncientStatue>(*level);
  ASSERT_EQ(fragments.size(), 10u);
  ASSERT_EQ(pillars.size(), 1u);
  ASSERT_EQ(statues.size(), 1u);
  const Game::StonePillar& pillar = *pillars[0];
  const Game::AncientStatue& statue = *statues[0];
  Handle<Game::GoalItem> fragmentsGoal = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::CollectStatueFragments);
  bool pillarOpenEarly = false, statueOpenEarly = false, statueOpened = false;
  const int32_t gateSounds = game_test::Plays("snake_gate_open");
  bool gateSounded = false, altarReachedEarly = false;

  // The wardens' block: the wheat field waits for the second warden's first talk; the druid's
  // cast fades the healthy field in.
  const std::vector<Game::WheatField*> fields = game_test::ObjectsOn<Game::WheatField>(*level);
  const std::vector<Game::Warden2*> seconds = game_test::ObjectsOn<Game::Warden2>(*level);
  const std::vector<Game::Waymark*> marks = game_test::ObjectsOn<Game::Waymark>(*level);
  ASSERT_EQ(fields.size(), 1u);
  ASSERT_EQ(seconds.size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::Warden>(*level).size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::Warden3>(*level).size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::Woodman>(*level).size(), 1u);
  ASSERT_EQ(marks.size(), 3u);
  const Game::WheatField& field = *fields[0];
  const Game::Warden2& second = *seconds[0];
  bool fieldOpenEarly = false, fieldHalfHealed = false;
  std::set<const Game::Animation*> gems;  // by picture: the green and the yellow one
  std::set<std::string> speeches;         // the speech comics the talks opened
  const int32_t silver = level->StockAmount(Game::ResourceKind::Silver);

  WatchSteps([&] {
    altarReachedEarly = altarReachedEarly || (altar.reachable && level->objects.IndexOf(lake) >= 0);
    gateSounded = gateSounded || game_test::Plays("snake_gate_open") > gateSounds;
    pillarOpenEarly = pillarOpenEarly || (pillar.acceptsInput && !fragmentsGoal->IsCompleted());
    statueOpenEarly = statueOpenEarly || (statue.acceptsInput && !fragmentsGoal->IsCompleted());
    statueOpened = statueOpened || statue.acceptsInput;
    fieldOpenEarly = fieldOpenEarly || (field.acceptsInput && second.speechNumber == 0);
    fieldHalfHealed = fieldHalfHealed || (field.restoration > 0.4f && field.restoration < 0.6f);
    for (const Game::TreasureGem* gem : game_test::ObjectsOn<Game::TreasureGem>(*level)) gems.insert(gem->picture.Get());
    for (const Game::NPCDialog* window : game_test::ObjectsOn<Game::NPCDialog>(*level)) {
      if (window->npc && !window->closing) speeches.insert(window->npc->SpeechTitle(window->npc->speechNumber).CStr());
    }
  });
  ASSERT_TRUE(PlayLevel(15, *level));
  const float levelTime = level->levelTime;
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
  // The wardens' quests: three wardens spoken with, the field healed, both gems picked up, the two
  // waymarks that tell the way read (the landmark stone gives no point), the woodman talked to.
  EXPECT_FALSE(fieldOpenEarly) << "the wheat field waits for the second warden";
  EXPECT_TRUE(fieldHalfHealed) << "the healthy field fades in while the druid casts";
  EXPECT_EQ(field.restoration, 1.0f);
  EXPECT_FALSE(field.acceptsInput) << "a healed field takes no more clicks";
  EXPECT_EQ(gems.size(), 2u) << "the warden's green gem and the second warden's yellow one";
  EXPECT_EQ(level->StockAmount(Game::ResourceKind::Silver), silver - 20) << "the second warden's price";
  EXPECT_THAT(speeches, testing::IsSupersetOf({"npc_warden_speech_0", "npc_warden_speech_1", "npc_warden2_speech_0",
                                               "npc_warden2_speech_2", "npc_warden2_speech_3", "npc_warden3_speech_0",
                                               "npc_woodman_speech_0"}));
  for (const Game::GoalKind kind : {Game::GoalKind::SpeakWithWarden, Game::GoalKind::SpeakWithWarden2,
                                    Game::GoalKind::RestoreWheatField, Game::GoalKind::GiveMoneyToWarden,
                                    Game::GoalKind::CollectQuestGem, Game::GoalKind::FindRightPath,
                                    Game::GoalKind::TalkWoodman}) {
    EXPECT_TRUE(goals.GoalOfKind(kind)->IsCompleted()) << static_cast<int32_t>(kind);
  }
  EXPECT_EQ(goals.GoalOfKind(Game::GoalKind::FindRightPath)->Progress(), 2);
  EXPECT_EQ(goals.GoalOfKind(Game::GoalKind::CollectQuestGem)->Progress(), 2);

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
