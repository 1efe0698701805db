// The spiders on the sample's first level with its real job queues, workers and a druid hut with
// its druid: the spider obstacle the druids drive away, the super spiders that come back from their
// nest, the nest the workers clear, the lots under them, and what bad data does to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/actors/druid.h"
#include "game/actors/global_task.h"
#include "game/actors/worker.h"
#include "game/buildings/build_place.h"
#include "game/level/level.h"
#include "game/objects/spider_obstacle.h"
#include "game/objects/super_spider.h"
#include "game/objects/super_spider_nest.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::SpiderObstacle;
using Game::SuperSpider;
using Game::SuperSpiderNest;
using objects_test::TemplateShape;
using people_test::kStep;

// Runs the spiders against real druids, workers and a walk map, and judges them by the cells they
// block, the alphas they draw and the steps they take to return. An obstacle spider is cast away
// for good, while a super spider is only hidden and depends on the nest with the same order to
// bring it back. The helpers place the objects, read blocked cells and count log lines, and
// StepsUntilItComesBack measures the returns. OnDrivenAway stands for a finished cast where a test
// is about what follows it. The last fixture repeats the setting on data with its pictures, dust
// and sound taken out.
constexpr const char* kIdle = "data\\images\\spiders\\spider\\idle\\sw";

// Rounds up, so the steps cover at least the given time.
int32_t Steps(float seconds) { return static_cast<int32_t>(std::ceil(seconds / kStep)); }

class SpiderTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // An empty row, so driving the spider away costs nothing here; the test with two druids sets
    // its own row later.
    SetRow(ObjectKind::SpiderObstacle, {});
    SetRow(ObjectKind::SuperSpiderNest, {.time = 1.0f});
  }
  // The druid hut with its druid, once the test's walk map is drawn.
  void Druid() { ASSERT_TRUE(DruidHutAt(400, 560)); }

  // Three cells down the middle of the body while it sits, none once gone; cast on from the west.
  static TemplateShape Body(int32_t variant = 0) {
    // The first list of blocked points holds while the body is there and the second, empty one
    // after it has gone, which is what opens the road.
    return {.enterPoints = {{-15, 50, 2}}, .blocked = {{{50, 40}, {50, 50}, {50, 60}}, {}}, .variant = variant};
  }
  Handle<SpiderObstacle> Spider(int32_t x, int32_t y) {
    auto& kind = MakeTemplate<Game::SpiderObstacleEditor>(Body());
    Handle<SpiderObstacle> made = Place<SpiderObstacle>(kind, x, y);
    EXPECT_TRUE(made);
    // One step is run here, while Super and Nest leave it to the caller: a nest gathers its
    // spiders in a step, after both have been placed.
    Tick();
    return made;
  }
  Handle<SuperSpider> Super(int32_t x, int32_t y, int32_t order) {
    // Made on first use and shared by the later super spiders, so a hundred of them need just one
    // template; position and order come from each spider's own record.
    if (!superKind) superKind = &MakeTemplate<Game::SuperSpiderEditor>(Body());
    Game::GameObjectEditor& record = Record(*superKind, x, y);
    // Links the spider to the nest whose record has the same order. It must be set before Place
    // reads the record.
    record.order = order;
    Handle<SuperSpider> made = Place<SuperSpider>(record);
    EXPECT_TRUE(made);
    return made;
  }
  Handle<SuperSpiderNest> Nest(int32_t x, int32_t y, int32_t order) {
    auto& kind = MakeTemplate<Game::SuperSpiderNestEditor>(
        {.enterPoints = {{-12, 40, 2}}, .blocked = {{{40, 40}}, {}}, .name = "Objects\\TestNest"});
    Game::GameObjectEditor& record = Record(kind, x, y);
    record.order = order;
    Handle<SuperSpiderNest> made = Place<SuperSpiderNest>(record);
    EXPECT_TRUE(made);
    return made;
  }
  // The cell of the body's blocked point is blocked on the walk map.
  bool BodyBlocked(const Game::GameObject& body, Game::IntPoint point = {50, 50}) const {
    GridCellPos cell;
    EXPECT_TRUE(Game::LevelMap::BlockedCellOf(body, point, cell));
    return Blocked(cell.column, cell.row);
  }
  // Steps until the spider starts coming back; -1 when it has not within `seconds`.
  int32_t StepsUntilItComesBack(const SuperSpider& spider, float seconds) {
    // The limit is part of the answer: a negative result means that the spider stayed away for the
    // whole time given.
    return TickUntil([&] { return spider.appearing != 0; }, Steps(seconds));
  }
  // Counts the lines logged so far, so a test that wants only new ones has to take the count
  // before it acts.
  int32_t LinesSaying(const char* text) const {
    const std::vector<std::string> lines = LogErrors();
    return static_cast<int32_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  Game::SuperSpiderEditor* superKind = nullptr;
};

