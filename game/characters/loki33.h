#pragma once
// Loki's chest theft: Loki, as a halfling, holds a stolen chest on the map (Loki33, type id 119)
// and teleports away whenever a worker could walk up to him; after his last escape point the
// ground shakes, a falling stone crushes the chest he dropped, and the broken chest (BrokenChest33,
// type id 120) becomes the work from which the player recovers a ring.
//
// Loki33, in the order a player sees it (he takes no clicks):
// - Once the level timer passes 0.5 s the comic "npc_stolen_chest_dialog.anm2" opens, once.
// - Waiting: he idles ("data\images\loki\halfling_idle\nw"; now and then, one idle cycle end in
//   seven drawn from the game's generator, he laughs, "halfling_lol\nw"), drawn at the chest plus
//   the "Loki33" record's "ChestOffset", mirrored unless the escape point's "Flip" is set. Once a
//   second he asks each worker of the main building for a route to his hot spot.
// - Teleporting: at the end of an idle cycle with a route known he plays "halfling_teleport\nw";
//   from its frame 6 ("loki_teleport" and the effect "loki_escape.pyro" restarting there) he and
//   the chest fade out at 1 per second, and at its end both stand at the next of "EscapePoints"
//   (absolute level points), fading in at 0.5 per second.
// - The last teleport (none of "EscapePoints" left; an empty list makes the first one the last)
//   does not fade: he is gone, the chest stays where he dropped it, the screen shakes for 3 to 5 s
//   and the level's stone fall (stone_fall.h) drops on it after 1.5 to 3 s.
// - When the stone lands: "chest_broke", the dropped chest vanishes, the broken chest shows and
//   takes clicks, and "bring chest back goal info" (kind 115) counts one from the stone.
//
// BrokenChest33: hidden and inert until then; a press sends a worker on a plain walk to "action"
// for the row "broken chest"'s time (work-speed bonus included). Its start empties its goal item
// ("find ring in chest goal info", kind 114, which the ring counts when it is picked up), the chest
// fades with the work, and its end opens "npc_broken_chest_dialog.anm2"; once that comic closes a
// ring (treasure.h) jumps out of the chest after 1 s.
//
// The scene finds its stone fall and broken chest among the level's objects by their class (the
// last of each wins), looking again every step while either is missing. A level without one of
// them still shakes at the end, but the stone and the chest are left out (one log line). Missing
// pictures throw GameError from the constructors (the loader leaves the object out, with its
// line); a missing "Loki33" record reads as no escape points and no offset.
//
// Main thread only; the chest's callbacks run inside the first worker's update.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/game_object.h"
#include "game/effects/particles_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class StoneFall;
class BrokenChest33;
class NPCDialog;

class Loki33 final : public GameObject {
 public:
  static constexpr float kRouteCheckInterval = 1.0f;
  static constexpr float kComicDelay = 0.5f;  // level seconds
  static constexpr float kFadeInRate = 0.5f;  // per second
  static constexpr int32_t kFadeFrame = 6;    // of the teleport
  static constexpr int32_t kLaughOdds = 7;
  static constexpr const char* kComic = "npc_stolen_chest_dialog.anm2";

  // GameError for a missing picture.
  Loki33();
  ~Loki33() override = default;

  void ReleaseReferences() override;
  void Update(float dt) override;
  // The placement plus the chest picture's box, with its size.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  int32_t EscapePointCount() const;

  // Fields, in order.
  Handle<Animation> current{};
  Handle<Animation> idle{};
  Handle<Animation> laugh{};
  Handle<Animation> teleport{};
  Handle<Animation> chest{};
  Handle<ParticlesObject> escapeEffect{};
  uint8_t routeFound{};
  Handle<Metadata::View<MetadataNative::Loki33>> settings{};
  uint8_t facing{};
  uint8_t present = 1;
  float alpha = 1.0f;
  float offsetX{}, offsetY{};
  int32_t escapeIndex{};
  Handle<StoneFall> stoneFall{};
  Handle<BrokenChest33> brokenChest{};
  uint8_t dialogueShown{};
  float routeTimer = kRouteCheckInterval;
  uint8_t partnersMissingLogged{};

 private:
  void FindPartners();
  void Escape();
  void Vanish();
  void OnStoneLanded();
  void UpdateIdle(float dt);
  void UpdateTeleport(float dt);
  void Play(const Handle<Animation>& animation);
};

class BrokenChest33 final : public MapObject {
 public:
  static constexpr float kRingDelay = 1.0f;
  static constexpr const char* kComic = "npc_broken_chest_dialog.anm2";

  // GameError for a missing picture or when the objects sheet lacks the row.
  BrokenChest33();
  ~BrokenChest33() override = default;

  void ReleaseReferences() override;
  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // Shown and workable: the stone has crushed the chest.
  void Break();

  // Step callbacks.
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);
  // The comic's closed callback: the ring.
  void OnDialogueClosed(Handle<NPCDialog> window);

  // Fields, in order.
  Handle<Animation> picture{};
  int32_t visible{};
  float alpha = 1.0f;
};

}  // namespace Game
