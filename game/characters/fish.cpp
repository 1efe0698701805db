/*
 * Makes fish leap at random moments from rectangles placed on a level. Each zone enters itself in
 * the level's single manager as it joins the screen, and the first to arrive creates that manager.
 * The manager's Update keeps the clock and calls Try, which picks a kind and a zone and makes a
 * Fish. The fish then runs on its own: it plays its animation once, drops it and asks to be
 * removed. The manager and its fish share the game's random generator, so the order of draws
 * affects everything drawn later.
 */
#include "game/characters/fish.h"

#include <cmath>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/level/level.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(FishSpawnZoneEditor, FishSpawnZone);

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr const char* kSplash = "fish_angled";

// The level being played, or none (a zone on the world map).
Level* PlayedLevel() { return Level::Played(); }

}  // namespace

// ---- The zone.

void FishSpawnZone::ApplyPlacement() {
  const float left = placement ? static_cast<float>(placement->X) : 0.0f;
  const float top = placement ? static_cast<float>(placement->Y) : 0.0f;
  if (objectTemplate) {
    // The template's touch box is relative to the placement: a placement at (100, 200) with a
    // touch offset of (10, 5) puts the corner at (110, 205). Fish::Init reads the resulting
    // position and size.
    SetPosition({left + objectTemplate->TouchX, top + objectTemplate->TouchY});
    width = objectTemplate->TouchWidth;
    height = objectTemplate->TouchHeight;
  } else {
    SetPosition({left, top});
    width = height = 0.0f;
  }
}

void FishSpawnZone::AttachToScreen(Handle<GameScreen> /*screen*/) {
  Level* level = PlayedLevel();
  if (!level) return;
  Handle<FishManager> manager = Handle<FishManager>::DynamicCast(level->fishManager);
  if (!manager) {
    manager = FishManager::Make(level->metadata ? level->metadata->GetFishSettings() : Handle<Metadata::FishSettings>());
    level->fishManager = manager;
    level->AddObject(manager);
  }
  // The list holds a counted handle to this zone, so the zone stays referenced until
  // DetachFromScreen or the manager's ReleaseReferences lets it go.
  manager->zones.Append(Handle<FishSpawnZone>::FromIndexCounted(selfIndex));
}

void FishSpawnZone::DetachFromScreen(Handle<GameScreen> /*screen*/) {
  Level* level = PlayedLevel();
  if (!level) return;
  const Handle<FishManager> manager = Handle<FishManager>::DynamicCast(level->fishManager);
  if (!manager) return;
  for (int32_t i = 0; i < manager->zones.Count(); ++i) {
    if (manager->zones[i].Get() != this) continue;
    // Leaving at once matters, since the removal shifts the later entries under the index.
    manager->zones.RemoveAt(i);
    return;
  }
}

// ---- The manager.

FishManager::FishManager(Handle<Metadata::FishSettings> levelSettings) : settings(std::move(levelSettings)) {}

Handle<FishManager> FishManager::Make(Handle<Metadata::FishSettings> levelSettings) {
  return ::Create<FishManager>(std::move(levelSettings));
}

void FishManager::Update(float dt) {
  time += dt;
  if (!settings) return;
  const float period = settings->record->Time;
  const float chance = settings->record->Chance;
  if (!(period > 0.0f) || !(chance > 0.0f)) return;  // NaN and negatives too
  // The remainder is the time since the last multiple of the period. With a period of 10 and a
  // step of 0.5, a clock of 10.25 leaves 0.25, which is within the step, so a try is due; at 10.75
  // it is not.
  const float r = static_cast<float>(std::fmod(static_cast<double>(time), static_cast<double>(period)));
  if (dt >= r) Try();
}

void FishManager::Try() {
  // The draw includes both ends, so a chance of 30 passes for 0 to 30, 31 values of 101, and 100
  // always passes. Update has already made sure that settings exist.
  if (!(settings->record->Chance >= static_cast<float>(RandomInt(0, 100)))) return;
  if (zones.IsEmpty()) return;  // zones leave only as the level ends
  const int32_t kind = RandomInt(0, kKinds - 1);
  const Handle<FishSpawnZone> zone = zones[RandomInt(0, zones.Count() - 1)];
  try {
    Fish::Make(zone, kind);
  } catch (const TableFullError& error) {
    LogLeftOut("a fish", error);
  } catch (const GameError& error) {
    // One bit per kind: kind 1 uses the value 2. The bit silences only the log; later tries still
    // attempt the picture.
    const uint32_t bit = 1u << kind;
    if (!(missingPictures_ & bit)) kqLogError("fish", "no fish of \"%s\" leaps: %s", Fish::PictureOf(kind), error.what());
    missingPictures_ |= bit;
  }
}

// ---- The fish.

const char* Fish::PictureOf(int32_t kind) {
  return kind == 0 ? "data\\images\\objects\\Decorations\\Fishes\\fish3"
                   : "data\\images\\objects\\Decorations\\Fishes\\fish4";
}

Fish::Fish(const Handle<FishSpawnZone>& zone, int32_t kind) { Init(*zone, kind); }

Handle<Fish> Fish::Make(const Handle<FishSpawnZone>& zone, int32_t kind) {
  Handle<Fish> fish = ::Create<Fish>(zone, kind);
  if (gGame && gGame->levelScreen) gGame->levelScreen->AddObject(fish);
  return fish;
}

void Fish::Init(const FishSpawnZone& zone, int32_t kind) {
  animation = Animation::MakeFromCString(PictureOf(kind));
  // A frame time of 0.1 becomes 0.075 to 0.1, so a leap runs at its normal speed or up to a third
  // faster.
  animation->frameTime = RandomFloat(0.75f * animation->frameTime, animation->frameTime);
  const float atX = RandomFloat(zone.x, zone.x + zone.width);
  const float atY = RandomFloat(zone.y, zone.y + zone.height);
  SetPosition({atX, atY});
}

void Fish::Update(float dt) {
  if (!animation) {
    removeRequested = 1;  // the screen takes it off right after this update
    return;
  }
  animation->Update(dt);
  // Looking at both frames ties the splash to the change from 1 to 2, not to the whole time frame
  // 2 is shown.
  if (animation->previousFrame == 1 && animation->currentFrame == 2) GetSound(String(kSplash))->PlayAt({x, y}, false);
  if (animation->IsFinished()) animation = nullptr;
}

void Fish::Draw(QuadBatcher& batcher) {
  if (!animation) return;
  animation->ComputeFrame();
  animation->Draw(batcher, {x, y}, kWhite);
}

}  // namespace Game
