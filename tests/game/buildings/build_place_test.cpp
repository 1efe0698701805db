// Game::BuildPlace on the sample's first level, with a small test building in place of the real
// ones: the start buildings of the placement record, the press (shop or refusal), availability and
// its fades, PlaceBuilding, drawing; and the registration of start buildings.
#include "game/buildings/build_place.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/buildings/start_buildings.h"
#include "game/buildings/start_buildings_testing.h"
#include "game/shop/shop_dialog.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "tests/game/buildings/build_place_level.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/support/test_support.h"

namespace {

using Game::BuildPlace;
using Game::ResourceKind;
using lots_test::CreatedFor;
using lots_test::LotLevel;
using lots_test::MakeTestBuilding;

// Makes the same building as MakeTestBuilding but has an address of its own, so a lookup that
// returns a creator pointer shows which registration answered.
Handle<Game::BuildingObject> OtherBuilding(BuildPlace& lot, int32_t value) { return MakeTestBuilding(lot, value); }

// ---- The registration.

TEST(StartBuildings, EachValueHasAtMostOneCreatorFromOneToTwentySix) {
  // The cases below expect null for values such as 7, 13 and 20, so the test depends on the table
  // holding nothing but what it registers here itself.
  Game::ScopedStartBuildings clean;
  // Set up before the first registration, so the count of four also proves that the two accepted
  // ranges log nothing.
  testing_support::LogCapture log;
  EXPECT_TRUE(Game::RegisterStartBuilding(1, 6, &MakeTestBuilding, "houses"));
  EXPECT_TRUE(Game::RegisterStartBuilding(14, 19, &MakeTestBuilding, "broken houses"));
  // A range is refused as a whole. 6 is taken, so 7 is not registered either, and the table below
  // expects null for 7 and the first creator still at 6.
  EXPECT_FALSE(Game::RegisterStartBuilding(6, 7, &OtherBuilding, "overlap")) << "6 is served";
  EXPECT_FALSE(Game::RegisterStartBuilding(0, 1, &OtherBuilding, "zero"));
  EXPECT_FALSE(Game::RegisterStartBuilding(26, 27, &OtherBuilding, "past"));
  EXPECT_FALSE(Game::RegisterStartBuilding(9, 8, &OtherBuilding, "reversed"));
  EXPECT_EQ(log.Lines().size(), 4u) << "one line per refusal";

  struct Case {
    int32_t value;
    Game::StartBuildingCreator creator;
  };
  // The values stand on both edges of each accepted range and just outside them: 1 and 6 with 0
  // and 7 around them, 14 and 19 with 13 and 20.
  for (const Case& c : std::vector<Case>{{0, nullptr},
                                         {1, &MakeTestBuilding},
                                         {6, &MakeTestBuilding},
                                         {7, nullptr},
                                         {13, nullptr},
                                         {14, &MakeTestBuilding},
                                         {19, &MakeTestBuilding},
                                         {20, nullptr},
                                         {27, nullptr},
                                         {-1, nullptr}}) {
    EXPECT_EQ(Game::FindStartBuilding(c.value), c.creator) << c.value;
  }
  // A broken value maps to the standing one 13 below it, 17 - 13 = 4. A value that is not broken,
  // such as 13, comes back unchanged.
  EXPECT_EQ(Game::StandingStartValue(17), 4);
  EXPECT_EQ(Game::StandingStartValue(13), 13);
  EXPECT_TRUE(Game::IsBrokenStartValue(26));
  EXPECT_FALSE(Game::IsBrokenStartValue(13));
}

TEST(StartBuildings, TheMacroOfABuildingClassRegistersItsValuesTwiceInAFile) {
  Game::ScopedStartBuildings clean;
  // As at namespace scope in a building's .cpp; here a function's statics, made on the first run.
  KQ_START_BUILDING(7, 7, &MakeTestBuilding);
  // Two uses in one scope must declare differently named statics, or this function would not
  // compile. The different creators then show that neither use hides the other.
  KQ_START_BUILDING(20, 20, &OtherBuilding);
  EXPECT_EQ(Game::FindStartBuilding(7), &MakeTestBuilding);
  EXPECT_EQ(Game::FindStartBuilding(20), &OtherBuilding);
}

// ---- The start building.

class LotTest : public LotLevel {};

TEST_F(LotTest, ARecordNamingABuildingStartsWithItFinishedAndBrokenFromFourteenOn) {
  // One creator for the whole range leaves the value in the record as the only thing that differs
  // between the cases.
  ASSERT_TRUE(Game::RegisterStartBuilding(1, 26, &MakeTestBuilding, "test building"));
  struct Case {
    int32_t value;
    bool broken;
  };
  for (const Case& c : std::vector<Case>{{1, false}, {13, false}, {14, true}, {17, true}, {26, true}}) {
    // CreatedFor gathers the values the creator was called with. Emptying it each turn lets the
    // check below demand exactly one call, for this value.
    CreatedFor().clear();
    Handle<BuildPlace> lot = Lot({.x = 400, .y = 500, .building = c.value});
    ASSERT_EQ(CreatedFor(), std::vector<int32_t>{c.value});
    // The ASSERT above has to come first: back() on an empty vector is undefined, and that check
    // stops the test if no building was created.
    auto* building = OnLevel<lots_test::LotBuilding>().back();
    EXPECT_EQ(building->buildPlace.Get(), lot.Get()) << c.value;
    // A broken start building also has full build progress. Being broken is a flag beside the
    // progress, not a lower progress.
    EXPECT_EQ(building->buildProgress, 1.0f);
    EXPECT_EQ(building->broken, c.broken ? 1 : 0) << c.value;
    EXPECT_EQ(building->snowFade, 1.0f);
    // A lot with a broken building is not free either. Code that looks for lots still needing
    // attention has to read both free and buildingBroken.
    EXPECT_EQ(lot->free, 0);
    EXPECT_EQ(lot->buildingBroken, c.broken ? 1 : 0);
    EXPECT_EQ(lot->usable, 0) << "the building takes the presses";
    // The next case puts its lot on the same spot, so both objects of this turn leave the level
    // first.
    level->RemoveObject(building->buildPlace);
    // Only a raw pointer is at hand here, so the handle that RemoveObject takes is made from the
    // object's index.
    level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(building->selfIndex));
  }
}

