#pragma once
// The game's name-keyed resource caches (presentation/resource_cache.h): a name becomes a shared
// registered resource, loaded on the first request; later requests, in any letter case, get the
// same object. Each accessor returns a second-count reference: keep it in a field (a ResourceRef,
// first count) or drop it soon.
//
// | cache                 | accessor            | on a miss                    | dropped                 |
// | gImageCache           | GetImage            | Image::LoadFromFile(name)    | at screen changes, when |
// |                       |                     |                              | nothing else holds it   |
// | gFontCache            | GetFont             | a font: page and glyphs      | at shut-down            |
// | gSpriteAnimationCache | FindSpriteAnimation | nothing (filled at start-up) | pages at screen changes |
// | gMapGridCache         | GetMapGrid          | MapGrid::Load(name)          | at shut-down            |
// | gSoundCache           | GetSound            | SoundEffect(name)            | at shut-down            |
// | gMusicCache           | GetMusic            | SoundInstance::ConstructMusic| at shut-down            |
// (the sound and music caches are declared in presentation/game_sound.h)
//
// Screen changes run PruneUnusedResources after the new screen is made; the game's shut-down runs
// ClearResourceCaches. Main thread only.

#include "presentation/bitmap_font.h"
#include "presentation/game_sound.h"
#include "presentation/image.h"
#include "presentation/map_grid.h"
#include "presentation/resource_cache.h"
#include "runtime/globals.h"
#include "runtime/string.h"

using ImageCache = ResourceCache<Image>;
extern constinit Global<ImageCache> gImageCache;
using FontCache = ResourceCache<BitmapFont>;
extern constinit Global<FontCache> gFontCache;

// The picture of a file name ("data\\images\\map\\ring.png"); a picture that cannot be loaded
// throws GameError (and nothing is cached).
SecondRef<Image> GetImage(const String& name);
// The same for a picture drawn when it is there and left out when it is not (an animation's
// page): a picture that cannot be loaded gives an empty reference and one log line that names it,
// and later requests for that name, for the rest of the run, give an empty reference without
// trying again. A full resource table is not remembered: the picture is tried again next time.
SecondRef<Image> GetImageOrNothing(const String& name);
// The bitmap font of a ".font" or "fhc" metric file, its page FontPageName(name); another
// extension, or bad metrics, throw GameError.
SecondRef<BitmapFont> GetFont(const String& name);
// The picture of a font's page: the metric file's name with ".png" for its extension.
String FontPageName(const String& name);

using MapGridCache = ResourceCache<MapGrid>;
extern constinit Global<MapGridCache> gMapGridCache;

// The walk grid of a ".map" name; a missing file gives a grid where nothing is walkable, a broken
// one throws GameError (and nothing is cached).
SecondRef<MapGrid> GetMapGrid(const String& name);

// The sprite-animation registry: filled at start-up from "data\animations.xml" (LoadAnimationList,
// presentation/sprite_animation.h), never loaded on demand. Pruned at screen changes: the pages
// of animations that nothing else holds are released.
class SpriteAnimation;
using SpriteAnimationCache = ResourceCache<SpriteAnimation>;
extern constinit Global<SpriteAnimationCache> gSpriteAnimationCache;

// The animation registered under that key ("<folder of its description file><name>", any case),
// or an empty reference.
SecondRef<SpriteAnimation> FindSpriteAnimation(const String& name);

// After a screen change: the batcher lets its image go, animations that nothing else holds let
// their pages go, and pictures that nothing else holds leave the image cache.
void PruneUnusedResources();
// The game's shut-down: every cache emptied, fonts first, music last.
void ClearResourceCaches();
