// The world map in the running game: which points a profile sees, which one the map selects, and
// where its start and back buttons lead, with the profile saved; and the initial selection's rule.

#include "game/frontend/map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "presentation/sprite_animation.h"
#include "tests/game/harness/game_harness.h"
#include "tests/support/test_support.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::IsEmpty;

using Ratings = std::array<int32_t, Game::kLevelSlotCount>;

// Every slot at -1 but those given.
Ratings RatingsOf(std::initializer_list<std::pair<int32_t, int32_t>> slotRatings) {
  Ratings r;
  r.fill(-1);
  for (const auto& [slot, rating] : slotRatings) r[slot] = rating;
  return r;
}

// Slots first..last at `rating`.
void Fill(Ratings& r, int32_t first, int32_t last, int32_t rating) {
  for (int32_t slot = first; slot <= last; ++slot) r[slot] = rating;
}

TEST(MapSelection, TheMapOpensOnTheLevelToPlayNext) {
  struct Case {
    const char* what;
    Ratings ratings;
    int32_t slot;
  };
  Ratings upTo11 = RatingsOf({});
  Fill(upTo11, 0, 12, 3);
  upTo11[13] = 0;  // level 11 open, level 12 locked
  Ratings bonus41Open = upTo11, bonus41Done = upTo11;
  bonus41Open[43] = 0;
  bonus41Done[43] = 2;
  Ratings upTo21 = RatingsOf({});
  Fill(upTo21, 0, 22, 1);
  upTo21[23] = 0;
  upTo21[44] = 0;
  Ratings allDone;
  allDone.fill(3);
  Ratings nothingLocked = allDone;
  nothingLocked[46] = 0;
  Ratings level40Open = RatingsOf({});
  Fill(level40Open, 0, 41, 2);
  level40Open[42] = 0;
  Ratings level40Done = level40Open;
  level40Done[42] = 1;
  const Case cases[] = {
      {"a fresh profile", RatingsOf({{0, 0}}), 0},
      {"levels -3 to 1 open", RatingsOf({{0, 1}, {1, 2}, {2, 0}, {3, 0}}), 3},
      {"level 11 new, bonus 41 locked", upTo11, 13},
      {"level 11 new, bonus 41 open", bonus41Open, 43},
      {"level 11 new, bonus 41 done", bonus41Done, 13},
      {"level 21 new, bonus 42 open", upTo21, 44},
      {"everything done", allDone, 42},
      {"nothing locked, bonus 44 open", nothingLocked, 46},
      {"level 40 new", level40Open, 42},
      {"level 40 done, bonus 41 locked", level40Done, 42},
  };
  for (const Case& c : cases) EXPECT_EQ(Game::InitialMapSlot(c.ratings), c.slot) << c.what;
}

class MapTest : public GameHarness {
 protected:
  // Boots onto the map with Ann, whose normal-mode slots `open` are open and the rest locked.
  void OpenMap(std::initializer_list<int> open, int lastSelected = 0) {
    std::string stats = "<normalstats lastselectedlevelindex=\"" + std::to_string(lastSelected) + "\"";
    for (const int slot : open) stats += " level_rating_" + std::to_string(slot) + "=\"0\"";
    PutUserFile("players.xml", "<players currentplayer=\"Ann\"><player name=\"Ann\">" + stats + "/></player></players>");
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
    map = Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
    ASSERT_TRUE(map);
  }
  // A click in the middle of an object, after the hover pass has found it.
  void ClickOn(const Game::GameObject& object) {
    const int x = static_cast<int>(object.x + object.width / 2), y = static_cast<int>(object.y + object.height / 2);
    Move(x, y);
    Step();
    Click(x, y);
  }
  // The slots that have a point.
  std::vector<int32_t> Shown() const {
    std::vector<int32_t> slots;
    for (int32_t slot = 0; slot < map->points.Count(); ++slot) {
      if (map->points[slot]) slots.push_back(slot);
    }
    return slots;
  }
  static Game::PlayerStats& Stats() { return *Game::gGame->currentPlayer->GetCurrentStats(); }

  void TearDown() override {
    map = nullptr;
    GameHarness::TearDown();
  }

