#pragma once
// Game::SuperSpiderNest: the nest of the spiders that come back (type id 140, template
// "Objects\super_spider_nest", row "super spider nest"), which workers clear (goal "remove spider
// nest", kind 120). Its spiders (super_spider.h) are those whose placement has the nest's "order",
// collected on the first update that finds any, in screen order.
//
// - Intact (`alpha` 1): each hidden spider whose timer has run out (at 0 or below) is put back on
//   its road, unless its body there would make an ordered job unreachable (one whose work has not
//   started), cut a working druid off from the first enter point of his home or a working worker
//   from the main building's (ways_at_stake.h): then the spider waits 3 s more and the nest tries
//   again. A present or
//   appearing spider is never tried (its cells stay blocked).
// - Ordered: a click orders the row's job for the workers ("action" for the row's time); while
//   work is ordered no spider returns. A withdrawal puts it back to Intact.
// - Being cleared: no hover, no clicks; `alpha` = 1 - progress.
// - Cleared: `alpha` 0; the goal counts once, its cells free (the second list), every walk
//   re-planned and the building lots under it tested again (one it covered opens). It stays on the
//   screen, drawing nothing; its hidden spiders stay hidden, present ones stay until driven away.
// The lot pass reads CoversNow: the nest covers what lies under it until it has been cleared.
//
// A missing picture is logged once; the nest stays, drawing nothing.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/level/cover_view.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class SuperSpider;

class SuperSpiderNest final : public MapObject, public CoverSource {
 public:
  static constexpr const char* kPicture = "data\\images\\spiders\\superspider\\nest";
  static constexpr const char* kInfoKey = "super spider nest info";
  static constexpr uint32_t kClearedCells = 1;

  SuperSpiderNest();
  ~SuperSpiderNest() override = default;

  void Init();

  void ReleaseReferences() override;
  void Update(float dt) override;
  // The picture's box at the placement record's X and Y.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // The return test of one hidden spider (see the header comment); true when it came back.
  bool TryRespawn(SuperSpider& spider);

  // The clearing's callbacks (the first worker's).
  void OnWorkStarted(Handle<Task> step);
  void OnClearProgress(Handle<Task> step);
  void OnCleared(Handle<Task> step);

  // CoverSource.
  bool CoversNow() const override { return alpha != 0.0f; }

  // Fields, in order.
  Handle<Animation> picture{};
  float alpha = 1.0f;  // 0..1: the nest's opacity
  Array<Handle<SuperSpider>> spiders{};
};

}  // namespace Game
