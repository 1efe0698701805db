// Game::ParticlesObject over the particle kit, with the sample's effects on its first level: items
// started and stopped, the start delay, old items dying out beside new ones, a standalone object's
// stay on the screen, the placement record's turn and fade, the automatic restarts, and the placed
// effects of level files.
#include "game/effects/particles_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/graphics/particle_kit.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/effects/edit_particles_object.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "presentation/quad_batcher.h"
#include "runtime/random.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using game_test::SampleTree;
using testing::IsEmpty;

// The loop counts and expected times in these tests are worked out from this step, such as 89
// updates for a 1.5 s delay or 589 frames for 10 s. A change here means working those numbers out
// again.
constexpr float kStep = 0.017f;
constexpr const char* kSparkle = "data\\particles\\collect_resource.pyro";  // one burst, gone within 1.3 s
constexpr const char* kSmoke = "data\\particles\\house_smoke.pyro";         // endless; puffs live 2 to 3 s

using Rows = std::array<std::array<float, 4>, 3>;

// What an emitter was handed.
struct EmitterLog {
  std::vector<Point> emitted;  // the points of the slices that emitted
  // Here and in colours one entry is added per call, so the size counts the calls and an empty
  // vector shows that the setter was never reached.
  std::vector<Rows> transforms;
  std::vector<std::array<float, 4>> colours;
  int renders = 0;
};

// Stands in for an item's emitter, or wraps the kit's: records what the object hands it, into its
// own log or one that outlives it.
class SpyEmitter final : public PyroParticles::IEmitterInstance {
 public:
  // With a null wrapped pointer the spy stands alone, and with a null shared pointer it writes to
  // its own log. The log reference is bound once here and can't be switched later.
  SpyEmitter(PyroParticles::IEmitterInstance* wrapped, EmitterLog* shared) : inner(wrapped), log(shared ? *shared : own) {}
  // The spy owns the emitter it wraps, so deleting the spy ends both. Deleting the null pointer of
  // a standalone spy does nothing.
  ~SpyEmitter() override { delete inner; }
  // A copy would delete the same inner emitter twice, and its log reference would still point at
  // the first spy's own log.
  SpyEmitter(const SpyEmitter&) = delete;
  SpyEmitter& operator=(const SpyEmitter&) = delete;

  void Move(float time, float step) override {
    if (inner) inner->Move(time, step);
  }
  void Prepare(float time, float step, float x, float y, float z, bool emit) override {
    if (emit) log.emitted.push_back({x, y});
    if (inner) inner->Prepare(time, step, x, y, z, emit);
  }
  // Without an inner emitter the answer stays true, so the item never looks burnt out to the
  // object that holds it.
  bool HasParticles() const override { return inner ? inner->HasParticles() : true; }
  void SetTransform(const float matrix[3][4]) override {
    Rows rows;
    // The rows are copied out because the pointer is only good for the length of the call; the
    // caller's matrix may be a local.
    for (int r = 0; r < 3; ++r) std::copy(matrix[r], matrix[r] + 4, rows[r].begin());
    log.transforms.push_back(rows);
    if (inner) inner->SetTransform(matrix);
  }
  void SetColour(float red, float green, float blue, float alpha) override {
    log.colours.push_back({red, green, blue, alpha});
    if (inner) inner->SetColour(red, green, blue, alpha);
  }
  void Render() override {
    ++log.renders;
    if (inner) inner->Render();
  }
  int GetParticleCount() const override { return inner ? inner->GetParticleCount() : 1; }

  PyroParticles::IEmitterInstance* inner;
  EmitterLog own;
  EmitterLog& log;
};

// The log of the item's emitter, replaced by a spy that always has particles; or, with `shared`,
// the kit's emitter wrapped (once) by a spy writing there.
EmitterLog& Spy(Game::ParticleItem& item, EmitterLog* shared = nullptr) {
  // An item that already has a spy gives back the same log, so the function can be called on it
  // again and again, even once a frame, without wrapping twice.
  if (auto* spy = dynamic_cast<SpyEmitter*>(item.effect->emitter)) return spy->log;
  // The pointer in the effect is about to be overwritten, so the kit's emitter must be freed here.
  // With a shared log it is kept instead and passes to the spy.
  if (!shared) delete item.effect->emitter;
  auto* spy = new SpyEmitter(shared ? item.effect->emitter : nullptr, shared);
  item.effect->emitter = spy;
  // Without a shared log the reference points into the spy itself, so it is good only as long as
  // the item's emitter lives.
  return spy->log;
}

