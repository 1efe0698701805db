// The level's job queues and the people they take, on the sample's first level (its main building
// with its first resident), more residents, a fixture walk map and objects that order their work as
// the map objects do: staffing in filing order, setting out half a second apart, dispatch and
// release, the nearest free workers, the people check, paying and refunding with their marks, the
// announcing voices, withdrawing (the ferry too) and jobs that cannot be staffed.
#include "game/actors/global_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/druid.h"
#include "game/actors/human.h"
#include "game/actors/task.h"
#include "game/actors/worker.h"
#include "game/app/ambient_sound_manager.h"
#include "game/buildings/building_object.h"
#include "game/buildings/druid_hut.h"
#include "game/buildings/main_building.h"
#include "game/effects/float_text.h"
#include "game/level/level_completed_worker_zone.h"
#include "game/objects/bridge.h"
#include "game/objects/broken_tower.h"
#include "game/objects/pontoon.h"
#include "game/objects/rope_bridge.h"
#include "game/objects/shuttle_station.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/game/actors/people_level.h"

namespace {

using game_test::SampleKit;
using Game::CostKind;
using Game::ResourceKind;
using people_test::kStep;

constexpr float kDoorX = 250.0f, kDoorY = 384.0f;  // the sample main building's door

// What an object's OrderWork does (ResetPanels, workProgress 0, pay, one job with a walk to the
// object and a short wait after it per wanted worker, queued), with the job's start steps and
// wanted count as given.
Handle<Game::GlobalTask> OrderWorkOn(Game::MapObject& object, int32_t wanted, int32_t startSteps) {
  // The queues and the payment go through the services of the current level, so the object has to
  // be on a booted level before it orders work.
  Game::LevelServices& level = *Game::CurrentLevel().services;
  // Both the job and its walk steps hold a handle, so the plain reference is turned into one
  // through the object's own index.
  const Handle<Game::MapObject> self = Handle<Game::MapObject>::FromIndexCounted(object.selfIndex);
  object.ResetPanels();
  object.workProgress = 0.0f;
  // The price leaves the stock when the work is ordered, before a worker is found. The job keeps
  // its own note of the paid cost below, which is what a withdrawal gives back.
  level.PayCost(object.objectInfo, CostKind::Work, self);
  Handle<Game::GlobalTask> job = Game::GlobalTask::Create();
  job->object = self;
  job->druidJob = object.druidJob;
  // This number counts down as people are assigned, so it says how many are still missing: a job
  // for 2 reads 1 once the first worker has joined.
  job->workersWanted = wanted;
  if (const Game::ObjectInfo* row = object.objectInfo) job->KeepPaidCost(*row);
  // Start steps and follow-ups are made in pairs, one pair per worker. The count is a parameter of
  // its own and may differ from the wanted number, which is how the last test builds jobs that
  // cannot be staffed.
  for (int32_t i = 0; i < startSteps; ++i) {
    // The owner stays empty because nobody has been picked yet; which worker gets the step is
    // settled when the queue staffs the job.
    job->startSteps.Append(Game::MakeTargetTask({}, self));
    Handle<Game::Task> work = Game::MakeStepTask({});
    work->steps.Append(Game::MakeTimedActionTask({}, String("wait"), 0.1f, 1));
    // Follow-ups go into a list apart from the start steps, since the two are handed out at
    // different moments: a start step on assignment, a follow-up at dispatch.
    job->followUpTasks.Append(std::move(work));
  }
  (object.druidJob ? level.DruidTasks() : level.WorkerTasks())->QueueTask(job);
  return job;
}

// A map object whose work takes its row's "peopels_cost" workers.
class JobObject final : public Game::MapObject {
 public:
  // The row is part of the object itself, so its costs can be filled in after construction and are
  // still seen through objectInfo. They have to be set before OrderWork, which pays from them.
  JobObject() { objectInfo = &row; }
  void OrderWork() override { OrderWorkOn(*this, row.peopelsCost, row.peopelsCost); }

