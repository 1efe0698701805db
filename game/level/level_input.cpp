// Game::Level's input: the pointer handlers on top of the screen base's (hit test, hover, touches),
// the typed codes, and the level's forms of the editor's layout hooks.
//
// While the tutorial's tip is shown it takes presses, releases and double clicks, unless they fall
// on a pop-up or on a widget it leaves free (not a load button, not the shop, not the demolition
// button the tip points at). A press ends the demolition mode unless it is a left press on a map
// object, and closes the shop when it falls on nothing. A press on nothing beside the 1024-pixel
// play area (the side bands of a wide display) is a wrong click: the "no" marker shows there for a
// second, both red strips flash twice, "wrongclick" plays and the "out of screen" hint opens beside
// the marker; any other press ends all of that (the hint fades out, the level's update removes it).
// After the level is won a wrong click shows nothing.
//
// The hover pass drops the hovered object, which gets OnMouseLeave, while the shop is open (but for
// the shop, pop-ups and widgets), once the level-completed scene runs (but for plain widgets that
// are not the corner buttons), when the tutorial's tip leaves only its target free, and in a night
// level's darkness when no corner of the object lies within 0.6 x the range of a burning fire.

#include <cmath>

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/effects/layout_objects.h"
#include "game/gui/load_button.h"
#include "game/gui/text_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_manager.h"
#include "game/level/tutorial_services.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/level_editor.h"
#include "game/templates/object_editor.h"
#include "game/templates/type_ids.h"
#include "presentation/game_sound.h"
#include "presentation/map_grid.h"

