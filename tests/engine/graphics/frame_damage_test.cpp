// Drawing only what changed: the damage a probed frame finds against the frame presented last, the
// calls a frame that draws only its damage makes (on a recording device that keeps its back
// buffer), and, on the OpenGL device, the same picture to the pixel as frames drawn whole.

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

std::string Text(const gfx::Rect& r) {
  return std::to_string(r.x1) + "," + std::to_string(r.y1) + "," + std::to_string(r.x2) + "," + std::to_string(r.y2);
}

void Quad(float x, float y, float w, float h, uint32_t colour, CBaseTexture* texture = nullptr) {
  const sVertexXYZDST2 v[4] = {{x, y, 0, colour, 0, 0, 0, 0, 0}, {x + w, y, 0, colour, 0, 1, 0, 0, 0},
                               {x, y + h, 0, colour, 0, 0, 1, 0, 0}, {x + w, y + h, 0, colour, 0, 1, 1, 0, 0}};
  grDrawVertices(v, kGrQuadList, 1, kBlock, texture, nullptr);
}

// What a frame of the recording fixture draws.
struct Scene {
  float x = 100.0f;                 // the moving quad, 8 x 8 at the top
  float size = 8.0f;                // its width and height
  bool wholeClip = false;           // drawn in the whole window (1024 x 768), not 512 x 384 of it
  uint32_t colour = 0xFFFFFFFFu;    // its colour
  uint32_t targetFill = 0x80FFFFFFu;  // what the render-target pass fills with
  bool extra = false;               // one draw more
};

class FrameDamage : public gr_test::ProbedRecording {
 protected:
  void SetUp() override {
    ProbedRecording::SetUp();
    gfx::RecordingConfig keeping;
    keeping.keepsBackBuffer = true;
    StartWithTarget(keeping);
  }

  void Draw(const Scene& s) {
    grBeginFrame();
    grSetRenderTarget(target);
    grClear(target, 0xFF102030u);
    grFillRect(0, 0, 32, 32, s.targetFill);
    grSetRenderTarget(nullptr);
    grSetClipRect(0, 0, s.wholeClip ? 1024 : 512, s.wholeClip ? 768 : 384);
    Quad(s.x, 0, s.size, s.size, s.colour);
    Quad(300, 200, 8, 8, 0xFF00FF00u);  // stays
    if (s.extra) grFillRect(400, 300, 410, 310, 0xFFFF0000u);
    grEndFrame(nullptr, nullptr);
  }
  // The scene probed, then drawn unless unchanged: how it was presented ("none" when not drawn).
  std::string Run(const Scene& s) {
    grBeginProbe();
    Draw(s);
    if (grPresentedLooksLike(grEndProbe())) return "none";
    Dev()->ClearCalls();
    Draw(s);
    const auto presents = Dev()->CallsStartingWith("Present");
    return presents.empty() ? "nothing presented" : presents.back();
  }

};

TEST_F(FrameDamage, AFrameThatChangedInSomeDrawsPresentsTheirOldAndNewPlacesOnly) {
  const Scene base;
  struct Case {
    const char* what;
    Scene scene;
    bool textureWritten;
    const char* presented;
  };
  Scene moved, near, faded, extra, pass;
  moved.x = 120.0f;
  near.x = 103.0f;
  faded.colour = 0x80FFFFFFu;
  extra.extra = true;
  pass.targetFill = 0x80FF0000u;
  // The quad at x 100 covers pixels 100..107 x 0..7 (the half-pixel shift and a pixel for
  // filtering each way make it 98..109 x 0..9, cut to the top).
  const Case cases[] = {
      {"unchanged", base, false, "none"},
      {"moved far: two rectangles apart", moved, false, "PresentPart(98,0,109,9;118,0,129,9)"},
      {"moved near: the two overlap and join", near, false, "PresentPart(98,0,112,9)"},
      {"alpha changed", faded, false, "PresentPart(98,0,109,9)"},
      {"a draw more", extra, false, "PresentPart(398,298,411,311)"},
      {"the render-target pass changed", pass, false, "Present"},
      {"a texture written", base, true, "Present"},
  };
  EXPECT_EQ(Run(base), "Present");  // nothing presented before
  for (const Case& c : cases) {
    Run(base);
    EXPECT_EQ(Run(base), "none") << c.what;
    if (c.textureWritten) gfx::NoteContentChange();
    EXPECT_EQ(Run(c.scene), c.presented) << c.what;
  }
  // A draw left out damages where it was; one more before a render-target pass, anywhere.
  Run(extra);
  EXPECT_EQ(Run(base), "PresentPart(398,298,411,311)") << "a draw fewer";
  Scene extraThenPass = extra;
  extraThenPass.targetFill = pass.targetFill;
  EXPECT_EQ(Run(extraThenPass), "Present") << "a draw more and the render-target pass changed";
}

