/*
 * Checks device calls, records state and counts references, then passes what remains to the
 * backend through the virtual On... and Do... hooks. Created objects start with one reference and
 * sit in objects_ until their destructor runs the backend's destroy hook and takes them out; bound
 * objects hold one more reference through Bind. The backend must call CreateImplicitSurfaces at
 * the end of its constructor and ShutDown at the start of its destructor, since the hooks reach
 * its overrides only while its own part exists. Draws pass CheckDraw first, may then be measured
 * by CountFill, and go on to DoDraw. The fill totals and the content change count are plain
 * globals shared by the devices of the process, with no locking.
 */
#include "engine/platform/gfx_core.h"

#include "engine/platform/gfx_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/log.h"

namespace gfx::core {

// A result longer than 199 characters is cut, because vsnprintf stops at the buffer size and still
// writes the terminator.
std::string Text(const char* fmt, ...) {
  char buf[200];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

namespace {

const char* PoolName(Pool p) {
  switch (p) {
    case POOL_DEFAULT:
      return "default";
    case POOL_MANAGED:
      return "managed";
    default:
      return "system memory";
  }
}

// ---- fill accounting

bool g_fillCounting = false;
// One set of totals for the whole process; it grows only while g_fillCounting is on and is emptied
// by TakeFillStats.
FillStats g_fill;

struct Pixel2 {
  double x, y;
};

// The area of a triangle cut to the rectangle [x1, x2) x [y1, y2) (Sutherland-Hodgman, then the
// shoelace sum).
double ClippedArea(const Pixel2 (&tri)[3], double x1, double y1, double x2, double y2) {
  // Cutting a convex polygon by one edge adds at most one corner, so a triangle cut by four edges
  // has at most 3 + 4 = 7; nine slots leave room to spare.
  std::array<Pixel2, 9> a{}, b{};
  int n = 3;
  for (int i = 0; i < 3; ++i) a[i] = tri[i];
  for (int edge = 0; edge < 4 && n > 0; ++edge) {
    const auto inside = [&](const Pixel2& p) {
      switch (edge) {
        case 0: return p.x >= x1;
        case 1: return p.x <= x2;
        case 2: return p.y >= y1;
        default: return p.y <= y2;
      }
    };
    const auto cross = [&](const Pixel2& p, const Pixel2& q) {
      // Called just for a p and q on different sides of the edge, so their coordinates differ and
      // the divisor is not zero. With x1 = 0, p.x = -10 and q.x = 30, t is 10 / 40 = 0.25 and the
      // new x is -10 + 0.25 * 40 = 0.
      const double t = edge == 0 ? (x1 - p.x) / (q.x - p.x)
                     : edge == 1 ? (x2 - p.x) / (q.x - p.x)
                     : edge == 2 ? (y1 - p.y) / (q.y - p.y)
                                 : (y2 - p.y) / (q.y - p.y);
      return Pixel2{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const Pixel2& p = a[i];
      const Pixel2& q = a[(i + 1) % n];
      const bool pin = inside(p), qin = inside(q);
      // A corner inside is kept before the crossing that follows it, so the output stays in order
      // around the polygon, which the shoelace sum needs. A polygon wholly outside leaves m at 0
      // and ends the outer loop.
      if (pin) b[m++] = p;
      if (pin != qin) b[m++] = cross(p, q);
    }
    n = m;
    a = b;
  }
  double twice = 0.0;
  for (int i = 0; i < n; ++i) {
    const Pixel2& p = a[i];
    const Pixel2& q = a[(i + 1) % n];
    twice += p.x * q.y - q.x * p.y;
  }
  // The sign of the sum depends on the winding, so it is dropped and both windings count alike.
  // Corners (0,0), (10,0), (0,10) give 0 + 100 + 0, an area of 50. With no corners left the result
  // is 0.
  return std::fabs(twice) * 0.5;
}

}  // namespace

void DeviceCore::CountCopy(int64_t pixels) {
  if (g_fillCounting) g_fill.copiedPixels += static_cast<double>(pixels);
}

void SetFillCounting(bool on) { g_fillCounting = on; }
bool FillCounting() { return g_fillCounting; }
FillStats TakeFillStats() {
  // Taking the totals also starts a new period. The back buffer size is carried over, so a period
  // in which nothing was drawn to the back buffer still reports the last known size.
  const FillStats taken = g_fill;
  g_fill = FillStats{};
  g_fill.backBufferWidth = taken.backBufferWidth;
  g_fill.backBufferHeight = taken.backBufferHeight;
  return taken;
}

}  // namespace gfx::core

namespace gfx {
namespace {
// Only ever goes up, so a caller compares two readings to learn whether something changed between
// them.
uint64_t g_contentChanges = 0;
}  // namespace
void NoteContentChange() { ++g_contentChanges; }
uint64_t ContentChanges() { return g_contentChanges; }
void SetFillCounting(bool on) { core::SetFillCounting(on); }
bool FillCounting() { return core::FillCounting(); }
FillStats TakeFillStats() { return core::TakeFillStats(); }
}  // namespace gfx

namespace gfx::core {

// ---- surfaces

CoreSurface::CoreSurface(DeviceCore* device, Kind k, const SurfaceDesc& d, CoreTexture* c)
    : kind(k), desc(d), container(c) {
  dev = device;
  pool = d.pool;
  // The device owns its implicit surfaces through backBuffer_ and autoDepth_, not through a
  // reference. Starting at 0 makes their count show just bindings and outside holders, which Reset
  // relies on to see who still has one.
  refs = (k == Kind::BackBuffer || k == Kind::AutoDepth) ? 0 : 1;
}

CoreSurface::~CoreSurface() {
  if (kind == Kind::TextureLevel) return;  // part of its texture
  if (dev) {
    // The hook runs while the object is still complete and its backend names are readable.
    // Implicit surfaces were never adopted, so there is nothing to forget for them. After ShutDown
    // dev is null and both steps are skipped, since the hook has already run.
    dev->ObjectDestroyed(this);
    if (!IsImplicit()) dev->Forget(this);
  }
}

uint32_t CoreSurface::AddRef() {
  // A level surface has no life of its own: its references are counted on the texture, so holding
  // the level keeps the texture and its pixels alive.
  if (container) return container->AddRef();
  return ++refs;
}

uint32_t CoreSurface::Release() {
  if (container) return container->Release();
  // An implicit surface can stand at 0 and still exist, so a further Release must not wrap the
  // unsigned count.
  if (refs == 0) return 0;
  // The new count is kept in a local because refs is gone once the object has deleted itself.
  const uint32_t r = --refs;
  if (r == 0 && !IsImplicit()) delete this;  // the device owns its implicit surfaces
  return r;
}

Device* CoreSurface::GetDevice() const { return dev; }

std::string CoreSurface::Describe() const {
  // The order must match CoreSurface::Kind, whose value is the index here.
  static const char* kinds[] = {"texture level", "depth surface", "back buffer", "depth buffer"};
  return Text("%s #%u %ux%u", kinds[static_cast<int>(kind)], serial, desc.width, desc.height);
}

// ---- textures

CoreTexture::CoreTexture(DeviceCore* device, const SurfaceDesc& d)
    : desc(d), level0(device, CoreSurface::Kind::TextureLevel, d, this) {
  dev = device;
  pool = d.pool;
  // A memory copy is kept for textures outside the default pool and for dynamic ones, but not for
  // render targets. Lockable() tests whether mem is empty, so this choice also decides whether
  // LockRect can succeed.
  const bool lockable = d.pool != POOL_DEFAULT || (d.usage & USAGE_DYNAMIC);
  if (lockable && !(d.usage & USAGE_RENDERTARGET)) {
    // Rows are packed without padding. A 64x32 texture with 4 bytes per pixel has a pitch of 256
    // and 8192 bytes in all.
    pitch = static_cast<int32_t>(d.width) * FormatBytes(d.format);
    mem.resize(static_cast<size_t>(pitch) * d.height);  // zeros
  }
}

CoreTexture::~CoreTexture() {
  level0.dev = nullptr;  // the level dies with the texture, without hooks of its own
  // Null when the device shut down first; ShutDown has then already run the destroy hook, so it
  // does not run twice.
  if (dev) {
    dev->ObjectDestroyed(this);
    dev->Forget(this);
  }
}

uint32_t CoreTexture::Release() {
  const uint32_t r = --refs;
  if (r == 0) delete this;
  return r;
}

Device* CoreTexture::GetDevice() const { return dev; }

// Levels other than 0 do not exist here and get a default description, as the return type leaves
// no room for an error.
SurfaceDesc CoreTexture::GetLevelDesc(uint32_t level) const {
  return level == 0 ? desc : SurfaceDesc{};
}

Result CoreTexture::LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags) {
  // One lock at a time: lockRect and lockFlags describe a single lock, and UnlockRect reads them
  // back.
  if (level != 0 || !out || !Lockable() || locked) return kErrInvalidCall;
  Rect r = rect ? *rect
                : Rect{0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
  // The right and bottom edges are exclusive, so the rectangle must hold at least one pixel and
  // may end exactly at the texture's width and height.
  if (r.x1 < 0 || r.y1 < 0 || r.x2 <= r.x1 || r.y2 <= r.y1 ||
      r.x2 > static_cast<int32_t>(desc.width) || r.y2 > static_cast<int32_t>(desc.height))
    return kErrInvalidCall;
  locked = true;
  lockRect = r;
  lockFlags = flags;
  out->pitch = pitch;
  // Points at the top left pixel of the rectangle, while the pitch stays that of the whole
  // texture. With a pitch of 256 and 4 bytes per pixel, a rectangle at x = 3, y = 2 starts at byte
  // 2 * 256 + 3 * 4 = 524.
  out->bits = mem.data() + static_cast<size_t>(r.y1) * pitch +
              static_cast<size_t>(r.x1) * FormatBytes(desc.format);
  return kOk;
}

Result CoreTexture::UnlockRect(uint32_t level) {
  if (level != 0 || !locked) return kErrInvalidCall;
  locked = false;
  // A read-only lock changed no pixels, so it neither counts as a content change nor causes an
  // upload. Otherwise the backend is told of the locked rectangle alone; writes outside it would
  // not be sent.
  if (dev && !(lockFlags & LOCK_READONLY)) {
    NoteContentChange();
    dev->TextureUnlocked(this, lockRect);
  }
  return kOk;
}

Result CoreTexture::GetSurfaceLevel(uint32_t level, Surface** out) {
  if (level != 0 || !out) return kErrInvalidCall;
  // The reference is taken on the texture, because level0 passes its own Release on to it. The
  // caller releases the surface as usual and the counts match.
  AddRef();
  *out = &level0;
  return kOk;
}

std::string CoreTexture::Describe() const {
  return Text("texture #%u %ux%u format %d %s pool", serial, desc.width, desc.height,
                static_cast<int>(desc.format), PoolName(pool));
}

// ---- buffers

CoreBuffer::CoreBuffer(DeviceCore* device, bool isIndex, uint32_t length, uint32_t u,
                       uint32_t fvfOrFmt, Pool p)
    : index(isIndex), usage(u), fvfOrFormat(fvfOrFmt), mem(length, 0) {
  // Unlike textures, buffers keep a zero-filled memory copy in every pool, so they can be locked
  // whatever the pool, and draws can be checked against its size.
  dev = device;
  pool = p;
}

CoreBuffer::~CoreBuffer() {
  if (dev) {
    dev->ObjectDestroyed(this);
    dev->Forget(this);
  }
}

uint32_t CoreBuffer::Release() {
  const uint32_t r = --refs;
  if (r == 0) delete this;
  return r;
}

Device* CoreBuffer::GetDevice() const { return dev; }

Result CoreBuffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) {
  // The offset is tested first so that the subtractions below cannot wrap. In a buffer of 100
  // bytes, offset 40 with size 0 locks the remaining 60, and size 61 is refused. Offset 100 with
  // size 0 gives an empty lock that succeeds.
  if (!out || locked || offset > mem.size()) return kErrInvalidCall;
  if (size == 0) size = static_cast<uint32_t>(mem.size()) - offset;
  if (size > mem.size() - offset) return kErrInvalidCall;
  locked = true;
  lockOffset = offset;
  lockSize = size;
  lockFlags = flags;
  *out = mem.data() + offset;
  return kOk;
}

Result CoreBuffer::Unlock() {
  if (!locked) return kErrInvalidCall;
  locked = false;
  // An empty or read-only lock has nothing to send to the backend.
  if (dev && !(lockFlags & LOCK_READONLY) && lockSize > 0) dev->BufferUnlocked(this);
  return kOk;
}

std::string CoreBuffer::Describe() const {
  return Text("%s buffer #%u of %zu bytes %s pool", index ? "index" : "vertex", serial,
                mem.size(), PoolName(pool));
}

// ---- device state

void DeviceState::SetDefaults() {
  // Everything starts at zero and just the other defaults are written below. RS_ZENABLE stays 0
  // here; the callers that make the implicit surfaces set it afterwards. Viewport, scissor and
  // bindings are not touched.
  std::memset(rs, 0, sizeof rs);
  rs[RS_FILLMODE] = FILL_SOLID;
  rs[RS_SHADEMODE] = SHADE_GOURAUD;
  rs[RS_ZWRITEENABLE] = 1;
  rs[RS_LASTPIXEL] = 1;
  rs[RS_SRCBLEND] = BLEND_ONE;
  rs[RS_DESTBLEND] = BLEND_ZERO;
  rs[RS_CULLMODE] = CULL_CCW;
  rs[RS_ZFUNC] = CMP_LESSEQUAL;
  rs[RS_ALPHAFUNC] = CMP_ALWAYS;
  rs[RS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[RS_CLIPPING] = 1;
  rs[RS_LIGHTING] = 1;
  rs[RS_COLORVERTEX] = 1;
  rs[RS_LOCALVIEWER] = 1;
  rs[RS_DIFFUSEMATERIALSOURCE] = MCS_COLOR1;
  rs[RS_SPECULARMATERIALSOURCE] = MCS_COLOR2;
  rs[RS_COLORWRITEENABLE] = 0x0F;
  rs[RS_BLENDOP] = BLENDOP_ADD;
  for (uint32_t s = 0; s < kStageCount; ++s) {
    std::memset(tss[s], 0, sizeof tss[s]);
    // Only stage 0 is active at first; the later stages are disabled until a program sets them.
    tss[s][TSS_COLOROP] = s == 0 ? TOP_MODULATE : TOP_DISABLE;
    tss[s][TSS_COLORARG1] = TA_TEXTURE;
    tss[s][TSS_COLORARG2] = TA_CURRENT;
    tss[s][TSS_ALPHAOP] = s == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
    tss[s][TSS_ALPHAARG1] = TA_TEXTURE;
    tss[s][TSS_ALPHAARG2] = TA_CURRENT;
    // Each stage reads the texture coordinate set of its own number.
    tss[s][TSS_TEXCOORDINDEX] = s;
    tss[s][TSS_RESULTARG] = TA_CURRENT;
    std::memset(samp[s], 0, sizeof samp[s]);
    samp[s][SAMP_ADDRESSU] = samp[s][SAMP_ADDRESSV] = samp[s][SAMP_ADDRESSW] = TADDRESS_WRAP;
    samp[s][SAMP_MAGFILTER] = samp[s][SAMP_MINFILTER] = TEXF_POINT;
    samp[s][SAMP_MIPFILTER] = TEXF_NONE;
  }
  world = view = projection = Matrix::Identity();
  fvf = 0;
}

// ---- device

DeviceCore::DeviceCore(const PresentParameters& params, const Caps& caps)
    : params_(params), caps_(caps) {
  // No hook may be called from here: during this constructor a virtual call would reach the empty
  // versions in DeviceCore, not the backend's.
  state_.SetDefaults();
  NoteContentChange();
}

DeviceCore::~DeviceCore() = default;

uint32_t DeviceCore::Release() {
  const uint32_t r = --refs_;
  if (r == 0) delete this;
  return r;
}

void DeviceCore::CreateImplicitSurfaces() {
  MakeImplicitSurfaces();
  // Depth testing starts on exactly when the device made its own depth surface. It has to follow
  // SetDefaults, which clears it.
  state_.rs[RS_ZENABLE] = params_.enableAutoDepthStencil ? 1 : 0;
}

// Makes the surfaces, binds them and sets viewport and scissor to the full back buffer. The
// surfaces stay in place even when a hook reports failure; the result just says whether both hooks
// succeeded.
bool DeviceCore::MakeImplicitSurfaces() {
  SurfaceDesc bb;
  bb.format = params_.backBufferFormat == FMT_UNKNOWN ? FMT_X8R8G8B8 : params_.backBufferFormat;
  bb.usage = USAGE_RENDERTARGET;
  bb.width = params_.backBufferWidth;
  bb.height = params_.backBufferHeight;
  backBuffer_ = new CoreSurface(this, CoreSurface::Kind::BackBuffer, bb, nullptr);
  backBuffer_->serial = nextSerial_++;
  bool ok = OnCreateSurface(backBuffer_);
  if (params_.enableAutoDepthStencil) {
    SurfaceDesc ds = bb;
    ds.format = params_.autoDepthStencilFormat;
    ds.usage = USAGE_DEPTHSTENCIL;
    autoDepth_ = new CoreSurface(this, CoreSurface::Kind::AutoDepth, ds, nullptr);
    autoDepth_->serial = nextSerial_++;
    // The hook stands before ok in the condition so that it runs even if the back buffer's hook
    // failed.
    ok = OnCreateSurface(autoDepth_) && ok;
  }
  // Binding raises the count of an implicit surface from 0 to 1. Without an automatic depth
  // surface autoDepth_ is null and the depth slot stays empty.
  Bind(state_.renderTarget, backBuffer_);
  Bind(state_.depthStencil, autoDepth_);
  state_.viewport = Viewport{0, 0, bb.width, bb.height, 0.0f, 1.0f};
  state_.scissor = Rect{0, 0, static_cast<int32_t>(bb.width), static_cast<int32_t>(bb.height)};
  return ok;
}

// Deletes without looking at the reference count, so the bindings must be dropped first or state_
// would keep pointers to freed surfaces.
void DeviceCore::FreeImplicitSurfaces() {
  for (CoreSurface** s : {&backBuffer_, &autoDepth_}) {
    if (!*s) continue;
    delete *s;  // runs the backend's hook
    *s = nullptr;
  }
}

void DeviceCore::ShutDown() {
  // Must come before the loop below: dropping a binding can delete an object, whose destructor
  // erases it from objects_ and still needs the device.
  DropBindings();
  FreeImplicitSurfaces();
  if (!objects_.empty())
    kqLog("gfx", "device released with %zu objects alive", objects_.size());
  for (CoreObject* o : objects_) {
    if (auto* t = dynamic_cast<CoreTexture*>(o)) OnDestroyTexture(t);
    else if (auto* b = dynamic_cast<CoreBuffer*>(o)) OnDestroyBuffer(b);
    else if (auto* s = dynamic_cast<CoreSurface*>(o)) OnDestroySurface(s);
    // The object itself is not deleted, because its holders still own references. With dev null,
    // its later destructor calls neither the backend nor the device.
    o->dev = nullptr;
  }
  objects_.clear();
}

// objects_ holds plain pointers and no references, so it does not keep objects alive. Serials come
// from the same counter as those of the implicit surfaces.
void DeviceCore::Adopt(CoreObject* object) {
  object->serial = nextSerial_++;
  objects_.insert(object);
}

void DeviceCore::Forget(CoreObject* object) { objects_.erase(object); }

// Binding the same object again leaves its count alone. The new reference is taken before the old
// one is given up, and the slot is changed before Release, because Release may delete the old
// object and run a backend hook that can look at the state.
template <class T>
void DeviceCore::Bind(T*& slot, T* object) {
  if (slot == object) return;
  if (object) object->AddRef();
  T* old = slot;
  slot = object;
  if (old) old->Release();
}

void DeviceCore::DropBindings() {
  Bind(state_.stream, static_cast<CoreBuffer*>(nullptr));
  Bind(state_.indices, static_cast<CoreBuffer*>(nullptr));
  for (auto& t : state_.textures) Bind(t, static_cast<CoreTexture*>(nullptr));
  Bind(state_.renderTarget, static_cast<CoreSurface*>(nullptr));
  Bind(state_.depthStencil, static_cast<CoreSurface*>(nullptr));
}

Result DeviceCore::TestCooperativeLevel() {
  // State 1 also makes Reset fail; state 2 lets Reset try. Only a successful Reset brings the
  // device back to 0.
  return lost_ == 0 ? kOk : lost_ == 1 ? kErrDeviceLost : kErrDeviceNotReset;
}

void DeviceCore::SimulateLoss(bool resettable) { lost_ = resettable ? 2 : 1; }

Result DeviceCore::Reset(const PresentParameters& params) {
  if (lost_ == 1) return kErrDeviceLost;
  // The device's own references go first, so whatever count remains belongs to the program.
  // Objects held by a binding alone are deleted here and cannot block the reset.
  DropBindings();
  bool clean = true;
  for (CoreSurface* s : {backBuffer_, autoDepth_})
    if (s && s->refs > 0) {
      kqLog("gfx", "reset refused: the %s is still referenced", s->Describe().c_str());
      clean = false;
    }
  // The loops run to the end instead of stopping at the first hit, so the log names each object
  // that stands in the way.
  for (CoreObject* o : objects_)
    if (o->pool == POOL_DEFAULT) {
      kqLog("gfx", "reset refused: %s is still alive", o->Describe().c_str());
      clean = false;
    }
  if (!clean) {
    // After a refusal just the implicit surfaces are bound again. The stream, indices and textures
    // stay empty, so the program must set them again before it draws.
    Bind(state_.renderTarget, backBuffer_);
    Bind(state_.depthStencil, autoDepth_);
    return kErrInvalidCall;
  }
  // The bindings are already gone, so the old surfaces can be freed. New parameters and default
  // states come next, since MakeImplicitSurfaces reads the one and sets viewport and scissor after
  // the other; OnReset then finds the finished state.
  FreeImplicitSurfaces();
  NoteContentChange();
  params_ = params;
  state_.SetDefaults();
  ++stateChanges_;
  const bool ok = MakeImplicitSurfaces();
  state_.rs[RS_ZENABLE] = params_.enableAutoDepthStencil ? 1 : 0;
  inScene_ = false;
  OnReset();
  // On this path lost_ keeps its value, so a device that was lost still reports that it needs a
  // reset.
  if (!ok) return kErrOutOfVideoMemory;
  lost_ = 0;
  return kOk;
}

Result DeviceCore::BeginScene() {
  if (inScene_) return kErrInvalidCall;
  inScene_ = true;
  return kOk;
}

Result DeviceCore::EndScene() {
  if (!inScene_) return kErrInvalidCall;
  inScene_ = false;
  return kOk;
}

Result DeviceCore::Present() {
  // A scene must be closed before its picture is shown. The same rule holds for PresentPart.
  if (inScene_) return kErrInvalidCall;
  if (lost_) return kErrDeviceLost;
  DoPresent();
  return kOk;
}

Result DeviceCore::PresentPart(uint32_t count, const Rect* rects) {
  if (inScene_ || (count > 0 && !rects)) return kErrInvalidCall;
  if (lost_) return kErrDeviceLost;
  const auto w = static_cast<int32_t>(backBuffer_->desc.width), h = static_cast<int32_t>(backBuffer_->desc.height);
  std::vector<Rect> cut;
  for (uint32_t i = 0; i < count; ++i) {
    const Rect& r = rects[i];
    // Cuts the part to the back buffer; parts with nothing left are dropped. At 800x600, {-10, 20,
    // 50, 700} becomes {0, 20, 50, 600}. If no part remains, or count is 0, the call succeeds
    // without reaching the backend.
    const Rect c{std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, w), std::min(r.y2, h)};
    if (c.x2 > c.x1 && c.y2 > c.y1) cut.push_back(c);
  }
  if (!cut.empty()) DoPresentPart(cut);
  return kOk;
}

Rect DeviceCore::DrawArea() const {
  const Viewport& vp = state_.viewport;
  Rect area{static_cast<int32_t>(vp.x), static_cast<int32_t>(vp.y), static_cast<int32_t>(vp.x + vp.width),
            static_cast<int32_t>(vp.y + vp.height)};
  if (state_.rs[RS_SCISSORTESTENABLE]) {
    const Rect& s = state_.scissor;
    area = Rect{std::max(area.x1, s.x1), std::max(area.y1, s.y1), std::min(area.x2, s.x2), std::min(area.y2, s.y2)};
    // Where viewport and scissor do not meet, the edges come out reversed and are closed to an
    // empty area. A viewport from 0 to 100 and a scissor from 200 to 300 give x1 = 200, x2 = 100,
    // and x2 becomes 200.
    if (area.x2 < area.x1) area.x2 = area.x1;
    if (area.y2 < area.y1) area.y2 = area.y1;
  }
  return area;
}

Result DeviceCore::Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z,
                         uint32_t stencil) {
  if ((count > 0 && !rects) || !state_.renderTarget) return kErrInvalidCall;
  if ((flags & CLEAR_ZBUFFER) && !state_.depthStencil) return kErrInvalidCall;
  // A lost device accepts the call and does nothing, as the draws do, so a program can finish its
  // frame and learn of the loss from Present. The arguments are checked before that.
  if (lost_) return kOk;
  const Rect view = DrawArea();
  std::vector<Rect> cut;
  auto add = [&](const Rect& r) {
    Rect c{std::max(r.x1, view.x1), std::max(r.y1, view.y1), std::min(r.x2, view.x2),
           std::min(r.y2, view.y2)};
    if (c.x2 > c.x1 && c.y2 > c.y1) cut.push_back(c);
  };
  // No rectangles means the whole draw area; given ones are cut to it, so a clear does not reach
  // outside viewport or scissor.
  if (count == 0) add(view);
  for (uint32_t i = 0; i < count; ++i) add(rects[i]);
  if (!cut.empty()) DoClear(cut, flags, argb, z, stencil);
  return kOk;
}

Result DeviceCore::SetViewport(const Viewport& vp) {
  // The viewport must fit the target bound now, which is why SetRenderTarget replaces it whenever
  // the target is set.
  const SurfaceDesc& rt = state_.renderTarget->desc;
  if (vp.width == 0 || vp.height == 0 || vp.x + vp.width > rt.width ||
      vp.y + vp.height > rt.height || vp.minZ < 0.0f || vp.maxZ > 1.0f || vp.minZ > vp.maxZ)
    return kErrInvalidCall;
  state_.viewport = vp;
  ++stateChanges_;
  return kOk;
}

Result DeviceCore::SetScissorRect(const Rect& rect) {
  // An empty rectangle is allowed, and so is one reaching past the target, since DrawArea cuts it
  // to the viewport.
  if (rect.x2 < rect.x1 || rect.y2 < rect.y1) return kErrInvalidCall;
  state_.scissor = rect;
  ++stateChanges_;
  return kOk;
}

Result DeviceCore::SetTransform(uint32_t state, const Matrix& m) {
  // Counted even if the state turns out to be unknown. An extra count costs a backend at most a
  // chance to join two draws.
  ++stateChanges_;
  switch (state) {
    case TS_WORLD:
      state_.world = m;
      return kOk;
    case TS_VIEW:
      state_.view = m;
      return kOk;
    case TS_PROJECTION:
      state_.projection = m;
      return kOk;
    default:
      return kErrInvalidCall;
  }
}

Matrix DeviceCore::GetTransform(uint32_t state) const {
  switch (state) {
    case TS_WORLD:
      return state_.world;
    case TS_VIEW:
      return state_.view;
    case TS_PROJECTION:
      return state_.projection;
    default:
      return Matrix::Identity();
  }
}

Result DeviceCore::SetRenderState(uint32_t state, uint32_t value) {
  // The state is used directly as an array index, so the bound matters; the value is stored as it
  // comes. Setting the value already held counts as a change too.
  if (state >= kRenderStateCount) return kErrInvalidCall;
  state_.rs[state] = value;
  ++stateChanges_;
  return kOk;
}

uint32_t DeviceCore::GetRenderState(uint32_t state) const {
  return state < kRenderStateCount ? state_.rs[state] : 0;
}

Result DeviceCore::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  if (stage >= kStageCount || type >= kTextureStageStateCount) return kErrInvalidCall;
  state_.tss[stage][type] = value;
  ++stateChanges_;
  return kOk;
}

