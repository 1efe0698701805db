/*
 * Carries sparks, or a falling star, along a spline built for one flight, from launch until the
 * effect asks to leave its screen. Start checks the flight, sets path, speed and sound, and puts
 * the effect on the current screen; each Update then advances the travelled distance and moves the
 * effect. An empty path marks a refused flight, which the first Update finishes. After Finish,
 * LeaveWhenDone waits for the last sparks before it raises removeRequested. The lost star lets
 * Start do this setup, then swaps in its own path and speed.
 */
#include "game/effects/spline_effect.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr float kStartSpeed = 800.0f;
constexpr float kLostStarSpeed = 400.0f;
constexpr float kLostStarAcceleration = 100.0f;
constexpr float kLostStarDrop = 500.0f;  // below the trail's last point
constexpr int32_t kLostStarTrail = 5;
constexpr int32_t kLostStarSparksLayer = 710;
constexpr int32_t kLostStarLayer = 711;
constexpr Point kStarPivot{0.514f, 0.544f};
constexpr Color kWhite{255, 255, 255, 255};

int32_t Trunc(float v) { return TruncToInt32(v); }

}  // namespace

// Hands out the game's own spline, not a copy, so callers must not change it. A missing game or a
// bad index gives an empty handle, which Start refuses.
Handle<Spline> FixedSpline(int32_t index) {
  if (!gGame || index < 0 || index >= gGame->splines.Count()) return {};
  return gGame->splines[index];
}

// ---- SplineEffect.

void SplineEffect::Launch(Handle<GameObject> start, Handle<GameObject> target, Handle<ParticlesObject> sparks,
                          Handle<Spline> templatePath, ResourceRef<SoundEffect> flightSound) {
  Start(std::move(start), std::move(target), std::move(sparks), std::move(templatePath), std::move(flightSound));
}

float SplineEffect::SpeedForSound(float length, const SoundEffect* flightSound) {
  // A path of 300 pixels with a 3 second sound gives 300 / (3 - 1) = 150 pixels per second. At 1
  // second or less the divisor would be zero or negative, so the length itself becomes the speed.
  const double d = flightSound && flightSound->sound ? sndGetDuration(flightSound->sound) : 0.0;
  return d > 1.0 ? static_cast<float>(length / (d - 1.0)) : length;
}

void SplineEffect::Start(Handle<GameObject> start, Handle<GameObject> target, Handle<ParticlesObject> sparks,
                         Handle<Spline> templatePath, ResourceRef<SoundEffect> flightSound) {
  if (!templatePath) return Refuse("no template path");
  const Array<IntPoint>& points = templatePath->Points();
  if (!start && points.IsEmpty()) return Refuse("an empty template path and no start object");

  // The flight, made before anything starts.
  Point from{};
  if (start) {
    from = {start->x + start->width * 0.5f - width, start->y + start->height * 0.5f - height};
  } else {
    from = {static_cast<float>(points[0].x), static_cast<float>(points[0].y)};
  }
  Array<IntPoint> through;
  through.Append(IntPoint{Trunc(from.x), Trunc(from.y)});
  // With a target, the template's last point gives way to the two points at the target. An empty
  // template then makes this -1 and the loop adds nothing.
  const int32_t kept = target ? points.Count() - 1 : points.Count();
  for (int32_t i = 0; i < kept; ++i) through.Append(points[i]);
  if (target) {
    // For a target at (100, 200), 60 wide and 45 high, the two points are (78, 200) and (160,
    // 222): the first halves the truncated height as an integer, the second truncates after the
    // sum.
    through.Append(IntPoint{Trunc(target->x) - Trunc(target->height) / 2, Trunc(target->y)});
    through.Append(IntPoint{Trunc(target->x + target->width), Trunc(target->y + target->height * 0.5f)});
  }
  Handle<Spline> flight = FlightThrough(templatePath, through);
  // Checked before the sparks and sound start, so a refused flight leaves neither running. Written
  // as a negated comparison, it refuses a NaN length too.
  if (!(flight->TotalLength() > 0.0f)) {
    return Refuse("a flight of %d point(s) from (%d, %d) has no length", flight->PointCount(), Trunc(from.x),
                  Trunc(from.y));
  }

  particles = std::move(sparks);
  if (particles) {
    // The sparks may step before the effect: they start where the flight does.
    particles->anchorX = from.x;
    particles->anchorY = from.y;
    particles->Start(0.0f);
    width = particles->width;
    height = particles->height;
  }
  SetPosition(from);
  path = std::move(flight);
  travelled = 0.0f;
  sound = std::move(flightSound);
  if (sound) sound->Play(false);
  // LengthToPoint stops one sample short of the last listed point and leaves out the closing
  // segment of a closed path, so the speed is fitted to slightly less than the whole flight. It
  // reads the member sound, since flightSound has been moved from.
  speed = SpeedForSound(path->LengthToPoint(path->PointCount() - 1), sound.Get());
  if (speed <= 0.0f) speed = kStartSpeed;  // two points have no samples to measure

  layer = kLayer;
  if (particles) particles->layer = kLayer;
  PutOnCurrentScreen();
}

// The template may be one of the game's shared splines, and Clear would empty it for its other
// users, so the points go into a copy.
Handle<Spline> SplineEffect::FlightThrough(const Handle<Spline>& templatePath, const Array<IntPoint>& points) {
  Handle<Spline> flight = Spline::CreateCopy(templatePath);
  flight->Clear();
  flight->AppendPoints(points);
  return flight;
}

