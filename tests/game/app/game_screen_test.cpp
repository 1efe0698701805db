// The screen base: hit test and hover, touches, modal input, the update pass, removal, the sorted
// draw with its mirror and highlight passes, the earthquake and the screen's end.

#include "game/app/game_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "game/actors/level_map.h"
#include "game/app/level_services.h"
#include "game/gui/control.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "presentation/material.h"
#include "presentation/resource_caches.h"
#include "runtime/error.h"
#include "tests/game/app/screen_test_support.h"
#include "tests/presentation/game_sound_fixture.h"

namespace {

using screen_test::Probe;
using screen_test::ScreenTest;
using Strings = std::vector<std::string>;

constexpr Color kWhite{255, 255, 255, 255};

// A control with nothing added, for the cases that treat controls apart from other objects.
class Widget final : public Game::Control {};

TEST_F(ScreenTest, TheFrontMostOwnRectangleWinsAtOnceElseTheNearestTouchCentre) {
  Handle<Probe> back = Add("back", 0, 0, 100, 100);   // key 100
  Handle<Probe> front = Add("front", 50, 50, 100, 100);  // key 150, drawn last
  // Drawing sorts the list, and the hit test needs that order to know which object is in front.
  screen->Draw(*batcher);
  // The point lies in both rectangles and much nearer to the centre of the back one, (50, 50),
  // than to (100, 100). Among own rectangles the distance plays no part.
  EXPECT_EQ(screen->FindObjectAt({60, 60}), front);
  EXPECT_EQ(screen->FindObjectAt({10, 10}), back);
  EXPECT_EQ(screen->FindObjectAt({300, 300}), nullptr);

  // Two touch rectangles hold (215, 205), neither own rectangle does: the nearer centre wins, even
  // behind the other.
  Game::ObjectEditor wide, wider;
  wide.TouchX = wide.TouchY = -20.0f;
  wide.TouchWidth = wide.TouchHeight = 50.0f;  // 180..230, centre (205, 205)
  wider.TouchX = -50.0f;
  wider.TouchY = -20.0f;
  wider.TouchWidth = 60.0f;
  wider.TouchHeight = 50.0f;  // 210..270 x 180..230, centre (240, 205)
  Handle<Probe> near = Add("near", 200, 200, 10, 10);
  Handle<Probe> far = Add("far", 260, 200, 10, 10);
  near->objectTemplate = &wide;
  far->objectTemplate = &wider;
  // Puts the sorting line at the bottom edge, as for objects without a template. The keys are then
  // 210 for "near" and 1210 for "far".
  wide.HotSpotY = wider.HotSpotY = 1.0f;
  far->layer = 1;  // in front
  screen->Draw(*batcher);
  // The distances are 10 to (205, 205) and 25 to (240, 205).
  EXPECT_EQ(screen->FindObjectAt({215, 205}), near);

  // An own rectangle behind a nearer touch-only hit still wins.
  Handle<Probe> under = Add("under", 250, 150, 100, 100);
  screen->Draw(*batcher);
  // Makes sure that "far" is really in front; otherwise the next line would prove nothing.
  ASSERT_EQ(screen->objects[screen->objects.Count() - 1], far);
  EXPECT_EQ(screen->FindObjectAt({265, 215}), under);
}

TEST_F(ScreenTest, LockedUnacceptingAndOffScreenObjectsAreNeverHoveredButControlsAre) {
  Game::ObjectEditor locked;
  locked.Lock = true;
  struct Case {
    const char* what;
    float x;
    bool lock, accepts, control, hit;
  };
  // With a width of 50, -60 ends at -10 and 1025 starts beyond the right edge, so neither shows on
  // the screen. The same two places count as hits for a control, which is exempt from this check.
  const Case cases[] = {
      {"plain", 100, false, true, false, true},
      {"locked template", 100, true, true, false, false},
      {"input off", 100, false, false, false, false},
      {"wholly left of 0", -60, false, true, false, false},
      {"right of 1024", 1025, false, true, false, false},
      {"control left of 0", -60, false, true, true, true},
      {"control right of 1024", 1025, false, true, true, true},
  };
  for (const Case& c : cases) {
    // A new screen for each case, so that objects of the case before cannot be hit.
    screen = Create<Game::GameScreen>();
    Handle<Game::GameObject> o;
    if (c.control) {
      o = Create<Widget>();
      o->acceptsInput = 1;
    } else {
      o = Make("o", 0, 0, 0, 0);
    }
    o->x = c.x;
    o->y = 0;
    o->width = o->height = 50;
    o->acceptsInput = c.accepts ? 1 : 0;
    if (c.lock) o->objectTemplate = &locked;
    // Starts 10 to the left of the tested object and is 100 wide, so in the off-screen cases it
    // still reaches onto the screen and can take the hover that the other one refuses.
    Handle<Probe> behind = Add("behind", c.x - 10, 0, 100, 100);
    // Added last and not followed by a draw, so it stays behind the other in the list and thereby
    // in front. A draw would sort by the bottom edges, 50 against 100, and turn the two round.
    screen->AddObject(o);
    screen->OnHover({c.x + 1, 1});
    EXPECT_EQ(screen->hoveredObject == o, c.hit) << c.what;
    if (!c.hit) {
      EXPECT_EQ(screen->hoveredObject, behind) << c.what << ": the press goes to what the hover found";
    }
  }
  // An empty handle is allowed here and is no control.
  EXPECT_FALSE(Game::IsControl(Handle<Game::GameObject>()));
  EXPECT_FALSE(Game::IsControl(Make("plain", 0, 0, 1, 1)));
  EXPECT_TRUE(Game::IsControl(Create<Widget>()));
}

TEST_F(ScreenTest, TheTopModalDialogTakesEveryHoverPressAndWheelWherever) {
  Handle<Probe> below = Add("below", 0, 0, 500, 500);
  Handle<Probe> first = Add("first", 600, 600, 10, 10);
  Handle<Probe> top = Add("top", 700, 600, 10, 10);
  // The dialog appended last is the top one. The pointer at (10, 10) is far outside it and inside
  // "below", so the place of the pointer cannot be what picks the receiver.
  screen->modalStack.Append(first);
  screen->modalStack.Append(top);
  // Throws away the lines that adding the objects wrote, such as "Attach".
  TakeLog();
  screen->OnHover({10, 10});
  screen->OnPress({10, 10}, 0);
  screen->OnWheel(-2.0f);
  EXPECT_EQ(Of("top"), (Strings{"Enter", "Press 0", "Wheel -2"}));
  EXPECT_TRUE(Of("below").empty()) << "no enter for the objects below";
  EXPECT_TRUE(Of("first").empty());
}

TEST_F(ScreenTest, AButtonsMovesAndReleaseGoToTheObjectThatTookItsPress) {
  Handle<Probe> a = Add("a", 0, 0, 100, 100);
  Handle<Probe> b = Add("b", 200, 0, 100, 100);
  a->takesFocus = 1;
  TakeLog();
  screen->OnHover({10, 10});
  screen->OnPress({10, 10}, 0);
  EXPECT_EQ(game->focusedObject, a);
  // Hovering and touching are kept apart: "a" gets its Leave and "b" its Enter, but the touch of
  // button 0 stays with "a".
  screen->OnHover({250, 10});  // the pointer leaves a while the left button is held
  screen->OnPress({250, 10}, -1);
  // A press on an object that does not take the focus also removes it from the one that had it.
  EXPECT_EQ(game->focusedObject, nullptr) << "b does not take the focus";
  // Both moves are at the same point, over "b". The button picks the receiver, so "a" still gets
  // the move of button 0.
  screen->OnMove({260, 10}, 0);
  screen->OnMove({260, 10}, -1);
  screen->OnDoubleClick({260, 10}, -1);
  screen->OnRelease({260, 10}, 0);
  screen->OnMove({270, 10}, -1);
  // The release closed the touch of button 0, while that of -1 is still open and goes on
  // receiving.
  screen->OnMove({270, 10}, 0);  // no touch any more
  screen->OnRelease({270, 10}, -1);
  EXPECT_EQ(Of("a"), (Strings{"Enter", "Press 0", "Leave", "Move 0", "Release 0"}));
  EXPECT_EQ(Of("b"), (Strings{"Enter", "Press -1", "Move -1", "DoubleClick", "Move -1", "Release -1"}));
  EXPECT_EQ(screen->touches.Count(), 0);

  // A second press of one button replaces its touch: the first object never gets a release.
  TakeLog();
  // The pointer was last over "b", so this hover is what puts the Leave at the head of the second
  // expectation for "b".
  screen->OnHover({10, 10});
  screen->OnPress({10, 10}, 0);
  screen->OnHover({250, 10});
  // There is one touch per button. This press takes the place of the open one, so the release
  // below goes to "b".
  screen->OnPress({250, 10}, 0);
  screen->OnRelease({250, 10}, 0);
  EXPECT_EQ(Of("a"), (Strings{"Enter", "Press 0", "Leave"}));
  EXPECT_EQ(Of("b"), (Strings{"Leave", "Enter", "Press 0", "Release 0"}));

  // A press on nothing opens an empty touch; moves and releases of unknown buttons do nothing.
  TakeLog();
  screen->OnHover({150, 10});
  screen->OnPress({150, 10}, 0);
  // A press on empty ground still counts as a touch with its point and a null object. Moving over
  // "a" with the button held therefore does not hand the press to "a".
  ASSERT_NE(screen->FindTouch(0), nullptr);
  EXPECT_EQ(screen->FindTouch(0)->object, nullptr);
  EXPECT_EQ(screen->FindTouch(0)->pressPoint, (Point{150, 10}));
  screen->OnMove({10, 10}, 0);
  screen->OnRelease({10, 10}, 0);
  screen->OnRelease({10, 10}, -1);
  screen->OnDoubleClick({10, 10}, -1);
  // The single line comes from the hover that left "b"; none of the calls after it reached an
  // object.
  EXPECT_EQ(log, (Strings{"b Leave"}));
}

TEST_F(ScreenTest, TheHighlightRisesWhileHoveredAndHoldsThreeQuartersOfASecondAfterAPress) {
  Handle<Probe> h = Add("h", 0, 0, 100, 100);
  h->highlightsOnHover = 1;
  screen->OnHover({10, 10});
  // The highlight rises by 5 per second: 0.1 s give 0.5, and another 0.15 s would give 1.25 but
  // for the limit.
  screen->Update(0.1f);
  EXPECT_FLOAT_EQ(h->highlight, 0.5f);
  screen->Update(0.15f);
  EXPECT_EQ(h->highlight, 1.0f) << "at most 1";
  screen->OnPress({10, 10}, 0);
  EXPECT_EQ(h->timeSincePress, 0.0f);
  screen->OnHover({500, 500});
  // 44 steps stay just under the 0.75 s that a press holds the highlight. The next step brings
  // 0.765 s, and from there it may fall.
  for (int i = 0; i < 44; ++i) screen->Update(0.017f);  // 0.748 s
  EXPECT_EQ(h->highlight, 1.0f) << "held after the press";
  screen->Update(0.017f);
  screen->Update(0.017f);
  EXPECT_LT(h->highlight, 1.0f);
  // At 5 per second these 0.34 s would take off 1.7, more than the whole range, so the lower limit
  // is reached as well.
  for (int i = 0; i < 20; ++i) screen->Update(0.017f);
  EXPECT_EQ(h->highlight, 0.0f) << "never below 0";

  Handle<Probe> plain = Add("plain", 0, 0, 100, 100);  // no hover highlight
  screen->OnHover({10, 10});
  screen->Update(0.1f);
  EXPECT_EQ(plain->highlight, 0.0f);
}

TEST_F(ScreenTest, TheUpdatePassRemovesInTheSameStepAndUpdatesWhatIsAddedDuringIt) {
  Handle<Probe> leaving = Add("leaving", 0, 0, 10, 10);
  Handle<Probe> spawner = Add("spawner", 0, 20, 10, 10);
  leaving->onUpdate = [](Probe& self) { self.removeRequested = 1; };
  // The lambda is mutable and carries its own flag, so it adds one child in its first update and
  // none later.
  spawner->onUpdate = [this, spawned = false](Probe&) mutable {
    if (!spawned) Add("child", 0, 40, 10, 10);
    spawned = true;
  };
  TakeLog();
  screen->Update(0.017f);
  // An object that asks to go is detached right after its own update, before the next one has its
  // turn. The child is attached in the middle of the pass and updated at the end of the same pass.
  EXPECT_EQ(TakeLog(), (Strings{"leaving Update", "leaving Detach", "spawner Update", "child Attach", "child Update"}));
  EXPECT_EQ(screen->objects.Count(), 2);
  EXPECT_EQ(screen->objects.IndexOf(leaving), -1);

  Handle<Probe> late = Add("late", 0, 60, 10, 10);  // added after the update
  screen->Draw(*batcher);
  EXPECT_EQ(DrawnNames(), (Strings{"spawner", "child"})) << "never drawn before its first update";
  // Gives "late" its first update. From here on its request to go is the one thing that keeps it
  // from being drawn.
  screen->Update(0.017f);
  draws.clear();
  late->removeRequested = 1;  // asks to go: not drawn any more
  screen->Draw(*batcher);
  EXPECT_EQ(DrawnNames(), (Strings{"spawner", "child"}));
}

// Whatever an update takes out of the list before or after the object, the pass goes on from where
// the object now stands: every object left is updated once in the step, and one added in the step
// is drawn in the frame after it.
TEST_F(ScreenTest, AnUpdateThatRemovesOtherObjectsSkipsNoneOfTheRest) {
  using Probes = std::map<std::string, Handle<Probe>>;
  struct Case {
    const char* what;
    const char* by;  // whose update it is
    // The probes in "all" are held by handles, so an object taken off the screen stays alive and
    // can still be named by the test.
    std::function<void(Probe& self, const Probes& all)> update;
    Strings updated;  // in order
    Strings left;     // sorted
  };
  // Taking out an earlier object moves the rest down by one. If "b" at index 1 removes "a", "b" is
  // at 0 and "c" at 1; a counter that simply went on to 2 would leave out "c". The cases cover
  // removals before, at and after the object being updated.
  const Case cases[] = {
      {"an earlier one and itself", "b",
       [this](Probe& self, const Probes& all) {
         screen->RemoveObject(all.at("a"));
         self.removeRequested = 1;
       },
       {"a", "b", "c", "d"}, {"c", "d"}},
      {"itself, directly", "b",
       [this](Probe& self, const Probes&) {
         // The object leaves the list while its own update is still running, so it cannot be found
         // there afterwards, yet "c" has to be next.
         screen->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(self.selfIndex));
       },
       {"a", "b", "c", "d"}, {"a", "c", "d"}},
      {"two earlier ones, adding one", "c",
       [this](Probe&, const Probes& all) {
         // "c" slides from index 2 to 0 and "d" to 1, and the child is appended behind them. The
         // pass has to go on at 1 and find the child at the end.
         screen->RemoveObject(all.at("a"));
         screen->RemoveObject(all.at("b"));
         Add("child", 0, 80, 10, 10);
       },
       {"a", "b", "c", "d", "child"}, {"c", "child", "d"}},
      {"an earlier one, the last adding one", "d",
       [this](Probe&, const Probes& all) {
         // The last object slides from 3 to 2 and the child takes index 3. Ending the pass at the
         // old position would leave the child without an update.
         screen->RemoveObject(all.at("a"));
         Add("child", 0, 80, 10, 10);
       },
       {"a", "b", "c", "d", "child"}, {"b", "c", "child", "d"}},
      {"a later one", "b", [this](Probe&, const Probes& all) { screen->RemoveObject(all.at("c")); },
       {"a", "b", "d"}, {"a", "b", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen = Create<Game::GameScreen>();
    Probes all;
    float y = 0.0f;
    for (const char* name : {"a", "b", "c", "d"}) {
      // Steps of 20 give each object its own draw key, in the order of the names.
      all[name] = Add(name, 0, y, 10, 10);
      y += 20.0f;
    }
    all.at(c.by)->onUpdate = [&c, &all, once = false](Probe& self) mutable {
      if (!once) c.update(self, all);
      once = true;
    };
    TakeLog();
    screen->Update(0.017f);
    Strings updated;
    for (const std::string& line : TakeLog()) {
      const size_t at = line.rfind(" Update");
      // Keeps the lines that end in " Update", which is 7 characters long, and cuts off the name.
      // Attach and Detach lines drop out.
      if (at != std::string::npos && at + 7 == line.size()) updated.push_back(line.substr(0, at));
    }
    EXPECT_EQ(updated, c.updated);
    draws.clear();
    // A second proof: an object that missed its update in this step would not be drawn here
    // either.
    screen->Draw(*batcher);
    Strings drawn = DrawnNames();
    // The names are sorted to match the table, which lists the objects left by name and not by
    // draw key.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, c.left) << "each one left is drawn";
  }
}

TEST_F(ScreenTest, WhilePausedOnlyObjectsThatUpdateWhilePausedChange) {
  Handle<Probe> still = Add("still", 0, 0, 100, 100);
  Handle<Probe> ticking = Add("ticking", 0, 0, 100, 100);
  still->highlight = 0.5f;
  still->timeSincePress = 2.0f;
  ticking->updatesWhilePaused = 1;
  // One step before the pause, so that both objects have been updated and may be drawn. It also
  // takes the first bit off the highlight.
  screen->Update(0.017f);
  screen->paused = 1;
  TakeLog();
  const float pressBefore = still->timeSincePress;
  screen->Update(0.1f);
  EXPECT_EQ(still->timeSincePress, pressBefore);
  // That step lowered it by 5 x 0.017, from 0.5 to 0.415. The 0.1 s during the pause take off
  // nothing.
  EXPECT_EQ(still->highlight, 0.0f + 0.5f - 5.0f * 0.017f);
  EXPECT_EQ(TakeLog(), (Strings{"ticking Update"}));
  Handle<Probe> newcomer = Add("newcomer", 0, 0, 10, 10);
  screen->Draw(*batcher);
  // "still" appears twice because its highlight is above 0 and adds a second pass. "newcomer" has
  // had no update and stays hidden.
  EXPECT_EQ(DrawnNames(), (Strings{"still", "still", "ticking"})) << "added during the pause: not drawn";
  screen->paused = 0;
  screen->Update(0.017f);
  draws.clear();
  screen->Draw(*batcher);
  // Now updated, the newcomer is drawn first, since its bottom edge is at 10 against 100. The
  // highlight of "still" has fallen further but is not yet 0, so it is drawn twice again.
  EXPECT_EQ(DrawnNames(), (Strings{"newcomer", "still", "still", "ticking"}));
}

TEST_F(ScreenTest, TheDrawSortsMirrorsFlippedPlacementsAndDrawsTheHighlightPasses) {
  Game::GameObjectEditor flipped;
  flipped.flip = true;
  // Added out of order on purpose of the sort: the bottom edges are 310, 10 and 110.
  Handle<Probe> c = Add("c", 0, 300, 10, 10);
  Handle<Probe> a = Add("a", 100, 0, 40, 10);
  Handle<Probe> b = Add("b", 0, 100, 10, 10);
  a->placement = &flipped;
  b->highlight = 0.5f;
  b->tint = 0.7f;
  c->tint = 1.0f;
  // Objects are not drawn before their first update. A step of 0 s satisfies that and leaves the
  // highlight at 0.5.
  screen->Update(0.0f);
  screen->Draw(*batcher);
  ASSERT_EQ(screen->objects.Count(), 3);
  EXPECT_EQ(screen->objects[0], a);
  EXPECT_EQ(screen->objects[1], b);
  EXPECT_EQ(screen->objects[2], c);
  ASSERT_EQ(DrawnNames(), (Strings{"a", "b", "b", "c", "c"}));

  // "a" reaches from 100 to 140, so its centre is 120 and the mirror maps 100 to 140 and back. y
  // is untouched.
  const Matrix3& mirror = draws[0].projection;  // x' = 2 x 120 - x about a's centre
  EXPECT_EQ(mirror.m[0], -1.0f);
  EXPECT_EQ(mirror.m[4], 1.0f);
  EXPECT_EQ(mirror.m[6], 240.0f);
  EXPECT_EQ(mirror.m[7], 0.0f);
  EXPECT_EQ(draws[1].projection.m[0], 1.0f) << "the mirror is undone after the object";

  EXPECT_EQ(draws[1].tint, kWhite);
  EXPECT_EQ(draws[1].material, nullptr);
  EXPECT_EQ(draws[2].material, &Game::kAdditiveMaterial) << "highlight first: additive white";
  // A highlight of 0.5 gives an alpha of 0.25. "b" has a tint as well, but the highlight goes
  // first and there is one extra pass, not two.
  EXPECT_EQ(draws[2].tint, Color::ScaleAlpha(kWhite, 0.25f));
  EXPECT_EQ(draws[4].material, nullptr) << "no highlight: the tint pass";
  EXPECT_EQ(draws[4].tint, (Color{255, 0, 0, 255})) << "in red";
  // The passes change the batcher's tint and material; both must be back for whatever is drawn
  // after the screen.
  EXPECT_EQ(batcher->tint, kWhite);
  EXPECT_EQ(batcher->material, nullptr);
}

TEST_F(ScreenTest, TheShakeMovesLayersBelowAHundredUpAndDownOnly) {
  Handle<Probe> ground = Add("ground", 0, 0, 10, 10);
  Handle<Probe> hud = Add("hud", 0, 0, 10, 10);
  hud->layer = 100;
  screen->Update(0.0f);
  // Set directly and followed by no update, so the offset can be worked out: 5 x 0.5 x sin(30),
  // about -2.47 pixels.
  screen->shakeAmount = 0.5f;
  screen->shakeTime = 0.3f;
  screen->Draw(*batcher);
  ASSERT_EQ(draws.size(), 2u);
  const float offset = 5.0f * 0.5f * SinF(100.0f * 0.3f);
  EXPECT_EQ(draws[0].projection.m[6], 0.0f);
  EXPECT_EQ(draws[0].projection.m[7], offset);
  EXPECT_EQ(draws[1].projection.m[7], 0.0f) << "layer 100 stays still";
  // In the first draw the object on layer 100 had already put the transform back. Now both objects
  // shake, so nothing but the end of the screen's draw can do it.
  hud->layer = 0;  // nothing still: the screen itself puts the transform back
  screen->Draw(*batcher);
  EXPECT_EQ(draws.back().projection.m[7], offset);
  EXPECT_EQ(batcher->projection.m[7], 0.0f) << "the transform is back after the screen";
}

TEST_F(ScreenTest, RemovalLeavesEveryObjectListAndDetachesWithTheScreensHandle) {
  Handle<Probe> a = Add("a", 0, 0, 10, 10);
  Handle<Probe> b = Add("b", 0, 0, 10, 10);
  Array<Handle<Game::GameObject>> blocking, reach;
  blocking.Append(a);
  reach.Append(b);
  reach.Append(a);
  // The screen keeps the address of the array and not a copy, so a removal shows in the test's own
  // lists.
  screen->objectLists.Append(&blocking);
  screen->objectLists.Append(&reach);
  // "a" stands on the screen and in both lists, and one call has to take it out of all three,
  // leaving "b" in its place.
  screen->RemoveObject(a);
  EXPECT_EQ(blocking.Count(), 0);
  ASSERT_EQ(reach.Count(), 1);
  EXPECT_EQ(reach[0], b);
  EXPECT_EQ(Of("a").back(), "Detach");
  screen->RemoveObject(a);  // not on the screen any more
  EXPECT_EQ(Of("a").back(), "Detach");
  // One object is left, so 0 is the sole valid index and 1 lies just past the end.
  EXPECT_THROW(screen->RemoveObjectAt(1), GameError);
  EXPECT_THROW(screen->RemoveObjectAt(-1), GameError);
}

TEST_F(ScreenTest, AScreenThatGoesBreaksItsObjectsCyclesWithoutDetachingThem) {
  Handle<Probe> a = Add("a", 0, 0, 10, 10);
  Handle<Probe> b = Add("b", 0, 0, 10, 10);
  // The two hold each other, so their reference counts cannot fall to zero by themselves. The
  // screen has to make them let go.
  a->held = b;
  b->held = a;
  const MetadataNative::LevelMap noSplines;
  screen->levelMap = Game::LevelMap::Create("screen_test.map", noSplines);
  // Emptied so that no reference in the cache keeps the map alive; the screen then has to be what
  // holds it.
  gMapGridCache->Clear();
  // A plain slot number, not a handle: it lets the test look the map up later without holding it.
  const int32_t mapSlot = screen->levelMap.Index();
  // The test's own handles go first, or the probes would outlive the screen.
  a = b = nullptr;
  TakeLog();
  screen = nullptr;
  game->currentScreen = nullptr;
  // All references are released before the first object is destroyed, and there is no "Detach"
  // among the lines: that is for removal from a screen that lives on.
  EXPECT_EQ(TakeLog(), (Strings{"a ReleaseReferences", "b ReleaseReferences", "a Destroyed", "b Destroyed"}));
  EXPECT_EQ(HandleTable::Object(mapSlot), nullptr) << "the level map goes with its screen";
}

// ---- The earthquake, with the "earthquake" sound of the game's sound script.

class TestLevel final : public Game::GameScreen, public Game::LevelServices {
 public:
  // Returning itself is what makes this screen count as a level, so that GoalsMet can be asked.
  LevelServices* AsLevel() override { return this; }
  bool GoalsMet() override { return won; }
  SoundInstance* RainSound() override { return nullptr; }
  bool won = false;
};

class Earthquake : public game_sound_test::GameSoundTest {
 protected:
  void SetUp() override {
    // Both sounds are written before the base class sets up, so the files that the added script
    // sections name are there from the start.
    WriteWav("data\\sounds\\long.wav", soundgen::Tone(80, 2.3, 44100, 2));
    WriteWav("data\\sounds\\second.wav", soundgen::Tone(80, 1.0, 44100, 2));
    GameSoundTest::SetUp();
    game_ = Create<Game::Game>();
    Game::gGame = game_.Get();
    screen_ = Create<Game::GameScreen>();
  }
  void TearDown() override {
    // The screen and the game are let go before the sound fixture, which was set up before them.
    screen_ = nullptr;
    game_ = nullptr;
    Game::gGame = nullptr;
    GameSoundTest::TearDown();
  }
  std::string ScriptText() override {
    // Adds two sections to the common script, one sound of 2.3 s and one of exactly 1 s, on either
    // side of the limit the first test looks for.
    return std::string(game_sound_test::kScript) + "[quake_long]\nsound=data\\sounds\\long.wav\n" +
           "[quake_second]\nsound=data\\sounds\\second.wav\n";
  }
  // Makes "earthquake" the effect of a script section (or of a missing one).
  void UseSound(const char* section) {
    // Without this the entry of an earlier case would stay and answer for "earthquake".
    gSoundCache->Clear();
    if (section) gSoundCache->Insert("earthquake", MakeResource<SoundEffect>(String(section)));
  }

  Handle<Game::Game> game_;
  Handle<Game::GameScreen> screen_;
};

TEST_F(Earthquake, TheShakeLastsAsLongAsTheSoundOrTheFallback) {
  struct Case {
    const char* what;
    const char* section;  // null: an empty cache entry, no effect at all
    bool emptyEntry;
    float shakeTime;
  };
  // The sound's length counts if it is longer than one second: 2.3 does, exactly 1.0 does not. A
  // missing length or effect also leads to the fallback, which is the argument without its sign,
  // so -4 gives 4 seconds.
  const Case cases[] = {
      {"a 2.3 s sound", "quake_long", false, 2.3f},
      {"exactly one second", "quake_second", false, 4.0f},
      {"an effect without an engine sound", "no_such_sound", false, 4.0f},
      {"no effect", nullptr, true, 4.0f},
  };
  for (const Case& c : cases) {
    UseSound(c.section);
    // Here the cache does have an entry under the name, but it holds no effect.
    if (c.emptyEntry) gSoundCache->Insert("earthquake", SecondRef<SoundEffect>());
    // Each case has to start a new shake and not meet the one still running.
    screen_->shaking = 0;
    screen_->StartEarthquake(-4.0f);
    EXPECT_FLOAT_EQ(screen_->shakeTime, c.shakeTime) << c.what;
    EXPECT_EQ(screen_->shaking, 1) << c.what;
  }
}

TEST_F(Earthquake, TheShakeRampsUpCountsDownAndFadesOutWithinASecond) {
  UseSound("no_such_sound");
  screen_->StartEarthquake(1.0f);  // the fallback: the sound has no length
  // Cut short by hand, so the countdown ends within ten steps of 0.05 s. In the same half second
  // the strength climbs to 0.5.
  screen_->shakeTime = 0.5f;
  for (int i = 0; i < 10; ++i) screen_->Update(0.05f);
  EXPECT_FLOAT_EQ(screen_->shakeAmount, 0.5f);
  EXPECT_LE(screen_->shakeTime, 0.0f);
  // One more step after the time has run out ends the shake; its strength is left to fade.
  screen_->Update(0.05f);
  EXPECT_EQ(screen_->shaking, 0);
  // Another second is enough to bring the strength to exactly 0, where it has to stop.
  for (int i = 0; i < 20; ++i) screen_->Update(0.05f);
  EXPECT_EQ(screen_->shakeAmount, 0.0f);
}

TEST_F(Earthquake, NothingShakesOnAWonLevelAndAScreenWithoutALevelCountsAsNotWon) {
  UseSound("quake_long");
  Handle<TestLevel> level = Create<TestLevel>();
  level->won = true;
  // The goals are asked of the level in game_->levelScreen, so the won level has to be set there.
  game_->levelScreen = level;
  level->StartEarthquake(3.0f);
  EXPECT_EQ(level->shaking, 0);
  EXPECT_EQ(level->shakeTime, 0.0f);

  // Without a level there is nobody to ask, and the earthquake goes ahead.
  game_->levelScreen = nullptr;
  screen_->StartEarthquake(3.0f);
  EXPECT_EQ(screen_->shaking, 1);
  // The same level as before, now not won, so that the first refusal is shown to come from the
  // goals and not from the kind of screen.
  level->won = false;
  game_->levelScreen = level;
  level->StartEarthquake(3.0f);
  EXPECT_EQ(level->shaking, 1);
}

}  // namespace
