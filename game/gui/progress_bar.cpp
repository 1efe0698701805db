#include "game/gui/progress_bar.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/gui/template_pictures.h"
#include "presentation/formatted_text.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kFadeRate = 6.0f;   // per second, in and out
constexpr float kGlowRate = 3.0f;   // per second
constexpr float kBlinkRate = 6.0f;  // radians per second
// The faintest "any key" of a blink: black at that alpha still reads on the pale fill.
constexpr float kPromptFloor = 0.6f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

uint8_t AlphaOf(float fraction) { return static_cast<uint8_t>(TruncToInt32(Clamp01(fraction) * 255.0f)); }

const SpriteAnimation& SpriteOf(const Handle<Animation>& picture) { return *picture->spriteAnimation; }

// A cap at (x, y), mirrored left to right within its own width when asked.
void DrawCap(QuadBatcher& batcher, Animation& cap, float x, float y, bool mirrored, Color colour) {
  cap.flipX = mirrored ? 1 : 0;
  cap.Draw(batcher, {x, y}, colour);
}

}  // namespace

float EasedLoadingProgress(float fraction) {
  if (fraction <= 0.0f) return 0.0f;
  if (fraction >= 1.0f) return 1.0f;
  return (SinF(fraction * kPi - kHalfPi) + 1.0f) / 2.0f;
}

ProgressBar::ProgressBar(int32_t creatorValue, const String& folder, uint8_t shown) {
  Init(creatorValue, folder, shown);
}

Handle<ProgressBar> ProgressBar::CreateStartScreenBar(int32_t creatorValue, uint8_t shown) {
  return Create<ProgressBar>(creatorValue, String(kStartScreenBarFolder), shown);
}

void ProgressBar::Init(int32_t creatorValue, const String& folder, uint8_t shown) {
  const String base = TemplateFolder(folder);
  // Never stepped, only drawn: every bar of the folder draws the same players.
  pieces = SharedPictures::Get({base + "progress_bar_side_empty", base + "progress_bar_side_full",
                                base + "progress_bar_empty", base + "progress_bar_full", base + "progress_bar_shine"});
  SideEmpty = pieces->pictures[0];
  SideFull = pieces->pictures[1];
  Track = pieces->pictures[2];
  Fill = pieces->pictures[3];
  ShineImage = pieces->pictures[4];
  Glow = 0.0f;
  CreatorValue = creatorValue;
  Progress = 0.0f;
  Shown = shown;
  Fade = shown ? 1.0f : 0.0f;
  x = y = 0.0f;
  width = 2.0f * SpriteOf(SideEmpty).boxWidth + SpriteOf(Track).boxWidth;
  height = SpriteOf(Track).boxHeight;
  ShowLabel = WaitForKey = 0;
  BlinkTime = 0.0f;
}

void ProgressBar::SetProgress(float value) { Progress = Clamp01(value); }

void ProgressBar::Update(float dt) {
  Control::Update(dt);
  if (ShowLabel && Progress >= 1.0f) BlinkTime += kBlinkRate * dt;
  Fade = Clamp01(Fade + (Shown ? kFadeRate : -kFadeRate) * dt);
  Glow = Clamp01(Glow + (Progress > 0.0f && Progress < 1.0f ? kGlowRate : -kGlowRate) * dt);
}

void ProgressBar::Draw(QuadBatcher& batcher) {
  Control::Draw(batcher);
  const uint8_t alpha = AlphaOf(Fade);
  const Color colour{255, 255, 255, alpha};
  const Handle<Animation> left = Progress != 0.0f ? SideFull : SideEmpty;
  const Handle<Animation> right = Progress == 1.0f ? SideFull : SideEmpty;
  const SpriteAnimation& cap = SpriteOf(right);
  DrawCap(batcher, *left, x, y, false, colour);
  DrawCap(batcher, *right, x + width - cap.boxWidth, y, true, colour);
  Track->Draw(batcher, {x + cap.boxWidth, y}, colour);
  if (Progress > 0.0f) DrawFill(batcher, x + cap.boxWidth, y, alpha);
  if (ShowLabel) DrawLabel(batcher, cap);
}

// The fill from `left`: its first floor(fw) columns whole, then, below 1, the next column one
// pixel wide at the alpha of the part of it that is filled.
void ProgressBar::DrawFill(QuadBatcher& batcher, float left, float top, uint8_t alpha) {
  SpriteAnimation& sprite = *Fill->spriteAnimation;
  SecondRef<Image> image;
  TextureRect tex;
  sprite.GetFirstPieceImage(image, tex);
  const float fillWidth = sprite.boxWidth;
  if (!image || fillWidth <= 0.0f) return;
  const float fw = fillWidth * Progress;
  const float n = FloorF(fw);
  const float columnU = tex.du / fillWidth;  // one pixel column of the fill, in texture units
  const float y0 = top + sprite.boxTop;
  if (n > 0.0f) {
    batcher.DrawImage(ResourceRef<Image>(image), {left, y0, n, sprite.boxHeight}, {tex.u, tex.v, columnU * n, tex.dv},
                      Color{255, 255, 255, alpha});
  }
  if (Progress < 1.0f) {
    const Color soft{255, 255, 255, AlphaOf((fw - n) * Fade)};
    batcher.DrawImage(ResourceRef<Image>(image), {left + n, y0, 1.0f, sprite.boxHeight},
                      {tex.u + columnU * n, tex.v, columnU, tex.dv}, soft);
  }
}

// "any key" blinking on a full bar that waits for a key, else "loading" at its glow; centred over
// the track and on the caps.
void ProgressBar::DrawLabel(QuadBatcher& batcher, const SpriteAnimation& cap) {
  const bool prompt = WaitForKey && Progress >= 1.0f;
  const WString text = gGame ? gGame->stringsInfo.GetText(prompt ? "any key" : "loading") : WString();
  if (!labelFont_) labelFont_ = GetFont(kProgressBarFont);
  const Handle<FormattedText> layout = FormattedText::Create(text, labelFont_);
  const float blink = (SinF(BlinkTime) + 1.0f) * 0.5f;
  const float shown = prompt ? (kPromptFloor + (1.0f - kPromptFloor) * blink) * Fade : Glow * Fade;
  const SpriteAnimation& fill = SpriteOf(Fill);
  const int32_t tx = TruncToInt32((fill.boxWidth - static_cast<float>(layout->Width)) * 0.5f + cap.boxWidth + x);
  const int32_t ty = TruncToInt32((cap.boxHeight - static_cast<float>(layout->Height)) * 0.5f + y);
  batcher.DrawTextAt(layout, tx, ty, Color{0, 0, 0, AlphaOf(shown)});
}

}  // namespace Game
