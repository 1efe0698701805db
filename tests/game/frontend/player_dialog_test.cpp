// The profile dialogs in the booted game on the sample campaign, driven through the game's input
// routine: the first profile of a first run, the profiles dialog's layout, new profiles, deletions
// with what they make current and save, and a change of window mode on confirming.

#include "game/frontend/player_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/sys_keys.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/frontend/main_menu.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "runtime/geometry.h"
#include "tests/game/harness/game_harness.h"
#include "tests/support/test_support.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::ElementsAre;
using testing::IsEmpty;

// Expected button places go through the same whole-pixel rounding, because the tests compare
// coordinates with exact equality and a button of odd width, centred in a dialog, would otherwise
// land on a half pixel.
float Rounded(float v) { return static_cast<float>(NearestPixel(v)); }

// x, y, width and height, in the parent's frame.
std::vector<float> RectOf(const Game::Control& c) { return {c.x, c.y, c.width, c.height}; }

// Copies the texts out as std::u16string so that gmock can match them against u"" literals, in the
// order the list shows them.
std::vector<std::u16string> Names(const Array<WString>& items) {
  std::vector<std::u16string> names;
  for (const WString& item : items) names.emplace_back(item.View());
  return names;
}

// A test calls BootToMenu first and OpenProfiles before anything that goes through Profiles().
// Input then goes in through Key, Type, Click and Move, and the results are read from the live
// game objects and from the file on disk.
class ProfileDialogs : public GameHarness {
 protected:
  // The game on the sample at its main menu, with that "players.xml" (none for a first run).
  void BootToMenu(const std::string& players = {}) {
    // The file has to be in place before Boot, since the tests expect its profiles in the game as
    // soon as the menu is up.
    if (!players.empty()) PutUserFile(Game::kPlayersFileName, players);
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::MainMenu)));
    Step();
    // A failed ASSERT only returns from this helper, not from the test, so callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE. The same holds for OpenProfiles, ClickRow and Delete.
    ASSERT_TRUE(Menu());
  }
  static Handle<Game::MainMenu> Menu() { return Game::gGame->mainMenu; }
  // Dereferences the menu's handle without a check, so it is for use only after OpenProfiles has
  // succeeded.
  static Game::PlayerDialog& Profiles() { return *Menu()->profilesDialog; }
  // The "(none)" text keeps a missing current profile distinct from the blank one, whose name is
  // empty.
  static std::u16string CurrentName() {
    return Game::gGame->currentPlayer ? std::u16string(Game::gGame->currentPlayer->name.View()) : u"(none)";
  }

  // A press and release at a point of the 1024-pixel view, after a frame that hovers it.
  void ClickAt(Point p) {
    // In wide mode the 1024-pixel view starts g_wideOffset pixels into the screen, so x is shifted
    // before it is used as a mouse position; y needs no shift.
    const int x = static_cast<int>(p.x) + (g_wideMode ? g_wideOffset : 0), y = static_cast<int>(p.y);
    Move(x, y);
    // This frame also lets a dialog refresh its buttons before the press: a button that text typed
    // just before should enable is enabled by the time Click arrives.
    Step();
    Click(x, y);
    Step();
  }
  // The centre of a control on the screen, its parents' places added.
  static Point Centre(const Game::Control& control) {
    Point p{control.x + control.width / 2, control.y + control.height / 2};
    // Each control's place is relative to its parent, so the walk up adds every ancestor's. For
    // the name box at (75, 90), 350 x 40, in a dialog at (262, 264), the centre is (250, 110) in
    // the dialog and (512, 374) on the screen.
    for (Handle<Game::Control> up = control.GetParent(); up; up = up->GetParent()) p = {p.x + up->x, p.y + up->y};
    return p;
  }
  void ClickOn(const Game::Control& control) { ClickAt(Centre(control)); }
  void OpenProfiles() {
    Handle<Game::Button> button;
    for (const Handle<Game::GameObject>& object : Menu()->objects) {
      const Handle<Game::Button> b = Handle<Game::Button>::DynamicCast(object);
      // The button is found by its caption, looked up in the game's own strings, so the test holds
      // whatever the wording is. If several buttons matched, the last would be used.
      if (b && b->Caption == Game::gGame->stringsInfo.GetText("button profiles")) button = b;
    }
    ASSERT_TRUE(button) << "the menu has a profiles button";
    ClickOn(*button);
    ASSERT_TRUE(Menu()->profilesDialog && Profiles().Opened);
  }
  // A press on the row of the profiles list that shows `name`.
  void ClickRow(std::u16string_view name) {
    // Finds the row's number by name, then searches for a point that the list itself maps to that
    // row, so neither the row height nor the scroll position has to be known here.
    const Game::ListView& list = *Profiles().list;
    const int32_t row = list.Items.IndexOf(WString(name));
    ASSERT_GE(row, 0) << "no row shows that name";
    // Goes down the list one pixel at a time. The first y that hits the row is its top edge, and
    // the 2 pixels added at the click move the press off that edge and into the row.
    for (float y = list.y; y < list.y + list.height; y += 1.0f) {
      // RowAtPoint is given a point in the dialog's frame, which is why list.x and list.y are
      // included and only the dialog's place is added for the click.
      const Point local{list.x + list.width / 2, y};
      if (list.RowAtPoint(local) != row) continue;
      ClickAt({Profiles().x + local.x, Profiles().y + local.y + 2.0f});
      return;
    }
    FAIL() << "the row of that name is not in view";
  }
  // Deletes the profile of that name, answering yes.
  void Delete(std::u16string_view name) {
    // Deletion acts on the selected profile, so the row is pressed first. If the row can't be
    // found, the helper stops here instead of deleting another profile.
    ASSERT_NO_FATAL_FAILURE(ClickRow(name));
    ClickOn(*Profiles().deleteButton);
    // ClickOn has already run the frames in which the question opens, so Return reaches the
    // question and not the profiles dialog beneath it.
    Key(vk::kReturn);  // the question's yes
    Step();
  }
  // The new-profile dialog the profiles dialog opened last.
  Handle<Game::NewPlayerDialog> LastNewPlayerDialog() {
    // Goes through all of the menu's objects and keeps the last match, so a dialog added later
    // wins over closed ones still in the list. The result is null if there is none.
    Handle<Game::NewPlayerDialog> last;
    for (const Handle<Game::GameObject>& object : Menu()->objects) {
      if (Handle<Game::NewPlayerDialog> dialog = Handle<Game::NewPlayerDialog>::DynamicCast(object)) last = dialog;
    }
    return last;
  }
  // What "players.xml" holds now.
  Game::PlayersDocument Saved() {
    // Reads the file afresh at each call and parses it with the game's own reader. The result is a
    // snapshot, so a test must call this again after a step that saves.
    const std::string bytes = testing_support::ReadFile(std::filesystem::path(UserFolder()) / Game::kPlayersFileName);
    Game::PlayersDocument saved;
    // EXPECT and not ASSERT, because gtest's fatal assertions can't be used in a function that
    // returns a value.
    EXPECT_TRUE(Game::ReadPlayersDocument(bytes.data(), bytes.size(), "players.xml", saved));
    return saved;
  }
  static std::vector<std::u16string> SavedNames(const Game::PlayersDocument& saved) {
    std::vector<std::u16string> names;
    for (const Handle<Game::Player>& player : saved.players) names.emplace_back(player->name.View());
    return names;
  }
  static std::u16string Greeting(std::u16string_view name) {
    return std::u16string(Game::gGame->stringsInfo.GetText("hello player").View()) + u" " + std::u16string(name);
  }
};

