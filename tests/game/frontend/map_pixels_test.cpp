// The world map, the comic screen and the briefing on the OpenGL device, read back: each stands on
// its own picture across the wide view, with its buttons or bar where the player looks for them.
// The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/app/player.h"
#include "game/app/strings_info.h"
#include "game/frontend/briefing_screen.h"
#include "game/frontend/map.h"
#include "game/gui/commix.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class MapPixels : public game_test::SampleGlGame {
 protected:
  void SetUp() override {
    SampleGlGame::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Game::FillGoalKindNames();  // the levels sheet reads one goal per kind
    game->defaultFont = GetFont("Data\\Fonts\\font.font");
    game->LoadSettings();
  }
};

TEST_F(MapPixels, TheMapShowsTheOpenPointsAndItsButtonsOnTheIslands) {
  if (IsSkipped()) return;
  const Handle<Game::Player> player = Game::Player::Create();
  for (int32_t slot = 0; slot <= 5; ++slot) player->GetLevelStats(slot)->rating = slot < 5 ? 2 : 0;
  game->currentPlayer = player;
  const Handle<Game::Map> map = Create<Game::Map>();
  map->Update(1.0f);  // every object updated once, the selected point down
  const std::vector<uint32_t> px = Frame(map, "map");
  game->currentPlayer = nullptr;

  // The sea in the wide view's left band, a point over it, and the start button below.
  const Pixel sea = PixelAt(px, -160, 10);
  EXPECT_GT(sea.b, sea.r) << "the background's sea";
  const Game::Button& first = *map->points[0];
  EXPECT_FALSE(SamePixel(PixelAt(px, first.x + 4, first.y + first.height / 2),
                         PixelAt(px, first.x - 4, first.y + first.height / 2)))
      << "the point stands out of the map";
  const Game::Button& start = *map->startButton;
  EXPECT_FALSE(SamePixel(PixelAt(px, start.x + 20, start.y + start.height / 2), sea));
}

TEST_F(MapPixels, TheComicShowsItsSidePiecesAndButtonsAndTheBriefingItsBarOnTheBackground) {
  if (IsSkipped()) return;
  const Handle<Game::Commix> comic = Create<Game::Commix>(String("data\\comics\\01_01.anm2"), -3);
  comic->Update(2.0f);
  const std::vector<uint32_t> comicPx = Frame(comic, "comic");
  const Pixel side = PixelAt(comicPx, -86, 384), middle = PixelAt(comicPx, 512, 10);
  EXPECT_FALSE(SamePixel(side, middle)) << "the wooden side piece beside the picture";
  const Game::Button& skip = *comic->skipButton;
  EXPECT_FALSE(SamePixel(PixelAt(comicPx, skip.x + 10, skip.y + skip.height / 2), middle)) << "the skip button";

  const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(-3);
  briefing->Update(5.0f);
  const std::vector<uint32_t> briefingPx = Frame(briefing, "briefing");
  const Pixel sky = PixelAt(briefingPx, -160, 10);
  EXPECT_GT(sky.b, 150) << "the summer sky of chapter 1";
  const Game::ProgressBar& bar = *briefing->bar;
  EXPECT_FALSE(SamePixel(PixelAt(briefingPx, bar.x + 6, bar.y + bar.height / 2),
                         PixelAt(briefingPx, bar.x - 20, bar.y + bar.height / 2)))
      << "the full bar's cap (its label covers the middle) on the background";
}

// A briefing whose description and goals are longer than its window: the texts stop at the back
// panel and above the bar, and the window's frame stands on the background.
TEST_F(MapPixels, ABriefingTooLongForItsWindowStopsAtThePanelAndAboveTheBar) {
  if (IsSkipped()) return;
  std::u16string words;
  while (words.size() < 5000) words += u"timber and stone ";
  game->stringsInfo.texts.Find("briefing level 1")->text = WString(words);
  Game::LevelInfo& row = game->levelsInfo.levels[Game::BriefingRow(1)];
  for (int32_t kind = 0; kind < row.goals.Count(); ++kind) row.goals[kind].target = 99;
  const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(1);
  briefing->Update(1.0f);
  const std::vector<uint32_t> px = Frame(briefing, "briefing_cut");
  // The frame's wood at the window's left edge, halfway down, against the sky beside it.
  const Pixel sky = PixelAt(px, 100, 100);
  EXPECT_FALSE(SamePixel(PixelAt(px, 196, 200), sky));
  // Between the last goal line and the bar only parchment: one colour along a row.
  const Game::ProgressBar& bar = *briefing->bar;
  const float gapRow = bar.y - 3;
  const Pixel left = PixelAt(px, 300, gapRow);
  for (float x = 300; x < 724; x += 8) EXPECT_TRUE(SamePixel(PixelAt(px, x, gapRow), left)) << x;
}

}  // namespace
