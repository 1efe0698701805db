#pragma once
// WaterRipples: the ripples on a level's water. A two-buffer height field of 88 x 71 cells (16-bit
// heights) runs at a fixed step of 0.25 s; the 68 x 51 visible cells cover the 1024 x 768 view and
// a margin of 10 cells lies round them. After every step the owner's callback may disturb the
// newest grid (the level drops its wave sources into it):
//
//   ResourceRef<WaterRipples> ripples = WaterRipples::Create();
//   ripples->callbackTarget = level.selfIndex;   // a weak slot: a target gone is not called
//   ripples->stepCallback = &OnStep;             // (target, ripples)
//   ripples->Update(10.0f);                      // 40 steps at once
//
// A step damps the 5 cells at each edge (h -= h >> 3; corner cells twice), then every inner cell
// takes half the sum of its four neighbours less its height of the step before, less 1/32 of that,
// and the two grids swap. A wave thus spreads, reflects and dies out at the border.
//
// Draw shows the level's composed water over the view and both side bands (x -171 .. 1195). For
// now it draws the picture undistorted, as a flat surface shows it; the refracting mesh comes later.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "presentation/image.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

class WaterRipples final : public ResourceObject {
 public:
  WaterRipples();

  static SecondRef<WaterRipples> Create() { return MakeResource<WaterRipples>(); }

  // Runs as many fixed steps as the time covers (the rest carries over to the next call).
  void Update(float seconds);
  // One step of the simulation, then the callback.
  void Step();
  // The image over the view and its side bands (see the header comment).
  void Draw(QuadBatcher& batcher, const ResourceRef<Image>& image) const;

  // The newest heights, row-major (gridWidth x gridHeight).
  int16_t* Current() { return current_.data(); }

  // Fields, in order.
  int32_t visibleColumns = 68;
  int32_t visibleRows = 51;
  int32_t gridWidth = 88;
  int32_t gridHeight = 71;
  int32_t borderWidth = 5;  // cells damped at each edge
  int32_t margin = 10;      // cells beyond the visible ones on each side
  float stepClock{};        // seconds; below 0 a step is due
  float stepTime = 0.25f;
  int32_t callbackTarget{};  // the handle-table slot of the callback's target; 0: none
  void (*stepCallback)(BaseClass& target, WaterRipples& ripples) = nullptr;
  float strength = 1.0f;  // the scale of the refraction

 private:
  std::vector<int16_t> current_;
  std::vector<int16_t> previous_;
};
