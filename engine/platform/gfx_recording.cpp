/*
 * Turns the calls made on a graphics device into lines of text, with no GPU behind them. Most
 * overrides of RecordingDevice log their line first and then return what DeviceCore answers, so
 * refused calls are in the log too; the create calls ask the core first, because their line ends
 * with the new object's name. RecordingSystemImpl hands out these devices, or the failures its
 * configuration asks for. Each device made there holds a reference on its system and reports back
 * when destroyed. UseRecordingBackend stores a configuration and installs a factory whose latest
 * system LastRecordingSystem returns.
 */
#include "engine/platform/gfx_recording.h"

namespace gfx {
namespace {

using core::CoreBuffer;
using core::CoreSurface;
using core::CoreTexture;

using core::Text;

// Yields one name even when several flags are set, the first match winning: DISCARD together with
// NOOVERWRITE is logged as DISCARD. Flags not tested here come out as "0".
std::string Flags(uint32_t f) {
  if (f & LOCK_DISCARD) return "DISCARD";
  if (f & LOCK_NOOVERWRITE) return "NOOVERWRITE";
  if (f & LOCK_READONLY) return "READONLY";
  return "0";
}

}  // namespace

RecordingDevice::RecordingDevice(const PresentParameters& params, const Caps& caps)
    : DeviceCore(params, caps) {
  // Called from this body and not from the base constructor, so that virtual calls made on the way
  // reach this class's overrides and calls_ already exists.
  CreateImplicitSurfaces();
}

// ShutDown has to run while this part of the object is still alive: once this body ends, calls_ is
// destroyed and virtual calls no longer reach the overrides here.
RecordingDevice::~RecordingDevice() { ShutDown(); }

std::string RecordingDevice::NameOf(const Texture* t) {
  return t ? "tex" + std::to_string(static_cast<const CoreTexture*>(t)->serial) : "null";
}

// A texture's surface takes the serial of its texture, not its own, and the level is left out: a
// surface of tex5 is "surf5", whichever level it is.
std::string RecordingDevice::NameOf(const Surface* s) {
  if (!s) return "null";
  const auto* c = static_cast<const CoreSurface*>(s);
  switch (c->kind) {
    case CoreSurface::Kind::TextureLevel:
      return "surf" + std::to_string(c->container->serial);
    case CoreSurface::Kind::BackBuffer:
      return "bb" + std::to_string(c->serial);
    // Every kind other than a texture level or a back buffer is named as a depth surface.
    default:
      return "ds" + std::to_string(c->serial);
  }
}

std::string RecordingDevice::NameOf(const VertexBuffer* b) {
  return b ? "vb" + std::to_string(static_cast<const CoreBuffer*>(b)->serial) : "null";
}

std::string RecordingDevice::NameOf(const IndexBuffer* b) {
  return b ? "ib" + std::to_string(static_cast<const CoreBuffer*>(b)->serial) : "null";
}

// Matches plain text from the start of the line, in call order. "SetTexture" also finds
// SetTextureStageState lines, while "SetTexture(" finds only the texture bindings; an empty prefix
// matches every line.
std::vector<std::string> RecordingDevice::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls_)
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

int RecordingDevice::Count(const std::string& prefix) const {
  return static_cast<int>(CallsStartingWith(prefix).size());
}

Result RecordingDevice::Reset(const PresentParameters& params) {
  Log("Reset");
  // Cleared before the core is asked, so even a failed reset makes KeepsBackBuffer answer false
  // until the next successful present.
  presented_ = false;
  return DeviceCore::Reset(params);
}

Result RecordingDevice::BeginScene() {
  Log("BeginScene");
  return DeviceCore::BeginScene();
}

Result RecordingDevice::EndScene() {
  Log("EndScene");
  return DeviceCore::EndScene();
}

Result RecordingDevice::Present() {
  Log("Present");
  const Result r = DeviceCore::Present();
  // Only a present that succeeded counts; the flag then stays set until Reset, and KeepsBackBuffer
  // needs it as well as keepsBackBuffer.
  if (!Failed(r)) presented_ = true;
  return r;
}

