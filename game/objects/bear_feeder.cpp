/*
 * Fills troughs with food and sends bears to eat from them. The work callbacks raise foodLevel,
 * and BearLevelManager::Update picks a trough without work at each interval and calls WakeBear,
 * which chooses the bear's first picture from that level. From then on the trough's own Update
 * drives the visit through StepBear, until the faded-out bear ends it in FinishVisit or Reset.
 * These parts talk through shared fields: a negative workProgress means no work, a foodLevel of
 * exactly 1 means full, and an empty bear handle means nobody is out.
 */
#include "game/objects/bear_feeder.h"

#include <algorithm>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/animation_object.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/effects/particles_object.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(BearFeederEditor, BearFeeder);

namespace {

using FeederRecord = MetadataNative::BearFeederSettings MetadataNative::OtherSettings::*;

// The record is kept as a pointer to member, so the table can be constexpr although the metadata
// object is reached only at run time; Init applies it to gMetadata.
struct FeederKind {
  int32_t variant;
  const char* seat;
  const char* eat;
  const char* growl;
  const char* bats;
  const char* batsRecord;
  FeederRecord record;
  bool pingPongEat;  // the white bears' meal plays back and forth
};

// Expands to three initialisers at once, in the order seat, eat, growl, so it fits only while
// FeederKind keeps those fields in that order. The angle is pasted in as text: 30 gives
// "bear_30_seat".
#define KQ_BROWN(angle) \
  "data\\images\\bearfeeder\\bear\\bear_" #angle "_seat", "data\\images\\bearfeeder\\bear\\bear_" #angle "_eat", \
      "data\\images\\bearfeeder\\bear\\bear_" #angle "_growl"
#define KQ_WHITE(dir)                                                      \
  "data\\images\\bearfeeder\\whitebear\\white_bear_seat_" #dir,            \
      "data\\images\\bearfeeder\\whitebear\\white_bear_eat_" #dir,         \
      "data\\images\\bearfeeder\\whitebear\\white_bear_growl_" #dir
#define KQ_BATS(angle) "data\\particles\\bats_" #angle ".pyro"

// Variants jump from 4 to 10, so a variant is not a row index: variant 10 stands at index 5. Rows
// may share pictures or a bats effect, as 11 and 12 share the sw bear, but each has its own bats
// record and settings record.
constexpr FeederKind kFeederKinds[] = {
    {0, KQ_BROWN(30), KQ_BATS(30), "Objects\\CaveBats30\\Particles", &MetadataNative::OtherSettings::BearFeeder_30, false},
    {1, KQ_BROWN(60), KQ_BATS(60), "Objects\\CaveBats60\\Particles", &MetadataNative::OtherSettings::BearFeeder_60, false},
    {2, KQ_BROWN(120), KQ_BATS(120), "Objects\\CaveBats120\\Particles", &MetadataNative::OtherSettings::BearFeeder_120,
     false},
    {3, KQ_BROWN(150), KQ_BATS(150), "Objects\\CaveBats150\\Particles", &MetadataNative::OtherSettings::BearFeeder_150,
     false},
    // No 180-degree bear was drawn: the 60-degree one comes out of this cave.
    {4, KQ_BROWN(60), KQ_BATS(180), "Objects\\CaveBats180\\Particles", &MetadataNative::OtherSettings::BearFeeder_180,
     false},
    {10, KQ_WHITE(se), KQ_BATS(30), "Objects\\WhiteBearCaveBats0\\Particles",
     &MetadataNative::OtherSettings::WhiteBearFeeder_0, true},
    {11, KQ_WHITE(sw), KQ_BATS(30), "Objects\\WhiteBearCaveBats1\\Particles",
     &MetadataNative::OtherSettings::WhiteBearFeeder_1, true},
    {12, KQ_WHITE(sw), KQ_BATS(180), "Objects\\WhiteBearCaveBats2\\Particles",
     &MetadataNative::OtherSettings::WhiteBearFeeder_2, true},
    {13, KQ_WHITE(w), KQ_BATS(60), "Objects\\WhiteBearCaveBats3\\Particles",
     &MetadataNative::OtherSettings::WhiteBearFeeder_3, true},
    {14, KQ_WHITE(e), KQ_BATS(120), "Objects\\WhiteBearCaveBats4\\Particles",
     &MetadataNative::OtherSettings::WhiteBearFeeder_4, true},
    {15, KQ_WHITE(se), KQ_BATS(150), "Objects\\WhiteBearCaveBats5\\Particles",
     &MetadataNative::OtherSettings::WhiteBearFeeder_5, true},
};

#undef KQ_BROWN
#undef KQ_WHITE
#undef KQ_BATS

constexpr const char* kTrough = "data\\images\\bearfeeder\\bear_feeder_empty";
constexpr const char* kFood = "data\\images\\bearfeeder\\bear_feeder_full";
constexpr const char* kSparks = "data\\particles\\bear_food_sparks.pyro";
constexpr const char* kSparksRecord = "Objects\\BearFeederSparks\\Particles";
constexpr int32_t kPingPong = 3;

// The food carry: the workers carry it, and the work-speed bonus does not shorten the filling.
constexpr WorkPlan<BearFeeder> kFeeding{.walk = WorkWalk::Carry, .speedUp = 0};

// Fades end at exactly 0 or 1 because of this clamp, which is what lets the tests such as
// bearAlpha == 0.0f work.
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Eases toward a new target from the colour shown now; nothing when the target stays.
void EaseTo(AnimatedColor& colour, Color target) {
  // StepSparksColour asks for the same target step after step; without this return progress would
  // go back to 0 each time and the colour would never get there.
  if (colour.target == target) return;
  // Read before target and progress change, so that an ease interrupted halfway goes on from the
  // blend on show instead of jumping.
  colour.start = colour.Current();
  colour.target = target;
  colour.progress = 0.0f;
}

void SetAtOnce(AnimatedColor& colour, Color target) {
  colour.target = colour.start = target;
  colour.progress = 1.0f;
}

}  // namespace

