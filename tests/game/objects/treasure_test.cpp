// The Game::Treasure family on the sample's first level: the arc of a reward from its owner, its
// two bounces and its turn at the display's sides, where it comes to rest from anywhere on the
// screen; what a click on each kind gives (stock with its mark, or a goal from the treasure), the
// sparks and the sound, and its leaving; the expiring token's blink and end; the key's glow when
// the goals band points it out; a click during the start delay.
#include "game/objects/treasure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/effects/float_text.h"
#include "game/effects/goal_completed_effect.h"
#include "game/effects/particles_object.h"
#include "game/effects/spline.h"
#include "game/level/goals_panel.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/random.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::IntPoint;
using Game::ResourceKind;
using Game::Treasure;
using people_test::kStep;

// Fixture for treasures thrown on a live level. Tests build an owner, make a treasure from it and
// then step it in one of two ways: Update on the treasure alone, where its arc is compared with
// the formula, or Tick on the whole level, where marks, sparks and its leaving matter. OnPress is
// called directly, so a press reaches the treasure even after it has stopped accepting input.
class TreasureTest : public objects_test::ObjectsLevel {
 protected:
  // An owner on the level at (x, y): its hot spot there (a template with a hot spot at its
  // bottom middle), or, without a template, its position.
  Handle<Game::GameObject> Owner(float x, float y, bool withTemplate = true) {
    Handle<Game::GameObject> owner = Create<Game::GameObject>();
    if (withTemplate) {
      auto made = std::make_unique<Game::ObjectEditor>();
      // With a size of 40 by 30 and this hot spot, the position (x - 20, y - 30) puts the hot spot
      // at x - 20 + 0.5 * 40 = x and y - 30 + 1 * 30 = y.
      made->HotSpotX = 0.5f;
      made->HotSpotY = 1.0f;
      owner->objectTemplate = made.get();
      // The owner holds only a bare pointer to the template, so the fixture's list must keep the
      // template alive for as long as the owner uses it. Moving the unique_ptr leaves the pointer
      // taken above valid.
      templates.push_back(std::move(made));
      owner->width = 40.0f;
      owner->height = 30.0f;
      owner->SetPosition({x - 20.0f, y - 30.0f});
    } else {
      owner->SetPosition({x, y});
    }
    return owner;
  }
  template <class T>
  Handle<T> Made(Handle<T> treasure) {
    EXPECT_TRUE(treasure);
    // Both checks let the test go on, and the handle is tested before it is read, so an empty
    // handle is reported here and stopped by the caller's ASSERT_TRUE.
    EXPECT_TRUE(treasure && OnTheLevel(*treasure)) << "on the current screen";
    return treasure;
  }
  // Steps the treasure alone until it rests; the steps, or -1.
  static int32_t Rest(Treasure& treasure, int32_t limit = 2000) {
    // The limit turns a treasure that never settles into a failed check instead of an endless
    // loop: callers demand a result above 0, which -1 is not.
    for (int32_t n = 1; n <= limit; ++n) {
      treasure.Update(kStep);
      if (treasure.resting) return n;
    }
    return -1;
  }
};

// ---- The arc.

