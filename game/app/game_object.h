#pragma once
// Game::GameObject: the base of everything a screen holds (map objects, workers, widgets, dialogs,
// HUD panels, effects, decorations, the ambient sound manager).
//
// The virtual operations are the object's slots, in slot order; every one has an empty default
// but the two hit tests and the outline. An object lives in the handle table and is made only by
// Create<T>; its screen (game_screen.h) attaches it, routes the pointer to it, steps it, removes it
// when it asks to go and draws it in draw order:
//
//   class Flag final : public Game::GameObject {
//     void Update(float dt) override { time += dt; }
//     void Draw(QuadBatcher& batcher) override;
//   };
//
// Draw order: the key is y + height x the template's HotSpotY + its Depth (y + height without a
// template), plus 1000 per layer; equal keys go by creation serial, the older object first (further
// back). Depth lives in the template, so SetDepthRelativeTo moves every object of that template.
//
// Hit tests: HitDistance uses the template's touch rectangle when both its sizes are above 0, else
// the object's own rectangle; ContainsPoint always the object's own. Left and top edges are inside,
// right and bottom edges outside; an empty rectangle is never hit.

#include <cstdint>

#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class GameScreen;
class GameObjectEditor;
class ObjectEditor;

class GameObject : public BaseClass {
 public:
  GameObject() { InitFields(); }
  ~GameObject() override = default;

  // Slots 1 to 22.
  virtual void AttachToScreen(Handle<GameScreen> screen);
  virtual void DetachFromScreen(Handle<GameScreen> screen);
  // Drops the handles the object holds to other objects (its screen calls it on every object
  // before the screen goes, so that cycles break).
  virtual void ReleaseReferences() {}
  // The distance from p to the centre of the hit rectangle (the touch rectangle when the template
  // has one); -1 outside it or when it is empty.
  virtual float HitDistance(const Point& p);
  // x <= p.x < x + width and y <= p.y < y + height: the object's own rectangle.
  virtual bool ContainsPoint(const Point& p);
  // The touch id is the pointer button: 0 left, -1 right.
  virtual void OnPress(const Point&, int32_t /*touchId*/) {}
  virtual void OnMove(const Point&, int32_t /*touchId*/) {}
  virtual void OnRelease(const Point&, int32_t /*touchId*/) {}
  virtual void OnHover(const Point&) {}
  virtual void OnDoubleClick(const Point&) {}
  virtual void OnWheel(float /*notches*/) {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseLeave() {}
  // Character and key codes and the key message's flags, as the input routine received them.
  virtual void OnChar(int32_t /*code*/, int32_t /*flags*/) {}
  virtual void OnKeyDown(int32_t /*key*/, int32_t /*flags*/) {}
  virtual void OnKeyUp(int32_t /*key*/, int32_t /*flags*/) {}
  virtual void Update(float /*dt*/) {}
  // Re-reads position and size from the placement record.
  virtual void ApplyPlacement() {}
  virtual void Draw(QuadBatcher&) {}
  // Outlines the object's rectangle.
  virtual void DrawBounds(QuadBatcher& batcher, Color colour, float thickness);
  virtual void DrawLight(QuadBatcher&) {}
  virtual void DrawOverlay(QuadBatcher&) {}

  // True for the widgets (Game::Control): the screen's hit test takes them even outside the
  // screen's 0..1024 columns.
  virtual bool IsControl() const { return false; }

  // What every constructor runs first: the serial number from the game, timeSincePress 10, the
  // rest zero.
  void InitFields();
  void SetPosition(const Point& p) {
    x = p.x;
    y = p.y;
  }
  // (width x HotSpotX, height x HotSpotY) of the template; (0, 0) without one.
  Point GetHotSpotOffset() const;
  // The draw-order key (see the header comment).
  float DrawOrderKey() const;
  // Puts this object `amount` after `other` in the draw order by setting its template's Depth;
  // nothing without a template.
  void SetDepthRelativeTo(Handle<GameObject> other, float amount);

  uint8_t updatesWhilePaused{};  // still updated while the screen is paused
  uint8_t hasBeenUpdated{};      // set by the screen after each update; never drawn before
  uint8_t drawsOverlay{};        // set by a class whose DrawOverlay draws; the overlay pass skips the rest
  int32_t creationSerial{};
  uint32_t variant{};  // a state number of the subclass: its blocked-point list on the level map
  int32_t layer{};     // each layer adds 1000 to the draw key; 100 and up stay still in a shake
  float x{};
  float y{};
  float width{};
  float height{};
  GameObjectEditor* placement{};   // the placement record the object was made from; not owned
  ObjectEditor* objectTemplate{};  // not owned
  float highlight{};               // 0..1, the hover highlight the screen drives
  float tint{};                    // 0..1, the pointed-out pass (drawn red while highlight is 0)
  float timeSincePress{};          // seconds; 0 at a press of a highlighting object
  uint8_t acceptsInput{};          // can be hovered, pressed and wheeled
  uint8_t highlightsOnHover{};
  uint8_t lightSource{};  // gives light in a night level's darkness (a burning fire)
  uint8_t reachable{};  // the level map: an enter point lies on a cell reachable from the main building
  uint8_t takesFocus{};  // a press makes it the game's focused object
  uint8_t isModal{};
  uint8_t blocksWay{};  // stands on a road (bridges, gates, road obstacles, trees, chests, ...)
  uint8_t hoverMarkFlag{};
  uint8_t removeRequested{};  // the screen removes it after its next update and draws it no more
  uint8_t isHovered{};
};

// -1 when a goes before b in the draw order, 1 when after, 0 for the same object.
int CompareDrawOrder(const Handle<GameObject>& a, const Handle<GameObject>& b);

}  // namespace Game
