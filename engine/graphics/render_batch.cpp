/*
 * Collects quads, lines and triangles in a vertex buffer used as a ring and joins neighbours with
 * equal state into one draw call. The drawing functions build vertices, get room from Reserve and
 * add them with Commit; grBatchFlush draws the pending run when its key changes, a limit is
 * reached, a strip ends or the world matrix is set. Device state passes through a per-frame cache,
 * so the buffers must exist and grBatchStartFrame must have run before a frame draws. During a
 * probe the vertices and their key go to the frame probe and not to the device.
 */
#include "engine/graphics/render_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/graphics/base_texture.h"
#include "engine/graphics/frame_probe.h"
#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx.h"
#include "runtime/log.h"

// The values are the address modes (stage 0 u, v, then stage 1 u, v), the stage 0 alpha and colour
// operations, the stage 1 colour operation, the blend byte and the write mask. ApplyBlock splits a
// blend of 0x65 into source factor 5 and destination factor 6.
const GrStateBlock kGrBatchDefaultBlock = {{1, 1, 0, 0}, 1, 1, 1, 0x65, 0x0F};
// Blend 0 turns blending off. grBatchStartFrame records this block as the last one applied, so a
// first batch with blend 0x65 differs from it and is applied in full.
const GrStateBlock kGrFrameStartBlock = {{1, 1, 0, 0}, 1, 1, 1, 0x00, 0x0F};
const GrStateBlock kGrStretchedSpriteBlock = {{1, 1, 0, 0}, 2, 2, 1, 0x65, 0x0F};

// Takes colour from argument 2 of stage 0, which grBatchStartFrame sets to the vertex colour, so
// no texture is needed. Opaque and translucent colours give different alpha operations, so a fill
// of 0x80FF0000 does not join a pending fill of 0xFFFF0000.
GrStateBlock grFillBlock(uint32_t argb) {
  const uint8_t alphaOp = (argb >> 24) < 255 ? gfx::TOP_SELECTARG2 : gfx::TOP_DISABLE;
  return GrStateBlock{{1, 1, 0, 0}, alphaOp, gfx::TOP_SELECTARG2, gfx::TOP_DISABLE, 0x65, 0x0F};
}

int32_t grSinTable[1024];
int32_t grCosTable[1024];
int32_t grAtanTable[1024];

// Entry k belongs to the angle 2 * pi * k / 1024, scaled by 4096 and cut toward zero: entry 256 is
// a quarter turn, with sine 4096 and cosine 0. The arctangent table takes the same radian value as
// its argument, so its index is not a ratio.
void grInitTrigTables() {
  const float pi = 3.1415927f;
  for (int k = 0; k < 1024; ++k) {
    const float a = static_cast<float>(2 * k) * pi / 1024.0f;
    grSinTable[k] = static_cast<int32_t>(4096.0f * static_cast<float>(std::sin(static_cast<double>(a))));
    grCosTable[k] = static_cast<int32_t>(4096.0f * static_cast<float>(std::cos(static_cast<double>(a))));
    grAtanTable[k] = static_cast<int32_t>(4096.0f * static_cast<float>(std::atan(static_cast<double>(a))));
  }
}

