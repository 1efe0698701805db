/*
 * Shows the campaign map and turns a chosen point into a screen request. Points, ratings and level
 * stats share one index, the level slot: slots 0 to 2 are levels -3 to -1, slots 3 to 42 are
 * levels 1 to 40, and slots 43 to 46 are the bonus levels. The constructor loads the layout, makes
 * points, buttons, pictures and chapters, then applies the player's ratings, selects a starting
 * point and colours the attractions. That order matters, because SelectPoint touches the start
 * button and the chapters, and ColourAttractions reads what SetPointStates wrote.
 */
#include "game/frontend/map.h"

#include <algorithm>
#include <cmath>

#include "game/app/game.h"
#include "game/app/screen_registry.h"
#include "game/app/strings_info.h"
#include "game/effects/layout_objects.h"
#include "game/frontend/map_attraction.h"
#include "game/templates/editor_registry.h"
#include "game/templates/object_editor.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

KQ_SCREEN(ScreenId::Map, Map);

namespace {

constexpr float kViewCentre = 512.0f;
constexpr float kViewHeight = 768.0f;
constexpr int32_t kLocked = -1;
constexpr int32_t kMostStars = 3;

constexpr const char* kMapFolder = "data\\images\\map\\";
constexpr const char* kLabelsFolder = "data\\images\\map\\labels\\";
constexpr const char* kDefaultLanguage = "english";
constexpr int32_t kLabelCount = 11;
constexpr int32_t kLogoLayer = 10;
constexpr int32_t kRingLayer = 4;
constexpr int32_t kLabelLayer = 1;
constexpr int32_t kChapterPictureLayer = 0;
constexpr int32_t kBackgroundLayer = -1;

constexpr int32_t kFirstBonusLevel = 41;
constexpr int32_t kLastBonusLevel = 44;

// The slots of the newest open level of chapters 1 to 3 whose bonus level the map offers first,
// with the slot of that bonus level.
constexpr struct {
  // Both are slots, not levels: 13 is level 11 and 43 is bonus level 41.
  int32_t newest, bonus;
} kBonusAfter[] = {{13, 43}, {23, 44}, {33, 45}};
constexpr int32_t kLastLevelSlot = 42;  // level 40
constexpr int32_t kLastBonusSlot = 46;  // bonus level 44
// Must differ from -1, which newest becomes when the very first slot is locked.
constexpr int32_t kNothingLocked = -99;

// The chapter light: rises and falls by this a second; pulses at sin(3 x clock) x 0.1 about 0.5.
constexpr float kLightRate = 2.0f;
constexpr float kPulseSpeed = 3.0f;
constexpr float kPulseDepth = 0.1f;
constexpr float kPulseMiddle = 0.5f;

// The picture of a name, or GameError naming it.
Handle<AnimationObject> WidePicture(const String& name) {
  const Handle<AnimationObject> picture = Create<AnimationObject>(name);
  picture->SetPosition({Map::kBackgroundLeft, 0.0f});
  return picture;
}

}  // namespace

// Finds the first locked slot and takes the one before it as the newest open level. A rating of 0
// means open without stars. If slot 14 is the first locked one, newest is 13, and the answer is 43
// while that bonus level is open and unbeaten, else 13.
int32_t InitialMapSlot(std::span<const int32_t> ratings) {
  // A slot beyond the span counts as locked, so a short span never reads past its end.
  const auto rating = [&](int32_t slot) { return slot < static_cast<int32_t>(ratings.size()) ? ratings[slot] : kLocked; };
  int32_t newest = kNothingLocked;
  for (size_t i = 0; i < ratings.size(); ++i) {
    if (ratings[i] == kLocked) {
      newest = static_cast<int32_t>(i) - 1;
      break;
    }
  }
  // Level 40 open but unbeaten goes before the bonus levels. With slot 43 the first locked one,
  // newest is 42, and this returns 42 if its rating is 0. The nothing-locked mark is negative and
  // falls through to its own test below.
  if (newest >= kLastLevelSlot && rating(kLastLevelSlot) == 0) return kLastLevelSlot;
  for (const auto& chapter : kBonusAfter) {
    if (newest == chapter.newest) return rating(chapter.bonus) == 0 ? chapter.bonus : chapter.newest;
  }
  // No slot is locked: the last bonus level is offered while unbeaten, otherwise level 40. An
  // empty span also ends here and gives 42.
  if (newest == kNothingLocked) return rating(kLastBonusSlot) == 0 ? kLastBonusSlot : kLastLevelSlot;
  return std::max(newest, 0);  // a profile whose first level is locked still starts at the first
}

// ---- Chapters.

MapChapter::MapChapter(int32_t chapter) {
  // Chapter 0 reads "data\images\map\chapter_0" and, for its light, "chapter_0_light". The picture
  // is a separate object that Map adds to the screen; Draw here paints only the light.
  const String name = String::Concat(kMapFolder, "chapter_") + String::FromInt(chapter).View();
  picture = WidePicture(name);
  picture->layer = kChapterPictureLayer;
  light = Animation::Make(name + "_light");
  layer = kLayer;
}