  // Zero costs in this row make the work free, so a test sets just the columns it wants to see
  // paid.
  Game::ObjectInfo row;
};

// Fixture around the level's worker queue. The tests place objects, order work on them and then
// step either the queue alone, which staffs or dispatches without anybody moving, or the whole
// level, which also lets the people walk and work. Most counts rest on the single resident the
// level starts with, reached through First().
class GlobalTaskTest : public people_test::PeopleLevel {
 protected:
  void SetUp() override {
    // A fatal failure inside BootLevel leaves only that function, so it is checked here as well;
    // otherwise the lines below would go on with a level that was not made.
    ASSERT_NO_FATAL_FAILURE(BootLevel(SampleKit::FullSample()));
    home = Handle<Game::MainBuilding>::DynamicCast(level->mainBuilding);
    ASSERT_TRUE(home) << "the sample's level places its main building";
    // First() and the expected numbers of free workers in the tests depend on there being exactly
    // one resident at the start.
    ASSERT_EQ(home->residents.Count(), 1);
    ASSERT_TRUE(level->workerTasks && level->druidTasks) << "the load makes both queues";
    workers = level->workerTasks.Get();
    MakeMap();
  }
  void TearDown() override {
    // The fixture object outlives TearDown, so the handle is let go here, before the base class
    // takes the level down, and does not hold on to the building.
    home = nullptr;
    PeopleLevel::TearDown();
  }

  // A new resident whose hot spot stands at (x, y); inside, as the main building makes them.
  Handle<Game::Worker> Resident(float x = kDoorX, float y = kDoorY) {
    // Callers give the place of the hot spot, not the corner. The offset is subtracted from it to
    // get the position, so the distances in the picking test are those of the hot spots.
    Handle<Game::Worker> worker = Game::Worker::Create();
    const Point hotSpot = worker->GetHotSpotOffset();
    worker->SetPosition({x - hotSpot.x, y - hotSpot.y});
    level->AddObject(worker);
    // Being on the level makes the worker step; being in the residents list makes it available for
    // jobs. It goes to the end of the list, so of two equally near workers the one made first
    // comes first.
    home->residents.Append(worker);
    return worker;
  }
  Game::Worker& First() const { return *home->residents[0]; }

  // An object of class T on the level at (x, y), 40 x 30, one enter point at its position.
  template <class T>
  Handle<T> Place(float x, float y) {
    // A plain target is made first only to borrow its template, with the enter point that belongs
    // to it. It is taken off the level again below, so one object stands at the spot, not two.
    const Handle<Game::MapObject> target = Target(x, y);  // the template and the level's lists
    Handle<T> made = ::Create<T>();
    made->objectTemplate = target->objectTemplate;
    made->x = x;
    made->y = y;
    // The width matters to the marks, which are centred over the object: at x 300.4 the centre is
    // 300.4 + 20 = 320.4.
    made->width = 40.0f;
    made->height = 30.0f;
    level->RemoveObject(target);
    level->AddObject(made);
    return made;
  }
  // An object the factory makes of the sample's template of that name at (x, y), on the level (the
  // crossings, which only their templates make).
  template <class T>
  Handle<T> FromTemplate(const char* name, int32_t x, int32_t y) {
    // The factory gets a pointer to this record. Each record is allocated separately and owned by
    // the fixture, so its address stays valid when the vector grows and until the test is over.
    records.push_back(std::make_unique<Game::GameObjectEditor>());
    Game::GameObjectEditor& record = *records.back();
    record.X = x;
    record.Y = y;
    Handle<T> made = Handle<T>::DynamicCast(
        level->CreateObjectFromEditor(Game::TheEditorRegistry().FindEditor(name), &record));
    // A fatal assertion cannot be used in a function that returns a value, so a failed cast is
    // reported here and comes back as an empty handle that is not put on the level.
    EXPECT_TRUE(made) << name;
    if (made) level->AddObject(made);
    return made;
  }
  Handle<JobObject> Job(float x, float y, int32_t people, int32_t wood = 0, int32_t stone = 0) {
    Handle<JobObject> object = Place<JobObject>(x, y);
    // The costs are written after placing, which works because objectInfo points at this very row.
    object->row.peopelsCost = people;
    object->row.woodCost = wood;
    object->row.stoneCost = stone;
    return object;
  }

