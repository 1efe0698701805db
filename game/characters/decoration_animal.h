#pragma once
// The decoration animals: small animals that live on a level as scenery and play their animations
// by themselves. They take no part in play: no clicks, no hover, no workers, no sounds, no goals.
// Each is a template entry of the level file (one type id per kind), made by the object factory.
//
// - Still animals (the elk 58, the goose 59): an idle cycle, then with 1/2 idle again, 1/3 action 1
//   (the elk shakes, the goose flitters a little), 1/6 action 2 (the elk looks about, the goose
//   flitters); an action plays once, then idle again.
// - The jumping stoat (63): idle for 3 to 10 s, then a roll each step (1/3 look, 1/6 jump, else idle
//   again from the start) until it looks or jumps; one cycle of that, then waiting again.
// - The eagle's nest (67): the nest picture, the snow on it when the placement asks for "snow",
//   the bird in it over both; at every cycle end the bird is happy one time in 13, else idle, each
//   starting at a random phase.
// - Walkers (the hedgehog 60, the stoat 62, the rabbit 65, the frog 66) and the butterfly (61):
//   they wander inside their template's touch rectangle (their area, 0..width by 0..height in
//   offset space from its corner; they start in its middle). A walk goes on cycle after cycle until
//   its time is used up, looked at at each cycle end; idle and eat last one cycle. Walking east
//   past the right edge the walker turns west (its picture mirrored), below 0 east again; walking
//   north-east past the top it goes on south-east, past the bottom north-east again, keeping the
//   mirroring that picture had. The frog also jumps straight north and south, turning at the
//   edges, never mirrored. Speeds: hedgehog 10, stoat 50, rabbit 40, frog 40, butterfly 20 pixels a
//   second (a diagonal 1/1.4 of it on each axis). The stoat plays its walks at twice their rate.
// - The lizard (138): walks in one of eight directions at 20 pixels a second, stepping back and
//   turning about where it would leave its area; at a cycle end after at least 3 s (2 s after a
//   change) it takes a new random direction one time in four. Its second set, "color", is built
//   beside the walk set and never drawn.
//
// Scenery sharing a picture is put out of step as it is made: frame times drawn from [0.75 t, t]
// (the frog's still pictures slower, up to 1.25 t) and, for the elk, goose, hedgehog and stoat,
// the idle clock moved on by 0 to 4 s. Every random choice draws from the game's one generator, in
// a fixed order, so a level replays the same.
//
// Refused (GameError, which the level's loader turns into a skipped placement and one log line): a
// variant index that names no pictures (the elk, hedgehog, stoat, jumping stoat and eagle's nest
// know 0, the goose and rabbit 0 and 1, the butterfly 0 to 2; the frog and the lizard take any),
// and a picture missing from the data. Main thread only.

#include <cstdint>
#include <span>

#include "game/actors/oriented_animation.h"
#include "game/app/game_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class DecorationAnimal : public GameObject {
 public:
  ~DecorationAnimal() override = default;

  // The current animation at the placement point.
  void Draw(QuadBatcher& batcher) override;
  // Where a kind picks its next action at random: nothing in the base.
  virtual void ChooseNextAction() {}

  Handle<Animation> currentAnimation{};
  float walkTime{};  // seconds left of the current walk or flight

 protected:
  DecorationAnimal();
  // "<folder>\<picture>"; GameError when it is not registered.
  static Handle<Animation> Load(const char* folder, const char* picture);
  // The same, its frame time drawn from [0.75 t, t].
  static Handle<Animation> LoadOutOfStep(const char* folder, const char* picture);
  // The folder of the variant index among a kind's folders; GameError for one it has not.
  static const char* FolderOf(std::span<const char* const> folders, const ObjectEditor* objectTemplate,
                              const char* kind);
};

// The elk and the goose.
class DecorationStillAnimal : public DecorationAnimal {
 public:
  void Update(float dt) override;
  // The idle picture's box at the placement point.
  void ApplyPlacement() override;

  Handle<Animation> idle{}, action1{}, action2{};

 protected:
  DecorationStillAnimal(const char* folder, const char* action1Picture, const char* action2Picture);
};

class DecorationElk final : public DecorationStillAnimal {
 public:
  explicit DecorationElk(DecorationElkEditor* objectTemplate);
};

class DecorationGoose final : public DecorationStillAnimal {
 public:
  explicit DecorationGoose(DecorationGooseEditor* objectTemplate);
};

