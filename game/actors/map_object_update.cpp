// Game::MapObject's per-step update, its point-out pulses and the close operations of its pop-ups
// (map_object.h says what the update does).

#include <algorithm>

#include "game/actors/building_view.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/templates/object_editor.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

// At 3 per second a full swing of ringAlpha between 0 and 1 takes a third of a second.
constexpr float kRingAlphaRate = 3.0f;  // per second
constexpr float kPulseRate = 3.0f;      // per second: a third of a second up, as long down
constexpr int32_t kPulsesPerPointOut = 2;
// RunPointOutPulse raises the count before comparing it, so 99 becomes 100, which is not below
// kPulsesPerPointOut, and the channel goes to rest instead of rising again.
constexpr int32_t kEndPulse = 99;  // a count that ends the running pulse when it next reaches 0

// A pop-up that does not exist counts as closed, so callers need no test of the handle.
bool IsOpen(const Handle<PopUpWindow>& popUp) { return popUp && popUp->Open; }

// Clears a pop-up's Open flag when it exists.
void Close(const Handle<PopUpWindow>& popUp) {
  if (popUp) popUp->Open = 0;
}

}  // namespace

// ---- The point-out pulses.

// One step of a point-out channel: up to 1, down to 0, `kPulsesPerPointOut` times, then -1.
void RunPointOutPulse(float& value, uint8_t& rising, int32_t& count, float step) {
  // The clamp makes the ends exact, so the equality tests below hold whatever the step: 0.98 +
  // 0.05 gives 1.0 and turns the pulse round, 0.03 - 0.05 gives 0.0 and ends it.
  value = std::clamp(rising ? value + step : value - step, 0.0f, 1.0f);
  if (value == 1.0f) rising = 0;
  if (value != 0.0f) return;
  ++count;
  if (count < kPulsesPerPointOut) {
    rising = 1;
  } else {
    // A negative value means at rest: Update skips the channel until StartPointOutPulse lifts it
    // to 0. The caller copies the value after this call, so highlight or tint ends at -1 too.
    value = -1.0f;
  }
}

// Starts a point-out channel: from rest at 0, rising; a pulse that runs goes on. Either way two
// pulses follow from now.
void StartPointOutPulse(float& value, uint8_t& rising, int32_t& count) {
  // Resetting the count also calls off a pending kEndPulse. A pulse already above 0 finishes as
  // the first of the two: it reaches 0, the count becomes 1, one more pulse rises, and the count
  // of 2 stops the channel.
  count = 0;
  if (value > 0.0f) return;
  value = 0.0f;
  rising = 1;
}

// ---- The update.

