// Hidden scenery and the hidden sword key on the sample's first level with its real job queue and
// workers: the path's fade and its drawn alpha, the appeared callback, the cover that fades out
// in its own time, and the key that waits for its reveal, melts free, is pointed out, picked and
// carried home for its goal.
#include "game/objects/hidden_object.h"
#include "game/objects/hidden_sword_key.h"

#include <gtest/gtest.h>

#include "game/effects/particles_object.h"
#include "game/gui/arrow_icon.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;

// Counts the appeared callbacks.
class AppearWatcher final : public Game::GameObject {
 public:
  // The parameter is there to fit the callback's signature; only the number of calls matters.
  void OnAppeared(Handle<Game::HiddenObject> /*piece*/) { ++appeared; }
  int32_t appeared = 0;
};

// The fade tests call Update with chosen seconds instead of stepping the level, so that they can
// expect exact fractions. The key's test needs workers and therefore runs on Tick.
class HiddenObjectsTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::HiddenSwordKey, {.time = 0.5f});
  }
  Handle<Game::HiddenPath> Path(int32_t variant = 0) {
    auto& kind = MakeTemplate<Game::HiddenPathEditor>({.variant = variant});
    return Place<Game::HiddenPath>(kind, 500, 300);
  }
  Handle<Game::HiddenSwordKey> Key() {
    // The enter point is an offset: with the key at (600, 300) the worker is sent to (624, 358).
    auto& kind = MakeTemplate<Game::HiddenSwordKeyEditor>({.enterPoints = {{24, 58, 0}}});
    return Place<Game::HiddenSwordKey>(kind, 600, 300);
  }
};

TEST_F(HiddenObjectsTest, APathFadesInLinearlyAndIsDrawnAtTheFourthPowerOfItsFade) {
  Handle<Game::HiddenPath> path = Path();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->layer, Game::HiddenPath::kLayer);
  Tick(10);
  EXPECT_EQ(path->FadeAlpha(), 0) << "invisible until it appears";
  path->Appear(2.0f);
  // Half of the 2 seconds gives a fade of 0.5. Its fourth power is 0.0625, and 255 times that is
  // 15.9, cut down to 15.
  path->Update(1.0f);
  EXPECT_FLOAT_EQ(path->fade, 0.5f);
  EXPECT_EQ(path->FadeAlpha(), 15) << "trunc(0.0625 x 255)";
  path->Update(1.0f);
  EXPECT_EQ(path->FadeAlpha(), 255);
  // Disappear takes no duration and keeps the one given to Appear: 1 second of the 2 brings the
  // fade from 1 back to 0.5.
  path->Disappear();
  path->Update(1.0f);
  EXPECT_FLOAT_EQ(path->fade, 0.5f) << "fades out at the same pace";
}

TEST_F(HiddenObjectsTest, AnAppearWithoutAPositiveDurationTakesOneSecondAndCallsBackOncePerAppear) {
  for (const float seconds : {0.0f, -3.0f}) {
    // Variant 10 is accepted here, as 0 is in the test above.
    Handle<Game::HiddenPath> path = Path(10);
    Handle<AppearWatcher> watcher = ::Create<AppearWatcher>();
    path->onAppeared = MethodCallback::Bind(watcher->selfIndex, &AppearWatcher::OnAppeared);
    path->Appear(seconds);
    path->Update(0.5f);
    // 0.5 and 0.49 add up to 0.99, just short of the one second. The 0.02 after it goes past the
    // end, and the fade must stop at exactly 1.
    path->Update(0.49f);
    EXPECT_LT(path->fade, 1.0f) << seconds;
    EXPECT_EQ(watcher->appeared, 0);
    path->Update(0.02f);
    EXPECT_EQ(path->fade, 1.0f) << seconds;
    EXPECT_EQ(watcher->appeared, 1);
    path->Update(0.5f);
    EXPECT_EQ(watcher->appeared, 1) << "once";
    // The path is already fully visible, so the next Update reports it however short it is and
    // whatever duration was passed.
    path->Appear(2.0f);
    path->Update(0.01f);
    EXPECT_EQ(watcher->appeared, 2) << "a repeated Appear on a visible path calls back once more";
  }
}