// ---- The trough.

BearFeeder::BearFeeder(BearFeederEditor* kind) {
  // Init overwrites every value here except kind, so the kind is decided by this line alone.
  sparksColour = {.target = kWhite, .start = kWhite, .progress = 1.0f, .duration = 1.0f, .kind = 2};
  if (!kind) ThrowGameError("a bear feeder needs its template");
  Init(*kind);
}

void BearFeeder::Init(const BearFeederEditor& kind) {
  const FeederKind& row = VariantRow(kFeederKinds, kind.variant, "BearFeeder");
  seat = Animation::MakeFromCString(row.seat);
  eat = Animation::MakeFromCString(row.eat);
  if (row.pingPongEat) eat->playMode = kPingPong;
  growl = Animation::MakeFromCString(row.growl);
  // BearOffset checks this handle before reading it and answers a zero offset when it is empty.
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.*row.record);
  bats = ParticlesObject::CreateWithRecord(String(row.bats), String(row.batsRecord), false);
  sparks = ParticlesObject::CreateWithRecord(String(kSparks), String(kSparksRecord), false);
  // Both are drawn just in front of the trough, placed there by each update (KeepWithOwner).
  bear = nullptr;
  picture = Animation::MakeFromCString(kTrough);
  fullPicture = Animation::MakeFromCString(kFood);
  objectInfo = SheetRow(ObjectKind::BearFeeder);
  infoKey = String("bear feeder info");
  Reset();
  sparksColour.target = sparksColour.start = kGreen;
  sparksColour.progress = 1.0f;
  sparksColour.duration = kSparksEase;
  bearAlpha = appearDelay = foodAlpha = foodTimeLeft = 0.0f;
  goalActive = 0;
  highlightsOnHover = acceptsInput = interactive = 0;  // locked until the goal opens
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::FeedAndHealBear);
  hasGoal = 1;
}

// Common end of a spoiled meal, an unfed visit and a finished one. It leaves goalActive alone, and
// it zeroes the alphas outright, so what is still visible vanishes without a fade.
void BearFeeder::Reset() {
  interactive = goalActive;  // once the goal is reached every trough stays locked
  bear = nullptr;
  eatCount = 0;
  foodLevel = 0.0f;
  foodTimeLeft = 0.0f;
  leaving = 0;
  bearAlpha = appearDelay = foodAlpha = 0.0f;
  // Negative means no work is ordered: the manager's choice and the spoiling clock both test for
  // it.
  workProgress = -1.0f;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::FeedAndHealBear);
}

void BearFeeder::FinishVisit() {
  // Has to come before the count: WakeBear emptied goalItem and Reset fetches it again. The other
  // way round the test below would fail and the meal would not count.
  Reset();
  if (goalItem) goalItem->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
}

// ---- The screen.

void BearFeeder::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  if (!screen) return;
  if (LevelServices* level = screen->AsLevel()) {
    Handle<BearLevelManager> manager = Handle<BearLevelManager>::DynamicCast(level->BearManager());
    // Later troughs find this manager through the level and only join it, so a level with five
    // troughs still has one visit timer.
    if (!manager) {
      manager = BearLevelManager::Create(BearLevelManager::kVisitInterval);
      level->SetBearManager(manager);
      screen->AddObject(manager);
    }
    manager->Join(Handle<BearFeeder>::FromIndexCounted(selfIndex));
  }
  // Done for a screen that is not a level too; such a screen gets the effects but no visit timer.
  AttachCompanion(screen.Get(), bats);
  AttachCompanion(screen.Get(), sparks);
}

