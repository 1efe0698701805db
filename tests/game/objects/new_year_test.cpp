// The new-year objects of game/objects/ on the sample's first level with its real job queue and
// workers: the box of decorations (it shows with its goal's prerequisites, attaches to the nearer
// lot's building, also one finished later, decorates it in its pick, carry and decorate steps, and
// its withdrawals) and the Christmas tree (three paid jobs, its goal after the third, its lights, its
// red pass and its sway). The level's own record asks for no Christmas decorations, so only the
// box decorates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/human.h"
#include "game/actors/task.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/buildings/build_place.h"
#include "game/buildings/house.h"
#include "game/level/goal_item.h"
#include "game/objects/box_with_decorations.h"
#include "data/metadata/metadata.h"
#include "game/objects/christmas_tree.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;

constexpr int32_t kHouse1 = 1;  // a lot's start building: the first house, standing
constexpr int32_t kHouse5 = 5;  // the fifth, which has no decorations picture
constexpr int32_t kFree = 0;

// Fixture for the box of decorations. DecorateGoal declares the goals, OpenTheGoal completes the
// prerequisite, and ReadyBox joins both with a lot and a box, returning once the box takes clicks.
// The tests then press the box and tick the level, reading progress from the box, its building,
// the lot and the goal. The goal handle is shared state, so DecorateGoal has to run before
// anything reads it.
class NewYearLevel : public objects_test::ObjectsLevel {
 protected:
  // LevelWorkSpeed is global and one test doubles it, so it goes back to 1 here for whatever test
  // runs next. The goal handle is let go before the base class takes the level down.
  void TearDown() override {
    Game::LevelWorkSpeed = 1.0f;
    decorate = nullptr;
    ObjectsLevel::TearDown();
  }
  // A lot at (x, y) with the record's start building; the fixture keeps its record.
  Handle<Game::BuildPlace> Lot(int32_t x, int32_t y, int32_t building) {
    // The template is fetched or created once under its name, so lots share it; what differs per
    // lot, its position and start building, sits in the record.
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    Game::GameObjectEditor& record = Record(*lotTemplate, x, y);
    record.Building = building;
    Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &record);
    level->AddObject(lot);
    level->RegisterObject(lot);
    level->RefreshMap();
    return lot;
  }
  // The building standing on the lot.
  Handle<Game::BuildingObject> On(const Game::BuildPlace& lot) {
    for (Game::BuildingObject* building : OnLevel<Game::BuildingObject>()) {
      if (building->buildPlace.Get() == static_cast<const Game::MapObject*>(&lot)) {
        return Handle<Game::BuildingObject>::FromIndexCounted(building->selfIndex);
      }
    }
    return {};
  }
  // The goal "decorate building", open once "talk santa" is done.
  void DecorateGoal() {
    // The prerequisite is declared first, and one step of progress completes it; until then the
    // decorating goal stays closed.
    Goal(GoalKind::TalkSanta, 1);
    decorate = Goal(GoalKind::DecorateBuilding, 1, {GoalKind::TalkSanta});
  }
  // Needs DecorateGoal to have run, since it looks the prerequisite up by kind. An ASSERT failing
  // in here leaves only this helper, so the calling test carries on.
  void OpenTheGoal() {
    const Handle<Game::GoalItem> talk = Game::GoalsPanel::OfLevel()->GoalOfKind(GoalKind::TalkSanta);
    talk->AddProgress(1, {});
    ASSERT_GT(TickUntil([&] { return talk->IsCompleted(); }), 0);
  }
  Handle<Game::BoxWithDecorations> Box(int32_t x = 500, int32_t y = 420) {
    auto& kind = MakeTemplate<Game::BoxWithDecorationsEditor>(
        {.enterPoints = {{-30, 0, 2}}, .blocked = {{}, {{0, 0}, {10, 0}}}, .name = "Objects\\QuestItems\\BoxWithDecorations"});
    Handle<Game::BoxWithDecorations> box = Place<Game::BoxWithDecorations>(kind, x, y);
    EXPECT_TRUE(box);
    return box;
  }
  // The box shown and clickable, its goal open, beside a standing house on a lot.
  Handle<Game::BoxWithDecorations> ReadyBox(Handle<Game::BuildPlace>& lot, int32_t house = kHouse1) {
    DecorateGoal();
    lot = Lot(560, 300, house);
    Handle<Game::BoxWithDecorations> box = Box();
    OpenTheGoal();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // helper returns a handle. Being interactive covers several conditions at once: goal open, box
    // faded in far enough, building attached and idle.
    EXPECT_GT(TickUntil([&] { return box->interactive != 0; }, 200), 0);
    return box;
  }
  Handle<Game::GoalItem> decorate;
};

