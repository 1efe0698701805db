#pragma once
// The engine's wrapper of a device texture or surface: counted, sized, with its pixel format.
//
// This is the root the draw batch, the render targets and the texture library share. The batch
// draws with the device texture of a CBitmapTexture; render targets wrap their colour texture in
// one and their surfaces in CSurfaceTexture objects.

#include <cstdint>

#include "engine/graphics/managed_resource.h"

namespace gfx {
class Texture;
class Surface;
}  // namespace gfx
struct GrPixelFormat;

class CBaseTexture : public gRefCounter {
 public:
  CBaseTexture(int width, int height, const GrPixelFormat* format)
      : width(static_cast<uint16_t>(width)), height(static_cast<uint16_t>(height)), format(format) {}
  ~CBaseTexture() override;

  // The last reference went: the device object is released and the texture deleted.
  void OnLastRelease() override;
  virtual bool IsSurface() const = 0;

  // The device texture to draw with (null for a surface texture).
  gfx::Texture* DeviceTexture() const { return texture; }
  // Releases the device object (texture or surface) now.
  void ReleaseDeviceObject();

  gfx::Texture* texture = nullptr;  // the device object of a bitmap texture...
  gfx::Surface* surface = nullptr;  // ...or of a surface texture
  uint16_t width, height;
  const GrPixelFormat* format;  // none for render targets and surfaces
};

class CBitmapTexture : public CBaseTexture {
 public:
  CBitmapTexture(int width, int height) : CBaseTexture(width, height, nullptr) {}
  bool IsSurface() const override { return false; }
};

class CSurfaceTexture : public CBaseTexture {
 public:
  CSurfaceTexture(int width, int height) : CBaseTexture(width, height, nullptr) {}
  bool IsSurface() const override { return true; }
};
