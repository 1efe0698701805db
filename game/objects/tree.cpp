/*
 * Carries a tree through standing, falling, lying felled and growing again, and draws it as a
 * trunk with two swaying crowns. The work callbacks shake it, start the fall and pay the worker,
 * but Update moves the fall on by itself, so the fall and the job need not end together. Regrow
 * waits for both, which it reads from standing and workProgress. The field growth has two uses:
 * opacity while the tree stands or falls, and progress of the regrowth, from which Turn takes the
 * size.
 */
#include "game/objects/tree.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/actors/level_map.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/worker.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/app/tween_curves.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/objects/forest_restorator.h"
#include "game/objects/work_order.h"
#include "game/templates/object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/curves.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(TreeEditor, Tree);

namespace {

constexpr float kFallRate = 0.5f;   // of the fall per second: it lasts 2 s
// Just above zero, because a fallProgress greater than 0 is what marks a tree as falling.
constexpr float kFirstFall = 0.0001f;
// The sway is a sine of swayTime, with a period of about 6.28 s, so a span of 10 s reaches every
// phase.
constexpr float kSwaySpan = 10.0f;  // seconds of the random sway phase
constexpr float kCrown2Sway = 2.0f;  // pixels; the back crown's 1

// The variants the catalogue gives the ten templates, and their picture folders.
struct TreeLook {
  int32_t variant;
  const char* folder;
};
constexpr TreeLook kLooks[] = {
    {0, "fir"},         {1, "tree_1"},         {2, "tree_2"},         {3, "tree_3"},         {4, "tree_4"},
    {10, "fir_winter"}, {11, "tree_1_winter"}, {12, "tree_2_winter"}, {13, "tree_3_winter"}, {14, "tree_4_winter"},
};

String PictureName(const char* folder, const char* picture) {
  return String::Concat("data\\images\\objects\\trees\\", folder) + "\\" + picture;
}

// A picture the tree cannot go without: GameError (through the animation) when it is missing.
Handle<Animation> BodyPicture(const char* folder, const char* picture) {
  return Animation::Make(PictureName(folder, picture));
}

// A picture the tree can go without: logged when it is missing.
bool HasPicture(const String& name) {
  if (FindSpriteAnimation(name)) return true;
  kqLogError("tree", "the tree picture \"%s\" is missing: the tree goes without it", name.CStr());
  return false;
}

float Curve(TweenCurves::Id curve, float at) { return TweenCurve(curve).Evaluate(at); }

}  // namespace

Tree::Tree(Handle<GameScreen> screen, TreeEditor* treeTemplate, GameObjectEditor* placementRecord) {
  Init(std::move(screen), treeTemplate, placementRecord);
}

Tree::~Tree() {
  // The shadow may outlive the tree on its screen for a moment: it must not read the record.
  if (shadow) shadow->placement = nullptr;
}

