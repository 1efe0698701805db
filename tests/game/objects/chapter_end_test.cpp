// The chapter's end on the sample's first level: the druid's and Loki's beams stage by stage (their
// targets, the speech comic, the lightnings, the end told to the figures once), the wrapping of
// the scroll values, the wobble and the layers' alpha; Loki's quake waves, his escape and the
// druid's cast that starts the beams; and the data they can do without.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/characters/npc_dialog.h"
#include "game/effects/lightning.h"
#include "game/effects/ray.h"
#include "game/objects/loki_end.h"
#include "game/objects/magic_sign.h"
#include "game/objects/stone_fall.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::CycledFloat;
using Game::DruidEnd;
using Game::DruidRay;
using Game::LokiEnd;
using Game::LokiRay;
using people_test::kStep;

// Counts the ends it is told of.
class EndCounter final : public Game::GameObject, public Game::RayEndListener {
 public:
  // Adding up the calls, where a flag would do for one, lets the tests tell an end told twice from
  // an end told once.
  void OnRayEnded() override { ++ends; }
  int32_t ends = 0;
};

class ChapterEndTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // Seeded after the base set-up, so that random draws made while the level loads do not shift
    // the sequence the tests get.
    HandleTable::randomState = 7;
  }
  // Makes the object without a template or a record and joins it to the level. Tests that need a
  // chosen position or template values go through Place instead.
  template <class T>
  Handle<T> Add() {
    Handle<T> made = ::Create<T>();
    level->AddObject(made);
    return made;
  }
  template <class T>
  int32_t CountOnLevel() const {
    return static_cast<int32_t>(OnLevel<T>().size());
  }
  // Ticks until the beam has reached its target; false when it does not within 20 s.
  template <class Beam>
  bool Reach(Beam& beam) {
    // Polls for a growth of exactly zero, at 60 steps a second. A beam already resting at its
    // target passes as well, after one step, and the test of Loki's beam depends on that when it
    // calls this twice in a row.
    return TickUntil([&] { return beam.growth == 0.0f; }, 1200) > 0;
  }
  // The speech window the beam opened closes as a click on "skip" closes it.
  void CloseSpeech() {
    // Hide only asks the window to close. It leaves the level in a later step, so a test has to
    // tick before it looks at the pause. With no speech open the loop does nothing.
    for (Game::NPCDialog* window : OnLevel<Game::NPCDialog>()) window->Hide();
  }
  // The order is the index, from 0, of the quake wave that drops the stone: 0 falls with the first
  // wave, 7 with the eighth. It is written to the record before Place builds the stone from it.
  Handle<Game::StoneFall> PlaceStone(int32_t x, int32_t order) {
    auto& kind = MakeTemplate<Game::StoneFallEditor>(
        {.enterPoints = {{-20, 0, 2}}, .blocked = {{{0, 0}}, {}}, .name = "Objects\\TestStone", .variant = 0});
    Game::GameObjectEditor& record = Record(kind, x, 480);
    record.order = order;
    return Place<Game::StoneFall>(record);
  }
};

TEST(CycledFloatTest, WrapsIntoTheUnitRangeFromEitherSide) {
  struct Case {
    float start, held;
  };
  // Whole turns are dropped and a negative rest is raised by one: 2.25 gives 0.25, -0.25 gives
  // 0.75. The two edges differ: 1 wraps to 0, while -1 comes out as 1, so a held value may be
  // either end of the range.
  for (const Case c : {Case{0.5f, 0.5f}, Case{2.25f, 0.25f}, Case{-0.25f, 0.75f}, Case{-1.0f, 1.0f}, Case{1.0f, 0.0f}}) {
    SCOPED_TRACE(c.start);
    EXPECT_FLOAT_EQ(CycledFloat(c.start).value, c.held);
  }
  // A step wraps as the constructor does: 0.75 + 0.5 = 1.25 becomes 0.25, then 0.25 - 0.5 = -0.25
  // becomes 0.75 again.
  CycledFloat scroll(0.75f);
  scroll.Advance(0.5f);
  EXPECT_FLOAT_EQ(scroll.value, 0.25f);
  scroll.Advance(-0.5f);
  EXPECT_FLOAT_EQ(scroll.value, 0.75f);
}

