#pragma once
// The particle kit's view of the host's graphics: the device, its vertex buffers and textures.
//
// The kit never touches the graphics itself. It asks the host's device (set with
// ILibrary::Init) for bitmaps, textures and vertex buffers, writes its quads into a vertex buffer
// and hands them to the device to draw. The engine implements these interfaces over its sprites,
// atlas pages and draw batch; tests implement them to see what the kit draws.
//
// Every operation returns 0 on success and a negative number on failure, unless it says otherwise.

#include <cstddef>
#include <cstdint>

namespace PyroParticles::PyroGraphics {

// One vertex of a particle quad: position, colour (ARGB) and texture coordinates (0..1 over the
// bitmap the texture was made from). A quad is four vertices in the order top-left, top-right,
// bottom-left, bottom-right.
struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(Vertex) == 24);
constexpr size_t kQuadBytes = 4 * sizeof(Vertex);

// The vertex layout the kit asks for when it creates a vertex buffer.
constexpr uint32_t kVertexFormat = 1;

// What the device makes for the kit. Invalidate and Restore tell an object that the device was
// lost and is back; the engine's objects survive a lost device by themselves and answer 0.
class IDeviceObject {
 public:
  virtual int Invalidate() = 0;
  virtual int Restore() = 0;
  virtual ~IDeviceObject() = default;
};

// A vertex store the kit fills directly: Lock, write through GetStore, Unlock.
class IVertexBuffer : public IDeviceObject {
 public:
  static constexpr size_t kStoreBytes = 49152;  // 512 quads
  static constexpr int kStoreQuads = static_cast<int>(kStoreBytes / kQuadBytes);

  virtual int Lock() = 0;
  virtual int Unlock() = 0;
  virtual uint8_t* GetStore() = 0;
};

// A vertex store the kit fills by copies: Write(source, offset, size) copies bytes into the store
// at a byte offset. A copy that does not fit the store is refused and copies nothing.
class IVertexBuffer2 : public IDeviceObject {
 public:
  virtual int Write(const void* source, size_t offset, size_t size) = 0;
};

class ITexture : public IDeviceObject {};

// A bitmap description the kit hands the device: 32-bit pixels (bytes red, green, blue, alpha,
// rows top to bottom, no padding), the size, and a further value of the kit's (0). The bitmap
// does not own its pixels: they must live until the texture made from it exists.
class CBitmap {
 public:
  CBitmap(const uint8_t* pixels, int width, int height, uint32_t value)
      : pixels(pixels), width(width), height(height), value(value) {}
  virtual ~CBitmap() = default;

  const uint8_t* pixels;
  int width;
  int height;
  uint32_t value;
};

// Blend factors as the kit passes them to SetBlend: the Direct3D blend numbers less one.
enum BlendFactor : int {
  kBlendZero = 0,
  kBlendOne = 1,
  kBlendSrcAlpha = 4,
  kBlendInvSrcAlpha = 5,
};

// The host's device. Objects it creates belong to the kit, which deletes them.
class IDevice {
 public:
  // Called before the kit draws anything of an instance, with 0.
  virtual int BeginRender(uint32_t flags) = 0;
  virtual int SetBlend(int source, int destination) = 0;
  // The four values describe the buffer the kit wants: vertex count, vertex size, vertex layout
  // (kVertexFormat) and usage flags (0). The stores hold IVertexBuffer::kStoreBytes whatever
  // they say.
  virtual int CreateVertexBuffer(IVertexBuffer** result, uint32_t vertexCount, uint32_t vertexSize,
                                 uint32_t format, uint32_t usage) = 0;
  virtual int CreateVertexBuffer2(IVertexBuffer2** result, uint32_t vertexCount,
                                  uint32_t vertexSize, uint32_t format, uint32_t usage) = 0;
  // Indexed drawing; a device may refuse it (-1).
  virtual int CreateIndexBuffer(void** result, uint32_t indexCount) = 0;
  virtual int CreateTexture(ITexture** result, const CBitmap* bitmap, uint32_t flags) = 0;
  virtual int CreateBitmap(CBitmap** result, const uint8_t* pixels, int width, int height,
                           uint32_t value) = 0;
  // A world matrix (3 x 4, rows) for the following draws; the kit transforms its quads itself
  // and passes none, so a device may ignore it.
  virtual int SetWorldMatrix(const float* matrix) = 0;
  virtual int SetTexture(int stage, ITexture* texture) = 0;
  // Draws quadCount quads of the store from quad firstQuad with the current texture and blend.
  virtual int DrawQuads(IVertexBuffer* buffer, int firstQuad, int quadCount) = 0;
  virtual int DrawQuads2(IVertexBuffer2* buffer, int firstQuad, int quadCount, uint32_t flags) = 0;
  // Called after the kit has drawn an instance.
  virtual int EndRender() = 0;
  virtual ~IDevice() = default;
};

}  // namespace PyroParticles::PyroGraphics