void Tree::Init(Handle<GameScreen> screen, TreeEditor* treeTemplate, GameObjectEditor* placementRecord) {
  if (!treeTemplate) ThrowGameError("a tree is made without a template: it has no pictures");
  const TreeLook& look = VariantRow(kLooks, treeTemplate->variant, "Game::Tree");
  objectTemplate = treeTemplate;
  placement = placementRecord;
  if (placement) placement->objectTemplate = treeTemplate;

  // 1. The pictures; the ones it cannot go without first, so that a refusal leaves nothing behind.
  crown1 = BodyPicture(look.folder, "crown_1");
  crown2 = BodyPicture(look.folder, "crown_2");
  trunk = BodyPicture(look.folder, "trunk");
  objectInfo = SheetRow(ObjectKind::Tree);
  if (const String name = PictureName(look.folder, "stumb"); HasPicture(name)) stump = Animation::Make(name);
  if (const String name = PictureName(look.folder, "shadow"); HasPicture(name)) {
    shadow = MakeGroundShadow(name.CStr());
  }

  // 2. The map object's settings and the sounds.
  SetWorkIcon(*this, kChopIcon);
  infoKey = String(kInfoKey);
  anchorX = 0.5f;
  anchorY = 0.0f;
  variant = 0;
  fallSound = GetSound("tree_fall");
  growSound = GetSound("tree_grow");

  // 3. The shadow on the level, at the tree's foot.
  if (shadow) {
    // The shadow reads a record held inside the tree, not the level's own, which is why the
    // destructor has to clear this pointer.
    shadow->placement = &shadowPlacement;
    if (placement) {
      shadowPlacement.X = placement->X;
      shadowPlacement.Y = placement->Y;
    }
    shadow->ApplyPlacement();
    AttachCompanion(screen.Get(), shadow);
  }

  // 4. The defaults.
  sinceHit = 100.0f;
  // With fallProgress at 0, growth at 1 and standing set, the tree is upright and fully opaque. A
  // sinceHit of 100 puts the last blow long in the past.
  fallProgress = 0.0f;
  growth = 1.0f;
  swayTime = RandomFloat(0.0f, kSwaySpan);
  standing = 1;
  growing = 0;
  growDelay = 0.0f;
  growSpeed = 1.0f;
  blocksWay = 1;

  // 5. A hidden placement: felled from the start.
  if (placement && placement->hidden) {
    // With standing and growing both 0, Update leaves the tree alone and Draw shows nothing until
    // Regrow is called.
    standing = 0;
    growth = 0.0f;
    variant = kStumpCells;
    Lock(*this);
    blocksWay = 0;
  }

  // 6. The map.
  if (LevelServices* level = CurrentLevel().services) level->RefreshMap();
}

// ---- The screen.

void Tree::AttachToScreen(Handle<GameScreen> screen) {
  // The tree joins the screen first, so that it is in place when the restorators search their
  // range.
  MapObject::AttachToScreen(std::move(screen));
  // A forest restorator watches the trees in its range from the moment they stand on the level.
  for (const Handle<ForestRestorator>& restorator : ObjectsOnLevel<ForestRestorator>()) {
    restorator->CollectTreesInRange();
  }
}

void Tree::DetachFromScreen(Handle<GameScreen> screen) {
  // Taken before the handle is moved into the base call, since the shadow still has to be detached
  // from that screen afterwards.
  GameScreen* from = screen.Get();
  MapObject::DetachFromScreen(std::move(screen));
  DetachCompanion(from, shadow);
}

// Makes the tree's box the union of the boxes of crowns and trunk. For boxes at (-40, -100) sized
// 80 by 60 and at (-10, -50) sized 20 by 50, it runs from (-40, -100) to (40, 0); a record at
// (300, 400) then gives x 260, y 300, width 80 and height 100. Without a record nothing changes.
void Tree::ApplyPlacement() {
  if (!placement) return;
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  bool any = false;
  for (const Handle<Animation>* picture : {&crown1, &crown2, &trunk}) {
    const SpriteAnimation* box = *picture ? (*picture)->spriteAnimation.Get() : nullptr;
    if (!box) continue;
    // The first box found is taken whole. Comparing it with the starting zeros would stretch the
    // union to the record's point.
    left = any ? std::min(left, box->boxLeft) : box->boxLeft;
    top = any ? std::min(top, box->boxTop) : box->boxTop;
    right = any ? std::max(right, box->boxLeft + box->boxWidth) : box->boxLeft + box->boxWidth;
    bottom = any ? std::max(bottom, box->boxTop + box->boxHeight) : box->boxTop + box->boxHeight;
    any = true;
  }
  x = static_cast<float>(placement->X) + left;
  y = static_cast<float>(placement->Y) + top;
  width = right - left;
  height = bottom - top;
  shadowPlacement.X = placement->X;
  shadowPlacement.Y = placement->Y;
  if (shadow) shadow->ApplyPlacement();
}

// ---- The step.

