#pragma once
// The six kinds of Game::Bonus (bonus.h), made by CreateBonusOfKind from a level's bonus entry.
// Each takes its settings from the global metadata's "BonusesSettings" and applies one effect from
// its start to its end:
//
//   kind                      icon     while it runs                                     sound at start
//   MoveSpeed                 speed    LevelWalkSpeed = Value x 175                      bonus_speed_up
//   WorkSpeed                 work     LevelWorkSpeed = Value                            bonus_build_up
//   ResourcesGenerationSpeed  house    LevelResourceGenerationSpeed = Value              bonus_making
//   ResourcesX2               x2       LevelResourceGain = Value                         bonus_res2x
//   ExtraWorker               skarnd   one more worker lives in the main building        bonus_new_worker
//   FreezeTime                time     the level timer stands, the time panel iced       (none)
//
// The tips read "speed bonus info", "work speed bonus info", "resources generation speed bonus
// info", "resources x2 bonus info", "extra worker bonus info" and "freeze time bonus info". No
// start sound plays once the level is won; the effect applies all the same.
//
// - The four factors (level_services.h) go back to 175 or 1 when the bonus ends, unless another
//   bonus of the same kind still runs: the later start's value then holds until the last one ends.
// - The extra worker comes out of the main building's door and joins its residents. When the bonus
//   ends, the first free resident leaves the list (it stays where it is, idle) as soon as one is
//   free; the jobs that need more workers than will remain are cancelled first. On a level without
//   a main building the bonus adds and removes nothing.
// - The freeze clears the level's `timerRunning` and ices the time panel (time_panel.h `frozen`);
//   1.5 s before its end the ice starts to break, and at its end the timer runs again, without
//   "bonus_stop".
//
// Main thread only.

#include "game/hud/bonus.h"
#include "runtime/handle_table.h"

namespace Game {

class TimePanel;

// A bonus that holds one of the level-wide factors while it runs.
class FactorBonus : public Bonus {
 public:
  struct Factor {
    float* global;      // the level-wide factor
    float normal;       // its value while no bonus of the kind runs
    float scale;        // the factor while running = Value x scale
    const char* sound;  // played at the start
  };

  FactorBonus(BonusKind bonusKind, const char* iconName, const char* tipKey, Factor held);
  ~FactorBonus() override = default;

  void Activate(Handle<GameObject> source) override;
  void Deactivate() override;

  Factor factor{};
};

class SpeedBonus final : public FactorBonus {
 public:
  SpeedBonus();
  static Handle<Bonus> Create() { return Handle<Bonus>(::Create<SpeedBonus>()); }
};

class WorkSpeedBonus final : public FactorBonus {
 public:
  WorkSpeedBonus();
  static Handle<Bonus> Create() { return Handle<Bonus>(::Create<WorkSpeedBonus>()); }
};

class ResourcesGenerationSpeedBonus final : public FactorBonus {
 public:
  ResourcesGenerationSpeedBonus();
  static Handle<Bonus> Create() { return Handle<Bonus>(::Create<ResourcesGenerationSpeedBonus>()); }
};

class ResourcesX2Bonus final : public FactorBonus {
 public:
  ResourcesX2Bonus();
  static Handle<Bonus> Create() { return Handle<Bonus>(::Create<ResourcesX2Bonus>()); }
};

class ExtraWorkerBonus final : public Bonus {
 public:
  ExtraWorkerBonus();
  ~ExtraWorkerBonus() override = default;
  static Handle<Bonus> Create() { return Handle<Bonus>(::Create<ExtraWorkerBonus>()); }

  void Activate(Handle<GameObject> source) override;
  void Deactivate() override;
  // The base's, then the pending removal of the extra worker (see the header comment).
  void Update(float dt) override;

  bool removalPending{};
};

class FreezeTimeBonus final : public Bonus {
 public:
  static constexpr float kBreakLead = 1.5f;  // seconds before the end the ice starts to break

  FreezeTimeBonus();
  ~FreezeTimeBonus() override = default;
  static Handle<Bonus> Create() { return Handle<Bonus>(::Create<FreezeTimeBonus>()); }

  void Activate(Handle<GameObject> source) override;
  void Deactivate() override;
  void Update(float dt) override;

 private:
  // The time panel of the level's HUD; null without one.
  static TimePanel* Panel();
};

// The bonus of that kind; empty for None and any value outside the six.
Handle<Bonus> CreateBonusOfKind(BonusKind kind);

}  // namespace Game
