#pragma once
// Fixtures of the render-layer tests: the batcher on the recording device with stand-in sprites,
// images over stand-in sprites, and fonts whose page is such an image.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "presentation/bitmap_font.h"
#include "presentation/image.h"
#include "presentation/quad_batcher.h"
#include "tests/support/gr_test_support.h"

namespace render_test {

// The graphics on the recording device at a game size, a batcher in a frame, stand-in images.
class RecordingBatcher : public gr_test::RecordingGraphics {
 protected:
  void SetUp() override { StartAt(1024, 768); }
  void TearDown() override;
  // Starts the graphics at that size (and the batcher's frame).
  void StartAt(int width, int height);

  // An image of that size over a stand-in sprite with one 32-bit texture.
  ResourceRef<Image> FakeImage(int width, int height);
  // The queued vertex i: position, ARGB colour, texture coordinates.
  Point QueuedPosition(int i) const { return {batcher->positions[2 * i], batcher->positions[2 * i + 1]}; }
  uint32_t QueuedColour(int i) const { return batcher->colours[i]; }
  Point QueuedTexCoord(int i) const { return {batcher->texCoords[2 * i], batcher->texCoords[2 * i + 1]}; }
  // The sizes (bytes) of the vertex-buffer locks the device saw.
  std::vector<int> LockSizes() const;

  std::unique_ptr<QuadBatcher> batcher;
  std::vector<CBitmapTexture*> textures;
  std::deque<gr_test::FakeSprite> sprites;
};

// A font whose glyph table the test fills (FinishGlyphs still to run), its page a given image.
ResourceRef<BitmapFont> FontWithPage(ResourceRef<Image> page, int32_t glyphCount);

}  // namespace render_test