void MapObject::Update(float dt) {
  LevelServices* level = CurrentLevel().services;
  const bool demolition = level && level->DemolitionMode();
  // Both flags are set anew each step, so entering or leaving demolition mode takes effect at the
  // next update. UpdateHoverPanel reads acceptsInput and must run after this.
  acceptsInput = highlightsOnHover = demolition ? demolishable : interactive;

  if (objectInfo) {
    // This comes first because the marker, the panels and the removal below read the flags it
    // sets. RemoveFadedPopUps comes last, so it sees the Open flags as the other steps left them.
    UpdateRequirements(level, demolition);
    if (selectionMarker) selectionMarker->state = ChooseMarkerState(demolition);
    UpdateHoverPanel(dt, demolition);
    RefreshPanels(dt, demolition);
    RemoveFadedPopUps();
  }

  // A negative workProgress means no work is ordered, so the ring fades out; from 0 upward it
  // fades in.
  ringAlpha = std::clamp(ringAlpha + (workProgress >= 0.0f ? kRingAlphaRate : -kRingAlphaRate) * dt, 0.0f, 1.0f);
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  if (yesIcon) {
    yesIcon->SetDepthRelativeTo(self, 1.0f);
    // The icon stays only while workProgress is exactly 0; both a start of the work and a return
    // to a negative value hide it. The Fading test keeps Hide from being called again during the
    // fade.
    if (yesIcon->Shown && !yesIcon->Fading && workProgress != 0.0f) yesIcon->Hide(0.0f);
    PlaceOnHotSpot(*yesIcon);
  }
  if (noIcon) {
    noIcon->SetDepthRelativeTo(self, 1.0f);
    // The refusal icon lives as long as at least one of these pop-ups is open. RefreshPanels has
    // already run, so a panel it closed this step no longer holds the icon.
    const bool explained = IsOpen(resourcesPanel) || IsOpen(upgradeCostsPanel) || IsOpen(noWorkersHint) ||
                           IsOpen(workResourcesPanel) || IsOpen(noPathHint) || IsOpen(noQuestPassedHint) ||
                           IsOpen(keptStandingHint);
    if (noIcon->Shown && !explained) noIcon->Hide(0.0f);
    PlaceOnHotSpot(*noIcon);
  }
  if (selectionMarker) {
    const bool inFront = objectTemplate && objectTemplate->SelectionOverlap;
    selectionMarker->SetDepthRelativeTo(self, inFront ? 1.0f : -1.0f);
    // The ring may show again once there is no work or the work is complete; in between,
    // suppressed is left as it is.
    if (workProgress < 0.0f || workProgress == 1.0f) selectionMarker->suppressed = 0;
  }

  const float step = kPulseRate * dt;
  // A channel moves only while the other is not above 0, so the two never rise together. After
  // PointOut(0) with pulse2 at 0.5, pulse1 waits at 0 while pulse2 sinks, then starts on the step
  // after pulse2 has come to rest.
  if (pulse1 >= 0.0f && pulse2 <= 0.0f) {
    RunPointOutPulse(pulse1, pulse1Rising, pulse1Count, step);
    highlight = pulse1;
  }
  if (pulse2 >= 0.0f && pulse1 <= 0.0f) {
    RunPointOutPulse(pulse2, pulse2Rising, pulse2Count, step);
    tint = pulse2;
  }
}

void MapObject::UpdateRequirements(LevelServices* level, bool demolition) {
  // The flags start true because some cases below check nothing, such as a main building without
  // upgradeInfo; those must not look short of stock or people.
  affordable = upgradeAffordable = enoughPeople = 1;
  // A level that cannot say (none is being played) affords nothing and has nobody.
  const auto check = [this, level](const ObjectInfo* row, CostKind cost, CostKind people) {
    affordable = level && level->CanAfford(row, cost);
    enoughPeople = level && row && level->HasEnoughPeople(*row, people);
  };
  const CostKind mode = demolition ? CostKind::Demolition : CostKind::Work;
  if (!isBuilding) {
    check(objectInfo, mode, druidJob ? CostKind::DruidJob : mode);
    return;
  }
  BuildingView* view = dynamic_cast<BuildingView*>(this);
  const BuildingClass family = view ? view->Class() : BuildingClass::Other;
  // Outside demolition mode this is worked out only when WithdrawalGivesUp() holds. It feeds both
  // the marker colour and the removal of keptStandingHint.
  keptStanding = (demolition || WithdrawalGivesUp()) && level && level->KeepsFromDemolition(*this);
  // The first matching case wins. A house that needs building is checked for that work even if it
  // holds produce, and produce comes before an upgrade.
  if (demolition) {
    check(objectInfo, CostKind::Demolition, CostKind::Demolition);
  } else if (view && view->NeedsBuilding()) {
    check(objectInfo, CostKind::Work, CostKind::Work);  // its repair or its construction
  } else if (family == BuildingClass::MainBuilding) {
    if (upgradeInfo) check(upgradeInfo, CostKind::Work, CostKind::Work);
  } else if (family == BuildingClass::Factory) {
    check(objectInfo, CostKind::Collect, CostKind::Collect);
  } else if (family == BuildingClass::House) {
    if (HasProduce()) {
      check(objectInfo, CostKind::Collect, CostKind::Collect);
    } else if (upgradeInfo) {
      check(upgradeInfo, CostKind::Work, CostKind::Work);
    }
  }
}

