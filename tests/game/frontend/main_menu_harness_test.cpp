// The main menu in the booted game on the sample campaign: a first profile, what the menu draws,
// its mode and options dialogs, play over the map into level 1's briefing and the level, and its
// exit button leading through its confirmation and the quit screen to the end of the game, which
// saves the profiles.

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
#include "game/frontend/briefing_screen.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/map.h"
#include "game/gui/message_box.h"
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

class MenuGame : public GameHarness {
 protected:
  // The centre of a control (of a dialog at `offset`), hovered for a step first, as the pointer
  // gets there.
  void ClickOn(const Game::GameObject& object, Point offset = {}) {
    const int x = static_cast<int>(offset.x + object.x + object.width / 2);
    const int y = static_cast<int>(offset.y + object.y + object.height / 2);
    Move(x, y);
    Step();
    Click(x, y);
  }
};

// The texts of the labels on a screen, in its objects' order.
std::vector<std::u16string> LabelTexts(const Game::GameScreen& screen) {
  std::vector<std::u16string> texts;
  for (const Handle<Game::GameObject>& object : screen.objects) {
    if (const Handle<Game::Label> label = Handle<Game::Label>::DynamicCast(object)) texts.push_back(label->Text.Std());
  }
  return texts;
}

// A first run: the new profile's dialog, then the mode dialog it opens; closed, the menu greets
// the new player over its six buttons, whose mode and options open their dialogs, one each.
TEST_F(MenuGame, AFirstProfileThenTheMenusModeAndOptionsDialogs) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::MainMenu)));
  Step();  // the first profile's dialog takes the keys
  Type(u"Ann");
  Key(13);
  Handle<Game::MainMenu> menu = Game::gGame->mainMenu;
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->modeDialog && menu->modeDialog->Opened) << "the mode is asked next";
  Key(27);  // closed as it stands
  Step(30);
  EXPECT_FALSE(menu->modeDialog->Opened);
  EXPECT_EQ(menu->greeting->Text, u"Hello, Ann");
  std::vector<Handle<Game::Button>> buttons;
  for (const Handle<Game::GameObject>& object : menu->objects) {
    if (Handle<Game::Button> button = Handle<Game::Button>::DynamicCast(object)) buttons.push_back(button);
  }
  std::vector<std::u16string> captions;
  for (const Handle<Game::Button>& button : buttons) captions.push_back(button->Caption.Std());
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"Play", u"Profiles", u"Mode", u"Options", u"Scores", u"Exit"}));
  ASSERT_EQ(buttons.size(), 6u);

  const Game::ModeDialog* mode = menu->modeDialog.Get();
  ClickOn(*buttons[2]);
  EXPECT_EQ(menu->modeDialog.Get(), mode) << "shown again, not made again";
  EXPECT_TRUE(mode->Opened);
  Key(27);
  Step(30);
  EXPECT_FALSE(menu->optionsDialog);
  ClickOn(*buttons[3]);
  ASSERT_TRUE(menu->optionsDialog);
  const Game::OptionsDialog* options = menu->optionsDialog.Get();
  EXPECT_TRUE(options->Opened);
  EXPECT_EQ(Game::gGame->focusedObject.Get(), options);
  Key(27);
  Step(30);
  EXPECT_FALSE(options->Opened);
  ClickOn(*buttons[3]);
  EXPECT_EQ(menu->optionsDialog.Get(), options) << "the options pressed twice: one dialog";
  EXPECT_TRUE(options->Opened);
  buttons.clear();
  menu = nullptr;
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// From the menu over the map to level 1's briefing: its header, its goals (the food goal waits on
// the wood goal, so only the wood goal is listed), a press before the bar is full that does
// nothing, and a key after it that starts the level.
TEST_F(MenuGame, PlayLeadsOverTheMapToLevel1sBriefingWhichStartsIt) {
  PutUserFile("players.xml", R"(<players currentplayer="Ann"><player name="Ann" selectedmode="1">)"
                             R"(<normalstats level_rating_0="3" level_rating_1="3" level_rating_2="3" )"
                             R"(level_rating_3="0"/></player></players>)");
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::MainMenu)));
  const auto reach = [this](Game::ScreenKind kind, const char* what) {
    return RunUntil([&] { return Game::gGame->currentScreen->kind == kind && Game::gGame->fade < 0.0f; }, 300, what);
  };
  Step();
  ClickOn(*Game::gGame->mainMenu->playButton);
  ASSERT_TRUE(reach(Game::ScreenKind::Map, "the world map"));
  Handle<Game::Map> map = Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(map && map->points[3]);
  ClickOn(*map->points[3]);
  EXPECT_EQ(map->selectedLevel, 1);
  ClickOn(*map->startButton);
  map = nullptr;
  ASSERT_TRUE(reach(Game::ScreenKind::Briefing, "the briefing"));
  Handle<Game::BriefingScreen> briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(briefing);
  EXPECT_EQ(briefing->level, 1);
  EXPECT_TRUE(briefing->levelPicture);
  // In draw order: the description's layer, 620, puts it last.
  EXPECT_EQ(LabelTexts(*briefing), (std::vector<std::u16string>{
                                       u"Chapter 1 - Level 1", u"Nets on the lake", u"Goals", u"Gather wood (45)",
                                       u"The lake is full of fish and the woods are full of timber. Gather wood, then "
                                       u"set the fishing nets and feed your people."}));
  EXPECT_EQ(briefing->tokenPositions.Count(), 1);

  ASSERT_LT(briefing->progress, 0.5f);
  Click(512, 400);
  Step();
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None) << "the bar is not full yet";
  ASSERT_TRUE(RunUntil([&] { return briefing->bar->Progress >= 1.0f; }, 400, "a full bar"));
  briefing = nullptr;
  Key(' ');
  EXPECT_EQ(Game::gGame->pendingScreen, 101) << "level 1's screen";
  ASSERT_TRUE(reach(Game::ScreenKind::Level, "level 1"));
  EXPECT_THAT(LogErrors(), IsEmpty());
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

  // The six menu buttons' plaques centred from 280 down, 10 apart, the last one ending above the
  // greeting at 708; their captions in the menu font (the greeting is a blank, which draws
  // nothing: no player yet).
  const Game::Button& play = *Game::gGame->mainMenu->playButton;
  EXPECT_EQ(play.x, static_cast<float>(NearestPixel((1024 - play.width) / 2)));
  std::vector<float> plaques;
  for (const DrawLog::Quad& q : Of(Draws(), "gui_")) {
    if (q.rect.width == play.width && q.rect.x == play.x) plaques.push_back(q.rect.y);
  }
  const float step = play.height + 10.0f;
  ASSERT_EQ(plaques.size(), 6u);
  for (size_t i = 0; i < plaques.size(); ++i) EXPECT_EQ(plaques[i], 280.0f + static_cast<float>(i) * step) << i;
  EXPECT_LE(plaques.back() + play.height, 708.0f);
  const std::vector<float> captions = Tops(Of(Draws(), "myriadpro24regular05"));
  EXPECT_FALSE(captions.empty());
  EXPECT_TRUE(std::all_of(captions.begin(), captions.end(), [&](float y) { return y > 280 && y < 280 + 6 * step; }));
  EXPECT_EQ(Game::gGame->mainMenu->greeting->Text, u" ");
  EXPECT_EQ(Game::gGame->mainMenu->playButton->Enabled, 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(MenuGame, ExitFromTheMainMenuEndsTheGameAndTheShutDownSavesTheProfiles) {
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

  const Game::Button& play = *menu->playButton;  // exit lies five plaques and 50 pixels below play
  const int exitX = static_cast<int>(play.x + play.width / 2);
  const int exitY = static_cast<int>(play.y + play.height * 5.5f + 50);
  Move(exitX, exitY);
  Step();  // the hover pass finds the button under the pointer
  Click(exitX, exitY);
  Handle<Game::MessageBox> box = Handle<Game::MessageBox>::DynamicCast(Game::gGame->focusedObject);
  ASSERT_TRUE(box) << "exit asks first";
  EXPECT_EQ(box->Text, u"Leave the game?");
  menu = nullptr;
  Step(30);  // the box fades in
  ClickOn(*box->YesButton, {box->x, box->y});
  box = nullptr;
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
