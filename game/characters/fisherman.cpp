/*
 * Runs a quest that keeps fences locked until the first talk, then waits for their repair goal.
 * The speech number carries the state: talks move it from 0 to 1 and from 2 to 3, while Update
 * alone makes the step from 1 to 2.
 */
#include "game/characters/fisherman.h"

#include "game/app/object_factory.h"
#include "game/objects/bridge.h"
#include "game/objects/work_order.h"

namespace Game {

KQ_OBJECT_CLASS(FishermanEditor, Fisherman);

namespace {

constexpr const char* kPicture = "data\\images\\NPCs\\Fisherman";
constexpr const char* kFenceInfo = "fence info";

}  // namespace

Fisherman::Fisherman() {
  SetUpCharacter("npc_fisherman", ObjectKind::Fisherman, 0, GoalKind::TalkFisherman);
  picture = LoadPicture(kPicture, 1);
}

void Fisherman::LockUnstartedFences(bool locked) {
  for (const Handle<Bridge>& fence : ObjectsOnLevel<Bridge>()) {
    // Progress of exactly 0 means untouched; a fence at 0.1 keeps its present lock state whichever
    // way this is called.
    if (fence->infoKey != kFenceInfo || fence->repairProgress != 0.0f) continue;
    if (locked) {
      Lock(*fence);
    } else {
      Unlock(*fence);
    }
  }
}

void Fisherman::SetUpQuest() { LockUnstartedFences(true); }

void Fisherman::Update(float dt) {
  NPC::Update(dt);
  if (speechNumber == 1 && GoalCompleted(GoalKind::RepairFences)) {
    // Moving the number on first makes this block run once, though the goal stays completed in
    // later steps.
    speechNumber = 2;
    LoadSpeech();
    NextGoal(GoalKind::TalkFishermanComplete);
    questAvailable = true;
  }
}

void Fisherman::OnDialogueClosed() {
  if (speechNumber == 0) {
    CreditGoal();
    speechNumber = 1;
    LockUnstartedFences(false);
    questAvailable = false;
  } else if (speechNumber == 2) {
    CreditGoal();
    speechNumber = 3;
    questAvailable = false;
  }
  CloseStage();
}

}  // namespace Game
