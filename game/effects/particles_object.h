#pragma once
// Game::ParticlesObject: a game object that plays one particle effect of the particle kit (a
// ".pyro" file) at a point its owner moves: the dust behind a running worker, the sparkle where a
// worker gathers, smoke, fire, flashes.
//
// Each Start begins a new item, an emitter instance of the effect of its own; Stop only stops the
// newest from emitting, and every item lives on until the kit reports its last particle gone, so
// stopping never cuts particles off. Only the newest item can be running; older ones die out
// beside it.
//
//   Handle<Game::ParticlesObject> dust = Game::ParticlesObject::Create("data\\particles\\worker_run.pyro");
//   dust->anchorX = x; dust->anchorY = y;   // each step, by the owner
//   dust->Start(0.0f);  ...  dust->Stop();
//   dust->Update(dt);                       // the owner's update, or the screen's
//   dust->DrawItems(batcher);               // the owner's draw
//
// Two uses:
// - owned (the default): the owner writes the anchor, steps and draws it (or puts it on its screen
//   to have it stepped: its own Draw draws nothing);
// - standalone (CreateWithFlag(name, true)): Start puts it on the game's current screen, which
//   steps and draws it; once stopped, it asks the screen to take it off in the first update that
//   finds no item left. Starting it again before that keeps it there.
//
// The object box is 20 x 20, centred on the emission point each update, so that it sorts where its
// particles are. Its template is the shared "Objects\Particles" one.
//
// A placement record (CreateWithRecord: a named record of the template files, such as
// "Objects\BuildDust\Particles") places the effect relative to its anchor: the object keeps a copy
// (its placement record) and emits at the anchor plus the record's X and Y. An unknown name gives an
// empty record (no offset, full alpha). At every draw the record's fields, which an owner may
// change at any time, shape the effect:
// - "flip", "rotation" (radians) and "size" turn it about its emission point: a point v of the
//   effect is drawn at p + (v - p) F R S, F the mirror in x, R the turn, S the scale ("size" 0
//   leaves the scale out); with no flip, no turn and size 1 the kit gets the identity again;
// - "alpha", clamped to 0..1, fades it: the batcher's alpha byte times trunc(alpha x 255) / 255.
//
// Repeating: a record whose "refreshtime" R is above 0 restarts the effect every R seconds,
// whether or not its owner started it: each restart stops the running item (it dies out beside the
// new one) and starts a new one at once. The first start is staggered by "deltarefreshtime": with
// D = min(R, delta), the timer begins at e + c (a b)^2 D of four draws of the game's generator
// (a, b in 1..2, c in -0.2..-0.1, e in -D/2..D/2, in that order), so it lies between -3.7 D and
// 0.4 D and the first item starts after R minus that. A Start sets the timer back to 0. An object
// without such a record draws nothing from the generator. At most one restart happens per update;
// a "refreshtime" that is NaN repeats nothing.
//
// Stepping: a start delay holds every item still (nothing emitted, nothing moved) while it runs
// down. Each item's emitter is then advanced to the item's time in slices of at most 0.05 s, with
// emission on in a slice only while the slice starts no later than the item's stop time, which
// follows the item's time while it is the running one.
//
// No kit, or a file the kit cannot load: the items have no emitter, show nothing and are dropped
// as dead at once once stopped. Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/game_object_editor.h"
#include "presentation/particle_file_cache.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

// One started run of the effect.
class ParticleItem : public BaseClass {
 public:
  ParticleItem() = default;
  ~ParticleItem() override = default;
  ParticleItem(const ParticleItem&) = default;
  ParticleItem(ParticleItem&&) = default;
  ParticleItem& operator=(const ParticleItem&) = default;
  ParticleItem& operator=(ParticleItem&&) = default;

  float time{};      // how far the item has been advanced, seconds
  float stopTime{};  // the emitter emits in a slice starting no later than this
  float x{};         // the emission point of the last update
  float y{};
  ResourceRef<ParticleEffect> effect{};  // this item's own emitter instance
};

class ParticlesObject : public GameObject {
 public:
  // `record` (may be null) is copied; the object points at its copy.
  ParticlesObject(const String& effectName, const GameObjectEditor* record, bool standalone);
  ~ParticlesObject() override = default;

  static Handle<ParticlesObject> Create(const String& effectName) { return CreateWithFlag(effectName, false); }
  static Handle<ParticlesObject> CreateWithFlag(const String& effectName, bool standalone) {
    return ::Create<ParticlesObject>(effectName, nullptr, standalone);
  }
  // Placed by the named placement record of the template files (see the header comment).
  static Handle<ParticlesObject> CreateWithRecord(const String& effectName, const String& recordName,
                                                  bool standalone);
  // The same, with one line naming `owner` when the data lacks the effect's file (the object
  // then shows nothing): for effects a scene can do without.
  static Handle<ParticlesObject> CreateChecked(const String& effectName, const String& recordName, bool standalone,
                                               const char* owner);

  // The construction step: the shared template, the record's copy, 20 x 20, not running, the name
  // kept, the repeat timer's first value.
  void Init(const String& effectName, const GameObjectEditor* record, bool standalone);

  // A new item, unless one runs; the items stand still for `delay` seconds.
  void Start(float delay);
  // The running item emits no more; it stays until its particles are gone.
  void Stop();

  void Update(float dt) override;
  // DrawItems for a standalone object; nothing for an owned one (its owner draws it).
  void Draw(QuadBatcher& batcher) override;
  // Draws every item, oldest first, in the batcher's colour, turned and faded by the record.
  void DrawItems(QuadBatcher& batcher);

  // The record's repeat period when it repeats (above 0), else 0.
  float RefreshTime() const;

  // Fields, in order.
  GameObjectEditor ownPlacement{};          // the copy the placement pointer designates, with a record
  const GameObjectEditor* sourcePlacement{};  // the record it was made with; not owned
  Array<ParticleItem> items{};  // the newest last; it runs while `running` is set
  float anchorX{};              // the point the effect follows; written by the owner
  float anchorY{};
  String effectName{};
  float startDelay{};  // seconds; the items stand still while it is above 0
  bool running{};
  bool standalone{};
  bool pendingRemoval{};  // a stopped standalone object leaves its screen once no item is left
  float repeatTimer{};    // seconds, counting up to the record's "refreshtime"
};

}  // namespace Game
