/*
 * Keeps a gate shut until its key goal is met, then has workers open it. CanOpen is asked at each
 * turn: OrderWork sends a locked click to the refusal in SendWorkers, Update marks the gate
 * unavailable, and the tooltip gains a second line. Once work is ordered, OnWorkStarted stops the
 * clicks, OnWorkProgress stores the fraction, and OnWorkFinished sets openFraction to 1, frees the
 * cells and counts the goal. Update waits for that 1 before it plays the swing.
 */
#include "game/objects/gate.h"

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(GateEditor, Gate);

namespace {

constexpr uint32_t kClosedCells = 0;
constexpr uint32_t kOpenCells = 1;
constexpr float kOpenLead = 4.0f;  // seconds that put a standing-open gate on its last frame
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kNameColour{74, 141, 61, 255};
constexpr Color kTextColour{0, 0, 0, 255};
constexpr int32_t kNameRow = 0;
constexpr int32_t kTextRow = 1;
constexpr const char* kPictures = "data\\images\\gates\\TutorialEndGate\\";
constexpr const char* kFire = "data\\particles\\fire_gate.pyro";

struct GateForm {
  int32_t variant;
  uint8_t open;
};
constexpr GateForm kForms[] = {{0, 0}, {-1, 1}};

constexpr WorkPlan<Gate> kOpening{.speedUp = 0};

Handle<Animation> Picture(const char* name) { return Animation::Make(String(kPictures) + name); }

// Without a game there is no string table, so the key itself becomes the text.
WString Text(std::string_view key) { return gGame ? gGame->stringsInfo.GetText(key) : WString::FromString(key); }

}  // namespace

Gate::Gate(GateEditor* gateTemplate) { Init(gateTemplate); }

void Gate::Init(const GateEditor* gateTemplate) {
  // No template counts as variant 0, the closed gate. An unlisted variant is refused here, before
  // any picture is loaded.
  const GateForm& form =
      VariantRow(kForms, gateTemplate ? static_cast<int32_t>(gateTemplate->variant) : 0, "Gate");
  if (selectionMarker) selectionMarker->big = 1;
  openFraction = 0.0f;
  variant = kClosedCells;
  blocksWay = 1;
  gateAnimation = Picture("gate_animation");
  leftWing = Picture("gate_left");
  rightWing = Picture("gate_right");
  shadow = Picture("shadow");
  leftFire = ParticlesObject::CreateWithRecord(String(kFire), String("Objects\\Gates\\TurtorialEndGate\\FireLeft"), false);
  rightFire =
      ParticlesObject::CreateWithRecord(String(kFire), String("Objects\\Gates\\TurtorialEndGate\\FireRight"), false);
  objectInfo = SheetRow(ObjectKind::TutorialEndGate);
  infoKey = String("tutorial end gate info");
  gateAnimation->repeatCount = 1;
  if (form.open) {
    openFraction = 1.0f;
    workProgress = -1.0f;
    variant = kOpenCells;
    blocksWay = 0;
    interactive = acceptsInput = 0;
    // Moving the clock alone does not change the picture; ComputeFrame picks the frame for the new
    // time. Update then finds the last frame reached and leaves the animation alone.
    gateAnimation->elapsedTime += kOpenLead;
    gateAnimation->ComputeFrame();
  }
  leftFire->Start(0.0f);
  rightFire->Start(0.0f);
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::OpenTutorialEndGate);
  hasGoal = 1;
}

// ---- The screen.

void Gate::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  AttachCompanion(screen.Get(), leftFire);
  AttachCompanion(screen.Get(), rightFire);
}

void Gate::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  DetachCompanion(screen.Get(), leftFire);
  DetachCompanion(screen.Get(), rightFire);
}

void Gate::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void Gate::ApplyPlacement() { PlaceOverPicture(*this, gateAnimation.Get()); }

// ---- The key.

bool Gate::CanOpen() const {
  if (PlacementOrder(*this) >= kOpensWithoutKey) return true;
  // Looked up at each call instead of read from goalItem, which holds the opening goal and not the
  // key's. The gate thus unlocks as soon as the key goal completes; with no panel or no such goal
  // it stays locked.
  GoalsPanel* goals = GoalsPanel::OfLevel();
  const Handle<GoalItem> key = goals ? goals->GoalOfKind(GoalKind::FindGateKey) : Handle<GoalItem>();
  return key && key->IsCompleted();
}

// ---- The step and drawing.

