#pragma once
// Game::ShopButton: one card of the shop. A framed tile that shows the card's text pieces (its
// record's title, picture, cost and profit rows), lights up while the pointer is over it and runs
// its click handler (the building's buy operation) on a click.
//
// The tile is drawn from a corner picture and a background picture: the background stretched over
// the middle, the corner (which shows the top-right corner) turned into all four corners, and the
// background again as the four edge strips. An open card cross-fades its normal tile into the
// selected one (with the selected frame) by the Button's highlight, 1/6 s either way. A locked
// card (Enabled clear) ignores the pointer altogether and shows the inactive tile, a lock and
// "available from level N" (or "not available now" when a script locked it past its level).
//
// The druid hut's card (druidText set) stands 75 pixels above its grid place while it is open and
// draws a text box under it at y 410 of its page.

#include <cstdint>

#include "game/gui/button.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

namespace Game {

class ShopButton final : public Button {
 public:
  static constexpr float kDruidLift = 75.0f;
  static constexpr float kDruidTextTop = 410.0f;
  static constexpr Color kAvailabilityColour{173, 177, 169, 255};

  ShopButton();
  ~ShopButton() override = default;

  static Handle<ShopButton> Create() { return ::Create<ShopButton>(); }

  void OnRelease(const Point& p, int32_t button) override;
  void OnHover(const Point& p) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // The locked card's line: "available from level N", or "not available now" once its level is
  // reached (a script locked it).
  WString AvailabilityText() const;

  Handle<Animation> inactiveCorner{};
  Handle<Animation> inactiveBackground{};
  Handle<Animation> lock{};
  Handle<Animation> normalCorner{};
  Handle<Animation> normalBackground{};
  Handle<Animation> selectedCorner{};
  Handle<Animation> selectedBackground{};
  Handle<Animation> selectedFrame{};
  Handle<Animation> druidTextBack{};
  float baseY{};            // the y the dialog placed it at
  int32_t druidText{};      // 1 on the druid hut's card
  int32_t availableLevel{}; // the row's available_on_level
  int32_t tag{};            // its cell on the page
  float fullWidth{};        // the selected frame's size, which is the card's
  float fullHeight{};

 private:
  void Init();
  void DrawTile(QuadBatcher& batcher, const Handle<Animation>& corner, const Handle<Animation>& background,
                Color colour) const;
  // `text` laid out in `font` (wrapped at `wrap` when above 0), kept in `layout` while the text
  // stays the same.
  static const Handle<FormattedText>& LaidOut(Handle<FormattedText>& layout, WString& laidOut, const WString& text,
                                              const ResourceRef<BitmapFont>& font, int32_t wrap);

  Handle<FormattedText> availabilityLayout_{};
  WString availabilityLaidOut_{};
  Handle<FormattedText> druidLayout_{};
  WString druidLaidOut_{};
};

}  // namespace Game
