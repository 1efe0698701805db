// The scenery that takes no work, on the sample's first level: a boat's bow waves driven by a test
// owner (the fade in and out, the two waves of a side half a cycle apart, the shift of a boat
// heading the other way), geysers placed through the factory (their shadows, the variants without
// pictures, the eruption clock) and the wreck with its cargo (the draw order and the bob).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/objects/boat_wave.h"
#include "game/objects/broken_boat.h"
#include "game/objects/geyser.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using people_test::kStep;

// Puts boat waves, geysers and the wreck on a loaded level and checks how they move and draw
// without any work being ordered. Tests either tick the level to let time pass, or set an object's
// fields by hand and draw it at once, so that a single moment can be checked alone. The random
// state is fixed after the level has loaded, so each test starts from the same value whatever
// loading drew from it.
class SceneryTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    HandleTable::randomState = 11;
  }
  // Only the quads added by this one Draw are returned, copied out of the log so that a later draw
  // cannot disturb them.
  std::vector<game_test::DrawLog::Quad> QuadsOf(Game::GameObject& object) {
    const size_t before = Draws().Quads().size();
    object.Draw(*g_quadBatcher);
    const std::vector<game_test::DrawLog::Quad>& all = Draws().Quads();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  // Half the signed width is added, so a mirrored quad works too: x 100 with width -40 gives a
  // centre of 80.
  static Point Centre(const game_test::DrawLog::Quad& q) {
    return {q.rect.x + q.rect.width * 0.5f, q.rect.y + q.rect.height * 0.5f};
  }
  // A wave on the level as a boat would hold it: its front area at (400, 300).
  Handle<Game::BoatWave> Wave() {
    Handle<Game::BoatWave> wave = Game::BoatWave::Create();
    wave->x = 400.0f;
    wave->y = 300.0f;
    wave->width = 60.0f;
    wave->height = 40.0f;
    level->AddObject(wave);
    return wave;
  }
  Game::GeyserEditor& GeyserKind(int32_t variant) {
    return MakeTemplate<Game::GeyserEditor>({.name = "Obejcts\\Geyser_Test", .variant = variant});
  }
};

// ---- The boat wave.

TEST_F(SceneryTest, ABoatsWavesFadeInOverASecondAndAfterItStopsFadeOutStillCyclingThenTheirTimeReturnsToNought) {
  Handle<Game::BoatWave> wave = Wave();
  Tick();
  EXPECT_EQ(wave->alpha, 0.0f) << "still";
  EXPECT_EQ(wave->waveTime, 0.0f);

  // The test plays the boat here: it only flips this flag, and the wave does the fading and timing
  // in its own updates.
  wave->moving = 1;
  Tick();
  EXPECT_NEAR(wave->alpha, kStep, 1e-6f) << "rising from 0";
  Tick(static_cast<int32_t>(1.0f / kStep));
  EXPECT_EQ(wave->alpha, 1.0f) << "full a second later";
  const float running = wave->waveTime;
  // The clock starts in the same tick as the fade, so it has run for the first tick plus the 1 /
  // kStep that followed, each adding half a step: about 0.5 after one second.
  EXPECT_NEAR(running, 0.5f * kStep * static_cast<float>(1 + static_cast<int32_t>(1.0f / kStep)), 1e-4f)
      << "the waves' clock at half speed";

  wave->moving = 0;
  Tick(30);
  EXPECT_LT(wave->alpha, 1.0f);
  EXPECT_GT(wave->alpha, 0.0f);
  EXPECT_GT(wave->waveTime, running) << "cycling on while they fade";
  EXPECT_GT(TickUntil([&] { return wave->alpha == 0.0f; }, 60), 0) << "gone within the second";
  // Checked on the very tick the alpha reaches 0, so the clock has to be reset together with the
  // end of the fade and not an update later.
  EXPECT_EQ(wave->waveTime, 0.0f);
  EXPECT_TRUE(QuadsOf(*wave).empty()) << "nothing drawn once still";
}

