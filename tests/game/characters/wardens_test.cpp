// The story characters from the warden to the woodman on the objects' test level, placed from the
// sample's templates: each stage of their quests, driven by closing the dialogue of the stage (the
// talk itself is the base's, npc_test.cpp) and by the goals they wait for; the gems and the key they
// hand out, the wheat fields, restorators, acorns, tools and stone pits they lock and free.
#include "game/characters/wardens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/buildings/stone_factory.h"
#include "game/level/goal_item.h"
#include "game/level/level.h"
#include "game/objects/forest_restorator.h"
#include "game/objects/magic_acorn.h"
#include "game/objects/quest_tool.h"
#include "game/objects/treasure.h"
#include "game/objects/wheat_field.h"
#include "runtime/random.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;

constexpr uint32_t kSeed = 4711;

// Gives the story characters a fixed starting point: default rows for their kinds, a known
// generator state, and helpers that place a character, finish a goal and read a lock. The tests
// call OnDialogueClosed themselves, so no talk has to be played on screen.
class WardensTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    // A fatal failure in the base SetUp only leaves that function, so the wrapper is needed to
    // stop here too.
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // Set after the base SetUp, so that random draws made there cannot shift the numbers the tests
    // see.
    HandleTable::randomState = kSeed;
    // The rows must be in place before a character is put on the level. A test that needs a price
    // replaces its row first, as the druid test does with 10 food.
    for (const ObjectKind kind : {ObjectKind::Warden, ObjectKind::Warden2, ObjectKind::GreedyWarden2,
                                  ObjectKind::WardenDruid, ObjectKind::WinterMiner, ObjectKind::Woodman,
                                  ObjectKind::WheatField, ObjectKind::QuestPick, ObjectKind::MagicAcorn,
                                  ObjectKind::ForestRestorator}) {
      SetRow(kind, {});
    }
  }

  // The character of that template at (x, y), its first `stages` speech comics listed by the game.
  template <class C>
  Handle<C> Put(const char* name, const char* key, int32_t stages, int32_t x = 500, int32_t y = 380) {
    // The listed comics decide how far a character can talk. With stages = 2 the files end in
    // _speech_0.anm2 and _speech_1.anm2, so a character reaching stage 2 finds no comic and stays
    // locked.
    for (int32_t i = 0; i < stages; ++i) {
      Game::gGame->anm2Files.Append(String(key) + "_speech_" + String::FromInt(i).View() + ".anm2");
    }
    Handle<C> made = PutSample<C>(name, x, y);
    return made;
  }
  // The goal completed (counted from the main building, its effect arrived).
  void Complete(const Handle<Game::GoalItem>& goal) {
    // Adds the whole target in one go, so a goal of any size completes with this single call.
    goal->AddProgressFromMainBuilding(goal->Target());
    // The progress arrives some ticks later, hence the wait. A failed ASSERT leaves only this
    // helper; the calling test runs on and its own checks fail next.
    ASSERT_GT(TickUntil([&] { return goal->IsCompleted(); }, 400), 0);
    // One more tick after completion, because callers check the character's new stage at once
    // without ticking themselves.
    Tick();
  }
  // Both flags must be off. EXPECT_FALSE(Locked(...)) therefore already passes when just one of
  // them is on.
  static bool Locked(const Game::MapObject& o) { return !o.interactive && !o.acceptsInput; }
  // Tests take this count before an action and compare afterwards, so objects already on the level
  // do not matter.
  template <class T>
  size_t Count() const { return OnLevel<T>().size(); }
};

