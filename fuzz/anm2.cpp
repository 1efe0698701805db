// The keyframe-animation reader over arbitrary bytes: the ".anm2" records, channels and child
// nodes, then the track-list reader over the same bytes. What loads is instantiated, timed and
// evaluated as a comic would be (with an engine that draws nothing).
#include <cstdint>
#include <cstdlib>

#include "fuzz/quiet_log.h"
#include "presentation/anm2_engine_testing.h"
#include "presentation/anm2_node.h"
#include "presentation/keyframe_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  static Anm2Engine nothing;  // loads and draws nothing, looks nothing up
  anm2SetEngine(&nothing);

  N_Animation root(1);
  Anm2Stream in(data, size, "fuzz.anm2");
  root.Load("fuzz.anm2", &in, true, "");
  uint32_t state = 12345;
  root.Instantiate(&state);
  const float end = root.ComputeEndTime();
  for (const float t : {0.0f, 0.5f, end * 0.5f, end, end + 1.0f}) root.Draw(t, 512, 384, 1.0f, 1.0f, 0.0f);

  PtrList<PlayTrack> tracks;
  Anm2Stream list(data, size, "fuzz.apl");
  try {
    ReadPlayTracks(list, tracks);
  } catch (const Anm2ReadError&) {
  }
  tracks.DeleteAll();
  return 0;
}