TEST_F(SceneryTest, TheTwoWavesOfASideRunHalfACycleApartTheSecondAtHalfTheAlpha) {
  Handle<Game::BoatWave> wave = Wave();
  wave->alpha = 1.0f;
  struct Case {
    float time;
    uint8_t first, second;  // the alphas of the first and second wave of each side; 0: not drawn
  };
  // Half a unit of time swaps which wave shows, and 2.5 must look like 0.5, so the pattern repeats
  // as the clock runs on. The second wave's 127 is half of 255, cut down to a whole number.
  for (const Case c : {Case{0.5f, 255, 0}, Case{1.0f, 0, 127}, Case{2.5f, 255, 0}}) {
    SCOPED_TRACE(c.time);
    wave->waveTime = c.time;
    // A wave with alpha 0 adds no quad, so the list holds one entry per side: {255, 255} at 0.5
    // and {127, 127} at 1.0.
    std::vector<uint8_t> expected;
    for (int side = 0; side < 2; ++side) {
      for (const uint8_t a : {c.first, c.second}) {
        if (a) expected.push_back(a);
      }
    }
    std::vector<uint8_t> drawn;
    for (const game_test::DrawLog::Quad& q : QuadsOf(*wave)) drawn.push_back(q.colour.a);
    EXPECT_EQ(drawn, expected);
  }
  wave->waveTime = 0.5f;
  const std::vector<game_test::DrawLog::Quad> quads = QuadsOf(*wave);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_GT(quads[0].rect.width, 0.0f) << "the right wave as painted";
  EXPECT_LT(quads[1].rect.width, 0.0f) << "the left one mirrored";
  EXPECT_GT(Centre(quads[0]).x, Centre(quads[1]).x);
  EXPECT_NEAR(quads[0].angle, -0.25f, 1e-6f) << "each side turned out from the heading";
  EXPECT_NEAR(quads[1].angle, 0.25f, 1e-6f);
}

TEST_F(SceneryTest, ABoatHeadingPastPiShiftsItsRightPairOfWaves) {
  Handle<Game::BoatWave> wave = Wave();
  wave->alpha = 1.0f;
  wave->waveTime = 0.5f;
  // Nothing ticks between the two calls, so heading is the only thing that differs between the
  // sets of centres.
  const auto centres = [&](float heading) {
    wave->heading = heading;
    std::vector<Point> at;
    for (const game_test::DrawLog::Quad& q : QuadsOf(*wave)) at.push_back(Centre(q));
    return at;
  };
  constexpr float kPi = std::numbers::pi_v<float>;
  // The headings lie only 0.0002 apart on either side of pi, so the turn itself moves the centres
  // by next to nothing and what remains is the shift.
  const std::vector<Point> before = centres(kPi - 1e-4f), after = centres(kPi + 1e-4f);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(after.size(), 2u);
  // 25 along and -25 across the right waves' frame, which is turned by the heading - 0.25.
  const float c = std::cos(kPi - 0.25f), s = std::sin(kPi - 0.25f);
  // This is (25, -25) turned by pi - 0.25: the cosine is about -0.969 and the sine 0.247, so the
  // right wave moves about -18.0 in x and 30.4 in y.
  EXPECT_NEAR(after[0].x - before[0].x, 25.0f * c + 25.0f * s, 0.1f);
  EXPECT_NEAR(after[0].y - before[0].y, 25.0f * s - 25.0f * c, 0.1f);
  EXPECT_NEAR(after[1].x - before[1].x, 0.0f, 0.1f) << "the left pair stays";
  EXPECT_NEAR(after[1].y - before[1].y, 0.0f, 0.1f);
  EXPECT_EQ(centres(3.5f).size(), 2u);
}

// ---- Geysers.

