#pragma once
// Game::BuildingObject: the base of every building on a level (the main building, houses, the
// factories, the druid's hut). It carries what all buildings share: being built by workers,
// repaired when it stands broken, demolished in the HUD's demolition mode, its pictures rising and
// sinking meanwhile, its covers of snow, moss and ice, and its Christmas decorations.
//
// States, from broken, demolishing, buildProgress (0..1) and the map object's workProgress:
//   placed, construction ordered    not broken, build 0, work 0
//   under construction              build rising with the first worker's "build" step, work 0..1
//   standing                        build 1, work -1 (or a job of the building class)
//   broken                          broken, build kept, work -1; a press orders the repair
//   demolition ordered / running    demolishing, build 1 falling to 0 with the "demolish" step
//   removed                         removeRequested: the screen takes it off; the object lives on
//
// Jobs (OrderConstruction, OrderRepair, OrderDemolition), each a plan of the work order
// (game/actors/work_plan.h) on the row the building holds: the panels reset and work 0, the row's
// Work (construction, repair) or Demolition cost paid over the main building, then one job in the
// level's workers' queue: per worker a walk to the building and a timed "build" (time_cost) or
// "demolish" (demolition_time_cost, then a carry home) at it; only the first worker's step calls
// back, so it alone drives the progress and the payout. The payout of a demolition is the row's
// four demolition profits plus what the building still holds (ownInfo's profits), handed to that
// worker through CollectResources.
//
// Unfinished (IsUnfinished): not broken, build progress below 1 and no job, what a construction
// withdrawn after it had started leaves (the blizzard withdraws one). Every building class's
// OrderWork checks it before its own work (collect, upgrade), and the map object's checks read the
// Work row for it as for a broken building: a press orders the construction again, the Work cost
// paid again (the withdrawal refunded it), the build running its full time from 0. The druid hut
// takes presses while broken or unfinished.
//
// CancelWork withdraws the building's job (the queue gives the cost back); a construction that no
// worker had started gives the building up (removed, OnDemolished); the cancelled hook fires. A
// building held ordered (work 0) by another object's job, with none of its own, only tells the
// cancelled hook, so that the holder withdraws its job.
//
// Ice: the level's blizzard sets `frozen`; ice grows 1 a second while frozen and melts 0.05 a
// second after. While frozen or above 0.25 of ice the building is neither usable nor demolishable;
// while it melts above 0.25 the melting icon and three ice-water effects show. A quest that holds
// it (`heldUnusable`) keeps it unusable as well, whatever its ice.
//
// Hooks (builtHook, demolishedHook, cancelledHook): a member function of another object (the lot,
// a quest object), called with the building; an unbound hook is skipped.
//
// The building place under a building (`buildPlace`, the lot) is optional: without one the
// building stands at its own placement record, gives no decorations and no lights, and the
// operations that touch a lot skip it. What only the lot knows it answers through BuildPlaceLink.
//
// The building classes call InitCommon from their construction step, the default OnBuilt and
// OnDemolished from their overrides, and DrawCoversAndLights and DrawIce after Draw. Main thread
// only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/building_view.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/gui/info_icon.h"
#include "game/gui/progress_bar.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/curves.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

namespace Game {

class BuildingObject : public MapObject, public BuildingView {
 public:
  static constexpr float kIceUnusable = 0.25f;  // above it a building is iced
  static constexpr float kFreezeRate = 1.0f;    // ice per second while frozen
  static constexpr float kMeltRate = 0.05f;     // ice per second after

  BuildingObject() { InitCommon(); }
  ~BuildingObject() override = default;

  // What every building's construction runs: not built, not being demolished, usable and
  // demolishable, highlighted under the pointer, a building; the builds icon, the work bar, the
  // dust, boost and upgrade particles, the completed sound, the ice picture, the ice water and the
  // melting icon.
  void InitCommon();

  // The map object's part; the level record becomes the own copy's source; the bar, the melting
  // icon and the upgrade particles join the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  // The level record again; the standalone effects stopped; the map object's part; the level map
  // refreshed; the three leave.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  // Position from the placement record (plus the lot's, snapped); size of the finished picture.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  // Demolition in demolition mode, else the construction of an unfinished building, else the
  // repair of a broken one (see the header comment).
  void OrderWork() override;
  void CancelWork() override;

  // The building's own slots.
  virtual void OnBuilt();
  virtual void OnDemolished();
  virtual bool CanBuild() { return true; }

  // BuildingView.
  bool IsBroken() const override { return broken != 0; }
  bool IsUnfinished() const override { return !broken && buildProgress < 1.0f && workProgress < 0.0f; }
  bool IsBeingDemolished() const override { return demolishing != 0; }
  float BuildProgress() const override { return buildProgress; }
  Handle<MapObject> BuildingPlace() const override { return buildPlace; }
  bool CanCollect() override { return true; }
  float GenerationProgress() override { return 0.0f; }

  // The jobs (see the header comment).
  void OrderConstruction();
  void OrderRepair();
  void OrderDemolition();
  // Broken, and the text key "broken " + the old one.
  void MarkBroken();
  // Frozen, or more ice than kIceUnusable.
  bool IsIced() const { return frozen || ice > kIceUnusable; }
  // Where workers come out and go in: the placement record's X, Y (plus the lot's), plus the
  // template's first enter point.
  IntPoint GetEnterPoint() const;
  // Places a walker that lives here (a worker, a druid) with its feet, its hot spot, on the door.
  void PlaceAtDoor(GameObject& walker) const;
  // The snow and moss flags: the lot's record's or the building's own.
  bool HasSnow() const;
  bool HasMoss() const;

