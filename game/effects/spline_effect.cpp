#include "game/effects/spline_effect.h"

#include <utility>

#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/geometry.h"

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

Handle<Spline> FixedSpline(int32_t index) {
  if (!gGame || index < 0 || index >= gGame->splines.Count() || !gGame->splines[index]) {
    ThrowGameError("spline effect: the game has no fixed spline %d", index);
  }
  return gGame->splines[index];
}

// ---- SplineEffect.

void SplineEffect::Launch(Handle<GameObject> start, Handle<GameObject> target, Handle<ParticlesObject> sparks,
                          Handle<Spline> templatePath, ResourceRef<SoundEffect> flightSound) {
  Start(std::move(start), std::move(target), std::move(sparks), std::move(templatePath), std::move(flightSound));
}

float SplineEffect::SpeedForSound(float length, const SoundEffect* flightSound) {
  const double d = flightSound && flightSound->sound ? sndGetDuration(flightSound->sound) : 0.0;
  return d > 1.0 ? static_cast<float>(length / (d - 1.0)) : length;
}

void SplineEffect::Start(Handle<GameObject> start, Handle<GameObject> target, Handle<ParticlesObject> sparks,
                         Handle<Spline> templatePath, ResourceRef<SoundEffect> flightSound) {
  if (!templatePath) ThrowGameError("spline effect: no path");
  const Array<IntPoint>& points = templatePath->Points();
  if (!start && points.IsEmpty()) ThrowGameError("spline effect: an empty path without a start");
  particles = std::move(sparks);
  if (particles) particles->Start(0.0f);

  Point from{};
  if (start) {
    from = {start->x + start->width * 0.5f - width, start->y + start->height * 0.5f - height};
  } else {
    from = {static_cast<float>(points[0].x), static_cast<float>(points[0].y)};
  }
  if (particles) {
    width = particles->width;
    height = particles->height;
  }
  SetPosition(from);

  path = Spline::CreateCopy(templatePath);
  path->Clear();
  path->AppendPoint(Trunc(from.x), Trunc(from.y));
  const int32_t kept = target ? points.Count() - 1 : points.Count();
  for (int32_t i = 0; i < kept; ++i) path->AppendPoint(points[i].x, points[i].y);
  if (target) {
    path->AppendPoint(Trunc(target->x) - Trunc(target->height) / 2, Trunc(target->y));
    path->AppendPoint(Trunc(target->x + target->width), Trunc(target->y + target->height * 0.5f));
  }

  travelled = 0.0f;
  sound = std::move(flightSound);
  if (sound) sound->Play(false);
  speed = SpeedForSound(path->LengthToPoint(path->PointCount() - 1), sound.Get());
  if (speed <= 0.0f) speed = kStartSpeed;  // a path of one point: over at the first step

  layer = kLayer;
  if (particles) particles->layer = kLayer;
  if (gGame && gGame->currentScreen) gGame->currentScreen->AddObject(Handle<GameObject>::FromIndexCounted(selfIndex));
}

void SplineEffect::Update(float dt) {
  if (!path) return;
  travelled += speed * dt;
  const Point q = path->PointAtDistance(travelled);
  SetPosition(q);
  if (particles) {
    particles->anchorX = q.x;
    particles->anchorY = q.y;
  }
  const IntPoint end = path->Points()[path->PointCount() - 1];
  if (q.x == static_cast<float>(end.x) && q.y == static_cast<float>(end.y) && particles && particles->running) Finish();
}

void SplineEffect::Finish() {
  if (particles) particles->Stop();
  if (onFinished.IsBound()) onFinished.Invoke(HandleView{selfIndex});
}

// ---- StarLostEffect.

Handle<StarLostEffect> StarLostEffect::Create(Point from) {
  const Handle<StarLostEffect> effect = ::Create<StarLostEffect>();
  effect->Init(from);
  return effect;
}

void StarLostEffect::Init(Point from) {
  const Handle<Spline> trail = FixedSpline(kLostStarTrail);
  icon = Animation::MakeFromCString(kImage);
  const Handle<ParticlesObject> sparks =
      ParticlesObject::CreateWithFlag(String("data\\particles\\goal_completed.pyro"), true);
  Launch({}, {}, sparks, trail, GetSound("star_lost"));

  const float off = static_cast<float>(g_wideOffset);
  path = Spline::CreateCopy(trail);
  path->Clear();
  path->AppendPoint(Trunc(from.x) - static_cast<int32_t>(off), Trunc(from.y));
  const Array<IntPoint>& points = trail->Points();
  for (const IntPoint& p : points) path->AppendPoint(p.x, p.y);
  const IntPoint last = points[points.Count() - 1];
  path->AppendPoint(last.x, last.y + static_cast<int32_t>(kLostStarDrop));
  travelled = 0.0f;
  speed = kLostStarSpeed;
  acceleration = kLostStarAcceleration;
  scale = 1.0f;
  particles->layer = kLostStarSparksLayer;
  layer = kLostStarLayer;
  visible = true;
}

void StarLostEffect::Update(float dt) {
  travelled += speed * dt;
  const Point q = path->PointAtDistance(travelled);
  SetPosition({q.x + static_cast<float>(g_wideOffset), q.y});
  particles->anchorX = x + width * kStarPivot.x;
  particles->anchorY = y + height * kStarPivot.y;
  if (y > kBottom && particles->running) Finish();
  speed += acceleration * dt;
}

void StarLostEffect::Draw(QuadBatcher& batcher) {
  const SpriteAnimation* sprite = icon ? icon->spriteAnimation.Get() : nullptr;
  if (!visible || !sprite) return;
  const float w = sprite->boxWidth * scale;
  const float h = sprite->boxHeight * scale;
  icon->DrawRotated(batcher, x - (width - w) * 0.5f, y - (height - h) * 0.5f, w, h, 0.0f, kStarPivot, kWhite);
}

}  // namespace Game
