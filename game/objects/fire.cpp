/*
 * Runs a fire as a few flags and clocks that Update advances each step. OrderWork sends workers,
 * whose callbacks start the burn timer, set the fire burning partway through and block its cells
 * at the end. Update then derives clicks, light, flames, brightness and snow from the burning
 * flag, and puts a lightable fire out when its timer reaches 0. Draw and DrawLight only read that
 * state. The flames and the two snow overlays are separate screen objects, so they must be
 * attached, detached and placed together with the fire.
 */
#include "game/objects/fire.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/effects/particles_object.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_classes.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(FireEditor, Fire);

namespace {

constexpr const char* kEmpty = "data\\images\\objects\\fire\\empty";
constexpr const char* kBurnt = "data\\images\\objects\\fire\\fire";
constexpr const char* kEmptyBig = "data\\images\\objects\\fire\\empty_big";
constexpr const char* kBurntBig = "data\\images\\objects\\fire\\fire_big";
constexpr const char* kLight = "data\\images\\objects\\fire\\light";
constexpr const char* kSnow = "data\\images\\objects\\fire\\snow";
constexpr const char* kSnowPlace = "data\\images\\objects\\fire\\snow_place";
constexpr const char* kFlames = "data\\particles\\fire.pyro";
constexpr const char* kFlamesRecord = "Objects\\Fire\\Particles";
constexpr int32_t kLayer = -5;
constexpr int32_t kSnowLayer = -6;
constexpr int32_t kSnowPlaceLayer = -7;
constexpr float kFlamesLead = 3.0f;  // the flames are advanced by up to this much, so fires flicker apart
constexpr Color kLightColour{32, 32, 0, 255};

constexpr WorkPlan<Fire> kLighting{};

// The sine ease of the light: 0 at 0, 1 at 1 and above.
float EaseIn(float t) {
  // Outside 0 to 1 the sine would turn back, so both ends are cut off first. Inside, 0.25 gives
  // about 0.15 and 0.5 gives 0.5.
  if (t >= 1.0f) return 1.0f;
  if (t <= 0.0f) return 0.0f;
  return (std::sin(t * std::numbers::pi_v<float> - std::numbers::pi_v<float> / 2.0f) + 1.0f) / 2.0f;
}

// The overlay keeps the address of the caller's record, so the record must outlive it. Here the
// records are members of the fire, and writing to them moves the overlay at its next
// ApplyPlacement.
Handle<AnimationObject> MakeOverlay(const char* picture, int32_t layer, GameObjectEditor& record) {
  Handle<AnimationObject> overlay = ::Create<AnimationObject>(String(picture));
  overlay->placement = &record;
  overlay->layer = layer;
  overlay->acceptsInput = overlay->highlightsOnHover = 0;
  return overlay;
}

// False when no level is being played or it has no metadata, so burn timers run by default.
bool TimingDisabled() {
  const Level* level = Level::Played();
  return level && level->metadata && level->metadata->record->FireTimingDisabled;
}

}  // namespace

