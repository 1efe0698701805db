#include "game/app/game_object.h"

#include <gtest/gtest.h>

#include "game/app/game.h"

namespace {

class Plain final : public Game::GameObject {};

TEST(GameObject, ANewObjectTakesTheGamesSerialAndShowsNoPressHighlight) {
  Handle<Game::Game> game = Create<Game::Game>();
  Game::gGame = game.Get();
  Handle<Plain> a = Create<Plain>();
  Handle<Plain> b = Create<Plain>();
  EXPECT_EQ(a->creationSerial, 1);
  EXPECT_EQ(b->creationSerial, 2);
  EXPECT_EQ(game->creationSerial, 3);
  EXPECT_EQ(a->timeSincePress, 10.0f);
  EXPECT_EQ(a->placement, nullptr);
  EXPECT_EQ(a->updatesWhilePaused, 0);
  Game::gGame = nullptr;
}

TEST(GameObject, HitTestsIncludeTheLeftAndTopEdgesOnly) {
  Handle<Plain> o = Create<Plain>();
  EXPECT_EQ(o->HitDistance({0.0f, 0.0f}), -1.0f) << "an empty rectangle is never hit";
  o->x = 10.0f;
  o->y = 20.0f;
  o->width = 30.0f;
  o->height = 40.0f;
  struct Case {
    Point p;
    bool inside;
  };
  const Case cases[] = {{{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false},
                        {{20, 60}, false}, {{9.9f, 30}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(o->ContainsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(o->HitDistance(c.p) >= 0.0f, c.inside) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(o->HitDistance({25.0f, 40.0f}), 0.0f) << "the distance to the centre";
  EXPECT_EQ(o->HitDistance({25.0f, 20.0f}), 20.0f);
}

}  // namespace
