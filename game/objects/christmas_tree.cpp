/*
 * Shows a tree that is decorated in three rounds of work: lower decorations, upper decorations,
 * then the star. Init loads the pictures, the shadow and the optional light; OrderWork starts a
 * round, OnWorkProgress stores its fraction, and OnWorkFinished moves stage on and selects the
 * sheet row of the next round. Draw reads stage and the fraction together to decide what is shown
 * in full, fading in or absent. Two clocks advanced by Update drive the swaying crowns and the
 * twinkling lights.
 */
#include "game/objects/christmas_tree.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(ChristmasTreeEditor, ChristmasTree);

namespace {

// Indexed by stage, so a stage of kDecorated is past its end and must be ruled out before a
// lookup.
constexpr ObjectKind kStageRows[ChristmasTree::kDecorated] = {ObjectKind::ChristmasTree0, ObjectKind::ChristmasTree1,
                                                              ObjectKind::ChristmasTree2};
constexpr Color kWhite{255, 255, 255, 255};
constexpr float kLowerSway = 2.0f;  // the lower crown sways twice as far as the upper

// The tree has no handler for the start of the work, hence the null onStart.
constexpr WorkPlan<ChristmasTree> kDecorating{.walk = WorkWalk::Carry, .onStart = nullptr};

Handle<Animation> TreePicture(const char* name) {
  return Animation::Make(String(ChristmasTree::kPictures) + name);
}

// The colour scaled by a fraction: alpha trunc(f x 255) x the colour's alpha / 255.
Color Faded(Color colour, float fraction) {
  // Whole-number division rounds down: a fraction of 0.5 gives 127, and with a colour alpha of 128
  // the result is 127 x 128 / 255 = 63.
  colour.a = static_cast<uint8_t>(FractionAlpha(fraction) * colour.a / 255);
  return colour;
}

}  // namespace

void ChristmasTree::Init(Handle<GameScreen> screen) {
  infoKey = String("christmas tree info");
  objectInfo = SheetRow(kStageRows[0]);
  if (selectionMarker) selectionMarker->big = 1;
  crownUp = TreePicture("crown_up");
  crownDown = TreePicture("crown_down");
  trunk = TreePicture("trunk");
  star = TreePicture("star");
  decorationUp = TreePicture("decoration_up");
  decorationDown = TreePicture("decoration_down");
  // Once the tree can be made: a tree refused for a missing picture leaves no shadow behind.
  shadow = PutGroundShadow(screen.Get(), "data\\images\\objects\\questitems\\newyear\\tree\\shadow", shadowPlacement);
  swayClock = twinkleClock = decorationFraction = 0.0f;
  stage = 0;
  lights = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.ChristmasTreeSettings);
  try {
    light = lights->GetLight();
  } catch (const TableFullError&) {
    throw;
  } catch (const GameError& error) {
    kqLogError("objects", "the Christmas tree's light cannot be loaded, so it shows no lights: %s", error.what());
  }
  // A light without a sprite is dropped here, so Update and Draw need to test only the handle.
  if (light && !light->spriteAnimation) light = nullptr;
  if (!light) kqLog("objects", "\"ChristmasTreeSettings\" names no light: the Christmas tree shows no lights");
  acceptsInput = highlightsOnHover = interactive = 0;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::DecorateChristmasTree);
  hasGoal = 1;
}

ChristmasTree::~ChristmasTree() {
  // The shadow may outlive the tree on its screen for a moment: it must not read the record.
  if (shadow) shadow->placement = nullptr;
}

void ChristmasTree::DetachFromScreen(Handle<GameScreen> screen) {
  // Taken before the handle is moved into the base call, after which screen can no longer be
  // relied on.
  GameScreen* from = screen.Get();
  MapObject::DetachFromScreen(std::move(screen));
  if (from && from == LevelScreen()) DetachCompanion(from, shadow);
}

void ChristmasTree::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void ChristmasTree::ApplyPlacement() {
  if (!placement) return;
  const float px = static_cast<float>(placement->X), py = static_cast<float>(placement->Y);
  // The limits start inside out so that the first picture with a sprite replaces all four. With X
  // at 100, boxes from -40 with width 80 and from -60 with width 120 give left 40, right 160 and
  // width 120. If no picture has a sprite, right stays below left and only the position is set.
  // Decorations and star do not enlarge the rectangle.
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (const Animation* picture : {trunk.Get(), crownDown.Get(), crownUp.Get()}) {
    const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
    if (!sprite) continue;
    left = std::min(left, px + sprite->boxLeft);
    top = std::min(top, py + sprite->boxTop);
    right = std::max(right, px + sprite->boxLeft + sprite->boxWidth);
    bottom = std::max(bottom, py + sprite->boxTop + sprite->boxHeight);
  }
  if (right < left) {
    SetPosition({px, py});
  } else {
    SetPosition({left, top});
    width = right - left;
    height = bottom - top;
  }
  shadowPlacement.X = placement->X;
  shadowPlacement.Y = placement->Y;
  if (shadow) shadow->ApplyPlacement();
}

