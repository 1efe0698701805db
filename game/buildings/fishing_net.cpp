/*
 * Runs a fishing net as a small state machine whose state is the picture that `current` points to:
 * idle, fish jumping in, or full. Each step lets the food grow, passes on whether the net can be
 * clicked, advances the pictures and then matches the sound to the result. Growth only changes
 * fullness; the pictures follow when the running one ends, except that a gathered net returns to
 * idle without waiting. Drawing reads the same state and changes nothing.
 */
#include "game/buildings/fishing_net.h"

#include <utility>

#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/random.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(FishingNetEditor, FishingNet);

namespace {

constexpr Color kWhite{255, 255, 255, 255};
// The net, its platform and the rings while it waits; the fish and the full net in the other folder.
constexpr const char* kWaitingFolder = "data\\images\\objects\\fishingnet\\";
// Differs from the folder above in letter case only.
constexpr const char* kFishFolder = "data\\images\\objects\\FishingNet\\";

// The look {"ne", 1, 0} with the name "idle" gives the waiting folder followed by "ne\idle",
// flipped when drawn. Mirrored variants thus share the picture files of the plain ones.
Handle<Animation> NetPicture(const char* folder, const FishingNetLook& look, const char* name) {
  String path(folder);
  path += look.direction;
  path += "\\";
  path += name;
  return Animation::CreateWithFlip(path, look.mirrored);
}

}  // namespace

FishingNetLook FishingNetLookOf(int32_t variant) {
  switch (variant) {
    case 0: return {"ne", 0, 0};
    case 1: return {"se", 0, 0};
    case 2: return {"ne", 1, 0};
    case 3: return {"se", 1, 0};
    case 10: return {"ne", 0, 1};
    case 11: return {"se", 0, 1};
    case 12: return {"ne", 1, 1};
    case 13: return {"se", 1, 1};
    default: return {"se", 0, 0};
  }
}

FishingNet::FishingNet(Handle<GameScreen> /*screen*/, FishingNetEditor* netTemplate, GameObjectEditor* placementRecord) {
  Init(netTemplate, placementRecord);
}

void FishingNet::Init(FishingNetEditor* netTemplate, GameObjectEditor* placementRecord) {
  objectTemplate = netTemplate;
  placement = placementRecord;
  if (placement) placement->objectTemplate = netTemplate;

  // A missing template counts as variant 0, the "ne" net, and not as the "se" net that unknown
  // numbers get.
  const FishingNetLook look = FishingNetLookOf(netTemplate ? netTemplate->variant : 0);
  platform = NetPicture(kWaitingFolder, look, "platform");
  mainPicture = NetPicture(kWaitingFolder, look, "idle");
  idleRings = NetPicture(kWaitingFolder, look, "idle_rings");
  readyFish = NetPicture(kFishFolder, look, look.winter ? "ready_fish_winter" : "ready_fish");
  full = NetPicture(kFishFolder, look, "full");
  fullFish = NetPicture(kFishFolder, look, look.winter ? "full_fish_winter" : "full_fish");
  fullRings = NetPicture(kFishFolder, look, "full_rings");
  winter = look.winter;
  // Must be set before the first step or draw, since AdvanceCycle dereferences it unchecked.
  current = mainPicture;

  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::FishingNet];
  infoKey = String("fishing net info");
  fishSound = GetSound("fish_angled_loop");

  fullness = 0.0f;
  justGathered = 1;
  const float delta = placement ? placement->deltarefreshtime : 0.0f;
  const float period = objectInfo ? objectInfo->timeUpdate : 0.0f;
  // A row time of 20 gives a first fill after 10 to 30 seconds.
  regrowTimer = delta > 0.0f ? delta : RandomFloat(0.5f * period, 1.5f * period);
}

void FishingNet::DetachFromScreen(Handle<GameScreen> screen) {
  // Stopped here because FollowSound, which otherwise ends the sound, runs only from Update.
  StopFishSound();
  FoodSource::DetachFromScreen(std::move(screen));
}

