// The graphics device on OpenGL 3.3 core, through an SDL window's GL context.
//
// Render targets are framebuffer objects whose row 0 is the top of the picture, as in Direct3D;
// the shaders turn y over to get there. The back buffer is the window itself while the window's
// drawable has the back buffer's size; otherwise it is a framebuffer object of its own that
// Present copies into the window, scaled (as Direct3D's present stretches). The window has no
// depth buffer: depth surfaces are the device's own, attached to a target only once a draw of the
// frame tests depth (a frame drawn into the window then goes on in the back buffer's framebuffer,
// with what it holds so far). A target without depth and with BGRA pixels lets Mesa's software
// rasteriser take screen-aligned rectangles whole instead of as two triangles, which is most of
// what a 2D frame draws. A present of parts (a frame that drew only what changed) copies only
// those parts to the window where the context can (GLX_MESA_copy_sub_buffer, never swapping, so
// that the window's back buffer keeps the picture); elsewhere, while frames present parts, the
// picture is kept in the back buffer's own framebuffer. From there a software rasteriser's parts
// are read into an image shared with the X server and put to the window (x11_window_image.h);
// any other driver copies the picture to the window whole before a swap. Lockable textures and
// all buffers keep a memory copy; an unlock uploads a texture's or an index buffer's.
//
// Vertex buffers stay in memory. Each draw copies the vertices it reads into one stream buffer,
// filled front to back and orphaned once per scene, so the driver sees one buffer and one fresh
// store a frame whatever the draws do with their own buffers. On the way the vertices of a 2D draw
// are packed into the compact layout (gfx_gl_program.h), and a triangle list made of quads (two
// triangles sharing a diagonal, as the engine's triangle draws make them) goes out as four
// vertices a quad with a shared index list. The triangles drawn are the same, vertex for vertex.
//
// Where the driver has texture views (GL 4.3), lockable textures up to 512 x 512 that are no render
// targets are kept as layers of texture arrays, one array per size and format (grown by doubling,
// up to 64 layers, the layers copied over), each layer seen through a 2D view of
// its own, so that a run of quad draws that differ only in which of those textures stage 0 samples,
// as sprites from several atlas pages do, goes to GL as one draw: the quads take their layer in
// their vertices. The last quad draw is held back for that until a draw that cannot join it, or
// anything else that touches GL, sends it. A draw samples the array only once quads of a second
// layer have joined it; every other draw samples the views, as it would a texture of its own
// (a software rasteriser fills from a plain texture faster), and only draws of small quads join.
// The pictures are the same, pixel for pixel, as drawn one by one.
//
// The window's device is made ahead, on a helper thread as soon as the window exists, and draws
// what the first frame draws, so that the driver has compiled its code for it; the device asked
// for is that one, reset (see "The device made ahead" below).

#include <SDL.h>
#include <dlfcn.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <EGL/egl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/gfx_core.h"
#include "engine/platform/gfx_gl_program.h"
#include "engine/platform/gfx_window.h"
#include "engine/platform/gfx_window_testing.h"
#include "engine/platform/x11_window_image.h"
#include "runtime/helper_thread.h"
#include "runtime/log.h"

