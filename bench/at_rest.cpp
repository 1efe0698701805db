// The game at rest, its levels and its first frame, whole-process, on the real OpenGL device: run by
// bench/at_rest.sh, bench/level_fill.sh and bench/first_frame.sh (under Xvfb), not by Google
// Benchmark.
//
//   bench_at_rest menu 10     the main menu left still (a first profile named 1 s in): after 3 s,
//                             the process CPU over 10 s
//   bench_at_rest level 10    the same on level -3 of the sample
//   bench_at_rest start 10    the same on the start screen, map 10 on the world map, paused 10 on
//                             level -3 with its pause menu open (Escape pressed 1.5 s in)
//   bench_at_rest levels 5    every level of the sample in turn, each measured 5 s after 3 s (only
//                             the levels KQ_LEVELS lists when it is set: KQ_LEVELS=1,3,8); with
//                             KQ_IN_PLAY=1 each level in play: the speech windows it opens with
//                             skipped by a press on their skip button, as a player skips them, and
//                             the 3 s counted from when the last has gone
//   bench_at_rest first       the wall clock (CLOCK_REALTIME, ms) when the first frame is presented
//
// With KQ_DRAW_ALL=1 in the environment the quad draws keep the quads that cannot show (beyond the
// clip, or of alpha 0 where that changes nothing, or under the HUD's opaque panels): the fill as it
// was before they were left out.
// With KQ_DRAW_ALWAYS=1 every frame is drawn and presented, changed or not (as the tests run the
// game): the game at rest as it was before frames were probed. With KQ_DRAW_WHOLE=1 a frame that
// changed is drawn and presented whole: the game at rest as it was before only the damage of a
// frame was drawn and presented.
//
// It runs from the sample tree (the current folder), as the game does, with the user's folders
// wherever XDG_DATA_HOME and XDG_STATE_HOME point. It prints one line per screen measured: "cpu
// <percent of a core, all threads> main <percent of a core, the main thread alone> fps <frames a
// second, counting the frames drawn and presented> draws/frame <n> screens/frame <the back
// buffer's pixels the draws cover, over its size> targets/frame <the same for render targets, in back
// buffers> copies/frame <the pixels the device copied to present, in back buffers>", then "server <percent of a core>" where KQ_AT_REST_SERVER names the X server's pid, after "level <n>" in the levels
// mode, or "first_frame_ms <realtime>". The difference between cpu and main is the sound's thread
// and the driver's: with a software OpenGL driver, its rasteriser's threads filling the pixels.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app_events.h"
#include "engine/app/app_main.h"
#include "engine/graphics/frame_probe.h"
#include "engine/platform/gfx.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"
#include "game/characters/npc_dialog.h"
#include "game/level/level.h"
#include "presentation/quad_batcher.h"