MarkerState MapObject::ChooseMarkerState(bool demolition) const {
  // The order of the tests is the priority of the colours. Ordered work shows Available even if
  // the stock has since run short, because the checks below concern only work still to be ordered.
  if (workProgress >= 0.0f) return MarkerState::Available;
  if (!reachable || !usable) return MarkerState::Unavailable;
  if (demolition) {
    if (keptStanding) return MarkerState::Unavailable;
    if (!affordable) return MarkerState::Blocked;
    return enoughPeople ? MarkerState::Available : MarkerState::NoWorkers;
  }
  const BuildingView* view = isBuilding ? dynamic_cast<const BuildingView*>(this) : nullptr;
  if (view) {
    // A building on a building place that cannot be worked on now is out of reach whatever else
    // holds.
    const Handle<MapObject> place = view->BuildingPlace();
    // A place that is not a BuildingView fails the test just like one that is not highlighted; a
    // building without a place skips it.
    const auto* placeView = dynamic_cast<const BuildingView*>(place.Get());
    if (place && !(placeView && placeView->IsHighlighted())) return MarkerState::Unavailable;
  }
  // When both stock and workers are lacking, Blocked wins over NoWorkers.
  if (!questPassed || !affordable) return MarkerState::Blocked;
  if (!enoughPeople) return MarkerState::NoWorkers;
  if (view && !HasProduce()) {
    const BuildingClass family = view->Class();
    // With no upgrade left, nothing to build and no produce, a main building or house has nothing
    // to order. UpdateRequirements leaves its flags true in that case, so it has to be caught
    // here.
    const bool fullyUpgraded = !upgradeInfo && !view->NeedsBuilding() &&
                               (family == BuildingClass::MainBuilding || family == BuildingClass::House);
    if (fullyUpgraded) return MarkerState::Blocked;
  }
  return MarkerState::Available;
}

void MapObject::UpdateHoverPanel(float dt, bool demolition) {
  const bool idleOrDone = workProgress < 0.0f || workProgress == 1.0f;
  if (!idleOrDone || !acceptsInput || !isHovered || !reachable) return;
  if (demolition) {
    if (IsOpen(workResourcesPanel) || IsOpen(noPathHint) || IsOpen(noWorkersHint) || IsOpen(keptStandingHint)) return;
    // In demolition mode only demolishable objects take the pointer, so this one is.
    ShowCostProfitPanel(costProfitPanel ? dt : -1.0f);
    if (costProfitPanel) costProfitPanel->Open = 1;
    if (selectionMarker) selectionMarker->showOnHover = 1;
    return;
  }
  // An open hint or panel takes precedence: the tooltip is closed rather than shown beside it, and
  // the ring's showOnHover is left alone.
  if (IsOpen(cantUseHint) || IsOpen(noQuestPassedHint) || IsOpen(resourcesPanel) || IsOpen(upgradeCostsPanel) ||
      IsOpen(noUpgradesPanel) || IsOpen(noPathHint) || IsOpen(noWorkersHint) || IsOpen(noteHint)) {
    Close(tooltip);
    return;
  }
  if (!tooltip) {
    ShowHintPanel(-1.0f);
  } else if (!tooltip->Open && tooltip->Appear == 0.0f) {
    CloseTooltip();  // faded out: built anew
    ShowHintPanel(-1.0f);
  } else {
    // A tooltip that is closed but still fading is kept and opened again below, so returning the
    // pointer in time does not rebuild it.
    ShowHintPanel(dt);
  }
  if (tooltip) tooltip->Open = 1;
  if (selectionMarker) selectionMarker->showOnHover = 1;
}

void MapObject::RefreshPanels(float dt, bool demolition) {
  if (demolition) {
    if (!demolishable) return;
    // Closing comes before the IsOpen test, so a panel whose shortage has just ended is not
    // refreshed again. Close only clears the flag; RemoveFadedPopUps drops the pop-up later.
    if (affordable) Close(workResourcesPanel);
    if (IsOpen(workResourcesPanel)) ShowWorkResourcesPanel(dt);
  } else {
    if (affordable) Close(resourcesPanel);
    if (IsOpen(resourcesPanel)) ShowResourcesPanel(dt);
    if (upgradeAffordable) Close(upgradeCostsPanel);
    if (IsOpen(upgradeCostsPanel)) ShowUpgradeCostsPanel(dt);
  }
  if (selectionMarker) selectionMarker->showOnHover = 1;
}

