/*
 * Gives the graphics tests a real window, device parameters and PNG output. GlWindow keeps a null
 * pointer when the window cannot be made, which ok() reports, and its destructor closes the window
 * and then video. WritePng turns read-back ARGB pixels into a file, usually at a path from
 * OutputPath.
 */
#include "tests/support/gfx_test_support.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/sys_window.h"
#include "tests/support/test_support.h"

namespace gfx_test {

GlWindow::GlWindow(int width, int height) {
  SysWindowDesc desc;
  desc.title = "test";
  desc.clientWidth = width;
  desc.clientHeight = height;
  if (sysCreateWindow(desc)) window_ = gfxGetMainWindow();
}

GlWindow::~GlWindow() {
  sysDestroyWindow();
  sysVideoDone();
}

gfx::PresentParameters WindowedParams(gfx::Window* window, int width, int height) {
  gfx::PresentParameters pp;
  pp.backBufferWidth = static_cast<uint32_t>(width);
  pp.backBufferHeight = static_cast<uint32_t>(height);
  pp.backBufferFormat = gfx::FMT_X8R8G8B8;
  pp.deviceWindow = window;
  pp.windowed = true;
  return pp;
}

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint32_t>& argb) {
  // The cast comes before the multiplication, so the product is formed in size_t, not int. Pixels
  // beyond width * height are ignored.
  if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height) return false;
  std::error_code ec;
  // With `ec` a failure here does not throw; fopen then fails and gives the false result.
  std::filesystem::create_directories(path.parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  // libpng reports an error by jumping back here with a non-zero value, which skips the block and
  // leaves `ok` false. `row` is made before this point, so the jump passes over no destructor.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint32_t c = argb[static_cast<size_t>(y) * width + x];
        // PNG wants the bytes as R, G, B, A whatever the host's byte order: 0x80FF4020 is written
        // as FF 40 20 80.
        row[x * 4 + 0] = static_cast<uint8_t>(c >> 16);
        row[x * 4 + 1] = static_cast<uint8_t>(c >> 8);
        row[x * 4 + 2] = static_cast<uint8_t>(c);
        row[x * 4 + 3] = static_cast<uint8_t>(c >> 24);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  // Reached after success and after a libpng error alike, so the structs and the file are released
  // on both paths.
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return ok;
}

std::filesystem::path OutputPath(const std::string& name) {
  return testing_support::BinaryDir() / "test_output" / (name + ".png");
}

}  // namespace gfx_test
