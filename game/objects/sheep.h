#pragma once
// Game::Sheep: the animal of the herding levels (template "Objects\Sheep", type 132), an actor that
// walks the level map on its own at 125 pixels a second (the work-speed bonus does not touch it).
// A spawn makes it (sheep_spawn.h) and starts it toward the end zone of its "order"
// (sheep_end_zone.h); it is never clicked itself: its companion, the map object it makes in Init
// (sheep_map_object.h), takes the clicks and the catching job.
//
// States, with the metadata's "Sheep" record (FeedTime, SilverTime, JailBreakTime, seconds):
// - free (walking to its end zone): each step it looks through the feeders of its order in screen
//   order for one that is filled, not taken and has a route from where it stands; it takes the first
//   and walks there. A sheep whose order has no end zone stands where it appeared, looking.
// - going to a feeder, then eating (RandomFloat(0.5, 1.5) x FeedTime): its map object takes clicks
//   and holds the goal "get sheep". When the time is up and no worker is on the way, it withdraws
//   the catch, empties the feeder and walks on to its end zone.
// - caught: hidden, its walks dropped, its state machine idle, while a worker carries it.
// - penned: on the pen's hot spot facing a random way; it grazes (from idle to eating at the end of
//   an idle cycle one time in five, and back at the end of the meal); a silver token of the "sheep"
//   row's silver_profit every RandomFloat(0.75, 1.25) x SilverTime while the level's goals are not
//   all met (the time left is kept between pennings); after RandomFloat(0.5, 1.5) x JailBreakTime
//   it breaks out, when it has a route to its end zone's first enter point (else it tries again in
//   0.5 to 3 s): the pen is free, the goal counts one less, and it walks to its end zone.
// - A sheep that reaches its end zone leaves the level with its map object; the goal is untouched.
// - Tutorial: the first sheep to start eating while the current tip waits for a target gets the tip
//   and eats for 99999 s, so that it waits for the player.
//
// Pictures: "data\images\sheep\idle\", "...\eat\" and "...\run\" (registered as "idle", "eat" and
// "move"; the run 0.0375 s a frame), each in n, nw, w, sw and s, the east half the west mirrored;
// each set's clock starts at a random point. A missing picture refuses the construction (GameError).
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/active_object.h"
#include "game/actors/oriented_animation.h"
#include "game/objects/sheep_end_zone.h"
#include "game/objects/sheep_feeder.h"
#include "game/objects/sheep_map_object.h"
#include "game/objects/sheep_plant.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Sheep final : public ActiveObject {
 public:
  enum State : int32_t { kFree = 0, kGoingToFeeder = 1, kEating = 2, kPenned = 3 };

  static constexpr float kWalkSpeed = 125.0f;
  static constexpr float kSize = 128.0f;
  static constexpr float kRunFrameTime = 0.0375f;
  static constexpr float kTutorialFeedTime = 99999.0f;
  static constexpr int32_t kGrazeOdds = 5;  // an idle cycle turns to eating one time in this many
  static constexpr float kShortestRetry = 0.5f;  // seconds before a blocked break-out tries again
  static constexpr float kLongestRetry = 3.0f;

  Sheep() { Init(); }
  ~Sheep() override = default;

  static Handle<Sheep> Create() { return ::Create<Sheep>(); }
  // Whether the metadata holds the sheep's timings (a "Sheep" record: not every time 0).
  static bool HasSettings();

  // The sets, the map object (on the level's screen and its map's lists), the timers, the
  // template, speed and size (see the header comment).
  void Init();
  // On the level at p (its hot spot there), of that order: its feeders and end zone, and the walk.
  void Start(Point p, int32_t order);

  // The actor's, then takes the map object off the same screen.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // The walk, the state machine, the animation (see the header comment).
  void Update(float dt) override;
  // Nothing while it is not active.
  void Draw(QuadBatcher& batcher) override;

  // The walks' finish callbacks.
  void OnFeederReached(Handle<Task> step);
  void OnEndZoneReached(Handle<Task> step);

  // What its map object does to it: a worker set off (the feed timer held, the old one kept); a
  // catch withdrawn by the player (the old timer back); caught; put into the pen.
  void HoldAtFeeder();
  void RestoreFeedTimer();
  void Caught();
  void Pen(const Handle<SheepPlant>& pen);

  // Fields, in order.
  Handle<SheepMapObject> mapObject{};
  Array<Handle<SheepFeeder>> feeders{};
  int32_t state = kFree;
  uint8_t active{};
  float feedTimer{};
  float jailBreakTimer{};
  float silverTimer{};
  int32_t order = -1;
  Handle<SheepFeeder> feeder{};
  Handle<SheepEndZone> endZone{};
  Handle<SheepPlant> plant{};
  Handle<Metadata::Sheep> settings{};
  Handle<OrientedAnimation> idleSet{};
  Handle<OrientedAnimation> eatSet{};
  int32_t penDirection{};
  float heldFeedTimer = -1.0f;  // the feed time left when a worker set off; -1 when none is held

 private:
  void LookForFood();
  void Eat(float dt);
  void Graze(float dt);
  void TryToBreakOut();
  // Drops its walks and walks to the end zone (nothing without one).
  void WalkToEndZone();
  // Whether a route leads from where it stands to the object's first enter point.
  bool HasRouteTo(const GameObject& target);
};

}  // namespace Game
