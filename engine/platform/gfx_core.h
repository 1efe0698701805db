#pragma once
// What the two graphics devices share (inside engine/platform only): counted objects with their
// memory copies, the Direct3D state block with its defaults, bindings that hold references, the
// lost-device simulation and the rule that a reset needs every default-pool object released.
// A backend adds the drawing (the OpenGL device) or a log of calls (the recording device).

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/platform/gfx.h"
#include "engine/platform/zeroed_allocator.h"

namespace gfx::core {

class DeviceCore;

// A short printf-formatted text (descriptions and call logs).
std::string Text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Book-keeping of every object a device made. `name` holds the backend's object names.
class CoreObject {
 public:
  virtual ~CoreObject() = default;
  virtual std::string Describe() const = 0;

  DeviceCore* dev = nullptr;  // null once the device is gone
  uint32_t serial = 0;
  uint32_t refs = 1;
  Pool pool = POOL_DEFAULT;
  uint32_t name[2] = {0, 0};
};

class CoreTexture;

class CoreSurface final : public Surface, public CoreObject {
 public:
  enum class Kind { TextureLevel, DepthStencil, BackBuffer, AutoDepth };

  CoreSurface(DeviceCore* device, Kind kind, const SurfaceDesc& desc, CoreTexture* container);
  ~CoreSurface() override;

  uint32_t AddRef() override;
  uint32_t Release() override;
  Device* GetDevice() const override;
  SurfaceDesc GetDesc() const override { return desc; }
  std::string Describe() const override;

  bool IsImplicit() const { return kind == Kind::BackBuffer || kind == Kind::AutoDepth; }
  bool IsColour() const { return kind == Kind::TextureLevel || kind == Kind::BackBuffer; }

  Kind kind;
  SurfaceDesc desc;
  CoreTexture* container;  // the texture of a level surface
};

class CoreTexture final : public Texture, public CoreObject {
 public:
  CoreTexture(DeviceCore* device, const SurfaceDesc& desc);
  ~CoreTexture() override;

  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override;
  Device* GetDevice() const override;
  SurfaceDesc GetLevelDesc(uint32_t level) const override;
  uint32_t GetLevelCount() const override { return 1; }
  Result LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags) override;
  Result UnlockRect(uint32_t level) override;
  Result GetSurfaceLevel(uint32_t level, Surface** out) override;
  std::string Describe() const override;

  bool Lockable() const { return !mem.empty(); }

  SurfaceDesc desc;
  int32_t pitch = 0;
  std::vector<uint8_t, ZeroedAllocator<uint8_t>> mem;  // the pixels of lockable textures, rows top-down
  int32_t layer = -1;  // a backend that keeps it as a layer of a texture array (name[0]): which one
  bool layerUnset = false;  // that layer not given the memory copy yet: its storage holds anything
  bool locked = false;
  Rect lockRect{};
  uint32_t lockFlags = 0;
  CoreSurface level0;
};

class CoreBuffer final : public VertexBuffer, public IndexBuffer, public CoreObject {
 public:
  CoreBuffer(DeviceCore* device, bool index, uint32_t length, uint32_t usage, uint32_t fvfOrFormat,
             Pool pool);
  ~CoreBuffer() override;

  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override;
  Device* GetDevice() const override;
  uint32_t GetLength() const override { return static_cast<uint32_t>(mem.size()); }
  Result Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) override;
  Result Unlock() override;
  std::string Describe() const override;

  VertexBuffer* AsVertexBuffer() { return this; }
  IndexBuffer* AsIndexBuffer() { return this; }

  bool index;
  uint32_t usage;
  uint32_t fvfOrFormat;
  std::vector<uint8_t> mem;
  bool locked = false;
  uint32_t lockOffset = 0, lockSize = 0, lockFlags = 0;
  // Written bytes a backend has not sent on yet, and whether the old contents may be dropped.
  uint32_t dirtyBegin = 0, dirtyEnd = 0;
  bool dirtyDiscard = false;
};

