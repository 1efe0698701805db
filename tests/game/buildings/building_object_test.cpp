// Game::BuildingObject through a small test building on the sample's first level, with the
// level's real job queue and workers: construction given up and resumed, the demolition's payout,
// ice and melting, the work bar, the dust, the broken key and the bottom part drawn while it rises.
#include "game/buildings/building_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "game/actors/task.h"
#include "game/app/level_services.h"
#include "presentation/quad_batcher.h"
#include "tests/game/buildings/buildings_level.h"

namespace {

using buildings_test::BuildingsLevel;
using buildings_test::TestBuilding;
using Game::ResourceKind;

// Two progress values run through these tests. workProgress is -1 without a job, 0 once work is
// ordered and above 0 while it is done; buildProgress runs from 0 to 1 and says how much of the
// building stands.
class BuildingTest : public BuildingsLevel {
 protected:
  // A building under construction (build progress 0) whose Work row costs 10 wood and one worker
  // for two seconds.
  Handle<TestBuilding> Site() {
    Handle<TestBuilding> site = Building(600, 300);
    // The row is a member of this test building, and its objectInfo points there, so the prices
    // set here affect no other building.
    site->row.woodCost = 10;
    site->row.peopelsCost = 1;
    site->row.timeCost = 2.0f;
    return site;
  }
};

// ---- Construction.

TEST_F(BuildingTest, AConstructionCancelledBeforeAnyWorkerStartsGivesTheCostBackAndTheBuildingUp) {
  SetStock(ResourceKind::Wood, 50);
  Handle<TestBuilding> site = Site();
  const Handle<buildings_test::HookWatcher> hooks = Watch(*site);
  site->OrderConstruction();
  EXPECT_EQ(site->workProgress, 0.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), 40);
  ASSERT_EQ(Jobs().queue.Count(), 1);

  site->OnPress({}, -1);  // the right button on ordered work
  EXPECT_EQ(Stock(ResourceKind::Wood), 50) << "the queue gave the cost back";
  EXPECT_EQ(Jobs().queue.Count(), 0);
  EXPECT_EQ(site->workProgress, -1.0f);
  // Nothing was built yet, so cancelling gives up the whole building. The next test cancels at
  // 0.4, and there the building stays.
  EXPECT_EQ(site->removeRequested, 1) << "given up";
  EXPECT_EQ(site->demolished, 1);
  EXPECT_EQ(hooks->demolished, 1);
  EXPECT_EQ(hooks->cancelled, 1);
  // removeRequested is only a request, and the level drops the object during its next update. The
  // handle held here keeps it alive for the check after that.
  Tick();
  EXPECT_FALSE(OnTheLevel(*site));
}

TEST_F(BuildingTest, AConstructionFrozenMidwayKeepsItsProgressAndAPressResumesItFromTheStart) {
  SetStock(ResourceKind::Wood, 50);
  Handle<TestBuilding> site = Site();
  const Handle<buildings_test::HookWatcher> hooks = Watch(*site);
  site->OrderConstruction();
  // The job is out and the building partly up (the queue lets a job go once its workers stand at
  // the building, so the withdrawal is staged while it is still out).
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.Count() == 1; }), 0);
  // Set by hand with no tick before the cancellation, so the progress can be compared exactly
  // afterwards.
  site->buildProgress = 0.4f;
  const float reached = site->buildProgress;

  // The blizzard freezes it and withdraws its job.
  site->frozen = 1;
  site->CancelWork();
  EXPECT_EQ(site->workProgress, -1.0f);
  EXPECT_EQ(site->buildProgress, reached);
  EXPECT_EQ(site->removeRequested, 0);
  EXPECT_EQ(site->demolished, 0);
  EXPECT_EQ(hooks->cancelled, 1);
  // The full 10 wood comes back although the job had already left the queue for the workers: 40 +
  // 10 = 50.
  EXPECT_EQ(Stock(ResourceKind::Wood), 50);
  site->frozen = 0;
  ASSERT_GT(TickUntil([&] { return site->usable == 1; }, 1500), 0) << "thawed";

  // A press orders the construction again: paid again, the full time from 0.
  site->OnPress({}, 0);
  EXPECT_EQ(site->workProgress, 0.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), 40);
  ASSERT_GT(TickUntil([&] { return site->workProgress > 0.0f; }), 0);
  // The 0.4 reached earlier is not carried over. A resumed construction overwrites it with the
  // progress of its new job.
  EXPECT_LT(site->buildProgress, 0.1f) << "progress follows the new job";
  const int32_t ticks = TickUntil([&] { return site->built == 1; });
  // 2 s in steps of 0.017 s make 118. The first progress was already made in the wait above, so
  // the count from here may be a little lower.
  EXPECT_GE(ticks, 110) << "nearly the whole two seconds";
  EXPECT_LE(ticks, 118);
  EXPECT_EQ(site->buildProgress, 1.0f);
  EXPECT_EQ(site->workProgress, -1.0f);
  EXPECT_EQ(hooks->built, 1);
  EXPECT_EQ(Plays("building_upgrade_completed"), 1);
  EXPECT_TRUE(site->upgradeParticles->running);
}

