/*
 * Copies rectangles of pixels between layouts, as whole colour, as alpha alone or as a mask made
 * from a palette, at the same size or scaled, and dithers rows in place before their depth is cut.
 * The public copies all go through one transfer, which checks both rectangles, then picks the code
 * for the source's bit depth. There a reader turns each source pixel into channels and a writer
 * packs them into the destination, except for common 32-bit texels, which take a direct row loop.
 * A refused transfer returns -1 before anything is written.
 */
#include "engine/graphics/pixel_convert.h"

#include <cstdlib>
#include <cstring>

namespace {

// Colour replaces the whole texel; Alpha and Mask replace only its alpha bits.
enum class Op { Colour, Alpha, Mask };

// One source pixel: red, green, blue in `colourBits` bits each, and an 8-bit alpha that means what
// the transfer reads as alpha (the pixel's alpha, the alpha picture's grey, or the palette mask).
struct Channels {
  uint32_t r, g, b, a;
};

// Reads source pixels of one layout for one transfer.
template <int kBits>
struct Reader {
  // Heeded for 24 and 32 bits only; palette entries and 16-bit pixels have one fixed order here.
  bool bgr;
  const uint8_t* palette;
  Op op;

  static constexpr int kBytes = kBits / 8;
  static constexpr int kColourBits = kBits == 16 ? 5 : 8;

  Channels Read(const uint8_t* p) const {
    Channels c;
    if constexpr (kBits == 8) {
      // Palette entries are three bytes, blue first. An alpha picture's palette is taken as grey,
      // so its first byte serves as the alpha.
      const uint8_t* e = palette + 3 * p[0];
      c = {e[2], e[1], e[0], 255};
      if (op == Op::Alpha) c.a = e[0];
      if (op == Op::Mask) c.a = e[0] | e[1] | e[2] ? 255u : 0u;  // only black is see-through
    } else if constexpr (kBits == 16) {
      // Five bits a channel, low byte first, top bit ignored: 0x7C1F reads as red 31, green 0,
      // blue 31. Alpha is 255 for every operation, so an alpha transfer from 16 bits makes the
      // destination opaque.
      const uint32_t v = p[0] | static_cast<uint32_t>(p[1]) << 8;
      c = {(v >> 10) & 31, (v >> 5) & 31, v & 31, 255};
    } else {
      c = bgr ? Channels{p[2], p[1], p[0], 255} : Channels{p[0], p[1], p[2], 255};
      if constexpr (kBits == 32) c.a = p[3];
      if constexpr (kBits == 24) {
        if (op == Op::Alpha) c.a = p[0];
      }
    }
    return c;
  }
};

// Writes channels into destination pixels of one layout.
struct Writer {
  int bytes;
  uint32_t alphaMask;
  uint8_t bits[4], shift[4];
  int colourBits;
  bool sourceHasAlpha;
  Op op;

  explicit Writer(const PixelDest& d, int srcColourBits, bool srcAlpha, Op o)
      : bytes(d.bytesPerPixel), colourBits(srcColourBits), sourceHasAlpha(srcAlpha), op(o) {
    for (int i = 0; i < 4; ++i) {
      bits[i] = d.channelBits[i];
      shift[i] = d.channelShift[i];
    }
    // Four alpha bits at shift 12 give 0xF000. Without alpha bits the mask is 0, and alpha and
    // mask writes put the texel back unchanged.
    alphaMask = bits[3] ? ((1u << bits[3]) - 1) << shift[3] : 0;
  }

  // Fits a value to the channel's width by shifting alone. Five bits into eight turn 31 into 248,
  // as the low bits are filled with zeros; eight into five turn 255 into 31.
  uint32_t Place(int channel, uint32_t v, int sourceBits) const {
    const int b = bits[channel];
    if (b == 0) return 0;
    v = sourceBits < b ? v << (b - sourceBits) : v >> (sourceBits - b);
    return v << shift[channel];
  }

  // Bytes are combined low first whatever the machine's order. Prepare holds the count to 1 to 4,
  // which fits the 32-bit value.
  static uint32_t Load(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
  }
  static void Store(uint8_t* p, int n, uint32_t v) {
    for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }

