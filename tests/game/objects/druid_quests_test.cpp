// The druids' quest objects on the sample's first level with a druid hut: the cole bed's cycle
// (the dig, the growth, the harvest and its silver, the weeds and their timer), the forest
// restorator over the trees in its range (the fall back, the cast, its goal's count), and the
// magic acorn's fall, bounce and dig.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/actors/druid.h"
#include "game/effects/particles_object.h"
#include "game/gui/pop_up_window.h"
#include "game/level/goal_item.h"
#include "game/objects/cole.h"
#include "game/objects/forest_restorator.h"
#include "game/objects/magic_acorn.h"
#include "game/objects/treasure.h"
#include "game/objects/tree.h"
#include "presentation/formatted_text.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::Cole;
using Game::ForestRestorator;
using Game::GoalKind;
using Game::MagicAcorn;
using Game::ObjectKind;
using people_test::kStep;

// Fixes the random draws, such as the growth and weed times and the acorn's spin, so that a
// failing run can be repeated. The checks still use ranges and not the drawn values.
constexpr uint32_t kSeed = 4711;

class DruidQuestTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // The sample's own trees would fall into the restorators' ranges and upset their counts, so a
    // test sees only the trees it plants.
    RemoveTrees();
    HandleTable::randomState = kSeed;
  }
  void TearDown() override {
    // The fixture's handle is let go before the base takes the level down, so that it does not
    // hold the goal beyond its level.
    goal = nullptr;
    ObjectsLevel::TearDown();
  }

  // Seconds of level steps until done (-1 when it never is).
  template <class Done>
  float SecondsUntil(Done done, int32_t limit = 3000) {
    // 90 steps come back as 1.5 s. Running out of steps gives -1, which fails a comparison with
    // any real time.
    const int32_t ticks = TickUntil(done, limit);
    return ticks > 0 ? static_cast<float>(ticks) * kStep : -1.0f;
  }

  Handle<Game::GoalItem> goal;
};

// ---- The cole bed.

class ColeTest : public DruidQuestTest {
 protected:
  // The rows have to be set before a bed is made, because the bed draws its times from them.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DruidQuestTest::SetUp());
    SetRow(ObjectKind::ColePlace, {.time = 1.0f});
    SetRow(ObjectKind::Sprout, {});
    // A time is drawn between once and twice the row's timeUpdate: 2 gives a growth of 2 to 4 s,
    // and the 4 of the weeds gives 4 to 8 s.
    SetRow(ObjectKind::Cole, {.time = 1.0f, .silverProfit = 7}).timeUpdate = 2.0f;
    SetRow(ObjectKind::ColeWeed, {.time = 1.0f}).timeUpdate = 4.0f;
    // Five wanted, so that a single harvest counts without completing the goal.
    goal = Goal(GoalKind::CollectCole, 5);
  }
  Handle<Cole> Bed() {
    auto& kind = MakeTemplate<Game::ColePlaceEditor>({.enterPoints = {{-50, 0, 2}}, .name = "Objects\\TestCole"});
    Handle<Cole> bed = Place<Cole>(kind, 600, 420);
    // One step, so that the bed has been updated once before a test reads or presses it.
    Tick();
    return bed;
  }
  // Ordered by a press; false when the press ordered nothing.
  static bool Press(Cole& bed) {
    // The work progress is below 0 with no work ordered, exactly 0 while the workers are on their
    // way, and above 0 while they work. A press that took therefore leaves it at 0.
    bed.OnPress({}, 0);
    return bed.workProgress == 0.0f;
  }
  int32_t SilverTokens() const { return static_cast<int32_t>(OnLevel<Game::TreasureSilver>().size()); }
};

