/*
 * Checks how an animation turns elapsed time into a frame number, when it reports the end of a
 * cycle, and how it follows a metadata record. The fixture loads five small sprite animations, and
 * each test makes its own player from one of them by name. Some tests set elapsedTime and call
 * ComputeFrame, which gives exact sample points; others let Update advance the time, since the end
 * of a cycle is reported per step. The last test installs a global follower and clears it again at
 * its end.
 */
#include "presentation/animation_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/metadata/metadata_views.h"
#include "tests/presentation/sprite_animation_fixture.h"
#include "tests/support/test_support.h"

namespace {

using sprite_test::SpriteAnimationTest;
using testing_support::LogCapture;

class AnimationPlayer : public SpriteAnimationTest {
 protected:
  // GoogleTest calls only the most derived SetUp, so the base one has to be called here, before
  // its Load is used.
  void SetUp() override {
    SpriteAnimationTest::SetUp();
    // The digit in each name is the number of frames: n4 has four, and n0 has none for the empty
    // case.
    for (int n : {0, 1, 2, 3, 4}) Load("data\\f" + std::to_string(n) + ".xml", sprite_test::Frames("n" + std::to_string(n), n));
  }
  // The frames shown at elapsed times 0, 0.1, 0.2, ... (frame time 0.1).
  static std::vector<int32_t> Sequence(Game::Animation& a, int steps) {
    std::vector<int32_t> frames;
    for (int i = 0; i < steps; ++i) {
      // The extra 0.01 keeps each sample clear of a frame boundary, where truncation could give
      // either neighbour: 0.31 / 0.1 is surely step 3. The time is computed afresh for each step,
      // so rounding errors do not add up.
      a.elapsedTime = 0.1f * static_cast<float>(i) + 0.01f;
      a.ComputeFrame();
      frames.push_back(a.currentFrame);
    }
    return frames;
  }
};

TEST_F(AnimationPlayer, EachPlayModeRunsItsFrameSequence) {
  struct Case {
    int32_t mode;
    const char* animation;
    std::vector<int32_t> frames;
  };
  // Modes 3 and 4 run to and fro without repeating the end frames, so n frames take 2 * (n - 1)
  // steps: 6 for four frames, 2 for two. For one frame that would be 0, which is why single frames
  // have cases of their own. Mode 4 runs one step ahead of mode 3.
  const Case cases[] = {
      {0, "data\\n4", {0, 1, 2, 3, 0, 1, 2, 3, 0}},
      {1, "data\\n4", {0, 1, 2, 3, 0, 1, 2, 3, 0}},
      {2, "data\\n4", {3, 2, 1, 0, 3, 2, 1, 0, 3}},
      {3, "data\\n4", {0, 1, 2, 3, 2, 1, 0, 1, 2}},
      {4, "data\\n4", {1, 2, 3, 2, 1, 0, 1, 2, 3}},
      {3, "data\\n2", {0, 1, 0, 1, 0}},
      {3, "data\\n1", {0, 0, 0}},
      {2, "data\\n1", {0, 0, 0}},
      {7, "data\\n4", {0, 0, 0}},  // no such mode: the frame stays
  };
  for (const Case& c : cases) {
    Handle<Game::Animation> a = Game::Animation::MakeFromCString(c.animation);
    a->playMode = c.mode;
    EXPECT_EQ(Sequence(*a, static_cast<int>(c.frames.size())), c.frames) << "mode " << c.mode << " " << c.animation;
  }
}

TEST_F(AnimationPlayer, ARepeatLimitHoldsTheLastFrameOfTheLastCycle) {
  // The upper-case name finds "data\n3", so the lookup ignores letter case.
  Handle<Game::Animation> a = Game::Animation::Make("DATA\\N3");
  a->repeatCount = 2;
  struct Case {
    float time;
    int32_t frame, cycle;
  };
  // Three frames of 0.1 s make a cycle of 0.3 s. At 0.45 step 4 is frame 1 of cycle 1. At 0.95
  // step 9 would begin cycle 3, past the limit of two, so frame 2 of cycle 1 is held.
  for (const Case& c : {Case{0.45f, 1, 1}, Case{0.95f, 2, 1}, Case{7.0f, 2, 1}}) {
    a->elapsedTime = c.time;
    a->ComputeFrame();
    EXPECT_EQ(a->currentFrame, c.frame) << c.time;
    EXPECT_EQ(a->cycleIndex, c.cycle) << c.time;
  }
  a->elapsedTime = 0.1f;
  a->repeatCount = -1;
  a->ComputeFrame();
  EXPECT_EQ(a->currentFrame, 1) << "one whole frame time: truncated, not rounded";
}

TEST_F(AnimationPlayer, IsFinishedInTheStepWhereACycleWraps) {
  struct Case {
    int32_t mode;
    int32_t finishedAtStep;  // the first step (of 0.1 s) that reports it
  };
  // Four frames wrap after 4 steps in modes 1 and 2, and after 6 when they run to and fro.
  for (const Case& c : {Case{1, 4}, Case{2, 4}, Case{3, 6}, Case{4, 6}}) {
    Handle<Game::Animation> a = Game::Animation::Make("data\\n4");
    a->playMode = c.mode;
    // Settles the player on its first frame before the loop, so step k stands at 0.01 + 0.1 * k.
    a->elapsedTime = 0.01f;
    a->ComputeFrame();
    int32_t first = -1;
    for (int step = 1; step <= 8 && first < 0; ++step) {
      a->Update(0.1f);
      if (a->IsFinished()) first = step;
    }
    EXPECT_EQ(first, c.finishedAtStep) << "mode " << c.mode;
  }
  Handle<Game::Animation> one = Game::Animation::Make("data\\n1");
  for (int step = 0; step < 3; ++step) {
    one->Update(0.1f);
    EXPECT_TRUE(one->IsFinished()) << "one frame: every step ends a cycle";
  }
}

TEST_F(AnimationPlayer, ResetKeepsWhatTheGameSetAndSetUpResetsEverything) {
  Handle<Game::Animation> a = Game::Animation::Make("data\\n4");
  EXPECT_EQ(a->frameTime, 0.1f);
  EXPECT_EQ(a->repeatCount, -1);
  a->playMode = 3;
  a->repeatCount = 2;
  a->frameTime = 0.05f;
  a->flipX = 1;
  // Moves the player two frame times on, so that Reset has something to clear.
  a->Update(0.12f);
  a->Reset();
  EXPECT_EQ(a->elapsedTime, 0.0f);
  EXPECT_EQ(a->currentFrame, 0);
  EXPECT_EQ(a->previousFrame, 0);
  EXPECT_EQ(a->playMode, 3);
  EXPECT_EQ(a->repeatCount, 2);
  EXPECT_EQ(a->frameTime, 0.05f);
  EXPECT_EQ(a->flipX, 1);
  a->InitByName("data\\n2", 1);
  EXPECT_EQ(a->playMode, 0);
  EXPECT_EQ(a->repeatCount, -1);
  EXPECT_EQ(a->flipX, 1);
  EXPECT_EQ(a->flipY, 0);
}

TEST_F(AnimationPlayer, AnUnknownNameThrowsAndLeavesNoObject) {
  // Taken before the attempt and compared afterwards, so handles that are already alive do not
  // matter.
  const int32_t live = HandleTable::liveCount;
  try {
    Game::Animation::Make("data\\nothing");
    FAIL() << "no throw";
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "no animation named \"data\\nothing\" is registered");
  }
  EXPECT_EQ(HandleTable::liveCount, live);
}

