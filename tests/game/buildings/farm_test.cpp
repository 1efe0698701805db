// The farms on the sample's first level with the sample's farm pictures and records: what Make
// sets up, the farm's fade and clip cycle and what it draws, the improved farm's cross and start
// sounds, and the completion and demolition both report.
#include "game/buildings/food_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/ambient_sound_manager.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/quad_batcher_testing.h"
#include "presentation/sprite_animation.h"
#include "tests/game/buildings/buildings_level.h"

namespace {

using buildings_test::BuildingsLevel;
using people_test::kStep;

// The quads drawn through the game's batcher while `draw` runs.
class QuadRecorder final : public QuadObserver {
 public:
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
  if (part.empty()) return false;
  for (size_t i = 0; i + part.size() <= all.size(); ++i) {
    if (SameQuads(all, part, i)) return true;
  }
  return false;
}

bool AtLastFrame(const Game::Animation& clip) {
  return clip.currentFrame == clip.spriteAnimation->FrameCount() - 1;
}

class FarmTest : public BuildingsLevel {
 protected:
  // A standing farm of class T whose own record places it at (x, y).
  template <class T>
  Handle<T> Standing(float x = 400.0f, float y = 200.0f) {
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
  static int32_t GoalProgress(Game::GoalKind kind) { return Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->Progress(); }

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
    EXPECT_EQ(farm.objectTemplate, Game::GetOrCreateEditor<Game::FoodFactoryEditor>(c.templateName));
    Game::GameObjectEditor* placement = Game::GetOrCreateEditor<Game::GameObjectEditor>(c.placementName);
    EXPECT_EQ(farm.placement, placement);
    EXPECT_EQ(placement->objectTemplate, farm.objectTemplate) << "linked";
    EXPECT_EQ(farm.objectInfo, &Game::gGame->objectsInfo[c.row]);
    EXPECT_EQ(farm.infoKey, c.infoKey);
    EXPECT_EQ(farm.buildProgress, 0.0f) << "not built";
    EXPECT_EQ(farm.workProgress, -1.0f);
    EXPECT_EQ(farm.workBlend, 0.0f);
    EXPECT_TRUE(farm.image && farm.snowCover && farm.brokenSnowCover && farm.decorations);
    EXPECT_TRUE(farm.destroyGoal);
  }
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
  farm->workProgress = 0.5f;
  Tick(19);
  EXPECT_LT(farm->workBlend, 1.0f);
  Tick();
  EXPECT_EQ(farm->workBlend, 1.0f) << "20 steps of 17 ms";
  struct Case {
    const char* what;
    float work;
    uint8_t finishing;
  };
  for (const Case& c : {Case{"finishing", 0.9f, 1}, Case{"ordered, waiting", 0.0f, 0}, Case{"idle", -1.0f, 0}}) {
    farm->workProgress = c.work;
    farm->finishing = c.finishing;
    Tick();
    EXPECT_NEAR(farm->workBlend, 1.0f - 3.0f * kStep, 1e-5f) << c.what;
    farm->workBlend = 1.0f;
  }
  farm->finishing = 0;
}

TEST_F(FarmTest, AWorkingFarmAlternatesWorkAndPauseAndAnIdleOneHoldsTheWorkClipAtItsEnd) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  farm->workProgress = 0.5f;
  ASSERT_GT(TickUntil([&] { return AtLastFrame(*farm->workClip); }, 100), 0);
  EXPECT_EQ(farm->idleClip->elapsedTime, 0.0f) << "only the work clip ran";
  const int32_t pause = TickUntil([&] { return farm->workClip->currentFrame == 0; }, 100);
  EXPECT_NEAR(pause, 0.5f / kStep, 3) << "rewound as the 6-frame pause clip reached its last frame";
  EXPECT_EQ(farm->pauseClip->elapsedTime, 0.0f);

  farm->workProgress = -1.0f;
  ASSERT_GT(TickUntil([&] { return AtLastFrame(*farm->workClip); }, 100), 0);
  Tick(120);
  EXPECT_TRUE(AtLastFrame(*farm->workClip)) << "held while idle";
  EXPECT_GT(farm->idleClip->cycleIndex, 0) << "the idle clip loops";
}

TEST_F(FarmTest, ABrokenFarmNeitherFadesNorAnimatesNorDrawsItsClips) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  farm->MarkBroken();
  farm->workProgress = 0.5f;
  farm->workBlend = 0.5f;
  Tick(10);
  EXPECT_EQ(farm->workBlend, 0.5f);
  EXPECT_EQ(farm->workClip->elapsedTime, 0.0f);
  const std::vector<DrawnQuad> broken = recorder.Record([&](QuadBatcher& b) { farm->Draw(b); });
  const std::vector<DrawnQuad> idle = recorder.Record([&](QuadBatcher& b) {
    farm->idleClip->Draw(b, {farm->x + 84.0f, farm->y + 46.0f}, Color{255, 255, 255, 255});
  });
  EXPECT_FALSE(broken.empty()) << "the ruin";
  EXPECT_FALSE(Contains(broken, idle));
}

