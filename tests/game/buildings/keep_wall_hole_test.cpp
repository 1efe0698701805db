// Game::KeepWallHole on the sample's first level with its real job queue and workers, the two
// variants from the catalogue: the repair ordered and done, the wall and the patch fading in, the
// goal, the walking grid after the repair, the finish sound held back by a voice line.
#include "game/buildings/keep_wall_hole.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/actors/level_map.h"
#include "game/app/ambient_sound_manager.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/templates/editor_registry.h"
#include "presentation/map_grid.h"
#include "tests/game/buildings/buildings_level.h"

namespace {

using buildings_test::BuildingsLevel;
using Game::GoalKind;
using Game::ResourceKind;

// Puts a wall hole on a real level and follows its repair from the first press to the mended wall.
// The fixture makes the hole from a catalogue template and a placement record, and keeps those
// records alive because the hole holds only a raw pointer to its own. Two tests call the repair
// callbacks directly with a timed task, to check exact values. The longest one presses the hole
// and lets the job queue and the workers reach the same callbacks by themselves.
class KeepWallHoleTest : public BuildingsLevel {
 protected:
  // The base goes first: holes on the level point into the records, so these may be freed only
  // after the level's own teardown.
  void TearDown() override {
    BuildingsLevel::TearDown();
    records.clear();
  }

