// The work-order frame of the level objects on the sample's first level with its real job queues,
// workers and druids: a test object that carries its own plan and row, placed through the factory.
// What is paid and when, the walks and chains, whose step calls back, the second press and the
// right press, the work-speed bonus, the druid's cast and its refusals, the finish sound, and the
// bad rows; then the shared pieces the objects draw and count with.
#include "game/objects/work_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/actors/druid.h"
#include "game/actors/worker.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/level_services.h"
#include "game/effects/float_text.h"
#include "game/effects/particles_object.h"
#include "game/objects/road_obstacle.h"
#include "presentation/formatted_text.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ResourceKind;
using Game::Task;
using Game::WorkAfter;
using Game::WorkDuration;
using Game::WorkPlan;
using Game::WorkQueue;
using objects_test::MakeRow;

// Counts matching lines, not matches: a line that holds the text twice adds one. The tests use it
// to check that a message was logged once.
int CountWith(const std::vector<std::string>& lines, const char* text) {
  const auto has = [text](const std::string& line) { return line.find(text) != std::string::npos; };
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), has));
}

// A level object that orders its own plan on its own row, and counts its callbacks.
class TestWork final : public Game::MapObject {
 public:
  // The object's sheet row is its own member, so a test can assign a new row or change one of its
  // fields after placement and the object reads the new values through the same pointer.
  TestWork() {
    objectInfo = &row;
    infoKey = String("test info");
  }
  void ApplyPlacement() override {
    // An object may have no placement, and then it keeps the position it has. The fixed size of 40
    // by 30 puts the middle 20 right of and 15 below the position, which the pointer and particle
    // tests count on.
    if (placement) SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
    width = 40.0f;
    height = 30.0f;
  }
  // Keeps the answer of the latest call only: false when the order was refused, so a test can tell
  // a refusal from a filed job without looking at the queues.
  void OrderWork() override { ordered = Game::OrderStandardWork(*this, plan); }

  // Runs when the first worker's action begins, or once per worker when the plan says so.
  void OnWorkStarted(Handle<Task> /*step*/) {
    ++starts;
    Game::StopTakingClicks(*this);
  }
  void OnWorkProgress(Handle<Task> step) {
    ++progresses;
    lastProgress = Game::ReportProgress(*this, *step);
  }
  // Sets the progress back to the idle value of -1, which the tests read as no work ordered or
  // running. The step's owner is kept so that a test can check whose action ended the work.
  void OnWorkFinished(Handle<Task> step) {
    ++finishes;
    workProgress = -1.0f;
    finishedBy = step->owner;
    Game::PlayFinishSound(*this);
  }
  void OnWalkStarted(Handle<Task> /*step*/) { ++walkStarts; }
  void OnCarried(Handle<Task> /*step*/) { ++carried; }
  // Leaves a mark on both halves of a worker's job: the walk gets the worker's index as its enter
  // point, and the chain gets one more step at its end. Worker 1 thus walks to enter point 1 and
  // ends with "talk".
  void Extend(int32_t worker, Task& walk, Task& chain) {
    extended.push_back(worker);
    walk.enterPointIndex = worker;
    chain.steps.Append(Game::MakeTimedActionTask({}, String("talk"), 0.1f, 0));
  }

  Game::ObjectInfo row = MakeRow({});
  // Left as it is, this plan gives a worker a plain walk and one "action" step as long as the
  // row's time, at work step 1, with callbacks on the first worker alone. The first test pins
  // these defaults; a test that assigns a plan names only what differs.
  WorkPlan<TestWork> plan{};
  bool ordered = false;
  int starts = 0, progresses = 0, finishes = 0, walkStarts = 0, carried = 0;
  float lastProgress = 0.0f;
  Handle<Game::ActiveObject> finishedBy;
  std::vector<int32_t> extended;
};

class WorkOrderTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    // Leaves this set-up as soon as the base one fails fatally, so the class is not registered on
    // a level that was not built.
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    UseClass<TestWork, Game::RoadIceEditor>();  // a kind made with no arguments
  }
  // A test object at (x, y) with enter points at those offsets, reached by the map's checks, on a
  // row of its own.
  Handle<TestWork> Work(int32_t x, int32_t y, std::vector<Game::OrientedPoint> doors,
                        const objects_test::RowValues& row) {
    // The doors are offsets from the object's position: {-40, 0} on an object at 500, 384 is the
    // point 460, 384.
    Game::RoadIceEditor& kind = MakeTemplate<Game::RoadIceEditor>({.enterPoints = std::move(doors)});
    Handle<TestWork> work = Place<TestWork>(kind, x, y);
    // An ASSERT cannot be used in a function that returns a value, so a failed placement is
    // recorded here and the caller gets an empty handle.
    EXPECT_TRUE(work);
    if (!work) return {};
    // The row has to be in place before the tick, because the tick works out the press flags from
    // it.
    work->row = MakeRow(row);
    Tick();  // the flags of the press: reachable, affordable, people enough
    return work;
  }
  Handle<TestWork> Work(const objects_test::RowValues& row) { return Work(500, 384, {{-40, 0, 2}}, row); }
  // The hint's line, as wide as the key's text in the default font.
  static bool Says(const Handle<Game::PopUpWindow>& hint, const char* key) {
    // The hint must exist and be open before its rows are read; a closed hint counts as saying
    // nothing.
    if (!hint || !hint->Open) return false;
    const WString text = Game::gGame->stringsInfo.GetText(key);
    return hint->Rows[0][0]->Layout->Width ==
           Game::FormattedText::Create(std::u16string_view(text.Data()), Game::DefaultFont())->Width;
  }
  // The texts come in the order the level holds the marks, so a comparison also checks the order
  // of payment: wood before stone.
  std::vector<std::u16string> MarkTexts() const {
    std::vector<std::u16string> texts;
    for (const Game::FloatText* mark : OnLevel<Game::FloatText>()) texts.push_back(people_test::MarkText(*mark));
    return texts;
  }
};

// ---- Ordering.

TEST_F(WorkOrderTest, AJobForThreeWorkersPaysAtOnceAndFinishesWhenTheFirstWorkersActionEnds) {
  // Home starts with one resident, so two more make the three workers the row asks for.
  Resident();
  Resident();
  // Three doors, the last far beyond the object: the third worker, the last to set out, has the
  // longest walk.
  Handle<TestWork> work = Work(500, 384, {{-40, 0, 2}, {0, 40, 0}, {240, 0, 6}},
                               {.time = 0.5f, .wood = 5, .stone = 2, .people = 3});
  // Play counts run on from earlier sounds, so the tests note the count first and check the
  // difference.
  const int32_t clicks = Plays("waypoint_click");
  work->OnPress({}, 0);

  ASSERT_TRUE(work->ordered);
  EXPECT_EQ(work->workProgress, 0.0f);
  // The sample starts with 100 of a resource: 100 - 5 leaves 95 wood and 100 - 2 leaves 98 stone.
  // No tick has passed since the press, so the payment belongs to the press itself.
  EXPECT_EQ(Stock(ResourceKind::Wood), 95) << "paid before anyone moves";
  EXPECT_EQ(Stock(ResourceKind::Stone), 98);
  EXPECT_EQ(MarkTexts(), (std::vector<std::u16string>{u"-5", u"-2"}));
  for (const Game::FloatText* mark : OnLevel<Game::FloatText>()) {
    EXPECT_NEAR(mark->x + mark->width * 0.5f, home->x + home->width * 0.5f, 1.0f) << "over the main building";
  }
  EXPECT_EQ(Plays("waypoint_click"), clicks + 1);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // The handle is kept because the job is still read after it has been dispatched, when the
  // assigned workers are known and the queue no longer serves to find it.
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  EXPECT_EQ(job->object, Handle<Game::MapObject>(work));
  EXPECT_EQ(job->druidJob, 0);
  EXPECT_EQ(job->workersWanted, 3);
  EXPECT_EQ(job->paidCost.woodProfit, 5) << "what a withdrawal gives back";
  EXPECT_EQ(job->paidCost.stoneProfit, 2);
  ASSERT_EQ(job->startSteps.Count(), 3);
  ASSERT_EQ(job->followUpTasks.Count(), 3);
  // The two lists run side by side: entry i of the start steps is the walk of worker i, and entry
  // i of the follow-ups is the chain that worker does on arrival.
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Task& walk = *job->startSteps[i];
    EXPECT_EQ(walk.target, Handle<Game::MapObject>(work));
    EXPECT_TRUE(walk.action.IsEmpty()) << "a plain walk";
    ASSERT_EQ(job->followUpTasks[i]->steps.Count(), 1);
    const Task& action = *job->followUpTasks[i]->steps[0];
    EXPECT_EQ(action.action, "action");
    EXPECT_EQ(action.duration, 0.5f);
    EXPECT_EQ(action.workStep, 1);
    EXPECT_EQ(action.currentTarget, Handle<Game::MapObject>(work));
    EXPECT_EQ(action.onStart.IsBound(), i == 0);
    EXPECT_EQ(action.onProgress.IsBound(), i == 0);
    EXPECT_EQ(action.onFinish.IsBound(), i == 0) << "only the first worker calls back";
  }

  // The queue holds the first two at their doors until the third has arrived; then all three work.
  ASSERT_GT(TickUntil([&] { return work->starts > 0; }), 0);
  ASSERT_EQ(job->assignedWorkers.Count(), 3);
  const Game::Human& third = *job->assignedWorkers[2];
  // The object stands at 500 and the third door is 240 to its right, hence 740.
  EXPECT_EQ(HotSpot(third).x, 740.0f) << "at the far door";
  ASSERT_GT(TickUntil([&] { return work->finishes > 0; }), 0);
  EXPECT_EQ(work->finishedBy, Handle<Game::ActiveObject>(job->assignedWorkers[0])) << "the first worker's step";
  EXPECT_EQ(work->starts, 1);
  EXPECT_EQ(work->workProgress, -1.0f);
  // The first worker's action ends the work for the object, but the job stays in progress until
  // the others are done. Only after that do the counts prove that their actions called nothing.
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0);
  EXPECT_EQ(work->finishes, 1) << "the others' actions call nothing";
  EXPECT_EQ(work->starts, 1);
}

