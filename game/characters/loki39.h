#pragma once
// Loki and the staff: Loki stands on the map (Loki39, type id 121) beside a magic staff lying on
// the ground (Staff39, type id 122); a druid speaks, and Loki takes the staff and escapes with it.
// Neither takes clicks.
//
// Loki39, in the order a player sees it:
// - Standing: "data\images\loki\idle\nw" (mirrored, as all his pictures). After 5 s, and once the
//   level timer has passed 0.5 s, the comic "npc_druid_speech_30.anm2" opens.
// - 2 s after the comic closes (whatever the workers do) he teleports ("teleport\nw", held on its
//   frame 16 while he fades out at 1 per second, the effect "loki_escape.pyro" running).
// - "grand_loki_teleport" plays where he stood, and he stands at the "Loki39" record's
//   "EscapePoint" (absolute) holding the staff ("idle_with_staff\sw", 0.125 s a frame), fading in at
//   0.5 per second; in that step the staff on the ground vanishes.
// - At each end of that picture's cycle he asks each worker of the main building for a route to
//   his hot spot; at the first one found he teleports away for good ("teleport_with_stuff\sw"),
//   silently. On a level whose main building has no workers he stays for ever.
//
// Staff39: "data\images\objects\questitems\staff", bobbing between 0 and 5 px below its placement
// with a period of pi seconds until Loki takes it.
//
// Missing pictures throw GameError from the constructors (the loader leaves the object out, with
// its line). A comic window that cannot be made counts as closed at once.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/app/game_object.h"
#include "game/effects/particles_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class NPCDialog;

class Loki39 final : public GameObject {
 public:
  static constexpr float kComicDelay = 0.5f;   // level seconds
  static constexpr float kFirstStand = 5.0f;   // before the comic
  static constexpr float kAfterComic = 2.0f;   // from the comic's close to the teleport
  static constexpr float kWaiting = -999.0f;   // the stand timer's mark: nothing to count
  static constexpr float kMarkBelow = -100.0f;
  static constexpr float kStaffFrameTime = 0.125f;
  static constexpr float kFadeInRate = 0.5f;  // per second
  static constexpr const char* kComic = "npc_druid_speech_30.anm2";

  Loki39();
  ~Loki39() override = default;

  void Update(float dt) override;
  // The placement plus the current picture's box, with its size.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // The comic's closed callback.
  void OnDialogueClosed(Handle<NPCDialog> window);

  // Fields, in order.
  Handle<Animation> current{};
  Handle<Animation> idle{};
  Handle<Animation> idleWithStaff{};
  Handle<Animation> teleport{};
  Handle<ParticlesObject> escapeEffect{};
  float offsetX{}, offsetY{};
  int32_t teleportCount{};
  float alpha = 1.0f;
  Handle<Metadata::View<MetadataNative::Loki39>> settings{};
  float standTimer = kFirstStand;
  uint8_t dialogueDone{};

 private:
  void UpdateIdle(float dt);
  void UpdateWithStaff(float dt);
  void UpdateTeleport(float dt);
  void Play(const Handle<Animation>& animation);
};

class Staff39 final : public GameObject {
 public:
  static constexpr float kBobDepth = 5.0f;  // px

  Staff39();
  ~Staff39() override = default;

  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> picture{};
  uint8_t visible = 1;
  float bobClock{};
};

}  // namespace Game
