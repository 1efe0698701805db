/*
 * Shows a comic's picture on the menu and asks for its screen when pressed. The constructor picks
 * pictures and screen from a table by kind and starts the object locked or fully shown;
 * BeginReveal, called afterwards, restarts it as a fade-in. Update moves the opacities according
 * to the two flags `unlocked` and `revealing`, and Draw only turns those values into colours.
 * OnPress reads the same flags, so the end of the reveal in Update is what opens the object to
 * presses.
 */
#include "game/gui/menu_comics_object.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/app/screen_id.h"
#include "game/templates/editor_registry.h"
#include "game/templates/object_editor.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

struct ComicKind {
  const char* templateName;
  const char* image;    // null: none
  const char* phantom;  // null: none
  const char* light;
};

// By kind + 1; the comic of kind k opens screen MenuComic1 + k + 1.
constexpr ComicKind kKinds[] = {
    {"Objects\\ship_comics", nullptr, nullptr, "data\\images\\mainmenu\\ship_comics\\light"},
    {"Objects\\chest_comics", nullptr, nullptr, "data\\images\\mainmenu\\chest_comics\\light"},
    {"Objects\\statue_comics", "data\\images\\mainmenu\\statue_comics\\image",
     "data\\images\\mainmenu\\statue_comics\\phantom", "data\\images\\mainmenu\\statue_comics\\light"},
    {"Objects\\christmas_comics", "data\\images\\mainmenu\\christmas_comics\\image",
     "data\\images\\mainmenu\\christmas_comics\\phantom", "data\\images\\mainmenu\\christmas_comics\\light"},
    {"Objects\\hold_comics", "data\\images\\mainmenu\\hold_comics\\image",
     "data\\images\\mainmenu\\hold_comics\\phantom", "data\\images\\mainmenu\\hold_comics\\light"},
    {"Objects\\loki_comics", "data\\images\\mainmenu\\loki_comics\\image",
     "data\\images\\mainmenu\\loki_comics\\phantom", "data\\images\\mainmenu\\loki_comics\\light"},
};
// The constructor checks a kind against kComicCount and then indexes this table, so a differing
// length would let it read past the end or leave entries out of reach.
static_assert(std::size(kKinds) == kComicCount);

constexpr float kPhantomRate = 2.0f;  // per second, in and out under the pointer
constexpr float kRevealRate = 0.25f;  // per second: a reveal fades in over 4 s
constexpr float kLightRate = 4.0f;    // per second, in and out under the pointer
constexpr float kPulseFall = 1.0f;    // per second, once the reveal is over
constexpr float kLightBase = 0.2f;    // the light's opacity at full glow, without a pulse
constexpr Color kWhite{255, 255, 255, 255};

// A null name gives an empty handle, which Draw skips.
Handle<Animation> Picture(const char* name) { return name ? Animation::MakeFromCString(name) : Handle<Animation>(); }

}  // namespace

MenuComicsObject::MenuComicsObject(int32_t kind, bool unlockedComic) {
  if (kind < kFirstKind || kind >= kFirstKind + kComicCount) {
    ThrowGameError("menu comics: no comic of kind %d (-1 to 4)", kind);
  }
  // Kind 2 takes entry 3, the christmas comic, and opens MenuComic1 + 3.
  const ComicKind& k = kKinds[kind - kFirstKind];
  objectTemplate = GetOrCreateEditor<ObjectEditor>(String(k.templateName));
  image = Picture(k.image);
  phantom = Picture(k.phantom);
  light = Picture(k.light);
  comicScreen = ScreenId::MenuComic1 + (kind - kFirstKind);

  unlocked = unlockedComic ? 1 : 0;
  revealing = 0;
  revealHold = kRevealHold;
  revealPulse = phantomGlow = lightGlow = 0.0f;
  imageAlpha = unlocked ? 1.0f : 0.0f;

  acceptsInput = highlightsOnHover = 1;
  layer = 1;
  // Must follow the choice of objectTemplate, because without a template the placement returns
  // early and sets no rectangle.
  ApplyPlacement();
}

void MenuComicsObject::BeginReveal() {
  unlocked = revealing = 1;
  revealHold = kRevealHold;
  // Clears the full opacity that the constructor gives an unlocked comic, and drops the phantom,
  // which Update no longer changes once the object is unlocked.
  revealPulse = imageAlpha = phantomGlow = lightGlow = 0.0f;
}

void MenuComicsObject::ApplyPlacement() {
  if (!objectTemplate) return;
  // A TouchX of 300 gives x = 129.
  x = objectTemplate->TouchX + kPictureLeft;
  y = objectTemplate->TouchY;
  width = objectTemplate->TouchWidth;
  height = objectTemplate->TouchHeight;
}

// Returns -1 for a miss or an empty rectangle, otherwise the distance from the point to the
// rectangle's centre.
float MenuComicsObject::HitDistance(const Point& p) {
  if (width <= 0.0f || height <= 0.0f || !ContainsPoint(p)) return -1.0f;
  const float dx = x + width * 0.5f - p.x;
  const float dy = y + height * 0.5f - p.y;
  return SqrtF(dx * dx + dy * dy);
}

void MenuComicsObject::OnPress(const Point&, int32_t) {
  if (unlocked && !revealing) gGame->RequestScreen(comicScreen);
}

void MenuComicsObject::Update(float dt) {
  if (!unlocked) {
    phantomGlow = std::clamp(phantomGlow + (isHovered ? kPhantomRate : -kPhantomRate) * dt, 0.0f, 1.0f);
  } else if (revealing) {
    revealPulse = std::clamp(revealPulse + kRevealRate * dt, 0.0f, 1.0f);
    imageAlpha = std::clamp(imageAlpha + kRevealRate * dt, 0.0f, 1.0f);
    lightGlow = std::clamp(lightGlow + kRevealRate * dt, 0.0f, 1.0f);
    // The clamp ends on exactly 1, so the equality holds. The hold starts counting in the same
    // update, and the separate second test ends the reveal as soon as it is used up.
    if (imageAlpha == 1.0f) {
      if (revealHold > 0.0f) revealHold -= dt;
      if (revealHold <= 0.0f) revealing = 0;
    }
  } else {
    // After a reveal both values start from 1. Away from the pointer the glow is gone in a quarter
    // of a second, while the pulse takes a full second.
    revealPulse = std::clamp(revealPulse - kPulseFall * dt, 0.0f, 1.0f);
    lightGlow = std::clamp(lightGlow + (isHovered ? kLightRate : -kLightRate) * dt, 0.0f, 1.0f);
  }
}

void MenuComicsObject::Draw(QuadBatcher& batcher) {
  const Point at{kPictureLeft, 0.0f};
  if (phantom) phantom->Draw(batcher, at, Color::ScaleAlpha(kWhite, phantomGlow));
  if (light) {
    const Material* previous = batcher.material;
    batcher.SetMaterial(&kAdditiveMaterial);
    // At full glow the opacity is 0.4 with a pulse of 1 and 0.2 with none. Halfway through a
    // reveal both are 0.5, which gives (0.1 + 0.2) x 0.5 = 0.15.
    light->Draw(batcher, at, Color::ScaleAlpha(kWhite, (revealPulse * kLightBase + kLightBase) * lightGlow));
    // The caller's material returns before the picture is drawn, so only the light is additive.
    batcher.SetMaterial(previous);
  }
  if (image) image->Draw(batcher, at, Color::ScaleAlpha(kWhite, imageAlpha));
}

}  // namespace Game