  // One step of the level: its objects in their order (the queues after the placed objects).
  void Tick(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) level->Update(kStep);
  }
  template <class Done>
  bool TickUntil(Done done, int32_t limit = 3000) {
    // The condition is tested before each step and once more after the last, so one that already
    // holds costs no step. The limit keeps a job that never ends from hanging the test: 3000 steps
    // of 0.017 s are 51 s of play.
    for (int32_t i = 0; i < limit; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }

  void SetStock(ResourceKind kind, int32_t amount) {
    Game::ValueObject& counter = *level->Hud()->Counter(kind);
    // The target is moved by the difference rather than set to the amount, because Amount() need
    // not equal the change alone. With 17 in stock and 20 wanted, it goes up by 3.
    counter.change.AnimateTo(counter.change.target + static_cast<float>(amount - counter.Amount()));
  }
  std::vector<Game::FloatText*> Marks() const { return OnLevel<Game::FloatText>(); }
  // The distance from one mark to the next below it when several are shown together.
  static float Line() { return static_cast<float>(Game::DefaultFont()->maxGlyphHeight + 5); }
  // Checks the marks against (text, icon, colour, centre x, top y), in order.
  struct Mark {
    const char16_t* text;
    const char* icon;
  };
  void ExpectMarks(const std::vector<Mark>& expected, const Color& colour, float x, float top) const {
    const std::vector<Game::FloatText*> marks = Marks();
    // The count has to match before the loop, which indexes the expected list by the position of
    // each mark.
    ASSERT_EQ(marks.size(), expected.size());
    for (size_t i = 0; i < marks.size(); ++i) {
      const Game::FloatText& mark = *marks[i];
      EXPECT_EQ(people_test::MarkText(mark), expected[i].text) << i;
      EXPECT_EQ(mark.icon->spriteAnimation.Get(), FindSpriteAnimation(expected[i].icon).Get()) << i;
      EXPECT_EQ(mark.colour, colour) << i;
      // Half the mark's own width is taken off first and the result is rounded afterwards, so the
      // expected place depends on the length of the text as well.
      EXPECT_EQ(mark.x, static_cast<float>(NearestPixel(x - mark.width * 0.5f))) << i;
      // The first mark is centred vertically on the given y, and the following ones are each one
      // line lower.
      const float y = top + Line() * static_cast<float>(i);
      EXPECT_EQ(mark.y, static_cast<float>(NearestPixel(y - mark.height * 0.5f))) << i;
    }
  }
  void ClearMarks() {
    // Marks() returns a list of its own, so taking objects off the level does not disturb the
    // loop.
    for (Game::FloatText* mark : Marks()) {
      level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(mark->selfIndex));
    }
  }

  Handle<Game::MainBuilding> home;
  // Borrowed from the level, which owns the queue; valid only until the level is taken down.
  Game::GlobalTaskManager* workers = nullptr;
  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
};

// ---- Staffing in filing order.

TEST_F(GlobalTaskTest, ALaterJobGetsNobodyUntilEveryEarlierOneHasAllItWants) {
  // Three workers are wanted in all and there is one, so the order of filing decides who gets him.
  Handle<JobObject> first = Job(600, 300, 2);
  Handle<JobObject> second = Job(300, 500, 1);
  first->OrderWork();
  const Handle<Game::GlobalTask> firstJob = workers->queue[0];
  second->OrderWork();
  const Handle<Game::GlobalTask> secondJob = workers->queue[1];

  // One step would be enough to assign the worker. Twenty show that the second job is still passed
  // over while the first stays short of people.
  Tick(20);
  EXPECT_EQ(firstJob->workersAssigned, 1) << "the one free worker goes to the first job";
  EXPECT_EQ(firstJob->workersWanted, 1);
  EXPECT_EQ(secondJob->workersAssigned, 0) << "the second waits, though the first cannot start yet";
  EXPECT_EQ(workers->current, firstJob);

  Handle<Game::Worker> another = Resident();
  // Staffing and dispatch fall on different steps: this one completes the crew, and the next one
  // takes the job out of the queue.
  Tick();
  EXPECT_EQ(firstJob->workersAssigned, 2) << "the new worker too";
  EXPECT_EQ(secondJob->workersAssigned, 0);
  Tick();
  EXPECT_EQ(workers->queue.Count(), 1) << "the first job dispatched";
  EXPECT_EQ(workers->queue[0], secondJob);
  EXPECT_EQ(secondJob->workersAssigned, 0) << "nobody free yet";
}