// Where a 3 x 4 transform takes the point (x, y, 0).
Point Apply(const Rows& m, Point v) { return {m[0][0] * v.x + m[0][1] * v.y + m[0][3], m[1][0] * v.x + m[1][1] * v.y + m[1][3]}; }

class ParticlesObjectTest : public GameHarness {
 protected:
  // A fatal failure inside Boot ends SetUp, and the test framework then skips the test body, so no
  // test runs against a half-booted game.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3))); }
  static bool OnScreen(const Handle<Game::ParticlesObject>& effect) {
    return Game::gGame->currentScreen->objects.IndexOf(Handle<Game::GameObject>(effect)) >= 0;
  }
  // The emitter is read without a null check, so this is only for items whose effect the kit could
  // make.
  static bool Live(const Game::ParticleItem& item) { return item.effect->emitter->HasParticles(); }
};

// The object's position is the corner of a box 20 wide centred on the anchor: 300 - 20 / 2 = 290
// and 200 - 10 = 190. The effect inside the item stays at the anchor itself, 300.
TEST_F(ParticlesObjectTest, AnEffectFollowsItsAnchorAndAStartWhileRunningChangesNothing) {
  Handle<Game::ParticlesObject> dust = Game::ParticlesObject::Create("data\\particles\\worker_run.pyro");
  EXPECT_EQ(dust->width, 20.0f);
  EXPECT_FALSE(dust->running);
  dust->anchorX = 300.0f;
  dust->anchorY = 200.0f;
  dust->Start(0.0f);
  // This start asks for a 2 s delay while the effect already runs. One item and a start delay
  // still at 0 show that neither a second item nor the new delay was taken.
  dust->Start(2.0f);
  ASSERT_EQ(dust->items.Count(), 1);
  EXPECT_EQ(dust->startDelay, 0.0f);
  ASSERT_NE(dust->items[0].effect->emitter, nullptr) << "the kit made the effect";
  for (int i = 0; i < 20; ++i) dust->Update(kStep);
  EXPECT_EQ(dust->x, 290.0f);
  EXPECT_EQ(dust->y, 190.0f);
  EXPECT_FLOAT_EQ(dust->items[0].time, 20 * kStep);
  // While an item emits, its stopTime is carried along with its time. Stopping freezes stopTime,
  // so a gap between the two marks an item that only plays out its particles.
  EXPECT_EQ(dust->items[0].stopTime, dust->items[0].time) << "emitting while it runs";
  EXPECT_EQ(dust->items[0].effect->x, 300.0f);
  EXPECT_TRUE(Live(dust->items[0]));
  EXPECT_FALSE(OnScreen(dust)) << "an owned effect stays with its owner";
}

TEST_F(ParticlesObjectTest, ANamedPlacementShiftsTheEmissionPointAndAnUnknownNameShiftsNothing) {
  struct Case {
    const char* record;
    float x, y;  // the emission point for the anchor (300, 200)
  };
  // The sample's build dust rises 16 above its anchor.
  for (const Case& c : {Case{"Objects\\BuildDust\\Particles", 300.0f, 184.0f}, Case{"Objects\\NoSuchPlacement", 300.0f, 200.0f}}) {
    Handle<Game::ParticlesObject> dust =
        Game::ParticlesObject::CreateWithRecord(String(kSparkle), String(c.record), false);
    // The two null tests are compared with each other, so this holds that both pointers are set
    // together or left null together. Whether the record was found shows in the emission point
    // below.
    EXPECT_EQ(dust->placement != nullptr, dust->sourcePlacement != nullptr) << c.record;
    dust->anchorX = 300.0f;
    dust->anchorY = 200.0f;
    dust->Start(0.0f);
    dust->Update(kStep);
    EXPECT_EQ(dust->items[0].x, c.x) << c.record;
    EXPECT_EQ(dust->items[0].y, c.y) << c.record;
    // The corner of the box follows the shifted point, not the anchor: for the build dust the
    // point's x is 300 and the corner's 290.
    EXPECT_EQ(dust->x, c.x - 10.0f) << c.record;
  }
}

