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
// Draw shows the level's composed water (a texture) through a mesh of 88 x 71 vertices spread over
// the wide view (x -171 .. 1195, y 0 .. 768): the heights drawn are those of the newest grid moving
// back towards the grid before it as the step's time runs out, and each inner vertex's texture
// coordinates are shifted by the height gradient about it (left - right, up - down, x 0.0000055 x
// strength), so the picture looks refracted by the waves. The border vertices and the cells of the
// damped border stay undistorted; all heights 0 draw the texture exactly as a plain quad would.
// The mesh goes to the batcher in 21 batches of at most 1,800 indices (600 triangles), each batch's
// vertices a range within the batcher's 2,004-vertex limit and its indices rebased to that range.
// The owner may hide cells of the mesh that something opaque drawn later covers (HideCells): Draw
// then sends only the others, in batches within the same limits, and nothing when all are hidden.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "presentation/image.h"
#include "presentation/quad_batcher.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class WaterRipples final : public ResourceObject {
 public:
  // Where one batch of the mesh lies in the index list and in the vertices.
  struct Batch {
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t lowestVertex = 0;
    int32_t vertexRange = 0;  // highest - lowest + 1
  };

  static constexpr int32_t kBatchIndices = 1800;
  static constexpr float kRefraction = 0.0000055f;  // texture units per unit of height gradient

  WaterRipples();

  static SecondRef<WaterRipples> Create() { return MakeResource<WaterRipples>(); }

  // Runs as many fixed steps as the time covers (the rest carries over to the next call).
  void Update(float seconds);
  // One step of the simulation, then the callback.
  void Step();
  // The texture through the mesh (see the header comment).
  void Draw(QuadBatcher& batcher, const ResourceRef<Image>& image);

  // Cell (column, row) of the mesh, 0 .. meshColumns - 2 by 0 .. meshRows - 2: the rectangle
  // between its four vertices.
  QuadRect CellRect(int32_t column, int32_t row) const;
  // Hides the cells whose entry is not 0 (row-major, (meshColumns - 1) x (meshRows - 1); a list of
  // another size hides none) from Draw.
  void HideCells(const std::vector<uint8_t>& hidden);
  // True when HideCells hid every cell: Draw shows nothing.
  bool AllHidden() const { return allHidden_; }
  // The batches Draw sends and their rebased indices: those of every cell unless some are hidden.
  const std::vector<Batch>& ShownBatches() const { return hiding_ ? shownBatches_ : batches_; }
  const std::vector<uint16_t>& ShownIndices() const { return hiding_ ? shownIndices_ : indices_; }

  // The newest heights, row-major (gridWidth x gridHeight), and the grid before them.
  int16_t* Current() { return current_.data(); }
  int16_t* Previous() { return previous_.data(); }
  // The mesh as the last Draw left it, and its batches.
  const std::vector<QuadVertex>& Vertices() const { return vertices_; }
  const std::vector<uint16_t>& Indices() const { return indices_; }
  const std::vector<Batch>& Batches() const { return batches_; }

  // Fields, in order.
  int32_t meshColumns = 88;
  int32_t meshRows = 71;
  int32_t gridStep = 1;  // grid cells between neighbouring mesh vertices
  int32_t visibleColumns = 68;
  int32_t visibleRows = 51;
  int32_t gridWidth = 88;
  int32_t gridHeight = 71;
  int32_t cellCount = 88 * 71;
  int32_t vertexCount = 88 * 71;
  int32_t indexCount = 87 * 70 * 6;
  int32_t borderWidth = 5;  // cells damped at each edge
  int32_t margin = 10;      // cells beyond the visible ones on each side
  float stepClock{};        // seconds; below 0 a step is due
  float stepTime = 0.25f;
  int32_t callbackTarget{};  // the handle-table slot of the callback's target; 0: none
  void (*stepCallback)(BaseClass& target, WaterRipples& ripples) = nullptr;
  float strength = 1.0f;  // the scale of the refraction

 private:
  void BuildMesh();
  void PlaceBorderVertices(float su, float sv);
  void Interpolate();
  void PlaceInnerVertices(float su, float sv);

  std::vector<int16_t> current_;
  std::vector<int16_t> previous_;
  std::vector<int16_t> interpolated_;  // the heights drawn; the damped border stays 0
  std::vector<QuadVertex> vertices_;
  std::vector<uint16_t> indices_;  // each batch's rebased to its lowest vertex
  std::vector<Batch> batches_;
  bool hiding_ = false;  // some cells hidden: Draw sends the shown ones
  bool allHidden_ = false;
  std::vector<uint16_t> shownIndices_;
  std::vector<Batch> shownBatches_;
};
