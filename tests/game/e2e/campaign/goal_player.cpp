#include "tests/game/e2e/campaign/goal_player.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/sound/sound_lib_testing.h"
#include "game/actors/global_task.h"
#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/app/goal_kind.h"
#include "game/app/object_type.h"
#include "game/app/objects_info.h"
#include "game/app/resource_kinds.h"
#include "game/buildings/build_place.h"
#include "game/buildings/building_object.h"
#include "game/characters/npc.h"
#include "game/characters/npc_dialog.h"
#include "game/gui/tab_control.h"
#include "game/hud/bonus.h"
#include "game/hud/bonus_tutorial.h"
#include "game/hud/map_object_tutorial.h"
#include "game/hud/shop_tutorial.h"
#include "game/hud/tutorial_hud_tips.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/box_with_decorations.h"
#include "game/objects/forest_restorator.h"
#include "game/objects/level_set_up.h"
#include "game/objects/sheep_feeder.h"
#include "game/objects/treasure.h"
#include "game/objects/tree.h"
#include "game/shop/object_shop_info.h"
#include "game/shop/shop_button.h"
#include "game/templates/type_ids.h"

namespace campaign {

namespace {

using G = Game::GoalKind;

constexpr int32_t Kind(G kind) { return static_cast<int32_t>(kind); }

// The shop card that builds what a goal names: its page and cell; page -1 for any card (the
// settlement restored), -2 when no card builds it.
struct Card {
  int32_t page = -2, cell = 0;
};
Card CardFor(int32_t kind) {
  if (kind >= Kind(G::BuildHouse1) && kind <= Kind(G::BuildHouse6)) {
    return {Game::ShopDialog::kHousesPage, kind - Kind(G::BuildHouse1)};
  }
  if (kind >= Kind(G::BuildFoodFactory1) && kind <= Kind(G::BuildStoneFactory2)) {
    return {Game::ShopDialog::kResourcesPage, kind - Kind(G::BuildFoodFactory1)};
  }
  if (kind == Kind(G::BuildDruidHut)) return {Game::ShopDialog::kDruidPage, 0};
  if (kind == Kind(G::RestoreSettlement)) return {-1, 0};
  return {};
}

// The goals whose progress counts now: a target, not completed, prerequisites reached.
std::vector<Game::GoalItem*> OpenGoals() {
  std::vector<Game::GoalItem*> open;
  Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel();
  if (!goals) return open;
  for (int32_t kind = 0; kind < Game::kGoalKindCount; ++kind) {
    Game::GoalItem* item = goals->GoalOfKind(kind).Get();
    if (item->Target() > 0 && !item->IsCompleted() && item->PrerequisitesReached()) open.push_back(item);
  }
  return open;
}

bool Pays(Game::Level& level, const Game::ResourceAmounts& cost) {
  return level.StockAmount(Game::ResourceKind::Food) >= cost.food &&
         level.StockAmount(Game::ResourceKind::Wood) >= cost.wood &&
         level.StockAmount(Game::ResourceKind::Stone) >= cost.stone &&
         level.StockAmount(Game::ResourceKind::Silver) >= cost.silver;
}

// What the stock lacks for the cost, as amounts above 0.
Game::ResourceAmounts Shortfall(Game::Level& level, const Game::ResourceAmounts& cost) {
  return {std::max(0, cost.food - level.StockAmount(Game::ResourceKind::Food)),
          std::max(0, cost.wood - level.StockAmount(Game::ResourceKind::Wood)),
          std::max(0, cost.stone - level.StockAmount(Game::ResourceKind::Stone)),
          std::max(0, cost.silver - level.StockAmount(Game::ResourceKind::Silver))};
}

void AddShort(Game::ResourceAmounts& into, const Game::ResourceAmounts& more) {
  into.food += more.food;
  into.wood += more.wood;
  into.stone += more.stone;
  into.silver += more.silver;
}

Game::ResourceAmounts Times(const Game::ResourceAmounts& amounts, int32_t n) {
  return {amounts.food * n, amounts.wood * n, amounts.stone * n, amounts.silver * n};
}

bool IsZero(const Game::ResourceAmounts& amounts) {
  return amounts.food == 0 && amounts.wood == 0 && amounts.stone == 0 && amounts.silver == 0;
}

// "food 10, wood 5": the amounts above 0.
std::string AmountsText(const Game::ResourceAmounts& amounts) {
  std::string text;
  const std::pair<const char*, int32_t> parts[] = {
      {"food", amounts.food}, {"wood", amounts.wood}, {"stone", amounts.stone}, {"silver", amounts.silver}};
  for (const auto& [name, amount] : parts) {
    if (amount == 0) continue;
    text += (text.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(amount);
  }
  return text.empty() ? "nothing" : text;
}

std::string StockText(Game::Level& level) {
  return "food " + std::to_string(level.StockAmount(Game::ResourceKind::Food)) + ", wood " +
         std::to_string(level.StockAmount(Game::ResourceKind::Wood)) + ", stone " +
         std::to_string(level.StockAmount(Game::ResourceKind::Stone)) + ", silver " +
         std::to_string(level.StockAmount(Game::ResourceKind::Silver));
}

bool IsFeeder(const Game::MapObject& object) { return dynamic_cast<const Game::SheepFeeder*>(&object) != nullptr; }

bool FeederFilled(const Game::MapObject& object) {
  return static_cast<const Game::SheepFeeder&>(object).filled || object.workProgress >= 0.0f;
}

// The lot on which an object of a goal wants a building before it takes an order (a box of
// decorations whose building is gone or was never put up), while that lot is free; else null.
Game::BuildPlace* LotToBuildOn(const Game::MapObject& object) {
  const auto* box = dynamic_cast<const Game::BoxWithDecorations*>(&object);
  if (!box || box->building || !box->buildPlace || !box->buildPlace->free) return nullptr;
  return box->buildPlace.Get();
}

// Whether a profit brings any of what is short.
bool Brings(const Game::ResourceAmounts& profit, const Game::ResourceAmounts& shortOf) {
  return (shortOf.food > 0 && profit.food > 0) || (shortOf.wood > 0 && profit.wood > 0) ||
         (shortOf.stone > 0 && profit.stone > 0) || (shortOf.silver > 0 && profit.silver > 0);
}

// What a press on the object may cost: its work, its collecting and its next upgrade.
Game::ResourceAmounts CostsOf(const Game::MapObject& object) {
  Game::ResourceAmounts costs;
  if (object.objectInfo) {
    for (const Game::CostKind kind : {Game::CostKind::Work, Game::CostKind::Collect}) {
      const Game::ResourceAmounts c = object.objectInfo->Cost(kind);
      costs.food = std::max(costs.food, c.food);
      costs.wood = std::max(costs.wood, c.wood);
      costs.stone = std::max(costs.stone, c.stone);
      costs.silver = std::max(costs.silver, c.silver);
    }
  }
  if (object.upgradeInfo) AddShort(costs, object.upgradeInfo->Cost(Game::CostKind::Work));
  return costs;
}

// How many workers the level has: the main building's residents, busy or not.
int32_t Workers(const Game::Level& level) {
  const auto* home = dynamic_cast<const Game::WorkerHome*>(level.mainBuilding.Get());
  return home ? home->Residents().Count() : 0;
}

// Whether the level's workers can ever put up the card's building (the shop refuses one it cannot staff).
bool Staffs(const Game::Level& level, const Game::ObjectShopInfo& item) {
  return item.objectInfo && item.objectInfo->peopelsCost <= Workers(level);
}

// What pressing the object brings to the stock.
Game::ResourceAmounts ProfitOf(const Game::MapObject& object) {
  Game::ResourceAmounts profit = object.ownInfo.Profit();
  if (object.objectInfo) AddShort(profit, object.objectInfo->Profit());
  return profit;
}

}  // namespace

const GoalPlayer::Enabling GoalPlayer::kEnablings[] = {
    {Kind(G::GetSheep), &IsFeeder, &FeederFilled, Game::ObjectKind::Sheep},
};

GoalPlayer::Enabled GoalPlayer::EnabledOf(Game::Level& level, Game::GoalItem& goal) {
  Enabled need;
  for (const Enabling& enabling : kEnablings) {
    if (enabling.goal == goal.kind) need.enabling = &enabling;
  }
  if (!need.enabling) return need;
  int32_t ordered = 0, enabled = 0;
  for (const Handle<Game::GameObject>& handle : level.objects) {
    auto* object = dynamic_cast<Game::MapObject*>(handle.Get());
    if (!object || object->removeRequested) continue;
    if (need.enabling->enables(*object)) {
      need.enablers.push_back(object);
      enabled += need.enabling->enabled(*object) ? 1 : 0;
      if (object->objectInfo) need.enablerCost = object->objectInfo->Cost(Game::CostKind::Work);
    } else if (Serves(goal, *object) && object->workProgress >= 0.0f) {
      ++ordered;
    }
  }
  need.orderCost = Game::gGame->objectsInfo[need.enabling->order].Cost(Game::CostKind::Work);
  need.unpaid = std::max(0, goal.Target() - goal.Progress() - ordered);
  // An order under way holds the enabler that let it in.
  need.wanted = std::max(0, need.unpaid - std::max(0, enabled - ordered));
  return need;
}

// Facts of the levels that their goals do not tell, one line each.
const GoalPlayer::Hint GoalPlayer::kHints[] = {
    {7, Fact::StonesWakeByTheirTrees},
};

void GoalPlayer::SoundTime(int frames) {
  AudioDevice* device = sndGetDevice();
  if (!device || device->Output() != AudioOutput::Manual || frames <= 0) return;
  const uint32_t count = device->Format().samplesPerSec * static_cast<uint32_t>(frames) * kStepMs / 1000;
  static std::vector<int16_t> stream;
  stream.resize(static_cast<size_t>(count) * 2);
  device->Mix(stream.data(), count);
}

bool GoalPlayer::HintWants(Game::Level& level, const Game::MapObject& object) {
  for (const Hint& hint : kHints) {
    if (hint.level != level.levelNumber) continue;
    if (hint.fact == Fact::StonesWakeByTheirTrees) {
      // A forest stone wakes once a tree beside it has been felled.
      for (Game::ForestRestorator* stone : game_test::ObjectsOn<Game::ForestRestorator>(level)) {
        if (stone->usable || stone->trees.IsEmpty()) continue;
        if (static_cast<const Game::MapObject*>(stone->trees[0].Get()) == &object) return true;
      }
    }
  }
  return false;
}

bool GoalPlayer::Undoes(Game::Level& level, const Game::MapObject& object) {
  if (!dynamic_cast<const Game::Tree*>(&object)) return false;
  for (Game::ForestRestorator* stone : game_test::ObjectsOn<Game::ForestRestorator>(level)) {
    if (!stone->counted && stone->workProgress < 0.0f) continue;  // neither counted nor cast on
    for (const Handle<Game::Tree>& tree : stone->trees) {
      if (static_cast<const Game::MapObject*>(tree.Get()) == &object) return true;
    }
  }
  return false;
}

std::string GoalPlayer::NameOf(const Game::GameObject& object) {
  const int32_t type = object.objectTemplate ? Game::TypeIdOf(object) : 0;
  const Game::TypeRow& row = Game::kTypeRows[type];
  std::string name = row.gameClass ? row.gameClass : (row.templateClass ? row.templateClass : "object");
  char at[48];
  std::snprintf(at, sizeof at, " at (%.0f, %.0f)", static_cast<double>(object.x), static_cast<double>(object.y));
  return name + at;
}

bool GoalPlayer::ShopPays(Game::Level& level, int32_t page, int32_t cell) {
  const Game::ShopDialog& shop = Shop(level);
  for (int32_t p = 0; p < Game::ShopDialog::kPageCount && p < shop.pages.Count(); ++p) {
    if (page >= 0 && p != page) continue;
    for (int32_t c = 0; c < shop.pages[p].Count(); ++c) {
      if (page >= 0 && c != cell) continue;
      const Handle<Game::ObjectShopInfo>& item = shop.pages[p][c];
      if (item && item->card && item->card->Enabled && item->objectInfo &&
          Pays(level, item->objectInfo->Cost(Game::CostKind::Work))) {
        return true;
      }
    }
  }
  return false;
}

Game::ResourceAmounts GoalPlayer::CheapestCardShort(Game::Level& level) {
  const Game::ShopDialog& shop = Shop(level);
  Game::ResourceAmounts least;
  int32_t leastSum = -1;
  for (int32_t page = 0; page < Game::ShopDialog::kPageCount && page < shop.pages.Count(); ++page) {
    for (const Handle<Game::ObjectShopInfo>& item : shop.pages[page]) {
      if (!item || !item->card || !item->card->Enabled || !item->objectInfo || !Staffs(level, *item)) continue;
      const Game::ResourceAmounts lacks = Shortfall(level, item->objectInfo->Cost(Game::CostKind::Work));
      const int32_t sum = lacks.food + lacks.wood + lacks.stone + lacks.silver;
      if (leastSum < 0 || sum < leastSum) {
        least = lacks;
        leastSum = sum;
      }
    }
  }
  return least;
}

bool GoalPlayer::AnswerWhatHolds(Game::Level& level) {
  if (SkipSpeech(level)) return true;
  Game::TutorialItem* tip = ShownTip<Game::TutorialItem>(level);
  if (!tip) return false;
  if (tip->visibility < 1.0f) return true;  // a tip on its way holds the pointer already
  if (Hud(level).DemolitionMode() && !dynamic_cast<Game::TutorialItemDemolition*>(tip)) {
    // The demolition mode, entered before the tip, would keep what the tip points at from the
    // press: the mode is left by its button first, which the tip lets through.
    PressAt(Middle(*Hud(level).demolitionButton));
  } else if (dynamic_cast<Game::TutorialItemGoals*>(tip)) {
    PressAt({512.0f, Game::TutorialItemGoals::BandTop() + 8.0f});
  } else if (dynamic_cast<Game::TutorialItemDemolition*>(tip)) {
    // The button's click goes through; a second one leaves the demolition mode again.
    PressAt(Middle(*Hud(level).demolitionButton));
    Step();
    PressAt(Middle(*Hud(level).demolitionButton));
  } else if (auto* tabTip = dynamic_cast<Game::ShopTabTutorial*>(tip); tabTip && tabTip->anchor) {
    PressAt(TabPoint(level, static_cast<const Game::TabItem&>(*tabTip->anchor)));
  } else if (auto* cardTip = dynamic_cast<Game::ShopItemTutorial*>(tip); cardTip && cardTip->anchor) {
    const Game::GameObject& card = *cardTip->anchor;
    const Game::ShopDialog& shop = Shop(level);
    PressAt({shop.x + card.x + card.width / 2.0f, shop.y + card.y + card.height / 2.0f});
  } else if (auto* bonusTip = dynamic_cast<Game::BonusTutorial*>(tip); bonusTip && bonusTip->anchor) {
    PressAt(Middle(*dynamic_cast<Game::Bonus&>(*bonusTip->anchor).button));
  } else if (dynamic_cast<Game::MapObjectTutorial*>(tip) && tip->anchor) {
    PressAt(TouchPoint(*tip->anchor));
  } else if (tip->anchor) {
    PressAt(Middle(*tip->anchor));
  } else {
    PressAt({700.0f, 600.0f});  // an Info tip closes on any press
  }
  return true;
}

void GoalPlayer::BuyInShop(Game::Level& level, int32_t wantedPage, int32_t wantedCell) {
  Game::ShopDialog& shop = Shop(level);
  for (int32_t page = 0; page < Game::ShopDialog::kPageCount; ++page) {
    if (wantedPage >= 0 && page != wantedPage) continue;
    for (int32_t cell = 0; cell < shop.pages[page].Count(); ++cell) {
      if (wantedPage >= 0 && cell != wantedCell) continue;
      if (!ShopPays(level, page, cell)) continue;
      const Handle<Game::TabItem> tabs[] = {shop.housesTab, shop.resourcesTab, shop.druidTab};
      if (shop.tabControl->selectedTab.Get() != tabs[page].Get()) {
        ClickAt(TabPoint(level, *tabs[page]));
        Step();
      }
      const Game::ShopButton& card = *shop.pages[page][cell]->card;
      ClickAt({shop.x + card.x + card.width / 2.0f, shop.y + card.y + card.height / 2.0f});
      if (run_.logging) run_.prefix.push_back("  bought card " + std::to_string(page) + "/" + std::to_string(cell));
      return;
    }
  }
  CloseShop(level);
}

void GoalPlayer::CloseShop(Game::Level& level) {
  // A right press on the shop closes it whoever holds the keyboard (a tutorial tip may).
  const Game::ShopDialog& shop = Shop(level);
  PressAt({shop.x + 12.0f, shop.y + shop.height / 2.0f}, 2);
}

bool GoalPlayer::Serves(Game::GoalItem& goal, const Game::MapObject& object) {
  return goal.Serves(object) || (!object.goalItem && Game::CanCountForGoal(object, goal.kind));
}

Game::MapObject* GoalPlayer::NextPress(Game::Level& level) {
  const float now = GameSeconds();
  const auto refused = [&](const Game::MapObject* object) {
    const auto it = run_.refused.find(object);
    return it != run_.refused.end() && it->second > now;
  };
  const std::vector<Game::GoalItem*> open = OpenGoals();
  Game::ResourceAmounts shortOf;
  bool lotWanted = false;
  run_.shopPage = -2;
  const Game::ShopDialog& shop = Shop(level);
  for (Game::GoalItem* goal : open) {
    // A resource goal (wood, stone, silver, food, in the kinds' order): what the stock lacks of
    // its target.
    if (goal->kind <= Kind(G::Food)) {
      Game::ResourceAmounts amounts;
      int32_t* field[] = {&amounts.wood, &amounts.stone, &amounts.silver, &amounts.food};
      *field[goal->kind] = std::max(0, goal->Target() - goal->Progress());
      AddShort(shortOf, amounts);
      continue;
    }
    const Card card = CardFor(goal->kind);
    if (card.page == -2) continue;
    if (!lotWanted && ShopPays(level, card.page, card.cell)) {
      lotWanted = true;
      run_.shopPage = card.page;
      run_.shopCell = card.cell;
      continue;
    }
    // The card's cost, when short, is gathered for.
    const int32_t page = std::max(card.page, 0);
    if (page < shop.pages.Count() && card.cell < shop.pages[page].Count()) {
      const Handle<Game::ObjectShopInfo>& item = shop.pages[page][card.cell];
      if (item && item->objectInfo) AddShort(shortOf, Shortfall(level, item->objectInfo->Cost(Game::CostKind::Work)));
    }
  }

  std::vector<Enabled> enabled;
  for (Game::GoalItem* goal : open) {
    if (Enabled need = EnabledOf(level, *goal); need.enabling) enabled.push_back(std::move(need));
  }
  const auto enables = [&](const Game::MapObject& object) {
    for (const Enabled& need : enabled) {
      if (need.enabling->enables(object)) return true;
    }
    return false;
  };

  Game::MapObject* talk = nullptr;
  Game::BuildPlace* lot = nullptr;
  Game::BuildPlace* ownLot = nullptr;  // a lot a goal's object wants built on
  std::vector<Game::MapObject*> others;
  for (const Handle<Game::GameObject>& handle : level.objects) {
    auto* object = dynamic_cast<Game::MapObject*>(handle.Get());
    if (!object || object->removeRequested || refused(object) || Undoes(level, *object) || enables(*object)) continue;
    const bool orderable = Orderable(*object);
    if (auto* buildPlace = dynamic_cast<Game::BuildPlace*>(object)) {
      if (!lot && buildPlace->free && buildPlace->acceptsInput && buildPlace->interactive && buildPlace->reachable) {
        lot = buildPlace;
      }
      continue;
    }
    bool serves = false;
    for (Game::GoalItem* goal : open) serves = serves || Serves(*goal, *object);
    serves = serves || HintWants(level, *object);
    if (serves && orderable) return object;
    // Any building on its lot lets it in: the lot is taken before a goal's card takes another.
    if (Game::BuildPlace* own = serves ? LotToBuildOn(*object) : nullptr; own && !ownLot) {
      ownLot = own;
      if (!ShopPays(level, -1, 0)) AddShort(shortOf, CheapestCardShort(level));
    }
    if (serves && !object->affordable && object->reachable) AddShort(shortOf, Shortfall(level, CostsOf(*object)));
    if (!talk && orderable) {
      if (auto* npc = dynamic_cast<Game::NPC*>(object); npc && npc->questAvailable) talk = npc;
    }
    if (orderable && !serves && (!object->goalItem || !object->goalItem->IsCompleted())) others.push_back(object);
  }
  if (ownLot && ownLot->acceptsInput && ownLot->interactive && ownLot->reachable && ShopPays(level, -1, 0)) {
    run_.shopPage = -1;
    return ownLot;
  }
  if (lot && lotWanted) return lot;
  if (talk) return talk;
  // A goal whose objects wait for an enabler's work: one more enabler is pressed only once the
  // stock pays for it and, after it, still for every order of the goal not yet paid (a trough is
  // filled only while the catches it is for can be paid); until then what that lacks is gathered.
  for (const Enabled& need : enabled) {
    if (need.wanted <= 0) continue;
    Game::ResourceAmounts total = need.enablerCost;
    AddShort(total, Times(need.orderCost, need.unpaid));
    if (!Pays(level, total)) {
      AddShort(shortOf, Shortfall(level, total));
      continue;
    }
    for (Game::MapObject* enabler : need.enablers) {
      if (Orderable(*enabler) && !refused(enabler)) return enabler;
    }
  }
  for (Game::MapObject* source : others) {
    if (Brings(ProfitOf(*source), shortOf)) return source;
  }
  // No source brings what is short: a building whose card brings it, on a free lot.
  bool cardBrings = false;
  for (int32_t page = 0; page < Game::ShopDialog::kPageCount && page < shop.pages.Count() && !cardBrings; ++page) {
    for (int32_t cell = 0; cell < shop.pages[page].Count(); ++cell) {
      const Handle<Game::ObjectShopInfo>& item = shop.pages[page][cell];
      if (!item || !item->objectInfo || !Brings(item->objectInfo->Profit(), shortOf)) continue;
      if (!ShopPays(level, page, cell) || !Staffs(level, *item)) continue;
      if (!lotWanted) {
        run_.shopPage = page;
        run_.shopCell = cell;
      }
      cardBrings = true;
      break;
    }
  }
  if (lot && cardBrings) return lot;
  // A card would bring it but the stock cannot pay for it: a source of what the card costs.
  if (!cardBrings) {
    for (int32_t page = 0; page < Game::ShopDialog::kPageCount && page < shop.pages.Count(); ++page) {
      for (int32_t cell = 0; cell < shop.pages[page].Count(); ++cell) {
        const Handle<Game::ObjectShopInfo>& item = shop.pages[page][cell];
        if (!item || !item->card || !item->card->Enabled || !item->objectInfo) continue;
        if (!Brings(item->objectInfo->Profit(), shortOf) || !Staffs(level, *item)) continue;
        const Game::ResourceAmounts forCard = Shortfall(level, item->objectInfo->Cost(Game::CostKind::Work));
        for (Game::MapObject* source : others) {
          if (Brings(ProfitOf(*source), forCard)) return source;
        }
      }
    }
  }
  // A broken building that cannot be repaired, on a lot a goal counts once free, is pulled down
  // before any healthy one.
  if (Game::MapObject* broken = BrokenPastRepair(level, open)) {
    run_.demolish = broken;
    return nullptr;
  }
  // No lot is free for the card a goal wants: a building that no goal needs is pulled down.
  const auto goalCardStaffed = [&] {
    if (!lotWanted || run_.shopPage < 0 || run_.shopPage >= shop.pages.Count() || run_.shopCell >= shop.pages[run_.shopPage].Count()) {
      return false;
    }
    const Handle<Game::ObjectShopInfo>& item = shop.pages[run_.shopPage][run_.shopCell];
    return item && Staffs(level, *item);
  };
  if (!lot && (goalCardStaffed() || cardBrings)) {
    if (Game::MapObject* spare = SpareBuilding(level, shortOf)) {
      run_.demolish = spare;
      return nullptr;
    }
  }
  // Nothing the goals name can be done: after a while without work, whatever else takes an order,
  // the first in turn (a fire that lights the dark, an obstacle on the way).
  const bool idle = level.workerTasks->queue.IsEmpty() && level.workerTasks->inProgress.IsEmpty();
  if (!idle) run_.idleSince = now;
  // What the goals' unpaid orders hold of the stock is not spent on it.
  Game::ResourceAmounts reserve;
  for (const Enabled& need : enabled) {
    AddShort(reserve, Times(need.orderCost, need.unpaid));
    AddShort(reserve, Times(need.enablerCost, need.wanted));
  }
  if (!IsZero(reserve)) {
    std::erase_if(others, [&](const Game::MapObject* object) {
      Game::ResourceAmounts total = reserve;
      AddShort(total, CostsOf(*object));
      return !Pays(level, total);
    });
  }
  if (idle && now - run_.idleSince > 3.0f && !others.empty()) {
    run_.idleSince = now;
    return others[static_cast<size_t>(run_.fallbackTurn++) % others.size()];
  }
  return nullptr;
}

Game::MapObject* GoalPlayer::SpareBuilding(Game::Level& level, const Game::ResourceAmounts& shortOf) const {
  Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel();
  if (!goals) return nullptr;
  std::vector<Game::GoalItem*> unmet;
  for (int32_t kind = 0; kind < Game::kGoalKindCount; ++kind) {
    Game::GoalItem* item = goals->GoalOfKind(kind).Get();
    if (item->Target() > 0 && !item->IsCompleted()) unmet.push_back(item);
  }
  const auto needed = [&](const Game::MapObject& object) {
    for (Game::GoalItem* goal : unmet) {
      if (Serves(*goal, object)) return true;
    }
    return false;
  };
  // A druid's hut is kept while an object a goal needs wants a druid's work.
  bool druidsWanted = false;
  std::vector<Game::BuildingObject*> buildings;
  for (const Handle<Game::GameObject>& handle : level.objects) {
    auto* object = dynamic_cast<Game::MapObject*>(handle.Get());
    if (!object || object->removeRequested) continue;
    if (auto* lot = dynamic_cast<Game::BuildPlace*>(object)) {
      // A free lot that cannot be built on yet (covered, out of reach) may open later.
      if (lot->free) return nullptr;
      continue;
    }
    if (object->druidJob && needed(*object)) druidsWanted = true;
    auto* building = dynamic_cast<Game::BuildingObject*>(object);
    if (!building) continue;
    if (building->demolishing) return nullptr;  // one demolition at a time, and its lot comes free
    if (building->buildPlace && dynamic_cast<Game::BuildPlace*>(building->buildPlace.Get())) {
      buildings.push_back(building);
    }
  }
  const auto isDruidHut = [&](const Game::MapObject& building) {
    for (const Handle<Game::MapObject>& hut : level.druidHuts) {
      if (hut.Get() == &building) return true;
    }
    return false;
  };
  for (Game::BuildingObject* building : buildings) {
    if (static_cast<Game::GameObject*>(building) == level.mainBuilding.Get()) continue;
    if (!building->demolishable || !building->reachable || building->workProgress >= 0.0f) continue;
    if (building->broken || building->buildProgress < 1.0f) continue;
    if (const auto it = run_.refused.find(building); it != run_.refused.end() && it->second > GameSeconds()) continue;
    if (needed(*building) || Brings(ProfitOf(*building), shortOf)) continue;
    if (druidsWanted && isDruidHut(*building)) continue;
    if (!building->objectInfo || !Pays(level, building->objectInfo->Cost(Game::CostKind::Demolition))) continue;
    return building;
  }
  return nullptr;
}

Game::MapObject* GoalPlayer::BrokenPastRepair(Game::Level& level, const std::vector<Game::GoalItem*>& open) const {
  bool lotsCount = false;
  for (const Game::GoalItem* goal : open) lotsCount = lotsCount || goal->kind == Kind(G::RestoreSettlement);
  if (!lotsCount) return nullptr;
  std::vector<Game::BuildingObject*> broken;
  for (Game::BuildingObject* building : game_test::ObjectsOn<Game::BuildingObject>(level)) {
    if (building->demolishing) return nullptr;  // one demolition at a time
    if (building->removeRequested || !building->broken || !building->buildPlace || !building->objectInfo) continue;
    if (static_cast<Game::GameObject*>(building) == level.mainBuilding.Get()) continue;
    if (!building->demolishable || !building->reachable || building->workProgress >= 0.0f) continue;
    if (const auto it = run_.refused.find(building); it != run_.refused.end() && it->second > GameSeconds()) continue;
    if (!Pays(level, building->objectInfo->Cost(Game::CostKind::Demolition))) continue;
    broken.push_back(building);
  }
  for (Game::BuildingObject* building : broken) {
    if (building->objectInfo->peopelsCost > Workers(level)) return building;  // more hands than the level has
    const Game::ResourceAmounts lacks = Shortfall(level, building->objectInfo->Cost(Game::CostKind::Work));
    if (IsZero(lacks)) continue;  // the stock pays the repair
    // A resource the repair lacks that nothing on the level, busy or idle, brings (the main
    // building only while its order can be given: its profit comes with its upgrade).
    const Game::ResourceAmounts each[] = {{lacks.food, 0, 0, 0}, {0, lacks.wood, 0, 0}, {0, 0, lacks.stone, 0},
                                          {0, 0, 0, lacks.silver}};
    for (const Game::ResourceAmounts& one : each) {
      if (IsZero(one)) continue;
      bool brought = false;
      for (const Handle<Game::GameObject>& handle : level.objects) {
        const auto* source = dynamic_cast<const Game::MapObject*>(handle.Get());
        if (!source || source == building || source->removeRequested || !Brings(ProfitOf(*source), one)) continue;
        brought = brought || static_cast<const Game::GameObject*>(source) != level.mainBuilding.Get() || Orderable(*source);
      }
      if (!brought) return building;
    }
  }
  return nullptr;
}

void GoalPlayer::Demolish(Game::Level& level) {
  Game::GUI& hud = Hud(level);
  Game::MapObject* building = nullptr;
  for (const Handle<Game::GameObject>& object : level.objects) {
    if (object.Get() == run_.demolish) building = run_.demolish;
  }
  if (!hud.DemolitionMode()) {
    if (building) {
      PressAt(Middle(*hud.demolitionButton));
      return;
    }
    run_.demolish = nullptr;
    return;
  }
  // In the mode the building's flags tell its demolition: it takes the press, the stock pays and
  // the hands are free.
  if (building && Orderable(*building)) {
    PressObject(*building, 1, false);
    run_.lastPress = building;  // not ordered, it is not tried again for a while
  } else if (building && run_.demolishWait++ < 3) {
    return;  // the mode's flags come with the next steps
  } else {
    PressAt(Middle(*hud.demolitionButton));
    if (building) run_.refused[building] = GameSeconds() + 10.0f;
  }
  run_.demolish = nullptr;
  run_.demolishWait = 0;
}

std::vector<Game::Treasure*> GoalPlayer::Resting(Game::Level& level) {
  std::vector<Game::Treasure*> resting;
  for (Game::Treasure* treasure : game_test::ObjectsOn<Game::Treasure>(level)) {
    if (treasure->active && treasure->resting && treasure->opacity > 0.0f && treasure->acceptsInput) {
      resting.push_back(treasure);
    }
  }
  return resting;
}

void GoalPlayer::PressObject(Game::GameObject& object, int32_t button, bool log) {
  if (log) {
    char when[48];
    std::snprintf(when, sizeof when, "frame %lld: ", static_cast<long long>(run_.frames));
    run_.prefix.push_back(std::string(when) + (button == 2 ? "right press " : "press ") + NameOf(object));
  }
  PressAt(TouchPoint(object), button);
}

void GoalPlayer::GoalStep(Game::Level& level) {
  if (AnswerWhatHolds(level)) {
    Step();
    return;
  }
  if (Hud(level).ShopOpen()) {
    BuyInShop(level, run_.shopPage, run_.shopCell);
    Step();
    return;
  }
  // A bonus the bar offers is taken, as a player takes it (the extra worker a big obstacle wants).
  for (Game::Bonus* bonus : game_test::ObjectsOn<Game::Bonus>(level)) {
    if (bonus->ready && !bonus->active && bonus->button->Enabled) {
      CallBonuses(level);
      Step();
      return;
    }
  }
  // What jumps out of a chest, a character's hand or the ice is picked up once it rests.
  if (const std::vector<Game::Treasure*> resting = Resting(level); !resting.empty()) {
    PressObject(*resting[0], 1, false);
    Step();
    return;
  }
  // A press that ordered nothing is not tried again for a while.
  if (run_.lastPress && !Hud(level).ShopOpen()) {
    for (const Handle<Game::GameObject>& object : level.objects) {
      if (object.Get() == run_.lastPress && run_.lastPress->workProgress < 0.0f) run_.refused[run_.lastPress] = GameSeconds() + 10.0f;
    }
  }
  if (run_.demolish || Hud(level).DemolitionMode()) {
    run_.lastPress = nullptr;
    Demolish(level);
    Step();
    return;
  }
  run_.lastPress = NextPress(level);
  if (run_.lastPress) PressObject(*run_.lastPress, 1, false);
  Step();
}

std::string GoalPlayer::SetUpFaults(const Game::Level& level) {
  std::string faults;
  for (const Game::SetUpFinding& finding : Game::FindSetUpFaults(level)) {
    const bool fatal = finding.goal >= 0 || finding.fault == Game::SetUpFault::MainBuildingMissing ||
                       finding.fault == Game::SetUpFault::MainBuildingOffMap ||
                       finding.fault == Game::SetUpFault::MainBuildingUnreachable ||
                       finding.fault == Game::SetUpFault::WalkMapBlocked;
    if (fatal) faults += "level " + std::to_string(level.levelNumber) + ": " + finding.text + "\n";
  }
  return faults;
}

GoalPlayer::Outcome GoalPlayer::PlayFromGoals(Game::Level& level, float gameSeconds) {
  Outcome outcome;
  run_ = {};
  outcome.report = SetUpFaults(level);
  if (!outcome.report.empty()) return outcome;
  return PlayOn(level, gameSeconds);
}

GoalPlayer::Outcome GoalPlayer::PlayOn(Game::Level& level, float gameSeconds) {
  Outcome outcome;
  // The bound is counted in frames: the level's clock stops at the end of its star bar.
  run_.lastPress = nullptr;
  run_.refused.clear();
  const int64_t frameLimit = static_cast<int64_t>(gameSeconds / kFrameSeconds);
  // A run whose goals stand still for that long has met a dead end: it ends there, failed.
  const int64_t stillLimit = static_cast<int64_t>(kStillOneStarTimes * OneStarTime(level) / kFrameSeconds);
  std::vector<intptr_t> goals = GoalsNow(level);
  int64_t stillSince = 0, frame = 0;
  for (; frame < frameLimit && !Won(level) && frame - stillSince < stillLimit; ++frame) {
    GoalStep(level);
    if (HasFatalFailure()) {
      outcome.report = "a fatal failure\n";
      return outcome;
    }
    if (std::vector<intptr_t> now = GoalsNow(level); now != goals) {
      goals = std::move(now);
      stillSince = frame;
    }
  }
  outcome.gameSeconds = GameSeconds();
  outcome.won = Won(level);
  if (!outcome.won) {
    char head[160];
    if (frame < frameLimit && !HasFatalFailure()) {
      std::snprintf(head, sizeof head, "level %d: no goal moved for %.0f s of play, a dead end (after %.0f s)\n",
                    level.levelNumber, static_cast<double>(stillLimit) * kFrameSeconds,
                    static_cast<double>(frame) * kFrameSeconds);
    } else {
      std::snprintf(head, sizeof head, "level %d was not won within %.0f s of play\n", level.levelNumber,
                    static_cast<double>(gameSeconds));
    }
    outcome.report = head + StateOf(level);
  }
  return outcome;
}

std::vector<intptr_t> GoalPlayer::GoalsNow(Game::Level& level) {
  std::vector<intptr_t> now;
  Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel();
  if (!goals) return now;
  for (int32_t kind = 0; kind < Game::kGoalKindCount; ++kind) {
    Game::GoalItem* item = goals->GoalOfKind(kind).Get();
    if (item->Target() <= 0) continue;
    now.push_back(item->Progress());
    now.push_back((item->IsCompleted() ? 1 : 0) + (item->PrerequisitesReached() ? 2 : 0));
  }
  // The lots and buildings, which a goal over the whole settlement counts only at its end: whether
  // each lot is open (free or holding a broken building), and the row each building stands on
  // (an upgrade moves it) with whether it is broken.
  for (const Handle<Game::GameObject>& handle : level.objects) {
    if (const auto* lot = dynamic_cast<const Game::BuildPlace*>(handle.Get())) {
      now.push_back(lot->free || lot->buildingBroken ? 1 : 0);
    } else if (const auto* building = dynamic_cast<const Game::BuildingObject*>(handle.Get())) {
      now.push_back(reinterpret_cast<intptr_t>(building->objectInfo));
      now.push_back(building->broken ? 1 : 0);
    }
  }
  return now;
}

int32_t GoalPlayer::RandomStep(Game::Level& level, std::mt19937_64& random) {
  if (AnswerWhatHolds(level)) return 1;
  Game::GUI& hud = Hud(level);
  if (hud.ShopOpen()) {
    // Any open card the stock pays for, or the shop closed again.
    std::vector<std::pair<int32_t, int32_t>> cards;
    const Game::ShopDialog& shop = Shop(level);
    for (int32_t page = 0; page < Game::ShopDialog::kPageCount; ++page) {
      for (int32_t cell = 0; cell < shop.pages[page].Count(); ++cell) {
        if (ShopPays(level, page, cell)) cards.emplace_back(page, cell);
      }
    }
    const size_t pick = std::uniform_int_distribution<size_t>(0, cards.size())(random);
    if (pick == cards.size()) {
      run_.prefix.push_back("  shop closed");
      CloseShop(level);
    } else {
      BuyInShop(level, cards[pick].first, cards[pick].second);
    }
    return 1;
  }
  // Every press the game takes now, and the ones it refuses: an order that can be given, a lot
  // that opens the shop, an object whose order the game refuses (out of reach, unpaid, too few
  // hands, its quest not passed), a right press on work ordered or under way, a treasure that
  // rests on the grass, a button of the bonus bar, the demolition button. In the demolition mode:
  // whatever takes a press there (pulled down, or refused), or the button that leaves the mode.
  struct Choice {
    Game::GameObject* object;
    int32_t button;
    const char* what;  // a press on a HUD button: its name in the log; else null
  };
  std::vector<Choice> choices;
  const bool demolition = hud.DemolitionMode();
  if (!demolition) {
    for (Game::Treasure* treasure : Resting(level)) choices.push_back({treasure, 1, nullptr});
  }
  for (const Handle<Game::GameObject>& handle : level.objects) {
    auto* object = dynamic_cast<Game::MapObject*>(handle.Get());
    if (!object || object->removeRequested) continue;
    if (demolition) {
      if (object->acceptsInput && object->demolishable) choices.push_back({object, 1, nullptr});
      continue;
    }
    if (object->workProgress >= 0.0f && object->workProgress < 1.0f) {
      choices.push_back({object, 2, nullptr});
      continue;
    }
    if (!object->acceptsInput || !object->interactive) continue;
    if (auto* lot = dynamic_cast<Game::BuildPlace*>(object)) {
      if (lot->free && lot->reachable && ShopPays(level, -1, 0)) choices.push_back({object, 1, nullptr});
    } else if (Orderable(*object) || (object->workProgress < 0.0f && object->objectInfo)) {
      choices.push_back({object, 1, nullptr});  // ordered, or refused with the game's reason
    }
  }
  choices.push_back({hud.demolitionButton.Get(), 1, "the demolition button"});
  if (!demolition) {
    for (Game::Bonus* bonus : game_test::ObjectsOn<Game::Bonus>(level)) {
      if (bonus->button) choices.push_back({bonus->button.Get(), 1, bonus->ready ? "a ready bonus" : "a bonus not ready"});
    }
  }
  // Doing nothing for a while is one choice more.
  const size_t pick = std::uniform_int_distribution<size_t>(0, choices.size())(random);
  if (pick == choices.size()) {
    const int32_t frames = std::uniform_int_distribution<int32_t>(30, 600)(random);
    char line[64];
    std::snprintf(line, sizeof line, "frame %lld: nothing for %d frames", static_cast<long long>(run_.frames), frames);
    run_.prefix.push_back(line);
    return frames;
  }
  const Choice& choice = choices[pick];
  if (choice.what) {
    char when[48];
    std::snprintf(when, sizeof when, "frame %lld: press ", static_cast<long long>(run_.frames));
    run_.prefix.push_back(when + std::string(choice.what));
    PressAt(Middle(*choice.object));
  } else {
    // What the press meets, for the log, as it stands before the press.
    const auto* object = dynamic_cast<const Game::MapObject*>(choice.object);
    const char* note = "";
    if (object && demolition) {
      note = Orderable(*object) ? ", to pull it down" : ", whose demolition is refused";
    } else if (object && choice.button == 2) {
      note = object->workProgress > 0.0f ? ", its work under way" : ", its order waiting";
    } else if (object && !Orderable(*object) && !dynamic_cast<const Game::BuildPlace*>(object)) {
      note = ", refused";
    }
    PressObject(*choice.object, choice.button, true);
    run_.prefix.back() += note;
  }
  return std::uniform_int_distribution<int32_t>(1, 60)(random);
}

GoalPlayer::Outcome GoalPlayer::Explore(Game::Level& level, uint64_t seed, float gameSeconds) {
  std::mt19937_64 random(seed);
  run_ = {};
  // The level as loaded is checked; a goal met in the prefix leaves no object behind for it.
  if (std::string faults = SetUpFaults(level); !faults.empty()) return {false, std::move(faults), 0.0f};
  run_.logging = true;
  const float stretch = std::uniform_real_distribution<float>(0.0f, OneStarTime(level))(random);
  const int64_t frameLimit = static_cast<int64_t>(stretch / kFrameSeconds);
  for (int64_t frame = 0; frame < frameLimit && !Won(level);) {
    const int32_t wait = RandomStep(level, random);
    for (int32_t i = 0; i < wait && !Won(level); ++i, ++frame) Step();
    if (HasFatalFailure()) break;
  }
  run_.logging = false;
  const std::string takeover = "the goal player took over at frame " + std::to_string(run_.frames) +
                               " with the stock at " + StockText(level) + "\n";
  Outcome outcome = Won(level) ? Outcome{true, {}, GameSeconds()} : PlayOn(level, gameSeconds);
  if (!outcome.won) {
    std::ostringstream report;
    report << "seed " << seed << " on level " << level.levelNumber << ": a prefix of " << stretch
           << " s, its presses:\n";
    for (const std::string& line : run_.prefix) report << "  " << line << "\n";
    report << takeover;
    outcome.report = report.str() + outcome.report;
  }
  return outcome;
}

std::string GoalPlayer::StateOf(Game::Level& level) {
  std::ostringstream out;
  out << "stock: " << StockText(level) << "; work queued "
      << level.workerTasks->queue.Count() << ", under way " << level.workerTasks->inProgress.Count() << "\n";
  if (!level.workerTasks->queue.IsEmpty()) {
    const Game::GlobalTask& head = *level.workerTasks->queue[0];
    out << "first job waiting: " << (head.object ? NameOf(*head.object) : std::string("no object")) << ", "
        << head.workersAssigned << " assigned, " << head.workersWanted << " still wanted\n";
  }
  if (const auto* home = dynamic_cast<const Game::WorkerHome*>(level.mainBuilding.Get())) {
    int32_t busy = 0;
    for (const Handle<Game::Worker>& worker : home->Residents()) busy += worker && worker->IsBusy() ? 1 : 0;
    out << "workers: " << home->Residents().Count() << ", busy " << busy << (level.paused ? "; the level is paused" : "")
        << "\n";
    for (const Handle<Game::Worker>& worker : home->Residents()) {
      const Game::Task* step = worker ? worker->LiveStep() : nullptr;
      if (!step) continue;
      out << "  a worker at (" << worker->x << ", " << worker->y << ") on \"" << step->action.CStr() << "\" "
          << (step->target ? NameOf(*step->target) : std::string("without a target")) << ", " << step->elapsed
          << " of " << step->duration << " s" << (step->walking ? ", walking" : "") << "\n";
    }
  }
  // A druid's work that no druid can do (a totem that uncovers what a goal counts).
  int32_t druidJobs = 0;
  for (const Handle<Game::GameObject>& handle : level.objects) {
    const auto* object = dynamic_cast<const Game::MapObject*>(handle.Get());
    druidJobs += object && !object->removeRequested && object->druidJob && object->workProgress < 1.0f ? 1 : 0;
  }
  if (druidJobs > 0 && level.druidHuts.IsEmpty()) {
    out << "druid work waits on the level: " << druidJobs << " job(s), 0 hut(s) with a druid\n";
  }
  Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel();
  if (!goals) return out.str() + "no goals panel\n";
  for (int32_t kind = 0; kind < Game::kGoalKindCount; ++kind) {
    Game::GoalItem* goal = goals->GoalOfKind(kind).Get();
    if (goal->Target() <= 0 || goal->IsCompleted()) continue;
    out << "open goal \"" << Game::kGoalColumns[kind] << "\" " << goal->Progress() << "/" << goal->Target()
        << (goal->PrerequisitesReached() ? "" : ", its prerequisites not reached") << "\n";
    const auto flags = [&](const Game::MapObject& object) {
      out << "  " << NameOf(object) << ": input " << int{object.acceptsInput} << ", reachable "
          << int{object.reachable} << ", affordable " << int{object.affordable} << ", people "
          << int{object.enoughPeople} << ", quest passed " << int{object.questPassed} << ", work "
          << object.workProgress;
      if (const Game::ResourceAmounts costs = CostsOf(object); !IsZero(costs)) out << ", costs " << AmountsText(costs);
      if (const Game::BuildPlace* lot = LotToBuildOn(object)) out << "; it wants a building on the free " << NameOf(*lot);
      out << "\n";
    };
    bool druidWanted = false;
    for (const Handle<Game::GameObject>& handle : level.objects) {
      auto* object = dynamic_cast<Game::MapObject*>(handle.Get());
      if (!object || !Serves(*goal, *object)) continue;
      flags(*object);
      druidWanted = druidWanted || object->druidJob;
    }
    // What the goal needs besides the objects that count for it.
    if (druidWanted) {
      out << "  its work is a druid's: " << level.druidHuts.Count() << " hut(s) with a druid stand";
      const Game::ShopDialog& shop = Shop(level);
      if (shop.pages.Count() > Game::ShopDialog::kDruidPage && !shop.pages[Game::ShopDialog::kDruidPage].IsEmpty()) {
        const Handle<Game::ObjectShopInfo>& hut = shop.pages[Game::ShopDialog::kDruidPage][0];
        if (hut && hut->objectInfo) {
          out << "; the druid hut's card costs " << AmountsText(hut->objectInfo->Cost(Game::CostKind::Work))
              << (hut->card && hut->card->Enabled ? "" : ", closed");
        }
      }
      out << "\n";
    }
    if (const Card card = CardFor(kind); card.page >= 0) {
      const Game::ShopDialog& shop = Shop(level);
      const Handle<Game::ObjectShopInfo>* item =
          card.page < shop.pages.Count() && card.cell < shop.pages[card.page].Count() ? &shop.pages[card.page][card.cell]
                                                                                    : nullptr;
      if (item && *item && (*item)->objectInfo) {
        out << "  its card (page " << card.page << ", cell " << card.cell << ") costs "
            << AmountsText((*item)->objectInfo->Cost(Game::CostKind::Work)) << ", the stock lacks "
            << AmountsText(Shortfall(level, (*item)->objectInfo->Cost(Game::CostKind::Work))) << "; it wants "
            << (*item)->objectInfo->peopelsCost << " worker(s)" << ((*item)->card && (*item)->card->Enabled ? "" : ", closed")
            << "\n";
      }
    } else if (card.page == -1 && !ShopPays(level, -1, 0)) {
      out << "  the stock pays for no open card\n";
    }
    if (const Enabled need = EnabledOf(level, *goal); need.enabling) {
      out << "  its objects take an order once enabled: " << need.unpaid << " order(s) unpaid at "
          << AmountsText(need.orderCost) << " each, " << need.wanted << " enabler(s) more wanted at "
          << AmountsText(need.enablerCost) << " each; the enablers:\n";
      for (const Game::MapObject* enabler : need.enablers) {
        out << "  ";
        flags(*enabler);
      }
    }
  }
  return out.str();
}

}  // namespace campaign
