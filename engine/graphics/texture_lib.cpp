/*
 * Creates textures, registers them in TextureLib and keeps the cached ones within a byte budget.
 * Cached textures join a list ordered by use when they are constructed and leave it when
 * destroyed; Touch moves them to its recent end. A texture made from a file gets its pixels on its
 * first Touch, which then trims the cache if a budget is set. Trimming walks from the least
 * recently used end, unloading file textures directly and sprite pages through the sprites that
 * use them.
 */
#include "engine/graphics/texture_lib.h"

#include <memory>

#include "engine/graphics/gr_device.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/gfx.h"
#include "runtime/log.h"

NameLibrary<CBaseTexture> TextureLib;

namespace {

constexpr int64_t kShrinkMargin = 2097152;

// The list runs through the lruPrevious and lruNext fields of the textures themselves and does not
// own them.
struct Cache {
  CCachedTexture* first = nullptr;  // least recently used
  CCachedTexture* last = nullptr;   // most recently used
  uint64_t budget = 0;
  GrTextureCounters counters;
} g_cache;

// The texture must be in the list: with both links null it is taken for the sole entry, and first
// and last are cleared.
void Unlink(CCachedTexture* t) {
  (t->lruPrevious ? t->lruPrevious->lruNext : g_cache.first) = t->lruNext;
  (t->lruNext ? t->lruNext->lruPrevious : g_cache.last) = t->lruPrevious;
  t->lruPrevious = t->lruNext = nullptr;
}

void Append(CCachedTexture* t) {
  t->lruPrevious = g_cache.last;
  t->lruNext = nullptr;
  (g_cache.last ? g_cache.last->lruNext : g_cache.first) = t;
  g_cache.last = t;
}

// n & (n - 1) clears the lowest set bit: 128 & 127 is 0, while 96 & 95 leaves 64. Zero would pass
// that test, hence n > 0.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

// ---- cached textures

CCachedTexture::CCachedTexture(int width, int height, const GrPixelFormat* format)
    : CBaseTexture(width, height, format) {
  Append(this);
  ++g_cache.counters.constructed;
}

CCachedTexture::~CCachedTexture() { Unlink(this); }

void CCachedTexture::Touch() {
  if (g_cache.last == this) return;
  Unlink(this);
  Append(this);
}

// Counts 4 bytes a pixel with alpha and 3 without, whatever the format's bytesPerPixel: 256 x 128
// with alpha is 131072. A null format counts as 3.
uint32_t CCachedTexture::GetMemorySize() const {
  const uint32_t bytes = format && format->alphaBits ? 4 : 3;
  return bytes * width * height;
}

CRegularTexture::CRegularTexture(std::string_view name, int width, int height, const GrPixelFormat* format)
    : CCachedTexture(width, height, format), fileName(name), fileHash(strHashPath(name)) {}

void CRegularTexture::Touch() {
  if (!loaded) {
    std::unique_ptr<cFileImage> colour, alpha;
    if (grOpenSpriteImages(fileName, {}, &colour, &alpha) != 0 || !colour) {
      kqLog("texture", "%s: file not found; the texture stays empty", fileName.c_str());
    } else {
      int pitch = 0;
      if (uint8_t* bits = Lock(&pitch); bits && format) {
        const PixelDest d = grPixelDest(*format, bits, pitch, width, height);
        // Image sizes can carry a sign, so the source rectangle uses their magnitude.
        const ImageRect all{0, 0, std::abs(colour->width), std::abs(colour->height)};
        colour->CopyColour(all, d);
        // A separate alpha image takes precedence; the mask from the key colour is used only when
        // there is none.
        if (alpha) {
          alpha->CopyAlpha(all, d);
        } else if (colour->HasFlags(kImageKeyColour)) {
          colour->CopyPaletteMask(all, d);
        }
        Unlock();
      }
    }
    ++g_cache.counters.loaded;
    // Set after a failed load too, so a missing file is not searched for and logged again on each
    // Touch.
    loaded = true;
  }
  // Moving to the recent end comes before trimming, so this texture is the last one the trim would
  // reach.
  CCachedTexture::Touch();
  if (g_cache.budget != 0) TexturesShrink();
}

// ---- creation

gfx::Texture* grCreateDeviceTexture(int width, int height, const GrPixelFormat* format) {
  gfx::Device* device = grGetDevice();
  if (!device || !format || !IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width < 2 || height < 2 ||
      width > 32768 || height > 32768) {
    return nullptr;
  }
  const gfx::Caps caps = device->GetDeviceCaps();
  if (static_cast<uint32_t>(width) > caps.maxTextureWidth || static_cast<uint32_t>(height) > caps.maxTextureHeight) {
    return nullptr;
  }
  gfx::Texture* t = nullptr;
  if (gfx::Failed(device->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 0,
                                        static_cast<gfx::Format>(format->format), gfx::POOL_MANAGED, &t))) {
    return nullptr;
  }
  return t;
}

