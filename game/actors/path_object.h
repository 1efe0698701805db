#pragma once
// Game::PathObject and Game::PathPoint: a walking route drawn on the ground as a row of dots, what
// the route preview of a refused click shows (map_object_hints.cpp).
//
// Build places a dot at the route's first point and then one every 40 pixels of the walk: along
// straight segments on whole pixels (each step truncated from the segment's direction), and along
// a segment reached by a spline link (a ferry crossing and the like) on the spline itself, at the
// spline record's "Layer"; the distance left over carries from one segment into the next. The goal
// point gets a dot only when it lies on that 40-pixel rhythm. The dot nearest the split point
// (within 1000 pixels; the first of equally near ones) and every dot after it are red, the rest
// green: the split point is where the way is blocked, (100000, 100000) for none.
//
// The dots fade in together over 0.2 s (the RoutePointFade curve over their age, which runs at half
// the step time), stand, and once every dot has shown for 0.1 s of age the fade-out wave starts:
// each dot is then 0.01 of age ahead of the one after it, so the route vanishes from its start to
// its end, 0.02 s apart. The route marks itself for removal in the step its last dot's age reaches
// 1. Dismissed early (fade set to a value in (0, 1]), every dot takes the fade as its alpha, which
// falls at 3 per second, and the route is removed when it reaches 0.
//
// The route lists its dots and puts them on its screen with itself (AttachToScreen), each drawn
// centred on its position in the green or red picture ("data\images\objects\path\green", "...\red",
// both needed: a missing one throws GameError when the dot is made). Build refuses an empty route
// with GameError.
//
//   Handle<Game::PathObject> route = Game::PathObject::Make(waypoints, {100000.0f, 100000.0f});
//   screen->AddObject(route);          // the dots join the screen with it
//   route->fade = 1.0f;                // dismissed: gone within a third of a second
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "presentation/map_grid.h"
#include "runtime/array.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

namespace Game {

class PathPoint final : public GameObject {
 public:
  // A dot at the point, on layer -1 (Init).
  explicit PathPoint(Point p);
  // A dot at the point, on the given layer.
  PathPoint(Point p, int32_t layer);
  ~PathPoint() override = default;

  // The two pictures (red first, then green), kind 0 (green), age 0, layer -1, opaque white.
  void Init(Point p);
  // Centred on the dot's position, green for kind 0, else red, in the dot's colour.
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> greenImage{};
  Handle<Animation> redImage{};
  Color colour{255, 255, 255, 255};  // the route animates its alpha
  int32_t kind{};                    // 0 green, 1 red
  float age{};                       // 0..1 over the dot's life; runs at half the step time
};

class PathObject final : public GameObject {
 public:
  static constexpr float kDotSpacing = 40.0f;
  static constexpr int32_t kNoSplit = 100000;

  PathObject(const Array<PathWaypoint>& route, Point splitPoint);
  ~PathObject() override = default;

  static Handle<PathObject> Make(const Array<PathWaypoint>& route, Point splitPoint) {
    return ::Create<PathObject>(route, splitPoint);
  }

  // Places the dots along a copy of the route and finds the split (see the header comment).
  void Build(const Array<PathWaypoint>& route, Point splitPoint);

  // The dots join, or leave, the screen as its children.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // Ages the dots, colours and fades them, starts the wave, and marks the route for removal once
  // done (see the header comment).
  void Update(float dt) override;

  Array<Handle<PathPoint>> dots{};
  uint8_t waveStarted{};
  int32_t splitIndex = kNoSplit;  // the first red dot
  float fade = -1.0f;             // below 0: shown as usual; (0, 1]: being dismissed
};

}  // namespace Game