// ---- The step.

void FishingNet::AdvanceCycle(float dt) {
  Animation& c = *current;
  // While the current picture runs, the pictures drawn along with it are moved on by the same
  // time.
  if (!c.IsFinished()) {
    c.Update(dt);
    if (IsIdle()) {
      idleRings->Update(dt);
    } else if (IsReadyFish()) {
      // The idle net and its rings are still drawn around the jumping fish, so they keep moving.
      mainPicture->Update(dt);
      idleRings->Update(dt);
    } else if (fullness == 0.0f) {  // the full net, just gathered
      // The net and rings both restart, so the new idle cycle begins with them in step. If the
      // gathering falls on a step where the full picture has just ended, that picture is restarted
      // first and this branch is reached on a later step.
      idleRings->Reset();
      mainPicture->Reset();
      current = mainPicture;
    } else {
      fullFish->Update(dt);
      fullRings->Update(dt);
    }
    return;
  }
  if (IsIdle()) {
    // Filling up in the middle of an idle cycle waits for its end; until the net is full, the
    // cycle simply repeats.
    if (fullness == 1.0f) {
      readyFish->Reset();
      idleRings->Reset();
      current = readyFish;
    }
  } else {
    // Serves two cases: the fish has finished jumping in, or the full picture has ended and
    // repeats.
    fullFish->Reset();
    fullRings->Reset();
    current = full;
  }
  current->Reset();
}

void FishingNet::StopFishSound() {
  if (fishSoundInstance && fishSoundInstance->sound) sndStop(fishSoundInstance->sound);
  fishSoundInstance = nullptr;
}

void FishingNet::FollowSound() {
  if (IsFull()) {
    // The kept instance prevents a restart on each step. Stopping empties the slot, so the next
    // full net plays the sound again.
    if (!fishSoundInstance && fishSound) fishSoundInstance = fishSound->PlayAt({x, y}, false);
  } else if (fishSoundInstance) {
    StopFishSound();
  }
}

void FishingNet::Update(float dt) {
  MapObject::Update(dt);
  Regrow(dt);
  // Evaluated before the pictures advance, so a net that turns to its full picture in this step
  // becomes clickable in the next.
  FollowFullness(fullness == 1.0f && IsFull());
  AdvanceCycle(dt);
  FollowSound();
}

// ---- Drawing.

uint8_t FishingNet::ReadyFishAlpha() const {
  const SpriteAnimation* sprite = readyFish ? readyFish->spriteAnimation.Get() : nullptr;
  // Without a sprite this is 0, which also keeps the division below from running with a zero
  // divisor.
  const int32_t last = sprite ? sprite->FrameCount() - 1 : 0;
  if (last <= 0) return 255;  // a single frame shows at once
  // With 11 frames, frame 5 gives a share of 0.5 and an alpha of 63 (63.75 cut off); frame 10
  // gives 255.
  const float share = static_cast<float>(readyFish->currentFrame) / static_cast<float>(last);
  return static_cast<uint8_t>(share * share * 255.0f);
}

void FishingNet::Draw(QuadBatcher& batcher) {
  const Point at = PlacedAt();
  if (IsFull()) {
    // Drawn from back to front: fish and rings lie under the platform, and the net covers them
    // all.
    fullFish->Draw(batcher, at, kWhite);
    if (!winter) {
      fullRings->Draw(batcher, at, kWhite);
      platform->Draw(batcher, at, kWhite);
    }
    full->Draw(batcher, at, kWhite);
    return;
  }
  if (IsReadyFish()) readyFish->Draw(batcher, at, Color{255, 255, 255, ReadyFishAlpha()});
  if (!winter) {
    idleRings->Draw(batcher, at, kWhite);
    platform->Draw(batcher, at, kWhite);
  }
  mainPicture->Draw(batcher, at, kWhite);
}

}  // namespace Game