TEST_F(ColeTest, ADruidPlantsItRipensWithinItsGrowTimeAndAHarvestDropsSilverCountsAndMakesItADruidJobAgain) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<Cole> bed = Bed();
  EXPECT_EQ(bed->infoKey, String("cole place info"));
  EXPECT_TRUE(bed->druidJob);
  // Kept now, because the bed draws new times when a new cycle begins.
  const float growTime = bed->growTime;
  EXPECT_GE(growTime, 2.0f);
  EXPECT_LE(growTime, 4.0f);

  ASSERT_TRUE(Press(*bed));
  ASSERT_GT(TickUntil([&] { return bed->state == Cole::kSprout; }), 0);
  EXPECT_EQ(bed->infoKey, String("sprout info"));
  EXPECT_FALSE(bed->druidJob);
  // The state changes at once, but whether the bed takes clicks is settled in its next update.
  Tick();
  EXPECT_FALSE(bed->acceptsInput) << "a growing sprout takes no click";
  EXPECT_NEAR(SecondsUntil([&] { return bed->state == Cole::kRipe; }), growTime, 3 * kStep);
  EXPECT_EQ(bed->infoKey, String("cole info"));
  // Ripe comes first and clickable a second later, so a test that wants to harvest has to wait for
  // both.
  EXPECT_NEAR(SecondsUntil([&] { return bed->interactive != 0; }), 1.0f, 3 * kStep) << "it pops up in a second";

  // Counted as a difference, so silver already lying on the level does no harm.
  const int32_t tokens = SilverTokens();
  ASSERT_TRUE(Press(*bed));
  ASSERT_GT(TickUntil([&] { return bed->state == Cole::kEmpty; }), 0);
  ASSERT_EQ(SilverTokens(), tokens + 1);
  const Game::TreasureSilver* silver = OnLevel<Game::TreasureSilver>().back();
  EXPECT_EQ(silver->amount, 7);
  EXPECT_TRUE(silver->expires);
  EXPECT_EQ(goal->Progress(), 1);
  // The bed keeps its goal after counting, because it can be harvested again. A dug acorn lets go
  // of its own.
  EXPECT_EQ(bed->goalItem.Get(), goal.Get()) << "every harvest counts";
  EXPECT_TRUE(bed->druidJob);
  EXPECT_TRUE(bed->interactive);
  EXPECT_EQ(bed->infoKey, String("cole place info"));

  // The next click sends a druid to dig again.
  Tick();
  ASSERT_TRUE(Press(*bed));
  // The job may still be queued or already be taken by a druid. Either will do, only both lists
  // empty would mean that nothing was ordered.
  EXPECT_FALSE(level->druidTasks->queue.IsEmpty() && level->druidTasks->inProgress.IsEmpty());
  ASSERT_GT(TickUntil([&] { return bed->state == Cole::kSprout; }), 0);
}

// Follows the weed timer through one ripe spell: running, standing while a harvest is ordered,
// then running on from the same value after the cancel.
TEST_F(ColeTest, LeftRipeItIsOvergrownAfterItsWeedTimeWhichStandsWhileAHarvestIsOrderedAndRunsOnAfterACancel) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<Cole> bed = Bed();
  const float weedTime = bed->weedTimer;
  EXPECT_GE(weedTime, 4.0f);
  EXPECT_LE(weedTime, 8.0f);
  ASSERT_TRUE(Press(*bed));
  ASSERT_GT(TickUntil([&] { return bed->interactive && bed->state == Cole::kRipe; }), 0);

  // Ordered: the timer stands while the workers walk; withdrawn, it runs on from there.
  Tick(30);
  ASSERT_TRUE(Press(*bed));
  // Read right after the order, this is the value the timer must keep for the next 20 steps and
  // resume from later.
  const float standing = bed->weedTimer;
  Tick(20);
  // Were the workers already there, the steps above would no longer show the timer standing during
  // the walk.
  ASSERT_EQ(bed->workProgress, 0.0f) << "still walking";
  EXPECT_EQ(bed->weedTimer, standing);
  bed->CancelWork();
  ASSERT_LT(bed->workProgress, 0.0f);
  const float left = SecondsUntil([&] { return bed->state == Cole::kWeeds; });
  EXPECT_NEAR(left, standing, 3 * kStep);
  EXPECT_EQ(bed->infoKey, String("cole weed info"));
  // The comparison is with the first draw. The fixed seed keeps it from failing now and then on
  // two equal draws.
  EXPECT_NE(bed->weedTimer, weedTime) << "a new cycle draws new times";

  // Weeding: an axe by the workers, nothing gained, a druid's bed again.
  const int32_t tokens = SilverTokens();
  // A little over a second, so that the weeds have become clickable before the press.
  Tick(70);
  ASSERT_TRUE(Press(*bed));
  EXPECT_FALSE(bed->druidJob);
  ASSERT_GT(TickUntil([&] { return bed->state == Cole::kEmpty; }), 0);
  EXPECT_EQ(SilverTokens(), tokens);
  EXPECT_EQ(goal->Progress(), 0);
  EXPECT_TRUE(bed->druidJob);
}

