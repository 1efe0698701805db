// Trees on the sample's first level with its real job queue and workers, made through the factory
// from the sample's templates on an open meadow (the level's own trees taken off): the felling from
// the click to the stump, the fall and its look, the regrowth, the cover of lots and flowers, the
// shadow, the route preview, the red pass, and what refuses a tree.
#include "game/objects/tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/path_object.h"
#include "game/actors/worker.h"
#include "game/app/expirience_manager.h"
#include "game/app/level_services.h"
#include "game/buildings/build_place.h"
#include "game/effects/float_text.h"
#include "game/effects/goal_completed_effect.h"
#include "game/effects/spline.h"
#include "game/objects/quest_flowers.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/random.h"
#include "tests/game/objects/bare_tree.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::ResourceKind;
using people_test::kStep;

// The template's name and the folder of its pictures are separate: the oak draws from tree_1, as
// the pine of the load test draws from tree_2.
constexpr const char* kOak = "Objects\\Trees\\Oak";
constexpr const char* kOakFolder = "data\\images\\objects\\trees\\tree_1\\";

// The box of one of the oak's pictures, from its foot.
Rect OakBox(const char* picture) {
  // The box is measured from the foot, so a quad of a tree standing at x = 500 is expected at 500
  // + boxLeft.
  const SecondRef<SpriteAnimation> sprite = FindSpriteAnimation(String(kOakFolder) + picture);
  return {sprite->boxLeft, sprite->boxTop, sprite->boxWidth, sprite->boxHeight};
}

// The scale and the angle of a turn without shear.
float ScaleOf(const Matrix3& m) { return std::sqrt(m.At(0, 0) * m.At(0, 0) + m.At(0, 1) * m.At(0, 1)); }
// Points are rows multiplied from the left, so the matrix's first row holds the scaled cosine and
// sine of the turn; their length is the scale and their direction the angle.
float AngleOf(const Matrix3& m) { return std::atan2(m.At(0, 1), m.At(0, 0)); }
Point Apply(const Matrix3& m, Point p) {
  // The third row is the shift. It is what lets a turn about the foot leave the foot in place,
  // which the fall test checks with this function.
  return {p.x * m.At(0, 0) + p.y * m.At(1, 0) + m.At(2, 0), p.x * m.At(0, 1) + p.y * m.At(1, 1) + m.At(2, 1)};
}

// What a tree's placement record says of it.
struct Flags {
  bool hidden = false, decor = false;
};

// Fixture for trees placed one at a time on cleared ground. Tests drive a tree by a press with
// real workers and Tick, or set fallProgress, growth or growDelay by hand to look at one moment,
// then read its flags, its blocked cells and the quads it draws.
class TreeTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    // A failed ASSERT leaves only the function it stands in, so without this wrapper the set-up
    // would go on with a level that was not loaded.
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    RemoveTrees();
    // The default row for a felling: three seconds of work and 10 wood. Tests needing another time
    // or number of people set the row again before they place their tree.
    SetRow(ObjectKind::Tree, {.time = 3.0f, .woodProfit = 10});
    oak = Game::GetOrCreateEditor<Game::TreeEditor>(kOak);
    ASSERT_NE(oak, nullptr);
  }

  // An oak of the sample's template with its foot at (x, y), stepped once (the flags of a press).
  Handle<Game::Tree> Oak(int32_t x, int32_t y, Flags flags = {}, Game::ObjectEditor* kind = nullptr) {
    Game::GameObjectEditor& record = Record(kind ? *kind : *oak, x, y);
    // Written before Place, because a hidden tree must already start felled when it is made.
    record.hidden = flags.hidden;
    record.decor = flags.decor;
    Handle<Game::Tree> made = Place<Game::Tree>(record);
    EXPECT_TRUE(made);
    Tick();
    return made;
  }
  bool Blocked(const Game::GameObject& object, Game::IntPoint point) const {
    GridCellPos cell;
    // A point with no cell to look up counts as not blocked. The cells lie row after row, so row
    // 2, column 3 is entry 2 * kGridColumns + 3.
    if (!Game::LevelMap::BlockedCellOf(object, point, cell)) return false;
    return (level->levelMap->cellFlags[cell.row * kGridColumns + cell.column] & kCellBlocked) != 0;
  }
  // The quads the tree draws now, with the batcher's tint.
  std::vector<game_test::DrawLog::Quad> Drawn(Game::Tree& tree, Color tint = {255, 255, 255, 255}) {
    // The log keeps every quad drawn so far, so only those after this count belong to the call. An
    // index is kept, not an iterator, because the log may move its storage as it grows.
    const size_t before = Draws().Quads().size();
    const Color kept = g_quadBatcher->tint;
    g_quadBatcher->tint = tint;
    tree.Draw(*g_quadBatcher);
    // The batcher is shared, so its tint is put back before anything else draws with it.
    g_quadBatcher->tint = kept;
    return {Draws().Quads().begin() + static_cast<std::ptrdiff_t>(before), Draws().Quads().end()};
  }
  int32_t MarksSaying(const char16_t* text) const {
    int32_t n = 0;
    for (Game::FloatText* mark : OnLevel<Game::FloatText>()) n += people_test::MarkText(*mark) == text ? 1 : 0;
    return n;
  }

  Game::TreeEditor* oak = nullptr;
};

