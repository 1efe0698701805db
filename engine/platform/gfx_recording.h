#pragma once
// A graphics device with no GPU: it keeps the Direct3D state and the objects like the OpenGL one
// (memory copies, locks, bindings, the reset rules) and writes every call it receives into a log,
// so that tests can check exactly which calls the engine makes: how it batches, which states it
// sends, how it locks the vertex ring.
//
// Log lines name calls and numbers the way the engine passes them, objects by kind and serial:
//   SetRenderState(27,1)  SetTextureStageState(0,4,3)  SetSamplerState(0,1,3)  SetTexture(0,tex3)
//   SetFVF(706)  SetStreamSource(0,vb2,0,36)  SetIndices(ib4)  SetTransform(256)
//   Lock(vb2,0,144,NOOVERWRITE)  Unlock(vb2)  DrawPrimitive(5,0,2)
//   DrawIndexedPrimitive(4,0,0,8,0,4)  Clear(1,3,ff000000)  SetViewport(0,0,1024,768)
//   SetRenderTarget(0,rt5)  SetDepthStencilSurface(ds6)  BeginScene  EndScene  Present  Reset
//   SetScissorRect(0,0,64,32)  PresentPart(0,0,64,32;80,0,96,16)

#include <string>
#include <vector>

#include "engine/platform/gfx_core.h"

namespace gfx {

struct RecordingConfig {
  DisplayMode desktop{1024, 768, 60, FMT_X8R8G8B8};
  Caps caps{kTextureCapsAlpha, kTexOpCapsModulate | kTexOpCapsAdd, 2048, 2048, 2};
  int failCreateDevice = 0;  // the first n CreateDevice calls fail
  bool nullDevice = false;   // CreateDevice reports success without a device
  // The devices say their back buffer holds the picture presented last once they have presented
  // (as a device that presents by copying does), so that frames may redraw and present a part.
  bool keepsBackBuffer = false;
};

class RecordingDevice : public core::DeviceCore {
 public:
  RecordingDevice(const PresentParameters& params, const Caps& caps);

  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Calls whose line starts with `prefix`, and how many there are.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  int Count(const std::string& prefix) const;

  Result Reset(const PresentParameters& params) override;
  Result BeginScene() override;
  Result EndScene() override;
  Result Present() override;
  Result PresentPart(uint32_t count, const Rect* rects) override;
  bool KeepsBackBuffer() const override { return keepsBackBuffer && presented_; }
  Result SetScissorRect(const Rect& rect) override;
  Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z,
               uint32_t stencil) override;
  Result SetViewport(const Viewport& vp) override;
  Result SetTransform(uint32_t state, const Matrix& m) override;
  Result SetRenderState(uint32_t state, uint32_t value) override;
  Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
  Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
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
  Result SetDepthStencilSurface(Surface* surface) override;

  // Log names of objects: "tex3", "vb2", "ib4", "surf3" (level 0 of tex3), "bb1", "ds2".
  static std::string NameOf(const Texture* t);
  static std::string NameOf(const Surface* s);
  static std::string NameOf(const VertexBuffer* b);
  static std::string NameOf(const IndexBuffer* b);

  bool keepsBackBuffer = false;  // RecordingConfig::keepsBackBuffer

 protected:
  ~RecordingDevice() override;
  bool OnCreateBuffer(core::CoreBuffer* b) override;
  void OnUploadBuffer(core::CoreBuffer* b) override;
  void OnUploadTexture(core::CoreTexture* t, const Rect& r) override;

 private:
  void Log(std::string line) { calls_.push_back(std::move(line)); }

  std::vector<std::string> calls_;
  bool presented_ = false;  // since the device was made or reset
};

// The recording Direct3D object. The last device it made is kept (null once released).
class RecordingSystem : public System {
 public:
  virtual RecordingDevice* LastDevice() const = 0;
  virtual int CreateDeviceCalls() const = 0;
};

RecordingSystem* CreateRecordingSystem(const RecordingConfig& config);

// Installs a system factory that makes recording systems with this configuration; the systems
// made are reachable through LastRecordingSystem. Undo with SetSystemFactory(nullptr).
void UseRecordingBackend(const RecordingConfig& config);
RecordingSystem* LastRecordingSystem();

}  // namespace gfx
