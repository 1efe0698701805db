/*
 * Reading ".map" bytes into the fixed grid of 102 x 76 cells is checked here, together with access
 * to the cells and the cache that loads grids by name. Files are either made by the map writer or
 * put together byte by byte, the latter mainly for headers and lengths that must be refused.
 * Whatever size a file has, its picture is stretched or thinned to the same grid, so many expected
 * columns follow from column x width / 102. The last tests go through the file manager, and there
 * a missing file gives a grid of kind 0 while a broken one throws.
 */
#include "presentation/map_grid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/sys_folders_testing.h"
#include "presentation/resource_caches.h"
#include "runtime/byte_order.h"
#include "runtime/error.h"
#include "tests/engine/app/engine_env.h"
#include "tests/presentation/map_grid_fixture.h"
#include "tests/support/test_support.h"

namespace {

using map_grid_test::GridFromBytes;
using map_grid_test::GridFromRows;
using map_grid_test::MapFileOf;

// Puts the magic without its closing zero in front of the numbers, each as four bytes, lowest
// first. After "MAP" come encoding, width and height; with an empty magic the bytes begin with
// width and height, the older layout.
std::vector<uint8_t> Header(const char* magic, std::vector<int32_t> ints) {
  std::vector<uint8_t> out(magic, magic + std::char_traits<char>::length(magic));
  for (int32_t v : ints) AppendLE32(out, static_cast<uint32_t>(v));
  return out;
}

// The default value 1 is a valid kind, so a file refused in these tests is refused for its sizes
// or its length, not for its cells.
std::vector<uint8_t> WithData(std::vector<uint8_t> bytes, size_t n, uint8_t value = 1) {
  bytes.insert(bytes.end(), n, value);
  return bytes;
}

TEST(MapGridFile, GreyLevelsGiveKindsByBand) {
  const std::vector<uint8_t> file = MapFileOf(
      "size 7 1\nencoding 1\nlegend a 0\nlegend b 1\nlegend c 30\nlegend d 31\nlegend e 60\nlegend f 61\n"
      "legend g 255\npicture\nabcdefg\n");
  SecondRef<MapGrid> grid = GridFromBytes(file);
  // The first grid column over each source column: c x 7 / 102 = 0, 1, ..., 6.
  const int32_t columns[] = {0, 15, 30, 44, 59, 73, 88};
  // The source bytes sit on both sides of each limit: 0 is kind 0, 1 to 30 kind 3, 31 to 60 kind
  // 2, and from 61 up kind 1.
  const uint8_t kinds[] = {0, 3, 3, 2, 2, 1, 1};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(grid->CellAt(columns[i], 0).kind, kinds[i]) << "byte " << i;
    EXPECT_EQ(grid->CellAt(columns[i], 75).kind, kinds[i]) << "every row samples the one source row";
  }
}

TEST(MapGridFile, GridCellsSampleTheSourceCellUnderTheirCorner) {
  // 51 x 38: each source cell covers a 2 x 2 block of grid cells.
  std::string text = "size 51 38\npicture\n";
  // The kind changes by 3 from one column to the next and by 1 from row to row, modulo 6, so a
  // sample taken one cell off gives a different kind.
  for (int y = 0; y < 38; ++y) {
    for (int x = 0; x < 51; ++x) text += static_cast<char>('0' + (x * 3 + y) % 6);
    text += "\n";
  }
  SecondRef<MapGrid> grid = GridFromBytes(MapFileOf(text));
  for (int y = 0; y < 38; ++y) {
    for (int x = 0; x < 51; ++x) {
      const int kind = (x * 3 + y) % 6;
      // k runs through the 2 x 2 block: k % 2 is the column offset and k / 2 the row offset, so k
      // = 3 is the lower right cell.
      for (int k = 0; k < 4; ++k) {
        const MapGridCell& cell = grid->CellAt(2 * x + k % 2, 2 * y + k / 2);
        ASSERT_EQ(cell.kind, kind) << x << "," << y;
        ASSERT_EQ(cell.column, 2 * x + k % 2);
        ASSERT_EQ(cell.row, 2 * y + k / 2);
      }
    }
  }
  // 204 wide: every second source column; the odd ones (kind 0) are never seen.
  text = "size 204 76\npicture\n";
  for (int y = 0; y < 76; ++y) {
    // Grid column c reads source column 2c, where x / 2 is c again. An odd column read by mistake
    // would show as kind 0, which the even ones do not contain.
    for (int x = 0; x < 204; ++x) text += x % 2 ? '0' : static_cast<char>('1' + (x / 2 + y) % 5);
    text += "\n";
  }
  grid = GridFromBytes(MapFileOf(text));
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) ASSERT_EQ(grid->CellAt(c, r).kind, 1 + (c + r) % 5) << c << "," << r;
  }
}

