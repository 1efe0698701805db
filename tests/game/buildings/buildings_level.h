#pragma once
// What the tests of buildings share: the sample's first level booted whole, its walk map open
// ground, a small test building of the building base with a row of its own, hooks that count,
// more residents for the main building, the stock and the level stepped as its update does.

#include <gtest/gtest.h>

#include <string>

#include "game/actors/global_task.h"
#include "game/actors/worker.h"
#include "game/buildings/building_object.h"
#include "game/buildings/main_building.h"
#include "game/hud/gui.h"
#include "tests/game/actors/people_level.h"

namespace buildings_test {

inline constexpr float kDoorX = 250.0f, kDoorY = 384.0f;  // the sample main building's door

// A building of the base alone, with its own row; it counts its built and demolished calls.
class TestBuilding final : public Game::BuildingObject {
 public:
  TestBuilding() {
    objectInfo = &row;
    infoKey = String("test building");
  }
  void OnBuilt() override {
    ++built;
    BuildingObject::OnBuilt();
  }
  void OnDemolished() override {
    ++demolished;
    BuildingObject::OnDemolished();
  }

  Game::ObjectInfo row;
  int32_t built = 0;
  int32_t demolished = 0;
};

// The other end of a building's hooks.
class HookWatcher final : public Game::GameObject {
 public:
  void OnBuilt(Handle<Game::BuildingObject> /*building*/) { ++built; }
  void OnDemolished(Handle<Game::BuildingObject> /*building*/) { ++demolished; }
  void OnCancelled(Handle<Game::BuildingObject> /*building*/) { ++cancelled; }
  int32_t built = 0, demolished = 0, cancelled = 0;
};

class BuildingsLevel : public people_test::PeopleLevel {
 protected:
  // The tree booted; a fixture of its own may change files of the sample.
  virtual game_test::SampleTree Tree() const { return game_test::SampleKit::FullSample(); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BootLevel(Tree()));
    home = Handle<Game::MainBuilding>::DynamicCast(level->mainBuilding);
    ASSERT_TRUE(home) << "the sample's level places its main building";
    MakeMap();
    gui = Handle<Game::GUI>::DynamicCast(level->gui).Get();
    ASSERT_NE(gui, nullptr);
  }
  void TearDown() override {
    home = nullptr;
    PeopleLevel::TearDown();
  }

  // A test building on the level at (x, y), 40 x 30, one enter point at its position, ready to be
  // clicked (reachable, people enough).
  Handle<TestBuilding> Building(float x, float y) {
    const Handle<Game::MapObject> target = Target(x, y);
    Handle<TestBuilding> made = ::Create<TestBuilding>();
    made->objectTemplate = target->objectTemplate;
    made->x = x;
    made->y = y;
    made->width = 40.0f;
    made->height = 30.0f;
    made->reachable = made->enoughPeople = 1;
    level->RemoveObject(target);
    level->AddObject(made);
    return made;
  }
  Handle<HookWatcher> Watch(Game::BuildingObject& building) {
    Handle<HookWatcher> watcher = ::Create<HookWatcher>();
    building.builtHook = MethodCallback::Bind(watcher->selfIndex, &HookWatcher::OnBuilt);
    building.demolishedHook = MethodCallback::Bind(watcher->selfIndex, &HookWatcher::OnDemolished);
    building.cancelledHook = MethodCallback::Bind(watcher->selfIndex, &HookWatcher::OnCancelled);
    return watcher;
  }
  // One more resident of the main building, inside on its door.
  Handle<Game::Worker> Resident() {
    Handle<Game::Worker> worker = Game::Worker::Create();
    const Point hotSpot = worker->GetHotSpotOffset();
    worker->SetPosition({kDoorX - hotSpot.x, kDoorY - hotSpot.y});
    level->AddObject(worker);
    home->residents.Append(worker);
    return worker;
  }

  void SetStock(Game::ResourceKind kind, int32_t amount) {
    Game::ValueObject& counter = *level->Hud()->Counter(kind);
    counter.change.AnimateTo(counter.change.target + static_cast<float>(amount - counter.Amount()));
  }
  // Keeps the main building's own production out of the counts and gives 100 of every resource.
  void QuietHomeAndFullStock() {
    Game::gGame->objectsInfo[Game::ObjectKind::MainBuilding].timeUpdate = 0.0f;
    for (const auto kind : {Game::ResourceKind::Food, Game::ResourceKind::Wood, Game::ResourceKind::Stone,
                            Game::ResourceKind::Silver}) {
      SetStock(kind, 100);
    }
  }
  // A map object of class T at (x, y) on a template of its own with one enter point at its corner,
  // reached by the level map's checks; not yet on the level.
  template <class T>
  Handle<T> WithEnterPoint(float x, float y) {
    auto made = std::make_unique<Game::ObjectEditor>();
    made->enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    made->checksReachability = 1;
    Handle<T> object = ::Create<T>();
    object->objectTemplate = made.get();
    templates.push_back(std::move(made));
    object->SetPosition({x, y});
    return object;
  }
  void Tick(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) level->Update(people_test::kStep);
  }
  // Ticks until `done`; the ticks taken, or -1 after `limit`.
  template <class Done>
  int32_t TickUntil(Done done, int32_t limit = 3000) {
    for (int32_t n = 1; n <= limit; ++n) {
      Tick();
      if (done()) return n;
    }
    return -1;
  }
  Game::GlobalTaskManager& Jobs() const { return *level->workerTasks; }
  bool OnTheLevel(const Game::GameObject& object) const {
    return level->objects.IndexOf(Handle<Game::GameObject>::FromIndexCounted(object.selfIndex)) >= 0;
  }

  Handle<Game::MainBuilding> home;
  Game::GUI* gui = nullptr;
};

}  // namespace buildings_test
