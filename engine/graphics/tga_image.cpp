// TGA files: an 18-byte header, an optional identification field and colour map, then the pixel
// rows, uncompressed or run-length encoded, bottom-up unless the descriptor's bit 0x20 is set.

#include <cstring>

#include "engine/graphics/image_file.h"
#include "runtime/byte_order.h"

namespace {

constexpr size_t kHeaderBytes = 18;
constexpr uint8_t kTopDown = 0x20;

// Types 9 to 11 are the run-length forms of types 1 to 3.
bool IsRunLength(uint8_t type) { return type >= 9 && type <= 11; }

// Expands run-length packets into `count` pixels of `bytes` each; false when the data ends first.
bool DecodeRunLength(const uint8_t* in, size_t inSize, uint8_t* out, size_t count, int bytes) {
  size_t pos = 0, done = 0;
  while (done < count) {
    if (pos >= inSize) return false;
    const uint8_t packet = in[pos++];
    // The low seven bits hold the count less one, so 0x83 repeats one pixel 4 times and 0x03 is
    // followed by 4 separate pixels. Clipping to the pixels still wanted keeps a last packet that
    // is too long from writing past the output.
    const size_t n = std::min<size_t>((packet & 0x7F) + 1u, count - done);
    const size_t b = static_cast<size_t>(bytes);
    if (packet & 0x80) {
      if (inSize - pos < b) return false;
      for (size_t i = 0; i < n; ++i) std::memcpy(out + (done + i) * b, in + pos, b);
      pos += b;
    } else {
      // Dividing the remaining bytes compares whole pixels without a product that could overflow.
      if ((inSize - pos) / b < n) return false;
      std::memcpy(out + done * b, in + pos, n * b);
      pos += n * b;
    }
    done += n;
  }
  return true;
}

}  // namespace

cTGAImage::cTGAImage() : cFileImage(kColour | kAlpha | kPaletteMask | kDither32) {
  // SaveFile starts from this header, so an object that has loaded nothing writes type 2,
  // uncompressed true colour.
  header[2] = 2;
  imgDefaultPalette();
}

int cTGAImage::LoadMemory(std::vector<uint8_t> file) {
  // The old pixels go before file_ is replaced, because the rows of an uncompressed picture point
  // straight into it.
  FreePixels();
  flags = 0;
  file_ = std::move(file);
  const int result = Parse();
  if (result != 0) FreePixels();
  return result;
}

// Checks the header, then the colour map, then the pixel data, each against the bytes that remain.
// Width, height and depth are assigned here only once the pixels are known to be complete, but
// header and descriptor are overwritten as soon as the file has 18 bytes.
int cTGAImage::Parse() {
  const uint8_t* b = file_.data();
  const size_t size = file_.size();
  if (size < kHeaderBytes) return Refuse("shorter than a TGA header");

  std::memcpy(header, b, sizeof header);
  descriptor = b[17];
  const uint8_t mapType = b[1], type = b[2];
  const int mapFirst = ReadLE16(b + 3), mapLength = ReadLE16(b + 5), mapEntryBits = b[7];
  const int w = ReadLE16(b + 12), h = ReadLE16(b + 14), bits = b[16];
  if (type != 1 && type != 2 && type != 3 && !IsRunLength(type)) {
    return Refuse("image type %d is not a picture this reader knows", type);
  }
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return Refuse("%d bits per pixel", bits);
  }
  if ((type == 1 || type == 9) && bits != 8) return Refuse("a colour-mapped picture of %d bits", bits);
  const int bytesPerPixel = bits / 8;
  if (!CheckSize(w, h, bytesPerPixel)) return 1;

  // An identification field of 10 bytes puts pos at 28. It can land past the end of a short file,
  // which is why later checks test pos > size before computing size - pos; the unsigned difference
  // would otherwise wrap to a huge value.
  size_t pos = kHeaderBytes + b[0];  // past the identification field
  // A map may accompany a true-colour picture too; it must still be passed over to reach the
  // pixels.
  if (mapType != 0) {
    if (mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32) {
      return Refuse("colour-map entries of %d bits", mapEntryBits);
    }
    // Rounds up to whole bytes: 15-bit entries take 2.
    const size_t entryBytes = (mapEntryBits + 7) / 8;
    const size_t mapBytes = static_cast<size_t>(mapLength) * entryBytes;
    if (pos > size || size - pos < mapBytes) return Refuse("the colour map runs past the end of the file");
    // The trailing () zeroes the table, so indices the map does not cover are black.
    palette_.reset(new uint8_t[256 * 3]());
    // Entries that would fall past index 255 are dropped, while pos below still moves over the
    // whole map.
    for (int i = 0; i < mapLength && mapFirst + i < 256; ++i) {
      const uint8_t* e = b + pos + i * entryBytes;
      uint8_t* out = palette_.get() + 3 * (mapFirst + i);
      if (entryBytes == 2) {  // 5-5-5
        const int v = ReadLE16(e);
        // Each 5-bit part moves to the top of its byte, so 31 becomes 248 and v = 0x7C00 gives 0,
        // 0, 248.
        out[0] = static_cast<uint8_t>((v & 31) << 3);
        out[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
        out[2] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
      } else {
        // Takes the first three bytes; the fourth of a 32-bit entry is left out.
        std::memcpy(out, e, 3);
      }
    }
    pos += mapBytes;
  }
  if (pos > size) return Refuse("the pixels start past the end of the file");

  const size_t rowBytes = static_cast<size_t>(w) * bytesPerPixel;
  const size_t pixelBytes = rowBytes * h;
  uint8_t* rows;
  if (IsRunLength(type)) {
    rows = AllocatePixels(pixelBytes);
    if (!DecodeRunLength(b + pos, size - pos, rows, static_cast<size_t>(w) * h, bytesPerPixel)) {
      return Refuse("the run-length data ends early");
    }
  } else {
    if (size - pos < pixelBytes) return Refuse("the pixels run past the end of the file");
    // No copy is made: the rows live in file_, which must stay unchanged as long as they are in
    // use.
    rows = file_.data() + pos;
  }
  width = w;
  height = h;
  bitsPerPixel = bits;
  pixelOrderBgr_ = true;
  SetRows(rows, rowBytes, (descriptor & kTopDown) == 0);

  if ((mapType & 1) == 0) flags |= kImageNoColourMap;
  // With 8 bits a pixel is one byte, so the loop over pixelBytes visits each pixel once. The
  // key-colour flag needs a black palette entry that some pixel really uses; a black entry nobody
  // refers to does not set it.
  if (bits == 8) {
    bool used[256] = {};
    for (size_t i = 0; i < pixelBytes; ++i) used[rows[i]] = true;
    const uint8_t* palette = PaletteInUse();
    for (int i = 0; i < 256; ++i) {
      const uint8_t* e = palette + 3 * i;
      if (used[i] && e[0] == 0 && e[1] == 0 && e[2] == 0) {
        flags |= kImageKeyColour;
        break;
      }
    }
  }
  return 0;
}

