#pragma once
// Game::LevelServices: what code below the level reaches of the level being played, through
// Game::GameScreen::AsLevel(). Declared here, implemented by the level; it carries no data.
//
// It grows with the level's users: the ambient sound manager, the earthquake and the screen switch.

class SoundInstance;

namespace Game {

class LevelServices {
 public:
  // True while all the level's goals are met (the goals panel sets this each step).
  virtual bool GoalsMet() = 0;
  // The looping sound of the level's rain, which pauses and resumes with the ambient loop; null
  // when the level has no rain or the rain no sound.
  virtual SoundInstance* RainSound() = 0;
  // Loads the level (settings, layout, objects, path map, ground, weather) once it is the current
  // screen and the game's levelScreen; the screen switch calls it right after making the level.
  virtual void Load() {}

 protected:
  ~LevelServices() = default;
};

}  // namespace Game
