/*
 * Runs a clump of flowers from its table row to its pick-up. Init takes the look from the variant
 * and starts the sparkle; after that Update works out brightness and clickability afresh each step
 * from questActive, free and pickProgress, which the quest giver, the cover pass and the pick-up
 * write. Alpha combines the last of these with brightness for drawing. The sparkle is a separate
 * object that has to follow the clump on and off the screen.
 */
#include "game/objects/quest_flowers.h"

#include <algorithm>
#include <utility>

#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/quest_item.h"
#include "game/objects/treasure_spark.h"
#include "game/objects/work_order.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(QuestFlowersEditor, QuestFlowers);

namespace {

struct FlowersLook {
  int32_t variant;
  const char* picture;
  const char* info;
  const char* sparkleRecord;
};
constexpr FlowersLook kLooks[] = {
    {0, "data\\images\\objects\\questitems\\flowers_red", "quest flowers red info", "Objects\\QuestItems\\Flowers\\Red"},
    {1, "data\\images\\objects\\questitems\\flowers_pink", "quest flowers pink info",
     "Objects\\QuestItems\\Flowers\\Pink"},
    {2, "data\\images\\objects\\questitems\\flowers_blue", "quest flowers blue info",
     "Objects\\QuestItems\\Flowers\\Blue"},
};

// Just the ending is named here; the rest of the plan keeps its defaults.
constexpr WorkPlan<QuestFlowers> kPickUp{.after = WorkAfter::CarryHome};

}  // namespace

QuestFlowers::QuestFlowers(QuestFlowersEditor* flowersTemplate) { Init(flowersTemplate); }

void QuestFlowers::Init(QuestFlowersEditor* flowersTemplate) {
  const FlowersLook& look = VariantRow(kLooks, flowersTemplate ? flowersTemplate->variant : 0, "QuestFlowers");
  picture = Animation::MakeFromCString(look.picture);
  infoKey = String(look.info);
  sparkle = MakeTreasureSparkEffect(look.sparkleRecord);
  sparkle->Start(0.0f);
  // Drawn in this order: the whole seconds, then the fraction either way. A lead below 0 would
  // run the sparkle backwards: it starts where it is.
  const auto whole = static_cast<float>(RandomInt(0, kSparkleLeadMax));
  const float lead = whole + RandomFloat(-1.0f, 1.0f);
  // Draws of 3 and -0.4 give a lead of 2.6 seconds, while 0 and -0.4 give -0.4, which is raised to
  // 0.
  sparkle->Update(std::max(lead, 0.0f));

  SetWorkIcon(*this, "data\\images\\gui\\icons\\grab_load");
  blocksWay = 1;
  objectInfo = SheetRow(ObjectKind::QuestFlowers);
  questActive = 0;
  free = 1;
  brightness = 1.0f;
  pickProgress = 0.0f;
  hasGoal = 1;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::FindFlowers);
}

void QuestFlowers::AttachToScreen(Handle<GameScreen> screen) {
  // The pointer is taken first because the handle is moved away in the next call, and the sparkle
  // still needs the screen after it.
  GameScreen* on = screen.Get();
  MapObject::AttachToScreen(std::move(screen));
  AttachCompanion(on, sparkle);
}

void QuestFlowers::DetachFromScreen(Handle<GameScreen> screen) {
  GameScreen* from = screen.Get();
  MapObject::DetachFromScreen(std::move(screen));
  DetachCompanion(from, sparkle);
}

void QuestFlowers::ApplyPlacement() { PlaceOverPictureOrAtRecord(*this, picture.Get()); }

void QuestFlowers::Update(float dt) {
  MapObject::Update(dt);
  // A clump freed at 0.5 reaches 0.7 after 0.2 seconds and full brightness after half a second.
  // While it is covered, the lower bound holds it at 0.5.
  brightness = std::clamp(brightness + (free ? dt : -dt), kCoveredBrightness, 1.0f);
  // Progress must be exactly 0: a running pick-up without duration holds -1 and must not take
  // clicks either.
  const uint8_t takes = questActive && free && pickProgress == 0.0f ? 1 : 0;
  interactive = acceptsInput = takes;
  KeepWithOwner(*sparkle, *this);
}

// Half picked and fully bright gives 255 x 0.707, so 180; half picked and covered gives 90.
uint8_t QuestFlowers::Alpha() const { return RemovalAlpha(pickProgress, brightness); }

void QuestFlowers::Draw(QuadBatcher& batcher) {
  DrawFaded(batcher, *this, picture.Get(), Alpha());
  sparkle->DrawItems(batcher);
}

// ---- The pick-up.

void QuestFlowers::OrderWork() { OrderStandardWork(*this, kPickUp); }

void QuestFlowers::OnWorkStarted(Handle<Task> /*step*/) { interactive = acceptsInput = 0; }

void QuestFlowers::OnWorkProgress(Handle<Task> step) { pickProgress = ReportProgress(*this, *step); }

void QuestFlowers::OnWorkFinished(Handle<Task> /*step*/) {
  FinishPickUp(*this, pickProgress);
  // FinishPickUp knows nothing of the sparkle, so it is stopped here.
  sparkle->Stop();
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
}

}  // namespace Game
