// The main road of play, proven end to end through the game's own frame routine and input: on a
// level with a main building and its one resident, a walk grid with a wall and a gap, and an object
// that yields food for wood and a worker's time, the player hovers the object and clicks it; the
// cost is paid at once, the worker comes out, walks round the wall, picks, waits for its job to let
// it go, walks home, goes in and hands in the food. Every milestone falls on a fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/global_task.h"
#include "game/actors/human.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/buildings/main_building.h"
#include "game/effects/float_text.h"
#include "game/templates/object_editor.h"
#include "presentation/game_sound.h"
#include "tests/game/actors/people_level.h"

namespace {

using game_test::SampleKit;
using Game::CostKind;
using Game::ResourceKind;

// An object that yields food: its work, as a level object orders it, is one worker who walks to it,
// picks for two seconds (the work's progress follows the picking) and carries the yield home.
class Berries final : public Game::MapObject {
 public:
  Berries() {
    row.woodCost = 5;
    row.peopelsCost = 1;
    row.foodProfit = 3;
    objectInfo = &row;
    infoKey = String("berries info");
  }

  void OrderWork() override {
    Game::LevelServices& level = *Game::CurrentLevel().services;
    const Handle<Game::MapObject> self = Handle<Game::MapObject>::FromIndexCounted(selfIndex);
    const Handle<Game::MapObject> home = Handle<Game::MapObject>::DynamicCast(level.MainBuilding());
    ResetPanels();
    workProgress = 0.0f;
    level.PayCost(objectInfo, CostKind::Work, self);
    Handle<Game::GlobalTask> job = Game::GlobalTask::Create();
    job->object = self;
    job->workersWanted = row.peopelsCost;
    job->paidCost.woodProfit = row.woodCost;
    Handle<Game::Task> start = Game::MakeStepTask({});
    start->target = self;  // what the queue measures the nearest worker to
    start->steps.Append(Game::MakeTargetTask({}, self));
    Handle<Game::Task> pick = Game::MakeTimedActionTask({}, String("pick"), kPickSeconds, 1);
    pick->onProgress = MethodCallback::Bind(selfIndex, &Berries::OnPicking);
    pick->onFinish = MethodCallback::Bind(selfIndex, &Berries::OnPicked);
    start->steps.Append(std::move(pick));
    job->startSteps.Append(std::move(start));
    Handle<Game::Task> back = Game::MakeStepTask({});
    back->steps.Append(Game::MakeCarryTask({}, home));
    job->followUpTasks.Append(std::move(back));
    level.WorkerTasks()->QueueTask(std::move(job));
  }

  void OnPicking(Handle<Game::Task> step) {
    if (!picked) workProgress = step->elapsed / step->duration;
  }
  // The step finishes again on every update while the worker is held: the yield goes once.
  void OnPicked(Handle<Game::Task> step) {
    if (picked) return;
    picked = true;
    workProgress = 1.0f;
    if (auto* picker = dynamic_cast<Game::Human*>(step->owner.Get())) picker->CollectResources(row, {}, false);
  }

  static constexpr float kPickSeconds = 2.0f;
  Game::ObjectInfo row;
  bool picked = false;
};

class MainRoadTest : public people_test::PeopleLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BootLevel(SampleKit::FullSample()));
    home = Handle<Game::MainBuilding>::DynamicCast(level->mainBuilding);
    ASSERT_TRUE(home);
    ASSERT_EQ(home->residents.Count(), 1);
  }
  void TearDown() override {
    home = nullptr;
    berries = nullptr;
    seen.clear();
    PeopleLevel::TearDown();
  }

  // The sounds started since the last call, by name, in order. Every instance seen is kept, so the
  // game's pruning never drops one before it is looked at.
  std::vector<std::string> NewSounds() {
    std::vector<std::string> names;
    for (const SecondRef<SoundInstance>& instance : gSoundManager->playing) {
      bool known = false;
      for (const SecondRef<SoundInstance>& old : seen) known = known || old.Get() == instance.Get();
      if (known || !instance || !instance->sound) continue;
      seen.push_back(instance);
      names.push_back(instance->sound->name);
    }
    return names;
  }
  std::vector<std::u16string> Marks() const {
    std::vector<std::u16string> texts;
    for (const Game::FloatText* mark : OnLevel<Game::FloatText>()) texts.push_back(people_test::MarkText(*mark));
    return texts;
  }

  Handle<Game::MainBuilding> home;
  Handle<Berries> berries;
  std::vector<SecondRef<SoundInstance>> seen;
};

