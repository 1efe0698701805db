// Loki's chest theft on the objects' test level: the chase (no teleport while no worker can reach
// him, the next cycle end once one can, the escape points, the laugh's odds), its end (the shake,
// the stone, goal 115 at the landing), the broken chest (no clicks before, its comic, the ring after
// the comic, goal 114 at the ring), and a level without its stone fall.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/objects/stone_fall.h"
#include "game/objects/treasure.h"
#include "tests/game/characters/loki_scenes_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::Plays;
using testing::HasSubstr;

constexpr int32_t kLokiX = 600, kLokiY = 420;

// Loki and the broken chest are placed on the same spot, since the chest he drops is later
// replaced by the one that can be opened. Each test sets the escape points and any wall before
// Loki is placed, so they hold from his first step.
class Loki33Test : public characters_test::LokiScenes {
 protected:
  Handle<Game::Loki33> Loki() {
    auto& kind = MakeTemplate<Game::Loki33Editor>({.hotSpotX = 0.5f, .hotSpotY = 0.8f, .name = "Objects\\Loki_33"});
    Handle<Game::Loki33> loki = Place<Game::Loki33>(kind, kLokiX, kLokiY);
    EXPECT_TRUE(loki);
    return loki;
  }
  Handle<Game::BrokenChest33> Chest() {
    auto& kind = MakeTemplate<Game::BrokenChest33Editor>(
        {.enterPoints = {{-20, 30, 2}}, .hotSpotX = 0.5f, .hotSpotY = 0.8f, .name = "Objects\\BrokenChest_33"});
    Handle<Game::BrokenChest33> chest = Place<Game::BrokenChest33>(kind, kLokiX, kLokiY);
    EXPECT_TRUE(chest);
    return chest;
  }
  // The opening comic shown and skipped.
  void PastTheComic() {
    TickUntil([&] { return !Windows().empty(); }, 200);
    ASSERT_NO_FATAL_FAILURE(Skip());
    TickUntil([&] { return Windows().empty(); }, 200);
  }
};

TEST_F(Loki33Test, HeStaysWhileNoWorkerReachesHimAndTeleportsAtTheNextCycleEndOnceOneCan) {
  EscapePoints33({{300, 520}, {700, 600}});
  // The wall is up before Loki is placed, so not even his first route check can find a way to him.
  const Handle<Game::MapObject> wall = WallAround(kLokiX + 24, kLokiY + 36);
  const Handle<Game::Loki33> loki = Loki();
  ASSERT_NO_FATAL_FAILURE(PastTheComic());
  const float start = level->levelTime;
  bool teleported = false;
  // The flag is kept once set. A teleport that both started and ended within the 120 s would
  // otherwise be missed by a look at the end.
  TickUntil([&] {
    teleported = teleported || loki->current.Get() == loki->teleport.Get();
    return level->levelTime > start + 120.0f;
  }, 100000);
  EXPECT_FALSE(teleported) << "no route for 120 s";
  EXPECT_EQ(loki->escapeIndex, 0);

  Clear(*wall);
  ASSERT_GT(TickUntil([&] { return loki->routeFound != 0; }, 200), 0) << "the check runs once a second";
  // A found route does not cut the idle picture short. He leaves only when its cycle has run out,
  // hence a second wait after the route is known.
  ASSERT_GT(TickUntil([&] { return loki->current.Get() == loki->teleport.Get(); }, 400), 0);
  EXPECT_EQ(loki->idle->currentFrame, 0) << "at the idle cycle's end";
  // Counted after the teleport picture has begun, so the sound has to come from a later frame of
  // it and not from its start.
  const int32_t blinks = Plays("loki_teleport");
  ASSERT_GT(TickUntil([&] { return loki->escapeIndex == 1; }, 600), 0);
  EXPECT_EQ(Plays("loki_teleport"), blinks + 1) << "at frame 6";
  // The offset is measured from where he was placed, while the escape point is a place on the
  // level: 300 - 600 gives -300 across and 520 - 420 gives 100 down.
  EXPECT_FLOAT_EQ(loki->offsetX, 300.0f - kLokiX);
  EXPECT_FLOAT_EQ(loki->offsetY, 520.0f - kLokiY);
  EXPECT_EQ(loki->alpha, 0.0f) << "faded out with the chest";
  Tick(10);
  EXPECT_GT(loki->alpha, 0.0f) << "fading in at the escape point";
  // One of two escape points is used up, so the chase is still on.
  EXPECT_EQ(loki->present, 1);
}

TEST_F(Loki33Test, TheLaughIsChosenAboutOnceInSevenIdleCycleEndsWithoutARoute) {
  WallAround(kLokiX + 24, kLokiY + 36);
  const Handle<Game::Loki33> loki = Loki();
  ASSERT_NO_FATAL_FAILURE(PastTheComic());
  // A fixed state makes the run repeatable. It is set after the comic, so that draws made until
  // then cannot shift the sequence.
  HandleTable::randomState = 12345;
  int32_t ends = 0, laughs = 0;
  TickUntil([&] {
    // The step is taken inside the condition, because the finished idle picture must be seen just
    // before the step that decides and the chosen picture just after it. Once 700 ends are counted
    // the first half is true and no further step is taken here.
    return ends >= 700 || [&] {
      const bool deciding = loki->current.Get() == loki->idle.Get() && loki->idle->IsFinished();
      Tick();
      if (deciding) {
        ++ends;
        laughs += loki->current.Get() == loki->laugh.Get() ? 1 : 0;
      }
      return false;
    }();
  }, 1000000);
  ASSERT_EQ(ends, 700);
  // One in seven of 700 ends is 100 laughs, with a standard deviation of about 9, so the band of
  // 30 either way is a little over three of them.
  EXPECT_GE(laughs, 70);
  EXPECT_LE(laughs, 130);
}