TEST_F(NewYearLevel, TheBoxShowsWithItsGoalAndAttachesToTheNearerLotsBuildingAlsoOneFinishedLater) {
  DecorateGoal();
  // The box stands at (500, 420). This lot is 340 across and 140 down from it, about 368 away; the
  // next is 60 across and 120 up, about 134. The farther one has the house and the nearer is
  // empty, so attaching by building instead of by distance would show.
  const Handle<Game::BuildPlace> far = Lot(160, 560, kHouse1);
  const Handle<Game::BuildPlace> near = Lot(560, 300, kFree);
  const Handle<Game::BoxWithDecorations> box = Box();
  // Counted with the box already placed but still hidden, so any later growth comes from its being
  // shown and not from its being placed.
  const int32_t cells = BlockedCells();
  Tick(30);
  EXPECT_EQ(box->shown, 0) << "hidden before its goal's prerequisites";
  EXPECT_EQ(box->alpha, 0.0f);
  EXPECT_EQ(box->buildPlace.Get(), near.Get());
  EXPECT_FALSE(box->building) << "not the far lot's house";

  OpenTheGoal();
  Tick(2);
  EXPECT_EQ(box->shown, 1);
  EXPECT_GT(BlockedCells(), cells) << "it blocks its cells once shown";
  Tick(60);
  EXPECT_EQ(box->alpha, 1.0f);
  EXPECT_EQ(box->interactive, 0) << "no building to decorate yet";

  Handle<Game::House> house = Game::House::Make(0);
  ASSERT_TRUE(near->PlaceBuilding(house));
  // Both conditions are needed: the house must be fully built and also idle, which a negative
  // workProgress stands for. The single tick afterwards gives the box an update in which to notice
  // the finished building.
  ASSERT_GT(TickUntil([&] { return house->buildProgress == 1.0f && house->workProgress < 0.0f; }), 0);
  Tick();
  EXPECT_EQ(box->building.Get(), static_cast<Game::BuildingObject*>(house.Get()));
  EXPECT_EQ(box->interactive, 1);
}

TEST_F(NewYearLevel, TheBoxTakesClicksAboveThreeQuartersAndOnlyWhileItsBuildingIsIdle) {
  Handle<Game::BuildPlace> lot;
  const Handle<Game::BoxWithDecorations> box = ReadyBox(lot);
  struct Case {
    float alpha;
    float buildingWork;
    uint8_t clickable;
  };
  // The limit is strict: 0.75, which a float holds exactly, is refused and 0.76 accepted. The last
  // two cases keep the box fully opaque and vary the building instead; a workProgress of 0 already
  // counts as busy, so merely ordered work blocks clicks too.
  for (const Case c : {Case{0.7f, -1.0f, 0}, Case{0.75f, -1.0f, 0}, Case{0.76f, -1.0f, 1}, Case{1.0f, 0.3f, 0},
                       Case{1.0f, 0.0f, 0}}) {
    SCOPED_TRACE(testing::Message() << c.alpha << " " << c.buildingWork);
    // With the fade stopped, the alpha set on the next line is still the one in force when the
    // tick evaluates it.
    box->fadeSpeed = 0.0f;
    box->alpha = c.alpha;
    box->building->workProgress = c.buildingWork;
    Tick();
    EXPECT_EQ(box->interactive, c.clickable);
  }
  // The last case leaves the building at 0, as if work were ordered with no job behind it; this
  // returns it to idle.
  box->building->workProgress = -1.0f;
}

