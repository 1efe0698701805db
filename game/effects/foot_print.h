#pragma once
// Game::FootPrint: the print a walker's foot leaves on snow, one per step, fading away over four
// seconds. The walker makes it and lets go of it at once; the level screen keeps it until it has
// faded:
//
//   Game::FootPrint::Create(direction + 1, {x, y}, GetHotSpotOffset());   // one foot
//   Game::FootPrint::Create(-(direction + 1), {x, y}, GetHotSpotOffset());  // the other
//
// The code is the walker's direction (0 n .. 7 nw, clockwise) + 1, its sign telling the feet
// apart. The pictures lie under "data\images\particles\footprints\": the folder of the direction
// (n, ne, e, se, s), picture "008" for a positive code and "002" for a negative one; the three
// west-facing directions (sw, w, nw) mirror se, e and ne. Like the walker's own frames, a picture
// is drawn at the walker's position and stands at its foot.
//
// A print lies on layer -1, under the walkers and the objects of the level; it is drawn shrunk to
// 0.85 about the walker's hot spot (the position plus the pivot offset), white, at most 80 %
// opaque. Its opacity falls by 0.25 a second; in the step in which it reaches 0 the print asks its
// screen to take it off. Made while no level is shown, it goes nowhere and is never drawn.
//
// Refused (GameError): a code outside -8..-1 and 1..8, a picture that is not registered.
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class FootPrint final : public GameObject {
 public:
  FootPrint(int32_t code, Point position, Point offset);
  ~FootPrint() override = default;

  // A new print, put on the level screen; none (an empty handle, LogLeftOut) while the handle table
  // is full.
  static Handle<FootPrint> Create(int32_t code, Point position, Point offset);
  // The construction step: the picture of the code, full opacity, layer -1, the place.
  void Init(int32_t code, Point position, Point offset);

  // The picture of a step code ("data\images\particles\footprints\e\002" for -3 and -7) and whether
  // it is mirrored (the codes of sw, w, nw); GameError outside -8..-1, 1..8.
  static String PictureOf(int32_t code, bool* mirrored);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> image{};
  Point pivotOffset{};  // from the position to the point the print is shrunk about
  float alpha = 1.0f;   // opacity factor, 1 falling to 0
};

}  // namespace Game