// The device texture comes first, so a failure leaves no object in the library or the use list.
// The empty name makes the library generate a key.
CSoftwareAtlasTexture* grCreateAtlasTexture(int width, int height, const GrPixelFormat* format) {
  gfx::Texture* device = grCreateDeviceTexture(width, height, format);
  if (!device) return nullptr;
  auto* t = new CSoftwareAtlasTexture(width, height, format);
  t->texture = device;
  TextureLib.Insert({}, t);
  return t;
}

// Takes over the object: when the device texture cannot be made, the object is deleted and the
// caller's pointer must not be used again.
CBaseTexture* grCreateTextureObject(CBaseTexture* texture) {
  if (!texture) return nullptr;
  texture->texture = grCreateDeviceTexture(texture->width, texture->height, texture->format);
  if (!texture->texture) {
    delete texture;
    return nullptr;
  }
  // The lookup is by pointer, so an object that is already registered does not get a second key.
  if (!TextureLib.Contains(texture)) TextureLib.Insert({}, texture);
  return texture;
}

CRegularTexture* grGetRegularTexture(std::string_view fileName, int width, int height,
                                     const GrPixelFormat* format, bool filledByCaller) {
  if (CBaseTexture* existing = TextureLib.Find(fileName)) {
    // An existing entry is shared as it is, ignoring the size and format asked for, and gains a
    // reference. If the name belongs to another kind of texture, the result is null.
    auto* regular = dynamic_cast<CRegularTexture*>(existing);
    if (regular) regular->AddRef();
    return regular;
  }
  gfx::Texture* device = grCreateDeviceTexture(width, height, format);
  if (!device) return nullptr;
  auto* t = new CRegularTexture(fileName, width, height, format);
  t->texture = device;
  // With filledByCaller set, Touch takes the pixels as present and does not load the file over
  // them.
  t->loaded = filledByCaller;
  TextureLib.Insert(fileName, t);
  return t;
}

// Both channel arrays are in the order red, green, blue, alpha.
PixelDest grPixelDest(const GrPixelFormat& format, uint8_t* bits, int pitch, int width, int height) {
  PixelDest d;
  d.bits = bits;
  d.pitch = pitch;
  d.width = width;
  d.height = height;
  d.bytesPerPixel = format.bytesPerPixel;
  const uint8_t b[4] = {format.redBits, format.greenBits, format.blueBits, format.alphaBits};
  const uint8_t s[4] = {format.redShift, format.greenShift, format.blueShift, format.alphaShift};
  for (int i = 0; i < 4; ++i) {
    d.channelBits[i] = b[i];
    d.channelShift[i] = s[i];
  }
  return d;
}

