// Game::BirdsManager and Game::Bird on the sample's first level, stepped by the level: when groups
// fly and how many birds they hold, the settings it refuses, a bird's mirroring, wing beats and
// glides, its leaving the play field, its letting presses through, and a kind whose picture the
// data lacks.
#include "game/objects/birds_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "data/metadata/metadata_records.h"
#include "game/objects/bird.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using ::testing::HasSubstr;
using Game::Bird;
using people_test::kStep;

// Whether the bird flies with the picture of that kind.
bool OfKind(const Bird& bird, int32_t kind) {
  // Compares the animation objects themselves, which works because looking up the same path gives
  // the same shared object.
  return bird.picture->spriteAnimation.Get() == FindSpriteAnimation(String(Bird::PictureOf(kind))).Get();
}

// Everything starts as false, so a case names just the kinds it enables.
struct Kinds {
  bool owl = false, eagle = false, owlSE = false, whiteOwlSE = false, bat = false, batSE = false;
};

class BirdsTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // A fixed random state makes the kinds, directions and beat counts come out the same on each
    // run.
    HandleTable::randomState = 7;
  }

  // The level's settings become these, and a new manager, its clock at 0, replaces the level's;
  // the birds that fly go.
  void Settings(float time, float chance, int32_t value, Kinds kinds) {
    // These settings belong to the global metadata. They are written before the new manager is
    // created, and the old manager and its birds are removed first, so no earlier clock or bird
    // can add to the next count.
    MetadataNative::BirdsSettings& s = MetadataNative::gMetadata->Level.BirdsSettings;
    s.Owl = kinds.owl;
    s.Eagle = kinds.eagle;
    s.OwlSE = kinds.owlSE;
    s.WhiteOwlSE = kinds.whiteOwlSE;
    s.Bat = kinds.bat;
    s.BatSE = kinds.batSE;
    s.Time = time;
    s.Chance = chance;
    s.Value = value;
    for (Game::BirdsManager* old : OnLevel<Game::BirdsManager>()) Remove(*old);
    for (Bird* bird : OnLevel<Bird>()) Remove(*bird);
    level->AddObject(Game::BirdsManager::Create());
  }
  void Remove(Game::GameObject& object) {
    level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(object.selfIndex));
  }
  // The level's time at which each bird first flew, over `seconds` of play: groups by their time.
  std::map<int32_t, int32_t> GroupsOver(float seconds) {
    std::map<int32_t, int32_t> groups;  // the step a group flew in -> its birds
    std::vector<int32_t> seen;
    const int32_t steps = static_cast<int32_t>(seconds / kStep);
    // Steps are counted from 1, so a step times kStep is the play time that has passed when the
    // group is first seen.
    for (int32_t step = 1; step <= steps; ++step) {
      Tick();
      for (const Bird* bird : OnLevel<Bird>()) {
        // Birds are told apart by serial number, not by address, since a bird made later could
        // reuse the memory of one that left. Each bird therefore counts once, in the step it first
        // appeared.
        if (std::find(seen.begin(), seen.end(), bird->creationSerial) != seen.end()) continue;
        seen.push_back(bird->creationSerial);
        ++groups[step];
      }
    }
    return groups;
  }
  // The log keeps growing during a test, so callers take this count before and after and compare
  // the difference.
  int32_t BirdLines() const {
    int32_t n = 0;
    for (const std::string& line : LogErrors()) n += line.find("birds:") != std::string::npos ? 1 : 0;
    return n;
  }
  // A bird of the kind on the level, the first of up to 40 made that flies the way asked.
  Bird* FlyingBird(int32_t kind, bool left) {
    // The direction is left to chance, so birds flying the other way are taken off the level and
    // another is made. The returned pointer is not owning: it stays good while the level holds the
    // bird.
    for (int32_t i = 0; i < 40; ++i) {
      Handle<Bird> bird = Bird::Create(kind);
      if ((bird->velocityX < 0.0f) == left) return bird.Get();
      level->RemoveObject(bird);
    }
    ADD_FAILURE() << "no bird of kind " << kind << " flew that way";
    return nullptr;
  }
};

