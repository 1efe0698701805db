#pragma once
// Game::GoalsPanel: the band along the bottom of the level screen that lists the level's goals,
// and the index through which everything that serves a goal finds its goal item:
//
//   if (GoalsPanel* goals = GoalsPanel::OfLevel()) goals->GoalOfKind(GoalKind::Tree)->AddProgress(1, self);
//
// The level's HUD makes it (layer 100) and puts it on the level screen. Making it makes the 124
// goal items (goal_item.h), one per goal kind in kind order, each put on the level screen at layer
// 101 with its kind's text key: they stand before the panel in the screen's list, so until the
// first draw sorts the list they step first. The items are the screen's, not the panel's children;
// the panel only holds them. SortGoals orders them by their goals' order numbers once the level's
// row is known (the HUD's Refresh) and settles their places at once.
//
// Each step (not while the screen is paused: the panel, unlike its items, does not step then) it
// counts the open and completed goals of the level (target above 0; a reached goal counts as open
// until its effect arrives), lists at most three goals, the first open ones in order whose
// prerequisites are completed, and sets the level's `won` when every goal of the level is
// completed; a level without goals is never won here. Listed items glide to x 256 + the widths of
// the listed items before them (40 between each); a summary reaching past 256 - 20 moves them on,
// to 20 after its end, so that no goal is written over it.
//
// Draw: "panel_jobs" stretched over the whole bottom band (x -side .. 1024 + side, its own height
// up from 768), then, while a goal is open, the summary at (12 - side, 748) in white, clear of the
// screen's edge: the level's header, " | ", the translated "goals summary", " ", completed, "/",
// all, ": ". The step lays it out; the draw draws that layout.
//
// The panel holds the level's time panel (made by the HUD, which the panel may not see) and puts
// it on the screen when it is put there itself; the screen steps it. The three experience pictures
// are loaded with the band and kept.
//
// Refused: GoalOfKind outside 0 .. 123 throws GameError; a missing band, experience or token
// picture throws GameError out of the construction, and with it out of the HUD's.
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/app/goal_kind.h"
#include "game/gui/control.h"
#include "game/level/goal_item.h"
#include "presentation/animation_player.h"
#include "presentation/quad_batcher.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class GameScreen;

class GoalsPanel final : public Control {
 public:
  static constexpr int32_t kLayer = 100;
  static constexpr int32_t kItemLayer = 101;
  static constexpr int32_t kListed = 3;
  static constexpr float kFirstItemX = 256.0f;
  static constexpr float kItemGap = 40.0f;
  static constexpr float kSummaryLeft = 12.0f;  // from the screen's left edge
  static constexpr float kSummaryGap = 20.0f;   // at least, from the summary to the first goal

  // The items go on `level`; the panel keeps `timePanel` (may be empty).
  GoalsPanel(const Handle<GameScreen>& level, Handle<GameObject> timePanel);
  ~GoalsPanel() override = default;

  // The construction step (see the header comment).
  void Init(const Handle<GameScreen>& level, Handle<GameObject> timePanel);

  // The goals panel of the level being played; null without a level or a HUD.
  static GoalsPanel* OfLevel();

  // The item of a goal kind; GameError outside 0 .. 123.
  Handle<GoalItem> GoalOfKind(int32_t kind) const;
  Handle<GoalItem> GoalOfKind(GoalKind kind) const { return GoalOfKind(static_cast<int32_t>(kind)); }
  // Orders the items by their goals' order numbers, smaller first, and settles them (see above).
  void SortGoals();
  // The summary line as drawn (empty while no goal is open).
  WString SummaryText() const;

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // Where Draw stretches the band, in white; false without its picture.
  bool BandRect(QuadRect& into) const;

  // Fields, in order.
  Handle<GameObject> timePanel{};
  Handle<Animation> panelImage{};       // "data\images\gui\menu_achieve\panel_jobs"
  Handle<Animation> experienceBand{};   // "...\experience_band"
  Handle<Animation> experiencePanel{};  // "...\expirience_panel"
  Handle<Animation> experienceStar{};   // "...\experience_star"
  FixedArray<Handle<GoalItem>> items{};  // kind order, then display order after SortGoals
  FixedArray<int32_t> kindIndex{};       // per kind: its item's place in items
  int32_t openCount{};                   // as counted by the last update
  int32_t completedCount{};
  Handle<FormattedText> summary{};       // the last update's summary line; empty with no goal open
};

}  // namespace Game