TEST_F(TreasureTest, ItFliesFromTheOwnersHotSpotBouncesTwiceOnItsLandingLineAndRests) {
  Handle<Game::TreasureWood> wood = Made(Treasure::Spawn<Game::TreasureWood>(Owner(400.0f, 420.0f), 0.0f));
  ASSERT_TRUE(wood);
  const float w = wood->width, h = wood->height;
  ASSERT_GT(w, 0.0f);
  EXPECT_FLOAT_EQ(wood->startX, 400.0f - w / 2.0f) << "centred on the hot spot";
  EXPECT_FLOAT_EQ(wood->startY, 420.0f - h / 2.0f);
  EXPECT_EQ(wood->layer, Treasure::kLayer);
  EXPECT_EQ(wood->acceptsInput, 1);
  EXPECT_EQ(wood->opacity, 0.0f);
  EXPECT_GE(wood->landOffset, -75.0f);
  EXPECT_LE(wood->landOffset, 75.0f);
  EXPECT_EQ(wood->landOffset, std::round(wood->landOffset)) << "a whole number";
  EXPECT_GE(wood->driftSpeed, -6.0f);
  EXPECT_LE(wood->driftSpeed, 6.0f);
  EXPECT_EQ(wood->launchSpeed, 140.0f);

  // Copied now because the landing moves startY to the line and halves launchSpeed, after which
  // the first arc could no longer be worked out from the treasure's own fields.
  const float x0 = wood->startX, y0 = wood->startY, drift = wood->driftSpeed;
  const float line = y0 + wood->landOffset;
  // The first arc: launched at 140, pulled down at 98 on a clock of 5 per second.
  for (int32_t n = 1; n <= 10; ++n) {
    wood->Update(kStep);
    // The arc runs on its own clock, five times as fast as the level's. Height over the start is
    // 140t - 49t², where 49 is half the pull of 98: it peaks at 100 when t is 140 / 98, about
    // 1.43, and is back at 0 when t is about 2.86, a little under 0.6 seconds.
    const float t = 5.0f * kStep * static_cast<float>(n);
    EXPECT_NEAR(wood->x, x0 + drift * t, 1e-3f) << n;
    EXPECT_NEAR(wood->y, y0 - (140.0f * t - 49.0f * t * t), 1e-2f) << n;
  }
  EXPECT_NEAR(wood->opacity, std::min(1.0f, 6.0f * 10.0f * kStep), 1e-5f);
  // It lands on its line as it comes down, above its start as well as below.
  const float landing = (140.0f + std::sqrt(140.0f * 140.0f + 4.0f * 49.0f * wood->landOffset)) / 98.0f;
  // Counting goes on from the ten steps above, so that n stays the whole time of flight. The
  // landing is the later root of the arc: for an offset of 0 it is 280 / 98, about 2.86, and for
  // -75 it is (140 + 70) / 98, about 2.14. Even the highest line, 75 above the start, lies under
  // the peak of 100, so the root exists.
  int32_t n = 10;
  while (wood->bounces == 0 && n < 1000) {
    wood->Update(kStep);
    ++n;
  }
  // A landing is noticed only on a whole step, hence the slack of two steps of the arc's clock.
  EXPECT_NEAR(5.0f * kStep * static_cast<float>(n), landing, 2.0f * 5.0f * kStep);
  // Compared exactly: the treasure is put on the line when it lands, not left wherever the step
  // carried it past.
  EXPECT_EQ(wood->y, line);
  // Each landing halves the launch speed, 140 to 70 to 35, and the next arc starts on the line
  // itself, which is why the second landing has to find the same y again.
  EXPECT_EQ(wood->launchSpeed, 70.0f);
  EXPECT_EQ(wood->startY, line);
  while (wood->bounces == 1 && n < 2000) {
    wood->Update(kStep);
    ++n;
  }
  EXPECT_EQ(wood->bounces, 2);
  EXPECT_EQ(wood->y, line) << "the second landing on the same line";
  EXPECT_EQ(wood->launchSpeed, 35.0f);
  ASSERT_GT(Rest(*wood), 0);
  const Point rest{wood->x, wood->y};
  EXPECT_EQ(rest.y, line);
  // The whole level is stepped here, not the treasure alone, to show that nothing else on it moves
  // or removes a resting treasure.
  Tick(60);
  EXPECT_EQ(wood->x, rest.x);
  EXPECT_EQ(wood->y, rest.y);
  EXPECT_TRUE(OnTheLevel(*wood)) << "it waits for its click";
}

