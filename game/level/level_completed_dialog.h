#pragma once
// Game::LevelCompletedDialog: the result window of a won level (555 x 500). Building it settles the
// result once and for all:
//   - the stars, by the HUD's time panel (level_time.h: 3 in relax mode, else by the level's time
//     against limits 1 and 2);
//   - the experience: "event_level_completed", and "event_level_brilliant" for 3 stars or
//     "event_level_good" for 2;
//   - the current player's record of the level in the selected mode: the best rating, the best
//     points (the experience's level total) and the lowest time;
//   - unlocking: a level below 40 opens the next slot; a level of a chapter (1..40) whose ten
//     levels all have 3 stars opens the chapter's bonus level 41 + chapter; 41..44 open nothing;
//   - "players.xml" is written, before the dialog is seen.
// On screen it drops from 1000 pixels above and bounces to rest with its top at y 134, centred (x
// 234), then counts the points up with "points_count" (at least one point a step, both counters
// ending together) and plays "game_star_1".."_3" once both have finished; meanwhile the time panel
// counts the remaining time and sends its stars into the three star slots (level_completed_star.h).
//
// Next (the big button, or Enter at any time) goes to the world map, or after levels 10, 20, 30
// and 40 to the story comics 3 to 6, marking them unlocked ("comics_unlocked_2".."_5"), and saves
// the profiles; restart asks for the same level again and saves nothing. Show and Hide also hold
// and free the level (its `halted` flag).
//
//   const Handle<LevelCompletedDialog> dialog = LevelCompletedDialog::Create();
//   level->AddObject(dialog);
//   dialog->Show();
//
// It needs the game's level screen; a level without a row of the levels sheet, a missing picture
// or font throws GameError while it is built. Main thread only.

#include <array>
#include <cstdint>

#include "game/effects/particle_bounce.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/gui/label.h"
#include "game/level/level_completed_star.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

namespace Game {

class Level;

class LevelCompletedDialog final : public Dialog {
 public:
  static constexpr float kWidth = 555.0f;
  static constexpr float kHeight = 500.0f;
  static constexpr float kGravity = 3000.0f;  // pixels per second squared
  static constexpr float kRestY = 134.0f;     // round((768 - 500) / 2)

  LevelCompletedDialog();
  ~LevelCompletedDialog() override = default;

  static Handle<LevelCompletedDialog> Create() { return ::Create<LevelCompletedDialog>(); }

  void OnKeyDown(int32_t key, int32_t flags) override;
  void Update(float dt) override;
  void Show() override;
  void Hide() override;
  void DrawOverChildren(QuadBatcher& batcher) override;
  void DrawUnderChildren(QuadBatcher& batcher) override;
  void ReleaseReferences() override;

  // The buttons' actions (Enter runs OnNext with an empty handle).
  void OnNext(Handle<Button> button);
  void OnRestart(Handle<Button> button);

  // Fields, in order.
  std::array<Handle<LevelCompletedStarSlot>, 3> starSlots{};  // left to right; not children
  Handle<Animation> separator{};
  Handle<Animation> fieldCorner{};
  Handle<Animation> fieldBorder{};
  Handle<Animation> fieldBackground{};
  ResourceRef<SoundInstance> countSoundInstance{};  // the counting sound while it plays
  ResourceRef<SoundEffect> countSound{};            // "points_count"
  QuadRect field{62.0f, 160.0f, 430.0f, 180.0f};    // the result table, from the top-left corner
  Point separatorAt{};
  Particle drop{};  // the bounce of the whole dialog
  Handle<Label> levelPointsLabel{};
  int32_t levelPointsShown{};
  Handle<Label> totalPointsLabel{};
  int32_t totalPointsShown{};
  int32_t stars{};  // 1..3
  bool landed{};
  bool fanfarePlayed{};
  Handle<Button> restartButton{};
  Handle<Button> nextButton{};

 private:
  void Init(Level& level);
  void SettleResult(Level& level);
  void PlaceSlots();
  void CountPoints(float dt);
  void StartPanelCount();
};

}  // namespace Game
