/*
 * Plays out a chest theft: Loki idles or laughs beside the chest, teleports to the next escape
 * point whenever a worker can reach him, and after the last point vanishes, leaving the chest to
 * be smashed by a falling stone. Update drives this through `current`, which doubles as the state,
 * while `present` and `alpha` tell the later stages apart. The landed stone makes Loki33 call
 * Break on a separate BrokenChest33, until then hidden and locked. Opening that chest is ordinary
 * work, and its end leads through a comic to the ring.
 */
#include "game/characters/loki33.h"

#include <algorithm>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/animation_object.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/characters/npc_dialog.h"
#include "game/characters/scene_script.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/stone_fall.h"
#include "game/objects/treasure.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(Loki33Editor, Loki33);
KQ_OBJECT_CLASS(BrokenChest33Editor, BrokenChest33);

namespace {

constexpr const char* kIdle = "data\\images\\loki\\halfling_idle\\nw";
constexpr const char* kLaugh = "data\\images\\loki\\halfling_lol\\nw";
constexpr const char* kTeleport = "data\\images\\loki\\halfling_teleport\\nw";
constexpr const char* kChest = "data\\images\\objects\\questitems\\chest";
constexpr const char* kBrokenChest = "data\\images\\objects\\questitems\\chest_broken";
constexpr const char* kEscape = "data\\particles\\loki_escape.pyro";
constexpr const char* kEscapeRecord = "Objects\\Loki\\escape_33";
constexpr float kShortestQuake = 3.0f, kLongestQuake = 5.0f;
constexpr float kShortestDrop = 1.5f, kLongestDrop = 3.0f;

constexpr WorkPlan<BrokenChest33> kOpen{};

Color WithAlpha(float alpha) { return Color{255, 255, 255, FractionAlpha(alpha)}; }

// The next draw of the game's generator, mixed as the laugh's choice reads it.
uint32_t NextLaughDraw() {
  // Advances the generator state shared with the rest of the game; the unsigned product wraps at
  // 32 bits. The low bits of such a generator repeat in short cycles, so the high ones are folded
  // in before the caller takes a remainder: state 0 becomes 2531011, and the result is 2530958.
  HandleTable::randomState = HandleTable::randomState * 214013u + 2531011u;
  const uint32_t state = HandleTable::randomState;
  return state ^ (state >> 15);
}

}  // namespace

// ---- Loki.

Loki33::Loki33() {
  idle = Animation::CreateWithFlip(String(kIdle), 1);
  laugh = Animation::CreateWithFlip(String(kLaugh), 1);
  teleport = Animation::CreateWithFlip(String(kTeleport), 1);
  chest = Animation::MakeFromCString(kChest);
  current = idle;
  escapeEffect = ParticlesObject::CreateWithRecord(String(kEscape), String(kEscapeRecord), true);
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.Loki33);
  if (EscapePointCount() == 0) {
    kqLogError("characters", "the \"Loki33\" record lists no escape points: Loki is gone at his first teleport");
  }
}

void Loki33::ReleaseReferences() {
  GameObject::ReleaseReferences();
  stoneFall = nullptr;
  brokenChest = nullptr;
}

void Loki33::ApplyPlacement() { PlaceOverPicture(*this, chest.Get()); }

int32_t Loki33::EscapePointCount() const { return settings ? settings->CountEscapePoints() : 0; }

void Loki33::FindPartners() {
  // Tried again each step until both are held, so the order in which the objects come onto the
  // level does not matter. With several of a kind, the last one listed is kept.
  if (stoneFall && brokenChest) return;
  for (Handle<StoneFall>& stone : ObjectsOnLevel<StoneFall>()) stoneFall = std::move(stone);
  for (Handle<BrokenChest33>& box : ObjectsOnLevel<BrokenChest33>()) brokenChest = std::move(box);
}

void Loki33::Play(const Handle<Animation>& animation) {
  current = animation;
  // Without the reset, an animation that has already played would still count as finished and be
  // left at once.
  current->Reset();
}

void Loki33::Update(float dt) {
  FindPartners();
  if (!dialogueShown && LevelTimePast(kComicDelay)) {
    OpenSceneComic(kComic);
    dialogueShown = 1;
  }
  if (!present) {
    // After Loki has gone, alpha is 1 while the chest waits for the stone and 0 once it is broken.
    // OnStoneLanded sets it to 0, so the landing is handled once.
    if (alpha == 0.0f) return;
    if (stoneFall && stoneFall->falling && stoneFall->bounces >= 1 && stoneFall->alpha == 1.0f) OnStoneLanded();
    return;
  }
  KeepWithOwner(*escapeEffect, *this, {offsetX, offsetY});
  if (current.Get() == idle.Get()) {
    UpdateIdle(dt);
  } else if (current.Get() == laugh.Get()) {
    if (laugh->IsFinished()) {
      Play(idle);
    } else {
      laugh->Update(dt);
    }
  } else {
    UpdateTeleport(dt);
  }
}

void Loki33::UpdateIdle(float dt) {
  if (!routeFound) {
    // The route test runs only when the timer has dropped below zero, then waits another interval.
    // A found route is remembered until the idle cycle ends, and no further tests are made
    // meanwhile.
    if (routeTimer < 0.0f) {
      routeFound = WorkerReaches(*this, offsetX, offsetY) ? 1 : 0;
      routeTimer = kRouteCheckInterval;
    } else {
      routeTimer -= dt;
    }
  }
  alpha = std::min(1.0f, alpha + dt * kFadeInRate);
  if (!idle->IsFinished()) {
    idle->Update(dt);
    return;
  }
  if (routeFound) {
    Play(teleport);
    routeFound = 0;
    return;
  }
  Play(NextLaughDraw() % kLaughOdds == 0 ? laugh : idle);
}

