// The standard dialogs over a test screen: the difficulty-mode dialog (layout, radio group, OK and
// Cancel on the profile), the options dialog (live volumes, the display mode on OK and Cancel, the
// tips box, the keys, what Show loads) and the pause menu (layout, pausing the level and its
// sounds, the confirmations, the options above it, its window's draw).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app_events.h"
#include "engine/app/settings.h"
#include "engine/sound/sound_lib.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/app_state.h"
#include "game/app/game_loop.h"
#include "game/app/level_services.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/gui/message_box.h"
#include "game/gui/mode_dialog.h"
#include "game/gui/options_dialog.h"
#include "game/gui/pause_menu.h"
#include "runtime/geometry.h"
#include "tests/game/gui/control_pictures.h"
#include "tests/support/test_support.h"

namespace {

using widget_test::PictureTest;
using widget_test::SeenQuad;

// Gives the four numbers as one list, so a single comparison covers a whole rectangle. For a
// dialog's child, x and y count from the dialog's corner, not from the screen's.
std::vector<float> RectOf(const Game::GameObject& o) { return {o.x, o.y, o.width, o.height}; }

// A level screen as the pause menu sees it: level 7, goals never met, no rain.
class LevelStub final : public Game::GameScreen, public Game::LevelServices {
 public:
  Game::LevelServices* AsLevel() override { return this; }
  bool GoalsMet() override { return false; }
  SoundInstance* RainSound() override { return nullptr; }
  // The restart test depends on this number: with level 7 it expects screen 107 to be requested.
  int32_t LevelNumber() override { return 7; }
};

// Counts the mode dialog's callbacks. It is a game object because the callback is bound through an
// object's selfIndex, not through a plain pointer.
class ModeWatcher final : public Game::GameObject {
 public:
  void Chosen(Handle<Game::ModeDialog>) { ++calls; }
  int calls = 0;
};

class StdDialogsTest : public PictureTest {
 protected:
  void SetUp() override {
    // The sizes written here are the source of the numbers in the layout tests. A slider is 10 +
    // 100 + 10 = 120 wide and as high as its 24-pixel knob; changing a piece moves the expected
    // rows and click points.
    WritePieces(Game::kBigCheckBoxFolder, {{"normal", 30, 30}, {"over", 30, 30}, {"checked", 20, 16}});
    WritePieces(Game::kSliderFolder, {{"slider_begin", 10, 20}, {"slider_end", 10, 20}, {"slider_empty", 100, 20},
                                      {"slider_full", 100, 12}, {"indicator", 16, 24}, {"indicator_over", 16, 24}});
    PictureTest::SetUp();
    // The font goes into the cache under its lower-case name, before a test makes a dialog. Its
    // fixed 14 x 28 glyphs make the title's size predictable.
    gFontCache->Insert(String(Game::kTitleFont).ToLower(), SecondRef<BitmapFont>(GlyphFont(14, 28)));
    Game::gAppState->modeApplied = true;  // the display mode started: changes wait for a frame
    player = Game::Player::Create();
    player->name = WString(u"Ann");
    // The profile has to be in the list as well as current: the tests read the saved file back and
    // look for it at players[0].
    game->players.Append(player);
    game->currentPlayer = player;
  }

