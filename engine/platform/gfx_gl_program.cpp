#include "engine/platform/gfx_gl_program.h"

#include <cstring>

namespace gfx::gl {
namespace {

// The stage argument as a vec4 expression.
std::string Arg(uint32_t arg, int stage) {
  std::string e;
  switch (arg & TA_SELECTMASK) {
    case TA_DIFFUSE:
      e = "diffuse";
      break;
    case TA_CURRENT:
      e = "current";
      break;
    case TA_TEXTURE:
      e = "t" + std::to_string(stage);
      break;
    case TA_TFACTOR:
      e = "uFactor";
      break;
    case TA_SPECULAR:
      e = "specular";
      break;
    default:  // the temporary register is not offered: it reads as 0
      e = "vec4(0.0)";
      break;
  }
  if (arg & TA_COMPLEMENT) e = "(vec4(1.0) - " + e + ")";
  if (arg & TA_ALPHAREPLICATE) e = e + ".aaaa";
  return e;
}

// One operation on two arguments, `part` selecting ".rgb" or ".a".
std::string Op(uint32_t op, const std::string& a1, const std::string& a2, const std::string& part,
               int stage) {
  const std::string a = a1 + part, b = a2 + part;
  switch (op) {
    case TOP_SELECTARG1:
      return a;
    case TOP_SELECTARG2:
      return b;
    case TOP_MODULATE2X:
      return "clamp(" + a + " * " + b + " * 2.0, 0.0, 1.0)";
    case TOP_MODULATE4X:
      return "clamp(" + a + " * " + b + " * 4.0, 0.0, 1.0)";
    case TOP_ADD:
      return "clamp(" + a + " + " + b + ", 0.0, 1.0)";
    case TOP_ADDSIGNED:
      return "clamp(" + a + " + " + b + " - 0.5, 0.0, 1.0)";
    case TOP_ADDSIGNED2X:
      return "clamp((" + a + " + " + b + " - 0.5) * 2.0, 0.0, 1.0)";
    case TOP_SUBTRACT:
      return "clamp(" + a + " - " + b + ", 0.0, 1.0)";
    case TOP_ADDSMOOTH:
      return "clamp(" + a + " + " + b + " - " + a + " * " + b + ", 0.0, 1.0)";
    case TOP_BLENDDIFFUSEALPHA:
      return "mix(" + b + ", " + a + ", diffuse.a)";
    case TOP_BLENDTEXTUREALPHA:
      return "mix(" + b + ", " + a + ", t" + std::to_string(stage) + ".a)";
    case TOP_BLENDFACTORALPHA:
      return "mix(" + b + ", " + a + ", uFactor.a)";
    case TOP_BLENDCURRENTALPHA:
      return "mix(" + b + ", " + a + ", current.a)";
    default:  // modulate, and the operations this device does not offer
      return a + " * " + b;
  }
}

const char* Compare(uint8_t func) {
  switch (func) {
    case CMP_NEVER:
      return "false";
    case CMP_LESS:
      return "a < uAlphaRef";
    case CMP_EQUAL:
      return "a == uAlphaRef";
    case CMP_LESSEQUAL:
      return "a <= uAlphaRef";
    case CMP_GREATER:
      return "a > uAlphaRef";
    case CMP_NOTEQUAL:
      return "a != uAlphaRef";
    case CMP_GREATEREQUAL:
      return "a >= uAlphaRef";
    default:
      return "true";
  }
}

}  // namespace

ProgramKey ProgramKey::From(const core::DeviceState& s) {
  ProgramKey k;
  std::memset(&k, 0, sizeof k);
  for (uint32_t i = 0; i < kStageCount; ++i) {
    const uint32_t* t = s.tss[i];
    StageKey& st = k.stage[i];
    st.colorOp = static_cast<uint8_t>(t[TSS_COLOROP]);
    if (st.colorOp == TOP_DISABLE || st.colorOp == 0) {
      st.colorOp = TOP_DISABLE;
      break;  // this stage and every later one are off
    }
    st.colorArg1 = static_cast<uint8_t>(t[TSS_COLORARG1]);
    st.colorArg2 = static_cast<uint8_t>(t[TSS_COLORARG2]);
    st.alphaOp = static_cast<uint8_t>(t[TSS_ALPHAOP]);
    st.alphaArg1 = static_cast<uint8_t>(t[TSS_ALPHAARG1]);
    st.alphaArg2 = static_cast<uint8_t>(t[TSS_ALPHAARG2]);
    st.texCoord = static_cast<uint8_t>(t[TSS_TEXCOORDINDEX] & 0x7);
    st.hasTexture = s.textures[i] ? 1 : 0;
  }
  k.texCoordCount = static_cast<uint8_t>((s.fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT);
  k.specular = s.rs[RS_SPECULARENABLE] ? 1 : 0;
  k.alphaFunc = s.rs[RS_ALPHATESTENABLE] ? static_cast<uint8_t>(s.rs[RS_ALPHAFUNC]) : 0;
  if (k.alphaFunc == CMP_ALWAYS) k.alphaFunc = 0;
  return k;
}

bool ProgramKey::SamplesWith(uint32_t pair) const {
  for (const StageKey& st : stage) {
    if (st.colorOp == TOP_DISABLE) break;
    if (st.hasTexture && st.texCoord == pair && pair < texCoordCount) return true;
  }
  return false;
}

bool ProgramKey::ReadsSpecular() const {
  for (const StageKey& st : stage) {
    if (st.colorOp == TOP_DISABLE) break;
    for (uint8_t arg : {st.colorArg1, st.colorArg2, st.alphaArg1, st.alphaArg2})
      if ((arg & TA_SELECTMASK) == TA_SPECULAR) return true;
  }
  return false;
}

size_t ProgramKeyHash::operator()(const ProgramKey& k) const {
  unsigned char bytes[sizeof(ProgramKey)];
  std::memcpy(bytes, &k, sizeof k);
  size_t h = 1469598103934665603ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::string VertexShaderSource(Layout layout) {
  // The compact layouts give the position two components: z reads 0, so every layout computes the
  // position alike.
  const bool compact = layout != kFullLayout;
  std::string s = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 3) in vec2 aTex0;
uniform mat4 uTransform;  // world x view x projection, row vectors, as the device keeps it
// One pixel of the viewport in clip units (2 / width, 2 / height), and -1 when the target's rows
// run top-down in memory (render targets) or 1 when they run bottom-up (the window).
uniform vec3 uPixel;
out vec4 vDiffuse;
out vec2 vTex0;
)";
  if (!compact)
    s += R"(layout(location = 2) in vec4 aSpecular;
layout(location = 4) in vec2 aTex1;
out vec4 vSpecular;
out vec2 vTex1;
)";
  // The layer goes through interpolated: the four vertices of a quad carry the same layer, which
  // interpolates to itself, and Mesa's software rasteriser fills flat inputs on a slower path.
  if (layout == kLayeredLayout) s += "layout(location = 5) in float aLayer;\nout float vLayer;\n";
  s += R"(void main() {
  vec4 c = uTransform * vec4(aPosition, 1.0);
  // Pixel centres sit half a pixel further right and down than in Direct3D; a target whose rows
  // are top-down turns y over; depth runs 0..1 there and -1..1 here.
  gl_Position = vec4(c.x + 0.5 * uPixel.x * c.w, uPixel.z * (c.y - 0.5 * uPixel.y * c.w),
                     2.0 * c.z - c.w, c.w);
  vDiffuse = aDiffuse;
  vTex0 = aTex0;
)";
  if (!compact) s += "  vSpecular = aSpecular;\n  vTex1 = aTex1;\n";
  if (layout == kLayeredLayout) s += "  vLayer = aLayer;\n";
  return s + "}\n";
}

