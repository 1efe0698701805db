#include <vector>

#include "game/hud/map_object_tutorial.h"
#include "game/hud/tutorial_hud_tips.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The first tutorial: the welcome on the main building (any press closes it), the oak its tip
// points at felled, then the goals band, the clock and the demolition button closed as each asks,
// and a tree more whenever the worker is free, until the wood and tree goals are met.
bool CampaignPlayer::PlayLevelMinus3(Game::Level& level) {
  Game::MapObjectTutorial* welcome = AwaitTip<Game::MapObjectTutorial>(level, "the welcome");
  if (!welcome || !InFull(*welcome)) return false;
  ClickAt({700.0f, 600.0f});
  Step();
  EXPECT_TRUE(Gone(level, welcome));

  Game::MapObjectTutorial* chopTip = AwaitTip<Game::MapObjectTutorial>(level, "the tree's tip");
  if (!chopTip || !InFull(*chopTip) || !chopTip->anchor) return false;
  ClickAt(TouchPoint(*chopTip->anchor));
  Step();
  EXPECT_TRUE(Gone(level, chopTip));

  const std::vector<Game::Tree*> trees = game_test::ObjectsOn<Game::Tree>(level);
  const Game::GlobalTaskManager& jobs = *level.workerTasks;
  for (int step = 0; step < 6000 && !Won(level); ++step) {
    Game::TutorialItem* tip = ShownTip<Game::TutorialItem>(level);
    if (!tip && jobs.queue.IsEmpty() && jobs.inProgress.IsEmpty()) {
      for (Game::Tree* tree : trees) {
        if (tree->standing && tree->reachable && tree->workProgress < 0.0f) {
          ClickAt(TouchPoint(*tree));
          break;
        }
      }
    }
    if (tip && tip->visibility == 1.0f) {
      if (dynamic_cast<Game::TutorialItemGoals*>(tip)) {
        ClickAt({512.0f, Game::TutorialItemGoals::BandTop() + 8.0f});
      } else if (dynamic_cast<Game::TutorialItemTime*>(tip)) {
        ClickAt(Middle(*tip->anchor));
      } else if (dynamic_cast<Game::TutorialItemDemolition*>(tip)) {
        // The button's click goes through; a second one leaves the demolition mode again.
        ClickAt(Middle(*Hud(level).demolitionButton));
        Step();
        ClickAt(Middle(*Hud(level).demolitionButton));
      } else {
        ADD_FAILURE() << "level -3: a tip nobody expected";
        return false;
      }
      Step();
      EXPECT_TRUE(Gone(level, tip));
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return Won(level);
}

}  // namespace campaign