void Loki33::UpdateTeleport(float dt) {
  if (teleport->IsFinished()) {
    // With two escape points, the teleports at index 0 and 1 move him and the third, at index 2,
    // makes him vanish.
    if (escapeIndex >= EscapePointCount()) {
      Vanish();
    } else {
      Escape();
    }
    return;
  }
  if (teleport->currentFrame >= kFadeFrame) {
    // True as the frame turns to the fade frame, so the particles and the sound start with the
    // fade and not on every later frame.
    if (teleport->currentFrame == kFadeFrame && teleport->previousFrame == kFadeFrame - 1) {
      escapeEffect->Stop();
      escapeEffect->Start(0.0f);
      PlaySoundAt(*this, "loki_teleport");
    }
    // Alpha falls by one per unit of time: from 1 it is 0.25 after 0.75. On the last teleport it
    // is left alone, because the chest stays behind in full view.
    if (escapeIndex < EscapePointCount()) alpha = std::max(0.0f, alpha - dt);
  }
  teleport->Update(dt);
}

void Loki33::Escape() {
  Play(idle);
  const Handle<Metadata::View<MetadataNative::Loki33Point>> point = settings->GetEscapePoints(escapeIndex);
  const float fromX = placement ? static_cast<float>(placement->X) : x;
  const float fromY = placement ? static_cast<float>(placement->Y) : y;
  // Escape points are level positions, while drawing and the route test add an offset to the
  // placement. A point at (400, 300) with a placement at (250, 320) gives (150, -20); x and y
  // themselves do not change.
  offsetX = static_cast<float>(point->record->Point.x) - fromX;
  offsetY = static_cast<float>(point->record->Point.y) - fromY;
  facing = point->record->Flip ? 1 : 0;
  ++escapeIndex;
  escapeEffect->Stop();
  escapeEffect->Start(0.0f);
}

void Loki33::Vanish() {
  present = 0;
  // The chest alone is drawn from here on, at the last offset. If a partner is missing, no stone
  // falls and it simply stays there.
  alpha = 1.0f;
  escapeEffect->Stop();
  if (GameScreen* screen = CurrentLevel().screen) screen->StartEarthquake(RandomFloat(kShortestQuake, kLongestQuake));
  if (!stoneFall || !brokenChest) {
    kqLogError("characters", "Loki's chest theft has no %s on this level: the chest is never broken",
               stoneFall ? "broken chest" : "stone fall");
    return;
  }
  stoneFall->StartFalling(RandomFloat(kShortestDrop, kLongestDrop));
}

void Loki33::OnStoneLanded() {
  PlaySoundAt(*this, "chest_broke");
  alpha = 0.0f;
  if (brokenChest) brokenChest->Break();
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) {
    if (const Handle<GoalItem> goal = goals->GoalOfKind(GoalKind::BringChestBack)) goal->AddProgress(1, stoneFall);
  }
}

void Loki33::Draw(QuadBatcher& batcher) {
  if (alpha <= 0.0f && present) return;
  const Point at = PlacementPoint(*this);
  const Color colour = WithAlpha(alpha);
  if (alpha > 0.0f) chest->Draw(batcher, {at.x + offsetX, at.y + offsetY}, colour);
  if (!present) return;
  // The chest is drawn at the placement plus the offset, and Loki a further ChestOffset away, so
  // both move together.
  const MetadataNative::IntPoint toLoki = settings ? settings->record->ChestOffset : MetadataNative::IntPoint{};
  current->flipX = facing ? 0 : 1;
  current->Draw(batcher, {at.x + static_cast<float>(toLoki.x) + offsetX, at.y + static_cast<float>(toLoki.y) + offsetY},
                colour);
}

// ---- The broken chest.

BrokenChest33::BrokenChest33() {
  picture = Animation::MakeFromCString(kBrokenChest);
  objectInfo = SheetRow(ObjectKind::BrokenChest);
  infoKey = String("broken chest info");
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::FindRingInChest);
  hasGoal = 1;
  // Kept from taking orders until Break shows the chest and unlocks it.
  Lock(*this);
}

void BrokenChest33::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void BrokenChest33::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

void BrokenChest33::Update(float dt) { MapObject::Update(dt); }

void BrokenChest33::Break() {
  visible = 1;
  Unlock(*this);
}

void BrokenChest33::Draw(QuadBatcher& batcher) {
  if (!visible || alpha <= 0.0f) return;
  picture->Draw(batcher, PlacementPoint(*this), WithAlpha(alpha));
}

void BrokenChest33::OrderWork() { OrderStandardWork(*this, kOpen); }

void BrokenChest33::OnWorkStarted(Handle<Task> /*step*/) {
  // Locked again so that no second order can be given while the first is carried out.
  Lock(*this);
  goalItem = nullptr;
}

void BrokenChest33::OnWorkProgress(Handle<Task> step) {
  const float done = ReportProgress(*this, *step);
  // A negative value means no progress to show and leaves the chest opaque; otherwise it fades as
  // work goes on, 0.25 done giving an alpha of 0.75.
  alpha = done < 0.0f ? 1.0f : 1.0f - done;
}

void BrokenChest33::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  alpha = 0.0f;
  // If the comic does not open, its closing callback will not come, so it is called directly;
  // otherwise the ring would never appear.
  if (!OpenSceneComic(kComic, MethodCallback::Bind(selfIndex, &BrokenChest33::OnDialogueClosed))) {
    OnDialogueClosed({});
  }
}

void BrokenChest33::OnDialogueClosed(Handle<NPCDialog> /*window*/) {
  TreasureRing::Create(Handle<GameObject>::FromIndexCounted(selfIndex), kRingDelay);
}

}  // namespace Game
