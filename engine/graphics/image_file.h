#pragma once
// The engine's picture files: TGA, JPEG and PNG images read into memory, and the transfers that
// move their pixels into locked textures of any pixel format.
//
// cFileImage is the common root; one class per format reads the file's bytes (LoadMemory takes the
// whole file) and knows where its rows are. The transfers copy a rectangle of the picture into a
// destination: colour (with alpha), alpha alone, or a one-bit mask from the palette, each 1:1 or
// reduced by box averaging. Files that are not what they claim, or that claim more than they hold,
// are refused with a log line ("image: <name>: <why>").
//
// Pixel layouts of the decoded images (rows are handed out top-down whatever the storage order):
//   8 bits: a palette index (the file's palette, else the grey default palette);
//   16 bits: 5-5-5, red at bit 10, green at 5, blue at 0;
//   24 / 32 bits: bytes blue, green, red (, alpha) for TGA; red, green, blue (, alpha) otherwise.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/pixel_convert.h"

// Image flags (cFileImage::HasFlags).
inline constexpr uint32_t kImageKeyColour = 1;   // an 8-bit image that uses a black palette entry
inline constexpr uint32_t kImageNoColourMap = 2;  // a TGA without a colour map

// Limits on what a file may claim: larger pictures are refused before anything is allocated.
inline constexpr int kImageMaxSide = 16384;
inline constexpr uint64_t kImageMaxBytes = 256ull << 20;

// The grey palette of 8-bit images without one of their own: entry i is (i, i, i).
const uint8_t* imgDefaultPalette();

class cFileImage {
 public:
  cFileImage(const cFileImage&) = delete;
  cFileImage& operator=(const cFileImage&) = delete;
  virtual ~cFileImage() = default;

  // A data file through the file manager: 0 read, 1 missing or refused. The PNG reader reads
  // only from memory: it answers -1.
  virtual int LoadFile(std::string_view name);
  // The whole file's bytes, taken over: 0 decoded, 1 refused.
  virtual int LoadMemory(std::vector<uint8_t> file);
  // Reads only the size of a data file; true when it was found.
  virtual bool ReadSize(std::string_view name);
  // Writes pixels (in this kind's layout, rows top-down for a negative height, else bottom-up for
  // TGA and top-down for the others) to a file: 0 written, -1 not.
  virtual int SaveFile(std::string_view path, const void* pixels, int bitsPerPixel, int width,
                       int height);
  // Frees the pixel data; 0.
  virtual int Close();
  // Copies the rows, top-down, into a buffer with the given row pitch.
  virtual int ReadRows(uint8_t* buffer, int pitch);
  // The palette of an 8-bit image (256 entries of blue, green, red), or none.
  virtual const uint8_t* GetPalette() const { return nullptr; }

  // The transfers: a source rectangle of the picture (a negative width mirrors each row, a
  // negative height the row order) into a destination. 0 done, -1 not possible for this image:
  // JPEG pictures have colour only, PNG pictures colour and alpha, TGA pictures also the palette
  // mask.
  virtual int CopyPaletteMask(const ImageRect& src, const PixelDest& dst);
  virtual int CopyPaletteMaskScaled(const ImageRect& src, const PixelDest& dst, int dstWidth,
                                    int dstHeight);
  virtual int CopyAlpha(const ImageRect& src, const PixelDest& dst);
  virtual int CopyAlphaScaled(const ImageRect& src, const PixelDest& dst, int dstWidth,
                              int dstHeight);
  virtual int CopyColour(const ImageRect& src, const PixelDest& dst);
  virtual int CopyColourScaled(const ImageRect& src, const PixelDest& dst, int dstWidth,
                               int dstHeight);
  // Error-diffusion dither of the first three bytes of each pixel down to the given bit counts
  // (24-bit pictures; 32-bit ones too, except JPEG).
  virtual void Dither(int bits0, int bits1, int bits2);
  bool HasFlags(uint32_t mask) const { return (flags & mask) != 0; }

  // A new image object for a file name (lower-cased): containing ".tga" a TGA image, else ".jpg"
  // a JPEG image, else ".png" a PNG image; none for any other name.
  static std::unique_ptr<cFileImage> CreateForFile(std::string_view name);

  // The pixels as the transfers read them (null rows while nothing is loaded).
  PixelSource Source() const;

  std::string logName = "(memory)";  // how log lines name the picture
  int32_t width = 0, height = 0;  // the transfers take absolute values
  int32_t bitsPerPixel = 0;       // 8, 16, 24 or 32
  uint32_t flags = 0;