void Tree::Update(float dt) {
  if (standing) {
    MapObject::Update(dt);
    sinceHit += dt;
    swayTime += dt;
    if (fallProgress > 0.0f) {
      // Tested before the advance, so the step that passes 1 still counts as falling and the next
      // one ends it. Clearing standing shuts this block, so the recheck runs once per fall.
      if (fallProgress >= 1.0f) {
        standing = 0;
        RecheckCovers();
      }
      fallProgress += kFallRate * dt;
      growth = Curve(TweenCurves::TreeFadeOut, fallProgress);
    }
  }
  if (standing && growing) {
    // While the delay runs growth is not touched. The growing sound and the first change of size
    // come in a later step, even if the delay ends in this one.
    if (growDelay > 0.0f) {
      growDelay -= dt;
    } else {
      // Plays as long as growth is exactly 0, which the first step with a positive dt ends.
      if (growth == 0.0f && growSound) growSound->PlayAt({x, y}, false);
      growth = std::clamp(growth + growSpeed * dt, 0.0f, 1.0f);
      if (growth == 1.0f) {
        growing = 0;
        // Gives back the clicks that the felling or a hidden start took away. A tree marked decor,
        // or one without a record, does not get them here.
        if (placement && !placement->decor) interactive = highlightsOnHover = 1;
        RecheckCovers();
      }
    }
  }

  // Runs in every state, so the shadow fades with a falling tree, stays invisible with a hidden
  // one and returns with growth.
  if (shadow) shadow->colour.a = FractionAlpha(growth);
  const Point middle{x + width / 2.0f, y + height / 2.0f};
  if (yesIcon) CentreIconOn(*yesIcon, middle);
  if (noIcon) CentreIconOn(*noIcon, middle);
}

// Called when a tree has fallen, when it starts to regrow and when it is fully grown, since build
// places and quest flowers may lie under it. Does nothing when no level is played.
void Tree::RecheckCovers() const {
  if (Level* level = Level::Played()) {
    level->UpdateBuildPlaces();
    level->UpdateQuestFlowers();
  }
}

// ---- Drawing.

Point Tree::Foot() const {
  return placement ? Point{static_cast<float>(placement->X), static_cast<float>(placement->Y)} : Point{x, y};
}

// Gives the transform about the hot spot: turn and scale while growing, tilt while falling,
// identity otherwise. Growing is tested first and with the same condition as in Draw, so both
// agree on the state.
Matrix3 Tree::Turn() const {
  Matrix3 turn = Matrix3::Identity;
  if (growing && growDelay <= 0.0f) {
    Matrix3::Rotation(Curve(TweenCurves::SwayAngle, growth))
        .Multiply(Matrix3::Scaling(Curve(TweenCurves::GrowScale, growth)), turn);
  } else if (fallProgress > 0.0f) {
    const float tilt = Curve(TweenCurves::TreeEaseIn, fallProgress);
    // The cube makes the tilt start slowly and end fast: an eased value of 0.5 gives 0.125, while
    // 1 stays 1.
    turn = Matrix3::Rotation(tilt * tilt * tilt);
  } else {
    return turn;
  }
  const Point hotSpot = GetHotSpotOffset();
  return Matrix3::AboutPoint(turn, {x + hotSpot.x, y + hotSpot.y});
}

void Tree::Draw(QuadBatcher& batcher) {
  if (growing && growDelay <= 0.0f) {
    DrawGrowing(batcher);
    return;
  }
  if (!standing) return;
  const uint8_t a = FractionAlpha(growth);
  // Also hides a tree waiting out its growDelay: Regrow has already set standing, but a growth of
  // 0 still gives an alpha of 0.
  if (a == 0) return;
  Color colour{255, 255, 255, a};
  if (placement) {
    // Multiplies the record's alpha by the fade in whole numbers: 200 and 128 give 25600 / 255,
    // which is 100.
    colour = {placement->colorr, placement->colorg, placement->colorb,
              static_cast<uint8_t>(FractionAlpha(placement->alpha) * a / 255)};
  }
  DrawPictures(batcher, colour);
}

// Leaves growth out of the alpha: a growing tree has the record's full opacity from the start and
// only its size changes.
void Tree::DrawGrowing(QuadBatcher& batcher) {
  Color colour{255, 255, 255, 255};
  if (placement) colour = {placement->colorr, placement->colorg, placement->colorb, FractionAlpha(placement->alpha)};
  DrawPictures(batcher, colour);
}

