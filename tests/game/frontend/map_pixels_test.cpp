// The world map, the comic screen and the briefing on the OpenGL device, read back: each stands on
// its own picture across the wide view, with its buttons or bar where the player looks for them;
// the map's points in the colours of their state, its landmarks grey or coloured, a point's pop-up
// over it, its houses, stones and animals on its land. The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/app/player.h"
#include "game/app/strings_info.h"
#include "game/characters/decoration_animal.h"
#include "game/characters/decoration_object.h"
#include "game/frontend/briefing_screen.h"
#include "game/frontend/map.h"
#include "game/frontend/map_attraction.h"
#include "game/gui/commix.h"
#include "game/gui/label.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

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

class SampleMapPixels : public game_test::SampleGlPlayedLevel {
 protected:
  void TearDown() override {
    map = nullptr;
    SampleGlPlayedLevel::TearDown();
  }
  // The sample's map for Ann, who has won every level up to 12 (level 12 with three stars) and has
  // level 13 open; the map is the game's current screen, stepped once.
  void OpenMap() {
    LoadGame();
    for (int32_t slot = 0; slot <= 14; ++slot) game->currentPlayer->GetLevelStats(slot)->rating = slot < 14 ? 2 : 3;
    game->currentPlayer->GetLevelStats(15)->rating = 0;
    map = Create<Game::Map>();
    game->currentScreen = map;
    map->Update(1.0f);
  }
  Handle<Game::Map> map;
};

// The landmark of that kind on the map.
const Game::MapAttraction& Landmark(const Game::Map& map, const char* kind) {
  const std::string name = std::string("Objects\\MapAttractions\\") + kind;
  for (const Game::MapAttraction* a : game_test::ObjectsOn<Game::MapAttraction>(map)) {
    if (a->objectTemplate->name == name) return *a;
  }
  throw std::runtime_error("no landmark " + name);
}

TEST_F(SampleMapPixels, TheMapShowsItsPointsLandmarksAndButtonsAndAPopUpOverAPoint) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(OpenMap());
  const std::vector<uint32_t> px = Frame(map, "map");
  game->currentScreen = map;
  const Pixel sea = PixelAt(px, -160, 10);
  EXPECT_GT(sea.b, sea.r) << "the background's sea";
  const Game::Button& start = *map->startButton;
  EXPECT_FALSE(SamePixel(PixelAt(px, start.x + 20, start.y + start.height / 2), sea));

  // The gem of a point, below left of its middle (clear of the tick and the lock): green for a
  // level won, yellow for the open one, red for a locked one.
  const auto gem = [&](int32_t level) {
    const Point at = Game::PlacementPoint(*map->points[Game::LevelSlotForLevel(level)]);
    return PixelAt(px, at.x + 24 - 7, at.y + 24 + 6);
  };
  const Pixel won = gem(11), open = gem(13), locked = gem(20);
  EXPECT_GT(won.g, won.r + 30) << "won: green";
  EXPECT_GT(locked.r, locked.g + 60) << "locked: red";
  EXPECT_GT(open.r, 150) << "open: yellow";
  EXPECT_GT(open.g, 120);
  EXPECT_LT(open.b, open.g - 60);

  // The house of level 2, won, under its red roof; the statue of level 15 still grey.
  const Point house = Game::PlacementPoint(Landmark(*map, "house"));
  const Pixel roof = PixelAt(px, house.x + 32, house.y + 28);
  EXPECT_GT(roof.r, roof.g + 60) << "in colour";
  const Point statue = Game::PlacementPoint(Landmark(*map, "statue"));
  const Pixel figure = PixelAt(px, statue.x + 28, statue.y + 33);
  EXPECT_LT(std::abs(figure.r - figure.b), 40) << "grey";

  // The pop-up over a won point, and the red line over a locked one.
  const Game::MapPoint& wonPoint = *map->points[14];
  map->OnHover({wonPoint.x + wonPoint.width / 2, wonPoint.y + wonPoint.height / 2});
  for (int i = 0; i < 30; ++i) map->Update(0.017f);
  ASSERT_TRUE(wonPoint.headerPopUp);
  const Game::PopUpWindow& popUp = *wonPoint.headerPopUp;
  const std::vector<uint32_t> hovered = Frame(map, "map_hover_won");
  game->currentScreen = map;
  const Pixel inside = PixelAt(hovered, popUp.x + popUp.width / 2, popUp.y + 8);
  EXPECT_GT(inside.r, 200) << "the pop-up's parchment over the map";
  EXPECT_GT(inside.g, 180);
  const Game::MapPoint& lockedPoint = *map->points[20];
  map->OnHover({lockedPoint.x + lockedPoint.width / 2, lockedPoint.y + lockedPoint.height / 2});
  for (int i = 0; i < 30; ++i) map->Update(0.017f);
  ASSERT_TRUE(lockedPoint.lockedPopUp);
  Frame(map, "map_hover_locked");
  game->currentScreen = map;
}

