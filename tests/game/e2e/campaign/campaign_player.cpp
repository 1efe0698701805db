/*
 * Plays campaign levels through the game's own input: it finds points on the screen, clicks them,
 * steps frames and reads the result from the live screens. PlayLevel hands a level to its script,
 * and scripts can lean on the helpers for pressing targets, skipping speech, calling bonuses and
 * buying from the shop. WinChapterEndFromTheMap wraps this in a whole run, from a written players
 * file over map, briefing, level and result to the comic and back to the map. The screens are read
 * from Game::gGame after each wait, since they change as the game moves on. Fatal test failures
 * leave only the helper they occur in, so callers check HasFatalFailure or a returned value before
 * going on.
 */
#include "tests/game/e2e/campaign/campaign_player.h"

#include <iterator>
#include <string>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "runtime/handle_table.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/characters/npc_dialog.h"
#include "game/frontend/briefing_screen.h"
#include "game/frontend/map.h"
#include "game/gui/commix.h"
#include "game/gui/tab_control.h"
#include "game/hud/bonus.h"
#include "game/hud/shop_tutorial.h"
#include "game/level/level_completed_dialog.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

bool CampaignPlayer::PlayLevel(int32_t n, Game::Level& level) {
  using Script = bool (CampaignPlayer::*)(Game::Level&);
  struct Entry {
    int32_t level;
    Script script;
  };
  // The number stands beside each script because it cannot serve as an index: the levels run from
  // -3 to 44 without a 0.
  static constexpr Entry kScripts[] = {
      {-3, &CampaignPlayer::PlayLevelMinus3}, {-2, &CampaignPlayer::PlayLevelMinus2},
      {-1, &CampaignPlayer::PlayLevelMinus1}, {1, &CampaignPlayer::PlayLevel1},
      {2, &CampaignPlayer::PlayLevel2},       {3, &CampaignPlayer::PlayLevel3},
      {4, &CampaignPlayer::PlayLevel4},       {5, &CampaignPlayer::PlayLevel5},
      {6, &CampaignPlayer::PlayLevel6},       {7, &CampaignPlayer::PlayLevel7},
      {8, &CampaignPlayer::PlayLevel8},       {9, &CampaignPlayer::PlayLevel9},
      {10, &CampaignPlayer::PlayLevel10},     {11, &CampaignPlayer::PlayLevel11},
      {12, &CampaignPlayer::PlayLevel12},     {13, &CampaignPlayer::PlayLevel13},
      {14, &CampaignPlayer::PlayLevel14},     {15, &CampaignPlayer::PlayLevel15},
      {16, &CampaignPlayer::PlayLevel16},     {17, &CampaignPlayer::PlayLevel17},
      {18, &CampaignPlayer::PlayLevel18},     {19, &CampaignPlayer::PlayLevel19},
      {20, &CampaignPlayer::PlayLevel20},     {21, &CampaignPlayer::PlayLevel21},
      {22, &CampaignPlayer::PlayLevel22},     {23, &CampaignPlayer::PlayLevel23},
      {24, &CampaignPlayer::PlayLevel24},     {25, &CampaignPlayer::PlayLevel25},
      {26, &CampaignPlayer::PlayLevel26},     {27, &CampaignPlayer::PlayLevel27},
      {28, &CampaignPlayer::PlayLevel28},     {29, &CampaignPlayer::PlayLevel29},
      {30, &CampaignPlayer::PlayLevel30},     {31, &CampaignPlayer::PlayLevel31},
      {32, &CampaignPlayer::PlayLevel32},     {33, &CampaignPlayer::PlayLevel33},
      {34, &CampaignPlayer::PlayLevel34},     {35, &CampaignPlayer::PlayLevel35},
      {36, &CampaignPlayer::PlayLevel36},     {37, &CampaignPlayer::PlayLevel37},
      {38, &CampaignPlayer::PlayLevel38},     {39, &CampaignPlayer::PlayLevel39},
      {40, &CampaignPlayer::PlayLevel40},     {41, &CampaignPlayer::PlayLevel41},
      {42, &CampaignPlayer::PlayLevel42},     {43, &CampaignPlayer::PlayLevel43},
      {44, &CampaignPlayer::PlayLevel44},
  };
  for (const Entry& entry : kScripts) {
    if (entry.level == n) return (this->*entry.script)(level);
  }
  // Reached for a number without an entry, such as 0. The failure names the level, and false tells
  // the caller that nothing was played.
  ADD_FAILURE() << "level " << n << " has no script";
  return false;
}

