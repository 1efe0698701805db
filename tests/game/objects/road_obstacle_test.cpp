// Game::RoadObstacle on the sample's first level with its real job queue and workers: a test kind
// of the base (the oak's trunk as its picture, the removal of road woods as its plan) placed through
// the factory on templates made here. The cells it blocks and frees, the walks around it and
// through it, what the removal pays, counts and plays, the screen it leaves, the lot it frees, its
// alpha while it fades, is covered and is freed, and the level it is made on, fails on and is left.
#include "game/objects/road_obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/actors/druid.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/expirience_manager.h"
#include "game/app/level_services.h"
#include "game/app/screen_id.h"
#include "game/effects/float_text.h"
#include "game/effects/particles_object.h"
#include "game/objects/work_order.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::ResourceKind;
using Game::Task;
using objects_test::TemplateShape;

constexpr const char* kTrunk = "data\\images\\objects\\trees\\tree_1\\trunk";

// A kind of the base: the oak's trunk, the row of road woods, and a build dust while it is worked on.
class TestObstacle : public Game::RoadObstacle {
 public:
  // The factory passes a screen and the template to road woods but only the template to pits. With
  // both constructors one class can stand in for either kind, and both end in the same LoadKind.
  TestObstacle(Handle<Game::GameScreen> /*screen*/, Game::RoadWoodsEditor* /*kind*/) { LoadKind(); }
  explicit TestObstacle(Game::RoadPitEditor* /*kind*/) { LoadKind(); }
  // Defined below the plan it uses, since the plan's type names this class.
  void OrderWork() override;
  // The base takes the start first, then the dust runs. OnWorkFinished goes the other way round
  // and stops the dust before the base ends the removal. The step is moved into the base call and
  // can't be used after it.
  void OnWorkStarted(Handle<Task> step) {
    RoadObstacle::OnWorkStarted(std::move(step));
    dust->Start(0.0f);
  }
  void OnWorkFinished(Handle<Task> step) {
    dust->Stop();
    RoadObstacle::OnWorkFinished(std::move(step));
  }

  // Made once with the obstacle and then started and stopped. Tests look at its items to see
  // whether it runs.
  Handle<Game::ParticlesObject> dust;

 private:
  void LoadKind() {
    picture = Game::Animation::MakeFromCString(kTrunk);
    // Points at the row in the table, so the times and profits a test sets with SetRow are those
    // the removal uses.
    objectInfo = Game::SheetRow(ObjectKind::RoadWoods);
    infoKey = String("road woods info");
    dust = Game::ParticlesObject::CreateWithFlag(String("data\\particles\\build_dust.pyro"), true);
  }
};

// One axe step at the obstacle, then a carry home. The tests rely on that second step to find the
// other workers on their way after the obstacle has gone.
constexpr Game::WorkPlan<TestObstacle> kRemoval{.action = "axe", .after = Game::WorkAfter::CarryHome};
void TestObstacle::OrderWork() { Game::OrderStandardWork(*this, kRemoval); }

// A kind whose construction fails half way: its snow picture is missing.
class HalfMadeObstacle final : public Game::RoadObstacle {
 public:
  HalfMadeObstacle(Handle<Game::GameScreen> /*screen*/, Game::RoadWoodsEditor* /*kind*/) {
    picture = Game::Animation::MakeFromCString(kTrunk);
    // This load throws when the trunk is already held, so the object fails with something in hand
    // that has to be let go.
    snowPicture = Game::Animation::MakeFromCString("data\\images\\objects\\no_such_snow");
  }
};

// The trunk's box: the picture's offset from the placement, and its size.
Rect TrunkBox() {
  // The offset can't be taken as zero: it is what separates the placement of an obstacle from the
  // corner of its rectangle.
  const SecondRef<SpriteAnimation> trunk = FindSpriteAnimation(kTrunk);
  return {trunk->boxLeft, trunk->boxTop, trunk->boxWidth, trunk->boxHeight};
}

