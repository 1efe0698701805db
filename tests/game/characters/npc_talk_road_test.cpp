// A story character on the sample's first level, played as a player plays it: the level's file
// places the test character (speaker_level.h) on a template of its own, the game boots, the player
// clicks the character, a worker walks to it and talks, the dialogue window plays the sample's
// speech comic of the fisherman over the dimmed, stopped level, and "skip" closes it. Then the
// level is left with a window open, and nothing of it stays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/object_factory_testing.h"
#include "game/app/screen_id.h"
#include "game/characters/npc_dialog.h"
#include "game/level/level.h"
#include "game/level/level_hooks_testing.h"
#include "tests/game/characters/speaker_level.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using characters_test::Speaker;
using game_test::BootTo;
using game_test::SampleKit;
using game_test::SampleTree;
using testing::IsEmpty;

constexpr int32_t kSpeakerX = 380, kSpeakerY = 400;

// Level -3 as the sample lays it out (its main building and tutorial zones), with a character on
// the grass west of the river, made from a template the level's file brings: its feet (the hot
// spot) at the bottom middle of its picture, its door 20 to the left of its feet.
SampleTree WithSpeaker() {
  const std::string layout =
      "<editors>"
      "<editor name=\"Objects\\Test\\Speaker\" type=\"31\" hotspotx=\"0,5\" hotspoty=\"1\">"
      "<enterpoint x=\"-20\" y=\"70\" orientation=\"2\"/></editor>"
      "<editor name=\"Levels\\level_-3\" type=\"1\">" +
      objects_test::Placement("Objects\\MainBuilding", 170, 250) +
      "<editor name=\"Objects\\Tutorial\\Tutorial_Zone\" type=\"3\" x=\"240\" y=\"300\" order=\"2\"/>"
      "<editor name=\"Objects\\Tutorial\\Tutorial_Zone\" type=\"3\" x=\"420\" y=\"330\" order=\"1\"/>" +
      objects_test::Placement("Objects\\Test\\Speaker", kSpeakerX, kSpeakerY) + "</editor></editors>";
  return SampleKit::FullSample().File("Data\\settings\\Levels\\level_-3.bin", layout);
}

class NpcTalkRoad : public game_test::GameHarness {
 protected:
  NpcTalkRoad()
      : speakers_(Game::TypeId::FishermanEditor,
                  &Game::MakeFromLayout<Speaker, Game::FishermanEditor, Game::kArgs[31]>) {}

  static Game::Level* PlayedLevel() { return Game::Level::Played(); }
  static Speaker* TheSpeaker() {
    Game::Level* level = PlayedLevel();
    const std::vector<Speaker*> found = level ? game_test::ObjectsOn<Speaker>(*level) : std::vector<Speaker*>{};
    return found.size() == 1 ? found[0] : nullptr;
  }
  static Game::NPCDialog* Window() {
    Game::Level* level = PlayedLevel();
    const std::vector<Game::NPCDialog*> found =
        level ? game_test::ObjectsOn<Game::NPCDialog>(*level) : std::vector<Game::NPCDialog*>{};
    return found.empty() ? nullptr : found[0];
  }
  void ClickOn(const Game::GameObject& object) {
    const int x = static_cast<int>(object.x + object.width / 2), y = static_cast<int>(object.y + object.height / 2);
    Move(x, y);
    Click(x, y);
  }
  // Whether a quad of the last frame darkens the whole wide screen at half the window's appearance.
  bool BackdropDrawn() const {
    for (const game_test::DrawLog::Quad& quad : Draws().Quads()) {
      if (quad.rect.x == -171.0f && quad.rect.width == 1366.0f && quad.rect.height == 768.0f && quad.colour.r == 0 &&
          quad.colour.a == 127) {
        return true;
      }
    }
    return false;
  }

 private:
  Game::ScopedObjectClass speakers_;
  const Game::WithoutSetUpChecks standIn_{&Game::LevelHooks::CheckSetUp, nullptr};  // no trees for its goal
};