// ---- Felling.

TEST_F(TreeTest, TheFirstWorkersAxeFellsItWhichPaysCountsAndLeavesTheStumpWhateverEndsFirst) {
  // The sample's three seconds: the axe ends a second into the fall; nine: the fall ends first.
  for (const float seconds : {3.0f, 9.0f}) {
    SCOPED_TRACE(seconds);
    SetRow(ObjectKind::Tree, {.time = seconds, .woodProfit = 10});
    Goal(Game::GoalKind::Stone, 1000);  // an open goal more: the level plays on
    Handle<Game::Tree> tree = Oak(500, 400);
    const Handle<Game::GoalItem> goal = Goal(Game::GoalKind::Tree, 1);
    goal->ResetProgress();
    Game::LevelResourceGain = 2.0f;  // the resources bonus
    const int32_t wood = Stock(ResourceKind::Wood);
    const int32_t experience = Game::gGame->experience->levelTotal;
    const int32_t falls = Plays("tree_fall");
    tree->OnPress({}, 0);
    ASSERT_EQ(Jobs().queue.Count(), 1);

    // Two thirds of the work done, the fall starts; the tree takes no clicks from the first blow.
    ASSERT_GT(TickUntil([&] { return tree->fallProgress > 0.0f; }), 0);
    // Each step adds kStep / seconds to the work, and the fall begins on the first step at or past
    // kFallStart, so the progress can be beyond it by one step's share at most.
    EXPECT_GE(tree->workProgress, Game::Tree::kFallStart);
    EXPECT_LT(tree->workProgress, Game::Tree::kFallStart + kStep / seconds + 1e-4f);
    // Three flags added up: a sum of 0 says in one check that none of them is set.
    EXPECT_EQ(tree->acceptsInput + tree->interactive + tree->highlightsOnHover, 0);
    int32_t felledAt = -1, fellAt = -1;
    // The two ends are noted separately, since either can come first. Work progress falling below
    // 0 marks the end of the axe, and a cleared standing marks the end of the fall.
    for (int32_t step = 1; step < 2000 && (felledAt < 0 || fellAt < 0); ++step) {
      Tick();
      if (felledAt < 0 && tree->workProgress < 0.0f) felledAt = step;
      if (fellAt < 0 && !tree->standing) fellAt = step;
    }
    ASSERT_GT(felledAt, 0);
    ASSERT_GT(fellAt, 0);
    // A third of the work is left when the fall starts. Of three seconds that is one, shorter than
    // the fall's two, so the axe ends first; of nine it is three, so the fall does.
    EXPECT_EQ(felledAt < fellAt, seconds == 3.0f) << "the axe's end and the fall's end, independently";
    EXPECT_NEAR(static_cast<float>(fellAt) * kStep, 2.0f, 1.5f * kStep) << "the fall lasts two seconds";

    // Felled: paid through the worker, counted, sounded; the stump's cell alone blocks.
    EXPECT_EQ(Stock(ResourceKind::Wood), wood + 20) << "the profit times the bonus";
    EXPECT_GE(MarksSaying(u"+20"), 1) << "over the worker";
    // Once, beside the goal's own points once its sparks have arrived.
    const int32_t goalPoints = goal->confirmed ? Game::gGame->experience->PointsOf("event_goal_completed") : 0;
    EXPECT_EQ(Game::gGame->experience->levelTotal,
              experience + Game::gGame->experience->PointsOf(Game::Tree::kExperience) + goalPoints);
    // Without this, a missing experience entry worth 0 would let the comparison above pass with
    // nothing granted.
    EXPECT_GT(Game::gGame->experience->PointsOf(Game::Tree::kExperience), 0);
    EXPECT_EQ(Plays("tree_fall"), falls + 1);
    EXPECT_EQ(goal->Progress(), 1);
    const std::vector<Game::GoalCompletedEffect*> sparks = OnLevel<Game::GoalCompletedEffect>();
    ASSERT_FALSE(sparks.empty());
    ASSERT_TRUE(sparks.back()->path);
    EXPECT_EQ(sparks.back()->path->Points()[0],
              (Game::IntPoint{static_cast<int32_t>(tree->x + tree->width / 2.0f),
                              static_cast<int32_t>(tree->y + tree->height / 2.0f)}))
        << "the goal's sparks leave the tree";
    // The variant chooses the list of blocked cells: 0 the whole trunk, kStumpCells the stump
    // alone. The points below are given as in the template's lists; (46, 106) is in both and (36,
    // 96) only in the first.
    EXPECT_EQ(tree->variant, Game::Tree::kStumpCells);
    EXPECT_EQ(tree->blocksWay, 0);
    EXPECT_TRUE(Blocked(*tree, {46, 106})) << "the stump";
    EXPECT_FALSE(Blocked(*tree, {36, 96})) << "the trunk's other cells";
    EXPECT_EQ(tree->standing, 0);
    EXPECT_EQ(tree->growth, 0.0f);
    EXPECT_TRUE(Drawn(*tree).empty()) << "invisible";
    EXPECT_TRUE(OnTheLevel(*tree)) << "it stays, on its stump";
    ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0) << "the worker carries home";
    // The pay belongs to the end of the axe, so carrying the wood home must not add a second 20.
    EXPECT_EQ(Stock(ResourceKind::Wood), wood + 20) << "paid once";
    // Clears the ground for the next round's tree at the same place, and the gain goes back to 1
    // with it.
    level->RemoveObject(tree);
    Game::LevelResourceGain = 1.0f;
  }
}

