// The time panel: the rule that turns time into stars, the clock text, the warnings and star marks,
// the time bonus paid back by the green head, the freeze ice, and a level whose limit 3 is 0.

#include "game/hud/time_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/app/levels_info.h"
#include "game/effects/spline_effect.h"
#include "game/level/level_time.h"
#include "tests/game/hud/level_end_fixture.h"

namespace {

using Game::GameMode;
using level_end_test::LevelEndTest;

// A limit counts as missed when the time is equal to it: 59.9 s earns three stars and 60.0 s two.
// Limit 3 takes no star away, as 120 s still earns one.
TEST(StarRule, TimeBelowALimitEarnsItsStarsAndRelaxAlwaysThree) {
  const Game::StarLimits limits{60.0f, 90.0f, 120.0f};
  struct Case {
    GameMode mode;
    float time;
    int stars;
  } cases[] = {
      {GameMode::Normal, 0.0f, 3},    {GameMode::Normal, 59.9f, 3}, {GameMode::Normal, 60.0f, 2},
      {GameMode::Normal, 89.9f, 2},   {GameMode::Normal, 90.0f, 1}, {GameMode::Normal, 120.0f, 1},
      {GameMode::Hardcore, 60.0f, 2}, {GameMode::Relax, 500.0f, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Game::StarsForTime(c.mode, c.time, limits), c.stars) << static_cast<int>(c.mode) << " " << c.time;
  }
  Game::LevelInfo row;
  // The row holds two sets of three limits. Relax reads the first set, and Hardcore the second
  // one, starting at 45.
  row.starTimes = {60.0f, 90.0f, 120.0f, 45.0f, 70.0f, 100.0f};
  EXPECT_EQ(Game::StarLimitsOf(row, GameMode::Hardcore), (Game::StarLimits{45.0f, 70.0f, 100.0f}));
  EXPECT_EQ(Game::StarLimitsOf(row, GameMode::Relax), (Game::StarLimits{60.0f, 90.0f, 120.0f}));
}

// Seconds are cut and not rounded, so 75.9 gives 00:01:15. Hours do not wrap at a day: 360000 /
// 3600 is 100. Negative times and NaN show as zero, and infinity stops at a million hours.
TEST(StarRule, TheClockShowsWholeSecondsAsHoursMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char16_t* text;
  } cases[] = {
      {3725.0f, u"01:02:05"}, {75.9f, u"00:01:15"}, {3599.9f, u"00:59:59"}, {59.0f, u"00:00:59"},
      {360000.0f, u"100:00:00"}, {-4.0f, u"00:00:00"}, {std::numeric_limits<float>::quiet_NaN(), u"00:00:00"},
      {std::numeric_limits<float>::infinity(), u"1000000:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Game::FormatClockTime(c.seconds).Std(), c.text) << c.seconds;
}

TEST_F(LevelEndTest, ThePanelReadsTheModesLimitsAndCountsItsStars) {
  // 44 s is just under the first Hardcore limit of 45, so moving the time to 45 costs one star.
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Hardcore, 44.0f));
  Game::TimePanel& panel = MakePanel();
  EXPECT_EQ(panel.limits, (Game::StarLimits{45.0f, 70.0f, 100.0f}));
  EXPECT_EQ(panel.GetStars(), 3);
  level->levelTime = 45.0f;
  EXPECT_EQ(panel.GetStars(), 2);
  // The level time is still 45, which would give two stars. The counted 80 lies between the limits
  // 70 and 100 and gives one.
  panel.StartCount(80.0f, 20.0f);
  EXPECT_EQ(panel.GetStars(), 1) << "while counting, the counted time counts";
}

TEST_F(LevelEndTest, AWarningSoundsTwentySecondsBeforeEachOfTheFirstTwoLimits) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  // The limits are changed before the panel is made, as the panel keeps its own copy in
  // panel.limits.
  Game::gGame->levelsInfo.levels[0].starTimes = {15.0f, 50.0f, 120.0f, 15.0f, 50.0f, 120.0f};
  Game::TimePanel& panel = MakePanel();
  panel.Update(kDt);
  EXPECT_EQ(Plays("20sec_to_star"), 1) << "limit 1 under 20 s: on the first step";
  // The second warning is due at 50 - 20 = 30 s, so 29.9 must stay silent and 30.0 must sound.
  level->levelTime = 29.9f;
  panel.Update(kDt);
  EXPECT_EQ(Plays("20sec_to_star"), 1);
  level->levelTime = 30.0f;
  panel.Update(kDt);
  EXPECT_EQ(Plays("20sec_to_star"), 2);
  level->levelTime = 0.0f;  // the time code: the count never goes back
  panel.Update(kDt);
  // 40 s is past the second warning again after the jump back to 0. A panel that started over
  // would play a third sound here.
  level->levelTime = 40.0f;
  panel.Update(kDt);
  EXPECT_EQ(Plays("20sec_to_star"), 2) << "twice a level at most";
}

