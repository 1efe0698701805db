#pragma once
// The game object on the recording device, for benchmarks that draw game objects and screens
// without a GPU: the stand-in window, the engine's graphics on the recording device at the scene's
// size, a batcher and a Game as Game::gGame, for as long as it lives.

#include <memory>

#include "bench/draw_scene.h"
#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx_recording.h"
#include "engine/platform/gfx_window_testing.h"
#include "game/app/game.h"
#include "presentation/quad_batcher.h"

namespace draw_scene {

class RecordingGame {
 public:
  RecordingGame() {
    gfxSetMainWindow(&window_);
    gfx::UseRecordingBackend(gfx::RecordingConfig{});
    ok_ = grInit(kWidth, kHeight, 32, 0, 0, nullptr) == kGrInitOk;
    batcher_ = std::make_unique<QuadBatcher>();
    game_ = Create<Game::Game>();
    Game::gGame = game_.Get();
  }
  ~RecordingGame() {
    batcher_.reset();
    game_ = nullptr;
    Game::gGame = nullptr;
    grDone(false);
    gfx::SetSystemFactory(nullptr);
    gfxSetMainWindow(nullptr);
  }
  RecordingGame(const RecordingGame&) = delete;
  RecordingGame& operator=(const RecordingGame&) = delete;

  bool Ok() const { return ok_; }
  QuadBatcher& Batcher() { return *batcher_; }

 private:
  StandInWindow window_;
  bool ok_ = false;
  std::unique_ptr<QuadBatcher> batcher_;
  Handle<Game::Game> game_;
};

}  // namespace draw_scene