TEST_F(TreeTest, WithTwoPeopleBothChopAndCarryButOnlyTheFirstWorkersAxeShakesFellsAndPays) {
  SetRow(ObjectKind::Tree, {.time = 1.2f, .people = 2, .woodProfit = 10});
  // One more resident, so that two people can be sent to the tree.
  Resident();
  Handle<Game::Tree> tree = Oak(500, 400);
  const int32_t wood = Stock(ResourceKind::Wood);
  const int32_t falls = Plays("tree_fall");
  tree->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  ASSERT_EQ(job->followUpTasks.Count(), 2);
  for (int32_t k = 0; k < 2; ++k) {
    const Game::Task& chain = *job->followUpTasks[k];
    ASSERT_EQ(chain.steps.Count(), 2) << k;
    EXPECT_EQ(chain.steps[0]->action, "axe");
    EXPECT_EQ(chain.steps[1]->action, "carry");
    // The callbacks are bound on one chain only; were they on both, the felling would be paid
    // twice and the progress driven by two axes.
    EXPECT_EQ(chain.steps[0]->onProgress.IsBound(), k == 0) << "only the first worker's axe calls back";
    EXPECT_EQ(chain.steps[0]->onFinish.IsBound(), k == 0);
  }

  int32_t chopping = 0, carrying = 0, blows = 0;
  float lastSinceHit = tree->sinceHit;
  ASSERT_GT(TickUntil([&] {
              // People are counted only while both are assigned. Keeping the highest number seen
              // in a single step shows that they work at the same time and not in turns.
              if (job->assignedWorkers.Count() == 2) {
                int32_t axes = 0, carries = 0;
                for (const Handle<Game::Human>& worker : job->assignedWorkers) {
                  const Game::Task* step = worker->LiveStep();
                  // An axe step counts only once its action has started, so a worker still walking
                  // to the tree is not taken for one chopping. A worker may also have no live
                  // step, hence the test before each read.
                  axes += step && step->action == "axe" && step->actionStarted ? 1 : 0;
                  carries += step && step->action == "carry" ? 1 : 0;
                }
                chopping = std::max(chopping, axes);
                carrying = std::max(carrying, carries);
              }
              // The time since the last hit grows until a blow sets it back, so a drop, say from
              // 0.4 to 0.02, is one blow.
              blows += tree->sinceHit < lastSinceHit ? 1 : 0;
              lastSinceHit = tree->sinceHit;
              // Both conditions are needed, because the workers' way home and the end of the fall
              // do not wait for each other.
              return Jobs().inProgress.IsEmpty() && !tree->standing;
            }),
            0);
  EXPECT_EQ(chopping, 2) << "both swing the axe";
  EXPECT_EQ(carrying, 2) << "both carry home";
  EXPECT_GT(blows, 0) << "the first worker's blows shake the crowns";
  EXPECT_EQ(Stock(ResourceKind::Wood), wood + 10) << "paid once";
  EXPECT_EQ(Plays("tree_fall"), falls + 1);
}

