#pragma once
// Game::FloatText: the short mark that pops up over an object when resources change hands: "+3"
// beside the food icon in green when a worker brings food, "-5" in red when work is paid for.
//
// The creator makes it, shows it once and lets go of it; the screen it went to keeps it alive:
//
//   Game::FloatText::CreateWithIcon(u"+3", Game::kFoodIconBig, Game::kFloatTextGreen)->ShowAt({x, y});
//
// ShowAt centres it on the point (whole pixels, an exact half going down) and puts it on the game's
// current screen. From there it runs by itself: alpha and scale rise at 3 per second (it pops in
// over 1/3 s from half size), it rises 20 pixels a second, stays until 4/3 s after ShowAt, then
// fades over 1/3 s while it swells to 1.1 and comes back to 1, and asks its screen to take it off
// in the step in which its alpha reaches 0. A mark never shown is never drawn and never leaves.
//
// The text is laid out in "Data\Fonts\float_text_font.font" and drawn with its left edge half its
// width left of the object's x, the icon 2 pixels right of the text, centred on the text's height,
// always white; both fade together, the pair scaled about the object's centre.
//
// An icon name that is no registered animation leaves the mark without its icon: the text shows
// alone, and one log line names the picture. Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/app/resource_kinds.h"
#include "presentation/animation_player.h"
#include "presentation/bitmap_font.h"
#include "presentation/formatted_text.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

// The marks' colours.
inline constexpr Color kFloatTextGreen{0, 255, 0, 255};
inline constexpr Color kFloatTextRed{255, 0, 0, 255};
inline constexpr Color kFloatTextYellow{255, 255, 0, 255};

// The big resource icons the marks show.
inline constexpr const char* kFoodIconBig = "data\\images\\gui\\resource_icons\\food_big";
inline constexpr const char* kWoodIconBig = "data\\images\\gui\\resource_icons\\wood_big";
inline constexpr const char* kStoneIconBig = "data\\images\\gui\\resource_icons\\stone_big";
inline constexpr const char* kSilverIconBig = "data\\images\\gui\\resource_icons\\silver_big";
// The clock beside a time artefact's "+5%".
inline constexpr const char* kTimeIcon = "data\\images\\gui\\resource_icons\\time";

inline constexpr const char* kFloatTextFont = "Data\\Fonts\\float_text_font.font";

class FloatText : public GameObject {
 public:
  FloatText(const WString& text, const String& iconName, const Color& colour);
  ~FloatText() override = default;

  static Handle<FloatText> CreateWithIcon(const WString& text, const String& iconName, const Color& colour) {
    return ::Create<FloatText>(text, iconName, colour);
  }
  static Handle<FloatText> CreateWithStoneIcon(const WString& text, const Color& colour) {
    return CreateWithIcon(text, kStoneIconBig, colour);
  }
  static Handle<FloatText> CreateWithSilverIcon(const WString& text, const Color& colour) {
    return CreateWithIcon(text, kSilverIconBig, colour);
  }
  static void MakeWithIcon(Handle<FloatText>& out, const WString& text, const String& iconName, const Color& colour) {
    out = CreateWithIcon(text, iconName, colour);
  }
  static void MakeWithStoneIcon(Handle<FloatText>& out, const WString& text, const Color& colour) {
    out = CreateWithStoneIcon(text, colour);
  }
  static void MakeWithSilverIcon(Handle<FloatText>& out, const WString& text, const Color& colour) {
    out = CreateWithSilverIcon(text, colour);
  }

  // The construction steps: the font, then the layout, the icon, the size and the start state.
  void Init(const WString& text, const String& iconName, const Color& colour);
  void InitWithFont(const WString& text, ResourceRef<BitmapFont> font, const String& iconName, const Color& colour);

  // Centres the mark on `point`, puts it on the current screen and starts its life.
  void ShowAt(Point point);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<FormattedText> layout{};  // the text in the float-text font, one line
  Handle<Animation> icon{};
  Color colour{};
  uint8_t showing{};  // set by ShowAt, cleared when the lifetime is over
  float alpha{};      // 0..1
  float scalePhase{};  // 0..1, the time of the scale curves
  float lifetime{};    // -1 before ShowAt, then 0 rising to 1
};

// The marks of a change of stock: one per amount that is not 0, in the order food, wood, stone,
// silver, each the amount in decimal ("+3" for a gain, "-5" for a payment) beside its big icon in
// `colour`; centred on x, the first at `top` and each next one the default font's tallest glyph
// + 5 pixels lower, both in whole pixels (an exact half down). Workers' deliveries, refunds and
// payments show them. A mark that finds the handle table full is left out (LogLeftOut); the
// others show.
void ShowResourceMarks(const ResourceAmounts& amounts, bool gain, const Color& colour, float x, float top);

}  // namespace Game
