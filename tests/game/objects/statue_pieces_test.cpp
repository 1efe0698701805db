// Game::StatueFragment and Game::StonePillar on the sample's first level with its real job queue
// and workers, placed from the sample's templates with their goals set here: the pieces counted at
// delivery, not at the pick-up, from the main building; the first worker's steps alone driving a
// piece two workers carry; the rows by size; the pillar locked until its goal's prerequisites are
// done, repaired in one step of pictures, and its withdrawn repair; the variants refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/objects_info.h"
#include "game/effects/goal_completed_effect.h"
#include "game/objects/statue_fragment.h"
#include "game/objects/stone_pillar.h"
#include "presentation/resource_caches.h"
#include "runtime/error.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;
using Game::StatueFragment;
using Game::StonePillar;

// The order matters: the delivery test takes index i both as the piece's place on the map and as
// the progress expected before its delivery. The ten names match the goal's target of 10.
constexpr const char* kFragments[] = {"Head", "Chest", "LArm", "RArm", "LLeg",
                                      "RLeg", "LPalm", "RPalm", "Belt", "Sword"};

// Callers pass the result on with c_str(), which is fine within one expression, since the
// temporary string lives until that full expression ends.
std::string FragmentTemplate(const char* piece) { return std::string("Objects\\QuestItems\\StatueFragments\\") + piece; }

// Work times are cut to a second or less so that whole jobs fit in a tick loop. The tests read two
// fractions: workProgress is negative with nothing ordered and 0 once ordered, while pickFraction
// or repairFraction tells how far the object itself has changed.
class StatuePiecesTest : public objects_test::ObjectsLevel {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so the wrapper is needed to
  // stop here before rows are written for a level that did not load.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::BigStatueFragment, {.time = 0.5f});
    SetRow(ObjectKind::StatueFragment, {.time = 0.5f});
    SetRow(ObjectKind::StonePillar, {.time = 1.0f, .wood = 10, .stone = 15});
  }
  int32_t Stock(ResourceKind kind) const { return level->Hud()->Counter(kind)->Amount(); }
  Handle<StatueFragment> PutFragment(const char* piece, int32_t x, int32_t y) {
    return PutSample<StatueFragment>(FragmentTemplate(piece).c_str(), x, y);
  }
  // Both halves are needed. pickFraction reaches 1 at the pick-up already, while the piece still
  // holds its goal; it lets go of the goal at the delivery. Use it only for a piece that was given
  // a goal, as without one it would be true from the pick-up.
  bool Delivered(const StatueFragment& piece) const { return piece.pickFraction == 1.0f && !piece.goalItem; }
  // The alpha of each quad the pillar's pictures show with: its own draw, then the first pillar's
  // whole and broken objects.
  std::vector<int32_t> PillarAlphas(StonePillar& pillar) {
    // The pillar's own draw covers the second pillar and yields only the quads really drawn, so
    // one entry comes from it. Broken reads {255, 0, 255} and repaired {255, 255, 0}: the last two
    // swap, and the first stays 255 because one second picture replaces the other.
    std::vector<int32_t> alphas = DrawnAlphas(pillar);
    alphas.push_back(pillar.firstPillar->colour.a);
    alphas.push_back(pillar.firstPillarBroken->colour.a);
    return alphas;
  }
};

