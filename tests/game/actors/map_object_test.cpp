// The map object's base: its defaults, its answer to presses, releases and hovering, its place on
// the screen with its icons and ring; and the selection ring's colours, visibility and drawing.

#include "game/actors/map_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/object_selection.h"
#include "game/gui/pop_up_window.h"
#include "game/templates/object_editor.h"
#include "tests/game/actors/map_object_art.h"
#include "tests/game/gui/widget_fixture.h"
#include "tools/imagegen/imagegen.h"
#include "tools/soundgen/soundgen.h"

namespace {

using Game::MarkerState;

// A map object that writes which of its commands ran.
class RecordingObject final : public Game::MapObject {
 public:
  // Orders (work progress 0) unless told to refuse, as an OrderWork that explains why does.
  void OrderWork() override {
    // The call is recorded before the refusal is looked at, so a refused order still appears in
    // calls. The only trace of the refusal is that workProgress keeps its old value, -1 for an
    // idle object.
    calls.push_back("OrderWork");
    if (!refuse) workProgress = 0.0f;
  }
  // This and CancelWork only record. They leave workProgress alone, so a test sees which command
  // the press chose and nothing of its effects.
  void SendWorkers() override { calls.push_back("SendWorkers"); }
  void CancelWork() override { calls.push_back("CancelWork"); }

  // Command names in the order they ran. Comparing the whole vector also proves that no second
  // command followed the first.
  std::vector<std::string> calls;
  bool refuse = false;
};

// Each test starts with an idle object that has art and sounds but is not yet on the screen; tests
// that need it there add it themselves. Its box at (100, 200), 80 by 40, puts its centre at (140,
// 220), which the ring's geometry test counts on.
class MapObjectTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The map object's pictures, the rings on a page of their own, and its two click sounds.
    map_object_test::RegisterMapObjectArt();
    // Plain opaque white is enough for the rings' page, because the tests look at quads,
    // rectangles and weights and not at the picture's pixels.
    imagegen::Picture page(64, 64);
    for (int py = 0; py < 64; ++py) {
      for (int px = 0; px < 64; ++px) page.Set(px, py, 0xFFFFFFFFu);
    }
    imagegen::WriteBytes(env.program() + "/data/images/objects/select/art_00.png", imagegen::PngBytes(page, true));
    env.WriteProgramFile("data/map_object.ini",
                         "[waypoint_click]\nsound=data\\sounds\\click.wav\n[wrongclick]\nsound=data\\sounds\\click.wav\n");
    // The script has to be on disk before it is loaded. Both sounds share one wave file, so the
    // tests can count plays but not tell the two apart.
    sndLoadScript("data\\map_object.ini");
    // Created after the art is registered, since its icons are expected to hold the very
    // animations that FindSpriteAnimation returns.
    object = Create<RecordingObject>();
    object->x = 100.0f;
    object->y = 200.0f;
    object->width = 80.0f;
    object->height = 40.0f;
  }
  void TearDown() override {
    // Drops the fixture's hold on the object while the base fixture's screen and environment still
    // stand; only then are those torn down.
    object = nullptr;
    WidgetTest::TearDown();
  }

  void ReadyToOrder() { object->reachable = object->affordable = object->enoughPeople = object->questPassed = 1; }
  // The reference is good only while the object is alive or something else holds the ring. The
  // last test therefore takes a handle of its own instead.
  Game::ObjectSelection& Ring() { return *object->selectionMarker; }

  // A counting handle. As long as the object is on no screen this is its only owner, so setting it
  // to null destroys it.
  Handle<RecordingObject> object;
};