TEST_F(Loki33Test, TheChaseEndsInAShakeAndTheStoneWhoseLandingCountsAndOpensTheChestWhoseComicGivesTheRing) {
  // With no escape point to go to, the first teleport is already the last one, which brings the
  // end of the chase within reach of a short run.
  EscapePoints33({});
  const Handle<Game::GoalItem> chestBack = Goal(Game::GoalKind::BringChestBack, 1);
  const Handle<Game::GoalItem> ring = Goal(Game::GoalKind::FindRingInChest, 1);
  const Handle<Game::StoneFall> stone = PutSample<Game::StoneFall>("Objects\\StoneFall_0", kLokiX + 4, kLokiY + 8);
  const Handle<Game::BrokenChest33> chest = Chest();
  const Handle<Game::Loki33> loki = Loki();
  ASSERT_NO_FATAL_FAILURE(PastTheComic());
  const int32_t quakes = Plays("earthquake");
  ASSERT_GT(TickUntil([&] { return loki->present == 0; }, 2000), 0) << "the first teleport ends the chase";
  EXPECT_EQ(Plays("earthquake"), quakes + 1);
  EXPECT_TRUE(stone->armed);
  // He no longer counts as present, yet his object still draws the chest he let go. It fades to
  // nothing only at the landing, when the broken chest takes its place.
  EXPECT_EQ(loki->alpha, 1.0f) << "the dropped chest stays";

  const int32_t cracks = Plays("chest_broke");
  bool early = false, clickable = false;
  ASSERT_GT(TickUntil([&] {
              // Both flags look only at steps before the first bounce and stay set, so a single
              // early step of progress or input is enough to fail.
              early = early || (stone->bounces == 0 && chestBack->Progress() != 0);
              clickable = clickable || (stone->bounces == 0 && chest->acceptsInput != 0);
              return stone->bounces >= 1;
            }, 2000), 0);
  EXPECT_FALSE(early) << "not before the landing";
  EXPECT_FALSE(clickable) << "no click before the landing";
  // The wait stops in the very step of the bounce. One step more lets the others react to it,
  // whatever order the objects are stepped in.
  Tick();
  EXPECT_EQ(chestBack->Progress(), 1) << "at the landing";
  EXPECT_EQ(Plays("chest_broke"), cracks + 1);
  EXPECT_EQ(loki->alpha, 0.0f);
  Tick(5);
  EXPECT_EQ(chestBack->Progress(), 1) << "once";
  EXPECT_EQ(chest->visible, 1);

  // The press only places the order. The comic opens once the work is done, so the wait after it
  // is a long one.
  chest->OnPress({}, 0);
  ASSERT_EQ(chest->workProgress, 0.0f) << "ordered";
  ASSERT_GT(TickUntil([&] { return !Windows().empty(); }, 3000), 0) << "the chest's comic";
  EXPECT_EQ(chest->alpha, 0.0f);
  EXPECT_EQ(ring->Progress(), 0) << "the chest counts nothing itself";
  Tick(5);
  EXPECT_TRUE(OnLevel<Game::TreasureRing>().empty()) << "no ring while the comic is open";
  ASSERT_NO_FATAL_FAILURE(Skip());
  ASSERT_EQ(OnLevel<Game::TreasureRing>().size(), 1u);
  // A plain reference, good only while the ring is on the level. It must not be used after the
  // steps that follow the pick-up.
  Game::TreasureRing& found = *OnLevel<Game::TreasureRing>()[0];
  // The ring lies untouched for 90 steps, which shows that neither its appearing nor time alone
  // counts the goal.
  Tick(90);
  EXPECT_EQ(ring->Progress(), 0);
  found.OnPress({}, 0);
  EXPECT_EQ(ring->Progress(), 1) << "the ring counts when it is picked up";
  Tick(60);
  EXPECT_EQ(OnLevel<Game::TreasureRing>().size(), 0u);
}

TEST_F(Loki33Test, WithoutAStoneFallTheShakeStillRunsAndTheChestStaysWithOneLine) {
  EscapePoints33({});
  Chest();
  const Handle<Game::Loki33> loki = Loki();
  ASSERT_NO_FATAL_FAILURE(PastTheComic());
  const int32_t quakes = Plays("earthquake");
  ASSERT_GT(TickUntil([&] { return loki->present == 0; }, 2000), 0);
  Tick(300);
  EXPECT_EQ(Plays("earthquake"), quakes + 1);
  EXPECT_EQ(loki->alpha, 1.0f) << "the chest lies where he dropped it";
  int32_t lines = 0;
  // Lines are picked by their text, so other errors in the log do not matter. Exactly one after
  // 300 more steps means the missing stone is reported once and not in each step.
  for (const std::string& line : LogErrors()) lines += line.find("stone fall") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(Loki33Test, AMissingChestPictureLeavesLokiOut) {
  Unregister("data\\images\\objects\\questitems\\chest");
  // The template is made outside the expectation, so only the placing of Loki can satisfy it.
  auto& kind = MakeTemplate<Game::Loki33Editor>({.name = "Objects\\Loki_33"});
  EXPECT_ANY_THROW(Place<Game::Loki33>(kind, kLokiX, kLokiY));
}

}  // namespace
