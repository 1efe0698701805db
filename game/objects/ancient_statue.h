#pragma once
// Game::AncientStatue (type 49, the catalogue's "Objects\QuestItems\Statue"): the broken statue of
// a quest level, rebuilt in four stages once all its fragments are found (the goal "collect
// statue fragments", kind 67). Pictures "data\images\objects\questitems\fragmentsofstatue\Freir_00"
// to "..._03", one per stage:
//
//   stage  row, text key                 picture, fading in  the work a click orders
//   0      "Statue_0", "Statue_0 info"   Freir_00, Freir_01  workers carry and "build"
//   1      "Statue_1", "Statue_1 info"   Freir_01, Freir_02  workers carry and "build"
//   2      "Statue_2", "Statue_2 info"   Freir_02, Freir_03  workers carry and "build"
//   3      "Statue_3", "Statue_3 info"   Freir_03            a druid's "cast"
//   4      "Statue_3", "Statue_3 info"   Freir_03            none: it takes no more clicks
//
// - Stage 0 takes no click until the fragments' goal is completed.
// - A press orders the stage's work (work_order.h), paying the stage's row: the workers' "build"
//   lasts "time_cost" seconds and the work-speed bonus shortens it; the druid's cast lasts one run
//   of the "cast" set of the druid of the level's first druid hut, whatever the bonus (without a
//   druid hut the click is refused with "no druid huts"). From its start the statue takes no
//   clicks; the build dust ("data\particles\build_dust.pyro", record "Objects\BuildDust\Particles",
//   standalone, at the statue's middle just in front of it) rises during a build, not during the
//   cast. The next picture fades in with the work at alpha trunc(f x 255).
// - Each stage done: the next row and picture, "work_finish" unless a voice still plays, the dust
//   stops. The fourth done counts the goal "repair statue" (kind 68) once, from the level's main
//   building; then the statue takes no more clicks and its sunshine ("data\particles\SunShine.pyro",
//   record "Objects\AncientStatue\SunShine", on the statue's screen with it) shines over it.
//
// A missing picture refuses the construction (GameError naming it; the loader leaves the statue
// out with a log line). Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class AncientStatue final : public MapObject {
 public:
  static constexpr int32_t kStages = 4;
  static constexpr int32_t kCastStage = 3;

  AncientStatue() { Init(); }
  ~AncientStatue() override = default;

  void Init();

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // The rectangle: the first stage's picture at the placement record's X and Y.
  void ApplyPlacement() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> currentPicture{};
  Handle<Animation> nextPicture{};
  Handle<Animation> stagePictures[kStages]{};
  Handle<ParticlesObject> buildDust{};  // standalone
  int32_t stage{};        // 0 .. 4: the stages done
  float stageProgress{};  // the running stage's fraction, 0 when none runs
  Handle<ParticlesObject> sunshine{};
};

}  // namespace Game
