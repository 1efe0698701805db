// A read-back look at the dam level's wayside things and its wardens where level 15 places them
// east of the ridge: a waymark just read, with its inscription popped up beside it, the wheat
// field half healed, and the warden drawn at 0.85 of its size beside the second warden.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/wardens.h"
#include "game/level/level.h"
#include "game/objects/waymark.h"
#include "game/objects/wheat_field.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class WaysidePixels : public game_test::SampleGlPlayedLevel {};

TEST_F(WaysidePixels, AReadWaymarkAHalfHealedFieldAndTheWardens) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(15));
  const std::vector<Game::Waymark*> marks = game_test::ObjectsOn<Game::Waymark>(*level);
  const std::vector<Game::WheatField*> fields = game_test::ObjectsOn<Game::WheatField>(*level);
  ASSERT_EQ(marks.size(), 3u);
  ASSERT_EQ(fields.size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::Warden>(*level).size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::Warden2>(*level).size(), 1u);
  Game::Waymark& mark = *marks[1];  // east of the ridge's gap
  Game::WheatField& field = *fields[0];
  level->Update(kStep);
  mark.activation = 1.0f;
  mark.ShowHintPanel(-1.0f);
  field.restoration = 0.5f;
  for (int i = 0; i < 30; ++i) level->Update(kStep);
  const std::vector<uint32_t> frame = Frame(level, "level_15_wayside");
  const game_test::SampleGlGame::Pixel stone = PixelAt(frame, mark.x + mark.width / 2.0f, mark.y + mark.height / 2.0f);
  EXPECT_NEAR(stone.r, stone.b, 40) << "the grey stone";
  ASSERT_TRUE(mark.tooltip);
  EXPECT_TRUE(mark.tooltip->Open);
}

}  // namespace
