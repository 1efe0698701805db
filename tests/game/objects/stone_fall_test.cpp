// Game::StoneFall and Game::StoneFallManager on the sample's first level with its real job queue
// and workers: stones of the normal look placed through the factory on templates made here, and a
// manager of the test's own over the level's settings record (the level's own one leaves). The
// rolls and their seeded order, the safety test of every candidate, the cells an armed stone
// blocks, the flight, the pick and its pay, the cancel, and settings and data out of range.
#include "game/objects/stone_fall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <limits>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/objects_info.h"
#include "game/effects/float_text.h"
#include "game/objects/stone_fall_manager.h"
#include "presentation/map_grid.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "runtime/random.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::StoneFall;
using Game::StoneFallManager;
using objects_test::TemplateShape;

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kPicture = "data\\images\\objects\\RoadObstacles\\stone\\stone_fall_1";

MetadataNative::StoneFallSettings& Settings() { return MetadataNative::gMetadata->Level.StoneFallSettings; }

class StoneFallTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::StoneFall, {.time = 0.5f, .food = 3, .stoneProfit = 4});
    goal = Goal(Game::GoalKind::RoadWoods, 10);
    for (StoneFallManager* own : OnLevel<StoneFallManager>()) {
      level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(own->selfIndex));
    }
    saved = {Settings().Time, Settings().Chance, Settings().Value};
  }
  void TearDown() override {
    Settings().Time = saved.time;
    Settings().Chance = saved.chance;
    Settings().Value = saved.value;
    manager = nullptr;
    goal = nullptr;
    ObjectsLevel::TearDown();
  }

  // A manager over the level's record with these values, on the level.
  StoneFallManager& Manager(float time, int32_t chance, int32_t value) {
    Settings().Time = time;
    Settings().Chance = chance;
    Settings().Value = value;
    manager = Handle<StoneFallManager>::DynamicCast(StoneFallManager::MakeForLevel(*level));
    level->AddObject(manager);
    return *manager;
  }

  // A stone of the normal look landing at (x, y): the cells and the enter point given in world
  // points (the template's are relative to the picture's corner); order -1 places it for the manager.
  Handle<StoneFall> Stone(int32_t x, int32_t y, std::vector<Game::IntPoint> cells = {},
                          std::vector<Game::OrientedPoint> enter = {}, int32_t order = -1) {
    const SecondRef<SpriteAnimation> sprite = FindSpriteAnimation(kPicture);
    const int32_t left = x + static_cast<int32_t>(sprite->boxLeft);
    const int32_t top = y + static_cast<int32_t>(sprite->boxTop);
    if (cells.empty()) cells = {{x, y}};
    if (enter.empty()) enter = {{x - 40, y, 2}};
    TemplateShape shape{.variant = 1};
    shape.blocked = {{}, {}};
    for (const Game::IntPoint& cell : cells) shape.blocked[0].push_back({cell.x - left, cell.y - top});
    for (const Game::OrientedPoint& point : enter) shape.enterPoints.push_back({point.x - left, point.y - top, point.orientation});
    auto& kind = MakeTemplate<Game::StoneFallEditor>(shape);
    Game::GameObjectEditor& record = Record(kind, x, y);
    record.order = order;
    Handle<StoneFall> made = Place<StoneFall>(record);
    EXPECT_TRUE(made);
    return made;
  }
  // A worker at work out on the map with its hot spot at (x, y).
  Handle<Game::Worker> BusyWorkerAt(float x, float y) {
    Handle<Game::Worker> worker = Resident();
    const Point hotSpot = worker->GetHotSpotOffset();
    worker->SetPosition({x - hotSpot.x, y - hotSpot.y});
    worker->outside = 1;
    worker->busy = 1;
    return worker;
  }
  bool CellBlocked(Game::IntPoint p) const {
    const GridCellPos cell = MapGrid::PointToCell({p.x, p.y});
    return Blocked(cell.column, cell.row);
  }
  // A generator state from which the next pick among `pool` is `index`.
  static uint32_t SeedPicking(int32_t pool, int32_t index) {
    for (uint32_t seed = 1;; ++seed) {
      HandleTable::randomState = seed;
      if (RandomInt(0, pool - 1) == index) {
        HandleTable::randomState = seed;
        return seed;
      }
    }
  }
  size_t MarksSaying(const char16_t* text) const {
    size_t n = 0;
    for (Game::FloatText* mark : OnLevel<Game::FloatText>()) n += people_test::MarkText(*mark) == text ? 1 : 0;
    return n;
  }
  int32_t Armed(const std::vector<Handle<StoneFall>>& stones) const {
    int32_t n = 0;
    for (const Handle<StoneFall>& s : stones) n += s->armed;
    return n;
  }
  // Steps the stone alone until it rests; the steps taken.
  static int32_t FallToRest(StoneFall& stone) {
    for (int32_t n = 1; n < 600; ++n) {
      stone.Update(kDt);
      if (stone.falling && stone.speed == 0.0f) return n;
    }
    return -1;
  }

  struct Values {
    float time;
    int32_t chance, value;
  } saved{};
  Handle<StoneFallManager> manager;
  Handle<Game::GoalItem> goal;
};

