#include "game/objects/bush.h"

#include <utility>

#include "game/app/game.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/objects/work_order.h"

namespace Game {

KQ_OBJECT_CLASS(BushEditor, Bush);

// ---- The shadow.

ShadedFoodSource::~ShadedFoodSource() {
  // The shadow may outlive the source on its screen for a moment: it must not read the record.
  if (shadow) shadow->placement = nullptr;
}

void ShadedFoodSource::PutShadow(Handle<GameScreen> screen, const char* picture) {
  shadow = PutGroundShadow(screen.Get(), picture, shadowPlacement);
}

void ShadedFoodSource::DetachFromScreen(Handle<GameScreen> screen) {
  GameScreen* from = screen.Get();
  FoodSource::DetachFromScreen(std::move(screen));
  DetachCompanion(from, shadow);
}

void ShadedFoodSource::ApplyPlacement() {
  FoodSource::ApplyPlacement();
  if (!placement) return;
  shadowPlacement.X = placement->X;
  shadowPlacement.Y = placement->Y;
  if (shadow) shadow->ApplyPlacement();
}

// ---- The bush.

Bush::Bush(Handle<GameScreen> screen) { Init(std::move(screen)); }

void Bush::Init(Handle<GameScreen> screen) {
  FoodSource::Init();
  snowCover = Animation::MakeFromCString("data\\images\\objects\\trees\\bush\\snow");
  fullPicture = Animation::MakeFromCString("data\\images\\objects\\trees\\bush\\bush_berry");
  mainPicture = Animation::MakeFromCString("data\\images\\objects\\trees\\bush\\bush_empty");
  // Once the bush can be made: a bush refused for a missing picture leaves no shadow behind.
  PutShadow(std::move(screen), "data\\images\\objects\\trees\\bush\\shadow");
  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::Bush];
  infoKey = String("bush info");
}

}  // namespace Game
