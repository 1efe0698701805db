#pragma once
// Helpers of the image tests: decoding bytes through the engine's readers and reading the result
// back through a transfer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/image_file.h"

namespace image_test {

// Destination layouts of the texture formats (bits and shifts of red, green, blue, alpha).
PixelDest Layout(int bytesPerPixel, std::initializer_list<int> bits, std::initializer_list<int> shifts);
PixelDest A8R8G8B8();
PixelDest X8R8G8B8();
PixelDest R5G6B5();
PixelDest X1R5G5B5();
PixelDest A1R5G5B5();
PixelDest A4R4G4B4();

// An image of the kind the name picks, loaded from the bytes; null (and a test failure) when the
// reader refuses them.
std::unique_ptr<cFileImage> Decode(const std::string& name, std::vector<uint8_t> bytes);
// The result of the reader alone: 0 decoded, 1 refused.
int DecodeResult(const std::string& name, std::vector<uint8_t> bytes);

// The whole image through CopyColour into a buffer of a layout, one 32-bit value per pixel
// (the destination bytes, little-endian); the destination is first filled with `fill`.
std::vector<uint32_t> Colours(cFileImage& image, PixelDest layout = A8R8G8B8(), uint32_t fill = 0);

}  // namespace image_test