// ---- The rolls.

TEST_F(StoneFallTest, EveryIntervalTheRollDropsTheWantedStonesInTheSeededOrderAndShakesOncePerStone) {
  const std::vector<Handle<StoneFall>> stones = {Stone(300, 500), Stone(500, 600), Stone(700, 500)};
  StoneFallManager& rolls = Manager(5.0f, 101, 2);
  EXPECT_EQ(rolls.rollTimer, 5.0f) << "the first roll one interval after the start";

  // The draws, in order: the roll, two picks of the shuffle, then per stone its delay and its shake.
  HandleTable::randomState = 777;
  RandomInt(0, 100);
  const int32_t first = RandomInt(0, 2);
  std::vector<int32_t> pool = {0, 1, 2};
  pool.erase(pool.begin() + first);
  const int32_t second = pool[static_cast<size_t>(RandomInt(0, 1))];
  const float firstDelay = RandomFloat(0.0f, 1.5f);
  RandomFloat(0.0f, 1.0f);
  const float secondDelay = RandomFloat(0.0f, 1.5f);

  const int32_t quakes = Plays("earthquake");
  HandleTable::randomState = 777;
  rolls.rollTimer = 0.0f;
  rolls.Update(kDt);
  EXPECT_EQ(Armed(stones), 2);
  EXPECT_EQ(stones[static_cast<size_t>(first)]->armed, 1);
  EXPECT_EQ(stones[static_cast<size_t>(second)]->armed, 1);
  EXPECT_FLOAT_EQ(stones[static_cast<size_t>(first)]->timer, firstDelay);
  EXPECT_FLOAT_EQ(stones[static_cast<size_t>(second)]->timer, secondDelay);
  for (const float delay : {firstDelay, secondDelay}) {
    EXPECT_GE(delay, 0.0f);
    EXPECT_LE(delay, 1.5f);
  }
  EXPECT_EQ(Plays("earthquake"), quakes + 2) << "one shake per stone";
  EXPECT_EQ(level->shaking, 1);
  EXPECT_NEAR(level->shakeTime, 4.0f, 0.01f) << "as long as the sound";
  EXPECT_EQ(rolls.pending, 0);
  EXPECT_EQ(rolls.rollTimer, 5.0f);

  // The third at the next roll, five seconds on.
  const int32_t third = 3 - first - second;
  EXPECT_NEAR(TickUntil([&] { return stones[static_cast<size_t>(third)]->armed != 0; }, 400), 5.0f / people_test::kStep,
              2.0f);
}

TEST_F(StoneFallTest, RollsFasterThanAStonesDelayLeaveItArmedOnceWithOneShake) {
  // Delays drawn from several seeds: an armed stone still waiting for its launch is no free stone.
  int32_t x = 200;
  for (const uint32_t seed : {11u, 12u, 13u, 14u}) {
    SCOPED_TRACE(seed);
    const Handle<StoneFall> stone = Stone(x += 150, 500);
    Manager(0.05f, 101, 1);
    HandleTable::randomState = seed;
    const int32_t quakes = Plays("earthquake");
    ASSERT_GT(TickUntil([&] { return stone->armed != 0; }, 20), 0);
    float delay = stone->timer;
    while (!stone->falling) {
      Tick();
      EXPECT_LE(stone->timer, delay) << "its delay never starts again";
      delay = stone->timer;
    }
    EXPECT_EQ(Plays("earthquake"), quakes + 1) << "one shake";
    level->RemoveObject(manager);
  }
}