TEST_F(WorkOrderTest, ThePlanNamesTheWalkTheQueueTheTrailingStepAndWhoseStepsCallBack) {
  Handle<TestWork> work = Work({.time = 2.0f, .people = 2});
  // Fields not named here keep their defaults, among them the workers' queue and the start and
  // finish callbacks. A null progress callback switches that one off. The duration is a share of
  // the row's time: 0.25 of 2 seconds is 0.5.
  work->plan = {.walk = Game::WorkWalk::Carry,
                .action = "build",
                .duration = WorkDuration::TimeCost(0.25f),
                .speedUp = 0,
                .onProgress = nullptr,
                .startOn = Game::WorkUnits::Every,
                .onWalkStart = &TestWork::OnWalkStarted,
                .after = WorkAfter::CarryHome,
                .onAfterFinish = &TestWork::OnCarried,
                .extend = &TestWork::Extend};
  // Orders directly, without the checks of a press. No tick follows while the job is examined, so
  // it is still in the queue with its steps as they were built.
  work->OrderWork();
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const Game::GlobalTask& job = *Jobs().queue[0];
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(job.startSteps[i]->action, "carry");
    EXPECT_TRUE(job.startSteps[i]->onStart.IsBound()) << "every worker's walk";
    EXPECT_EQ(job.startSteps[i]->enterPointIndex, i) << "the extend hook";
    const Array<Handle<Task>>& steps = job.followUpTasks[i]->steps;
    // The order matters: the plan's action, then the trailing walk, then what the hook appended.
    // The hook therefore gets a chain that already holds the plan's own steps.
    ASSERT_EQ(steps.Count(), 3);
    EXPECT_EQ(steps[0]->action, "build");
    EXPECT_EQ(steps[0]->duration, 0.5f) << "a quarter of the row's time";
    EXPECT_EQ(steps[0]->workStep, 0);
    EXPECT_TRUE(steps[0]->onStart.IsBound()) << "every worker's start";
    EXPECT_FALSE(steps[0]->onProgress.IsBound());
    // Asking for a start callback on every worker does not spread the finish callbacks; these stay
    // with worker 0, on the action and on the trailing walk alike.
    EXPECT_EQ(steps[0]->onFinish.IsBound(), i == 0);
    EXPECT_EQ(steps[1]->action, "carry");
    EXPECT_EQ(steps[1]->target, Handle<Game::MapObject>::DynamicCast(level->mainBuilding));
    EXPECT_EQ(steps[1]->onFinish.IsBound(), i == 0);
    EXPECT_EQ(steps[2]->action, "talk");
  }
  EXPECT_EQ(work->extended, (std::vector<int32_t>{0, 1}));

  // A walk back to the object instead, and the druids' queue with a fixed time.
  Handle<TestWork> other = Work(600, 200, {{-40, 0, 2}}, {.time = 2.0f});
  // The object's own druid flag is set along with the plan's queue, and the filed job is checked
  // for both: it lies in the druids' queue and carries the flag.
  other->druidJob = 1;
  other->plan = {.queue = WorkQueue::Druids,
                 .enterPoint = 0,
                 .duration = WorkDuration::Seconds(3.0f),
                 .after = WorkAfter::BackToObject};
  other->OrderWork();
  ASSERT_EQ(level->druidTasks->queue.Count(), 1);
  const Game::GlobalTask& druids = *level->druidTasks->queue[0];
  EXPECT_EQ(druids.druidJob, 1);
  EXPECT_EQ(druids.startSteps[0]->enterPointIndex, 0) << "the plan's enter point";
  // The fixed 3 seconds win over the 2 seconds of the row.
  EXPECT_EQ(druids.followUpTasks[0]->steps[0]->duration, 3.0f);
  EXPECT_EQ(druids.followUpTasks[0]->steps[1]->target, Handle<Game::MapObject>(other));
}

