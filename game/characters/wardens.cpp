#include "game/characters/wardens.h"

#include <utility>

#include "game/actors/level_map.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/buildings/stone_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/forest_restorator.h"
#include "game/objects/magic_acorn.h"
#include "game/objects/quest_tool.h"
#include "game/objects/treasure.h"
#include "game/objects/wheat_field.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/geometry.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(WardenEditor, Warden);
KQ_OBJECT_CLASS(Warden2Editor, Warden2);
KQ_OBJECT_CLASS(Warden3Editor, Warden3);
KQ_OBJECT_CLASS(WardenDruidEditor, WardenDruid);
KQ_OBJECT_CLASS(WinterGatekeeperEditor, WinterGatekeeper);
KQ_OBJECT_CLASS(WinterMinerEditor, WinterMiner);
KQ_OBJECT_CLASS(WinterWardenEditor, WinterWarden);
KQ_OBJECT_CLASS(WoodmanEditor, Woodman);

namespace {

struct Role {
  const char* nameKey;
  ObjectKind row;
  GoalKind goal;
  const char* picture;
};

// The usual set-up (NPC::SetUpCharacter) with the role's picture.
void SetUp(NPC& npc, const Role& role, int32_t speech = 0) {
  npc.SetUpCharacter(role.nameKey, role.row, speech, role.goal);
  npc.picture = NPC::LoadPicture(role.picture);
}

Handle<GameObject> Self(const NPC& npc) { return Handle<GameObject>::FromIndexCounted(npc.selfIndex); }

// The stage's goal one further from the level's main building; then the character lets it go.
void CreditFromMainBuilding(NPC& npc) {
  if (npc.goalItem) npc.goalItem->AddProgressFromMainBuilding(1);
  npc.goalItem = nullptr;
}

// The level's goal of that kind one further from the main building (nothing when the level lacks it).
void CreditFromMainBuilding(GoalKind kind) {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  if (const Handle<GoalItem> goal = goals ? goals->GoalOfKind(kind) : Handle<GoalItem>()) {
    goal->AddProgressFromMainBuilding(1);
  }
}

// The stage wait: at that stage, once the goal is completed, the next stage's comic, goal and marker.
bool WaitFor(NPC& npc, int32_t stage, GoalKind done, GoalKind next) {
  if (npc.speechNumber != stage) return false;
  if (!NPC::GoalCompleted(done)) return false;
  ++npc.speechNumber;
  npc.LoadSpeech();
  npc.NextGoal(next);
  npc.questAvailable = true;
  return true;
}

// The character at `scale` of its size about its hot spot.
void DrawScaled(NPC& npc, QuadBatcher& batcher, float scale) {
  const Point hotSpot = npc.GetHotSpotOffset();
  const Matrix3 about = Matrix3::AboutPoint(Matrix3::Scaling(scale), {npc.x + hotSpot.x, npc.y + hotSpot.y});
  const Matrix3 saved = batcher.projection;
  about.Multiply(saved, batcher.projection);
  npc.NPC::Draw(batcher);
  batcher.projection = saved;
}

// A step that the data can refuse (a reward's picture, a row the sheet lacks): refused, the
// character goes on without it (logged).
template <class Step>
void OrWithout(const NPC& npc, const char* what, Step step) {
  try {
    step();
  } catch (const TableFullError&) {
    throw;
  } catch (const GameError& error) {
    kqLogError("characters", "%s goes on without its %s: %s", npc.nameKey.CStr(), what, error.what());
  }
}

template <class T, class F>
void ForEachOnLevel(F&& step) {
  for (const Handle<T>& one : ObjectsOnLevel<T>()) step(*one);
}

}  // namespace

// ---- The warden.

Warden::Warden() {
  SetUp(*this, {"npc_warden", ObjectKind::Warden, GoalKind::SpeakWithWarden, "data\\images\\NPCs\\Warden"});
}

