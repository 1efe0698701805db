// Santa's objects and characters of game/characters/ on the objects' test level with its real job
// queues, workers and druid: the deer (locked until its goal opens, cared for by the druid's cast,
// eating for 20 seconds from the cast's start), the house and the snow deck (broken until repaired,
// clickable once their goals open, the deck's presents following the presents' goal), Santa's locks
// and the elf's count of the fourth houses at level 3.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/goal_kind.h"
#include "game/buildings/build_place.h"
#include "game/buildings/house.h"
#include "game/characters/santa.h"
#include "game/characters/santa_deer.h"
#include "game/characters/santa_house.h"
#include "game/level/goal_item.h"
#include "game/objects/christmas_tree.h"
#include "game/objects/quest_present.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;

// Drives Santa's objects through whole quest steps: a test sets its goals, places objects made
// from templates, steps the level and reads their public state. SetUp puts an open "talk santa"
// goal on the level first, so a test can make other goals wait for it and release them with
// OpenTalk. Work is either done for real, by a press and ticks until the job ends, or imitated by
// calling the object's own work callbacks.
class SantaLevel : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    Goal(GoalKind::TalkSanta, 1);
  }
  // "talk santa" done: the goals that wait for it open.
  void OpenTalk() {
    // SetUp keeps no handle to this goal, so it is looked up by its kind on the level's panel.
    const Handle<Game::GoalItem> talk = Game::GoalsPanel::OfLevel()->GoalOfKind(GoalKind::TalkSanta);
    talk->AddProgress(1, {});
    // Added progress does not complete the goal at once; it takes some ticks. TickUntil answers
    // below zero when its limit runs out, which fails here.
    ASSERT_GT(TickUntil([&] { return talk->IsCompleted(); }), 0);
  }
  Handle<Game::SantaDeer> Deer(int32_t variant, int32_t x = 500, int32_t y = 420) {
    // One entry point, 30 to the left of the deer. The variant has to be 0 to 3, or placing it
    // throws.
    auto& kind = MakeTemplate<Game::SantaDeerEditor>({.enterPoints = {{-30, 0, 2}}, .name = "Objects\\SantaDeer", .variant = variant});
    return Place<Game::SantaDeer>(kind, x, y);
  }
  // C is the class placed and E its template's class. Neither can be deduced from the arguments,
  // so callers name both.
  template <class C, class E>
  Handle<C> Repairable(int32_t x = 500, int32_t y = 420) {
    auto& kind = MakeTemplate<E>({.enterPoints = {{-30, 0, 2}}});
    Handle<C> made = Place<C>(kind, x, y);
    // A fatal ASSERT needs a function returning void, so a failed placing is only recorded here.
    EXPECT_TRUE(made);
    return made;
  }
};

// ---- The deer.

TEST_F(SantaLevel, ADeerLockedBySantaTakesClicksInTheStepAfterItsGoalOpens) {
  // The third argument lists the goals this one waits for: it stays closed until "talk santa" is
  // completed.
  Goal(GoalKind::CareDeers, 2, {GoalKind::TalkSanta});
  const Handle<Game::SantaDeer> deer = Deer(1);
  ASSERT_TRUE(deer);
  // Locked by hand, as no Santa stands on this level.
  Game::Lock(*deer);
  // Half a second at 60 ticks a second: time alone must not unlock the deer.
  Tick(30);
  EXPECT_EQ(deer->acceptsInput, 0);
  OpenTalk();
  Tick();
  EXPECT_EQ(deer->acceptsInput, 1);
  EXPECT_EQ(deer->druidJob, 1);
}

TEST_F(SantaLevel, TheDruidsCastCaresForEachDeerOnceAndItNeverTakesClicksAgain) {
  // The druid comes with his hut; the presses below need him to carry out the cast.
  ASSERT_TRUE(DruidHutAt(400, 560));
  SetRow(ObjectKind::SantaDeer, {});
  const Handle<Game::GoalItem> cared = Goal(GoalKind::CareDeers, 2);
  const Handle<Game::SantaDeer> first = Deer(0, 600, 400);
  const Handle<Game::SantaDeer> second = Deer(3, 700, 460);
  ASSERT_TRUE(first && second);
  Tick();
  // The deer are cared for one after the other, each finished before the next is pressed, so the
  // goal ends at 1 + 1 = 2.
  for (const Handle<Game::SantaDeer>& deer : {first, second}) {
    ASSERT_EQ(deer->acceptsInput, 1);
    deer->OnPress({}, 0);
    // The press itself sets the progress to 0, before any tick has run.
    ASSERT_EQ(deer->workProgress, 0.0f);
    // 3000 ticks are 50 seconds, time for the druid to take the order and finish his cast.
    ASSERT_GT(TickUntil([&] { return deer->care == 1.0f; }, 3000), 0);
    Tick();
    EXPECT_EQ(deer->acceptsInput, 0);
    EXPECT_FALSE(deer->goalItem);
  }
  EXPECT_EQ(cared->Progress(), 2);
  // A second finish on a deer already cared for must add nothing: the goal stays at 2.
  first->OnWorkFinished({});
  EXPECT_EQ(cared->Progress(), 2) << "a deer counts once";
}

