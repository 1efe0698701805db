#pragma once
// Game::DruidHut: the druid's home. A building (template "Objects\Buildings\DruidHut", type id 38,
// placement record "Objects\Building\DruidHut", info key "druid hut info", settings row "druid
// hut", layout record "DruidHut" of the buildings' metadata) that the workers put up on a lot,
// repair when it stands broken and demolish like any other; it produces nothing and has no
// upgrades. Druid jobs are done only by the druids of standing huts.
//
// - The druid. A hut that stands (build progress exactly 1, not broken) when it is put on a level
//   screen, or whose building or repair finishes (OnBuilt), makes its druid (Game::Druid, its home
//   the hut), places it with its feet on the hut's door (GetEnterPoint) and puts it on the screen,
//   inside; the hut joins the level's druid huts (Level::druidHuts), whose druids take the druid
//   jobs. Only a finished building or repair earns "action_build_druid_hut" and counts one toward
//   the goal "build druid hut goal info" (kind 60), and plays "house_finish" (tracked); a hut that
//   joins the level standing gets its druid silently. A hut keeps one druid: a second OnBuilt makes
//   none.
// - Demolished (OnDemolished), the hut leaves the level's druid huts and takes its druid off the
//   screen; the druid is homeless and no longer picked for jobs. A job it is on and has not begun
//   to cast (or dig) is withdrawn as a right-press withdraws it (the cost back, its object idle,
//   any other druid of it sent home); a cast it has begun, which no press withdraws either, ends at
//   once with its object's work done. Then the druid drops its tasks, so that nothing it held
//   outlives the level.
// - Clicks: the hut takes them only while broken or unfinished (the repair, the construction
//   resumed); a standing hut ignores them, though the demolition mode still reaches it. For the
//   goal walk it is a druid hut, broken or not.
// - Drawing: the building base's, its snow, moss and decoration covers, its ice.
//
// The hut and its druid hold each other; ReleaseReferences lets go of the druid.
//
// Main thread only.

#include "data/metadata/metadata_views.h"
#include "game/actors/druid.h"
#include "game/actors/human.h"
#include "game/app/game_screen.h"
#include "game/buildings/building_object.h"
#include "game/level/goal_item.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class DruidHut : public BuildingObject, public GoalTargetView {
 public:
  // Not built, without a druid or pictures: a building with the hut's info key and settings row.
  DruidHut();
  ~DruidHut() override = default;

  // A new hut, set up by Init.
  static Handle<DruidHut> Make();
  // The template and placement record from the registry, the cover pictures, the layout record.
  void Init();

  // The building's, then, when the hut stands, its druid on the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // The building's step; clicks only while broken or unfinished.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Built or repaired: the info key loses its "broken ", experience, the goal, the druid, the sound.
  void OnBuilt() override;
  // Out of the druid huts; the druid off the level.
  void OnDemolished() override;

  // BuildingView: the hut's druid.
  Handle<Human> HutDruid() const override { return druid; }
  // GoalTargetView: a druid hut, broken or not, on a lot or not.
  GoalTargetFacts GoalFacts() const override;

  // Fields, in order.
  Handle<Druid> druid{};                  // empty while the hut has none
  Handle<Metadata::DruidHut> metadata{};  // the "DruidHut" layout record

 private:
  // Makes the druid at the door, puts it on the screen and the hut among the level's druid huts;
  // nothing when the hut has one.
  void PutDruidOn(GameScreen& screen);
};

}  // namespace Game