TEST_F(WardensTest, TheWardenLocksAfterItsFirstTalkOpensAgainOnceTheWheatIsSavedAndThenDropsTheGreenGem) {
  // The target of 3 lies above the single talk made here, so the goal stays open and its progress
  // can be read as exactly 1.
  const Handle<Game::GoalItem> speak = Goal(GoalKind::SpeakWithWarden, 3);
  const Handle<Game::GoalItem> speak2 = Goal(GoalKind::SpeakWithWarden2, 2);
  const Handle<Game::GoalItem> wheat = Goal(GoalKind::RestoreWheatField, 1);
  const Handle<Game::Warden> warden = Put<Game::Warden>("Objects\\NPC\\Warden", "npc_warden", 2);
  ASSERT_TRUE(warden);
  EXPECT_EQ(warden->nameKey, String("npc_warden"));
  EXPECT_EQ(warden->goalItem.Get(), speak.Get());
  EXPECT_TRUE(warden->questAvailable);

  warden->OnDialogueClosed();
  EXPECT_EQ(speak->Progress(), 1);
  // Closing the first talk credits the goal but leaves the stage at 0. The completed wheat goal is
  // what moves it to 1.
  EXPECT_EQ(warden->speechNumber, 0);
  EXPECT_FALSE(warden->questAvailable);
  // The lock is checked after a tick, while the credit and the cleared marker above show at once.
  Tick();
  EXPECT_TRUE(Locked(*warden));

  Complete(wheat);
  EXPECT_EQ(warden->speechNumber, 1);
  // goalItem follows the stage: the first warden goal at stage 0, the second one from stage 1.
  EXPECT_EQ(warden->goalItem.Get(), speak2.Get());
  EXPECT_TRUE(warden->questAvailable);
  EXPECT_FALSE(Locked(*warden));

  const size_t gems = Count<Game::TreasureGem>();
  warden->OnDialogueClosed();
  EXPECT_EQ(speak2->Progress(), 1);
  EXPECT_EQ(warden->speechNumber, 2);
  ASSERT_EQ(Count<Game::TreasureGem>(), gems + 1);
  // Takes the last gem in the level's list as the new one and checks that its picture has really
  // loaded an animation.
  EXPECT_NE(OnLevel<Game::TreasureGem>().back()->picture->spriteAnimation.Get(), nullptr);
  Tick();
  EXPECT_TRUE(Locked(*warden)) << "no comic for stage 2: done for good";
}

// The wheat goal completes while the warden is still at stage 0, so he goes to stage 1 with his
// first talk never held. The next closed dialogue then has to credit both goals, or the first
// could no longer be met.
TEST_F(WardensTest, AWheatFieldSavedBeforeTheWardensFirstTalkLeavesThatTalkToCountForBothHisGoals) {
  const Handle<Game::GoalItem> speak = Goal(GoalKind::SpeakWithWarden, 1);
  const Handle<Game::GoalItem> speak2 = Goal(GoalKind::SpeakWithWarden2, 1);
  const Handle<Game::GoalItem> wheat = Goal(GoalKind::RestoreWheatField, 1);
  const Handle<Game::Warden> warden = Put<Game::Warden>("Objects\\NPC\\Warden", "npc_warden", 2);
  ASSERT_TRUE(warden);
  Complete(wheat);
  EXPECT_EQ(warden->speechNumber, 1);
  EXPECT_TRUE(warden->questAvailable);

  warden->OnDialogueClosed();
  EXPECT_EQ(speak->Progress(), 1) << "his first talk, whatever came first";
  EXPECT_EQ(speak2->Progress(), 1);
  EXPECT_EQ(warden->speechNumber, 2);
  warden->OnDialogueClosed();
  EXPECT_EQ(speak->Progress(), 1) << "once";
}

