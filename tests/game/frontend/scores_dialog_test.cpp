// The scores dialog in the booted game on the sample campaign: its layout, the ranking of the
// profiles in each mode, the arrows and the keys, showing it again as it was left, and the list
// field it draws under its rows.

#include "game/frontend/scores_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/sys_keys.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/frontend/main_menu.h"
#include "presentation/sprite_animation.h"
#include "runtime/geometry.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::DrawLog;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::ElementsAre;
using testing::IsEmpty;

// NearestPixel's result goes back to float so that it compares exactly with the float positions
// and sizes of the controls.
float Rounded(float v) { return static_cast<float>(NearestPixel(v)); }

// A profile with the experience of each mode.
std::string Profile(const std::string& name, int relax, int normal, int hardcore, int mode = 1) {
  // The attribute is spelled "expirience" and has to stay so, as it is the name under which the
  // players file carries the points. The name is pasted in unescaped, so pass none with a quote,
  // an ampersand or an angle bracket. Mode defaults to 1, normal.
  return "<player name=\"" + name + "\" fullscreen=\"0\" selectedmode=\"" + std::to_string(mode) +
         "\"><relaxstats expirience=\"" + std::to_string(relax) + "\"/><normalstats expirience=\"" +
         std::to_string(normal) + "\"/><hardcorestats expirience=\"" + std::to_string(hardcore) + "\"/></player>";
}

// Drives the dialog as a player would, through the menu's own button and real clicks, then reads
// the result from the dialog's public fields. Helpers that assert return only from themselves on
// failure, so the tests wrap those calls in ASSERT_NO_FATAL_FAILURE.
class ScoresDialogGame : public GameHarness {
 protected:
  // The game at its main menu with those profiles, the first one current.
  void BootToMenu(const std::string& profiles) {
    // The file has to be in place before Boot, since the profiles are expected once the menu
    // stands. An empty string writes no file at all, which is the first-run case.
    if (!profiles.empty()) PutUserFile("players.xml", "<players>" + profiles + "</players>");
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::MainMenu)));
    Step();
    ASSERT_TRUE(Game::gGame->mainMenu);
  }
  static Game::MainMenu& Menu() { return *Game::gGame->mainMenu; }
  // Valid only after OpenScores has succeeded: the menu's handle is dereferenced here without a
  // check.
  static Game::ScoresDialog& Dialog() { return *Menu().scoresDialog; }

  // The step between moving and clicking gives the game a frame with the pointer already over the
  // control, and the last step lets it act on the click, so callers can check the outcome at once.
  // The casts drop any fraction of a pixel.
  void ClickAt(Point p) {
    Move(static_cast<int>(p.x), static_cast<int>(p.y));
    Step();
    Click(static_cast<int>(p.x), static_cast<int>(p.y));
    Step();
  }
  // The centre of a control on the screen, its parents' places added.
  void ClickOn(const Game::Control& control) {
    Point p{control.x + control.width / 2, control.y + control.height / 2};
    // A control's place is relative to its parent, so every ancestor's place is added. The left
    // arrow, 75 across in a dialog at 229, is clicked at 304 plus half its width.
    for (Handle<Game::Control> up = control.GetParent(); up; up = up->GetParent()) p = {p.x + up->x, p.y + up->y};
    ClickAt(p);
  }
  void OpenScores() {
    Handle<Game::Button> button;
    for (const Handle<Game::GameObject>& object : Menu().objects) {
      // The button is found by its translated caption, so the test depends on neither its position
      // nor its index. Objects that are no buttons cast to null and are passed over, and without a
      // match the handle stays null for the assertion below.
      const Handle<Game::Button> b = Handle<Game::Button>::DynamicCast(object);
      if (b && b->Caption == Game::gGame->stringsInfo.GetText("button scores")) button = b;
    }
    ASSERT_TRUE(button) << "the menu has a scores button";
    ClickOn(*button);
    ASSERT_TRUE(Menu().scoresDialog && Dialog().Opened);
  }

  // Row i as "name score".
  static std::u16string Row(int32_t i) {
    // An unused row has a dash in both labels and so reads "- -".
    return std::u16string(Dialog().nameLabels[i]->Text.View()) + u" " +
           std::u16string(Dialog().scoreLabels[i]->Text.View());
  }
  static std::vector<std::u16string> Rows() {
    std::vector<std::u16string> rows;
    for (int32_t i = 0; i < Game::ScoresDialog::kRowCount; ++i) rows.push_back(Row(i));
    return rows;
  }
  // Which titles show, relax to hardcore.
  static std::vector<int> TitlesShown() {
    std::vector<int> shown;
    for (const Handle<Game::Label>& title : Dialog().modeLabels) shown.push_back(title->TextShown);
    return shown;
  }
};

