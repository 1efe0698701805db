// Game::FoodSource and Game::FishingNet on the sample's first level with its real workers and job
// queue: the gather and what it delivers, the regrowth that keeps an empty source unclickable, the
// net's variants, its first fill, its picture cycle and its sound.
#include "game/buildings/food_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/global_task.h"
#include "game/actors/object_selection.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/buildings/fishing_net.h"
#include "game/effects/float_text.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "tests/game/buildings/buildings_level.h"

namespace {

using buildings_test::BuildingsLevel;
using Game::FishingNet;
using Game::FoodSource;
using Game::ResourceKind;
using people_test::kStep;

constexpr const char* kNetFolder = "data\\images\\objects\\fishingnet\\";

// A food source of the base alone, with its own row and the net's pictures; it counts its
// point-outs and when its hooks ran.
class TestSource final : public FoodSource {
 public:
  TestSource() {
    row.timeCost = 2.0f;
    row.peopelsCost = 1;
    row.foodProfit = 7;
    row.timeUpdate = 10.0f;
    objectInfo = &row;
    infoKey = String("test source");
    mainPicture = Game::Animation::MakeFromCString("data\\images\\objects\\fishingnet\\se\\idle");
    fullPicture = Game::Animation::MakeFromCString("data\\images\\objects\\fishingnet\\se\\full");
  }
  void PointOut(int32_t channel) override {
    ++pointedOut;
    FoodSource::PointOut(channel);
  }
  void OnGatherProgress(Handle<Game::Task> step) override {
    ++progressTicks;
    FoodSource::OnGatherProgress(std::move(step));
  }
  void OnGathered(Handle<Game::Task> step) override {
    ++gathered;
    const int32_t before = Game::gGame->experience->total;
    FoodSource::OnGathered(std::move(step));
    earned += Game::gGame->experience->total - before;
  }

  Game::ObjectInfo row;
  int32_t pointedOut = 0, progressTicks = 0, gathered = 0;
  int32_t earned = 0;  // experience credited by the gather's end
};

class FoodSourceTest : public BuildingsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BuildingsLevel::SetUp());
    QuietHomeAndFullStock();
  }

  // A test source near the main building's door, one enter point at its corner.
  Handle<TestSource> Source(float x = 320.0f, float y = 420.0f) {
    return Join(WithEnterPoint<TestSource>(x, y));
  }
  // A fishing net of the sample's template, placed at (x, y) of the record.
  Handle<FishingNet> Net(const char* templateName, Game::GameObjectEditor& record) {
    auto* netTemplate = Game::GetOrCreateEditor<Game::FishingNetEditor>(templateName);
    Handle<FishingNet> net = ::Create<FishingNet>(Handle<Game::GameScreen>{}, netTemplate, &record);
    net->ApplyPlacement();
    return net;
  }
  template <class T>
  Handle<T> Join(Handle<T> source) {
    level->AddObject(source);
    level->levelMap->Register(source);
    level->levelMap->Refresh(1, 0);
    return source;
  }
  // Presses the source as the player does once its step found it clickable.
  static void Press(Game::MapObject& source, int32_t button = 0) { source.OnPress({}, button); }
  Game::ExpirienceManager& Experience() const { return *Game::gGame->experience; }

};

// ---- The gather.

