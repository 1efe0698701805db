/*
 * Decides when a tip tied to a map object may show, steps it until its job is done, and places and
 * draws its light, arrow and balloon. The tip's object sits in the inherited `anchor`, which each
 * method reads again, so a change of anchor takes effect at the next call. CanShow is more than a
 * query: it may move the anchor to another object, empty it, or ask the manager to drop the tip. A
 * tip leaves by two ways: DropTip raises a flag on the manager, while Update ends a running tip
 * through FinishNow.
 */
#include "game/hud/map_object_tutorial.h"

#include <algorithm>
#include <cmath>

#include "game/actors/global_task.h"
#include "game/actors/map_object.h"
#include "game/actors/object_selection.h"
#include "game/app/resource_kinds.h"
#include "game/buildings/build_place.h"
#include "game/buildings/building_object.h"
#include "game/hud/gui.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/value_object.h"
#include "game/objects/tree.h"
#include "presentation/game_sound.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

constexpr const char* kLightCircle = "data\\images\\gui\\tutorial\\light_circle";
constexpr const char* kLightCircleBig = "data\\images\\gui\\tutorial\\light_circle_big";
constexpr const char* kLightShadow = "data\\images\\gui\\tutorial\\light_circle_shadow";
constexpr const char* kLightShadowBig = "data\\images\\gui\\tutorial\\light_circle_shadow_big";
constexpr float kSmallMargin = 2.5f;  // the spotlight's margin, times the selection size
constexpr float kBigMargin = 5.0f;
constexpr float kPlaceAtOnce = -2.0f;  // a ShowPopUp step that places without making the balloon

// The manager drops the tip at its next update.
void DropTip() {
  // Without a played level, or with a tutorial that is no TutorialManager, nothing happens.
  // Otherwise just a flag is raised, so the caller still has to return its own answer.
  const Level* level = Level::Played();
  if (auto* manager = level ? dynamic_cast<TutorialManager*>(level->tutorial.Get()) : nullptr) {
    manager->advancePending = 1;
  }
}

// A progress of exactly 0 already counts as ordered; idle objects hold a negative value.
bool Ordered(const MapObject& object) { return object.workProgress >= 0.0f; }

bool HasProduceWaiting(const MapObject& object) {
  const ResourceAmounts waiting = object.ownInfo.Profit();
  return waiting.food > 0 || waiting.wood > 0 || waiting.stone > 0 || waiting.silver > 0;
}

// Relies on the enum listing each resource's five comparisons in the order >, >=, ==, <, <=, with
// `base` the first of them. A trigger at base + 3 with value 50 holds for an amount of 49 and
// fails for 50.
bool Compare(int32_t amount, TutorialTrigger trigger, int32_t base, int32_t value) {
  switch (static_cast<int32_t>(trigger) - base) {
    case 0: return amount > value;
    case 1: return amount >= value;
    case 2: return amount == value;
    case 3: return amount < value;
    default: return amount <= value;
  }
}

int32_t FreeWorkers(Level& level) {
  HudServices* hud = level.Hud();
  const ValueObject* people = hud ? hud->Counter(ResourceKind::People) : nullptr;
  if (!people) return 0;
  // The target is read, not the eased number on display, so a change in the total counts at once.
  // With 5 people of whom 2 are busy the result is 3; while modeFlag is set the busy ones are not
  // taken off and it is 5.
  const float total = people->total.target;
  if (level.workerTasks && level.workerTasks->modeFlag) return static_cast<int32_t>(total);
  return static_cast<int32_t>(total) - people->Amount();
}

float BoxHeightOf(const Handle<Animation>& animation) {
  const SpriteAnimation* sprite = animation ? animation->spriteAnimation.Get() : nullptr;
  return sprite ? std::max(sprite->boxHeight, 0.0f) : 0.0f;
}

}  // namespace

MapObjectTutorial::MapObjectTutorial(const TutorialTipData& data, Handle<GameObject> target, bool wait) {
  layer = kLayer;
  tip = data;
  waitForTarget = wait ? 1 : 0;
  mouseOver = data.mouseOver ? 1 : 0;
  anchor = std::move(target);
  // Its own sound plays at full visibility, not at the cycle's quarter.
  openSoundPlayed = 1;
  // An empty anchor, or one that is no MapObject, leaves both pictures empty. The size is chosen
  // here once, from the marker the object has now.
  const auto* object = dynamic_cast<const MapObject*>(anchor.Get());
  if (!object) return;
  const bool big = object->selectionMarker && object->selectionMarker->big;
  lightCircle = Animation::MakeFromCString(big ? kLightCircleBig : kLightCircle);
  lightShadow = Animation::MakeFromCString(big ? kLightShadowBig : kLightShadow);
}