// For a cover the directions are turned round: Appear takes it from 1 down to 0 and Disappear
// brings it back.
TEST_F(HiddenObjectsTest, AHiddenEntranceCoverFadesOutInSixSecondsWhateverTheRevealerPasses) {
  auto& kind = MakeTemplate<Game::HiddenEntranceEditor>({});
  Handle<Game::HiddenEntrance> cover = Place<Game::HiddenEntrance>(kind, 500, 300);
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->FadeAlpha(), 255);
  Handle<AppearWatcher> watcher = ::Create<AppearWatcher>();
  cover->onAppeared = MethodCallback::Bind(watcher->selfIndex, &AppearWatcher::OnAppeared);
  // The 1 second passed here is ignored. If it were used, the cover would be gone after the first
  // 3 seconds instead of half faded.
  cover->Appear(1.0f);
  cover->Update(3.0f);
  EXPECT_FLOAT_EQ(cover->fade, 0.5f);
  cover->Update(3.0f);
  EXPECT_EQ(cover->fade, 0.0f);
  cover->Disappear();
  cover->Update(6.0f);
  EXPECT_EQ(cover->fade, 1.0f) << "fades back in";
  // The callback is bound, yet neither direction of the cover's fade calls it.
  EXPECT_EQ(watcher->appeared, 0);
}

TEST_F(HiddenObjectsTest, PathsAndCoversOfOtherVariantsAreRefused) {
  // A refused variant throws instead of giving an empty handle, so the whole of Path() stands
  // inside the check.
  for (const int32_t variant : {1, 9, 14, -1}) EXPECT_THROW(Path(variant), GameError) << variant;
  auto& kind = MakeTemplate<Game::HiddenEntranceEditor>({.variant = 1});
  EXPECT_THROW(Place<Game::HiddenEntrance>(kind, 500, 300), GameError);
}

TEST_F(HiddenObjectsTest, TheKeyWaitsForItsRevealThenMeltsFreeIsPointedOutAndCountsWhenCarriedHome) {
  // The goal exists before the key is revealed, because Reveal() is expected to tie the key to it.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::FindHiddenSwordKey, 1);
  Handle<Game::HiddenSwordKey> key = Key();
  ASSERT_TRUE(key);
  EXPECT_GE(level->objects.IndexOf(Handle<Game::GameObject>(key->sparkles)), 0) << "its sparkles join its screen";
  Tick(5);
  EXPECT_EQ(key->interactive, 0) << "buried";
  // The same point is tried before and after the reveal, so only the key's own state can change
  // the answer.
  const Point centre{key->x + key->width * 0.5f, key->y + key->height * 0.5f};
  EXPECT_NE(level->FindObjectAt(centre).Get(), static_cast<Game::GameObject*>(key.Get()))
      << "no press reaches it before the reveal";

  key->Reveal();
  EXPECT_EQ(key->goalItem.Get(), goal.Get());
  EXPECT_TRUE(key->sparkles->running);
  EXPECT_EQ(key->sparkles->items.Count(), 1);
  Tick(30);  // 0.51 s
  EXPECT_GT(key->snowCover, 0.0f);
  EXPECT_EQ(key->arrow->Alpha, 0.0f) << "the arrow waits a second";
  // Comes halfway through the melting. If it started the melting anew, only 0.51 s would have run
  // at the next check and snow would still be left.
  key->Reveal();
  EXPECT_EQ(key->sparkles->items.Count(), 1) << "a second reveal does not restart the sparkles";
  Tick(30);  // 1.02 s
  EXPECT_EQ(key->snowCover, 0.0f) << "the snow is gone";
  // Ten more steps make about 1.19 s since the reveal, past the second that the arrow waits.
  Tick(10);
  EXPECT_TRUE(key->arrow->Active);
  EXPECT_GT(key->arrow->Alpha, 0.0f) << "the arrow shows";
  EXPECT_EQ(key->arrow->x, key->ArrowPoint().x);
  EXPECT_EQ(key->interactive, 1);
  EXPECT_EQ(level->FindObjectAt(centre).Get(), static_cast<Game::GameObject*>(key.Get()));

  key->OnPress({}, 0);
  EXPECT_FALSE(key->arrow->Active) << "a press sends the arrow away";
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // `taken` rises from 0 to 1 while the worker picks the key up. The sparkles stop at the start of
  // that, and the goal counts only after it.
  ASSERT_GT(TickUntil([&] { return key->taken > 0.0f; }), 0);
  EXPECT_FALSE(key->sparkles->running) << "stopped at the first report";
  ASSERT_GT(TickUntil([&] { return key->taken == 1.0f; }), 0);
  EXPECT_EQ(goal->Progress(), 0) << "not at the pick";
  ASSERT_GT(TickUntil([&] { return goal->Progress() > 0; }), 0);
  // Waits for the whole job to end before reading the goal again, so a second count on the way
  // would show.
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(key->goalItem);
  EXPECT_EQ(key->interactive, 0);
}

}  // namespace
