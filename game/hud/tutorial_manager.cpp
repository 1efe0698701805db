/*
 * Drives the level's tips as a small state machine stepped by Update. The first entry of
 * pendingTips belongs to currentItem, and waiting, delayLeft, shown and advancePending say how far
 * that tip has come. Start fills the list and makes the first item. OnItemClosed, or an item that
 * could not be made, sets advancePending, and the next Update then drops the first tip and makes
 * the item of the one after it. Showing a tip halts the level, and the item's closed callback
 * lifts the halt.
 */
#include "game/hud/tutorial_manager.h"

#include "game/hud/bonus.h"
#include "game/hud/bonus_tutorial.h"
#include "game/hud/gui.h"
#include "game/hud/map_object_tutorial.h"
#include "game/hud/shop_tutorial.h"
#include "game/hud/tutorial_hud_tips.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "runtime/error.h"

namespace Game {

KQ_LEVEL_HOOK(CreateTutorial, &TutorialManager::MakeForLevel);

Handle<GameObject> TutorialManager::MakeForLevel(Level&) { return Create(); }

void TutorialManager::ReleaseReferences() {
  currentItem = nullptr;
  pendingTips.Clear();
  zones.Clear();
}

// ---- The tips.

void TutorialManager::Start() {
  const Level* level = Level::Played();
  if (level && level->metadata) {
    for (int32_t i = 0; i < level->metadata->CountTutorial(); ++i) {
      // Each tip has its own try, so one that the handle table has no room for is skipped and
      // those after it are still tried.
      try {
        pendingTips.Append(level->metadata->GetTutorial(i));
      } catch (const TableFullError& error) {
        LogLeftOut("a tutorial tip", error);
      }
    }
  }
  CreateCurrentItem();
}

Handle<GameObject> TutorialManager::ZoneTarget(int32_t zoneId) const {
  for (const Handle<TutorialZone>& zone : zones) {
    // The first zone with the id decides: a second one with the same id is not asked, even when
    // the first finds no target.
    if (zone && zone->zoneId == zoneId) return zone->FindTarget();
  }
  return {};
}

// The one place that knows which item each tip type makes.
Handle<TutorialItem> TutorialManager::MakeItem(const TutorialTipData& tip, Handle<GameObject> target) const {
  switch (tip.type) {
    case TutorialTipType::Goals:
      return TutorialItemGoals::Make(tip);
    case TutorialTipType::Time:
      return TutorialItemTime::Make(tip);
    case TutorialTipType::Demolition:
      return TutorialItemDemolition::Make(tip);
    case TutorialTipType::Info:
    case TutorialTipType::Click:
      // The cast leaves target as it is, so a target that is no bonus goes on to the next line,
      // and only an empty one reaches the waiting item.
      if (Handle<Bonus> bonus = Handle<Bonus>::DynamicCast(target)) return BonusTutorial::Make(tip, std::move(bonus));
      if (target) return MapObjectTutorial::Make(tip, std::move(target));
      return MapObjectTutorial::MakeWaiting(tip, {}, true);
    case TutorialTipType::ShopTab:
      return ShopTabTutorial::Make(tip, tip.zoneId);
    case TutorialTipType::ShopItem:
      return ShopItemTutorial::Make(tip, tip.zoneId);
  }
  return {};
}

void TutorialManager::CreateCurrentItem() {
  if (pendingTips.IsEmpty() || !pendingTips[0]) return;
  const TutorialTipData tip = TutorialTipData::Of(*pendingTips[0]->record);
  Handle<GameObject> target;
  bool wanted = true;
  if (tip.type == TutorialTipType::Info || tip.type == TutorialTipType::Click) {
    target = ZoneTarget(tip.zoneId);
    // Without a target, a tip with waitObject still goes to MakeItem, which builds a waiting item;
    // without the flag the tip is given up.
    wanted = target || tip.waitObject;
  }
  try {
    currentItem = wanted ? MakeItem(tip, target) : Handle<TutorialItem>();
  } catch (const TableFullError& error) {
    LogLeftOut("a tutorial tip", error);
    currentItem = nullptr;
  }
  if (!currentItem) {
    // The tip stays first in the list until the next Update removes it, so several tips in a row
    // without items cost one update each.
    advancePending = 1;
    return;
  }
  currentItem->onClosed = MethodCallback::Bind(selfIndex, &TutorialManager::OnItemClosed);
  delayLeft = tip.delay;
  shown = 0;
  advancePending = 0;
}

void TutorialManager::RetargetWaitingItem() {
  const auto* waiter = dynamic_cast<const MapObjectTutorial*>(currentItem.Get());
  if (!waiter || !waiter->WaitsForTarget()) return;
  Handle<GameObject> target = ZoneTarget(waiter->tip.zoneId);
  if (!target) return;
  // Going through MakeItem gives a bonus its BonusTutorial. The waiter and its tip stay valid
  // until ReplaceCurrentItem assigns the new item.
  ReplaceCurrentItem(MakeItem(waiter->tip, std::move(target)));
}

// Unlike RetargetWaitingItem, this asks no zone and makes a MapObjectTutorial for whatever target
// it is given.
bool TutorialManager::PointWaitingTipAt(Handle<GameObject> target) {
  const auto* waiter = dynamic_cast<const MapObjectTutorial*>(currentItem.Get());
  if (!target || !waiter || !waiter->waitForTarget) return false;
  ReplaceCurrentItem(MapObjectTutorial::Make(waiter->tip, std::move(target)));
  return true;
}

void TutorialManager::ReplaceCurrentItem(const Handle<TutorialItem>& item) {
  if (!item) return;
  // Both callers have just found a waiter in currentItem, so it is not empty here. Without the
  // copied callback, closing the new item would never reach OnItemClosed.
  item->onClosed = currentItem->onClosed;
  currentItem = item;
}

// Only flags are set and the item is kept, as this can run inside the item's own Update; the next
// Update lets go of it.
void TutorialManager::OnItemClosed(Handle<TutorialItem> /*item*/) {
  advancePending = 1;
  waiting = 1;
  if (Level* level = Level::Played()) level->halted = false;
}

void TutorialManager::Update(float dt) {
  if (pendingTips.IsEmpty()) return;
  // A tip that got no item moves on as well as one whose item has finished.
  if (!currentItem && !advancePending) return;
  if (advancePending) {
    pendingTips.RemoveAt(0);
    currentItem = nullptr;
    advancePending = 0;
    if (pendingTips.IsEmpty()) return;
    CreateCurrentItem();
  }
  if (pendingTips.IsEmpty() || !currentItem) return;
  if (waiting) {
    if (!enabled) return;
    RetargetWaitingItem();
    waiting = currentItem->CanShow() ? 0 : 1;
    if (waiting) return;
  }
  if (delayLeft > 0.0f) {
    // The step that uses up the delay still returns: 0.5 s in steps of 0.2 s goes to 0.3, 0.1 and
    // -0.1, and the fourth update goes on.
    delayLeft -= dt;
    return;
  }
  GUI* hud = TutorialHud();
  const bool shopOpen = hud && hud->ShopOpen();
  if (!shopOpen && pendingTips[0]->record->Type == TutorialTipType::ShopTab) {
    delayLeft -= dt;
    return;
  }
  if (!shown) {
    RetargetWaitingItem();  // its object may have been pulled down during the delay
    if (!currentItem->CanShow()) return;
    // The item gets its first Update one step later, with the level already halted.
    shown = 1;
    if (Level* level = Level::Played()) level->halted = true;
    return;
  }
  // A ShopTab tip that waited for the shop has run this below zero.
  delayLeft = 0.0f;
  // The item may finish and be let go of in its own update: keep it for the layer.
  const Handle<TutorialItem> item = currentItem;
  item->Update(dt);
  layer = item->layer;
}

void TutorialManager::Stop() {
  // The local handle keeps the item alive through Close, whatever its callback does to
  // currentItem.
  if (const Handle<TutorialItem> item = currentItem) {
    item->Close();
    // The balloon would stay on the level, faded out yet still taking presses on its close button.
    item->RemovePopUp();
  }
  currentItem = nullptr;
  pendingTips.Clear();
  enabled = 0;
}

bool TutorialManager::IsItemShown() const {
  return shown && currentItem && !pendingTips.IsEmpty() && currentItem->open;
}

GameObject* TutorialManager::AllowedTarget() const { return currentItem ? currentItem->HoverTarget() : nullptr; }

bool TutorialManager::TargetsDemolitionButton() const {
  const GUI* hud = TutorialHud();
  // An empty anchor is ruled out first, since it would compare equal to a missing demolition
  // button.
  return currentItem && hud && currentItem->anchor && currentItem->anchor.Get() == hud->demolitionButton.Get();
}

// ---- Forwarding.

void TutorialManager::OnPress(const Point& p, int32_t button) {
  // Active also guards the gap between two tips, when currentItem is empty. Input already reaches
  // the item during its delay, before shown is set.
  if (Active()) currentItem->OnPress(p, button);
}

void TutorialManager::OnRelease(const Point& p, int32_t button) {
  if (Active()) currentItem->OnRelease(p, button);
}

void TutorialManager::OnDoubleClick(const Point& p) {
  if (Active()) currentItem->OnDoubleClick(p);
}

void TutorialManager::Draw(QuadBatcher& batcher) {
  if (Active()) currentItem->Draw(batcher);
}

void TutorialManager::DrawLight(QuadBatcher& batcher) {
  if (Active()) currentItem->DrawLight(batcher);
}

}  // namespace Game
