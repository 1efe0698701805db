// The level's stock in the HUD's counters: the start amounts of the levels sheet, profits added,
// what the counters show, and the level-wide factors a level starts with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/app/objects_info.h"
#include "game/app/screen_id.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/value_object.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using Game::ResourceKind;
using testing::HasSubstr;

// The fixture's Boot hides the harness's Boot of the same name, so a test that needs another start
// than level -3 has to call GameHarness::Boot by its full name, as the last test here does.
class LevelStockTest : public GameHarness {
 protected:
  // The pointer is borrowed: the game's own levelScreen handle keeps the level alive. It is null
  // when that screen is no level, which is why the tests assert it before using it.
  Game::Level* Boot(const game_test::SampleTree& tree) {
    GameHarness::Boot(tree, BootTo::Level(-3));
    return Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
  }
  static Game::ValueObject& Counter(Game::Level& level, ResourceKind kind) { return *level.Hud()->Counter(kind); }
  // Reads the text as it was last laid out, so a changed amount shows here only after a step or an
  // update of the counter.
  static std::u16string Shown(const Game::ValueObject& counter) { return counter.text->Text.Std(); }
};

TEST_F(LevelStockTest, TheLevelStartsWithItsRowsAmountsAndProfitsAddUpNegativeOnesAsNothing) {
  // All three factors are set before the boot to values a fresh level does not have, so 175, 1 and
  // 1 below can only come from the level's start resetting them.
  Game::LevelWalkSpeed = 300.0f;  // a bonus of the level before
  Game::LevelWorkSpeed = 2.0f;
  Game::LevelResourceGain = 2.0f;
  Game::Level* level = Boot(SampleKit::FullSample());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(Game::LevelWalkSpeed, 175.0f);
  EXPECT_EQ(Game::LevelWorkSpeed, 1.0f);
  EXPECT_EQ(Game::LevelResourceGain, 1.0f);

  // Level -3's row: wood 20, food 10.
  EXPECT_EQ(Counter(*level, ResourceKind::Wood).Amount(), 20);
  EXPECT_EQ(Counter(*level, ResourceKind::Food).Amount(), 10);
  EXPECT_EQ(Counter(*level, ResourceKind::Stone).Amount(), 0);
  EXPECT_EQ(Counter(*level, ResourceKind::Silver).Amount(), 0);
  // The amounts above hold before any step; the texts are read after one.
  Step();
  EXPECT_EQ(Shown(Counter(*level, ResourceKind::Wood)), u"20");
  EXPECT_EQ(Shown(Counter(*level, ResourceKind::People)), u"1 / 1") << "no main building yet: one worker";

  // Food stays at 10 + 0, wood becomes 20 + 4 = 24 and silver 0 + 2 = 2. The amounts are read
  // before the next step and the texts after it.
  Game::ObjectInfo profits;
  profits.foodProfit = -5;
  profits.woodProfit = 4;
  profits.silverProfit = 2;
  level->AddResources(profits);
  EXPECT_EQ(Counter(*level, ResourceKind::Food).Amount(), 10) << "a negative profit counts as 0";
  EXPECT_EQ(Counter(*level, ResourceKind::Wood).Amount(), 24) << "at once";
  EXPECT_EQ(Counter(*level, ResourceKind::Silver).Amount(), 2);
  // The layout is kept across the step for comparison. Food is still 10, so its text must hold the
  // very same layout object afterwards.
  const Handle<Game::FormattedText> foodText = Counter(*level, ResourceKind::Food).text->Layout;
  Step();
  EXPECT_EQ(Shown(Counter(*level, ResourceKind::Wood)), u"24");
  EXPECT_EQ(Counter(*level, ResourceKind::Food).text->Layout, foodText) << "an unchanged number is not laid out again";
}

TEST_F(LevelStockTest, ACounterShowsItsAmountOrTheFreeOnesOverItsTotal) {
  Game::Level* level = Boot(SampleKit::FullSample());
  ASSERT_NE(level, nullptr);
  const Handle<Game::GameScreen> screen = Game::gGame->currentScreen;
  // This form takes one number, the start amount 3, and the layer 103 for its text. Only the text
  // joins the screen, so the test has to call Update on the counter itself.
  Handle<Game::ValueObject> plain = Create<Game::ValueObject>(screen, 3, Game::DefaultFont(), String("x"), 103);
  EXPECT_EQ(plain->text->TextColor, (Color{0, 0, 0, 255}));
  EXPECT_EQ(plain->text->layer, 103);
  EXPECT_GE(screen->objects.IndexOf(Handle<Game::GameObject>(plain->text)), 0) << "the text is on the screen";
  EXPECT_EQ(screen->objects.IndexOf(Handle<Game::GameObject>(plain)), -1) << "the counter is not";
  // With no duration the change arrives within a single update. It is added to the start amount, 3
  // + (-7) = -4, and the result is not held at zero.
  plain->change.duration = 0.0f;
  plain->change.AnimateTo(-7.0f);
  plain->Update(0.017f);
  EXPECT_EQ(plain->Amount(), -4);
  EXPECT_EQ(Shown(*plain), u"-4");

  // The form with two numbers takes the amount in use and the total. It shows the total less the
  // amount: 5 - 0 = 5 at first, then 5 - 2 = 3 once the change has arrived.
  Handle<Game::ValueObject> people = Create<Game::ValueObject>(screen, 0, 5, Game::DefaultFont(), String("y"), 103);
  EXPECT_EQ(Shown(*people), u"5 / 5");
  people->change.duration = 0.0f;
  people->change.AnimateTo(2.0f);
  people->Update(0.017f);
  EXPECT_EQ(Shown(*people), u"3 / 5");

  // A growing total eases (1 s, sine ease-out) and keeps the text following it.
  people->total.AnimateTo(8.0f);
  // Halfway through the ease the text already uses the target, 8 - 2 = 6 of 8. The second half
  // second completes the 1 s, and only then is the current total checked to be 8.
  people->Update(0.5f);
  EXPECT_EQ(Shown(*people), u"6 / 8") << "the target total is shown while it eases";
  people->Update(0.5f);
  EXPECT_EQ(people->total.Current(), 8.0f);
}

TEST_F(LevelStockTest, ALevelWithoutARowInTheLevelsSheetIsNotPlayedAndThePlayerReturnsToTheMap) {
  // Both files of level 45 are supplied, so the missing sheet row is the one thing left that can
  // stop the level.
  GameHarness::Boot(SampleKit::FullSample()
                        .File("data\\settings\\levels\\level_metadata_45.bin", "<Level/>")
                        .File("Data\\settings\\Levels\\level_45.bin",
                              "<editors><editor name=\"Levels\\level_45\" type=\"1\"/></editors>"));
  // Level screens are numbered from a base of 100, so level 45 is the screen 145 that the log line
  // names.
  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase + 45);
  ASSERT_TRUE(RunUntil(
      [] { return Game::gGame->currentScreen && Game::gGame->currentScreen->kind == Game::ScreenKind::Map; }, 120,
      "the way back to the map"));
  EXPECT_FALSE(Game::gGame->levelScreen);
  // An assertion, because the next line indexes the first error.
  ASSERT_EQ(LogErrors().size(), 1u);
  EXPECT_THAT(LogErrors()[0], HasSubstr("the level screen (id 145) cannot be shown"));
}

}  // namespace
