#pragma once
// What the tests of the story characters share: a test character, Speaker, made by the factory for
// the fisherman's type id with the fisherman's key (so that the sample's
// "npc_fisherman_speech_0" is its first speech), the druid's standing picture and a row of its own;
// it counts its hooks. SpeakerLevel places one on the objects' test level (objects_level.h) and
// finds its dialogue window.

#include <gtest/gtest.h>

#include <vector>

#include "game/actors/worker.h"
#include "game/characters/npc.h"
#include "game/characters/npc_dialog.h"
#include "tests/game/objects/objects_level.h"

namespace characters_test {

inline constexpr const char* kSpeakerPicture = "data\\images\\druid\\stand\\s";

class Speaker final : public Game::NPC {
 public:
  // The picture the next speaker loads (a test may name one that is missing).
  static inline const char* nextPicture = kSpeakerPicture;

  Speaker() {
    nameKey = String("npc_fisherman");
    infoKey = nameKey;
    objectInfo = &row;
    picture = LoadPicture(nextPicture);
    LoadSpeech();
    questAvailable = true;
  }

  void SetUpQuest() override { ++setUps; }
  void OnTalkStarted() override { ++talkStarts; }
  void OnTalkFinished() override {
    ++talkEnds;
    NPC::OnTalkFinished();
  }
  bool OpenDialogue() override {
    opened = NPC::OpenDialogue();
    return opened;
  }
  void OnDialogueClosed() override { ++closes; }

  Game::ObjectInfo row = objects_test::MakeRow({});
  int setUps = 0, talkStarts = 0, talkEnds = 0, closes = 0;
  bool opened = false;
};

class SpeakerLevel : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    UseClass<Speaker, Game::FishermanEditor>();
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
  }
  void TearDown() override {
    Speaker::nextPicture = kSpeakerPicture;
    ObjectsLevel::TearDown();
  }

  // A speaker at (x, y) on a template with one door 40 to its left and a touch rectangle of 40 x 60
  // over its feet, on that row, ready to be clicked.
  Handle<Speaker> Speak(int32_t x, int32_t y, const objects_test::RowValues& row = {}) {
    Game::FishermanEditor& kind =
        MakeTemplate<Game::FishermanEditor>({.enterPoints = {{-40, 0, 2}}, .hotSpotX = 0.5f, .hotSpotY = 1.0f});
    kind.TouchX = 44.0f;
    kind.TouchY = 20.0f;
    kind.TouchWidth = 40.0f;
    kind.TouchHeight = 60.0f;
    Handle<Speaker> speaker = Place<Speaker>(kind, x, y);
    EXPECT_TRUE(speaker);
    if (!speaker) return {};
    speaker->row = objects_test::MakeRow(row);
    Tick();  // reachable, affordable, people enough
    return speaker;
  }
  Handle<Speaker> Speak(const objects_test::RowValues& row = {}) { return Speak(500, 380, row); }

  // The dialogue window on the level (the first one), or null.
  Game::NPCDialog* Window() const {
    const std::vector<Game::NPCDialog*> windows = OnLevel<Game::NPCDialog>();
    return windows.empty() ? nullptr : windows[0];
  }
  // Clicks the speaker and steps until its window is open (fully shown); the window.
  Game::NPCDialog* TalkTo(Speaker& speaker) {
    speaker.OnPress({}, 0);
    EXPECT_GT(TickUntil([&] { return Window() && Window()->Appear == 1.0f; }), 0) << "the window opens";
    return Window();
  }
  // The ticks until the window has gone from the level; -1 when it stays.
  int32_t TicksUntilGone(int32_t limit = 200) {
    return TickUntil([&] { return Window() == nullptr; }, limit);
  }
};

}  // namespace characters_test
