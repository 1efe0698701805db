// The level-completed dialog: the result it settles when it is built (stars, experience, profile,
// unlocks, save), its buttons, its drop and count, and the stars that the time panel sends into its
// slots.

#include "game/level/level_completed_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/sys_keys.h"
#include "game/app/expirience_manager.h"
#include "game/app/screen_id.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_completed_star.h"
#include "tests/game/hud/level_end_fixture.h"

namespace {

using Game::GameMode;
using level_end_test::LevelEndTest;

// Boots a level through LevelEndTest, builds the dialog and steps it and the time panel by hand,
// without running the scene that normally opens it. Creating the dialog already settles the result
// into the current player's record, the experience total and the players file, so mode, time and
// level number are set before Create. Once the dialog has landed, the panel starts its count and
// sends stars towards the dialog's slots. The tests therefore boot first, then make the panel,
// then the dialog.
class LevelCompletedDialogTest : public LevelEndTest {
 protected:
  // The dialog, opened on the level by its level-completed sequence.
  Game::LevelCompletedDialog& OpenDialog() {
    // The manager only holds the dialog here. Its Start is not called, so no title or fireworks
    // run beside the steps a test makes.
    const Handle<Game::LevelCompletedManager> completion = Create<Game::LevelCompletedManager>();
    level->completion = completion;
    completion->dialog = Game::LevelCompletedDialog::Create();
    level->AddObject(completion->dialog);
    completion->dialog->Show();
    return *completion->dialog;
  }
  // Pretends the level is level n.
  void PlayAsLevel(int32_t n) {
    // Number and slot change together, or the level would carry the identity of two levels at
    // once. The loaded map stays the one that was booted.
    level->levelNumber = n;
    level->levelIndex = Game::LevelSlotForLevel(n);
  }
  // Gives a reference, so tests can write a record as well as read it. The lookup runs on each
  // call and therefore follows the current player; the level number must have a slot, because the
  // result is dereferenced unchecked.
  Game::LevelStats& Record(int32_t levelNumber) {
    return *Game::gGame->currentPlayer->GetLevelStatsForLevel(levelNumber);
  }
  std::string PlayersFile() const { return UserFolder() + "/players.xml"; }
  // Searches direct children only and compares the whole text, so a label that merely contains the
  // text does not count.
  static bool HasLabel(const Game::Dialog& dialog, const char16_t* text) {
    for (int32_t i = 0; i < dialog.Children.Count(); ++i) {
      const auto* label = dynamic_cast<const Game::Label*>(dialog.Children.At(i).Get());
      if (label && label->Text.Std() == text) return true;
    }
    return false;
  }
};

// A time equal to a limit already belongs to the lower rating: 59 s gives three stars, 60 s two,
// 90 s one. The points follow from that, 50 + 50, 50 + 25 and 50 alone, while Relax still gives
// three stars at 119 s.
TEST_F(LevelCompletedDialogTest, BuildingTheDialogSettlesStarsExperienceAndTheProfileAndSavesIt) {
  struct Case {
    GameMode mode;
    float time;
    int stars;
    int experience;  // event_level_completed 50, brilliant 50, good 25
  } cases[] = {
      {GameMode::Normal, 59.0f, 3, 100}, {GameMode::Normal, 60.0f, 2, 75}, {GameMode::Normal, 90.0f, 1, 50},
      {GameMode::Relax, 119.0f, 3, 100},
  };
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  MakePanel();
  for (const Case& c : cases) {
    // A fresh profile for each case. Otherwise the three stars of the first case would survive as
    // the best rating and hide the two of the second.
    Game::gGame->currentPlayer->Init();
    Game::gGame->currentPlayer->selectedMode = c.mode;
    Game::gGame->experience->levelTotal = 0;
    level->levelTime = c.time;
    // The file has to be gone first, so that finding it afterwards proves this construction wrote
    // it.
    std::filesystem::remove(PlayersFile());
    const Handle<Game::LevelCompletedDialog> dialog = Game::LevelCompletedDialog::Create();
    EXPECT_EQ(dialog->stars, c.stars) << c.time;
    EXPECT_EQ(Game::gGame->experience->levelTotal, c.experience) << c.time;
    EXPECT_EQ(Record(-3).rating, c.stars);
    EXPECT_EQ(Record(-3).points, c.experience);
    EXPECT_EQ(Record(-3).bestTime, c.time);
    EXPECT_TRUE(std::filesystem::exists(PlayersFile())) << "written at construction";
  }
  // The fraction is dropped, not rounded: 75.9 s reads as 1 minute 15, not 16.
  level->levelTime = 75.9f;
  const Handle<Game::LevelCompletedDialog> shown = Game::LevelCompletedDialog::Create();
  EXPECT_TRUE(HasLabel(*shown, u"00:01:15"));

  // A worse replay keeps the best rating and points and the lower time.
  Game::gGame->currentPlayer->selectedMode = GameMode::Normal;
  // The stored record beats this run in all three fields, since 100 s in Normal earns a single
  // star. Any field overwritten without a comparison would show.
  Record(-3) = Game::LevelStats();
  Record(-3).rating = 3;
  Record(-3).points = 9999;
  Record(-3).bestTime = 50.0f;
  level->levelTime = 100.0f;
  Game::LevelCompletedDialog::Create();
  EXPECT_EQ(Record(-3).rating, 3);
  EXPECT_EQ(Record(-3).points, 9999);
  EXPECT_EQ(Record(-3).bestTime, 50.0f);
}

// Levels 1 to 10 at three stars open 41, and 31 to 40 open 44. Finishing 40 or a bonus level such
// as 42 opens no following number.
TEST_F(LevelCompletedDialogTest, AFinishedLevelOpensTheNextAndAChaptersTenBrilliantLevelsItsBonusLevel) {
  struct Case {
    int finished;
    int brilliantFrom, brilliantTo;  // levels already at 3 stars
    std::vector<int> open;           // levels open afterwards
    std::vector<int> locked;
  } cases[] = {
      {5, 0, 0, {6}, {7, 41}},
      {10, 1, 10, {11, 41}, {42}},
      {39, 31, 39, {40}, {44}},  // level 40 below 3 stars
      {39, 31, 40, {40, 44}, {43}},
      {40, 31, 40, {44}, {41}},  // 40 opens no next slot
      {42, 1, 40, {}, {41, 43, 44}},
  };
  // 30 s in Normal earns three stars, so the finished level itself counts as brilliant whatever
  // the preset range says.
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Normal, 30.0f));
  MakePanel();
  for (const Case& c : cases) {
    // Locks again what the case before opened: level 41, open after the second case, must be
    // locked in the last two.
    Game::gGame->currentPlayer->Init();
    // A range of 0 to 0 presets nothing, because the check for n >= 1 ends the loop at once.
    for (int n = c.brilliantFrom; n >= 1 && n <= c.brilliantTo; ++n) Record(n).rating = 3;
    PlayAsLevel(c.finished);
    Game::LevelCompletedDialog::Create();
    // A rating of 0 or more means open, -1 means locked.
    for (int n : c.open) EXPECT_GE(Record(n).rating, 0) << "after " << c.finished << ", level " << n;
    for (int n : c.locked) EXPECT_EQ(Record(n).rating, -1) << "after " << c.finished << ", level " << n;
  }
}

