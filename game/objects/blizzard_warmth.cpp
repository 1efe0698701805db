#include "game/objects/blizzard_warmth.h"

#include <cmath>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/buildings/building_object.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/templates/game_object_editor.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

Handle<GameObject> MakeWarmth(Level& /*level*/) { return ::Create<BlizzardWarmth>(); }

KQ_LEVEL_HOOK(Cold, &MakeWarmth);

float Whole(float value) { return static_cast<float>(TruncToInt32(value)); }

}  // namespace

BlizzardWarmth::BlizzardWarmth() {
  acceptsInput = 0;
  highlightsOnHover = 0;
  width = height = 0.0f;
}

Handle<GameObject> BlizzardWarmth::Make(Level& level) { return MakeWarmth(level); }

bool BlizzardWarmth::IsWarm(const GameObject& building, const GameScreen& screen) {
  const Point corners[] = {{Whole(building.x), Whole(building.y)},
                           {Whole(building.x + building.width), Whole(building.y)},
                           {Whole(building.x + building.width), Whole(building.y + building.height)},
                           {Whole(building.x), Whole(building.y + building.height)}};
  for (const Handle<GameObject>& light : screen.objects) {
    if (!light || !light->lightSource || !light->placement) continue;
    const Point centre{Whole(light->x + light->width * 0.5f), Whole(light->y + light->height * 0.5f)};
    const float reach = kReach * light->placement->range;
    for (const Point& corner : corners) {
      if (std::hypot(corner.x - centre.x, corner.y - centre.y) < reach) return true;
    }
  }
  return false;
}

void BlizzardWarmth::Update(float /*dt*/) {
  GameScreen* screen = gGame ? gGame->levelScreen.Get() : nullptr;
  if (!screen) return;
  for (int32_t i = 0; i < screen->objects.Count(); ++i) {
    const Handle<BuildingObject> building = Handle<BuildingObject>::DynamicCast(screen->objects[i]);
    if (!building) continue;
    const bool warm = IsWarm(*building, *screen);
    if (warm) {
      building->frozen = 0;
    } else if (!building->frozen) {
      building->frozen = 1;
      building->CancelWork();
    }
  }
}

}  // namespace Game