// ---- The spider obstacle.

TEST_F(SpiderTest, TwoSpidersIdleOutOfStepAndEachHoverRearsItUpOnceAtTheEndOfTheIdleCycle) {
  Druid();
  // The frame time in the data. Each spider gets its own, between three quarters of it and the
  // whole: 0.1 would give 0.075 to 0.1.
  const float f = Game::Animation::MakeFromCString(kIdle)->frameTime;
  const Handle<SpiderObstacle> a = Spider(500, 300), b = Spider(650, 300);
  for (const SpiderObstacle* s : {a.Get(), b.Get()}) {
    EXPECT_GE(s->pictures.idleAnimation->frameTime, 0.75f * f);
    EXPECT_LE(s->pictures.idleAnimation->frameTime, f);
    EXPECT_EQ(s->infoKey, "spider obstacle info");
    EXPECT_TRUE(s->druidJob);
    EXPECT_EQ(s->pictures.actionAnimation->playMode, 3) << "the rear-up plays back and forth";
  }
  EXPECT_NE(a->pictures.idleAnimation->elapsedTime, b->pictures.idleAnimation->elapsedTime) << "out of step";

  const int32_t before = Plays("spider_idle");
  a->OnMouseEnter();
  bool reared = false;
  // OnMouseEnter was called once and six seconds pass, long enough for the rear-up to start and
  // end; a spider that reacted again to a resting pointer would raise the sound count by more than
  // 1.
  for (int32_t i = 0; i < Steps(6.0f); ++i) {
    Tick();
    reared = reared || a->pictures.currentAnimation.Get() == a->pictures.actionAnimation.Get();
  }
  EXPECT_TRUE(reared);
  EXPECT_EQ(Plays("spider_idle"), before + 1) << "once however long the pointer rests";
  EXPECT_EQ(a->pictures.currentAnimation.Get(), a->pictures.idleAnimation.Get()) << "idling again";
  // Leaving clears reacted, and only then can the next OnMouseEnter bring another rear-up.
  a->OnMouseLeave();
  EXPECT_EQ(a->pictures.reacted, 0);
  a->OnMouseEnter();
  Tick(Steps(6.0f));
  EXPECT_EQ(Plays("spider_idle"), before + 2) << "again after the pointer came back";
}

TEST_F(SpiderTest, WithdrawnBeforeTheCastItStillBlocksAndTakesClicks) {
  Druid();
  const Handle<SpiderObstacle> spider = Spider(600, 300);
  spider->OnPress({}, 0);
  ASSERT_EQ(spider->workProgress, 0.0f);
  // Progress is still 0, so the cast has not begun; the spider must go back to -1, solid and
  // clickable, without having started to fade.
  spider->CancelWork();
  Tick(3);
  EXPECT_EQ(spider->workProgress, -1.0f);
  EXPECT_TRUE(spider->interactive && spider->acceptsInput);
  EXPECT_TRUE(BodyBlocked(*spider));
  EXPECT_EQ(spider->fade, 0.0f);
}

