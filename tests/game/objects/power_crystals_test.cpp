// The power-crystal quest on the sample's first level: crystals picked and carried home, set into
// columns in the goals' order, one crystal and one column at a time, the colour a column takes, the
// rays, Loki's countdown and the druid sign's flash; the sign's pulse on its own; the variants
// that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "game/effects/ray.h"
#include "game/level/goal_item.h"
#include "game/objects/column.h"
#include "game/objects/crystal.h"
#include "game/objects/loki_end.h"
#include "game/objects/magic_sign.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::Column;
using Game::Crystal;
using Game::GoalKind;
using Game::MagicSign;
using Game::ObjectKind;
using people_test::kStep;

// Pickups and setups alternate, so step s of the quest reads its pickup at 2 * s and its setup at
// 2 * s + 1; step 2, for example, finds PickupCrystal3 at 4 and SetupCrystal3 at 5. QuestGoals
// chains the entries in this order, and the long test indexes them by that rule.
constexpr GoalKind kQuest[] = {GoalKind::PickupCrystal1, GoalKind::SetupCrystal1, GoalKind::PickupCrystal2,
                               GoalKind::SetupCrystal2,  GoalKind::PickupCrystal3, GoalKind::SetupCrystal3,
                               GoalKind::PickupCrystal4, GoalKind::SetupCrystal4};

