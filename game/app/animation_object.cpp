/*
 * Shows one animation at a point and keeps the object's rectangle in line with the picture's
 * bounding box. Setting an animation recomputes the rectangle through the placement helpers, which
 * other pictured objects can use as well. Drawing goes back to the placement point and does not
 * use the rectangle's corner.
 */
#include "game/app/animation_object.h"

#include <algorithm>

#include "game/app/object_factory.h"
#include "game/templates/game_object_editor.h"

namespace Game {

// A plain object template (type id 2) shows the animation "Data\Images\" + its resource name.
KQ_OBJECT_CLASS(ObjectEditor, AnimationObject);

AnimationObject::AnimationObject(const String& name) { SetAnimation(name); }

// The record is not attached yet at this point, so this sets only the size; the position follows
// when the factory applies the placement.
AnimationObject::AnimationObject(const String& name, ObjectEditor*, GameObjectEditor*) { InitAnimation(name); }

void AnimationObject::SetAnimation(const String& name) {
  animation = Animation::Make(name);
  colour = Color{255, 255, 255, 255};
  ApplyPlacement();
}

// With a record at X 300 and a box starting at -20, the object's x becomes 280. Without a record
// only the size changes.
void PlaceOverPicture(GameObject& object, const Animation* picture) {
  const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  if (!sprite) return;
  if (object.placement) {
    object.x = static_cast<float>(object.placement->X) + sprite->boxLeft;
    object.y = static_cast<float>(object.placement->Y) + sprite->boxTop;
  }
  object.width = sprite->boxWidth;
  object.height = sprite->boxHeight;
}

void PlaceOverPictureOrAtRecord(GameObject& object, const Animation* picture) {
  if (picture && picture->spriteAnimation) {
    PlaceOverPicture(object, picture);
  } else if (object.placement) {
    object.SetPosition({static_cast<float>(object.placement->X), static_cast<float>(object.placement->Y)});
  }
}

void PlaceOverPictures(GameObject& object, std::initializer_list<const Animation*> pictures) {
  // Start values beyond any real box, so the first picture replaces all four. Boxes from -20 to 20
  // and from -5 to 40 give left -20 and width 60.
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  bool any = false;
  for (const Animation* picture : pictures) {
    const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
    if (!sprite) continue;
    any = true;
    left = std::min(left, sprite->boxLeft);
    top = std::min(top, sprite->boxTop);
    right = std::max(right, sprite->boxLeft + sprite->boxWidth);
    bottom = std::max(bottom, sprite->boxTop + sprite->boxHeight);
  }
  if (!any) return;
  const Point at = PlacementPoint(object);
  object.x = at.x + left;
  object.y = at.y + top;
  object.width = right - left;
  object.height = bottom - top;
}

Point PlacementPoint(const GameObject& object) {
  const GameObjectEditor* record = object.placement;
  return record ? Point{static_cast<float>(record->X), static_cast<float>(record->Y)} : Point{object.x, object.y};
}

void AnimationObject::ApplyPlacement() { PlaceOverPicture(*this, animation.Get()); }

// Uses the record's point because x and y already include the box corner: in the case of X 300 and
// a corner at -20, the picture is drawn at 300 while the rectangle begins at 280.
void AnimationObject::Draw(QuadBatcher& batcher) {
  if (!animation) return;
  animation->Draw(batcher, PlacementPoint(*this), colour);
}

}  // namespace Game
