/*
 * Turns the bytes of a Windows cursor or icon file into one RGBA image, rows top to bottom, with a
 * hot spot. The directory is checked first, then the best picture is chosen by reading the bitmap
 * headers, and only that one is decoded. Offsets and lengths from the file are compared with the
 * bytes at hand before they are used. A refusal logs its reason under the caller's name for the
 * file and leaves the output image empty.
 */
#include "engine/platform/sys_cursor_file.h"

#include <cstring>
#include <string>

#include "runtime/byte_order.h"
#include "runtime/log.h"

namespace {

constexpr size_t kDirHeader = 6;
constexpr size_t kDirEntry = 16;
constexpr size_t kInfoHeader = 40;
// Bounds the output at 256 x 256 x 4 = 262144 bytes, and keeps the size arithmetic below far from
// overflow.
constexpr int kMaxSide = 256;

// Returns false so that a caller can log and fail in one statement. The length is passed with the
// name because a string_view need not end in a zero byte.
bool Refuse(std::string_view name, const char* why) {
  kqLog("cursor", "%.*s: refused: %s", static_cast<int>(name.size()), name.data(), why);
  return false;
}

// One directory record. The hot spot fields have that meaning only in cursor files; icons use the
// same bytes for other values.
struct Entry {
  uint32_t offset = 0;
  uint32_t size = 0;
  int hotX = 0;
  int hotY = 0;
};

// Bytes of one bitmap row of `bits` per pixel, padded to 32 bits.
size_t Stride(int width, int bits) { return ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4; }

// Decodes one picture (a bitmap header, its palette, its colour rows and its mask rows).
bool DecodeBitmap(const uint8_t* p, size_t size, std::string_view name, SysCursorImage& out) {
  if (size >= 8 && std::memcmp(p, "\x89PNG", 4) == 0) return Refuse(name, "pictures stored as PNG are not supported");
  if (size < kInfoHeader) return Refuse(name, "picture shorter than its header");
  const uint32_t headerSize = ReadLE32(p);
  // Headers longer than 40 bytes are accepted; their extra fields are skipped because the position
  // below starts at the stated size.
  if (headerSize < kInfoHeader || headerSize > size) return Refuse(name, "bad picture header size");
  const auto width = static_cast<int32_t>(ReadLE32(p + 4));
  const auto doubleHeight = static_cast<int32_t>(ReadLE32(p + 8));
  const int bits = ReadLE16(p + 14);
  const uint32_t compression = ReadLE32(p + 16);
  uint32_t colours = ReadLE32(p + 32);
  // The stored height covers the colour rows and the mask rows.
  if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide) {
    return Refuse(name, "picture size out of range");
  }
  // A stored height of 64 means 32 colour rows followed by 32 mask rows.
  const int height = doubleHeight / 2;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return Refuse(name, "unsupported bits per pixel");
  // Plain rows only; 32-bit pictures may name their (standard) channel masks.
  if (compression != 0 && !(compression == 3 && bits == 32)) return Refuse(name, "compressed pictures are not supported");

  size_t pos = headerSize;
  // A longer header holds the masks within itself, so nothing is skipped for it.
  if (compression == 3 && headerSize == kInfoHeader) pos += 12;  // three masks follow a plain header
  std::vector<uint32_t> palette;
  if (bits <= 8) {
    const uint32_t most = 1u << bits;
    if (colours == 0 || colours > most) colours = most;
    // The position is compared first because the unsigned subtraction would wrap if it lay past
    // the end.
    if (pos > size || size - pos < static_cast<size_t>(colours) * 4) return Refuse(name, "palette runs past the end");
    // Sized for the full index range, not the stored count: with 10 colours at 4 bits, indices 10
    // to 15 read 0 instead of running past the table.
    palette.resize(most, 0);
    for (uint32_t i = 0; i < colours; ++i) palette[i] = ReadLE32(p + pos + i * 4);
    pos += static_cast<size_t>(colours) * 4;
  }
  const size_t colourStride = Stride(width, bits);
  const size_t maskStride = Stride(width, 1);
  // For 32 x 32 at 32 bits this is 128 * 32 + 4 * 32 = 4224 bytes. The mask rows are required even
  // when the alpha channel makes them unused.
  const size_t need = colourStride * height + maskStride * height;
  if (pos > size || size - pos < need) return Refuse(name, "picture rows run past the end");
  const uint8_t* colourRows = p + pos;
  const uint8_t* maskRows = colourRows + colourStride * height;

  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  // Stays false for a 32-bit picture whose alpha bytes are all 0; such a picture takes its
  // transparency from the mask, or it would be wholly invisible.
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = colourRows + colourStride * (height - 1 - y);  // rows are stored bottom first
    for (int x = 0; x < width; ++x) {
      uint32_t bgra = 0;
      if (bits == 32) {
        bgra = ReadLE32(row + x * 4);
      } else if (bits == 24) {
        bgra = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
      } else {
        const int perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0; at 1 bit, x = 3 shifts by 4.
        const int shift = 8 - bits * (1 + x % perByte);
        bgra = palette[(row[x / perByte] >> shift) & ((1 << bits) - 1)];
      }
      uint8_t* px = &out.rgba[(static_cast<size_t>(y) * width + x) * 4];
      // The stored order is blue, green, red, alpha, so red comes from bits 16 to 23.
      px[0] = static_cast<uint8_t>(bgra >> 16);
      px[1] = static_cast<uint8_t>(bgra >> 8);
      px[2] = static_cast<uint8_t>(bgra);
      px[3] = static_cast<uint8_t>(bgra >> 24);
      anyAlpha = anyAlpha || (bits == 32 && px[3] != 0);
    }
  }
  // Without an alpha channel the mask decides: a set bit is transparent.
  if (!anyAlpha) {
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = maskRows + maskStride * (height - 1 - y);
      for (int x = 0; x < width; ++x) {
        const bool clear = (row[x / 8] >> (7 - x % 8)) & 1;
        out.rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = clear ? 0 : 255;
      }
    }
  }
  return true;
}

}  // namespace

