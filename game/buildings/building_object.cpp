/*
 * Carries a building through construction, repair, demolition and cancellation, and draws each
 * stage. An order picks a work plan; the plan's callbacks, run by the first worker, write
 * workProgress and buildProgress, which Update and the drawing methods read for the bar, the dust
 * and the visible part of the picture. A workProgress of -1 means no job, while buildProgress runs
 * from 0 to 1 as the building rises and back as it is torn down. The finishing callbacks settle
 * the lot first, then report through the hooks and the level's settlement goal.
 */
#include "game/buildings/building_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/work_plan.h"
#include "game/actors/worker.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/tween_curves.h"
#include "game/buildings/build_place_link.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr const char* kBuildsLoadIcon = "data\\images\\gui\\icons\\builds_load";
constexpr const char* kWorkBarFolder = "data\\images\\gui\\progress_bar\\work_progress_bar\\";
constexpr const char* kIcePicture = "data\\images\\objects\\buildings\\woodfactory1\\ice";
constexpr int32_t kWorkBarLayer = 4;
constexpr float kHoverRate = 6.0f;     // per second
constexpr float kSnowFadeRate = 0.1f;  // per second
constexpr float kDustStopsAt = 0.9f;   // of the work
constexpr float kUpgradeParticlesRise = 20.0f;
constexpr Color kWhite{255, 255, 255, 255};

LevelServices* TheLevel() { return CurrentLevel().services; }

// Null while no game exists or the level screen is something other than a Level, so callers test
// the result before use.
Level* TheLevelScreen() { return gGame ? dynamic_cast<Level*>(gGame->levelScreen.Get()) : nullptr; }

HudServices* TheHud() {
  Level* level = TheLevelScreen();
  return level ? level->Hud() : nullptr;
}

Point Offset(const MetadataNative::IntPoint& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Takes alpha on the 0..255 scale, so callers multiply a 0..1 factor by 255 first. The clamp keeps
// the cast to a byte in range and the fraction is cut off: 0.5 * 255 = 127.5 gives 127.
Color WithAlpha(float alpha) {
  return Color{255, 255, 255, static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f))};
}

// The ice's alpha curve: slow at first, most of it between a quarter and a half.
const KeyframeCurve& IceCurve() {
  // A function-local static, so the curve is built on the first call and the returned reference
  // stays valid for later frames.
  static const KeyframeCurve curve = [] {
    KeyframeCurve c(kEaseSineOut);
    c.AddKey(0.0f, 0.0f);
    c.AddKey(0.125f, 0.25f);
    c.AddKey(0.75f, 0.5f);
    c.AddKey(1.0f, 1.0f);
    return c;
  }();
  return curve;
}

}  // namespace

// ---- Shared helpers.

GameScreen* BuildingObject::ScreenOr(const Handle<GameScreen>& screen) {
  // The fallback can be null as well, so attach and detach both test what they get.
  if (screen) return screen.Get();
  return CurrentScreen();
}

// The top left corner of the sprite's box, zero without a sprite. Icon placement subtracts it so
// that the box, not the picture's origin, lands on the wanted point.
Point PictureOffset(const Animation* picture) {
  const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  return sprite ? Point{sprite->boxLeft, sprite->boxTop} : Point{};
}

// False as well when the step has no owner, the owner is not a Human, or it has no current
// animation.
bool HasJustStruck(const Task& step) {
  const Handle<Human> worker = Handle<Human>::DynamicCast(step.owner);
  return worker && worker->currentAnimation && worker->currentAnimation->HasJustReachedFrame(kStrokeFrame);
}

// An upgrade whose four costs are all zero counts as not affordable, as does a missing next level.
// Otherwise each stock must reach its cost, equality being enough: with costs of 30 wood and 10
// stone, a stock of 30 and 10 passes, 30 and 9 does not.
bool CanAffordUpgrade(const MapObject& building) {
  const ObjectInfo* next = building.upgradeInfo;
  if (!next) return false;
  if (next->foodCost == 0 && next->stoneCost == 0 && next->silverCost == 0 && next->woodCost == 0) return false;
  LevelServices* level = TheLevel();
  if (!level) return false;
  const struct {
    ResourceKind kind;
    int32_t cost;
  } costs[] = {{ResourceKind::Food, next->foodCost},
               {ResourceKind::Wood, next->woodCost},
               {ResourceKind::Stone, next->stoneCost},
               {ResourceKind::Silver, next->silverCost}};
  for (const auto& c : costs) {
    if (level->StockAmount(c.kind) < c.cost) return false;
  }
  return true;
}

