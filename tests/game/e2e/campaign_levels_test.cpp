// The sample campaign's levels as the player meets them: every row of the levels sheet, up to bonus
// level 44, has star times and a briefing that names its chapter and level; the first level the
// sample has no files for (a row alone) starts from the map and comes back to it with one line and a
// message; bonus levels 41 to 43, open after chapters 1 to 3, are offered first and played from
// the map, and the next chapter's first level is offered next; and a profile with level 12 open but
// 11 locked gets level 10 selected, a red point for 11 that takes no press, and level 12 still to
// play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/app/screen_id.h"
#include "game/frontend/briefing_screen.h"
#include "game/frontend/map.h"
#include "game/frontend/map_point.h"
#include "game/gui/label.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::SampleKit;
using testing::HasSubstr;
using testing::IsEmpty;

// A normal-mode profile, current, with the slots 0..wonTo won with three stars and the slots of
// `open` open.
std::string ProfileWith(int32_t wonTo, std::initializer_list<int32_t> open) {
  std::string stats = "<normalstats expirience=\"0\"";
  for (int32_t slot = 0; slot <= wonTo; ++slot) {
    stats += " level_rating_" + std::to_string(slot) + "=\"3\" level_points_" + std::to_string(slot) + "=\"100\"";
  }
  for (const int32_t slot : open) stats += " level_rating_" + std::to_string(slot) + "=\"0\"";
  return "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">" + stats +
         "/></player></players>";
}

class CampaignLevelsTest : public campaign::CampaignPlayer {
 protected:
  Handle<Game::Map> TheMap() const { return Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen); }
  // Whether the screen switch has settled, no fade under way and nothing asked for.
  static bool Settled() { return Game::gGame->fade < 0.0f && Game::gGame->pendingScreen == Game::ScreenId::None; }
  void ClickOn(const Game::GameObject& object) {
    const int x = static_cast<int>(object.x + object.width / 2), y = static_cast<int>(object.y + object.height / 2);
    Move(x, y);
    Step();
    Click(x, y);
  }
  // From the map: the point of the level pressed, the start button, the briefing through its bar
  // and a press; true once a screen has settled after the briefing.
  bool StartFromMap(int32_t levelNumber) {
    const Handle<Game::Map> map = TheMap();
    if (!map) return false;
    ClickOn(*map->points.At(Game::LevelSlotForLevel(levelNumber)));
    if (map->selectedLevel != levelNumber) return false;
    Step(40);  // past the double click's time
    ClickOn(*map->startButton);
    Handle<Game::BriefingScreen> briefing;
    if (!RunUntil(
            [&] {
              briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
              return briefing && Settled() && briefing->bar->Progress >= 1.0f;
            },
            600, "the briefing's full bar")) {
      return false;
    }
    Click(512, 400);
    briefing = nullptr;
    return RunUntil([] { return Settled() && Game::gGame->currentScreen->kind != Game::ScreenKind::Briefing; }, 240,
                    "the screen after the briefing");
  }
};

// What the header of each level's briefing reads.
std::u16string ExpectedHeader(int32_t level) {
  if (level > 40) return u"Bonus level";
  if (level < 0) return u"Tutorial - Level " + std::u16string(1, static_cast<char16_t>(u'0' + level + 4));
  const int32_t chapter = (level - 1) / 10 + 1, number = (level - 1) % 10 + 1;
  const std::string text = "Chapter " + std::to_string(chapter) + " - Level " + std::to_string(number);
  return std::u16string(text.begin(), text.end());
}

