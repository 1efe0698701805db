/*
 * Turns a map file of varying size into the fixed walk grid, attaches spline links to its cells
 * and resets the marks searches leave. Load ends in MakeCells whether or not the file exists, and
 * a file's size is checked before that, so a refused file leaves the grid as it was. Cells, nodes,
 * marks and walk ease are parallel arrays under one row-major index. Links can be set only after
 * the cells exist, because CellAt throws on an unmade grid.
 */
#include "presentation/map_grid.h"

#include <vector>

#include "engine/files/file_manager.h"
#include "engine/files/file_stream.h"
#include "runtime/byte_order.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace {

constexpr int32_t kOlderRecordSize = 24;

// Darker greys are costlier to cross: 30 gives kind 3 with walk ease 26, 60 gives kind 2 with 128,
// and 61 gives kind 1 with 255. The tests must stay in ascending order.
uint8_t KindOfGreyLevel(uint8_t b) {
  if (b == 0) return 0;
  if (b <= 30) return 3;
  if (b <= 60) return 2;
  return 1;
}

int32_t ReadInt32(FileStream& stream) {
  uint8_t b[4];
  stream.Read(b, 4);
  return static_cast<int32_t>(ReadLE32(b));
}

}  // namespace

void MapGrid::MakeCells() {
  cells_.AllocateZeroed(kGridCellCount);
  nodes_.AllocateZeroed(kGridCellCount);
  markWords_.AllocateZeroed(kGridCellCount);
  walkEase_.AllocateZeroed(kGridCellCount);
  for (int32_t row = 0; row < kGridRows; ++row) {
    for (int32_t column = 0; column < kGridColumns; ++column) {
      MapGridCell& cell = cells_[row * kGridColumns + column];
      cell.column = column;
      cell.row = row;
      cell.links.SetGrowStep(1);
    }
  }
}

void MapGrid::Load(const String& name) {
  if (!fileExists(name.View())) {
    kqLog("map grid", "\"%s\" is missing: no cell of its grid is walkable", name.CStr());
    // Needed even without a file: CellAt throws for every cell until the full count has been
    // allocated.
    MakeCells();
    return;
  }
  FileStream stream;
  stream.OpenRead(name, false);
  ReadFrom(stream, name);
}

void MapGrid::ReadFrom(FileStream& stream, const String& name) {
  uint8_t head[8];
  stream.Read(head, 3);
  // In the older layout these three bytes are the low bytes of the width, so they are kept and
  // five more complete both sizes. The letters \"MAP\" read as a width would be far above the
  // limit, so no acceptable older file is mistaken for the newer layout.
  const bool older = !(head[0] == 'M' && head[1] == 'A' && head[2] == 'P');
  int32_t encoding = 0;
  int32_t width = 0;
  int32_t height = 0;
  if (older) {
    stream.Read(head + 3, 5);
    width = static_cast<int32_t>(ReadLE32(head));
    height = static_cast<int32_t>(ReadLE32(head + 4));
  } else {
    encoding = ReadInt32(stream);
    width = ReadInt32(stream);
    height = ReadInt32(stream);
  }
  if (width < 1 || width > kMapFileMaxSide || height < 1 || height > kMapFileMaxSide) {
    ThrowGameError("map grid \"%s\": width %d and height %d must each be 1..%d", name.CStr(), width, height,
                   kMapFileMaxSide);
  }
  const int64_t recordSize = older ? kOlderRecordSize : 1;
  const int64_t needed = (older ? 8 : 15) + recordSize * width * height;
  if (stream.Size() < needed) {
    ThrowGameError("map grid \"%s\": %d x %d cells need %lld bytes, the file holds %d", name.CStr(), width, height,
                   static_cast<long long>(needed), stream.Size());
  }

  MakeCells();
  // Source rows are read in order, one at a time (at most 4,096 records), and sampled as they come.
  const int32_t rowBytes = static_cast<int32_t>(recordSize * width);
  std::vector<uint8_t> sourceRow(static_cast<size_t>(rowBytes));
  int32_t rowHeld = -1;
  bool loggedBadKind = false;
  for (int32_t row = 0; row < kGridRows; ++row) {
    const int32_t sy = row * height / kGridRows;
    // The stream is only read forward, which works because sy never falls as row grows. With
    // height 152, grid row 1 wants source row 2, so row 1 is read and dropped; with height 38,
    // grid rows 0 and 1 share source row 0.
    while (rowHeld < sy) {
      stream.Read(sourceRow.data(), rowBytes);
      ++rowHeld;
    }
    for (int32_t column = 0; column < kGridColumns; ++column) {
      const int32_t sx = column * width / kGridColumns;
      const uint8_t b = sourceRow[static_cast<size_t>(sx * recordSize)];
      uint8_t kind = 0;
      if (older) {
        kind = (b & 1) ? 0 : 1;
      } else if (encoding == 1) {
        kind = KindOfGreyLevel(b);
      } else if (b < kCellKindCount) {
        kind = b;
      } else if (!loggedBadKind) {
        kqLog("map grid", "\"%s\": cell kind %d (source cell %d, %d) is not 0..5; such cells are not walkable",
              name.CStr(), b, sx, sy);
        loggedBadKind = true;
      }
      cells_[row * kGridColumns + column].kind = kind;
      // Has to be written together with the kind: IsWalkableAt looks the ease up through the kind,
      // while this array holds its own copy.
      walkEase_[row * kGridColumns + column] = CellKindTable[kind].walkEase;
    }
  }
}

void MapGrid::ThrowOutside(int32_t column, int32_t row) {
  ThrowGameError("map grid: cell (%d, %d) outside the grid", column, row);
}

void MapGrid::ThrowFlagOutside(size_t index, size_t count) {
  ThrowGameError("map grid: cell %zu outside a flag array of %zu", index, count);
}

void MapGrid::ClearSearchMarks() {
  // Raising the stamp makes older marks count as none: stamp 5 with marks 3 is stored as 23, and
  // 23 >> 2 no longer equals 6. Two of the word's 16 bits hold marks, which leaves 14 for the
  // stamp.
  if (++searchStamp_ < (1u << 14)) return;
  // The stamp went round: old stamps could match again, so clear them once.
  for (uint16_t& word : markWords_) word = 0;
  searchStamp_ = 1;
}

void MapGrid::SetSplineLinks(std::span<const SplineLinkRecord> records) {
  for (const SplineLinkRecord& r : records) {
    // Called only for its range check; validating every record before the links are cleared is
    // what keeps the old ones when a record is refused.
    CellAt(r.firstColumn, r.firstRow);
    CellAt(r.lastColumn, r.lastRow);
    if (!r.state) ThrowGameError("map grid: spline link %d has no state", r.linkId);
  }
  for (MapGridCell& cell : cells_) cell.links.Clear();
  for (const SplineLinkRecord& r : records) {
    // Spline 3 becomes link 3 on its first cell and link 10003 on its last. Both hold the same
    // state pointer, so a change to the state reaches both directions without a rebuild.
    CellAt(r.firstColumn, r.firstRow).links.Append(GridLink{r.linkId, r.lastColumn, r.lastRow, 1, r.state});
    CellAt(r.lastColumn, r.lastRow)
        .links.Append(GridLink{r.linkId + kReverseLinkOffset, r.firstColumn, r.firstRow,
                               static_cast<uint8_t>(r.directed ? 0 : 1), r.state});
  }
}
