#pragma once
// Game::SheepMapObject (type id 133, "Objects\sheep_map_object"): the sheep the player clicks. Each
// sheep (sheep.h) makes one in its Init; no level file places it. It follows its sheep (its
// rectangle copied every step), draws nothing, and carries the sheep's info ("sheep info"), its row
// "sheep" and its goal "get sheep" (kind 118).
//
// - It takes clicks only while its sheep eats at a feeder and the goal is not met.
// - The catch (OrderWork): refused, with the "no" icon and nothing paid, while no pen is free (a
//   pen of the feeder's "order" first, else the first free one in screen order). Otherwise the
//   row's Work cost is paid and the pen is reserved for the job. Each worker walks to the sheep
//   (holding it at its feeder: its feed timer becomes 9999 s), works "action" for "time_cost"
//   seconds, which the work-speed bonus does not shorten; the first worker then carries the sheep
//   to the pen. At the action's start the click goes and the bar shows half; at its end
//   ("farm_sheep") the sheep is hidden, its walks dropped and its feeder emptied; the carry's end
//   pens it, and the goal counts one from this map object. Catching gives no experience.
// - A withdrawn catch (a right press before the action, or the sheep leaving when its time at the
//   feeder is up with no worker on the way) frees the pen again; a right press also gives the sheep
//   back the feed time it had when the first worker set off.
// - It leaves the screen with its sheep and lets go of it then.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/objects/sheep_plant.h"
#include "runtime/handle_table.h"

namespace Game {

class Sheep;

class SheepMapObject final : public MapObject {
 public:
  static constexpr float kHeldAtFeeder = 9999.0f;  // the feed timer while a worker comes
  static constexpr float kCatchingProgress = 0.5f;

  SheepMapObject() { Init(); }
  ~SheepMapObject() override = default;

  static Handle<SheepMapObject> Create() { return ::Create<SheepMapObject>(); }
  static void Make(Handle<SheepMapObject>& out) { out = Create(); }

  // The row and key, the template, taking no clicks.
  void Init();

  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // The map object's, then the sheep's rectangle; no clicks once the goal is met.
  void Update(float dt) override;
  // The catch (see the header comment).
  void OrderWork() override;
  // The map object's; the pen is freed and the sheep's feed time given back.
  void CancelWork() override;

  // The pen the catch would take now: free, with an enter point, the feeder's "order" first; empty
  // when none is free.
  Handle<SheepPlant> ChoosePlant() const;
  // The sheep leaves its feeder: the catch, when there is one, is withdrawn (its cost given back,
  // its pen freed), and the map object takes no click and lets the goal go.
  void WithdrawCatch();
  // Some worker of the main building is on a step to this map object.
  bool WorkerComing() const;

  // The callbacks of the catch.
  void OnWalkStarted(Handle<Task> step);
  void OnWorkStarted(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);
  void OnCarried(Handle<Task> step);
  // The work order's extend hook: the first worker's carry to the reserved pen after its action.
  void AddCarry(int32_t worker, Task& walk, Task& chain);

  // Fields, in order.
  Handle<Sheep> owner{};
  Handle<SheepPlant> plant{};  // reserved for the catch under way; empty otherwise

 private:
  void ReleasePlant();
};

}  // namespace Game
