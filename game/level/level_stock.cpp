// Game::Level's stock operations: the level's resources live in the HUD's counters.

#include "game/app/objects_info.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/value_object.h"

namespace Game {

HudServices* Level::Hud() const { return dynamic_cast<HudServices*>(gui.Get()); }

void Level::RefreshInterface() {
  if (HudServices* hud = Hud()) hud->Refresh();
}

void Level::AddResources(const ObjectInfo& record) {
  HudServices* hud = Hud();
  if (!hud) return;
  const struct {
    ResourceKind kind;
    int32_t profit;
  } profits[] = {{ResourceKind::Food, record.foodProfit},
                 {ResourceKind::Wood, record.woodProfit},
                 {ResourceKind::Stone, record.stoneProfit},
                 {ResourceKind::Silver, record.silverProfit}};
  for (const auto& p : profits) {
    ValueObject* counter = hud->Counter(p.kind);
    if (!counter || p.profit <= 0) continue;
    const float target = counter->change.target + static_cast<float>(p.profit);
    if (target != counter->change.target) counter->change.AnimateTo(target);
  }
}

int32_t Level::StockAmount(ResourceKind kind) {
  HudServices* hud = Hud();
  ValueObject* counter = hud ? hud->Counter(kind) : nullptr;
  return counter ? counter->Amount() : 0;
}

bool Level::DemolitionMode() {
  HudServices* hud = Hud();
  return hud && hud->DemolitionMode();
}

}  // namespace Game

namespace Game {

void Level::PayCost(const ObjectInfo* /*row*/, CostKind /*kind*/, Handle<GameObject> /*object*/) {}
bool Level::HasEnoughPeople(const ObjectInfo& /*row*/, CostKind /*kind*/) { return false; }
void Level::PickFreeWorkers(int32_t /*wanted*/, Array<Handle<Human>>& /*out*/, const Handle<MapObject>& /*target*/) {}
void Level::PickFreeDruids(int32_t /*wanted*/, Array<Handle<Human>>& /*out*/, const Handle<MapObject>& /*target*/) {}

}  // namespace Game