namespace {

using gfx::Device;

constexpr int kStreamCapacity = kGrBatchVertices;
// Counted in quads: each has six entries in the index buffer and four vertices in the stream.
constexpr int kQuadIndexCount = 512;
// States numbered from here up bypass the cache and reach the device on every call.
constexpr uint32_t kCachedRenderStates = 172;

// One vertex stream: the dynamic buffer filled as a ring.
struct Stream {
  int stride;
  uint32_t fvf;
  // The vertices from first up to write are the pending draw; the two are equal when nothing is
  // pending.
  int first = 0;  // first vertex of the pending draw
  int write = 0;  // next free vertex
  int capacity = kStreamCapacity;
  // Set between Reserve and Commit, so that grBatchReleaseBuffers can tell whether it must unlock
  // before releasing.
  void* locked = nullptr;
  gfx::VertexBuffer* vb = nullptr;
};

struct CRenderBatch {
  int kind = 0;  // 1: the 28-byte stream, 2: the 36-byte stream; 0: nothing pending
  int32_t primitive = 0;
  GrStateBlock block = kGrBatchDefaultBlock;
  // Held without taking a reference here; a texture has to stay alive until the batch naming it is
  // flushed or reset.
  CBaseTexture* textures[2] = {nullptr, nullptr};
  Stream streams[2] = {{28, kFvfXYZDST1}, {36, kFvfXYZDST2}};
  gfx::IndexBuffer* spareIndices = nullptr;
  gfx::IndexBuffer* quadIndices = nullptr;
  // Counts quads, not triangles, when the primitive is kGrQuadList; the flush doubles it.
  int pendingPrimitives = 0;
  int pendingVertices = 0;
};

CRenderBatch g_batch;

// What the device was last sent in this frame.
struct StateCache {
  uint32_t rs[kCachedRenderStates];
  uint32_t tss[gfx::kStageCount][gfx::kTextureStageStateCount];
  // Compared as a whole before ApplyBlock, which also spares the sampler calls that have no cache
  // of their own.
  GrStateBlock lastBlock;
  uint32_t fvf;
  gfx::VertexBuffer* stream;
  gfx::Texture* textures[2];
};
StateCache g_cache;

GrSpriteAccess g_sprites = {nullptr, nullptr};

// The engine's own copy of the world transform; pushes, products and grGetWorldMatrix work from it
// and do not ask the device.
float g_world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A probed frame's draw is written here, its key beside it, and handed to the probe (frame_probe.h).
sVertexXYZDST2 g_probeVertices[kStreamCapacity];
// Reserve fills it and Commit reads it back, so no other Reserve may come between the two.
uintptr_t g_probeKey[14];
float g_stack[16][16];
int g_depth = 0;

Device* Dev() { return grGetDevice(); }

// Null stays null, which unbinds the stage at the flush.
gfx::Texture* DeviceTextureOf(CBaseTexture* t) { return t ? t->DeviceTexture() : nullptr; }

// Sends a block's state to the device. Operations and blend states go through the cache, so just
// the changed ones are sent; the four sampler calls are repeated each time.
void ApplyBlock(Device* d, const GrStateBlock& b) {
  using namespace gfx;
  grSetTextureStageStateCached(0, TSS_COLOROP, b.colorOp0);
  grSetTextureStageStateCached(0, TSS_ALPHAOP, b.alphaOp0);
  grSetTextureStageStateCached(1, TSS_COLOROP, b.colorOp1);
  // Stage 1 alpha has no field of its own: it is disabled together with the stage's colour
  // operation and multiplies otherwise.
  grSetTextureStageStateCached(1, TSS_ALPHAOP, b.colorOp1 == TOP_DISABLE ? TOP_DISABLE : TOP_MODULATE);
  grSetRenderStateCached(RS_ALPHABLENDENABLE, b.blend != 0 ? 1 : 0);
  if (b.blend != 0) {  // with blending off the factors stay as they are
    grSetRenderStateCached(RS_SRCBLEND, b.blend & 0x0F);
    grSetRenderStateCached(RS_DESTBLEND, b.blend >> 4);
  }
  const uint32_t mode[2] = {TADDRESS_WRAP, TADDRESS_CLAMP};
  d->SetSamplerState(0, SAMP_ADDRESSU, mode[b.address[0] != 0]);
  d->SetSamplerState(0, SAMP_ADDRESSV, mode[b.address[1] != 0]);
  d->SetSamplerState(1, SAMP_ADDRESSU, mode[b.address[2] != 0]);
  d->SetSamplerState(1, SAMP_ADDRESSV, mode[b.address[3] != 0]);
  grSetRenderStateCached(RS_COLORWRITEENABLE, b.writeMask & 0x0F);
}

// Makes room for n vertices of a primitive run in the 36-byte stream, the one every engine draw
// uses: what is pending goes out first when the key changes or the stream would fill, then the room
// is locked (appended with NOOVERWRITE, or from the start of the ring with DISCARD). The caller
// writes the vertices there and commits them. Null: nothing can be appended.
sVertexXYZDST2* Reserve(int32_t primitive, int n, int p, const GrStateBlock& block, CBaseTexture* t0,
                        CBaseTexture* t1) {
  // Selects streams[1], the stream Commit names directly; the two have to agree.
  constexpr int kind = 2;
  if (grProbing()) {  // the draw is only looked at: its key here, its vertices in Commit
    if (n <= 0 || n > kStreamCapacity) return nullptr;
    // The device textures stand beside their wrappers, so a wrapper that now yields another device
    // texture changes the key. The four address modes are packed a byte each: {1, 1, 0, 0} becomes
    // 0x0101.
    const uintptr_t key[std::size(g_probeKey)] = {static_cast<uintptr_t>(primitive), static_cast<uintptr_t>(n), static_cast<uintptr_t>(p),
                               reinterpret_cast<uintptr_t>(t0), reinterpret_cast<uintptr_t>(DeviceTextureOf(t0)),
                               reinterpret_cast<uintptr_t>(t1), reinterpret_cast<uintptr_t>(DeviceTextureOf(t1)),
                               static_cast<uintptr_t>(block.address[0]) | static_cast<uintptr_t>(block.address[1]) << 8 |
                                   static_cast<uintptr_t>(block.address[2]) << 16 |
                                   static_cast<uintptr_t>(block.address[3]) << 24,
                               block.alphaOp0, block.colorOp0, block.colorOp1, block.blend, block.writeMask, 0x21};
    std::memcpy(g_probeKey, key, sizeof key);
    return g_probeVertices;
  }
  Device* d = Dev();
  CRenderBatch& b = g_batch;
  Stream& s = b.streams[kind - 1];
  if (!d || !s.vb || n <= 0) return nullptr;
  if (n > s.capacity) {
    kqLog("gr", "draw of %d vertices refused: a batch holds %d", n, s.capacity);
    return nullptr;
  }
  // The strict comparisons keep the joined totals below both batch limits. p is in the primitive's
  // own unit, so a quad counts as one.
  const bool sameKey = b.kind == kind && b.primitive == primitive && b.block == block &&
                       b.textures[0] == t0 && b.textures[1] == t1 &&
                       b.pendingVertices + n < kGrBatchVertices &&
                       b.pendingPrimitives + p < kGrBatchPrimitives;
  // This must come before the fields below are overwritten, since the flush reads them as the
  // state of the vertices already waiting. It also empties the batch before the ring restarts.
  if (!sameKey || s.write + n >= s.capacity) grBatchFlush();
  b.kind = kind;
  b.primitive = primitive;
  b.block = block;
  b.textures[0] = t0;
  b.textures[1] = t1;

  void* dst = nullptr;
  gfx::Result r;
  // With a capacity of 1000 and write at 997, four more vertices would reach 1001, so they go to
  // the start. DISCARD hands out fresh memory while the device may still read the old contents;
  // NOOVERWRITE promises that vertices already written are left alone.
  if (s.write + n >= s.capacity) {
    s.write = s.first = 0;
    r = s.vb->Lock(0, static_cast<uint32_t>(n * s.stride), &dst, gfx::LOCK_DISCARD);
  } else {
    r = s.vb->Lock(static_cast<uint32_t>(s.write * s.stride), static_cast<uint32_t>(n * s.stride), &dst,
                   gfx::LOCK_NOOVERWRITE);
  }
  // A failed lock leaves the pending counts as they were, so whatever waited before can still be
  // drawn.
  if (gfx::Failed(r)) return nullptr;
  s.locked = dst;
  s.write += n;
  return static_cast<sVertexXYZDST2*>(dst);
}

// Unlocks the room Reserve made; its n vertices of p primitives join the pending draw.
void Commit(int n, int p) {
  if (grProbing()) {
    // Lists are looked at a quad at a time: the batches' quads are two triangles, six vertices.
    const int32_t primitive = static_cast<int32_t>(g_probeKey[0]);
    grProbeDraw(g_probeKey, sizeof g_probeKey, g_probeVertices, n,
                primitive == kGrQuadList ? 4 : primitive == gfx::PT_TRIANGLELIST ? 6 : n);
    return;
  }
  CRenderBatch& b = g_batch;
  Stream& s = b.streams[1];
  s.vb->Unlock();
  s.locked = nullptr;
  b.pendingVertices += n;
  b.pendingPrimitives += p;
}

// Appends n vertices of a primitive run as they are.
void Append(int32_t primitive, int n, int p, const GrStateBlock& block, CBaseTexture* t0, CBaseTexture* t1,
            const sVertexXYZDST2* vertices) {
  sVertexXYZDST2* room = Reserve(primitive, n, p, block, t0, t1);
  if (!room) return;
  std::memcpy(room, vertices, static_cast<size_t>(n) * sizeof(sVertexXYZDST2));
  Commit(n, p);
}

// Nine 4-byte values make up the 36-byte stride of the second stream. Depth and the second pair of
// texture coordinates are 0, as these are flat pictures with one texture.
sVertexXYZDST2 MakeVertex(float x, float y, uint32_t colour, float u, float v, uint32_t specular = 0) {
  return sVertexXYZDST2{x, y, 0.0f, colour, specular, u, v, 0.0f, 0.0f};
}

// The parts of the frame a sprite shows at a time, after loading it. False: draw nothing.
struct SpriteFrame {
  int width = 0, height = 0;
  const GrSpritePart* parts = nullptr;
  int count = 0;
};
bool LoadFrame(CBaseSprite* sprite, float frameTime, bool firstFrame, SpriteFrame* out) {
  if (!sprite || !g_sprites.load || !g_sprites.frameParts) return false;
  uint32_t period = 0;
  int frames = 0;
  if (!g_sprites.load(sprite, &out->width, &out->height, &period, &frames) || frames <= 0) return false;
  const int frame = firstFrame ? 0 : grSpriteFrameAt(frameTime, period, frames);
  out->parts = g_sprites.frameParts(sprite, frame, &out->count);
  // A frame without parts passes even with a null pointer, as the callers' loops then do nothing;
  // a null pointer with a nonzero count is refused.
  return out->parts != nullptr || out->count == 0;
}

// 1 stands in for a missing texture, so the texture coordinates can be divided without a null
// access or a zero.
float TexWidth(const GrSpritePart& p) { return p.texture ? static_cast<float>(p.texture->width) : 1.0f; }
float TexHeight(const GrSpritePart& p) { return p.texture ? static_cast<float>(p.texture->height) : 1.0f; }

// With indices, the triangles are expanded to three vertices each and join the pending list.
// Without them the vertices form one strip, whose length comes from vertexCount: 6 vertices draw 4
// triangles. Null texCoords give 0 for every coordinate.
void DrawTriangles(const GrStateBlock& block, CBaseTexture* texture, int vertexCount,
                   const float* positions, const uint32_t* colours, const float* texCoords,
                   int triangleCount, const uint16_t* triangles) {
  if (!grInFrame() || vertexCount <= 0 || triangleCount <= 0 || !positions || !colours) return;
  auto vertex = [&](int i) {
    return MakeVertex(positions[2 * i], positions[2 * i + 1], colours[i], texCoords ? texCoords[2 * i] : 0.0f,
                      texCoords ? texCoords[2 * i + 1] : 0.0f);
  };
  if (triangles) {
    if (triangleCount * 3 > kStreamCapacity) {
      kqLog("gr", "%d triangles refused: a batch holds %d vertices", triangleCount, kStreamCapacity);
      return;
    }
    const int n = triangleCount * 3;
    for (int t = 0; t < n; ++t) {
      // All indices are checked before Reserve, so a refusal leaves no buffer locked and no
      // half-written room.
      if (triangles[t] >= vertexCount) {
        kqLog("gr", "triangle list refused: index %d of %d vertices", triangles[t], vertexCount);
        return;
      }
    }
    sVertexXYZDST2* room = Reserve(gfx::PT_TRIANGLELIST, n, triangleCount, block, texture, nullptr);
    if (!room) return;
    for (int t = 0; t < n; ++t) room[t] = vertex(triangles[t]);
    Commit(n, triangleCount);
    return;
  }
  if (triangleCount > kGrBatchPrimitives || vertexCount > kStreamCapacity || vertexCount < 3) return;
  sVertexXYZDST2* room = Reserve(gfx::PT_TRIANGLESTRIP, vertexCount, vertexCount - 2, block, texture, nullptr);
  if (!room) return;
  for (int i = 0; i < vertexCount; ++i) room[i] = vertex(i);
  Commit(vertexCount, vertexCount - 2);
  // Drawn at once, because a later strip with the same key would otherwise be connected to this
  // one.
  grBatchFlush();
}

}  // namespace

