// Buttons and labels: clicks as press and release inside, the click sound, disabled buttons,
// templates with missing pictures, the menu caption, the label's size and fade, and a label kept
// to a number of lines.

#include "game/gui/button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gui/label.h"
#include "game/gui/text_info.h"
#include "runtime/error.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::SeenQuad;
using widget_test::WidgetTest;

// Each test builds a button or label, drives it, and compares what comes out with exact numbers.
// Input goes in through the fixture's press, move and release helpers, and bound buttons report
// back to an owner that lists clicks, enters and leaves by handle index. Drawing goes through a
// shared batcher and is read either as recorded quads or as vertices still queued, six to a
// picture or glyph. The owner's lists, the sound count, the quads and the queue outlast a single
// step, so the tests clear them, flush them or compare differences before looking again.
constexpr Color kWhite{255, 255, 255, 255};

// ---- Clicks.

TEST_F(WidgetTest, AClickIsAPressAndAReleaseInsideTheButton) {
  struct Step {
    char what;  // 'P' press, 'M' move while held, 'R' release
    Point at;
    int pressed;  // the button's Pressed after the step
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    size_t clicks;
    // Counted at the press and not at the click, so a press that is dragged out gives one sound
    // and no click.
    int sounds;
  };
  // The button is 150 x 46 at (100, 100), so its bottom-right corner is (250, 146). The rectangle
  // is half open: a release exactly there must not count as a click.
  const Point in{120, 110}, out{400, 400}, edge{250, 146};  // edge: x + width, y + height
  const Case cases[] = {
      {"press and release inside", {{'P', in, 1}, {'R', in, 0}}, 1, 1},
      {"press, drag out, release outside", {{'P', in, 1}, {'M', out, 0}, {'R', out, 0}}, 0, 1},
      {"out and back inside", {{'P', in, 1}, {'M', out, 0}, {'M', in, 1}, {'R', in, 0}}, 1, 1},
      {"the right and bottom edges are outside", {{'P', in, 1}, {'M', edge, 0}, {'R', edge, 0}}, 0, 1},
      {"a press elsewhere released inside", {{'P', out, 0}, {'R', in, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new button for each case starts with no press held over. It is removed at the end of the
    // loop because the next one stands at the same place and must be the one that gets the press.
    const Handle<Game::Button> button = AddButton(Game::kDialogButtonFolder, 100, 100);
    owner->clicks.clear();
    const int32_t soundsBefore = SoundsPlayed();
    for (const Step& s : c.steps) {
      if (s.what == 'P') Press(s.at);
      if (s.what == 'M') MoveHeld(s.at);
      if (s.what == 'R') Release(s.at);
      // Checked after every step, not just at the end: dragging out lifts the button, yet the
      // press is remembered, so coming back inside while held pushes it down again.
      EXPECT_EQ(button->Pressed, s.pressed) << s.what;
    }
    EXPECT_EQ(owner->clicks.size(), c.clicks);
    // Cases without a click leave the list empty, and reading its first element would then be
    // undefined.
    if (!owner->clicks.empty()) {
      EXPECT_EQ(owner->clicks[0], button.Index()) << "called with the button's handle";
    }
    EXPECT_EQ(SoundsPlayed() - soundsBefore, c.sounds) << "\"button_click\" at each press of the button";
    screen->RemoveObject(button);
  }
}

TEST_F(WidgetTest, AButtonFadesItsPressedAndOverPicturesInASixthOfASecond) {
  const Handle<Game::Button> button = AddButton(Game::kDialogButtonFolder, 100, 100);
  Press({120, 110});
  // The fade runs at 6 per second: 1/12 s gives 0.5, a second 1/12 s gives 1, and after the
  // release 1/6 s takes it all the way back to 0.
  button->Update(1.0f / 12);
  EXPECT_FLOAT_EQ(button->PressFade, 0.5f);
  EXPECT_FLOAT_EQ(button->OverFade, 0.5f) << "the hover pass before the press marked it hovered";
  button->Update(1.0f / 12);
  EXPECT_FLOAT_EQ(button->PressFade, 1.0f);
  Release({120, 110});
  button->Update(1.0f / 6);
  EXPECT_FLOAT_EQ(button->PressFade, 0.0f);
}

TEST_F(WidgetTest, ADisabledButtonNeverSoundsNorClicksYetHearsTheEnterAndLeave) {
  // Inside a control, where the routing reaches it whatever its flags.
  const Handle<Game::Control> panel = Create<Game::Control>();
  panel->SetPosition({100, 100});
  panel->width = 400;
  panel->acceptsInput = 1;
  screen->AddObject(panel);
  const Handle<Game::Button> button = panel->Children.Add(Game::CreateDialogButton());
  // Binding ties the button's events to the owner; the lists checked below stay empty for an
  // unbound button, whatever it does.
  Bind(*button);
  button->SetPosition({50, 20});
  button->Enabled = 0;
  // An update follows each change of Enabled before acceptsInput is read, here and again when the
  // button is enabled below.
  button->Update(0.017f);
  EXPECT_EQ(button->acceptsInput, 0) << "a screen no longer hits it";

  const int32_t sounds = SoundsPlayed();
  // The button's place is relative to its panel: 100 + 50 and 100 + 20 put its corner at (150,
  // 120), so this point lies 20 and 10 pixels inside it.
  Click({170, 130});
  EXPECT_EQ(button->Pressed, 0);
  EXPECT_TRUE(owner->clicks.empty());
  EXPECT_EQ(SoundsPlayed(), sounds);
  EXPECT_EQ(owner->entered, std::vector<int32_t>{button.Index()}) << "the hover pass still tells it";
  // This point is outside the button whether it is read from the panel's corner or from the
  // screen's, so the hover must end.
  panel->OnHover({500, 10});
  EXPECT_EQ(owner->left, std::vector<int32_t>{button.Index()});

  button->Enabled = 1;
  button->Update(0.017f);
  EXPECT_EQ(button->acceptsInput, 1);
  Click({170, 130});
  EXPECT_EQ(owner->clicks, std::vector<int32_t>{button.Index()});
}

TEST_F(WidgetTest, AToggleLatchesOnAClickAndUnlatchesOnTheNextClickInside) {
  const Handle<Game::Button> toggle = Create<Game::Button>(String(Game::kDialogButtonFolder), 1, 0);
  toggle->SetPosition({100, 100});
  Bind(*toggle);
  screen->AddObject(toggle);
  const Point in{120, 110}, out{400, 400};
  struct Step {
    const char* what;
    std::vector<Point> path;  // press at the first point, moves to the middle ones, release at the last
    int toggled, pressed;
    size_t clicks;
  };
  // The steps share one toggle and run in order, each starting from the state the last one left.
  // The click counts are therefore running totals: 1, 1, 2, 2.
  const Step steps[] = {
      {"a click latches and stays down", {in, in}, 1, 1, 1},
      {"a release outside leaves it latched", {in, out, out}, 1, 1, 1},
      {"the next click inside unlatches", {in, in}, 0, 0, 2},
      {"dragged out before the release: no latch", {in, out, out}, 0, 0, 2},
  };
  int32_t sounds = SoundsPlayed();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Press(s.path.front());
    // Stops before the last point, which belongs to the release. A path of two points makes no
    // move at all, and one of three makes exactly one.
    for (size_t i = 1; i + 1 < s.path.size(); ++i) MoveHeld(s.path[i]);
    Release(s.path.back());
    EXPECT_EQ(toggle->Toggled, s.toggled);
    EXPECT_EQ(toggle->Pressed, s.pressed);
    EXPECT_EQ(owner->clicks.size(), s.clicks);
    // The expected count goes up by one per step, and its final value is the base for the silent
    // click on the disabled toggle below.
    EXPECT_EQ(SoundsPlayed(), ++sounds) << "every press sounds, latched or not";
  }
  toggle->Enabled = 0;
  Click(in);
  EXPECT_EQ(SoundsPlayed(), sounds) << "a disabled toggle stays silent";
  EXPECT_EQ(toggle->Toggled, 0);
}

TEST_F(WidgetTest, OverAndPressedCaptionsTakeTheirGradientsAndTheBatchersAreRestored) {
  const Handle<Game::Button> button = AddButton(Game::kDialogButtonFolder, 100, 100);
  // A single letter gives one glyph quad per layer, which keeps the indices used below fixed.
  button->Caption = u"a";
  button->OverFade = 0.5f;
  button->PressFade = 1.0f;

  // Mode and colours that differ from those the captions use, so a gradient left behind by the
  // button would show.
  batcher->gradientMode = QuadBatcher::kGradientHorizontal;
  batcher->gradientFrom = Color{1, 2, 3, 4};
  batcher->gradientTo = Color{5, 6, 7, 8};
  ClearQuads();
  button->Draw(*batcher);
  EXPECT_EQ(batcher->gradientMode, QuadBatcher::kGradientHorizontal) << "the caller's gradient restored";
  EXPECT_EQ(batcher->gradientFrom, (Color{1, 2, 3, 4}));
  EXPECT_EQ(batcher->gradientTo, (Color{5, 6, 7, 8}));

  // The layers: picture, emboss and glyph; over picture, glyph; pressed picture, glyph.
  const std::vector<SeenQuad>& q = Quads();
  ASSERT_EQ(q.size(), 7u);
  const SeenQuad& over = q[4];
  EXPECT_EQ(over.gradientMode, QuadBatcher::kGradientVertical);
  EXPECT_EQ(over.gradientFrom, (Color{99, 24, 17, 255}));
  EXPECT_EQ(over.gradientTo, (Color{239, 31, 31, 255}));
  // Half of 255 is 127.5, cut down to 127.
  EXPECT_EQ(over.colour.a, 127) << "the caption's alpha scaled by OverFade";
  EXPECT_EQ(q[3].colour, (Color{255, 255, 255, 127})) << "the over picture, faded";
  const SeenQuad& pressed = q[6];
  EXPECT_EQ(pressed.gradientMode, QuadBatcher::kGradientVertical);
  EXPECT_EQ(pressed.gradientFrom, (Color{152, 40, 26, 255}));
  EXPECT_EQ(pressed.gradientTo, (Color{228, 33, 29, 255}));
  EXPECT_EQ(pressed.colour, (Color{0, 0, 0, 255})) << "CaptionColor, its alpha not scaled";
}

TEST_F(WidgetTest, ExtraCaptionLinesStepWhileEnabledAndDrawLastAtTheButtonsOrigin) {
  const Handle<Game::Button> button = AddButton(Game::kDialogButtonFolder, 100, 100);
  const Handle<Game::TextInfo> price = Game::TextInfo::CreateWithFont(u"ab", game->defaultFont, {10, 30}, kWhite);
  button->Texts.Append(price);
  // The line starts at the 10 it was created with and moves to 20. The target replaces the start
  // and is not added to it, so at full progress the line is drawn at 100 + 20 = 120.
  price->OffsetX.AnimateTo(20.0f);
  button->Enabled = 0;
  button->Update(0.125f);
  EXPECT_EQ(price->OffsetX.progress, 0.0f) << "a disabled button's lines stand still";
  button->Enabled = 1;
  button->Update(0.125f);
  // Half way after 0.125 s, so the whole move takes a quarter of a second.
  EXPECT_FLOAT_EQ(price->OffsetX.progress, 0.5f);

  price->OffsetX.progress = 1.0f;
  ClearQuads();
  button->Draw(*batcher);
  ASSERT_EQ(Quads().size(), 3u) << "the picture, then the line's two glyphs";
  EXPECT_EQ(Quads()[1].rect.x, 120.0f);
  EXPECT_EQ(Quads()[1].rect.y, 130.0f);
}

// ---- Templates.

TEST_F(WidgetTest, ATemplateWithOnlyNormalShowsItForEveryStateAndNoNormalThrows) {
  const Handle<Game::Button> button = Game::Button::MakeFromTemplate("data\\images\\gui\\only_normal");
  // Compared by address: the other three states must share the very same sprite animation, not
  // merely one that looks alike.
  const SpriteAnimation* normal = button->NormalImage->spriteAnimation.Get();
  for (const Handle<Game::Animation>& state : {button->OverImage, button->PressedImage, button->InactiveImage}) {
    ASSERT_TRUE(state);
    EXPECT_EQ(state->spriteAnimation.Get(), normal);
  }
  EXPECT_EQ((Point{button->x, button->y}), (Point{5, 3})) << "the normal picture's box";
  EXPECT_EQ(button->width, 40.0f);
  EXPECT_EQ(button->height, 20.0f);

  // Disabled, it is the normal picture stretched over its rectangle, tinted grey.
  button->SetPosition({200, 100});
  button->Enabled = 0;
  button->Draw(*batcher);
  ASSERT_EQ(batcher->vertexCount, 6) << "one picture, no caption";
  EXPECT_EQ(QueuedPosition(0), (Point{200, 100}));
  // The second queued vertex is the opposite corner: 200 + 40 and 100 + 20.
  EXPECT_EQ(QueuedPosition(1), (Point{240, 120}));
  EXPECT_EQ(QueuedColour(0), 0xFF808080u);
  // Empties the queue, so that vertex 0 read later belongs to the next draw and not to this one.
  batcher->Flush();
  button->Caption = u"a";
  button->CaptionColor = Color{10, 20, 30, 255};
  ClearQuads();
  button->Draw(*batcher);
  // The picture, the caption's emboss and its glyph; the glyph is the last.
  ASSERT_EQ(Quads().size(), 3u);
  EXPECT_EQ(Quads()[2].colour, (Color{10, 20, 30, 255})) << "the normal caption, not the inactive grey";
  button->Caption = WString();
  batcher->Flush();
  button->Enabled = 1;
  button->Draw(*batcher);
  // The picture's own box offset of (5, 3) must not be added again, or the corner would land at
  // (205, 103).
  EXPECT_EQ(QueuedPosition(0), (Point{200, 100})) << "enabled: the box lands on the button's place too";
  EXPECT_EQ(QueuedColour(0), kWhite.ToArgb());

  EXPECT_THROW(Game::Button::MakeFromTemplate("data\\images\\gui\\nothing"), GameError);
}

TEST_F(WidgetTest, TheLargeMenuButtonCaptionsInTheMenuFontFivePixelsHigher) {
  const Handle<Game::Button> menu = Game::CreateLargeMenuButton();
  EXPECT_EQ(menu->Font, GetFont(Game::kMenuCaptionFont));
  EXPECT_EQ(menu->CaptionColor, (Color{78, 31, 3, 255}));
  EXPECT_EQ(menu->CaptionOffsetY, -5);
  // The second folder differs in letter case only. Its pictures still load, as a template without
  // its normal picture would throw, but it does not get the menu caption's style.
  for (const Handle<Game::Button>& other :
       {Game::CreateDialogButton(), Game::Button::MakeFromTemplate("Data\\Images\\GUI\\large_menu_button")}) {
    EXPECT_EQ(other->Font, game->defaultFont) << "only the exact folder name";
    EXPECT_EQ(other->CaptionColor, (Color{0, 0, 0, 255}));
    EXPECT_EQ(other->CaptionOffsetY, 0);
  }

  // "Play" in 12 x 24 glyphs centred in 256 x 66: left 104, top 21 - 5; each glyph embossed.
  menu->Caption = u"Play";
  menu->SetPosition({300, 200});
  menu->Draw(*batcher);
  // Four glyphs, each drawn twice, six vertices apiece: 48. Vertices 0 to 5 are the first letter's
  // emboss and its face starts at 6.
  ASSERT_EQ(batcher->vertexCount, 4 * 2 * 6) << "the picture went out when the font's page came";
  EXPECT_EQ(QueuedPosition(0), (Point{403, 216})) << "the emboss: one pixel left";
  EXPECT_EQ(QueuedColour(0), 0x7FFFFFFFu);
  EXPECT_EQ(QueuedPosition(6), (Point{404, 216}));
  EXPECT_EQ(QueuedColour(6), (Color{78, 31, 3, 255}).ToArgb());
}

// ---- Labels.

TEST_F(WidgetTest, ALabelIsAsLargeAsItsTextAndFadesByItsFadeTime) {
  const Handle<Game::Label> label = Game::Label::Create(u"ab cd", Color{0, 0, 0, 255});
  EXPECT_EQ(label->width, 46.0f) << "four 10-pixel letters and a 6-pixel blank";
  EXPECT_EQ(label->height, 20.0f);
  label->SetPosition({10.7f, 5.0f});
  // Both 0 and -1 mean no wrapping: six letters and two blanks make 60 + 12 = 72.
  for (const int32_t oneLine : {0, -1}) {
    label->SetText(u"ab cd ef", oneLine);
    EXPECT_EQ(label->width, 72.0f) << "width " << oneLine << ": one line";
    EXPECT_EQ(label->height, 20.0f);
  }
  // The 46-pixel text does not fit in 25, so it breaks at the blank into two lines of 20. The
  // blank keeps its place among the items, which makes item 3 the "c".
  label->SetText(u"ab cd", 25);
  EXPECT_EQ(label->width, 20.0f) << "wrapped: the widest line";
  EXPECT_EQ(label->height, 40.0f);
  EXPECT_EQ(label->Layout->Items[3].x, 0) << "the second line starts at the left";
  EXPECT_EQ(label->x, 10.7f) << "setting the text does not move it";
  const Handle<Game::Label> empty = Game::Label::CreateEmpty(GlyphFont(8, 16), Color{1, 2, 3, 255});
  EXPECT_EQ(empty->width, 0.0f);
  EXPECT_EQ(empty->height, 16.0f) << "one line of its own font";
  EXPECT_EQ(Game::Label::MakeFromWideText(u"a")->TextColor, (Color{0, 0, 0, 255}));

  label->TextShown = 0;
  label->Update(0.5f);
  EXPECT_FLOAT_EQ(label->Alpha, 0.5f);
  // Only 0.5 is left to fade, and 0.75 s would overshoot: the alpha stops at 0.
  label->Update(0.75f);
  EXPECT_FLOAT_EQ(label->Alpha, 0.0f);
  label->TextShown = 1;
  label->Update(0.25f);
  EXPECT_FLOAT_EQ(label->Alpha, 0.25f) << "set again: back in at the same rate";
  label->FadeTime = 0.0f;
  label->Update(0.0f);
  EXPECT_EQ(label->Alpha, 1.0f) << "no fade time: shown at once, no division by zero";
  label->TextShown = 0;
  label->Update(0.017f);
  EXPECT_EQ(label->Alpha, 0.0f);

  label->TextShown = 1;
  label->Alpha = 0.5f;
  label->Draw(*batcher);
  // The label keeps its x of 10.7 and only the drawing drops the fraction.
  EXPECT_EQ(QueuedPosition(0), (Point{10, 5})) << "at whole pixels";
  EXPECT_EQ(QueuedColour(0) >> 24, 127u) << "the alpha scales the colour's own";
}


// Cut to a number of lines: after the last word that fits with "..." ending the last line kept;
// inside a word only when that word alone is longer than the line (10-pixel letters and dots,
// 6-pixel blanks, lines of 60 pixels).
TEST_F(WidgetTest, ALabelKeptToItsLinesEndsTheLastOneInAnEllipsis) {
  const Handle<Game::Label> label = Game::Label::Create(u"", Color{0, 0, 0, 255});
  const struct Case {
    const char16_t* text;
    int32_t width, lines;
    const char16_t* shown;
  } cases[] = {
      {u"ab cd", 60, 2, u"ab cd"},
      {u"ab cd ef gh ij", 60, 2, u"ab cd ef..."},  // "gh..." would not fit the second line
      {u"ab cd ef gh ij", 60, 0, u""},
      {u"ab cd ef gh ij", -1, 1, u"ab cd ef gh ij"},  // one line: nothing to cut
      {u"abcdefghij", 60, 2, u"ab..."},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    label->SetTextWithin(c.text, c.width, c.lines);
    EXPECT_EQ(label->Text, c.shown) << "case " << i;
    // With no lines allowed the text is empty, but an empty label is still one line high, hence
    // the lower bound of 1.
    EXPECT_LE(label->height, 20.0f * static_cast<float>(std::max(c.lines, 1))) << "case " << i;
  }
}

}  // namespace
