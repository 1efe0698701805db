/*
 * Checks ParseEffectFile on its own, with no library or device. One text using many attributes is
 * compared field by field with the descriptions it yields; tables of bad texts must yield no
 * effect and an error holding a given fragment. OneLayer wraps many of the bad values in an
 * otherwise plain file, so the fault lies in the attribute or child passed to it. The last test
 * runs the parser over the sample effects in the source tree.
 */
#include "engine/platform/particles/particle_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace PyroParticles;
using kit_test::OneLayer;

// The text also carries an XML declaration, a comment and a bare second layer, so it shows that
// the first two are passed over and that an empty layer is valid.
TEST(ParticleFormat, ReadsEveryFieldWithKeysSortedAndDefaultsKept) {
  const std::string text = R"(<?xml version="1.0"?>
    <!-- sparks -->
    <particles version="1">
      <emitter name="sparks" duration="1.5" loop="yes">
        <layer image="data\images\particles\spark" blend="additive" rate="40" burst="12"
               life="0.4 0.9" speed="60" angle="-90" spread="50" gravity="0 180" spin="-200 200">
          <size><key t="1" v="2"/><key t="0" v="6"/></size>
          <colour><key t="0" v="#FF8020"/></colour>
          <alpha><key t="0" v="1"/><key t="0.7" v="1"/><key t="1" v="0"/></alpha>
        </layer>
        <layer/>
      </emitter>
      <emitter name="second"><layer rate="1"/></emitter>
    </particles>)";
  std::string error;
  const auto effect = ParseEffectFile(text, &error);
  // Stops the test here on failure, since the lines below dereference the effect.
  ASSERT_TRUE(effect) << error;
  ASSERT_EQ(effect->emitters.size(), 2u);
  const EmitterDesc& e = effect->emitters[0];
  EXPECT_EQ(e.name, "sparks");
  EXPECT_FLOAT_EQ(e.duration, 1.5f);
  EXPECT_TRUE(e.loop);
  ASSERT_EQ(e.layers.size(), 2u);
  const LayerDesc& l = e.layers[0];
  // The raw string above holds single backslashes, so this is the same path, kept without
  // conversion.
  EXPECT_EQ(l.image, "data\\images\\particles\\spark");
  EXPECT_EQ(l.blend, Blend::Additive);
  EXPECT_FLOAT_EQ(l.rate, 40.0f);
  EXPECT_EQ(l.burst, 12);
  EXPECT_FLOAT_EQ(l.life.min, 0.4f);
  EXPECT_FLOAT_EQ(l.life.max, 0.9f);
  EXPECT_FLOAT_EQ(l.speed.min, 60.0f);  // one value stands for both ends
  EXPECT_FLOAT_EQ(l.speed.max, 60.0f);
  EXPECT_FLOAT_EQ(l.angle, -90.0f);
  EXPECT_FLOAT_EQ(l.spread, 50.0f);
  EXPECT_FLOAT_EQ(l.gravityY, 180.0f);
  EXPECT_FLOAT_EQ(l.spin.min, -200.0f);

  // Room for the three colour channels; size and alpha fill only the first.
  float v[3] = {};
  l.size.Evaluate(0.0f, v, 1);
  EXPECT_FLOAT_EQ(v[0], 6.0f);  // the keys were sorted by time
  // Between 6 at time 0 and 2 at time 1, a quarter of the way gives 6 - 4 x 0.25 = 5.
  l.size.Evaluate(0.25f, v, 1);
  EXPECT_FLOAT_EQ(v[0], 5.0f);
  // Halfway between the keys at 0.7 and 1, so halfway from 1 to 0; the flat part before 0.7 plays
  // no part.
  l.alpha.Evaluate(0.85f, v, 1);
  EXPECT_FLOAT_EQ(v[0], 0.5f);
  // A single key holds at other times too. The hex pairs FF, 80 and 20 are 255, 128 and 32, each
  // divided by 255.
  l.colour.Evaluate(0.5f, v, 3);
  EXPECT_FLOAT_EQ(v[0], 1.0f);
  EXPECT_FLOAT_EQ(v[1], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(v[2], 32.0f / 255.0f);

  const LayerDesc& plain = e.layers[1];  // the defaults
  EXPECT_EQ(plain.blend, Blend::Alpha);
  EXPECT_EQ(plain.burst, 0);
  EXPECT_FLOAT_EQ(plain.life.min, 1.0f);
  plain.size.Evaluate(0.5f, v, 1);
  EXPECT_FLOAT_EQ(v[0], 16.0f);
  plain.alpha.Evaluate(0.5f, v, 1);
  EXPECT_FLOAT_EQ(v[0], 1.0f);
}