void grSetSpriteAccess(const GrSpriteAccess& access) { g_sprites = access; }

// The sizes are zeroed first, so a null sprite or an unset load callback leaves 0 x 0 along with
// the false result.
bool grSpriteSize(CBaseSprite* sprite, int* width, int* height) {
  uint32_t period = 0;
  int frames = 0;
  *width = *height = 0;
  return sprite && g_sprites.load && g_sprites.load(sprite, width, height, &period, &frames);
}

// Wraps the time into one period and scales it to a frame: with period 1000 and 4 frames, time
// 2600 leaves 600 and gives frame 2. A negative time counts by its magnitude; a zero period or no
// frames gives frame 0.
int grSpriteFrameAt(float frameTime, uint32_t period, int frameCount) {
  if (period == 0 || frameCount <= 0) return 0;
  const double t = std::fmod(std::fabs(static_cast<double>(frameTime)), static_cast<double>(period));
  const int frame = static_cast<int>(t * frameCount / period);
  // Guards the upper end, should rounding in the division reach frameCount.
  return frame < frameCount ? frame : frameCount - 1;
}

// Skips a value the device already has. The change takes effect at once while pending vertices are
// drawn later, so flush first if the waiting batch must still use the old value.
void grSetRenderStateCached(uint32_t state, uint32_t value) {
  Device* d = Dev();
  if (!d) return;
  if (state < kCachedRenderStates) {
    if (g_cache.rs[state] == value) return;
    g_cache.rs[state] = value;
  }
  d->SetRenderState(state, value);
}

