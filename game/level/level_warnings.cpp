// Game::Level's warnings of a refused click: the sources of short resources pointed out, the
// largest shortfall spoken, the HUD's counters flashed.

#include <algorithm>

#include "game/actors/food_source_view.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/objects_info.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/templates/object_editor.h"

namespace Game {

namespace {

constexpr float kWorldWidth = 1024.0f;
constexpr float kWorldHeight = 768.0f;

// Whether the object's rectangle (its template's touch rectangle when that has a size) lies wholly
// on the screen, each edge inside it.
bool StandsOnScreen(const GameObject& o) {
  float left = o.x, top = o.y, width = o.width, height = o.height;
  if (const ObjectEditor* t = o.objectTemplate; t && t->TouchWidth != 0.0f && t->TouchHeight != 0.0f) {
    left = o.x + t->TouchX;
    top = o.y + t->TouchY;
    width = t->TouchWidth;
    height = t->TouchHeight;
  }
  return left > 0.0f && left + width < kWorldWidth && top > 0.0f && top + height < kWorldHeight;
}

}  // namespace

void Level::PointOutResourceSources(bool food, bool wood, bool stone, bool silver) {
  LevelMap* map = levelMap.Get();
  if (!map || !gGame) return;
  const ObjectInfo* mainBuildingRow = &gGame->objectsInfo[ObjectKind::MainBuilding];
  for (int32_t i = 0; i < map->blockers.Count(); ++i) {
    auto* object = dynamic_cast<MapObject*>(map->blockers[i].Get());
    if (!object || !object->reachable || !StandsOnScreen(*object)) continue;
    const ObjectInfo* row = object->objectInfo;
    if (!row || row == mainBuildingRow) continue;
    // A food source is pointed out only while it is full (only then can it be gathered).
    if (const auto* source = dynamic_cast<const FoodSourceView*>(object); source && source->Fill() != 1.0f) continue;
    if ((food && row->foodProfit > 0) || (wood && row->woodProfit > 0) || (stone && row->stoneProfit > 0) ||
        (silver && row->silverProfit >= 1)) {
      object->PointOut(0);
    }
  }
}

void Level::WarnShortage(int32_t food, int32_t wood, int32_t stone, int32_t silver, const Handle<MapObject>& asking) {
  const int32_t largest = std::max({food, wood, stone, silver});
  if (largest <= 0 || !asking) return;
  MapObject& o = *asking;
  if (food == largest) {
    PlayVoiceOnce(o.noFoodVoice, "no_food");
  } else if (wood == largest) {
    PlayVoiceOnce(o.noWoodVoice, "no_wood");
  } else if (stone == largest) {
    PlayVoiceOnce(o.noStoneVoice, "no_stone");
  } else {
    PlayVoiceOnce(o.noSilverVoice, "no_silver");
  }
}

void Level::FlashMissingResources(bool food, bool wood, bool stone, bool silver, bool people) {
  if (HudServices* hud = Hud()) hud->FlashMissingResources(food, wood, stone, silver, people);
}

}  // namespace Game
