// The farms on the sample's first level with the sample's farm pictures and records: what Make
// sets up, the farm's fade and clip cycle and what it draws, the improved farm's cross and start
// sounds, and the completion and demolition both report.
#include "game/buildings/food_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/ambient_sound_manager.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/buildings/build_place.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/quad_batcher_testing.h"
#include "presentation/sprite_animation.h"
#include "tests/game/buildings/buildings_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using buildings_test::BuildingsLevel;
using people_test::kStep;

// The quads drawn through the game's batcher while `draw` runs.
class QuadRecorder final : public QuadObserver {
 public:
  // The observer that was set before is put back afterwards, so a recording leaves the batcher as
  // it found it. The list is emptied first and handed back as a copy, so earlier results stay
  // valid when the recorder is used again.
  template <class Draw>
  std::vector<DrawnQuad> Record(Draw draw) {
    quads.clear();
    QuadObserver* previous = SetQuadObserver(this);
    draw(*g_quadBatcher);
    SetQuadObserver(previous);
    return quads;
  }
  void OnQuad(const DrawnQuad& quad) override { quads.push_back(quad); }
  std::vector<DrawnQuad> quads;
};

// Compares b with the stretch of a that starts at from, and ignores what follows in a. The size
// check keeps the loop within a. Place, size, image and colour must match exactly, which works
// because both lists come from the same drawing code. Angle and material are not compared, so
// tests that care about those look at them separately.
bool SameQuads(const std::vector<DrawnQuad>& a, const std::vector<DrawnQuad>& b, size_t from = 0) {
  if (a.size() < from + b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    const QuadRect& p = a[from + i].rect;
    const QuadRect& q = b[i].rect;
    if (p.x != q.x || p.y != q.y || p.width != q.width || p.height != q.height || a[from + i].image != b[i].image ||
        !(a[from + i].colour == b[i].colour)) {
      return false;
    }
  }
  return true;
}
// Whether `part` is drawn, in order and in its colours, somewhere in `all`.
bool Contains(const std::vector<DrawnQuad>& all, const std::vector<DrawnQuad>& part) {
  // An empty part counts as not found. Otherwise a clip that drew nothing would pass as drawn.
  if (part.empty()) return false;
  // Written as a sum, because subtracting the sizes would wrap around when part is longer than
  // all.
  for (size_t i = 0; i + part.size() <= all.size(); ++i) {
    if (SameQuads(all, part, i)) return true;
  }
  return false;
}

// Frames count from zero, so a clip of 6 frames is at its end on frame 5.
bool AtLastFrame(const Game::Animation& clip) {
  return clip.currentFrame == clip.spriteAnimation->FrameCount() - 1;
}

// Fixture for both farms. It makes standing ones with placement records of their own, sets goal
// targets and records what a farm draws.
class FarmTest : public BuildingsLevel {
 protected:
  // A standing farm of class T whose own record places it at (x, y).
  template <class T>
  Handle<T> Standing(float x = 400.0f, float y = 200.0f) {
    // Make gives the farm a placement record that is looked up by name and so shared. It is
    // replaced by one of the farm's own, so that setting X and Y here does not move other farms.
    // The fixture keeps the record, because the farm has just a plain pointer to it.
    // ApplyPlacement comes last, when the record is filled in and the farm is on the level.
    Handle<T> farm = T::Make();
    auto record = std::make_unique<Game::GameObjectEditor>();
    record->X = static_cast<int32_t>(x);
    record->Y = static_cast<int32_t>(y);
    record->objectTemplate = farm->objectTemplate;
    farm->placement = record.get();
    records.push_back(std::move(record));
    farm->buildProgress = 1.0f;
    level->AddObject(farm);
    farm->ApplyPlacement();
    return farm;
  }
  void SetGoalTarget(Game::GoalKind kind, int32_t target) {
    Game::gGame->levelsInfo.levels.At(level->levelIndex).goals.At(static_cast<int32_t>(kind)).target = target;
  }
  // The goal is used without a check, so the level must have a goal of that kind. The tests set a
  // target for it first.
  static int32_t GoalProgress(Game::GoalKind kind) { return Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->Progress(); }