TEST_F(ProfileDialogs, AFirstRunMakesAProfileAndOnlyThenLeadsOn) {
  ASSERT_NO_FATAL_FAILURE(BootToMenu());
  // The handle is kept to the end of the test, where it shows that the menu still holds this same
  // dialog and hasn't made another.
  const Handle<Game::NewPlayerDialog> first = Menu()->newPlayerDialog;
  ASSERT_TRUE(first && first->Opened);
  EXPECT_EQ(Menu()->playButton->Enabled, 0);
  // With the focus already in the box, the typing below needs no click first.
  EXPECT_EQ(Game::gGame->focusedObject, first->nameBox);

  // 500 x 240 in the middle, the name box at (75, 90), OK alone, centred, its bottom at 220.
  EXPECT_THAT(RectOf(*first), ElementsAre(262, 264, 500, 240));
  // The box is centred across the dialog: (500 - 350) / 2 = 75.
  const Game::TextBox& box = *first->nameBox;
  EXPECT_THAT(RectOf(box), ElementsAre(75, 90, 350, 40));
  const Game::Button& ok = *first->okButton;
  EXPECT_FALSE(first->cancelButton);
  EXPECT_EQ((Point{ok.x, ok.y}), (Point{Rounded((500 - ok.width) / 2), Rounded(220 - ok.height)}));

  Key(vk::kEscape);
  Key(vk::kReturn);
  Step();
  EXPECT_TRUE(first->Opened) << "no way out: no Cancel, and OK refuses an empty name";
  EXPECT_TRUE(Game::gGame->players.IsEmpty());

  Type(u"Ann");
  Key(vk::kReturn);
  Step();
  EXPECT_FALSE(first->Opened);
  ASSERT_EQ(Game::gGame->players.Count(), 1);
  // Compares handles, not names: the current profile must be the very object in the list, so that
  // changes to it are saved with the list.
  EXPECT_EQ(Game::gGame->currentPlayer, Game::gGame->players[0]);
  EXPECT_EQ(CurrentName(), u"Ann");
  EXPECT_EQ(Game::gGame->currentPlayer->fullScreen, Game::gAppState->fullScreen) << "the mode in force stays";
  EXPECT_EQ(Menu()->greeting->Text, Greeting(u"Ann"));
  EXPECT_EQ(Menu()->playButton->Enabled, 1);
  const Game::PlayersDocument saved = Saved();
  EXPECT_THAT(SavedNames(saved), ElementsAre(u"Ann"));
  // The reader resolves the current player's name to one of the document's own players, so
  // identity can be checked within one snapshot.
  EXPECT_EQ(saved.current, saved.players[0]);
  ASSERT_TRUE(Menu()->modeDialog && Menu()->modeDialog->Opened) << "the mode is asked for next";
  EXPECT_EQ(Game::gGame->focusedObject, Menu()->modeDialog);
  EXPECT_EQ(Menu()->modeDialog->NormalBox->Checked, 1) << "a new profile plays the normal mode";
  ClickOn(*Menu()->modeDialog->HardcoreBox);
  ClickOn(*Menu()->modeDialog->OkButton);
  EXPECT_FALSE(Menu()->modeDialog->Opened);
  EXPECT_EQ(Game::gGame->currentPlayer->selectedMode, Game::GameMode::Hardcore);
  // Read again, since the snapshot above was taken before the mode was chosen.
  EXPECT_EQ(Saved().players[0]->selectedMode, Game::GameMode::Hardcore) << "OK saves the profiles";

  Type(u"xyz");
  // Several frames, so that typing handled late would still show up in the box.
  Step(3);
  EXPECT_EQ(box.GetText(), u"Ann") << "a hidden dialog's box takes no more typing";
  EXPECT_EQ(Menu()->newPlayerDialog, first) << "made once per menu";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(ProfileDialogs, TheProfilesDialogListsTheProfilesAndAddsNewOnes) {
  ASSERT_NO_FATAL_FAILURE(BootToMenu(
      R"(<players currentplayer="Bob"><player name="Ann" fullscreen="0"/>)"
      R"(<player name="Bob" fullscreen="0"/></players>)"));
  ASSERT_NO_FATAL_FAILURE(OpenProfiles());
  Game::PlayerDialog& dialog = Profiles();
  // Profiles() gives a reference and not a handle, so the focus is compared through the object's
  // index.
  EXPECT_EQ(Game::gGame->focusedObject.Index(), dialog.selfIndex);

  // 305 x 515 in the middle, the list at (52, 80), the four buttons centred from 300 down.
  EXPECT_THAT(RectOf(dialog), ElementsAre(359, 126, 305, 515));
  const Game::ListView& list = *dialog.list;
  EXPECT_THAT(RectOf(list), ElementsAre(52, 80, 200, 200));
  // Each button's top follows from the one before: its bottom plus a gap of 10, rounded. A button
  // 40 high at 300 would put the next at 350. The x is compared unrounded.
  float top = 300.0f;
  for (const Game::Button* button : {dialog.newPlayerButton.Get(), dialog.deleteButton.Get(), dialog.okButton.Get(),
                                     dialog.cancelButton.Get()}) {
    EXPECT_EQ((Point{button->x, button->y}), (Point{(305 - button->width) / 2, top}));
    top = Rounded(button->y + button->height + 10);
  }
  EXPECT_THAT(Names(list.Items), ElementsAre(u"Ann", u"Bob"));
  EXPECT_EQ(dialog.selectedName, u"Bob") << "the current profile selected";

  // A new profile: its dialog above, with Cancel; OK only for a name that no profile has.
  ClickOn(*dialog.newPlayerButton);
  const Handle<Game::NewPlayerDialog> fresh = LastNewPlayerDialog();
  ASSERT_TRUE(fresh && fresh->Opened && fresh->cancelButton);
  EXPECT_EQ(fresh->layer, 800);
  EXPECT_EQ(Game::gGame->focusedObject, fresh->nameBox);
  const Game::Button &ok = *fresh->okButton, &cancel = *fresh->cancelButton;
  // With Cancel present the pair keeps 40 pixels from the sides: OK's left edge is at 40 and
  // Cancel's right edge at 500 - 40 = 460. Both bottoms stay at 220.
  EXPECT_EQ((Point{ok.x, ok.y}), (Point{40, Rounded(220 - ok.height)}));
  EXPECT_EQ((Point{cancel.x, cancel.y}), (Point{Rounded(460 - cancel.width), Rounded(220 - cancel.height)}));
  struct Case {
    std::u16string typed;
    uint8_t ok;
  };
  // Names are compared exactly: "ann" and "Ann " both differ from "Ann" and pass, and two spaces
  // count as a name. Only the empty text and exact duplicates are refused.
  const Case cases[] = {{u"", 0}, {u"ann", 1}, {u"Ann", 0}, {u"Ann ", 1}, {u"  ", 1}, {u"Bob", 0}};
  for (const Case& c : cases) {
    fresh->nameBox->SetText(WString());
    Type(c.typed);
    // The button's state follows the text only once a frame has run.
    Step();
    EXPECT_EQ(ok.Enabled, c.ok) << "typed \"" << testing::PrintToString(c.typed) << "\"";
  }
  fresh->nameBox->SetText(WString());
  // Stages a Return that arrives before the button has caught up. After the frame, OK is enabled
  // for "Bo"; the last letter makes it "Bob" with no frame in between, so confirming has to check
  // the name itself and not rely on the button.
  Type(u"Bo");
  Step();
  Type(u"b");
  Key(vk::kReturn);  // in the frame the last letter came: OK was enabled for "Bo"
  EXPECT_TRUE(fresh->Opened) << "a second Bob refused";
  EXPECT_EQ(Game::gGame->players.Count(), 2);
  fresh->nameBox->SetText(WString());
  Type(u"Cara");
  ClickOn(ok);
  EXPECT_FALSE(fresh->Opened);
  EXPECT_THAT(Names(list.Items), ElementsAre(u"Ann", u"Bob", u"Cara"));
  EXPECT_EQ(dialog.selectedName, u"Cara");
  EXPECT_EQ(CurrentName(), u"Cara");
  EXPECT_EQ(Menu()->greeting->Text, Greeting(u"Cara"));
  EXPECT_EQ(Game::gGame->focusedObject.Index(), dialog.selfIndex) << "back to the profiles dialog";
  EXPECT_TRUE(!Menu()->modeDialog || !Menu()->modeDialog->Opened) << "only a first profile asks for the mode";
  Game::PlayersDocument saved = Saved();
  EXPECT_THAT(SavedNames(saved), ElementsAre(u"Ann", u"Bob", u"Cara"));
  EXPECT_EQ(saved.current, saved.players[2]);
  Type(u"x");
  EXPECT_EQ(fresh->nameBox->GetText(), u"Cara");

  // Another profile confirmed from the list; the dialog comes back as it was left.
  ASSERT_NO_FATAL_FAILURE(ClickRow(u"Ann"));
  EXPECT_EQ(dialog.selectedName, u"Ann");
  Key(vk::kReturn);
  Step();
  EXPECT_FALSE(dialog.Opened);
  EXPECT_EQ(CurrentName(), u"Ann");
  EXPECT_EQ(Menu()->greeting->Text, Greeting(u"Ann"));
  saved = Saved();
  EXPECT_EQ(saved.current, saved.players[0]);
  // Remembered to show that opening the dialog again reuses the same object.
  const int32_t made = dialog.selfIndex;
  ASSERT_NO_FATAL_FAILURE(OpenProfiles());
  EXPECT_EQ(Profiles().selfIndex, made);
  EXPECT_EQ(Profiles().selectedName, u"Ann");
  // Escape may close the dialog here because a current profile exists; with no profiles left it
  // does not.
  Key(vk::kEscape);
  Step();
  EXPECT_FALSE(Profiles().Opened);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(ProfileDialogs, NewPlayerIsRefusedFromEightNamesOn) {
  std::string players = R"(<players currentplayer="P1">)";
  // Writes P1 to P7, one short of the limit, so that the eighth is added through the dialog and
  // the button is seen both enabled and disabled.
  for (int i = 1; i <= 7; ++i) players += "<player name=\"P" + std::to_string(i) + "\" fullscreen=\"0\"/>";
  ASSERT_NO_FATAL_FAILURE(BootToMenu(players + "</players>"));
  ASSERT_NO_FATAL_FAILURE(OpenProfiles());
  EXPECT_EQ(Profiles().newPlayerButton->Enabled, 1) << "seven names";
  ClickOn(*Profiles().newPlayerButton);
  Type(u"P8");
  Key(vk::kReturn);
  Step();
  EXPECT_EQ(Profiles().list->ItemCount(), 8);
  EXPECT_EQ(Profiles().newPlayerButton->Enabled, 0);
  // The closed dialog that made P8 is still among the menu's objects. Another one opened by the
  // click would come after it and change the answer below.
  const Handle<Game::NewPlayerDialog> last = LastNewPlayerDialog();
  ClickOn(*Profiles().newPlayerButton);
  EXPECT_EQ(LastNewPlayerDialog(), last) << "a disabled button opens nothing";
}

// Deleting from Ann, Bob, Cara: what becomes current and stays selected; its volumes wait for OK.
struct DeletionCase {
  // A narrow string, because it is spliced into the XML; the other two are compared with the
  // game's UTF-16 names.
  const char* current;
  std::u16string deleted, thenCurrent;
};

// gtest finds this by argument-dependent lookup and shows it for a failing case; without it the
// struct would be printed as raw bytes.
void PrintTo(const DeletionCase& c, std::ostream* out) { *out << c.current << " current"; }

class ProfileDeletion : public ProfileDialogs, public testing::WithParamInterface<DeletionCase> {};

TEST_P(ProfileDeletion, KeepsOrMovesTheCurrentProfile) {
  const DeletionCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(BootToMenu(std::string(R"(<players currentplayer=")") + c.current +
                                     R"("><player name="Ann" fullscreen="0" musicvolume="0.1"/>)"
                                     R"(<player name="Bob" fullscreen="0" musicvolume="0.2"/>)"
                                     R"(<player name="Cara" fullscreen="0" musicvolume="0.3"/></players>)"));
  // The baseline for the check after the deletion. The three profiles have different volumes, so
  // applying a new current profile's volume too early would show.
  const float volume = gSoundManager->musicVolume;
  ASSERT_NO_FATAL_FAILURE(OpenProfiles());
  ASSERT_NO_FATAL_FAILURE(Delete(c.deleted));
  EXPECT_EQ(Profiles().list->ItemCount(), 2);
  EXPECT_EQ(CurrentName(), c.thenCurrent);
  EXPECT_EQ(Profiles().selectedName, c.thenCurrent);
  // The dialog's remembered name and the list's highlighted row are separate state, and both must
  // follow the deletion.
  EXPECT_EQ(Profiles().list->GetSelectedText(), c.thenCurrent);
  EXPECT_EQ(Menu()->greeting->Text, Greeting(c.thenCurrent));
  EXPECT_EQ(gSoundManager->musicVolume, volume) << "not applied before OK";
  // Read before OK is pressed: the deletion and the new current profile are saved at once, while
  // the volumes wait.
  const Game::PlayersDocument saved = Saved();
  EXPECT_THAT(SavedNames(saved), testing::Not(testing::Contains(c.deleted)));
  ASSERT_TRUE(saved.current);
  EXPECT_EQ(saved.current->name, c.thenCurrent);

  Key(vk::kReturn);
  Step();
  EXPECT_FALSE(Profiles().Opened);
  EXPECT_FLOAT_EQ(gSoundManager->musicVolume, Game::gGame->currentPlayer->musicVolume);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(FromAnnBobCara, ProfileDeletion,
                         testing::Values(DeletionCase{"Ann", u"Bob", u"Ann"},  // another: the current one stays
                                         DeletionCase{"Bob", u"Bob", u"Cara"},  // the current one: the next
                                         DeletionCase{"Cara", u"Cara", u"Bob"}),  // the last: the previous
                         [](const testing::TestParamInfo<DeletionCase>& info) {
                           // gtest needs unique names made of letters, digits and underscores. The
                           // index keeps them unique, so the second case is CurrentBobDeleted1.
                           return "Current" + std::string(info.param.current) + "Deleted" +
                                  std::to_string(info.index);
                         });

TEST_F(ProfileDialogs, RefusingTheQuestionDeletesNothing) {
  ASSERT_NO_FATAL_FAILURE(BootToMenu(R"(<players><player name="Ann" fullscreen="0"/></players>)"));
  ASSERT_NO_FATAL_FAILURE(OpenProfiles());
  ClickOn(*Profiles().deleteButton);
  // Escape has to close only the question, which is why the focus is expected back on the profiles
  // dialog below.
  Key(vk::kEscape);  // the question's no
  Step();
  EXPECT_THAT(Names(Profiles().list->Items), ElementsAre(u"Ann"));
  EXPECT_EQ(Game::gGame->players.Count(), 1);
  EXPECT_EQ(Game::gGame->focusedObject.Index(), Profiles().selfIndex);
}

TEST_F(ProfileDialogs, DeletingTheOnlyProfileLeavesOnlyANewProfileAsAWayOut) {
  ASSERT_NO_FATAL_FAILURE(BootToMenu(R"(<players><player name="Ann" fullscreen="0"/></players>)"));
  ASSERT_NO_FATAL_FAILURE(OpenProfiles());
  ASSERT_NO_FATAL_FAILURE(Delete(u"Ann"));
  Game::PlayerDialog& dialog = Profiles();
  // With no profiles left the current player is still an object, not null, but it has an empty
  // name and is not in the players list.
  const Handle<Game::Player> blank = Game::gGame->currentPlayer;
  ASSERT_TRUE(blank) << "a blank profile, in no list";
  EXPECT_TRUE(blank->name.IsEmpty());
  EXPECT_TRUE(Game::gGame->players.IsEmpty());
  EXPECT_EQ(dialog.list->ItemCount(), 0);
  EXPECT_EQ(dialog.okButton->Enabled, 0);
  EXPECT_EQ(dialog.cancelButton->Enabled, 0);
  EXPECT_EQ(dialog.deleteButton->Enabled, 0);
  EXPECT_EQ(Menu()->greeting->Text, Greeting(u"")) << "the text and its space";
  // Neither the blank profile nor an empty current name may reach the file.
  Game::PlayersDocument saved = Saved();
  EXPECT_TRUE(saved.players.IsEmpty());
  EXPECT_FALSE(saved.current) << "no current player's name";

  Key(vk::kEscape);
  Key(vk::kReturn);
  Step();
  EXPECT_TRUE(dialog.Opened) << "neither Cancel nor OK leads out";

  ClickOn(*dialog.newPlayerButton);
  Type(u"Bo");
  // The first Return confirms the new profile and gives the focus back to the profiles dialog; the
  // second, further down, confirms that dialog, whose OK is enabled again.
  Key(vk::kReturn);
  Step();
  EXPECT_THAT(Names(dialog.list->Items), ElementsAre(u"Bo"));
  EXPECT_EQ(CurrentName(), u"Bo");
  EXPECT_EQ(dialog.okButton->Enabled, 1);
  EXPECT_EQ(dialog.cancelButton->Enabled, 1);
  Key(vk::kReturn);
  Step();
  EXPECT_FALSE(dialog.Opened);
  saved = Saved();
  EXPECT_THAT(SavedNames(saved), ElementsAre(u"Bo"));
  EXPECT_EQ(saved.current, saved.players[0]);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// A profile that wants the other window mode: confirming it, or cancelling after a deletion made it
// current, applies its volumes and its mode; the dialog vanishes at once, the mode changes at the
// next frame.
enum class Way { SelectAndOk, DeleteAndOk, DeleteAndCancel };

void PrintTo(Way way, std::ostream* out) { *out << static_cast<int>(way); }

class ProfileApplied : public ProfileDialogs, public testing::WithParamInterface<Way> {};

TEST_P(ProfileApplied, TheNewCurrentProfilesModeAndVolumesTakeEffect) {
  const Way way = GetParam();
  // Ann and Bob differ in both window mode and volume, so each effect of the change to Bob can be
  // seen on its own.
  ASSERT_NO_FATAL_FAILURE(BootToMenu(R"(<players currentplayer="Ann">)"
                                     R"(<player name="Ann" fullscreen="0" musicvolume="0.5"/>)"
                                     R"(<player name="Bob" fullscreen="1" musicvolume="0.2"/></players>)"));
  // A precondition: if the game were already full screen, the switch checked below would prove
  // nothing.
  ASSERT_FALSE(Game::gAppState->fullScreen);
  ASSERT_NO_FATAL_FAILURE(OpenProfiles());
  // Without these frames the dialog might still be fading in, and the later check that Appear is 0
  // would say little about it vanishing at once.
  Step(30);  // fully faded in
  if (way == Way::SelectAndOk) {
    ASSERT_NO_FATAL_FAILURE(ClickRow(u"Bob"));
  } else {
    // Ann is current, so deleting her makes Bob current before the dialog is closed. Cancel can't
    // undo that, which is why it must apply Bob's settings just as OK does.
    ASSERT_NO_FATAL_FAILURE(Delete(u"Ann"));
    EXPECT_EQ(CurrentName(), u"Bob");
    EXPECT_FALSE(Game::gAppState->fullScreen) << "nothing applied at the deletion";
    EXPECT_FLOAT_EQ(gSoundManager->musicVolume, 0.5f);
  }
  // No Step follows on purpose: the checks below look at what the key press itself leaves behind.
  // A frame would carry out the switch and clear modeChangePending.
  Key(way == Way::DeleteAndCancel ? vk::kEscape : vk::kReturn);
  EXPECT_FALSE(Profiles().Opened);
  EXPECT_EQ(CurrentName(), u"Bob");
  EXPECT_FLOAT_EQ(gSoundManager->musicVolume, 0.2f);
  EXPECT_EQ(Profiles().Appear, 0.0f) << "gone at once, no fade over the switch";
  // fullScreen takes the new value straight away, while modeChangePending stays set until the next
  // frame carries out the switch.
  EXPECT_TRUE(Game::gAppState->fullScreen);
  EXPECT_TRUE(Game::gAppState->modeChangePending);
  Step();
  EXPECT_FALSE(Game::gAppState->modeChangePending) << "switched at the next frame";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// Gives each case a readable name in place of gtest's default index.
std::string WayName(const testing::TestParamInfo<Way>& info) {
  switch (info.param) {
    case Way::SelectAndOk: return "SelectAndOk";
    case Way::DeleteAndOk: return "DeleteAndOk";
    case Way::DeleteAndCancel: return "DeleteAndCancel";
  }
  // Reached only by a value outside the enumeration. With no default in the switch, compilers can
  // warn when a new Way has no name here.
  return "";
}

INSTANTIATE_TEST_SUITE_P(ThreeWays, ProfileApplied,
                         testing::Values(Way::SelectAndOk, Way::DeleteAndOk, Way::DeleteAndCancel), WayName);

}  // namespace
