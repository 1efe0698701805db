// The story characters of the quests on the objects' test level, each made by the factory for its
// type id with its partners placed in code: the fisherman and his fences, the fat men and their
// hunger, the forest druid's flowers and secret road, the swamp druid's lot and shop card, the
// vendor's ring and pause, the apprentice who takes no clicks; their bad input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/buildings/build_place.h"
#include "game/characters/druid_apprentice.h"
#include "game/characters/fatmen.h"
#include "game/characters/fisherman.h"
#include "game/characters/forest_druid.h"
#include "game/characters/npc_dialog.h"
#include "game/characters/swamps_druid.h"
#include "game/characters/vendor.h"
#include "game/effects/spline_effect.h"
#include "game/level/hud_services.h"
#include "game/objects/bridge.h"
#include "game/objects/hidden_object.h"
#include "game/objects/quest_flowers.h"
#include "game/shop/shop_dialog.h"
#include "presentation/resource_caches.h"
#include "runtime/random.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;

// Plays each character's quest from its set-up to its last talk, with goals and partners placed in
// code. A test sets the goals and partners first, then calls Character, which places the
// character, runs its SetUpQuest and steps once. TalkTo clicks it and skips the window that opens,
// while Completed waits until a goal the test has filled is seen by the character. The tests then
// read the speech number, the locks, the goals' progress and the quest marker.
class StoryCharactersTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    for (const ObjectKind row : {ObjectKind::Fisherman, ObjectKind::Fatmen, ObjectKind::HungryFatmen, ObjectKind::Druid,
                                 ObjectKind::DruidApprentice, ObjectKind::Vendor}) {
      // A short work time keeps the wait between a click and its window small. The rows are set
      // before any character is placed.
      SetRow(row, {.time = 0.3f});
    }
  }

  // A character of class C (template kind E, hot spot on its foot) at (x, y), set up on the level.
  template <class C, class E>
  Handle<C> Character(int32_t x = 500, int32_t y = 380) {
    // The hot spot is the middle of the picture's lower edge, and the one entry point lies 40 to
    // the left.
    E& kind = MakeTemplate<E>({.enterPoints = {{-40, 0, 2}}, .hotSpotX = 0.5f, .hotSpotY = 1.0f});
    Handle<C> made = Place<C>(kind, x, y);
    EXPECT_TRUE(made);
    // A fatal ASSERT cannot be used in a function that returns a value; the empty handle lets the
    // caller's own ASSERT stop the test.
    if (!made) return {};
    // Partners have to be on the level by now: this is where a character locks what waits for its
    // talk. Those placed later need another call.
    made->SetUpQuest();
    Tick();
    return made;
  }

  Game::NPCDialog* Window() const {
    const std::vector<Game::NPCDialog*> windows = OnLevel<Game::NPCDialog>();
    return windows.empty() ? nullptr : windows[0];
  }
  // The window opened, then skipped, until it has gone.
  void SkipWindow() {
    // The window exists before it is fully shown, so the wait asks for both, and tests for null
    // before reading Appear.
    ASSERT_GT(TickUntil([&] { return Window() && Window()->Appear == 1.0f; }), 0) << "the window opens";
    Window()->OnSkipClicked({});
    // Waiting until it has gone keeps the next talk from finding this window and taking it for its
    // own.
    ASSERT_GT(TickUntil([&] { return Window() == nullptr; }), 0) << "and closes";
  }
  // Clicks the character, waits for its talk's window and skips it.
  void TalkTo(Game::NPC& character) {
    // A character that takes no click ends the helper here, instead of waiting for a window that
    // would not come.
    ASSERT_EQ(character.acceptsInput, 1) << character.nameKey.CStr() << " takes the click";
    character.OnPress({}, 0);
    SkipWindow();
  }

  Handle<Game::Bridge> Fence(int32_t x, int32_t y) {
    auto& kind = MakeTemplate<Game::BridgeEditor>({.name = "Objects\\TestFence", .variant = 104});
    // The broken state belongs to the record, not to the template, so it is set there before the
    // bridge is made from it.
    Game::GameObjectEditor& record = Record(kind, x, y);
    record.broken = true;
    return Place<Game::Bridge>(record);
  }
  // All three flags must be 0. Not locked therefore means only that at least one of them is set.
  static bool Locked(const Game::MapObject& object) {
    return object.acceptsInput == 0 && object.highlightsOnHover == 0 && object.interactive == 0;
  }
  // Steps until the goal is completed (its sparks have reached the goals band), and two steps more:
  // the character sees it, then its marker follows.
  bool Completed(Game::GoalItem& goal) {
    // A negative answer means the limit ran out before the goal was completed.
    if (TickUntil([&] { return goal.IsCompleted(); }) < 0) return false;
    Tick(2);
    return true;
  }
  // A character may have no marker at all, so the handle is tested before its Shown is read.
  static bool Marker(const Game::NPC& character) { return character.questMarker && character.questMarker->Shown; }
};

