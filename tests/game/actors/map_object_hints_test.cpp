// The refused click on the sample's first level over fixture grids: what it says first and how
// (hints, panels, icons, sounds, the HUD's flash, the sources pointed out), the route it draws from
// the main building or a druid hut and where that route turns red, and the hints themselves.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/actors/building_view.h"
#include "game/actors/human.h"
#include "game/actors/map_object.h"
#include "game/actors/path_object.h"
#include "game/app/game.h"
#include "game/hud/gui.h"
#include "game/level/value_object.h"
#include "game/templates/game_object_editor.h"
#include "tests/game/actors/people_level.h"

namespace {

using game_test::SampleKit;
using IntPoint = ::MetadataNative::IntPoint;
using people_test::kStep;

// Tests compare this with a line's `TextColor.target`, the colour it is heading for, so the check
// does not depend on how far an ease has run.
constexpr Color kHintColour{191, 0, 0, 255};

// A building as the refused click reads it: its class, whether it is broken, its building place.
class Building final : public Game::MapObject, public Game::BuildingView {
 public:
  Building() { isBuilding = 1; }
  Game::BuildingClass Class() const override { return kind; }
  bool IsBroken() const override { return broken; }
  Handle<Game::MapObject> BuildingPlace() const override { return place; }
  bool IsHighlighted() const override { return highlighted; }

  Game::BuildingClass kind = Game::BuildingClass::Other;
  bool broken = false;
  // True by default, so a building used as another's place does not itself cause a refusal; the
  // first case of TheFirstReasonThatHoldsIsTheOneSaid clears it on the place, not on the clicked
  // building.
  bool highlighted = true;
  Handle<Game::MapObject> place;
};

// A druid hut with its druid.
class Hut final : public Game::MapObject, public Game::BuildingView {
 public:
  // Empty until a test assigns `druid`. A hut without one still counts as a hut, which is how
  // TooFewDruidsSayWhyNoDruidHutsOrNoDruids gets from "no druid huts" to "no druids".
  Handle<Game::Human> HutDruid() const override { return druid; }
  Handle<Game::Human> druid;
};

// Boots the first level and measures everything from the main building's door, so tests place
// objects by offsets. Object and Obstacle put finished map objects on the level, a test then
// switches off one condition and clicks with SendWorkers or draws with ShowRoute, and Routes,
// IsOpen and Hud read the outcome.
class MapObjectHintsTest : public people_test::PeopleLevel {
 protected:
  void SetUp() override {
    // A fatal failure inside the boot ends SetUp here, before the level is dereferenced below.
    ASSERT_NO_FATAL_FAILURE(BootLevel(SampleKit::FullSample()));
    MakeMap();
    const Game::GameObject& home = *level->mainBuilding;
    const Game::OrientedPoint& door = home.objectTemplate->enterPoints[0];
    // Enter points are offsets from the placement, so the two are added to get the door's position
    // on the level.
    door_ = {home.placement->X + door.x, home.placement->Y + door.y};
  }
  void TearDown() override {
    // Tests append huts to this list by hand, so the handles are dropped here while the level
    // still exists, before the base class takes it down.
    level->druidHuts.Clear();
    PeopleLevel::TearDown();
  }

