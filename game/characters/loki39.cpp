/*
 * Runs Loki's scene as a state machine in which `current` is the state: idle, idle with the staff,
 * or, for any other picture, the teleport. standTimer and dialogueDone lead the first idle through
 * its wait, the comic and the second wait, while teleportCount tells the first teleport from the
 * last. The jump is kept in offsetX and offsetY, which the effect, the route check and the drawing
 * all use. The staff on the ground is an object of its own that only bobs, until the first
 * teleport clears its `visible` flag.
 */
#include "game/characters/loki39.h"

#include <algorithm>
#include <cmath>

#include "data/metadata/metadata.h"
#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/characters/npc_dialog.h"
#include "game/characters/scene_script.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(Loki39Editor, Loki39);
KQ_OBJECT_CLASS(Staff39Editor, Staff39);

namespace {

constexpr const char* kIdle = "data\\images\\loki\\idle\\nw";
constexpr const char* kIdleWithStaff = "data\\images\\loki\\idle_with_staff\\sw";
constexpr const char* kTeleport = "data\\images\\loki\\teleport\\nw";
constexpr const char* kTeleportWithStaff = "data\\images\\loki\\teleport_with_stuff\\sw";
constexpr const char* kStaff = "data\\images\\objects\\questitems\\staff";
constexpr const char* kEscape = "data\\particles\\loki_escape.pyro";
constexpr const char* kEscapeRecord = "Objects\\Loki\\escape_39";

}  // namespace

// ---- Loki.

Loki39::Loki39() {
  idle = Animation::CreateWithFlip(String(kIdle), 1);
  idleWithStaff = Animation::CreateWithFlip(String(kIdleWithStaff), 1);
  idleWithStaff->frameTime = kStaffFrameTime;
  teleport = Animation::CreateWithFlip(String(kTeleport), 1);
  // Loaded now, so that a missing picture leaves the scene out rather than ending it half way.
  Animation::CreateWithFlip(String(kTeleportWithStaff), 1);
  escapeEffect = ParticlesObject::CreateWithRecord(String(kEscape), String(kEscapeRecord), true);
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.Loki39);
  current = idle;
}

void Loki39::ApplyPlacement() { PlaceOverPicture(*this, current.Get()); }

// Rewinds the picture, so that a state starts from its first frame.
void Loki39::Play(const Handle<Animation>& animation) {
  current = animation;
  current->Reset();
}

// Also called directly with an empty handle when the comic cannot be opened, so the window must
// not be relied on here.
void Loki39::OnDialogueClosed(Handle<NPCDialog> /*window*/) {
  standTimer = kAfterComic;
  dialogueDone = 1;
}

void Loki39::Update(float dt) {
  KeepWithOwner(*escapeEffect, *this, {offsetX, offsetY});
  if (current.Get() == idle.Get()) {
    UpdateIdle(dt);
  } else if (current.Get() == idleWithStaff.Get()) {
    UpdateWithStaff(dt);
  } else {
    UpdateTeleport(dt);
  }
}

// The timer serves both waits. It runs from 5 to just below 0, say -0.01, which is above the mark
// of -100, so the comic is tried; -999 then holds the scene until the close sets it to 2, and the
// next time it runs out dialogueDone leads to the teleport.
void Loki39::UpdateIdle(float dt) {
  idle->Update(dt);
  if (standTimer > 0.0f) {
    standTimer -= dt;
    return;
  }
  if (standTimer <= kMarkBelow) return;
  if (dialogueDone) {
    escapeEffect->Stop();
    Play(teleport);
    standTimer = kWaiting;
    return;
  }
  // The timer stays just below 0 meanwhile, so the test is repeated at every step.
  if (!LevelTimePast(kComicDelay)) return;
  // Set before the comic is opened, because the fallback call sets the timer to 2 s and a later
  // mark would wipe that out.
  standTimer = kWaiting;
  if (!OpenSceneComic(kComic, MethodCallback::Bind(selfIndex, &Loki39::OnDialogueClosed))) OnDialogueClosed({});
}

void Loki39::UpdateWithStaff(float dt) {
  alpha = std::min(1.0f, alpha + dt * kFadeInRate);
  if (!idleWithStaff->IsFinished()) {
    idleWithStaff->Update(dt);
    return;
  }
  // Asked only when a cycle has ended, which keeps the route searches few; the offset is passed
  // because the placement is still the old spot.
  if (WorkerReaches(*this, offsetX, offsetY)) {
    escapeEffect->Stop();
    Play(teleport);
    return;
  }
  idleWithStaff->Reset();
}

void Loki39::UpdateTeleport(float dt) {
  // After the last teleport teleportCount is 1, so nothing below runs again and he stays gone.
  if (!HoldTeleport(*teleport, *escapeEffect, alpha, dt) || teleportCount > 0) return;
  PlaySoundAt(*this, "grand_loki_teleport");
  Play(idleWithStaff);
  const MetadataNative::IntPoint to = settings->record->EscapePoint;
  const Point from = PlacementPoint(*this);
  // The point is absolute while drawing adds the offset to the placement: from x 300 to x 520
  // gives an offset of 220, drawn at 300 + 220 = 520.
  offsetX += static_cast<float>(to.x) - from.x;
  offsetY += static_cast<float>(to.y) - from.y;
  escapeEffect->Stop();
  escapeEffect->Start(0.0f);
  teleportCount = 1;
  // Update takes any picture other than the two idles for a teleport, so the handle can be swapped
  // here for the one with the staff.
  teleport = Animation::CreateWithFlip(String(kTeleportWithStaff), 1);
  // Hides the first staff found and leaves any further ones alone.
  for (const Handle<Staff39>& staff : ObjectsOnLevel<Staff39>()) {
    staff->visible = 0;
    break;
  }
}

void Loki39::Draw(QuadBatcher& batcher) {
  if (alpha <= 0.0f) return;
  const Point at = PlacementPoint(*this);
  current->Draw(batcher, {at.x + offsetX, at.y + offsetY}, Color{255, 255, 255, FractionAlpha(alpha)});
}

// ---- The staff.

Staff39::Staff39() { picture = Animation::MakeFromCString(kStaff); }

void Staff39::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

void Staff39::Update(float dt) { bobClock += dt; }

void Staff39::Draw(QuadBatcher& batcher) {
  if (!visible) return;
  const Point at = PlacementPoint(*this);
  // Maps the sine from -1..1 to 0..5 px; at clock 0 the staff hangs 2.5 px down.
  const float drop = (std::sin(2.0f * bobClock) + 1.0f) * kBobDepth * 0.5f;
  picture->Draw(batcher, {at.x, at.y + drop}, Color{255, 255, 255, 255});
}

}  // namespace Game