namespace Game {

namespace {

constexpr float kPlayAreaWidth = 1024.0f;
constexpr int32_t kSecondaryButton = -1;
constexpr float kWrongClickSeconds = 1.0f;
constexpr int32_t kWrongClickFlashes = 2;
constexpr int32_t kHintLayer = 15;
constexpr Color kHintColour{191, 0, 0, 255};
constexpr float kLightReach = 0.6f;  // of a fire's range

// The typed code words, in the order they are tried.
constexpr std::string_view kResourcesCode = "qkbtcoinsx";
constexpr std::string_view kWinCode = "pldrwyzu";
constexpr std::string_view kUnlockCode = "hqfrzopnmet";
constexpr std::string_view kTimeCode = "brjxeclpt";
constexpr int32_t kCodeAmount = 999;
constexpr int32_t kCodeGoalValue = 100;
constexpr int32_t kBestRating = 3;

bool IsPopUp(const GameObject* object) { return dynamic_cast<const PopUpWindow*>(object) != nullptr; }
bool IsLoadButton(const GameObject* object) { return dynamic_cast<const LoadButton*>(object) != nullptr; }

// A widget the tutorial's tip does not leave free: a load button or the shop.
bool HeldByTip(const GameObject* object, HudServices* hud) {
  return IsLoadButton(object) || (hud && object == hud->Shop());
}

float Distance(Point a, Point b) { return SqrtF((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

}  // namespace

// ---- Pointer.

bool Level::TutorialTakes(bool doubleClick) {
  const auto* manager = dynamic_cast<const TutorialServices*>(tutorial.Get());
  if (!manager || !manager->IsItemShown()) return false;
  const GameObject* hovered = hoveredObject.Get();
  if (!hovered) return true;
  if (IsPopUp(hovered)) return false;
  if (!hovered->IsControl()) return true;
  HudServices* hud = Hud();
  if (HeldByTip(hovered, hud)) return true;
  return !doubleClick && hud && hovered == hud->DemolitionButton() && manager->TargetsDemolitionButton();
}

void Level::OnPress(const Point& p, int32_t button) {
  pointer = p;
  if (TutorialTakes(false)) {
    dynamic_cast<TutorialServices*>(tutorial.Get())->OnPress(p, button);
  } else {
    HudServices* hud = Hud();
    if (hud && hud->DemolitionMode()) {
      // Only a left press on a map object picks what to pull down; anything else ends the choice.
      const bool picks = hoveredObject && button != kSecondaryButton && !IsControl(hoveredObject);
      if (!picks) {
        hud->EndDemolitionMode();
        return;
      }
    }
    GameScreen::OnPress(p, button);
    if (hud && hud->ShopOpen() && !hoveredObject) hud->HideShop();
  }
  if (!hoveredObject && (p.x < 0.0f || p.x > kPlayAreaWidth) && !won) {
    OnWrongClick(p);
  } else {
    EndWrongClick();
  }
}

void Level::OnWrongClick(const Point& p) {
  if (wrongClickMarker) {
    wrongClickMarker->SetPosition(Point{p.x - wrongClickMarker->width / 2.0f, p.y - wrongClickMarker->height / 2.0f});
    wrongClickMarker->Show(0.0f);
    wrongClickTime = kWrongClickSeconds;
  }
  if (redStrip) {
    redStrip->flashesLeft = kWrongClickFlashes;
    redStrip->rising = true;
  }
  if (const SecondRef<SoundEffect> effect = GetSound("wrongclick")) effect->Play(false);
  if (outOfScreenPopUp) HideOutOfScreenHint();
  const GameObject* marker = wrongClickMarker.Get();
  ShowOutOfScreenHint(marker ? Rect{marker->x, marker->y, marker->width, marker->height} : Rect{p.x, p.y, 0.0f, 0.0f});
  outOfScreenPopUp->Open = 1;
}

void Level::EndWrongClick() {
  if (wrongClickMarker) wrongClickMarker->Hide(0.0f);
  wrongClickTime = 0.0f;
  if (redStrip && redStrip->flashesLeft > 1) redStrip->flashesLeft = 1;
  if (outOfScreenPopUp) outOfScreenPopUp->Open = 0;
}

void Level::ShowOutOfScreenHint(const Rect& around) {
  outOfScreenPopUp = PopUpWindow::Create(1.0f);
  outOfScreenPopUp->Rows.Append(Array<Handle<TextInfo>>());
  const WString text = gGame ? gGame->stringsInfo.GetText("out of screen") : WString(u"out of screen");
  outOfScreenPopUp->Rows[0].Append(TextInfo::CreateWithFont(text.View(), DefaultFont(), Point{}, kHintColour));
  outOfScreenPopUp->layer = kHintLayer;
  const Handle<GameObject> anchor = ::Create<GameObject>();
  anchor->x = around.x;
  anchor->y = around.y;
  anchor->width = around.width;
  anchor->height = around.height;
  outOfScreenPopUp->PlaceNear(anchor, 0.0f, 0.0f);
  AddObject(outOfScreenPopUp);
}

void Level::HideOutOfScreenHint() {
  if (!outOfScreenPopUp) return;
  RemoveObject(outOfScreenPopUp);
  outOfScreenPopUp = nullptr;
}

void Level::OnMove(const Point& p, int32_t button) {
  GameScreen::OnMove(p, button);
  pointer = p;
}

void Level::OnRelease(const Point& p, int32_t button) {
  if (TutorialTakes(false)) {
    dynamic_cast<TutorialServices*>(tutorial.Get())->OnRelease(p, button);
  } else {
    GameScreen::OnRelease(p, button);
  }
}

void Level::OnDoubleClick(const Point& p, int32_t button) {
  if (TutorialTakes(true)) {
    dynamic_cast<TutorialServices*>(tutorial.Get())->OnDoubleClick(p);
  } else {
    GameScreen::OnDoubleClick(p, button);
  }
}

// ---- Hover.

void Level::DropHover() {
  if (const Handle<GameObject> hovered = hoveredObject) hovered->OnMouseLeave();
  hoveredObject = nullptr;
}

void Level::OnHover(const Point& p) {
  GameScreen::OnHover(p);
  HudServices* hud = Hud();
  const auto* scene = dynamic_cast<const LevelCompletedManager*>(completion.Get());
  if (const GameObject* hovered = hoveredObject.Get()) {
    if (hud && hud->ShopOpen()) {
      if (hovered != hud->Shop() && !IsPopUp(hovered) && !hovered->IsControl()) DropHover();
    } else if (scene && scene->started) {
      if (!hovered->IsControl() || IsLoadButton(hovered) || hovered == hud->DemolitionButton() ||
          hovered == hud->MenuButton()) {
        DropHover();
      }
    }
  }
  const auto* manager = dynamic_cast<const TutorialServices*>(tutorial.Get());
  if (const GameObject* hovered = hoveredObject.Get(); hovered && manager && manager->IsItemShown()) {
    const bool held = !hovered->IsControl() || HeldByTip(hovered, hud);
    if (held && !IsPopUp(hovered) && hovered != manager->AllowedTarget()) DropHover();
  }
  const bool dark = shadowMap && shadowMap->mode == 0 && !dynamic_cast<const Blizzard*>(shadowMap.Get());
  if (const GameObject* hovered = hoveredObject.Get(); dark && hovered && hovered->layer <= 0) {
    if (!LitByFire(*hovered)) DropHover();
  }
}

bool Level::LitByFire(const GameObject& object) {
  const Point corners[] = {{object.x, object.y},
                           {object.x + object.width, object.y},
                           {object.x + object.width, object.y + object.height},
                           {object.x, object.y + object.height}};
  for (const Handle<GameObject>& light : objects) {
    if (!light || !light->lightSource) continue;
    const Point centre{light->x + light->width / 2.0f, light->y + light->height / 2.0f};
    const float reach = kLightReach * (light->placement ? light->placement->range : 0.0f);
    for (const Point& corner : corners) {
      if (Distance(corner, centre) < reach) return true;
    }
  }
  return false;
}

// ---- Typed codes.

void Level::OnCodeTyped(const String& code) {
  HudServices* hud = Hud();
  if (code == kResourcesCode) {
    if (!hud) return;
    for (const ResourceKind kind : {ResourceKind::Food, ResourceKind::Wood, ResourceKind::Stone, ResourceKind::Silver}) {
      ValueObject* counter = hud->Counter(kind);
      if (!counter) continue;
      counter->change.AnimateTo(static_cast<float>(kCodeAmount - counter->Amount()) + counter->change.target);
    }
    hud->FillBonusBar();
  } else if (code == kWinCode) {
    GoalsPanel* panel = hud ? hud->Goals() : nullptr;
    if (!panel) return;
    for (const Handle<GoalItem>& goal : panel->items) {
      goal->current = kCodeGoalValue;
      goal->start = 0;
      goal->completed = 1;
      goal->confirmed = 1;
    }
  } else if (code == kUnlockCode) {
    const Handle<Player> player = gGame ? gGame->currentPlayer : Handle<Player>();
    if (!player) return;
    for (const Handle<PlayerStats>& mode : player->stats) {
      for (const Handle<LevelStats>& slot : mode->levels) {
        if (slot->rating < kBestRating) slot->rating = kBestRating;
      }
    }
    gGame->SavePlayers();
  } else if (code == kTimeCode) {
    levelTime = 0.0f;
  }
}

// ---- Layout.

Point Level::SnapPosition(Handle<GameObject> object, const Point& p) {
  const ObjectEditor* objectTemplate = object ? object->objectTemplate : nullptr;
  const bool usesCells =
      objectTemplate && std::any_of(objectTemplate->blockedPoints.begin(), objectTemplate->blockedPoints.end(),
                                    [](const Array<IntPoint>& cells) { return !cells.IsEmpty(); });
  if (!usesCells) return GameScreen::SnapPosition(std::move(object), p);
  return Point{static_cast<float>(NearestPixel(p.x / kGridCellWidth)) * kGridCellWidth,
               static_cast<float>(NearestPixel(p.y / kGridCellHeight)) * kGridCellHeight};
}

bool Level::AddToLayout(Handle<GameObject> object) {
  if (!object) return false;
  const ObjectEditor* objectTemplate = object->objectTemplate;
  const bool isMainBuilding =
      objectTemplate && objectTemplate->GetTypeId() == static_cast<int32_t>(TypeId::MainBuildingEditor);
  if (isMainBuilding && mainBuilding) return false;
  if (layout) AppendPlacement(*layout, *object);
  RegisterObject(std::move(object));
  return true;
}

bool Level::RemoveFromLayout(Handle<GameObject> object) {
  return object && layout && RemovePlacement(*layout, *object);
}

}  // namespace Game
