// The quest items (Game::QuestChest, QuestCrateBox, QuestPresent, QuestTool) and Game::QuestFlowers
// on the sample's first level with its real job queue and workers, placed from the sample's
// templates with their goals set here: the pick-up, its fade, its one count and its loads home; the
// crate box that waits for its goal; the water chest's bobbing; the tool's outline and sparkle; the
// flowers' quest switch, cover and count; the templates the classes refuse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/objects/quest_chest.h"
#include "game/objects/quest_crate_box.h"
#include "game/objects/quest_flowers.h"
#include "game/objects/quest_present.h"
#include "game/objects/quest_tool.h"
#include "game/objects/treasure_spark.h"
#include "runtime/error.h"
#include "runtime/random.h"
#include "tests/game/objects/objects_level.h"
#include "tests/support/test_support.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::QuestItem;
using people_test::kStep;
using testing::HasSubstr;

// One spot serves all the kinds in turn. A picked item no longer blocks the cells under it, so the
// next one can be tested at the same place; a second item on the level is set 100 or 120 further
// right.
constexpr int32_t kX = 520, kY = 380;

// Adds readings of the score and of the walk map to the shared level. The score is a running total
// for the level, so the tests read Earned before a pick and compare the difference with Points of
// the event.
class QuestItemsTest : public objects_test::ObjectsLevel {
 protected:
  int32_t Points(const char* key) const { return Game::gGame->experience->PointsOf(key); }
  int32_t Earned() const { return Game::gGame->experience->levelTotal; }
  // The level's path cell under the template's first blocked point of list 0 is blocked (false
  // for a template that blocks nothing).
  bool FootBlocked(const Game::GameObject& object) const {
    GridCellPos cell;
    // The order of the conditions matters: the list is tested for being empty before its first
    // point is read, and the cell is looked up only when BlockedCellOf has filled it in.
    return !object.objectTemplate->blockedPoints[0].IsEmpty() &&
           Game::LevelMap::BlockedCellOf(object, object.objectTemplate->blockedPoints[0][0], cell) &&
           Blocked(cell.column, cell.row);
  }
};

