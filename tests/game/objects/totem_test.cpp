// Game::Totem and its wisps on the sample's first level with a druid: what its reveal reaches
// (distance <= range, each kind of hidden object its own call), its links on the level map off
// until it is lit, the chain of wisps by placement order, what its activation counts and says, its
// light in the darkness, and the wisps' cycle.
#include "game/objects/totem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/app/expirience_manager.h"
#include "game/objects/cave_door.h"
#include "game/objects/hidden_object.h"
#include "game/objects/hidden_sword_key.h"
#include "game/objects/treasure_chest.h"
#include "game/objects/wisps.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::Totem;

// A hidden object that counts its reveals.
class RevealSpy final : public Game::HiddenObject {
 public:
  // The spy only records the call and never runs the base class's reveal, so a test sees exactly
  // how often it was reached and with what fade time. The -1 in fadeGiven stands until the first
  // call.
  void Appear(float seconds) override {
    ++appeared;
    fadeGiven = seconds;
  }
  int32_t appeared = 0;
  float fadeGiven = -1.0f;
};

// The fixture prices the totem's row and offers the three steps the tests are built from: placing
// a totem, placing a spy for its reveal, and running a cast from the click to the light.
class TotemTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // Each cast costs 10 food, so one activation takes the stock from 100 to 90.
    SetRow(ObjectKind::Totem, {.food = 10});
  }
  void TearDown() override {
    // The member would outlive TearDown, as the fixture object is destroyed after it, so the
    // handle is released while the level still stands.
    goal = nullptr;
    ObjectsLevel::TearDown();
  }

  // A totem of the variant at (x, y), its hot spot its placement point, its druid casting from 40
  // below it.
  Handle<Totem> PlaceTotem(int32_t x, int32_t y, int32_t order = 0, const char* tag = "", float range = 100.0f,
                           int32_t variant = 0) {
    auto& kind = MakeTemplate<Game::TotemEditor>({.enterPoints = {{0, 40, 0}}, .name = "Objects\\TestTotem",
                                                  .variant = variant});
    Game::GameObjectEditor& record = Record(kind, x, y);
    // Order and tag have to be in the record before Place: a totem of order 0 shows its wisps at
    // once, and the tag's links are already off when placing returns. The range can still be
    // changed later, since the reveal reads it when called.
    record.order = order;
    record.tag = String(tag);
    record.range = range;
    Handle<Totem> totem = Place<Totem>(record);
    EXPECT_TRUE(totem);
    return totem;
  }
  // A reveal spy on the level at (x, y), without template or placement record.
  Handle<RevealSpy> Spy(float x, float y) {
    // With no template and no placement record, the distance to the spy can only be measured from
    // its own x and y.
    Handle<RevealSpy> spy = ::Create<RevealSpy>();
    spy->x = x;
    spy->y = y;
    level->AddObject(spy);
    return spy;
  }
  // The druid's cast on the totem, from the click to its light; false when it never lit.
  bool Activate(Totem& totem) {
    Tick();  // its readiness flags, from its first update
    totem.OnPress({}, 0);
    // TickUntil gives a positive number of steps once the condition holds. Waiting for exactly 1
    // means the cast has ended, not merely begun.
    return TickUntil([&] { return totem.activation == 1.0f; }) > 0;
  }
  Handle<Game::GoalItem> goal;
};