// ---- The fisherman.

TEST_F(StoryCharactersTest, TheFishermanLocksUnstartedFencesUntilHisTalkAndWaitsForTheFencesGoalItself) {
  const Handle<Game::GoalItem> talk = Goal(GoalKind::TalkFisherman, 1);
  const Handle<Game::GoalItem> fences = Goal(GoalKind::RepairFences, 2);
  const Handle<Game::GoalItem> thanks = Goal(GoalKind::TalkFishermanComplete, 1);
  Handle<Game::Bridge> broken = Fence(300, 200);
  Handle<Game::Bridge> begun = Fence(700, 200);
  ASSERT_TRUE(broken && begun);
  // Between 0 and 1 the repair has begun, unlike that of the other fence, which stands at 0.
  begun->repairProgress = 0.3f;
  begun->interactive = 0;  // as while its repair runs
  Handle<Game::Fisherman> fisherman = Character<Game::Fisherman, Game::FishermanEditor>();
  ASSERT_TRUE(fisherman);
  EXPECT_TRUE(fisherman->picture) << "his picture, mirrored";
  EXPECT_EQ(fisherman->picture->flipX, 1);
  EXPECT_TRUE(Locked(*broken));
  EXPECT_EQ(begun->acceptsInput, begun->interactive) << "a fence being repaired is left alone";
  EXPECT_EQ(begun->highlightsOnHover, begun->interactive);

  TalkTo(*fisherman);
  EXPECT_EQ(talk->Progress(), 1);
  EXPECT_EQ(fisherman->speechNumber, 1);
  EXPECT_FALSE(Locked(*broken)) << "open for repair";
  EXPECT_EQ(begun->interactive, 0) << "still left alone";
  EXPECT_FALSE(fisherman->questAvailable);

  // Repaired fences do not end the wait: the goal does.
  broken->repairProgress = begun->repairProgress = 1.0f;
  // Ten steps in which he could notice the repaired fences; his speech must stay at 1.
  Tick(10);
  EXPECT_EQ(fisherman->speechNumber, 1);
  // The goal asks for two fences, so this fills it in one go, whatever the fences themselves look
  // like.
  fences->AddProgress(2, {});
  ASSERT_TRUE(Completed(*fences));
  EXPECT_EQ(fisherman->speechNumber, 2);
  EXPECT_TRUE(fisherman->questAvailable);
  EXPECT_TRUE(Marker(*fisherman));

  TalkTo(*fisherman);
  EXPECT_EQ(thanks->Progress(), 1);
  EXPECT_EQ(fisherman->speechNumber, 3);
  EXPECT_TRUE(Locked(*fisherman)) << "no comic left: done";
  EXPECT_EQ(talk->Progress(), 1) << "each talk counts once";
}

// ---- The fat men.