  // The hole of that variant at (x, y) on the level, the level's goal "repair keep wall hole" set
  // to one.
  Handle<Game::KeepWallHole> Hole(int32_t variant, int32_t x, int32_t y) {
    // The target is set before the hole is made, so the hole can find its goal while it is set up.
    Game::gGame->levelsInfo.levels[level->levelIndex].goals.At(static_cast<int32_t>(GoalKind::RepairKeepWallHole)).target = 1;
    auto* holeTemplate = Game::GetOrCreateEditor<Game::KeepWallHoleEditor>(variant == 0 ? "Objects\\keep_wall_hole_0"
                                                                                       : "Objects\\keep_wall_hole_1");
    // Each record is allocated on its own, so its address stays the same when the vector grows and
    // the pointers held by earlier holes stay valid.
    records.push_back(std::make_unique<Game::GameObjectEditor>());
    records.back()->X = x;
    records.back()->Y = y;
    records.back()->objectTemplate = holeTemplate;
    Handle<Game::KeepWallHole> hole = ::Create<Game::KeepWallHole>(holeTemplate);
    hole->placement = records.back().get();
    hole->ApplyPlacement();
    // Both flags are forced on, so that a test can press the hole without first meeting these
    // conditions on the map.
    hole->reachable = hole->enoughPeople = 1;
    level->AddObject(hole);
    level->RegisterObject(hole);
    return hole;
  }
  // The alpha the wall piece is drawn with.
  uint8_t WallAlpha(Game::KeepWallHole& hole) {
    // The log keeps growing, so the quad count before the draw is the index of the first quad this
    // draw adds, which is taken as the wall. A draw that adds none gives 0, the same as a fully
    // transparent wall.
    const size_t before = Draws().Quads().size();
    hole.Draw(*g_quadBatcher);
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    return quads.size() > before ? quads[before].colour.a : 0;
  }
  // Turns a point of the object into a grid cell and reads its flag from the row by row array. A
  // point without a cell counts as open.
  bool Blocked(const Game::GameObject& object, Game::IntPoint point) const {
    GridCellPos cell;
    if (!Game::LevelMap::BlockedCellOf(object, point, cell)) return false;
    return (level->levelMap->cellFlags[cell.row * kGridColumns + cell.column] & kCellBlocked) != 0;
  }

  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
};

TEST_F(KeepWallHoleTest, TheVariantsPickTheirPicturesPatchDustAndRow) {
  const struct {
    int32_t variant;
    int32_t stoneCost;  // the sample's row
    bool patch;
  } cases[] = {{0, 10, true}, {1, 8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Handle<Game::KeepWallHole> hole = Hole(c.variant, 500, 200);
    EXPECT_EQ(hole->objectInfo, &Game::gGame->objectsInfo[c.variant == 0 ? Game::ObjectKind::KeepWallHole1
                                                                         : Game::ObjectKind::KeepWallHole2]);
    EXPECT_EQ(hole->objectInfo->stoneCost, c.stoneCost);
    EXPECT_EQ(static_cast<bool>(hole->patch), c.patch);
    if (hole->patch) {
      EXPECT_TRUE(OnTheLevel(*hole->patch));
      EXPECT_EQ(hole->patch->layer, 1);
      EXPECT_EQ(hole->patch->colour.a, 0);
    }
    EXPECT_EQ(hole->infoKey, "keep wall hole info");
    EXPECT_EQ(hole->goalItem, Game::GoalsPanel::OfLevel()->GoalOfKind(GoalKind::RepairKeepWallHole));
    EXPECT_EQ(hole->hasGoal, 1);
    EXPECT_EQ(hole->x, 500.0f);
    EXPECT_EQ(WallAlpha(*hole), 0) << "nothing of the wall yet";
    // The patch is an object of its own on the level, so removing the hole has to take it away
    // too. The handle keeps the hole alive for the check that follows.
    level->RemoveObject(hole);
    if (hole->patch) {
      EXPECT_FALSE(OnTheLevel(*hole->patch));
    }
  }
}

TEST_F(KeepWallHoleTest, AtHalfTheRepairTheWallAndThePatchShowAtAlphaSixtyThree) {
  Handle<Game::KeepWallHole> hole = Hole(0, 500, 200);
  Handle<Game::Task> step = Game::MakeTimedActionTask({}, String("build"), 2.0f, 1);
  // One second of two is set by hand, which makes the progress exactly 0.5 without any worker.
  step->elapsed = 1.0f;
  hole->OnRepairStarted(step);
  EXPECT_EQ(hole->acceptsInput, 0);
  EXPECT_EQ(hole->usable, 0);
  hole->OnRepairProgress(step);
  EXPECT_EQ(hole->repairProgress, 0.5f);
  EXPECT_EQ(hole->workProgress, 0.5f);
  // The progress callback only stores the progress; the alphas are read after an update. 63 fits
  // 255 x 0.5 x 0.5 = 63.75 cut to a whole number, where an even fade would give 127.
  hole->Update(people_test::kStep);
  EXPECT_EQ(hole->patch->colour.a, 63);
  EXPECT_EQ(WallAlpha(*hole), 63);
}

TEST_F(KeepWallHoleTest, WorkersRepairItTheGoalCountsTheWallBlocksAndItIsNeverOrderedAgain) {
  SetStock(ResourceKind::Stone, 50);
  Resident();
  Handle<Game::KeepWallHole> hole = Hole(0, 500, 200);
  // The hole's objectInfo points at this very row, so a change made after the hole exists still
  // counts when the job is ordered.
  Game::gGame->objectsInfo[Game::ObjectKind::KeepWallHole1].peopelsCost = 2;  // the sample's needs one
  // A handle of the test's own, because the hole drops its goalItem when the repair ends.
  const Handle<Game::GoalItem> goal = hole->goalItem;
  const int32_t finishes = game_test::Plays("work_finish");
  EXPECT_FALSE(Blocked(*hole, {30, 40})) << "the gap is open";

  hole->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  EXPECT_EQ(Stock(ResourceKind::Stone), 40) << "the row's stone paid";
  const Game::GlobalTask& job = *Jobs().queue[0];
  ASSERT_EQ(job.startSteps.Count(), 2) << "a worker for each of the row's people";
  EXPECT_EQ(job.startSteps[0]->action, "carry");
  EXPECT_EQ(job.followUpTasks[0]->steps[0]->action, "build");
  EXPECT_TRUE(job.followUpTasks[0]->steps[0]->onFinish.IsBound());
  // With two workers on one job, a callback on each would finish the repair twice and count the
  // goal twice.
  EXPECT_FALSE(job.followUpTasks[1]->steps[0]->onFinish.IsBound()) << "only the first worker calls back";

  ASSERT_GT(TickUntil([&] { return hole->repairProgress == 1.0f; }), 0);
  EXPECT_EQ(hole->workProgress, -1.0f);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(hole->goalItem) << "the goal let go";
  EXPECT_EQ(hole->hasGoal, 0);
  EXPECT_EQ(hole->variant, 1u);
  EXPECT_TRUE(Blocked(*hole, {30, 40})) << "the mended wall's cells";
  EXPECT_EQ(game_test::Plays("work_finish"), finishes + 1);
  // The finish sets the progress, but the pictures take their full alpha in the next step.
  Tick();
  EXPECT_EQ(hole->patch->colour.a, 255);
  EXPECT_EQ(WallAlpha(*hole), 255);

  // Ordered directly, past any check a press makes, so it is the order itself that must refuse.
  hole->OrderWork();
  EXPECT_TRUE(Jobs().queue.IsEmpty()) << "mended for good";
  EXPECT_EQ(hole->workProgress, -1.0f);
}

TEST_F(KeepWallHoleTest, TheFinishSoundWaitsForNoVoiceLine) {
  Handle<Game::KeepWallHole> hole = Hole(1, 500, 200);
  ResourceRef<SoundInstance> voice = GetSound("no_stone")->Play(false);
  ASSERT_TRUE(voice && voice->IsPlaying());
  // The line has to be among the tracked sounds as well as playing, since that list is how the
  // game knows of it.
  Game::gGame->ambientSound->trackedSounds.Append(voice);
  const int32_t finishes = game_test::Plays("work_finish");
  Handle<Game::Task> step = Game::MakeTimedActionTask({}, String("build"), 1.0f, 1);
  hole->OnRepairFinished(step);
  EXPECT_EQ(game_test::Plays("work_finish"), finishes) << "a voice line still plays";
  // Only the sound is held back; the repair itself is complete.
  EXPECT_EQ(hole->repairProgress, 1.0f);
  sndStop(voice->sound);
}

}  // namespace
