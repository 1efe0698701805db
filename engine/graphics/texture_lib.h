#pragma once
// The texture library and the texture cache.
//
// TextureLib holds every texture by name. Textures that hold sprite pictures are cached
// textures: they sit in one least-recently-used list with their memory size, and when a budget is
// set the cache gives up the least recently used ones until it is back under it. A regular
// texture (one picture file) only forgets its pixels and loads them again at its next use; an
// atlas page, which holds pieces of many sprites, makes the sprites on it unload, and they load
// again at their next use. The budget is 0 (no limit) unless something sets one.
//
// Small pictures share atlas pages (CSoftwareAtlasTexture): squares of the texture size limit
// whose free space is a gTextureSlotMap of 8 x 8-texel cells.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/base_texture.h"
#include "engine/graphics/pixel_convert.h"
#include "engine/graphics/sprite_names.h"

namespace gfx {
class Texture;
}

// The texture library.
extern NameLibrary<CBaseTexture> TextureLib;

// A texture in the least-recently-used list: it enters at the most recent end when made and
// leaves when destroyed; a touch moves it to the most recent end.
class CCachedTexture : public CBaseTexture {
 public:
  CCachedTexture(int width, int height, const GrPixelFormat* format);
  ~CCachedTexture() override;
  bool IsSurface() const override { return false; }
  // Whether the cache gives this texture up by unloading the sprites on it.
  virtual bool IsSpriteOwned() const { return true; }

  void Touch() override;
  // 4 bytes a texel when the format has alpha, else 3.
  uint32_t GetMemorySize() const override;

  CCachedTexture* lruPrevious = nullptr;
  CCachedTexture* lruNext = nullptr;
};

// An atlas page: pieces of many sprites.
class CSoftwareAtlasTexture : public CCachedTexture {
 public:
  using CCachedTexture::CCachedTexture;
};

// The texture of one picture file, loaded from the file at its first use after it was made
// unfilled or given up by the cache.
class CRegularTexture : public CCachedTexture {
 public:
  CRegularTexture(std::string_view fileName, int width, int height, const GrPixelFormat* format);
  bool IsSpriteOwned() const override { return false; }

  // Loads the picture when it is not loaded, then moves to the most recent end.
  void Touch() override;
  // Only forgets that it is loaded: the device texture keeps its pixels until the next touch.
  void Unload() override { loaded = false; }
  uint32_t GetMemorySize() const override { return loaded ? CCachedTexture::GetMemorySize() : 0; }
  void MarkLoaded() override { loaded = true; }

  std::string fileName;
  uint32_t fileHash = 0;
  bool loaded = false;
};

// A device texture (one level, managed pool); none unless both sides are powers of two from 2 to
// 32,768 within the device's limits.
gfx::Texture* grCreateDeviceTexture(int width, int height, const GrPixelFormat* format);
// A new atlas page of the given size and format, registered under a generated name; none when the
// device texture cannot be made.
CSoftwareAtlasTexture* grCreateAtlasTexture(int width, int height, const GrPixelFormat* format);
// Makes the device texture of a texture made by the caller and registers it under a generated
// name; on failure the texture is deleted and none returned.
CBaseTexture* grCreateTextureObject(CBaseTexture* texture);
// The texture of a file name: an existing one with one more reference, or a new regular texture
// (no reference yet) with its device texture, loaded already when the caller fills it. None when
// the device texture cannot be made.
CRegularTexture* grGetRegularTexture(std::string_view fileName, int width, int height,
                                     const GrPixelFormat* format, bool filledByCaller);

// The destination of a transfer into a locked area of a texture of this format.
PixelDest grPixelDest(const GrPixelFormat& format, uint8_t* bits, int pitch, int width, int height);
// Copies `rect` of a picture (pictureWidth x pictureHeight) to (padX, padY) of a locked area and
// fills the pad around it with the picture's neighbouring pixels: the column left of the
// rectangle (its own first column when it starts at the picture's edge) into the left pad, the
// column right of it into the right pad, the rows above and below likewise, the diagonal
// neighbours into the corners. `copy` moves one source rectangle to a place in the area.
void grCopyWithBorder(int pictureWidth, int pictureHeight, const GrRect& rect, int padX, int padY,
                      const std::function<void(const ImageRect& from, int x, int y)>& copy);

// The texture cache.
void grSetTextureCacheBudget(uint64_t bytes);  // 0: no limit
uint64_t grGetTextureCacheBudget();
bool grTextureCacheActive();
// The sum of the memory sizes of the cached textures.
uint64_t grTextureCacheUsed();
// Brings the cache back under its budget.
void TexturesShrink();
// Frees cache memory, least recently used textures first, until `bytes` are freed.
void TexturesCleanup(int64_t bytes);
// The cached textures from the least to the most recently used.
std::vector<CCachedTexture*> grTextureCacheOrder();

struct GrTextureCounters {
  uint32_t constructed = 0, loaded = 0, unloaded = 0;
};
const GrTextureCounters& grTextureCounters();

// Deletes every texture of the library (after the device objects went) and empties it.
void grReleaseAllTextures();
