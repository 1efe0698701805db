// The water's ripples: the height field's step (the damped border, a lone wave spreading), the
// fixed step on its clock, and the mesh that draws the water through them (undistorted while flat,
// shifted by the height gradient where a wave runs, in batches the batcher can take).

#include "game/effects/water_ripples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/graphics/render_batch.h"
#include "tests/support/render_test_support.h"

namespace {

constexpr int kWidth = 88;

int16_t& Cell(int16_t* grid, int row, int column) { return grid[row * kWidth + column]; }

TEST(WaterRipplesStep, ADampedBorderCellLosesAnEighthBeforeTheStepAndACornerCellTwice) {
  SecondRef<WaterRipples> ripples = WaterRipples::Create();
  Cell(ripples->Current(), 4, 40) = 1000;  // in the top border rows, not in a border column
  Cell(ripples->Current(), 4, 4) = 1000;   // in both: a corner cell
  ripples->Step();
  // The grid stepped from is now the one before: it holds the damped heights.
  EXPECT_EQ(Cell(ripples->Previous(), 4, 40), 875);
  EXPECT_EQ(Cell(ripples->Previous(), 4, 4), 766);
  // Their inner neighbours took the damped heights into their sums.
  EXPECT_EQ(Cell(ripples->Current(), 5, 40), 875 / 2 - (875 / 2 >> 5));
  EXPECT_EQ(Cell(ripples->Current(), 5, 4), 766 / 2 - (766 / 2 >> 5));
}

TEST(WaterRipplesStep, ALoneWaveMovesOutToItsFourNeighbours) {
  SecondRef<WaterRipples> ripples = WaterRipples::Create();
  Cell(ripples->Current(), 35, 40) = 1000;
  ripples->Step();
  const int16_t* now = ripples->Current();
  EXPECT_EQ(now[35 * kWidth + 40], 0);
  for (const auto& [row, column] : {std::pair{34, 40}, {36, 40}, {35, 39}, {35, 41}}) {
    EXPECT_EQ(now[row * kWidth + column], 485) << row << "," << column;
  }
  EXPECT_EQ(now[34 * kWidth + 39], 0) << "not the diagonal";
}

TEST(WaterRipplesStep, StepsRunOnAFixedClockAndEachCallsTheCallback) {
  static int steps = 0;
  struct Target final : BaseClass {};
  Handle<Target> target = Create<Target>();
  SecondRef<WaterRipples> ripples = WaterRipples::Create();
  ripples->callbackTarget = target->selfIndex;
  ripples->stepCallback = [](BaseClass&, WaterRipples&) { ++steps; };
  steps = 0;
  ripples->Update(0.1f);
  EXPECT_EQ(steps, 1);
  EXPECT_FLOAT_EQ(ripples->stepClock, 0.15f);
  ripples->Update(0.1f);
  EXPECT_EQ(steps, 1);
  EXPECT_FLOAT_EQ(ripples->stepClock, 0.05f);
  ripples->Update(10.0f);
  EXPECT_EQ(steps, 1 + 40) << "ten seconds: forty steps";
}

// ---- The mesh.

class WaterRipplesMesh : public render_test::RecordingBatcher {
 protected:
  void SetUp() override {
    RecordingBatcher::SetUp();
    water = FakeImage(512, 512);
    ripples = WaterRipples::Create();
  }
  const QuadVertex& Vertex(int row, int column) const { return ripples->Vertices()[row * kWidth + column]; }