TEST_F(QuestItemsTest, EachKindIsPickedFadingCountsItsGoalOnceAndIsCarriedHome) {
  const struct Case {
    const char* name;
    ObjectKind row;
    GoalKind goal;
    bool blocks;                // its template blocks the cells along its foot
    int32_t left;               // the alpha of what it draws first once picked; -1 nothing
  } cases[] = {
      {"Objects\\QuestItems\\Chest", ObjectKind::QuestChest, GoalKind::QuestChest, true, -1},
      {"Objects\\QuestItems\\CrateBox", ObjectKind::CrateBox, GoalKind::CollectCrateBoxes, true, -1},
      {"Objects\\QuestItems\\present_2", ObjectKind::QuestPresent, GoalKind::CollectPresent, true, -1},
      {"Objects\\QuestItems\\Tools\\spade", ObjectKind::QuestSpade, GoalKind::FindTools, false, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetRow(c.row, {.time = 1.0f});
    // With a target of 5 the goal stays open after the one pick, so that a second count of the
    // same item would show in its progress.
    const Handle<Game::GoalItem> goal = Goal(c.goal, 5);
    const int32_t before = goal->Progress();
    Handle<QuestItem> item = PutSample<QuestItem>(c.name, kX, kY);
    ASSERT_TRUE(item);
    Tick();
    EXPECT_EQ(item->acceptsInput, 1);
    EXPECT_EQ(item->goalItem, goal);
    EXPECT_EQ(item->hasGoal, 1);
    EXPECT_EQ(FootBlocked(*item), c.blocks);

    const int32_t earned = Earned();
    item->OnPress({}, 0);
    ASSERT_GT(TickUntil([&] { return item->pickProgress > 0.0f; }), 0);
    // A crate box takes the pointer again while its goal is open; a press orders nothing then.
    EXPECT_EQ(item->acceptsInput, c.row == ObjectKind::CrateBox ? 1 : 0) << "no clicks while it is picked";
    // The list of workers is taken once, after the work has begun, and the lambda reads their
    // current step anew at each call. A worker may have no step, so that is tested before its
    // action is read.
    const std::vector<Game::Worker*> workers = OnLevel<Game::Worker>();
    const auto doing = [&](const char* action) {
      return std::any_of(workers.begin(), workers.end(), [&](Game::Worker* w) {
        return w->LiveStep() && w->LiveStep()->action == action;
      });
    };
    EXPECT_TRUE(doing("action"));
    // Set by hand so that the alpha is that of exactly half the fade. The last quad is read
    // because a tool draws its full outline first and itself over it.
    item->pickProgress = 0.5f;
    EXPECT_EQ(DrawnAlphas(*item).back(), 180) << "half way";

    // The fade goes on from the 0.5 set above; the count, the points and the opened cells are all
    // due in the step that reaches 1.
    ASSERT_GT(TickUntil([&] { return item->pickProgress == 1.0f; }), 0);
    EXPECT_EQ(goal->Progress(), before + 1);
    EXPECT_FALSE(item->goalItem) << "let go once counted";
    EXPECT_EQ(Earned(), earned + Points("event_quest_item_earned"));
    EXPECT_EQ(item->variant, QuestItem::kPickedCells);
    // FootBlocked still reads list 0, the cells of the unpicked item, so this tells that the very
    // cell blocked before is open now.
    EXPECT_FALSE(FootBlocked(*item)) << "the way through it opened";
    EXPECT_EQ(item->blocksWay, 0);
    const std::vector<int32_t> left = DrawnAlphas(*item);
    EXPECT_EQ(left.empty() ? -1 : left.front(), c.left) << "invisible once picked (a tool's outline stays)";
    Tick();
    EXPECT_TRUE(doing("carry")) << "on the way home";
    // No job in progress means that the load has arrived. The ten steps after it leave time for a
    // late count or a click flag that comes back.
    ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0);
    Tick(10);
    EXPECT_EQ(item->acceptsInput, 0) << "never clickable again";
    EXPECT_EQ(goal->Progress(), before + 1);
  }
  // Were the event worth nothing, the comparisons of the score in the loop would hold even if no
  // points were ever given.
  EXPECT_GT(Points("event_quest_item_earned"), 0);
  EXPECT_TRUE(LogErrors().empty());
}

TEST_F(QuestItemsTest, WithThreeWorkersOnlyTheFirstFadesAndCountsAndEachCarriesALoad) {
  // The row asks for three workers on one chest, and the two residents added below make up that
  // number.
  SetRow(ObjectKind::QuestChest, {.time = 1.0f, .people = 3});
  Resident();
  Resident();
  const Handle<Game::GoalItem> goal = Goal(GoalKind::QuestChest, 5);
  Handle<QuestItem> chest = PutSample<QuestItem>("Objects\\QuestItems\\Chest", kX, kY);
  ASSERT_TRUE(chest);
  chest->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // The handle is taken while the job is still queued; it leaves the queue when it starts, and its
  // workers are read from it later.
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  ASSERT_GT(TickUntil([&] { return chest->pickProgress == 1.0f; }), 0);
  EXPECT_EQ(goal->Progress(), 1);
  ASSERT_EQ(job->assignedWorkers.Count(), 3);
  // A bit for each worker: the three set 1, 2 and 4, which makes 7. The bits stay set, so the
  // workers need not carry at the same moment.
  int32_t carrying = 0;
  ASSERT_GT(TickUntil([&] {
              for (int32_t k = 0; k < 3; ++k) {
                const Game::Task* step = job->assignedWorkers[k]->LiveStep();
                if (step && step->action == "carry") carrying |= 1 << k;
              }
              return carrying == 7;
            }),
            0)
      << "every worker carries a load home";
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0);
  EXPECT_EQ(goal->Progress(), 1) << "counted once";
}