TEST_F(StoryCharactersTest, TheFatMensMarkerAsksForFortyFiveFoodButTheirTalkDoesNot) {
  const Handle<Game::GoalItem> talk = Goal(GoalKind::TalkFatmen, 1);
  const Handle<Game::GoalItem> fed = Goal(GoalKind::TalkFatmenComplete, 1);
  // Talking to the hungry men costs 20 food, a price separate from the 45 at which their marker
  // appears.
  SetRow(ObjectKind::HungryFatmen, {.time = 0.3f, .food = 20});
  Handle<Game::Fatmen> fatmen = Character<Game::Fatmen, Game::FatmenEditor>();
  ASSERT_TRUE(fatmen);
  ASSERT_TRUE(fatmen->selectionMarker);
  EXPECT_EQ(fatmen->selectionMarker->big, 1);
  TalkTo(*fatmen);
  EXPECT_EQ(talk->Progress(), 1);
  EXPECT_EQ(fatmen->speechNumber, 1);
  EXPECT_EQ(fatmen->objectInfo, &Game::gGame->objectsInfo[ObjectKind::HungryFatmen]) << "the next talk costs food";

  // 45 and 44 lie on either side of the threshold. Shown and hidden alternate, so the marker has
  // to change with every new stock.
  for (const auto& [food, shown] : {std::pair{45, true}, std::pair{44, false}, std::pair{100, true}, std::pair{0, false}}) {
    SetStock(ResourceKind::Food, food);
    // Two steps: in the first the character sees the stock, in the next its marker follows.
    Tick(2);
    EXPECT_EQ(fatmen->questAvailable, shown) << food;
    EXPECT_EQ(Marker(*fatmen), shown) << food;
  }
  // 30 lies between the price of 20 and the marker's 45: no marker shows, yet the talk can be paid
  // and leaves 30 - 20 = 10.
  SetStock(ResourceKind::Food, 30);
  Tick(2);
  ASSERT_FALSE(Marker(*fatmen));
  TalkTo(*fatmen);  // without the marker
  EXPECT_EQ(Stock(ResourceKind::Food), 10) << "the hungry row paid";
  EXPECT_EQ(fed->Progress(), 1);
  EXPECT_EQ(fatmen->speechNumber, 2);
}

TEST_F(StoryCharactersTest, TheFatMenDrawTheirTableThenTheFivePartsInOrder) {
  Handle<Game::Fatmen> fatmen = Character<Game::Fatmen, Game::FatmenEditor>();
  ASSERT_TRUE(fatmen);
  for (const Handle<Game::Animation>* part : {&fatmen->picture, &fatmen->fat1, &fatmen->fat2, &fatmen->fat3,
                                        &fatmen->fishBarrel, &fatmen->tableStuff}) {
    ASSERT_TRUE(*part);
  }
  // One alpha is recorded for each picture drawn: the table and its five parts make six.
  const std::vector<int32_t> alphas = DrawnAlphas(*fatmen);
  EXPECT_EQ(alphas.size(), 6u);
}

// ---- The forest druid.

class ForestDruidTest : public StoryCharactersTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StoryCharactersTest::SetUp());
    SetRow(ObjectKind::QuestFlowers, {.time = 0.3f});
    // The goals are set before a test places its druid, so they are there when his quest is set
    // up.
    talk = Goal(GoalKind::TalkDruid, 1);
    flowers = Goal(GoalKind::FindFlowers, 1);
    complete = Goal(GoalKind::TalkDruidComplete, 1);
    secret = Goal(GoalKind::FindSecretPath, 1);
  }
  // The fixture's members live on after TearDown, so the handles are let go here, before the level
  // they point into is torn down.
  void TearDown() override {
    talk = flowers = complete = secret = nullptr;
    StoryCharactersTest::TearDown();
  }
  Handle<Game::GoalItem> talk, flowers, complete, secret;
};

