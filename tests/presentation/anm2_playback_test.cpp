// Evaluating, drawing and sounding keyframe animations.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sys_folders.h"
#include "engine/sound/sound_lib_testing.h"
#include "presentation/anm2_animation.h"
#include "presentation/anm2_node.h"
#include "tests/presentation/anm2_test_support.h"
#include "tools/soundgen/soundgen.h"

namespace {

using anm2_test::Anm2Test;

// A channel of keys (time, value, kind of the arrival at the key).
struct KeySpec {
  float time;
  float value;
  // Kind 0 is linear, 1 holds the earlier key's value until this key is reached, and other values
  // ease.
  int32_t kind = 0;
};

void Fill(PtrList<N_Key>& channel, std::initializer_list<KeySpec> keys) {
  // The old keys are deleted first, so a test can refill one channel again and again. The new keys
  // are allocated here and stay until the channel is emptied, which the tests do themselves at
  // their end.
  channel.DeleteAll();
  for (const KeySpec& k : keys) {
    N_Key* key = new N_Key;
    key->time = k.time;
    // Both values are set alike, as for a key without a random offset.
    key->value = key->baseValue = k.value;
    key->filter.kind = k.kind;
    channel.Push(key);
  }
}

TEST(Anm2Evaluation, KeysInterpolateByTheKindOfTheLaterKey) {
  struct Case {
    int32_t kind;
    float t;
    float expected;
  };
  // The values run from 0 to 10 over one second. Easing at 0.25 gives 3 x 0.0625 - 2 x 0.015625 =
  // 0.15625 of the way, hence 1.5625. Times outside the keys take the nearest key's value.
  const Case cases[] = {
      {0, 0.25f, 2.5f},   {1, 0.25f, 0.0f},  {1, 0.999f, 0.0f}, {1, 1.0f, 10.0f},
      {2, 0.5f, 5.0f},    {2, 0.25f, 1.5625f}, {7, 0.5f, 5.0f},  // every other kind eases
      {0, -3.0f, 0.0f},   {0, 0.0f, 0.0f},   {0, 1.0f, 10.0f},  {0, 40.0f, 10.0f},
  };
  PtrList<N_Key> channel;
  for (const Case& c : cases) {
    // Only the second key gets the kind under test; the first stays at 0, so the result shows that
    // the arriving key decides.
    Fill(channel, {{0.0f, 0.0f}, {1.0f, 10.0f, c.kind}});
    EXPECT_FLOAT_EQ(N_Animation::EvaluateFloat(channel, c.t), c.expected) << "kind " << c.kind << " t " << c.t;
  }
  Fill(channel, {});
  EXPECT_EQ(N_Animation::EvaluateFloat(channel, 1.0f), 0.0f) << "no key";
  channel.DeleteAll();

  // A channel whose first key is later than 0 holds that key's value until then.
  Fill(channel, {{2.0f, 4.0f}, {3.0f, 8.0f}});
  EXPECT_FLOAT_EQ(N_Animation::EvaluateFloat(channel, 1.0f), 4.0f);
  EXPECT_FLOAT_EQ(N_Animation::EvaluateFloat(channel, 2.5f), 6.0f);
  channel.DeleteAll();
}

TEST(Anm2Evaluation, TheSearchFindsThePairAroundEveryTime) {
  PtrList<N_Key> channel;
  // Each value equals its time, so a correct evaluation returns t itself.
  Fill(channel, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}});
  // Steps of 0.25 are exact in binary, which lets the comparison with floor(t) tell keys from gaps
  // without a tolerance.
  for (float t = 0.0f; t < 6.0f; t += 0.25f) {
    N_Key* a = nullptr;
    N_Key* b = nullptr;
    const int n = N_Animation::FindKeys(channel, t, &a, &b);
    if (t == std::floor(t)) {
      // A time that falls exactly on a key returns that key alone; a time in a gap returns both
      // neighbours.
      ASSERT_EQ(n, 1) << t;
      EXPECT_EQ(a->time, t);
    } else {
      ASSERT_EQ(n, 2) << t;
      EXPECT_EQ(a->time, std::floor(t));
      EXPECT_EQ(b->time, std::floor(t) + 1.0f);
    }
    EXPECT_FLOAT_EQ(N_Animation::EvaluateFloat(channel, t), t);
  }
  channel.DeleteAll();
}

