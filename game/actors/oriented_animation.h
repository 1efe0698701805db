#pragma once
// Game::OrientedAnimation: the animation set of a walking actor for one activity (walk, carry,
// chop, ...): eight animation players, one per Direction (0 n, 1 ne, 2 e, 3 se, 4 s, 5 sw, 6 w,
// 7 nw, clockwise from straight up), driven by one clock. Only the player of the current direction
// is stepped and drawn; turning hands it the shared clock, so a walk cycle goes on at the same
// phase in the new direction.
//
// Every set is built one way, from a table of what each direction shows (DirectionViews): a drawn
// view, a picture under the set's folder, as drawn or mirrored left to right. Artists draw some
// directions and the others show a drawn one mirrored (DirectionViews::Mirrored: the mirror image
// of the opposite side, ne of nw, e of w, se of sw); a character may also show one view all round,
// or any table of its own. Directions that show the same picture the same way share one player.
//
//   constexpr auto kRun = Game::DirectionViews::Mirrored(
//       {{Game::Direction::N, "n"}, {Game::Direction::E, "e"}, {Game::Direction::S, "s"}});
//   Handle<Game::OrientedAnimation> run = Game::OrientedAnimation::CreateFromViews("Data\\Images\\druid\\run", kRun);
//   run->Advance(actor.direction, dt);   // each step
//   run->Draw(batcher, {actor.x, actor.y}, nullptr);
//
// The workers' sets (Load, CreateFromFolder) are the five drawn directions "<base>\n", "ne", "e",
// "se" and "s"; sw, w and nw are se, e and ne mirrored. A direction's player is made when the
// direction is first used (shown, or its entry read): a walker that never faces a way, or never
// does an activity, spends no handle on it. A player made late starts as one made at load would
// stand then, never stepped (a hidden player is not stepped). While the handle table is full, a
// direction whose player is still to be made is neither stepped nor drawn, and the set waits for a
// free slot without asking the table each frame (DirectionPlayers::Ready).
//
// Refused: a direction outside 0..7 (GameError; the field keeps it). With MissingView::Refused (a
// character's own art), a direction without a view (GameError "the animation set \"<base>\" has
// no view facing ne") and a view whose picture is not registered (the animation's GameError, "no
// animation named ... is registered"); with MissingView::DrawsNothing (the workers' folders) the
// direction draws nothing, and a set none of whose pictures is registered is refused (GameError
// "no direction of the animation set \"<base>\" is drawn", the set left empty).
//
// Main thread only.

#include <cstdint>
#include <initializer_list>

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

// The eight directions of a walker, clockwise from straight up: a set's entry and an actor's
// `direction` are its value.
enum class Direction : int32_t { N, NE, E, SE, S, SW, W, NW };
inline constexpr int32_t kDirectionCount = 8;

// The direction seen in an upright mirror: n and s stay, ne and nw, e and w, se and sw change places.
constexpr Direction MirrorOf(Direction direction) {
  return static_cast<Direction>((kDirectionCount - static_cast<int32_t>(direction)) % kDirectionCount);
}

// What one direction of a set shows: a picture under the set's folder, as drawn or mirrored left to
// right. No picture: the direction has no view.
struct DirectionView {
  const char* picture = nullptr;
  uint8_t mirrored = 0;
};

// What each of the eight directions of a set shows (see the header comment).
struct DirectionViews {
  struct Drawn {
    Direction direction;
    const char* picture;
  };

  DirectionView views[kDirectionCount]{};

  constexpr DirectionView& operator[](Direction d) { return views[static_cast<int32_t>(d)]; }
  constexpr const DirectionView& operator[](Direction d) const { return views[static_cast<int32_t>(d)]; }