TEST_F(TotemTest, ItRevealsWhatLiesWithinItsRangeMeasuredBetweenHotSpots) {
  const Handle<Totem> totem = PlaceTotem(500, 300);
  struct Case {
    float range;
    float distance;
    bool revealed;
  };
  // The edge itself counts as inside, so 100.0 is reached and 100.1 is not. A range of 0 reaches
  // only an object on the very same point, and a negative range reaches nothing, not even at
  // distance 0.
  const Case cases[] = {{100.0f, 99.9f, true},  {100.0f, 100.0f, true}, {100.0f, 100.1f, false},
                        {0.0f, 0.0f, true},     {0.0f, 0.5f, false},    {-1.0f, 0.0f, false}};
  for (const Case c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << c.range << ", at " << c.distance);
    totem->placement->range = c.range;
    const Handle<RevealSpy> east = Spy(500.0f + c.distance, 300.0f);
    // The factors 0.6 and 0.8 keep the diagonal spy at the same distance as the eastern one: at
    // 100 it stands 60 left and 80 down. At 100.1 the offsets are 60.06 and 80.08, both within
    // 100, so a test of each axis by itself would wrongly reveal it.
    const Handle<RevealSpy> diagonal = Spy(500.0f - c.distance * 0.6f, 300.0f + c.distance * 0.8f);
    totem->RevealHiddenObjects();
    EXPECT_EQ(east->appeared, c.revealed ? 1 : 0);
    EXPECT_EQ(diagonal->appeared, c.revealed ? 1 : 0);
    if (c.revealed) {
      EXPECT_EQ(east->fadeGiven, Game::RevealFadeTime());
    }
    // The pair is taken off again so that the next case has only its own two spies on the level.
    level->RemoveObject(east);
    level->RemoveObject(diagonal);
  }
  EXPECT_GT(Game::RevealFadeTime(), 0.0f) << "the length of \"secret_path_found\"";

  // An object with a placement record but no template measures from the record's point.
  totem->placement->range = 100.0f;
  // The spy's own position is about 566 away, far out of range, while its record's point is 60
  // away. It is revealed only if the record is the one measured.
  const Handle<RevealSpy> placed = Spy(900.0f, 700.0f);
  Game::GameObjectEditor& record = Record(*totem->objectTemplate, 560, 300);
  // Record needs a template to make the entry, so the totem's is lent for that and removed
  // afterwards.
  record.objectTemplate = nullptr;
  placed->placement = &record;
  totem->RevealHiddenObjects();
  EXPECT_EQ(placed->appeared, 1);
}

TEST_F(TotemTest, APathASecretChestASwordKeyAndACaveDoorInRangeEachGetTheirOwnReveal) {
  SetRow(ObjectKind::TreasureChestNormal, {.time = 0.5f});
  SetRow(ObjectKind::HiddenSwordKey, {.time = 0.5f});
  // The placement points lie about 71 (path), 67 (chest), 85 (key) and 102 (door) from the totem,
  // all within 150; the second door is about 412 away.
  const Handle<Totem> totem = PlaceTotem(500, 300, 0, "", 150.0f);
  const Handle<Game::HiddenPath> path =
      Place<Game::HiddenPath>(MakeTemplate<Game::HiddenPathEditor>({.name = "Objects\\TestPath"}), 450, 250);
  Game::GameObjectEditor& chestRecord = Record(
      MakeTemplate<Game::TreasureChestEditor>({.name = "Objects\\TestChest", .variant = Game::TreasureChest::kVariant}),
      560, 330);
  // The decor flag is what makes this a secret chest, which starts hidden and waits for a reveal.
  chestRecord.decor = true;
  chestRecord.treasures.Append(3);
  const Handle<Game::TreasureChest> chest = Place<Game::TreasureChest>(chestRecord);
  const Handle<Game::HiddenSwordKey> key =
      Place<Game::HiddenSwordKey>(MakeTemplate<Game::HiddenSwordKeyEditor>({.name = "Objects\\TestKey"}), 420, 330);
  const Handle<Game::CaveDoor> door =
      Place<Game::CaveDoor>(MakeTemplate<Game::CaveDoorEditor>({.name = "Objects\\TestDoor", .variant = 32}), 520, 200);
  auto& farKind = MakeTemplate<Game::CaveDoorEditor>({.name = "Objects\\TestDoor2", .variant = 32});
  const Handle<Game::CaveDoor> farDoor = Place<Game::CaveDoor>(farKind, 900, 200);
  ASSERT_TRUE(path && chest && key && door && farDoor);
  Tick();
  // Asserted first, because a chest already on show would make the check after the reveal
  // meaningless.
  ASSERT_EQ(chest->shown, 0);

  // One call has to reach four different classes, and each keeps its result in fields of its own,
  // so each is checked by its own flag. The path and the chest also take over the fade time.
  totem->RevealHiddenObjects();
  EXPECT_EQ(path->showing, 1);
  EXPECT_EQ(path->fadeDuration, Game::RevealFadeTime());
  EXPECT_EQ(chest->shown, 1);
  EXPECT_EQ(chest->fadeTime, Game::RevealFadeTime());
  EXPECT_EQ(key->revealed, 1);
  EXPECT_EQ(door->opened, 1);
  EXPECT_EQ(farDoor->opened, 0) << "out of range";
}