TEST_F(LevelCompletedDialogTest, NextLeadsToTheChaptersComicOrTheMapAndRestartToTheSameLevelUnsaved) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Normal, 30.0f));
  MakePanel();
  struct Case {
    int level;
    int screen;
    int comicFlag;  // -1 none
  } cases[] = {{10, 3003, 2}, {20, 3004, 3}, {30, 3005, 4}, {40, 3006, 5}, {11, Game::ScreenId::Map, -1}};
  for (const Case& c : cases) {
    Game::gGame->currentPlayer->Init();
    PlayAsLevel(c.level);
    const Handle<Game::LevelCompletedDialog> dialog = Game::LevelCompletedDialog::Create();
    // Create has just saved, so the file is removed again to show that OnNext saves by itself.
    std::filesystem::remove(PlayersFile());
    dialog->OnNext({});
    EXPECT_EQ(Game::gGame->pendingScreen, c.screen) << c.level;
    // All six flags are compared, so unlocking a wrong comic fails as well as unlocking none.
    // Level 10 sets flag 2 and level 40 flag 5.
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(Game::gGame->currentPlayer->GetCurrentStats()->comicsUnlocked[k], k == c.comicFlag ? 1 : 0) << c.level;
    }
    EXPECT_TRUE(std::filesystem::exists(PlayersFile()));
    std::filesystem::remove(PlayersFile());
    dialog->OnRestart({});
    EXPECT_EQ(Game::gGame->pendingScreen, 100 + c.level);
    EXPECT_FALSE(std::filesystem::exists(PlayersFile())) << "restart saves nothing";
  }
  PlayAsLevel(-3);
  Game::LevelCompletedDialog& dialog = OpenDialog();
  // Cleared, so that the map can only come from the key press below.
  Game::gGame->pendingScreen = Game::ScreenId::None;
  dialog.Update(kDt);
  ASSERT_FALSE(dialog.landed);
  dialog.OnKeyDown(vk::kReturn, 0);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::Map) << "Enter during the drop";
  EXPECT_TRUE(level->halted) << "shown, the dialog holds the level";
}

