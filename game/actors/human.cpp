/*
 * Runs a person on the map: its tasks, its load and the effects of its walk. Tasks enter through
 * StartTask or QueueTask, ActiveObject advances them, and the step callbacks pass on to
 * OnJobStarted and OnJobFinished. A load is either booked to the level at once or stays in
 * `carried` until DeliverResources. `busy`, `idleDone` and `idleTimer` together decide when Update
 * calls OnIdle, while `busyTime` freezes walk and animation. Update restores the walk speed first,
 * since the ferry ride lowers it frame by frame.
 */
#include "game/actors/human.h"

#include <algorithm>
#include <utility>

#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/map_points.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/effects/float_text.h"
#include "game/effects/foot_print.h"
#include "presentation/map_grid.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kBusyTimeLimit = 5.0f;  // seconds
constexpr float kIdleDelay = 2.0f;      // seconds outside with nothing to do before OnIdle
constexpr float kRunDustSpeed = 175.0f;   // above: the run dust
constexpr float kWalkDustSpeed = 140.0f;  // from here to kRunDustSpeed: the walk dust
constexpr float kDustDrawSpeed = 175.0f;  // the dust is drawn at this walk speed and above
constexpr float kFerrySpeed = 50.0f;
constexpr float kBaseWalkSpeed = 175.0f;  // the walk sets are drawn for this speed
constexpr float kBaseFrameTime = 0.05f;   // ... at this time a frame
constexpr int32_t kSnow = 2;              // the ground class that takes footprints
constexpr float kHomeStepSeconds = 0.5f;
constexpr float kSize = 128.0f;
constexpr Color kWhite{255, 255, 255, 255};

// A spline with no bound record is not a ferry route; otherwise the name need only contain one of
// the two words.
bool IsFerryRoute(const Spline& spline) {
  const ::MetadataNative::Spline* record = spline.BoundRecord();
  return record && (record->Name.Find("shuttle_forward") >= 0 || record->Name.Find("shuttle_back") >= 0);
}

// The product is saturated, so a large amount cannot overflow the integer. For example, 10 at a
// gain of 1.5 gives 15.
int32_t Gained(int32_t amount) { return SaturateToInt32(static_cast<float>(amount) * LevelResourceGain); }

// These are the same eight fields that IsCarrying tests; a resource added to one must be added to
// the other, or a cleared person would still count as loaded.
void ClearLoad(ObjectInfo& load) {
  load.foodProfit = load.woodProfit = load.stoneProfit = load.silverProfit = 0;
  load.demolitionFoodProfit = load.demolitionWoodProfit = load.demolitionStoneProfit = load.demolitionSilverProfit = 0;
}

}  // namespace

Human::Human() {
  bagPicture = SharedPictures::Get({"Data\\Images\\skarnd\\ferry_bag"});  // only drawn: one for everybody
  bagAnimation = bagPicture->pictures[0];
  collectParticles = ParticlesObject::CreateWithFlag("data\\particles\\collect_resource.pyro", true);
  runParticles = ParticlesObject::Create("data\\particles\\worker_run.pyro");
  walkParticles = ParticlesObject::Create("data\\particles\\worker_normal_walk.pyro");
  goInSound = GetSound("building_ppl_in");
  comeOutSound = GetSound("building_ppl_out");
  collectSound = GetSound("worker_collect");
  collectBuildingSound = GetSound("worker_collect_building");
  walkSpeed = LevelWalkSpeed;
  x = y = 0.0f;
  width = height = kSize;
}

// ---- The screen.

void Human::AttachToScreen(Handle<GameScreen> screen) {
  // The base class is called even for an empty screen; only the two dust emitters need a real one.
  // DetachFromScreen mirrors this.
  ActiveObject::AttachToScreen(screen);
  if (!screen) return;
  screen->AddObject(runParticles);
  screen->AddObject(walkParticles);
}

