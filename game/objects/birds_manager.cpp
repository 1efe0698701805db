/*
 * Runs a clock over the played level and sends a group of random birds when it passes a multiple
 * of the configured period. Update does the timing and the chance roll, then hands the size and
 * the permitted kinds to SendGroup, which draws a kind per bird. Problems are remembered once
 * logged, so later groups do not repeat them.
 */
#include "game/objects/birds_manager.h"

#include <cmath>

#include "data/metadata/metadata_views.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/objects/bird.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_LEVEL_HOOK(Birds, &BirdsManager::MakeForLevel);

Handle<GameObject> BirdsManager::MakeForLevel(Level&) { return Create(); }

void BirdsManager::Update(float dt) {
  if (!enabled) return;
  elapsed += dt;
  const Level* level = Level::Played();
  if (!level || !level->metadata) return;
  const MetadataNative::BirdsSettings& settings = *level->metadata->GetBirdsSettings()->record;
  if (!(settings.Time > 0.0f) || !(settings.Chance > 0.0f)) return;
  // The remainder is within dt only in a step that has just crossed a multiple: with Time 10 and
  // dt 0.02, 20.01 leaves 0.01 and passes, while 20.03 leaves 0.03 and returns. The first test
  // rules out the multiple at 0.
  if (elapsed < settings.Time || dt < std::fmod(elapsed, settings.Time)) return;
  if (settings.Chance < static_cast<float>(RandomInt(0, 100))) return;
  // The order must follow Bird::Kind, because the index becomes the kind given to Bird::Create.
  const bool allowed[Bird::kKinds] = {settings.Owl, settings.Eagle, settings.OwlSE,
                                      settings.WhiteOwlSE, settings.Bat, settings.BatSE};
  SendGroup(settings.Value, allowed);
}

void BirdsManager::SendGroup(int32_t size, const bool (&allowed)[Bird::kKinds]) {
  if (size <= 0) return;
  if (size > kMostInGroup) {
    if (!reportedLargeGroup_) kqLogError("birds", "a group of %d birds is asked for: %d are sent", size, kMostInGroup);
    reportedLargeGroup_ = true;
    size = kMostInGroup;
  }
  int32_t kinds[Bird::kKinds] = {};
  int32_t count = 0;
  for (int32_t kind = 0; kind < Bird::kKinds; ++kind) {
    if (allowed[kind]) kinds[count++] = kind;
  }
  if (count == 0) {
    if (!reportedNoKind_) kqLogError("birds", "\"BirdsSettings\" enable no kind of bird: none is sent");
    reportedNoKind_ = true;
    return;
  }
  for (int32_t i = 0; i < size; ++i) {
    const int32_t kind = kinds[RandomInt(0, count - 1)];
    try {
      Bird::Create(kind);
    } catch (const GameError& error) {
      const uint32_t bit = 1u << kind;
      if (!(missingPictures_ & bit)) kqLogError("birds", "no bird of \"%s\" flies: %s", Bird::PictureOf(kind), error.what());
      missingPictures_ |= bit;
    }
  }
}

}  // namespace Game