TEST_F(LevelCompletedDialogTest, TheDialogBouncesToRestThenTheCountSendsTheStarsStillShown) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Normal, 75.0f));  // between limits 1 and 2
  Game::TimePanel& panel = MakePanel();
  panel.Update(kDt);  // star 1 is lost during play
  ASSERT_FALSE(panel.stars[0]->Shown);
  Game::LevelCompletedDialog& dialog = OpenDialog();
  std::vector<float> rebounds;
  int landings = 0, steps = 0;
  // The cap turns a dialog that never lands into a failed assertion instead of an endless loop.
  while (!dialog.landed && steps < 600) {
    dialog.Update(kDt);
    ++steps;
    // The launch speed is read right after each landing and halves every time. The fourth landing
    // is left out.
    if (dialog.drop.landings != landings && dialog.drop.landings < 4) rebounds.push_back(dialog.drop.launchSpeed);
    landings = dialog.drop.landings;
  }
  ASSERT_TRUE(dialog.landed);
  EXPECT_EQ(rebounds, (std::vector<float>{750.0f, 375.0f, 187.5f}));
  // The exact middle is 234.5, which ends up as 234.
  EXPECT_EQ(dialog.x, 234.0f) << "centred on the view: round((1024 - 555) / 2)";
  EXPECT_GE(dialog.y, 134.0f);
  EXPECT_LE(dialog.y, 134.0f + 187.5f * kDt) << "at rest, or the pixels the last step overshot";
  EXPECT_EQ(dialog.starSlots[1]->y, dialog.y + 85.0f);
  EXPECT_TRUE(panel.counting);
  EXPECT_EQ(panel.countedTime, 75.0f);
  // The last limit is 120 s, so 120 - 75 = 45 s are left to count. They pass in 4 s, which is
  // 11.25 counted seconds per second.
  EXPECT_EQ(panel.remainingAtCountStart, 45.0f);

  // The count: star 2 flies as it passes 90 (after 4 x 15 / 45 s), star 3 at 120 after 4 s.
  int star2 = 0, star3 = 0;
  for (int i = 1; i <= 300 && star3 == 0; ++i) {
    panel.Update(kDt);
    if (star2 == 0 && panel.starsSent == 1) star2 = i;
    if (star3 == 0 && panel.starsSent == 2) star3 = i;
  }
  EXPECT_NEAR(star2 * kDt, 4.0f / 3.0f, 2.0f * kDt);
  EXPECT_NEAR(star3 * kDt, 4.0f, 2.0f * kDt);
  EXPECT_EQ(panel.countedTime, 120.0f);
  const std::vector<Game::LevelCompletedStar*> flying = OnLevel<Game::LevelCompletedStar>();
  ASSERT_EQ(flying.size(), 2u);
  EXPECT_EQ(flying[0]->path->Points()[0].x, static_cast<int32_t>(panel.stars[1]->x)) << "from mark 2";
  EXPECT_EQ(flying[1]->path->Points()[0].x, static_cast<int32_t>(panel.stars[2]->x)) << "from mark 3";
  const Game::IntPoint end0 = flying[0]->path->Points()[flying[0]->path->PointCount() - 1];
  EXPECT_EQ(end0.x, static_cast<int32_t>(dialog.starSlots[0]->x)) << "into slot 0";
  panel.Update(kDt);
  EXPECT_EQ(panel.starsSent, 2) << "the count ends with the last mark";

  StepObjects(6 * 60);  // the stars arrive
  // Slots fill from the left whichever marks survived: mark 2 feeds slot 0 and mark 3 slot 1, so
  // the last slot stays dark.
  EXPECT_TRUE(dialog.starSlots[0]->arrived);
  EXPECT_TRUE(dialog.starSlots[1]->arrived);
  EXPECT_FALSE(dialog.starSlots[2]->arrived);
  EXPECT_EQ(Plays("game_star_2"), 1) << "the fanfare of two stars, once";
}

TEST_F(LevelCompletedDialogTest, InRelaxModeThreeStarsFlyFromNoMarkAlongTheEasyPath) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Relax, 30.0f));
  Game::TimePanel& panel = MakePanel();
  Game::LevelCompletedDialog& dialog = OpenDialog();
  while (!dialog.landed) dialog.Update(kDt);
  // Relax counts from zero, not from the 30 s played, so no mark is passed over.
  EXPECT_EQ(panel.countedTime, 0.0f);
  for (int i = 0; i < 5 * 60; ++i) panel.Update(kDt);
  const std::vector<Game::LevelCompletedStar*> flying = OnLevel<Game::LevelCompletedStar>();
  ASSERT_EQ(flying.size(), 3u);
  const Array<Game::IntPoint>& easy = Game::gGame->splines[4]->Points();
  for (size_t i = 0; i < 3; ++i) {
    const Array<Game::IntPoint>& path = flying[i]->path->Points();
    // One point more than the spline, where a star leaving a mark has two more: there is no mark
    // to start from.
    ASSERT_EQ(path.Count(), easy.Count() + 1) << "the easy path and the slot";
    EXPECT_EQ(path[0].x, easy[0].x);
    EXPECT_EQ(path[0].y, easy[0].y);
    EXPECT_EQ(path[path.Count() - 1].x, static_cast<int32_t>(dialog.starSlots[i]->x));
  }
}

