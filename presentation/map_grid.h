#pragma once
// MapGrid: a level's walk grid and the path search on it.
//
// A grid is 102 columns by 76 rows laid over the 1024 x 768 world; cell (column, row) is cell
// row x 102 + column. Each cell has a kind, an index into CellKindTable, that says whether walkers
// may enter it, how much a step from it costs and how fast walkers move on it. A grid is a
// registered resource, one per ".map" name, obtained only through the map-grid cache (GetMapGrid,
// presentation/resource_caches.h): its size, cell sizes and kinds never change after Load, while
// its spline links and its search bookkeeping do.
//
// The ".map" file (integers 32-bit little-endian): "MAP", the encoding, the source width W and
// height H, then W x H bytes row by row. Encoding 1 holds grey levels (0 kind 0, 1..30 kind 3,
// 31..60 kind 2, 61..255 kind 1); any other encoding holds kind numbers, and a byte above 5 reads
// as kind 0 (one log line per file). A file that does not begin with "MAP" is the older layout:
// W and H from offset 0, then W x H records of 24 bytes, whose first byte's bit 0 set gives kind 0,
// clear kind 1. Grid cell (c, r) samples the source cell (c x W / 102, r x H / 76) under its
// top-left corner. W and H must each be 1..4096 and the file must hold all their cells (bytes after
// them are ignored); otherwise Load throws GameError before anything is allocated. A missing file
// is no error: every cell keeps kind 0 and nothing is walkable.
//
// The search (FindPath) is a weighted best-first search over the eight neighbours of a cell and the
// cell's spline links (ferry routes and similar crossings): a step costs 3,570 (diagonal) or 2,550
// (straight) divided by the walk ease of the cell it starts from, a link ten times its spline's
// length (at most 200,000, so that no route cost overflows). The estimate is 10 per column or row
// of distance to the goal, so the search prefers straight approaches and is not a shortest-path
// search. Cells are taken smallest key (cost + estimate) first, the newest among equal keys first,
// and the goal is accepted when it is first reached. Walkers take exactly these routes, so the order is part of the behaviour. A diagonal step
// needs nothing of the two cells beside it, and the start cell is never tested: a walker standing
// on a blocked cell still gets out. SmoothPath then drops collinear points and points a straight
// walk can cut, keeping the points where a route steps onto or off a spline.
//
// Objects that block cells live in the level map's per-cell flag bytes (kCellBlocked), passed into
// every test and search as a CellFlagView; an empty view blocks nothing, and a view too short for
// a cell it is asked about throws GameError.
//
// Cost: the search allocates nothing. Its node data lives in compact arrays beside the cells; the
// open list, shared by every grid, is a bucket queue (presentation/search_open_list.h) in the order
// of a sorted list that inserts before equal keys, and keeps its storage; marks are reset by a
// generation stamp, not a pass over the cells. A flood of the whole grid that ends in failure takes a
// few hundred microseconds, a typical route tens of microseconds.
//
// Main thread only. The open list and the marks are shared, so no search may start another.

#include <cstdint>
#include <span>

#include "data/metadata/metadata_types.h"
#include "runtime/array.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class FileStream;

inline constexpr int32_t kGridColumns = 102;
inline constexpr int32_t kGridRows = 76;
inline constexpr int32_t kGridCellCount = kGridColumns * kGridRows;  // 7,752
inline constexpr float kGridWorldWidth = 1024.0f;
inline constexpr float kGridWorldHeight = 768.0f;
inline constexpr float kGridCellWidth = kGridWorldWidth / kGridColumns;  // 10.039216
inline constexpr float kGridCellHeight = kGridWorldHeight / kGridRows;   // 10.105263

// The largest source width or height a ".map" file may give.
inline constexpr int32_t kMapFileMaxSide = 4096;

// The level map's per-cell flag bits.
inline constexpr uint8_t kCellBlocked = 1;    // an object stands on the cell
inline constexpr uint8_t kCellReachable = 2;  // walkers from the main building reach it

// One flag byte per cell in cell-index order, or empty for none.
using CellFlagView = std::span<const uint8_t>;

struct CellKind {
  uint8_t walkEase = 0;       // 0: cannot be entered; else divides the cost of a step from the cell
  float speedFactor = 1.0f;   // multiplies a walker's speed on the cell
  int32_t groundClass = 0;    // 0 none, 1 ground, 2 snow (footprints)
};

inline constexpr int32_t kCellKindCount = 6;
inline constexpr CellKind CellKindTable[kCellKindCount] = {
    {0, 1.0f, 0},    // nothing walkable: water, rock, the world's edge
    {255, 1.0f, 1},  // ground
    {128, 0.5f, 1},  // swamp: steps cost about twice, walkers go at half speed
    {26, 1.0f, 1},   // ford: steps cost about ten times
    {255, 1.0f, 2},  // snow
    {26, 1.0f, 2},   // deep snow
};

