// The story characters' base on the objects' test level: a test character (speaker_level.h) made by
// the factory. Its speech lookup, the talk (paid, walked, talked, withdrawn, by workers or by the
// druids), the quest marker's rules and place, the fade and the overlay passes, the level's set-up
// step, and pictures that are missing.
#include "game/characters/npc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/actors/druid.h"
#include "game/app/level_services.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/objects/work_order.h"
#include "engine/sound/sound_lib_testing.h"
#include "presentation/game_sound.h"
#include "runtime/error.h"
#include "runtime/resource_registry.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "tests/game/characters/speaker_level.h"

namespace {

using characters_test::Speaker;
using Game::ResourceKind;

// A talk runs through the same stages in these tests. OnPress or OrderWork charges the cost and
// files a job, ticks let the worker walk up and talk, and the end of the talk opens the window if
// the speaker has a comic. Closing the window then tells the speaker. `workProgress` is -1 while
// nothing is ordered and 0 just after an order.
class NpcTest : public characters_test::SpeakerLevel {
 protected:
  // The quads the speaker draws now, with the batcher's tint and material as given.
  size_t DrawnQuads(Speaker& speaker, Color tint = {255, 255, 255, 255}, const Material* material = nullptr) {
    // The batcher is shared by the whole game, so what is changed here is put back. The tint
    // returns to its earlier value, but the material goes back to null, so callers must not have
    // one set beforehand.
    QuadBatcher& batcher = *g_quadBatcher;
    const Color savedTint = batcher.tint;
    batcher.tint = tint;
    if (material) batcher.SetMaterial(material);
    // The draw log already holds quads of earlier draws, so the result is the difference between
    // two counts.
    const size_t before = Draws().Quads().size();
    speaker.Draw(batcher);
    const size_t drawn = Draws().Quads().size() - before;
    if (material) batcher.SetMaterial(nullptr);
    batcher.tint = savedTint;
    return drawn;
  }
  // A speaker whose marker picture is missing has no marker, and that counts as not shown.
  bool MarkerShown(const Speaker& speaker) const { return speaker.questMarker && speaker.questMarker->Shown; }

  // A talk whose window is skipped at once, then `seconds` of ticks with the sounds heard to their
  // end, as the game's loop lets go of them.
  void TalkAndSkip(Speaker& speaker, float seconds = 3.0f) {
    // The ASSERT macros return from this method only, not from the test that called it, and they
    // need a method that returns void.
    ASSERT_NE(TalkTo(speaker), nullptr);
    Window()->skipRequested = 1;
    ASSERT_GT(TicksUntilGone(), 0);
    const int32_t ticks = static_cast<int32_t>(seconds / people_test::kStep);
    // Room for one step of stereo sound at 44100 frames a second, with one frame added so that a
    // fraction is not lost. A step of a sixtieth of a second would give 736 frames, that is 1472
    // values. Mix is given frames, hence the division by two below.
    std::vector<int16_t> stream(static_cast<size_t>(44100 * people_test::kStep + 1) * 2);
    for (int32_t i = 0; i < ticks; ++i) {
      Tick();
      sndGetDevice()->Mix(stream.data(), static_cast<uint32_t>(stream.size() / 2));
      // This has to follow the mixing, which is what brings a sound to its end; only then is there
      // something finished to let go of.
      gSoundManager->PruneFinished();
    }
  }
};

// A registered resource of no kind, to take up the registry's room.
class Filler final : public ResourceObject {};

// Every free entry of the resource registry, taken while the value lives.
class FullRegistry {
 public:
  // The loop has no end of its own: the exception of the full table is its normal way out. Other
  // exceptions pass through and fail the test.
  FullRegistry() {
    try {
      for (;;) taken_.push_back(MakeResource<Filler>());
    } catch (const TableFullError&) {
    }
  }

