/*
 * Binds the particle kit to the engine: loading creates the kit's library and hands it a host for
 * files and pictures and a device for drawing. Each texture the kit asks for becomes a sprite that
 * keeps its pixels and is copied into a shared atlas page. Blend and texture stay set on the
 * device, and a draw call turns quads from a vertex store into batch vertices whose coordinates
 * point into that page. The page list is shared state: creating a page adds to it, deleting one
 * removes it, and loading a sprite searches it.
 */
#include "engine/graphics/particle_kit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/files/file_manager.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/texture_lib.h"
#include "engine/platform/particles/particle_format.h"
#include "runtime/log.h"

namespace {

using PyroParticles::CPyroGraphics;

// The kit's globals: loaded, its library, the device adaptor.
bool g_kitLoaded = false;
PyroParticles::ILibrary* g_library = nullptr;
CPyroGraphics* g_device = nullptr;

std::vector<CPyroBitmapTexture*> g_pages;  // newest first

// Texels of margin around each picture on a page, so that filtering at a picture's edge does not
// pick up its neighbour.
constexpr int kBorder = 1;

// The engine's files and pictures for the kit.
class EngineHost final : public PyroParticles::IHost {
 public:
  // The file through the file manager; a file longer than the kit reads is cut there, and the kit
  // refuses it by its size.
  bool ReadFile(const char* path, std::vector<uint8_t>& bytes) override {
    FileHandle file = fileOpen(path, kFileRead);
    if (!file) return false;
    bytes.resize(PyroParticles::kMaxFileBytes + 1);
    bytes.resize(fileRead(file.get(), bytes.data(), bytes.size()));
    return true;
  }

  // The picture as a sprite of that name would load it: colour, then a separate alpha picture of
  // the same size, else a key colour's mask.
  bool LoadImage(const char* name, std::vector<uint8_t>& pixels, int& width, int& height) override {
    std::unique_ptr<cFileImage> colour, alpha;
    if (grOpenSpriteImages(name, {}, &colour, &alpha) != 0 || !colour) return false;
    // Sizes are taken without their sign, since the buffer, the pitch and the rectangle below need
    // plain extents.
    width = std::abs(colour->width);
    height = std::abs(colour->height);
    if (width < 1 || height < 1 || width > PyroParticles::kMaxPictureSide ||
        height > PyroParticles::kMaxPictureSide) {
      return false;  // the kit refuses it: not converted for nothing
    }
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    PixelDest dest;  // bytes red, green, blue, alpha
    dest.bits = pixels.data();
    dest.pitch = width * 4;
    dest.width = width;
    dest.height = height;
    // Red takes the lowest byte and alpha the highest, so a pixel lies in memory as red, green,
    // blue, alpha, the order CPyroSprite keeps.
    const uint8_t shifts[4] = {0, 8, 16, 24};
    std::copy(shifts, shifts + 4, dest.channelShift);
    const ImageRect all{0, 0, width, height};
    if (colour->CopyColour(all, dest) != 0) return false;
    // An alpha picture of another size is passed over, and the key colour is then tried as if
    // there were none.
    if (alpha && std::abs(alpha->width) == width && std::abs(alpha->height) == height) {
      alpha->CopyAlpha(all, dest);
    } else if (colour->HasFlags(kImageKeyColour)) {
      colour->CopyPaletteMask(all, dest);
    }
    return true;
  }
};

EngineHost g_host;

}  // namespace

// ---- Loading and unloading.

void grLoadParticleKit() {
  if (g_kitLoaded) return;
  // Set before the library is made, so a failed creation is not tried again at each call;
  // grGetParticleKit then returns null until an unload and a new load succeed.
  g_kitLoaded = true;
  g_library = PyroParticles::CreateLibrary(PyroParticles::kKitVersion, 2);
  if (!g_library) return;
  g_device = new CPyroGraphics();
  g_library->SetHost(&g_host);
  g_library->Init(g_device, 0);
}

void grUnloadParticleKit() {
  if (!g_kitLoaded) return;
  if (g_library) {
    g_library->Done();
    PyroParticles::DestroyLibrary(g_library);
  }
  // The adaptor goes last because the library was given its address in Init. After a failed
  // creation it is null, and deleting null does nothing.
  delete g_device;
  g_kitLoaded = false;
  g_library = nullptr;
  g_device = nullptr;
}

PyroParticles::ILibrary* grGetParticleKit() { return g_library; }

// ---- Pages and sprites.

CPyroBitmapTexture::CPyroBitmapTexture(int size, const GrPixelFormat* pixelFormat) : CBitmapTexture(size, size) {
  format = pixelFormat;
}

