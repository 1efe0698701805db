#pragma once
// The fixture of the frame probe's tests: the recording device at 1024 x 768 and a 64 x 64 render
// target for frames to draw into; a probe a test leaves open is ended with it.

#include <gtest/gtest.h>

#include "engine/graphics/frame_probe.h"
#include "engine/graphics/render_batch.h"
#include "tests/support/gr_test_support.h"

namespace gr_test {

class ProbedRecording : public RecordingGraphics {
 protected:
  void StartWithTarget(const gfx::RecordingConfig& config) {
    ASSERT_EQ(Start(config, 1024, 768, 0), kGrInitOk);
    target = grCreateRenderTarget(64, 64);
    ASSERT_NE(target, nullptr);
  }
  void TearDown() override {
    if (grProbing()) grEndProbe();
    grReleaseRenderTarget(target);
    RecordingGraphics::TearDown();
  }

  CRenderTarget* target = nullptr;
};

}  // namespace gr_test