 private:
  // These references hold the entries. They are released with the vector, so the room comes back
  // at the end of the enclosing block.
  std::vector<SecondRef<Filler>> taken_;
};

// ---- Speech.

TEST_F(NpcTest, TheSpeechComicIsFoundByItsFileTitleWhereverItLiesAndOnlyAnExactTitleCounts) {
  Handle<Speaker> speaker = Speak();
  ASSERT_TRUE(speaker);
  ASSERT_EQ(speaker->speechFiles.Count(), 1) << "the sample's comic of the fisherman's first speech";
  EXPECT_EQ(speaker->speechFiles[0], WString(u"npc_fisherman_speech_0.anm2"));

  // The title is compared whole and as text, so 10, 01 and a ".bak" in the name do not count as
  // number 1, while -1 is found as "-1". A folder in front is ignored and does not appear in the
  // result, and two files with the same title give one entry.
  const struct {
    std::vector<const char*> files;
    int32_t number;
    const char16_t* found;  // null: nothing
  } cases[] = {
      {{"a.anm2", "npc_elf_speech_1.anm2"}, 1, u"npc_elf_speech_1.anm2"},
      {{"data\\comics\\deep\\npc_elf_speech_1.anm2"}, 1, u"npc_elf_speech_1.anm2"},
      {{"npc_elf_speech_1.anm2", "other\\npc_elf_speech_1.anm2"}, 1, u"npc_elf_speech_1.anm2"},
      {{"npc_elf_speech_10.anm2", "npc_elf_speech_1.bak.anm2", "npc_elf_speech_01.anm2"}, 1, nullptr},
      {{"npc_elf_speech_2.anm2"}, 1, nullptr},
      {{"npc_elf_speech_-1.anm2"}, -1, u"npc_elf_speech_-1.anm2"},
      {{}, 0, nullptr},
  };
  speaker->nameKey = String("npc_elf");
  for (const auto& c : cases) {
    // back() may not be called on an empty vector, and the last case has no files.
    SCOPED_TRACE(c.files.empty() ? "no files" : c.files.back());
    Game::gGame->anm2Files.Clear();
    for (const char* file : c.files) Game::gGame->anm2Files.Append(String(file));
    // The leftover entry shows that LoadSpeech empties the list first, also when it then finds
    // nothing.
    speaker->speechFiles.Append(WString(u"left over"));
    speaker->speechNumber = c.number;
    speaker->LoadSpeech();
    if (c.found) {
      ASSERT_EQ(speaker->speechFiles.Count(), 1);
      EXPECT_EQ(speaker->speechFiles[0], WString(c.found));
    } else {
      EXPECT_TRUE(speaker->speechFiles.IsEmpty());
    }
  }
}

TEST_F(NpcTest, WithoutItsComicTheTalkIsStillPaidAndRunButNoWindowOpens) {
  Handle<Speaker> speaker = Speak({.time = 0.5f, .wood = 3, .food = 2});
  // No comic carries the number 7, so the lookup leaves the list empty.
  speaker->speechNumber = 7;
  speaker->LoadSpeech();
  ASSERT_TRUE(speaker->speechFiles.IsEmpty());
  Tick();
  EXPECT_TRUE(MarkerShown(*speaker)) << "the marker does not ask for a comic";

  speaker->OnPress({}, 0);
  // The stocks begin at 100, so a cost of 3 wood and 2 food leaves 97 and 98.
  EXPECT_EQ(Stock(ResourceKind::Wood), 97);
  EXPECT_EQ(Stock(ResourceKind::Food), 98);
  ASSERT_GT(TickUntil([&] { return speaker->talkEnds > 0; }), 0);
  EXPECT_EQ(speaker->talkStarts, 1);
  EXPECT_FALSE(speaker->opened);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(speaker->workProgress, -1.0f);
  EXPECT_EQ(level->paused, 0);
}

// ---- The talk.

TEST_F(NpcTest, TwoWorkersWalkAndTalkAndOnlyTheFirstOnesEndOpensTheWindow) {
  // The home has one worker to begin with and this talk wants two.
  Resident();
  Handle<Speaker> speaker = Speak({.time = 0.5f, .people = 2});
  speaker->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  for (int32_t i = 0; i < 2; ++i) {
    const Game::Task& talk = *job->followUpTasks[i]->steps[0];
    EXPECT_EQ(talk.action, "talk");
    EXPECT_EQ(talk.duration, 0.5f);
    // Each worker has a follow-up task of its own, but only the first one's talk carries the
    // finish callback. Bound to both, it would end the talk twice and ask for two windows.
    EXPECT_EQ(talk.onFinish.IsBound(), i == 0) << i;
  }

  // Both reach the character and take up the talk.
  const auto talking = [&](int32_t i) {
    // The index must be below the number of assigned workers. The caller checks that count first
    // in the same condition, and && stops there if it is not yet 2.
    const Game::Human& worker = *job->assignedWorkers[i];
    const Handle<Game::OrientedAnimation>* set = worker.animations.Find("talk");
    return set && worker.currentAnimation == *set;
  };
  bool bothTalked = false;
  ASSERT_GT(TickUntil([&] {
              // The result is gathered over all the ticks, because the moment when both talk can
              // be over by the time the first talk ends.
              bothTalked = bothTalked || (job->assignedWorkers.Count() == 2 && talking(0) && talking(1));
              return speaker->talkEnds > 0;
            }),
            0);
  EXPECT_TRUE(bothTalked);
  EXPECT_EQ(speaker->talkStarts, 1);
  EXPECT_TRUE(speaker->opened);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->npc, Handle<Game::NPC>(speaker));

