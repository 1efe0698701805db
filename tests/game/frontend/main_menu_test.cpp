// The main menu: its layout with and without a player, the play and exit buttons, the comic
// pictures by the comics' flags, and the quit screen that exit leads to.

#include "game/frontend/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/app/settings.h"
#include "engine/platform/sys_time.h"
#include "game/app/app_state.h"
#include "game/app/game_loop.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/app/screen_registry_testing.h"
#include "game/gui/menu_comics_object.h"
#include "game/gui/quit_screen.h"
#include "game/templates/editor_registry.h"
#include "tests/game/gui/widget_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace ScreenId = Game::ScreenId;

class MainMenuTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    gFontCache->Insert(String(Game::kProfileDialogFont).ToLower(), SecondRef<BitmapFont>(GlyphFont(11, 22)));
    Game::gEditorRegistry = &registry;  // the comic pictures' templates
  }
  void TearDown() override {
    WidgetTest::TearDown();
    Game::gEditorRegistry = nullptr;
  }
  // The main menu made current by the screen switch.
  Handle<Game::MainMenu> ShowMenu() {
    EXPECT_TRUE(game->ChangeScreen(ScreenId::MainMenu));
    screen = game->currentScreen;
    Handle<Game::MainMenu> menu = Handle<Game::MainMenu>::DynamicCast(screen);
    EXPECT_TRUE(menu);
    if (menu) menu->Update(0.017f);
    return menu;
  }
  void AddPlayer(std::u16string_view name) {
    Handle<Game::Player> player = Game::Player::Create();
    player->name = WString(name);
    game->players.Append(player);
    game->currentPlayer = player;
  }
  // Steps the game until the screen switch has run, at most one fade.
  void StepThroughTheSwitch() {
    for (int step = 0; step < 30 && game->pendingScreen != ScreenId::None; ++step) game->Update(0.017f);
  }
  static std::filesystem::path PlayersFile() { return std::filesystem::path(appGetUserFolder()) / Game::kPlayersFileName; }

  Game::EditorRegistry registry;
};

TEST_F(MainMenuTest, WithoutAPlayerTheGreetingIsOneSpaceAndPlayIsDisabled) {
  const Handle<Game::MainMenu> menu = ShowMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(game->mainMenu, menu);
  EXPECT_EQ(menu->greeting->Text, u" ");
  EXPECT_EQ((Point{menu->greeting->x, menu->greeting->y}), (Point{509, 708})) << "(1024 - 6) / 2, rounded down";
  EXPECT_EQ(menu->playButton->Enabled, 0);
  EXPECT_FALSE(std::filesystem::exists(PlayersFile())) << "no player, no comics, nothing saved";

  // Play (256 x 66) at (384, 280), profiles, scores and exit each 66 + 10 below the one before; the
  // crest centred by its box.
  const Handle<Game::Button> profiles = Handle<Game::Button>::DynamicCast(menu->objects[3]);
  const Handle<Game::Button> scores = Handle<Game::Button>::DynamicCast(menu->objects[4]);
  const Handle<Game::Button> exit = Handle<Game::Button>::DynamicCast(menu->objects[5]);
  ASSERT_TRUE(profiles && scores && exit);
  EXPECT_EQ(exit->Caption, u"button exit") << "a key without a text shows the key";
  EXPECT_EQ(scores->Caption, u"button scores");
  EXPECT_EQ((Point{menu->playButton->x, menu->playButton->y}), (Point{384, 280}));
  EXPECT_EQ((Point{profiles->x, profiles->y}), (Point{384, 356}));
  EXPECT_EQ((Point{scores->x, scores->y}), (Point{384, 432}));
  EXPECT_EQ((Point{exit->x, exit->y}), (Point{384, 508}));
  EXPECT_EQ(menu->objects[1]->x, 212.0f) << "(1024 - 580) / 2 minus the box's left of 10";

  Click({500, 300});
  EXPECT_EQ(game->fade, -1.0f) << "a disabled play button asks for nothing";
  EXPECT_EQ(game->pendingScreen, ScreenId::None);
}