namespace {

enum class Mode { Menu, Level, Levels, First, Start, Map, Paused };

Mode g_mode = Mode::Menu;
double g_seconds = 10.0;
bool g_inPlay = false;  // KQ_IN_PLAY=1: the levels measured in play
constexpr double kSettle = 3.0;  // seconds for the screen to come and its fades to end
constexpr double kStartSettle = 6.0;  // the start screen's loading bar fills over its first 5 s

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

// The CPU seconds of the X server whose process KQ_AT_REST_SERVER names (its pid), from its
// /proc/PID/stat; -1 when none is named or it cannot be read.
double ServerCpu() {
  const char* pid = std::getenv("KQ_AT_REST_SERVER");
  if (!pid || !*pid) return -1.0;
  std::FILE* f = std::fopen(("/proc/" + std::string(pid) + "/stat").c_str(), "r");
  if (!f) return -1.0;
  char line[1024] = {};
  const size_t n = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  line[n] = 0;
  const char* p = std::strrchr(line, ')');  // the command may hold spaces; the fields follow it
  unsigned long utime = 0, stime = 0;
  if (!p || std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
    return -1.0;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The sample's levels, in number order, from the files of its layouts; only those KQ_LEVELS lists
// (numbers apart by commas) when it is set.
std::vector<int> SampleLevels() {
  std::vector<int> wanted;
  if (const char* list = std::getenv("KQ_LEVELS")) {
    for (const char* p = list; *p;) {
      char* end = nullptr;
      const long n = std::strtol(p, &end, 10);
      if (end == p) {
        ++p;
        continue;
      }
      wanted.push_back(static_cast<int>(n));
      p = end;
    }
  }
  std::vector<int> levels;
  for (const auto& entry : std::filesystem::directory_iterator("data/settings/levels")) {
    const std::string name = entry.path().filename().string();
    int n = 0;
    if (std::sscanf(name.c_str(), "level_%d.bin.xml", &n) == 1 && name.rfind("level_metadata", 0) != 0 &&
        (wanted.empty() || std::find(wanted.begin(), wanted.end(), n) != wanted.end()))
      levels.push_back(n);
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

// One screen measured: asked for, left to settle, then its frames counted for g_seconds. True when
// its line is printed.
struct Measure {
  double start = 0.0, measureFrom = 0.0, cpuFrom = 0.0, mainFrom = 0.0, serverFrom = -1.0;
  long frames = 0;  // drawn and presented (a frame the probe found unchanged draws nothing)
  gfx::FillStats fill;

  bool Step(double now) {
    if (measureFrom == 0.0) {
      if (now - start < (g_mode == Mode::Start ? kStartSettle : kSettle)) return false;
      measureFrom = now;
      cpuFrom = ProcessCpu();
      mainFrom = MainThreadCpu();
      serverFrom = ServerCpu();
      gfx::SetFillCounting(true);
      gfx::TakeFillStats();
      return false;
    }
    const gfx::FillStats frame = gfx::TakeFillStats();
    if (frame.draws > 0) ++frames;
    fill.draws += frame.draws;
    fill.backBufferPixels += frame.backBufferPixels;
    fill.targetPixels += frame.targetPixels;
    fill.copiedPixels += frame.copiedPixels;
    fill.backBufferWidth = frame.backBufferWidth;
    fill.backBufferHeight = frame.backBufferHeight;
    if (now - measureFrom < g_seconds) return false;
    const double wall = now - measureFrom;
    gfx::SetFillCounting(false);
    const double screen = std::max(1.0, static_cast<double>(fill.backBufferWidth) * fill.backBufferHeight);
    const auto perFrame = [&](double v) { return v / static_cast<double>(std::max(1L, frames)); };
    std::printf("cpu %.1f main %.1f fps %.1f draws/frame %.0f screens/frame %.2f targets/frame %.2f copies/frame %.2f",
                100.0 * (ProcessCpu() - cpuFrom) / wall, 100.0 * (MainThreadCpu() - mainFrom) / wall,
                static_cast<double>(frames) / wall, perFrame(static_cast<double>(fill.draws)),
                perFrame(fill.backBufferPixels) / screen, perFrame(fill.targetPixels) / screen,
                perFrame(fill.copiedPixels) / screen);
    const double server = ServerCpu();
    if (serverFrom >= 0.0 && server >= 0.0) std::printf(" server %.1f", 100.0 * (server - serverFrom) / wall);
    std::printf("\n");
    std::fflush(stdout);
    return true;
  }
};

// In play: a speech window that holds the level is skipped as a player skips it, the pointer moved
// onto its skip button in one frame and pressed there in the next, once the window has come in
// full. True while a speech window (or the level's opening fade) is still there.
bool SkipSpeech() {
  Game::Level* level = Game::Level::Played();
  if (!level || Game::gGame->currentScreen.Get() != level || Game::gGame->fade >= 0.0f) return true;
  static Game::NPCDialog* aimed = nullptr;
  for (const Handle<Game::GameObject>& object : level->objects) {
    auto* window = dynamic_cast<Game::NPCDialog*>(object.Get());
    if (!window) continue;
    if (window->Appear == 1.0f && !window->closing && window->skipButton) {
      const Game::GameObject& button = *window->skipButton;
      const int x = static_cast<int>(button.x + button.width / 2.0f) + (g_wideMode ? g_wideOffset : 0);
      const int y = static_cast<int>(button.y + button.height / 2.0f);
      Game::OnWindowMessage(appevent::kMove, 0, appPackPosition(x, y));
      if (aimed == window) {
        Game::OnWindowMessage(appevent::kPress, appevent::kLeftButton, appPackPosition(x, y));
        Game::OnWindowMessage(appevent::kRelease, appevent::kLeftButton, appPackPosition(x, y));
        aimed = nullptr;
      } else {
        aimed = window;
      }
    }
    return true;
  }
  aimed = nullptr;
  return false;
}

int Frame() {
  static Measure measure;
  static std::vector<int> levels;
  static size_t next = 0;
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
  if (!asked) {
    if (!Game::gGame) return 0;
    asked = true;
    measure = Measure{};
    measure.start = now;
    if (g_mode == Mode::Levels) {
      if (levels.empty()) levels = SampleLevels();
      if (next >= levels.size()) return 1;
      std::printf("level %d ", levels[next]);
      Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase + levels[next]);
    } else {
      // The map comes from the menu once a profile is named (below).
      const int32_t screen = g_mode == Mode::Start                        ? Game::ScreenId::StartScreen
                             : g_mode == Mode::Menu || g_mode == Mode::Map ? Game::ScreenId::MainMenu
                                                                           : Game::ScreenId::LevelScreenBase - 3;
      Game::gGame->RequestScreen(screen);
    }
    return 0;
  }
  // The pointer is put in the top-left corner, off every control: Xvfb starts it at the screen's
  // centre, where it would hover a button of the menu and keep its highlight moving.
  static bool pointerAside = false;
  if (!pointerAside && g_mode != Mode::Levels) {
    pointerAside = true;
    Game::OnWindowMessage(appevent::kMove, 0, 1 | (1 << 16));
  }
  // A first run's menu asks for a profile's name, its caret blinking: a name is typed and taken.
  static bool named = false;
  if ((g_mode == Mode::Menu || g_mode == Mode::Map) && !named && now - measure.start > 1.0) {
    named = true;
    for (const char c : std::string("Rest")) Game::OnWindowMessage(appevent::kChar, c, 0);
    constexpr int32_t kEnter = 13;
    Game::OnWindowMessage(appevent::kPress, kEnter, 0);
    Game::OnWindowMessage(appevent::kRelease, kEnter, 0);
  }
  static bool toMap = false;
  if (g_mode == Mode::Map && named && !toMap && now - measure.start > 1.5) {
    toMap = true;
    Game::gGame->RequestScreen(Game::ScreenId::Map);
    measure.start = now;  // settled from here
  }
  static bool paused = false;
  if (g_mode == Mode::Paused && !paused && now - measure.start > 1.5) {
    paused = true;
    constexpr int32_t kEscape = 27;
    Game::OnWindowMessage(appevent::kPress, kEscape, 0);
    Game::OnWindowMessage(appevent::kRelease, kEscape, 0);
  }
  if (g_mode == Mode::Levels && g_inPlay && SkipSpeech()) {
    // Settled from when nothing holds the level; a speech that comes later starts the count again.
    if (measure.measureFrom != 0.0) gfx::SetFillCounting(false);
    measure = Measure{};
    measure.start = now;
    return 0;
  }
  if (!measure.Step(now)) return 0;
  if (g_mode != Mode::Levels) return 1;
  asked = false;
  ++next;
  return next >= levels.size() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "level") == 0) g_mode = Mode::Level;
  if (argc > 1 && std::strcmp(argv[1], "levels") == 0) g_mode = Mode::Levels;
  if (argc > 1 && std::strcmp(argv[1], "first") == 0) g_mode = Mode::First;
  if (argc > 1 && std::strcmp(argv[1], "start") == 0) g_mode = Mode::Start;
  if (argc > 1 && std::strcmp(argv[1], "map") == 0) g_mode = Mode::Map;
  if (argc > 1 && std::strcmp(argv[1], "paused") == 0) g_mode = Mode::Paused;
  if (argc > 2) g_seconds = std::atof(argv[2]);
  const auto on = [](const char* name) {
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
  };
  if (on("KQ_DRAW_ALL")) QuadBatcher::skipHidden = QuadBatcher::leaveOutCovered = false;
  g_inPlay = on("KQ_IN_PLAY");
  Game::SetDrawOnlyChanges(!on("KQ_DRAW_ALWAYS"));
  grSetPartRedraw(!on("KQ_DRAW_WHOLE"));
  GameRoutines routines = Game::GameRoutinesForEngine();
  routines.frame = &Frame;
  return appMain(routines, "bench-at-rest");
}