void DrawBottomPart(QuadBatcher& batcher, Animation& animation, Point position, float fraction, Color colour) {
  SpriteAnimation* sprite = animation.spriteAnimation.Get();
  if (!sprite || fraction <= 0.0f || colour.a == 0) return;
  if (fraction >= 1.0f) {
    animation.Draw(batcher, position, colour);
    return;
  }
  // Brings currentFrame up to date before it is read; the range check after it guards the frames
  // lookup.
  animation.ComputeFrame();
  if (animation.currentFrame < 0 || animation.currentFrame >= sprite->FrameCount()) return;
  if (animation.metadata) {
    position.x += static_cast<float>(animation.metadata->Offset.x);
    position.y += static_cast<float>(animation.metadata->Offset.y);
  }
  const float cut = position.y + (1.0f - fraction) * sprite->realHeight;  // nothing above this line
  for (const SpritePiece& piece : sprite->frames[animation.currentFrame]) {
    const float top = position.y + piece.y;
    const float bottom = top + piece.height;
    // Drops pieces wholly above the line. The height test also keeps the division below from
    // meeting zero.
    if (bottom <= cut || piece.height <= 0.0f) continue;
    SecondRef<Image> page;
    TextureRect tex;
    sprite->GetPieceImage(piece, page, tex);
    if (!page) continue;
    const float hidden = std::max(0.0f, cut - top) / piece.height;  // the share of the piece above the line
    tex.v += tex.dv * hidden;
    tex.dv *= 1.0f - hidden;
    const QuadRect dst{position.x + piece.x, std::max(top, cut), piece.width, bottom - std::max(top, cut)};
    batcher.DrawImage(ResourceRef<Image>(page), dst, tex, colour);
  }
}

// ---- Construction and the screen.

void BuildingObject::InitCommon() {
  // Progress 0 makes a new building count as not yet begun, the state in which CancelWork gives it
  // up altogether. The bar, effects and melting icon created here are used by Update without null
  // tests, so this must run before the first step.
  buildProgress = 0.0f;
  demolishing = 0;
  usable = demolishable = 1;
  highlightsOnHover = 1;
  isBuilding = 1;
  loadIcon = Animation::MakeFromCString(kBuildsLoadIcon);
  workBar = ::Create<ProgressBar>(0, String(kWorkBarFolder), 0);
  workBar->SetProgress(0.0f);
  workBar->Shown = 0;
  workBar->layer = kWorkBarLayer;
  buildDust = ParticlesObject::CreateWithRecord(String("data\\particles\\build_dust.pyro"),
                                                String("Objects\\BuildDust\\Particles"), true);
  boostParticles = ParticlesObject::CreateWithRecord(String("data\\particles\\bonus_work_buildings.pyro"),
                                                     String("Objects\\Building\\BoostParticles"), true);
  upgradeParticles = ParticlesObject::CreateWithRecord(String("data\\particles\\upgrade_completed.pyro"),
                                                       String("Objects\\UpgradeCompleted\\Particles"), false);
  completedSound = GetSound("building_upgrade_completed");
  if (selectionMarker) selectionMarker->showOnHover = 1;
  workBlend = hoverLevel = snowFade = ice = 0.0f;
  icePicture = Animation::MakeFromCString(kIcePicture);
  const char* waters[] = {"Objects\\BuildDust\\IceWater1", "Objects\\BuildDust\\IceWater2",
                          "Objects\\BuildDust\\IceWater3"};
  for (int32_t i = 0; i < 3; ++i) {
    iceWater[i] = ParticlesObject::CreateWithRecord(String("data\\particles\\river_1.pyro"), String(waters[i]), true);
  }
  meltingIcon = MeltingIcon::Create();
}

// Ties the five pictures to the layout record, or clears them when there is none. The placement is
// applied again at the end because the building's width and height come from the image just set.
void BuildingObject::SetFields(Handle<Metadata::BuildingFields> layout) {
  fields = std::move(layout);
  if (fields) {
    const MetadataNative::BuildingFields& record = *fields->record;
    Metadata::FollowAnimation(image, record.Image);
    Metadata::FollowAnimation(brokenImage, record.Broken);
    Metadata::FollowAnimation(nullPhase, record.NullPhase);
    Metadata::FollowAnimation(nullPhaseFlag, record.NullPhaseFlag);
    Metadata::FollowAnimation(decorLight, record.DecorLight.Light);
  } else {
    image = brokenImage = nullPhase = nullPhaseFlag = decorLight = nullptr;
  }
  ApplyPlacement();
}