// The goals of a test must stand before it waits for a crystal or column to become clickable,
// since that follows the goals' prerequisites. Deliver and Set then drive one order each to its
// end and tell by their result whether the press was taken at all.
class PowerCrystalTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // Seeded after the boot, so that the random numbers the boot draws do not shift those of the
    // test, and each run sees the same sequence.
    HandleTable::randomState = 99;
    // The other values stay at RowValues' defaults: one worker and no cost, so neither order asks
    // anything of the stock.
    SetRow(ObjectKind::Crystal, {.time = 1.0f});
    SetRow(ObjectKind::Column, {.time = 1.0f});
  }
  void TearDown() override {
    // The handles are dropped while the level still exists, so that the fixture holds none of its
    // objects when the base class takes it down.
    crystals.clear();
    columns.clear();
    ObjectsLevel::TearDown();
  }

  // Each goal of the quest with a target of 1, each after the one before it.
  void QuestGoals() {
    for (size_t i = 0; i < std::size(kQuest); ++i) {
      if (i == 0) {
        Goal(kQuest[i], 1);
      } else {
        Goal(kQuest[i], 1, {kQuest[i - 1]});
      }
    }
  }
  // The variant chooses the crystal and ends the template's name: 2 gives TestCrystal2. The handle
  // is also kept in crystals in order of placement, which is how the quest test finds the crystal
  // of a step.
  Handle<Crystal> PlaceCrystal(int32_t variant, int32_t x, int32_t y) {
    auto& kind = MakeTemplate<Game::CrystalEditor>(
        {.enterPoints = {{-30, 10, 2}}, .name = "Objects\\TestCrystal" + std::to_string(variant), .variant = variant});
    Handle<Crystal> made = Place<Crystal>(kind, x, y);
    crystals.push_back(made);
    return made;
  }
  Handle<Column> PlaceColumn(int32_t x, int32_t y) {
    auto& kind = MakeTemplate<Game::CrystalColumnEditor>({.enterPoints = {{-30, 10, 2}}, .name = "Objects\\TestColumn"});
    Handle<Column> made = Place<Column>(kind, x, y);
    columns.push_back(made);
    return made;
  }
  Handle<MagicSign> PlaceSign(int32_t variant) {
    auto& kind = MakeTemplate<Game::MagicSignEditor>({.name = "Objects\\TestSign", .variant = variant});
    return Place<MagicSign>(kind, 700, 300);
  }
  // Makes an object that needs no template, such as the ray or Loki's end. It goes on the level so
  // that it is stepped, but unlike Place it is not registered with the map, and no cover pass or
  // map refresh follows.
  template <class T>
  Handle<T> Add() {
    Handle<T> made = ::Create<T>();
    level->AddObject(made);
    return made;
  }
  // Four crystals and four columns across the meadow, stepped once.
  void PlaceQuest() {
    // Both rows use x = 420, 510, 600 and 690, the columns 100 above the crystals. A crystal's
    // index is also its variant here, which the colour checks rely on.
    for (int32_t i = 0; i < 4; ++i) PlaceCrystal(i, 420 + 90 * i, 520);
    for (int32_t i = 0; i < 4; ++i) PlaceColumn(420 + 90 * i, 420);
    Tick();
  }
  // Gathers the flags in the order of the handles, so that a whole row is compared at once and a
  // failure prints which one differs.
  template <class T>
  static std::vector<bool> Clickable(const std::vector<Handle<T>>& objects) {
    std::vector<bool> flags;
    for (const Handle<T>& object : objects) flags.push_back(object->interactive != 0);
    return flags;
  }
  // A press that was taken leaves workProgress at 0; it is negative without an order, and then
  // nothing is stepped. The goal's handle is copied before the wait because the crystal may let go
  // of its goalItem once counted. Without a goal the condition cannot come true, so the result is
  // false.
  bool Deliver(Crystal& crystal) {
    crystal.OnPress({}, 0);
    if (crystal.workProgress != 0.0f) return false;
    const int32_t before = crystal.goalItem ? crystal.goalItem->Progress() : -1;
    const Handle<Game::GoalItem> goal = crystal.goalItem;
    return TickUntil([&] { return goal && goal->Progress() > before; }) > 0;
  }
  // True once the crystal sits fully in the column (insertion 1). The check of workProgress comes
  // first, so a refused press returns false without stepping the level.
  bool Set(Column& column) {
    column.OnPress({}, 0);
    return column.workProgress == 0.0f && TickUntil([&] { return column.insertion == 1.0f; }) > 0;
  }
  // The quads the object draws now.
  std::vector<game_test::DrawLog::Quad> Drawn(Game::GameObject& object) {
    // The log keeps growing, so the quads of this draw are those past the old size. An index is
    // kept and not an iterator, because the draw may make the vector reallocate. This method hides
    // the base class's Drawn, which takes a callable.
    const size_t before = Draws().Quads().size();
    object.Draw(*g_quadBatcher);
    return {Draws().Quads().begin() + static_cast<std::ptrdiff_t>(before), Draws().Quads().end()};
  }

  std::vector<Handle<Crystal>> crystals;
  std::vector<Handle<Column>> columns;
};