TEST_F(ParticlesObjectTest, AStartDelayHoldsTheItemStill) {
  Handle<Game::ParticlesObject> sparkle = Game::ParticlesObject::Create(kSparkle);
  sparkle->Start(1.5f);
  // 1.5 / 0.017 = 88.2: the delay runs out in update 89, the item moves from update 90.
  for (int i = 0; i < 89; ++i) sparkle->Update(kStep);
  EXPECT_EQ(sparkle->items[0].time, 0.0f);
  EXPECT_FALSE(Live(sparkle->items[0]));
  sparkle->Update(kStep);
  // After update 89 the clock stands at 1.513 s, 0.013 s past the delay. That rest is not credited
  // to the item: update 90 gives it exactly one whole step.
  EXPECT_EQ(sparkle->items[0].time, kStep);
  EXPECT_TRUE(Live(sparkle->items[0]));
}

TEST_F(ParticlesObjectTest, AStoppedItemKeepsItsParticlesBesideANewOneUntilTheyAreGone) {
  Handle<Game::ParticlesObject> sparkle = Game::ParticlesObject::Create(kSparkle);
  sparkle->Start(0.0f);
  // Five updates make 0.085 s, well inside the life of the burst, so there are particles in flight
  // when the effect is stopped.
  for (int i = 0; i < 5; ++i) sparkle->Update(kStep);
  const float stopped = sparkle->items[0].stopTime;
  sparkle->Stop();
  // The stop has to come first, since a start on a running effect does nothing. The new item goes
  // to the end of the list, so index 0 remains the old one until it is dropped.
  sparkle->Start(0.0f);
  ASSERT_EQ(sparkle->items.Count(), 2);
  sparkle->Update(kStep);
  ASSERT_EQ(sparkle->items.Count(), 2) << "the stopped item still has particles";
  EXPECT_EQ(sparkle->items[0].stopTime, stopped) << "it emits no more";
  EXPECT_GT(sparkle->items[0].time, stopped);

  // The count starts at 1 for the update already made above. The limit of 200 is 3.4 s, more than
  // twice the burst's life, and keeps the loop finite if the item is never dropped.
  int32_t updates = 1;
  while (sparkle->items.Count() == 2 && updates < 200) {
    // Checked before the update, so the item must still have had particles when the update that
    // removed it began. An item dropped too late would fail here.
    EXPECT_TRUE(Live(sparkle->items[0]));
    sparkle->Update(kStep);
    ++updates;
  }
  ASSERT_EQ(sparkle->items.Count(), 1) << "the old item was dropped once its particles were gone";
  EXPECT_TRUE(sparkle->running);
  EXPECT_EQ(sparkle->items[0].stopTime, sparkle->items[0].time) << "the new one runs on";
}

TEST_F(ParticlesObjectTest, AStandaloneEffectJoinsTheScreenAtStartAndLeavesItOnceItsLastParticleIsGone) {
  Handle<Game::ParticlesObject> sparkle = Game::ParticlesObject::CreateWithFlag(kSparkle, true);
  sparkle->anchorX = 500.0f;
  sparkle->anchorY = 400.0f;
  sparkle->Start(0.0f);
  ASSERT_TRUE(OnScreen(sparkle));
  Step(3);
  sparkle->Stop();
  // Stop only marks the object for removal. It has to stay on the screen's list to go on being
  // updated and drawn until its particles are gone.
  EXPECT_TRUE(sparkle->pendingRemoval);
  Step();
  EXPECT_TRUE(OnScreen(sparkle)) << "its particles are still flying";
  // The wait ends as soon as either thing happens, and both are then checked. If the list emptied
  // a frame before the object left the screen, or the other way round, one of the two checks would
  // fail.
  ASSERT_TRUE(RunUntil([&] { return sparkle->items.IsEmpty() || !OnScreen(sparkle); }, 200, "the sparkle's end"));
  EXPECT_FALSE(OnScreen(sparkle)) << "taken off in the update that dropped its last item";
  EXPECT_TRUE(sparkle->items.IsEmpty());

  // Started again, it comes back.
  sparkle->Start(0.0f);
  EXPECT_TRUE(OnScreen(sparkle));
  // The mark must be cleared by the new start, or the object would still count as waiting to be
  // taken off.
  EXPECT_FALSE(sparkle->pendingRemoval);
}