  // Alpha and mask writes read the texel back and keep its colour bits, so the colour must be
  // copied first: a colour write replaces the alpha too.
  void Write(uint8_t* p, const Channels& c) const {
    uint32_t v;
    if (op == Op::Colour) {
      v = Place(0, c.r, colourBits) | Place(1, c.g, colourBits) | Place(2, c.b, colourBits) |
          Place(3, c.a, 8);
      // An opaque source fills the whole top byte of a 32-bit texel (alpha or unused).
      if (!sourceHasAlpha && bytes == 4) v |= 0xFF000000u;
    } else if (op == Op::Alpha) {
      v = (Load(p, bytes) & ~alphaMask) | Place(3, c.a, 8);
    } else {
      // The threshold matters when scaling. In a 2 x 2 box with two opaque pixels the mean is 127,
      // so the texel is see-through; with three it is 191 and the texel is opaque.
      v = (Load(p, bytes) & ~alphaMask) | (c.a >= 128 ? alphaMask : 0);
    }
    Store(p, bytes, v);
  }
};

// The checked geometry of one transfer.
struct Walk {
  int srcW, srcH;   // the source rectangle's size
  int outW, outH;   // what the destination receives
  bool mirrorX, mirrorY;
};

// A negative rectangle width or height means mirrored, with x and y still naming the corner of
// lowest coordinates. A negative output size stands for the source's own size.
bool Prepare(const PixelSource& s, const ImageRect& r, const PixelDest& d, int outW, int outH,
             Walk* w) {
  if (!s.top || !d.bits || d.bytesPerPixel < 1 || d.bytesPerPixel > 4) return false;
  w->srcW = std::abs(r.width);
  w->srcH = std::abs(r.height);
  w->mirrorX = r.width < 0;
  w->mirrorY = r.height < 0;
  w->outW = outW < 0 ? w->srcW : outW;
  w->outH = outH < 0 ? w->srcH : outH;
  // Sums are made in 64 bits, so a huge position plus size cannot wrap round and pass the test.
  const auto inside = [](int64_t pos, int64_t size, int64_t limit) {
    return pos >= 0 && size >= 0 && pos + size <= limit;
  };
  return inside(r.x, w->srcW, s.width) && inside(r.y, w->srcH, s.height) &&
         inside(d.x, w->outW, d.width) && inside(d.y, w->outH, d.height);
}

template <int kBits>
void Copy1to1(const Reader<kBits>& reader, const Writer& writer, const PixelSource& s,
              const ImageRect& r, const PixelDest& d, const Walk& w) {
  constexpr int kBytes = Reader<kBits>::kBytes;
  for (int j = 0; j < w.outH; ++j) {
    // Mirroring reverses the source only; the destination is filled from its first row and column
    // on. With a height of 4, output row 0 then reads source row 3.
    const int sy = r.y + (w.mirrorY ? w.srcH - 1 - j : j);
    const uint8_t* row = s.top + sy * s.stride;
    uint8_t* out = d.bits + static_cast<ptrdiff_t>(d.y + j) * d.pitch + d.x * d.bytesPerPixel;
    for (int i = 0; i < w.outW; ++i, out += d.bytesPerPixel) {
      const int sx = r.x + (w.mirrorX ? w.srcW - 1 - i : i);
      writer.Write(out, reader.Read(row + sx * kBytes));
    }
  }
}

// Each output pixel is the mean of a box of source pixels, the box being the whole part of the
// size ratio. Shrinking 5 columns to 2 steps by 2.5: the boxes start at 0 and 2, are 2 wide, and
// column 4 is not read. When enlarging, the box is one pixel and source pixels repeat.
template <int kBits>
void CopyScaled(const Reader<kBits>& reader, const Writer& writer, const PixelSource& s,
                const ImageRect& r, const PixelDest& d, const Walk& w) {
  constexpr int kBytes = Reader<kBits>::kBytes;
  // Keeps the divisions below from dividing by zero; an empty output counts as done.
  if (w.outW == 0 || w.outH == 0) return;
  // Steps are 16.16 fixed point, in 64 bits because the shifted size may pass 32.
  const int64_t stepX = (static_cast<int64_t>(w.srcW) << 16) / w.outW;
  const int64_t stepY = (static_cast<int64_t>(w.srcH) << 16) / w.outH;
  const int boxW = w.srcW / w.outW > 1 ? w.srcW / w.outW : 1;
  const int boxH = w.srcH / w.outH > 1 ? w.srcH / w.outH : 1;
  // Multiplying by this and shifting by 16 replaces a division per channel. It is rounded down, so
  // a 3 x 3 box of 255 gives 2295 x 7281 >> 16 = 254.
  const uint64_t factor = 65536u / static_cast<uint64_t>(boxW * boxH);
  for (int j = 0; j < w.outH; ++j) {
    const int by = static_cast<int>((j * stepY) >> 16);
    uint8_t* out = d.bits + static_cast<ptrdiff_t>(d.y + j) * d.pitch + d.x * d.bytesPerPixel;
    for (int i = 0; i < w.outW; ++i, out += d.bytesPerPixel) {
      const int bx = static_cast<int>((i * stepX) >> 16);
      uint64_t sum[4] = {0, 0, 0, 0};
      // The limits also cover an empty source rectangle: nothing is read and the sums stay 0.
      for (int y = by; y < by + boxH && y < w.srcH; ++y) {
        const int sy = r.y + (w.mirrorY ? w.srcH - 1 - y : y);
        const uint8_t* row = s.top + sy * s.stride;
        for (int x = bx; x < bx + boxW && x < w.srcW; ++x) {
          const int sx = r.x + (w.mirrorX ? w.srcW - 1 - x : x);
          const Channels c = reader.Read(row + sx * kBytes);
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
          sum[3] += c.a;
        }
      }
      writer.Write(out, {static_cast<uint32_t>((sum[0] * factor) >> 16),
                         static_cast<uint32_t>((sum[1] * factor) >> 16),
                         static_cast<uint32_t>((sum[2] * factor) >> 16),
                         static_cast<uint32_t>((sum[3] * factor) >> 16)});
    }
  }
}

// A texel of 8-bit red, green and blue from bit 16 down, and 8-bit alpha at the top or no alpha:
// what most pictures become. Their colour transfers from 24 and 32 bits take the row loop below.
enum class Texel { Other, Argb8888, Xrgb8888 };

Texel TexelOf(const PixelDest& d) {
  if (d.bytesPerPixel != 4 || d.channelBits[0] != 8 || d.channelBits[1] != 8 || d.channelBits[2] != 8 ||
      d.channelShift[0] != 16 || d.channelShift[1] != 8 || d.channelShift[2] != 0) {
    return Texel::Other;
  }
  if (d.channelBits[3] == 8 && d.channelShift[3] == 24) return Texel::Argb8888;
  return d.channelBits[3] == 0 ? Texel::Xrgb8888 : Texel::Other;
}

// Copy1to1 for those, the same result without placing each channel: the top byte takes the
// source's alpha (none: 255); without an alpha channel in the texel, 255 from an opaque source and
// 0 from one with alpha.
template <int kBits>
void CopyRgb8888(const PixelSource& s, const ImageRect& r, const PixelDest& d, const Walk& w, Texel texel) {
  constexpr int kBytes = kBits / 8;
  const int red = s.bgr ? 2 : 0, blue = s.bgr ? 0 : 2;
  const bool sourceAlpha = kBits == 32 && texel == Texel::Argb8888;
  // Used only where the source's alpha is not copied, which for 32 bits means a texel without
  // alpha.
  const uint8_t top = kBits == 32 ? 0 : 255;
  for (int j = 0; j < w.outH; ++j) {
    const int sy = r.y + (w.mirrorY ? w.srcH - 1 - j : j);
    // Columns are walked forward only, so Run must keep horizontally mirrored rectangles away from
    // here; mirrored rows are handled.
    const uint8_t* in = s.top + sy * s.stride + static_cast<ptrdiff_t>(r.x) * kBytes;
    uint8_t* out = d.bits + static_cast<ptrdiff_t>(d.y + j) * d.pitch + d.x * 4;
    if (sourceAlpha && s.bgr) {
      std::memcpy(out, in, static_cast<size_t>(w.outW) * 4);  // blue green red alpha: the texel's bytes
      continue;
    }
    for (int i = 0; i < w.outW; ++i, in += kBytes, out += 4) {
      out[0] = in[blue];
      out[1] = in[1];
      out[2] = in[red];
      out[3] = sourceAlpha ? in[3] : top;
    }
  }
}

template <int kBits>
void Run(const PixelSource& s, const ImageRect& r, const PixelDest& d, const Walk& w, Op op,
         bool scaled) {
  // The direct loop writes whole texels one to one, so scaled, alpha-only, mask and left-right
  // mirrored transfers take the reader and writer instead.
  if constexpr (kBits == 24 || kBits == 32) {
    if (const Texel texel = TexelOf(d); !scaled && op == Op::Colour && !w.mirrorX && texel != Texel::Other) {
      return CopyRgb8888<kBits>(s, r, d, w, texel);
    }
  }
  const Reader<kBits> reader{s.bgr, s.palette, op};
  const Writer writer(d, Reader<kBits>::kColourBits, kBits == 32, op);
  if (scaled) {
    CopyScaled(reader, writer, s, r, d, w);
  } else {
    Copy1to1(reader, writer, s, r, d, w);
  }
}

int Transfer(const PixelSource& s, const ImageRect& r, const PixelDest& d, int outW, int outH,
             Op op, bool scaled) {
  Walk w;
  if (!Prepare(s, r, d, scaled ? outW : -1, scaled ? outH : -1, &w)) return -1;
  // The reader looks up palette entries without a test of its own, so a missing palette has to be
  // refused here.
  if ((s.bitsPerPixel == 8 || op == Op::Mask) && !s.palette) return -1;
  switch (s.bitsPerPixel) {
    case 8: Run<8>(s, r, d, w, op, scaled); return 0;
    case 16: Run<16>(s, r, d, w, op, scaled); return 0;
    case 24: Run<24>(s, r, d, w, op, scaled); return 0;
    case 32: Run<32>(s, r, d, w, op, scaled); return 0;
    default: return -1;
  }
}

}  // namespace

