// The story characters' dialogue window on the objects' test level, for the test character and for
// comics named directly: the level's pause and sounds while it is open (also under the pause menu),
// its pages and buttons, its closing (once, with the character told and the callback called), its
// removal, and comics that are empty or broken.
#include "game/characters/npc_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/ambient_sound_manager.h"
#include "game/app/sound_owner.h"
#include "game/gui/pause_menu.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "presentation/game_sound.h"
#include "tests/game/characters/speaker_level.h"
#include "tools/anm2writer/anm2writer.h"

namespace {

using characters_test::Speaker;

std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A comic of the description, as the files "data\comics\<name>.anm2" and its track list.
game_test::SampleTree WithComic(game_test::SampleTree tree, const std::string& name, const char* description,
                                size_t keep = 0) {
  // A description that does not parse fails the test at the EXPECT, but the function runs on and
  // still returns a tree.
  anm2writer::Animation animation;
  std::string error;
  EXPECT_TRUE(anm2writer::ParseDescription(description, &animation, &error)) << error;
  std::string bytes = Bytes(anm2writer::Anm2Bytes(animation.root));
  // With `keep` at 0 the whole comic is written. A `keep` beyond the file's length would pad it
  // with zero bytes instead of cutting it, so it has to stay below that length.
  if (keep) bytes.resize(keep);
  tree.File("data\\comics\\" + name + ".anm2", bytes);
  // A description without a "track" line, such as kNoTime, gets no track list file at all.
  if (!animation.tracks.empty()) tree.File("data\\comics\\" + name + ".apl", Bytes(anm2writer::AplBytes(animation.tracks)));
  return tree;
}

// Each track is one second long and begins where the one before ends, so the page boundaries lie
// at 1, 2 and 3 seconds and the comic ends at 3. The tests of "next" and of the comic's end count
// on these numbers.
constexpr const char* kThreePages = R"(
  track 0 1 one
  track 1 2 two
  track 2 3 three
  node pages
    node page
      alpha 0 1
      alpha 3 1
    end
  end)";
// There are neither tracks nor keys here, so nothing gives the comic a length.
constexpr const char* kNoTime = R"(
  node still
    node page
    end
  end)";

// A level object with a looping sound, as a factory's.
class Humming final : public Game::GameObject, public Game::SoundOwner {
 public:
  // The span points at the member itself, so it is valid only as long as this object lives.
  std::span<const ResourceRef<SoundInstance>> LoopingSounds() const override { return {&loop, 1}; }
  ResourceRef<SoundInstance> loop;
};

// What a scene's closed callback was called with.
class Scene final : public BaseClass {
 public:
  void OnClosed(Handle<Game::NPCDialog> window) {
    ++calls;
    // Only the address is kept, to be compared with the window that was opened. It does not keep
    // the window alive.
    closed = window.Get();
  }
  int calls = 0;
  Game::NPCDialog* closed = nullptr;
};

