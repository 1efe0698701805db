#pragma once
// The scripted player of the sample campaign: one script per sample level, each playing its level,
// loaded and on screen, until it is won with three stars. A won-level test boots a profile with its
// level open, plays the level's script and checks what the level showed on the way (WatchSteps sees
// every frame); the campaign test plays every script in turn through the game's own screens.
//
//   class Level15WonTest : public campaign::CampaignPlayer {};
//   Game::Level* level = BootLevelOpen(15);
//   WatchSteps([&] { gateSounded = gateSounded || ...; });
//   ASSERT_TRUE(PlayLevel(15, *level));
//
// A script clicks as a player does (in the level's coordinates, on what can be reached and takes a
// click), skips dialogues by their buttons and never sleeps or reads pixels; it stops once the level
// is won, or fails when it is not within its own frame limit.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/game_screen.h"
#include "game/frontend/map.h"
#include "game/hud/gui.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/level.h"
#include "game/shop/shop_dialog.h"
#include "runtime/geometry.h"
#include "tests/game/e2e/won_level.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

class CampaignPlayer : public won_level::WonLevelTest {
 protected:
  // The script of level n played: whether the level ended won. A level with no script is a failure.
  bool PlayLevel(int32_t n, Game::Level& level);

  // One function a level, each in its own file (level_NN.cpp), so that each level's author owns it.
  bool PlayLevelMinus3(Game::Level& level);
  bool PlayLevelMinus2(Game::Level& level);
  bool PlayLevelMinus1(Game::Level& level);
  bool PlayLevel1(Game::Level& level);
  bool PlayLevel2(Game::Level& level);
  bool PlayLevel3(Game::Level& level);
  bool PlayLevel4(Game::Level& level);
  bool PlayLevel5(Game::Level& level);
  bool PlayLevel6(Game::Level& level);
  bool PlayLevel7(Game::Level& level);
  bool PlayLevel8(Game::Level& level);
  bool PlayLevel9(Game::Level& level);
  bool PlayLevel10(Game::Level& level);
  bool PlayLevel11(Game::Level& level);
  bool PlayLevel12(Game::Level& level);
  bool PlayLevel13(Game::Level& level);
  bool PlayLevel14(Game::Level& level);
  bool PlayLevel15(Game::Level& level);
  bool PlayLevel16(Game::Level& level);
  bool PlayLevel17(Game::Level& level);
  bool PlayLevel18(Game::Level& level);
  bool PlayLevel19(Game::Level& level);
  bool PlayLevel20(Game::Level& level);
  bool PlayLevel21(Game::Level& level);
  bool PlayLevel22(Game::Level& level);
  bool PlayLevel23(Game::Level& level);
  bool PlayLevel24(Game::Level& level);
  bool PlayLevel25(Game::Level& level);
  bool PlayLevel26(Game::Level& level);
  bool PlayLevel27(Game::Level& level);
  bool PlayLevel28(Game::Level& level);
  bool PlayLevel31(Game::Level& level);
  bool PlayLevel32(Game::Level& level);
  bool PlayLevel33(Game::Level& level);
  bool PlayLevel34(Game::Level& level);
  bool PlayLevel35(Game::Level& level);
  bool PlayLevel36(Game::Level& level);
  bool PlayLevel38(Game::Level& level);
  bool PlayLevel39(Game::Level& level);
  bool PlayLevel44(Game::Level& level);
  bool PlayLevel40(Game::Level& level);
  bool PlayLevel37(Game::Level& level);
  bool PlayLevel41(Game::Level& level);
  bool PlayLevel43(Game::Level& level);
  bool PlayLevel42(Game::Level& level);
  bool PlayLevel29(Game::Level& level);
  bool PlayLevel30(Game::Level& level);

  // PlayByPresses over every object of the classes Ts on the level, in their order.
  template <class... Ts>
  bool PlayByPressesOn(Game::Level& level, int32_t limit) {
    return PlayByPresses(
        level,
        [&] {
          std::vector<Game::MapObject*> found;
          (AppendObjectsOf<Ts>(level, found), ...);
          return found;
        },
        limit);
  }
  // The same, with every bonus of the bar started as soon as it is ready (the extra worker for the
  // obstacles that take two).
  template <class... Ts>
  bool PlayByPressesWithBonusesOn(Game::Level& level, int32_t limit) {
    return PlayByPresses(
        level,
        [&] {
          CallBonuses(level);
          std::vector<Game::MapObject*> found;
          (AppendObjectsOf<Ts>(level, found), ...);
          return found;
        },
        limit);
  }
  template <class T>
  static void AppendObjectsOf(Game::Level& level, std::vector<Game::MapObject*>& found) {
    for (T* object : game_test::ObjectsOn<T>(level)) found.push_back(object);
  }
  // A chapter's end under the beams: every bonus started as soon as it is ready, the big fire
  // pressed until it is lit for its goal, then the crossings that `appendCrossings` adds, the
  // crystals and the columns, each as it takes a press.
  bool PlayBeamsLevel(Game::Level& level, void (*appendCrossings)(Game::Level&, std::vector<Game::MapObject*>&),
                      int32_t limit);

  // Every bonus of the level's bar that is ready is started by its button; whether the extra worker
  // is with the level now.
  bool CallBonuses(Game::Level& level);

  // Whether the level has been won (its completion has begun).
  static bool Won(const Game::Level& level) { return static_cast<bool>(level.completion); }
  // A script's end: whether the level was won; if not, a failure that gives the level's time (none
  // after a fatal failure, which has said what went wrong).
  bool WonOrReport(const Game::Level& level) {
    if (Won(level)) return true;
    if (!HasFatalFailure()) {
      ADD_FAILURE() << "level " << level.levelNumber << " was not won; the level time is " << level.levelTime;
    }
    return false;
  }