// The device texture is made before the page object, so a failure leaves nothing in the list. New
// pages go to the front, where CPyroSprite::Load looks first.
CPyroBitmapTexture* CPyroBitmapTexture::Create() {
  const int size = grGetTextureSizeLimit();
  const GrPixelFormat* alpha = grGetPixelFormat(true, false);
  gfx::Texture* device = size > 0 && alpha ? grCreateDeviceTexture(size, size, alpha) : nullptr;
  if (!device) return nullptr;
  auto* page = new CPyroBitmapTexture(size, alpha);
  page->texture = device;
  page->slotMap.Create(size);
  g_pages.insert(g_pages.begin(), page);
  return page;
}

// Since deletion changes g_pages, a loop over the list must not delete pages as it goes.
CPyroBitmapTexture::~CPyroBitmapTexture() { std::erase(g_pages, this); }

const std::vector<CPyroBitmapTexture*>& CPyroBitmapTexture::Pages() { return g_pages; }

// The caller's buffer must hold width x height x 4 bytes; it is copied, so it may be freed
// afterwards.
CPyroSprite::CPyroSprite(const uint8_t* picture, int width, int height)
    : pixels(picture, picture + static_cast<size_t>(width) * height * 4), pictureWidth(width), pictureHeight(height) {}

// Tries the existing pages and then one new page. On failure `loaded` stays false, so a later call
// searches again, while `refused` keeps the log to one line per sprite.
void CPyroSprite::Load(int) {
  if (loaded) return;
  const GrRect rect{0, 0, pictureWidth, pictureHeight};
  CBaseTexture* page = nullptr;
  for (CPyroBitmapTexture* p : g_pages) {
    if (p->PlacePiece(this, 0, 0, rect, kBorder, kBorder, true)) {
      page = p;
      break;
    }
  }
  if (!page) {
    CPyroBitmapTexture* fresh = CPyroBitmapTexture::Create();
    if (!fresh || !fresh->PlacePiece(this, 0, 0, rect, kBorder, kBorder, true)) {
      if (!refused) {
        kqLog("gr", "a particle picture of %d x %d found no room on a particle page", pictureWidth, pictureHeight);
      }
      refused = true;
      // A new page that took nothing and that nobody references is deleted, and its destructor
      // takes it off the list again.
      if (fresh && fresh->refCount == 0) delete fresh;
      return;
    }
    page = fresh;
  }
  // The texel rectangle the picture was given on its page, without which the pixels cannot be
  // copied there.
  const GrSpritePart& part = frames[0][0];
  page->CopyBitmapWithBorder({part.texLeft, part.texTop, part.texRight, part.texBottom}, kBorder, kBorder,
                             pixels.data());
  loaded = true;
  ++grSpriteCounters().loads;
}