 protected:
  // Sets where the rows are: `first` is the first row in storage order, rows `rowBytes` apart,
  // stored bottom-up or top-down.
  void SetRows(uint8_t* first, size_t rowBytes, bool bottomUp) {
    rows_ = first;
    rowBytes_ = static_cast<ptrdiff_t>(rowBytes);
    bottomUp_ = bottomUp;
  }
  // What the transfers may do with this kind of picture.
  enum Transfers : uint32_t { kColour = 1, kAlpha = 2, kPaletteMask = 4, kDither32 = 8 };
  explicit cFileImage(uint32_t transfers) : transfers_(transfers) {}
  // LoadFile of the kinds that read files: the whole file, then LoadMemory.
  int LoadWholeFile(std::string_view name);
  void FreePixels();
  // A buffer for `bytes` of decoded pixels (left uninitialised: the decoders write every byte).
  uint8_t* AllocatePixels(size_t bytes);
  // The palette the transfers use: the image's own, else the default.
  const uint8_t* PaletteInUse() const;
  // False (and a log line) when a side is 0 or the picture would be too large.
  bool CheckSize(int64_t width, int64_t height, int bytesPerPixel) const;
  // Logs why the file is refused ("image: <name>: <why>") and returns 1.
  int Refuse(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // Logs a line about the file ("image: <name>: <text>").
  void Report(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  std::vector<uint8_t> file_;          // the file as loaded (TGA keeps it)
  std::unique_ptr<uint8_t[]> pixels_;  // decoded pixels (PNG, JPEG, compressed TGA)
  std::unique_ptr<uint8_t[]> palette_;  // 256 entries of blue, green, red, when the file has one
  bool pixelOrderBgr_ = false;         // 24 / 32 bits: blue first
  uint32_t transfers_ = 0;

 private:
  uint8_t* rows_ = nullptr;
  ptrdiff_t rowBytes_ = 0;
  bool bottomUp_ = false;
};

class cTGAImage final : public cFileImage {
 public:
  cTGAImage();
  int LoadFile(std::string_view name) override { return LoadWholeFile(name); }
  int LoadMemory(std::vector<uint8_t> file) override;
  bool ReadSize(std::string_view name) override;
  int SaveFile(std::string_view path, const void* pixels, int bitsPerPixel, int width,
               int height) override;
  int ReadRows(uint8_t* buffer, int pitch) override;
  const uint8_t* GetPalette() const override { return PaletteInUse(); }

  // The first twelve header bytes (identification length, colour-map type, image type, colour-map
  // description, x and y origin) and the descriptor, as read or as a save writes them.
  uint8_t header[12] = {};
  uint8_t descriptor = 8;

 private:
  int Parse();  // the file held in file_
};

class cJPGImage final : public cFileImage {
 public:
  cJPGImage() : cFileImage(kColour) {}
  int LoadFile(std::string_view name) override { return LoadWholeFile(name); }
  int LoadMemory(std::vector<uint8_t> file) override;
  bool ReadSize(std::string_view name) override;

  int32_t rowBytes = 0;
};

class cPNGImage final : public cFileImage {
 public:
  cPNGImage() : cFileImage(kColour | kAlpha | kDither32) {}
  int LoadMemory(std::vector<uint8_t> file) override;
  bool ReadSize(std::string_view name) override;
  int SaveFile(std::string_view path, const void* pixels, int bitsPerPixel, int width,
               int height) override;
  const uint8_t* GetPalette() const override { return bitsPerPixel == 8 ? PaletteInUse() : nullptr; }

  int32_t rowBytes = 0;
  bool headerSeen = false;  // the size probe found the header
};

// The image code's file access, through the engine's file manager.
// The whole data file; false when it is missing or empty.
bool imgLoadFile(std::string_view name, std::vector<uint8_t>& out);
// Hands a data file to `consume` in pieces of at most `chunk` bytes, from its start, until
// `consume` returns false or the file ends; false when the file cannot be opened.
bool imgReadFileChunks(std::string_view name, size_t chunk,
                       const std::function<bool(const uint8_t*, size_t)>& consume);
// At most `limit` bytes from the start of a data file; false when it cannot be opened.
bool imgReadFileStart(std::string_view name, size_t limit, std::vector<uint8_t>& out);
// Writes a whole file (an engine path, or a name in the program folder); false when it failed.
bool imgWriteFile(std::string_view path, const void* data, size_t size);