Fire::Fire(FireEditor* fireTemplate) {
  if (fireTemplate) objectTemplate = fireTemplate;
  kind = fireTemplate ? fireTemplate->variant : kCampFire;
  const bool big = kind == kBigFire;
  // 1. Row, key, pictures, settings, work icon.
  fireRow = SheetRow(ObjectKind::Fire);
  // A big fire takes its general row from its own sheet entry, but fireRow stays the plain one
  // because OnWorkStarted reads the burn time from it.
  objectInfo = big ? SheetRow(ObjectKind::BigFire) : fireRow;
  infoKey = String(big ? "big fire info" : "fire info");
  emptyPicture = Animation::MakeFromCString(big ? kEmptyBig : kEmpty);
  firePicture = Animation::MakeFromCString(big ? kBurntBig : kBurnt);
  lightPicture = Animation::MakeFromCString(kLight);
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.FireSettings);
  SetWorkIcon(*this, kChopIcon);
  anchorX = 0.5f;
  anchorY = 0.2f;
  // 2. The flames, advanced apart.
  flames = ParticlesObject::CreateWithRecord(String(kFlames), String(kFlamesRecord), false);
  flames->Update(RandomFloat(0.0f, kFlamesLead));
  // 3. Dark and unlit.
  burnTimer = -1.0f;
  // DrawLight takes the sine of three times this phase, so a start between 0 and pi covers one and
  // a half waves and fires begin at any point of the flicker.
  flickerPhase = RandomFloat(0.0f, std::numbers::pi_v<float>);
  brightness = 0.0f;
  empty = 1;
  burning = 0;
  // 4. The goal.
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::LightFire);
  hasGoal = 1;
  // 5. The variant.
  switch (kind) {
    // Starts fully lit, so it skips the fade-in. Its burnTimer stays at -1 and Lightable is false,
    // so Update neither counts it down nor puts it out.
    case kLitFire:
      empty = 0;
      burning = 1;
      brightness = 1.0f;
      variant = kBurningCells;
      lightSource = 1;
      goalItem = nullptr;
      hasGoal = 0;
      break;
    case kUnlitDecoration: empty = 0; break;
    case kLitDecoration:
      empty = 0;
      burning = 1;
      break;
    default: break;
  }
  // Update sets interactive again from the burning flag each step, so it has to repeat this
  // exclusion.
  if (!Lightable()) interactive = 0;
  // 6. Layer and snow.
  layer = kLayer;
  snowCover = MakeOverlay(kSnow, kSnowLayer, snowPlacement);
  snowPlace = MakeOverlay(kSnowPlace, kSnowPlaceLayer, snowPlacePlacement);
  snowOpacity = 1.0f;
}

// ---- The screen.

void Fire::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  AttachCompanion(screen.Get(), flames);
  AttachCompanion(screen.Get(), snowCover);
  AttachCompanion(screen.Get(), snowPlace);
}

void Fire::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  DetachCompanion(screen.Get(), flames);
  DetachCompanion(screen.Get(), snowCover);
  DetachCompanion(screen.Get(), snowPlace);
}

void Fire::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void Fire::ApplyPlacement() {
  PlaceOverPicture(*this, emptyPicture.Get());
  if (!placement) return;
  const MetadataNative::IntPoint offset = settings ? settings->record->SnowOffset : MetadataNative::IntPoint{};
  // Both records are written before the overlays' ApplyPlacement below, since the overlays are
  // placed from them. A placement at (300, 200) with an offset of (5, -3) puts both at (305, 197).
  for (GameObjectEditor* record : {&snowPlacement, &snowPlacePlacement}) {
    record->X = placement->X + offset.x;
    record->Y = placement->Y + offset.y;
  }
  if (snowCover) snowCover->ApplyPlacement();
  if (snowPlace) snowPlace->ApplyPlacement();
}

// ---- The step.

void Fire::Update(float dt) {
  MapObject::Update(dt);
  // The clamp stops at exactly 0, which is what the equality test below relies on. A timer of -1
  // is not running and is left alone.
  if (burnTimer >= 0.0f && !TimingDisabled()) burnTimer = std::max(burnTimer - dt, 0.0f);
  interactive = burning ? 0 : 1;
  // Uses the brightness of the previous step, as this step's change comes further down. From dark,
  // the threshold is passed after about 1.5 s of burning.
  lightSource = burning && brightness > kLightAbove ? 1 : 0;
  if (!Lightable()) {
    interactive = 0;
  } else if (burning && burnTimer == 0.0f && workProgress < 0.0f && !justLit) {
    // Out once its time is up: never while its lighting runs, nor in the step it ended.
    burning = 0;
    burnTimer = -1.0f;
    SetBlockedCells(*this, 0);
  }
  justLit = 0;
  if (!interactive) acceptsInput = 0;
  if (flames) {
    KeepWithOwner(*flames, *this);
    // Asked for every step from the flag rather than at each change, so a fire lit by work, by
    // SetBurning or in the constructor gets its flames the same way.
    if (burning) {
      flames->Start(0.0f);
    } else {
      flames->Stop();
    }
  }
  flickerPhase += dt;
  brightness = std::clamp(brightness + (burning ? dt : -dt) * kBrightnessRate, 0.0f, 1.0f);
  snowOpacity = std::clamp(snowOpacity + (burning ? -dt : dt) * kSnowRate, 0.0f, 1.0f);
  // Without snow both overlays are merely made transparent. snowOpacity goes on changing, so it is
  // right if the placement's flag is set later.
  const bool snowy = placement && placement->snow;
  if (snowCover) snowCover->colour.a = snowy ? FractionAlpha(snowOpacity) : 0;
  if (snowPlace) snowPlace->colour.a = snowy ? 255 : 0;
}

