// PNG files through libpng: decoded from a memory buffer through a read callback, sized by feeding
// the progressive reader until the header has gone by, and written for the engine's own pictures.
//
// Every PNG becomes one of the layouts the transfers read: 8-bit palette or grey images stay 8-bit
// (grey through the default palette); packed 1-, 2- and 4-bit pixels are expanded to a byte each,
// 16-bit channels stripped to 8; grey with alpha becomes RGBA, and a transparency chunk becomes an
// alpha channel (RGBA).

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/graphics/image_file.h"

namespace {

// png_sig_cmp only accepts a file whose first eight bytes all match, so LoadMemory refuses
// anything shorter before the compare reads them.
constexpr int kSignatureBytes = 8;

// What the libpng callbacks share with the code that drives them.
struct PngContext {
  const cFileImage* image;
  const uint8_t* data = nullptr;
  // pos never passes size, because ReadFromMemory checks the remainder before it copies and
  // advances.
  size_t size = 0, pos = 0;
  std::string error;
};

// libpng requires that an error handler does not return, so this keeps the message and jumps to
// the setjmp last made on the struct. SaveFile passes a null error pointer; there the text is
// dropped and the jump alone reports the failure.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
  if (ctx) ctx->error = message ? message : "decoding failed";
  png_longjmp(png, 1);
}

// An empty handler replaces libpng's default, which prints to stderr; decoding goes on after a
// warning.
void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t bytes) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  // Compared against the remainder, since pos + bytes could wrap. png_error does not come back, so
  // the copy below runs with enough data.
  if (ctx->size - ctx->pos < bytes) png_error(png, "Read error");
  std::memcpy(out, ctx->data + ctx->pos, bytes);
  ctx->pos += bytes;
}

// Gathers the encoded file in SaveFile's vector, which lets the disk stay untouched until encoding
// has succeeded.
void WriteToVector(png_structp png, png_bytep data, png_size_t bytes) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + bytes);
}

// Passed because a null flush function makes libpng use its default, which treats the io pointer
// as a FILE*.
void FlushNothing(png_structp) {}

// The read struct with its info, destroyed with it.
class PngReader {
 public:
  // Either creation can fail and leave its pointer null, so ok() has to be checked before the
  // reader is used. The limits make libpng reject larger sides through OnError while it reads the
  // header.
  explicit PngReader(PngContext* ctx) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx, OnError, OnWarning);
    if (png) info = png_create_info_struct(png);
    if (png && info) png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
  }
  ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
  // A copy would destroy the same libpng structs twice.
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  bool ok() const { return png && info; }

  png_structp png = nullptr;
  png_infop info = nullptr;
};

}  // namespace

