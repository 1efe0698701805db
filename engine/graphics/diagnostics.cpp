/*
 * Writes the sprite and texture libraries to the log and to image files, and measures and draws
 * the frame rate. The counters and the meter are single objects in this file, handed out by
 * reference, so callers change the same state that the dump and the drawing read. grDrawFrameRate
 * has to run once per frame, because each call counts as one frame; its text goes through
 * grDrawSegmentText, which asks grSegmentsOf which lines to draw for each character.
 */
#include "engine/graphics/diagnostics.h"

#include <cstdio>

#include "engine/app/window.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture_lib.h"
#include "engine/platform/sys_folders.h"
#include "runtime/log.h"

namespace {

GrStatistics g_statistics;
GrFrameRateMeter g_meter;

constexpr uint32_t kCellColour = 0xB4000000u;  // translucent black

}  // namespace

GrStatistics& grStatistics() { return g_statistics; }

// Assigns in place, so references obtained from grStatistics stay valid.
void grResetStatistics() { g_statistics = GrStatistics{}; }

GrFrameRateMeter& grFrameRateMeter() { return g_meter; }

std::string grDumpFileName(int index) {
  // Index 7 gives "007.tga" and index 1234 gives "234.tga". The unsigned value keeps each digit
  // within 0 to 9.
  const unsigned n = static_cast<unsigned>(index);
  char name[16];
  std::snprintf(name, sizeof name, "%u%u%u.tga", n / 100 % 10, n / 10 % 10, n % 10);
  return name;
}

void grDumpStatistics() {
  int index = 0;
  for (CBaseSprite* sprite : SpriteLib.Objects()) {
    // Loading comes before the log line, which prints the sprite's size and frame count.
    sprite->EnsureLoaded();
    kqLog("gr", "Sprite[%d]: %dx%dx%d   %s", index++, sprite->width, sprite->height, grGetSpriteFrameCount(sprite),
          sprite->fileName.c_str());
  }
  // The texture files go to the user's local folder, never to wherever the game was started from.
  std::string folder = sysGetUserFolder(SysUserFolder::Local);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const GrPixelFormat* opaque = grGetPixelFormat(false, false);
  index = 0;
  for (CBaseTexture* texture : TextureLib.Objects()) {
    // Formats are compared by address: only the very object grGetPixelFormat(false, false) returns
    // counts as RGB, and any other format is logged as RGBA.
    const char* kind = !texture->format ? "UNK" : (texture->format == opaque ? "RGB" : "RGBA");
    kqLog("gr", "TextureLib[%d]: %dx%d %s", index, texture->width, texture->height, kind);
    // Without a user folder the textures are still logged, but no files are written.
    if (!folder.empty()) texture->Dump(folder + grDumpFileName(index));
    ++index;
  }
  const GrStatistics& s = g_statistics;
  kqLog("gr", "STATISTICS:");
  kqLog("gr", "SetMaterial = %d", s.setMaterial);
  kqLog("gr", "SetTexture = %d", s.setTexture);
  kqLog("gr", "SetRenderState = %d", s.setRenderState);
  kqLog("gr", "SetTextureStageState = %d", s.setTextureStageState);
  kqLog("gr", "SetVertexShader = %d", s.setVertexShader);
  kqLog("gr", "DrawPrimitive = %d", s.drawPrimitive);
  kqLog("gr", "NumberPolygon = %d", s.numberPolygon);
  kqLog("gr", "NumberVertex = %d", s.numberVertex);
}

void grDrawFrameRate() {
  GrFrameRateMeter& m = g_meter;
  const float now = appGetTime();
  // The first call only stores the clock, as there is no earlier reading to measure from.
  if (m.lastTime > 0) {
    ++m.frames;
    m.elapsed += now - m.lastTime;
  }
  m.lastTime = now;
  // A measurement of no time (a stopped clock) has no rate: it goes on until time passes.
  if (m.frames > 100 && m.elapsed > 0) {
    // The clock runs in milliseconds: 101 frames in 2020 ms give 101 / 2020 * 1000 = 50.0. This
    // value stays on screen until the next measurement ends.
    m.shown = static_cast<float>(m.frames) / m.elapsed * 1000.0f;
    m.frames = 0;
    m.elapsed = 0;
  }
  if (m.shown > 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(m.shown));
    grDrawSegmentText(text, 10, 10, 10, 20, 2, 0xFFFF00FFu);
  }
}

uint8_t grSegmentsOf(char c) {
  static constexpr uint8_t kDigits[10] = {119, 36, 93, 109, 46, 107, 123, 37, 127, 111};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  if (c == ',' || c == '.') return 128;
  if (c == ' ') return 0;
  // All bits set, so an unsupported character shows as a fully lit cell, dot included.
  return 255;
}

void grDrawSegmentText(std::string_view text, int x, int y, int w, int h, int m, uint32_t colour) {
  auto line = [colour](int x1, int y1, int x2, int y2) {
    grDrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), colour);
  };
  for (const char c : text) {
    grFillRect(static_cast<float>(x - m), static_cast<float>(y - m), static_cast<float>(x + w + m),
               static_cast<float>(y + h + m), kCellColour);
    const uint8_t segments = grSegmentsOf(c);
    // With y 10 and h 20 the middle is 20: the upper side lines run from 11 to 19 and the lower
    // ones from 21 to 29, leaving the corners to the horizontal segments.
    const int mid = y + h / 2;
    // Each segment is two lines: one on the cell's edge, one a pixel inside it.
    if (segments & 1) {  // top
      line(x + 1, y, x + w - 1, y);
      line(x + 2, y + 1, x + w - 2, y + 1);
    }
    if (segments & 2) {  // upper left
      line(x, y + 1, x, mid - 1);
      line(x + 1, y + 2, x + 1, mid - 2);
    }
    if (segments & 4) {  // upper right
      line(x + w, y + 1, x + w, mid - 1);
      line(x + w - 1, y + 2, x + w - 1, mid - 2);
    }
    if (segments & 8) {  // middle
      line(x + 1, mid, x + w - 1, mid);
      line(x + 2, mid + 1, x + w - 2, mid + 1);
    }
    if (segments & 16) {  // lower left
      line(x, mid + 1, x, y + h - 1);
      line(x + 1, mid + 2, x + 1, y + h - 2);
    }
    if (segments & 32) {  // lower right
      line(x + w, mid + 1, x + w, y + h - 1);
      line(x + w - 1, mid + 2, x + w - 1, y + h - 2);
    }
    if (segments & 64) {  // bottom
      line(x + 1, y + h, x + w - 1, y + h);
      line(x + 2, y + h - 1, x + w - 2, y + h - 1);
    }
    if (segments & 128) {  // dot
      line(x + w - 2, y + h, x + w, y + h);
      line(x + w - 2, y + h - 1, x + w, y + h - 1);
    }
    // With w 10 and m 2, characters starting at x 10 continue at 22 and 34.
    x += w + m;
  }
}