  Window()->skipRequested = 1;
  ASSERT_GT(TicksUntilGone(), 0);
  // The first talk's end has opened the window by now, so the second worker is waited for
  // separately. Its end must leave the counts below at one.
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0) << "the second worker ends its talk";
  EXPECT_EQ(speaker->talkEnds, 1);
  EXPECT_EQ(speaker->closes, 1);
  EXPECT_EQ(OnLevel<Game::NPCDialog>().size(), 0u) << "one window only";
}

TEST_F(NpcTest, ASecondPressQueuesNothingAndARightPressBeforeTheTalkGivesEveryCostBack) {
  Handle<Speaker> speaker = Speak({.wood = 4, .stone = 3, .silver = 2, .food = 1});
  // The job has to stay in the queue, since the test is about withdrawing it before a worker has
  // taken it.
  home->residents[0]->busy = 1;  // nobody free: the job waits
  speaker->OnPress({}, 0);
  speaker->OnPress({}, 0);
  // A direct order is refused like a second press. Wood goes from 100 to 96 once, where three
  // charged orders would leave 88.
  speaker->OrderWork();
  EXPECT_EQ(Jobs().queue.Count(), 1) << "never filed twice";
  EXPECT_EQ(Stock(ResourceKind::Wood), 96);
  EXPECT_EQ(Stock(ResourceKind::Stone), 97);
  EXPECT_EQ(Stock(ResourceKind::Silver), 98);
  EXPECT_EQ(Stock(ResourceKind::Food), 99);

  // The -1 marks the right press, which withdraws the order; the presses with 0 place it.
  speaker->OnPress({}, -1);
  EXPECT_TRUE(Jobs().queue.IsEmpty());
  EXPECT_EQ(speaker->workProgress, -1.0f);
  Tick(60);  // the refund's marks have counted
  for (const ResourceKind kind : {ResourceKind::Wood, ResourceKind::Stone, ResourceKind::Silver, ResourceKind::Food}) {
    EXPECT_EQ(Stock(kind), 100) << static_cast<int>(kind);
  }
  EXPECT_EQ(speaker->talkStarts, 0);
}

TEST_F(NpcTest, AClickWhileTheOtherWorkersStillTalkQueuesNothing) {
  Resident();
  Handle<Speaker> speaker = Speak({.time = 0.5f, .food = 1, .people = 2});
  speaker->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return speaker->talkEnds > 0; }), 0);
  ASSERT_TRUE(speaker->TalkUnderWay()) << "the second worker talks on";
  // The first worker's end has already reset `workProgress` to -1 while the second still talks.
  // That value alone would let a new order through, so TalkUnderWay has to be asked as well.
  ASSERT_EQ(speaker->workProgress, -1.0f);
  speaker->OnPress({}, 0);
  speaker->OrderWork();
  EXPECT_TRUE(Jobs().queue.IsEmpty());
  EXPECT_EQ(Stock(ResourceKind::Food), 99) << "the one talk paid";
  ASSERT_NE(Window(), nullptr);
  // The open window pauses the level, so it has to close before the second worker can finish.
  Window()->skipRequested = 1;
  ASSERT_GT(TickUntil([&] { return !speaker->TalkUnderWay(); }), 0);
  speaker->OnPress({}, 0);
  EXPECT_EQ(Jobs().queue.Count(), 1) << "once both are done the character is talked to again";
}

TEST_F(NpcTest, TalkAfterTalkLeavesNothingRegisteredBehind) {
  Handle<Speaker> speaker = Speak({.time = 0.2f});
  TalkAndSkip(*speaker);  // what the first talk loads stays loaded (the caches)
  // The number is taken after one complete talk, with its sounds ended. Taken earlier, it would
  // miss what that talk loads for good, and the first comparison would fail.
  const int32_t registered = ResourceRegistry::liveCount;
  for (int talk = 0; talk < 6; ++talk) {
    TalkAndSkip(*speaker);
    // The loop counts from 0 but one talk came before it, so its first pass is talk 2. With the
    // six passes the speaker is closed seven times in all.
    EXPECT_EQ(ResourceRegistry::liveCount, registered) << "after talk " << talk + 2;
  }
  EXPECT_EQ(speaker->closes, 7);
}