// A placement record of particle settings; the rest at the template files' defaults.
Game::GameObjectEditor Record(float refresh, float delta = 0.0f) {
  Game::GameObjectEditor record;
  record.refreshtime = refresh;
  record.deltarefreshtime = delta;
  return record;
}

Handle<Game::ParticlesObject> WithRecord(const char* effect, const Game::GameObjectEditor& record) {
  // Callers pass temporaries such as Record(3.0f, 1.0f), which die at the end of the statement, so
  // these tests rely on the object not reading that address later. The false keeps the effect off
  // the screen, and the tests update and draw it by hand.
  return Create<Game::ParticlesObject>(String(effect), &record, false);
}

// A smoke at (300, 200) under the record, started and stepped once.
Handle<Game::ParticlesObject> SteppedSmoke(const Game::GameObjectEditor& record) {
  Handle<Game::ParticlesObject> smoke = WithRecord(kSmoke, record);
  smoke->anchorX = 300.0f;
  smoke->anchorY = 200.0f;
  smoke->Start(0.0f);
  smoke->Update(kStep);
  return smoke;
}

// ---- The record's turn, scale and fade.

TEST_F(ParticlesObjectTest, TheRecordTurnsAndScalesTheEffectAboutItsEmissionPoint) {
  constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
  struct Case {
    const char* what;
    bool flip;
    float rotation, size;
    Point to;  // where the point 10 right of the emission point (300, 200) is drawn
  };
  // The offset of the probe point is (10, 0). The flip makes it (-10, 0), giving (290, 200). The
  // quarter turn makes it (0, 10), which at size 2 becomes (0, 20) and gives (300, 220), while
  // size 0 counts as no scale and gives (300, 210). Size -1 negates both axes.
  for (const Case& c : {Case{"flip alone mirrors about the point", true, 0.0f, 1.0f, {290.0f, 200.0f}},
                        Case{"a quarter turn at twice the size", false, kHalfPi, 2.0f, {300.0f, 220.0f}},
                        Case{"size 0 leaves the scale out", false, kHalfPi, 0.0f, {300.0f, 210.0f}},
                        Case{"a negative size turns it through the point", false, 0.0f, -1.0f, {290.0f, 200.0f}}}) {
    SCOPED_TRACE(c.what);
    Game::GameObjectEditor record;
    record.flip = c.flip;
    record.Rotation = c.rotation;
    record.Size = c.size;
    Handle<Game::ParticlesObject> smoke = SteppedSmoke(record);
    // The spy goes in after the update and before the draw, so its log holds this one draw and
    // nothing else.
    EmitterLog& spy = Spy(smoke->items[0]);
    QuadBatcher batcher;
    smoke->DrawItems(batcher);
    ASSERT_EQ(spy.transforms.size(), 1u);
    const Rows& m = spy.transforms[0];
    EXPECT_TRUE(smoke->items[0].effect->hasTransform);
    const Point at = Apply(m, {310.0f, 200.0f});
    EXPECT_NEAR(at.x, c.to.x, 1e-3f);
    EXPECT_NEAR(at.y, c.to.y, 1e-3f);
    // A matrix that turned about the origin of the screen could still match the probe point by a
    // wrong shift, so the fixed point is checked as well.
    const Point centre = Apply(m, {300.0f, 200.0f});
    EXPECT_NEAR(centre.x, 300.0f, 1e-3f) << "the emission point stays";
    EXPECT_NEAR(centre.y, 200.0f, 1e-3f);
    EXPECT_EQ(spy.renders, 1);
  }

  // The rows themselves for a quarter turn at twice the size: (A, C, 0, Tx), (B, D, 0, Ty), (0, 0, 1, 1).
  Game::GameObjectEditor turned;
  turned.Rotation = kHalfPi;
  turned.Size = 2.0f;
  Handle<Game::ParticlesObject> smoke = SteppedSmoke(turned);
  EmitterLog& spy = Spy(smoke->items[0]);
  QuadBatcher batcher;
  smoke->DrawItems(batcher);
  ASSERT_EQ(spy.transforms.size(), 1u);
  // The shift keeps (300, 200) in place: Tx = 300 - (0 * 300 - 2 * 200) = 700 and Ty = 200 - (2 *
  // 300 + 0 * 200) = -400. The third row ends in 1 here but in 0 in the identity below. Apply
  // never reads that row, so only these comparisons hold it.
  const Rows want = {{{0.0f, -2.0f, 0.0f, 700.0f}, {2.0f, 0.0f, 0.0f, -400.0f}, {0.0f, 0.0f, 1.0f, 1.0f}}};
  for (int r = 0; r < 3; ++r) {
    // The cosine of a float quarter turn is about -4e-8 rather than 0, and floats near 700 lie
    // about 6e-5 apart, so the entries are compared with a tolerance.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(spy.transforms[0][r][k], want[r][k], 1e-4f) << "row " << r << ", " << k;
  }

  // Back to no turn, size 1, no flip: the identity once, then nothing.
  smoke->placement->Rotation = 0.0f;
  smoke->placement->Size = 1.0f;
  smoke->DrawItems(batcher);
  smoke->DrawItems(batcher);
  // The first draw sent the turned matrix, the second the identity that undoes it, and the third
  // nothing, as hasTransform was already false. Without that one identity the emitter would keep
  // its old turn.
  ASSERT_EQ(spy.transforms.size(), 2u);
  const Rows identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  EXPECT_EQ(spy.transforms[1], identity);
  EXPECT_FALSE(smoke->items[0].effect->hasTransform);
  EXPECT_EQ(spy.renders, 3);
}

