#include "presentation/resource_caches.h"

#include "presentation/sprite_animation.h"

constinit Global<MapGridCache> gMapGridCache;
constinit Global<SpriteAnimationCache> gSpriteAnimationCache;

KQ_EXIT_STEP(resource_caches) {
  gSpriteAnimationCache.Reset();
  gMapGridCache.Reset();
}

SecondRef<SpriteAnimation> FindSpriteAnimation(const String& name) {
  SecondRef<SpriteAnimation> found;
  gSpriteAnimationCache->FindRef(name.ToLower(), found);
  return found;
}

SecondRef<MapGrid> GetMapGrid(const String& name) {
  return gMapGridCache->GetOrLoad(name, [](const String& n) {
    SecondRef<MapGrid> grid = MakeResource<MapGrid>();
    grid->Load(n);
    return grid;
  });
}
