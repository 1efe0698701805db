#include "game/app/game_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"

namespace Game {

namespace {

constexpr float kScreenWidth = 1024.0f;
constexpr float kHighlightRate = 5.0f;     // per second, up while hovered and down after
constexpr float kPressHighlightHold = 0.75f;  // seconds a press keeps the highlight
constexpr float kShakeHeight = 5.0f;       // pixels at full strength
constexpr float kShakeFrequency = 100.0f;  // radians per second of shake time
constexpr int32_t kStillLayer = 100;       // this layer and those above do not shake

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kTintColour{255, 0, 0, 255};  // the pointed-out pass

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// x' = 2 centre - x, y unchanged.
Matrix3 MirrorAbout(float centreX) { return Matrix3{{-1, 0, 0, 0, 1, 0, 2.0f * centreX, 0, 1}, 0}; }

}  // namespace

GameScreen::GameScreen() {
  objects.SetGrowStep(128);
  objectLists.SetGrowStep(16);
  modalStack.SetGrowStep(16);
}

GameScreen::~GameScreen() { ReleaseObjectReferences(); }

Point GameScreen::SnapPosition(Handle<GameObject>, const Point& p) { return p; }

void GameScreen::OnCodeTyped(const String&) {}

bool GameScreen::AddToLayout(Handle<GameObject>) { return false; }

bool GameScreen::RemoveFromLayout(Handle<GameObject>) { return false; }

// ---- Objects.

Handle<GameObject> GameScreen::AddObject(Handle<GameObject> object) {
  objects.Append(object);
  if (object) object->AttachToScreen(Handle<GameScreen>::FromIndexCounted(selfIndex));
  return object;
}

void GameScreen::RemoveObjectAt(int32_t i) {
  const Handle<GameObject> object = objects.At(i);  // GameError outside the list
  objects.RemoveAt(i);
  if (i <= updateAt_) --updateAt_;  // the update pass goes on after the object it is at
  for (Array<Handle<GameObject>>* list : objectLists) {
    if (!list) continue;
    const int32_t at = list->IndexOf(object);
    if (at >= 0) list->RemoveAt(at);
  }
  if (object) object->DetachFromScreen(Handle<GameScreen>::FromIndexCounted(selfIndex));
}

void GameScreen::RemoveObject(const Handle<GameObject>& object) {
  const int32_t i = objects.IndexOf(object);
  if (i >= 0) RemoveObjectAt(i);
}

void GameScreen::ReleaseObjectReferences() {
  for (int32_t i = 0; i < objects.Count(); ++i) {
    const Handle<GameObject> object = objects[i];
    if (object) object->ReleaseReferences();
  }
}

// ---- Input.

Handle<GameObject> GameScreen::FindObjectAt(const Point& p) {
  if (!modalStack.IsEmpty()) return modalStack[modalStack.Count() - 1];
  Handle<GameObject> best;
  float bestDistance = -1.0f;
  for (int32_t i = objects.Count() - 1; i >= 0; --i) {
    const Handle<GameObject>& object = objects[i];
    if (!object || !object->acceptsInput) continue;
    if (object->objectTemplate && object->objectTemplate->Lock) continue;
    if (!object->IsControl() && (object->x + object->width < 0.0f || object->x > kScreenWidth)) continue;
    const float d = object->HitDistance(p);
    if (d < 0.0f) continue;
    if (bestDistance < 0.0f || d < bestDistance) {
      best = object;
      bestDistance = d;
    }
    if (object->ContainsPoint(p)) return object;
  }
  return best;
}

void GameScreen::OnHover(const Point& p) {
  Handle<GameObject> hit = FindObjectAt(p);
  if (hit != hoveredObject) {
    if (const Handle<GameObject> old = hoveredObject) old->OnMouseLeave();
    if (hit) hit->OnMouseEnter();
    hoveredObject = hit;
  }
  if (const Handle<GameObject> hovered = hoveredObject) hovered->OnHover(p);
}

Touch* GameScreen::FindTouch(int32_t touchId) { return touches.Find(touchId); }

void GameScreen::OnPress(const Point& p, int32_t touchId) {
  Handle<GameObject> target = hoveredObject;
  if (gGame) gGame->focusedObject = target && target->takesFocus ? target : Handle<GameObject>();
  if (target && !target->acceptsInput) target = nullptr;
  if (Touch* touch = FindTouch(touchId)) {
    *touch = Touch(target, p);  // a second press of the button replaces its touch
  } else {
    touches.Insert(touchId, Touch(target, p));
  }
  if (!target) return;
  if (target->highlightsOnHover) target->timeSincePress = 0.0f;
  target->OnPress(p, touchId);
}

void GameScreen::OnMove(const Point& p, int32_t touchId) {
  const Touch* touch = FindTouch(touchId);
  if (const Handle<GameObject> target = touch ? touch->object : Handle<GameObject>()) target->OnMove(p, touchId);
}

void GameScreen::OnRelease(const Point& p, int32_t touchId) {
  const Touch* touch = FindTouch(touchId);
  if (!touch) return;
  if (const Handle<GameObject> target = touch->object) target->OnRelease(p, touchId);
  // The release handler may have pressed or released other buttons: find the entry again.
  const int32_t at = touches.IndexOf(touchId);
  if (at >= 0) touches.RemoveAt(at);
}

void GameScreen::OnDoubleClick(const Point& p, int32_t touchId) {
  const Touch* touch = FindTouch(touchId);
  if (const Handle<GameObject> target = touch ? touch->object : Handle<GameObject>()) target->OnDoubleClick(p);
}

void GameScreen::OnWheel(float notches) {
  if (const Handle<GameObject> hovered = hoveredObject) hovered->OnWheel(notches);
}

// ---- Update.

void GameScreen::Update(float dt) {
  sortedForDraw_ = false;  // what moves now is sorted again
  time += dt;
  shakeAmount = Clamp01(shaking ? shakeAmount + dt : shakeAmount - dt);
  if (shaking) {
    if (shakeTime > 0.0f) {
      shakeTime -= dt;
    } else {
      shaking = 0;
    }
  }
  // updateAt_ follows the object being updated when removals move it down the list, so that the
  // pass goes on after it whatever its update took out; objects appended meanwhile are updated too.
  struct PassEnd {
    int32_t& cursor;
    ~PassEnd() { cursor = kNotUpdating; }
  } passEnd{updateAt_};
  for (updateAt_ = 0; updateAt_ < objects.Count(); ++updateAt_) {
    const Handle<GameObject> object = objects[updateAt_];
    if (!object || (paused && !object->updatesWhilePaused)) continue;
    if (object == hoveredObject && object->highlightsOnHover) {
      object->highlight = std::fmin(object->highlight + kHighlightRate * dt, 1.0f);
    } else {
      if (object->timeSincePress < 0.0f || object->timeSincePress > kPressHighlightHold) {
        object->highlight -= kHighlightRate * dt;
      }
      if (object->highlight < 0.0f) object->highlight = 0.0f;
    }
    object->timeSincePress += dt;
    try {
      object->Update(dt);
    } catch (const TableFullError& error) {
      // What the step could not make (a task, an effect, a new object) is left out; play goes on.
      LogLeftOut("what an object's step makes", error);
    }
    object->hasBeenUpdated = 1;
    if (!object->removeRequested) continue;
    // Where it now is (its update may have taken it out itself); the removal steps the cursor back.
    if (updateAt_ >= 0 && updateAt_ < objects.Count() && objects[updateAt_] == object) RemoveObjectAt(updateAt_);
  }
}

// ---- Draw.

void GameScreen::SortIntoDrawOrder() {
  const int32_t n = objects.Count();
  overlayObjects_ = -1;
  if (n < 2) return;
  // Each object's key once, then an insertion sort over the keys: between two frames only the few
  // objects that moved or were added are out of place, so the sort is close to linear. Keys are
  // compared as CompareDrawOrder compares them.
  drawOrder_.resize(static_cast<size_t>(n));
  bool tieOrNaN = false;
  int32_t overlays = 0;
  for (int32_t i = 0; i < n; ++i) {
    const GameObject* object = objects[i].Get();
    if (!object) {
      tieOrNaN = true;
      overlays = -1;
      break;
    }
    overlays += object->drawsOverlay ? 1 : 0;
    const float key = object->DrawOrderKey();
    if (key != key) tieOrNaN = true;
    drawOrder_[static_cast<size_t>(i)] = DrawSlot{key, object->creationSerial, i};
  }
  overlayObjects_ = overlays;
  const auto before = [](const DrawSlot& a, const DrawSlot& b) {
    return a.key < b.key || (!(a.key > b.key) && a.serial < b.serial);
  };
  const int64_t shiftBudget = 16 * static_cast<int64_t>(n) + 4096;
  int64_t shifts = 0;
  bool moved = false;
  DrawSlot* order = drawOrder_.data();
  for (int32_t i = 1; i < n && !tieOrNaN; ++i) {
    if (!before(order[i], order[i - 1])) continue;
    moved = true;
    const DrawSlot slot = order[i];
    int32_t j = i;
    while (j > 0 && before(slot, order[j - 1])) {
      order[j] = order[j - 1];
      --j;
    }
    order[j] = slot;
    shifts += i - j;
    if (shifts > shiftBudget) {  // much has moved (a depth change of a whole template): sort whole
      std::sort(order, order + n, before);
      break;
    }
  }
  // Objects that compare equal (no game to number them, or a key that is not a number) keep the
  // order the quick sort gives them.
  for (int32_t i = 1; i < n && !tieOrNaN; ++i) {
    if (!before(order[i - 1], order[i])) tieOrNaN = true;
  }
  if (tieOrNaN) {
    objects.QuickSort(0, n - 1, CompareDrawOrder);
    return;
  }
  if (!moved) return;
  sortedObjects_.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) sortedObjects_[static_cast<size_t>(i)] = std::move(objects[order[i].index]);
  for (int32_t i = 0; i < n; ++i) objects[i] = std::move(sortedObjects_[static_cast<size_t>(i)]);
}