void MapChapter::Update(float dt) {
  clock += dt;
  // A full fade takes half a second either way: a step of 0.1 seconds changes the level by 0.2.
  // The clamp keeps it within 0 and 1, so a reversal takes effect at once.
  lightLevel = std::clamp(lightLevel + (highlighted ? kLightRate : -kLightRate) * dt, 0.0f, 1.0f);
}

void MapChapter::Draw(QuadBatcher& batcher) {
  if (!light) return;
  // The sine swings the middle value between 0.4 and 0.6, so a fully risen light has an alpha of
  // about 102 to 153 out of 255.
  const float alpha = (std::sin(kPulseSpeed * clock) * kPulseDepth + kPulseMiddle) * lightLevel;
  // Put back after the light, or whatever is drawn next through this batcher would be additive
  // too.
  const Material* before = batcher.material;
  batcher.SetMaterial(&kAdditiveMaterial);
  light->Draw(batcher, {Map::kBackgroundLeft, 0.0f}, Color{255, 255, 255, static_cast<uint8_t>(alpha * 255.0f)});
  batcher.SetMaterial(before);
}

// ---- The map.

Map::Map() {
  chapters.SetGrowStep(16);
  points.SetGrowStep(16);
  LoadLayout();
  const Handle<Player> player = gGame->currentPlayer;
  if (player) AddPoints();
  backButton = AddMenuButton("return to main menu", &Map::OnBackButton, kViewCentre);
  // The width is known only once the button exists, so it is made at the centre and then moved
  // left by its width. Its right edge meets the start button's left edge at 512.
  backButton->x -= backButton->width;
  startButton = AddMenuButton("map start", &Map::OnStartButton, kViewCentre);
  // SelectPoint enables it. Without a player there are no points, so it stays disabled.
  startButton->Enabled = 0;
  AddWidePicture(String(kMapBackground), kBackgroundLayer, true);
  AddWidePicture(String::Concat(kMapFolder, "logo"), kLogoLayer, true);
  AddWidePicture(String::Concat(kMapFolder, "ring"), kRingLayer, false);
  AddChapters();
  AddLabels();
  if (player) {
    SetPointStates(*player);
    int32_t ratings[kLevelSlotCount];
    for (int32_t slot = 0; slot < kLevelSlotCount; ++slot) ratings[slot] = player->GetLevelStats(slot)->rating;
    // Works because AddPoints appended one point per slot in slot order, so the slot found in the
    // ratings is also the point's index.
    SelectPoint(points.At(InitialMapSlot(ratings)));
  }
  ColourAttractions();
}

void Map::LoadLayout() {
  EditorRegistry& registry = TheEditorRegistry();
  try {
    registry.LoadFile(String(kMapFile));
  } catch (const GameError& error) {
    // What was read before the fault stays: the map shows it.
    kqLogError("map", "the world map's layout is incomplete: %s", error.what());
  }
  layout = GetOrCreateEditor<LevelEditor>(String(kMapLayout));
  CreateLayoutObjects(*this, *layout, {"map", "the world map"}, nullptr);
}

void Map::AddPoints() {
  // Appends exactly one point per slot, with no gaps; other methods index points by slot and rely
  // on it. Slot 3 becomes level 1, and slot 43 becomes level 41 with bonus set.
  for (int32_t i = 0; i < kLevelSlotCount; ++i) {
    const int32_t level = LevelForMapSlot(i);  // -3..-1, 1..40, then 41..44
    const Handle<MapPoint> point = MapPoint::Create(level);
    point->clickCallback = MethodCallback::Bind(selfIndex, &Map::SelectPoint);
    point->bonus = level >= kFirstBonusLevel && level <= kLastBonusLevel ? 1 : 0;
    points.Append(point);
    AddObject(point);
  }
}

Handle<Button> Map::AddMenuButton(const char* captionKey, void (Map::*handler)(Handle<Button>), float left) {
  const Handle<Button> button = CreateLargeMenuButton();
  button->OnClick = MethodCallback::Bind(selfIndex, handler);
  button->Caption = gGame->stringsInfo.GetText(captionKey);
  button->SetPosition({left, kViewHeight - button->height});
  button->layer = kButtonLayer;
  AddObject(button);
  return button;
}

void Map::AddWidePicture(const String& name, int32_t pictureLayer, bool ownPages) {
  const Handle<AnimationObject> picture = WidePicture(name);
  if (ownPages) picture->animation->spriteAnimation->useAtlas = 0;  // a whole-screen picture keeps its page
  picture->layer = pictureLayer;
  AddObject(picture);
}

void Map::AddChapters() {
  for (int32_t c = 0; c < MapChapter::kCount; ++c) {
    const Handle<MapChapter> chapter = Create<MapChapter>(c);
    chapters.Append(chapter);
    AddObject(chapter->picture);  // the chapter's land, an object of its own beside the chapter
    AddObject(chapter);
  }
}