TEST_F(PowerCrystalTest, TheQuestRunsItsGoalsInOrderTheRaysGrowPerSetAndTheDruidSignFlashesAtHalfAlpha) {
  QuestGoals();
  PlaceQuest();
  const Handle<Game::Ray> ray = Add<Game::Ray>();
  const Handle<Game::LokiEnd> loki = Add<Game::LokiEnd>();
  const Handle<MagicSign> druidSign = PlaceSign(MagicSign::kDruidSign);
  const Handle<MagicSign> lokiSign = PlaceSign(MagicSign::kLokiSign);
  Tick();

  // One round per crystal: wait for its pickup to open, order it, wait until it is counted, then
  // set it into a column and check what that set off. The next round's first wait depends on this
  // round's setup having been completed.
  for (int32_t step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    ASSERT_GT(TickUntil([&] { return crystals[static_cast<size_t>(step)]->interactive != 0; }, 400), 0)
        << "once the set before is confirmed";
    // In round 2 this is {false, false, true, true}: the first two crystals are already picked,
    // and the last two can both be clicked although one pickup is due.
    std::vector<bool> lying(4, false);
    std::fill(lying.begin() + step, lying.end(), true);
    EXPECT_EQ(Clickable(crystals), lying) << "every crystal still lying holds the next pickup";
    EXPECT_EQ(Clickable(columns), std::vector<bool>(4, false)) << "waiting for the pickup";
    Crystal& crystal = *crystals[static_cast<size_t>(step)];
    crystal.OnPress({}, 0);
    Tick();
    // The step after the press is what lets the other crystals clear their click flags.
    for (const Handle<Crystal>& other : crystals) {
      if (other.Get() != &crystal) {
        EXPECT_FALSE(other->interactive);
      }
    }
    ASSERT_GT(TickUntil([&] { return crystal.fade < 1.0f; }), 0);
    EXPECT_GT(loki->quakeTimer, 0.0f) << "the pick arms Loki's quake";
    EXPECT_LE(loki->quakeTimer, 5.0f);
    const Handle<Game::GoalItem> pickup = Game::GoalsPanel::OfLevel()->GoalOfKind(kQuest[2 * step]);
    ASSERT_GT(TickUntil([&] { return pickup->Progress() == 1; }), 0);
    EXPECT_TRUE(crystal.inHand);
    Tick();
    EXPECT_FALSE(crystal.interactive) << "picked: never again";

    // The columns are taken from the last to the first, so crystal 0 goes into column 3. This
    // shows that a column is not tied to the crystal of its own index.
    Column& column = *columns[static_cast<size_t>(3 - step)];
    ASSERT_GT(TickUntil([&] { return column.interactive != 0; }, 400), 0);
    // Both values are read before the column is ordered. If no wave of Loki's began meanwhile, his
    // sign's timer can only have run down; if one did, it may have flashed the sign, and the
    // comparison is left out.
    const float lokiSignLeft = lokiSign->showTimer;
    const int32_t waves = loki->waveIndex;
    ASSERT_TRUE(Set(column));
    const Handle<Game::GoalItem> setup = Game::GoalsPanel::OfLevel()->GoalOfKind(kQuest[2 * step + 1]);
    EXPECT_EQ(setup->Progress(), 1);
    // One set adds 0.2 to a speed of 3: 3.2 after the first and 3.8 after the fourth.
    EXPECT_FLOAT_EQ(ray->speed, 3.0f + 0.2f * static_cast<float>(step + 1)) << "every ray is extended";
    EXPECT_TRUE(druidSign->shown);
    if (loki->waveIndex == waves) {
      EXPECT_LE(lokiSign->showTimer, lokiSignLeft) << "the columns flash the druid sign only; Loki's waves his";
    }
    // The crystal's variant equals the step here, and variants 0 and 3 are the ones whose colour
    // has full red; 1 and 2 have none.
    EXPECT_EQ(column.crystalColour.r, step == 0 || step == 3 ? 255 : 0);
    Tick();
    EXPECT_FALSE(column.interactive);
  }
  for (const Handle<Crystal>& crystal : crystals) EXPECT_FALSE(crystal->goalItem) << "after 110 none";
  for (const Handle<Column>& column : columns) EXPECT_FALSE(column->goalItem) << "after 111 none";

  // The last flash: additive, never brighter than the sign's 127.
  int32_t brightest = 0;
  // Stays true when nothing is drawn at all; the lower bound on the brightness below is what
  // proves that quads were seen. One quad with another material turns it false for good.
  bool additive = true;
  for (int32_t i = 0; i < 260; ++i) {
    Tick();
    for (const auto& quad : Drawn(*druidSign)) {
      brightest = std::max<int32_t>(brightest, quad.colour.a);
      additive = additive && quad.material == &Game::kAdditiveMaterial;
      EXPECT_EQ(quad.colour.g, 255);
    }
  }
  EXPECT_GT(brightest, 100);
  EXPECT_LE(brightest, 127);
  EXPECT_TRUE(additive);
  EXPECT_EQ(g_quadBatcher->material, nullptr) << "the material it found is put back";
}