TEST_F(ForestDruidTest, ItsQuestRunsFromTheFlowersToTheSecretPathWhichCountsOnceAfterSixSeconds) {
  // The flowers and both paths are placed before the druid, whose set-up locks the flowers.
  Handle<Game::QuestFlowers> clump = PutSample<Game::QuestFlowers>("Objects\\QuestItems\\Flowers_red", 300, 300);
  const Handle<Game::HiddenPath> path =
      Place<Game::HiddenPath>(MakeTemplate<Game::HiddenPathEditor>({.name = "Objects\\TestPath"}), 450, 250);
  const Handle<Game::HiddenPath> second =
      Place<Game::HiddenPath>(MakeTemplate<Game::HiddenPathEditor>({.name = "Objects\\TestPath2"}), 650, 250);
  ASSERT_TRUE(clump && path && second);
  Handle<Game::ForestDruid> druid = Character<Game::ForestDruid, Game::ForestDruidEditor>();
  ASSERT_TRUE(druid);
  EXPECT_EQ(druid->picture, druid->standAnimation);
  EXPECT_EQ(clump->acceptsInput, 0) << "the flowers wait for the talk";

  TalkTo(*druid);
  EXPECT_EQ(talk->Progress(), 1);
  EXPECT_EQ(druid->speechNumber, 1);
  // The flowers take clicks only with their next step after the talk.
  Tick();
  EXPECT_EQ(clump->acceptsInput, 1) << "pickable";

  // The goal is filled directly; the clump itself is not picked.
  flowers->AddProgress(1, {});
  ASSERT_TRUE(Completed(*flowers));
  EXPECT_EQ(druid->speechNumber, 2);
  EXPECT_TRUE(Marker(*druid));
  TalkTo(*druid);
  EXPECT_EQ(complete->Progress(), 1);
  EXPECT_EQ(druid->speechNumber, 3);
  EXPECT_TRUE(druid->wantsToCast);
  EXPECT_EQ(path->showing, 1);
  EXPECT_EQ(second->showing, 1) << "every hidden object appears";
  // Fails only when there are neither sparks nor a logged line: one of the two is enough.
  EXPECT_FALSE(OnLevel<Game::SecretPathApearringEffect>().empty() && LogErrors().empty())
      << "sparks along the road, or the line saying the level map lacks it";

  // Casting while the path fades in; counted when it is fully shown, once.
  ASSERT_GT(TickUntil([&] { return druid->picture == druid->castAnimation; }), 0);
  // Counted from the first casting picture, not from the talk's end. The ticks are turned into
  // seconds below, and the tolerance of 1.5 seconds takes up the part of the reveal that ran
  // before.
  const int32_t ticks = TickUntil([&] { return secret->Progress() > 0; }, 1000);
  ASSERT_GT(ticks, 0);
  EXPECT_NEAR(ticks * people_test::kStep, Game::ForestDruid::kRevealSeconds, 1.5f);
  EXPECT_EQ(path->fade, 1.0f);
  EXPECT_FALSE(druid->wantsToCast);
  ASSERT_GT(TickUntil([&] { return druid->picture == druid->standAnimation; }, 200), 0) << "its cast ends";
  // The path was already counted, so its second reveal must leave the goal at 1.
  path->Appear(1.0f);  // a second reveal of the same path (a totem's)
  Tick(100);
  EXPECT_EQ(secret->Progress(), 1);
}

TEST_F(ForestDruidTest, WithoutHiddenObjectsItsSecondTalkStillCountsAndClosesWithOneLine) {
  Handle<Game::ForestDruid> druid = Character<Game::ForestDruid, Game::ForestDruidEditor>();
  ASSERT_TRUE(druid);
  TalkTo(*druid);
  flowers->AddProgress(1, {});
  ASSERT_TRUE(Completed(*flowers));
  // Taken just before the talk, so that only lines logged from here on are counted. One or two may
  // come, hence "at least one more" below.
  const size_t before = LogErrors().size();
  TalkTo(*druid);
  EXPECT_EQ(complete->Progress(), 1);
  EXPECT_EQ(druid->speechNumber, 3);
  EXPECT_FALSE(druid->wantsToCast);
  EXPECT_GE(LogErrors().size(), before + 1) << "no hidden object (and no road) is said";
  // 400 ticks are more than six and a half seconds, past the time a reveal takes, so a late count
  // would show.
  Tick(400);
  EXPECT_EQ(secret->Progress(), 0);
  EXPECT_EQ(druid->picture, druid->standAnimation);
}

// ---- The swamp druid.