// Rectangles are joined with semicolons: {0,0,64,32} and {80,0,96,16} give
// "PresentPart(0,0,64,32;80,0,96,16)". With null rects the parentheses stay empty, whatever the
// count.
Result RecordingDevice::PresentPart(uint32_t count, const Rect* rects) {
  std::string line = "PresentPart(";
  for (uint32_t i = 0; i < count && rects; ++i)
    line += Text("%s%d,%d,%d,%d", i ? ";" : "", rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
  Log(line + ")");
  const Result r = DeviceCore::PresentPart(count, rects);
  if (!Failed(r)) presented_ = true;
  return r;
}

Result RecordingDevice::SetScissorRect(const Rect& rect) {
  Log(Text("SetScissorRect(%d,%d,%d,%d)", rect.x1, rect.y1, rect.x2, rect.y2));
  return DeviceCore::SetScissorRect(rect);
}

Result RecordingDevice::Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb,
                              float z, uint32_t stencil) {
  // The rectangles' coordinates, z and stencil are not in the line, so clears that differ only in
  // those look alike in the log.
  Log(Text("Clear(%u,%u,%08x)", count, flags, argb));
  return DeviceCore::Clear(count, rects, flags, argb, z, stencil);
}

Result RecordingDevice::SetViewport(const Viewport& vp) {
  Log(Text("SetViewport(%u,%u,%u,%u)", vp.x, vp.y, vp.width, vp.height));
  return DeviceCore::SetViewport(vp);
}

Result RecordingDevice::SetTransform(uint32_t state, const Matrix& m) {
  // The matrix is left out: the log shows that a transform was set, not which one.
  Log(Text("SetTransform(%u)", state));
  return DeviceCore::SetTransform(state, m);
}

Result RecordingDevice::SetRenderState(uint32_t state, uint32_t value) {
  // Logged without comparing to the current value, so setting the same state twice gives two lines
  // and redundant calls can be counted.
  Log(Text("SetRenderState(%u,%u)", state, value));
  return DeviceCore::SetRenderState(state, value);
}

Result RecordingDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  Log(Text("SetTextureStageState(%u,%u,%u)", stage, type, value));
  return DeviceCore::SetTextureStageState(stage, type, value);
}

Result RecordingDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
  Log(Text("SetSamplerState(%u,%u,%u)", sampler, type, value));
  return DeviceCore::SetSamplerState(sampler, type, value);
}

Result RecordingDevice::SetTexture(uint32_t stage, Texture* texture) {
  Log(Text("SetTexture(%u,%s)", stage, NameOf(texture).c_str()));
  return DeviceCore::SetTexture(stage, texture);
}

Result RecordingDevice::SetFVF(uint32_t fvf) {
  Log(Text("SetFVF(%u)", fvf));
  return DeviceCore::SetFVF(fvf);
}

Result RecordingDevice::SetVertexShader(void* shader) {
  // Only null or not null is written, as a pointer's value would differ from run to run.
  Log(shader ? "SetVertexShader(shader)" : "SetVertexShader(null)");
  return DeviceCore::SetVertexShader(shader);
}

Result RecordingDevice::SetStreamSource(uint32_t stream, VertexBuffer* vb, uint32_t offset,
                                        uint32_t stride) {
  Log(Text("SetStreamSource(%u,%s,%u,%u)", stream, NameOf(vb).c_str(), offset, stride));
  return DeviceCore::SetStreamSource(stream, vb, offset, stride);
}

Result RecordingDevice::SetIndices(IndexBuffer* ib) {
  Log(Text("SetIndices(%s)", NameOf(ib).c_str()));
  return DeviceCore::SetIndices(ib);
}

Result RecordingDevice::DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) {
  Log(Text("DrawPrimitive(%d,%u,%u)", type, startVertex, primitiveCount));
  return DeviceCore::DrawPrimitive(type, startVertex, primitiveCount);
}

Result RecordingDevice::DrawIndexedPrimitive(int32_t type, int32_t baseVertex, uint32_t minIndex,
                                             uint32_t numVertices, uint32_t startIndex,
                                             uint32_t primitiveCount) {
  Log(Text("DrawIndexedPrimitive(%d,%d,%u,%u,%u,%u)", type, baseVertex, minIndex, numVertices,
           startIndex, primitiveCount));
  return DeviceCore::DrawIndexedPrimitive(type, baseVertex, minIndex, numVertices, startIndex,
                                          primitiveCount);
}

