// Game::FishSpawnZone, Game::FishManager and Game::Fish on the sample's first level: zones placed
// through the factory on the sample's template, the manager's tries over the level's settings
// record, the draws of kind, zone and point, the leap with its splash, and settings, zones and
// screens out of the ordinary.
#include "game/characters/fish.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/app/game.h"
#include "runtime/handle_table.h"
#include "runtime/random.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::Fish;
using Game::FishManager;
using Game::FishSpawnZone;

constexpr float kDt = 0.017f;
constexpr const char* kZone = "Objects\\Decorations\\fishSpawnZone";

// The record lives in the global metadata and is handed out by reference, so what a test writes
// here is what the manager reads on its next step. It also outlives the test unless it is put
// back.
MetadataNative::FishSettings& Settings() { return MetadataNative::gMetadata->Level.FishSettings; }

class FishTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // Copied before a test body can change them; TearDown writes the same two values back so that
    // the next test starts from the sample's own settings.
    saved = {Settings().Time, Settings().Chance};
  }
  void TearDown() override {
    Settings().Time = saved.time;
    Settings().Chance = saved.chance;
    ObjectsLevel::TearDown();
  }

  // Null until a zone has been placed. Run uses the result without a check, so a test must place a
  // zone before its first Run.
  FishManager* Manager() const { return dynamic_cast<FishManager*>(level->fishManager.Get()); }
  Handle<FishSpawnZone> Zone(int32_t x, int32_t y) { return PutSample<FishSpawnZone>(kZone, x, y); }
  // The manager stepped alone `steps` times; the fish it made, in order.
  std::vector<Fish*> Run(int32_t steps, float dt = kDt, std::vector<int32_t>* madeAt = nullptr) {
    std::vector<Fish*> made;
    for (int32_t i = 1; i <= steps; ++i) {
      const size_t before = OnLevel<Fish>().size();
      Manager()->Update(dt);
      const std::vector<Fish*> now = OnLevel<Fish>();
      // Only the manager is stepped, so the fish never move on, finish their leap or leave. The
      // list can therefore only grow, and the entries past the old count are this step's fish.
      for (size_t k = before; k < now.size(); ++k) {
        made.push_back(now[k]);
        // Steps are numbered from 1, with one entry for each fish, so this list stays parallel to
        // the returned one.
        if (madeAt) madeAt->push_back(i);
      }
    }
    return made;
  }
  static bool Inside(const Fish& fish, const FishSpawnZone& zone) {
    // Both edges count as inside. It holds only for a width and height of zero or more: with a
    // width of -40 no x could pass both comparisons, which is why the test of negative sizes
    // compares against the smaller and larger edge itself.
    return fish.x >= zone.x && fish.x <= zone.x + zone.width && fish.y >= zone.y && fish.y <= zone.y + zone.height;
  }

  struct {
    float time, chance;
  } saved{};
};

TEST_F(FishTest, AZoneIsItsTemplatesTouchRectangleFromItsPlaceTakesNoInputAndJoinsTheLevelsOneManager) {
  const Handle<FishSpawnZone> a = Zone(300, 200);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->x, 300.0f + a->objectTemplate->TouchX);
  EXPECT_EQ(a->y, 200.0f + a->objectTemplate->TouchY);
  EXPECT_EQ(a->width, a->objectTemplate->TouchWidth);
  EXPECT_EQ(a->height, a->objectTemplate->TouchHeight);
  EXPECT_GT(a->width, 0.0f);
  EXPECT_FALSE(a->acceptsInput) << "a press on the water goes through";
  ASSERT_NE(Manager(), nullptr);
  EXPECT_GE(level->objects.IndexOf(level->fishManager), 0) << "the manager is on the level";

  const Handle<FishSpawnZone> b = Zone(500, 200);
  EXPECT_EQ(OnLevel<FishManager>().size(), 1u) << "one manager for every zone";
  ASSERT_EQ(Manager()->zones.Count(), 2);
  EXPECT_EQ(Manager()->zones[0].Get(), a.Get());
  EXPECT_EQ(Manager()->zones[1].Get(), b.Get());

  // A zone taken off the screen leaves the list; one put on later joins at its end.
  level->RemoveObject(a);
  ASSERT_EQ(Manager()->zones.Count(), 1);
  EXPECT_EQ(Manager()->zones[0].Get(), b.Get());
  level->AddObject(a);
  ASSERT_EQ(Manager()->zones.Count(), 2);
  EXPECT_EQ(Manager()->zones[1].Get(), a.Get());
}