class NpcDialogTest : public characters_test::SpeakerLevel {
 protected:
  game_test::SampleTree Tree() const override {
    game_test::SampleTree tree = WithComic(game_test::SampleKit::FullSample(), "test_pages", kThreePages);
    tree = WithComic(std::move(tree), "test_still", kNoTime);
    // Cut off in their first node.
    tree = WithComic(std::move(tree), "test_broken", kThreePages, 40);
    // The name has the form that LoadSpeech looks for, the character's name key, "_speech_" and
    // its number, so a speaker whose key is "npc_broken" finds it.
    return WithComic(std::move(tree), "npc_broken_speech_0", kThreePages, 40);
  }
  // A window for the comic, on the level, shown.
  Handle<Game::NPCDialog> Open(const char* comic) {
    // Tests that need a closed callback repeat these steps by hand, because they bind it between
    // the window's creation and Show.
    Handle<Game::NPCDialog> window = Game::NPCDialog::CreateWithComic(String(comic));
    level->AddObject(window);
    window->Show();
    return window;
  }
  // A click on the window's button at its centre, through the window.
  static void Click(Game::NPCDialog& window, const Game::Button& button) {
    // Press and release go to the same point in the button's middle. They are given to the window,
    // not to the button, so its own passing on of input is tested too.
    const Point at{button.x + button.width / 2.0f, button.y + button.height / 2.0f};
    window.OnPress(at, 0);
    window.OnRelease(at, 0);
  }
  static Game::Button& NextButton(const Game::NPCDialog& window) {
    // The next button is told apart as the first child that is a button and is not the skip
    // button. Children of other types give null in the cast and are passed over.
    for (int32_t i = 0; i < window.Children.Count(); ++i) {
      if (auto* button = dynamic_cast<Game::Button*>(window.Children.At(i).Get()); button && button != window.skipButton.Get()) {
        return *button;
      }
    }
    // ADD_FAILURE does not leave the function, so some button has to be returned after it.
    ADD_FAILURE() << "no next button";
    return *window.skipButton;
  }
  // A level without an ambient loop counts as not held. A test that expects false therefore says
  // something only where a loop exists, which the first test asserts before it opens its window.
  bool AmbienceHeld() const {
    const Game::AmbientSoundManager& ambient = *Game::gGame->ambientSound;
    return ambient.ambientLoop && !ambient.ambientLoop->IsPlaying();
  }
};

// ---- The level while it is open.

TEST_F(NpcDialogTest, OpeningPausesTheLevelAndItsSoundsAndClosingResumesThem) {
  Handle<Humming> humming = ::Create<Humming>();
  // The loop already plays when the window opens; otherwise the check that it has stopped would
  // prove nothing.
  humming->loop = GetSound(String("wrongclick"))->Play(true);
  level->AddObject(humming);
  ASSERT_TRUE(Game::gGame->ambientSound->ambientLoop) << "level -3 has its forest";
  // The counts are taken beforehand and compared as differences, so earlier plays of the same
  // sounds do not matter.
  const int32_t opened = Plays("dialogue_open"), closed = Plays("dialogue_close");

  Handle<Game::NPCDialog> window = Open("test_pages.anm2");
  EXPECT_EQ(level->paused, 1);
  EXPECT_TRUE(AmbienceHeld());
  EXPECT_FALSE(humming->loop->IsPlaying());
  EXPECT_EQ(Plays("dialogue_open"), opened + 1);
  EXPECT_EQ(Game::gGame->focusedObject, Handle<Game::GameObject>(window));
  const float timer = level->levelTime;
  Tick(20);
  EXPECT_EQ(level->levelTime, timer) << "the level's clock stands";
  EXPECT_EQ(Plays("dialogue_open"), opened + 1) << "once";

  window->Hide();
  EXPECT_EQ(level->paused, 0);
  EXPECT_FALSE(AmbienceHeld());
  EXPECT_TRUE(humming->loop->IsPlaying());
  EXPECT_EQ(Plays("dialogue_close"), closed + 1);
  window->Hide();
  EXPECT_EQ(Plays("dialogue_close"), closed + 1) << "closed once";
}

TEST_F(NpcDialogTest, ALevelPausedByAnotherStaysItsOwnersToPauseButClosingClearsItUnlessThePauseMenuShows) {
  // The pause is set before the window opens, so opening finds the level already paused and leaves
  // the forest loop playing. Hide then sets the pause back to 0 even though this window did not
  // set it.
  level->paused = 1;
  Handle<Game::NPCDialog> window = Open("test_pages.anm2");
  EXPECT_FALSE(AmbienceHeld()) << "the loop is not paused a second time";
  window->Hide();
  EXPECT_EQ(level->paused, 0);

  // Closed under the pause menu: the level stays paused until the menu goes.
  Handle<Game::NPCDialog> second = Open("test_pages.anm2");
  gui->TogglePauseMenu({});
  ASSERT_TRUE(gui->PauseMenuShown());
  // With the menu up, Hide leaves the pause at 1, and the second toggle, which takes the menu
  // away, brings it to 0. Whichever of the two goes last resumes the level.
  second->Hide();
  EXPECT_EQ(level->paused, 1);
  gui->TogglePauseMenu({});
  EXPECT_EQ(level->paused, 0);
}

