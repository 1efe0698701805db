#pragma once
// Game::MapObjectTutorial: the Info and Click tips about an object on the map. It darkens the level
// around the object with a spotlight, bobs an arrow over it, shows the tip's balloon above the
// arrow, and waits until the player has done what the tip asks:
//   - a Click tip: the object's job is ordered (for a lot, the shop opens on it or a building goes
//     up); the tip ends at once, without fading, and the next tip follows;
//   - a mouse-over tip: the pointer rests on the object for a second (leaving starts the count
//     again); presses do nothing to it;
//   - an Info tip: any press closes it; it fades out and ends.
// A goal-tied object whose goal item has gone also ends the tip.
//
// Whether the tip may show (CanShow) is the object's state and the tip's trigger: the level's stock
// against the trigger value, free workers, the object's reach and costs, and for buildings whether
// they can be repaired, demolished, upgraded or collected now. A felled tree, a repaired building
// under a repair tip, a building without an upgrade under an upgrade tip and a building trigger on
// anything but a building drop the tip before it shows; so does an object pulled down off the level,
// except under a wait-object tip, which waits again for the next object in its zone. A lot that
// holds a building hands the tip to the idle building on it; a free lot that is covered waits.
// While the shop is open only the tip on the shop's lot may show.
//
// The balloon stands arrow height + 20 pixels above the object's touch rectangle (its own one
// without); where there is no room above, 30 pixels below it, placed at once.
//
// An item made for a wait-object tip whose zone had no target yet (MakeWaiting) never shows; the
// manager looks for the target at each update and replaces it.
//
// Main thread only.

#include <cstdint>

#include "game/hud/tutorial_hud_tips.h"

namespace Game {

class MapObject;

class MapObjectTutorial final : public TutorialHudTip {
 public:
  static constexpr float kHoverTime = 1.0f;      // seconds of rest that answer a mouse-over tip
  static constexpr float kArrowHideSpeed = 9.0f;  // per second, while the object shows a hint
  static constexpr float kPopUpGap = 20.0f;       // between the arrow's top and the balloon
  static constexpr float kBelowGap = 30.0f;       // between the object and a balloon below it
  static constexpr float kLightShare = 0.05f;     // the additive light circle's alpha

  MapObjectTutorial(const TutorialTipData& data, Handle<GameObject> target, bool wait);
  static Handle<TutorialItem> Make(const TutorialTipData& data, Handle<GameObject> target) {
    return MakeWaiting(data, std::move(target), false);
  }
  static Handle<TutorialItem> MakeWaiting(const TutorialTipData& data, Handle<GameObject> target, bool wait) {
    return ::Create<MapObjectTutorial>(data, std::move(target), wait);
  }

  // The tip waits for its zone to find a target.
  bool WaitsForTarget() const { return waitForTarget && !anchor; }

  bool CanShow() override;
  void BuildPopUp() override { TutorialItem::BuildPopUp(); }
  void ShowPopUp(float step) override;
  void Update(float step) override;
  void Draw(QuadBatcher& batcher) override;
  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnDoubleClick(const Point& p) override;
  void ReleaseReferences() override;

  // Fields, in order (the arrow is the base's).
  Handle<Animation> lightCircle{};  // "light_circle_big" for a big selection marker, else "light_circle"
  Handle<Animation> lightShadow{};  // "light_circle_shadow(_big)", chosen with it
  uint8_t waitForTarget{};
  uint8_t mouseOver{};
  float hoverTime{};  // seconds the pointer has rested on the target
  float arrowFade{};  // 0..1

 private:
  MapObject* Target() const;
  // The tip's job is done (see the header comment).
  bool JobDone(MapObject& object) const;
  // The trigger's verdict on the anchor.
  bool TriggerHolds(MapObject& object);
  // The spotlight's rectangle around the object.
  Rect LightRect(const MapObject& object) const;
};

}  // namespace Game