TEST_F(QuestItemsTest, ACrateBoxWaitsForItsGoalsPrerequisitesTheOtherKindsDoNot) {
  // The box and the tool both depend on this goal, so the difference in their click flags comes
  // from the classes and not from the goals.
  const Handle<Game::GoalItem> chests = Goal(GoalKind::QuestChest, 1);
  Goal(GoalKind::CollectCrateBoxes, 1, {GoalKind::QuestChest});
  Goal(GoalKind::FindTools, 1, {GoalKind::QuestChest});
  Handle<QuestItem> box = PutSample<QuestItem>("Objects\\QuestItems\\CrateBox", kX, kY);
  Handle<QuestItem> tool = PutSample<QuestItem>("Objects\\QuestItems\\Tools\\pick", kX + 120, kY);
  ASSERT_TRUE(box && tool);
  Tick(3);
  EXPECT_EQ(box->acceptsInput, 0);
  EXPECT_EQ(box->highlightsOnHover, 0);
  EXPECT_EQ(tool->acceptsInput, 1) << "a tool only ever makes itself clickable";

  // The goal is met directly, without a chest on the level. TickUntil stops right after the step
  // that completes it, which is what allows the check that the box follows one step later.
  chests->AddProgress(1, {});
  ASSERT_GT(TickUntil([&] { return chests->IsCompleted(); }), 0);
  EXPECT_EQ(box->acceptsInput, 0) << "not yet in the step the goal completes";
  Tick();
  EXPECT_EQ(box->acceptsInput, 1);
  EXPECT_EQ(box->highlightsOnHover, 1);
}

TEST_F(QuestItemsTest, AWaterChestBobsByAtMostOneAndAHalfPixelsFromItsStart) {
  Handle<Game::QuestChest> chest = PutSample<Game::QuestChest>("Objects\\QuestItems\\Chest_water", kX, kY);
  Handle<Game::QuestChest> land = PutSample<Game::QuestChest>("Objects\\QuestItems\\Chest", kX + 100, kY);
  ASSERT_TRUE(chest && land);
  ASSERT_TRUE(chest->reflection);
  // PutSample runs one step after each placement: one for this chest and one for the land chest
  // placed after it, which makes two.
  EXPECT_NEAR(chest->bobTimer, 2 * kStep, 1e-5f) << "from 0 at construction";
  float highest = 0.0f;
  for (int32_t i = 0; i < 200; ++i) {
    Tick();
    // With a height of 1.5 and an angle of twice the timer, the offset passes 1.45 only near a
    // peak of the sine, so the steps must cover one for the lower bound below to hold.
    EXPECT_NEAR(chest->BobOffset(), 1.5f * std::sin(2.0f * chest->bobTimer), 1e-5f);
    highest = std::max(highest, std::fabs(chest->BobOffset()));
  }
  EXPECT_LE(highest, 1.5f);
  EXPECT_GT(highest, 1.45f);
  EXPECT_EQ(land->bobTimer, -1.0f);
  EXPECT_FALSE(land->reflection);
  // The timer of a land chest stays at -1 and goes through the same formula: 1.5 * sin(-2) is
  // about -1.36, a constant offset upwards as y grows downwards.
  EXPECT_NEAR(land->BobOffset(), 1.5f * std::sin(-2.0f), 1e-6f) << "a land chest stands still, a little up";
}