// A level spline's state as its links read it, kept by the spline and shared by both directions.
struct GridLinkState {
  float totalLength = 0.0f;    // pixels along the spline
  uint8_t enabled = 1;         // 0 while the spline is not built or is switched off
  int32_t allowedWalker = -1;  // the only walker's handle slot, -1 for any walker
};

// A far neighbour of a cell along a level spline.
struct GridLink {
  int32_t linkId = 0;  // the spline's index for first-to-last, that index + 10000 for last-to-first
  int32_t targetColumn = 0;
  int32_t targetRow = 0;
  uint8_t usable = 0;  // 1: in every step of a search; 0: only from the search's start cell
  const GridLinkState* state = nullptr;
};

// What the level map hands SetSplineLinks for one spline of more than one point.
struct SplineLinkRecord {
  int32_t linkId = 0;  // the spline's index
  int32_t firstColumn = 0;
  int32_t firstRow = 0;
  int32_t lastColumn = 0;
  int32_t lastRow = 0;
  const GridLinkState* state = nullptr;
  uint8_t directed = 0;  // 1: last-to-first only for a search that starts on the last cell
};

inline constexpr int32_t kReverseLinkOffset = 10000;

// One point of a walking route: world pixels (column and row while a search builds the route), the
// cell kind there, the link id by which it is reached (-1 for a grid step).
struct PathWaypoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t kind = 0;
  int32_t linkId = -1;
  friend bool operator==(const PathWaypoint&, const PathWaypoint&) = default;
};

struct GridCellPos {
  int32_t column = 0;
  int32_t row = 0;
  friend bool operator==(const GridCellPos&, const GridCellPos&) = default;
};

// A cell of the grid. The search's own data for it (parent, path cost, the link by which it was
// entered, estimate and the open and closed marks) lives in the grid's node array beside the cells,
// small so that a flood of the grid stays in the nearer caches; it means something only for cells
// the last search reached.
struct MapGridCell {
  uint8_t kind = 0;  // 0..5
  int32_t column = 0;
  int32_t row = 0;
  Array<GridLink> links;  // growth step 1
};

// A neighbour as MapGrid::Neighbour reports it: none, or the cell, the step's cost and the link used.
struct GridStep {
  MapGridCell* cell = nullptr;
  int32_t cost = 0;
  int32_t linkId = -1;
};

class MapGrid final : public ResourceObject {
 public:
  using Point = MetadataNative::IntPoint;

  static constexpr uint8_t kMarkOpen = 1;
  static constexpr uint8_t kMarkClosed = 2;

  MapGrid() = default;
  MapGrid(const MapGrid&) = delete;
  MapGrid& operator=(const MapGrid&) = delete;

  // The construction step: reads the named ".map" file through the file manager; a missing file
  // gives 7,752 cells of kind 0. A broken file throws GameError (the caller drops the grid).
  void Load(const String& name);
  // Reads a grid from a stream at its start (`name` for messages); throws GameError as Load does.
  void ReadFrom(FileStream& stream, const String& name);