TEST_F(WorkOrderTest, AJobThatWantsNoWorkerIsWithdrawnWithOneLineAndTheObjectIsIdleAgain) {
  // The order itself is accepted and paid, 100 - 3 = 97. It is the queue that finds on its next
  // step that nobody can be sent, and then the cost comes back and the progress returns to -1.
  Handle<TestWork> work = Work({.wood = 3, .people = 0});
  work->OrderWork();
  EXPECT_EQ(Stock(ResourceKind::Wood), 97);
  Tick();
  EXPECT_TRUE(Jobs().queue.IsEmpty());
  EXPECT_EQ(work->workProgress, -1.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), 100) << "given back";
  EXPECT_EQ(CountWith(LogLines(), "cannot be staffed, so it is withdrawn"), 1);
}

TEST_F(WorkOrderTest, ASecondPressDoesNothingARightPressWithdrawsItsOwnJobAndNoneOnceTheWorkRuns) {
  Resident();
  Handle<TestWork> first = Work({.time = 1.0f, .wood = 4});
  Handle<TestWork> second = Work(600, 200, {{-40, 0, 2}}, {.time = 1.0f, .wood = 6});
  // With one added resident there are two workers. Keeping both busy holds the jobs in the queue,
  // where they can still be withdrawn.
  home->residents[0]->busy = home->residents[1]->busy = 1;  // nobody free: both wait
  first->OnPress({}, 0);
  second->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 2);
  // Tries both ways in, the press and the direct order. The wood stays at 100 - 4 - 6 = 90, so
  // neither way pays a second time.
  second->OnPress({}, 0);
  second->OrderWork();
  EXPECT_EQ(Jobs().queue.Count(), 2) << "never filed twice";
  EXPECT_EQ(Stock(ResourceKind::Wood), 90);

  // A second argument of -1 is the right press and 0 the left one. The 6 wood of this job come
  // back, 90 + 6 = 96, while the other job keeps its place and its cost.
  second->OnPress({}, -1);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  EXPECT_EQ(Jobs().queue[0]->object, Handle<Game::MapObject>(first)) << "its own job went";
  EXPECT_EQ(Stock(ResourceKind::Wood), 96);
  EXPECT_EQ(second->workProgress, -1.0f);

  home->residents[0]->busy = home->residents[1]->busy = 0;
  ASSERT_GT(TickUntil([&] { return first->starts > 0; }), 0);
  // The work has only just started when the wait ends; one more step brings the progress above 0,
  // which shows that the right press below meets running work.
  Tick();
  ASSERT_GT(first->workProgress, 0.0f);
  first->OnPress({}, -1);
  // A withdrawal would have brought the stock to 96 + 4 = 100.
  EXPECT_EQ(Stock(ResourceKind::Wood), 96) << "no refund";
  ASSERT_GT(TickUntil([&] { return first->finishes > 0; }), 0) << "the work goes on";
}

TEST_F(WorkOrderTest, TheWorkSpeedBonusShortensWorkStepsOnly) {
  // The hut and its druid have to stand before the cast time is asked for, because without them
  // there is none to give.
  Handle<Game::DruidHut> hut = DruidHutAt(400, 560);
  ASSERT_TRUE(hut && hut->druid);
  const std::optional<float> cast = Game::CastSeconds();
  ASSERT_TRUE(cast);
  // At a speed of 2 a one-second step with the speed-up takes 0.5 seconds. The "action" step turns
  // the speed-up off and keeps its full second, and the cast keeps the length of its animation.
  Game::LevelWorkSpeed = 2.0f;
  const struct {
    const char* action;
    uint8_t speedUp;
    bool druid;
    float seconds;  // the action's length at the bonus
  } cases[] = {
      {"build", 1, false, 0.5f}, {"pick", 1, false, 0.5f}, {"axe", 1, false, 0.5f},
      {"action", 0, false, 1.0f}, {"cast", 0, true, *cast},
  };
  // The objects of earlier cases stay on the level, so each case gets a spot of its own, 90 lower
  // than the last.
  int32_t y = 150;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Handle<TestWork> work = Work(600, y, {{-40, 0, 2}}, {.time = 1.0f});
    y += 90;
    work->druidJob = c.druid ? 1 : 0;
    work->plan = {.queue = c.druid ? WorkQueue::Druids : WorkQueue::Workers,
                  .action = c.action,
                  .duration = c.druid ? WorkDuration::Cast() : WorkDuration::TimeCost(),
                  .speedUp = c.speedUp};
    work->OrderWork();
    ASSERT_TRUE(work->ordered);
    ASSERT_GT(TickUntil([&] { return work->starts > 0; }), 0);
    // Counting begins when the action has started, so the walk is left out. The tolerance of two
    // steps covers the step in which the start or the finish is noticed.
    const int32_t ticks = TickUntil([&] { return work->finishes > 0; });
    EXPECT_NEAR(static_cast<float>(ticks) * people_test::kStep, c.seconds, 2.0f * people_test::kStep);
    // Waits until both queues have nothing in progress, so that the next case begins with its
    // worker or druid free.
    ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty() && level->druidTasks->inProgress.IsEmpty(); }), 0);
  }
}