TEST_F(FishTest, TriesFallInTheFirstStepAndWheneverTheClockPassesAMultipleOfTime) {
  Zone(300, 200);
  Manager()->time = 0.0f;  // as made: the zone's placement stepped the level once
  Settings().Time = 10.0f;
  Settings().Chance = 100.0f;
  std::vector<int32_t> steps;
  const std::vector<Fish*> made = Run(1800, kDt, &steps);  // 30.6 s
  ASSERT_EQ(steps.size(), 4u) << "chance 100: every try a fish";
  EXPECT_EQ(steps[0], 1);
  // Worked through: 1800 steps of 0.017 s make 30.6 s, so the clock passes 10, 20 and 30 s, and
  // the try in the first step makes four. 10 / 0.017 is 588.2, so the first multiple is passed in
  // step 589, the next in 1177 and the last in 1765. One step of tolerance covers the rounding of
  // a clock summed in floats.
  for (int n = 1; n <= 3; ++n) {
    const int32_t expected = static_cast<int32_t>(std::ceil(n * 10.0 / kDt));  // the step that passes n x 10 s
    EXPECT_NEAR(steps[n], expected, 1) << n * 10 << " s";
  }
  for (const Fish* fish : made) EXPECT_TRUE(Inside(*fish, *Manager()->zones[0]));
}

TEST_F(FishTest, NoTryAtAllWithoutATimeOrAChanceAndNoDrawFromTheGenerator) {
  Zone(300, 200);
  // Not a number fails every ordered comparison, so a guard that only asks whether a value is at
  // or below zero would let it through. The last two cases pin that down for both settings.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float time, chance;
  } cases[] = {{0.0f, 100.0f}, {10.0f, 0.0f}, {-5.0f, 100.0f}, {10.0f, -20.0f}, {nan, 100.0f}, {10.0f, nan}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << " " << c.chance);
    Settings().Time = c.time;
    Settings().Chance = c.chance;
    // The generator's state is compared as well as the fish, since a try that draws and fails
    // would also make none. 700 steps are 11.9 s, longer than the 10 s of Time, so a multiple of
    // it falls within the run wherever the clock starts.
    const uint32_t state = HandleTable::randomState;
    EXPECT_TRUE(Run(700).empty());
    EXPECT_EQ(HandleTable::randomState, state);
  }
}

TEST_F(FishTest, ALongerStepThanTimeTriesEveryStepAndPicksBothZonesAndKindsAboutEqually) {
  const Handle<FishSpawnZone> a = Zone(100, 200);
  const Handle<FishSpawnZone> b = Zone(600, 200);
  // Each step of 0.017 s passes at least one multiple of 0.01 s, and some steps pass two. Exactly
  // 1000 fish from 1000 steps shows that a step holds one try at most.
  Settings().Time = 0.01f;
  Settings().Chance = 100.0f;
  const std::vector<Fish*> made = Run(1000);
  ASSERT_EQ(made.size(), 1000u);
  int inZone[2][2] = {};  // [zone][kind]
  for (const Fish* fish : made) {
    // A fish outside the first zone is put down to the second, and the next line checks that it
    // really lies there.
    const int zone = Inside(*fish, *a) ? 0 : 1;
    EXPECT_TRUE(zone == 0 || Inside(*fish, *b));
    // The kind is told by the picture: the fish's sprite animation must be the same object as that
    // of a fresh animation made from the first kind's name. This relies on both being given one
    // shared sprite animation.
    const bool perch = fish->animation->spriteAnimation.Get() == Game::Animation::MakeFromCString(Fish::PictureOf(0))->spriteAnimation.Get();
    ++inZone[zone][perch ? 0 : 1];
  }
  for (int zone = 0; zone < 2; ++zone) {
    for (int kind = 0; kind < 2; ++kind) {
      // Four equally likely pairs share 1000 fish, 250 each. The standard deviation is about 14,
      // so a band of 60 is over four of them wide.
      EXPECT_NEAR(inZone[zone][kind], 250, 60) << "zone " << zone << " kind " << kind;
    }
  }
}

TEST_F(FishTest, ChanceIsAPercentOfOneHundredAndOneDraws) {
  Zone(300, 200);
  Settings().Time = 0.01f;
  Settings().Chance = 50.0f;
  const size_t made = Run(2000).size();
  // The draw has 101 equally likely values, 0 to 100, and a chance of 50 accepts 51 of them, 0 to
  // 50. That gives about 1010 fish in 2000 tries; the band of 90 is about four standard deviations
  // of 22.
  EXPECT_NEAR(static_cast<double>(made), 2000.0 * 51.0 / 101.0, 90.0);
}