void GameScreen::Draw(QuadBatcher& batcher) {
  // Nothing moves between the overlay pass and this draw: its sort holds.
  if (!sortedForDraw_ || sortedCount_ != objects.Count()) SortIntoDrawOrder();
  sortedForDraw_ = false;
  const Matrix3 saved = batcher.projection;
  const bool shaken = shakeAmount > 0.0f;
  if (shaken) {
    const float offset = kShakeHeight * shakeAmount * SinF(kShakeFrequency * shakeTime);
    Matrix3::Translation({0.0f, offset}).Multiply(saved, batcher.projection);
  }
  for (int32_t i = 0; i < objects.Count(); ++i) {
    const Handle<GameObject> object = objects[i];
    if (!object) continue;
    if (shaken && object->layer >= kStillLayer) batcher.projection = saved;
    if (!object->hasBeenUpdated || object->removeRequested) continue;
    const bool mirrored = object->placement && object->placement->flip;
    const Matrix3 beforeMirror = batcher.projection;
    if (mirrored) MirrorAbout(object->x + object->width / 2.0f).Multiply(beforeMirror, batcher.projection);
    bool drawn = true;
    batcher.Uncover(object.Get());  // what it hides was left out of the draws before it, not of those after
    try {
      object->Draw(batcher);
    } catch (const TableFullError& error) {
      LogLeftOut("a picture an object draws", error);  // first drawn on a later frame, once there is room
      drawn = false;
    }
    if (drawn && (object->highlight > 0.0f || object->tint > 0.0f)) {
      if (object->highlight > 0.0f) {
        batcher.SetMaterial(&kAdditiveMaterial);
        batcher.tint = Color::ScaleAlpha(kWhite, object->highlight * 0.5f);
      } else {
        batcher.tint = Color::ScaleAlpha(kTintColour, object->tint);
      }
      object->Draw(batcher);
      batcher.tint = kWhite;
      if (batcher.material) {
        batcher.Flush();
        batcher.SetMaterial(nullptr);
      }
    }
    if (mirrored) batcher.projection = beforeMirror;
  }
  batcher.projection = saved;  // what comes after the screen (the fade) does not shake
}