TEST_F(PowerCrystalTest, AnOrderedCrystalLocksTheOtherCrystalsNotTheColumnsUntilDeliveredOrCancelled) {
  // Neither goal has a prerequisite, so crystals and columns are clickable together. Only then
  // does a lost click flag point to the lock and not to a goal that is still waiting.
  Goal(GoalKind::PickupCrystal1, 1);
  Goal(GoalKind::SetupCrystal1, 1);
  const Handle<Crystal> red = PlaceCrystal(0, 500, 520), green = PlaceCrystal(1, 600, 520);
  const Handle<Column> column = PlaceColumn(700, 420);
  Tick();
  ASSERT_TRUE(red->interactive && green->interactive && column->interactive);

  red->OnPress({}, 0);
  Tick();
  EXPECT_FALSE(green->interactive);
  EXPECT_TRUE(column->interactive) << "crystals and columns do not lock each other";
  ASSERT_EQ(red->workProgress, 0.0f);
  // Cancelled while the progress is still 0, that is ordered but not yet worked on. The lock must
  // lift for both crystals, and no crystal may count as in hand, which the column's part below
  // builds on.
  red->CancelWork();
  Tick();
  EXPECT_TRUE(red->interactive);
  EXPECT_TRUE(green->interactive);
  EXPECT_FALSE(red->inHand) << "nothing was picked";

  column->OnPress({}, 0);
  Tick();
  EXPECT_TRUE(red->interactive) << "a column locks only the columns";
  ASSERT_EQ(column->workProgress, 0.0f);
  ASSERT_GT(TickUntil([&] { return column->insertion == 1.0f; }), 0);
  EXPECT_FALSE(column->crystalPicture) << "no crystal in hand: none shows";
  for (const auto& quad : Drawn(*column)) EXPECT_NE(quad.material, &Game::kAdditiveMaterial) << "and no light";
}

// Two presses in one frame, before a step has cleared the others' click flags: the first order
// locks the rest at once, so only one crystal and one column are ordered.
TEST_F(PowerCrystalTest, TwoCrystalsOrTwoColumnsPressedInOneFrameOrderOnlyTheFirst) {
  Goal(GoalKind::PickupCrystal1, 1);
  Goal(GoalKind::SetupCrystal1, 1);
  const Handle<Crystal> red = PlaceCrystal(0, 500, 520), green = PlaceCrystal(1, 600, 520);
  const Handle<Column> left = PlaceColumn(700, 420), right = PlaceColumn(800, 420);
  Tick();
  ASSERT_TRUE(red->interactive && green->interactive && left->interactive && right->interactive);
  // The list's type is spelled out because crystals and columns are different pointer types, from
  // which none could be deduced. No step runs between the presses, so the click flags are still
  // set and the refusal must come from the press itself.
  for (Game::MapObject* object : std::initializer_list<Game::MapObject*>{red.Get(), green.Get(), left.Get(), right.Get()}) {
    object->OnPress({}, 0);
  }
  EXPECT_EQ(red->workProgress, 0.0f);
  EXPECT_LT(green->workProgress, 0.0f) << "locked by the red one's order";
  EXPECT_TRUE(red->inHand);
  EXPECT_FALSE(green->inHand);
  EXPECT_EQ(left->workProgress, 0.0f);
  EXPECT_LT(right->workProgress, 0.0f) << "locked by the left one's order";
}