void MapObjectTutorial::ReleaseReferences() {
  TutorialHudTip::ReleaseReferences();
  lightCircle = nullptr;
  lightShadow = nullptr;
}

MapObject* MapObjectTutorial::Target() const { return dynamic_cast<MapObject*>(anchor.Get()); }

// ---- Whether it may show.

bool MapObjectTutorial::CanShow() {
  // A tip made without an object may show unless it is waiting for one. Past this line the anchor
  // is set.
  if (!anchor) return !waitForTarget;
  Level* level = Level::Played();
  if (!level) return false;
  if (const auto* tree = dynamic_cast<const Tree*>(anchor.Get()); tree && !tree->standing) {
    DropTip();
    return false;
  }
  // The list is searched because the handle alone does not tell whether the object is still part
  // of the level.
  if (level->objects.IndexOf(anchor) < 0) {
    // Pulled down before the tip could show: a tip that waits for its object waits again (the
    // manager gives it the next object in its zone); any other goes, as for a felled tree.
    if (tip.waitObject) {
      anchor = nullptr;
      waitForTarget = 1;
    } else {
      DropTip();
    }
    return false;
  }
  if (auto* lot = dynamic_cast<BuildPlace*>(anchor.Get())) {
    // When no idle building is found on the lot the anchor stays the lot, and the checks below run
    // on it.
    if (!lot->free) {
      // The tip goes over to the idle building on the lot.
      for (const Handle<GameObject>& object : level->objects) {
        const auto* building = dynamic_cast<const BuildingObject*>(object.Get());
        if (building && !Ordered(*building) && building->buildPlace.Get() == lot) {
          anchor = object;
          break;
        }
      }
    } else if (!lot->IsHighlighted()) {
      return false;
    }
  }
  // An open shop settles the answer here, so neither waitClickable nor the trigger is looked at.
  // An anchor just moved from a lot to its building no longer matches the shop's lot and has to
  // wait.
  if (GUI* hud = TutorialHud(); hud && hud->ShopOpen()) return anchor.Get() == hud->shop->targetBuildPlace.Get();
  MapObject* object = Target();
  if (tip.waitClickable && object && !object->acceptsInput) return false;
  // An anchor that is no MapObject has no state to test, so it passes only without a trigger.
  return object ? TriggerHolds(*object) : tip.trigger == TutorialTrigger::None;
}

bool MapObjectTutorial::TriggerHolds(MapObject& object) {
  // Needs a played level; CanShow has checked for one before calling.
  Level& level = *Level::Played();
  const int32_t v = tip.triggerValue;
  const auto t = static_cast<int32_t>(tip.trigger);
  const auto base = [](TutorialTrigger first) { return static_cast<int32_t>(first); };
  if (t >= base(TutorialTrigger::FoodG) && t <= base(TutorialTrigger::SilverLE)) {
    static constexpr ResourceKind kKinds[] = {ResourceKind::Food, ResourceKind::Wood, ResourceKind::Stone,
                                              ResourceKind::Silver};
    // The stock triggers must stay contiguous, five per resource in the order of kKinds. An offset
    // of 7 gives group 1, wood, and leaves 2 for Compare: the wood stock must equal v.
    const int32_t group = (t - base(TutorialTrigger::FoodG)) / 5;
    return Compare(level.StockAmount(kKinds[group]), tip.trigger, base(TutorialTrigger::FoodG) + group * 5, v);
  }
  auto* building = dynamic_cast<BuildingObject*>(&object);
  const bool idle = !Ordered(object);
  const bool main = level.mainBuilding.Get() == &object;
  // The two ways of failing differ: `return false` keeps the tip waiting for a better moment,
  // while `break` reaches the DropTip below and gives it up.
  switch (tip.trigger) {
    case TutorialTrigger::None:
      return true;
    case TutorialTrigger::WorkerFree:
      return v <= FreeWorkers(level);
    case TutorialTrigger::ObjectAvailable:
      return object.reachable != 0;
    case TutorialTrigger::ObjectHasResources:
      return object.affordable && object.enoughPeople && object.reachable;
    case TutorialTrigger::BuildingCanRepair:
      if (!building || !building->broken) break;
      return object.reachable && level.CanAfford(object.objectInfo, CostKind::Work) && !main && idle;
    case TutorialTrigger::BuildingCanDemolish:
      if (!building) break;
      return object.reachable && level.CanAfford(object.objectInfo, CostKind::Demolition) && !main && idle;
    // A broken building or one with a job makes the tip wait, and so does a house whose produce
    // has not been collected. The main building is not excluded here, unlike under repair and
    // demolition.
    case TutorialTrigger::BuildingCanUpgraded:
      if (!building || !object.upgradeInfo) break;
      return object.reachable && !building->broken && level.CanAfford(object.upgradeInfo, CostKind::Work) && idle &&
             (building->Class() != BuildingClass::House || !HasProduceWaiting(object));
    case TutorialTrigger::BuildingCanCollect:
      if (!building) break;
      if (building->Class() != BuildingClass::House && building->Class() != BuildingClass::Factory) break;
      if (!object.reachable || building->broken || !level.CanAfford(object.objectInfo, CostKind::Collect) || !idle) {
        return false;
      }
      // A factory needs no waiting produce, whereas a house does.
      return building->Class() == BuildingClass::Factory || HasProduceWaiting(object);
    default:
      return true;
  }
  // A building trigger on what it cannot apply to: the tip goes.
  DropTip();
  return false;
}