TEST_F(BirdsTest, GroupsFlyAtEveryPeriodWhenTheChanceAllowsAndTheSettingsRefuseWhatMakesNoGroup) {
  struct Case {
    const char* what;
    float time, chance;
    int32_t value;
    Kinds kinds;
    float seconds;
    int32_t groupSize;      // 0: no bird at all
    const char* logLine;    // the one line the settings give, or nullptr
  };
  // With a period of 20 seconds, 65 seconds hold three groups and 45 seconds hold two. The case of
  // 5000 birds expects groups of 50 and a single log line, although two groups fly.
  const Case cases[] = {
      {"never: no period", 0, 100, 3, {.owl = true}, 200, 0, nullptr},
      {"never: no chance", 20, 0, 3, {.owl = true}, 200, 0, nullptr},
      {"every 20 s", 20, 100, 3, {.owl = true, .bat = true}, 65, 3, nullptr},
      {"no kind enabled", 20, 100, 3, {}, 65, 0, "enable no kind"},
      {"a group of none", 20, 100, 0, {.owl = true}, 65, 0, nullptr},
      {"a group below none", 20, 100, -4, {.owl = true}, 65, 0, nullptr},
      {"a group of thousands", 20, 100, 5000, {.eagle = true}, 45, 50, "a group of 5000 birds"},
      {"a negative period", -20, 100, 3, {.owl = true}, 65, 0, nullptr},
      {"a negative chance", 20, -1, 3, {.owl = true}, 65, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings(c.time, c.chance, c.value, c.kinds);
    const int32_t linesBefore = BirdLines();
    const std::map<int32_t, int32_t> groups = GroupsOver(c.seconds);
    if (c.groupSize == 0) {
      EXPECT_TRUE(groups.empty());
    } else {
      // Truncation drops the unfinished period: 65 / 20 gives 3. The case with a period of 0
      // expects no birds and takes the other branch, so it never divides here.
      const int32_t expected = static_cast<int32_t>(c.seconds / c.time);
      ASSERT_EQ(static_cast<int32_t>(groups.size()), expected);
      int32_t period = 1;
      for (const auto& [step, birds] : groups) {
        // The map is ordered by step, so the groups are matched in turn with 20, 40 and 60
        // seconds, each to within one step. The period number advances inside this expression.
        EXPECT_NEAR(static_cast<float>(step) * kStep, c.time * static_cast<float>(period++), kStep) << "a group's time";
        EXPECT_EQ(birds, c.groupSize);
      }
    }
    EXPECT_EQ(BirdLines() - linesBefore, c.logLine ? 1 : 0) << "once, not at every period";
    // The last line is read just when this case added one; otherwise it could belong to an earlier
    // case, or the log could be empty.
    if (c.logLine && BirdLines() > linesBefore) {
      EXPECT_THAT(LogErrors().back(), HasSubstr(c.logLine));
    }
  }
}

TEST_F(BirdsTest, AGroupDrawsItsKindsAmongTheEnabledOnesOnly) {
  Settings(10, 100, 12, {.eagle = true, .batSE = true});
  // Looked at in the steps right after the group flew in, before a bird that dived in near an edge
  // has crossed it.
  const std::map<int32_t, int32_t> groups = GroupsOver(10.0f + 2.0f * kStep);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups.begin()->second, 12);
  std::map<const SpriteAnimation*, int32_t> pictures;
  for (const Bird* bird : OnLevel<Bird>()) ++pictures[bird->picture->spriteAnimation.Get()];
  ASSERT_EQ(OnLevel<Bird>().size(), 12u);
  // Twelve birds drawn from two kinds under the fixed random state must show both pictures; a
  // manager that chose one kind per group would give 1.
  EXPECT_EQ(pictures.size(), 2u) << "both kinds fly, mixed";
  for (const Bird* bird : OnLevel<Bird>()) {
    EXPECT_EQ(bird->layer, Bird::kLayer);
    EXPECT_TRUE(OfKind(*bird, Bird::kEagle) || OfKind(*bird, Bird::kBatSE));
  }
}

TEST_F(BirdsTest, ABirdFlyingLeftIsDrawnMirroredAndOpaque) {
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    Bird* owl = FlyingBird(Bird::kOwl, left);
    ASSERT_NE(owl, nullptr);
    const size_t before = Draws().Quads().size();
    owl->Draw(*g_quadBatcher);
    ASSERT_GT(Draws().Quads().size(), before);
    // The index taken before the draw is that of the first quad the bird added.
    const game_test::DrawLog::Quad& quad = Draws().Quads()[before];
    // A negative width flips the quad, so its sign must agree with the direction in both passes of
    // the loop.
    EXPECT_EQ(quad.rect.width < 0.0f, left) << "mirrored across its width";
    EXPECT_EQ(quad.colour, (Color{255, 255, 255, 255}));
  }
}