void BuildingObject::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  highlightsOnHover = usable = 1;
  // From here on the building works on its own copy of the record, so writes through placement
  // leave the level's record untouched. The test against ownRecord matters on a repeated attach:
  // without it levelRecord would end up pointing at the copy, and the original would be lost.
  if (placement && placement != &ownRecord) {
    levelRecord = placement;
    ownRecord = *placement;
    placement = &ownRecord;
  }
  if (GameScreen* on = ScreenOr(screen)) {
    on->AddObject(workBar);
    on->AddObject(meltingIcon);
    on->AddObject(upgradeParticles);
  }
}

void BuildingObject::DetachFromScreen(Handle<GameScreen> screen) {
  // Points placement back at the level's record before the base class detaches, undoing the swap
  // made on attaching.
  if (levelRecord) placement = levelRecord;
  // The effects that stand on the screen by themselves die out there.
  buildDust->Stop();
  boostParticles->Stop();
  for (const Handle<ParticlesObject>& water : iceWater) water->Stop();
  MapObject::DetachFromScreen(screen);
  if (LevelMap* map = CurrentLevel().map) map->Refresh(1, 0);
  if (GameScreen* on = ScreenOr(screen)) {
    on->RemoveObject(workBar);
    on->RemoveObject(meltingIcon);
    on->RemoveObject(upgradeParticles);
  }
}

// Lets go of the lot and the three hooks, so that the building no longer refers to its listeners.
// With buildPlace gone LotRecord returns null, and positions are then worked out without a lot.
void BuildingObject::ReleaseReferences() {
  MapObject::ReleaseReferences();
  buildPlace = nullptr;
  builtHook = demolishedHook = cancelledHook = MethodCallback();
}

const GameObjectEditor* BuildingObject::LotRecord() const { return buildPlace ? buildPlace->placement : nullptr; }

// Snow on either record is enough: a bought building takes it from its lot even when its own
// record has none.
bool BuildingObject::HasSnow() const {
  const GameObjectEditor* lot = LotRecord();
  return (lot && lot->snow) || (placement && placement->snow);
}

bool BuildingObject::HasMoss() const {
  const GameObjectEditor* lot = LotRecord();
  return (lot && lot->moss) || (placement && placement->moss);
}

// On a lot the building's own X, Y are an offset from the lot: lot (300, 200) and own (10, -5)
// give (310, 195), which the current screen may then snap. Without a lot they are the position
// itself, and without a record the position stays as it is. The size follows the picture's real
// frame when both its sides are positive, else its box.
void BuildingObject::ApplyPlacement() {
  if (placement) {
    Point at{static_cast<float>(placement->X), static_cast<float>(placement->Y)};
    if (const GameObjectEditor* lot = LotRecord()) {
      at.x += static_cast<float>(lot->X);
      at.y += static_cast<float>(lot->Y);
      if (GameScreen* screen = CurrentScreen()) {
        at = screen->SnapObjectPosition(Handle<GameObject>::FromIndexCounted(selfIndex), at);
      }
    }
    SetPosition(at);
  }
  const SpriteAnimation* picture = image ? image->spriteAnimation.Get() : nullptr;
  if (!picture) return;
  const bool framed = picture->realWidth > 0.0f && picture->realHeight > 0.0f;
  width = framed ? picture->realWidth : picture->boxWidth;
  height = framed ? picture->realHeight : picture->boxHeight;
}

// Adds building record, lot record and the template's first enter point in whole numbers: 10 + 300
// + 25 gives a door at x = 335. It starts from the records, not from x and y, so the snapping in
// ApplyPlacement has no part in it; x and y serve only when there is no record.
IntPoint BuildingObject::GetEnterPoint() const {
  IntPoint at = placement ? IntPoint{placement->X, placement->Y} : IntPoint{SaturateToInt32(x), SaturateToInt32(y)};
  if (const GameObjectEditor* lot = LotRecord()) at = {AddClamped(at.x, lot->X), AddClamped(at.y, lot->Y)};
  if (!objectTemplate || objectTemplate->enterPoints.IsEmpty()) return at;
  const OrientedPoint& door = objectTemplate->enterPoints[0];
  return {AddClamped(at.x, door.x), AddClamped(at.y, door.y)};
}

