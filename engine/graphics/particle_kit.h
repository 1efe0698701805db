#pragma once
// The particle kit in the engine: loading and unloading it, and the engine's side of the kit's
// graphics interfaces (pyro_graphics.h), over sprites, atlas pages and the draw batch.
//
// The kit asks the device for a texture per picture: the picture's pixels are kept in a
// CPyroSprite and uploaded, with a one-texel border, into shared particle atlas pages
// (CPyroBitmapTexture). The kit's quads (positions, colour, u and v from 0 to 1 over its picture)
// go to the draw batch as one quad-list draw per call, the texture coordinates mapped into the
// picture's rectangle of its page. A page that the texture cache gives up makes its sprites
// unload; they upload their kept pixels again at their next draw.
//
// The kit reads effect files and pictures through the engine: files through the file manager
// (packs too), pictures as sprites find theirs (name variants and separate alpha pictures).
//
// The kit is unloaded before the graphics end for good (grDone without keeping objects deletes
// every sprite, the kit's too). Main thread only.
//
// The layers above the engine reach the kit through this header: it brings them the kit's library,
// file, emitter and instance interfaces (engine/platform/particles/pyro.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/base_texture.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/particles/pyro.h"

// Loads the kit: its library, bound to a new device adaptor and to the engine's files and
// pictures. Nothing when it is loaded.
void grLoadParticleKit();
// Unloads the kit: the library lets its textures and buffers go and is destroyed, then the
// adaptor. Nothing when it is not loaded.
void grUnloadParticleKit();
// The kit's library; null while the kit is not loaded.
PyroParticles::ILibrary* grGetParticleKit();

// A sprite over a picture the kit handed over: it keeps its own copy of the pixels, and loading it
// uploads them again.
class CPyroSprite final : public CBaseSprite {
 public:
  CPyroSprite(const uint8_t* pixels, int width, int height);
  // Places the picture on a particle page (a new page when none has room) and copies it there with
  // a one-texel border. Stays unloaded when no page can be made.
  void Load(int quality) override;
  bool IsFileBacked() const override { return false; }

  std::vector<uint8_t> pixels;  // 4 bytes a pixel: red, green, blue, alpha
  int pictureWidth, pictureHeight;
  bool refused = false;  // no page could take it (said once)
};

// An atlas page of particle pictures, a square of the texture size limit with full alpha. The
// pages form one list, newest first; a page leaves it when it is deleted.
class CPyroBitmapTexture final : public CBitmapTexture {
 public:
  // A new page with its device texture, registered and at the head of the list; null when the
  // device cannot make it.
  static CPyroBitmapTexture* Create();
  ~CPyroBitmapTexture() override;
  // The pages, newest first.
  static const std::vector<CPyroBitmapTexture*>& Pages();

 private:
  CPyroBitmapTexture(int size, const GrPixelFormat* pixelFormat);
};

namespace PyroParticles {

// A vertex store the kit writes into: 512 quads.
class CPyroVertexBuffer final : public PyroGraphics::IVertexBuffer {
 public:
  int Invalidate() override { return 0; }
  int Restore() override { return 0; }
  int Lock() override { return 0; }
  int Unlock() override { return 0; }
  uint8_t* GetStore() override { return store; }

  alignas(4) uint8_t store[kStoreBytes] = {};
};

namespace PyroGraphics {

// A store filled by copies: owns one CPyroVertexBuffer.
class CVertexBuffer2Adaptor final : public IVertexBuffer2 {
 public:
  explicit CVertexBuffer2Adaptor(CPyroVertexBuffer* wrapped) : buffer(wrapped) {}
  ~CVertexBuffer2Adaptor() override { delete buffer; }
  int Invalidate() override { return 0; }
  int Restore() override { return 0; }
  // Copies `size` bytes to `offset` of the store; a copy that would leave the store is refused
  // (-1) and copies nothing.
  int Write(const void* source, size_t offset, size_t size) override;

  CPyroVertexBuffer* buffer;
};

}  // namespace PyroGraphics

// A picture of the kit: its sprite, released with the texture.
class CPyroTexture final : public PyroGraphics::ITexture {
 public:
  explicit CPyroTexture(CPyroSprite* pictureSprite) : sprite(pictureSprite) {}
  ~CPyroTexture() override;
  int Invalidate() override { return 0; }
  int Restore() override { return 0; }

  CPyroSprite* sprite;
};

// The device the kit draws through.
class CPyroGraphics final : public PyroGraphics::IDevice {
 public:
  int BeginRender(uint32_t) override { return 0; }
  // The blend byte becomes ((source + 1) mod 16) + (destination + 1) x 16, kept to 8 bits.
  int SetBlend(int source, int destination) override;
  int CreateVertexBuffer(PyroGraphics::IVertexBuffer** result, uint32_t vertexCount, uint32_t vertexSize,
                         uint32_t format, uint32_t usage) override;
  int CreateVertexBuffer2(PyroGraphics::IVertexBuffer2** result, uint32_t vertexCount, uint32_t vertexSize,
                          uint32_t format, uint32_t usage) override;
  int CreateIndexBuffer(void**, uint32_t) override { return -1; }
  int CreateTexture(PyroGraphics::ITexture** result, const PyroGraphics::CBitmap* bitmap, uint32_t flags) override;
  int CreateBitmap(PyroGraphics::CBitmap** result, const uint8_t* pixels, int width, int height,
                   uint32_t value) override;
  int SetWorldMatrix(const float*) override { return 0; }
  int SetTexture(int stage, PyroGraphics::ITexture* texture) override;
  // Quads `firstQuad` .. firstQuad + quadCount - 1 of the store (those inside its 512), as one
  // quad-list draw with the current texture; nothing without one.
  int DrawQuads(PyroGraphics::IVertexBuffer* buffer, int firstQuad, int quadCount) override;
  int DrawQuads2(PyroGraphics::IVertexBuffer2* buffer, int firstQuad, int quadCount, uint32_t flags) override;
  int EndRender() override { return 0; }

  CPyroTexture* current = nullptr;
  // The batch's default block with the texture modulating the vertex colour and alpha (operation 4
  // on stage 0; the default block's disabled stage would draw plain squares). Blend 0x65: source
  // alpha, inverse source alpha, until the kit sets another.
  GrStateBlock block = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};
};

}  // namespace PyroParticles