TEST_F(LotTest, ValuesNoClassServesLeaveTheLotFreeZeroAndTwentySevenWithoutAWord) {
  struct Case {
    int32_t value;
    bool logged;
  };
  // 0, 27 and -1 lie outside 1 to 26 and mean no start building, so nothing is logged. 2 and 17 do
  // name one, and the missing creator costs one log line each. 17 also shows that a broken value
  // marks the lot broken only if a building was really made.
  for (const Case& c : std::vector<Case>{{0, false}, {27, false}, {-1, false}, {2, true}, {17, true}}) {
    // A fresh capture for each case keeps the lines of one value out of the count for the next.
    testing_support::LogCapture log;
    Handle<BuildPlace> lot = Lot({.x = 400, .y = 500, .building = c.value});
    EXPECT_EQ(lot->free, 1) << c.value;
    EXPECT_EQ(lot->buildingBroken, 0);
    EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u) << c.value;
    level->RemoveObject(lot);
  }
  EXPECT_TRUE(CreatedFor().empty());
}

}  // namespace

// ---- The press.

TEST_F(LotTest, APressOnAFreeLotNoWorkerReachesIsRefusedWithTheNoPathHintAndTheVoiceOnce) {
  Handle<BuildPlace> lot = Lot({.x = 400, .y = 500});
  // Set by hand, with no tick before either press, so no level update can change the flag in
  // between.
  lot->reachable = 0;
  // The sound is counted from this baseline, so plays before the press do not matter.
  const int32_t wrong = Plays("wrongclick");
  lot->OnPress({}, 0);
  EXPECT_EQ(Plays("wrongclick"), wrong + 1);
  EXPECT_EQ(lot->noIcon->Shown, 1);
  EXPECT_EQ(lot->timeSincePress, 10.0f) << "the press glow ends";
  ASSERT_TRUE(lot->noPathHint);
  EXPECT_EQ(lot->noPathHint->Open, 1);
  EXPECT_EQ(Plays("worker_no_path"), 1);
  EXPECT_FALSE(gui->ShopOpen());

  lot->OnPress({}, 0);  // while the voice still plays
  // The click sound has no such limit: it plays for each refused press, while the voice waits for
  // its earlier play to end.
  EXPECT_EQ(Plays("wrongclick"), wrong + 2);
  EXPECT_EQ(Plays("worker_no_path"), 1) << "not repeated while it plays";
  EXPECT_FALSE(gui->ShopOpen());
}

