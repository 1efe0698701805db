// Game::ShuttleStation on the sample's first level with its real job queue and workers, placed
// through the factory on a walk map whose river is crossed only by the ferry's two links: the
// repair that opens the way, one passenger at a time there and back, withdrawn jobs before, during
// and between the crossings, the crossing sound, where the boat and its wave go by variant, and the
// ferry without its forward link or its passenger.
#include "game/objects/shuttle_station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/actors/work_plan.h"
#include "game/app/goal_kind.h"
#include "game/effects/spline.h"
#include "game/level/goal_item.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;

// Drives the ferry through repair, boarding, crossing and release, and reads the result from two
// directed splines whose link fields say whether they are open and for whom. SetUp draws the river
// and the links, Station places a ferry of a given variant and order, and Repaired takes it on to
// working order. FarShoreJob then supplies a reason to cross, and RouteAcross asks the path search
// whether a worker could. Most tests step the whole level with Tick or TickUntil; the variant test
// calls the ferry's Update itself on state set by hand.
constexpr float kStep = 0.017f;
// The number at the end is the station's order: an order-1 ferry takes these two splines, while
// one of order 2 looks for shuttle_forward_2.
constexpr const char* kForward = "shuttle_forward_1";
constexpr const char* kBack = "shuttle_back_1";

// A job on the far shore: the worker works there a moment and carries the gain home.
class FarJob final : public Game::MapObject {
 public:
  // Defined below the class because its body needs kFarWork, which in turn needs the complete
  // FarJob type.
  void OrderWork() override;
  void OnWorkStarted(Handle<Game::Task> /*step*/) {}
  void OnWorkProgress(Handle<Game::Task> /*step*/) {}
  void OnWorkFinished(Handle<Game::Task> /*step*/) { done = 1; }
  // Set to 1 by the first finished work and not cleared again, so a test can wait on it for one
  // order only.
  uint8_t done{};
};
// CarryHome is what brings the worker back over the river, so one order gives two crossings.
constexpr Game::WorkPlan<FarJob> kFarWork{.duration = Game::WorkDuration::Seconds(0.3f),
                                          .after = Game::WorkAfter::CarryHome};
void FarJob::OrderWork() { Game::OrderStandardWork(*this, kFarWork); }

class ShuttleStationTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::ShuttleStation, {.time = 0.3f, .wood = 4});
    // The goal wants one repair, so Progress() goes from 0 to 1 when the ferry is finished.
    repaired = Goal(Game::GoalKind::RepairShuttle, 1);
    // A river at x 600 .. 700; forward over it at y 300, back at y 340, each one way.
    AddSpline(kForward, {{570, 300}, {650, 296}, {730, 300}});
    AddSpline(kBack, {{730, 340}, {650, 344}, {570, 340}});
    // Directed makes each spline usable from its first point to its last only. Without it a walker
    // could go home over the forward link, and the two ways could not be told apart.
    for (int32_t i = 0; i < record.Splines.Count(); ++i) record.Splines.At(i).Directed = true;
    // Each row is 60 open cells, 10 blocked and 32 open. With cells 10 wide the river covers x 600
    // to 700, so the link ends at 570 and 730 lie 30 inside either shore.
    MakeMap(std::vector<std::string>(kGridRows, std::string(60, '.') + std::string(10, '#') + std::string(32, '.')));
    farRow = objects_test::MakeRow({.time = 0.3f});
  }
  void TearDown() override {
    // The fixture's own handle to the goal is let go before the base class takes the level down.
    repaired = nullptr;
    ObjectsLevel::TearDown();
  }
  // A station of the variant at (540, 330) with that order.
  Handle<Game::ShuttleStation> Station(int32_t variant = 1, int32_t order = 1) {
    auto& kind = MakeTemplate<Game::ShuttleStationEditor>(
        {.enterPoints = {{-10, 60, 2}}, .name = "Objects\\ShuttleStation", .variant = variant});
    Game::GameObjectEditor& at = Record(kind, 540, 330);
    // The order has to be in the record before Place, since the station finds its links by it when
    // it is made.
    at.order = order;
    Handle<Game::ShuttleStation> made = Place<Game::ShuttleStation>(at);
    EXPECT_TRUE(made);
    Tick();
    return made;
  }
  // Waits for a repairProgress of exactly 1, the value that marks the finished repair, then gives
  // the level 60 more steps before a test orders the next job.
  Handle<Game::ShuttleStation> Repaired() {
    Handle<Game::ShuttleStation> ferry = Station();
    ferry->OnPress({}, 0);
    EXPECT_GT(TickUntil([&] { return ferry->repairProgress == 1.0f; }), 0);
    Tick(60);
    return ferry;
  }
  // Puts the job at (820, 320), east of the river, so a worker from the home shore can reach it
  // only by the ferry. The map is refreshed after the job is registered, and before a test orders
  // it.
  Handle<FarJob> FarShoreJob() {
    Handle<FarJob> job = WithEnterPoint<FarJob>(820, 320);
    // A plain pointer into the fixture, so farRow has to outlive the job.
    job->objectInfo = &farRow;
    job->width = job->height = 20.0f;
    level->AddObject(job);
    level->levelMap->Register(job);
    level->RefreshMap();
    return job;
  }
  // Asks for a route to the far shore for this very walker. The answer depends on who asks,
  // because a link kept for one walker is closed to the others.
  bool RouteAcross(Game::GameObject& walker) const {
    Array<PathWaypoint> route;
    return level->levelMap->FindRoute(walker, {820, 320}, route, false);
  }
  Game::Spline& Link(const char* name) const { return *level->levelMap->FindSpline(name); }
  Game::Worker& First() const { return *home->residents[0]; }

  Handle<Game::GoalItem> repaired;
  Game::ObjectInfo farRow;
};

// The route is tried before, in the middle of and right after the repair, with no step between the
// last progress and the check, so the links must open in the very step that ends the work.
TEST_F(ShuttleStationTest, TheRepairOpensTheWayAcrossAtOnceAndCountsTheGoal) {
  const Handle<Game::ShuttleStation> ferry = Station();
  EXPECT_FALSE(Link(kForward).link.enabled);
  EXPECT_FALSE(Link(kBack).link.enabled);
  EXPECT_FALSE(RouteAcross(First())) << "no way across before the repair";
  const int32_t finishes = Plays("work_finish");
  ferry->OnPress({}, 0);
  // TickUntil gives the number of steps taken, or -1 when the condition was not met in time, so a
  // result above 0 means that it came true after at least one step.
  ASSERT_GT(TickUntil([&] { return ferry->repairProgress > 0.4f && ferry->repairProgress < 0.6f; }), 0);
  EXPECT_FALSE(RouteAcross(First())) << "nor during it";
  ASSERT_GT(TickUntil([&] { return ferry->repairProgress == 1.0f; }), 0);
  EXPECT_TRUE(Link(kForward).link.enabled && Link(kBack).link.enabled);
  EXPECT_TRUE(RouteAcross(First())) << "right after it";
  EXPECT_EQ(repaired->Progress(), 1);
  EXPECT_EQ(Plays("work_finish"), finishes + 1);
  Tick();
  EXPECT_EQ(ferry->acceptsInput, 0) << "a repaired ferry takes no more orders";
}