TEST_F(StoneFallTest, ChanceZeroRollsEveryStepWithoutDroppingAndAWonLevelDropsNothing) {
  EXPECT_EQ(saved.time, 0.0f) << "level -3 has no settings element";
  EXPECT_EQ(saved.chance, 0);
  EXPECT_EQ(saved.value, 0);
  const std::vector<Handle<StoneFall>> stones = {Stone(300, 500), Stone(500, 600)};
  StoneFallManager& rolls = Manager(0.0f, 0, 2);
  HandleTable::randomState = 99;
  for (int i = 0; i < 5; ++i) rolls.Update(kDt);
  uint32_t expected = 99;
  for (int i = 0; i < 5; ++i) expected = expected * 214013u + 2531011u;
  EXPECT_EQ(HandleTable::randomState, expected) << "a roll every step";
  EXPECT_EQ(Armed(stones), 0);

  level->won = true;
  rolls.DropStones(2);
  EXPECT_EQ(Armed(stones), 0);
  EXPECT_EQ(rolls.pending, 0);
}

TEST_F(StoneFallTest, SettingsOutOfRangeNeitherLoopNorThrow) {
  struct Case {
    float time;
    int32_t chance, value;
    int32_t armed, pending;
  };
  const Case cases[] = {
      {-3.0f, 101, 1, 1, 0},     // a negative interval rolls every step
      {1.0f, -5, 2, 0, 0},       // a negative chance never succeeds
      {1.0f, 101, -2, 2, 0},     // the count's absolute value
      {1.0f, 101, 1000, 3, 997}, // more wanted than there are stones
      {1.0f, 101, std::numeric_limits<int32_t>::min(), 3, std::numeric_limits<int32_t>::max() - 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << " " << c.chance << " " << c.value);
    const std::vector<Handle<StoneFall>> stones = {Stone(300, 500), Stone(500, 600), Stone(700, 500)};
    StoneFallManager& rolls = Manager(c.time, c.chance, c.value);
    rolls.rollTimer = 0.0f;
    EXPECT_NO_THROW(rolls.Update(kDt));
    EXPECT_EQ(Armed(stones), c.armed);
    EXPECT_EQ(rolls.pending, c.pending);
    for (const Handle<StoneFall>& s : stones) level->RemoveObject(s);
    level->RemoveObject(manager);
  }
}

// ---- The safety test.

TEST_F(StoneFallTest, AStoneThatWouldCutABusyWorkerFromTheMainBuildingIsSkippedAndRetriedEveryTwoSeconds) {
  // A wall down column 50 with one gap at row 38; the gate stone lands in the gap.
  std::vector<std::string> rows(kGridRows, std::string(50, '.') + "#");
  rows[38] = "";
  MakeMap(rows);
  const Game::IntPoint gap{505, 385};
  Handle<StoneFall> gate = Stone(505, 385, {gap}, {{495, 385, 2}});
  Handle<StoneFall> aside = Stone(300, 600);
  Handle<Game::Worker> worker = BusyWorkerAt(700.0f, 385.0f);
  StoneFallManager& drops = Manager(1000.0f, 0, 1);

  SeedPicking(2, 0);  // the gate is tried first
  drops.DropStones(1);
  EXPECT_EQ(gate->armed, 0) << "it would shut the worker out";
  EXPECT_EQ(gate->variant, StoneFall::kFreeCells) << "lifted again";
  EXPECT_FALSE(CellBlocked(gap));
  EXPECT_EQ(aside->armed, 1) << "the next candidate";
  EXPECT_EQ(drops.pending, 0);

  // Only the gate left: it waits while the worker is out there, and the attempt comes every 2 s.
  level->RemoveObject(aside);
  drops.DropStones(1);
  EXPECT_EQ(drops.pending, 1);
  EXPECT_EQ(gate->armed, 0);
  const int32_t twoSeconds = static_cast<int32_t>(2.0f / people_test::kStep);
  Tick(twoSeconds / 2);
  worker->busy = 0;
  worker->chainDone = 1;
  Tick(twoSeconds / 2 - 3);
  EXPECT_EQ(gate->armed, 0) << "not before the next attempt";
  const int32_t waited = TickUntil([&] { return gate->armed != 0; }, 30);
  EXPECT_GT(waited, 0);
  EXPECT_LE(waited, 6) << "two seconds after the last attempt";
  EXPECT_EQ(drops.pending, 0);
  EXPECT_TRUE(CellBlocked(gap));
}

