#pragma once
// Game::BuildPlace: a building lot on a level (type id 14), on which the player has a bought
// building put up, or on which the level starts with a building, standing or broken, as the
// placement record's "building" says (start_buildings.h; 0, 27 and any value no class serves leave
// it free, the last with a log line).
//
// States (free, buildingBroken): empty (true, false) takes presses while available; holding a
// building under construction or standing (false, false) and holding a broken one (false, true)
// take no input (the building takes the presses). PlaceBuilding or a start building fills it;
// the building's repair, demolition or given-up construction moves it on (BuildPlaceLink).
//
// - Availability. The level's cover pass decides whether another object covers the lot
//   (SetHighlighted): a covered lot fades to half at once and takes no input; uncovered it fades
//   back to full in half a second and, free, its arrow points at it again. IsHighlighted:
//   available and fully faded in; a broken building on a lot that is not answers a press with
//   SendWorkers, and its ring shows red.
// - A press on a free lot: reachable, the HUD's shop opens with the lot as its target; else the
//   refusal (SendWorkers): "wrongclick", the "no" icon, the route's "no path" hint and
//   "worker_no_path" (not while the last one plays). Either way the arrow goes.
// - PlaceBuilding: a building the level cannot pay or staff is refused (false, nothing changed);
//   else it goes on the lot and orders its own construction, which pays; the lot listens for its
//   end (OnBuildingBuilt -> builtListener).
// - The sign ("table") fades in at 2 a second while wanted and the lot is free; a lot covered so
//   that its sign should hide loses it at once. Drawn: the snow picture when the record says
//   "snow", else the stone one for "stone", else the ground, alpha = fade.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/building_view.h"
#include "game/actors/map_object.h"
#include "game/app/animation_object.h"
#include "game/buildings/build_place_link.h"
#include "game/gui/arrow_icon.h"
#include "game/level/cover_view.h"
#include "game/level/goal_item.h"
#include "game/templates/editor_classes.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"

class QuadBatcher;

namespace Game {

class BuildingObject;

inline constexpr int32_t kLotLayer = -8;  // under everything

class BuildPlace final : public MapObject,
                         public BuildingView,
                         public BuildPlaceLink,
                         public CoveredLot,
                         public GoalTargetView {
 public:
  static constexpr float kMinFade = 0.5f;
  static constexpr float kSignRate = 2.0f;  // sign alpha per second

  BuildPlace(BuildPlaceEditor* lotTemplate, GameObjectEditor* placementRecord);
  ~BuildPlace() override = default;

  // The construction step: the pictures, the sign and the arrow, free, the start building of the
  // record, layer -8, the ring, full fade and sign, the decoration factor, the settings view.
  void Init(BuildPlaceEditor* lotTemplate, GameObjectEditor* placementRecord);

  // The map object's part, then the arrow and the sign join or leave the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // Reachable: the shop for this lot; else SendWorkers. The arrow goes either way.
  void OnPress(const Point& p, int32_t button) override;
  void Update(float dt) override;
  // Position from the record, size of the ground picture.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  // The refusal of a press (see the header comment); nothing while a job runs on the lot.
  void SendWorkers() override;

  // A bought building on the lot, its construction ordered; false (nothing changed) when the level
  // cannot pay or staff it, or the lot holds a building already.
  bool PlaceBuilding(Handle<BuildingObject> building);
  // The building stands on the lot and joins the level (screen, level map); the lot holds it.
  void PutBuilding(Handle<BuildingObject> building);
  // The cover pass's verdict; whether availability changed. A lot turning unavailable fades to
  // half at once (and loses its sign at once with hideSign); one turning available while free
  // shows its arrow at once.
  bool SetHighlighted(bool isAvailable, bool hideSign) override;
  // The building on the lot is built: the built listener hears of it.
  void OnBuildingBuilt(Handle<BuildingObject> building);
  // The record's x, y + "ArrowOffset": where the arrow points.
  Point ArrowPoint() const;
  // The lot's picture as the record says: snow, else stone, else the ground.
  Animation& Picture() const;

  // BuildingView.
  bool IsHighlighted() const override { return available != 0 && fade == 1.0f; }

  // BuildPlaceLink.
  bool IsAvailable() override { return IsHighlighted(); }
  void HoldStandingBuilding() override;
  void ReleaseBuilding() override;
  float DecorationFactor() override { return decorationFactor; }
  // The alpha of the Christmas decorations on the lot's building, driven by a quest object that
  // decorates it (clamped to 0..1); back to the level's own value (1 on levels whose record asks for
  // decorations, else 0) when the decorated building goes.
  void SetDecorationFactor(float factor);
  void ResetDecorationFactor();

  // CoveredLot: free, or holding a broken building.
  bool IsOpenLot() const override { return free || buildingBroken; }

  // GoalTargetView: a lot, free or holding a broken building (restore settlement).
  GoalTargetFacts GoalFacts() const override {
    GoalTargetFacts facts;
    facts.role = GoalRole::Lot;
    facts.free = free != 0;
    facts.broken = buildingBroken != 0;
    return facts;
  }

  // Fields, in order.
  Handle<Metadata::BuildPlaceSettings> settings{};  // "BuildPlace": ArrowOffset
  Handle<AnimationObject> sign{};                   // the "table" sign
  Handle<Animation> groundPicture{};
  Handle<Animation> stonePicture{};
  Handle<Animation> snowPicture{};
  Handle<ArrowIcon> arrow{};
  uint8_t free = 1;            // no building stands on the lot
  uint8_t buildingBroken{};    // the building on it is broken
  uint8_t available = 1;       // no other object covers the lot
  uint8_t signWanted = 1;      // the sign shows while the lot is free
  float signAlpha = 1.0f;      // 0..1
  float fade = 1.0f;           // 0.5..1: the lot picture's alpha
  MethodCallback builtListener{};  // told, with the building, when the building on the lot is built
  float decorationFactor{};        // 1 on levels with Christmas decorations, else 0

 private:
  // Makes the building the record names, broken for 14..26, finished, on the lot.
  void PutStartBuilding();
  // An enter point of the lot can be reached by the workers.
  bool Reachable() const;
};

}  // namespace Game
