#pragma once
// The fixed-function pipeline of the device as GLSL: one small program per combination of the
// states that change the shader (the two texture stages' operations and arguments, which stages
// have a texture, specular addition, the alpha test), made on first use and kept.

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
  bool operator==(const ProgramKey&) const = default;

  static ProgramKey From(const core::DeviceState& s);
};

struct ProgramKeyHash {
  size_t operator()(const ProgramKey& k) const;
};

// Attribute locations and uniform names shared by every program.
enum Attribute { kAttrPosition = 0, kAttrDiffuse = 1, kAttrSpecular = 2, kAttrTex0 = 3, kAttrTex1 = 4 };

std::string VertexShaderSource();
std::string FragmentShaderSource(const ProgramKey& key);

}  // namespace gfx::gl