// Caches one value for each stage and type; pairs outside the table go straight to the device.
void grSetTextureStageStateCached(uint32_t stage, uint32_t type, uint32_t value) {
  Device* d = Dev();
  if (!d) return;
  if (stage < gfx::kStageCount && type < gfx::kTextureStageStateCount) {
    if (g_cache.tss[stage][type] == value) return;
    g_cache.tss[stage][type] = value;
  }
  d->SetTextureStageState(stage, type, value);
}

// Drops the pending vertices without drawing them. write stays where it is, so the next draw
// begins after the dropped ones and earlier ring contents are not overwritten.
void grBatchResetPending() {
  CRenderBatch& b = g_batch;
  b.kind = 0;
  b.primitive = 0;
  b.block = kGrBatchDefaultBlock;
  b.textures[0] = b.textures[1] = nullptr;
  b.pendingPrimitives = b.pendingVertices = 0;
  for (Stream& s : b.streams) s.first = s.write;
}

// Sends the pending run as one draw per damage rectangle, first bringing block, vertex format,
// stream and textures up to date where they differ from the cache. With nothing pending it returns
// before touching any state, so extra calls cost little.
void grBatchFlush() {
  CRenderBatch& b = g_batch;
  Device* d = Dev();
  if (b.pendingPrimitives == 0 || !d || b.kind == 0) return;
  Stream& s = b.streams[b.kind - 1];
  if (!(b.block == g_cache.lastBlock)) {
    ApplyBlock(d, b.block);
    g_cache.lastBlock = b.block;
  }
  if (g_cache.fvf != s.fvf) {
    d->SetVertexShader(nullptr);
    d->SetFVF(s.fvf);
    g_cache.fvf = s.fvf;
  }
  if (g_cache.stream != s.vb) {
    d->SetStreamSource(0, s.vb, 0, static_cast<uint32_t>(s.stride));
    g_cache.stream = s.vb;
  }
  for (uint32_t i = 0; i < 2; ++i) {
    // Asked for at the flush, not when the vertices were added, so the binding uses the device
    // texture the wrapper has now.
    gfx::Texture* t = DeviceTextureOf(b.textures[i]);
    if (g_cache.textures[i] != t) {
      d->SetTexture(i, t);
      g_cache.textures[i] = t;
    }
  }
  const auto first = static_cast<uint32_t>(s.first);
  // A lone quad needs no indices: its four vertices already lie in strip order, top left, top
  // right, bottom left, bottom right.
  if (b.primitive == kGrQuadList && b.pendingPrimitives > 1) d->SetIndices(b.quadIndices);
  // A frame that draws only its damage, in several rectangles, draws the batch in each of them.
  const gfx::Rect* parts = nullptr;
  const int partCount = grPartRects(&parts);
  for (int part = 0; part < std::max(partCount, 1); ++part) {
    if (partCount > 1) d->SetScissorRect(parts[part]);
    if (b.primitive != kGrQuadList) {
      d->DrawPrimitive(b.primitive, first, static_cast<uint32_t>(b.pendingPrimitives));
    } else if (b.pendingPrimitives > 1) {
      // The indices count from 0 and s.first is added as the base vertex, so one index buffer
      // serves any place in the ring. Three quads starting at vertex 40 use indices 0 to 11 for
      // vertices 40 to 51 and draw 6 triangles.
      d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, s.first, 0, static_cast<uint32_t>(b.pendingVertices), 0,
                              static_cast<uint32_t>(2 * b.pendingPrimitives));
    } else {
      d->DrawPrimitive(gfx::PT_TRIANGLESTRIP, first, 2);
    }
  }
  // The next run starts right after this one; write goes back to 0 when Reserve restarts the ring.
  s.first = s.write;
  b.pendingPrimitives = b.pendingVertices = 0;
}

