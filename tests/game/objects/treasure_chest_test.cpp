// Game::TreasureChest on the sample's first level with its real job queue and workers, placed
// through the factory on templates made here: the worker's opening, the rewards it lets out and
// when, the cells, the goal item and the sparkle; the secret chest's hiding, fading in, announcing
// and going; the templates and rows it refuses, a treasure list of any size and kinds, and the
// pictures the data may lack.
#include "game/objects/treasure_chest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/level/goals_panel.h"
#include "game/objects/treasure.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::TreasureChest;
using objects_test::TemplateShape;
using people_test::kStep;
using testing::HasSubstr;
using testing::IsEmpty;

// The arrow's expected position in the secret chest's test is worked out from these two numbers as
// well.
constexpr int32_t kChestX = 500, kChestY = 360;

// The fixture sets the chest's row and builds chests from a list of reward kinds. Tests either
// send a worker through OnPress or call OnOpened directly; the direct call lets no step pass, so
// the rewards' delays can be read unchanged.
class TreasureChestTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::TreasureChestNormal, {.time = 0.5f});
  }

  // The sample's chest: 64 x 56, its door below it, the cell under its foot blocked shut (list 0)
  // and open (list 1).
  Game::TreasureChestEditor& Kind(int32_t variant = TreasureChest::kVariant) {
    return MakeTemplate<Game::TreasureChestEditor>({.enterPoints = {{32, 68, 0}},
                                                    .blocked = {{{32, 48}}, {{32, 48}}},
                                                    .hotSpotX = 0.5f,
                                                    .hotSpotY = 0.9f,
                                                    .variant = variant});
  }
  Handle<TreasureChest> Chest(const std::vector<int32_t>& rewards, bool decor = false, int32_t x = kChestX,
                              int32_t y = kChestY) {
    // The rewards and the decor flag go into the record before the chest is placed from it. The
    // kinds are passed on unchecked, so a test can hand over numbers that stand for no reward.
    Game::GameObjectEditor& record = Record(Kind(), x, y);
    for (const int32_t kind : rewards) record.treasures.Append(kind);
    record.decor = decor;
    Handle<TreasureChest> chest = Place<TreasureChest>(record);
    EXPECT_TRUE(chest);
    return chest;
  }
  // The treasures on the level, taken off it: each test case starts from none.
  std::vector<Handle<Game::Treasure>> TakeTreasures() {
    std::vector<Handle<Game::Treasure>> taken;
    for (Game::Treasure* treasure : OnLevel<Game::Treasure>()) {
      // A counted handle is taken for each treasure before the first one is removed, so the
      // objects stay alive for the caller after they have left the level.
      taken.push_back(Handle<Game::Treasure>::FromIndexCounted(treasure->selfIndex));
    }
    for (const Handle<Game::Treasure>& treasure : taken) level->RemoveObject(treasure);
    return taken;
  }
  static Handle<Game::GoalItem> ChestGoal() {
    // The chest's goal is kept under this kind; the constant's name says nothing about chests, but
    // it is the one the chest looks up.
    return Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::DestroyFoodFactory1);
  }
};

// ---- The opening.