class RoadObstacleTest : public objects_test::ObjectsLevel {
 protected:
  // The base goes first because the row and the goal belong to a running level. No obstacle of the
  // tests is made yet, so changing the classes afterwards is early enough; the level fixtures
  // further down must do it before.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    UseClass<TestObstacle, Game::RoadWoodsEditor>();
    UseClass<TestObstacle, Game::RoadPitEditor>();
    SetRow(ObjectKind::RoadWoods, {.time = 0.3f, .woodProfit = 5});
    // Made before any test obstacle, because an obstacle takes hold of its goal when it is
    // constructed. Three are asked for, so the single removal of a test leaves the goal open with
    // a progress of 1.
    goal = Goal(Game::GoalKind::RoadWoods, 3);
  }
  void TearDown() override {
    // The goal is let go while the level still exists, before the base takes everything down.
    goal = nullptr;
    ObjectsLevel::TearDown();
  }

  // Three cells down from (25, 39) of the object while it stands, none once removed; one door at
  // (-10, 49), left of them.
  static TemplateShape Logs() {
    return {.enterPoints = {{-10, 49, 2}}, .blocked = {{{25, 39}, {25, 49}, {25, 59}}, {}}};
  }
  // An obstacle of kind E whose rectangle's corner stands at (x, y).
  template <class E = Game::RoadWoodsEditor>
  Handle<TestObstacle> Obstacle(int32_t x, int32_t y, const TemplateShape& shape = Logs()) {
    // The factory wants the placement, so the picture's offset is taken off the wanted corner:
    // with an offset of 12, a corner at 480 needs a placement of 468. The offset is cut to a whole
    // number, and the two expectations below check that the corner still comes out exactly.
    const Rect box = TrunkBox();
    E& kind = MakeTemplate<E>(shape);
    Handle<TestObstacle> made =
        Place<TestObstacle>(kind, x - static_cast<int32_t>(box.x), y - static_cast<int32_t>(box.y));
    EXPECT_TRUE(made);
    // An expectation doesn't stop the helper, so an empty handle has to be kept away from the
    // reads.
    if (made) {
      EXPECT_EQ(made->x, static_cast<float>(x));
      EXPECT_EQ(made->y, static_cast<float>(y));
    }
    Tick();  // the flags of the press
    return made;
  }
  // The alpha the obstacle's picture is drawn with.
  uint8_t DrawnAlpha(Game::RoadObstacle& obstacle) {
    // The log already holds earlier draws, so the count is remembered and the first quad after it
    // is read. A result of 0 means either a fully transparent picture or no quad at all.
    const size_t before = Draws().Quads().size();
    obstacle.Draw(*g_quadBatcher);
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    return quads.size() > before ? quads[before].colour.a : 0;
  }
  bool OnMapLists(const Game::GameObject& object) const {
    // The map's lists hold handles, so one is made from the object's own index to search them.
    const Handle<Game::GameObject> self = Handle<Game::GameObject>::FromIndexCounted(object.selfIndex);
    return level->levelMap->blockers.IndexOf(self) >= 0 || level->levelMap->reachTracked.IndexOf(self) >= 0;
  }
  std::vector<Game::FloatText*> MarksSaying(const char16_t* text) const {
    std::vector<Game::FloatText*> found;
    for (Game::FloatText* mark : OnLevel<Game::FloatText>()) {
      // The whole text has to match: "+10" doesn't find a mark that says "+100".
      if (people_test::MarkText(*mark) == text) found.push_back(mark);
    }
    return found;
  }

  // Held by the fixture so that the progress can be read after the obstacle has dropped its own
  // handle.
  Handle<Game::GoalItem> goal;
};

// ---- Blocking and removal.