  // The drawn views in their directions, as drawn; each other direction shows its mirror
  // direction's drawn view mirrored (none when that one is not drawn either).
  static constexpr DirectionViews Mirrored(std::initializer_list<Drawn> drawn) {
    DirectionViews set;
    for (const Drawn& view : drawn) set[view.direction] = {view.picture, 0};
    for (int32_t d = 0; d < kDirectionCount; ++d) {
      const DirectionView& mirror = set[MirrorOf(static_cast<Direction>(d))];
      if (!set.views[d].picture && mirror.picture && !mirror.mirrored) set.views[d] = {mirror.picture, 1};
    }
    return set;
  }
  // One view, as drawn, in every direction.
  static constexpr DirectionViews One(const char* picture) {
    DirectionViews set;
    for (DirectionView& view : set.views) view = {picture, 0};
    return set;
  }
};

// The workers' sets: n, ne, e, se and s drawn, the other three mirrored.
inline constexpr DirectionViews kFiveDrawnViews = DirectionViews::Mirrored(
    {{Direction::N, "n"}, {Direction::NE, "ne"}, {Direction::E, "e"}, {Direction::SE, "se"}, {Direction::S, "s"}});

// What a set does with a view whose picture is not registered (see the header comment).
enum class MissingView : uint8_t { Refused, DrawsNothing };

// The eight players of a set, each made from its picture on first use (see the header comment).
// Reading or writing an entry makes it; iterating makes them all. Entries set directly have no
// picture of their own and are only what they are set to.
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
  // The pictures the directions' players are made from when first used, mirrored where `flipX` is
  // set. Directions with the same picture and mirroring share one player, made when the first of
  // them is used; a direction without a picture gets a player of none of its own.
  void SetPictures(const SecondRef<SpriteAnimation> (&pictures)[kDirectionCount],
                   const uint8_t (&flipX)[kDirectionCount]);
  // The players made so far (empty handles for the others).
  const Handle<Animation>& Made(int32_t direction) const { return players_[direction]; }
  // The direction's player, made now when it is still to be made; null while the handle table is
  // full. Then the table is not asked (a full table is known at once) and nothing is thrown: the
  // direction draws nothing until a slot is free, and the set counts one drop per time it finds the
  // table full, not one per frame. Reading an entry instead throws the table's TableFullError.
  Animation* Ready(int32_t direction) const;
  // The frame time a player made later takes; below 0 its picture's own.
  float frameTime = -1.0f;

 private:
  void Make(int32_t direction) const;

  mutable Handle<Animation> players_[kCount];
  mutable SecondRef<SpriteAnimation> pictures_[kCount];
  mutable uint8_t pending_[kCount]{};  // the player is still to be made from pictures_
  mutable uint8_t leftOut_ = 0;         // Ready found the table full and has counted it
  uint8_t flips_[kCount]{};
  int32_t sharedWith_[kCount]{};  // the first direction of the same picture and mirroring
};

class OrientedAnimation final : public BaseClass {
 public:
  static constexpr int32_t kDirectionCount = ::Game::kDirectionCount;

  // Eight empty entries, clock 0, direction 4 (south).
  OrientedAnimation();
  ~OrientedAnimation() override = default;

  static Handle<OrientedAnimation> Create();
  // A set of the views under `base`; throws what SetViews throws.
  static Handle<OrientedAnimation> CreateFromViews(const String& base, const DirectionViews& views,
                                                   MissingView missing = MissingView::Refused);
  // A set loaded from a folder of five directions; throws what Load throws.
  static Handle<OrientedAnimation> CreateFromFolder(const String& base);
  // The worker's action set, "Data\Images\skarnd\action".
  static Handle<OrientedAnimation> CreateActionSet();

  // The one builder of sets: each direction shows its view, the picture "<base>\<view>" (`base`
  // with or without its trailing backslash), mirrored or not; clock 0, facing south. Refuses as
  // the header comment says, the set left empty.
  void SetViews(const String& base, const DirectionViews& views, MissingView missing);
  // SetViews with the five drawn directions (kFiveDrawnViews), a missing one drawing nothing.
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
  // The entry of the direction field (null while it cannot be made, see Ready); GameError outside 0..7.
  Animation* Shown() const;
};

}  // namespace Game
