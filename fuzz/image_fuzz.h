#pragma once
// The body the picture-reader fuzz targets share: decode the bytes with one reader, then run every
// transfer the texture code uses over the picture into small textures of two layouts, and the
// dither.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/image_file.h"
#include "fuzz/quiet_log.h"

inline void FuzzImageFile(const char* name, const uint8_t* data, size_t size) {
  FuzzQuietLog();
  std::unique_ptr<cFileImage> image = cFileImage::CreateForFile(name);
  if (image->LoadMemory(std::vector<uint8_t>(data, data + size)) != 0) return;

  const int w = image->width < 0 ? -image->width : image->width;
  const int h = image->height < 0 ? -image->height : image->height;
  // A corner of the picture at most 64 x 64, 1:1 and reduced to 16 x 16.
  const int cw = w < 64 ? w : 64, ch = h < 64 ? h : 64;
  std::vector<uint8_t> texels(64 * 64 * 4);
  for (int layout = 0; layout < 2; ++layout) {
    PixelDest d;
    if (layout == 1) {  // R5G6B5-like 16-bit with one alpha bit stolen from green
      d.bytesPerPixel = 2;
      const uint8_t bits[4] = {5, 5, 5, 1}, shifts[4] = {10, 5, 0, 15};
      for (int i = 0; i < 4; ++i) d.channelBits[i] = bits[i], d.channelShift[i] = shifts[i];
    }
    d.bits = texels.data();
    d.pitch = 64 * d.bytesPerPixel;
    d.width = d.height = 64;
    image->CopyColour({0, 0, cw, ch}, d);
    image->CopyColour({0, 0, -cw, -ch}, d);
    image->CopyAlpha({0, 0, cw, ch}, d);
    image->CopyPaletteMask({0, 0, cw, ch}, d);
    image->CopyColourScaled({w - cw, h - ch, cw, ch}, d, 16, 16);
    image->CopyAlphaScaled({0, 0, cw, ch}, d, 16, 16);
    image->CopyPaletteMaskScaled({0, 0, cw, ch}, d, 16, 16);
  }
  if (static_cast<uint64_t>(w) * h <= 256 * 256) image->Dither(5, 6, 5);
}