// Subtracts the walker's hot spot offset, so its hot spot and not its top left corner stands on
// the door.
void BuildingObject::PlaceAtDoor(GameObject& walker) const {
  const IntPoint door = GetEnterPoint();
  const Point hotSpot = walker.GetHotSpotOffset();
  walker.SetPosition({static_cast<float>(door.x) - hotSpot.x, static_cast<float>(door.y) - hotSpot.y});
}

Point BuildingObject::HotSpot() const {
  const Point offset = GetHotSpotOffset();
  return {x + offset.x, y + offset.y};
}

// ---- Jobs.

namespace {

// The buildings order on the row they hold (WorkPlan::sheetRowOnly).
constexpr WorkPlan<BuildingObject> kConstruction{.sheetRowOnly = 0,
                                                 .action = "build",
                                                 .onStart = nullptr,
                                                 .onProgress = &BuildingObject::OnBuildProgress,
                                                 .onFinish = &BuildingObject::OnConstructionFinished};
// Shares the progress callback with construction, so the new picture rises the same way; only the
// finish differs, as a repair must also clear the broken state and tell the lot.
constexpr WorkPlan<BuildingObject> kRepair{.sheetRowOnly = 0,
                                           .action = "build",
                                           .onStart = nullptr,
                                           .onProgress = &BuildingObject::OnBuildProgress,
                                           .onFinish = &BuildingObject::OnRepairFinished};
// The workers carry what the building gives back home.
constexpr WorkPlan<BuildingObject> kDemolition{.cost = CostKind::Demolition,
                                               .sheetRowOnly = 0,
                                               .action = "demolish",
                                               .onStart = &BuildingObject::OnDemolitionStarted,
                                               .onProgress = &BuildingObject::OnDemolitionProgress,
                                               .onFinish = &BuildingObject::OnDemolitionFinished,
                                               .after = WorkAfter::CarryHome};

}  // namespace

// The order of the tests decides what a press means: demolition mode wins over everything, then
// unfinished construction, then repair. A finished, unbroken building does nothing here. A broken
// one on a lot that is covered or still fading in answers with SendWorkers instead of a repair.
void BuildingObject::OrderWork() {
  LevelServices* level = TheLevel();
  if (level && level->DemolitionMode()) return OrderDemolition();
  if (IsUnfinished()) return OrderConstruction();
  if (broken) {
    auto* lot = dynamic_cast<BuildPlaceLink*>(buildPlace.Get());
    if (lot && !lot->IsAvailable()) return SendWorkers();
    if (CanBuild()) OrderRepair();
  }
}

void BuildingObject::OrderConstruction() { OrderStandardWork(*this, kConstruction); }
void BuildingObject::OrderRepair() { OrderStandardWork(*this, kRepair); }

void BuildingObject::OrderDemolition() {
  // A building that an open goal cannot do without stays, and the press is refused with the reason.
  LevelServices* level = TheLevel();
  // The refusal comes before anything changes, so the demolition mode stays on and the player can
  // pick another building.
  if (level && level->KeepsFromDemolition(*this)) return SendWorkers();
  if (HudServices* hud = TheHud()) hud->EndDemolitionMode();
  // Set when the job is ordered, before a worker arrives; CancelWork clears it if the order is
  // withdrawn.
  demolishing = 1;
  loadIcon = Animation::MakeFromCString(kBuildsLoadIcon);
  OrderStandardWork(*this, kDemolition);
}

// Withdraws the building's queued job and undoes what ordering it changed. When the queue had
// nothing to cancel, only a workProgress of exactly 0 passes the request on through cancelledHook;
// an idle building, at -1, ignores it.
void BuildingObject::CancelWork() {
  LevelServices* level = TheLevel();
  GlobalTaskManager* queue = level ? level->WorkerTasks() : nullptr;
  if (!queue || !queue->CancelTasksFor(Handle<MapObject>::FromIndexCounted(selfIndex))) {
    // No job of its own: the building may be held by another object's order (a quest object that
    // works on it), which the cancelled hook withdraws.
    if (workProgress == 0.0f) cancelledHook.Invoke(HandleView(selfIndex));
    return;
  }
  ReturnToIdle();
  // Frees the lot's entrances that were marked as taken, so the next job can use them.
  if (buildPlace) {
    for (uint8_t& taken : buildPlace->enterPointTaken) taken = 0;
  }
  // A withdrawn demolition leaves the building standing as it is.
  demolishing = 0;
  // Only a construction with no progress at all is given up. One stopped at 0.3 stays on the lot
  // unfinished, and OrderWork can take it up again; a standing building whose demolition is
  // withdrawn before it starts has progress 1 and stays too.
  if (!broken && buildProgress == 0.0f) GiveUp();
  cancelledHook.Invoke(HandleView(selfIndex));
}