namespace gfx {
namespace {

using core::CoreBuffer;
using core::CoreSurface;
using core::CoreTexture;
using core::DeviceState;

constexpr uint32_t kMaxTextureSize = 8192;

struct PixelTransfer {
  GLenum internal, format, type;
};

PixelTransfer TransferOf(Format f) {
  switch (f) {
    case FMT_A8R8G8B8:  // unsized: the texture keeps the bytes as given (BGRA), uploads copy them as they are
      return {GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case FMT_X8R8G8B8:
      return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case FMT_R5G6B5:
      return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case FMT_X1R5G5B5:
      return {GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case FMT_A1R5G5B5:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case FMT_A4R4G4B4:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    default:
      return {0, 0, 0};
  }
}

// How a texture array keeps a format. An array is made with a sized format and no hint of the
// pixels it will be given, so the driver may keep 32-bit pixels in another byte order than the
// engine's (BGRA) and convert every upload (llvmpipe: four to eight times a copy's time). The
// 32-bit formats are kept as their bytes come, in an RGBA8 array whose red and blue are swapped
// back where it is sampled, alpha one where the format has none; the arrays are never drawn into
// nor read back, only sampled.
struct LayerFormat {
  GLenum storage, format, type;
  GLint swizzle[4];
};

LayerFormat LayerFormatOf(Format f) {
  switch (f) {
    case FMT_A8R8G8B8:
      return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA}};
    case FMT_X8R8G8B8:
      return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {GL_BLUE, GL_GREEN, GL_RED, GL_ONE}};
    default: {
      const PixelTransfer px = TransferOf(f);
      return {px.internal == GL_RGBA ? GL_RGBA8 : px.internal, px.format, px.type, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    }
  }
}

GLenum BlendFactor(uint32_t b, bool source) {
  switch (b) {
    case BLEND_ZERO:
      return GL_ZERO;
    case BLEND_ONE:
      return GL_ONE;
    case BLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT:
      return source ? GL_SRC_ALPHA_SATURATE : GL_ONE;
    default:
      return source ? GL_ONE : GL_ZERO;
  }
}

GLenum BlendEquation(uint32_t op) {
  switch (op) {
    case BLENDOP_SUBTRACT:
      return GL_FUNC_SUBTRACT;
    case BLENDOP_REVSUBTRACT:
      return GL_FUNC_REVERSE_SUBTRACT;
    case BLENDOP_MIN:
      return GL_MIN;
    case BLENDOP_MAX:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

GLenum CompareFunc(uint32_t c) { return c >= CMP_NEVER && c <= CMP_ALWAYS ? GL_NEVER + (c - 1) : GL_ALWAYS; }

GLenum AddressMode(uint32_t a) {
  switch (a) {
    case TADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case TADDRESS_BORDER:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

GLenum PrimitiveMode(int32_t t) {
  switch (t) {
    case PT_POINTLIST:
      return GL_POINTS;
    case PT_LINELIST:
      return GL_LINES;
    case PT_LINESTRIP:
      return GL_LINE_STRIP;
    case PT_TRIANGLESTRIP:
      return GL_TRIANGLE_STRIP;
    case PT_TRIANGLEFAN:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLES;
  }
}

void ArgbToFloats(uint32_t c, float out[4]) {
  out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(c & 0xFF) / 255.0f;
  out[3] = static_cast<float>(c >> 24) / 255.0f;
}

GLuint Compile(GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    kqLog("gfx", "shader does not compile: %s", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A linked program with the uniform values it was last given.
struct Program {
  GLuint name = 0;
  GLint transform = -1, pixel = -1, factor = -1, alphaRef = -1;
  float lastTransform[16] = {};
  uint64_t transformsSeen = 0;  // the device's transform count when lastTransform was checked
  float lastPixel[3] = {-1, -1, 0};
  uint32_t lastFactor = 0;
  float lastAlphaRef = -1.0f;
  bool fresh = true;
};

int gProgramsLinked = 0;  // by the devices, for the tests

// The render states the engine's frames start with (its render batch sets them), as far as they
// differ from the device's defaults and reach GL.
constexpr std::pair<uint32_t, uint32_t> kEngineFrameStates[] = {
    {RS_ZENABLE, 0},           {RS_ZWRITEENABLE, 0},        {RS_ZFUNC, CMP_ALWAYS},
    {RS_ALPHATESTENABLE, 0},   {RS_ALPHAREF, 1},            {RS_ALPHAFUNC, CMP_GREATER},
    {RS_ALPHABLENDENABLE, 1},  {RS_SRCBLEND, BLEND_SRCALPHA}, {RS_DESTBLEND, BLEND_INVSRCALPHA},
    {RS_CULLMODE, CULL_NONE},  {RS_DITHERENABLE, 1},        {RS_SPECULARENABLE, 1},
    {RS_LIGHTING, 0},          {RS_AMBIENT, 0xFFFFFFFFu},   {RS_COLORVERTEX, 0},
    {RS_LOCALVIEWER, 0},       {RS_COLORWRITEENABLE, 0x0F}};

constexpr uint32_t kStreamStart = 1u << 20;  // the stream buffer's first size, in bytes
constexpr uint32_t kStreamLimit = 1u << 26;  // it grows no further: past this a frame wraps
constexpr uint32_t kStreamMost = 1u << 30;   // but for a single draw, up to this
constexpr uint32_t kQuadLimit = 4096;        // quads of the shared index list
// Quads joined into one draw: no more than a draw of the engine's batch holds (2,048 vertices);
// past twice that a software rasteriser's vertex stage takes a slower path.
constexpr uint32_t kJoinedQuadLimit = 512;
// The pixels a quad covers, on average over a draw, for the draw to join others: sampling an
// array costs a software rasteriser more a pixel than a plain texture, which a draw saved outweighs
// only for small quads (sprites, glyphs), not for tiles of a picture across the screen.
constexpr float kJoinedQuadPixels = 48.0f * 48.0f;
constexpr uint32_t kLayeredSide = 512;       // textures up to this wide and high are kept in arrays
constexpr uint32_t kFirstLayers = 6;         // the layers of a new array: a picture of the screen's size in pages
constexpr uint32_t kMostLayers = 64;         // an array grows no further: a new one is made

// What has been sent to GL, so that a draw sends only what changed.
struct Applied {
  GLuint framebuffer = ~0u;
  bool bottomUp = false;
  GLuint depth = 0;
  Viewport viewport{};
  Rect scissor{};  // the box draws are cut to: the viewport, within the scissor rectangle when on
  uint32_t blendEnable = ~0u, srcBlend = 0, destBlend = 0, blendOp = 0;
  uint32_t colorWrite = ~0u;
  uint32_t zEnable = ~0u, zWrite = ~0u, zFunc = 0;
  uint32_t cull = 0, fill = 0;
  GLint height = 0;  // of the bound target
  uint32_t sampler[kStageCount][kSamplerStateCount] = {};
  GLuint texture[kStageCount] = {};
  const Program* program = nullptr;
  int layout = -1;  // the vertex array bound (gl::Layout)
  GLuint arrayBuffer = ~0u;
};

// Where a draw's vertices went in the stream buffer, and how they are drawn.
struct Streamed {
  gl::Layout layout;  // the vertex layout they went in
  bool quads;         // four vertices a quad, drawn with the shared quad index list
  GLint first;        // the stream vertex of the draw's first vertex (of index 0 for indexed draws)
  GLsizei quadCount;
};

// A texture array holding the textures of one size and format, one a layer.
struct LayerBook {
  GLuint name = 0;
  uint32_t width = 0, height = 0;
  Format format = FMT_UNKNOWN;
  std::vector<CoreTexture*> layers;  // by layer; null where the layer is free
  uint32_t used = 0;
};

// The quad draw held back so that the next may join it: its quads in the stream, the state count
// and the program key it was made with, the texture array of its stage 0, the layer of its first
// quads and whether quads of other layers joined (it then samples the array).
struct HeldDraw {
  GLint first = 0;
  GLsizei quadCount = 0;
  uint64_t stateChanges = 0;
  gl::ProgramKey key{};
  GLuint array = 0;
  int32_t layer = 0;
  bool mixed = false;
};

class GlDevice final : public core::DeviceCore {
 public:
  GlDevice(const PresentParameters& params, const Caps& caps, SDL_Window* window,
           SDL_GLContext context)
      : DeviceCore(params, caps), window_(window), context_(context) {
    glGenVertexArrays(gl::kLayoutCount, vaos_);
    glGenSamplers(kStageCount, samplers_);
    for (uint32_t i = 0; i < kStageCount; ++i) glBindSampler(i, samplers_[i]);
    glEnable(GL_SCISSOR_TEST);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint major = 0, minor = 0, layers = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
    // Texture storage, views and copies between textures.
    const bool arrays = major > 4 || (major == 4 && minor >= 3);
    mostLayers_ = arrays ? std::min(kMostLayers, static_cast<uint32_t>(std::max(layers, 0))) : 0;
    CreateImplicitSurfaces();
    ChooseBackBuffer();
    const char* driver = SDL_GetCurrentVideoDriver();
    paced_ = !driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
      refreshPeriod_ = 1.0 / mode.refresh_rate;
    }
  }

  // The transforms, the states and the textures a program depends on are watched, so that a draw
  // multiplies the matrices and looks the program up only after they changed.
  Result SetTransform(uint32_t state, const Matrix& m) override {
    ++transformsSet_;
    transformDirty_ = true;
    return DeviceCore::SetTransform(state, m);
  }
  Result SetRenderState(uint32_t state, uint32_t value) override {
    if (state == RS_SPECULARENABLE || state == RS_ALPHATESTENABLE || state == RS_ALPHAFUNC) keyDirty_ = true;
    return DeviceCore::SetRenderState(state, value);
  }
  Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override {
    keyDirty_ = true;
    return DeviceCore::SetTextureStageState(stage, type, value);
  }
  Result SetTexture(uint32_t stage, Texture* texture) override {
    if (stage < kStageCount && !state_.textures[stage] != !texture) keyDirty_ = true;
    if (CoreTexture* t = texture ? AsCore(texture) : nullptr; t && t->layerUnset && t->dev == this) SetLayer(t);
    return DeviceCore::SetTexture(stage, texture);
  }
  Result SetFVF(uint32_t fvf) override {
    keyDirty_ = true;
    return DeviceCore::SetFVF(fvf);
  }

  Result BeginScene() override {
    const Result r = DeviceCore::BeginScene();
    if (!Failed(r)) {
      if (presented_) ChooseBackBuffer();
      OrphanStream();
    }
    return r;
  }

  // Draws into the back buffer what the engine's first frame draws, in the states its frames start
  // with: a sprite, stage 0 modulating a texture without alpha by the diffuse colour, blended by
  // its alpha, clamped and filtered (a splash picture fading in). The driver then has the program
  // and what it compiles for the draw ready; the next frame clears what was drawn. The states are
  // left as they are, for a reset to put back.
  void WarmUp() {
    for (const auto& [state, value] : kEngineFrameStates) SetRenderState(state, value);
    const uint32_t stageStates[][3] = {{0, TSS_COLOROP, TOP_MODULATE},   {0, TSS_COLORARG1, TA_TEXTURE},
                                       {0, TSS_COLORARG2, TA_DIFFUSE},   {0, TSS_ALPHAOP, TOP_MODULATE},
                                       {0, TSS_ALPHAARG1, TA_TEXTURE},   {0, TSS_ALPHAARG2, TA_DIFFUSE},
                                       {1, TSS_COLOROP, TOP_DISABLE},    {1, TSS_COLORARG1, TA_CURRENT},
                                       {1, TSS_COLORARG2, TA_TEXTURE},   {1, TSS_ALPHAOP, TOP_DISABLE},
                                       {1, TSS_ALPHAARG1, TA_CURRENT},   {1, TSS_ALPHAARG2, TA_TEXTURE}};
    for (const auto& [stage, type, value] : stageStates) SetTextureStageState(stage, type, value);
    for (uint32_t stage = 0; stage < kStageCount; ++stage) {
      SetSamplerState(stage, SAMP_ADDRESSU, stage == 0 ? TADDRESS_CLAMP : TADDRESS_WRAP);
      SetSamplerState(stage, SAMP_ADDRESSV, stage == 0 ? TADDRESS_CLAMP : TADDRESS_WRAP);
      SetSamplerState(stage, SAMP_MAGFILTER, TEXF_LINEAR);
      SetSamplerState(stage, SAMP_MINFILTER, TEXF_LINEAR);
      SetSamplerState(stage, SAMP_MIPFILTER, TEXF_NONE);
    }
    Texture* texture = nullptr;
    VertexBuffer* quads = nullptr;
    struct Vertex {  // the engine's: XYZ | DIFFUSE | SPECULAR | TEX2
      float x, y, z;
      uint32_t diffuse, specular;
      float u, v, u2, v2;
    };
    constexpr uint32_t kFvf = FVF_XYZ | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEX2;
    const uint32_t half = Argb(128, 255, 255, 255);
    const Vertex v[4] = {{0, 0, 0, half, 0, 0, 0, 0, 0}, {4, 0, 0, half, 0, 1, 0, 0, 0},
                         {0, 4, 0, half, 0, 0, 1, 0, 0}, {4, 4, 0, half, 0, 1, 1, 0, 0}};
    void* at = nullptr;
    if (!Failed(CreateTexture(4, 4, 1, 0, FMT_X8R8G8B8, POOL_MANAGED, &texture)) &&
        !Failed(CreateVertexBuffer(sizeof v, USAGE_WRITEONLY, kFvf, POOL_MANAGED, &quads)) &&
        !Failed(quads->Lock(0, sizeof v, &at, 0))) {
      std::memcpy(at, v, sizeof v);
      quads->Unlock();
      SetFVF(kFvf);
      SetStreamSource(0, quads, 0, sizeof(Vertex));
      BeginScene();
      SetTexture(0, texture);
      DrawPrimitive(PT_TRIANGLESTRIP, 0, 2);
      EndScene();
      SetStreamSource(0, nullptr, 0, 0);
    }
    if (quads) quads->Release();
    if (texture) texture->Release();
    MakeCurrent();  // the held draw goes out
    glFlush();
  }

  // Makes the device's context current on this thread.
  void MakeContextCurrent() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
  }

  ~GlDevice() override {
    MakeCurrent();
    ShutDown();
    for (auto& [key, p] : programs_)
      if (p.name) glDeleteProgram(p.name);
    for (GLuint vs : vertexShaders_)
      if (vs) glDeleteShader(vs);
    for (GLuint b : {stream_, quadIndices_})
      if (b) glDeleteBuffers(1, &b);
    glDeleteSamplers(kStageCount, samplers_);
    for (LayerBook& book : books_)
      if (book.name) glDeleteTextures(1, &book.name);
    glDeleteVertexArrays(gl::kLayoutCount, vaos_);
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
  }

 protected:
  bool OnCreateTexture(CoreTexture* t) override {
    MakeCurrent();
    const PixelTransfer px = TransferOf(t->desc.format);
    if (Layerable(*t, px) && PlaceInBook(t)) return glGetError() == GL_NO_ERROR;
    glGenTextures(1, &t->name[0]);
    glBindTexture(GL_TEXTURE_2D, t->name[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(px.internal), static_cast<GLsizei>(t->desc.width),
                 static_cast<GLsizei>(t->desc.height), 0, px.format, px.type,
                 t->mem.empty() ? nullptr : t->mem.data());
    ForgetTextures();
    if (t->desc.usage & USAGE_RENDERTARGET) {
      glGenFramebuffers(1, &t->name[1]);
      glBindFramebuffer(GL_FRAMEBUFFER, t->name[1]);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name[0], 0);
      applied_.framebuffer = ~0u;
    }
    return glGetError() == GL_NO_ERROR;
  }

  void OnDestroyTexture(CoreTexture* t) override {
    MakeCurrent();
    if (t->layer >= 0) {
      TakeOutOfBook(t);
      return;
    }
    if (t->name[1]) glDeleteFramebuffers(1, &t->name[1]);
    if (t->name[0]) glDeleteTextures(1, &t->name[0]);
    t->name[0] = t->name[1] = 0;
    ForgetTextures();
    applied_.framebuffer = ~0u;
  }

  void OnUploadTexture(CoreTexture* t, const Rect& area) override {
    MakeCurrent();
    Rect r = area;
    if (t->layerUnset) {  // the layer takes the whole memory copy: what was written and the zeros
      r = {0, 0, static_cast<int32_t>(t->desc.width), static_cast<int32_t>(t->desc.height)};
      t->layerUnset = false;
    }
    const PixelTransfer px = TransferOf(t->desc.format);
    const int bpp = FormatBytes(t->desc.format);
    const uint8_t* pixels = t->mem.data() + static_cast<size_t>(r.y1) * t->pitch + static_cast<size_t>(r.x1) * bpp;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, t->pitch / bpp);
    if (t->layer >= 0) {
      const LayerFormat lf = LayerFormatOf(t->desc.format);
      glBindTexture(GL_TEXTURE_2D_ARRAY, t->name[0]);
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, r.x1, r.y1, t->layer, r.x2 - r.x1, r.y2 - r.y1, 1, lf.format, lf.type,
                      pixels);
    } else {
      glBindTexture(GL_TEXTURE_2D, t->name[0]);
      glTexSubImage2D(GL_TEXTURE_2D, 0, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, px.format, px.type, pixels);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    ForgetTextures();
  }

  // Gives a texture's layer its memory copy before anything samples it.
  void SetLayer(CoreTexture* t) {
    OnUploadTexture(t, {0, 0, static_cast<int32_t>(t->desc.width), static_cast<int32_t>(t->desc.height)});
  }

  // ---- Texture arrays.

  // A texture kept as a layer: lockable, no render target, small enough that arrays of its size
  // stay small.
  bool Layerable(const CoreTexture& t, const PixelTransfer& px) const {
    return px.internal != 0 && t.Lockable() && !(t.desc.usage & USAGE_RENDERTARGET) &&
           t.desc.width <= kLayeredSide && t.desc.height <= kLayeredSide && mostLayers_ >= kFirstLayers;
  }

  // Gives the new texture a free layer of an array of its size and format, growing one or making a
  // new one where none is free. The layer reads as zeros, as the texture's memory copy does, but is
  // given them only with the first upload, with the pixels, or when the texture is first set for a
  // draw (SetLayer): a picture's page is uploaded whole, so its layer is written once. False, with
  // nothing changed, when no array can be had: the texture is then made on its own.
  bool PlaceInBook(CoreTexture* t) {
    const LayerFormat lf = LayerFormatOf(t->desc.format);
    LayerBook* book = nullptr;
    for (LayerBook& b : books_) {
      if (b.width != t->desc.width || b.height != t->desc.height || b.format != t->desc.format) continue;
      if (b.used < b.layers.size()) {
        book = &b;
        break;
      }
      if (b.layers.size() < mostLayers_ && !book) book = &b;
    }
    if (!book) {
      books_.push_back(LayerBook{0, t->desc.width, t->desc.height, t->desc.format, {}, 0});
      book = &books_.back();
    }
    if (book->used == book->layers.size() &&
        !GrowBook(*book, lf, std::clamp(2 * static_cast<uint32_t>(book->layers.size()), kFirstLayers, mostLayers_))) {
      if (book->used == 0) books_.erase(books_.begin() + (book - books_.data()));
      return false;
    }
    const auto layer = static_cast<int32_t>(std::find(book->layers.begin(), book->layers.end(), nullptr) - book->layers.begin());
    book->layers[static_cast<size_t>(layer)] = t;
    ++book->used;
    t->name[0] = book->name;
    t->layer = layer;
    t->layerUnset = true;
    MakeView(t, lf);
    ForgetTextures();
    return true;
  }

  // Makes the book's array anew with room for `layers`, its layers copied over.
  bool GrowBook(LayerBook& book, const LayerFormat& lf, uint32_t layers) {
    if (layers <= book.layers.size()) return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, lf.storage, static_cast<GLsizei>(book.width),
                   static_cast<GLsizei>(book.height), static_cast<GLsizei>(layers));
    glTexParameteriv(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_SWIZZLE_RGBA, lf.swizzle);
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &name);
      kqLog("gfx", "no room for a texture array of %u layers of %ux%u", layers, book.width, book.height);
      return false;
    }
    if (book.name) {
      glCopyImageSubData(book.name, GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, name, GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0,
                         static_cast<GLsizei>(book.width), static_cast<GLsizei>(book.height),
                         static_cast<GLsizei>(book.layers.size()));
      glDeleteTextures(1, &book.name);
    }
    book.name = name;
    book.layers.resize(layers, nullptr);
    for (CoreTexture* member : book.layers) {
      if (!member) continue;
      member->name[0] = name;
      MakeView(member, lf);
    }
    ForgetTextures();
    return true;
  }

  // The 2D view of a layered texture's layer (name[1]), made anew, sampled as its array is.
  void MakeView(CoreTexture* t, const LayerFormat& lf) {
    if (t->name[1]) glDeleteTextures(1, &t->name[1]);
    glGenTextures(1, &t->name[1]);
    glTextureView(t->name[1], GL_TEXTURE_2D, t->name[0], lf.storage, 0, 1, static_cast<GLuint>(t->layer), 1);
    glBindTexture(GL_TEXTURE_2D, t->name[1]);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, lf.swizzle);
  }