TEST_F(PowerCrystalTest, AColumnOrderedAfterASecondCrystalWasOrderedTakesTheSecondsColour) {
  Goal(GoalKind::PickupCrystal1, 1);
  Goal(GoalKind::PickupCrystal2, 1, {GoalKind::PickupCrystal1});
  // The setup waits for the second pickup, so the column cannot be ordered while the red crystal
  // is still the one in hand.
  Goal(GoalKind::SetupCrystal1, 1, {GoalKind::PickupCrystal2});
  const Handle<Crystal> red = PlaceCrystal(0, 500, 520), blue = PlaceCrystal(2, 600, 520);
  const Handle<Column> column = PlaceColumn(700, 420);
  Tick();
  ASSERT_TRUE(Deliver(*red));
  ASSERT_GT(TickUntil([&] { return blue->interactive != 0; }, 400), 0);
  blue->OnPress({}, 0);
  // Checked without a step in between: the crystal in hand changes when the second one is ordered,
  // not when it is delivered.
  EXPECT_FALSE(red->inHand);
  EXPECT_TRUE(blue->inHand);
  // The limit is larger than for the other waits because blue's whole pickup happens within it;
  // red's was finished by Deliver.
  ASSERT_GT(TickUntil([&] { return column->interactive != 0; }, 1200), 0);
  ASSERT_TRUE(Set(*column));
  // The colour pictures are indexed by the crystal's variant, here 2 for the blue one.
  EXPECT_EQ(column->crystalPicture.Get(), column->colourPictures[2].Get());
  EXPECT_EQ(column->crystalColour.b, 255);
  EXPECT_EQ(column->crystalColour.r, 0);
}

TEST_F(PowerCrystalTest, ACrystalOrSignOutsideItsVariantsIsRefusedAndAnyTemplateMakesAColumn) {
  // Variants 0 to 3 are the crystals of the quest, so 4 is the first one past them. Place lets the
  // constructor's exception through, which the checks here need.
  auto& strangeCrystal = MakeTemplate<Game::CrystalEditor>({.name = "Objects\\TestCrystal4", .variant = 4});
  EXPECT_THROW(Place<Crystal>(strangeCrystal, 500, 500), GameError);
  auto& strangeSign = MakeTemplate<Game::MagicSignEditor>({.name = "Objects\\TestSign2", .variant = 2});
  EXPECT_THROW(Place<MagicSign>(strangeSign, 500, 500), GameError);
  auto& anyColumn = MakeTemplate<Game::CrystalColumnEditor>({.name = "Objects\\TestColumn7", .variant = 7});
  EXPECT_TRUE(Place<Column>(anyColumn, 500, 400));
}

// ---- The sign's pulse.

TEST_F(PowerCrystalTest, ASignsFlashEndsAfterPiAndASecondFadingOutWithoutAJumpAndAFlashAgainKeepsThePhase) {
  const Handle<MagicSign> sign = PlaceSign(MagicSign::kLokiSign);
  sign->Flash();
  std::vector<int32_t> alphas;
  // The flash lasts pi + 1 seconds. The cast drops the fraction of a step, and the three extra
  // steps make sure that the series runs past the end, where the last alpha must be 0.
  const int32_t steps = static_cast<int32_t>((3.14159f + 1.0f) / kStep) + 3;
  for (int32_t i = 0; i < steps; ++i) {
    // The sign is updated by hand and the level is not stepped, so nothing else can flash it or
    // move its timers.
    sign->Update(kStep);
    alphas.push_back(sign->Alpha());
  }
  int32_t jump = 0;
  for (size_t i = 1; i < alphas.size(); ++i) jump = std::max(jump, std::abs(alphas[i] - alphas[i - 1]));
  EXPECT_LE(jump, 7) << "continuous, also when the flag clears (at most 1.5 x 255 a second)";
  EXPECT_FALSE(sign->shown);
  EXPECT_EQ(sign->visibility, 0.0f);
  EXPECT_EQ(alphas.back(), 0);

  sign->Flash();
  // Stops in the middle of the second flash, where the phase is no longer at its start; otherwise
  // a flash that reset it would go unnoticed.
  for (int32_t i = 0; i < 60; ++i) sign->Update(kStep);
  const float phase = sign->pulsePhase;
  sign->Flash();
  EXPECT_EQ(sign->pulsePhase, phase);
  EXPECT_FLOAT_EQ(sign->showTimer, MagicSign::kFlashSeconds);
}

}  // namespace