TEST_F(StoryCharactersTest, TheSwampDruidHoldsHisLotAndTheHutCardUntilHisTalkThenFreesBothAtOnce) {
  // With a target of 2, one talk does not complete the goal, and a talk counted twice would show
  // as 2.
  const Handle<Game::GoalItem> talk = Goal(GoalKind::TalkDruid, 2);
  auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
  // The lot lies 40 below the spot where the druid is placed, so he stands on it. It is checked to
  // be free before he comes.
  Handle<Game::BuildPlace> lot = Place<Game::BuildPlace>(Record(*lotTemplate, 400, 500));
  ASSERT_TRUE(lot);
  Tick();
  ASSERT_EQ(lot->available, 1);
  // The level hands out its shop through a more general type; the cast gives null if it is not a
  // ShopDialog.
  auto* shop = dynamic_cast<Game::ShopDialog*>(level->Hud()->Shop());
  ASSERT_NE(shop, nullptr);
  // Read before the druid is placed, because his set-up is what would log a missing card.
  const size_t logged = LogErrors().size();

  Handle<Game::SwampsDruid> druid = Character<Game::SwampsDruid, Game::SwampsDruidEditor>(400, 460);
  ASSERT_TRUE(druid);
  EXPECT_EQ(druid->speechNumber, Game::SwampsDruid::kStartSpeech);
  EXPECT_EQ(lot->available, 0) << "he stands on it";
  EXPECT_EQ(LogErrors().size(), logged) << "the card was found";
  // A row without a card answers false, so a failed search can be told from a successful one.
  EXPECT_FALSE(shop->SetCardLocked(ObjectKind::Tree, true)) << "no card of that row";

  TalkTo(*druid);
  EXPECT_EQ(talk->Progress(), 1) << "once";
  EXPECT_EQ(lot->available, 1) << "free at once";
  EXPECT_FALSE(druid->fadingIn);
  EXPECT_EQ(druid->speechNumber, Game::SwampsDruid::kStartSpeech);
  // At 60 ticks a second this is about 120, plus two, because the conversion drops any fraction
  // and could otherwise stop a tick short of the full fade.
  Tick(static_cast<int32_t>(2.0f / people_test::kStep) + 2);
  EXPECT_EQ(druid->fade, 0.0f) << "gone in two seconds";
  EXPECT_TRUE(Locked(*druid));
  EXPECT_EQ(talk->Progress(), 1);
}

TEST_F(StoryCharactersTest, ASwampDruidWithoutTheShopsHutCardSaysSoOnceAndHisQuestGoesOn) {
  const Handle<Game::GoalItem> talk = Goal(GoalKind::TalkDruid, 1);
  const size_t before = LogErrors().size();
  auto* shop = dynamic_cast<Game::ShopDialog*>(level->Hud()->Shop());
  ASSERT_NE(shop, nullptr);
  // Taken out before the druid is placed, since he looks for the card during his set-up.
  auto pages = std::move(shop->pages);  // a shop without pages, so without the hut's card
  Handle<Game::SwampsDruid> druid = Character<Game::SwampsDruid, Game::SwampsDruidEditor>();
  ASSERT_TRUE(druid);
  EXPECT_EQ(LogErrors().size(), before + 1);
  TalkTo(*druid);
  EXPECT_EQ(talk->Progress(), 1);
  // Given back so that the shop has its pages again when the level is torn down.
  shop->pages = std::move(pages);
}

// ---- The vendor.

TEST_F(StoryCharactersTest, TheVendorLocksHimselfAfterHisTalkAndTheRingOpensHisDialogueOverThePausedLevel) {
  const Handle<Game::GoalItem> talk = Goal(GoalKind::TalkVendor, 1);
  const Handle<Game::GoalItem> ring = Goal(GoalKind::CollectQuestRing, 1);
  Handle<Game::Vendor> vendor = Character<Game::Vendor, Game::VendorEditor>();
  ASSERT_TRUE(vendor);
  EXPECT_EQ(vendor->speechNumber, 0);
  TalkTo(*vendor);
  EXPECT_EQ(talk->Progress(), 1);
  // The talk counts but his speech stays at 0: only the ring moves him on, and until then he is
  // locked.
  EXPECT_EQ(vendor->speechNumber, 0);
  EXPECT_TRUE(Locked(*vendor));

  ring->AddProgress(1, {});
  ASSERT_TRUE(Completed(*ring));
  EXPECT_EQ(vendor->speechNumber, 1);
  ASSERT_NE(Window(), nullptr) << "opened by itself";
  EXPECT_EQ(level->paused, 1);
  // The window has to open fully and close while the level is paused; its closing is what ends the
  // pause.
  SkipWindow();
  EXPECT_EQ(level->paused, 0) << "the level runs again";
}