TEST_F(ChapterEndTest, TheDruidsBeamRunsItsStagesAndItsEndIsToldToEveryFigureOnce) {
  const Handle<DruidRay> beam = Add<DruidRay>();
  const float w = beam->BoxWidth();
  // The targets below are shares of this width: the first is w / 2 = 320, and stage 1 goes back to
  // w / 6, about 106.7.
  ASSERT_EQ(w, 640.0f) << "the sample's beam";

  Tick(120);
  EXPECT_EQ(beam->stage, 0) << "never started: it stays as it was";
  EXPECT_EQ(beam->length, 0.0f);
  EXPECT_TRUE(Drawn([&] { beam->Draw(*g_quadBatcher); }).empty()) << "and shows nothing";

  // The beam gets no handle to these three. Being on the level is enough for the end to reach
  // them, so they have to join before the beam runs out.
  const Handle<LokiEnd> loki = Add<LokiEnd>();
  const Handle<DruidEnd> druid = Add<DruidEnd>();
  const Handle<EndCounter> counter = Add<EndCounter>();
  beam->Start();
  // Counted before the first target is reached, so that only the flash of that arrival makes the
  // difference.
  const int32_t lightningsBefore = CountOnLevel<Game::Lightning>();
  ASSERT_GT(TickUntil([&] { return beam->stage == 1; }, 200), 0);
  EXPECT_FLOAT_EQ(beam->length, w / 2.0f) << "half way: it moves on and shrinks";
  EXPECT_FLOAT_EQ(beam->targetLength, w / 6.0f);
  EXPECT_FLOAT_EQ(beam->speed, 0.7f) << "0.5 at the first target, 0.2 more after its script";
  EXPECT_EQ(CountOnLevel<Game::Lightning>(), lightningsBefore + 1) << "a flash with its thunder";

  ASSERT_TRUE(Reach(*beam));
  EXPECT_EQ(OnLevel<Game::NPCDialog>().size(), 1u) << "stage 1 opens the druid's speech";
  EXPECT_TRUE(level->paused);
  CloseSpeech();
  TickUntil([&] { return OnLevel<Game::NPCDialog>().empty(); }, 120);
  EXPECT_FALSE(level->paused) << "the speech closed gives the level back";
  // A lightning stays on the level as long as its thunder sounds. Stopping the sound by hand
  // spares the test its playing time, and a flash without a strike or a sound is passed over.
  for (Game::Lightning* flash : OnLevel<Game::Lightning>()) {
    if (flash->strikeInstance && flash->strikeInstance->sound) sndStop(flash->strikeInstance->sound);  // dies away
  }
  EXPECT_GT(TickUntil([&] { return CountOnLevel<Game::Lightning>() == lightningsBefore; }, 60), 0)
      << "the lightning leaves after its thunder";
  EXPECT_EQ(OnLevel<Game::NPCDialog>().size(), 0u) << "the speech opens once";

  // Each stage waits for one call of Extend and then runs to its share of the width: stage 2 to
  // about 213.3, stage 5 to about 533.3. Arriving at the stage 5 target moves the beam on to 6
  // without a call.
  for (int32_t stage = 2; stage <= 5; ++stage) {
    SCOPED_TRACE(stage);
    beam->Extend();
    EXPECT_FLOAT_EQ(beam->targetLength, static_cast<float>(stage) * w / 6.0f);
    ASSERT_TRUE(Reach(*beam));
  }
  EXPECT_EQ(beam->stage, 6) << "from 5 on by itself";
  ASSERT_TRUE(Reach(*beam));
  EXPECT_FALSE(beam->active);
  EXPECT_EQ(beam->alpha, 0.0f);
  EXPECT_EQ(counter->ends, 1);
  EXPECT_EQ(loki->current, loki->teleportAnimation) << "Loki escapes";
  EXPECT_EQ(druid->current, druid->standAnimation) << "the druid stands down";
  // The comparisons above would also hold between two empty handles, so both figures are checked
  // to have an animation at all.
  EXPECT_TRUE(loki->current);
  EXPECT_TRUE(druid->current);
  EXPECT_FALSE(beam->loopInstance) << "the hum stops";

  // A script may go on asking for more. The stage must not count past 6, and the listeners must
  // not hear of the end again.
  for (int32_t i = 0; i < 1000; ++i) beam->Extend();
  Tick(120);
  EXPECT_EQ(beam->stage, 6) << "past the end it stays at the end";
  EXPECT_EQ(counter->ends, 1) << "told once";
  EXPECT_TRUE(Drawn([&] { beam->Draw(*g_quadBatcher); }).empty()) << "an ended beam shows nothing";
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

// The mirror of the druid's beam: it opens at stage 5 and each Extend takes it one stage down. The
// counter stands on the level only to show that this end is not announced.
TEST_F(ChapterEndTest, LokisBeamStepsBackToNothingAndTellsNobody) {
  const Handle<LokiRay> beam = Add<LokiRay>();
  const Handle<EndCounter> counter = Add<EndCounter>();
  const float w = beam->BoxWidth();
  beam->Start();
  ASSERT_TRUE(Reach(*beam));
  EXPECT_EQ(beam->stage, 5);
  EXPECT_FLOAT_EQ(beam->targetLength, 5.0f * w / 6.0f);
  // The first round finds the beam still resting at its stage 5 target. Then Extend lowers the
  // target from 4w / 6, about 426.7, down to w / 6, about 106.7.
  for (int32_t stage = 4; stage >= 1; --stage) {
    SCOPED_TRACE(stage);
    ASSERT_TRUE(Reach(*beam));
    beam->Extend();
    EXPECT_EQ(beam->stage, stage);
    EXPECT_FLOAT_EQ(beam->targetLength, static_cast<float>(stage) * w / 6.0f);
  }
  // Arriving at the stage 1 target sets stage 0 without a call. The second wait is for the beam to
  // run out to nothing, which also switches it off.
  ASSERT_TRUE(Reach(*beam));
  EXPECT_EQ(beam->stage, 0) << "from 1 on by itself";
  ASSERT_TRUE(Reach(*beam));
  EXPECT_FALSE(beam->active);
  EXPECT_EQ(beam->alpha, 0.0f);
  EXPECT_EQ(counter->ends, 0);
  for (int32_t i = 0; i < 1000; ++i) beam->Extend();
  Tick(60);
  EXPECT_EQ(beam->stage, 0);
  EXPECT_TRUE(Drawn([&] { beam->Draw(*g_quadBatcher); }).empty());
}

TEST_F(ChapterEndTest, TheBeamWobblesInsideItsBoxAndItsLayersFadeWithTheEighthPowerOfItsAlpha) {
  const Handle<DruidRay> beam = Add<DruidRay>();
  const float w = beam->BoxWidth();
  // The fields are set by hand and no step is run, so the drawn length depends on nothing but
  // these values.
  beam->length = 50.0f;
  // Four points a quarter turn apart cover the extremes of the wobble, which may add up to 20
  // pixels to the length but never takes any away.
  for (const float phase : {0.0f, 1.57f, 3.14f, 4.71f}) {
    beam->phase = phase;
    EXPECT_GE(beam->DrawnLength(w), 50.0f);
    EXPECT_LE(beam->DrawnLength(w), 70.0f);
  }
  // The box is the upper limit even with the wobble on top, hence the exact comparison.
  beam->length = w + 1.0f;
  EXPECT_EQ(beam->DrawnLength(w), w) << "box-wide once longer";

  beam->length = 100.0f;
  // 0.5 to the eighth is 1/256, and 255/256 is about 0.996. That leaves an alpha of 0, for which
  // no quad is sent.
  beam->alpha = 0.5f;
  const std::vector<game_test::DrawLog::Quad> half =
      Drawn([&] { beam->DrawScrollingSegment(*g_quadBatcher, beam->line0Image.Get(), 1.0f, 0.25f); });
  EXPECT_TRUE(half.empty()) << "0.5^8 x 255 is below 1";
  beam->alpha = 1.0f;
  const std::vector<game_test::DrawLog::Quad> full =
      Drawn([&] { beam->DrawScrollingSegment(*g_quadBatcher, beam->line0Image.Get(), 1.0f, 0.25f); });
  // A shift of 0.25 puts the texture's seam a quarter along the beam: the first piece takes a
  // quarter of the drawn length, the second the other three quarters, and together they leave no
  // gap.
  ASSERT_EQ(full.size(), 2u) << "two pieces, the texture shifted along the beam";
  EXPECT_EQ(full[0].colour.a, 255);
  EXPECT_NEAR(full[0].rect.width + full[1].rect.width, beam->DrawnLength(w), 0.01f);
  EXPECT_NEAR(full[0].rect.width, 0.25f * beam->DrawnLength(w), 0.01f);
}

TEST_F(ChapterEndTest, LokisLightningIsPickedThreeTimesInFiftyNineStepsWhileItDoesNotFlicker) {
  const Handle<LokiRay> beam = Add<LokiRay>();
  ASSERT_EQ(beam->lightnings.Count(), 3);
  int32_t picks = 0;
  const int32_t steps = 59000;
  // The flicker is put back to 1 before every update, because the update may change it and picks
  // are measured only in that state. Of 59000 steps about 3000 should pick, and the tolerance of
  // 0.006 allows some 354 either way.
  for (int32_t i = 0; i < steps; ++i) {
    beam->flicker = 1.0f;
    beam->Update(kStep);
    if (beam->currentLightning) ++picks;
  }
  EXPECT_NEAR(static_cast<double>(picks) / steps, 3.0 / 59.0, 0.006);
}

TEST_F(ChapterEndTest, AQuakeWaveDropsTheStonesOfItsOrderOnlyAndFlashesTheLokiSign) {
  const Handle<LokiEnd> loki = Add<LokiEnd>();
  auto& signKind = MakeTemplate<Game::MagicSignEditor>({.name = "Objects\\TestLokiSign", .variant = 1});
  const Handle<Game::MagicSign> sign = Place<Game::MagicSign>(signKind, 700, 300);
  // Orders 0, 1 and 7 stand for the first, the second and the eighth wave, so each stone shows
  // whether a wave took it too early.
  const Handle<Game::StoneFall> first = PlaceStone(420, 0);
  const Handle<Game::StoneFall> second = PlaceStone(520, 1);
  const Handle<Game::StoneFall> stray = PlaceStone(620, 7);
  Tick();
  EXPECT_EQ(loki->lokiSign.Get(), sign.Get()) << "found on the level";

  loki->ArmQuake(3.0f);
  Tick(60);
  loki->ArmQuake(2.0f);  // a second arming before the wave: it replaces the timer
  // The count starts at the second arming. Timers added together would bring the wave only after
  // about 4 s, and the extra step is the one in which the wave itself runs.
  EXPECT_EQ(TickUntil([&] { return loki->waveIndex == 1; }, 400), static_cast<int32_t>(std::ceil(2.0f / kStep)) + 1);
  EXPECT_TRUE(level->shaking);
  // The shake time and the stone's delay are random, so only their ranges are fixed: 3 to 5 s and
  // 0.5 to 2 s.
  EXPECT_GE(level->shakeTime, 3.0f);
  EXPECT_LE(level->shakeTime, 5.0f);
  EXPECT_TRUE(first->armed);
  EXPECT_GE(first->timer, 0.5f);
  EXPECT_LE(first->timer, 2.0f);
  EXPECT_FALSE(second->armed) << "the next wave's";
  EXPECT_TRUE(sign->shown);
  EXPECT_NEAR(sign->showTimer, LokiEnd::kSignSeconds - kStep, 0.001f) << "pi seconds, one step of them gone";
  // More than 6 s, longer than either arming, so a first timer still running would show as a
  // second wave.
  Tick(400);
  EXPECT_EQ(loki->waveIndex, 1) << "one wave for both armings";

  loki->ArmQuake(2.0f);
  ASSERT_GT(TickUntil([&] { return loki->waveIndex == 2; }, 400), 0);
  EXPECT_TRUE(second->armed);
  // Runs waves 3 to 8. The last starts with the index at 7, which is the stray stone's order.
  for (int32_t wave = 2; wave < 8; ++wave) {
    loki->ArmQuake(0.1f);
    ASSERT_GT(TickUntil([&] { return loki->waveIndex == wave + 1; }, 100), 0);
  }
  EXPECT_TRUE(stray->armed || stray->falling) << "its own wave, the eighth, drops it";
}

TEST_F(ChapterEndTest, LokiEscapesAtOnceEvenMidCastAndFadesOutInASecondWithHisParticlesAtHisMiddle) {
  auto& kind = MakeTemplate<Game::LokiEndEditor>({.name = "Objects\\TestLokiEnd"});
  const Handle<LokiEnd> loki = Place<LokiEnd>(kind, 600, 300);
  Tick(3);
  ASSERT_EQ(loki->current, loki->castAnimation) << "still casting";
  // The escape replaces the running cast at once and does not wait for its last frame.
  loki->Escape();
  EXPECT_EQ(loki->current, loki->teleportAnimation);
  Tick(30);
  // The fade loses 1 a second, so 30 steps leave about 0.5.
  EXPECT_NEAR(loki->fade, 1.0f - 30 * kStep, 0.01f);
  ASSERT_TRUE(loki->escapeParticles);
  EXPECT_FLOAT_EQ(loki->escapeParticles->anchorX, loki->x + loki->width / 2.0f);
  EXPECT_FLOAT_EQ(loki->escapeParticles->anchorY, loki->y + loki->height / 2.0f);
  // With a width of 0 the middle would equal the left edge, and the anchor check above would prove
  // nothing.
  EXPECT_GT(loki->width, 0.0f);
  // 70 steps in all, past the 60 the fade takes: it has to stop at 0 and not go negative.
  Tick(40);
  EXPECT_EQ(loki->fade, 0.0f);
  const int32_t last = loki->teleportAnimation->spriteAnimation->FrameCount() - 1;
  EXPECT_GT(TickUntil([&] { return loki->teleportAnimation->currentFrame == last; }, 300), 0);
  Tick(60);
  EXPECT_EQ(loki->teleportAnimation->currentFrame, last) << "resting on its last frame";
}

TEST_F(ChapterEndTest, TheDruidsCastPlaysAtTwiceItsRateAndItsEndStartsTheBeamsOnceFound) {
  const Handle<DruidEnd> druid = Add<DruidEnd>();
  ASSERT_TRUE(druid->castAnimation && druid->epicCastEndAnimation);
  // The cast's length at the animation's own frame time. Played at twice the rate it lasts half of
  // this.
  const float castSeconds = druid->castAnimation->frameTime *
                            static_cast<float>(druid->castAnimation->spriteAnimation->FrameCount());
  // Without beams the cast runs through and nothing is started, nor thrown.
  EXPECT_NO_THROW(Tick(static_cast<int32_t>(2.0f * castSeconds / kStep) + 10));
  EXPECT_EQ(druid->current, druid->castLoopAnimation);
  EXPECT_EQ(druid->castLoopAnimation->frameTime, 0.125f);

  // The first druid is past his cast, so a fresh one is timed from his first step.
  const Handle<DruidEnd> second = Add<DruidEnd>();
  const int32_t castSteps = TickUntil([&] { return second->current != second->castAnimation; }, 600);
  EXPECT_NEAR(castSteps * kStep, castSeconds / 2.0f, 2 * kStep) << "twice the frame rate";
  // The beams join only after the cast has ended, so the druid has to go on looking for them in
  // later steps.
  const Handle<DruidRay> druidBeam = Add<DruidRay>();
  const Handle<LokiRay> lokiBeam = Add<LokiRay>();
  ASSERT_GT(TickUntil([&] { return druidBeam->active; }, 600), 0);
  EXPECT_TRUE(lokiBeam->active);
  EXPECT_EQ(second->druidRay.Get(), druidBeam.Get()) << "found when they came";
}

// Missing pictures, effects and the hum: one line each, and the beams and figures play on.
class ChapterEndWithoutData : public ChapterEndTest {
 protected:
  // Takes five parts out of the full sample, and the test expects exactly one error line for each.
  // A part added here needs its own line there.
  game_test::SampleTree Tree() const override {
    return game_test::SampleKit::FullSample()
        .File("data/images/particles/rays.xml",
              game_test::WithoutAnimations("data/images/particles/rays.xml", {"DruidRay\\fuzz", "LokiRay\\ray"}))
        .File("data/images/loki/loki_end.xml", game_test::WithoutAnimations("data/images/loki/loki_end.xml", {"cast\\sw"}))
        .File("data\\sound.ini", game_test::SoundScriptWithout("magic_rays_loop"))
        .Without("data/particles/endflash-blue.pyro");
  }
};

TEST_F(ChapterEndWithoutData, EachMissingPartIsOneLineAndTheScenePlaysOnWithoutIt) {
  // Loading the level may log errors of its own, so the new lines are counted from here.
  const size_t before = LogErrors().size();
  const Handle<DruidRay> druidBeam = Add<DruidRay>();
  const Handle<LokiRay> lokiBeam = Add<LokiRay>();
  const Handle<LokiEnd> loki = Add<LokiEnd>();
  const std::vector<std::string> errors = LogErrors();
  // Fatal, because the checks below index into the list. The order follows the creation above:
  // three lines from the druid's beam, one from Loki's beam, one from Loki.
  ASSERT_EQ(errors.size(), before + 5) << testing::PrintToString(errors);
  EXPECT_THAT(errors[before], testing::HasSubstr("DruidRay\\fuzz"));
  EXPECT_THAT(errors[before + 1], testing::HasSubstr("endflash-blue.pyro"));
  EXPECT_THAT(errors[before + 2], testing::HasSubstr("magic_rays_loop"));
  EXPECT_THAT(errors[before + 3], testing::HasSubstr("LokiRay\\ray"));
  EXPECT_THAT(errors[before + 4], testing::HasSubstr("cast\\sw"));
  EXPECT_FALSE(druidBeam->fuzzImage);
  EXPECT_FALSE(druidBeam->loopSound);
  EXPECT_EQ(lokiBeam->BoxWidth(), 0.0f) << "no beam picture: no length to run";

  druidBeam->Start();
  lokiBeam->Start();
  ASSERT_TRUE(Reach(*druidBeam));
  EXPECT_EQ(druidBeam->stage, 1);
  EXPECT_FALSE(druidBeam->loopInstance) << "nothing to hear";
  CloseSpeech();
  Tick(30);
  EXPECT_NO_THROW(druidBeam->Draw(*g_quadBatcher));
  EXPECT_NO_THROW(lokiBeam->Draw(*g_quadBatcher));
  EXPECT_NO_THROW(loki->Draw(*g_quadBatcher));
  // Each target is a share of a width of 0, so there is nowhere to go and the stage stays as it
  // was.
  EXPECT_EQ(lokiBeam->stage, LokiRay::kStages) << "a beam of no length never moves";
  loki->Escape();
  Tick(70);
  EXPECT_EQ(loki->fade, 0.0f);
}

}  // namespace
