// The spline effects on the sample's first level: the goal sparks' template by the contributor's
// third and their flight to the goal's line, the hidden path's sparks, the speed by the sound and
// the one arrival, leaving the screen once the sparks have died, flights that cannot be made, and
// the level played: a reached goal confirmed by its sparks' arrival, a lost star that falls away.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/particle_kit.h"
#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/resource_kinds.h"
#include "game/effects/goal_completed_effect.h"
#include "game/effects/particles_object.h"
#include "game/effects/spline.h"
#include "game/effects/spline_effect.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/level_completed_star.h"
#include "game/level/level_time.h"
#include "game/level/value_object.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::BootTo;
using game_test::Plays;
using game_test::SampleKit;
using Game::IntPoint;
using Game::Spline;
using testing::IsEmpty;
using testing::SizeIs;

// The step for flights driven by hand through Update, without stepping the level; 600 of them make
// ten seconds, which bounds the loops below.
constexpr float kDt = 1.0f / 60.0f;

// An object that flights start from or end at, counting the flights that finished at it.
class Spot final : public Game::GameObject {
 public:
  // Position and size are what a flight takes from its ends: the default spot of PutSpot, 160 by
  // 20 at (300, 740), has its right edge's middle at (460, 750).
  Spot(float left, float top, float w, float h) {
    x = left;
    y = top;
    width = w;
    height = h;
  }
  // The object passed in is ignored. The count goes through the pointer, so a test that points it
  // at a local variable can still read it after the spot is destroyed.
  void OnArrived(Handle<Game::GameObject>) { ++*arrivals; }

  int32_t own = 0;
  int32_t* arrivals = &own;  // where the count goes: a test may keep it past the spot's end
};

// An empty list gives a real spline without points, which is a different case from an empty
// handle; the test of impossible flights uses both.
Handle<Spline> Through(const std::vector<IntPoint>& points) {
  Handle<Spline> spline = Create<Spline>();
  for (const IntPoint& p : points) spline->AppendPoint(p.x, p.y);
  return spline;
}

// Copied into a standard vector so that whole paths can be compared and printed by one EXPECT_EQ.
std::vector<IntPoint> PointsOf(const Spline& spline) {
  std::vector<IntPoint> points;
  for (const IntPoint& p : spline.Points()) points.push_back(p);
  return points;
}

// Each test gets a freshly booted game on the full sample's level 1. Effects appear on that level
// as the current screen, so the helpers look for them in its object list.
class SplineEffectTest : public game_test::GameHarness {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(1)));
    // The pointer kept is not counted; it relies on the game holding its level screen for the
    // length of the test.
    level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
    ASSERT_NE(level, nullptr);
  }

  // A spot on the level (a goal line at the bottom by default).
  Handle<Spot> PutSpot(float left = 300.0f, float top = 740.0f, float w = 160.0f, float h = 20.0f) {
    // The level's list keeps the spot, so the returned handle may be a temporary in a call. A test
    // that needs a spot to die creates one without this helper.
    const Handle<Spot> spot = Create<Spot>(left, top, w, h);
    level->AddObject(spot);
    return spot;
  }
  template <class T>
  int32_t OnLevel() const {
    return static_cast<int32_t>(game_test::ObjectsOn<T>(*level).size());
  }
  bool OnLevel(const Handle<Game::GameObject>& object) const { return level->objects.IndexOf(object) >= 0; }

  Game::Level* level = nullptr;
};

