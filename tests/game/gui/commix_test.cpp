// The comic screen in the running game on the sample's first comic: its buttons and side pieces,
// "next" page by page to the end, a skip, each asking for the follow-up screen once; where each kind
// of comic leads; and a comic file that is missing.

#include "game/gui/commix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/frontend/briefing_screen.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::DrawLog;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class CommixTest : public GameHarness {
 protected:
  void BootTo(int32_t id) {
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Screen(id)));
    comic = Handle<Game::Commix>::DynamicCast(Game::gGame->currentScreen);
  }
  void ClickOn(const Game::GameObject& object) {
    const int x = static_cast<int>(object.x + object.width / 2), y = static_cast<int>(object.y + object.height / 2);
    Move(x, y);
    Step();
    Click(x, y);
  }
  // The follow-up was asked for, and a further update of the leaving screen asks for nothing more.
  void ExpectAskedOnceFor(int32_t id) {
    EXPECT_EQ(Game::gGame->pendingScreen, id);
    EXPECT_EQ(comic->leaving, 1);
    Game::gGame->fade = 0.3f;
    comic->Update(0.017f);
    EXPECT_EQ(Game::gGame->fade, 0.3f) << "no second request";
  }
  bool DrewQuadAt(const QuadRect& rect) const {
    return std::any_of(Draws().Quads().begin(), Draws().Quads().end(), [&](const DrawLog::Quad& q) {
      return q.rect.x == rect.x && q.rect.y == rect.y && q.rect.width == rect.width && q.rect.height == rect.height;
    });
  }
  // Boots onto the comic of that id, skips it and waits for the screen that follows.
  void SkipTo(int32_t id, Game::ScreenKind after) {
    ASSERT_NO_FATAL_FAILURE(BootTo(id));
    ASSERT_TRUE(comic);
    ClickOn(*comic->skipButton);
    comic = nullptr;
    ASSERT_TRUE(RunUntil([&] { return Game::gGame->currentScreen->kind == after && Game::gGame->fade < 0.0f; }, 60,
                         "the follow-up"));
  }
  void TearDown() override {
    comic = nullptr;
    GameHarness::TearDown();
  }

  Handle<Game::Commix> comic;
};

TEST_F(CommixTest, NextGoesPageByPageAndTheEndAsksForTheFollowUpOnce) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::StoryComic1));
  ASSERT_TRUE(comic);
  EXPECT_EQ(comic->comicName, "data\\comics\\01_01.anm2");
  EXPECT_EQ(comic->nextScreen, -3);
  EXPECT_FLOAT_EQ(comic->comic->endTime, 12.0f) << "three pages of four seconds";

  // The buttons one under the other at (860, 675), the side pieces in the wide view's bands.
  const Game::Button& next = *comic->nextButton;
  const Game::Button& skip = *comic->skipButton;
  EXPECT_EQ((Point{next.x, next.y}), (Point{860, 675}));
  EXPECT_EQ((Point{skip.x, skip.y}), (Point{860, 675 + next.height + 5}));
  EXPECT_EQ(next.Caption, u"Next");
  EXPECT_EQ(skip.Caption, u"Skip");
  Step();
  EXPECT_TRUE(DrewQuadAt({-172, 0, 172, 768}));
  EXPECT_TRUE(DrewQuadAt({1024, 0, 172, 768}));

  for (const float page : {4.0f, 8.0f}) {
    ClickOn(next);
    EXPECT_FLOAT_EQ(comic->comic->currentTime, page);
  }
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None) << "the last page still shows";
  ClickOn(next);
  EXPECT_FLOAT_EQ(comic->comic->currentTime, 12.0f) << "from the last page to the end";
  Step();
  ExpectAskedOnceFor(-3);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(CommixTest, TheClockReachingTheEndAsksForTheFollowUp) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::MenuComic1));
  ASSERT_TRUE(comic);
  comic->comic->currentTime = 11.98f;
  Step();
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None) << "0.003 s to go";
  Step();
  ExpectAskedOnceFor(Game::ScreenId::MainMenu);
}

TEST_F(CommixTest, SkipAsksForTheFollowUpAtTheNextUpdateWhateverPageShows) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::StoryComic1));
  ASSERT_TRUE(comic);
  ClickOn(*comic->nextButton);
  ClickOn(*comic->skipButton);
  EXPECT_EQ(comic->skipRequested, 1);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None) << "the request comes with the update";
  Step();
  ExpectAskedOnceFor(-3);
}

TEST_F(CommixTest, StoryComic1LeadsToTheBriefingOfLevelMinus3) {
  ASSERT_NO_FATAL_FAILURE(SkipTo(Game::ScreenId::StoryComic1, Game::ScreenKind::Briefing));
  const auto briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(briefing);
  EXPECT_EQ(briefing->level, -3);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(CommixTest, AComicReplayedFromTheMenuLeadsBackToIt) {
  ASSERT_NO_FATAL_FAILURE(SkipTo(Game::ScreenId::MenuComic1, Game::ScreenKind::MainMenu));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The sample has only the first comic: story comic 3 is missing, and the player goes on to the map
// at once instead of waiting on an empty screen.
TEST_F(CommixTest, AMissingComicGoesOnToItsFollowUpAtOnceWithOneLine) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::StoryComic1 + 2));  // through the comic to its follow-up
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
  EXPECT_THAT(LogErrors(),
              ElementsAre(HasSubstr("comics: error: the comic \"data\\comics\\03_01.anm2\" cannot be read; going on to "
                                    "screen 2000")));
}

}  // namespace