void BearFeeder::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  if (!screen) return;
  if (LevelServices* level = screen->AsLevel()) {
    if (const Handle<BearLevelManager> manager = Handle<BearLevelManager>::DynamicCast(level->BearManager())) {
      manager->Leave(*this);
    }
  }
  DetachCompanion(screen.Get(), bats);
  DetachCompanion(screen.Get(), sparks);
}

void BearFeeder::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// Measured on the empty trough's picture, so neither the food nor the bear changes the rectangle.
void BearFeeder::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

// ---- The work.

void BearFeeder::OrderWork() {
  // A reached goal takes no more food, though its completion is not yet confirmed.
  if (!goalActive || (goalItem && goalItem->completed)) return;
  OrderStandardWork(*this, kFeeding);
}

void BearFeeder::OnWorkStarted(Handle<Task> /*step*/) { interactive = 0; }

void BearFeeder::OnWorkProgress(Handle<Task> step) {
  // During a refill the level is already 1 and stays there. Without the test a refill a quarter
  // done would set it to 0.25, and the trough would no longer count as full.
  if (foodLevel != 1.0f) foodLevel = ReportProgress(*this, *step);
}

void BearFeeder::OnWorkFinished(Handle<Task> /*step*/) {
  interactive = 0;
  workProgress = -1.0f;
  // Set to exactly 1 instead of relying on the last progress report, since WakeBear and Update
  // compare with == 1.0f.
  foodLevel = 1.0f;
  foodTimeLeft = kFoodSeconds;
  sparks->Stop();
  sparks->Start(0.0f);
}

// ---- The bear.

void BearFeeder::WakeBear() {
  // Anything short of exactly 1 counts as empty: at 0.99 the bear only sits and growls.
  bear = foodLevel == 1.0f ? eat : seat;
  bear->Reset();
  interactive = 0;
  // The trough may be drawn again while its last bear is fading out; clearing the flag turns that
  // fade round from the alpha it had reached.
  leaving = 0;
  bats->Stop();
  bats->Start(0.0f);
  PlaySoundAt(*this, "bats");
  sparks->Stop();
  appearDelay = kAppearDelay;
  goalItem = nullptr;  // Reset takes it again
}

Point BearFeeder::BearOffset() const {
  if (!settings || !bear) return {};
  const MetadataNative::BearFeederSettings& record = *settings->record;
  const auto& offset = bear.Get() == eat.Get()     ? record.BearEatOffset
                       : bear.Get() == growl.Get() ? record.BearGrowlOffset
                                                   : record.BearSeatOffset;
  return {static_cast<float>(offset.x), static_cast<float>(offset.y)};
}

void BearFeeder::StepBear(float dt) {
  const bool out = static_cast<bool>(bear);
  // One unit of alpha per second. Alpha rises while a bear is out and staying, so it can meet the
  // zero tests below only once leaving is set.
  bearAlpha = Clamp01(out && !leaving ? bearAlpha + dt : bearAlpha - dt);
  if (!out) {
    foodAlpha = Clamp01(foodLevel > kFoodShows ? foodAlpha + dt : foodAlpha - dt);
    return;
  }
  if (eatCount >= 2) foodAlpha = Clamp01(foodAlpha - dt);
  bear->Update(dt);
  if (bear.Get() == eat.Get()) {
    if (bear->IsFinished()) {
      // Finishes one to three raise eatCount to 3; the fourth finds 3 < 3 false and sends the bear
      // home. The food starts to fade in the step after the second finish, because that test
      // stands above this one.
      if (eatCount < kEatReports) {
        ++eatCount;
      } else {
        leaving = 1;
      }
    }
    // Keep this the last use of bear in the branch, since FinishVisit empties the handle.
    if (leaving && bearAlpha == 0.0f) FinishVisit();
  } else if (bear.Get() == seat.Get()) {
    if (bear->IsFinished()) {
      // The growl animation is reused from visit to visit, so it must be rewound or it would start
      // where the last one stopped.
      bear = growl;
      bear->Reset();
    }
  } else {
    // Once per growl: a growl still playing while the bear fades out stays silent.
    if (!leaving && ReachedFrame(*bear, kGrowlFrame)) PlaySoundAt(*this, "animal_bear");
    if (bear->IsFinished()) leaving = 1;
    if (leaving && bearAlpha == 0.0f) Reset();  // an empty trough gives nothing
  }
}

