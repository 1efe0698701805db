#pragma once
// Game::Ship: the ship on its slipway (type 134, the catalogue's "Objects\ship"), which workers
// build in two pieces of work; finished, it puts to sea along the level's spline "ship_path_" +
// its placement's "order" (order 1: "ship_path_1"), rocking, with a bow wave (Game::BoatWave)
// under it. Finishing it counts one for the goal "build ship" (kind 117).
//
//   stage  drawn (under "data\images\ship\")  faded in over it  row and text key
//   0      "stage_0"                          "stage_1"         "ship stage0", "ship stage0 info"
//   1      "stage_1"                          "stage_2"         "ship stage1", "ship stage1 info"
//   2      "stage_2" (ping-pong), sailing     -                 "ship stage1" (unchanged); no clicks
//
// - A press orders the stage's work (work_plan.h): the row's Work cost is paid and its
//   "peopels_cost" workers walk up and "build" for "time_cost" seconds; at stage 1 each of them
//   then cheers for 5 s, "happy1" or "happy2", one draw of the game's generator per worker (even:
//   "happy1"). Only the first worker's "build" calls back: at its start the two build dusts
//   ("data\particles\build_dust.pyro" at the records "Objects\Ship\Build_dust_0" and "_1",
//   standalone) rise and the ship takes no clicks; as it runs the next stage fades in over the
//   current one at alpha trunc(fraction x 255), the fraction clamped to 0..1; at its end the stage
//   moves on, the dusts stop, the ship takes clicks again (not at stage 2), and "work_finish" plays
//   at the ship whether or not a voice plays, its instance tracked. Stage 2 counts the goal once.
// - A withdrawn job keeps the stage and its fraction and gives the cost back (MapObject::CancelWork).
// - Sailing: the ship's way factor grows by a quarter a second at stage 2 (and would fall as fast
//   before it), so it reaches 50 px/s in 4 s; while the factor is above 0 the wave shows and the
//   ship moves that far along the spline, stopping at its end. Its clickable rectangle stays on the
//   slipway. It rocks by 2 sin(t) px all the while, t starting at a random phase in 0..pi.
// - The wave: turned by the "Ship" record's "WaveRotation" degrees (x 0.01745) plus a half turn,
//   at the placement point plus the sail offset plus "WaveOffset", stepped at 1 / 1.25 of the step,
//   drawn at twice its size about its middle, under the ship.
//
// Refused or missing: a missing stage picture refuses the construction (GameError naming it; the
// loader leaves the ship out with a log line). A level without the ship's spline: it looks for it at
// most once a second and logs that once; finished, it stays on its slipway (the goal counted). A
// "Ship" record that is all zero (left out of the metadata) logs one line and puts the wave at the
// ship's placement point. Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/effects/spline.h"
#include "game/objects/boat_wave.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Ship final : public MapObject {
 public:
  static constexpr int32_t kFinished = 2;
  static constexpr const char* kPictures = "data\\images\\ship\\";
  static constexpr const char* kDust = "data\\particles\\build_dust.pyro";
  static constexpr const char* kPathPrefix = "ship_path_";
  static constexpr float kSailSpeed = 50.0f;   // px/s at full way
  static constexpr float kWayPerSecond = 0.25f;
  static constexpr float kCheerSeconds = 5.0f;
  static constexpr float kPathSearchSeconds = 1.0f;

  Ship() { Init(); }
  ~Ship() override = default;

  // The row and key of stage 0, the three pictures, the dusts, the record, the wave, the goal item.
  void Init();

  void ReleaseReferences() override;
  // The rectangle: the "stage_0" picture's frame at the placement record's X and Y; it stays there.
  void ApplyPlacement() override;
  // The rocking, the path, the sailing, the picture and the wave (see the header comment).
  void Update(float dt) override;
  // The wave, then the stage's picture with the next one fading in over it.
  void Draw(QuadBatcher& batcher) override;
  // Orders the current stage's work; nothing once finished.
  void OrderWork() override;

  // The first worker's "build".
  void OnBuildStarted(Handle<Task> step);
  void OnBuildProgress(Handle<Task> step);
  void OnStageBuilt(Handle<Task> step);
  // Each worker's chain at stage 1: the cheer after the build.
  void AddCheer(int32_t worker, Task& walk, Task& chain);

  // The spline the ship sails along: "ship_path_" + the placement's order.
  String PathName() const;

  // Fields, in order.
  Handle<Metadata::Ship> settings{};
  Handle<BoatWave> wave{};
  Array<Handle<Animation>> stagePictures{};  // index = stage
  Handle<ParticlesObject> dust0{}, dust1{};
  float sailOffsetX{}, sailOffsetY{};  // how far the ship has sailed from its slipway
  Handle<Spline> path{};
  int32_t stage{};        // 0 .. 2
  float stageFraction{};  // the running work's progress; -1 for a work without a positive time
  float bobTime{};
  float sailedDistance{};
  float sailSpeed = kSailSpeed;
  float sailFactor{};      // 0 .. 1, how far under way
  float pathSearchIn{};    // seconds to the next look for a missing path
  uint8_t pathMissingLogged{};
};

}  // namespace Game
