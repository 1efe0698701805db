// Check boxes: a release after a press flips the box wherever it happens, the callbacks' order,
// the disabled box, the fades, the width with its caption and where the pictures and caption go.

#include "game/gui/check_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/error.h"
#include "tests/game/gui/control_pictures.h"

namespace {

using widget_test::PictureTest;
using widget_test::SeenQuad;

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGrey{128, 128, 128, 255};
// Folder prefix for both sides of a check: SetUp writes the pieces under it, and the tests ask
// QuadsOf for the same prefix plus "\\normal", "\\over" or "\\checked".
constexpr const char* kBig = "data\\images\\gui\\checkBox\\big";

// What the boxes called back, in order.
class Watcher final : public Game::GameObject {
 public:
  // Both callbacks append to one list, so a test can compare their order as well as their number.
  // The box's index goes into the text to show which handle was passed.
  void Checked(Handle<Game::CheckBox> box) { calls.push_back("checked " + std::to_string(box.Index())); }
  void Toggled(Handle<Game::CheckBox> box) { calls.push_back("toggled " + std::to_string(box.Index())); }
  std::vector<std::string> calls;
};

class CheckBoxTest : public PictureTest {
 protected:
  void SetUp() override {
    // The box 30 x 30, its check 20 x 16; the small one has only its normal picture.
    WritePieces(kBig, {{"normal", 30, 30}, {"over", 30, 30}, {"checked", 20, 16}});
    WritePieces(Game::kSmallCheckBoxFolder, {{"normal", 18, 18}});
    // The pieces have to be written before the base SetUp runs, and the watcher is created only
    // after it.
    PictureTest::SetUp();
    watcher = Create<Watcher>();
  }
  void TearDown() override {
    // The handle is dropped before the base class takes the fixture down.
    watcher = nullptr;
    PictureTest::TearDown();
  }
  // Makes a box with its own folder of big pictures, binds both callbacks to the watcher by its
  // selfIndex, and puts the box on the screen so that the simulated pointer reaches it.
  Handle<Game::CheckBox> AddBox(uint8_t checked, const char16_t* caption, Point at) {
    Handle<Game::CheckBox> box = Game::CheckBox::Create(checked, caption);
    box->SetPosition(at);
    box->OnChecked = MethodCallback::Bind(watcher->selfIndex, &Watcher::Checked);
    box->OnToggled = MethodCallback::Bind(watcher->selfIndex, &Watcher::Toggled);
    screen->AddObject(box);
    return box;
  }
  // Builds the same text as Watcher does, so expected and recorded calls compare as plain strings.
  std::string Call(const char* what, const Handle<Game::CheckBox>& box) const {
    return std::string(what) + " " + std::to_string(box.Index());
  }