// Also switches the info key to the broken variant, "hut" becoming "broken hut". Call it once per
// building, since a second call would put the prefix on again.
void BuildingObject::MarkBroken() {
  broken = 1;
  infoKey = String::Concat("broken ", infoKey);
}

// Makes the lot empty and pressable again. buildPlace itself stays set, so positions that depend
// on the lot can still be worked out afterwards.
void BuildingObject::FreeLot() {
  if (!buildPlace) return;
  if (auto* lot = dynamic_cast<BuildPlaceLink*>(buildPlace.Get())) lot->ReleaseBuilding();
  buildPlace->usable = 1;
  buildPlace->highlightsOnHover = 1;
}

// The lot is freed before OnDemolished, so the goal count and the hook already find it empty.
// removeRequested only marks the building, which still exists while they run.
void BuildingObject::GiveUp() {
  FreeLot();
  removeRequested = 1;
  demolishing = 0;
  OnDemolished();
}

// ---- The first worker's callbacks.

void BuildingObject::OnBuildProgress(Handle<Task> step) {
  // One fraction feeds both values: workProgress drives the bar and buildProgress the visible part
  // of the picture. The lot's own progress is held at -1, the value for no job, because the
  // building shows the work.
  workProgress = buildProgress = StepFraction(*step);
  if (buildPlace) buildPlace->workProgress = -1.0f;
}

void BuildingObject::OnConstructionFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  buildProgress = 1.0f;  // also after a step of no time, whose fraction is -1
  OnBuilt();
}

void BuildingObject::OnRepairFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  buildProgress = 1.0f;
  // Cleared, and the lot told, before OnBuilt, so the hook and the settlement goal see a standing
  // building. The cast gives null for a building without a lot, which then skips that step.
  broken = 0;
  if (auto* lot = dynamic_cast<BuildPlaceLink*>(buildPlace.Get())) lot->HoldStandingBuilding();
  OnBuilt();
  if (const SecondRef<SoundEffect> sound = GetSound("work_finish")) sound->PlayAt({x, y}, false);
}

void BuildingObject::OnDemolitionStarted(Handle<Task> /*step*/) {
  usable = demolishable = 0;
  highlightsOnHover = 0;
  demolishing = 1;
}

void BuildingObject::OnDemolitionProgress(Handle<Task> step) {
  workProgress = StepFraction(*step);
  // Runs the picture backwards: at 0.3 of the work 0.7 of it is left. Draw turns that into a lower
  // picture for a standing building and into an alpha of 178 for a broken one.
  buildProgress = 1.0f - workProgress;
}

// Pays out the type's demolition yield plus the building's own extra, for example 20 + 5 = 25
// wood. The amount goes to the worker who did the step, and the plan then sends the workers home
// with it; if the step's owner is not a Worker, nothing is handed over.
void BuildingObject::OnDemolitionFinished(Handle<Task> step) {
  workProgress = -1.0f;
  if (objectInfo) {
    ObjectInfo payout;
    payout.woodProfit = objectInfo->demolitionWoodProfit + ownInfo.woodProfit;
    payout.stoneProfit = objectInfo->demolitionStoneProfit + ownInfo.stoneProfit;
    payout.silverProfit = objectInfo->demolitionSilverProfit + ownInfo.silverProfit;
    payout.foodProfit = objectInfo->demolitionFoodProfit + ownInfo.foodProfit;
    if (const Handle<Worker> worker = Handle<Worker>::DynamicCast(step->owner)) {
      worker->CollectResources(payout, {}, true);
    }
  }
  FreeLot();
  removeRequested = 1;
  demolishing = 0;
  if (const SecondRef<SoundEffect> sound = GetSound("worker_demolition_finish")) sound->PlayAt({x, y}, false);
  OnDemolished();
}

// Anchors the effect at the hot spot horizontally and 20 above the record's Y: record (10, 5), lot
// (300, 200), width 80 and HotSpotX 0.5 give (350, 185). A burst still running is stopped first so
// that the effect begins anew.
void BuildingObject::RestartUpgradeParticles() {
  const GameObjectEditor* record = levelRecord ? levelRecord : placement;
  const GameObjectEditor* lot = LotRecord();
  const float hotSpotX = objectTemplate ? width * objectTemplate->HotSpotX : 0.0f;
  upgradeParticles->anchorX = (record ? static_cast<float>(record->X) : x) + (lot ? static_cast<float>(lot->X) : 0.0f) + hotSpotX;
  upgradeParticles->anchorY = (record ? static_cast<float>(record->Y) : y) + (lot ? static_cast<float>(lot->Y) : 0.0f) -
                              kUpgradeParticlesRise;
  if (upgradeParticles->running) upgradeParticles->Stop();
  upgradeParticles->Start(0.0f);
}

