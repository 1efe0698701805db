#pragma once
// Graphics diagnostics: the statistics dump behind the typed word "grdbgout", and the frame-rate
// counter that grEndFrame draws while [engine] "ShowFPS" is set.
//
// The dump lists every sprite of the sprite library (loading it first) and every texture of the
// texture library in the engine log, writes each texture to "NNN.tga" (the last three digits of
// its index: later files overwrite earlier ones) in the user's local folder, and ends with the
// eight device-call counters. grEndFrame resets the counters at every frame end; nothing counts
// into them, so they read 0, as they always have.
//
// The frame-rate meter counts frames between readings of the engine clock; after more than 100
// frames it shows their rate, in seven-segment digits at the screen's top-left corner, and starts
// counting again. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

// The eight device-call counters of the dump.
struct GrStatistics {
  int32_t setMaterial = 0;
  int32_t setTexture = 0;
  int32_t setRenderState = 0;
  int32_t setTextureStageState = 0;
  int32_t setVertexShader = 0;
  int32_t drawPrimitive = 0;
  int32_t numberPolygon = 0;
  int32_t numberVertex = 0;
};
GrStatistics& grStatistics();
void grResetStatistics();

// The frame-rate meter: the last clock reading (ms, 0 before the first), the frames and
// milliseconds of the current measurement, and the rate shown (0 until a measurement ends).
struct GrFrameRateMeter {
  float lastTime = 0;
  int32_t frames = 0;
  float elapsed = 0;
  float shown = 0;
};
GrFrameRateMeter& grFrameRateMeter();

// Writes the sprites, the textures (and their files) and the counters to the log.
void grDumpStatistics();
// The name of a texture's dump file: "%d%d%d.tga" of the index's last three digits.
std::string grDumpFileName(int index);
// Updates the meter and, once it has a rate, draws it at (10, 10). grEndFrame calls it when
// "ShowFPS" is set.
void grDrawFrameRate();
// Draws a text as seven-segment characters in game coordinates: each character a translucent black
// cell (w x h with a margin m around it) with its segments as double lines of the colour; the next
// character starts w + m to the right. Digits, ',', '.' and space have their own segments; any
// other character lights all of them.
void grDrawSegmentText(std::string_view text, int x, int y, int w, int h, int m, uint32_t colour);
// The segment set of a character: bits 1 top, 2 upper left, 4 upper right, 8 middle, 16 lower left,
// 32 lower right, 64 bottom, 128 dot.
uint8_t grSegmentsOf(char c);