// ---- The step.

bool MapObjectTutorial::JobDone(MapObject& object) const {
  // Zero visibility is not enough by itself: a tip that is still open has yet to fade in.
  if (visibility == 0.0f && !open) return true;
  const bool goalDropped = object.hasGoal && !object.goalItem;
  if (Ordered(object) || goalDropped) return true;
  if (const auto* lot = dynamic_cast<const BuildPlace*>(&object)) {
    GUI* hud = TutorialHud();
    // Any open shop counts, whichever lot it was opened for.
    return !lot->free || (hud && hud->ShopOpen());
  }
  if (dynamic_cast<const BuildingObject*>(&object)) {
    return tip.trigger == TutorialTrigger::BuildingCanUpgraded && !object.upgradeInfo;
  }
  return false;
}

void MapObjectTutorial::Update(float step) {
  MapObject* object = Target();
  if (!object) return;
  bool done = JobDone(*object);
  if (mouseOver) {
    if (object->isHovered) {
      hoverTime += step;
      if (hoverTime >= kHoverTime) done = true;
    } else {
      hoverTime = 0.0f;
    }
  }
  // With tips switched off, an unimportant tip ends only while it is invisible; one already on
  // view runs its course.
  if (done || (visibility <= 0.0f && !TipsOn() && !tip.important)) {
    FinishNow();
    return;
  }
  // Kept to catch the one step that reaches full visibility, so the sound does not repeat on later
  // steps.
  const float before = visibility;
  StepCycle(step);
  if (before < 1.0f && visibility == 1.0f) {
    if (const SecondRef<SoundEffect> effect = GetSound("dialogue_open")) {
      effect->PlayAt(Point{object->x, object->y}, false);
    }
  }
  const bool hinting = object->isHovered && object->IsAnyHintShown();
  const bool silverWaiting = dynamic_cast<const BuildingObject*>(object) &&
                             static_cast<const BuildingObject*>(object)->Class() == BuildingClass::House &&
                             object->ownInfo.Profit().silver > 0;
  // Hiding is nine times as fast as showing: a step of 0.05 s takes a full arrow from 1 to 0.55,
  // but gives back only 0.05.
  arrowFade = std::clamp(arrowFade + ((hinting || silverWaiting) ? -kArrowHideSpeed * step : step), 0.0f, 1.0f);
  // The lot's own arrow would point at the same place.
  if (auto* lot = dynamic_cast<BuildPlace*>(object); lot && lot->arrow) {
    lot->arrow->Active = 0;
    lot->arrow->Alpha = 0.0f;
  }
}

// ---- The balloon.

