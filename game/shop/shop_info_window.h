#pragma once
// The shop's two small windows, which float over the shop dialog as objects of the current screen
// itself (not children of the dialog, so the dialog's zoom leaves them alone):
//
// - Game::ShopItemDescriptionWindow: a speech bubble over the card under the pointer with the
//   building's description, wrapped at 250 pixels in the game's default font (layer 513).
// - Game::ShopProblemBar: a translucent strip over a card's lower third that says why a purchase
//   failed; it counts its time down while visible and then fades out (layer 512).
//
// Both fade through Game::ShopInfoWindow (layer 511 for the base):
//
//   Handle<Game::ShopItemDescriptionWindow> tip = Game::ShopItemDescriptionWindow::Make(text);
//   Game::ShopInfoWindow::ShowAt(tip, {x, y});   // joins the current screen if not on it yet
//   tip->shown = 1;                              // fades in at 8 a second, from
//   tip->appear = 0.0f;                          //   an appear factor of 0
//   ...
//   tip->shown = 0;                              // fades out; at 0 it leaves the screen by itself
//
// The appear factor is -1 while a window is inactive: made but not yet started, or faded out and
// gone from the screen. An inactive window neither updates its factor nor draws. A window's owner
// lets go of it through LetGo: the screen keeps the window until it has faded out.
//
// The description window's frame: the corner picture shows the top-left corner and is turned for
// the other three; the border picture shows the top edge (its outer side up) and is stretched and
// turned for the four edges, the bottom one leaving a gap for the arrow, which hangs under the
// middle of the bottom edge and points down at the card. The window is the text's size plus 20 in
// each direction (its width as drawn: a justified line may reach past the text's measured width),
// at least wide enough for two corners, two border pieces and the arrow, and at least as high as
// two corners and one border piece; the text sits 10 pixels in.
//
// Main thread only.

#include <cstdint>
#include <string_view>

#include "game/app/game_object.h"
#include "game/gui/text_info.h"
#include "presentation/animation_player.h"
#include "presentation/formatted_text.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class ShopInfoWindow : public GameObject {
 public:
  static constexpr int32_t kLayer = 511;
  static constexpr float kFadeRate = 8.0f;  // appear factor per second
  static constexpr float kInactive = -1.0f;

  ShopInfoWindow() { layer = kLayer; }
  ~ShopInfoWindow() override = default;

  // Adds the window to the current screen unless it is there already, then moves it to `at`;
  // shown and the appear factor stay as they are.
  static void ShowAt(const Handle<ShopInfoWindow>& window, Point at);
  // Its owner lets it go: it fades out; one that never started leaves the screen at its next
  // update, since no fade will take it off.
  void LetGo();

  // While active: the appear factor moves 8 per second towards shown (clamped to 0..1); hidden and
  // at 0, the window asks its screen to take it off and turns inactive.
  void Update(float dt) override;
  void ReleaseReferences() override { rows.Clear(); }

  Array<Array<Handle<TextInfo>>> rows{};  // the problem bar's pieces; empty otherwise
  uint8_t shown{};
  float appear = kInactive;
};

class ShopItemDescriptionWindow final : public ShopInfoWindow {
 public:
  static constexpr int32_t kLayer = 513;
  static constexpr int32_t kWrapWidth = 250;
  static constexpr float kPadding = 10.0f;  // from the frame's outside to the text
  static constexpr const char* kArrow = "data\\images\\gui\\shop\\help_arrow";
  static constexpr const char* kBackground = "data\\images\\gui\\shop\\help_background";
  static constexpr const char* kBorder = "data\\images\\gui\\shop\\help_border";
  static constexpr const char* kCorner = "data\\images\\gui\\shop\\help_corner";

  // The text wrapped and the window sized round it (see the header comment); GameError when a
  // picture is missing.
  explicit ShopItemDescriptionWindow(std::u16string_view text);
  ~ShopItemDescriptionWindow() override = default;

  static Handle<ShopItemDescriptionWindow> Make(std::u16string_view text) {
    return ::Create<ShopItemDescriptionWindow>(text);
  }

  // The frame and the arrow in white, the text in black 10 pixels in; all at the appear factor.
  void Draw(QuadBatcher& batcher) override;
  void ReleaseReferences() override;

  Handle<Animation> arrow{};
  Handle<Animation> background{};
  Handle<Animation> border{};
  Handle<Animation> corner{};
  Handle<FormattedText> text{};
};

class ShopProblemBar final : public ShopInfoWindow {
 public:
  static constexpr int32_t kLayer = 512;
  static constexpr uint8_t kShadeAlpha = 25;  // the strip's black, of 255

  // Shares the pieces of `pieceRows` (the rows are copied, the pieces counted again); the rectangle
  // is its position and size; remaining time = duration.
  ShopProblemBar(const Array<Array<Handle<TextInfo>>>& pieceRows, const Rect& rect, float duration);
  ~ShopProblemBar() override = default;

  static Handle<ShopProblemBar> Create(const Array<Array<Handle<TextInfo>>>& pieceRows, const Rect& rect,
                                       float duration) {
    return ::Create<ShopProblemBar>(pieceRows, rect, duration);
  }

  // The fade; then, while active and not expired, the time runs down; when it is used up the bar
  // hides itself (remaining time -1).
  void Update(float dt) override;
  // The strip in black at alpha 25, then every visible piece at the bar's position (whole
  // pixels); all at the appear factor.
  void Draw(QuadBatcher& batcher) override;

  float remainingTime{};  // seconds; -1 once expired
  float duration{};       // seconds
};

}  // namespace Game
