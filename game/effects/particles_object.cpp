/*
 * Plays a particle effect as a list of separately ageing items. Start appends an item, Update
 * moves the items to the anchor plus the record's offset, ages them and drops the dead ones, and
 * DrawItems renders them at the points Update stored. While `running` is set, the last item is the
 * live one and the rest are dying out. A repeating record makes Update call Stop before Start,
 * because Start does nothing while an item runs.
 */
#include "game/effects/particles_object.h"

#include <algorithm>
#include <cmath>

#include "engine/files/file_manager.h"
#include "engine/graphics/particle_kit.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "presentation/quad_batcher.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

namespace {

constexpr float kBoxSize = 20.0f;

bool HasLiveParticles(const ParticleItem& item) {
  return item.effect && item.effect->emitter && item.effect->emitter->HasParticles();
}

// The record's map of the effect about its emission point p: v' = p + (v - p) F R S in row vectors,
// as the kit's 3 x 4 rows. False when the record neither mirrors, turns nor scales.
bool PlacementTransform(const GameObjectEditor& record, float px, float py, float m[3][4]) {
  if (!record.flip && record.Rotation == 0.0f && record.Size == 1.0f) return false;
  // u F: x mirrored; then R: (x cos r - y sin r, x sin r + y cos r); then S.
  const float mirror = record.flip ? -1.0f : 1.0f;
  const float cosR = record.Rotation != 0.0f ? std::cos(record.Rotation) : 1.0f;
  const float sinR = record.Rotation != 0.0f ? std::sin(record.Rotation) : 0.0f;
  // A size of 0 passes the test above, so it must become 1 here or the effect would collapse to a
  // point.
  const float scale = record.Size != 0.0f ? record.Size : 1.0f;
  const float a = scale * mirror * cosR, c = -scale * sinR;
  const float b = scale * mirror * sinR, d = scale * cosR;
  // The last column is p minus the mapped p, which keeps the emission point fixed. A flip alone at
  // p = (100, 50) gives a first row of -1, 0, 0, 200, so x = 110 lands at 90.
  const float rows[3][4] = {{a, c, 0.0f, px - a * px - c * py}, {b, d, 0.0f, py - b * px - d * py}, {0.0f, 0.0f, 1.0f, 1.0f}};
  std::copy(&rows[0][0], &rows[0][0] + 12, &m[0][0]);
  return true;
}

// The record's opacity as an alpha byte: trunc(alpha x 255) of the alpha brought to 0..1 (NaN: 0).
uint8_t AlphaByte(float alpha) {
  // NaN fails the comparison and becomes 0; std::clamp would pass it on to a cast with no defined
  // result.
  const float clamped = alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
  return static_cast<uint8_t>(clamped * 255.0f);
}

}  // namespace

ParticlesObject::ParticlesObject(const String& name, const GameObjectEditor* record, bool isStandalone) {
  Init(name, record, isStandalone);
}

void ParticlesObject::Init(const String& name, const GameObjectEditor* record, bool isStandalone) {
  objectTemplate = GetOrCreateEditor<ParticlesEditor>(String("Objects\\Particles"));
  if (record) {
    sourcePlacement = record;
    placement = &ownPlacement;
    ownPlacement = *record;
    ownPlacement.objectTemplate = objectTemplate;
  }
  items.SetGrowStep(16);
  width = height = kBoxSize;
  running = false;
  startDelay = 0.0f;
  effectName = name;
  repeatTimer = 0.0f;
  if (const float refresh = RefreshTime(); refresh > 0.0f) {
    // Staggers the first start; the draws in this order, as a replay expects them.
    const float spread = std::min(refresh, ownPlacement.deltarefreshtime);
    const float a = RandomFloat(1.0f, 2.0f);
    const float b = RandomFloat(1.0f, 2.0f);
    const float c = RandomFloat(-0.2f, -0.1f);
    const float e = RandomFloat(-spread / 2.0f, spread / 2.0f);
    // A negative timer lengthens the first wait. With a refresh time of 5, a spread of 2, a = b =
    // 1.5, c = -0.15 and e = 0, it begins at about -1.52, so the first start comes after about
    // 6.52 seconds.
    repeatTimer = e + c * (a * b) * (a * b) * spread;
  }
  pendingRemoval = false;
  standalone = isStandalone;
}

Handle<ParticlesObject> ParticlesObject::CreateWithRecord(const String& effectName, const String& recordName,
                                                          bool standalone) {
  const EditorRegistry* registry = gEditorRegistry;
  const auto* record = dynamic_cast<const GameObjectEditor*>(registry ? registry->FindEditor(recordName.CStr()) : nullptr);
  return ::Create<ParticlesObject>(effectName, record, standalone);
}