TEST_F(TotemTest, ItsLinksStayOffUntilItIsLitAndThenARouteUsesThem) {
  // A wall down the map at column 60 that only the totem's links cross; a spline missing its
  // number 2 ends the series there.
  std::vector<std::string> rows(kGridRows, std::string(60, '.') + "#");
  // The tag is "ford", so the series is the bare name followed by _0, _1 and so on. With _2
  // absent, ford_3 shares the prefix but does not belong to the totem.
  AddSpline("ford", {{500, 200}, {700, 200}});
  AddSpline("ford_0", {{500, 400}, {700, 400}});
  AddSpline("ford_1", {{500, 500}, {700, 500}});
  AddSpline("ford_3", {{500, 600}, {700, 600}});
  MakeMap(rows);
  ASSERT_TRUE(DruidHutAt(400, 560));
  // The target is 2 because two totems are lit here, the second one without any links.
  goal = Goal(GoalKind::ActivateTotem, 2);
  const Handle<Totem> totem = PlaceTotem(450, 300, 0, "ford");
  Game::LevelMap& map = *level->levelMap;
  for (const char* name : {"ford", "ford_0", "ford_1"}) EXPECT_EQ(map.FindSpline(name)->link.enabled, 0) << name;
  EXPECT_EQ(map.FindSpline("ford_3")->link.enabled, 1) << "after the first missing number";
  // Switched off by hand, since ford_3 also crosses the wall and would give the walker a way over
  // before the totem is lit.
  map.SetSplineEnabled("ford_3", false);

  Game::ObjectEditor walkerKind;
  const Handle<Game::GameObject> walker = ::Create<Game::GameObject>();
  // The walker is a bare object with an empty template and is never added to the level; it serves
  // only as the one the route is searched for, starting left of the wall with its goal to the
  // right.
  walker->objectTemplate = &walkerKind;
  walker->SetPosition({400.0f, 300.0f});
  Array<PathWaypoint> route;
  EXPECT_FALSE(map.FindRoute(*walker, {800, 300}, route, false)) << "no route over its links";

  const int32_t lit = Plays(Totem::kSound);
  ASSERT_TRUE(Activate(*totem));
  for (const char* name : {"ford", "ford_0", "ford_1"}) EXPECT_EQ(map.FindSpline(name)->link.enabled, 1) << name;
  // Emptied so that the second search starts from the same state as the first.
  route.Clear();
  EXPECT_TRUE(map.FindRoute(*walker, {800, 300}, route, false)) << "its links join the path grid";
  EXPECT_EQ(Plays(Totem::kSound), lit + 1);
  EXPECT_EQ(goal->Progress(), 1);

  // A tag naming no spline: still lit, and counted.
  const Handle<Totem> bare = PlaceTotem(300, 300, 1, "nowhere");
  // A tag without a matching spline must not stop the activation: the light and the goal do not
  // depend on the links.
  ASSERT_TRUE(Activate(*bare));
  EXPECT_EQ(goal->Progress(), 2);
}

