// Player profiles in memory: the start values, the level-number-to-slot rule and the accessors'
// refusals.

#include "game/app/player.h"

#include <gtest/gtest.h>

#include "runtime/error.h"

namespace {

using Game::GameMode;
using Game::Player;

TEST(Player, StartsInNormalModeWithEveryRecordAtItsStartValues) {
  Handle<Player> p = Player::Create();
  EXPECT_TRUE(p->name.IsEmpty());
  EXPECT_EQ(p->selectedMode, GameMode::Normal);
  EXPECT_TRUE(p->fullScreen);
  EXPECT_TRUE(p->showTips);
  EXPECT_EQ(p->musicVolume, 0.5f);
  EXPECT_EQ(p->effectsVolume, 1.0f);
  ASSERT_EQ(p->stats.Count(), 3);
  for (int32_t mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    const Game::PlayerStats& s = *p->stats[mode];
    EXPECT_EQ(s.experiencePoints, 0);
    EXPECT_EQ(s.lastSelectedSlot, 0);
    ASSERT_EQ(s.levels.Count(), 47);
    for (int32_t slot = 0; slot < 47; ++slot) {
      // Slot 0 alone starts open, with rating 0; the -1 of the others marks a locked slot.
      EXPECT_EQ(s.levels[slot]->rating, slot == 0 ? 0 : -1) << "slot " << slot;
      EXPECT_EQ(s.levels[slot]->points, 0);
      EXPECT_EQ(s.levels[slot]->bestTime, 99999.0f);
    }
    ASSERT_EQ(s.comicsUnlocked.Count(), 6);
    ASSERT_EQ(s.comicsFirstShown.Count(), 6);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(s.comicsUnlocked[i] + s.comicsFirstShown[i], 0);
  }
  // Compares the handles, not the contents: equal start values in one shared record would pass the
  // checks above.
  EXPECT_NE(p->stats[0], p->stats[1]) << "each mode has a record of its own";
  EXPECT_NE(p->stats[0]->levels[5], p->stats[1]->levels[5]);
}

TEST(Player, LevelNumbersFallOnTheirSlotsInTheSelectedMode) {
  // Negative levels map to level + 3, the others to level + 2, so -1 and 0 share slot 2. The last
  // slot, 46, belongs to level 44; 45 would need slot 47 and -4 slot -1, which the accessor
  // refuses with GameError.
  const int32_t cases[][2] = {{-3, 0}, {-2, 1}, {-1, 2}, {0, 2}, {1, 3}, {40, 42}, {44, 46}};
  Handle<Player> p = Player::Create();
  // Hardcore is stats[2], away from the Normal mode of a new profile, so a lookup that ignores the
  // selected mode would fail.
  p->selectedMode = GameMode::Hardcore;
  for (const auto& [level, slot] : cases) {
    EXPECT_EQ(Game::LevelSlotForLevel(level), slot) << level;
    EXPECT_EQ(p->GetLevelStatsForLevel(level), p->stats[2]->levels[slot]) << level;
  }
  EXPECT_EQ(p->GetCurrentStats(), p->stats[2]);
  EXPECT_THROW(p->GetLevelStatsForLevel(45), GameError);
  EXPECT_THROW(p->GetLevelStatsForLevel(-4), GameError);
  // With three records, a mode of 3 is the first value past the end.
  p->selectedMode = static_cast<GameMode>(3);
  EXPECT_THROW(p->GetCurrentStats(), GameError);
  EXPECT_THROW(p->GetLevelStats(0), GameError);
}

}  // namespace
