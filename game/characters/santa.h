#pragma once
// Santa (Game::Santa, type 80, "Objects\NPC\Santa") and his elf (Game::Elf, type 81,
// "Objects\NPC\Elf"): the story characters of the new-year level (npc.h). Each is talked to once.
//
//          name key      row      picture                  goal
//   Santa  "npc_santa"   "santa"  "data\images\NPCs\Santa"  "talk santa" (87)
//   elf    "npc_elf"     "elf"    "data\images\NPCs\Elf"    "talk elf" (88)
//
// - Santa's set-up locks every present (Game::QuestPresent), deer (Game::SantaDeer), elf and
//   Christmas tree (Game::ChristmasTree) of the level. His talk (speech 0) credits his goal and
//   unlocks the presents and the elves; the deer and the trees stay locked until their own goals
//   open them.
// - The elf's talk (speech 0) credits its goal, then counts the goal "upgrade house42" (47) afresh:
//   reset, and one for every house of the fourth type ("house4") at level 3, the house the
//   contributor.
// - After the talk the speech moves to 1; a character with no comic for it is done and locks itself.
//
// Main thread only.

#include "game/characters/npc.h"

namespace Game {

class Santa final : public NPC {
 public:
  Santa();
  ~Santa() override = default;

  void SetUpQuest() override;
  void OnDialogueClosed() override;
};

class Elf final : public NPC {
 public:
  Elf();
  ~Elf() override = default;

  void OnDialogueClosed() override;
};

}  // namespace Game
