#pragma once
// Game::ScoresScreen: the screen of ScreenId::ScoresScreen (1001), two score tables read from
// "scores.xml" in the user's folder. Nothing in the game asks for this screen, and nothing writes
// the file: the scores a player meets are the main menu's (scores_dialog.h).
//
// Layout, for the table on show (1024 x 768, positions not rounded):
//   header "scores header", red, centred, y 25; the table's title ("mode normal" or "mode relax"),
//   red, centred, right under the header;
//   a row per entry in file order, from 50 below the title's top, each 25 plus the taller of its
//   labels below the last: the name in black 50 from the left, the score in red 50 from the right
//   (nothing stops the rows at the foot of the screen);
//   plain buttons with their bottoms 25 above the foot: "Back" 50 from the left, OK ("button ok")
//   centred, "Forward" 50 from the right.
// The screen opens on the normal table with Back disabled. Forward shows the relax table and
// swaps the enabled buttons, Back the normal one; every switch builds the screen's objects anew.
// OK asks for the main menu (1000). Input, update and draw are the screen base's.
//
// scores.xml, binary or text: every element start at any depth, in document order. "normal" and
// "relax" choose the table the later "player" elements join (normal before either); nesting plays
// no part. A "player" entry takes its attributes in order, a later one of a name replacing an
// earlier one: "name" (text; "Empty" without) and "score" (an integer, or decimal digits with an
// optional leading '-'; 0 without). Other names are ignored. Names are compared exactly; the text
// reader gives them in lower case.
//
// What it refuses, one log line each: a "name" that is no text or a "score" that is neither an
// integer nor decimal text skips that attribute; a document that cannot be read whole (a broken
// binary form, a text-parse error, a tree cut short) gives two empty tables, as a missing file
// does.

#include <cstddef>
#include <cstdint>

#include "game/app/game_screen.h"
#include "game/gui/button.h"
#include "game/gui/label.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kScoresFileName = "scores.xml";  // in the user's folder

// One entry of a score table.
class ScoresItem final : public BaseClass {
 public:
  ScoresItem() = default;
  ~ScoresItem() override = default;

  static Handle<ScoresItem> Create() { return ::Create<ScoresItem>(); }

  int32_t score = 0;
  WString name{u"Empty"};
};

// The two tables of one document, in file order.
struct ScoresTables {
  ScoresTables() {
    normal.SetGrowStep(16);
    relax.SetGrowStep(16);
  }

  Array<Handle<ScoresItem>> normal{};
  Array<Handle<ScoresItem>> relax{};
};

// Reads a document in either form from memory; `source` names it in log lines. False, with a log
// line, when it cannot be read whole; `out` is then empty.
bool ReadScoresDocument(const void* data, size_t size, const String& source, ScoresTables& out);

class ScoresScreen final : public GameScreen {
 public:
  static constexpr float kScreenWidth = 1024.0f;
  static constexpr float kScreenHeight = 768.0f;

  ScoresScreen();
  ~ScoresScreen() override = default;

  // Reads the file and shows the normal table, Back disabled.
  void Init();
  // Reads "scores.xml" of the user's folder into the two tables.
  void LoadScores();
  // Empties the screen and lays it out for that table under that title.
  void ShowTable(const Array<Handle<ScoresItem>>& table, const WString& title);

  void OnBackButton(Handle<Button> button);
  void OnForwardButton(Handle<Button> button);
  void OnOkButton(Handle<Button> button);

  Array<Handle<ScoresItem>> normalScores{};
  Array<Handle<ScoresItem>> relaxScores{};
  Handle<Button> backButton{};
  Handle<Button> okButton{};
  Handle<Button> forwardButton{};
  Handle<Label> headerLabel{};
  Handle<Label> titleLabel{};
  float sideMargin = 50.0f;
  float lineGap = 25.0f;

 private:
  // A plain button on the screen with that caption and handler, its bottom lineGap above the foot;
  // the caller places it across.
  Handle<Button> AddButton(const WString& caption, void (ScoresScreen::*handler)(Handle<Button>));
};

}  // namespace Game