// Presses at most one target per frame until the level is won or the limit of frames runs out. The
// targets are asked for anew each time, as a press can change what is on the level, and their
// order is their priority. While a speech window is up, no target is pressed.
bool CampaignPlayer::PlayByPresses(Game::Level& level, const std::function<std::vector<Game::MapObject*>()>& targets,
                                   int32_t limit) {
  for (int32_t frame = 0; frame < limit && !Won(level); ++frame) {
    if (!SkipSpeech(level)) {
      for (Game::MapObject* target : targets()) {
        // Passes over what cannot be pressed now; a workProgress of 0 or more means that work on
        // the target is already under way.
        if (!target->acceptsInput || !target->interactive || !target->reachable || target->workProgress >= 0.0f) continue;
        // A target that is too dear or lacks people does not hold up the ones after it in the
        // list.
        if (!target->affordable || !target->enoughPeople) continue;
        PressAt(PressPoint(*target));
        // One press uses up the frame, so that resources and workers are judged afresh after the
        // step.
        break;
      }
    }
    Step();
    // An ASSERT that fails inside a helper returns only from that helper, so the loop has to stop
    // itself.
    if (HasFatalFailure()) return false;
  }
  return WonOrReport(level);
}

namespace {

// A 64-bit FNV-1a digest, fed value by value.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  template <class T>
  void Add(const T& v) {
    // Takes the raw bytes of the value, so only types without padding fit, such as the integers
    // and floats added here. The size of the type counts too: the same number as 32 or 64 bits
    // gives another digest.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
    for (size_t i = 0; i < sizeof(T); ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
};

}  // namespace

// Condenses the state of a frame into one number, so that two runs can be compared frame by frame.
// The order of the Add calls is part of the result; changing it changes each digest of a level.
uint64_t CampaignPlayer::FrameDigest() {
  Digest d;
  // The generator's state reveals an extra or missing random draw even before it moves anything on
  // the level.
  d.Add(HandleTable::randomState);
  const Handle<Game::GameScreen>& screen = Game::gGame->currentScreen;
  // -1 stands for having no screen, so that this case also feeds a value.
  d.Add(screen ? static_cast<int32_t>(screen->kind) : -1);
  auto* level = screen && screen->kind == Game::ScreenKind::Level ? dynamic_cast<Game::Level*>(screen.Get()) : nullptr;
  if (!level) return d.value;
  d.Add(level->levelTime);
  // Positions go in by list order, so the same objects in another order give another digest. Empty
  // handles are passed over and leave no trace.
  for (const Handle<Game::GameObject>& object : level->objects) {
    if (!object) continue;
    d.Add(object->x);
    d.Add(object->y);
  }
  for (const Game::ResourceKind kind : {Game::ResourceKind::Food, Game::ResourceKind::Wood, Game::ResourceKind::Stone,
                                        Game::ResourceKind::Silver}) {
    d.Add(level->StockAmount(kind));
  }
  if (Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel()) {
    // Relies on the panel giving an item for each kind, whether or not the level asks for that
    // goal.
    for (int32_t kind = 0; kind < Game::kGoalKindCount; ++kind) d.Add(goals->GoalOfKind(kind)->Progress());
  }
  return d.value;
}

// Returns true while a speech window is on the level, even in frames without a click, so that the
// caller holds back its own presses.
bool CampaignPlayer::SkipSpeech(Game::Level& level) {
  const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(level);
  if (windows.empty()) return false;
  // The button is clicked only once the window has fully appeared, and not again while it is
  // closing.
  if (windows[0]->Appear == 1.0f && !windows[0]->closing) ClickOn(*windows[0]->skipButton);
  return true;
}

// Clicks each bonus that is ready, idle and enabled. The result tells only whether an extra worker
// bonus is active, not whether something was clicked.
bool CampaignPlayer::CallBonuses(Game::Level& level) {
  bool helped = false;
  for (Game::Bonus* bonus : game_test::ObjectsOn<Game::Bonus>(level)) {
    if (bonus->ready && !bonus->active && bonus->button->Enabled) ClickAt(Middle(*bonus->button));
    helped = helped || (bonus->kind == Game::BonusKind::ExtraWorker && bonus->active);
  }
  return helped;
}

bool CampaignPlayer::ReachScreen(Game::ScreenKind kind, const char* what) {
  return RunUntil(
      [&] {
        const Handle<Game::GameScreen>& screen = Game::gGame->currentScreen;
        // The right screen alone is not enough: the wait also lasts until fade is negative, when
        // no fade is running any more.
        return screen && screen->kind == kind && Game::gGame->fade < 0.0f;
      },
      300, what);
}

// Returns void because the ASSERT macros need it; callers look at HasFatalFailure afterwards.
void CampaignPlayer::StartSelectedLevel(int32_t expected, bool comic) {
  ASSERT_TRUE(ReachScreen(Game::ScreenKind::Map, "the world map"));
  const auto map = Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(map);
  // The level is not picked by a click, so the map itself must have preselected the expected one.
  ASSERT_EQ(map->selectedLevel, expected) << "the map's preselection";
  ClickAt(Middle(*map->startButton));
  if (comic) {
    ASSERT_TRUE(ReachScreen(Game::ScreenKind::Comic, "the story comic"));
    const auto story = Handle<Game::Commix>::DynamicCast(Game::gGame->currentScreen);
    ASSERT_TRUE(story);
    ClickAt(Middle(*story->skipButton));
  }
  ASSERT_TRUE(ReachScreen(Game::ScreenKind::Briefing, "the briefing"));
  const auto briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(briefing);
  EXPECT_EQ(briefing->level, expected);
  // The space key is sent only after the bar is full, as the briefing is left from there.
  ASSERT_TRUE(RunUntil([&] { return briefing->bar->Progress >= 1.0f; }, 300, "a full bar"));
  Key(' ');
  ASSERT_TRUE(ReachScreen(Game::ScreenKind::Level, "the level"));
  ASSERT_NE(PlayedLevel(), nullptr);
  ASSERT_EQ(PlayedLevel()->levelNumber, expected);
}

Handle<Game::Map> CampaignPlayer::WinChapterEndFromTheMap(int32_t n, std::initializer_list<int32_t> bonusesWon,
                                                          const char* comic, int32_t comicIndex) {
  std::string stats = "<normalstats expirience=\"0\"";
  // Slots before the level's own get three stars and its own gets 0: for slot 5, slots 0 to 4 read
  // "3" and slot 5 reads "0". That makes the level the next one to play.
  for (int32_t slot = 0; slot < Game::LevelSlotForLevel(n); ++slot) {
    stats += " level_rating_" + std::to_string(slot) + "=\"3\"";
  }
  stats += " level_rating_" + std::to_string(Game::LevelSlotForLevel(n)) + "=\"0\"";
  // The bonus levels need slots after the level's own, or an attribute would be written twice.
  for (const int32_t bonus : bonusesWon) stats += " level_rating_" + std::to_string(Game::LevelSlotForLevel(bonus)) + "=\"3\"";
  PutUserFile(Game::kPlayersFileName, "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">" +
                                          stats + "/></player></players>");
  // The players file has to be written before the boot, which loads the player from it.
  Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Screen(Game::ScreenId::Map));
  if (HasFatalFailure()) return {};
  StartSelectedLevel(n, false);
  if (HasFatalFailure()) return {};
  Game::Level& level = *PlayedLevel();
  if (!PlayLevel(n, level)) return {};
  Game::LevelCompletedDialog* dialog = ResultDialog(level);
  if (!dialog) {
    ADD_FAILURE() << "level " << n << " shows no result";
    return {};
  }
  EXPECT_EQ(dialog->stars, 3);
  const Point next = Middle(*dialog->nextButton);
  // The button's place is relative to the dialog, so the dialog's corner is added: a dialog at
  // (200, 100) with the button's middle at (150, 300) is clicked at (350, 400).
  ClickAt({dialog->x + next.x, dialog->y + next.y});
  if (!ReachScreen(Game::ScreenKind::Comic, "the story comic")) return {};
  const auto story = Handle<Game::Commix>::DynamicCast(Game::gGame->currentScreen);
  if (!story) {
    ADD_FAILURE() << "the comic screen is no story comic";
    return {};
  }
  EXPECT_EQ(story->comicName.Std(), comic);
  EXPECT_EQ(Game::gGame->currentPlayer->GetCurrentStats()->comicsUnlocked.At(comicIndex), 1);
  ClickAt(Middle(*story->skipButton));
  if (!ReachScreen(Game::ScreenKind::Map, "the map")) return {};
  return Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
}

