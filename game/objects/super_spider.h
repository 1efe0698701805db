#pragma once
// Game::SuperSpider: a spider that comes back (type id 139, templates "Objects\super_spider_ne"
// and "Objects\super_spider_sw" by the variants 0 and 1 - the "_ne" one shows the "sw" pictures
// and the "_sw" one the "ne" pictures - row "spider obstacle"). It sits on a road and is driven
// away by the druids' cast like the spider obstacle (spider_obstacle.h), but it only hides: its
// nest (super_spider_nest.h, the same placement "order") brings it back.
//
// - Present: idling and rearing up under the pointer as the spider obstacle does; its body blocks
//   the template's first list of cells. No goal: only the spider obstacle counts.
// - Being driven away: no clicks from the cast's start; it fades with the cast (sqrt(1 - fade)).
// - Hidden (the cast's end): its cells free (the second list), every walk re-planned, invisible
//   but still on the screen; the nest may bring it back once its timer (2 s) has run out.
// - Appearing (Appear): its cells block again at once, the rear-up plays once in the dust
//   "build_dust_small.pyro" with "spider_idle", fading in ((1 - fade)^2); then it is present.
// A spider without a nest of its order hides for good after its first cast. In the highlight
// passes, and while hidden, it is drawn only while it is pointed out.
//
// A missing picture, dust or sound is logged once; the spider stays, without it.
//
// Main thread only; the callbacks run inside the first druid's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/objects/spider_obstacle.h"
#include "game/templates/editor_classes.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class SuperSpider final : public MapObject {
 public:
  static constexpr const char* kInfoKey = "spider obstacle info";
  static constexpr const char* kDust = "data\\particles\\build_dust_small.pyro";
  static constexpr float kRespawnDelay = 2.0f;  // seconds hidden before the nest may bring it back
  static constexpr float kRetryDelay = 3.0f;    // after a refused return
  static constexpr uint32_t kPresentCells = 0;  // the template's blocked-point lists
  static constexpr uint32_t kHiddenCells = 1;

  explicit SuperSpider(SuperSpiderEditor* kind);
  ~SuperSpider() override = default;

  void Init(const SuperSpiderEditor& kind);

  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Update(float dt) override;
  // The idle picture's box at the placement record's X and Y.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // Brings a hidden spider back (see the header comment); nothing unless it is hidden.
  void Appear();
  // Hidden: neither present nor coming back.
  bool IsHidden() const { return !present && !appearing; }
  // The opacity it draws at: (1 - fade)^2 while appearing, sqrt(1 - fade) otherwise.
  float Opacity() const;

  // The cast's callbacks (the first druid's).
  void OnCastStarted(Handle<Task> step);
  void OnCastProgress(Handle<Task> step);
  void OnCastFinished(Handle<Task> step);
  void OnDrivenAway();

  // Fields, in order.
  SpiderPictures pictures{};  // idle, action (also the return), current; reacted
  Handle<ParticlesObject> dust{};
  uint8_t present = 1;
  uint8_t appearing{};
  float fade{};          // 0 visible; rises with a cast, falls from 1 while it comes back
  float respawnTimer{};  // seconds before the nest may bring a hidden spider back
};

}  // namespace Game
