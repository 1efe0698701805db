// The levels of the east (31 to 35) and the bonus level after chapter 3 (43) won, end to end: each
// booted open from a profile and played by its script (campaign/level_NN.cpp) until it is won with
// three stars, the error log empty. On the way each shows what it is about: on level 31 the long
// bridges of the delta open the islands one after another; on level 32 the fences open the paddocks
// and the forest druid's road leads to the far field; on level 33 the lava stones pay for the
// pillars; on level 34 the quarry's gates and its drained flood lead to the old keep; on level 35
// the reversed pontoons and the long bridges join the lake land's islands; on bonus level 43 the
// winter nets and the lost presents win it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/resource_kinds.h"
#include "game/buildings/fishing_net.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level_completed_dialog.h"
#include "game/objects/bridge.h"
#include "game/objects/broken_tower.h"
#include "game/objects/fire_stone.h"
#include "game/objects/geyser.h"
#include "game/objects/pontoon.h"
#include "game/objects/quest_chest.h"
#include "game/objects/quest_crate_box.h"
#include "game/objects/quest_flowers.h"
#include "game/objects/quest_present.h"
#include "game/objects/stone_pillar.h"
#include "game/objects/time_artefact.h"
#include "game/objects/wall_hole.h"
#include "game/objects/wheat_field.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class EastLevelsWonTest : public campaign::CampaignPlayer {};

// The delta: the island beyond each long bridge is out of reach until that bridge is mended, in
// the order the road climbs; the nets and the chest on the islands count once reached.
TEST_F(EastLevelsWonTest, TheDeltasLongBridgesOpenTheIslandsOneAfterAnother) {
  Game::Level* level = BootLevelOpen(31);
  ASSERT_NE(level, nullptr);
  // From the mainland out, west to east.
  std::vector<Game::Bridge*> piers = game_test::ObjectsOn<Game::Bridge>(*level);
  std::sort(piers.begin(), piers.end(), [](const Game::Bridge* a, const Game::Bridge* b) { return a->x < b->x; });
  const std::vector<Game::QuestChest*> chests = game_test::ObjectsOn<Game::QuestChest>(*level);
  ASSERT_EQ(piers.size(), 4u);
  ASSERT_EQ(game_test::ObjectsOn<Game::FishingNet>(*level).size(), 2u);
  ASSERT_EQ(chests.size(), 1u);
  Step();
  EXPECT_EQ(piers[0]->reachable, 1) << "the first bridge from the mainland";
  for (size_t i = 1; i < piers.size(); ++i) EXPECT_EQ(piers[i]->reachable, 0) << i;
  EXPECT_EQ(chests[0]->reachable, 0) << "on the last island";
  // Each bridge is reached only once the one before it stands.
  std::vector<float> reachedAt(piers.size(), -1.0f), mendedAt(piers.size(), -1.0f);
  WatchSteps([&] {
    for (size_t i = 0; i < piers.size(); ++i) {
      if (reachedAt[i] < 0.0f && piers[i]->reachable) reachedAt[i] = level->levelTime;
      if (mendedAt[i] < 0.0f && piers[i]->repairProgress == 1.0f) mendedAt[i] = level->levelTime;
    }
  });
  ASSERT_TRUE(PlayLevel(31, *level)) << "the level time is " << level->levelTime;
  for (size_t i = 1; i < piers.size(); ++i) {
    EXPECT_GE(reachedAt[i], mendedAt[i - 1]) << "bridge " << i << " reached before bridge " << i - 1 << " stood";
  }
  ExpectGoalsDone({Game::GoalKind::LongBridge, Game::GoalKind::Food, Game::GoalKind::QuestChest});
  ExpectThreeStars(*level);
}

