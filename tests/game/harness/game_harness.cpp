/*
 * Runs the game inside the test process: a run is prepared on a copied tree, started, stepped
 * under a fake clock, stopped and undone. Prepare swaps the process-wide state (clock, random
 * seed, sound output, graphics backend, log sink) before the game starts, Boot or RunProgram
 * starts it, and Stop must come before Restore, which puts that state back and drops the folders.
 * A set env_ means that a run is prepared; started_ means that GameDone and appShutdown are still
 * due. Input calls the game's message routine directly, and the draw log is refilled by each
 * frame.
 */
#include "tests/game/harness/game_harness.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <typeinfo>

#include "data/directory_info_testing.h"
#include "data/metadata/metadata.h"
#include "data/metadata/metadata_views.h"
#include "engine/app/app_events.h"
#include "engine/app/app_main.h"
#include "engine/app/input.h"
#include "engine/app/input_testing.h"
#include "engine/app/log.h"
#include "engine/app/settings.h"
#include "engine/app/window.h"
#include "engine/app/window_state.h"
#include "engine/app/window_state_testing.h"
#include "engine/platform/gfx_recording.h"
#include "engine/platform/sys_time.h"
#include "engine/platform/sys_time_testing.h"
#include "engine/sound/sound_lib.h"
#include "engine/sound/sound_lib_testing.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/screen_registry.h"
#include "game/frontend/start_screen.h"
#include "presentation/resource_caches.h"
#include "runtime/curves.h"
#include "runtime/error.h"
#include "runtime/goal_kind_names.h"
#include "runtime/handle_table.h"
#include "runtime/log.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/test_support.h"
#include "tools/common/tool_files.h"