TEST_F(SpiderTest, TwoDruidsAreSentOnlyTheFirstCastDrivesItAwayItFadesAndCountsOnceThenLeavesFreeingItsLot) {
  Druid();
  SetRow(ObjectKind::SpiderObstacle, {.people = 2});
  ASSERT_TRUE(DruidHutAt(700, 560));
  // The goal wants 2 while only one spider is here, so a wrong second count would show as 2
  // instead of being hidden by a full goal.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::DriveAwaySpider, 2);
  auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
  // The lot lies at (610, 320), under the spider placed at (600, 300) afterwards, and is added by
  // hand instead of through Place.
  Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &Record(*lotTemplate, 610, 320));
  level->AddObject(lot);
  const Handle<SpiderObstacle> spider = Spider(600, 300);
  EXPECT_EQ(lot->available, 0) << "the spider covers the lot";
  ASSERT_TRUE(spider->goalItem);

  spider->OnPress({}, 0);
  // Two druids are needed, but they share one job, which is either waiting or in progress.
  ASSERT_EQ(level->druidTasks->queue.Count() + level->druidTasks->inProgress.Count(), 1);
  ASSERT_GT(TickUntil([&] { return spider->workProgress > 0.0f; }, Steps(20.0f)), 0);
  int32_t castSteps = 0;
  // Goes step by step through the cast, and the limit on the steps ends the loop if the fade never
  // gets to 1.
  while (spider->fade < 1.0f && castSteps < Steps(20.0f)) {
    EXPECT_FALSE(spider->interactive || spider->acceptsInput) << "no clicks while the spell runs";
    const std::vector<int32_t> alphas = DrawnAlphas(*spider);
    ASSERT_EQ(alphas.size(), 1u);
    // The alpha falls with the square root of what is left, slowly at first and fast at the end: a
    // fade of 0.75 leaves sqrt(0.25) = 0.5, so 127. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(alphas[0], std::trunc(std::sqrt(1.0f - spider->fade) * 255.0f), 1.0);
    Tick();
    ++castSteps;
  }
  ASSERT_EQ(spider->fade, 1.0f);
  EXPECT_FALSE(BodyBlocked(*spider)) << "the road opens in the step the cast ends";
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(spider->goalItem) << "it let the goal go";
  // Long enough for the second druid to finish too, and for the faded spider to leave the level.
  Tick(Steps(5.0f));
  EXPECT_EQ(goal->Progress(), 1) << "the second druid's cast counts nothing";
  EXPECT_FALSE(OnTheLevel(*spider));
  EXPECT_EQ(lot->available, 1) << "the lot opens once the spider has left";
}

// ---- The super spiders and their nest.