// Sixteen bytes are enough, as width sits at offset 12 and height at 14. The picture type is not
// checked and no pixels are loaded.
bool cTGAImage::ReadSize(std::string_view name) {
  std::vector<uint8_t> start;
  if (!imgReadFileStart(name, 16, start) || start.size() < 16) return false;
  width = ReadLE16(start.data() + 12);
  height = ReadLE16(start.data() + 14);
  return true;
}

// The sign of h gives the row order: -64 writes 64 rows marked top-down, 64 writes them marked
// bottom-up. The pixels are copied as they lie, so rows must be packed with no padding, w * bits /
// 8 bytes each.
int cTGAImage::SaveFile(std::string_view path, const void* pixels, int bits, int w, int h) {
  const int rows = h < 0 ? -h : h;
  // Both sizes go into 16-bit header fields, hence the limit of 0xFFFF.
  if (!pixels || (bits != 8 && bits != 16 && bits != 24 && bits != 32) || w <= 0 || w > 0xFFFF ||
      rows == 0 || rows > 0xFFFF) {
    return -1;
  }
  const size_t pixelBytes = static_cast<size_t>(w) * rows * (bits / 8);
  std::vector<uint8_t> out(kHeaderBytes + pixelBytes);
  std::memcpy(out.data(), header, sizeof header);
  WriteLE16(out.data() + 12, w);
  WriteLE16(out.data() + 14, rows);
  out[16] = static_cast<uint8_t>(bits);
  out[17] = h < 0 ? kTopDown : 8;
  std::memcpy(out.data() + kHeaderBytes, pixels, pixelBytes);
  return imgWriteFile(path, out.data(), out.size()) ? 0 : -1;
}

// Steps through the source by its stride and lays the rows out `pitch` bytes apart. A pitch wider
// than a row leaves the extra bytes of the buffer untouched; a narrower one is refused, since rows
// would overlap.
int cTGAImage::ReadRows(uint8_t* buffer, int pitch) {
  const PixelSource s = Source();
  const size_t rowBytes = static_cast<size_t>(s.width) * (bitsPerPixel / 8);
  if (!buffer || !s.top || pitch < 0 || static_cast<size_t>(pitch) < rowBytes) return -1;
  for (int y = 0; y < s.height; ++y) {
    std::memcpy(buffer + static_cast<size_t>(y) * pitch, s.top + y * s.stride, rowBytes);
  }
  return 0;
}
