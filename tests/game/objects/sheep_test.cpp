// The herding family on the sample's first level with its real job queue and workers, on open
// ground and a fixed seed: a spawn, an end zone, feeders and pens placed through the factory on
// templates made here, and sheep started as a spawn starts them. The spawn's waits and the
// earthquakes, a sheep leaving (and what it leaves behind), feeding, the catch and the pen, the
// withdrawn and cancelled catches, the goal met, the tutorial's first sheep, and what is refused.
#include "game/objects/sheep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/hud/map_object_tutorial.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/goal_item.h"
#include "game/objects/bridge.h"
#include "game/objects/sheep_end_zone.h"
#include "game/objects/sheep_feeder.h"
#include "game/objects/sheep_map_object.h"
#include "game/objects/sheep_plant.h"
#include "game/objects/sheep_spawn.h"
#include "game/objects/treasure.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;
using Game::Sheep;

constexpr float kFeedTime = 10.0f;
constexpr float kSilverTime = 20.0f;
constexpr float kJailBreakTime = 30.0f;
constexpr int32_t kCatchFood = 5;
constexpr int32_t kFillFood = 3;
constexpr int32_t kToken = 4;
constexpr float kStep = people_test::kStep;

// The cast drops the fraction and the added step makes the run cover the seconds asked: with a
// step of 0.02 s, 0.25 s would give 12 + 1 = 13 steps.
int32_t Ticks(float seconds) { return static_cast<int32_t>(seconds / kStep) + 1; }