Result RecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                      uint32_t usage, Format format, Pool pool, Texture** out) {
  // The core goes first because the name needs the new object's serial. Lines logged while it
  // works therefore stand before this one. A null out is logged as "null".
  const Result r = DeviceCore::CreateTexture(width, height, levels, usage, format, pool, out);
  Log(Text("CreateTexture(%u,%u,%u,%u,%d,%d)=%s", width, height, levels, usage,
           static_cast<int>(format), static_cast<int>(pool), NameOf(out ? *out : nullptr).c_str()));
  return r;
}

Result RecordingDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                           VertexBuffer** out) {
  const Result r = DeviceCore::CreateVertexBuffer(length, usage, fvf, pool, out);
  Log(Text("CreateVertexBuffer(%u,%u,%u,%d)=%s", length, usage, fvf, static_cast<int>(pool),
           NameOf(out ? *out : nullptr).c_str()));
  return r;
}

Result RecordingDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                          IndexBuffer** out) {
  const Result r = DeviceCore::CreateIndexBuffer(length, usage, format, pool, out);
  Log(Text("CreateIndexBuffer(%u,%u,%d,%d)=%s", length, usage, static_cast<int>(format),
           static_cast<int>(pool), NameOf(out ? *out : nullptr).c_str()));
  return r;
}

Result RecordingDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                                  bool discard, Surface** out) {
  const Result r = DeviceCore::CreateDepthStencilSurface(width, height, format, discard, out);
  // The discard argument is passed to the core but not logged.
  Log(Text("CreateDepthStencilSurface(%u,%u,%d)=%s", width, height, static_cast<int>(format),
           NameOf(out ? *out : nullptr).c_str()));
  return r;
}

Result RecordingDevice::SetRenderTarget(uint32_t index, Surface* surface) {
  Log(Text("SetRenderTarget(%u,%s)", index, NameOf(surface).c_str()));
  return DeviceCore::SetRenderTarget(index, surface);
}

Result RecordingDevice::SetDepthStencilSurface(Surface* surface) {
  Log(Text("SetDepthStencilSurface(%s)", NameOf(surface).c_str()));
  return DeviceCore::SetDepthStencilSurface(surface);
}

// There is no GPU object to make, so this step cannot fail.
bool RecordingDevice::OnCreateBuffer(CoreBuffer*) { return true; }

// The Lock line is written here, when the core hands over the buffer's contents, from the range
// and flags kept in the buffer: offset 0, size 144 on vertex buffer 2 gives "Lock(vb2,0,144," and
// then the flag name.
void RecordingDevice::OnUploadBuffer(CoreBuffer* b) {
  Log(Text("Lock(%s%u,%u,%u,%s)", b->index ? "ib" : "vb", b->serial, b->lockOffset, b->lockSize,
           Flags(b->lockFlags).c_str()));
}

void RecordingDevice::OnUploadTexture(CoreTexture* t, const Rect& r) {
  Log(Text("LockRect(tex%u,%d,%d,%d,%d)", t->serial, r.x1, r.y1, r.x2, r.y2));
}

namespace {

// Not an owning pointer: MakeConfiguredSystem sets it and the system's destructor clears it.
RecordingSystem* g_lastSystem = nullptr;
// The factory takes no arguments, so its configuration travels through this copy. Each system
// copies it again when made; a later change reaches only systems made afterwards.
RecordingConfig g_config;

// Counted by reference, starting at 1 for whoever created it. The destructor is private, so
// Release is the way to end it. The count is a plain integer, so AddRef and Release must not run
// on two threads at once.
class RecordingSystemImpl final : public RecordingSystem {
 public:
  explicit RecordingSystemImpl(const RecordingConfig& c) : config_(c) {}

  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    // Kept in a local because refs_ is gone after delete this.
    const uint32_t r = --refs_;
    if (r == 0) delete this;
    return r;
  }