TEST_F(TreasureTest, AtTheDisplaysSideItTurnsBackAndStartsItsArcAgainTowardsTheSameLine) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "left");
    // Both owners stand 22 pixels from their side of a display 1024 wide, so the two rounds mirror
    // each other.
    Handle<Game::TreasureFood> food =
        Made(Treasure::Spawn<Game::TreasureFood>(Owner(right ? 1002.0f : 22.0f, 420.0f), 0.0f));
    ASSERT_TRUE(food);
    // The random drift is replaced by the fastest one allowed, towards the near side, so that the
    // side is reached before the first landing whatever the generator drew.
    food->driftSpeed = right ? 6.0f : -6.0f;
    const float line = food->startY + food->landOffset;
    int32_t n = 0;
    // The drift only changes sign at the side, so the exact comparison ends the loop on the very
    // step of the turn.
    while (food->driftSpeed == (right ? 6.0f : -6.0f) && n < 200) {
      food->Update(kStep);
      ++n;
    }
    ASSERT_EQ(food->driftSpeed, right ? -6.0f : 6.0f);
    EXPECT_EQ(food->bounces, 0) << "still in its first arc";
    if (right) {
      // The slack is the way drifted in one step: 6 pixels per unit of a clock running at 5 per
      // second, or 30 * kStep pixels.
      EXPECT_GE(food->x + food->width, 1024.0f - 6.0f * 5.0f * kStep);
    } else {
      EXPECT_LE(food->x, 6.0f * 5.0f * kStep);
    }
    EXPECT_EQ(food->flightTime, 0.0f) << "a new arc from where it turned";
    EXPECT_EQ(food->startX, food->x);
    EXPECT_EQ(food->startY, food->y);
    // The offset has to change together with the start. With a start at 400 and an offset of 20
    // the line is 420; a turn at a height of 380 makes 380 the new start, and only an offset of 40
    // keeps the line at 420.
    EXPECT_FLOAT_EQ(food->startY + food->landOffset, line);
    ASSERT_GT(Rest(*food), 0);
    EXPECT_FLOAT_EQ(food->y, line);
    EXPECT_TRUE(right ? food->x + food->width <= 1024.0f : food->x >= 0.0f);
  }
}

// Wherever on the screen its owner stands, a treasure rests with its top at 50 or below and its
// bottom at 718 or above.
TEST_F(TreasureTest, FromAnyPlaceOnTheScreenItRestsBetweenTheTopMarginAndTheBottomLine) {
  const struct Case {
    const char* where;
    float x, y;
  } cases[] = {{"top", 500.0f, 0.0f},
               {"below the top", 500.0f, 60.0f},
               {"middle", 500.0f, 400.0f},
               {"bottom", 500.0f, 768.0f},
               {"above the bottom", 500.0f, 700.0f},
               {"left", 0.0f, 300.0f},
               {"right", 1024.0f, 500.0f},
               {"top left", 0.0f, 0.0f},
               {"bottom right", 1024.0f, 768.0f}};
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE(std::string(c.where) + " seed " + std::to_string(seed));
      // Seeding before each throw fixes the random offset and drift, so a failure can be repeated
      // from the place and seed in the trace. Nine places with 25 seeds make 225 throws.
      HandleTable::randomState = seed * 7919u;
      Handle<Game::TreasureSilver> silver = Treasure::Spawn<Game::TreasureSilver>(Owner(c.x, c.y), 0.0f);
      ASSERT_TRUE(silver);
      ASSERT_GT(Rest(*silver), 0);
      EXPECT_GE(silver->y, 50.0f);
      EXPECT_LE(silver->y + silver->height, 718.0f);
      // Taken off at once so that the treasures of earlier throws do not pile up on the level.
      level->RemoveObject(silver);
    }
  }
}

// ---- Collecting.

