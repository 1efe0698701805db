// The control tree: construction, the collection, the hit test, press capture, hover tracking,
// the wheel and the focus, the update and draw passes, the weak parent links, and a tree driven
// through its screen.

#include "game/gui/control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/error.h"
#include "tests/game/app/screen_test_support.h"

namespace {

using Strings = std::vector<std::string>;

// A control that logs "<name> <event> [x,y] [button]" and then routes on like any control.
class Probe : public Game::Control {
 public:
  // The log is borrowed, so the list must outlive the probe. Probes sharing one list show the
  // order of events across the whole tree.
  Probe(Strings* eventLog, std::string probeName) : log(eventLog), name(std::move(probeName)) {}
  ~Probe() override {
    // Asked while this probe dies, which for a child held by its parent alone is during the
    // parent's own destruction. The string written to has to outlive the probe.
    if (parentAtDeath) *parentAtDeath = GetParent() ? "a parent" : "none";
  }

  // The routed handlers log first and call the base after, so a parent's line comes before that of
  // the child the base passes the event to. Swapping the two would reverse the expected logs.
  void OnPress(const Point& p, int32_t button) override {
    Note("Press", p, button);
    Control::OnPress(p, button);
  }
  void OnMove(const Point& p, int32_t button) override {
    Note("Move", p, button);
    Control::OnMove(p, button);
  }
  void OnRelease(const Point& p, int32_t button) override {
    Note("Release", p, button);
    Control::OnRelease(p, button);
  }
  void OnHover(const Point& p) override {
    Note("Hover", p);
    Control::OnHover(p);
  }
  void OnWheel(float notches) override {
    log->push_back(name + " Wheel " + std::to_string(static_cast<int>(notches)));
    Control::OnWheel(notches);
  }
  void OnMouseEnter() override { log->push_back(name + " Enter"); }
  void OnMouseLeave() override { log->push_back(name + " Leave"); }
  void OnDoubleClick(const Point& p) override { Note("DoubleClick", p); }
  void OnChar(int32_t, int32_t) override { log->push_back(name + " Char"); }
  void OnKeyDown(int32_t, int32_t) override { log->push_back(name + " Key"); }
  // Never used by the routing: the hit test reads the rectangle itself.
  bool ContainsPoint(const Point&) override { return true; }
  float HitDistance(const Point&) override { return 0.0f; }
  // The hook runs before the base steps the children, so it can change the tree while the parent's
  // pass is still under way.
  void Update(float dt) override {
    log->push_back(name + " Update");
    if (onUpdate) onUpdate(*this);
    Control::Update(dt);
  }
  void Draw(QuadBatcher& batcher) override {
    // Taken before anything below can alter it, so it is exactly the transform this control was
    // handed.
    seen.push_back(batcher.projection);
    // One quad of six vertices at the probe's own position lets a test read from the queue where
    // the transform put it.
    batcher.DrawImage(nullptr, {x, y, 1, 1}, {0, 0, 1, 1}, Color{255, 255, 255, 255});
    // Done after the probe's own quad, so only what is drawn later could be disturbed.
    if (scribbles) batcher.projection = Matrix3::Scaling(7.0f);
    Control::Draw(batcher);
  }

  void Note(const char* event, const Point& p, int32_t button = 0) {
    // Coordinates are cut to whole numbers, and the button is left off for the two events that
    // carry none: "a Hover 15,15" but "a Press 15,15 -1".
    log->push_back(name + " " + event + " " + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)) + (std::string(event) == "Hover" || std::string(event) == "DoubleClick"
                                                                ? ""
                                                                : " " + std::to_string(button)));
  }

  Strings* log;
  std::string name;
  std::function<void(Probe&)> onUpdate;
  std::vector<Matrix3> seen;  // the batcher's transform at each draw
  bool scribbles = false;     // leaves the batcher's transform changed
  std::string* parentAtDeath = nullptr;  // what GetParent gave in the destructor
};