// Sets brightness and lightSource together so the next Update agrees with them. Putting it out
// leaves empty at 0, so the burnt picture stays. With burnTimer at -1 the fire burns on until it
// is switched off.
void Fire::SetBurning(bool on) {
  burning = on ? 1 : 0;
  if (on) empty = 0;
  brightness = on ? 1.0f : 0.0f;
  lightSource = on ? 1 : 0;
}

// ---- Drawing.

void Fire::Draw(QuadBatcher& batcher) {
  const Handle<Animation>& picture = empty ? emptyPicture : firePicture;
  if (picture) picture->Draw(batcher, PlacementPoint(*this), Color{255, 255, 255, 255});
  if (flames && !batcher.material) flames->DrawItems(batcher);
}

void Fire::DrawLight(QuadBatcher& batcher) {
  if (!(brightness > 0.0f) || !lightPicture || !flames) return;
  // Swings between 0.2 and 1.0, so the light never shrinks to nothing from the flicker alone.
  const float flicker = std::sin(3.0f * flickerPhase) * 0.4f + 0.6f;
  const float range = placement ? placement->range : 0.0f;
  // With a range of 150 at full brightness the side moves between 320 and 400. Only the part added
  // to twice the range depends on flicker and brightness.
  const float side = 2.0f * range + 100.0f * flicker * (0.2f + 0.8f * EaseIn(brightness));
  const GameObjectEditor* record = flames->placement;
  const float cx = flames->anchorX + (record ? static_cast<float>(record->X) : 0.0f);
  const float cy = flames->anchorY + (record ? static_cast<float>(record->Y) : 0.0f);
  Color colour = kLightColour;
  // The factor of 3 makes the light fully opaque from a brightness of one third, well before its
  // size stops growing.
  colour.a = FractionAlpha(EaseIn(3.0f * brightness));
  lightPicture->DrawRotated(batcher, cx - side / 2.0f, cy - side / 2.0f, side, side, 0.0f, Point{0.5f, 0.5f}, colour);
}

// ---- The lighting.

void Fire::OrderWork() {
  if (burning || !Lightable()) return;
  OrderStandardWork(*this, kLighting);
}

// The burn timer starts with the work, so lighting uses up part of it: a burn time of 20 s with 8
// s of lighting leaves 12 s. The burnt picture shows from here, before any flames.
void Fire::OnWorkStarted(Handle<Task> /*step*/) {
  empty = 0;
  // A burn time of 0 or less (or none) has run out at once: the fire goes out after its lighting.
  const float burnTime = fireRow ? fireRow->timeUpdate : 0.0f;
  burnTimer = burnTime > 0.0f ? burnTime : 0.0f;
}

void Fire::OnWorkProgress(Handle<Task> step) {
  if (!(ReportProgress(*this, *step) > kCatchAt)) return;
  // Tested before burning is set below, so the sound plays once however many progress reports
  // follow.
  if (!burning) {
    if (const SecondRef<SoundEffect> sound = GetSound("fire_start")) sound->PlayAt({x, y}, false);
  }
  burning = 1;
}

void Fire::OnWorkFinished(Handle<Task> /*step*/) {
  // Set again in case no progress report went above the catching fraction before the work ended.
  burning = 1;
  // With 3 s of burn time and 5 s of lighting, the timer is already 0 here. The next Update sees
  // this flag, keeps the fire burning and clears it; the one after puts the fire out.
  justLit = 1;
  workProgress = -1.0f;
  SetBlockedCells(*this, kBurningCells);
  AddExperience(kExperience);
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  PlayFinishSound(*this);
}

}  // namespace Game