// Sets the sheep's times, costs and templates to known numbers on top of the base level, and its
// helpers bring a sheep to the state a test starts from: walking, eating or penned. The tests work
// out their expected ranges from these numbers, so changing one here moves the checks with it.
class SheepTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // Set after the base set-up, so that whatever was drawn there has no part in what a test sees.
    // The drawn waits, meal times and broken fences then repeat from run to run.
    HandleTable::randomState = 20261219u;
    MetadataNative::Sheep& times = MetadataNative::gMetadata->Objects.OtherSettings.Sheep;
    times.FeedTime = kFeedTime;
    times.SilverTime = kSilverTime;
    times.JailBreakTime = kJailBreakTime;
    SetRow(ObjectKind::Sheep, {.time = 1.0f, .food = kCatchFood, .silverProfit = kToken});
    SetRow(ObjectKind::SheepFeeder, {.time = 2.0f, .food = kFillFood});
    // Five is more than a test with one sheep can reach, so a catch is counted without meeting the
    // goal. The goal test asks for a goal of 1 instead.
    got = Goal(GoalKind::GetSheep, 5);
    spawnKind = &MakeTemplate<Game::SheepSpawnEditor>({.enterPoints = {{20, 20, 6}}, .hotSpotX = 0, .hotSpotY = 0});
    zoneKind = &MakeTemplate<Game::SheepEndZoneEditor>({.enterPoints = {{20, 20, 6}}, .hotSpotX = 0, .hotSpotY = 0});
    // Half of the width and height: a pen placed at (600, 200) has its hot spot at (620, 220),
    // which is where the catch test expects the sheep to stand.
    penKind = &MakeTemplate<Game::SheepPlantEditor>({.enterPoints = {{-30, 24, 2}}, .hotSpotX = 0.5f, .hotSpotY = 0.5f});
    feederKind = &MakeTemplate<Game::SheepFeederEditor>(
        {.enterPoints = {{40, 62, 0}, {-14, 34, 2}}, .hotSpotX = 0.5f, .hotSpotY = 1.0f});
  }
  void TearDown() override {
    // The handle is let go while the level still stands, before the base takes the level down.
    got = nullptr;
    ObjectsLevel::TearDown();
  }

  template <class T>
  Handle<T> Marker(Game::ObjectEditor& kind, int32_t x, int32_t y, int32_t order) {
    Game::GameObjectEditor& record = Record(kind, x, y);
    // The order goes into the record before Place makes the object from it; the herd a marker
    // belongs to is decided by this number.
    record.order = order;
    Handle<T> made = Place<T>(record);
    // A failed placement is reported but does not end the test, so the caller would go on with an
    // empty handle.
    EXPECT_TRUE(made);
    return made;
  }
  Handle<Game::SheepEndZone> EndZone(int32_t x = 100, int32_t y = 600, int32_t order = 0) {
    return Marker<Game::SheepEndZone>(*zoneKind, x, y, order);
  }
  Handle<Game::SheepPlant> Pen(int32_t x, int32_t y, int32_t order) { return Marker<Game::SheepPlant>(*penKind, x, y, order); }
  Handle<Game::SheepFeeder> Feeder(int32_t x, int32_t y, int32_t order, bool filled) {
    Handle<Game::SheepFeeder> feeder = Marker<Game::SheepFeeder>(*feederKind, x, y, order);
    // Calling the end of the work directly fills the trough without a click, a worker or a
    // payment, so the food stock stays as the test found it.
    if (filled) feeder->OnWorkFinished({});
    Tick();
    return feeder;
  }
  // A sheep made and started at the point as a spawn of that order makes it.
  Handle<Sheep> Herd(Point at, int32_t order = 0) {
    Handle<Sheep> sheep = Sheep::Create();
    // The sheep gets its point and order before it joins the level, so its first step already
    // finds it started.
    sheep->Start(at, order);
    level->AddObject(sheep);
    return sheep;
  }
  // The limit counts steps, not seconds. A sheep that never reaches a feeder makes this false
  // instead of hanging the test.
  bool Eats(const Sheep& sheep, int32_t limit = 3000) {
    return TickUntil([&] { return sheep.state == Sheep::kEating; }, limit) > 0;
  }
  // A sheep eating at a filled feeder of order 0.
  Handle<Sheep> EatingSheep(Handle<Game::SheepFeeder>& feeder) {
    // The feeder is handed back through the parameter, because the sheep is the return value and
    // several tests refill or inspect the trough afterwards.
    feeder = Feeder(500, 480, 0, true);
    Handle<Sheep> sheep = Herd({700, 600});
    EXPECT_TRUE(Eats(*sheep));
    // One step more after the state changes: the tests check or click the map object only after
    // this step, when it takes the click of an eating sheep.
    Tick();
    return sheep;
  }
  // The end zone, a pen of each order at (400, 200) and (600, 200), and a sheep eating at a filled
  // feeder of order 0.
  struct Meadow {
    // Tests unpack this with structured bindings, which go by the order of declaration: west,
    // east, feeder, sheep. The two pens share a type, so swapping them here would still compile
    // and silently exchange the pens in each test.
    Handle<Game::SheepPlant> west, east;
    Handle<Game::SheepFeeder> feeder;
    Handle<Sheep> sheep;
  };
  Meadow EatingSheepBetweenPens(int32_t westOrder, int32_t eastOrder) {
    EndZone();
    // West is made before east, which matters when both pens suit the sheep: the first free one is
    // taken. The feeder and sheep start empty and are filled by the next line.
    Meadow meadow{.west = Pen(400, 200, westOrder), .east = Pen(600, 200, eastOrder), .feeder = {}, .sheep = {}};
    meadow.sheep = EatingSheep(meadow.feeder);
    return meadow;
  }
  bool Caught(const Sheep& sheep) {
    // Needs an eating sheep, a free pen and enough food. A refused click is not noticed here; it
    // shows as a wait that runs out and a false result.
    sheep.mapObject->OnPress({}, 0);
    return TickUntil([&] { return sheep.state == Sheep::kPenned; }) > 0;
  }
  // Every worker of the main building busy for a long while: a job filed now waits for them.
  void KeepWorkersBusy() {
    // The cast to a reference throws if the main building is no home for workers, so a wrong level
    // fails loudly. The tasks last 1000 s each; a test that needs the workers again calls OnIdle
    // on them.
    for (const Handle<Game::Worker>& worker : dynamic_cast<Game::WorkerHome&>(*level->mainBuilding).Residents()) {
      worker->StartTask(Timed(*worker, "action", 1000.0f), 0.0f);
    }
  }
  bool ListsHold(const Game::GameObject* object) const {
    const auto holds = [&](const Array<Handle<Game::GameObject>>& list) {
      // Compares the addresses of the objects, so a caller has to keep its own handle to an object
      // that may already have left the level.
      return std::any_of(list.begin(), list.end(), [&](const Handle<Game::GameObject>& o) { return o.Get() == object; });
    };
    return holds(level->levelMap->blockers) || holds(level->levelMap->reachTracked);
  }
  template <class T>
  int32_t Count() const {
    return static_cast<int32_t>(OnLevel<T>().size());
  }

  Handle<Game::GoalItem> got;
  // The templates are made anew in SetUp by MakeTemplate; these pointers only refer to them and
  // own nothing.
  Game::ObjectEditor* spawnKind = nullptr;
  Game::ObjectEditor* zoneKind = nullptr;
  Game::ObjectEditor* penKind = nullptr;
  Game::ObjectEditor* feederKind = nullptr;
};

// ---- The spawn.

