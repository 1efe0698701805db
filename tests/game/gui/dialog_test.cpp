// Dialogs and message boxes: Show and Hide with the modal list and the focus, the fade, the
// backdrop and the eased alpha, presses routed through a modal dialog, and the message box's
// layout, answers and removal.

#include "game/gui/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/app_events.h"
#include "game/app/game_loop.h"
#include "game/gui/message_box.h"
#include "presentation/material.h"
#include "presentation/sprite_animation.h"
#include "runtime/geometry.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::SeenQuad;
using widget_test::WidgetTest;

class TestDialog final : public Game::Dialog {
 public:
  explicit TestDialog(bool modal) {
    // The test adds only the modal choice and a fixed rectangle, whose centre (400, 300) the zoom
    // checks rely on.
    isModal = modal ? 1 : 0;
    SetPosition({200, 150});
    width = 400;
    height = 300;
  }
};

// A child that keeps the steps it was given.
class StepProbe final : public Game::Control {
 public:
  // The base is not called; the probe just records the step handed down, which may be longer than
  // the one the dialog got.
  void Update(float dt) override { steps.push_back(dt); }
  std::vector<float> steps;
};

// x, y, width, height.
std::vector<float> RectOf(const Game::GameObject& o) { return {o.x, o.y, o.width, o.height}; }

class DialogTest : public WidgetTest {
 protected:
  // The dialog is on the screen but still closed, so a test that needs it open has to call Show.
  Handle<TestDialog> AddDialog(bool modal) {
    Handle<TestDialog> d = Create<TestDialog>(modal);
    screen->AddObject(d);
    return d;
  }
  size_t Modals() const { return static_cast<size_t>(screen->modalStack.Count()); }
};

TEST_F(DialogTest, ShowAndHideKeepTheModalListAndMoveTheFocus) {
  const Handle<TestDialog> lower = AddDialog(true), upper = AddDialog(true), plain = AddDialog(false);
  EXPECT_EQ(lower->layer, 600);
  EXPECT_EQ(lower->takesFocus, 1);
  EXPECT_EQ(lower->acceptsInput, 0) << "closed";

  lower->Show();
  // A double entry would outlive a single Hide and leave a closed dialog on the modal list.
  lower->Show();
  EXPECT_EQ(Modals(), 1u) << "a second Show adds no second entry";
  EXPECT_EQ(game->focusedObject, lower);
  EXPECT_EQ(lower->acceptsInput, 1);
  // This one has not been shown yet. A Hide that ran its steps anyway could take the focus from
  // the open dialog.
  plain->Hide();
  EXPECT_EQ(game->focusedObject, lower) << "Hide on a closed dialog changes nothing";
  plain->Show();
  EXPECT_EQ(Modals(), 1u) << "a dialog that is not modal stays off the list";
  EXPECT_EQ(game->focusedObject, lower);

  upper->Show();
  EXPECT_EQ(game->focusedObject, upper);
  // This entry sits under the other in the list, so Hide must take out its own entry and not
  // simply the last one.
  lower->Hide();
  EXPECT_EQ(Modals(), 1u);
  EXPECT_EQ(game->focusedObject, upper) << "the last modal entry keeps the focus";
  // The focus is put on a dialog that is not on the list, to show that emptying the list clears it
  // without regard to the holder.
  game->focusedObject = plain;
  upper->Hide();
  EXPECT_EQ(Modals(), 0u);
  EXPECT_FALSE(game->focusedObject) << "the last modal dialog gone: no focus, whatever had it";
}

TEST_F(DialogTest, AppearFollowsOpenedAtThreePerSecondAndAnUnanimatedDialogJumps) {
  const Handle<TestDialog> d = AddDialog(true);
  const Handle<StepProbe> child = d->Children.Add(Create<StepProbe>());
  d->Show();
  // 3 per second for 1/6 s gives 0.5, and the second such step reaches the top of the range.
  d->Update(1.0f / 6);
  EXPECT_FLOAT_EQ(d->Appear, 0.5f);
  d->Update(1.0f / 6);
  EXPECT_FLOAT_EQ(d->Appear, 1.0f) << "after 1/3 s";
  d->Hide();
  d->Update(0.1f);
  EXPECT_FLOAT_EQ(d->Appear, 0.7f);

  // Without animation the step grows by 15 seconds: 0.017 becomes 15.017, which at 3 per second
  // overshoots the whole range, and Appear stops at 0 or 1.
  d->Animated = 0;
  d->Update(0.017f);
  EXPECT_EQ(d->Appear, 0.0f) << "at the end of its fade in one step";
  EXPECT_FLOAT_EQ(child->steps.back(), 15.017f) << "the children get the longer step too";
  d->Show();
  d->Update(0.017f);
  EXPECT_EQ(d->Appear, 1.0f) << "shown and updated once: fully shown";
}