namespace PyroParticles {

// ---- Vertex stores and textures.

int PyroGraphics::CVertexBuffer2Adaptor::Write(const void* source, size_t offset, size_t size) {
  constexpr size_t kStore = IVertexBuffer::kStoreBytes;
  // The offset is tested first, so that the subtraction cannot wrap below zero. An offset equal to
  // the store's size passes only with a size of 0.
  if (!source || offset > kStore || size > kStore - offset) return -1;
  buffer->Lock();
  std::memcpy(buffer->GetStore() + offset, source, size);
  buffer->Unlock();
  return 0;
}

CPyroTexture::~CPyroTexture() { grReleaseSprite(sprite); }

// ---- The device.

int CPyroGraphics::SetBlend(int source, int destination) {
  // Source 4 with destination 5 gives 5 + 6 x 16 = 0x65, the block's initial blend. A source of -1
  // gives a low half of 0, and a destination of 15 gives 256, which the cast cuts to 0.
  block.blend = static_cast<uint8_t>(((source + 1) & 15) + (destination + 1) * 16);
  return 0;
}

// The requested count, size, format and usage are ignored: every store has the same fixed size,
// and DrawQuads clips to it.
int CPyroGraphics::CreateVertexBuffer(PyroGraphics::IVertexBuffer** result, uint32_t, uint32_t, uint32_t,
                                      uint32_t) {
  *result = new CPyroVertexBuffer();
  return 0;
}

// The adaptor takes over the wrapped buffer and deletes it with itself. The cast holds because
// CreateVertexBuffer makes nothing but CPyroVertexBuffer.
int CPyroGraphics::CreateVertexBuffer2(PyroGraphics::IVertexBuffer2** result, uint32_t vertexCount,
                                       uint32_t vertexSize, uint32_t format, uint32_t usage) {
  PyroGraphics::IVertexBuffer* wrapped = nullptr;
  const int error = CreateVertexBuffer(&wrapped, vertexCount, vertexSize, format, usage);
  if (error != 0) return error;
  *result = new PyroGraphics::CVertexBuffer2Adaptor(static_cast<CPyroVertexBuffer*>(wrapped));
  return 0;
}

int CPyroGraphics::CreateTexture(PyroGraphics::ITexture** result, const PyroGraphics::CBitmap* bitmap, uint32_t) {
  *result = nullptr;
  if (!bitmap || !bitmap->pixels || bitmap->width < 1 || bitmap->height < 1) return -1;
  auto* sprite = new CPyroSprite(bitmap->pixels, bitmap->width, bitmap->height);
  grRegisterSpriteWithSize(sprite, bitmap->width, bitmap->height);
  // The outcome is not reported: the texture is returned even when no page had room, and DrawQuads
  // asks for the load again.
  sprite->Load(0);
  *result = new CPyroTexture(sprite);
  return 0;
}

int CPyroGraphics::CreateBitmap(PyroGraphics::CBitmap** result, const uint8_t* pixels, int width, int height,
                                uint32_t value) {
  *result = new PyroGraphics::CBitmap(pixels, width, height, value);
  return 0;
}

// The texture must be one made by CreateTexture, as the cast is unchecked. Null is allowed and
// makes the draws do nothing.
int CPyroGraphics::SetTexture(int, PyroGraphics::ITexture* texture) {
  current = static_cast<CPyroTexture*>(texture);
  return 0;
}

int CPyroGraphics::DrawQuads(PyroGraphics::IVertexBuffer* buffer, int firstQuad, int quadCount) {
  if (!grInFrame() || !buffer || quadCount <= 0 || firstQuad < 0 ||
      firstQuad >= PyroGraphics::IVertexBuffer::kStoreQuads) {
    return 0;
  }
  // With 512 quads in the store, first quad 500 and a count of 20 leave 12. Subtracting avoids the
  // overflow that adding first and count could cause.
  quadCount = std::min(quadCount, PyroGraphics::IVertexBuffer::kStoreQuads - firstQuad);
  if (!current || !current->sprite) return 0;
  CPyroSprite* sprite = current->sprite;
  sprite->EnsureLoaded();  // uploads again after an eviction
  if (sprite->frames.empty() || sprite->frames[0].empty() || !sprite->frames[0][0].texture) return 0;
  const GrSpritePart& part = sprite->frames[0][0];
  CBaseTexture* page = part.texture;
  const float w = page->width, h = page->height;
  const float l = part.texLeft, t = part.texTop, r = part.texRight, b = part.texBottom;

  // Static keeps this large array off the stack; each call overwrites it from the start.
  static sVertexXYZDST2 vertices[4 * PyroGraphics::IVertexBuffer::kStoreQuads];  // main thread only
  PyroGraphics::Vertex in[4];
  const uint8_t* store = buffer->GetStore() + static_cast<size_t>(firstQuad) * PyroGraphics::kQuadBytes;
  for (int i = 0; i < 4 * quadCount; ++i) {
    // The store is raw bytes, so each quad is copied out whole at its first corner, which makes no
    // demand on the store's type.
    if (i % 4 == 0) std::memcpy(in, store + static_cast<size_t>(i / 4) * PyroGraphics::kQuadBytes, sizeof in);
    const PyroGraphics::Vertex& v = in[i % 4];
    // Maps 0 to 1 over the picture onto its part of the page. On a page 1024 wide with the picture
    // from texel 1 to 65, u = 0.5 becomes 0.5 x 64 / 1024 + 1 / 1024 = 33 / 1024.
    vertices[i] = {v.x, v.y, v.z, v.colour, 0, v.u * (r - l) / w + l / w, v.v * (b - t) / h + t / h, 0, 0};
  }
  grDrawVertices(vertices, kGrQuadList, quadCount, block, page, nullptr);
  return 0;
}

// A null buffer is passed on as null, which DrawQuads turns into no drawing.
int CPyroGraphics::DrawQuads2(PyroGraphics::IVertexBuffer2* buffer, int firstQuad, int quadCount, uint32_t) {
  auto* adaptor = static_cast<PyroGraphics::CVertexBuffer2Adaptor*>(buffer);
  return DrawQuads(adaptor ? adaptor->buffer : nullptr, firstQuad, quadCount);
}

}  // namespace PyroParticles