  // A map object of class T on the level at the door + (dx, dy), reachable, usable, idle, with
  // `row` as its row and one enter point at its position.
  template <class T = Game::MapObject>
  Handle<T> Object(int32_t dx, int32_t dy) {
    auto made = std::make_unique<Game::ObjectEditor>();
    made->HotSpotX = made->HotSpotY = 0.0f;
    // With the hot spot and this enter point both at 0, 0, the place where people enter is exactly
    // the object's x and y.
    made->enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    Handle<T> object = Create<T>();
    object->objectTemplate = made.get();
    object->x = static_cast<float>(door_.x + dx);
    object->y = static_cast<float>(door_.y + dy);
    object->width = object->height = 40.0f;
    // Every object made here points at the same fixture row, so a cost set on `row` applies to all
    // of them, also to one made earlier.
    object->objectInfo = &row;
    object->reachable = object->enoughPeople = 1;
    // The object was given only the template's address, so the owner has to be kept in `templates`
    // for as long as the object is used. Moving the unique_ptr does not change that address.
    templates.push_back(std::move(made));
    level->AddObject(object);
    level->levelMap->Register(object);
    return object;
  }
  // A clearable obstacle (blocksWay 1) covering the column of cells at the door's x + dx, from 100
  // px above the door to 100 px below.
  Handle<Game::MapObject> Obstacle(int32_t dx) {
    auto made = std::make_unique<Game::ObjectEditor>();
    // The list must exist before `blockedPoints[0]` is indexed. The loop then adds 41 points, from
    // -100 to 100 in steps of 5, as offsets from the obstacle's own position.
    made->SetBlockedListCount(1);
    for (int32_t y = -100; y <= 100; y += 5) made->blockedPoints[0].Append(IntPoint{0, y});
    Handle<Game::MapObject> obstacle = Create<Game::MapObject>();
    obstacle->objectTemplate = made.get();
    obstacle->x = static_cast<float>(door_.x + dx);
    obstacle->y = static_cast<float>(door_.y);
    // Unlike Object, this helper sets no info row, size or reachability; a test that needs the
    // obstacle as a source of resources fills those in itself.
    obstacle->blocksWay = 1;
    templates.push_back(std::move(made));
    level->AddObject(obstacle);
    level->levelMap->Register(obstacle);
    return obstacle;
  }
  std::vector<Game::PathObject*> Routes() const { return OnLevel<Game::PathObject>(); }
  // An empty handle counts as closed, so a test can ask about a hint that was never made.
  static bool IsOpen(const Handle<Game::PopUpWindow>& popUp) { return popUp && popUp->Open; }
  Game::GUI& Hud() const { return dynamic_cast<Game::GUI&>(*level->gui); }
  void SetStock(Game::ResourceKind kind, int32_t amount) {
    Game::ValueObject& counter = *level->Hud()->Counter(kind);
    // The amount is reached as base plus change: with a base of 10 and a wanted stock of 2 the
    // target becomes -8.
    counter.change.target = static_cast<float>(amount - counter.baseAmount);
  }
  // The width of the key's text (the key itself where the text table lacks it) in the default font.
  static int32_t WidthOf(const char* key) {
    // The text is kept in a local because the string view below only refers to its characters.
    const WString text = Game::gGame->stringsInfo.GetText(key);
    return Game::FormattedText::Create(std::u16string_view(text.Data()), Game::DefaultFont())->Width;
  }