// Follows one booking from boarding to release. The first landing raises tripCount to 1 and keeps
// the passenger; the second frees the ferry and sets the count back to 0.
TEST_F(ShuttleStationTest, OnePassengerCrossesThereAndBackAndOthersWaitTillItIsHome) {
  const Handle<Game::ShuttleStation> ferry = Repaired();
  const Handle<FarJob> job = FarShoreJob();
  Game::Worker& other = *Resident();
  const int32_t sounds = Plays("ferry_work");
  job->OrderWork();
  ASSERT_GT(TickUntil([&] { return ferry->passenger; }), 0);
  Game::Worker* passenger = dynamic_cast<Game::Worker*>(ferry->passenger.Get());
  ASSERT_NE(passenger, nullptr);
  // The job queue decides who goes, so the stranger can be picked only now: First() when the
  // passenger is the other worker, and the other worker otherwise.
  Game::Worker& stranger = passenger == &other ? First() : other;
  // Both links are kept for the passenger from the moment of boarding, so nobody can take the way
  // back before him. A value of -1 opens a link to anyone.
  EXPECT_EQ(Link(kForward).link.allowedWalker, passenger->selfIndex);
  EXPECT_EQ(Link(kBack).link.allowedWalker, passenger->selfIndex);
  EXPECT_FALSE(ferry->TryBoard(Handle<Game::GameObject>::FromIndexCounted(stranger.selfIndex)));
  EXPECT_EQ(ferry->passenger.Get(), passenger) << "refused, nothing changed";
  EXPECT_FALSE(RouteAcross(stranger)) << "another walker's search avoids the kept links";

  ASSERT_GT(TickUntil([&] { return job->done != 0; }), 0);
  EXPECT_EQ(ferry->tripCount, 1);
  EXPECT_EQ(ferry->passenger.Get(), passenger) << "kept for the way back";
  EXPECT_EQ(Plays("ferry_work"), sounds + 1) << "once for the first crossing";
  ASSERT_GT(TickUntil([&] { return !ferry->passenger; }), 0);
  EXPECT_EQ(Plays("ferry_work"), sounds + 2) << "and once for the second";
  EXPECT_LT(passenger->x, 600.0f) << "released on this shore";
  EXPECT_EQ(Link(kForward).link.allowedWalker, -1);
  EXPECT_EQ(Link(kBack).link.allowedWalker, -1);
  EXPECT_EQ(ferry->tripCount, 0);
  EXPECT_TRUE(RouteAcross(stranger));
}

// The three cases share one ferry and one job and run in this order, so each also shows that the
// case before it left the ferry ready for a new booking.
TEST_F(ShuttleStationTest, AWithdrawnJobLetsTheFerryGoAtOnceOrAtTheEndOfTheCrossingItNeeds) {
  enum class When { BeforeAnyCrossing, MidCrossing, OnTheFarShore };
  struct Case {
    When when;
    const char* name;
  };
  const Handle<Game::ShuttleStation> ferry = Repaired();
  const Handle<FarJob> job = FarShoreJob();
  for (const Case c : {Case{When::BeforeAnyCrossing, "before any crossing"}, Case{When::MidCrossing, "mid-crossing"},
                       Case{When::OnTheFarShore, "on the far shore"}}) {
    SCOPED_TRACE(c.name);
    // GE rather than GT, because the ferry may already be free, and then TickUntil gives 0.
    ASSERT_GE(TickUntil([&] { return !ferry->passenger; }), 0);
    Tick(120);
    job->OrderWork();
    ASSERT_GT(TickUntil([&] { return ferry->passenger; }), 0);
    if (c.when == When::MidCrossing) {
      ASSERT_GT(TickUntil([&] { return ferry->underWay != 0; }), 0);
    } else if (c.when == When::OnTheFarShore) {
      ASSERT_GT(TickUntil([&] { return ferry->tripCount == 1 && !ferry->underWay; }), 0);
    }
    // Taken before the cancel, because the ferry's own handle may be empty afterwards while the
    // worker himself is still on the level.
    const Game::GameObject* passenger = ferry->passenger.Get();
    job->CancelWork();
    if (c.when == When::BeforeAnyCrossing) {
      EXPECT_FALSE(ferry->passenger) << "let go at once";
      EXPECT_EQ(Link(kForward).link.allowedWalker, -1);
      // Skips the closing checks; for this case the wait at the head of the next round takes their
      // place.
      continue;
    }
    EXPECT_EQ(ferry->passenger.Get(), passenger) << "kept";
    EXPECT_EQ(Link(kBack).link.allowedWalker, passenger->selfIndex);
    if (c.when == When::OnTheFarShore) {
      // Stops at whichever comes first. A tripCount of 2 with the passenger still set proves that
      // he was kept for the whole crossing home; the release follows in a later step.
      ASSERT_GT(TickUntil([&] { return !ferry->passenger || ferry->tripCount == 2; }), 0);
      EXPECT_TRUE(ferry->passenger) << "through the way home";
      EXPECT_EQ(ferry->tripCount, 2);
      ASSERT_GT(TickUntil([&] { return !ferry->passenger; }), 0);
    } else {
      ASSERT_GT(TickUntil([&] { return !ferry->underWay; }), 0);
      // Let go on the island; the walker's way home books the ferry afresh for one crossing.
      EXPECT_EQ(ferry->releaseOnDock, 0);
      EXPECT_EQ(ferry->tripCount, 0);
      ASSERT_GT(TickUntil([&] { return !ferry->passenger; }), 0);
      EXPECT_LT(passenger->x, 600.0f) << "home on this shore";
    }
    Tick(30);
    EXPECT_FALSE(ferry->passenger) << "free once the walker is home";
    EXPECT_EQ(Link(kForward).link.allowedWalker, -1);
    EXPECT_EQ(Link(kBack).link.allowedWalker, -1);
  }
}