TEST_F(SceneryTest, GeysersWithAShadowStandOnItAndItTakesNoPressAndFollowsThem) {
  struct Case {
    int32_t variant;
    float period;
  };
  // The first three forms, and 21, which shares the second one's shadow.
  for (const Case c : {Case{0, 10}, Case{1, 15}, Case{2, 8}, Case{21, 15}}) {
    SCOPED_TRACE(c.variant);
    // The record is kept by reference because the test moves the geyser later by changing X in it.
    Game::GameObjectEditor& record = Record(GeyserKind(c.variant), 600, 300);
    Handle<Game::Geyser> geyser = Place<Game::Geyser>(record);
    ASSERT_TRUE(geyser);
    EXPECT_EQ(geyser->period, c.period);
    ASSERT_TRUE(geyser->shadow);
    Game::AnimationObject& shadow = *geyser->shadow;
    EXPECT_TRUE(OnTheLevel(shadow)) << "an object of its own on the geyser's screen";
    EXPECT_EQ(shadow.layer, -2);
    EXPECT_EQ(shadow.acceptsInput, 0);
    EXPECT_EQ(geyser->acceptsInput, 0);
    Tick();
    const Point under{shadow.x + shadow.width * 0.5f, shadow.y + shadow.height * 0.5f};
    // Something else on the level may lie under this point, so the hit is compared with the shadow
    // and the geyser instead of being expected empty.
    const Game::GameObject* hit = level->FindObjectAt(under).Get();
    EXPECT_NE(hit, static_cast<Game::GameObject*>(&shadow)) << "a press passes through";
    EXPECT_NE(hit, static_cast<Game::GameObject*>(geyser.Get()));

    const float shadowX = shadow.x, geyserX = geyser->x;
    record.X += 40;
    EXPECT_EQ(shadow.x, shadowX) << "until the geyser's next placement";
    geyser->ApplyPlacement();
    EXPECT_EQ(geyser->x, geyserX + 40.0f);
    EXPECT_EQ(shadow.x, shadowX + 40.0f);

    const std::vector<game_test::DrawLog::Quad> quads = QuadsOf(*geyser);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].rect.x, geyser->x) << "its picture at its place";
    level->RemoveObject(geyser);
    EXPECT_FALSE(OnTheLevel(shadow)) << "leaving with it";
  }
}

TEST_F(SceneryTest, AGeyserOfAFormWithoutPicturesIsRefused) {
  for (const int32_t variant : {17, 19, 36, -1}) {
    SCOPED_TRACE(variant);
    Game::GameObjectEditor& record = Record(GeyserKind(variant), 600, 300);
    // Direct placement lets the error reach the caller, while a level load reports the refused
    // object in the log and carries on, as the last test here checks.
    EXPECT_THROW(Place<Game::Geyser>(record), GameError);
  }
}

TEST_F(SceneryTest, EveryEruptionAfterTheFirstComesOneAndAHalfToThirtyThreeAndAHalfPeriodsAfterTheOneBefore) {
  // Eruptions are noticed only at the end of a step, so the measured gaps can be off by up to one
  // step and both bounds are widened by it.
  constexpr float kDt = 0.1f;
  Game::GeyserEditor& kind = GeyserKind(1);  // 15 s
  float shortest = 1e9f, longest = 0.0f;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    HandleTable::randomState = seed;
    Handle<Game::Geyser> geyser = ::Create<Game::Geyser>(&kind);
    const float p = geyser->period;
    // A negative last means no eruption has been seen yet, so the time up to the first one is not
    // measured as a gap.
    float clock = 0.0f, last = -1.0f;
    int32_t eruptions = 0;
    // Four eruptions make three gaps, at most 100.5 periods together; the limit of 200 ends the
    // loop should the clock stop producing them.
    while (eruptions < 4 && clock < 200.0f * p) {
      const float before = geyser->eruptionClock;
      geyser->Update(kDt);
      clock += kDt;
      // The clock normally climbs, so a step that leaves it lower than before is taken as an
      // eruption.
      if (geyser->eruptionClock >= before) continue;
      ASSERT_LT(geyser->eruptionClock, 0.0f) << seed << ": the clock starts again below 0";
      if (last >= 0.0f) {
        const float gap = clock - last;
        shortest = std::min(shortest, gap / p);
        longest = std::max(longest, gap / p);
        // With the period of 15 s the gap must lie between 22.5 s and 502.5 s, give or take a
        // step.
        EXPECT_GE(gap, 1.5f * p - kDt) << seed;
        EXPECT_LE(gap, 33.5f * p + kDt) << seed;
      }
      last = clock;
      ++eruptions;
    }
    EXPECT_EQ(eruptions, 4) << seed;
  }
  // The bounds above would also pass if every gap were the same, so the 600 gaps must include one
  // under 4 periods and one over 12.
  EXPECT_LT(shortest, 4.0f) << "the spread is used";
  EXPECT_GT(longest, 12.0f);
}

// ---- The wreck.