int pxCopyColour(const PixelSource& src, const ImageRect& rect, const PixelDest& dst) {
  return Transfer(src, rect, dst, -1, -1, Op::Colour, false);
}

int pxCopyAlpha(const PixelSource& src, const ImageRect& rect, const PixelDest& dst) {
  return Transfer(src, rect, dst, -1, -1, Op::Alpha, false);
}

// The mask comes from palette entries, so other depths are refused.
int pxCopyPaletteMask(const PixelSource& src, const ImageRect& rect, const PixelDest& dst) {
  if (src.bitsPerPixel != 8) return -1;
  return Transfer(src, rect, dst, -1, -1, Op::Mask, false);
}

// A negative destination width or height means the source's size in that direction, and 0 copies
// nothing yet returns 0.
int pxCopyColourScaled(const PixelSource& src, const ImageRect& rect, const PixelDest& dst,
                       int dstWidth, int dstHeight) {
  return Transfer(src, rect, dst, dstWidth, dstHeight, Op::Colour, true);
}

int pxCopyAlphaScaled(const PixelSource& src, const ImageRect& rect, const PixelDest& dst,
                      int dstWidth, int dstHeight) {
  return Transfer(src, rect, dst, dstWidth, dstHeight, Op::Alpha, true);
}

int pxCopyPaletteMaskScaled(const PixelSource& src, const ImageRect& rect, const PixelDest& dst,
                            int dstWidth, int dstHeight) {
  if (src.bitsPerPixel != 8) return -1;
  return Transfer(src, rect, dst, dstWidth, dstHeight, Op::Mask, true);
}