// In the seven cases the wave stands at OffsetBack when an odd number of these hold: the way is
// back, the variant is negative, the job is withdrawn. Variant 1 going back has one, so true;
// variant -1 going back has two, so false.
TEST_F(ShuttleStationTest, TheBoatAndTheWaveFollowThePassengerByVariantAndWay) {
  enum class Way { Forward, Back };
  struct Case {
    int32_t variant;
    Way way;
    bool withdrawn;
    bool waveAtBack;  // OffsetBack and a half turn more
  };
  const Case cases[] = {
      {1, Way::Forward, false, false}, {1, Way::Back, false, true},  {-1, Way::Forward, false, true},
      {-1, Way::Back, false, false},   {1, Way::Forward, true, true}, {2, Way::Forward, false, false},
      {-2, Way::Back, false, false},
  };
  // The same worker serves each case and is put back to one spot in mid-river, so only the
  // variant, the way and the withdrawal differ.
  Game::Worker& walker = First();
  const Point feet = walker.GetHotSpotOffset();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.variant) + (c.way == Way::Forward ? " forward" : " back") +
                 (c.withdrawn ? " withdrawn" : ""));
    const Handle<Game::ShuttleStation> ferry = Station(c.variant);
    walker.x = 640.0f;
    walker.y = 280.0f;
    ASSERT_TRUE(ferry->settings);
    // The size of the variant picks the settings record and the mirrored picture, and its sign
    // picks the direction: -2 is both mirrored and reversed.
    const bool mirrored = std::abs(c.variant) == 2;
    const auto& records = MetadataNative::gMetadata->Objects.OtherSettings;
    EXPECT_EQ(ferry->settings->record, mirrored ? &records.FerrySettings_150 : &records.FerrySettings_30);
    EXPECT_EQ(ferry->stationPicture->flipX, mirrored ? 1 : 0);
    EXPECT_EQ(ferry->reversed, c.variant < 0 ? 1 : 0);
    const MetadataNative::FerrySettings& r = *ferry->settings->record;

    // Passenger, withdrawal and spline are set directly instead of through TryBoard and a walk.
    // One Update must then take the ferry as under way, because its passenger stands on a link.
    ferry->passenger = Handle<Game::GameObject>::FromIndexCounted(walker.selfIndex);
    ferry->releaseOnDock = c.withdrawn ? 1 : 0;
    walker.spline = level->levelMap->FindSpline(c.way == Way::Forward ? kForward : kBack);
    ferry->Update(kStep);
    ASSERT_TRUE(ferry->underWay);
    EXPECT_TRUE(ferry->wave->moving);
    // The boat is placed from OffsetForward in each case, even when the wave uses OffsetBack: the
    // passenger's feet stay on the same point of the boat.
    EXPECT_FLOAT_EQ(ferry->boatX, walker.x + feet.x - static_cast<float>(r.OffsetForward.x));
    EXPECT_FLOAT_EQ(ferry->boatY, walker.y + feet.y - static_cast<float>(r.OffsetForward.y));
    const MetadataNative::IntPoint& o = c.waveAtBack ? r.OffsetBack : r.OffsetForward;
    EXPECT_FLOAT_EQ(ferry->wave->x, ferry->boatX + static_cast<float>(o.x));
    EXPECT_FLOAT_EQ(ferry->wave->y, ferry->boatY + static_cast<float>(o.y));
    // The factor turns degrees into radians, so 90 would give 1.5705. It is the rounded 0.01745,
    // and a more exact one could miss the narrow float comparison.
    EXPECT_FLOAT_EQ(ferry->wave->heading, r.Rotation * 0.01745f + (c.waveAtBack ? kPi : 0.0f));
    // A passenger without a spline has left the link, which the ferry reads as docked.
    // releaseOnDock is set as well, since otherwise he would be kept for the way back.
    walker.spline = nullptr;
    ferry->releaseOnDock = 1;
    ferry->Update(kStep);
    EXPECT_FALSE(ferry->passenger) << "docked";
    EXPECT_FALSE(ferry->wave->moving);
    // Takes the station away before the next case places another one at the same point with the
    // same links.
    level->RemoveObject(ferry);
  }
}