TEST_F(GlobalTaskTest, AJobTakesWhomItCanSendsThemOutHalfASecondApartAndIsReleasedWhenAllAreDone) {
  // With the sample's resident this makes two free workers for a job that wants three, so the crew
  // fills in two batches.
  Handle<Game::Worker> second = Resident();
  Handle<JobObject> object = Job(500, 300, 3);
  object->OrderWork();
  const Handle<Game::GlobalTask> job = workers->queue[0];
  const Handle<Game::Task> firstStep = job->startSteps[0];
  const Handle<Game::Task> secondStep = job->startSteps[1];

  // Only the queue is stepped, not the level. The workers do not run their own updates, so their
  // delays can be compared exactly below.
  workers->Update(kStep);
  ASSERT_EQ(job->assignedWorkers.Count(), 2);
  EXPECT_EQ(job->workersWanted, 1);
  EXPECT_TRUE(job->needsWorkers);
  EXPECT_EQ(job->startSteps.Count(), 1) << "one start step taken per worker";
  const struct {
    Game::Human* worker;
    float setsOutIn;
    const Handle<Game::Task>* step;
  } started[] = {{job->assignedWorkers[0].Get(), 0.0f, &firstStep}, {job->assignedWorkers[1].Get(), 0.5f, &secondStep}};
  // The delay grows by half a second per worker within one batch: 0 for the first, 0.5 for the
  // second. The start steps are handed out in the order in which they were queued.
  for (const auto& s : started) {
    EXPECT_TRUE(s.worker->busy);
    EXPECT_EQ(s.worker->busyTime, s.setsOutIn);
    ASSERT_EQ(s.worker->runningTasks.Count(), 1) << "the start step only; the follow-up waits for the whole crew";
    EXPECT_EQ(s.worker->runningTasks[0], *s.step);
  }

  // 30 steps of 0.017 s are 0.51 s, so the second worker's delay has run out too, and the job
  // still waits for its third.
  Tick(30);
  EXPECT_EQ(job->assignedWorkers.Count(), 2) << "nobody else is free";
  EXPECT_EQ(workers->queue.Count(), 1);

  Handle<Game::Worker> third = Resident();
  Tick();
  ASSERT_EQ(job->assignedWorkers.Count(), 3);
  EXPECT_EQ(third->busyTime, 0.0f) << "a later batch counts from 0 again";
  EXPECT_FALSE(job->needsWorkers);
  EXPECT_EQ(third->runningTasks.Count(), 1) << "the follow-ups go at dispatch, on the next step";
  Tick();
  EXPECT_TRUE(workers->queue.IsEmpty());
  // Dispatch moves the job from the queue to the list of jobs in progress, where it stays until
  // the whole crew has finished.
  ASSERT_EQ(workers->inProgress.Count(), 1);
  for (const Handle<Game::Human>& worker : job->assignedWorkers) {
    EXPECT_EQ(worker->runningTasks.Count(), 2) << "its follow-up queued";
  }

  // The test's own handle keeps the job readable after the queue has let it go, so the crew can
  // still be looked through.
  ASSERT_TRUE(TickUntil([&] { return workers->inProgress.IsEmpty(); }));
  for (const Handle<Game::Human>& worker : job->assignedWorkers) EXPECT_FALSE(worker->hold) << "released";
}

// ---- Picking the nearest free workers.

TEST_F(GlobalTaskTest, PickingTakesTheNearestFreeWorkersWithAWayThereTiesToTheEarlierOne) {
  // A pen of blocked cells around (1, 1): whoever stands in it has no way out.
  MakeMap({"###", "#.#", "###"});
  const Point pen{static_cast<float>(map_grid_test::Centre(1, 1).x), static_cast<float>(map_grid_test::Centre(1, 1).y)};
  First().busy = 1;  // the sample's resident is at work
  // In a straight line this one is 500 pixels from the target (400 across, 300 down), while near
  // and twin are about 54 (50 across, 20 down).
  Handle<Game::Worker> far = Resident(900, 600);
  Handle<Game::Worker> shut = Resident(pen.x, pen.y);
  Handle<Game::Worker> near = Resident(450, 320);
  Handle<Game::Worker> twin = Resident(450, 320);
  Handle<Game::MapObject> target = Target(500, 300);

  struct Case {
    int32_t wanted;
    std::vector<Game::Worker*> picked;
  } cases[] = {
      {1, {near.Get()}},
      {3, {near.Get(), twin.Get(), far.Get()}},
      {5, {near.Get(), twin.Get(), far.Get()}},  // never the shut-in one, nor the busy one
  };
  for (const Case& c : cases) {
    // A new list for each case, because picks are appended. Picking alone does not make anyone
    // busy, so the same workers are there to be picked again in the next case.
    Array<Handle<Game::Human>> out;
    level->PickFreeWorkers(c.wanted, out, target);
    ASSERT_EQ(out.Count(), static_cast<int32_t>(c.picked.size())) << c.wanted;
    for (int32_t i = 0; i < out.Count(); ++i) EXPECT_EQ(out[i].Get(), c.picked[static_cast<size_t>(i)]) << i;
  }

  // Asked for two with one free and reachable: one is appended to what the list held.
  near->busy = twin->busy = far->busy = 1;
  Array<Handle<Game::Human>> out;
  out.Append(Handle<Game::Human>(home->residents[0]));
  far->busy = 0;
  level->PickFreeWorkers(2, out, target);
  ASSERT_EQ(out.Count(), 2);
  EXPECT_EQ(out[1].Get(), far.Get());
}

// ---- People.

