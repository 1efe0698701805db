/*
 * Keeps sprites in a library by name, shares them by reference count, loads and drops their pixels
 * on demand, and cuts pictures into animation frames. A request looks in SpriteLib first; a miss
 * goes through grRegisterSprite, which inserts, names and loads the new sprite. The device reaches
 * sprites through the functions grInstallSpriteLibrary hands it. Parts hold counted texture
 * references, and a shrinking texture cache may unload a sprite, so EnsureLoaded must come before
 * its frames are read or cut.
 */
#include "engine/graphics/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/base_texture.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/managed_resource.h"
#include "engine/graphics/texture_lib.h"
#include "runtime/log.h"
#include "runtime/text.h"

NameLibrary<CBaseSprite> SpriteLib;

namespace {

constexpr size_t kMaxNameLength = 65534;
// A frame is a band of at least one row, and no picture has more rows than this.
constexpr int kMaxFrames = 0xFFFF;

GrSpriteCounters g_counters;
GrSpritePropertiesSource g_properties = nullptr;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A path the engine takes as it stands: rooted, "./" or ".\", or a drive letter, colon and separator.
bool IsExplicitPath(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '/') return true;
  if (name.size() >= 2 && name[0] == '.' && IsSeparator(name[1])) return true;
  return name.size() >= 3 && name[1] == ':' && IsSeparator(name[2]);
}

// ---- what the device and the draw calls run on the library

bool AccessLoad(CBaseSprite* sprite, int* width, int* height, uint32_t* period, int* frameCount) {
  // Size and frame count are read only after the last EnsureLoaded, because Unload clears the
  // frames and the count would come out as 0.
  sprite->EnsureLoaded();
  sprite->TouchTextures();
  if (!sprite->loaded) sprite->EnsureLoaded();  // the cache gave up the sprite's own pages
  *width = sprite->width;
  *height = sprite->height;
  *period = sprite->animPeriod;
  *frameCount = static_cast<int>(sprite->frames.size());
  return true;
}

// The returned pointer leads into the sprite's own vector, so it goes stale when SetFrames, Unload
// or PartAt changes the frames.
const GrSpritePart* AccessParts(CBaseSprite* sprite, int frame, int* count) {
  if (frame < 0 || frame >= static_cast<int>(sprite->frames.size())) {
    *count = 0;
    return nullptr;
  }
  *count = static_cast<int>(sprite->frames[frame].size());
  return sprite->frames[frame].data();
}

void UnloadAllSprites() {
  for (CBaseSprite* s : SpriteLib.Objects()) s->Unload();
}

void ReloadAllSprites() {
  for (CBaseSprite* s : SpriteLib.Objects()) s->EnsureLoaded();
}

void DeleteAllSprites() {
  // The list is copied because it is still needed once Clear has emptied the library. Reference
  // counts play no part here: each sprite goes, whoever still holds it.
  const std::vector<CBaseSprite*> all = SpriteLib.Objects();
  SpriteLib.Clear();
  for (CBaseSprite* s : all) delete s;
}

}  // namespace

const std::string& CSprite::GetName() const {
  static const std::string none;
  return none;
}

GrSpriteCounters& grSpriteCounters() { return g_counters; }

void grInstallSpriteLibrary() {
  grSetSpriteAccess(GrSpriteAccess{&AccessLoad, &AccessParts});
  grSetLibraryHooks(GrLibraryHooks{&UnloadAllSprites, &ReloadAllSprites, &DeleteAllSprites, &grReleaseAllTextures});
}

// ---- CBaseSprite

CBaseSprite::~CBaseSprite() { CBaseSprite::Unload(); }

void CBaseSprite::EnsureLoaded() {
  if (loaded) return;
  Load(quality);
  // Loading from a picture file leaves one whole frame, so the bands must be cut again. Both
  // fields start at -1, meaning no request; 0 is a real one.
  if (requestedPeriod >= 0 && requestedCount >= 0) SetFrames(requestedPeriod, requestedCount);
}

