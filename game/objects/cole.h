#pragma once
// Game::Cole: a cole bed (type id 127), grown again and again for the goal "collect cole goal
// info" (kind 116). Its four states, each with its row of the objects sheet and its title:
//
//   state        row          title             a click
//   0 empty      cole place   cole place info   a druid digs and plants ("dig")
//   1 sprout     sprout       sprout info       none: it grows by itself
//   2 ripe       cole         cole info         workers harvest ("action")
//   10 weeds     cole weed    cole weed info    workers clear it ("axe")
//
// - The dig: the seedling fades in while the druid digs; then the sprout grows for its grow time,
//   cross-fading from the seedling, and ripens.
// - Ripe: the cole pops up over one second (scaled out of nothing to 1.25, back through 0.9 to 1,
//   swaying about the bed's hot spot) and takes clicks from then on. A harvest drops a silver
//   token of the "cole" row's silver profit, which vanishes when it is not collected in time, and
//   counts the goal once more from the bed (every harvest counts).
// - Left ripe for its weed time, counted only while no harvest is ordered (a withdrawn order lets
//   it run on), it is overgrown by weeds, which cross-fade over the cole; clearing them gives
//   nothing.
// - A harvest or a weeding leaves the bed empty, a druid's job again, clickable at once.
// The grow time is drawn from T .. 2T (T the "cole" row's `time_update`), the weed time from W .. 2W
// (the "cole weed" row's); new ones for every cycle. A time of 0 or less ripens (overgrows) at once.
//
// GameError for a missing picture or row (the loader leaves the bed out). Main thread only; the
// callbacks run inside the first worker's (druid's) update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/objects_info.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Cole final : public MapObject {
 public:
  static constexpr int32_t kEmpty = 0;
  static constexpr int32_t kSprout = 1;
  static constexpr int32_t kRipe = 2;
  static constexpr int32_t kWeeds = 10;
  static constexpr int32_t kStages = 3;  // seedling, sprout, ripe cole

  Cole();
  ~Cole() override;

  void ReleaseReferences() override;
  void ApplyPlacement() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // The state's work (see the header comment); nothing while the sprout grows.
  void OrderWork() override;

  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> bedPicture{}, weedPicture{};
  Array<Handle<Animation>> stages{};  // seedling, sprout, ripe cole
  int32_t state = kEmpty;
  float growth{};     // 0..1: the current state's picture change
  float growTime{};   // seconds the sprout takes to ripen
  float weedTimer{};  // seconds left before a ripe cole is overgrown

 private:
  // The state, its row and title (and, for the empty bed, the druid's job).
  void Become(int32_t next);
  // New grow and weed times for the next cycle.
  void DrawTimes();
  // The ripe cole, popping up and swaying about the hot spot as the growth goes.
  void DrawRipe(QuadBatcher& batcher, Point at, float g);
};

}  // namespace Game
