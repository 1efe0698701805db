/*
 * Simulates the particles of one emitter and turns them into textured quads. Move ages and shifts
 * the living particles by a step; Prepare then adds the births of that same time slice, each
 * already advanced to the slice's end. Running Move after Prepare for the same step would advance
 * the newborn twice. WriteQuads reads the result without changing it. Random numbers come from one
 * seeded generator, so the same seed and the same calls repeat the same particles.
 */
#include "engine/platform/particles/particle_sim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PyroParticles {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

uint32_t ToByte(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Rounds to the nearest step: 0.5 becomes 128 and 1.0 becomes 255.
  return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

}  // namespace

// The state advances by an odd constant, so it passes through all 2^32 values before repeating;
// the lines below mix its bits for output.
uint32_t ParticleRandom::Next() {
  uint32_t z = (state_ += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

// Keeps 24 bits, which a float holds exactly, so the result stays below 1.0.
float ParticleRandom::Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

EmitterState::EmitterState(const EmitterDesc& emitter, uint32_t seed)
    : emitter_(emitter), random_(seed) {
  layers_.reserve(emitter.layers.size());
  // Stores the address of each layer, so the description must outlive this object and stay where
  // it is.
  for (const LayerDesc& layer : emitter.layers) layers_.push_back(LayerState{&layer, {}, 0.0f});
}

void EmitterState::Move(float step) {
  // Written this way round to turn away NaN as well as zero and negative steps.
  if (!(step > 0.0f)) return;
  for (LayerState& layer : layers_) {
    const float gx = layer.desc->gravityX;
    const float gy = layer.desc->gravityY;
    for (Particle& p : layer.particles) {
      p.age += step;
      // Velocity changes before position: at rest with gravity 100 and a step of 0.1, vy becomes
      // 10 and y moves by 1.
      p.vx += gx * step;
      p.vy += gy * step;
      p.x += p.vx * step;
      p.y += p.vy * step;
      p.angle += p.spin * step;
    }
    // Leaves age below life for the survivors, so WriteQuads samples the tracks below 1.
    std::erase_if(layer.particles, [](const Particle& p) { return p.age >= p.life; });
  }
}

void EmitterState::Birth(LayerState& layer, float born, float time, float step, float sliceEnd) {
  const LayerDesc& d = *layer.desc;
  // All random values are drawn before the particle can be dropped, so a dropped birth does not
  // shift the numbers of later ones.
  const float life = random_.Between(d.life.min, d.life.max);
  const float speed = random_.Between(d.speed.min, d.speed.max);
  const float direction = (d.angle + (random_.Unit() - 0.5f) * d.spread) * kDegrees;
  const float spin = random_.Between(d.spin.min, d.spin.max);
  const float remaining = sliceEnd - born;
  if (remaining >= life || layer.particles.size() >= static_cast<size_t>(kMaxLiveParticles)) return;

  // Born on the line from the previous slice's point to this one's, then moved to the slice end.
  const float f = step > 0.0f ? std::clamp((born - time) / step, 0.0f, 1.0f) : 1.0f;
  Particle p;
  p.x = fromX_ + (lastX_ - fromX_) * f;
  p.y = fromY_ + (lastY_ - fromY_) * f;
  p.vx = std::cos(direction) * speed + d.gravityX * remaining;
  p.vy = std::sin(direction) * speed + d.gravityY * remaining;
  p.x += p.vx * remaining;
  p.y += p.vy * remaining;
  p.age = remaining;
  p.life = life;
  p.spin = spin;
  p.angle = spin * remaining;
  layer.particles.push_back(p);
}

void EmitterState::Prepare(float time, float step, float x, float y, float z, bool emit) {
  // On the first call there is no earlier point and births start at the given one. The point is
  // also kept while not emitting, so resuming does not draw a line from where emission stopped.
  fromX_ = havePoint_ ? lastX_ : x;
  fromY_ = havePoint_ ? lastY_ : y;
  lastX_ = x;
  lastY_ = y;
  z_ = z;
  havePoint_ = true;
  if (!emit || !(step > 0.0f) || !std::isfinite(time) || !std::isfinite(step)) return;

  const float end = time + step;
  const float duration = emitter_.duration;
  for (LayerState& layer : layers_) {
    const LayerDesc& d = *layer.desc;
    int births = 0;  // at most kMaxLiveParticles a layer in one slice, whatever the slice's length

    // Bursts at the start of each cycle: at 0 only, or at every multiple of a looping duration.
    if (d.burst > 0) {
      if (emitter_.loop && duration > 0.0f) {
        // Starts at the first cycle start not before time: with duration 2 and a slice from 1.9 to
        // 2.1, k = 1 and the burst falls at 2. The slice's end is excluded, so the next slice
        // takes a start lying exactly there.
        for (double k = std::max(0.0, std::ceil(static_cast<double>(time) / duration));
             k * duration < end && births < kMaxLiveParticles; k += 1.0) {
          const float at = static_cast<float>(k * duration);
          if (at < time) continue;
          for (int i = 0; i < d.burst && births < kMaxLiveParticles; ++i, ++births) {
            Birth(layer, at, time, step, end);
          }
        }
      } else if (time <= 0.0f && 0.0f < end) {
        for (int i = 0; i < d.burst; ++i, ++births) Birth(layer, 0.0f, time, step, end);
      }
    }

    // The rate: births spread evenly over the active part of the slice, the fraction carried on.
    if (d.rate > 0.0f) {
      const float windowEnd =
          duration > 0.0f && !emitter_.loop ? duration : std::numeric_limits<float>::infinity();
      const float a = std::max(time, 0.0f);
      const float b = std::min(end, windowEnd);
      if (b > a) {
        // With rate 25 and a slice of 0.1 s, 2.5 births are due: two at 0.04 and 0.08, and 0.5 is
        // carried. The next slice has 3 due, at 0.02, 0.06 and 0.10, which keeps the spacing of
        // 0.04.
        const float due = layer.carry + d.rate * (b - a);
        const float whole = std::floor(due);
        // Limited before the conversion, so a very long slice cannot overflow the int. Births cut
        // off here are not made up later, as carry keeps just the fraction.
        const int n = static_cast<int>(std::min(whole, static_cast<float>(kMaxLiveParticles)));
        for (int k = 1; k <= n && births < kMaxLiveParticles; ++k, ++births) {
          Birth(layer, a + (static_cast<float>(k) - layer.carry) / d.rate, time, step, end);
        }
        layer.carry = due - whole;
      }
    }
  }
}

int EmitterState::ParticleCount() const {
  size_t n = 0;
  for (const LayerState& layer : layers_) n += layer.particles.size();
  return static_cast<int>(n);
}

int EmitterState::WriteQuads(int layerIndex, int first, int maxQuads, const float m[3][4],
                             const float colour[4], PyroGraphics::Vertex* out) const {
  const LayerState& layer = layers_[layerIndex];
  const LayerDesc& d = *layer.desc;
  // Gives 0 when first lies at or past the end. out must have room for four vertices per quad.
  const int count = std::clamp(static_cast<int>(layer.particles.size()) - first, 0, maxQuads);
  static constexpr float kCornerX[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
  static constexpr float kCornerY[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
  for (int q = 0; q < count; ++q) {
    const Particle& p = layer.particles[first + q];
    const float t = p.age / p.life;
    // These values stand when a track has no keys, because Evaluate then writes nothing.
    float size = 0.0f;
    float rgb[3] = {1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
    d.size.Evaluate(t, &size, 1);
    d.colour.Evaluate(t, rgb, 3);
    d.alpha.Evaluate(t, &alpha, 1);
    // Clamping follows the multiplication, so a tint above 1 brightens up to full. Opaque 1, 0.5,
    // 0 with a white tint packs to 0xFFFF8000.
    const uint32_t argb = ToByte(alpha * colour[3]) << 24 | ToByte(rgb[0] * colour[0]) << 16 |
                          ToByte(rgb[1] * colour[1]) << 8 | ToByte(rgb[2] * colour[2]);
    // Size is folded into the rotation: size 16 at angle 0 gives c = 16 and s = 0, so the corners
    // lie 8 to each side of the centre.
    const float c = std::cos(p.angle * kDegrees) * size;
    const float s = std::sin(p.angle * kDegrees) * size;
    for (int v = 0; v < 4; ++v) {
      const float lx = p.x + kCornerX[v] * c - kCornerY[v] * s;
      const float ly = p.y + kCornerX[v] * s + kCornerY[v] * c;
      PyroGraphics::Vertex& out1 = out[q * 4 + v];
      // Each row's last entry is the translation; z_ is the same for all particles.
      out1.x = m[0][0] * lx + m[0][1] * ly + m[0][2] * z_ + m[0][3];
      out1.y = m[1][0] * lx + m[1][1] * ly + m[1][2] * z_ + m[1][3];
      out1.z = m[2][0] * lx + m[2][1] * ly + m[2][2] * z_ + m[2][3];
      out1.colour = argb;
      out1.u = kCornerX[v] + 0.5f;
      out1.v = kCornerY[v] + 0.5f;
    }
  }
  return count;
}

}  // namespace PyroParticles
