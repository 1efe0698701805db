#pragma once
// The simulation of one emitter instance: births along the emitter's timeline, ageing and motion
// of the live particles, and the quads they draw as. Deterministic: every random choice comes
// from the instance's own generator, seeded when the instance is made.

#include <cstdint>
#include <vector>

#include "engine/platform/particles/particle_format.h"
#include "engine/platform/particles/pyro_graphics.h"

namespace PyroParticles {

// The instance's random generator (a 32-bit counter through a mixing function).
class ParticleRandom {
 public:
  explicit ParticleRandom(uint32_t seed) : state_(seed) {}
  uint32_t Next();
  float Unit();  // [0, 1)
  float Between(float low, float high) { return low + (high - low) * Unit(); }

 private:
  uint32_t state_;
};

struct Particle {
  float x, y;
  float vx, vy;
  float age, life;
  float angle, spin;  // degrees, degrees per second
};

class EmitterState {
 public:
  EmitterState(const EmitterDesc& emitter, uint32_t seed);

  // See IEmitterInstance::Move and Prepare.
  void Move(float step);
  void Prepare(float time, float step, float x, float y, float z, bool emit);

  int ParticleCount() const;
  const std::vector<Particle>& Particles(int layer) const { return layers_[layer].particles; }
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  const LayerDesc& Desc(int layer) const { return *layers_[layer].desc; }

  // Writes layer's quads from particle `first` on, at most `maxQuads`, into `out` (4 vertices a
  // quad) and returns how many were written. `matrix` is the 3 x 4 transform, `colour` the
  // factors on red, green, blue and alpha.
  int WriteQuads(int layer, int first, int maxQuads, const float matrix[3][4], const float colour[4],
                 PyroGraphics::Vertex* out) const;

 private:
  struct LayerState {
    const LayerDesc* desc;
    std::vector<Particle> particles;
    float carry = 0.0f;  // births due from the rate and not yet made, 0..1
  };

  void Birth(LayerState& layer, float born, float time, float step, float sliceEnd);

  const EmitterDesc& emitter_;
  std::vector<LayerState> layers_;
  ParticleRandom random_;
  float lastX_ = 0.0f, lastY_ = 0.0f, z_ = 0.0f;
  float fromX_ = 0.0f, fromY_ = 0.0f;
  bool havePoint_ = false;
};

}  // namespace PyroParticles