  // Each record is allocated separately, so the pointers held by the farms stay good when the
  // vector grows.
  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
  QuadRecorder recorder;
};

// ---- Make.

TEST_F(FarmTest, MakeSetsUpEachFarmFromItsTemplateRecordRowAndPictures) {
  struct Case {
    Handle<Game::Factory> farm;
    const char* templateName;
    const char* placementName;
    Game::ObjectKind row;
    const char* infoKey;
  };
  const Case cases[] = {
      {Game::FoodFactory::Make(), "Objects\\Buildings\\FoodFactory1", "Objects\\Building\\FoodFactory1_",
       Game::ObjectKind::FoodFactory1, "foodfactory1 info"},
      {Game::FoodFactory2::Make(), "Objects\\Buildings\\FoodFactory2", "Objects\\Building\\FoodFactory2_",
       Game::ObjectKind::FoodFactory2, "foodfactory2 info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.infoKey);
    const Game::Factory& farm = *c.farm;
    // Looking up the same name again gives the same object, so comparing pointers is enough to
    // show which template the farm uses.
    EXPECT_EQ(farm.objectTemplate, Game::GetOrCreateEditor<Game::FoodFactoryEditor>(c.templateName));
    Game::GameObjectEditor* placement = Game::GetOrCreateEditor<Game::GameObjectEditor>(c.placementName);
    EXPECT_EQ(farm.placement, placement);
    EXPECT_EQ(placement->objectTemplate, farm.objectTemplate) << "linked";
    // The farm refers to the row in the game's table and has no copy of it.
    EXPECT_EQ(farm.objectInfo, &Game::gGame->objectsInfo[c.row]);
    EXPECT_EQ(farm.infoKey, c.infoKey);
    EXPECT_EQ(farm.buildProgress, 0.0f) << "not built";
    EXPECT_EQ(farm.workProgress, -1.0f);
    EXPECT_EQ(farm.workBlend, 0.0f);
    EXPECT_TRUE(farm.image && farm.snowCover && farm.brokenSnowCover && farm.decorations);
    EXPECT_TRUE(farm.destroyGoal);
  }
  // The casts here and below are sound because the array above fixes which class stands at which
  // index.
  const Game::FoodFactory& farm = static_cast<const Game::FoodFactory&>(*cases[0].farm);
  for (const Game::Animation* clip : {farm.idleClip.Get(), farm.workClip.Get(), farm.pauseClip.Get()}) {
    EXPECT_EQ(clip->frameTime, 0.1f);
  }
  const Game::FoodFactory2& mill = static_cast<const Game::FoodFactory2&>(*cases[1].farm);
  EXPECT_EQ(mill.crossSpeed, 0.5f);
  EXPECT_TRUE(mill.workSound && mill.shortWorkSound);
}

// ---- The farm.

TEST_F(FarmTest, TheWorkingPictureFadesInWithinAThirdOfASecondAndOutWhileFinishingOrWaiting) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  // Set by hand with no job behind it, so the progress stays where the test puts it while the
  // farm's own step reacts to it.
  farm->workProgress = 0.5f;
  // The blend rises by 3 a second: 19 steps give 19 x 0.017 x 3 = 0.969, and the twentieth would
  // give 1.02, which is cut to exactly 1.
  Tick(19);
  EXPECT_LT(farm->workBlend, 1.0f);
  Tick();
  EXPECT_EQ(farm->workBlend, 1.0f) << "20 steps of 17 ms";
  struct Case {
    const char* what;
    float work;
    uint8_t finishing;
  };
  // Fading in needs a progress above 0 and no finishing flag. The three cases each break that rule
  // in a different way, and from a full blend one step must bring 1 - 0.051 = 0.949.
  for (const Case& c : {Case{"finishing", 0.9f, 1}, Case{"ordered, waiting", 0.0f, 0}, Case{"idle", -1.0f, 0}}) {
    farm->workProgress = c.work;
    farm->finishing = c.finishing;
    Tick();
    EXPECT_NEAR(farm->workBlend, 1.0f - 3.0f * kStep, 1e-5f) << c.what;
    // Back to full, so that each case measures a single step down from 1.
    farm->workBlend = 1.0f;
  }
  farm->finishing = 0;
}

