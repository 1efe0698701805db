/*
 * Holds the small steps that level objects repeat: finding their sheet row, switching clicks on
 * and off, turning fractions into alpha bytes and keeping companions on the screen. The functions
 * keep no state of their own; without a running game SheetRow throws, while LevelScreen returns
 * null. For missing pictures, OptionalPicture and PutGroundShadow look first and return an empty
 * handle.
 */
#include "game/objects/work_order.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/effects/particles_object.h"
#include "game/level/goals_panel.h"
#include "game/templates/game_object_editor.h"
#include "game/app/shared_pictures.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/log.h"
#include "presentation/resource_caches.h"

namespace Game {

namespace {

constexpr int32_t kShadowLayer = -2;

}  // namespace

// ---- The row and the variant.

const ObjectInfo* SheetRow(ObjectKind kind) {
  const std::string_view name = ObjectsInfo::RowName(kind);
  if (!gGame) ThrowGameError("the row \"%.*s\" is read while no game runs", static_cast<int>(name.size()), name.data());
  const ObjectInfo& row = gGame->objectsInfo[kind];
  if (!row.fromSheet) {
    ThrowGameError("the objects sheet has no row \"%.*s\"", static_cast<int>(name.size()), name.data());
  }
  return &row;
}

void ThrowUnknownVariant(const char* className, int32_t variant) {
  ThrowGameError("%s has no pictures for the template's variant %d", className, variant);
}

// ---- Conventions.

void Lock(MapObject& object) { object.interactive = object.acceptsInput = object.highlightsOnHover = 0; }

void Unlock(MapObject& object) { object.interactive = object.acceptsInput = object.highlightsOnHover = 1; }

int32_t PlacementOrder(const GameObject& object) { return object.placement ? object.placement->order : -1; }

Handle<GoalItem> NextGoalInChain(const Handle<GoalItem>& goal, std::span<const GoalKind> chain) {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  if (!goal || !goals) return goal;
  for (size_t i = 0; i < chain.size(); ++i) {
    if (static_cast<int32_t>(chain[i]) != goal->kind) continue;
    // For a chain of A, B and C, holding B yields the level's goal of kind C, while holding C
    // yields an empty handle; that tells a finished chain from a goal outside it, which comes back
    // unchanged.
    return i + 1 < chain.size() ? goals->GoalOfKind(chain[i + 1]) : Handle<GoalItem>();
  }
  return goal;
}

const GameScreen* LevelScreen() { return gGame ? gGame->levelScreen.Get() : nullptr; }

void SetWorkIcon(MapObject& object, const char* picture) {
  object.loadIconSet = SharedPictures::Get({picture});  // never stepped: one for every object
  object.loadIcon = object.loadIconSet->pictures[0];
}

// ---- Drawing.

Handle<Animation> OptionalPicture(const String& name, uint8_t flipX) {
  if (!FindSpriteAnimation(name)) return {};
  return Animation::CreateWithFlip(name, flipX);
}

void DrawLightSource(QuadBatcher& batcher, Metadata::LightSource& source, Point at, uint8_t alpha) {
  const Handle<Animation> light = source.GetLight();
  if (!light) return;
  const MetadataNative::MetaColor& c = *source.GetColor()->record;
  light->Draw(batcher, at,
              Color{static_cast<uint8_t>(c.R & 0xFF), static_cast<uint8_t>(c.G & 0xFF), static_cast<uint8_t>(c.B & 0xFF),
                    alpha});
}

uint8_t FractionAlpha(float fraction) {
  if (!(fraction > 0.0f)) return 0;  // NaN too
  // The cap comes before the cast, as a float of 256 or more does not fit the byte: 1.7 gives 255,
  // 0.5 gives 127.
  return static_cast<uint8_t>(std::min(fraction, 1.0f) * 255.0f);
}

uint8_t RemovalAlpha(float fade, float brightness) {
  // Clamped before the root, which would be NaN for a fade above 1; at fade 0.75 and brightness 1
  // the result is trunc(0.5 x 255) = 127. A NaN fade counts as 0.
  const float gone = fade > 0.0f ? std::min(fade, 1.0f) : 0.0f;
  return FractionAlpha(std::sqrt(1.0f - gone) * std::min(brightness, 1.0f));
}

Point DrawPosition(const GameObject& object) {
  return object.placement ? Point{static_cast<float>(object.placement->X), static_cast<float>(object.placement->Y)}
                          : Point{object.x, object.y};
}

bool IsRedPass(const QuadBatcher& batcher) { return batcher.tint.g == 0 && batcher.tint.b == 0; }

// Any material counts, so a drawing method has to ask before it sets one of its own.
bool IsOverlayPass(const QuadBatcher& batcher) { return batcher.material != nullptr || IsRedPass(batcher); }

bool PointOutPulseRuns(const MapObject& object) {
  const float a = object.pulse1, b = object.pulse2;
  // 0.4 with -1 runs, and so does 0 with 0; 0.2 with 0.3 or -1 with -1 does not.
  return (a >= 0.0f && b <= 0.0f) || (b >= 0.0f && a <= 0.0f);
}

// ---- Companions.

Handle<AnimationObject> MakeGroundShadow(const char* picture) {
  Handle<AnimationObject> shadow = ::Create<AnimationObject>(String(picture));
  shadow->layer = kShadowLayer;
  shadow->acceptsInput = shadow->highlightsOnHover = 0;
  return shadow;
}

Handle<AnimationObject> PutGroundShadow(GameScreen* screen, const char* picture, GameObjectEditor& record) {
  // Looked up first, since MakeGroundShadow would throw for a missing picture where a log line is
  // enough.
  if (!FindSpriteAnimation(String(picture))) {
    kqLogError("objects", "the shadow picture \"%s\" is missing: the object goes without a shadow", picture);
    return {};
  }
  Handle<AnimationObject> shadow = MakeGroundShadow(picture);
  shadow->placement = &record;
  AttachCompanion(screen, shadow);
  return shadow;
}

void AttachCompanion(GameScreen* screen, const Handle<GameObject>& companion) {
  if (screen && companion) screen->AddObject(companion);
}

void DetachCompanion(GameScreen* screen, const Handle<GameObject>& companion) {
  if (screen && companion) screen->RemoveObject(companion);
}

void KeepWithOwner(ParticlesObject& effect, const GameObject& owner, Point shift) {
  // The anchor is worked out once per call, so a moving owner needs the call repeated: x 100,
  // width 80 and shift 5 give 145.
  effect.anchorX = owner.x + owner.width * 0.5f + shift.x;
  effect.anchorY = owner.y + owner.height * 0.5f + shift.y;
  effect.SetDepthRelativeTo(Handle<GameObject>::FromIndexCounted(owner.selfIndex), 1.0f);
}

}  // namespace Game
