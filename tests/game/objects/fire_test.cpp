// Game::Fire on the sample's first level with its real workers: the lighting (when it catches,
// what it counts and gives, how long it burns, the level that keeps it burning), the variants, the
// light flag and the light it draws, the snow at its foot, and the night's hover with a real fire.
#include "game/objects/fire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/expirience_manager.h"
#include "game/effects/particles_object.h"
#include "game/effects/shadow_map.h"
#include "game/level/goal_item.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::Fire;
using Game::ObjectKind;
using Game::ResourceKind;

class FireTest : public objects_test::ObjectsLevel {
 protected:
  // The camp fire's row: 1 s of lighting, 5 wood, and a timeUpdate of 4 s that counts from the
  // start of the lighting.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::Fire, {.time = 1.0f, .wood = 5}).timeUpdate = 4.0f;
  }
  // FireTimingDisabled sits in the global metadata, beyond the life of one test. Resetting it here
  // also covers a test that an ASSERT ends early. The goal handle is dropped before the base takes
  // the level down.
  void TearDown() override {
    MetadataNative::gMetadata->Level.FireTimingDisabled = false;
    goal = nullptr;
    ObjectsLevel::TearDown();
  }

  // A fire of the variant at (x, y), its door 40 to its left; one cell blocked while it burns.
  Handle<Fire> PlaceFire(int32_t variant, int32_t x = 500, int32_t y = 380, float range = 0.0f) {
    auto& kind = MakeTemplate<Game::FireEditor>(
        {.enterPoints = {{-40, 0, 2}}, .blocked = {{}, {{0, 0}}}, .name = "Objects\\TestFire", .variant = variant});
    Game::GameObjectEditor& record = Record(kind, x, y);
    record.range = range;
    Handle<Fire> fire = Place<Fire>(record);
    EXPECT_TRUE(fire);
    Tick();
    return fire;
  }
  // Orders the lighting and ticks until it has finished; false when it never ran.
  bool Light(Fire& fire) {
    // Two waits are needed: progress is 0 after the order, positive during the work and negative
    // when it ends. Waiting for the negative value alone could not tell a finished lighting from a
    // refused one.
    fire.OnPress({}, 0);
    if (TickUntil([&] { return fire.workProgress > 0.0f; }) < 0) return false;
    return TickUntil([&] { return fire.workProgress < 0.0f; }) >= 0;
  }
  int32_t Experience() const { return Game::gGame->experience->levelTotal; }
  int32_t Points() const { return Game::gGame->experience->PointsOf(Fire::kExperience); }

  Handle<Game::GoalItem> goal;
};

TEST_F(FireTest, ItCatchesAtSixtyPercentBurnsItsTimeLessTheLightingCountsOnceAndCanBeLitAgain) {
  goal = Goal(Game::GoalKind::LightFire, 2);
  const Handle<Fire> fire = PlaceFire(Fire::kCampFire);
  const int32_t blocked = BlockedCells();
  ASSERT_TRUE(fire->interactive);
  ASSERT_TRUE(fire->empty);
  const int32_t catches = Plays("fire_start");
  const int32_t experience = Experience();

  fire->OnPress({}, 0);
  EXPECT_EQ(Stock(ResourceKind::Wood), 95);
  ASSERT_GE(TickUntil([&] { return fire->workProgress > 0.0f; }), 0);
  EXPECT_FALSE(fire->empty) << "the fire picture from the start of the lighting";
  EXPECT_TRUE(fire->interactive) << "it takes clicks until it catches";
  while (fire->workProgress >= 0.0f) {
    const float before = fire->workProgress;
    Tick();
    // The tick that ends the work turns progress negative while the fire burns on, so the
    // comparison below would fail on it.
    if (fire->workProgress < 0.0f) break;
    EXPECT_EQ(fire->burning != 0, fire->workProgress > Fire::kCatchAt) << "at " << fire->workProgress
                                                                        << " (from " << before << ")";
  }
  EXPECT_TRUE(fire->burning);
  // On the fire itself, variant names the blocked list in use, not the template's kind of fire:
  // list 1 with its one cell while burning, list 0 without cells afterwards.
  EXPECT_EQ(fire->variant, Fire::kBurningCells);
  EXPECT_EQ(BlockedCells(), blocked + 1);
  EXPECT_EQ(Plays("fire_start"), catches + 1);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_EQ(Experience(), experience + Points());
  EXPECT_GT(Points(), 0);
  Tick();
  EXPECT_FALSE(fire->interactive);

  // It burns 4 s from the start of the 1 s lighting: about 3 s after the work.
  const int32_t burnt = TickUntil([&] { return !fire->burning; });
  EXPECT_NEAR(static_cast<float>(burnt) * people_test::kStep, 3.0f, 0.1f);
  EXPECT_EQ(fire->variant, 0u);
  EXPECT_EQ(BlockedCells(), blocked);
  EXPECT_FALSE(fire->empty) << "the burnt fire picture stays";
  Tick();
  EXPECT_TRUE(fire->interactive);

  ASSERT_TRUE(Light(*fire));
  EXPECT_TRUE(fire->burning);
  EXPECT_EQ(goal->Progress(), 1) << "a fire counts once";
  EXPECT_EQ(Experience(), experience + 2 * Points());
  EXPECT_EQ(Plays("fire_start"), catches + 2);
}