TEST_F(FarmTest, AWorkingFarmAlternatesWorkAndPauseAndAnIdleOneHoldsTheWorkClipAtItsEnd) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  farm->workProgress = 0.5f;
  ASSERT_GT(TickUntil([&] { return AtLastFrame(*farm->workClip); }, 100), 0);
  EXPECT_EQ(farm->idleClip->elapsedTime, 0.0f) << "only the work clip ran";
  // The work clip waits on its last frame while the pause clip runs. Six frames of 0.1 s reach the
  // last one after five changes, so after 0.5 s or about 29 steps.
  const int32_t pause = TickUntil([&] { return farm->workClip->currentFrame == 0; }, 100);
  EXPECT_NEAR(pause, 0.5f / kStep, 3) << "rewound as the 6-frame pause clip reached its last frame";
  // The pause clip is rewound together with the work clip, so the next pause has its full length.
  EXPECT_EQ(farm->pauseClip->elapsedTime, 0.0f);

  // Going idle does not cut the stroke short: the work clip still plays on to its last frame.
  farm->workProgress = -1.0f;
  ASSERT_GT(TickUntil([&] { return AtLastFrame(*farm->workClip); }, 100), 0);
  // 120 steps are about 2 s, four times the pause, so a clip that was still being rewound would
  // have left its last frame at some point.
  Tick(120);
  EXPECT_TRUE(AtLastFrame(*farm->workClip)) << "held while idle";
  EXPECT_GT(farm->idleClip->cycleIndex, 0) << "the idle clip loops";
}

TEST_F(FarmTest, ABrokenFarmNeitherFadesNorAnimatesNorDrawsItsClips) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  farm->MarkBroken();
  farm->workProgress = 0.5f;
  // A value in the middle, so that a fade in either direction would show.
  farm->workBlend = 0.5f;
  Tick(10);
  EXPECT_EQ(farm->workBlend, 0.5f);
  EXPECT_EQ(farm->workClip->elapsedTime, 0.0f);
  const std::vector<DrawnQuad> broken = recorder.Record([&](QuadBatcher& b) { farm->Draw(b); });
  // Draws the idle clip alone at the place where a whole farm would have it, to get the quads that
  // must be missing from the ruin.
  const std::vector<DrawnQuad> idle = recorder.Record([&](QuadBatcher& b) {
    farm->idleClip->Draw(b, {farm->x + 84.0f, farm->y + 46.0f}, Color{255, 255, 255, 255});
  });
  // Guards the next check, which would also hold if the broken farm drew nothing at all.
  EXPECT_FALSE(broken.empty()) << "the ruin";
  EXPECT_FALSE(Contains(broken, idle));
}

TEST_F(FarmTest, TheIdleClipCoversTheWorkingOneUnlessFullyFadedInAndALotMovesTheClips) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  // Draws one clip alone at the field's offset of (84, 46), as the pattern to look for in the
  // farm's full drawing.
  const auto clipAt = [&](Game::Animation& clip, Point origin, uint8_t alpha) {
    return recorder.Record([&](QuadBatcher& b) { clip.Draw(b, {origin.x + 84.0f, origin.y + 46.0f}, {255, 255, 255, alpha}); });
  };
  struct Case {
    float blend;
    bool idleDrawn;
  };
  // At 1 the working clip hides the idle one, which is then left out. At 0.5 the working clip is
  // drawn with alpha 127, from 127.5 cut down, and the idle one at full strength. At 0 the idle
  // clip must be there, and the working one is not checked.
  for (const Case& c : {Case{1.0f, false}, Case{0.5f, true}, Case{0.0f, true}}) {
    farm->workBlend = c.blend;
    const std::vector<DrawnQuad> all = recorder.Record([&](QuadBatcher& b) { farm->Draw(b); });
    const Point origin{farm->x, farm->y};
    const std::vector<DrawnQuad> work = clipAt(*farm->workClip, origin, static_cast<uint8_t>(c.blend * 255.0f));
    if (c.blend > 0.0f) {
      EXPECT_TRUE(Contains(all, work)) << "at its blend, " << c.blend;
    }
    EXPECT_EQ(Contains(all, clipAt(*farm->idleClip, origin, 255)), c.idleDrawn) << c.blend;
  }

  // On a lot the farm, and its clips with it, stand at its record plus the lot's, snapped to the
  // level's grid.
  Handle<Game::MapObject> lot = Target(0.0f, 0.0f);
  Game::GameObjectEditor lotRecord;
  lotRecord.X = 30;
  lotRecord.Y = 20;
  lot->placement = &lotRecord;
  farm->buildPlace = lot;
  farm->ApplyPlacement();
  farm->workBlend = 0.0f;
  const std::vector<DrawnQuad> onLot = recorder.Record([&](QuadBatcher& b) { farm->Draw(b); });
  // The record's 400 and the lot's 30 add up to 430 across, and 200 and 20 to 220 down. The slack
  // of 6 allows for the snap to the grid.
  EXPECT_NEAR(farm->ClipOrigin().x, 400.0f + 30.0f, 6.0f);
  EXPECT_NEAR(farm->ClipOrigin().y, 200.0f + 20.0f, 6.0f);
  // The clips start at the farm's position cut to whole pixels, so they line up with the picture
  // beneath.
  EXPECT_EQ(farm->ClipOrigin().x, static_cast<float>(static_cast<int32_t>(farm->x))) << "on the picture";
  EXPECT_EQ(farm->ClipOrigin().y, static_cast<float>(static_cast<int32_t>(farm->y)));
  EXPECT_TRUE(Contains(onLot, clipAt(*farm->idleClip, farm->ClipOrigin(), 255)));
  // The farm and the lot are both detached from objects local to this test before those go out of
  // scope.
  farm->buildPlace = nullptr;
  lot->placement = nullptr;
}

