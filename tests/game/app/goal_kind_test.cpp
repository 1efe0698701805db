// The goal kinds: their text keys and columns, the global table of keys, and a fresh level record.

#include "game/app/goal_kind.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "runtime/error.h"
#include "runtime/goal_kind_names.h"
#include "tests/game/harness/game_harness.h"

namespace {

using Game::GoalKind;
using Game::kGoalColumns;
using Game::kGoalKindCount;
using Game::kGoalKindKeys;

// Casts a kind to the index that the keys, the columns, the global table of names and a level's
// goals all share, which lets the tests compare them position by position. The first tests look at
// the constant tables alone. The two plain tests that use the global GoalKindNames set its state
// first and reset it last, so no filled table leaks into the next test.
constexpr int32_t K(GoalKind kind) { return static_cast<int32_t>(kind); }

// The numbers are written out so that a kind inserted or moved in the enum fails here, even if the
// key and column tables were moved along with it.
TEST(GoalKinds, TextKeysAndColumns) {
  const struct {
    GoalKind kind;
    int32_t number;
    std::string_view key;
    std::string_view column;
  } cases[] = {
      {GoalKind::Wood, 0, "wood goal", "wood goal"},
      {GoalKind::Stair, 6, "stair goal", "repair stair goal"},
      {GoalKind::UpgradeHouse21, 39, "upgrade house21 goal", "upgrade house21 goal"},
      {GoalKind::UpgradeHouse22, 45, "upgrade house22 goal", "upgrade house22 goal"},
      {GoalKind::TalkFisherman, 50, "talk fisherman goal info", "talk fisherman"},
      {GoalKind::DecorateChristmasTree, 92, "decorate christmas tree goal info", "decorate tree"},
      {GoalKind::Pontoon, 93, "pontoon goal info", "pontoon goal"},
      {GoalKind::WallHole, 94, "wall hole goal info", "wall hole goal"},
      {GoalKind::PickupCrystal1, 104, "pickup crystal goal info", "pickup 1 crystal"},
      {GoalKind::SetupCrystal1, 105, "setup crystal goal info", "setup 1 crystal"},
      {GoalKind::PickupCrystal2, 106, "pickup crystal goal info", "pickup 2 crystal"},
      {GoalKind::SetupCrystal4, 111, "setup crystal goal info", "setup 4 crystal"},
      {GoalKind::RemoveFireCaveMagicTree, 123, "remove fire cave magic tree goal info", "remove fire cave magic tree"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(K(c.kind), c.number);
    // Indexed by the written number and not by the enumerator, so a shifted table shows up apart
    // from a shifted enum.
    EXPECT_EQ(kGoalKindKeys[c.number], c.key);
    EXPECT_EQ(kGoalColumns[c.number], c.column);
  }
}

// The rule that ties each column to its key, checked on every kind: kinds 0 to 49 are read from the
// column of their key, the others from the key without " goal info", but for a few named columns.
TEST(GoalKinds, EveryColumnFollowsFromItsKey) {
  constexpr std::string_view kInfo = " goal info";
  for (int32_t k = 0; k < kGoalKindCount; ++k) {
    const std::string_view key = kGoalKindKeys[k];
    const std::string_view column = kGoalColumns[k];
    // Kinds whose column can't be worked out from the key. Kind 93 has the key "pontoon goal
    // info", which the rule would turn into "pontoon", but its column is "pontoon goal"; kind 104
    // would give "pickup crystal" instead of "pickup 1 crystal". The last range relies on the
    // crystal kinds standing together at 104 to 111.
    const bool named = k == K(GoalKind::Stair) ||
                       (k >= K(GoalKind::DecorateChristmasTree) && k <= K(GoalKind::WallHole)) ||
                       (k >= K(GoalKind::PickupCrystal1) && k <= K(GoalKind::SetupCrystal4));
    if (named) continue;  // the cases above
    if (k < K(GoalKind::TalkFisherman)) {
      EXPECT_EQ(column, key) << k;
    } else {
      // Must hold before the cut below: on a key shorter than the 10 characters of the suffix the
      // unsigned subtraction would wrap. "talk fisherman goal info" has 24 characters, so 14 are
      // kept.
      ASSERT_TRUE(key.ends_with(kInfo)) << k << " " << key;
      EXPECT_EQ(column, key.substr(0, key.size() - kInfo.size())) << k;
    }
  }
}

TEST(GoalKinds, OnlyTheCrystalPairsShareTheirKeys) {
  std::set<std::string_view> keys(std::begin(kGoalKindKeys), std::end(kGoalKindKeys));
  // The set drops repeats, so 124 kinds leave 118 keys. The loop below finds three repeated pickup
  // keys and three repeated setup keys, which accounts for all 6 and leaves no room for another
  // shared key.
  EXPECT_EQ(keys.size(), static_cast<size_t>(kGoalKindCount - 6)) << "four pickup and four setup kinds, two keys";
  for (const GoalKind pickup : {GoalKind::PickupCrystal2, GoalKind::PickupCrystal3, GoalKind::PickupCrystal4}) {
    EXPECT_EQ(kGoalKindKeys[K(pickup)], kGoalKindKeys[K(GoalKind::PickupCrystal1)]);
    // Relies on a setup kind standing right after its pickup kind, as 105 follows 104.
    EXPECT_EQ(kGoalKindKeys[K(pickup) + 1], kGoalKindKeys[K(GoalKind::SetupCrystal1)]);
  }
}

// The table is empty until the start-up fills it; a record made then has no goals.
TEST(GoalKindNamesTable, EmptyUntilFilledThenCheckedAndRefilledAlike) {
  // An earlier test may have filled this global. After the reset it still gives an empty table to
  // ask, not a null one.
  GoalKindNames.Reset();
  EXPECT_EQ(GoalKindNames->Count(), 0);
  EXPECT_THROW(GoalKindNames->At(0), GameError);
  Game::LevelInfo early;
  // Reset takes the number of goals from the table as it is at that moment, so the table must be
  // filled before the records are made.
  early.Reset();
  EXPECT_EQ(early.goals.Count(), 0) << "no goal kinds known yet";

  Game::FillGoalKindNames();
  ASSERT_EQ(GoalKindNames->Count(), kGoalKindCount);
  EXPECT_EQ(GoalKindNames->At(39), "upgrade house21 goal");
  EXPECT_EQ(GoalKindNames->At(45), "upgrade house22 goal");
  EXPECT_EQ(GoalKindNames->At(104), "pickup crystal goal info");
  EXPECT_EQ(GoalKindNames->At(106), GoalKindNames->At(104));
  EXPECT_THROW(GoalKindNames->At(124), GameError);
  EXPECT_THROW(GoalKindNames->At(-1), GameError);

  // Spoils the table in two ways: a wrong first entry and a 125th one. A refill that merely
  // appended would leave too many entries, and one that merely wrote over the known kinds would
  // leave the extra one.
  GoalKindNames->At(0) = String("changed");
  GoalKindNames->Append(String("one too many"));
  Game::FillGoalKindNames();  // a second run overwrites
  ASSERT_EQ(GoalKindNames->Count(), kGoalKindCount);
  for (int32_t k = 0; k < kGoalKindCount; ++k) EXPECT_EQ(GoalKindNames->At(k), kGoalKindKeys[k]) << k;

  GoalKindNames.Reset();  // what the exit step does
  EXPECT_EQ(GoalKindNames->Count(), 0);
}

// The fields get values unlike the ones Reset gives, so that a field it sets and a field it leaves
// alone can be told apart afterwards.
TEST(LevelInfoReset, FreshGoalsAndStartValuesWhileTheNumbersAndLimitsStay) {
  Game::FillGoalKindNames();
  Game::LevelInfo level;
  level.chapter = 2;
  level.levelNumbering = 7;
  level.maxHouseLevel = 3;
  level.maxMainBuildingLevel = 4;
  level.woodStart = level.stoneStart = level.silverStart = level.foodStart = 9;
  level.starTimes.fill(90.0f);
  level.stale = true;
  // A wrong size on purpose: Reset has to bring the goals to one per kind and also clear what goal
  // 1 holds.
  level.goals.AllocateZeroed(3);
  level.goals[1].target = 5;
  level.goals[1].order = 2;
  level.goals[1].prerequisites.Append(0);

  level.Reset();
  EXPECT_EQ((std::array{level.woodStart, level.stoneStart, level.silverStart, level.foodStart}),
            (std::array<int32_t, 4>{}));
  EXPECT_EQ(level.starTimes, (std::array<float, 6>{5, 5, 5, 5, 5, 5}));
  EXPECT_FALSE(level.stale);
  EXPECT_EQ((std::array{level.chapter, level.levelNumbering, level.maxHouseLevel, level.maxMainBuildingLevel}),
            (std::array<int32_t, 4>{2, 7, 3, 4}))
      << "the reader writes these";
  ASSERT_EQ(level.goals.Count(), kGoalKindCount);
  for (int32_t k = 0; k < kGoalKindCount; ++k) {
    const Game::GoalInfo& goal = level.goals[k];
    EXPECT_EQ(goal.target, 0) << k;
    EXPECT_EQ(goal.order, 0) << k;
    EXPECT_TRUE(goal.prerequisites.IsEmpty()) << k;
    EXPECT_EQ(goal.prerequisites.GrowStep(), 16) << k;
  }
  GoalKindNames.Reset();
}

using SampleGoals = game_test::GameHarness;

// The sample campaign names every goal in English.
TEST_F(SampleGoals, EveryGoalKindHasItsText) {
  // A fatal failure inside Boot returns from Boot alone; without this wrapper the test would go on
  // and use a game that may not be there.
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample()));
  for (int32_t k = 0; k < kGoalKindCount; ++k) {
    const WString text = Game::gGame->stringsInfo.GetText(GoalKindNames->At(k));
    // A text equal to its own key counts as missing here.
    EXPECT_NE(text, WString::FromString(kGoalKindKeys[k]).View()) << kGoalKindKeys[k] << " has no text";
  }
  EXPECT_EQ(Game::gGame->stringsInfo.GetText("stair goal"), u"Repair the stairs");
}

}  // namespace