  ResourceRef<Image> water;
  SecondRef<WaterRipples> ripples;
};

TEST_F(WaterRipplesMesh, FlatWaterIsTheTextureUndistortedOverTheWideView) {
  water->scaleX = 0.75f;  // the texture's far corner, as an image in a larger texture has it
  water->scaleY = 0.5f;
  ripples->Draw(*batcher, water);
  for (int r = 0; r < 71; ++r) {
    for (int c = 0; c < kWidth; ++c) {
      const float tx = static_cast<float>(c) / 87.0f, ty = static_cast<float>(r) / 70.0f;
      const QuadVertex& v = Vertex(r, c);
      ASSERT_FLOAT_EQ(v.x, tx * 1366.0f - 171.0f) << r << "," << c;
      ASSERT_FLOAT_EQ(v.y, ty * 768.0f) << r << "," << c;
      ASSERT_FLOAT_EQ(v.u, tx * 0.75f) << r << "," << c;
      ASSERT_FLOAT_EQ(v.v, ty * 0.5f) << r << "," << c;
      ASSERT_EQ(v.colour, (Color{255, 255, 255, 255}));
    }
  }
  EXPECT_EQ(Vertex(0, 0).x, -171.0f);
  EXPECT_EQ(Vertex(70, 87).x, 1195.0f);
  EXPECT_EQ(Vertex(70, 87).y, 768.0f);
}

TEST_F(WaterRipplesMesh, TheMeshGoesOutInTwentyOneBatchesWithinTheBatchersLimit) {
  const std::vector<WaterRipples::Batch>& batches = ripples->Batches();
  ASSERT_EQ(batches.size(), 21u);
  int32_t next = 0;
  for (const WaterRipples::Batch& b : batches) {
    EXPECT_EQ(b.firstIndex, next);
    EXPECT_LE(b.indexCount, 1800);
    EXPECT_LE(b.vertexRange, QuadBatcher::kMaxVertices);
    const auto first = ripples->Indices().begin() + b.firstIndex;
    EXPECT_EQ(*std::min_element(first, first + b.indexCount), 0) << "rebased to its lowest vertex";
    EXPECT_EQ(*std::max_element(first, first + b.indexCount), b.vertexRange - 1);
    next += b.indexCount;
  }
  EXPECT_EQ(next, 87 * 70 * 6);
  // The first quad's two triangles, as the first batch holds them.
  const std::vector<uint16_t>& i = ripples->Indices();
  EXPECT_EQ((std::vector<uint16_t>(i.begin(), i.begin() + 6)), (std::vector<uint16_t>{0, 1, 88, 1, 88, 89}));
  // Every triangle of every batch reaches the device.
  ripples->Draw(*batcher, water);
  grBatchFlush();
  int bytes = 0;
  for (const int size : LockSizes()) bytes += size;
  EXPECT_EQ(bytes, 87 * 70 * 6 * 36) << "36 bytes a vertex of the engine's stream";
}

TEST_F(WaterRipplesMesh, AWaveShiftsTheTextureByItsGradientScaledByTheStrength) {
  ripples->strength = 0.5f;
  Cell(ripples->Current(), 30, 40) = 10000;  // between two steps, stepClock 0: the newest heights
  Cell(ripples->Previous(), 30, 40) = 2000;
  ripples->Draw(*batcher, water);
  const float tx = 41.0f / 87.0f, ty = 30.0f / 70.0f;
  // The vertex right of the crest sees it on its left, the one below it above.
  EXPECT_FLOAT_EQ(Vertex(30, 41).u, 10000.0f * 0.0000055f * 0.5f + tx);
  EXPECT_FLOAT_EQ(Vertex(30, 41).v, ty);
  EXPECT_FLOAT_EQ(Vertex(31, 40).v, 10000.0f * 0.0000055f * 0.5f + 31.0f / 70.0f);
  EXPECT_FLOAT_EQ(Vertex(30, 40).u, 40.0f / 87.0f) << "the crest itself is level";

  // Half a step later the drawn heights lie halfway back to the grid before.
  ripples->stepClock = ripples->stepTime / 2.0f;
  ripples->Draw(*batcher, water);
  EXPECT_FLOAT_EQ(Vertex(30, 41).u, 6000.0f * 0.0000055f * 0.5f + tx);

  // Heights in the damped border are drawn level.
  ripples->stepClock = 0.0f;
  Cell(ripples->Current(), 2, 40) = 10000;
  ripples->Draw(*batcher, water);
  EXPECT_FLOAT_EQ(Vertex(2, 41).u, 41.0f / 87.0f);
}

// Cells hidden under something opaque are left out of the draw; what is left keeps to the
// batcher's limits, and with every cell hidden nothing is drawn.
TEST_F(WaterRipplesMesh, HiddenCellsAreLeftOutOfTheDrawInBatchesWithinTheLimits) {
  const int columns = 87, rows = 70;
  EXPECT_EQ(ripples->CellRect(0, 0).x, -171.0f);
  EXPECT_FLOAT_EQ(ripples->CellRect(86, 69).x + ripples->CellRect(86, 69).width, 1195.0f);
  EXPECT_FLOAT_EQ(ripples->CellRect(86, 69).y + ripples->CellRect(86, 69).height, 768.0f);
  struct Case {
    const char* what;
    bool (*hidden)(int column, int row);
  };
  const Case cases[] = {
      {"the middle hidden, the side bands shown", [](int c, int) { return c >= 11 && c < 76; }},
      {"one cell in three shown, scattered", [](int c, int r) { return (c + 2 * r) % 3 != 0; }},
      {"a single cell shown", [](int c, int r) { return !(c == 40 && r == 30); }},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> hidden(static_cast<size_t>(columns * rows));
    std::vector<std::array<int, 4>> expected;  // each shown cell's corner vertices
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        hidden[static_cast<size_t>(r * columns + c)] = k.hidden(c, r) ? 1 : 0;
        if (!k.hidden(c, r)) expected.push_back({r * kWidth + c, r * kWidth + c + 1, (r + 1) * kWidth + c, (r + 1) * kWidth + c + 1});
      }
    }
    ripples->HideCells(hidden);
    EXPECT_FALSE(ripples->AllHidden()) << k.what;
    std::vector<std::array<int, 4>> shown;
    for (const WaterRipples::Batch& b : ripples->ShownBatches()) {
      EXPECT_LE(b.indexCount, 1800) << k.what;
      EXPECT_LE(b.vertexRange, QuadBatcher::kMaxVertices) << k.what;
      for (int i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 6) {
        const auto at = [&](int j) { return b.lowestVertex + ripples->ShownIndices()[static_cast<size_t>(i + j)]; };
        EXPECT_LT(at(5) - b.lowestVertex, b.vertexRange) << k.what;
        shown.push_back({at(0), at(1), at(2), at(5)});
        EXPECT_EQ(at(3), at(1)) << k.what;
        EXPECT_EQ(at(4), at(2)) << k.what;
      }
    }
    EXPECT_EQ(shown, expected) << k.what;
    const auto locked = [this] {
      int bytes = 0;
      for (const int size : LockSizes()) bytes += size;
      return bytes;
    };
    const int before = locked();
    ripples->Draw(*batcher, water);
    grBatchFlush();
    EXPECT_EQ(locked() - before, static_cast<int>(expected.size()) * 6 * 36) << k.what << ": only the shown cells reach the device";
  }
  ripples->HideCells(std::vector<uint8_t>(static_cast<size_t>(columns * rows), 1));
  EXPECT_TRUE(ripples->AllHidden());
  EXPECT_TRUE(ripples->ShownBatches().empty());
  ripples->HideCells({});  // a list of another size hides nothing
  EXPECT_FALSE(ripples->AllHidden());
  EXPECT_EQ(ripples->ShownBatches().size(), 21u);
}

}  // namespace
