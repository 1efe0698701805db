#pragma once
// Game::WorkersCounter: the row of worker icons beside the main building, one per resident: the
// greyed "data\images\gui\resource_icons\worker_busy" for each, and over it
// "...\worker_free" for as many as wait inside (neither busy nor out on the map). The icons stand
// 100 / residents pixels apart, closer when the busy picture is narrower, but never under 10; a
// building without residents shows nothing. It reads the level's main building each time it draws.
//
//   Handle<Game::WorkersCounter> counter = Game::WorkersCounter::Create();   // by the main building
//   level->AddObject(counter);
//   counter->SetPosition(...);   // the building moves it beside itself every step
//
// Its size is 100 x 20; it sorts and hits by a template of its own. A missing picture throws
// GameError from the constructor.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

namespace Game {

class WorkersCounter final : public GameObject {
 public:
  static constexpr float kWidth = 100.0f;
  static constexpr float kHeight = 20.0f;
  static constexpr int32_t kMinStep = 10;

  WorkersCounter();
  ~WorkersCounter() override = default;
  WorkersCounter(const WorkersCounter&) = delete;
  WorkersCounter& operator=(const WorkersCounter&) = delete;

  static Handle<WorkersCounter> Create() { return ::Create<WorkersCounter>(); }

  // The construction step: its own template, the two pictures, at (0, 0), 100 x 20.
  void Init();
  void Draw(QuadBatcher& batcher) override;

  // The distance between two icons for that many residents and a busy picture that wide.
  static int32_t Step(int32_t count, float busyWidth);

  Handle<Animation> busyImage{};
  Handle<Animation> freeImage{};

 private:
  ObjectEditor ownTemplate_{};
};

}  // namespace Game