  // Clicks the centre of a dialog's child.
  void ClickChild(const Game::Dialog& dialog, const Game::Control& child) {
    // Adds the dialog's corner because child positions are relative to it. The pause menu's first
    // button, at 384,330 and 256 x 66 in a menu at 0,0, is clicked at 512,363.
    Click({dialog.x + child.x + child.width / 2, dialog.y + child.y + child.height / 2});
  }
  // Sends the key in as a window message, so the game's own routing picks the receiver. The tests
  // use 27 for Escape and 13 for Enter.
  static void Key(int32_t key) { Game::OnWindowMessage(appevent::kPress, key, 0); }
  static std::filesystem::path PlayersFile() { return std::filesystem::path(appGetUserFolder()) / Game::kPlayersFileName; }
  // Parses the file on disk instead of looking at the player in memory, so a check on the result
  // shows that OK really wrote the profile.
  Game::PlayersDocument Saved() {
    const std::string bytes = testing_support::ReadFile(PlayersFile());
    Game::PlayersDocument saved;
    EXPECT_TRUE(Game::ReadPlayersDocument(bytes.data(), bytes.size(), "players.xml", saved));
    return saved;
  }
  // The order is relax, normal, hardcore, so {0, 1, 0} means that normal alone is checked.
  std::vector<uint8_t> Checked(const Game::ModeDialog& d) {
    return {d.RelaxBox->Checked, d.NormalBox->Checked, d.HardcoreBox->Checked};
  }