TEST(Anm2Evaluation, CubicsHaveTheirRealRoots) {
  struct Case {
    double a, b, c;
    std::vector<double> roots;
  };
  // The coefficients belong to x^3 + ax^2 + bx + c. A repeated root is not listed by its
  // multiplicity: (x - 1)^2 (x + 2) gives two entries, and so does the triple root of (x - 1)^3.
  const Case cases[] = {
      {-6, 11, -6, {1, 2, 3}},  // (x - 1)(x - 2)(x - 3)
      {0, -3, 2, {-2, 1}},      // (x - 1)^2 (x + 2)
      {0, 1, 1, {-0.6823278}},  // one real root
      {-3, 3, -1, {1, 1}},      // (x - 1)^3
  };
  for (const Case& c : cases) {
    double roots[3];
    const int n = SolveCubic(c.a, c.b, c.c, roots);
    ASSERT_EQ(n, static_cast<int>(c.roots.size())) << c.a << " " << c.b << " " << c.c;
    std::vector<double> found(roots, roots + n);
    // The roots are sorted first because the solver's order is not part of what is tested.
    std::sort(found.begin(), found.end());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(found[static_cast<size_t>(i)], c.roots[static_cast<size_t>(i)], 1e-4);
  }
}

TEST(Anm2Evaluation, EasedKeysFollowTheirSlopes) {
  // With time slopes 0 the time curve is the value curve: the value is s itself.
  C_FilterDesc flat;
  flat.kind = 2;
  flat.arrivalTimeSlope = flat.departureTimeSlope = 0.0f;
  // Value slopes add their Hermite terms: u^3 - 2u^2 + u for the departure, u^3 - u^2 for the arrival.
  C_FilterDesc lifted;
  // The time slopes keep their defaults, and the expected value below relies on these making the
  // curve's parameter equal to s.
  lifted.kind = 2;
  lifted.departureValueSlope = 1.0f;
  lifted.arrivalValueSlope = 2.0f;
  for (float s = 0.05f; s < 1.0f; s += 0.05f) {
    EXPECT_NEAR(flat.Interpolate(0.0f, 1.0f, s), s, 1e-5) << s;
    const float smooth = 3 * s * s - 2 * s * s * s;
    // At s = 0.5 the smooth part is 0.5, the departure adds 0.125 and the arrival 2 x -0.125,
    // which makes 0.375.
    EXPECT_NEAR(lifted.Interpolate(0.0f, 1.0f, s), smooth + (s * s * s - 2 * s * s + s) + 2 * (s * s * s - s * s), 1e-5);
  }
  // Outside 0 to 1 the result is exactly the start or the end value.
  EXPECT_EQ(flat.Interpolate(3.0f, 9.0f, -1.0f), 3.0f);
  EXPECT_EQ(flat.Interpolate(3.0f, 9.0f, 2.0f), 9.0f);
}

TEST(Anm2Evaluation, MatricesComposeLeftFirstAndInvert) {
  // The point (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (10, 22). Applying the
  // matrices from right to left would give another point.
  const Matrix3f m = Matrix3f::Scaling(2, 2) * Matrix3f::Rotation(1.5707964f) * Matrix3f::Translation(10, 20);
  float x = 0;
  float y = 0;
  ASSERT_TRUE(m.TransformPoint(1, 0, &x, &y));
  EXPECT_NEAR(x, 10.0f, 1e-5);
  EXPECT_NEAR(y, 22.0f, 1e-5);
  Matrix3f inverse;
  ASSERT_TRUE(m.AffineInverse(inverse));
  ASSERT_TRUE(inverse.TransformPoint(x, y, &x, &y));
  EXPECT_NEAR(x, 1.0f, 1e-5);
  EXPECT_NEAR(y, 0.0f, 1e-5);

  Matrix3f projective;
  // Elements 2 and 8 belong to the column that gives w. With element 8 at zero, the point (0, 0)
  // has w = 0 and cannot be divided by it.
  projective.m[2] = 1.0f;
  projective.m[8] = 0.0f;
  // The output starts with a recognisable translation, so the check can tell an untouched matrix
  // from an overwritten one.
  inverse = Matrix3f::Translation(5, 5);
  EXPECT_FALSE(projective.AffineInverse(inverse));
  EXPECT_EQ(inverse.m[6], 5.0f) << "the output stays as it was";
  x = 7;
  EXPECT_FALSE(projective.TransformPoint(0, 0, &x, &y)) << "w = 0";
  EXPECT_EQ(x, 7.0f);
}

using Anm2Playback = Anm2Test;