  // The cell under a world point: each coordinate divided by the cell size in float, truncated and
  // clamped into the grid.
  static GridCellPos PointToCell(Point p);
  // The cell at (column, row); GameError outside the grid.
  const MapGridCell& CellAt(int32_t column, int32_t row) const {
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows || cells_.Count() != kGridCellCount)
        [[unlikely]] {
      ThrowOutside(column, row);
    }
    return cells_[row * kGridColumns + column];
  }
  MapGridCell& CellAt(int32_t column, int32_t row) {
    return const_cast<MapGridCell&>(static_cast<const MapGrid&>(*this).CellAt(column, row));
  }
  MapGridCell& CellByColumnRow(int32_t column, int32_t row) { return CellAt(column, row); }
  int32_t CellCount() const { return cells_.Count(); }

  // False when the cell's flag has kCellBlocked, else whether its kind can be entered.
  bool IsWalkableAt(int32_t column, int32_t row, CellFlagView flags) const {
    const MapGridCell& cell = CellAt(column, row);
    if (!flags.empty()) {
      const size_t index = static_cast<size_t>(row * kGridColumns + column);
      if (index >= flags.size()) [[unlikely]] {
        ThrowFlagOutside(index, flags.size());
      }
      if (flags[index] & kCellBlocked) return false;
    }
    return CellKindTable[cell.kind].walkEase != 0;
  }
  bool IsWalkable(int32_t column, int32_t row, CellFlagView flags) const { return IsWalkableAt(column, row, flags); }
  // Whether a walker may go straight from a to b: both of one walk ease, and every cell the line
  // between them crosses (one per column, or per row when the line is steeper) of that ease and
  // walkable.
  bool IsStraightWalkable(const MapGridCell& a, const MapGridCell& b, CellFlagView flags) const;

  // The search from the start's cell to the goal's (see above). On success the route, which must be
  // empty, holds the cells between them as {column, row, kind, link id} in walking order, or for a
  // start and goal in one cell that cell alone. A goal cell that is not walkable fails at once. On
  // failure the route is left as it was. `walker` is the walking object's slot, -1 for none.
  bool SearchRoute(Point start, Point goal, CellFlagView flags, Array<PathWaypoint>* route, int32_t walker);
  // Turns every waypoint's column and row into the cell's centre in world pixels (truncated) and
  // appends the goal point itself, with its cell's kind and link -1.
  void AppendEndPoint(Point goal, Array<PathWaypoint>& route) const;
  // The link by which the last search that succeeded entered its goal cell: -1 for a grid step or
  // for a start and goal in one cell. (The goal point AppendEndPoint adds always carries -1.)
  int32_t GoalLinkId() const { return goalLinkId_; }
  // SearchRoute, then on success AppendEndPoint: the cell centres to walk through, then the goal.
  bool FindPath(Point start, Point goal, CellFlagView flags, Array<PathWaypoint>* route, int32_t walker);
  // Drops, in place, collinear middle points and then, until nothing changes, points that a straight
  // walk from the point before to the point after can cut; never a point reached by a link nor the
  // point before it.
  void SmoothPath(CellFlagView flags, Array<PathWaypoint>& route) const;

  // Neighbour i of a cell: 0..7 the grid steps (-1,-1) (0,-1) (1,-1) (-1,0) (1,0) (-1,1) (0,1) (1,1),
  // 8 and up the cell's links in order. None when the target is outside, not walkable or closed, or
  // the link is disabled, kept for another walker, or (unless allowAnyLink) usable only from a start.
  GridStep Neighbour(const MapGridCell& cell, CellFlagView flags, int32_t i, int32_t walker, bool allowAnyLink);
  static int32_t NeighbourCount(const MapGridCell& cell) { return 8 + cell.links.Count(); }

  // The search marks of a cell (kMarkOpen, kMarkClosed), and setting them; ClearSearchMarks clears
  // every cell's.
  uint8_t Marks(const MapGridCell& cell) const { return MarksAt(IndexOf(cell)); }
  void SetMarks(const MapGridCell& cell, uint8_t marks) { markWords_[IndexOf(cell)] = MarkWord(marks); }
  void ClearSearchMarks();

  // Rebuilds every cell's links: per record, first cell -> last cell (usable from anywhere) and last
  // cell -> first cell (id + 10000, usable from anywhere unless directed). The states must outlive
  // the links: their owner calls this with no records before they go. A record whose cells lie
  // outside the grid, or without a state, throws GameError and leaves the links as they were.
  void SetSplineLinks(std::span<const SplineLinkRecord> records);

  // Frees the storage of the open list that every search shares (an exit step; a later search
  // builds it again).
  static void FreeSearchQueue();

 private:
  // The search's data for one cell; its marks are kept apart, in markWords_.
  struct SearchNode {
    int32_t pathCost = 0;   // from the start
    int32_t estimate = 0;   // to the goal
    int32_t linkId = -1;    // the link by which the cell was entered, -1 for a grid step
    int32_t parent = -1;    // the cell index the search came from, -1 for the start
    uint32_t openOrder = 0; // the insertion number of the cell's live open-list entry
  };
  struct Step {
    int32_t cell = -1;  // -1: none
    int32_t cost = 0;
    int32_t linkId = -1;
  };

  [[noreturn]] static void ThrowOutside(int32_t column, int32_t row);
  [[noreturn]] static void ThrowFlagOutside(size_t index, size_t count);
  void MakeCells();
  // The index of this grid's cell at the cell's place (GameError for a place outside the grid).
  int32_t IndexOf(const MapGridCell& cell) const {
    return static_cast<int32_t>(&CellAt(cell.column, cell.row) - cells_.begin());
  }
  uint16_t MarkWord(uint8_t marks) const { return static_cast<uint16_t>(searchStamp_ << 2 | marks); }
  uint8_t MarksAt(int32_t index) const {
    const uint16_t word = markWords_[index];
    return (word >> 2) == searchStamp_ ? static_cast<uint8_t>(word & 3) : 0;
  }
  [[gnu::always_inline]] Step StepFrom(int32_t index, CellFlagView flags, int32_t i, int32_t walker,
                                       bool allowAnyLink) const;
  // Whether a step may enter the cell: walkable, not blocked (`blocked`: whole flags or null), not
  // closed.
  [[gnu::always_inline]] bool Enterable(int32_t target, const uint8_t* blocked) const;
  // The grid steps a search may take from a closed cell (bit i for step i).
  [[gnu::always_inline]] uint32_t OpenSteps(int32_t index, const uint8_t* blocked) const;
  bool Found(int32_t goal, Array<PathWaypoint>* route) const;
  void CollectRoute(int32_t goal, Array<PathWaypoint>& route) const;

  FixedArray<MapGridCell> cells_;
  FixedArray<SearchNode> nodes_;
  // Per cell: the search stamp shifted left by 2 with the marks in the low bits (marks of another
  // stamp count as none), and the walk ease of the cell's kind; small, for the search's inner loop.
  FixedArray<uint16_t> markWords_;
  FixedArray<uint8_t> walkEase_;
  uint32_t searchStamp_ = 1;  // 1 .. 2^14 - 1
  int32_t goalLinkId_ = -1;
};
