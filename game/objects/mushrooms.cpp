/*
 * Dresses a food source as a mushroom field: the constructor runs Init, which loads both pictures
 * and, when a game exists, points objectInfo at the bush's row.
 */
#include "game/objects/mushrooms.h"

#include "game/app/game.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"

namespace Game {

KQ_OBJECT_CLASS(MushroomsEditor, Mushrooms);

Mushrooms::Mushrooms() { Init(); }

void Mushrooms::Init() {
  mainPicture = Animation::MakeFromCString("data\\images\\objects\\trees\\mushrooms\\field");
  fullPicture = Animation::MakeFromCString("data\\images\\objects\\trees\\mushrooms\\mushrooms");
  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::Bush];
  infoKey = String("mushrooms info");
}

}  // namespace Game