void BuildingObject::StartUpgradeDust(ParticlesObject& dust) {
  dust.SetDepthRelativeTo(Handle<GameObject>::FromIndexCounted(selfIndex), 1.0f);
  const Handle<MapObject>& lot = buildPlace;
  dust.anchorX = lot ? lot->x + lot->width * 0.5f : x + width * 0.5f;
  dust.anchorY = lot ? lot->y + lot->height * 0.5f : y + height * 0.5f;
  dust.Start(0.0f);
}

// Both icons get the same formula, so with equal sizes they cover each other and either can be
// shown without a jump. Horizontally the box ends 20 to the right of the hot spot plus the
// layout's offset.
void BuildingObject::PlaceUpgradeIcons(InfoIcon& coloured, InfoIcon& grey, const MetadataNative::IntPoint& up) {
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  const Point hotSpot = HotSpot();
  for (InfoIcon* icon : {&coloured, &grey}) {
    icon->SetDepthRelativeTo(self, 1.0f);
    const Point offset = PictureOffset(icon->Picture.Get());
    icon->SetPosition({hotSpot.x + static_cast<float>(up.x) - icon->width - offset.x + 20.0f,
                       hotSpot.y + static_cast<float>(up.y) + 0.5f * icon->height - offset.y - 15.0f});
  }
}

// Scales what is drawn next about the building's centre by changing the batcher's projection. The
// caller must put the returned matrix back afterwards, or everything drawn later is scaled too.
Matrix3 BuildingObject::BeginPulse(QuadBatcher& batcher, float pulseTime) const {
  const Matrix3 saved = batcher.projection;
  const float scale = TweenCurve(TweenCurves::BuildingPulse).Evaluate(pulseTime);
  Matrix3::AboutPoint(Matrix3::Scaling(scale), {x + width * 0.5f, y + height * 0.5f}).Multiply(saved, batcher.projection);
  return saved;
}

// Hands the playing instance to the ambient sound manager's tracked list; without a manager the
// sound is still started but not tracked.
void BuildingObject::PlayTracked(const char* name) {
  const SecondRef<SoundEffect> sound = GetSound(name);
  if (!sound) return;
  ResourceRef<SoundInstance> playing = sound->PlayAt({x, y}, false);
  if (playing && gGame && gGame->ambientSound) gGame->ambientSound->trackedSounds.Append(std::move(playing));
}

// Common end of construction and repair. The built hook runs before the settlement goal is
// updated, so a change made by the listener is already in place; in OnDemolished the goal comes
// first and the hook last.
void BuildingObject::OnBuilt() {
  RestartUpgradeParticles();
  if (completedSound) completedSound->PlayAt({x, y}, false);
  builtHook.Invoke(HandleView(selfIndex));
  if (Level* level = TheLevelScreen()) level->UpdateRestoreSettlementGoal();
}

void BuildingObject::OnDemolished() {
  if (Level* level = TheLevelScreen()) level->UpdateRestoreSettlementGoal();
  demolishedHook.Invoke(HandleView(selfIndex));
}

// ---- The step.

