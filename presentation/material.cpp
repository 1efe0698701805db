/*
 * Defines the shared materials at compile time, ready before any dynamic initializer runs.
 */
#include "presentation/material.h"

namespace Game {

constinit const CopyMaterial kCopyMaterial;
constinit const AdditiveMaterial kAdditiveMaterial;
constinit const ShadowMapMaterial kShadowMapMaterial;

}  // namespace Game