TEST_F(SheepTest, ASpawnWaitsWholeSecondsFromFiveToTenAndOneWithoutAnEnterPointMakesNone) {
  // The zone and the spawn share order 3, since a spawn makes sheep only when a zone of its own
  // order can be reached.
  EndZone(100, 600, 3);
  const Handle<Game::SheepSpawn> spawn = Marker<Game::SheepSpawn>(*spawnKind, 900, 600, 3);
  // Without enter points a spawn has nowhere to let a sheep out, yet it must not count as stopped:
  // its timer is expected to run on.
  auto& bare = MakeTemplate<Game::SheepSpawnEditor>({.hotSpotX = 0, .hotSpotY = 0});
  const Handle<Game::SheepSpawn> mute = Marker<Game::SheepSpawn>(bare, 900, 200, 4);
  EXPECT_FALSE(spawn->acceptsInput || spawn->highlightsOnHover || spawn->interactive);
  EXPECT_EQ(spawn->width, 40.0f);
  std::set<float> waits{spawn->spawnTimer};
  std::set<int32_t> made;
  for (int32_t i = 0; i < Ticks(120.0f); ++i) {
    Tick();
    for (const Sheep* one : OnLevel<Sheep>()) {
      // The insert succeeds only the first time an index is seen, so the timer is read in the step
      // a sheep appears, when the next wait has just been drawn. A step later it would have
      // counted down and no longer be a whole number.
      if (made.insert(one->selfIndex).second) waits.insert(spawn->spawnTimer);
    }
  }
  const int32_t sheep = static_cast<int32_t>(made.size());
  for (const float wait : waits) {
    // The round trip through an integer cuts off any fraction: 7.0 comes back equal, 6.5 comes
    // back as 6.0 and fails.
    EXPECT_EQ(wait, static_cast<float>(static_cast<int32_t>(wait)));
    EXPECT_GE(wait, 5.0f);
    EXPECT_LE(wait, 10.0f);
  }
  EXPECT_GE(waits.size(), 3u) << "the waits are drawn";
  // In 120 s the longest waits of 10 s allow 12 sheep and the shortest of 5 s allow 24.
  EXPECT_GE(sheep, 12);
  EXPECT_LE(sheep, 24);
  EXPECT_GT(mute->spawnTimer, 0.0f) << "its timer runs";
  EXPECT_FALSE(mute->stopped) << "nothing to refuse";
}

TEST_F(SheepTest, ASpawnWithoutAnEndZoneASheepCanWalkToMakesNoneAndSaysSoOnce) {
  // A wall from north to south down column 60 (x 602): the spawns stand east of it.
  MakeMap(std::vector<std::string>(kGridRows, std::string(60, '.') + "#"));
  auto& shut = MakeTemplate<Game::SheepEndZoneEditor>({.hotSpotX = 0, .hotSpotY = 0});
  Marker<Game::SheepEndZone>(shut, 800, 600, 2);  // no enter point to walk to
  EndZone(100, 600, 3);                           // behind the wall
  EndZone(800, 600, 5);                           // another herd's
  EndZone(800, 500, -1);
  struct Case {
    int32_t order;
    bool refused;
  };
  std::vector<std::pair<Case, Handle<Game::SheepSpawn>>> spawns;
  int32_t y = 100;
  // Order 1 has no zone at all, order 2 one without an enter point, order 3 one behind the wall.
  // Order -1 has a zone on its own side; the open zone of order 5 must not help the others.
  for (const Case c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{-1, false}}) {
    // The height is raised before it is used, so the spawns stand at y 200, 300, 400 and 500.
    spawns.emplace_back(c, Marker<Game::SheepSpawn>(*spawnKind, 900, y += 100, c.order));
  }
  const size_t lines = LogErrors().size();
  Tick();
  EXPECT_EQ(LogErrors().size(), lines + 3) << "one line for each";
  for (const auto& [c, spawn] : spawns) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(spawn->stopped != 0, c.refused);
    // The refused spawns get a timer that has run out as well; if they still make no sheep, it is
    // because they are stopped and not because they are waiting.
    spawn->spawnTimer = 0.0f;
  }
  Tick(2);
  std::set<int32_t> orders;
  for (const Sheep* one : OnLevel<Sheep>()) orders.insert(one->order);
  EXPECT_EQ(orders, std::set<int32_t>{-1}) << "only the spawn with a way out makes sheep";
  // The forced timers must not bring the refusal up again.
  EXPECT_EQ(LogErrors().size(), lines + 3);
}

TEST_F(SheepTest, ASpawnHasAtMostThirtyTwoOfItsSheepOnTheLevelAndMakesMoreOnceTheyHaveLeft) {
  EndZone(100, 600, 0);
  const Handle<Game::SheepSpawn> spawn = Marker<Game::SheepSpawn>(*spawnKind, 900, 600, 0);
  const size_t lines = LogErrors().size();
  // Sixty tries in sixty steps against a limit of 32. The zone is 800 px away, so the first sheep
  // are still walking when the last try is made.
  for (int32_t i = 0; i < 60; ++i) {
    spawn->spawnTimer = 0.0f;
    Tick();
  }
  EXPECT_EQ(Count<Sheep>(), Game::SheepSpawn::kMostAlive);
  // The tries beyond the limit are repeated step after step, but only the first may reach the log.
  EXPECT_EQ(LogErrors().size(), lines + 1) << "said once";
  ASSERT_GT(TickUntil([&] { return Count<Sheep>() == 0; }), 0) << "they walk out";
  spawn->spawnTimer = 0.0f;
  Tick();
  EXPECT_EQ(Count<Sheep>(), 1);
}

