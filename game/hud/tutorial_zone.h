#pragma once
// Game::TutorialZone: an invisible 20 x 20 marker (type id 45, "Objects\Tutorial\Tutorial_Zone")
// that a level designer places over what an Info or Click tip is about; the tip names the zone by
// its id, the "order" of its placement (-1 when unset). On the level's screen the zone joins the
// tutorial manager's zones, and leaves them with the screen.
//
// FindTarget picks what the zone marks: of the level's objects whose rectangle overlaps the zone's
// by more than nothing on both axes (touching edges do not count), only map objects and bonuses,
// the one whose hot spot lies nearest the zone's (squared distances below 9,999,999); on a tie the
// earlier in the level's object list. The zone draws nothing and takes no input.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/game_object_editor.h"
#include "runtime/handle_table.h"

namespace Game {

class TutorialZone final : public GameObject {
 public:
  static constexpr float kSize = 20.0f;
  static constexpr int32_t kLayer = 1000;

  explicit TutorialZone(GameObjectEditor* record);
  ~TutorialZone() override = default;

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ApplyPlacement() override;

  // What the zone marks on the current level; empty when nothing qualifies.
  Handle<GameObject> FindTarget() const;

  int32_t zoneId = -1;
};

}  // namespace Game