// Creates whatever is absent and keeps what exists, so it can be called again after a release or a
// partial failure. A stream that could not be created stays null, and Reserve then refuses draws.
void grBatchCreateBuffers() {
  Device* d = Dev();
  if (!d) return;
  CRenderBatch& b = g_batch;
  for (Stream& s : b.streams) {
    if (s.vb) continue;
    if (s.capacity <= 0 || s.capacity > 65535) continue;  // 16-bit indices address the stream
    if (gfx::Failed(d->CreateVertexBuffer(static_cast<uint32_t>(s.capacity * s.stride),
                                          gfx::USAGE_DYNAMIC | gfx::USAGE_WRITEONLY, s.fvf,
                                          gfx::POOL_DEFAULT, &s.vb)))
      s.vb = nullptr;
    s.first = s.write = 0;
  }
  const uint32_t bytes = kQuadIndexCount * 6 * sizeof(uint16_t);
  if (!b.spareIndices &&
      gfx::Failed(d->CreateIndexBuffer(bytes, gfx::USAGE_DYNAMIC | gfx::USAGE_WRITEONLY, gfx::FMT_INDEX16,
                                       gfx::POOL_DEFAULT, &b.spareIndices)))
    b.spareIndices = nullptr;
  if (!b.quadIndices &&
      !gfx::Failed(d->CreateIndexBuffer(bytes, gfx::USAGE_WRITEONLY, gfx::FMT_INDEX16, gfx::POOL_DEFAULT,
                                        &b.quadIndices))) {
    void* p = nullptr;
    if (!gfx::Failed(b.quadIndices->Lock(0, 0, &p, 0))) {
      auto* idx = static_cast<uint16_t*>(p);
      for (int k = 0; k < kQuadIndexCount; ++k) {
        const auto v = static_cast<uint16_t>(4 * k);
        // Two triangles sharing the edge between the second and third vertex: quad 1 becomes 4, 5,
        // 6 and 6, 5, 7. The drawing functions have to emit corners in this order.
        const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                  static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 1),
                                  static_cast<uint16_t>(v + 3)};
        std::memcpy(idx + 6 * k, quad, sizeof quad);
      }
      b.quadIndices->Unlock();
    }
  }
}

// Gives the device buffers back and rewinds both rings. It leaves the pending counts alone;
// grBatchResetPending clears those.
void grBatchReleaseBuffers() {
  CRenderBatch& b = g_batch;
  // A later buffer could get the address of the released one; forgetting it here makes the next
  // flush bind the stream again.
  g_cache.stream = nullptr;
  for (Stream& s : b.streams) {
    if (s.vb) {
      if (s.locked) s.vb->Unlock();
      s.vb->Release();
    }
    s.vb = nullptr;
    s.locked = nullptr;
    s.first = s.write = 0;
  }
  for (gfx::IndexBuffer** ib : {&b.spareIndices, &b.quadIndices}) {
    if (*ib) (*ib)->Release();
    *ib = nullptr;
  }
}

// Forgets what the device was last sent and sets the state the batches build on. The caches are
// cleared first, otherwise the calls below would be skipped as unchanged.
void grBatchStartFrame() {
  using namespace gfx;
  Device* d = Dev();
  // Fills each entry with 0xEFEFEFEF, a value none of the settings below uses, so each first set
  // reaches the device.
  std::memset(g_cache.rs, 0xEF, sizeof g_cache.rs);
  std::memset(g_cache.tss, 0xEF, sizeof g_cache.tss);
  g_cache.lastBlock = kGrFrameStartBlock;
  g_cache.fvf = 0;
  g_cache.stream = nullptr;
  g_cache.textures[0] = g_cache.textures[1] = nullptr;
  if (!d) return;
  d->SetTexture(0, nullptr);
  d->SetTexture(1, nullptr);

  for (uint32_t s = 0; s < 2; ++s) {
    // Clamp on stage 0 and wrap on stage 1 are the address modes of kGrFrameStartBlock, recorded
    // above as applied.
    d->SetSamplerState(s, SAMP_ADDRESSU, s == 0 ? TADDRESS_CLAMP : TADDRESS_WRAP);
    d->SetSamplerState(s, SAMP_ADDRESSV, s == 0 ? TADDRESS_CLAMP : TADDRESS_WRAP);
    d->SetSamplerState(s, SAMP_MAGFILTER, TEXF_LINEAR);
    d->SetSamplerState(s, SAMP_MINFILTER, TEXF_LINEAR);
    d->SetSamplerState(s, SAMP_MIPFILTER, TEXF_NONE);
    if (s == 0) {
      // Argument 1 is the texture and argument 2 the vertex colour; the blocks choose between them
      // through their operations, and grFillBlock relies on this order.
      grSetTextureStageStateCached(0, TSS_COLOROP, TOP_MODULATE);
      grSetTextureStageStateCached(0, TSS_COLORARG1, TA_TEXTURE);
      grSetTextureStageStateCached(0, TSS_COLORARG2, TA_DIFFUSE);
      grSetTextureStageStateCached(0, TSS_ALPHAOP, TOP_MODULATE);
      grSetTextureStageStateCached(0, TSS_ALPHAARG1, TA_TEXTURE);
      grSetTextureStageStateCached(0, TSS_ALPHAARG2, TA_DIFFUSE);
    } else {
      grSetTextureStageStateCached(1, TSS_COLOROP, TOP_DISABLE);
      grSetTextureStageStateCached(1, TSS_COLORARG1, TA_CURRENT);
      grSetTextureStageStateCached(1, TSS_COLORARG2, TA_TEXTURE);
      grSetTextureStageStateCached(1, TSS_ALPHAOP, TOP_DISABLE);
      grSetTextureStageStateCached(1, TSS_ALPHAARG1, TA_CURRENT);
      grSetTextureStageStateCached(1, TSS_ALPHAARG2, TA_TEXTURE);
    }
  }
  const uint32_t states[][2] = {
      {RS_ZENABLE, 0},
      {RS_ZWRITEENABLE, 0},
      {RS_ZFUNC, CMP_ALWAYS},
      {RS_SHADEMODE, SHADE_GOURAUD},
      {RS_ALPHATESTENABLE, 0},
      {RS_ALPHAREF, 1},
      {RS_ALPHAFUNC, CMP_GREATER},
      {RS_LASTPIXEL, 1},
      {RS_ALPHABLENDENABLE, 0},
      {RS_SRCBLEND, BLEND_SRCALPHA},
      {RS_DESTBLEND, BLEND_INVSRCALPHA},
      {RS_CULLMODE, CULL_NONE},
      {RS_DITHERENABLE, 1},
      {RS_SPECULARENABLE, 1},
      {RS_TEXTUREFACTOR, 0xFFFFFFFFu},
      {RS_AMBIENT, 0xFFFFFFFFu},
      {RS_CLIPPING, 1},
      {RS_LIGHTING, 0},
      {RS_COLORVERTEX, 0},
      {RS_LOCALVIEWER, 0},
      {RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1},
      {RS_SPECULARMATERIALSOURCE, MCS_COLOR2},
      {RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL},
      {RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL},
      {RS_VERTEXBLEND, 0},
      {RS_CLIPPLANEENABLE, 0},
      {RS_FOGENABLE, 0},
      {RS_RANGEFOGENABLE, 0},
      {RS_FOGTABLEMODE, 0},
      {RS_FOGVERTEXMODE, 0},
      {RS_FOGSTART, 0},
      {RS_FOGEND, 0},
      {RS_FOGDENSITY, 0},
  };
  // Sent through the cache, so later requests for the same values cost no device call.
  for (const auto& s : states) grSetRenderStateCached(s[0], s[1]);
}

