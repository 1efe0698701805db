/*
 * Runs a fill level up while the button is enabled and down while it drains, and lets that level
 * decide whether input reaches the base Button. The owner switches phases by writing Enabled,
 * Draining and Load; Update then advances Load and reports a full ring once. The drawing reads the
 * same fields, choosing the coloured or the grey look from Enabled and Draining and the ring's
 * extent from Load.
 */
#include "game/gui/load_button.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/gui/plain_frame.h"
#include "game/gui/progress_ring.h"
#include "game/gui/template_pictures.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGrey{128, 128, 128, 255};
constexpr Color kPlainFill{225, 225, 225, 255};
constexpr Color kPlainDisabled{192, 192, 192, 255};

// Play is held on the level being played (a tip, the result dialog, the last goal just reached).
bool LevelHalted() {
  // With no level on screen nothing counts as halted, so the ring moves freely.
  if (!gGame || !gGame->levelScreen) return false;
  LevelServices* level = gGame->levelScreen->AsLevel();
  return level && level->Halted();
}

}  // namespace

LoadButton::LoadButton(const String& folder, const String& iconName, float fillTime, float drainTime)
    : Button(folder, 0, 0) {
  const String base = TemplateFolder(folder);
  Icon = Animation::Make(base + iconName.View());
  GrayIcon = Animation::Make(base + iconName.View() + "_gray");
  LoadRing = Animation::Make(base + "load");
  FillTime = fillTime;
  DrainTime = drainTime;
  Load = 0.0f;
  LoadedSignalled = 0;
  Draining = 0;
  updatesWhilePaused = 0;
}

// ---- Input: nothing until the ring is full.

void LoadButton::OnPress(const Point& p, int32_t button) {
  if (Ready()) Button::OnPress(p, button);
}

void LoadButton::OnMove(const Point& p, int32_t button) {
  if (Ready()) Button::OnMove(p, button);
}

void LoadButton::OnRelease(const Point& p, int32_t button) {
  // Load can still be 1 on a disabled button, for instance when draining has just been set, so the
  // full ring alone is not enough to let a release through.
  if (Enabled && Ready()) Button::OnRelease(p, button);
}

// ---- Update.

void LoadButton::Update(float dt) {
  Button::Update(dt);
  const bool halted = LevelHalted();
  if (Enabled) {
    // This has to run before Load grows, since it needs to see the exact 0. A Load set back to 0.5
    // does not rearm the callback.
    if (Load == 0.0f) LoadedSignalled = 0;
    // A fill time of 0 fills at once (no division by it).
    if (!halted) Load = FillTime > 0.0f ? Load + dt / FillTime : 1.0f;
    // The cap makes the comparison with 1 below exact, even when the last step overshoots.
    Load = std::min(Load, 1.0f);
    if (Load == 1.0f && !LoadedSignalled) {
      // The flag is set before the call, so a callback that leads back here does not fire a second
      // time.
      LoadedSignalled = 1;
      OnLoaded.Invoke(HandleView(selfIndex));
    }
  } else if (Draining && !halted) {
    // Draining starts from the present Load: from 0.5 with a drain time of 10 it takes 5 seconds.
    Load = DrainTime > 0.0f ? Load - dt / DrainTime : 0.0f;
    if (Load <= 0.0f) {
      Load = 0.0f;
      Draining = 0;
    }
  }
  if (!Ready()) isHovered = 0;  // no highlight on an unfilled button
}

// ---- Draw.

Point LoadButton::IconOrigin() const { return {PictureOrigin().x, 0.0f}; }

void LoadButton::Draw(QuadBatcher& batcher) {
  if (ShowsActive()) {
    DrawNormal(batcher);
  } else {
    // An inactive picture that shares the normal one's sprite counts as none of its own, and
    // DrawNormal then supplies the grey look.
    const bool ownInactive =
        InactiveImage && NormalImage && InactiveImage->spriteAnimation != NormalImage->spriteAnimation;
    ownInactive ? DrawInactive(batcher) : DrawNormal(batcher);
  }
  if (OverFade > 0.0f) DrawOver(batcher);
  if (PressFade > 0.0f) DrawPressed(batcher);
  const Handle<Animation>& icon = ShowsActive() ? Icon : GrayIcon;
  if (icon) icon->Draw(batcher, IconOrigin(), kWhite);
}

void LoadButton::DrawNormal(QuadBatcher& batcher) {
  if (NormalImage && ShowsActive()) {
    NormalImage->Draw(batcher, PictureOrigin(), kWhite);
  } else if (NormalImage) {
    // The normal picture's box stretched over the button's rectangle, as a disabled button draws.
    NormalImage->DrawRotated(batcher, x, y, width, height, 0.0f, Point{0.0f, 0.0f}, kGrey);
  } else {
    DrawPlainFrame(batcher, {x, y, width, height}, ShowsActive() ? kPlainFill : kPlainDisabled, kGrey, 1.0f);
  }
  // The ring goes over whichever face was drawn above; Draw then lays the fades and the icon over
  // the ring.
  DrawProgressRing(LoadRing, batcher, IconOrigin(), Load, kWhite);
}

}  // namespace Game