TEST_F(MapObjectTest, StartsIdleWithItsMarkersHiddenAndItsIconsRestingOnTheirLastFrame) {
  const RecordingObject& o = *object;
  // workProgress doubles as the work's state: -1 is idle, 0 is ordered, values between 0 and 1 are
  // running and 1 is done.
  EXPECT_EQ(o.workProgress, -1.0f);
  EXPECT_EQ(o.pulse1, -1.0f);
  EXPECT_EQ(o.pulse2, -1.0f);
  EXPECT_EQ(o.anchorX, 0.5f);
  EXPECT_EQ(o.anchorY, 0.5f);
  for (uint8_t flag : {o.usable, o.interactive, o.affordable, o.upgradeAffordable, o.questPassed, o.acceptsInput,
                       o.highlightsOnHover}) {
    EXPECT_EQ(flag, 1);
  }
  // enoughPeople starts at 0 while affordable and questPassed start at 1, so a fresh object turns
  // a left press down until its people count has been settled.
  for (uint8_t flag : {o.enoughPeople, o.isHovered, o.isBuilding, o.demolishable, o.druidJob, o.hasGoal}) {
    EXPECT_EQ(flag, 0);
  }
  EXPECT_EQ(o.objectInfo, nullptr);
  ASSERT_TRUE(o.progressBar);
  EXPECT_EQ(o.progressBar->Shown, 0);
  EXPECT_EQ(o.progressBar->Fade, 0.0f);
  for (const Handle<Game::InfoIcon>& icon : {o.yesIcon, o.noIcon}) {
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Shown, 0);
    EXPECT_EQ(icon->Picture->repeatCount, 1);
    // With a single repeat, an elapsed time this large lies past the end of the animation, which
    // is what holds the icon on its last frame.
    EXPECT_EQ(icon->Picture->elapsedTime, 10000.0f);
  }
  // Addresses are compared, so the icon must share the registered animation and not carry an equal
  // copy.
  EXPECT_EQ(o.yesIcon->Picture->spriteAnimation.Get(), FindSpriteAnimation("data\\images\\gui\\yes").Get());
  EXPECT_EQ(o.noIcon->Picture->spriteAnimation.Get(), FindSpriteAnimation("data\\images\\gui\\no").Get());
  EXPECT_EQ(o.loadIcon->spriteAnimation.Get(), FindSpriteAnimation("data\\images\\gui\\icons\\load").Get());
  // The first Get turns the ring's uncounted reference into a handle, the second gives the raw
  // pointer.
  EXPECT_EQ(o.selectionMarker->target.Get().Get(), object.Get());
}