TEST_F(SheepTest, TheSpawnOfOrderZeroShakesJustAfterThreeLevelTimesBreakingAboutOneFenceInFive) {
  level->halted = true;  // the level's clock stands: the test sets the time
  const Handle<Game::SheepSpawn> quaking = Marker<Game::SheepSpawn>(*spawnKind, 900, 600, 0);
  const Handle<Game::SheepSpawn> calm = Marker<Game::SheepSpawn>(*spawnKind, 900, 100, 1);
  auto& fenceKind = MakeTemplate<Game::BridgeEditor>({.name = "Objects\\TestFence", .variant = 104});
  auto& bridgeKind = MakeTemplate<Game::BridgeEditor>({.name = "Objects\\TestBridge", .variant = 2});
  std::vector<Handle<Game::Bridge>> fences, bridges, decor;
  // Thirty fences of variant 104 from x 300 to 735, then ten bridges of variant 2 from 750 to 885.
  // They start whole, so a broken one later can only come from a quake.
  for (int32_t i = 0; i < 40; ++i) {
    Game::GameObjectEditor& record = Record(i < 30 ? fenceKind : bridgeKind, 300 + 15 * i, 100);
    record.broken = false;
    (i < 30 ? fences : bridges).push_back(Place<Game::Bridge>(record));
  }
  for (int32_t i = 0; i < 20; ++i) {
    Game::GameObjectEditor& record = Record(fenceKind, 300 + 15 * i, 160);
    record.broken = false;
    record.decor = true;
    decor.push_back(Place<Game::Bridge>(record));
  }
  // A penned sheep with its end zone out of reach (no enter point) retries its break-out.
  auto& shut = MakeTemplate<Game::SheepEndZoneEditor>({.hotSpotX = 0, .hotSpotY = 0});
  Marker<Game::SheepEndZone>(shut, 100, 600, 0);
  const Handle<Sheep> penned = Herd({600, 400});
  // The outer call is the sheep's own method, the inner one the fixture's helper that places a
  // pen. Penning it directly skips the feeder and the catch.
  penned->Pen(Pen(600, 400, 0));
  const auto broken = [](const std::vector<Handle<Game::Bridge>>& list) {
    // A crossing that breaks changes to variant 0, so counting those counts the broken ones,
    // whichever variant they were placed with.
    return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const auto& b) { return b->variant == 0; }));
  };

  struct Case {
    float time;
    int32_t quakes;
  };
  int32_t lastBroken = 0;
  // At exactly 180 s nothing happens and at 180.01 s the first quake comes, so the time has to be
  // passed, not just reached. The second falls between 299 s and 300.5 s, the third by 420.5 s,
  // and 900 s brings no fourth.
  for (const Case& c : {Case{180.0f, 0}, Case{180.01f, 1}, Case{299.0f, 1}, Case{300.5f, 2}, Case{420.5f, 3},
                        Case{900.0f, 3}}) {
    SCOPED_TRACE(testing::Message() << "level time " << c.time);
    level->levelTime = c.time;
    // With 50 s left, a break-out try in the coming step can only be the quake's doing. A timer
    // that ends up between 0.5 and 3 s proves that the try was made and failed.
    penned->jailBreakTimer = 50.0f;
    const int32_t before = quaking->earthquakes;
    Tick();
    EXPECT_EQ(quaking->earthquakes, c.quakes);
    EXPECT_EQ(calm->earthquakes, 0) << "order 1 never shakes";
    if (c.quakes > before) {
      EXPECT_TRUE(level->shaking);
      // It updates after the spawn: it has tried in the same step, and will again in 0.5 to 3 s.
      EXPECT_GE(penned->jailBreakTimer, 0.5f - kStep) << "every penned sheep tries at once";
      EXPECT_LE(penned->jailBreakTimer, 3.0f);
      const int32_t now = broken(fences);
      // The count of broken fences is a running total, so the last one is taken off. One in five
      // of 30 is about 6; the bounds from 1 to 14 leave room for the draws.
      EXPECT_GE(now - lastBroken, 1) << "one fence in five of those still standing";
      EXPECT_LE(now - lastBroken, 14);
      lastBroken = now;
    }
  }
  EXPECT_EQ(broken(bridges), 0) << "other crossings stand";
  EXPECT_EQ(broken(decor), 0) << "and fences placed as decor";
  for (const Handle<Game::Bridge>& fence : decor) EXPECT_FALSE(fence->interactive);
  // The tries failed for want of a reachable end zone, so the sheep is still in its pen after the
  // quakes.
  EXPECT_EQ(penned->state, Sheep::kPenned);
  for (const Handle<Game::Bridge>& fence : fences) {
    if (fence->variant == 0) {
      EXPECT_TRUE(fence->blocksWay && fence->interactive) << "broken like any crossing";
    }
  }
}

// ---- Leaving.

