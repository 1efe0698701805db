#include "game/characters/santa.h"

#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/buildings/house.h"
#include "game/characters/santa_deer.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/christmas_tree.h"
#include "game/objects/quest_present.h"
#include "game/objects/work_order.h"

namespace Game {

KQ_OBJECT_CLASS(SantaEditor, Santa);
KQ_OBJECT_CLASS(ElfEditor, Elf);

namespace {

constexpr int32_t kHouse4 = 3;  // the fourth house type
constexpr int32_t kTopLevel = 3;

// The usual set-up of a character who is talked to once, with its picture.
void SetUpTalker(NPC& npc, const char* name, ObjectKind row, const char* picture, GoalKind goal) {
  npc.SetUpCharacter(name, row, 0, goal);
  npc.picture = NPC::LoadPicture(picture);
}

// The talk's end: the next speech, its goal credited; without a comic for it the character is done.
void CloseTalk(NPC& npc) {
  npc.speechNumber = 1;
  npc.CreditGoal();
  npc.questAvailable = false;
  npc.CloseStage();
}

template <class T>
void LockAll(bool locked) {
  for (const Handle<T>& one : ObjectsOnLevel<T>()) {
    if (locked) {
      Lock(*one);
    } else {
      Unlock(*one);
    }
  }
}

}  // namespace

// ---- Santa.

Santa::Santa() { SetUpTalker(*this, "npc_santa", ObjectKind::Santa, "data\\images\\NPCs\\Santa", GoalKind::TalkSanta); }

void Santa::SetUpQuest() {
  LockAll<QuestPresent>(true);
  LockAll<SantaDeer>(true);
  LockAll<Elf>(true);
  LockAll<ChristmasTree>(true);
}

void Santa::OnDialogueClosed() {
  if (speechNumber != 0) return;
  LockAll<QuestPresent>(false);
  LockAll<Elf>(false);
  CloseTalk(*this);
}

// ---- The elf.

Elf::Elf() { SetUpTalker(*this, "npc_elf", ObjectKind::Elf, "data\\images\\NPCs\\Elf", GoalKind::TalkElf); }

void Elf::OnDialogueClosed() {
  if (speechNumber != 0) return;
  CloseTalk(*this);
  GoalsPanel* goals = GoalsPanel::OfLevel();
  const Handle<GoalItem> upgraded = goals ? goals->GoalOfKind(GoalKind::UpgradeHouse42) : Handle<GoalItem>();
  if (!upgraded) return;
  upgraded->ResetProgress();
  for (const Handle<House>& house : ObjectsOnLevel<House>()) {
    if (house->type == kHouse4 && house->level == kTopLevel) upgraded->AddProgress(1, Handle<GameObject>(house));
  }
}

}  // namespace Game