void Human::DetachFromScreen(Handle<GameScreen> screen) {
  ActiveObject::DetachFromScreen(screen);
  if (!screen) return;
  screen->RemoveObject(runParticles);
  screen->RemoveObject(walkParticles);
}

// ---- Tasks.

void Human::StartTask(Handle<Task> task, float delay) {
  ActiveObject::StartTask(std::move(task), delay);
  busy = 1;
  idleDone = 0;
  idleTimer = -1.0f;
  // Someone still inside waits out the delay as busy time. Update limits that to 5 seconds, so a
  // delay of 8 is cut on the first frame.
  if (!outside) busyTime = delay;
}

void Human::QueueTask(Handle<Task> task) { ActiveObject::QueueTask(std::move(task)); }

void Human::OnQueuedTaskStarted(Handle<Task> step) { OnJobStarted(std::move(step)); }

void Human::OnStepStarted(Handle<Task> step) { OnJobStarted(std::move(step)); }

void Human::OnStepFinished(Handle<Task> step) {
  // The base class sees the step first; the handle is moved away only in the last call.
  ActiveObject::OnStepFinished(step);
  OnJobFinished(std::move(step));
}

void Human::OnQueuedTaskFinished(Handle<Task> task) {
  OnJobFinished(std::move(task));
  // The flag falls after the job hook has run, so the hook still sees the person as busy.
  busy = 0;
}

void Human::ApplyWalkSpeed() { walkSpeed = LevelWalkSpeed; }

float Human::WalkFrameTime() const { return kBaseWalkSpeed / walkSpeed * kBaseFrameTime; }

// The new time replaces what was left instead of adding to it. `busy` outlasts the time: Update
// counts the seconds down but does not clear the flag.
void Human::MarkBusy(float seconds) {
  busyTime = seconds;
  busy = 1;
}

void Human::MarkBusyWithOwnStep(float seconds) {
  Handle<Task> step = AddStep();  // first, so that a refusal changes nothing
  // The class is named in the call so that no override of MarkBusy runs.
  Human::MarkBusy(seconds);
  step->onStart = MethodCallback::Bind(selfIndex, &Human::NotifyBusyStepStarted);
}

bool Human::IsCarrying() const {
  const ObjectInfo& c = carried;
  return c.foodProfit > 0 || c.woodProfit > 0 || c.stoneProfit > 0 || c.silverProfit > 0 ||
         c.demolitionFoodProfit > 0 || c.demolitionWoodProfit > 0 || c.demolitionStoneProfit > 0 ||
         c.demolitionSilverProfit > 0;
}

void Human::ClearCarried() { ClearLoad(carried); }

bool Human::HasNotSetOut() const {
  if (outside) return false;
  if (runningTasks.IsEmpty()) return true;
  // A step can hold steps of its own, so the first one is followed down to its innermost, and that
  // one tells whether anything has begun.
  const Task* step = runningTasks[0].Get();
  while (!step->steps.IsEmpty()) step = step->steps[0].Get();
  return !step->started;
}

Handle<MapObject> Human::LevelMainBuilding() {
  LevelServices* level = CurrentLevel().services;
  return level ? Handle<MapObject>::DynamicCast(level->MainBuilding()) : Handle<MapObject>();
}

void Human::OnIdle() {
  ClearRunningTasks();
  // A person still loaded stays marked busy; DeliverResources clears the flag. `idleDone` keeps
  // Update from calling this again until StartTask resets it.
  busy = IsCarrying() ? 1 : 0;
  idleDone = 1;
}

// ---- Loads.

void Human::ShowMarks(int32_t food, int32_t wood, int32_t stone, int32_t silver) const {
  ShowResourceMarks({food, wood, stone, silver}, true, kFloatTextGreen, x + width / 2.0f, y);
}