// Damage over more than half the window (1024 x 768) is drawn and presented whole: drawn in parts,
// every draw would be made once a rectangle for little fill saved.
TEST_F(FrameDamage, AFrameThatChangedOverMoreThanHalfTheWindowIsPresentedWhole) {
  const struct {
    float size;
    const char* presented;
  } cases[] = {
      {560.0f, "PresentPart(98,0,681,561)"},  // 583 x 561 pixels, under half
      {640.0f, "Present"},                    // 663 x 641, over half
  };
  for (const auto& c : cases) {
    Scene at, moved;
    at.size = moved.size = c.size;
    at.wholeClip = moved.wholeClip = true;
    moved.x = 120.0f;
    Run(at);
    EXPECT_EQ(Run(moved), c.presented) << c.size;
  }
}

TEST_F(FrameDamage, APartFrameClearsAndDrawsTheBackBufferInEachRectangleAndRenderTargetsWhole) {
  Run(Scene{});
  Scene moved;
  moved.x = 120.0f;
  gfx::SetFillCounting(true);
  gfx::TakeFillStats();
  ASSERT_EQ(Run(moved), "PresentPart(98,0,109,9;118,0,129,9)");
  const gfx::FillStats fill = gfx::TakeFillStats();
  gfx::SetFillCounting(false);
  const auto& calls = Dev()->Calls();
  const auto at = [&](const std::string& call) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return static_cast<int>(i);
    return -1;
  };
  // The back buffer is scissored around the damage and cleared in its two rectangles; the target
  // pass goes without the scissor, which comes back with the back buffer.
  const int scissorOn = at("SetRenderState(174,1)");
  ASSERT_GE(scissorOn, 0);
  EXPECT_GE(at("SetScissorRect(98,0,129,9)"), 0);
  EXPECT_GT(at("Clear(2,3,ff000000)"), scissorOn);
  EXPECT_GT(at("SetRenderState(174,0)"), scissorOn);
  EXPECT_EQ(Dev()->Count("SetScissorRect(98,0,109,9)"), Dev()->Count("SetScissorRect(118,0,129,9)"));
  EXPECT_GE(Dev()->Count("SetScissorRect(98,0,109,9)"), 1);
  // Only the moved quad is filled on the back buffer, 8 x 7.5 pixels (the half-pixel shift puts
  // half a row above the top): the other quad lies outside the damage. The target is filled whole,
  // 31.5 x 31.5 pixels of it within its clip.
  EXPECT_NEAR(fill.backBufferPixels, 8.0 * 7.5, 0.01);
  EXPECT_NEAR(fill.targetPixels, 31.5 * 31.5, 0.01);
  EXPECT_EQ(Dev()->GetRenderState(gfx::RS_SCISSORTESTENABLE), 0u) << "the frame takes the scissor off";

  // Switched off, a changed frame is drawn and presented whole.
  grSetPartRedraw(false);
  EXPECT_EQ(Run(Scene{}), "Present");
  grSetPartRedraw(true);
}

TEST(FrameDamageRects, ManyScatteredChangesBecomeAFewRectanglesThatCoverThemAll) {
  // One draw of 20 quads, each 10 x 10 on a grid 100 apart, all of them changed.
  GrDrawList before, now;
  for (GrDrawList* list : {&before, &now}) {
    const uint64_t salt = list == &before ? 1 : 2;
    list->entries.push_back({salt, 7, gfx::Rect{0, 0, 1000, 500}, true, 0, 20});
    for (int i = 0; i < 20; ++i) {
      const int x = (i % 5) * 200 + (i / 5) * 10, y = (i / 5) * 100;
      list->pieces.push_back({salt * 100 + i, gfx::Rect{x, y, x + 10, y + 10}});
    }
  }
  const std::vector<gfx::Rect> damage = grDamage(before, now, 1024, 768);
  ASSERT_GE(damage.size(), 1u);
  EXPECT_LE(damage.size(), static_cast<size_t>(kGrMostDamageRects));
  int64_t area = 0;
  for (const gfx::Rect& r : damage) area += int64_t{r.x2 - r.x1} * (r.y2 - r.y1);
  EXPECT_LT(area, 1024 * 768 / 4) << "far less than the union of them all";
  for (const GrDrawPiece& p : now.pieces) {
    bool covered = false;
    for (const gfx::Rect& r : damage)
      covered |= r.x1 <= p.place.x1 && r.y1 <= p.place.y1 && r.x2 >= p.place.x2 && r.y2 >= p.place.y2;
    EXPECT_TRUE(covered) << Text(p.place);
  }
  for (size_t i = 0; i < damage.size(); ++i)
    for (size_t j = i + 1; j < damage.size(); ++j) {
      const gfx::Rect &a = damage[i], &b = damage[j];
      EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2) << Text(a) << " " << Text(b);
    }

  // A draw whose setting changed (another world matrix, clip or texture) is damaged in its whole
  // place before and now, whatever its pieces.
  now.entries[0].setting = 8;
  now.entries[0].place = gfx::Rect{0, 0, 600, 400};
  const std::vector<gfx::Rect> moved = grDamage(before, now, 1024, 768);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(Text(moved[0]), "0,0,1000,500");
}

