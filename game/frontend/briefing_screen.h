#pragma once
// Game::BriefingScreen: the screen before a level, made for a screen id below 80, which is the
// level number itself (the world map and the first two story comics lead here). It holds the
// level's row of the levels sheet: level + 2 for a level above 0, level + 3 otherwise (the
// tutorial levels -3, -2, -1 are rows 0, 1, 2).
//
// Over the chapter's background (x -171; none beyond level 44) the start screen's loading bar,
// with its "loading" label, sits centred at the bottom of the 640 x 700 window at (192, 34), 10
// pixels above its lower edge. It fills in five seconds, eased as on the start screen; once full
// its label is the blinking "any key", and a press anywhere or any key (the game's key handler
// hands every key to OnGameKey) asks for the level's screen, level + 100. A press before that
// reaches the screen's objects and nothing more.
//
// A level without a row in the levels sheet throws GameError from the constructor: the screen is
// not made, and the screen switch logs it and goes to the map. A missing background or bar picture
// throws likewise.

#include <cstdint>

#include "game/app/game_screen.h"
#include "game/gui/progress_bar.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

namespace Game {

// The background of a level's briefing, by chapter; null for a level outside the campaign.
const char* BriefingBackground(int32_t level);

// The levels-sheet row of a level.
constexpr int32_t BriefingRow(int32_t level) { return level > 0 ? level + 2 : level + 3; }

class BriefingScreen final : public GameScreen {
 public:
  // The framed window's place on the 1024 x 768 view.
  static constexpr float kWindowX = 192.0f;
  static constexpr float kWindowY = 34.0f;
  static constexpr float kWindowWidth = 640.0f;
  static constexpr float kWindowHeight = 700.0f;
  static constexpr float kBarBottomMargin = 10.0f;
  static constexpr float kLoadSeconds = 5.0f;
  static constexpr float kBackgroundLeft = -171.0f;

  explicit BriefingScreen(int32_t levelNumber);
  ~BriefingScreen() override = default;

  // The base press, then the level once the bar is full.
  void OnPress(const Point& p, int32_t touchId) override;
  // The base update, then the bar.
  void Update(float dt) override;
  // Any key once the bar is full asks for the level; the key goes on to the focused object.
  bool OnGameKey(int32_t key, int32_t flags) override;
  // The background, then the screen's objects.
  void Draw(QuadBatcher& batcher) override;

  int32_t level{};
  Handle<Animation> background{};  // empty for a level outside the table of backgrounds
  Handle<ProgressBar> bar{};
  float progress{};  // 0..1: the linear share of the five seconds

 private:
  void Init(int32_t levelNumber);
  void StartLevelWhenReady();
};

}  // namespace Game