TEST(ScoresDialogLayout, ChildrenAreCentredToWholePixelsHalvesDown) {
  struct Case {
    float width, left;
  };
  // The exact left for 300 is (565 - 300) / 2 = 132.5, which must become 132, and 302 gives 131.5
  // and so 131. Width 301 divides evenly to 132, and an empty child lands at 282 from 282.5.
  for (const Case c : {Case{300, 132}, Case{301, 132}, Case{302, 131}, Case{565, 0}, Case{0, 282}}) {
    EXPECT_EQ(Game::ScoresDialog::CentredLeft(c.width), c.left) << c.width;
  }
}

TEST_F(ScoresDialogGame, LaysOutItsChildrenAndRanksTheProfilesOfTheCurrentMode) {
  // Ann comes first and is thus the current profile, and her mode 0 makes the dialog open on
  // relax. Her 40 points equal Cara's, which sets up the tie checked below.
  ASSERT_NO_FATAL_FAILURE(
      BootToMenu(Profile("Ann", 40, 0, 0, 0) + Profile("Bob", 250, 5, 0) + Profile("Cara", 40, 7, 0)));
  ASSERT_NO_FATAL_FAILURE(OpenScores());
  Game::ScoresDialog& d = Dialog();
  EXPECT_EQ(Game::gGame->focusedObject.Index(), d.selfIndex);
  EXPECT_EQ(d.isModal, 1);

  // The dialog is centred in the 1024 by 768 view with halves dropped: (1024 - 565) / 2 = 229.5
  // gives 229, and (768 - 485) / 2 = 141.5 gives 141.
  EXPECT_THAT((std::vector<float>{d.x, d.y, d.width, d.height}), ElementsAre(229, 141, 565, 485));
  EXPECT_THAT((std::vector<float>{d.listRect.x, d.listRect.y, d.listRect.width, d.listRect.height}),
              ElementsAre(50, 135, 475, 275));
  const Game::Label& header = *d.headerLabel;
  EXPECT_EQ(header.Text, Game::gGame->stringsInfo.GetText("scores header"));
  EXPECT_EQ((Point{header.x, header.y}), (Point{Rounded((565 - header.width) / 2), 20}));
  EXPECT_EQ(header.TextColor, (Color{255, 255, 255, 255}));
  for (const Handle<Game::Label>& title : d.modeLabels) {
    EXPECT_EQ((Point{title->x, title->y}), (Point{Rounded((565 - title->width) / 2), 85}));
    EXPECT_EQ(title->TextColor, (Color{78, 31, 3, 255}));
  }
  EXPECT_EQ(d.modeLabels[2]->Text, Game::gGame->stringsInfo.GetText("mode hardcore"));
  const Game::Button &left = *d.previousButton, &right = *d.nextButton, &ok = *d.okButton;
  EXPECT_EQ((Point{left.x, left.y}), (Point{75, 80}));
  // The right arrow's far edge keeps the same 75 from the dialog's right side as the left arrow
  // has from its left.
  EXPECT_EQ((Point{right.x, right.y}), (Point{Rounded(565 - 75 - right.width), 80}));
  EXPECT_EQ(left.NormalImage->flipX, 0);
  EXPECT_EQ(right.NormalImage->flipX, 1) << "the left arrow's pictures mirrored";
  EXPECT_TRUE(left.Caption.IsEmpty() && right.Caption.IsEmpty());
  // Here the difference is rounded before it is halved, so an odd difference keeps its half pixel:
  // a width of 200 would give 365 / 2 = 182.5. The header and the titles are rounded after
  // halving.
  EXPECT_EQ((Point{ok.x, ok.y}), (Point{Rounded(565 - ok.width) / 2, 430}));
  EXPECT_EQ(ok.Caption, Game::gGame->stringsInfo.GetText("button ok"));

  // Ann's mode, relax: Bob's 250 first, then the two 40s in either order, then seven empty rows;
  // each row as tall as its taller label, names 15 inside the list's left, scores 15 inside its
  // right.
  EXPECT_EQ(d.mode, 0);
  EXPECT_THAT(TitlesShown(), ElementsAre(1, 0, 0));
  EXPECT_EQ(left.Enabled, 0);
  EXPECT_EQ(right.Enabled, 1);
  std::vector<std::u16string> rows = Rows();
  EXPECT_EQ(rows[0], u"Bob 250");
  // The order of equal scores is left open, so only the set of these two rows is compared.
  EXPECT_THAT((std::vector<std::u16string>{rows[1], rows[2]}), testing::UnorderedElementsAre(u"Ann 40", u"Cara 40"));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), u"- -"), 7);
  // Runs down the list as the dialog's own layout must: 15 below the list's top for the first row,
  // so y is 150, then on by the taller label of each row with no gap between rows.
  float offset = 15;
  for (int32_t i = 0; i < Game::ScoresDialog::kRowCount; ++i) {
    const Game::Label &name = *d.nameLabels[i], &score = *d.scoreLabels[i];
    EXPECT_EQ((Point{name.x, name.y}), (Point{65, 135 + offset})) << i;
    // Scores are aligned by their right edge, at 50 + 475 - 15 = 510, so the check adds the
    // label's width, which varies with the digits.
    EXPECT_EQ((Point{score.x + score.width, score.y}), (Point{510, 135 + offset})) << i;
    offset += std::max(name.height, score.height);
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(ScoresDialogGame, TheArrowsStepThroughTheModesWithinRelaxToHardcore) {
  // Bob leads in relax and normal but Ann in hardcore, so the rows show whether the ranking
  // follows the mode on display or is merely kept from the one before.
  ASSERT_NO_FATAL_FAILURE(BootToMenu(Profile("Ann", 1, 10, 300, 0) + Profile("Bob", 2, 20, 100)));
  ASSERT_NO_FATAL_FAILURE(OpenScores());
  Game::ScoresDialog& d = Dialog();
  ClickOn(*d.previousButton);
  EXPECT_EQ(d.mode, 0) << "the left arrow is disabled on relax";
  EXPECT_THAT(Rows(), testing::IsSupersetOf({u"Bob 2", u"Ann 1"}));

  ClickOn(*d.nextButton);
  EXPECT_EQ(d.mode, 1);
  EXPECT_THAT(TitlesShown(), ElementsAre(0, 1, 0));
  EXPECT_EQ(d.previousButton->Enabled, 1);
  EXPECT_EQ(d.nextButton->Enabled, 1);
  EXPECT_EQ(Row(0), u"Bob 20");
  EXPECT_EQ(Row(1), u"Ann 10");

  ClickOn(*d.nextButton);
  EXPECT_EQ(d.mode, 2);
  EXPECT_THAT(TitlesShown(), ElementsAre(0, 0, 1));
  // Read one step after the click, so a fade between the titles would still show here as a value
  // between 0 and 1.
  EXPECT_EQ(d.modeLabels[0]->Alpha, 0.0f) << "titles change at once";
  EXPECT_EQ(d.modeLabels[2]->Alpha, 1.0f);
  EXPECT_EQ(d.nextButton->Enabled, 0);
  EXPECT_EQ(Row(0), u"Ann 300");
  EXPECT_EQ(Row(1), u"Bob 100");
  EXPECT_EQ(Row(2), u"- -");
  ClickOn(*d.nextButton);
  EXPECT_EQ(d.mode, 2) << "nor the right one on hardcore";

  // Stepping back has to rank again for normal: had hardcore's rows stayed, Ann would still lead.
  ClickOn(*d.previousButton);
  EXPECT_EQ(d.mode, 1);
  EXPECT_EQ(Row(0), u"Bob 20");
}

TEST_F(ScoresDialogGame, TwelveProfilesShowTheTenWithTheMostExperience) {
  std::string profiles;
  // As 7 and 12 share no factor, (i * 7) % 12 takes each value from 0 to 11 once: the profiles get
  // 0, 70, 20, 90, 40, 110 and so on. All scores differ, so the ranking is unique, and the file
  // order is not already sorted.
  for (int i = 0; i < 12; ++i) profiles += Profile("P" + std::to_string(i), 0, (i * 7) % 12 * 10, 0);
  ASSERT_NO_FATAL_FAILURE(BootToMenu(profiles));
  ASSERT_NO_FATAL_FAILURE(OpenScores());
  std::vector<std::u16string> expected;
  // From 110 down to 20 is ten scores, which leaves out P0 with 0 and P7 with 10. The inner loop
  // finds the one profile holding each score, so the first expected row is "P5 110".
  for (int score = 110; score >= 20; score -= 10) {
    for (int i = 0; i < 12; ++i) {
      if ((i * 7) % 12 * 10 == score) expected.push_back(u"P" + std::u16string(WString::FromInt(i).View()) + u" " +
                                                         std::u16string(WString::FromInt(score).View()));
    }
  }
  EXPECT_EQ(Rows(), expected);
}

TEST_F(ScoresDialogGame, OpensOnNormalWithoutACurrentProfileOrWithAModeOutOfRange) {
  ASSERT_NO_FATAL_FAILURE(BootToMenu(""));  // a first run: no profile
  struct Case {
    const char* what;
    bool profile;  // a current profile
    int32_t selectedMode;
    int32_t mode;  // the dialog's
  };
  for (const Case c : {Case{"no profile", false, 0, 1}, Case{"mode 7", true, 7, 1}, Case{"mode -1", true, -1, 1},
                       Case{"hardcore", true, 2, 2}}) {
    // The player is made current but never appended to the game's players, so there is nobody to
    // rank and each row must show dashes whatever the mode. In the first case the handle is null
    // and selectedMode goes unused.
    Game::gGame->currentPlayer = c.profile ? Game::Player::Create() : Handle<Game::Player>();
    if (c.profile) Game::gGame->currentPlayer->selectedMode = static_cast<Game::GameMode>(c.selectedMode);
    // Created directly, not through the menu, because the menu keeps a single dialog while each
    // case needs one that picks its mode afresh from the current player.
    const Handle<Game::ScoresDialog> dialog = Game::ScoresDialog::Create();
    EXPECT_EQ(dialog->mode, c.mode) << c.what;
    for (int32_t i = 0; i < Game::ScoresDialog::kRowCount; ++i) {
      EXPECT_EQ(dialog->nameLabels[i]->Text, u"-") << c.what;
      EXPECT_EQ(dialog->scoreLabels[i]->Text, u"-") << c.what;
    }
  }
  Game::gGame->currentPlayer = nullptr;
}

TEST_F(ScoresDialogGame, EnterOrEscapeHideItAndItComesBackAsItWasLeft) {
  ASSERT_NO_FATAL_FAILURE(BootToMenu(Profile("Ann", 5, 50, 0)));
  ASSERT_NO_FATAL_FAILURE(OpenScores());
  Game::ScoresDialog& d = Dialog();
  const int32_t made = d.selfIndex;
  EXPECT_EQ(d.mode, 1);
  // Leaves the dialog on relax, away from the profile's own normal, so that reopening can tell a
  // remembered mode from one chosen anew.
  ClickOn(*d.previousButton);
  EXPECT_EQ(Row(0), u"Ann 5");

  for (const int32_t key : {int32_t{'A'}, int32_t{vk::kSpace}, int32_t{vk::kDown}}) {
    Key(key);
    Step();
    EXPECT_TRUE(d.Opened) << key;
  }
  d.okButton->Enabled = 0;
  Key(vk::kReturn);
  Step();
  EXPECT_TRUE(d.Opened) << "keys close only while OK is enabled";
  d.okButton->Enabled = 1;
  Key(vk::kReturn);
  Step();
  EXPECT_FALSE(d.Opened);
  EXPECT_FALSE(Game::gGame->focusedObject);

  // A new profile meanwhile: shown again, the dialog keeps its mode and its rows.
  const Handle<Game::Player> bea = Game::Player::Create();
  bea->name = WString(u"Bea");
  // Entry 0 of the stats is relax, the mode the dialog was left on. With 900 points Bea would take
  // the first row from Ann's 5 if reopening ranked the profiles again.
  bea->stats.At(0)->experiencePoints = 900;
  Game::gGame->players.Append(bea);
  ASSERT_NO_FATAL_FAILURE(OpenScores());
  // The same index shows that the second opening reused the object, which is also why the
  // reference d may still be used here.
  EXPECT_EQ(Dialog().selfIndex, made) << "made once per menu";
  EXPECT_EQ(d.mode, 0);
  EXPECT_EQ(Row(0), u"Ann 5");
  EXPECT_EQ(Row(1), u"- -");
  Key(vk::kEscape);
  Step();
  EXPECT_FALSE(d.Opened);

  ASSERT_NO_FATAL_FAILURE(OpenScores());
  ClickOn(*d.okButton);
  EXPECT_FALSE(d.Opened);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(ScoresDialogGame, DrawsTheListFieldInNinePiecesUnderItsRows) {
  ASSERT_NO_FATAL_FAILURE(BootToMenu(Profile("Ann", 5, 50, 0)));
  ASSERT_NO_FATAL_FAILURE(OpenScores());
  Step(30);  // fully shown
  const Game::ScoresDialog& d = Dialog();
  const SpriteAnimation& corner = *d.field.Corner->spriteAnimation;
  const float cw = Rounded(corner.boxWidth), ch = Rounded(corner.boxHeight);
  const float bh = Rounded(d.field.Border->spriteAnimation->boxHeight);
  // The list's rectangle in screen coordinates, the dialog's place plus the list's own: the left
  // is 279 and the top 276.
  const float L = 229 + 50, T = 141 + 135, W = 475, H = 275;
  struct Piece {
    QuadRect rect;
    float angle;
    Point pivot;
  };
  const Point centre{0.5f, 0.5f}, origin{0.0f, 0.0f};
  // In drawing order: the corners clockwise from the top left, the top, right, bottom and left
  // borders, then the background. One corner and one border picture serve all sides by rotation.
  // The side borders are laid out lying down, H - 2 * ch long, and turned a quarter about their
  // own origin, so their rectangles name the point they turn on: the right one hangs down from the
  // top right, the left one rises from the bottom left.
  const Piece expected[] = {
      {{L, T, cw, ch}, 0.0f, centre},
      {{L + W - cw, T, cw, ch}, kPi / 2, centre},
      {{L + W - cw, T + H - ch, cw, ch}, kPi, centre},
      {{L, T + H - ch, cw, ch}, -kPi / 2, centre},
      {{L + cw, T, W - 2 * cw, bh}, 0.0f, centre},
      {{L + W, T + ch, H - 2 * ch, bh}, kPi / 2, origin},
      {{L + cw, T + H - ch, W - 2 * cw, bh}, kPi, centre},
      {{L, T + H - ch, H - 2 * ch, bh}, -kPi / 2, origin},
      {{L + cw, T + ch, W - 2 * cw, H - 2 * ch}, 0.0f, origin},
  };
  const std::vector<DrawLog::Quad>& quads = Draws().Quads();
  const auto first = std::find_if(quads.begin(), quads.end(), [&](const DrawLog::Quad& q) {
    return q.rect.x == L && q.rect.y == T && q.rect.width == cw && q.rect.height == ch && q.angle == 0.0f;
  });
  // Also guards the indexing below: if no corner was found the distance is 0, and neither first[i]
  // nor first + 9 would be valid.
  ASSERT_GE(quads.end() - first, 9) << "a top-left corner at the list's corner, eight more pieces after it";
  for (int i = 0; i < 9; ++i) {
    const DrawLog::Quad& q = first[i];
    const Piece& e = expected[i];
    EXPECT_THAT((std::vector<float>{q.rect.x, q.rect.y, q.rect.width, q.rect.height, q.angle, q.pivot.x, q.pivot.y}),
                ElementsAre(e.rect.x, e.rect.y, e.rect.width, e.rect.height, e.angle, e.pivot.x, e.pivot.y))
        << "piece " << i;
    EXPECT_EQ(q.colour, (Color{255, 255, 255, 255})) << "piece " << i;
  }
  // The rows, in the default font, come after it.
  const auto row = std::find_if(first + 9, quads.end(), [&](const DrawLog::Quad& q) {
    // The limit on y keeps out the header and the mode titles, which at 20 and 85 inside the
    // dialog lie above the list's top.
    return q.image.find("fonts\\font") != std::string::npos && q.rect.y >= T;
  });
  EXPECT_NE(row, quads.end());
}

}  // namespace