TEST_F(RoadObstacleTest, WorkersGoAroundItAndOnceRemovedThroughItWhileTheRemovalPaysAndCounts) {
  // A wall down column 50 with a gap at rows 37 to 39, where the logs lie, and one far north at
  // rows 3 and 4.
  std::vector<std::string> rows(kGridRows, std::string(50, '.') + "#");
  // An emptied row has no "#" at column 50, which opens the wall there.
  for (const int32_t open : {3, 4, 37, 38, 39}) rows[open] = "";
  MakeMap(rows);
  // With its corner at (480, 340) the logs' points fall on (505, 379), (505, 389) and (505, 399).
  // Cells are 10 wide and high, so these are column 50, rows 37 to 39: exactly the near gap.
  Handle<TestObstacle> logs = Obstacle(480, 340);
  for (const int32_t row : {37, 38, 39}) EXPECT_TRUE(Blocked(50, row)) << row;
  EXPECT_EQ(logs->blocksWay, 1) << "a drawn route passes it";
  EXPECT_EQ(logs->interactive, 1);

  // Somebody on the way beyond the wall goes round by the north.
  Handle<Game::Worker> walker = Resident();
  // Straight across the near gap, so the shortest way leads through the logs and a detour is easy
  // to tell.
  const Handle<Game::MapObject> beyond = Target(600, 389);
  Hire(*walker, beyond);
  Tick();
  // Works on the current path each time it is called, so the same lambda sees the new route after
  // the logs are gone. The far gap lies at y 30 to 49, below the limit of 100; the near one starts
  // at y 370, well above 150.
  const auto northmost = [&] { return NorthmostWaypoint(*walker); };
  ASSERT_TRUE(walker->currentStep && !walker->currentStep->path.IsEmpty());
  EXPECT_LT(northmost(), 100) << "round by the north gap";

  // The row's profit of 5 becomes 10, which the stock and the floating mark both have to show.
  Game::LevelResourceGain = 2.0f;  // the resources bonus
  const int32_t wood = Stock(ResourceKind::Wood);
  const int32_t experience = Game::gGame->experience->levelTotal;
  const int32_t finishes = Plays("work_finish");
  logs->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // Kept because the worker who did the removal is looked up through the job once it is finished.
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  // Two waits split the removal: a fade above 0 means that the work has begun, exactly 1 that it
  // is finished.
  ASSERT_GT(TickUntil([&] { return logs->fade > 0.0f; }), 0);
  EXPECT_EQ(logs->acceptsInput, 0) << "no clicks while it is removed";
  EXPECT_TRUE(logs->dust->items.Count() > 0) << "the kind's dust runs";
  ASSERT_GT(TickUntil([&] { return logs->fade == 1.0f; }), 0);

  // The removal's finish.
  EXPECT_EQ(logs->workProgress, -1.0f);
  // Selects the second list of the template, which is empty for these logs, so all three cells
  // open.
  EXPECT_EQ(logs->variant, Game::RoadObstacle::kClearedCells);
  EXPECT_EQ(logs->blocksWay, 0);
  for (const int32_t row : {37, 38, 39}) EXPECT_FALSE(Blocked(50, row)) << row;
  EXPECT_GT(northmost(), 150) << "the walk re-planned through the gap";
  EXPECT_EQ(Stock(ResourceKind::Wood), wood + 10) << "the profit times the bonus";
  const Game::Human& remover = *job->assignedWorkers[0];
  const std::vector<Game::FloatText*> marks = MarksSaying(u"+10");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0]->x + marks[0]->width * 0.5f, remover.x + remover.width * 0.5f, 2.0f) << "over the worker";
  EXPECT_EQ(Game::gGame->experience->levelTotal,
            experience + Game::gGame->experience->PointsOf(Game::RoadObstacle::kExperience));
  EXPECT_GT(Game::gGame->experience->PointsOf(Game::RoadObstacle::kExperience), 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(logs->goalItem) << "counted once";
  // The flag stays although the handle has gone, so it can't be used to tell whether the goal is
  // still to be counted.
  EXPECT_EQ(logs->hasGoal, 1);
  EXPECT_EQ(Plays("work_finish"), finishes + 1);
  EXPECT_EQ(DrawnAlpha(*logs), 0) << "invisible";

  // Its own update, in this step or the next, takes it off the screen.
  Tick();
  EXPECT_FALSE(OnTheLevel(*logs));
  EXPECT_FALSE(OnMapLists(*logs));
  ASSERT_GT(TickUntil([&] { return std::abs(HotSpot(*walker).x - 600.0f) < 1.0f; }), 0) << "the walker arrives";
  // Leaving the level after the finish doesn't count the removal a second time.
  EXPECT_EQ(goal->Progress(), 1);
}

