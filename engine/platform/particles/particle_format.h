#pragma once
// The particle effect file: its description in memory and its reader (FORMAT.txt is the format).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PyroParticles {

// Limits of the format; a file beyond them is refused.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr int kMaxEmitters = 64;
constexpr int kMaxLayers = 16;
constexpr int kMaxKeys = 64;
constexpr int kMaxBurst = 4096;
constexpr int kMaxLiveParticles = 4096;  // per layer of an instance; further births are dropped
constexpr int kMaxPictureSide = 256;     // a layer's picture, in pixels

// A value over a particle's life: keys at times 0..1, sorted, linear in between, the first and
// last values held before and after them.
struct Track {
  struct Key {
    float time;
    float value[3];
  };
  std::vector<Key> keys;

  void Evaluate(float t, float* out, int channels) const;
};

struct Range {
  float min = 0.0f;
  float max = 0.0f;
};

enum class Blend : uint8_t { Alpha, Additive };

// One stream of particles.
struct LayerDesc {
  std::string image;  // the picture's data name; empty: the kit's soft dot
  Blend blend = Blend::Alpha;
  float rate = 0.0f;  // births per second while the emitter is active
  int burst = 0;      // births at the start of each cycle
  Range life{1.0f, 1.0f};
  Range speed;
  float angle = 0.0f;   // degrees, 0 along +x, 90 along +y (down the screen)
  float spread = 0.0f;  // degrees, centred on angle
  float gravityX = 0.0f;
  float gravityY = 0.0f;
  Range spin;  // degrees per second
  Track size;    // one channel, pixels
  Track colour;  // three channels, 0..1
  Track alpha;   // one channel, 0..1
};

struct EmitterDesc {
  std::string name;
  float duration = 0.0f;  // seconds of a cycle; 0: endless
  bool loop = false;
  std::vector<LayerDesc> layers;
};

struct EffectDesc {
  std::vector<EmitterDesc> emitters;
};

// Reads an effect file. On refusal returns nothing and writes the reason (one line, naming the
// element or attribute at fault) to `error`.
std::optional<EffectDesc> ParseEffectFile(std::string_view bytes, std::string* error);

}  // namespace PyroParticles
