// The kit's library, files and instances over the effect reader and the simulation.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/particles/particle_format.h"
#include "engine/platform/particles/particle_sim.h"
#include "engine/platform/particles/pyro.h"
#include "engine/platform/sys_files.h"
#include "runtime/log.h"

namespace PyroParticles {

namespace {

using PyroGraphics::CBitmap;
using PyroGraphics::IDevice;
using PyroGraphics::ITexture;
using PyroGraphics::IVertexBuffer;
using PyroGraphics::IVertexBuffer2;
using PyroGraphics::Vertex;

constexpr int kDotSide = 32;

// Reads disk files; knows no pictures.
class DiskHost final : public IHost {
 public:
  bool ReadFile(const char* path, std::vector<uint8_t>& bytes) override {
    // The limit passed is one byte above the largest file ParseEffectFile accepts, so a file of
    // exactly that size fits within it.
    return sysReadFile(path, bytes, kMaxFileBytes + 1);
  }
  // The refusal makes MakeTexture fall back to the soft dot for named pictures.
  bool LoadImage(const char*, std::vector<uint8_t>&, int&, int&) override { return false; }
};
DiskHost gDiskHost;

// The picture of a layer without an image: a white dot whose alpha falls off smoothly to its rim.
const std::vector<uint8_t>& SoftDot() {
  // Built on first use and then shared; MakeTexture copies it.
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(kDotSide * kDotSide * 4, 255);
    const float centre = (kDotSide - 1) * 0.5f;
    for (int y = 0; y < kDotSide; ++y) {
      for (int x = 0; x < kDotSide; ++x) {
        // Distance from the middle in units of half the side. The corner pixel is at about 1.37,
        // so its alpha is 0; the pixel at 15, 15 is at about 0.044 and gets alpha 254.
        const float r = std::hypot(x - centre, y - centre) / (kDotSide * 0.5f);
        const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
        // Writes the alpha byte alone. Colour stays white even where alpha is 0, so filtering
        // between pixels does not darken the rim.
        p[(y * kDotSide + x) * 4 + 3] = static_cast<uint8_t>(t * t * (3.0f - 2.0f * t) * 255.0f + 0.5f);
      }
    }
    return p;
  }();
  return pixels;
}

// One file's textures: one per distinct picture of its layers.
struct FileData;

// What the library, its files and their instances share; it outlives the library while files or
// instances hold it.
struct LibraryState {
  // Not owned. It is set together with buffer, and both are null before Init succeeds and after
  // Done.
  IDevice* device = nullptr;
  IVertexBuffer2* buffer = nullptr;  // the quads of every Render go through this store
  IHost* host = &gDiskHost;
  uint32_t serial = 0;  // instances made, for their seeds
  // Plain pointers without ownership: File adds its data when constructed and removes it when
  // destroyed, which lets Done reach the textures of the files still open.
  std::vector<FileData*> files;
  // Shared by all instances, so two of them must not render at the same time.
  std::vector<Vertex> scratch;  // the quads of one draw
};

// Held jointly by a File and its instances. Instances and Emitter objects refer to the
// descriptions inside effect by address, so effect must not change once the File exists.
struct FileData {
  std::string path;
  EffectDesc effect;
  std::vector<std::string> images;      // the distinct pictures, in layer order
  std::vector<int> layerImage;          // per layer of every emitter, in order: index into images
  std::vector<ITexture*> textures;      // per picture; empty until made
  bool texturesMade = false;