TEST_F(QuestItemsTest, APickedToolKeepsItsOutlineAndItsSparkleDiesOut) {
  SetRow(ObjectKind::QuestHammer, {.time = 0.5f});
  Goal(GoalKind::FindTools, 3);
  // Seeded right before the tool is made, so that the sparkle's random lead can be drawn again
  // below from the same seed. This holds as long as the lead is the first number drawn after it.
  HandleTable::randomState = 99;
  Handle<Game::QuestTool> tool = PutSample<Game::QuestTool>("Objects\\QuestItems\\Tools\\hammer", kX, kY);
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->infoKey, String("quest hammer info"));
  ASSERT_TRUE(tool->sparkle);
  EXPECT_GE(level->objects.IndexOf(Handle<Game::GameObject>(tool->sparkle)), 0) << "stepped by the screen";
  EXPECT_TRUE(tool->sparkle->running);
  HandleTable::randomState = 99;
  const float lead = static_cast<float>(RandomInt(0, 3));
  ASSERT_EQ(tool->sparkle->items.Count(), 1);
  // PutSample has stepped the level once since the start, hence the one step on top: a lead of 2
  // gives 2 + kStep.
  EXPECT_NEAR(tool->sparkle->items[0].time, lead + kStep, 1e-3f) << "a whole number of seconds ahead";

  tool->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return tool->pickProgress == 1.0f; }), 0);
  EXPECT_FALSE(tool->sparkle->running);
  const std::vector<int32_t> alphas = DrawnAlphas(*tool);
  ASSERT_FALSE(alphas.empty());
  EXPECT_EQ(alphas[0], 255) << "the outline; the tool is gone";
  // Turning the progress back makes the tool visible again, which shows that the single full quad
  // before was the outline and not the tool.
  tool->pickProgress = 0.0f;
  ASSERT_GE(DrawnAlphas(*tool).size(), 2u) << "the outline and the tool over it";

  // The test's own handle keeps the tool readable after its removal; the sparkle is an object of
  // its own on the level and has to go with it.
  level->RemoveObject(Handle<Game::GameObject>(tool));
  Tick();
  EXPECT_LT(level->objects.IndexOf(Handle<Game::GameObject>(tool->sparkle)), 0) << "leaves with it";
}

TEST_F(QuestItemsTest, VariantsOutsideTheTablesAreRefusedAndAMissingSparkleRecordPlaysDefaults) {
  const struct Case {
    const char* name;
    const char* className;
  } cases[] = {
      {"Objects\\QuestItems\\present_0", "QuestPresent"},
      {"Objects\\QuestItems\\Tools\\pick", "QuestTool"},
      {"Objects\\QuestItems\\Flowers_red", "QuestFlowers"},
  };
  for (const Case& c : cases) {
    auto* kind = dynamic_cast<Game::ObjectEditor*>(Game::gEditorRegistry->FindEditor(c.name));
    ASSERT_NE(kind, nullptr);
    // The template belongs to the registry and is shared, so its variant is changed for the one
    // placement and put back after the catch, whichever way the placement ended.
    const int32_t variant = kind->variant;
    kind->variant = std::string(c.className) == "QuestPresent" ? 7 : 3;
    try {
      Place(*kind, kX, kY);
      // Reached only when the constructor did not throw. The message of the error must name the
      // class, so that an error from elsewhere does not pass for the refusal.
      ADD_FAILURE() << c.className << " made";
    } catch (const GameError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.className));
    }
    kind->variant = variant;
  }

  // No record has this name, so the effect gets a placement with default values: position 0 and
  // full alpha. Started without a lead, it has its one item after half a second.
  Handle<Game::ParticlesObject> sparkle = Game::MakeTreasureSparkEffect("Objects\\QuestItems\\NoSuchRecord");
  ASSERT_TRUE(sparkle && sparkle->placement);
  EXPECT_EQ(sparkle->placement->X, 0);
  EXPECT_EQ(sparkle->placement->alpha, 1.0f);
  sparkle->Start(0.0f);
  sparkle->Update(0.5f);
  EXPECT_EQ(sparkle->items.Count(), 1);
}

// A level whose data lacks the pick's sparkle record loads the pick, which sparkles with defaults.
class QuestToolWithoutItsSparkleRecord : public QuestItemsTest {
 protected:
  // The boot in SetUp reads this tree, so the pick is built by the level's loader with its sparkle
  // record already gone; a test body would come too late for that.
  game_test::SampleTree Tree() const override {
    std::string editors =
        testing_support::ReadFile(testing_support::SourceDir() / "sample/tree/data/settings/editors.bin.xml");
    const size_t at = editors.find("  <Editor Name=\"Objects\\QuestItems\\Tools\\Pick\\Particles\"");
    // The record takes one line of the file: the length runs from its start to just past the
    // newline, so the records before and after it stay whole.
    if (at != std::string::npos) editors.erase(at, editors.find('\n', at) + 1 - at);
    return objects_test::SampleWithPlacements(objects_test::Placement("Objects\\QuestItems\\Tools\\pick", 520, 380))
        .File("Data\\settings\\editors.bin", editors);
  }
};

