/*
 * Runs a leak in a dam wall and the flood tied to it, from the tables that pick their pictures to
 * the repair that ends both. The repair's progress callback writes holeOpacity and waterStrength,
 * and Draw turns them into alpha bytes, so the look follows the work without a clock of its own.
 * The finished repair clears `flooded` on the lakes that share the hole's placement order; from
 * then on each lake drains in its own Update and asks to be removed. Init has to fill waterEffects
 * before the hole joins a screen, because attaching hands that list over.
 */
#include "game/objects/wall_hole.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(WallHoleEditor, WallHole);
KQ_OBJECT_CLASS(WallHoleLakeEditor, WallHoleLake);

namespace {

constexpr uint32_t kRepairedBlocking = 1;  // the templates' second blocked-point set
constexpr uint32_t kDrainedBlocking = 1;
constexpr int32_t kLakeLayer = -1;
constexpr float kLakePerSecond = 0.25f;
constexpr float kLakeLeavesAt = 0.25f;

// There is no start callback: while the work runs, Update keeps clicks off by testing
// workProgress.
constexpr WorkPlan<WallHole> kRepair{.walk = WorkWalk::Carry,
                                     .action = "build",
                                     .onStart = nullptr,
                                     .onProgress = &WallHole::OnRepairProgress,
                                     .onFinish = &WallHole::OnRepaired};

// The record name tells two uses of one particle file apart: the three tables share the small
// files, but each row has a record of its own.
struct Effect {
  const char* record;
  const char* file;
};

constexpr const char* kDamSmall = "data\\particles\\wallhole_dam_small.pyro";
constexpr const char* kHoleSmall = "data\\particles\\wallhole_hole_small.pyro";
constexpr const char* kSplashSmall = "data\\particles\\wallhole_watersplash_dam_small.pyro";
constexpr const char* kDownSmall = "data\\particles\\wallhole_down_small.pyro";

// The order of the rows is the order in which the effects are created, stepped and drawn.
constexpr Effect kBigHole[] = {
    {"Objects\\WallHoleWater\\Particles\\BigHole\\dam2", kDamSmall},
    {"Objects\\WallHoleWater\\Particles\\BigHole\\holeWater", kHoleSmall},
    // The data names this record so, outside the big hole's folder.
    {"Objects\\WallHoleWater\\BigHole\\SmallHole1\\watersplash", kSplashSmall},
    {"Objects\\WallHoleWater\\Particles\\BigHole\\down", kDownSmall},
    {"Objects\\WallHoleWater\\Particles\\BigHole\\damBig", "data\\particles\\wallhole_dam_big.pyro"},
    {"Objects\\WallHoleWater\\Particles\\BigHole\\fallBig", "data\\particles\\wallhole_down_big.pyro"},
    {"Objects\\WallHoleWater\\Particles\\BigHole\\watersplashBig", "data\\particles\\wallhole_watersplash_dam_big.pyro"},
    {"Objects\\WallHoleWater\\Particles\\BigHole\\wave", "data\\particles\\wave_23.pyro"},
};
constexpr Effect kSmallHole1[] = {
    {"Objects\\WallHoleWater\\Particles\\SmallHole1\\dam2", kDamSmall},
    {"Objects\\WallHoleWater\\Particles\\SmallHole1\\holeWater", kHoleSmall},
    {"Objects\\WallHoleWater\\Particles\\SmallHole1\\watersplash", kSplashSmall},
    {"Objects\\WallHoleWater\\Particles\\SmallHole1\\down", kDownSmall},
};
constexpr Effect kSmallHole2[] = {
    {"Objects\\WallHoleWater\\Particles\\SmallHole2\\dam2", kDamSmall},
    {"Objects\\WallHoleWater\\Particles\\SmallHole2\\holeWater", kHoleSmall},
    {"Objects\\WallHoleWater\\Particles\\SmallHole2\\watersplash", kSplashSmall},
    {"Objects\\WallHoleWater\\Particles\\SmallHole2\\down", kDownSmall},
};

struct HoleLook {
  int32_t variant;
  ObjectKind row;
  const char* infoKey;
  const char* hole;
  const char* water;
  uint8_t waterFlipped;
  std::span<const Effect> effects;
  uint8_t mirrorEffects;
};

// Variants 1 and 2 share the sheet row, the info key and the picture water_1. Variant 2 flips that
// picture, while variant 1 leaves it as it is and mirrors its effects instead.
constexpr HoleLook kHoles[] = {
    {0, ObjectKind::WallHoleBig, "wall hole big info", "data\\images\\levels\\level_23\\hole_0",
     "data\\images\\levels\\level_23\\water_0", 0, kBigHole, 0},
    {1, ObjectKind::WallHole, "wall hole info", "data\\images\\levels\\level_23\\hole_1",
     "data\\images\\levels\\level_23\\water_1", 0, kSmallHole1, 1},
    {2, ObjectKind::WallHole, "wall hole info", "data\\images\\levels\\level_23\\hole_2",
     "data\\images\\levels\\level_23\\water_1", 1, kSmallHole2, 0},
};

struct LakeLook {
  int32_t variant;
  const char* picture;
};
constexpr LakeLook kLakes[] = {{0, "data\\images\\levels\\level_23\\lake_0"},
                               {1, "data\\images\\levels\\level_23\\lake_1"}};

// The rectangle of a picture's current frame at the point: left, top, right, bottom.
struct Box {
  float left, top, right, bottom;
};
// Returns false and leaves the box untouched when there is no picture or no sprite in it. For
// example, a sprite with boxLeft -20 and boxWidth 60 at x = 100 spans 80 to 140.
bool FrameBox(const Animation* picture, Point at, Box& box) {
  const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  if (!sprite) return false;
  box = {at.x + sprite->boxLeft, at.y + sprite->boxTop, at.x + sprite->boxLeft + sprite->boxWidth,
         at.y + sprite->boxTop + sprite->boxHeight};
  return true;
}

}  // namespace