uint32_t DeviceCore::GetTextureStageState(uint32_t stage, uint32_t type) const {
  return stage < kStageCount && type < kTextureStageStateCount ? state_.tss[stage][type] : 0;
}

Result DeviceCore::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
  if (sampler >= kStageCount || type >= kSamplerStateCount) return kErrInvalidCall;
  state_.samp[sampler][type] = value;
  ++stateChanges_;
  return kOk;
}

uint32_t DeviceCore::GetSamplerState(uint32_t sampler, uint32_t type) const {
  return sampler < kStageCount && type < kSamplerStateCount ? state_.samp[sampler][type] : 0;
}

Result DeviceCore::SetTexture(uint32_t stage, Texture* texture) {
  if (stage >= kStageCount) return kErrInvalidCall;
  // A null texture empties the stage and releases what was bound there.
  Bind(state_.textures[stage], AsCore(texture));
  if (stage != 0) ++stateChanges_;
  return kOk;
}

Result DeviceCore::SetFVF(uint32_t fvf) {
  // A vertex format without a size is refused, so the stored one is either usable or the initial
  // 0, which CheckDraw rejects.
  if (FvfSize(fvf) == 0) return kErrInvalidCall;
  state_.fvf = fvf;
  ++stateChanges_;
  return kOk;
}