TEST_F(RoadObstacleTest, TheOtherWorkersOfTheJobGoHomeWithoutCallingTheRemovedObstacle) {
  // Replaces the fixture's row to ask for three people; the two residents below join the worker
  // already there.
  SetRow(ObjectKind::RoadWoods, {.time = 0.3f, .people = 3, .woodProfit = 5});
  Resident();
  Resident();
  // One door for each worker, at different heights on the left side.
  Handle<TestObstacle> logs = Obstacle(480, 340, {.enterPoints = {{-10, 49, 2}, {-10, 20, 2}, {-10, 80, 2}},
                                                   .blocked = {{{25, 49}}, {}}});
  const int32_t wood = Stock(ResourceKind::Wood);
  logs->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  ASSERT_GT(TickUntil([&] { return logs->fade == 1.0f; }), 0);
  Tick();
  ASSERT_FALSE(OnTheLevel(*logs));
  ASSERT_EQ(job->assignedWorkers.Count(), 3);
  // Starts at 1 because the first worker is the one who finished the removal. The other two still
  // have steps to do although the obstacle has left the level, so those steps must get along
  // without it.
  for (int32_t k = 1; k < 3; ++k) {
    const Task* step = job->assignedWorkers[k]->LiveStep();
    ASSERT_NE(step, nullptr) << k;
    EXPECT_EQ(step->action, "carry") << "on the way home";
  }
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0);
  // One profit of 5, not three.
  EXPECT_EQ(Stock(ResourceKind::Wood), wood + 5) << "paid once, by the first worker";
  EXPECT_EQ(goal->Progress(), 1);
}

TEST_F(RoadObstacleTest, ADruidRemovesItWithoutProfitAndALotItCoveredIsFreedWhenItLeaves) {
  auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
  Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &Record(*lotTemplate, 400, 500));
  level->AddObject(lot);
  // Over the lot; its template has only the list of its standing cells.
  Handle<TestObstacle> logs = Obstacle(420, 460, {.blocked = {{{25, 39}}}, .lists = 1});
  EXPECT_EQ(lot->available, 0) << "covered";
  GridCellPos cell;
  ASSERT_TRUE(Game::LevelMap::BlockedCellOf(*logs, {25, 39}, cell));
  EXPECT_TRUE(Blocked(cell.column, cell.row));

  Handle<Game::DruidHut> hut = DruidHutAt(700, 560);
  ASSERT_TRUE(hut && hut->druid);
  const int32_t wood = Stock(ResourceKind::Wood);
  const int32_t experience = Game::gGame->experience->levelTotal;
  // The finish is called directly with a step whose actor is the druid. That actor is what leaves
  // the wood uncollected; experience and the goal are counted all the same.
  logs->FinishRemoval(Game::MakeTimedActionTask(Handle<Game::ActiveObject>(hut->druid), String("cast"), 1.0f, 0));
  EXPECT_EQ(Stock(ResourceKind::Wood), wood) << "a druid collects nothing";
  EXPECT_GT(Game::gGame->experience->levelTotal, experience);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(Blocked(cell.column, cell.row)) << "a template without a second list frees every cell";
  // Freeing goes in two stages: the cells at the finish, the things under the obstacle only in the
  // tick in which it leaves.
  EXPECT_EQ(lot->available, 0) << "until it leaves the screen";
  Tick();
  EXPECT_FALSE(OnTheLevel(*logs));
  EXPECT_EQ(lot->available, 1);
}

// ---- Drawing, covering and clicks.