TEST_F(StoneFallTest, AStoneThatWouldPutAnOrderedJobOutOfReachIsSkipped) {
  std::vector<std::string> rows(kGridRows, std::string(50, '.') + "#");
  rows[38] = "";
  MakeMap(rows);
  Handle<StoneFall> gate = Stone(505, 385, {{505, 385}}, {{495, 385, 2}});
  Handle<Game::MapObject> job = Target(700.0f, 385.0f);
  level->RefreshMap();
  ASSERT_TRUE(level->levelMap->ReachesEnterPoint(*job));
  job->workProgress = 0.0f;  // ordered, not begun
  StoneFallManager& drops = Manager(1000.0f, 0, 1);
  drops.DropStones(1);
  EXPECT_EQ(gate->armed, 0);
  EXPECT_EQ(drops.pending, 1);
  job->workProgress = -1.0f;
  drops.DropStones(1);
  EXPECT_EQ(gate->armed, 1) << "nothing ordered beyond it";
}

TEST_F(StoneFallTest, TheManagerChoosesOnlyFreeStonesOfNoOrderThatCanBeCleared) {
  Handle<StoneFall> scenes = Stone(300, 500, {}, {}, 0);
  Handle<StoneFall> cooling = Stone(500, 500);
  cooling->cooldown = 10.0f;
  const std::vector<std::string> before = LogErrors();
  auto& bare = MakeTemplate<Game::StoneFallEditor>({.blocked = {{{0, 0}}, {}}, .variant = 1});
  Handle<StoneFall> stranded = Place<StoneFall>(bare, 700, 500);
  EXPECT_EQ(LogErrors().size(), before.size() + 1) << "a stone nobody could clear";
  StoneFallManager& drops = Manager(1000.0f, 0, 3);
  drops.DropStones(3);
  EXPECT_EQ(Armed({scenes, cooling, stranded}), 0);
  EXPECT_EQ(drops.pending, 3);

  scenes->StartFalling(0.0f);  // a scene drops its own
  EXPECT_EQ(scenes->falling, 1);
}

// ---- Arming and the flight.

TEST_F(StoneFallTest, AnArmedStoneBlocksItsCellsAtOnceAndWalkersGoAroundBeforeItLands) {
  // A wall down column 50 with a gap at rows 37 to 39 and one far north at rows 3 and 4.
  std::vector<std::string> rows(kGridRows, std::string(50, '.') + "#");
  for (const int32_t open : {3, 4, 37, 38, 39}) rows[open] = "";
  MakeMap(rows);
  Handle<StoneFall> stone = Stone(505, 385, {{505, 375}, {505, 385}, {505, 395}}, {{490, 385, 2}});
  EXPECT_FALSE(CellBlocked({505, 385})) << "waiting above the screen";
  Handle<Game::Worker> walker = Resident();
  Hire(*walker, Target(600.0f, 389.0f));
  Tick();
  EXPECT_GT(NorthmostWaypoint(*walker), 200) << "through the gap";

  stone->StartFalling(1.0f);
  EXPECT_EQ(stone->falling, 0);
  EXPECT_TRUE(CellBlocked({505, 385}));
  EXPECT_EQ(stone->blocksWay, 1);
  EXPECT_LT(NorthmostWaypoint(*walker), 60) << "round by the north before it lands";
}