TEST_F(TreeTest, AnActionWithoutTimeReportsMinusOneAndNeverStartsTheFall) {
  Handle<Game::Tree> tree = Oak(500, 400);
  // Progress is a share of the step's time, which has no meaning for a time of 0 or less. The
  // answer is the same -1 as for no work at all, far from the threshold that starts a fall.
  for (const float seconds : {0.0f, -2.0f}) {
    SCOPED_TRACE(seconds);
    Handle<Game::Task> step = Game::MakeTimedActionTask({}, String("axe"), seconds, 1);
    tree->OnChopProgress(step);
    EXPECT_EQ(tree->workProgress, -1.0f);
    EXPECT_EQ(tree->fallProgress, 0.0f);
  }
}

// ---- The fall and the look.

TEST_F(TreeTest, TheFallTiltsAtFullOpacityFadesInItsLastQuarterAndEndsTiltedByOneRadian) {
  Handle<Game::Tree> tree = Oak(500, 400);
  // The pivot is the hot spot in screen terms, position plus size times its fraction, and the turn
  // must leave it where it is.
  const Point pivot{tree->x + tree->width * oak->HotSpotX, tree->y + tree->height * oak->HotSpotY};
  EXPECT_NEAR(pivot.x, 500.0f, 1.0f) << "over the foot";
  EXPECT_FLOAT_EQ(pivot.y, 400.0f) << "the foot";
  EXPECT_TRUE(tree->Turn().identityFlag) << "standing still";

  struct Case {
    float fall;
    bool drawn;
    uint8_t shadowAlpha;
  };
  // Three quarters is the edge of the fade and must still be fully opaque; at 1 the tree draws
  // nothing and its shadow's alpha is 0.
  for (const Case& c : {Case{0.5f, true, 255}, Case{0.75f, true, 255}, Case{1.0f, false, 0}}) {
    SCOPED_TRACE(c.fall);
    tree->fallProgress = c.fall;
    // A step of no time makes the tree take in the fall just set, without moving it any further.
    tree->Update(0.0f);
    const std::vector<game_test::DrawLog::Quad> quads = Drawn(*tree);
    EXPECT_EQ(!quads.empty(), c.drawn);
    for (const game_test::DrawLog::Quad& q : quads) EXPECT_EQ(q.colour.a, 255) << "fully opaque";
    EXPECT_EQ(tree->shadow->colour.a, c.shadowAlpha) << "the shadow fades with it";
    const Matrix3 turn = tree->Turn();
    const Point foot = Apply(turn, pivot);
    EXPECT_NEAR(foot.x, pivot.x, 1e-3f) << "about its foot";
    EXPECT_NEAR(foot.y, pivot.y, 1e-3f);
    EXPECT_NEAR(ScaleOf(turn), 1.0f, 1e-5f);
    if (c.fall < 1.0f) {
      EXPECT_LT(AngleOf(turn), 1.0f);
    }
  }
  EXPECT_EQ(tree->standing, 0);
  // The tree still holds the last case, a completed fall, so this is the final tilt; the earlier
  // cases had to stay below it.
  EXPECT_FLOAT_EQ(AngleOf(tree->Turn()), 1.0f) << "exactly one radian";
}