TEST_F(MainMenuTest, APlayerIsGreetedAndPlayGoesToTheMap) {
  Game::ScopedScreenMaker plainMap(Game::ScreenKind::Map, nullptr);  // no map pictures here
  AddPlayer(u"Ann");
  const Handle<Game::MainMenu> menu = ShowMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->greeting->Text, u"hello player Ann");
  EXPECT_EQ(menu->greeting->width, 152.0f) << "fourteen 10-pixel glyphs and two blanks";
  EXPECT_EQ((Point{menu->greeting->x, menu->greeting->y}), (Point{436, 708}));
  EXPECT_EQ(menu->playButton->Enabled, 1);
  EXPECT_EQ(menu->playButton->Caption, u"button play");
  EXPECT_EQ(menu->playButton->Font, GetFont(Game::kMenuCaptionFont));

  Click({500, 300});
  EXPECT_EQ(game->fade, 0.0f);
  EXPECT_EQ(game->pendingScreen, ScreenId::Map);
  EXPECT_FALSE(game->mainMenu) << "the menu is no longer the live one";
  StepThroughTheSwitch();
  EXPECT_EQ(game->currentScreen->kind, Game::ScreenKind::Map);

  game->currentPlayer = nullptr;  // and play follows the player at the next update
  const Handle<Game::MainMenu> again = ShowMenu();
  EXPECT_EQ(again->playButton->Enabled, 0);
}

TEST_F(MainMenuTest, ExitLeadsToTheQuitScreenWhichEndsTheGame) {
  AddPlayer(u"Ann");  // without one the first profile's dialog would take the press
  const Handle<Game::MainMenu> menu = ShowMenu();
  ASSERT_TRUE(menu);
  Click({500, 530});
  EXPECT_EQ(game->pendingScreen, ScreenId::QuitScreen);
  EXPECT_FALSE(Game::gAppState->quitRequested);
  StepThroughTheSwitch();
  EXPECT_TRUE(Handle<Game::QuitScreen>::DynamicCast(game->currentScreen));
  EXPECT_FALSE(Game::gAppState->quitRequested) << "the quit screen shows first";
  for (int step = 0; step < 500 && !Game::gAppState->quitRequested; ++step) game->Update(0.017f);
  EXPECT_TRUE(Game::gAppState->quitRequested) << "once it has faded out";
  sysFakeClockAdvance(17);
  EXPECT_TRUE(Game::GameFrame());
}

// Comic slot s gets a picture of kind s - 1: unlocked once reached and shown, revealed (and marked
// as shown) when reached since, locked otherwise; a rebuild replaces the pictures.
TEST_F(MainMenuTest, EachComicGetsAPictureByItsFlagsAndNewOnesAreRevealedMarkedAndSaved) {
  AddPlayer(u"Ann");
  const Handle<Game::PlayerStats> stats = game->currentPlayer->GetCurrentStats();
  stats->comicsUnlocked.At(0) = 1;
  stats->comicsFirstShown.At(0) = 1;
  stats->comicsUnlocked.At(2) = 1;
  stats->comicsFirstShown.At(3) = 1;  // shown once, yet not unlocked in this mode: locked
  const Handle<Game::MainMenu> menu = ShowMenu();
  ASSERT_TRUE(menu);
  struct Want {
    int32_t screen;
    uint8_t unlocked, revealing;
  };
  const Want wanted[] = {{4001, 1, 0}, {4002, 0, 0}, {4003, 1, 1}, {4004, 0, 0}, {4005, 0, 0}, {4006, 0, 0}};
  const auto comics = [&] {
    std::vector<Handle<Game::MenuComicsObject>> found;
    for (const Handle<Game::GameObject>& object : menu->objects) {
      if (auto comic = Handle<Game::MenuComicsObject>::DynamicCast(object)) found.push_back(comic);
    }
    return found;
  };
  std::vector<Handle<Game::MenuComicsObject>> shown = comics();
  ASSERT_EQ(shown.size(), 6u);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i]->comicScreen, wanted[i].screen) << "slot " << i;
    EXPECT_EQ(shown[i]->unlocked, wanted[i].unlocked) << "slot " << i;
    EXPECT_EQ(shown[i]->revealing, wanted[i].revealing) << "slot " << i;
  }
  EXPECT_FLOAT_EQ(shown[2]->imageAlpha, 0.25f * 0.017f) << "the reveal starts from nothing (one update in)";
  EXPECT_EQ(stats->comicsFirstShown.At(2), 1);
  for (int32_t slot : {1, 4, 5}) EXPECT_EQ(stats->comicsFirstShown.At(slot), 0) << slot;
  ASSERT_TRUE(std::filesystem::exists(PlayersFile()));

  std::filesystem::remove(PlayersFile());
  stats->comicsUnlocked.At(4) = 1;
  menu->RebuildComicsObjects(false);
  const std::vector<Handle<Game::MenuComicsObject>> again = comics();
  ASSERT_EQ(again.size(), 6u) << "the old pictures are gone";
  EXPECT_NE(again[0], shown[0]);
  EXPECT_EQ(again[2]->revealing, 0) << "revealed once only";
  EXPECT_EQ(again[4]->revealing, 1);
  EXPECT_EQ(stats->comicsFirstShown.At(4), 1);
  EXPECT_FALSE(std::filesystem::exists(PlayersFile())) << "saved only with the flag";
}

}  // namespace