// Walks the stages 0 to 4: the first talk gives 1, the saved wheat 2, the second talk 3 and the
// greedy talk 4. Five comics are listed, so each of these stages has one.
TEST_F(WardensTest, TheSecondWardenHoldsTheWheatFieldsUntilItsFirstTalkAndCostsTheGreedyRowForTheYellowGem) {
  Goal(GoalKind::SpeakWithWarden, 3);
  const Handle<Game::GoalItem> speak2 = Goal(GoalKind::SpeakWithWarden2, 2);
  const Handle<Game::GoalItem> money = Goal(GoalKind::GiveMoneyToWarden, 1);
  const Handle<Game::GoalItem> wheat = Goal(GoalKind::RestoreWheatField, 1);
  const Handle<Game::WheatField> field = PutSample<Game::WheatField>("Objects\\WheatField\\field_0", 300, 300);
  const Handle<Game::Warden2> warden = Put<Game::Warden2>("Objects\\NPC\\Warden2", "npc_warden2", 5);
  ASSERT_TRUE(field && warden);
  // The field is already on the level when the quest is set up, and this call is what locks it.
  warden->SetUpQuest();
  EXPECT_TRUE(Locked(*field));

  warden->OnDialogueClosed();
  EXPECT_EQ(warden->speechNumber, 1);
  // No tick lies between the talk and this check: closing the dialogue frees the field directly.
  EXPECT_FALSE(Locked(*field));
  Complete(wheat);
  EXPECT_EQ(warden->speechNumber, 2);
  EXPECT_EQ(warden->goalItem.Get(), speak2.Get());

  warden->OnDialogueClosed();
  EXPECT_EQ(speak2->Progress(), 1);
  EXPECT_EQ(warden->speechNumber, 3);
  // Compares addresses: from stage 3 the warden uses the greedy kind's row in the game's table, so
  // that row's costs apply to him.
  EXPECT_EQ(warden->objectInfo, &Game::gGame->objectsInfo[ObjectKind::GreedyWarden2]);
  EXPECT_EQ(warden->goalItem.Get(), money.Get());
  EXPECT_FALSE(warden->questAvailable) << "no marker for the greedy talk";

  const size_t gems = Count<Game::TreasureGem>();
  warden->OnDialogueClosed();
  Tick();
  // The target is 1, so the talk may already have completed the goal; either reading proves the
  // credit.
  EXPECT_TRUE(money->Progress() == 1 || money->IsCompleted());
  EXPECT_EQ(warden->speechNumber, 4);
  EXPECT_EQ(Count<Game::TreasureGem>(), gems + 1);
}

TEST_F(WardensTest, TheDruidWardenReleasesTheAcornsOneAfterAnotherAndFreesTheRestoratorsAtItsSecondCast) {
  Goal(GoalKind::SpeakWithWarden, 1);
  const Handle<Game::GoalItem> acorns = Goal(GoalKind::CollectAcorns, 1);
  const Handle<Game::ForestRestorator> stone = PutSample<Game::ForestRestorator>("Objects\\ForestRestorator", 300, 300);
  std::vector<Handle<Game::MagicAcorn>> fall;
  // Three acorns in a row at x = 400, 440 and 480, placed before the druid so that his first cast
  // finds them.
  for (int i = 0; i < 3; ++i) fall.push_back(PutSample<Game::MagicAcorn>("Objects\\QuestItems\\MagicAcorn", 400 + 40 * i, 460));
  const Handle<Game::WardenDruid> druid = Put<Game::WardenDruid>("Objects\\NPC\\WardenDruid", "npc_warden_druid", 2);
  ASSERT_TRUE(stone && druid);
  EXPECT_TRUE(druid->druidJob);
  druid->SetUpQuest();
  EXPECT_FALSE(stone->activatable);

  // The delays the game's generator gives from here: 1, then 5 to 10 s more for each next acorn.
  const uint32_t state = HandleTable::randomState;
  // Each time adds to the one before: draws of 6 and 8 would give 1, 7 and 15 seconds.
  std::vector<float> expected{1.0f};
  // Must make the same draws in the same order as the cast does, one for each acorn after the
  // first.
  for (int i = 1; i < 3; ++i) expected.push_back(expected.back() + RandomFloat(5.0f, 10.0f));
  // Rewinds the generator, so that the cast draws the very numbers just used for the expected
  // times.
  HandleTable::randomState = state;
  druid->OnDialogueClosed();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(fall[i]->released);
    EXPECT_FLOAT_EQ(fall[i]->flightTime, expected[i]);
    // The first acorn has a fixed delay and no predecessor, so the 5 to 10 second gap is checked
    // from the second on.
    if (i > 0) {
      EXPECT_GE(expected[i] - expected[i - 1], 5.0f);
      EXPECT_LE(expected[i] - expected[i - 1], 10.0f);
    }
  }
  Tick();
  EXPECT_TRUE(Locked(*druid));
  EXPECT_FALSE(stone->activatable) << "the restorators wait for the second cast";

  Complete(acorns);
  EXPECT_EQ(druid->speechNumber, 1);
  EXPECT_FALSE(Locked(*druid));
  druid->OnDialogueClosed();
  // The second cast frees the restorator within the call. Stage 2 then has no comic, so the druid
  // locks on the next tick.
  EXPECT_TRUE(stone->activatable);
  EXPECT_EQ(druid->speechNumber, 2);
  Tick();
  EXPECT_TRUE(Locked(*druid));
}

