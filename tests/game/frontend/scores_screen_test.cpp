// The scores screen: reading "scores.xml" in both forms (which table an entry joins, its
// attributes, values of the wrong kind, documents that cannot be read whole), and the screen in the
// booted game: its layout, the table switch and the way back to the main menu.

#include "game/frontend/scores_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/xml_bin_writer.h"
#include "game/app/game.h"
#include "tests/game/harness/game_harness.h"
#include "tests/support/test_support.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::ElementsAre;
using testing::IsEmpty;
using Entries = std::vector<std::pair<std::u16string, int32_t>>;

// Flattens a table to plain pairs in table order, so that whole tables compare with == and print
// readably on failure.
Entries EntriesOf(const Array<Handle<Game::ScoresItem>>& table) {
  Entries entries;
  for (const Handle<Game::ScoresItem>& item : table) entries.emplace_back(item->name.View(), item->score);
  return entries;
}

// Cases that leave out the last field expect no refused attribute.
struct ReadCase {
  const char* what;
  std::string document;
  Entries normal, relax;
  size_t skipped = 0;  // attributes refused with a log line
};

TEST(ScoresFile, EachPlayerJoinsTheTableOfTheLastTableElementBeforeIt) {
  const ReadCase cases[] = {
      {"the usual layout",
       R"(<scores><normal><player name="Ann" score="120"/><player name="Bob" score="80"/></normal>)"
       R"(<relax><player name="Cara" score="300"/></relax></scores>)",
       {{u"Ann", 120}, {u"Bob", 80}},
       {{u"Cara", 300}}},
      {"a player before any table is normal's",
       R"(<scores><player name="Ann" score="1"/><relax><player name="Bob" score="2"/></relax></scores>)",
       {{u"Ann", 1}},
       {{u"Bob", 2}}},
      {"a relax inside normal switches for the rest of normal's children",
       R"(<scores><normal><player name="A"/><relax/><player name="B"/></normal><player name="C"/></scores>)",
       {{u"A", 0}},
       {{u"B", 0}, {u"C", 0}}},
      {"without attributes: Empty and 0; others ignored",
       R"(<scores><player/><player rank="3"/></scores>)",
       {{u"Empty", 0}, {u"Empty", 0}},
       {}},
      {"a later attribute of a name wins; a negative score",
       R"(<s><player name="A" score="1" name="B" score="-5"/></s>)",
       {{u"B", -5}},
       {}},
      {"a score that is no decimal text is skipped, the name kept",
       R"(<s><player name="Ann" score="12x"/><player score="" name="Bob"/><player score="+3"/></s>)",
       {{u"Ann", 0}, {u"Bob", 0}, {u"Empty", 0}},
       {},
       2},
      {"no player at all", R"(<scores><normal/><relax/></scores>)", {}, {}},
  };
  // The log and the tables are made anew for each case, so neither entries nor lines carry over
  // from the one before.
  for (const ReadCase& c : cases) {
    testing_support::LogCapture log;
    Game::ScoresTables tables;
    // Success means the document was read to its end: it is also true when attributes were refused
    // or no player was found.
    EXPECT_TRUE(Game::ReadScoresDocument(c.document.data(), c.document.size(), "scores.xml", tables)) << c.what;
    EXPECT_EQ(EntriesOf(tables.normal), c.normal) << c.what;
    EXPECT_EQ(EntriesOf(tables.relax), c.relax) << c.what;
    // Counts every captured line, not just the refusals, so a case with 0 must also read without
    // logging anything else.
    EXPECT_EQ(log.Lines().size(), c.skipped) << c.what;
  }
}

TEST(ScoresFile, TheBinaryFormTakesIntegerScoresAndSkipsValuesOfTheWrongKind) {
  // Elements nest by call order, each EndElement closing the innermost open one, so both players
  // end up inside relax. The bytes are taken only after the root is closed.
  XmlBinWriter writer("scores.xml");
  writer.BeginElement("scores");
  writer.BeginElement("relax");
  writer.BeginElement("player");
  writer.WriteStringAttribute("name", WString(u"Ann"));
  writer.WriteIntAttribute("score", -7);
  writer.EndElement();
  writer.BeginElement("player");
  // A refused value leaves the default in place, so this player stays "Empty". The float score is
  // refused as well, but the text "9" written after it under the same name is accepted, because
  // the binary form takes decimal text as well as integers.
  writer.WriteIntAttribute("name", 5);          // no text
  writer.WriteFloatAttribute("score", 2.5f);    // no integer
  writer.WriteStringAttribute("score", WString(u"9"));
  writer.EndElement();
  writer.EndElement();
  writer.EndElement();
  const std::vector<uint8_t> bytes = writer.ToBytes();

  testing_support::LogCapture log;
  Game::ScoresTables tables;
  ASSERT_TRUE(Game::ReadScoresDocument(bytes.data(), bytes.size(), "scores.xml", tables));
  EXPECT_THAT(EntriesOf(tables.relax), ElementsAre(std::pair{std::u16string(u"Ann"), -7},
                                                   std::pair{std::u16string(u"Empty"), 9}));
  EXPECT_TRUE(tables.normal.IsEmpty());
  // One line for each refused value, in the order the attributes were written: first the name,
  // then the float score.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_THAT(log.Lines()[0], testing::HasSubstr("scores.xml: <player name>: skipped"));
  EXPECT_THAT(log.Lines()[1], testing::HasSubstr("scores.xml: <player score>: skipped"));
}