class DecorationJumpingStoat final : public DecorationAnimal {
 public:
  explicit DecorationJumpingStoat(DecorationJumpingStoatEditor* objectTemplate);
  void Update(float dt) override;
  // The jump picture's box at the placement point.
  void ApplyPlacement() override;

  Handle<Animation> idle{}, jump{}, look{};
  float wait{};  // seconds of idling left before the rolls begin
};

class DecorationEagleNest final : public DecorationAnimal {
 public:
  explicit DecorationEagleNest(DecorationEagleNestEditor* objectTemplate);
  void Update(float dt) override;
  void ApplyPlacement() override;
  // The nest, the snow when the placement has "snow", then the bird.
  void Draw(QuadBatcher& batcher) override;
  void ChooseNextAction() override;

  Handle<Animation> idle{}, happy{}, nest{}, snow{};
};

// What a walker shows: at rest, eating, or walking one way (east-facing; mirrored it faces west).
enum class Gait : uint8_t { Idle, Eat, N, NE, E, SE, S };
inline constexpr int32_t kGaitCount = 7;

// How a walker kind is made and moves (decoration_animal.cpp holds the five).
struct WalkerKind {
  struct Outcome {
    Gait gait;
    uint8_t mirrored;
  };
  enum class FrameTimes : uint8_t { AsLoaded, OutOfStep, Slower, Half, HalfOutOfStep };

  const char* kind;                        // for the refusal's log line
  std::span<const char* const> folders;    // by variant index
  const char* stillFolder;                 // the idle and eat pictures' folder when it differs, else null
  const char* pictures[kGaitCount];        // by Gait; null: the kind has none
  FrameTimes stillFrames, walkFrames;
  bool startsLate;                         // the idle clock moved on by 0 to 4 s
  bool flies;                              // the butterfly: a flight ends once its time is 0 or less
  float speed;                             // pixels a second
  std::span<const Outcome> rolls;          // the choice, by RandomInt(0, count - 1)
  float walkMin, walkMax;                  // seconds
  bool anyVariant = false;                 // every variant index shows the first folder
};

// The hedgehog, stoat, rabbit, frog and butterfly.
class DecorationWalker : public DecorationAnimal {
 public:
  void Update(float dt) override;
  // The touch rectangle at the placement point.
  void ApplyPlacement() override;
  // The current animation at the placement point plus the offset.
  void Draw(QuadBatcher& batcher) override;
  void ChooseNextAction() override;

  Handle<Animation>& Of(Gait g) { return gaits[static_cast<int32_t>(g)]; }

  Handle<Animation> gaits[kGaitCount]{};  // by Gait; empty where the kind has none
  Gait gait = Gait::Idle;                 // what the current animation is
  Point offset{};                         // the drawing point from the placement point

 protected:
  DecorationWalker(const WalkerKind& kind, const ObjectEditor* objectTemplate);

 private:
  void Move(float dt);
  void Sideways(float step);
  void Turn(Gait to);

  const WalkerKind& kind_;
};

class DecorationHedgehog final : public DecorationWalker {
 public:
  explicit DecorationHedgehog(DecorationHedgehogEditor* objectTemplate);
};

class DecorationStoat final : public DecorationWalker {
 public:
  explicit DecorationStoat(DecorationStoatEditor* objectTemplate);
};

class DecorationRabbit final : public DecorationWalker {
 public:
  explicit DecorationRabbit(DecorationRabbitEditor* objectTemplate);
};

class DecorationFrog final : public DecorationWalker {
 public:
  explicit DecorationFrog(DecorationFrogEditor* objectTemplate);
};

class DecorationButterfly final : public DecorationWalker {
 public:
  explicit DecorationButterfly(DecorationButterflyEditor* objectTemplate);
};

class DecorationLizzard final : public DecorationAnimal {
 public:
  static constexpr float kSpeed = 20.0f;

  explicit DecorationLizzard(DecorationLizzardEditor* objectTemplate);
  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  // Walk time 2, a random direction.
  void ChooseNextAction() override;
  void OnMouseEnter() override { isHovered = 1; }
  void OnMouseLeave() override { isHovered = 0; }

  Handle<OrientedAnimation> walk{};
  Handle<OrientedAnimation> colour{};  // built, never drawn
  Handle<OrientedAnimation> currentSet{};
  Point offset{};

 private:
  void Step(float dt);
};

}  // namespace Game
