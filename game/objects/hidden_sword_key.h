#pragma once
// Game::HiddenSwordKey: a key buried under snow on a winter level (type id 103), which the totem
// reveals (Reveal, when the key lies in its radius) and workers then carry to the main building
// for the goal "find hidden sword key goal info" (kind 100).
//
// - Buried: the key under its snow, no clicks even when reachable.
// - Reveal takes the goal item, melts the snow over one second, shows the tutorial arrow a second
//   later at the placement plus the "HiddenSwordKey" record's "ArrowOffset", and starts the
//   sparkles "bear_food_sparks.pyro" (placed by "Objects\HiddenSwordKey\Particles"; owned: they
//   join and leave the screen with the key, which draws them). A second reveal neither adds an
//   arrow nor restarts running sparkles. A press on the key sends the arrow away.
// - Takeable once revealed, the goal's prerequisites done and not taken: the workers walk to it,
//   the first "pick"s it for the row's "time_cost" (the work bonus shortens it), the key fading
//   with the pick and the sparkles stopping at its first report; then each carries it home, and the
//   first carrier's arrival at the main building counts the goal once.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

namespace Game {

class ArrowIcon;
class ParticlesObject;

class HiddenSwordKey final : public MapObject {
 public:
  static constexpr float kArrowDelay = 1.0f;
  static constexpr const char* kPicture = "data\\images\\levels\\level_31\\hidden_sword_key";
  static constexpr const char* kSnowPicture = "data\\images\\levels\\level_31\\hidden_sword_key_snow";

  // GameError for a missing picture or when the objects sheet lacks the row.
  HiddenSwordKey();
  ~HiddenSwordKey() override = default;

  void Reveal();

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void OnPress(const Point& p, int32_t button) override;
  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // Where the arrow points: the placement plus the record's offset.
  Point ArrowPoint() const;

  // Step callbacks.
  void OnWorkProgress(Handle<Task> step);
  void OnPicked(Handle<Task> step);
  void OnDelivered(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> keyPicture{};
  Handle<Animation> snowPicture{};
  Handle<ArrowIcon> arrow{};
  int32_t revealed{};
  float taken{};
  float snowCover = 1.0f;
  Handle<Metadata::View<MetadataNative::HiddenSwordKey>> settings{};
  Handle<ParticlesObject> sparkles{};
};

}  // namespace Game