// The briefing picture and texts of the levels with files are checked with the briefing itself;
// here every row, filler rows too, must open a briefing that names it right and have star times
// that a level clock can work with, so that no row is refused and no log line is written.
TEST_F(CampaignLevelsTest, EveryRowToBonus44HasItsStarTimesAndABriefingNamingItsChapterAndLevel) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const Game::LevelsInfo& sheet = Game::gGame->levelsInfo;
  ASSERT_EQ(sheet.Count(), Game::kLevelSlotCount) << "a row for every point of the map";
  for (int32_t slot = 0; slot < sheet.Count(); ++slot) {
    const int32_t level = Game::LevelForMapSlot(slot);
    SCOPED_TRACE(level);
    EXPECT_NO_THROW(sheet.PlayableAt(slot));
    EXPECT_EQ(sheet.At(slot).levelNumbering == Game::MapPoint::kBonusNumeration, level > 40);
    const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(level);
    const Handle<Game::Label> header = Handle<Game::Label>::DynamicCast(briefing->objects.At(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Text, ExpectedHeader(level));
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The first level the sample has no files for (its row and texts stand, as every row's do), or 0
// when the sample has every level.
int32_t FirstLevelWithoutFiles() {
  for (int32_t n = 1; n <= 40; ++n) {
    const std::string name = "level_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".bin";
    if (!std::filesystem::exists(SampleKit::FullSample().base() / "data" / "settings" / "levels" / name)) return n;
  }
  return 0;
}

// The first level without files opens after the one before it, but only its row and texts stand:
// its briefing shows, and starting it leads back to the map with the level load's one line and the
// message the player is shown.
TEST_F(CampaignLevelsTest, ALevelWithoutFilesStartsFromTheMapAndGoesBackToItWithOneLineAndAMessage) {
  const int32_t n = FirstLevelWithoutFiles();
  if (n == 0) GTEST_SKIP() << "the sample has every level";
  PutUserFile(Game::kPlayersFileName, ProfileWith(Game::LevelSlotForLevel(n - 1), {Game::LevelSlotForLevel(n)}));
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  ASSERT_TRUE(TheMap());
  ASSERT_TRUE(StartFromMap(n));
  const Handle<Game::Map> map = TheMap();
  ASSERT_TRUE(map) << "back on the map";
  EXPECT_FALSE(Game::gGame->levelScreen);
  EXPECT_EQ(map->points.Count(), Game::kLevelSlotCount);
  EXPECT_EQ(map->selectedLevel, n);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_THAT(errors[0], HasSubstr("level screen (id " + std::to_string(100 + n) + ") cannot be shown"));
  EXPECT_THAT(LogLines(), testing::Contains(HasSubstr("Level " + std::to_string(n) + " cannot be played")))
      << "the message box";
  Step(60);
  EXPECT_EQ(Game::gGame->currentScreen, map) << "the map stays";
  EXPECT_EQ(LogErrors().size(), 1u);
}

// Three stars on every level of a chapter open its bonus level beside the next chapter's first
// level: the map offers the bonus level first, golden; it is played from its point through its
// briefing, and once it is won the map offers that first level.
TEST_F(CampaignLevelsTest, ABonusLevelOpenAfterItsChapterIsOfferedPlayedFromTheMapAndThenTheNextChapter) {
  const struct {
    int32_t bonus, lastOfChapter, next;
  } cases[] = {{41, 10, 11}, {42, 20, 21}, {43, 30, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bonus);
    const int32_t bonusSlot = Game::LevelSlotForLevel(c.bonus);
    const int32_t nextSlot = Game::LevelSlotForLevel(c.next);
    PutUserFile(Game::kPlayersFileName, ProfileWith(Game::LevelSlotForLevel(c.lastOfChapter), {nextSlot, bonusSlot}));
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
    Handle<Game::Map> map = TheMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->selectedLevel, c.bonus) << "the bonus level just opened";
    const Game::MapPoint& bonus = *map->points.At(bonusSlot);
    EXPECT_TRUE(bonus.available);
    EXPECT_EQ(bonus.CurrentFace().picture, bonus.bonusPicture.Get()) << "golden";
    map = nullptr;

    ASSERT_TRUE(StartFromMap(c.bonus));
    auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(PlayLevel(c.bonus, *level));
    Game::LevelCompletedDialog* dialog = ResultDialog(*level);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->stars, 3);
    Key(13);  // Enter: the next button
    dialog = nullptr;
    level = nullptr;
    ASSERT_TRUE(RunUntil([&] { return Settled() && TheMap(); }, 600, "the map"));
    EXPECT_EQ(TheMap()->selectedLevel, c.next);
    EXPECT_EQ(Game::gGame->currentPlayer->GetCurrentStats()->levels[bonusSlot]->rating, 3);
    EXPECT_THAT(LogErrors(), IsEmpty());
    End();
  }
}

// Bad input: a profile whose level 12 is open while 11 is locked.
TEST_F(CampaignLevelsTest, WithElevenLockedAndTwelveOpenTheMapSelectsTenElevenIsRedAndTwelveIsPlayed) {
  PutUserFile(Game::kPlayersFileName, ProfileWith(Game::LevelSlotForLevel(10), {Game::LevelSlotForLevel(12)}));
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  const Handle<Game::Map> map = TheMap();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->selectedLevel, 10) << "the slot before the first locked one";
  Game::MapPoint& eleven = *map->points.At(Game::LevelSlotForLevel(11));
  EXPECT_FALSE(eleven.available);
  ClickOn(eleven);
  const Game::MapPoint::Face face = eleven.CurrentFace();
  EXPECT_TRUE(face.picture == eleven.red.Get() || face.picture == eleven.redHover.Get()) << "red";
  EXPECT_EQ(map->selectedLevel, 10) << "a locked point takes no press";
  EXPECT_FALSE(eleven.selected);
  Step(40);

  ASSERT_TRUE(StartFromMap(12));
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr) << "level 12 loads from the map";
  EXPECT_EQ(level->levelNumber, 12);
  EXPECT_THAT(LogErrors(), IsEmpty());
  ASSERT_TRUE(PlayLevel(12, *level));
  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
}

}  // namespace
