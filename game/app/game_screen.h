#pragma once
// Game::GameScreen: the base of every screen (splash, start, menu, scores, map, comic, briefing,
// level, quit). A screen owns the objects it shows and does for them what every screen needs:
//
// - Input. The hover pass (OnHover) finds the object under the pointer: the top modal dialog
//   when one is open, wherever the pointer is; else, walking from the front-most object back, the
//   first whose own rectangle holds the point, or failing that the one whose touch rectangle's
//   centre is nearest. Locked templates, objects that do not accept input and non-controls lying
//   wholly outside the 0..1024 columns are never found. A press goes to the hovered object and
//   opens a touch for its button; that object gets the button's moves, release and double click
//   until the release, even off it. The wheel goes to the hovered object.
// - Update. Each step every object is updated once (objects added during the pass too; while the
//   screen is paused only those that update while paused), its hover highlight rises 5 per second
//   while hovered, holds 0.75 s after a press and falls 5 per second otherwise; an object that set
//   removeRequested is removed right after its own update. An update that removes other objects
//   (before or after it) or itself moves the pass with it: every object left is still updated
//   once in the step. An update that finds a table of the runtime full (TableFullError) ends
//   there: what it would have made is left out (LogLeftOut) and the pass goes on with the next
//   object.
// - Draw. Objects are sorted into draw order (game_object.h; the list stays sorted from frame to
//   frame, so only what moved is moved) and drawn front-most last; a draw that finds a table full
//   is left out for that frame; an object never updated, or asking to go, is not drawn; a flipped
//   placement mirrors the object about its centre; a highlighted object is drawn a second time,
//   additive white, and one with a tint a second time in red. During an earthquake the picture
//   moves up and down (layers below 100).
//
// Removal takes an object out of `objects` and of every list registered in `objectLists`, then
// calls its DetachFromScreen. When the screen goes, every object first drops its references
// (ReleaseReferences), then the screen releases what it holds; DetachFromScreen is not called then.
//
// Out-of-range indices throw GameError; a touch id without a touch, or an object not on the screen,
// is ignored.

#include <cstdint>
#include <vector>

#include "game/app/game_object.h"
#include "runtime/array.h"
#include "runtime/containers.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class Editor;
class LevelMap;
class LevelServices;

// What a screen is, for the screen switch's music rule (screen_registry.h maps ids to kinds).
enum class ScreenKind : uint8_t { Plain, Splash, Start, MainMenu, Scores, Map, Comic, Briefing, Level, Quit };
inline constexpr int kScreenKindCount = 10;

// One pointer button that is down on a screen: the object that took its press (empty when the
// press hit nothing) and where it went down.
class Touch : public BaseClass {
 public:
  Touch() = default;
  Touch(Handle<GameObject> pressed, const Point& at) : object(std::move(pressed)), pressPoint(at) {}

  Handle<GameObject> object{};
  Point pressPoint{};
};

class GameScreen : public BaseClass {
 public:
  GameScreen();
  ~GameScreen() override;

  // Slots 1 to 13.
  virtual void RefreshInterface() {}  // takes up new settings and texts
  // Where an object dragged to p stands (the level snaps to its grid); p by default.
  virtual Point SnapPosition(Handle<GameObject> object, const Point& p);
  // A registered typed code word was typed (the level acts on its codes).
  virtual void OnCodeTyped(const String& code);
  // The editor's layout hooks; false by default.
  virtual bool AddToLayout(Handle<GameObject> object);
  virtual bool RemoveFromLayout(Handle<GameObject> object);
  virtual void OnPress(const Point& p, int32_t touchId);
  virtual void OnMove(const Point& p, int32_t touchId);
  virtual void OnRelease(const Point& p, int32_t touchId);
  virtual void OnHover(const Point& p);
  virtual void Update(float dt);
  virtual void OnDoubleClick(const Point& p, int32_t touchId);
  virtual void OnWheel(float notches);
  virtual void Draw(QuadBatcher& batcher);
  // Each drawn object's overlay (GameObject::DrawOverlay) in draw order, mirrored as the object is:
  // a pass of its own that a screen runs where its overlays belong (a level's, on its water). It
  // sorts the objects for the Draw that follows it, and walks them only where one draws an
  // overlay (GameObject::drawsOverlay).
  void DrawOverlays(QuadBatcher& batcher);