TEST_F(AnimationPlayer, NoFramesOrNoFrameTimeDoNotDivideByZero) {
  Handle<Game::Animation> empty = Game::Animation::Make("data\\n0");
  empty->Update(0.5f);
  EXPECT_EQ(empty->currentFrame, 0);
  EXPECT_EQ(empty->cycleIndex, 0);
  Handle<Game::Animation> still = Game::Animation::Make("data\\n4");
  still->frameTime = 0.0f;
  still->Update(3.0f);
  EXPECT_EQ(still->currentFrame, 0);
  // 3 / 1e-30 is far beyond the range of a 32-bit step count, so the frame has to stay where it
  // is.
  still->frameTime = 1e-30f;
  still->Update(3.0f);  // beyond counting
  EXPECT_EQ(still->currentFrame, 0);
  Handle<Game::Animation> none = Game::Animation::MakeForSprite(SecondRef<SpriteAnimation>());
  none->Update(1.0f);
  EXPECT_FALSE(none->IsFinished());
}

TEST_F(AnimationPlayer, AnAnimationFollowsItsRecord) {
  MetadataNative::Animation record;
  record.Path = "data\\N2";
  record.Offset = {3, -4};
  Game::InstallAnimationFollower();
  Handle<Game::Animation> slot;
  Handle<Game::Animation> a = Game::Metadata::FollowAnimation(slot, record);
  ASSERT_TRUE(a->spriteAnimation);
  EXPECT_EQ(a->spriteAnimation->FrameCount(), 2);
  // Changing the path alone has no effect; the player looks at the record again only once its
  // stamp has moved.
  record.Path = "data\\n3";
  a->SyncWithMetadata();
  EXPECT_EQ(a->spriteAnimation->FrameCount(), 2) << "the stamp has not moved";
  ++record.node.stamp;
  EXPECT_EQ(Game::Metadata::FollowAnimation(slot, record), a) << "served again, brought up to date";
  EXPECT_EQ(a->spriteAnimation->FrameCount(), 3);
  // The capture starts before the sync that is expected to log the unknown path.
  LogCapture log;
  record.Path = "data\\gone";
  ++record.node.stamp;
  a->SyncWithMetadata();
  EXPECT_FALSE(a->spriteAnimation) << "an unknown path leaves it empty, no throw";
  EXPECT_TRUE(log.Contains("data\\gone"));
  // The follower is global and would otherwise stay installed for later tests in the same process.
  Game::Metadata::gAnimationFollower = {};
}

}  // namespace
