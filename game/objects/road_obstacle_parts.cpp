/*
 * Ties a helper object, dust or a ground shadow, to the life of a road obstacle. The dust follows
 * explicit start and stop calls, while the shadow follows the obstacle's own placement, fade and
 * detach. Both handles may be empty, so their users test them first.
 */
#include "game/objects/road_obstacle_parts.h"

#include <utility>

#include "game/objects/work_order.h"
#include "presentation/resource_caches.h"
#include "runtime/log.h"
#include "runtime/string.h"

namespace Game {

// ---- Dust.

DustyObstacle::DustyObstacle() {
  dust = ParticlesObject::CreateWithRecord(String(kDustEffect), String(kDustRecord), true);
  layer = kLayer;
}

void DustyObstacle::StartDust() {
  if (!dust) return;
  dust->Start(0.0f);
  KeepWithOwner(*dust, *this);
}

void DustyObstacle::StopDust() {
  if (dust) dust->Stop();
}

// ---- Shadow.

ShadedObstacle::~ShadedObstacle() {
  // The shadow may outlive the obstacle on its screen for a moment: it must not read the record.
  if (shadow) shadow->placement = nullptr;
}

void ShadedObstacle::PutShadow(Handle<GameScreen> screen, const char* picture) {
  shadow = PutGroundShadow(screen.Get(), picture, shadowPlacement);
}

void ShadedObstacle::DetachFromScreen(Handle<GameScreen> screen) {
  // Taken before std::move gives the handle away, because the shadow check below still needs the
  // screen.
  GameScreen* from = screen.Get();
  RoadObstacle::DetachFromScreen(std::move(screen));
  if (from && shadow && from->objects.IndexOf(shadow) >= 0) DetachCompanion(from, shadow);
  // Runs last, when the obstacle is already off the screen, so the kind's cover passes weigh the
  // level without it.
  RecheckCovers();
}

void ShadedObstacle::Update(float dt) {
  RoadObstacle::Update(dt);
  if (shadow) shadow->colour.a = FractionAlpha(1.0f - fade);
}

void ShadedObstacle::ApplyPlacement() {
  RoadObstacle::ApplyPlacement();
  if (!placement) return;
  // The shadow reads this separate record, so the new coordinates must be in it before the shadow
  // applies its placement.
  shadowPlacement.X = placement->X;
  shadowPlacement.Y = placement->Y;
  if (shadow) shadow->ApplyPlacement();
}

}  // namespace Game