  // Can be called repeatedly. Instances then find no texture and skip their layers until
  // CreateTextures runs again.
  void DestroyTextures() {
    for (ITexture* t : textures) delete t;
    textures.clear();
    texturesMade = false;
  }
  // Compares addresses, not names, so the emitter must be the one inside effect. With emitters of
  // 2 and 3 layers the second starts at 2. The empty emitter gets -1, which goes unused because it
  // has no layers to draw.
  int LayerBase(const EmitterDesc* emitter) const {
    int base = 0;
    for (const EmitterDesc& e : effect.emitters) {
      if (&e == emitter) return base;
      base += static_cast<int>(e.layers.size());
    }
    return -1;
  }
};

const EmitterDesc& EmptyEmitter() {
  static const EmitterDesc empty;
  return empty;
}

// The FNV-1a hash in 32 bits, where overflow wraps. It gives emitters of different names different
// starting points for their random numbers.
uint32_t NameHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (const unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// Plays one emitter and draws it through the library's device. The shared pointers keep the
// descriptions and the library state alive after the File or Library is gone; Render then draws
// nothing, because the textures or the device are missing.
class Instance final : public IEmitterInstance {
 public:
  Instance(std::shared_ptr<LibraryState> library, std::shared_ptr<FileData> file,
           const EmitterDesc& emitter, uint32_t seed)
      : library_(std::move(library)),
        file_(std::move(file)),
        layerBase_(file_->LayerBase(&emitter)),
        state_(emitter, seed) {}

  void Move(float, float step) override { state_.Move(step); }
  void Prepare(float time, float step, float x, float y, float z, bool emit) override {
    state_.Prepare(time, step, x, y, z, emit);
  }
  bool HasParticles() const override { return state_.ParticleCount() > 0; }
  int GetParticleCount() const override { return state_.ParticleCount(); }
  void SetTransform(const float matrix[3][4]) override {
    std::copy(&matrix[0][0], &matrix[0][0] + 12, &matrix_[0][0]);
  }
  void SetColour(float red, float green, float blue, float alpha) override {
    colour_[0] = red;
    colour_[1] = green;
    colour_[2] = blue;
    colour_[3] = alpha;
  }

  void Render() override {
    IDevice* device = library_->device;
    IVertexBuffer2* buffer = library_->buffer;
    // Leaves before BeginRender, so each BeginRender below is matched by its EndRender.
    if (!device || !buffer || !HasParticles()) return;
    device->BeginRender(0);
    std::vector<Vertex>& quads = library_->scratch;
    quads.resize(IVertexBuffer::kStoreQuads * 4);
    for (int layer = 0; layer < state_.LayerCount(); ++layer) {
      const int count = static_cast<int>(state_.Particles(layer).size());
      // layerImage runs through the layers of the whole file, so the emitter's own layer number is
      // shifted by its base.
      const int image = file_->layerImage[layerBase_ + layer];
      // Before CreateTextures and after DestroyTextures the list is empty and the index lies past
      // its end; a texture that could not be made is a null entry. Both skip the layer.
      ITexture* texture = image < static_cast<int>(file_->textures.size()) ? file_->textures[image] : nullptr;
      if (count == 0 || !texture) continue;
      const bool additive = state_.Desc(layer).blend == Blend::Additive;
      device->SetBlend(PyroGraphics::kBlendSrcAlpha,
                       additive ? PyroGraphics::kBlendOne : PyroGraphics::kBlendInvSrcAlpha);
      device->SetTexture(0, texture);
      // Each round refills the store from its start and draws it before the next. If the store
      // held 1000 quads, 2500 particles would go out as 1000, 1000 and 500. A failed write gives
      // up the rest of this layer, and the next layer is still tried.
      for (int first = 0; first < count; first += IVertexBuffer::kStoreQuads) {
        const int n = state_.WriteQuads(layer, first, IVertexBuffer::kStoreQuads, matrix_, colour_, quads.data());
        if (buffer->Write(quads.data(), 0, n * PyroGraphics::kQuadBytes) != 0) break;
        device->DrawQuads2(buffer, 0, n, 0);
      }
    }
    // Leaves no texture set on the device that DestroyTextures might delete later.
    device->SetTexture(0, nullptr);
    device->EndRender();
  }

 private:
  std::shared_ptr<LibraryState> library_;
  std::shared_ptr<FileData> file_;
  int layerBase_;
  EmitterState state_;
  float matrix_[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  float colour_[4] = {1, 1, 1, 1};
};

class Emitter final : public IEmitter {
 public:
  explicit Emitter(const EmitterDesc& desc) : desc_(desc) {}
  const char* GetName() const override { return desc_.name.c_str(); }

 private:
  const EmitterDesc& desc_;
};

// Gives access to one loaded effect and controls its textures: destroying the File deletes them
// even while instances live on. Each Emitter it hands out points into data_ and ends with the
// File.
class File final : public IFile {
 public:
  File(std::shared_ptr<LibraryState> library, std::shared_ptr<FileData> data)
      : library_(std::move(library)), data_(std::move(data)) {
    library_->files.push_back(data_.get());
    for (const EmitterDesc& e : data_->effect.emitters) emitters_.emplace_back(e);
    // An effect without emitters still shows one nameless emitter, so the count is at least 1.
    if (emitters_.empty()) emitters_.emplace_back(EmptyEmitter());
  }
  ~File() override {
    data_->DestroyTextures();
    // Must happen before data_ is released, or Done would follow a dangling pointer.
    std::erase(library_->files, data_.get());
  }

  int CreateTextures() override {
    IDevice* device = library_->device;
    // Without a device nothing is marked as made, so a call after Init still does the work.
    if (!device || data_->texturesMade) return 0;
    data_->texturesMade = true;
    int result = 0;
    for (const std::string& image : data_->images) {
      // A failure is stored as null to keep textures in step with images. It is not retried until
      // DestroyTextures has cleared the list.
      data_->textures.push_back(MakeTexture(*device, image));
      if (!data_->textures.back()) result = -1;
    }
    return result;
  }
  void DestroyTextures() override { data_->DestroyTextures(); }

  // Names need not be unique; the first match wins. An unknown name still gives a working
  // instance, one without layers.
  IEmitterInstance* CreateInstance(const char* name) override {
    const std::string wanted = name ? name : "";
    const EmitterDesc* emitter = &EmptyEmitter();
    auto& emitters = data_->effect.emitters;
    const auto found = std::find_if(emitters.begin(), emitters.end(),
                                    [&](const EmitterDesc& e) { return e.name == wanted; });
    if (found != emitters.end()) {
      emitter = &*found;
    } else if (!emitters.empty()) {
      kqLog("particles", "%s: no emitter \"%s\"; the instance stays empty", data_->path.c_str(),
            wanted.c_str());
    }
    // The serial makes two instances of the same emitter differ, while the same order of creation
    // repeats the same seeds.
    const uint32_t serial = ++library_->serial;
    return new Instance(library_, data_, *emitter, NameHash(emitter->name) ^ (serial * 0x9E3779B9u));
  }
  int GetEmitterCount() const override { return static_cast<int>(emitters_.size()); }
  IEmitter* GetEmitter(int index) override {
    return index >= 0 && index < GetEmitterCount() ? &emitters_[index] : nullptr;
  }

 private:
  ITexture* MakeTexture(IDevice& device, const std::string& image) {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!image.empty()) {
      const bool loaded = sysIsSafeDataName(image) &&
                          library_->host->LoadImage(image.c_str(), pixels, width, height);
      // The sides are checked before the product, which then stays at or below 256 * 256 * 4 =
      // 262144 bytes. A wrong byte count would make the device read past the pixels.
      if (!loaded || width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
          pixels.size() != static_cast<size_t>(width) * height * 4) {
        kqLog("particles", "%s: picture \"%s\" not loaded (missing, or not 1 to %d pixels a side); "
              "its layers draw a soft dot", data_->path.c_str(), image.c_str(), kMaxPictureSide);
        pixels.clear();
      }
    }
    // Covers both a layer without an image and a picture refused above.
    if (pixels.empty()) {
      pixels = SoftDot();
      width = height = kDotSide;
    }
    CBitmap* bitmap = nullptr;
    ITexture* texture = nullptr;
    if (device.CreateBitmap(&bitmap, pixels.data(), width, height, 0) == 0 && bitmap) {
      if (device.CreateTexture(&texture, bitmap, 0) != 0) texture = nullptr;
    }
    // The bitmap is needed just to make the texture; deleting null after a failure does nothing.
    delete bitmap;
    if (!texture) kqLog("particles", "%s: the device made no texture for \"%s\"", data_->path.c_str(), image.c_str());
    return texture;
  }

  std::shared_ptr<LibraryState> library_;
  std::shared_ptr<FileData> data_;
  std::vector<Emitter> emitters_;
};

class Library final : public ILibrary {
 public:
  Library() : state_(std::make_shared<LibraryState>()) {}
  ~Library() override { Done(); }

  // Returns a File even when reading or parsing fails; its effect is then empty and the reason is
  // in the log.
  IFile* LoadFile(const char* path) override {
    auto data = std::make_shared<FileData>();
    data->path = path ? path : "";
    std::vector<uint8_t> bytes;
    std::string error;
    if (!state_->host->ReadFile(data->path.c_str(), bytes)) {
      kqLog("particles", "%s: effect file not found; the effect stays empty", data->path.c_str());
    } else if (auto effect = ParseEffectFile(
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error)) {
      data->effect = std::move(*effect);
    } else {
      kqLog("particles", "%s: not a particle effect file: %s; the effect stays empty",
            data->path.c_str(), error.c_str());
    }
    // Numbers the distinct pictures. Layers with images a, b, a give images {a, b} and layerImage
    // {0, 1, 0}, so a is loaded once. Layers without an image share one entry, the empty name.
    for (const EmitterDesc& e : data->effect.emitters) {
      for (const LayerDesc& l : e.layers) {
        auto at = std::find(data->images.begin(), data->images.end(), l.image);
        if (at == data->images.end()) at = data->images.insert(data->images.end(), l.image);
        data->layerImage.push_back(static_cast<int>(at - data->images.begin()));
      }
    }
    return new File(state_, std::move(data));
  }

  // Changing the device releases everything made on the old one, so CreateTextures has to be
  // called again for open files. Passing null just releases.
  int Init(IDevice* device, uint32_t) override {
    if (device == state_->device) return 0;
    Done();
    if (!device) return 0;
    IVertexBuffer2* buffer = nullptr;
    const int result = device->CreateVertexBuffer2(&buffer, IVertexBuffer::kStoreQuads * 4,
                                                   sizeof(Vertex), PyroGraphics::kVertexFormat, 0);
    if (result != 0 || !buffer) {
      kqLog("particles", "the device made no vertex buffer (%d); nothing will be drawn", result);
      return result != 0 ? result : -1;
    }
    // Stored after the buffer exists, so a failed Init leaves both null and Render idle.
    state_->device = device;
    state_->buffer = buffer;
    return 0;
  }

  // Deletes the textures of open files and the buffer, but keeps the files and their effects
  // loaded. The device itself is left alone.
  void Done() override {
    for (FileData* file : state_->files) file->DestroyTextures();
    delete state_->buffer;
    state_->buffer = nullptr;
    state_->device = nullptr;
  }

  void SetHost(IHost* host) override { state_->host = host ? host : &gDiskHost; }

 private:
  std::shared_ptr<LibraryState> state_;
};

}  // namespace

ILibrary* CreateLibrary(uint32_t version, uint32_t) {
  if (version != kKitVersion) {
    kqLog("particles", "version %u asked for, this kit is %u", version, kKitVersion);
    return nullptr;
  }
  return new Library();
}

void DestroyLibrary(ILibrary* library) { delete library; }

}  // namespace PyroParticles