// The Direct3D state a device holds, with the values a new or reset device has.
struct DeviceState {
  uint32_t rs[kRenderStateCount];
  uint32_t tss[kStageCount][kTextureStageStateCount];
  uint32_t samp[kStageCount][kSamplerStateCount];
  Matrix world, view, projection;
  Viewport viewport;
  Rect scissor{0, 0, 0, 0};
  uint32_t fvf = 0;
  CoreBuffer* stream = nullptr;
  uint32_t streamOffset = 0, streamStride = 0;
  CoreBuffer* indices = nullptr;
  CoreTexture* textures[kStageCount] = {};
  CoreSurface* renderTarget = nullptr;
  CoreSurface* depthStencil = nullptr;

  void SetDefaults();
};

// A draw as the backend receives it: the primitive type, where its vertices (or indices) start and
// how many there are, and the range of vertices it reads.
struct DrawCall {
  int32_t type;
  int32_t base;         // first vertex, or the base vertex of an indexed draw
  uint32_t startIndex;  // indexed draws
  uint32_t count;       // vertices, or indices
  bool indexed;
  uint32_t firstVertex, vertexCount;  // the vertices read
};

class DeviceCore : public Device {
 public:
  DeviceCore(const PresentParameters& params, const Caps& caps);

  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override;

  Result TestCooperativeLevel() override;
  Result Reset(const PresentParameters& params) override;
  Caps GetDeviceCaps() const override { return caps_; }