TEST_F(RoadObstacleTest, ItFadesWithTheRemovalAndACoveredPitDimsThenBrightensWhenFreed) {
  // The empty shape has no blocked cells and no doors; only the rectangles matter here. Both
  // obstacles get the same corner, so the logs cover the pit completely.
  Handle<TestObstacle> pit = Obstacle<Game::RoadPitEditor>(300, 200, {});
  EXPECT_EQ(DrawnAlpha(*pit), 255);
  Handle<TestObstacle> logs = Obstacle(300, 200, {});
  EXPECT_EQ(pit->available, 0) << "the load's pass: road woods cover the pit";
  EXPECT_EQ(DrawnAlpha(*pit), 127);
  Tick();
  EXPECT_EQ(pit->acceptsInput, 0);
  EXPECT_EQ(pit->interactive, 0);
  EXPECT_EQ(pit->brightness, 0.5f);

  const Handle<Task> step = Game::MakeTimedActionTask({}, String("axe"), 2.0f, 1);
  logs->OnWorkStarted(step);
  // 1.5 of 2.0 seconds is a fade of 0.75. The root of the remaining 0.25 is 0.5, and 127.5 is cut
  // to 127.
  step->elapsed = 1.5f;
  logs->OnWorkProgress(step);
  EXPECT_EQ(logs->fade, 0.75f);
  EXPECT_EQ(logs->workProgress, 0.75f);
  EXPECT_EQ(DrawnAlpha(*logs), 127) << "sqrt(1 - 0.75) x 255";
  // There is nothing to divide by now, and the fade becomes -1 instead of a share of the time.
  step->duration = 0.0f;
  logs->OnWorkProgress(step);
  EXPECT_EQ(logs->fade, -1.0f) << "a step without time";
  Tick();
  EXPECT_EQ(logs->acceptsInput, 0) << "never clickable again once the removal ran";

  level->RemoveObject(logs);
  // The logs were taken off by hand and not through a finish, so the pass over the pits is called
  // by hand as well.
  level->UpdateRoadPits();
  EXPECT_EQ(pit->available, 1);
  EXPECT_EQ(pit->pulse1, 0.0f) << "pointed out";
  Tick();
  EXPECT_EQ(pit->acceptsInput, 1) << "clickable from the step it was freed in";
  // One tick is not enough to reach full brightness; together with the next 29 it makes half a
  // second.
  EXPECT_LT(pit->brightness, 1.0f);
  Tick(29);
  EXPECT_EQ(pit->brightness, 1.0f) << "full within half a second";
  EXPECT_EQ(DrawnAlpha(*pit), 255);
}

TEST_F(RoadObstacleTest, TheBaseStandsReadyWithItsIconGoalAndNoPictureAndLetsTheGoalGoWithTheLevel) {
  // Made without a factory, template or level placement, so what is read below comes from the base
  // constructor alone.
  Handle<Game::RoadObstacle> bare = ::Create<Game::RoadObstacle>();
  EXPECT_FALSE(bare->picture);
  // Compared by address: the icon uses the shared animation, not one of its own.
  EXPECT_EQ(bare->loadIcon->spriteAnimation.Get(), FindSpriteAnimation(Game::RoadObstacle::kWorkIcon).Get());
  EXPECT_EQ(bare->anchorX, 0.5f);
  EXPECT_EQ(bare->anchorY, -0.1f);
  EXPECT_EQ(bare->blocksWay, 1);
  EXPECT_EQ(bare->available, 1);
  EXPECT_EQ(bare->brightness, 1.0f);
  EXPECT_EQ(bare->fade, 0.0f);
  // Taken in the constructor from the goal that SetUp had already made.
  EXPECT_EQ(bare->goalItem, goal);
  EXPECT_EQ(bare->hasGoal, 1);
  EXPECT_EQ(DrawnAlpha(*bare), 0) << "nothing drawn";
  bare->OrderWork();
  EXPECT_EQ(bare->workProgress, -1.0f) << "the base orders nothing";
  bare->ReleaseReferences();
  EXPECT_FALSE(bare->goalItem);
}