  // Frees a layered texture's layer; an array left empty goes.
  void TakeOutOfBook(CoreTexture* t) {
    for (auto it = books_.begin(); it != books_.end(); ++it) {
      if (it->name != t->name[0]) continue;
      it->layers[static_cast<size_t>(t->layer)] = nullptr;
      if (--it->used == 0) {
        glDeleteTextures(1, &it->name);
        books_.erase(it);
      }
      break;
    }
    if (t->name[1]) glDeleteTextures(1, &t->name[1]);
    t->name[0] = t->name[1] = 0;
    t->layer = -1;
    t->layerUnset = false;
    ForgetTextures();
  }

  // Vertex buffers stay in memory: draws copy from there into the stream buffer.
  bool OnCreateBuffer(CoreBuffer* b) override {
    if (!b->index) return true;
    MakeCurrent();
    glGenBuffers(1, &b->name[0]);
    glBindBuffer(GL_COPY_WRITE_BUFFER, b->name[0]);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(b->mem.size()), nullptr,
                 (b->usage & USAGE_DYNAMIC) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    return glGetError() == GL_NO_ERROR;
  }

  void OnDestroyBuffer(CoreBuffer* b) override {
    if (!b->name[0]) return;
    MakeCurrent();
    glDeleteBuffers(1, &b->name[0]);
    // A vertex array that is not bound keeps a deleted buffer alive, and the name may come back.
    for (GLuint& e : vaoIndices_)
      if (e == b->name[0]) e = ~0u;
    b->name[0] = 0;
  }

  // Unlocks of an index buffer only mark what changed; the next draw that reads the buffer sends
  // it, so that many small writes between two draws cost one transfer.
  void OnUploadBuffer(CoreBuffer* b) override {
    if (!b->index) return;
    const uint32_t end = b->lockOffset + b->lockSize;
    if (b->lockFlags & LOCK_DISCARD) {  // the old contents may be dropped
      b->dirtyDiscard = true;
      b->dirtyBegin = b->lockOffset;
      b->dirtyEnd = end;
    } else if (b->dirtyEnd <= b->dirtyBegin) {
      b->dirtyBegin = b->lockOffset;
      b->dirtyEnd = end;
    } else {
      b->dirtyBegin = std::min(b->dirtyBegin, b->lockOffset);
      b->dirtyEnd = std::max(b->dirtyEnd, end);
    }
  }