TEST_F(FarmTest, TheIdleClipCoversTheWorkingOneUnlessFullyFadedInAndALotMovesTheClips) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  const auto clipAt = [&](Game::Animation& clip, Point origin, uint8_t alpha) {
    return recorder.Record([&](QuadBatcher& b) { clip.Draw(b, {origin.x + 84.0f, origin.y + 46.0f}, {255, 255, 255, alpha}); });
  };
  struct Case {
    float blend;
    bool idleDrawn;
  };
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

  // On a lot the clips stand at the farm's record plus the lot's.
  Handle<Game::MapObject> lot = Target(0.0f, 0.0f);
  Game::GameObjectEditor lotRecord;
  lotRecord.X = 30;
  lotRecord.Y = 20;
  lot->placement = &lotRecord;
  farm->buildPlace = lot;
  farm->workBlend = 0.0f;
  const std::vector<DrawnQuad> onLot = recorder.Record([&](QuadBatcher& b) { farm->Draw(b); });
  EXPECT_EQ(farm->ClipOrigin().x, 400.0f + 30.0f);
  EXPECT_EQ(farm->ClipOrigin().y, 200.0f + 20.0f);
  EXPECT_TRUE(Contains(onLot, clipAt(*farm->idleClip, farm->ClipOrigin(), 255)));
  farm->buildPlace = nullptr;
  lot->placement = nullptr;
}

TEST_F(FarmTest, TheFarmDrawsItsClipsWithoutTheMaterialOfAPass) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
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
  for (const DrawnQuad& q : lit) plain += q.material == nullptr ? 1 : 0;
  EXPECT_GE(plain, idle.size()) << "the clips are drawn without the pass's material";
}

TEST_F(FarmTest, TheFarmsFoundationFlagWavesTwiceAsFast) {
  Handle<Game::FoodFactory> farm = Standing<Game::FoodFactory>();
  ASSERT_TRUE(farm->nullPhaseFlag);
  const float before = farm->nullPhaseFlag->elapsedTime;
  Tick(10);
  EXPECT_NEAR(farm->nullPhaseFlag->elapsedTime - before, 2.0f * 10.0f * kStep, 1e-4f);
}

// ---- The improved farm.

TEST_F(FarmTest, TheCrossSlowsToAQuarterWhileIdleSpeedsUpToTwoWhileWorkingAndHoldsWhileWaiting) {
  Handle<Game::FoodFactory2> mill = Standing<Game::FoodFactory2>();
  Tick(30);
  EXPECT_EQ(mill->crossSpeed, 0.25f) << "0.5 less 1 a second";
  float angle = mill->cross->elapsedTime;
  Tick(10);
  EXPECT_NEAR(mill->cross->elapsedTime - angle, 0.25f * 10.0f * kStep, 1e-5f);

  mill->workProgress = 0.0f;  // ordered, no worker yet
  Tick(10);
  EXPECT_EQ(mill->crossSpeed, 0.25f);
  mill->workProgress = 0.4f;
  Tick(10);
  EXPECT_NEAR(mill->crossSpeed, 0.25f + 10.0f * kStep, 1e-5f);
  Tick(120);
  EXPECT_EQ(mill->crossSpeed, 2.0f);

  // The generation bonus turns it faster still (never slower).
  Game::LevelResourceGenerationSpeed = 2.0f;
  angle = mill->cross->elapsedTime;
  Tick(10);
  EXPECT_NEAR(mill->cross->elapsedTime - angle, 2.0f * 2.0f * 10.0f * kStep, 1e-4f);
  Game::LevelResourceGenerationSpeed = 0.5f;
  angle = mill->cross->elapsedTime;
  Tick(10);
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
  for (const Case& c : {Case{full, "windmill_start_work"}, Case{full / 2.0f, "windmill_start_work_short"}}) {
    const int32_t plays = Plays(c.sound);
    Handle<Game::Task> step = Game::MakeTimedActionTaskFromText({}, "action", c.duration);
    mill->OnCollectStarted(step);
    EXPECT_EQ(Plays(c.sound), plays + 1) << c.sound;
  }
  EXPECT_TRUE(mill->workSoundInstance);
  EXPECT_TRUE(mill->shortWorkSoundInstance);
}

TEST_F(FarmTest, AMaterialPassDrawsNoCrossAndAWholeMillDrawsItTurnedByItsAngle) {
  Handle<Game::FoodFactory2> mill = Standing<Game::FoodFactory2>();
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
    SetGoalTarget(c.build, 5);
    SetGoalTarget(c.destroy, 5);
    Handle<Game::Factory> farm;
    if (c.improved) {
      farm = Standing<Game::FoodFactory2>();
    } else {
      farm = Standing<Game::FoodFactory>();
    }
    Game::ExpirienceManager& experience = *Game::gGame->experience;
    ASSERT_GT(experience.PointsOf(c.built), 0);
    int32_t total = experience.total;
    const int32_t plays = Plays(c.sound);
    Game::gGame->ambientSound->trackedSounds.Clear();
    farm->OnBuilt();
    EXPECT_EQ(experience.total - total, experience.PointsOf(c.built));
    EXPECT_EQ(GoalProgress(c.build), 1);
    EXPECT_EQ(Plays(c.sound), plays + 1);
    EXPECT_GE(Game::gGame->ambientSound->trackedSounds.Count(), 1) << "the finish sound is tracked";

    total = experience.total;
    farm->OnDemolished();
    EXPECT_EQ(experience.total - total, experience.PointsOf(c.demolished));
    EXPECT_EQ(GoalProgress(c.destroy), 1);
  }
}

}  // namespace
