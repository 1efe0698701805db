/*
 * Holds what the picture formats have in common: the answers a format gives when it overrides
 * nothing, the gate in front of the pixel transfers, and the pixel and palette buffers. A format's
 * loader fills a buffer, records its rows with SetRows and sets the size and bit count. Source
 * then describes that state as top-down rows, and the copy methods pass it to the px functions if
 * transfers_ allows the operation.
 */
#include "engine/graphics/image_file.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "runtime/log.h"
#include "runtime/text.h"

// Built on the first call and kept until the program ends, so callers may hold the pointer but
// must not free it. Entry 200 fills bytes 600 to 602 with 200.
const uint8_t* imgDefaultPalette() {
  static const struct Grey {
    uint8_t entries[256 * 3];
    Grey() {
      for (int i = 0; i < 256; ++i) {
        entries[3 * i] = entries[3 * i + 1] = entries[3 * i + 2] = static_cast<uint8_t>(i);
      }
    }
  } grey;
  return grey.entries;
}

int cFileImage::LoadFile(std::string_view) { return -1; }
int cFileImage::LoadMemory(std::vector<uint8_t>) { return -1; }
bool cFileImage::ReadSize(std::string_view) { return false; }
int cFileImage::SaveFile(std::string_view, const void*, int, int, int) { return -1; }
int cFileImage::ReadRows(uint8_t*, int) { return -1; }

// Size, bit count and flags keep their values; only the pixels, file bytes and palette go.
int cFileImage::Close() {
  FreePixels();
  return 0;
}

// The name is stored first so that any refusal while decoding is logged under it.
int cFileImage::LoadWholeFile(std::string_view name) {
  logName = std::string(name);
  std::vector<uint8_t> bytes;
  if (!imgLoadFile(name, bytes)) return 1;
  return LoadMemory(std::move(bytes));
}

int cFileImage::CopyPaletteMask(const ImageRect& src, const PixelDest& dst) {
  return transfers_ & kPaletteMask ? pxCopyPaletteMask(Source(), src, dst) : -1;
}
int cFileImage::CopyPaletteMaskScaled(const ImageRect& src, const PixelDest& dst, int w, int h) {
  return transfers_ & kPaletteMask ? pxCopyPaletteMaskScaled(Source(), src, dst, w, h) : -1;
}
int cFileImage::CopyAlpha(const ImageRect& src, const PixelDest& dst) {
  return transfers_ & kAlpha ? pxCopyAlpha(Source(), src, dst) : -1;
}
int cFileImage::CopyAlphaScaled(const ImageRect& src, const PixelDest& dst, int w, int h) {
  return transfers_ & kAlpha ? pxCopyAlphaScaled(Source(), src, dst, w, h) : -1;
}
int cFileImage::CopyColour(const ImageRect& src, const PixelDest& dst) {
  return transfers_ & kColour ? pxCopyColour(Source(), src, dst) : -1;
}
int cFileImage::CopyColourScaled(const ImageRect& src, const PixelDest& dst, int w, int h) {
  return transfers_ & kColour ? pxCopyColourScaled(Source(), src, dst, w, h) : -1;
}

// The extension may stand anywhere in the name and the tests run in order, so "a.tga.png" gives a
// TGA image, while "a.jpeg" gives none.
std::unique_ptr<cFileImage> cFileImage::CreateForFile(std::string_view name) {
  const std::string lower = strLowerAscii(name);
  if (lower.find(".tga") != std::string::npos) return std::make_unique<cTGAImage>();
  if (lower.find(".jpg") != std::string::npos) return std::make_unique<cJPGImage>();
  if (lower.find(".png") != std::string::npos) return std::make_unique<cPNGImage>();
  return nullptr;
}

PixelSource cFileImage::Source() const {
  PixelSource s;
  s.width = width < 0 ? -width : width;
  s.height = height < 0 ? -height : height;
  // Bottom-up rows are walked backwards from the last stored one: with 4 rows of 12 bytes, top is
  // rows_ + 36 and the stride -12.
  s.top = rows_ && bottomUp_ ? rows_ + (s.height - 1) * rowBytes_ : rows_;
  s.stride = bottomUp_ ? -rowBytes_ : rowBytes_;
  s.bitsPerPixel = bitsPerPixel;
  s.bgr = pixelOrderBgr_;
  s.palette = bitsPerPixel == 8 ? PaletteInUse() : nullptr;
  return s;
}

// rows_ points into a buffer it does not own, so it is cleared together with the buffers.
void cFileImage::FreePixels() {
  file_ = {};
  pixels_.reset();
  palette_.reset();
  rows_ = nullptr;
  rowBytes_ = 0;
  bottomUp_ = false;
}

void cFileImage::Dither(int bits0, int bits1, int bits2) {
  if (!rows_ || (bitsPerPixel != 24 && !(bitsPerPixel == 32 && (transfers_ & kDither32)))) return;
  pxDither(rows_, rowBytes_, width < 0 ? -width : width, height < 0 ? -height : height,
           bitsPerPixel / 8, bits0, bits1, bits2);
}

// The buffer stays owned by pixels_, and rows_ is not updated: the caller must call SetRows
// afterwards.
uint8_t* cFileImage::AllocatePixels(size_t bytes) {
  pixels_.reset(new uint8_t[bytes]);
  return pixels_.get();
}

const uint8_t* cFileImage::PaletteInUse() const {
  return palette_ ? palette_.get() : imgDefaultPalette();
}

bool cFileImage::CheckSize(int64_t w, int64_t h, int bytesPerPixel) const {
  if (w <= 0 || h <= 0) {
    Refuse("the picture has no size (%lld x %lld)", static_cast<long long>(w), static_cast<long long>(h));
    return false;
  }
  // Testing the sides first keeps the product from overflowing. 8192 x 8192 at 4 bytes is exactly
  // 256 MiB and passes.
  if (w > kImageMaxSide || h > kImageMaxSide ||
      static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * static_cast<uint64_t>(bytesPerPixel) >
          kImageMaxBytes) {
    Refuse("the picture is too large (%lld x %lld)", static_cast<long long>(w), static_cast<long long>(h));
    return false;
  }
  return true;
}

namespace {
// Messages longer than 255 characters are cut.
void ReportV(const std::string& name, const char* format, va_list args) {
  char text[256];
  std::vsnprintf(text, sizeof text, format, args);
  kqLog("image", "%s: %s", name.c_str(), text);
}
}  // namespace

int cFileImage::Refuse(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  ReportV(logName, format, args);
  va_end(args);
  return 1;
}

void cFileImage::Report(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  ReportV(logName, format, args);
  va_end(args);
}