TEST_F(LotTest, APressOnAReachableLotOpensTheShopForItAndHidesTheArrow) {
  Handle<BuildPlace> lot = Lot({.x = 400, .y = 500});
  lot->reachable = 1;
  // The arrow is shown first, otherwise its being hidden after the press would prove nothing.
  lot->arrow->ShowAt(lot->ArrowPoint(), 0.0f);
  const int32_t wrong = Plays("wrongclick");
  lot->OnPress({}, 0);
  EXPECT_TRUE(gui->ShopOpen());
  EXPECT_EQ(gui->shop->targetBuildPlace.Get(), lot.Get());
  EXPECT_EQ(lot->arrow->Active, 0);
  EXPECT_EQ(lot->arrow->Alpha, 0.0f);
  EXPECT_EQ(Plays("wrongclick"), wrong);
}

// ---- Availability.

TEST_F(LotTest, ACoveredLotTakesNoInputAndUncoveredFadesBackInHalfASecondWithItsArrow) {
  Handle<BuildPlace> lot = Lot({.x = 400, .y = 500});
  lot->reachable = 1;
  // The first argument says whether the lot is available, the second whether the lake is what
  // covers it. The result tells whether the availability changed, so the same call repeated below
  // returns false.
  EXPECT_TRUE(lot->SetHighlighted(false, false));
  EXPECT_EQ(lot->fade, 0.5f) << "at once";
  EXPECT_EQ(lot->signWanted, 1) << "a cover other than the lake keeps the sign";
  EXPECT_FALSE(lot->IsHighlighted());
  EXPECT_FALSE(lot->SetHighlighted(false, false)) << "no change";
  // The fade dropped inside the call, but the input flags are looked at only after a step, since
  // the lot's update has to carry the new state over to them.
  Tick();
  EXPECT_EQ(lot->acceptsInput, 0);
  EXPECT_EQ(lot->highlightsOnHover, 0);
  EXPECT_EQ(lot->arrow->Active, 0);

  EXPECT_TRUE(lot->SetHighlighted(true, false));
  EXPECT_EQ(lot->arrow->Active, 1) << "free: the arrow points at it again, at once";
  EXPECT_EQ(lot->arrow->Alpha, 1.0f);
  const Point arrowAt = lot->ArrowPoint();
  EXPECT_EQ(arrowAt.x, 400.0f);
  EXPECT_EQ(arrowAt.y, 500.0f - 60.0f) << "the sample's ArrowOffset is (0, -60)";
  EXPECT_EQ(lot->arrow->x, arrowAt.x);
  EXPECT_EQ(lot->arrow->y, arrowAt.y);
  Tick();
  // Input comes back after the first step, while the lot is still fading in. IsHighlighted is
  // stricter and waits for a fade of exactly 1, so the two must not be used for one another.
  EXPECT_EQ(lot->acceptsInput, 1);
  EXPECT_GT(lot->fade, 0.5f);
  EXPECT_LT(lot->fade, 1.0f);
  EXPECT_FALSE(lot->IsHighlighted()) << "not before it is fully faded in";
  const int32_t ticks = TickUntil([&] { return lot->fade == 1.0f; });
  // The extra 1 is the Tick made above before counting began. From 0.5 to 1 in half a second takes
  // 30 steps of 0.017 s, or 0.51 s, and the tolerance admits only 29 or 30 steps.
  EXPECT_NEAR(static_cast<float>(ticks + 1) * people_test::kStep, 0.5f, 0.02f);
  EXPECT_TRUE(lot->IsHighlighted());
}

