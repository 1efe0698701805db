// The sample's main building with its flag, a worker carrying in front of it and the prints of its
// feet on the sample's first level, through the OpenGL device, read back. The frame is left in
// test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/worker.h"
#include "game/buildings/main_building.h"
#include "game/effects/foot_print.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using WorkerPixels = game_test::SampleGlGame;

TEST_F(WorkerPixels, TheMainBuildingUnderItsFlagAWorkerInFrontAndItsPrints) {
  if (IsSkipped()) return;
  Game::EditorRegistry registry;
  Game::gEditorRegistry = &registry;
  registry.LoadFile("Data\\settings\\objects.bin");  // the building's door, the worker's feet
  LoadGlobalMetadata();                               // the building's picture
  Game::InstallAnimationFollower();
  {
    Handle<Game::Level> level = Create<Game::Level>(-3);
    level->ground = Game::Animation::MakeFromCString("data\\images\\levels\\level_-3\\ground");
    game->currentScreen = level;
    game->levelScreen = level;
    Game::GameObjectEditor placement;
    placement.X = 170;
    placement.Y = 250;
    Handle<Game::MainBuilding> building = Create<Game::MainBuilding>(
        Game::GetOrCreateEditor<Game::MainBuildingEditor>("Objects\\MainBuilding"), &placement);
    level->AddObject(building);
    ASSERT_EQ(building->residents.Count(), 1) << "inside, not drawn";

    // A worker carrying east, its feet at (420, 450), and the prints it left on its way.
    Handle<Game::Worker> worker = Game::Worker::Create();
    worker->SetPosition({420.0f - 64.0f, 450.0f - 96.0f});
    worker->outside = 1;
    worker->direction = 2;
    worker->currentAnimation = worker->carryAnimation;
    worker->currentAnimation->Advance(2, 0.1f);
    level->AddObject(worker);
    std::vector<Handle<Game::FootPrint>> prints;
    for (int i = 0; i < 4; ++i) {
      const Point at{320.0f - 64.0f + 22.0f * static_cast<float>(i), 450.0f - 96.0f};
      prints.push_back(Game::FootPrint::Create(i % 2 == 0 ? 3 : -3, at, worker->GetHotSpotOffset()));
    }
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;

    const std::vector<uint32_t> px = Frame(level, "worker_and_main_building");
    // The building's walls and roof stand where its picture is, on its foot line at y 370.
    int built = 0;
    for (int y = 260; y < 365; y += 5) {
      for (int x = 180; x < 320; x += 5) built += Meadow(ArgbAt(px, x, y)) ? 0 : 1;
    }
    EXPECT_GT(built, 400) << "the building fills its picture";
    EXPECT_TRUE(Meadow(ArgbAt(px, 250, 395))) << "the meadow before its door";
    // The flag over the lean-to: cloth between the building's corner and 60 pixels above it.
    int flag = 0;
    for (int y = 195; y < 260; y += 2) {
      for (int x = 160; x < 250; x += 2) flag += Meadow(ArgbAt(px, x, y)) ? 0 : 1;
    }
    EXPECT_GT(flag, 30) << "the flag";
    // The worker's blue tunic above its feet, the prints in the grass behind it.
    const uint32_t tunic = ArgbAt(px, 420, 428);
    EXPECT_GT(Blue(tunic), Red(tunic) + 60) << "the worker's tunic";
    // The prints, bluish grey at most 80 % opaque (made for snow), against the same meadow without them.
    for (const Handle<Game::FootPrint>& print : prints) level->RemoveObject(print);
    const std::vector<uint32_t> bare = Frame(level, "worker_and_main_building_no_prints");
    int printed = 0, bluer = 0, paler = 0;
    for (int y = 440; y < 460; ++y) {
      for (int x = 300; x < 400; ++x) {
        const uint32_t with = ArgbAt(px, x, y), without = ArgbAt(bare, x, y);
        if (with == without) continue;
        ++printed;
        bluer += Blue(with) - Blue(without);
        paler += Green(without) - Green(with);
      }
    }
    EXPECT_GT(printed, 40) << "four prints";
    EXPECT_GT(bluer, 10 * printed) << "bluish";
    EXPECT_GT(paler, 5 * printed) << "grey on the grass";
    game->currentScreen = nullptr;
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