// Just the fixed pipeline exists here, so clearing the shader succeeds and setting one fails.
Result DeviceCore::SetVertexShader(void* shader) { return shader ? kErrInvalidCall : kOk; }

Result DeviceCore::SetStreamSource(uint32_t stream, VertexBuffer* vb, uint32_t offset,
                                   uint32_t stride) {
  // A null buffer unbinds the stream whatever offset and stride are given. With a buffer, the
  // offset may equal its length, but then no vertex fits and CheckDraw refuses the draws.
  if (stream != 0 || (vb && (offset > vb->GetLength() || stride == 0))) return kErrInvalidCall;
  Bind(state_.stream, vb ? AsCore(vb) : nullptr);
  state_.streamOffset = offset;
  state_.streamStride = stride;
  ++stateChanges_;
  return kOk;
}

Result DeviceCore::SetIndices(IndexBuffer* ib) {
  Bind(state_.indices, ib ? AsCore(ib) : nullptr);
  ++stateChanges_;
  return kOk;
}

Result DeviceCore::CheckDraw(int32_t type, uint64_t vertexEnd, uint32_t primitiveCount) const {
  // Asking for the vertices of one primitive tells whether the type is known at all; 0 means it is
  // not.
  if (!inScene_ || primitiveCount == 0 || PrimitiveVertexCount(type, 1) == 0) return kErrInvalidCall;
  const CoreBuffer* vb = state_.stream;
  const int size = FvfSize(state_.fvf);
  // The stride must cover a whole vertex, which also keeps the division below from dividing by
  // zero. A buffer still locked cannot be drawn from.
  if (!vb || size == 0 || state_.streamStride < static_cast<uint32_t>(size) || vb->locked)
    return kErrInvalidCall;
  const uint64_t bytes = vb->mem.size();
  // Counts how many whole strides fit behind the offset, which avoids a product that could
  // overflow. With 1000 bytes, offset 40 and stride 24, 960 / 24 = 40 vertices fit, so a vertexEnd
  // of 40 passes and 41 is refused.
  if (state_.streamOffset > bytes || vertexEnd > (bytes - state_.streamOffset) / state_.streamStride)
    return kErrInvalidCall;
  return kOk;
}