class ControlTest : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The panel covers x 100 to 500 and y 50 to 350, so the point (115, 65) is (15, 15) for its
    // children.
    panel = NewProbe("panel", 100, 50, 400, 300);
  }
  void TearDown() override {
    // Dropped before the base tears down, so the panel and the children it alone holds go while
    // the fixture's own state still stands.
    panel = nullptr;
    ScreenTest::TearDown();
  }

  Handle<Probe> NewProbe(const std::string& name, float x, float y, float w, float h) {
    Handle<Probe> p = Create<Probe>(&log, name);
    p->x = x;
    p->y = y;
    p->width = w;
    p->height = h;
    return p;
  }
  // A child of `parent` (the panel by default) at that rectangle of the parent's frame.
  Handle<Probe> Child(const std::string& name, float x, float y, float w, float h, Handle<Probe> parent = {}) {
    // Add returns the child, so a caller can set a field on it in the same line. The handle may
    // also be ignored, since the collection's count keeps the child alive.
    return (parent ? parent : panel)->Children.Add(NewProbe(name, x, y, w, h));
  }
  static std::string NameAt(const Handle<Game::Control>& c) {
    // An empty handle and a control that is no Probe both come out as "none", so a miss can be
    // compared as text.
    const Handle<Probe> p = Handle<Probe>::DynamicCast(c);
    return p ? p->name : "none";
  }

  Handle<Probe> panel;
};

TEST_F(ControlTest, ConstructionAndTheCollection) {
  const Handle<Game::Control> plain = Create<Game::Control>();
  EXPECT_EQ(plain->x, 0.0f);
  EXPECT_EQ(plain->width, 100.0f);
  EXPECT_EQ(plain->height, 100.0f);
  EXPECT_EQ(plain->updatesWhilePaused, 1);
  EXPECT_EQ(plain->Shown, 1);
  EXPECT_EQ(plain->acceptsInput, 0);
  EXPECT_EQ(plain->takesFocus, 0);
  EXPECT_EQ(plain->Children.Owner.Get(), plain);
  EXPECT_EQ(plain->Children.Items.GrowStep(), 16);
  EXPECT_FALSE(plain->GetParent());
  EXPECT_FALSE(plain->KeyCallback.IsBound());

  const Handle<Probe> a = Child("a", 0, 0, 1, 1);
  const Handle<Probe> c = Child("c", 0, 0, 1, 1);
  // Made without Child, which would append it, because it has to go in between a and c.
  const Handle<Probe> b = NewProbe("b", 0, 0, 1, 1);
  panel->Children.InsertAt(1, b);
  EXPECT_EQ(HandleTable::Count(b.Index()), 2u) << "the collection holds one count";
  EXPECT_EQ(b->GetParent(), panel);
  // The fixture's member is the one count, though three children point at the panel by now. A
  // counted link would form a cycle that keeps the tree alive.
  EXPECT_EQ(HandleTable::Count(panel.Index()), 1u) << "parent links hold none";
  ASSERT_EQ(panel->Children.Count(), 3);
  EXPECT_EQ(NameAt(panel->Children.At(1)), "b");
  EXPECT_EQ(NameAt(panel->Children.At(2)), "c");
  // With three children the valid indexes are 0 to 2, so -1 and 3 are the nearest misses on either
  // side.
  EXPECT_THROW(panel->Children.At(-1), GameError);
  EXPECT_THROW(panel->Children.At(3), GameError);
  EXPECT_THROW(panel->Children.InsertAt(5, NewProbe("d", 0, 0, 1, 1)), GameError);
  panel->Children.Add(Handle<Probe>());
  EXPECT_EQ(panel->Children.Count(), 3) << "an empty handle adds nothing";
}

