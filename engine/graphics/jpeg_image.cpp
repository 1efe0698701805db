// JPEG files through libjpeg: decoded from a memory buffer scan line by scan line into RGB (grey
// pictures too); sized by walking the markers to the frame header (jpeg_size_probe.h).

#include <algorithm>

// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "engine/graphics/image_file.h"
#include "engine/graphics/jpeg_size_probe.h"

namespace {

constexpr size_t kProbeChunk = 4096;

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
  JpegSizeProbe probe;
  JpegSizeProbe::Result result = JpegSizeProbe::Result::More;
  const bool opened = imgReadFileChunks(name, kProbeChunk, [&](const uint8_t* data, size_t size) {
    result = probe.Feed(data, size);
    return result == JpegSizeProbe::Result::More;
  });
  if (!opened || result != JpegSizeProbe::Result::Found) return false;
  width = probe.width;
  height = probe.height;
  return true;
}

JpegSizeProbe::Result JpegSizeProbe::Feed(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    switch (step_) {
      case Step::Start:  // the start-of-image marker, FF D8
        if (b != 0xFF) return Result::NotFound;
        step_ = Step::StartCode;
        break;
      case Step::StartCode:
        if (b != 0xD8) return Result::NotFound;
        step_ = Step::Marker;
        break;
      case Step::Marker:  // stray bytes before a marker are passed, as the decoder does
        if (b == 0xFF) step_ = Step::Code;
        break;
      case Step::Code:
        if (b == 0xFF) break;  // a fill byte
        if (b == 0x00 || b == 0x01 || (b >= 0xD0 && b <= 0xD8)) {
          step_ = Step::Marker;  // not a marker, or one without a segment
          break;
        }
        if (b == 0xD9 || b == 0xDA) return Result::NotFound;  // the end, or a scan before any frame
        // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
        frame_ = b >= 0xC0 && b <= 0xCF && b != 0xC4 && b != 0xC8 && b != 0xCC;
        step_ = Step::Length;
        count_ = value_ = 0;
        break;
      case Step::Length:
        value_ = value_ << 8 | b;
        if (++count_ < 2) break;
        if (value_ < 2 || (frame_ && value_ < 2 + sizeof fields_)) return Result::NotFound;
        count_ = frame_ ? 0 : value_ - 2;
        step_ = frame_ ? Step::Frame : count_ > 0 ? Step::Skip : Step::Marker;
        break;
      case Step::Skip: {
        const size_t n = std::min<size_t>(count_, size - i);
        i += n - 1;
        count_ -= static_cast<uint32_t>(n);
        if (count_ == 0) step_ = Step::Marker;
        break;
      }
      case Step::Frame:
        fields_[count_++] = b;
        if (count_ < sizeof fields_) break;
        height = fields_[1] << 8 | fields_[2];
        width = fields_[3] << 8 | fields_[4];
        return width > 0 && height > 0 ? Result::Found : Result::NotFound;
    }
  }
  return Result::More;
}