TEST_F(ColeTest, AGrowTimeOfNoughtRipensAtOnce) {
  // Changed after the fixture's set-up but before the bed is made. Once or twice nought is nought,
  // so the draw has no spread either.
  Game::gGame->objectsInfo[ObjectKind::Cole].timeUpdate = 0.0f;
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<Cole> bed = Bed();
  EXPECT_EQ(bed->growTime, 0.0f);
  ASSERT_TRUE(Press(*bed));
  ASSERT_GT(TickUntil([&] { return bed->state == Cole::kSprout; }), 0);
  EXPECT_LE(TickUntil([&] { return bed->state == Cole::kRipe; }, 5), 2);
}

// ---- The forest restorator.

class RestoratorTest : public DruidQuestTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DruidQuestTest::SetUp());
    SetRow(ObjectKind::Tree, {.time = 1.0f});
    SetRow(ObjectKind::ForestRestorator, {.food = 2});
    oak = Game::GetOrCreateEditor<Game::TreeEditor>("Objects\\Trees\\Oak");
    ASSERT_NE(oak, nullptr);
    // Ranges are measured from hot spot to hot spot, so the template has to give the stone one.
    kind = &MakeTemplate<Game::ForestRestoratorEditor>(
        {.enterPoints = {{-40, 40, 2}}, .hotSpotX = 0.5f, .hotSpotY = 1.0f, .name = "Objects\\TestRestorator"});
  }
  Handle<Game::Tree> Oak(int32_t x, int32_t y) {
    Handle<Game::Tree> tree = Place<Game::Tree>(*oak, x, y);
    EXPECT_TRUE(tree);
    return tree;
  }
  // A restorator at (x, y) watching `range` pixels about its hot spot, stepped once.
  Handle<ForestRestorator> Restorator(int32_t x, int32_t y, float range) {
    // The range goes into the record, and the step at the end lets the stone gather the trees
    // within it.
    Game::GameObjectEditor& record = Record(*kind, x, y);
    record.range = range;
    Handle<ForestRestorator> made = Place<ForestRestorator>(record);
    Tick();
    return made;
  }
  // The tree felled, as the end of its fall leaves it.
  void Fell(Game::Tree& tree) {
    // Only the flag is changed, so no goal or worker is involved. The steps after it give the
    // restorators time to notice the gap and fall back.
    tree.standing = 0;
    Tick(2);
  }
  bool Cast(ForestRestorator& restorator) {
    restorator.OnPress({}, 0);
    // A refused press leaves the progress below 0 and ends the test of the cast right there,
    // without waiting for a restoration that cannot come.
    return restorator.workProgress >= 0.0f && TickUntil([&] { return restorator.restored != 0; }) > 0;
  }
  static float Distance(const Game::GameObject& a, const Game::GameObject& b) {
    // Uses the restorator's own points, so the result can serve as a range that just reaches: hot
    // spots 30 across and 40 down from each other are 50 apart.
    const Point p = ForestRestorator::HotSpotPoint(a), q = ForestRestorator::HotSpotPoint(b);
    return std::hypot(p.x - q.x, p.y - q.y);
  }

  Game::TreeEditor* oak = nullptr;
  Game::ForestRestoratorEditor* kind = nullptr;
};

TEST_F(RestoratorTest, ItWatchesTheTreesInItsRangeAndACastOnAFelledOneRegrowsThemAndCounts) {
  goal = Goal(GoalKind::RestoreTrees, 3);
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<Game::Tree> near = Oak(640, 400), far = Oak(820, 400);
  // Its range reaches exactly to the near tree's foot.
  Game::GameObjectEditor& record = Record(*kind, 600, 480);
  const Handle<ForestRestorator> stone = Place<ForestRestorator>(record);
  // The distance is known only once the stone stands, so its range is set after placing. That is
  // early enough, because the trees are gathered in the step below.
  record.range = Distance(*stone, *near);
  ASSERT_LT(record.range, Distance(*stone, *far));
  Tick();
  ASSERT_EQ(stone->trees.Count(), 1) << "the boundary counts";
  EXPECT_EQ(stone->trees[0].Get(), near.Get());
  EXPECT_TRUE(stone->restored);
  EXPECT_TRUE(stone->sparkles->running);
  EXPECT_FALSE(stone->usable) << "no cast while its trees stand";

  Fell(*far);
  // The far tree lies beyond the range, so its fall must not reach the stone's state, its sparkles
  // or its goal.
  EXPECT_TRUE(stone->restored) << "out of range";
  Fell(*near);
  EXPECT_FALSE(stone->restored);
  EXPECT_FALSE(stone->sparkles->running);
  EXPECT_TRUE(stone->usable);
  EXPECT_EQ(goal->Progress(), 0) << "restored from the start, it had given nothing";

  ASSERT_TRUE(Cast(*stone));
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(stone->goalItem);
  // The cast regrows the trees the stone watches and no others: the far one was felled too and
  // stays down.
  EXPECT_TRUE(near->growing);
  EXPECT_FALSE(far->growing);
  Tick();
  EXPECT_FALSE(stone->usable);
}

