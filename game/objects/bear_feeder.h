#pragma once
// Game::BearFeeder and Game::BearLevelManager: the feeding troughs of the bear levels, each by the
// cave of its bear, and the level's timer of the bears' visits (type id 37, templates
// "Objects\QuestItems\BearFeeder\bear_feeder_<angle>" and "...\WhiteBearFeeder\white_bear_feeder_<n>").
//
// A trough, through its life:
// - locked (from construction) while the goal "feed and heal bear" (kind 58) has open
//   prerequisites; it takes clicks from the step after they are done;
// - empty: a click orders the workers to carry food into it ("action", the row's "time_cost", not
//   shortened by the work-speed bonus); the food level follows the work, and the food picture fades
//   in over the trough once it passes 0.8;
// - full: 40 s of food, counted only while no work is ordered there; the sparks over it are green
//   down to 20 s, yellow down to 10 s and red below (the colour eases over 2 s), and in its last
//   10 s it takes a refill again; when the time is out the food has spoiled: empty again, no goal;
// - visited (WakeBear, by the manager): bats fly out of the cave ("bats"), and after 0.5 s the bear
//   fades in over 1 s at its record's offset. At a full trough it eats: four eat reports, the food
//   fading from the second, then the bear fades out and the goal counts one when the fade reaches
//   0. At an empty trough it sits, growls ("animal_bear" once, at the growl's frame 14) and goes
//   back; the goal does not count.
// Once the goal is completed every trough locks, and the manager calls no more bears.
//
// Variants (the template's): 0-4 the brown bears by the cave's angle (30, 60, 120, 150, 180; the
// 180-degree cave shows the 60-degree bear with its own bats and offsets), 10-15 the white bears.
// Each reads its settings record ("BearFeeder_30", ... "WhiteBearFeeder_5") for the bear's seat,
// eat and growl offsets from the trough's drawing position; a metadata file without the record
// leaves them at 0. A variant outside the table is refused at construction (GameError; the loader
// leaves the trough out with its log line), as is a missing picture.
//
// The manager: the first trough that joins a level makes it, puts it on the screen and records it
// with the level (LevelServices::SetBearManager); each trough joins its list when it joins the
// screen and leaves it when it leaves. Every 30 s of play (the level's play clock running, the
// goal's prerequisites done, the goal open) it draws troughs at random (RandomInt over its list)
// until one without ordered work comes up and wakes its bear; with none, no bear comes that
// interval. A trough whose bear is still out has no work ordered and may be drawn again: its bear
// is then chosen again from the food level and the appear delay starts again. Leaving the level,
// the manager drops its list.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/game_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class ParticlesObject;

class BearFeeder final : public MapObject {
 public:
  static constexpr float kFoodSeconds = 40.0f;     // a full trough's food before it spoils
  static constexpr float kRefillSeconds = 10.0f;   // the last seconds in which it takes a refill
  static constexpr float kYellowSeconds = 20.0f;   // the sparks turn yellow below this
  static constexpr float kAppearDelay = 0.5f;      // from the bats to the bear's fade-in
  static constexpr float kFoodShows = 0.8f;        // the food picture fades in above this level
  static constexpr float kSparksEase = 2.0f;       // seconds of the sparks' colour change
  static constexpr int32_t kEatReports = 3;        // counted eat cycles; the next one ends the meal
  static constexpr int32_t kGrowlFrame = 14;       // "animal_bear" sounds when the growl reaches it
  static constexpr Color kGreen{0, 255, 0, 255};
  static constexpr Color kYellow{255, 255, 0, 255};
  static constexpr Color kRed{255, 0, 0, 255};
  static constexpr Color kWhite{255, 255, 255, 255};

  // The template's variant chooses the bear (see the header comment); GameError for a variant
  // outside the table or a missing picture.
  explicit BearFeeder(BearFeederEditor* kind);
  ~BearFeeder() override = default;

  void Init(const BearFeederEditor& kind);

  // The map object's; the level's manager (made when the level has none) lists the trough, and the
  // bats and the sparks join the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  // The map object's; the trough leaves the manager's list, the bats and the sparks the screen.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  // From the trough's picture.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  // The carry of the food; refused once the goal is reached.
  void OrderWork() override;

  // A bear comes out (the manager's call).
  void WakeBear();
  // Back to an empty trough, with the goal item again; it takes clicks while its goal takes food.
  void Reset();
  // The bear has eaten: Reset, then the goal counts one.
  void FinishVisit();

  // The food carry's callbacks (work_order.h).
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // The bear's picture now out is the eat picture (for tests and drawing).
  bool BearEats() const { return bear && bear.Get() == eat.Get(); }
  bool BearGrowls() const { return bear && bear.Get() == growl.Get(); }

  // Fields, in order.
  Handle<Animation> picture{};      // the empty trough
  Handle<Animation> fullPicture{};  // the food, faded in over the trough
  Handle<Animation> seat{}, eat{}, growl{};  // the bear's pictures of the variant
  Handle<Animation> bear{};                  // the one shown; empty while no bear is out
  Handle<ParticlesObject> bats{};            // out of the cave at each visit
  Handle<ParticlesObject> sparks{};          // over the food
  AnimatedColor sparksColour{};
  uint8_t leaving{};     // the bear goes back into its cave
  uint8_t goalActive{};  // the trough takes orders for its goal
  int32_t eatCount{};    // eat cycles of this visit
  float bearAlpha{};     // 0..1
  float appearDelay{};   // seconds before a called bear fades in
  float foodAlpha{};     // 0..1
  float foodTimeLeft{};  // seconds before the food spoils
  float foodLevel{};     // 0 empty .. 1 full
  Handle<Metadata::BearFeederSettings> settings{};

 private:
  // The bear's offset from the drawing position for the picture now out.
  Point BearOffset() const;
  // The bear's step once its delay is over: fades, its animation and what it reports.
  void StepBear(float dt);
  // The sparks' colour by the food time left.
  void StepSparksColour();
};

class BearLevelManager final : public GameObject {
 public:
  static constexpr float kVisitInterval = 30.0f;

  explicit BearLevelManager(float interval) : interval(interval) {}
  ~BearLevelManager() override = default;

  static Handle<BearLevelManager> Create(float interval) { return ::Create<BearLevelManager>(interval); }

  // The visits (see the header comment).
  void Update(float dt) override;
  void ReleaseReferences() override { feeders.Clear(); }

  // The trough joins the list once; and leaves it (nothing when it is not listed).
  void Join(Handle<BearFeeder> feeder);
  void Leave(const BearFeeder& feeder);

  Array<Handle<BearFeeder>> feeders{};  // grows by 16
  float interval = kVisitInterval;
  float timer{};
};

}  // namespace Game