TEST_F(ParticlesObjectTest, TheRecordsAlphaClampedToZeroToOneScalesTheBatchersAlpha) {
  struct Case {
    float alpha;
    uint8_t tint;
    float drawn;  // the alpha factor the kit gets
  };
  // The expected values fit two cuts to whole bytes: 0.5 * 255 = 127.5 becomes 127, and under a
  // tint of 128, 127 * 128 / 255 = 63.7 becomes 63. Multiplying first would give 64. The kit gets
  // the byte divided by 255, and NaN counts as 0.
  for (const Case& c : {Case{0.5f, 255, 127.0f / 255.0f}, Case{1.5f, 255, 1.0f}, Case{-0.2f, 255, 0.0f},
                        Case{1.0f, 128, 128.0f / 255.0f}, Case{0.5f, 128, 63.0f / 255.0f}, Case{NAN, 255, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.alpha) + " under " + std::to_string(c.tint));
    Game::GameObjectEditor record;
    record.alpha = c.alpha;
    Handle<Game::ParticlesObject> smoke = SteppedSmoke(record);
    EmitterLog& spy = Spy(smoke->items[0]);
    QuadBatcher batcher;
    batcher.tint = {200, 100, 50, c.tint};
    smoke->DrawItems(batcher);
    ASSERT_EQ(spy.colours.size(), 1u);
    EXPECT_FLOAT_EQ(spy.colours[0][3], c.drawn);
    EXPECT_FLOAT_EQ(spy.colours[0][0], 200.0f / 255.0f) << "red, green and blue stay";
    EXPECT_TRUE(spy.transforms.empty()) << "no turn, no scale: no matrix";
  }
}

// ---- Automatic restarts.