// ---- Demolition.

TEST_F(BuildingTest, ThreeWorkersDemolishButOnlyTheFirstDrivesTheProgressAndCarriesThePayout) {
  // The order needs three workers, so two residents join those the main building already has.
  Resident();
  Resident();
  SetStock(ResourceKind::Wood, 0);
  Handle<TestBuilding> house = Building(600, 300);
  house->buildProgress = 1.0f;
  house->row.demolitionPeopelsCost = 3;
  house->row.demolitionTimeCost = 1.0f;
  house->row.demolitionWoodProfit = 7;
  house->ownInfo.woodProfit = 5;  // produced and not collected
  const Handle<buildings_test::HookWatcher> hooks = Watch(*house);

  // In this mode a press on the finished house orders its demolition.
  gui->demolitionMode = true;
  house->OnPress({}, 0);
  EXPECT_FALSE(gui->demolitionMode) << "the order ends the mode";
  EXPECT_EQ(house->demolishing, 1);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  ASSERT_EQ(job->followUpTasks.Count(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    const Game::Task& chain = *job->followUpTasks[k];
    ASSERT_EQ(chain.steps.Count(), 2) << "demolish, then carry home";
    EXPECT_EQ(chain.steps[0]->action, "demolish");
    EXPECT_EQ(chain.steps[1]->action, "carry");
    // If each of the three steps reported progress, three workers would write the same
    // workProgress. Only the first chain is connected.
    EXPECT_EQ(chain.steps[0]->onProgress.IsBound(), k == 0) << k;
  }

  ASSERT_GT(TickUntil([&] { return house->workProgress > 0.5f; }), 0);
  EXPECT_EQ(house->highlightsOnHover, 0) << "no highlight while it comes down";
  // The height is the exact counterpart of the work, so a job 60 percent done leaves 0.4 of the
  // house standing.
  EXPECT_FLOAT_EQ(house->buildProgress, 1.0f - house->workProgress) << "it sinks";
  ASSERT_GT(TickUntil([&] { return house->demolished == 1; }), 0);
  EXPECT_EQ(house->removeRequested, 1);
  EXPECT_EQ(house->demolishing, 0);
  EXPECT_EQ(hooks->demolished, 1);
  EXPECT_EQ(Plays("worker_demolition_finish"), 1);

  // The house is gone before its payout arrives. The goods count only when they have been carried
  // home, so the stock is read after the job has ended.
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0) << "everyone carried home";
  ASSERT_GT(TickUntil([&] { return Stock(ResourceKind::Wood) > 0; }), -1);
  // 7 from the row and 5 uncollected make 12. Had each of the three workers brought the payout, it
  // would be 36.
  EXPECT_EQ(Stock(ResourceKind::Wood), 12) << "the demolition's profit and what it held, once";
}

TEST_F(BuildingTest, TheMainBuildingIsNeverDemolishable) {
  Handle<TestBuilding> house = Building(600, 300);
  house->buildProgress = 1.0f;
  Tick();
  // The ordinary house shows that the tick does set the flag, so the 0 of the main building is a
  // decision and not a value left unset.
  EXPECT_EQ(house->demolishable, 1);
  EXPECT_EQ(home->demolishable, 0);
}

// ---- Ice.

TEST_F(BuildingTest, FrozenForASecondItIsFullOfIceAndUsableAgainFifteenSecondsAfterTheBlizzard) {
  Handle<TestBuilding> house = Building(600, 300);
  house->buildProgress = 1.0f;
  house->frozen = 1;
  Tick(59);  // 1.003 s
  // 59 steps pass the full second slightly, and the ice stops at exactly 1 instead of reaching
  // 1.003.
  EXPECT_EQ(house->ice, 1.0f);
  EXPECT_EQ(house->usable, 0);
  EXPECT_EQ(house->demolishable, 0);
  EXPECT_EQ(house->meltingIcon->Shown, 0) << "no melting while frozen";

  house->frozen = 0;
  Tick();
  EXPECT_EQ(house->meltingIcon->Shown, 1);
  for (const Handle<Game::ParticlesObject>& water : house->iceWater) EXPECT_TRUE(water->running);
  EXPECT_EQ(house->usable, 0);
  // 0.75 of ice at 0.05 a second: 15 s, 883 steps; the flags follow on the next step.
  const int32_t ticks = TickUntil([&] { return house->usable == 1; }, 2000);
  // The margin of three steps either way leaves room for rounding that adds up over hundreds of
  // small subtractions, and for the step already made above.
  EXPECT_GE(ticks, 880);
  EXPECT_LE(ticks, 886);
  // The building works again with a quarter of the ice left. Usability waits for this threshold,
  // not for the ice to be gone.
  EXPECT_LE(house->ice, 0.25f);
  EXPECT_EQ(house->meltingIcon->Shown, 0);
  for (const Handle<Game::ParticlesObject>& water : house->iceWater) EXPECT_FALSE(water->running);
  EXPECT_EQ(house->demolishable, 1);
}