TEST_F(SantaLevel, ADeerEatsFromTheCastsStartForTwentySecondsThenIdles) {
  const Handle<Game::SantaDeer> deer = Deer(2);
  ASSERT_TRUE(deer);
  // A cast of 25 seconds, its callbacks driven as the druid's step drives them.
  deer->OnWorkStarted({});
  // No druid casts here, so the care is written by hand, somewhere between none and the finished
  // 1.
  deer->care = 0.1f;
  bool ate = false;
  // 25 seconds are 1500 ticks. Eating takes the first 1200 of them, which leaves about 300 in
  // which the deer must already be idle.
  for (int32_t i = 0; i < 25 * 60; ++i) {
    Tick();
    // Collected over all ticks, because the eating is over again by the time the loop ends.
    ate |= deer->Eating();
  }
  deer->OnWorkFinished({});
  // More than three further seconds, so that a meal started by the cast's end would still show.
  Tick(200);
  EXPECT_TRUE(ate);
  EXPECT_FALSE(deer->Eating()) << "the eating ended before the cast did";
  EXPECT_EQ(deer->eatTimer, -1.0f);
}

TEST_F(SantaLevel, ADeerTemplateOutsideItsFourVariantsIsRefused) {
  // Variants run from 0 to 3, so 4 is the first one outside. Making the template succeeds; placing
  // a deer from it is what throws.
  auto& kind = MakeTemplate<Game::SantaDeerEditor>({.variant = 4});
  EXPECT_THROW(Place<Game::SantaDeer>(kind, 500, 420), GameError);
}

// ---- The house and the snow deck.

TEST_F(SantaLevel, HouseAndDeckStandBrokenUntilTheirGoalsOpenAndOneRepairEach) {
  SetRow(ObjectKind::SantaHouse, {.time = 0.5f, .wood = 2});
  SetRow(ObjectKind::SantaSnowdeck, {.time = 0.5f, .wood = 2});
  // Both repairs wait for the same talk, so one OpenTalk opens the two together.
  const Handle<Game::GoalItem> houseGoal = Goal(GoalKind::RepairSantaHouse, 1, {GoalKind::TalkSanta});
  const Handle<Game::GoalItem> deckGoal = Goal(GoalKind::RepairSantaSnowdeck, 1, {GoalKind::TalkSanta});
  const Handle<Game::SantaHouse> house = Repairable<Game::SantaHouse, Game::SantaHouseEditor>(500, 420);
  const Handle<Game::SantaSnowdeck> deck = Repairable<Game::SantaSnowdeck, Game::SantaSnowdeckEditor>(700, 420);
  Tick(10);
  // Both are handled through their common base, so the same checks run on each. The handles above
  // keep owning them.
  for (Game::SantaRepairable* object : std::vector<Game::SantaRepairable*>{house.Get(), deck.Get()}) {
    EXPECT_EQ(object->acceptsInput, 0);
    const std::vector<int32_t> alphas = DrawnAlphas(*object);
    ASSERT_FALSE(alphas.empty());
    EXPECT_EQ(alphas[0], 255) << "broken at full alpha, the intact picture clear";
  }
  OpenTalk();
  Tick();
  const std::vector<std::pair<Game::SantaRepairable*, Handle<Game::GoalItem>>> both = {{house.Get(), houseGoal},
                                                                                       {deck.Get(), deckGoal}};
  for (const auto& [object, goal] : both) {
    ASSERT_EQ(object->acceptsInput, 1);
    object->OnPress({}, 0);
    ASSERT_EQ(object->workProgress, 0.0f);
    // The second press comes while the first order is still open and must not add another.
    object->OnPress({}, 0);
    // The order may still be queued or already taken by a worker, so both lists are added up.
    EXPECT_EQ(Jobs().queue.Count() + Jobs().inProgress.Count(), 1) << "one order each";
    ASSERT_GT(TickUntil([&] { return goal->Progress() == 1; }), 0);
    EXPECT_EQ(object->repair, 1.0f);
    Tick();
    EXPECT_EQ(object->acceptsInput, 0);
    EXPECT_EQ(DrawnAlphas(*object).front(), 255) << "intact only";
    // The worker's order can outlast the repair. Unless it is gone before the next object is
    // pressed, the count of one order above would find two.
    TickUntil([&] { return Jobs().inProgress.IsEmpty(); });
  }
}

