#pragma once
// The free space of an atlas page: one bit per 8 x 8-texel cell, set when the cell is used.
//
// Rows of cells are bit strings (bit j of a row in byte j / 8, at bit j mod 8). Pieces are placed
// first-fit, scanning cell rows from the top and, in each, cell columns from the left.

#include <cstdint>
#include <vector>

// A rectangle in texels; right and bottom exclusive.
struct GrRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class gTextureSlotMap {
 public:
  static constexpr int kCell = 8;

  // An empty map of a square page `size` texels wide: (size / 8)^2 free cells.
  void Create(int size);
  void Destroy();
  bool HasMap() const { return !bits_.empty(); }

  // Moves a rectangle of the wanted size at (0, 0) onto the first free area of whole cells and
  // returns 1; 0 (and the rectangle as it was) when there is none.
  int Allocate(GrRect* rect);
  // Sets or clears the cells a rectangle touches (clipped to the page), counting the cells that
  // changed.
  void Mark(const GrRect& rect);
  void Free(const GrRect& rect);

  bool IsUsed(int cellX, int cellY) const;
  int FreeCells() const { return freeCells_; }
  int CellsPerSide() const { return cells_; }

 private:
  void Set(const GrRect& rect, bool used);
  bool AreaFree(int cellX, int cellY, int columns, int rows) const;

  std::vector<uint8_t> bits_;
  uint16_t cells_ = 0;  // cells per row and per column
  int32_t freeCells_ = 0;
};