// The window finds no room in a full registry: the talk still ends, its worker goes free, the
// character can be talked to again, and the window opens once there is room.
TEST_F(NpcTest, ATalkWhoseWindowFindsNoRoomStillEndsAndFreesItsWorker) {
  Handle<Speaker> speaker = Speak({.time = 0.5f});
  speaker->OnPress({}, 0);
  // The registry is filled only once the talk has begun, so the order and the walk still have room
  // and the shortage meets the talk's end.
  ASSERT_GT(TickUntil([&] { return speaker->talkStarts > 0; }), 0);
  {
    const FullRegistry full;
    ASSERT_GT(TickUntil([&] { return speaker->talkEnds > 0; }), 0);
    Tick(10);
    // The ten further steps would show an end that is tried again after the window failed.
    EXPECT_EQ(speaker->talkEnds, 1) << "the end ran once";
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(speaker->TalkUnderWay()) << "the talk ended";
    EXPECT_FALSE(home->residents[0]->busy) << "its worker is free";
    EXPECT_EQ(speaker->workProgress, -1.0f);
    speaker->OnPress({}, 0);
    // This order is placed while the registry is still full and is carried out after the block has
    // given the room back. Its end brings `talkEnds` to 2.
    EXPECT_EQ(Jobs().queue.Count(), 1) << "ordered again";
  }
  bool logged = false;
  for (const std::string& line : LogLines()) logged = logged || line.find("left out") != std::string::npos;
  EXPECT_TRUE(logged);
  ASSERT_GT(TickUntil([&] { return speaker->talkEnds > 1; }), 0);
  EXPECT_NE(Window(), nullptr) << "with room the window opens";
}

TEST_F(NpcTest, ADruidsCharacterIsTalkedToByTheDruidsCastOrRefusedWithNothingPaid) {
  Handle<Speaker> speaker = Speak({.time = 9.0f, .wood = 5});
  speaker->druidJob = 1;
  // These are set by hand so that the refusal below comes from the missing druid and not from one
  // of these conditions.
  speaker->reachable = speaker->affordable = speaker->enoughPeople = 1;

  // No druid hut on the level: the press is refused (this crashed once), nothing is paid.
  speaker->OnPress({}, 0);
  EXPECT_EQ(speaker->workProgress, -1.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), 100);
  EXPECT_TRUE(level->druidTasks->queue.IsEmpty());
  ASSERT_TRUE(speaker->noWorkersHint);
  EXPECT_EQ(speaker->noWorkersHint->Open, 1);

  // A hut with its druid: the druid casts for as long as its cast lasts.
  Handle<Game::DruidHut> hut = DruidHutAt(300, 560);
  ASSERT_TRUE(hut && hut->druid);
  const std::optional<float> cast = Game::CastSeconds();
  // The cast's length is an optional value, so it is checked before it is read.
  ASSERT_TRUE(cast);
  speaker->OrderWork();
  ASSERT_EQ(level->druidTasks->queue.Count(), 1);
  EXPECT_EQ(Stock(ResourceKind::Wood), 95);
  const Game::Task& step = *level->druidTasks->queue[0]->followUpTasks[0]->steps[0];
  EXPECT_EQ(step.action, "cast");
  // The step lasts as long as the druid's cast. The speaker's own time of 9 seconds plays no part
  // in a druid's job.
  EXPECT_EQ(step.duration, *cast);
  EXPECT_TRUE(Jobs().queue.IsEmpty()) << "no worker is asked";
  ASSERT_GT(TickUntil([&] { return speaker->talkEnds > 0; }), 0);
  EXPECT_NE(Window(), nullptr);
}

// ---- The marker.

