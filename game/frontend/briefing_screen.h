#pragma once
// Game::BriefingScreen: the screen before a level, made for a screen id below 80, which is the
// level number itself (the world map and the first two story comics lead here). It reads the
// level's row of the levels sheet: level + 2 for a level above 0, level + 3 otherwise (the
// tutorial levels -3, -2, -1 are rows 0, 1, 2).
//
// Over the chapter's background (x -171; none beyond level 44) stands the framed window of the
// dialogs (dialog_window.h), 640 x 700 at (192, 34), with its light. Top to bottom, each centred
// on the window and black:
// - the header in "Data\Fonts\condara18bold.font" at y 64: the text of "bonus level header" for a
//   row whose level numeration is 999; else "chapter" and the chapter numeration (or "tutorial"
//   for chapter 0), then "- ", "level index" and the level numeration: "Chapter 1 - Level 1";
// - the subtitle, the text of "briefing header subtitle level <n>", in the same font, 10 pixels
//   below the header;
// - the back panel "data\images\gui\briefing\back", from 20 pixels above the picture;
// - the level's picture "data\images\levels\level_NN\briefing" (the number written with at least
//   two characters: level_01, level_-3, level_12), when there is one, and 10 pixels below it the
//   description, the text of "briefing level <n>" in "Data\Fonts\arial17.font", wrapped at the
//   picture's width (one line without a picture);
// - 5 pixels below the back panel, the separator "data\images\gui\briefing\separator" with the
//   text of "briefing header goals" over it, and 10 pixels lower the goals: one line per goal kind
//   of the row whose target is 1 or more and that waits on no other goal, in the order of the
//   kinds, the kind's text with " (N)" after it for a target above 1, each behind the goal token
//   "data\images\gui\menu_achieve\goal_token", the block centred on its widest line, 5 pixels
//   between lines;
// - the start screen's loading bar, 10 pixels above the window's lower edge. It fills in five
//   seconds, eased as on the start screen, under "loading"; once full its caption is the blinking
//   "any key", and a press anywhere or any key (the game's key handler hands every key to
//   OnGameKey) asks for the level's screen, level + 100. A press before that reaches the screen's
//   objects and nothing more.
// Every text is shown whole where the window has room for it. A description longer than the back
// panel holds makes the panel taller, line by line (the row at its middle stretched), and moves
// the goals down into the room above the bar; a goal list too long for one column there goes on
// in a second one beside it, the two as even as the window's width allows. Only what is still too
// long is cut: the description keeps the lines that leave the goals their room, the goals the
// rows that fit above the bar, the last line kept ending in "...".
// Without a back panel the goals follow the description.
//
// A level without a row in the levels sheet throws GameError from the constructor: the screen is
// not made, and the screen switch logs it and goes to the map. A missing background, back panel,
// separator or goal token is one line in the log, and the screen is drawn without it: the level
// can still be started. A missing window piece, font or bar picture throws GameError.

#include <cstdint>

#include "game/app/game_screen.h"
#include "game/gui/dialog_window.h"
#include "game/gui/progress_bar.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

// The background of a level's briefing, by chapter; null for a level outside the campaign.
const char* BriefingBackground(int32_t level);

// The levels-sheet row of a level.
constexpr int32_t BriefingRow(int32_t level) { return level > 0 ? level + 2 : level + 3; }

// The name of a level's briefing picture: "data\images\levels\level_01\briefing", "level_-3".
String BriefingPictureName(int32_t level);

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
  static constexpr int32_t kDescriptionLayer = 620;

  explicit BriefingScreen(int32_t levelNumber);
  ~BriefingScreen() override = default;

  // The base press, then the level once the bar is full.
  void OnPress(const Point& p, int32_t touchId) override;
  // The base update, then the bar.
  void Update(float dt) override;
  // Any key once the bar is full asks for the level; the key goes on to the focused object.
  bool OnGameKey(int32_t key, int32_t flags) override;
  // The background, the window, the back panel, the picture, the separator and the tokens, then
  // the screen's objects (the texts and the bar).
  void Draw(QuadBatcher& batcher) override;

  int32_t level{};
  Handle<Animation> levelPicture{};  // empty when the level has none
  Handle<Animation> back{};
  Handle<Animation> separator{};
  Handle<Animation> goalToken{};
  Point levelPicturePosition{};
  Point backPosition{};
  float backExtra{};  // how much taller than its picture the back panel is drawn, for the description
  Point separatorPosition{};
  Array<Point> tokenPositions{};  // one per goal line
  WindowPieces frame{};
  Handle<Animation> background{};  // empty for a level outside the table of backgrounds
  Handle<ProgressBar> bar{};
  float progress{};  // 0..1: the linear share of the five seconds

 private:
  void Init(int32_t levelNumber);
  void StartLevelWhenReady();
};

}  // namespace Game
