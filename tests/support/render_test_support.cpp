/*
 * Puts a QuadBatcher on the recording device with a frame already open, so tests can queue quads
 * and read the device calls back. Images and their fake sprites and textures are held by the
 * fixture, which releases the textures after the batcher and before the graphics.
 */
#include "tests/support/render_test_support.h"

#include <sstream>

namespace render_test {

void RecordingBatcher::StartAt(int width, int height) {
  RecordingGraphics::SetUp();
  gfx::RecordingConfig c;
  // The desktop is at least 1024 wide: a game width of 800 leaves 1024, and 1280 gives 1280.
  c.desktop.width = static_cast<uint32_t>(width > 1024 ? width : 1024);
  ASSERT_EQ(Start(c, width, height, 0), kGrInitOk);
  batcher = std::make_unique<QuadBatcher>();
  ASSERT_TRUE(batcher->BeginFrame());
  // Drops the calls made while starting, so a test sees its own; FakeImage does the same after
  // creating its texture.
  Dev()->ClearCalls();
}

void RecordingBatcher::TearDown() {
  // The batcher is null when StartAt stopped at its first assertion.
  if (batcher) batcher->EndFrame();
  grEndFrame(nullptr, nullptr);
  batcher.reset();
  for (CBitmapTexture* t : textures) t->DropRef();
  textures.clear();
  RecordingGraphics::TearDown();
}

ResourceRef<Image> RecordingBatcher::FakeImage(int width, int height) {
  gfx::Texture* t = nullptr;
  EXPECT_EQ(Dev()->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 0,
                                 gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t),
            gfx::kOk);
  auto* texture = new CBitmapTexture(width, height);
  texture->texture = t;
  texture->AddRef();
  textures.push_back(texture);
  sprites.push_back(gr_test::SinglePartSprite(texture, width, height));
  ResourceRef<Image> image = MakeResource<Image>();
  // The image keeps this address. `sprites` is a deque, whose push_back leaves earlier elements in
  // place, so older images stay valid.
  image->sprite = gr_test::AsSprite(&sprites.back());
  image->width = width;
  image->height = height;
  // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64.
  image->powerOfTwo = (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
  Dev()->ClearCalls();
  return image;
}

std::vector<int> RecordingBatcher::LockSizes() const {
  std::vector<int> sizes;
  for (const std::string& call : Dev()->CallsStartingWith("Lock(vb")) {
    // Skips the five characters of "Lock(", so "Lock(vb2,0,96,..." yields vb2, 0 and then the size
    // 96.
    std::stringstream fields(call.substr(5));  // vb2,offset,size,flags)
    std::string name, offset, size;
    std::getline(fields, name, ',');
    std::getline(fields, offset, ',');
    std::getline(fields, size, ',');
    sizes.push_back(std::stoi(size));
  }
  return sizes;
}

ResourceRef<BitmapFont> FontWithPage(ResourceRef<Image> page, int32_t glyphCount) {
  ResourceRef<BitmapFont> font = MakeResource<BitmapFont>();
  font->page = std::move(page);
  font->glyphCount = glyphCount;
  // make_unique value-initialises the array, so glyphs the test leaves alone do not hold random
  // data.
  font->glyphs = std::make_unique<BitmapFontGlyph[]>(static_cast<size_t>(glyphCount));
  return font;
}

}  // namespace render_test