Result DeviceCore::DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) {
  const uint32_t n = static_cast<uint32_t>(PrimitiveVertexCount(type, static_cast<int>(primitiveCount)));
  // The sum is made in 64 bits, so a large start vertex cannot wrap round to a small,
  // valid-looking end.
  const Result r = CheckDraw(type, uint64_t{startVertex} + n, primitiveCount);
  if (Failed(r)) {
    kqLog("gfx", "draw refused: %d primitives of type %d from vertex %u", primitiveCount, type,
          startVertex);
    return r;
  }
  // Tested after the checks, so a wrong draw is still logged and refused on a lost device, while a
  // valid one is skipped with success.
  if (lost_) return kOk;
  const DrawCall call{type, static_cast<int32_t>(startVertex), 0, n, false, startVertex, n};
  if (g_fillCounting) CountFill(call);
  DoDraw(call);
  return kOk;
}

Result DeviceCore::DrawIndexedPrimitive(int32_t type, int32_t baseVertex, uint32_t minIndex,
                                        uint32_t numVertices, uint32_t startIndex,
                                        uint32_t primitiveCount) {
  const uint32_t n = static_cast<uint32_t>(PrimitiveVertexCount(type, static_cast<int>(primitiveCount)));
  // A negative base is refused before the cast, which would turn it into a huge vertex number. The
  // range checked is the one the caller names with minIndex and numVertices, moved by the base.
  Result r = baseVertex < 0 ? kErrInvalidCall
                            : CheckDraw(type, uint64_t{static_cast<uint32_t>(baseVertex)} + minIndex + numVertices,
                                        primitiveCount);
  // An index takes 2 bytes, as CreateIndexBuffer accepts 16-bit indices only. A buffer of 36 bytes
  // holds 18, so starting at 6 with 12 indices just fits and starting at 7 does not.
  if (!Failed(r) && (!state_.indices || state_.indices->locked ||
                     (uint64_t{startIndex} + n) * 2 > state_.indices->mem.size()))
    r = kErrInvalidCall;
  if (Failed(r)) {
    kqLog("gfx", "indexed draw refused: %d primitives of type %d from index %u", primitiveCount,
          type, startIndex);
    return r;
  }
  if (lost_) return kOk;
  const DrawCall call{type, baseVertex, startIndex, n, true, static_cast<uint32_t>(baseVertex) + minIndex,
                      numVertices};
  if (g_fillCounting) CountFill(call);
  DoDraw(call);
  return kOk;
}