// The blighted fields: the paddocks' flowers and field are out of reach until a fence of theirs is
// mended; the fields take no cast, and the far one is out of reach, until the forest druid has his
// flowers and shows his hidden road.
TEST_F(EastLevelsWonTest, TheFencesOpenThePaddocksAndTheDruidsRoadLeadsToTheFarField) {
  Game::Level* level = BootLevelOpen(32);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Bridge*> fences = game_test::ObjectsOn<Game::Bridge>(*level);
  std::vector<Game::WheatField*> fields = game_test::ObjectsOn<Game::WheatField>(*level);
  std::sort(fields.begin(), fields.end(), [](const Game::WheatField* a, const Game::WheatField* b) { return a->x < b->x; });
  const std::vector<Game::QuestFlowers*> flowers = game_test::ObjectsOn<Game::QuestFlowers>(*level);
  ASSERT_EQ(fences.size(), 7u);
  ASSERT_EQ(fields.size(), 2u);
  ASSERT_EQ(flowers.size(), 2u);
  Step();
  for (const Game::Bridge* fence : fences) EXPECT_EQ(fence->reachable, 1);
  for (const Game::QuestFlowers* clump : flowers) EXPECT_EQ(clump->reachable, 0) << "inside its paddock";
  EXPECT_EQ(fields[0]->reachable, 0) << "inside the hexagon";
  EXPECT_EQ(fields[1]->reachable, 0) << "beyond the wood";
  bool castBeforeTheFlowers = false, farReachedEarly = false;
  WatchSteps([&] {
    Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel();
    const bool flowersBrought = goals->GoalOfKind(Game::GoalKind::TalkDruidComplete)->IsCompleted();
    const bool flowersPicked = goals->GoalOfKind(Game::GoalKind::FindFlowers)->IsCompleted();
    for (const Game::WheatField* field : fields) castBeforeTheFlowers |= field->interactive && !flowersBrought;
    farReachedEarly |= fields[1]->reachable && !flowersPicked;
  });
  ASSERT_TRUE(PlayLevel(32, *level)) << "the level time is " << level->levelTime;
  EXPECT_FALSE(castBeforeTheFlowers);
  EXPECT_FALSE(farReachedEarly);
  EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::FindSecretPath)->IsCompleted());
  for (const Game::WheatField* field : fields) EXPECT_EQ(field->restoration, 1.0f);
  for (const Game::Bridge* fence : fences) EXPECT_EQ(fence->repairProgress, 1.0f);
  ExpectThreeStars(*level);
}

// The valley of geysers: the pillars cannot all be paid for from the start: their stone comes from
// the lava stones, cooled by the druid and carried home. The magic crystals dug up give time, and
// the geysers steam as scenery on the valley floor.
TEST_F(EastLevelsWonTest, TheValleysLavaStonesPayForItsPillarsAndItsCrystalsGiveTime) {
  Game::Level* level = BootLevelOpen(33);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::StonePillar*> pillars = game_test::ObjectsOn<Game::StonePillar>(*level);
  const std::vector<Game::FireStone*> stones = game_test::ObjectsOn<Game::FireStone>(*level);
  const std::vector<Game::TimeArtefact*> crystals = game_test::ObjectsOn<Game::TimeArtefact>(*level);
  ASSERT_EQ(pillars.size(), 3u);
  ASSERT_EQ(stones.size(), 2u);
  ASSERT_EQ(crystals.size(), 2u);
  EXPECT_EQ(game_test::ObjectsOn<Game::Geyser>(*level).size(), 13u);
  const int32_t stone = level->StockAmount(Game::ResourceKind::Stone);
  EXPECT_LT(stone, 3 * 15) << "not enough for the three pairs";
  ASSERT_TRUE(PlayLevel(33, *level)) << "the level time is " << level->levelTime;
  for (const Game::StonePillar* pillar : pillars) EXPECT_EQ(pillar->repairFraction, 1.0f);
  for (const Game::TimeArtefact* crystal : crystals) EXPECT_EQ(crystal->dug, 1.0f);
  EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::RemoveFireStone)->IsCompleted());
  ExpectThreeStars(*level);
}

// The quarry: the floor beyond the west gate, the pass beyond the flood and the keep's hill beyond
// the ridge's gate each come within reach only once what closes them is mended or drained, in
// that order; the flood drains once the dam's big hole is stopped.
TEST_F(EastLevelsWonTest, TheQuarrysGatesAndItsDrainedFloodLeadToTheOldKeep) {
  Game::Level* level = BootLevelOpen(34);
  ASSERT_NE(level, nullptr);
  std::vector<Game::Bridge*> gates = game_test::ObjectsOn<Game::Bridge>(*level);
  std::sort(gates.begin(), gates.end(), [](const Game::Bridge* a, const Game::Bridge* b) { return a->x < b->x; });
  const std::vector<Game::WallHole*> holes = game_test::ObjectsOn<Game::WallHole>(*level);
  const std::vector<Game::WallHoleLake*> lakes = game_test::ObjectsOn<Game::WallHoleLake>(*level);
  const std::vector<Game::BrokenTower*> keeps = game_test::ObjectsOn<Game::BrokenTower>(*level);
  ASSERT_EQ(gates.size(), 2u);
  ASSERT_EQ(holes.size(), 1u);
  ASSERT_EQ(lakes.size(), 1u);
  ASSERT_EQ(keeps.size(), 1u);
  Game::Bridge& westGate = *gates[0];
  Game::Bridge& ridgeGate = *gates[1];
  Game::WallHole& hole = *holes[0];
  Game::BrokenTower& keep = *keeps[0];
  Handle<Game::GameObject> lake = Handle<Game::GameObject>::FromIndexCounted(lakes[0]->selfIndex);
  Step();
  EXPECT_EQ(westGate.reachable, 1);
  EXPECT_EQ(hole.reachable, 0) << "behind the west gate";
  EXPECT_EQ(ridgeGate.reachable, 0) << "beyond the flooded pass";
  EXPECT_EQ(keep.reachable, 0);
  float holeReached = -1, westMended = -1, ridgeReached = -1, floodGone = -1, keepReached = -1, ridgeMended = -1;
  const auto note = [&](float& at, bool now) {
    if (at < 0.0f && now) at = level->levelTime;
  };
  WatchSteps([&] {
    note(westMended, westGate.repairProgress == 1.0f);
    note(holeReached, hole.reachable);
    note(floodGone, level->objects.IndexOf(lake) < 0);
    note(ridgeReached, ridgeGate.reachable);
    note(ridgeMended, ridgeGate.repairProgress == 1.0f);
    note(keepReached, keep.reachable);
  });
  ASSERT_TRUE(PlayLevel(34, *level)) << "the level time is " << level->levelTime;
  EXPECT_GE(holeReached, westMended);
  EXPECT_GE(ridgeReached, floodGone) << "the pass opens with the flood gone";
  EXPECT_GE(keepReached, ridgeMended);
  EXPECT_EQ(keep.repairProgress, 1.0f);
  lake = nullptr;
  ExpectThreeStars(*level);
}

