/*
 * Plays the scene as a small state machine in which `picture` is the state: each step compares it
 * with the halfling, idle and teleport handles and runs the matching branch. Closing the first
 * dialogue turns the halfling into the idle, the idle gives way to the teleport when standTimer
 * has run out, and the first teleport leads back to the idle. speechNumber tells the two rounds
 * apart: 0 until the first teleport ends, 1 from then on. The jump is kept in offsetX and offsetY,
 * which both the drawing and the effect add to the placement.
 */
#include "game/characters/loki38.h"

#include <algorithm>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/characters/scene_script.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(Loki38Editor, Loki38);

namespace {

constexpr const char* kLokiIdle = "data\\images\\loki\\idle\\sw";
constexpr const char* kHalflingIdle = "data\\images\\loki\\halfling_idle\\sw";
constexpr const char* kTeleport = "data\\images\\loki\\teleport\\sw";
constexpr const char* kEscape = "data\\particles\\loki_escape.pyro";
constexpr const char* kEscapeRecord = "Objects\\Loki\\escape_38";

}  // namespace

Loki38::Loki38() {
  nameKey = String("npc_loki38");
  infoKey = nameKey;
  objectInfo = SheetRow(ObjectKind::Warden);
  // Needs nameKey set first, because the title is built from it and speechNumber.
  LoadSpeech();
  lokiIdle = Animation::MakeFromCString(kLokiIdle);
  lokiIdle->frameTime = kIdleFrameTime;
  halflingIdle = Animation::MakeFromCString(kHalflingIdle);
  teleport = Animation::MakeFromCString(kTeleport);
  picture = halflingIdle;
  escapeEffect = ParticlesObject::CreateWithRecord(String(kEscape), String(kEscapeRecord), true);
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::SpeakWithHalfling);
  questAvailable = true;
  hasGoal = 1;
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.Loki38);
  const MetadataNative::IntPoint to = settings->record->EscapePoint;
  if (to.x == 0 && to.y == 0) {
    kqLogError("characters", "the \"Loki38\" record has no \"EscapePoint\": Loki teleports in place");
  }
  blocksWay = 1;
  variant = kBlockingCells;
}

void Loki38::OnDialogueClosed() {
  // speechNumber stays 0 until the first teleport ends, so clearing goalItem after the count is
  // what keeps a further close from counting again.
  if (speechNumber == 0) {
    if (goalItem) {
      LevelServices* level = CurrentLevel().services;
      goalItem->AddProgress(1, level ? level->MainBuilding() : Handle<GameObject>());
      goalItem = nullptr;
    }
    questAvailable = false;
    Lock(*this);
    variant = kFreeCells;
    // Comes after the change of variant, so that the walks are planned with the freed cells.
    if (LevelMap* map = CurrentLevel().map) map->Refresh(true, false);
    picture = lokiIdle;
  }
  LoadSpeech();
  if (speechFiles.IsEmpty()) Lock(*this);
}

// Calls the map object's step instead of NPC::Update, which would move `fade` by its own rule and
// advance the picture a second time.
void Loki38::Update(float dt) {
  MapObject::Update(dt);
  UpdateMarker(dt);
  escapeEffect->anchorX = x + width * 0.5f + offsetX;
  escapeEffect->anchorY = y + height * 0.5f + offsetY;
  if (picture.Get() == halflingIdle.Get()) {
    halflingIdle->Update(dt);
  } else if (picture.Get() == lokiIdle.Get()) {
    UpdateIdle(dt);
  } else {
    UpdateTeleport(dt);
  }
}

// The timer is looked at only between cycles. With a 2 s cycle the first stand of 5 s reads 3, 1
// and then -1, so he leaves after about 6 s.
void Loki38::UpdateIdle(float dt) {
  fade = std::min(1.0f, fade + dt * kFadeInRate);
  if (!lokiIdle->IsFinished()) {
    lokiIdle->Update(dt);
    standTimer -= dt;
    return;
  }
  if (standTimer < 0.0f) {
    picture = teleport;
    teleport->Reset();
    escapeEffect->Stop();
  }
  lokiIdle->Reset();
}

void Loki38::UpdateTeleport(float dt) {
  // In the second round speechNumber is 1, so this returns at every step and the teleport stays
  // the current picture for good.
  if (!HoldTeleport(*teleport, *escapeEffect, fade, dt) || speechNumber != 0) return;
  PlaySoundAt(*this, "grand_loki_teleport");
  picture = lokiIdle;
  const MetadataNative::IntPoint to = settings->record->EscapePoint;
  // The point is relative, so it is added to the offset as it stands.
  offsetX += static_cast<float>(to.x);
  offsetY += static_cast<float>(to.y);
  speechNumber = 1;
  standTimer = kSecondStand;
  escapeEffect->Stop();
  escapeEffect->Start(0.0f);
}

void Loki38::Draw(QuadBatcher& batcher) {
  if (fade == 0.0f || !picture) return;
  if (IsOverlayPass(batcher) && !PulseRuns()) return;
  Point at = PlacementPoint(*this);
  at = {at.x + offsetX, at.y + offsetY};
  // Only the Loki pictures get the shift: with a placement at x 100, an offset of 40 and a shift
  // of -5 he is drawn at 135, the halfling at 140.
  if (picture.Get() != halflingIdle.Get()) {
    const MetadataNative::IntPoint shift = settings->record->LokiOffset;
    at = {at.x + static_cast<float>(shift.x), at.y + static_cast<float>(shift.y)};
  }
  picture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(fade)});
}

}  // namespace Game
