// "naturalcubicspline" documents: any bytes, read as binary XML when they start with "BIN", else as
// XML text, into a spline. Bad input (a value of the wrong kind, a granularity out of range, too
// many points, a broken document) ends in GameError or a log line with the spline unchanged, never
// in a crash; whatever is read is then queried along its whole length.
#include <cstddef>
#include <cstdint>

#include "data/xml_bin_reader.h"
#include "fuzz/quiet_log.h"
#include "game/effects/spline.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  Handle<Game::Spline> spline = Create<Game::Spline>();
  try {
    XmlBinReader reader;
    reader.LoadMemory(data, size, "fuzz");
    spline->ReadDocument(reader);
  } catch (const GameError&) {
  }
  const float total = spline->TotalLength();
  for (int32_t i = -1; i <= 8; ++i) (void)spline->PointAtDistance(total * static_cast<float>(i) / 7.0f);
  (void)spline->LengthToPoint(spline->SegmentCount());
  Handle<Game::Spline> copy = Game::Spline::CreateCopy(spline);
  copy->AppendPoint(0, 0);
  return 0;
}