TEST_F(TreeTest, ItDrawsItsTrunkAndSwayingCrownsInThePlacementsColourAndTheRedPassTintsWhiteCrownsAlone) {
  Handle<Game::Tree> tree = Oak(500, 400);
  Game::GameObjectEditor& record = *tree->placement;
  record.colorr = 200;
  record.colorg = 100;
  record.colorb = 50;
  // Half of 255 is 127.5, cut to 127 in the colours expected below.
  record.alpha = 0.5f;
  tree->swayTime = 3.14159265f / 2.0f;  // the sway at its full right
  tree->sinceHit = 0.1f;                // the blow's shake at its first peak: 0.5 and 1 pixels
  const Rect trunk = OakBox("trunk"), back = OakBox("crown_1"), front = OakBox("crown_2");

  const std::vector<game_test::DrawLog::Quad> plain = Drawn(*tree);
  ASSERT_EQ(plain.size(), 3u) << "the trunk, the back crown, the front crown";
  EXPECT_FLOAT_EQ(plain[0].rect.x, 500.0f + trunk.x);
  // Shake and sway add up: the back crown moves by 0.5 + 1 = 1.5 pixels and the front by 1 + 2 =
  // 3, twice as far, while the trunk stays put.
  EXPECT_FLOAT_EQ(plain[1].rect.x, 500.0f + back.x + 0.5f + 1.0f);
  EXPECT_FLOAT_EQ(plain[2].rect.x, 500.0f + front.x + 1.0f + 2.0f);
  const Rect boxes[] = {trunk, back, front};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plain[i].colour, (Color{200, 100, 50, 127})) << i;
    EXPECT_FLOAT_EQ(plain[i].rect.y, 400.0f + boxes[i].y) << "at the foot's height, not shaken up or down";
  }
  // This tree is not growing, so a growth below 1 thins its colour: 127 * 127 / 255 gives 63. At
  // 0.003 the growth comes to less than one step of alpha, so it is cut to 0. A growing tree is
  // scaled instead and keeps its full alpha.
  tree->growth = 0.5f;
  EXPECT_EQ(Drawn(*tree)[0].colour.a, 127 * 127 / 255) << "faded by its growth";
  tree->growth = 0.003f;
  EXPECT_TRUE(Drawn(*tree).empty()) << "an alpha of 0 draws nothing";
  tree->growth = 1.0f;

  // Under a red tint the trunk is left out and the placement's colour is ignored. The
  // half-transparent white tint further down still draws all three parts, so it is the tint's
  // colour and not its alpha that selects the pass.
  const std::vector<game_test::DrawLog::Quad> red = Drawn(*tree, {255, 0, 0, 255});
  ASSERT_EQ(red.size(), 2u) << "no trunk";
  EXPECT_FLOAT_EQ(red[0].rect.width, back.width);
  EXPECT_FLOAT_EQ(red[1].rect.width, front.width);
  for (const game_test::DrawLog::Quad& q : red) EXPECT_EQ(q.colour, (Color{255, 255, 255, 255})) << "plain white";
  EXPECT_EQ(Drawn(*tree, {255, 255, 255, 128}).size(), 3u) << "the white glow draws it all";
}

// ---- Regrowth.

