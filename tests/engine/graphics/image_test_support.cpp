/*
 * Runs picture bytes through the reader that CreateForFile picks by name and gives tests results
 * they can compare: Decode returns a loaded image, DecodeResult the bare result code, and Colours
 * one uint32_t per pixel. The layout functions describe where each channel lies in a pixel;
 * Colours adds the buffer, pitch and size to such a layout before it calls CopyColour.
 */
#include "tests/engine/graphics/image_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace image_test {

// Both lists run red, green, blue, alpha. A width of 0 means no alpha, as in R5G6B5, where red 31
// at shift 11 is 0xF800.
PixelDest Layout(int bytesPerPixel, std::initializer_list<int> bits, std::initializer_list<int> shifts) {
  PixelDest d;
  d.bytesPerPixel = bytesPerPixel;
  int i = 0;
  for (int b : bits) d.channelBits[i++] = static_cast<uint8_t>(b);
  i = 0;
  for (int s : shifts) d.channelShift[i++] = static_cast<uint8_t>(s);
  return d;
}

PixelDest A8R8G8B8() { return Layout(4, {8, 8, 8, 8}, {16, 8, 0, 24}); }
PixelDest X8R8G8B8() { return Layout(4, {8, 8, 8, 0}, {16, 8, 0, 0}); }
PixelDest R5G6B5() { return Layout(2, {5, 6, 5, 0}, {11, 5, 0, 0}); }
PixelDest X1R5G5B5() { return Layout(2, {5, 5, 5, 0}, {10, 5, 0, 0}); }
PixelDest A1R5G5B5() { return Layout(2, {5, 5, 5, 1}, {10, 5, 0, 15}); }
PixelDest A4R4G4B4() { return Layout(2, {4, 4, 4, 4}, {8, 4, 0, 12}); }

// ASSERT cannot be used in a function that returns a value, so failures are recorded with EXPECT
// and null is returned, which the caller must check.
std::unique_ptr<cFileImage> Decode(const std::string& name, std::vector<uint8_t> bytes) {
  std::unique_ptr<cFileImage> image = cFileImage::CreateForFile(name);
  EXPECT_NE(image, nullptr) << name;
  if (!image) return nullptr;
  image->logName = name;
  const int result = image->LoadMemory(std::move(bytes));
  EXPECT_EQ(result, 0) << name;
  return result == 0 ? std::move(image) : nullptr;
}

int DecodeResult(const std::string& name, std::vector<uint8_t> bytes) {
  std::unique_ptr<cFileImage> image = cFileImage::CreateForFile(name);
  if (!image) return -1;
  image->logName = name;
  return image->LoadMemory(std::move(bytes));
}

std::vector<uint32_t> Colours(cFileImage& image, PixelDest layout, uint32_t fill) {
  const int w = std::abs(image.width), h = std::abs(image.height);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, fill);
  // Pixels narrower than 4 bytes sit in the low bytes of their slot.
  const int bpp = layout.bytesPerPixel;
  std::vector<uint8_t> packed(static_cast<size_t>(w) * h * bpp);
  // The fill goes in first, so a pixel that CopyColour leaves alone comes back as the fill.
  for (size_t i = 0; i < out.size(); ++i) std::memcpy(&packed[i * bpp], &out[i], bpp);
  layout.bits = packed.data();
  layout.pitch = w * bpp;
  layout.width = w;
  layout.height = h;
  EXPECT_EQ(image.CopyColour({0, 0, w, h}, layout), 0);
  for (size_t i = 0; i < out.size(); ++i) {
    // Clears the fill's upper bytes, so a 2-byte pixel 0xF800 comes back as 0x0000F800.
    out[i] = 0;
    std::memcpy(&out[i], &packed[i * bpp], bpp);
  }
  return out;
}

}  // namespace image_test