// Sums the area of each triangle inside the draw area. Culling and depth are not considered, and
// overlapping triangles count once each, so the total can exceed the size of the target.
void DeviceCore::CountFill(const DrawCall& call) const {
  if (call.type != PT_TRIANGLELIST && call.type != PT_TRIANGLESTRIP && call.type != PT_TRIANGLEFAN) return;
  const CoreBuffer* vb = state_.stream;
  const uint16_t* indices =
      call.indexed ? reinterpret_cast<const uint16_t*>(state_.indices->mem.data()) + call.startIndex : nullptr;
  // Positions are row vectors multiplied from the left, so the world matrix comes first and the
  // projection last.
  const Matrix m = state_.world * state_.view * state_.projection;
  const Viewport& vp = state_.viewport;
  const Rect area = DrawArea();
  const size_t bytes = vb->mem.size();
  // The pixel position of the k-th vertex of the draw; false when it cannot be placed.
  const auto place = [&](uint32_t k, Pixel2* out) {
    const uint64_t vertex = static_cast<uint64_t>(call.base) + (indices ? indices[k] : k);
    const uint64_t at = state_.streamOffset + vertex * state_.streamStride;
    // The 12 bytes are the three position floats at the start of a vertex. An index is whatever
    // the buffer holds, so each vertex is checked against the end of the buffer before it is read.
    if (at + 12 > bytes) return false;
    float p[3];
    std::memcpy(p, vb->mem.data() + at, sizeof p);
    const float x = p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0];
    const float y = p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1];
    const float w = p[0] * m.m[0][3] + p[1] * m.m[1][3] + p[2] * m.m[2][3] + m.m[3][3];
    // A point at or behind the eye has no usable pixel position; written this way the test also
    // rejects a w that is not a number. Otherwise x / w = 0 in a viewport 800 wide at x = 0 lands
    // at 400, and y / w = 1 lands on the top edge, since pixel rows grow downward.
    if (!(w > 0.0f)) return false;
    *out = Pixel2{vp.x + (x / w + 1.0) * 0.5 * vp.width, vp.y + (1.0 - y / w) * 0.5 * vp.height};
    return true;
  };
  // Twelve vertices make 4 triangles as a list and 10 as a strip or fan. The test for 3 keeps the
  // unsigned subtraction from wrapping.
  const uint32_t triangles = call.type == PT_TRIANGLELIST ? call.count / 3 : (call.count >= 3 ? call.count - 2 : 0);
  double covered = 0.0;
  for (uint32_t t = 0; t < triangles; ++t) {
    uint32_t k[3];
    // Every second triangle of a strip has reversed winding, which needs no correction because
    // ClippedArea ignores the sign.
    if (call.type == PT_TRIANGLELIST) k[0] = 3 * t, k[1] = 3 * t + 1, k[2] = 3 * t + 2;
    else if (call.type == PT_TRIANGLESTRIP) k[0] = t, k[1] = t + 1, k[2] = t + 2;
    else k[0] = 0, k[1] = t + 1, k[2] = t + 2;
    Pixel2 tri[3];
    // A triangle with a corner that cannot be placed is left out whole, not cut at the eye plane.
    if (place(k[0], &tri[0]) && place(k[1], &tri[1]) && place(k[2], &tri[2]))
      covered += ClippedArea(tri, area.x1, area.y1, area.x2, area.y2);
  }
  ++g_fill.draws;
  // Pixels drawn to the back buffer and to other targets are kept apart, and the size recorded is
  // that of the back buffer.
  if (state_.renderTarget == backBuffer_) {
    g_fill.backBufferPixels += covered;
    g_fill.backBufferWidth = backBuffer_->desc.width;
    g_fill.backBufferHeight = backBuffer_->desc.height;
  } else {
    g_fill.targetPixels += covered;
  }
}