TEST_F(TreasureChestTest, AClickSendsAWorkerWhoOpensItAndItsRewardsComeOutATenthOfASecondApart) {
  Handle<TreasureChest> chest = Chest({1, 9, 3});
  ASSERT_TRUE(chest);
  Tick();
  EXPECT_EQ(chest->acceptsInput, 1);
  EXPECT_EQ(chest->blocksWay, 1) << "a route previewed to it passes through";
  // On a chest this field selects the list of blocked cells: 0 while it is shut, kOpenedCells once
  // it is open.
  EXPECT_EQ(chest->variant, 0u);
  EXPECT_EQ(chest->goalItem, ChestGoal()) << "the goal item of kind 31";
  EXPECT_EQ(chest->hasGoal, 1);
  EXPECT_EQ(chest->infoKey, String("treasure chest normal info"));
  ASSERT_TRUE(chest->sparkle);
  EXPECT_TRUE(chest->sparkle->running);
  ASSERT_EQ(chest->sparkle->items.Count(), 1);
  const float lead = chest->sparkle->items[0].time;
  // The sparkle has already been stepped once, so a lead of 2 s reads as 2 plus one step; taking
  // the step off has to leave a whole number.
  EXPECT_TRUE(lead >= 0.0f && lead <= 3.0f + kStep && std::fabs(lead - kStep - std::round(lead - kStep)) < 1e-3f)
      << "a whole number of seconds ahead: " << lead;

  chest->OnPress({}, 0);
  // The click alone moves the progress from -1 to 0: the job exists before any worker has arrived.
  EXPECT_EQ(chest->workProgress, 0.0f);
  ASSERT_GT(TickUntil([&] { return chest->openProgress > 0.0f; }), 0);
  EXPECT_EQ(chest->interactive, 0) << "no clicks from the start of the opening";
  // Counted after the opening has begun, so the check below shows that the sound belongs to its
  // end.
  const int32_t opened = Plays("chest_open");
  ASSERT_GT(TickUntil([&] { return chest->openProgress == 1.0f; }), 0);
  EXPECT_EQ(Plays("chest_open"), opened + 1);
  EXPECT_EQ(chest->workProgress, -1.0f);
  EXPECT_EQ(chest->variant, TreasureChest::kOpenedCells);
  EXPECT_EQ(chest->blocksWay, 0);
  EXPECT_FALSE(chest->goalItem) << "let go with the rewards";
  // The flag outlives the item on purpose of the check: having had a goal and no longer holding
  // its item is a state that can be told from never having had one.
  EXPECT_EQ(chest->hasGoal, 1) << "the tutorial's tip tests the dropped item";
  EXPECT_FALSE(chest->sparkle->running);

  const std::vector<Game::Treasure*> out = OnLevel<Game::Treasure>();
  ASSERT_EQ(out.size(), 2u) << "kind 9 gives nothing";
  EXPECT_NE(dynamic_cast<Game::TreasureWood*>(out[0]), nullptr);
  EXPECT_NE(dynamic_cast<Game::TreasureSilver*>(out[1]), nullptr);
  EXPECT_LE(out[0]->delay, 0.0f) << "the first at once";
  // The delay follows the place in the list, so the silver keeps 0.2 s although the entry before
  // it gives nothing.
  EXPECT_NEAR(out[1]->delay, 0.2f - kStep, 1e-4f) << "the third entry's 0.2 s, stepped once";

  // The lid opens once and stays open.
  const int32_t last = chest->picture->spriteAnimation->frames.Count() - 1;
  // With a single frame the checks below would hold for any animation, so more than one is
  // required.
  ASSERT_GT(last, 0);
  Tick(60);
  EXPECT_EQ(chest->picture->currentFrame, last);
  // A looping animation could stand on the last frame by chance once; a second look a full 60
  // steps later would catch it moving.
  Tick(60);
  EXPECT_EQ(chest->picture->currentFrame, last);
  EXPECT_EQ(chest->acceptsInput, 0);
}