void Warden::Update(float dt) {
  NPC::Update(dt);
  if (WaitFor(*this, 0, GoalKind::RestoreWheatField, GoalKind::SpeakWithWarden2)) Unlock(*this);
}

void Warden::Draw(QuadBatcher& batcher) { DrawScaled(*this, batcher, kScale); }

void Warden::OnDialogueClosed() {
  if (speechNumber == 0) {
    CreditFromMainBuilding(*this);
    Lock(*this);
    questAvailable = false;
  } else if (speechNumber == 1) {
    // The wheat field saved before his first talk: that talk counts for his first goal as well.
    if (!talkedTo) CreditFromMainBuilding(GoalKind::SpeakWithWarden);
    speechNumber = 2;
    CreditFromMainBuilding(*this);
    OrWithout(*this, "green gem", [&] { TreasureGem::Create(Self(*this), 0, 0.0f); });
    questAvailable = false;
  }
  talkedTo = true;
  CloseStage();
}

// ---- The second warden.

Warden2::Warden2() {
  SetUp(*this, {"npc_warden2", ObjectKind::Warden2, GoalKind::SpeakWithWarden, "data\\images\\NPCs\\Warden2"});
}

void Warden2::SetUpQuest() {
  ForEachOnLevel<WheatField>([](WheatField& field) { Lock(field); });
}

void Warden2::Update(float dt) {
  NPC::Update(dt);
  WaitFor(*this, 1, GoalKind::RestoreWheatField, GoalKind::SpeakWithWarden2);
}

void Warden2::OnDialogueClosed() {
  switch (speechNumber) {
    case 0:
      speechNumber = 1;
      CreditGoal();
      ForEachOnLevel<WheatField>([](WheatField& field) { Unlock(field); });
      questAvailable = false;
      break;
    case 2:
      CreditGoal();
      speechNumber = 3;
      OrWithout(*this, "greedy warden2 row", [&] { objectInfo = SheetRow(ObjectKind::GreedyWarden2); });
      NextGoal(GoalKind::GiveMoneyToWarden);
      questAvailable = false;
      break;
    case 3:
      CreditGoal();
      OrWithout(*this, "yellow gem", [&] { TreasureGem::Create(Self(*this), 1, 0.0f); });
      speechNumber = 4;
      break;
    default:
      break;
  }
  CloseStage();
}

// ---- The third warden.

Warden3::Warden3() {
  SetUp(*this, {"npc_warden3", ObjectKind::Warden, GoalKind::SpeakWithWarden, "data\\images\\NPCs\\Warden3"});
}

void Warden3::OnDialogueClosed() {
  if (speechNumber == 0) {
    speechNumber = 1;
    CreditGoal();
    questAvailable = false;
  }
  CloseStage();
}

// ---- The druid warden.

WardenDruid::WardenDruid() {
  SetUp(*this,
        {"npc_warden_druid", ObjectKind::WardenDruid, GoalKind::SpeakWithWarden, "data\\images\\NPCs\\DruidWarden"});
  druidJob = 1;
}

void WardenDruid::SetUpQuest() {
  ForEachOnLevel<ForestRestorator>([](ForestRestorator& stone) { stone.activatable = 0; });
}

void WardenDruid::Update(float dt) {
  NPC::Update(dt);
  if (WaitFor(*this, 0, GoalKind::CollectAcorns, GoalKind::SpeakWithWarden2)) Unlock(*this);
}

void WardenDruid::Draw(QuadBatcher& batcher) { DrawScaled(*this, batcher, Warden::kScale); }

void WardenDruid::OnDialogueClosed() {
  if (speechNumber == 0) {
    CreditGoal();
    float delay = kFirstFall;
    ForEachOnLevel<MagicAcorn>([&](MagicAcorn& acorn) {
      acorn.released = 1;
      acorn.flightTime = delay;
      delay += RandomFloat(kFallGapMin, kFallGapMax);
    });
    Lock(*this);
    questAvailable = false;
  } else if (speechNumber == 1) {
    ForEachOnLevel<ForestRestorator>([](ForestRestorator& stone) { stone.activatable = 1; });
    CreditGoal();
    speechNumber = 2;
    Lock(*this);
    questAvailable = false;
  }
  CloseStage();
}

