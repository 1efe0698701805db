// The sawmills on the sample's level with its real job queue and workers: the sawmill's smoke and
// saw over a collect, its clips drawn from 20 above its lot, its smoke on the screen; the improved
// sawmill's cross-faded pictures, their speed under the bonus and its saw loop with two workers.
#include "game/buildings/wood_factory.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/level_services.h"
#include "game/level/level.h"
#include "tests/game/buildings/mills_level.h"

namespace {

using Game::ObjectKind;
using Game::ResourceKind;
using mills_test::Capture;
using mills_test::QuadsOf;
using mills_test::Sounding;

class SawmillTest : public mills_test::MillsLevel {};

// The clip's draw offset is stored in whole units in its metadata record; as floats it can be
// added to a building's place to tell where the clip's quads should land.
Point Offset(const Handle<Game::Metadata::Clip>& clip) {
  const MetadataNative::IntPoint& o = clip->record->Animation.Offset;
  return {static_cast<float>(o.x), static_cast<float>(o.y)};
}

Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

TEST_F(SawmillTest, FullyAtWorkItPuffsSmokeEveryTwoSecondsAndSawsUntilTheStepsLastMoments) {
  SetStock(ResourceKind::Food, 20);
  Collect(ObjectKind::WoodFactory1, 6.0f);
  Handle<Game::WoodFactory> mill = Standing<Game::WoodFactory>(500, 150);
  // Read before the order, so the check at the end measures what this one collect added and not
  // the level's opening stock.
  const int32_t wood = Stock(ResourceKind::Wood);
  mill->OrderWork();
  ASSERT_EQ(mill->workProgress, 0.0f) << "ordered";
  // The order alone sets workProgress to 0, but the blend stays at 0 until a worker starts. Smoke
  // and saw must follow that start and not the order.
  Tick();
  EXPECT_EQ(mill->workBlend, 0.0f) << "ordered, not started: the idle clip alone";
  EXPECT_FALSE(mill->smoke->running);
  EXPECT_EQ(Sounding("saw"), 0);

  ASSERT_GT(TickUntil([&] { return mill->workBlend == 1.0f; }), 0);
  EXPECT_TRUE(mill->smoke->running) << "the first puff at once";
  EXPECT_EQ(mill->smoke->items.Count(), 1);
  EXPECT_EQ(Sounding("saw"), 1);
  // 117 ticks and then one more pin the second puff to a single tick, the 118th after the blend
  // reached 1. A puff one tick early fails the first count, one tick late fails the second.
  Tick(117);
  EXPECT_EQ(mill->smoke->items.Count(), 1);
  Tick();
  EXPECT_EQ(mill->smoke->items.Count(), 2) << "a fresh puff two seconds later";

  ASSERT_GT(TickUntil([&] { return mill->finishing == 1; }), 0);
  // The limit of 2 ticks ties the fade to the moment finishing is set. Smoke and saw must already
  // be off here, while workProgress is still above 0 and the profit has not arrived.
  ASSERT_GT(TickUntil([&] { return mill->workBlend < 1.0f; }, 2), 0) << "the fade starts with the last 0.3 s";
  EXPECT_GT(mill->workProgress, 0.0f) << "the step still runs";
  EXPECT_FALSE(mill->smoke->running);
  EXPECT_EQ(Sounding("saw"), 0);
  // Silence is not enough: the mill must also let go of its handle to the sound.
  EXPECT_FALSE(mill->workSoundInstance);

  ASSERT_GT(TickUntil([&] { return Stock(ResourceKind::Wood) == wood + 10; }), 0) << "the row's profit";
  EXPECT_EQ(mill->workProgress, -1.0f);
  EXPECT_EQ(Sounding("saw"), 0);
}

TEST_F(SawmillTest, OnALotItDrawsItsClips20UnitsAboveTheLotsPlaceWhereTheImprovedOneUsesItUnmoved) {
  Handle<Game::WoodFactory> mill = Standing<Game::WoodFactory>(-80, -120);
  Handle<Game::WoodFactory2> improved = Standing<Game::WoodFactory2>(-80, -120);
  // The lot is given a pointer to this local record, so the record has to outlive the placements
  // made in the loop below.
  Game::GameObjectEditor lotRecord;
  lotRecord.X = 400;
  lotRecord.Y = 300;
  Handle<Game::MapObject> lot = Target(400, 300);
  lot->placement = &lotRecord;

  for (const bool onLot : {false, true}) {
    SCOPED_TRACE(onLot ? "on a lot" : "on its own");
    mill->buildPlace = improved->buildPlace = onLot ? lot : Handle<Game::MapObject>();
    // The position is worked out here from the building's record and its lot, so it has to run
    // again after buildPlace changes. On the lot x is 400 - 80 = 320 and y is 300 - 120 = 180.
    mill->ApplyPlacement();
    improved->ApplyPlacement();
    EXPECT_NEAR(mill->x, onLot ? 320.0f : -80.0f, 2.0f) << "the record's place plus the lot's, snapped";
    // On whole pixels, as the building's own picture.
    const Point origin{static_cast<float>(static_cast<int32_t>(mill->x)), static_cast<float>(static_cast<int32_t>(mill->y))};
    const std::vector<DrawnQuad> sawmill = Capture([&](QuadBatcher& b) { mill->Draw(b); });
    // With the mill near (320, 180) on the lot, its clip is looked for from (320, 160); on its
    // own, nothing is taken off y.
    const Point raised{origin.x, origin.y - (onLot ? 20.0f : 0.0f)};
    EXPECT_FALSE(QuadsOf(sawmill, *mill->idleClip, Plus(raised, Offset(mill->settings->GetIdleClip()))).empty());
    const std::vector<DrawnQuad> other = Capture([&](QuadBatcher& b) { improved->Draw(b); });
    // Both mills have the same record, so the sawmill's origin serves here too, without the 20.
    // The fence is the picture to look for because it is drawn at full alpha whatever the blend.
    EXPECT_FALSE(QuadsOf(other, *improved->fence, Plus(origin, Offset(improved->settings->GetWorkClip()))).empty());
  }
  // Both mills let go of the lot before the local record it points to goes out of scope.
  mill->buildPlace = improved->buildPlace = nullptr;
}

TEST_F(SawmillTest, TheSmokeJoinsTheScreenWithTheSawmillAndLeavesWithIt) {
  Handle<Game::WoodFactory> mill = Game::WoodFactory::Make();
  level->AddObject(mill);
  EXPECT_TRUE(OnTheLevel(*mill->smoke));
  level->RemoveObject(mill);
  EXPECT_FALSE(OnTheLevel(*mill->smoke));

  // Detached while its smoke had already left: one object fewer leaves with it, nothing else.
  level->AddObject(mill);
  int32_t before = level->objects.Count();
  level->RemoveObject(mill);
  // Measured and not assumed to be 2, so the check below holds whatever else joins the level with
  // a sawmill.
  const int32_t withSmoke = before - level->objects.Count();
  level->AddObject(mill);
  level->RemoveObject(mill->smoke);
  before = level->objects.Count();
  level->RemoveObject(mill);
  EXPECT_EQ(before - level->objects.Count(), withSmoke - 1);
}

// ---- The improved sawmill.

class ImprovedSawmillTest : public mills_test::MillsLevel {};

TEST_F(ImprovedSawmillTest, TheStillPicturesShowWhileItRestsTheMovingOnesAtWorkAndTheFenceAlways) {
  Handle<Game::WoodFactory2> mill = Standing<Game::WoodFactory2>(300, 200);
  // One point serves all six pictures: the mill's place plus the work clip's offset.
  const Point at = Plus({300.0f, 200.0f}, Offset(mill->settings->GetWorkClip()));
  struct Case {
    float blend;
    uint8_t moving, still;
  };
  // Moving pictures get blend * 255 and still ones (1 - blend) * 255, cut to a whole number: at
  // 0.5 both are 127.5, hence 127.
  for (const Case& c : {Case{0.0f, 0, 255}, Case{1.0f, 255, 0}, Case{0.5f, 127, 127}}) {
    SCOPED_TRACE(c.blend);
    // Set by hand and drawn with no update between, so the mill cannot move the blend first.
    mill->workBlend = c.blend;
    const std::vector<DrawnQuad> drawn = Capture([&](QuadBatcher& b) { mill->Draw(b); });
    // In this order: saw, still saw, wood, worker, still roll, fence; a picture at alpha 0 gives
    // no quads.
    const std::pair<Game::Animation*, uint8_t> pictures[] = {
        {mill->saw.Get(), c.moving},   {mill->sawStatic.Get(), c.still},  {mill->wood.Get(), c.moving},
        {mill->worker.Get(), c.moving}, {mill->rollStatic.Get(), c.still}, {mill->fence.Get(), 255}};
    // The pictures expected to give quads, with their alphas at the same index: three at blend 0,
    // four at 1, six at 0.5.
    std::vector<std::pair<Game::Animation*, Point>> shown;
    std::vector<uint8_t> alphas;
    for (const auto& [picture, alpha] : pictures) {
      if (alpha == 0) continue;
      shown.emplace_back(picture, at);
      alphas.push_back(alpha);
    }
    const std::vector<std::vector<DrawnQuad>> run = mills_test::RunOf(drawn, shown);
    ASSERT_EQ(run.size(), shown.size());
    for (size_t i = 0; i < run.size(); ++i) {
      for (const DrawnQuad& q : run[i]) EXPECT_EQ(q.colour.a, alphas[i]) << "picture " << i;
    }
  }
}

TEST_F(ImprovedSawmillTest, ItsMovingPicturesRunAtTheGenerationFactorWhenAboveOneWorkingOrNot) {
  Handle<Game::WoodFactory2> mill = Standing<Game::WoodFactory2>(300, 200);
  for (const float factor : {0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(factor);
    // Factors of 1 or less leave the speed alone: a step of 0.1 s adds 0.1 at 0.5 and at 1.0, and
    // 0.2 at 2.0. No work is ordered, so this also covers a resting mill.
    Game::LevelResourceGenerationSpeed = factor;
    const float saw = mill->saw->elapsedTime, worker = mill->worker->elapsedTime, wood = mill->wood->elapsedTime;
    mill->Update(0.1f);
    const float expected = 0.1f * (factor > 1.0f ? factor : 1.0f);
    EXPECT_FLOAT_EQ(mill->saw->elapsedTime - saw, expected);
    EXPECT_FLOAT_EQ(mill->worker->elapsedTime - worker, expected);
    EXPECT_FLOAT_EQ(mill->wood->elapsedTime - wood, expected);
  }
}

TEST_F(ImprovedSawmillTest, TwoWorkersLeaveNoSawLoopPlayingAfterBothFinish) {
  SetStock(ResourceKind::Food, 20);
  Collect(ObjectKind::WoodFactory2, 3.0f, 2);
  Resident();
  Handle<Game::WoodFactory2> mill = Standing<Game::WoodFactory2>(500, 150);
  const int32_t wood = Stock(ResourceKind::Wood);
  const int32_t profit = Game::gGame->objectsInfo[ObjectKind::WoodFactory2].woodProfit;
  mill->OrderWork();
  // Plays counts the loops started so far, Sounding those still heard: two starts must leave one
  // loop, or the first would play on with no handle left to stop it.
  ASSERT_GT(TickUntil([&] { return Plays("saw_circular") == 2; }), 0) << "both workers started";
  EXPECT_EQ(Sounding("saw_circular"), 1) << "the second start stopped the first loop";
  // Both workers bring the full profit, so the stock rises by twice the row's amount.
  ASSERT_GT(TickUntil([&] { return Stock(ResourceKind::Wood) == wood + 2 * profit; }), 0);
  EXPECT_EQ(Sounding("saw_circular"), 0);
  EXPECT_FALSE(mill->workSoundInstance);
}

}  // namespace
