// The story characters on their sample levels, read back from the OpenGL device: the forest druid,
// his apprentice and the swamp druid on level 12, the fisherman on level 14, the fat men's feast,
// the three wardens and the woodman on level 15 and the vendor on level 17. Each draws its figure
// where it stands (the frames are left in test_output/ to be looked at).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/characters/npc.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class StoryCharactersPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(StoryCharactersPixels, EachCharacterOfTheSampleLevelsDrawsItsFigureWhereItStands) {
  if (IsSkipped()) return;
  const struct {
    int32_t level;
    std::vector<const char*> keys;
  } levels[] = {
      {12, {"npc_druid", "npc_druid_apprentice", "npc_druid"}},
      {14, {"npc_fisherman"}},
      {15, {"npc_fatmen", "npc_warden", "npc_warden2", "npc_warden3", "npc_woodman"}},
      {17, {"npc_vendor"}},
  };
  for (const auto& c : levels) {
    SCOPED_TRACE(c.level);
    LoadLevel(c.level, false);
    ASSERT_TRUE(level);
    StepLevel(30);
    const std::vector<Game::NPC*> characters = game_test::ObjectsOn<Game::NPC>(*level);
    ASSERT_EQ(characters.size(), c.keys.size());
    std::vector<Handle<Game::Animation>> pictures;
    for (size_t i = 0; i < characters.size(); ++i) {
      EXPECT_EQ(characters[i]->nameKey, String(c.keys[i]));
      pictures.push_back(characters[i]->picture);
    }
    const std::vector<uint32_t> with = LevelFrame("story_characters_level_" + std::to_string(c.level));
    for (Game::NPC* character : characters) character->picture = nullptr;
    const std::vector<uint32_t> without = LevelFrame("story_characters_level_" + std::to_string(c.level) + "_bare");
    for (size_t i = 0; i < characters.size(); ++i) {
      Game::NPC& character = *characters[i];
      character.picture = pictures[i];
      // The middle of its figure, a third down from its top, differs from the ground it hides.
      const float x = character.x + character.width / 2.0f, y = character.y + character.height / 3.0f;
      EXPECT_FALSE(SamePixel(PixelAt(with, x, y), PixelAt(without, x, y))) << c.keys[i];
    }
  }
}

}  // namespace