void grDrawColouredTriangles(const GrStateBlock& block, int vertexCount, const float* positions,
                             const uint32_t* colours, int triangleCount, const uint16_t* triangles) {
  DrawTriangles(block, nullptr, vertexCount, positions, colours, nullptr, triangleCount, triangles);
}

// Uses the first frame, and draws only when it has exactly one part: the caller's texture
// coordinates refer to a single texture and could not be spread over several.
void grDrawTexturedTriangles(const GrStateBlock& block, CBaseSprite* sprite, int vertexCount,
                             const float* positions, const uint32_t* colours,
                             const float* texCoords, int triangleCount, const uint16_t* triangles) {
  if (!grInFrame()) return;
  SpriteFrame f;
  if (!LoadFrame(sprite, 0.0f, true, &f) || f.count != 1) return;
  DrawTriangles(block, f.parts[0].texture, vertexCount, positions, colours, texCoords, triangleCount,
                triangles);
}

// Copies ready-made vertices into the batch. Quads need four vertices each, in the corner order of
// the index buffer; other types take their count from gfx::PrimitiveVertexCount.
void grDrawVertices(const sVertexXYZDST2* vertices, int32_t primitiveType, int primitiveCount,
                    const GrStateBlock& block, CBaseTexture* stage0, CBaseTexture* stage1) {
  if (!grInFrame() || !vertices || primitiveCount <= 0) return;
  const int n = primitiveType == kGrQuadList ? 4 * primitiveCount
                                             : gfx::PrimitiveVertexCount(primitiveType, primitiveCount);
  // Lists join the pending draw; a strip or fan joined to another would connect the two.
  const bool joins = primitiveType == kGrQuadList || primitiveType == gfx::PT_POINTLIST ||
                     primitiveType == gfx::PT_LINELIST || primitiveType == gfx::PT_TRIANGLELIST;
  // Flushed before, so the strip cannot attach to pending vertices, and again after, so nothing
  // later attaches to it.
  if (!joins) grBatchFlush();
  Append(primitiveType, n, primitiveCount, block, stage0, stage1, vertices);
  if (!joins) grBatchFlush();
}

// Maps a source rectangle of the sprite onto a screen rectangle, one quad for each part of the
// frame that the source overlaps. A negative width or height mirrors the picture while it still
// covers the area from x to x + |width|, and likewise for y.
void grDrawSpriteRect(const GrStateBlock& block, float x, float y, float width, float height,
                      CBaseSprite* sprite, float srcX, float srcY, float srcWidth, float srcHeight,
                      uint32_t colour, float frameTime) {
  if (!sprite || !grInFrame() || width == 0.0f || height == 0.0f) return;
  SpriteFrame f;
  if (!LoadFrame(sprite, frameTime, false, &f)) return;
  // The source must lie inside the sprite, and have an area (it is divided by).
  if (srcX < 0 || srcY < 0 || srcWidth <= 0 || srcHeight <= 0 || srcX + srcWidth > static_cast<float>(f.width) ||
      srcY + srcHeight > static_cast<float>(f.height))
    return;
  const float sx = width / srcWidth, sy = height / srcHeight;
  // x0 is where the sprite's own column 0 would land. For x 100, width 64, srcX 16 and srcWidth
  // 32, sx is 2 and x0 is 68, so columns 16 to 48 cover 100 to 164. With width -64, sx is -2 and
  // x0 is 196, so the same columns run from 164 back to 100.
  const float x0 = x - srcX * sx + (width < 0 ? -width : 0.0f);
  const float y0 = y - srcY * sy + (height < 0 ? -height : 0.0f);
  for (int i = 0; i < f.count; ++i) {
    const GrSpritePart& p = f.parts[i];
    const float pw = static_cast<float>(p.texRight - p.texLeft), ph = static_cast<float>(p.texBottom - p.texTop);
    // The overlap of source and part, in sprite pixels. A source of 16 to 48 over a part starting
    // at 32 leaves 32 to 48; an empty overlap is skipped.
    const float l = std::fmax(srcX, static_cast<float>(p.destX));
    const float r = std::fmin(srcX + srcWidth, static_cast<float>(p.destX) + pw);
    const float t = std::fmax(srcY, static_cast<float>(p.destY));
    const float b = std::fmin(srcY + srcHeight, static_cast<float>(p.destY) + ph);
    if (r <= l || b <= t) continue;
    // Texel positions inside the part's texture rectangle, read backwards on a mirrored axis.
    auto tu = [&](float px) {
      const float in = px - static_cast<float>(p.destX);
      return (p.mirrorX ? static_cast<float>(p.texRight) - in : static_cast<float>(p.texLeft) + in) / TexWidth(p);
    };
    auto tv = [&](float py) {
      const float in = py - static_cast<float>(p.destY);
      return (p.mirrorY ? static_cast<float>(p.texBottom) - in : static_cast<float>(p.texTop) + in) / TexHeight(p);
    };
    const float X1 = x0 + l * sx, X2 = x0 + r * sx, Y1 = y0 + t * sy, Y2 = y0 + b * sy;
    const sVertexXYZDST2 quad[4] = {MakeVertex(X1, Y1, colour, tu(l), tv(t)), MakeVertex(X2, Y1, colour, tu(r), tv(t)),
                                    MakeVertex(X1, Y2, colour, tu(l), tv(b)), MakeVertex(X2, Y2, colour, tu(r), tv(b))};
    Append(kGrQuadList, 4, 1, block, p.texture, nullptr, quad);
  }
}

