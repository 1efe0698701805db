#pragma once
// Game::BonusBar: the bar of timed bonuses along the bottom of the level screen (at (311, 725),
// layer 100). The HUD builds it (GUI::BuildBonusBar) from the level's metadata, for the game mode
// played: "BonusBarMaxTimeRelax" / "BonusesRelax", "BonusBarMaxTime" / "Bonuses" or
// "BonusBarMaxTimeHardcore" / "BonusesHardcore", the bonuses in ascending order of their time
// offsets (equal offsets keep the list's order).
//
// The charge grows by 1 per second of unhalted play up to the full time. A bonus is ready while
// the charge has reached its offset (bonus.h); starting one takes its offset back out of the
// charge, eased at 3 per second of the distance left. The level's resources code fills the charge
// up to the full time the same way (FillToMax).
//
// Layout, from the bar's pictures ("data\images\gui\progress_bar\bonus_bar\", a Game::ProgressBar
// shown only when there are bonuses): with full width = the width of "progress_bar_full", side
// width = that of "progress_bar_side_full", step = the first button's width - 10 (10 without
// bonuses) and n bonuses, button i stands at x = offset / full time x (full width - n x step) +
// i x step + 311 + side width - 5, and the fill is charge / full time x (full width - n x step)
// plus a step for every ready bonus: it reaches each button as its bonus becomes ready.
//
// The level-completed sequence clears `running`: the bar then neither charges nor changes its
// bonuses. A full time of 0 (a level without bonus data) leaves the bar empty and nothing ready.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/app/game_object.h"
#include "game/app/player.h"
#include "game/gui/progress_bar.h"
#include "game/hud/bonus.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

inline constexpr const char* kBonusBarFolder = "data\\images\\gui\\progress_bar\\bonus_bar\\";

class BonusBar final : public GameObject {
 public:
  static constexpr int32_t kLayer = 100;
  static constexpr float kX = 311.0f;
  static constexpr float kY = 725.0f;
  static constexpr float kEaseRate = 3.0f;  // of the distance left, per second

  // Init.
  BonusBar(Array<Handle<Bonus>> list, float fullSeconds);
  ~BonusBar() override = default;

  // The bonuses in ascending order of their offsets (equal ones in list order), the progress bar,
  // the bonuses placed along it and bound to it; charge 0, running.
  void Init(Array<Handle<Bonus>> list, float fullSeconds);

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // The charge eases up to the full time.
  void FillToMax();
  // The owner callback of every bonus: the charge eases down by the bonus's offset.
  void OnBonusActivated(Handle<Bonus> bonus);

  // The bonus at `index` of the bar; GameError outside the list.
  Bonus& At(int32_t index) { return *bonuses.At(index); }
  // The pixels a button takes out of the fill's width.
  float Step() const;

  // Fields, in order.
  Handle<ProgressBar> progressBar{};
  Array<Handle<Bonus>> bonuses{};  // in bar order
  bool running{};                  // cleared by the level-completed sequence
  float charge{};                  // seconds, 0 .. fullTime
  float delta{};                   // what remains of a pending charge change
  float target{};                  // the charge a pending change moves to
  bool changePending{};            // a charge change runs (a target of 0 is a real one)
  float fullTime{};                // seconds of the mode played

 private:
  void PlaceBonuses();
};

// The bonuses the level's metadata offers in that mode, in list order, with the mode's full time of
// the bar; an entry of no kind (or an unknown kind name) makes none.
Array<Handle<Bonus>> LevelBonuses(Metadata::Level& level, GameMode mode, float& fullSeconds);

}  // namespace Game