void Tree::DrawPictures(QuadBatcher& batcher, Color colour) {
  const bool redPass = IsRedPass(batcher);
  // The red pass tints plain white crowns alone.
  if (redPass && placement) colour = {255, 255, 255, 255};
  const Matrix3 turn = Turn();
  const Matrix3 saved = batcher.projection;
  // An upright tree skips the matrix product. Otherwise the turn is combined with the projection
  // in use, which is restored at the end for whatever is drawn next.
  if (!turn.identityFlag) turn.Multiply(saved, batcher.projection);
  const Point foot = Foot();
  const float sway = std::sin(swayTime);
  if (trunk && !redPass) trunk->Draw(batcher, foot, colour);
  // The crowns move sideways only, by the shake since the last blow plus the sway, and the trunk
  // stays still. With a sine of 0.5 and no shake the back crown shifts by 0.5 pixels and the front
  // one by 1.
  const Point back{foot.x + Curve(TweenCurves::ShakeSmall, sinceHit) + sway, foot.y};
  const Point front{foot.x + Curve(TweenCurves::ShakeLarge, sinceHit) + kCrown2Sway * sway, foot.y};
  if (crown1) crown1->Draw(batcher, back, colour);
  if (crown2) crown2->Draw(batcher, front, colour);
  batcher.projection = saved;
}

// ---- The felling.

namespace {
constexpr WorkPlan<Tree> kFelling{.action = "axe",
                                  .onStart = &Tree::OnChopStarted,
                                  .onProgress = &Tree::OnChopProgress,
                                  .onFinish = &Tree::OnFelled,
                                  .after = WorkAfter::CarryHome};
}  // namespace

void Tree::OrderWork() { OrderStandardWork(*this, kFelling); }

void Tree::OnChopStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

void Tree::OnChopProgress(Handle<Task> step) {
  const float progress = ReportProgress(*this, *step);
  const ActiveObject* chopper = step->owner.Get();
  // Restarts the shake on the blow frame of the chopper's animation, so the crowns move in time
  // with the axe. A chopper without an animation causes no shake, but the felling goes on.
  if (chopper && chopper->currentAnimation && chopper->currentAnimation->HasJustReachedFrame(kBlowFrame)) {
    sinceHit = 0.0f;
  }
  // The test for 0 starts the fall once; later calls must not set back the progress Update has
  // made.
  if (progress >= kFallStart && fallProgress == 0.0f) fallProgress = kFirstFall;
}

// Settles the job, whether or not the fall has finished playing. Only a worker receives the
// resources; with no step, or another kind of owner, the cells, experience, sound and goal are
// still dealt with.
void Tree::OnFelled(Handle<Task> step) {
  // Marks the job as over, which Regrow requires before it lets the tree grow.
  workProgress = -1.0f;
  const Handle<MapObject> self = Handle<MapObject>::FromIndexCounted(selfIndex);
  const Handle<Worker> worker = step ? Handle<Worker>::DynamicCast(step->owner) : Handle<Worker>();
  if (worker && objectInfo) worker->CollectResources(*objectInfo, self, true);
  blocksWay = 0;
  SetBlockedCells(*this, kStumpCells);
  AddExperience(kExperience);
  if (fallSound) fallSound->PlayAt({x, y}, false);
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) {
    if (const Handle<GoalItem> goal = goals->GoalOfKind(GoalKind::Tree)) goal->AddProgress(1, self);
  }
}

// ---- Regrowth.

void Tree::Regrow() {
  // A tree that has fallen while its felling still runs grows only once the felling has paid.
  if (standing || growing || workProgress >= 0.0f) return;
  growing = 1;
  sinceHit = 100.0f;
  fallProgress = 0.0f;
  // Set at once, though nothing shows yet, because Update grows a tree only while it is both
  // standing and growing. The way and the first cell list are taken back at the same moment.
  standing = 1;
  blocksWay = 1;
  variant = 0;
  // Three draws of the shared generator, in this order.
  swayTime = RandomFloat(0.0f, kSwaySpan);
  growDelay = RandomFloat(0.0f, 0.5f);
  // Growth per second, so growing up takes between 0.8 s and about 1.33 s. Together with the
  // random delay this keeps trees revived at the same time out of step.
  growSpeed = RandomFloat(0.75f, 1.25f);
  // A regrowing tree covers what lies under its trunk from now on.
  RecheckCovers();
}

}  // namespace Game
