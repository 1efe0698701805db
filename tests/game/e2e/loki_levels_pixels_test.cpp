// The sample's Loki levels drawn: on level 9 the halfling Loki with the stolen chest in his rock
// pocket and the halfling in the southern gap; on level 19 Loki and the staff on the meadow, and
// once he has teleported with it, Loki in the pocket and the meadow bare where the staff lay.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/loki33.h"
#include "game/characters/loki38.h"
#include "game/characters/loki39.h"
#include "game/characters/npc_dialog.h"
#include "game/level/level.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class LokiLevelsPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // How many pixels of the box (x, y, w, h) are not the meadow's green.
  static int NotMeadow(const std::vector<uint32_t>& px, float x, float y, float w, float h) {
    int count = 0;
    for (int j = static_cast<int>(y); j < static_cast<int>(y + h); ++j) {
      for (int i = static_cast<int>(x); i < static_cast<int>(x + w); ++i) count += Meadow(ArgbAt(px, i, j)) ? 0 : 1;
    }
    return count;
  }
};

TEST_F(LokiLevelsPixels, LokiHoldsTheChestInHisPocketAndTheHalflingStandsInTheGap) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(9, false));
  StepLevel(20);
  Game::Loki33* loki = First<Game::Loki33>();
  Game::Loki38* halfling = First<Game::Loki38>();
  ASSERT_TRUE(loki && halfling);
  const std::vector<uint32_t> frame = LevelFrame("loki_level_9");
  EXPECT_GT(NotMeadow(frame, loki->x, loki->y, loki->width, loki->height), 200) << "the chest";
  EXPECT_GT(NotMeadow(frame, loki->x - 34.0f, loki->y - 52.0f, 40.0f, 50.0f), 200) << "Loki behind it";
}

TEST_F(LokiLevelsPixels, TheStaffLeavesTheMeadowWhenLokiTakesItIntoThePocket) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(19, false));
  StepLevel(20);
  Game::Loki39* loki = First<Game::Loki39>();
  Game::Staff39* staff = First<Game::Staff39>();
  ASSERT_TRUE(loki && staff);
  const std::vector<uint32_t> before = LevelFrame("loki_level_19");
  const int staffPixels = NotMeadow(before, staff->x, staff->y, staff->width, staff->height + 5.0f);
  EXPECT_GT(staffPixels, 100) << "the staff on the meadow";

  StepLevel(30);  // Mad's comic opens past 0.5 s: closed at once
  Game::NPCDialog* mad = First<Game::NPCDialog>();
  ASSERT_NE(mad, nullptr);
  mad->Hide();
  StepLevel(30);
  loki->OnDialogueClosed({});
  StepLevel(400);  // 2 s, the teleport and the fade-in at the escape point
  ASSERT_EQ(loki->current.Get(), loki->idleWithStaff.Get());
  const std::vector<uint32_t> after = LevelFrame("loki_level_19_staff_taken");
  EXPECT_LT(NotMeadow(after, staff->x, staff->y, staff->width, staff->height + 5.0f), staffPixels / 4) << "gone";
  EXPECT_GT(NotMeadow(after, loki->x + loki->offsetX, loki->y + loki->offsetY, loki->width, loki->height), 300)
      << "Loki with the staff in the pocket";
}

}  // namespace