void GameScreen::DrawOverlays(QuadBatcher& batcher) {
  SortIntoDrawOrder();
  sortedForDraw_ = true;
  sortedCount_ = objects.Count();
  if (overlayObjects_ == 0) return;  // the sort found none to draw
  const Matrix3 saved = batcher.projection;
  for (int32_t i = 0; i < objects.Count(); ++i) {
    GameObject* object = objects[i].Get();
    if (!object || !object->hasBeenUpdated || object->removeRequested) continue;
    const bool mirrored = object->placement && object->placement->flip;
    if (mirrored) MirrorAbout(object->x + object->width / 2.0f).Multiply(saved, batcher.projection);
    object->DrawOverlay(batcher);
    batcher.projection = saved;
  }
}

// ---- Earthquake.

void GameScreen::StartEarthquake(float fallbackSeconds) {
  const Handle<GameScreen> level = gGame ? gGame->levelScreen : Handle<GameScreen>();
  LevelServices* services = level ? level->AsLevel() : nullptr;
  if (services && services->GoalsMet()) return;  // no level counts as not won
  const SecondRef<SoundEffect> effect = GetSound("earthquake");
  float duration = fallbackSeconds;
  // An effect whose engine sound is missing has no length: the fallback holds then too.
  const double length = effect && effect->sound ? sndGetDuration(effect->sound) : 1.0;
  if (length != 1.0) {
    effect->Play(false);
    duration = static_cast<float>(length);
  }
  shakeTime = std::fabs(duration);
  shaking = 1;
}

bool IsControl(const Handle<GameObject>& object) { return object && object->IsControl(); }

}  // namespace Game
