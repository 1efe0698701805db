// Game::OrientedAnimation: the one builder of sets of eight directions from drawn and mirrored
// views, the workers' five drawn directions, one shared clock.
#include "game/actors/oriented_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/error.h"
#include "tests/presentation/sprite_animation_fixture.h"
#include "tests/support/test_support.h"

namespace {

using Game::OrientedAnimation;

// Fixture behind every test here. It registers small named pictures, so a set's entries can be
// checked by comparing sprite pointers with the registered animation rather than by drawing
// anything.
class OrientedSets : public sprite_test::SpriteAnimationTest {
 protected:
  // The base set-up runs first, then the art is loaded again for each test. The walk folder has
  // five views of twelve frames; the south folder holds a single view, for the case where the
  // other directions have no picture.
  void SetUp() override {
    SpriteAnimationTest::SetUp();
    for (const char* d : {"n", "ne", "e", "se", "s"}) {
      Load(std::string("data\\walk\\") + d + ".xml", sprite_test::Frames(d, 12));
    }
    Load("data\\south\\s.xml", sprite_test::Frames("s", 6));
  }
  // The sprite animation a direction's player plays (null for none).
  static const SpriteAnimation* Sprite(const OrientedAnimation& set, int32_t direction) {
    // Reading an entry by index makes its player if it does not exist yet, so this helper needs a
    // free slot in the handle table. Made() is the way to look without making.
    const Handle<Game::Animation>& entry = set.entries[direction];
    return entry ? entry->spriteAnimation.Get() : nullptr;
  }
};

TEST_F(OrientedSets, FiveDrawnDirectionsMakeEightTheLeftOnesMirrored) {
  Handle<OrientedAnimation> walk = OrientedAnimation::CreateFromFolder("data\\walk");
  EXPECT_EQ(walk->direction, 4);
  EXPECT_EQ(walk->clock, 0.0f);
  // The source of each direction, n clockwise to nw. A left direction d takes the view of 8 - d: 5
  // shows se (3), 6 shows e (2) and 7 shows ne (1).
  const char* sources[] = {"n", "ne", "e", "se", "s", "se", "e", "ne"};
  for (int32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(Sprite(*walk, d), Find((std::string("data\\walk\\") + sources[d]).c_str()).Get()) << d;
    EXPECT_EQ(walk->entries[d]->flipX, d >= 5 ? 1 : 0) << d;
  }
  // The picture is shared but the player is not, because flipX belongs to the player: one player
  // could not face both east and west.
  EXPECT_NE(walk->entries[6], walk->entries[2]) << "each mirrored direction is a player of its own";

  // A trailing backslash changes nothing.
  Handle<OrientedAnimation> again = OrientedAnimation::CreateFromFolder("data\\walk\\");
  for (int32_t d = 0; d < 8; ++d) EXPECT_EQ(Sprite(*again, d), Sprite(*walk, d)) << d;

  // Only "s" drawn: only south has a picture; the others draw nothing and none throws.
  Handle<OrientedAnimation> south = OrientedAnimation::CreateFromFolder("data\\south");
  for (int32_t d = 0; d < 8; ++d) {
    // Sprite gives null both for a missing player and for a player without a picture, so Advance
    // is called as well to show that such a direction can be stepped.
    EXPECT_EQ(Sprite(*south, d) != nullptr, d == 4) << d;
    EXPECT_NO_THROW(south->Advance(d, 0.017f));
  }

  // None of the five: refused, the set left empty.
  Handle<OrientedAnimation> none = OrientedAnimation::Create();
  testing_support::LogCapture log;
  try {
    // Load is called on a set that already exists, so the set can still be inspected after the
    // throw.
    none->Load("data\\nowhere");
    ADD_FAILURE() << "loaded";
  } catch (const GameError& error) {
    EXPECT_STREQ(error.what(), "no direction of the animation set \"data\\nowhere\" is drawn");
  }
  for (const Handle<Game::Animation>& entry : none->entries) EXPECT_FALSE(entry);
  // The eight places stay even though nothing was loaded; just their handles are null.
  EXPECT_EQ(none->entries.Count(), 8);
}

TEST_F(OrientedSets, EachDirectionShowsItsViewMirroredOrNotAndLikeViewsShareOnePlayer) {
  using Game::Direction;
  using Game::DirectionViews;
  using Game::MissingView;
  // Art drawn mostly on the left side: sw and nw exist, while se and ne do not and have to come
  // from mirroring.
  for (const char* d : {"n", "e", "s", "sw", "nw"}) Load(std::string("data\\druid\\") + d + ".xml", sprite_test::Frames(d, 4));
  EXPECT_EQ(Game::MirrorOf(Direction::N), Direction::N);
  EXPECT_EQ(Game::MirrorOf(Direction::NE), Direction::NW);
  EXPECT_EQ(Game::MirrorOf(Direction::E), Direction::W);
  EXPECT_EQ(Game::MirrorOf(Direction::SE), Direction::SW);
  EXPECT_EQ(Game::MirrorOf(Direction::S), Direction::S);

  // One way of building a set and what each of its eight directions must then show.
  struct Case {
    const char* what;
    const char* base;
    DirectionViews views;
    MissingView missing;
    const char* shows[8];   // n .. nw: the picture under the base, "~" mirrored, "" none
    int32_t sharedWith[8];  // the first direction with the same player
  };
  // Two directions share a player when both picture and mirroring agree. In the table of its own,
  // directions 0, 5 and 7 are all e mirrored and share player 0, while 1, 2 and 4 show e
  // unmirrored and share player 1. Directions that draw nothing are not merged: each keeps its own
  // player.
  const Case cases[] = {
      {"five drawn", "data\\walk", Game::kFiveDrawnViews, MissingView::DrawsNothing,
       {"n", "ne", "e", "se", "s", "~se", "~e", "~ne"}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"drawn the other way round",
       "data\\druid\\",
       DirectionViews::Mirrored({{Direction::N, "n"}, {Direction::E, "e"}, {Direction::S, "s"},
                                 {Direction::SW, "sw"}, {Direction::NW, "nw"}}),
       MissingView::Refused,
       {"n", "~nw", "e", "~sw", "s", "sw", "~e", "nw"},
       {0, 1, 2, 3, 4, 5, 6, 7}},
      {"one view", "data\\walk", DirectionViews::One("s"), MissingView::Refused,
       {"s", "s", "s", "s", "s", "s", "s", "s"}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"a table of its own", "data\\walk",
       DirectionViews{{{"e", 1}, {"e"}, {"e"}, {"se", 1}, {"e"}, {"e", 1}, {"se", 1}, {"e", 1}}}, MissingView::Refused,
       {"~e", "e", "e", "~se", "e", "~e", "~se", "~e"}, {0, 1, 1, 3, 1, 0, 3, 0}},
      {"a mirror not drawn shows nothing", "data\\walk", DirectionViews::Mirrored({{Direction::NE, "ne"}}),
       MissingView::DrawsNothing, {"", "ne", "", "", "", "", "", "~ne"}, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Handle<OrientedAnimation> set = OrientedAnimation::CreateFromViews(c.base, c.views, c.missing);
    EXPECT_EQ(set->direction, 4);
    for (int32_t d = 0; d < 8; ++d) {
      const std::string shows = c.shows[d];
      const bool mirrored = !shows.empty() && shows[0] == '~';
      std::string folder = c.base;
      // The bases come with and without a trailing backslash, and both must lead to the same
      // registered name.
      if (folder.back() != '\\') folder += '\\';
      const SpriteAnimation* expected =
          shows.empty() ? nullptr : Find((folder + (mirrored ? shows.substr(1) : shows)).c_str()).Get();
      EXPECT_EQ(Sprite(*set, d), expected) << d;
      EXPECT_EQ(set->entries[d]->flipX, mirrored ? 1 : 0) << d;
      // Equality with the first sharer is enough for a later direction. A direction that is its
      // own first sharer must also differ from every earlier one, which the inner loop checks.
      EXPECT_EQ(set->entries[d], set->entries[c.sharedWith[d]]) << d;
      if (c.sharedWith[d] == d) {
        for (int32_t e = 0; e < d; ++e) EXPECT_NE(set->entries[e], set->entries[d]) << d << " shares with " << e;
      }
    }
  }

  // A character's own art refuses a view whose picture is missing, and a direction without one.
  const std::pair<DirectionViews, const char*> refused[] = {
      {DirectionViews::One("w"), "no animation named \"data\\druid\\w\" is registered"},
      {DirectionViews::Mirrored({{Direction::N, "n"}, {Direction::SW, "sw"}}),
       "the animation set \"data\\druid\" has no view facing ne"},
  };
  for (const auto& [views, message] : refused) {
    try {
      // No third argument here: the default for a missing view is to refuse. In the second case ne
      // is the first direction from n onwards without a view, so the message names it.
      OrientedAnimation::CreateFromViews("data\\druid", views);
      ADD_FAILURE() << message;
    } catch (const GameError& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
}

TEST_F(OrientedSets, TurningKeepsTheCyclesPhaseAndOnlyTheShownPlayerSteps) {
  Handle<OrientedAnimation> walk = OrientedAnimation::CreateFromFolder("data\\walk");
  // A quarter second is exact in binary, so the sums have no rounding and the clock can be
  // compared for equality. Five steps make 1.25 s, which is frame 5; the sixth makes 1.5 s, frame
  // 6 of 12, so the cycle does not wrap.
  walk->SetFrameTime(0.25f);
  for (int i = 0; i < 5; ++i) walk->Advance(2, 0.25f);
  EXPECT_EQ(walk->entries[2]->currentFrame, 5);
  walk->Advance(6, 0.25f);  // east to west mid-cycle
  EXPECT_EQ(walk->direction, 6);
  EXPECT_EQ(walk->entries[6]->currentFrame, 6) << "the next frame of the same cycle";
  EXPECT_EQ(walk->entries[6]->flipX, 1);
  EXPECT_EQ(walk->entries[2]->currentFrame, 5) << "the hidden player rests";
  EXPECT_EQ(walk->clock, 1.5f);

  // Valid directions are 0 to 7. The direction is stored before the check throws, so a caller that
  // catches the error finds 8 in the field.
  EXPECT_THROW(walk->Advance(8, 0.1f), GameError);
  EXPECT_EQ(walk->direction, 8) << "the field keeps what it was given";
}

TEST_F(OrientedSets, AFrameIsJustReachedOnOneUpdateOnly) {
  Handle<OrientedAnimation> walk = OrientedAnimation::CreateFromFolder("data\\walk");
  walk->SetFrameTime(0.05f);
  int reached = 0;
  int shown = 0;
  for (int i = 0; i < 10; ++i) {  // 0.17 s: frames 0, 0, 0, 1, 1, 1, 2, ...
    walk->Advance(4, 0.017f);
    // The clock stands at 0.051, 0.068 and 0.085 on the three updates inside frame 1 (0.05 to 0.10
    // s). Just the first of them crosses the boundary, from 0.034, so a caller acting on this
    // answer acts once a cycle and not once an update.
    reached += walk->HasJustReachedFrame(1);
    shown += walk->entries[4]->currentFrame == 1;
  }
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(reached, 1);
}

TEST_F(OrientedSets, AfterResetEveryDirectionStartsAtFrameZero) {
  Handle<OrientedAnimation> walk = OrientedAnimation::CreateFromFolder("data\\walk");
  walk->SetFrameTime(0.1f);
  // Stepping every direction makes all eight players and gives each some elapsed time, so the
  // reset has something to clear in each.
  for (int32_t d = 0; d < 8; ++d) walk->Advance(d, 0.35f);
  walk->Reset();
  EXPECT_EQ(walk->clock, 0.0f);
  for (int32_t d = 0; d < 8; ++d) {
    // Read before this direction is stepped; the earlier rounds have moved other players but not
    // this one.
    EXPECT_EQ(walk->entries[d]->elapsedTime, 0.0f) << d;
    // The clock is shared, so eight steps add up to 0.08 s, still under the 0.1 s of frame zero.
    walk->Advance(d, 0.01f);
    EXPECT_EQ(walk->entries[d]->currentFrame, 0) << d;
  }
}

TEST_F(OrientedSets, WhileTheTableIsFullADirectionStillToBeMadeIsLeftOutOnceAndMadeWhenASlotIsFree) {
  Handle<OrientedAnimation> walk = OrientedAnimation::CreateFromFolder("data\\walk");
  walk->Advance(2, 0.017f);  // east made before the table fills
  // The handles are kept here because dropping one gives its slot back.
  std::vector<Handle<char>> taken;
  while (!HandleTable::IsFull()) taken.push_back(NewHandle(1));
  testing_support::LogCapture log;
  // Counting starts after the table is full, so what is counted comes from the steps below.
  ResetLeftOutCount();
  // Even steps ask for south, which cannot be made, and odd ones for east, which exists. South is
  // thus tried 30 times, with a working direction in between, and still counts once.
  for (int step = 0; step < 60; ++step) {
    ASSERT_NO_THROW(walk->Advance(step % 2 == 0 ? 4 : 2, 0.017f)) << step;  // south is still to be made
    ASSERT_NO_THROW(walk->HasJustReachedFrame(1));
  }
  // Made reads the player without trying to make it, so it can be used while the table is full.
  EXPECT_GT(walk->entries.Made(2)->currentFrame, 0) << "east steps on";
  EXPECT_EQ(LeftOutCount(), 1) << "counted once, not once a step";
  EXPECT_FALSE(walk->entries.Made(4));
  EXPECT_THROW(walk->entries[4], TableFullError) << "an entry read asks the table";

  // Dropping one handle frees one slot, and the next step towards south takes it.
  taken.pop_back();
  walk->Advance(4, 0.017f);
  EXPECT_TRUE(walk->entries.Made(4)) << "made with the first free slot";
  EXPECT_EQ(LeftOutCount(), 1);
}

}  // namespace