void Gate::Update(float dt) {
  MapObject::Update(dt);
  // Comes after the base update so that the locked state has the last word on the marker in this
  // step.
  if (selectionMarker && !CanOpen()) selectionMarker->state = MarkerState::Unavailable;
  // Progress below 1 keeps the wings on their closed frame. The frame test ends the swing: with 10
  // frames the updates stop once frame 9 is reached.
  if (openFraction == 1.0f && gateAnimation->currentFrame < gateAnimation->spriteAnimation->FrameCount() - 1) {
    gateAnimation->Update(dt);
  }
  for (ParticlesObject* fire : {leftFire.Get(), rightFire.Get()}) {
    // Taken afresh from the rectangle each step, so the fires follow any change of it: x 100 and
    // width 60 put the anchor at 130.
    fire->anchorX = x + width * 0.5f;
    fire->anchorY = y + height * 0.5f;
  }
}

void Gate::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  const bool fires = batcher.material == nullptr;
  leftWing->Draw(batcher, at, kWhite);
  if (fires) leftFire->DrawItems(batcher);
  gateAnimation->Draw(batcher, at, kWhite);
  rightWing->Draw(batcher, at, kWhite);
  if (fires) rightFire->DrawItems(batcher);
}

// ---- The opening.

void Gate::OrderWork() {
  if (!CanOpen()) {
    SendWorkers();
    return;
  }
  OrderStandardWork(*this, kOpening);
}

void Gate::SendWorkers() {
  HideHintPanels();
  // Work under way, say at 0.4, ends here with no icon or sound, though the hint panels are
  // already hidden. Idle (-1) and exactly 1 go on to the refusal.
  if (workProgress >= 0.0f && workProgress != 1.0f) return;
  if (noIcon) noIcon->Show(0.0f);
  if (wrongClickSound) wrongClickSound->PlayAt(Point{x, y}, false);
  // The route comes before the workers: for a gate nobody can walk to, a lack of workers is not
  // mentioned.
  if (!reachable) {
    ShowRoute();
    return;
  }
  if (enoughPeople) return;
  if (!noWorkersHint) ShowNoWorkersHint();
  // A hint left from an earlier click is opened again instead of being made twice.
  if (noWorkersHint) noWorkersHint->Open = 1;
  if (LevelServices* level = CurrentLevel().services) level->FlashMissingResources(false, false, false, false, true);
}

void Gate::OnWorkStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

void Gate::OnWorkProgress(Handle<Task> step) { openFraction = ReportProgress(*this, *step); }

void Gate::OnWorkFinished(Handle<Task> /*step*/) {
  openFraction = 1.0f;
  workProgress = -1.0f;
  SetBlockedCells(*this, kOpenCells);
  blocksWay = 0;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  PlaySoundAt(*this, "big_gate_open");
}

// ---- The tooltip.

void Gate::FillResourcePanel(const WString& text, const WString& /*unused*/) {
  if (!objectInfo || !tooltip) return;
  PopUpWindow& popUp = *tooltip;
  popUp.Rows.Clear();
  popUp.Rows.Append(PanelRow());
  // Both rows exist even when the text is empty; ShowHintPanel then lays out only the first.
  popUp.Rows.Append(PanelRow());
  popUp.Rows.At(kNameRow).Append(TextInfo::CreateWithFont(Text(infoKey.View()), DefaultFont(), Point{}, kNameColour));
  if (!text.IsEmpty()) {
    popUp.Rows.At(kTextRow).Append(TextInfo::CreateWithFont(text, DefaultFont(), Point{}, kTextColour));
  }
}

void Gate::ShowHintPanel(float time) {
  if (!objectInfo) return;
  const bool locked = !CanOpen();
  // A negative time replaces the tooltip with a new one, fills it and opens it. Other times only
  // lay out the tooltip already there, and do nothing when there is none.
  if (time < 0.0f) {
    RemovePopUp(tooltip);
    tooltip = PopUpWindow::CreateDefault();
    if (GameScreen* screen = CurrentLevel().screen) screen->AddObject(tooltip);
    FillResourcePanel(locked ? Text("gate profit info") : WString(), WString());
    tooltip->Open = 1;
  }
  if (!tooltip) return;
  StackPanelRows(*tooltip, locked ? 2 : 1, time);
  if (locked) {
    PlacePanelNear(*tooltip, *this, 0.0f, time, {kNameRow, kTextRow});
  } else {
    PlacePanelNear(*tooltip, *this, 0.0f, time, {kNameRow});
  }
}

}  // namespace Game
