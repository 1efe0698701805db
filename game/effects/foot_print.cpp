/*
 * Turns a signed step code into a picture and shows it as a print that fades on the level screen.
 * Create builds the object, whose constructor runs Init and PictureOf, before adding it to the
 * screen, so a refused code leaves nothing there. Update lowers alpha and Draw turns it into
 * opacity.
 */
#include "game/effects/foot_print.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/error.h"

namespace Game {

namespace {

constexpr float kFadeRate = 0.25f;  // opacity per second: four seconds
constexpr float kShrink = 0.85f;
constexpr float kMostOpaque = 0.8f;
constexpr int32_t kLayer = -1;
constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

FootPrint::FootPrint(int32_t code, Point position, Point offset) { Init(code, position, offset); }

String FootPrint::PictureOf(int32_t code, bool* mirrored) {
  // Directions 0..7; the west-facing ones take the picture of their mirror image in the east.
  static constexpr const char* kFolders[] = {"n", "ne", "e", "se", "s", "se", "e", "ne"};
  // The sign picks the picture and the magnitude the direction: -3 gives 2, folder e with picture
  // 002, and 8 gives 7, the mirrored ne with 008. Code 0 would give -1, so it is refused before
  // kFolders is indexed.
  const int32_t direction = (code < 0 ? -code : code) - 1;
  if (code == 0 || direction > 7) ThrowGameError("footprint: step code %d outside -8..-1 and 1..8", code);
  *mirrored = direction >= 5;
  return String("data\\images\\particles\\footprints\\") + kFolders[direction] + (code > 0 ? "\\008" : "\\002");
}

void FootPrint::Init(int32_t code, Point position, Point offset) {
  bool mirrored = false;
  image = Animation::Make(PictureOf(code, &mirrored));
  image->flipX = mirrored ? 1 : 0;
  alpha = 1.0f;
  layer = kLayer;
  SetPosition(position);
  pivotOffset = offset;
}

Handle<FootPrint> FootPrint::Create(int32_t code, Point position, Point offset) {
  Handle<FootPrint> print;
  try {
    print = ::Create<FootPrint>(code, position, offset);
  } catch (const TableFullError& error) {
    LogLeftOut("a footprint", error);
    return {};
  }
  if (gGame && gGame->levelScreen) gGame->levelScreen->AddObject(print);
  return print;
}

void FootPrint::Update(float dt) {
  alpha = std::clamp(alpha - kFadeRate * dt, 0.0f, 1.0f);
  if (alpha == 0.0f) removeRequested = 1;  // the screen takes it off right after this update
}

void FootPrint::Draw(QuadBatcher& batcher) {
  if (!image) return;
  const Matrix3 saved = batcher.projection;
  // Scaling about the pivot keeps that point of the print in place; the saved projection is put
  // back so that the shrink ends with this print.
  Matrix3::AboutPoint(Matrix3::Scaling(kShrink), {x + pivotOffset.x, y + pivotOffset.y})
      .Multiply(saved, batcher.projection);
  image->Draw(batcher, {x, y}, Color::ScaleAlpha(kWhite, alpha * kMostOpaque));
  batcher.projection = saved;
}

}  // namespace Game