// The casts to float select the overload above; with plain ints this would call itself.
void grDrawSpriteRect(const GrStateBlock& block, int x, int y, int width, int height,
                      CBaseSprite* sprite, int srcX, int srcY, int srcWidth, int srcHeight,
                      uint32_t colour, float frameTime) {
  grDrawSpriteRect(block, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                   static_cast<float>(height), sprite, static_cast<float>(srcX), static_cast<float>(srcY),
                   static_cast<float>(srcWidth), static_cast<float>(srcHeight), colour, frameTime);
}

// Draws in opaque white, which leaves the texture's colours as they are if a block multiplies by
// the vertex colour.
void grDrawSpriteStretched(float x, float y, float width, float height, CBaseSprite* sprite,
                           float srcX, float srcY, float srcWidth, float srcHeight, float frameTime) {
  grDrawSpriteRect(kGrStretchedSpriteBlock, x, y, width, height, sprite, srcX, srcY, srcWidth, srcHeight,
                   0xFFFFFFFFu, frameTime);
}

namespace {

// A corner of the free quadrilateral: position, colours.
struct Corner {
  float x, y;
  uint32_t colour, specular;
};

// Blends each of the four bytes on its own, with f256 from 0 (c0) to 256 (exactly c1). From 0 to
// 255 at 128 the byte is 0 + (255 * 128 >> 8) = 127.
uint32_t LerpColour(uint32_t c0, uint32_t c1, int f256) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((c0 >> shift) & 0xFF), b = static_cast<int>((c1 >> shift) & 0xFF);
    const int c = a + (((b - a) * f256) >> 8);
    out |= static_cast<uint32_t>(c & 0xFF) << shift;
  }
  return out;
}

// Moves corner a toward corner b by the fraction f.
void MoveToward(Corner& a, const Corner& b, float f) {
  // The colours use the fraction in 256ths, so a cut of 0.25 becomes 64, while the position keeps
  // the full float.
  const int f256 = static_cast<int>(std::lround(f * 256.0f));
  a.x += (b.x - a.x) * f;
  a.y += (b.y - a.y) * f;
  a.colour = LerpColour(a.colour, b.colour, f256);
  a.specular = LerpColour(a.specular, b.specular, f256);
}

}  // namespace

// Draws a sprite on a free quadrilateral. The corners in dest, colours and speculars run clockwise
// from the top left. The source is treated as upright: its left and top come from the first
// corner, its right from the second and its bottom from the fourth. Where a part covers less than
// the source, the corners are pulled in along the edges so that position and colours match the
// part's share.
void grDrawSprite(const GrStateBlock& block, const float dest[8], CBaseSprite* sprite,
                  const float source[8], const uint32_t colours[4], const uint32_t speculars[4],
                  float frameTime) {
  if (!sprite || !grInFrame() || !dest || !source || !colours || !speculars) return;
  SpriteFrame f;
  if (!LoadFrame(sprite, frameTime, false, &f)) return;
  enum { TL, TR, BR, BL };
  for (int i = 0; i < f.count; ++i) {
    const GrSpritePart& p = f.parts[i];
    const float pw = static_cast<float>(p.texRight - p.texLeft), ph = static_cast<float>(p.texBottom - p.texTop);
    // The source edges relative to this part, so 0 and pw or ph are the part's own borders.
    float l = source[2 * TL] - p.destX, r = source[2 * TR] - p.destX;
    float t = source[2 * TL + 1] - p.destY, b = source[2 * BL + 1] - p.destY;
    if (l >= pw || t >= ph || r <= 0 || b <= 0 || r <= l || b <= t) continue;
    Corner c[4];
    // Copied afresh for each part, because the cuts below move the corners.
    for (int k = 0; k < 4; ++k) c[k] = Corner{dest[2 * k], dest[2 * k + 1], colours[k], speculars[k]};
    if (l < 0) {  // cut at the part's left edge
      // With l at -16 and r at 48, 16 of 64 pixels lie outside, so both left corners move a
      // quarter of the way to the right.
      const float cut = -l / (r - l);
      MoveToward(c[TL], c[TR], cut);
      MoveToward(c[BL], c[BR], cut);
      l = 0;
    }
    if (r > pw) {
      // Measured on the edge already shortened by the left cut, which is why l had to be updated
      // first. With l now 0, r 48 and a part 32 wide, the right corners move back by 16 / 48.
      const float cut = (r - pw) / (r - l);
      MoveToward(c[TR], c[TL], cut);
      MoveToward(c[BR], c[BL], cut);
      r = pw;
    }
    // The vertical cuts start from the corners the horizontal ones left, so the order of the cuts
    // carries over into the colours.
    if (t < 0) {
      const float cut = -t / (b - t);
      MoveToward(c[TL], c[BL], cut);
      MoveToward(c[TR], c[BR], cut);
      t = 0;
    }
    if (b > ph) {
      const float cut = (b - ph) / (b - t);
      MoveToward(c[BL], c[TL], cut);
      MoveToward(c[BR], c[TR], cut);
      b = ph;
    }
    const float u0 = (p.texLeft + l) / TexWidth(p), u1 = (p.texLeft + r) / TexWidth(p);
    const float v0 = (p.texTop + t) / TexHeight(p), v1 = (p.texTop + b) / TexHeight(p);
    // The corners switch from clockwise order to the quad order here, bottom left before bottom
    // right, as the index buffer and the strip expect.
    const sVertexXYZDST2 quad[4] = {MakeVertex(c[TL].x, c[TL].y, c[TL].colour, u0, v0, c[TL].specular),
                                    MakeVertex(c[TR].x, c[TR].y, c[TR].colour, u1, v0, c[TR].specular),
                                    MakeVertex(c[BL].x, c[BL].y, c[BL].colour, u0, v1, c[BL].specular),
                                    MakeVertex(c[BR].x, c[BR].y, c[BR].colour, u1, v1, c[BR].specular)};
    Append(kGrQuadList, 4, 1, block, p.texture, nullptr, quad);
  }
}