// The four burn times cover the edges against a 1 s lighting that catches at 0.6 s: 0.8 ends
// between the catching and the end of the work, 0.5 ends before the catching, and 0 and -2 leave
// no time at all. In all four the fire must burn until the work is done.
TEST_F(FireTest, ABurnTimeNoLongerThanTheLightingBurnsPastItsEndThenGoesOutOnceForGood) {
  // The lighting takes 1 s; the fire catches at 0.6 s.
  for (const float burnTime : {0.8f, 0.5f, 0.0f, -2.0f}) {
    SCOPED_TRACE(burnTime);
    SetRow(ObjectKind::Fire, {.time = 1.0f}).timeUpdate = burnTime;
    // Spreads the fires out by burn time: x is 380, 350, 300 and 100, so a burnt fire does not
    // share its spot with the next.
    const Handle<Fire> fire = PlaceFire(Fire::kCampFire, 300 + static_cast<int32_t>(burnTime * 100.0f));
    const int32_t blocked = BlockedCells();
    const int32_t catches = Plays("fire_start");
    fire->OnPress({}, 0);
    ASSERT_GE(TickUntil([&] { return fire->workProgress > 0.0f; }), 0);
    bool outDuringTheLighting = false;
    while (fire->workProgress >= 0.0f) {
      Tick();
      // Looks only above the catching point, where a burn time already used up could have put the
      // fire out. The last tick is left out because progress is negative by then.
      if (fire->workProgress > Fire::kCatchAt) outDuringTheLighting |= !fire->burning;
    }
    EXPECT_FALSE(outDuringTheLighting);
    EXPECT_TRUE(fire->burning) << "still burning as the lighting ends";
    EXPECT_EQ(BlockedCells(), blocked + 1);
    // Out within 5 ticks of the work's end; the 120 ticks after it would show a fire that catches
    // again by itself.
    ASSERT_GE(TickUntil([&] { return !fire->burning; }, 5), 0) << "then out";
    Tick(120);
    EXPECT_FALSE(fire->burning) << "for good";
    EXPECT_TRUE(fire->interactive);
    EXPECT_EQ(BlockedCells(), blocked);
    EXPECT_EQ(Plays("fire_start"), catches + 1) << "caught once";
  }
}

TEST_F(FireTest, OnALevelWithoutFireTimingALitFireBurnsOnAndABurningOneOrdersNothing) {
  MetadataNative::gMetadata->Level.FireTimingDisabled = true;
  const Handle<Fire> fire = PlaceFire(Fire::kCampFire);
  ASSERT_TRUE(Light(*fire));
  Tick(static_cast<int32_t>(10 * 4.0f / people_test::kStep));
  EXPECT_TRUE(fire->burning);
  EXPECT_EQ(Stock(ResourceKind::Wood), 95);
  // Calls the order directly, past the click handling, so the refusal must come from OrderWork
  // itself.
  fire->OrderWork();
  EXPECT_LT(fire->workProgress, 0.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), 95) << "nothing paid";
}