// Reads the header, declares the conversions that bring the picture to 1, 3 or 4 channels of 8
// bits, then reads the rows into one block. `file` is owned here because ctx points into it until
// the last row. Returns 0 when done; libpng errors arrive at the setjmp below, which frees the
// pixels and zeroes the size.
int cPNGImage::LoadMemory(std::vector<uint8_t> file) {
  FreePixels();
  flags = 0;
  if (file.empty()) return Refuse("empty file");
  if (file.size() < kSignatureBytes || png_sig_cmp(file.data(), 0, kSignatureBytes) != 0) {
    return Refuse("not a PNG file");
  }
  PngContext ctx{this, file.data(), file.size(), 0, {}};
  PngReader reader(&ctx);
  if (!reader.ok()) return Refuse("libpng could not start");
  // Everything the decoder touches after setjmp lives in memory (`ctx`, `reader`, members), so a
  // jump back finds it as it was.
  if (setjmp(png_jmpbuf(reader.png))) {
    FreePixels();
    width = height = bitsPerPixel = 0;
    return Refuse("%s", ctx.error.c_str());
  }
  png_set_read_fn(reader.png, &ctx, ReadFromMemory);
  png_read_info(reader.png, reader.info);
  const png_uint_32 w = png_get_image_width(reader.png, reader.info);
  const png_uint_32 h = png_get_image_height(reader.png, reader.info);
  const int depth = png_get_bit_depth(reader.png, reader.info);
  const int colourType = png_get_color_type(reader.png, reader.info);
  const bool transparency = png_get_valid(reader.png, reader.info, PNG_INFO_tRNS) != 0;

  // The conversions have to be requested before png_read_update_info, which works out the channel
  // count and row size they lead to.
  if (depth == 16) png_set_strip_16(reader.png);
  // Grey samples are scaled to the full range, so a 1-bit 1 becomes 255. Palette indices keep
  // their value and are just spread to a byte each, so index 3 stays 3.
  if (depth < 8) {
    if (colourType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(reader.png);
    png_set_packing(reader.png);
  }
  if (transparency) {
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(reader.png);
    png_set_tRNS_to_alpha(reader.png);
  }
  // Grey with alpha would come out as two channels, which the check below rejects; as RGB with
  // alpha it has four.
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA || (colourType == PNG_COLOR_TYPE_GRAY && transparency)) {
    png_set_gray_to_rgb(reader.png);
  }
  // 7 for an interlaced file, else 1.
  const int passes = png_set_interlace_handling(reader.png);
  png_read_update_info(reader.png, reader.info);

  const int channels = png_get_channels(reader.png, reader.info);
  if (channels != 1 && channels != 3 && channels != 4) png_error(reader.png, "unexpected channel count");
  if (!CheckSize(w, h, channels)) {
    FreePixels();
    return 1;
  }
  rowBytes = static_cast<int32_t>(png_get_rowbytes(reader.png, reader.info));
  // Rows are stored without padding: 100 RGB pixels must give exactly 300 bytes.
  if (rowBytes != static_cast<int32_t>(w) * channels) png_error(reader.png, "unexpected row size");

  if (channels == 1 && colourType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp entries = nullptr;
    int count = 0;
    // Zero-filled to all 256 entries, so an index beyond the file's own palette reads as black.
    palette_.reset(new uint8_t[256 * 3]());
    if (png_get_PLTE(reader.png, reader.info, &entries, &count) && entries) {
      for (int i = 0; i < count && i < 256; ++i) {
        palette_[3 * i] = entries[i].blue;
        palette_[3 * i + 1] = entries[i].green;
        palette_[3 * i + 2] = entries[i].red;
      }
    }
  }
  uint8_t* rows = AllocatePixels(static_cast<size_t>(rowBytes) * h);
  // Each pass of an interlaced file fills in more pixels of the same rows, so the block must keep
  // what earlier passes wrote.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(reader.png, rows + static_cast<size_t>(y) * rowBytes, nullptr);
  }
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  bitsPerPixel = 8 * channels;
  pixelOrderBgr_ = false;
  SetRows(rows, static_cast<size_t>(rowBytes), false);
  return 0;
}

// Feeds the file piece by piece until the header callback has stored the size and set headerSeen.
// No pixels are kept, and a file that ends before its header gives false.
bool cPNGImage::ReadSize(std::string_view name) {
  PngContext ctx{this, nullptr, 0, 0, {}};
  PngReader reader(&ctx);
  if (!reader.ok()) return false;
  headerSeen = false;
  png_set_progressive_read_fn(
      reader.png, this,
      [](png_structp png, png_infop info) {
        auto* self = static_cast<cPNGImage*>(png_get_progressive_ptr(png));
        self->width = static_cast<int32_t>(png_get_image_width(png, info));
        self->height = static_cast<int32_t>(png_get_image_height(png, info));
        self->headerSeen = true;
      },
      nullptr, nullptr);
  bool failed = false;
  const bool opened = imgReadFileChunks(name, 100, [&](const uint8_t* data, size_t size) {
    // Set anew for each piece: a jump must land in a function that is still running, and the call
    // that handled the previous piece has returned.
    if (setjmp(png_jmpbuf(reader.png))) {
      failed = true;
      return false;
    }
    png_process_data(reader.png, reader.info, const_cast<uint8_t*>(data), size);
    return !headerSeen;
  });
  return opened && !failed && headerSeen;
}

// Takes tightly packed rows of w * bits / 8 bytes and writes them in memory order, colours red
// first. A negative h counts by its magnitude and does not flip the rows. Returns 0, or -1 for bad
// arguments, an encoding error or a failed write.
int cPNGImage::SaveFile(std::string_view path, const void* pixels, int bits, int w, int h) {
  const int rows = h < 0 ? -h : h;
  if (!pixels || (bits != 8 && bits != 24 && bits != 32) || w <= 0 || rows == 0 ||
      w > kImageMaxSide || rows > kImageMaxSide) {
    return -1;
  }
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Volatile because it is changed after setjmp; a plain local could hold an indeterminate value
  // after the jump back.
  volatile bool ok = false;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    const int type = bits == 8 ? PNG_COLOR_TYPE_GRAY : bits == 24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(rows), 8, type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(w) * (bits / 8);
    for (int y = 0; y < rows; ++y) {
      png_write_row(png, static_cast<const uint8_t*>(pixels) + y * rowBytes);
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  // Reached after success, after a jump back and after a failed creation alike.
  png_destroy_write_struct(&png, &info);
  return ok && imgWriteFile(path, out.data(), out.size()) ? 0 : -1;
}
