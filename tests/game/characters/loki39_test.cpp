// Loki and the staff, and Mad, on the objects' test level: the druid's comic never before 5 s, the
// teleport 2 s after it closes, the staff gone in the step Loki reappears with it, his stay while
// no worker can reach him and his silent leaving; a comic that cannot be read lets him leave all
// the same. Mad's two comics, the second only after goal 102, both in one step when it is met
// early; he takes no clicks.
#include <gtest/gtest.h>

#include "game/app/goal_kind.h"
#include "tests/game/characters/loki_scenes_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::Plays;

constexpr int32_t kLokiX = 560, kLokiY = 360;
constexpr MetadataNative::IntPoint kEscape{760, 520};

class Loki39Test : public characters_test::LokiScenes {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LokiScenes::SetUp());
    // Written before Loki is placed, so that it is there however early he reads it.
    MetadataNative::gMetadata->Objects.OtherSettings.Loki39.EscapePoint = kEscape;
    auto& staffKind = MakeTemplate<Game::Staff39Editor>({.name = "Objects\\Staff_39"});
    // The staff is on the level before Loki, so it is there from his very first step.
    staff = Place<Game::Staff39>(staffKind, kLokiX + 60, kLokiY + 70);
    auto& kind = MakeTemplate<Game::Loki39Editor>({.hotSpotX = 0.5f, .hotSpotY = 0.9f, .name = "Objects\\Loki_39"});
    loki = Place<Game::Loki39>(kind, kLokiX, kLokiY);
    ASSERT_TRUE(staff && loki);
  }
  void TearDown() override {
    // Both handles are let go before the level is taken down, so the fixture holds on to neither
    // object beyond it.
    staff = nullptr;
    loki = nullptr;
    LokiScenes::TearDown();
  }
  // Where his reach check asks the workers to walk.
  Point Target() const {
    // The factors 0.5 and 0.9 repeat the hot spot given to his template in SetUp, and the two must
    // be changed together. The offset is part of the sum, so the point follows him when he
    // teleports.
    return {loki->x + 0.5f * loki->width + loki->offsetX, loki->y + 0.9f * loki->height + loki->offsetY};
  }
  Handle<Game::Staff39> staff;
  Handle<Game::Loki39> loki;
};