TEST_F(NpcTest, TheMarkerStandsOnTheTouchRectanglesTopOverTheHotSpotJustInFront) {
  Handle<Speaker> speaker = Speak();
  Tick();
  ASSERT_TRUE(MarkerShown(*speaker));
  const Game::AnimatedInfoIcon& marker = *speaker->questMarker;
  EXPECT_TRUE(OnTheLevel(marker));
  const SpriteAnimation& box = *marker.Picture->spriteAnimation;
  const Game::ObjectEditor& kind = *speaker->objectTemplate;
  // The marker's position is that of its picture, and the box lies somewhere inside it, so the
  // box's middle is what is compared. For a touch rectangle 60 wide that starts 30 left of the
  // speaker, with a hot spot at 0.5, the middle would be 2 to the right of the speaker's x.
  EXPECT_FLOAT_EQ(marker.x + box.boxLeft + box.boxWidth / 2.0f,
                  speaker->x + kind.TouchX + kind.HotSpotX * kind.TouchWidth + 2.0f);
  EXPECT_FLOAT_EQ(marker.y + box.boxTop + box.boxHeight, speaker->y + kind.TouchY) << "its bottom on the top edge";
  EXPECT_FLOAT_EQ(marker.DrawOrderKey(), speaker->DrawOrderKey() + 1.0f);

  // A click on it is a click on the character; hovering it is not.
  EXPECT_EQ(marker.PassesHover, 0);
  EXPECT_EQ(marker.Target, Handle<Game::GameObject>(speaker));
  // Pressing the marker must order the work on the speaker it points to, which shows as its
  // progress going from -1 to 0.
  speaker->questMarker->OnPress({}, 0);
  EXPECT_EQ(speaker->workProgress, 0.0f);
}

TEST_F(NpcTest, TheMarkerHidesWhileAPopUpIsOpenOrWorkIsOrderedAndForGoodOnceTheLevelIsWon) {
  Handle<Speaker> speaker = Speak({.time = 0.3f});
  Tick();
  ASSERT_TRUE(MarkerShown(*speaker));

  speaker->ShowNoPathHint();
  // Open is set directly, so the marker's rule is tested apart from the hint's own opening.
  speaker->noPathHint->Open = 1;
  Tick();
  EXPECT_FALSE(MarkerShown(*speaker)) << "a hint of the character is open";
  speaker->noPathHint->Open = 0;
  Tick();
  EXPECT_TRUE(MarkerShown(*speaker)) << "back once it closes";

  // The reasons for hiding are tried one at a time and each is undone before the next, so a hidden
  // marker can have one cause only. The marker follows in the speaker's next step, hence a Tick
  // after each change.
  speaker->questAvailable = false;
  Tick();
  EXPECT_FALSE(MarkerShown(*speaker)) << "no quest";
  speaker->questAvailable = true;
  speaker->interactive = 0;
  Tick();
  EXPECT_FALSE(MarkerShown(*speaker)) << "locked";
  speaker->interactive = 1;
  Tick();
  ASSERT_TRUE(MarkerShown(*speaker));

  speaker->OnPress({}, 0);
  Tick();
  EXPECT_FALSE(MarkerShown(*speaker)) << "ordered";
  bool shownWhileTalking = false;
  ASSERT_GT(TickUntil([&] {
              // Looked at in each step from the order to the window, since a marker that showed
              // briefly on the way would be missed by a check at the end.
              shownWhileTalking = shownWhileTalking || MarkerShown(*speaker);
              return Window() != nullptr;
            }),
            0);
  EXPECT_FALSE(shownWhileTalking);
  Window()->skipRequested = 1;
  ASSERT_GT(TicksUntilGone(), 0);
  EXPECT_TRUE(MarkerShown(*speaker)) << "the quest is still there (the test character never ends it)";

  // The level's one goal met: the level is won.
  Goal(Game::GoalKind::TalkFisherman, 1)->AddProgress(1, speaker);
  ASSERT_GT(TickUntil([&] { return level->won; }), 0);
  EXPECT_FALSE(MarkerShown(*speaker));
  // The marker is hidden at once but fades, so its alpha is read only after these steps.
  Tick(100);
  EXPECT_FALSE(MarkerShown(*speaker)) << "for good";
  EXPECT_EQ(speaker->questMarker->Alpha, 0.0f);
}

TEST_F(NpcTest, ACharacterTakenOffItsScreenTakesItsMarkerWithItAndBindsItAgainOnReturn) {
  Handle<Speaker> speaker = Speak();
  // The test keeps its own handle, because it looks at the marker after the level has let go of
  // it.
  const Handle<Game::AnimatedInfoIcon> marker = speaker->questMarker;
  level->RemoveObject(speaker);
  EXPECT_FALSE(OnTheLevel(*marker));
  EXPECT_FALSE(marker->Target);
  level->AddObject(speaker);
  EXPECT_TRUE(OnTheLevel(*marker));
  EXPECT_EQ(marker->Target, Handle<Game::GameObject>(speaker));
}

// ---- The fade and the overlay passes.