TEST_F(NewYearLevel, ItsWorkersPickCarryAndDecorateTheHouseAndTheGoalCountsOnce) {
  // The time is split one third to picking and two thirds to decorating: 0.6 gives the 0.2 and 0.4
  // checked below.
  SetRow(ObjectKind::BoxWithDecorations, {.time = 0.6f, .wood = 3});
  Handle<Game::BuildPlace> lot;
  const Handle<Game::BoxWithDecorations> box = ReadyBox(lot);
  const Handle<Game::BuildingObject> house = box->building;
  ASSERT_TRUE(house);
  const int32_t wood = Stock(ResourceKind::Wood);
  const int32_t shownCells = BlockedCells();
  // Set before the press. The durations expected below are still the plain shares of 0.6, so the
  // bonus is not folded into them; the steps carry it through workStep.
  Game::LevelWorkSpeed = 2.0f;
  // A second argument of 0 places the order, and -1, used in the withdrawal test, takes it back.
  // The order charges the wood at once, before a worker has arrived.
  box->OnPress({}, 0);
  ASSERT_EQ(box->workProgress, 0.0f);
  EXPECT_EQ(house->workProgress, 0.0f) << "the house counts as ordered";
  EXPECT_EQ(Stock(ResourceKind::Wood), wood - 3);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // A plain reference into the queued job, so it is read here before any tick can move the job on.
  const Game::Task& chain = *Jobs().queue[0]->followUpTasks[0];
  ASSERT_EQ(chain.steps.Count(), 3) << "pick, carry, decorate";
  EXPECT_FLOAT_EQ(chain.steps[0]->duration, 0.2f);
  EXPECT_EQ(chain.steps[1]->action, "carry");
  EXPECT_EQ(chain.steps[1]->target.Get(), static_cast<Game::MapObject*>(house.Get()));
  EXPECT_FLOAT_EQ(chain.steps[2]->duration, 0.4f);
  EXPECT_EQ(chain.steps[0]->workStep, 1) << "both shortened by the work-speed bonus";
  EXPECT_EQ(chain.steps[2]->workStep, 1);

  // The box's workProgress acts as a state: -1 idle, 0 ordered, 0.5 once picking has begun.
  ASSERT_GT(TickUntil([&] { return box->workProgress == 0.5f; }), 0);
  ASSERT_GT(TickUntil([&] { return box->pickFraction == 1.0f; }), 0);
  EXPECT_LT(BlockedCells(), shownCells) << "the emptied box frees its cells";
  bool hiddenInside = false;
  ASSERT_GT(TickUntil([&] {
              // Being inside lasts only part of the job, so it is sampled on each tick and kept
              // with |=. The decoration factor must be above zero too, or a worker who is indoors
              // for another reason would count.
              for (Game::Human* worker : OnLevel<Game::Human>()) hiddenInside |= worker->outside == 0 && lot->decorationFactor > 0.0f;
              return decorate->Progress() == 1;
            }),
            0);
  EXPECT_TRUE(hiddenInside) << "the worker decorates from inside";
  EXPECT_EQ(lot->decorationFactor, 1.0f);
  EXPECT_EQ(house->workProgress, -1.0f);
  Tick(30);
  EXPECT_EQ(box->alpha, 0.0f);
  EXPECT_EQ(box->interactive, 0);
  // A long wait after the fade, to catch a goal counted twice or a box that returns while its goal
  // stays open to it.
  Tick(300);
  EXPECT_EQ(decorate->Progress(), 1);
  EXPECT_EQ(box->shown, 0) << "it never shows again";
}

TEST_F(NewYearLevel, TwoDecoratingWorkersBothGoInAndComeOutAndTheFinishRunsOnce) {
  SetRow(ObjectKind::BoxWithDecorations, {.time = 1.2f, .people = 2});
  Resident();
  Handle<Game::BuildPlace> lot;
  const Handle<Game::BoxWithDecorations> box = ReadyBox(lot);
  const int32_t finishes = Plays("work_finish");
  box->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // Held by handle, so the job can still be read after it leaves the queue. The two workers are
  // copied out below for the same reason: they are checked after the work has finished.
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  ASSERT_GT(TickUntil([&] { return job->assignedWorkers.Count() == 2; }), 0);
  const Handle<Game::Human> a = job->assignedWorkers[0], b = job->assignedWorkers[1];
  bool bothInside = false;
  // Both must be inside during the same tick; collecting one flag per worker would also pass if
  // they took turns.
  ASSERT_GT(TickUntil([&] {
              bothInside |= a->outside == 0 && b->outside == 0 && lot->decorationFactor > 0.0f;
              return box->finished != 0;
            }),
            0);
  EXPECT_TRUE(bothInside);
  EXPECT_GT(TickUntil([&] { return a->outside == 1 && b->outside == 1; }, 120), 0) << "each comes out of its step";
  EXPECT_EQ(decorate->Progress(), 1);
  // The difference from the count taken before the press is what matters, since the sound may have
  // played earlier. The check is an upper bound: two finishes fail it, while none passes.
  EXPECT_LE(Plays("work_finish") - finishes, 1);
}