  void SendBuffer(CoreBuffer* b) {
    if (b->dirtyEnd <= b->dirtyBegin) return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, b->name[0]);
    if (b->dirtyDiscard)  // a fresh store: no waiting for draws that still read the old one
      glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(b->mem.size()), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_COPY_WRITE_BUFFER, b->dirtyBegin, b->dirtyEnd - b->dirtyBegin, b->mem.data() + b->dirtyBegin);
    b->dirtyBegin = b->dirtyEnd = 0;
    b->dirtyDiscard = false;
  }

  // A surface's pixels are given their storage when it is first drawn into, cleared or read: the
  // back buffer's own framebuffer is never needed while the window has its size, and the automatic
  // depth surface only once a draw tests depth.
  bool OnCreateSurface(CoreSurface* s) override {
    MakeCurrent();
    glGenRenderbuffers(1, &s->name[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, s->name[0]);  // the object comes with its first binding
    if (s->IsColour()) {
      glGenFramebuffers(1, &s->name[1]);
      glBindFramebuffer(GL_FRAMEBUFFER, s->name[1]);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s->name[0]);
      applied_.framebuffer = ~0u;
    }
    unstored_.push_back(s);
    return glGetError() == GL_NO_ERROR;
  }

  // Gives a surface made by OnCreateSurface its storage, the first time it is needed.
  void EnsureStorage(CoreSurface* s) {
    const auto it = std::find(unstored_.begin(), unstored_.end(), s);
    if (it == unstored_.end()) return;
    unstored_.erase(it);
    glBindRenderbuffer(GL_RENDERBUFFER, s->name[0]);
    const GLenum format = s->IsColour() ? (s->desc.format == FMT_A8R8G8B8 ? GL_RGBA8 : GL_RGB8)
                                        : GL_DEPTH_COMPONENT16;
    glRenderbufferStorage(GL_RENDERBUFFER, format, static_cast<GLsizei>(s->desc.width),
                          static_cast<GLsizei>(s->desc.height));
    if (glGetError() != GL_NO_ERROR) kqLog("gfx", "no room for %s", s->Describe().c_str());
  }

  void OnDestroySurface(CoreSurface* s) override {
    MakeCurrent();
    if (const auto it = std::find(unstored_.begin(), unstored_.end(), s); it != unstored_.end()) unstored_.erase(it);
    if (!s->IsColour()) DeferDepthClear(s->name[0], -1.0f);
    if (s->name[1]) glDeleteFramebuffers(1, &s->name[1]);
    if (s->name[0]) glDeleteRenderbuffers(1, &s->name[0]);
    s->name[0] = s->name[1] = 0;
    applied_.framebuffer = ~0u;
  }

  void OnReset() override {
    MakeCurrent();
    applied_ = Applied{};
    keyDirty_ = transformDirty_ = true;
    ++transformsSet_;
    pendingDepth_.clear();
    presented_ = true;  // the new back buffer holds nothing drawn: the next scene chooses again
    kept_ = false;
    ChooseBackBuffer();
  }

  void DoClear(const std::vector<Rect>& rects, uint32_t flags, uint32_t argb, float z,
               uint32_t /*stencil*/) override {
    MakeCurrent();
    // Depth is read only by the depth test: a clear of the whole depth buffer waits for the first
    // draw that tests, and most frames never have one.
    bool depthNow = false;
    if ((flags & CLEAR_ZBUFFER) && state_.depthStencil) {
      const Rect& r = rects.front();
      const bool whole = rects.size() == 1 && r.x1 == 0 && r.y1 == 0 &&
                         static_cast<uint32_t>(r.x2) >= state_.depthStencil->desc.width &&
                         static_cast<uint32_t>(r.y2) >= state_.depthStencil->desc.height;
      if (whole)
        DeferDepthClear(state_.depthStencil->name[0], z);
      else
        depthNow = true;
    }
    BindTargets(depthNow);
    float c[4];
    ArgbToFloats(argb, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    // Direct3D's clear ignores the colour-write mask and the depth-write state.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    applied_.colorWrite = applied_.zWrite = ~0u;
    GLbitfield bits = 0;
    if (flags & CLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
    if (depthNow) bits |= GL_DEPTH_BUFFER_BIT;
    const Target t = TargetOf(state_.renderTarget);
    if (bits == 0) return;
    glClearDepth(z);
    for (const Rect& r : rects) {
      glScissor(r.x1, t.bottomUp ? t.height - r.y2 : r.y1, r.x2 - r.x1, r.y2 - r.y1);
      glClear(bits);
    }
    applied_.viewport.width = 0;  // the scissor box must be set again
    if (bits & GL_DEPTH_BUFFER_BIT) DeferDepthClear(applied_.depth, -1.0f);  // done now
  }

  // Depth clears not done yet, by depth surface.
  void DeferDepthClear(GLuint depth, float z) {
    for (auto it = pendingDepth_.begin(); it != pendingDepth_.end(); ++it)
      if (it->first == depth) {
        pendingDepth_.erase(it);
        break;
      }
    if (z >= 0.0f) pendingDepth_.push_back({depth, z});
  }

  void DepthClearBeforeTest() {
    for (auto it = pendingDepth_.begin(); it != pendingDepth_.end(); ++it) {
      if (it->first != applied_.depth) continue;
      glDisable(GL_SCISSOR_TEST);
      glDepthMask(GL_TRUE);
      glClearDepth(it->second);
      glClear(GL_DEPTH_BUFFER_BIT);
      glEnable(GL_SCISSOR_TEST);
      applied_.zWrite = ~0u;
      pendingDepth_.erase(it);
      return;
    }
  }

  void DoPresent() override { PresentArea(nullptr); }
  void DoPresentPart(const std::vector<Rect>& rects) override { PresentArea(&rects); }
  bool KeepsBackBuffer() const override { return kept_; }

  // On a software rasteriser, parts of the back buffer's own framebuffer covering up to half the
  // window are put to it from the window's image. Otherwise a framebuffer object of its own is
  // copied into the window whole. Then, where the context can copy a part of the window's back
  // buffer to the front (GLX_MESA_copy_sub_buffer), only the part is copied and the back buffer is
  // never swapped: it keeps the picture, and the next frame may draw over it only what changed.
  // Elsewhere the buffers are swapped, which leaves the back buffer undefined, and a part is
  // presented as the whole.
  void PresentArea(const std::vector<Rect>* parts) {
    MakeCurrent();
    presented_ = true;
    int w = 0, h = 0;
    DrawableSize(&w, &h);
    const bool direct = direct_;
    const auto bw = static_cast<GLint>(backBuffer_->desc.width);
    const auto bh = static_cast<GLint>(backBuffer_->desc.height);
    const bool oneToOne = w == bw && h == bh;
    if (!copyLooked_) FindCopySubBuffer(w, h);
    // Where the window takes only parts, only those parts of the back buffer's framebuffer go to it.
    const std::vector<Rect> whole{Rect{0, 0, w, h}};
    // A whole picture goes by the swap, which puts the driver's own memory without a copy: a put
    // from the image pays a read of every pixel first.
    const bool few = parts && 2 * AreaOf(*parts) <= int64_t{w} * h;
    if (image_ && !direct && oneToOne && few && PutToWindow(*parts, w, h)) {
      NotePresent(w, h, true);
      return;
    }
    const std::vector<Rect>& rects = parts && (direct || oneToOne) && copy_.copy ? *parts : whole;
    if (!direct) {
      EnsureStorage(backBuffer_);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer_->name[1]);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glDisable(GL_SCISSOR_TEST);
      if (oneToOne) {
        for (const Rect& r : rects)
          glBlitFramebuffer(r.x1, r.y1, r.x2, r.y2, r.x1, h - r.y1, r.x2, h - r.y2, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        CountCopy(AreaOf(rects));
      } else {
        glBlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        CountCopy(int64_t{w} * h);
      }
      glEnable(GL_SCISSOR_TEST);
      applied_.framebuffer = ~0u;
    }
    if (copy_.copy) {
      for (const Rect& r : rects)
        copy_.copy(copy_.display(), copy_.drawable(), r.x1, h - r.y2, r.x2 - r.x1, r.y2 - r.y1);
      WaitOutRefresh();
    } else {
      SwapAtDisplayRate();
    }
    // Where parts are put from the window's image, a part too large for that went whole, and
    // does not ask to keep the picture in a framebuffer of the device's own.
    NotePresent(w, h, parts && (few || !image_));
  }

  // The back buffer's own framebuffer keeps what was drawn; the window's only when not swapped,
  // and not for some presents after its size changed: the driver makes the window's buffers
  // again at the new size, holding nothing, a frame or two after the window has it.
  // `parts`: the present took only parts to the window, or would have from a framebuffer of the
  // device's own. Those presents weigh for drawing there, the others against it: a frame
  // presented whole from there pays a copy of the window, which the window's own back buffer,
  // swapped, does not.
  void NotePresent(int w, int h, bool parts) {
    if (w != presentedWidth_ || h != presentedHeight_) resizedPresents_ = kResizedPresents;
    presentedWidth_ = w;
    presentedHeight_ = h;
    if (resizedPresents_ > 0) --resizedPresents_;
    kept_ = !direct_ || (copy_.copy && resizedPresents_ == 0);
    if (parts)
      partsWanted_ = std::min(partsWanted_ + kPartWeight, kPartsRemembered);
    else if (partsWanted_ > 0)
      --partsWanted_;
  }

  static int64_t AreaOf(const std::vector<Rect>& rects) {
    int64_t area = 0;
    for (const Rect& r : rects) area += int64_t{std::max(r.x2 - r.x1, 0)} * std::max(r.y2 - r.y1, 0);
    return area;
  }

  // Reads the rectangles of the back buffer's own framebuffer (row 0 its top, as the window's
  // image) into the window's image and puts them to the window. False, and the image given up,
  // where it cannot be made at the window's size.
  bool PutToWindow(const std::vector<Rect>& rects, int w, int h) {
    int stride = 0;
    uint32_t* pixels = image_->Pixels(w, h, &stride);
    if (!pixels) {
      image_.reset();
      return false;
    }
    EnsureStorage(backBuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer_->name[1]);
    applied_.framebuffer = ~0u;
    glPixelStorei(GL_PACK_ROW_LENGTH, stride);
    for (const Rect& r : rects) {
      const int x1 = std::max(r.x1, 0), y1 = std::max(r.y1, 0), x2 = std::min(r.x2, w), y2 = std::min(r.y2, h);
      if (x1 >= x2 || y1 >= y2) continue;
      glReadPixels(x1, y1, x2 - x1, y2 - y1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   pixels + static_cast<ptrdiff_t>(y1) * stride + x1);
      CountCopy(int64_t{x2 - x1} * (y2 - y1));
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    image_->Put(rects.data(), rects.size());
    WaitOutRefresh();
    return true;
  }

  // GLX_MESA_copy_sub_buffer, looked up at run time: only a GLX context on X11 has it, and the
  // program starts without it (Wayland, EGL, other drivers).
  struct CopySubBuffer {
    void* (*display)() = nullptr;
    unsigned long (*drawable)() = nullptr;
    void (*copy)(void*, unsigned long, int, int, int, int) = nullptr;
  };
  void FindCopySubBuffer(int w, int h) {
    copyLooked_ = true;
    copy_ = CopySubBuffer{};
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0 || eglGetCurrentContext() != EGL_NO_CONTEXT) return;
    using Context = void* (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using Extensions = const char* (*)(void*, int);
    constexpr int kGlxScreen = 0x800C;
    CopySubBuffer found;
    found.display = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    found.drawable = reinterpret_cast<unsigned long (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto context = reinterpret_cast<Context>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto queryContext = reinterpret_cast<QueryContext>(SDL_GL_GetProcAddress("glXQueryContext"));
    const auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!found.display || !found.drawable || !context || !queryContext || !extensions) return;
    void* display = found.display();
    void* current = context();
    int screen = 0;
    if (!display || !current || found.drawable() == 0 || queryContext(display, current, kGlxScreen, &screen) != 0)
      return;
    // Mesa's software rasterisers offer the copy and get it wrong: through shared memory the X
    // server refuses it, without it copies wider than 1,024 pixels lose their right-hand part.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Their swap puts the window's picture to the X server from memory: what changed is put the
    // same way, from the back buffer's own framebuffer.
    if (renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"))) {
      image_ = X11WindowImage::Open(window_);
      if (image_)
        kqLog("gfx", "%s: frames are presented by putting what changed to the window%s", renderer,
              image_->Shared() ? " from shared memory" : ", sent to the X server");
      else
        kqLog("gfx", "%s copies parts of the window wrongly: frames are swapped whole", renderer);
      return;
    }
    if (!HasExtension(extensions(display, screen), "GLX_MESA_copy_sub_buffer")) return;
    found.copy = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
        SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!found.copy) return;
    if (!CopiesWork(found, display, w, h)) {
      kqLog("gfx", "copies of a part of the window fail on this display: frames are swapped whole");
      return;
    }
    copy_ = found;
    kqLog("gfx", "frames are presented by copying what changed to the window (GLX_MESA_copy_sub_buffer)");
  }

  // Whether a copy of a part of the window's back buffer goes through. Some drivers offer the copy
  // and fail it in the X server (Mesa 22's software rasteriser through shared memory), and an X
  // error ends the program: the first copy is made under an error handler of its own, and waited
  // for. It copies what the first frame drew, which is being presented anyway.
  static bool CopiesWork(const CopySubBuffer& c, void* display, int w, int h) {
    if (w < 3 || h < 3) return false;
    struct Copy {
      const CopySubBuffer* c;
      void* display;
      int w, h;
    } copy{&c, display, w, h};
    return x11RequestsSucceed(display, [](void* context) {
      const auto* a = static_cast<Copy*>(context);
      a->c->copy(a->display, a->c->drawable(), 1, 1, a->w - 2, a->h - 2);
    }, &copy);
  }

  static bool HasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += n)
      if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
  }

  // The swap waits for the display's refresh (swap interval 1). Where the driver does not wait (a
  // software driver, a display without vertical sync), the rest of the refresh period is waited
  // out here, so that the game never draws faster than the display shows. Not on the drivers
  // without a display (offscreen, dummy), where frames are only read back: there the swap of the
  // off-screen surface hands nothing to the driver, so the frame is flushed here. Unflushed, a
  // software driver gathered frame after frame into one growing scene until it stalled (llvmpipe
  // after some 1.5 s of the splash screen drawn unpaced).
  void SwapAtDisplayRate() {
    SDL_GL_SwapWindow(window_);
    WaitOutRefresh();
  }

  // A copy to the front does not wait for the display at all: it is paced the same way.
  void WaitOutRefresh() {
    if (!paced_) {
      glFlush();
      return;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    if (lastSwap_ != 0 && frequency != 0) {
      const double elapsed = static_cast<double>(now - lastSwap_) / static_cast<double>(frequency);
      const double rest = refreshPeriod_ - elapsed;
      if (rest > 0.0005) {
        std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        lastSwap_ = SDL_GetPerformanceCounter();
        return;
      }
    }
    lastSwap_ = now;
  }

  Result DoReadPixels(CoreSurface* s, std::vector<uint32_t>* argb) override {
    MakeCurrent();
    const Target t = TargetOf(s);
    if (t.fbo != 0 && !s->container) EnsureStorage(s);
    const size_t w = s->desc.width, h = s->desc.height;
    argb->assign(w * h, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb->data());
    applied_.framebuffer = ~0u;
    if (t.bottomUp)
      for (size_t y = 0; y < h / 2; ++y)
        std::swap_ranges(argb->begin() + static_cast<std::ptrdiff_t>(y * w),
                         argb->begin() + static_cast<std::ptrdiff_t>((y + 1) * w),
                         argb->begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w));
    if (s->desc.format != FMT_A8R8G8B8)  // no alpha channel: it reads as opaque
      for (uint32_t& p : *argb) p |= 0xFF000000u;
    return glGetError() == GL_NO_ERROR ? kOk : kErrInvalidCall;
  }

 private:
  // Every use of GL but a draw starts here: the held draw goes first, with the state it was made in.
  void MakeCurrent() {
    MakeContextCurrent();
    SendHeldDraw();
  }

  // Whether the quads just packed (compact_) cover few enough pixels of the target on average to join
  // a draw. A projection that is not flat (w not 1) keeps them apart.
  bool SmallQuads(GLsizei quadCount) {
    if (transformDirty_) {
      transform_ = state_.world * state_.view * state_.projection;
      transformDirty_ = false;
    }
    const auto& m = transform_.m;
    if (m[0][3] != 0.0f || m[1][3] != 0.0f || m[3][3] != 1.0f) return false;
    // Clip units to pixels of the viewport, through the projection's linear part.
    const float scale = std::fabs(m[0][0] * m[1][1] - m[0][1] * m[1][0]) * 0.25f *
                        static_cast<float>(state_.viewport.width) * static_cast<float>(state_.viewport.height);
    float area = 0.0f;  // in vertex units: twice the two triangles (a, b, c) and (a, d, b) of each quad
    const gl::CompactVertex* q = compact_.data();
    for (GLsizei i = 0; i < quadCount; ++i, q += 4) {
      const float bx = q[1].x - q[0].x, by = q[1].y - q[0].y;
      area += std::fabs(bx * (q[2].y - q[0].y) - by * (q[2].x - q[0].x)) +
              std::fabs((q[3].x - q[0].x) * by - (q[3].y - q[0].y) * bx);
    }
    return 0.5f * area * scale <= kJoinedQuadPixels * static_cast<float>(quadCount);
  }

  // Quads of a second layer join the held draw: from now on it samples its texture array, with the
  // program that reads the layer from the vertices. The states are those the draw was made with.
  // False, with nothing changed, where that program cannot be made.
  bool SampleTheArray() {
    gl::ProgramKey key = held_.key;
    key.stage[0].layered = 1;
    Program* p = ProgramFor(key);
    if (!p) return false;  // a failed program leaves the one in use as it was
    glUseProgram(p->name);
    applied_.program = p;
    lastProgram_ = p;
    lastKey_ = key;
    ApplyUniforms(*p);
    glBindTexture(GL_TEXTURE_2D_ARRAY, held_.array);  // unit 0 is the active one
    applied_.texture[0] = held_.array;
    held_.mixed = true;
    return true;
  }

  void SendHeldDraw() {
    if (held_.quadCount == 0) return;
    glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, static_cast<GLuint>(4 * held_.quadCount - 1), 6 * held_.quadCount,
                                  GL_UNSIGNED_SHORT, nullptr, held_.first);
    held_.quadCount = 0;
  }

  // Texture bindings went stale (a texture was bound for an upload or deleted).
  void ForgetTextures() {
    for (GLuint& t : applied_.texture) t = ~0u;
  }

  // The size of what the window's framebuffer really is. Through EGL the surface itself is asked:
  // an off-screen window's surface keeps the size it was made with when the window is resized.
  void DrawableSize(int* w, int* h) {
    MakeCurrent();
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint ew = 0, eh = 0;
    if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE && eglQuerySurface(display, surface, EGL_WIDTH, &ew) &&
        eglQuerySurface(display, surface, EGL_HEIGHT, &eh)) {
      *w = ew;
      *h = eh;
      return;
    }
    SDL_GL_GetDrawableSize(window_, w, h);
  }

  // Where a colour surface lives in GL: its framebuffer, and whether its rows run bottom-up (the
  // window) rather than top-down (framebuffer objects).
  struct Target {
    GLuint fbo;
    bool bottomUp;
    GLint height;
  };
  Target TargetOf(const CoreSurface* s) const {
    const auto h = static_cast<GLint>(s->desc.height);
    if (s == backBuffer_ && direct_) return {0, true, h};
    return {s->container ? s->container->name[1] : s->name[1], false, h};
  }

  // The back buffer is the window while the window's drawable has its size. The choice is made
  // when the back buffer holds nothing to keep: at the start and after a present.
  void ChooseBackBuffer() {
    int w = 0, h = 0;
    DrawableSize(&w, &h);
    bool direct = backBuffer_ && static_cast<uint32_t>(w) == backBuffer_->desc.width &&
                  static_cast<uint32_t>(h) == backBuffer_->desc.height;
    // A picture kept in the back buffer's own framebuffer stays there: going back to the window
    // would copy it all over on the next frame that needs depth.
    if (!direct_ && direct && kept_ && copy_.copy) direct = false;
    // Without copies to the window a swap leaves its back buffer undefined: while frames present
    // parts, the picture is kept in the back buffer's own framebuffer, copied to the window whole.
    if (direct && copyLooked_ && !copy_.copy && partsWanted_ > 0) direct = false;
    if (direct != direct_) {
      applied_.framebuffer = ~0u;
      kept_ = false;  // the other buffer holds another picture
    }
    direct_ = direct;
  }

  // A frame drawn into the window that needs a depth buffer goes on in the back buffer's own
  // framebuffer, which takes what the window holds so far; Present copies the frame back.
  void LeaveWindow() {
    const auto w = static_cast<GLint>(backBuffer_->desc.width), h = static_cast<GLint>(backBuffer_->desc.height);
    EnsureStorage(backBuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backBuffer_->name[1]);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);  // rows turn over
    CountCopy(int64_t{w} * h);
    glEnable(GL_SCISSOR_TEST);
    direct_ = false;
    applied_.framebuffer = ~0u;
  }

  // Binds the current target, with the bound depth surface attached when `depth` is needed (a
  // depth surface once attached stays until the target changes).
  void BindTargets(bool depth) {
    if (state_.renderTarget == backBuffer_) {
      presented_ = false;
      if (direct_ && depth && state_.depthStencil) LeaveWindow();
    }
    const Target t = TargetOf(state_.renderTarget);
    if (t.fbo != 0 && !state_.renderTarget->container) EnsureStorage(state_.renderTarget);
    GLuint ds = 0;
    if (t.fbo != 0 && state_.depthStencil) {
      if (depth) EnsureStorage(state_.depthStencil);
      ds = depth ? state_.depthStencil->name[0] : applied_.framebuffer == t.fbo ? applied_.depth : 0;
    }
    if (applied_.framebuffer == t.fbo && applied_.depth == ds) return;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (t.fbo != 0) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ds);
    applied_.framebuffer = t.fbo;
    applied_.depth = ds;
    if (applied_.bottomUp != t.bottomUp) {
      applied_.bottomUp = t.bottomUp;
      applied_.cull = 0;  // the winding turns over with the rows
    }
    applied_.viewport.width = 0;
    applied_.height = t.height;
  }

  void ApplyViewport() {
    const Viewport& v = state_.viewport;
    const Viewport& a = applied_.viewport;
    const Rect area = DrawArea();
    const Rect& s = applied_.scissor;
    if (a.x == v.x && a.y == v.y && a.width == v.width && a.height == v.height && a.minZ == v.minZ &&
        a.maxZ == v.maxZ && s.x1 == area.x1 && s.y1 == area.y1 && s.x2 == area.x2 && s.y2 == area.y2)
      return;
    const auto y = static_cast<GLint>(applied_.bottomUp ? static_cast<uint32_t>(applied_.height) - v.y - v.height : v.y);
    glViewport(static_cast<GLint>(v.x), y, static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
    glScissor(area.x1, applied_.bottomUp ? applied_.height - area.y2 : area.y1, area.x2 - area.x1, area.y2 - area.y1);
    glDepthRange(v.minZ, v.maxZ);
    applied_.viewport = v;
    applied_.scissor = area;
  }

  void ApplyRenderStates() {
    const uint32_t* rs = state_.rs;
    if (applied_.blendEnable != rs[RS_ALPHABLENDENABLE]) {
      (rs[RS_ALPHABLENDENABLE] ? glEnable : glDisable)(GL_BLEND);
      applied_.blendEnable = rs[RS_ALPHABLENDENABLE];
    }
    if (rs[RS_ALPHABLENDENABLE] &&
        (applied_.srcBlend != rs[RS_SRCBLEND] || applied_.destBlend != rs[RS_DESTBLEND])) {
      uint32_t src = rs[RS_SRCBLEND], dst = rs[RS_DESTBLEND];
      if (src == BLEND_BOTHSRCALPHA) src = BLEND_SRCALPHA, dst = BLEND_INVSRCALPHA;
      if (src == BLEND_BOTHINVSRCALPHA) src = BLEND_INVSRCALPHA, dst = BLEND_SRCALPHA;
      glBlendFunc(BlendFactor(src, true), BlendFactor(dst, false));
      applied_.srcBlend = rs[RS_SRCBLEND];
      applied_.destBlend = rs[RS_DESTBLEND];
    }
    if (applied_.blendOp != rs[RS_BLENDOP]) {
      glBlendEquation(BlendEquation(rs[RS_BLENDOP]));
      applied_.blendOp = rs[RS_BLENDOP];
    }
    if (applied_.colorWrite != rs[RS_COLORWRITEENABLE]) {
      const uint32_t m = rs[RS_COLORWRITEENABLE];
      glColorMask(m & COLORWRITE_RED, m & COLORWRITE_GREEN, m & COLORWRITE_BLUE, m & COLORWRITE_ALPHA);
      applied_.colorWrite = m;
    }
    const uint32_t zEnable = (rs[RS_ZENABLE] && state_.depthStencil) ? 1 : 0;
    if (applied_.zEnable != zEnable) {
      (zEnable ? glEnable : glDisable)(GL_DEPTH_TEST);
      applied_.zEnable = zEnable;
    }
    if (applied_.zWrite != rs[RS_ZWRITEENABLE]) {
      glDepthMask(rs[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
      applied_.zWrite = rs[RS_ZWRITEENABLE];
    }
    if (applied_.zFunc != rs[RS_ZFUNC]) {
      glDepthFunc(CompareFunc(rs[RS_ZFUNC]));
      applied_.zFunc = rs[RS_ZFUNC];
    }
    if (applied_.cull != rs[RS_CULLMODE]) {
      // Where rows run top-down a triangle clockwise on the screen is counter-clockwise to GL.
      if (rs[RS_CULLMODE] == CULL_CW || rs[RS_CULLMODE] == CULL_CCW) {
        glEnable(GL_CULL_FACE);
        glFrontFace(applied_.bottomUp ? GL_CW : GL_CCW);
        glCullFace(rs[RS_CULLMODE] == CULL_CW ? GL_FRONT : GL_BACK);
      } else {
        glDisable(GL_CULL_FACE);
      }
      applied_.cull = rs[RS_CULLMODE];
    }
    if (applied_.fill != rs[RS_FILLMODE]) {
      glPolygonMode(GL_FRONT_AND_BACK, rs[RS_FILLMODE] == FILL_POINT       ? GL_POINT
                                       : rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE
                                                                           : GL_FILL);
      applied_.fill = rs[RS_FILLMODE];
    }
  }

  void ApplySamplers() {
    for (uint32_t i = 0; i < kStageCount; ++i) {
      const uint32_t* s = state_.samp[i];
      uint32_t* a = applied_.sampler[i];
      const GLuint name = samplers_[i];
      if (a[SAMP_ADDRESSU] != s[SAMP_ADDRESSU])
        glSamplerParameteri(name, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressMode(s[SAMP_ADDRESSU])));
      if (a[SAMP_ADDRESSV] != s[SAMP_ADDRESSV])
        glSamplerParameteri(name, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressMode(s[SAMP_ADDRESSV])));
      if (a[SAMP_BORDERCOLOR] != s[SAMP_BORDERCOLOR]) {
        float c[4];
        ArgbToFloats(s[SAMP_BORDERCOLOR], c);
        glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, c);
      }
      if (a[SAMP_MAGFILTER] != s[SAMP_MAGFILTER])
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, s[SAMP_MAGFILTER] == TEXF_POINT ? GL_NEAREST : GL_LINEAR);
      if (a[SAMP_MINFILTER] != s[SAMP_MINFILTER] || a[SAMP_MIPFILTER] != s[SAMP_MIPFILTER]) {
        const bool linear = s[SAMP_MINFILTER] != TEXF_POINT;
        GLint f = linear ? GL_LINEAR : GL_NEAREST;
        if (s[SAMP_MIPFILTER] == TEXF_POINT) f = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        if (s[SAMP_MIPFILTER] >= TEXF_LINEAR) f = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, f);
      }
      std::memcpy(a, s, sizeof applied_.sampler[i]);
    }
  }

  // A layout's vertex shader, compiled when a program first needs it.
  GLuint VertexShader(gl::Layout layout) {
    if (!vertexTried_[layout]) {
      vertexShaders_[layout] = Compile(GL_VERTEX_SHADER, gl::VertexShaderSource(layout));
      vertexTried_[layout] = true;
    }
    return vertexShaders_[layout];
  }

  Program* ProgramFor(const gl::ProgramKey& key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.name ? &it->second : nullptr;
    Program& p = programs_[key];
    ++gProgramsLinked;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, gl::FragmentShaderSource(key));
    const GLuint vs = VertexShader(static_cast<gl::Layout>(key.compact));
    if (!fs || !vs) return nullptr;
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    glLinkProgram(p.name);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok) {
      kqLog("gfx", "shader program does not link");
      glDeleteProgram(p.name);
      p.name = 0;
      return nullptr;
    }
    glUseProgram(p.name);
    glUniform1i(glGetUniformLocation(p.name, "uTex0"), 0);
    glUniform1i(glGetUniformLocation(p.name, "uTex1"), 1);
    p.transform = glGetUniformLocation(p.name, "uTransform");
    p.pixel = glGetUniformLocation(p.name, "uPixel");
    p.factor = glGetUniformLocation(p.name, "uFactor");
    p.alphaRef = glGetUniformLocation(p.name, "uAlphaRef");
    applied_.program = nullptr;
    return &p;
  }

  void ApplyUniforms(Program& p) {
    if (p.fresh || p.transformsSeen != transformsSet_) {
      if (transformDirty_) {
        transform_ = state_.world * state_.view * state_.projection;
        transformDirty_ = false;
      }
      if (p.fresh || std::memcmp(p.lastTransform, transform_.m, sizeof p.lastTransform) != 0) {
        glUniformMatrix4fv(p.transform, 1, GL_FALSE, &transform_.m[0][0]);
        std::memcpy(p.lastTransform, transform_.m, sizeof p.lastTransform);
      }
      p.transformsSeen = transformsSet_;
    }
    const float px[3] = {2.0f / static_cast<float>(state_.viewport.width),
                         2.0f / static_cast<float>(state_.viewport.height), applied_.bottomUp ? 1.0f : -1.0f};
    if (p.fresh || std::memcmp(px, p.lastPixel, sizeof px) != 0) {
      glUniform3fv(p.pixel, 1, px);
      std::memcpy(p.lastPixel, px, sizeof px);
    }
    if (p.fresh || p.lastFactor != state_.rs[RS_TEXTUREFACTOR]) {
      float c[4];
      ArgbToFloats(state_.rs[RS_TEXTUREFACTOR], c);
      glUniform4fv(p.factor, 1, c);
      p.lastFactor = state_.rs[RS_TEXTUREFACTOR];
    }
    const auto ref = static_cast<float>(state_.rs[RS_ALPHAREF] & 0xFF);
    if (p.fresh || p.lastAlphaRef != ref) {
      glUniform1f(p.alphaRef, ref);
      p.lastAlphaRef = ref;
    }
    p.fresh = false;
  }

  // Binds a layout's vertex array. The full layout's attributes follow the vertex format; every
  // layout reads the stream buffer from its start.
  void BindLayout(gl::Layout layout) {
    if (applied_.layout != layout) {
      glBindVertexArray(vaos_[layout]);
      applied_.layout = layout;
    }
    if (layout != gl::kFullLayout || (fullFvf_ == state_.fvf && fullStride_ == state_.streamStride)) return;
    BindStream();
    const uint32_t fvf = state_.fvf;
    const auto stride = static_cast<GLsizei>(state_.streamStride);
    uintptr_t at = 0;
    auto pointer = [&](GLuint index, GLint size, GLenum type, GLboolean norm, uintptr_t bytes) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, size, type, norm, stride, reinterpret_cast<const void*>(at));
      at += bytes;
    };
    pointer(gl::kAttrPosition, 3, GL_FLOAT, GL_FALSE, 12);
    if (fvf & FVF_DIFFUSE) {
      pointer(gl::kAttrDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    } else {
      glDisableVertexAttribArray(gl::kAttrDiffuse);
      glVertexAttrib4f(gl::kAttrDiffuse, 1, 1, 1, 1);
    }
    if (fvf & FVF_SPECULAR) {
      pointer(gl::kAttrSpecular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    } else {
      glDisableVertexAttribArray(gl::kAttrSpecular);
      glVertexAttrib4f(gl::kAttrSpecular, 0, 0, 0, 0);
    }
    const uint32_t texCount = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
    for (uint32_t i = 0; i < 2; ++i) {
      if (i < texCount) {
        pointer(gl::kAttrTex0 + i, 2, GL_FLOAT, GL_FALSE, 8);
      } else {
        glDisableVertexAttribArray(gl::kAttrTex0 + i);
        glVertexAttrib2f(gl::kAttrTex0 + i, 0, 0);
      }
    }
    fullFvf_ = fvf;
    fullStride_ = state_.streamStride;
  }

  // The compact layout's vertex array, made with the stream buffer.
  // The compact layouts' vertex arrays, made with the stream buffer.
  void MakeCompactLayouts() {
    for (const gl::Layout layout : {gl::kCompactLayout, gl::kLayeredLayout}) {
      glBindVertexArray(vaos_[layout]);
      applied_.layout = layout;
      const bool layered = layout == gl::kLayeredLayout;
      const auto stride = static_cast<GLsizei>(layered ? sizeof(gl::LayeredVertex) : sizeof(gl::CompactVertex));
      glEnableVertexAttribArray(gl::kAttrPosition);
      glVertexAttribPointer(gl::kAttrPosition, 2, GL_FLOAT, GL_FALSE, stride, nullptr);  // z reads 0
      glEnableVertexAttribArray(gl::kAttrDiffuse);
      glVertexAttribPointer(gl::kAttrDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(gl::CompactVertex, diffuse)));
      glEnableVertexAttribArray(gl::kAttrTex0);
      glVertexAttribPointer(gl::kAttrTex0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(gl::CompactVertex, u)));
      if (!layered) continue;
      glEnableVertexAttribArray(gl::kAttrLayer);
      glVertexAttribPointer(gl::kAttrLayer, 1, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(gl::LayeredVertex, layer)));
    }
  }

  void BindStream() {
    if (applied_.arrayBuffer == stream_) return;
    glBindBuffer(GL_ARRAY_BUFFER, stream_);
    applied_.arrayBuffer = stream_;
  }

  // Orphans the stream buffer's contents when the last frame wrote to it: draws of the new frame
  // need not wait for those that may still read them. (Invalidating a whole mapping is the
  // orphaning that costs no fresh store where nothing can still be reading.)
  void OrphanStream() {
    if (!stream_ || streamWrite_ == 0) return;
    MakeCurrent();
    BindStream();
    if (streamSize_ > kStreamLimit) {  // grown for one large draw: back to the frame's limit
      streamSize_ = kStreamLimit;
      glBufferData(GL_ARRAY_BUFFER, streamSize_, nullptr, GL_STREAM_DRAW);
    } else if (glMapBufferRange(GL_ARRAY_BUFFER, 0, streamSize_, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT)) {
      glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    streamWrite_ = 0;
  }

  // Room for `bytes` in the stream buffer at a multiple of `stride`: the byte offset. A buffer
  // that is full is orphaned and grows (up to its limit), so a frame rarely fills it twice.
  uint32_t ReserveStream(uint32_t bytes, uint32_t stride) {
    if (!stream_) {
      glGenBuffers(1, &stream_);
      BindStream();
      streamSize_ = kStreamStart;
      glBufferData(GL_ARRAY_BUFFER, streamSize_, nullptr, GL_STREAM_DRAW);
      MakeCompactLayouts();
    }
    BindStream();
    uint32_t at = (streamWrite_ + stride - 1) / stride * stride;
    if (uint64_t{at} + bytes > streamSize_) {  // the frame has outgrown the buffer
      SendHeldDraw();  // its quads are in the store that goes
      if (streamSize_ < kStreamLimit) streamSize_ *= 2;
      while (streamSize_ < bytes) streamSize_ *= 2;  // a single draw past the limit
      glBufferData(GL_ARRAY_BUFFER, streamSize_, nullptr, GL_STREAM_DRAW);
      at = 0;
    }
    streamWrite_ = at + bytes;
    return at;
  }

  // The shared quad index list, bound to the compact layout's vertex array: for quad k the
  // triangles (4k, 4k+1, 4k+2) and (4k, 4k+3, 4k+1), the vertices kept from the triangle pair
  // (a, b, c), (a, d, b) in the order a, b, c, d.
  void BindQuadIndices() {
    if (!quadIndices_) {
      std::vector<uint16_t> list(kQuadLimit * 6);
      for (uint32_t k = 0; k < kQuadLimit; ++k) {
        const auto v = static_cast<uint16_t>(4 * k);
        const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                  v, static_cast<uint16_t>(v + 3), static_cast<uint16_t>(v + 1)};
        std::memcpy(&list[6 * k], quad, sizeof quad);
      }
      glGenBuffers(1, &quadIndices_);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * 2), list.data(), GL_STATIC_DRAW);
      vaoIndices_[applied_.layout] = quadIndices_;
    }
    BindIndices(quadIndices_);
  }

  // Binds an index buffer to the bound vertex array.
  void BindIndices(GLuint name) {
    GLuint& bound = vaoIndices_[applied_.layout];
    if (bound == name) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    bound = name;
  }

  // Adding a specular colour whose red, green and blue are 0 changes nothing; a draw whose vertices
  // all have such a colour is drawn without the addition.
  bool SpecularMatters(const core::DrawCall& d) const {
    const uint32_t fvf = state_.fvf;
    if (!(fvf & FVF_SPECULAR) || !state_.rs[RS_SPECULARENABLE]) return false;
    const uint32_t at = state_.streamOffset + 12 + ((fvf & FVF_DIFFUSE) ? 4 : 0);
    const uint8_t* mem = state_.stream->mem.data();
    for (uint32_t v = d.firstVertex; v < d.firstVertex + d.vertexCount; ++v) {
      uint32_t specular;
      std::memcpy(&specular, mem + at + static_cast<size_t>(v) * state_.streamStride, 4);
      if (specular & 0x00FFFFFFu) return true;
    }
    return false;
  }

  // What packing a draw's vertices found: whether the compact layout shows them, and the bits of
  // all their specular colours.
  struct Packed {
    bool fits;
    uint32_t specular;
    uint32_t count;  // vertices packed
  };

  // Packs `count` vertices of the bound format into compact_ in the compact layout. With `quads`
  // set the draw is a triangle list that may be made of quads, triangles (a, b, c) and (a, d, b):
  // each becomes a, b, c, d, or, at the first pair that is not such a quad, `quads` is cleared and
  // every vertex is kept. The layout fits when every z is 0 and no specular bit that the program
  // reads (`specularBits`) is set.
  Packed Pack(const uint8_t* src, uint32_t count, uint32_t specularBits, bool* quads) {
    const uint32_t fvf = state_.fvf, stride = state_.streamStride;
    const uint32_t specularAt = (fvf & FVF_SPECULAR) ? 16 : 0;
    const uint32_t texAt = specularAt ? 20 : 16;
    uint32_t zBits = 0, specular = 0;
    auto load = [&](const uint8_t* p, gl::CompactVertex* out) {
      uint32_t z, vertexSpecular = 0;
      std::memcpy(&out->x, p, 8);
      std::memcpy(&z, p + 8, 4);
      std::memcpy(&out->diffuse, p + 12, 4);
      if (specularAt) std::memcpy(&vertexSpecular, p + specularAt, 4);
      std::memcpy(&out->u, p + texAt, 8);
      zBits |= z & 0x7FFFFFFFu;  // -0 is 0
      specular |= vertexSpecular;
    };
    if (compact_.size() < count) compact_.resize(count);
    gl::CompactVertex* out = compact_.data();
    if (*quads) {
      const uint8_t* v = src;
      for (uint32_t q = 0; q < count / 6; ++q, v += 6 * stride, out += 4) {
        gl::CompactVertex again[2];
        load(v, out);
        load(v + stride, out + 1);
        load(v + 2 * stride, out + 2);
        load(v + 3 * stride, &again[0]);
        load(v + 4 * stride, out + 3);
        load(v + 5 * stride, &again[1]);
        if (!(again[0] == out[0] && again[1] == out[1])) {
          *quads = false;
          return Pack(src, count, specularBits, quads);
        }
      }
      count = count / 6 * 4;
    } else {
      for (uint32_t i = 0; i < count; ++i, src += stride) load(src, out + i);
    }
    return {zBits == 0 && (specular & specularBits) == 0, specular, count};
  }

  // Copies the vertices the draw reads into the stream buffer, compact where it can: where they
  // went. Sets the program's layout and specular addition.
  Streamed Stream(const core::DrawCall& d, gl::ProgramKey* key) {
    const uint32_t fvf = state_.fvf, stride = state_.streamStride;
    // Indexed draws place the vertices so that index 0 has a place (indices start at minIndex).
    const uint32_t minIndex = d.indexed ? d.firstVertex - static_cast<uint32_t>(d.base) : 0;
    if ((uint64_t{minIndex} + d.vertexCount) * stride > kStreamMost) {
      kqLog("gfx", "draw refused: %u vertices from index %u are more than a frame can stream", d.vertexCount, minIndex);
      return {gl::kFullLayout, false, -1, 0};
    }
    const uint8_t* src = state_.stream->mem.data() + state_.streamOffset + size_t{d.firstVertex} * stride;
    const bool adds = key->specular && (fvf & FVF_SPECULAR);
    bool specularKnown = false, specularCounts = false;
    if ((fvf & FVF_DIFFUSE) && (fvf & FVF_TEXCOUNT_MASK) && !key->SamplesWith(1)) {
      const uint32_t specularBits = key->ReadsSpecular() ? ~0u : adds ? 0x00FFFFFFu : 0u;
      bool quads = !d.indexed && d.type == PT_TRIANGLELIST && d.count % 6 == 0 && d.count / 6 <= kQuadLimit;
      const Packed packed = Pack(src, d.vertexCount, specularBits, &quads);
      if (packed.fits) {
        key->specular = 0;
        key->texCoordCount = 1;
        const void* data = compact_.data();
        uint32_t size = sizeof(gl::CompactVertex);
        if (quads && key->stage[0].hasTexture && state_.textures[0]->layer >= 0) {  // its layer in every vertex
          key->compact = gl::kLayeredLayout;
          if (layered_.size() < packed.count) layered_.resize(packed.count);
          const auto layer = static_cast<float>(state_.textures[0]->layer);
          for (uint32_t i = 0; i < packed.count; ++i) layered_[i] = {compact_[i], layer};
          data = layered_.data();
          size = sizeof(gl::LayeredVertex);
        } else {
          key->compact = gl::kCompactLayout;
        }
        const uint32_t bytes = packed.count * size;
        const uint32_t at = ReserveStream(bytes + minIndex * size, size);
        glBufferSubData(GL_ARRAY_BUFFER, at + minIndex * size, bytes, data);
        return {static_cast<gl::Layout>(key->compact), quads, static_cast<GLint>(at / size),
                static_cast<GLsizei>(d.count / 6)};
      }
      specularKnown = true;
      specularCounts = (packed.specular & 0x00FFFFFFu) != 0;
    }
    if (key->specular) key->specular = adds && (specularKnown ? specularCounts : SpecularMatters(d));
    const uint32_t at = ReserveStream((minIndex + d.vertexCount) * stride, stride);
    glBufferSubData(GL_ARRAY_BUFFER, at + minIndex * stride, size_t{d.vertexCount} * stride, src);
    return {gl::kFullLayout, false, static_cast<GLint>(at / stride), 0};
  }

  void DoDraw(const core::DrawCall& d) override {
    MakeContextCurrent();
    if (keyDirty_) {
      stateKey_ = gl::ProgramKey::From(state_);
      keyDirty_ = false;
    }
    gl::ProgramKey key = stateKey_;
    const Streamed v = Stream(d, &key);
    if (v.first < 0) return;
    // Quads that differ from the held draw only in the layer stage 0 samples join it.
    const CoreTexture* stage0 = state_.textures[0];
    const bool joins = v.layout == gl::kLayeredLayout && SmallQuads(v.quadCount);
    if (held_.quadCount > 0 && joins && stage0->name[0] == held_.array &&
        stateChanges_ == held_.stateChanges && key == held_.key && v.first == held_.first + 4 * held_.quadCount &&
        static_cast<uint32_t>(held_.quadCount + v.quadCount) <= kJoinedQuadLimit) {
      if (stage0->layer == held_.layer || held_.mixed || SampleTheArray()) {
        held_.quadCount += v.quadCount;
        return;
      }
    }
    SendHeldDraw();
    if (d.indexed) SendBuffer(state_.indices);
    BindTargets(state_.rs[RS_ZENABLE] != 0);
    ApplyViewport();
    ApplyRenderStates();
    if (applied_.zEnable && !pendingDepth_.empty()) DepthClearBeforeTest();
    if (!(lastProgram_ && key == lastKey_)) {
      lastProgram_ = ProgramFor(key);
      lastKey_ = key;
    }
    Program* p = lastProgram_;
    if (!p) return;
    if (applied_.program != p) {
      glUseProgram(p->name);
      applied_.program = p;
    }
    ApplyUniforms(*p);
    for (uint32_t i = 0; i < kStageCount; ++i) {
      const CoreTexture* texture = state_.textures[i];
      const GLuint t = !texture ? 0 : texture->layer >= 0 ? texture->name[1] : texture->name[0];  // a layer's view
      if (applied_.texture[i] == t) continue;
      glActiveTexture(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, t);
      applied_.texture[i] = t;
      if (i != 0) glActiveTexture(GL_TEXTURE0);
    }
    ApplySamplers();
    BindLayout(v.layout);
    if (v.quads) {
      BindQuadIndices();
      if (joins) {  // held back: the next quads may join it
        held_ = HeldDraw{v.first, v.quadCount, stateChanges_, key, stage0->name[0], stage0->layer, false};
        return;
      }
      glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, static_cast<GLuint>(4 * v.quadCount - 1), 6 * v.quadCount,
                                    GL_UNSIGNED_SHORT, nullptr, v.first);
    } else if (d.indexed) {
      BindIndices(state_.indices->name[0]);
      const uint32_t minIndex = d.firstVertex - static_cast<uint32_t>(d.base);
      glDrawRangeElementsBaseVertex(PrimitiveMode(d.type), minIndex, minIndex + d.vertexCount - 1,
                                    static_cast<GLsizei>(d.count), GL_UNSIGNED_SHORT,
                                    reinterpret_cast<const void*>(static_cast<uintptr_t>(d.startIndex) * 2), v.first);
    } else {
      glDrawArrays(PrimitiveMode(d.type), v.first, static_cast<GLsizei>(d.count));
    }
  }

  SDL_Window* window_;
  SDL_GLContext context_;
  GLuint vaos_[gl::kLayoutCount] = {};             // by layout
  GLuint vaoIndices_[gl::kLayoutCount] = {~0u, ~0u, ~0u};  // the index buffer bound to each
  uint32_t fullFvf_ = 0, fullStride_ = 0;  // the format the full layout's attributes follow
  GLuint samplers_[kStageCount] = {};
  GLuint vertexShaders_[gl::kLayoutCount] = {};  // by layout, once compiled
  bool vertexTried_[gl::kLayoutCount] = {};
  GLuint stream_ = 0;             // the stream buffer
  uint32_t streamSize_ = 0, streamWrite_ = 0;
  GLuint quadIndices_ = 0;
  std::vector<gl::CompactVertex> compact_;
  std::vector<gl::LayeredVertex> layered_;
  std::vector<LayerBook> books_;  // the texture arrays
  std::vector<CoreSurface*> unstored_;  // surfaces whose storage waits for their first use
  uint32_t mostLayers_ = 0;       // of an array
  HeldDraw held_;
  gl::ProgramKey stateKey_{};  // the key the states give, before a draw's vertices adjust it
  bool keyDirty_ = true;
  gl::ProgramKey lastKey_{};
  Program* lastProgram_ = nullptr;  // the program of lastKey_
  Matrix transform_{};              // world x view x projection
  bool transformDirty_ = true;
  uint64_t transformsSet_ = 0;
  std::unordered_map<gl::ProgramKey, Program, gl::ProgramKeyHash> programs_;
  Applied applied_;
  std::vector<std::pair<GLuint, float>> pendingDepth_;
  bool direct_ = false;     // the back buffer is the window's drawable
  bool presented_ = true;  // nothing was drawn into the back buffer since the last present
  bool kept_ = false;       // the back buffer holds the picture presented last (KeepsBackBuffer)
  // Whether the picture stays in the back buffer's own framebuffer, weighed by the presents:
  // presents in parts weigh kPartWeight each, presents whole one less: the own framebuffer is kept
  // while more than a frame in kPartWeight + 1 is presented in parts, with at most
  // kPartsRemembered presents whole before it is left.
  static constexpr int kPartWeight = 2, kPartsRemembered = 30;
  int partsWanted_ = 0;
  // The window's size at the last present, and the presents after a change of it still to go.
  static constexpr int kResizedPresents = 3;
  int presentedWidth_ = 0, presentedHeight_ = 0;
  int resizedPresents_ = 0;
  bool copyLooked_ = false;  // copy_ and image_ were looked up
  CopySubBuffer copy_;
  std::unique_ptr<X11WindowImage> image_;  // presents parts of the back buffer's own framebuffer
  bool paced_ = false;      // a display shows the frames: never faster than it refreshes
  double refreshPeriod_ = 1.0 / 60.0;  // seconds, the display's (60 Hz when it does not say)
  uint64_t lastSwap_ = 0;  // the performance counter when the last swap (and its wait) ended
};