TEST_F(SpiderTest, ASuperSpiderHidesComesBackWaitsForABusyWorkerPausesWhileItsNestIsOrderedAndStaysAwayOnceItIsCleared) {
  // A wall down column 60 with its one gap where the spider sits (rows 34 to 36).
  std::vector<std::string> rows(kGridRows, std::string(60, '.') + "#");
  // Opens rows 34 to 36 of column 60, the cells at x 600 to 610 and y 340 to 370. It is the only
  // way between the two sides, so a spider in it cuts them apart.
  for (const int32_t open : {34, 35, 36}) rows[open] = "";
  MakeMap(rows);
  Druid();
  const Handle<Game::GoalItem> goal = Goal(GoalKind::RemoveSpiderNest, 1);
  const Handle<SuperSpiderNest> nest = Nest(300, 600, 1);
  // Its body's three cells fill the gap: x 607, y 345 to 365.
  const SecondRef<SpriteAnimation> idle = FindSpriteAnimation("data\\images\\spiders\\superspider\\idle\\sw");
  const Handle<SuperSpider> spider =
      Super(557 - static_cast<int32_t>(idle->boxLeft), 305 - static_cast<int32_t>(idle->boxTop), 1);
  Tick();
  ASSERT_EQ(nest->spiders.Count(), 1);
  for (const int32_t y : {40, 50, 60}) ASSERT_TRUE(BodyBlocked(*spider, {50, y})) << y;

  // The druid's cast hides it; the nest brings it back 2 s later, in the first step below 0.
  spider->OnPress({}, 0);
  ASSERT_EQ(spider->workProgress, 0.0f);
  ASSERT_GT(TickUntil([&] { return spider->IsHidden(); }, Steps(20.0f)), 0);
  EXPECT_FALSE(BodyBlocked(*spider));
  EXPECT_NEAR(spider->respawnTimer, SuperSpider::kRespawnDelay, 2 * kStep);
  const int32_t sounds = Plays("spider_idle");
  const int32_t back = StepsUntilItComesBack(*spider, 4.0f);
  EXPECT_NEAR(back * kStep, 2.0f, 2 * kStep);
  EXPECT_TRUE(BodyBlocked(*spider)) << "its cells block as it starts to come back";
  EXPECT_EQ(Plays("spider_idle"), sounds + 1);
  EXPECT_TRUE(spider->dust->running) << "in a cloud of dust";
  // Appearing comes first and present only once the return is complete; the later steps wait for
  // it before driving the spider away again.
  ASSERT_GT(TickUntil([&] { return spider->present != 0; }, Steps(3.0f)), 0);
  EXPECT_EQ(spider->fade, 0.0f);
  EXPECT_TRUE(spider->interactive);

  // A timer landing exactly on 0 brings it back too.
  spider->OnDrivenAway();
  spider->respawnTimer = 0.0f;
  EXPECT_EQ(StepsUntilItComesBack(*spider, 0.1f), 1);
  ASSERT_GT(TickUntil([&] { return spider->present != 0; }, Steps(3.0f)), 0);

  // A worker at work east of the wall, its way home through the gap: a present spider is never
  // tried (its cells stay blocked); a hidden one waits, tried again every 3 s, until he is home.
  Handle<Game::Worker> walker = Resident();
  // Marked busy by hand, without a job, and put beyond the wall: that is enough for the spider's
  // return to be tested against his way home.
  walker->busy = 1;
  walker->SetPosition({800.0f, 300.0f});
  // Four seconds are more than the 2 s return delay and the 3 s retry, so a test on the present
  // spider would have had time to happen and free its cells.
  Tick(Steps(4.0f));
  EXPECT_TRUE(BodyBlocked(*spider)) << "a present spider is not put through the test";
  spider->OnDrivenAway();
  // Read after OnDrivenAway has set the timer. The timer then only falls until a refusal lifts it
  // back to 3 s, and that jump upwards is what the lambda looks for.
  float last = spider->respawnTimer;
  const auto refused = [&] {  // the timer set back up to 3 s
    const bool up = spider->respawnTimer > last;
    last = spider->respawnTimer;
    return up;
  };
  EXPECT_NEAR(TickUntil(refused, Steps(2.5f)) * kStep, 2.0f, 2 * kStep) << "tried after 2 s, refused";
  EXPECT_FALSE(spider->appearing);
  EXPECT_NEAR(spider->respawnTimer, SuperSpider::kRetryDelay, kStep);
  EXPECT_FALSE(BodyBlocked(*spider)) << "its cells free again";
  EXPECT_NEAR(TickUntil(refused, Steps(3.5f)) * kStep, 3.0f, 2 * kStep) << "tried again 3 s later";
  walker->busy = 0;
  walker->SetPosition({200.0f, 300.0f});
  // The way is clear at once, but the spider looks again only when its running retry timer ends,
  // hence about 3 s.
  EXPECT_NEAR(StepsUntilItComesBack(*spider, 3.5f) * kStep, 3.0f, 2 * kStep) << "back once he is home";
  ASSERT_GT(TickUntil([&] { return spider->present != 0; }, Steps(3.0f)), 0);

  // The nest's order holds the returns; its withdrawal lets them go on.
  spider->OnDrivenAway();
  // With the timer already run out, the nest's order is the only thing left that can hold the
  // spider back.
  spider->respawnTimer = 0.0f;
  nest->OnPress({}, 0);
  ASSERT_EQ(nest->workProgress, 0.0f);
  EXPECT_LT(StepsUntilItComesBack(*spider, 0.5f), 0) << "held while the workers walk to the nest";
  // Shows that the workers had still not begun, so it was the order and not the clearing that held
  // the return.
  ASSERT_EQ(nest->workProgress, 0.0f);
  nest->CancelWork();
  // The timer ran out during the hold, so the first step after the withdrawal brings the spider
  // back.
  EXPECT_EQ(StepsUntilItComesBack(*spider, 0.1f), 1);
  ASSERT_GT(TickUntil([&] { return spider->present != 0; }, Steps(3.0f)), 0);

  // Cleared: the goal counts, its cells free; the present spider stays until cast away, then
  // stays away.
  nest->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return nest->alpha == 0.0f; }, Steps(30.0f)), 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(BodyBlocked(*nest, {40, 40}));
  EXPECT_TRUE(spider->present);
  EXPECT_TRUE(OnTheLevel(*nest)) << "it stays on the screen, invisible";
  // Passes for a nest that draws nothing as well as for one that draws with an alpha of 0.
  for (const int32_t alpha : DrawnAlphas(*nest)) EXPECT_EQ(alpha, 0);
  spider->OnDrivenAway();
  // Six seconds would hold the 2 s delay and a 3 s retry, so a spider still being tried would have
  // returned.
  EXPECT_LT(StepsUntilItComesBack(*spider, 6.0f), 0);
  EXPECT_TRUE(spider->IsHidden());
}