TEST_F(SheepTest, ASheepAtItsEndZoneLeavesWithItsMapObjectAndLeavesNothingBehind) {
  EndZone();
  const Handle<Sheep> sheep = Herd({700, 600});
  // A handle of the test's own, so the map object can still be asked about once the sheep is gone.
  const Handle<Game::SheepMapObject> companion = sheep->mapObject;
  // Checked first: without it, the later finding that the lists no longer hold the object would
  // prove nothing.
  EXPECT_TRUE(ListsHold(companion.Get()));
  const int32_t goal = got->Progress();
  EXPECT_GT(TickUntil([&] { return !OnTheLevel(*sheep); }), 0);
  EXPECT_FALSE(OnTheLevel(*companion));
  EXPECT_FALSE(ListsHold(companion.Get()));
  EXPECT_FALSE(ListsHold(sheep.Get()));
  EXPECT_EQ(got->Progress(), goal);

  // Many more, one after another: the level's lists and handles do not grow.
  const Handle<Game::SheepSpawn> spawn = Marker<Game::SheepSpawn>(*spawnKind, 140, 600, 0);
  // The counts below are taken after a step with the spawn in place, so the spawn itself is part
  // of the starting figures.
  Tick();
  const int32_t blockers = level->levelMap->blockers.Count();
  const int32_t tracked = level->levelMap->reachTracked.Count();
  const int32_t objects = level->objects.Count();
  const int32_t handles = HandleTable::liveCount;
  for (int32_t i = 0; i < 200; ++i) {
    spawn->spawnTimer = 0.0f;
    Tick(20);
  }
  Tick(60);
  EXPECT_EQ(Count<Sheep>(), 0);
  EXPECT_EQ(level->levelMap->blockers.Count(), blockers);
  EXPECT_EQ(level->levelMap->reachTracked.Count(), tracked);
  // The margins of 4 objects and 40 handles are small beside 200 sheep: a single one left behind
  // by each sheep would exceed both.
  EXPECT_LE(level->objects.Count(), objects + 4);
  EXPECT_LE(HandleTable::liveCount, handles + 40);
}

// ---- Feeding.

TEST_F(SheepTest, AFilledFeederFedAtFullSpeedDrawsTheFirstSheepOnlyWhichEatsHalfToOneAndAHalfFeedTimes) {
  EndZone();
  const Handle<Game::SheepFeeder> feeder = Feeder(500, 480, 0, false);
  EXPECT_TRUE(feeder->interactive);
  // The row gives the filling 2 s. If the bonus applied here, it would take 1 s and the check on
  // the acting time below would fail.
  Game::LevelWorkSpeed = 2.0f;  // the work-speed bonus
  const int32_t food = Stock(ResourceKind::Food);
  feeder->OnPress({}, 0);
  EXPECT_EQ(Stock(ResourceKind::Food), food - kFillFood);
  float halfway = -1.0f;
  int32_t acting = 0;
  ASSERT_GT(TickUntil([&] {
              // Counts only the steps in which the work is moving, which leaves out the worker's
              // walk to the feeder.
              if (feeder->workProgress > 0.0f) ++acting;
              // The -1 marks the value as not yet taken, so the fill level is caught once, in the
              // first step at or past half the work.
              if (halfway < 0.0f && feeder->workProgress >= 0.5f) halfway = feeder->fillLevel;
              return feeder->filled != 0;
            }),
            0);
  EXPECT_NEAR(acting * kStep, 2.0f, 0.1f) << "the filling is not hurried";
  EXPECT_NEAR(halfway, 0.5f, 0.05f) << "the food fades in with the work";
  EXPECT_EQ(feeder->fillLevel, 1.0f);
  EXPECT_FALSE(feeder->interactive) << "a filled trough takes no click";

  const Handle<Sheep> first = Herd({700, 600});
  const Handle<Sheep> second = Herd({720, 600});
  Tick();
  EXPECT_EQ(first->state, Sheep::kGoingToFeeder);
  EXPECT_EQ(second->state, Sheep::kFree) << "the feeder is taken";
  first->mapObject->OnPress({}, 0);
  // A progress below zero means that no work is ordered.
  EXPECT_LT(first->mapObject->workProgress, 0.0f) << "a walking sheep takes no click";
  ASSERT_TRUE(Eats(*first));
  Tick();
  EXPECT_TRUE(first->mapObject->interactive) << "an eating one does";
  EXPECT_FALSE(second->mapObject->interactive);
  // The meal is drawn between 5 and 15 s. Up to two steps may have run off the timer before it is
  // read here, hence the allowance at the lower end.
  EXPECT_GE(first->feedTimer, 0.5f * kFeedTime - 2 * kStep);
  EXPECT_LE(first->feedTimer, 1.5f * kFeedTime);
  const int32_t eaten = TickUntil([&] { return first->state != Sheep::kEating; });
  EXPECT_GT(eaten * kStep, 0.5f * kFeedTime - 0.1f);
  EXPECT_LT(eaten * kStep, 1.5f * kFeedTime + 0.1f);
  EXPECT_EQ(first->state, Sheep::kFree);
  EXPECT_FALSE(first->mapObject->interactive);
  EXPECT_TRUE(feeder->interactive && !feeder->filled && !feeder->occupied) << "empty again";
  Tick(Ticks(0.25f));
  // A quarter of a second at 2 a second takes the level from 1 to 0.5. The further 0.3 s passes
  // the half second needed, and the level must stop at exactly 0.
  EXPECT_NEAR(feeder->fillLevel, 0.5f, 0.05f) << "the food fades out at 2 a second";
  Tick(Ticks(0.3f));
  EXPECT_EQ(feeder->fillLevel, 0.0f);
}

// ---- The catch and the pen.

