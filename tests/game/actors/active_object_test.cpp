// Game::ActiveObject: walking, turning, the action timer, the callbacks and the task handover.
#include "game/actors/active_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <limits>

#include "runtime/error.h"
#include "tests/game/actors/actor_fixture.h"

namespace {

using actor_test::ActorFixture;
using actor_test::kStep;
using actor_test::Recorder;
using actor_test::TestActor;
using actor_test::Trace;
using Game::ActiveObject;
using Game::OrientedPoint;

// ---- Walking.

TEST_F(ActorFixture, AWalkerCoversWalkSpeedTimesTheStepTimesTheCellsSpeedFactor) {
  // The expected distances fix the speed: 2.975 px in 0.017 s is 175 px a second on '.', and a '2'
  // cell halves it to 1.4875 px. Each fill gets its own map and walker, so nothing carries over.
  for (const char fill : {'.', '2'}) {
    MakeMap({}, fill);
    Handle<TestActor> walker = Actor(100, 100);
    Handle<Game::MapObject> target = Target(300, 100, {{0, 0, 2}});
    Run(*walker, [&](TestActor& a) { a.AddStepTo(target); });
    // A single update both plans the path and moves, so the distance can be read right after it.
    walker->Update(kStep);
    // Within float rounding of the scaled move (a few units in the last place at x = 100).
    EXPECT_NEAR(walker->x - 100.0f, fill == '.' ? 2.975f : 1.4875f, 1e-5f) << "kind " << fill;
    EXPECT_EQ(walker->y, 100.0f);
    EXPECT_EQ(walker->direction, 2);
  }
}

// The planned path is swapped for a hand-made one, so that the waypoints and the pixels between
// them are known exactly.
TEST_F(ActorFixture, AStepPassingSeveralWaypointsVisitsThemInOrderAndCarriesTheRest) {
  MakeMap();
  Handle<TestActor> walker = Actor(100, 100);
  walker->walkSpeed = 1000.0f;  // 17 px in one update
  Handle<Game::MapObject> target = Target(150, 103, {{0, 0, 2}});
  Handle<Game::Task> step;
  Run(*walker, [&](TestActor& a) { step = a.AddStepTo(target); });
  walker->Update(kStep);  // plans and sets out
  // Only after the first update does the step have a path to replace; clearing it earlier would
  // just let the planner fill it.
  step->path.Clear();
  for (PathWaypoint w : {PathWaypoint{105, 100, 1, -1}, PathWaypoint{105, 103, 1, -1}, PathWaypoint{110, 103, 1, -1},
                         PathWaypoint{150, 103, 1, -1}}) {
    step->path.Append(w);
  }
  // The first update has already moved the walker, so it is put back at the start. Heading 4
  // (south) is set so that the later check for 2 (east) proves a turn.
  walker->x = 100;
  walker->y = 100;
  walker->direction = 4;
  walker->Update(kStep);
  // 5 + 3 + 5 pixels to the third waypoint, then 4 of the remaining 17 toward the last.
  EXPECT_FLOAT_EQ(walker->x, 114.0f);
  EXPECT_FLOAT_EQ(walker->y, 103.0f);
  // Waypoints that were reached leave the path; the one approached only part of the way stays at
  // its front.
  EXPECT_EQ(step->path.Count(), 1);
  EXPECT_EQ(walker->direction, 2) << "the partial move heads east";
}

TEST_F(ActorFixture, AGoalReachedAlongASplineIsWalkedAlongTheSpline) {
  // An arch over a river at column 50, whose far end cell holds the goal.
  AddSpline("arch", {{400, 300}, {500, 200}, {600, 300}});
  // Cells are 10 px wide, so the '#' column covers x from 500 to 510 in each row and the spline is
  // the only way across.
  MakeMap(std::vector<std::string>(kGridRows, std::string(50, '.') + "#" + std::string(51, '.')));
  Handle<TestActor> walker = Actor(390, 300);
  Handle<Game::MapObject> target = Target(602, 302, {{0, 0, 4}});
  Handle<Game::Task> step;
  Run(*walker, [&](TestActor& a) { step = a.AddStepTo(target); });
  walker->Update(kStep);
  ASSERT_FALSE(step->path.IsEmpty());
  EXPECT_EQ(step->path[step->path.Count() - 1].linkId, 0) << "the goal keeps the link it is reached by";
  float highest = walker->y;
  // The cap keeps a stuck walker from looping forever. At 2.975 px an update, 200 updates allow
  // about 595 px, while the two straight legs through the spline's points measure about 283 px.
  for (int i = 0; i < 200 && !walker->runningTasks.IsEmpty(); ++i) {
    walker->Update(kStep);
    // Screen y grows downward, so the smallest y is the highest point of the walk.
    highest = std::min(highest, walker->y);
    ASSERT_TRUE(walker->x < 495.0f || walker->x > 515.0f || walker->y < 260.0f) << "straight through the river";
  }
  EXPECT_LT(highest, 230.0f) << "over the arch";
  // Exact equality holds because the walk ends on the enter point itself, 2 px right of and below
  // the spline's end, not on the last spline point.
  EXPECT_EQ(walker->x, 602.0f);
  EXPECT_EQ(walker->y, 302.0f);
}

// Directions count clockwise from 0 (north) through 2 (east) and 4 (south) to 7 (northwest), with
// y growing downward. The second argument is the previous direction, handed back when the move or
// angle gives none.
TEST(ActorDirections, MovesAndAnglesTurnToTheNearestEighthAnExactHalfDown) {
  struct Case {
    Point move;
    int32_t direction;
  };
  const Case moves[] = {{{0, -1}, 0}, {{1, -1}, 1}, {{1, 0}, 2}, {{1, 1}, 3}, {{0, 1}, 4},
                        {{-1, 1}, 5}, {{-1, 0}, 6}, {{-1, -1}, 7}, {{0.01f, -100}, 0}};
  for (const Case& c : moves) EXPECT_EQ(ActiveObject::DirectionOf(c.move, 4), c.direction) << c.move.x << "," << c.move.y;

  const float eighth = kTwoPi / 8.0f;
  // 22.5 degrees lies midway between 0 and 45 and goes to the lower direction; the next larger
  // float already goes to 1.
  EXPECT_EQ(ActiveObject::DirectionOfAngle(kPi / 8.0f, 5), 0) << "exactly 22.5 degrees";
  EXPECT_EQ(ActiveObject::DirectionOfAngle(std::nextafter(kPi / 8.0f, 1.0f), 5), 1);
  // Rounding up here gives an eighth direction, which has to wrap to 0 or it would index past the
  // eight views.
  EXPECT_EQ(ActiveObject::DirectionOfAngle(std::nextafter(kTwoPi, 0.0f), 5), 0) << "just below 360 degrees";
  EXPECT_EQ(ActiveObject::DirectionOfAngle(3.5f * eighth, 5), 3);

  // No direction to tell: the previous one stays (never one outside 0..7).
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Besides zero, NaN and infinity there is a move whose length vanishes: 1e-30 squared is 1e-60,
  // too small for a float.
  for (Point move : {Point{0, 0}, Point{1e-30f, 0}, Point{nan, 1}, Point{inf, 0}}) {
    EXPECT_EQ(ActiveObject::DirectionOf(move, 5), 5) << move.x << "," << move.y;
  }
  // Angles outside one full turn are refused, not wrapped: -1 and 100 radians both keep 5.
  for (float angle : {nan, -1.0f, 100.0f}) EXPECT_EQ(ActiveObject::DirectionOfAngle(angle, 5), 5) << angle;
}

// ---- Callbacks.

TEST_F(ActorFixture, StartsAndFinishesCallBackInOrderAndAWalkingStepStartsTwice) {
  MakeMap();
  Handle<Recorder> recorder = Create<Recorder>(&trace);
  Handle<TestActor> walker = Actor(100, 100);
  // The target is 2 px away, less than the 2.975 px of one update, so the walk ends in the update
  // it begins.
  Handle<Game::MapObject> target = Target(102, 100, {{0, 0, 2}});
  Handle<Game::Task> step;
  Run(*walker, [&](TestActor& a) { step = a.AddActionStep(target, "pick"); });
  // 0.03 s needs two updates: 0.017 falls short and 0.034 reaches it.
  step->duration = 0.03f;
  recorder->Watch(*step);

  walker->Update(kStep);  // sets out, arrives within the step, begins the action
  // The same step reports its start twice, once for the walk and once for the action, so a start
  // callback must bear being called again before any finish.
  EXPECT_EQ(Take(), (Trace{"onStart", "onChainStart", "OnStepStarted", "onStart", "onChainStart", "OnStepStarted",
                           "onProgress"}));
  walker->Update(kStep);
  EXPECT_EQ(Take(), (Trace{"onProgress", "onFinish", "onChainEnd", "OnStepFinished"}));
  // The finished step has left its task, but the emptied task stays in the list and needs one more
  // update to end.
  EXPECT_TRUE(walker->runningTasks[0]->steps.IsEmpty());
  EXPECT_EQ(map->walkingTasks.IndexOf(step), -1) << "off the level map's list";
  walker->Update(kStep);  // the task itself, as a step of its own
  EXPECT_TRUE(walker->runningTasks.IsEmpty());
  EXPECT_EQ(Take(), (Trace{"OnStepStarted", "OnStepFinished"}));

  // A step without target, action or time starts and finishes in one update.
  Run(*walker, [&](TestActor& a) { recorder->Watch(*a.AddStep()); });
  walker->Update(kStep);
  EXPECT_EQ(Take(), (Trace{"onStart", "onChainStart", "OnStepStarted", "onProgress", "onFinish", "onChainEnd",
                           "OnStepFinished"}));
}

TEST_F(ActorFixture, ATimedActionEndsOnTheUpdateItsTimeIsReached) {
  MakeMap();
  Handle<TestActor> worker = Actor(100, 100);
  Handle<Game::OrientedAnimation> pickSet = Game::OrientedAnimation::Create();
  // The set is stored under the action's name, which is how the action finds it.
  worker->animations.Insert("pick", pickSet);
  struct Case {
    float seconds;
    float factor;
    int32_t updates;
  };
  // 2.0 s: 117 x 0.017 = 1.989 < 2.0 <= 118 x 0.017. 3 s at 1.5 times: the same 2 s.
  for (const Case& c : {Case{2.0f, 1.0f, 118}, Case{3.0f, 1.5f, 118}}) {
    worker->workSpeedFactor = c.factor;
    Handle<Game::Task> step;
    Run(*worker, [&](TestActor& a) { step = a.AddTimedStep("pick", c.seconds); });
    // Both cases share this set, so the clock is reset before each run.
    pickSet->clock = 0.0f;
    int32_t n = 0;
    // The timed step has no steps of its own, so in effect the loop runs until the step leaves its
    // task. The update that ends the task itself is not counted.
    while (!step->steps.IsEmpty() || (worker->runningTasks.Count() && worker->runningTasks[0]->steps.Count())) {
      worker->Update(kStep);
      ++n;
      if (n == 50) {
        // The action's set plays 1.5 x the factor as fast once the factor is above 1.
        float clock = 0.0f;
        // The sum is built by the same repeated additions as the clock, to gather the same float
        // rounding. At factor 1.5 one update adds 0.017 x 1.5 x 1.5 = 0.03825 s, about 1.91 s
        // after 50.
        for (int i = 0; i < 50; ++i) clock += c.factor > 1.0f ? kStep * c.factor * 1.5f : kStep;
        EXPECT_FLOAT_EQ(pickSet->clock, clock) << c.seconds;
      }
      ASSERT_LT(n, 1000);
    }
    EXPECT_EQ(n, c.updates) << c.seconds << " s at " << c.factor;
    // Elapsed time stops at the duration: 118 updates add up to 2.006 s, yet the step reports 2.0.
    EXPECT_FLOAT_EQ(step->elapsed, c.seconds);
    worker->Update(kStep);
    EXPECT_TRUE(worker->runningTasks.IsEmpty());
  }
}

// Finishing the last step of a handed-over job raises chainDone and hold. While hold is set the
// step stays in the job and its finish is called on each update, so a finish handler must tolerate
// repeats.
TEST_F(ActorFixture, AHeldStepRepeatsItsFinishUntilTheJobReleasesTheActor) {
  MakeMap();
  Handle<Recorder> recorder = Create<Recorder>(&trace);
  Handle<TestActor> worker = Actor(100, 100);
  Handle<Game::Task> job = Game::MakeStepTask({});
  // With no action and -1 for the time, such a step finishes in the update that starts it, which
  // keeps the count of updates simple.
  Handle<Game::Task> first = Game::MakeTimedActionTask({}, "", -1.0f, 0);
  Handle<Game::Task> last = Game::MakeTimedActionTask({}, "", -1.0f, 0);
  job->steps.Append(first);
  job->steps.Append(last);
  worker->StartTask(job, 0.0f);
  EXPECT_EQ(first->owner, worker);
  EXPECT_EQ(worker->chainDone, 0);
  // Only onFinish is bound, so the traces below hold that callback and the actor's own
  // notifications.
  last->onFinish = MethodCallback::Bind(recorder.Index(), &Recorder::OnFinish);

  worker->Update(kStep);  // the first step
  EXPECT_EQ(worker->hold, 0);
  Take();
  for (int i = 0; i < 3; ++i) {
    worker->Update(kStep);
    EXPECT_EQ(worker->hold, 1);
    EXPECT_EQ(worker->chainDone, 1);
    // The held step starts once; later updates repeat the finish without a new start.
    const Trace expected = i == 0 ? Trace{"OnStepStarted", "onFinish", "OnStepFinished"} : Trace{"onFinish", "OnStepFinished"};
    EXPECT_EQ(Take(), expected) << i;
    EXPECT_EQ(job->steps.Count(), 1) << "held in place";
  }
  worker->hold = 0;  // the job lets go
  // Releasing the hold removes nothing by itself: the finish comes one last time and then the step
  // leaves the job.
  worker->Update(kStep);
  EXPECT_EQ(Take(), (Trace{"onFinish", "OnStepFinished"}));
  EXPECT_TRUE(job->steps.IsEmpty());
  worker->Update(kStep);
  EXPECT_TRUE(worker->runningTasks.IsEmpty());
}

// The callback empties the task list while the actor's update is still working through it, so the
// update must not rely on the list after calling back.
TEST_F(ActorFixture, AFinishCallbackMayClearTheActorsTasks) {
  MakeMap();
  Handle<Recorder> recorder = Create<Recorder>(&trace);
  Handle<TestActor> worker = Actor(100, 100);
  Handle<Game::MapObject> target = Target(102, 100, {{0, 0, 2}});
  Handle<Game::Task> step;
  Run(*worker, [&](TestActor& a) {
    step = a.AddStepTo(target);
    a.AddTimedStep("pick", 1.0f);
  });
  recorder->Watch(*step);
  recorder->then = [&](Handle<Game::Task>) { worker->ClearRunningTasks(); };  // a cancel idles the worker
  worker->Update(kStep);
  EXPECT_TRUE(worker->runningTasks.IsEmpty());
  EXPECT_EQ(map->walkingTasks.Count(), 0);
  EXPECT_EQ(target->enterPointTaken[0], 0) << "the finish freed the enter point";
  worker->Update(kStep);  // nothing left to run
  // The notification for the finished step still follows the clearing callback. Had the second
  // step survived, its OnStepStarted would now be last in the trace.
  EXPECT_EQ(trace.back(), "OnStepFinished");
}

// ---- Composing and handing over.

TEST_F(ActorFixture, TasksAreComposedQueuedAndDroppedWholesale) {
  MakeMap();
  Handle<TestActor> worker = Actor(100, 100);
  // Steps can only be added, and a task ended, between BeginTask and EndTask; outside that pair
  // both calls throw.
  EXPECT_THROW(worker->AddStep(), GameError);
  EXPECT_THROW(worker->EndTask(), GameError);

  Handle<Game::Task> empty = Game::MakeStepTask({});
  // A task without steps is refused before the running list is touched.
  EXPECT_THROW(worker->QueueTask(empty), GameError);
  EXPECT_TRUE(worker->runningTasks.IsEmpty()) << "a refused task leaves the running ones as they were";

  Handle<Game::MapObject> target = Target(400, 100, {{0, 0, 2}});
  Handle<Game::Task> queued = Game::MakeStepTask({});
  queued->steps.Append(Game::MakeTargetTask({}, target));
  queued->steps.Append(Game::MakeTimedActionTask({}, "", -1.0f, 0));
  worker->QueueTask(queued);
  // The steps were made without an owner; queueing gives them the worker, since a step needs an
  // actor to act on.
  EXPECT_EQ(queued->steps[1]->owner, worker);
  EXPECT_EQ(queued->owner, nullptr) << "the task itself keeps its owner";
  worker->Update(kStep);
  EXPECT_EQ(Take(), (Trace{"OnQueuedTaskStarted", "OnStepStarted"}));
  EXPECT_EQ(map->walkingTasks.Count(), 1);
  // The enter point is taken when the walker sets out, not on arrival.
  EXPECT_EQ(target->enterPointTaken[0], 1);

  // A job handed over drops what ran, off the level map's list too.
  worker->StartTask(Game::MakeStepTask({}), 0.0f);
  // StartTask accepts the kind of empty task that QueueTask refused above. The one task left is
  // the new job, as the old one went with its walking step.
  EXPECT_EQ(worker->runningTasks.Count(), 1);
  EXPECT_EQ(map->walkingTasks.Count(), 0);

  Run(*worker, [](TestActor& a) { a.AddStep(); });
  // The hold is raised by hand to show that clearing the tasks also lets go of the actor.
  worker->hold = 1;
  worker->ClearRunningTasks();
  EXPECT_TRUE(worker->runningTasks.IsEmpty());
  EXPECT_EQ(worker->hold, 0);
}

TEST_F(ActorFixture, RemoveTaskTakesATaskAndItsStepsAtEveryDepthOffTheWalkingList) {
  MakeMap();
  Handle<Game::Task> job = Game::MakeStepTask({});
  Handle<Game::Task> inner = Game::MakeStepTask({});
  Handle<Game::Task> leaf = Game::MakeStepTask({});
  Handle<Game::Task> other = Game::MakeStepTask({});
  inner->steps.Append(leaf);
  job->steps.Append(inner);
  // The three related tasks stand next to each other and out of nesting order, so a removal that
  // skips the entry after a deleted one would leave something behind.
  for (const Handle<Game::Task>& t : {other, leaf, job, inner}) map->walkingTasks.Append(t);
  map->RemoveTask(job);
  ASSERT_EQ(map->walkingTasks.Count(), 1);
  EXPECT_EQ(map->walkingTasks[0], other);
}

// Removal from the level has to take the walking step off the map's list too, or the list would
// keep a step whose actor is gone.
TEST_F(ActorFixture, AnActorRemovedFromTheLevelWalksNoMore) {
  MakeMap();
  Handle<TestActor> walker = Actor(100, 100);
  Handle<Game::MapObject> target = Target(400, 100, {{0, 0, 2}});
  Run(*walker, [&](TestActor& a) { a.AddStepTo(target); });
  walker->Update(kStep);
  ASSERT_EQ(map->walkingTasks.Count(), 1);
  level->RemoveObject(walker);
  EXPECT_TRUE(walker->runningTasks.IsEmpty());
  EXPECT_EQ(map->walkingTasks.Count(), 0);
}

// ---- Animation sets.

TEST_F(ActorFixture, TheActionsSetFacesTheEnterPointsWayAndTheSavedSetReturns) {
  MakeMap();
  Handle<TestActor> worker = Actor(100, 100);
  Handle<Game::OrientedAnimation> idle = Game::OrientedAnimation::Create();
  Handle<Game::OrientedAnimation> run = Game::OrientedAnimation::Create();
  Handle<Game::OrientedAnimation> axe = Game::OrientedAnimation::Create();
  worker->animations.Insert("idle", idle);
  worker->animations.Insert("run", run);
  worker->animations.Insert("axe", axe);
  worker->idleAnimationName = "idle";
  worker->walkAnimationName = "run";
  worker->currentAnimation = idle;

  struct Case {
    int32_t orientation;
    int32_t direction;  // after the action begins
  };
  // An orientation outside the eight directions (bad template data) keeps the heading.
  for (const Case& c : {Case{6, 6}, Case{9, 2}, Case{-1, 2}}) {
    worker->x = 100;
    // The tree is 30 px away, about eleven updates of walking, which leaves time to look at the
    // set shown on the way.
    Handle<Game::MapObject> tree = Target(130, 100, {{0, 0, c.orientation}});
    Handle<Game::Task> step;
    Run(*worker, [&](TestActor& a) { step = a.AddActionStep(tree, "axe"); });
    // 0.05 s outlasts the update of arrival, so the checks after the walk still find the action
    // under way.
    step->duration = 0.05f;
    worker->Update(kStep);
    EXPECT_EQ(worker->currentAnimation, axe) << "walking shows the action's own set";
    while (step->walking) worker->Update(kStep);
    EXPECT_EQ(step->savedAnimation, idle) << "the walk ended on the idle set";
    EXPECT_EQ(worker->currentAnimation, axe);
    // The walk east leaves heading 2. Orientation 6 turns the worker west to face the tree, while
    // 9 and -1 leave the 2 in place.
    EXPECT_EQ(worker->direction, c.direction) << c.orientation;
    EXPECT_EQ(axe->direction, c.direction);
    // The helper returns -1 when its limit runs out, so a value of 1 or more means the task really
    // ended.
    EXPECT_GE(UpdatesUntilIdle(*worker), 1);
    EXPECT_EQ(worker->currentAnimation, idle);
  }

  // An action without a set of its own walks with the walking set and keeps the set it has.
  worker->x = 100;
  Handle<Game::MapObject> npc = Target(130, 100, {{0, 0, 6}});
  Run(*worker, [&](TestActor& a) { a.AddActionStep(npc, "talk"); });
  worker->Update(kStep);
  // No set is stored under "talk", so the walk falls back to the one named by walkAnimationName.
  EXPECT_EQ(worker->currentAnimation, run);
  EXPECT_GE(UpdatesUntilIdle(*worker), 1);
  EXPECT_EQ(worker->currentAnimation, idle);
}

}  // namespace