TEST_F(SantaLevel, TheDecksPresentsShowAtOnceWhenRepairedAfterTheirGoalElseFadeInAThirdOfASecond) {
  const Handle<Game::GoalItem> presents = Goal(GoalKind::CollectPresent, 1);
  const Handle<Game::SantaSnowdeck> late = Repairable<Game::SantaSnowdeck, Game::SantaSnowdeckEditor>(500, 420);
  const Handle<Game::SantaSnowdeck> early = Repairable<Game::SantaSnowdeck, Game::SantaSnowdeckEditor>(700, 420);
  // The finish callback is called directly, so neither worker nor order is needed. This deck is
  // repaired before the goal is completed, the other one after it.
  early->OnWorkFinished({});
  presents->AddProgress(1, {});
  ASSERT_GT(TickUntil([&] { return presents->IsCompleted(); }), 0);
  // A fade of 20 ticks adds 0.05 a tick, so below 0.2 it has run for three ticks at most.
  EXPECT_LT(early->presents, 0.2f) << "fading in";
  late->OnWorkFinished({});
  EXPECT_EQ(late->presents, 1.0f) << "at once";
  // A third of a second is 20 ticks. The bounds let 16 to 21 pass, as part of the fade may have
  // run before this count starts.
  const int32_t ticks = TickUntil([&] { return early->presents == 1.0f; });
  EXPECT_GT(ticks, 15);
  EXPECT_LT(ticks, 22) << "a third of a second";
}

// ---- Santa and the elf.

TEST_F(SantaLevel, SantaLocksHisPartnersAndHisTalkUnlocksThePresentsAndTheElfOnly) {
  const Handle<Game::GoalItem> talked = Game::GoalsPanel::OfLevel()->GoalOfKind(GoalKind::TalkSanta);
  const Handle<Game::QuestPresent> present = PutSample<Game::QuestPresent>("Objects\\QuestItems\\present_0", 300, 600);
  const Handle<Game::SantaDeer> deer = Deer(1, 700, 500);
  auto& treeKind = MakeTemplate<Game::ChristmasTreeEditor>({.name = "Objects\\ChristmasTree"});
  const Handle<Game::ChristmasTree> tree = Place<Game::ChristmasTree>(treeKind, 800, 400);
  const Handle<Game::Elf> elf = Place<Game::Elf>(MakeTemplate<Game::ElfEditor>({.enterPoints = {{-30, 0, 2}}}), 600, 300);
  const Handle<Game::Santa> santa = Place<Game::Santa>(MakeTemplate<Game::SantaEditor>({.enterPoints = {{-30, 0, 2}}}), 400, 300);
  ASSERT_TRUE(present && deer && tree && elf && santa);
  for (Game::MapObject* partner : std::vector<Game::MapObject*>{present.Get(), deer.Get(), tree.Get(), elf.Get()}) {
    // Opened by hand first, so that the zeros checked below can only come from Santa's own set-up.
    partner->acceptsInput = partner->interactive = 1;
  }
  // Called once all four partners are on the level, so that he finds them to lock.
  santa->SetUpQuest();
  for (Game::MapObject* partner : std::vector<Game::MapObject*>{present.Get(), deer.Get(), tree.Get(), elf.Get()}) {
    EXPECT_EQ(partner->acceptsInput, 0);
    EXPECT_EQ(partner->interactive, 0);
  }
  // Stands for a talk played to its end, without a window or a worker.
  santa->OnDialogueClosed();
  EXPECT_EQ(talked->Progress(), 1);
  EXPECT_EQ(santa->speechNumber, 1);
  EXPECT_FALSE(santa->questAvailable);
  EXPECT_EQ(present->acceptsInput, 1);
  EXPECT_EQ(elf->acceptsInput, 1);
  EXPECT_EQ(deer->acceptsInput, 0) << "the deer stay locked";
  EXPECT_EQ(tree->acceptsInput, 0);
  santa->OnDialogueClosed();
  EXPECT_EQ(talked->Progress(), 1) << "one talk";
}

TEST_F(SantaLevel, TheElfsTalkCountsEveryFourthHouseAtLevelThreeAtOnce) {
  const Handle<Game::GoalItem> upgraded = Goal(GoalKind::UpgradeHouse42, 5);
  const Handle<Game::GoalItem> talked = Goal(GoalKind::TalkElf, 1);
  constexpr int32_t kHouse4 = 4, kHouse3 = 3;
  auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
  const int32_t starts[] = {kHouse4, kHouse4, kHouse4, kHouse3};
  for (int32_t i = 0; i < 4; ++i) {
    Game::GameObjectEditor& record = Record(*lotTemplate, 300 + 150 * i, 560);
    // The house comes with the lot, from this field, so it is set before the lot is created.
    record.Building = starts[i];
    const Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &record);
    level->AddObject(lot);
  }
  std::vector<Game::House*> houses = OnLevel<Game::House>();
  ASSERT_EQ(houses.size(), 4u);
  // Houses 0, 1 and 3 get level 3 and house 2 gets level 2. House 2 then fails by its level and
  // house 3 by its kind, which leaves two that count.
  for (size_t i = 0; i < houses.size(); ++i) houses[i]->level = i == 2 ? 2 : 3;
  upgraded->AddProgress(1, {});  // counted before: the elf counts afresh
  const Handle<Game::Elf> elf = Place<Game::Elf>(MakeTemplate<Game::ElfEditor>({.enterPoints = {{-30, 0, 2}}}), 600, 300);
  ASSERT_TRUE(elf);
  elf->OnDialogueClosed();
  EXPECT_EQ(talked->Progress(), 1);
  // A result of 3 would mean that the elf had added his count to the earlier 1 instead of
  // replacing it.
  EXPECT_EQ(upgraded->Progress(), 2) << "two fourth houses at level 3";
}

}  // namespace