// A stone that orders no cast says what it waits for: in its tooltip and, when pressed, over it
// for 3 s; it orders nothing then. One whose trees are all felled and which the quest allows has
// nothing to tell and takes the cast.
TEST_F(RestoratorTest, AStoneThatOrdersNoCastSaysWhatItWaitsFor) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<Game::Tree> oak = Oak(640, 420);
  const Handle<ForestRestorator> stone = Restorator(600, 480, 150.0f);
  struct Case {
    const char* what;
    bool felled, allowed;
    const char* note;  // its text key; "" for none
  };
  // The first two cases share a note, since standing trees come before the quest's hold. The last
  // one has to stay last: it leaves the tree felled and the stone allowed, which the cast after
  // the loop needs.
  const Case cases[] = {
      {"its trees stand", false, true, "forest restorator restored info"},
      {"its trees stand, the quest holds it", false, false, "forest restorator restored info"},
      {"a tree felled, the quest holds it", true, false, "forest restorator held info"},
      {"a tree felled and allowed", true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    oak->standing = c.felled ? 0 : 1;
    stone->activatable = c.allowed ? 1 : 0;
    // Standing the tree up by hand is no cast, so the stone is asked to look at its trees again.
    if (!c.felled) stone->RefreshRestored();
    Tick(2);
    EXPECT_TRUE(stone->acceptsInput) << "it takes the pointer to tell";
    const WString note = *c.note ? Game::gGame->stringsInfo.GetText(c.note) : WString();
    EXPECT_EQ(stone->HintNote(), note);
    EXPECT_EQ(stone->usable, note.IsEmpty() ? 1 : 0);
    if (note.IsEmpty()) continue;
    stone->OnPress({}, 0);
    EXPECT_LT(stone->workProgress, 0.0f) << "no cast ordered";
    ASSERT_TRUE(stone->noteHint);
    EXPECT_EQ(stone->noteHint->Open, 1);
    // The layout holds one item for each character, so equal counts show that the hint carries the
    // whole note.
    EXPECT_EQ(stone->noteHint->Rows[0][0]->Layout->Items.Count(), note.Length());
    // 240 steps are 4 s, past the 3 s the hint stays.
    Tick(240);
    EXPECT_FALSE(stone->noteHint);
  }
  EXPECT_TRUE(Cast(*stone)) << "the last: the cast";
}

TEST_F(RestoratorTest, AFellAndCastCycleNetsOneAndOnlyARestoratorThatCountedGivesItsPointBack) {
  goal = Goal(GoalKind::RestoreTrees, 3);
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<Game::Tree> west = Oak(520, 380), east = Oak(820, 380);
  const Handle<ForestRestorator> a = Restorator(500, 480, 120.0f), b = Restorator(800, 480, 120.0f);
  // The stones are 300 apart with a range of 120, so each watches its own tree and a felling
  // touches just one of them.
  ASSERT_EQ(a->trees.Count(), 1);
  ASSERT_EQ(b->trees.Count(), 1);

  Fell(*west);
  ASSERT_TRUE(Cast(*a));
  EXPECT_EQ(goal->Progress(), 1);
  // b was restored from the start without a cast, so its falling back has no point to return and
  // the count stays at 1.
  Fell(*east);
  EXPECT_FALSE(b->restored);
  EXPECT_EQ(goal->Progress(), 1) << "b never counted";
  ASSERT_TRUE(Cast(*b));
  EXPECT_EQ(goal->Progress(), 2);

  // A restorator that counted gives its point back when it falls back.
  ASSERT_GT(TickUntil([&] { return !west->growing; }), 0);
  // The tree has to be fully grown again before it can be felled a second time. The count then
  // goes from 2 back to 1, as a had earned its point.
  Fell(*west);
  EXPECT_EQ(goal->Progress(), 1);
}