TEST_F(LevelCompletedDialogTest, AStarFliesFromItsMarkThroughThePathIntoItsSlotWhichLightsOnce) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Normal, 30.0f));
  Game::TimePanel& panel = MakePanel();
  panel.Update(kDt);
  const Handle<Game::LevelCompletedStarSlot> slot = Game::LevelCompletedStarSlot::Create();
  slot->SetPosition({400.0f, 300.0f});
  const Handle<Game::LevelCompletedStar> star = Game::LevelCompletedStar::Create(panel.stars[0], slot);
  // The star is created directly here, so the test connects its arrival to the slot itself; the
  // slot's arrived flag below depends on it.
  star->arrival = MethodCallback::Bind(slot->selfIndex, &Game::LevelCompletedStarSlot::OnStarArrived);
  EXPECT_EQ(Plays("star_fly"), 2);
  EXPECT_EQ(Plays("star_start"), 1);

  const Array<Game::IntPoint>& route = Game::gGame->splines[3]->Points();
  const Array<Game::IntPoint>& path = star->path->Points();
  // The mark comes first and the slot last, which shifts each route point by one index.
  ASSERT_EQ(path.Count(), route.Count() + 2);
  EXPECT_EQ(path[0].x, static_cast<int32_t>(panel.stars[0]->x));
  EXPECT_EQ(path[0].y, static_cast<int32_t>(panel.stars[0]->y));
  for (int32_t i = 0; i < route.Count(); ++i) EXPECT_EQ(path[i + 1].x, route[i].x);
  EXPECT_EQ(path[path.Count() - 1].x, 400);
  EXPECT_EQ(path[path.Count() - 1].y, 300);
  EXPECT_LT(star->scale, 1.0f) << "it starts at the mark's size";

  for (int i = 0; i < 120; ++i) star->Update(kDt);
  EXPECT_NEAR(star->speed, 1000.0f, 0.5f);
  EXPECT_EQ(star->scale, 1.0f) << "full size one second before its 2-s sound ends";
  for (int i = 0; i < 600 && star->visible; ++i) star->Update(kDt);
  EXPECT_FALSE(star->visible);
  EXPECT_EQ(Plays("star_end"), 1);
  EXPECT_TRUE(slot->arrived);
  const int32_t bursts = slot->burst->items.Count();
  // Calls the handler a second time, as if another star had hit the same slot.
  slot->OnStarArrived(star);
  EXPECT_EQ(slot->burst->items.Count(), bursts) << "a slot lights once";
  slot->Update(0.05f);
  EXPECT_EQ(slot->starAlpha, 1.0f);
}

TEST_F(LevelCompletedDialogTest, SmallTotalsStillCountUpAndTheFanfarePlaysOnce) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Normal, 30.0f));
  MakePanel();
  Game::ExpirienceManager& experience = *Game::gGame->experience;
  experience.total = 1000;
  experience.levelTotal = 0;
  Game::LevelCompletedDialog& dialog = OpenDialog();
  ASSERT_EQ(experience.levelTotal, 100);
  // Half of 50 a second is 25 points a second. A count that dropped the fraction at each step
  // would stay at 0 for ever.
  experience.levelTotal = 50;  // a level worth 50 points: under one point a step at 0.5 of it a second
  experience.total = 1050;
  int steps = 0;
  while (!(dialog.landed && dialog.fanfarePlayed) && steps < 20 * 60) {
    dialog.Update(kDt);
    ++steps;
  }
  EXPECT_EQ(dialog.levelPointsShown, 50);
  EXPECT_EQ(dialog.totalPointsShown, 1050);
  EXPECT_EQ(dialog.levelPointsLabel->Text.Std(), u"50");
  EXPECT_EQ(dialog.totalPointsLabel->Text.Std(), u"1050");
  EXPECT_EQ(dialog.levelPointsLabel->x + dialog.levelPointsLabel->width, 462.0f) << "right-aligned";
  // Further steps after the end would reveal a fanfare that starts again.
  for (int i = 0; i < 60; ++i) dialog.Update(kDt);
  EXPECT_EQ(Plays("game_star_3"), 1);
  EXPECT_FALSE(dialog.countSoundInstance) << "the counting sound stopped";
}

}  // namespace