TEST_F(FarmTest, TheFarmDrawsItsClipsWithoutTheMaterialOfAPass) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  // The material is set by the caller, as a lighting pass would do it. The check inside the
  // callback shows that the farm puts it back after drawing its clips without it.
  const std::vector<DrawnQuad> lit = recorder.Record([&](QuadBatcher& b) {
    b.SetMaterial(&Game::kAdditiveMaterial);
    farm->Draw(b);
    EXPECT_EQ(b.material, &Game::kAdditiveMaterial) << "restored";
    b.SetMaterial(nullptr);
  });
  const std::vector<DrawnQuad> idle = recorder.Record([&](QuadBatcher& b) {
    farm->idleClip->Draw(b, {farm->x + 84.0f, farm->y + 46.0f}, Color{255, 255, 255, 255});
  });
  ASSERT_TRUE(Contains(lit, idle));
  size_t plain = 0;
  // Contains does not look at materials, so finding the idle clip above is not enough. Counting
  // the quads drawn with no material supplies the missing half.
  for (const DrawnQuad& q : lit) plain += q.material == nullptr ? 1 : 0;
  EXPECT_GE(plain, idle.size()) << "the clips are drawn without the pass's material";
}

TEST_F(FarmTest, TheFarmsFoundationFlagWavesTwiceAsFast) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  ASSERT_TRUE(farm->nullPhaseFlag);
  const float before = farm->nullPhaseFlag->elapsedTime;
  Tick(10);
  // Ten steps are 0.17 s, so the flag's clip must have moved on by 0.34 s.
  EXPECT_NEAR(farm->nullPhaseFlag->elapsedTime - before, 2.0f * 10.0f * kStep, 1e-4f);
}

// ---- The improved farm.