TEST_F(NewYearLevel, WithdrawalsBeforeThePickRefundAndFreeTheHouseAfterItNothing) {
  SetRow(ObjectKind::BoxWithDecorations, {.time = 3.0f, .wood = 3});
  Handle<Game::BuildPlace> lot;
  const Handle<Game::BoxWithDecorations> box = ReadyBox(lot);
  const Handle<Game::BuildingObject> house = box->building;
  const int32_t wood = Stock(ResourceKind::Wood);

  box->OnPress({}, 0);
  // Withdrawn with no tick in between, so the order is still at 0 and the full price of 3 wood
  // comes back.
  box->OnPress({}, -1);
  EXPECT_EQ(box->workProgress, -1.0f);
  EXPECT_EQ(house->workProgress, -1.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), wood);
  EXPECT_TRUE(Jobs().queue.IsEmpty());

  // Work cancelled on the house (a right press on it) withdraws the box's pending order.
  box->OnPress({}, 0);
  ASSERT_EQ(house->workProgress, 0.0f);
  house->OnPress({}, -1);
  EXPECT_EQ(box->workProgress, -1.0f);
  EXPECT_EQ(house->workProgress, -1.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), wood);

  box->OnPress({}, 0);
  // From here on the order can no longer be withdrawn: neither press below changes the state, the
  // wood stays spent, and the job runs through to the goal.
  ASSERT_GT(TickUntil([&] { return box->workProgress == 0.5f; }), 0);
  box->OnPress({}, -1);
  EXPECT_EQ(box->workProgress, 0.5f) << "picking has started";
  house->OnPress({}, -1);
  EXPECT_EQ(box->workProgress, 0.5f) << "a right press on the house leaves the job under way too";
  EXPECT_EQ(Stock(ResourceKind::Wood), wood - 3);
  ASSERT_GT(TickUntil([&] { return decorate->Progress() == 1; }), 0);

  // Demolition has to undo both links: the box drops its handle on the house, and the lot loses
  // the decoration the finished job gave it.
  house->OnDemolished();
  EXPECT_FALSE(box->building);
  EXPECT_EQ(lot->decorationFactor, 0.0f) << "the lot back to the level's value";
}

TEST_F(NewYearLevel, ABoxWithoutALotNeverTakesClicksAndAHouseWithoutDecorationsStillCounts) {
  DecorateGoal();
  const Handle<Game::BoxWithDecorations> lonely = Box();
  // The goal is opened so that the missing lot is the only thing left to keep this box from taking
  // clicks.
  OpenTheGoal();
  Tick(90);
  EXPECT_EQ(lonely->shown, 1);
  EXPECT_FALSE(lonely->buildPlace);
  EXPECT_EQ(lonely->interactive, 0);
  EXPECT_TRUE(LogErrors().empty());
  // Removed before the lot below is placed; both boxes use the same default position, and this one
  // could otherwise attach to that lot as well.
  level->RemoveObject(Handle<Game::GameObject>(lonely));

  SetRow(ObjectKind::BoxWithDecorations, {.time = 0.3f});
  const Handle<Game::BuildPlace> lot = Lot(560, 300, kHouse5);
  const Handle<Game::BoxWithDecorations> box = Box();
  ASSERT_GT(TickUntil([&] { return box->interactive != 0; }, 200), 0);
  // Guards the premise: if this house had a picture, the rest would pass without testing the case
  // it is meant for.
  ASSERT_FALSE(box->building->decorations) << "the fifth house has no decorations picture";
  box->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return decorate->Progress() == 1; }), 0);
  EXPECT_EQ(lot->decorationFactor, 1.0f);
}

// ---- The Christmas tree.

