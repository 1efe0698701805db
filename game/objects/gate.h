#pragma once
// Game::Gate (type 40): the great gate that closes the tutorial levels, two stone wings with a
// fire on each side across the road. Its template's variant says how it stands:
//
//   variant  template                                  starts
//   0        "Objects\Gates\TutorialEndGate"           closed, blocking its cells (list 0)
//   -1       "Objects\Gates\TurtorialEndGate_decor"    open (list 1), on its last frame; no clicks
//
// Pictures under "data\images\gates\TutorialEndGate\": gate_animation (the wings swinging open,
// first frame closed, last open), gate_left, gate_right and shadow (loaded, never drawn); the fires
// "data\particles\fire_gate.pyro" at the records "Objects\Gates\TurtorialEndGate\FireLeft" and
// "...\FireRight" (so spelt in the data), kept at the gate's middle and drawn by the gate between
// the pictures: left wing, left fire, gate, right wing, right fire (the fires not in a highlight
// pass). Row "tutorial end gate", text key "tutorial end gate info".
//
// - Locked while the level's goal "find gate key" (kind 62) is not completed, unless the
//   placement's "order" is 100 or more. A locked gate shows the red ring; a click on it orders and
//   pays nothing: the "no" icon at once and "wrongclick" at the gate, then, when the gate cannot
//   be reached, the route and "no path", else, without enough free workers, "no workers" and the
//   people counter flashing alone. The gate never opens the missing-resources panel (an openable
//   gate the stock cannot pay refuses the same way).
// - Unlocked, a click orders the opening (work_order.h): the row's Work cost, its "peopels_cost"
//   workers, "action" for "time_cost" seconds, which the work-speed bonus does not shorten. From
//   the start of the work the gate takes no clicks. The wings stay closed while the workers work;
//   at the end the cells open (list 1, the map refreshed, walks re-planned), the goal "open
//   tutorial end gate" (kind 63) counts one, "big_gate_open" plays at the gate and the wings swing
//   open once, stopping on the last frame. No experience, no "work_finish"; while closed, the
//   route preview passes through the gate.
// - Its tooltip: the name in green and, while locked, "gate profit info" in black under it, both
//   centred, standing at their place at once.
//
// A template of any other variant has no pictures: the construction is refused (GameError; the
// loader leaves the gate out with a log line), as it is for a missing picture. Main thread only;
// the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class Gate final : public MapObject {
 public:
  static constexpr int32_t kOpensWithoutKey = 100;  // a placement order from which no key is needed

  explicit Gate(GateEditor* gateTemplate);
  ~Gate() override = default;

  void Init(const GateEditor* gateTemplate);

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void ApplyPlacement() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // The opening; the refusal instead while locked.
  void OrderWork() override;
  void SendWorkers() override;
  // The name and the text under it (none when empty); the titles of other objects are not used.
  void FillResourcePanel(const WString& text, const WString& unused) override;
  void ShowHintPanel(float time) override;

  // The key's goal is completed, or the placement's order is 100 or more.
  bool CanOpen() const;

  // The first worker's "action".
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> gateAnimation{};
  Handle<Animation> leftWing{};
  Handle<Animation> rightWing{};
  Handle<Animation> shadow{};
  Handle<ParticlesObject> leftFire{};
  Handle<ParticlesObject> rightFire{};
  float openFraction{};  // 0 closed; the work's fraction while opening; 1 open
};

}  // namespace Game
