#pragma once
// Game::House: a dwelling bought in the shop and built on a building lot, or standing on its lot
// (whole or broken) from the level's start. Six types (0..5; the data names them "house1" ..
// "house6"). A house adds no workers; it produces.
//
// - Production. A built house that is not broken, not iced, has no job ordered, holds nothing and
//   runs no upgrade advances its generation timer by the level's generation speed; at the current
//   row's time_update the timer restarts and, while fewer than slots_number batches have been
//   stored, the row's four profits become the house's pending amounts (ownInfo), the shield with
//   the silver coin shows over it and "building_resource_generation_completed" plays. Since the
//   timer stands while anything is pending, a house with profits holds one batch at a time. Once
//   every goal of the level is met no batch comes and the shield hides. A row of no positive
//   time_update produces nothing.
// - Collecting. A press on a house with a batch waiting (or on its shield) pays the row's collect
//   costs and sends "peoples collect cost" workers to it for "time collect cost" seconds; when the
//   first worker's step ends the batch leaves the house, the worker collects the row's profits
//   (into the stock at once, times the level's profit factor) and carries them home, and
//   "action_collect_resources" earns experience.
// - Upgrades, twice, while the level's "max house level" (an empty cell reads 1) is above the
//   house's level: the next row ("houseNup2", then "houseNup3") is the upgrade's; a press on a house
//   that holds nothing orders it when the stock pays it (a row of no food, wood, stone or silver
//   cost never counts as paid). The upgrade icon shows coloured when it can be paid and no batch
//   waits, grey otherwise. While the first worker builds, each stroke (its animation reaching frame
//   3) makes the house swell to 1.05 and back within 0.125 s; at the end the next row is current,
//   the level goes up one, the first upgrade's goal (38 + type) or the second's (44 + type) counts,
//   "action_upgrade_houseN_2" or "_3" earns experience and "house_upgrade_finish" plays. The level
//   shows as one star (level 2) or two (level 3) over the house.
// - Built or repaired: goal 13 + type counts one, "action_build_houseN" earns experience, the
//   info key loses "broken ", "house_finish" plays. Demolished: goal 25 + type, and
//   "action_demolish_houseN".
// - Chimney smoke while the house stands built, holds nothing and is not frozen.
// - A lot's start building: values 1..6 are houses of types 0..5 standing, 14..19 the same broken
//   (start_buildings.h); the lot adds its record's "deltarefreshtime" to a house's timer.
//
// What the base does (construction, repair, demolition, snow and ice, the work bar, the dust) is
// the building base's (building_object.h). Main thread only; the job callbacks run inside the
// workers' updates.

#include <cstdint>
#include <vector>

#include "data/metadata/metadata_views.h"
#include "game/actors/building_view.h"
#include "game/buildings/building_object.h"
#include "game/gui/info_icon.h"
#include "game/level/goal_item.h"
#include "presentation/game_sound.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

namespace Game {

class House final : public BuildingObject, public GoalTargetView {
 public:
  static constexpr int32_t kTypeCount = 6;
  static constexpr int32_t kTopLevel = 3;

  House() = default;
  ~House() override = default;

  // A new house of that type (0..5); GameError for any other type.
  static Handle<House> Make(int32_t type);
  // The construction step: type and level 1, the icons, the dust, the sound, the template and
  // placement record, the type's row, metadata, snow and decoration pictures and smoke, the first
  // upgrade's goal, the layout, the next row, clickable, the slots and the info key.
  void Init(int32_t type);

  // The building's part, then the icons, the stars, the dust and the smoke join (leave) the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  // The building, its covers and its ice (pulsing while upgraded), then the smoke and the dust.
  void Draw(QuadBatcher& batcher) override;
  // Demolition in demolition mode; a refused click on a lot that cannot take work; the repair of a
  // broken house; the upgrade of one that holds nothing and can be upgraded (else a refused click);
  // else the collect.
  void OrderWork() override;
  void OnBuilt() override;
  void OnDemolished() override;
  // 0 while broken, else the timer's share of the current row's period (0 for a row of none).
  float GenerationProgress() override;

  // BuildingView.
  BuildingClass Class() const override { return BuildingClass::House; }
  // GoalTargetView: a house of its type and level.
  GoalTargetFacts GoalFacts() const override;

  // The next row: level 2's while the house is at level 1, level 3's at level 2, while the level's
  // "max house level" is above the house's level; else none.
  void SelectUpgradeInfo();
  // The level's "max house level" (1..3), an empty cell 1; 1 without a level row.
  int32_t MaxLevel() const;
  // Below the cap, not broken, and the stock pays the next row.
  bool CanUpgrade();
  void OrderUpgrade();
  void OrderCollect();

  // The first worker's callbacks.
  void OnUpgradeStarted(Handle<Task> step);
  void OnUpgradeProgress(Handle<Task> step);
  void OnUpgraded(Handle<Task> step);
  void OnCollectProgress(Handle<Task> step);
  void OnCollected(Handle<Task> step);

  // The coloured upgrade icon when the upgrade can be paid and no batch waits, else the grey one;
  // both hidden without a next row, when `show` is false, the house is broken or frozen, or every
  // goal is met.
  void ShowUpgradeIcon(bool show);
  // The shield and the coin: shown (unless every goal is met) or hidden.
  void ShowCollectIcons(bool show);
  // The level's stars: none at level 1, one at 2, two at 3; both hidden when `show` is false.
  void ShowStars(bool show);

  // Whether any pending amount is 1 or more.
  bool HasPending() const;

  // Fields, in order.
  Handle<Metadata::House> metadata{};  // the type's "HouseN" record: star and upgrade offsets
  Handle<InfoIcon> upgradeIcon{};      // "data\images\gui\icons\upgrade"
  Handle<InfoIcon> upgradeGrayIcon{};  // "data\images\gui\icons\upgrade_gray"
  Array<Handle<InfoIcon>> stars{};     // "data\images\gui\icons\star", twice
  Handle<ParticlesObject> smoke{};     // the chimney's, drawn by the house
  Handle<ParticlesObject> smallDust{};  // the upgrade's, drawn by the house
  uint8_t upgrading{};                 // an upgrade's work runs
  int32_t level = 1;                   // 1 .. 3
  float pulseTime = 99.0f;             // seconds into the building pulse
  int32_t slots = -1;                  // slots_number of the current row
  int32_t storedBatches{};             // batches generated and not yet collected
  ResourceRef<SoundEffect> generationSound{};  // "building_resource_generation_completed"
  Handle<AnimatedInfoIcon> silverIcon{};  // "data\images\gui\resource_icons\silver_big", on the shield
  Handle<AnimatedInfoIcon> shieldIcon{};  // "data\images\gui\icons\shield": a batch waits
  int32_t type{};                         // 0 .. 5

 private:
  // The icons, stars and effects that join and leave the screen with the house.
  std::vector<Handle<GameObject>> ScreenParts() const;
  // One step of production (see the header comment).
  void Generate(float dt);
  void PlaceShield();
  // The goal item of a kind on the level being played; empty without a goals panel.
  static Handle<GoalItem> GoalOf(int32_t kind);
};

}  // namespace Game
