#include "game/characters/vendor.h"

#include "game/actors/level_map.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/objects/work_order.h"

namespace Game {

KQ_OBJECT_CLASS(VendorEditor, Vendor);

namespace {

int32_t StartSpeech() {
  LevelServices* level = CurrentLevel().services;
  return level && level->LevelNumber() == Vendor::kRingLessLevel ? Vendor::kRingLessSpeech : 0;
}

}  // namespace

Vendor::Vendor() {
  SetUpCharacter("npc_vendor", ObjectKind::Vendor, StartSpeech(), GoalKind::TalkVendor);
  picture = LoadPicture("data\\images\\NPCs\\Vendor");
}

void Vendor::Update(float dt) {
  NPC::Update(dt);
  if (speechNumber != 0 || !GoalCompleted(GoalKind::CollectQuestRing)) return;
  speechNumber = 1;
  LoadSpeech();
  // The window pauses the level while it is open; without one the level runs on.
  ringWindowOpen = OpenDialogue();
  if (ringWindowOpen) PauseLevelScreen(true);
}

void Vendor::OnDialogueClosed() {
  const bool talk = !ringWindowOpen;
  ringWindowOpen = false;
  if (speechNumber == kRingLessSpeech) {
    if (goalItem) goalItem->AddProgressFromMainBuilding(1);
    goalItem = nullptr;
    questAvailable = false;
    speechNumber = kRingLessSpeech + 1;
  } else {
    if (speechNumber == 1) PauseLevelScreen(false);
    // His first talk counts whether the ring came before it or not: a player who searched the
    // caves first must still be able to speak with him for the goal.
    if (talk && !talkedTo) {
      talkedTo = true;
      if (goalItem) goalItem->AddProgressFromMainBuilding(1);
      goalItem = nullptr;
      questAvailable = false;
      Lock(*this);
    }
  }
  CloseStage();
}

}  // namespace Game