  // Objects keep the addresses of these rows. As fixture members they outlive TearDown, and a test
  // may change a cost after the object is made.
  Game::ObjectInfo row, upgrade;
  IntPoint door_{};
};

// ---- What is said first.

TEST_F(MapObjectHintsTest, AnUnusableObjectWithoutWorkOnlySaysItCannotBeUsed) {
  Handle<Game::MapObject> object = Object(200, 0);
  object->usable = 0;
  // Two reasons to refuse now hold at once, and the checks below show that being unusable is told
  // before the missing path.
  object->reachable = 0;
  // The count is taken before the click, so plays from earlier do not matter; an equal count
  // afterwards means the click was silent.
  const int32_t wrong = Plays("wrongclick");
  object->SendWorkers();
  EXPECT_TRUE(IsOpen(object->cantUseHint));
  EXPECT_FALSE(object->noPathHint);
  EXPECT_EQ(object->noIcon->Shown, 0);
  EXPECT_EQ(Plays("wrongclick"), wrong);
  EXPECT_TRUE(Routes().empty());

  // The hint: the key's text, in dark red, 3 s.
  const Game::TextInfo& line = *object->cantUseHint->Rows[0][0];
  EXPECT_EQ(line.TextColor.target, kHintColour);
  EXPECT_EQ(line.Layout->Width, WidthOf("cant use that"));
  EXPECT_EQ(object->cantUseHint->Lifetime, 3.0f);
}

TEST_F(MapObjectHintsTest, WithWorkUnderWayAWorkerJobFadesOldRoutesAndADruidJobDoesNothing) {
  for (const bool druid : {false, true}) {
    SCOPED_TRACE(druid);
    Handle<Game::MapObject> object = Object(200, 0);
    object->usable = 0;
    // Progress of 0 or more stands for work under way here, against the -1 used for an idle object
    // in the next test. It keeps the unusable object from showing its "cannot use" hint.
    object->workProgress = 0.5f;
    object->druidJob = druid ? 1 : 0;
    Array<PathWaypoint> way;
    way.Append(PathWaypoint{});
    const Handle<Game::PathObject> old = Game::PathObject::Make(way, {100000.0f, 100000.0f});
    level->AddObject(old);
    object->SendWorkers();
    // At -1 a route is not fading; 1 is the value right after a fade begins, unchanged because no
    // update runs between the click and this check.
    EXPECT_EQ(old->fade, druid ? -1.0f : 1.0f);
    EXPECT_FALSE(object->cantUseHint);
    EXPECT_EQ(object->noIcon->Shown, 0);
    level->RemoveObject(old);
  }
}

TEST_F(MapObjectHintsTest, AnUnreachableWorkerJobDrawsTheRouteFromTheMainBuildingAndSaysNoPath) {
  Handle<Game::MapObject> object = Object(200, 0);
  object->reachable = 0;
  object->workProgress = -1.0f;
  // Shown beforehand so that the click has a "yes" icon to take away.
  object->yesIcon->Show(0.0f);
  const int32_t wrong = Plays("wrongclick");
  object->SendWorkers();
  EXPECT_EQ(object->yesIcon->Shown, 0);
  EXPECT_EQ(object->noIcon->Shown, 1);
  EXPECT_EQ(Plays("wrongclick"), wrong + 1);
  EXPECT_EQ(Plays("worker_no_path"), 1);
  EXPECT_EQ(object->timeSincePress, 10.0f);
  EXPECT_TRUE(IsOpen(object->noPathHint));
  ASSERT_EQ(Routes().size(), 1u);
  const Game::PathObject& route = *Routes()[0];
  EXPECT_EQ(route.dots[0]->x, static_cast<float>(door_.x));
  EXPECT_EQ(route.dots[0]->y, static_cast<float>(door_.y));
  EXPECT_EQ(route.splitIndex, Game::PathObject::kNoSplit);

  // Again while the voice plays: the old route fades, a new one is drawn, the voice is not restarted.
  object->SendWorkers();
  // The faded route is still on the level because no update has run, so index 0 is the old one and
  // the count is 2.
  EXPECT_EQ(Routes()[0]->fade, 1.0f);
  EXPECT_EQ(Routes().size(), 2u);
  EXPECT_EQ(Plays("worker_no_path"), 1);
  EXPECT_EQ(Plays("wrongclick"), wrong + 2);
}

TEST_F(MapObjectHintsTest, ARouteAcrossAClearableObstacleTurnsRedFromItAndTheObstacleGlowsRed) {
  Handle<Game::MapObject> object = Object(300, 0);
  Handle<Game::MapObject> obstacle = Obstacle(150);
  object->reachable = 0;
  object->ShowRoute();
  ASSERT_EQ(Routes().size(), 1u);
  Game::PathObject& route = *Routes()[0];
  route.Update(kStep);
  // This has to be fatal: the split index is used to index the dots further down, and a route
  // without a split would read past them.
  ASSERT_LT(route.splitIndex, route.dots.Count());
  for (int32_t j = 0; j < route.dots.Count(); ++j) {
    const float x = route.dots[j]->x;
    EXPECT_EQ(route.dots[j]->kind, j < route.splitIndex ? 0 : 1) << j;
    if (j < route.splitIndex) {
      EXPECT_LT(x, obstacle->x) << "green up to the obstacle";
    }
  }
  // Dots need not fall exactly on the blocked column, hence the tolerance of 30 px.
  EXPECT_NEAR(route.dots[route.splitIndex]->x, obstacle->x, 30.0f);
  EXPECT_EQ(obstacle->pulse2, 0.0f);
  EXPECT_EQ(obstacle->pulse2Rising, 1);
  EXPECT_EQ(obstacle->pulse1, -1.0f) << "the white channel stays at rest";
}

TEST_F(MapObjectHintsTest, TheFirstReasonThatHoldsIsTheOneSaid) {
  // Each source of costs is short of different resources, so the HUD's flashes tell which one was
  // read: own costs food (5 against 2) and wood (7 against 0), demolition stone, upgrade silver.
  row.foodCost = 5;
  row.woodCost = 7;
  row.demolitionStoneCost = 4;
  upgrade.silverCost = 3;
  SetStock(Game::ResourceKind::Food, 2);
  SetStock(Game::ResourceKind::Wood, 0);
  SetStock(Game::ResourceKind::Stone, 0);
  SetStock(Game::ResourceKind::Silver, 0);
  using Member = Handle<Game::PopUpWindow> Game::MapObject::*;
  struct Case {
    const char* what;
    std::function<void(Building&)> set;
    Member opened;
    std::array<bool, 5> flashed;  // food, wood, stone, silver, people
  };
  const std::array<bool, 5> none{};
  // The `affordable` flag decides whether a click counts as short, not the stock: the last case
  // has the same low stock but leaves the flag alone, and gets the "no upgrades" panel.
  const Case cases[] = {
      {"a building place not highlighted",
       [](Building& b) { dynamic_cast<Building&>(*b.place).highlighted = false; }, &Game::MapObject::noPathHint,
       none},
      {"quest not passed", [](Building& b) { b.questPassed = 0; }, &Game::MapObject::noQuestPassedHint, none},
      {"short, a broken building: its own costs",
       [](Building& b) {
         b.affordable = 0;
         b.broken = true;
       },
       &Game::MapObject::resourcesPanel, {true, true, false, false, false}},
      {"short, a house with nothing waiting: its upgrade's costs",
       [this](Building& b) {
         b.affordable = 0;
         b.kind = Game::BuildingClass::House;
         b.upgradeInfo = &upgrade;
       },
       &Game::MapObject::resourcesPanel, {false, false, false, true, false}},
      {"short in demolition mode: the demolition costs",
       [this](Building& b) {
         b.affordable = 0;
         Hud().demolitionMode = true;
       },
       &Game::MapObject::workResourcesPanel, {false, false, true, false, false}},
      {"too few people", [](Building& b) { b.enoughPeople = 0; }, &Game::MapObject::noWorkersHint,
       {false, false, false, false, true}},
      {"nothing else, no upgrade", [](Building&) {}, &Game::MapObject::noUpgradesPanel, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The HUD is shared by all cases, so the demolition mode and the flashes of the previous one
    // are cleared before the next click.
    Hud().demolitionMode = false;
    Hud().warningShown = {};
    Handle<Building> building = Object<Building>(200, 0);
    building->place = Object<Building>(200, 0);
    c.set(*building);
    building->SendWorkers();
    for (Member m : {&Game::MapObject::noPathHint, &Game::MapObject::noQuestPassedHint,
                     &Game::MapObject::resourcesPanel, &Game::MapObject::workResourcesPanel,
                     &Game::MapObject::noWorkersHint, &Game::MapObject::noUpgradesPanel}) {
      // Compares pointers to members, so exactly the expected pop-up must be open and the other
      // five closed.
      EXPECT_EQ(IsOpen((*building).*m), m == c.opened);
    }
    EXPECT_EQ(Hud().warningShown, c.flashed);
    level->RemoveObject(building->place);
    level->RemoveObject(building);
  }
}

TEST_F(MapObjectHintsTest, ShortResourcesPulseTheirSourcesAndTheLargestShortfallIsSpokenOnce) {
  Game::ObjectInfo woodRow, foodRow;
  woodRow.woodProfit = 3;
  foodRow.foodProfit = 2;
  Handle<Game::MapObject> woods = Obstacle(-200);
  woods->objectInfo = &woodRow;
  woods->width = woods->height = 40.0f;
  woods->reachable = 1;
  Handle<Game::MapObject> bush = Obstacle(-100);
  bush->objectInfo = &foodRow;
  bush->width = bush->height = 40.0f;
  bush->reachable = 1;

  // Shortfalls are cost less stock: wood 9 - 2 = 7, food 1 - 0 = 1. Both sources pulse, but only
  // the larger shortfall is spoken.
  row.woodCost = 9;
  row.foodCost = 1;
  SetStock(Game::ResourceKind::Wood, 2);
  SetStock(Game::ResourceKind::Food, 0);
  Handle<Game::MapObject> object = Object(200, 0);
  object->affordable = 0;
  object->SendWorkers();
  EXPECT_EQ(woods->pulse1Rising, 1) << "wood is short";
  EXPECT_EQ(bush->pulse1Rising, 1) << "so is food";
  EXPECT_EQ(Plays("no_wood"), 1) << "7 wood outweighs 1 food";
  EXPECT_EQ(Plays("no_food"), 0);
  object->SendWorkers();
  EXPECT_EQ(Plays("no_wood"), 1) << "not over itself";
}

// ---- Druid jobs.

TEST_F(MapObjectHintsTest, ADruidJobRouteStartsAtTheFirstOfEquallyNearHuts) {
  const auto hutAt = [this](int32_t dx) {
    Handle<Hut> hut = Object<Hut>(dx, 0);
    hut->druid = Create<Game::Human>();
    hut->druid->x = hut->x;
    hut->druid->y = hut->y;
    hut->druid->outside = 1;
    // The order of appending settles the tie: the huts at 100 and 300 are both 100 px from the
    // object at 200, and the first in the list wins.
    level->druidHuts.Append(Handle<Game::MapObject>(hut));
    return hut;
  };
  Handle<Hut> left = hutAt(100);
  Handle<Hut> right = hutAt(300);
  Handle<Game::MapObject> object = Object(200, 0);
  object->druidJob = 1;
  object->reachable = 0;
  object->SendWorkers();
  EXPECT_EQ(Plays("druid_no_path"), 1);
  ASSERT_EQ(Routes().size(), 1u);
  EXPECT_EQ(Routes()[0]->dots[0]->x, left->x);

  // All busy: every hut with a druid is measured, the earlier one still wins.
  left->druid->busy = right->druid->busy = 1;
  object->ShowRoute();
  // The first route is still on the level, so the new one is at index 1.
  ASSERT_EQ(Routes().size(), 2u);
  EXPECT_EQ(Routes()[1]->dots[0]->x, left->x);
}

TEST_F(MapObjectHintsTest, TooFewDruidsSayWhyNoDruidHutsOrNoDruids) {
  Handle<Game::MapObject> object = Object(200, 0);
  object->druidJob = 1;
  object->enoughPeople = 0;
  const auto saidWidth = [&] {
    // The earlier hint is closed first, since a repeated click would otherwise keep it and its old
    // text.
    object->CloseNoWorkersHint();
    object->SendWorkers();
    EXPECT_TRUE(IsOpen(object->noWorkersHint));
    return object->noWorkersHint->Rows[0][0]->Layout->Width;
  };
  EXPECT_EQ(saidWidth(), WidthOf("no druid huts"));
  EXPECT_EQ(Hud().warningShown, (std::array<bool, 5>{false, false, false, false, true}));
  Handle<Hut> hut = Object<Hut>(100, 0);
  level->druidHuts.Append(Handle<Game::MapObject>(hut));
  EXPECT_EQ(saidWidth(), WidthOf("no druids"));
  EXPECT_EQ(Plays("no_worker"), 1) << "once while it plays";
}

// ---- The hints.

TEST_F(MapObjectHintsTest, ASecondClickWithinThreeSecondsKeepsTheFirstHintAndItsTime) {
  Handle<Game::MapObject> object = Object(200, 0);
  object->usable = 0;
  object->SendWorkers();
  const Handle<Game::PopUpWindow> hint = object->cantUseHint;
  // Only the hint is stepped, which uses up part of its 3 s without closing it, so a restarted
  // time would show in the comparison below.
  for (int i = 0; i < 60; ++i) hint->Update(kStep);
  const float left = hint->Lifetime;
  object->SendWorkers();
  EXPECT_EQ(object->cantUseHint, hint);
  EXPECT_EQ(hint->Lifetime, left);
  EXPECT_EQ(hint->Open, 1);
  // Leaving the object closes it at once.
  object->OnMouseLeave();
  EXPECT_EQ(hint->Open, 0);
}

}  // namespace