TEST_F(WardensTest, WithoutAcornsOrDruidHutsTheDruidWardenOnlyCreditsAndLocksAndACastIsRefusedUnpaid) {
  const Handle<Game::GoalItem> speak = Goal(GoalKind::SpeakWithWarden, 1);
  // The price of 10 food makes a wrongly accepted cast visible as a drop in the stock.
  SetRow(ObjectKind::WardenDruid, {.food = 10});
  const Handle<Game::WardenDruid> druid = Put<Game::WardenDruid>("Objects\\NPC\\WardenDruid", "npc_warden_druid", 2);
  ASSERT_TRUE(druid);
  const int32_t food = Stock(Game::ResourceKind::Food);
  druid->OnPress({}, 0);
  Tick();
  // A negative workProgress means that no work is running.
  EXPECT_EQ(druid->workProgress, -1.0f) << "no druid hut: nothing ordered";
  EXPECT_EQ(Stock(Game::ResourceKind::Food), food) << "and nothing paid";

  druid->OnDialogueClosed();
  EXPECT_EQ(speak->Progress(), 1);
  EXPECT_EQ(druid->speechNumber, 0);
  Tick();
  EXPECT_TRUE(Locked(*druid));
}

// Here the upgrade goal, not a talk, brings the key and moves the guard to stage 1. The talk
// credit is kept apart from the stage, so it still counts once when the key came first.
TEST_F(WardensTest, TheGatekeepersKeyComesAsSoonAsTheHousesAreUpgradedAndOnlyHisFirstTalkCredits) {
  const Handle<Game::GoalItem> speak = Goal(GoalKind::SpeakWithWarden, 2);
  const Handle<Game::GoalItem> upgrade = Goal(GoalKind::UpgradeHouse52, 1);
  const Handle<Game::WinterGatekeeper> guard = Put<Game::WinterGatekeeper>("Objects\\winter_gatekeeper", "npc_guard", 2);
  ASSERT_TRUE(guard);
  const size_t keys = Count<Game::TreasureKey>();
  // Several ticks, so that a key dropped too early would have time to appear.
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Count<Game::TreasureKey>(), keys) << "no key before the upgrade";
  Complete(upgrade);
  EXPECT_EQ(Count<Game::TreasureKey>(), keys + 1);
  EXPECT_EQ(guard->speechNumber, 1);
  ASSERT_EQ(guard->speechFiles.Count(), 1);
  EXPECT_EQ(guard->speechFiles[0], WString(u"npc_guard_speech_1.anm2")) << "the next talk plays speech 1";
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Count<Game::TreasureKey>(), keys + 1) << "one key";
  // Not talked to before the key: his first talk still counts (else the level could not be won),
  // a second one does not.
  guard->OnDialogueClosed();
  EXPECT_EQ(speak->Progress(), 1);
  guard->OnDialogueClosed();
  EXPECT_EQ(speak->Progress(), 1);
}