Result DeviceCore::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                 Format format, Pool pool, Texture** out) {
  if (!out) return kErrInvalidCall;
  *out = nullptr;
  // Render targets must be in the default pool with 4 bytes per pixel, and dynamic textures may
  // not be managed. For levels both 0 and 1 are accepted and give a single level.
  const bool rt = usage & USAGE_RENDERTARGET;
  if (width == 0 || height == 0 || width > caps_.maxTextureWidth ||
      height > caps_.maxTextureHeight || levels > 1 || FormatBytes(format) == 0 ||
      format == FMT_R8G8B8 || (rt && (pool != POOL_DEFAULT || FormatBytes(format) != 4)) ||
      ((usage & USAGE_DYNAMIC) && pool == POOL_MANAGED))
    return kErrInvalidCall;
  SurfaceDesc d;
  d.format = format;
  d.usage = usage;
  d.pool = pool;
  d.width = width;
  d.height = height;
  auto* t = new CoreTexture(this, d);
  // Adopted before the hook, so a failure can be undone by a plain Release: the destructor runs
  // the destroy hook and forgets the object. The destroy hook must therefore cope with a texture
  // that was not fully made.
  Adopt(t);
  t->level0.serial = t->serial;
  if (!OnCreateTexture(t)) {
    t->Release();
    return kErrOutOfVideoMemory;
  }
  *out = t;
  return kOk;
}

