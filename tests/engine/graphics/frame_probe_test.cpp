// Probing a frame on the recording device: the probe sends the device nothing and leaves the
// drawing state as it found it, its fingerprint follows what the frame would draw, and a frame is
// the same as the one presented only while nothing it shows has changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/frame_probe.h"
#include "engine/graphics/managed_resource.h"
#include "engine/graphics/render_batch.h"
#include "engine/platform/gfx_content.h"
#include "tests/engine/graphics/probed_recording.h"
#include "tests/support/gr_test_support.h"

namespace {

const GrStateBlock kBlock = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};

class FrameProbe : public gr_test::ProbedRecording {
 protected:
  void SetUp() override {
    ProbedRecording::SetUp();
    StartWithTarget(gfx::RecordingConfig{});
  }

  // A frame: the target cleared and drawn into, then a quad at x on the back buffer.
  void Frame(float x, uint32_t colour = 0xFFFFFFFF) {
    grSetRenderTarget(target);
    grClear(target, 0xFF102030u);
    grFillRect(0, 0, 32, 32, 0x80FFFFFFu);
    grSetRenderTarget(nullptr);
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
    grSetWorldMatrix(world);
    grSetClipRect(0, 0, 512, 384);
    const sVertexXYZDST2 v[4] = {{x, 0, 0, colour, 0, 0, 0, 0, 0}, {x + 8, 0, 0, colour, 0, 1, 0, 0, 0},
                                 {x, 8, 0, colour, 0, 0, 1, 0, 0}, {x + 8, 8, 0, colour, 0, 1, 1, 0, 0}};
    grDrawVertices(v, kGrQuadList, 1, kBlock, nullptr, nullptr);
  }
  uint64_t Probe(float x, uint32_t colour = 0xFFFFFFFF) {
    grBeginProbe();
    grBeginFrame();
    Frame(x, colour);
    grEndFrame(nullptr, nullptr);
    return grEndProbe();
  }
  // Probed, then drawn and presented unless the probe says it would present the same picture:
  // true when it was drawn.
  bool Run(float x, uint32_t colour = 0xFFFFFFFF) {
    if (grPresentedLooksLike(Probe(x, colour))) return false;
    grBeginFrame();
    Frame(x, colour);
    grEndFrame(nullptr, nullptr);
    return true;
  }
  size_t Presents() const { return Dev()->CallsStartingWith("Present").size(); }

};

TEST_F(FrameProbe, SendsTheDeviceNothingAndPutsTheDrawingStateBack) {
  grBeginFrame();
  const float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
  grSetWorldMatrix(world);
  grSetClipRect(10, 20, 300, 400);
  grSetRenderTarget(target);
  Dev()->ClearCalls();

  grBeginProbe();
  EXPECT_TRUE(grInFrame());
  Frame(100.0f);
  grEndProbe();
  grFlush();
  EXPECT_EQ(Dev()->Calls(), std::vector<std::string>{});
  EXPECT_EQ(grGetRenderTarget(), target);
  float now[16];
  grGetWorldMatrix(now);
  EXPECT_EQ(std::vector<float>(now, now + 16), std::vector<float>(world, world + 16));
  int left = 0, top = 0, right = 0, bottom = 0;
  grGetClipRect(&left, &top, &right, &bottom);
  EXPECT_EQ((std::vector<int>{left, top, right, bottom}), (std::vector<int>{0, 0, 64, 64}));
  EXPECT_TRUE(grInFrame());
  grSetRenderTarget(nullptr);
  grEndFrame(nullptr, nullptr);

  // Outside a frame the probe is in one, and leaves it closed.
  grBeginProbe();
  EXPECT_TRUE(grInFrame());
  grEndProbe();
  EXPECT_FALSE(grInFrame());
}

TEST_F(FrameProbe, TheFingerprintFollowsWhatTheFrameWouldDraw) {
  const uint64_t first = Probe(100.0f);
  EXPECT_EQ(Probe(100.0f), first);
  EXPECT_NE(Probe(101.0f), first);                // a vertex moved (and the world matrix)
  EXPECT_NE(Probe(100.0f, 0xFEFFFFFFu), first);  // a colour
  grBeginProbe();
  Frame(100.0f);
  grClear(nullptr, 0xFF000000u);  // one call more
  EXPECT_NE(grEndProbe(), first);
}

TEST_F(FrameProbe, AFrameIsDrawnOnlyWhenWhatItShowsHasChanged) {
  EXPECT_TRUE(Run(100.0f));  // nothing presented yet
  EXPECT_FALSE(Run(100.0f));
  EXPECT_FALSE(Run(100.0f));
  EXPECT_EQ(Presents(), 1u);
  EXPECT_TRUE(Run(120.0f));
  EXPECT_FALSE(Run(120.0f));
  gfx::NoteContentChange();  // a texture written, the window exposed or resized
  EXPECT_TRUE(Run(120.0f));
  EXPECT_FALSE(Run(120.0f));
  EXPECT_EQ(Presents(), 3u);

  // A texture's pixels written through a lock count as a change.
  gfx::Texture* texture = nullptr;
  ASSERT_EQ(Dev()->CreateTexture(4, 4, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &texture), gfx::kOk);
  gfx::LockedRect locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), gfx::kOk);
  texture->UnlockRect(0);
  EXPECT_TRUE(Run(120.0f));
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, gfx::LOCK_READONLY), gfx::kOk);
  texture->UnlockRect(0);
  EXPECT_FALSE(Run(120.0f));  // read, not written
  texture->Release();

  // A frame drawn without a probe is not known: the next probed one is drawn.
  grBeginFrame();
  Frame(120.0f);
  grEndFrame(nullptr, nullptr);
  EXPECT_TRUE(Run(120.0f));
  EXPECT_FALSE(Run(120.0f));
}

}  // namespace