TEST_F(SpiderTest, EachNestReturnsOnlyItsOwnSpidersAndAHiddenSpiderShowsOnlyWhilePointedOut) {
  Druid();
  const Handle<SuperSpiderNest> one = Nest(300, 600, 1), two = Nest(700, 600, 2);
  const Handle<SuperSpider> a = Super(500, 250, 1), b = Super(700, 250, 2);
  Tick();
  ASSERT_EQ(one->spiders.Count(), 1);
  ASSERT_EQ(two->spiders.Count(), 1);
  EXPECT_EQ(one->spiders[0].Get(), a.Get());
  EXPECT_EQ(two->spiders[0].Get(), b.Get());
  two->OnPress({}, 0);  // holds its own returns only
  a->OnDrivenAway();
  b->OnDrivenAway();
  // Within 2.5 s of being hidden, so the order on the second nest did not delay the first nest's
  // spider.
  EXPECT_GT(StepsUntilItComesBack(*a, 2.5f), 0);
  EXPECT_FALSE(b->appearing);

  EXPECT_TRUE(DrawnAlphas(*b).empty()) << "hidden";
  // A pulse1 of 0 or more draws the spider although it is hidden, and -1 ends that; the spider
  // itself stays hidden throughout.
  b->pulse1 = 0.5f;
  EXPECT_EQ(DrawnAlphas(*b).size(), 1u) << "pointed out";
  b->pulse1 = -1.0f;
  EXPECT_TRUE(DrawnAlphas(*b).empty());
  EXPECT_FALSE(a->goalItem) << "a super spider counts for no goal";
}

TEST_F(SpiderTest, ALotUnderTheNestOpensOnlyOnceTheNestIsCleared) {
  Druid();
  auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
  Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &Record(*lotTemplate, 610, 320));
  level->AddObject(lot);
  const Handle<SuperSpiderNest> nest = Nest(600, 300, 1);
  Tick();
  EXPECT_EQ(lot->available, 0);
  EXPECT_TRUE(BodyBlocked(*nest, {40, 40}));
  nest->OnPress({}, 0);
  // An alpha below 1 tells that the clearing has begun, for the nest fades as the work goes on.
  // The lot must stay closed until the fade has reached 0.
  ASSERT_GT(TickUntil([&] { return nest->alpha < 1.0f; }, Steps(20.0f)), 0);
  EXPECT_FALSE(nest->interactive || nest->highlightsOnHover) << "no clicks while the workers clear it";
  EXPECT_EQ(lot->available, 0) << "still covered while cleared";
  ASSERT_GT(TickUntil([&] { return nest->alpha == 0.0f; }, Steps(20.0f)), 0);
  EXPECT_EQ(lot->available, 1);
}

// ---- Bad data.

TEST_F(SpiderTest, ASpiderWithoutANestANestOfAHundredSpidersAndASpiderOffTheGridPlayOn) {
  Druid();
  const Handle<SuperSpider> orphan = Super(500, 250, 7);
  orphan->OnDrivenAway();
  EXPECT_LT(StepsUntilItComesBack(*orphan, 4.0f), 0) << "no nest of its order: hidden for good";

  const Handle<SuperSpiderNest> nest = Nest(300, 600, 3);
  std::vector<Handle<SuperSpider>> crowd;
  // Ten to a row, 80 apart, with the rows 40 apart: number 57 stands at (660, 300). The bodies
  // overlap, and each must come back in spite of its neighbours.
  for (int32_t i = 0; i < 100; ++i) crowd.push_back(Super(100 + (i % 10) * 80, 100 + (i / 10) * 40, 3));
  Tick();
  EXPECT_EQ(nest->spiders.Count(), 100);
  for (const Handle<SuperSpider>& s : crowd) s->OnDrivenAway();
  // One second more than the return delay, so that the whole crowd has had its turn.
  Tick(Steps(3.0f));
  EXPECT_TRUE(std::all_of(crowd.begin(), crowd.end(), [](const Handle<SuperSpider>& s) { return !s->IsHidden(); }));

  const int32_t before = LinesSaying("off the walk grid");
  // Far outside the walk map, so none of its blocked points has a cell. The spider is still made,
  // and its one log line must not be repeated in the steps that follow.
  const Handle<SpiderObstacle> far = Spider(5000, 5000);
  EXPECT_TRUE(far);
  Tick(3);
  EXPECT_EQ(LinesSaying("off the walk grid"), before + 1);
}