// The route round the wall, as the walker's hot spot goes (the waypoints are positions of the
// walker, 64 and 96 less): out from the door (250, 384) through the gap to the enter point of the
// berries (558, 441), and back.
const std::vector<Point> kWayOut = {{406, 227}, {557, 378}, {558, 441}};
const std::vector<Point> kWayHome = {{416, 237}, {406, 227}, {250, 384}};

TEST_F(MainRoadTest, AClickSendsTheWorkerRoundTheWallToPickAndTheFoodComesHome) {
  // The walk grid: ground, and a wall down column 40 with a gap in rows 20 to 22.
  std::vector<std::string> rows;
  for (int r = 0; r < kGridRows; ++r) rows.push_back(std::string(40, '.') + (r >= 20 && r <= 22 ? "." : "#"));
  MakeMap(rows);
  auto t = std::make_unique<Game::ObjectEditor>();
  t->HotSpotX = t->HotSpotY = 0.0f;
  t->checksReachability = 1;
  t->enterPoints.Append(Game::OrientedPoint{0, 31, 6});
  berries = Create<Berries>();
  berries->objectTemplate = t.get();
  berries->SetPosition({558.0f, 410.0f});
  berries->width = 40.0f;
  berries->height = 30.0f;
  templates.push_back(std::move(t));
  level->AddObject(berries);
  level->levelMap->Register(berries);
  level->RefreshMap();
  ASSERT_EQ(berries->reachable, 1);
  Game::ValueObject& food = *level->Hud()->Counter(ResourceKind::Food);
  food.baseAmount -= food.Amount();
  ASSERT_EQ(Stock(ResourceKind::Food), 0);
  ASSERT_EQ(Stock(ResourceKind::Wood), 20);

  Game::Worker& worker = *home->residents[0];
  const auto hotSpot = [&worker] {
    const Point o = worker.GetHotSpotOffset();
    return Point{worker.x + o.x, worker.y + o.y};
  };
  const auto route = [&worker] {
    std::vector<Point> points;
    const Point o = worker.GetHotSpotOffset();
    for (const PathWaypoint& w : worker.currentStep->path) {
      points.push_back({static_cast<float>(w.x) + o.x, static_cast<float>(w.y) + o.y});
    }
    return points;
  };

  Move(578, 425);  // over the berries
  Step();
  EXPECT_EQ(berries->selectionMarker->state, Game::MarkerState::Available);
  NewSounds();
  Click(578, 425);
  EXPECT_EQ(Stock(ResourceKind::Wood), 15) << "paid at once";
  EXPECT_EQ(Marks(), std::vector<std::u16string>{u"-5"});
  EXPECT_EQ(berries->workProgress, 0.0f);
  EXPECT_EQ(berries->yesIcon->Shown, 1);
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"waypoint_click"});

  // The steps on which things happen, counted from the click.
  struct {
    int out = 0, announced = 0, pickStarts = 0, picked = 0, released = 0, homeward = 0, in = 0, fed = 0, yesGone = 0;
    std::vector<int> corners;  // waypoints reached
  } at;
  std::vector<Point> wayOut, wayHome;
  Point last = hotSpot();
  int steps = 0;
  size_t waypointsLeft = 0;
  while (steps < 600 && !(at.fed && at.in)) {
    Step();
    ++steps;
    const Point now = hotSpot();
    const float moved = std::hypot(now.x - last.x, now.y - last.y);
    last = now;
    for (const std::string& sound : NewSounds()) {
      if (sound == "building_ppl_out" && !at.out) at.out = steps;
      if (sound == "worker_onmyway" && !at.announced) at.announced = steps;
      if (sound == "building_ppl_in" && !at.in) at.in = steps;
    }
    const Game::Task* leaf = worker.currentStep.Get();
    const size_t left = leaf && leaf->walking ? leaf->path.Count() : 0;
    if (leaf && leaf->walking && wayOut.empty()) wayOut = route();
    if (leaf && leaf->walking && at.picked && wayHome.empty()) {
      wayHome = route();
      at.homeward = steps;
    }
    if (left < waypointsLeft || (waypointsLeft > 0 && !(leaf && leaf->walking))) at.corners.push_back(steps);
    // Between waypoints the walk is 175 pixels a second: 2.975 a step.
    if (left > 0 && left == waypointsLeft) {
      EXPECT_NEAR(moved, 2.975f, 1e-3f) << "step " << steps;
    }
    waypointsLeft = left;
    if (!at.pickStarts && berries->workProgress > 0.0f) at.pickStarts = steps;
    if (!at.picked && berries->workProgress == 1.0f) {
      at.picked = steps;
      EXPECT_EQ(worker.hold, 1) << "its last step done, the worker waits for its job";
    }
    if (at.picked && !at.released && !worker.hold) at.released = steps;
    if (!at.yesGone && !berries->yesIcon->Shown) at.yesGone = steps;
    if (!at.fed && Stock(ResourceKind::Food) == 3) at.fed = steps;
    if (steps == 74 || steps == 76) {
      EXPECT_EQ(worker.direction, steps == 74 ? 1 : 3) << "north-east to the gap, then south-east";
    }
  }

  // The walk: 2.975 pixels a step (175 px/s x 0.017 s). Out, the legs are 221.33, 213.55 and 63.01
  // pixels: the waypoints fall within steps 74.4, 146.2 and 167.4 of walking, reached on steps 75,
  // 147 and 168 (the worker came out and walked on step 1, the queue staffing the job first in the
  // same step). The pick starts on the next step, 169, and its 2.0 s take 118 steps (118 x 0.017 =
  // 2.006; 117 fall short): done on step 286, the worker held meanwhile. On step 287 the queue sees
  // the chain done and lets the worker go, which ends the pick; on 288 the job's start task ends;
  // on 289 the walk home sets out. Home, the legs are 248.56, 14.14 and 221.33 pixels: steps 83.5,
  // 88.3 and 162.7 of walking, reached on steps 289 + 83 = 372, 377 and 451, where the worker goes
  // in and hands in the food. The screen steps its objects in draw order, back to front: the job
