/*
 * Moves one quest item from buried to delivered, with its stage held in revealed, snowCover,
 * workProgress and taken. Reveal opens it and fetches the goal item; Update then melts the snow
 * and works out on each step whether the key can be clicked. OrderWork hands the workers kPick,
 * whose callbacks raise taken to 1 and at last count the goal. Draw only reads these values, so
 * the picture follows the state without a call of its own.
 */
#include "game/objects/hidden_sword_key.h"

#include <algorithm>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/effects/particles_object.h"
#include "game/gui/arrow_icon.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(HiddenSwordKeyEditor, HiddenSwordKey);

namespace {

constexpr const char* kSparkles = "data\\particles\\bear_food_sparks.pyro";
constexpr const char* kSparklesRecord = "Objects\\HiddenSwordKey\\Particles";

// The goal is counted in onAfterFinish, once the key is home, and not in onFinish, when it has
// only left the ground.
constexpr WorkPlan<HiddenSwordKey> kPick{.action = "pick",
                                          .onStart = nullptr,
                                          .onFinish = &HiddenSwordKey::OnPicked,
                                          .after = WorkAfter::CarryHome,
                                          .onAfterFinish = &HiddenSwordKey::OnDelivered};

}  // namespace

HiddenSwordKey::HiddenSwordKey() {
  keyPicture = Animation::MakeFromCString(kPicture);
  snowPicture = Animation::MakeFromCString(kSnowPicture);
  revealed = 0;
  snowCover = 1.0f;
  taken = 0.0f;
  objectInfo = SheetRow(ObjectKind::HiddenSwordKey);
  infoKey = String("hidden sword key info");
  hasGoal = 1;
  arrow = ArrowIcon::Create();
  interactive = 0;
  acceptsInput = highlightsOnHover = 0;
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.HiddenSwordKey);
  sparkles = ParticlesObject::CreateWithRecord(String(kSparkles), String(kSparklesRecord), false);
}

// ---- The screen.

void HiddenSwordKey::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  GameScreen* on = screen ? screen.Get() : nullptr;
  AttachCompanion(on, sparkles);
  AttachCompanion(on, arrow);
}

void HiddenSwordKey::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  GameScreen* on = screen ? screen.Get() : nullptr;
  DetachCompanion(on, sparkles);
  DetachCompanion(on, arrow);
}

void HiddenSwordKey::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// ---- The reveal.

Point HiddenSwordKey::ArrowPoint() const {
  const Point at = PlacementPoint(*this);
  // Without settings the offset is (0, 0) and the arrow points at the placement itself. With a
  // placement of (400, 300) and an offset of (10, -40) it points at (410, 260).
  const MetadataNative::IntPoint offset = settings ? settings->record->ArrowOffset : MetadataNative::IntPoint{};
  return {at.x + static_cast<float>(offset.x), at.y + static_cast<float>(offset.y)};
}

void HiddenSwordKey::Reveal() {
  revealed = 1;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::FindHiddenSwordKey);
  if (!arrow->Active) arrow->ShowAt(ArrowPoint(), kArrowDelay);
  sparkles->Start(0.0f);
}

void HiddenSwordKey::OnPress(const Point& p, int32_t button) {
  MapObject::OnPress(p, button);
  arrow->Active = 0;
}

// ---- The step and drawing.

void HiddenSwordKey::Update(float dt) {
  MapObject::Update(dt);
  sparkles->anchorX = x + width * 0.5f;
  sparkles->anchorY = y + height * 0.5f;
  // At a dt of 0.25 a revealed key's cover goes 1, 0.75, 0.5, 0.25, 0. Until the reveal the sum is
  // held at 1 by the clamp.
  snowCover = std::clamp(revealed ? snowCover - dt : snowCover + dt, 0.0f, 1.0f);
  arrow->SetPosition(ArrowPoint());
  // goalItem is empty until Reveal finds it, so a level without a goals panel leaves the key
  // unclickable. The test on taken is needed beside workProgress: OnPicked sets workProgress to
  // -1, which passes its test, and only taken at 1 keeps a second pick out.
  interactive = goalItem && goalItem->PrerequisitesCompleted() && revealed && workProgress <= 0.0f && taken == 0.0f
                    ? 1
                    : 0;
}

void HiddenSwordKey::ApplyPlacement() { PlaceOverPicture(*this, keyPicture.Get()); }

void HiddenSwordKey::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  // The key goes first so that the snow covers it.
  keyPicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(1.0f - taken)});
  snowPicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(snowCover)});
  sparkles->DrawItems(batcher);
}

// ---- The pick and the carry.

void HiddenSwordKey::OrderWork() { OrderStandardWork(*this, kPick); }

void HiddenSwordKey::OnWorkProgress(Handle<Task> step) {
  taken = ReportProgress(*this, *step);
  sparkles->Stop();
}

void HiddenSwordKey::OnPicked(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  taken = 1.0f;
}

void HiddenSwordKey::OnDelivered(Handle<Task> /*step*/) {
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
}

}  // namespace Game