  Handle<Watcher> watcher;
};

TEST_F(CheckBoxTest, AReleaseAfterAPressFlipsTheBoxWhereverItHappensCheckingBeforeToggling) {
  const Handle<Game::CheckBox> box = AddBox(0, u"", {100, 100});
  // Sounds are counted relative to this reading, so anything played during set-up does not matter.
  const int32_t sounds = SoundsPlayed();
  Press({110, 110});
  EXPECT_EQ(box->Held, 1);
  EXPECT_EQ(SoundsPlayed(), sounds + 1) << "\"button_click\" at the press";
  MoveHeld({500, 500});
  Release({500, 500});
  EXPECT_EQ(box->Checked, 1) << "released far away, still flipped";
  EXPECT_EQ(box->Held, 0);
  EXPECT_EQ(watcher->calls, (std::vector<std::string>{Call("checked", box), Call("toggled", box)}));

  watcher->calls.clear();
  Click({110, 110});
  EXPECT_EQ(box->Checked, 0);
  EXPECT_EQ(watcher->calls, std::vector<std::string>{Call("toggled", box)}) << "unchecking only toggles";
  // Two presses so far, one sound each; a sound on release would have made it four.
  EXPECT_EQ(SoundsPlayed(), sounds + 2) << "the release makes no sound";

  box->OnChecked = box->OnToggled = MethodCallback();
  Click({110, 110});
  EXPECT_EQ(box->Checked, 1) << "unbound callbacks are skipped";
}

TEST_F(CheckBoxTest, ADisabledBoxIgnoresThePointerStandsStillAndDrawsGreyWithoutItsMark) {
  const Handle<Game::CheckBox> box = AddBox(1, u"Tips", {100, 100});
  // A full second is well beyond the tenth the mark needs, so the fade is at 1 before the box is
  // disabled.
  box->Update(1.0f);
  ASSERT_EQ(box->CheckFade, 1.0f);
  box->Enabled = 0;
  const int32_t sounds = SoundsPlayed();
  Click({110, 110});
  EXPECT_EQ(box->Checked, 1);
  EXPECT_EQ(box->Held, 0);
  EXPECT_EQ(SoundsPlayed(), sounds);
  EXPECT_TRUE(watcher->calls.empty());
  EXPECT_EQ(box->isHovered, 0) << "the pointer is not noted";
  // With the box unchecked an enabled update would take the fade down to 0, so a fade still at 1
  // proves that the update did nothing.
  box->Checked = 0;
  box->Update(1.0f);
  EXPECT_EQ(box->CheckFade, 1.0f) << "no animation while disabled";

  // Checked again, with the fade still at 1, so the absent mark below can only come from the box
  // being disabled.
  box->Checked = 1;
  ClearQuads();
  box->Draw(*batcher);
  const std::vector<SeenQuad> normal = QuadsOf(std::string(kBig) + "\\normal");
  ASSERT_EQ(normal.size(), 1u);
  EXPECT_EQ(normal[0].colour, kGrey);
  EXPECT_TRUE(QuadsOf(std::string(kBig) + "\\over").empty());
  EXPECT_TRUE(QuadsOf(std::string(kBig) + "\\checked").empty()) << "no mark even when checked";
  ASSERT_FALSE(Quads().empty());
  EXPECT_EQ(Quads().back().colour, kGrey) << "the caption is grey too";

  // The same click that was ignored above now flips the box from 1 to 0.
  box->Enabled = 1;
  Click({110, 110});
  EXPECT_EQ(box->Checked, 0);
}

TEST_F(CheckBoxTest, TheMarkFadesInATenthOfASecondAndTheHighlightInASixth) {
  const Handle<Game::CheckBox> box = AddBox(0, u"", {100, 100});
  Hover({110, 110});
  EXPECT_EQ(box->isHovered, 1);
  box->Checked = 1;
  box->Update(0.05f);
  EXPECT_FLOAT_EQ(box->CheckFade, 0.5f);
  // Six per second: 0.05 x 6 = 0.3, while the mark gains ten per second, 0.05 x 10 = 0.5.
  EXPECT_FLOAT_EQ(box->OverFade, 0.3f);
  box->Update(0.05f);
  EXPECT_FLOAT_EQ(box->CheckFade, 1.0f);
  // The highlight stands at 0.6 after 0.1 s, and 6 / 15 = 0.4 brings it to exactly 1.
  box->Update(1.0f / 15);
  EXPECT_FLOAT_EQ(box->OverFade, 1.0f);
  Hover({500, 500});
  box->Checked = 0;
  box->Update(0.1f);
  EXPECT_EQ(box->CheckFade, 0.0f);
  // Falling uses the same rate as rising: 1 - 0.1 x 6 = 0.4.
  EXPECT_FLOAT_EQ(box->OverFade, 0.4f);

  // Held keeps the highlight up with the pointer gone.
  Press({110, 110});
  Hover({500, 500});
  // From 0.4 the highlight climbs and stops at 1, although a whole second would add 6.
  box->Update(1.0f);
  EXPECT_EQ(box->OverFade, 1.0f);
}

TEST_F(CheckBoxTest, TheCaptionWidensTheBoxAndSetTextTradesOneCaptionsWidthForTheOthers) {
  // The default font's glyphs are 10 wide.
  const struct Case {
    const char* what;
    Handle<Game::CheckBox> box;
    float made;  // the width as made
    const char16_t* text;
    // SetText changes the width only by the difference of the captions. The big box keeps its gap
    // of 4 when emptied, 64 - 30 = 34, and the small one, made without a gap, gets none: 18 + 20 =
    // 38.
    float after;  // after SetText(text)
  } cases[] = {
      {"big, captioned", Game::CheckBox::Create(1, u"abc"), 30 + 30 + 4, u"abcdef", 30 + 60 + 4},
      {"big, caption emptied", Game::CheckBox::Create(0, u"abc"), 30 + 30 + 4, u"", 30 + 4},
      {"small, no gap counted", Game::CheckBox::MakeSmall(), 18, u"ab", 18 + 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.box->width, c.made);
    c.box->SetText(c.text);
    EXPECT_EQ(c.box->width, c.after);
    EXPECT_EQ(c.box->Caption, c.text);
    // The height follows the normal picture alone, whatever the caption.
    EXPECT_EQ(c.box->height, c.box->NormalImage->spriteAnimation->boxHeight);
  }
  EXPECT_EQ(cases[0].box->Checked, 1);
  EXPECT_EQ(cases[2].box->Checked, 0);
  EXPECT_EQ(cases[2].box->CheckedImage->spriteAnimation, cases[2].box->NormalImage->spriteAnimation)
      << "a missing picture stands in by the normal one";
  // Only the normal picture is indispensable: SetUp writes nothing to this folder, so there is no
  // picture to stand in.
  EXPECT_THROW(Create<Game::CheckBox>(String("data\\images\\gui\\nowhere")), GameError);
}

TEST_F(CheckBoxTest, TheMarkIsCentredOnTheBoxAndTheCaptionStandsAGapToItsRight) {
  // The half in x tells rounded positions from unrounded ones: the box picture stays at 100.5,
  // while the mark and the caption land on whole pixels.
  const Handle<Game::CheckBox> box = AddBox(1, u"On", {100.5f, 200.0f});
  box->Update(1.0f);
  ClearQuads();
  box->Draw(*batcher);
  const std::vector<SeenQuad> normal = QuadsOf(std::string(kBig) + "\\normal");
  const std::vector<SeenQuad> check = QuadsOf(std::string(kBig) + "\\checked");
  ASSERT_EQ(normal.size(), 1u);
  ASSERT_EQ(check.size(), 1u);
  EXPECT_EQ((Point{normal[0].rect.x, normal[0].rect.y}), (Point{100.5f, 200.0f}));
  EXPECT_EQ(normal[0].colour, kWhite);
  // x = n(15 + 100.5 - 10) = n(105.5) = 105 (a half goes down), y = n(15 + 200 - 8) = 207.
  EXPECT_EQ((Point{check[0].rect.x, check[0].rect.y}), (Point{105, 207}));
  EXPECT_EQ(check[0].colour, kWhite);
  // The caption's first glyph: x = n(30 + 100.5 + 4) = 134, y = n(15 + 200 - 10) = 205.
  const SeenQuad& glyph = Quads().back();
  // The last quad is the second glyph, which shares its y with the first; x is therefore read from
  // the quad before it.
  EXPECT_EQ(glyph.rect.y, 205.0f);
  EXPECT_EQ(glyph.colour, (Color{0, 0, 0, 255}));
  EXPECT_EQ(Quads()[Quads().size() - 2].rect.x, 134.0f) << "the first of the two glyphs";
}

}  // namespace