TEST_F(FishTest, ASuccessWithNoZoneListedMakesNoFishAndZonesOfNoOrNegativeSizeKeepTheirFishInTheirSpan) {
  const Handle<FishSpawnZone> zone = Zone(300, 200);
  Settings().Time = 0.01f;
  Settings().Chance = 100.0f;
  // Only the zone goes. The manager stays on the level and keeps trying, which is what the next
  // lines need.
  level->RemoveObject(zone);
  ASSERT_EQ(Manager()->zones.Count(), 0);
  EXPECT_TRUE(Run(50).empty());

  struct Case {
    float w, h;
  } cases[] = {{0.0f, 0.0f}, {-40.0f, -30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    zone->width = c.w;
    zone->height = c.h;
    // Resized while off the level, then put back on so that the manager lists it again. It is the
    // only zone, so each of the 30 fish must come from it.
    level->AddObject(zone);
    const std::vector<Fish*> made = Run(30);
    ASSERT_EQ(made.size(), 30u);
    for (const Fish* fish : made) {
      // With a width of -40 the span runs from x - 40 to x, so the edges are sorted first. With a
      // size of zero both bounds meet and the fish must sit exactly on the zone's corner.
      EXPECT_GE(fish->x, std::min(zone->x, zone->x + c.w));
      EXPECT_LE(fish->x, std::max(zone->x, zone->x + c.w));
      EXPECT_GE(fish->y, std::min(zone->y, zone->y + c.h));
      EXPECT_LE(fish->y, std::max(zone->y, zone->y + c.h));
    }
    level->RemoveObject(zone);
  }
}

TEST_F(FishTest, AFishLeapsOnceSplashingAtFrameTwoAndLeavesTheStepAfterItsLastFrame) {
  const Handle<FishSpawnZone> zone = Zone(300, 200);
  for (int32_t kind = 0; kind < FishManager::kKinds; ++kind) {
    SCOPED_TRACE(kind);
    // Made directly with a given kind, past the manager's draws, so both kinds are covered without
    // luck.
    const Handle<Fish> fish = Fish::Make(zone, kind);
    ASSERT_TRUE(fish->animation);
    const float full = Game::Animation::MakeFromCString(Fish::PictureOf(kind))->frameTime;
    // The frame time is drawn between three quarters of the picture's own and the whole of it, so
    // a leap runs at the picture's speed or up to a third faster.
    EXPECT_GE(fish->animation->frameTime, 0.75f * full);
    EXPECT_LE(fish->animation->frameTime, full);
    EXPECT_EQ(fish->layer, 0);
    const int splashes = Plays("fish_angled");
    int splashedAt = -1, lastFrame = -1, steps = 0;
    // The cap of 1000 steps keeps a fish that never finishes from hanging the test; the checks
    // after the loop then fail.
    while (fish->animation && steps < 1000) {
      fish->Update(kDt);
      ++steps;
      // The frame is read in the same step as the sound, and only for the first splash. A second
      // one would show in the count after the loop.
      if (Plays("fish_angled") != splashes && splashedAt < 0) splashedAt = fish->animation ? fish->animation->currentFrame : -1;
      if (fish->animation) lastFrame = fish->animation->currentFrame;
      // The end takes two steps: the animation is dropped first, and removal is asked for only in
      // the update after that.
      EXPECT_FALSE(fish->removeRequested);
    }
    EXPECT_EQ(Plays("fish_angled"), splashes + 1) << "one splash a leap";
    EXPECT_EQ(splashedAt, 2);
    EXPECT_GE(lastFrame, 2) << "the picture has frames past the splash";
    EXPECT_TRUE(DrawnAlphas(*fish).empty()) << "nothing drawn once it has leapt";
    fish->Update(kDt);
    EXPECT_TRUE(fish->removeRequested) << "off the screen in the step after";
    // Update merely sets the request. The level is not stepped here, so the test takes the fish
    // off itself.
    level->RemoveObject(fish);
  }
}

TEST_F(FishTest, AZoneWithNoLevelPlayedDoesNothing) {
  auto* kind = dynamic_cast<Game::ObjectEditor*>(Game::gEditorRegistry->FindEditor(kZone));
  ASSERT_NE(kind, nullptr);
  const Handle<Game::GameScreen> played = Game::gGame->levelScreen;
  // With no level played, a zone has no manager to join or leave. Creating it, adding it to a bare
  // screen and removing it must all get by without one.
  Game::gGame->levelScreen = nullptr;
  Handle<Game::GameObject> zone = level->CreateObjectFromEditor(kind, &Record(*kind, 10, 10));
  ASSERT_TRUE(zone);
  const Handle<Game::GameScreen> map = ::Create<Game::GameScreen>();
  map->AddObject(zone);
  map->RemoveObject(zone);
  // Put back before the check, so that teardown finds the played level in its place again.
  Game::gGame->levelScreen = played;
  EXPECT_FALSE(level->fishManager);
}

}  // namespace
