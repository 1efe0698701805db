/*
 * Runs a house that builds up profits over time, gives them to workers on order and climbs through
 * its upgrade levels. Update drives Generate, which fills ownInfo; OrderWork picks one job from
 * the house's state, and the first worker's callbacks bring the result back. The shared field
 * workProgress is 0 from the moment of an order and negative again after it, and Generate's timer
 * stands while it is not negative. objectInfo is the row in force and upgradeInfo the next one, so
 * SelectUpgradeInfo must follow a change of level. Init has to run first, since the icons and the
 * smoke are used without a null test.
 */
#include "game/buildings/house.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/global_task.h"
#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/levels_info.h"
#include "game/buildings/build_place.h"
#include "game/buildings/start_buildings.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"

namespace Game {

namespace {

constexpr const char* kSmokeEffect = "data\\particles\\house_smoke.pyro";
constexpr const char* kBuildsLoadIcon = "data\\images\\gui\\icons\\builds_load";
constexpr const char* kGrabLoadIcon = "data\\images\\gui\\icons\\grab_load";
constexpr float kShieldSwell = 0.1f;  // the shield's and the coin's scale under the pointer: 1 + this x sin(hover)

// The goal kinds of a house of type 0: each type's is the next one.
constexpr int32_t kBuildGoal = static_cast<int32_t>(GoalKind::BuildHouse1);
constexpr int32_t kDestroyGoal = static_cast<int32_t>(GoalKind::DestroyHouse1);
constexpr int32_t kFirstUpgradeGoal = static_cast<int32_t>(GoalKind::UpgradeHouse11);
constexpr int32_t kSecondUpgradeGoal = static_cast<int32_t>(GoalKind::UpgradeHouse12);

// Null when no level provides services; callers test it before use.
LevelServices* TheLevel() { return CurrentLevel().services; }

bool DemolitionMode() {
  LevelServices* level = TheLevel();
  return level && level->DemolitionMode();
}

bool GoalsMet() {
  LevelServices* level = TheLevel();
  return level && level->GoalsMet();
}

void Earn(const std::string& key) {
  if (gGame && gGame->experience) gGame->experience->AddExperience(key);
}

// The settings row of a type at a level (1..3).
const ObjectInfo* RowOf(int32_t type, int32_t level) {
  if (!gGame) return nullptr;
  // Level 1 rows follow one another by type, while the higher rows come in pairs per type. Type 2
  // at level 3 is House1Up2 + 4 + 1, the sixth of the paired rows. The order of ObjectKind must
  // keep this layout.
  const int32_t kind = level == 1 ? static_cast<int32_t>(ObjectKind::House1) + type
                                  : static_cast<int32_t>(ObjectKind::House1Up2) + 2 * type + (level - 2);
  return &gGame->objectsInfo[static_cast<ObjectKind>(kind)];
}

const MetadataNative::House& RecordOf(int32_t type) {
  const MetadataNative::Houses& houses = MetadataNative::gMetadata->Objects.Buildings.Houses;
  // The order of this list is the type number. The index is not tested here; Make has already
  // refused types outside 0 to 5.
  const MetadataNative::House* records[House::kTypeCount] = {&houses.House1, &houses.House2, &houses.House3,
                                                              &houses.House4, &houses.House5, &houses.House6};
  return *records[type];
}

// Shows or hides an icon at once, unless it already is.
void SetShown(InfoIcon& icon, bool show) {
  if (show) {
    icon.Show(0.0f);
  } else {
    icon.Hide(0.0f);
  }
}

// A lot's start house: values 1..6 stand, 14..19 are the same types broken (the lot breaks them).
Handle<BuildingObject> MakeStartHouse(BuildPlace& /*lot*/, int32_t value) {
  // Start values count from 1 and types from 0, so value 3, and its broken twin 16, both give type
  // 2.
  return House::Make(StandingStartValue(value) - 1);
}

}  // namespace

KQ_START_BUILDING(1, 6, &MakeStartHouse);
KQ_START_BUILDING(14, 19, &MakeStartHouse);

// ---- Construction and the screen.

Handle<House> House::Make(int32_t type) {
  // Tested before anything is created, because the type later indexes the record table and selects
  // rows by arithmetic.
  if (type < 0 || type >= kTypeCount) ThrowGameError("house: no house type %d (types are 0 to 5)", type);
  Handle<House> house = ::Create<House>();
  house->Init(type);
  return house;
}

void House::Init(int32_t houseType) {
  type = houseType;
  level = 1;
  upgradeIcon = InfoIcon::FromImage(String("data\\images\\gui\\icons\\upgrade"));
  upgradeGrayIcon = InfoIcon::FromImage(String("data\\images\\gui\\icons\\upgrade_gray"));
  silverIcon = AnimatedInfoIcon::FromImage(String("data\\images\\gui\\resource_icons\\silver_big"));
  silverIcon->Scale = 1.0f;
  stars.SetGrowStep(16);
  // One star for each level above the first, so kTopLevel - 1; ShowStars addresses them as 0 and
  // 1.
  for (int32_t i = 0; i < 2; ++i) stars.Append(InfoIcon::FromImage(String("data\\images\\gui\\icons\\star")));
  smallDust = ParticlesObject::CreateWithRecord(String("data\\particles\\build_dust_small.pyro"),
                                                String("Objects\\BuildDust\\SmallDust"), false);
  // Far past the 0.125 s of a pulse, so the house is drawn at rest until a stroke sets the time to
  // 0.
  pulseTime = 99.0f;
  upgrading = 0;
  generationTimer = 0.0f;
  shieldIcon = AnimatedInfoIcon::FromImage(String("data\\images\\gui\\icons\\shield"));
  shieldIcon->Scale = 1.0f;
  generationSound = GetSound("building_resource_generation_completed");
  slots = -1;
  storedBatches = 0;

  // The data counts houses from 1, so type 0 reads the "House1" records and the "house1" picture
  // folder.
  const std::string number = std::to_string(type + 1);
  auto* houseTemplate = GetOrCreateEditor<HouseEditor>(String(("Objects\\Buildings\\House" + number).c_str()));
  objectTemplate = houseTemplate;
  placement = GetOrCreateEditor<GameObjectEditor>(String(("Objects\\Building\\House" + number + "_").c_str()));
  if (placement) placement->objectTemplate = houseTemplate;

  objectInfo = RowOf(type, 1);
  metadata = Metadata::MakeView(RecordOf(type));
  const std::string pictures = "data\\images\\objects\\buildings\\house" + number + "\\";
  snowCover = Animation::MakeFromCString((pictures + "snow").c_str());
  brokenSnowCover = Animation::MakeFromCString((pictures + "snow_broken").c_str());
  // Only types 0 to 3 load a decoration picture; for types 4 and 5 the handle is not set here.
  if (type <= 3) decorations = Animation::MakeFromCString((pictures + "decoration").c_str());
  smoke = ParticlesObject::CreateWithRecord(String(kSmokeEffect),
                                            String(("Objects\\HouseSmoke\\Particles\\House" + number).c_str()), false);
  goalItem = GoalOf(kFirstUpgradeGoal + type);

  // Needs the metadata view made above, since the building fields are reached through it.
  SetFields(metadata->GetFactoriesField()->GetBuildingFields());
  SelectUpgradeInfo();
  // The building's common part ran in the base's constructor.
  interactive = 1;
  // Replaces the -1 set earlier. Without a row there are 0 slots, and Generate then stores no
  // batch.
  slots = objectInfo ? objectInfo->slotsNumber : 0;
  infoKey = String(("house" + number + " info").c_str());
}

// Attach and detach both walk this list, so a part added here joins and leaves the screen in step.
std::vector<Handle<GameObject>> House::ScreenParts() const {
  std::vector<Handle<GameObject>> parts = {shieldIcon, silverIcon, upgradeIcon, upgradeGrayIcon, smallDust, smoke};
  for (const Handle<InfoIcon>& star : stars) parts.push_back(star);
  return parts;
}

void House::AttachToScreen(Handle<GameScreen> screen) {
  BuildingObject::AttachToScreen(screen);
  GameScreen* on = ScreenOr(screen);
  if (!on) return;
  // Presses on the shield are presses on the house.
  shieldIcon->Target = Handle<GameObject>::FromIndexCounted(selfIndex);
  for (const Handle<GameObject>& part : ScreenParts()) on->AddObject(part);
}

void House::DetachFromScreen(Handle<GameScreen> screen) {
  BuildingObject::DetachFromScreen(screen);
  GameScreen* on = ScreenOr(screen);
  if (!on) return;
  for (const Handle<GameObject>& part : ScreenParts()) on->RemoveObject(part);
}

void House::ReleaseReferences() {
  BuildingObject::ReleaseReferences();
  // The house holds the shield and the shield's Target points back at the house; clearing it
  // breaks that ring of handles.
  shieldIcon->Target = nullptr;
}

Handle<GoalItem> House::GoalOf(int32_t kind) {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  return goals ? goals->GoalOfKind(kind) : Handle<GoalItem>();
}

GoalTargetFacts House::GoalFacts() const {
  GoalTargetFacts facts;
  facts.role = GoalRole::House;
  facts.index = type;
  facts.level = level;
  facts.broken = broken != 0;
  facts.onLot = static_cast<bool>(buildPlace);
  return facts;
}

// ---- Upgrades.

int32_t House::MaxLevel() const {
  // A level without its row of the levels sheet is refused by its load; a stand-in has no upgrades.
  const Level* screen = Level::Played();
  if (!screen || !gGame || screen->levelIndex < 0 || screen->levelIndex >= gGame->levelsInfo.Count()) return 1;
  const int32_t cap = gGame->levelsInfo.At(screen->levelIndex).maxHouseLevel;
  // A cap of 0 becomes 1 and a cap of 5 becomes 3, so callers can rely on 1 to kTopLevel.
  return std::clamp(cap, 1, kTopLevel);
}

void House::SelectUpgradeInfo() {
  // The test against kTopLevel keeps RowOf inside the type's own pair: asking for level 4 of type
  // 0 would land on the level 2 row of type 1. Null here means no further upgrade, and
  // OrderUpgrade and ShowUpgradeIcon both stop on it.
  upgradeInfo = level >= 1 && level < kTopLevel && level < MaxLevel() ? RowOf(type, level + 1) : nullptr;
}

bool House::CanUpgrade() { return level < MaxLevel() && !broken && CanAffordUpgrade(*this); }

void House::ShowUpgradeIcon(bool show) {
  if (upgradeInfo && show && !broken && !IsIced() && !GoalsMet()) {
    // A waiting batch also greys the icon, because a press would then collect and not upgrade.
    const bool grey = !CanAffordUpgrade(*this) || shieldIcon->Shown || silverIcon->Shown;
    SetShown(*upgradeGrayIcon, grey);
    SetShown(*upgradeIcon, !grey);
  } else {
    upgradeIcon->Hide(0.0f);
    upgradeGrayIcon->Hide(0.0f);
  }
}

void House::ShowCollectIcons(bool show) {
  // Update calls this again and again, so each branch first looks at Shown and acts on a change
  // only. With the goals met, a call to show falls through to the hiding branch.
  if (show && !GoalsMet()) {
    if (!shieldIcon->Shown) {
      shieldIcon->Show(0.0f);
      silverIcon->Show(0.0f);
    }
  } else if (shieldIcon->Shown) {
    shieldIcon->Hide(0.0f);
    silverIcon->Hide(0.0f);
  }
}

void House::ShowStars(bool show) {
  if (!show) {
    for (const Handle<InfoIcon>& star : stars) star->Hide(0.0f);
    return;
  }
  if (level <= 1) return;
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  const Point hotSpot = HotSpot();
  const MetadataNative::IntPoint offset = metadata ? metadata->record->StarOffset : MetadataNative::IntPoint{};
  // Both stars are placed even if one shows, a star's width apart: with the hot spot at 100, an
  // offset of 10 and a width of 20 they stand at 110 and 130.
  for (int32_t i = 0; i < stars.Count(); ++i) {
    InfoIcon& star = *stars[i];
    star.SetDepthRelativeTo(self, 1.0f);
    star.SetPosition({hotSpot.x + static_cast<float>(offset.x) + static_cast<float>(i) * star.width,
                      hotSpot.y + static_cast<float>(offset.y)});
  }
  stars[0]->Show(0.0f);
  if (level == kTopLevel) stars[1]->Show(0.0f);
}

bool House::HasPending() const {
  return ownInfo.woodProfit >= 1 || ownInfo.stoneProfit >= 1 || ownInfo.silverProfit >= 1 || ownInfo.foodProfit >= 1;
}

// ---- Jobs.

void House::OrderWork() {
  // The order of these tests decides what a press means. Demolition mode overrides everything,
  // then a lot that is not highlighted refuses the press, then building or repair comes before
  // production, and a waiting batch comes before an upgrade.
  if (DemolitionMode()) return OrderDemolition();
  // A lot that does not present itself as a BuildingView counts as not highlighted; a house
  // without a lot skips the test.
  const auto* lot = dynamic_cast<const BuildingView*>(buildPlace.Get());
  if (buildPlace && !(lot && lot->IsHighlighted())) return SendWorkers();
  // A broken house is repaired; one whose construction was withdrawn is built again.
  if (NeedsBuilding()) return BuildingObject::OrderWork();
  if (!HasPending()) {
    if (!CanUpgrade()) return SendWorkers();
    ShowUpgradeIcon(true);
    ResetPanels();
    return OrderUpgrade();
  }
  OrderCollect();
}

void House::OrderUpgrade() {
  LevelServices* services = TheLevel();
  GlobalTaskManager* queue = services ? services->WorkerTasks() : nullptr;
  // Checked before the payment, so no cost is taken for a job that could not be queued.
  if (!upgradeInfo || !queue) return;
  const ObjectInfo& next = *upgradeInfo;
  const Handle<MapObject> self = Handle<MapObject>::FromIndexCounted(selfIndex);

  // Set at the order and not when a worker arrives: from here the generation timer stands and
  // Update hides the upgrade icons while the workers are still walking.
  workProgress = 0.0f;
  loadIcon = Animation::MakeFromCString(kBuildsLoadIcon);
  services->PayCost(upgradeInfo, CostKind::Work, services->MainBuilding());

  Handle<GlobalTask> job = GlobalTask::Create();
  job->object = self;
  // The job remembers the price paid, which is what a withdrawal refunds.
  job->KeepPaidCost(next);
  job->workersWanted = next.peopelsCost;
  for (int32_t i = 0; i < job->workersWanted; ++i) {
    Handle<Task> work = job->AppendTimedWork(MakeTargetTask({}, self), self, "build", next.timeCost);
    // Only the first worker's step reports. If three workers each ran OnUpgraded, one job would
    // raise the level three times.
    if (i == 0) {
      work->onStart = MethodCallback::Bind(selfIndex, &House::OnUpgradeStarted);
      work->onProgress = MethodCallback::Bind(selfIndex, &House::OnUpgradeProgress);
      work->onFinish = MethodCallback::Bind(selfIndex, &House::OnUpgraded);
    }
  }
  queue->QueueTask(std::move(job));
}

void House::OrderCollect() {
  LevelServices* services = TheLevel();
  GlobalTaskManager* queue = services ? services->WorkerTasks() : nullptr;
  if (!objectInfo || !queue) return;
  const ObjectInfo& row = *objectInfo;
  const Handle<MapObject> self = Handle<MapObject>::FromIndexCounted(selfIndex);
  // Empty when the main building is no MapObject; the collect then gets an empty carry task.
  const Handle<MapObject> home = Handle<MapObject>::DynamicCast(services->MainBuilding());

  ResetPanels();
  workProgress = 0.0f;
  loadIcon = Animation::MakeFromCString(kGrabLoadIcon);
  services->PayCost(objectInfo, CostKind::Collect, services->MainBuilding());

  Handle<GlobalTask> job = GlobalTask::Create();
  job->object = self;
  job->KeepPaidCost(row, CostKind::Collect);  // what a withdrawal gives back
  job->workersWanted = row.People(CostKind::Collect);
  for (int32_t i = 0; i < job->workersWanted; ++i) {
    Handle<Task> work = job->AppendTimedWork(MakeTargetTask({}, self), self, "action", row.timeCollectCost,
                                             home ? MakeCarryTask({}, home) : Handle<Task>());
    if (i == 0) {
      // A collect that takes no time gets no progress hook, so workProgress stays at the 0 set
      // above until OnCollected ends it.
      if (row.timeCollectCost > 0.0f) work->onProgress = MethodCallback::Bind(selfIndex, &House::OnCollectProgress);
      work->onFinish = MethodCallback::Bind(selfIndex, &House::OnCollected);
    }
  }
  queue->QueueTask(std::move(job));
}

// ---- The first worker's callbacks.

void House::OnUpgradeStarted(Handle<Task> /*step*/) {
  pulseTime = 99.0f;
  // From here Update advances pulseTime and Draw applies the pulse; it also bars Generate's timer
  // until OnUpgraded clears it.
  upgrading = 1;
  if (smallDust) StartUpgradeDust(*smallDust);
}

void House::OnUpgradeProgress(Handle<Task> step) {
  workProgress = StepFraction(*step);
  // One pulse per stroke of the working worker.
  if (HasJustStruck(*step)) pulseTime = 0.0f;
}

void House::OnUpgraded(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  upgrading = 0;
  smallDust->Stop();
  RestartUpgradeParticles();
  if (completedSound) completedSound->PlayAt({x, y}, false);
  // The new row takes over profits, period and collect costs together with its slot count, so the
  // two must change as a pair.
  if (upgradeInfo) {
    objectInfo = upgradeInfo;
    slots = upgradeInfo->slotsNumber;
  }
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  const std::string number = std::to_string(type + 1);
  // level still holds the old value here, so 1 means the house has just reached level 2. goalItem
  // is credited first and only then replaced by the second upgrade's goal, or cleared after the
  // last one.
  if (level == 1) {
    Earn("action_upgrade_house" + number + "_2");
    if (goalItem) goalItem->AddProgress(1, self);
    goalItem = GoalOf(kSecondUpgradeGoal + type);
  } else if (level == 2) {
    Earn("action_upgrade_house" + number + "_3");
    if (goalItem) goalItem->AddProgress(1, self);
    goalItem = nullptr;
  }
  PlayTracked("house_upgrade_finish");
  // Raised only after the experience key and goal were chosen by the old level, and before
  // SelectUpgradeInfo, which reads the new one.
  ++level;
  SelectUpgradeInfo();
}

void House::OnCollectProgress(Handle<Task> step) { workProgress = StepFraction(*step); }

void House::OnCollected(Handle<Task> step) {
  // Frees the slot that Generate took when it stored the batch.
  --storedBatches;
  workProgress = -1.0f;
  if (!objectInfo) return;
  const ObjectInfo& row = *objectInfo;
  // OrderWork starts an upgrade only when nothing is pending, so the row subtracted here is the
  // one that was added: a batch of 20 silver goes from 20 back to 0. An upgrade allowed with a
  // batch waiting would subtract the wrong amounts.
  ownInfo.woodProfit -= row.woodProfit;
  ownInfo.stoneProfit -= row.stoneProfit;
  ownInfo.silverProfit -= row.silverProfit;
  ownInfo.foodProfit -= row.foodProfit;
  if (!HasPending()) ShowCollectIcons(false);
  // Into the stock now; the worker carries the bag home for the show.
  if (const Handle<Worker> worker = Handle<Worker>::DynamicCast(step->owner)) {
    worker->CollectResources(row, Handle<MapObject>::FromIndexCounted(selfIndex), true);
  }
  Earn("action_collect_resources");
}

void House::OnBuilt() {
  // The base finishes the building first; what follows is the house's own bookkeeping.
  BuildingObject::OnBuilt();
  const std::string number = std::to_string(type + 1);
  infoKey = String(("house" + number + " info").c_str());
  Earn("action_build_house" + number);
  // Looked up afresh, because goalItem is reserved for the upgrade goals.
  if (const Handle<GoalItem> goal = GoalOf(kBuildGoal + type)) {
    goal->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
  }
  ShowUpgradeIcon(true);
  PlayTracked("house_finish");
}

void House::OnDemolished() {
  BuildingObject::OnDemolished();
  Earn("action_demolish_house" + std::to_string(type + 1));
  // The goal is found by type alone, so the level the house had reached makes no difference.
  if (const Handle<GoalItem> goal = GoalOf(kDestroyGoal + type)) {
    goal->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
  }
}

// ---- Production and the step.

float House::GenerationProgress() {
  if (broken) return 0.0f;
  const float period = objectInfo ? objectInfo->timeUpdate : 0.0f;
  // Not capped: just before Generate resets the timer, 10.05 s of a 10 s period gives 1.005.
  // Generate clamps it for the progress bar.
  return period > 0.0f ? generationTimer / period : 0.0f;
}

void House::Generate(float dt) {
  const float speed = LevelResourceGenerationSpeed;
  const bool built = buildProgress == 1.0f;
  // The timer moves only while all of this holds, and otherwise keeps its value, so production
  // resumes where it stopped. At speed 1.5 a step of 0.02 s adds 0.03 s.
  if (built && workProgress < 0.0f && !HasPending() && CanCollect() && !upgrading) {
    if (speed > 1.0f) boostParticles->Start(0.0f);
    generationTimer += speed * dt;
  }
  // Outside the test above on purpose of effect: the boost particles start only while the house
  // produces, but once started they are stopped here only when the speed is back to 1 or less, not
  // when a batch is waiting.
  if (speed <= 1.0f) boostParticles->Stop();
  if (tooltip && progressBar) progressBar->SetProgress(std::clamp(GenerationProgress(), 0.0f, 1.0f));

  const float period = objectInfo ? objectInfo->timeUpdate : 0.0f;
  if (period <= 0.0f) {
    generationTimer = 0.0f;  // a row without a period produces nothing
    return;
  }
  // With the goals met this leaves before the reset, so the timer stays past its period and no
  // batch is made.
  if (generationTimer < period || GoalsMet()) return;
  // The excess is dropped: 10.05 s of a 10 s period restarts at 0, not at 0.05.
  generationTimer = 0.0f;
  // The timer has already restarted, so a batch refused for lack of a slot is lost and not made up
  // later.
  if (storedBatches >= slots) return;
  const ObjectInfo& row = *objectInfo;
  ownInfo.woodProfit += row.woodProfit;
  ownInfo.stoneProfit += row.stoneProfit;
  ownInfo.silverProfit += row.silverProfit;
  ownInfo.foodProfit += row.foodProfit;
  const bool anything = ownInfo.woodProfit > 0 || ownInfo.stoneProfit > 0 || ownInfo.silverProfit > 0 || ownInfo.foodProfit > 0;
  // Shows the icons in the same step as the batch; in later steps Update decides whether they
  // stay.
  if (anything && workProgress < 0.0f && !DemolitionMode()) {
    ShowCollectIcons(true);
    // The tooltip is built anew with what can be collected.
    if (tooltip) {
      tooltip->Open = 0;
    } else {
      HideHintPanels();
    }
  }
  if (generationSound) generationSound->PlayAt({x, y}, false);
  ++storedBatches;
}

void House::PlaceShield() {
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  const Point hotSpot = HotSpot();
  const Point shieldOffset = fields ? Point{static_cast<float>(fields->record->ResourcesShieldOffset.x),
                                            static_cast<float>(fields->record->ResourcesShieldOffset.y)}
                                    : Point{};
  // With hoverLevel 1 the sine is about 0.84, which gives a scale of about 1.084; the limit is
  // 1.1.
  const float swell = 1.0f + kShieldSwell * std::sin(hoverLevel);
  AnimatedInfoIcon& shield = *shieldIcon;
  shield.SetDepthRelativeTo(self, 1.0f);
  // The swell is not written while the icon fades, nor at hoverLevel 0, where the scale keeps its
  // last value.
  if (hoverLevel > 0.0f && !shield.Fading) shield.Scale = swell;
  const Point offset = PictureOffset(shield.Picture.Get());
  // Centres the shield on the shifted hot spot, 4 to the right, with its lower edge on it. For a
  // hot spot x of 200, a shield offset of 10, a width of 40 and no picture offset, x is 200 - 10 -
  // 20 + 4 = 174.
  shield.SetPosition({hotSpot.x - shieldOffset.x - 0.5f * shield.width - offset.x + 4.0f,
                      hotSpot.y - shieldOffset.y - shield.height - offset.y});

  AnimatedInfoIcon& coin = *silverIcon;
  if (hoverLevel > 0.0f && !coin.Fading) coin.Scale = swell;
  // Uses the shield's new position, so the shield must be placed first. For that shield at 174 and
  // a coin 20 wide, x is 174 + (40 - 4 - 20) / 2 = 182.
  coin.SetPosition({shield.x + (shield.width - 4.0f - coin.width) * 0.5f,
                    shield.y + (shield.height - 10.0f - coin.height) * 0.5f});
  // A different depth offset from the shield's 1.0, so the two overlapping icons do not tie in the
  // drawing order.
  coin.SetDepthRelativeTo(self, 1.1f);
}

void House::Update(float dt) {
  // Can turn clicks on but not off, and asks about the stock only while they are off.
  interactive = interactive || CanUpgrade() ? 1 : 0;
  BuildingObject::Update(dt);
  const bool built = buildProgress == 1.0f;
  const bool iced = IsIced();

  if (!broken) {
    // Ice skips production altogether, so the timer keeps its value until the house thaws.
    if (!iced) Generate(dt);
    PlaceShield();
    // Judged anew in each step, so the icons go while a job runs, in demolition mode or under ice,
    // and return by themselves if the batch is still there.
    if (built && HasPending()) ShowCollectIcons(!(workProgress >= 0.0f || DemolitionMode() || iced));
  }
  if (upgrading) pulseTime += dt;

  // Placed before the visibility is settled below, so an icon that appears in this step is already
  // in position.
  PlaceUpgradeIcons(*upgradeIcon, *upgradeGrayIcon, metadata ? metadata->record->UpOffset : MetadataNative::IntPoint{});
  if (!built || iced) {
    upgradeIcon->Hide(0.0f);
    upgradeGrayIcon->Hide(0.0f);
    ShowStars(false);
  } else {
    // A progress of exactly 1 counts as finished, so the icon need not wait for workProgress to
    // turn negative.
    if (level < MaxLevel() && !DemolitionMode() && (workProgress < 0.0f || workProgress == 1.0f)) {
      ShowUpgradeIcon(true);
    } else {
      upgradeIcon->Hide(0.0f);
      upgradeGrayIcon->Hide(0.0f);
    }
    ShowStars(true);
  }

  // Set in each step, so the smoke's anchor stays at the middle of the house's rectangle if that
  // moves or changes size.
  smoke->anchorX = x + 0.5f * width;
  smoke->anchorY = y + 0.5f * height;
  if (built && !broken && !HasPending() && !iced) {
    smoke->Start(0.0f);
  } else {
    smoke->Stop();
  }
}

void House::Draw(QuadBatcher& batcher) {
  // saved is the projection to put back. The building, covers and ice are drawn before it is
  // restored and so swell together; smoke and dust come after and keep their size. Something drawn
  // later would swell too if the restore were dropped.
  const Matrix3 saved = upgrading ? BeginPulse(batcher, pulseTime) : batcher.projection;
  BuildingObject::Draw(batcher);
  DrawCoversAndLights(batcher);
  DrawIce(batcher);
  batcher.projection = saved;
  if (!broken) smoke->DrawItems(batcher);
  if (smallDust) smallDust->DrawItems(batcher);
}

}  // namespace Game