TEST_F(GlobalTaskTest, HardcoreCountsOnlyFreeWorkersAndFreeDruids) {
  for (int i = 0; i < 4; ++i) Resident();
  // The four earliest residents are at work, which leaves the last one made as the only free
  // worker.
  for (int32_t i = 0; i < 4; ++i) home->residents[i]->busy = 1;
  Tick();  // the HUD counts them: 4 of 5 at work
  // The people counter shows those at work as its amount and the whole population as its total.
  EXPECT_EQ(level->Hud()->Counter(ResourceKind::People)->Amount(), 4);
  EXPECT_EQ(level->Hud()->Counter(ResourceKind::People)->total.target, 5.0f);

  Handle<Game::DruidHut> hutA = Place<Game::DruidHut>(700, 200);
  Handle<Game::DruidHut> hutB = Place<Game::DruidHut>(750, 200);
  Handle<Game::DruidHut> empty = Place<Game::DruidHut>(800, 200);
  Handle<Game::Druid> druidA = Game::Druid::Create(hutA);
  Handle<Game::Druid> druidB = Game::Druid::Create(hutB);
  // One druid at work, one free and one hut with nobody in it, so that the number of huts, of
  // druids and of free druids all differ.
  hutA->druid = druidA;
  hutB->druid = druidB;
  druidA->busy = 1;
  for (const auto& hut : {hutA, hutB, empty}) level->druidHuts.Append(Handle<Game::MapObject>(hut));

  Game::ObjectInfo row;
  // Two people are wanted. That is more than the one free worker or druid, yet no more than the
  // five workers or two druids there are altogether.
  row.peopelsCost = 2;
  const struct {
    uint8_t modeFlag;
    CostKind kind;
    bool enough;
  } cases[] = {
      {0, CostKind::Work, false},     {1, CostKind::Work, true},     // 1 free of 5
      {0, CostKind::DruidJob, false}, {1, CostKind::DruidJob, true},  // 1 free druid of 2, a hut without
  };
  for (const auto& c : cases) {
    // At 0 only free people count, and 1 is fewer than 2. At 1 the busy ones count too, so 5
    // workers or 2 druids are enough.
    workers->modeFlag = c.modeFlag;
    EXPECT_EQ(level->HasEnoughPeople(row, c.kind), c.enough) << int(c.modeFlag) << " " << int(c.kind);
  }
  // Work still asks for 2 in this row, which the single free worker could not meet; the check
  // passes because demolition asks for 1.
  row.demolitionPeopelsCost = 1;
  workers->modeFlag = 0;
  EXPECT_TRUE(level->HasEnoughPeople(row, CostKind::Demolition)) << "demolition counts its own column";

  // The free druid is the one a druid job gets.
  Array<Handle<Game::Human>> out;
  // Two are asked for but one is free; the list then simply comes back shorter, without the busy
  // druid or an entry for the empty hut.
  level->PickFreeDruids(2, out, Target(500, 300));
  ASSERT_EQ(out.Count(), 1);
  EXPECT_EQ(out[0].Get(), druidB.Get());
}

// ---- Paying and refunding.

TEST_F(GlobalTaskTest, PayingTakesTheCostAtOnceWithRedMarksOverTheObject) {
  // The stock is set first so that the differences can be read off: 20 - 3 = 17 wood and 20 - 2 =
  // 18 stone.
  SetStock(ResourceKind::Wood, 20);
  SetStock(ResourceKind::Stone, 20);
  Handle<JobObject> object = Job(300.4f, 200.6f, 1, 3, 2);
  level->PayCost(object->objectInfo, CostKind::Work, object);
  EXPECT_EQ(Stock(ResourceKind::Wood), 17);
  EXPECT_EQ(Stock(ResourceKind::Stone), 18);
  ExpectMarks({{u"-3", Game::kWoodIconBig}, {u"-2", Game::kStoneIconBig}}, Color{255, 0, 0, 255}, 320.4f, 200.6f);

  ClearMarks();
  // The marks of the first payment were cleared, so any mark found after these two calls would be
  // theirs.
  level->PayCost(object->objectInfo, CostKind::DruidJob, object);
  level->PayCost(object->objectInfo, CostKind::Demolition, object);
  EXPECT_TRUE(Marks().empty()) << "a kind that pays nothing, and a kind that costs nothing here";
  EXPECT_EQ(Stock(ResourceKind::Wood), 17);
}