// Gives null when there is no level screen, as a dynamic_cast of a null pointer stays null.
Game::Level* CampaignPlayer::PlayedLevel() {
  return dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
}

// Moves the pointer and steps one frame before the click, so that the game has seen the pointer
// there first. Fractions are cut off: 350.7 becomes 350.
void CampaignPlayer::ClickAt(Point p) {
  Move(static_cast<int>(p.x), static_cast<int>(p.y));
  Step();
  Click(static_cast<int>(p.x), static_cast<int>(p.y));
}

Point CampaignPlayer::TouchPoint(const Game::GameObject& object) {
  const Game::ObjectEditor* t = object.objectTemplate;
  // The touch rectangle counts only if both of its sizes are set; otherwise the middle of the
  // whole object is used. An object at x = 500 with TouchX 10 and TouchWidth 40 is touched at x =
  // 530.
  if (t && t->TouchWidth != 0.0f && t->TouchHeight != 0.0f) {
    return {object.x + t->TouchX + t->TouchWidth / 2.0f, object.y + t->TouchY + t->TouchHeight / 2.0f};
  }
  return Middle(object);
}

// Looks for a point where the screen's own hit test finds this object, as another one may cover
// its middle. If no tried point works, the touch point is returned all the same.
Point CampaignPlayer::PressPoint(const Game::GameObject& object) {
  const Point touch = TouchPoint(object);
  Game::GameScreen* screen = Game::gGame->currentScreen.Get();
  const auto finds = [&](Point p) { return screen && screen->FindObjectAt(p).Get() == &object; };
  if (!screen || finds(touch)) return touch;
  const Game::ObjectEditor* t = object.objectTemplate;
  const bool touchRect = t && t->TouchWidth != 0.0f && t->TouchHeight != 0.0f;
  const float left = touchRect ? object.x + t->TouchX : object.x, top = touchRect ? object.y + t->TouchY : object.y;
  const float width = touchRect ? t->TouchWidth : object.width, height = touchRect ? t->TouchHeight : object.height;
  constexpr int kGrid = 5;
  for (int row = 0; row < kGrid; ++row) {
    for (int column = 0; column < kGrid; ++column) {
      // Tries the centres of a 5 by 5 grid, the bottom row first. For a size of 100 by 100 the
      // columns lie at 10, 30, 50, 70 and 90, and the rows run from 90 up to 10.
      const Point p{left + width * (static_cast<float>(column) + 0.5f) / kGrid,
                    top + height * (static_cast<float>(kGrid - 1 - row) + 0.5f) / kGrid};
      if (finds(p)) return p;
    }
  }
  return touch;
}