TEST_F(TreeTest, AHiddenPlacementStartsFelledAndComesUpOnRegrowWithItsOvershootAndItsClicks) {
  Handle<Game::Tree> tree = Oak(500, 400, {.hidden = true});
  EXPECT_EQ(tree->standing, 0);
  EXPECT_EQ(tree->growth, 0.0f);
  EXPECT_EQ(tree->variant, Game::Tree::kStumpCells);
  EXPECT_EQ(tree->blocksWay, 0);
  EXPECT_EQ(tree->acceptsInput + tree->highlightsOnHover + tree->interactive, 0);
  EXPECT_TRUE(Blocked(*tree, {46, 106}));
  EXPECT_FALSE(Blocked(*tree, {36, 96}));
  EXPECT_EQ(tree->shadow->colour.a, 0);
  EXPECT_TRUE(Drawn(*tree).empty());

  // Three draws of the shared generator, in the order sway, delay, speed.
  const uint32_t seed = HandleTable::randomState;
  // The expected values are drawn first and the generator is then wound back, so Regrow has to
  // draw the same three. The order matters: each variable in this declaration is fully initialised
  // before the next, which function arguments would not guarantee.
  const float sway = RandomFloat(0.0f, 10.0f), delay = RandomFloat(0.0f, 0.5f), speed = RandomFloat(0.75f, 1.25f);
  HandleTable::randomState = seed;
  tree->Regrow();
  EXPECT_EQ(tree->swayTime, sway);
  EXPECT_EQ(tree->growDelay, delay);
  EXPECT_EQ(tree->growSpeed, speed);
  // Standing and blocking are set at once, while the growth is still 0: the ground is taken from
  // the start of the regrowth and not from its end.
  EXPECT_EQ(tree->standing, 1);
  EXPECT_EQ(tree->growing, 1);
  EXPECT_EQ(tree->variant, 0u);
  EXPECT_EQ(tree->blocksWay, 1);
  // Regrow changes the tree's list of cells but leaves the map alone; the cells are looked up
  // after this refresh.
  level->RefreshMap();  // the caller's
  EXPECT_TRUE(Blocked(*tree, {36, 96})) << "the standing tree's cells again";
  const uint32_t after = HandleTable::randomState;
  tree->Regrow();
  // An unchanged generator shows that no new sway, delay or speed was drawn, so the second call
  // did not restart the growth.
  EXPECT_EQ(HandleTable::randomState, after) << "a growing tree ignores it";
  EXPECT_EQ(tree->growDelay, delay);

  // The growth's scale and wobble about the foot.
  struct Case {
    float growth, scale, angle;
  };
  // The delay is set aside while the growth is set by hand, then put back with a growth of 0, so
  // that the real regrowth below runs from its beginning.
  const float kept = tree->growDelay;
  tree->growDelay = 0.0f;
  // A value of -1 means not checked. At 0.3 the tree is a quarter too large and upright, at 0.6 it
  // leans by 0.05 radians, and at 0.7 it has sunk to nine tenths.
  for (const Case& c : {Case{0.3f, 1.25f, 0.0f}, Case{0.6f, -1.0f, 0.05f}, Case{0.7f, 0.9f, -1.0f}}) {
    SCOPED_TRACE(c.growth);
    tree->growth = c.growth;
    if (c.scale > 0.0f) {
      EXPECT_NEAR(ScaleOf(tree->Turn()), c.scale, 1e-5f);
    }
    if (c.angle >= 0.0f) {
      EXPECT_NEAR(AngleOf(tree->Turn()), c.angle, 1e-5f);
    }
    const std::vector<game_test::DrawLog::Quad> quads = Drawn(*tree);
    ASSERT_EQ(quads.size(), 3u) << "drawn growing, not faded";
    EXPECT_EQ(quads[0].colour.a, 255);
  }
  tree->growth = 0.0f;
  tree->growDelay = kept;

  const int32_t grows = Plays("tree_grow");
  int32_t growingSteps = 0;
  ASSERT_GT(TickUntil([&] {
              growingSteps += tree->growing;
              return tree->growing == 0;
            }),
            0);
  EXPECT_GT(growingSteps, 30) << "`growing` while it grows";
  EXPECT_EQ(Plays("tree_grow"), grows + 1);
  EXPECT_EQ(tree->growth, 1.0f);
  EXPECT_EQ(tree->interactive, 1);
  EXPECT_EQ(tree->highlightsOnHover, 1);
  // The end of the growth sets interactive and the hover flag; clicks are looked at one step
  // later, when the tree has been updated with them.
  Tick();
  EXPECT_EQ(tree->acceptsInput, 1) << "clickable again";
  EXPECT_EQ(tree->shadow->colour.a, 255);
  const uint32_t standing = HandleTable::randomState;
  tree->Regrow();
  EXPECT_EQ(HandleTable::randomState, standing) << "a standing tree ignores it";
  EXPECT_EQ(tree->growing, 0);
  // Fallen while a long felling still runs: it waits for the felling to pay first.
  tree->standing = 0;
  // Work progress of 0 or more means that a felling is still under way. Regrowing now would put up
  // a new tree before the old one was paid for, so the call must do nothing until the progress is
  // -1.
  tree->workProgress = 0.9f;
  tree->Regrow();
  EXPECT_EQ(tree->standing, 0);
  tree->workProgress = -1.0f;
  tree->Regrow();
  EXPECT_EQ(tree->growing, 1);
}

TEST_F(TreeTest, ARegrownDecorTreeStaysUnclickable) {
  Handle<Game::Tree> tree = Oak(500, 400, {.hidden = true, .decor = true});
  tree->Regrow();
  ASSERT_GT(TickUntil([&] { return tree->growing == 0; }), 0);
  Tick();
  EXPECT_EQ(tree->standing, 1);
  // The same check as for a felled tree, but on one that stands: for decor the end of the growth
  // must not switch the click flags on.
  EXPECT_EQ(tree->acceptsInput + tree->highlightsOnHover + tree->interactive, 0);
}

// ---- Cover, shadow and route.