  Result BeginScene() override;
  Result EndScene() override;
  Result Present() override;
  Result PresentPart(uint32_t count, const Rect* rects) override;
  bool KeepsBackBuffer() const override { return false; }
  Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z,
               uint32_t stencil) override;

  Result SetViewport(const Viewport& vp) override;
  Viewport GetViewport() const override { return state_.viewport; }
  Result SetScissorRect(const Rect& rect) override;
  Rect GetScissorRect() const override { return state_.scissor; }
  Result SetTransform(uint32_t state, const Matrix& m) override;
  Matrix GetTransform(uint32_t state) const override;
  Result SetRenderState(uint32_t state, uint32_t value) override;
  uint32_t GetRenderState(uint32_t state) const override;
  Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
  uint32_t GetTextureStageState(uint32_t stage, uint32_t type) const override;
  Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
  uint32_t GetSamplerState(uint32_t sampler, uint32_t type) const override;
  Result SetTexture(uint32_t stage, Texture* texture) override;

  Result SetFVF(uint32_t fvf) override;
  Result SetVertexShader(void* shader) override;
  Result SetStreamSource(uint32_t stream, VertexBuffer* vb, uint32_t offset,
                         uint32_t stride) override;
  Result SetIndices(IndexBuffer* ib) override;
  Result DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
  Result DrawIndexedPrimitive(int32_t type, int32_t baseVertex, uint32_t minIndex,
                              uint32_t numVertices, uint32_t startIndex,
                              uint32_t primitiveCount) override;

  Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                       Format format, Pool pool, Texture** out) override;
  Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                            VertexBuffer** out) override;
  Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                           IndexBuffer** out) override;
  Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, bool discard,
                                   Surface** out) override;

  Result SetRenderTarget(uint32_t index, Surface* surface) override;
  Result GetRenderTarget(uint32_t index, Surface** out) override;
  Result SetDepthStencilSurface(Surface* surface) override;
  Result GetDepthStencilSurface(Surface** out) override;
  Result GetBackBuffer(Surface** out) override;

  Result ReadPixels(Surface* surface, std::vector<uint32_t>* argb) override;
  void SimulateLoss(bool resettable) override;

  // Called by the objects.
  void Adopt(CoreObject* object);
  void Forget(CoreObject* object);
  void ObjectDestroyed(CoreTexture* t) { OnDestroyTexture(t); }
  void ObjectDestroyed(CoreBuffer* b) { OnDestroyBuffer(b); }
  void ObjectDestroyed(CoreSurface* s) { OnDestroySurface(s); }
  void TextureUnlocked(CoreTexture* t, const Rect& r) { OnUploadTexture(t, r); }
  void BufferUnlocked(CoreBuffer* b) { OnUploadBuffer(b); }

  const PresentParameters& Params() const { return params_; }
  const DeviceState& State() const { return state_; }
  // Where draws and clears reach on the current target: the viewport, cut to the scissor
  // rectangle while the scissor test is on (empty where they do not meet).
  Rect DrawArea() const;
  bool InScene() const { return inScene_; }

 protected:
  ~DeviceCore() override;
  // A backend finishes its constructor with this: makes the back buffer and the automatic depth
  // surface and binds them.
  void CreateImplicitSurfaces();
  // A backend's destructor starts with this: drops bindings and implicit surfaces, orphans the
  // objects still alive (their backend names are freed while the backend still can).
  void ShutDown();

  // Backend hooks. Creation hooks return false when the backend cannot make the object.
  virtual bool OnCreateTexture(CoreTexture*) { return true; }
  virtual void OnDestroyTexture(CoreTexture*) {}
  virtual void OnUploadTexture(CoreTexture*, const Rect&) {}
  virtual bool OnCreateBuffer(CoreBuffer*) { return true; }
  virtual void OnDestroyBuffer(CoreBuffer*) {}
  virtual void OnUploadBuffer(CoreBuffer*) {}
  virtual bool OnCreateSurface(CoreSurface*) { return true; }  // depth, back buffer, auto depth
  virtual void OnDestroySurface(CoreSurface*) {}
  virtual void OnReset() {}  // states went back to their defaults
  virtual void DoClear(const std::vector<Rect>&, uint32_t, uint32_t, float, uint32_t) {}
  virtual void DoDraw(const DrawCall&) {}
  virtual void DoPresent() {}
  // Parts of the back buffer, cut to it and not empty; a backend that cannot present parts
  // presents the whole.
  virtual void DoPresentPart(const std::vector<Rect>&) { DoPresent(); }
  virtual Result DoReadPixels(CoreSurface*, std::vector<uint32_t>*) { return kErrNotAvailable; }

  static CoreTexture* AsCore(Texture* t) { return static_cast<CoreTexture*>(t); }
  static CoreSurface* AsCore(Surface* s) { return static_cast<CoreSurface*>(s); }
  static CoreBuffer* AsCore(VertexBuffer* b) { return static_cast<CoreBuffer*>(b); }
  static CoreBuffer* AsCore(IndexBuffer* b) { return static_cast<CoreBuffer*>(b); }

  DeviceState state_;
  // Counts the calls that set a state a draw depends on, all but the texture of stage 0: a backend
  // may draw two draws as one where only that texture changed between them.
  uint64_t stateChanges_ = 0;
  PresentParameters params_;
  Caps caps_;
  CoreSurface* backBuffer_ = nullptr;
  CoreSurface* autoDepth_ = nullptr;

  // Adds pixels the device copied to present the back buffer to the fill accounting.
  static void CountCopy(int64_t pixels);

 private:
  template <class T>
  void Bind(T*& slot, T* object);
  void DropBindings();
  bool MakeImplicitSurfaces();
  void FreeImplicitSurfaces();
  // Adds the pixels the draw covers to the fill accounting.
  void CountFill(const DrawCall& call) const;
  // `vertexEnd`: one past the last vertex the draw reads (wide enough not to wrap).
  Result CheckDraw(int32_t type, uint64_t vertexEnd, uint32_t primitiveCount) const;

  uint32_t refs_ = 1;
  uint32_t nextSerial_ = 1;
  std::unordered_set<CoreObject*> objects_;
  bool inScene_ = false;
  int lost_ = 0;  // 0 usable, 1 lost, 2 lost and can be reset
};

}  // namespace gfx::core