Point CampaignPlayer::Middle(const Game::GameObject& object) {
  return {object.x + object.width / 2.0f, object.y + object.height / 2.0f};
}

// Tab headers are placed relative to the shop window, so its corner is added.
Point CampaignPlayer::TabPoint(Game::Level& level, const Game::TabItem& tab) {
  const Game::ShopDialog& shop = Shop(level);
  return {shop.x + tab.headerX + tab.headerWidth / 2.0f, shop.y + tab.headerY + tab.headerHeight / 2.0f};
}

bool CampaignPlayer::BuyByItemTip(Game::Level& level, const char* what) {
  Game::ShopItemTutorial* itemTip = AwaitTip<Game::ShopItemTutorial>(level, what);
  if (!itemTip || !InFull(*itemTip)) return false;
  const Game::GameObject& card = *itemTip->anchor;
  const Game::ShopDialog& shop = Shop(level);
  // The card the tip is anchored to is also placed relative to the shop.
  ClickAt({shop.x + card.x + card.width / 2.0f, shop.y + card.y + card.height / 2.0f});
  Step();
  EXPECT_TRUE(Gone(level, itemTip)) << what;
  EXPECT_FALSE(Hud(level).ShopOpen()) << what;
  // The EXPECT lines above only record a failure, so the same conditions are returned to let the
  // script stop.
  return Gone(level, itemTip) && !Hud(level).ShopOpen();
}

}  // namespace campaign