  RecordingDevice* LastDevice() const override { return last_; }
  int CreateDeviceCalls() const override { return createCalls_; }
  void DeviceGone(RecordingDevice* d) {
    // The comparison matters when several devices exist: an older one going away must not clear
    // the pointer to a newer one.
    if (last_ == d) last_ = nullptr;
  }

  Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) override {
    if (!out || adapter != 0) return kErrInvalidCall;
    *out = config_.desktop;
    return kOk;
  }

  Result GetDeviceCaps(uint32_t adapter, int32_t type, Caps* out) override {
    if (!out || adapter != 0 || type != DEVTYPE_HAL) return kErrInvalidCall;
    *out = config_.caps;
    return kOk;
  }

  Result CheckDeviceFormat(uint32_t adapter, int32_t type, Format, uint32_t usage, int32_t,
                           Format format) override {
    if (adapter != 0 || type != DEVTYPE_HAL) return kErrInvalidCall;
    // A depth-stencil request is decided here alone, with 16-bit depth as the one format offered.
    if (usage & USAGE_DEPTHSTENCIL) return format == FMT_D16 ? kOk : kErrNotAvailable;
    // Other uses accept any format with a known size per pixel, except 24-bit R8G8B8.
    return FormatBytes(format) == 0 || format == FMT_R8G8B8 ? kErrNotAvailable : kOk;
  }

  Result CreateDevice(uint32_t adapter, int32_t type, Window* focus, uint32_t, PresentParameters* params,
                      Device** out) override;

 private:
  ~RecordingSystemImpl() override {
    if (g_lastSystem == this) g_lastSystem = nullptr;
  }

  RecordingConfig config_;
  uint32_t refs_ = 1;
  // Borrowed, with no reference taken; the device's destructor clears it through DeviceGone.
  RecordingDevice* last_ = nullptr;
  int createCalls_ = 0;
};

// A recording device that tells its system when it goes.
class OwnedRecordingDevice final : public RecordingDevice {
 public:
  OwnedRecordingDevice(const PresentParameters& p, const Caps& c, RecordingSystemImpl* owner)
      : RecordingDevice(p, c), owner_(owner) {
    // Keeps the system alive at least as long as the device, even if the caller releases the
    // system first, since the destructor still calls into it.
    owner_->AddRef();
  }

 protected:
  ~OwnedRecordingDevice() override {
    // Must come before Release, which may delete the system when this was its last reference.
    owner_->DeviceGone(this);
    owner_->Release();
  }

 private:
  RecordingSystemImpl* owner_;
};

Result RecordingSystemImpl::CreateDevice(uint32_t adapter, int32_t type, Window* focus, uint32_t,
                                         PresentParameters* params, Device** out) {
  if (!out || !params || adapter != 0 || type != DEVTYPE_HAL) return kErrInvalidCall;
  *out = nullptr;
  // Counts calls that passed the argument check above, including those that fail below. With
  // failCreateDevice at 2, calls 1 and 2 return kErrNotAvailable and the third goes on.
  ++createCalls_;
  if (createCalls_ <= config_.failCreateDevice) return kErrNotAvailable;
  // Success with *out left null, so that callers can be tested against a device that is missing
  // despite kOk.
  if (config_.nullDevice) return kOk;
  if (!focus && !params->deviceWindow) return kErrInvalidCall;
  // The size must be given explicitly; zero is not replaced by the window's size.
  if (params->backBufferWidth == 0 || params->backBufferHeight == 0) return kErrInvalidCall;
  last_ = new OwnedRecordingDevice(*params, config_.caps, this);
  last_->keepsBackBuffer = config_.keepsBackBuffer;
  *out = last_;
  return kOk;
}

System* MakeConfiguredSystem() {
  auto* s = new RecordingSystemImpl(g_config);
  g_lastSystem = s;
  return s;
}

}  // namespace

// The caller owns the first reference. A system made this way is not recorded in g_lastSystem, so
// LastRecordingSystem does not find it.
RecordingSystem* CreateRecordingSystem(const RecordingConfig& config) {
  return new RecordingSystemImpl(config);
}

void UseRecordingBackend(const RecordingConfig& config) {
  g_config = config;
  SetSystemFactory(&MakeConfiguredSystem);
}

// Adds no reference. Null before the factory has made a system and after the latest one is
// destroyed, even if an earlier one still lives.
RecordingSystem* LastRecordingSystem() { return g_lastSystem; }

}  // namespace gfx
