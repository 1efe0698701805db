// The stone pits on the sample's level with its real job queue and workers: the stone pit's workers
// picking in sight at its first enter point and its boulder and fence; the improved pit's work
// sound with its short variant and its elevator going down and coming up in time.
#include "game/buildings/stone_factory.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/actors/global_task.h"
#include "game/actors/worker.h"
#include "game/app/level_services.h"
#include "tests/game/buildings/mills_level.h"

namespace {

using Game::ObjectKind;
using Game::ResourceKind;
using mills_test::Capture;
using mills_test::IndexOf;

// Watches the two stone pits at work through the quads they draw, the sounds they start and the
// clip they are playing. Each test makes the row's collect short and cheap, puts a pit on the
// level, orders work and steps the level until a state is reached. The plain pit must keep its
// workers in sight and its pictures unchanged. The improved one must time its elevator so that the
// way up ends with the work.
Point Plus(Point a, MetadataNative::IntPoint b) { return {a.x + static_cast<float>(b.x), a.y + static_cast<float>(b.y)}; }

class StonePitTest : public mills_test::MillsLevel {};

TEST_F(StonePitTest, ItsWorkersAllPickAtEnterPointZeroInSightWhileTheBarFillsAndThePicturesStay) {
  SetStock(ResourceKind::Food, 20);
  Collect(ObjectKind::StoneFactory1, 2.0f, 2);
  // The row now asks for two workers and the level starts with one resident, so a second is needed
  // before the order.
  Game::Worker& second = *Resident();
  Handle<Game::StoneFactory> pit = Standing<Game::StoneFactory>(500, 150);
  const int32_t stone = Stock(ResourceKind::Stone);
  const int32_t profit = Game::gGame->objectsInfo[ObjectKind::StoneFactory1].stoneProfit;
  const int32_t doors = Plays("building_ppl_in");
  // Captured before any work, as the measure for the pictures while the workers are busy.
  const std::vector<DrawnQuad> idle = Capture([&](QuadBatcher& b) { pit->Draw(b); });

  pit->OrderWork();
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const Game::GlobalTask& job = *Jobs().queue[0];
  ASSERT_EQ(job.startSteps.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    // Both workers share the one enter point; they are not spread over several.
    EXPECT_EQ(job.startSteps[i]->enterPointIndex, 0);
    EXPECT_TRUE(job.followUpTasks[i]->steps[0]->action == "pick");
  }

  // Idle progress is below zero, so a value over 0.3 means the picking is well under way and the
  // workers have arrived.
  ASSERT_GT(TickUntil([&] { return pit->workProgress > 0.3f; }), 0);
  EXPECT_GT(Plays("building_ppl_in"), doors) << "a worker's start";
  EXPECT_EQ(second.outside, 1) << "it picks in sight";
  EXPECT_EQ(home->residents[0]->outside, 1);
  EXPECT_EQ(pit->finishing, 0);
  const std::vector<DrawnQuad> working = Capture([&](QuadBatcher& b) { pit->Draw(b); });
  ASSERT_EQ(working.size(), idle.size()) << "the pictures stay as they are";
  for (size_t i = 0; i < idle.size(); ++i) EXPECT_TRUE(mills_test::SameRect(working[i].rect, idle[i].rect));

  // Each worker brings the row's full profit; it is not divided between them.
  ASSERT_GT(TickUntil([&] { return Stock(ResourceKind::Stone) == stone + 2 * profit; }), 0) << "both deliver";
}

TEST_F(StonePitTest, ItDrawsTheBoulderAtItsStoneOffsetThenTheFenceOnItsOwnPlace) {
  Handle<Game::StoneFactory> pit = Standing<Game::StoneFactory>(300, 200);
  const Point origin{300.0f, 200.0f};
  const std::vector<DrawnQuad> drawn = Capture([&](QuadBatcher& b) { pit->Draw(b); });
  // The boulder's place is the pit's corner plus the offset in its record, while the fence is
  // drawn at the corner itself.
  const int32_t rock = IndexOf(drawn, *pit->rock, Plus(origin, pit->settings->record->StoneOffset));
  const int32_t fence = IndexOf(drawn, *pit->fence, origin);
  ASSERT_GE(rock, 0);
  ASSERT_GE(fence, 0);
  // Quads are logged in drawing order, so the lower index lies behind: the fence covers the
  // boulder.
  EXPECT_LT(rock, fence);

  pit->broken = 1;
  const std::vector<DrawnQuad> ruin = Capture([&](QuadBatcher& b) { pit->Draw(b); });
  EXPECT_LT(IndexOf(ruin, *pit->rock, Plus(origin, pit->settings->record->StoneOffset)), 0) << "not on a broken pit";
}

// ---- The improved stone pit.

class ImprovedStonePitTest : public mills_test::MillsLevel {
 protected:
  // Refills the food each time, so that every pit made by a test can pay for its collect.
  Handle<Game::StoneFactory2> Pit(float seconds) {
    SetStock(ResourceKind::Food, 20);
    Collect(ObjectKind::StoneFactory2, seconds);
    return Standing<Game::StoneFactory2>(500, 150);
  }
};

TEST_F(ImprovedStonePitTest, WithoutTheBonusItPlaysTheWorkSoundAndWithItTheShortOneAndAFasterElevator) {
  struct Case {
    float factor;
    const char* sound;
  };
  for (const Case& c : {Case{1.0f, "mine_work"}, Case{2.0f, "mine_work_short"}}) {
    SCOPED_TRACE(c.sound);
    // Set before the pit is ordered to work, since the speed decides which sound the start plays.
    Game::LevelResourceGenerationSpeed = c.factor;
    Handle<Game::StoneFactory2> pit = Pit(4.0f);
    const int32_t normal = Plays("mine_work"), hurried = Plays("mine_work_short");
    pit->OrderWork();
    ASSERT_GT(TickUntil([&] { return pit->playing == pit->down; }), 0) << "down at the start";
    EXPECT_EQ(Plays("mine_work") - normal, c.factor == 1.0f ? 1 : 0);
    EXPECT_EQ(Plays("mine_work_short") - hurried, c.factor == 1.0f ? 0 : 1);
    const float before = pit->down->elapsedTime;
    pit->Update(0.05f);
    // One direct update shows the clip's own pace: 0.05 s moves it by 0.05 s at normal speed and
    // by 0.1 s at factor 2.
    EXPECT_FLOAT_EQ(pit->down->elapsedTime - before, 0.05f * c.factor);
    // The work must be over before the pit is removed, as the next case puts a new one on the same
    // place.
    ASSERT_GT(TickUntil([&] { return pit->workProgress < 0.0f; }), 0);
    level->RemoveObject(pit);
  }
}

TEST_F(ImprovedStonePitTest, TheElevatorGoesDownRestsAndComesUpToArriveAsTheStepEnds) {
  Handle<Game::StoneFactory2> pit = Pit(4.0f);
  const float up = pit->UpLength();
  ASSERT_GT(up, 0.0f);
  pit->OrderWork();
  ASSERT_GT(TickUntil([&] { return pit->playing == pit->down; }), 0);
  ASSERT_GT(TickUntil([&] { return !pit->playing; }), 0) << "down has run its course";
  EXPECT_LT(pit->workProgress, 0.5f);
  ASSERT_GT(TickUntil([&] { return pit->playing == pit->up; }), 0);
  // The seconds of work left: at a progress of 0.75 it would be 4 x 0.25 = 1 s. The way up has to
  // start when this has just dropped to the length of its clip.
  const float left = 4.0f * (1.0f - pit->workProgress);
  EXPECT_LE(left, up + 0.001f);
  EXPECT_GT(left, up - 0.05f) << "no earlier than it needs";
  // Up arrives about as the step ends, and only once: the step's last moments do not send it
  // again.
  int32_t ups = 0;
  // The clip is already going up here, so starting with true leaves this first run out and counts
  // only a second start.
  bool wasUp = true;
  ASSERT_GT(TickUntil([&] {
              const bool isUp = pit->playing == pit->up;
              ups += isUp && !wasUp ? 1 : 0;
              wasUp = isUp;
              // Waits for the clip as well as for the work, so that a restart in the last moments
              // would still be counted.
              return pit->workProgress < 0.0f && !pit->playing;
            }),
            0);
  EXPECT_EQ(ups, 0);
  EXPECT_LE(pit->up->elapsedTime, up + 0.05f) << "one way up";
}

// Half a second of work ends while the elevator is still going down, so there is no moment at
// which to send it up.
TEST_F(ImprovedStonePitTest, AStepShorterThanTheWayDownPlaysNoWayUp) {
  Handle<Game::StoneFactory2> pit = Pit(0.5f);
  pit->OrderWork();
  ASSERT_GT(TickUntil([&] { return pit->playing == pit->down; }), 0);
  bool upPlayed = false;
  ASSERT_GT(TickUntil([&] {
              // Looked at in every step, since a way up that began and ended in between would not
              // show afterwards.
              upPlayed = upPlayed || pit->playing == pit->up;
              return pit->workProgress < 0.0f;
            }),
            0);
  EXPECT_FALSE(upPlayed);
  EXPECT_TRUE(pit->playing == pit->down) << "still on its way down as the step ends";
}

}  // namespace
