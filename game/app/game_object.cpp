/*
 * Gives an object its starting state and answers what its screen asks of it: whether the pointer
 * hits it, and what it is drawn in front of. Hit tests work on rectangles in the same coordinates
 * as x and y. Draw order rests on one float key, which the depth setter solves for and the
 * comparison reads, with the creation serial settling ties.
 */
#include "game/app/game_object.h"

#include "game/app/game.h"
#include "game/templates/object_editor.h"
#include "presentation/quad_batcher.h"

namespace Game {

void GameObject::InitFields() {
  x = y = width = height = 0.0f;
  updatesWhilePaused = hasBeenUpdated = 0;
  // Objects made while there is no game all get 0, so equal keys leave them tied in
  // CompareDrawOrder.
  creationSerial = gGame ? gGame->creationSerial++ : 0;
  variant = 0;
  layer = 0;
  placement = nullptr;
  objectTemplate = nullptr;
  highlight = tint = 0.0f;
  // Past the screen's 0.75 s press hold, so a new object does not count as just pressed.
  timeSincePress = 10.0f;
  acceptsInput = highlightsOnHover = reachable = takesFocus = isModal = 0;
  blocksWay = hoverMarkFlag = removeRequested = isHovered = 0;
}

void GameObject::AttachToScreen(Handle<GameScreen>) {}

void GameObject::DetachFromScreen(Handle<GameScreen>) {}

float GameObject::HitDistance(const Point& p) {
  float left = x, top = y, w = width, h = height;
  if (objectTemplate && objectTemplate->TouchWidth > 0.0f && objectTemplate->TouchHeight > 0.0f) {
    left = x + objectTemplate->TouchX;
    top = y + objectTemplate->TouchY;
    w = objectTemplate->TouchWidth;
    h = objectTemplate->TouchHeight;
  }
  if (w <= 0.0f || h <= 0.0f) return -1.0f;
  if (p.x < left || p.x >= left + w || p.y < top || p.y >= top + h) return -1.0f;
  const float dx = left + w * 0.5f - p.x;
  const float dy = top + h * 0.5f - p.y;
  return SqrtF(dx * dx + dy * dy);
}

bool GameObject::ContainsPoint(const Point& p) {
  return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height;
}

void GameObject::DrawBounds(QuadBatcher& batcher, Color colour, float thickness) {
  batcher.DrawRectOutline({x, y, width, height}, colour, thickness);
}

Point GameObject::GetHotSpotOffset() const {
  if (!objectTemplate) return {};
  return {width * objectTemplate->HotSpotX, height * objectTemplate->HotSpotY};
}

float GameObject::DrawOrderKey() const {
  // With y 100, height 40, HotSpotY 0.5 and Depth 3 the base is 123; layer 2 makes the key 2123.
  const float base = objectTemplate ? y + height * objectTemplate->HotSpotY + objectTemplate->Depth : y + height;
  // The layer's share is an integer before it joins the float (64 bits: no layer overflows it).
  return base + static_cast<float>(static_cast<int64_t>(layer) * 1000);
}

void GameObject::SetDepthRelativeTo(Handle<GameObject> other, float amount) {
  if (!objectTemplate || !other) return;
  // Cleared before either key is read, so the old Depth does not count in the difference: keys 250
  // and 200 with amount 1 give Depth 51 and a new key of 251.
  objectTemplate->Depth = 0.0f;
  const float otherKey = other->DrawOrderKey();
  const float ownKey = DrawOrderKey();
  objectTemplate->Depth = otherKey - ownKey + amount;
}

int CompareDrawOrder(const Handle<GameObject>& a, const Handle<GameObject>& b) {
  const float ka = a->DrawOrderKey();
  const float kb = b->DrawOrderKey();
  if (ka < kb) return -1;
  if (ka > kb) return 1;
  if (a->creationSerial < b->creationSerial) return -1;
  return a->creationSerial > b->creationSerial ? 1 : 0;
}

}  // namespace Game
