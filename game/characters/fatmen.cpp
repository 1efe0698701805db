/*
 * Runs a quest of two talks and draws its character as a table with five more animations laid over
 * it. The speech number is the quest's state: OnDialogueClosed moves it from 0 to 1 to 2, and
 * while it is 1 Update derives the marker from the food in stock. The five parts are stepped and
 * drawn here, beside the base class's work on the table.
 */
#include "game/characters/fatmen.h"

#include "game/actors/level_map.h"
#include "game/actors/object_selection.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(FatmenEditor, Fatmen);

namespace {

constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

Fatmen::Fatmen() {
  SetUpCharacter("npc_fatmen", ObjectKind::Fatmen, 0, GoalKind::TalkFatmen);
  picture = LoadPicture("data\\images\\NPCs\\Fatmans\\Table");
  fat1 = LoadPicture("data\\images\\NPCs\\Fatmans\\Fat1");
  fat2 = LoadPicture("data\\images\\NPCs\\Fatmans\\Fat2");
  fat3 = LoadPicture("data\\images\\NPCs\\Fatmans\\Fat3");
  fishBarrel = LoadPicture("data\\images\\NPCs\\Fatmans\\Fish_in_barrel");
  tableStuff = LoadPicture("data\\images\\NPCs\\Fatmans\\table_stuff");
  if (selectionMarker) selectionMarker->big = 1;
}

void Fatmen::Update(float dt) {
  NPC::Update(dt);
  if (speechNumber == 1) {
    LevelServices* level = CurrentLevel().services;
    // Worked out anew every step, so the marker goes out again when the stock falls from 45 to 44;
    // without level services it stays off.
    questAvailable = level && level->StockAmount(ResourceKind::Food) >= kHungerFood;
  }
  for (const Handle<Animation>* part : {&fat1, &fat2, &fat3, &fishBarrel, &tableStuff}) {
    if (*part) (*part)->Update(dt);
  }
}

void Fatmen::Draw(QuadBatcher& batcher) {
  NPC::Draw(batcher);
  const Point at = DrawPosition(*this);
  for (const Handle<Animation>* part : {&fat1, &fat2, &fat3, &fishBarrel, &tableStuff}) {
    if (*part) (*part)->Draw(batcher, at, kWhite);
  }
}

void Fatmen::OnDialogueClosed() {
  if (speechNumber == 0) {
    // Credit comes before NextGoal, so that this talk counts toward the first goal and not the one
    // that follows.
    CreditGoal();
    speechNumber = 1;
    try {
      // If the row cannot be fetched the old one stays in force, and the quest still moves on
      // because the speech number is already 1.
      objectInfo = SheetRow(ObjectKind::HungryFatmen);
    } catch (const GameError& error) {
      kqLogError("characters", "the fat men keep their first row: %s", error.what());
    }
    NextGoal(GoalKind::TalkFatmenComplete);
    questAvailable = false;
  } else if (speechNumber == 1) {
    CreditGoal();
    speechNumber = 2;
    questAvailable = false;
  }
  CloseStage();
}

}  // namespace Game