TEST_F(SceneryTest, TheWreckDrawsTwoCargoPiecesUnderTheBoatAndTwoOverItEachBobbingOutOfStep) {
  auto& kind = MakeTemplate<Game::BrokenBoatEditor>({.name = "Objects\\BoatBroken"});
  Handle<Game::BrokenBoat> wreck = Place<Game::BrokenBoat>(kind, 700, 700);
  ASSERT_TRUE(wreck);
  ASSERT_EQ(wreck->cargo.Count(), 4);
  // The top edge at rest is the placed y of 700 plus the first frame's own offset; what a drawn
  // quad has beyond that is its bob.
  const auto restingTop = [](const Game::Animation& picture) {
    return 700.0f + picture.spriteAnimation->frames[0][0].y;
  };
  const std::vector<game_test::DrawLog::Quad> quads = QuadsOf(*wreck);
  ASSERT_EQ(quads.size(), 5u) << "one piece each";
  const Game::Animation* order[] = {wreck->cargo[0].Get(), wreck->cargo[1].Get(), wreck->boat.Get(),
                                    wreck->cargo[2].Get(), wreck->cargo[3].Get()};
  // The pieces start a third of pi apart, giving drops of about 0, 1.3, 1.3 and 0. The middle two
  // match in height but sit on opposite sides of the sine's peak.
  const float drop[] = {0.0f, 1.5f * std::sin(std::numbers::pi_v<float> / 3.0f), 0.25f,
                        1.5f * std::sin(2.0f * std::numbers::pi_v<float> / 3.0f), 1.5f * std::sin(std::numbers::pi_v<float>)};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(quads[i].rect.width, order[i]->spriteAnimation->frames[0][0].width) << "its own picture";
    EXPECT_NEAR(quads[i].rect.y - restingTop(*order[i]), drop[i], 1e-3f);
    EXPECT_EQ(quads[i].colour, (Color{255, 255, 255, 255}));
  }
  EXPECT_EQ(wreck->acceptsInput, 0);
  // 0.785 is about pi / 4, so the whole period is about pi seconds. Cutting to whole ticks may
  // stop slightly early, which hardly matters where the sine is flat.
  Tick(static_cast<int32_t>(0.785f / kStep));  // a quarter of the period: the first piece at its lowest
  EXPECT_NEAR(QuadsOf(*wreck)[0].rect.y - restingTop(*wreck->cargo[0]), 1.5f, 0.01f);
}

// ---- Pictures the data lacks.

class SceneryWithoutPictures : public SceneryTest {
 protected:
  // Swaps in a sample whose layout places two geysers and the wreck, with one animation taken out
  // of each picture file. Geyser_1 keeps its pictures, which proves that only the objects that
  // lack theirs are dropped.
  game_test::SampleTree Tree() const override {
    const char* geysers = "data/images/geyser/geyser.xml";
    const char* wreck = "data/images/levels/level_-3/wreck.xml";
    return objects_test::SampleWithPlacements(objects_test::Placement("Obejcts\\Geyser_0", 600, 300) +
                                              objects_test::Placement("Obejcts\\Geyser_1", 700, 300) +
                                              objects_test::Placement("Objects\\BoatBroken", 700, 600))
        .File(geysers, game_test::WithoutAnimations(geysers, {"geyser_0"}))
        .File(wreck, game_test::WithoutAnimations(wreck, {"stuff_2"}));
  }
};

TEST_F(SceneryWithoutPictures, AGeyserOrAWreckWithoutItsPictureIsLeftOutWithOneLineAndTheLevelLoads) {
  EXPECT_EQ(OnLevel<Game::Geyser>().size(), 1u) << "the one with its pictures";
  EXPECT_TRUE(OnLevel<Game::BrokenBoat>().empty());
  // The load in SetUp has already happened, and its errors come in the order of the placements:
  // the geyser first, then the wreck.
  ASSERT_EQ(LogErrors().size(), 2u);
  EXPECT_THAT(LogErrors()[0], testing::HasSubstr("geyser_0"));
  EXPECT_THAT(LogErrors()[1], testing::HasSubstr("stuff_2"));
  Tick(10);
  EXPECT_EQ(Game::gGame->currentScreen.Get(), static_cast<Game::GameScreen*>(level));
}

}  // namespace