// A job can be withdrawn while it waits in the queue or after dispatch, and both must end the same
// way. Each pass pays 10 wood and 5 stone out of 30 and gets them back, so the second pass starts
// from the same stock.
TEST_F(GlobalTaskTest, WithdrawingGivesTheCostBackOverTheMainBuildingAndLeavesTheObjectIdle) {
  SetStock(ResourceKind::Wood, 30);
  SetStock(ResourceKind::Stone, 30);
  for (const bool staffed : {false, true}) {
    SCOPED_TRACE(staffed ? "dispatched" : "waiting");
    Handle<JobObject> object = Job(500, 300, 1, 10, 5);
    object->OrderWork();
    EXPECT_EQ(Stock(ResourceKind::Wood), 20);
    EXPECT_TRUE(object->yesIcon->Shown);
    if (staffed) {
      // The first update assigns the worker and the second dispatches the job, which leaves it in
      // progress.
      workers->Update(kStep);
      workers->Update(kStep);
      ASSERT_EQ(workers->inProgress.Count(), 1);
      ASSERT_TRUE(First().busy);
    } else {
      First().busy = 1;  // nobody free: the job waits
      workers->Update(kStep);
      ASSERT_EQ(workers->queue.Count(), 1);
    }
    // Marked as taken by hand, so that the check below shows the withdrawal giving the enter point
    // back.
    object->enterPointTaken[0] = 1;
    // Removes the red marks of the payment; only the green ones of the refund are left to compare.
    ClearMarks();

    object->CancelWork();
    // The job must be gone from wherever it was, and current must not go on naming it.
    EXPECT_TRUE(workers->queue.IsEmpty() && workers->inProgress.IsEmpty() && !workers->current);
    EXPECT_EQ(Stock(ResourceKind::Wood), 30);
    EXPECT_EQ(Stock(ResourceKind::Stone), 30);
    ExpectMarks({{u"+10", Game::kWoodIconBig}, {u"+5", Game::kStoneIconBig}}, Color{0, 255, 0, 255},
                home->x + home->width * 0.5f, home->y);
    EXPECT_FALSE(object->yesIcon->Shown);
    EXPECT_EQ(object->workProgress, -1.0f);
    EXPECT_EQ(object->enterPointTaken[0], 0);
    if (staffed) {
      EXPECT_FALSE(First().busy) << "its worker idles";
    }
    EXPECT_FALSE(First().hold);

    // Nothing left to withdraw: nothing changes.
    ClearMarks();
    // These values differ from what a withdrawal leaves behind (-1 and 0), so a second CancelWork
    // that did anything would show. It must not refund twice either.
    object->workProgress = 0.0f;
    object->enterPointTaken[0] = 1;
    object->CancelWork();
    EXPECT_EQ(object->workProgress, 0.0f);
    EXPECT_EQ(object->enterPointTaken[0], 1);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(Stock(ResourceKind::Wood), 30);
    // In the waiting pass the flag was set by hand with no task behind it, so it is cleared here
    // for the next pass, which needs a free worker.
    First().busy = 0;
  }
}

// People withdrawn from a job before they have set out only drop their tasks: no door opens for a
// worker or a druid that comes out and goes straight back in.
TEST_F(GlobalTaskTest, AJobWithdrawnBeforeItsPeopleSetOutLeavesThemInsideWithoutADoorSound) {
  Handle<Game::Worker> second = Resident();
  Handle<JobObject> object = Job(500, 300, 2);
  Handle<JobObject> cast = Job(560, 300, 1);
  // Has to be set before OrderWork, which chooses between the druid queue and the worker queue by
  // this flag.
  cast->druidJob = 1;
  Handle<Game::DruidHut> hut = Place<Game::DruidHut>(700, 200);
  Handle<Game::Druid> druid = Game::Druid::Create(hut);
  hut->PlaceAtDoor(*druid);
  level->AddObject(druid);  // inside its hut, as a hut's druid is
  hut->druid = druid;
  level->druidHuts.Append(Handle<Game::MapObject>(hut));
  Tick();

  object->OrderWork();
  cast->OrderWork();
  // Updating the queues alone gives the people their tasks without letting them take a step, which
  // is exactly the state before setting out.
  workers->Update(kStep);
  level->druidTasks->Update(kStep);
  ASSERT_EQ(workers->queue[0]->assignedWorkers.Count(), 2);
  ASSERT_EQ(level->druidTasks->queue[0]->assignedWorkers.Count(), 1);
  Game::Human* const people[] = {&First(), second.Get(), druid.Get()};
  std::vector<Point> where;
  for (Game::Human* person : people) {
    ASSERT_EQ(person->outside, 0);
    ASSERT_FALSE(person->runningTasks.IsEmpty());
    where.push_back({person->x, person->y});
  }
  // Plays counts from the start of the game, so the numbers are noted before the withdrawal and
  // compared with those after it.
  const int32_t outs = Plays("building_ppl_out"), ins = Plays("building_ppl_in");

  object->CancelWork();
  cast->CancelWork();
  // 150 steps of 0.017 s are 2.55 s, longer than both the 0.5 s delay and the 2 s of idling, so a
  // late exit would have happened by now.
  Tick(150);  // past the half second between the two workers and the two seconds of idling
  EXPECT_EQ(Plays("building_ppl_out"), outs);
  EXPECT_EQ(Plays("building_ppl_in"), ins);
  for (size_t i = 0; i < std::size(people); ++i) {
    const Game::Human& person = *people[i];
    EXPECT_EQ(person.outside, 0) << i;
    EXPECT_TRUE(person.runningTasks.IsEmpty()) << i;
    EXPECT_FALSE(person.busy) << i << ": free for the next job";
    EXPECT_EQ(person.x, where[i].x) << i;
    EXPECT_EQ(person.y, where[i].y) << i;
  }

  // The next job takes them out as ever.
  object->OrderWork();
  // 120 steps are about 2 s, which leaves room for the second worker, who comes out half a second
  // after the first.
  ASSERT_TRUE(TickUntil([&] { return First().outside && second->outside; }, 120));
  EXPECT_GT(Plays("building_ppl_out"), outs);
}