// The OpenGL device: the same frames drawn with part redraws and drawn whole read back the same.
class FrameDamagePixels : public gr_test::GlGraphics {};

uint32_t Checker(int x, int y) { return ((x ^ y) & 1) ? 0xFFE0A040u : 0xFF3060C0u; }

TEST_F(FrameDamagePixels, DrawingOnlyTheDamageGivesThePictureOfFramesDrawnWhole) {
  StartGl(96, 64);
  if (IsSkipped() || HasFatalFailure()) return;
  CBitmapTexture* texture = MakeTexture(8, 8, &Checker);
  // Frame i: a still background and quads, a filled quad moving by fractions of a pixel, a
  // textured one moving, a quad fading and one that comes and goes; the rest stays. No edge falls
  // on a pixel centre, where the window (rows bottom-up) and a framebuffer of the device's own
  // break the tie apart.
  const auto draw = [&](int i) {
    grBeginFrame();
    grFillRect(0, 0, 96, 64, 0xFF203040u);
    grFillRect(4, 4, 40, 24, 0xFF806040u);
    grFillRect(60, 36, 90, 60, 0x8000FFFFu);
    grFillRect(2.2f + 5.3f * static_cast<float>(i), 30.3f, 8.7f + 5.3f * static_cast<float>(i), 36.8f,
               0xC0FFFF00u);
    Quad(70.2f - 3.6f * static_cast<float>(i), 8.1f + 0.7f * static_cast<float>(i), 8, 8, 0xFFFFFFFFu, texture);
    Quad(44, 44, 10, 10, static_cast<uint32_t>(0x30 + 0x18 * i) << 24 | 0x00FF8020u);
    if (i % 3 == 1) grFillRect(14.3f, 40.2f, 24.6f, 50.1f, 0xA0FF00FFu);  // comes and goes
    grFillRect(50.2f, 2.2f, 58.7f, 10.6f, 0x90FFFFFFu);                    // over all, still
    grEndFrame(nullptr, nullptr);
  };
  const auto run = [&](std::vector<std::vector<uint32_t>>* pictures, std::vector<double>* fills) {
    gfx::SetFillCounting(true);
    for (int i = 0; i < 8; ++i) {
      grBeginProbe();
      draw(i);
      ASSERT_FALSE(grPresentedLooksLike(grEndProbe()));
      gfx::TakeFillStats();
      draw(i);
      fills->push_back(gfx::TakeFillStats().backBufferPixels);
      pictures->push_back(ReadBackBuffer());
    }
    gfx::SetFillCounting(false);
    // What is presented next is not known from here on: the next run starts whole.
    gfx::NoteContentChange();
  };
  std::vector<std::vector<uint32_t>> parts, wholes;
  std::vector<double> partFills, wholeFills;
  run(&parts, &partFills);
  grSetPartRedraw(false);
  run(&wholes, &wholeFills);
  grSetPartRedraw(true);
  int partFrames = 0;
  for (int i = 0; i < 8; ++i) {
    int differ = 0, first = -1;
    for (size_t k = 0; k < parts[i].size(); ++k)
      if (parts[i][k] != wholes[i][k]) {
        if (first < 0) first = static_cast<int>(k);
        ++differ;
      }
    EXPECT_EQ(differ, 0) << "frame " << i << ": first at (" << first % 96 << ", " << first / 96 << "): "
                         << std::hex << (first >= 0 ? parts[i][first] : 0) << " drawn in parts, "
                         << (first >= 0 ? wholes[i][first] : 0) << " whole";
    if (partFills[i] < wholeFills[i] / 2) ++partFrames;
  }
  EXPECT_GE(partFrames, 4) << "most frames draw only their damage";
  Save("frame_damage_last", parts.back(), 96, 64);
}

}  // namespace