TEST_F(TreasureTest, ATokenAddsItsAmountWithoutTheGainWithAGreenMarkTheSparksAndStarEnd) {
  // A gain other than 1 makes the difference visible: if a token were multiplied by it, the first
  // case would add 6 and say +6 instead of +3.
  Game::LevelResourceGain = 2.0f;
  const struct Case {
    ResourceKind kind;
    int32_t amount;
    const char* icon;
    const char16_t* mark;
  } cases[] = {
      {ResourceKind::Food, 3, Game::kFoodIconBig, u"+3"},
      {ResourceKind::Wood, 3, Game::kWoodIconBig, u"+3"},
      {ResourceKind::Stone, 7, Game::kStoneIconBig, u"+7"},
      {ResourceKind::Silver, 12, Game::kSilverIconBig, u"+12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    Handle<Game::GameObject> owner = Owner(300.0f, 500.0f);
    Handle<Treasure> token;
    switch (c.kind) {
      case ResourceKind::Food:
        token = Treasure::Spawn<Game::TreasureFood>(owner, 0.0f);
        break;
      case ResourceKind::Wood:
        token = Treasure::Spawn<Game::TreasureWood>(owner, 0.0f);
        break;
      case ResourceKind::Stone:
        token = Treasure::Spawn<Game::TreasureStone>(owner, 0.0f);
        break;
      default:
        token = Game::TreasureSilver::Create(owner);
        break;
    }
    ASSERT_TRUE(token);
    EXPECT_EQ(token->amount, 3) << "unless its creator says otherwise";
    // Set after the making and before the press, which shows that the amount is read when the
    // token is clicked.
    token->amount = c.amount;
    Tick(20);
    // Marks left from the round before would spoil the count of exactly one below.
    for (Game::FloatText* old : OnLevel<Game::FloatText>())
      level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(old->selfIndex));
    const int32_t before = Stock(c.kind);
    const int32_t chimes = Plays("star_end");
    const size_t sparks = OnLevel<Game::ParticlesObject>().size();
    // Middle and top are read before the press, as the places where the sparks and the mark have
    // to appear.
    const Point centre{token->x + token->width / 2.0f, token->y + token->height / 2.0f};
    const float top = token->y;

    token->OnPress({}, -1);  // any button
    EXPECT_EQ(Stock(c.kind), before + c.amount);
    EXPECT_EQ(Plays("star_end"), chimes + 1);
    EXPECT_EQ(token->acceptsInput, 0);
    const std::vector<Game::FloatText*> marks = OnLevel<Game::FloatText>();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(people_test::MarkText(*marks[0]), c.mark);
    EXPECT_EQ(marks[0]->colour, Game::kFloatTextGreen);
    ASSERT_TRUE(marks[0]->icon);
    // The same animation object is expected, not merely one that looks alike, so the icon has to
    // come from the lookup by this name.
    EXPECT_EQ(marks[0]->icon->spriteAnimation.Get(), FindSpriteAnimation(c.icon).Get());
    EXPECT_NEAR(marks[0]->x + marks[0]->width / 2.0f, centre.x, 1.0f) << "over the token's middle";
    EXPECT_NEAR(marks[0]->y, top - marks[0]->height / 2.0f, 1.0f) << "at its top";
    const std::vector<Game::ParticlesObject*> after = OnLevel<Game::ParticlesObject>();
    ASSERT_EQ(after.size(), sparks + 1);
    EXPECT_EQ(after.back()->effectName, String(Treasure::kCollectEffect));
    EXPECT_NEAR(after.back()->anchorX, centre.x, 1e-3f);
    EXPECT_NEAR(after.back()->anchorY, centre.y, 1e-3f);

    // The call goes past the acceptsInput flag cleared above, so the treasure itself must refuse
    // to pay twice.
    token->OnPress({}, 0);
    EXPECT_EQ(Stock(c.kind), before + c.amount) << "once";
    const Handle<Game::GameObject> kept(token);
    EXPECT_GT(TickUntil([&] { return !OnTheLevel(*kept); }, 30), 0) << "it fades out and leaves";
  }
}

