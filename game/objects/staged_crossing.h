#pragma once
// Game::StagedCrossing: what the pontoon and the rope bridge share, the crossings that workers lay
// or repair in three orders. The classes give their pictures, their drawing and a kind (below);
// the base carries the stages:
//
// - Each order is the work-order frame's: the row's Work costs, its "peopels_cost" workers, "build"
//   for its "time_cost" seconds. The row stays the same, so every stage pays it again. A right
//   press before the first worker starts withdraws the order with its refund, and the stage stays.
// - While a stage is worked on the crossing takes no clicks, the stage's dust rises and `fade`
//   follows the step (elapsed / duration), which the class's drawing fades its next picture by.
// - A stage's end: stageCounter + 1, clickable again, fade 0, the dust stopped; after the first
//   stage the template becomes the one registered under its name + "_b", after the second under
//   that name with "_c" for "_b" (each made empty, with one log line, when the template files lack
//   it), and the next stage's dust is made ("<dust prefix><angle>\BuildDustSmall_b", "..._c"). The
//   blocked-cells variant is stageCounter, so the "_b" template's list 1 and the "_c" template's
//   lists 2 and 3 block the way in turn (a number without a list blocks nothing), and the map is
//   marked again with every walk re-planned.
// - The third stage also counts the kind's goal once, takes no clicks for good, lets a drawn route
//   no longer pass (blocksWay 0) and plays the kind's sound unless a voice still plays.
//
// The job queue reads the stages finished (BuildingView): a job past the second stage is announced
// as a repair. Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/goal_kind.h"
#include "game/effects/particles_object.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class ObjectEditor;

class StagedCrossing : public MapObject, public BuildingView {
 public:
  static constexpr int32_t kStages = 3;
  static constexpr const char* kDust = "data\\particles\\build_dust.pyro";

  // What a class of staged crossing names.
  struct Kind {
    const char* dustPrefix;  // "Objects\Pontoon_": + the angle + "\BuildDustSmall" (+ "_b", "_c")
    GoalKind goal;
    const char* sound;  // at the third stage's end
    // The template of the class's own template class registered under the name (made when absent).
    ObjectEditor* (*stageTemplate)(const String& name);
  };

  ~StagedCrossing() override = default;

  // The dust stops when the crossing leaves the screen.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // The map object's; the dust at the crossing's centre.
  void Update(float dt) override;
  void OrderWork() override;

  // The stage step's callbacks.
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  bool IsComplete() const { return stageCounter >= kStages; }

  // BuildingView.
  int32_t StageCount() const override { return stageCounter; }

  // Fields, in order.
  Handle<ParticlesObject> dust{};  // the current stage's, standalone
  String angleName{};              // names the dust placements
  int32_t stageCounter{};          // stages finished, 0..3
  float fade{};                    // the running stage step's fraction; 0 otherwise
  const Kind* kind{};

 protected:
  // The template, the kind, the info key and the row; GameError for a row the objects sheet lacks.
  StagedCrossing(ObjectEditor* crossingTemplate, const Kind& crossingKind, ObjectKind row, const char* infoKey);
  // The class's Init, once its pictures are made: the angle, blocksWay, the first stage's dust, the
  // goal of the kind and hasGoal.
  void BeginStages(const char* angle);

 private:
  // The dust of the stage about to begin: "...\BuildDustSmall" + suffix.
  void MakeDust(const char* suffix);
  // The template of the next stage, by the current one's name.
  void NextTemplate(const String& name);
};

}  // namespace Game
