/*
 * Sets up a level screen's starting state, names a level's data files and answers for the level
 * being played. FileNames gives the paths and the sheet row, which WhyNotOpenable uses to test a
 * level before it is opened. Objects join the level through RegisterObject, and the ripples call
 * back into OnRipplesStep to be disturbed. Played and HeaderText both start from the game's
 * `levelScreen`, but without a level the first returns null and the second throws.
 */
#include "game/level/level.h"

#include <string>
#include <utility>

#include "data/metadata/metadata.h"
#include "engine/files/file_manager.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "game/app/object_type.h"
#include "game/app/screen_registry.h"
#include "game/app/start_options.h"
#include "game/templates/object_editor.h"
#include "runtime/error.h"
#include "runtime/random.h"

namespace Game {

KQ_SCREEN_LEVELS(Level);

namespace {
// The comma expression makes the registration run while this constant is initialised; the stored
// `true` has no other use.
const bool kStartLevelCheckRegistered = (RegisterStartLevelCheck(&Level::WhyNotOpenable), true);
}  // namespace

namespace {

constexpr int32_t kWrongClickLayer = 15;
constexpr int32_t kBonusLevelNumbering = 999;
constexpr int16_t kWaveHeight = 10000;

}  // namespace

Level::Level(int32_t number) { Init(number); }

Level::~Level() {
  // The level's part of the metadata no longer applies; what the fields hold goes with them, last
  // to first, and the screen base then lets the objects drop their references.
  ForgetLevelMetadata();
}

Handle<Level> Level::Create(int32_t number) { return ::Create<Level>(number); }

void Level::Init(int32_t number) {
  // Until Load replaces it with the level's row, `levelIndex` holds the plain number: level 5
  // belongs to row 7, so HeaderText would read the wrong row before then.
  levelIndex = number;
  levelNumber = number;
  stepCount = 0;
  halted = false;
  levelTime = 0.0f;
  demolitionIconOn = Animation::MakeFromCString("data\\images\\GUI\\demolition_button\\demolition_icon_on");
  demolitionIconOff = Animation::MakeFromCString("data\\images\\GUI\\demolition_button\\demolition_icon_off");
  wrongClickMarker = CreateNoIcon();
  wrongClickMarker->layer = kWrongClickLayer;
  wrongClickTime = 0.0f;
  AddObject(wrongClickMarker);
  redStrip = LevelScreenRedStrip::Create();
  AddObject(redStrip);
  waterClock = 0.0f;
  lavaMode = false;
}

Level::Files Level::FileNames(int32_t number) {
  const String nn = String::FromInt(number, 2);
  return Files{
      .metadata = LevelMetadataPath(number),
      .level = String("Data\\settings\\Levels\\level_") + nn + ".bin",
      .layout = String("Levels\\level_") + nn,
      .walkMap = LevelMap::FileNameOf(number),
      .pictures = String("data\\images\\levels\\level_") + nn + "\\",
      .row = RowOfLevel(number),
  };
}

std::string Level::WhyNotOpenable(int32_t number) {
  const Files files = FileNames(number);
  // `gGame` is tested first because the later tests read through it. Zero is refused by name:
  // under the row rule, n + 2 or n + 3 below 0, it would land on row 2, which belongs to level -1.
  if (!gGame || number == 0 || files.row < 0 || files.row >= gGame->levelsInfo.Count()) {
    return "there is no level " + std::to_string(number) + " (" +
           LevelsThatExist(gGame ? gGame->levelsInfo.Count() : 0) + ")";
  }
  try {
    // Called for its refusal alone: a GameError thrown here supplies the reason, and what the call
    // returns is not used.
    gGame->levelsInfo.PlayableAt(files.row);
  } catch (const GameError& error) {
    return error.what();
  }
  if (!fileExists(files.level)) return "its level file \"" + files.level.Std() + "\" is missing";
  return {};
}

void Level::RegisterObject(Handle<GameObject> object) {
  const ObjectEditor* objectTemplate = object ? object->objectTemplate : nullptr;
  if (!objectTemplate) return;
  // The map has to take the object before the move below, which gives the handle away.
  if (LevelMap* map = levelMap.Get()) map->Register(object);
  // The factory makes only main buildings of type 11 (the type table fixes the class per id).
  if (IsOfType(*object, TypeId::MainBuildingEditor)) {
    mainBuilding = std::move(object);
  }
}

// A null `levelScreen` passes through the cast as null, so callers need only one test.
Level* Level::Played() { return gGame ? dynamic_cast<Level*>(gGame->levelScreen.Get()) : nullptr; }

WString Level::HeaderText() {
  const Handle<Level> level = Handle<Level>::DynamicCast(gGame ? gGame->levelScreen : Handle<GameScreen>());
  if (!level) ThrowGameError("level: the header of the level asked for while no level is played");
  return HeaderTextOf(gGame->levelsInfo.At(level->levelIndex));
}

WString Level::HeaderTextOf(const LevelInfo& row) {
  const StringsInfo& texts = gGame->stringsInfo;
  // Tested first, so a bonus row's chapter and numbering never reach the title.
  if (row.levelNumbering == kBonusLevelNumbering) return texts.GetText("bonus level header");
  WString text;
  if (row.chapter != 0) {
    text += texts.GetText("chapter").View();
    text += u" ";
    text += WString::FromInt(row.chapter).View();
    text += u" ";
  } else {
    text += texts.GetText("tutorial").View();
    text += u" ";
  }
  text += u"- ";
  text += texts.GetText("level index").View();
  text += u" ";
  text += WString::FromInt(row.levelNumbering).View();
  return text;
}

void Level::OnRipplesStep(BaseClass& target, WaterRipples& ripples) {
  auto* level = dynamic_cast<Level*>(&target);
  // Without the metadata view there are no wave sources to read, and the ripples run on
  // undisturbed.
  if (!level || !level->metadata) return;
  const Handle<Metadata::Water> water = level->metadata->GetWater();
  const float cellWidth = 1024.0f / static_cast<float>(ripples.visibleColumns);
  const float cellHeight = 768.0f / static_cast<float>(ripples.visibleRows);
  for (int32_t i = 0; i < water->CountWaveSources(); ++i) {
    if (RandomInt(0, 4) != 0) continue;
    const Point p = water->GetWaveSources(i)->record->Position;
    // With 64 visible columns a cell is 16 pixels wide, so a source at x 100 gives 6.25 and rounds
    // to column 6; the margin then shifts it from visible cells to grid cells.
    const int32_t column = NearestPixel(p.x / cellWidth) + ripples.margin;
    const int32_t row = NearestPixel(p.y / cellHeight) + ripples.margin;
    // The test is against the whole grid, margin included, so a source slightly off the screen can
    // still stir a margin cell.
    if (column < 0 || column >= ripples.gridWidth || row < 0 || row >= ripples.gridHeight) continue;
    // The grid is stored row by row. The height is assigned, not added, so repeated hits cannot
    // build up past 10000.
    ripples.Current()[row * ripples.gridWidth + column] = kWaveHeight;
  }
}

void Level::RefreshMap() {
  // Without a walk map there is nothing to refresh, and the call does nothing.
  if (LevelMap* map = levelMap.Get()) map->Refresh(true, false);
}

}  // namespace Game
