#pragma once
// What the time panel and the level-completed dialog tests share: the full sample booted to level
// -3 (limits 60, 90 and 120 s; hardcore 45, 70 and 100 s), a current player in a chosen mode, and
// a HUD that hands out a time panel of the test's making (the level's own HUD is kept for the
// stock). The tests step the panel, the dialog and the stars themselves with fixed 1/60 s steps,
// so that only what they step moves; the level's own step is not run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/player.h"
#include "game/hud/time_panel.h"
#include "game/level/goals_panel.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "runtime/handle_table.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace level_end_test {

// The level's HUD, with a time panel besides.
class PanelHud final : public Game::GameObject, public Game::HudServices {
 public:
  Game::ValueObject* Counter(Game::ResourceKind kind) override { return Real()->Counter(kind); }
  bool DemolitionMode() override { return false; }
  void Refresh() override { Real()->Refresh(); }
  Game::TimePanelServices* Timer() override { return panel.Get(); }
  void ReleaseReferences() override {
    real = nullptr;
    panel = nullptr;
  }

  Game::HudServices* Real() { return dynamic_cast<Game::HudServices*>(real.Get()); }

  Handle<Game::GameObject> real;
  Handle<Game::TimePanel> panel;
};

class LevelEndTest : public game_test::GameHarness {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // Boots to level -3 with a current player in `mode`, the level's timer at `levelTime`.
  void BootLevel(Game::GameMode mode = Game::GameMode::Normal, float levelTime = 0.0f) {
    ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Level(-3)));
    level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
    ASSERT_NE(level, nullptr);
    // The HUD's own time panel leaves: each test makes its panel in the mode it plays.
    if (Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel()) level->RemoveObject(goals->timePanel);
    const Handle<Game::Player> player = Game::Player::Create();
    player->name = WString(u"Ann");
    player->selectedMode = mode;
    Game::gGame->players.Append(player);
    Game::gGame->currentPlayer = player;
    level->levelTime = levelTime;
    level->timerRunning = true;
  }

  // A time panel on the level, reached through the level's HUD.
  Game::TimePanel& MakePanel() {
    const Handle<PanelHud> hud = Create<PanelHud>();
    hud->real = level->gui;
    hud->panel = Create<Game::TimePanel>(Game::gGame->levelScreen);
    level->gui = hud;
    level->AddObject(hud->panel);
    return *hud->panel;
  }

  // The sounds of that name started so far (nothing is pruned while the game is not stepped).
  static int Plays(const char* name) {
    return game_test::Plays(name);
  }

  // The objects of class T on the level, in the order they joined it.
  template <class T>
  std::vector<T*> OnLevel() const {
    return game_test::ObjectsOn<T>(*level);
  }

  // Steps every object on the level once, as the level's step would (without its timer).
  void StepObjects(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      for (int32_t k = 0; k < level->objects.Count(); ++k) {
        const Handle<Game::GameObject> object = level->objects[k];
        if (object) object->Update(kDt);
      }
    }
  }

  Game::Level* level = nullptr;
};

}  // namespace level_end_test
