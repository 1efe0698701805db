#pragma once
// Pixel transfers between decoded pictures and locked textures, and the error-diffusion dither
// that prepares 24- and 32-bit pictures for textures of fewer bits per channel.
//
// A destination channel takes the source channel's bits at its top when the source has fewer
// bits (5-bit red into 8 bits is red << 3), else the source channel's top bits; the destination's
// other bits are 0. A source without alpha counts as opaque.

#include <cstddef>
#include <cstdint>

// A rectangle of a picture in pixels. A negative width or height mirrors that axis.
struct ImageRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Decoded pixels as the transfers read them: rows top-down from `top`, `stride` bytes apart
// (negative when the storage is bottom-up).
struct PixelSource {
  const uint8_t* top = nullptr;
  ptrdiff_t stride = 0;
  int width = 0, height = 0;
  int bitsPerPixel = 0;             // 8 (palette index), 16 (5-5-5), 24, 32
  bool bgr = false;                 // 24 / 32 bits: blue, green, red (, alpha) rather than red first
  const uint8_t* palette = nullptr;  // 8 bits: 256 entries of blue, green, red
};

// Where a transfer writes: a locked area `width` x `height` pixels at `bits` with a row pitch, the
// position of the copy in it, and the texture's pixel layout (bit counts and shifts of red, green,
// blue, alpha; bytes per pixel 1 to 4, little-endian).
struct PixelDest {
  uint8_t* bits = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  int x = 0, y = 0;
  int bytesPerPixel = 4;
  uint8_t channelBits[4] = {8, 8, 8, 8};    // red, green, blue, alpha
  uint8_t channelShift[4] = {16, 8, 0, 24};
};

// 1:1 transfers; the destination receives |width| x |height| pixels at its position. 0 done; -1
// when the rectangle is not inside the picture or the copy not inside the destination.
int pxCopyColour(const PixelSource& src, const ImageRect& rect, const PixelDest& dst);
// Only the destination's alpha bits change: from a 32-bit source its fourth byte, from a 24-bit
// source its first byte (an alpha picture stored as grey), from an 8-bit source the first byte of
// the palette entry.
int pxCopyAlpha(const PixelSource& src, const ImageRect& rect, const PixelDest& dst);
// 8-bit sources only: alpha bits cleared where the pixel's palette entry is black (the key colour),
// all set elsewhere.
int pxCopyPaletteMask(const PixelSource& src, const ImageRect& rect, const PixelDest& dst);

// The same, the rectangle reduced to dstWidth x dstHeight (a negative size means the source's
// own): each destination pixel averages a box of floor(source / destination) pixels per axis (at
// least 1), stepping through the source in 16.16 fixed point.
int pxCopyColourScaled(const PixelSource& src, const ImageRect& rect, const PixelDest& dst,
                       int dstWidth, int dstHeight);
int pxCopyAlphaScaled(const PixelSource& src, const ImageRect& rect, const PixelDest& dst,
                      int dstWidth, int dstHeight);
int pxCopyPaletteMaskScaled(const PixelSource& src, const ImageRect& rect, const PixelDest& dst,
                            int dstWidth, int dstHeight);

// Dithers the first three bytes of each pixel of a picture in place down to bits0, bits1, bits2
// (nothing when all are 8 or more). One error per byte position runs through the whole picture;
// rows are visited in storage order, alternately right to left (the first) and left to right.
void pxDither(uint8_t* rows, ptrdiff_t stride, int width, int height, int bytesPerPixel, int bits0,
              int bits1, int bits2);