TEST(ScoresFile, ADocumentThatCannotBeReadWholeGivesTwoEmptyTables) {
  // The first two documents hold a complete player before they break, so a reader that filled the
  // tables as it went would leave Ann behind. The binary case gives its length because a plain C
  // string would end at the first zero byte; the eighth byte is the literal's own terminator.
  const std::pair<const char*, std::string> cases[] = {
      {"a text-parse error after an entry", R"(<scores><player name="Ann"/><player name=></scores>)"},
      {"cut short inside an element", R"(<scores><normal><player name="Ann"/>)"},
      {"a broken binary form", std::string("BIN\x01\x00\x00\x00", 8)},
  };
  for (const auto& [what, document] : cases) {
    testing_support::LogCapture log;
    Game::ScoresTables tables;
    EXPECT_FALSE(Game::ReadScoresDocument(document.data(), document.size(), "scores.xml", tables)) << what;
    EXPECT_TRUE(tables.normal.IsEmpty() && tables.relax.IsEmpty()) << what;
    EXPECT_TRUE(log.Contains("both tables are empty")) << what;
  }
}

// ---- The screen in the booted game.

class ScoresScreenGame : public GameHarness {
 protected:
  void BootToScores(const std::string& scores = {}) {
    // Written before Boot, because the game goes straight to this screen and it shows its table
    // from the start. An empty argument leaves the file out.
    if (!scores.empty()) PutUserFile(Game::kScoresFileName, scores);
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::ScoresScreen)));
    Step();
    // The cast gives null if another kind of screen came up, which the assertion turns into a
    // clear failure. Keeping the handle also keeps the screen alive while a test holds references
    // into it.
    screen_ = Handle<Game::ScoresScreen>::DynamicCast(Game::gGame->currentScreen);
    ASSERT_TRUE(screen_) << "screen 1001 is the scores screen";
  }
  // Lets go of the screen before the harness takes the game down, so the test's handle does not
  // keep it alive past that point.
  void TearDown() override {
    screen_ = nullptr;
    GameHarness::TearDown();
  }
  Game::ScoresScreen& Screen() { return *screen_; }
  // Uses the button's position as it stands, with no parents added, as the buttons here are placed
  // in view coordinates.
  void ClickOn(const Game::Button& button) {
    const int x = static_cast<int>(button.x + button.width / 2), y = static_cast<int>(button.y + button.height / 2);
    Move(x, y);
    Step();
    Click(x, y);
    Step();
  }
  // The labels on the screen after the header and the title: name, score, name, score, ...
  std::vector<Handle<Game::Label>> RowLabels() {
    std::vector<Handle<Game::Label>> labels;
    for (const Handle<Game::GameObject>& object : Screen().objects) {
      const Handle<Game::Label> label = Handle<Game::Label>::DynamicCast(object);
      // A row label is known only by being neither of the two named labels, so any further label
      // put on this screen would be counted as part of a row.
      if (label && label != Screen().headerLabel && label != Screen().titleLabel) labels.push_back(label);
    }
    // Works because both labels of a row have the same y and the name lies left of the score;
    // labels at different heights would break the pairs the tests rely on.
    std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) {
      return a->y != b->y ? a->y < b->y : a->x < b->x;  // draw order sorts the list: back to rows
    });
    return labels;
  }
  static std::u16string Text(const char* key) { return std::u16string(Game::gGame->stringsInfo.GetText(key).View()); }

 private:
  Handle<Game::ScoresScreen> screen_;
};