// ---- The hole.

WallHole::WallHole(WallHoleEditor* holeTemplate) { Init(holeTemplate); }

void WallHole::Init(WallHoleEditor* holeTemplate) {
  objectTemplate = holeTemplate;
  // A null template counts as variant 0. The row is looked up before any picture is loaded, so an
  // unknown variant stops here.
  const HoleLook& look = VariantRow(kHoles, holeTemplate ? holeTemplate->variant : 0, "WallHole");
  objectInfo = SheetRow(look.row);
  infoKey = String(look.infoKey);
  holePicture = Animation::MakeFromCString(look.hole);
  waterPicture = look.waterFlipped ? Animation::CreateWithFlip(String(look.water), 1)
                                   : Animation::MakeFromCString(look.water);
  for (const Effect& effect : look.effects) {
    waterEffects.Append(ParticlesObject::CreateWithRecord(String(effect.file), String(effect.record), false));
  }
  mirrorEffects = look.mirrorEffects;
  holeOpacity = 1.0f;
  waterStrength = 1.0f;
  for (const Handle<ParticlesObject>& effect : waterEffects) effect->Start(0.0f);
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::WallHole);
  hasGoal = 1;
}

void WallHole::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  // Detaching walks the same list, so waterEffects must not change while the hole is on a screen,
  // or an effect would be left behind there.
  for (const Handle<ParticlesObject>& effect : waterEffects) AttachCompanion(screen.Get(), effect);
}

void WallHole::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  for (const Handle<ParticlesObject>& effect : waterEffects) DetachCompanion(screen.Get(), effect);
}

void WallHole::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// With the hole spanning 100 to 160 and the water 90 to 150, x becomes 90 and the width 70. When
// neither picture has a frame, the rectangle keeps its former values.
void WallHole::ApplyPlacement() {
  const Point at = DrawPosition(*this);
  Box hole{}, water{};
  const bool hasHole = FrameBox(holePicture.Get(), at, hole);
  const bool hasWater = FrameBox(waterPicture.Get(), at, water);
  if (!hasHole && !hasWater) return;
  // A missing picture borrows the other's box; its zeroed box would otherwise stretch the union to
  // the level's origin.
  if (!hasHole) hole = water;
  if (!hasWater) water = hole;
  x = std::min(hole.left, water.left);
  y = std::min(hole.top, water.top);
  width = std::max(hole.right, water.right) - x;
  height = std::max(hole.bottom, water.bottom) - y;
}

void WallHole::Update(float dt) {
  MapObject::Update(dt);
  for (const Handle<ParticlesObject>& effect : waterEffects) KeepWithOwner(*effect, *this);
  // Clicks need both an open goal and an idle hole; a workProgress below 0 means that no repair is
  // under way.
  interactive = workProgress < 0.0f && GoalOpen(goalItem) ? 1 : 0;
}

// The three curves part ways on purpose of their shapes: at a value of 0.25 the square root still
// gives the hole half its opacity, so it closes late and quickly. The clamp keeps a negative value
// away from the root.
uint8_t WallHole::HoleAlpha() const { return FractionAlpha(std::sqrt(std::clamp(holeOpacity, 0.0f, 1.0f))); }
// The square makes the water picture fade ahead of the effects: at strength 0.5 it is drawn at
// 0.25, they at 0.5.
uint8_t WallHole::WaterAlpha() const { return FractionAlpha(waterStrength * waterStrength); }
uint8_t WallHole::EffectsAlpha() const { return FractionAlpha(waterStrength); }