TEST_F(TotemTest, ActivationCountsItsGoalOnceGivesExperienceAndDropsTheFirstWordOfItsKey) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  // The target is one more than the two activations made here, so the goal item is still unfilled
  // when the second totem counts.
  goal = Goal(GoalKind::ActivateTotem, 3);
  const Handle<Totem> totem = PlaceTotem(500, 300);
  EXPECT_EQ(totem->infoKey, String("innactive water totem info"));
  EXPECT_EQ(totem->druidJob, 1);
  EXPECT_EQ(totem->goalItem.Get(), goal.Get());
  // The gain is compared with the level's total before the cast, so the check holds whatever the
  // total started from.
  const int32_t experience = Game::gGame->experience->levelTotal;
  const int32_t sounds = Plays(Totem::kSound);
  ASSERT_TRUE(Activate(*totem));
  // Everything up to the first blank goes: "innactive water totem info" becomes "water totem
  // info".
  EXPECT_EQ(totem->infoKey, String("water totem info"));
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(totem->goalItem) << "it counts once";
  EXPECT_GT(Game::gGame->experience->levelTotal, experience) << Totem::kExperience;
  EXPECT_EQ(Plays(Totem::kSound), sounds + 1);
  EXPECT_EQ(totem->workProgress, -1.0f);
  EXPECT_EQ(Stock(Game::ResourceKind::Food), 90);

  // Lit, it takes no further order.
  Tick(5);
  // The order is given directly, past the click, so the refusal has to come from the totem's own
  // state.
  totem->OrderWork();
  EXPECT_EQ(totem->workProgress, -1.0f);
  // Both lists are counted, because an order could be waiting in one or already taken up in the
  // other.
  EXPECT_EQ(level->druidTasks->queue.Count() + level->druidTasks->inProgress.Count(), 0);
  EXPECT_EQ(Stock(Game::ResourceKind::Food), 90);

  // A key without a blank keeps its text.
  const Handle<Totem> odd = PlaceTotem(300, 300, 1, "", 100.0f, 3);
  EXPECT_EQ(odd->infoKey, String("innactive nature totem info"));
  // The key is overwritten before the cast with a single word, which leaves nothing to cut at.
  odd->infoKey = String("totem");
  ASSERT_TRUE(Activate(*odd));
  EXPECT_EQ(odd->infoKey, String("totem"));
  // The first totem let go of its goal item, yet the goal goes on counting for others: each totem
  // adds one.
  EXPECT_EQ(goal->Progress(), 2);
}

TEST_F(TotemTest, ACastStartShowsTheWispsOfEveryTotemOfTheNextOrderAndHidesItsOwn) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  // Two totems share order 1 and one has order 2, so the test can tell "all of the next order"
  // from "the next one placed" and from "all later ones".
  const Handle<Totem> first = PlaceTotem(500, 300, 0);
  const Handle<Totem> second = PlaceTotem(300, 250, 1);
  const Handle<Totem> twin = PlaceTotem(700, 250, 1);
  const Handle<Totem> later = PlaceTotem(650, 400, 2);
  EXPECT_EQ(first->wisps->shown, 1) << "order 0: at once";
  for (const Handle<Totem>& t : {second, twin, later}) EXPECT_EQ(t->wisps->shown, 0);
  Tick(60);
  // Thirty steps make 0.51 s, so 60 make about 1.02 s, and a third of a 3 s fade comes to about
  // 0.34, inside the tolerance.
  EXPECT_NEAR(first->wisps->opacity, 1.0f / 3.0f, 0.02f) << "3 s to full";

  first->OnPress({}, 0);
  // Waiting only for the first sign of activation shows that the turn passes on when the cast
  // starts, not when the totem is fully lit.
  ASSERT_GT(TickUntil([&] { return first->activation > 0.0f; }), 0);
  EXPECT_EQ(first->interactive, 0);
  EXPECT_EQ(first->wisps->shown, 0);
  EXPECT_EQ(second->wisps->shown, 1);
  EXPECT_EQ(twin->wisps->shown, 1);
  EXPECT_EQ(later->wisps->shown, 0);
  const float before = first->wisps->opacity;
  Tick(10);
  // Ten steps take about 0.17 off the opacity. The floor at 0 covers a group that had less than
  // that left.
  EXPECT_NEAR(first->wisps->opacity, std::max(0.0f, before - 10 * people_test::kStep), 1e-4f) << "1 s to none";
}

// A group that a layout places by itself has no totem to call its turn: it glows from the start,
// its lights circling its placement point.
TEST_F(TotemTest, AGroupALayoutPlacesOnItsOwnGlowsAboutItsPlacementFromTheStart) {
  const Handle<Game::Wisps> group = PutSample<Game::Wisps>("Objects\\Particles\\Decoration\\Wisps", 600, 300);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->shown, 1);
  EXPECT_EQ(group->x, 600.0f);
  EXPECT_EQ(group->y, 300.0f);
  Tick(59);
  EXPECT_NEAR(group->opacity, 1.0f / 3.0f, 0.02f) << "3 s to full";
  ASSERT_EQ(group->lights.Count(), Game::Wisps::kLights);
  for (const Handle<Game::Wisp>& light : group->lights) {
    // The middle lies 50 right of and 50 below the placement point (600, 300), and the tolerances
    // leave room for the circling lights.
    EXPECT_NEAR(light->x, 650.0f, 60.0f) << "about the group's middle";
    EXPECT_NEAR(light->y, 350.0f, 90.0f);
    EXPECT_FALSE(Drawn([&] { light->Draw(*g_quadBatcher); }).empty());
  }
}