namespace game_test {

namespace {

// Goes into the value of a key event, on the press and the release alike.
constexpr int32_t kAltHeld = 1 << 29;

// The demangler returns a buffer from malloc, so the text is copied before free. On failure the
// raw name is returned, and freeing a null pointer does nothing.
std::string Demangled(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && readable ? readable : name;
  std::free(readable);
  return out;
}

// The image cache's name of a picture, or "".
std::string ImageName(const Image* picture) {
  if (!picture) return {};
  // The cache is keyed by name, so the way back from a picture to its name is a walk over its
  // entries, comparing addresses.
  for (int32_t i = 0; i < gImageCache->Count(); ++i) {
    const auto& entry = gImageCache->EntryAt(i);
    if (entry.value.Get() == picture) return std::string(entry.key.View());
  }
  return {};
}

// The mark counts only directly after the first ": ", where the subsystem's name ends; a mark
// further on in the text does not make the line an error.
bool IsErrorLine(const std::string& line) {
  const size_t colon = line.find(": ");
  return colon != std::string::npos && std::string_view(line).substr(colon + 2).starts_with(kLogErrorMark);
}

}  // namespace

// ---- DrawLog

void DrawLog::OnQuad(const DrawnQuad& quad) {
  // The name is looked up while the quad is being drawn, so a test can still read it if the
  // picture has left the cache by then.
  quads_.push_back(
      Quad{ImageName(quad.image), quad.image, quad.rect, quad.angle, quad.colour, quad.material, quad.pivot, quad.tex});
}

BootTo BootTo::Level(int32_t level) { return {level + 100}; }

// ---- The environment of one run

struct GameHarness::Environment {
  // Members are destroyed in reverse order, so the folders outlast the variable and the log
  // capture.
  testing_support::EngineEnv engine;  // program and user folders in a temporary folder
  testing_support::ScopedEnv headless{"KQ_HEADLESS", "1"};
  std::unique_ptr<testing_support::LogCapture> log;
};

GameHarness::GameHarness() = default;

// After a normal TearDown env_ is already null and nothing is left to do here.
GameHarness::~GameHarness() {
  if (env_) Restore();  // a test that ended by an exception inside Boot
}

void GameHarness::Prepare(const SampleTree& tree) {
  ASSERT_FALSE(env_) << "the game runs already";
  env_ = std::make_unique<Environment>();
  std::string error;
  ASSERT_TRUE(tree.WriteTo(env_->engine.program(), &error)) << error;
  // Written only once env_ exists, so that the user folder is the temporary one. The list is then
  // emptied, and a second run in the same test starts without these files.
  for (const auto& [name, bytes] : userFiles_) {
    ASSERT_TRUE(toolfiles::WriteFile(std::filesystem::path(appGetUserFolder()) / name, bytes, &error)) << error;
  }
  userFiles_.clear();
  appResetState();
  appResetInput();
  sysFakeClockEnable(kBootTick);
  HandleTable::Init();
  HandleTable::randomState = kBootTick;
  sndSetOutput(AudioOutput::Manual);
  gfx::UseRecordingBackend(gfx::RecordingConfig{});
  Game::gAppState.Reset();  // a new run: the first display mode applies at once
  ForgetDirectoryTree();
  // Notes which slots are in use before the game starts, so that CheckSurvivors blames the game
  // only for slots filled later. Slot 0 is left out in both loops.
  takenBefore_.assign(HandleTable::kSlotCount, 0);
  for (int32_t i = 1; i < HandleTable::kSlotCount; ++i) takenBefore_[i] = HandleTable::slots[i].block != nullptr;
  // The engine's sink first, so that its start-up keeps the capture (it installs its sink once).
  logInstallSink();
  env_->log = std::make_unique<testing_support::LogCapture>();
  SetQuadObserver(&drawLog_);
}

void GameHarness::Boot(const SampleTree& tree, BootTo to) {
  Prepare(tree);
  // A failed ASSERT in Prepare returns from Prepare alone, so the caller has to ask for the
  // failure itself.
  if (HasFatalFailure()) return;
  ASSERT_EQ(appCreateWindow(&Game::OnWindowMessage,
                            [](int32_t code, int32_t, int32_t) { return Game::OnWindowActivate(code); }),
            AppCreateResult::Ok);
  // Set before GameInit, so that a start that throws halfway is still followed by GameDone and
  // appShutdown in Stop.
  started_ = true;
  try {
    Game::GameInit();
  } catch (const GameError& e) {
    FAIL() << "the game did not start: " << e.what();
  }
  if (to.screen != 0) {
    Game::gGame->RequestScreen(to.screen);
    // A fade below 0 means that no fade is running. 60 steps of 17 ms allow 1.02 s of game time.
    RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the switch to the screen asked for");
  }
}

int GameHarness::RunProgram(const SampleTree& tree) {
  Prepare(tree);
  if (HasFatalFailure()) return -1;
  GameRoutines routines = Game::GameRoutinesForEngine();
  routines.frame = [] {
    Game::GameFrame();
    return 1;  // one frame, then the game asks to end
  };
  const std::string id = std::string("game-harness-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const int status = appMain(routines, id.c_str());
  // started_ is still false on this path, so Stop skips GameDone and appShutdown and only detaches
  // the watch and the observer and checks for survivors.
  Stop();
  return status;
}

void GameHarness::PutUserFile(std::string name, std::string bytes) {
  userFiles_.emplace_back(std::move(name), std::move(bytes));
}

// ---- Steps

void GameHarness::Step(int frames) {
  ASSERT_TRUE(started_ && Game::gGame) << "Boot first";
  for (int i = 0; i < frames; ++i) {
    // Cleared before each frame, so that Draws() holds the last frame and not a sum of several.
    drawLog_.Clear();
    sysFakeClockAdvance(kStepMs);
    Game::GameFrame();
    // The step time must have caught up with the clock just advanced. A mismatch leaves Step at
    // once, without the remaining frames or the watch.
    ASSERT_EQ(Game::gAppState->lastStepTime, sysGetTickCount()) << "frame " << i << " ran one fixed step";
    if (stepWatch_) stepWatch_();
  }
}

bool GameHarness::RunToFullStartScreen() {
  if (!RunUntil(
          [] { return Game::gGame->currentScreen->kind == Game::ScreenKind::Start && Game::gGame->fade < 0.0f; },
          700, "the start screen")) {
    return false;
  }
  // The kind alone does not prove the class, and a failed cast gives an empty handle; the && below
  // then returns false before start is used.
  const auto start = Handle<Game::StartScreen>::DynamicCast(Game::gGame->currentScreen);
  EXPECT_TRUE(start) << "the start screen is a StartScreen";
  return start && RunUntil([&] { return start->bar->Progress >= 1.0f; }, 300, "a full bar");
}

// The condition is asked before each step and once more after the last, so it may already hold
// without a step, and maxSteps = 0 is a plain check. A fatal failure, even one from earlier in the
// test, ends the wait after one step.
bool GameHarness::RunUntil(const std::function<bool()>& done, int maxSteps, std::string_view what) {
  for (int i = 0; i < maxSteps; ++i) {
    if (done()) return true;
    Step();
    if (HasFatalFailure()) return false;
  }
  if (done()) return true;
  std::ostringstream state;
  state << "gave up waiting for " << what << " after " << maxSteps << " steps";
  if (const Game::Game* game = Game::gGame) {
    state << "; screen " << (game->currentScreen ? Game::ScreenKindName(game->currentScreen->kind) : "none")
          << ", fade " << game->fade << ", screen asked for " << game->pendingScreen;
  }
  const std::vector<std::string> lines = LogLines();
  state << "; the last log lines:";
  // Starts at the tenth line from the end: 25 lines start at index 15. With ten or fewer it starts
  // at 0, since the unsigned subtraction would wrap.
  for (size_t i = lines.size() > 10 ? lines.size() - 10 : 0; i < lines.size(); ++i) state << "\n  " << lines[i];
  ADD_FAILURE() << state.str();
  return false;
}

// ---- Input

void GameHarness::Send(int32_t message, int32_t argument, int32_t value) {
  Game::OnWindowMessage(message, argument, value);
}

// Buttons and keys share the press and release events and the same argument; only the value
// differs, a packed position here and the Alt bit in Key.
void GameHarness::Press(int x, int y, int button) { Send(appevent::kPress, button, appPackPosition(x, y)); }

void GameHarness::Release(int x, int y, int button) { Send(appevent::kRelease, button, appPackPosition(x, y)); }

void GameHarness::Click(int x, int y, int button) {
  Press(x, y, button);
  Release(x, y, button);
}

void GameHarness::Move(int x, int y) { Send(appevent::kMove, 0, appPackPosition(x, y)); }

void GameHarness::Wheel(int delta) {
  // The delta travels in the upper 16 bits: 120 becomes 0x00780000 and -120 becomes 0xFF880000.
  // The shift is done unsigned so that negative deltas keep their bit pattern.
  Send(appevent::kWheel, static_cast<int32_t>(static_cast<uint32_t>(delta) << 16), 0);
}

// Sends no character event, so text for an entry field has to go through Type.
void GameHarness::Key(int32_t code, bool alt) {
  Send(appevent::kPress, code, alt ? kAltHeld : 0);
  Send(appevent::kRelease, code, alt ? kAltHeld : 0);
}

void GameHarness::Type(std::u16string_view text) {
  // One event per UTF-16 unit, so a character outside the basic plane arrives as two.
  for (const char16_t unit : text) Send(appevent::kChar, unit, 0);
}

// ---- What the game said

std::vector<std::string> GameHarness::LogLines() const {
  return env_ && env_->log ? env_->log->Lines() : std::vector<std::string>{};
}

std::vector<std::string> GameHarness::LogErrors() const {
  std::vector<std::string> errors;
  for (const std::string& line : LogLines()) {
    if (IsErrorLine(line)) errors.push_back(line);
  }
  return errors;
}

std::string GameHarness::ProgramFolder() const { return env_ ? env_->engine.program() : std::string(); }

std::string GameHarness::UserFolder() const { return env_ ? appGetUserFolder() : std::string(); }

// ---- The end

void GameHarness::Stop() {
  stepWatch_ = nullptr;
  SetQuadObserver(nullptr);
  drawLog_.Clear();
  if (started_) {
    // Cleared before GameDone, so that the Stop from TearDown does not shut the game down again
    // after a test's own Stop.
    started_ = false;
    try {
      Game::GameDone();
    } catch (const GameError& e) {
      ADD_FAILURE() << "the game's shut-down failed: " << e.what();
    }
    appShutdown();
  }
  CheckSurvivors();
}

void GameHarness::CheckSurvivors() {
  // Empty when no run was prepared or when this run has been checked already.
  if (takenBefore_.empty()) return;
  std::ostringstream survivors;
  int count = 0;
  for (int32_t i = 1; i < HandleTable::kSlotCount; ++i) {
    const HandleSlot& slot = HandleTable::slots[i];
    if (!slot.block || takenBefore_[i]) continue;
    // Counting goes on past 20, so the total is right while only the first twenty are named.
    if (++count <= 20) {
      survivors << "\n  slot " << i << ": "
                << (slot.object ? Demangled(typeid(*slot.object).name()) : std::string("a block without an object"))
                << ", count " << HandleTable::Count(i);
    }
  }
  takenBefore_.clear();
  if (count > 0) ADD_FAILURE() << count << " object(s) of the handle table outlived the game:" << survivors.str();
}

void GameHarness::Restore() {
  env_->log.reset();
  logRemoveSink();
  appResetState();
  appResetInput();
  gfx::SetSystemFactory(nullptr);
  sndSetOutput(AudioOutput::Device);
  sysFakeClockDisable();
  Game::gAppState.Reset();
  ForgetDirectoryTree();
  MetadataNative::gMetadata.Reset();
  Game::Metadata::gAnimationFollower = {};
  GoalKindNames.Reset();
  for (int32_t i = 0; i < kTweenCurveCount; ++i) TweenCurve(i).Clear();
  // Last, since this removes the temporary folders; a null env_ is also what lets Prepare run
  // again.
  env_.reset();
}

void GameHarness::End() {
  if (!env_) return;
  Stop();
  Restore();
}

void GameHarness::TearDown() { End(); }

std::string WithoutAnimations(const char* file, const std::vector<const char*>& names) {
  std::ifstream in(SampleKit::FullSample().base() / file, std::ios::binary);
  std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const char* name : names) {
    // Matches the opening tag with its closing quote, so "arrow" does not hit "arrow_big". When it
    // is absent, from is npos, the second search finds nothing either, and the file stays whole
    // for that name.
    const size_t from = whole.find(std::string("<animation name=\"") + name + "\">");
    const size_t to = whole.find("</animation>", from);
    if (from == std::string::npos || to == std::string::npos) {
      ADD_FAILURE() << name << " is not in " << file;
      continue;
    }
    whole.erase(from, to + std::string("</animation>").size() - from);
  }
  return whole;
}

std::string SoundScriptWithout(const char* section) {
  std::ifstream in(SampleKit::FullSample().base() / "data" / "sound.ini");
  const std::string header = std::string("[") + section + "]";
  std::string out, line;
  bool skipping = false;
  while (std::getline(in, line)) {
    // The flag changes only at a line that opens a section, so everything up to the next '[' goes
    // with the section. The closing bracket in header keeps "[rain]" from matching "[rain_heavy]".
    if (!line.empty() && line[0] == '[') skipping = line.rfind(header, 0) == 0;
    if (!skipping) out += line + "\n";
  }
  return out;
}

}  // namespace game_test