TEST_F(FireTest, OnlyTheCampFireAndTheBigFireTakeClicksAndTheBigFirePaysItsOwnRow) {
  SetRow(ObjectKind::BigFire, {.time = 0.5f, .wood = 7});
  struct Case {
    int32_t variant;
    bool burning;
    bool empty;
  };
  // The unknown variants 7 and -3 are accepted and give an empty picture without clicks, where an
  // unknown fire stone variant throws.
  const Case cases[] = {{Fire::kLitFire, true, false},
                        {Fire::kUnlitDecoration, false, false},
                        {Fire::kLitDecoration, true, false},
                        {7, false, true},
                        {-3, false, true}};
  int32_t x = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    const Handle<Fire> fire = PlaceFire(c.variant, x += 80);
    Tick();
    EXPECT_FALSE(fire->interactive);
    EXPECT_FALSE(fire->acceptsInput);
    EXPECT_EQ(fire->burning != 0, c.burning);
    EXPECT_EQ(fire->empty != 0, c.empty);
    // A press sent straight to the object must also order nothing, so the stock is still at 100
    // after the loop.
    fire->OnPress({}, 0);
    EXPECT_LT(fire->workProgress, 0.0f) << "no work ordered";
  }
  EXPECT_EQ(Stock(ResourceKind::Wood), 100);

  const Handle<Fire> big = PlaceFire(Fire::kBigFire, 700, 300);
  EXPECT_EQ(big->infoKey, String("big fire info"));
  big->OnPress({}, 0);
  EXPECT_EQ(Stock(ResourceKind::Wood), 93) << "the big fire's own row";
}

TEST_F(FireTest, TheLitFireBlocksAndGivesLightFromTheStartAndTheLightFlagFollowsTheBrightness) {
  const int32_t blocked = BlockedCells();
  const Handle<Fire> lit = PlaceFire(Fire::kLitFire, 500, 380, 100.0f);
  EXPECT_TRUE(lit->lightSource);
  EXPECT_FALSE(lit->hasGoal) << "it never counts";
  EXPECT_EQ(BlockedCells(), blocked + 1) << "its list 1 from the start";

  struct Case {
    float brightness;
    bool burning;
    bool light;
  };
  for (const Case c : {Case{0.74f, true, false}, Case{0.76f, true, true}, Case{1.0f, false, false}}) {
    lit->brightness = c.brightness;
    lit->burning = c.burning ? 1 : 0;
    // A step of zero time recomputes the flag without moving the brightness just set. The flag
    // needs a burning fire and a brightness above a limit between 0.74 and 0.76.
    lit->Update(0.0f);
    EXPECT_EQ(lit->lightSource != 0, c.light) << c.brightness;
  }
}

TEST_F(FireTest, ItsLightFlickersInASquareAboutTheFlamesAndFadesInWithTheBrightness) {
  const Handle<Fire> fire = PlaceFire(Fire::kLitFire, 500, 380, 100.0f);
  fire->flickerPhase = 0.0f;  // flicker 0.6
  struct Case {
    float brightness;
    float side;  // 200 + 100 x 0.6 x (0.2 + 0.8 x ease)
    uint8_t alpha;
  };
  // With ease 1 the side is 200 + 60 = 260; with ease 0.5 it is 200 + 60 x 0.6 = 236. Opacity is
  // already full at brightness 0.5 while the square still grows.
  for (const Case c : {Case{1.0f, 260.0f, 255}, Case{0.5f, 236.0f, 255}, Case{0.1f, 212.8f, 52}}) {
    SCOPED_TRACE(c.brightness);
    fire->brightness = c.brightness;
    const auto quads = Drawn([&] { fire->DrawLight(*g_quadBatcher); });
    ASSERT_EQ(quads.size(), 1u);
    const auto& quad = quads[0];
    EXPECT_NEAR(quad.rect.width, c.side, 0.5f);
    EXPECT_NEAR(quad.rect.height, c.side, 0.5f);
    // The square is centred on the flames' anchor plus their own placement, not on the position in
    // the fire's record.
    EXPECT_NEAR(quad.rect.x + quad.rect.width / 2.0f, fire->flames->anchorX + fire->flames->ownPlacement.X, 0.5f);
    EXPECT_EQ(quad.colour.r, 32);
    EXPECT_EQ(quad.colour.b, 0);
    EXPECT_NEAR(quad.colour.a, c.alpha, 1);
  }
  fire->brightness = 0.0f;
  EXPECT_TRUE(Drawn([&] { fire->DrawLight(*g_quadBatcher); }).empty()) << "no light while dark";
}