TEST_F(WardensTest, TheWinterMinerHoldsTheStonePitsAndToolsUntilItsTalks) {
  const Handle<Game::GoalItem> miner = Goal(GoalKind::TalkMiner, 1);
  // The tools goal depends on the miner's talk, so it opens only after that one is completed.
  const Handle<Game::GoalItem> tools = Goal(GoalKind::FindTools, 1, {GoalKind::TalkMiner});
  const Handle<Game::GoalItem> complete = Goal(GoalKind::TalkMinerComplete, 1);
  const Handle<Game::QuestTool> pick = PutSample<Game::QuestTool>("Objects\\QuestItems\\Tools\\pick", 300, 300);
  // A standing stone pit at (x, 150) on the level.
  const auto standingPit = [&](int32_t x) {
    // The pit is built by hand instead of from a template. Its record takes the position first,
    // and ApplyPlacement then puts the object there.
    Handle<Game::StoneFactory> made = Game::StoneFactory::Make();
    level->AddObject(made);
    made->ownRecord.X = x;
    made->ownRecord.Y = 150;
    made->ApplyPlacement();
    // A build progress of 1 makes the pit a finished one, so that only the miner can be what keeps
    // it unusable.
    made->buildProgress = 1.0f;
    return made;
  };
  Handle<Game::StoneFactory> pit = standingPit(600);
  const Handle<Game::WinterMiner> man = Put<Game::WinterMiner>("Objects\\NPC\\WinterMiner", "npc_winter_miner", 4);
  ASSERT_TRUE(pick && man);
  // A pit that steps after the miner is held all the same.
  Handle<Game::StoneFactory> later = standingPit(800);
  man->SetUpQuest();
  Tick();
  EXPECT_TRUE(Locked(*pick));
  EXPECT_FALSE(pit->usable);
  EXPECT_FALSE(later->usable);

  man->OnDialogueClosed();
  EXPECT_EQ(miner->Progress(), 1);
  EXPECT_EQ(man->speechNumber, 1);
  // Waits instead of checking at once: the talk has to complete its goal before the tools goal
  // opens and frees the pick.
  EXPECT_GT(TickUntil([&] { return !Locked(*pick); }, 400), 0) << "the tools open with their goal";
  EXPECT_FALSE(pit->usable) << "the pits wait for the last talk";

  Complete(tools);
  EXPECT_EQ(man->speechNumber, 2);
  EXPECT_EQ(man->goalItem.Get(), complete.Get());
  // This talk moves stage 2 to 3 and releases both pits, the one placed before the miner and the
  // one placed after him.
  man->OnDialogueClosed();
  EXPECT_EQ(man->speechNumber, 3);
  Tick();
  EXPECT_TRUE(pit->usable);
  EXPECT_TRUE(later->usable);
  EXPECT_TRUE(complete->Progress() == 1 || complete->IsCompleted());
}

TEST_F(WardensTest, OneTalkCharactersCreditTheirGoalOnceAndTheWinterWardenStartsAtTenOnLevel27) {
  const struct {
    const char* name;
    const char* key;
    GoalKind goal;
  } cases[] = {
      {"Objects\\warden_3", "npc_warden3", GoalKind::SpeakWithWarden},
      {"Objects\\NPC\\WinterWarden", "npc_winter_warden", GoalKind::SpeakWithWarden},
      {"Objects\\NPC\\Woodman", "npc_woodman", GoalKind::TalkWoodman},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle<Game::GoalItem> goal = Goal(c.goal, 5);
    // Two of the cases use the same goal kind on one level, so the credit is measured from the
    // progress found here instead of from 0.
    const int32_t before = goal->Progress();
    const Handle<Game::NPC> one = Put<Game::NPC>(c.name, c.key, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->nameKey, String(c.key));
    one->OnDialogueClosed();
    EXPECT_EQ(one->speechNumber, 1);
    EXPECT_EQ(goal->Progress(), before + 1);
    one->OnDialogueClosed();
    EXPECT_EQ(goal->Progress(), before + 1) << "once";
    Tick();
    EXPECT_TRUE(Locked(*one)) << "no comic for stage 1";
  }

  // Set before the warden is placed, because he takes his starting stage from the level number.
  level->levelNumber = Game::WinterWarden::kWinterLevel;
  const Handle<Game::WinterWarden> late = PutSample<Game::WinterWarden>("Objects\\NPC\\WinterWarden", 600, 300);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->speechNumber, 10);
  ASSERT_TRUE(late->picture);
  // Equal pointers mean that both pictures share one loaded animation, so the warden wears the
  // picture made for stage 10.
  EXPECT_EQ(late->picture->spriteAnimation.Get(),
            Game::Animation::MakeFromCString("data\\images\\NPCs\\WinterWarden10")->spriteAnimation.Get());
  late->OnDialogueClosed();
  EXPECT_EQ(late->speechNumber, 11);
}

}  // namespace
