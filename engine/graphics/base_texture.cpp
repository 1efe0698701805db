#include "engine/graphics/base_texture.h"

#include "engine/platform/gfx.h"

CBaseTexture::~CBaseTexture() { ReleaseDeviceObject(); }

void CBaseTexture::OnLastRelease() { delete this; }

void CBaseTexture::ReleaseDeviceObject() {
  if (texture) texture->Release();
  if (surface) surface->Release();
  texture = nullptr;
  surface = nullptr;
}
