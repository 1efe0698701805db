/*
 * Keeps one resource's amount as a fixed base plus an animated change, and writes it into a text
 * object. Construction puts the starting amount into the base and leaves the change at 0; later
 * changes move the animation's target. Amount reads that target, while Update follows the eased
 * value, so the text can lag behind the amount.
 */
#include "game/level/value_object.h"

#include <algorithm>
#include <utility>

#include "game/app/game_screen.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kEaseSeconds = 1.0f;
constexpr Color kBlack{0, 0, 0, 255};

// Start equals target here, which is how Update recognises a total that is not moving.
AnimatedValue AtRest(float value) { return AnimatedValue{value, value, 1.0f, kEaseSeconds, kEaseSineOut}; }

}  // namespace

ValueObject::ValueObject(Handle<GameScreen> screen, int32_t amount, ResourceRef<BitmapFont> font,
                         const String& templateName, int32_t textLayer) {
  Init(std::move(screen), amount, std::move(font), templateName, textLayer);
}

ValueObject::ValueObject(Handle<GameScreen> screen, int32_t amount, int32_t totalAmount, ResourceRef<BitmapFont> font,
                         const String& templateName, int32_t textLayer) {
  InitWithTotal(std::move(screen), amount, totalAmount, std::move(font), templateName, textLayer);
}

void ValueObject::Init(Handle<GameScreen> screen, int32_t amount, ResourceRef<BitmapFont> font,
                       const String& templateName, int32_t textLayer) {
  change = AtRest(0.0f);
  total = AtRest(-1.0f);
  baseAmount = shownAmount = amount;
  // The text must exist before the first amount is shown, since ShowAmount writes straight through
  // the handle.
  MakeText(std::move(font), templateName, textLayer);
  ShowAmount(amount);
  if (screen) screen->AddObject(text);
}

void ValueObject::InitWithTotal(Handle<GameScreen> screen, int32_t amount, int32_t totalAmount,
                                ResourceRef<BitmapFont> font, const String& templateName, int32_t textLayer) {
  change = AtRest(0.0f);
  total = AtRest(static_cast<float>(totalAmount));
  baseAmount = shownAmount = amount;
  MakeText(std::move(font), templateName, textLayer);
  ShowFreeOfTotal(amount, totalAmount);
  if (screen) screen->AddObject(text);
}

void ValueObject::MakeText(ResourceRef<BitmapFont> font, const String& templateName, int32_t textLayer) {
  text = TextObject::Create(std::move(font), templateName);
  text->TextColor = kBlack;
  text->layer = textLayer;
}

// With a base of 10 and a target of 4.7 the amount is 14; the sum is clamped rather than left to
// overflow.
int32_t ValueObject::Amount() const { return AddClamped(SaturateToInt32(change.target), baseAmount); }

void ValueObject::ShowAmount(int32_t amount) {
  text->Text = WString::FromInt(amount);
  text->RebuildText();
}

void ValueObject::ShowFreeOfTotal(int32_t amount, int32_t totalAmount) {
  // The amount passed in is the part in use: 2 of a total of 5 shows "3 / 5". The subtraction runs
  // in 64 bits because a negative amount could push it past the 32-bit range.
  const int64_t free = int64_t{totalAmount} - amount;
  text->Text = WString::FromInt(static_cast<int32_t>(std::clamp<int64_t>(free, INT32_MIN, INT32_MAX))) + u" / " +
               WString::FromInt(totalAmount).View();
  text->RebuildText();
}

void ValueObject::Update(float dt) {
  change.Advance(dt);
  // Read before Advance, so that a total coming to rest in this very step is still written.
  const bool totalMoves = total.start != total.target;
  total.Advance(dt);
  const int32_t shown = AddClamped(SaturateToInt32(change.Current()), baseAmount);
  if (shown == shownAmount && !totalMoves) return;
  shownAmount = shown;
  if (total.Current() >= 0.0f) {
    // The total is shown at its target, not at its eased value, so going from 5 to 7 never shows a
    // 6.
    ShowFreeOfTotal(shown, SaturateToInt32(total.target));
  } else {
    ShowAmount(shown);
  }
}

}  // namespace Game
