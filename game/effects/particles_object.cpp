#include "game/effects/particles_object.h"

#include "engine/graphics/particle_kit.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "presentation/quad_batcher.h"

namespace Game {

namespace {

constexpr float kBoxSize = 20.0f;

bool HasLiveParticles(const ParticleItem& item) {
  return item.effect && item.effect->emitter && item.effect->emitter->HasParticles();
}

}  // namespace

ParticlesObject::ParticlesObject(const String& name, bool isStandalone) { Init(name, isStandalone); }

void ParticlesObject::Init(const String& name, bool isStandalone) {
  objectTemplate = GetOrCreateEditor<ParticlesEditor>(String("Objects\\Particles"));
  items.SetGrowStep(16);
  width = height = kBoxSize;
  running = false;
  startDelay = 0.0f;
  effectName = name;
  pendingRemoval = false;
  standalone = isStandalone;
}

Handle<ParticlesObject> ParticlesObject::CreateWithRecord(const String& effectName, const String& recordName,
                                                          bool standalone) {
  Handle<ParticlesObject> made = CreateWithFlag(effectName, standalone);
  const EditorRegistry* registry = gEditorRegistry;
  if (const auto* record = dynamic_cast<const GameObjectEditor*>(registry ? registry->FindEditor(recordName.CStr()) : nullptr)) {
    made->sourcePlacement = record;
    made->ownPlacement = *record;
    made->ownPlacement.objectTemplate = made->objectTemplate;
    made->placement = &made->ownPlacement;
  }
  return made;
}

void ParticlesObject::Start(float delay) {
  if (running) return;
  if (standalone) {
    GameScreen* screen = gGame ? gGame->currentScreen.Get() : nullptr;
    const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
    if (screen && screen->objects.IndexOf(self) < 0) screen->AddObject(self);
    pendingRemoval = false;
    removeRequested = 0;
  }
  ParticleItem item;
  item.effect = GetParticleEffect(effectName);
  items.Append(std::move(item));
  running = true;
  startDelay = delay;
}

void ParticlesObject::Stop() {
  if (!running) return;
  running = false;
  if (standalone) pendingRemoval = true;
}

void ParticlesObject::Update(float dt) {
  if (startDelay > 0.0f) {
    startDelay -= dt;
  } else {
    const float pointX = anchorX + (placement ? static_cast<float>(placement->X) : 0.0f);
    const float pointY = anchorY + (placement ? static_cast<float>(placement->Y) : 0.0f);
    x = pointX - kBoxSize / 2.0f;
    y = pointY - kBoxSize / 2.0f;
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
    effect->ClearTransform();
    if (!HasLiveParticles(item)) continue;
    batcher.Flush();
    Color c = batcher.tint;
    if (placement) {
      const uint8_t recordAlpha = static_cast<uint8_t>(static_cast<int32_t>(placement->alpha * 255.0f) & 0xFF);
      c.a = static_cast<uint8_t>(recordAlpha * c.a / 255);
    }
    effect->emitter->SetColour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    effect->emitter->Render();
  }
}

}  // namespace Game