// ---- The device made ahead.
//
// Making the window's GL context, compiling the programs of a 2D frame and the driver's own
// compiling for the first draws cost some tens of milliseconds, which the game otherwise spends
// before its first frame although they wait for nothing of the game's: the window is all they
// need. So a helper thread makes the device for the window as soon as the window exists, with the
// window's size, and draws what the first frame draws (WarmUp), while the game loads its data; the
// device made for that window then is this one, reset to the parameters asked for. The helper holds
// the context until it ends; nothing else uses GL before a device exists, and the window waits for
// the helper before it changes (gfx_window.cpp). Where the helper cannot run or the device cannot
// be had, the device is made when asked, as it always could be; a window that goes first takes its
// device made ahead along.

void FillCaps(Caps* out) {
  out->textureCaps = kTextureCapsAlpha;
  out->textureOpCaps = 0x1 | 0x2 | 0x4 | kTexOpCapsModulate | 0x10 | 0x20 | kTexOpCapsAdd;
  out->maxTextureWidth = out->maxTextureHeight = kMaxTextureSize;
  out->maxSimultaneousTextures = kStageCount;
}

// The caps with the context's largest texture; the context is current.
Caps ContextCaps() {
  Caps caps;
  FillCaps(&caps);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize > 0 && static_cast<uint32_t>(maxSize) < caps.maxTextureWidth)
    caps.maxTextureWidth = caps.maxTextureHeight = static_cast<uint32_t>(maxSize);
  return caps;
}

void AskForCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

struct Ahead {
  SDL_Window* window = nullptr;
  GlDevice* device = nullptr;  // the helper's, until it has ended
  HelperThread helper;         // last: it goes first, waited for
};

Ahead& TheAhead() {
  static Ahead ahead;
  return ahead;
}

// Gives this thread's heap room for what the driver's compiler allocates. A thread's first heap
// is reserved whole but made usable only as it grows, a page at a time for small allocations,
// each growth a system call that takes the whole process's memory map; the compiler's many small
// allocations made that some 20 % of the device made ahead. Growing the heap in large steps
// first and freeing all but the last step leaves the room usable; the one block returned goes
// when the helper ends.
void* ReserveThreadHeap() {
  constexpr size_t kStep = 120 * 1024;  // below the allocator's threshold for blocks of their own
  constexpr int kSteps = 136;           // 16 MiB: more than the context and the first draw take
  void* steps[kSteps] = {};
  for (void*& step : steps) step = std::malloc(kStep);
  for (int i = 0; i + 1 < kSteps; ++i) std::free(steps[i]);
  return steps[kSteps - 1];
}

void MakeAhead(Ahead* ahead) {
  struct Room {
    void* block = ReserveThreadHeap();
    ~Room() { std::free(block); }
  } room;
  // SDL keeps the current context per thread, in storage only its own threads free at their end.
  struct FreeThreadStorage {
    ~FreeThreadStorage() { SDL_TLSCleanup(); }
  } freed;
  SDL_GLContext context = SDL_GL_CreateContext(ahead->window);
  if (!context) return;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(ahead->window, &width, &height);
  PresentParameters params;
  params.backBufferWidth = static_cast<uint32_t>(std::max(width, 1));
  params.backBufferHeight = static_cast<uint32_t>(std::max(height, 1));
  params.backBufferFormat = FMT_X8R8G8B8;
  params.swapEffect = SWAPEFFECT_FLIP;
  params.windowed = true;
  auto* device = new GlDevice(params, ContextCaps(), ahead->window, context);
  device->WarmUp();
  SDL_GL_MakeCurrent(ahead->window, nullptr);  // to be made current where it is used
  ahead->device = device;
}

