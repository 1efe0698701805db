#include "game/buildings/building_object.h"

#include <utility>

#include "game/templates/game_object_editor.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/geometry.h"

namespace Game {

void BuildingObject::InitCommon() {
  buildProgress = 0.0f;
  demolishing = 0;
  usable = demolishable = 1;
  highlightsOnHover = 1;
  isBuilding = 1;
}

void BuildingObject::SetFields(Handle<Metadata::BuildingFields> layout) {
  fields = std::move(layout);
  image = fields ? Metadata::FollowAnimation(image, fields->record->Image) : Handle<Animation>();
  ApplyPlacement();
}

void BuildingObject::ApplyPlacement() {
  if (placement) SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  const SpriteAnimation* picture = image ? image->spriteAnimation.Get() : nullptr;
  if (!picture) return;
  const bool framed = picture->realWidth > 0.0f && picture->realHeight > 0.0f;
  width = framed ? picture->realWidth : picture->boxWidth;
  height = framed ? picture->realHeight : picture->boxHeight;
}

IntPoint BuildingObject::GetEnterPoint() const {
  const IntPoint at = placement ? IntPoint{placement->X, placement->Y}
                                : IntPoint{SaturateToInt32(x), SaturateToInt32(y)};
  if (!objectTemplate || objectTemplate->enterPoints.IsEmpty()) return at;
  const OrientedPoint& door = objectTemplate->enterPoints[0];
  return {AddClamped(at.x, door.x), AddClamped(at.y, door.y)};
}

void BuildingObject::PlaceAtDoor(GameObject& walker) const {
  const IntPoint door = GetEnterPoint();
  const Point hotSpot = walker.GetHotSpotOffset();
  walker.SetPosition({static_cast<float>(door.x) - hotSpot.x, static_cast<float>(door.y) - hotSpot.y});
}

void BuildingObject::Draw(QuadBatcher& batcher) {
  if (broken || buildProgress < 1.0f || !image) return;
  image->Draw(batcher, {static_cast<float>(SaturateToInt32(x)), static_cast<float>(SaturateToInt32(y))},
              Color{255, 255, 255, 255});
}

}  // namespace Game
