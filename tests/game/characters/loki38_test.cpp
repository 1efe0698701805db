// Loki the halfling on the objects' test level: his cells block the road while the drawn route
// passes through him, the talk's dialogue frees the road and counts goal 113 once, and Loki's two
// stands (5 s and 8 s of idling, each run on to a cycle's end) before his loud and his silent
// teleport.
#include <gtest/gtest.h>

#include "game/app/goal_kind.h"
#include "tests/game/characters/loki_scenes_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::Plays;

class Loki38Test : public characters_test::LokiScenes {
 protected:
  Handle<Game::Loki38> Halfling(MetadataNative::IntPoint escape = {120, -40}) {
    auto& record = MetadataNative::gMetadata->Objects.OtherSettings.Loki38;
    // The record is global and filled before he is placed, so he finds the values however early he
    // reads them.
    record.EscapePoint = escape;
    record.LokiOffset = {-4, -32};
    auto& kind = MakeTemplate<Game::Loki38Editor>({.enterPoints = {{-40, 0, 2}},
                                                   .blocked = {{{0, -4}, {10, -4}, {20, -4}}, {}},
                                                   .hotSpotX = 0.5f,
                                                   .hotSpotY = 1.0f,
                                                   .name = "Objects\\Loki_38"});
    Handle<Game::Loki38> made = Place<Game::Loki38>(kind, 500, 380);
    EXPECT_TRUE(made);
    // One step, so that he has been updated once before a test looks at the road and the blocked
    // cells.
    Tick();
    return made;
  }
  // Clicks him and skips the talk's comic once it is fully shown.
  void Talk(Game::Loki38& loki) {
    loki.OnPress({}, 0);
    // The emptiness check must come first, as it guards the access to the first window. A failed
    // assertion in here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_GT(TickUntil([&] { return !Windows().empty() && Windows()[0]->Appear == 1.0f; }), 0) << "the talk";
    ASSERT_NO_FATAL_FAILURE(Skip());
  }
};

TEST_F(Loki38Test, TheHalflingBlocksTheRoadUntilTheTalkWhichCountsOnceAndFreesIt) {
  // The goal asks for 2 although one talk gives 1. A second count would then show as 2 instead of
  // being hidden by a goal that is already full.
  const Handle<Game::GoalItem> goal = Goal(Game::GoalKind::SpeakWithHalfling, 2);
  const Handle<Game::Loki38> loki = Halfling();
  EXPECT_EQ(loki->blocksWay, 1) << "the drawn route passes through him";
  EXPECT_GT(BlockedCells(), 0) << "the workers do not";
  EXPECT_EQ(goal->Progress(), 0);

  ASSERT_NO_FATAL_FAILURE(Talk(*loki));
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_EQ(BlockedCells(), 0) << "the road is free";
  EXPECT_EQ(loki->picture.Get(), loki->lokiIdle.Get()) << "Loki shows";
  EXPECT_EQ(loki->acceptsInput, 0);

  // He takes no more clicks by now, so the speech is opened by a direct call. This is the only way
  // left here to try for a second count.
  ASSERT_TRUE(loki->OpenDialogue()) << "his speech opened again";
  ASSERT_NO_FATAL_FAILURE(Skip());
  EXPECT_EQ(goal->Progress(), 1) << "counted once";
}

TEST_F(Loki38Test, LokiStandsFiveAndEightSecondsOfIdlingToACycleEndAndOnlyTheFirstTeleportIsHeard) {
  const Handle<Game::Loki38> loki = Halfling();
  ASSERT_NO_FATAL_FAILURE(Talk(*loki));
  const float cycle = loki->lokiIdle->frameTime * static_cast<float>(loki->lokiIdle->spriteAnimation->FrameCount());
  const int32_t loud = Plays("grand_loki_teleport");
  float idling = 0.0f;
  // Sums only the steps in which the idle picture shows, so speech, fades and the teleport add
  // nothing. The sum restarts at each call, which lets the same helper measure both stands.
  const auto idleUntilTeleport = [&] {
    idling = 0.0f;
    return TickUntil([&] {
      if (loki->picture.Get() == loki->teleport.Get()) return true;
      if (loki->picture.Get() == loki->lokiIdle.Get()) idling += people_test::kStep;
      return false;
    }, 10000);
  };
  ASSERT_GT(idleUntilTeleport(), 0);
  EXPECT_GE(idling, 5.0f);
  // The stand runs on to the end of the cycle it is in, so it can exceed 5 s by up to one cycle.
  // With a cycle of 2 s, for example, it would end at 6 s. The extra 0.1 s allows for whole steps.
  EXPECT_LE(idling, 5.0f + cycle + 0.1f);
  ASSERT_GT(TickUntil([&] { return loki->picture.Get() == loki->lokiIdle.Get(); }, 2000), 0);
  EXPECT_EQ(Plays("grand_loki_teleport"), loud + 1);
  // Here the escape point is itself an offset from where he stands, so it is compared as it is,
  // without taking off his position.
  EXPECT_FLOAT_EQ(loki->offsetX, 120.0f);
  EXPECT_FLOAT_EQ(loki->offsetY, -40.0f);
  EXPECT_EQ(loki->speechNumber, 1);

  ASSERT_GT(idleUntilTeleport(), 0);
  EXPECT_GE(idling, 8.0f);
  EXPECT_LE(idling, 8.0f + cycle + 0.1f);
  // The wait's result is not checked, because the fade is tested after 200 more steps. That also
  // shows he does not come back.
  TickUntil([&] { return loki->fade == 0.0f; }, 2000);
  Tick(200);
  EXPECT_EQ(loki->fade, 0.0f) << "gone for good";
  EXPECT_EQ(Plays("grand_loki_teleport"), loud + 1) << "silently";
}

TEST_F(Loki38Test, WithoutAnEscapePointLokiTeleportsInPlaceWithALine) {
  // A point of zero in both axes counts as none given. The error line is looked for before the
  // talk, so it has to come from placing him and his first step.
  const Handle<Game::Loki38> loki = Halfling({0, 0});
  int32_t lines = 0;
  for (const std::string& line : LogErrors()) lines += line.find("EscapePoint") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
  ASSERT_NO_FATAL_FAILURE(Talk(*loki));
  // The speech number moves on even without a place to go, so the first teleport has been gone
  // through and only the offset stays at zero.
  ASSERT_GT(TickUntil([&] { return loki->speechNumber == 1; }, 3000), 0);
  EXPECT_EQ(loki->offsetX, 0.0f);
  EXPECT_EQ(loki->offsetY, 0.0f);
}

}  // namespace
