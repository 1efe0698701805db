/*
 * Routes input, updates and drawing from a control to its children. Points lose x and y at each
 * level while Draw adds the same offset to the transform, so hit rectangles and pictures agree.
 * OnPress chooses the child that OnMove and OnRelease follow; OnHover chooses the one that OnWheel
 * follows.
 */
#include "game/gui/control.h"

#include "game/app/game.h"
#include "presentation/quad_batcher.h"

namespace Game {

// ---- ItemCollection.

void ItemCollection::InsertAt(int32_t index, Handle<Control> child) {
  if (!child) return;
  // Taken before the handle is moved from; the collection's count then keeps the child alive for
  // the Parent assignment, which is not reached if the insertion throws.
  Control& c = *child;
  Items.InsertAt(index, std::move(child));
  c.Parent = Owner;
}

// ---- Control.

Control::Control() {
  Children.Owner = ControlLink(this);
  x = y = 0.0f;
  width = height = 100.0f;
  updatesWhilePaused = 1;
  Shown = 1;
}

Control::~Control() {
  Parent.Reset();
  CapturedChild = nullptr;
  HoveredChild = nullptr;
  // The collection, a member, goes last and releases the children.
}

Handle<Control> Control::ChildAtPoint(const Point& p) const {
  const Point q = LocalPoint(p);
  for (int32_t i = Children.Count() - 1; i >= 0; --i) {
    const Control& c = *Children.Items[i];
    // The far edges are excluded, so neighbours never share a point: x 10 and width 20 covers 10
    // up to but not including 30.
    if (c.x <= q.x && q.x < c.x + c.width && c.y <= q.y && q.y < c.y + c.height) return Children.Items[i];
  }
  return {};
}

void Control::OnPress(const Point& p, int32_t button) {
  CapturedChild = ChildAtPoint(p);
  if (const Handle<Control> child = CapturedChild) child->OnPress(LocalPoint(p), button);
  // Runs after the child's own routing, so when both a child and its descendant take the focus,
  // the outer one ends up with it.
  if (CapturedChild && CapturedChild->takesFocus && gGame) gGame->focusedObject = CapturedChild;
}

void Control::OnMove(const Point& p, int32_t button) {
  if (const Handle<Control> child = CapturedChild) child->OnMove(LocalPoint(p), button);
}

void Control::OnRelease(const Point& p, int32_t button) {
  if (const Handle<Control> child = CapturedChild) child->OnRelease(LocalPoint(p), button);
  CapturedChild = nullptr;
}

void Control::OnHover(const Point& p) {
  const Handle<Control> hit = ChildAtPoint(p);
  if (hit != HoveredChild) {
    if (const Handle<Control> old = HoveredChild) old->OnMouseLeave();
    if (hit) hit->OnMouseEnter();
    HoveredChild = hit;
  }
  if (hit) hit->OnHover(LocalPoint(p));
}

void Control::OnWheel(float notches) {
  if (const Handle<Control> child = HoveredChild) child->OnWheel(notches);
}

void Control::Update(float dt) {
  for (int32_t i = 0; i < Children.Count(); ++i) {
    const Handle<Control> child = Children.Items[i];
    child->Update(dt);
  }
}

void Control::Draw(QuadBatcher& batcher) {
  const Matrix3 saved = batcher.projection;
  Matrix3 moved;
  // The offset applies before the inherited transform: under an identity transform, a child at (5,
  // 5) in a control at (40, 30) lands at (45, 35).
  Matrix3::Translation({x, y}).Multiply(saved, moved);  // T(x, y) x M; the identity flag cleared
  for (int32_t i = 0; i < Children.Count(); ++i) {
    const Handle<Control> child = Children.Items[i];
    batcher.projection = moved;
    child->Draw(batcher);
  }
  batcher.projection = saved;
}

}  // namespace Game
