#pragma once
// Game::FishingNet: a net on a platform in the water, a food source (game/buildings/food_source.h)
// of the row "fishing_net", made by the object factory from the level's layout (type id 28). Its
// gather, regrowth and clicks are the food source's; its look is a cycle of pictures of its own:
//
// - idle: rings spread on the water by the platform while the net fills;
// - ready-fish: once the net is full and the idle cycle ends, a fish jumps in, fading in as its
//   frames run ((frame / (frames - 1))^2 x 255);
// - full: the full net with fish and rings, "fish_angled_loop" played once at the net; the only
//   state in which the net can be clicked. Gathered, it goes back to idle at once and its sound
//   stops.
//
// A net starts empty and fills first after the placement's "deltarefreshtime" seconds when that is
// above 0, else after a random 0.5 to 1.5 times the row's "time_update"; it is pointed out when it is
// first full.
//
// Variants (the template's variant number): 0 to 3 the "ne", "se", mirrored "ne" and mirrored "se"
// nets, 10 to 13 the same in winter (a frozen net: fish of their own, neither rings nor platform
// drawn); any other number the plain "se" net. Pictures: "data\images\objects\fishingnet\<dir>\"
// platform, idle, idle_rings and "data\images\objects\FishingNet\<dir>\" ready_fish, full,
// full_fish, full_rings ("ready_fish_winter" and "full_fish_winter" in winter). A missing picture
// throws GameError while the net is made.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_screen.h"
#include "game/buildings/food_source.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

namespace Game {

class GameObjectEditor;

// A fishing net variant's pictures: where they are and how they are drawn.
struct FishingNetLook {
  const char* direction;  // "ne" or "se"
  uint8_t mirrored;
  uint8_t winter;
};
// The look of a variant number (any number outside the table gives the plain "se" net).
FishingNetLook FishingNetLookOf(int32_t variant);

class FishingNet final : public FoodSource {
 public:
  FishingNet(Handle<GameScreen> screen, FishingNetEditor* netTemplate, GameObjectEditor* placementRecord);
  ~FishingNet() override = default;

  // After the food source's step: template and placement, the variant's pictures, the row, its
  // sound, empty with its first fill timed (see the header comment).
  void Init(FishingNetEditor* netTemplate, GameObjectEditor* placementRecord);

  // Stops the fish sound.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // The map object's step, the regrowth, the clicks (full and showing the full net), the picture
  // cycle and the fish sound.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  bool IsIdle() const { return current.Get() == mainPicture.Get(); }
  bool IsReadyFish() const { return current.Get() == readyFish.Get(); }
  bool IsFull() const { return current.Get() == full.Get(); }
  // The ready fish's alpha at its current frame.
  uint8_t ReadyFishAlpha() const;

  // Fields, in order; the idle net is the food source's main picture.
  Handle<Animation> current{};  // one of mainPicture (idle), readyFish, full
  Handle<Animation> platform{}, idleRings{}, readyFish{}, full{}, fullFish{}, fullRings{};
  uint8_t winter{};
  ResourceRef<SoundEffect> fishSound{};          // "fish_angled_loop"
  ResourceRef<SoundInstance> fishSoundInstance{};  // while it plays

 private:
  void AdvanceCycle(float dt);
  void FollowSound();
  void StopFishSound();
};

}  // namespace Game
