#pragma once
// Game::Control: the base of every widget (buttons, labels, check boxes, sliders, lists, dialogs).
// A control is a game object that the screen's hit test takes even outside the screen's 0..1024
// columns; it holds its children in an ItemCollection, placed relative to itself.
//
// This is its least form: the child list. The widgets' input routing, layout and fades come with
// the GUI toolkit.

#include "game/app/game_object.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class Control;

// The children of a control, in order, and the control that owns them. Going, it lets go of the
// owner, then of every child.
class ItemCollection : public BaseClass {
 public:
  ItemCollection() { children.SetGrowStep(16); }
  ~ItemCollection() override = default;  // owner first, then the children: the members' order
  ItemCollection(const ItemCollection&) = delete;
  ItemCollection& operator=(const ItemCollection&) = delete;

  // Appends a child.
  void Add(Handle<GameObject> child) { children.Append(std::move(child)); }
  int32_t Count() const { return children.Count(); }

  Array<Handle<GameObject>> children{};
  Handle<Control> owner{};
};

class Control : public GameObject {
 public:
  Control() = default;
  ~Control() override = default;

  bool IsControl() const final { return true; }

  ItemCollection items{};
};

}  // namespace Game