TEST_F(LevelEndTest, APassedLimitDropsItsStarAndATimeFallingBackShowsItAgain) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  Game::TimePanel& panel = MakePanel();
  level->levelTime = 95.0f;  // past limits 1 and 2
  panel.Update(kDt);
  EXPECT_FALSE(panel.stars[0]->Shown);
  EXPECT_FALSE(panel.stars[1]->Shown);
  EXPECT_TRUE(panel.stars[2]->Shown);
  // The mark itself vanishes at once. The falling star is a separate object on the level.
  EXPECT_EQ(panel.stars[0]->alpha, 0.0f);
  EXPECT_EQ(OnLevel<Game::StarLostEffect>().size(), 2u) << "one falling star per lost mark";

  level->levelTime = 0.0f;  // the typed time code
  StepObjects(40);          // the panel and its marks, 0.67 s
  EXPECT_TRUE(panel.stars[0]->Shown);
  EXPECT_TRUE(panel.stars[1]->Shown);
  EXPECT_EQ(panel.stars[0]->alpha, 1.0f) << "back once it glows half way";
  // A mark coming back adds no falling star, so the two from the loss are still the only ones.
  EXPECT_EQ(OnLevel<Game::StarLostEffect>().size(), 2u);
}

TEST_F(LevelEndTest, ABrokenLostStarTrailLosesTheMarkWithALogLineInsteadOfStoppingTheLevel) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Normal, 95.0f));
  // An empty spline takes the place of the trail before the panel is made, so the loss of a star
  // finds no path to follow.
  Game::gGame->splines[5] = Create<Game::Spline>();  // "star_lost_trail.xml" could not be read
  Game::TimePanel& panel = MakePanel();
  EXPECT_NO_THROW(panel.Update(kDt));
  EXPECT_FALSE(panel.stars[0]->Shown);
  ASSERT_EQ(LogErrors().size(), 2u) << "one line for each lost mark";
  EXPECT_NE(LogErrors()[0].find("the lost star has no trail"), std::string::npos) << LogErrors()[0];
  // The effects are still put on the level without a trail, and their first step has to end them.
  const std::vector<Game::StarLostEffect*> stars = OnLevel<Game::StarLostEffect>();
  ASSERT_EQ(stars.size(), 2u);
  StepObjects();
  // The pointers can still be read because removeRequested only asks for the removal, which
  // StepObjects has not carried out.
  for (const Game::StarLostEffect* star : stars) {
    EXPECT_FALSE(star->visible);
    EXPECT_TRUE(star->finished);
    EXPECT_TRUE(star->removeRequested) << "over on its first step";
  }
  // The step adds no further message, so a broken trail is logged once for each lost mark and not
  // in every frame.
  EXPECT_EQ(LogErrors().size(), 2u);
}

TEST_F(LevelEndTest, InRelaxModeThePanelShowsNothingAndEveryLevelEarnsThreeStars) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Relax, 119.0f));
  Game::TimePanel& panel = MakePanel();
  EXPECT_TRUE(OnLevel<Game::TimeStarIcon>().empty()) << "the marks stay off the screen";
  panel.Update(kDt);
  // 119 s would earn one star in Normal mode, being past 90.
  EXPECT_EQ(panel.GetStars(), 3);
  EXPECT_TRUE(OnLevel<Game::StarLostEffect>().empty());
  Step();
  // Looks through what the frame really drew, by image name, so a panel that draws its bar without
  // any marks is caught too.
  for (const game_test::DrawLog::Quad& q : Draws().Quads()) {
    EXPECT_EQ(q.image.find("menu_achieve\\time_"), std::string::npos) << q.image;
  }
}

TEST_F(LevelEndTest, ThePanelTakesItsMarksAlongWhenItLeavesThoughTheModeChangedMeanwhile) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Normal));
  Game::TimePanel& panel = MakePanel();
  ASSERT_EQ(OnLevel<Game::TimeStarIcon>().size(), 3u);
  // Relax panels put no marks on the level. If the removal asked for the current mode instead of
  // what the panel had added, the three marks would be left behind.
  Game::gGame->currentPlayer->selectedMode = GameMode::Relax;
  for (int32_t i = 0; i < level->objects.Count(); ++i) {
    if (level->objects[i].Get() == &panel) {
      level->RemoveObject(level->objects[i]);
      // The loop ends right after the removal, because the list it walks over has just changed.
      break;
    }
  }
  EXPECT_TRUE(OnLevel<Game::TimeStarIcon>().empty());
}

