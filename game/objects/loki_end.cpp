/*
 * Plays the two figures of a chapter's final scene as small state machines, each held in one
 * handle, `current`, that names the pose being shown. Update compares `current` with the loaded
 * poses to decide what advances and what follows, and Draw paints whatever it names. Loki also
 * counts a timer armed from outside down to a stone-fall wave, independently of his pose, while
 * the druid's casts lead up to starting the beams. The end of a beam comes back through
 * OnRayEnded, which switches the pose: Loki escapes and the druid stands down.
 */
#include "game/objects/loki_end.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/objects/stone_fall.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_classes.h"
#include "presentation/quad_batcher.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(LokiEndEditor, LokiEnd);
KQ_OBJECT_CLASS(DruidEndEditor, DruidEnd);

namespace {

// The pose, or none with its line: the figure plays on without drawing it.
Handle<Animation> Pose(const char* name, uint8_t mirrored) {
  Handle<Animation> pose = OptionalPicture(String(name), mirrored);
  if (!pose) kqLogError("chapter end", "no picture \"%s\"; that pose is not drawn", name);
  return pose;
}

void DrawPose(QuadBatcher& batcher, const GameObject& figure, Animation* pose, float opacity) {
  if (pose && pose->spriteAnimation) pose->Draw(batcher, PlacementPoint(figure), Color{255, 255, 255, FractionAlpha(opacity)});
}

// Advances a pose played once; true once a cycle of it has run (at once for a pose the data
// lacks). By the cycle count, not by the wrap of the step: a pose that advances twice a step can
// wrap in the first advance.
bool PlayOnce(Animation* pose, float dt) {
  // The count is tested before the update, so true comes on the call after the one that completed
  // the cycle, and the pose is not advanced again here.
  if (!pose || pose->cycleIndex > 0) return true;
  pose->Update(dt);
  return false;
}

}  // namespace

// ---- Loki.

LokiEnd::LokiEnd() {
  castAnimation = Pose("data\\images\\loki\\cast\\sw", 0);
  castLoopAnimation = Pose("data\\images\\loki\\cast_loop\\sw", 0);
  teleportAnimation = Pose("data\\images\\loki\\teleport\\sw", 0);
  if (teleportAnimation) teleportAnimation->repeatCount = 1;  // rests on its last frame
  current = castAnimation;
  escapeParticles = ParticlesObject::CreateChecked(String("data\\particles\\loki_escape.pyro"),
                                                   String("Objects\\Loki\\escape"), true, "chapter end");
}

void LokiEnd::ReleaseReferences() {
  lokiSign = nullptr;
  GameObject::ReleaseReferences();
}

void LokiEnd::ApplyPlacement() { PlaceOverPictureOrAtRecord(*this, castAnimation.Get()); }

void LokiEnd::Escape() {
  current = teleportAnimation;
  if (escapeParticles) escapeParticles->Start(0.0f);
}

void LokiEnd::RunWave() {
  if (GameScreen* level = gGame ? gGame->levelScreen.Get() : nullptr) {
    level->StartEarthquake(RandomFloat(kShakeMin, kShakeMax));
  }
  for (const Handle<StoneFall>& stone : ObjectsOnLevel<StoneFall>()) {
    // waveIndex is raised only after this loop, so the first wave takes the stones of order 0.
    // Armed or falling stones are passed over, which keeps a drop already under way from being
    // timed anew.
    if (PlacementOrder(*stone) != waveIndex || stone->armed || stone->falling) continue;
    stone->StartFalling(RandomFloat(kDropMin, kDropMax));
  }
  ++waveIndex;
  // Back to -999, below the -100 limit in Update; left at or just under 0, the timer would run
  // another wave on the next step.
  quakeTimer = kNoWave;
  if (lokiSign) lokiSign->Flash();
}

void LokiEnd::Update(float dt) {
  GameObject::Update(dt);
  if (!lokiSign) {
    for (const Handle<MagicSign>& sign : ObjectsOnLevel<MagicSign>()) {
      if (sign->Kind() == MagicSign::kLokiSign) lokiSign = sign;
    }
  }
  if (escapeParticles) {
    escapeParticles->anchorX = x + width / 2.0f;
    escapeParticles->anchorY = y + height / 2.0f;
  }
  if (current && current == castAnimation) {
    if (PlayOnce(castAnimation.Get(), dt) && castLoopAnimation) current = castLoopAnimation;
  } else if (current && current == castLoopAnimation) {
    castLoopAnimation->Update(dt);
  } else if (current == teleportAnimation) {
    // The fade lasts one second whatever the teleport's length. With no teleport picture both
    // handles are null and still equal, so Loki fades all the same.
    fade = std::clamp(fade - dt, 0.0f, 1.0f);
    PlayOnce(teleportAnimation.Get(), dt);
  }
  if (quakeTimer > 0.0f) {
    // The step that takes the timer to 0 or below only stores it, and the wave runs on the next
    // one: 0.01 less a dt of 0.02 leaves -0.01, which lies between -100 and 0.
    quakeTimer -= dt;
  } else if (quakeTimer > -100.0f) {
    RunWave();
  }
}

void LokiEnd::Draw(QuadBatcher& batcher) { DrawPose(batcher, *this, current.Get(), fade); }

// ---- The druid.

DruidEnd::DruidEnd() {
  castAnimation = Pose("data\\images\\druid\\cast\\nw", 1);
  castLoopAnimation = Pose("data\\images\\druid\\cast_loop", 1);
  if (castLoopAnimation) castLoopAnimation->frameTime = kLoopFrameTime;
  epicCastEndAnimation = Pose("data\\images\\druid\\epic_cast_end", 1);
  standAnimation = Pose("data\\images\\druid\\stand\\nw", 1);
  current = castAnimation;
}

void DruidEnd::ReleaseReferences() {
  druidRay = nullptr;
  lokiRay = nullptr;
  GameObject::ReleaseReferences();
}

void DruidEnd::ApplyPlacement() { PlaceOverPictureOrAtRecord(*this, castAnimation.Get()); }

void DruidEnd::StandDown() { current = standAnimation; }

void DruidEnd::Update(float dt) {
  GameObject::Update(dt);
  if (!druidRay || !lokiRay) {
    for (const Handle<DruidRay>& ray : ObjectsOnLevel<DruidRay>()) druidRay = ray;
    for (const Handle<LokiRay>& ray : ObjectsOnLevel<LokiRay>()) lokiRay = ray;
  }
  // The cast and the epic cast's end advance here and again below: they play at twice their rate.
  if (!beamsStarted && current == castAnimation) {
    // `current` is compared without a null test: if only the epic cast's picture is missing, it
    // becomes null here, matches the null epicCastEndAnimation on the next step, and the beams
    // still start.
    if (PlayOnce(castAnimation.Get(), dt)) current = epicCastEndAnimation;
  } else if (!beamsStarted && current == epicCastEndAnimation) {
    if (PlayOnce(epicCastEndAnimation.Get(), dt)) {
      if (druidRay) druidRay->Start();
      if (lokiRay) lokiRay->Start();
      beamsStarted = true;
      current = castLoopAnimation;
    }
  }
  if (current) current->Update(dt);
}

void DruidEnd::Draw(QuadBatcher& batcher) { DrawPose(batcher, *this, current.Get(), 1.0f); }

}  // namespace Game
