#pragma once
// Game::TutorialGate: what the level reaches of its tutorial (game/hud/tutorial_manager.h): whether
// a tip is on screen, and closing it. Declared here, implemented by the tutorial manager; the level
// finds it on its `tutorial` object by dynamic_cast. It carries no data.

namespace Game {

class TutorialGate {
 public:
  // Whether a tip is shown (the level's input waits for it then).
  virtual bool IsItemShown() const = 0;
  // Closes the tip on screen, if any.
  virtual void Stop() = 0;

 protected:
  ~TutorialGate() = default;
};

}  // namespace Game