TEST_F(SheepTest, ACaughtSheepIsCarriedToAPenOfItsOrderCountsDropsSilverBreaksOutAndCountsAgain) {
  // West has order 1 and east order 0, so the sheep of order 0 has to pass over the pen that was
  // placed first.
  const auto [other, own, feeder, sheep] = EatingSheepBetweenPens(1, 0);
  const int32_t food = Stock(ResourceKind::Food);
  const int32_t plays = Plays("farm_sheep");
  sheep->mapObject->OnPress({}, 0);
  EXPECT_EQ(Stock(ResourceKind::Food), food - kCatchFood);
  EXPECT_TRUE(own->occupied && !other->occupied) << "the pen of its order";
  ASSERT_GT(TickUntil([&] { return sheep->mapObject->workProgress == 0.5f; }), 0);
  EXPECT_FALSE(sheep->mapObject->interactive);
  ASSERT_GT(TickUntil([&] { return !sheep->active; }), 0);
  EXPECT_EQ(Plays("farm_sheep"), plays + 1);
  EXPECT_TRUE(sheep->runningTasks.IsEmpty());
  EXPECT_TRUE(feeder->interactive && !feeder->filled) << "the feeder is empty again";
  // The sheep is on its way but the goal still stands at 0: it is the arrival in the pen that
  // counts, not the pick-up.
  EXPECT_EQ(got->Progress(), 0) << "not yet counted";
  ASSERT_GT(TickUntil([&] { return sheep->state == Sheep::kPenned; }), 0);
  EXPECT_TRUE(sheep->active);
  EXPECT_EQ(got->Progress(), 1);
  EXPECT_EQ(sheep->plant.Get(), own.Get());
  // Adding the sheep's own offset compares hot spot with hot spot; its corner lies elsewhere.
  EXPECT_EQ(sheep->x + sheep->GetHotSpotOffset().x, 620.0f) << "on the pen's hot spot";
  EXPECT_EQ(sheep->y + sheep->GetHotSpotOffset().y, 220.0f);

  // Silver while penned.
  const float silver = sheep->silverTimer;
  EXPECT_GE(silver, 0.75f * kSilverTime - 5.0f);
  const int32_t tokens = Count<Game::TreasureSilver>();
  // Puts the break-out far off, so it cannot end the stay in the pen before the silver falls.
  sheep->jailBreakTimer = 1000.0f;
  ASSERT_GT(TickUntil([&] { return Count<Game::TreasureSilver>() > tokens; }, Ticks(silver + 1.0f)), 0);
  EXPECT_EQ(OnLevel<Game::TreasureSilver>().back()->amount, kToken);
  // After the drop a new time is drawn, a quarter either side of 20 s: 15 to 25 s.
  EXPECT_GE(sheep->silverTimer, 0.75f * kSilverTime);
  EXPECT_LE(sheep->silverTimer, 1.25f * kSilverTime);

  // The break-out, and the same sheep penned again.
  sheep->jailBreakTimer = 0.0f;
  Tick();
  EXPECT_EQ(sheep->state, Sheep::kFree);
  // Breaking out takes the count back, so the second catch brings it to 1 again and not to 2.
  EXPECT_EQ(got->Progress(), 0);
  EXPECT_FALSE(own->occupied);
  const float kept = sheep->silverTimer;
  // The trough was emptied when the sheep was taken away and has to be refilled before the sheep
  // can eat again.
  feeder->OnWorkFinished({});
  ASSERT_TRUE(Eats(*sheep));
  EXPECT_EQ(sheep->silverTimer, kept) << "the silver timer runs only in the pen";
  Tick();
  ASSERT_TRUE(Caught(*sheep));
  EXPECT_EQ(got->Progress(), 1);
}

TEST_F(SheepTest, ThePenOfAnotherOrderServesWhenNoneOfItsOwnIsFreeAndAFullLevelRefusesTheClick) {
  const auto [other, own, feeder, sheep] = EatingSheepBetweenPens(1, 0);
  // Marked as taken by hand, which stands in for a penned sheep. With its own pen gone, the sheep
  // falls back on the pen of order 1.
  own->occupied = 1;
  EXPECT_EQ(sheep->mapObject->ChoosePlant().Get(), other.Get()) << "the first free one";
  other->occupied = 1;
  const int32_t food = Stock(ResourceKind::Food);
  const int32_t refused = Plays("wrongclick");
  sheep->mapObject->OnPress({}, 0);
  EXPECT_LT(sheep->mapObject->workProgress, 0.0f) << "nothing ordered";
  EXPECT_EQ(Stock(ResourceKind::Food), food) << "nothing paid";
  EXPECT_EQ(Plays("wrongclick"), refused + 1);
  EXPECT_TRUE(sheep->mapObject->noIcon->Shown);
}

