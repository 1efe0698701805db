// A druid of the sample casting on the sample's first level, through the OpenGL device, read back:
// the robed figure and the spell's glow over it. The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/actors/druid.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/task.h"
#include "game/level/level.h"
#include "game/templates/editor_registry.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using DruidPixels = game_test::SampleGlGame;

TEST_F(DruidPixels, ACastingDruidUnderItsSpellsGlow) {
  if (IsSkipped()) return;
  Game::EditorRegistry registry;
  Game::gEditorRegistry = &registry;
  registry.LoadFile("Data\\settings\\objects.bin");  // the druid's feet
  {
    Handle<Game::Level> level = Create<Game::Level>(-3);
    level->ground = Game::Animation::MakeFromCString("data\\images\\levels\\level_-3\\ground");
    game->currentScreen = level;
    game->levelScreen = level;

    // A druid facing the viewer, its feet at (420, 450), at the first frame of a cast.
    Handle<Game::Druid> druid = Game::Druid::Create({});
    druid->SetPosition({420.0f - 64.0f, 450.0f - 96.0f});
    druid->outside = 1;
    const Handle<Game::ActiveObject> owner = Handle<Game::ActiveObject>::FromIndexCounted(druid->selfIndex);
    Handle<Game::Task> task = Game::MakeStepTask(owner);
    task->steps.Append(Game::MakeCastTask(owner, 5.0f, 1));
    druid->runningTasks.Append(task);
    druid->currentStep = task->steps[0];
    druid->currentAnimation = *druid->animations.Find(String("cast"));
    druid->currentAnimation->Advance(4, 0.01f);
    druid->magicAnimation->Advance(4, 0.01f);
    level->AddObject(druid);
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;

    const std::vector<uint32_t> px = Frame(level, "druid_casting");
    // The robe: dark, no meadow, from the feet up to the shoulders.
    int robe = 0;
    for (int y = 410; y < 445; y += 2) {
      for (int x = 410; x < 430; x += 2) robe += Meadow(ArgbAt(px, x, y)) ? 0 : 1;
    }
    EXPECT_GT(robe, 150) << "the robe";

    // The glow about the staff's head, up and to the right of the head: lighter and greener than
    // the same place without the spell.
    druid->runningTasks.Clear();
    druid->currentStep = nullptr;
    const std::vector<uint32_t> bare = Frame(level, "druid_casting_no_spell");
    int glowing = 0, lighter = 0;
    for (int y = 370; y < 420; ++y) {
      for (int x = 400; x < 460; ++x) {
        const uint32_t with = ArgbAt(px, x, y), without = ArgbAt(bare, x, y);
        if (with == without) continue;
        ++glowing;
        lighter += Green(with) - Green(without);
      }
    }
    EXPECT_GT(glowing, 100) << "the spell's glow";
    EXPECT_GT(lighter, 10 * glowing) << "green light";
    game->currentScreen = nullptr;
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
