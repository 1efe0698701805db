// The game at rest and its first frame, whole-process, on the real OpenGL device: run by
// bench/at_rest.sh and bench/first_frame.sh (under Xvfb), not by Google Benchmark.
//
//   bench_at_rest menu 10     the main menu left still: after 3 s, the process CPU over 10 s
//   bench_at_rest level 10    the same on level -3 of the sample
//   bench_at_rest first       the wall clock (CLOCK_REALTIME, ms) when the first frame is presented
//
// It runs from the sample tree (the current folder), as the game does, with the user's folders
// wherever XDG_DATA_HOME and XDG_STATE_HOME point. It prints one line: "cpu <percent of a core,
// all threads> main <percent of a core, the main thread alone> fps <frames a second> quads/frame
// <n> screens/frame <the quads' area in 1024 x 768 screens>" or "first_frame_ms <realtime>". The
// difference between cpu and main is the sound's thread and the driver's: with a software
// OpenGL driver, its rasteriser's threads filling the pixels.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/app/app_main.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"
#include "presentation/quad_batcher_testing.h"

namespace {

enum class Mode { Menu, Level, First };

Mode g_mode = Mode::Menu;

// The quads asked for and their area, summed over the measured frames: what the driver fills.
class Fill final : public QuadObserver {
 public:
  void OnQuad(const DrawnQuad& quad) override {
    ++quads;
    area += static_cast<double>(quad.rect.width) * static_cast<double>(quad.rect.height);
  }
  long quads = 0;
  double area = 0.0;
};
Fill g_fill;
double g_seconds = 10.0;
constexpr double kSettle = 3.0;  // seconds for the screen to come and its fades to end

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double MainThreadCpu() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ProcessCpu() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int Frame() {
  static double start = 0.0, measureFrom = 0.0, cpuFrom = 0.0, mainFrom = 0.0;
  static long frames = 0;
  static bool asked = false;
  Game::GameFrame();
  const double now = Now();
  if (g_mode == Mode::First) {
    if (!Game::gAppState->hasStepped) return 0;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::printf("first_frame_ms %.3f\n", static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6);
    return 1;
  }
  if (start == 0.0) start = now;
  if (!asked && Game::gGame) {
    Game::gGame->RequestScreen(g_mode == Mode::Level ? Game::ScreenId::LevelScreenBase - 3 : Game::ScreenId::MainMenu);
    asked = true;
  }
  if (measureFrom == 0.0) {
    if (now - start < kSettle) return 0;
    measureFrom = now;
    cpuFrom = ProcessCpu();
    mainFrom = MainThreadCpu();
    SetQuadObserver(&g_fill);
    return 0;
  }
  ++frames;
  if (now - measureFrom < g_seconds) return 0;
  const double wall = now - measureFrom;
  SetQuadObserver(nullptr);
  std::printf("cpu %.1f main %.1f fps %.1f quads/frame %.0f screens/frame %.2f\n",
              100.0 * (ProcessCpu() - cpuFrom) / wall, 100.0 * (MainThreadCpu() - mainFrom) / wall,
              static_cast<double>(frames) / wall, static_cast<double>(g_fill.quads) / static_cast<double>(frames),
              g_fill.area / (1024.0 * 768.0) / static_cast<double>(frames));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "level") == 0) g_mode = Mode::Level;
  if (argc > 1 && std::strcmp(argv[1], "first") == 0) g_mode = Mode::First;
  if (argc > 2) g_seconds = std::atof(argv[2]);
  GameRoutines routines = Game::GameRoutinesForEngine();
  routines.frame = &Frame;
  return appMain(routines, "bench-at-rest");
}
