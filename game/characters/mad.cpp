/*
 * Opens two comics in a fixed order, with speechNumber as the only state and the completed spider
 * goal as the cue for the second.
 */
#include "game/characters/mad.h"

#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/characters/scene_script.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"

namespace Game {

KQ_OBJECT_CLASS(MadEditor, Mad);

namespace {

constexpr const char* kPicture = "data\\images\\NPCs\\mad";

// A level without the panel or the goal counts as not done, so the second comic does not open
// there.
bool SpiderDrivenAway() {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  const Handle<GoalItem> goal = goals ? goals->GoalOfKind(GoalKind::DriveAwaySpider) : Handle<GoalItem>();
  return goal && goal->IsCompleted();
}

}  // namespace

Mad::Mad() {
  nameKey = String("npc_mad");
  infoKey = nameKey;
  objectInfo = SheetRow(ObjectKind::Warden);
  speechNumber = 0;
  picture = Animation::MakeFromCString(kPicture);
  Lock(*this);
}

void Mad::Update(float dt) {
  NPC::Update(dt);
  // The number goes up whatever becomes of the comic, so each one is tried once.
  if (speechNumber == 0 && LevelTimePast(kComicDelay)) {
    OpenSceneComic(kFirstComic);
    speechNumber = 1;
  }
  if (speechNumber == 1 && SpiderDrivenAway()) {
    OpenSceneComic(kSecondComic);
    speechNumber = 2;
  }
}

}  // namespace Game