// The fixture puts the worker aboard by hand, once under way and once at the landing. Withdrawing
// his job must not drop him into the water: on the way he is only noted for release, at the
// landing he leaves at once.
TEST_F(GlobalTaskTest, AWorkerAboardAFerryStaysAboardUntilItDocks) {
  Handle<Game::ShuttleStation> ferry = Place<Game::ShuttleStation>(100, 600);
  for (const bool crossing : {true, false}) {
    Handle<JobObject> object = Job(500, 300, 1);
    object->OrderWork();
    workers->Update(kStep);
    ferry->passenger = Handle<Game::GameObject>::FromIndexCounted(First().selfIndex);
    ferry->underWay = crossing ? 1 : 0;
    object->CancelWork();
    if (crossing) {
      EXPECT_EQ(ferry->passenger.Get(), &First()) << "still aboard";
      EXPECT_TRUE(ferry->releaseOnDock);
      // Does by hand what the noted release is waiting for, so that the next pass begins with an
      // empty ferry.
      ferry->ReleasePassenger();
    } else {
      EXPECT_FALSE(ferry->passenger) << "ashore at once";
    }
  }
}

// ---- Announcing.

TEST_F(GlobalTaskTest, DispatchAnnouncesARepairABuildingADruidJobOrAnyOtherJob) {
  // The objects below differ in just the state that decides the voice: broken or not, being
  // demolished, partly repaired, a druid's job. They can share one spot because each is worked on
  // alone.
  Handle<Game::BuildingObject> ruin = Place<Game::BuildingObject>(500, 300);
  ruin->broken = 1;
  Handle<Game::BuildingObject> site = Place<Game::BuildingObject>(500, 300);
  Handle<Game::BuildingObject> demolished = Place<Game::BuildingObject>(500, 300);
  demolished->broken = 1;
  demolished->demolishing = 1;
  Handle<Game::Bridge> bridge = FromTemplate<Game::Bridge>("Objects\\Bridge_30", 500, 300);
  Handle<Game::Bridge> halfBridge = FromTemplate<Game::Bridge>("Objects\\Bridge_30", 500, 300);
  // A bridge with part of its repair done gets the general voice, while the untouched one above is
  // announced as a repair.
  halfBridge->repairProgress = 0.5f;
  Handle<Game::BrokenTower> tower = FromTemplate<Game::BrokenTower>("Objects\\Buildings\\BrokenTower\\tower_0", 500, 300);
  Handle<Game::ShuttleStation> ferry = Place<Game::ShuttleStation>(500, 300);
  Handle<Game::RopeBridge> ropeBridge = FromTemplate<Game::RopeBridge>("Objects\\RopeBridge_30", 500, 300);
  // Rope bridge and pontoon are both given a stage above 0 but expect different voices: the rope
  // bridge is still announced as a repair, the pontoon is not.
  ropeBridge->stageCounter = 3;
  Handle<Game::Pontoon> pontoon = FromTemplate<Game::Pontoon>("Objects\\Pontoon_30", 500, 300);
  pontoon->stageCounter = 2;
  Handle<JobObject> cast = Job(500, 300, 1);
  cast->druidJob = 1;
  // The one case without a voice; its job is dispatched like the others, but none of the four
  // counts may change.
  Handle<Game::LevelCompletedWorkerZone> zone = Place<Game::LevelCompletedWorkerZone>(500, 300);
  Handle<Game::DruidHut> hut = Place<Game::DruidHut>(700, 200);
  Handle<Game::Druid> druid = Game::Druid::Create(hut);
  level->AddObject(druid);  // on the level as a hut's druid is
  hut->druid = druid;
  level->druidHuts.Append(Handle<Game::MapObject>(hut));

  const struct {
    Game::MapObject* object;
    const char* voice;
  } cases[] = {
      {ruin.Get(), "worker_will_fix"},          {site.Get(), "worker_will_build"},
      {demolished.Get(), "worker_onmyway"},     {bridge.Get(), "worker_will_fix"},
      {halfBridge.Get(), "worker_onmyway"},     {tower.Get(), "worker_will_fix"},
      {ferry.Get(), "worker_will_fix"},         {ropeBridge.Get(), "worker_will_fix"},
      {pontoon.Get(), "worker_onmyway"},        {cast.Get(), "druid_onmyway"},
      {zone.Get(), nullptr},
  };
  const char* voices[] = {"worker_will_fix", "worker_will_build", "druid_onmyway", "worker_onmyway"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.voice ? c.voice : "none");
    int32_t before[4];
    for (int i = 0; i < 4; ++i) before[i] = Plays(voices[i]);
    OrderWorkOn(*c.object, 1, 1);
    Game::GlobalTaskManager& queue = *(c.object->druidJob ? level->druidTasks : level->workerTasks);
    // Two updates for one job: the first staffs it, the second dispatches it, and the voice
    // belongs to the dispatch.
    queue.Update(kStep);
    queue.Update(kStep);
    ASSERT_EQ(queue.inProgress.Count(), 1);
    for (int i = 0; i < 4; ++i) {
      // All four voices are compared each time, so a wrong voice played along with the right one
      // fails as well.
      const bool expected = c.voice && std::string(c.voice) == voices[i];
      EXPECT_EQ(Plays(voices[i]), before[i] + (expected ? 1 : 0)) << voices[i];
    }
    // There is one worker and one druid for all the cases; withdrawing the job frees them for the
    // next.
    queue.CancelTasksFor(Handle<Game::MapObject>::FromIndexCounted(c.object->selfIndex));
  }

  // Not while another tracked voice still plays.
  Game::gGame->ambientSound->trackedSounds.Append(GetSound("worker_build")->Play(false));
  const int32_t before = Plays("worker_will_fix");
  OrderWorkOn(*ruin, 1, 1);
  workers->Update(kStep);
  workers->Update(kStep);
  // Makes sure that the job was dispatched, so the silence checked next comes from the other voice
  // and not from a job still waiting.
  ASSERT_EQ(workers->inProgress.Count(), 1);
  EXPECT_EQ(Plays("worker_will_fix"), before);
}