TEST(MapGridFile, WithoutMagicTheOlderRecordsAreReadFromOffsetZero) {
  // W = 2, H = 1: only bit 0 of a record's first byte counts (set: kind 0).
  std::vector<uint8_t> file = Header("", {2, 1});
  // A record is 24 bytes long, here one that counts and 23 that do not. The second record starts
  // with 0xFE, in which every bit but bit 0 is set, and still reads as walkable.
  file.push_back(0x01);
  file.insert(file.end(), 23, 0xFF);
  file.push_back(0xFE);
  file.insert(file.end(), 23, 0xFF);
  SecondRef<MapGrid> grid = GridFromBytes(file);
  EXPECT_EQ(grid->CellAt(0, 0).kind, 0);
  EXPECT_EQ(grid->CellAt(50, 75).kind, 0);
  EXPECT_EQ(grid->CellAt(51, 0).kind, 1);
  EXPECT_EQ(grid->CellAt(101, 75).kind, 1);

  // The writer's older layout round-trips walkable and not.
  grid = GridFromBytes(MapFileOf("layout older\nsize 3 2\npicture\n#.2\n4#.\n"));
  // With three columns and two rows, source columns begin at grid columns 0, 34 and 68, and the
  // second source row at grid row 38.
  EXPECT_EQ(grid->CellAt(0, 0).kind, 0);
  EXPECT_EQ(grid->CellAt(34, 0).kind, 1);
  EXPECT_EQ(grid->CellAt(68, 0).kind, 1) << "the older layout knows walkable or not";
  EXPECT_EQ(grid->CellAt(34, 38).kind, 0);
}

TEST(MapGridFile, KindsAbove5ReadAsKind0WithOneLogLinePerFile) {
  // Encoding 7 reads like 0, with the byte taken as the kind itself: byte 5 stays kind 5, where
  // the grey levels of encoding 1 would make it kind 3.
  for (const char* encoding : {"0", "7"}) {
    testing_support::LogCapture log;
    SecondRef<MapGrid> grid =
        GridFromBytes(MapFileOf(std::string("size 3 1\nencoding ") + encoding + "\nlegend x 6\nlegend y 200\npicture\nx5y\n"));
    EXPECT_EQ(grid->CellAt(0, 0).kind, 0);
    EXPECT_EQ(grid->CellAt(34, 0).kind, 5);
    EXPECT_EQ(grid->CellAt(68, 0).kind, 0);
    // Two different bad bytes, spread over many grid cells, still give a single line.
    ASSERT_EQ(log.Lines().size(), 1u) << "encoding " << encoding;
    EXPECT_NE(log.Lines()[0].find("test.map"), std::string::npos) << log.Lines()[0];
  }
}