TEST_F(FireTest, OnASnowyPlaceTheSnowMeltsOverFourSecondsWhileItBurnsAndComesBack) {
  // Built by hand because PlaceFire does not set the record's snow flag, which must be there
  // before Place.
  auto& kind = MakeTemplate<Game::FireEditor>({.enterPoints = {{-40, 0, 2}}, .blocked = {{}, {{0, 0}}}});
  Game::GameObjectEditor& record = Record(kind, 500, 380);
  record.snow = true;
  const Handle<Fire> fire = Place<Fire>(record);
  const Handle<Fire> bare = PlaceFire(Fire::kCampFire, 300, 380);
  Tick();
  EXPECT_EQ(fire->snowCover->colour.a, 255);
  EXPECT_EQ(fire->snowPlace->colour.a, 255);
  EXPECT_EQ(bare->snowCover->colour.a, 0) << "nothing on a place without snow";
  EXPECT_EQ(bare->snowPlace->colour.a, 0);
  EXPECT_FALSE(fire->snowCover->acceptsInput);
  const MetadataNative::IntPoint offset = MetadataNative::gMetadata->Objects.OtherSettings.FireSettings.SnowOffset;
  EXPECT_EQ(fire->snowPlacement.X, 500 + offset.x);
  EXPECT_EQ(fire->snowPlacePlacement.Y, 380 + offset.y);

  fire->SetBurning(true);
  Tick(static_cast<int32_t>(2.0f / people_test::kStep));
  // Half of the 4 s melt: 255 x 0.5 is about 127.
  EXPECT_NEAR(fire->snowCover->colour.a, 127, 3) << "half melted after 2 s";
  // Together 4.1 s, just past the full melt, which also makes up for ticks lost to rounding down.
  // snowPlace keeps its full alpha; it is the cover that fades.
  Tick(static_cast<int32_t>(2.1f / people_test::kStep));
  EXPECT_EQ(fire->snowCover->colour.a, 0);
  EXPECT_EQ(fire->snowPlace->colour.a, 255);
  fire->SetBurning(false);
  Tick(static_cast<int32_t>(4.1f / people_test::kStep));
  EXPECT_EQ(fire->snowCover->colour.a, 255);
}

TEST_F(FireTest, AtNightTheLitFireLetsThePointerReachAFireBesideItUntilItGoesOut) {
  // With a shadow map on the level, the pointer finds these fires only where light reaches them.
  level->shadowMap = Game::ShadowMap::Create(100.0f, false);
  SetRow(ObjectKind::Fire, {.time = 0.3f}).timeUpdate = 4.0f;
  const Handle<Fire> light = PlaceFire(Fire::kCampFire, 500, 380, 150.0f);  // reach 90
  const Handle<Fire> beside = PlaceFire(Fire::kCampFire, 560, 380);
  // This one is 130 above the light and so beyond its reach of 90, while the fire beside it is 60
  // away.
  const Handle<Fire> unlit = PlaceFire(Fire::kCampFire, 500, 250);
  const auto hoverOn = [&](const Fire& target) {
    // Cleared first, so that a hit from an earlier call cannot pass for this one. The pointer goes
    // to the middle of the target.
    level->hoveredObject = nullptr;
    level->OnHover(Point{target.x + target.width / 2.0f, target.y + target.height / 2.0f});
    return level->hoveredObject.Get() == &target;
  };
  EXPECT_FALSE(hoverOn(*beside)) << "in the dark";

  ASSERT_TRUE(Light(*light));
  ASSERT_GE(TickUntil([&] { return light->lightSource != 0; }), 0);
  EXPECT_TRUE(hoverOn(*beside));
  EXPECT_FALSE(hoverOn(*unlit)) << "out of its reach";

  ASSERT_GE(TickUntil([&] { return light->lightSource == 0; }), 0);
  EXPECT_FALSE(hoverOn(*beside));
  level->shadowMap = nullptr;
}

TEST_F(FireTest, AFireWithoutRangeBurnsAndBlocksButReachesNothing) {
  level->shadowMap = Game::ShadowMap::Create(100.0f, false);
  const int32_t blocked = BlockedCells();
  const Handle<Fire> lit = PlaceFire(Fire::kLitFire, 500, 380);
  // Only 20 away, yet unreached, as the lit fire's range is left at 0. Being unlit, this one
  // blocks no cell, so the single extra cell belongs to the lit fire.
  const Handle<Fire> beside = PlaceFire(Fire::kCampFire, 520, 380);
  Tick();
  EXPECT_TRUE(lit->lightSource);
  EXPECT_EQ(BlockedCells(), blocked + 1);
  level->OnHover(Point{beside->x + 2.0f, beside->y + 2.0f});
  EXPECT_NE(level->hoveredObject.Get(), beside.Get());
  level->shadowMap = nullptr;
}

}  // namespace
