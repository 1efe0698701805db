/*
 * Draws an image across the wide view as a triangle mesh whose texture coordinates are bent by a
 * simulated water surface. Update runs fixed-length steps over two buffers of 16-bit heights,
 * independent of the frame rate. Draw blends the two buffers by the time left to the next step and
 * turns height differences into texture shifts; it does not advance the simulation. The index
 * lists are built ahead of drawing, in batches rebased to their own lowest vertex, and HideCells
 * builds a second list that leaves out covered cells.
 */
#include "game/effects/water_ripples.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kLeft = -171.0f;  // the wide view
constexpr float kWidth = 1366.0f;
constexpr float kHeight = 768.0f;
constexpr Color kWhite{255, 255, 255, 255};

size_t At(int32_t row, int32_t column, int32_t width) { return static_cast<size_t>(row * width + column); }

}  // namespace

// The other two buffers take their size from current_, so current_ must be declared before them in
// the class. All heights start at zero, which is still water.
WaterRipples::WaterRipples()
    : current_(static_cast<size_t>(cellCount)), previous_(current_.size()), interpolated_(current_.size()) {
  BuildMesh();
}

// ---- The mesh.

void WaterRipples::BuildMesh() {
  // Colour is set only here; the placing methods rewrite position and texture coordinates and
  // leave it alone.
  vertices_.assign(static_cast<size_t>(vertexCount), QuadVertex{0.0f, 0.0f, kWhite, 0.0f, 0.0f});
  indices_.clear();
  indices_.reserve(static_cast<size_t>(indexCount));
  const int32_t w = meshColumns;
  for (int32_t r = 0; r < meshRows - 1; ++r) {
    for (int32_t c = 0; c < meshColumns - 1; ++c) {
      // Corners a and b are on the upper row, d and e below them; the two triangles share the edge
      // b to d. In a mesh 10 vertices wide, row 1, column 2 gives 12, 13, 22 and 23. Indices are
      // 16 bits, so the mesh may hold at most 65,536 vertices.
      const auto a = static_cast<uint16_t>(r * w + c);
      const auto b = static_cast<uint16_t>(r * w + c + 1);
      const auto d = static_cast<uint16_t>((r + 1) * w + c);
      const auto e = static_cast<uint16_t>((r + 1) * w + c + 1);
      indices_.insert(indices_.end(), {a, b, d, b, d, e});
    }
  }
  // Batches of at most kBatchIndices indices, each rebased to the lowest vertex it uses.
  batches_.clear();
  // The list is cut purely by index count, so kBatchIndices must be a multiple of 3 or a triangle
  // would be split between batches.
  for (int32_t first = 0; first < indexCount; first += kBatchIndices) {
    Batch batch;
    batch.firstIndex = first;
    batch.indexCount = std::min(kBatchIndices, indexCount - first);
    const auto begin = indices_.begin() + first;
    const auto end = begin + batch.indexCount;
    const auto [lowest, highest] = std::minmax_element(begin, end);
    // Both extremes must be read before the loop below rewrites the indices they point at. A batch
    // using vertices 500 to 899 gets lowest 500 and range 400, and its index 510 becomes 10.
    batch.lowestVertex = *lowest;
    batch.vertexRange = *highest - *lowest + 1;
    for (auto i = begin; i != end; ++i) *i = static_cast<uint16_t>(*i - batch.lowestVertex);
    batches_.push_back(batch);
  }
}

// Pins the outer vertices to the view's edges with unshifted texture coordinates, so ripples
// cannot pull the picture's border inwards. The corners are written by both loops with the same
// values.
void WaterRipples::PlaceBorderVertices(float su, float sv) {
  const int32_t w = meshColumns;
  const int32_t bottom = meshRows - 1;
  const auto place = [this, w](int32_t row, int32_t column, float x, float y, float u, float v) {
    QuadVertex& vertex = vertices_[At(row, column, w)];
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
  };
  for (int32_t c = 0; c < meshColumns; ++c) {
    const float t = static_cast<float>(c) / static_cast<float>(meshColumns - 1);
    place(0, c, t * kWidth + kLeft, 0.0f, t * su, 0.0f);
    place(bottom, c, t * kWidth + kLeft, kHeight, t * su, sv);
  }
  for (int32_t r = 0; r < meshRows; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(meshRows - 1);
    place(r, 0, kLeft, t * kHeight, 0.0f, t * sv);
    place(r, w - 1, kLeft + kWidth, t * kHeight, su, t * sv);
  }
}