  // The same object as the game's current player. Keeping a handle here lets a test clear
  // currentPlayer and still see whether the profile was changed.
  Handle<Game::Player> player;
};

// ---- Mode dialog.

TEST_F(StdDialogsTest, TheModeDialogPlacesItsBoxesAndWrapsTheLowerDescriptionsAtTheRelaxOnesWidth) {
  const Handle<Game::ModeDialog> d = Game::ModeDialog::Create();
  // Centred on the 1024 x 768 view: (1024 - 600) / 2 = 212 and (768 - 300) / 2 = 234. The dialog
  // has not been shown, so Create alone must do the layout.
  EXPECT_EQ(RectOf(*d), (std::vector<float>{212, 234, 600, 300}));
  EXPECT_EQ(d->isModal, 1);
  EXPECT_EQ(d->RelaxBox->y, 50);
  EXPECT_EQ(d->NormalBox->y, 100);
  EXPECT_EQ(d->HardcoreBox->y, 150);
  for (const auto& box : {d->RelaxBox, d->NormalBox, d->HardcoreBox}) EXPECT_EQ(box->x, 50);
  // "mode relax description relax mode": 29 glyphs of 10 and 4 blanks of 6 in one line of 314.
  EXPECT_EQ(d->RelaxLabel->width, 314);
  for (const auto& label : {d->NormalLabel, d->HardcoreLabel}) {
    EXPECT_LE(label->width, 314);
    EXPECT_EQ(label->height, 40) << "longer than 314: two lines";
    EXPECT_EQ(label->x, d->RelaxBox->width + 100);
  }
  // For a box 30 high this gives (30 - 20) / 2 + 50 = 55.
  EXPECT_EQ(d->RelaxLabel->y, (d->RelaxBox->height - 20) * 0.5f + 50) << "centred on its box";
  EXPECT_EQ((Point{d->OkButton->x, d->OkButton->y}), (Point{50, 225}));
  EXPECT_EQ((Point{d->CancelButton->x, d->CancelButton->y}), (Point{400, 225}));
  EXPECT_EQ(Checked(*d), (std::vector<uint8_t>{0, 1, 0})) << "the profile's normal mode";
}

TEST_F(StdDialogsTest, TheModeBoxesActAsOneGroupAndOkStoresTheModeCancelAndEscapeLeaveIt) {
  const Handle<ModeWatcher> watcher = Create<ModeWatcher>();
  const Handle<Game::ModeDialog> d = Game::ModeDialog::Create();
  d->OnModeChosen = MethodCallback::Bind(watcher->selfIndex, &ModeWatcher::Chosen);
  screen->AddObject(d);
  d->Show();
  // Runs a whole second before the first click, to get the dialog's opening out of the way.
  screen->Update(1.0f);
  ClickChild(*d, *d->HardcoreBox);
  EXPECT_EQ(Checked(*d), (std::vector<uint8_t>{0, 0, 1})) << "an unchecked box: checked alone";
  ClickChild(*d, *d->HardcoreBox);
  EXPECT_EQ(Checked(*d), (std::vector<uint8_t>{0, 0, 1})) << "the checked box stays checked";

  // Makes the boxes differ from the profile before Escape. Without this click the profile would
  // still say Normal even if Escape stored the checked box.
  ClickChild(*d, *d->RelaxBox);
  Key(27);
  EXPECT_FALSE(d->Opened);
  EXPECT_EQ(player->selectedMode, Game::GameMode::Normal) << "Escape leaves the profile";
  d->Show();
  EXPECT_EQ(Checked(*d), (std::vector<uint8_t>{0, 1, 0})) << "Show checks the profile's mode again";
  ClickChild(*d, *d->RelaxBox);
  ClickChild(*d, *d->CancelButton);
  EXPECT_EQ(player->selectedMode, Game::GameMode::Normal);
  EXPECT_EQ(watcher->calls, 0);
  // Two closings without OK have happened by now, and neither may have written the file.
  EXPECT_FALSE(std::filesystem::exists(PlayersFile()));

  d->Show();
  ClickChild(*d, *d->RelaxBox);
  Key(13);
  EXPECT_FALSE(d->Opened);
  EXPECT_EQ(player->selectedMode, Game::GameMode::Relax);
  EXPECT_EQ(watcher->calls, 1) << "the menu rebuilds its comics";
  EXPECT_EQ(Saved().players[0]->selectedMode, Game::GameMode::Relax);
}

TEST_F(StdDialogsTest, AModeOutsideTheThreeChecksNoBoxAndOkKeepsItWithoutAPlayerOkOnlyHides) {
  player->selectedMode = static_cast<Game::GameMode>(5);
  const Handle<Game::ModeDialog> d = Game::ModeDialog::Create();
  screen->AddObject(d);
  d->Show();
  EXPECT_EQ(Checked(*d), (std::vector<uint8_t>{0, 0, 0}));
  // Calls the handler with no box checked: there is no choice to store, so the unknown value 5
  // must survive instead of turning into one of the three modes.
  d->OnOk(d->OkButton);
  EXPECT_EQ(static_cast<int32_t>(player->selectedMode), 5);

  d->OkButton->Enabled = 0;
  d->Show();
  // The direct call goes past the button's own click handling, so this tests the handler's check
  // of Enabled.
  d->OnOk(d->OkButton);
  EXPECT_TRUE(d->Opened) << "a disabled OK does nothing";
  d->OkButton->Enabled = 1;

  game->currentPlayer = nullptr;
  // Hiding and showing again makes the dialog load its state with no current player. Choosing a
  // box and pressing OK must then work without a profile to write to.
  d->Hide();
  d->Show();
  d->SelectMode(d->HardcoreBox);
  d->OnOk(d->OkButton);
  EXPECT_FALSE(d->Opened);
  EXPECT_EQ(static_cast<int32_t>(player->selectedMode), 5);
}

// ---- Options dialog.

TEST_F(StdDialogsTest, TheOptionsDialogLaysOutItsRowsFromTheTitleDown) {
  const Handle<Game::OptionsDialog> d = Game::OptionsDialog::Create();
  // (1024 - 515) / 2 is 254.5, and the half pixel is dropped; (768 - 400) / 2 is 184.
  EXPECT_EQ(RectOf(*d), (std::vector<float>{254, 184, 515, 400}));
  // Title "button options": 13 glyphs of 14 and a blank of 9, 28 high; A = 28 + 20 + 30 = 78.
  const Handle<Game::Control> title = d->Children.At(0);
  EXPECT_EQ(RectOf(*title), (std::vector<float>{static_cast<float>(NearestPixel((515 - 191) * 0.5f)), 30, 191, 28}));
  // Sliders 120 x 24 at x 515 - 120 - 45; each row max(20, 24) + 20 high.
  EXPECT_EQ(RectOf(*d->EffectsSlider), (std::vector<float>{350, 78, 120, 24}));
  // One row of 24 + 20 = 44 below the first slider: 78 + 44 = 122. The next row follows at 122 +
  // 44 = 166.
  EXPECT_EQ(RectOf(*d->MusicSlider), (std::vector<float>{350, 122, 120, 24}));
  EXPECT_EQ((Point{d->FullScreenBox->x, d->FullScreenBox->y}), (Point{45, 166}));
  EXPECT_EQ((Point{d->TipsBox->x, d->TipsBox->y}), (Point{45, 216}));
  EXPECT_EQ((Point{d->OkButton->x, d->OkButton->y}), (Point{90, 286}));
  EXPECT_EQ((Point{d->CancelButton->x, d->CancelButton->y}), (Point{275, 286}));
  // SetUp does not set the volumes, so 1 and 0.5 are what Player::Create gives. The test of Cancel
  // expects to come back to these same values.
  EXPECT_EQ(d->EffectsSlider->Value, 1.0f) << "the profile's volumes";
  EXPECT_EQ(d->MusicSlider->Value, 0.5f);
}

TEST_F(StdDialogsTest, SlidersChangeTheVolumesLiveCancelRestoresTheProfilesAndOkStoresThem) {
  const Handle<Game::OptionsDialog> d = Game::OptionsDialog::Create();
  screen->AddObject(d);
  d->Show();
  screen->Update(1.0f);
  // Turns a value into a click point: the track starts 10 pixels in, behind the left cap, is 100
  // pixels long, and 12 is half the slider's height. Value 0.25 on the effects slider is x 254 +
  // 350 + 10 + 25 = 639, y 184 + 78 + 12 = 274.
  const auto pressAt = [&](const Game::Slider& s, float value) {
    Click({d->x + s.x + 10 + value * 100, d->y + s.y + 12});
  };
  pressAt(*d->EffectsSlider, 0.25f);
  pressAt(*d->MusicSlider, 0.75f);
  EXPECT_FLOAT_EQ(gSoundManager->effectsVolume, 0.25f);
  // Checks the sound library too, not just the manager's field. Group 0 carries the effects and
  // group 1 the music.
  EXPECT_FLOAT_EQ(sndGetGroupVolume(0), 0.25f);
  EXPECT_FLOAT_EQ(gSoundManager->musicVolume, 0.75f);
  EXPECT_FLOAT_EQ(sndGetGroupVolume(1), 0.75f);
  Key(27);
  EXPECT_FALSE(d->Opened) << "Escape is Cancel";
  EXPECT_FLOAT_EQ(gSoundManager->effectsVolume, 1.0f);
  EXPECT_FLOAT_EQ(sndGetGroupVolume(1), 0.5f);
  EXPECT_FLOAT_EQ(player->musicVolume, 0.5f);

  d->Show();
  EXPECT_FLOAT_EQ(d->EffectsSlider->Value, 1.0f) << "Show reloads the profile";
  pressAt(*d->EffectsSlider, 0.25f);
  ClickChild(*d, *d->TipsBox);
  EXPECT_TRUE(player->showTips) << "the tips box waits for OK";
  Key(13);
  EXPECT_FALSE(d->Opened) << "Enter is OK";
  EXPECT_FLOAT_EQ(player->effectsVolume, 0.25f);
  EXPECT_FALSE(player->showTips);
  const Game::PlayersDocument saved = Saved();
  EXPECT_FLOAT_EQ(saved.players[0]->effectsVolume, 0.25f);
  EXPECT_FALSE(saved.players[0]->showTips);

  // Both values lie outside the range, one on each side. The sliders then keep what they held: 0.5
  // from the last Show and 0.25 from the press. The 0.25 shows that no default is put in, as that
  // would be 1 or 0.
  player->musicVolume = 1.5f;
  player->effectsVolume = -0.5f;
  d->Show();
  EXPECT_FLOAT_EQ(d->MusicSlider->Value, 0.5f) << "a volume outside 0..1 is not loaded";
  EXPECT_FLOAT_EQ(d->EffectsSlider->Value, 0.25f);
}

TEST_F(StdDialogsTest, TheFullScreenBoxSwitchesTheModeAtOnceAndOkOrCancelSettleIt) {
  // The running mode and the profile start out equal, so each later difference comes from the
  // dialog.
  Game::gAppState->fullScreen = true;
  player->fullScreen = true;
  const Handle<Game::OptionsDialog> d = Game::OptionsDialog::Create();
  screen->AddObject(d);
  d->Show();
  screen->Update(1.0f);
  EXPECT_EQ(d->FullScreenBox->Checked, 1);

  ClickChild(*d, *d->FullScreenBox);
  EXPECT_FALSE(Game::gAppState->fullScreen) << "switched at the toggle";
  // The change is just requested here, since SetUp marked the mode as applied. No frame runs in
  // this test, so it calls OnFullScreenOption itself where the game would.
  EXPECT_TRUE(Game::gAppState->modeChangePending);
  ClickChild(*d, *d->FullScreenBox);
  EXPECT_TRUE(Game::gAppState->fullScreen);
  // Two toggles have led back to full screen, the mode in the profile, so this OK has no mode
  // change to settle.
  d->OnOk(d->OkButton);
  EXPECT_EQ(d->Appear, 1.0f) << "the stored mode did not change: the dialog fades";
  EXPECT_TRUE(player->fullScreen);

  // Lets the fade-out from OK run to its end before the dialog is shown again.
  screen->Update(1.0f);
  d->Show();
  screen->Update(1.0f);
  ClickChild(*d, *d->FullScreenBox);
  // The next frame applies the change and the game keeps the mode in the profile at once.
  game->OnFullScreenOption(false);
  EXPECT_FALSE(player->fullScreen);
  // By now the profile says windowed, so Cancel cannot take the old mode from there. It has to use
  // the mode remembered at Show, which was full screen.
  d->OnCancel(d->CancelButton);
  EXPECT_TRUE(Game::gAppState->fullScreen) << "Cancel switched back to the mode the dialog was shown in";
  EXPECT_EQ(d->Appear, 0.0f) << "vanished while the mode changes";
  game->OnFullScreenOption(true);  // the next frame

  d->Show();
  screen->Update(1.0f);
  ClickChild(*d, *d->FullScreenBox);
  // This time OK comes before any frame has applied the switch, so OK itself must put the new mode
  // into the profile and the file.
  d->OnOk(d->OkButton);
  EXPECT_EQ(d->Appear, 0.0f);
  EXPECT_FALSE(player->fullScreen);
  EXPECT_FALSE(Saved().players[0]->fullScreen);
}

// ---- Pause menu.

class PauseMenuTest : public StdDialogsTest {
 protected:
  void SetUp() override {
    StdDialogsTest::SetUp();
    level = Create<LevelStub>();
    // The level takes the place of the fixture's plain screen, so inherited helpers act on it. It
    // is also set as current screen and as level screen before the menu is made.
    screen = level;
    game->currentScreen = level;
    game->levelScreen = level;
    if (!game->ambientSound) game->ambientSound = Game::AmbientSoundManager::Create();
    menu = Game::PauseMenu::Create();
    level->AddObject(menu);
  }
  void TearDown() override {
    // The fixture's own handles are let go first, the menu before its level, and then the base
    // class takes the game down.
    menu = nullptr;
    level = nullptr;
    StdDialogsTest::TearDown();
  }
  // Listed from top to bottom. The tables of captions and delays in the tests rely on this order.
  std::vector<Handle<Game::AnimatedButton>> Buttons() const {
    return {menu->ContinueButton, menu->RestartButton, menu->OptionsButton, menu->MapButton};
  }
  void Open() {
    menu->Show();
    // One second outlasts the longest button delay of 0.4 s, so the buttons have come up before a
    // test clicks them or looks at the drawing.
    level->Update(1.0f);
  }
  // An open message box holds the focus, which is how it is found. If something else has the focus
  // the cast gives an empty handle, so callers assert on it first.
  Handle<Game::MessageBox> TopBox() const {
    return Handle<Game::MessageBox>::DynamicCast(game->focusedObject);
  }

