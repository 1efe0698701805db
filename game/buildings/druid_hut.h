#pragma once
// Game::DruidHut: the druid's home, a building that the workers put up and in which a druid then
// lives. For now the least the druids need: a building (template "Objects\Buildings\DruidHut",
// type id 38, info key "druid hut info", settings row "druid hut") that keeps one druid once it
// stands. The hut's pictures, building, repair and demolition come with the buildings.
//
// - The druid. A hut that stands (build progress exactly 1, not broken) when it is put on a level
//   screen, or whose building finishes (OnBuilt), makes its druid (Game::Druid, its home the hut),
//   places it with its feet on the hut's door (GetEnterPoint) and puts it on the screen, inside;
//   the hut joins the level's druid huts (Level::druidHuts), whose druids take the druid jobs.
//   A hut makes one druid in its life on a screen: a second OnBuilt keeps the first.
// - Walkers heading for a hut never hold its enter point: druids come and go by one door.
//
// The hut and its druid hold each other; ReleaseReferences lets go of the druid.
//
// Main thread only.

#include "game/actors/druid.h"
#include "game/actors/human.h"
#include "game/app/game_screen.h"
#include "game/buildings/building_object.h"
#include "runtime/handle_table.h"

namespace Game {

class DruidHut : public BuildingObject {
 public:
  // Not built, without a druid: a building with the hut's info key and settings row.
  DruidHut();
  ~DruidHut() override = default;

  // A new hut with its template (Init).
  static Handle<DruidHut> Make();
  // The template "Objects\Buildings\DruidHut" from the registry.
  void Init();

  // The building's, then, when the hut stands, its druid on the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;

  // The building has finished (built or repaired): the info key loses its "broken " and the druid
  // comes to the level shown.
  void OnBuilt() override;

  // BuildingView: the hut's druid.
  Handle<Human> HutDruid() const override { return druid; }

  // Fields, in order.
  Handle<Druid> druid{};  // empty while the hut has none

 private:
  // Makes the druid at the door and puts it on the screen; nothing when the hut has one.
  void PutDruidOn(GameScreen& screen);
};

}  // namespace Game