TEST_F(FarmTest, TheCrossSlowsToAQuarterWhileIdleSpeedsUpToTwoWhileWorkingAndHoldsWhileWaiting) {
  Handle<Game::FoodFactory2> mill = Standing<Game::FoodFactory2>();
  // From 0.5 the speed needs a quarter of a second, about 15 steps, to reach 0.25. Thirty steps
  // would take it below zero if it were not held there.
  Tick(30);
  EXPECT_EQ(mill->crossSpeed, 0.25f) << "0.5 less 1 a second";
  float angle = mill->cross->elapsedTime;
  Tick(10);
  // The clip's elapsedTime is the angle, and it grows by speed times time: 0.25 x 0.17 = 0.0425.
  EXPECT_NEAR(mill->cross->elapsedTime - angle, 0.25f * 10.0f * kStep, 1e-5f);

  // A progress of exactly 0 counts as neither idle nor working, so the speed is left as it is.
  mill->workProgress = 0.0f;  // ordered, no worker yet
  Tick(10);
  EXPECT_EQ(mill->crossSpeed, 0.25f);
  mill->workProgress = 0.4f;
  Tick(10);
  // The speed climbs by 1 a second, so 0.17 s of work takes it from 0.25 to 0.42.
  EXPECT_NEAR(mill->crossSpeed, 0.25f + 10.0f * kStep, 1e-5f);
  // Going from 0.42 to 2 takes 1.58 s. These steps last 2.04 s, so the upper limit is reached and
  // must hold.
  Tick(120);
  EXPECT_EQ(mill->crossSpeed, 2.0f);

  // The generation bonus turns it faster still (never slower).
  Game::LevelResourceGenerationSpeed = 2.0f;
  angle = mill->cross->elapsedTime;
  Tick(10);
  // Speed 2 times factor 2 over 0.17 s gives 0.68. The factor acts on the turning and leaves
  // crossSpeed itself at 2.
  EXPECT_NEAR(mill->cross->elapsedTime - angle, 2.0f * 2.0f * 10.0f * kStep, 1e-4f);
  Game::LevelResourceGenerationSpeed = 0.5f;
  angle = mill->cross->elapsedTime;
  Tick(10);
  // A factor of 0.5 is treated as 1: the cross turns by 2 x 0.17 = 0.34, the same as without a
  // bonus.
  EXPECT_NEAR(mill->cross->elapsedTime - angle, 2.0f * 10.0f * kStep, 1e-4f);

  mill->MarkBroken();
  angle = mill->cross->elapsedTime;
  Tick(10);
  EXPECT_EQ(mill->cross->elapsedTime, angle) << "a broken mill stands still";
}

TEST_F(FarmTest, AWorkerStartingPlaysTheShortStartWhenTheBonusShortenedTheStep) {
  Handle<Game::FoodFactory2> mill = Standing<Game::FoodFactory2>();
  const float full = mill->objectInfo->timeCollectCost;
  ASSERT_GT(full, 0.0f);
  struct Case {
    float duration;
    const char* sound;
  };
  // The sound is chosen by comparing the step's duration with the row's full collect time. The
  // first case is equal to it, the second is half of it.
  for (const Case& c : {Case{full, "windmill_start_work"}, Case{full / 2.0f, "windmill_start_work_short"}}) {
    const int32_t plays = Plays(c.sound);
    Handle<Game::Task> step = Game::MakeTimedActionTaskFromText({}, "action", c.duration);
    // Called directly with a step made here, so no job, worker or walk is involved and just the
    // start itself is heard.
    mill->OnCollectStarted(step);
    EXPECT_EQ(Plays(c.sound), plays + 1) << c.sound;
  }
  // Each start keeps its own sound instance, and the short one does not replace the full one.
  EXPECT_TRUE(mill->workSoundInstance);
  EXPECT_TRUE(mill->shortWorkSoundInstance);
}

TEST_F(FarmTest, AMaterialPassDrawsNoCrossAndAWholeMillDrawsItTurnedByItsAngle) {
  Handle<Game::FoodFactory2> mill = Standing<Game::FoodFactory2>();
  // This angle marks the quads of the cross. 0.75 has an exact binary form, so the plain
  // comparison below is reliable.
  mill->cross->elapsedTime = 0.75f;
  const auto crosses = [&](const std::vector<DrawnQuad>& quads) {
    int32_t n = 0;
    for (const DrawnQuad& q : quads) n += q.angle == 0.75f ? 1 : 0;
    return n;
  };
  EXPECT_GT(crosses(recorder.Record([&](QuadBatcher& b) { mill->Draw(b); })), 0);
  const std::vector<DrawnQuad> lit = recorder.Record([&](QuadBatcher& b) {
    b.SetMaterial(&Game::kAdditiveMaterial);
    mill->Draw(b);
    b.SetMaterial(nullptr);
  });
  // Drawn with a material set, the mill leaves its cross out altogether instead of drawing it
  // without the material, as the farm does with its clips.
  EXPECT_EQ(crosses(lit), 0);
  mill->MarkBroken();
  EXPECT_EQ(crosses(recorder.Record([&](QuadBatcher& b) { mill->Draw(b); })), 0);
}