TEST_F(Anm2Playback, NodesArePlacedAroundTheScreenCentre) {
  engine.AddSprite("data\\box.png", 100, 50);
  WriteData("data\\box.png", {1});
  WriteDescription("data\\a.anm2", R"(
    node
      node box
        image data\box.png
        width 0 100
        height 0 50
      end
      node turned
        rotation 0 1.5707964
        scale 0 2
        node
          image data\box.png
          x 0 10
          width 0 10
          height 0 10
        end
      end
    end)");
  auto root = LoadFile("data\\a.anm2");
  root->Draw(0.0f, 512, 384, 1.0f, 1.0f, 0.0f);
  ASSERT_EQ(engine.draws.size(), 2u);
  // Corners run clockwise from the top left as x, y pairs: 100 x 50 around (512, 384) spans 462 to
  // 562 and 359 to 409.
  const float box[8] = {462, 359, 562, 359, 562, 409, 462, 409};
  const float source[8] = {0, 0, 100, 0, 100, 50, 0, 50};
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(engine.draws[0].dest[i], box[i]) << i;
    EXPECT_FLOAT_EQ(engine.draws[0].source[i], source[i]) << i;
  }
  EXPECT_FLOAT_EQ(root->children[0]->centre[0], 512.0f);
  EXPECT_FLOAT_EQ(root->children[0]->centre[1], 384.0f);

  // The parent's rotation and scale carry its child: x 10 turned a quarter and doubled is 20 down.
  const N_Animation* inner = root->children[1]->children[0];
  EXPECT_NEAR(inner->centre[0], 512.0f, 1e-3);
  EXPECT_NEAR(inner->centre[1], 404.0f, 1e-3);
  EXPECT_NEAR(inner->worldWidth, 10.0f, 1e-5) << "the text box takes the root's scale alone";
  EXPECT_NEAR(inner->worldRotation, 1.5707964f, 1e-6);
  float x = 0;
  float y = 0;
  // The inverse matrix takes the node's place on the screen back to its own origin.
  ASSERT_TRUE(inner->inverseWorldMatrix.TransformPoint(inner->centre[0], inner->centre[1], &x, &y));
  EXPECT_NEAR(x, 0.0f, 1e-3);
  EXPECT_NEAR(y, 0.0f, 1e-3);

  // Drawing again at the same time evaluates nothing again.
  root->children[0]->centre[0] = -1.0f;
  root->Draw(0.0f, 512, 384, 1.0f, 1.0f, 0.0f);
  // The centre was overwritten by hand before the second draw; had the node been evaluated again,
  // 512 would have replaced the -1.
  EXPECT_EQ(root->children[0]->centre[0], -1.0f);
}

TEST_F(Anm2Playback, ColoursTakeTheAlphaAndAdditiveNodesScaleByIt) {
  engine.AddSprite("data\\dot.png", 4, 4);
  WriteData("data\\dot.png", {1});
  engine.AddText("line", u"Hi");
  WriteData("data\\f.fxml", {1});
  WriteDescription("data\\a.anm2", R"(
    node
      alpha 0 0.5
      node normal
        image data\dot.png
        colour 0 200 100 50
      end
      node glow
        blend additive
        image data\dot.png
        font data\f.fxml
        text line
        colour 0 200 200 200
        width 0 40
        height 0 20
        phase 0 0.5
      end
      node fade
        image data\dot.png
        colour 0 0 0 0 step
        colour 2 200 0 100 linear
      end
    end)");
  auto root = LoadFile("data\\a.anm2");
  // Time 1 lies halfway between the two colour keys of the fading node, and the root's alpha of
  // 0.5 reaches all three children.
  root->Draw(1.0f, 512, 384, 1.0f, 1.0f, 0.0f);
  ASSERT_EQ(engine.draws.size(), 3u);
  EXPECT_EQ(engine.draws[0].blend, Anm2Blend::Normal);
  // 127.5 is cut to 127, or 7F, not rounded up.
  EXPECT_EQ(engine.draws[0].colours[0], 0x7FC86432u) << "alpha 0.5 x 255, then red 200, green 100, blue 50";
  EXPECT_EQ(engine.draws[1].blend, Anm2Blend::Additive);
  EXPECT_EQ(engine.draws[1].colours[0], 0xFF646464u) << "each component x 0.5, alpha 255";
  // The colour halfway from (0, 0, 0) to (200, 0, 100) is (100, 0, 50). The step on the first key
  // has no effect here, since the later key's kind decides.
  EXPECT_EQ(engine.draws[2].colours[0], 0x7F640032u) << "halfway between two keys, in one channel order";

  ASSERT_EQ(engine.textDraws.size(), 1u);
  const anm2_test::TextDraw& text = engine.textDraws[0];
  EXPECT_EQ(text.text, u"Hi");
  // The 200 is halved to 100 for the picture and halved again to 50 for the text.
  EXPECT_EQ(text.box.colour, (Color{50, 50, 50, 255})) << "the additive text is scaled once more";
  EXPECT_EQ(text.box.blend, Anm2Blend::Additive);
  EXPECT_FLOAT_EQ(text.box.width, 40.0f);
  EXPECT_FLOAT_EQ(text.box.height, 20.0f);
  EXPECT_FLOAT_EQ(text.box.centreX, 512.0f);
  EXPECT_FLOAT_EQ(text.box.reveal, 0.5f);
  EXPECT_EQ(text.box.wrap, 1);
}