void Map::AddLabels() {
  // The language of the texts, when the labels have a folder of that name.
  labelLanguage = String(kDefaultLanguage);
  const String named = ReadLanguageName();
  if (!named.IsEmpty()) {
    // Only label 1 is looked up; if it exists, the folder is used for all the labels. An empty
    // language name keeps english without a log line.
    if (FindSpriteAnimation(String::Concat(kLabelsFolder, named.View()) + "\\1")) {
      labelLanguage = named;
    } else {
      kqLog("map", "the map has no labels in \"%s\"; they are in %s", named.CStr(), kDefaultLanguage);
    }
  }
  const String folder = String::Concat(kLabelsFolder, labelLanguage.View()) + "\\";
  for (int32_t n = 1; n <= kLabelCount; ++n) AddWidePicture(folder + String::FromInt(n).View(), kLabelLayer, false);
}

void Map::SetPointStates(const Player& player) {
  for (int32_t i = 0; i < points.Count(); ++i) {
    MapPoint& point = *points[i];
    const int32_t rating = player.GetLevelStats(i)->rating;
    // A rating of -1 closes the point and 1 to 3 completes it with that many stars. With 0, or any
    // other value, the point keeps the state it was created with.
    if (rating == kLocked) {
      point.available = 0;
    } else if (rating >= 1 && rating <= kMostStars) {
      point.completed = 1;
      point.stars = rating;
    }
  }
}

void Map::ColourAttractions() {
  for (int32_t i = 0; i < objects.Count(); ++i) {
    auto* attraction = dynamic_cast<MapAttraction*>(objects[i].Get());
    if (!attraction) continue;
    const int32_t level = attraction->Level();
    const int32_t slot = LevelSlotForLevel(level);
    if (slot < 0 || slot >= kLevelSlotCount) {
      const Point at = PlacementPoint(*attraction);
      kqLogError("map", "the attraction at (%.0f, %.0f) belongs to level %d, which the campaign does not have; it stays grey",
                 at.x, at.y, level);
      continue;
    }
    // Without a player the points array is empty, and every attraction then counts as not
    // completed.
    attraction->completed = slot < points.Count() ? points[slot]->completed : 0;
  }
}

void Map::SelectPoint(Handle<MapPoint> point) {
  // An empty handle leaves the earlier selection as it was.
  if (!point) return;
  for (const Handle<MapPoint>& each : points) each->selected = each == point ? 1 : 0;
  startButton->Enabled = 1;
  selectedLevel = point->level;
  const int32_t lit = MapChapterOfLevel(selectedLevel);
  // Sets only the flags; the chapters' own updates then fade the old light out while the new one
  // rises.
  for (int32_t c = 0; c < chapters.Count(); ++c) chapters[c]->highlighted = c == lit ? 1 : 0;
}

void Map::OnStartButton(Handle<Button>) {
  const Handle<Player> player = gGame->currentPlayer;
  if (!player) return;
  const Handle<PlayerStats> stats = player->GetCurrentStats();
  stats->lastSelectedSlot = LevelSlotForLevel(selectedLevel);
  if (selectedLevel == -3 || selectedLevel == -2) {
    // Used both as the offset from the first comic's screen and as the index of its unlock flag:
    // level -3 gives 0, level -2 gives 1.
    const int32_t comic = selectedLevel + 3;  // comic 1 before level -3, comic 2 before -2
    gGame->RequestScreen(ScreenId::StoryComic1 + comic);
    // The main menu reveals this comic when it next rebuilds its pictures, if it has not been
    // marked as shown there yet.
    stats->comicsUnlocked.At(comic) = 1;
  } else {
    gGame->RequestScreen(selectedLevel);
  }
  // Saved last, so that the selected slot and a newly unlocked comic are both included.
  gGame->SavePlayers();
}

void Map::OnBackButton(Handle<Button> button) { OnMainMenuButton(std::move(button)); }

void Map::OnMainMenuButton(Handle<Button>) { gGame->RequestScreen(ScreenId::MainMenu); }

// Adds the object's placement to the layout in memory; no file is written here. An object without
// a placement, or whose template is not marked mapPlaceable, is refused with false and the layout
// stays unchanged.
bool Map::AddToLayout(Handle<GameObject> object) {
  if (!object || !layout || !object->placement) return false;
  const ObjectEditor* objectTemplate = object->objectTemplate;
  if (!objectTemplate || !objectTemplate->mapPlaceable) return false;
  AppendPlacement(*layout, *object);
  return true;
}

// Unlike adding, this does not ask whether the template is mapPlaceable; the result is
// RemovePlacement's own, or false without an object or layout.
bool Map::RemoveFromLayout(Handle<GameObject> object) {
  return object && layout && RemovePlacement(*layout, *object);
}

}  // namespace Game
