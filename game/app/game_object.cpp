#include "game/app/game_object.h"

#include "game/app/game.h"
#include "presentation/quad_batcher.h"

namespace Game {

void GameObject::InitFields() {
  x = y = width = height = 0.0f;
  updatesWhilePaused = hasBeenUpdated = 0;
  creationSerial = gGame ? gGame->creationSerial++ : 0;
  subclassWord = 0;
  layer = 0;
  placement = nullptr;
  objectTemplate = nullptr;
  highlight = tint = 0.0f;
  timeSincePress = 10.0f;
  acceptsInput = highlightsOnHover = levelMapFlag = takesFocus = isModal = 0;
  roadObjectFlag = hoverMarkFlag = removeRequested = isHovered = 0;
}

void GameObject::AttachToScreen(Handle<GameScreen>) {}

void GameObject::DetachFromScreen(Handle<GameScreen>) {}

float GameObject::HitDistance(const Point& p) {
  if (width <= 0.0f || height <= 0.0f) return -1.0f;
  if (p.x < x || p.x >= x + width || p.y < y || p.y >= y + height) return -1.0f;
  const float dx = x + width * 0.5f - p.x;
  const float dy = y + height * 0.5f - p.y;
  return SqrtF(dx * dx + dy * dy);
}

void GameObject::DrawBounds(QuadBatcher& batcher, Color colour, float thickness) {
  batcher.DrawRectOutline({x, y, width, height}, colour, thickness);
}

bool GameObject::ContainsPoint(const Point& p) {
  return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height;
}

}  // namespace Game
