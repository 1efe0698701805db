// Level 15, the dam. Whenever no worker job waits or runs, the script presses the first of these
// that can be reached and takes a click: a character with something to say (the second warden
// also while his silver is asked for, though he shows no marker for it), an unread waymark (not
// the old landmark stone), the blighted wheat field once it opens, the holes in the dam, the snake
// altar once its quest is passed, the statue's ten pieces and the stone pillar. A gem that a
// warden hands out is picked up as soon as it shows, and every speech is skipped by its button.
// So the fat men get their feast, the holes are stopped and the flood drains, which opens the way
// east through the ridge to the wardens: the warden, then the second warden (who opens his wheat
// field), the druid's healing cast, the two wardens again (a green gem, then the second warden's
// price in silver and a yellow gem), the third warden and the woodman, the two waymarks, the
// altar, and south of the road the statue's pieces carried home and the pillar mended.
#include <vector>

#include "game/app/goal_kind.h"
#include "game/characters/npc.h"
#include "game/characters/npc_dialog.h"
#include "game/characters/wardens.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/snake_altar.h"
#include "game/objects/statue_fragment.h"
#include "game/objects/stone_pillar.h"
#include "game/objects/treasure.h"
#include "game/objects/wall_hole.h"
#include "game/objects/waymark.h"
#include "game/objects/wheat_field.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

namespace {

// Whether the level's goal of `kind` can be served now (the goals panel lists it open).
bool GoalListedOpen(Game::GoalKind kind) {
  Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel();
  return goals && Game::GoalOpen(goals->GoalOfKind(kind));
}

}  // namespace

bool CampaignPlayer::PlayLevel15(Game::Level& level) {
  const auto busy = [&] { return !level.workerTasks->queue.IsEmpty() || !level.workerTasks->inProgress.IsEmpty(); };
  // Asked anew each time: the characters' wishes change with every talk.
  const auto targets = [&] {
    std::vector<Game::MapObject*> found;
    for (Game::NPC* character : game_test::ObjectsOn<Game::NPC>(level)) {
      const bool asksSilver = dynamic_cast<Game::Warden2*>(character) && GoalListedOpen(Game::GoalKind::GiveMoneyToWarden);
      if (character->questAvailable || asksSilver) found.push_back(character);
    }
    for (Game::Waymark* mark : game_test::ObjectsOn<Game::Waymark>(level)) {
      if (mark->activation == 0.0f && !(mark->placement && mark->placement->decor)) found.push_back(mark);
    }
    for (Game::WheatField* field : game_test::ObjectsOn<Game::WheatField>(level)) found.push_back(field);
    for (Game::WallHole* hole : game_test::ObjectsOn<Game::WallHole>(level)) found.push_back(hole);
    for (Game::SnakeAltar* altar : game_test::ObjectsOn<Game::SnakeAltar>(level)) found.push_back(altar);
    for (Game::StatueFragment* piece : game_test::ObjectsOn<Game::StatueFragment>(level)) found.push_back(piece);
    for (Game::StonePillar* pillar : game_test::ObjectsOn<Game::StonePillar>(level)) found.push_back(pillar);
    return found;
  };
  for (int32_t frame = 0; frame < 24000 && !Won(level); ++frame) {
    const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(level);
    bool clicked = false;
    for (Game::TreasureGem* gem : game_test::ObjectsOn<Game::TreasureGem>(level)) {
      if (!gem->active || gem->opacity < 1.0f) continue;
      ClickOn(*gem);
      clicked = true;
      break;
    }
    if (clicked) {
    } else if (!windows.empty()) {
      if (windows[0]->Appear == 1.0f && !windows[0]->closing) ClickOn(*windows[0]->skipButton);
    } else if (!busy()) {
      for (Game::MapObject* target : targets()) {
        if (!target->acceptsInput || !target->reachable || target->workProgress >= 0.0f || !target->questPassed) continue;
        ClickOn(*target);
        break;
      }
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return Won(level);
}

}  // namespace campaign
