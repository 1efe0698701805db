#include "game/effects/water_ripples.h"

#include <utility>

#include "presentation/quad_batcher.h"

WaterRipples::WaterRipples()
    : current_(static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight)),
      previous_(current_.size()) {}

void WaterRipples::Draw(QuadBatcher& batcher, const ResourceRef<Image>& image) const {
  batcher.DrawImage(image, QuadRect{-171.0f, 0.0f, 1366.0f, 768.0f}, TextureRect{0.0f, 0.0f, 1.0f, 1.0f},
                    Color{255, 255, 255, 255});
}

void WaterRipples::Update(float seconds) {
  stepClock -= seconds;
  while (stepClock < 0.0f) {
    Step();
    stepClock += stepTime;
  }
}

void WaterRipples::Step() {
  const int32_t w = gridWidth;
  const int32_t h = gridHeight;
  const auto damp = [this, w](int32_t row, int32_t column) {
    int16_t& cell = current_[static_cast<size_t>(row * w + column)];
    cell = static_cast<int16_t>(cell - (cell >> 3));
  };
  for (int32_t row = 0; row < h; ++row) {
    const bool edgeRow = row < borderWidth || row >= h - borderWidth;
    for (int32_t column = 0; column < w; ++column) {
      if (edgeRow) damp(row, column);
      if (column < borderWidth || column >= w - borderWidth) damp(row, column);
    }
  }
  for (int32_t row = 1; row < h - 1; ++row) {
    for (int32_t column = 1; column < w - 1; ++column) {
      const size_t i = static_cast<size_t>(row * w + column);
      const int32_t sum = current_[i - static_cast<size_t>(w)] + current_[i + static_cast<size_t>(w)] +
                          current_[i - 1] + current_[i + 1];
      const auto next = static_cast<int16_t>((sum >> 1) - previous_[i]);
      previous_[i] = static_cast<int16_t>(next - (next >> 5));
    }
  }
  std::swap(current_, previous_);
  if (!stepCallback || callbackTarget <= 0) return;
  if (BaseClass* object = HandleTable::Object(callbackTarget)) stepCallback(*object, *this);
}