TEST_F(ParticlesObjectTest, ARepeatingRecordStartsItselfAfterItsStaggerThenEveryPeriod) {
  // A fixed seed makes the stagger, and with it the whole run, the same each time.
  HandleTable::randomState = 20240611u;
  // The stagger of a 3 s period with a 1 s spread, drawn a, b, c, e.
  const uint32_t seed = HandleTable::randomState;
  // The draws are taken ahead of the object in the order it makes them. Initialisers in one
  // declaration run from left to right, so a is drawn before b and b before c; reordering them
  // would change the numbers.
  const float a = RandomFloat(1.0f, 2.0f), b = RandomFloat(1.0f, 2.0f), c = RandomFloat(-0.2f, -0.1f);
  const float e = RandomFloat(-0.5f, 0.5f);
  const float first = e + c * (a * b) * (a * b) * 1.0f;
  const uint32_t afterDraws = HandleTable::randomState;
  // The generator is wound back so that the object draws the same four numbers. Without this the
  // exact comparison with first could not hold.
  HandleTable::randomState = seed;

  Handle<Game::ParticlesObject> smoke = WithRecord(kSmoke, Record(3.0f, 1.0f));
  EXPECT_EQ(smoke->repeatTimer, first);
  EXPECT_EQ(HandleTable::randomState, afterDraws) << "four draws";
  // The lowest value comes from a = b = 2, c = -0.2 and e = -0.5: -0.2 * 4 * 4 - 0.5 = -3.7. The
  // highest comes from a = b = 1, c = -0.1 and e = 0.5: -0.1 + 0.5 = 0.4.
  EXPECT_GE(first, -3.7f);
  EXPECT_LE(first, 0.4f);

  // Never started by its owner: the first item after 3 s minus the stagger, then one every 3 s.
  std::vector<float> starts;
  float t = 0.0f;
  // A new item is recognised by the effect of the last entry, not by the count, which can stay the
  // same when an old item is dropped as a new one starts.
  const ParticleEffect* newest = nullptr;
  int secondStart = -1;  // the update that started the second item
  // 900 updates make 15.3 s. Even the longest first wait, 3 + 3.7 = 6.7 s, leaves room for starts
  // at about 9.7 s and 12.7 s, so three starts are reached whatever the stagger.
  for (int i = 0; i < 900; ++i) {
    smoke->Update(kStep);
    t += kStep;
    // The check waits one update after the restart, so that the stopped item's time has moved on
    // past its frozen stopTime.
    if (secondStart >= 0 && i == secondStart + 1) {
      ASSERT_EQ(smoke->items.Count(), 2) << "the previous item still smokes";
      EXPECT_LT(smoke->items[0].stopTime, smoke->items[0].time) << "and emits no more";
    }
    if (!smoke->items.IsEmpty() && smoke->items[smoke->items.Count() - 1].effect.Get() != newest) {
      newest = smoke->items[smoke->items.Count() - 1].effect.Get();
      starts.push_back(t);
      if (starts.size() == 2) secondStart = i;
    }
    // Puffs live up to 3 s, as long as the period, so at a restart there may be the new item, the
    // one just stopped and the last of the one before.
    EXPECT_LE(smoke->items.Count(), 3);
  }
  ASSERT_GE(starts.size(), 3u);
  ASSERT_GE(secondStart, 0);
  // The timer begins at the stagger and fires on reaching 3, so a stagger of -1 means a first
  // start after 4 s. One step is allowed for the update in which it fires, and 1e-3 for rounding
  // in the summed time.
  EXPECT_GE(starts[0], 3.0f - first - 1e-3f);
  EXPECT_LT(starts[0], 3.0f - first + kStep + 1e-3f);
  for (size_t k = 1; k < starts.size(); ++k) {
    // 3 / 0.017 = 176.5, so a restart comes in the 177th update, after 3.009 s. The bounds admit
    // only that count: 176 updates make 2.992 s and 178 make 3.026 s. The overshoot of one period
    // is therefore not taken off the next.
    EXPECT_GE(starts[k] - starts[k - 1], 3.0f - 1e-3f) << "start " << k;
    EXPECT_LT(starts[k] - starts[k - 1], 3.0f + kStep + 1e-3f) << "start " << k;
  }
  EXPECT_TRUE(smoke->running);

  // The owner's own start counts from 0 again.
  smoke->Stop();
  smoke->Start(0.0f);
  EXPECT_EQ(smoke->repeatTimer, 0.0f);
}