TEST_F(TreasureTest, AKeyAGemAndARingCountTheirGoalFromTheTreasureItselfAlsoBeforeAnyGlow) {
  const struct Case {
    GoalKind kind;
    const char* name;
  } cases[] = {{GoalKind::FindGateKey, "key"}, {GoalKind::CollectQuestGem, "gem"}, {GoalKind::FindRingInChest, "ring"}};
  int32_t i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The goal is opened before the reward is made, so that it is already there for a reward that
    // takes hold of its goal at its making, as the key does.
    const Handle<Game::GoalItem> goal = Goal(c.kind, 1);
    Handle<Game::GameObject> owner = Owner(200.0f + 200.0f * static_cast<float>(i++), 500.0f);
    Handle<Treasure> reward;
    if (c.kind == GoalKind::FindGateKey) reward = Game::TreasureKey::Create(owner);
    if (c.kind == GoalKind::CollectQuestGem) reward = Game::TreasureGem::Create(owner, 1, 0.0f);
    if (c.kind == GoalKind::FindRingInChest) reward = Game::TreasureRing::Create(owner, 0.0f);
    ASSERT_TRUE(reward);
    // Cut to whole pixels like the points of the star's path, and taken before the press.
    const IntPoint centre{static_cast<int32_t>(reward->x + reward->width / 2.0f),
                          static_cast<int32_t>(reward->y + reward->height / 2.0f)};
    reward->OnPress({}, 0);  // pressed at once
    EXPECT_EQ(goal->Progress(), 1);
    // Stars of earlier rounds may still be flying, so the newest, at the back, is the one looked
    // at.
    const std::vector<Game::GoalCompletedEffect*> flights = OnLevel<Game::GoalCompletedEffect>();
    ASSERT_FALSE(flights.empty());
    ASSERT_TRUE(flights.back()->path);
    EXPECT_EQ(flights.back()->path->Points()[0], centre) << "the goal's star flies from the treasure";
    reward->OnPress({}, 0);
    EXPECT_EQ(goal->Progress(), 1);
  }
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(TreasureTest, TheKeyHoldsItsGoalUntilPickedUpAndGlowsTwiceWhenTheGoalsBandPointsItOut) {
  // A target of two keeps the goal open after one key: the pick-up counts 1 of 2, so the key lets
  // go because it was counted, not because the goal was completed.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::FindGateKey, 2);
  Handle<Game::TreasureKey> key = Made(Game::TreasureKey::Create(Owner(500.0f, 400.0f)));
  ASSERT_TRUE(key);
  EXPECT_EQ(key->goal, goal);
  // Below 0 the pulse is at rest; PointOutTargets starts it at 0, and its return below 0 ends the
  // wait further down.
  EXPECT_EQ(key->pulse, -1.0f);
  Tick(10);
  EXPECT_EQ(key->highlight, 0.0f);

  goal->PointOutTargets();
  EXPECT_EQ(key->pulse, 0.0f);
  EXPECT_EQ(key->pulseRising, 1);
  // Up and down twice at 3 per second: four thirds of a second, then at rest.
  float highest = 0.0f;
  // Four sweeps of a third of a second each: up, down, up, down. The peak is noted on every step
  // before the end is tested; steps may jump over the exact top, so 0.95 is enough.
  const int32_t steps = TickUntil([&] {
    highest = std::max(highest, key->highlight);
    return key->pulse < 0.0f;
  });
  EXPECT_NEAR(steps * kStep, 4.0f / 3.0f, 2 * kStep);
  EXPECT_GT(highest, 0.95f);
  EXPECT_EQ(key->pulseCount, 2);
  Tick(20);
  EXPECT_EQ(key->highlight, 0.0f);

  key->OnPress({}, 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(key->goal) << "let go once counted";
}

TEST_F(TreasureTest, ATreasureTakesClicksFromItsMakingThroughItsStartDelayWhileStillUnseen) {
  Handle<Game::TreasureSilver> silver = Made(Treasure::Spawn<Game::TreasureSilver>(Owner(500.0f, 400.0f), 1.0f));
  ASSERT_TRUE(silver);
  const Point start{silver->x, silver->y};
  Tick(20);
  EXPECT_EQ(silver->opacity, 0.0f);
  EXPECT_EQ(silver->x, start.x) << "it waits where it was made";
  EXPECT_EQ(silver->y, start.y);
  EXPECT_EQ(silver->acceptsInput, 1);
  const int32_t before = Stock(ResourceKind::Silver);
  // The pay comes at once with the default amount of 3, while the leaving has to wait for the rest
  // of the one-second delay.
  silver->OnPress({}, 0);
  EXPECT_EQ(Stock(ResourceKind::Silver), before + 3);
  const Handle<Game::GameObject> kept(silver);
  EXPECT_GT(TickUntil([&] { return !OnTheLevel(*kept); }, 120), 0) << "gone once its delay is over";
}

// ---- Expiring.

TEST_F(TreasureTest, AnExpiringTokenBlinksEverDeeperAndVanishesTenSecondsAfterItsSecondLanding) {
  Handle<Game::TreasureSilver> silver;
  Game::TreasureSilver::Make(silver, Owner(500.0f, 400.0f));
  ASSERT_TRUE(silver);
  // Set after the making; the countdown begins only at the second landing, so there is still time
  // to choose it.
  silver->expires = 1;
  ASSERT_GT(TickUntil([&] { return silver->bounces == 2; }), 0);
  EXPECT_EQ(silver->lifeTime, 10.0f - kStep) << "counting from the step of the second landing";
  // The blink's low point over each second: deeper as the time runs out.
  std::vector<float> lows;
  // Nine windows of 59 steps end before the ten seconds do, so the token must still be active and
  // clickable after them. The lowest blink of each window is compared with the one before, because
  // single steps swing up and down.
  for (int32_t second = 0; second < 9; ++second) {
    float low = 1.0f;
    for (int32_t i = 0; i < 59; ++i) {
      Tick();
      low = std::min(low, silver->blink);
    }
    lows.push_back(low);
  }
  for (size_t i = 1; i < lows.size(); ++i) EXPECT_LT(lows[i], lows[i - 1]) << i;
  EXPECT_LT(lows.back(), 0.4f);
  EXPECT_EQ(silver->active, 1);
  EXPECT_EQ(silver->acceptsInput, 1);
  // The token goes inactive first and leaves the level some steps later; the press between the two
  // must give nothing.
  ASSERT_GT(TickUntil([&] { return silver->active == 0; }, 120), 0);
  EXPECT_EQ(silver->acceptsInput, 0);
  const int32_t before = Stock(ResourceKind::Silver);
  silver->OnPress({}, 0);
  EXPECT_EQ(Stock(ResourceKind::Silver), before) << "no click after its end";
  const Handle<Game::GameObject> kept(silver);
  EXPECT_GT(TickUntil([&] { return !OnTheLevel(*kept); }, 30), 0);
}

TEST_F(TreasureTest, AnOwnerWithoutATemplateGivesItsPositionAndAMissingPictureMakesNothing) {
  Handle<Game::TreasureRing> ring = Made(Game::TreasureRing::Create(Owner(300.0f, 200.0f, false), 0.0f));
  ASSERT_TRUE(ring);
  EXPECT_FLOAT_EQ(ring->startX, 300.0f - ring->width / 2.0f);
  EXPECT_FLOAT_EQ(ring->startY, 200.0f - ring->height / 2.0f);
  const size_t before = OnLevel<Treasure>().size();
  // Made from the base class so that the picture's name can be passed in. The ring above stays in
  // both counts, so equal counts mean that the failed making left no treasure behind.
  EXPECT_THROW(Create<Treasure>(Handle<Game::GameObject>(), 0.0f, "no_such_item"), GameError);
  EXPECT_EQ(OnLevel<Treasure>().size(), before) << "nothing made, nothing shown";
}

}  // namespace
