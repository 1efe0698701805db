// Game::OrientedAnimation: sets of eight directions from five drawn ones, one shared clock.
#include "game/actors/oriented_animation.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/error.h"
#include "tests/presentation/sprite_animation_fixture.h"
#include "tests/support/test_support.h"

namespace {

using Game::OrientedAnimation;

class OrientedSets : public sprite_test::SpriteAnimationTest {
 protected:
  void SetUp() override {
    SpriteAnimationTest::SetUp();
    for (const char* d : {"n", "ne", "e", "se", "s"}) {
      Load(std::string("data\\walk\\") + d + ".xml", sprite_test::Frames(d, 12));
    }
    Load("data\\south\\s.xml", sprite_test::Frames("s", 6));
  }
  // The sprite animation a direction's player plays (null for none).
  static const SpriteAnimation* Sprite(const OrientedAnimation& set, int32_t direction) {
    const Handle<Game::Animation>& entry = set.entries[direction];
    return entry ? entry->spriteAnimation.Get() : nullptr;
  }
};

TEST_F(OrientedSets, FiveDrawnDirectionsMakeEightTheLeftOnesMirrored) {
  Handle<OrientedAnimation> walk = OrientedAnimation::CreateFromFolder("data\\walk");
  EXPECT_EQ(walk->direction, 4);
  EXPECT_EQ(walk->clock, 0.0f);
  const char* sources[] = {"n", "ne", "e", "se", "s", "se", "e", "ne"};
  for (int32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(Sprite(*walk, d), Find((std::string("data\\walk\\") + sources[d]).c_str()).Get()) << d;
    EXPECT_EQ(walk->entries[d]->flipX, d >= 5 ? 1 : 0) << d;
  }
  EXPECT_NE(walk->entries[6], walk->entries[2]) << "each mirrored direction is a player of its own";

  // A trailing backslash changes nothing.
  Handle<OrientedAnimation> again = OrientedAnimation::CreateFromFolder("data\\walk\\");
  for (int32_t d = 0; d < 8; ++d) EXPECT_EQ(Sprite(*again, d), Sprite(*walk, d)) << d;

  // Only "s" drawn: only south has a picture; the others draw nothing and none throws.
  Handle<OrientedAnimation> south = OrientedAnimation::CreateFromFolder("data\\south");
  for (int32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(Sprite(*south, d) != nullptr, d == 4) << d;
    EXPECT_NO_THROW(south->Advance(d, 0.017f));
  }

  // None of the five: refused, the set left empty.
  Handle<OrientedAnimation> none = OrientedAnimation::Create();
  testing_support::LogCapture log;
  try {
    none->Load("data\\nowhere");
    ADD_FAILURE() << "loaded";
  } catch (const GameError& error) {
    EXPECT_STREQ(error.what(), "no direction of the animation set \"data\\nowhere\" is drawn");
  }
  for (const Handle<Game::Animation>& entry : none->entries) EXPECT_FALSE(entry);
  EXPECT_EQ(none->entries.Count(), 8);
}

TEST_F(OrientedSets, TurningKeepsTheCyclesPhaseAndOnlyTheShownPlayerSteps) {
  Handle<OrientedAnimation> walk = OrientedAnimation::CreateFromFolder("data\\walk");
  walk->SetFrameTime(0.25f);
  for (int i = 0; i < 5; ++i) walk->Advance(2, 0.25f);
  EXPECT_EQ(walk->entries[2]->currentFrame, 5);
  walk->Advance(6, 0.25f);  // east to west mid-cycle
  EXPECT_EQ(walk->direction, 6);
  EXPECT_EQ(walk->entries[6]->currentFrame, 6) << "the next frame of the same cycle";
  EXPECT_EQ(walk->entries[6]->flipX, 1);
  EXPECT_EQ(walk->entries[2]->currentFrame, 5) << "the hidden player rests";
  EXPECT_EQ(walk->clock, 1.5f);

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
    reached += walk->HasJustReachedFrame(1);
    shown += walk->entries[4]->currentFrame == 1;
  }
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(reached, 1);
}

TEST_F(OrientedSets, AfterResetEveryDirectionStartsAtFrameZero) {
  Handle<OrientedAnimation> walk = OrientedAnimation::CreateFromFolder("data\\walk");
  walk->SetFrameTime(0.1f);
  for (int32_t d = 0; d < 8; ++d) walk->Advance(d, 0.35f);
  walk->Reset();
  EXPECT_EQ(walk->clock, 0.0f);
  for (int32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(walk->entries[d]->elapsedTime, 0.0f) << d;
    walk->Advance(d, 0.01f);
    EXPECT_EQ(walk->entries[d]->currentFrame, 0) << d;
  }
}

}  // namespace