Result DeviceCore::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                      VertexBuffer** out) {
  if (!out) return kErrInvalidCall;
  *out = nullptr;
  if (length == 0) return kErrInvalidCall;
  auto* b = new CoreBuffer(this, false, length, usage, fvf, pool);
  Adopt(b);
  if (!OnCreateBuffer(b)) {
    b->Release();
    return kErrOutOfVideoMemory;
  }
  *out = b;
  return kOk;
}

Result DeviceCore::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                     IndexBuffer** out) {
  if (!out) return kErrInvalidCall;
  *out = nullptr;
  if (length == 0 || format != FMT_INDEX16) return kErrInvalidCall;
  // The fvfOrFormat slot holds the index format here and the vertex format in a vertex buffer. A
  // failed hook is undone by Release, as for textures.
  auto* b = new CoreBuffer(this, true, length, usage, format, pool);
  Adopt(b);
  if (!OnCreateBuffer(b)) {
    b->Release();
    return kErrOutOfVideoMemory;
  }
  *out = b;
  return kOk;
}

Result DeviceCore::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                             bool /*discard*/, Surface** out) {
  if (!out) return kErrInvalidCall;
  *out = nullptr;
  // D16 is the one depth format offered, and the discard argument has no effect.
  if (width == 0 || height == 0 || format != FMT_D16) return kErrInvalidCall;
  SurfaceDesc d;
  d.format = format;
  d.usage = USAGE_DEPTHSTENCIL;
  d.width = width;
  d.height = height;
  auto* s = new CoreSurface(this, CoreSurface::Kind::DepthStencil, d, nullptr);
  Adopt(s);
  if (!OnCreateSurface(s)) {
    s->Release();
    return kErrOutOfVideoMemory;
  }
  *out = s;
  return kOk;
}