TEST_F(QuestToolWithoutItsSparkleRecord, TheLevelLoadsAndThePickSparklesWithTheDefaults) {
  EXPECT_NE(Game::gEditorRegistry->FindEditor("Objects\\QuestItems\\Tools\\Spade\\Particles"), nullptr)
      << "the other records stand";
  const std::vector<Game::QuestTool*> tools = OnLevel<Game::QuestTool>();
  // Fatal, since the checks below read the first element.
  ASSERT_EQ(tools.size(), 1u) << "placed by the loader";
  ASSERT_TRUE(tools[0]->sparkle && tools[0]->sparkle->placement);
  EXPECT_EQ(tools[0]->sparkle->placement->Y, 0) << "an empty record's";
  EXPECT_TRUE(tools[0]->sparkle->running);
  EXPECT_TRUE(LogErrors().empty());
}

// ---- The flowers.

TEST_F(QuestItemsTest, FlowersWaitForTheQuestDimWhenCoveredAndCountOnceEach) {
  SetRow(ObjectKind::QuestFlowers, {.time = 0.5f});
  const Handle<Game::GoalItem> goal = Goal(GoalKind::FindFlowers, 3);
  Handle<Game::QuestFlowers> pink = PutSample<Game::QuestFlowers>("Objects\\QuestItems\\Flowers_pink", kX, kY);
  ASSERT_TRUE(pink);
  EXPECT_EQ(pink->infoKey, String("quest flowers pink info"));
  EXPECT_TRUE(pink->sparkle->running);
  Tick();
  EXPECT_EQ(pink->acceptsInput, 0) << "before the quest";
  // Before the quest the flowers refuse clicks yet are not dimmed; the dimming needs both the
  // quest and a cover.
  EXPECT_EQ(DrawnAlphas(*pink).front(), 255) << "at full brightness";

  // Placing the flowers has already run the level's cover pass; the state is set by hand from here
  // on, so no real cover is needed.
  pink->SetUncovered(false);
  pink->SetQuestActive(true);
  Tick();
  EXPECT_EQ(pink->acceptsInput, 0) << "covered";
  // Half of 255 with the fraction dropped.
  EXPECT_EQ(DrawnAlphas(*pink).front(), 127);
  pink->SetUncovered(true);
  Tick();
  EXPECT_EQ(pink->acceptsInput, 1) << "free: in the same step";
  EXPECT_LT(pink->brightness, 1.0f) << "brightening";
  // The cast drops a part of a step and the extra one makes up for it, so at least half a second
  // has passed.
  Tick(static_cast<int32_t>(0.5f / kStep) + 1);
  EXPECT_EQ(pink->brightness, 1.0f) << "in half a second";

  pink->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // Covered while the order is still queued: this must take away the click flag but not the job.
  // The cover is lifted again before the wait for the pick.
  pink->SetUncovered(false);
  Tick();
  EXPECT_EQ(pink->acceptsInput, 0) << "covered again: no clicks at once";
  EXPECT_FALSE(Jobs().queue.IsEmpty() && Jobs().inProgress.IsEmpty()) << "the order stands";
  pink->SetUncovered(true);
  const int32_t earned = Earned();
  ASSERT_GT(TickUntil([&] { return pink->pickProgress == 1.0f; }), 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(pink->sparkle->running);
  EXPECT_EQ(Earned(), earned + Points("event_quest_item_earned"));
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0);
  Tick(10);
  EXPECT_EQ(pink->acceptsInput, 0) << "never again";
  EXPECT_EQ(goal->Progress(), 1) << "once";
}

}  // namespace