  Handle<LevelStub> level;
  Handle<Game::PauseMenu> menu;
};

TEST_F(PauseMenuTest, TheMenuCoversTheScreenWithFourCentredButtonsFifteenPixelsApart) {
  EXPECT_EQ(RectOf(*menu), (std::vector<float>{0, 0, 1024, 768}));
  // The layers stack from here: the options dialog opens at 761 and the confirmations at 800, both
  // above the menu.
  EXPECT_EQ(menu->layer, 760);
  EXPECT_EQ(menu->isModal, 1);
  EXPECT_EQ(menu->Opened, 0);
  const char* keys[] = {"pause continue", "pause restart", "pause options", "pause map"};
  // With 66-pixel buttons and gaps of 15 the tops are 330, 411, 492 and 573. Each is centred
  // across: (1024 - 256) / 2 = 384.
  float top = 330;
  for (int i = 0; i < 4; ++i) {
    const Game::AnimatedButton& b = *Buttons()[i];
    EXPECT_EQ(RectOf(b), (std::vector<float>{384, top, 256, 66})) << i;
    EXPECT_EQ(b.Caption, WString::FromString(keys[i]));
    EXPECT_EQ(b.CaptionColor, (Color{90, 27, 4, 255}));
    EXPECT_EQ(b.Font.Get(), GetFont(Game::kMenuCaptionFont).Get());
    top += 66 + 15;
  }
}

TEST_F(PauseMenuTest, ShowingPausesTheLevelAndItsSoundsWhileTheButtonsPopInOneAfterAnother) {
  // No update follows, so the pause, the held sounds and the focus must all take effect within
  // Show itself.
  menu->Show();
  EXPECT_EQ(level->paused, 1);
  EXPECT_TRUE(game->ambientSound->objectSoundsHeld);
  EXPECT_EQ(game->focusedObject, menu);
  // The steps are uneven: the last button waits 0.4 s, not 0.3 s.
  const float delays[] = {0.0f, 0.1f, 0.2f, 0.4f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Buttons()[i]->Appearing, 1);
    EXPECT_FLOAT_EQ(Buttons()[i]->Delay, delays[i]);
    EXPECT_FLOAT_EQ(Buttons()[i]->DelayCap, delays[i]);
  }
  // After 0.1 s the first button, with no delay, has moved, while the last has 0.3 s still to
  // wait. The level is paused but must go on updating the menu.
  level->Update(0.1f);
  EXPECT_GT(menu->ContinueButton->Progress, 0.0f) << "the buttons animate on the paused level";
  EXPECT_EQ(menu->MapButton->Progress, 0.0f) << "the last one still waits";

