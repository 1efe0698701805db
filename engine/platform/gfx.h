#pragma once
// The graphics device: the engine draws through an object model shaped like the Direct3D 9 calls
// it was written against. Render, texture-stage and sampler states, blend factors, formats, lock
// flags, flexible vertex formats and results keep their Direct3D numbers, so engine code and data
// that carry those numbers (render-state blocks, materials, the particle kit's blend values) mean
// the same here.
//
// Two implementations stand behind it: one on OpenGL 3.3 core through SDL's GL context (Mesa's
// llvmpipe when headless), and a recording one with no GPU that writes every call it receives
// into a log, for tests of batching and state caching (gfx_recording.h).
//
// Objects are counted like COM objects: a creator returns a first reference, AddRef and Release
// add and drop one, and the last Release destroys the object. A device that binds an object
// (texture stage, stream, indices, render target, depth surface) holds a reference while bound.
// Every object keeps its device alive, so the device goes last.
//
// Rasterisation follows Direct3D 9: pixel centres sit on integer coordinates, texel centres on
// half-integer ones, so a quad that the engine shifts by -0.5 maps texels 1:1 to pixels. Rows are
// top-down everywhere: row 0 of a render target or of a read-back is its top.

#include <cstdint>
#include <vector>

namespace gfx {

class Window;

// Results (HRESULT values).
using Result = int32_t;
constexpr Result kOk = 0;
constexpr Result kErrNotAvailable = static_cast<int32_t>(0x8876086A);
constexpr Result kErrInvalidCall = static_cast<int32_t>(0x8876086C);
constexpr Result kErrDeviceLost = static_cast<int32_t>(0x88760868);
constexpr Result kErrDeviceNotReset = static_cast<int32_t>(0x88760869);
constexpr Result kErrOutOfVideoMemory = static_cast<int32_t>(0x8876017C);
constexpr Result kErrNotFound = static_cast<int32_t>(0x88760866);
inline bool Failed(Result r) { return r < 0; }

// Formats (D3DFORMAT).
enum Format : int32_t {
  FMT_UNKNOWN = 0,
  FMT_R8G8B8 = 20,
  FMT_A8R8G8B8 = 21,
  FMT_X8R8G8B8 = 22,
  FMT_R5G6B5 = 23,
  FMT_X1R5G5B5 = 24,
  FMT_A1R5G5B5 = 25,
  FMT_A4R4G4B4 = 26,
  FMT_D16 = 80,
  FMT_INDEX16 = 101,
};
// Bytes per pixel of a colour format, 0 for a format that is not one.
int FormatBytes(Format f);

enum Pool : int32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2 };

enum Usage : uint32_t {
  USAGE_RENDERTARGET = 0x1,
  USAGE_DEPTHSTENCIL = 0x2,
  USAGE_WRITEONLY = 0x8,
  USAGE_DYNAMIC = 0x200,
};

enum LockFlags : uint32_t {
  LOCK_READONLY = 0x10,
  LOCK_NOOVERWRITE = 0x1000,
  LOCK_DISCARD = 0x2000,
};

enum ResourceType : int32_t { RTYPE_SURFACE = 1, RTYPE_TEXTURE = 3 };

