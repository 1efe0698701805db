/*
 * Lets the particle kit run with neither a graphics device nor a disk. A test puts a text into the
 * host through Kit::Load, gets an instance from Kit::Start, advances it with Play and renders it.
 * Blend and texture calls leave their values in the device, and the next draw copies them with the
 * vertices into a record the test can inspect. Stores, textures and bitmaps share the device's
 * liveObjects count, which shows what the kit has yet to delete.
 */
#pragma once
// A device that records what the particle kit draws, a host that serves files and pictures from
// memory, and effect texts for the kit's tests.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/particles/pyro.h"

namespace kit_test {

using namespace PyroParticles;
using namespace PyroParticles::PyroGraphics;

// The vertices are copied, so a record stays correct when the kit refills its store for the next
// batch. The texture is only a pointer to compare with, and may outlive what it points to.
struct Draw {
  int source = 0, destination = 0;  // the blend at the draw
  const ITexture* texture = nullptr;
  std::vector<Vertex> quads;        // 4 vertices a quad
};

class RecordingDevice : public IDevice {
 public:
  // Construction and destruction keep liveObjects in step, so the device must outlive its stores;
  // the same holds for textures and bitmaps.
  struct Store : IVertexBuffer2 {
    explicit Store(RecordingDevice& d) : device(d) { ++device.liveObjects; }
    ~Store() override { --device.liveObjects; }
    int Invalidate() override { return 0; }
    int Restore() override { return 0; }
    int Write(const void* source, size_t offset, size_t size) override {
      // The offset is tested first, so the subtraction cannot wrap, and no sum is formed that
      // could overflow. A write of no bytes at the very end still passes.
      if (offset > sizeof bytes || size > sizeof bytes - offset) return -1;
      std::memcpy(bytes + offset, source, size);
      return 0;
    }
    RecordingDevice& device;
    uint8_t bytes[IVertexBuffer::kStoreBytes] = {};
  };
  struct Texture : ITexture {
    // Takes its own copy of the pixels, so they can be read after the kit deletes the bitmap: an 8
    // x 8 picture copies 8 x 8 x 4 = 256 bytes.
    Texture(RecordingDevice& d, const CBitmap& b)
        : device(d), width(b.width), height(b.height),
          pixels(b.pixels, b.pixels + static_cast<size_t>(b.width) * b.height * 4) {
      ++device.liveObjects;
    }
    ~Texture() override { --device.liveObjects; }
    int Invalidate() override { return 0; }
    int Restore() override { return 0; }
    RecordingDevice& device;
    int width, height;
    std::vector<uint8_t> pixels;
  };
  struct Bitmap : CBitmap {
    Bitmap(RecordingDevice& d, const uint8_t* p, int w, int h, uint32_t v) : CBitmap(p, w, h, v), device(d) {
      ++device.liveObjects;
    }
    ~Bitmap() override { --device.liveObjects; }
    RecordingDevice& device;
  };

  int BeginRender(uint32_t) override { return 0; }
  int SetBlend(int s, int d) override {
    source = s;
    destination = d;
    return 0;
  }
  // Only the second kind of vertex buffer works here. The older calls fail, so a kit that fell
  // back to them would leave no draws.
  int CreateVertexBuffer(IVertexBuffer**, uint32_t, uint32_t, uint32_t, uint32_t) override { return -1; }
  int CreateVertexBuffer2(IVertexBuffer2** result, uint32_t, uint32_t, uint32_t, uint32_t) override {
    *result = new Store(*this);
    return 0;
  }
  int CreateIndexBuffer(void**, uint32_t) override { return -1; }
  int CreateTexture(ITexture** result, const CBitmap* bitmap, uint32_t) override {
    auto* t = new Texture(*this, *bitmap);
    textures.push_back(t);
    *result = t;
    return 0;
  }
  int CreateBitmap(CBitmap** result, const uint8_t* pixels, int w, int h, uint32_t v) override {
    *result = new Bitmap(*this, pixels, w, h, v);
    return 0;
  }
  int SetWorldMatrix(const float*) override { return 0; }
  int SetTexture(int, ITexture* t) override {
    texture = t;
    return 0;
  }
  int DrawQuads(IVertexBuffer*, int, int) override { return -1; }
  int DrawQuads2(IVertexBuffer2* buffer, int first, int count, uint32_t) override {
    // The cast holds because CreateVertexBuffer2 makes nothing but Store objects. The first quad
    // and the count are in quads: 2 and 3 copy vertices 8 to 19.
    const auto* store = static_cast<Store*>(buffer);
    Draw d{source, destination, texture, {}};
    const auto* v = reinterpret_cast<const Vertex*>(store->bytes) + first * 4;
    d.quads.assign(v, v + count * 4);
    draws.push_back(std::move(d));
    return 0;
  }
  int EndRender() override { return 0; }