// The gain is applied here, once, so DeliverResources books `carried` unscaled. The four amounts
// replace the earlier ones and are not added to them.
void Human::CollectResources(const ObjectInfo& amounts, Handle<MapObject> source, bool showTexts) {
  const int32_t food = Gained(amounts.foodProfit);
  const int32_t wood = Gained(amounts.woodProfit);
  const int32_t stone = Gained(amounts.stoneProfit);
  const int32_t silver = Gained(amounts.silverProfit);
  if (showTexts) ShowMarks(food, wood, stone, silver);
  carried.foodProfit = food;
  carried.woodProfit = wood;
  carried.stoneProfit = stone;
  carried.silverProfit = silver;
  // Without a source the load stays in `carried` for DeliverResources. With one it is booked below
  // and cleared, so it cannot be delivered a second time.
  if (!source) return;  // carried home
  if (food != 0 || wood != 0 || stone != 0 || silver != 0) {
    collectParticles->Stop();
    const Point hotSpot = source->GetHotSpotOffset();
    collectParticles->anchorX = source->x + hotSpot.x;
    collectParticles->anchorY = source->y + hotSpot.y;
    collectParticles->SetDepthRelativeTo(source, 1.0f);
    collectParticles->Start(0.0f);
    const ResourceRef<SoundEffect>& sound = source->isBuilding ? collectBuildingSound : collectSound;
    if (sound) sound->PlayAt({x, y}, false);
  }
  if (LevelServices* level = CurrentLevel().services) level->AddResources(carried);
  ClearLoad(carried);
}

void Human::DeliverResources(Handle<Task> /*step*/) {
  // The flag is cleared before the load is checked, so arriving empty-handed also ends the busy
  // state.
  busy = 0;
  if (!IsCarrying()) return;
  if (LevelServices* level = CurrentLevel().services) level->AddResources(carried);
  ShowMarks(carried.foodProfit, carried.woodProfit, carried.stoneProfit, carried.silverProfit);
  ClearLoad(carried);
}

// ---- The update.

const ::CellKind* Human::CellUnderHotSpot() const {
  const LevelMap* map = CurrentLevel().map;
  const MapGrid* grid = map ? map->grid.Get() : nullptr;
  if (!grid || grid->CellCount() != kGridCellCount) return nullptr;
  const IntPoint hotSpot = HotSpotOffset(*this);
  const GridCellPos cell = MapGrid::PointToCell(
      {AddClamped(SaturateToInt32(x), hotSpot.x), AddClamped(SaturateToInt32(y), hotSpot.y)});
  const uint8_t kind = grid->CellAt(cell.column, cell.row).kind;
  return kind < kCellKindCount ? &CellKindTable[kind] : nullptr;
}

Handle<Task> Human::AddHomeStep(const Handle<MapObject>& home, const String& action) {
  Handle<Task> step = home ? AddActionStep(home, action) : AddStep();
  step->onStart = MethodCallback::Bind(selfIndex, &Human::NotifyHomeStepStarted);
  step->duration = kHomeStepSeconds;
  return step;
}

// `home` must not be empty. The walk is appended directly, not through StartTask, so the busy and
// idle state stays as it was.
void Human::SetOffHome(const Handle<MapObject>& home) {
  for (uint8_t& taken : home->enterPointTaken) taken = 0;
  Handle<Task> way = MakeTargetTask2(Handle<ActiveObject>::FromIndexCounted(selfIndex), home);
  way->onFinish = MethodCallback::Bind(selfIndex, &Human::NotifyDeliver);
  runningTasks.Append(std::move(way));
}

void Human::LeaveFootprints(const Task& step, std::span<const FootFall> falls) {
  if (!step.walking || step.path.IsEmpty() || !currentAnimation) return;
  const ::CellKind* cell = CellUnderHotSpot();
  if (!cell || cell->groundClass != kSnow) return;
  for (const FootFall& fall : falls) {
    if (currentAnimation->HasJustReachedFrame(fall.frame)) {
      // Adding 1 lets the sign survive direction 0: with sign -1, direction 0 gives -1 and
      // direction 3 gives -4.
      FootPrint::Create(fall.sign * (direction + 1), {x, y}, GetHotSpotOffset());
    }
  }
}