TEST_F(SplineEffectTest, AGoalsSparksTakeTheTemplateOfTheirContributorsThirdAndEndAtTheGoalsRightEdge) {
  const Handle<Spot> goal = PutSpot(301.7f, 740.4f, 160.0f, 21.0f);
  struct Case {
    float centreY;
    int32_t entry;
  };
  // The entries do not follow the order of the thirds: a centre at y 100 takes entry 1, at 300
  // entry 2, and at 600 or 800 entry 0.
  const Case cases[] = {{100.0f, 1}, {300.0f, 2}, {600.0f, 0}, {800.0f, 0}};
  for (const Case& c : cases) {
    // Two far-apart x positions for each height show that only the height chooses the template.
    for (const float centreX : {40.0f, 900.0f}) {
      SCOPED_TRACE("centre " + std::to_string(centreX) + ", " + std::to_string(c.centreY));
      // A spot is placed by its top left corner, so half of its 30 by 20 size is taken off: the
      // centre (40, 100) becomes a corner at (25, 90).
      const Handle<Spot> from = PutSpot(centreX - 15.0f, c.centreY - 10.0f, 30.0f, 20.0f);
      EXPECT_EQ(Game::GoalCompletedEffect::TemplateFor(from.Get()), c.entry);
      const auto effect = Game::GoalCompletedEffect::Create(from, goal);
      ASSERT_TRUE(effect->path);
      const std::vector<IntPoint> way = PointsOf(*Game::gGame->splines[c.entry]);
      const std::vector<IntPoint> flight = PointsOf(*effect->path);
      // A template of n points gives n - 1 of them, with one start before and two goal points
      // after, hence n + 2.
      ASSERT_EQ(flight.size(), way.size() + 2) << "the start, all but the template's last point, the goal's two";
      EXPECT_EQ(flight[0], (IntPoint{static_cast<int32_t>(centreX), static_cast<int32_t>(c.centreY)}));
      for (size_t i = 0; i + 1 < way.size(); ++i) EXPECT_EQ(flight[i + 1], way[i]) << "template point " << i;
      // The last but one point lies half the goal's height left of its top left corner. All is cut
      // to whole numbers: 301.7 becomes 301, half of 21 becomes 10, so the point is (291, 740).
      EXPECT_EQ(flight[flight.size() - 2], (IntPoint{301 - 21 / 2, 740}));
      // The sums are cut, not rounded: 301.7 + 160 = 461.7 gives 461, and 740.4 + 10.5 = 750.9
      // gives 750.
      EXPECT_EQ(flight.back(), (IntPoint{461, 750})) << "the middle of the goal's right edge";
      EXPECT_EQ(effect->layer, Game::SplineEffect::kLayer);
      ASSERT_TRUE(effect->particles);
      EXPECT_EQ(effect->particles->effectName, String(Game::kGoalSparks));
      EXPECT_NE(effect->particles->sourcePlacement, nullptr) << "the sample's \"Objects\\GoalCompleted\\Particles\"";
      EXPECT_TRUE(effect->particles->running);
      EXPECT_EQ(effect->particles->layer, Game::SplineEffect::kLayer);
      EXPECT_TRUE(OnLevel(effect)) << "on the current screen";
    }
  }

  // Without a contributor: from the lower third's template, its first point twice.
  const auto bare = Game::GoalCompletedEffect::Create(Handle<Game::GameObject>(), goal);
  const std::vector<IntPoint> way = PointsOf(*Game::gGame->splines[0]);
  const std::vector<IntPoint> flight = PointsOf(*bare->path);
  ASSERT_EQ(flight.size(), way.size() + 2);
  // With no contributor to take a centre from, the template's own first point fills the start's
  // place, so the count of points stays n + 2.
  EXPECT_EQ(flight[0], way[0]);
  EXPECT_EQ(flight[1], way[0]);
  EXPECT_EQ(bare->x, static_cast<float>(way[0].x));
  // Four heights by two x positions make eight flights, and the bare one is the ninth.
  EXPECT_EQ(Plays("task_completed"), 9) << "once for each flight";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(SplineEffectTest, AHiddenPathsSparksFlyExactlyItsPointsWithTheFirstOneTwice) {
  const std::vector<IntPoint> hidden = {{120, 500}, {260, 430}, {400, 470}, {560, 380}};
  // The spot given as contributor lies at (300, 740), yet the flight must start at (120, 500): a
  // hidden path ignores where its contributor is.
  const auto effect = Game::SecretPathApearringEffect::Create(PutSpot(), Through(hidden));
  std::vector<IntPoint> expected = {hidden[0]};
  expected.insert(expected.end(), hidden.begin(), hidden.end());
  EXPECT_EQ(PointsOf(*effect->path), expected);
  EXPECT_EQ(effect->x, 120.0f);
  EXPECT_EQ(effect->y, 500.0f);
  ASSERT_TRUE(effect->particles);
  EXPECT_EQ(effect->particles->effectName, String(Game::SecretPathApearringEffect::kSparks));
  EXPECT_NE(effect->particles->sourcePlacement, nullptr) << "the sample's \"Objects\\SecretPath\\Particles\"";
  EXPECT_EQ(Plays("task_completed"), 1);

  const Handle<Spot> told = PutSpot();
  // The callback is bound by the spot's index and does not keep the spot alive; the handle and the
  // level do that here.
  effect->onFinished = MethodCallback::Bind(told.Index(), &Spot::OnArrived);
  for (int i = 0; i < 600 && !effect->finished; ++i) effect->Update(kDt);
  EXPECT_EQ(told->own, 1);
  EXPECT_EQ(effect->x, 560.0f) << "at the path's last point";
  EXPECT_EQ(effect->y, 380.0f);
  EXPECT_EQ(Plays("task_completed_up"), 0) << "only a goal's sparks chime on arrival";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(SplineEffectTest, TheFlightLastsItsSoundLessASecondAndArrivesOnceOnTheFirstStepPastItsLength) {
  struct Case {
    const char* sound;  // nullptr: none
    double seconds;     // its length in the sample
    float lengths;      // the speed, in L a second
  };
  // A sound of 3 seconds leaves 2 for the flight, so half of L a second. At 0.36 seconds nothing
  // is left after taking one off, and the speed is L a second, the same as with no sound.
  const Case cases[] = {{"secret_path_found", 3.0, 0.5f}, {"task_completed", 0.36, 1.0f}, {nullptr, 0.0, 1.0f}};
  const Handle<Spline> way = Through({{200, 200}, {400, 260}, {600, 420}, {700, 600}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound ? c.sound : "no sound");
    ResourceRef<SoundEffect> sound;
    if (c.sound) {
      sound = GetSound(c.sound);
      ASSERT_TRUE(sound && sound->sound);
      // The expected speeds rest on these lengths, so a changed sample sound fails here and not in
      // the speed check.
      ASSERT_NEAR(sndGetDuration(sound->sound), c.seconds, 0.01);
    }
    const Handle<Spot> from = PutSpot(90.0f, 90.0f, 20.0f, 20.0f);
    const Handle<Spot> to = PutSpot();
    const Handle<Game::SplineEffect> effect = Create<Game::SplineEffect>();
    effect->onFinished = MethodCallback::Bind(to.Index(), &Spot::OnArrived);
    effect->Launch(from, to, Handle<Game::ParticlesObject>(), way, sound);
    // L is the length up to one sample before the last point, and the speed is derived from it;
    // the arrival is judged by the full length. A flight therefore takes slightly longer than L
    // divided by its speed.
    const float L = effect->path->LengthToPoint(effect->path->PointCount() - 1);
    EXPECT_FLOAT_EQ(effect->speed, L * c.lengths);
    EXPECT_LT(L, effect->path->TotalLength()) << "one sample step short of the end";

    const float total = effect->path->TotalLength();
    int32_t steps = 0;
    float before = 0.0f;
    // The loop waits for the callback itself, and the step limit turns a flight that does not
    // arrive into a failure instead of a hang.
    while (to->own == 0 && steps < 1000) {
      // Kept from before the step, so that after the loop the last two positions enclose the
      // moment of arrival.
      before = effect->travelled;
      effect->Update(kDt);
      ++steps;
    }
    ASSERT_EQ(to->own, 1);
    EXPECT_LT(before, total) << "not before the length is passed";
    // The tolerance is for the rounding gathered by adding up many small steps.
    EXPECT_GE(effect->travelled, total - 0.01f) << "on the first step after";
    const IntPoint end = effect->path->Points()[effect->path->PointCount() - 1];
    // Two more seconds of steps: the callback must not come again and the position must not run
    // past the end.
    for (int i = 0; i < 120; ++i) effect->Update(kDt);
    EXPECT_EQ(to->own, 1) << "once";
    EXPECT_EQ(effect->x, static_cast<float>(end.x)) << "idle at the end";
    EXPECT_EQ(effect->y, static_cast<float>(end.y));
  }

  // The goal's sparks chime once on arrival.
  const auto goal = Game::GoalCompletedEffect::Create(PutSpot(100.0f, 100.0f, 20.0f, 20.0f), PutSpot());
  for (int i = 0; i < 600 && !goal->finished; ++i) goal->Update(kDt);
  EXPECT_EQ(Plays("task_completed_up"), 1);
  for (int i = 0; i < 120; ++i) goal->Update(kDt);
  EXPECT_EQ(Plays("task_completed_up"), 1);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(SplineEffectTest, AFinishedEffectLeavesItsScreenOnceItsSparksHaveDiedAndAHeldOneStaysHarmless) {
  // Taken before the spots and effects are added; the counts below are all relative to it.
  const int32_t before = level->objects.Count();
  Game::GoalCompletedEffect::Create(PutSpot(500.0f, 300.0f, 40.0f, 40.0f), PutSpot());
  const Handle<Game::SecretPathApearringEffect> held =
      Game::SecretPathApearringEffect::Create(Handle<Game::GameObject>(), Through({{100, 400}, {300, 500}, {500, 420}}));
  Game::StarLostEffect::Create({150.0f, 90.0f});
  // The sparks are an object of their own on the level and outlive the arrival, so they need a
  // handle of their own to be watched.
  const Handle<Game::ParticlesObject> heldSparks = held->particles;
  const int32_t spots = 2;
  // Each of the three effects brings one sparks object, which makes the six; the two are the spots
  // made for the goal flight.
  EXPECT_EQ(level->objects.Count(), before + spots + 6) << "three effects and their sparks";
  // The star that flies into the level-completed dialog keeps its own rule: it stays, invisible.
  const Handle<Game::LevelCompletedStar> star =
      Game::LevelCompletedStar::CreateForSlot(Game::LevelCompletedStarSlot::Create());

  ASSERT_TRUE(RunUntil([&] { return held->finished; }, 600, "the hidden path's arrival"));
  EXPECT_TRUE(OnLevel(heldSparks)) << "its last sparks still fly";
  // The one spline effect left is the level-completed star, created after the count above.
  ASSERT_TRUE(RunUntil([&] { return OnLevel<Game::SplineEffect>() == 1; }, 1200, "every other effect gone"));
  // What remains over the start is the two spots and the star, so the star's own sparks must have
  // gone too.
  ASSERT_TRUE(RunUntil([&] { return level->objects.Count() == before + spots + 1; }, 120, "the star's sparks gone"));
  EXPECT_TRUE(star->finished);
  EXPECT_FALSE(star->visible);
  EXPECT_TRUE(OnLevel(star));
  EXPECT_FALSE(OnLevel(heldSparks));
  EXPECT_TRUE(heldSparks->items.IsEmpty());

  // The test's handle keeps the effect, off the screen; stepping it does nothing more.
  int32_t arrivals = 0;
  const Handle<Spot> told = PutSpot();
  told->arrivals = &arrivals;
  // Bound only after the flight has ended: if a finished effect could arrive again, the one-second
  // step below would reach this callback.
  held->onFinished = MethodCallback::Bind(told.Index(), &Spot::OnArrived);
  held->Update(1.0f);
  EXPECT_EQ(arrivals, 0);
  EXPECT_FALSE(OnLevel(held));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(SplineEffectTest, AFlightThatCannotBeMadeEndsAtOnceWithOneLogLine) {
  struct Case {
    const char* what;
    std::vector<IntPoint> points;
    bool handle;
    const char* logged;
  };
  // An empty handle and a spline without points are told apart in the log. One point passes both
  // checks, but the flight made of it, the first point twice, has no length to travel.
  const Case cases[] = {
      {"no spline", {}, false, "no template path"},
      {"no point", {}, true, "an empty template path"},
      {"one point", {{300, 300}}, true, "has no length"},
      {"one point twice", {{300, 300}, {300, 300}}, true, "has no length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log keeps the lines of the earlier cases, so each case counts from where it begins.
    const size_t logged = LogErrors().size();
    const auto effect = Game::SecretPathApearringEffect::Create(Handle<Game::GameObject>(),
                                                                c.handle ? Through(c.points) : Handle<Spline>());
    ASSERT_THAT(LogErrors(), SizeIs(logged + 1));
    EXPECT_NE(LogErrors().back().find(c.logged), std::string::npos) << LogErrors().back();
    EXPECT_FALSE(effect->path);
    EXPECT_FALSE(effect->particles) << "no sparks start";
    EXPECT_EQ(Plays("task_completed"), 0) << "no sound";
    const Handle<Spot> told = PutSpot();
    effect->onFinished = MethodCallback::Bind(told.Index(), &Spot::OnArrived);  // bound after the creation
    // The failed effect waits for its first step before it reports the end; were it to finish
    // inside Create, a callback bound afterwards would not be called and its owner would wait for
    // good.
    Step();
    EXPECT_EQ(told->own, 1) << "finished on its first step";
    EXPECT_FALSE(OnLevel(effect));
    EXPECT_THAT(LogErrors(), SizeIs(logged + 1)) << "said once";
  }
}

TEST_F(SplineEffectTest, ATargetGoneMidFlightIsNotCalledAndTheFlightStillEndsAtItsLastPoint) {
  int32_t arrivals = 0;
  // Not put on the level, so this handle alone keeps the spot alive and clearing it destroys the
  // spot.
  Handle<Spot> to = Create<Spot>(600.0f, 700.0f, 100.0f, 20.0f);
  to->arrivals = &arrivals;
  const auto effect = Game::GoalCompletedEffect::Create(PutSpot(100.0f, 100.0f, 20.0f, 20.0f), to);
  effect->onFinished = MethodCallback::Bind(to.Index(), &Spot::OnArrived);
  // Twenty steps are a third of a second, while this flight takes about a second, so the target
  // goes while the sparks are still on their way.
  for (int i = 0; i < 20; ++i) effect->Update(kDt);
  to = nullptr;  // the goal's line goes
  for (int i = 0; i < 600 && !effect->finished; ++i) effect->Update(kDt);
  EXPECT_TRUE(effect->finished);
  // The path was fixed at creation from the target's rectangle: 600 + 100 = 700 across and 700 +
  // 20 / 2 = 710 down.
  EXPECT_EQ(effect->x, 700.0f) << "at the middle of the right edge the target had";
  EXPECT_EQ(effect->y, 710.0f);
  EXPECT_EQ(arrivals, 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// ---- Level 1 played.

class SplineEffectLevelTest : public SplineEffectTest {
 protected:
  // The cast is to a reference, so a level interface without HudServices throws instead of giving
  // a null pointer. The result is dereferenced at once: ask only for kinds that have a counter.
  Game::ValueObject& Counter(Game::ResourceKind kind) {
    return *dynamic_cast<Game::HudServices&>(*level->gui).Counter(kind);
  }
  // Fills the stock of a goal to its target; the level's next step reaches the goal.
  void Fill(Game::ResourceKind kind, Game::GoalKind goal) {
    const int32_t target = Game::GoalsPanel::OfLevel()->GoalOfKind(goal)->Target();
    Game::ValueObject& counter = Counter(kind);
    // Added to the counter's pending target, not set outright: a stock of 10 with a goal of 25
    // raises it by 15.
    counter.change.AnimateTo(counter.change.target + static_cast<float>(target - counter.Amount()));
  }
  Game::GoalItem& Goal(Game::GoalKind kind) { return *Game::GoalsPanel::OfLevel()->GoalOfKind(kind); }
  // The last such effect in the level's order, or null when none is left. The pointer is not
  // counted; take a handle before stepping if the effect is needed later.
  Game::GoalCompletedEffect* Flying() const {
    const std::vector<Game::GoalCompletedEffect*> effects = game_test::ObjectsOn<Game::GoalCompletedEffect>(*level);
    return effects.empty() ? nullptr : effects.back();
  }
};

TEST_F(SplineEffectLevelTest, AReachedGoalsSparksFlyFromTheMainBuildingToItsLineWhoseArrivalConfirmsIt) {
  Step(5);
  const Game::GameObject& mainBuilding = *level->mainBuilding;
  const float fromX = mainBuilding.x + mainBuilding.width * 0.5f;
  const float fromY = mainBuilding.y + mainBuilding.height * 0.5f;

  // Wood first (food waits for it): the screen has what it had once the sparks are gone.
  const int32_t before = level->objects.Count();
  Fill(Game::ResourceKind::Wood, Game::GoalKind::Wood);
  Step();
  ASSERT_NE(Flying(), nullptr);
  EXPECT_EQ(level->objects.Count(), before + 2) << "the effect and its sparks";
  ASSERT_TRUE(RunUntil([&] { return Goal(Game::GoalKind::Wood).confirmed != 0; }, 300, "wood confirmed"));
  ASSERT_TRUE(RunUntil([&] { return Flying() == nullptr; }, 300, "the wood sparks gone"));
  // The level runs on for a while before the count, so a late leftover of the goal would still be
  // noticed.
  Step(60);
  EXPECT_EQ(level->objects.Count(), before);

  // Food, the last goal: the sparks leave the main building and run to the food goal's line, the
  // emitter following them with live sparks; the goal is confirmed on the step they arrive.
  Fill(Game::ResourceKind::Food, Game::GoalKind::Food);
  Step();
  Game::GoalCompletedEffect* effect = Flying();
  ASSERT_NE(effect, nullptr);
  // Held past the arrival, when the finished flag and the path are still read.
  const Handle<Game::GoalCompletedEffect> flight = Handle<Game::GoalCompletedEffect>::FromIndexCounted(effect->selfIndex);
  const Game::GoalItem& food = Goal(Game::GoalKind::Food);
  EXPECT_EQ(flight->path->Points()[0], (IntPoint{static_cast<int32_t>(fromX), static_cast<int32_t>(fromY)}));
  const IntPoint end = flight->path->Points()[flight->path->PointCount() - 1];
  EXPECT_EQ(end, (IntPoint{static_cast<int32_t>(food.x + food.width), static_cast<int32_t>(food.y + food.height * 0.5f)}));
  EXPECT_TRUE(level->halted) << "the last goal reached stops the clock";
  std::vector<Point> emitted;
  bool live = false;
  for (int i = 0; i < 300 && !food.confirmed; ++i) {
    // Inside the loop the goal is still unconfirmed, so this demands an unfinished flight as well.
    // With the check after the loop it ties both changes to the same step.
    EXPECT_EQ(food.confirmed != 0, flight->finished);
    Step();
    const Game::ParticlesObject& sparks = *flight->particles;
    // One emitter position for each step in which the sparks object has items; the list may be
    // empty, so it is tested first.
    if (!sparks.items.IsEmpty()) emitted.push_back({sparks.items[0].x, sparks.items[0].y});
    for (const Game::ParticleItem& item : sparks.items) {
      // Once set it stays set: live particles at any moment of the flight are enough.
      live = live || (item.effect && item.effect->emitter && item.effect->emitter->HasParticles());
    }
  }
  ASSERT_TRUE(food.confirmed);
  EXPECT_TRUE(flight->finished) << "confirmed by the sparks' arrival";
  EXPECT_TRUE(live) << "the sparks glow on the way";
  // This also makes sure that the first, middle and last positions read below exist.
  ASSERT_GT(emitted.size(), 30u);
  EXPECT_NEAR(emitted.front().x, fromX, 40.0f) << "from the main building";
  // (The sparks step before their effect moves them: a step behind at most.)
  EXPECT_NEAR(emitted.back().x, static_cast<float>(end.x), flight->speed * kDt + 1.0f) << "to the goal's line";
  EXPECT_NEAR(emitted.back().y, static_cast<float>(end.y), flight->speed * kDt + 1.0f);
  EXPECT_NE(emitted[emitted.size() / 2].x, emitted.front().x) << "moving";
  ASSERT_TRUE(RunUntil([&] { return level->won; }, 60, "the level won"));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(SplineEffectLevelTest, WithTheFixedSplinesCutToTwoAGoalIsStillConfirmedAfterOneLogLine) {
  // Removed from the highest index down, so that the lower indices do not shift and entries 0 and
  // 1 are the ones left.
  Game::gGame->splines.RemoveAt(5);
  Game::gGame->splines.RemoveAt(4);
  Game::gGame->splines.RemoveAt(3);
  Game::gGame->splines.RemoveAt(2);
  // The centre is at y 290 + 10 = 300, the height that takes entry 2 in the template test; that
  // entry has just been removed.
  const Handle<Spot> contributor = PutSpot(400.0f, 290.0f, 20.0f, 20.0f);  // the middle third: entry 2
  Game::GoalItem& wood = Goal(Game::GoalKind::Wood);
  // Progress is given straight to the goal, not through the stock, so that the contributor is the
  // test's spot and not the main building.
  wood.AddProgress(wood.Target(), contributor);
  ASSERT_THAT(LogErrors(), SizeIs(1));
  EXPECT_NE(LogErrors()[0].find("no fixed spline 2"), std::string::npos) << LogErrors()[0];
  // The failed flight ends on its first step, and that end confirms the goal just as an arrival
  // would; a goal must not hang on its sparks.
  Step();
  EXPECT_TRUE(wood.confirmed);
  EXPECT_EQ(Flying(), nullptr);
  EXPECT_THAT(LogErrors(), SizeIs(1));
}

TEST_F(SplineEffectLevelTest, APassedStarMarkDropsALostStarThatFallsOutOfSightAndLeaves) {
  const Game::StarLimits limits =
      Game::StarLimitsOf(Game::gGame->levelsInfo.At(level->levelIndex), Game::CurrentGameMode());
  // Set just short of the first star limit, so that the level's own clock crosses it in the next
  // steps; the drop is caused by the crossing.
  level->levelTime = limits[0] - 0.1f;
  ASSERT_TRUE(RunUntil([&] { return OnLevel<Game::StarLostEffect>() == 1; }, 30, "a lost star"));
  // The wait above ended with exactly one lost star on the level, so the first entry exists and is
  // the right one.
  Game::StarLostEffect* star = game_test::ObjectsOn<Game::StarLostEffect>(*level)[0];
  const Handle<Game::StarLostEffect> held = Handle<Game::StarLostEffect>::FromIndexCounted(star->selfIndex);
  EXPECT_TRUE(held->visible);
  EXPECT_LT(held->y, 200.0f) << "from its mark on the time panel";
  ASSERT_TRUE(RunUntil([&] { return held->finished; }, 600, "the star below the screen"));
  EXPECT_GT(held->y, Game::StarLostEffect::kBottom);
  EXPECT_TRUE(OnLevel(held)) << "its sparks die first";
  ASSERT_TRUE(RunUntil([&] { return !OnLevel(held); }, 120, "the lost star gone"));
  EXPECT_EQ(OnLevel<Game::StarLostEffect>(), 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
