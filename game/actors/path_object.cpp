/*
 * Turns a walking route into a row of dot objects and animates them until the route can be
 * removed. Build creates the dots in walking order, with splitIndex as a position in that order,
 * and Update depends on the order for both the colours and the fade-out wave. Update writes only
 * the dots' fields and the removal mark; each dot draws itself from those fields once
 * AttachToScreen has handed it to the screen.
 */
#include "game/actors/path_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/actors/level_map.h"
#include "game/app/game_screen.h"
#include "game/app/tween_curves.h"
#include "game/gui/frame_pieces.h"
#include "runtime/curves.h"
#include "runtime/error.h"

namespace Game {

namespace {

constexpr float kSplitReach = 1000.0f;   // a split point farther from every dot splits nothing
constexpr float kAgeRate = 0.5f;         // a dot's age per second
constexpr float kWaveStartAge = 0.1f;    // every dot this old: the fade-out wave starts
constexpr float kWaveAgeStep = 0.01f;    // each dot ahead of the next in the wave
constexpr float kFadeRate = 3.0f;        // a dismissed route's fade per second

// The route's spline reached by the link, the distance along it read backwards for a reverse link;
// none for a grid step or a link the level map does not know.
struct SplineStretch {
  Handle<Spline> spline;
  bool reverse = false;
};
// An id below kReverseLinkOffset is the spline's index itself; from the offset upwards it is the
// same index walked backwards. With an empty result, Build treats the segment as a straight line
// to the waypoint.
SplineStretch SplineOfLink(int32_t linkId) {
  if (linkId < 0) return {};
  const bool reverse = linkId >= kReverseLinkOffset;
  const int32_t index = reverse ? linkId - kReverseLinkOffset : linkId;
  LevelMap* map = CurrentLevel().map;
  if (!map || index >= map->splines.Count()) return {};
  return {map->splines.At(index), reverse};
}

int32_t SplineLayer(const Spline& spline) {
  const ::MetadataNative::Spline* record = spline.BoundRecord();
  return record ? record->Layer : -1;
}

}  // namespace

// ---- PathPoint.

PathPoint::PathPoint(Point p) { Init(p); }

PathPoint::PathPoint(Point p, int32_t onLayer) {
  Init(p);
  // Set after Init, which resets the layer to -1.
  layer = onLayer;
}

void PathPoint::Init(Point p) {
  SetPosition(p);
  redImage = Animation::MakeFromCString("data\\images\\objects\\path\\red");
  greenImage = Animation::MakeFromCString("data\\images\\objects\\path\\green");
  kind = 0;
  age = 0.0f;
  layer = -1;
  colour = Color{255, 255, 255, 255};
}

void PathPoint::Draw(QuadBatcher& batcher) {
  Animation& image = kind == 0 ? *greenImage : *redImage;
  const PieceSize size = SizeOf(image);
  image.Draw(batcher, Point{x - size.w * 0.5f, y - size.h * 0.5f}, colour);
}

// ---- PathObject.

PathObject::PathObject(const Array<PathWaypoint>& route, Point splitPoint) { Build(route, splitPoint); }

void PathObject::Build(const Array<PathWaypoint>& given, Point splitPoint) {
  if (given.Count() == 0) ThrowGameError("route display: an empty route has no dots");
  const Array<PathWaypoint> route = given;
  dots.Clear();
  auto dotAt = [this](int32_t px, int32_t py) {
    dots.Append(::Create<PathPoint>(Point{static_cast<float>(px), static_cast<float>(py)}));
  };

  dotAt(route[0].x, route[0].y);
  // Carried across segments: a straight 100-pixel segment gets dots at 40 and 80, leaving 20 of
  // walk, so the next segment's first dot comes 20 pixels in.
  float left = kDotSpacing;  // the walk still to go to the next dot
  for (int32_t i = 1; i < route.Count(); ++i) {
    const PathWaypoint& q = route[i];
    if (const SplineStretch stretch = SplineOfLink(q.linkId); stretch.spline) {
      Spline& spline = *stretch.spline;
      const float length = spline.TotalLength();
      const int32_t onLayer = SplineLayer(spline);
      for (; left <= length; left += kDotSpacing) {
        dots.Append(::Create<PathPoint>(spline.PointAtDistance(stretch.reverse ? length - left : left), onLayer));
      }
      // The loop ends with left beyond the spline's end, so the excess is what the next segment
      // owes. With length 100 and left 40, dots fall at 40 and 80 (60 and 20 in reverse), left
      // becomes 120 and 20 carries over.
      left -= length;
      continue;
    }
    int32_t px = route[i - 1].x, py = route[i - 1].y;
    for (;;) {
      const float dx = static_cast<float>(q.x - px), dy = static_cast<float>(q.y - py);
      const float d = std::sqrt(dx * dx + dy * dy);
      // A repeated waypoint gives d = 0 and leaves here, before the divisions by d, because left
      // stays above zero. The distance is measured afresh from each truncated dot, so the rounding
      // does not build up into a drift away from q.
      if (left > d) {
        left -= d;
        break;
      }
      px += static_cast<int32_t>(dx / d * left);
      py += static_cast<int32_t>(dy / d * left);
      dotAt(px, py);
      left = kDotSpacing;
    }
  }

  splitIndex = kNoSplit;
  float nearest = std::numeric_limits<float>::infinity();
  for (int32_t j = 0; j < dots.Count(); ++j) {
    const float dx = dots[j]->x - splitPoint.x, dy = dots[j]->y - splitPoint.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < kSplitReach && distance < nearest) {
      nearest = distance;
      splitIndex = j;
    }
  }
  waveStarted = 0;
  fade = -1.0f;
}

