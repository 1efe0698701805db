#include "presentation/resource_caches.h"

#include <set>
#include <string>

#include "engine/files/file_manager.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/log.h"

constinit Global<ImageCache> gImageCache;
constinit Global<FontCache> gFontCache;
constinit Global<MapGridCache> gMapGridCache;
constinit Global<SpriteAnimationCache> gSpriteAnimationCache;

namespace {

// The lower-cased names of the pictures that GetImageOrNothing found it cannot load, for the run.
Global<std::set<std::string>> gUnloadablePictures;

}  // namespace

KQ_EXIT_STEP(resource_caches) {
  gFontCache.Reset();
  gSpriteAnimationCache.Reset();
  gMapGridCache.Reset();
  gImageCache.Reset();
  gUnloadablePictures.Reset();
}

namespace {

SecondRef<BitmapFont> LoadFont(const String& name) {
  SecondRef<BitmapFont> font = MakeResource<BitmapFont>();
  const int32_t dot = name.LastIndexOf('.');
  const String extension = dot < 0 ? String() : name.SubstringFrom(dot + 1).ToLower();
  font->page = GetImage(FontPageName(name));
  if (extension == "font") {
    font->ReadFontFile(name);
  } else if (extension == "fhc") {
    font->ReadFhcFile(name);
  } else {
    ThrowGameError("font %s: the metric file is neither \".font\" nor \"fhc\"", name.CStr());
  }
  font->FinishGlyphs();
  return font;
}

}  // namespace

SecondRef<Image> GetImage(const String& name) {
  return gImageCache->GetOrLoad(name, [](const String& n) {
    SecondRef<Image> image = MakeResource<Image>();
    image->LoadFromFile(n);
    return image;
  });
}

SecondRef<Image> GetImageOrNothing(const String& name) {
  const String key = name.ToLower();
  if (gUnloadablePictures->contains(std::string(key.View()))) return nullptr;
  try {
    return GetImage(name);
  } catch (const TableFullError& error) {
    LogLeftOut("a picture", error);  // tried again when it is next asked for
    return nullptr;
  } catch (const GameError& error) {
    gUnloadablePictures->insert(std::string(key.View()));
    // A picture file that is missing the engine's sprite loader has named; one that is there but
    // cannot be read (a broken picture, a hit mask that cannot be read whole) is named here too.
    if (fileExists(name.View())) kqLogError("pictures", "%s; what is drawn from it is left out", error.what());
    return nullptr;
  }
}

SecondRef<BitmapFont> GetFont(const String& name) { return gFontCache->GetOrLoad(name, &LoadFont); }

String FontPageName(const String& name) {
  const int32_t dot = name.LastIndexOf('.');
  return (dot < 0 ? name : name.Substring(0, dot)) + ".png";
}

void PruneUnusedResources() {
  if (g_quadBatcher) g_quadBatcher->SetImage(nullptr);
  for (const auto& entry : gSpriteAnimationCache->entries) {
    if (entry.value && HolderCount(entry.value.Get()) <= 1) entry.value->ReleasePages();
  }
  for (int32_t i = 0; i < gImageCache->Count();) {
    const SecondRef<Image>& image = gImageCache->EntryAt(i).value;
    if (!image || HolderCount(image.Get()) <= 1) {
      gImageCache->RemoveAt(i);  // the same position is examined again
    } else {
      ++i;
    }
  }
}

void ClearResourceCaches() {
  gFontCache->Clear();
  gSpriteAnimationCache->Clear();
  gMapGridCache->Clear();
  gImageCache->Clear();
  gUnloadablePictures->clear();
  gSoundCache->Clear();
  gMusicCache->Clear();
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