// ---- The work.

void ChristmasTree::OrderWork() {
  if (stage >= kDecorated) return;
  OrderStandardWork(*this, kDecorating);
}

void ChristmasTree::OnWorkProgress(Handle<Task> step) { decorationFraction = ReportProgress(*this, *step); }

void ChristmasTree::OnWorkFinished(Handle<Task> /*step*/) {
  stage += 1;
  workProgress = -1.0f;
  // Has to be reset along with the stage change: Draw applies the fraction to the decoration of
  // the current stage, so a leftover 1 would show the next one complete before its work begins.
  decorationFraction = 0.0f;
  // Opens the tree for the next round at once; the last round takes this back below.
  acceptsInput = interactive = 1;
  if (stage < kDecorated) {
    objectInfo = SheetRow(kStageRows[stage]);
  } else {
    acceptsInput = highlightsOnHover = interactive = 0;
    LevelServices* level = CurrentLevel().services;
    CountGoal(*this, level ? level->MainBuilding() : Handle<GameObject>());
  }
  PlayFinishSound(*this);
}

// ---- The step and drawing.

void ChristmasTree::Update(float dt) {
  twinkleClock += dt;
  // The goal gates only the first round. Later rounds are opened by OnWorkFinished.
  if (stage == 0 && GoalOpen(goalItem)) interactive = 1;
  MapObject::Update(dt);
  swayClock += dt;
  const Point centre{x + width / 2.0f, y + height / 2.0f};
  // The icons are centred again on each step, after the map object's own update.
  if (noIcon) CentreIconOn(*noIcon, centre);
  if (yesIcon) CentreIconOn(*yesIcon, centre);
  if (light) light->Update(dt);
}

uint8_t ChristmasTree::LightAlpha(int32_t i) const {
  // The sine is shifted into 0 to 1, and the index puts each light one radian ahead of the one
  // before, so they do not blink together. One cycle takes 2 pi / 4, about 1.57 seconds; at clock
  // 0 light 0 is at half of its peak, kLightAlpha x 255.
  const float wave = (std::sin(4.0f * twinkleClock + static_cast<float>(i)) + 1.0f) * 0.5f;
  return static_cast<uint8_t>(wave * kLightAlpha * 255.0f);
}

void ChristmasTree::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  // The upper crown swings one pixel to either side and the lower one two, over about 6.3 seconds.
  // Decorations and star share the point of their crown, or they would drift off it.
  const float s = std::sin(swayClock);
  const Point up{at.x + s, at.y};
  const Point down{at.x + kLowerSway * s, at.y};
  Color colour = kWhite;
  // The red pass leaves out the trunk and ignores the placement's colour and alpha.
  if (IsRedPass(batcher)) {
    colour = kWhite;
  } else {
    if (trunk) trunk->Draw(batcher, at, kWhite);
    if (placement) colour = {placement->colorr, placement->colorg, placement->colorb, FractionAlpha(placement->alpha)};
  }
  // A part fades in during its own stage and is full in later ones. At stage 1 with f at 0.5 the
  // lower decorations are full, the upper ones are at half alpha and the star is not drawn.
  const float f = decorationFraction;
  if (crownUp) crownUp->Draw(batcher, up, colour);
  if (decorationUp && stage >= 1) decorationUp->Draw(batcher, up, stage == 1 ? Faded(colour, f) : colour);
  if (crownDown) crownDown->Draw(batcher, down, colour);
  if (decorationDown) decorationDown->Draw(batcher, down, stage == 0 ? Faded(colour, f) : colour);
  if (star && stage >= 2) star->Draw(batcher, up, stage == 2 ? Faded(colour, f) : colour);
  if (stage < 2 || !light || !lights) return;
  // Kept so that the additive blending ends with the lights and does not reach what is drawn next.
  const Material* previous = batcher.material;
  batcher.SetMaterial(&kAdditiveMaterial);
  for (int32_t i = 0; i < lights->CountLightList(); ++i) {
    // The listed points are offsets from the tree's drawing position; the lights do not follow the
    // sway.
    const MetadataNative::IntPoint point = lights->GetLightList(i);
    light->Draw(batcher, {at.x + static_cast<float>(point.x), at.y + static_cast<float>(point.y)},
                Color{255, 255, 255, LightAlpha(i)});
  }
  batcher.SetMaterial(previous);
}

}  // namespace Game