TEST_F(StoneFallTest, TheStoneFallsWithGravityBouncesOnceAtATenthAndRestsInteractive) {
  Handle<StoneFall> stone = Stone(400, 500);
  const float ground = stone->y;
  const float top = stone->drawY;
  EXPECT_FLOAT_EQ(top, -stone->height) << "just above the screen";
  EXPECT_EQ(stone->layer, StoneFall::kFallLayer);
  EXPECT_EQ(stone->acceptsInput, 0);
  stone->StartFalling(0.0f);
  EXPECT_EQ(stone->speed, 1000.0f);
  EXPECT_LE(std::fabs(stone->spin), std::numbers::pi_v<float> / 2.0f);

  float t = 0.0f;
  bool shadowHidden = false;
  while (stone->bounces == 0) {
    stone->Update(kDt);
    t += kDt;
    if (stone->bounces != 0) break;
    EXPECT_NEAR(stone->drawY, top + 1000.0f * t * t + 1000.0f * t, 0.05f) << t;
    if (ground - stone->drawY > 50.0f) shadowHidden = shadowHidden || stone->ShadowShare() == 0.0f;
    EXPECT_EQ(stone->interactive, 0);
  }
  EXPECT_TRUE(shadowHidden) << "no shadow above 50 px";
  EXPECT_EQ(stone->drawY, ground);
  EXPECT_FLOAT_EQ(stone->speed, -100.0f) << "up at a tenth";
  EXPECT_EQ(Plays("stone_fall"), 1);
  EXPECT_EQ(stone->layer, StoneFall::kFallLayer);

  ASSERT_GT(FallToRest(*stone), 0);
  EXPECT_EQ(stone->bounces, 1);
  EXPECT_EQ(stone->drawY, ground);
  EXPECT_EQ(stone->layer, StoneFall::kGroundLayer);
  EXPECT_EQ(stone->ShadowShare(), 1.0f) << "full on the ground";
  EXPECT_EQ(stone->AlphaByte(stone->ShadowShare()), 255);
  EXPECT_EQ(stone->acceptsInput, 0) << "clickable from its next step";
  stone->Update(kDt);
  EXPECT_EQ(stone->interactive, 1);
  EXPECT_EQ(stone->acceptsInput, 1);
}

// ---- Clearing.

TEST_F(StoneFallTest, ThePickFadesTheStonePaysItsWorkerCountsTheGoalEveryTimeAndPutsItBackInTheSky) {
  Handle<StoneFall> stone = Stone(400, 500);
  StoneFallManager& drops = Manager(1000.0f, 0, 1);
  for (int32_t round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    stone->StartFalling(0.0f);
    ASSERT_GT(FallToRest(*stone), 0);
    Tick();
    const int32_t stoneStock = Stock(Game::ResourceKind::Stone);
    const int32_t finishes = Plays("work_finish");
    stone->OnPress({}, 0);
    ASSERT_EQ(stone->workProgress, 0.0f) << "ordered";
    float lastAlpha = 1.0f;
    bool faded = false;
    ASSERT_GT(TickUntil([&] {
                if (stone->workProgress > 0.0f && stone->workProgress < 1.0f) {
                  EXPECT_NEAR(stone->alpha, 1.0f - stone->workProgress, 1e-5f);
                  EXPECT_EQ(stone->interactive, 0);
                  faded = faded || stone->alpha < lastAlpha;
                  lastAlpha = stone->alpha;
                }
                return stone->falling == 0;
              }),
              0);
    EXPECT_TRUE(faded);
    EXPECT_EQ(goal->Progress(), round) << "every clearing counts";
    EXPECT_EQ(Stock(Game::ResourceKind::Stone), stoneStock + 4);
    EXPECT_EQ(Plays("work_finish"), finishes + 1);
    EXPECT_EQ(stone->armed, 0);
    EXPECT_EQ(stone->alpha, 1.0f);
    EXPECT_FLOAT_EQ(stone->drawY, -stone->height);
    EXPECT_NEAR(stone->cooldown, StoneFall::kCooldown, people_test::kStep + 1e-4f);
    EXPECT_FALSE(CellBlocked({400, 500}));
    EXPECT_EQ(stone->acceptsInput, 0);
    Tick(1);
  }
  EXPECT_GT(MarksSaying(u"+4"), 0u);

  // Cooling down: the manager leaves it for 30 s.
  drops.DropStones(1);
  EXPECT_EQ(stone->armed, 0);
  Tick(static_cast<int32_t>(30.0f / people_test::kStep) - 200);
  drops.DropStones(1);
  EXPECT_EQ(stone->armed, 0);
  Tick(210);
  drops.DropStones(1);
  EXPECT_EQ(stone->armed, 1);
}

