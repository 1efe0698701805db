#pragma once
// What the screen and game-loop tests share: the game object with a plain current screen over the
// batcher on the recording device, and probe objects that log what the screen does to them.
// (Small on purpose: the game test harness replaces it once the game's start-up exists.)

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sys_time_testing.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "presentation/quad_batcher.h"
#include "tests/support/render_test_support.h"

namespace screen_test {

// What an object saw of the batcher when it drew.
struct DrawSeen {
  std::string name;
  Color tint;
  const Material* material;
  Matrix3 projection;
};

// An object that writes "<name> <event>" lines into a shared log and its draws into a list.
class Probe : public Game::GameObject {
 public:
  Probe(std::vector<std::string>* eventLog, std::vector<DrawSeen>* drawLog, std::string probeName)
      : log(eventLog), draws(drawLog), name(std::move(probeName)) {
    acceptsInput = 1;
  }
  ~Probe() override { Note("Destroyed"); }

  void AttachToScreen(Handle<Game::GameScreen> screen) override { Note(screen ? "Attach" : "Attach(none)"); }
  void DetachFromScreen(Handle<Game::GameScreen> screen) override { Note(screen ? "Detach" : "Detach(none)"); }
  void ReleaseReferences() override {
    Note("ReleaseReferences");
    held = nullptr;
  }
  void OnPress(const Point&, int32_t id) override { Note("Press " + std::to_string(id)); }
  void OnMove(const Point&, int32_t id) override { Note("Move " + std::to_string(id)); }
  void OnRelease(const Point&, int32_t id) override { Note("Release " + std::to_string(id)); }
  void OnDoubleClick(const Point&) override { Note("DoubleClick"); }
  void OnWheel(float notches) override { Note("Wheel " + std::to_string(static_cast<int>(notches))); }
  void OnMouseEnter() override { Note("Enter"); }
  void OnMouseLeave() override { Note("Leave"); }
  void OnKeyDown(int32_t key, int32_t) override { Note("Key " + std::to_string(key)); }
  void OnKeyUp(int32_t key, int32_t) override { Note("KeyUp " + std::to_string(key)); }
  void OnChar(int32_t code, int32_t) override { Note("Char " + std::to_string(code)); }
  void ApplyPlacement() override { Note("ApplyPlacement"); }
  void Update(float) override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void Draw(QuadBatcher& batcher) override {
    if (draws) draws->push_back({name, batcher.tint, batcher.material, batcher.projection});
  }

  void Note(const std::string& event) {
    if (log) log->push_back(name + " " + event);
  }

  std::vector<std::string>* log;
  std::vector<DrawSeen>* draws;
  std::string name;
  std::function<void(Probe&)> onUpdate;
  Handle<Game::GameObject> held;  // a reference to another object, dropped by ReleaseReferences
};

// The game object (gGame) with a plain screen current, over the batcher in a frame.
class ScreenTest : public render_test::RecordingBatcher {
 protected:
  void SetUp() override {
    RecordingBatcher::SetUp();
    game = Create<Game::Game>();
    Game::gGame = game.Get();
    screen = Create<Game::GameScreen>();
    game->currentScreen = screen;
  }
  void TearDown() override {
    screen = nullptr;
    game = nullptr;
    Game::gGame = nullptr;
    RecordingBatcher::TearDown();
  }

  // A probe at that rectangle, accepting input, on the screen.
  Handle<Probe> Add(const std::string& name, float x, float y, float w, float h) {
    Handle<Probe> p = Make(name, x, y, w, h);
    screen->AddObject(p);
    return p;
  }
  Handle<Probe> Make(const std::string& name, float x, float y, float w, float h) {
    Handle<Probe> p = Create<Probe>(&log, &draws, name);
    p->x = x;
    p->y = y;
    p->width = w;
    p->height = h;
    return p;
  }
  // The log lines of one object, and the whole log emptied.
  std::vector<std::string> Of(const std::string& name) const {
    std::vector<std::string> mine;
    for (const std::string& line : log) {
      if (line.rfind(name + " ", 0) == 0) mine.push_back(line.substr(name.size() + 1));
    }
    return mine;
  }
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    for (const DrawSeen& d : draws) names.push_back(d.name);
    return names;
  }

  Handle<Game::Game> game;
  Handle<Game::GameScreen> screen;
  std::vector<std::string> log;
  std::vector<DrawSeen> draws;
};

// A screen that writes "screen <handler> ..." lines for the handler calls it gets and passes them
// on to the base.
class LoggingScreen : public Game::GameScreen {
 public:
  explicit LoggingScreen(std::vector<std::string>* eventLog) : log(eventLog) {}

  void OnPress(const Point& p, int32_t id) override {
    Note("Press", p, id);
    GameScreen::OnPress(p, id);
  }
  void OnMove(const Point& p, int32_t id) override {
    Note("Move", p, id);
    GameScreen::OnMove(p, id);
  }
  void OnRelease(const Point& p, int32_t id) override {
    Note("Release", p, id);
    GameScreen::OnRelease(p, id);
  }
  void OnDoubleClick(const Point& p, int32_t id) override {
    Note("DoubleClick", p, id);
    GameScreen::OnDoubleClick(p, id);
  }
  void OnHover(const Point& p) override {
    if (logHover) Note("Hover", p, 0);
    GameScreen::OnHover(p);
  }
  void OnWheel(float notches) override {
    log->push_back("screen Wheel " + std::to_string(notches));
    GameScreen::OnWheel(notches);
  }
  void OnCodeTyped(const String& code) override { log->push_back("screen Code " + code.Std()); }
  bool OnGameKey(int32_t key, int32_t) override {
    log->push_back("screen GameKey " + std::to_string(key));
    return usesKeys;
  }
  void Note(const char* what, const Point& p, int32_t id) {
    log->push_back(std::string("screen ") + what + " " + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)) + " " + std::to_string(id));
  }

  std::vector<std::string>* log;
  bool logHover = true;
  bool usesKeys = false;
};

// The same over the fake clock and fresh game-loop state, with a logging screen current and the
// fixture's batcher as the game's batcher.
class LoopTest : public ScreenTest {
 protected:
  static constexpr uint32_t kStartTick = 1000000;

  void SetUp() override {
    sysFakeClockEnable(kStartTick);
    *Game::gAppState = Game::AppState{};
    ScreenTest::SetUp();
    Game::ResetAppState();
    logging = Create<LoggingScreen>(&log);
    screen = logging;
    game->currentScreen = screen;
    g_quadBatcher = batcher.get();
  }
  void TearDown() override {
    g_quadBatcher = nullptr;
    logging = nullptr;
    ScreenTest::TearDown();
    *Game::gAppState = Game::AppState{};
    g_wideMode = g_wideOffset = 0;
    sysFakeClockDisable();
  }
  Handle<LoggingScreen> logging;
};

}  // namespace screen_test
