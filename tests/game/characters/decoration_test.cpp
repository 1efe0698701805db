// The scenery classes on the objects' test level: the decorations' picture table and shadows, the
// decoration animals' choices and walks (seeded), the figures, and what none of them may do: take
// a press, a hover or a worker.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <string>

#include "game/characters/decoration_animal.h"
#include "game/characters/decoration_npc.h"
#include "game/characters/decoration_object.h"
#include "game/objects/road_obstacle.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"
#include "tests/support/test_support.h"

namespace {

using Game::Gait;

// ---- The picture table.

TEST(DecorationPictures, EveryRangeShowsItsPictureFromItsFirstToItsLastIndex) {
  // The rows sit mostly on the first and last index of a range, so a bound off by one or a wrong
  // starting number shows up. The number in a name need not follow the index: 22 is stone_12 but
  // 23 is stone_20, and 50 is brook_10 while 540 goes on with brook_11.
  const struct {
    int32_t index;
    const char* picture;  // after "data\images\"
    bool shadow;
    int32_t layer;
    bool mirrored;
  } cases[] = {
      {0, "objects\\decorations\\bushes\\bush_0", true, 0, false},
      {5, "objects\\decorations\\bushes\\bush_5", true, 0, false},
      {10, "objects\\decorations\\stones\\stone_0", true, 0, false},
      {22, "objects\\decorations\\stones\\stone_12", true, 0, false},
      {23, "objects\\decorations\\stones\\stone_20", false, 0, false},
      {27, "objects\\decorations\\stones\\stone_24", false, 0, false},
      {30, "objects\\decorations\\sheep", false, 0, false},
      {31, "objects\\decorations\\sheep", false, 0, true},
      {40, "objects\\decorations\\brooks\\brook_0", false, -9, false},
      {50, "objects\\decorations\\brooks\\brook_10", false, -9, false},
      {60, "objects\\decorations\\grass\\grass_0", true, 0, false},
      {68, "objects\\decorations\\grass\\grass_8", true, 0, false},
      {70, "objects\\decorations\\roads\\road_0", false, -9, false},
      {78, "objects\\decorations\\roads\\road_8", false, -9, false},
      {100, "objects\\decorations\\flowers\\flowers_0", false, 0, false},
      {123, "objects\\decorations\\flowers\\flowers_23", false, 0, false},
      {200, "levels\\level_05\\stone_bridge", false, -1, false},
      {300, "objects\\decorations\\stones\\stonehenge_0", false, 0, false},
      {308, "objects\\decorations\\stones\\stonehenge_8", false, 0, false},
      {400, "objects\\decorations\\vilagestuff\\stuff_0", false, 0, false},
      {414, "objects\\decorations\\vilagestuff\\stuff_14", false, 0, false},
      {500, "objects\\questitems\\fragmentsofstatue\\sword", false, 0, false},
      {540, "objects\\decorations\\brooks\\brook_11", false, -9, false},
      {545, "objects\\decorations\\brooks\\brook_16", false, -9, false},
      {550, "objects\\decorations\\brooks\\brook_21", false, -9, false},
      {2000, "levels\\level_17\\yeti_cave", false, 1, false},
      {2001, "levels\\level_18\\root", false, 0, false},
      {2002, "levels\\level_18\\hole_path", false, 0, false},
      {3000, "levels\\level_23\\level_23_waterfall_0", false, 0, false},
      {3001, "levels\\level_23\\level_23_waterfall_1", false, 0, false},
      {4000, "levels\\level_24\\level_24_cave_1", false, -1, false},
      {4001, "levels\\level_24\\level_24_cave_2", false, -1, false},
      {4002, "levels\\level_25\\ledge", false, 0, false},
      {4003, "levels\\level_26\\cave", false, 0, false},
      {4010, "levels\\level_27\\cave_0", false, 0, false},
      {4012, "levels\\level_27\\cave_2", false, 0, false},
      {4013, "levels\\level_28\\patch_0", false, 0, false},
      {4015, "levels\\level_28\\patch_2", false, 0, false},
      {4016, "levels\\level_29\\patch_0", false, 0, false},
      {4017, "levels\\level_29\\patch_1", false, 0, false},
      {4018, "levels\\level_-1\\patch_0", false, 0, false},
      {4019, "levels\\level_-1\\patch_1", false, 0, false},
      {4020, "levels\\level_30\\patch_0", false, 0, false},
      {4028, "levels\\level_30\\patch_8", false, 0, false},
      {4029, "levels\\level_31\\patch_0", false, -1, false},
      {4030, "levels\\level_31\\patch_1", false, 1, false},
      {4031, "levels\\level_31\\patch_2", false, -1, false},
      {4032, "levels\\level_31\\patch_3", false, 1, false},
      {4033, "levels\\level_32\\patch_0", false, -1, false},
      {4034, "levels\\level_32\\patch_1", false, 0, false},
      {4035, "levels\\level_39\\patch_0", false, 0, false},
      {4036, "levels\\level_35\\patch_0", false, 0, false},
      {4037, "levels\\level_35\\patch_1", false, 0, false},
      {4038, "levels\\level_37\\patch_0", false, 0, false},
      {4039, "levels\\level_40\\patch_0", false, 0, false},
      {4040, "levels\\level_33\\patch_0", false, -6, false},
      {4041, "levels\\level_34\\patch_0", false, 0, false},
      {4044, "levels\\level_34\\patch_3", false, 0, false},
      {4045, "levels\\level_35\\patch_2", false, 0, false},
      {4046, "levels\\level_36\\patch_0", false, 0, false},
      {4047, "levels\\level_39\\patch_1", false, 0, false},
      {4048, "levels\\level_40\\patch_1", false, 0, false},
      {4049, "levels\\level_43\\patch_0", false, 0, false},
      {4054, "levels\\level_43\\patch_5", false, 0, false},
      {4055, "objects\\decorations\\stones\\cave_stone_0", false, 0, false},
      {4061, "objects\\decorations\\stones\\cave_stone_6", false, 0, false},
      // Not listed: the fallback, which is never mirrored, shadowed or layered.
      {29, "levels\\level_23\\level_23_waterfall_0", false, 0, false},
      {-1, "levels\\level_23\\level_23_waterfall_0", false, 0, false},
      {40270, "levels\\level_23\\level_23_waterfall_0", false, 0, false},
  };
  for (const auto& c : cases) {
    const Game::DecorationPicture picture = Game::DecorationPictureOf(c.index);
    const std::string name = std::string("data\\images\\") + c.picture;
    EXPECT_EQ(std::string(picture.name.CStr()), name) << c.index;
    // A shadow's picture has the name of its decoration's picture with _shadow added; a row
    // without a shadow must give an empty name.
    EXPECT_EQ(std::string(picture.shadow.CStr()), c.shadow ? name + "_shadow" : "") << c.index;
    EXPECT_EQ(picture.layer, c.layer) << c.index;
    EXPECT_EQ(picture.mirrored != 0, c.mirrored) << c.index;
  }
}

// Helpers to find decorations and their shadows among the level's objects, and to bring an animal
// to the point where it chooses its next animation without ticking through the whole cycle.
class DecorationTest : public objects_test::ObjectsLevel {
 protected:
  // The level's objects of class C.
  template <class C>
  int32_t CountOnLevel() {
    int32_t n = 0;
    // The cast gives an empty handle for an object of another class, so objects of classes derived
    // from C are counted as well.
    for (int32_t i = 0; i < level->objects.Count(); ++i) n += Handle<C>::DynamicCast(level->objects[i]) ? 1 : 0;
    return n;
  }
  // Looks for the shadow in the level's own list, since the decoration can go on holding its
  // handle after the shadow has left the level. Gives an empty handle when it is not there.
  Handle<Game::AnimationObject> ShadowOnLevel(const Game::DecorationObject& decoration) {
    for (int32_t i = 0; i < level->objects.Count(); ++i) {
      if (level->objects[i].Get() == decoration.shadow.Get()) return decoration.shadow;
    }
    return {};
  }
  // Steps the walker's current animation to the end of its cycle, then one update wraps it.
  static void EndCycle(Game::DecorationAnimal& animal) {
    Game::Animation& a = *animal.currentAnimation;
    // The middle of the last frame, so that rounding cannot put the time on a frame's edge. With 8
    // frames of 0.1 s this is 0.75 s, and the update of one frame time below carries it to 0.85,
    // past the cycle's 0.8.
    a.elapsedTime = (static_cast<float>(a.spriteAnimation->FrameCount()) - 0.5f) * a.frameTime;
    a.ComputeFrame();
    // The animal is updated, not just its animation, because the choice of what follows a finished
    // cycle is made by the animal.
    animal.Update(a.frameTime);
  }
};

// ---- Decorations.

TEST_F(DecorationTest, ABushIsTwoObjectsAtItsPointItsShadowUnderItMovingAndLeavingWithIt) {
  Handle<Game::DecorationObject> bush = PutSample<Game::DecorationObject>("Objects\\Decorations\\Bush_3", 500, 300);
  ASSERT_TRUE(bush);
  ASSERT_TRUE(bush->shadow);
  Handle<Game::AnimationObject> shadow = ShadowOnLevel(*bush);
  ASSERT_TRUE(shadow) << "the shadow is on the level beside the bush";
  EXPECT_EQ(bush->layer, 0);
  // Below the bush's own layer 0, which is what puts the shadow under it.
  EXPECT_EQ(shadow->layer, -2);
  EXPECT_FALSE(shadow->acceptsInput);
  EXPECT_EQ(shadow->animation->spriteAnimation.Get(),
            FindSpriteAnimation(String("data\\images\\objects\\decorations\\bushes\\bush_3_shadow")).Get());
  EXPECT_EQ(Game::PlacementPoint(*shadow), (Point{500, 300}));
  EXPECT_EQ(Game::PlacementPoint(*bush), (Point{500, 300}));
  // Both pictures are drawn at the placement point (plus their own offset).
  const auto bushQuads = Drawn([&] { bush->Draw(*g_quadBatcher); });
  const auto shadowQuads = Drawn([&] { shadow->Draw(*g_quadBatcher); });
  ASSERT_FALSE(bushQuads.empty());
  ASSERT_FALSE(shadowQuads.empty());
  const SpriteAnimation& sprite = *bush->picture->spriteAnimation;
  // The picture's left edge lies boxLeft away from the placement point, so the quad starts at 500
  // + boxLeft and not at 500.
  EXPECT_NEAR(bushQuads[0].rect.x, 500.0f + sprite.boxLeft, 1.0f);
  // A one-frame picture keeps its frame time and its first frame.
  EXPECT_FLOAT_EQ(bush->picture->frameTime, 0.1f);
  EXPECT_EQ(bush->picture->currentFrame, 0);

  // Moved (as the editor moves it): the shadow follows.
  bush->placement->X = 620;
  bush->placement->Y = 340;
  // Changing the record moves nothing by itself; this call carries the new point to the bush and
  // on to its shadow.
  bush->ApplyPlacement();
  EXPECT_EQ(Game::PlacementPoint(*shadow), (Point{620, 340}));
  // x holds the placement point plus the picture's boxLeft. The bush and its shadow have different
  // pictures, so their x may differ although their placement points are equal.
  EXPECT_FLOAT_EQ(shadow->x, 620.0f + shadow->animation->spriteAnimation->boxLeft);
  EXPECT_FLOAT_EQ(bush->x, 620.0f + sprite.boxLeft);

  level->RemoveObject(bush);
  // The bush's handle is still held here, so the test can ask it for its shadow after both have
  // left the level.
  EXPECT_FALSE(ShadowOnLevel(*bush)) << "taken off the level with its bush";
}

TEST_F(DecorationTest, TheSheepIsMirroredOnlyAsIndex31AndBrooksLieUnderEverything) {
  // Templates made for the test, as the variant is what matters: 30 and 31 name the same sheep
  // picture and differ in the mirroring alone.
  auto& sheep = MakeTemplate<Game::DecorationEditor>({.name = "Objects\\TestSheep", .variant = 30});
  auto& mirrored = MakeTemplate<Game::DecorationEditor>({.name = "Objects\\TestSheep1", .variant = 31});
  auto& brook = MakeTemplate<Game::DecorationEditor>({.name = "Objects\\TestBrook", .variant = 545});
  EXPECT_EQ(Place<Game::DecorationObject>(sheep, 300, 300)->picture->flipX, 0);
  EXPECT_EQ(Place<Game::DecorationObject>(mirrored, 300, 300)->picture->flipX, 1);
  Handle<Game::DecorationObject> water = Place<Game::DecorationObject>(brook, 300, 300);
  EXPECT_EQ(water->layer, -9);
  EXPECT_FALSE(water->shadow);
  // The animated sheep is out of step: its frame time drawn from [0.75 t, t].
  const float t = Place<Game::DecorationObject>(sheep, 300, 300)->picture->frameTime;
  // The lower bound is 0.75 * 0.1 s. The draw is random, so the test checks the range and not a
  // value.
  EXPECT_GE(t, 0.075f);
  EXPECT_LE(t, 0.1f);
}

// Two ways to have no picture: a listed index whose picture is gone, and a variant the class does
// not know. Both must throw while the object is being made, before it can stand on the level
// without a picture.
TEST_F(DecorationTest, WhatNamesNoPictureIsRefusedAtConstruction) {
  const struct {
    int32_t typeId;
    int32_t variant;
  } cases[] = {
      {27, 100},  // flowers, their picture taken out of the list
      {50, 5},    // a figure of no known variant
      {58, 1},    // an elk knows only 0
      {59, 2},    // a goose 0 and 1
      {61, 3},    // a butterfly 0 to 2
      {65, 2},    // a rabbit 0 and 1
  };
  // Index 100 is in the picture table as flowers_0, so with this picture gone the first case fails
  // on the lookup and not on the number.
  Unregister("data\\images\\objects\\decorations\\flowers\\flowers_0");
  for (const auto& c : cases) {
    Game::ObjectEditor* made = nullptr;
    // Picks the template class for the type number. A new row in the cases needs its own branch
    // here, or made stays null and is dereferenced below.
    switch (c.typeId) {
      case 27: made = &MakeTemplate<Game::DecorationEditor>({.variant = c.variant}); break;
      case 50: made = &MakeTemplate<Game::DecorationNPCEditor>({.variant = c.variant}); break;
      case 58: made = &MakeTemplate<Game::DecorationElkEditor>({.variant = c.variant}); break;
      case 59: made = &MakeTemplate<Game::DecorationGooseEditor>({.variant = c.variant}); break;
      case 61: made = &MakeTemplate<Game::DecorationButterflyEditor>({.variant = c.variant}); break;
      case 65: made = &MakeTemplate<Game::DecorationRabbitEditor>({.variant = c.variant}); break;
    }
    EXPECT_THROW(Place(*made, 400, 300), GameError) << c.typeId << " variant " << c.variant;
  }
  // The frog and the lizard take any index.
  EXPECT_TRUE(Place(MakeTemplate<Game::DecorationFrogEditor>({.variant = 7}), 400, 300));
  // Variant 7 would be refused by the elk, goose, butterfly and rabbit above; these two classes do
  // not choose a picture by it.
  EXPECT_TRUE(Place(MakeTemplate<Game::DecorationLizzardEditor>({.variant = 7}), 400, 300));
}

// ---- Animals.

TEST_F(DecorationTest, StillAnimalsFollowAnIdleCycleWithIdleActionOneOrActionTwoAsOneHalfOneThirdOneSixth) {
  // A fixed seed makes the draws the same on each run, so the shares below cannot pass one time
  // and fail the next.
  HandleTable::randomState = 1234u;
  for (const char* name : {"Objects\\Decorations\\Elk", "Objects\\Decorations\\Goose1"}) {
    Handle<Game::DecorationStillAnimal> animal = PutSample<Game::DecorationStillAnimal>(name, 600, 300);
    ASSERT_TRUE(animal) << name;
    std::map<const Game::Animation*, int> seen;
    for (int i = 0; i < 6000; ++i) {
      // Each round starts from the idle cycle again, so the tally counts what follows an idle
      // cycle and nothing else.
      animal->currentAnimation = animal->idle;
      EndCycle(*animal);
      ++seen[animal->currentAnimation.Get()];
      // After an action the next cycle must be idle, with no draw that could repeat the action or
      // go straight to the other one.
      if (animal->currentAnimation != animal->idle) {
        EndCycle(*animal);
        ASSERT_EQ(animal->currentAnimation, animal->idle) << name << ": an action plays once";
      }
    }
    // Of 6000 choices about 3000 should be idle, 2000 action one and 1000 action two. The
    // tolerance of 0.03 allows 180 either way, over four standard deviations even for the share of
    // one half.
    EXPECT_NEAR(seen[animal->idle.Get()] / 6000.0, 1.0 / 2, 0.03) << name;
    EXPECT_NEAR(seen[animal->action1.Get()] / 6000.0, 1.0 / 3, 0.03) << name;
    EXPECT_NEAR(seen[animal->action2.Get()] / 6000.0, 1.0 / 6, 0.03) << name;
  }
}

TEST_F(DecorationTest, AWalkIsLookedAtAtItsCycleEndsSoA39SecondWalkOf08SecondCyclesLastsFiveCycles) {
  Handle<Game::DecorationWalker> hedgehog = PutSample<Game::DecorationWalker>("Objects\\Decorations\\Hedgehog1", 600, 300);
  ASSERT_TRUE(hedgehog);
  Game::Animation& east = *hedgehog->Of(Gait::E);
  // The count of five rests on this length, so the test stops here if the sample's picture has
  // another one.
  ASSERT_NEAR(east.spriteAnimation->FrameCount() * east.frameTime, 0.8f, 1e-6f);
  east.Reset();
  east.flipX = 0;
  hedgehog->currentAnimation = hedgehog->Of(Gait::E);
  hedgehog->gait = Gait::E;
  // Picture, gait, time and offset are set together, since the placed animal has already made a
  // random choice of its own.
  hedgehog->walkTime = 3.9f;
  hedgehog->offset = {0.0f, 20.0f};
  hedgehog->width = 1000.0f;  // room enough not to turn
  int cycles = 0;
  float walked = 0.0f;
  // Ends when another picture takes over; the bounds on the time and the cycles stop the loop if
  // no choice comes.
  while (hedgehog->currentAnimation.Get() == &east && hedgehog->walkTime > -1.0f && cycles < 10) {
    const float before = hedgehog->walkTime;
    hedgehog->Update(0.025f);
    if (east.IsFinished()) ++cycles;
    // A falling walk time means the same walk goes on. On the step that chooses, the time can jump
    // up, and walked then keeps the value of the step before: 3.975 s, which the 0.03 tolerance
    // below accepts for 4.0.
    if (hedgehog->walkTime < before) walked = 3.9f - hedgehog->walkTime;
    if (hedgehog->walkTime > before) break;  // chose again
  }
  EXPECT_EQ(cycles, 5);
  EXPECT_NEAR(walked, 4.0f, 0.03f);
  // The choosing step is left out: 10 px/s over 3.975 s is 39.75 px.
  EXPECT_NEAR(hedgehog->offset.x, 10.0f * (4.0f - 0.025f), 0.5f) << "it walked until the choice, at 10 px/s";
}

TEST_F(DecorationTest, WalkersTurnAtTheirAreasEdgesKeepingTheMirroringOfThePictureTheyTurnTo) {
  Handle<Game::DecorationWalker> hedgehog = PutSample<Game::DecorationWalker>("Objects\\Decorations\\Hedgehog1", 600, 300);
  ASSERT_TRUE(hedgehog);
  // Long enough that the walk time does not run out during the test, so a change of direction can
  // come from an edge alone.
  hedgehog->walkTime = 1000.0f;
  // East: past the right edge it faces west in that step, and east again below 0.
  hedgehog->gait = Gait::E;
  hedgehog->currentAnimation = hedgehog->Of(Gait::E);
  hedgehog->currentAnimation->flipX = 0;
  // Just inside the right edge: a step of 0.02 s at 10 px/s is 0.2 px, more than the 0.05 left, so
  // the first update crosses it.
  hedgehog->offset = {hedgehog->width - 0.05f, 10.0f};
  hedgehog->Update(0.02f);
  EXPECT_EQ(hedgehog->currentAnimation->flipX, 1) << "facing west at the right edge";
  int steps = 0;
  // The mirrored east picture is the walk west, so the loop runs until the animal faces east
  // again. The cap on the steps keeps a walker that does not turn from hanging the test.
  while (hedgehog->currentAnimation->flipX == 1 && steps < 100000) {
    hedgehog->Update(0.02f);
    ++steps;
  }
  EXPECT_LT(hedgehog->offset.x, 0.0f);
  // Steps times 0.02 s times 10 px/s is the distance walked, which must match the width to within
  // a pixel.
  EXPECT_NEAR(steps * 0.02f * 10.0f, hedgehog->width, 1.0f) << "it walked the whole width back";

  // North-east at the top: south-east, or south-west when that picture was last mirrored.
  for (const uint8_t lastMirrored : {0, 1}) {
    hedgehog->gait = Gait::NE;
    hedgehog->currentAnimation = hedgehog->Of(Gait::NE);
    hedgehog->currentAnimation->flipX = 0;
    // Sets the mirroring the south-east picture was left with. The turn must keep it, so this flag
    // decides whether the animal goes on to the east or to the west.
    hedgehog->Of(Gait::SE)->flipX = lastMirrored;
    // 0.01 px below the top edge, so the next step north crosses it; half the width keeps the side
    // edges out of play.
    hedgehog->offset = {hedgehog->width / 2, 0.01f};
    hedgehog->Update(0.02f);
    EXPECT_EQ(hedgehog->gait, Gait::SE);
    EXPECT_EQ(hedgehog->currentAnimation, hedgehog->Of(Gait::SE));
    const float x = hedgehog->offset.x;
    // The first update made the turn; the direction of travel shows in the second, by comparing x
    // before and after it.
    hedgehog->Update(0.02f);
    EXPECT_EQ(hedgehog->offset.x < x, lastMirrored == 1) << "south-west when mirrored";
    // The animal may overshoot the top by part of a step, but it must not keep climbing once it
    // has turned.
    EXPECT_GT(hedgehog->offset.y, -0.2f);
  }
}

// For north and south there is no left or right, so a turn at the top or bottom edge has to switch
// between the two pictures and leave x and both flags as they were.
TEST_F(DecorationTest, TheFrogsNorthAndSouthJumpsMoveOnlyVerticallyAndNeverTouchTheMirroring) {
  Handle<Game::DecorationWalker> frog = PutSample<Game::DecorationWalker>("Objects\\Decorations\\Frog", 600, 300);
  ASSERT_TRUE(frog);
  frog->walkTime = 1000.0f;
  frog->gait = Gait::N;
  frog->currentAnimation = frog->Of(Gait::N);
  // Close under the top edge, so the jump north soon meets it and the turn to the south falls
  // within the updates below.
  frog->offset = {30.0f, 0.05f};
  const uint8_t northFlip = frog->Of(Gait::N)->flipX, southFlip = frog->Of(Gait::S)->flipX;
  for (int i = 0; i < 200; ++i) frog->Update(0.02f);
  EXPECT_FLOAT_EQ(frog->offset.x, 30.0f);
  EXPECT_EQ(frog->Of(Gait::N)->flipX, northFlip);
  EXPECT_EQ(frog->Of(Gait::S)->flipX, southFlip);
  // Either is right: what matters is that the frog stays on the vertical pair, with the long walk
  // time ruling out a fresh choice.
  EXPECT_TRUE(frog->gait == Gait::N || frog->gait == Gait::S);
  // A jump may carry it slightly past an edge before the turn, hence a pixel of room at the top
  // and at the bottom.
  EXPECT_GE(frog->offset.y, -1.0f);
  EXPECT_LE(frog->offset.y, frog->height + 1.0f);
}

TEST_F(DecorationTest, TheLizardWalkingEastIntoTheRightEdgeStepsBackWestInTheSameStepAndFacesWest) {
  Handle<Game::DecorationLizzard> lizard = PutSample<Game::DecorationLizzard>("Objects\\decoration_lizzard", 600, 300);
  ASSERT_TRUE(lizard);
  EXPECT_FALSE(lizard->acceptsInput) << "scenery takes no press";
  lizard->walk->Reset();
  lizard->walk->direction = static_cast<int32_t>(Game::Direction::E);
  // Already past the right edge, so the update has to notice this before it moves: it turns the
  // lizard and then takes the whole step in the new direction.
  lizard->offset = {lizard->width + 0.01f, 20.0f};
  lizard->Update(0.05f);
  EXPECT_EQ(lizard->walk->direction, static_cast<int32_t>(Game::Direction::W));
  // 20 px/s over 0.05 s is 1 px. Had the lizard stepped east first and turned afterwards, x would
  // be larger than at the start.
  EXPECT_NEAR(lizard->offset.x, lizard->width + 0.01f - 1.0f, 1e-3f) << "a step of 20 px/s back west";
  // The picture must change in the same step as the direction, or the lizard would be drawn
  // walking backwards for one update.
  EXPECT_EQ(lizard->currentAnimation, lizard->walk->entries[static_cast<int32_t>(Game::Direction::W)]);
  lizard->Update(0.05f);
  EXPECT_LT(lizard->offset.x, lizard->width - 1.0f) << "on west from then on";
  // East has its own entry, so its flag can be set without mirroring the lizard when it walks
  // west.
  EXPECT_EQ(lizard->walk->entries[static_cast<int32_t>(Game::Direction::E)]->flipX, 1)
      << "east is the west picture mirrored";
}

TEST_F(DecorationTest, TheStoatWalksAtTwiceItsFrameRateAndTheEagleNestDrawsNestSnowThenBird) {
  Handle<Game::DecorationWalker> stoat = PutSample<Game::DecorationWalker>("Objects\\Decorations\\Stoat1", 600, 300);
  ASSERT_TRUE(stoat);
  // Half the 0.1 s a frame otherwise lasts, checked on a straight and on a slanting gait so that
  // the faster rate is not set for one of them alone.
  EXPECT_FLOAT_EQ(stoat->Of(Gait::E)->frameTime, 0.05f);
  EXPECT_FLOAT_EQ(stoat->Of(Gait::NE)->frameTime, 0.05f);

  for (const bool snow : {false, true}) {
    // Placed once without snow and once with it, as the snow picture belongs in the drawing only
    // in the second case.
    Handle<Game::DecorationEagleNest> eagle = PutSample<Game::DecorationEagleNest>("Objects\\Decorations\\EagleNest", 300, 200, snow);
    ASSERT_TRUE(eagle);
    // Draws one picture by itself at the nest's place in full white and returns its quads. Strung
    // together in the expected order they are what the whole nest should draw.
    const auto one = [&](Game::Animation& a) { return Drawn([&] { a.Draw(*g_quadBatcher, {300, 200}, {255, 255, 255, 255}); }); };
    std::vector<game_test::DrawLog::Quad> expected = one(*eagle->nest);
    if (snow) {
      const auto s = one(*eagle->snow);
      expected.insert(expected.end(), s.begin(), s.end());
    }
    // The bird moves, so its quads are taken with no update before the nest itself is drawn;
    // otherwise the two could show different frames.
    const auto bird = one(*eagle->currentAnimation);
    expected.insert(expected.end(), bird.begin(), bird.end());
    const auto drawn = Drawn([&] { eagle->Draw(*g_quadBatcher); });
    ASSERT_EQ(drawn.size(), expected.size()) << "snow " << snow;
    for (size_t i = 0; i < drawn.size(); ++i) {
      // Quads are compared by position in the list, so the same pictures drawn in another order
      // would not match. The texture's u and the top edge are what tells them apart.
      EXPECT_FLOAT_EQ(drawn[i].tex.u, expected[i].tex.u) << i;
      EXPECT_FLOAT_EQ(drawn[i].rect.y, expected[i].rect.y) << i;
    }
  }
}

// ---- Figures and what scenery never takes.

TEST_F(DecorationTest, FiguresAndAnimalsNeverTakeAPressAHoverOrAWorkerAndAFigureDrawsAtFullFade) {
  Handle<Game::DecorationNPC> figure = PutSample<Game::DecorationNPC>("Objects\\NPC\\Other\\man_w_axe", 400, 420);
  ASSERT_TRUE(figure);
  EXPECT_FALSE(figure->acceptsInput);
  EXPECT_FALSE(figure->highlightsOnHover);
  EXPECT_FALSE(figure->interactive);
  // The lizard's area laid over level -3's fallen tree: a press there still reaches the tree.
  Handle<Game::GameObject> woods = level->FindObjectAt({700, 490});
  // The test means something only if the tree can be found at this point before the lizard covers
  // it, so that is made sure of first.
  ASSERT_TRUE(Handle<Game::RoadObstacle>::DynamicCast(woods)) << "the fallen tree at (680, 482)";
  Handle<Game::DecorationLizzard> lizard = PutSample<Game::DecorationLizzard>("Objects\\decoration_lizzard", 700, 490);
  ASSERT_TRUE(lizard);
  // The lizard is placed after the tree and on the same point, and the search must still pass over
  // it and give the tree.
  EXPECT_EQ(level->FindObjectAt({700, 490}), woods);
  // The figure's middle is the point where it would be found if it took presses. What else may lie
  // there does not matter, as long as it is not the figure.
  EXPECT_NE(level->FindObjectAt({figure->x + figure->width / 2, figure->y + figure->height / 2}),
            Handle<Game::GameObject>(figure));
  // Gives the level time to show a marker over the figure or to send work its way before the
  // checks that neither happened.
  Tick(120);
  EXPECT_FALSE(figure->questMarker && figure->questMarker->Shown);
  EXPECT_EQ(figure->workProgress, -1.0f) << "no work ordered on it";
  const std::vector<int32_t> alphas = DrawnAlphas(*figure);
  // Without this, a figure that drew nothing at all would pass the loop over its alphas.
  ASSERT_FALSE(alphas.empty());
  for (const int32_t a : alphas) EXPECT_EQ(a, 255);
  EXPECT_TRUE(LogErrors().empty());
}

// ---- Bad level files.

// Level -3 with a thousand decorations of a number the table does not list, a few placed far off
// the view, and one whose picture the data lacks.
// Every picture the table names, and every shadow, is in the sample: a decoration that a level
// places is never left out for want of its picture.
TEST_F(DecorationTest, EveryIndexOfThePictureTableHasItsPictureAndShadowInTheSample) {
  // Counts the indexes walked, to prove below that the table was really read.
  int32_t indexes = 0;
  // Both bounds belong to the range, as in the table: a first of 0 and a last of 5 check six
  // pictures.
  const auto check = [&](int32_t first, int32_t last) {
    for (int32_t index = first; index <= last; ++index, ++indexes) {
      const Game::DecorationPicture picture = Game::DecorationPictureOf(index);
      EXPECT_TRUE(FindSpriteAnimation(picture.name)) << index << ": " << picture.name.CStr();
      // Bushes, grass and some of the stones have a shadow; for the rest the table gives an empty
      // name and there is nothing to look up.
      if (!picture.shadow.IsEmpty()) {
        EXPECT_TRUE(FindSpriteAnimation(picture.shadow)) << index << ": " << picture.shadow.CStr();
      }
    }
  };
// The table file is a list of PICTURES entries. Defined like this, each entry becomes a call of
// check with its two bounds, so the include has to stand inside the function, after the lambda. A
// range added to the table is then checked with no change here.
#define PICTURES(first, last, stem, number, shadow, layer, mirror) check(first, last);
#include "game/characters/decoration_pictures.def"
  // The total of all the ranges. It catches an index lost from the table or a table that expands
  // to nothing, and has to be changed along with the table.
  EXPECT_EQ(indexes, 177);
  // -1 lies in none of the ranges, so the loop does not reach the fallback picture and it is
  // looked up separately.
  EXPECT_TRUE(FindSpriteAnimation(Game::DecorationPictureOf(-1).name)) << "the fallback";
}

// Loads a level with decorations that do not fit the data: numbers the table lacks, places far off
// the view, and a picture that is missing. The level must still load, tick and draw, with one line
// in the log.
class DecorationLoadTest : public DecorationTest {
 protected:
  game_test::SampleTree Tree() const override {
    std::string placements;
    for (int i = 0; i < 1000; ++i) {
      // The two factors scatter the decorations over a view of 1024 by 768: number 30, for
      // example, lands at 1110 % 1024 = 86 and 1590 % 768 = 54.
      placements += objects_test::Placement("Objects\\LocationDecoration\\level_30_patch_9", (i * 37) % 1024, (i * 53) % 768);
    }
    // The last pair is close to the limits of a 32-bit integer, about 2147 million either way, yet
    // still fits into one.
    for (const auto& [x, y] : {std::pair{-100000, 5}, {5, 2000000}, {2000000000, -2000000000}}) {
      placements += objects_test::Placement("Objects\\Decorations\\Bush_1", x, y);
    }
    placements += objects_test::Placement("Objects\\Decorations\\flowers_0", 300, 300);
    // The flowers' description file left out of the list: their pictures are missing.
    std::string list = testing_support::ReadFile(testing_support::SampleDir() / "data/animations.xml");
    // Has to match the list's line exactly, with its indent and line end. If it is not found, the
    // list stays whole, the flowers get their picture, and the counts in the test below fail.
    const std::string flowers = "  <animation filename=\"data\\images\\objects\\decorations\\flowers.xml\"/>\n";
    const size_t at = list.find(flowers);
    if (at != std::string::npos) list.erase(at, flowers.size());
    return objects_test::SampleWithPlacements(placements).File("data\\animations.xml", list);
  }
};

TEST_F(DecorationLoadTest, UnknownNumbersShowTheFallbackFarOffOnesStandAndAMissingPictureIsLeftOutWithOneLine) {
  // 1000 with unknown numbers and the 3 far-off bushes; the flowers would make it 1004. The
  // bushes' shadows are objects of another class and are not counted.
  EXPECT_EQ(CountOnLevel<Game::DecorationObject>(), 1003);
  const SpriteAnimation* fallback =
      FindSpriteAnimation(String("data\\images\\levels\\level_23\\level_23_waterfall_0")).Get();
  int32_t fallbacks = 0;
  for (int32_t i = 0; i < level->objects.Count(); ++i) {
    const auto decoration = Handle<Game::DecorationObject>::DynamicCast(level->objects[i]);
    // Compared by address: the lookup by name and the decorations must share the one loaded
    // picture.
    if (decoration && decoration->picture->spriteAnimation.Get() == fallback) ++fallbacks;
  }
  EXPECT_EQ(fallbacks, 1000);
  Tick(30);
  (void)Drawn([&] { level->Draw(*g_quadBatcher); });
  // Read after the ticks and the drawing, so a complaint repeated per frame, or one for each
  // unknown number, would show up as more than one line.
  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 1u);
  // The single line must name the missing picture, so that the faulty entry can be found from the
  // log.
  EXPECT_NE(errors[0].find("flowers_0"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("no animation named"), std::string::npos) << errors[0];
}

}  // namespace
