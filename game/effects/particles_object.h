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
// (its placement record), emits at the anchor plus the record's X and Y, and draws at the record's
// alpha times the batcher's. An unknown name gives an empty record (no offset, full alpha).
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
  ParticlesObject(const String& effectName, bool standalone);
  ~ParticlesObject() override = default;

  static Handle<ParticlesObject> Create(const String& effectName) { return CreateWithFlag(effectName, false); }
  static Handle<ParticlesObject> CreateWithFlag(const String& effectName, bool standalone) {
    return ::Create<ParticlesObject>(effectName, standalone);
  }
  // Placed by the named placement record of the template files (see the header comment).
  static Handle<ParticlesObject> CreateWithRecord(const String& effectName, const String& recordName,
                                                  bool standalone);

  // The construction step: the shared template, 20 x 20, not running, the name kept.
  void Init(const String& effectName, bool standalone);

  // A new item, unless one runs; the items stand still for `delay` seconds.
  void Start(float delay);
  // The running item emits no more; it stays until its particles are gone.
  void Stop();

  void Update(float dt) override;
  // DrawItems for a standalone object; nothing for an owned one (its owner draws it).
  void Draw(QuadBatcher& batcher) override;
  // Draws every item, oldest first, in the batcher's colour.
  void DrawItems(QuadBatcher& batcher);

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
};

}  // namespace Game
