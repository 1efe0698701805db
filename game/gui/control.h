#pragma once
// Game::Control: the base of every widget and dialog (buttons, labels, check boxes, sliders,
// lists, text boxes, tabs, pop-up windows, dialogs), and Game::ItemCollection, its children.
//
// A control tree has one top-level control that a screen holds like any other object; everything
// below it is reached only through the control's routing, never added to the screen itself.
// Every object gets points in its parent's frame, the frame of its own x and y; a control takes
// its own x and y off before it hands a point to a child, and moves the drawing transform by the
// same amount before its children draw.
//
//   Handle<Game::Control> panel = Create<Game::Control>();
//   Handle<Game::Button> ok = panel->Children.Add(Create<Game::Button>(...));
//   screen->AddObject(panel);
//
// Routing (each pass reads the child count again before every child and holds the child while it
// is called):
// - Hit test (ChildAtPoint): the last-added child whose rectangle x <= q.x < x + width,
//   y <= q.y < y + height holds the local point q. The children's own hit tests, acceptsInput and
//   any enabled state are not consulted; an empty rectangle is never hit.
// - A press captures the child under the pointer (none on empty space) and passes on to it; a
//   captured child that takes the focus becomes the game's focused object, and a press elsewhere
//   leaves the focus where it is. Moves and the release go to the captured child only, wherever
//   the pointer is; the release ends the capture.
// - The hover pass tracks the child under the pointer: Leave(old) before Enter(new), then the new
//   one's hover. When the pointer leaves the control itself its hovered child stays hovered until
//   the control's next hover pass. The wheel goes to the hovered child.
// - Double clicks, characters and keys are not passed down: keys reach a child only as the
//   game's focused object.
// - Update steps every child; Draw draws every child under T(x, y) x M, M being the batcher's
//   transform on entry, set again before each child (a child that leaves the transform changed
//   does not move its later siblings) and put back at the end. Control draws nothing of its own.
//
// Ownership: the collection holds one count on each child, HoveredChild and CapturedChild one
// each. Parent and Owner hold none, so a tree lives as long as its top-level control is held and
// dies from the top down; they are weak links (slot and creation serial), so a child that
// outlives its parent finds no parent rather than whatever took the parent's slot.
//
// ItemCollection::At throws GameError outside 0..count-1; an empty handle is never added.

#include <cstdint>
#include <type_traits>

#include "game/app/game_object.h"
#include "game/app/object_link.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"

namespace Game {

class Control;

// A link to a control that holds no count (game/app/object_link.h).
using ControlLink = ObjectLink<Control>;

// The children of a control, in order: index 0 is drawn first (bottom), the last one is drawn
// last and hit first. Going, it releases every child in index order.
class ItemCollection : public BaseClass {
 public:
  ItemCollection() { Items.SetGrowStep(16); }
  ~ItemCollection() override = default;
  ItemCollection(const ItemCollection&) = delete;
  ItemCollection& operator=(const ItemCollection&) = delete;

  // Appends a child (InsertAt with index = count) and returns it.
  template <class C>
    requires std::is_base_of_v<Control, C>
  Handle<C> Add(Handle<C> child) {
    InsertAt(Count(), child);
    return child;
  }
  // Inserts a child before index (0..count; GameError otherwise), taking one count, and makes the
  // owner its parent. The child is not told about any screen. An empty handle adds nothing.
  void InsertAt(int32_t index, Handle<Control> child);
  // A counted copy of child i; GameError outside 0..count-1.
  Handle<Control> At(int32_t index) const { return Items.At(index); }
  int32_t Count() const { return Items.Count(); }

  Array<Handle<Control>> Items{};
  ControlLink Owner{};  // the control that embeds the collection
};

class Control : public GameObject {
 public:
  // At (0, 0), 100 x 100, updating while the screen is paused, shown; neither taking input nor
  // the focus (a widget that a screen is to hit sets acceptsInput itself).
  Control();
  // Parent forgotten, the capture and the hover let go, then the children.
  ~Control() override;

  void OnPress(const Point& p, int32_t button) override;
  void OnMove(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnHover(const Point& p) override;
  void OnWheel(float notches) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  bool IsControl() const final { return true; }

  // The control whose collection holds this one; empty at the top level or once it is gone.
  Handle<Control> GetParent() const { return Parent.Get(); }
  // The child hit at p, a point in this control's parent frame; empty when none is.
  Handle<Control> ChildAtPoint(const Point& p) const;
  // p, a point in the parent frame, in this control's own frame.
  Point LocalPoint(const Point& p) const { return {p.x - x, p.y - y}; }

  uint8_t Shown = 1;  // the show state; Control itself never reads it
  ItemCollection Children{};
  ControlLink Parent{};
  Handle<Control> HoveredChild{};   // the child under the pointer at the last hover pass
  Handle<Control> CapturedChild{};  // the child that took the last press, until its release
  // Bound by the owner of a text box, which hands it every key; Control never calls it.
  ::KeyCallback KeyCallback{};
};

}  // namespace Game