TEST_F(FoodSourceTest, AnEmptySourceTakesNoClickUntilItsRegrowthHasRunAndFillsInTheLastSecond) {
  struct Case {
    float regrowth;  // time_update
    int32_t steps;   // after the step of the last progress tick (whose own step counts down too)
  };
  for (const Case& c : {Case{10.0f, 588}, Case{0.5f, 29}}) {
    Handle<TestSource> source = Source();
    source->row.timeUpdate = c.regrowth;
    Tick();
    ASSERT_EQ(source->interactive, 1) << "full at first";
    Press(*source);
    ASSERT_EQ(source->workProgress, 0.0f);
    ASSERT_GT(TickUntil([&] { return source->gathered == 1; }), 0) << c.regrowth;
    // Empty, or under a second of regrowth already filling in the same step.
    EXPECT_NEAR(source->fullness, c.regrowth < 1.0f ? 1.0f - (c.regrowth - kStep) : 0.0f, 1e-4f);
    const int32_t lastTick = source->progressTicks;
    // The last progress tick came in the step the gather ended; the source counted that step down.
    int32_t n = 0;
    while (source->fullness < 1.0f && n < 2000) {
      Tick();
      ++n;
      const float left = c.regrowth - static_cast<float>(n + 1) * kStep;
      if (left >= 1.0f) {
        ASSERT_EQ(source->fullness, 0.0f) << c.regrowth << " " << n;
      } else if (left > 0.0f) {
        ASSERT_NEAR(source->fullness, 1.0f - left, 1e-3f) << c.regrowth << " " << n;
      }
      if (source->fullness < 1.0f) {
        EXPECT_EQ(source->interactive, 0) << n;
        EXPECT_EQ(source->highlightsOnHover, 0) << n;
        EXPECT_EQ(source->selectionMarker->showOnHover, 0) << n;
      }
    }
    EXPECT_EQ(source->progressTicks, lastTick) << "no tick after the end";
    EXPECT_NEAR(n, c.steps, 1) << c.regrowth;
    EXPECT_EQ(source->interactive, 1);
    EXPECT_EQ(source->highlightsOnHover, 1);
    EXPECT_EQ(source->selectionMarker->showOnHover, 1);
    level->RemoveObject(source);
    Tick(400);  // the worker home again
  }
}

TEST_F(FoodSourceTest, AGatherForTwoWorkersDeliversOnceAtTheEndOfTheFirstWorkersStep) {
  Resident();
  Handle<TestSource> source = Source();
  source->row.peopelsCost = 2;
  Tick();
  const int32_t food = Stock(ResourceKind::Food);
  const int32_t points = Experience().PointsOf("action_gather_food");
  ASSERT_GT(points, 0) << "the sample's sheet gives the key points";
  Press(*source);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  EXPECT_EQ(Jobs().queue[0]->workersWanted, 2);

  ASSERT_GT(TickUntil([&] { return source->gathered == 1; }), 0);
  EXPECT_EQ(Stock(ResourceKind::Food), food + 7) << "delivered as the step ends";
  EXPECT_EQ(source->earned, points);
  EXPECT_EQ(source->justGathered, 1);
  EXPECT_EQ(source->pointedOut, 0);

  ASSERT_GT(TickUntil([&] { return source->fullness == 1.0f; }, 1000), 0);
  Tick(400);  // both workers home, the source long full
  EXPECT_EQ(source->gathered, 1) << "the second worker's step has no hooks";
  EXPECT_EQ(Stock(ResourceKind::Food), food + 7);
  EXPECT_EQ(source->earned, points);
  EXPECT_EQ(source->pointedOut, 1) << "pointed out once, when full again";
  EXPECT_EQ(source->justGathered, 0);
  for (const Handle<Game::Worker>& worker : home->residents) EXPECT_EQ(worker->outside, 0);
}

TEST_F(FoodSourceTest, TheGenerationSpeedLeavesTheGatherAloneAndTheProfitFactorMultipliesItsYield) {
  struct Case {
    float generation;  // LevelResourceGenerationSpeed
    float gain;        // LevelResourceGain
    int32_t profit;    // food_profit
    int32_t yield;
  };
  for (const Case& c : {Case{1.0f, 1.0f, 3, 3}, Case{2.0f, 1.0f, 3, 3}, Case{1.0f, 2.0f, 3, 6}}) {
    Game::LevelResourceGenerationSpeed = c.generation;
    Game::LevelResourceGain = c.gain;
    Handle<TestSource> source = Source();
    source->row.foodProfit = c.profit;
    Tick();
    const int32_t food = Stock(ResourceKind::Food);
    Press(*source);
    ASSERT_GT(TickUntil([&] { return source->progressTicks > 0; }), 0);
    const int32_t steps = TickUntil([&] { return source->gathered == 1; });
    EXPECT_NEAR(steps, source->row.timeCost / kStep, 2) << c.generation << " " << c.gain;
    EXPECT_EQ(Stock(ResourceKind::Food), food + c.yield) << c.generation << " " << c.gain;
    level->RemoveObject(source);
    Tick(400);
    Game::ResetLevelFactors();
  }
}