TEST(ParticleFormat, RefusesWhatIsNotOurFormatAndNamesTheFault) {
  // The fault is a fragment of the message, so the rest of the wording may change without breaking
  // the table.
  struct Case {
    std::string text;
    const char* fault;
  };
  // Some rows guard easy slips in number reading: "1,5" must not be taken as 1, and "nan" does
  // parse as a number, so the range check has to refuse it. 4097 and 361 lie one past values the
  // kit's tests load, a burst of 4096 and a spread of 360.
  const Case cases[] = {
      {"", "not XML"},
      {"<particles version=\"1\"><emitter", "not XML"},
      {"<effect version=\"1\"/>", "is not <particles>"},
      {"<particles version=\"2\"><emitter name=\"a\"><layer/></emitter></particles>", "version"},
      {"<particles version=\"1\"/>", "has no emitter"},
      {"<particles version=\"1\"><emitter><layer/></emitter></particles>", "name: missing"},
      {"<particles version=\"1\"><emitter name=\"a\"/></particles>", "has no layer"},
      {"<particles version=\"1\">text</particles>", "text is not expected"},
      {"<a/><b/>", "more than one root"},
      {OneLayer("", "colour=\"#fff\""), "colour: unknown attribute"},
      {OneLayer("", "", "<glow/>"), "<glow>: unknown element"},
      {OneLayer("", "rate=\"fast\""), "rate: not a number"},
      {OneLayer("", "rate=\"1,5\""), "rate: not a number"},
      {OneLayer("", "rate=\"nan\""), "rate: out of range"},
      {OneLayer("", "rate=\"-1\""), "rate: out of range"},
      {OneLayer("", "burst=\"4097\""), "burst: out of range"},
      {OneLayer("", "burst=\"2.5\""), "burst: not a whole number"},
      {OneLayer("", "life=\"0\""), "life: out of range"},
      {OneLayer("", "life=\"2 1\""), "life: the first value exceeds"},
      {OneLayer("", "gravity=\"1\""), "gravity: wrong number"},
      {OneLayer("", "speed=\"1 2 3\""), "speed: too many"},
      {OneLayer("", "spread=\"361\""), "spread: out of range"},
      {OneLayer("", "blend=\"screen\""), "blend: not alpha or additive"},
      {OneLayer("", "image=\"" + std::string(300, 'a') + "\""), "image: too long"},
      {OneLayer("duration=\"0.001\"", ""), "duration: a cycle shorter"},
      {OneLayer("loop=\"maybe\"", ""), "loop: not yes or no"},
      {OneLayer("", "", "<size/>"), "<size>: has no keys"},
      {OneLayer("", "", "<size><key t=\"0\"/></size>"), "needs t and v"},
      {OneLayer("", "", "<size><key t=\"2\" v=\"1\"/></size>"), "t: out of range"},
      {OneLayer("", "", "<alpha><key t=\"0\" v=\"1.5\"/></alpha>"), "v: out of range"},
      {OneLayer("", "", "<colour><key t=\"0\" v=\"#12345g\"/></colour>"), "not a colour"},
      {OneLayer("", "", "<size><key t=\"0\" v=\"1\"/></size><size><key t=\"0\" v=\"1\"/></size>"),
       "given twice"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the case before cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(ParseEffectFile(c.text, &error)) << c.text;
    EXPECT_THAT(error, testing::HasSubstr(c.fault)) << c.text;
  }
}

TEST(ParticleFormat, RefusesFilesBeyondTheLimits) {
  std::string keys;
  // The <= makes one key more than the limit, and the same goes for the layers below. The message
  // must speak of the number, not of the repeated time.
  for (int i = 0; i <= kMaxKeys; ++i) keys += "<key t=\"0\" v=\"1\"/>";
  std::string layers;
  for (int i = 0; i <= kMaxLayers; ++i) layers += "<layer/>";
  // White space after the root is legal XML, so in the last text only the size is at fault: the
  // padding alone fills the limit and the effect text goes beyond it.
  const std::string cases[] = {
      OneLayer("", "", "<size>" + keys + "</size>"),
      "<particles version=\"1\"><emitter name=\"a\">" + layers + "</emitter></particles>",
      OneLayer("", "") + std::string(kMaxFileBytes, ' '),
  };
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_FALSE(ParseEffectFile(text, &error));
    EXPECT_THAT(error, testing::AnyOf(testing::HasSubstr("too many"), testing::HasSubstr("larger than")));
  }
}

// A change to the format that the samples do not follow fails here. Every entry of the folder is
// parsed, so it must hold nothing but effect files.
TEST(ParticleFormat, TheSampleEffectsAreEffectFiles) {
  const auto folder = testing_support::SourceDir() / "sample/tree/data/particles";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string error;
    // An expectation, not an assertion, so one run names every sample that fails.
    EXPECT_TRUE(ParseEffectFile(testing_support::ReadFile(entry.path()), &error))
        << entry.path() << ": " << error;
    ++files;
  }
  // Without a minimum, an empty folder would pass with nothing checked.
  EXPECT_GE(files, 6);
}

}  // namespace
