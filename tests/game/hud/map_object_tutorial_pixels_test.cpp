// The map object tip on the OpenGL device, read back over the sample's tutorial level: the level is
// shaded but for the spotlight round the object, and the balloon stands above it. The frame is left
// in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/tween_curves.h"
#include "game/hud/gui.h"
#include "game/hud/map_object_tutorial.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/level.h"
#include "game/templates/editor_registry.h"
#include "presentation/resource_caches.h"
#include "runtime/goal_kind_names.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using MapObjectTipPixels = game_test::SampleGlLevel;

// An object of the map that draws nothing: the ground shows where it stands.
class Spot final : public Game::MapObject {
 public:
  void Update(float) override {}
  void Draw(QuadBatcher&) override {}
};

TEST_F(MapObjectTipPixels, TheLevelIsShadedButForTheSpotlightOnTheObject) {
  if (IsSkipped()) return;
  LoadHudTexts();
  std::vector<uint32_t> plain, shown;
  float balloonBottom = 0.0f;
  const Rect object{460.0f, 380.0f, 64.0f, 48.0f};
  {
    Handle<Game::Level> level = StartHudLevel(-3);
    const Handle<Game::TutorialManager> manager = Game::TutorialManager::Create();
    level->AddObject(manager);
    level->tutorial = manager;
    const Handle<Spot> spot = Create<Spot>();
    spot->x = object.x;
    spot->y = object.y;
    spot->width = object.width;
    spot->height = object.height;
    level->AddObject(spot);
    for (int i = 0; i < 5; ++i) level->Update(0.017f);
    plain = Frame(level, "map_object_tip_plain");

    Game::TutorialTipData tip;
    tip.important = true;
    tip.type = MetadataNative::TipKind::Info;
    tip.text = "tutorial_welcome";
    const Handle<Game::TutorialItem> item = Game::MapObjectTutorial::Make(tip, spot);
    manager->currentItem = item;
    manager->waiting = 0;
    manager->layer = item->layer;
    for (int i = 0; i < 60; ++i) {
      item->Update(0.017f);
      level->Update(0.017f);
    }
    ASSERT_TRUE(item->popUp);
    balloonBottom = item->popUp->AnimY.target + item->popUp->AnimHeight.target;
    shown = Frame(level, "map_object_tip");
    item->RemovePopUp();
    manager->currentItem = nullptr;
    game->levelScreen = nullptr;
    game->currentScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
  GoalKindNames.Reset();

  const auto darkening = [&](float x, float y) {
    const Pixel a = PixelAt(plain, x, y), b = PixelAt(shown, x, y);
    return (a.r + a.g + a.b) - (b.r + b.g + b.b);
  };
  EXPECT_GT(darkening(60.0f, 700.0f), 60) << "the level far from the object";
  // The light reaches up over the object from its selection ring (here on its centre): the middle
  // of the light circle stands 40 pixels above the ring's.
  EXPECT_LT(darkening(object.x + object.width / 2.0f, object.y + object.height / 2.0f - 40.0f), 20) << "the spotlight";
  EXPECT_LT(balloonBottom, object.y) << "the balloon above the object";
}

}  // namespace