void WallHole::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  holePicture->Draw(batcher, at, Color{255, 255, 255, HoleAlpha()});
  waterPicture->Draw(batcher, at, Color{255, 255, 255, WaterAlpha()});
  // The red pass takes the two pictures only and leaves before the batcher's tint is touched.
  if (IsRedPass(batcher)) return;
  // The tint is the batcher's shared state, so it is saved here and put back once the effects are
  // drawn.
  const Color tint = batcher.tint;
  batcher.tint = Color{255, 255, 255, EffectsAlpha()};
  for (const Handle<ParticlesObject>& effect : waterEffects) {
    // Set again before each draw, so the mirroring holds even if the effect's placement record was
    // changed since the last one.
    if (mirrorEffects) effect->ownPlacement.flip = true;
    effect->DrawItems(batcher);
  }
  // Sends out what the effects queued while their tint still stands; restoring the tint comes
  // after it.
  batcher.Flush();
  batcher.tint = tint;
}

// ---- The repair.

void WallHole::OrderWork() {
  // The goal is tested again because `interactive` is only as fresh as the last Update.
  if (GoalOpen(goalItem)) OrderStandardWork(*this, kRepair);
}

// At c = 0.25 the water is at 0.5 and the hole untouched; at c = 0.75 the water is gone and the
// hole at 0.5. The halves meet at c = 0.5 with the water at 0 and the hole at 1.
void WallHole::ShowRepair(float c) {
  if (c < 0.5f) {
    waterStrength = std::clamp(1.0f - 2.0f * c, 0.0f, 1.0f);
  } else {
    // Written in the second half too, so that a step which jumps over the midpoint leaves no water
    // behind.
    waterStrength = 0.0f;
    holeOpacity = std::clamp(1.0f - 2.0f * (c - 0.5f), 0.0f, 1.0f);
  }
}

void WallHole::OnRepairProgress(Handle<Task> step) { ShowRepair(ReportProgress(*this, *step)); }

void WallHole::OnRepaired(Handle<Task> /*step*/) {
  // Marks the hole as idle again. The end values below are set outright, since the last progress
  // report need not have reached 1.
  workProgress = -1.0f;
  holeOpacity = 0.0f;
  waterStrength = 0.0f;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  acceptsInput = interactive = highlightsOnHover = 0;
  // Without a screen there are no lakes to tell, but the goal, the sound and the blocked cells are
  // still dealt with.
  if (GameScreen* screen = CurrentScreen()) {
    for (const Handle<WallHoleLake>& lake : PartnersByOrder<WallHoleLake>(*screen, PlacementOrder(*this), this)) {
      // Only the flag changes here; the lake's own Update does the draining, and clearing it twice
      // does no harm.
      lake->flooded = 0;
    }
  }
  PlayFinishSound(*this);
  SetBlockedCells(*this, kRepairedBlocking);
}

// ---- The lake.

WallHoleLake::WallHoleLake(WallHoleLakeEditor* lakeTemplate) { Init(lakeTemplate); }

void WallHoleLake::Init(WallHoleLakeEditor* lakeTemplate) {
  objectTemplate = lakeTemplate;
  const LakeLook& look = VariantRow(kLakes, lakeTemplate ? lakeTemplate->variant : 0, "WallHoleLake");
  lakePicture = Animation::MakeFromCString(look.picture);
  layer = kLakeLayer;
  flooded = 1;
  waterLevel = 1.0f;
}

// The base detach comes first, so that the level's two checks run after the lake has left. The
// handle is moved into that call and must not be used afterwards. With no level being played, the
// checks are skipped.
void WallHoleLake::DetachFromScreen(Handle<GameScreen> screen) {
  GameObject::DetachFromScreen(std::move(screen));
  if (Level* level = Level::Played()) {
    level->UpdateRoadPits();
    level->UpdateBuildPlaces();
  }
}

void WallHoleLake::ApplyPlacement() { PlaceOverPicture(*this, lakePicture.Get()); }

void WallHoleLake::Update(float dt) {
  const float s = dt * kLakePerSecond;
  // A flooded lake rises and stays clamped at 1, a released one sinks. From full, the leaving mark
  // is reached after (1 - 0.25) / 0.25 = 3 seconds.
  waterLevel = std::clamp(flooded ? waterLevel + s : waterLevel - s, 0.0f, 1.0f);
  if (!flooded && variant == 0 && waterLevel <= kLakeLeavesAt) {
    // The cells change while the lake is still on its screen; the removal is only requested, so
    // the lake is not detached in the middle of its own step.
    SetBlockedCells(*this, kDrainedBlocking);
    removeRequested = 1;
  }
}

// At the leaving mark of 0.25 the root gives 0.5, so the lake is still half opaque when it asks to
// go.
uint8_t WallHoleLake::LakeAlpha() const { return FractionAlpha(std::sqrt(std::clamp(waterLevel, 0.0f, 1.0f))); }

void WallHoleLake::Draw(QuadBatcher& batcher) {
  lakePicture->Draw(batcher, DrawPosition(*this), Color{255, 255, 255, LakeAlpha()});
}

}  // namespace Game
