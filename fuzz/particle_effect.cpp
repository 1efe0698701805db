// The particle effect reader over arbitrary bytes. What it accepts must also simulate and draw
// within the format's limits: a few slices of every emitter, then its quads.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/platform/particles/particle_format.h"
#include "engine/platform/particles/particle_sim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace PyroParticles;
  const auto effect = ParseEffectFile(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
  if (!effect) return 0;
  static std::vector<PyroGraphics::Vertex> quads(PyroGraphics::IVertexBuffer::kStoreQuads * 4);
  const float identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const float colour[4] = {1, 1, 1, 1};
  for (const EmitterDesc& emitter : effect->emitters) {
    if (emitter.layers.empty() || emitter.layers.size() > static_cast<size_t>(kMaxLayers)) std::abort();
    EmitterState state(emitter, 1);
    float time = 0.0f;
    for (int i = 0; i < 4; ++i, time += 0.05f) {
      state.Move(0.05f);
      state.Prepare(time, 0.05f, 10.0f * i, 0.0f, 0.0f, true);
    }
    for (int layer = 0; layer < state.LayerCount(); ++layer) {
      if (state.Particles(layer).size() > static_cast<size_t>(kMaxLiveParticles)) std::abort();
      state.WriteQuads(layer, 0, PyroGraphics::IVertexBuffer::kStoreQuads, identity, colour, quads.data());
    }
  }
  return 0;
}