void BuildingObject::Update(float dt) {
  // Works out ice and usability before the base class's step, so that step sees this frame's
  // flags. IsIced is read before the ice level moves, so usable follows the ice of the previous
  // step.
  clock += dt;
  const bool iced = IsIced();
  LevelServices* level = TheLevel();
  const bool mainBuilding = level && level->MainBuilding().Get() == static_cast<GameObject*>(this);
  usable = iced || heldUnusable ? 0 : 1;
  demolishable = !iced && !mainBuilding ? 1 : 0;
  ice = std::clamp(ice + (frozen ? kFreezeRate : -kMeltRate) * dt, 0.0f, 1.0f);
  // Thawing and still above the limit: the icon and the water effects run only in this span and
  // stop once the ice falls to the limit or the building freezes again.
  const bool melting = !frozen && ice > kIceUnusable;
  if (melting) {
    meltingIcon->Show(0.0f);
    for (const Handle<ParticlesObject>& water : iceWater) water->Start(0.0f);
  } else {
    meltingIcon->Hide(0.0f);
    for (const Handle<ParticlesObject>& water : iceWater) water->Stop();
  }

  MapObject::Update(dt);

  hoverLevel = std::clamp(hoverLevel + (isHovered ? kHoverRate : -kHoverRate) * dt, 0.0f, 1.0f);
  // The exact comparison with 1 works because the finishing callbacks assign 1.0f outright. Snow
  // gathers only on a finished, unfrozen building with little ice and otherwise fades away at the
  // same rate.
  const bool snowStays = buildProgress == 1.0f && !frozen && ice <= kIceUnusable;
  snowFade = std::clamp(snowFade + (snowStays ? kSnowFadeRate : -kSnowFadeRate) * dt, 0.0f, 1.0f);
  if (!broken && nullPhaseFlag) nullPhaseFlag->Update(dt);
  PlaceIcons();

  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  const Point centre = buildPlace ? Point{buildPlace->x + buildPlace->width * 0.5f, buildPlace->y + buildPlace->height * 0.5f}
                                  : Point{x + width * 0.5f, y + height * 0.5f};
  buildDust->anchorX = centre.x;
  buildDust->anchorY = centre.y;
  // Dust flies from the first progress to 0.9 of the job. Demolition qualifies too, since
  // buildProgress drops below 1 as soon as it advances.
  if ((buildProgress != 1.0f || broken) && workProgress > 0.0f && workProgress < kDustStopsAt) {
    buildDust->Start(0.0f);
  } else {
    buildDust->Stop();
  }
  buildDust->SetDepthRelativeTo(self, height + buildDust->height + 1.0f);
  boostParticles->anchorX = x + width * 0.5f;
  boostParticles->anchorY = y + height * 0.5f;
  boostParticles->SetDepthRelativeTo(self, height + boostParticles->height + 1.0f);

  // A progress of 0 already counts as a job here, so hovering stops highlighting before the bar
  // appears, which needs more than 0.
  if (workProgress >= 0.0f) {
    highlightsOnHover = 0;
    if (selectionMarker) selectionMarker->showOnHover = 0;
  }
  UpdateWorkBar();
}

// While the building is unfinished or broken the yes and no icons sit on the lot's hot spot, else
// on the building's own. A lot at x = 300, 120 wide with HotSpotX 0.5, puts their centre at 360;
// without a template the lot's corner is used.
void BuildingObject::PlaceIcons() {
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  Point centre = HotSpot();
  if (buildPlace && (buildProgress < 1.0f || broken)) {
    const ObjectEditor* lotTemplate = buildPlace->objectTemplate;
    centre = {buildPlace->x + buildPlace->width * (lotTemplate ? lotTemplate->HotSpotX : 0.0f),
              buildPlace->y + buildPlace->height * (lotTemplate ? lotTemplate->HotSpotY : 0.0f)};
  }
  for (InfoIcon* icon : {yesIcon.Get(), noIcon.Get()}) {
    if (!icon) continue;
    const Point offset = PictureOffset(icon->Picture.Get());
    icon->SetPosition({centre.x - icon->width * 0.5f - offset.x, centre.y - icon->height * 0.5f - offset.y});
    icon->SetDepthRelativeTo(self, 1.0f);
  }

  meltingIcon->SetDepthRelativeTo(self, 1.0f);
  // The icon grows stronger as the ice goes: 0.6 of ice left gives an intensity of 0.4.
  meltingIcon->Intensity = 1.0f - ice;
  const Point shield = fields ? Offset(fields->record->ResourcesShieldOffset) : Point{};
  const Point hotSpot = HotSpot();
  const Point offset = PictureOffset(meltingIcon->Picture.Get());
  meltingIcon->SetPosition({hotSpot.x - shield.x - meltingIcon->width * 0.5f - offset.x + 4.0f,
                            hotSpot.y - shield.y - meltingIcon->height - offset.y});
}

void BuildingObject::UpdateWorkBar() {
  if (workProgress == -1.0f) {
    if (workBar->Progress >= 0.5f) workBar->SetProgress(1.0f);  // a finished job shows full while it fades
  } else {
    workBar->SetProgress(std::clamp(workProgress, 0.0f, 1.0f));
  }
  const Point hotSpot = HotSpot();
  workBar->SetPosition({hotSpot.x - static_cast<float>(NearestPixel(workBar->width * 0.5f)),
                        y - 10.0f - static_cast<float>(NearestPixel(workBar->height * 0.5f))});
  workBar->Shown = workProgress > 0.0f ? 1 : 0;
}

// ---- Drawing.

