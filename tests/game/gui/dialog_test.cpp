// Dialogs and message boxes: Show and Hide with the modal list and the focus, the fade, the
// backdrop and the eased alpha, presses routed through a modal dialog, and the message box's
// layout, answers and removal.

#include "game/gui/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_events.h"
#include "game/app/game_loop.h"
#include "game/gui/message_box.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::WidgetTest;

class TestDialog final : public Game::Dialog {
 public:
  explicit TestDialog(bool modal) {
    isModal = modal ? 1 : 0;
    SetPosition({200, 150});
    width = 400;
    height = 300;
  }
};

// A child that keeps the steps it was given.
class StepProbe final : public Game::Control {
 public:
  void Update(float dt) override { steps.push_back(dt); }
  std::vector<float> steps;
};

// x, y, width, height.
std::vector<float> RectOf(const Game::GameObject& o) { return {o.x, o.y, o.width, o.height}; }

class DialogTest : public WidgetTest {
 protected:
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
  lower->Show();
  EXPECT_EQ(Modals(), 1u) << "a second Show adds no second entry";
  EXPECT_EQ(game->focusedObject, lower);
  EXPECT_EQ(lower->acceptsInput, 1);
  plain->Hide();
  EXPECT_EQ(game->focusedObject, lower) << "Hide on a closed dialog changes nothing";
  plain->Show();
  EXPECT_EQ(Modals(), 1u) << "a dialog that is not modal stays off the list";
  EXPECT_EQ(game->focusedObject, lower);

  upper->Show();
  EXPECT_EQ(game->focusedObject, upper);
  lower->Hide();
  EXPECT_EQ(Modals(), 1u);
  EXPECT_EQ(game->focusedObject, upper) << "the last modal entry keeps the focus";
  game->focusedObject = plain;
  upper->Hide();
  EXPECT_EQ(Modals(), 0u);
  EXPECT_FALSE(game->focusedObject) << "the last modal dialog gone: no focus, whatever had it";
}

TEST_F(DialogTest, AppearFollowsOpenedAtThreePerSecondAndAnUnanimatedDialogJumps) {
  const Handle<TestDialog> d = AddDialog(true);
  const Handle<StepProbe> child = d->Children.Add(Create<StepProbe>());
  d->Show();
  d->Update(1.0f / 6);
  EXPECT_FLOAT_EQ(d->Appear, 0.5f);
  d->Update(1.0f / 6);
  EXPECT_FLOAT_EQ(d->Appear, 1.0f) << "after 1/3 s";
  d->Hide();
  d->Update(0.1f);
  EXPECT_FLOAT_EQ(d->Appear, 0.7f);

  d->Animated = 0;
  d->Update(0.017f);
  EXPECT_EQ(d->Appear, 0.0f) << "at the end of its fade in one step";
  EXPECT_FLOAT_EQ(child->steps.back(), 15.017f) << "the children get the longer step too";
}

TEST_F(DialogTest, TheBackdropDarkensByHalfTheAppearAndTheDialogFadesEased) {
  const Handle<TestDialog> d = AddDialog(true);
  d->Draw(*batcher);
  EXPECT_EQ(batcher->vertexCount, 0) << "Appear 0: nothing, not even the backdrop";

  d->Appear = 0.5f;
  d->Draw(*batcher);
  ASSERT_GE(batcher->vertexCount, 12);
  EXPECT_EQ(QueuedPosition(0), (Point{-171, 0})) << "the whole wide screen";
  EXPECT_EQ(QueuedPosition(1), (Point{1195, 768}));
  EXPECT_EQ(QueuedColour(0), 0x3F000000u) << "black at alpha 63";
  EXPECT_EQ(QueuedPosition(6), (Point{200, 150})) << "then the panel";
  EXPECT_EQ(QueuedColour(6) >> 24, 127u) << "at the eased alpha, 127";
  EXPECT_EQ(batcher->tint, (Color{255, 255, 255, 255})) << "the colour is put back";

  batcher->Flush();
  d->isModal = 0;
  d->Draw(*batcher);
  EXPECT_EQ(QueuedPosition(0), (Point{200, 150})) << "no backdrop without modal";
}

