// What a story character and its dialogue window draw, read back from the OpenGL device on the
// sample's first level: the test character (the druid's picture) with its quest marker over it, then
// its dialogue window on the sample's speech comic of the fisherman over the dimmed level.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/characters/npc_dialog.h"
#include "game/templates/editor_classes.h"
#include "game/templates/game_object_editor.h"
#include "presentation/sprite_animation.h"
#include "tests/game/characters/speaker_level.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using characters_test::Speaker;

class NpcPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(NpcPixels, TheMarkerBobsOverTheCharacterAndTheWindowShowsItsComicOverTheDimmedLevel) {
  if (IsSkipped()) return;
  LoadLevel(-3, false);
  ASSERT_TRUE(level);
  game->anm2Files.Append(String("npc_fisherman_speech_0.anm2"));
  Game::FishermanEditor kind;
  kind.name = String("Objects\\Test\\Speaker");
  kind.HotSpotX = 0.5f;
  kind.HotSpotY = 1.0f;
  Game::GameObjectEditor record;
  record.X = 330;
  record.Y = 420;
  record.objectTemplate = &kind;
  {
    Handle<Speaker> speaker = Create<Speaker>();
    speaker->objectTemplate = &kind;
    speaker->placement = &record;
    speaker->ApplyPlacement();
    level->AddObject(speaker);
    ASSERT_EQ(speaker->speechFiles.Count(), 1);

    const std::vector<uint32_t> before = LevelFrame("npc_none");
    StepLevel(40);  // the marker has faded in
    ASSERT_EQ(speaker->questMarker->Alpha, 1.0f);
    const std::vector<uint32_t> marked = LevelFrame("npc_marker");
    const Game::AnimatedInfoIcon& marker = *speaker->questMarker;
    const SpriteAnimation& box = *marker.Picture->spriteAnimation;
    // The "!"'s bar, a third down the marker: gold, where the meadow was.
    const float barX = marker.x + box.boxLeft + box.boxWidth / 2.0f;
    const float barY = marker.y + box.boxTop + box.boxHeight * 0.3f;
    const Pixel gold = PixelAt(marked, barX, barY);
    EXPECT_TRUE(Meadow(ArgbAt(before, static_cast<int>(barX), static_cast<int>(barY))));
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 150);
    EXPECT_LT(gold.b, 120);
    EXPECT_LE(marker.y + box.boxTop + box.boxHeight, speaker->y + 1.0f) << "standing on the character's top";

    ASSERT_TRUE(speaker->OpenDialogue());
    StepLevel(150);  // shown, and the first page's words revealed
    Game::NPCDialog* window = game_test::ObjectsOn<Game::NPCDialog>(*level).at(0);
    ASSERT_EQ(window->Appear, 1.0f);
    const std::vector<uint32_t> talking = LevelFrame("npc_dialogue");

    // Outside the comic the level is dimmed to half; inside, the parchment panel; the buttons in
    // its bottom right corner.
    const Pixel open = PixelAt(before, 40.0f, 650.0f), dimmed = PixelAt(talking, 40.0f, 650.0f);
    EXPECT_NEAR(dimmed.g, open.g * 128 / 255, 3);
    const Pixel parchment = PixelAt(talking, 640.0f, 430.0f);
    EXPECT_GT(parchment.r, 180);
    EXPECT_GT(parchment.r, parchment.b + 30) << "warm";
    const Game::Button& skip = *window->skipButton;
    EXPECT_FALSE(SamePixel(PixelAt(talking, skip.x + 10.0f, skip.y + skip.height / 2.0f), parchment))
        << "the skip button over the panel";
    window->Hide();
    StepLevel(30);
  }
}

}  // namespace