TEST_F(Anm2Playback, HiddenNodesHideTheirSubtreeAndInstances) {
  engine.AddSprite("data\\dot.png", 4, 4);
  WriteData("data\\dot.png", {1});
  WriteDescription("data\\a.anm2", R"(
    node
      node gone
        alpha 0 1
        alpha 1 0
        instances 2
        image data\dot.png
        node
          image data\dot.png
        end
      end
      node off
        hidden
        node
          image data\dot.png
        end
      end
      node noise
        kind sound
        image data\dot.png
      end
    end)");
  SecondRef<Anm2Animation> anim = CreateAnm2Animation("data\\a.anm2");
  anim->root->Draw(0.0f, 512, 384, 1.0f, 1.0f, 0.0f);
  // Three nodes with two pictures each make six draws. The hidden node's child and the sound
  // node's picture add none.
  EXPECT_EQ(engine.draws.size(), 6u) << "at 0: the node, its child and its two copies with their children";
  // The fake engine keeps collecting draws, so the list is emptied before the second time is
  // tested.
  engine.draws.clear();
  anim->root->Draw(1.0f, 512, 384, 1.0f, 1.0f, 0.0f);
  EXPECT_TRUE(engine.draws.empty()) << "alpha 0 at 1 hides the node, its child and its copies";
}

TEST_F(Anm2Playback, LoopsWrapAtTheirLength) {
  WriteDescription("data\\a.anm2", R"(
    node
      node looped
        loop
        x 0 0
        x 2 20
      end
    end)");
  SecondRef<Anm2Animation> anim = CreateAnm2Animation("data\\a.anm2");
  N_Animation* looped = anim->root->children[0];
  anim->root->Draw(5.0f, 0, 0, 1.0f, 1.0f, 0.0f);
  // The length of 2 comes from the last key. Time 5 leaves a remainder of 1, where x is halfway to
  // 20.
  EXPECT_FLOAT_EQ(looped->lastTime, 1.0f);
  EXPECT_FLOAT_EQ(looped->centre[0], 10.0f) << "loop 2 at t = 5 is t = 1";

  looped->loopLength = 0.0f;
  anim->root->Draw(7.0f, 0, 0, 1.0f, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(looped->lastTime, 7.0f) << "a loop of length 0 does not wrap";
  // Without wrapping, time 7 lies past the last key, so x holds that key's 20.
  EXPECT_FLOAT_EQ(looped->centre[0], 20.0f);
}

TEST_F(Anm2Playback, FramesFollowThePhaseAndClippingHoldsForTheChildren) {
  engine.AddSprite("data\\strip.png", 10, 30, 0);
  WriteData("data\\strip.png", {1});
  WriteDescription("data\\a.anm2", R"(
    node
      node panel
        clip
        width 0 100
        height 0 60
        x 0 10
        node
          frames 3
          image data\strip.png
          phase 0 0
          phase 1 2
        end
      end
    end)");
  auto root = LoadFile("data\\a.anm2");
  EXPECT_EQ(engine.Sprite("data\\strip.png").period, 1000u);
  root->Draw(0.625f, 512, 384, 1.0f, 1.0f, 0.0f);
  ASSERT_EQ(engine.draws.size(), 1u);
  // The whole part of the phase is dropped: 0.625 along the keys from 0 to 2 gives 1.25, and 0.25
  // x 1000 is 250.
  EXPECT_FLOAT_EQ(engine.draws[0].frameTime, 250.0f) << "phase 1.25: a quarter of the period";
  ASSERT_EQ(engine.clips.size(), 2u);
  // The panel's centre is moved 10 to the right, to (522, 384), so its 100 x 60 box spans 472 to
  // 572 and 354 to 414.
  const int32_t panel[4] = {472, 354, 572, 414};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(engine.clips[0].rect[i], panel[i]);
    // The second clip must be the full 1024 x 768 screen, or whatever is drawn after the panel
    // would still be cut to its box.
    EXPECT_EQ(engine.clips[1].rect[i], (i < 2 ? 0 : i == 2 ? 1024 : 768)) << "the clip is restored";
  }
}