// Each decoration of the sample's map draws its picture in its own box; without them the map is the
// same everywhere else.
TEST_F(SampleMapPixels, TheMapsDecorationsDrawOnItsLandInTheirOwnBoxes) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(OpenMap());
  std::vector<Handle<Game::GameObject>> decorations;
  for (Game::GameObject* d : game_test::ObjectsOn<Game::GameObject>(*map)) {
    if (dynamic_cast<Game::DecorationObject*>(d) || dynamic_cast<Game::DecorationAnimal*>(d)) {
      decorations.push_back(Handle<Game::GameObject>::FromIndexCounted(d->selfIndex));
    }
  }
  ASSERT_GE(decorations.size(), 10u);
  const std::vector<uint32_t> with = Frame(map, "map_decorations");
  for (const Handle<Game::GameObject>& d : decorations) map->RemoveObject(d);
  const std::vector<uint32_t> without = Frame(map, "map_without_decorations");
  const auto inABox = [&](int x, int y) {
    for (const Handle<Game::GameObject>& d : decorations) {
      if (x >= d->x && x < d->x + d->width && y >= d->y && y < d->y + d->height + 4) return true;  // and its shadow
    }
    return false;
  };
  for (const Handle<Game::GameObject>& d : decorations) {
    int32_t changed = 0;
    for (float y = d->y; y < d->y + d->height; y += 1.0f) {
      for (float x = d->x; x < d->x + d->width; x += 1.0f) changed += SamePixel(PixelAt(with, x, y), PixelAt(without, x, y)) ? 0 : 1;
    }
    EXPECT_GT(changed, d->width * d->height / 4) << d->objectTemplate->name.CStr() << " draws in its box";
  }
  int32_t elsewhere = 0;
  for (int y = 0; y < 768; y += 2) {
    for (int x = -171; x < 1195; x += 2) elsewhere += !inABox(x, y) && ArgbAt(with, x, y) != ArgbAt(without, x, y) ? 1 : 0;
  }
  EXPECT_EQ(elsewhere, 0);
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

// Level 8's description is twice as long as the back panel holds: the panel is drawn taller, its
// face behind the last line and its edge below it. On the full bar "Press any key to continue"
// stays dark on the fill even at the faintest of its blink.
TEST_F(MapPixels, ALongDescriptionStandsOnATallerPanelAndTheCaptionStaysReadable) {
  if (IsSkipped()) return;
  const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(8);
  briefing->Update(5.0f);
  briefing->bar->BlinkTime = -1.5707964f;  // the blink at its faintest
  ASSERT_GT(briefing->backExtra, 0.0f);
  const std::vector<uint32_t> px = Frame(briefing, "briefing_long");
  const std::vector<Game::Label*> labels = game_test::ObjectsOn<Game::Label>(*briefing);
  const auto isDescription = [](const Game::Label* l) { return l->layer == Game::BriefingScreen::kDescriptionLayer; };
  const auto found = std::find_if(labels.begin(), labels.end(), isDescription);
  ASSERT_NE(found, labels.end());
  const Game::Label& description = **found;
  const Point panel = briefing->backPosition;
  const float left = panel.x + 15;  // between the panel's edge and the picture
  const Pixel face = PixelAt(px, left, briefing->levelPicturePosition.y + 100);
  EXPECT_TRUE(SamePixel(PixelAt(px, left, description.y + description.height - 10), face)) << "behind the last line";
  const float edge = panel.y + briefing->back->spriteAnimation->boxHeight + briefing->backExtra;
  EXPECT_FALSE(SamePixel(PixelAt(px, left, edge + 3), face)) << "the parchment below the panel";

  const Game::ProgressBar& bar = *briefing->bar;
  const float cap = bar.SideFull->spriteAnimation->boxWidth;
  const Pixel fill = PixelAt(px, bar.x + cap + 4, bar.y + bar.height / 2);
  int darkest = 3 * 255;
  for (float y = bar.y + bar.height / 3; y < bar.y + bar.height * 2 / 3; y += 1) {
    for (float x = bar.x + cap + 10; x < bar.x + bar.width - cap - 10; x += 1) {
      const Pixel p = PixelAt(px, x, y);
      darkest = std::min(darkest, p.r + p.g + p.b);
    }
  }
  EXPECT_LT(darkest, (fill.r + fill.g + fill.b) / 2) << "the caption against the fill";
}

}  // namespace