void MapObject::RemoveFadedPopUps() {
  // Closed and either faded out, or (for the four hints of a refused click) no longer true.
  const auto gone = [](const Handle<PopUpWindow>& popUp, bool reasonGone) {
    // An open pop-up is never removed, even when its reason has gone. Once closed, a true
    // reasonGone cuts its fade short; passing false makes it wait until Appear reaches 0.
    return popUp && !popUp->Open && (popUp->Appear == 0.0f || reasonGone);
  };
  if (gone(cantUseHint, usable)) CloseCantUseHint();
  if (gone(noPathHint, reachable)) CloseNoPathHint();
  if (gone(noWorkersHint, enoughPeople)) CloseNoWorkersHint();
  if (gone(tooltip, false)) CloseTooltip();
  if (gone(resourcesPanel, false)) CloseResourcesPanel();
  if (gone(upgradeCostsPanel, false)) CloseUpgradeCostsPanel();
  if (gone(costProfitPanel, false)) CloseCostProfitPanel();
  if (gone(workResourcesPanel, false)) CloseWorkResourcesPanel();
  if (gone(noUpgradesPanel, false)) CloseNoUpgradesPanel();
  if (gone(noteHint, false)) RemovePopUp(noteHint);
  if (gone(keptStandingHint, !keptStanding)) RemovePopUp(keptStandingHint);
  if (gone(noQuestPassedHint, questPassed)) CloseNoQuestPassedHint();
}

bool MapObject::HasProduce() const {
  // One positive profit is enough; zero or negative amounts count as nothing to collect.
  return ownInfo.woodProfit > 0 || ownInfo.stoneProfit > 0 || ownInfo.silverProfit > 0 || ownInfo.foodProfit > 0;
}

void CentreIconOn(InfoIcon& icon, Point at) {
  Point centre{};  // of the picture's box, from the icon's position
  const SpriteAnimation* picture = icon.Picture ? icon.Picture->spriteAnimation.Get() : nullptr;
  if (picture && picture->boxWidth >= 0.0f && picture->boxHeight >= 0.0f) {
    // Subtracting this centre puts the middle of the box on the point. With boxLeft -20 and
    // boxWidth 60 the centre is 10, so for at.x = 100 the icon stands at 90 and its box spans 70
    // to 130. Without a usable box the icon's own position goes on the point.
    centre = {picture->boxLeft + picture->boxWidth / 2.0f, picture->boxTop + picture->boxHeight / 2.0f};
  }
  icon.SetPosition({at.x - centre.x, at.y - centre.y});
}

void MapObject::PlaceOnHotSpot(InfoIcon& icon) const {
  // Update calls this each step for an existing icon, so the icon follows the object when it
  // moves.
  const Point hotSpot = GetHotSpotOffset();
  CentreIconOn(icon, {x + hotSpot.x, y + hotSpot.y});
}

// ---- Pointing out.

void MapObject::PointOut(int32_t channel) {
  if (LevelMap* map = CurrentLevel().map) {
    for (const Handle<GameObject>& blocker : map->blockers) {
      auto* other = dynamic_cast<MapObject*>(blocker.Get());
      if (!other) continue;
      if (channel == 0 && other->pulse2 > 0.0f) {
        // The other channel is not cut off but sent down from where it is. At 0.5 it sinks to 0,
        // its count passes the limit, and it rests at -1 without a second pulse.
        other->pulse2Count = kEndPulse;
        other->pulse2Rising = 0;
      } else if (channel != 0 && other->pulse1 > 0.0f) {
        other->pulse1Count = kEndPulse;
        other->pulse1Rising = 0;
      }
    }
  }
  if (channel == 0) {
    StartPointOutPulse(pulse1, pulse1Rising, pulse1Count);
  } else {
    StartPointOutPulse(pulse2, pulse2Rising, pulse2Count);
  }
}

// ---- Closing the pop-ups.

// The hints' (the panels' are with the panels).
void MapObject::CloseCantUseHint() { RemovePopUp(cantUseHint); }
void MapObject::CloseNoPathHint() { RemovePopUp(noPathHint); }
void MapObject::CloseNoWorkersHint() { RemovePopUp(noWorkersHint); }
void MapObject::CloseNoQuestPassedHint() { RemovePopUp(noQuestPassedHint); }

}  // namespace Game
