// Animations: random instances, end times and tracks.

#include "presentation/anm2_animation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/sys_folders_testing.h"
#include "engine/platform/sys_time_testing.h"
#include "tests/presentation/anm2_test_support.h"

namespace {

using anm2_test::Anm2Test;

// Each test writes a small animation file, opens it with CreateAnm2Animation and checks the tree
// that comes back: copies, key values, end times and tracks. The fixture puts a fake clock at 5000
// on top of the shared environment, because the random offsets change with the time at which an
// animation is made. One test leaves files aside and instantiates a single node from a known
// random state, so that its exact draws can be predicted.
class Anm2Animations : public Anm2Test {
 protected:
  void SetUp() override {
    Anm2Test::SetUp();
    sysFakeClockEnable(5000);
  }
  void TearDown() override {
    // The teardown runs in the reverse order of the setup: the clock goes back before the base
    // fixture is taken down.
    sysFakeClockDisable();
    Anm2Test::TearDown();
  }
};

// Reads the value after randomising, not baseValue. Nothing is checked here, so the channel must
// exist and hold the key.
float KeyValue(const N_Animation* node, int32_t channel, int32_t key = 0) {
  return (*node->Channel(channel))[key]->value;
}

TEST_F(Anm2Animations, InstancesAreNamedCopiesWithTheirOwnRandomOffsets) {
  WriteDescription("data\\snow.anm2", R"(
    node
      node flake
        counter 1
        instances 3
        x 0 100 random 10
        y 0 50
        node glint
        end
      end
    end)");
  SecondRef<Anm2Animation> anim = CreateAnm2Animation("data\\snow.anm2");
  const N_Animation* flake = anim->root->children[0];
  ASSERT_EQ(flake->instances.Count(), 3);
  // The set starts with the node's own x, so three differing copies bring it to four entries.
  std::set<float> xs = {KeyValue(flake, kAnm2X)};
  for (int i = 0; i < 3; ++i) {
    const N_Animation* copy = flake->instances[i];
    EXPECT_EQ(copy->name, "Object" + std::to_string(i + 1));
    // A copy hangs in the instances list and has no parent, yet its children point to the copy
    // itself and not to the node it was made from.
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_EQ(copy->instanceCount, 0) << "copies make no copies of their own";
    EXPECT_EQ(copy->instances.Count(), 0);
    ASSERT_EQ(copy->children.Count(), 1);
    EXPECT_EQ(copy->children[0]->parent, copy);
    const N_Key* x = (*copy->Channel(kAnm2X))[0];
    EXPECT_FLOAT_EQ(x->baseValue, 100.0f);
    // The offset factor lies in [-1, 1), so a range of 10 around 100 gives values from 90 up to
    // but not including 110.
    EXPECT_GE(x->value, 90.0f);
    EXPECT_LT(x->value, 110.0f);
    EXPECT_FLOAT_EQ(KeyValue(copy, kAnm2Y), 50.0f) << "a key without a range keeps its value";
    xs.insert(x->value);
  }
  EXPECT_EQ(xs.size(), 4u) << "the node and each copy have their own offsets";

  // Another animation of the same file, made at another time, gets other offsets.
  sysFakeClockAdvance(1);
  SecondRef<Anm2Animation> again = CreateAnm2Animation("data\\snow.anm2");
  EXPECT_NE(KeyValue(again->root->children[0], kAnm2X), KeyValue(flake, kAnm2X));
  EXPECT_NE(again->root.get(), anim->root.get());
}

TEST_F(Anm2Animations, OffsetsAreDrawnInTheChannelOrderOfTheFormat) {
  // Channels 1, 2, 3, 4, 8, 7, 5, 6 draw in this order from state = state x 214013 + 2531011.
  N_Animation node;
  const int32_t order[] = {kAnm2X, kAnm2Y, kAnm2Width, kAnm2Height, kAnm2Alpha, kAnm2Rotation, kAnm2Scale, kAnm2Phase};
  // One key with a range in each channel makes one draw per channel, eight in all.
  for (int32_t c = 1; c <= 8; ++c) {
    N_Key* key = new N_Key;
    key->value = 10.0f;
    key->randomRange = 1.0f;
    node.Channel(c)->Push(key);
  }
  uint32_t state = 12345;
  node.Instantiate(&state);
  uint32_t s = 12345;
  for (const int32_t c : order) {
    s = s * 214013u + 2531011u;
    // Bits 16 to 30 of the state give 0 to 32767, mapped to [-1, 1). From 12345 the first state is
    // 2644521496, r is 7584, the offset is -0.5371 and the x value 9.4629.
    const float r = static_cast<float>(s >> 16 & 0x7FFF);
    EXPECT_FLOAT_EQ(KeyValue(&node, c), r * 2.0f / 32768.0f - 1.0f + 10.0f) << "channel " << c;
  }
  // Equal states show that no draw was made beyond the eight replayed here.
  EXPECT_EQ(state, s);
  const float once = KeyValue(&node, kAnm2X);
  node.Instantiate(&state);
  EXPECT_EQ(KeyValue(&node, kAnm2X), once) << "a node is instantiated once";
}

TEST_F(Anm2Animations, TooManyCopiesAreCapped) {
  // The copies count their nodes and their keys: a small file cannot make millions of keys.
  struct Case {
    int keys;
    int64_t copies;
  };
  // Without keys the node limit decides the count; with 100 keys in each copy the key limit is
  // used up after a hundredth as many copies.
  const Case cases[] = {{0, N_Animation::kMaxInstanceNodes}, {100, N_Animation::kMaxInstanceKeys / 100}};
  for (const Case& c : cases) {
    anm2writer::Node node;
    node.instanceCount = 2000000000;
    node.channels[0].resize(static_cast<size_t>(c.keys));
    WriteData("data\\many.anm2", anm2writer::Anm2Bytes(node));
    testing_support::LogCapture log;
    SecondRef<Anm2Animation> anim = CreateAnm2Animation("data\\many.anm2");
    EXPECT_EQ(anim->root->instances.Count(), c.copies) << c.keys << " keys";
    EXPECT_TRUE(log.Contains("too many"));
  }
}

TEST_F(Anm2Animations, TheEndIsTheLatestKeyOfTheTreeAndTracksSkipAhead) {
  WriteDescription("data\\comic.anm2", R"(
    track 3 4
    track 1 2
    node
      x 0 0
      x 1.5 1
      node
        alpha 0 1
        alpha 6 0
        node
          sound 2 a.wav
          kind sound
        end
      end
    end)");
  SecondRef<Anm2Animation> anim = CreateAnm2Animation("data\\comic.anm2");
  EXPECT_FLOAT_EQ(anim->endTime, 6.0f);
  EXPECT_FLOAT_EQ(anim->root->loopLength, 6.0f);
  // A node's loop length covers its own subtree only: the innermost node ends with its sound key
  // at 2, although the tree runs to 6.
  EXPECT_FLOAT_EQ(anim->root->children[0]->children[0]->loopLength, 2.0f);
  EXPECT_FLOAT_EQ(anim->currentTime, 0.0f);
  EXPECT_FLOAT_EQ(anim->opacity, 1.0f);

  // The skips go to the two track starts, then to the end at 6, and a further skip stays there.
  const float expected[] = {1.0f, 3.0f, 6.0f, 6.0f};
  for (int i = 0; i < 4; ++i) {
    anim->SkipToNextTrack();
    EXPECT_FLOAT_EQ(anim->currentTime, expected[i]) << i;
  }
  EXPECT_EQ(anim->root->currentTrack, 1);
  EXPECT_FLOAT_EQ(anim->previousTime, 3.0f) << "the end leaves the sound time where it was";
}

TEST_F(Anm2Animations, AnUnreadableFileIsAnEmptyAnimation) {
  SecondRef<Anm2Animation> anim = CreateAnm2Animation("data\\missing.anm2");
  EXPECT_FALSE(anim->loaded);
  EXPECT_FLOAT_EQ(anim->endTime, 0.0f);
  anim->root->Draw(0.0f, 512, 384, 1.0f, 1.0f, 0.0f);
  EXPECT_TRUE(engine.draws.empty());
}

TEST_F(Anm2Animations, TheSampleComicLoads) {
  sysSetProgramFolder(testing_support::SampleDir().string());
  testing_support::LogCapture log;
  SecondRef<Anm2Animation> anim = CreateAnm2Animation("data\\comics\\01_01.anm2");
  // The folder is restored before the checks, since a failing ASSERT would leave the test early.
  sysSetProgramFolder(env.program());
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_TRUE(anim->loaded);
  EXPECT_EQ(anim->root->name, "comic");
  EXPECT_EQ(anim->root->children.Count(), 3);
  ASSERT_EQ(anim->root->playTracks.Count(), 3);
  EXPECT_FLOAT_EQ(anim->root->playTracks[2]->startTime, 8.0f);
  EXPECT_FLOAT_EQ(anim->endTime, 12.0f);
}

}  // namespace