  // A level played one press a frame until it is won, within `limit` frames: a speech is skipped by
  // its button once shown; otherwise the first of `targets` (asked anew every frame) whose order
  // can be given now is pressed, at the middle of its touch rectangle: it takes a click, can be
  // reached, has no work ordered, and the stock and the free hands pay for it. Every press queues
  // its work for the next free hand. Whether the level was won.
  bool PlayByPresses(Game::Level& level, const std::function<std::vector<Game::MapObject*>()>& targets,
                     int32_t limit);

  // The game's screens: whether the screen of `kind` is current and its fade over within 300
  // frames; and from the world map, which must select `expected`, through the start button (and
  // the story comic, skipped by its button, when `comic`), the briefing and a key into the level.
  bool ReachScreen(Game::ScreenKind kind, const char* what);
  void StartSelectedLevel(int32_t expected, bool comic);
  // The level on screen; null on another screen.
  static Game::Level* PlayedLevel();
  // A chapter's last level n as the player meets it: from a profile with every story level before
  // n and the bonus levels `bonusesWon` won with three stars, started from the map and won by its
  // script with three stars; its result's next button shows the story comic `comic` (unlocked for
  // the main menu at `comicIndex`), which is skipped. The map it leads back to; empty after a
  // failure.
  Handle<Game::Map> WinChapterEndFromTheMap(int32_t n, std::initializer_list<int32_t> bonusesWon, const char* comic,
                                            int32_t comicIndex);

  // The frame's state as a 64-bit digest: the screen, the random generator and, on a level, every
  // object's place, the stock and every goal's progress. Two runs alike give the same digests.
  static uint64_t FrameDigest();

  // The pointer goes to the point, rests a step, and clicks.
  void ClickAt(Point p);
  // The pointer goes to the point and clicks there at once (button 2: the right one).
  void PressAt(Point p, int button = 1) {
    Move(static_cast<int>(p.x), static_cast<int>(p.y));
    Click(static_cast<int>(p.x), static_cast<int>(p.y), button);
  }
  // Level n played by its script and won with three stars within the first star time, the error
  // log empty; the level time is printed beside the limit.
  void ExpectWonWithThreeStars(int32_t n, Game::Level& level) {
    ASSERT_TRUE(PlayLevel(n, level));
    ExpectThreeStars(level);
    std::printf("level %d won in %.1f s of level time, three stars up to %.0f s\n", n, level.levelTime,
                LimitsOf(level)[0]);
  }
  // A speech window open on the level is skipped by its button once shown; whether one is open.
  bool SkipSpeech(Game::Level& level);
  // Whether work on the object can be ordered now: it takes a click, can be reached, has no work
  // ordered, and the stock, the free hands and the quests allow it.
  static bool Orderable(const Game::MapObject& object) {
    return object.acceptsInput && object.interactive && object.reachable && object.workProgress < 0.0f &&
           object.affordable && object.enoughPeople && object.questPassed && !object.removeRequested;
  }
  // The middle of an object's touch rectangle (of its own rectangle without one), and of its own.
  static Point TouchPoint(const Game::GameObject& object);
  static Point Middle(const Game::GameObject& object);
  // Where a player presses the object on the current screen: its touch point, or, when something
  // drawn over it there would take the press (a corner button of the HUD over a tree's crown), the
  // first point of a grid over its touch rectangle where the screen finds the object itself.
  static Point PressPoint(const Game::GameObject& object);

  // The tutorial levels' tips: the level's tip manager, HUD and shop; the current tip once it is
  // shown (none once the tips are over), as an item of kind T (null before, or while another kind
  // is shown); a wait for one; and whether a tip is no longer the current one (it finished, or the
  // next has taken its place).
  static Game::TutorialManager& Tips(Game::Level& level) {
    return dynamic_cast<Game::TutorialManager&>(*level.tutorial);
  }
  static Game::GUI& Hud(Game::Level& level) { return dynamic_cast<Game::GUI&>(*level.gui); }
  static Game::ShopDialog& Shop(Game::Level& level) { return *Hud(level).shop; }
  template <class T>
  static T* ShownTip(Game::Level& level) {
    const auto* tips = dynamic_cast<Game::TutorialManager*>(level.tutorial.Get());
    return tips && tips->IsItemShown() ? dynamic_cast<T*>(tips->currentItem.Get()) : nullptr;
  }
  template <class T>
  T* AwaitTip(Game::Level& level, const char* what, int maxSteps = 3000) {
    T* tip = nullptr;
    RunUntil([&] { return (tip = ShownTip<T>(level)) != nullptr; }, maxSteps, what);
    return tip;
  }
  // The tip, once shown, waited for in full; whether it got there.
  bool InFull(const Game::TutorialItem& tip) {
    return RunUntil([&] { return tip.visibility == 1.0f; }, 60, "the tip in full");
  }
  static bool Gone(Game::Level& level, const Game::TutorialItem* tip) {
    return Tips(level).currentItem.Get() != tip || !tip->open;
  }
  // The shop's tab header, where a click selects it.
  static Point TabPoint(Game::Level& level, const Game::TabItem& tab);
  // A shop item tip, once shown in full: its card's click buys, closes the shop and ends the tip.
  // Whether it did.
  bool BuyByItemTip(Game::Level& level, const char* what);
};

}  // namespace campaign