class ChristmasTreeLevel : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    // A fatal failure in the base SetUp returns only from that function; the wrapper stops this
    // one as well, before it uses a level that was not set up.
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // The prices 1, 2 and 4 differ per stage, so charging the wrong row shows in the stock. The 50
    // belongs to the decorated stage, which should never be charged.
    SetRow(ObjectKind::ChristmasTree0, {.time = 0.3f, .wood = 1});
    SetRow(ObjectKind::ChristmasTree1, {.time = 0.3f, .wood = 2});
    SetRow(ObjectKind::ChristmasTree2, {.time = 0.3f, .wood = 4});
    SetRow(ObjectKind::ChristmasTree3, {.time = 0.3f, .wood = 50});
    Goal(GoalKind::TalkSanta, 1);
    decorated = Goal(GoalKind::DecorateChristmasTree, 1, {GoalKind::TalkSanta});
    auto& kind = MakeTemplate<Game::ChristmasTreeEditor>({.enterPoints = {{-20, 0, 2}}, .name = "Objects\\ChristmasTree"});
    tree = Place<Game::ChristmasTree>(kind, 500, 420);
    ASSERT_TRUE(tree);
  }
  void TearDown() override {
    decorated = nullptr;
    tree = nullptr;
    ObjectsLevel::TearDown();
  }
  Handle<Game::GoalItem> decorated;
  Handle<Game::ChristmasTree> tree;
};

TEST_F(ChristmasTreeLevel, ThreePaidJobsDecorateItAndOnlyTheThirdCountsTheGoal) {
  Tick(30);
  EXPECT_EQ(tree->acceptsInput, 0) << "stage 0 waits for the goal's prerequisites";
  const Handle<Game::GoalItem> talk = Game::GoalsPanel::OfLevel()->GoalOfKind(GoalKind::TalkSanta);
  talk->AddProgress(1, {});
  ASSERT_GT(TickUntil([&] { return talk->IsCompleted(); }), 0);
  Tick();
  int32_t wood = Stock(ResourceKind::Wood);
  for (int32_t stage = 0; stage < Game::ChristmasTree::kDecorated; ++stage) {
    SCOPED_TRACE(stage);
    ASSERT_EQ(tree->acceptsInput, 1);
    tree->OnPress({}, 0);
    ASSERT_EQ(tree->workProgress, 0.0f);
    // 1 << stage gives 1, 2 and 4, matching the rows from SetUp. The stock is read again after
    // each check, so each stage is compared with its own start.
    EXPECT_EQ(Stock(ResourceKind::Wood), wood - (1 << stage)) << "the stage's own row";
    wood = Stock(ResourceKind::Wood);
    ASSERT_GT(TickUntil([&] { return tree->stage == stage + 1; }), 0);
    EXPECT_EQ(decorated->Progress(), stage == 2 ? 1 : 0);
    Tick();
  }
  EXPECT_EQ(tree->acceptsInput, 0);
  // Called directly rather than through a press, so the refusal is shown to lie in the ordering
  // itself and not only in acceptsInput.
  tree->OrderWork();
  EXPECT_EQ(Stock(ResourceKind::Wood), wood) << "decorated, it orders nothing";
}

TEST_F(ChristmasTreeLevel, LaterStagesTakeClicksWhateverTheGoal) {
  // The stage is set by hand while the prerequisite goal is still unfinished, a combination the
  // normal order of play would not reach.
  tree->stage = 1;
  tree->interactive = 1;
  Tick(10);
  EXPECT_EQ(tree->acceptsInput, 1) << "stage 1 keeps its clicks with the goal's prerequisites open";
}

TEST_F(ChristmasTreeLevel, LightsTwinkleAdditivelyFromTheSecondStageAndTheMaterialIsPutBack) {
  ASSERT_TRUE(tree->light) << "the sample's record names its light";
  const auto additive = [](const std::vector<game_test::DrawLog::Quad>& quads) {
    int32_t count = 0;
    for (const auto& quad : quads) count += quad.material == &Game::kAdditiveMaterial ? 1 : 0;
    return count;
  };
  const int32_t points = tree->lights->CountLightList();
  // At least two lights are needed, because LightAlpha is asked for the second one below.
  ASSERT_GT(points, 1);
  for (int32_t stage = 0; stage <= 3; ++stage) {
    SCOPED_TRACE(stage);
    tree->stage = stage;
    for (const float clock : {0.0f, 0.4f, 1.3f}) {
      tree->twinkleClock = clock;
      const std::vector<game_test::DrawLog::Quad> quads = Drawn([&] { tree->Draw(*g_quadBatcher); });
      const int32_t lights = additive(quads);
      EXPECT_EQ(lights > 0, stage >= 2);
      for (const auto& quad : quads) {
        if (quad.material == &Game::kAdditiveMaterial) {
          // The brightest a light can get: sine 1 gives 0.75 * 255 = 191.25, cut to 191.
          EXPECT_LE(quad.colour.a, 191);
        }
      }
      EXPECT_EQ(g_quadBatcher->material, nullptr) << "the previous material again";
    }
  }
  tree->twinkleClock = 0.0f;
  // With the clock at 0 the first light has sine 0: 0.5 * 0.75 * 255 = 95.6, cut to 95. The second
  // has sin(1), about 0.84, which gives 176.
  EXPECT_EQ(tree->LightAlpha(0), static_cast<uint8_t>((std::sin(0.0f) + 1.0f) * 0.5f * 0.75f * 255.0f));
  EXPECT_EQ(tree->LightAlpha(1), static_cast<uint8_t>((std::sin(1.0f) + 1.0f) * 0.5f * 0.75f * 255.0f))
      << "neighbours a radian apart";
}