TEST_F(NpcTalkRoad, AClickSendsAWorkerWhoTalksAndTheWindowStopsTheLevelUntilSkipped) {
  ASSERT_NO_FATAL_FAILURE(Boot(WithSpeaker(), BootTo::Level(-3)));
  Game::Level* level = PlayedLevel();
  ASSERT_NE(level, nullptr);
  Speaker* speaker = TheSpeaker();
  ASSERT_NE(speaker, nullptr) << "the level's file placed it";
  EXPECT_EQ(speaker->setUps, 1) << "the level's set-up step";
  EXPECT_EQ(speaker->placement->X, kSpeakerX);
  ASSERT_TRUE(RunUntil([&] { return speaker->questMarker->Alpha == 1.0f; }, 60, "the marker"));

  ClickOn(*speaker);
  EXPECT_EQ(speaker->workProgress, 0.0f) << "ordered";
  ASSERT_EQ(level->workerTasks->queue.Count(), 1);
  const Handle<Game::GlobalTask> job = level->workerTasks->queue[0];
  ASSERT_TRUE(RunUntil([&] { return speaker->talkStarts > 0; }, 600, "the worker's walk"));
  ASSERT_EQ(job->assignedWorkers.Count(), 1);
  const Game::Human& worker = *job->assignedWorkers[0];
  EXPECT_EQ(worker.currentAnimation, *worker.animations.Find("talk"));
  ASSERT_TRUE(RunUntil([] { return Window() && Window()->Appear == 1.0f; }, 200, "the window"));

  // Over the dimmed level, which stands still.
  EXPECT_EQ(level->paused, 1);
  EXPECT_TRUE(BackdropDrawn());
  EXPECT_EQ(Window()->npc, Handle<Game::NPC>::FromIndexCounted(speaker->selfIndex));
  const float timer = level->levelTime;
  const Point at{worker.x, worker.y};
  Step(30);
  EXPECT_EQ(level->levelTime, timer);
  EXPECT_EQ(worker.x, at.x);
  EXPECT_EQ(worker.y, at.y);
  EXPECT_GT(Window()->comic->currentTime, 0.5f) << "the comic plays";

  const Game::Button& skip = *Window()->skipButton;
  Move(static_cast<int>(skip.x + skip.width / 2), static_cast<int>(skip.y + skip.height / 2));
  Click(static_cast<int>(skip.x + skip.width / 2), static_cast<int>(skip.y + skip.height / 2));
  Step();
  EXPECT_EQ(speaker->closes, 1);
  EXPECT_EQ(level->paused, 0);
  ASSERT_TRUE(RunUntil([] { return Window() == nullptr; }, 60, "the window's fade"));
  Step(10);
  EXPECT_GT(level->levelTime, timer) << "the clock runs again";
  EXPECT_EQ(speaker->closes, 1);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(NpcTalkRoad, LeavingTheLevelWithTheWindowOpenLetsGoOfItAllAndHoldsNoSound) {
  ASSERT_NO_FATAL_FAILURE(Boot(WithSpeaker(), BootTo::Screen(Game::ScreenId::Map)));
  const int32_t before = HandleTable::liveCount;
  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase - 3);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && TheSpeaker(); }, 60, "the level"));
  TheSpeaker()->OnPress({}, 0);
  ASSERT_TRUE(RunUntil([] { return Window() != nullptr; }, 600, "the window"));
  ASSERT_EQ(PlayedLevel()->paused, 1);

  Game::gGame->RequestScreen(Game::ScreenId::Map);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the map"));
  EXPECT_FALSE(Game::gGame->levelScreen);
  EXPECT_EQ(HandleTable::liveCount, before) << "the window, the character and its marker are gone";
  EXPECT_TRUE(Game::gGame->ambientSound->heldObjectSounds.IsEmpty());
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