void CBaseSprite::SetFileNames(std::string_view name, std::string_view alphaName) {
  const auto set = [](std::string& field, std::string_view value) {
    if (value.empty()) return;
    field.assign(value.substr(0, kMaxNameLength));
    if (!IsExplicitPath(field)) strToLowerAscii(field);
  };
  set(fileName, name);
  set(alphaFileName, alphaName);
  nameHash = strHashPath(GetName());
}

void CBaseSprite::ReleaseParts() {
  for (Frame& frame : frames) {
    for (GrSpritePart& p : frame) {
      if (p.texture) {
        // The area given back includes the border: texels 1 to 33 with a border of 1 release 0 to
        // 34.
        const GrRect area{p.texLeft - p.padX, p.texTop - p.padY, p.texRight + p.padX, p.texBottom + p.padY};
        CBaseTexture* t = p.texture;
        p.texture = nullptr;
        t->ReleasePiece(area);
      }
    }
  }
  frames.clear();
}

// Size, quality and the frame request stay, so EnsureLoaded can rebuild the sprite. A second call
// does nothing, which matters because ~CRenderTargetSprite unloads and the base destructor then
// calls this again.
void CBaseSprite::Unload() {
  if (!loaded) return;
  grFlush();  // batched vertices may still refer to the textures
  ReleaseParts();
  loaded = false;
  ++g_counters.unloads;
}

void CBaseSprite::SetFrames(int period, int count) {
  // Counts come from data files (the resource list, animation files).
  if (count > kMaxFrames) {
    kqLog("gr", "%s: %d frames asked, more than a picture has rows: cut to %d", fileName.c_str(), count, kMaxFrames);
    count = kMaxFrames;
  }
  requestedPeriod = period;
  requestedCount = count;
  animPeriod = static_cast<uint16_t>(period);
  // With no frames there is nothing to cut: empty ones are made so that the count is known, as
  // when ProbeSize has read only the layout.
  if (frames.empty()) {
    frames.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return;
  }
  if (count == static_cast<int>(frames.size())) return;
  const int bands = count > 0 ? count : 1;  // a count of 0 keeps the picture whole
  std::vector<Frame> old;
  old.swap(frames);
  frames.resize(static_cast<size_t>(bands));
  // The band height is rounded to the nearest row and the last band is clipped to the picture: 200
  // rows in 3 bands give h = 67 and bands 0-67, 67-134 and 134-200.
  const int h = static_cast<int>(std::lround(static_cast<double>(fullHeight) / bands));
  height = static_cast<int16_t>(h);
  width = fullWidth;
  const auto w = static_cast<uint16_t>(width);
  for (int e = 0; e < bands; ++e) {
    const int top = e * h;
    const int bottom = std::min<int>(fullHeight, (e + 1) * h);
    for (const Frame& frame : old) {
      for (const GrSpritePart& p : frame) {
        const auto dx = static_cast<uint16_t>(p.destX), dy = static_cast<uint16_t>(p.destY);
        const auto right = static_cast<uint16_t>(dx + (p.texRight - p.texLeft));
        const auto bottomEdge = static_cast<uint16_t>(dy + (p.texBottom - p.texTop));
        if (!(dx < w && right != 0 && dy < bottom && top < bottomEdge)) continue;
        GrSpritePart n = p;
        n.mirrorX = n.mirrorY = 0;
        // A part starting below the band's top moves down inside the frame; otherwise its rows
        // above the band are cut off. For band 67-134, a part at destY 0 with texels 1-201 gets
        // texTop 1 + 67 - 0 = 68 and then texBottom 134 + 1 - 0 = 135.
        if (top < dy) {
          n.destY = static_cast<int16_t>(dy - top);
        } else {
          n.destY = 0;
          n.texTop = static_cast<uint16_t>(p.texTop + top - dy);
        }
        if (right >= w) n.texRight = static_cast<uint16_t>(w + p.texLeft - dx);
        if (bottomEdge >= bottom) n.texBottom = static_cast<uint16_t>(bottom + p.texTop - dy);
        // Each copy holds its own reference, and the old parts drop theirs only after all bands
        // are built, so the count of a texture still in use does not fall to zero in between.
        if (n.texture) n.texture->AddRef();
        frames[static_cast<size_t>(e)].push_back(n);
      }
    }
  }
  for (Frame& frame : old) {
    for (GrSpritePart& p : frame) {
      if (p.texture) p.texture->DropRef();
    }
  }
}