void PathObject::AttachToScreen(Handle<GameScreen> screen) {
  if (!screen) return;
  // DetachFromScreen walks the current list, so the dots must not be rebuilt while they are on a
  // screen.
  for (const Handle<PathPoint>& dot : dots) screen->AddObject(dot);
}

void PathObject::DetachFromScreen(Handle<GameScreen> screen) {
  if (!screen) return;
  for (const Handle<PathPoint>& dot : dots) screen->RemoveObject(dot);
}

void PathObject::Update(float dt) {
  if (fade > 0.0f) {
    fade += fade > 1.0f ? kFadeRate * dt : -kFadeRate * dt;
    // Stopping at exactly 0 matters: a negative fade would mean the route is shown as usual, and
    // the removal test at the end compares with 0.
    fade = std::clamp(fade, 0.0f, 1.0f);
  }

  const KeyframeCurve& curve = TweenCurve(TweenCurves::RoutePointFade);
  // Assumed anew each step and withdrawn by any dot still younger than 1.
  removeRequested = 1;
  bool allShown = true;
  for (int32_t j = 0; j < dots.Count(); ++j) {
    PathPoint& dot = *dots[j];
    dot.age += kAgeRate * dt;
    if (dot.age < 1.0f) removeRequested = 0;
    dot.kind = j < splitIndex ? 0 : 1;
    const float alpha = fade < 0.0f ? 255.0f * curve.Evaluate(dot.age) : 255.0f * fade;
    dot.colour.a = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(alpha), 0, 255));
    if (dot.age < kWaveStartAge) allShown = false;
  }
  if (allShown && !waveStarted) {
    const int32_t n = dots.Count();
    // Done once, or the lead would grow every step. Five dots gain 0.04, 0.03, 0.02, 0.01 and 0,
    // so the last one ends last; the new ages reach the alphas in the next Update.
    for (int32_t j = 0; j < n; ++j) dots[j]->age += static_cast<float>(n - 1 - j) * kWaveAgeStep;
    waveStarted = 1;
  }
  if (fade == 0.0f) removeRequested = 1;
}

}  // namespace Game