TEST_F(Loki39Test, TheComicWaitsFiveSecondsTheTeleportTwoMoreAndTheStaffGoesAsHeReappears) {
  const float placed = level->levelTime;
  ASSERT_GT(TickUntil([&] { return !Windows().empty(); }, 2000), 0);
  // The clock is read right after placing, so this is the time since he appeared. The 0.05 s
  // allows for rounding and whole steps.
  EXPECT_GE(level->levelTime - placed, 5.0f - 0.05f) << "never before 5 s";
  ASSERT_NO_FATAL_FAILURE(Skip());
  const int32_t ticks = TickUntil([&] { return loki->current.Get() == loki->teleport.Get(); }, 2000);
  ASSERT_GT(ticks, 0);
  EXPECT_NEAR(static_cast<float>(ticks + 1) * people_test::kStep, 2.0f, 0.05f) << "2 s after the close";

  const int32_t loud = Plays("grand_loki_teleport");
  bool early = false;
  ASSERT_GT(TickUntil([&] {
              // Both states are read after the same step. The flag is set if the staff is hidden
              // while he still shows another picture, and together with the check after the wait
              // this ties both changes to one step.
              early = early || (staff->visible == 0 && loki->current.Get() != loki->idleWithStaff.Get());
              return loki->current.Get() == loki->idleWithStaff.Get();
            }, 2000), 0);
  EXPECT_FALSE(early) << "the staff stays until he reappears";
  EXPECT_EQ(staff->visible, 0) << "in that very step";
  EXPECT_EQ(Plays("grand_loki_teleport"), loud + 1);
  // The escape point is a place on the level and the offset is counted from where he was placed:
  // 760 - 560 gives 200 across and 520 - 360 gives 160 down.
  EXPECT_FLOAT_EQ(loki->offsetX, static_cast<float>(kEscape.x - kLokiX));
  EXPECT_FLOAT_EQ(loki->offsetY, static_cast<float>(kEscape.y - kLokiY));

  // Read only now, because the teleport has changed his offset. A point taken earlier would put
  // the wall around the place he has left.
  const Point at = Target();
  const Handle<Game::MapObject> wall = WallAround(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
  const float standing = level->levelTime;
  // Sixty seconds of level time with the wall up; the step count is merely a cap. He must still be
  // standing with the staff at the end.
  TickUntil([&] { return level->levelTime > standing + 60.0f; }, 100000);
  EXPECT_EQ(loki->current.Get(), loki->idleWithStaff.Get()) << "no worker reaches him";
  Clear(*wall);
  ASSERT_GT(TickUntil([&] { return loki->current.Get() == loki->teleport.Get(); }, 400), 0);
  ASSERT_GT(TickUntil([&] { return loki->alpha == 0.0f; }, 2000), 0);
  // More steps after he has faded out, to show that he does not come back and that no late sound
  // follows.
  Tick(100);
  EXPECT_EQ(loki->alpha, 0.0f) << "gone for good";
  EXPECT_EQ(Plays("grand_loki_teleport"), loud + 1) << "silently";
}

class Loki39UnreadableComic : public Loki39Test {
 protected:
  // Leaves only 40 bytes of the comic, too few to be read. As an override it already holds when
  // SetUp runs, which a value set in the test body would not.
  size_t ComicBytes() const override { return 40; }
};

TEST_F(Loki39UnreadableComic, HeStillLeavesWithTheStaff) {
  // Nothing is skipped here, as there is no comic to close. The cap of 3000 steps has to cover his
  // waiting as well as the whole teleport.
  ASSERT_GT(TickUntil([&] { return loki->current.Get() == loki->idleWithStaff.Get(); }, 3000), 0);
  EXPECT_EQ(staff->visible, 0);
}

// ---- Mad.

class MadTest : public characters_test::LokiScenes {
 protected:
  Handle<Game::Mad> PlaceMad() {
    auto& kind = MakeTemplate<Game::MadEditor>({.hotSpotX = 0.5f, .hotSpotY = 1.0f, .name = "Objects\\mad"});
    Handle<Game::Mad> mad = Place<Game::Mad>(kind, 640, 300);
    EXPECT_TRUE(mad);
    return mad;
  }
  void DriveSpiderAway(const Handle<Game::GoalItem>& goal) {
    goal->AddProgress(1, {});
    // The progress fills the goal, but it counts as completed only some steps later. Mad's second
    // comic depends on completion, so the helper waits for it.
    ASSERT_GT(TickUntil([&] { return goal->IsCompleted(); }, 2000), 0);
  }
};

TEST_F(MadTest, HisSecondComicWaitsForTheSpiderGoalAndHeTakesNoClicks) {
  const Handle<Game::GoalItem> spider = Goal(Game::GoalKind::DriveAwaySpider, 1);
  const Handle<Game::Mad> mad = PlaceMad();
  ASSERT_GT(TickUntil([&] { return !Windows().empty(); }, 200), 0);
  // The goal is still open, so the first comic depends on time alone and must not come within the
  // level's first half second.
  EXPECT_GT(level->levelTime, 0.5f);
  EXPECT_EQ(Windows().size(), 1u);
  EXPECT_EQ(mad->speechNumber, 1);
  ASSERT_NO_FATAL_FAILURE(Skip());
  TickUntil([&] { return Windows().empty(); }, 200);
  // A long stretch with the first comic closed and the goal unmet: closing one comic must not
  // bring on the next.
  Tick(300);
  EXPECT_TRUE(Windows().empty()) << "not before the goal";
  EXPECT_EQ(mad->acceptsInput, 0);
  EXPECT_EQ(mad->highlightsOnHover, 0);

  ASSERT_NO_FATAL_FAILURE(DriveSpiderAway(spider));
  ASSERT_GT(TickUntil([&] { return !Windows().empty(); }, 200), 0);
  EXPECT_EQ(mad->speechNumber, 2);
  // The second comic opened by itself. An order in the queue would mean that a worker had been
  // sent to talk to him.
  EXPECT_TRUE(Jobs().queue.IsEmpty()) << "no talk ordered";
}

TEST_F(MadTest, BothComicsOpenInOneStepWhenTheGoalIsMetFirst) {
  const Handle<Game::GoalItem> spider = Goal(Game::GoalKind::DriveAwaySpider, 1);
  ASSERT_NO_FATAL_FAILURE(DriveSpiderAway(spider));
  // Both conditions, the half second and the goal, are met before he is placed, so nothing is left
  // for him to wait for.
  TickPast(0.5f);
  const Handle<Game::Mad> mad = PlaceMad();
  Tick();
  // Two windows after a single step: the second comic does not wait for the first to be closed.
  EXPECT_EQ(Windows().size(), 2u);
  EXPECT_EQ(mad->speechNumber, 2);
}

}  // namespace