// ---- The druid's cast.

TEST_F(WorkOrderTest, ACastLastsTheHutDruidsCastAnimationAndWithoutOneTheClickIsRefused) {
  // The row's 9 seconds are there to be ignored: a cast that took them would show at once in the
  // duration. The press flags are set by hand after the object's tick, so that a refusal comes
  // from the missing hut or druid and not from one of these flags.
  const auto castOrder = [this](int32_t y) {
    Handle<TestWork> work = Work(600, y, {{-40, 0, 2}}, {.time = 9.0f, .wood = 5});
    work->druidJob = 1;
    work->plan = {.queue = WorkQueue::Druids, .action = "cast", .duration = WorkDuration::Cast(), .speedUp = 0};
    work->reachable = work->affordable = work->enoughPeople = work->questPassed = 1;
    return work;
  };
  // The member initialisers read the counters when an object is made, so declaring one takes a
  // snapshot of both sounds.
  struct Sounds {
    int32_t wrong = Plays("wrongclick"), click = Plays("waypoint_click");
  };

  // No hut: the press is refused, nothing paid.
  Handle<TestWork> none = castOrder(150);
  const Sounds before;
  none->OnPress({}, 0);
  EXPECT_FALSE(none->ordered);
  EXPECT_EQ(none->workProgress, -1.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), 100);
  EXPECT_TRUE(level->druidTasks->queue.IsEmpty());
  EXPECT_TRUE(Says(none->noWorkersHint, "no druid huts"));
  EXPECT_EQ(Plays("wrongclick"), before.wrong + 1);
  EXPECT_EQ(Plays("waypoint_click"), before.click) << "a refused press is no click";

  // A hut without its druid: refused too.
  Handle<Game::DruidHut> hut = DruidHutAt(400, 560);
  ASSERT_TRUE(hut && hut->druid);
  // Moving the handle out empties the hut and keeps the druid alive here, to be put back for the
  // last part.
  Handle<Game::Druid> druid = std::move(hut->druid);
  Handle<TestWork> empty = castOrder(250);
  empty->OnPress({}, 0);
  EXPECT_FALSE(empty->ordered);
  EXPECT_TRUE(Says(empty->noWorkersHint, "no druids"));
  EXPECT_EQ(Stock(ResourceKind::Wood), 100);

  // With it: the druid's cast frames times their frame time, whatever the row says.
  hut->druid = druid;
  // Works the length out from the druid's own first "cast" entry, frame count times frame time,
  // and expects exactly that number from CastSeconds and in the filed step.
  const Game::Animation& player = *(*druid->animations.Find("cast"))->entries[0];
  const float frames = static_cast<float>(player.spriteAnimation->FrameCount()) * player.frameTime;
  ASSERT_GT(frames, 0.0f);
  EXPECT_EQ(Game::CastSeconds(), frames);
  Handle<TestWork> cast = castOrder(350);
  cast->OnPress({}, 0);
  ASSERT_TRUE(cast->ordered);
  EXPECT_EQ(Stock(ResourceKind::Wood), 95);
  ASSERT_EQ(level->druidTasks->queue.Count(), 1);
  const Task& step = *level->druidTasks->queue[0]->followUpTasks[0]->steps[0];
  EXPECT_EQ(step.action, "cast");
  EXPECT_EQ(step.duration, frames);
  EXPECT_EQ(step.workStep, 0);
  ASSERT_GT(TickUntil([&] { return cast->finishes > 0; }), 0);
  EXPECT_EQ(cast->finishedBy, Handle<Game::ActiveObject>(druid));
}

// ---- Durations, sounds and rows out of the ordinary.

