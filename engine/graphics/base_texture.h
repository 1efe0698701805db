#pragma once
// The engine's wrapper of a device texture or surface: counted, sized, with its pixel format.
//
// This is the root the draw batch, the render targets and the texture library share. The batch
// draws with the device texture of a CBitmapTexture; render targets wrap their colour texture in
// one and their surfaces in CSurfaceTexture objects.
//
// Every texture is registered in the texture library (TextureLib, texture_lib.h) from its creation
// to its destruction: bitmap and surface textures under generated names, the textures of picture
// files under their file names (all but the two wrappers of the back buffer's own surfaces). The
// last reference deletes a texture; deleting one releases its device object and takes it out of
// the library.

#include <cstdint>
#include <string_view>

#include "engine/graphics/managed_resource.h"
#include "engine/graphics/texture_slot_map.h"

namespace gfx {
class Texture;
class Surface;
}  // namespace gfx
struct GrPixelFormat;
class CBaseSprite;

// What the texture cache asks of a texture: be used (and loaded), give up its pixels, tell its
// memory, take note that it was filled.
class CCachedTextureInterface {
 public:
  virtual void Touch() = 0;
  virtual void Unload() = 0;
  virtual uint32_t GetMemorySize() const = 0;
  virtual void MarkLoaded() = 0;

 protected:
  ~CCachedTextureInterface() = default;
};

class CBaseTexture : public gRefCounter, public CCachedTextureInterface {
 public:
  CBaseTexture(int width, int height, const GrPixelFormat* format)
      : width(static_cast<uint16_t>(width)), height(static_cast<uint16_t>(height)), format(format) {}
  ~CBaseTexture() override;

  // The last reference went: the texture is deleted.
  void OnLastRelease() override;
  virtual bool IsSurface() const = 0;

  // A texture outside the cache keeps its pixels and costs the cache nothing.
  void Touch() override {}
  void Unload() override {}
  uint32_t GetMemorySize() const override { return 0; }
  void MarkLoaded() override {}

  // The device texture to draw with (null for a surface texture).
  gfx::Texture* DeviceTexture() const { return texture; }
  // Releases the device object (texture or surface) now.
  void ReleaseDeviceObject();

  // Locks level 0 (the whole texture, or a rectangle of it): its first pixel and the row pitch;
  // null for a surface or a texture that cannot be locked. `readOnly` uploads nothing at Unlock.
  uint8_t* Lock(int* pitch, const GrRect* rect = nullptr, bool readOnly = false);
  void Unlock();

  // Places a rectangle of a sprite's picture on this texture with a border of (borderX, borderY)
  // texels: on an atlas page it first moves to a free place (0 when there is none) and is marked
  // used when asked. Part `part` of frame `frame` of the sprite (a negative part: a new part at
  // the frame's end) then holds this texture and the place. Returns 1.
  int PlacePiece(CBaseSprite* sprite, int frame, int part, const GrRect& rect, int borderX, int borderY,
                 bool mark);
  // Gives back a piece's area (its texture rectangle widened by its border) and one reference.
  void ReleasePiece(const GrRect& area);
  // Copies a bitmap of 32-bit pixels (bytes red, green, blue, alpha; `width` x `height`) into
  // `dest`, converted to this texture's format, and repeats its edge pixels into a border of
  // (borderX, borderY) texels around it.
  void CopyBitmapWithBorder(const GrRect& dest, int borderX, int borderY, const uint8_t* pixels);
  // Writes the texture to an uncompressed TGA (24 or 32 bits); only a log line for a texture
  // without pixel format.
  void Dump(std::string_view path);

  gTextureSlotMap slotMap;  // atlas pages only
  gfx::Texture* texture = nullptr;  // the device object of a bitmap texture...
  gfx::Surface* surface = nullptr;  // ...or of a surface texture
  uint16_t width, height;
  const GrPixelFormat* format;  // none for render targets and surfaces
};

// A texture without pixel format (a render target's colour texture), registered under a
// generated name.
class CBitmapTexture : public CBaseTexture {
 public:
  CBitmapTexture(int width, int height);
  bool IsSurface() const override { return false; }
};

// A device surface (a render target's colour or depth surface), registered under a generated
// name; the back buffer's own surfaces are made `unlisted` (the library's clean-ups never see them).
class CSurfaceTexture : public CBaseTexture {
 public:
  CSurfaceTexture(int width, int height, bool unlisted = false);
  bool IsSurface() const override { return true; }
};