void grCopyWithBorder(int pictureWidth, int pictureHeight, const GrRect& rect, int padX, int padY,
                      const std::function<void(const ImageRect& from, int x, int y)>& copy) {
  // The target covers w + 2 * padX by h + 2 * padY pixels, with the picture part at (padX, padY).
  const int w = rect.Width(), h = rect.Height();
  copy({rect.left, rect.top, w, h}, padX, padY);
  // The padding repeats the pixel just outside the rectangle, or the edge pixel where the picture
  // ends. In a picture 64 wide, the rectangle 32..64 takes column 31 for the left and 63 for the
  // right.
  const int left = rect.left > 0 ? rect.left - 1 : rect.left;
  const int right = rect.right < pictureWidth ? rect.right : pictureWidth - 1;
  const int above = rect.top > 0 ? rect.top - 1 : rect.top;
  const int below = rect.bottom < pictureHeight ? rect.bottom : pictureHeight - 1;
  for (int k = 0; k < padX; ++k) {
    copy({left, rect.top, 1, h}, k, padY);
    copy({right, rect.top, 1, h}, padX + w + k, padY);
  }
  for (int k = 0; k < padY; ++k) {
    copy({rect.left, above, w, 1}, padX, k);
    copy({rect.left, below, w, 1}, padX, padY + h + k);
  }
  // Each corner block is filled with the one pixel diagonal to the rectangle's corner.
  for (int ky = 0; ky < padY; ++ky) {
    for (int kx = 0; kx < padX; ++kx) {
      copy({left, above, 1, 1}, kx, ky);
      copy({right, above, 1, 1}, padX + w + kx, ky);
      copy({left, below, 1, 1}, kx, padY + h + ky);
      copy({right, below, 1, 1}, padX + w + kx, padY + h + ky);
    }
  }
}

// ---- the cache

void grSetTextureCacheBudget(uint64_t bytes) { g_cache.budget = bytes; }
// A budget of 0 means no limit. Setting a budget frees nothing by itself; the next trim applies
// it.
uint64_t grGetTextureCacheBudget() { return g_cache.budget; }
bool grTextureCacheActive() { return g_cache.budget != 0; }

// Summed over the list on each call, so there is no running total to keep in step.
uint64_t grTextureCacheUsed() {
  uint64_t used = 0;
  for (CCachedTexture* t = g_cache.first; t; t = t->lruNext) used += t->GetMemorySize();
  return used;
}

std::vector<CCachedTexture*> grTextureCacheOrder() {
  std::vector<CCachedTexture*> out;
  for (CCachedTexture* t = g_cache.first; t; t = t->lruNext) out.push_back(t);
  return out;
}

const GrTextureCounters& grTextureCounters() { return g_cache.counters; }

void TexturesShrink() {
  if (g_cache.budget == 0) return;
  const uint64_t used = grTextureCacheUsed();
  if (used <= g_cache.budget) return;
  // Asks for more than the excess to leave some room: 500000 bytes over budget asks for 2597152.
  TexturesCleanup(static_cast<int64_t>(used - g_cache.budget) + kShrinkMargin);
  if (grTextureCacheUsed() > g_cache.budget) kqLog("gr", "AAA! Cannot shrink texture cache!!");
}

void TexturesCleanup(int64_t bytes) {
  // Pages of sprites are queued (and held, so that unloading one sprite cannot free another
  // queued page under the walk); picture textures just forget their pixels.
  std::vector<CCachedTexture*> queued;
  for (CCachedTexture* t = g_cache.first; t && bytes > 0; t = t->lruNext) {
    // The count is signed because the last texture may take it below zero, which ends the walk.
    bytes -= t->GetMemorySize();
    if (t->IsSpriteOwned()) {
      t->AddRef();
      queued.push_back(t);
    } else {
      // The loop reads lruNext after this call, so Unload must leave the object alive and in the
      // list.
      t->Unload();
      ++g_cache.counters.unloaded;
    }
  }
  for (auto it = queued.rbegin(); it != queued.rend(); ++it) grUnloadSpritesUsingTexture(*it);
  for (CCachedTexture* t : queued) t->DropRef();
}

void grReleaseAllTextures() {
  // Walks a copy of the entries and deletes the objects whatever their reference counts, so
  // pointers held elsewhere are dead afterwards.
  for (CBaseTexture* t : TextureLib.Objects()) {
    t->ReleaseDeviceObject();
    delete t;
  }
  TextureLib.Clear();
}
