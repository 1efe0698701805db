/*
 * Drops a centred line of text onto the screen letter by letter. Init gives each glyph its own
 * particle at a random height, Update fades the line by `shown` and steps the bounces, and Draw
 * paints each glyph at its particle. Letters and text items share one index, so both must be built
 * together.
 */
#include "game/level/level_completed_label.h"

#include <algorithm>

#include "game/app/game.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/color.h"
#include "runtime/random.h"

namespace Game {

namespace {
constexpr const char* kFont = "Data\\Fonts\\cooper46bold.font";
constexpr const char* kTextKey = "level completed label";
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
}  // namespace

void LevelCompletedLabel::Init() {
  const WString line = gGame ? gGame->stringsInfo.GetText(kTextKey) : WString();
  text = FormattedText::Create(line.View(), GetFont(String(kFont)));
  width = static_cast<float>(text->Width);
  height = static_cast<float>(text->Height);
  ApplyPlacement();
  letters.Clear();
  for (const FormattedTextItem& item : text->Items) {
    // 100 to 220 pixels, in steps of 10, above the text's own height.
    const float raise = height + 10.0f * static_cast<float>(10 + RandomInt(0, 12));
    const float top = y + static_cast<float>(item.y) - raise;
    // All letters store the same x, the left edge of the text.
    letters.Append(Particle{.x = x, .y = top, .launchY = top});
  }
  shown = false;
  alpha = 0.0f;
  layer = kLayer;
}

void LevelCompletedLabel::ApplyPlacement() {
  x = (kScreenWidth - width) / 2.0f;
  y = (kScreenHeight - height) / 2.0f;
}

void LevelCompletedLabel::Update(float dt) {
  alpha = std::clamp(alpha + (shown ? kFadeRate : -kFadeRate) * dt, 0.0f, 1.0f);
  // The clamp yields exactly 0, so this comparison is reliable. Letters stay frozen while
  // invisible and start falling only once the fade-in has begun.
  if (alpha == 0.0f) return;
  for (Particle& letter : letters) StepBounce(letter, dt, kGravity, y);
}

void LevelCompletedLabel::Draw(QuadBatcher& batcher) {
  const Color colour{255, 255, 255, static_cast<uint8_t>(alpha * 255.0f)};
  for (int32_t i = 0; i < letters.Count(); ++i) {
    const Particle& letter = letters[i];
    // A letter that has finished bouncing is drawn on whole pixels, while a moving one keeps its
    // fractions.
    if (letter.landings >= kBounceLandings) {
      batcher.DrawGlyph(text, i, static_cast<int32_t>(letter.x), static_cast<int32_t>(letter.y), colour);
    } else {
      batcher.DrawGlyphAt(text, i, letter.x, letter.y, colour);
    }
  }
}

}  // namespace Game