Result DeviceCore::SetRenderTarget(uint32_t index, Surface* surface) {
  CoreSurface* s = surface ? AsCore(surface) : nullptr;
  // A null target is refused, so this call cannot leave the device without one. A texture level
  // qualifies if its texture was made as a render target.
  if (index != 0 || !s || !s->IsColour() || !(s->desc.usage & USAGE_RENDERTARGET))
    return kErrInvalidCall;
  Bind(state_.renderTarget, s);
  // Viewport and scissor are set to the full new target, so a program that wants a smaller area
  // must set it after this call.
  state_.viewport = Viewport{0, 0, s->desc.width, s->desc.height, 0.0f, 1.0f};
  state_.scissor = Rect{0, 0, static_cast<int32_t>(s->desc.width), static_cast<int32_t>(s->desc.height)};
  ++stateChanges_;
  return kOk;
}

Result DeviceCore::GetRenderTarget(uint32_t index, Surface** out) {
  if (index != 0 || !out || !state_.renderTarget) return kErrNotFound;
  // The caller gets a reference of its own and must release it; one kept on the back buffer makes
  // Reset refuse.
  state_.renderTarget->AddRef();
  *out = state_.renderTarget;
  return kOk;
}

Result DeviceCore::SetDepthStencilSurface(Surface* surface) {
  CoreSurface* s = surface ? AsCore(surface) : nullptr;
  // Null is allowed and unbinds the depth surface; a Clear that asks for depth is then refused.
  if (s && s->IsColour()) return kErrInvalidCall;
  Bind(state_.depthStencil, s);
  ++stateChanges_;
  return kOk;
}

Result DeviceCore::GetDepthStencilSurface(Surface** out) {
  if (!out) return kErrInvalidCall;
  *out = state_.depthStencil;
  if (!*out) return kErrNotFound;
  state_.depthStencil->AddRef();
  return kOk;
}

Result DeviceCore::GetBackBuffer(Surface** out) {
  if (!out || !backBuffer_) return kErrInvalidCall;
  backBuffer_->AddRef();
  *out = backBuffer_;
  return kOk;
}

Result DeviceCore::ReadPixels(Surface* surface, std::vector<uint32_t>* argb) {
  CoreSurface* s = surface ? AsCore(surface) : nullptr;
  // Textures that are not render targets are refused here; for the rest, a backend without its own
  // DoReadPixels answers kErrNotAvailable.
  if (!s || !argb || !s->IsColour() || !(s->desc.usage & USAGE_RENDERTARGET))
    return kErrInvalidCall;
  return DoReadPixels(s, argb);
}

}  // namespace gfx::core
