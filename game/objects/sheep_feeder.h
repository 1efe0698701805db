#pragma once
// Game::SheepFeeder (type id 131, "Objects\sheep_feeder"): a feeding trough on a herding level, the
// row "sheep feeder". It starts empty; a click has a worker carry sheep food to it ("action" for
// the row's "time_cost", which the work-speed bonus does not shorten), the food fading in with the
// work. Filled, it takes no click and draws the first free sheep of its "order" that can reach its
// first enter point (sheep.h), which marks it `occupied`; only an eating sheep can be caught. When
// that sheep walks away or is caught the trough is empty again, the food fades out at 2 a second,
// and it takes clicks again. A filled trough that no sheep reaches keeps its food.
//
// Pictures: the trough "data\images\bearfeeder\bear_feeder_empty" (which sizes it) and the food
// "data\images\objects\questitems\sheep_food" over it; a missing one refuses the construction
// (GameError, the loader leaves the trough out with its line).
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class SheepFeeder final : public MapObject {
 public:
  static constexpr float kFadeOutRate = 2.0f;  // per second, once empty

  SheepFeeder() { Init(); }
  ~SheepFeeder() override = default;

  // The row and key, both pictures, empty.
  void Init();

  // On the trough's picture.
  void ApplyPlacement() override;
  // The map object's, then the food fades out while the trough is empty.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // Whether a sheep looking for food may choose it: filled, not taken, with an enter point.
  bool OffersFood() const;
  // Its sheep walked away or was caught: empty, free and taking clicks again.
  void Empty();

  // The filling's callbacks.
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> emptyPicture{};
  Handle<Animation> foodPicture{};
  uint8_t filled{};
  uint8_t occupied{};
  float fillLevel{};  // 0..1, the food's opacity
};

}  // namespace Game
