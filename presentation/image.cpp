/*
 * Keeps an image as an engine sprite, either loaded from a file or drawn through a render target,
 * with an optional one-bit-per-pixel mask for hit tests. Loading sets the size from the sprite
 * first, because the mask's length and its row stride both come from that size. Render-target
 * images rebuild their sprite on request, so a sprite pointer should be fetched through GetSprite
 * for each use.
 */
#include "presentation/image.h"

#include <cmath>

#include "engine/files/file_manager.h"
#include "engine/files/file_stream.h"
#include "engine/graphics/managed_resource.h"
#include "engine/graphics/sprite.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace {

// Zero passes this test too.
bool IsPowerOfTwo(int32_t v) { return (static_cast<uint32_t>(v) & (static_cast<uint32_t>(v) - 1)) == 0; }

}  // namespace

Image::~Image() { Destroy(); }

ResourceRef<Image> Image::NewRenderTarget(int32_t width, int32_t height) {
  ResourceRef<Image> image = MakeResource<Image>();
  image->ConstructRenderTarget(width, height);
  return image;
}

void Image::SetSize(int32_t w, int32_t h) {
  width = w;
  height = h;
  powerOfTwo = IsPowerOfTwo(w) && IsPowerOfTwo(h) ? 1 : 0;
}

void Image::ConstructRenderTarget(int32_t w, int32_t h) {
  isRenderTarget = 1;
  hitMask.reset();
  hitMaskBytes = 0;
  scaleX = scaleY = 1.0f;
  SetSize(w, h);
  renderTarget = grCreateRenderTarget(w, h);
  sprite = grCreateRenderTargetSprite(renderTarget);
}

void Image::LoadFromFile(const String& name) {
  renderTarget = nullptr;
  sprite = grLoadSprite(name.View(), {});
  if (!sprite) ThrowGameError("image \"%s\" cannot be loaded", name.CStr());
  scaleX = scaleY = 1.0f;
  SetSize(sprite->width, sprite->height);

  const String maskName = HitMaskName(name);
  if (fileExists(maskName.View())) {
    FileStream stream;
    stream.OpenRead(maskName, false);
    ReadHitMask(stream);
    stream.Close();
  }
  isRenderTarget = 0;
}

void Image::ReadHitMask(FileStream& stream) {
  hitMask.reset();
  hitMaskBytes = 0;
  const int32_t n = HitMaskSize(width, height);
  if (n <= 0) return;
  // A short file leaves no mask, so HitMaskBit then answers false for every pixel.
  if (stream.Size() - stream.Position() < n) {
    kqLog("image", "hit mask \"%s\" is shorter than %d bytes: ignored", stream.Name().CStr(), n);
    return;
  }
  auto mask = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
  stream.Read(mask.get(), n);
  hitMask = std::move(mask);
  hitMaskBytes = n;
}

CBaseSprite* Image::GetSprite() {
  if (!isRenderTarget) return sprite;
  // A sprite with no frames is rebuilt along with its target at the stored size; nothing drawn
  // before is copied over.
  if (grGetSpriteFrameCount(sprite) == 0) {
    grReleaseSprite(sprite);
    grReleaseRenderTarget(renderTarget);
    renderTarget = grCreateRenderTarget(width, height);
    sprite = grCreateRenderTargetSprite(renderTarget);
  }
  return sprite;
}

void Image::Destroy() {
  hitMask.reset();
  hitMaskBytes = 0;
  if (sprite) grReleaseSprite(sprite);
  // Nulling both pointers lets Destroy run again without a double release.
  sprite = nullptr;
  if (renderTarget) grReleaseRenderTarget(renderTarget);
  renderTarget = nullptr;
}

bool Image::HitMaskBit(int32_t x, int32_t y) const {
  if (!hitMask || x < 0 || y < 0) return false;
  // Rows are packed without padding, lowest bit first: at width 10, pixel (3, 2) is bit 23, so
  // byte 2, bit 7.
  const int64_t i = static_cast<int64_t>(y) * width + x;
  if (i / 8 >= hitMaskBytes) return false;
  return (hitMask[static_cast<size_t>(i / 8)] >> (i % 8) & 1) != 0;
}

int32_t Image::HitMaskSize(int32_t width, int32_t height) {
  // Rounds up to whole bytes: 10 x 10 gives 12.5, so 13. The upper limit keeps the cast within
  // int32_t.
  const float bytes = std::ceil(static_cast<float>(width) * static_cast<float>(height) * 0.125f);
  return bytes > 0.0f && bytes < 2147483520.0f ? static_cast<int32_t>(bytes) : 0;
}

String Image::HitMaskName(const String& imageName) {
  // "a.png" gives "a.alpha"; a name without a dot just gains the ending.
  const int32_t dot = imageName.LastIndexOf('.');
  return (dot >= 0 ? imageName.Substring(0, dot) : imageName) + ".alpha";
}
