#pragma once
// GameHarness: the whole game, headless, driven by steps.
//
// Boot(tree) starts the game as the program does, on a copy of a sample tree: the tree in a
// program folder and the user folders (XDG) in a temporary folder, KQ_HEADLESS, the fake clock at a
// fixed tick (the random generator seeded from it), the sound library's manual output, the
// recording graphics device; then the engine's window (appCreateWindow) and the real GameInit.
// Step(n) runs n frames of the real frame routine, each 17 ms later on the fake clock and each
// expected to run exactly one fixed step. Input goes in as the engine's events, through the game's
// input routine. TearDown runs GameDone and the engine's shut-down, and fails when an object of the
// handle table made since Boot survives them, naming each.
//
//   TEST_F(GameHarness, TheSplashComesUpWithTheMenuMusic) {
//     ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal()));  // a start that fails ends the test
//     Step(3);
//     EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Splash);
//     EXPECT_THAT(LogErrors(), testing::IsEmpty());
//   }
//
// DrawLog records every quad and mesh of the last frame drawn (the batcher's observer): what is
// drawn, not its pixels. LogErrors() gives the lines logged since Boot that carry the error mark
// (runtime/log.h): a routine of the game that could not go on, a screen that could not be shown, a
// data file that could not be read.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "presentation/quad_batcher_testing.h"
#include "tools/samplekit/samplekit.h"

namespace game_test {

using samplekit::SampleKit;
using samplekit::SampleTree;

// The full sample's description file at that path of its tree ("data/images/treasures.xml") with
// the animations of those names taken out: a tree in which those pictures are missing. A name the
// file lacks is a test failure.
std::string WithoutAnimations(const char* file, const std::vector<const char*>& names);
// The full sample's sound script ("data\sound.ini") without the section of that name ("rain"): a
// tree in which that sound is missing.
std::string SoundScriptWithout(const char* section);

// The quads of one frame, in the order they were asked for.
class DrawLog final : public QuadObserver {
 public:
  struct Quad {
    std::string image;  // the image cache's name of the picture (lower case); "" without one or
                        // for a picture outside the cache (a render target)
    const Image* picture = nullptr;
    QuadRect rect{};
    float angle = 0.0f;
    Color colour{};
    const Material* material = nullptr;
    Point pivot{};  // the turn's pivot, fractions of rect
    TextureRect tex{};  // the part of the picture drawn, fractions
  };

  void OnQuad(const DrawnQuad& quad) override;
  void OnMesh(const DrawnMesh& mesh) override { meshes_.push_back(mesh); }
  void Clear() {
    quads_.clear();
    meshes_.clear();
  }
  const std::vector<Quad>& Quads() const { return quads_; }
  // The indexed meshes of the frame (the water's ripples), in order.
  const std::vector<DrawnMesh>& Meshes() const { return meshes_; }

 private:
  std::vector<Quad> quads_;
  std::vector<DrawnMesh> meshes_;
};

// Where Boot leaves the game.
struct BootTo {
  int32_t screen = 0;  // a screen id to switch to through the fade; 0: stay on the first screen

  static BootTo StartUp() { return {}; }
  static BootTo Screen(int32_t id) { return {id}; }
  static BootTo Level(int32_t level);  // screen 100 + level
};

class GameHarness : public ::testing::Test {
 protected:
  static constexpr uint32_t kBootTick = 1000000;  // the fake clock's tick at Boot
  static constexpr uint32_t kStepMs = 17;

  GameHarness();
  ~GameHarness() override;
  void TearDown() override;

  // Starts the game on a copy of the tree (see above); a start that fails is a test failure.
  void Boot(const SampleTree& tree, BootTo to = BootTo::StartUp());
  // Runs the game as the program does, appMain with the game's routines, on a copy of the tree:
  // for starts that are to fail. A start that works runs one frame and quits. The exit status.
  int RunProgram(const SampleTree& tree);
  // A file the next Boot or RunProgram finds in the user's folder (as a player's earlier run left it).
  void PutUserFile(std::string name, std::string bytes);
  // The game's end before the test's: GameDone, the engine's shut-down, the survivors check. The
  // folders stay for a look at what the game left.
  void Stop();
  // Stop, and the folders go too: the next Boot starts a new run in the same test.
  void End();

  // n frames, each 17 ms after the last and each with exactly one fixed step.
  void Step(int frames = 1);
  // Runs `watch` after every later frame, until Stop or another call (an empty one ends it): for
  // what a test checks on the way while a script steps the game.
  void WatchSteps(std::function<void()> watch) { stepWatch_ = std::move(watch); }
  // Steps until `done` holds, at most `maxSteps` frames; on the time running out a failure that
  // names `what` and the game's state. Whether `done` held.
  bool RunUntil(const std::function<bool()>& done, int maxSteps, std::string_view what);
  // From start-up over the logos to the start screen, faded in, with its loading bar full: a key
  // or a press then leads to the main menu. Whether it got there (else a failure says where not).
  bool RunToFullStartScreen();

  // Input, as the engine's window procedure hands it on (engine/app/app_events.h).
  void Send(int32_t message, int32_t argument, int32_t value);
  void Press(int x, int y, int button = 1);
  void Release(int x, int y, int button = 1);
  void Click(int x, int y, int button = 1);
  void Move(int x, int y);
  void Wheel(int delta);                     // 120 per notch
  void Key(int32_t code, bool alt = false);  // pressed and released
  void Type(std::u16string_view text);

  const DrawLog& Draws() const { return drawLog_; }
  // Every line logged since Boot (or RunProgram), "subsystem: text".
  std::vector<std::string> LogLines() const;
  std::vector<std::string> LogErrors() const;

  // The folders of the running game.
  std::string ProgramFolder() const;
  std::string UserFolder() const;  // where "players.xml" is kept

 private:
  std::function<void()> stepWatch_;
  struct Environment;
  void Prepare(const SampleTree& tree);
  void Restore();
  void CheckSurvivors();

  std::unique_ptr<Environment> env_;
  DrawLog drawLog_;
  bool started_ = false;              // GameInit ran (GameDone is due)
  std::vector<uint8_t> takenBefore_;  // handle-table slots taken before Boot
  std::vector<std::pair<std::string, std::string>> userFiles_;
};

}  // namespace game_test
