#pragma once
// The food sources of the level objects (game/buildings/food_source.h holds their gathering cycle):
//
// - Game::Bush, a berry bush (type id 10, row "bush", "bush info"): "bush_empty" with the berries
//   "bush_berry" over it from "data\images\objects\trees\bush\", and on a snowy placement the
//   "snow" cover over both; full at first.
// - Game::Nest, a bird's nest (type id 18, game/objects/nest.h).
// - Game::Mushrooms, a mushroom field (type id 100, game/objects/mushrooms.h).
//
// The bush and the nest cast a ground shadow: a plain picture object at layer -2 that never takes
// the pointer (clicks on it reach what lies under it), put at construction on the screen given
// then, and following the placement. Leaving a screen takes the shadow off it when that screen
// holds it; joining a screen again brings none back. A missing shadow picture is logged and the
// source goes without; any other missing picture throws GameError while the source is made (the
// loader leaves it out).
//
// Main thread only.

#include "game/app/animation_object.h"
#include "game/app/game_screen.h"
#include "game/buildings/food_source.h"
#include "game/templates/game_object_editor.h"
#include "runtime/handle_table.h"

namespace Game {

// A food source with a ground shadow (see the header comment).
class ShadedFoodSource : public FoodSource {
 public:
  ~ShadedFoodSource() override;

  // The map object's, then the shadow off that screen when it holds it.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // The food source's, then the shadow at the placement's X and Y.
  void ApplyPlacement() override;

  // Fields, in order.
  GameObjectEditor shadowPlacement{};
  Handle<AnimationObject> shadow{};

 protected:
  ShadedFoodSource() = default;
  // The shadow of that picture on the screen.
  void PutShadow(Handle<GameScreen> screen, const char* picture);
};

class Bush final : public ShadedFoodSource {
 public:
  explicit Bush(Handle<GameScreen> screen);
  ~Bush() override = default;

  // The food source's defaults again, the shadow on the screen, the pictures, the row.
  void Init(Handle<GameScreen> screen);
};

}  // namespace Game
