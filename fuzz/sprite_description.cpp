// The frame-description reader over arbitrary bytes: the tag reader, the positional reading of
// frames and parts, and the page paths the loader would open.
#include <cstddef>
#include <cstdint>

#include "engine/graphics/sprite_description.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  GrSpriteDescription d;
  if (!grParseSpriteDescription(std::vector<uint8_t>(data, data + size), &d)) return 0;
  (void)d.Period();
  for (const auto& frame : d.frames) {
    for (const GrDescribedPart& p : frame) (void)grDescriptionPagePath("data\\sprites\\tree.png", p.page, d.multiPage);
  }
  return 0;
}
