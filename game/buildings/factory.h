#pragma once
// Game::Factory: the base of the production buildings (the farms, the sawmills, the stone pits).
// A factory produces nothing by itself: once it stands, a press orders a collect, and every worker
// of the order works a fixed time inside the building and hands the row's profit to the stock.
//
// The collect cycle, as seen in workProgress:
//   idle       -1; CanCollect holds and a press orders a collect (OrderCollect)
//   ordered     0; the "grab_load" icon, the collect cost paid (its "-N" marks over the main
//               building), the job queued; a right press withdraws it and refunds the cost
//   working     the fraction of the running work step, 0..1; `finishing` for its last 0.3 s
//   back to idle at the end of the FIRST worker's step, which delivers; so a new order can be
//               given while the other workers of the order still work, and each of them delivers
//               the full profit when its own step ends
//
// The order (OrderCollect): per worker of the row's "peoples collect cost", a walk to the building,
// then a timed "action" step at it lasting "time collect cost" / LevelResourceGenerationSpeed (the
// generation bonus's factor when the order is given: a bonus that starts or ends later does not
// change it), then a carry to the main building. Every worker's step calls the three hooks
// (OnCollectStarted, OnCollectProgress, OnCollectFinished), virtual so that a factory class hears
// its own. A worker whose step starts plays "building_ppl_in" and goes inside (not drawn); when it
// ends the worker comes out with "building_ppl_out", takes the row's four profits times
// LevelResourceGain (truncated; Human::CollectResources) with their "+N" marks, and earns
// "action_collect_resources". A row of no working time (0 or below) ends its steps at once, each
// delivering as usual.
//
// A press (OrderWork): an unusable factory answers with the refused click ("cant use that"); in the
// HUD's demolition mode it orders its demolition; an unfinished one its construction; a broken one
// its repair (whatever its lot says); else a collect while none runs. An unusable factory's ring
// is red every step and its tooltip says only "unknown building".
//
// Boost particles sparkle over an idle, fully built, unbroken factory while the generation factor
// is above 1, and stop otherwise.
//
// The classes: each names its values in one FactoryKind (row, template, placement record, info key,
// picture folder, experience keys, goals, finish sound, its index among the production buildings),
// hands it to Init with its layout record, and gets the common construction, completion (OnBuilt:
// the build goal, experience and the finish sound, tracked) and demolition (OnDemolished: the
// destroy goal and experience) from here. To the goals a factory is a production building of its
// index, broken or not, on a lot or not.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/building_view.h"
#include "game/actors/task.h"
#include "game/app/goal_kind.h"
#include "game/app/objects_info.h"
#include "game/buildings/building_object.h"
#include "game/level/goal_item.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

// What a production building class supplies to the common construction, completion and
// demolition.
struct FactoryKind {
  ObjectKind row;                  // its row of the "objects" sheet
  const char* templateName;        // "Objects\Buildings\FoodFactory1", a FoodFactoryEditor
  const char* placementName;       // "Objects\Building\FoodFactory1_", a GameObjectEditor
  const char* infoKey;             // "foodfactory1 info"
  const char* imageFolder;         // "data\images\objects\buildings\foodfactory1\" (with the "\")
  const char* buildExperience;     // "action_build_farm"
  GoalKind buildGoal;
  const char* finishSound;         // "farm_finish"
  const char* demolishExperience;  // "action_demolish_farm"
  GoalKind destroyGoal;
  int32_t productionIndex;  // what the goals know it by: 0 farm, 1 sawmill, 2 stone pit, 3..5 improved
};

class Factory : public BuildingObject, public GoalTargetView {
 public:
  static constexpr float kFinishingTime = 0.3f;  // seconds before the step's end
  static constexpr float kBlendRate = 3.0f;      // of the working picture's fade a second
  static constexpr const char* kCollectIcon = "data\\images\\gui\\icons\\grab_load";

  Factory() = default;
  ~Factory() override = default;

  void Update(float dt) override;
  void OrderWork() override;
  // An unusable factory's tooltip: the one line "unknown building"; else the map object's.
  void FillResourcePanel(const WString& profitTitle, const WString& costTitle) override;
  void ShowHintPanel(float time) override;

  // The common completion and demolition of a production building (see the header comment).
  void OnBuilt() override;
  void OnDemolished() override;

  // GoalTargetView: a production building of its kind's index (a bare factory: a building),
  // broken or not, on a lot or not.
  GoalTargetFacts GoalFacts() const override;

  // BuildingView.
  BuildingClass Class() const override { return BuildingClass::Factory; }
  // No collect running.
  bool CanCollect() override { return workProgress < 0.0f; }

  // Where the classes draw their pictures from: where the building stands (its record's x, y plus
  // its lot's, snapped to the level's grid) on whole pixels, lotRise higher on a lot.
  Point ClipOrigin(float lotRise = 0.0f) const;

  // The factory's own slots.
  virtual void OrderCollect();
  virtual void OnCollectStarted(Handle<Task> step);
  virtual void OnCollectProgress(Handle<Task> step);
  virtual void OnCollectFinished(Handle<Task> step);

  // Fields, in order.
  uint8_t finishing{};  // the running step has kFinishingTime or less left
  ResourceRef<SoundEffect> workSound{};  // the class's work sound; empty without one
  ResourceRef<SoundInstance> workSoundInstance{};
  ResourceRef<SoundEffect> shortWorkSound{};  // played instead when the bonus shortened the step
  ResourceRef<SoundInstance> shortWorkSoundInstance{};
  const FactoryKind* kind{};    // the class's values; null for a bare factory
  Handle<GoalItem> destroyGoal{};  // looked up once, at construction

 protected:
  // The common construction: the template and the placement record looked up (made when missing)
  // and linked, the row, the info key, the layout record and its pictures, and the "snow",
  // "snow_broken" and "decoration" pictures of the class's folder (an unknown picture throws
  // GameError); the destroy goal's item.
  void Init(const FactoryKind& values, Handle<Metadata::BuildingFields> layout);
  // A picture of the class's folder: imageFolder + name; an unknown one throws GameError.
  Handle<Animation> FolderPicture(const char* name) const;
  // Plays a sound at the building and keeps its instance in `slot`.
  void PlayInto(const ResourceRef<SoundEffect>& sound, ResourceRef<SoundInstance>& slot);
  // The start of a work step of `stepSeconds`: shortWorkSound when the generation bonus shortened
  // the step (the row's time above the step's), else workSound, each kept in its slot.
  void PlayWorkSound(float stepSeconds);
  // Stops the engine sound of `slot`, if any, and empties it.
  static void StopLoop(ResourceRef<SoundInstance>& slot);
  // The collect order with its workers' action and the enter point they go to (-1: the path
  // planner picks one).
  void OrderCollectAt(const char* action, int32_t enterPoint);
  // The fade of the working picture: `workBlend` up 3 a second while a step runs and is not
  // finishing, down 3 a second otherwise, within 0..1.
  void FadeWorkBlend(float dt);
  // The offset of a clip of the class's settings record.
  static Point ClipOffset(const Handle<Metadata::Clip>& clip);
};

}  // namespace Game