TEST_F(ControlTest, HitTestIsHalfOpenAndTheLastAddedWins) {
  // This spans 10 to 30 on both axes and b spans 20 to 40, so (25, 25) lies in both and goes to b,
  // while (30, 15) is already past the right edge.
  Child("a", 10, 10, 20, 20);
  Child("b", 20, 20, 20, 20)->acceptsInput = 1;  // added later, over a; input flags mean nothing here
  Child("flat", 60, 60, 0, 10);
  // The right edge, 65, lies left of the left edge, 70. The case at 67 falls between them and must
  // still miss.
  Child("negative", 70, 70, -5, 5);
  struct Case {
    float x, y;  // in the panel's own frame; the panel stands at (100, 50)
    const char* hit;
  };
  const Case cases[] = {
      {10, 10, "a"},    {29.9f, 19, "a"}, {30, 15, "none"}, {15, 30, "none"}, {25, 25, "b"},
      {39.9f, 39.9f, "b"}, {40, 25, "none"}, {25, 40, "none"}, {60, 65, "none"}, {67, 72, "none"},
      {70, 72, "none"}, {200, 200, "none"},
  };
  for (const Case& c : cases) {
    // ChildAtPoint takes the point in the frame the panel stands in, hence the panel's position
    // added to each case.
    EXPECT_EQ(NameAt(panel->ChildAtPoint({c.x + 100, c.y + 50})), c.hit) << c.x << "," << c.y;
  }
}

TEST_F(ControlTest, APressCapturesTheChildUntilItsReleaseWhereverThePointerGoes) {
  Child("a", 10, 10, 20, 20);
  panel->OnPress({300, 300}, 0);  // empty space
  EXPECT_FALSE(panel->CapturedChild);
  panel->OnMove({115, 65}, 0);
  panel->OnRelease({115, 65}, 0);
  EXPECT_EQ(TakeLog(), (Strings{"panel Press 300,300 0", "panel Move 115,65 0", "panel Release 115,65 0"}))
      << "moves and the release after a press on empty space reach no child";

  // The odd button number shows that it is handed on untouched. The point becomes (115 - 100, 65 -
  // 50) = (15, 15).
  panel->OnPress({115, 65}, -1);
  EXPECT_EQ(NameAt(panel->CapturedChild), "a");
  // Outside the child and above the panel itself: (400 - 100, 10 - 50) gives (300, -40), with no
  // clamping.
  panel->OnMove({400, 10}, -1);
  panel->OnRelease({900, 700}, -1);
  EXPECT_EQ(TakeLog(), (Strings{"panel Press 115,65 -1", "a Press 15,15 -1", "panel Move 400,10 -1",
                                "a Move 300,-40 -1", "panel Release 900,700 -1", "a Release 800,650 -1"}));
  EXPECT_FALSE(panel->CapturedChild) << "the release ends the capture";
  panel->OnMove({115, 65}, 0);
  EXPECT_EQ(TakeLog(), (Strings{"panel Move 115,65 0"}));

  panel->OnPress({115, 65}, 0);
  // No release comes in between, so the press itself has to clear the capture.
  panel->OnPress({300, 300}, 0);
  EXPECT_FALSE(panel->CapturedChild) << "a press on empty space clears the capture";
}

TEST_F(ControlTest, HoverLeavesBeforeItEntersAndOnlyHoverAndWheelGoDown) {
  Child("a", 10, 10, 20, 20);
  Child("b", 40, 10, 20, 20);
  panel->OnHover({115, 65});
  EXPECT_EQ(TakeLog(), (Strings{"panel Hover 115,65", "a Enter", "a Hover 15,15"}));
  // 145 - 100 = 45 lies in b, which spans 40 to 60. The old child's leave comes before the new
  // child's enter, so the two are not hovered at once.
  panel->OnHover({145, 65});
  EXPECT_EQ(TakeLog(), (Strings{"panel Hover 145,65", "a Leave", "b Enter", "b Hover 45,15"}));
  panel->OnHover({146, 66});
  EXPECT_EQ(TakeLog(), (Strings{"panel Hover 146,66", "b Hover 46,16"}));
  // The wheel brings no point, so it goes to the child that the last hover found.
  panel->OnWheel(-2);
  EXPECT_EQ(TakeLog(), (Strings{"panel Wheel -2", "b Wheel -2"}));

  panel->OnMouseLeave();  // the pointer leaves the panel itself
  panel->OnDoubleClick({146, 66});
  panel->OnChar('x', 0);
  panel->OnKeyDown(13, 0);
  EXPECT_EQ(TakeLog(), (Strings{"panel Leave", "panel DoubleClick 146,66", "panel Char", "panel Key"}))
      << "double clicks, characters and keys are not passed down; the hovered child stays hovered";
  EXPECT_EQ(NameAt(panel->HoveredChild), "b");

  panel->OnHover({300, 300});
  EXPECT_EQ(TakeLog(), (Strings{"panel Hover 300,300", "b Leave"}));
  EXPECT_FALSE(panel->HoveredChild);
  panel->OnWheel(1);
  EXPECT_EQ(TakeLog(), (Strings{"panel Wheel 1"}));
}