TEST_F(NpcDialogTest, UnderThePauseMenuTheComicStandsStillAndTheLevelStaysPausedAfterIt) {
  Handle<Game::NPCDialog> window = Open("test_pages.anm2");
  Tick(10);
  // The time is kept to show later that the comic stands at exactly this point under the menu and
  // goes on from it, not from the start, once the menu has gone.
  const float read = window->comic->currentTime;
  EXPECT_NEAR(read, 10 * people_test::kStep, 1e-4);
  gui->TogglePauseMenu({});
  Tick(10);
  EXPECT_EQ(window->comic->currentTime, read);
  EXPECT_EQ(window->Opened, 1) << "the window stays open";

  // The menu's closing resumed the level; the open window holds it again in its next step.
  gui->TogglePauseMenu({});
  EXPECT_EQ(level->paused, 0);
  Tick();
  EXPECT_EQ(level->paused, 1);
  EXPECT_TRUE(AmbienceHeld());
  EXPECT_GT(window->comic->currentTime, read);
  window->Hide();
  EXPECT_EQ(level->paused, 0);
}

// ---- Pages and closing.

TEST_F(NpcDialogTest, SkipOnTheFirstFrameClosesItAndTellsTheCharacterExactlyOnce) {
  Handle<Speaker> speaker = Speak({.time = 0.2f});
  speaker->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return Window() != nullptr; }), 0);
  // The test still reads the window after the level has let go of it, so it takes a handle of its
  // own.
  const Handle<Game::NPCDialog> window = Handle<Game::NPCDialog>::FromIndexCounted(Window()->selfIndex);
  EXPECT_LE(window->comic->currentTime, people_test::kStep) << "its first frame";
  EXPECT_EQ(window->skipButton->x, 740.0f);
  EXPECT_EQ(window->skipButton->y, 450.0f);
  EXPECT_EQ(NextButton(*window).x, 590.0f);
  EXPECT_EQ(NextButton(*window).y, 450.0f);

  Click(*window, *window->skipButton);
  // The click only records the request. The closing itself, with the call to the character, comes
  // in the next step, hence the Tick before the next checks.
  EXPECT_EQ(window->skipRequested, 1);
  Tick();
  EXPECT_EQ(window->closing, 1);
  EXPECT_EQ(speaker->closes, 1);
  window->Hide();
  Tick();
  EXPECT_EQ(speaker->closes, 1) << "exactly once";
  EXPECT_EQ(level->paused, 0);
  ASSERT_GT(TickUntil([&] { return !OnTheLevel(*window); }, 100), 0);
}

TEST_F(NpcDialogTest, NextTurnsThePagesAndFromTheLastPageTheWindowClosesInTheNextStep) {
  Handle<Game::NPCDialog> window = Open("test_pages.anm2");
  ASSERT_EQ(window->comic->endTime, 3.0f);
  Game::Button& next = NextButton(*window);
  // Each click jumps to the end of the current page: from 0 to 1, then 2, then 3. At 3 the comic
  // is at its end, yet the window is not closing, because a step has to see that end first.
  for (const float page : {1.0f, 2.0f, 3.0f}) {
    Click(*window, next);
    EXPECT_EQ(window->comic->currentTime, page);
    EXPECT_EQ(window->closing, 0);
  }
  Tick();
  EXPECT_EQ(window->closing, 1);
  Click(*window, next);  // any number of times
  ASSERT_GT(TicksUntilGone(), 0);
}

