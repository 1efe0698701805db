/*
 * Makes a gradient test picture and encodes pictures as PNG, JPEG or TGA byte vectors in memory; a
 * separate last step puts such bytes on disk. The Picture overloads for PNG and TGA only repack
 * the RGBA pixels into the layout of the file and hand them to the fuller overload, which writes
 * the header and rows. The PNG and JPEG encoders turn a library error into an empty vector by way
 * of setjmp and longjmp, so callers test for empty bytes. The encoders share no state.
 */
#include "tools/imagegen/imagegen.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "runtime/log.h"
#include "tools/common/tool_files.h"

namespace imagegen {

// Splits the value from its top byte down, so 0x11223344 is stored as 11 22 33 44 on a machine of
// either byte order.
void Picture::Set(int x, int y, uint32_t v) {
  uint8_t* p = At(x, y);
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

Picture TestPattern(int width, int height, bool withAlpha) {
  Picture p(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* px = p.At(x, y);
      // The last column and row reach exactly 1.0; a side of one pixel would divide by zero here,
      // so it takes 0.
      const double fx = width > 1 ? static_cast<double>(x) / (width - 1) : 0.0;
      const double fy = height > 1 ? static_cast<double>(y) / (height - 1) : 0.0;
      px[0] = static_cast<uint8_t>(255.0 * fx);
      px[1] = static_cast<uint8_t>(255.0 * fy);
      // fx + fy runs from 0 to 2 along the diagonal, which gives two full sine waves; the offset
      // and amplitude of 127.5 keep the result within 0..255.
      px[2] = static_cast<uint8_t>(127.5 + 127.5 * std::sin(6.283185307 * (fx + fy)));
      // A few hard-edged boxes over the gradients.
      if (((x / 32) + (y / 32)) % 5 == 0) px[2] = static_cast<uint8_t>(255 - px[2]);
      // Alpha falls from 255 in the top row to 0 in the bottom one, so a flipped picture shows in
      // its alpha too.
      px[3] = withAlpha ? static_cast<uint8_t>(255.0 * (1.0 - fy)) : 255;
    }
  }
  return p;
}

namespace {

// Called by libpng for each piece of output; the io pointer is the vector that PngBytes registered
// with png_set_write_fn.
void WriteToVector(png_structp png, png_bytep data, png_size_t bytes) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + bytes);
}
// Must be given although it does nothing: for a null flush callback libpng installs its stdio
// default, which would take the vector for a FILE.
void FlushNothing(png_structp) {}

}  // namespace