TEST_F(MapObjectTest, APressOrdersWithdrawsOrExplainsByTheWorkStateTheButtonAndTheFourFlags) {
  struct Case {
    const char* name;
    float workProgress;
    // 0 is the left button and -1 the right one.
    int32_t button;
    int clearFlag;  // -1 none; else which of reachable, affordable, enoughPeople, questPassed is 0
    uint8_t usable;
    uint8_t removeRequested;
    const char* call;  // "" for none
    // A click is expected only when an order was really taken, not whenever OrderWork ran.
    bool clickSound;
    bool refused = false;  // the OrderWork refuses
  };
  // The rows vary one thing at a time from the first. Left presses matter only at -1 and right
  // presses only at exactly 0, so running work at 0.5 can't be cancelled, and removeRequested
  // silences both buttons.
  const Case cases[] = {
      {"all four met", -1.0f, 0, -1, 1, 0, "OrderWork", true},
      {"not usable still orders", -1.0f, 0, -1, 0, 0, "OrderWork", true},
      {"an order refused inside OrderWork is no click", -1.0f, 0, -1, 1, 0, "OrderWork", false, true},
      {"unreachable", -1.0f, 0, 0, 1, 0, "SendWorkers", false},
      {"unaffordable", -1.0f, 0, 1, 1, 0, "SendWorkers", false},
      {"too few people", -1.0f, 0, 2, 1, 0, "SendWorkers", false},
      {"quest not passed", -1.0f, 0, 3, 1, 0, "SendWorkers", false},
      {"right press on idle", -1.0f, -1, -1, 1, 0, "", false},
      {"right press on ordered", 0.0f, -1, -1, 1, 0, "CancelWork", false},
      {"left press on ordered", 0.0f, 0, -1, 1, 0, "", false},
      {"right press on running", 0.5f, -1, -1, 1, 0, "", false},
      {"right press on done", 1.0f, -1, -1, 1, 0, "", false},
      {"leaving, idle", -1.0f, 0, -1, 1, 1, "", false},
      {"leaving, ordered", 0.0f, -1, -1, 1, 1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each row, so calls starts empty and no work state carries over.
    Handle<RecordingObject> o = Create<RecordingObject>();
    o->reachable = o->affordable = o->enoughPeople = o->questPassed = 1;
    // The order here must match the numbering of clearFlag: 2, for example, clears enoughPeople.
    uint8_t* flags[] = {&o->reachable, &o->affordable, &o->enoughPeople, &o->questPassed};
    if (c.clearFlag >= 0) *flags[c.clearFlag] = 0;
    o->workProgress = c.workProgress;
    o->usable = c.usable;
    o->removeRequested = c.removeRequested;
    o->refuse = c.refused;
    // SoundsPlayed is a running total across all rows, so only the difference over this one press
    // counts.
    const int32_t played = SoundsPlayed();
    o->OnPress({0.0f, 0.0f}, c.button);
    // An empty call string becomes an empty vector, which demands that nothing ran at all.
    EXPECT_EQ(o->calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    EXPECT_EQ(SoundsPlayed() - played, c.clickSound ? 1 : 0);
  }
}

TEST_F(MapObjectTest, WithoutARowALeftPressIsRefused) {
  object->reachable = 1;  // affordable and questPassed from construction, enoughPeople 0
  object->OnPress({0.0f, 0.0f}, 0);
  EXPECT_EQ(object->calls, std::vector<std::string>{"SendWorkers"});
}

TEST_F(MapObjectTest, AReleaseOverOrderedRunningOrDoneWorkSuppressesTheRing) {
  for (float progress : {-1.0f, 0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(progress);
    // Cleared on each pass, or the 1 set by an earlier release would hide a pass that sets
    // nothing.
    Ring().suppressed = 0;
    object->workProgress = progress;
    object->OnRelease({0.0f, 0.0f}, 0);
    EXPECT_EQ(Ring().suppressed, progress >= 0.0f ? 1 : 0);
  }
  Ring().suppressed = 0;
  // workProgress is still 1 from the loop's last pass, which alone would suppress the ring, so the
  // 0 below is owed to removeRequested.
  object->removeRequested = 1;
  object->OnRelease({0.0f, 0.0f}, 0);
  EXPECT_EQ(Ring().suppressed, 0);
}

TEST_F(MapObjectTest, EnteringAndLeavingTrackTheHoverAndLeavingClosesTheHints) {
  object->tooltip = Game::PopUpWindow::CreateDefault();
  object->noQuestPassedHint = Game::PopUpWindow::CreateDefault();
  object->tooltip->Open = object->noQuestPassedHint->Open = 1;
  object->OnMouseEnter();
  EXPECT_EQ(object->isHovered, 1);
  // Entering leaves hints that are already open as they are; only leaving closes them.
  EXPECT_EQ(object->tooltip->Open, 1);
  object->OnMouseLeave();
  EXPECT_EQ(object->isHovered, 0);
  EXPECT_EQ(object->tooltip->Open, 0);
  EXPECT_EQ(object->noQuestPassedHint->Open, 0);

  object->removeRequested = 1;  // on its way out it ignores the pointer
  object->OnMouseEnter();
  EXPECT_EQ(object->isHovered, 0);
}

TEST_F(MapObjectTest, JoiningAScreenBringsTheIconsAndTheRingAndOneFreePlacePerEnterPoint) {
  Game::ObjectEditor withDoors;
  withDoors.enterPoints.Append(Game::OrientedPoint{0, 10, 4});
  withDoors.enterPoints.Append(Game::OrientedPoint{20, 10, 4});
  // The object keeps a plain pointer to this local template, so it is cleared at the end of the
  // test, before the template goes out of scope.
  object->objectTemplate = &withDoors;
  object->enterPointTaken.Append(uint8_t{1});  // left from before: emptied
  const int32_t before = screen->objects.Count();
  screen->AddObject(object);
  // Four entries: the object, its two icons and its ring, in the order checked below.
  ASSERT_EQ(screen->objects.Count(), before + 4);
  EXPECT_EQ(screen->objects[before].Get(), object.Get());
  EXPECT_EQ(screen->objects[before + 1].Get(), object->yesIcon.Get());
  EXPECT_EQ(screen->objects[before + 2].Get(), object->noIcon.Get());
  EXPECT_EQ(screen->objects[before + 3].Get(), object->selectionMarker.Get());
  // Two, not three: the stale entry is gone and there is one free place for each enter point.
  ASSERT_EQ(object->enterPointTaken.Count(), 2);
  EXPECT_EQ(object->enterPointTaken[0], 0);
  EXPECT_EQ(object->enterPointTaken[1], 0);

  // Removing the object alone must take its icons and ring along.
  screen->RemoveObject(object);
  EXPECT_EQ(screen->objects.Count(), before);
  object->objectTemplate = nullptr;
}

// An object that leaves the screen takes its ten pop-ups off it too, open or closing: its own
// update, which otherwise removes them once faded, no longer runs.
TEST_F(MapObjectTest, LeavingTheScreenTakesEveryPopUpOffItToo) {
  screen->AddObject(object);
  // Taken after the object joined, so this count already includes its four entries.
  const int32_t before = screen->objects.Count();
  // Pointers to the object's own fields, so that the loop fills those fields and the last check
  // can see them emptied.
  Handle<Game::PopUpWindow>* const popUps[] = {
      &object->cantUseHint,    &object->tooltip,         &object->noPathHint,         &object->resourcesPanel,
      &object->upgradeCostsPanel, &object->noWorkersHint, &object->noUpgradesPanel,    &object->costProfitPanel,
      &object->workResourcesPanel, &object->noQuestPassedHint};
  // Second handles to the pop-ups. They keep them alive after the object lets go, so the screen
  // can still be searched for them.
  std::vector<Handle<Game::PopUpWindow>> made;
  for (Handle<Game::PopUpWindow>* popUp : popUps) {
    *popUp = Game::PopUpWindow::CreateDefault();
    (*popUp)->Open = made.size() % 2 == 0 ? 1 : 0;  // open ones and fading ones
    screen->AddObject(*popUp);
    made.push_back(*popUp);
  }
  ASSERT_EQ(screen->objects.Count(), before + 10);

  object->removeRequested = 1;  // as a cleared obstacle or an opened chest asks to go
  screen->Update(0.017f);
  EXPECT_EQ(screen->objects.IndexOf(object), -1);
  // If before was 4, the pop-ups made it 14 and this one update must bring it down to 0.
  EXPECT_EQ(screen->objects.Count(), before - 4) << "the object, its icons, its ring and its pop-ups gone";
  for (const Handle<Game::PopUpWindow>& popUp : made) {
    EXPECT_EQ(screen->objects.IndexOf(popUp), -1);
  }
  for (Handle<Game::PopUpWindow>* popUp : popUps) EXPECT_FALSE(*popUp);
}

TEST_F(MapObjectTest, ResettingThePanelsHidesTheNoIconAtOnceAndShowsTheYesIcon) {
  // Shown first, so that hiding it has something to undo.
  object->noIcon->Show(-1.0f);
  object->tooltip = Game::PopUpWindow::CreateDefault();
  object->tooltip->Open = 1;
  object->ResetPanels();
  EXPECT_EQ(object->noIcon->Shown, 0);
  // Alpha must already be 0 without any Update in between, which rules out a fade.
  EXPECT_EQ(object->noIcon->Alpha, 0.0f);
  EXPECT_EQ(object->yesIcon->Shown, 1);
  EXPECT_EQ(object->yesIcon->Delay, 0.0f);
  EXPECT_EQ(object->tooltip->Open, 0);
}

// ---- The selection ring.

TEST_F(MapObjectTest, TheRingCrossFadesItsColoursOverAFifthOfASecond) {
  Game::ObjectSelection& ring = Ring();
  // Four steps of 0.05 s make the full 0.2 s, taking the ring's starting state to full green.
  for (int i = 0; i < 4; ++i) ring.Update(0.05f);
  EXPECT_FLOAT_EQ(ring.greenWeight, 1.0f);
  ring.state = MarkerState::NoWorkers;
  // 0.1 s of the 0.2 s moves each weight by 0.5, the old colour falling as the new one rises.
  ring.Update(0.1f);  // halfway: both shown
  EXPECT_FLOAT_EQ(ring.greenWeight, 0.5f);
  EXPECT_FLOAT_EQ(ring.blueWeight, 0.5f);
  ring.Update(0.1f);
  EXPECT_FLOAT_EQ(ring.greenWeight, 0.0f);
  EXPECT_FLOAT_EQ(ring.blueWeight, 1.0f);
  ring.state = MarkerState::Unavailable;
  // 1 s would move the weights by 5, so exact 1 and 0 show that they stop at the ends of their
  // range.
  ring.Update(1.0f);  // clamped
  EXPECT_EQ(ring.redWeight, 1.0f);
  EXPECT_EQ(ring.blueWeight, 0.0f);
  ring.state = MarkerState::Blocked;
  ring.Update(1.0f);
  EXPECT_EQ(ring.yellowWeight, 1.0f);
  EXPECT_EQ(ring.redWeight, 0.0f);
}

TEST_F(MapObjectTest, TheRingShowsOnlyOverItsHoveredObjectWhileAllowed) {
  struct Case {
    const char* name;
    uint8_t hovered, highlights, showOnHover, suppressed;
    bool shows;
  };
  const Case cases[] = {
      {"hovered", 1, 1, 1, 0, true},         {"not hovered", 0, 1, 1, 0, false},
      {"no highlight", 1, 0, 1, 0, false},   {"not allowed", 1, 1, 0, 0, false},
      {"suppressed", 1, 1, 1, 1, false},
  };
  Game::ObjectSelection& ring = Ring();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    object->isHovered = c.hovered;
    object->highlightsOnHover = c.highlights;
    ring.showOnHover = c.showOnHover;
    ring.suppressed = c.suppressed;
    // Starting from 0 makes the expected values simple: 0.1 s of a 0.2 s fade gives 0.5, then 1.
    ring.fade = 0.0f;
    ring.Update(0.1f);
    EXPECT_FLOAT_EQ(ring.fade, c.shows ? 0.5f : 0.0f);
    ring.Update(0.1f);
    EXPECT_FLOAT_EQ(ring.fade, c.shows ? 1.0f : 0.0f);
  }
  // Leaving fades it out in 0.2 s.
  object->highlightsOnHover = 1;
  ring.showOnHover = 1;
  // The table's last row left the ring suppressed, which would keep it from showing below.
  ring.suppressed = 0;
  object->OnMouseEnter();
  ring.Update(0.2f);
  EXPECT_EQ(ring.fade, 1.0f);
  object->OnMouseLeave();
  ring.Update(0.1f);
  EXPECT_FLOAT_EQ(ring.fade, 0.5f);
  ring.Update(0.1f);
  EXPECT_EQ(ring.fade, 0.0f);
}

TEST_F(MapObjectTest, TheRingBreathesAboutTheObjectsCentreAndBigRingsTwiceAsFar) {
  Game::ObjectEditor t;
  t.SelectionX = 4;
  t.SelectionY = -6;
  t.SelectionSize = 2.0f;
  object->objectTemplate = &t;
  Game::ObjectSelection& ring = Ring();
  ring.offsetX = 1.0f;
  // DrawRect reads the clock without moving it, so both sizes are measured at the same point of
  // the swing: sin(1.5) is about 0.997.
  ring.clock = 0.3f;
  // The registered rings are 32 x 16 boxes at (0, 0); the object's centre is (140, 220).
  for (uint8_t big : {0, 1}) {
    SCOPED_TRACE(big);
    ring.big = big;
    // About 4.99 for a small ring and 9.97 for a big one. The small ring is then some 73.97 wide,
    // starting at x 108.01, so it grows evenly about x 145, the centre plus both offsets.
    const float a = std::sin(5.0f * 0.3f) * 2.0f * (big ? 5.0f : 2.5f);
    const QuadRect r = ring.DrawRect();
    EXPECT_FLOAT_EQ(r.x, 140.0f - 16.0f * 2.0f + 4.0f + 1.0f - a);
    EXPECT_FLOAT_EQ(r.y, 220.0f - 8.0f * 2.0f - 6.0f - a / 2.0f);
    EXPECT_FLOAT_EQ(r.width, 64.0f + 2.0f * a);
    EXPECT_FLOAT_EQ(r.height, 32.0f + a);
  }
  t.SelectionSize = 0.0f;  // nothing visible: an empty rectangle
  const QuadRect none = ring.DrawRect();
  EXPECT_EQ(none.width, 0.0f);
  EXPECT_EQ(none.height, 0.0f);
  object->objectTemplate = nullptr;
}

TEST_F(MapObjectTest, TheRingDrawsRedGreenBlueYellowAtTheirWeightsTimesTheFade) {
  Game::ObjectSelection& ring = Ring();
  ring.Draw(*batcher);
  EXPECT_TRUE(Quads().empty()) << "nothing at fade 0";

  ring.fade = 0.5f;
  ring.redWeight = 0.2f;
  ring.greenWeight = 1.0f;
  ring.blueWeight = 0.0f;
  ring.yellowWeight = 0.6f;
  ring.Draw(*batcher);
  std::vector<int> alphas;
  for (const widget_test::SeenQuad& q : Quads()) {
    // Red stays full for each quad, so the weights show in the alpha and do not darken the colour.
    EXPECT_EQ(q.colour.r, 255);
    alphas.push_back(q.colour.a);
  }
  // trunc(0.2 x 0.5 x 255) = 25, 127, (blue at 0 draws nothing), trunc(0.6 x 0.5 x 255) = 76.
  EXPECT_EQ(alphas, (std::vector<int>{25, 127, 76}));
}

TEST_F(MapObjectTest, ARingThatOutlivesItsObjectShowsAndDrawsNothing) {
  // This handle keeps the ring alive when its object, the other holder, is destroyed.
  Handle<Game::ObjectSelection> ring = object->selectionMarker;
  ring->fade = 1.0f;
  ring->greenWeight = 1.0f;
  object->isHovered = 1;
  object = nullptr;  // the ring holds no count: the object goes
  EXPECT_FALSE(ring->target.Get());
  Handle<RecordingObject> successor = Create<RecordingObject>();  // may take the freed slot
  // Hovered and highlighting, so a ring that mistook the successor for its old target would stay
  // at full fade instead of falling to 0.5.
  successor->isHovered = successor->highlightsOnHover = 1;
  EXPECT_FALSE(ring->target.Get());
  ring->Update(0.1f);
  EXPECT_FLOAT_EQ(ring->fade, 0.5f);
  ring->Draw(*batcher);
  // Fade 0.5 and full green would normally give a quad, so it is the lost target that stops the
  // drawing.
  EXPECT_TRUE(Quads().empty());
}

}  // namespace