TEST_F(SpiderTest, OnALevelWhoseFirstHutHasNoDruidAClickOnEitherSpiderOrdersNothing) {
  const Handle<Game::DruidHut> hut = DruidHutAt(400, 560);
  ASSERT_TRUE(hut);
  // The hut stays but its druid is taken away, so the order finds a hut with nobody to send.
  hut->druid = nullptr;
  const Handle<SpiderObstacle> spider = Spider(500, 250);
  const Handle<SuperSpider> super = Super(650, 250, 1);
  for (Game::MapObject* object : {static_cast<Game::MapObject*>(spider.Get()), static_cast<Game::MapObject*>(super.Get())}) {
    // Goes past the click and calls the order itself, which must leave workProgress at -1 and the
    // druids' queue empty.
    object->OrderWork();
    EXPECT_EQ(object->workProgress, -1.0f);
  }
  Tick(3);
  EXPECT_EQ(level->druidTasks->queue.Count(), 0);
  EXPECT_TRUE(BodyBlocked(*spider));
}

// The same setting on a changed data tree. The picture list is replaced by an empty one, so it
// still loads but names no animation, while the dust and the sound are missing as files.
class SpidersWithoutDataTest : public SpiderTest {
 protected:
  game_test::SampleTree Tree() const override {
    return game_test::SampleKit::FullSample()
        .File("data\\images\\spiders\\spiders.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><animations/>")
        .Without("data\\particles\\build_dust_small.pyro")
        .Without("data\\sounds\\spider_idle.wav");
  }
};

TEST_F(SpidersWithoutDataTest, EachMissingPictureDustOrSoundIsOneLineAndTheSpidersStayDrawingNothing) {
  Druid();
  const Handle<SpiderObstacle> spider = Spider(500, 250);
  const Handle<SuperSpider> super = Super(650, 250, 1);
  const Handle<SuperSpiderNest> nest = Nest(300, 600, 1);
  Tick(Steps(2.0f));
  // The leading "spiders\\" keeps the plain spider's paths from also matching those of the super
  // spider, where "superspider" follows it instead.
  for (const char* picture : {"spiders\\spider\\idle\\sw", "spiders\\spider\\action\\sw", "superspider\\idle\\sw",
                              "superspider\\action\\sw", "superspider\\nest"}) {
    EXPECT_EQ(LinesSaying(picture), 1) << picture;
  }
  EXPECT_EQ(LinesSaying("build_dust_small"), 1);
  // The sound is reported by each spider that wants it, unlike the pictures and the dust, which
  // give one line each.
  EXPECT_EQ(LinesSaying("no sound \"spider_idle\""), 2) << "one for each spider";
  for (Game::GameObject* object : {static_cast<Game::GameObject*>(spider.Get()), static_cast<Game::GameObject*>(super.Get()),
                                   static_cast<Game::GameObject*>(nest.Get())}) {
    EXPECT_TRUE(DrawnAlphas(*object).empty());
  }
  super->OnDrivenAway();
  spider->OnMouseEnter();
  // The return runs on the nest's timer alone, so the spider comes back after 2 s even with no
  // picture, dust or sound to show for it.
  EXPECT_GT(StepsUntilItComesBack(*super, 2.5f), 0);
  Tick(Steps(2.0f));
  EXPECT_TRUE(Game::gGame->levelScreen) << "still on the level";
}

}  // namespace
