// Game::BrokenTower and Game::AncientStatue on the sample's first level with its real job queues,
// workers and druid, placed through the factory: the tower rising over its ruin and its snow, the
// statue's locked first stage, its three builds and the druid's cast, and the goals each counts once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/level_services.h"
#include "game/effects/layout_objects.h"
#include "game/objects/gate.h"
#include "game/templates/level_editor.h"
#include "game/objects/ancient_statue.h"
#include "game/objects/broken_tower.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;

// Gives tower and statue tests a level where both classes can be placed at known prices, with
// helpers to place one, draw it alone and force a goal to done. A test presses the object, ticks
// until its work reaches some point, then compares stock, sounds, blocked cells and drawn quads
// with values read earlier. A fatal failure in the base SetUp ends this one before any class or
// row is set.
class RuinsTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    UseClass<Game::BrokenTower, Game::BrokenTowerEditor>();
    UseClass<Game::AncientStatue, Game::AncientStatueEditor>();
    // Wood prices of 1, 2 and 4 for the first three statue stages let a test work out each one as
    // 1 << stage. The last stage costs food, so paying for the cast can be told from paying for a
    // build.
    SetRow(ObjectKind::BrokenTower, {.time = 2.0f, .wood = 20});
    SetRow(ObjectKind::Statue0, {.time = 1.0f, .wood = 1});
    SetRow(ObjectKind::Statue1, {.time = 1.0f, .wood = 2});
    SetRow(ObjectKind::Statue2, {.time = 1.0f, .wood = 4});
    SetRow(ObjectKind::Statue3, {.time = 1.0f, .food = 5});
  }
  void TearDown() override {
    // The work speed is a global that the cast test sets to 2, so it is put back here before
    // another test can inherit it.
    Game::LevelWorkSpeed = 1.0f;
    ObjectsLevel::TearDown();
  }
  // The blocked lists go by variant: 0 blocks nothing, and once the rebuilt tower turns to variant
  // 1 its two points make BlockedCells rise by 2.
  Handle<Game::BrokenTower> Tower(int32_t variant = 0) {
    auto& kind = MakeTemplate<Game::BrokenTowerEditor>({.enterPoints = {{40, 170, 0}},
                                                        .blocked = {{}, {{40, 150}, {50, 150}}},
                                                        .name = "Objects\\Buildings\\BrokenTower\\tower_0",
                                                        .variant = variant});
    return Place<Game::BrokenTower>(kind, 500, 250);
  }
  Handle<Game::AncientStatue> Statue() {
    auto& kind = MakeTemplate<Game::AncientStatueEditor>({.enterPoints = {{48, 138, 0}}, .name = "Objects\\QuestItems\\Statue"});
    Handle<Game::AncientStatue> made = Place<Game::AncientStatue>(kind, 500, 250);
    EXPECT_TRUE(made);
    Tick();
    return made;
  }
  // The draw log keeps earlier draws, so this call's quads are those past the size noted
  // beforehand. They are returned as a copy, which stays valid when a test draws again to compare.
  std::vector<game_test::DrawLog::Quad> Drawn(Game::GameObject& object) {
    const size_t before = Draws().Quads().size();
    object.Draw(*g_quadBatcher);
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    return {quads.begin() + static_cast<std::ptrdiff_t>(before), quads.end()};
  }
  // Writes the finished state straight into the goal: with a start of 0 and a target of 3, current
  // becomes 3. Nothing is notified, so a test ticks before it looks for the effect.
  static void Complete(Game::GoalItem& goal) {
    goal.current = goal.start + goal.Target();
    goal.completed = goal.confirmed = 1;
  }
};

// ---- The tower.