// Leaves path empty, which is what Update and StarLostEffect::Init test for. A reason longer than
// 255 characters is cut.
void SplineEffect::Refuse(const char* format, ...) {
  char why[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(why, sizeof why, format, args);
  va_end(args);
  kqLogError("spline effect", "%s; the effect ends at once", why);
  PutOnCurrentScreen();
}

void SplineEffect::PutOnCurrentScreen() {
  if (gGame && gGame->currentScreen) gGame->currentScreen->AddObject(Handle<GameObject>::FromIndexCounted(selfIndex));
}

void SplineEffect::Update(float dt) {
  if (!finished && !path) {
    Finish();  // a flight that could not be made
  } else if (!finished) {
    // On a path of 100 pixels at 150 pixels per second, steps of 0.5 s reach 75 and then 150; the
    // second is past the end, so the effect lands on the last point and finishes.
    travelled += speed * dt;
    const Point q = path->PointAtDistance(travelled);
    SetPosition(q);
    if (particles) {
      particles->anchorX = q.x;
      particles->anchorY = q.y;
    }
    // Past the path's length the spline gives exactly its last point.
    const IntPoint end = path->Points()[path->PointCount() - 1];
    if (q.x == static_cast<float>(end.x) && q.y == static_cast<float>(end.y)) Finish();
  }
  LeaveWhenDone();
}

void SplineEffect::Finish() {
  // Set before the callback, so the callback sees a finished effect. There is no guard against a
  // second call here; both Update methods test finished first. The callback can still set
  // staysWhenDone, as LeaveWhenDone runs after it.
  finished = true;
  if (particles) particles->Stop();
  if (onFinished.IsBound()) onFinished.Invoke(HandleView{selfIndex});
}

void SplineEffect::LeaveWhenDone() {
  if (!finished || staysWhenDone || removeRequested) return;
  // Stopped sparks may still be alive, so both the running flag and the remaining items are
  // checked.
  if (particles && (particles->running || !particles->items.IsEmpty())) return;
  removeRequested = 1;
}

// ---- SecretPathApearringEffect.

Handle<SecretPathApearringEffect> SecretPathApearringEffect::Create(const Handle<GameObject>& owner,
                                                                    Handle<Spline> hiddenPath) {
  const Handle<SecretPathApearringEffect> effect = ::Create<SecretPathApearringEffect>();
  effect->Init(owner, std::move(hiddenPath));
  return effect;
}

void SecretPathApearringEffect::Init(const Handle<GameObject>& /*owner*/, Handle<Spline> hiddenPath) {
  Launch({}, {}, ParticlesObject::CreateWithRecord(String(kSparks), String(kPlacement), true), std::move(hiddenPath),
         GetSound("task_completed"));
}

// ---- StarLostEffect.

Handle<StarLostEffect> StarLostEffect::Create(Point from) {
  const Handle<StarLostEffect> effect = ::Create<StarLostEffect>();
  effect->Init(from);
  return effect;
}

void StarLostEffect::Init(Point from) {
  const Handle<Spline> trail = FixedSpline(kLostStarTrail);
  if (!trail || trail->PointCount() == 0) {
    return Refuse("the lost star has no trail (the game's fixed spline %d is missing or empty)", kLostStarTrail);
  }
  icon = Animation::MakeFromCString(kImage);
  Launch({}, {}, ParticlesObject::CreateWithRecord(String(kGoalSparks), String(kGoalSparksPlacement), true), trail,
         GetSound("star_lost"));
  // Without a path the setup below must be skipped, and visible stays false, so a refused star is
  // not drawn.
  if (!path) return;  // refused

  const Array<IntPoint>& points = trail->Points();
  Array<IntPoint> through;
  through.Append(IntPoint{Trunc(from.x) - g_wideOffset, Trunc(from.y)});
  for (const IntPoint& p : points) through.Append(p);
  const IntPoint last = points[points.Count() - 1];
  through.Append(IntPoint{last.x, last.y + static_cast<int32_t>(kLostStarDrop)});
  // Replaces the path Start made with one that begins at the star. Distance and speed belong to
  // the old path, so they are set again, and the layers below override those from Start.
  path = FlightThrough(trail, through);
  travelled = 0.0f;
  speed = kLostStarSpeed;
  acceleration = kLostStarAcceleration;
  scale = 1.0f;
  particles->layer = kLostStarSparksLayer;
  layer = kLostStarLayer;
  visible = true;
}

void StarLostEffect::Update(float dt) {
  if (!path) return SplineEffect::Update(dt);  // no flight: finished at once
  // The move uses the speed from before this step's gain: with steps of 0.1 s the star falls 40
  // pixels, then 41 at 410 pixels per second.
  travelled += speed * dt;
  const Point q = path->PointAtDistance(travelled);
  SetPosition({q.x + static_cast<float>(g_wideOffset), q.y});
  particles->anchorX = x + width * kStarPivot.x;
  particles->anchorY = y + height * kStarPivot.y;
  // The end is judged by height, not by the path's last point. That point lies 500 below the
  // trail's end, so the trail must end below y 318 for the path's end to pass 818.
  if (y > kBottom && !finished) Finish();
  speed += acceleration * dt;
  LeaveWhenDone();
}

void StarLostEffect::Draw(QuadBatcher& batcher) {
  const SpriteAnimation* sprite = icon ? icon->spriteAnimation.Get() : nullptr;
  if (!visible || !sprite) return;
  const float w = sprite->boxWidth * scale;
  const float h = sprite->boxHeight * scale;
  icon->DrawRotated(batcher, x - (width - w) * 0.5f, y - (height - h) * 0.5f, w, h, 0.0f, kStarPivot, kWhite);
}

}  // namespace Game