TEST_F(NpcTest, TheFadeTakesTwoSecondsAndAFadedCharacterDrawsNothingButStays) {
  Handle<Speaker> speaker = Speak();
  EXPECT_EQ(DrawnQuads(*speaker), 1u);
  // The flag only sets the direction. The fade itself moves by 0.5 a second in the steps, so going
  // from 1 to 0 takes two seconds.
  speaker->fadingIn = false;
  const int32_t ticks = TickUntil([&] { return speaker->fade == 0.0f; });
  EXPECT_NEAR(static_cast<float>(ticks) * people_test::kStep, 2.0f, people_test::kStep);
  EXPECT_EQ(DrawnQuads(*speaker), 0u);
  EXPECT_TRUE(OnTheLevel(*speaker));

  speaker->fadingIn = true;
  Tick(30);
  // The way back starts from 0 at the same rate, so thirty steps give half their time in seconds.
  EXPECT_NEAR(speaker->fade, 30 * people_test::kStep * 0.5f, 1e-4);
}

TEST_F(NpcTest, InTheOverlayPassesTheCharacterDrawsOnlyWhileAPointOutPulseRuns) {
  Handle<Speaker> speaker = Speak();
  const Color red{255, 0, 0, 200};
  const Color glow{255, 255, 255, 120};
  // A value of -1 means that the pulse is not running. One running pulse is enough for the
  // character to be drawn, and so are both at 0, but with both at 0.5 it is left out again.
  const struct {
    float pulse1, pulse2;
    bool drawn;
  } cases[] = {
      {-1.0f, -1.0f, false}, {0.4f, -1.0f, true}, {-1.0f, 0.6f, true}, {0.0f, 0.0f, true}, {0.5f, 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pulse1) + " " + std::to_string(c.pulse2));
    speaker->pulse1 = c.pulse1;
    speaker->pulse2 = c.pulse2;
    EXPECT_EQ(DrawnQuads(*speaker, red), c.drawn ? 1u : 0u) << "the red pass";
    // The red pass is set up by its tint alone, while the glow pass brings the additive material
    // too. Both must follow the pulses, and the plain pass must ignore them.
    EXPECT_EQ(DrawnQuads(*speaker, glow, &Game::kAdditiveMaterial), c.drawn ? 1u : 0u) << "the glow pass";
    EXPECT_EQ(DrawnQuads(*speaker), 1u) << "the plain pass always";
  }
}

// ---- The level and the data.

TEST_F(NpcTest, TheLevelsSetUpStepSetsUpEveryCharacterOnce) {
  Handle<Speaker> first = Speak(400, 300);
  Handle<Speaker> second = Speak(600, 300);
  // The hook is a function pointer, so it is checked before the call. Making the speakers does not
  // run it, so the single call below accounts for the whole count.
  ASSERT_NE(Game::TheLevelHooks().SetUpQuests, nullptr);
  Game::TheLevelHooks().SetUpQuests(*level);
  EXPECT_EQ(first->setUps, 1);
  EXPECT_EQ(second->setUps, 1);
}

TEST_F(NpcTest, AMissingPictureOrMarkerIsLoggedOnceAndTheCharacterStillStandsAndTalks) {
  // The picture's name is static and is read when a speaker is made, so it has to be set before
  // Speak and put back before the second speaker, which needs its picture.
  Speaker::nextPicture = "data\\images\\no_such_character";
  Handle<Speaker> blank = Speak(400, 380);
  ASSERT_TRUE(blank);
  EXPECT_FALSE(blank->picture);
  EXPECT_EQ(DrawnQuads(*blank), 0u);
  EXPECT_EQ(blank->x, 400.0f) << "at its placement";
  EXPECT_EQ(blank->y, 380.0f);

  Speaker::nextPicture = characters_test::kSpeakerPicture;
  // The marker's picture is removed only after the first speaker was made, so each of the two
  // lacks one thing and logs one error, in the order they were made.
  Unregister(Game::kQuestMarkerImage);
  Handle<Speaker> unmarked = Speak(600, 380);
  ASSERT_TRUE(unmarked);
  EXPECT_FALSE(unmarked->questMarker);
  // The step has to cope with a speaker that has no marker.
  Tick();
  EXPECT_EQ(DrawnQuads(*unmarked), 1u);

  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("no_such_character"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("quest marker"), std::string::npos) << errors[1];

  unmarked->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return unmarked->talkEnds > 0; }), 0);
  EXPECT_NE(Window(), nullptr) << "it still speaks";
}

}  // namespace
