#include "game/frontend/map.h"

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/screen_registry.h"
#include "presentation/sprite_animation.h"

namespace Game {

KQ_SCREEN(ScreenId::Map, Map);

namespace {

constexpr float kViewCentre = 512.0f;
constexpr float kViewHeight = 768.0f;
constexpr int32_t kLocked = -1;

// The point layout: six columns (tutorial, chapters 1 to 4, bonus levels), ten rows.
constexpr float kColumnsLeft = 32.0f;
constexpr float kColumnStep = 162.0f;
constexpr float kRowsTop = 100.0f;
constexpr float kRowStep = 54.0f;
constexpr int32_t kTutorialSlots = 3;      // slots 0..2: levels -3..-1
constexpr int32_t kFirstBonusSlot = 43;    // slots 43..46: bonus levels 41..44
constexpr int32_t kLevelsPerChapter = 10;

// The slots of the newest open level of chapters 1 to 3 whose bonus level the map offers first,
// with the slot of that bonus level.
constexpr struct {
  int32_t newest, bonus;
} kBonusAfter[] = {{13, 43}, {23, 44}, {33, 45}};
constexpr int32_t kLastLevelSlot = 42;  // level 40
constexpr int32_t kLastBonusSlot = 46;  // bonus level 44
constexpr int32_t kNothingLocked = -99;

}  // namespace

int32_t InitialMapSlot(std::span<const int32_t> ratings) {
  const auto rating = [&](int32_t slot) { return slot < static_cast<int32_t>(ratings.size()) ? ratings[slot] : kLocked; };
  int32_t newest = kNothingLocked;
  for (size_t i = 0; i < ratings.size(); ++i) {
    if (ratings[i] == kLocked) {
      newest = static_cast<int32_t>(i) - 1;
      break;
    }
  }
  if (newest >= kLastLevelSlot && rating(kLastLevelSlot) == 0) return kLastLevelSlot;
  for (const auto& chapter : kBonusAfter) {
    if (newest == chapter.newest) return rating(chapter.bonus) == 0 ? chapter.bonus : chapter.newest;
  }
  if (newest == kNothingLocked) return rating(kLastBonusSlot) == 0 ? kLastBonusSlot : kLastLevelSlot;
  return newest;
}

Point MapPointPosition(int32_t slot) {
  int32_t column = 0;
  int32_t row = slot;
  if (slot >= kFirstBonusSlot) {
    column = 5;
    row = slot - kFirstBonusSlot;
  } else if (slot >= kTutorialSlots) {
    const int32_t index = slot - kTutorialSlots;  // level - 1
    column = index / kLevelsPerChapter + 1;
    row = index % kLevelsPerChapter;
  }
  return {kColumnsLeft + kColumnStep * static_cast<float>(column), kRowsTop + kRowStep * static_cast<float>(row)};
}

Map::Map() {
  points.SetGrowStep(16);
  const Handle<Player> player = gGame->currentPlayer;
  if (player) AddPoints(*player->GetCurrentStats());
  backButton = AddMenuButton("return to main menu", &Map::OnBackButton, kViewCentre);
  backButton->x -= backButton->width;
  startButton = AddMenuButton("map start", &Map::OnStartButton, kViewCentre);
  startButton->Enabled = 0;
  AddBackground();
  if (!player) return;
  int32_t ratings[kLevelSlotCount];
  for (int32_t slot = 0; slot < kLevelSlotCount; ++slot) ratings[slot] = player->GetLevelStats(slot)->rating;
  const int32_t first = InitialMapSlot(ratings);
  if (first >= 0 && first < points.Count() && points[first]) SelectPoint(points[first]);
}

void Map::AddPoints(const PlayerStats& stats) {
  for (int32_t slot = 0; slot < kLevelSlotCount; ++slot) {
    Handle<Button> point;
    if (stats.levels.At(slot)->rating != kLocked) {
      point = CreateDialogButton();
      point->Caption = WString::FromInt(LevelForMapSlot(slot));
      point->IsToggle = 1;  // the selected point stays down
      point->OnClick = MethodCallback::Bind(selfIndex, &Map::SelectPoint);
      point->SetPosition(MapPointPosition(slot));
      point->layer = kPointLayer;
      AddObject(point);
    }
    points.Append(std::move(point));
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

void Map::AddBackground() {
  const Handle<AnimationObject> background = Create<AnimationObject>(String(kMapBackground));
  background->animation->spriteAnimation->useAtlas = 0;  // a whole-screen picture keeps its own page
  background->layer = -1;
  background->SetPosition({kBackgroundLeft, 0.0f});
  AddObject(background);
}

void Map::SelectPoint(Handle<Button> point) {
  for (int32_t slot = 0; slot < points.Count(); ++slot) {
    Button* each = points[slot].Get();
    if (!each) continue;
    const bool chosen = points[slot] == point;
    each->Toggled = each->Pressed = chosen ? 1 : 0;
    if (chosen) selectedLevel = LevelForMapSlot(slot);
  }
  startButton->Enabled = 1;
}

void Map::OnStartButton(Handle<Button>) {
  const Handle<Player> player = gGame->currentPlayer;
  if (!player) return;
  const Handle<PlayerStats> stats = player->GetCurrentStats();
  stats->lastSelectedSlot = LevelSlotForLevel(selectedLevel);
  if (selectedLevel == -3 || selectedLevel == -2) {
    const int32_t comic = selectedLevel + 3;  // comic 1 before level -3, comic 2 before -2
    gGame->RequestScreen(ScreenId::StoryComic1 + comic);
    stats->comicsUnlocked.At(comic) = 1;
  } else {
    gGame->RequestScreen(selectedLevel);
  }
  gGame->SavePlayers();
}

void Map::OnBackButton(Handle<Button> button) { OnMainMenuButton(std::move(button)); }

void Map::OnMainMenuButton(Handle<Button>) { gGame->RequestScreen(ScreenId::MainMenu); }

}  // namespace Game