TEST_F(FoodSourceTest, TheCostsMarksRiseAtTheMainBuildingAndARightPressOnTheWaitingGatherRefundsIt) {
  // Nobody free: the gather waits.
  home->residents[0]->busy = 1;
  Handle<TestSource> source = Source();
  source->row.foodCost = 4;
  source->row.woodCost = 2;
  Tick();
  Press(*source);
  EXPECT_EQ(Stock(ResourceKind::Food), 96);
  EXPECT_EQ(Stock(ResourceKind::Wood), 98);
  const std::vector<Game::FloatText*> marks = OnLevel<Game::FloatText>();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(people_test::MarkText(*marks[0]), u"-4");
  EXPECT_EQ(people_test::MarkText(*marks[1]), u"-2");
  for (const Game::FloatText* mark : marks) {
    EXPECT_NEAR(mark->x + mark->width * 0.5f, home->x + home->width * 0.5f, 1.0f) << "over the main building";
  }
  EXPECT_EQ(source->yesIcon->Shown, 1);
  EXPECT_EQ(source->loadIcon.Get() != nullptr, true);

  Tick(30);
  ASSERT_EQ(source->workProgress, 0.0f) << "still waiting";
  Press(*source, -1);
  EXPECT_EQ(source->workProgress, -1.0f);
  EXPECT_TRUE(Jobs().queue.IsEmpty());
  EXPECT_EQ(Stock(ResourceKind::Food), 100);
  EXPECT_EQ(Stock(ResourceKind::Wood), 100);
  EXPECT_EQ(source->fullness, 1.0f) << "nothing gathered";
}

TEST_F(FoodSourceTest, TheLevelPointsOutAFoodSourceOnlyWhileItIsFull) {
  Handle<TestSource> source = Source();
  source->objectTemplate->SetBlockedListCount(1);
  source->objectTemplate->blockedPoints[0].Append(MetadataNative::IntPoint{0, -10});
  level->levelMap->Register(source);  // a blocker now
  Tick();
  ASSERT_EQ(source->reachable, 1);
  for (const float fullness : {1.0f, 0.99f, 0.0f}) {
    source->fullness = fullness;
    const int32_t before = source->pointedOut;
    level->PointOutResourceSources(true, false, false, false);
    EXPECT_EQ(source->pointedOut - before, fullness == 1.0f ? 1 : 0) << fullness;
  }
}

// A source is pointed out only while its rectangle (its template's touch rectangle when that has a
// size) lies wholly on the screen: its bottom edge above 768, not only its height below it.
TEST_F(FoodSourceTest, TheLevelPointsOutOnlyASourceWhollyOnTheScreen) {
  Handle<TestSource> source = Source();  // at (320, 420)
  source->objectTemplate->SetBlockedListCount(1);
  source->objectTemplate->blockedPoints[0].Append(MetadataNative::IntPoint{0, -10});
  level->levelMap->Register(source);
  Tick();
  ASSERT_EQ(source->reachable, 1);
  Game::ObjectEditor& shape = *source->objectTemplate;
  const struct Case {
    float width, height;                      // the source's own
    float touchY, touchWidth, touchHeight;    // its template's touch rectangle; no size: none
    bool pointed;
  } cases[] = {
      {40.0f, 340.0f, 0.0f, 0.0f, 0.0f, true},     // bottom at 760
      {40.0f, 348.0f, 0.0f, 0.0f, 0.0f, false},    // bottom at 768
      {40.0f, 400.0f, 0.0f, 0.0f, 0.0f, false},    // runs off the bottom, though shorter than the screen
      {40.0f, 400.0f, -20.0f, 40.0f, 300.0f, true},  // the touch rectangle ends at 700
      {40.0f, 30.0f, 100.0f, 40.0f, 300.0f, false},  // the touch rectangle runs off at 820
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " touch " << c.touchY << "+" << c.touchHeight);
    source->width = c.width;
    source->height = c.height;
    shape.TouchY = c.touchY;
    shape.TouchWidth = c.touchWidth;
    shape.TouchHeight = c.touchHeight;
    const int32_t before = source->pointedOut;
    level->PointOutResourceSources(true, false, false, false);
    EXPECT_EQ(source->pointedOut - before, c.pointed ? 1 : 0);
  }
}