void WaterRipples::Interpolate() {
  // The clock counts down to the next step: just after a step the fraction is near 1 and shows the
  // previous heights, and at 0 it shows the newest. With previous 100, newest 60 and a quarter of
  // the step left, the height is 70.
  const float toPrevious = stepClock / stepTime;
  for (int32_t row = borderWidth; row < gridHeight - borderWidth; ++row) {
    for (int32_t column = borderWidth; column < gridWidth - borderWidth; ++column) {
      const size_t i = At(row, column, gridWidth);
      const auto newest = static_cast<float>(current_[i]);
      interpolated_[i] =
          static_cast<int16_t>(static_cast<int32_t>((static_cast<float>(previous_[i]) - newest) * toPrevious + newest));
    }
  }
}

void WaterRipples::PlaceInnerVertices(float su, float sv) {
  const float scale = kRefraction * strength;
  const int32_t w = meshColumns;
  for (int32_t r = 1; r < meshRows - 1; ++r) {
    const float ty = static_cast<float>(r) / static_cast<float>(meshRows - 1);
    // Each mesh vertex samples one grid cell, gridStep cells apart, and its four neighbours, so
    // the grid must extend at least one cell beyond the last inner vertex.
    const int32_t row = r * gridStep;
    for (int32_t c = 1; c < meshColumns - 1; ++c) {
      const float tx = static_cast<float>(c) / static_cast<float>(meshColumns - 1);
      const int32_t column = c * gridStep;
      const auto height = [this](int32_t y, int32_t x) {
        return static_cast<int32_t>(interpolated_[At(y, x, gridWidth)]);
      };
      QuadVertex& v = vertices_[At(r, c, w)];
      v.x = tx * kWidth + kLeft;
      v.y = ty * kHeight;
      // The shift follows the slope: heights 40 on the left and 10 on the right move u by 30 times
      // scale. Level water, or a strength of 0, leaves the picture undistorted.
      v.u = static_cast<float>(height(row, column - 1) - height(row, column + 1)) * scale + tx * su;
      v.v = static_cast<float>(height(row - 1, column) - height(row + 1, column)) * scale + ty * sv;
    }
  }
}

void WaterRipples::Draw(QuadBatcher& batcher, const ResourceRef<Image>& image) {
  if (!image) return;
  const float su = image->scaleX;
  const float sv = image->scaleY;
  // Interpolate must come before PlaceInnerVertices, which reads the blended heights.
  PlaceBorderVertices(su, sv);
  Interpolate();
  PlaceInnerVertices(su, sv);
  batcher.SetImage(image);
  const std::vector<uint16_t>& indices = ShownIndices();
  for (const Batch& batch : ShownBatches()) {
    // The vertex pointer starts at the batch's lowest vertex, which undoes the rebasing of its
    // indices.
    batcher.DrawIndexed(&vertices_[static_cast<size_t>(batch.lowestVertex)], batch.vertexRange,
                        &indices[static_cast<size_t>(batch.firstIndex)], batch.indexCount);
  }
}

QuadRect WaterRipples::CellRect(int32_t column, int32_t row) const {
  const auto x = [this](int32_t c) { return static_cast<float>(c) / static_cast<float>(meshColumns - 1) * kWidth + kLeft; };
  const auto y = [this](int32_t r) { return static_cast<float>(r) / static_cast<float>(meshRows - 1) * kHeight; };
  return QuadRect{x(column), y(row), x(column + 1) - x(column), y(row + 1) - y(row)};
}