// ---- The bar, the dust, the broken key.

TEST_F(BuildingTest, TheWorkBarShowsAFinishedJobFullFromHalfWayAndTheDustStopsAtNinetyPercent) {
  Handle<TestBuilding> site = Building(600, 300);
  struct Case {
    float lastProgress;  // the job's last progress before it ended (-1)
    float bar;           // the bar after the end
  };
  // When a job ends, the bar jumps to full if the last progress seen was at least 0.5, and
  // otherwise keeps its value, as with 0.4. In both cases it is hidden.
  for (const Case& c : {Case{0.5f, 1.0f}, Case{0.8f, 1.0f}, Case{0.4f, 0.4f}}) {
    // Reset for each case, or the full bar of the case before could pass for the result of this
    // one.
    site->workBar->SetProgress(0.0f);
    site->workProgress = c.lastProgress;
    // The building alone is stepped, not the level, so no worker or job changes the progress set
    // by hand.
    site->Update(people_test::kStep);
    EXPECT_EQ(site->workBar->Shown, 1);
    site->workProgress = -1.0f;
    site->Update(people_test::kStep);
    EXPECT_EQ(site->workBar->Progress, c.bar) << c.lastProgress;
    EXPECT_EQ(site->workBar->Shown, 0);
  }

  struct Dust {
    float build, work;
    uint8_t broken;
    bool running;
  };
  // The rows fit one rule: dust needs work above 0 and either a build progress below 0.9 or a
  // broken building. That is why a repair at full build progress raises dust, while the same work
  // on a sound building does not.
  for (const Dust& d : {Dust{0.5f, 0.5f, 0, true}, Dust{0.89f, 0.89f, 0, true}, Dust{0.9f, 0.9f, 0, false},
                        Dust{1.0f, 0.5f, 0, false}, Dust{1.0f, 0.5f, 1, true}, Dust{0.3f, 0.0f, 0, false}}) {
    site->buildProgress = d.build;
    site->workProgress = d.work;
    site->broken = d.broken;
    site->Update(people_test::kStep);
    EXPECT_EQ(site->buildDust->running, d.running) << d.build << " " << d.work << " " << int{d.broken};
  }
}

TEST_F(BuildingTest, MarkBrokenPrefixesTheTextKeyAndAPressOrdersTheRepair) {
  SetStock(ResourceKind::Wood, 50);
  Handle<TestBuilding> ruin = Site();
  ruin->buildProgress = 0.0f;
  ruin->MarkBroken();
  EXPECT_EQ(ruin->infoKey, "broken test building");
  EXPECT_EQ(ruin->broken, 1);
  ruin->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // A repair uses the same worker action as a construction. What sets it apart is the broken flag,
  // which its completion clears.
  EXPECT_EQ(Jobs().queue[0]->followUpTasks[0]->steps[0]->action, "build");
  ASSERT_GT(TickUntil([&] { return ruin->broken == 0; }), 0);
  EXPECT_EQ(ruin->buildProgress, 1.0f);
  EXPECT_EQ(ruin->built, 1);
  EXPECT_EQ(Plays("work_finish"), 1);
}

TEST_F(BuildingTest, ARisingBuildingDrawsOnlyTheBottomOfItsPicture) {
  Handle<Game::Animation> picture = home->image;
  ASSERT_TRUE(picture);
  const float height = picture->spriteAnimation->realHeight;
  // The span of the quads drawn for a fraction.
  const auto span = [&](float fraction) {
    // The log also holds earlier draws, so only quads added after this index belong to the call
    // being measured.
    const size_t before = Draws().Quads().size();
    Game::DrawBottomPart(*g_quadBatcher, *picture, {100.0f, 200.0f}, fraction, Color{255, 255, 255, 255});
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    // The bounds start inverted, so the first quad replaces both. If nothing is drawn, the top
    // stays at 1e9, which the last check relies on.
    std::pair<float, float> topBottom{1e9f, -1e9f};
    for (size_t i = before; i < quads.size(); ++i) {
      topBottom.first = std::min(topBottom.first, quads[i].rect.y);
      topBottom.second = std::max(topBottom.second, quads[i].rect.y + quads[i].rect.height);
    }
    return topBottom;
  };
  const std::pair<float, float> whole = span(1.0f);
  for (const float fraction : {0.25f, 0.5f}) {
    const std::pair<float, float> part = span(fraction);
    // The picture is cut from above and keeps its place: at 0.25 the drawn part begins three
    // quarters of the height below 200, and its lower edge is that of the whole picture.
    EXPECT_FLOAT_EQ(part.first, 200.0f + (1.0f - fraction) * height) << fraction;
    EXPECT_FLOAT_EQ(part.second, whole.second) << "from the foot up";
  }
  EXPECT_EQ(span(0.0f).first, 1e9f) << "nothing at 0";
}

}  // namespace
