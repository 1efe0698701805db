/*
 * Builds, moves and draws a short text-and-icon mark that pops in, rises and fades, and stacks
 * several such marks for a change of resources. Construction leaves lifetime at -1, which keeps
 * Update from moving the mark and Draw from showing it; ShowAt sets it to 0 and hands the mark to
 * the current screen. From then on Update advances the phases, y and lifetime, and Draw reads
 * them. Alpha and scalePhase climb while showing is set and fall once the lifetime is over.
 */
#include "game/effects/float_text.h"

#include <algorithm>
#include <utility>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/tween_curves.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/curves.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr float kFadeRate = 3.0f;    // alpha and scale phase per second
constexpr float kRiseSpeed = 20.0f;  // pixels per second
constexpr float kLifeRate = 0.75f;   // lifetime per second: 4/3 s shown
constexpr int32_t kLayer = 6;
constexpr int32_t kIconGap = 2;
constexpr Color kIconWhite{255, 255, 255, 255};
constexpr int32_t kMarkLineGap = 5;

float Pixel(float v) { return static_cast<float>(NearestPixel(v)); }

}  // namespace

FloatText::FloatText(const WString& text, const String& iconName, const Color& textColour) {
  Init(text, iconName, textColour);
}

void FloatText::Init(const WString& text, const String& iconName, const Color& textColour) {
  InitWithFont(text, GetFont(kFloatTextFont), iconName, textColour);
}

void FloatText::InitWithFont(const WString& text, ResourceRef<BitmapFont> font, const String& iconName,
                             const Color& textColour) {
  layout = FormattedText::Create(text, std::move(font));
  colour = textColour;
  if (const SecondRef<SpriteAnimation> picture = FindSpriteAnimation(iconName)) {
    icon = Animation::MakeForSprite(picture);
  } else {
    kqLogError("floattext", "no picture \"%s\" for the mark's icon; the mark shows its text alone", iconName.CStr());
  }
  // The size is that of the text alone, without the icon, so the layout has to exist before this
  // point.
  width = static_cast<float>(layout->Width);
  height = static_cast<float>(layout->Height);
  layer = kLayer;
  showing = 0;
  alpha = 0.0f;
  scalePhase = 0.0f;
  lifetime = -1.0f;
}

void FloatText::ShowAt(Point point) {
  x = Pixel(point.x - width * 0.5f);
  y = Pixel(point.y - height * 0.5f);
  if (gGame && gGame->currentScreen) gGame->currentScreen->AddObject(Handle<GameObject>::FromIndexCounted(selfIndex));
  showing = 1;
  alpha = 0.0f;
  scalePhase = 0.0f;
  lifetime = 0.0f;
}

void FloatText::Update(float dt) {
  const float a = kFadeRate * dt;
  alpha = std::clamp(showing ? alpha + a : alpha - a, 0.0f, 1.0f);
  if (lifetime < 0.0f) return;
  scalePhase = std::clamp(showing ? scalePhase + a : scalePhase - a, 0.0f, 1.0f);
  // The clamp above ends the fade on exactly 0, which the equality test relies on. With steps of
  // 0.1 s alpha falls 0.7, 0.4, 0.1, 0, and the mark leaves on the fourth.
  if (lifetime >= 1.0f && !showing && alpha == 0.0f) {
    removeRequested = 1;  // the screen takes it off right after this update
    return;
  }
  y -= kRiseSpeed * dt;
  lifetime += kLifeRate * dt;
  if (lifetime >= 1.0f) {
    lifetime = 1.0f;
    showing = 0;
  }
}

void FloatText::Draw(QuadBatcher& batcher) {
  if (lifetime < 0.0f) return;
  const Matrix3 saved = batcher.projection;
  const float scale =
      TweenCurve(showing ? TweenCurves::FloatTextScaleA : TweenCurves::FloatTextScaleB).Evaluate(scalePhase);
  Matrix3::AboutPoint(Matrix3::Scaling(scale), {x + width * 0.5f, y + height * 0.5f})
      .Multiply(saved, batcher.projection);
  // Text and icon meet near the point given to ShowAt: for a width of 30 and a point at 100, x is
  // 85, the text runs from 70 to 100 and the icon starts at 102.
  const int32_t halfWidth = layout->Width / 2;
  batcher.DrawTextAt(layout, NearestPixel(x - static_cast<float>(halfWidth)), NearestPixel(y),
                     Color::ScaleAlpha(colour, alpha));
  if (icon) {
    const SpriteAnimation* sprite = icon->spriteAnimation.Get();
    const float iconHeight = sprite ? sprite->boxHeight : 0.0f;
    const Point at{Pixel(x + static_cast<float>(halfWidth + kIconGap)), Pixel(y + (height - iconHeight) * 0.5f)};
    icon->Draw(batcher, at, Color::ScaleAlpha(kIconWhite, alpha));
  }
  batcher.projection = saved;
}

void ShowResourceMarks(const ResourceAmounts& amounts, bool gain, const Color& colour, float x, float top) {
  const ResourceRef<BitmapFont> font = DefaultFont();
  const float line = static_cast<float>((font ? font->maxGlyphHeight : 0) + kMarkLineGap);
  const struct {
    int32_t amount;
    const char* icon;
  } marks[] = {{amounts.food, kFoodIconBig},
               {amounts.wood, kWoodIconBig},
               {amounts.stone, kStoneIconBig},
               {amounts.silver, kSilverIconBig}};
  float offset = 0.0f;
  for (const auto& mark : marks) {
    // An amount of 0 takes no line: with a line of 25 pixels, food 3, wood 0 and stone 5 land at
    // offsets 0 and 25.
    if (mark.amount == 0) continue;
    const WString number = WString::FromInt(mark.amount);
    const WString text = gain && mark.amount > 0 ? WString(u"+") + number.View() : number;
    try {
      FloatText::CreateWithIcon(text, mark.icon, colour)->ShowAt({Pixel(x), Pixel(top + offset)});
    } catch (const TableFullError& error) {
      LogLeftOut("a floating mark", error);  // the gain or cost itself is booked by the caller all the same
    }
    // A mark left out for a full table still uses up its line, so the ones after it keep their
    // places.
    offset += line;
  }
}

}  // namespace Game