bool sysDecodeCursorFile(const uint8_t* data, size_t size, std::string_view name, SysCursorImage& out) {
  out = SysCursorImage{};
  if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return Refuse(name, "animated cursors are not supported");
  if (size < kDirHeader) return Refuse(name, "shorter than its header");
  const uint16_t type = ReadLE16(data + 2);
  const uint16_t count = ReadLE16(data + 4);
  if (ReadLE16(data) != 0 || (type != 1 && type != 2)) return Refuse(name, "not a cursor or icon file");
  if (count == 0) return Refuse(name, "holds no picture");
  // Dividing the space left avoids a product of file values: 38 bytes leave 32 after the header,
  // room for 2 entries.
  if ((size - kDirHeader) / kDirEntry < count) return Refuse(name, "picture directory runs past the end");

  // The largest picture, then the deepest; PNG pictures are passed over when another exists.
  const Entry* best = nullptr;
  Entry chosen;
  long bestArea = -1;
  int bestBits = -1;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* e = data + kDirHeader + static_cast<size_t>(i) * kDirEntry;
    Entry entry{ReadLE32(e + 12), ReadLE32(e + 8), ReadLE16(e + 4), ReadLE16(e + 6)};
    // The minimum size also guarantees that the header reads below, up to byte 15, stay inside the
    // data.
    if (entry.offset > size || size - entry.offset < entry.size || entry.size < kInfoHeader) continue;
    const uint8_t* bmp = data + entry.offset;
    if (std::memcmp(bmp, "\x89PNG", 4) == 0) continue;
    // The size comes from the bitmap's own header, not the directory. Its height counts colour and
    // mask rows, but that doubles the candidates alike and leaves their order unchanged: 32 x 64 =
    // 2048 against 48 x 96 = 4608.
    const long area = static_cast<long>(static_cast<int32_t>(ReadLE32(bmp + 4))) * static_cast<int32_t>(ReadLE32(bmp + 8));
    const int bits = ReadLE16(bmp + 14);
    // Both comparisons are strict, so of two pictures equal in area and depth the earlier one
    // stays chosen.
    if (area > bestArea || (area == bestArea && bits > bestBits)) {
      bestArea = area;
      bestBits = bits;
      // Copied, because the loop's entry ends with its iteration while the pointer is used after
      // the loop.
      chosen = entry;
      best = &chosen;
    }
  }
  if (!best) {
    // Say why with the first picture's own reason.
    const uint8_t* e = data + kDirHeader;
    const uint32_t offset = ReadLE32(e + 12);
    const uint32_t length = ReadLE32(e + 8);
    if (offset <= size && size - offset >= length) {
      // Called for the reason it logs; its result is not used.
      DecodeBitmap(data + offset, length, name, out);
    } else {
      Refuse(name, "picture runs past the end");
    }
    out = SysCursorImage{};
    return false;
  }
  if (!DecodeBitmap(data + best->offset, best->size, name, out)) {
    out = SysCursorImage{};
    return false;
  }
  // A cursor's hot spot is clamped into the picture: 40 in a picture 32 wide becomes 31. An icon
  // has none, so its centre is taken, 16 for a width of 32.
  if (type == 2) {
    out.hotX = best->hotX < out.width ? best->hotX : out.width - 1;
    out.hotY = best->hotY < out.height ? best->hotY : out.height - 1;
  } else {
    out.hotX = out.width / 2;
    out.hotY = out.height / 2;
  }
  return true;
}