// The device made ahead for the window, once the helper has ended, or null; the caller's from then on.
GlDevice* TakeAhead(SDL_Window* window) {
  gfxWaitDeviceAhead();
  Ahead& ahead = TheAhead();
  GlDevice* device = std::exchange(ahead.device, nullptr);
  if (device && ahead.window != window) {
    device->Release();  // made for another window
    device = nullptr;
  }
  ahead.window = nullptr;
  return device;
}

class GlSystem final : public System {
 public:
  GlSystem() = default;

  bool Init() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      kqLog("gfx", "no video: %s", SDL_GetError());
      return false;
    }
    videoStarted_ = true;
    return true;
  }

  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t r = --refs_;
    if (r == 0) delete this;
    return r;
  }

  Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) override {
    SDL_DisplayMode m;
    if (!out || SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &m) != 0) return kErrInvalidCall;
    out->width = static_cast<uint32_t>(m.w);
    out->height = static_cast<uint32_t>(m.h);
    out->refreshRate = static_cast<uint32_t>(m.refresh_rate);
    out->format = FMT_X8R8G8B8;
    return kOk;
  }

  Result GetDeviceCaps(uint32_t adapter, int32_t type, Caps* out) override {
    if (!out || adapter != 0 || type != DEVTYPE_HAL) return kErrInvalidCall;
    FillCaps(out);
    return kOk;
  }

  Result CheckDeviceFormat(uint32_t adapter, int32_t type, Format /*adapterFormat*/, uint32_t usage,
                           int32_t resourceType, Format format) override {
    if (adapter != 0 || type != DEVTYPE_HAL) return kErrInvalidCall;
    if (usage & USAGE_DEPTHSTENCIL) return format == FMT_D16 ? kOk : kErrNotAvailable;
    if (resourceType != RTYPE_TEXTURE && resourceType != RTYPE_SURFACE) return kErrNotAvailable;
    // Like the cards the engine was written for, no 24-bit packed textures.
    if (FormatBytes(format) == 0 || format == FMT_R8G8B8) return kErrNotAvailable;
    if ((usage & USAGE_RENDERTARGET) && FormatBytes(format) != 4) return kErrNotAvailable;
    return kOk;
  }

  Result CreateDevice(uint32_t adapter, int32_t type, Window* focus, uint32_t /*flags*/,
                      PresentParameters* params, Device** out) override {
    if (!out || !params || adapter != 0 || type != DEVTYPE_HAL) return kErrInvalidCall;
    *out = nullptr;
    Window* w = params->deviceWindow ? params->deviceWindow : focus;
    SDL_Window* sdl = w ? w->GetSdlWindow() : nullptr;
    if (!sdl || params->backBufferWidth == 0 || params->backBufferHeight == 0) return kErrInvalidCall;
    AskForCoreContext();
    GlDevice* device = TakeAhead(sdl);
    if (device && Failed(device->Reset(*params))) {
      device->Release();
      device = nullptr;
    }
    if (device) {
      device->MakeContextCurrent();  // for the swap interval below
    } else {
      SDL_GLContext ctx = SDL_GL_CreateContext(sdl);
      if (!ctx) {
        kqLog("gfx", "no OpenGL 3.3 context: %s", SDL_GetError());
        return kErrNotAvailable;
      }
      SDL_GL_MakeCurrent(sdl, ctx);
      device = new GlDevice(*params, ContextCaps(), sdl, ctx);
    }
    gfxKeepDriverLoaded();
    SDL_GL_SetSwapInterval(params->presentationInterval == 0 ? 1 : 0);
    static bool logged = false;
    if (!logged) {
      kqLog("gfx", "OpenGL %s on %s", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
      logged = true;
    }
    *out = device;
    return kOk;
  }

 private:
  ~GlSystem() override {
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  uint32_t refs_ = 1;
  bool videoStarted_ = false;
};

}  // namespace

