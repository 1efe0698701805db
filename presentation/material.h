#pragma once
// Materials: the render-state blocks the quad batcher switches to for special blending.
//
// A null material means the batcher's own default block (texture times vertex colour, blended by
// source alpha). The three fixed materials are static objects:
//   Game::kCopyMaterial       copies the texture, alpha included, ignoring the vertex colour
//   Game::kAdditiveMaterial   adds texture x colour weighted by alpha
//   Game::kShadowMapMaterial  source inverse alpha over destination source alpha (the shadow map,
//                             blizzard and rain overlays)
// Game code switches to one for a special draw and back to the material it found afterwards.

#include "engine/graphics/render_batch.h"

class Material {
 public:
  constexpr explicit Material(const GrStateBlock& block) : states(block) {}
  virtual ~Material() = default;

  GrStateBlock states;
};

namespace Game {

// Texture colour and alpha as they are; source one, destination zero; wrapped addressing.
class CopyMaterial final : public Material {
 public:
  constexpr CopyMaterial() : Material(GrStateBlock{{0, 0, 0, 0}, 2, 2, 1, 0x12, 0x0F}) {}
};

// Texture x vertex colour; source alpha, destination one.
class AdditiveMaterial final : public Material {
 public:
  constexpr AdditiveMaterial() : Material(GrStateBlock{{0, 0, 0, 0}, 4, 4, 1, 0x25, 0x0F}) {}
};

// Texture x vertex colour; source inverse alpha, destination source alpha.
class ShadowMapMaterial final : public Material {
 public:
  constexpr ShadowMapMaterial() : Material(GrStateBlock{{0, 0, 0, 0}, 4, 4, 1, 0x56, 0x0F}) {}
};

extern const CopyMaterial kCopyMaterial;
extern const AdditiveMaterial kAdditiveMaterial;
extern const ShadowMapMaterial kShadowMapMaterial;

}  // namespace Game
