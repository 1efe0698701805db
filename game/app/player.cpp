#include "game/app/player.h"

#include "presentation/game_sound.h"

namespace Game {

Handle<LevelStats> LevelStats::Create() { return ::Create<LevelStats>(); }

PlayerStats::PlayerStats() { Init(); }

Handle<PlayerStats> PlayerStats::Create() { return ::Create<PlayerStats>(); }

void PlayerStats::Init() {
  experiencePoints = 0;
  lastSelectedSlot = 0;
  levels.Clear();
  for (int32_t slot = 0; slot < kLevelSlotCount; ++slot) levels.Append(LevelStats::Create());
  if (levels[0]->rating < 0) levels[0]->rating = 0;
  comicsUnlocked.AllocateZeroed(kComicCount);
  comicsFirstShown.AllocateZeroed(kComicCount);
}

Player::Player() { Init(); }

Handle<Player> Player::Create() { return ::Create<Player>(); }

void Player::Init() {
  selectedMode = GameMode::Normal;
  fullScreen = true;
  showTips = true;
  musicVolume = 0.5f;
  effectsVolume = 1.0f;
  stats.Clear();
  for (int32_t mode = 0; mode < kGameModeCount; ++mode) stats.Append(PlayerStats::Create());
}

Handle<PlayerStats> Player::GetCurrentStats() const { return stats.At(static_cast<int32_t>(selectedMode)); }

Handle<LevelStats> Player::GetLevelStats(int32_t slot) const { return GetCurrentStats()->levels.At(slot); }

Handle<LevelStats> Player::GetLevelStatsForLevel(int32_t level) const {
  return GetLevelStats(LevelSlotForLevel(level));
}

void ApplyPlayerVolumes(const Player* player) {
  // The manager starts the sound library; without one nothing can be heard.
  if (!gSoundManager) return;
  gSoundManager->SetMusicVolume(player ? player->musicVolume : 0.5f);
  gSoundManager->SetEffectsVolume(player ? player->effectsVolume : 1.0f);
}

}  // namespace Game
