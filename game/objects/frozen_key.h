#pragma once
// Game::FrozenKey (type 87, the catalogue's "Objects\FrozenKey"): the gate key of a tutorial
// level, frozen into a block of ice that the workers chop free in three orders.
//
//   chops done  row (price of the next order)  drawn
//   0           "frozen key 0"                 ice 0 fading out, ice 1 fading in
//   1           "frozen key 1"                 ice 1 fading out, ice 2 fading in
//   2           "frozen key 2"                 ice 2 fading out
//   3           "frozen key 2" (unchanged)     nothing: the key is free
//
// The pictures are "data\images\objects\questitems\frozenkey_0", "..._1" and "..._2"; its text key
// is "frozen key info" throughout.
//
// - A press orders one chop (work_order.h): the row's Work cost is paid and its "peopels_cost"
//   workers walk up and work "axe" for "time_cost" seconds; the work-speed bonus shortens it. Only
//   the first worker's step calls back; there is no start callback, so the key keeps taking clicks
//   while a chop runs, and the work order refuses a second one while it does.
// - While a chop runs, the next ice picture fades in exactly as the current one fades out, at
//   alpha trunc(f x 255) and trunc((1 - f) x 255) of the chop's fraction f.
// - A chop done while the ice still holds the key: the player is told, over the key for 3 s and
//   then in its tooltip, that it takes two more chops, then one ("frozen key chops left 2" / "1").
// - The third chop done: the key takes no clicks from then on and draws nothing, and one gate key
//   (TreasureKey) jumps out of it; picking that up counts the goal "find gate key" (kind 62). The
//   frozen key itself plays no sound, earns no experience and counts no goal.
// - A withdrawn chop (a right press while it waits for its workers) keeps the stage and gives the
//   cost back.
//
// A missing picture refuses the construction (GameError naming it; the loader leaves the key out
// with a log line). Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class FrozenKey final : public MapObject {
 public:
  static constexpr int32_t kChops = 3;

  FrozenKey() { Init(); }
  ~FrozenKey() override = default;

  // The row and text key of the whole block, the big rings, the three pictures.
  void Init();

  // The rectangle: the whole block's picture at the placement record's X and Y.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  // One chop; nothing once the key is free.
  void OrderWork() override;
  // After a chop, while the ice still holds the key: how many more it takes ("frozen key chops
  // left 2", "... 1"), in the tooltip and for 3 s over the key as the chop ends.
  WString HintNote() const override;

  // The first worker's "axe".
  void OnWorkProgress(Handle<Task> step);
  void OnChopped(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> ice0{};
  Handle<Animation> ice1{};
  Handle<Animation> ice2{};
  int32_t chops{};        // 0 .. 3
  float stageProgress{};  // the running chop's fraction; 1 once free
};

}  // namespace Game
