/*
 * Holds the program-wide level factors, which start at their neutral values and return to them on
 * reset.
 */
#include "game/app/level_services.h"

namespace Game {

float LevelWalkSpeed = kNormalWalkSpeed;
float LevelWorkSpeed = 1.0f;
float LevelResourceGain = 1.0f;
float LevelResourceGenerationSpeed = 1.0f;

// Repeats the initial values above, so a changed default must be changed in both places.
void ResetLevelFactors() {
  LevelWalkSpeed = kNormalWalkSpeed;
  LevelWorkSpeed = 1.0f;
  LevelResourceGain = 1.0f;
  LevelResourceGenerationSpeed = 1.0f;
}

}  // namespace Game
