/*
 * Hands out space on an atlas page as whole 8 x 8-texel cells and keeps the count of free ones.
 * Create must run first; until then, or after Destroy, Allocate returns 0 and Mark and Free do
 * nothing. Allocate only finds a place and moves the rectangle there: the caller must Mark the
 * result, or the next Allocate can return the same cells.
 */
#include "engine/graphics/texture_slot_map.h"

#include <algorithm>

namespace {

// Rounds up, so a started cell counts whole: 8 texels give 1, 9 give 2.
int CeilCells(int texels) { return (texels + gTextureSlotMap::kCell - 1) / gTextureSlotMap::kCell; }

}  // namespace

void gTextureSlotMap::Create(int size) {
  cells_ = static_cast<uint16_t>(std::max(size, 0) / kCell);
  const size_t rowBytes = (cells_ + 7u) / 8u;
  bits_.assign(rowBytes * cells_, 0);
  freeCells_ = cells_ * cells_;
  if (bits_.empty()) cells_ = 0;
}

void gTextureSlotMap::Destroy() {
  bits_ = {};
  cells_ = 0;
  freeCells_ = 0;
}

bool gTextureSlotMap::IsUsed(int x, int y) const {
  // Cells outside the page read as not used, so range checks are left to the caller; Allocate's
  // loop bounds keep its areas inside.
  if (x < 0 || y < 0 || x >= cells_ || y >= cells_) return false;
  const size_t rowBytes = (cells_ + 7u) / 8u;
  return (bits_[y * rowBytes + x / 8] >> (x % 8)) & 1;
}

bool gTextureSlotMap::AreaFree(int cx, int cy, int columns, int rows) const {
  for (int y = cy; y < cy + rows; ++y) {
    for (int x = cx; x < cx + columns; ++x) {
      if (IsUsed(x, y)) return false;
    }
  }
  return true;
}

int gTextureSlotMap::Allocate(GrRect* rect) {
  if (!rect || !HasMap()) return 0;
  const int rows = CeilCells(rect->Height()), columns = CeilCells(rect->Width());
  if (rows < 0 || columns < 0 || rows > cells_ || columns > cells_ || freeCells_ < rows * columns) return 0;
  for (int r = 0; r <= cells_ - rows; ++r) {
    for (int c = 0; c <= cells_ - columns; ++c) {
      if (AreaFree(c, r, columns, rows)) {
        rect->left += kCell * c;
        rect->right += kCell * c;
        rect->top += kCell * r;
        rect->bottom += kCell * r;
        return 1;
      }
    }
  }
  return 0;
}

void gTextureSlotMap::Set(const GrRect& rect, bool used) {
  if (!HasMap()) return;
  const size_t rowBytes = (cells_ + 7u) / 8u;
  const int x0 = std::max(rect.left / kCell, 0), y0 = std::max(rect.top / kCell, 0);
  const int x1 = std::min(CeilCells(rect.right), static_cast<int>(cells_));
  const int y1 = std::min(CeilCells(rect.bottom), static_cast<int>(cells_));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      uint8_t& byte = bits_[y * rowBytes + x / 8];
      const uint8_t bit = static_cast<uint8_t>(1u << (x % 8));
      // Skipping cells already in the wanted state keeps freeCells_ exact when rectangles overlap
      // or are marked twice.
      if (((byte & bit) != 0) == used) continue;
      byte = static_cast<uint8_t>(used ? byte | bit : byte & ~bit);
      freeCells_ += used ? -1 : 1;
    }
  }
}

void gTextureSlotMap::Mark(const GrRect& rect) { Set(rect, true); }
void gTextureSlotMap::Free(const GrRect& rect) { Set(rect, false); }