TEST_F(TotemTest, LitItPaintsItsLightsAtTheGlowAndItsPillarInBlackDarkNothingVisible) {
  const Handle<Totem> totem = PlaceTotem(500, 300);
  ASSERT_TRUE(totem->settings);
  const int32_t sources = totem->settings->CountLightSources();
  ASSERT_GT(sources, 0) << "the sample's record";
  Tick();
  // Quads may be drawn while the totem is dark as long as their alpha is 0, so the loop accepts an
  // empty list as well.
  for (const auto& quad : Drawn([&] { totem->DrawLight(*g_quadBatcher); })) {
    EXPECT_EQ(quad.colour.a, 0) << "nothing visible while dark";
  }

  // Set by hand, which spares the hut and the druid; the glow then has to rise by the totem's own
  // updates.
  totem->activation = 1.0f;
  Tick(30);  // glow 0.51
  const auto lit = Drawn([&] { totem->DrawLight(*g_quadBatcher); });
  // One quad for each light source and one more for the pillar, which comes last.
  ASSERT_EQ(lit.size(), static_cast<size_t>(sources) + 1);
  // The glow grows with the time passed: 0.51 of 255 is an alpha of about 130.
  EXPECT_NEAR(lit[0].colour.a, 30 * people_test::kStep * 255.0f, 1.0f);
  EXPECT_EQ(lit.back().colour, (Color{0, 0, 0, 255}));

  // The overlays follow the placement's flags, and only while no material is set.
  const size_t plain = Drawn([&] { totem->Draw(*g_quadBatcher); }).size();
  // Each flag adds one overlay, so all three together add three quads to the plain picture.
  totem->placement->snow = totem->placement->moss = totem->placement->decor = true;
  EXPECT_EQ(Drawn([&] { totem->Draw(*g_quadBatcher); }).size(), plain + 3);
  g_quadBatcher->SetMaterial(&Game::kAdditiveMaterial);
  EXPECT_EQ(Drawn([&] { totem->Draw(*g_quadBatcher); }).size(), plain);
  // The batcher is a global shared with other drawing, so the material is taken off again.
  g_quadBatcher->SetMaterial(nullptr);
}

TEST_F(TotemTest, ABackwardWispRunsItsCycleTheOtherWayWithItsTrailBehindAndBelowZeroIsNotDrawn) {
  const Handle<Totem> totem = PlaceTotem(500, 300);
  // 200 steps are about 3.4 s, past the 3 s the group needs to reach full opacity.
  Tick(200);  // the group fully shown
  ASSERT_EQ(totem->wisps->lights.Count(), Game::Wisps::kLights);
  Game::Wisp& wisp = *totem->wisps->lights[0];
  wisp.mask = nullptr;
  // A phase far above 0 keeps the wisp and its trail clear of the range where nothing is drawn,
  // whichever way it runs.
  wisp.phase = 1005.0f;
  for (const float speed : {2.0f, -2.0f}) {
    SCOPED_TRACE(speed);
    wisp.speed = speed;
    const Point before = wisp.PositionAt(0.0f).at;
    // A step of 0.05 s at speed 2 moves the wisp by 0.1. Its old place is then at offset -0.1 when
    // it runs forward and at +0.1 when it runs backward.
    wisp.Update(0.05f);  // 0.1 of phase on
    // The trail lies where the wisp was: behind it along its own way round.
    const Point trail = wisp.PositionAt(0.1f * -1.0f * (speed < 0.0f ? -1.0f : 1.0f)).at;
    EXPECT_NEAR(trail.x, before.x, 0.5f);
    EXPECT_NEAR(trail.y, before.y, 0.5f);
    const auto quads = Drawn([&] { wisp.Draw(*g_quadBatcher); });
    // The wisp and nine trail images (the tenth is at alpha 0); the first after the wisp's own is
    // the one 0.1 behind.
    ASSERT_EQ(quads.size(), static_cast<size_t>(Game::Wisp::kTrail));
    // Distances between two quads are compared rather than their positions, so any shift common to
    // both drops out.
    EXPECT_NEAR(quads[2].rect.x - quads[0].rect.x, trail.x - wisp.x, 0.5f);
    EXPECT_NEAR(quads[2].rect.y - quads[0].rect.y, trail.y - wisp.y, 0.5f);
  }
  wisp.phase = -0.01f;
  EXPECT_TRUE(Drawn([&] { wisp.Draw(*g_quadBatcher); }).empty()) << "below 0";
}

