// Entry point of every test program: the headless environment, then GoogleTest.
#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // The same switches the test command sets, so a test program started by hand is headless too.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("LP_NUM_THREADS", "2", 0);
  ::setenv("KQ_HEADLESS", "1", 0);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