TEST_F(RestoratorTest, ACompletedGoalStartsOverAtTheRestoratorsStillRestoredThatCounted) {
  goal = Goal(GoalKind::RestoreTrees, 2);
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<Game::Tree> west = Oak(520, 380), east = Oak(820, 380);
  const Handle<ForestRestorator> a = Restorator(500, 480, 120.0f), b = Restorator(800, 480, 120.0f);
  Fell(*west);
  ASSERT_TRUE(Cast(*a));
  Fell(*east);
  ASSERT_TRUE(Cast(*b));
  // The goal is not complete in the step of the last cast, so the test waits for it, up to 10 s.
  ASSERT_GT(TickUntil([&] { return goal->IsCompleted(); }, 600), 0);
  ASSERT_GT(TickUntil([&] { return !west->growing; }), 0);

  // Felling a watched tree reopens the completed goal. It starts again from the stones that are
  // still restored and have counted, here b alone, and not from 0.
  Fell(*west);
  EXPECT_FALSE(goal->IsCompleted());
  EXPECT_EQ(goal->Progress(), 1) << "b still stands restored";
}

TEST_F(RestoratorTest, ATreeAddedLaterIsWatchedAtOnceAndTheQuestsBlockAndNoTreeLeavesItUnclickable) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<ForestRestorator> stone = Restorator(600, 480, 150.0f);
  EXPECT_TRUE(stone->trees.IsEmpty());
  EXPECT_TRUE(stone->restored) << "no tree in range: restored from the first update";
  const Handle<Game::Tree> late = Oak(640, 420);
  // No step lies between planting and this check, so the tree reached the list on joining the
  // level and not in a later update.
  EXPECT_EQ(stone->trees.Count(), 1) << "taken in as it joins the level";

  // The hold is set before the felling, so the stone is at no moment free to take a cast.
  stone->activatable = 0;
  Fell(*late);
  EXPECT_FALSE(stone->restored);
  EXPECT_FALSE(stone->usable) << "the quest holds it";
  stone->OnPress({}, 0);
  EXPECT_LT(stone->workProgress, 0.0f) << "no cast ordered";
  stone->activatable = 1;
  // Lifting the hold shows only after the stone's next update.
  Tick();
  EXPECT_TRUE(stone->usable);

  // A range of 0 watches nothing, and says so once.
  const Handle<ForestRestorator> blind = Restorator(700, 600, 0.0f);
  // Several updates and a tree planted close by, so a line logged on each update or each new tree
  // would be counted more than once.
  Tick(3);
  Oak(720, 560);
  EXPECT_TRUE(blind->trees.IsEmpty());
  EXPECT_TRUE(blind->restored);
  EXPECT_FALSE(blind->acceptsInput);
  int32_t lines = 0;
  for (const std::string& line : LogLines()) lines += line.find("watches no tree") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

// ---- The magic acorn.

class AcornTest : public DruidQuestTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DruidQuestTest::SetUp());
    SetRow(ObjectKind::MagicAcorn, {.time = 1.0f});
    // Two wanted, so that one acorn counts and leaves the goal open.
    goal = Goal(GoalKind::CollectAcorns, 2);
    // Of the two lists of blocked cells the first is empty and the second holds one cell, so
    // digging the acorn up adds exactly one blocked cell.
    kind = &MakeTemplate<Game::MagicAcornEditor>({.enterPoints = {{-30, 10, 2}},
                                                  .blocked = {{}, {{0, 10}}},
                                                  .name = "Objects\\TestAcorn"});
  }
  Handle<MagicAcorn> Acorn() {
    Handle<MagicAcorn> acorn = Place<MagicAcorn>(*kind, 600, 420);
    Tick();
    return acorn;
  }
  static void Release(MagicAcorn& acorn, float delay) {
    // The flight time serves as the delay before the fall: 0.5 holds the acorn back for half a
    // second, 0 lets it go at once.
    acorn.released = 1;
    acorn.flightTime = delay;
  }
  Game::MagicAcornEditor* kind = nullptr;
};