  // The passes each building class's Draw runs after Draw, in this order.
  void DrawCoversAndLights(QuadBatcher& batcher);
  void DrawIce(QuadBatcher& batcher);

  // The first worker's callbacks.
  void OnBuildProgress(Handle<Task> step);
  void OnConstructionFinished(Handle<Task> step);
  void OnDemolitionStarted(Handle<Task> step);
  void OnDemolitionProgress(Handle<Task> step);
  void OnDemolitionFinished(Handle<Task> step);
  void OnRepairFinished(Handle<Task> step);

  // Fields, in order.
  GameObjectEditor* levelRecord{};  // the record the level gave; the building works on ownRecord
  GameObjectEditor ownRecord{};     // its copy, the placement record while on a screen
  Handle<Metadata::BuildingFields> fields{};  // the building's layout record
  Handle<MapObject> buildPlace{};             // the lot (a Game::BuildPlace) under it; empty for none
  Handle<ParticlesObject> buildDust{};        // standalone
  Handle<ParticlesObject> upgradeParticles{};  // drawn by the building
  ResourceRef<SoundEffect> completedSound{};   // "building_upgrade_completed"
  uint8_t broken{};       // stands broken until repaired
  uint8_t demolishing{};  // a demolition has started and not ended
  float buildProgress{};  // 0..1: how much of the building stands
  float workBlend{};      // the production classes' fade of their working picture
  float hoverLevel{};     // 0..1, up 6 a second under the pointer
  float generationTimer{};  // seconds into the production period (houses, the main building)
  Handle<ProgressBar> workBar{};  // "work_progress_bar", layer 4
  float snowFade{};               // 0..1, the snow cover's alpha
  Handle<Animation> snowCover{};        // set by the building class
  Handle<Animation> mossCover{};        // set by the building class
  Handle<Animation> brokenSnowCover{};  // set by the building class
  uint8_t frozen{};                     // set and cleared by the level's blizzard
  uint8_t heldUnusable{};               // a quest keeps it unusable (the winter miner's stone pits)
  Handle<Animation> icePicture{};       // "woodfactory1\ice" for every building
  float ice{};                          // 0..1
  Handle<ParticlesObject> iceWater[3]{};  // standalone
  Handle<MeltingIcon> meltingIcon{};
  MethodCallback builtHook{};       // construction or repair ended
  MethodCallback demolishedHook{};  // from the default OnDemolished
  Handle<Animation> decorations{};  // the Christmas decorations, set by the building class
  float clock{};                    // seconds; the lights blink on it
  MethodCallback cancelledHook{};   // CancelWork withdrew a job
  Handle<ParticlesObject> boostParticles{};  // standalone; the production bonus's sparkle
  // The layout's pictures, made on first use.
  Handle<Animation> image{};          // "Image": the finished building
  Handle<Animation> brokenImage{};    // "Broken"
  Handle<Animation> nullPhase{};      // "NullPhase": the foundation
  Handle<Animation> nullPhaseFlag{};  // "NullPhaseFlag": its flag
  Handle<Animation> decorLight{};     // "DecorLight"'s "Light"

 protected:
  // The building class's layout record, and its pictures with it; then the size.
  void SetFields(Handle<Metadata::BuildingFields> layout);
  // The screen given, else the game's current one (null without either).
  static GameScreen* ScreenOr(const Handle<GameScreen>& screen);
  // The lot's placement record; null without a lot or record.
  const GameObjectEditor* LotRecord() const;
  // The hot spot: position + size x the template's hot spot fractions.
  Point HotSpot() const;
  // Places and starts the upgrade particles over the building (OnBuilt, the upgrades).
  void RestartUpgradeParticles();
  // Plays a sound at the building and hands it to the ambient sound manager's tracked sounds.
  void PlayTracked(const char* name);

  // The upgrade's parts that the main building and the houses share.
  // The upgrade's dust just in front of the building, over the lot's middle (the building's own
  // without a lot), started at once.
  void StartUpgradeDust(ParticlesObject& dust);
  // The coloured and the grey upgrade icon just in front of the building, by its hot spot moved by
  // the layout's UpOffset.
  void PlaceUpgradeIcons(InfoIcon& coloured, InfoIcon& grey, const MetadataNative::IntPoint& up);
  // The batcher's transform, scaled about the building's middle by the building pulse at
  // `pulseTime` (seconds since the last stroke); gives the transform before, to restore.
  Matrix3 BeginPulse(QuadBatcher& batcher, float pulseTime) const;

 private:
  // Frees the lot: no building, usable, highlighted, its places free.
  void FreeLot();
  // The building leaves play: the lot freed, removed, not demolishing, OnDemolished.
  void GiveUp();
  void PlaceIcons();
  void UpdateWorkBar();
};

// The top left of an animation's drawn box relative to its origin (where an icon's picture
// starts); (0, 0) without a picture.
Point PictureOffset(const Animation* picture);

// The frame of the "build" set at which a worker's stroke lands.
inline constexpr int32_t kStrokeFrame = 3;
// Whether the step's worker has just struck: its animation has just reached the stroke's frame.
bool HasJustStruck(const Task& step);

// Whether the level's stock can pay the building's next row (upgradeInfo): false without one and
// for a row of no food, wood, stone or silver cost.
bool CanAffordUpgrade(const MapObject& building);

// Draws the bottom `fraction` (0..1) of an animation's current frame, its frame placed at
// `position` (plus the record's offset): the part of each piece below the line at
// position.y + (1 - fraction) x the frame's real height. What rises from a building's foundation.
void DrawBottomPart(QuadBatcher& batcher, Animation& animation, Point position, float fraction, Color colour);

}  // namespace Game
