/*
 * Builds the common state and markers of a level's clickable objects and turns pointer events into
 * orders, refusals and withdrawals. The whole exchange turns on workProgress: a left press on an
 * idle object goes to OrderWork or SendWorkers, and a right press on an ordered one goes to
 * CancelWork, which ends in ReturnToIdle once the job queue lets the job go. Icons and ring join
 * the current screen with the object and leave with it, together with its pop-ups. Once
 * removeRequested is set, the pointer handlers change nothing.
 */
#include "game/actors/map_object.h"

#include "game/actors/building_view.h"
#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/templates/object_editor.h"

namespace Game {

namespace {

// Where the icons' animations rest until Show restarts them: past their one play, on the last frame.
constexpr float kIconRestTime = 10000.0f;

void RestOnLastFrame(InfoIcon& icon) {
  if (!icon.Picture) return;
  icon.Picture->repeatCount = 1;
  icon.Picture->elapsedTime = kIconRestTime;
  icon.Picture->ComputeFrame();
}

// The ten pop-up members, const with a const object.
template <class Object>
auto PopUpMembers(Object& o) {
  return std::array{&o.cantUseHint,     &o.tooltip,           &o.noPathHint,         &o.resourcesPanel,
                    &o.upgradeCostsPanel, &o.noWorkersHint,  &o.noUpgradesPanel,    &o.costProfitPanel,
                    &o.workResourcesPanel, &o.noQuestPassedHint, &o.noteHint, &o.keptStandingHint};
}

}  // namespace

// enoughPeople starts at 0, so a left press that comes before it has been recomputed takes the
// SendWorkers branch of OnPress.
void MapObject::Init() {
  anchorX = anchorY = 0.5f;
  acceptsInput = highlightsOnHover = 1;
  isHovered = 0;
  usable = 1;
  druidJob = 0;
  affordable = upgradeAffordable = 1;
  enoughPeople = isBuilding = demolishable = 0;
  interactive = questPassed = 1;
  ringAlpha = 0.0f;
  subclassValue = 0;
  workProgress = -1.0f;
  objectInfo = upgradeInfo = nullptr;

  loadIconSet = SharedPictures::Get({"data\\images\\gui\\icons\\load"});  // never stepped: one for all
  loadIcon = loadIconSet->pictures[0];
  progressBar = ProgressBar::MakeSmallGreen();
  progressBar->Shown = 0;
  progressBar->Fade = 0.0f;
  yesIcon = CreateYesIcon();
  noIcon = CreateNoIcon();
  RestOnLastFrame(*yesIcon);
  RestOnLastFrame(*noIcon);
  wrongClickSound = GetSound("wrongclick");
  selectionMarker = ObjectSelection::Create();
  selectionMarker->target = ObjectLink<GameObject>(this);

  pulse1 = pulse2 = -1.0f;
  pulse1Rising = pulse2Rising = 0;
  pulse1Count = pulse2Count = 0;
  ownInfo = ObjectInfo{};
  hasGoal = 0;
  clickSound = GetSound("waypoint_click");
}

void MapObject::AttachToScreen(Handle<GameScreen> /*screen*/) {
  if (GameScreen* screen = CurrentScreen()) {
    screen->AddObject(yesIcon);
    screen->AddObject(noIcon);
    screen->AddObject(selectionMarker);
  }
  // Cleared first so that joining a screen again does not pile up entries: three enter points give
  // three zeros each time, not six.
  enterPointTaken.Clear();
  const int32_t points = objectTemplate ? objectTemplate->enterPoints.Count() : 0;
  for (int32_t i = 0; i < points; ++i) enterPointTaken.Append(uint8_t{0});
}

void MapObject::DetachFromScreen(Handle<GameScreen> /*screen*/) {
  // Its pop-ups go with it: only its own update takes them off once faded, and that runs no more.
  for (Handle<PopUpWindow>* popUp : PopUpMembers(*this)) RemovePopUp(*popUp);
  if (GameScreen* screen = CurrentScreen()) {
    screen->RemoveObject(yesIcon);
    screen->RemoveObject(noIcon);
    screen->RemoveObject(selectionMarker);
  }
}

void MapObject::OnPress(const Point& /*p*/, int32_t button) {
  if (removeRequested) return;
  // Both branches test for exact states: at 0.4 the work is running, so neither button orders,
  // refuses or withdraws anything.
  if (workProgress < 0.0f && button == 0) {
    if (reachable && affordable && enoughPeople && questPassed) {
      OrderWork();
      // An order that OrderWork refused (and explained) is no click.
      if (workProgress >= 0.0f && clickSound) clickSound->Play(false);
    } else {
      SendWorkers();
    }
  } else if (workProgress == 0.0f && button == -1) {
    LevelServices* level = CurrentLevel().services;
    // The refusal returns before CancelWork, so workProgress stays 0 and the job stays queued.
    if (WithdrawalGivesUp() && level && level->KeepsFromDemolition(*this)) return RefuseWithdrawal();
    CancelWork();
  }
}

void MapObject::OnRelease(const Point& /*p*/, int32_t /*button*/) {
  if (removeRequested) return;
  if (workProgress >= 0.0f && selectionMarker) selectionMarker->suppressed = 1;
}

void MapObject::OnMouseEnter() {
  if (!removeRequested) isHovered = 1;
}

void MapObject::OnMouseLeave() {
  if (removeRequested) return;
  isHovered = 0;
  HideHintPanels();
}

std::array<PopUpWindow*, 12> MapObject::PopUps() const {
  std::array<PopUpWindow*, 12> popUps{};
  const auto members = PopUpMembers(*this);
  // The result has room for twelve while the loop runs over the member list, so a pop-up added to
  // PopUpMembers needs a larger array here and in the header.
  for (size_t i = 0; i < members.size(); ++i) popUps[i] = members[i]->Get();
  return popUps;
}

void MapObject::HideHintPanels() {
  for (PopUpWindow* panel : PopUps()) {
    if (panel) panel->Open = 0;
  }
}

// Works on the member itself, not a copy: the handle is needed to find the pop-up on the screen,
// and emptying it afterwards makes the next request build a new one.
void MapObject::RemovePopUp(Handle<PopUpWindow>& popUp) {
  if (!popUp) return;
  if (GameScreen* screen = CurrentScreen()) screen->RemoveObject(popUp);
  popUp = nullptr;
}

void MapObject::ResetPanels() {
  HideHintPanels();
  if (noIcon) noIcon->Hide(-1.0f);
  if (yesIcon) yesIcon->Show(0.0f);
}

void MapObject::CancelWork() {
  LevelServices* level = CurrentLevel().services;
  // druidJob picks the queue, so it must have the same value as when the job was queued. Without a
  // level there is no queue and nothing is withdrawn.
  GlobalTaskManager* tasks = level ? (druidJob ? level->DruidTasks() : level->WorkerTasks()) : nullptr;
  // The object goes idle only when the queue really gave up a job; otherwise the order and its
  // "yes" icon stay as they are.
  if (tasks && tasks->CancelTasksFor(Handle<MapObject>::FromIndexCounted(selfIndex))) ReturnToIdle();
}

bool MapObject::WithdrawalGivesUp() const {
  const auto* view = dynamic_cast<const BuildingView*>(this);
  // An object that is no BuildingView fails the cast and gives false. Both progress values must be
  // exactly 0: ordered, and not yet built on at all.
  return view && workProgress == 0.0f && !view->IsBroken() && !view->IsBeingDemolished() && view->BuildProgress() == 0.0f;
}

void MapObject::ReturnToIdle() {
  if (yesIcon) yesIcon->Hide(0.0f);
  workProgress = -1.0f;
  // The flags are zeroed in place, keeping one entry per enter point as AttachToScreen made them.
  for (uint8_t& taken : enterPointTaken) taken = 0;
}

}  // namespace Game