TEST_F(WorkOrderTest, AStepWithoutTimeReportsMinusOneAndEndsAtOnce) {
  // Zero and a negative time must behave alike: the step ends without a division by its length
  // showing up in the progress, which reads -1.
  for (const float time : {0.0f, -2.0f}) {
    SCOPED_TRACE(time);
    Handle<TestWork> work = Work(600, 200, {{-40, 0, 2}}, {.time = time});
    work->OrderWork();
    ASSERT_GT(TickUntil([&] { return work->finishes > 0; }), 0);
    EXPECT_EQ(work->lastProgress, -1.0f);
    EXPECT_EQ(work->progresses, 1) << "once, at the end";
    // Lets the job run out before the next round places another object on the same spot and needs
    // the worker again.
    ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0);
  }
}

TEST_F(WorkOrderTest, TheFinishSoundWaitsForNoVoice) {
  Handle<TestWork> work = Work({});
  // The sound first plays with no voice running and the call returns true. Then a playing voice is
  // put straight into the tracked sounds, which makes the call return false and leaves the count
  // unchanged.
  const int32_t finishes = Plays("work_finish");
  EXPECT_TRUE(Game::PlayFinishSound(*work));
  EXPECT_EQ(Plays("work_finish"), finishes + 1);
  ResourceRef<SoundInstance> voice = GetSound("no_stone")->Play(false);
  ASSERT_TRUE(voice && voice->IsPlaying());
  Game::gGame->ambientSound->trackedSounds.Append(voice);
  EXPECT_FALSE(Game::PlayFinishSound(*work)) << "a voice still plays";
  EXPECT_EQ(Plays("work_finish"), finishes + 1);
  // Ends the voice so that it does not play on past the test.
  sndStop(voice->sound);
}

TEST_F(WorkOrderTest, NegativeCostsArePaidAsTheyStandAndARowTheSheetLacksIsRefused) {
  // Paying -5 adds to the stock: 100 - (-5) = 105.
  Handle<TestWork> gift = Work({.wood = -5});
  gift->OnPress({}, 0);
  EXPECT_TRUE(gift->ordered);
  EXPECT_EQ(Stock(ResourceKind::Wood), 105);

  Handle<TestWork> rowless = Work(600, 200, {{-40, 0, 2}}, {.wood = 3});
  // Marks the row as not from the sheet after the object's tick. The other flags are set by hand
  // so that the press gets as far as the check of the row.
  rowless->row.fromSheet = 0;
  rowless->reachable = rowless->affordable = rowless->enoughPeople = 1;
  const int32_t clicks = Plays("waypoint_click");
  rowless->OnPress({}, 0);
  EXPECT_FALSE(rowless->ordered);
  EXPECT_EQ(Stock(ResourceKind::Wood), 105) << "nothing paid";
  EXPECT_EQ(Jobs().queue.Count(), 1) << "only the gift's job";
  EXPECT_EQ(rowless->usable, 0);
  EXPECT_TRUE(Says(rowless->cantUseHint, "cant use that"));
  EXPECT_EQ(Plays("waypoint_click"), clicks);
  EXPECT_EQ(CountWith(LogErrors(), "has no row of the objects sheet"), 1);
  // The row is still marked as missing from the sheet; only the plan's demand for a sheet row is
  // dropped. The order then goes through and costs 3, 105 - 3 = 102.
  rowless->plan.sheetRowOnly = 0;  // a building's plan takes the row it holds
  rowless->OrderWork();
  EXPECT_TRUE(rowless->ordered);
  EXPECT_EQ(Stock(ResourceKind::Wood), 102);

  // Compares addresses: the call must hand out the game's own row, not a copy, so that later
  // changes to the sheet are seen through it.
  EXPECT_EQ(Game::SheetRow(Game::ObjectKind::RoadWoods), &Game::gGame->objectsInfo[Game::ObjectKind::RoadWoods]);
  // Caught by hand because the message is checked too: it must name the missing row. Reaching the
  // line after the call is itself a failure.
  try {
    Game::SheetRow(Game::ObjectKind::HungryWoodman);
    ADD_FAILURE() << "the sample's sheet has no \"hungry woodman\"";
  } catch (const GameError& error) {
    EXPECT_STREQ(error.what(), "the objects sheet has no row \"hungry woodman\"");
  }
}

// ---- The shared pieces.