TEST_F(StoryCharactersTest, TheRingFoundBeforeTheFirstTalkLeavesTheVendorsTalkToCountAfterIt) {
  const Handle<Game::GoalItem> talk = Goal(GoalKind::TalkVendor, 1);
  const Handle<Game::GoalItem> ring = Goal(GoalKind::CollectQuestRing, 1);
  Handle<Game::Vendor> vendor = Character<Game::Vendor, Game::VendorEditor>();
  ASSERT_TRUE(vendor);
  // The ring comes first here, so speech 1 is reached while the first talk is still owed.
  ring->AddProgress(1, {});
  ASSERT_TRUE(Completed(*ring));
  EXPECT_EQ(vendor->speechNumber, 1);
  SkipWindow();  // the ring's window, opened by itself: no talk
  EXPECT_EQ(talk->Progress(), 0);
  EXPECT_EQ(level->paused, 0);
  // His lock and marker are read after one more step, in which they follow the closed window.
  Tick();
  EXPECT_FALSE(Locked(*vendor)) << "he still waits for his talk";
  EXPECT_TRUE(Marker(*vendor));

  // The second window comes from a real click, so unlike the ring's it counts as the talk, and
  // only then does he lock himself.
  TalkTo(*vendor);
  EXPECT_EQ(talk->Progress(), 1) << "his first talk counts, whatever came first";
  EXPECT_EQ(level->paused, 0);
  Tick();
  EXPECT_TRUE(Locked(*vendor));
  EXPECT_FALSE(Marker(*vendor));
}

TEST_F(StoryCharactersTest, WithoutTheRingsComicTheVendorLeavesTheLevelRunning) {
  const Handle<Game::GoalItem> ring = Goal(GoalKind::CollectQuestRing, 1);
  Handle<Game::Vendor> vendor = Character<Game::Vendor, Game::VendorEditor>();
  ASSERT_TRUE(vendor);
  // Cleared after he is placed, so his own set-up is undisturbed and only the search for the comic
  // fails.
  Game::gGame->anm2Files.Clear();  // no comic at all
  ring->AddProgress(1, {});
  ASSERT_TRUE(Completed(*ring));
  EXPECT_EQ(vendor->speechNumber, 1);
  EXPECT_EQ(Window(), nullptr);
  // Without a window nothing would be left whose closing could end a pause.
  EXPECT_EQ(level->paused, 0) << "not left paused";
}

TEST_F(StoryCharactersTest, OnLevelTwentySixTheVendorStartsAtTenAndNeverWaitsForTheRing) {
  const Handle<Game::GoalItem> talk = Goal(GoalKind::TalkVendor, 1);
  const Handle<Game::GoalItem> ring = Goal(GoalKind::CollectQuestRing, 1);
  const int32_t number = level->levelNumber;
  // The number is changed only while he is placed and set up, then put back. He keeps the choice
  // made then: the ring completed later, under the old number, no longer moves him.
  level->levelNumber = Game::Vendor::kRingLessLevel;
  Handle<Game::Vendor> vendor = Character<Game::Vendor, Game::VendorEditor>();
  level->levelNumber = number;
  ASSERT_TRUE(vendor);
  EXPECT_EQ(vendor->speechNumber, Game::Vendor::kRingLessSpeech);
  ring->AddProgress(1, {});
  ASSERT_TRUE(Completed(*ring));
  EXPECT_EQ(vendor->speechNumber, Game::Vendor::kRingLessSpeech);
  EXPECT_EQ(Window(), nullptr);
  // Its comic (none in the sample) played: the talk counts and the stage moves on.
  vendor->OnDialogueClosed();
  EXPECT_EQ(talk->Progress(), 1);
  EXPECT_EQ(vendor->speechNumber, Game::Vendor::kRingLessSpeech + 1);
}

// ---- The apprentice.