TEST_F(ParticlesObjectTest, OnlyARecordThatRepeatsDrawsFromTheGeneratorAndABrokenPeriodNeverRunsAway) {
  struct Case {
    const char* what;
    float refresh;
    int starts;  // items started by 60 updates after the owner's one start
  };
  // The tiny period is over many times within one step, yet it gives one restart an update: the
  // owner's start and 60 more make 61. Making up for each missed period would keep a single update
  // looping almost without end.
  for (const Case& c : {Case{"no repeat", 0.0f, 1}, Case{"a negative period", -2.0f, 1}, Case{"NaN", NAN, 1},
                        Case{"a tiny period: one restart an update", 1e-30f, 61}}) {
    SCOPED_TRACE(c.what);
    const uint32_t before = HandleTable::randomState;
    Handle<Game::ParticlesObject> sparkle = WithRecord(kSparkle, Record(c.refresh, 1.0f));
    // The spread is 1 in all four cases, so a spread alone must not cause a draw. The two sides
    // agree when the generator is untouched in the three cases that don't repeat and moved in the
    // fourth.
    EXPECT_EQ(HandleTable::randomState == before, c.starts == 1) << "draws only for a period above 0";
    sparkle->Start(0.0f);
    int starts = 1;
    const ParticleEffect* newest = sparkle->items[0].effect.Get();
    for (int i = 0; i < 60; ++i) {
      sparkle->Update(kStep);
      if (sparkle->items[sparkle->items.Count() - 1].effect.Get() != newest) {
        newest = sparkle->items[sparkle->items.Count() - 1].effect.Get();
        ++starts;
      }
    }
    EXPECT_EQ(starts, c.starts);
  }
  // Nor do the plain creators.
  const uint32_t before = HandleTable::randomState;
  Handle<Game::ParticlesObject> plain = Game::ParticlesObject::Create(kSparkle);
  Handle<Game::ParticlesObject> placed =
      Game::ParticlesObject::CreateWithRecord(String(kSparkle), String("Objects\\BuildDust\\Particles"), false);
  plain->Start(0.0f);
  placed->Start(0.0f);
  for (int i = 0; i < 60; ++i) {
    plain->Update(kStep);
    placed->Update(kStep);
  }
  // Both effects have also emitted for 60 updates by now, so this shows too that making the
  // particles leaves this generator alone.
  EXPECT_EQ(HandleTable::randomState, before);
  EXPECT_EQ(placed->repeatTimer, 0.0f);
}

// ---- Placed effects.

Game::EditParticlesObjectEditor* PlacedTemplate(const char* title) {
  // The cast gives null both when the registry has no such entry and when the entry is of another
  // class, so a caller must check the result before using it.
  return dynamic_cast<Game::EditParticlesObjectEditor*>(
      Game::gEditorRegistry->FindEditor(std::string("Objects\\Particles\\Edit\\") + title));
}

TEST_F(ParticlesObjectTest, APlacedEffectThatDoesNotRepeatStartsAtOnceAndNeverAgain) {
  Game::EditParticlesObjectEditor* smokeTemplate = PlacedTemplate("house_smoke");
  ASSERT_NE(smokeTemplate, nullptr);
  // The spread of 2 s is there to show that it is ignored when the period is 0: the effect must
  // neither wait nor restart.
  Game::GameObjectEditor noRepeat = Record(0.0f, 2.0f);
  noRepeat.X = 420;
  noRepeat.Y = 330;
  // The cast on the null pointer is needed because the entries of a braced list in a range for
  // must all have one type.
  for (Game::GameObjectEditor* record : {&noRepeat, static_cast<Game::GameObjectEditor*>(nullptr)}) {
    SCOPED_TRACE(record ? "refresh 0" : "no record");
    Handle<Game::EditParticlesObject> smoke = Create<Game::EditParticlesObject>(smokeTemplate, record);
    // The object points at the caller's record, so the record has to outlive it. Here it does, as
    // noRepeat is declared outside the loop.
    EXPECT_EQ(smoke->placement, record) << "the level's record itself";
    EXPECT_EQ(smoke->objectTemplate, smokeTemplate);
    ASSERT_TRUE(smoke->running);
    ASSERT_EQ(smoke->items.Count(), 1);
    const ParticleEffect* first = smoke->items[0].effect.Get();
    // 600 updates make 10.2 s, several times the life of a puff, so an item that ended or was
    // replaced would show.
    for (int i = 0; i < 600; ++i) smoke->Update(kStep);
    ASSERT_EQ(smoke->items.Count(), 1);
    EXPECT_EQ(smoke->items[0].effect.Get(), first) << "never restarted";
    EXPECT_NEAR(smoke->items[0].time, 600 * kStep, 1e-3f);
    // With no record there is nothing to place the effect by, and it stays at 0.
    EXPECT_EQ(smoke->items[0].x, record ? 420.0f : 0.0f);
  }
}