// Rounds the first three bytes of each pixel to what their bit counts can hold and carries the
// rounding error to the next pixel on the path, so that areas keep their mean tone. Counts go by
// byte position, not by colour, and a fourth byte is left alone.
void pxDither(uint8_t* rows, ptrdiff_t stride, int width, int height, int bytesPerPixel, int bits0,
              int bits1, int bits2) {
  const int bits[3] = {bits0, bits1, bits2};
  if (!rows || width <= 0 || height <= 0 || bytesPerPixel < 3) return;
  if (bits0 >= 8 && bits1 >= 8 && bits2 >= 8) return;
  int drop[3], step[3], half[3];
  for (int c = 0; c < 3; ++c) {
    // Counts are held to 1 to 8. Five bits drop 3, giving a step of 8 and a half step of 4.
    drop[c] = 8 - (bits[c] < 1 ? 1 : bits[c] > 8 ? 8 : bits[c]);
    step[c] = 1 << drop[c];
    half[c] = step[c] >> 1;
  }
  int error[3] = {0, 0, 0};
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows + y * stride;
    // Rows alternate in direction, the first running right to left, so the error carried over a
    // row's end lands on the pixel just below.
    const bool leftward = (y & 1) == 0;
    for (int n = 0; n < width; ++n) {
      uint8_t* p = row + (leftward ? width - 1 - n : n) * bytesPerPixel;
      for (int c = 0; c < 3; ++c) {
        if (bits[c] >= 8) continue;
        int& e = error[c];
        // The carried error shrinks by one towards 0 at each pixel, so an old error fades instead
        // of travelling on.
        e -= (e > 0) - (e < 0);
        const int value = p[c];
        // Rounded down to a multiple of the step (arithmetic shift keeps negative sums below 0).
        const int q = ((value + half[c] + e) >> drop[c]) * step[c];
        if (q > 255) {
          // The highest level, 248 for 5 bits, stands for full brightness, so the error is
          // measured from 255: a white pixel adds none.
          p[c] = static_cast<uint8_t>(256 - step[c]);
          e += value - 255;
        } else if (q < 0) {
          p[c] = 0;
          e += value;
        } else {
          p[c] = static_cast<uint8_t>(q);
          e += value - q;
        }
      }
    }
  }
}
