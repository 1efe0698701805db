// Decoding a 1024 x 1024 PNG and JPEG through the engine's readers, against plain libpng and
// libjpeg decodes of the same bytes in the same run (the engine's overhead: the copy of the file
// into the reader, its checks, and the row-by-row reading).

#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "engine/graphics/image_file.h"
#include "tools/imagegen/imagegen.h"

namespace {

// Encoded once, on the first call, which both PNG benchmarks make ahead of their loops, so the
// encoding stays out of the figures and both decode identical bytes.
const std::vector<uint8_t>& PngFile() {
  static const std::vector<uint8_t> bytes = imagegen::PngBytes(imagegen::TestPattern(1024, 1024, true));
  return bytes;
}

const std::vector<uint8_t>& JpegFile() {
  static const std::vector<uint8_t> bytes = imagegen::JpegBytes(imagegen::TestPattern(1024, 1024, false), 90);
  return bytes;
}

// A new reader is made and destroyed in each iteration, so both count in the time. The bytes come
// from `file`; `bytesPerPixel` only scales the throughput: at 4, an image counts as 1024 * 1024 *
// 4 = 4,194,304 bytes.
void Engine(benchmark::State& state, const char* name, const std::vector<uint8_t>& file, int bytesPerPixel) {
  for (auto _ : state) {
    std::unique_ptr<cFileImage> image = cFileImage::CreateForFile(name);
    if (image->LoadMemory(file) != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image->Source().top);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024 * bytesPerPixel);
}

void BM_EnginePng(benchmark::State& state) { Engine(state, "a.png", PngFile(), 4); }
void BM_EngineJpeg(benchmark::State& state) { Engine(state, "a.jpg", JpegFile(), 3); }

// Read cursor over the encoded bytes; `pos` never passes `size`, so `size - pos` cannot wrap
// around.
struct Memory {
  const uint8_t* data;
  size_t size, pos;
};

// With no error handlers given, libpng reports a failure by jumping back to the setjmp below, and
// both branches then meet at the destroy call.
void BM_PlainLibpng(benchmark::State& state) {
  const std::vector<uint8_t>& file = PngFile();
  for (auto _ : state) {
    Memory m{file.data(), file.size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> pixels;
    if (setjmp(png_jmpbuf(png))) {
      state.SkipWithError("libpng failed");
    } else {
      png_set_read_fn(png, &m, [](png_structp p, png_bytep out, png_size_t n) {
        auto* mem = static_cast<Memory*>(png_get_io_ptr(p));
        // png_error does not return: with 10 bytes left and 12 asked for, the copy is never
        // reached.
        if (mem->size - mem->pos < n) png_error(p, "Read error");
        std::memcpy(out, mem->data + mem->pos, n);
        mem->pos += n;
      });
      png_read_info(png, info);
      const size_t rowBytes = png_get_rowbytes(png, info);
      const png_uint_32 h = png_get_image_height(png, info);
      pixels.resize(rowBytes * h);
      std::vector<png_bytep> rows(h);
      // The rows share one block: at 4096 bytes a row, row 2 starts at byte 8192.
      for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + y * rowBytes;
      png_read_image(png, rows.data());
      benchmark::DoNotOptimize(pixels.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024 * 4);
}

// `mgr` must stay the first member, since error_exit casts the jpeg_error_mgr pointer back to
// JpegError.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void BM_PlainLibjpeg(benchmark::State& state) {
  const std::vector<uint8_t>& file = JpegFile();
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    // Replaces libjpeg's default handler, which would end the process.
    err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    std::vector<uint8_t> pixels;
    if (setjmp(err.jump)) {
      state.SkipWithError("libjpeg failed");
    } else {
      jpeg_create_decompress(&cinfo);
      jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
      jpeg_read_header(&cinfo, TRUE);
      jpeg_start_decompress(&cinfo);
      // The output size is only settled once jpeg_start_decompress has run.
      const size_t rowBytes = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
      pixels.resize(rowBytes * cinfo.output_height);
      // jpeg_read_scanlines advances output_scanline, which is both loop counter and row index;
      // jpeg_finish_decompress needs every row read first.
      while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + cinfo.output_scanline * rowBytes;
        jpeg_read_scanlines(&cinfo, &row, 1);
      }
      jpeg_finish_decompress(&cinfo);
      benchmark::DoNotOptimize(pixels.data());
    }
    jpeg_destroy_decompress(&cinfo);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024 * 3);
}

}  // namespace

// Each plain decode is registered just ahead of its engine counterpart, so the two results print
// next to each other.
BENCHMARK(BM_PlainLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
