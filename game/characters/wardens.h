#pragma once
// The story characters from the warden to the woodman (game/characters/npc.h for what they share):
// each is made by the factory for its type id without arguments and runs its quest over
// `speechNumber` (the stage).
//
//   class             key                  row            goal              picture (data\images\NPCs\)
//   Warden            "npc_warden"         "warden"       SpeakWithWarden   Warden
//   Warden2           "npc_warden2"        "warden2"      SpeakWithWarden   Warden2
//   Warden3           "npc_warden3"        "warden"       SpeakWithWarden   Warden3
//   WardenDruid       "npc_warden_druid"   "warden druid" SpeakWithWarden   DruidWarden (druids cast)
//   WinterGatekeeper  "npc_guard"          "warden"       SpeakWithWarden   guard
//   WinterMiner       "npc_winter_miner"   "winter miner" TalkMiner         WinterMiner
//   WinterWarden      "npc_winter_warden"  "warden"       SpeakWithWarden   WinterWarden (WinterWarden10)
//   Woodman           "npc_woodman"        "woodman"      TalkWoodman       Woodman\seat
//
// Their stages, each talk crediting the stage's goal (from the main building where noted):
//   Warden       0 -talk (main building)-> 0 locked -RestoreWheatField done-> 1 unlocked, goal
//                SpeakWithWarden2 -talk (main building)-> 2, a green gem. The wheat field saved
//                before his first talk: that talk, at stage 1, counts SpeakWithWarden as well
//   Warden2      locks every wheat field at set-up; 0 -talk-> 1 wheat fields unlocked
//                -RestoreWheatField done-> 2, goal SpeakWithWarden2 -talk-> 3, its row "greedy
//                warden2", goal GiveMoneyToWarden, no marker -talk-> 4, a yellow gem
//   Warden3      0 -talk-> 1
//   WardenDruid  disables every forest restorator at set-up; 0 -cast-> 0 locked, the magic acorns
//                released one after another (the first after 1 s, each next 5 to 10 s later)
//                -CollectAcorns done-> 1 unlocked, goal SpeakWithWarden2 -cast-> 2 locked, every
//                restorator enabled
//   WinterGatekeeper  0 -talk (main building)-> 0 locked; as soon as UpgradeHouse52 is completed,
//                talked to or not: a key, stage 1. His first talk credits, at whichever stage
//   WinterMiner  holds every stone pit unusable and locks every quest tool at set-up; 0 -talk-> 1
//                tools unlocked -FindTools done-> 2, goal TalkMinerComplete -talk-> 3, stone pits
//                usable again
//   WinterWarden 0 -talk (main building)-> 1; on level 27 it starts at 10 (its own picture) and
//                10 -talk-> 11
//   Woodman      0 -talk-> 1
// After each talk a character without a comic for its next stage locks itself for good. The
// warden and the warden druid are drawn at 0.85 of their size about their hot spot.
//
// Main thread only.

#include <cstdint>

#include "game/characters/npc.h"

class QuadBatcher;

namespace Game {

class Warden final : public NPC {
 public:
  static constexpr float kScale = 0.85f;
  Warden();
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OnDialogueClosed() override;

  bool talkedTo = false;  // a talk has been held
};

class Warden2 final : public NPC {
 public:
  Warden2();
  void SetUpQuest() override;
  void Update(float dt) override;
  void OnDialogueClosed() override;
};

class Warden3 final : public NPC {
 public:
  Warden3();
  void OnDialogueClosed() override;
};

class WardenDruid final : public NPC {
 public:
  static constexpr float kFirstFall = 1.0f;  // seconds until the first acorn falls
  static constexpr float kFallGapMin = 5.0f, kFallGapMax = 10.0f;
  WardenDruid();
  void SetUpQuest() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OnDialogueClosed() override;
};

class WinterGatekeeper final : public NPC {
 public:
  WinterGatekeeper();
  void Update(float dt) override;
  void OnDialogueClosed() override;

  bool talkedTo = false;  // his one talk that credits the goal has been held
};

class WinterMiner final : public NPC {
 public:
  WinterMiner();
  void SetUpQuest() override;
  void Update(float dt) override;
  void OnDialogueClosed() override;
};

class WinterWarden final : public NPC {
 public:
  static constexpr int32_t kWinterLevel = 27;  // where it starts at stage 10
  WinterWarden();
  void OnDialogueClosed() override;
};

class Woodman final : public NPC {
 public:
  Woodman();
  void OnDialogueClosed() override;
};

}  // namespace Game