TEST_F(TreeTest, ItCoversALotOnlyWhileItRegrowsAndTheFlowersAreWeighedAgainWhenItHasFallen) {
  auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
  Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &Record(*lotTemplate, 400, 500));
  level->AddObject(lot);
  Handle<Game::Tree> tree = Oak(450, 530, {.hidden = true});  // its trunk over the lot
  EXPECT_EQ(lot->available, 1) << "a felled tree covers nothing";
  tree->Regrow();
  // No step lies between the call and this check, so Regrow itself has the lots weighed again. The
  // end of the growth must do so once more, or the lot would stay closed.
  EXPECT_EQ(lot->available, 0) << "covered while it regrows";
  ASSERT_GT(TickUntil([&] { return tree->growing == 0; }), 0);
  EXPECT_EQ(lot->available, 1) << "free again once it has grown";

  // The fall's end weighs the flowers again, once.
  Handle<Game::QuestFlowers> flowers = ::Create<Game::QuestFlowers>();
  flowers->objectTemplate = &MakeTemplate<Game::QuestFlowersEditor>({});
  flowers->SetPosition({700.0f, 600.0f});
  flowers->width = flowers->height = 20.0f;
  level->AddObject(flowers);
  Handle<Game::Tree> falling = Oak(500, 300);
  // Nine tenths down leaves about 0.2 seconds of the two-second fall.
  falling->fallProgress = 0.9f;
  // A wrong value planted on purpose: nothing stands on the flowers, so weighing them turns it to
  // 1. Planted again after the fall, it has to last ten steps, which shows that they are not
  // weighed on every step.
  flowers->free = 0;
  ASSERT_GT(TickUntil([&] { return falling->standing == 0; }), 0);
  EXPECT_EQ(flowers->free, 1) << "weighed when it fell";
  flowers->free = 0;
  Tick(10);
  EXPECT_EQ(flowers->free, 0) << "only then";
}

TEST_F(TreeTest, ItsShadowStandsUnderItOnTheLevelAndLeavesWithIt) {
  Handle<Game::Tree> tree = Oak(500, 400);
  // Held in a handle of its own, so that the shadow can still be asked about after its tree has
  // been removed.
  const Handle<Game::AnimationObject> shadow = tree->shadow;
  ASSERT_TRUE(shadow);
  EXPECT_TRUE(OnTheLevel(*shadow));
  EXPECT_EQ(shadow->layer, -2);
  EXPECT_EQ(shadow->acceptsInput, 0);
  ASSERT_NE(shadow->placement, nullptr);
  EXPECT_EQ(shadow->placement->X, 500);
  EXPECT_EQ(shadow->placement->Y, 400);
  // The smaller key is drawn earlier, which puts the shadow beneath the trunk.
  EXPECT_LT(shadow->DrawOrderKey(), tree->DrawOrderKey());
  level->RemoveObject(tree);
  EXPECT_FALSE(OnTheLevel(*shadow)) << "taken along";
}

TEST_F(TreeTest, TheRoutePreviewToAStandingTreePassesThroughItsOwnCells) {
  // A wall down column 60, open only where the tree stands; the tree is worked from the east.
  std::vector<std::string> rows(kGridRows, std::string(60, '.') + "#");
  // An empty row has no wall, so these two rows are the only gap in column 60, and the tree placed
  // there fills it with its own cells.
  for (const int32_t open : {38, 39}) rows[open] = "";
  MakeMap(rows);
  // The only place to work from lies east of the trunk, beyond the wall. The first list of blocked
  // cells is the standing tree's, closing the gap; the second is the stump's.
  Game::TreeEditor& eastOnly = MakeTemplate<Game::TreeEditor>(
      {.enterPoints = {{68, 110, 6}},
       .blocked = {{{36, 96}, {46, 96}, {56, 96}, {36, 106}, {46, 106}, {56, 106}}, {{46, 106}}},
       .hotSpotX = 0.5f,
       .hotSpotY = 1.0f,
       .name = "Objects\\Trees\\EastOak",
       .variant = objects_test::kOakVariant});
  Handle<Game::Tree> tree = Oak(605, 400, {}, &eastOnly);
  ASSERT_EQ(tree->reachable, 0) << "the workers cannot get round";
  const size_t routes = OnLevel<Game::PathObject>().size();
  tree->OnPress({}, 0);
  // The press finds no way for a worker, yet a route is shown, which is possible only if the
  // search treats the tree's own cells as open.
  EXPECT_EQ(OnLevel<Game::PathObject>().size(), routes + 1) << "a route through the gap it stands in";
  EXPECT_GE(tree->pulse2, 0.0f) << "the tree on the route glows red";
}