// Takes two opposite corners, not a size. Consecutive fills whose colours lead to the same block
// join into one draw, as the colour itself sits in the vertices.
void grFillRect(float x1, float y1, float x2, float y2, uint32_t colour) {
  if (!grInFrame()) return;
  const sVertexXYZDST2 quad[4] = {MakeVertex(x1, y1, colour, 0, 0), MakeVertex(x2, y1, colour, 0, 0),
                                  MakeVertex(x1, y2, colour, 0, 0), MakeVertex(x2, y2, colour, 0, 0)};
  Append(kGrQuadList, 4, 1, grFillBlock(colour), nullptr, nullptr, quad);
}

void grDrawLine(float x1, float y1, float x2, float y2, uint32_t colour) {
  if (!grInFrame() || (x1 == x2 && y1 == y2)) return;  // a line of no length draws nothing
  const sVertexXYZDST2 line[2] = {MakeVertex(x1, y1, colour, 0, 0), MakeVertex(x2, y2, colour, 0, 0)};
  // Each line is a list entry of its own, so lines with equal state can share a draw without being
  // connected.
  Append(gfx::PT_LINELIST, 2, 1, grFillBlock(colour), nullptr, nullptr, line);
}

// Pending vertices were placed for the old matrix, so they are drawn before it changes. While
// probing, the matrix is mixed into the probe and the device keeps its transform. Outside a frame,
// or with null, nothing changes.
void grSetWorldMatrix(const float m[16]) {
  if (!grInFrame() || !m) return;
  grBatchFlush();
  std::memcpy(g_world, m, sizeof g_world);
  if (grProbing()) {
    grProbeMix(g_world, sizeof g_world);
    return;
  }
  gfx::Matrix w;
  std::memcpy(w.m, m, sizeof w.m);
  Dev()->SetTransform(gfx::TS_WORLD, w);
}

namespace {
// Room for a single saved state, so a second grBatchBeginProbe before the end would overwrite the
// first.
struct KeptMatrices {
  float world[16];
  float stack[16][16];
  int depth;
};
KeptMatrices g_kept;
}  // namespace

void grBatchBeginProbe() {
  std::memcpy(g_kept.world, g_world, sizeof g_world);
  std::memcpy(g_kept.stack, g_stack, sizeof g_stack);
  g_kept.depth = g_depth;
}

// Copies the matrices back without grSetWorldMatrix: the device transform was not changed during
// the probe, so it still fits the restored matrix.
void grBatchEndProbe() {
  std::memcpy(g_world, g_kept.world, sizeof g_world);
  std::memcpy(g_stack, g_kept.stack, sizeof g_stack);
  g_depth = g_kept.depth;
}

void grGetWorldMatrix(float out[16]) { std::memcpy(out, g_world, sizeof g_world); }

// m is the left factor and the current world the right one; swapping them would change the order
// in which the transforms act. The result goes through grSetWorldMatrix, so each call flushes the
// batch and has no effect outside a frame.
void grMultMatrix(const float m[16]) {
  gfx::Matrix a, b;
  std::memcpy(a.m, m, sizeof a.m);
  std::memcpy(b.m, g_world, sizeof b.m);
  const gfx::Matrix r = a * b;
  grSetWorldMatrix(&r.m[0][0]);
}

// Saves the current matrix and leaves it in force, so no flush is needed. An ignored push at depth
// 16 still leaves its matching pop, which then takes an older entry.
void grPushMatrix() {
  if (g_depth >= 16) {  // a deeper push would write past the stack
    kqLog("gr", "matrix stack full: push ignored");
    return;
  }
  std::memcpy(g_stack[g_depth++], g_world, sizeof g_world);
}

void grPopMatrix() {
  if (g_depth <= 0) {
    kqLog("gr", "matrix stack empty: pop ignored");
    return;
  }
  // The depth drops before the read, since g_depth points one past the newest entry. Restoring
  // through grSetWorldMatrix draws what was batched under the inner matrix first.
  grSetWorldMatrix(g_stack[--g_depth]);
}