float Human::CellSpeedFactor() const {
  const ::CellKind* cell = CellUnderHotSpot();
  return cell ? cell->speedFactor : 1.0f;
}

Task* Human::WalkingStep() const {
  Task* step = LiveStep();
  return step && step->walking ? step : nullptr;
}

void Human::UpdateDust(float cellFactor) {
  const Task* step = WalkingStep();
  const bool wanted = outside && layer >= -1 && step && !step->path.IsEmpty() && !spline;
  const float speed = cellFactor * walkSpeed;
  ParticlesObject* shown = nullptr;
  // At walk speed 200, a cell factor of 0.9 gives 180 and run dust, 0.8 gives 160 and walk dust,
  // and 0.6 gives 120 and none. Exactly 175 is still walk dust.
  if (wanted && speed > kRunDustSpeed) {
    shown = runParticles.Get();
  } else if (wanted && speed >= kWalkDustSpeed) {
    shown = walkParticles.Get();
  }
  for (ParticlesObject* dust : {runParticles.Get(), walkParticles.Get()}) {
    if (dust != shown) dust->Stop();
  }
  if (!shown) return;
  const Point hotSpot = GetHotSpotOffset();
  shown->anchorX = x + hotSpot.x;
  shown->anchorY = y + hotSpot.y;
  shown->Start(0.0f);
}

void Human::UpdateFerry() {
  Task* step = WalkingStep();
  if (!step) return;
  if (spline && IsFerryRoute(*spline)) {
    // The action is saved only while the save reads "none"; otherwise the next frame would
    // overwrite it with "ferry". A "carry" step thus shows the bag, plays "ferry" at speed 50, and
    // gets "carry" back once off the spline.
    if (ferryActionSave == "none") ferryActionSave = step->action;
    if (!bagShown && ferryActionSave == "carry") bagShown = 1;
    step->action = String("ferry");
    walkSpeed = kFerrySpeed;
  } else if (!spline && !(ferryActionSave == "none")) {
    step->action = ferryActionSave;
    ferryActionSave = String("none");
    bagShown = 0;
  }
}

void Human::Update(float dt) {
  ApplyWalkSpeed();
  const float cellFactor = CellSpeedFactor();
  // The frame that uses up the time still stands still: 0.5 seconds at 0.2 a frame takes three
  // frames, and the fourth one moves.
  if (busyTime != 0.0f) {
    // Standing still: neither the walk nor the animation moves.
    busyTime = std::clamp(busyTime - dt, 0.0f, kBusyTimeLimit);
  } else {
    UpdateDust(cellFactor);
    UpdateFerry();
    ActiveObject::Update(dt);
  }
  if (runningTasks.IsEmpty() && !busy && !idleDone && outside) {
    // A negative timer means not started. At 0.5 seconds a frame, the first idle frame sets 2.0,
    // the fifth reaches 0 and the sixth goes below it and calls OnIdle. Frames that fail the outer
    // test leave the timer as it is.
    if (idleTimer < 0.0f) {
      idleTimer = kIdleDelay;
    } else {
      idleTimer -= dt;
    }
    if (idleTimer < 0.0f) OnIdle();
  }
}

void Human::Draw(QuadBatcher& batcher) {
  if (outside) {
    if (currentAnimation) currentAnimation->Draw(batcher, {x, y}, this);
    if (bagShown && bagAnimation) bagAnimation->Draw(batcher, {x, y}, kWhite);
  }
  // Dust is drawn even when the person is inside. This test takes the walk speed without the cell
  // factor, so at ferry speed nothing is drawn.
  if (walkSpeed >= kDustDrawSpeed) {
    runParticles->DrawItems(batcher);
    walkParticles->DrawItems(batcher);
  }
}

}  // namespace Game