// ---- The level it is made on and left.

class HalfMadeObstacleLevel : public objects_test::ObjectsLevel {
 protected:
  game_test::SampleTree Tree() const override {
    return objects_test::SampleWithPlacements(objects_test::Placement("Objects\\RoadWoods", 600, 400));
  }
  void SetUp() override {
    // The level is loaded inside the base's SetUp and makes its placed obstacle there, so the
    // class has to be in place before it.
    UseClass<HalfMadeObstacle, Game::RoadWoodsEditor>();
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
  }
};

TEST_F(HalfMadeObstacleLevel, AnObstacleWhoseConstructionFailsIsLeftOutWithOneLineAndNothingOfIt) {
  EXPECT_TRUE(OnLevel<HalfMadeObstacle>().empty());
  const std::vector<std::string> errors = LogErrors();
  // One obstacle that can't be made costs one line, and the rest of the level still loads.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Objects\\RoadWoods\" at (600, 400) cannot be made, so it is left out"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("no_such_snow"), std::string::npos) << errors[0];

  Game::ObjectEditor* logs = Game::GetOrCreateEditor<Game::RoadWoodsEditor>("Objects\\RoadWoods");
  // Counted after the template has been fetched, so only handles made by the failing construction
  // could change the number.
  const int32_t live = HandleTable::liveCount;
  EXPECT_THROW(level->CreateObjectFromEditor(logs, &Record(*logs, 600, 400)), GameError);
  EXPECT_EQ(HandleTable::liveCount, live) << "what was made before the failure is let go";
}

class PlacedObstacleLevel : public objects_test::ObjectsLevel {
 protected:
  game_test::SampleTree Tree() const override {
    return objects_test::SampleWithPlacements(objects_test::Placement("Objects\\RoadWoods", 500, 420));
  }
  void SetUp() override {
    // Set before the level loads, so that the loader itself makes the test class from the
    // placement.
    UseClass<TestObstacle, Game::RoadWoodsEditor>();
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
  }
};

TEST_F(PlacedObstacleLevel, LeavingTheLevelMidWorkLetsGoOfEverythingTheWorkHeld) {
  const std::vector<TestObstacle*> placed = OnLevel<TestObstacle>();
  ASSERT_EQ(placed.size(), 1u) << "the loader made the kind";
  // A plain reference, not a handle: a handle in the test would keep the obstacle alive after the
  // level is left and spoil the comparison at the end.
  TestObstacle& logs = *placed[0];
  EXPECT_EQ(logs.objectTemplate->name, "Objects\\RoadWoods");
  // A minute of work can't run out during the test, so the level is left in the middle of it. Both
  // people are bound to this job, which leaves nobody for the second one.
  SetRow(ObjectKind::RoadWoods, {.time = 60.0f, .people = 2});
  Resident();
  logs.OrderWork();
  ASSERT_GT(TickUntil([&] { return logs.fade > 0.0f; }), 0) << "a worker acts";
  ASSERT_GT(logs.dust->items.Count(), 0) << "the dust runs";
  // A second obstacle's job waits: nobody is free.
  Game::RoadWoodsEditor& kind = MakeTemplate<Game::RoadWoodsEditor>({.enterPoints = {{0, 0, 4}}});
  Handle<TestObstacle> second = Place<TestObstacle>(kind, 700, 500);
  ASSERT_TRUE(second);
  second->OrderWork();
  // The test's own handle goes before the level is left. From then on only the level and the
  // waiting job can hold the second obstacle.
  second = nullptr;
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const int32_t midWork = LeaveForTheMap();

  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase - 3);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the level again"));
  ASSERT_TRUE(Game::gGame->levelScreen);
  // The second visit gives the number to compare with: the level is entered again and left without
  // any work ordered. Equal numbers mean that the running job, the waiting one and the dust left
  // nothing behind.
  EXPECT_EQ(LeaveForTheMap(), midWork) << "as after a level left idle";
}

}  // namespace