TEST_F(ScoresScreenGame, ShowsTheNormalTableFirstAndSwitchesWithTheButtons) {
  std::string file = "<scores><normal>";
  // Scores rise from 0 to 19 in file order, so a screen that sorted by score would show N19 first
  // and fail the row checks.
  for (int i = 0; i < 20; ++i) {
    file += "<player name=\"N" + std::to_string(i) + "\" score=\"" + std::to_string(i) + "\"/>";
  }
  file += R"(</normal><relax><player name="Ann" score="-5"/><player/></relax></scores>)";
  ASSERT_NO_FATAL_FAILURE(BootToScores(file));
  Game::ScoresScreen& s = Screen();

  // Header and title centred in red, the title right under the header; the buttons' bottoms 25
  // above the foot: Back 50 from the left, OK centred, Forward 50 from the right.
  const Game::Label& header = *s.headerLabel;
  const Game::Label& title = *s.titleLabel;
  EXPECT_EQ(header.Text, Text("scores header"));
  EXPECT_EQ((Point{header.x, header.y}), (Point{(1024 - header.width) / 2, 25}));
  EXPECT_EQ(title.Text, Text("mode normal"));
  // The header starts at 25, so header.height + 25 is its lower edge and the title follows without
  // a gap.
  EXPECT_EQ((Point{title.x, title.y}), (Point{(1024 - title.width) / 2, header.height + 25}));
  EXPECT_EQ(header.TextColor, (Color{255, 0, 0, 255}));
  for (const Game::Button* b : {s.backButton.Get(), s.okButton.Get(), s.forwardButton.Get()}) {
    EXPECT_EQ(b->y + b->height, 768 - 25.0f);
  }
  EXPECT_EQ(s.backButton->x, 50.0f);
  EXPECT_EQ(s.okButton->x, (1024 - s.okButton->width) / 2);
  EXPECT_EQ(s.forwardButton->x + s.forwardButton->width, 1024 - 50.0f);
  EXPECT_EQ(s.backButton->Caption, u"Back");
  EXPECT_EQ(s.okButton->Caption, Text("button ok"));
  EXPECT_EQ(s.forwardButton->Caption, u"Forward");
  EXPECT_EQ(s.backButton->Enabled, 0);
  EXPECT_EQ(s.forwardButton->Enabled, 1);

  // Twenty rows in file order, running on under the buttons: names in black 50 from the left,
  // scores in red 50 from the right.
  std::vector<Handle<Game::Label>> rows = RowLabels();
  // Two labels for each of the twenty entries.
  ASSERT_EQ(rows.size(), 40u);
  // The first row starts 50 below the title's top; each next one follows 25 below the taller label
  // of the row before it.
  float top = title.y + 50;
  for (size_t i = 0; i < 20; ++i) {
    const Game::Label &name = *rows[2 * i], &score = *rows[2 * i + 1];
    EXPECT_EQ(name.Text, u"N" + std::u16string(WString::FromInt(static_cast<int32_t>(i)).View())) << i;
    EXPECT_EQ((Point{name.x, name.y}), (Point{50, top})) << i;
    EXPECT_EQ(score.x + score.width, 1024 - 50.0f) << i;
    EXPECT_EQ(score.TextColor, (Color{255, 0, 0, 255}));
    EXPECT_EQ(name.TextColor, (Color{0, 0, 0, 255}));
    top += 25 + std::max(name.height, score.height);
  }
  // The last row lies lower than the OK button's top, so the table is neither cut off nor split
  // into pages.
  EXPECT_GT(rows.back()->y, s.okButton->y);

  ClickOn(*s.backButton);
  EXPECT_EQ(s.titleLabel->Text, Text("mode normal")) << "Back is disabled while the normal table shows";
  EXPECT_EQ(RowLabels().size(), 40u);

  ClickOn(*s.forwardButton);
  EXPECT_EQ(s.titleLabel->Text, Text("mode relax"));
  rows = RowLabels();
  // Two entries make four labels, so the forty of the normal table must be gone from the screen
  // and not just hidden. The second entry has no attributes and shows the defaults.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]->Text, u"Ann");
  EXPECT_EQ(rows[1]->Text, u"-5");
  EXPECT_EQ(rows[2]->Text, u"Empty");
  EXPECT_EQ(rows[3]->Text, u"0");
  EXPECT_EQ(s.backButton->Enabled, 1);
  EXPECT_EQ(s.forwardButton->Enabled, 0);

  // Going back rebuilds the normal table in full and swaps which button is enabled, so the switch
  // works both ways.
  ClickOn(*s.backButton);
  EXPECT_EQ(s.titleLabel->Text, Text("mode normal"));
  EXPECT_EQ(RowLabels().size(), 40u);
  EXPECT_EQ(s.backButton->Enabled, 0);
  EXPECT_EQ(s.forwardButton->Enabled, 1);

  ClickOn(*s.okButton);
  // The click only requests the change: the new screen is pending first and becomes current in a
  // later step, hence the bounded wait that follows.
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::MainMenu);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->currentScreen->kind == Game::ScreenKind::MainMenu; }, 60,
                       "the main menu"));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(ScoresScreenGame, WithoutAFileOnlyTheHeaderTheTitleAndTheButtonsShow) {
  ASSERT_NO_FATAL_FAILURE(BootToScores());
  // The header, the title and the three buttons; a placeholder row or message would raise the
  // count.
  EXPECT_EQ(Screen().objects.Count(), 5);
  EXPECT_TRUE(RowLabels().empty());
  EXPECT_EQ(Screen().titleLabel->Text, Text("mode normal"));
  // A missing file is reported in the log but is not an error, so the error list checked next
  // stays empty.
  EXPECT_THAT(LogLines(), testing::Contains(testing::HasSubstr("no scores.xml to read")));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