// Width and height must be set before the call, as the part takes its texture rectangle from them.
void CBaseSprite::SetSinglePart() {
  GrSpritePart* p = PartAt(0, 0);
  if (p->texture) p->texture->DropRef();
  *p = GrSpritePart{};
  p->texRight = static_cast<uint16_t>(width);
  p->texBottom = static_cast<uint16_t>(height);
}

// The pointer holds only until the frame or the frame list grows again, since growing may move the
// parts. Asking for frame 2 of an empty sprite makes frames 0, 1 and 2.
GrSpritePart* CBaseSprite::PartAt(int frame, int part) {
  if (frame < 0) return nullptr;
  if (frames.size() <= static_cast<size_t>(frame)) frames.resize(static_cast<size_t>(frame) + 1);
  Frame& f = frames[static_cast<size_t>(frame)];
  if (part < 0) {
    f.push_back(GrSpritePart{});
    return &f.back();
  }
  if (f.size() <= static_cast<size_t>(part)) f.resize(static_cast<size_t>(part) + 1, GrSpritePart{});
  return &f[static_cast<size_t>(part)];
}

void CBaseSprite::TouchTextures() {
  // A touch may shrink the cache, which may unload sprites (this one too): the textures are
  // gathered and held first.
  std::vector<CBaseTexture*> textures;
  for (const Frame& frame : frames) {
    for (const GrSpritePart& p : frame) {
      if (p.texture && std::find(textures.begin(), textures.end(), p.texture) == textures.end()) {
        p.texture->AddRef();
        textures.push_back(p.texture);
      }
    }
  }
  for (CBaseTexture* t : textures) t->Touch();
  for (CBaseTexture* t : textures) t->DropRef();
}

// ---- CRenderTargetSprite

CRenderTargetSprite::CRenderTargetSprite(CRenderTarget* t) : target(t) {
  if (target) target->AddRef();
  Load(quality);
  if (requestedPeriod >= 0 && requestedCount >= 0) SetFrames(requestedPeriod, requestedCount);
}

CRenderTargetSprite::~CRenderTargetSprite() {
  // The part's texture reference goes before the target that supplied the texture is released.
  CBaseSprite::Unload();
  if (target) gResman::Release(target);
}

void CRenderTargetSprite::Load(int) {
  if (loaded) Unload();
  CBaseTexture* texture = target ? target->GetTexture() : nullptr;
  if (!texture) return;  // no device objects now: no frames, so the owner makes the target again
  width = fullWidth = static_cast<int16_t>(texture->width);
  height = fullHeight = static_cast<int16_t>(texture->height);
  SetSinglePart();
  GrSpritePart* p = PartAt(0, 0);
  texture->AddRef();
  p->texture = texture;
  loaded = true;
}

// ---- the library

CBaseSprite* grGetSprite(std::string_view fileName, std::string_view alphaFileName, int quality) {
  if (fileName.empty()) return nullptr;
  // A sprite already in the library is returned as it is: the alpha name and quality asked for now
  // are not applied.
  if (CBaseSprite* s = SpriteLib.Find(fileName)) return s;
  return grRegisterSprite(new CBaseSprite(), fileName, alphaFileName,
                          quality < 0 ? grGetSpriteQuality() : quality);
}

CBaseSprite* grLoadSprite(std::string_view name, std::string_view alphaFileName) {
  if (name.empty()) return nullptr;
  GrSpriteProperties properties;
  const bool known = g_properties && g_properties(name, &properties);
  const std::string path = known ? properties.path : std::string(name);
  // The lookup uses the resolved path, so two resource names with the same path share one sprite.
  // The properties below are applied only to a new one.
  if (CBaseSprite* s = SpriteLib.Find(path)) return grAddSpriteRef(s);
  CBaseSprite* s = grRegisterSprite(new CBaseSprite(), path, alphaFileName, grGetSpriteQuality());
  if (s && known) {
    if (properties.anim) {
      // SetFrames can cut only parts that are there; on an unloaded sprite it would just make
      // empty frames.
      s->EnsureLoaded();
      s->SetFrames(properties.time, properties.frames);
    }
    s->localized = properties.localized;
  }
  return s;
}