void MapObjectTutorial::ShowPopUp(float step) {
  const GameObject* target = anchor.Get();
  if (!target) return;
  const ObjectEditor* shape = target->objectTemplate;
  // Both touch sizes must be non-zero; otherwise the object's own rectangle is used, with no
  // offset.
  const bool touch = shape && shape->TouchWidth != 0.0f && shape->TouchHeight != 0.0f;
  const float t = touch ? shape->TouchY : 0.0f;
  const float bottom = touch ? target->y + t + shape->TouchHeight : target->y + target->height;
  ShowPopUpNear(step, anchor, -(ArrowHeight() + kPopUpGap + t));
  // Tests where the balloon is heading, since it may still be moving. For y 40, TouchY 10 and
  // TouchHeight 60 the bottom is 110, so a target of 120 means it was pushed down over the object.
  if (!popUp || popUp->AnimY.target <= bottom) return;
  // No room above: laid out against the object moved to the top, so that the balloon stands below.
  const Handle<GameObject> atTop = ::Create<GameObject>();
  // y is not copied; the object's real position enters through the offset of the next call. For y
  // 40 that offset is -70.
  atTop->x = target->x;
  atTop->width = target->width;
  atTop->height = target->height;
  atTop->objectTemplate = target->objectTemplate;
  ShowPopUpNear(kPlaceAtOnce, atTop, -kBelowGap - target->y);
}

// ---- Drawing.

Rect MapObjectTutorial::LightRect(const MapObject& object) const {
  const ObjectSelection* marker = object.selectionMarker.Get();
  const bool big = marker && marker->big;
  const Animation* ring = marker ? (big ? marker->bigRed : marker->red).Get() : nullptr;
  const SpriteAnimation* box = ring ? ring->spriteAnimation.Get() : nullptr;
  const float ox = box ? box->boxLeft : 0.0f, oy = box ? box->boxTop : 0.0f;
  const float w = box ? std::max(box->boxWidth, 0.0f) : 0.0f, h = box ? std::max(box->boxHeight, 0.0f) : 0.0f;
  const ObjectEditor* shape = object.objectTemplate;
  const float s = shape ? shape->SelectionSize : 1.0f;
  const float sx = shape ? static_cast<float>(shape->SelectionX) : 0.0f;
  const float sy = shape ? static_cast<float>(shape->SelectionY) : 0.0f;
  // The margin grows with the selection size: at 2 it is 5 for a small marker and 10 for a big
  // one.
  const float m = (big ? kBigMargin : kSmallMargin) * s;
  const float lightH = BoxHeightOf(lightCircle);
  // Centres the ring's box on the object, then widens it by m on both sides. Object x 100 and
  // width 60, box left 0 and width 80, size 1, no shift: x0 is 130 - 40 - 2.5 = 87.5 and the width
  // 85, again centred on 130.
  const float x0 = object.x + object.width / 2.0f - (ox + w / 2.0f) * s + sx - m;
  // The light is as tall as its own picture, and the height beyond the ring's goes upwards. Its
  // bottom edge stays m / 2 below the ring's, so the light stands on the ring.
  const float y0 = object.y + object.height / 2.0f - (oy + h / 2.0f) * s + sy - (lightH - h) * s - m / 2.0f;
  return {x0, y0, w * s + 2.0f * m, lightH * s + m};
}

void MapObjectTutorial::Draw(QuadBatcher& batcher) {
  const MapObject* object = Target();
  if (visibility == 0.0f || !object) return;
  const Rect light = LightRect(*object);
  ShadeAround(batcher, light);
  if (lightShadow) lightShadow->DrawRotated(batcher, light.x, light.y, light.width, light.height, 0.0f, Point{}, Faded(1.0f));
  if (lightCircle) {
    batcher.SetMaterial(&kAdditiveMaterial);
    lightCircle->DrawRotated(batcher, light.x, light.y, light.width, light.height, 0.0f, Point{}, Faded(kLightShare));
    // Flushed while the additive material is still set, so that the blending applies to the circle
    // and not to the arrow drawn after it.
    batcher.Flush();
    batcher.SetMaterial(nullptr);
  }
  // Without a template the arrow points at the middle of the object's width.
  const float hotX = object->objectTemplate ? object->objectTemplate->HotSpotX : 0.5f;
  const float bob = std::sin(shownTime * kBobSpeed) * kBob;
  DrawArrow(batcher, object->x + hotX * object->width - ArrowWidth() / 2.0f, object->y + bob - ArrowHeight(), arrowFade);
}

// ---- Input.

void MapObjectTutorial::OnPress(const Point& p, int32_t button) {
  // The same guard stands in release and double click, so the base class does not get a release
  // whose press it missed.
  if (mouseOver) return;
  TutorialItem::OnPress(p, button);
}

void MapObjectTutorial::OnRelease(const Point& p, int32_t button) {
  if (mouseOver) return;
  TutorialItem::OnRelease(p, button);
}

void MapObjectTutorial::OnDoubleClick(const Point& p) {
  if (mouseOver) return;
  TutorialItem::OnDoubleClick(p);
}

}  // namespace Game
