// JPEG files through libjpeg: decoded from a memory buffer scan line by scan line into RGB (grey
// pictures too); sized by stb_image from the start of the file.

#include <stb_image.h>

// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "engine/graphics/image_file.h"

namespace {

constexpr size_t kProbeBytes = 2048;

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool warned;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings (a file cut short, a corrupt segment) keep decoding; the first one is kept for the log.
void OnMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  if (level < 0 && !err->warned) {
    err->warned = true;
    (*cinfo->err->format_message)(cinfo, err->message);
  }
}

}  // namespace

int cJPGImage::LoadMemory(std::vector<uint8_t> file) {
  FreePixels();
  flags = 0;
  if (file.empty()) return Refuse("empty file");
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = OnMessage;
  err.warned = false;
  err.message[0] = '\0';
  // Only `cinfo`, `err` and members are used after a jump back; they live in memory throughout.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    FreePixels();
    width = height = bitsPerPixel = rowBytes = 0;
    return Refuse("%s", err.message);
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&cinfo);
    return Refuse("CMYK pictures are not read");
  }
  if (!CheckSize(cinfo.image_width, cinfo.image_height, 3)) {
    jpeg_destroy_decompress(&cinfo);
    return 1;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const int components = cinfo.output_components;
  rowBytes = static_cast<int32_t>(cinfo.output_width) * components;
  uint8_t* rows = AllocatePixels(static_cast<size_t>(rowBytes) * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rows + static_cast<size_t>(cinfo.output_scanline) * rowBytes;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  width = static_cast<int32_t>(cinfo.output_width);
  height = static_cast<int32_t>(cinfo.output_height);
  bitsPerPixel = 8 * components;
  jpeg_abort_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (err.warned) Report("decoded with a warning: %s", err.message);
  pixelOrderBgr_ = false;
  SetRows(rows, static_cast<size_t>(rowBytes), false);
  return 0;
}

bool cJPGImage::ReadSize(std::string_view name) {
  std::vector<uint8_t> start;
  if (!imgReadFileStart(name, kProbeBytes, start) || start.empty()) return false;
  int w = 0, h = 0, components = 0;
  if (!stbi_info_from_memory(start.data(), static_cast<int>(start.size()), &w, &h, &components)) {
    return false;
  }
  width = w;
  height = h;
  return true;
}