TEST_F(LotTest, TheLakeTakesTheSignAtOnceAndALotHoldingABuildingShowsNoArrow) {
  Handle<BuildPlace> lot = Lot({.x = 400, .y = 500});
  // Here the second argument is true, so the sign goes to 0 within the call. Under another cover
  // signWanted would have stayed 1.
  lot->SetHighlighted(false, true);
  EXPECT_EQ(lot->signWanted, 0);
  EXPECT_EQ(lot->signAlpha, 0.0f);
  lot->SetHighlighted(true, false);
  EXPECT_EQ(lot->signWanted, 1);
  Tick(10);
  // Ten steps of 0.017 s at 2 a second give 0.34. Only the return is gradual; the disappearance
  // was immediate.
  EXPECT_NEAR(lot->signAlpha, 10 * people_test::kStep * BuildPlace::kSignRate, 1e-4f) << "fading in at 2 a second";
  // The cast cuts the fraction off instead of rounding: 0.34 * 255 = 86.7 becomes 86.
  EXPECT_EQ(lot->sign->colour.a, static_cast<uint8_t>(lot->signAlpha * 255.0f));

  ASSERT_TRUE(Game::RegisterStartBuilding(1, 26, &MakeTestBuilding, "test building"));
  // 14 is the first broken value, so this lot starts with a building on it and its free flag is 0.
  Handle<BuildPlace> broken = Lot({.x = 600, .y = 500, .building = 14});
  broken->SetHighlighted(false, false);
  // Cleared by hand, so that an arrow switched on by the next call would be noticed.
  broken->arrow->Active = 0;
  broken->SetHighlighted(true, false);
  EXPECT_EQ(broken->arrow->Active, 0);
  Tick();
  EXPECT_EQ(broken->signAlpha, 0.0f) << "no sign under a building";
}

// ---- Building.

TEST_F(LotTest, ABuildingTheLevelCannotPayOrStaffIsRefusedAndOneItCanIsPutUpAndOrdered) {
  Handle<BuildPlace> lot = Lot({.x = 400, .y = 500});
  SetStock(ResourceKind::Wood, 5);
  Tick();
  // The handle is kept after the refusal to check that the building was left alone: not linked to
  // the lot, not on the level, nothing paid.
  Handle<Game::BuildingObject> poor = MakeTestBuilding(*lot, 0);
  EXPECT_FALSE(lot->PlaceBuilding(poor)) << "10 wood wanted, 5 in stock";
  EXPECT_EQ(lot->free, 1);
  EXPECT_FALSE(poor->buildPlace);
  EXPECT_FALSE(OnTheLevel(*poor));
  EXPECT_EQ(Stock(ResourceKind::Wood), 5);

  SetStock(ResourceKind::Wood, 50);
  Tick();
  Handle<Game::BuildingObject> crowded = MakeTestBuilding(*lot, 0);
  // 50 wood covers the price of 10, so the number of workers is the only thing that can refuse
  // this one. The row belongs to this building alone, and the change does not reach the next.
  static_cast<lots_test::LotBuilding&>(*crowded).row.peopelsCost = 99;
  EXPECT_FALSE(lot->PlaceBuilding(crowded)) << "not enough workers";
  EXPECT_EQ(lot->free, 1);
  EXPECT_EQ(Stock(ResourceKind::Wood), 50);

  Handle<Game::BuildingObject> house = MakeTestBuilding(*lot, 0);
  house->objectTemplate = Target(400, 500)->objectTemplate;  // its door where the workers go
  house->SetPosition({400, 500});
  const Handle<buildings_test::HookWatcher> watcher = ::Create<buildings_test::HookWatcher>();
  // The listener is bound on the lot, not on the house. The house's own hook, checked below, is
  // never bound by the test, so placing the building has to connect the two.
  lot->builtListener = MethodCallback::Bind(watcher->selfIndex, &buildings_test::HookWatcher::OnBuilt);
  ASSERT_TRUE(lot->PlaceBuilding(house));
  EXPECT_EQ(lot->free, 0);
  EXPECT_EQ(lot->workProgress, 0.0f);
  EXPECT_EQ(house->buildPlace.Get(), lot.Get());
  EXPECT_TRUE(OnTheLevel(*house));
  EXPECT_EQ(house->workProgress, 0.0f) << "its construction ordered";
  // 50 - 10 = 40: the price is taken once. A second payment by the lot would leave 30.
  EXPECT_EQ(Stock(ResourceKind::Wood), 40) << "paid by the building's order";
  EXPECT_EQ(Jobs().queue.Count(), 1);
  EXPECT_TRUE(house->builtHook.IsBound());

  // The 40 wood left would still pay for another, so it is not the price that stands in the way,
  // and the refused building costs nothing.
  EXPECT_FALSE(lot->PlaceBuilding(MakeTestBuilding(*lot, 0))) << "one building to a lot";
  EXPECT_EQ(Stock(ResourceKind::Wood), 40);

  ASSERT_GT(TickUntil([&] { return house->buildProgress == 1.0f; }), 0);
  EXPECT_EQ(watcher->built, 1) << "the lot's built listener heard of it";
}

