#pragma once
// Game::SnowMan: the snowman of the winter levels (type 135, the catalogue's "Objects\snowman"),
// which workers build in three pieces of work, each turning it into the next stage, until the
// finished figure stands; finishing it counts one for the goal "build snowman" (kind 119).
//
//   stage  picture (under "data\images\objects\questitems\snowman\")  row and text key
//   0      "snowman_0_" + r0, the heap of snow                         "snowman0", "snowman0 info"
//   1      "snowman_1"                                                 "snowman1", "snowman1 info"
//   2      "snowman_2"                                                 "snowman2", "snowman2 info"
//   3      "snowman_3_" + r3, the finished figure; takes no clicks     "snowman2" (unchanged)
//
// r0 and r3, the two random looks, are 0, 1 or 2, drawn from the game's generator when the
// snowman is made (RandomInt(0, 2): r0 first, then r3), so a level replays its looks from its seed.
//
// - A press orders the stage's work (work_order.h): the row's Work cost is paid and its
//   "peopels_cost" workers walk up and work "action" for "time_cost" seconds. Only the first
//   worker's step calls back: at its start the snow dust ("data\particles\snow_dust.pyro" at the
//   record "Objects\SnowMan\Build_dust_0", standalone) rises and the snowman takes no clicks; as it
//   runs the next stage's picture fades in over the current one at alpha trunc(fraction x 255) (the
//   fraction clamped to 0..1: 40 % gives 102); at its end the stage moves on, the dust stops, the
//   snowman takes clicks again (not at stage 3) and "work_finish" plays unless a voice still does.
//   The third stage counts the goal once and lets it go.
// - A withdrawn job (a right press while it waits for its workers) keeps the stage and gives the
//   cost back (MapObject::CancelWork).
// - Pointed out, it shows in the screen's highlight pass only while a pulse runs.
//
// A missing stage picture refuses the construction (GameError naming it; the loader leaves the
// snowman out with a log line). Main thread only; the callbacks run inside the first worker's
// update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class SnowMan final : public MapObject {
 public:
  static constexpr int32_t kFinished = 3;
  static constexpr const char* kPictures = "data\\images\\objects\\questitems\\snowman\\";
  static constexpr const char* kDust = "data\\particles\\snow_dust.pyro";
  static constexpr const char* kDustRecord = "Objects\\SnowMan\\Build_dust_0";

  SnowMan() { Init(); }
  ~SnowMan() override = default;

  // The row and key of stage 0, the four pictures (r0 and r3 drawn), the dust, the goal item of
  // kind 119.
  void Init();

  void ReleaseReferences() override;
  // The rectangle: the stage 0 picture's frame at the placement record's X and Y.
  void ApplyPlacement() override;
  // The map object's; the dust follows the snowman's middle.
  void Update(float dt) override;
  // The current stage at the placement, the next one fading in over it (see the header comment).
  void Draw(QuadBatcher& batcher) override;
  // Orders the current stage's work; nothing once finished.
  void OrderWork() override;

  // The first worker's "action".
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnStageBuilt(Handle<Task> step);

  // Fields, in order.
  Array<Handle<Animation>> stagePictures{};  // index = stage
  Handle<ParticlesObject> dust{};
  float stageFraction{};  // the running work's progress; -1 for a work without a positive time
  int32_t stage{};        // 0 .. 3
  int32_t firstLook{}, lastLook{};  // r0 and r3
};

}  // namespace Game