// Adds a running sound system and two playable files to the shared fixture. The output is switched
// to manual before sndInit, and teardown shuts the sound system down before switching back to the
// device and releasing the environment.
class Anm2Sounds : public Anm2Test {
 protected:
  void SetUp() override {
    Anm2Test::SetUp();
    sndSetOutput(AudioOutput::Manual);
    ASSERT_TRUE(sndInit());
    const std::vector<uint8_t> wav = soundgen::WavBytes(soundgen::Tone(440, 0.5, 44100, 2), {});
    WriteData("data\\a.wav", wav);
    WriteData("data\\b.wav", wav);
  }
  void TearDown() override {
    sndDone();
    sndSetOutput(AudioOutput::Device);
    Anm2Test::TearDown();
  }
  // Lists names in the order of playingSounds, so the comparisons also check the order in which
  // sounds were started.
  static std::vector<std::string> Names(const N_Animation* node) {
    std::vector<std::string> names;
    for (const SoundLibItem* s : node->playingSounds) names.push_back(s->name);
    return names;
  }
};

TEST_F(Anm2Sounds, SoundKeysPlayOnceBetweenThePreviousAndTheCurrentTime) {
  WriteDescription("data\\a.anm2", R"(
    node
      node voice
        kind sound
        sound 0.5 data\a.wav
        sound 1 data\b.wav
        sound 3 /etc/passwd.wav
      end
      node silent
        sound 0.5 data\a.wav
      end
    end)");
  SecondRef<Anm2Animation> anim = CreateAnm2Animation("data\\a.anm2");
  N_Animation* voice = anim->root->children[0];
  // The window excludes the previous time and includes the current one. Consecutive calls
  // therefore share their boundary without playing a key twice.
  anim->root->PlaySounds(0.0f, 0.5f);
  EXPECT_EQ(Names(voice), std::vector<std::string>{"data\\a.wav"}) << "a key at the current time plays";
  EXPECT_TRUE(anim->root->children[1]->playingSounds.IsEmpty()) << "only sound nodes play";
  anim->root->PlaySounds(0.5f, 1.0f);
  EXPECT_EQ(Names(voice), (std::vector<std::string>{"data\\a.wav", "data\\b.wav"}))
      << "a key at the previous time does not play again";

  // Stopping a sound leaves its entry in the node's list; the next PlaySounds call removes it.
  sndStop(voice->playingSounds[0]);
  anim->root->PlaySounds(1.0f, 2.0f);
  EXPECT_EQ(Names(voice), std::vector<std::string>{"data\\b.wav"}) << "an ended sound is dropped";

  anim->SkipToNextTrack();  // no tracks: to the end, sounds go on
  EXPECT_EQ(voice->playingSounds.Count(), 1);
  anim->root->StopSounds(true);
  EXPECT_TRUE(voice->playingSounds.IsEmpty());

  testing_support::LogCapture log;
  // Only the key at 3 falls into this window, and its name lies outside the data folder.
  anim->root->PlaySounds(2.0f, 3.0f);
  EXPECT_TRUE(voice->playingSounds.IsEmpty());
  EXPECT_TRUE(log.Contains("refused data name")) << "a sound outside the data is not played";
}

TEST_F(Anm2Sounds, ANewTrackStopsTheSounds) {
  WriteDescription("data\\a.anm2", R"(
    track 0 1
    track 2 3
    node
      kind sound
      sound 0.5 data\a.wav
    end)");
  SecondRef<Anm2Animation> anim = CreateAnm2Animation("data\\a.anm2");
  anim->root->PlaySounds(0.0f, 1.0f);
  ASSERT_EQ(anim->root->playingSounds.Count(), 1);
  anim->SkipToNextTrack();
  // The track at 0 is not later than the current time 0, so the skip goes straight to the one at
  // 2. Unlike a skip to the end, reaching a track silences what is playing.
  EXPECT_FLOAT_EQ(anim->currentTime, 2.0f);
  EXPECT_TRUE(anim->root->playingSounds.IsEmpty());
}

}  // namespace