TEST_F(WorkOrderTest, TheGoalPiecesCountOnceAndAGoalIsOpenOnlyWhileItCanBeServed) {
  Handle<TestWork> work = Work({});
  // The woods goal wants 2 and depends on the tree goal, which wants 1. One count on the trees is
  // therefore enough to open the woods.
  const Handle<Game::GoalItem> woods = Goal(Game::GoalKind::RoadWoods, 2, {Game::GoalKind::Tree});
  const Handle<Game::GoalItem> trees = Goal(Game::GoalKind::Tree, 1);
  EXPECT_FALSE(Game::GoalOpen({})) << "no item";
  EXPECT_FALSE(Game::GoalOpen(woods)) << "its prerequisite is not completed";
  EXPECT_TRUE(Game::GoalOpen(trees));

  work->goalItem = trees;
  // Counting lets go of the object's goal item, and that is what makes the second call harmless:
  // it finds no item and the progress stays at 1.
  Game::CountGoal(*work, Handle<Game::GameObject>(work));
  EXPECT_EQ(trees->Progress(), 1);
  EXPECT_FALSE(work->goalItem) << "let go";
  Game::CountGoal(*work, Handle<Game::GameObject>(work));
  EXPECT_EQ(trees->Progress(), 1) << "once";
  // Progress and completion are separate: the count is 1 at once, but the goal is completed only
  // some steps later, and only then does it close and its dependent open.
  ASSERT_GT(TickUntil([&] { return trees->IsCompleted(); }), 0) << "confirmed once its effect arrives";
  EXPECT_FALSE(Game::GoalOpen(trees));
  EXPECT_TRUE(Game::GoalOpen(woods)) << "its prerequisite completed";
}

TEST_F(WorkOrderTest, ALockedObjectTakesNoPointerUntilUnlockedThroughItsOwnSteps) {
  Handle<TestWork> work = Work({});
  // Half of the object's 40 by 30, so the point lies well inside its rectangle.
  const Point middle{work->x + 20.0f, work->y + 15.0f};
  const Handle<Game::GameObject> self(work);
  EXPECT_EQ(level->FindObjectAt(middle), self);
  Game::Lock(*work);
  // The three flags are added to check them together: 0 means none is set and 3 means all are.
  EXPECT_EQ(work->acceptsInput + work->highlightsOnHover + work->interactive, 0);
  // The object's own steps set these flags again, so a lock that only cleared them once would be
  // undone here. Unlocking is checked after steps too, as it is these that bring the flags back.
  Tick(3);
  EXPECT_EQ(work->acceptsInput + work->highlightsOnHover + work->interactive, 0) << "its steps keep it locked";
  EXPECT_NE(level->FindObjectAt(middle), self);
  Game::Unlock(*work);
  Tick(3);
  EXPECT_EQ(work->acceptsInput + work->highlightsOnHover + work->interactive, 3);
  EXPECT_EQ(level->FindObjectAt(middle), self);
}

TEST_F(WorkOrderTest, ObjectsArePairedByTheOrderOfTheirPlacementsAndOfTheClassAsked) {
  const std::vector<Handle<TestWork>> works = {Work(300, 200, {{-40, 0, 2}}, {}), Work(400, 200, {{-40, 0, 2}}, {}),
                                               Work(500, 200, {{-40, 0, 2}}, {}), Work(600, 200, {{-40, 0, 2}}, {})};
  // The first two share order 3, the third stands alone with 4, and the last has -1, the value
  // that means no order.
  const int32_t orders[] = {3, 3, 4, -1};
  for (size_t i = 0; i < works.size(); ++i) works[i]->placement->order = orders[i];
  Handle<Game::MapObject> bare = Target(700, 200);  // no placement: no order
  EXPECT_EQ(Game::PlacementOrder(*bare), -1);
  EXPECT_EQ(Game::PlacementOrder(*works[2]), 4);

  // The last argument leaves out the asking object: order 3 has two holders, and without the first
  // one only the second remains. Left off, both are found.
  const Array<Handle<TestWork>> ofThree = Game::PartnersByOrder<TestWork>(*level, 3, works[0].Get());
  ASSERT_EQ(ofThree.Count(), 1);
  EXPECT_EQ(ofThree[0], works[1]) << "every partner of the same order but itself";
  EXPECT_EQ(Game::PartnersByOrder<TestWork>(*level, 3).Count(), 2);
  EXPECT_EQ(Game::PartnersByOrder<TestWork>(*level, 4).Count(), 1);
  EXPECT_EQ(Game::PartnersByOrder<Game::RoadObstacle>(*level, 3).Count(), 0) << "of the class asked only";
  // Asks for the base class, which the object with order -1 also is, so the empty answer comes
  // from the order and not from the class.
  EXPECT_EQ(Game::PartnersByOrder<Game::MapObject>(*level, -1).Count(), 0) << "no order pairs with nothing";
  EXPECT_EQ(Game::PartnersByOrder<TestWork>(*level, 5).Count(), 0);
}

