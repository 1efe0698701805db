#pragma once
// Game::LevelServices: what code below the level reaches of the level being played, through
// Game::GameScreen::AsLevel(). Declared here, implemented by the level; it carries no data.
//
// It grows with the level's users: the ambient sound manager, the earthquake, the screen switch
// and the level's walkers and people (game/actors/). Game::Level (game/level/level.h) implements
// it.
//
// Beside it stand the level-wide factors that people and buildings read every step and the bonuses
// set while they run: program-wide, reset by the level's load (ResetLevelFactors).

#include <cstdint>

#include "runtime/handle_table.h"

class SoundInstance;

namespace Game {

class GameObject;
class ObjectInfo;

// The walking speed of people in pixels per second: 175 normally, 175 x the speed bonus's value
// while it runs.
extern float LevelWalkSpeed;
// The factor on the time of work steps: 1 normally, the work-speed bonus's value while it runs.
extern float LevelWorkSpeed;
// The factor on what people collect: 1 normally, the double-resources bonus's value while it runs.
extern float LevelResourceGain;
// The factor on the speed at which houses and the main building generate resources: 1 normally,
// the generation-speed bonus's value while it runs.
extern float LevelResourceGenerationSpeed;
// The four back to 175, 1, 1 and 1; the level's load calls it.
void ResetLevelFactors();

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
  // Brings the level's path map up to date once the level is loaded: blocked cells, routes and
  // the reachability of the objects (Game::LevelMap::Refresh (1, 0)). The screen switch calls it
  // right after Load; nothing while the level has no map.
  virtual void RefreshMap() {}
  // The level's main building (the last object of template type 11 that joined the level); empty
  // on a level without one.
  virtual Handle<GameObject> MainBuilding() { return {}; }
  // True while play is held: a tutorial tip or the level-completed dialog is shown, or the last
  // open goal has just been reached. The level timer and the bonus timers stand still meanwhile.
  virtual bool Halted() { return false; }
  // The number of the level (the screen id minus 100: -3 for the first tutorial level); file names
  // and the levels sheet's row follow from it. 0 for a stand-in level that has none.
  virtual int32_t LevelNumber() { return 0; }
  // Adds the record's four profits ("food_profit", "wood_profit", "stone_profit", "silver_profit";
  // a negative one counts as 0) to the level's stock, at once; no mark, no sound. Nothing on a
  // level without a stock.
  virtual void AddResources(const ObjectInfo& /*record*/) {}

 protected:
  ~LevelServices() = default;
};

}  // namespace Game