TEST_F(TotemTest, AKindWithoutItsRecordShowsUnlitOnceToldAnUnknownVariantIsANatureTotemWithoutColour) {
  // The record is emptied before the first fire totem is placed, because the message about it is
  // expected from the placing.
  MetadataNative::gMetadata->Objects.OtherSettings.Fire_totem.LightSources.Clear();
  const Handle<Totem> fire = PlaceTotem(500, 300, 0, "", 100.0f, 1);
  const Handle<Totem> again = PlaceTotem(300, 300, 0, "", 100.0f, 1);
  ASSERT_TRUE(fire && again);
  // Counts only the log lines that name the fire totem's record, so other messages cannot disturb
  // the result.
  const auto told = [this] {
    int32_t lines = 0;
    for (const std::string& line : LogErrors()) lines += line.find("Fire_totem") != std::string::npos ? 1 : 0;
    return lines;
  };
  EXPECT_EQ(told(), 1) << "once for the kind";
  fire->activation = 1.0f;
  Tick(60);
  // With no light sources left, whatever is still drawn has to be the black pillar.
  for (const auto& quad : Drawn([&] { fire->DrawLight(*g_quadBatcher); })) {
    EXPECT_EQ(quad.colour, (Color{0, 0, 0, 255})) << "the pillar alone";
  }
  // The colour comes from the variant and not from the record, so it is red even without light
  // sources.
  EXPECT_EQ(fire->lightColor, (Color{255, 0, 0, 255}));

  // Variant 9 is outside the known ones. It takes the key and the picture of variant 3, but its
  // light colour stays at the default value.
  const Handle<Totem> odd = PlaceTotem(700, 300, 0, "", 100.0f, 9);
  const Handle<Totem> nature = PlaceTotem(100, 300, 0, "", 100.0f, 3);
  ASSERT_TRUE(odd && nature);
  EXPECT_EQ(odd->infoKey, String("innactive nature totem info"));
  EXPECT_EQ(odd->lightColor, Color{}) << "no colour";
  EXPECT_EQ(nature->lightColor, (Color{0, 255, 0, 255}));
  // The pointers are compared, so both totems must share one animation object and not merely look
  // alike.
  EXPECT_EQ(odd->totemPicture->spriteAnimation.Get(), nature->totemPicture->spriteAnimation.Get());
}

TEST_F(TotemTest, WithoutADruidHutTheClickIsRefusedAndWithoutItsRowTheTotemIsLeftOut) {
  const Handle<Totem> totem = PlaceTotem(500, 300);
  Tick();
  EXPECT_NO_THROW(totem->OnPress({}, 0));
  // No hut is placed in this test, so both ways in, the click and the direct order, have to end
  // quietly, without a job or a payment.
  EXPECT_NO_THROW(totem->OrderWork());
  Tick();
  EXPECT_EQ(totem->workProgress, -1.0f);
  EXPECT_EQ(totem->activation, 0.0f);
  EXPECT_EQ(Stock(Game::ResourceKind::Food), 100) << "nothing paid";

  // The totem above is already built, so withdrawing the row now affects only the next placement,
  // which has to throw.
  Game::gGame->objectsInfo[ObjectKind::Totem].fromSheet = 0;
  auto& kind = MakeTemplate<Game::TotemEditor>({.name = "Objects\\TestTotem2"});
  EXPECT_THROW(Place<Totem>(kind, 600, 300), GameError);
}

}  // namespace