TEST_F(RuinsTest, HalfBuiltTheTowersLowerHalfStandsOverTheRuinWhichGoesOnlyAtTheEnd) {
  const Handle<Game::BrokenTower> tower = Tower();
  ASSERT_TRUE(tower);
  Tick();
  const SpriteAnimation& picture = *tower->towerPicture->spriteAnimation;
  EXPECT_EQ(Drawn(*tower).size(), 1u) << "the ruin alone";
  tower->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return tower->repairProgress >= 0.5f; }), 0);
  // The wait ends on the first tick at or past 0.5, so progress is set to exactly half for the
  // size and texture checks.
  tower->repairProgress = 0.5f;
  const std::vector<game_test::DrawLog::Quad> half = Drawn(*tower);
  ASSERT_EQ(half.size(), 2u) << "the ruin, then the tower; no snow yet";
  const game_test::DrawLog::Quad& rising = half[1];
  EXPECT_FLOAT_EQ(rising.rect.height, picture.boxHeight / 2.0f);
  // The foot stays at the placed y of 250 plus boxTop and boxHeight, so at half height the top
  // edge lies boxHeight / 2 lower than the finished tower's.
  EXPECT_FLOAT_EQ(rising.rect.y + rising.rect.height, 250.0f + picture.boxTop + picture.boxHeight) << "on its foot";
  tower->repairProgress = 1.0f;
  const std::vector<game_test::DrawLog::Quad> whole = Drawn(*tower);
  ASSERT_EQ(whole.size(), 1u) << "the ruin is gone at 1";
  // The single quad left is the whole tower and serves as the measure: if it spanned 0.4 from v
  // 0.2, the half-built one would span 0.2 from v 0.4.
  EXPECT_FLOAT_EQ(rising.tex.dv, whole[0].tex.dv / 2.0f);
  EXPECT_FLOAT_EQ(rising.tex.v, whole[0].tex.v + whole[0].tex.dv / 2.0f) << "the picture's bottom half";
  tower->repairProgress = 0.999f;
  EXPECT_EQ(Drawn(*tower).size(), 2u) << "the ruin until exactly 1";
}

TEST_F(RuinsTest, RebuiltTheTowerBlocksCountsOnceAndItsSnowSettlesOverTenSeconds) {
  const Handle<Game::GoalItem> goal = Goal(GoalKind::RepairTower, 1);
  const Handle<Game::BrokenTower> tower = Tower();
  ASSERT_TRUE(tower);
  Tick();
  EXPECT_EQ(tower->selectionMarker->big, 1);
  const int32_t blocked = BlockedCells();
  const int32_t wood = Stock(ResourceKind::Wood);
  const int32_t fixes = Plays("worker_will_fix"), finishes = Plays("work_finish");
  tower->OnPress({}, 0);
  EXPECT_EQ(Stock(ResourceKind::Wood), wood - 20);
  // workProgress is above 0 during the work and below 0 once it is over, hence the opposite signs
  // of the two waits.
  ASSERT_GT(TickUntil([&] { return tower->workProgress > 0.0f; }), 0);
  EXPECT_EQ(Plays("worker_will_fix"), fixes + 1) << "announced as a repair";
  EXPECT_EQ(tower->acceptsInput, 0);
  for (const Handle<Game::ParticlesObject>& dust : tower->dusts) EXPECT_TRUE(dust->running);
  ASSERT_GT(TickUntil([&] { return tower->workProgress < 0.0f; }), 0);
  EXPECT_EQ(tower->repairProgress, 1.0f);
  EXPECT_EQ(tower->RepairProgress(), 1.0f);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(tower->goalItem);
  EXPECT_EQ(tower->variant, 1u);
  EXPECT_EQ(BlockedCells(), blocked + 2);
  EXPECT_EQ(Plays("work_finish"), finishes + 1);
  for (const Handle<Game::ParticlesObject>& dust : tower->dusts) EXPECT_FALSE(dust->running);
  // The snow gains a tenth each second, so 0.01 allows for a tenth of a second of fading before
  // this check.
  EXPECT_LT(tower->snowAlpha, 0.01f) << "no snow at the finish";
  Tick(static_cast<int32_t>(5.0f / people_test::kStep));
  EXPECT_NEAR(tower->snowAlpha, 0.5f, 0.02f);
  // With the 5 s above this makes 10.5 s, past the ten the fade takes, so the exact 1 also shows
  // that the alpha stops there.
  Tick(static_cast<int32_t>(5.5f / people_test::kStep));
  EXPECT_EQ(tower->snowAlpha, 1.0f);
  EXPECT_EQ(Drawn(*tower).back().colour.a, 255) << "the snow drawn in full";
  // Ordering directly goes round the press handling, so it is the finished tower itself that must
  // neither count nor charge again.
  tower->OrderWork();
  Tick(120);
  EXPECT_EQ(goal->Progress(), 1) << "once";
  EXPECT_EQ(Stock(ResourceKind::Wood), wood - 20);
}