TEST_F(NpcDialogTest, AWindowForANamedComicCallsItsCallbackOnceWithItselfAndResumesTheLevel) {
  Handle<Scene> scene = ::Create<Scene>();
  Handle<Game::NPCDialog> window = Game::NPCDialog::CreateWithComic(String("test_pages.anm2"));
  // The callback is bound before Show, so it is in place whenever the window closes.
  window->closedCallback = MethodCallback::Bind(scene->selfIndex, &Scene::OnClosed);
  level->AddObject(window);
  window->Show();
  EXPECT_FALSE(window->npc);
  // The window is left alone here and closes by the comic running out. The limit of 400 steps has
  // to cover its three seconds.
  const int32_t read = TickUntil([&] { return window->closing != 0; }, 400);
  EXPECT_NEAR(static_cast<float>(read) * people_test::kStep, 3.0f, people_test::kStep) << "at the comic's end";
  EXPECT_EQ(scene->calls, 1);
  EXPECT_EQ(scene->closed, window.Get());
  EXPECT_EQ(level->paused, 0);
  // It fades out in a third of a second, then its screen takes it off.
  const int32_t fade = TickUntil([&] { return !OnTheLevel(*window); }, 100);
  EXPECT_NEAR(static_cast<float>(fade) * people_test::kStep, 1.0f / 3.0f, 2 * people_test::kStep);
  EXPECT_EQ(window->Appear, 0.0f);
  EXPECT_EQ(scene->calls, 1);
}

TEST_F(NpcDialogTest, AComicWithoutTimeClosesInTheFirstStepAndABrokenOneToo) {
  Handle<Scene> scene = ::Create<Scene>();
  for (const char* comic : {"test_still.anm2", "test_broken.anm2"}) {
    SCOPED_TRACE(comic);
    Handle<Game::NPCDialog> window = Game::NPCDialog::CreateWithComic(String(comic));
    window->closedCallback = MethodCallback::Bind(scene->selfIndex, &Scene::OnClosed);
    level->AddObject(window);
    window->Show();
    // Show alone does not close even a comic without length; the first step does. That way the
    // window is opened and closed in the usual order and the callback still runs.
    EXPECT_EQ(window->closing, 0);
    Tick();
    EXPECT_EQ(window->closing, 1);
    EXPECT_EQ(level->paused, 0);
    ASSERT_GT(TicksUntilGone(), 0);
  }
  // Both windows share one scene, so one call from each makes two.
  EXPECT_EQ(scene->calls, 2);
  const std::vector<std::string> errors = LogErrors();
  // A comic without time is no error and logs nothing. The size is asserted because the next line
  // reads the first entry.
  ASSERT_EQ(errors.size(), 1u) << "the broken one";
  EXPECT_NE(errors[0].find("data\\comics\\test_broken.anm2"), std::string::npos) << errors[0];
}

TEST_F(NpcDialogTest, ACharactersBrokenComicStillMovesItsQuestOn) {
  Handle<Speaker> speaker = Speak({.time = 0.2f});
  speaker->nameKey = String("npc_broken");
  Game::gGame->anm2Files.Append(String("npc_broken_speech_0.anm2"));
  // The speaker was made with another name and has looked up its speech already. Its key and the
  // file list have to be changed before this second lookup, which replaces the list.
  speaker->LoadSpeech();
  ASSERT_EQ(speaker->speechFiles.Count(), 1);
  speaker->OnPress({}, 0);
  // The test waits for the closing and not for the window, because a comic that cannot be read
  // closes in its first step.
  ASSERT_GT(TickUntil([&] { return speaker->closes > 0; }), 0);
  EXPECT_TRUE(speaker->opened);
  EXPECT_EQ(speaker->closes, 1);
  EXPECT_EQ(level->paused, 0);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("npc_broken_speech_0.anm2"), std::string::npos) << errors[0];
  ASSERT_GT(TicksUntilGone(), 0);
}

TEST_F(NpcDialogTest, ACharacterWithoutAComicCannotBeGivenAWindow) {
  Handle<Speaker> speaker = Speak();
  speaker->speechFiles.Clear();
  // Creating a window directly throws when there is no comic, while OpenDialogue answers false and
  // puts nothing on the level.
  EXPECT_THROW(Game::NPCDialog::Create(speaker), GameError);
  EXPECT_FALSE(speaker->OpenDialogue());
  EXPECT_EQ(Window(), nullptr);
}

}  // namespace
