/*
 * Runs an altar that takes a sword and the stone teeth that open in answer. SnakeAltar::OrderWork
 * measures one thrust by a resident worker and queues a standard work order; that order's
 * callbacks close the altar to clicks and, at the end, call Open on the SnakeTeeth found in the
 * screen's object list. The two classes share no state: after Open the teeth move by themselves,
 * Update advancing their fractions and Draw turning these into offsets. Both constructors run
 * Init, so pictures and particles exist before placement, updates or drawing use them.
 */
#include "game/objects/snake_altar.h"

#include <algorithm>
#include <utility>

#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/app/level_services.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/curves.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(SnakeAltarEditor, SnakeAltar);
KQ_OBJECT_CLASS(SnakeTeethEditor, SnakeTeeth);

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr int32_t kTeethLayer = -2;
constexpr int32_t kEyesLayer = 2;
constexpr float kOpenPerSecond = 0.5f;  // 2 s to open
constexpr float kUpTravel = 20.0f;
constexpr float kDownTravel = 40.0f;

// This plan is constant, so OrderWork copies it before filling in a duration. With no progress
// callback, the altar's look changes at the end of the thrust and not during it.
constexpr WorkPlan<SnakeAltar> kThrust{.action = "sword",
                                       .onStart = &SnakeAltar::OnSwordStarted,
                                       .onProgress = nullptr,
                                       .onFinish = &SnakeAltar::OnSwordPlaced};

// The ease of the teeth: exactly 0 and 1 at the ends.
float TeethEase(float p) {
  if (p <= 0.0f) return 0.0f;
  if (p >= 1.0f) return 1.0f;
  return EaseSineInOut(p);
}

}  // namespace

// ---- The altar.

SnakeAltar::SnakeAltar() { Init(); }

void SnakeAltar::Init() {
  altarPicture = Animation::MakeFromCString("data\\images\\levels\\level_31\\altar");
  swordPicture = Animation::MakeFromCString("data\\images\\levels\\level_31\\sword");
  glow = ParticlesObject::CreateWithRecord(String("data\\particles\\altar_activated.pyro"),
                                           String("Objects\\SnakeAltar\\Particles"), true);
  swordPlaced = 0;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::ActivateSnakeAltar);
  hasGoal = 1;
  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::SnakeAltar];
  infoKey = String("snake altar info");
  interactive = 1;
}

// After this goalItem is empty; Update and OnSwordPlaced both test it before use.
void SnakeAltar::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void SnakeAltar::ApplyPlacement() { PlaceOverPicture(*this, altarPicture.Get()); }

void SnakeAltar::Update(float dt) {
  MapObject::Update(dt);
  // The glow stands alone and does not move with the altar, so its anchor is set again on each
  // update: x 100 and width 60 put it at 130.
  glow->anchorX = x + width * 0.5f;
  glow->anchorY = y + height * 0.5f;
  // Without a goal item the test stops at the null pointer and gives 0, so the altar stays locked.
  // Asking again on each update lets a prerequisite completed later unlock it.
  questPassed = goalItem && goalItem->PrerequisitesCompleted() ? 1 : 0;
}

void SnakeAltar::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  altarPicture->Draw(batcher, at, kWhite);
  // Both pictures are drawn at the same point, so the sword picture has to be laid out in the
  // altar picture's frame.
  if (swordPlaced) swordPicture->Draw(batcher, at, kWhite);
}

// Gives an empty result, not zero, when there is no level, no resident or an empty first slot. The
// cast of a null pointer is null too, so the one test of residents covers both a missing building
// and a building of another type.
std::optional<float> SnakeAltar::SwordSeconds() {
  LevelServices* level = CurrentLevel().services;
  const Handle<GameObject> home = level ? level->MainBuilding() : Handle<GameObject>();
  const auto* residents = dynamic_cast<const WorkerHome*>(home.Get());
  if (!residents || residents->Residents().Count() == 0) return {};
  const Handle<Worker>& worker = residents->Residents()[0];
  if (!worker) return {};
  return OneRunSeconds(*worker, "sword");
}

void SnakeAltar::OrderWork() {
  WorkPlan<SnakeAltar> plan = kThrust;
  if (const std::optional<float> seconds = SwordSeconds()) {
    plan.duration = WorkDuration::Seconds(*seconds);
  } else if (!swordUntimedLogged) {
    swordUntimedLogged = 1;
    kqLog("objects", "the snake altar's thrust cannot be timed by the main building's first worker's \"sword\" set; "
                     "the row's time_cost is used");
  }
  OrderStandardWork(*this, plan);
}

void SnakeAltar::OnSwordStarted(Handle<Task> /*step*/) {
  GetSound(String("sword_use"))->PlayAt({x, y}, false);
  // Clicks stop when the thrust starts, not when it is ordered.
  interactive = 0;
}

void SnakeAltar::OnSwordPlaced(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  swordPlaced = 1;
  if (GameScreen* screen = CurrentScreen()) {
    // Opening plays a sound and starts particles, neither of which changes the list.
    for (const Handle<GameObject>& object : screen->objects) {
      // The cast gives an empty handle for objects of other types, which the test skips.
      if (Handle<SnakeTeeth> teeth = Handle<SnakeTeeth>::DynamicCast(object)) teeth->Open();
    }
  }
  if (goalItem) CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  glow->Start(0.0f);
}

// ---- The teeth.

SnakeTeeth::SnakeTeeth() { Init(); }

void SnakeTeeth::Init() {
  teethUp = Animation::MakeFromCString("data\\images\\levels\\level_31\\teeth_up");
  teethDown = Animation::MakeFromCString("data\\images\\levels\\level_31\\teeth_down");
  opening = 0;
  upOpen = downOpen = 0.0f;
  eyes = ParticlesObject::CreateWithRecord(String("data\\particles\\snake_eye_activated.pyro"),
                                           String("Objects\\SnakeAltar\\EyeParticles"), true);
  eyes->layer = kEyesLayer;
  layer = kTeethLayer;
}

void SnakeTeeth::ApplyPlacement() { PlaceOverPicture(*this, teethUp.Get()); }

// Sets the direction and leaves the movement to Update. A second call plays the sound again but
// does not restart eyes that are still running.
void SnakeTeeth::Open() {
  opening = 1;
  if (!eyes->running) eyes->Start(0.0f);
  GetSound(String("snake_gate_open"))->Play(false);
}

void SnakeTeeth::Update(float dt) {
  eyes->anchorX = x + width * 0.5f;
  eyes->anchorY = y + height * 0.5f;
  // The step is signed: at dt 0.1 an opening pair gains 0.05, a closed one loses 0.05. The clamps
  // below hold closed teeth at 0 and open ones at 1, so no separate end state is needed.
  const float s = (opening ? dt : -dt) * kOpenPerSecond;
  upOpen = std::clamp(upOpen + s, 0.0f, 1.0f);
  downOpen = std::clamp(downOpen + s, 0.0f, 1.0f);
}

float SnakeTeeth::UpOffset() const { return kUpTravel * TeethEase(upOpen); }
float SnakeTeeth::DownOffset() const { return kDownTravel * TeethEase(downOpen); }

void SnakeTeeth::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  // Screen y grows downward, so the upper tooth subtracts its offset and the lower one adds it:
  // fully open at y 200, they are drawn at 180 and 240.
  teethUp->Draw(batcher, {at.x, at.y - UpOffset()}, kWhite);
  teethDown->Draw(batcher, {at.x, at.y + DownOffset()}, kWhite);
}

}  // namespace Game
