/*
 * Marks a spot on the level and finds the object there when the tutorial manager asks. A zone
 * enters the manager's list when it is attached to a level screen and leaves it when detached, so
 * the manager must exist before the zones are attached. FindTarget keeps no result: each call
 * searches the level's objects as they stand, which lets a waiting tip find an object that appears
 * later.
 */
#include "game/hud/tutorial_zone.h"

#include <algorithm>

#include "game/actors/map_object.h"
#include "game/app/object_factory.h"
#include "game/hud/bonus.h"
#include "game/hud/tutorial_item.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/level.h"

namespace Game {

KQ_OBJECT_CLASS(TutorialZoneEditor, TutorialZone);

namespace {

// Its root is about 3162, so an object whose hot spot lies farther away than that is not picked.
constexpr float kFarthest = 9999999.0f;  // a squared distance

// Null for a screen that is no level, or a level without this kind of tutorial; attaching and
// detaching then do nothing.
TutorialManager* ManagerOf(const Handle<GameScreen>& screen) {
  const Level* level = dynamic_cast<const Level*>(screen.Get());
  return level ? dynamic_cast<TutorialManager*>(level->tutorial.Get()) : nullptr;
}

// What a tip may point at: a map object or a bonus.
bool IsTipTarget(const GameObject& object) {
  return dynamic_cast<const MapObject*>(&object) != nullptr || dynamic_cast<const Bonus*>(&object) != nullptr;
}

}  // namespace

TutorialZone::TutorialZone(GameObjectEditor* record) {
  if (record) zoneId = record->order;
  width = height = kSize;
  layer = kLayer;
}

void TutorialZone::ApplyPlacement() {
  if (placement) SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  width = height = kSize;
}

void TutorialZone::AttachToScreen(Handle<GameScreen> screen) {
  // The list holds a handle to the zone, so the entry has to be taken out again in
  // DetachFromScreen.
  if (TutorialManager* manager = ManagerOf(screen)) manager->zones.Append(Handle<TutorialZone>::FromIndexCounted(selfIndex));
}

void TutorialZone::DetachFromScreen(Handle<GameScreen> screen) {
  TutorialManager* manager = ManagerOf(screen);
  if (!manager) return;
  for (int32_t i = 0; i < manager->zones.Count(); ++i) {
    if (manager->zones[i].Get() != this) continue;
    manager->zones.RemoveAt(i);
    return;
  }
}

Handle<GameObject> TutorialZone::FindTarget() const {
  const Level* level = Level::Played();
  if (!level) return {};
  const Point own = GetHotSpotOffset();
  const Point spot{x + own.x, y + own.y};
  float best = kFarthest;
  Handle<GameObject> result;
  for (const Handle<GameObject>& object : level->objects) {
    if (!object) continue;
    // A zone from 100 to 120 and an object from 115 to 155 overlap by 120 - 115 = 5; an object
    // starting at 120 gives 0 and is skipped.
    const float overlapX = std::min(x + width, object->x + object->width) - std::max(x, object->x);
    const float overlapY = std::min(y + height, object->y + object->height) - std::max(y, object->y);
    if (overlapX <= 0.0f || overlapY <= 0.0f) continue;
    if (dynamic_cast<const TutorialZone*>(object.Get()) || !IsTipTarget(*object)) continue;
    const Point offset = object->GetHotSpotOffset();
    const Point other{object->x + offset.x, object->y + offset.y};
    // Squares are enough for comparing. With the zone's hot spot at (110, 110), one at (113, 114)
    // gives 9 + 16 = 25 and beats one at (104, 110) with 36.
    const float d = (other.x - spot.x) * (other.x - spot.x) + (other.y - spot.y) * (other.y - spot.y);
    if (d < best) {
      best = d;
      result = object;
    }
  }
  return result;
}

}  // namespace Game