void BearFeeder::StepSparksColour() {
  // Exactly 0 means no food clock is running, so the colour is left as it is.
  if (foodTimeLeft == 0.0f) return;
  // Tested from the shortest time up: 9 s left gives red, 15 s yellow, 30 s green. A refill sets
  // 40 s again, so red eases back to green.
  if (foodTimeLeft < kRefillSeconds) {
    EaseTo(sparksColour, kRed);
    // The last seconds take a refill, once no bear is out (and the goal still takes food).
    if (!interactive && !bear && goalActive) interactive = 1;
  } else if (foodTimeLeft < kYellowSeconds) {
    EaseTo(sparksColour, kYellow);
  } else if (foodLevel != 0.0f) {
    EaseTo(sparksColour, kGreen);
  } else {
    SetAtOnce(sparksColour, kGreen);
  }
}

void BearFeeder::Update(float dt) {
  // The goal's gate. An item let go at a visit (WakeBear) is no open goal and is not asked.
  if (!goalActive && GoalOpen(goalItem)) goalActive = interactive = 1;
  if (goalActive && goalItem && goalItem->IsCompleted()) goalActive = interactive = 0;
  MapObject::Update(dt);
  // StepSparksColour runs later in this step, so a refill it opens reaches these two flags in the
  // next one.
  acceptsInput = highlightsOnHover = interactive;

  // The food spoils, counted while no work is ordered.
  if (foodLevel == 1.0f && !bear) {
    // The countdown may overshoot: 0.01 s less a step of 0.016 s leaves -0.006, and the next
    // update spoils the food here.
    if (!(foodTimeLeft > 0.0f)) {
      foodTimeLeft = 0.0f;
      Reset();
    } else if (workProgress < 0.0f) {
      foodTimeLeft -= dt;
    }
  }
  // Reset hides the food but does not touch the sparks; they are stopped here.
  if (foodAlpha == 0.0f) sparks->Stop();

  if (appearDelay > 0.0f) {
    appearDelay -= dt;
  } else {
    // Undoes an overshoot below 0, which would otherwise keep Draw from showing the bear.
    appearDelay = 0.0f;
    StepBear(dt);
  }
  StepSparksColour();
  KeepWithOwner(*bats, *this);
  KeepWithOwner(*sparks, *this);
  // Runs after StepSparksColour, so a new ease moves in its first step: 0.1 s adds 0.05.
  if (sparksColour.progress < 1.0f) sparksColour.progress = std::min(1.0f, sparksColour.progress + dt / kSparksEase);
}

void BearFeeder::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  picture->Draw(batcher, at, kWhite);
  fullPicture->Draw(batcher, at, Color::ScaleAlpha(kWhite, foodAlpha));
  if (bear && appearDelay >= 0.0f) {
    const Point offset = BearOffset();
    bear->Draw(batcher, {at.x + offset.x, at.y + offset.y}, Color::ScaleAlpha(kWhite, bearAlpha));
  }
  bats->DrawItems(batcher);
  // The tint belongs to the batcher and colours whatever is drawn next, so it is put back after
  // the sparks.
  const Color tint = batcher.tint;
  batcher.tint = sparksColour.Current();
  sparks->DrawItems(batcher);
  batcher.tint = tint;
}

// ---- The manager.

void BearLevelManager::Join(Handle<BearFeeder> feeder) {
  // A trough listed twice would be drawn twice as often.
  if (feeder && feeders.IndexOf(feeder) < 0) feeders.Append(std::move(feeder));
}

void BearLevelManager::Leave(const BearFeeder& feeder) {
  for (int32_t i = 0; i < feeders.Count(); ++i) {
    if (feeders[i].Get() == &feeder) {
      feeders.RemoveAt(i);
      return;
    }
  }
}

void BearLevelManager::Update(float dt) {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  if (!goals || !GoalOpen(goals->GoalOfKind(GoalKind::FeedAndHealBear))) return;
  LevelServices* level = CurrentLevel().services;
  if (!level || !level->PlayClockRuns()) return;
  timer += dt;
  // The timer stands still, and is not cleared, while the goal is closed or the play clock stops:
  // 12 s counted go on from 12.
  if (timer < interval) return;
  timer = 0.0f;
  const auto idle = [](const Handle<BearFeeder>& feeder) { return feeder && feeder->workProgress < 0.0f; };
  // Guards the endless loop below, which could not finish without an idle trough. It also covers
  // an empty list, for which none_of is true, so RandomInt is not asked for the range 0 to -1.
  if (std::none_of(feeders.begin(), feeders.end(), idle)) return;
  for (;;) {
    // Drawing again after a busy trough favours no idle one; taking the next in the list would
    // favour the neighbour of a busy trough.
    const Handle<BearFeeder>& drawn = feeders[RandomInt(0, feeders.Count() - 1)];
    if (idle(drawn)) {
      drawn->WakeBear();
      return;
    }
  }
}

}  // namespace Game