  // The level behind a screen that is a level; null for every other screen.
  virtual LevelServices* AsLevel() { return nullptr; }
  // The game's key handler hands the screen every key press while no fade runs (the start screen
  // and the briefing leave once their bar is full; the level's Escape); true when the key is used
  // up and must not reach the focused object.
  virtual bool OnGameKey(int32_t /*key*/, int32_t /*flags*/) { return false; }

  // Appends the object and attaches it to this screen; returns the handle.
  Handle<GameObject> AddObject(Handle<GameObject> object);
  // The object factory (object_factory.h): a new object of the template's game class, placed by
  // the record and not yet on this screen; empty when the template makes none.
  Handle<GameObject> CreateObjectFromEditor(Editor* objectTemplate, GameObjectEditor* placementRecord);
  // Takes objects[i] out of the screen and of objectLists, then detaches it; GameError outside
  // 0..count-1.
  void RemoveObjectAt(int32_t i);
  // The same for an object found by its handle; nothing when it is not on the screen.
  void RemoveObject(const Handle<GameObject>& object);
  // The hit test (see the header comment); empty when nothing is hit.
  Handle<GameObject> FindObjectAt(const Point& p);
  Point SnapObjectPosition(const Handle<GameObject>& object, const Point& p) { return SnapPosition(object, p); }
  // Shakes the picture for the length of the "earthquake" sound, which it plays (the fallback when
  // there is no such sound or it lasts exactly one second); nothing while the level is won.
  void StartEarthquake(float fallbackSeconds);
  // ReleaseReferences on every object, first to last.
  void ReleaseObjectReferences();
  // The touch of a button, or null.
  Touch* FindTouch(int32_t touchId);

  // In this order: the screen's destructor releases them last to first.
  float time{};                        // the sum of the update steps
  Handle<GameObject> hoveredObject{};  // as of the last hover pass
  IntMap<Touch> touches{};             // one per button down, by touch id
  Array<Handle<GameObject>> objects{};  // after each draw in draw order, front-most last
  Array<Array<Handle<GameObject>>*> objectLists{};  // further lists a removed object leaves; not owned
  Array<Handle<GameObject>> modalStack{};  // modal dialogs shown, the top one last
  uint8_t paused{};                        // only objects that update while paused are updated
  Handle<LevelMap> levelMap{};             // the level's path map; the screen only holds it
  float shakeTime{};                       // remaining earthquake time, also the shake's phase
  float shakeAmount{};                     // 0..1
  uint8_t shaking{};
  ScreenKind kind = ScreenKind::Plain;  // set by the screen registry when it makes the screen

  // Draw's first step: puts `objects` into draw order (CompareDrawOrder), cheaply when little has
  // moved since the last frame; objects that compare equal keep the order a full quick sort gives.
  void SortIntoDrawOrder();

 private:
  static constexpr int32_t kNotUpdating = -1;
  // During Update the index of the object being updated, moved down by removals before or at it;
  // kNotUpdating outside the pass.
  int32_t updateAt_ = kNotUpdating;
  struct DrawSlot {
    float key;
    int32_t serial;
    int32_t index;  // in `objects` before the sort
  };
  std::vector<DrawSlot> drawOrder_;                  // the sort's scratch, kept between frames
  std::vector<Handle<GameObject>> sortedObjects_;  // the same; all empty between sorts
  int32_t overlayObjects_ = -1;  // objects that draw an overlay, as the last sort counted (-1: unknown)
  bool sortedForDraw_ = false;   // the overlay pass sorted the objects for the draw that follows it
  int32_t sortedCount_ = 0;      // how many objects that sort saw
};

// True for a non-empty handle to a widget (Game::Control).
bool IsControl(const Handle<GameObject>& object);

}  // namespace Game
