#pragma once
// Game::TutorialManager: the level's tutorial. It turns the tips of the level's metadata ("Tutorial",
// in file order) into tutorial items (tutorial_item.h) one at a time, holds each back until it may
// show and its delay has run, holds the level while it is shown, hands it the input the level's gate
// sends here, and moves on to the next tip once the item has finished. The level's load makes it
// (its CreateTutorial step, before the layout's objects, so that the zones find it), the level
// starts it on its second update and asks IsItemShown before routing the pointer; the level's
// completion stops it when a tip is shown and takes it off the level.
//
// One tip's way:
//   - made: the item of its type (MakeItem). Info and Click tips point at the target of the first
//     zone with the tip's zone id; without one, only a tip with the wait-object flag gets an item,
//     which asks the zone again at each update while it waits and is made anew for its target.
//     A tip that gets no item is dropped on the next update and the tip after it follows; so is a
//     tip whose item or record the full handle table cannot hold (left out with the runtime's
//     one line, runtime/error.h): the tutorial goes on with the next.
//   - waiting: until the item's CanShow holds (never while stopped); the item is drawn from then on.
//   - delay: the tip's delay runs down; a ShopTab tip then also waits for the shop to open.
//   - ready: once CanShow holds again the tip shows and the level is halted (its timer and the
//     bonuses stand still).
//   - shown: the item is updated each step and draws at its own layer (the manager takes it).
//   - finished: the item's onClosed; the level's hold ends and the next update moves on.
//
// The manager is never hit by the pointer itself (no size). Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/app/game_object.h"
#include "game/hud/tutorial_item.h"
#include "game/hud/tutorial_zone.h"
#include "game/level/tutorial_services.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class Level;

class TutorialManager final : public GameObject, public TutorialServices {
 public:
  static constexpr int32_t kLayer = 4;

  TutorialManager() { layer = kLayer; }
  ~TutorialManager() override = default;
  static Handle<TutorialManager> Create() { return ::Create<TutorialManager>(); }
  // The load step: a new manager for the level.
  static Handle<GameObject> MakeForLevel(Level& level);

  // TutorialServices.
  // Appends the current level's tips to the pending ones and makes the first one's item.
  void Start() override;
  // A tip is shown: an item, open, shown, with tips pending.
  bool IsItemShown() const override;
  GameObject* AllowedTarget() const override;
  bool TargetsDemolitionButton() const override;
  // Closes the current item (its balloon leaves with it) and forgets every tip; nothing shows again.
  void Stop() override;
  bool PointWaitingTipAt(Handle<GameObject> target) override;

  // The current item's input, draw and light while it is not waiting.
  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnDoubleClick(const Point& p) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void DrawLight(QuadBatcher& batcher) override;
  void ReleaseReferences() override;

  // The item's onClosed: the next update moves on; the level's hold ends.
  void OnItemClosed(Handle<TutorialItem> item);
  // The target of the first zone with the id; empty without one.
  Handle<GameObject> ZoneTarget(int32_t zoneId) const;

  // Fields, in order.
  uint8_t waiting = 1;  // the item waits for CanShow: neither drawn nor given input
  uint8_t shown{};
  uint8_t advancePending{};
  uint8_t enabled = 1;  // cleared by Stop
  float delayLeft{};    // seconds
  Handle<TutorialItem> currentItem{};
  Array<Handle<Metadata::TutorialTip>> pendingTips{};  // the first one is the current item's
  Array<Handle<TutorialZone>> zones{};                 // in the order they came on the level

 private:
  // Makes the item of the first pending tip, or asks to move on when it gets none.
  void CreateCurrentItem();
  // The item of a tip; the target is the zone's for Info and Click tips (maybe empty).
  Handle<TutorialItem> MakeItem(const TutorialTipData& tip, Handle<GameObject> target) const;
  bool Active() const { return currentItem && !waiting; }
  // A wait-object tip made before its zone had a target gets the item of the target once the zone
  // finds one; the tip and its delay stay.
  void RetargetWaitingItem();
  // The item takes the current one's place and its closed callback; nothing for an empty one.
  void ReplaceCurrentItem(const Handle<TutorialItem>& item);
};

}  // namespace Game