// ---- What refuses a tree.

TEST_F(TreeTest, AnUnknownVariantOrAMissingRowRefusesItAndAMissingStumpOrShadowIsLoggedAndLeftOut) {
  const int32_t objects = level->objects.Count();
  Game::TreeEditor& strange = MakeTemplate<Game::TreeEditor>({.name = "Objects\\Trees\\Birch", .variant = 7});
  EXPECT_THROW(Place<Game::Tree>(strange, 500, 400), GameError);
  // Clearing the flag makes the row count as absent. The error is caught by hand, not with
  // EXPECT_THROW, because its text must name the row.
  Game::gGame->objectsInfo[ObjectKind::Tree].fromSheet = 0;
  try {
    Place<Game::Tree>(*oak, 500, 400);
    ADD_FAILURE() << "made without its row";
  } catch (const GameError& error) {
    EXPECT_NE(std::string(error.what()).find("\"tree\""), std::string::npos) << error.what();
  }
  // Counted across both refusals: a tree turned away halfway must not leave its shadow on the
  // level.
  EXPECT_EQ(level->objects.Count(), objects) << "nothing left behind, not even a shadow";
  SetRow(ObjectKind::Tree, {.time = 3.0f, .woodProfit = 10});

  for (const char* picture : {"stumb", "shadow"}) {
    const std::string key = std::string(kOakFolder) + picture;
    const int32_t at = gSpriteAnimationCache->Find(key);
    // Position and key are both checked before the removal, so that a failed search cannot take
    // some other picture out of the cache.
    ASSERT_TRUE(at < gSpriteAnimationCache->Count() && gSpriteAnimationCache->EntryAt(at).key == key.c_str()) << key;
    gSpriteAnimationCache->RemoveAt(at);
  }
  Handle<Game::Tree> tree = Oak(500, 400);
  ASSERT_TRUE(tree);
  EXPECT_FALSE(tree->stump);
  EXPECT_FALSE(tree->shadow);
  const std::vector<std::string> errors = LogErrors();
  // One error for each picture, the stump's before the shadow's; the tree itself is still made,
  // with both handles empty.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("tree_1\\stumb"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("tree_1\\shadow"), std::string::npos) << errors[1];
  EXPECT_EQ(Drawn(*tree).size(), 3u);
  // Falling and leaving both touch the shadow, so they are run here to show that a tree without
  // one gets through them.
  tree->fallProgress = 1.0f;
  Tick();
  EXPECT_EQ(tree->standing, 0);
  level->RemoveObject(tree);
}

// Level -3 with trees of its own file: one hidden, one of size 0.
class TreeLoadTest : public TreeTest {
 protected:
  game_test::SampleTree Tree() const override {
    return objects_test::SampleWithPlacements(
        "<editor name=\"Objects\\Trees\\Oak\" type=\"3\" x=\"600\" y=\"300\" hidden=\"true\"/>"
        "<editor name=\"Objects\\Trees\\Pine\" type=\"3\" x=\"700\" y=\"300\" size=\"0\"/>");
  }
  void SetUp() override {
    // The base set-up is called directly, passing over TreeTest's, which would remove the very
    // trees this level was loaded for. The oak template therefore stays null, and Oak() cannot be
    // used in these tests without a template of its own.
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    trees = OnLevel<Game::Tree>();
  }
  std::vector<Game::Tree*> trees;
};

TEST_F(TreeLoadTest, AHiddenPlacementLoadsFelledAndASizeOfNoughtChangesNothing) {
  // The trees come in the order of the placements: the hidden oak first, then the pine.
  ASSERT_EQ(trees.size(), 2u);
  EXPECT_EQ(trees[0]->standing, 0);
  EXPECT_EQ(trees[0]->variant, Game::Tree::kStumpCells);
  EXPECT_EQ(trees[1]->standing, 1);
  const SecondRef<SpriteAnimation> crown = FindSpriteAnimation("data\\images\\objects\\trees\\tree_2\\crown_1");
  // Taken as a factor, a size of 0 would leave a tree without width; the pine must keep the width
  // of its crown picture instead.
  EXPECT_FLOAT_EQ(trees[1]->width, crown->boxWidth) << "the pine's own size";
  EXPECT_EQ(Drawn(*trees[1]).size(), 3u);
  EXPECT_TRUE(LogErrors().empty());
}

}  // namespace