TEST_F(ControlTest, APressedChildThatTakesTheFocusGetsItAndAnotherLeavesIt) {
  Child("plain", 10, 10, 20, 20);
  Child("field", 40, 10, 20, 20)->takesFocus = 1;
  // An earlier holder of the focus, so that a press which cleared or moved it without cause would
  // show.
  const Handle<Game::GameObject> before = Make("before", 0, 0, 1, 1);
  game->focusedObject = before;
  panel->OnPress({115, 65}, 0);
  EXPECT_EQ(game->focusedObject, before);
  panel->OnPress({300, 300}, 0);
  EXPECT_EQ(game->focusedObject, before);
  panel->OnPress({145, 65}, 0);
  EXPECT_EQ(NameAt(Handle<Game::Control>::DynamicCast(game->focusedObject)), "field");
  panel->OnPress({115, 65}, 0);
  EXPECT_EQ(NameAt(Handle<Game::Control>::DynamicCast(game->focusedObject)), "field") << "the focus stays";
}

TEST_F(ControlTest, ChildrenDrawUnderTheParentsTranslationWhateverASiblingLeaves) {
  const Handle<Probe> first = Child("first", 10, 20, 5, 5);
  first->scribbles = true;
  const Handle<Probe> second = Child("second", 30, 40, 5, 5);
  const Handle<Probe> inner = Child("inner", 1, 2, 1, 1, second);
  // Two outer transforms: the identity with its flag set, and one that scales by 2 and 3, shifts
  // by (5, 7) and has the flag clear. Under the second the panel's corner (100, 50) lands at (205,
  // 157).
  for (const Matrix3& m : {Matrix3::Identity, Matrix3{{2, 0, 0, 0, 3, 0, 5, 7, 1}, 0}}) {
    first->seen.clear();
    second->seen.clear();
    inner->seen.clear();
    batcher->projection = m;
    const int32_t queued = batcher->vertexCount;
    panel->Draw(*batcher);

    Matrix3 moved;
    // The panel's shift applies first and the outer transform after it; the other order would
    // leave the shift unscaled.
    Matrix3::Translation({100, 50}).Multiply(m, moved);
    Matrix3 nested;
    Matrix3::Translation({30, 40}).Multiply(moved, nested);
    using Seen = std::pair<Handle<Probe>, Matrix3>;
    for (const Seen& s : {Seen{first, moved}, Seen{second, moved}, Seen{inner, nested}}) {
      ASSERT_EQ(s.first->seen.size(), 1u) << s.first->name;
      for (int k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(s.first->seen[0].m[k], s.second.m[k]) << s.first->name << " " << k;
      EXPECT_EQ(s.first->seen[0].identityFlag, 0) << s.first->name;
    }
    // Compared exactly: a transform saved and put back is equal to the last bit, while one undone
    // by arithmetic might not be.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(batcher->projection.m[k], m.m[k]);
    EXPECT_EQ(batcher->projection.identityFlag, m.identityFlag) << "put back with its flag";
    if (m.identityFlag) {
      // Six vertices a quad, in draw order: the panel's own, first, second, inner; each lands at
      // its parents' positions plus its own.
      ASSERT_EQ(batcher->vertexCount, queued + 24);
      EXPECT_EQ(QueuedPosition(queued + 6), (Point{110, 70}));
      EXPECT_EQ(QueuedPosition(queued + 12), (Point{130, 90}));
      // 100 + 30 + 1 across and 50 + 40 + 2 down.
      EXPECT_EQ(QueuedPosition(queued + 18), (Point{131, 92}));
    }
  }
}

TEST_F(ControlTest, UpdateStepsEveryChildIncludingOnesAddedDuringThePass) {
  Child("a", 0, 0, 1, 1)->onUpdate = [this](Probe& self) {
    self.onUpdate = nullptr;
    // Added to the panel while the panel is walking its children. It lands after b, and a pass
    // over a count taken at the start would miss it.
    Child("late", 0, 0, 1, 1);
  };
  Child("b", 0, 0, 1, 1);
  panel->Update(0.017f);
  EXPECT_EQ(TakeLog(), (Strings{"panel Update", "a Update", "b Update", "late Update"}));
}

TEST_F(ControlTest, ParentLinksAreWeakAndDieWithTheParent) {
  const Handle<Probe> kept = Child("kept", 0, 0, 1, 1);
  const Handle<Probe> child = Child("child", 0, 0, 1, 1);
  const Handle<Probe> grandchild = Child("grandchild", 0, 0, 1, 1, child);
  EXPECT_EQ(grandchild->GetParent(), child);
  std::string parentSeen;
  // No handle is kept, so the collection holds the only count and this child dies with the panel.
  Child("dropped", 0, 0, 1, 1)->parentAtDeath = &parentSeen;
  const int32_t panelSlot = panel.Index();
  const int32_t live = HandleTable::liveCount;
  panel = nullptr;  // the tree goes from the top; the children held here stay
  EXPECT_EQ(HandleTable::liveCount, live - 2) << "the panel and its child held by nobody else";
  EXPECT_EQ(parentSeen, "none") << "a dying parent is no parent";
  EXPECT_FALSE(kept->GetParent());
  EXPECT_EQ(grandchild->GetParent(), child) << "links below stay";

  // Points the table at the freed slot so that the next control lands there, which the ASSERT
  // confirms. Without that collision the last check would prove nothing about reused slots.
  HandleTable::cursor = panelSlot;
  const Handle<Game::Control> squatter = Create<Game::Control>();
  ASSERT_EQ(squatter.Index(), panelSlot);
  EXPECT_FALSE(kept->GetParent()) << "a new control in the parent's slot is not the parent";
}

// Through the screen, as a dialog gets its presses: the top-level control is hit in screen
// coordinates and hands the press on to the child under the pointer, in the child's frame.
TEST_F(ControlTest, AScreenReachesAChildThroughItsTopLevelControl) {
  panel->acceptsInput = 1;
  panel->isModal = 1;
  screen->AddObject(panel);
  // Entered on the list by hand, which a modal dialog's Show does for itself.
  screen->modalStack.Append(panel);
  const Handle<Probe> box = Child("box", 10, 10, 100, 50);
  const Handle<Probe> button = Child("button", 20, 5, 30, 20, box);
  screen->OnHover({900, 700});  // anywhere: the modal control is hovered
  // This is (35, 20) for the box and, less the box's (10, 10), (25, 10) for the button, which
  // spans 20 to 50 across and 5 to 25 down.
  screen->OnHover({135, 70});
  screen->OnPress({135, 70}, 0);
  screen->OnRelease({136, 71}, 0);
  // Each gets points in its parent's frame: the box in the panel's, the button in the box's.
  EXPECT_EQ(Of("box"), (Strings{"Enter", "Hover 35,20", "Press 35,20 0", "Release 36,21 0"}));
  EXPECT_EQ(Of("button"), (Strings{"Enter", "Hover 25,10", "Press 25,10 0", "Release 26,11 0"}));
  screen->modalStack.Clear();
}

}  // namespace