// queue (no template, at the back) before the worker.
  EXPECT_EQ(wayOut, kWayOut);
  EXPECT_EQ(wayHome, kWayHome);
  EXPECT_EQ(at.out, 1);
  EXPECT_EQ(at.announced, 2) << "dispatched once the job has its worker";
  EXPECT_EQ(at.corners, (std::vector<int>{75, 147, 168, 372, 377, 451}));
  EXPECT_EQ(at.pickStarts, 169);
  EXPECT_EQ(at.picked, 286);
  EXPECT_EQ(at.yesGone, 170) << "once the work has started: the berries, stepped before the worker (they "
                                 "stand further back), see it on the step after";
  EXPECT_EQ(at.released, 287);
  EXPECT_EQ(at.homeward, 289);
  EXPECT_EQ(at.in, 451);
  EXPECT_EQ(at.fed, 451);
  EXPECT_EQ(steps, 451);

  EXPECT_EQ(Stock(ResourceKind::Food), 3);
  EXPECT_EQ(Stock(ResourceKind::Wood), 15);
  EXPECT_EQ(Marks(), std::vector<std::u16string>{u"+3"}) << "the only gain mark: at the delivery";
  EXPECT_EQ(worker.busy, 0);
  EXPECT_EQ(worker.outside, 0);
  EXPECT_FALSE(worker.IsCarrying());
  EXPECT_EQ(berries->workProgress, 1.0f) << "done";
  EXPECT_TRUE(level->workerTasks->queue.IsEmpty());
  EXPECT_TRUE(level->workerTasks->inProgress.IsEmpty());
  EXPECT_TRUE(LogErrors().empty());
}

}  // namespace