std::string FragmentShaderSource(const ProgramKey& key) {
  // The compact layout has no specular colour (the device takes it only where it is 0) and no
  // second coordinate pair (no stage samples with it).
  std::string s = key.compact ? R"(#version 330 core
in vec4 vDiffuse;
in vec2 vTex0;
)"
                              : R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTex0;
in vec2 vTex1;
)";
  if (key.compact == kLayeredLayout) s += "in float vLayer;\n";
  s += key.stage[0].layered ? "uniform sampler2DArray uTex0;\n" : "uniform sampler2D uTex0;\n";
  s += "uniform sampler2D uTex1;\n";
  s += R"(uniform vec4 uFactor;
uniform float uAlphaRef;
out vec4 oColor;
void main() {
  vec4 diffuse = vDiffuse;
)";
  s += key.compact ? "  vec4 specular = vec4(0.0);\n" : "  vec4 specular = vSpecular;\n";
  s += "  vec4 current = diffuse;\n";
  for (uint32_t i = 0; i < kStageCount; ++i) {
    const StageKey& st = key.stage[i];
    if (st.colorOp == TOP_DISABLE) break;
    const std::string n = std::to_string(i);
    std::string coord = "vec2(0.0)";
    if (st.texCoord < key.texCoordCount) coord = st.texCoord == 0 ? "vTex0" : "vTex1";
    if (st.layered) coord = "vec3(" + coord + ", vLayer)";
    s += "  vec4 t" + n + " = " +
         (st.hasTexture ? "texture(uTex" + n + ", " + coord + ")" : std::string("vec4(1.0)")) + ";\n";
    s += "  vec3 c" + n + " = " +
         Op(st.colorOp, Arg(st.colorArg1, static_cast<int>(i)), Arg(st.colorArg2, static_cast<int>(i)),
            ".rgb", static_cast<int>(i)) +
         ";\n";
    if (st.alphaOp == TOP_DISABLE || st.alphaOp == 0)
      s += "  float a" + n + " = current.a;\n";
    else
      s += "  float a" + n + " = " +
           Op(st.alphaOp, Arg(st.alphaArg1, static_cast<int>(i)), Arg(st.alphaArg2, static_cast<int>(i)),
              ".a", static_cast<int>(i)) +
           ";\n";
    s += "  current = vec4(c" + n + ", a" + n + ");\n";
  }
  if (key.specular) s += "  current.rgb = min(current.rgb + specular.rgb, vec3(1.0));\n";
  if (key.alphaFunc) {
    s += "  float a = floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5);\n";
    s += std::string("  if (!(") + Compare(key.alphaFunc) + ")) discard;\n";
  }
  // Targets are normalised: what is written is clamped. Every shader clamps its result itself,
  // which changes nothing in what it writes but keeps Mesa's llvmpipe on its float path: a shader
  // made only of selections and products of its inputs is otherwise drawn into a target without
  // depth on an 8-bit path of its own, which (in Mesa 22.3) mixes up channels: with a cold shader
  // cache even a plain textured quad came out with blue in place of red.
  s += "  oColor = clamp(current, 0.0, 1.0);\n}\n";
  return s;
}

}  // namespace gfx::gl