TEST_F(RuinsTest, ALayoutLoadsWithoutATowerOrAGateOfAVariantTheyHaveNoPicturesFor) {
  UseClass<Game::Gate, Game::GateEditor>();
  SetRow(ObjectKind::TutorialEndGate, {});
  auto& tower2 = MakeTemplate<Game::BrokenTowerEditor>({.name = "Objects\\TestTower2", .variant = 2});
  auto& tower1 = MakeTemplate<Game::BrokenTowerEditor>({.name = "Objects\\TestTower1", .variant = 1});
  auto& gate5 = MakeTemplate<Game::GateEditor>({.name = "Objects\\TestGate5", .variant = 5});
  Game::LevelEditor layout;
  // The casts give the braced list the single element type it needs. The usable tower stands
  // between the two refused kinds, so it is made only if loading goes on after a refusal.
  for (Game::ObjectEditor* kind : {static_cast<Game::ObjectEditor*>(&tower2), static_cast<Game::ObjectEditor*>(&tower1),
                                   static_cast<Game::ObjectEditor*>(&gate5)}) {
    auto record = std::make_unique<Game::GameObjectEditor>();
    record->objectTemplate = kind;
    record->X = 500;
    record->Y = 300;
    layout.placements.Append(std::move(record));
  }
  const size_t lines = LogLines().size();
  std::vector<Game::GameObject*> made;
  Game::CreateLayoutObjects(*level, layout, {"level", "level -3"},
                            [&](const Handle<Game::GameObject>& object) { made.push_back(object.Get()); });
  ASSERT_EQ(made.size(), 1u) << "the tower of variant 1 alone";
  EXPECT_NE(dynamic_cast<Game::BrokenTower*>(made[0]), nullptr);
  const std::vector<std::string> all = LogLines();
  // Counts lines added by this load that hold both the name and the words "left out"; expecting 1
  // rules out a missing message as well as a repeated one.
  const auto leftOut = [&](const char* name) {
    return std::count_if(all.begin() + static_cast<std::ptrdiff_t>(lines), all.end(), [&](const std::string& line) {
      return line.find(name) != std::string::npos && line.find("left out") != std::string::npos;
    });
  };
  EXPECT_EQ(leftOut("TestTower2"), 1);
  EXPECT_EQ(leftOut("TestGate5"), 1);
}

// ---- The statue.

TEST_F(RuinsTest, TheStatueTakesNoClickUntilEveryFragmentIsFound) {
  const Handle<Game::GoalItem> fragments = Goal(GoalKind::CollectStatueFragments, 3);
  const Handle<Game::AncientStatue> statue = Statue();
  Tick();
  EXPECT_EQ(statue->acceptsInput, 0);
  EXPECT_EQ(statue->interactive, 0);
  Complete(*fragments);
  Tick();
  EXPECT_EQ(statue->acceptsInput, 1);
}