// The lake land: the crates on the far islands are out of reach until the crossings on the way are
// laid or mended; every pontoon is a reversed one, laid from its upper end in three orders.
TEST_F(EastLevelsWonTest, TheLakeLandsPontoonsAndLongBridgesJoinItsIslands) {
  Game::Level* level = BootLevelOpen(35);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Pontoon*> pontoons = game_test::ObjectsOn<Game::Pontoon>(*level);
  const std::vector<Game::Bridge*> piers = game_test::ObjectsOn<Game::Bridge>(*level);
  const std::vector<Game::QuestCrateBox*> crates = game_test::ObjectsOn<Game::QuestCrateBox>(*level);
  ASSERT_EQ(pontoons.size(), 6u);
  ASSERT_EQ(piers.size(), 4u);
  ASSERT_EQ(crates.size(), 3u);
  Step();
  for (const Game::QuestCrateBox* crate : crates) EXPECT_EQ(crate->reachable, 0) << "on a far island";
  // A crate's island comes within reach only once every crossing on the way to it is laid.
  bool crateReachedEarly = false;
  WatchSteps([&] {
    int32_t laid = 0;
    for (const Game::Pontoon* pontoon : pontoons) laid += pontoon->stageCounter == 3 ? 1 : 0;
    for (const Game::QuestCrateBox* crate : crates) crateReachedEarly |= crate->reachable && laid == 0;
  });
  ASSERT_TRUE(PlayLevel(35, *level)) << "the level time is " << level->levelTime;
  EXPECT_FALSE(crateReachedEarly);
  for (const Game::Pontoon* pontoon : pontoons) {
    EXPECT_EQ(pontoon->stageCounter, 3);
    EXPECT_EQ(pontoon->reversed, 1);
  }
  for (const Game::Bridge* pier : piers) EXPECT_EQ(pier->repairProgress, 1.0f);
  ExpectThreeStars(*level);
}

// The bonus level after chapter 3, the frozen lake: four winter nets, one of each form, and the
// two presents in the snow; won, its rating is stored in the bonus level's slot.
TEST_F(EastLevelsWonTest, TheFrozenLakesWinterNetsAndLostPresentsWinTheBonusLevel) {
  Game::Level* level = BootLevelOpen(43);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(Game::gGame->levelsInfo.At(level->levelIndex).levelNumbering, 999) << "a bonus level";
  const std::vector<Game::FishingNet*> nets = game_test::ObjectsOn<Game::FishingNet>(*level);
  ASSERT_EQ(nets.size(), 4u);
  for (const Game::FishingNet* net : nets) EXPECT_EQ(net->winter, 1);
  ASSERT_EQ(game_test::ObjectsOn<Game::QuestPresent>(*level).size(), 2u);
  EXPECT_EQ(game_test::ObjectsOn<Game::Geyser>(*level).size(), 6u);
  ASSERT_TRUE(PlayLevel(43, *level)) << "the level time is " << level->levelTime;
  EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::CollectPresent)->IsCompleted());
  ExpectThreeStars(*level);
  EXPECT_EQ(Game::gGame->currentPlayer->GetCurrentStats()->levels[Game::LevelSlotForLevel(43)]->rating, 3);
}

}  // namespace