TEST_F(LotTest, SnowDrawsTheSnowPictureWhateverStoneSays) {
  Handle<BuildPlace> lot = Lot({.x = 400, .y = 500});
  // This is the record of the lot just made. The lot reads it anew on each call of Picture, so
  // changing the flags here is enough and no new lot is needed.
  Game::GameObjectEditor& record = *records.back();
  struct Case {
    bool snow, stone;
    Game::Animation* picture;
  };
  // Compared by address: snow is asked first, stone only without snow, and the ground picture is
  // what remains.
  for (const Case& c : std::vector<Case>{{true, true, lot->snowPicture.Get()},
                                         {true, false, lot->snowPicture.Get()},
                                         {false, true, lot->stonePicture.Get()},
                                         {false, false, lot->groundPicture.Get()}}) {
    record.snow = c.snow;
    record.stone = c.stone;
    EXPECT_EQ(&lot->Picture(), c.picture) << "snow " << c.snow << ", stone " << c.stone;
  }
}

// ---- Level 2 of the sample.

class SampleLevelTwo : public game_test::GameHarness {};

TEST_F(SampleLevelTwo, ItsLotsStartWithTheBuildingsTheirClassesServeAndTheOthersFree) {
  // A fatal failure inside Boot only returns from Boot. The wrapper ends the test too, before it
  // uses a level that was never made.
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Level(2)));
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  const std::vector<BuildPlace*> lots = game_test::ObjectsOn<BuildPlace>(*level);
  ASSERT_EQ(lots.size(), 9u);
  int32_t open = 0;
  for (const BuildPlace* lot : lots) {
    const int32_t value = lot->placement->Building;
    // The expectation is taken from the registry itself, so it holds for whichever building
    // classes have registered.
    const bool served = Game::FindStartBuilding(value) != nullptr;
    EXPECT_EQ(lot->free, served ? 0 : 1) << "value " << value;
    // A broken value alone is not enough. Without a creator the lot stays free and its broken flag
    // 0.
    EXPECT_EQ(lot->buildingBroken, Game::IsBrokenStartValue(value) && served ? 1 : 0) << "value " << value;
    EXPECT_EQ(lot->IsHighlighted(), true) << "nothing covers a lot of level 2";
    open += lot->free || lot->buildingBroken;
  }
  // A lower bound, because each lot whose value no class serves is free as well and raises the
  // count.
  EXPECT_GE(open, 3) << "the free lots by the main building";
  Game::GoalsPanel* goals = level->Hud()->Goals();
  ASSERT_NE(goals, nullptr);
  EXPECT_FALSE(goals->GoalOfKind(Game::GoalKind::RestoreSettlement)->IsCompleted());
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(SampleLevelTwo, TheSettlementIsRestoredOnceNoLotIsFreeOrHoldsABrokenBuilding) {
  Game::ScopedStartBuildings startBuildings;
  // Registered before Boot, since the lots create their start buildings while the level is being
  // set up.
  ASSERT_TRUE(Game::RegisterStartBuilding(1, 26, &MakeTestBuilding, "test building"));
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Level(2)));
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  Game::GoalItem& goal = *level->Hud()->Goals()->GoalOfKind(Game::GoalKind::RestoreSettlement);
  ASSERT_EQ(goal.Target(), 1);
  const std::vector<BuildPlace*> lots = game_test::ObjectsOn<BuildPlace>(*level);
  BuildPlace* brokenLot = nullptr;
  std::vector<BuildPlace*> freeLots;
  for (BuildPlace* lot : lots) {
    if (lot->free) freeLots.push_back(lot);
    if (lot->buildingBroken) brokenLot = lot;
  }
  // With 1 to 26 all served, only lots whose record names no building stay free: 3 of the 9, which
  // leaves the 6 buildings counted below.
  ASSERT_EQ(freeLots.size(), 3u);
  ASSERT_NE(brokenLot, nullptr) << "value 17";

  // A press on the goal points out the free lots and the broken building, not the rest.
  goal.PointOutTargets();
  // A pulse of 0 or more is running. The lot under the broken building does not pulse itself; the
  // building on it does, as the loop below checks.
  for (const BuildPlace* lot : lots) EXPECT_EQ(lot->pulse1 >= 0.0f, lot->free != 0) << lot->placement->Building;
  const std::vector<lots_test::LotBuilding*> buildings = game_test::ObjectsOn<lots_test::LotBuilding>(*level);
  ASSERT_EQ(buildings.size(), 6u);
  for (const lots_test::LotBuilding* building : buildings) {
    EXPECT_EQ(building->pulse1 >= 0.0f, building->broken != 0);
  }

  // The goal is evaluated by a direct call instead of a tick, so nothing else on the level moves
  // between the stages.
  level->UpdateRestoreSettlementGoal();
  EXPECT_EQ(goal.Progress(), 0) << "free lots";
  for (BuildPlace* lot : freeLots) {
    Handle<Game::BuildingObject> site = MakeTestBuilding(*lot, 0);
    // Putting a building on the lot ends its being free at once, even at progress 0. What still
    // holds the goal back is the broken building.
    lot->PutBuilding(site);
    EXPECT_EQ(site->buildProgress, 0.0f) << "still to be built";
  }
  level->UpdateRestoreSettlementGoal();
  EXPECT_EQ(goal.Progress(), 0) << "the broken house";

  for (lots_test::LotBuilding* building : buildings) building->broken = 0;
  // The building's broken flag and the lot's buildingBroken are separate fields. Clearing the
  // first does not touch the second, so the lot has to take note of the repaired building itself.
  brokenLot->HoldStandingBuilding();  // as the end of a repair does
  level->UpdateRestoreSettlementGoal();
  EXPECT_EQ(goal.Progress(), 1) << "lots under construction count as restored: the whole target";
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(SampleLevelTwo, AClickOnTheFreeLotByTheMainBuildingOpensTheShopForIt) {
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Level(2)));
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  BuildPlace* lot = nullptr;
  for (BuildPlace* candidate : game_test::ObjectsOn<BuildPlace>(*level)) {
    // Found by the position in its placement record, so the order of the level's objects does not
    // matter.
    if (candidate->placement->X == 350 && candidate->placement->Y == 300) lot = candidate;
  }
  ASSERT_NE(lot, nullptr);
  Step(40);  // past the level's start
  // Nothing in this test sets the flag; the level has to work it out in the steps above. Without
  // it the press would be refused and no shop would open.
  EXPECT_EQ(lot->reachable, 1);
  // The pointer gets a step on the lot before the click, and the click a step of its own before
  // the shop is looked for.
  Move(400, 325);
  Step();
  Click(400, 325);
  Step();
  ASSERT_TRUE(level->Hud()->ShopOpen());
  auto* shop = dynamic_cast<Game::ShopDialog*>(level->Hud()->Shop());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->targetBuildPlace.Get(), lot);
}