// ---- Jobs that cannot be staffed.

TEST_F(GlobalTaskTest, AJobThatCannotBeStaffedIsWithdrawnWithALogLineAndPlayGoesOn) {
  // Set once for all cases, since each one ends with a refund: 10 - 4 = 6 on ordering, and 10
  // again after the withdrawal.
  SetStock(ResourceKind::Wood, 10);
  const struct {
    int32_t wanted;
    int32_t startSteps;
    const char* why;
  } cases[] = {
      {1, 0, "no step to start"},
      {0, 1, "wants no worker"},
      {0, 0, "no step to start"},  // the steps are checked first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Handle<JobObject> object = Job(500, 300, 1, 4);
    Handle<JobObject> next = Job(600, 300, 1);
    // Called directly instead of through OrderWork, so that the wanted workers and the start steps
    // can disagree. The second job costs nothing and is in order, to show that the queue carries
    // on behind the bad one.
    OrderWorkOn(*object, c.wanted, c.startSteps);
    next->OrderWork();
    EXPECT_EQ(Stock(ResourceKind::Wood), 6);
    object->enterPointTaken[0] = 1;
    // Earlier cases have logged as well, so the test looks for exactly one line more than before.
    const size_t logged = LogLines().size();

    workers->Update(kStep);
    ASSERT_EQ(workers->queue.Count(), 1) << "withdrawn";
    EXPECT_EQ(workers->queue[0]->object.Get(), next.Get());
    EXPECT_EQ(Stock(ResourceKind::Wood), 10) << "refunded";
    EXPECT_EQ(object->workProgress, -1.0f);
    EXPECT_FALSE(object->yesIcon->Shown);
    EXPECT_EQ(object->enterPointTaken[0], 0);
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), logged + 1);
    EXPECT_NE(lines.back().find(c.why), std::string::npos) << lines.back();

    workers->Update(kStep);
    workers->Update(kStep);
    EXPECT_TRUE(workers->queue.IsEmpty()) << "the next job is served";
    // Gives the only worker back for the next case, as this job is already in progress.
    workers->CancelTasksFor(next);
  }
}

}  // namespace