// ---- Completion and demolition.

TEST_F(FarmTest, CompletionAndDemolitionReportToTheirGoalsWithTheirKeysAndSounds) {
  struct Case {
    bool improved;
    Game::GoalKind build, destroy;
    const char* built;
    const char* demolished;
    const char* sound;
  };
  const Case cases[] = {
      {false, Game::GoalKind::BuildFoodFactory1, Game::GoalKind::DestroyFoodFactory1, "action_build_farm",
       "action_demolish_farm", "farm_finish"},
      {true, Game::GoalKind::BuildFoodFactory2, Game::GoalKind::DestroyFoodFactory2, "action_build_improved_farm",
       "action_demolish_improved_farm", "work_finish"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.built);
    // A target of 5 leaves both goals unmet after one building, so no reward for a finished goal
    // can mix with the experience measured below.
    SetGoalTarget(c.build, 5);
    SetGoalTarget(c.destroy, 5);
    Handle<Game::Factory> farm;
    if (c.improved) {
      farm = Standing<Game::FoodFactory2>();
    } else {
      farm = Standing<Game::FoodFactory>();
    }
    Game::ExpirienceManager& experience = *Game::gGame->experience;
    // Without points on the sheet the comparison after OnBuilt would hold at 0 and prove nothing.
    ASSERT_GT(experience.PointsOf(c.built), 0);
    int32_t total = experience.total;
    const int32_t plays = Plays(c.sound);
    // Emptied so that whatever is tracked afterwards was added by this completion.
    Game::gGame->ambientSound->trackedSounds.Clear();
    // The completion is reported directly, without a construction job, so the changes below come
    // from this one call.
    farm->OnBuilt();
    EXPECT_EQ(experience.total - total, experience.PointsOf(c.built));
    EXPECT_EQ(GoalProgress(c.build), 1);
    EXPECT_EQ(Plays(c.sound), plays + 1);
    EXPECT_GE(Game::gGame->ambientSound->trackedSounds.Count(), 1) << "the finish sound is tracked";

    // Read again, so that the demolition's points are measured apart from those of the building.
    total = experience.total;
    farm->OnDemolished();
    EXPECT_EQ(experience.total - total, experience.PointsOf(c.demolished));
    EXPECT_EQ(GoalProgress(c.destroy), 1);
  }
}


// ---- On sample level 2, as the player meets it.

class SampleLevelTwoFarm : public game_test::GameHarness {};

TEST_F(SampleLevelTwoFarm, TheFarmOnItsLotTakesAClickAndItsWorkerBringsTheFood) {
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Level(2)));
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  const std::vector<Game::FoodFactory*> farms = game_test::ObjectsOn<Game::FoodFactory>(*level);
  // Must stop the test on failure, because the first element is used right after it.
  ASSERT_EQ(farms.size(), 1u) << "the lot of record 7";
  Game::FoodFactory& farm = *farms[0];
  ASSERT_TRUE(farm.buildPlace);
  const Game::GameObjectEditor& lot = *farm.buildPlace->placement;
  EXPECT_EQ(lot.Building, 7);
  // Its foot on the lot's front, snapped to the level's grid.
  EXPECT_NEAR(farm.x, static_cast<float>(lot.X - 22), 10.0f);
  EXPECT_NEAR(farm.y, static_cast<float>(lot.Y - 52), 10.0f);
  EXPECT_EQ(farm.buildProgress, 1.0f);
  EXPECT_EQ(farm.broken, 0);
  const Game::GoalTargetFacts facts = farm.GoalFacts();
  EXPECT_EQ(facts.role, Game::GoalRole::Production);
  EXPECT_EQ(facts.index, 0);
  EXPECT_TRUE(facts.onLot);

  Step(40);  // past the level's start
  ASSERT_EQ(farm.reachable, 1);
  const auto stock = [&](Game::ResourceKind kind) { return level->Hud()->Counter(kind)->Amount(); };
  const int32_t food = stock(Game::ResourceKind::Food);
  const int32_t wood = stock(Game::ResourceKind::Wood);
  const int x = static_cast<int>(farm.x) + 72, y = static_cast<int>(farm.y) + 60;
  // The pointer is moved and a step passes before the click, so the game can notice what lies
  // under it first.
  Move(x, y);
  Step();
  Click(x, y);
  Step();
  EXPECT_EQ(farm.workProgress, 0.0f) << "a collect ordered";
  // The wood is gone right after the click, while the worker has yet to arrive.
  EXPECT_EQ(stock(Game::ResourceKind::Wood), wood - farm.objectInfo->woodCollectCost);
  ASSERT_TRUE(RunUntil([&] { return farm.workProgress > 0.5f; }, 1200, "the worker at work"));
  // The picture takes a third of a second to fade in and has had until half of the work is done.
  EXPECT_GT(farm.workBlend, 0.9f) << "the working picture shows";
  ASSERT_TRUE(RunUntil([&] { return stock(Game::ResourceKind::Food) > food; }, 1200, "food delivered"));
  // One worker's delivery is the row's profit, with no bonus factor on it.
  EXPECT_EQ(stock(Game::ResourceKind::Food), food + farm.objectInfo->foodProfit);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

