#pragma once
// Game::DecorationObject: the still scenery of a level (type id 27): a bush, a stone, grass, a
// brook, a road piece, a village prop or a piece of one level's terrain (a cave mouth, a
// waterfall, a patch), chosen by its template's variant index in the picture table
// (decoration_pictures.def). It takes no clicks, no workers, no goals.
//
// - The picture stands at the placement point (plus the picture's own offset), mirrored where the
//   table says; its rectangle is the picture's bounding box there, and serves only the draw order.
//   It draws on the table's layer: brooks and roads at -9 under everything, a few pieces of
//   terrain at -6, -1 or 1, the rest at 0.
// - Bushes, the shadowed stones and grass have a shadow picture (the name + "_shadow"): a plain
//   picture object on layer -2 at the same point, put on the screen the decoration is made for as
//   the decoration is made. It moves with the decoration (ApplyPlacement) and leaves any screen
//   the decoration leaves.
// - An animated picture is put out of step with others of its kind: its frame time is drawn from
//   [0.75 t, t] and its clock moved on by 0 to 4 seconds (two draws of the shared generator; a
//   one-frame picture draws nothing and keeps its frame time).
//
// An index the table does not list shows the table's fallback picture. A picture missing from the
// data throws GameError (the level's loader skips the decoration with its one log line); a missing
// shadow picture is logged and the decoration stands without it. Main thread only.

#include <cstdint>

#include "game/app/animation_object.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class ObjectEditor;

// What a variant index of a decoration shows (a row of decoration_pictures.def).
struct DecorationPicture {
  String name{};
  String shadow{};  // empty: no shadow
  int32_t layer{};
  uint8_t mirrored{};
};

// The row of the index, or the fallback picture.
DecorationPicture DecorationPictureOf(int32_t variantIndex);

class DecorationObject final : public GameObject {
 public:
  // The picture of the template's index; its shadow goes on `screen` (see the header comment).
  DecorationObject(Handle<GameScreen> screen, ObjectEditor* objectTemplate);
  ~DecorationObject() override = default;

  // The picture's box at the placement point; the shadow follows.
  void ApplyPlacement() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // Leaving a screen, the shadow leaves it too.
  void DetachFromScreen(Handle<GameScreen> screen) override;

  GameObjectEditor shadowPlacement{};  // the shadow's record: X and Y kept at the decoration's
  Handle<Animation> picture{};
  Handle<AnimationObject> shadow{};  // empty without a shadow

 private:
  void Init(GameScreen* screen, const ObjectEditor& objectTemplate);
};

}  // namespace Game
