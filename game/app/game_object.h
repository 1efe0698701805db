#pragma once
// Game::GameObject: the base of everything a screen holds (map objects, workers, widgets, dialogs,
// HUD panels, effects, decorations, the ambient sound manager).
//
// The virtual operations are the object's slots, in slot order; every one has an empty default
// but the two hit tests and the outline. An object lives in the handle table and is made only by Create<T>:
//
//   class Flag final : public Game::GameObject {
//     void Update(float dt) override { time += dt; }
//     void Draw(QuadBatcher& batcher) override;
//   };
//
// This is the base in the form the presentation layer needs (place and size, the placement
// record, the flag that keeps an object updating while its screen is paused, the draw slot); the
// game application grows it with its screen, draw order and template behaviour (the hit test
// then takes the template's touch rectangle).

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
  virtual void ReleaseReferences() {}
  // The distance from p to the centre of the object's rectangle; -1 outside it or when it is empty.
  virtual float HitDistance(const Point& p);
  // x <= p.x < x + width and y <= p.y < y + height.
  virtual bool ContainsPoint(const Point& p);
  virtual void OnPress(const Point&, int32_t /*touchId*/) {}
  virtual void OnMove(const Point&, int32_t /*touchId*/) {}
  virtual void OnRelease(const Point&, int32_t /*touchId*/) {}
  virtual void OnHover(const Point&) {}
  virtual void OnDoubleClick(const Point&) {}
  virtual void OnWheel(float /*notches*/) {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseLeave() {}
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

  // What every constructor runs first: the serial number from the game, timeSincePress 10, the
  // rest zero.
  void InitFields();

  uint8_t updatesWhilePaused{};  // still updated while the screen is paused
  uint8_t hasBeenUpdated{};
  int32_t creationSerial{};
  uint32_t subclassWord{};
  int32_t layer{};
  float x{};
  float y{};
  float width{};
  float height{};
  GameObjectEditor* placement{};  // the placement record the object was made from; not owned
  ObjectEditor* objectTemplate{};  // not owned
  float highlight{};
  float tint{};
  float timeSincePress{};
  uint8_t acceptsInput{};
  uint8_t highlightsOnHover{};
  uint8_t levelMapFlag{};
  uint8_t takesFocus{};
  uint8_t isModal{};
  uint8_t roadObjectFlag{};
  uint8_t hoverMarkFlag{};
  uint8_t removeRequested{};
  uint8_t isHovered{};
};

}  // namespace Game