TEST_F(TreasureChestTest, TheListGivesEachKnownKindAtItsOwnIndexDelayAndNothingForTheOthers) {
  struct Reward {
    const char* kind;
    float delay;
  };
  // The third list mixes real kinds with -1 and both ends of the int range. Stone at index 1 gets
  // 0.1 s, the key at index 3 gets 0.3 s and food at index 4 gets 0.4 s. The lowest int is written
  // as a subtraction because 2147483648 does not fit an int.
  const struct Case {
    std::vector<int32_t> list;
    std::vector<Reward> out;
  } cases[] = {
      {{}, {}},
      {{1, 9, 3}, {{"wood", 0.0f}, {"silver", 0.2f}}},
      {{-1, 2, 2147483647, 4, 0, -2147483647 - 1}, {{"stone", 0.1f}, {"key", 0.3f}, {"food", 0.4f}}},
  };
  // Tells the reward by its class; "other" matches no expected name, so an unforeseen class fails
  // the comparison.
  const auto kindOf = [](Game::Treasure& t) -> std::string {
    if (dynamic_cast<Game::TreasureFood*>(&t)) return "food";
    if (dynamic_cast<Game::TreasureWood*>(&t)) return "wood";
    if (dynamic_cast<Game::TreasureStone*>(&t)) return "stone";
    if (dynamic_cast<Game::TreasureSilver*>(&t)) return "silver";
    if (dynamic_cast<Game::TreasureKey*>(&t)) return "key";
    return "other";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.list));
    Handle<TreasureChest> chest = Chest(c.list);
    ASSERT_TRUE(chest);
    const int32_t plays = Plays("chest_open");
    chest->OnOpened({});
    EXPECT_EQ(Plays("chest_open"), plays + 1);
    const std::vector<Handle<Game::Treasure>> out = TakeTreasures();
    ASSERT_EQ(out.size(), c.out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(kindOf(*out[i]), c.out[i].kind) << i;
      EXPECT_FLOAT_EQ(out[i]->delay, c.out[i].delay) << i;
    }
    // The next case places its chest on the same spot, so this one has to go first.
    level->RemoveObject(chest);
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(TreasureChestTest, AThousandRewardsComeOutATenthOfASecondApart) {
  Handle<TreasureChest> chest = Chest(std::vector<int32_t>(1000, 0));
  ASSERT_TRUE(chest);
  chest->OnOpened({});
  const std::vector<Game::TreasureFood*> out = OnLevel<Game::TreasureFood>();
  ASSERT_EQ(out.size(), 1000u);
  // The last delay has to be the index times 0.1, about 99.9 s. A float sum built up over 999
  // additions would drift further than this comparison allows.
  EXPECT_FLOAT_EQ(out[999]->delay, 0.1f * 999.0f);
  Tick(3);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(TreasureChestTest, AnotherVariantOrAMissingRowIsRefusedAtConstruction) {
  // Caught by hand rather than with EXPECT_THROW, so that the message can be read too; the failure
  // line is reached only if the chest was made.
  try {
    Place<TreasureChest>(Kind(2), kChestX, kChestY);
    ADD_FAILURE() << "variant 2 was made";
  } catch (const GameError& error) {
    EXPECT_THAT(error.what(), HasSubstr("TreasureChest"));
  }
  // The row is replaced by an empty one only after the variant check, and Kind() now has the right
  // variant, so the row is the sole reason left for a refusal.
  Game::gGame->objectsInfo[ObjectKind::TreasureChestNormal] = Game::ObjectInfo();
  try {
    Place<TreasureChest>(Kind(), kChestX, kChestY);
    ADD_FAILURE() << "made without its row";
  } catch (const GameError& error) {
    EXPECT_THAT(error.what(), HasSubstr("treasure chest normal"));
  }
}

// ---- The secret chest.

TEST_F(TreasureChestTest, ASecretChestHidesUntilRevealedFadesInIsAnnouncedOnceAndGoesAfterItsOpening) {
  Handle<TreasureChest> chest = Chest({3}, true);
  ASSERT_TRUE(chest);
  Tick();
  EXPECT_EQ(chest->shown, 0);
  EXPECT_EQ(chest->opacity, 0.0f);
  EXPECT_EQ(chest->acceptsInput, 0);
  EXPECT_EQ(chest->highlightsOnHover, 0);
  EXPECT_EQ(chest->blocksWay, 0);
  // About two seconds pass, long enough for any fade that started by itself to show.
  Tick(120);
  EXPECT_EQ(chest->opacity, 0.0f) << "nothing shows it";

  const int32_t found = Plays("secret_found");
  chest->Reveal(0.5f);
  Tick();
  EXPECT_EQ(chest->acceptsInput, 1);
  EXPECT_EQ(chest->blocksWay, 1);
  // One step of a 0.5 s fade gives about 0.034.
  EXPECT_NEAR(chest->opacity, kStep / 0.5f, 1e-5f) << "over the time given";
  const int32_t steps = TickUntil([&] { return chest->arrow->Active != 0; });
  ASSERT_GT(steps, 0);
  EXPECT_GT(chest->opacity, TreasureChest::kAnnounceOpacity);
  // The opacity now is above the limit and one step earlier it was not, which pins the
  // announcement to the single step that crossed it.
  EXPECT_LE(chest->opacity - kStep / 0.5f, TreasureChest::kAnnounceOpacity) << "in the step it passed 85 %";
  EXPECT_EQ(Plays("secret_found"), found + 1);
  // Centred over the hot spot, 30 above the arrow's own height.
  EXPECT_FLOAT_EQ(chest->arrow->x, kChestX + chest->width * 0.5f - chest->arrow->width / 2.0f);
  // The hot spot sits at 0.9 of the chest's height, as its template says, so the arrow is measured
  // up from there and not from the top edge.
  EXPECT_FLOAT_EQ(chest->arrow->y, kChestY + chest->height * 0.9f - (chest->arrow->height + 30.0f));
  Tick(200);
  EXPECT_EQ(Plays("secret_found"), found + 1) << "once";
  EXPECT_EQ(chest->opacity, 1.0f);
  chest->Reveal(3.0f);
  // A reveal of a chest already on show must not restart the fade or take over the new time.
  EXPECT_EQ(chest->fadeTime, 0.5f) << "shown: nothing";

  chest->OnOpened({});
  EXPECT_EQ(chest->hideTimer, TreasureChest::kHideTime);
  const int32_t gone = TickUntil([&] { return chest->shown == 0; });
  // The tolerance of two steps is there because the 3 s do not divide into whole steps.
  EXPECT_NEAR(gone * kStep, 3.0f, 2 * kStep);
  EXPECT_EQ(chest->acceptsInput, 0);
  EXPECT_EQ(chest->highlightsOnHover, 0);
  // The search is limited to 60 steps, so the fade has to be over in about a second.
  const int32_t faded = TickUntil([&] { return chest->opacity == 0.0f; }, 60);
  EXPECT_GT(faded, 0) << "an opened secret chest fades away";
  chest->Reveal(1.0f);
  Tick();
  EXPECT_EQ(chest->shown, 0) << "an opened chest is not revealed again";
}

TEST_F(TreasureChestTest, ARevealWithoutAPositiveTimeFadesInOverASecond) {
  // NaN is in the list because every comparison with it is false: a test for "greater than 0"
  // sends it to the one second default, while a test for "0 or less" would let it through.
  for (const float time : {0.0f, -2.0f, NAN, 2.5f}) {
    SCOPED_TRACE(time);
    Handle<TreasureChest> chest = Chest({}, true);
    ASSERT_TRUE(chest);
    chest->Reveal(time);
    EXPECT_EQ(chest->fadeTime, time > 0.0f ? time : 1.0f);
    level->RemoveObject(chest);
  }
}

// ---- Pictures the data lacks.

class TreasureChestWithoutPictures : public TreasureChestTest {
 protected:
  // The level is loaded with one chest holding food, wood and silver, and the image data lacks the
  // pictures of the chest and of the wood. Both gaps are met through the loader, as in a real
  // level.
  game_test::SampleTree Tree() const override {
    return objects_test::SampleWithPlacements(
               "<editor name=\"Objects\\Chests\\TreasureChestNormal\" type=\"3\" x=\"500\" y=\"360\">"
               "<treasurelist treasure=\"0\"/><treasurelist treasure=\"1\"/><treasurelist treasure=\"3\"/></editor>")
        .File("data/images/treasures.xml",
              game_test::WithoutAnimations("data/images/treasures.xml",
                                           {"objects\\Chests\\normal_chest", "objects\\questitems\\wood_token"}));
  }
};

TEST_F(TreasureChestWithoutPictures, AChestWithoutItsPictureOrAWithoutRewardsPictureStillOpensAndGivesTheRest) {
  const std::vector<TreasureChest*> chests = OnLevel<TreasureChest>();
  ASSERT_EQ(chests.size(), 1u) << "placed by the loader";
  TreasureChest& chest = *chests[0];
  level->RegisterObject(Handle<Game::GameObject>::FromIndexCounted(chest.selfIndex));  // on the fixture's map
  // The map is refreshed once the chest is registered, before the worker is sent to it.
  level->RefreshMap();
  // Loading reports only the chest's picture; the wood's is not missed until the rewards come out.
  ASSERT_EQ(LogErrors().size(), 1u);
  EXPECT_THAT(LogErrors()[0], HasSubstr("normal_chest"));
  EXPECT_FALSE(chest.picture);
  EXPECT_EQ(chest.x, 500.0f) << "at its placement";
  EXPECT_EQ(chest.y, 360.0f);
  Tick();
  EXPECT_EQ(chest.acceptsInput, 1);
  // A result above -1 is a hit, so the chest can still be clicked although there is no picture to
  // measure.
  EXPECT_GT(chest.HitDistance({chest.x + 30.0f, chest.y + 30.0f}), -1.0f) << "by its template's touch rectangle";

  chest.OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return chest.openProgress == 1.0f; }), 0);
  // Exactly one more message: the wood is reported and left out, while the food before it and the
  // silver after it still appear.
  ASSERT_EQ(LogErrors().size(), 2u);
  EXPECT_THAT(LogErrors()[1], HasSubstr("wood_token"));
  EXPECT_EQ(OnLevel<Game::TreasureFood>().size(), 1u);
  EXPECT_EQ(OnLevel<Game::TreasureSilver>().size(), 1u);
  EXPECT_TRUE(OnLevel<Game::TreasureWood>().empty());
}

}  // namespace