CBaseSprite* grAddSpriteRef(CBaseSprite* sprite) {
  if (sprite) ++sprite->refCount;
  return sprite;
}

void grReleaseSprite(CBaseSprite* sprite) {
  // Membership is tested before the count is touched, because DeleteAllSprites may have deleted
  // the sprite already.
  if (!sprite || !SpriteLib.Contains(sprite)) return;
  if (--sprite->refCount <= 0) {
    SpriteLib.Erase(sprite);
    delete sprite;
  }
}

CBaseSprite* grRegisterSprite(CBaseSprite* sprite, std::string_view fileName, std::string_view alphaFileName,
                              int quality) {
  if (!sprite) return nullptr;
  grInstallSpriteLibrary();
  SpriteLib.Insert(fileName, sprite);
  sprite->SetFileNames(fileName, alphaFileName);
  // With the texture cache active, Prepare may only read the size and store the quality, and
  // EnsureLoaded then loads with that quality. Where Prepare has loaded the pixels, EnsureLoaded
  // returns at once.
  sprite->Prepare(quality);
  sprite->EnsureLoaded();
  // A picture that could not be opened leaves the size at 0. A new sprite has one reference, so
  // releasing it deletes it, and the caller's pointer is dead once null is returned.
  if (sprite->width == 0 || sprite->height == 0) {
    if (SpriteLib.Contains(sprite)) {
      grReleaseSprite(sprite);
    } else {
      delete sprite;  // its name was taken: nothing else knows it
    }
    return nullptr;
  }
  return sprite;
}

void grSetSpriteFrames(CBaseSprite* sprite, int period, int count) {
  if (!sprite) return;
  sprite->EnsureLoaded();
  sprite->SetFrames(period, count);
}

int grGetSpriteFrameCount(CBaseSprite* sprite) {
  if (!sprite) return 0;
  sprite->EnsureLoaded();
  return static_cast<int>(sprite->frames.size());
}

// No load is needed here, since Unload leaves the period in place.
int grGetSpriteAnimPeriod(CBaseSprite* sprite) { return sprite ? sprite->animPeriod : 0; }

CBaseSprite* grCreateRenderTargetSprite(CRenderTarget* target) {
  grInstallSpriteLibrary();
  // There is no size check as in grRegisterSprite: a target without a texture still gives a
  // sprite, which has no frames until a later EnsureLoaded finds one.
  auto* s = new CRenderTargetSprite(target);
  SpriteLib.Insert({}, s);
  return s;
}

CBaseSprite* grRegisterSpriteWithSize(CBaseSprite* sprite, int width, int height) {
  if (!sprite) return nullptr;
  grInstallSpriteLibrary();
  SpriteLib.Insert(sprite->GetName(), sprite);
  sprite->width = sprite->fullWidth = static_cast<int16_t>(width);
  sprite->height = sprite->fullHeight = static_cast<int16_t>(height);
  sprite->SetSinglePart();
  return sprite;
}

void grUnloadSpritesUsingTexture(CBaseTexture* texture) {
  if (!texture) return;
  // The sprites stay in the library, and their next EnsureLoaded loads them again.
  for (CBaseSprite* s : SpriteLib.Objects()) {
    if (!s->loaded) continue;
    const bool uses = std::any_of(s->frames.begin(), s->frames.end(), [&](const CBaseSprite::Frame& f) {
      return std::any_of(f.begin(), f.end(), [&](const GrSpritePart& p) { return p.texture == texture; });
    });
    if (uses) s->Unload();
  }
}

void grSetSpritePropertiesSource(GrSpritePropertiesSource source) { g_properties = source; }
