#include "game/actors/map_object.h"

#include "game/templates/object_editor.h"

namespace Game {

void MapObject::AttachToScreen(Handle<GameScreen> /*screen*/) {
  enterPointTaken.Clear();
  const int32_t points = objectTemplate ? objectTemplate->enterPoints.Count() : 0;
  for (int32_t i = 0; i < points; ++i) enterPointTaken.Append(uint8_t{0});
}

}  // namespace Game
