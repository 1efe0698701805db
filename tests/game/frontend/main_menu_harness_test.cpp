// The main menu in the booted game on the sample campaign: what it draws, and its exit button
// leading through the quit screen to the end of the game, which saves the profiles.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/frontend/main_menu.h"
#include "game/gui/quit_screen.h"
#include "presentation/image.h"
#include "runtime/geometry.h"
#include "tests/game/harness/game_harness.h"
#include "tests/support/test_support.h"

namespace {

using game_test::BootTo;
using game_test::DrawLog;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::IsEmpty;

// The quads of pictures whose cache name holds `part`.
std::vector<DrawLog::Quad> Of(const DrawLog& log, std::string_view part) {
  std::vector<DrawLog::Quad> found;
  for (const DrawLog::Quad& q : log.Quads()) {
    if (q.image.find(part) != std::string::npos) found.push_back(q);
  }
  return found;
}

std::vector<float> Tops(const std::vector<DrawLog::Quad>& quads) {
  std::vector<float> tops;
  for (const DrawLog::Quad& q : quads) tops.push_back(q.rect.y);
  return tops;
}

TEST_F(GameHarness, TheSampleMainMenuDrawsItsBackgroundButtonsAndGreeting) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::MainMenu)));
  Step();
  const std::vector<DrawLog::Quad> background = Of(Draws(), "mainmenu\\main_menu");
  ASSERT_FALSE(background.empty());
  EXPECT_EQ(background[0].rect.x, -171.0f) << "the wide picture from the left band";
  ASSERT_NE(background[0].picture, nullptr);
  EXPECT_TRUE(background[0].picture->powerOfTwo) << "a page the batch draws as one texture";
  EXPECT_EQ(Draws().Quads()[0].image, background[0].image) << "drawn first, under everything";

  // The four menu buttons' plaques centred from 280 down, 10 apart, their captions in the menu font
  // (the greeting is a blank, which draws nothing: no player yet).
  const Game::Button& play = *Game::gGame->mainMenu->playButton;
  EXPECT_EQ(play.x, static_cast<float>(NearestPixel((1024 - play.width) / 2)));
  std::vector<float> plaques;
  for (const DrawLog::Quad& q : Of(Draws(), "gui_")) {
    if (q.rect.width == play.width && q.rect.x == play.x) plaques.push_back(q.rect.y);
  }
  const float step = play.height + 10.0f;
  EXPECT_EQ(plaques, (std::vector<float>{280.0f, 280.0f + step, 280.0f + 2 * step, 280.0f + 3 * step}));
  const std::vector<float> captions = Tops(Of(Draws(), "myriadpro24regular05"));
  EXPECT_FALSE(captions.empty());
  EXPECT_TRUE(std::all_of(captions.begin(), captions.end(), [&](float y) { return y > 280 && y < 280 + 4 * step; }));
  EXPECT_EQ(Game::gGame->mainMenu->greeting->Text, u" ");
  EXPECT_EQ(Game::gGame->mainMenu->playButton->Enabled, 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(GameHarness, ExitFromTheMainMenuEndsTheGameAndTheShutDownSavesTheProfiles) {
  PutUserFile("players.xml", R"(<players currentplayer="Ann"><player name="Ann" fullscreen="0"/></players>)");
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::MainMenu)));
  Step();
  Handle<Game::MainMenu> menu = Game::gGame->mainMenu;
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->greeting->Text, u"Hello, Ann");
  EXPECT_EQ(menu->greeting->y, 708.0f);
  EXPECT_EQ(menu->playButton->Enabled, 1);
  const std::vector<float> greeting = Tops(Of(Draws(), "data\\fonts\\font.png"));
  EXPECT_FALSE(greeting.empty());
  EXPECT_TRUE(std::all_of(greeting.begin(), greeting.end(), [](float y) { return y >= 708; }));

  const Game::Button& play = *menu->playButton;  // exit lies three plaques and 30 pixels below play
  const int exitX = static_cast<int>(play.x + play.width / 2);
  const int exitY = static_cast<int>(play.y + play.height * 3.5f + 30);
  menu = nullptr;
  Move(exitX, exitY);
  Step();  // the hover pass finds the button under the pointer
  Click(exitX, exitY);
  ASSERT_TRUE(RunUntil([] { return Game::gAppState->quitRequested; }, 600, "the quit screen faded out"));
  EXPECT_TRUE(Handle<Game::QuitScreen>::DynamicCast(Game::gGame->currentScreen));
  EXPECT_TRUE(Game::GameFrame()) << "the frame routine asks the main loop to end";

  const std::filesystem::path players = std::filesystem::path(UserFolder()) / Game::kPlayersFileName;
  std::filesystem::remove(players);  // the menu saved when it was built; the shut-down saves again
  Stop();
  const std::string bytes = testing_support::ReadFile(players);
  Game::PlayersDocument saved;
  ASSERT_TRUE(Game::ReadPlayersDocument(bytes.data(), bytes.size(), "players.xml", saved));
  ASSERT_EQ(saved.players.Count(), 1);
  EXPECT_EQ(saved.players[0]->name, u"Ann");
  EXPECT_EQ(saved.current, saved.players[0]);
}

// A player with a profile: the key on the full start screen, then one click on Play, the pointer
// having come there with no move the game saw (it rested on the start screen's corner last; the
// window system need not report a move before a press). The press is where the pointer is.
TEST_F(GameHarness, TheFirstClickOnPlayAfterTheStartScreenOpensTheMap) {
  PutUserFile("players.xml", R"(<players currentplayer="Ann"><player name="Ann" fullscreen="0"/></players>)");
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  ASSERT_TRUE(RunToFullStartScreen());
  Move(20, 740);
  Key(' ');
  ASSERT_TRUE(RunUntil(
      [] { return Game::gGame->currentScreen->kind == Game::ScreenKind::MainMenu && Game::gGame->fade < 0.0f; },
      120, "the main menu"));
  Step(30);
  const Game::Button& play = *Game::gGame->mainMenu->playButton;
  ASSERT_EQ(play.Enabled, 1);
  Click(static_cast<int>(play.x + play.width / 2), static_cast<int>(play.y + play.height / 2));
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::Map) << "the first click is taken";
  ASSERT_TRUE(RunUntil(
      [] { return Game::gGame->currentScreen->kind == Game::ScreenKind::Map && Game::gGame->fade < 0.0f; }, 120,
      "the world map"));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