TEST_F(ParticlesObjectTest, APlacedEffectOfAMissingFileStaysEmptyWithOneLogLine) {
  Game::EditParticlesObjectEditor missing;
  missing.resourceName = "no_such_effect";
  Game::GameObjectEditor record = Record(0.0f);
  {
    // The inner block destroys the effect before the template and the record on the stack, both of
    // which it was given by address.
    Handle<Game::EditParticlesObject> effect = Create<Game::EditParticlesObject>(&missing, &record);
    // Each update, and the draw after them, is another chance to report the missing file, so one
    // line at the end shows that the failure is not logged again and again.
    for (int i = 0; i < 60; ++i) effect->Update(kStep);
    QuadBatcher batcher;
    effect->DrawItems(batcher);
    ASSERT_EQ(effect->items.Count(), 1);
    // The item exists even though the effect could not be loaded. Its emitter may be null or
    // merely empty; both are accepted.
    EXPECT_FALSE(effect->items[0].effect->emitter && effect->items[0].effect->emitter->HasParticles());
  }
  int lines = 0;
  for (const std::string& line : LogLines()) lines += line.find("no_such_effect") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// ---- A repeating placed effect in play.

class PlacedEffectPlay : public GameHarness {};

TEST_F(PlacedEffectPlay, ASmokePlacedOnLevelOneWithAFourSecondPeriodStartsAFreshItemEveryFourSeconds) {
  const SampleTree tree = SampleKit::FullSample().File(
      "Data\\settings\\Levels\\level_01.bin",
      "<editors><editor name=\"Levels\\level_01\" type=\"1\">"
      "<editor name=\"Objects\\MainBuilding\" type=\"3\" x=\"170\" y=\"250\"/>"
      "<editor name=\"Objects\\Particles\\Edit\\house_smoke\" type=\"3\" x=\"420\" y=\"330\" refreshtime=\"4\"/>"
      "</editor></editors>");
  ASSERT_NO_FATAL_FAILURE(Boot(tree, BootTo::Level(1)));
  // The handle made by the cast is gone after this statement. The raw pointer stays good because
  // the game's levelScreen still holds the level.
  auto* level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
  ASSERT_NE(level, nullptr);
  const std::vector<Game::EditParticlesObject*> placed = game_test::ObjectsOn<Game::EditParticlesObject>(*level);
  ASSERT_EQ(placed.size(), 1u);
  Game::EditParticlesObject& smoke = *placed[0];

  // 10 s of play, every item's emitter watched.
  EmitterLog log;
  // The shared log must live outside the items, since a spy dies with its item and would take its
  // own log along.
  int watched = 0;          // items whose emitter was wrapped
  std::vector<int> starts;  // the frames that started a new item
  const ParticleEffect* newest = smoke.items.IsEmpty() ? nullptr : smoke.items[smoke.items.Count() - 1].effect.Get();
  constexpr int kFrames = 589;  // 10 s of 17 ms frames
  for (int frame = 0; frame < kFrames; ++frame) {
    // Items are made inside Step, so the list is gone through before each frame to catch the new
    // ones. What a new item does in the frame that made it is not recorded.
    for (Game::ParticleItem& item : smoke.items) {
      if (!dynamic_cast<SpyEmitter*>(item.effect->emitter)) ++watched;
      Spy(item, &log);
    }
    Step();
    if (smoke.items[smoke.items.Count() - 1].effect.Get() != newest) {
      newest = smoke.items[smoke.items.Count() - 1].effect.Get();
      starts.push_back(frame);
    }
  }
  ASSERT_EQ(starts.size(), 2u) << "a new item every 4 s";
  // 4 / 0.017 = 235.3 frames, so the two starts lie a whole number of frames near that apart,
  // which the tolerance of 1 allows for.
  EXPECT_NEAR(starts[1] - starts[0], 4.0f / 0.017f, 1.0f);
  // Each item is counted once, in the frame after it appeared, because from then on its emitter is
  // already a spy. An item started in the very last frame would be missed.
  EXPECT_EQ(watched, 3) << "the item of the load and two new ones";
  EXPECT_LE(smoke.items.Count(), 2) << "the older items died out";
  ASSERT_FALSE(log.emitted.empty());
  for (const Point at : log.emitted) {
    EXPECT_EQ(at.x, 420.0f);
    EXPECT_EQ(at.y, 330.0f);
  }
  // An old item is drawn beside the new one while its puffs last, so renders don't match frames
  // one to one and only a lower bound is checked.
  EXPECT_GT(log.renders, kFrames / 2) << "drawn by its screen";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