TEST(MapGridFile, BadSizesAndShortFilesAreRefusedBeforeAnyCellIsMade) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Several cases hold enough bytes for the wrong reason. Height 4097 comes with 5000 bytes, so
  // the size limit must refuse it; -1 times -1 is one record, which 96 bytes would cover, so each
  // size has to be tested by itself. In the older layout 2 x 2 records need 4 x 24 = 96 bytes, and
  // 95 are given.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"two bytes", {'M', 'A'}},
      {"header without sizes", Header("MAP", {0})},
      {"header without height", Header("MAP", {0, 4})},
      {"width 0", WithData(Header("MAP", {0, 0, 5}), 10)},
      {"negative width", WithData(Header("MAP", {0, -3, 5}), 100)},
      {"height 4097", WithData(Header("MAP", {0, 1, 4097}), 5000)},
      {"huge cells, few bytes", WithData(Header("MAP", {0, 4096, 4096}), 100)},
      {"both at the int32 limit", WithData(Header("MAP", {0, INT32_MAX, INT32_MAX}), 100)},
      {"one cell byte short", WithData(Header("MAP", {0, 10, 10}), 99)},
      {"older: one record byte short", WithData(Header("", {2, 2}), 95)},
      {"older: zero height", WithData(Header("", {2, 0}), 96)},
      {"older: negative sizes", WithData(Header("", {-1, -1}), 96)},
      {"older: huge records", WithData(Header("", {4096, 4096}), 2400)},
      {"older: five bytes", {1, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The grid is made here and not by GridFromBytes, because it must still be there after the
    // throw to show that it holds no cells.
    SecondRef<MapGrid> grid = MakeResource<MapGrid>();
    FileStream stream(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    EXPECT_THROW(grid->ReadFrom(stream, "test.map"), GameError) << c.what;
    EXPECT_EQ(grid->CellCount(), 0) << c.what;
  }
  // Exactly the cells a file names are enough, and bytes after them are ignored.
  EXPECT_EQ(GridFromBytes(WithData(Header("MAP", {0, 10, 10}), 100))->CellCount(), kGridCellCount);
  // The byte 9 is above the last kind, 5, and reads as kind 0. The file below has a width of 4096,
  // the largest accepted.
  EXPECT_EQ(GridFromBytes(WithData(Header("MAP", {0, 10, 10}), 150, 9))->CellAt(0, 0).kind, 0);
  EXPECT_EQ(GridFromBytes(WithData(Header("MAP", {0, 4096, 1}), 4096, 2))->CellAt(101, 75).kind, 2);
}

TEST(MapGrid, PointsMapToCellsClampedToTheGrid) {
  struct Case {
    MapGrid::Point p;
    GridCellPos cell;
  };
  // A cell is slightly more than 10 points wide and high, so 10 is still in cell 0 and 11 in cell
  // 1. Column and row are clamped separately, and the int32 limits must not overflow on the way.
  const Case cases[] = {
      {{-5, -5}, {0, 0}},     {{2000, 900}, {101, 75}}, {{10, 10}, {0, 0}},
      {{11, 11}, {1, 1}},     {{1023, 767}, {101, 75}}, {{1024, 768}, {101, 75}},
      {{INT32_MIN, INT32_MAX}, {0, 75}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapGrid::PointToCell(c.p), c.cell) << c.p.x << "," << c.p.y;
  }
}

TEST(MapGrid, CellAccessTestsColumnAndRowApart) {
  SecondRef<MapGrid> grid = GridFromRows({"#.", "2"});
  EXPECT_EQ(grid->CellAt(101, 75).column, 101);
  EXPECT_EQ(grid->CellByColumnRow(1, 0).kind, 1);
  // As a single index, (102,0) would be cell (0,1) and (-1,1) would be cell (101,0). Both indices
  // lie inside the array, so a test of the index alone would hand out the wrong cell.
  for (const GridCellPos& outside : {GridCellPos{102, 0}, GridCellPos{-1, 1}, GridCellPos{0, 76}, GridCellPos{0, -1}}) {
    EXPECT_THROW(grid->CellAt(outside.column, outside.row), GameError) << outside.column << "," << outside.row;
  }

  std::vector<uint8_t> flags(kGridCellCount, 0);
  EXPECT_FALSE(grid->IsWalkableAt(0, 0, flags)) << "kind 0";
  EXPECT_TRUE(grid->IsWalkableAt(1, 0, flags));
  EXPECT_TRUE(grid->IsWalkable(0, 1, {})) << "swamp";
  flags[1] = kCellBlocked;
  EXPECT_FALSE(grid->IsWalkableAt(1, 0, flags));
  EXPECT_TRUE(grid->IsWalkableAt(1, 0, {})) << "no flags block nothing";
  // A flag that is set does not block by itself; kCellReachable leaves the cell walkable.
  flags[1] = kCellReachable;
  EXPECT_TRUE(grid->IsWalkableAt(1, 0, flags));
  // Ten flags cover cells (0,0) to (9,0). An empty list means that nothing is blocked, but a list
  // that ends too early throws as soon as a cell past its end is asked for.
  const std::vector<uint8_t> shortFlags(10, 0);
  EXPECT_TRUE(grid->IsWalkableAt(5, 0, shortFlags));
  EXPECT_THROW(grid->IsWalkableAt(10, 0, shortFlags), GameError);
}

class MapGridFiles : public testing::Test {
 protected:
  // The cache is global, so a grid left in it would be found by the next test under the same name.
  void TearDown() override { gMapGridCache->Clear(); }
  testing_support::EngineEnv env;
};

TEST_F(MapGridFiles, TheCacheReadsGridsThroughTheFileManager) {
  const std::vector<uint8_t> file = MapFileOf("size 2 1\npicture\n.3\n");
  env.WriteProgramFile("data/images/levels/level_7.map", std::string(file.begin(), file.end()));
  // The name has backslashes and a capital letter, while the file was written with slashes in
  // lower case: the file manager has to bring the two together.
  SecondRef<MapGrid> grid = GetMapGrid("Data\\images\\levels\\level_7.map");
  EXPECT_EQ(grid->CellAt(0, 0).kind, 1);
  EXPECT_EQ(grid->CellAt(101, 0).kind, 3);

  const std::vector<uint8_t> broken = WithData(Header("MAP", {0, 2, 1}), 1);  // one byte short
  env.WriteProgramFile("data/images/levels/level_8.map", std::string(broken.begin(), broken.end()));
  EXPECT_THROW(GetMapGrid("Data\\images\\levels\\level_8.map"), GameError);
  // The one entry is level_7; the failed load of level_8 leaves nothing behind.
  EXPECT_EQ(gMapGridCache->Count(), 1) << "a broken grid is not cached";
}

// A missing file does not throw. The caller gets a full grid of kind 0, in which no goal can be
// entered, and so a route exists just where start and goal share a cell.
TEST_F(MapGridFiles, AMissingFileGivesAGridWhereOnlyOneCellSearchesSucceed) {
  testing_support::LogCapture log;
  SecondRef<MapGrid> grid = GetMapGrid("Data\\images\\levels\\level_99.map");
  EXPECT_TRUE(log.Contains("level_99.map")) << "one line tells why nothing walks";
  ASSERT_EQ(grid->CellCount(), kGridCellCount);
  for (int32_t i = 0; i < kGridCellCount; ++i) {
    const MapGridCell& cell = grid->CellAt(i % kGridColumns, i / kGridColumns);
    ASSERT_EQ(cell.kind, 0);
    ASSERT_EQ(cell.column + cell.row * kGridColumns, i);
  }
  Array<PathWaypoint> route;
  EXPECT_FALSE(grid->FindPath({5, 5}, {500, 400}, {}, &route, -1));
  // The points fall in the neighbouring cells (49,39) and (50,39), so even one step is refused.
  // The last search, to (495,396), stays in (49,39).
  EXPECT_FALSE(grid->FindPath({500, 400}, {511, 400}, {}, &route, -1));
  EXPECT_TRUE(route.IsEmpty());
  EXPECT_TRUE(grid->FindPath({500, 400}, {495, 396}, {}, &route, -1)) << "start and goal in one cell";
}

TEST_F(MapGridFiles, TheSampleLevelGridHasItsGroundsAndRoutesAcrossTheRiver) {
  // The program folder points at the sample data during the load and goes back to the test's own
  // folder right after it.
  sysSetProgramFolder(testing_support::SampleDir().string());
  testing_support::LogCapture log;
  SecondRef<MapGrid> grid = GetMapGrid("Data\\images\\levels\\level_-3.map");
  sysSetProgramFolder(env.program());
  // The message is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  std::set<int> kinds;
  for (int32_t i = 0; i < kGridCellCount; ++i) kinds.insert(grid->CellAt(i % kGridColumns, i / kGridColumns).kind);
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));

  // The road spline's two ends lie on either bank; without the spline the way goes over the ford.
  Array<PathWaypoint> route;
  // No spline links are set on this grid, so the route consists of steps, and each waypoint
  // carries the kind of its cell. One of kind 3 shows that the ford was used.
  ASSERT_TRUE(grid->FindPath({120, 560}, {820, 430}, {}, &route, -1));
  bool forded = false;
  for (const PathWaypoint& w : route) forded = forded || w.kind == 3;
  EXPECT_TRUE(forded);
}

}  // namespace