// Render states (D3DRENDERSTATETYPE).
enum RenderState : uint32_t {
  RS_ZENABLE = 7,
  RS_FILLMODE = 8,
  RS_SHADEMODE = 9,
  RS_ZWRITEENABLE = 14,
  RS_ALPHATESTENABLE = 15,
  RS_LASTPIXEL = 16,
  RS_SRCBLEND = 19,
  RS_DESTBLEND = 20,
  RS_CULLMODE = 22,
  RS_ZFUNC = 23,
  RS_ALPHAREF = 24,
  RS_ALPHAFUNC = 25,
  RS_DITHERENABLE = 26,
  RS_ALPHABLENDENABLE = 27,
  RS_FOGENABLE = 28,
  RS_SPECULARENABLE = 29,
  RS_FOGCOLOR = 34,
  RS_FOGTABLEMODE = 35,
  RS_FOGSTART = 36,
  RS_FOGEND = 37,
  RS_FOGDENSITY = 38,
  RS_RANGEFOGENABLE = 48,
  RS_TEXTUREFACTOR = 60,
  RS_CLIPPING = 136,
  RS_LIGHTING = 137,
  RS_AMBIENT = 139,
  RS_FOGVERTEXMODE = 140,
  RS_COLORVERTEX = 141,
  RS_LOCALVIEWER = 142,
  RS_NORMALIZENORMALS = 143,
  RS_DIFFUSEMATERIALSOURCE = 145,
  RS_SPECULARMATERIALSOURCE = 146,
  RS_AMBIENTMATERIALSOURCE = 147,
  RS_EMISSIVEMATERIALSOURCE = 148,
  RS_VERTEXBLEND = 151,
  RS_CLIPPLANEENABLE = 152,
  RS_COLORWRITEENABLE = 168,
  RS_BLENDOP = 171,
  RS_SCISSORTESTENABLE = 174,
};
constexpr uint32_t kRenderStateCount = 210;  // states are numbered below this

// Texture-stage states (D3DTEXTURESTAGESTATETYPE).
enum TextureStageState : uint32_t {
  TSS_COLOROP = 1,
  TSS_COLORARG1 = 2,
  TSS_COLORARG2 = 3,
  TSS_ALPHAOP = 4,
  TSS_ALPHAARG1 = 5,
  TSS_ALPHAARG2 = 6,
  TSS_TEXCOORDINDEX = 11,
  TSS_TEXTURETRANSFORMFLAGS = 24,
  TSS_RESULTARG = 28,
};
constexpr uint32_t kTextureStageStateCount = 33;
constexpr uint32_t kStageCount = 2;  // texture stages the engine uses (and the device offers)

// Sampler states (D3DSAMPLERSTATETYPE).
enum SamplerState : uint32_t {
  SAMP_ADDRESSU = 1,
  SAMP_ADDRESSV = 2,
  SAMP_ADDRESSW = 3,
  SAMP_BORDERCOLOR = 4,
  SAMP_MAGFILTER = 5,
  SAMP_MINFILTER = 6,
  SAMP_MIPFILTER = 7,
};
constexpr uint32_t kSamplerStateCount = 14;

enum TextureAddress : uint32_t {
  TADDRESS_WRAP = 1,
  TADDRESS_MIRROR = 2,
  TADDRESS_CLAMP = 3,
  TADDRESS_BORDER = 4,
  TADDRESS_MIRRORONCE = 5
};
enum TextureFilter : uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2, TEXF_ANISOTROPIC = 3 };

enum TextureOp : uint32_t {
  TOP_DISABLE = 1,
  TOP_SELECTARG1 = 2,
  TOP_SELECTARG2 = 3,
  TOP_MODULATE = 4,
  TOP_MODULATE2X = 5,
  TOP_MODULATE4X = 6,
  TOP_ADD = 7,
  TOP_ADDSIGNED = 8,
  TOP_ADDSIGNED2X = 9,
  TOP_SUBTRACT = 10,
  TOP_ADDSMOOTH = 11,
  TOP_BLENDDIFFUSEALPHA = 12,
  TOP_BLENDTEXTUREALPHA = 13,
  TOP_BLENDFACTORALPHA = 14,
  TOP_BLENDCURRENTALPHA = 16,
};

// Texture-stage arguments (D3DTA_*), with the two modifier bits.
enum TextureArg : uint32_t {
  TA_DIFFUSE = 0,
  TA_CURRENT = 1,
  TA_TEXTURE = 2,
  TA_TFACTOR = 3,
  TA_SPECULAR = 4,
  TA_TEMP = 5,
  TA_SELECTMASK = 0x0F,
  TA_COMPLEMENT = 0x10,
  TA_ALPHAREPLICATE = 0x20,
};

