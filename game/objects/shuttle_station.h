#pragma once
// Game::ShuttleStation: the ferry (type 26), a broken landing stage with a boat that workers
// repair; repaired, the boat carries one walker at a time across the water, there along the
// level's spline "shuttle_forward_" + the placement's "order" and back along "shuttle_back_" + the
// order. Repairing it counts one for the goal "repair shuttle" (kind 72).
//
//   variant  template                            pictures  settings record     reversed
//   1        "Objects\ShuttleStation"            as drawn  "FerrySettings_30"  no
//   -1       "Objects\ShuttleStation_revert"     as drawn  "FerrySettings_30"  yes
//   2        "Objects\ShuttleStation_150"        mirrored  "FerrySettings_150" no
//   -2       "Objects\ShuttleStation_150_revert" mirrored  "FerrySettings_150" yes
//   0        (none is catalogued)                none      none (offsets 0)    no
// Pictures under "data\images\ShuttleStation\": "broken", "station", "boat".
//
// The two splines are links of the level map (LevelMap): the walkers walk them themselves (the
// route search takes a link only while it is on and kept for nobody or for that walker); the
// ferry only switches and keeps them, and follows its passenger with the boat, a bow wave and a
// sound.
//
// - Broken: both links off. A press orders the repair (work_plan.h, the "shuttle_station" row):
//   the first worker's "build" raises the three repair dusts ("data\particles\build_dust.pyro" at
//   "Objects\ShuttleDust\Particles", "...Dust2\..." and "...Dust3\...") and the station takes no
//   clicks; as it runs the broken stage fades out and the station and its boat fade in (alpha
//   trunc(fraction x 255), the fraction clamped to 0..1); at its end both links go on (a route
//   across exists at once), the dusts stop, the goal counts once and "work_finish" plays at the
//   station, tracked, whether or not a voice plays. A repaired ferry takes no more clicks. A
//   withdrawn repair gives the cost back and stays broken.
// - Boarding (FerryLink::TryBoard, asked by the route planning of a walker whose new route crosses
//   one of the links): with nobody aboard the walker becomes the passenger and both links are kept
//   for it (others' routes avoid them); with a passenger, false and nothing changes.
// - A crossing begins when the passenger steps on either link (tripCount + 1; "ferry_work" plays
//   once) and ends when it steps off: after the second crossing, there and back, or after a crossing
//   on the back link (a walker booked on the far shore, whose way home is its first crossing), the
//   ferry lets the passenger go (ReleasePassenger: links open to everybody, on, and the map
//   refreshed).
//   While crossing the boat is drawn at the passenger's hot spot less "OffsetForward", and the wave
//   shows: forward at the boat plus "OffsetForward" turned by "Rotation" degrees (x 0.01745), back
//   at the boat plus "OffsetBack" turned a half turn further; a reversed variant, or a passenger
//   whose job was withdrawn, takes the other one forward, a reversed one the other one back.
// - A withdrawn job of the passenger (the job queue, global_task.cpp): before any crossing the
//   ferry lets go at once; during a crossing, or on the far shore between the two (UnderWay), it
//   lets go when the current or the next crossing ends (ReleaseOnDock).
// - A passenger taken off the level while aboard: the ferry lets it go on its next update.
//
// Refused or missing, each one log line and nothing else lost: a missing picture is not drawn; a
// settings record that is all zero (left out of the metadata) gives offsets 0; a missing forward
// link leaves the boat at the station and the ferry unusable (the repair switches no link on);
// a missing "ferry_work", dust or wave picture is not heard or seen.
//
// A ferry made bare (no template and no record: the constructor without arguments) has no pictures,
// settings or wave; it only boards and lets go, on the spline names it is given. Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/building_view.h"
#include "game/actors/ferry_link.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/objects/boat_wave.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class ShuttleStation final : public MapObject, public FerryLink, public BuildingView {
 public:
  static constexpr const char* kPictures = "data\\images\\ShuttleStation\\";
  static constexpr const char* kDust = "data\\particles\\build_dust.pyro";
  static constexpr int32_t kCrossings = 2;  // there and back

  ShuttleStation() = default;  // bare (see the header comment)
  ShuttleStation(ShuttleStationEditor* stationTemplate, GameObjectEditor* placementRecord);
  ~ShuttleStation() override = default;

  // The row and key, the variant's pictures and record, the links off, the boat's resting place,
  // the dusts, the wave, the goal item and the sound.
  void Init(ShuttleStationEditor* stationTemplate, GameObjectEditor* placementRecord);

  void ReleaseReferences() override;
  // The rectangle: the station picture's frame at the placement record's X and Y (50 x 50 there
  // without the picture).
  void ApplyPlacement() override;
  // The crossings, the boat, the wave and the sound (see the header comment).
  void Update(float dt) override;
  // The wave, the broken stage fading out, the station and the boat fading in.
  void Draw(QuadBatcher& batcher) override;
  // Orders the repair; nothing once repaired.
  void OrderWork() override;

  // The first worker's "build".
  void OnRepairStarted(Handle<Task> step);
  void OnRepairProgress(Handle<Task> step);
  void OnRepaired(Handle<Task> step);

  // FerryLink.
  bool TryBoard(Handle<GameObject> walker) override;
  void ReleasePassenger() override;
  const String& ForwardSplineName() const override { return forwardSplineName; }
  const String& BackSplineName() const override { return backSplineName; }
  Handle<GameObject> Passenger() const override { return passenger; }
  // Crossing, or across once: the ferry is the passenger's way back.
  bool UnderWay() const override { return underWay != 0 || tripCount > 0; }
  void ReleaseOnDock() override { releaseOnDock = 1; }

  // BuildingView.
  float RepairProgress() const override { return repairProgress; }

  // Fields, in order.
  Handle<Animation> brokenPicture{}, stationPicture{}, boatPicture{};
  Handle<BoatWave> wave{};
  Handle<GameObject> passenger{};  // the walker aboard; empty for none
  Handle<ParticlesObject> dust0{}, dust1{}, dust2{};
  float boatX{}, boatY{};  // where the boat picture is drawn
  uint8_t reversed{};      // a negative variant
  uint8_t releaseOnDock{};  // the passenger's job was withdrawn while aboard or across once
  float repairProgress{};  // 0 .. 1; 1 once repaired, -1 during a repair without a positive time
  uint8_t underWay{};      // the passenger is on one of the links
  uint8_t crossingBack{};  // the crossing under way is on the back link
  uint8_t usable = 1;      // the forward link exists
  Handle<Metadata::FerrySettings> settings{};
  int32_t tripCount{};  // crossings begun by the current passenger
  String forwardSplineName{};
  String backSplineName{};
  SecondRef<SoundEffect> workSound{};
  ResourceRef<SoundInstance> workSoundInstance{};

 private:
  // Keeps both links for the walker in `slot` (-1: for every walker) and refreshes the level map.
  void KeepSplinesFor(int32_t slot);
  // Whether the passenger walks the named link now.
  bool PassengerOn(const String& link) const;
};

}  // namespace Game
