#pragma once
// What the task and actor tests share: an actor and a callback target that write what happens to
// them into one trace, on the least level of level_fixture.h.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/active_object.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "runtime/method_callback.h"
#include "tests/game/actors/level_fixture.h"

namespace actor_test {

using Trace = std::vector<std::string>;

// An actor that writes its step notifications into a trace; busy when the test says so.
class TestActor : public Game::ActiveObject {
 public:
  explicit TestActor(Trace* into = nullptr) : trace(into) {}
  void OnStepStarted(Handle<Game::Task>) override { Note("OnStepStarted"); }
  void OnStepFinished(Handle<Game::Task> step) override {
    Note("OnStepFinished");
    ActiveObject::OnStepFinished(std::move(step));
  }
  void OnQueuedTaskStarted(Handle<Game::Task>) override { Note("OnQueuedTaskStarted"); }
  void OnQueuedTaskFinished(Handle<Game::Task>) override { Note("OnQueuedTaskFinished"); }
  bool IsBusy() const override { return busy; }
  void Note(const char* what) {
    if (trace) trace->push_back(what);
  }

  Trace* trace;
  bool busy = false;
};

// The object a task calls back: each callback writes its name; `then` runs after onFinish.
class Recorder final : public BaseClass {
 public:
  explicit Recorder(Trace* into) : trace(into) {}
  void OnStart(Handle<Game::Task>) { trace->push_back("onStart"); }
  void OnProgress(Handle<Game::Task>) { trace->push_back("onProgress"); }
  void OnFinish(Handle<Game::Task> step) {
    trace->push_back("onFinish");
    if (then) then(step);
  }
  void OnChainStart(Handle<Game::Task>) { trace->push_back("onChainStart"); }
  void OnChainEnd(Handle<Game::Task>) { trace->push_back("onChainEnd"); }

  // Binds the five callbacks of a step to this recorder.
  void Watch(Game::Task& step) const {
    step.onStart = MethodCallback::Bind(selfIndex, &Recorder::OnStart);
    step.onProgress = MethodCallback::Bind(selfIndex, &Recorder::OnProgress);
    step.onFinish = MethodCallback::Bind(selfIndex, &Recorder::OnFinish);
    step.onChainStart = MethodCallback::Bind(selfIndex, &Recorder::OnChainStart);
    step.onChainEnd = MethodCallback::Bind(selfIndex, &Recorder::OnChainEnd);
  }

  Trace* trace;
  std::function<void(Handle<Game::Task>)> then;
};

inline constexpr float kStep = 0.017f;

class ActorFixture : public level_test::LevelFixture {
 protected:
  // An actor on the level at (x, y), without a template unless one is given.
  Handle<TestActor> Actor(float x, float y, Game::ObjectEditor* t = nullptr) {
    Handle<TestActor> actor = Create<TestActor>(&trace);
    actor->x = x;
    actor->y = y;
    actor->objectTemplate = t;
    level->AddObject(actor);
    return actor;
  }
  // A map object on the level whose template has those enter points.
  Handle<Game::MapObject> Target(float x, float y, std::initializer_list<Game::OrientedPoint> enterPoints) {
    return Place<Game::MapObject>(Template(enterPoints), x, y);
  }
  // Runs one task for the actor: BeginTask, the steps `compose` adds, EndTask.
  template <class Compose>
  Handle<Game::Task> Run(TestActor& actor, Compose compose) {
    Handle<Game::Task> task = actor.BeginTask();
    compose(actor);
    actor.EndTask();
    return task;
  }
  // Updates the actor until its tasks are done; the number of updates, or -1 after `limit`.
  int32_t UpdatesUntilIdle(TestActor& actor, int32_t limit = 10000) {
    for (int32_t n = 1; n <= limit; ++n) {
      actor.Update(kStep);
      if (actor.runningTasks.IsEmpty()) return n;
    }
    return -1;
  }
  Trace Take() { return std::exchange(trace, {}); }

  Trace trace;
};

}  // namespace actor_test