TEST_F(ChristmasTreeLevel, TheCrownsSwaySidewaysAndTheRedPassLeavesTheTrunkOut) {
  tree->stage = 3;
  tree->light = nullptr;  // the six pictures alone, one quad each, in their order
  enum Part { kTrunk, kCrownUp, kDecorationUp, kCrownDown, kDecorationDown, kStar, kParts };
  tree->swayClock = 0.0f;
  const std::vector<game_test::DrawLog::Quad> still = Drawn([&] { tree->Draw(*g_quadBatcher); });
  tree->swayClock = 1.0f;
  const std::vector<game_test::DrawLog::Quad> swayed = Drawn([&] { tree->Draw(*g_quadBatcher); });
  ASSERT_EQ(still.size(), static_cast<size_t>(kParts));
  ASSERT_EQ(swayed.size(), static_cast<size_t>(kParts));
  const float s = std::sin(1.0f);
  // At clock 0 the sine is 0, so the first drawing is the rest position. At 1 the upper crown, its
  // decoration and the star move by about 0.84, the lower crown and its decoration by twice that,
  // and the trunk not at all.
  const float shifts[kParts] = {0.0f, s, s, 2.0f * s, 2.0f * s, s};
  for (int32_t part = 0; part < kParts; ++part) {
    EXPECT_NEAR(swayed[part].rect.x - still[part].rect.x, shifts[part], 1e-3f) << part;
  }

  const Color saved = g_quadBatcher->tint;
  g_quadBatcher->tint = Color{255, 0, 0, 255};
  const std::vector<game_test::DrawLog::Quad> red = Drawn([&] { tree->Draw(*g_quadBatcher); });
  // Restored before the ASSERT below, which would otherwise leave the shared batcher tinted if it
  // failed.
  g_quadBatcher->tint = saved;
  ASSERT_EQ(red.size(), static_cast<size_t>(kParts - 1)) << "no trunk in the red pass";
  // With the trunk gone, the first quad is the upper crown. The sway clock is still 1, so it must
  // line up with the swayed drawing and not the still one.
  EXPECT_FLOAT_EQ(red[0].rect.x, swayed[kCrownUp].rect.x);
  EXPECT_EQ(red[0].colour, (Color{255, 255, 255, 255})) << "white, for the pass to tint red";
}

TEST_F(ChristmasTreeLevel, ATreeWhoseRecordNamesNoLightDrawsNoneAndSaysSo) {
  MetadataNative::Animation& record = MetadataNative::gMetadata->Objects.OtherSettings.ChristmasTreeSettings.Light;
  const String path = record.Path;
  record.Path = String("");
  auto& kind = MakeTemplate<Game::ChristmasTreeEditor>({.name = "Objects\\ChristmasTree"});
  const Handle<Game::ChristmasTree> dark = Place<Game::ChristmasTree>(kind, 700, 420);
  // The metadata is global, so the path is changed only while the tree is constructed and put back
  // before the first ASSERT can leave the test.
  record.Path = path;
  ASSERT_TRUE(dark);
  EXPECT_FALSE(dark->light);
  int32_t said = 0;
  for (const std::string& line : LogLines()) said += line.find("names no light") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1);
  // The stage at which a tree with a light would draw it, so the absence of additive quads comes
  // from the missing light alone.
  dark->stage = 3;
  for (const auto& quad : Drawn([&] { dark->Draw(*g_quadBatcher); })) EXPECT_NE(quad.material, &Game::kAdditiveMaterial);
}

}  // namespace