// ---- The fishing net.

TEST_F(FoodSourceTest, EachVariantLoadsItsDirectionMirroredOrNotAndItsSeasonsFish) {
  struct Case {
    const char* templateName;
    const char* direction;
    uint8_t mirrored, winter;
  };
  const Case cases[] = {
      {"Objects\\FishingNet_0", "ne", 0, 0},        {"Objects\\FishingNet_1", "se", 0, 0},
      {"Objects\\FishingNet_2", "ne", 1, 0},        {"Objects\\FishingNet_3", "se", 1, 0},
      {"Objects\\FishingNet_0_winter", "ne", 0, 1}, {"Objects\\FishingNet_1_winter", "se", 0, 1},
      {"Objects\\FishingNet_2_winter", "ne", 1, 1}, {"Objects\\FishingNet_3_winter", "se", 1, 1},
  };
  const auto expect = [](const Game::Animation& picture, const std::string& name, uint8_t mirrored) {
    EXPECT_EQ(picture.spriteAnimation.Get(), FindSpriteAnimation(String(name.c_str())).Get()) << name;
    EXPECT_EQ(picture.flipX, mirrored) << name;
  };
  for (const Case& c : cases) {
    Game::GameObjectEditor record;
    Handle<FishingNet> net = Net(c.templateName, record);
    const std::string waiting = std::string(kNetFolder) + c.direction + "\\";
    const std::string fish = std::string("data\\images\\objects\\FishingNet\\") + c.direction + "\\";
    expect(*net->platform, waiting + "platform", c.mirrored);
    expect(*net->mainPicture, waiting + "idle", c.mirrored);
    expect(*net->idleRings, waiting + "idle_rings", c.mirrored);
    expect(*net->readyFish, fish + (c.winter ? "ready_fish_winter" : "ready_fish"), c.mirrored);
    expect(*net->full, fish + "full", c.mirrored);
    expect(*net->fullFish, fish + (c.winter ? "full_fish_winter" : "full_fish"), c.mirrored);
    expect(*net->fullRings, fish + "full_rings", c.mirrored);
    EXPECT_EQ(net->winter, c.winter) << c.templateName;
    EXPECT_TRUE(net->IsIdle());
    EXPECT_EQ(net->objectInfo, &Game::gGame->objectsInfo[Game::ObjectKind::FishingNet]);
    EXPECT_EQ(net->infoKey, String("fishing net info"));
  }
  // Variant numbers outside the table give the plain south-east net.
  for (const int32_t variant : {4, 9, 14, -1}) {
    const Game::FishingNetLook look = Game::FishingNetLookOf(variant);
    EXPECT_EQ(std::string(look.direction), "se") << variant;
    EXPECT_EQ(look.mirrored, 0) << variant;
    EXPECT_EQ(look.winter, 0) << variant;
  }
}

TEST_F(FoodSourceTest, ANetStartsEmptyAndFillsAfterItsPlacementsDelayElseAfterARandomShareOfItsRegrowth) {
  const float regrowth = Game::gGame->objectsInfo[Game::ObjectKind::FishingNet].timeUpdate;
  ASSERT_GT(regrowth, 0.0f);
  Game::GameObjectEditor timed;
  timed.deltarefreshtime = 4.0f;
  Handle<FishingNet> net = Net("Objects\\FishingNet_0", timed);
  EXPECT_EQ(net->fullness, 0.0f);
  EXPECT_EQ(net->regrowTimer, 4.0f);
  EXPECT_EQ(net->justGathered, 1);

  // Without a delay: between half and one and a half times the row's time, the same from one seed.
  Game::GameObjectEditor plain;
  HandleTable::randomState = 12345;
  const float first = Net("Objects\\FishingNet_1", plain)->regrowTimer;
  HandleTable::randomState = 12345;
  EXPECT_EQ(Net("Objects\\FishingNet_1", plain)->regrowTimer, first);
  EXPECT_GE(first, 0.5f * regrowth);
  EXPECT_LE(first, 1.5f * regrowth);

  Join(net);
  int32_t steps = 0;
  while (net->fullness < 1.0f && steps < 1000) {
    Tick();
    ++steps;
  }
  EXPECT_EQ(steps, static_cast<int32_t>(std::ceil(4.0f / kStep))) << "full after exactly 4 s";
}