void BuildingObject::Draw(QuadBatcher& batcher) {
  // Drawn at whole coordinates, with the state choosing the layers. A broken building fades while
  // demolished, and under repair the new picture rises over the ruin; the workProgress test keeps
  // that picture away until the repair has advanced. An unfinished one shows its null phase with
  // the image growing over it, which demolition leaves out.
  const Point at{static_cast<float>(SaturateToInt32(x)), static_cast<float>(SaturateToInt32(y))};
  if (broken) {
    if (brokenImage) brokenImage->Draw(batcher, at, demolishing ? WithAlpha(buildProgress * 255.0f) : kWhite);
    if (!demolishing && workProgress > 0.0f && image) DrawBottomPart(batcher, *image, at, buildProgress, kWhite);
  } else {
    if (buildProgress < 1.0f && !demolishing) {
      if (nullPhase) nullPhase->Draw(batcher, at, kWhite);
      if (nullPhaseFlag) nullPhaseFlag->Draw(batcher, at, kWhite);
    }
    if (image) DrawBottomPart(batcher, *image, at, buildProgress, kWhite);
  }
  upgradeParticles->DrawItems(batcher);
}

// Draws what lies over the building. Snow and moss are skipped while the batcher has a material
// set; decorations and lights need a lot, whose factor scales their alpha, so a factor of 0 makes
// them invisible.
void BuildingObject::DrawCoversAndLights(QuadBatcher& batcher) {
  if (!fields) return;
  const MetadataNative::BuildingFields& layout = *fields->record;
  const Point at{static_cast<float>(SaturateToInt32(x)), static_cast<float>(SaturateToInt32(y))};
  const auto shifted = [&at](const MetadataNative::IntPoint& by) { return Point{at.x + by.x, at.y + by.y}; };
  if (!batcher.material) {
    if (HasSnow()) {
      if (!broken && snowCover) {
        snowCover->Draw(batcher, shifted(layout.SnowOffset), WithAlpha(snowFade * 255.0f));
      } else if (brokenSnowCover) {
        brokenSnowCover->Draw(batcher, shifted(layout.SnowBrokenOffset), kWhite);
      }
    }
    if (mossCover && !broken && buildProgress > 0.9f && HasMoss()) mossCover->Draw(batcher, shifted(layout.SnowOffset), kWhite);
  }
  auto* lot = dynamic_cast<BuildPlaceLink*>(buildPlace.Get());
  if (!buildPlace) return;
  const float decoration = lot ? lot->DecorationFactor() : 0.0f;
  if (decorations) {
    // Cropped by the same buildProgress as the building, so the decorations rise and sink with it.
    DrawBottomPart(batcher, *decorations, shifted(layout.DecorationsOffest), buildProgress, WithAlpha(decoration * 255.0f));
  }
  if (decorLight && buildProgress == 1.0f) {
    const Material* previous = batcher.material;
    batcher.SetMaterial(&kAdditiveMaterial);
    const MetadataNative::DecorLight& lights = layout.DecorLight;
    for (int32_t i = 0; i < lights.LightList.Count(); ++i) {
      const MetadataNative::IntPoint& point = lights.LightList.At(i);
      // Each light pulses with its index as phase, so neighbours are one radian apart. The sine
      // plus 1 spans 0..2, and the factors 0.5 and 0.75 bring the peak to 255 * 0.75 = 191 at full
      // decoration; one pulse takes about 1.6 seconds.
      const float alpha = 255.0f * (std::sin(4.0f * clock + static_cast<float>(i)) + 1.0f) * decoration * 0.5f * 0.75f;
      decorLight->Draw(batcher, {at.x + lights.Offset.x + point.x, at.y + lights.Offset.y + point.y}, WithAlpha(alpha));
    }
    // Restores the material found on entry, so later drawing does not stay additive.
    batcher.SetMaterial(previous);
  }
}

// The ice level passes through the curve before it becomes alpha, so the picture does not fade in
// evenly with it. Nothing is drawn without snow on the building or its lot, even when the building
// is frozen.
void BuildingObject::DrawIce(QuadBatcher& batcher) {
  if (batcher.material || !HasSnow() || !icePicture || !fields) return;
  const MetadataNative::IntPoint& by = fields->record->IceOffset;
  const Point at{static_cast<float>(SaturateToInt32(x)) + by.x, static_cast<float>(SaturateToInt32(y)) + by.y};
  icePicture->Draw(batcher, at, WithAlpha(255.0f * IceCurve().Evaluate(ice)));
}

}  // namespace Game