void WaterRipples::HideCells(const std::vector<uint8_t>& hidden) {
  const int32_t columns = meshColumns - 1;
  const int32_t rows = meshRows - 1;
  shownIndices_.clear();
  shownBatches_.clear();
  // The mask holds one byte per cell, row by row. One of the wrong size, or with nothing hidden,
  // turns hiding off and leaves the shown lists empty.
  hiding_ = hidden.size() == static_cast<size_t>(columns * rows) &&
            std::any_of(hidden.begin(), hidden.end(), [](uint8_t h) { return h != 0; });
  allHidden_ = hiding_ && std::all_of(hidden.begin(), hidden.end(), [](uint8_t h) { return h != 0; });
  if (!hiding_) return;
  // The shown cells in order, a batch closed before it would pass either limit.
  Batch batch;
  int32_t highest = -1;
  const auto close = [&] {
    if (batch.indexCount == 0) return;
    batch.vertexRange = highest - batch.lowestVertex + 1;
    // Indices from firstIndex to the end of the list belong to the open batch, so closing must
    // happen before the next cell is added.
    for (auto i = shownIndices_.begin() + batch.firstIndex; i != shownIndices_.end(); ++i) {
      *i = static_cast<uint16_t>(*i - batch.lowestVertex);
    }
    shownBatches_.push_back(batch);
    batch = Batch{static_cast<int32_t>(shownIndices_.size()), 0, 0, 0};
  };
  const int32_t w = meshColumns;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      if (hidden[static_cast<size_t>(r * columns + c)]) continue;
      const int32_t a = r * w + c;  // the cell's lowest vertex; its highest is a + w + 1
      // Hidden gaps widen the vertex span without adding indices, so both limits are tested. In a
      // mesh 10 vertices wide, a batch starting at vertex 0 that takes the cell with a = 23 spans
      // vertices 0 to 34, which is 35.
      if (batch.indexCount > 0 &&
          (batch.indexCount + 6 > kBatchIndices || a + w + 1 - batch.lowestVertex + 1 > QuadBatcher::kMaxVertices)) {
        close();
      }
      if (batch.indexCount == 0) batch.lowestVertex = a;
      highest = a + w + 1;
      const auto b = static_cast<uint16_t>(a + 1);
      const auto d = static_cast<uint16_t>(a + w);
      const auto e = static_cast<uint16_t>(a + w + 1);
      shownIndices_.insert(shownIndices_.end(), {static_cast<uint16_t>(a), b, d, b, d, e});
      batch.indexCount += 6;
    }
  }
  close();
}

// ---- The simulation.

void WaterRipples::Update(float seconds) {
  stepClock -= seconds;
  // With a step of 0.02 s and 0.005 s left, a frame of 0.03 s brings the clock to -0.025 and runs
  // two steps, ending at 0.015. stepTime must be positive or the loop would not end.
  while (stepClock < 0.0f) {
    Step();
    stepClock += stepTime;
  }
}

void WaterRipples::Step() {
  const int32_t w = gridWidth;
  const int32_t h = gridHeight;
  const auto damp = [this, w](int32_t row, int32_t column) {
    int16_t& cell = current_[At(row, column, w)];
    // Takes an eighth off border cells so that waves fade there instead of bouncing back: 80
    // becomes 70. Corner cells are damped twice, giving 62.
    cell = static_cast<int16_t>(cell - (cell >> 3));
  };
  for (int32_t row = 0; row < h; ++row) {
    const bool edgeRow = row < borderWidth || row >= h - borderWidth;
    for (int32_t column = 0; column < w; ++column) {
      if (edgeRow) damp(row, column);
      if (column < borderWidth || column >= w - borderWidth) damp(row, column);
    }
  }
  // The outermost cells are left out because they lack a neighbour on one side.
  for (int32_t row = 1; row < h - 1; ++row) {
    for (int32_t column = 1; column < w - 1; ++column) {
      const size_t i = At(row, column, w);
      const int32_t sum = current_[i - static_cast<size_t>(w)] + current_[i + static_cast<size_t>(w)] +
                          current_[i - 1] + current_[i + 1];
      // Half the neighbours' sum less the cell's older height carries the wave on, and a
      // thirty-second is then lost. A sum of 320 and an older height of 64 give 96, stored as 93.
      // Writing into previous_ is sound because each old value is read once, just before it is
      // replaced.
      const auto next = static_cast<int16_t>((sum >> 1) - previous_[i]);
      previous_[i] = static_cast<int16_t>(next - (next >> 5));
    }
  }
  // The new heights were written into previous_, so the swap makes them current without copying.
  // The callback comes after it and sees the new state.
  std::swap(current_, previous_);
  if (!stepCallback || callbackTarget <= 0) return;
  // The target is looked up by its handle index at every step, and the call is skipped when no
  // object is found.
  if (BaseClass* object = HandleTable::Object(callbackTarget)) stepCallback(*object, *this);
}