TEST_F(SheepTest, PlacedWithoutAnOrderASheepFindsTheEndZoneFeederAndPenPlacedWithoutOne) {
  // Placed before the zone of order -1, as the pen of order 3 is before its counterpart below. A
  // sheep that took -1 to mean any order would settle for the first one and fail the checks.
  EndZone(100, 600, 0);
  const Handle<Game::SheepEndZone> zone = EndZone(100, 500, -1);
  const Handle<Game::SheepPlant> other = Pen(400, 200, 3);
  const Handle<Game::SheepPlant> own = Pen(600, 200, -1);
  const Handle<Game::SheepFeeder> feeder = Feeder(500, 480, -1, true);
  const Handle<Sheep> sheep = Herd({700, 600}, -1);
  EXPECT_EQ(sheep->endZone.Get(), zone.Get());
  ASSERT_EQ(sheep->feeders.Count(), 1);
  EXPECT_EQ(sheep->feeders[0].Get(), feeder.Get());
  ASSERT_TRUE(Eats(*sheep));
  EXPECT_EQ(sheep->mapObject->ChoosePlant().Get(), own.Get()) << "the pen of its order first";
}

TEST_F(SheepTest, AWithdrawnOrCancelledCatchFreesItsPenAndACancelGivesTheSheepItsTimeBack) {
  const auto [first, second, feeder, sheep] = EatingSheepBetweenPens(0, 0);
  const int32_t food = Stock(ResourceKind::Food);

  // The sheep's time runs out before any worker sets off: it takes the job back.
  sheep->mapObject->OnPress({}, 0);
  EXPECT_TRUE(first->occupied);
  // No step runs between the click and this call, so the job is filed but no worker has taken it
  // up yet.
  KeepWorkersBusy();
  sheep->feedTimer = 0.0f;
  Tick();
  ASSERT_EQ(sheep->state, Sheep::kFree);
  EXPECT_FALSE(first->occupied) << "the pen is free again";
  EXPECT_EQ(Stock(ResourceKind::Food), food) << "the cost came back";
  EXPECT_FALSE(sheep->mapObject->interactive);

  // Back at the refilled feeder, caught and cancelled while its worker walks.
  for (const Handle<Game::Worker>& worker : dynamic_cast<Game::WorkerHome&>(*level->mainBuilding).Residents()) {
    // Ends the long tasks given above, so that a worker is free to set off for the second catch.
    worker->OnIdle();
  }
  feeder->OnWorkFinished({});
  // Another name for the same sheep, which has already lost one catch; the pen and the stock have
  // to be right a second time.
  const Handle<Sheep>& next = sheep;
  ASSERT_TRUE(Eats(*next));
  Tick();
  next->feedTimer = 3.0f;
  next->mapObject->OnPress({}, 0);
  // When a worker sets off, the sheep's timer is put to a very large value so the meal cannot end
  // under him, and the real time left is kept in heldFeedTimer.
  ASSERT_GT(TickUntil([&] { return next->feedTimer > 9000.0f; }), 0) << "a worker set off";
  const float left = next->heldFeedTimer;
  EXPECT_NEAR(left, 3.0f, 0.2f);
  // The same call with -1 in place of 0 cancels the order.
  next->mapObject->OnPress({}, -1);
  EXPECT_FALSE(first->occupied || second->occupied) << "both pens free";
  EXPECT_EQ(Stock(ResourceKind::Food), food);
  EXPECT_EQ(next->feedTimer, left) << "the time it had";
  const int32_t waited = TickUntil([&] { return next->state != Sheep::kEating; });
  EXPECT_NEAR(waited * kStep, left, 0.2f);
}

// ---- The goal.

TEST_F(SheepTest, WithTheGoalMetAnEatingSheepTakesNoHoverAndWithAllGoalsMetAPennedOneDropsNoSilver) {
  EndZone();
  // A free pen is at hand, so the sheep's refusal of the hover cannot come from a lack of pens.
  const Handle<Game::SheepPlant> pen = Pen(600, 200, 0);
  got = Goal(GoalKind::GetSheep, 1);
  got->AddProgress(1, {});
  Handle<Game::SheepFeeder> feeder;
  const Handle<Sheep> sheep = EatingSheep(feeder);
  Tick();
  EXPECT_FALSE(sheep->mapObject->interactive || sheep->mapObject->acceptsInput || sheep->mapObject->highlightsOnHover);

  const Handle<Sheep> penned = Herd({620, 220});
  penned->Pen(pen);
  // The silver is due at once and the break-out far off, so only the won level can hold the token
  // back.
  penned->silverTimer = 0.0f;
  penned->jailBreakTimer = 1000.0f;
  level->won = true;
  const int32_t tokens = Count<Game::TreasureSilver>();
  Tick(Ticks(2.0f));
  EXPECT_EQ(Count<Game::TreasureSilver>(), tokens);
  // The timer is not drawn anew while the level is won; a fresh draw would put it at 15 s or more.
  EXPECT_LE(penned->silverTimer, 0.0f) << "the timer stays run out";
}

// ---- The tutorial.