// ---- On a lot.

class FarmOnLotTest : public BuildingsLevel {
 protected:
  // The handles to the lots are dropped before the level is torn down. The records stay until the
  // fixture itself is destroyed, so they outlast the lots that point to them.
  void TearDown() override {
    lots.clear();
    BuildingsLevel::TearDown();
  }
  // A lot of the sample's template at (300, 300) whose record names `building`.
  Game::BuildPlace& Lot(int32_t building) {
    // The lot gets the record's address before the pointer is moved into the list. Moving a
    // unique_ptr does not move what it points to, so the address stays valid. The reference that
    // is returned holds as long as the lot is kept in lots.
    auto record = std::make_unique<Game::GameObjectEditor>();
    record->X = 300;
    record->Y = 300;
    record->Building = building;
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, record.get());
    records.push_back(std::move(record));
    level->AddObject(lot);
    lots.push_back(lot);
    return *lot;
  }
  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
  std::vector<Handle<Game::BuildPlace>> lots;
};

TEST_F(FarmOnLotTest, ALotStartsWithAStandingOrBrokenFarmOrImprovedFarmAsItsRecordSays) {
  struct Case {
    int32_t value;
    bool improved, broken;
  };
  // For both farms the broken start is the standing one's value plus 13: 7 and 20 for the farm, 10
  // and 23 for the improved one.
  for (const Case& c : {Case{7, false, false}, Case{20, false, true}, Case{10, true, false}, Case{23, true, true}}) {
    SCOPED_TRACE(c.value);
    Game::BuildPlace& lot = Lot(c.value);
    EXPECT_EQ(lot.free, 0);
    EXPECT_EQ(lot.buildingBroken, c.broken ? 1 : 0);
    std::vector<Game::Factory*> made;
    // The lots and farms of the earlier cases are still on the level, at the same spot. The farm
    // is therefore picked by the lot it belongs to and not by its position.
    for (Game::Factory* farm : game_test::ObjectsOn<Game::Factory>(*level)) {
      if (farm->buildPlace.Get() == &lot) made.push_back(farm);
    }
    ASSERT_EQ(made.size(), 1u);
    const Game::Factory& farm = *made[0];
    // The list holds the common base class, so the cast tells which kind of farm the lot has made.
    EXPECT_EQ(dynamic_cast<const Game::FoodFactory2*>(&farm) != nullptr, c.improved);
    EXPECT_EQ(farm.broken, c.broken ? 1 : 0);
    EXPECT_EQ(farm.buildProgress, 1.0f);
    EXPECT_EQ(farm.GoalFacts().index, c.improved ? 3 : 0);
    if (c.broken) {
      EXPECT_EQ(farm.infoKey, c.improved ? "broken foodfactory2 info" : "broken foodfactory1 info");
    }
    // Its door is the lot's.
    const Game::IntPoint door = farm.GetEnterPoint();
    // The door lies 50 across and 62 down from the lot's corner, so at (350, 362) for both kinds,
    // standing or broken.
    EXPECT_EQ(door.x, 300 + 50);
    EXPECT_EQ(door.y, 300 + 62);
  }
}

}  // namespace
