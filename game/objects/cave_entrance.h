#pragma once
// Game::CaveEntrance: one of the cave mouths of a level (type id 93) in one of which a quest ring
// lies hidden. The cave itself is the level's scenery: the entrance draws nothing and shows no
// selection ring; it gives the clickable area (its template's touch rectangle, "TouchX", "TouchY",
// "TouchWidth", "TouchHeight", moved by the placement; a template without one is never clicked,
// logged), the dust and the search.
//
// The ring: each entrance made while none on the level holds it draws whether it does, so that
// with six entrances each holds it with chance 1/6 and the sixth for sure when none before it did;
// an entrance made after the ring is placed never holds it. With fewer than six the draw could
// leave the ring in none and the goal could never complete: at the first update, when no entrance
// holds it, the last entrance in the level's object list takes it.
//
// Clickable between the prerequisites of the goal "collect quest ring goal info" (kind 96) and its
// completion, until searched. The search: the workers walk to it, and the first goes in for the
// length of the sound "cave_search" when that lasts more than a second, else the row's "time_cost"
// ("action"): hidden, with the standalone dust "build_dust_small.pyro" rising at the entrance's
// centre (placed by "Objects\CaveEntrance<variant>\BuildDustSmall") and "cave_search" playing; it
// then comes out. No experience, no "work_finish". Empty-handed, each worker idles a second and
// walks home. With the ring, each carries it to every vendor of the level (a map object of the
// vendor's template type, 92) in list order and talks with it a second, then walks home; the end
// of that first search marks every entrance searched, and the first talk done counts the goal
// once for the entrance, however many workers the job has. The goal item is kept.
//
// Main thread only; the callbacks run inside the workers' updates.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/editor_classes.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class ParticlesObject;

class CaveEntrance final : public MapObject {
 public:
  static constexpr int32_t kEntrances = 6;     // on a level, for the ring's draw
  static constexpr int32_t kVendorType = 92;   // the vendor's template type id
  static constexpr float kMinimumSound = 1.0f;  // a search sound not longer is not timed by
  static constexpr float kIdleSeconds = 1.0f, kTalkSeconds = 1.0f;
  static constexpr const char* kSound = "cave_search";

  // GameError for a variant outside 0 to 5, or when the objects sheet lacks the row.
  explicit CaveEntrance(CaveEntranceEditor* kind);
  ~CaveEntrance() override = default;

  void Update(float dt) override;
  // The rectangle is the template's touch rectangle moved by the placement.
  void ApplyPlacement() override;
  // Hit on its own rectangle, which already is the touch rectangle.
  float HitDistance(const Point& p) override;
  void Draw(QuadBatcher& /*batcher*/) override {}
  void OrderWork() override;
  void ReleaseReferences() override;

  // The search's length: the sound's when it lasts more than a second, else the row's time.
  float SearchSeconds() const;

  // Step callbacks.
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);
  void OnTalkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<ParticlesObject> dust{};
  uint8_t searched{};
  uint8_t holdsRing = 1;
  uint8_t ringCounted{};  // the talk at the vendor has counted the goal
  uint8_t ringChecked{};  // the first update looked for the ring on the level
  String searchSound{kSound};  // times the search and plays during it

 private:
  void DrawRing();
  void ExtendChain(int32_t worker, Task& walk, Task& chain);
};

}  // namespace Game