TEST_F(SheepTest, AWaitingTipPointsAtTheFirstSheepToEatWhichWaitsForThePlayer) {
  using Game::TutorialManager;
  // The level's own tutorial is stopped and removed first, so just one manager is at work and the
  // tip it shows comes from the list filled below.
  if (auto* own = dynamic_cast<TutorialManager*>(level->tutorial.Get())) own->Stop();
  level->RemoveObject(level->tutorial);
  const Handle<TutorialManager> manager = TutorialManager::Create();
  level->AddObject(manager);
  level->tutorial = manager;
  MetadataNative::gMetadata->Level.Tutorial.Clear();
  level->halted = false;
  auto tip = std::make_unique<MetadataNative::TutorialTip>();
  tip->Text = "tutorial_goals";
  tip->Type = MetadataNative::TipKind::Click;
  tip->ZoneID = 77;  // no zone: the tip waits
  tip->WaitObject = true;
  MetadataNative::gMetadata->Level.Tutorial.Append(std::move(tip));
  manager->Start();
  const auto* waiting = dynamic_cast<Game::MapObjectTutorial*>(manager->currentItem.Get());
  ASSERT_TRUE(waiting && waiting->WaitsForTarget());

  EndZone();
  Handle<Game::SheepFeeder> feeder;
  const Handle<Sheep> sheep = EatingSheep(feeder);
  // Asked for again instead of using the earlier pointer, since the manager may have put another
  // item in place of the waiting one.
  const auto* pointed = dynamic_cast<Game::MapObjectTutorial*>(manager->currentItem.Get());
  ASSERT_NE(pointed, nullptr);
  EXPECT_EQ(pointed->anchor.Get(), sheep->mapObject.Get());
  EXPECT_FALSE(pointed->waitForTarget);
  manager->Stop();
  // The longest meal drawn is 15 s, so 300 s shows that this sheep is held and does not merely
  // have a long time.
  Tick(Ticks(300.0f));
  EXPECT_EQ(sheep->state, Sheep::kEating) << "still eating after 300 s";

  // The next sheep eats its own time.
  const Handle<Game::SheepFeeder> more = Feeder(700, 480, 0, true);
  const Handle<Sheep> next = Herd({800, 600});
  ASSERT_TRUE(Eats(*next));
  EXPECT_LE(next->feedTimer, 1.5f * kFeedTime);
}

// ---- Refused.

TEST_F(SheepTest, WithoutSheepTimesNoSheepComesAndAPenWithoutEnterPointIsNeverChosen) {
  MetadataNative::Sheep& times = MetadataNative::gMetadata->Objects.OtherSettings.Sheep;
  times.FeedTime = times.SilverTime = times.JailBreakTime = 0.0f;
  EndZone(100, 600, 1);
  const Handle<Game::SheepSpawn> spawn = Marker<Game::SheepSpawn>(*spawnKind, 900, 600, 1);
  // Three times the longest wait of 10 s, so the spawn's timer has run out at least once.
  Tick(Ticks(30.0f));
  EXPECT_EQ(Count<Sheep>(), 0);
  const auto told = [&](const char* what) {
    const std::vector<std::string> lines = LogErrors();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_EQ(told("no \"Sheep\" record"), 1);

  // Only the feeding time is given back; it is enough for a sheep to eat and to choose a pen.
  times.FeedTime = kFeedTime;
  auto& shut = MakeTemplate<Game::SheepPlantEditor>({.hotSpotX = 0.5f, .hotSpotY = 0.5f});
  // Placed before the open pen with the same order, so it would be the first choice if its missing
  // enter point were ignored.
  const Handle<Game::SheepPlant> closed = Marker<Game::SheepPlant>(shut, 400, 200, 0);
  const Handle<Game::SheepPlant> open = Pen(600, 200, 0);
  EndZone();
  Handle<Game::SheepFeeder> feeder;
  const Handle<Sheep> sheep = EatingSheep(feeder);
  EXPECT_EQ(sheep->mapObject->ChoosePlant().Get(), open.Get());
  // Asked a second time on purpose: the log must still hold a single line about the closed pen.
  EXPECT_EQ(sheep->mapObject->ChoosePlant().Get(), open.Get());
  EXPECT_EQ(told("has no enter point"), 1);
}

// Runs on the full sample with the sheep's animation file replaced by an empty list, so making a
// sheep fails while the rest of the level loads as usual.
class SheepWithoutPicturesTest : public SheepTest {
 protected:
  game_test::SampleTree Tree() const override {
    return game_test::SampleKit::FullSample().File("data\\images\\sheep.xml",
                                                   "<?xml version=\"1.0\" encoding=\"utf-8\"?><animations/>");
  }
};

TEST_F(SheepWithoutPicturesTest, ASheepThatCannotBeMadeStopsItsSpawnWithOneLineAndTheLevelPlaysOn) {
  EndZone();
  const Handle<Game::SheepSpawn> spawn = Marker<Game::SheepSpawn>(*spawnKind, 900, 600, 0);
  // Four times the longest wait, enough for repeated tries if the spawn were not stopped by the
  // first failure.
  Tick(Ticks(40.0f));
  EXPECT_EQ(Count<Sheep>(), 0);
  // The failed sheep must not leave its map object behind on the level.
  EXPECT_EQ(Count<Game::SheepMapObject>(), 0);
  EXPECT_TRUE(spawn->stopped);
  const std::vector<std::string> lines = LogErrors();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("a sheep could not be made") != std::string::npos; }),
            1);
  EXPECT_TRUE(Game::gGame->levelScreen) << "still on the level";
}

}  // namespace