TEST_F(WorkOrderTest, CompanionsJoinAndLeaveTheScreenWithTheirOwnerAndAShadowIsNeverHit) {
  Handle<TestWork> work = Work({});
  const Handle<Game::AnimationObject> shadow = Game::MakeGroundShadow("data\\images\\objects\\trees\\tree_1\\shadow");
  EXPECT_EQ(shadow->layer, -2);
  EXPECT_EQ(shadow->acceptsInput, 0);
  Game::AttachCompanion(level, shadow);
  EXPECT_TRUE(OnTheLevel(*shadow));
  // Lays the shadow exactly over the object, so that the point tested below is inside both and
  // only the refusal of input keeps the shadow from being hit.
  shadow->SetPosition({work->x, work->y});
  shadow->width = work->width;
  shadow->height = work->height;
  EXPECT_FALSE(level->FindObjectAt({work->x + 1.0f, work->y + 1.0f}) == Handle<Game::GameObject>(shadow));
  // Detaching twice and attaching an empty handle must both pass quietly, so an owner can do
  // either without checking first.
  Game::DetachCompanion(level, shadow);
  Game::DetachCompanion(level, shadow);  // not there: nothing
  Game::AttachCompanion(level, {});
  EXPECT_FALSE(OnTheLevel(*shadow));

  const Handle<Game::ParticlesObject> dust =
      Game::ParticlesObject::Create(String("data\\particles\\build_dust.pyro"));
  Game::KeepWithOwner(*dust, *work);
  // The anchor is the middle of the owner, half of 40 and of 30 from its position.
  EXPECT_EQ(dust->anchorX, work->x + 20.0f);
  EXPECT_EQ(dust->anchorY, work->y + 15.0f);
  EXPECT_FLOAT_EQ(dust->DrawOrderKey(), work->DrawOrderKey() + 1.0f) << "just in front of it";
}

TEST(WorkOrderPieces, AlphasTruncateAndClampAndAnUnknownVariantIsRefused) {
  // The values agree with 255 times the square root of 1 - fade, times the brightness, cut to a
  // whole number. A fade of 0.75 gives 255 * 0.5 = 127.5, so 127. A fade of 0.5 gives 180 even at
  // brightness 2, which counts as 1. A fade below 0 or not a number counts as no fade.
  const struct {
    float fade, brightness;
    uint8_t alpha;
  } removal[] = {{0.0f, 1.0f, 255}, {0.75f, 1.0f, 127}, {0.0f, 0.5f, 127}, {1.0f, 1.0f, 0},
                 {-1.0f, 1.0f, 255}, {0.5f, 2.0f, 180}, {NAN, 1.0f, 255}};
  for (const auto& c : removal) {
    EXPECT_EQ(Game::RemovalAlpha(c.fade, c.brightness), c.alpha) << c.fade << " " << c.brightness;
  }
  // Here 0.5 also gives 127.5 and is cut to 127, and values outside 0 to 1 are held at the ends.
  // Not a number gives 0, the opposite of the removal table.
  const struct {
    float fraction;
    uint8_t alpha;
  } fractions[] = {{0.5f, 127}, {1.0f, 255}, {2.0f, 255}, {-0.5f, 0}, {NAN, 0}};
  for (const auto& c : fractions) EXPECT_EQ(Game::FractionAlpha(c.fraction), c.alpha) << c.fraction;

  struct Look {
    int32_t variant;
    const char* picture;
  };
  // The variants have a gap, so the lookup must match the number and not use it as an index: 10 is
  // the second entry and 3 is none.
  constexpr Look kLooks[] = {{0, "logs"}, {10, "roots"}};
  EXPECT_STREQ(Game::VariantRow(kLooks, 10, "Game::RoadWoods").picture, "roots");
  try {
    Game::VariantRow(kLooks, 3, "Game::RoadWoods");
    ADD_FAILURE() << "variant 3 is none of the table's";
  } catch (const GameError& error) {
    EXPECT_STREQ(error.what(), "Game::RoadWoods has no pictures for the template's variant 3");
  }

  QuadBatcher batcher;
  // The tint must be pure red to count: a blue of 1 is enough to fail it, while an alpha of 128
  // does not.
  for (const auto& [tint, red] : {std::pair{Color{255, 0, 0, 128}, true}, std::pair{Color{255, 255, 255, 255}, false},
                                  std::pair{Color{255, 0, 1, 255}, false}}) {
    batcher.tint = tint;
    EXPECT_EQ(Game::IsRedPass(batcher), red);
  }
}

}  // namespace
