#pragma once
// Game::MenuComicsObject: one of the six comic pictures of the main menu, each of which opens one
// story comic again (screens 4001 - 4006). The main menu makes one per comic from the current
// player's stats (MainMenu::RebuildComicsObjects):
//
// - locked (the comic not reached yet): only a faint "phantom" of the picture, which fades in at 2
//   per second while the pointer is over it and out again when it leaves; presses do nothing. The
//   ship and the chest have no phantom and show nothing while locked (they belong to the menu's
//   own picture);
// - revealing (reached since the menu last showed it): the picture and its light fade in over
//   4 s, and 2 s more pass before it takes presses;
// - unlocked: the picture, and its light, which glows in at 4 per second under the pointer (drawn
//   additively at 0.2 of full, more while a reveal's pulse dies away); a press asks for its comic.
//
//   kind  template                    pictures ("data\images\mainmenu\<name>\...")   comic
//    -1   "Objects\ship_comics"       light                                          4001
//     0   "Objects\chest_comics"      light                                          4002
//     1   "Objects\statue_comics"     image, phantom, light                          4003
//     2   "Objects\christmas_comics"  image, phantom, light                          4004
//     3   "Objects\hold_comics"       image, phantom, light                          4005
//     4   "Objects\loki_comics"       image, phantom, light                          4006
//
// The pictures are made for the 1366-pixel menu picture and drawn with it from x -171; the object's
// rectangle is its template's touch rectangle moved by the same 171 pixels, and it is hit on that
// rectangle alone. A kind outside -1..4 or a missing picture throws GameError.

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

namespace Game {

class MenuComicsObject final : public GameObject {
 public:
  static constexpr int32_t kFirstKind = -1;  // the kind of comic slot s is s - 1
  static constexpr float kPictureLeft = -171.0f;
  static constexpr float kRevealHold = 2.0f;  // seconds a finished reveal still refuses presses

  MenuComicsObject(int32_t kind, bool unlocked);
  ~MenuComicsObject() override = default;

  // A comic reached since the menu last showed it: unlocked, and fading in from nothing.
  void BeginReveal();

  // The own rectangle, which already is the touch rectangle (see the header comment).
  float HitDistance(const Point& p) override;
  // An unlocked object that is not revealing asks for its comic.
  void OnPress(const Point& p, int32_t touchId) override;
  void OnMouseEnter() override { isHovered = 1; }
  void OnMouseLeave() override { isHovered = 0; }
  void Update(float dt) override;
  // The rectangle again from the template.
  void ApplyPlacement() override;
  // The phantom, the light (additive), then the picture, each at its own opacity.
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> phantom{};  // may be empty
  Handle<Animation> image{};    // may be empty
  Handle<Animation> light{};
  uint8_t unlocked{};
  uint8_t revealing{};
  float imageAlpha{};   // 0..1
  float phantomGlow{};  // 0..1
  float lightGlow{};    // 0..1, the pointer's glow
  int32_t comicScreen{};
  float revealHold{};   // seconds
  float revealPulse{};  // 0..1, raises the light during and after a reveal
};

}  // namespace Game
