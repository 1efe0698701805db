#pragma once
// The fixed-function pipeline of the device as GLSL: one small program per combination of the
// states that change the shader (the two texture stages' operations and arguments, which stages
// have a texture, specular addition, the alpha test) and of the two vertex layouts, made on first
// use and kept.
//
// The full layout carries the vertex as the device holds it (position with z, diffuse and specular
// colours, two coordinate pairs: four values from vertex to pixel). The compact layout carries
// what a 2D draw uses, position x and y, diffuse colour and the first coordinate pair, 20 bytes a
// vertex and two values from vertex to pixel; the device takes it when the draw's z values and
// specular colours are 0 (or unused) and no stage samples with the second pair.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/gfx_core.h"

namespace gfx::gl {

struct StageKey {
  uint8_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, texCoord, hasTexture;
  bool operator==(const StageKey&) const = default;
};

struct ProgramKey {
  StageKey stage[kStageCount];
  uint8_t texCoordCount;  // texture coordinate pairs in the vertex format
  uint8_t specular;       // add the specular colour
  uint8_t alphaFunc;      // alpha test comparison, 0 when the test is off
  uint8_t compact;        // the compact vertex layout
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
enum Attribute { kAttrPosition = 0, kAttrDiffuse = 1, kAttrSpecular = 2, kAttrTex0 = 3, kAttrTex1 = 4 };

// The compact vertex: what a 2D draw needs, 20 bytes.
struct CompactVertex {
  float x, y;
  uint32_t diffuse;  // ARGB
  float u, v;
  bool operator==(const CompactVertex&) const = default;
};
static_assert(sizeof(CompactVertex) == 20);

std::string VertexShaderSource(bool compact);
std::string FragmentShaderSource(const ProgramKey& key);

}  // namespace gfx::gl