TEST_F(DialogTest, TheBackdropDarkensByHalfTheAppearTheDialogFadesEasedAndZoomsAboutItsCentre) {
  const Handle<TestDialog> d = AddDialog(true);  // (200, 150) 400 x 300: the centre at (400, 300)
  d->Draw(*batcher);
  EXPECT_TRUE(Quads().empty()) << "Appear 0: nothing, not even the backdrop";

  // Set directly, so that the drawing is checked at an exact value with no update in between.
  d->Appear = 0.5f;
  d->Draw(*batcher);
  ASSERT_EQ(Quads().size(), 30u) << "the backdrop and the 29 pieces of the frame";
  const SeenQuad& backdrop = Quads()[0];
  EXPECT_EQ(backdrop.image, nullptr);
  EXPECT_EQ((std::vector<float>{backdrop.rect.x, backdrop.rect.y, backdrop.rect.width, backdrop.rect.height}),
            (std::vector<float>{-171, 0, 1366, 768}))
      << "the whole wide screen";
  // Half of 0.5 is 0.25, and 0.25 x 255 = 63.75 is cut to 63. In the same way the dialog's own
  // 127.5 becomes 127.
  EXPECT_EQ(backdrop.colour, (Color{0, 0, 0, 63}));
  EXPECT_EQ(backdrop.tint, (Color{255, 255, 255, 255})) << "before the dialog's own alpha";
  EXPECT_EQ(backdrop.projection.m[0], 1.0f) << "and before its zoom";
  EXPECT_EQ(Quads()[1].tint, (Color{255, 255, 255, 127})) << "the dialog at the eased alpha";
  EXPECT_EQ(batcher->tint, (Color{255, 255, 255, 255})) << "the colour is put back";
  EXPECT_EQ(batcher->projection.identityFlag, 1) << "and the transform";

  struct Case {
    uint8_t opened;
    float appear, scale;
  };
  // Appear is 0.0001 and not 0 because at 0 nothing is drawn and there would be no transform to
  // read. At 1 both directions meet at full size.
  const Case cases[] = {
      {1, 0.0001f, 0.75f},  // an opening dialog starts at 3/4
      {0, 0.0001f, 1.25f},  // a closing one grows to 5/4
      {1, 1.0f, 1.0f},
      {0, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // The conversion makes the flag print as a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << int{c.opened} << " " << c.appear);
    d->Opened = c.opened;
    d->Appear = c.appear;
    ClearQuads();
    d->Draw(*batcher);
    ASSERT_GT(Quads().size(), 1u);
    // Quad 0 is the unscaled backdrop, so the first piece of the frame is the one to carry the
    // zoom.
    const Matrix3& m = Quads()[1].projection;
    EXPECT_NEAR(m.m[0], c.scale, 1e-4f);
    EXPECT_NEAR(m.m[4], c.scale, 1e-4f);
    // At scale 0.75 the shift across must be 100, as 400 x 0.75 + 100 = 400, and the shift down
    // 75.
    EXPECT_NEAR(400.0f * m.m[0] + m.m[6], 400.0f, 1e-2f) << "the centre stays";
    EXPECT_NEAR(300.0f * m.m[4] + m.m[7], 300.0f, 1e-2f);
  }

  batcher->Flush();
  ClearQuads();
  d->isModal = 0;
  d->Appear = 1.0f;
  d->Draw(*batcher);
  EXPECT_EQ(Quads().size(), 29u) << "no backdrop without modal";
}

// Where each of the 29 frame draws lands, turned, for one set of piece sizes (the fixture's) and a
// dialog at (100.5, 50.7), 400 x 300: the light (not rounded), the parchment and the frame.
TEST_F(DialogTest, TheFramesTwentyNineDrawsFollowTheirRectanglesPivotsAndTurns) {
  // Not modal, so no backdrop comes first and each quad matches the table row of the same index.
  const Handle<TestDialog> d = AddDialog(false);
  // Fractions on both axes tell rounded pieces from unrounded ones: the light keeps 100.5 + 13 =
  // 113.5, while the other pieces are expected at rounded positions.
  d->SetPosition({100.5f, 50.7f});
  d->Opened = 1;
  d->Appear = 1.0f;
  d->LightAlpha = 0.5f;
  const float X = 100.5f, Y = 50.7f, W = 400.0f, H = 300.0f, pi = kPi;
  // Borrows the runtime's rounding, so that a tie such as 100.5 + 2 = 102.5 is not settled by a
  // second rule written here.
  const auto n = [](float v) { return static_cast<float>(NearestPixel(v)); };
  // Sizes: corner light 27 x 23 (halves 13 and 11, both halves rounded down), border light 16 x 20,
  // shadow corner 30 x 32, shadow 16 x 24, corners 40 x 50 and 44 x 36, borders 30 and 28 high,
  // sides 12 and 14 wide, weave 21 x 60.
  const float hw = 13, hh = 11, half = (H - 50 - 36 - 60) / 2;
  struct Draw {
    const char* piece;
    QuadRect r;
    // A fraction of the piece's size, not a distance: (0, 1) is the lower left corner and (0.5,
    // 0.5) the middle.
    Point pivot;
    // In radians; a positive turn takes rightward to downward. The right border light, turned pi /
    // 2 about its top left corner, so runs its length of 277 down the side with its height of 20
    // pointing inwards.
    float turn;
    bool mirrored;
  };
  // The rows must stay in draw order: 8 of light, 8 of shadow, the background, then 12 of the
  // frame. The side pieces' "half" is (300 - 50 - 36 - 60) / 2 = 77.
  const Draw draws[] = {
      {"corner_light", {X + hw, Y - hh, 27, 23}, {0, 1}, -pi / 2, false},
      {"corner_light", {X + hw, Y + H - hh - 23, 27, 23}, {0, 1}, pi, false},
      {"corner_light", {X + W - hw, Y - hh, 27, 23}, {0, 1}, 0, false},
      {"corner_light", {X + W - hw, Y + H - hh - 23, 27, 23}, {0, 1}, pi / 2, false},
      {"border_light", {X + hw, Y - hh, W - 27, 20}, {0, 0}, 0, false},
      {"border_light", {X + W - hw, Y + H + hh, W - 27, 20}, {0, 0}, pi, false},
      {"border_light", {X + W + hw, Y + hh + 1, H - 23, 20}, {0, 0}, pi / 2, false},
      {"border_light", {X - hw, Y + H - hh, H - 23, 20}, {0, 0}, -pi / 2, false},
      {"background_shadow_corner", {n(X + 2), n(Y + 2), 30, 32}, {0.5f, 0.5f}, -pi / 2, false},
      {"background_shadow_corner", {n(X + W - 30 - 2), n(Y + 2), 30, 32}, {0.5f, 0.5f}, 0, false},
      {"background_shadow_corner", {n(X + W - 30 - 2), n(Y + H - 2 - 32), 30, 32}, {0.5f, 0.5f}, pi / 2, false},
      {"background_shadow_corner", {n(X + 2), n(Y + H - 2 - 32), 30, 32}, {0.5f, 0.5f}, pi, false},
      {"background_shadow", {n(X + 2 + 30), n(Y + 2), n(W - 64), 24}, {0.5f, 0.5f}, 0, false},
      {"background_shadow", {n(X + W - 2), n(Y + 2 + 32), n(H - 68), 24}, {0, 0}, pi / 2, false},
      {"background_shadow", {n(X + 2 + 30), n(Y + H - 2 - 32), n(W - 64), 24}, {0.5f, 0.5f}, pi, false},
      {"background_shadow", {n(X + 2), n(Y + H - 2 - 32), n(H - 68), 24}, {0, 0}, -pi / 2, false},
      {"background", {n(X + 2 + 30), n(Y + 2 + 32), n(W - 64), n(H - 68)}, {0, 0}, 0, false},
      {"corner_top", {n(X), n(Y), 40, 50}, {0, 0}, 0, false},
      {"corner_top", {n(X + W - 40), n(Y), 40, 50}, {0, 0}, 0, true},
      {"corner_bot", {n(X), n(Y + H - 36), 44, 36}, {0, 0}, 0, false},
      {"corner_bot", {n(X + W - 44), n(Y + H - 36), 44, 36}, {0, 0}, 0, true},
      {"border_top", {n(X + 40), n(Y), n(W - 80), 30}, {0, 0}, 0, false},
      {"border_bot", {n(X + 44), n(Y + H - 36 + 4), n(W - 88), 28}, {0, 0}, 0, false},  // 4 lower
      {"side_weave", {n(X - 8), n(Y + (H - 60) / 2), 21, 60}, {0, 0}, 0, false},
      {"side_weave", {n(X + W - 13), n(Y + (H - 60) / 2), 21, 60}, {0, 0}, 0, true},
      {"side_top", {n(X), n(Y + 50), 12, n(half)}, {0, 0}, 0, false},
      {"side_top", {n(X + W - 12), n(Y + 50), 12, n(half)}, {0, 0}, 0, true},
      {"side_bot", {n(X), n(Y + 36 + 60 + half), 14, n(half)}, {0, 0}, 0, false},
      {"side_bot", {n(X + W - 14), n(Y + 36 + 60 + half), 14, n(half)}, {0, 0}, 0, true},
  };
  d->Draw(*batcher);
  // Fatal on purpose, since the loop below indexes the quads by table row.
  ASSERT_EQ(Quads().size(), std::size(draws));
  for (size_t i = 0; i < std::size(draws); ++i) {
    const Draw& e = draws[i];
    const SeenQuad& q = Quads()[i];
    SCOPED_TRACE(testing::Message() << "draw " << i + 1 << " " << e.piece);
    SecondRef<Image> page;
    TextureRect tex;
    // Yields the image that the piece lives on; tex is filled by the same call and is not
    // compared.
    FindSpriteAnimation(String("data\\images\\gui\\dialog_window\\dialog_") + e.piece)->GetFirstPieceImage(page, tex);
    EXPECT_EQ(q.image, page.Get());
    const bool light = i < 8;
    EXPECT_EQ(q.material, light ? &Game::kAdditiveMaterial : nullptr);
    // LightAlpha 0.5 gives 127.5, cut to 127; the other pieces are opaque.
    EXPECT_EQ(q.colour, (Color{255, 255, 255, static_cast<uint8_t>(light ? 127 : 255)}));
    // A mirrored piece is drawn from its right edge, leftwards.
    const QuadRect r = e.mirrored ? QuadRect{e.r.x + e.r.width, e.r.y, -e.r.width, e.r.height} : e.r;
    EXPECT_NEAR(q.rect.x, r.x, 1e-3f);
    EXPECT_NEAR(q.rect.y, r.y, 1e-3f);
    EXPECT_NEAR(q.rect.width, r.width, 1e-3f);
    EXPECT_NEAR(q.rect.height, r.height, 1e-3f);
    EXPECT_FLOAT_EQ(q.angle, e.turn);
    // An unturned quad lands in the same place whatever its pivot, so the pivot is compared only
    // where it counts.
    if (e.turn != 0.0f) {
      EXPECT_NEAR(q.pivot.x, e.pivot.x, 1e-5f);
      EXPECT_NEAR(q.pivot.y, e.pivot.y, 1e-5f);
    }
  }
}

TEST_F(DialogTest, WhileAModalDialogIsShownPressesReachOnlyItAndItsChildUnderThePointer) {
  // Covers the whole view, so that a press the dialog let through would be logged.
  const Handle<screen_test::Probe> behind = Add("behind", 0, 0, 1024, 768);
  const Handle<TestDialog> d = AddDialog(true);
  const Handle<Game::Button> button = d->Children.Add(Game::CreateDialogButton());
  Bind(*button);
  button->SetPosition({50, 60});  // (250, 210) on the screen
  d->Show();
  TakeLog();

  // Less the dialog's (200, 150) and the button's (50, 60), this is (10, 10) inside the button.
  Click({260, 220});
  EXPECT_EQ(owner->clicks, std::vector<int32_t>{button.Index()});
  // This point and the next lie outside the dialog, which spans (200, 150) to (600, 450).
  Click({10, 10});
  Click({900, 700});
  EXPECT_EQ(owner->clicks.size(), 1u);
  EXPECT_TRUE(Of("behind").empty()) << "nothing behind the dialog is pressed";

  d->Hide();
  // No update runs after Hide, so input has to be given back at once and not when the fade ends.
  Click({10, 10});
  EXPECT_EQ(Of("behind"), (std::vector<std::string>{"Enter", "Press 0", "Release 0"}));
}

// ---- Message box.

TEST_F(DialogTest, AMessageBoxLaysOutItsTextAndTheYesAndNoButtons) {
  const Handle<Game::MessageBox> box = Game::MessageBox::Create(u"delete the profile");
  // Centred in the 1024 x 768 view: (1024 - 400) / 2 = 312 and (768 - 200) / 2 = 284.
  EXPECT_EQ(RectOf(*box), (std::vector<float>{312, 284, 400, 200}));
  EXPECT_EQ(box->isModal, 1);
  EXPECT_EQ(box->layer, 600);
  // 16 glyphs of 9 and two blanks of 6, wrapped at 320: one line of 156.
  EXPECT_EQ(RectOf(*box->TextLabel), (std::vector<float>{122, 50, 156, 18}));
  EXPECT_EQ(box->YesButton->Caption, u"button yes");
  EXPECT_EQ(box->NoButton->Caption, u"button no");
  EXPECT_EQ((Point{box->YesButton->x, box->YesButton->y}), (Point{40, 134}));
  EXPECT_EQ((Point{box->NoButton->x, box->NoButton->y}), (Point{210, 134}));

  // Ten letters make 90. Three words with two blanks take 282 and a fourth would need 378, more
  // than 320, so the text breaks after the third.
  const Handle<Game::MessageBox> wrapped = Game::MessageBox::Create(u"aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa");
  EXPECT_LT(wrapped->TextLabel->width, 320.0f);
  EXPECT_EQ(wrapped->TextLabel->height, 36.0f) << "wrapped into two lines";
}

// A message too long for the box of the usual height: the box grows by what the text lacks, up to
// the view's height, its text above its buttons and everything it draws inside the view; what does
// not fit even then ends in "...".
TEST_F(DialogTest, ALongMessageGrowsItsBoxUpToTheViewWithItsTextAboveTheButtons) {
  struct Case {
    int32_t words;  // of 8 letters: four a line at 320 (36 and a blank of 6 each)
    // At 18 a line, four lines make 72, five make 90 and 33 make 594.
    float textHeight;
    bool cut;
  };
  const Case cases[] = {
      {16, 72, false},   // four lines: the usual box still holds them
      {20, 90, false},   // five: 16 more
      {400, 594, true},  // a hundred: as many lines as the view holds (33, in 728 less the rest)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    std::u16string text;
    for (int32_t i = 0; i < c.words; ++i) text += i ? u" wordword" : u"wordword";
    const Handle<Game::MessageBox> box = Game::MessageBox::Create(WString(text));
    const Game::Label& label = *box->TextLabel;
    EXPECT_EQ(label.height, c.textHeight);
    EXPECT_EQ(label.Text.View().ends_with(u"..."), c.cut);
    // The usual box has room for 74 of text: the buttons at 134, less the gap of 10 and the
    // label's top at 50. A text of 90 gives 216 and one of 594 gives 720; another line would make
    // 738, beyond 728.
    const float expectedHeight = std::max(200.0f, 200.0f + c.textHeight - 74.0f);
    EXPECT_EQ(box->height, expectedHeight);
    EXPECT_EQ(box->y, std::floor((768.0f - expectedHeight) / 2.0f)) << "centred";
    EXPECT_EQ(box->YesButton->y, box->height - 20 - 46) << "20 above the bottom";
    EXPECT_EQ(box->NoButton->y, box->YesButton->y);
    // With five lines this is met exactly: 50 + 90 + 10 = 150, and the buttons stand at 216 - 66 =
    // 150.
    EXPECT_LE(label.y + label.height + 10, box->YesButton->y) << "the text ends 10 above the buttons";

    screen->AddObject(box);
    box->Show();
    // Jumps to full size, so that the opening zoom does not shift the positions measured below.
    box->Appear = 1.0f;
    ClearQuads();
    box->Draw(*batcher);
    ASSERT_GT(Quads().size(), 1u);
    const float buttonsTop = box->y + box->YesButton->y;
    for (size_t i = 1; i < Quads().size(); ++i) {  // after the backdrop over the whole wide screen
      const SeenQuad& q = Quads()[i];
      // The quad's corners, turned about its pivot, through its projection.
      const float* m = q.projection.m;
      const Point pivot{q.rect.x + q.pivot.x * q.rect.width, q.rect.y + q.pivot.y * q.rect.height};
      // The start values are the wrong way round and far outside the view, so the first corner
      // replaces all four.
      float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
      for (const Point corner : {Point{q.rect.x, q.rect.y}, Point{q.rect.x + q.rect.width, q.rect.y},
                                 Point{q.rect.x, q.rect.y + q.rect.height},
                                 Point{q.rect.x + q.rect.width, q.rect.y + q.rect.height}}) {
        const float dx = corner.x - pivot.x, dy = corner.y - pivot.y;
        const float cx = pivot.x + dx * std::cos(q.angle) - dy * std::sin(q.angle);
        const float cy = pivot.y + dx * std::sin(q.angle) + dy * std::cos(q.angle);
        // The point multiplies the matrix from the left, so the shift sits in elements 6 and 7.
        const float sx = cx * m[0] + cy * m[3] + m[6], sy = cx * m[1] + cy * m[4] + m[7];
        left = std::min(left, sx), right = std::max(right, sx), top = std::min(top, sy), bottom = std::max(bottom, sy);
      }
      // The corners are turned first because a dialog's light reaches past its box, by up to 16
      // below it. The tallest box ends at 24 + 720 = 744, so its light would end at 760, inside
      // 768.
      EXPECT_TRUE(left >= -0.5f && top >= -0.5f && right <= 1024.5f && bottom <= 768.5f)
          << "quad " << i << " at (" << left << ", " << top << ") - (" << right << ", " << bottom << ")";
      // Letters are recognised by their size, as the fixture's glyphs measure 9 x 18.
      if (q.rect.width == 9 && q.rect.height == 18) {
        EXPECT_LE(bottom, buttonsTop) << "a letter above the buttons";
      }
    }
    screen->RemoveObject(box);
  }
}

TEST_F(DialogTest, EnterAnswersYesEscapeNoAndTheBoxGoesOnceFadedOut) {
  struct Case {
    int32_t key;
    bool yes;
  };
  for (const Case c : {Case{13, true}, Case{27, false}}) {
    SCOPED_TRACE(c.key);
    const Handle<Game::MessageBox> box = Game::MessageBox::Create(u"sure");
    // The two answers are bound to different owner methods with a list each, which shows both that
    // the right one ran and that the other did not.
    box->YesCallback = MethodCallback::Bind(owner->selfIndex, &widget_test::Owner::OnClick);
    box->NoCallback = MethodCallback::Bind(owner->selfIndex, &widget_test::Owner::OnEnter);
    screen->AddObject(box);
    box->Show();
    // A full second brings Appear to 1, from where the two steps of 0.2 s below are counted.
    screen->Update(1.0f);
    // Both cases share the owner, so entries left by the first would fail the second.
    owner->clicks.clear();
    owner->entered.clear();
    // Sent as a window message and not to the box itself, so it arrives only if Show gave the box
    // the focus.
    Game::OnWindowMessage(appevent::kPress, c.key, 0);  // to the focused object: the box
    EXPECT_EQ(owner->clicks, c.yes ? std::vector<int32_t>{box->YesButton.Index()} : std::vector<int32_t>{});
    EXPECT_EQ(owner->entered, c.yes ? std::vector<int32_t>{} : std::vector<int32_t>{box->NoButton.Index()});
    EXPECT_EQ(box->Opened, 0) << "hidden after the callback";
    EXPECT_FALSE(game->focusedObject);
    // Appear falls by 0.6 to 0.4; the next such step takes it to 0, where the box is dropped.
    screen->Update(0.2f);
    EXPECT_GE(screen->objects.IndexOf(box), 0) << "still fading out";
    screen->Update(0.2f);
    EXPECT_LT(screen->objects.IndexOf(box), 0) << "faded out: the screen dropped it";
  }

  const Handle<Game::MessageBox> box = Game::MessageBox::Create(u"sure");
  screen->AddObject(box);
  box->Show();
  box->YesButton->Enabled = 0;
  box->OnKeyDown(13, 0);
  EXPECT_EQ(box->Opened, 1) << "a disabled yes does nothing";
  box->OnKeyDown(27, 0);
  EXPECT_EQ(box->Opened, 0) << "no callbacks bound: it just closes";

  const Handle<Game::MessageBox> never = Game::MessageBox::Create(u"never shown");
  screen->AddObject(never);
  // Closed with Appear at 0 is the same state as faded out, so a box has to be shown before the
  // screen first updates it.
  screen->Update(0.017f);
  EXPECT_LT(screen->objects.IndexOf(never), 0) << "not shown before its first update: gone at it";
}

}  // namespace