TEST_F(StoneFallTest, ARightPressBeforeThePickBeginsRefundsAndTheStoneLiesOnClickable) {
  Handle<StoneFall> stone = Stone(800, 600);  // far from the door: the workers take a while
  stone->StartFalling(0.0f);
  ASSERT_GT(FallToRest(*stone), 0);
  Tick();
  const int32_t food = Stock(Game::ResourceKind::Food);
  stone->OnPress({}, 0);
  ASSERT_EQ(stone->workProgress, 0.0f);
  Tick(5);
  EXPECT_EQ(Stock(Game::ResourceKind::Food), food - 3);
  stone->OnPress({}, -1);
  Tick(5);
  EXPECT_EQ(Stock(Game::ResourceKind::Food), food);
  EXPECT_LT(stone->workProgress, 0.0f);
  EXPECT_EQ(stone->falling, 1);
  EXPECT_EQ(stone->interactive, 1);
  EXPECT_EQ(stone->acceptsInput, 1);
  EXPECT_TRUE(CellBlocked({800, 600}));
}

// ---- Data.

TEST_F(StoneFallTest, BadDataLeavesTheStoneOutOrWithoutItsPictureWithOneLine) {
  // Without its row the construction refuses it (the loader then leaves it out with its line).
  Game::gGame->objectsInfo[ObjectKind::StoneFall].fromSheet = 0;
  auto& kind = MakeTemplate<Game::StoneFallEditor>({.enterPoints = {{0, 0, 2}}, .variant = 1});
  EXPECT_THROW(Place<StoneFall>(kind, 300, 300), GameError);

  // A variant without pictures falls and lies all the same, drawn as nothing.
  SetRow(ObjectKind::StoneFall, {.time = 0.5f});
  auto& odd = MakeTemplate<Game::StoneFallEditor>({.enterPoints = {{0, 0, 2}}, .blocked = {{{0, 0}}, {}}, .variant = 7});
  Handle<StoneFall> plain = Place<StoneFall>(odd, 300, 300);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->stoneImage);
  plain->StartFalling(0.0f);
  EXPECT_GT(FallToRest(*plain), 0);
  EXPECT_NO_THROW(plain->Draw(*g_quadBatcher));
}

// Pictures and the earthquake sound the data lacks: one line for each picture, the shake the
// fallback's 3 to 5 s, and the stone falls and lies all the same.
class StoneFallWithoutData : public StoneFallTest {
 protected:
  game_test::SampleTree Tree() const override {
    return game_test::SampleKit::FullSample()
        .File("data/images/objects.xml",
              game_test::WithoutAnimations("data/images/objects.xml",
                                           {"objects\\RoadObstacles\\stone\\stone_fall_1",
                                            "objects\\RoadObstacles\\stone\\stone_fall_1_shadow"}))
        .File("data\\sound.ini", game_test::SoundScriptWithout("earthquake"));
  }
};

TEST_F(StoneFallWithoutData, AStoneWithoutPicturesFallsAndLiesAndTheShakeTakesItsFallbackLength) {
  const size_t before = LogErrors().size();
  auto& kind = MakeTemplate<Game::StoneFallEditor>({.enterPoints = {{-20, 0, 2}}, .blocked = {{{0, 0}}, {}}, .variant = 1});
  Handle<StoneFall> stone = Place<StoneFall>(kind, 400, 500);
  ASSERT_TRUE(stone);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), before + 2) << testing::PrintToString(errors);
  EXPECT_THAT(errors[before], testing::HasSubstr("stone_fall_1"));
  EXPECT_THAT(errors[before + 1], testing::HasSubstr("stone_fall_1_shadow"));
  EXPECT_FALSE(stone->stoneImage);
  EXPECT_EQ(stone->x, 400.0f) << "at its placement";

  Manager(1000.0f, 0, 1).DropStones(1);
  EXPECT_EQ(stone->armed, 1);
  EXPECT_GE(level->shakeTime, 3.0f);
  EXPECT_LE(level->shakeTime, 5.0f);
  stone->timer = 0.0f;
  EXPECT_GT(TickUntil([&] { return stone->falling && stone->speed == 0.0f; }, 600), 0);
  EXPECT_NO_THROW(stone->Draw(*g_quadBatcher));
}

}  // namespace
