// The briefing in the running game: the levels-sheet row each level takes, the bar's place and its
// eased five seconds, presses and keys before and after the bar is full, and a level that has no
// row, which ends on the map.

#include "game/frontend/briefing_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "presentation/image.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using BriefingTest = GameHarness;

TEST_F(BriefingTest, EachLevelTakesItsRowOfTheLevelsSheet) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  Game::LevelsInfo& sheet = Game::gGame->levelsInfo;
  const struct Case {
    int32_t level;
    int32_t row;
  } cases[] = {{-3, 0}, {-1, 2}, {1, 3}, {7, 9}, {12, 14}};
  for (const Case& c : cases) {
    // Made with exactly rows 0 .. row, refused with one row fewer.
    while (sheet.levels.Count() > c.row + 1) sheet.levels.RemoveAt(sheet.levels.Count() - 1);
    while (sheet.levels.Count() < c.row + 1) sheet.levels.Append(Game::LevelInfo());
    EXPECT_NO_THROW(Create<Game::BriefingScreen>(c.level)) << c.level;
    sheet.levels.RemoveAt(c.row);
    EXPECT_THROW(Create<Game::BriefingScreen>(c.level), GameError) << c.level;
  }
}

TEST_F(BriefingTest, TheBarFillsEasedOverFiveSecondsAtTheFootOfTheWindow) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(1);
  const Game::ProgressBar& bar = *briefing->bar;
  EXPECT_EQ(bar.x, static_cast<float>(NearestPixel(192 + (640 - bar.width) / 2)));
  EXPECT_EQ(bar.y + bar.height, 34.0f + 700.0f - 10.0f);
  EXPECT_EQ(bar.layer, 1);
  EXPECT_TRUE(bar.ShowLabel && bar.WaitForKey) << "\"loading\", then \"any key\"";
  const struct Case {
    float seconds;  // in one update
    float progress;
  } cases[] = {{0.0f, 0.0f}, {1.25f, 0.14644662f}, {1.25f, 0.5f}, {2.5f, 1.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    briefing->Update(c.seconds);
    EXPECT_FLOAT_EQ(bar.Progress, c.progress) << briefing->progress;
  }
}

TEST_F(BriefingTest, BeforeTheBarIsFullPressesAndKeysDoNothingThenEachStartsTheLevel) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(-3)));
  Handle<Game::BriefingScreen> briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(briefing);
  Step();
  ASSERT_FALSE(Draws().Quads().empty());
  const game_test::DrawLog::Quad& first = Draws().Quads().front();
  EXPECT_EQ(first.image, "data\\images\\briefingscreen\\background_00.png") << "chapter 1's, under everything";
  EXPECT_EQ((Point{first.rect.x, first.rect.y}), (Point{-171, 0}));
  ASSERT_TRUE(first.picture);
  EXPECT_TRUE(first.picture->powerOfTwo) << "a page the batch draws as one texture";

  Click(512, 400);
  Key(32);
  EXPECT_EQ(Game::gGame->fade, -1.0f);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None);
  ASSERT_TRUE(RunUntil([&] { return briefing->bar->Progress >= 1.0f; }, 300, "a full bar"));
  Key(32);
  EXPECT_EQ(Game::gGame->pendingScreen, 97) << "the screen of level -3";
  EXPECT_EQ(Game::gGame->fade, 0.0f);

  Game::gGame->fade = -1.0f;  // as if nothing had been asked for
  Game::gGame->pendingScreen = Game::ScreenId::None;
  Click(512, 400);
  EXPECT_EQ(Game::gGame->pendingScreen, 97);
  briefing = nullptr;
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(BriefingTest, ALevelWithoutARowEndsOnTheMapWithOneLine) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(50)));
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
  EXPECT_THAT(LogErrors(), ElementsAre(HasSubstr("the briefing screen (id 50) cannot be shown: levels: there is no "
                                                 "level record 52")));
}

}  // namespace
