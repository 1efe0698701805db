#pragma once
// Game::AnimationObject: the simplest screen object, one sprite animation shown at its place.
//
// It has no step of its own: its animation moves only when its owner advances it through the
// handle. Placed from a layout, it stands at the placement's X and Y, and its rectangle is the
// animation's bounding box moved there.
//
//   Handle<Game::AnimationObject> flag = Create<Game::AnimationObject>(String("data\\images\\map\\flag"));
//   screen->objects.Append(flag);
//   flag->animation->Update(dt);   // by its owner

#include <initializer_list>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class AnimationObject : public GameObject {
 public:
  // The animation of that name; an unknown name throws GameError.
  explicit AnimationObject(const String& name);
  // The object factory's constructor: the template and the placement record are not read here
  // (the factory attaches the record and applies the placement afterwards).
  AnimationObject(const String& name, ObjectEditor* objectTemplate, GameObjectEditor* placementRecord);
  ~AnimationObject() override = default;

  // A new animation (an unknown name throws and keeps the old one, its colour and size), colour
  // white, then ApplyPlacement.
  void SetAnimation(const String& name);
  void InitAnimation(const String& name) { SetAnimation(name); }

  // Position (with a placement record) and size from the animation's bounding box.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> animation{};
  Color colour{255, 255, 255, 255};
};

// The placement of pictured decorations: with a placement record the object stands at its X and Y
// plus the picture's bounding-box corner; its size is the bounding box. Nothing without a picture.
void PlaceOverPicture(GameObject& object, const Animation* picture);
// The same; without the picture (one the data lacks) the object stands at the record's X and Y.
void PlaceOverPictureOrAtRecord(GameObject& object, const Animation* picture);
// The placement of an object drawn from several pictures at one point: it stands over the union of
// their bounding boxes from the placement record's X and Y (its own position without a record).
// Missing pictures count for nothing; nothing changes without any.
void PlaceOverPictures(GameObject& object, std::initializer_list<const Animation*> pictures);
// Where a pictured object draws its picture: its placement record's X and Y, or its own position
// without a record.
Point PlacementPoint(const GameObject& object);

}  // namespace Game