TEST_F(FoodSourceTest, TheNetWaitsThenAFishLeapsInThenItHangsFullWithItsSoundUntilGathered) {
  Game::GameObjectEditor record;
  record.X = 320;
  record.Y = 360;
  record.deltarefreshtime = 1.0f;
  Handle<FishingNet> net = Join(Net("Objects\\FishingNet_1", record));
  net->reachable = 1;

  // Idle until full and the idle cycle has ended; never clickable meanwhile.
  int32_t steps = 0;
  while (net->IsIdle() && steps < 500) {
    Tick();
    ++steps;
    EXPECT_EQ(net->interactive, 0) << steps;
  }
  ASSERT_TRUE(net->IsReadyFish());
  EXPECT_EQ(net->fullness, 1.0f);
  EXPECT_EQ(net->interactive, 0) << "the fish is still leaping";
  // The fish fades in by the square of its frame's share.
  const int32_t frames = net->readyFish->spriteAnimation->FrameCount();
  ASSERT_GT(frames, 2);
  for (const int32_t frame : {0, frames / 2, frames - 1}) {
    net->readyFish->currentFrame = frame;
    const float share = static_cast<float>(frame) / static_cast<float>(frames - 1);
    EXPECT_EQ(net->ReadyFishAlpha(), static_cast<uint8_t>(share * share * 255.0f)) << frame;
  }
  net->readyFish->currentFrame = 0;

  const int32_t plays = Plays("fish_angled_loop");
  ASSERT_GT(TickUntil([&] { return net->IsFull(); }, 200), 0);
  EXPECT_EQ(Plays("fish_angled_loop"), plays + 1);
  ASSERT_TRUE(net->fishSoundInstance);
  Tick(100);
  EXPECT_TRUE(net->IsFull()) << "the full net loops";
  EXPECT_EQ(Plays("fish_angled_loop"), plays + 1) << "played once while full";
  EXPECT_EQ(net->interactive, 1);
  EXPECT_EQ(net->justGathered, 0) << "pointed out as it first hung full";

  // Gathered: idle again at once, the sound stopped, unclickable until the net is full again.
  Press(*net);
  ASSERT_GT(TickUntil([&] { return net->fullness == 0.0f; }), 0);
  Tick();
  EXPECT_TRUE(net->IsIdle());
  EXPECT_FALSE(net->fishSoundInstance);
  EXPECT_EQ(net->interactive, 0);
  EXPECT_EQ(net->justGathered, 1);
}

TEST_F(FoodSourceTest, AWinterNetDrawsNeitherRingsNorPlatform) {
  const auto pieces = [](const Game::Animation& picture) {
    return picture.spriteAnimation->frames[picture.currentFrame].Count();
  };
  for (const char* name : {"Objects\\FishingNet_0", "Objects\\FishingNet_0_winter"}) {
    Game::GameObjectEditor record;
    record.X = 320;
    record.Y = 300;
    Handle<FishingNet> net = Join(Net(name, record));
    Step();
    ASSERT_TRUE(net->IsIdle());
    int32_t drawn = 0;
    for (const game_test::DrawLog::Quad& quad : Draws().Quads()) {
      drawn += quad.image.rfind("data\\images\\fishingnet_", 0) == 0 ? 1 : 0;
    }
    const int32_t waiting = pieces(*net->idleRings) + pieces(*net->platform);
    EXPECT_EQ(drawn, pieces(*net->mainPicture) + (net->winter ? 0 : waiting)) << name;
    EXPECT_GT(waiting, 0);
    level->RemoveObject(net);
    Step();
  }
}

}  // namespace
