// The main menu: its layout with and without a player, its frame, the play and exit buttons, the
// comic pictures by the comics' flags, and the quit screen that exit's confirmation leads to.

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
#include "game/gui/message_box.h"
#include "presentation/material.h"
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

  // Play (256 x 66) at (384, 280), then profiles, mode, options, scores and exit, each 66 + 10
  // below the one before; the crest centred by its box.
  const struct Want {
    const char16_t* caption;
    float top;
  } buttons[] = {{u"button play", 280},    {u"button profiles", 356}, {u"button mode", 432},
                 {u"button options", 508}, {u"button scores", 584},   {u"button exit", 660}};
  for (size_t i = 0; i < std::size(buttons); ++i) {
    const Handle<Game::Button> button = Handle<Game::Button>::DynamicCast(menu->objects[static_cast<int32_t>(i) + 2]);
    ASSERT_TRUE(button) << i;
    EXPECT_EQ(button->Caption, buttons[i].caption) << "a key without a text shows the key";
    EXPECT_EQ((Point{button->x, button->y}), (Point{384, buttons[i].top})) << i;
  }
  EXPECT_EQ(menu->objects[2], menu->playButton);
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

// Exit asks first: its box's No leaves the menu as it was, its Yes leads to the quit screen.
TEST_F(MainMenuTest, ExitAsksFirstAndOnlyYesLeadsToTheQuitScreenWhichEndsTheGame) {
  AddPlayer(u"Ann");  // without one the first profile's dialog would take the press
  const Handle<Game::MainMenu> menu = ShowMenu();
  ASSERT_TRUE(menu);
  const auto askToLeave = [&] {
    Click({500, 680});  // the sixth button, 660 to 726
    Handle<Game::MessageBox> box = Handle<Game::MessageBox>::DynamicCast(game->focusedObject);
    EXPECT_TRUE(box && box->Opened) << "the box takes the keys";
    if (!box) return box;
    EXPECT_EQ(box->Text, u"message accept exit");
    EXPECT_EQ(box->layer, 800);
    EXPECT_GE(menu->objects.IndexOf(box), 0) << "on the menu";
    EXPECT_EQ(game->pendingScreen, ScreenId::None) << "nothing asked yet";
    for (int step = 0; step < 30; ++step) menu->Update(0.017f);  // shown: its buttons take presses
    return box;
  };
  Handle<Game::MessageBox> box = askToLeave();
  ASSERT_TRUE(box);
  Click({box->x + box->NoButton->x + 10, box->y + box->NoButton->y + 10});
  EXPECT_FALSE(box->Opened);
  EXPECT_EQ(game->pendingScreen, ScreenId::None) << "no: the menu stays";
  EXPECT_FALSE(game->focusedObject);

  box = askToLeave();
  ASSERT_TRUE(box);
  Click({box->x + box->YesButton->x + 10, box->y + box->YesButton->y + 10});
  EXPECT_EQ(game->pendingScreen, ScreenId::QuitScreen);
  EXPECT_FALSE(Game::gAppState->quitRequested);
  box = nullptr;
  StepThroughTheSwitch();
  EXPECT_TRUE(Handle<Game::QuitScreen>::DynamicCast(game->currentScreen));
  EXPECT_FALSE(Game::gAppState->quitRequested) << "the quit screen shows first";
  for (int step = 0; step < 500 && !Game::gAppState->quitRequested; ++step) game->Update(0.017f);
  EXPECT_TRUE(Game::gAppState->quitRequested) << "once it has faded out";
  sysFakeClockAdvance(17);
  EXPECT_TRUE(Game::GameFrame());
}

// The framed window about (337, 200, 350 x 540): over the background, under the buttons, with its
// light added; the fixture's pieces have sizes of their own (corners 40 x 50 and 44 x 36, shadow
// corner 30 x 32).
TEST_F(MainMenuTest, TheFrameStandsBetweenTheBackgroundAndTheButtons) {
  AddPlayer(u"Ann");
  const Handle<Game::MainMenu> menu = ShowMenu();
  ASSERT_TRUE(menu);
  ClearQuads();
  menu->Draw(*batcher);
  const auto pageOf = [](const char* name) {
    SecondRef<Image> page;
    TextureRect tex;
    FindSpriteAnimation(String(name))->GetFirstPieceImage(page, tex);
    return page.Get();
  };
  const auto drawsOf = [&](const char* name) {
    std::vector<size_t> found;
    for (size_t i = 0; i < Quads().size(); ++i) {
      if (Quads()[i].image == pageOf(name)) found.push_back(i);
    }
    return found;
  };
  const std::string folder = Game::kDialogWindowFolder;
  const std::vector<size_t> background = drawsOf("data\\images\\mainmenu\\main_menu");
  const std::vector<size_t> lights = drawsOf((folder + "dialog_corner_light").c_str());
  const std::vector<size_t> topCorners = drawsOf((folder + "dialog_corner_top").c_str());
  const std::vector<size_t> bottomCorners = drawsOf((folder + "dialog_corner_bot").c_str());
  const std::vector<size_t> shadowCorners = drawsOf((folder + "dialog_background_shadow_corner").c_str());
  const std::vector<size_t> plaques = drawsOf("data\\images\\gui\\large_menu_button\\normal");
  ASSERT_EQ(background, (std::vector<size_t>{0}));
  ASSERT_EQ(lights.size(), 4u);
  ASSERT_EQ(topCorners.size(), 2u);
  ASSERT_EQ(bottomCorners.size(), 2u);
  ASSERT_EQ(shadowCorners.size(), 4u);
  ASSERT_EQ(plaques.size(), 6u);
  EXPECT_EQ(lights[0], 1u) << "the light first, right over the background";
  EXPECT_EQ(Quads()[lights[0]].material, &Game::kAdditiveMaterial);
  EXPECT_LT(bottomCorners.back(), plaques.front()) << "the buttons over the frame";

  // A mirrored corner is drawn from its right edge, leftwards.
  const QuadRect& topLeft = Quads()[topCorners[0]].rect;
  const QuadRect& topRight = Quads()[topCorners[1]].rect;
  EXPECT_EQ((Point{topLeft.x, topLeft.y}), (Point{337, 200}));
  EXPECT_EQ((Point{topRight.x + topRight.width, topRight.y}), (Point{687 - 40, 200}));
  EXPECT_EQ(topRight.width, -40.0f);
  for (const size_t i : bottomCorners) EXPECT_EQ(Quads()[i].rect.y, 740.0f - 36.0f);
  EXPECT_EQ(Quads()[bottomCorners[0]].rect.x, 337.0f);
  const QuadRect& parchment = Quads()[shadowCorners[0]].rect;
  EXPECT_EQ((Point{parchment.x, parchment.y}), (Point{339, 202})) << "the parchment 2 pixels inside";
  EXPECT_EQ(Quads()[shadowCorners[2]].rect.y, 738.0f - 32.0f);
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
