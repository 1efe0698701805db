/*
 * Registers device textures in TextureLib, gives access to their pixels, places sprite pieces on
 * them and writes them to image files. PlacePiece only reserves an area and records it in a sprite
 * part; the pixels come separately through CopyBitmapWithBorder. A placed piece holds one
 * reference to its texture, ReleasePiece gives one back, and the last reference deletes the
 * object. Pixel access goes through Lock, and a successful Lock must be paired with Unlock.
 */
#include "engine/graphics/base_texture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/app/log.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture_lib.h"
#include "engine/platform/gfx.h"

CBaseTexture::~CBaseTexture() {
  TextureLib.Erase(this);
  ReleaseDeviceObject();
}

void CBaseTexture::OnLastRelease() { delete this; }

void CBaseTexture::ReleaseDeviceObject() {
  if (texture) texture->Release();
  if (surface) surface->Release();
  // Cleared so that a second call, such as the destructor's after an explicit release, does
  // nothing.
  texture = nullptr;
  surface = nullptr;
}

// With a null format, CopyBitmapWithBorder does nothing and Dump only logs a line.
CBitmapTexture::CBitmapTexture(int width, int height) : CBaseTexture(width, height, nullptr) {
  TextureLib.Insert({}, this);
}

CSurfaceTexture::CSurfaceTexture(int width, int height, bool unlisted) : CBaseTexture(width, height, nullptr) {
  if (!unlisted) TextureLib.Insert({}, this);
}

uint8_t* CBaseTexture::Lock(int* pitch, const GrRect* rect, bool readOnly) {
  if (!texture) return nullptr;
  gfx::LockedRect locked;
  gfx::Rect r{};
  if (rect) r = {rect->left, rect->top, rect->right, rect->bottom};
  // A null rectangle locks the whole level. On failure the caller's pitch is left untouched.
  if (gfx::Failed(texture->LockRect(0, &locked, rect ? &r : nullptr, readOnly ? static_cast<uint32_t>(gfx::LOCK_READONLY) : 0u))) {
    return nullptr;
  }
  if (pitch) *pitch = locked.pitch;
  return static_cast<uint8_t*>(locked.bits);
}

void CBaseTexture::Unlock() {
  if (texture) texture->UnlockRect(0);
}

int CBaseTexture::PlacePiece(CBaseSprite* sprite, int frame, int part, const GrRect& rect, int borderX,
                             int borderY, bool mark) {
  if (!sprite) return 0;
  // The area counts the border on both sides: a 30x20 piece with a border of 2 asks for 34x24. If
  // that lands at (64, 0), the part's texture rectangle becomes 66..96 by 2..22, without the
  // border.
  GrRect area{0, 0, rect.Width() + 2 * borderX, rect.Height() + 2 * borderY};
  if (slotMap.HasMap()) {
    if (!slotMap.Allocate(&area)) return 0;
    if (mark) slotMap.Mark(area);
  }
  GrSpritePart* p = sprite->PartAt(frame, part);
  if (!p) return 0;
  p->padX = static_cast<uint8_t>(borderX);
  p->padY = static_cast<uint8_t>(borderY);
  p->destX = static_cast<int16_t>(rect.left);
  p->destY = static_cast<int16_t>(rect.top);
  p->texLeft = static_cast<uint16_t>(area.left + borderX);
  p->texTop = static_cast<uint16_t>(area.top + borderY);
  p->texRight = static_cast<uint16_t>(area.right - borderX);
  p->texBottom = static_cast<uint16_t>(area.bottom - borderY);
  // The new reference is taken before the old one is dropped: the part may already hold this
  // texture, and dropping its last reference would delete it.
  AddRef();
  if (p->texture) p->texture->DropRef();
  p->texture = this;
  return 1;
}

void CBaseTexture::ReleasePiece(const GrRect& area) {
  if (slotMap.HasMap()) slotMap.Free(area);
  // This must stay last, because it may delete the texture together with its slot map.
  DropRef();
}

void CBaseTexture::CopyBitmapWithBorder(const GrRect& dest, int borderX, int borderY, const uint8_t* pixels) {
  if (!pixels || !format || dest.Width() <= 0 || dest.Height() <= 0) return;
  const GrRect area{dest.left - borderX, dest.top - borderY, dest.right + borderX, dest.bottom + borderY};
  // The border has to fit as well, since the locked area includes it.
  if (area.left < 0 || area.top < 0 || area.right > width || area.bottom > height) return;
  int pitch = 0;
  uint8_t* bits = Lock(&pitch, &area);
  if (!bits) return;
  PixelSource src;
  src.top = pixels;
  src.stride = static_cast<ptrdiff_t>(dest.Width()) * 4;
  src.width = dest.Width();
  src.height = dest.Height();
  src.bitsPerPixel = 32;
  const PixelDest d = grPixelDest(*format, bits, pitch, area.Width(), area.Height());
  grCopyWithBorder(src.width, src.height, {0, 0, src.width, src.height}, borderX, borderY,
                   [&](const ImageRect& from, int x, int y) {
                     PixelDest at = d;
                     at.x = x;
                     at.y = y;
                     pxCopyColour(src, from, at);
                   });
  Unlock();
}

void CBaseTexture::Dump(std::string_view path) {
  if (!format) {
    logMessage("File %s: unable to dump the file, because format is unknown!\n", std::string(path).c_str());
    return;
  }
  const bool alpha = format->alphaBits != 0;
  const int bytes = alpha ? 4 : 3;
  int pitch = 0;
  const uint8_t* bits = Lock(&pitch, nullptr, true);
  if (!bits) return;
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * bytes);
  // Blue comes first because that is the byte order of TGA pixels.
  const uint8_t bitsOf[4] = {format->blueBits, format->greenBits, format->redBits, format->alphaBits};
  const uint8_t shiftOf[4] = {format->blueShift, format->greenShift, format->redShift, format->alphaShift};
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bits + static_cast<ptrdiff_t>(y) * pitch;
    uint8_t* o = out.data() + static_cast<size_t>(height - 1 - y) * width * bytes;  // bottom-up
    for (int x = 0; x < width; ++x, o += bytes) {
      uint32_t v = 0;
      for (int i = 0; i < format->bytesPerPixel; ++i) v |= static_cast<uint32_t>(row[x * format->bytesPerPixel + i]) << (8 * i);
      for (int c = 0; c < bytes; ++c) {
        const int b = bitsOf[c];
        const uint32_t channel = b ? (v >> shiftOf[c]) & ((1u << b) - 1) : 0;
        // Brings each channel to 8 bits: a 5-bit 31 becomes 31 << 3 = 248, a 10-bit 1023 becomes
        // 1023 >> 2 = 255. A channel the format lacks is written as 0.
        o[c] = static_cast<uint8_t>(b >= 8 ? channel >> (b - 8) : channel << (8 - b));
      }
    }
  }
  Unlock();
  std::unique_ptr<cFileImage> writer = cFileImage::CreateForFile(path);
  if (writer) writer->SaveFile(path, out.data(), bytes * 8, width, height);
}