  // The values last from one render to the next, as BeginRender does not reset them; -1 marks a
  // draw made before any SetBlend.
  int source = -1, destination = -1;
  ITexture* texture = nullptr;
  std::vector<Draw> draws;
  std::vector<Texture*> textures;  // every texture made (may be deleted since)
  int liveObjects = 0;
};

class MemoryHost : public IHost {
 public:
  bool ReadFile(const char* path, std::vector<uint8_t>& bytes) override {
    const auto it = files.find(path);
    if (it == files.end()) return false;
    bytes.assign(it->second.begin(), it->second.end());
    return true;
  }
  bool LoadImage(const char* name, std::vector<uint8_t>& pixels, int& w, int& h) override {
    // Noted before the lookup, so requests for missing pictures are listed too.
    imageRequests.push_back(name);
    const auto it = images.find(name);
    if (it == images.end()) return false;
    w = h = it->second;
    pixels.assign(static_cast<size_t>(w) * h * 4, 200);
    return true;
  }
  std::map<std::string, std::string> files;
  std::map<std::string, int> images;  // square pictures by name: their side
  std::vector<std::string> imageRequests;
};

// One emitter "main" with one layer of the given attributes and children.
inline std::string OneLayer(const std::string& emitterAttributes, const std::string& layerAttributes,
                            const std::string& children = "") {
  return "<particles version=\"1\"><emitter name=\"main\" " + emitterAttributes + "><layer " +
         layerAttributes + ">" + children + "</layer></emitter></particles>";
}

// A library on a memory host and a recording device; Load puts a text under a name and loads it.
struct Kit {
  Kit() : library(CreateLibrary(kKitVersion, 2), &DestroyLibrary) {
    library->SetHost(&host);
    library->Init(&device, 0);
  }
  std::unique_ptr<IFile> Load(const std::string& text, const std::string& name = "effect.pyro") {
    host.files[name] = text;
    return std::unique_ptr<IFile>(library->LoadFile(name.c_str()));
  }
  std::unique_ptr<IEmitterInstance> Start(IFile& file) {
    // Without textures Render draws nothing, so they are made before the instance is handed out.
    file.CreateTextures();
    return std::unique_ptr<IEmitterInstance>(file.CreateInstance(file.GetEmitter(0)->GetName()));
  }
  // Host and device are declared before the library, so they are destroyed after it; the library
  // holds pointers to both and may delete device objects as it goes.
  MemoryHost host;
  RecordingDevice device;
  std::unique_ptr<ILibrary, void (*)(ILibrary*)> library;
};

// Runs an instance as the game does: slices of at most 0.05 s, emitting while `emit` is set.
inline void Play(IEmitterInstance& instance, float& time, float seconds, bool emit = true,
                float x = 0.0f, float y = 0.0f) {
  // Move comes before Prepare because Prepare already carries newborn particles to the slice's
  // end; the other order would move them twice. 0.12 s runs as 0.05, 0.05 and 0.02, and the
  // caller's clock goes on from call to call.
  while (seconds > 0.0f) {
    const float step = seconds >= 0.05f ? 0.05f : seconds;
    instance.Move(time, step);
    instance.Prepare(time, step, x, y, 0.0f, emit);
    time += step;
    seconds -= step;
  }
}

}  // namespace kit_test