  Key(27);
  EXPECT_FALSE(menu->Opened);
  EXPECT_EQ(level->paused, 0);
  EXPECT_FALSE(game->ambientSound->objectSoundsHeld);
  EXPECT_EQ(menu->MapButton->Appearing, 0);
  level->paused = 1;  // paused by someone else: a second Hide changes nothing
  menu->Hide();
  EXPECT_EQ(level->paused, 1);
  // Undoes the pause set by hand, so that the next opening starts from a running level.
  level->paused = 0;

  Open();
  ClickChild(*menu, *menu->ContinueButton);
  EXPECT_FALSE(menu->Opened);
  EXPECT_EQ(level->paused, 0);
}

TEST_F(PauseMenuTest, RestartAndMapAskFirstAndConfirmedAskForTheirScreens) {
  Open();
  ClickChild(*menu, *menu->RestartButton);
  Handle<Game::MessageBox> box = TopBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Text, WString(u"message accept restart"));
  EXPECT_EQ(box->layer, 800);
  EXPECT_TRUE(menu->IsSubDialogOpen());
  // Escape goes to the confirmation, which has the focus, and not to the menu below it.
  Key(27);
  EXPECT_TRUE(menu->Opened) << "declined: the menu stays";
  EXPECT_FALSE(menu->IsSubDialogOpen());
  EXPECT_EQ(game->pendingScreen, Game::ScreenId::None);

  ClickChild(*menu, *menu->RestartButton);
  Key(13);
  EXPECT_EQ(game->pendingScreen, 107) << "the same level anew";
  EXPECT_EQ(game->fade, 0.0f);
  // A confirmed restart leaves the menu open, so the map button can be clicked next without
  // opening it again. Confirming the map does close the menu and ends the pause.
  EXPECT_TRUE(menu->Opened);

  // Clears the restart's request by hand, so that the map request checked below cannot be mistaken
  // for it.
  game->pendingScreen = Game::ScreenId::None;
  game->fade = -1.0f;
  ClickChild(*menu, *menu->MapButton);
  box = TopBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Text, WString(u"message exit to map"));
  Key(13);
  EXPECT_EQ(game->pendingScreen, Game::ScreenId::Map);
  EXPECT_FALSE(menu->Opened);
  EXPECT_EQ(level->paused, 0);
}