System* CreateOpenGLSystem() {
  auto* s = new GlSystem();
  if (!s->Init()) {
    s->Release();
    return nullptr;
  }
  return s;
}

}  // namespace gfx

void gfxStartDeviceAhead(SDL_Window* window) {
  gfx::Ahead& ahead = gfx::TheAhead();
  if (!window || ahead.helper.Running() || ahead.device) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  // The drivers it is known to work with: X11's GLX, and the EGL of the window without a display.
  const bool known = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "offscreen") == 0);
  if (!known || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return;
  gfx::AskForCoreContext();
  ahead.window = window;
  if (!ahead.helper.Start([&ahead] { gfx::MakeAhead(&ahead); }))
    ahead.window = nullptr;  // no thread to be had: the device is made when asked
}

void gfxWaitDeviceAhead() { gfx::TheAhead().helper.Wait(); }

void gfxDropDeviceAhead() {
  gfx::Ahead& ahead = gfx::TheAhead();
  if (gfx::GlDevice* device = gfx::TakeAhead(ahead.window)) device->Release();  // with its context
}

bool gfxDeviceAheadWaiting() {
  gfxWaitDeviceAhead();
  return gfx::TheAhead().device != nullptr;
}

int gfxProgramsLinkedByDevices() { return gfx::gProgramsLinked; }