  Handle<Game::Map> map;
};

TEST_F(MapTest, AFreshProfileSeesLevelMinus3WhoseStartOpensTheFirstComicAndIsSaved) {
  ASSERT_NO_FATAL_FAILURE(OpenMap({0}));
  EXPECT_EQ(Shown(), std::vector<int32_t>{0});
  const Game::Button& point = *map->points[0];
  EXPECT_EQ(point.Caption, u"-3");
  EXPECT_EQ(point.layer, Game::Map::kPointLayer);
  EXPECT_EQ(point.Toggled, 1) << "selected, it stays down";
  EXPECT_EQ(map->selectedLevel, -3);

  // The two buttons meet at the middle of the bottom edge; the background fills the wide view.
  const Game::Button& back = *map->backButton;
  const Game::Button& start = *map->startButton;
  EXPECT_EQ(back.Caption, u"Main menu");
  EXPECT_EQ(start.Caption, u"Start");
  EXPECT_EQ((Point{back.x + back.width, back.y + back.height}), (Point{512, 768}));
  EXPECT_EQ((Point{start.x, start.y + start.height}), (Point{512, 768}));
  EXPECT_EQ(back.layer, 10);
  EXPECT_EQ(start.Enabled, 1);
  const auto background = Handle<Game::AnimationObject>::DynamicCast(map->objects[0]);
  ASSERT_TRUE(background) << "drawn first";
  EXPECT_EQ((Point{background->x, background->y}), (Point{-171, 0}));
  EXPECT_EQ(background->layer, -1);
  EXPECT_EQ(background->animation->spriteAnimation->useAtlas, 0);

  ClickOn(start);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::StoryComic1);
  EXPECT_EQ(Stats().comicsUnlocked.At(0), 1);
  EXPECT_EQ(Stats().lastSelectedSlot, 0);
  const std::string bytes = testing_support::ReadFile(std::filesystem::path(UserFolder()) / Game::kPlayersFileName);
  Game::PlayersDocument saved;
  ASSERT_TRUE(Game::ReadPlayersDocument(bytes.data(), bytes.size(), "players.xml", saved));
  ASSERT_EQ(saved.players.Count(), 1);
  EXPECT_EQ(saved.players[0]->GetCurrentStats()->comicsUnlocked.At(0), 1) << "saved at once";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(MapTest, TheNewestOpenLevelIsSelectedWhateverWasChosenLastAndAnyOpenPointCanBeChosen) {
  ASSERT_NO_FATAL_FAILURE(OpenMap({0, 1, 2, 3}, 1));
  EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(map->selectedLevel, 1);
  EXPECT_EQ(map->points[3]->Caption, u"1");
  EXPECT_EQ(map->points[3]->Toggled, 1);

  ClickOn(*map->points[1]);
  EXPECT_EQ(map->selectedLevel, -2);
  EXPECT_EQ(map->points[1]->Toggled, 1);
  EXPECT_EQ(map->points[3]->Toggled, 0) << "one point down at a time";
  ClickOn(*map->points[1]);
  EXPECT_EQ(map->points[1]->Toggled, 1) << "a second press keeps it chosen";
  ClickOn(*map->points[3]);
  EXPECT_EQ(map->selectedLevel, 1);

  ClickOn(*map->startButton);
  EXPECT_EQ(Game::gGame->pendingScreen, 1) << "the briefing of level 1";
  EXPECT_EQ(Stats().lastSelectedSlot, 3);
  EXPECT_EQ(Stats().comicsUnlocked.At(0), 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(MapTest, TheBackButtonLeadsToTheMainMenu) {
  ASSERT_NO_FATAL_FAILURE(OpenMap({0}));
  ClickOn(*map->backButton);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::MainMenu);
  map = nullptr;
  ASSERT_TRUE(RunUntil([] { return Game::gGame->currentScreen->kind == Game::ScreenKind::MainMenu; }, 60, "the menu"));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(GameHarness, WithoutAPlayerTheMapShowsNoPointAndCannotStart) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  const auto map = Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->points.Count(), 0);
  EXPECT_EQ(map->startButton->Enabled, 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