TEST_F(LevelEndTest, ATimeBonusRunsTheGreenHeadAndPaysFivePercentBackPastTheBandsEnd) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Normal, 108.0f));  // 10 % of the bar left
  Game::TimePanel& panel = MakePanel();
  level->GrantTimeBonus();
  // 5 % of limit 3: 0.05 * 120 = 6 s. It is only noted at first and is paid back while the head
  // runs.
  EXPECT_FLOAT_EQ(panel.pendingTimeBonus, 6.0f);
  EXPECT_EQ(panel.greenHead, 0.0f);
  int stepsToEnd = 0, stepsToPaid = 0;
  for (int i = 1; i <= 60 && stepsToPaid == 0; ++i) {
    panel.Update(kDt);
    // The first step with a level time under 108 shows that the head has passed the band's end and
    // the payment has begun.
    if (stepsToEnd == 0 && level->levelTime < 108.0f) stepsToEnd = i;
    if (panel.pendingTimeBonus <= 0.0f) stepsToPaid = i;
  }
  // The head covers the remaining 10 % of the bar in 0.2 s, and at that speed the 5 % bonus takes
  // 0.1 s more. This gives 0.3 s for the whole run.
  EXPECT_NEAR(stepsToEnd * kDt, 0.2f, 2.0f * kDt) << "the head passes the band's end";
  EXPECT_NEAR(stepsToPaid * kDt, 0.3f, 2.0f * kDt) << "5 % of limit 3 paid back";
  EXPECT_NEAR(level->levelTime, 102.0f, 1e-3f);
  EXPECT_LT(panel.greenStart, panel.greenHead) << "the green band shows the time won back";

  // The glow falls, then the band fades out over 6 s and the head returns to 0.
  for (int i = 0; i < 8 * 60; ++i) panel.Update(kDt);
  // The 8 s of steps above cover the glow and the 6 s fade together.
  EXPECT_EQ(panel.greenHead, 0.0f);
}

TEST_F(LevelEndTest, FrozenTimeGrowsIceInTwoSecondsWhichBreaksInOneAndAHalfWhenTheFreezeEnds) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  Game::TimePanel& panel = MakePanel();
  level->timerRunning = false;  // the freeze bonus holds the timer
  panel.frozen = true;
  // The first step with frozen set starts the ice, its sound and its particles.
  panel.Update(kDt);
  EXPECT_EQ(Plays("time_bar_freeze"), 1);
  EXPECT_TRUE(panel.iceFillUpParticles->running);
  // Together with the step above this makes 119 steps, just under 2 s, so the ice is not full yet.
  // The two steps that follow pass the mark with one to spare for rounding.
  for (int i = 1; i < 119; ++i) panel.Update(kDt);
  EXPECT_LT(panel.ice->fill, 1.0f);
  panel.Update(kDt);
  panel.Update(kDt);
  EXPECT_EQ(panel.ice->fill, 1.0f) << "full after 2 s";
  EXPECT_FALSE(panel.iceFillUpParticles->running);
  EXPECT_TRUE(panel.iceParticles->running);
  EXPECT_EQ(Plays("time_bar_freeze"), 1) << "one freeze sound";
  EXPECT_FALSE(level->timerRunning);

  panel.frozen = false;
  panel.Update(kDt);
  EXPECT_EQ(Plays("time_bar_ice_break"), 1);
  EXPECT_FALSE(panel.iceParticles->running);
  // Starts at 1 because the step that began the break has already been made.
  int steps = 1;
  // The limit of 200 steps keeps a timer that never starts again from hanging the test.
  while (!level->timerRunning && steps < 200) {
    panel.Update(kDt);
    ++steps;
  }
  EXPECT_NEAR(steps * kDt, 1.5f, 4.0f * kDt) << "the timer runs again once the ice has broken";
  EXPECT_EQ(panel.ice->fill, 0.0f);
  EXPECT_EQ(Plays("time_bar_ice_break"), 1);
}

TEST_F(LevelEndTest, ABreakTimerLandingOnZeroBreaksTheIceOnce) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  Game::TimePanel& panel = MakePanel();
  panel.frozen = true;
  // Four steps of 0.5 s fill the ice in 2 s.
  for (int i = 0; i < 4; ++i) panel.Update(0.5f);
  panel.frozen = false;
  // 0.5 has an exact binary form, so three steps take the 1.5 s break timer to exactly 0. The five
  // steps left over would show a second break if 0 were taken for a break not yet begun.
  for (int i = 0; i < 8; ++i) panel.Update(0.5f);  // 1.5 s in steps that reach 0 exactly
  EXPECT_EQ(Plays("time_bar_ice_break"), 1);
  EXPECT_TRUE(level->timerRunning);
}

// Limit 3 is what the bar, the marks and the bonus are measured against, so a value of 0 must not
// be divided by. The bonus is 5 % of 0 and leaves the level time alone.
TEST_F(LevelEndTest, ALimitThreeOfZeroLeavesTheBarEmptyTheMarksLeftAndPaysNoBonus) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  Game::gGame->levelsInfo.levels[0].starTimes = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  Game::TimePanel& panel = MakePanel();
  level->GrantTimeBonus();
  for (int i = 0; i < 30; ++i) panel.Update(kDt);
  EXPECT_EQ(level->levelTime, 0.0f);
  // A time of 0 is not below a limit of 0, so the first two stars are lost and the last one stays.
  EXPECT_EQ(panel.GetStars(), 1);
  const float left = panel.stars[2]->x;
  for (const Handle<Game::TimeStarIcon>& mark : panel.stars) {
    EXPECT_TRUE(std::isfinite(mark->x));
    EXPECT_EQ(mark->x, left) << "every mark at the band's left end";
  }
  Step();  // drawn without a division by zero
}

}  // namespace