std::vector<uint8_t> PngBytes(const PngOptions& o) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero. The
  // same branch handles a failed allocation, and the destroy call accepts null pointers.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(o.width), static_cast<png_uint_32>(o.height), o.bitDepth,
               o.colourType, o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Takes whole triples only: a palette of 7 bytes gives two entries and the odd byte is dropped.
  for (size_t i = 0; i + 2 < o.palette.size(); i += 3) {
    palette.push_back({o.palette[i], o.palette[i + 1], o.palette[i + 2]});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!o.transparency.empty()) {
    if (o.colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, o.transparency.data(), static_cast<int>(o.transparency.size()), nullptr);
    } else {
      // Grey: one 16-bit sample; RGB: three.
      png_color_16 key{};
      // Reads the big-endian 16-bit sample at byte i, so 01 02 gives 258; a sample that is not
      // wholly there counts as 0. Grey uses bytes 0-1, RGB bytes 0-1, 2-3 and 4-5.
      const auto sample = [&](size_t i) {
        return static_cast<png_uint_16>(i + 1 < o.transparency.size()
                                            ? (o.transparency[i] << 8 | o.transparency[i + 1])
                                            : 0);
      };
      key.gray = sample(0);
      key.red = sample(0);
      key.green = sample(2);
      key.blue = sample(4);
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  // Seven passes for Adam7, else one. Each pass is handed every full row and libpng picks the
  // pixels that belong to it, so the rows are never split up here.
  const int passes = png_set_interlace_handling(png);
  // The packed size of a row, rounded up to whole bytes: 10 pixels at one bit each take 2. The
  // rows vector must hold height times this many bytes.
  const size_t rowBytes = png_get_rowbytes(png, info);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < o.height; ++y) {
      png_write_row(png, o.rows.data() + y * rowBytes);
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> PngBytes(const Picture& picture, bool withAlpha) {
  PngOptions o;
  o.width = picture.width;
  o.height = picture.height;
  o.colourType = withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  // Copies four bytes of each pixel, or the first three to leave alpha out; the result matches the
  // colour type chosen above at the default depth of 8.
  for (size_t i = 0; i < picture.rgba.size(); i += 4) {
    o.rows.insert(o.rows.end(), picture.rgba.begin() + static_cast<ptrdiff_t>(i),
                  picture.rgba.begin() + static_cast<ptrdiff_t>(i + (withAlpha ? 4 : 3)));
  }
  return PngBytes(o);
}

namespace {

// The library's error manager with the jump target behind it. mgr must stay the first member,
// because OnJpegError casts the manager's address back to the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Replaces libjpeg's own error_exit, which would end the process; the library does not expect this
// function to return.
[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

}  // namespace

std::vector<uint8_t> JpegBytes(const Picture& picture, int quality, bool grey) {
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width);
  cinfo.image_height = static_cast<JDIMENSION>(picture.height);
  // The input format has to be set before jpeg_set_defaults, which derives its settings from the
  // colour space; the quality comes after it, or the defaults would replace it.
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.At(x, y);
      if (grey) {
        // Grey samples are packed at the front of the row buffer, which is sized for three
        // channels: 10, 20 and 60 give 30.
        row[x] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
      } else {
        row[3 * x] = p[0];
        row[3 * x + 1] = p[1];
        row[3 * x + 2] = p[2];
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  // Finishing flushes the last data and settles buffer and size, so the copy must come after it.
  // The buffer is malloc memory that jpeg_destroy_compress leaves to the caller, hence the
  // separate free.
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

namespace {

// Run-length packets of one row at a time: runs of equal pixels, raw stretches between them.
void AppendRunLength(std::vector<uint8_t>& out, const uint8_t* row, int width, int bytes) {
  const auto same = [&](int a, int b) {
    return std::equal(row + a * bytes, row + (a + 1) * bytes, row + b * bytes);
  };
  int x = 0;
  while (x < width) {
    // A packet counts at most 128 pixels, as its header keeps the count less one in seven bits.
    int run = 1;
    while (x + run < width && run < 128 && same(x, x + run)) ++run;
    if (run > 1) {
      // The high bit marks a run: five equal pixels give 0x84 and then the pixel once.
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      out.insert(out.end(), row + x * bytes, row + (x + 1) * bytes);
      x += run;
      continue;
    }
    // A raw stretch ends before the next equal pair, so that pair can open a run: A B C C becomes
    // 01 A B, then 81 C.
    int raw = 1;
    while (x + raw < width && raw < 128 && !(x + raw + 1 < width && same(x + raw, x + raw + 1))) ++raw;
    out.push_back(static_cast<uint8_t>(raw - 1));
    out.insert(out.end(), row + x * bytes, row + (x + raw) * bytes);
    x += raw;
  }
}

}  // namespace

std::vector<uint8_t> TgaBytes(int width, int height, const std::vector<uint8_t>& pixels,
                              const TgaOptions& o) {
  const int bytes = o.bits / 8;
  const bool mapped = o.bits == 8 && !o.colourMap.empty();
  std::vector<uint8_t> out(18, 0);
  out[0] = static_cast<uint8_t>(o.identification.size());
  out[1] = mapped ? 1 : 0;
  // Type 1 is colour-mapped, 2 true-colour and 3 grey; run-length coding adds 8, so a packed
  // true-colour file has type 10.
  out[2] = static_cast<uint8_t>((mapped ? 1 : o.bits == 8 ? 3 : 2) + (o.runLength ? 8 : 0));
  if (mapped) {
    const int entries = static_cast<int>(o.colourMap.size() / 3);
    out[5] = static_cast<uint8_t>(entries);
    out[6] = static_cast<uint8_t>(entries >> 8);
    out[7] = 24;
  }
  out[12] = static_cast<uint8_t>(width);
  out[13] = static_cast<uint8_t>(width >> 8);
  out[14] = static_cast<uint8_t>(height);
  out[15] = static_cast<uint8_t>(height >> 8);
  out[16] = static_cast<uint8_t>(o.bits);
  // The low bits give the number of alpha bits, and 0x20 says that the first stored row is the top
  // one. It must agree with the row order chosen in the loop below.
  out[17] = static_cast<uint8_t>((o.bits == 32 ? 8 : 0) | (o.topDown ? 0x20 : 0));
  for (char c : o.identification) out.push_back(static_cast<uint8_t>(c));
  if (mapped) out.insert(out.end(), o.colourMap.begin(), o.colourMap.end());
  const size_t rowBytes = static_cast<size_t>(width) * bytes;
  for (int i = 0; i < height; ++i) {
    const uint8_t* row = pixels.data() + (o.topDown ? i : height - 1 - i) * rowBytes;
    if (o.runLength) {
      AppendRunLength(out, row, width, bytes);
    } else {
      out.insert(out.end(), row, row + rowBytes);
    }
  }
  return out;
}

std::vector<uint8_t> TgaBytes(const Picture& picture, const TgaOptions& o) {
  const int bytes = o.bits / 8;
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(picture.width) * picture.height * bytes);
  for (size_t i = 0; i < picture.rgba.size(); i += 4) {
    const uint8_t* p = picture.rgba.data() + i;
    if (o.bits == 16) {
      // Five bits a channel, red highest and the top bit left clear, stored low byte first: white
      // is 0x7FFF, written FF 7F.
      const int v = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | p[2] >> 3;
      pixels.push_back(static_cast<uint8_t>(v));
      pixels.push_back(static_cast<uint8_t>(v >> 8));
      continue;
    }
    if (o.bits == 8) {
      pixels.push_back(static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3));
      continue;
    }
    pixels.push_back(p[2]);
    pixels.push_back(p[1]);
    pixels.push_back(p[0]);
    if (bytes == 4) pixels.push_back(p[3]);
  }
  return TgaBytes(picture.width, picture.height, pixels, o);
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (toolfiles::WriteFile(path, bytes, &error)) return true;
  kqLog("imagegen", "%s", error.c_str());
  return false;
}

}  // namespace imagegen