enum Blend : uint32_t {
  BLEND_ZERO = 1,
  BLEND_ONE = 2,
  BLEND_SRCCOLOR = 3,
  BLEND_INVSRCCOLOR = 4,
  BLEND_SRCALPHA = 5,
  BLEND_INVSRCALPHA = 6,
  BLEND_DESTALPHA = 7,
  BLEND_INVDESTALPHA = 8,
  BLEND_DESTCOLOR = 9,
  BLEND_INVDESTCOLOR = 10,
  BLEND_SRCALPHASAT = 11,
  BLEND_BOTHSRCALPHA = 12,
  BLEND_BOTHINVSRCALPHA = 13,
};
enum BlendOp : uint32_t {
  BLENDOP_ADD = 1,
  BLENDOP_SUBTRACT = 2,
  BLENDOP_REVSUBTRACT = 3,
  BLENDOP_MIN = 4,
  BLENDOP_MAX = 5
};
enum Cmp : uint32_t {
  CMP_NEVER = 1,
  CMP_LESS = 2,
  CMP_EQUAL = 3,
  CMP_LESSEQUAL = 4,
  CMP_GREATER = 5,
  CMP_NOTEQUAL = 6,
  CMP_GREATEREQUAL = 7,
  CMP_ALWAYS = 8,
};
enum Cull : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum FillMode : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum ShadeMode : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };
enum MaterialSource : uint32_t { MCS_MATERIAL = 0, MCS_COLOR1 = 1, MCS_COLOR2 = 2 };
enum ColorWrite : uint32_t {
  COLORWRITE_RED = 1,
  COLORWRITE_GREEN = 2,
  COLORWRITE_BLUE = 4,
  COLORWRITE_ALPHA = 8
};

// Flexible vertex format bits (D3DFVF_*).
enum Fvf : uint32_t {
  FVF_XYZ = 0x002,
  FVF_DIFFUSE = 0x040,
  FVF_SPECULAR = 0x080,
  FVF_TEX0 = 0x000,
  FVF_TEX1 = 0x100,
  FVF_TEX2 = 0x200,
  FVF_TEXCOUNT_MASK = 0xF00,
  FVF_TEXCOUNT_SHIFT = 8,
};
// The vertex size of a format this device accepts (XYZ, optional diffuse and specular, 0 to 2
// texture coordinate pairs), 0 for any other.
int FvfSize(uint32_t fvf);

enum PrimitiveType : int32_t {
  PT_POINTLIST = 1,
  PT_LINELIST = 2,
  PT_LINESTRIP = 3,
  PT_TRIANGLELIST = 4,
  PT_TRIANGLESTRIP = 5,
  PT_TRIANGLEFAN = 6,
};
// The vertex count of `count` primitives of a type (0 for an unknown type).
int PrimitiveVertexCount(int32_t type, int count);

enum TransformState : uint32_t { TS_VIEW = 2, TS_PROJECTION = 3, TS_WORLD = 256 };

enum ClearFlags : uint32_t { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4 };

enum DeviceType : int32_t { DEVTYPE_HAL = 1 };
enum CreateFlags : uint32_t {
  CREATE_FPU_PRESERVE = 0x02,
  CREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
  CREATE_HARDWARE_VERTEXPROCESSING = 0x40,
  CREATE_MIXED_VERTEXPROCESSING = 0x80,
};
enum SwapEffect : int32_t { SWAPEFFECT_DISCARD = 1, SWAPEFFECT_FLIP = 2, SWAPEFFECT_COPY = 3 };

// Capability bits the engine tests.
constexpr uint32_t kTextureCapsAlpha = 0x4;        // D3DPTEXTURECAPS_ALPHA
constexpr uint32_t kTexOpCapsModulate = 0x8;       // D3DTEXOPCAPS_MODULATE
constexpr uint32_t kTexOpCapsAdd = 0x40;           // D3DTEXOPCAPS_ADD

// Plain records.
struct Matrix {
  float m[4][4];  // row vectors: v' = v x M, translation in the last row
  static Matrix Identity();
};
Matrix operator*(const Matrix& a, const Matrix& b);

