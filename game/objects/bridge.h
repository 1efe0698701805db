#pragma once
// Game::Bridge (type id 7): every crossing that workers repair so that the way through opens:
// wooden bridges, long bridges, decks, stairs, two styles of fence, stone bridges, small stone
// bridges and the ship place. The template's variant alone says which kind of crossing it is and
// at which angle it is drawn (A runs 0, 30, 45, 60, 90, 120, 135, 150 within a group of eight):
//
//   variant    kind                pictures under data\images\objects\  row                  goal
//   1..8       bridge              bridges\bridge\bridge_A               "bridge"             4
//   11..18     long bridge         bridges\longbridge\port_A             "long_bridge"        5
//   21..28     deck                bridges\deck\floor_A                  "deck"               7
//   31..39     stair               bridges\stair\stair_S               "stair"              6
//   100..107   fence               fence\Fence_A                         "fence"              54
//   108        fence               fence\Fence_0                         "fence"              54
//   109        big fence           fence\Fence_90                        "big fence"          54
//   110..117   big fence           fence\Fence2_A                        "big fence"          54
//   201..208   stone bridge        bridges\stonebridge\Stone_bridge_A    "stone bridge"       4
//   211..218   small stone bridge  bridges\stonebridgesmall\Stone_bridge_small_A
//                                                                        "stone bridge small" 4
//   250        ship place          bridges\shipplace\ship_place_45       "ship place"         none
//
// Each kind has its repaired picture and the same name with "_broken"; bridges and both stone
// bridges also a "_snow" cover, drawn over the repaired crossing on a snowy placement. The stairs
// run over 0, 30, 45, 60, 90, 120, 135, 150, 180; those at 0 to 60 (31..34) show the pictures of
// 180 to 120 (S) mirrored, the others their own. The build dust is
// "data\particles\build_dust_small.pyro" placed by "Objects\BuildDustSmall\<picture's title>"
// (the stairs 36..39 by "..._2"). Bridges and long bridges light lanterns at night from their
// "Bridges" record (Bridge_A, LongBridge_A: "LightSources"); a stair shows a second selection
// ring moved by its "StairSelectionOffset<angle>" record.
//
// - Broken (the placement's "broken" flag, set unless the level says otherwise): the broken
//   picture; its template's first blocked-point list blocks the way, a drawn route passes it
//   (blocksWay), it takes clicks and counts toward its kind's goal; the work icon is
//   "data\images\gui\icons\builds_load" at fractions (0.5, 0.0), big rings for bridges, long and
//   stone bridges and the ship place.
// - Repairing: a click orders the repair through the work-order frame: the row's Work costs, its
//   "peopels_cost" workers, "build" for its "time_cost". Once the first worker's step starts the
//   crossing takes no clicks and no ring, the dust rises, and the repaired picture fades in with
//   the step (alpha trunc(f x 255)) over the broken one fading out (1 - f).
// - Repaired (FinishRepair, in the step the repair ends): the template's second list, the map
//   marked again and every walk re-planned, so a route across exists in that step; the goal counted
//   once; the kind's experience and sound ("bridge_ready" for bridges, decks and stone bridges,
//   "work_finish" for stairs and fences; the ship place neither); the dust stopped. It takes no
//   clicks again. The lanterns come on over one second once the dust has died out (alpha
//   trunc(fade x 255) in their record's colour, drawn into the night's darkness); none while the
//   repair is below 1.
// - Placed with "broken" clear: repaired from its first frame (passable, intact at full alpha, no
//   goal, no clicks, lanterns over its first second). With "decor": no clicks and no goal for good,
//   as broken or repaired as the "broken" flag left it (a broken decor crossing blocks for good).
// - Broken again (Break, an earthquake on a sheep level): blocks, takes clicks and lets a route
//   pass as a broken crossing; its goal item is empty by then, so a second repair counts nothing.
//   The caller refreshes the map once after its breaks.
//
// Refused at construction (GameError, the loader leaves it out with its line): a variant outside the
// table (no pictures, no dust; 29 and 30 would be stairs without settings), a missing picture, a
// row the objects sheet lacks. A "Bridges" record without "LightSources" lights nothing; one the
// metadata file leaves out reads as empty.
//
// The job queue reads the repair progress (BuildingView): 0 until the repair begins, so the job is
// announced as a repair. Main thread only; the repair's callbacks run inside the first worker's
// update.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/building_view.h"
#include "game/actors/map_object.h"
#include "game/actors/object_selection.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

// What a kind of crossing is worth and says, by the range of its variant (bridge.cpp).
struct CrossingKind;

class Bridge final : public MapObject, public BuildingView {
 public:
  static constexpr uint32_t kBrokenCells = 0;    // the template's list while broken
  static constexpr uint32_t kRepairedCells = 1;  // once repaired
  static constexpr const char* kWorkIcon = "data\\images\\gui\\icons\\builds_load";
  static constexpr const char* kDust = "data\\particles\\build_dust_small.pyro";

  Bridge(BridgeEditor* crossingTemplate, GameObjectEditor* placementRecord);
  ~Bridge() override = default;

  // Pictures, dust, records and the kind by the variant; the broken state; then the placement's
  // "broken" and "decor" flags in that order (see the header comment).
  void Init(BridgeEditor* crossingTemplate, GameObjectEditor* placementRecord);

  // The map object's, then a stair's second ring joins or leaves the game's current screen; the
  // dust stops when the crossing leaves.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // The map object's; a stair's second ring copies the marker; the lanterns' fade and frames.
  void Update(float dt) override;
  // At the placement record's X and Y plus the repaired picture's box, the box's size.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  // The lanterns into the darkness map, while repaired.
  void DrawLight(QuadBatcher& batcher) override;
  void OrderWork() override;

  // The repair step's callbacks: clicks and ring off, dust up; the fraction; the finish.
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void FinishRepair(Handle<Task> step);

  // Broken again (see the header comment); the map is the caller's to refresh.
  void Break();

  const CrossingKind& Kind() const { return *kind; }
  bool IsStair() const;
  // A fence of either style (template variants 100 to 117), which an earthquake may break.
  bool IsFence() const;
  // Placed as scenery (the placement's "decor" flag): never worked on, never broken again.
  bool IsDecor() const { return placement && placement->decor; }

  // BuildingView.
  float RepairProgress() const override { return repairProgress; }

  // Fields, in order.
  Handle<Animation> intactPicture{};  // the repaired crossing; sizes the object
  Handle<Animation> brokenPicture{};
  Handle<ObjectSelection> stairSelection{};  // a stair's second ring
  Handle<ParticlesObject> buildDust{};       // standalone
  float repairProgress{};                    // 0 broken, the step's fraction while repaired, 1 repaired
  Handle<Metadata::Bridge> settings{};       // the lanterns of bridges and long bridges
  float lightFade{};                         // 0..1
  Handle<Metadata::StairSettings> stairSettings{};
  Handle<Animation> snowPicture{};  // over the repaired crossing on a snowy placement; not every kind
  const CrossingKind* kind{};
};

}  // namespace Game