TEST_F(AcornTest, ReleasedItFallsBouncesOnceAtAFifthOfItsStartingSpeedAndRestsClickable) {
  const Handle<MagicAcorn> acorn = Acorn();
  EXPECT_LT(acorn->acornY, 0.0f) << "above the screen";
  Tick(120);
  EXPECT_FALSE(acorn->falling) << "never released";
  EXPECT_FALSE(acorn->interactive);

  const int32_t sounds = Plays(MagicAcorn::kFallSound);
  Release(*acorn, 0.5f);
  EXPECT_NEAR(SecondsUntil([&] { return acorn->falling != 0; }), 0.5f, 2 * kStep);
  EXPECT_EQ(acorn->speed, MagicAcorn::kFallSpeed);
  // The spin is drawn between a quarter turn one way and a quarter turn the other, pi / 2 being
  // about 1.5708.
  EXPECT_GE(acorn->spin, -1.5708f);
  EXPECT_LE(acorn->spin, 1.5708f);
  ASSERT_GT(TickUntil([&] { return acorn->bounces == 1; }), 0);
  // A fifth of the starting speed with its sign turned, so the acorn goes up again. It starts
  // exactly from its resting height, without sinking below it.
  EXPECT_EQ(acorn->speed, -160.0f);
  EXPECT_EQ(acorn->acornY, acorn->y);
  EXPECT_EQ(Plays(MagicAcorn::kFallSound), sounds + 1);
  EXPECT_FALSE(acorn->interactive);
  // Speed 0 marks the rest after the second contact, which makes no sound. The acorn becomes
  // clickable in the step after.
  ASSERT_GT(TickUntil([&] { return acorn->speed == 0.0f; }), 0);
  EXPECT_EQ(acorn->layer, 0);
  EXPECT_EQ(Plays(MagicAcorn::kFallSound), sounds + 1) << "the first contact only";
  Tick();
  EXPECT_TRUE(acorn->interactive);

  // The shadow firms up over the last 50 pixels.
  acorn->acornY = acorn->y - 50.0f;
  EXPECT_EQ(acorn->ShadowFactor(), 0.0f);
  acorn->acornY = acorn->y - 25.0f;
  // The shadow does not grow in a straight line: half of the 50 pixels gives 0.25, which is 0.5
  // squared, and not 0.5.
  EXPECT_FLOAT_EQ(acorn->ShadowFactor(), 0.25f);
  acorn->acornY = acorn->y;
  EXPECT_EQ(acorn->ShadowFactor(), 1.0f);
}

TEST_F(AcornTest, ADruidDigsItUpForItsGoalAndItBlocksItsSecondListNeverClickableAgain) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<MagicAcorn> acorn = Acorn();
  Release(*acorn, 0.0f);
  ASSERT_GT(TickUntil([&] { return acorn->interactive != 0; }), 0);
  Tick();
  // Taken while the acorn still lies there, so the check after the dig sees only the cell of its
  // second list.
  const int32_t blocked = BlockedCells();
  acorn->OnPress({}, 0);
  ASSERT_EQ(acorn->workProgress, 0.0f);
  ASSERT_GT(TickUntil([&] { return acorn->workProgress > 0.5f; }), 0);
  EXPECT_LT(acorn->alpha, 0.5f) << "fading with the dig";
  // A progress back below 0 means the work is over. By then the goal has counted and the acorn has
  // faded out completely.
  ASSERT_GT(TickUntil([&] { return acorn->workProgress < 0.0f; }), 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(acorn->goalItem);
  EXPECT_EQ(acorn->alpha, 0.0f);
  EXPECT_EQ(acorn->variant, MagicAcorn::kDugCells);
  EXPECT_EQ(BlockedCells(), blocked + 1);
  // Further updates must not make the dug acorn clickable again.
  Tick(30);
  EXPECT_FALSE(acorn->acceptsInput);
}

TEST_F(AcornTest, WithoutAFreeDruidTheClickSaysNoDruids) {
  const Handle<Game::DruidHut> hut = DruidHutAt(400, 560);
  ASSERT_TRUE(hut && hut->druid);
  // With the druid moved out, the hut has nobody to send. The handle here keeps him alive, and the
  // last line puts him back before the level is taken down.
  const Handle<Game::Druid> away = std::move(hut->druid);
  const Handle<MagicAcorn> acorn = Acorn();
  Release(*acorn, 0.0f);
  ASSERT_GT(TickUntil([&] { return acorn->interactive != 0; }), 0);
  Tick();
  acorn->OnPress({}, 0);
  EXPECT_LT(acorn->workProgress, 0.0f);
  ASSERT_TRUE(acorn->noWorkersHint && acorn->noWorkersHint->Open);
  const WString text = Game::gGame->stringsInfo.GetText("no druids");
  // Compares the width of the shown text with that of the expected one, laid out in the default
  // font.
  EXPECT_EQ(acorn->noWorkersHint->Rows[0][0]->Layout->Width,
            Game::FormattedText::Create(std::u16string_view(text.Data()), Game::DefaultFont())->Width);
  hut->druid = away;
}

}  // namespace
