#pragma once
// The fixed-function pipeline of the device as GLSL: one small program per combination of the
// states that change the shader (the two texture stages' operations and arguments, which stages
// have a texture, specular addition, the alpha test), of the three vertex layouts and of whether
// stage 0 samples a texture array, made on first use and kept.
//
// The full layout carries the vertex as the device holds it (position with z, diffuse and specular
// colours, two coordinate pairs: four values from vertex to pixel). The compact layout carries
// what a 2D draw uses, position x and y, diffuse colour and the first coordinate pair, 20 bytes a
// vertex and two values from vertex to pixel; the device takes it when the draw's z values and
// specular colours are 0 (or unused) and no stage samples with the second pair. The layered layout
// is the compact one with a layer of a texture array in every vertex (24 bytes): quads from
// several layers of one array are one draw, whose stage 0 samples the array at that layer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/gfx_core.h"

namespace gfx::gl {

struct StageKey {
  uint8_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, texCoord, hasTexture;
  uint8_t layered;  // stage 0 only: samples a texture array at the vertices' layer (layered layout)
  bool operator==(const StageKey&) const = default;
};

// The vertex layouts, as ProgramKey::compact names them.
enum Layout : uint8_t { kFullLayout = 0, kCompactLayout = 1, kLayeredLayout = 2 };
constexpr int kLayoutCount = 3;

struct ProgramKey {
  StageKey stage[kStageCount];
  uint8_t texCoordCount;  // texture coordinate pairs in the vertex format
  uint8_t specular;       // add the specular colour
  uint8_t alphaFunc;      // alpha test comparison, 0 when the test is off
  uint8_t compact;        // the vertex layout (Layout): 0 full, 1 compact, 2 compact and layered
  bool operator==(const ProgramKey&) const = default;

  static ProgramKey From(const core::DeviceState& s);
  // A stage that is on and has a texture samples it with this coordinate pair.
  bool SamplesWith(uint32_t pair) const;
  // A stage operation reads the specular colour as an argument.
  bool ReadsSpecular() const;
};

struct ProgramKeyHash {
  size_t operator()(const ProgramKey& k) const;
};

// Attribute locations and uniform names shared by every program.
enum Attribute { kAttrPosition = 0, kAttrDiffuse = 1, kAttrSpecular = 2, kAttrTex0 = 3, kAttrTex1 = 4, kAttrLayer = 5 };

// The compact vertex: what a 2D draw needs, 20 bytes.
struct CompactVertex {
  float x, y;
  uint32_t diffuse;  // ARGB
  float u, v;
  bool operator==(const CompactVertex&) const = default;
};
static_assert(sizeof(CompactVertex) == 20);

// The layered vertex: the compact one and the layer of stage 0's texture array, 24 bytes.
struct LayeredVertex {
  CompactVertex v;
  float layer;
};
static_assert(sizeof(LayeredVertex) == 24);

std::string VertexShaderSource(Layout layout);
std::string FragmentShaderSource(const ProgramKey& key);

}  // namespace gfx::gl
