/*
 * Sets up a nest that starts without eggs: the constructor hands the screen to Init, which loads
 * the pictures and shadow, binds the row and times the first growth.
 */
#include "game/objects/nest.h"

#include <utility>

#include "game/app/game.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(NestEditor, Nest);

Nest::Nest(Handle<GameScreen> screen) { Init(std::move(screen)); }

void Nest::Init(Handle<GameScreen> screen) {
  mainPicture = Animation::MakeFromCString("data\\images\\objects\\nest\\nest_empty");
  fullPicture = Animation::MakeFromCString("data\\images\\objects\\nest\\eggs");
  PutShadow(std::move(screen), "data\\images\\objects\\nest\\nest_shadow");
  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::Nest];
  infoKey = String("nest info");
  fullness = 0.0f;
  justGathered = 1;
  const float period = objectInfo ? objectInfo->timeUpdate : 0.0f;
  // A timeUpdate of 40 gives a timer between 20 and 60; with no row the period is 0 and so is the
  // timer.
  regrowTimer = RandomFloat(0.5f * period, 1.5f * period);
}

}  // namespace Game