TEST_F(DialogTest, WhileAModalDialogIsShownPressesReachOnlyItAndItsChildUnderThePointer) {
  const Handle<screen_test::Probe> behind = Add("behind", 0, 0, 1024, 768);
  const Handle<TestDialog> d = AddDialog(true);
  const Handle<Game::Button> button = d->Children.Add(Game::CreateDialogButton());
  Bind(*button);
  button->SetPosition({50, 60});  // (250, 210) on the screen
  d->Show();
  TakeLog();

  Click({260, 220});
  EXPECT_EQ(owner->clicks, std::vector<int32_t>{button.Index()});
  Click({10, 10});
  Click({900, 700});
  EXPECT_EQ(owner->clicks.size(), 1u);
  EXPECT_TRUE(Of("behind").empty()) << "nothing behind the dialog is pressed";

  d->Hide();
  Click({10, 10});
  EXPECT_EQ(Of("behind"), (std::vector<std::string>{"Enter", "Press 0", "Release 0"}));
}

// ---- Message box.

TEST_F(DialogTest, AMessageBoxLaysOutItsTextAndTheYesAndNoButtons) {
  const Handle<Game::MessageBox> box = Game::MessageBox::Create(u"delete the profile");
  EXPECT_EQ(RectOf(*box), (std::vector<float>{312, 284, 400, 200}));
  EXPECT_EQ(box->isModal, 1);
  EXPECT_EQ(box->layer, 600);
  // 16 glyphs of 9 and two blanks of 6, wrapped at 320: one line of 156.
  EXPECT_EQ(RectOf(*box->TextLabel), (std::vector<float>{122, 50, 156, 18}));
  EXPECT_EQ(box->YesButton->Caption, u"button yes");
  EXPECT_EQ(box->NoButton->Caption, u"button no");
  EXPECT_EQ((Point{box->YesButton->x, box->YesButton->y}), (Point{40, 134}));
  EXPECT_EQ((Point{box->NoButton->x, box->NoButton->y}), (Point{210, 134}));

  const Handle<Game::MessageBox> wrapped = Game::MessageBox::Create(u"aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa");
  EXPECT_LT(wrapped->TextLabel->width, 320.0f);
  EXPECT_EQ(wrapped->TextLabel->height, 36.0f) << "wrapped into two lines";
}

TEST_F(DialogTest, EnterAnswersYesEscapeNoAndTheBoxGoesOnceFadedOut) {
  struct Case {
    int32_t key;
    bool yes;
  };
  for (const Case c : {Case{13, true}, Case{27, false}}) {
    SCOPED_TRACE(c.key);
    const Handle<Game::MessageBox> box = Game::MessageBox::Create(u"sure");
    box->YesCallback = MethodCallback::Bind(owner->selfIndex, &widget_test::Owner::OnClick);
    box->NoCallback = MethodCallback::Bind(owner->selfIndex, &widget_test::Owner::OnEnter);
    screen->AddObject(box);
    box->Show();
    screen->Update(1.0f);
    owner->clicks.clear();
    owner->entered.clear();
    Game::OnWindowMessage(appevent::kPress, c.key, 0);  // to the focused object: the box
    EXPECT_EQ(owner->clicks, c.yes ? std::vector<int32_t>{box->YesButton.Index()} : std::vector<int32_t>{});
    EXPECT_EQ(owner->entered, c.yes ? std::vector<int32_t>{} : std::vector<int32_t>{box->NoButton.Index()});
    EXPECT_EQ(box->Opened, 0) << "hidden after the callback";
    EXPECT_FALSE(game->focusedObject);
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
  screen->Update(0.017f);
  EXPECT_LT(screen->objects.IndexOf(never), 0) << "not shown before its first update: gone at it";
}

}  // namespace
