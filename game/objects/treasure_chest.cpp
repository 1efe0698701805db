#include "game/objects/treasure_chest.h"

#include "game/actors/druid_bear.h"
#include "game/actors/level_map.h"
#include "game/app/level_services.h"
#include "runtime/handle_table.h"

namespace Game {

TreasureChest::TreasureChest() {
  interactive = 0;
  acceptsInput = 0;
}

void TreasureChest::Reveal() {
  if (!buried) return;
  buried = 0;
  interactive = 1;
  acceptsInput = 1;
  LevelServices* level = CurrentLevel().services;
  const Handle<DruidBearPlayground> playground =
      level ? Handle<DruidBearPlayground>::DynamicCast(level->BearPlayground()) : Handle<DruidBearPlayground>();
  if (playground && playground->bear) {
    playground->bear->pendingChests.Append(Handle<MapObject>::FromIndexCounted(selfIndex));
  }
}

}  // namespace Game