// Order 2 has no splines on this level. The boat stays at the station's own (540, 330), yet the
// repair still runs to its end and counts for the goal.
TEST_F(ShuttleStationTest, WithoutItsForwardLinkTheBoatStaysAtTheStationAndNoWayOpens) {
  const Handle<Game::ShuttleStation> ferry = Station(1, 2);
  EXPECT_EQ(ferry->usable, 0);
  EXPECT_EQ(ferry->boatX, 540.0f);
  EXPECT_EQ(ferry->boatY, 330.0f);
  ferry->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return ferry->repairProgress == 1.0f; }), 0);
  EXPECT_EQ(repaired->Progress(), 1);
  // Placing a station closes its own links, as the first test shows, so an open order-1 link
  // proves that this one left them alone.
  EXPECT_TRUE(Link(kForward).link.enabled) << "the order-1 links are not this ferry's";
  const std::vector<std::string> errors = LogErrors();
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) { return line.find("shuttle_forward_2") != std::string::npos; }),
            1);
}

// Removes the worker without any release call, so the ferry has to notice by itself, in its next
// step, that its passenger is gone and open both links again.
TEST_F(ShuttleStationTest, APassengerTakenOffTheLevelWhileAboardFreesTheFerry) {
  const Handle<Game::ShuttleStation> ferry = Repaired();
  Handle<Game::Worker> walker = Resident();
  ASSERT_TRUE(ferry->TryBoard(walker));
  ASSERT_EQ(Link(kForward).link.allowedWalker, walker.Index());
  level->RemoveObject(walker);
  Tick();
  EXPECT_FALSE(ferry->passenger);
  EXPECT_EQ(Link(kForward).link.allowedWalker, -1);
  EXPECT_EQ(Link(kBack).link.allowedWalker, -1);
}

TEST_F(ShuttleStationTest, ASettingsRecordLeftOutGivesOffsetsZeroAndSaysSoOnce) {
  // Emptied before the station is placed, because the station picks its settings record when it is
  // made.
  MetadataNative::gMetadata->Objects.OtherSettings.FerrySettings_30.Reset();
  const Handle<Game::ShuttleStation> ferry = Station();
  EXPECT_EQ(ferry->boatX, 570.0f) << "on the forward link's start";
  EXPECT_EQ(ferry->boatY, 300.0f);
  const std::vector<std::string> errors = LogErrors();
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) { return line.find("settings record is empty") != std::string::npos; }),
            1);
}

}  // namespace