TEST_F(RuinsTest, ThreeBuildsAndADruidsCastRaiseTheStatueCountItsGoalOnceAndLetTheSunShine) {
  // The fragments goal is already complete when the statue is placed, so the first stage is open
  // by the time the loop starts.
  Complete(*Goal(GoalKind::CollectStatueFragments, 1));
  const Handle<Game::GoalItem> repaired = Goal(GoalKind::RepairStatue, 1);
  ASSERT_TRUE(DruidHutAt(700, 200));
  const Handle<Game::AncientStatue> statue = Statue();
  Tick();
  int32_t wood = Stock(ResourceKind::Wood);
  for (int32_t stage = 0; stage < Game::AncientStatue::kCastStage; ++stage) {
    SCOPED_TRACE(stage);
    const int32_t finishes = Plays("work_finish");
    ASSERT_EQ(statue->acceptsInput, 1);
    statue->OnPress({}, 0);
    EXPECT_EQ(Stock(ResourceKind::Wood), wood - (1 << stage));
    wood -= 1 << stage;
    ASSERT_GT(TickUntil([&] { return statue->stageProgress >= 0.5f; }), 0);
    EXPECT_TRUE(statue->buildDust->running);
    const std::vector<game_test::DrawLog::Quad> quads = Drawn(*statue);
    ASSERT_GE(quads.size(), 2u);
    EXPECT_EQ(quads[0].colour.a, 255);
    // Half of 255 is about 127; the margin of 3 is there because progress is whatever the tick
    // left, not set to exactly 0.5.
    EXPECT_NEAR(quads[1].colour.a, 127, 3) << "the next stage fading in";
    ASSERT_GT(TickUntil([&] { return statue->stage == stage + 1; }), 0);
    EXPECT_EQ(statue->currentPicture.Get(), statue->stagePictures[stage + 1].Get());
    EXPECT_EQ(Drawn(*statue)[0].colour.a, 255);
    EXPECT_EQ(Plays("work_finish"), finishes + 1);
    EXPECT_FALSE(statue->buildDust->running);
    Tick();
  }
  EXPECT_EQ(statue->infoKey, "Statue_3 info");
  EXPECT_EQ(statue->druidJob, 1);
  EXPECT_EQ(repaired->Progress(), 0);

  // The cast: the druids' queue, no dust, its own length whatever the bonus.
  const std::optional<float> cast = Game::CastSeconds();
  ASSERT_TRUE(cast);
  // If the cast followed the work speed it would now take half of CastSeconds, and the duration
  // check below would fail.
  Game::LevelWorkSpeed = 2.0f;
  const int32_t food = Stock(ResourceKind::Food);
  statue->OnPress({}, 0);
  EXPECT_EQ(Stock(ResourceKind::Food), food - 5);
  // A druid may or may not have taken the order yet, so the waiting and running tasks are added
  // together.
  EXPECT_EQ(level->druidTasks->queue.Count() + level->druidTasks->inProgress.Count(), 1);
  ASSERT_GT(TickUntil([&] { return statue->workProgress > 0.0f; }), 0);
  EXPECT_FALSE(statue->buildDust->running) << "no dust for a cast";
  // Starts at 1 for the tick that ended the wait above, then grows with each check that finds the
  // cast unfinished; times kStep it gives the cast's length in seconds.
  int32_t working = 1;
  ASSERT_GT(TickUntil([&] {
              if (statue->stage == Game::AncientStatue::kStages) return true;
              ++working;
              return false;
            }),
            0);
  EXPECT_NEAR(static_cast<float>(working) * people_test::kStep, *cast, 0.05f);
  EXPECT_EQ(repaired->Progress(), 1);
  EXPECT_FALSE(statue->goalItem);
  EXPECT_EQ(statue->druidJob, 0);
  EXPECT_EQ(statue->acceptsInput, 0);
  Tick();
  EXPECT_TRUE(statue->sunshine->running) << "once no work is ordered";
  statue->OrderWork();
  Tick(60);
  EXPECT_EQ(repaired->Progress(), 1) << "once";
}

}  // namespace