TEST_F(PauseMenuTest, OptionsOpenAboveTheMenuAndEscapeCancelsThemNotTheMenu) {
  Open();
  ClickChild(*menu, *menu->OptionsButton);
  const Handle<Game::OptionsDialog> options = menu->Options;
  ASSERT_TRUE(options);
  // One above the menu's 760.
  EXPECT_EQ(options->layer, 761);
  EXPECT_TRUE(options->Opened);
  EXPECT_EQ(game->focusedObject, options);
  EXPECT_TRUE(menu->IsSubDialogOpen());
  Key(27);
  EXPECT_FALSE(options->Opened);
  EXPECT_TRUE(menu->Opened);
  EXPECT_EQ(game->focusedObject, menu) << "back to the menu";
  ClickChild(*menu, *menu->OptionsButton);
  EXPECT_EQ(menu->Options, options) << "made once";
}

TEST_F(PauseMenuTest, TheWindowIsDrawnInItsFixedRectangleWithoutZoomOverAHalfDarkBackdrop) {
  level->Draw(*batcher);
  EXPECT_TRUE(Quads().empty()) << "nothing at Appear 0";
  Open();
  ClearQuads();
  // Draws the menu alone, not the level, so the first quad in the log is the menu's backdrop.
  menu->Draw(*batcher);
  ASSERT_FALSE(Quads().empty());
  const SeenQuad& backdrop = Quads().front();
  // No image means a plain coloured rectangle. It reaches past the 1024 view by 171 on both sides:
  // 171 + 1024 + 171 = 1366.
  EXPECT_EQ(backdrop.image, nullptr);
  EXPECT_EQ((std::vector<float>{backdrop.rect.x, backdrop.rect.y, backdrop.rect.width, backdrop.rect.height}),
            (std::vector<float>{-171, 0, 1366, 768}));
  EXPECT_EQ(backdrop.colour.a, 127) << "255 x 127 / 255";
  const std::vector<SeenQuad> corners = QuadsOf("data\\images\\gui\\dialog_window\\dialog_corner_top");
  // One picture serves both top corners, the right one as a mirrored draw.
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_EQ(corners[0].rect.x, 337);
  EXPECT_EQ(corners[0].rect.y, 250);
  // A mirrored quad can have a negative width, with x at its right edge, so the larger of the two
  // ends is taken: x 687 with width -40 gives max(687, 647) = 687. The window is centred, as (1024
  // - 350) / 2 = 337.
  EXPECT_EQ(std::max(corners[1].rect.x, corners[1].rect.x + corners[1].rect.width), 337 + 350) << "mirrored";
  EXPECT_EQ(corners[0].rect.width, 40) << "at its own size: no zoom";
  EXPECT_EQ(corners[0].tint, (Color{255, 255, 255, 255}));
  EXPECT_FALSE(QuadsOf("data\\images\\gui\\logo\\main_menu_logo").empty());
}

}  // namespace