// ---- The winter gatekeeper.

WinterGatekeeper::WinterGatekeeper() {
  SetUp(*this, {"npc_guard", ObjectKind::Warden, GoalKind::SpeakWithWarden, "data\\images\\NPCs\\guard"});
}

void WinterGatekeeper::Update(float dt) {
  NPC::Update(dt);
  if (speechNumber != 0) return;
  if (!GoalCompleted(GoalKind::UpgradeHouse52)) return;
  OrWithout(*this, "key", [&] { TreasureKey::Create(Self(*this)); });
  speechNumber = 1;
  LoadSpeech();
}

void WinterGatekeeper::OnDialogueClosed() {
  // His first talk counts whether the key came before it or not: a player who upgraded the houses
  // first must still be able to speak with him for the goal.
  if (!talkedTo) {
    talkedTo = true;
    CreditFromMainBuilding(*this);
    questAvailable = false;
    Lock(*this);
  }
  CloseStage();
}

// ---- The winter miner.

WinterMiner::WinterMiner() {
  SetUp(*this,
        {"npc_winter_miner", ObjectKind::WinterMiner, GoalKind::TalkMiner, "data\\images\\NPCs\\WinterMiner"});
}

void WinterMiner::SetUpQuest() {
  ForEachOnLevel<QuestTool>([](QuestTool& tool) { Lock(tool); });
}

void WinterMiner::Update(float dt) {
  NPC::Update(dt);
  // The pits stay held until the last talk, those built during the level as well.
  if (speechNumber < 3) {
    ForEachOnLevel<StoneFactory>([](StoneFactory& pit) {
      pit.heldUnusable = 1;
      pit.usable = 0;
    });
  }
  WaitFor(*this, 1, GoalKind::FindTools, GoalKind::TalkMinerComplete);
}

void WinterMiner::OnDialogueClosed() {
  if (speechNumber == 0) {
    CreditGoal();
    speechNumber = 1;
    ForEachOnLevel<QuestTool>([](QuestTool& tool) { Unlock(tool); });
    questAvailable = false;
  } else if (speechNumber == 2) {
    CreditGoal();
    speechNumber = 3;
    ForEachOnLevel<StoneFactory>([](StoneFactory& pit) { pit.heldUnusable = 0; });
    questAvailable = false;
  }
  CloseStage();
}

// ---- The winter warden.

namespace {
bool OnWinterLevel() {
  LevelServices* level = CurrentLevel().services;
  return level && level->LevelNumber() == WinterWarden::kWinterLevel;
}
}  // namespace

WinterWarden::WinterWarden() {
  const bool winter = OnWinterLevel();
  SetUp(*this,
        {"npc_winter_warden", ObjectKind::Warden, GoalKind::SpeakWithWarden,
         winter ? "data\\images\\NPCs\\WinterWarden10" : "data\\images\\NPCs\\WinterWarden"},
        winter ? 10 : 0);
}

void WinterWarden::OnDialogueClosed() {
  if (speechNumber == 0 || speechNumber == 10) {
    ++speechNumber;
    CreditFromMainBuilding(*this);
    questAvailable = false;
  }
  CloseStage();
}

// ---- The woodman.

Woodman::Woodman() {
  SetUp(*this, {"npc_woodman", ObjectKind::Woodman, GoalKind::TalkWoodman, "data\\images\\NPCs\\Woodman\\seat"});
}

void Woodman::OnDialogueClosed() {
  if (speechNumber == 0) {
    CreditGoal();
    speechNumber = 1;
    questAvailable = false;
  }
  CloseStage();
}

}  // namespace Game
