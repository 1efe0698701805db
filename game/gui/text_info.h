#pragma once
// Game::TextInfo: one animated line that its owner steps and draws at an origin of its own
// choosing: a text in a font, a picture, or both. Buttons keep them as extra caption lines (a shop
// button's price and name), pop-up windows as their rows, map-object panels as their lines.
//
//   Handle<Game::TextInfo> price = Game::TextInfo::CreateWithFont(u"120", font, {10, 40}, brown);
//   button->Texts.Append(price);
//   price->OffsetX.AnimateTo(30.0f);             // slides right over 0.25 s
//   price->TextColor.target = red;               // recoloured, from where it is, over 1 s
//   price->TextColor.start = price->TextColor.Current();
//   price->TextColor.progress = 0.0f;
//   price->Shown = 0;                            // fades out over 0.25 s
//
// A line is not a game object: it has no place of its own but its offsets from the owner's
// origin, and takes no input. Its colour, offsets and alpha are eased values (sine ease-out): the
// offsets and the alpha settle in 0.25 s, the colour in 1 s. Update follows Shown: the first
// update after Shown changes starts one alpha animation from the alpha shown at that moment to 0
// or 1; later updates do not restart it. Draw takes the eased colour times the eased alpha: the
// text at origin + offsets, then the picture's current frame at the same point (moved by its
// metadata record's offset).
//
// The colour member is named TextColor (Color is the colour type). Margin is the owner's layout
// room around the line; the line itself never reads it.
//
// FromImage of an animation that is not registered throws GameError.

#include <cstdint>
#include <string_view>

#include "game/gui/frame_pieces.h"
#include "presentation/animation_player.h"
#include "presentation/bitmap_font.h"
#include "presentation/formatted_text.h"
#include "runtime/color.h"
#include "runtime/curves.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

// Room around a line: left, top, right, bottom, in pixels.
class Thickness : public BaseClass {
 public:
  float left{};
  float top{};
  float right{};
  float bottom{};
};

class TextInfo : public BaseClass {
 public:
  static constexpr const char* kSilverIcon = "data\\images\\gui\\resource_icons\\silver";
  static constexpr const char* kPeoplesIcon = "data\\images\\gui\\resource_icons\\peoples";
  static constexpr float kOffsetTime = 0.25f;  // seconds for the offsets and the alpha to settle
  static constexpr float kColorTime = 1.0f;    // seconds for the colour

  // A text line: the text laid out in the font on one line, at the offsets, in the colour.
  TextInfo(std::u16string_view text, ResourceRef<BitmapFont> font, Point position, Color colour);
  // A picture line: a player of the registered animation, in white; GameError when unknown.
  TextInfo(const String& image, Point position);
  ~TextInfo() override = default;

  static Handle<TextInfo> CreateWithFont(std::u16string_view text, ResourceRef<BitmapFont> font, Point position,
                                         Color colour) {
    return Create<TextInfo>(text, std::move(font), position, colour);
  }
  static Handle<TextInfo> FromImage(const String& image, Point position) { return Create<TextInfo>(image, position); }
  // The same from the image's name as written in the code.
  static Handle<TextInfo> Make(const char* image, Point position) { return FromImage(String(image), position); }
  // An amount of a panel before it has one: "0" in the font, black.
  static Handle<TextInfo> MakeAmountText(ResourceRef<BitmapFont> font, Point position);
  // The panels' small silver and people pictures.
  static Handle<TextInfo> MakeSilverIcon(Point position) { return Make(kSilverIcon, position); }
  static Handle<TextInfo> MakePeoplesIcon(Point position) { return Make(kPeoplesIcon, position); }

  // The content a layout measures: the laid-out text's size, or a picture's height and the width it
  // takes from the line's place, its whole frame (a picture drawn from its atlas box sits that box's
  // offset into the frame; measured by the box alone it would reach into the next line); 0 x 0 for
  // a line with neither.
  PieceSize ContentSize() const;

  // Starts the alpha's fade when Shown changed, then advances the offsets, the alpha and the colour.
  void Update(float dt) { Update(dt, false); }
  // The same; with holdFadeIn set, a fade-in that has not begun yet (alpha 0 on its way to 1)
  // waits (a pop-up window's new rows wait for its frame to finish resizing).
  void Update(float dt, bool holdFadeIn);
  // The text, then the picture, at origin + the current offsets.
  void Draw(QuadBatcher& batcher, Point origin);
  // The colour a draw uses now: the eased colour with its alpha scaled by the eased alpha.
  Color CurrentColor() const;

  Handle<FormattedText> Layout{};  // empty for a picture line
  Handle<Animation> Picture{};     // empty for a text line
  AnimatedColor TextColor{};
  AnimatedValue OffsetX{};
  AnimatedValue OffsetY{};
  AnimatedValue Alpha{};
  uint8_t Shown = 1;  // the alpha follows it
  Thickness Margin{};

 private:
  void Init(Point position, Color colour);
};

}  // namespace Game
