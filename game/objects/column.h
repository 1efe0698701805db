#pragma once
// Game::Column: a stone column of a power-crystal level (type id 110) into which workers set the
// crystal in hand ("action", the "column" row's time and people). Any template makes one.
//
// - Empty: takes a click while its goal (105, 107, 109, 111 in turn: "setup crystal goal info") is
//   open and no other column's work is ordered. Crystals are not locked by it.
// - Ordered: it takes the colour of the crystal in hand, whatever its colour (none in hand: it
//   shows no crystal and no light when set), and every other column is locked until the set, or
//   until the order is withdrawn.
// - Being set: the crystal fades in on top of it, bobbing 5 sin(phase) - 5 pixels, with its
//   light in its colour added at (+6, -23) at alpha insertion² x 0.35 (insertion the work's
//   progress; the crystal itself at insertion²).
// - Set: "work_finish" (unless a voice plays), its goal counts from the column, every ray of the
//   level grows one step, every druid sign flashes, every column is unlocked and moves on to the
//   next goal (after 111 none: none takes a click again). It never takes a click again.
// It draws on layer 39.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "presentation/animation_player.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Crystal;

class Column final : public MapObject {
 public:
  static constexpr int32_t kLayer = 39;
  static constexpr int32_t kColours = 4;
  static constexpr float kLightAlpha = 0.35f;
  static constexpr float kLightX = 6.0f, kLightY = -23.0f;
  static constexpr float kBob = 5.0f;  // pixels

  // GameError for a missing picture or the sheet without "column".
  Column();
  ~Column() override = default;

  // The colour of the crystal that it takes: its set-crystal picture and light colour.
  void TakeCrystal(const Crystal& crystal);

  void ReleaseReferences() override;
  void ApplyPlacement() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;
  void CancelWork() override;

  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> columnPicture{};
  Handle<Animation> crystalPicture{};  // the set crystal's; empty until one is taken
  Handle<Animation> lightPicture{};
  Handle<Animation> colourPictures[kColours]{};  // the four set crystals, red .. yellow
  Color crystalColour{};                          // 0, 0, 0, 0 until one is taken
  uint8_t locked{};                               // another column's work is ordered
  float insertion{};                              // 0..1
  float phase{};                                  // seconds
};

}  // namespace Game