TEST_F(BirdsTest, BirdsBeatThreeOrFourTimesThenGlideAfterEveryBeatButBatsNeverGlide) {
  struct Case {
    int32_t kind;
    bool glides;
  };
  for (const Case c : {Case{Bird::kOwl, true}, Case{Bird::kEagle, true}, Case{Bird::kWhiteOwlSE, true},
                       Case{Bird::kBat, false}, Case{Bird::kBatSE, false}}) {
    SCOPED_TRACE(c.kind);
    Handle<Bird> bird = Bird::Create(c.kind);
    level->RemoveObject(bird);  // stepped here alone, so that it never leaves
    int32_t glides = 0, beatsAtFirstGlide = -1;
    float bobbed = 0.0f;
    for (int32_t step = 0; step < 600; ++step) {
      // Clock and glide state are read before the update, so each step is judged by the state it
      // began in. The step that starts a glide still moves the picture on and counts as a beat.
      const float clock = bird->picture->elapsedTime;
      const bool wasGliding = bird->glideTimer > 0.0f;
      bird->Update(kStep);
      bobbed = std::max(bobbed, bird->bobAmplitude);
      EXPECT_LE(bird->bobAmplitude, bird->maxBobAmplitude);
      if (wasGliding) {
        EXPECT_EQ(bird->picture->elapsedTime, clock) << "the picture holds still in a glide";
      } else {
        EXPECT_GT(bird->picture->elapsedTime, clock) << "the wings beat";
      }
      // A timer that was not running before the update and is running after it marks the start of
      // a glide. The beat count is kept for the first one only.
      if (!wasGliding && bird->glideTimer > 0.0f) {
        if (glides++ == 0) beatsAtFirstGlide = bird->beatCount;
        EXPECT_EQ(bird->picture->currentFrame, 1) << "the wings held spread";
      }
    }
    if (c.glides) {
      EXPECT_GT(glides, 3) << "after every beat once the first ones are done";
      EXPECT_GE(beatsAtFirstGlide, 3);
      EXPECT_LE(beatsAtFirstGlide, 4);
    } else {
      EXPECT_EQ(glides, 0);
    }
    EXPECT_GT(bobbed, 0.0f);
  }
}

TEST_F(BirdsTest, ABirdPastTheBottomOrEitherSideOfTheWidePlayFieldLeavesTheLevelInThatStep) {
  struct Case {
    float x, y, vx, vy;
    bool leaves;
  };
  // Each pair brackets one edge. A step moves a bird flying at 100 a second by less than 2 pixels,
  // so 1194 ends beyond the right edge while 1190 stays inside; the left side and the bottom work
  // the same way.
  const Case cases[] = {
      {1194.0f, 300.0f, 100.0f, 0.0f, true},   {1190.0f, 300.0f, 100.0f, 0.0f, false},
      {-170.0f, 300.0f, -100.0f, 0.0f, true},  {-160.0f, 300.0f, -100.0f, 0.0f, false},
      {500.0f, 767.0f, 70.0f, 70.0f, true},    {500.0f, 760.0f, 70.0f, 70.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    Handle<Bird> bird = Bird::Create(Bird::kBat);
    bird->x = c.x;
    bird->y = c.y;
    bird->velocityX = c.vx;
    bird->velocityY = c.vy;
    Tick();
    EXPECT_EQ(OnTheLevel(*bird), !c.leaves);
    // A bird that stayed is removed, so that it does not fly on through the following cases.
    if (OnTheLevel(*bird)) level->RemoveObject(bird);
  }
}

TEST_F(BirdsTest, APressOnABirdReachesTheObjectUnderIt) {
  Handle<Bird> bird = Bird::Create(Bird::kEagle);
  // Without speed the bird stays centred over the home during the step below, so the point
  // searched lies on both objects.
  bird->velocityX = bird->velocityY = 0.0f;
  const Point middle{home->x + home->width * 0.5f, home->y + home->height * 0.5f};
  bird->x = middle.x - bird->width * 0.5f;
  bird->y = middle.y - bird->height * 0.5f;
  Tick();
  EXPECT_EQ(level->FindObjectAt(middle).Get(), static_cast<Game::GameObject*>(home.Get()));
}

// ---- A picture the data lacks.

class BirdsWithoutTheBat : public BirdsTest {
 protected:
  // Serves the full sample with the Bat animation cut out of the birds' file, so that the lookup
  // of that one picture fails while the owls keep theirs.
  game_test::SampleTree Tree() const override {
    const char* file = "data/images/objects/decorations/birds/birds.xml";
    return game_test::SampleKit::FullSample().File(file, game_test::WithoutAnimations(file, {"Bat"}));
  }
};

TEST_F(BirdsWithoutTheBat, TheBatsAreNotMadeWithOneLineAndTheOwlsFlyOn) {
  Settings(10, 100, 6, {.owl = true, .bat = true});
  const int32_t before = BirdLines();
  // Thirty-one seconds at a period of 10 bring three groups of six, so bats can be drawn many
  // times, yet one line is expected.
  GroupsOver(31);
  EXPECT_EQ(BirdLines() - before, 1) << "one line for the kind, whatever the number of bats";
  EXPECT_THAT(LogErrors().back(), HasSubstr("Bat"));
  ASSERT_FALSE(OnLevel<Bird>().empty());
  for (const Bird* bird : OnLevel<Bird>()) EXPECT_TRUE(OfKind(*bird, Bird::kOwl));
  EXPECT_EQ(Game::gGame->currentScreen.Get(), static_cast<Game::GameScreen*>(level)) << "the level plays on";
}

}  // namespace