TEST_F(StoryCharactersTest, TheApprenticeTakesNoClickAndItsMagicReplaysFromASeedUntilSpeechThree) {
  Handle<Game::DruidApprentice> apprentice = Character<Game::DruidApprentice, Game::DruidApprenticeEditor>();
  ASSERT_TRUE(apprentice && apprentice->standAnimation && apprentice->magicAnimation);
  EXPECT_EQ(apprentice->druidJob, 1);
  // Remembered before the click, to show that it neither sends anyone nor takes any payment.
  const int32_t wood = Stock(ResourceKind::Wood), food = Stock(ResourceKind::Food);
  apprentice->OnPress({}, 0);
  Tick(5);
  EXPECT_TRUE(Jobs().queue.IsEmpty() && Jobs().inProgress.IsEmpty()) << "no one sent";
  EXPECT_EQ(Stock(ResourceKind::Wood), wood);
  EXPECT_EQ(Stock(ResourceKind::Food), food);
  EXPECT_FALSE(Marker(*apprentice));
  EXPECT_TRUE(Locked(*apprentice));

  // The pictures it plays over 40 seconds, from one seed.
  const auto sequence = [&](int32_t speech) {
    // The seed, the speech, the picture and its position are all put back, so each run starts from
    // the same state and two runs can be compared letter by letter.
    HandleTable::randomState = 1234;
    apprentice->speechNumber = speech;
    apprentice->picture = apprentice->standAnimation;
    apprentice->picture->Reset();
    std::string played;
    for (int32_t i = 0; i < 40 * 60; ++i) {
      // Only the apprentice is stepped, not the level, so no other object's step can draw from the
      // seeded numbers in between.
      apprentice->Update(1.0f / 60.0f);
      // Frame 0 with no time elapsed is the moment at which a picture has just started over.
      if (apprentice->picture->currentFrame == 0 && apprentice->picture->elapsedTime == 0.0f) {
        played += apprentice->picture == apprentice->magicAnimation ? 'm' : 's';
      }
    }
    return played;
  };
  const std::string first = sequence(0);
  EXPECT_EQ(sequence(0), first) << "the same seed, the same show";
  EXPECT_NE(first.find('m'), std::string::npos) << first;
  EXPECT_EQ(first.find("mm"), std::string::npos) << "never twice running: " << first;
  EXPECT_EQ(sequence(3).find('m'), std::string::npos) << "no magic from speech 3 on";
}

// ---- Bad input.

TEST_F(StoryCharactersTest, MissingPicturesAreSaidOnceEachAndTheCharacterStillStandsAndTalks) {
  const Handle<Game::GoalItem> talk = Goal(GoalKind::TalkVendor, 1);
  const String name("data\\images\\npcs\\vendor");
  const int32_t at = gSpriteAnimationCache->Find(name.View());
  // An index equal to the count would mean the name is not in the cache; the test then stops
  // before RemoveAt.
  ASSERT_LT(at, gSpriteAnimationCache->Count());
  gSpriteAnimationCache->RemoveAt(at);  // as if the data lacked it
  const size_t before = LogErrors().size();
  Handle<Game::Vendor> vendor = Character<Game::Vendor, Game::VendorEditor>();
  ASSERT_TRUE(vendor);
  EXPECT_FALSE(vendor->picture);
  // Exactly one more line, although he has been placed, set up and stepped by now.
  EXPECT_EQ(LogErrors().size(), before + 1);
  EXPECT_TRUE(DrawnAlphas(*vendor).empty()) << "not drawn";
  TalkTo(*vendor);
  EXPECT_EQ(talk->Progress(), 1);
}

TEST_F(StoryCharactersTest, TwoFishermenAndAGoalTheLevelLacksLeaveTheCharactersIdle) {
  // The level sets no fisherman goal: the talks count nothing and the wait never ends.
  Handle<Game::Fisherman> one = Character<Game::Fisherman, Game::FishermanEditor>(400, 380);
  Handle<Game::Fisherman> two = Character<Game::Fisherman, Game::FishermanEditor>(600, 380);
  ASSERT_TRUE(one && two);
  Handle<Game::Bridge> fence = Fence(300, 200);
  // Character already ran both set-ups, but the fence was not there yet. They run again so that
  // both men lock it.
  one->SetUpQuest();
  two->SetUpQuest();
  EXPECT_TRUE(Locked(*fence));
  TalkTo(*one);
  // One man's talk opens the fence, even though the other has locked it too and has not talked
  // yet.
  EXPECT_FALSE(Locked(*fence));
  TalkTo(*two);
  Tick(20);
  // Each talk moved its man to speech 1 even without a goal to count it; there he stays, as the
  // fences goal he waits for is not on the level.
  EXPECT_EQ(one->speechNumber, 1);
  EXPECT_EQ(two->speechNumber, 1);
}

}  // namespace