TEST_F(StatuePiecesTest, TenPiecesCountAtTheirDeliveryEachOnceFromTheMainBuildingAndStayInvisible) {
  // The goal comes before the pieces, because each piece is expected to hold it with no step run
  // in between.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::CollectStatueFragments, 10);
  std::vector<Handle<StatueFragment>> pieces;
  for (int32_t i = 0; i < 10; ++i) {
    // Two rows of five: piece 7 stands at x = 420 + 2 x 70 = 560, y = 330 + 1 x 90 = 420.
    pieces.push_back(PutFragment(kFragments[i], 420 + (i % 5) * 70, 330 + (i / 5) * 90));
    ASSERT_TRUE(pieces.back()) << kFragments[i];
  }
  for (int32_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(kFragments[i]);
    StatueFragment& piece = *pieces[static_cast<size_t>(i)];
    EXPECT_EQ(piece.acceptsInput, 1) << "takes clicks from the start";
    EXPECT_EQ(piece.goalItem, goal);
    EXPECT_EQ(DrawnAlphas(piece), std::vector<int32_t>{255});
    // A second argument of 0 is the ordering press; the withdrawal tests pass -1 for the right
    // press.
    piece.OnPress({}, 0);
    ASSERT_EQ(piece.workProgress, 0.0f);
    ASSERT_GT(TickUntil([&] { return piece.pickFraction > 0.0f; }), 0);
    EXPECT_EQ(piece.acceptsInput, 0);
    EXPECT_EQ(piece.highlightsOnHover, 0);
    // Set by hand to test the fade at an exact value: (1 - 0.25) x 255 = 191.25, cut to 191. The
    // job is still running and carries the fraction on to 1 afterwards.
    piece.pickFraction = 0.25f;
    EXPECT_EQ(DrawnAlphas(piece), std::vector<int32_t>{191}) << "trunc(0.75 x 255)";
    ASSERT_GT(TickUntil([&] { return piece.pickFraction == 1.0f; }), 0);
    // The i pieces before this one have been delivered, so i is the unchanged count.
    EXPECT_EQ(goal->Progress(), i) << "nothing at the pick-up";
    EXPECT_EQ(piece.variant, StatueFragment::kPickedCells);
    EXPECT_EQ(piece.blocksWay, 0);
    EXPECT_TRUE(DrawnAlphas(piece).empty()) << "invisible once picked";
    ASSERT_GT(TickUntil([&] { return Delivered(piece); }), 0);
    EXPECT_EQ(goal->Progress(), i + 1) << "one at the delivery";
  }
  // A few steps more, so that a late second count of the last piece would show.
  Tick(10);
  EXPECT_EQ(goal->Progress(), 10);
  for (const Handle<StatueFragment>& piece : pieces) {
    EXPECT_TRUE(OnTheLevel(*piece)) << "stays on the level";
    EXPECT_EQ(piece->acceptsInput, 0) << "takes no click";
    EXPECT_EQ(piece->highlightsOnHover, 0);
  }
  const std::vector<Game::GoalCompletedEffect*> effects = OnLevel<Game::GoalCompletedEffect>();
  ASSERT_EQ(effects.size(), 1u);
  ASSERT_TRUE(effects[0]->path);
  // The path's points are whole numbers, so the building's centre is cut to integers before the
  // comparison.
  EXPECT_EQ(effects[0]->path->Points()[0],
            (Game::IntPoint{static_cast<int32_t>(home->x + home->width / 2), static_cast<int32_t>(home->y + home->height / 2)}))
      << "the completed goal flies from the main building";
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(StatuePiecesTest, TwoWorkersPickAndCarryAPieceOnlyTheFirstFadesItAndCounts) {
  // Head takes the big row, so that is the row to change, and it is changed before the piece is
  // ordered. A job for two needs another worker, hence the extra resident.
  SetRow(ObjectKind::BigStatueFragment, {.time = 0.5f, .people = 2});
  Resident();
  const Handle<Game::GoalItem> goal = Goal(GoalKind::CollectStatueFragments, 10);
  Handle<StatueFragment> head = PutFragment("Head", 520, 380);
  ASSERT_TRUE(head);
  head->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // The handle is kept because a job leaves the queue once its workers build, and the workers'
  // steps must still be read after that.
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  // One bit for each worker: worker 0 adds 1 and worker 1 adds 2, so 3 means both were seen in
  // that step. The bits pile up over the ticks, so the two need not be in the step at the same
  // moment.
  int32_t picking = 0, carrying = 0;
  ASSERT_GT(TickUntil([&] {
              for (int32_t k = 0; k < job->assignedWorkers.Count(); ++k) {
                // A worker may have no live step at a given tick, so the pointer is tested before
                // its action is read.
                const Game::Task* step = job->assignedWorkers[k]->LiveStep();
                if (step && step->action == "action") picking |= 1 << k;
                if (step && step->action == "carry") carrying |= 1 << k;
              }
              return carrying == 3;
            }),
            0)
      << "both pick it up and both carry a load";
  EXPECT_EQ(picking, 3);
  ASSERT_GT(TickUntil([&] { return Delivered(*head); }), 0);
  // Time for the second worker to finish his own carrying; if his delivery counted too, the
  // progress would be 2.
  Tick(300);
  EXPECT_EQ(goal->Progress(), 1) << "counted once";
}

TEST_F(StatuePiecesTest, EachPieceTakesTheRowAndTextOfItsSize) {
  // Size does not follow from left and right pairs: LArm is big and RArm is small, so each piece
  // is listed by hand.
  const struct Case {
    const char* piece;
    bool big;
  } cases[] = {{"Head", true},   {"Chest", true},  {"LArm", true},  {"RArm", false}, {"LLeg", true},
               {"RLeg", true},   {"LPalm", false}, {"RPalm", false}, {"Belt", false}, {"Sword", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    Handle<StatueFragment> piece = PutFragment(c.piece, 500, 400);
    ASSERT_TRUE(piece);
    // Addresses are compared, not values: the piece must point into the game's table itself, where
    // both rows could hold equal numbers.
    EXPECT_EQ(piece->objectInfo, &Game::gGame->objectsInfo[c.big ? ObjectKind::BigStatueFragment : ObjectKind::StatueFragment]);
    EXPECT_EQ(piece->infoKey, String(c.big ? "big statue fragment info" : "statue fragment info"));
    // The request is carried out during the next step, which frees the spot for the next piece at
    // the same place.
    piece->removeRequested = 1;
    Tick();
  }
}

TEST_F(StatuePiecesTest, BadPiecesAndPillarsAreRefusedAndAPieceWithNowhereToGoOrdersNothing) {
  // The values just outside the range on both sides: ten pieces are numbered 0 to 9.
  for (const int32_t variant : {-1, 10}) {
    auto& odd = MakeTemplate<Game::StatueFragmentEditor>({.name = "Objects\\OddPiece", .variant = variant});
    EXPECT_THROW(Place<StatueFragment>(odd, 300, 300), GameError) << variant;
  }
  // Likewise for the four pillars, 0 to 3.
  for (const int32_t variant : {-1, 4}) {
    auto& odd = MakeTemplate<Game::StonePillarEditor>({.name = "Objects\\OddPillar", .variant = variant});
    EXPECT_THROW(Place<StonePillar>(odd, 300, 300), GameError) << variant;
  }

  // No pick-up lasts 0 seconds: the piece stays drawn whole until it is picked.
  Handle<StatueFragment> belt = PutFragment("Belt", 520, 380);
  ASSERT_TRUE(belt);
  // Taken straight through the fade, -1 would give 2 x 255 = 510, more than an alpha can hold; the
  // result has to stop at 255.
  belt->pickFraction = -1.0f;
  EXPECT_EQ(DrawnAlphas(*belt), std::vector<int32_t>{255});

  // Without a main building the piece cannot be carried anywhere.
  const Handle<Game::GameObject> building = level->mainBuilding;
  level->mainBuilding = nullptr;
  const int32_t wood = Stock(ResourceKind::Wood);
  // The order is given directly, so the refusal is tested in the ordering itself and not in the
  // handling of a press.
  belt->OrderWork();
  EXPECT_LT(belt->workProgress, 0.0f);
  EXPECT_TRUE(Jobs().queue.IsEmpty()) << "nothing ordered";
  EXPECT_EQ(Stock(ResourceKind::Wood), wood) << "nothing paid";
  ASSERT_TRUE(belt->noPathHint);
  EXPECT_EQ(belt->noPathHint->Open, 1) << "\"no path\"";
  // Put back so that the rest of the fixture's life runs with the building the level loaded.
  level->mainBuilding = building;
}

TEST_F(StatuePiecesTest, APillarIsLockedUntilItsGoalsPrerequisitesAreDoneThenRepairedAtOnce) {
  // A target of 1 lets the single AddProgress below complete it and so unlock the pillar.
  const Handle<Game::GoalItem> fragments = Goal(GoalKind::CollectStatueFragments, 1);
  const Handle<Game::GoalItem> goal = Goal(GoalKind::RepairStonePillar, 1, {GoalKind::CollectStatueFragments});
  Handle<StonePillar> pillar = PutSample<StonePillar>("Objects\\StonePillar_0", 520, 420);
  ASSERT_TRUE(pillar);
  // The first pillar's two pictures are objects of their own in the level's list, unlike the
  // second pillar's, which the pillar draws itself.
  EXPECT_GE(level->objects.IndexOf(Handle<Game::GameObject>(pillar->firstPillar)), 0) << "on the screen beside it";
  EXPECT_GE(level->objects.IndexOf(Handle<Game::GameObject>(pillar->firstPillarBroken)), 0);
  EXPECT_EQ(pillar->firstPillar->layer, -1);
  Tick(3);
  EXPECT_EQ(pillar->acceptsInput, 0);
  EXPECT_EQ(pillar->highlightsOnHover, 0);

  fragments->AddProgress(1, {});
  // Completion is waited for, not read straight after the progress is added; the single step after
  // it is the pillar's chance to notice.
  ASSERT_GT(TickUntil([&] { return fragments->IsCompleted(); }), 0);
  Tick();
  EXPECT_EQ(pillar->acceptsInput, 1) << "the first step after";
  EXPECT_EQ(pillar->highlightsOnHover, 1);

  EXPECT_EQ(PillarAlphas(*pillar), (std::vector<int32_t>{255, 0, 255})) << "a whole picture at 0 is not drawn";
  const int32_t stone = Stock(ResourceKind::Stone);
  pillar->OnPress({}, 0);
  EXPECT_EQ(Stock(ResourceKind::Stone), stone - 15);
  ASSERT_GT(TickUntil([&] { return pillar->dust->running; }), 0) << "the dust from the first step of the work";
  // Gathered into one flag so that a wrong picture fails once and not at every tick. The repair
  // has no steps between: repairFraction stays 0 and then turns 1.
  bool brokenThroughout = true;
  const int32_t ticks = TickUntil([&] {
    if (pillar->repairFraction == 0.0f) {
      brokenThroughout = brokenThroughout && PillarAlphas(*pillar) == std::vector<int32_t>{255, 0, 255};
      EXPECT_EQ(pillar->workProgress, 0.0f) << "the work progress stays at the order's 0";
    }
    return pillar->repairFraction == 1.0f;
  });
  ASSERT_GT(ticks, 0);
  EXPECT_TRUE(brokenThroughout) << "the broken pictures stand through the repair";
  EXPECT_EQ(PillarAlphas(*pillar), (std::vector<int32_t>{255, 255, 0})) << "both whole in the step it ends";
  EXPECT_FALSE(pillar->dust->running);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(pillar->goalItem);
  // Extra steps, in case the pillar unlocked itself again or counted twice after the end.
  Tick(5);
  EXPECT_EQ(pillar->acceptsInput, 0) << "no more clicks";
  EXPECT_EQ(goal->Progress(), 1);
}

TEST_F(StatuePiecesTest, ARepairWithdrawnOnItsWayGivesTheCostBackOnceTheWorkersBuildARightPressLeavesItBe) {
  Goal(GoalKind::CollectStatueFragments, 0);
  const Handle<Game::GoalItem> goal = Goal(GoalKind::RepairStonePillar, 1);
  Handle<StonePillar> pillar = PutSample<StonePillar>("Objects\\StonePillar_1", 700, 200);  // a walk away
  ASSERT_TRUE(pillar);
  Tick();
  ASSERT_EQ(pillar->acceptsInput, 1) << "no prerequisites";
  const int32_t wood = Stock(ResourceKind::Wood), stone = Stock(ResourceKind::Stone);
  // Each run must leave stock, pictures and progress as it found them, since the second run and
  // the final repair compare against the same wood and stone figures.
  const auto cancels = [&](auto withdraw) {
    pillar->OnPress({}, 0);
    EXPECT_EQ(pillar->workProgress, 0.0f);
    EXPECT_EQ(Stock(ResourceKind::Stone), stone - 15);
    withdraw();
    EXPECT_LT(pillar->workProgress, 0.0f);
    EXPECT_EQ(Stock(ResourceKind::Wood), wood);
    EXPECT_EQ(Stock(ResourceKind::Stone), stone);
    Tick();
    EXPECT_EQ(pillar->acceptsInput, 1) << "clickable again on the next step";
    // Long enough for workers who were still coming to have arrived and done the one-second work,
    // had the job survived.
    Tick(400);
    EXPECT_EQ(pillar->repairFraction, 0.0f) << "the withdrawn repair never ends";
    EXPECT_EQ(PillarAlphas(*pillar), (std::vector<int32_t>{255, 0, 255})) << "still broken";
    EXPECT_EQ(goal->Progress(), 0);
  };
  {
    SCOPED_TRACE("withdrawn while it waits for its workers");
    cancels([&] { pillar->CancelWork(); });
  }
  {
    SCOPED_TRACE("a right press while the workers walk");
    cancels([&] {
      // Enough steps for the job to move from waiting to in progress, but too few for the walk to
      // the far pillar to end.
      Tick(20);
      ASSERT_FALSE(Jobs().inProgress.IsEmpty()) << "on their way";
      pillar->OnPress({}, -1);
    });
  }

  // Once the workers build, the job has left the queue: a right press finds nothing to withdraw
  // and the repair ends, paid once and counted once.
  pillar->OnPress({}, 0);
  // Running dust is the sign that the work itself has begun, the point after which a withdrawal no
  // longer applies.
  ASSERT_GT(TickUntil([&] { return pillar->dust->running; }), 0);
  Tick();
  EXPECT_EQ(pillar->acceptsInput, 1) << "under repair it takes the pointer again";
  EXPECT_EQ(pillar->workProgress, 0.0f);
  pillar->OnPress({}, -1);
  EXPECT_EQ(Stock(ResourceKind::Stone), stone - 15);
  ASSERT_GT(TickUntil([&] { return pillar->repairFraction == 1.0f; }), 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_EQ(Stock(ResourceKind::Stone), stone - 15);
}

TEST_F(StatuePiecesTest, TheVariantsPickTheirBrokenPictures) {
  // The picture numbers are not the variant's number: variants 1 and 2 share first picture 1, and
  // variants 0 and 3 share second picture 0.
  const struct Case {
    const char* name;
    const char* first;
    const char* second;
  } cases[] = {
      {"Objects\\StonePillar_0", "pillar_first_broken_0", "pillar_second_broken_0"},
      {"Objects\\StonePillar_1", "pillar_first_broken_1", "pillar_second_broken_1"},
      {"Objects\\StonePillar_2", "pillar_first_broken_1", "pillar_second_broken_2"},
      {"Objects\\StonePillar_3", "pillar_first_broken_2", "pillar_second_broken_0"},
  };
  const String folder("data\\images\\objects\\questitems\\stonepillar\\");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<StonePillar> pillar = PutSample<StonePillar>(c.name, 520, 420);
    ASSERT_TRUE(pillar);
    // Compares pointers, so it relies on a lookup by the same name giving the same animation
    // object.
    EXPECT_EQ(pillar->firstPillarBroken->animation->spriteAnimation.Get(),
              FindSpriteAnimation(folder + String(c.first)).Get());
    EXPECT_EQ(pillar->secondPillarBroken->spriteAnimation.Get(), FindSpriteAnimation(folder + String(c.second)).Get());
    pillar->removeRequested = 1;
    Tick();
    EXPECT_LT(level->objects.IndexOf(Handle<Game::GameObject>(pillar->firstPillar)), 0) << "taken off with it";
    EXPECT_LT(level->objects.IndexOf(Handle<Game::GameObject>(pillar->firstPillarBroken)), 0);
  }
}


// ---- Data the sample lacks.

constexpr const char* kLayout[] = {"Objects\\QuestItems\\StatueFragments\\Head", "Objects\\StonePillar_0"};

// One piece at x = 300 and one pillar at x = 560, far enough apart not to overlap.
std::string Layout() {
  std::string placements;
  int32_t x = 300;
  for (const char* name : kLayout) {
    placements += objects_test::Placement(name, x, 420);
    x += 260;
  }
  return placements;
}

// The parameter interface is mixed in because the base fixture is already a gtest Test;
// TestWithParam would bring in a second one.
class StatuePiecesWithout : public StatuePiecesTest, public testing::WithParamInterface<const char*> {
 protected:
  // The parameter is the one file taken out of the tree, on top of the level with the two
  // placements.
  game_test::SampleTree Tree() const override { return objects_test::SampleWithPlacements(Layout()).Without(GetParam()); }
};

// Without the dust the pillar stands and is repaired with no dust to see; without a picture the
// object that needs it is left out with its line and the rest of the level loads.
TEST_P(StatuePiecesWithout, TheLevelLoadsAndLeavesOutOnlyWhatCannotBeDrawn) {
  const std::string missing = GetParam();
  // The search is case-sensitive and matches the file names: "StonePillar" in the folder does not
  // contain "pillars", only "pillars.xml" does. For the dust file both flags stay false, so both
  // objects must be there.
  const bool pieces = missing.find("fragments") != std::string::npos;
  const bool pillars = missing.find("pillars") != std::string::npos;
  EXPECT_EQ(OnLevel<StatueFragment>().size(), pieces ? 0u : 1u);
  ASSERT_EQ(OnLevel<StonePillar>().size(), pillars ? 0u : 1u);
  EXPECT_FALSE(LogErrors().empty()) << "said in the log";
  if (pillars) return;
  StonePillar& pillar = *OnLevel<StonePillar>()[0];
  const Handle<Game::GoalItem> goal = Goal(GoalKind::RepairStonePillar, 1);
  // The pillar was loaded with the level, before this goal existed, so the goal is handed to it by
  // hand.
  pillar.goalItem = goal;
  Tick();
  pillar.OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return pillar.repairFraction == 1.0f; }), 0);
  EXPECT_EQ(goal->Progress(), 1);
  Tick(5);
  // One quad: the broken picture is gone, and missing dust adds none. The first pillar is not
  // counted, being drawn by its own objects.
  EXPECT_EQ(Drawn([&] { pillar.Draw(*g_quadBatcher); }).size(), 1u) << "the whole second pillar";
}

INSTANTIATE_TEST_SUITE_P(Data, StatuePiecesWithout,
                         testing::Values("Data\\particles\\build_dust.pyro",
                                         "Data\\images\\objects\\questitems\\fragmentsofstatue\\fragments.xml",
                                         "Data\\images\\objects\\questitems\\StonePillar\\pillars.xml"));

}  // namespace