Handle<ParticlesObject> ParticlesObject::CreateChecked(const String& effectName, const String& recordName,
                                                       bool standalone, const char* owner) {
  if (!fileExists(effectName.CStr())) {
    kqLogError(owner, "no effect \"%s\"; it is not shown", effectName.CStr());
  }
  return CreateWithRecord(effectName, recordName, standalone);
}

float ParticlesObject::RefreshTime() const {
  return placement && placement->refreshtime > 0.0f ? placement->refreshtime : 0.0f;
}

void ParticlesObject::Start(float delay) {
  if (running) return;
  if (standalone) {
    GameScreen* screen = CurrentScreen();
    const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
    // A restart before removal finds the object still listed, so it is added only when absent;
    // clearing both flags below cancels a removal already asked for.
    if (screen && screen->objects.IndexOf(self) < 0) screen->AddObject(self);
    pendingRemoval = false;
    removeRequested = 0;
  }
  ParticleItem item;
  item.effect = GetParticleEffect(effectName);
  items.Append(std::move(item));
  repeatTimer = 0.0f;
  running = true;
  startDelay = delay;
}

void ParticlesObject::Stop() {
  if (!running) return;
  running = false;
  if (standalone) pendingRemoval = true;
}

void ParticlesObject::Update(float dt) {
  // The update that uses up the delay still moves nothing, and the overrun is lost: a delay of 0.1
  // with steps of 0.06 holds two updates.
  if (startDelay > 0.0f) {
    startDelay -= dt;
  } else {
    const float pointX = anchorX + (placement ? static_cast<float>(placement->X) : 0.0f);
    const float pointY = anchorY + (placement ? static_cast<float>(placement->Y) : 0.0f);
    x = pointX - kBoxSize / 2.0f;
    y = pointY - kBoxSize / 2.0f;
    // Index of the running item, or -1. Each removal lowers it by one; from -1 it only sinks
    // further, so it never matches i and any item may be dropped.
    int32_t last = running ? items.Count() - 1 : -1;
    for (int32_t i = 0; i < items.Count();) {
      ParticleItem& item = items[i];
      item.x = pointX;
      item.y = pointY;
      item.time += dt;
      if (i == last) item.stopTime = item.time;
      if (ParticleEffect* effect = item.effect.Get()) {
        effect->x = pointX;
        effect->y = pointY;
        effect->Advance(item.time, item.stopTime);
      }
      if (i != last && !HasLiveParticles(item)) {
        items.RemoveAt(i);  // the next item moves into place i
        --last;
        continue;
      }
      ++i;
    }
  }
  // The automatic restart, at most one an update.
  if (const float refresh = RefreshTime(); refresh > 0.0f) {
    repeatTimer += dt;
    if (repeatTimer >= refresh) {
      // Start sets the timer to 0 and drops the overshoot: a period of 1 with steps of 0.3
      // restarts every 1.2 seconds.
      Stop();
      Start(0.0f);
    }
  } else {
    repeatTimer = 0.0f;
  }
  // Taken off the screen by the screen itself, right after this update.
  if (standalone && pendingRemoval && items.IsEmpty()) removeRequested = 1;
}

void ParticlesObject::Draw(QuadBatcher& batcher) {
  if (standalone) DrawItems(batcher);
}

void ParticlesObject::DrawItems(QuadBatcher& batcher) {
  for (ParticleItem& item : items) {
    ParticleEffect* effect = item.effect.Get();
    if (!effect) continue;
    effect->x = item.x;
    effect->y = item.y;
    float matrix[3][4];
    if (placement && PlacementTransform(*placement, item.x, item.y, matrix)) {
      if (effect->emitter) effect->emitter->SetTransform(matrix);
      effect->hasTransform = true;
    } else {
      effect->ClearTransform();
    }
    if (!HasLiveParticles(item)) continue;
    // The emitter renders outside the batcher, so quads queued earlier must go out first to stay
    // beneath the particles.
    batcher.Flush();
    Color c = batcher.tint;
    // Integer product, rounded down: alpha 0.5 with a tint alpha of 200 gives 127 * 200 / 255 =
    // 99.
    if (placement) c.a = static_cast<uint8_t>(AlphaByte(placement->alpha) * c.a / 255);
    effect->emitter->SetColour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    effect->emitter->Render();
  }
}

}  // namespace Game
