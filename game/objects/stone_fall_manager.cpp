/*
 * Makes stones fall on the played level at random moments. Update runs two timers, one rolling for
 * a new fall and one retrying stones still owed, and both lead to DropStones. That method sets
 * pending to the number asked for, tries free stones on the map one by one and takes one off
 * pending for each it accepts, so the rest feeds the next retry.
 */
#include "game/objects/stone_fall_manager.h"

#include <cstdlib>
#include <limits>
#include <utility>

#include "game/actors/level_map.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/objects/stone_fall.h"
#include "game/objects/ways_at_stake.h"
#include "game/objects/work_order.h"
#include "runtime/array.h"
#include "runtime/random.h"

namespace Game {

KQ_LEVEL_HOOK(StoneFalls, &StoneFallManager::MakeForLevel);

StoneFallManager::StoneFallManager(Handle<Metadata::StoneFallSettings> levelSettings)
    : settings(std::move(levelSettings)) {
  pending = 0;
  rollTimer = Interval();
  retryTimer = kRetryTime;
}

Handle<GameObject> StoneFallManager::MakeForLevel(Level& level) {
  return Create(level.metadata ? level.metadata->GetStoneFallSettings() : Handle<Metadata::StoneFallSettings>());
}

float StoneFallManager::Interval() const { return settings ? settings->record->Time : 0.0f; }
int32_t StoneFallManager::Chance() const { return settings ? settings->record->Chance : 0; }
int32_t StoneFallManager::Wanted() const { return settings ? settings->record->Value : 0; }

void StoneFallManager::Update(float dt) {
  if (pending != 0) {
    if (retryTimer > 0.0f) {
      retryTimer -= dt;
    } else {
      DropStones(pending);
      // DropStones returns before its own reset when no level is played or it is won, so the timer
      // is restarted here too.
      retryTimer = kRetryTime;
    }
  }
  if (rollTimer > 0.0f) {
    rollTimer -= dt;
    return;
  }
  rollTimer = Interval();
  // With a Chance of 25 the draws 0 to 24 succeed, 25 of the 101 possible.
  if (RandomInt(0, 100) < Chance()) DropStones(Wanted());
}

void StoneFallManager::DropStones(int32_t count) {
  Level* level = Level::Played();
  if (!level || level->won) return;
  retryTimer = kRetryTime;
  const int64_t wanted = std::llabs(static_cast<int64_t>(count));
  // A new request replaces what was pending: with 2 owed, a roll for 3 leaves 3, not 5. Taking the
  // absolute value in 64 bits turns the lowest int32 into 2147483647 instead of overflowing.
  pending = static_cast<int32_t>(std::min<int64_t>(wanted, std::numeric_limits<int32_t>::max()));
  if (pending == 0 || StoneFall::OnScreens() == 0 || !level->levelMap) return;
  LevelMap& map = *level->levelMap;

  Array<StoneFall*> pool;
  for (const Handle<GameObject>& object : level->objects) {
    auto* stone = dynamic_cast<StoneFall*>(object.Get());
    if (stone && stone->IsFree() && stone->CanBeCleared() && PlacementOrder(*stone) < 0) pool.Append(stone);
  }
  const WaysAtStake stake = WaysAtStake::On(*level);

  // The shuffle: one draw per pick while more than one is left.
  Array<StoneFall*> trials;
  while (!pool.IsEmpty()) {
    const int32_t at = RandomInt(0, pool.Count() - 1);
    trials.Append(pool[at]);
    pool.RemoveAt(at);
  }

  Array<StoneFall*> accepted;
  for (StoneFall* stone : trials) {
    if (pending <= 0) break;
    stone->variant = StoneFall::kLyingCells;
    // Accepted stones keep their lying cells, so each trial is judged with the earlier ones in
    // place: of two stones that only together cut a way, the second is refused.
    map.Refresh(true, true);
    if (stake.SparedOn(map)) {
      accepted.Append(stone);
      --pending;
    } else {
      stone->variant = StoneFall::kFreeCells;
      map.Refresh(true, true);
    }
  }

  for (StoneFall* stone : accepted) {
    stone->StartFalling(RandomFloat(0.0f, kMaxDelay));
    level->StartEarthquake(RandomFloat(0.0f, 1.0f) * kShakeSpread + kShakeBase);
  }
}

}  // namespace Game
