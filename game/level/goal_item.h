#pragma once
// Game::GoalItem: one level goal (one GoalKind, game/app/goal_kind.h) on the level being played:
// its progress, whether it is completed, and its line in the goals band along the bottom of the
// screen. The goals panel (goals_panel.h) makes one item per kind, 124 in all, puts each on the
// level screen and tells it every step whether it is listed (`shown`).
//
// Target and order are read from the level's row of the levels sheet at every use (the GoalInfo of
// the item's kind in row levelIndex of the game's level screen); a target of 0 means the kind is
// no goal of this level: its item never shows, never counts progress and never completes.
//
// Progress: the objects that serve a goal report with AddProgress(amount, themselves). Progress is
// current - start, kept within 0 .. target: a gain beyond the target is cut off, a loss below 0
// moves the base down with it. It counts only once the goal's prerequisites are reached; what
// comes before is lost. A goal is *reached* when its progress first meets its target: the
// goal-completed effect then flies from the contributor (from the start of its path without one)
// to the goal's line, and only its arrival (OnEffectArrived) confirms it and earns
// "event_goal_completed". *Completed* (IsCompleted) is reached and confirmed. Reaching the one goal
// still open halts the level at once (its timer stops); reaching any goal but "restore settlement"
// runs the level's restore-settlement rule. A reached goal takes no more progress until
// ResetProgress.
//
// The line: the goal_token picture, then the translated text key, with ": progress/target" after
// it when the target is above 1, in the default font, at y 748, x = `position` - the side band's
// width. Listed, it fades in over 0.8 s; newly listed it stands at its place at once; moved, it
// glides there (sine ease-out, 0.8 s); no longer listed, it fades out. It takes presses while it
// is listed; a press on an open goal whose prerequisites are completed points out on the map what
// serves the goal (PointOutTargets).
//
// The goal walk knows most goals' objects by their goal item (MapObject::goalItem). Buildings and
// the treasure key serve goals by what they are; they tell the walk through GoalTargetView. The
// gate key's goal points nothing out: each treasure key on the level glows again (GlowAgain).
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/gui/control.h"
#include "presentation/animation_player.h"
#include "presentation/formatted_text.h"
#include "runtime/curves.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class GameScreen;
class GoalInfo;
class GoalsPanel;
class Level;
class MapObject;

// What an object is to the goal walk, when it serves goals by its class.
enum class GoalRole : int32_t {
  None,
  House,        // index: the house type 0..5; level: its level
  Production,   // index: 0 farm, 1 sawmill, 2 stone pit, 3 improved farm, 4 improved sawmill,
                // 5 improved stone pit
  DruidHut,
  Lot,          // a building lot: `free` while nothing stands on it, `broken` while what stands
                // on it is broken
  Building,     // any other building
  TreasureKey,  // glows again (GlowAgain) instead of being pointed out
};

struct GoalTargetFacts {
  GoalRole role = GoalRole::None;
  int32_t index = 0;
  int32_t level = 0;
  bool broken = false;  // a building: stands broken
  bool onLot = false;   // a building: stands on a lot
  bool free = false;    // a lot: holds nothing
};

// Implemented by the buildings, the lots and the treasure key; found by dynamic_cast. Data-free.
class GoalTargetView {
 public:
  virtual GoalTargetFacts GoalFacts() const = 0;
  // The walk of the gate key's goal reached it (role TreasureKey): it starts its glow again.
  virtual void GlowAgain() {}

 protected:
  ~GoalTargetView() = default;
};

class GoalItem final : public Control {
 public:
  static constexpr float kLineY = 748.0f;
  static constexpr float kFadeSeconds = 0.8f;
  static constexpr float kTokenGap = 4.0f;

  explicit GoalItem(int32_t kind);
  ~GoalItem() override = default;

  static Handle<GoalItem> Create(int32_t kind) { return ::Create<GoalItem>(kind); }

  // The construction step: kind, no progress, not shown, text, fades of 0.8 s, taking presses,
  // the token picture (GameError when it is missing).
  void Init(int32_t kind);

  // The goal's target and order on the level being played; GameError without a level, or for a
  // kind or row outside the tables.
  int32_t Target() const;
  int32_t Order() const;
  const GoalInfo& Info() const;

  // current - start.
  int32_t Progress() const { return current - start; }
  // Reached and confirmed.
  bool IsCompleted();
  // May the goal count progress now: each prerequisite goal is reached, or is no goal of the level.
  // False for a goal that is none of the level.
  bool PrerequisitesReached();
  // Is each prerequisite goal completed; one that is no goal of the level counts as completed.
  bool PrerequisitesCompleted();
  // See the header comment. The contributor may be empty.
  void AddProgress(int32_t amount, Handle<GameObject> contributor);
  // AddProgress from the level's main building.
  void AddProgressFromMainBuilding(int32_t amount);
  // Back to no progress: not reached, not confirmed, no effect sent, not shown.
  void ResetProgress();
  // Lays the line out again.
  void RefreshText();
  // The goal-completed effect's finished callback: the goal is confirmed.
  void OnEffectArrived(Handle<GameObject> effect);
  // PointOut(0) on what serves the goal, in the screen's order (see goal_item.cpp's table).
  void PointOutTargets();
  // Whether the goal walk points the object out: the map object that counts for the goal by its
  // goal item, or the building or lot that serves it by what it is. A treasure key serves no walk
  // (it glows again instead).
  bool Serves(const GameObject& object) const;

  void OnPress(const Point& p, int32_t button) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  int32_t kind{};
  uint8_t completed{};  // current - start reached the target
  int32_t start{};
  int32_t current{};
  AnimatedValue position{0.0f, 0.0f, 1.0f, 1.0f, kEaseSineOut};  // x in the band, before the side band
  AnimatedValue alpha{0.0f, 0.0f, 1.0f, 1.0f, kEaseSineOut};
  Handle<FormattedText> text{};
  uint8_t wasShown{};
  uint8_t shown{};  // listed by the goals panel
  String key{};     // the kind's text key
  uint8_t confirmed{};
  uint8_t effectFired{};
  Handle<Animation> token{};  // "data\images\gui\menu_achieve\goal_token"
};

// One more for the object's goal item (from `who`: the object, or the main building), then the
// item is let go, so that the object counts once. Nothing without one.
void CountGoal(MapObject& object, Handle<GameObject> who);
// A goal that can still be served now: held, its prerequisites completed and not completed itself.
// An empty item is no open goal.
bool GoalOpen(const Handle<GoalItem>& goal);

}  // namespace Game