struct Viewport {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

struct Rect {  // D3DRECT: right and bottom exclusive
  int32_t x1, y1, x2, y2;
};

struct DisplayMode {
  uint32_t width = 0, height = 0, refreshRate = 0;
  Format format = FMT_UNKNOWN;
};

struct Caps {
  uint32_t textureCaps = 0;
  uint32_t textureOpCaps = 0;
  uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
  uint32_t maxSimultaneousTextures = 0;
};

struct PresentParameters {
  uint32_t backBufferWidth = 0, backBufferHeight = 0;
  Format backBufferFormat = FMT_UNKNOWN;
  uint32_t backBufferCount = 0;
  int32_t swapEffect = 0;
  Window* deviceWindow = nullptr;
  bool windowed = false;
  bool enableAutoDepthStencil = false;
  Format autoDepthStencilFormat = FMT_UNKNOWN;
  uint32_t refreshRate = 0;
  uint32_t presentationInterval = 0;  // 0: the default interval, one vertical retrace
};

struct SurfaceDesc {
  Format format = FMT_UNKNOWN;
  uint32_t usage = 0;
  Pool pool = POOL_DEFAULT;
  uint32_t width = 0, height = 0;
};

struct LockedRect {
  int32_t pitch = 0;
  void* bits = nullptr;
};

class Device;

// Root of every counted object.
class Unknown {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  virtual ~Unknown() = default;
};

class Resource : public Unknown {
 public:
  virtual Device* GetDevice() const = 0;
};

class Surface : public Resource {
 public:
  virtual SurfaceDesc GetDesc() const = 0;
};

class Texture : public Resource {
 public:
  virtual SurfaceDesc GetLevelDesc(uint32_t level) const = 0;
  virtual uint32_t GetLevelCount() const = 0;
  // Level 0 only. `rect` null locks the whole level. Managed and dynamic textures can be locked.
  virtual Result LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags) = 0;
  virtual Result UnlockRect(uint32_t level) = 0;
  // The surface of a level, with a reference (its count is the texture's).
  virtual Result GetSurfaceLevel(uint32_t level, Surface** out) = 0;
};

class VertexBuffer : public Resource {
 public:
  virtual uint32_t GetLength() const = 0;  // bytes
  // Bytes [offset, offset + size); size 0 locks to the end.
  virtual Result Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) = 0;
  virtual Result Unlock() = 0;
};

class IndexBuffer : public Resource {
 public:
  virtual uint32_t GetLength() const = 0;  // bytes
  virtual Result Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) = 0;
  virtual Result Unlock() = 0;
};

class Device : public Unknown {
 public:
  virtual Result TestCooperativeLevel() = 0;
  // Every default-pool object must be released first, as with Direct3D; all states go back to
  // their defaults, the back buffer takes the new size.
  virtual Result Reset(const PresentParameters& params) = 0;
  virtual Caps GetDeviceCaps() const = 0;

