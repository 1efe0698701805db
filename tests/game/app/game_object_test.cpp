/*
 * Checks what a game object works out from its own fields and its template: its type, its hit
 * distance, its draw key and its depth. Objects point to their templates without owning them, so
 * the tests declare a template before the objects that use it. Changing a template shifts every
 * object that shares it, which the depth test uses. Serial numbers come from the game in
 * Game::gGame, so a test that needs them sets that pointer first and clears it at its end.
 */
#include "game/app/game_object.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/game.h"
#include "game/app/object_type.h"
#include "game/templates/editor_classes.h"
#include "game/templates/object_editor.h"
#include "tests/support/test_support.h"

namespace {

// Adds nothing, so the tests see the behaviour of the base class itself.
class Plain final : public Game::GameObject {};

// The object has no template and stands on the default layer until a test says otherwise.
Handle<Plain> PlainAt(float x, float y, float w, float h) {
  Handle<Plain> o = Create<Plain>();
  o->x = x;
  o->y = y;
  o->width = w;
  o->height = h;
  return o;
}

TEST(GameObject, ANewObjectTakesTheGamesSerialAndShowsNoPressHighlight) {
  Handle<Game::Game> game = Create<Game::Game>();
  Game::gGame = game.Get();
  Handle<Plain> a = Create<Plain>();
  Handle<Plain> b = Create<Plain>();
  EXPECT_EQ(a->creationSerial, 1);
  EXPECT_EQ(b->creationSerial, 2);
  // The game's field holds the next number to hand out, not the last one given.
  EXPECT_EQ(game->creationSerial, 3);
  // Starts far beyond the three quarters of a second for which a press keeps its highlight, so a
  // new object does not look freshly pressed.
  EXPECT_EQ(a->timeSincePress, 10.0f);
  EXPECT_EQ(a->placement, nullptr);
  EXPECT_EQ(a->updatesWhilePaused, 0);
  EXPECT_EQ(game->fade, -1.0f);
  EXPECT_EQ(game->pendingScreen, -65536);
  // The pointer does not own the game. It has to be null before the handle above lets the game go,
  // or it would dangle into later tests.
  Game::gGame = nullptr;
}

TEST(GameObject, AnObjectIsOfItsTemplatesTypeAndOneWithoutATemplateOfNoneSaidOnce) {
  Game::HouseEditor house;
  Handle<Plain> built = Create<Plain>();
  built->objectTemplate = &house;
  EXPECT_EQ(Game::TypeIdOf(*built), static_cast<int32_t>(Game::TypeId::HouseEditor));
  EXPECT_TRUE(Game::IsOfType(*built, Game::TypeId::HouseEditor));
  EXPECT_FALSE(Game::IsOfType(*built, Game::TypeId::DruidHutEditor));

  testing_support::LogCapture log;
  for (int32_t i = 0; i < 2; ++i) {
    Handle<Plain> bare = Create<Plain>();
    // -1 matches no type, so IsOfType is false for an object without a template and the caller
    // needs no check of its own.
    EXPECT_EQ(Game::TypeIdOf(*bare), -1);
    EXPECT_FALSE(Game::IsOfType(*bare, Game::TypeId::HouseEditor));
  }
  // Said the first time in the process only (an earlier test may have met one already).
  int32_t said = 0;
  for (const std::string& line : log.Lines()) said += line.find("made without a template") != std::string::npos;
  EXPECT_LE(said, 1);
}

TEST(GameObject, HitTestsIncludeTheLeftAndTopEdgesOnly) {
  Handle<Plain> o = Create<Plain>();
  // The point lies on the left and top edges, which otherwise count as inside; with no width and
  // height it is still a miss.
  EXPECT_EQ(o->HitDistance({0.0f, 0.0f}), -1.0f) << "an empty rectangle is never hit";
  o->x = 10.0f;
  o->y = 20.0f;
  o->width = 30.0f;
  o->height = 40.0f;
  struct Case {
    Point p;
    bool inside;
  };
  // The rectangle runs from 10 up to but not including 40 across and from 20 up to but not
  // including 60 down. Neighbours that touch therefore share no point.
  const Case cases[] = {{{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false},
                        {{20, 60}, false}, {{9.9f, 30}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(o->ContainsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    // A miss is -1 and a hit is 0 or more, so the sign alone tells them apart. 0 is a valid hit,
    // at the very centre.
    EXPECT_EQ(o->HitDistance(c.p) >= 0.0f, c.inside) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(o->HitDistance({25.0f, 40.0f}), 0.0f) << "the distance to the centre";
  EXPECT_EQ(o->HitDistance({25.0f, 20.0f}), 20.0f);
}

TEST(GameObject, TheTouchRectangleCountsForTheHitDistanceOnlyWithBothSizesAboveZero) {
  Game::ObjectEditor touch;
  // The offsets count from the object's position: at (100, 100) the touch rectangle covers 90 to
  // 110 by 105 to 115, with its centre at (100, 110). From (90, 105) that is 10 across and 5 down,
  // hence the root of 125.
  touch.TouchX = -10.0f;
  touch.TouchY = 5.0f;
  touch.TouchWidth = 20.0f;
  touch.TouchHeight = 10.0f;
  Handle<Plain> o = PlainAt(100, 100, 10, 10);
  o->objectTemplate = &touch;
  EXPECT_EQ(o->HitDistance({90.0f, 105.0f}), SqrtF(125.0f)) << "left and top edges of the touch rectangle";
  EXPECT_FALSE(o->ContainsPoint({90.0f, 105.0f})) << "ContainsPoint keeps to the own rectangle";
  EXPECT_EQ(o->HitDistance({110.0f, 110.0f}), -1.0f) << "right and bottom edges are outside";
  EXPECT_EQ(o->HitDistance({105.0f, 101.0f}), -1.0f) << "the own rectangle no longer counts";

  // One size of zero is enough to switch the touch rectangle off. (105, 105) then lies at the
  // centre of the own rectangle and gives 0.
  for (const bool widthZero : {true, false}) {
    touch.TouchWidth = widthZero ? 0.0f : 20.0f;
    touch.TouchHeight = widthZero ? 10.0f : 0.0f;
    EXPECT_EQ(o->HitDistance({90.0f, 105.0f}), -1.0f);
    EXPECT_EQ(o->HitDistance({105.0f, 105.0f}), 0.0f) << "the own rectangle again";
  }
  Handle<Plain> flat = PlainAt(0, 0, 10, 0);
  EXPECT_EQ(flat->HitDistance({5.0f, 0.0f}), -1.0f) << "no height, no hit";
}

TEST(GameObject, TheDrawKeyIsTheHotSpotLinePlusDepthAndAThousandPerLayer) {
  Game::ObjectEditor tree;
  tree.HotSpotY = 0.75f;
  tree.Depth = 3.0f;
  Handle<Plain> plain = PlainAt(0, 100, 10, 40);
  Handle<Plain> placed = PlainAt(0, 100, 10, 40);
  placed->objectTemplate = &tree;
  // Without a template the line is the bottom edge, 100 + 40. With one it is 100 + 0.75 x 40 + 3 =
  // 133, and each layer adds 1000, so layer -1 gives -867.
  EXPECT_EQ(plain->DrawOrderKey(), 140.0f) << "the bottom edge without a template";
  EXPECT_EQ(placed->DrawOrderKey(), 133.0f);
  placed->layer = 2;
  EXPECT_EQ(placed->DrawOrderKey(), 2133.0f);
  placed->layer = -1;
  EXPECT_EQ(placed->DrawOrderKey(), -867.0f);
}

TEST(GameObject, EqualKeysGoByCreationSerialAndALayerWinsOverLessThanAThousandPixels) {
  Handle<Game::Game> game = Create<Game::Game>();
  Game::gGame = game.Get();
  // Both have the key 15, so the smaller serial decides. The next two show the layer at work: 905
  // stays below 15 + 1000 = 1015 although that object stands far lower on the screen.
  Handle<Game::GameObject> first = PlainAt(0, 10, 5, 5);
  Handle<Game::GameObject> second = PlainAt(50, 10, 5, 5);
  Handle<Game::GameObject> lower = PlainAt(0, 900, 5, 5);
  Handle<Game::GameObject> hud = PlainAt(0, 10, 5, 5);
  hud->layer = 1;
  EXPECT_EQ(Game::CompareDrawOrder(first, second), -1);
  EXPECT_EQ(Game::CompareDrawOrder(second, first), 1);
  EXPECT_EQ(Game::CompareDrawOrder(first, first), 0);
  EXPECT_EQ(Game::CompareDrawOrder(lower, hud), -1);
  EXPECT_EQ(Game::CompareDrawOrder(hud, lower), 1);
  Game::gGame = nullptr;
}

TEST(GameObject, SetDepthRelativeToPutsTheObjectJustAfterTheOtherAndMovesItsWholeTemplate) {
  Game::ObjectEditor shared;
  shared.Depth = 40.0f;
  Handle<Plain> other = PlainAt(0, 200, 10, 10);
  Handle<Plain> self = PlainAt(0, 50, 10, 30);
  Handle<Plain> sibling = PlainAt(300, 80, 10, 30);
  self->objectTemplate = sibling->objectTemplate = &shared;
  const float siblingBefore = sibling->DrawOrderKey();
  // The other object's key is 210, so this one must get 210.5. Its own was 50 + 15 + 40 = 105, so
  // the shared depth grows by 105.5 and the sibling goes from 135 to 240.5 with it.
  self->SetDepthRelativeTo(other, 0.5f);
  EXPECT_FLOAT_EQ(self->DrawOrderKey(), other->DrawOrderKey() + 0.5f);
  EXPECT_FLOAT_EQ(sibling->DrawOrderKey() - siblingBefore, self->DrawOrderKey() - (50.0f + 15.0f + 40.0f));

  const float keyBefore = self->DrawOrderKey();
  self->SetDepthRelativeTo(nullptr, 0.5f);
  EXPECT_EQ(self->DrawOrderKey(), keyBefore) << "no other object: nothing moves";

  Handle<Plain> untemplated = PlainAt(0, 0, 10, 10);
  untemplated->SetDepthRelativeTo(other, 0.5f);
  EXPECT_EQ(untemplated->DrawOrderKey(), 10.0f) << "nothing without a template";
  EXPECT_EQ(self->GetHotSpotOffset(), (Point{5.0f, 15.0f}));
  EXPECT_EQ(untemplated->GetHotSpotOffset(), (Point{0.0f, 0.0f}));
}

}  // namespace
