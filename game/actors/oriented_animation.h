#pragma once
// Game::OrientedAnimation: the animation set of a walking actor for one activity (walk, carry,
// chop, ...): eight animation players, one per direction (0 n, 1 ne, 2 e, 3 se, 4 s, 5 sw, 6 w,
// 7 nw, clockwise from straight up), driven by one clock. Only the player of the current direction
// is stepped and drawn; turning hands it the shared clock, so a walk cycle goes on at the same
// phase in the new direction.
//
// Artists draw five directions, folders "<base>\n", "ne", "e", "se" and "s" of registered sprite
// animations; Load makes sw, w and nw mirrored players of se, e and ne. A direction whose picture
// is missing draws nothing; a base with none of the five refuses to load. A loaded direction's
// player is made when the direction is first used (shown, or its entry read): a walker that never
// faces a way, or never does an activity, spends no handle on it. A player made late starts as
// one made at load would stand then, never stepped (a hidden player is not stepped).
//
//   Handle<Game::OrientedAnimation> run = Game::OrientedAnimation::CreateFromFolder("Data\\Images\\skarnd\\run");
//   run->Advance(actor.direction, dt);   // each step
//   run->Draw(batcher, {actor.x, actor.y}, nullptr);
//
// Refused: a direction outside 0..7 (GameError; the field keeps it); a base with no direction
// (GameError "no direction of the animation set \"<base>\" is drawn", the set left empty).
//
// Main thread only.

#include <cstdint>

#include "presentation/animation_player.h"
#include "presentation/sprite_animation.h"
#include "runtime/resource_registry.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class GameObject;

// The eight players of a set, each made from its picture on first use (see the header comment).
// Reading or writing an entry makes it; iterating makes them all. Entries set directly (the druids'
// sets) have no picture of their own and are only what they are set to.
class DirectionPlayers {
 public:
  static constexpr int32_t kCount = 8;

  int32_t Count() const { return kCount; }
  Handle<Animation>& operator[](int32_t direction);
  const Handle<Animation>& operator[](int32_t direction) const;
  Handle<Animation>* begin();
  Handle<Animation>* end() { return players_ + kCount; }
  const Handle<Animation>* begin() const;
  const Handle<Animation>* end() const { return players_ + kCount; }

  // Eight empty entries, no pictures.
  void Clear();
  // The picture the direction's player is made from when first used, mirrored with flipX.
  void SetPicture(int32_t direction, const SecondRef<SpriteAnimation>& picture, uint8_t flipX);
  // One player of the picture for all eight directions, made when any of them is first used.
  void SetOnePicture(const SecondRef<SpriteAnimation>& picture);
  // The players made so far (empty handles for the others).
  const Handle<Animation>& Made(int32_t direction) const { return players_[direction]; }
  // The frame time a player made later takes; below 0 its picture's own.
  float frameTime = -1.0f;

 private:
  void Make(int32_t direction) const;

  mutable Handle<Animation> players_[kCount];
  mutable SecondRef<SpriteAnimation> pictures_[kCount];
  mutable uint8_t pending_[kCount]{};  // the player is still to be made from pictures_
  uint8_t flips_[kCount]{};
  bool onePlayer_ = false;  // SetOnePicture: the first player made serves every direction
};

class OrientedAnimation final : public BaseClass {
 public:
  static constexpr int32_t kDirectionCount = 8;

  // Eight empty entries, clock 0, direction 4 (south).
  OrientedAnimation();
  ~OrientedAnimation() override = default;

  static Handle<OrientedAnimation> Create();
  // A set loaded from a folder of five directions; throws what Load throws.
  static Handle<OrientedAnimation> CreateFromFolder(const String& base);
  // The worker's action set, "Data\Images\skarnd\action".
  static Handle<OrientedAnimation> CreateActionSet();

  // Builds the set from the five drawn directions under `base` (with or without its trailing
  // backslash); the mirrored three are players of their own.
  void Load(const String& base);
  // Every player's time, frames and cycle count, and the clock, back to 0.
  void Reset();
  // The time per frame of every player.
  void SetFrameTime(float seconds);
  // Shows `direction` and steps its player to the clock plus dt (see the header comment).
  void Advance(int32_t direction, float dt);
  // True on the one step on which the shown player reached `frame`.
  bool HasJustReachedFrame(int32_t frame) const;
  // Draws the shown player's current frame at the point (plus its record's offset) with its
  // flips, in white. `object` is not used.
  void Draw(QuadBatcher& batcher, Point point, const GameObject* object) const;

  // Releases every entry and makes eight empty ones.
  void ResetToEightEmpty();

  float clock{};
  DirectionPlayers entries{};
  int32_t direction = 4;

 private:
  // The entry of the direction field; GameError outside 0..7.
  Animation* Shown() const;
};

}  // namespace Game