  virtual Result BeginScene() = 0;
  virtual Result EndScene() = 0;
  virtual Result Present() = 0;
  // Present with a dirty region of the back buffer: only those rectangles of the window are
  // brought up to date, the rest keeps what it showed (each cut to the back buffer; none presents
  // nothing). A device that cannot present a part presents the whole.
  virtual Result PresentPart(uint32_t count, const Rect* rects) = 0;
  // Whether the back buffer still holds the picture presented last, so that a frame may draw only
  // what changed over it and present that part. False before the first present, after a reset and
  // where a present leaves the back buffer undefined (a swap).
  virtual bool KeepsBackBuffer() const = 0;
  // Rectangles (none: the whole target) are cut to the viewport, and to the scissor rectangle
  // while the scissor test is on.
  virtual Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z,
                       uint32_t stencil) = 0;

  virtual Result SetViewport(const Viewport& vp) = 0;
  virtual Viewport GetViewport() const = 0;
  // The scissor rectangle, applied while RS_SCISSORTESTENABLE is on; setting a render target
  // makes it the whole target again.
  virtual Result SetScissorRect(const Rect& rect) = 0;
  virtual Rect GetScissorRect() const = 0;
  virtual Result SetTransform(uint32_t state, const Matrix& m) = 0;
  virtual Matrix GetTransform(uint32_t state) const = 0;
  virtual Result SetRenderState(uint32_t state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(uint32_t state) const = 0;
  virtual Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
  virtual uint32_t GetTextureStageState(uint32_t stage, uint32_t type) const = 0;
  virtual Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) = 0;
  virtual uint32_t GetSamplerState(uint32_t sampler, uint32_t type) const = 0;
  virtual Result SetTexture(uint32_t stage, Texture* texture) = 0;

  virtual Result SetFVF(uint32_t fvf) = 0;
  virtual Result SetVertexShader(void* shader) = 0;  // only null: the fixed pipeline
  virtual Result SetStreamSource(uint32_t stream, VertexBuffer* vb, uint32_t offset,
                                 uint32_t stride) = 0;
  virtual Result SetIndices(IndexBuffer* ib) = 0;
  virtual Result DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
  virtual Result DrawIndexedPrimitive(int32_t type, int32_t baseVertex, uint32_t minIndex,
                                      uint32_t numVertices, uint32_t startIndex,
                                      uint32_t primitiveCount) = 0;

  virtual Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                               Format format, Pool pool, Texture** out) = 0;
  virtual Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                    VertexBuffer** out) = 0;
  virtual Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                   IndexBuffer** out) = 0;
  virtual Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                           bool discard, Surface** out) = 0;

  virtual Result SetRenderTarget(uint32_t index, Surface* surface) = 0;  // resets the viewport
  virtual Result GetRenderTarget(uint32_t index, Surface** out) = 0;
  virtual Result SetDepthStencilSurface(Surface* surface) = 0;
  virtual Result GetDepthStencilSurface(Surface** out) = 0;
  virtual Result GetBackBuffer(Surface** out) = 0;

  // Reads a render-target surface (or the back buffer) as 32-bit ARGB values, rows top-down.
  // Not a Direct3D call: tests and screenshots look at what was drawn through it.
  virtual Result ReadPixels(Surface* surface, std::vector<uint32_t>* argb) = 0;

  // Test hook: the device reports itself lost (`resettable`: it can be reset now) until a Reset.
  virtual void SimulateLoss(bool resettable) = 0;
};

// Fill accounting, a measure for benchmarks (off unless switched on): the pixels the triangles of
// every draw cover on their target, each cut to the viewport and, while the scissor test is on, to
// the scissor rectangle, summed since the last take; pixels drawn over twice count twice. Clears
// are not counted. The copies a device makes to present, or to go on drawing a frame elsewhere
// (from a framebuffer of its own to the window, into the window's image, from the window back),
// are counted apart, in pixels copied.
struct FillStats {
  double backBufferPixels = 0.0;  // covered on the back buffer
  double targetPixels = 0.0;      // covered on render-target textures
  double copiedPixels = 0.0;      // copied to present the back buffer
  uint64_t draws = 0;             // draw calls counted
  uint32_t backBufferWidth = 0, backBufferHeight = 0;  // of the last device that drew
};
void SetFillCounting(bool on);
bool FillCounting();
FillStats TakeFillStats();  // what was counted, and starts again from nothing

// The Direct3D object: adapter queries and device creation.
class System : public Unknown {
 public:
  virtual Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) = 0;
  virtual Result GetDeviceCaps(uint32_t adapter, int32_t type, Caps* out) = 0;
  virtual Result CheckDeviceFormat(uint32_t adapter, int32_t type, Format adapterFormat,
                                   uint32_t usage, int32_t resourceType, Format format) = 0;
  virtual Result CreateDevice(uint32_t adapter, int32_t type, Window* focus, uint32_t flags,
                              PresentParameters* params, Device** out) = 0;
};

// Makes the Direct3D object of the current backend (null when it cannot be made): the OpenGL one
// unless a test installed another factory.
System* CreateSystem();
using SystemFactory = System* (*)();
// Installs a factory (null: the OpenGL backend again) and returns the previous one.
SystemFactory SetSystemFactory(SystemFactory factory);
System* CreateOpenGLSystem();

// A 32-bit ARGB colour from channels.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace gfx
