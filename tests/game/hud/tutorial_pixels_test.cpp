// The HUD tips on the OpenGL device, read back over the sample's first level: the goals tip shades
// the play area above the goals band and leaves the band lit; the demolition tip leaves only its
// ring over the button lit. The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/tween_curves.h"
#include "game/hud/gui.h"
#include "game/hud/tutorial_hud_tips.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/level.h"
#include "game/templates/editor_registry.h"
#include "presentation/resource_caches.h"
#include "runtime/goal_kind_names.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using TutorialPixels = game_test::SampleGlLevel;

TEST_F(TutorialPixels, TheHudTipsShadeAllButWhatTheyPointAt) {
  if (IsSkipped()) return;
  LoadHudTexts();
  std::vector<uint32_t> plain, goals, demolition;
  Rect button{};
  float bandTop = 0.0f;
  {
    Handle<Game::Level> level = StartHudLevel(-3);
    const Handle<Game::TutorialManager> manager = Game::TutorialManager::Create();
    level->AddObject(manager);
    level->tutorial = manager;
    for (int i = 0; i < 5; ++i) level->Update(0.017f);
    plain = Frame(level, "tutorial_plain");

    const auto show = [&](Handle<Game::TutorialItem> item, const char* name) {
      manager->currentItem = item;
      manager->waiting = 0;
      manager->layer = item->layer;  // as the manager's step takes it
      for (int i = 0; i < 40; ++i) {
        item->Update(0.017f);
        level->Update(0.017f);  // the balloon's pop and place
      }
      EXPECT_TRUE(item->popUp) << name;
      std::vector<uint32_t> px = Frame(level, name);
      item->RemovePopUp();
      manager->currentItem = nullptr;
      return px;
    };
    Game::TutorialTipData tip;
    tip.important = true;
    tip.type = MetadataNative::TipKind::Goals;
    tip.text = "tutorial_goals";
    goals = show(Game::TutorialItemGoals::Make(tip), "tutorial_goals_tip");
    bandTop = Game::TutorialItemGoals::BandTop();
    tip.type = MetadataNative::TipKind::Demolition;
    tip.text = "tutorial_demolition";
    demolition = show(Game::TutorialItemDemolition::Make(tip), "tutorial_demolition_tip");
    const auto& gui = dynamic_cast<Game::GUI&>(*level->gui);
    button = {gui.demolitionButton->x, gui.demolitionButton->y, gui.demolitionButton->width,
              gui.demolitionButton->height};
    game->levelScreen = nullptr;
    game->currentScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
  GoalKindNames.Reset();

  // How much darker a tip's frame is than the plain one at a point (summed over r, g, b).
  const auto darkening = [](const std::vector<uint32_t>& tip, const std::vector<uint32_t>& base, float x, float y) {
    const Pixel a = PixelAt(base, x, y), b = PixelAt(tip, x, y);
    return (a.r + a.g + a.b) - (b.r + b.g + b.b);
  };
  // Goals: the ground far from the balloon darkened, the band below its top edge not.
  EXPECT_GT(darkening(goals, plain, 60.0f, 120.0f), 60);
  EXPECT_GT(darkening(goals, plain, 250.0f, 3.0f), 30) << "the resources board under the shade too";
  EXPECT_LT(std::abs(darkening(goals, plain, 60.0f, bandTop + 10.0f)), 20);
  // Demolition: the ground darkened, the button under its ring still lit.
  EXPECT_GT(darkening(demolition, plain, 60.0f, 120.0f), 60);
  const float cx = button.x + button.width / 2.0f, cy = button.y + button.height / 2.0f;
  EXPECT_LT(darkening(demolition, plain, cx, cy), 20);
}

}  // namespace
