// The level's goals on level -3 of the sample campaign, its row of the levels sheet rewritten by each
// test: goal items counting progress, waiting for prerequisites and for the goal-completed effect,
// pointing out what serves them; the goals panel listing, counting, sorting and winning the level,
// and drawing its band.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/effects/goal_completed_effect.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/level_time.h"
#include "presentation/quad_batcher.h"
#include "presentation/quad_batcher_testing.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using Game::GoalItem;
using Game::GoalKind;
using Game::GoalRole;
using Game::GoalTargetFacts;
using testing::ElementsAre;
using testing::IsEmpty;

// A map object that notes the channels it was pointed out on; what it is to the goal walk is set
// by the test.
class Pointed final : public Game::MapObject, public Game::GoalTargetView {
 public:
  void PointOut(int32_t channel) override { pointedOut.push_back(channel); }
  GoalTargetFacts GoalFacts() const override { return facts; }
  void GlowAgain() override { ++glows; }

  // Starts out with every fact at its zero value; a test sets the facts before it asks for
  // targets.
  GoalTargetFacts facts{};
  std::vector<int32_t> pointedOut;
  int32_t glows = 0;
};

// A building lot as the restore-settlement rule sees it.
class Lot final : public Game::GameObject, public Game::GoalTargetView {
 public:
  GoalTargetFacts GoalFacts() const override { return facts; }
  // The last value is the free flag, so a new lot counts as free until a test clears it.
  GoalTargetFacts facts{GoalRole::Lot, 0, 0, false, false, true};
};

// The characters a laid-out text shows, read back through its font's glyphs.
std::u16string Shown(const Game::FormattedText& text) {
  std::u16string out;
  for (const Game::FormattedTextItem& item : text.Items) {
    char16_t found = u'?';
    // Tries the printable ASCII characters, 32 to 126, and takes the first whose glyph matches. A
    // character outside that range reads back as a question mark.
    for (char16_t c = 32; c < 127; ++c) {
      // Compares addresses, not shapes: the laid-out item points at the very glyph the font hands
      // out for its character.
      if (&text.Font->GetGlyph(c) == item.glyph) {
        found = c;
        break;
      }
    }
    out += found;
  }
  return out;
}

// The sample's HUD without its stock: these tests drive the goals by hand, and the level's step
// would otherwise make the wood, stone, silver and food goals follow the counters.
class HudWithoutStock final : public Game::GameObject, public Game::HudServices {
 public:
  // Takes over the level's handle to the sample HUD and so keeps it alive after level->gui points
  // at this wrapper. All calls but Counter are passed on to it.
  explicit HudWithoutStock(Handle<Game::GameObject> sample) : sample_(std::move(sample)) {}
  // Null for every resource tells the caller that there is no counter to follow.
  Game::ValueObject* Counter(Game::ResourceKind) override { return nullptr; }
  bool DemolitionMode() override { return Inner().DemolitionMode(); }
  void Refresh() override { Inner().Refresh(); }
  Game::GoalsPanel* Goals() override { return Inner().Goals(); }
  Game::TimePanelServices* Timer() override { return Inner().Timer(); }

 private:
  Game::HudServices& Inner() { return *dynamic_cast<Game::HudServices*>(sample_.Get()); }
  Handle<Game::GameObject> sample_;
};

class GoalsTest : public GameHarness {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
    level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
    ASSERT_NE(level, nullptr);
    // The old handle is copied into the wrapper before the assignment replaces it, so the sample
    // HUD is never without an owner.
    level->gui = Create<HudWithoutStock>(level->gui);
    panel = Game::GoalsPanel::OfLevel();
    ASSERT_NE(panel, nullptr);
    // The sample's stock met its goals on the way in: those goals, their effects and the hold go.
    for (const Handle<GoalItem>& item : panel->items) item->ResetProgress();
    // Runs from the end, because removing an object shifts the ones after it. Going forward, the
    // one behind each removed effect would be skipped.
    for (int32_t i = level->objects.Count() - 1; i >= 0; --i) {
      if (dynamic_cast<Game::GoalCompletedEffect*>(level->objects[i].Get())) level->RemoveObjectAt(i);
    }
    level->halted = false;
    // A target of 0 means that the level does not have the goal. With all targets at 0 and no
    // prerequisites, each test starts from a level without goals; the order of 10000 lies far
    // behind the small ones the tests give.
    for (Game::GoalInfo& goal : Row().goals) {
      goal.target = 0;
      goal.order = 10000;
      goal.prerequisites.Clear();
    }
  }

  Game::LevelInfo& Row() { return Game::gGame->levelsInfo.levels.At(level->levelIndex); }
  // Prerequisites are appended, not replaced, so a second call for the same kind would add to the
  // first one's. The row alone changes here; the panel's list follows with SortGoals or its next
  // update.
  Game::GoalInfo& Goal(GoalKind kind, int32_t target, int32_t order = 0, std::initializer_list<GoalKind> before = {}) {
    Game::GoalInfo& goal = Row().goals.At(static_cast<int32_t>(kind));
    goal.target = target;
    goal.order = order;
    for (const GoalKind k : before) goal.prerequisites.Append(static_cast<int32_t>(k));
    return goal;
  }
  GoalItem& Item(GoalKind kind) { return *panel->GoalOfKind(kind); }
  // Where the first listed goal stands: 256, or 20 after the summary's end when that reaches
  // further (the summary stands 12 in from the screen's edge).
  float FirstGoalX() const {
    // A summary 200 wide ends at 212 and leaves the goal at 256, while one 300 wide ends at 312
    // and moves it to 332. The two rules meet at a width of 224.
    return std::max(256.0f, 12.0f + static_cast<float>(panel->summary->Width) + 20.0f);
  }
  // Progress here comes from no object, hence the empty handle.
  static void Add(GoalItem& item, int32_t amount) { item.AddProgress(amount, Handle<Game::GameObject>()); }

  int32_t Effects() const {
    int32_t n = 0;
    for (const Handle<Game::GameObject>& object : level->objects) {
      // An effect that has asked to be removed can still stand in the list, so it is not counted.
      n += dynamic_cast<Game::GoalCompletedEffect*>(object.Get()) && !object->removeRequested ? 1 : 0;
    }
    return n;
  }
  bool Arrived(GoalKind kind) {
    // The wait ends when the effect confirms the goal, not when the target is reached, and fails
    // after 120 steps.
    return RunUntil([&] { return Item(kind).confirmed != 0; }, 120, "the goal-completed effect's arrival");
  }
  // Goes through the panel's items in their present order, so a comparison checks both which goals
  // are shown and how they are sorted. The numbers are kinds, not the orders from the row.
  std::vector<int32_t> Listed() const {
    std::vector<int32_t> kinds;
    for (const Handle<GoalItem>& item : panel->items) {
      if (item->shown) kinds.push_back(item->kind);
    }
    return kinds;
  }
  template <class T>
  Handle<T> Put(Handle<T> object) {
    level->AddObject(object);
    return object;
  }

  Game::Level* level = nullptr;
  Game::GoalsPanel* panel = nullptr;
};

TEST_F(GoalsTest, AShownGoalCountsToItsTargetAndIsCompletedOnlyWhenItsEffectArrives) {
  Goal(GoalKind::Wood, 3, 1);
  Goal(GoalKind::Food, 1, 2);  // a second open goal: reaching wood does not halt the level
  panel->SortGoals();
  GoalItem& wood = Item(GoalKind::Wood);
  ASSERT_TRUE(wood.shown);
  EXPECT_EQ(Shown(*wood.text), u"Gather wood: 0/3");
  const int32_t experience = Game::gGame->experience->levelTotal;

  for (const char16_t* expected : {u"Gather wood: 1/3", u"Gather wood: 2/3", u"Gather wood: 3/3"}) {
    // Checked before each call, so no effect can have been sent by the first two. The one found
    // after the loop must belong to the third.
    EXPECT_EQ(Effects(), 0);
    Add(wood, 1);
    Step();
    EXPECT_EQ(Shown(*wood.text), expected);
  }
  EXPECT_EQ(Effects(), 1) << "the third call sends the effect";
  EXPECT_TRUE(wood.effectFired);
  EXPECT_FALSE(wood.IsCompleted()) << "reached, not yet confirmed";
  EXPECT_FALSE(level->halted);
  ASSERT_TRUE(Arrived(GoalKind::Wood));
  EXPECT_TRUE(wood.IsCompleted());
  EXPECT_EQ(Game::gGame->experience->levelTotal - experience,
            Game::gGame->experience->PointsOf("event_goal_completed"));

  // Once the target is reached, changes in either direction are dropped: 3 stays 3 after +1 and
  // -2, and neither a second effect nor more experience follows.
  Add(wood, 1);
  Add(wood, -2);
  Step(80);
  EXPECT_EQ(wood.Progress(), 3) << "a reached goal takes no more progress";
  EXPECT_EQ(Effects(), 0);
  EXPECT_EQ(Game::gGame->experience->levelTotal - experience,
            Game::gGame->experience->PointsOf("event_goal_completed"))
      << "earned once";
  EXPECT_FALSE(wood.shown) << "a completed goal is no longer listed";
}

TEST_F(GoalsTest, ProgressStaysWithinNothingAndTheTarget) {
  struct Case {
    int32_t target;
    std::vector<int32_t> amounts;
    int32_t progress;
    const char16_t* line;
  } const cases[] = {
      {1, {}, 0, u"Gather wood"},
      {3, {5}, 3, u"Gather wood: 3/3"},
      {3, {1, -2}, 0, u"Gather wood: 0/3"},
      {3, {-1, 5}, 3, u"Gather wood: 3/3"},  // the base followed the value down: never 4/3
      {3, {1, -2, 5}, 3, u"Gather wood: 3/3"},
      {3, {2, -4, 1}, 1, u"Gather wood: 1/3"},
  };
  Game::GoalInfo& goal = Goal(GoalKind::Wood, 1, 1);
  Goal(GoalKind::Food, 1, 2);
  GoalItem& wood = Item(GoalKind::Wood);
  for (const Case& c : cases) {
    SCOPED_TRACE("target " + std::to_string(c.target) + ", " + std::to_string(c.amounts.size()) + " calls");
    goal.target = c.target;
    wood.ResetProgress();
    // The value is held in range after each call, not just at the end. With a target of 3, the
    // amounts 2, -4 and 1 go 2, 0, 1; summed first, they would give -1.
    for (const int32_t amount : c.amounts) Add(wood, amount);
    // No step runs in this test, so the line is rebuilt by hand before it is read. With a target
    // of 1 it carries no count at all.
    wood.RefreshText();
    EXPECT_EQ(wood.Progress(), c.progress);
    EXPECT_EQ(Shown(*wood.text), c.line);
  }
}

TEST_F(GoalsTest, PrerequisitesHoldProgressBackAndTheLastOpenGoalHaltsTheLevelAtOnce) {
  Goal(GoalKind::Wood, 2, 1);
  Goal(GoalKind::Food, 1, 2, {GoalKind::Wood});
  // A prerequisite with a target of 0 counts as met, so stone is listed and takes progress from
  // the start.
  Goal(GoalKind::Stone, 1, 3, {GoalKind::Silver});  // silver is no goal of this level
  panel->SortGoals();
  GoalItem& wood = Item(GoalKind::Wood);
  GoalItem& food = Item(GoalKind::Food);
  GoalItem& stone = Item(GoalKind::Stone);
  EXPECT_THAT(Listed(), ElementsAre(0, 1)) << "wood and stone; food waits for wood";

  // Progress that comes too early is not saved up: after wood is reached, food needs a call of its
  // own to get from 0 to 1.
  Add(food, 1);
  EXPECT_EQ(food.Progress(), 0) << "lost: wood is not reached yet";
  Add(stone, 1);
  EXPECT_TRUE(stone.effectFired) << "a prerequisite that is no goal of the level holds nothing back";
  Add(wood, 2);
  EXPECT_FALSE(level->halted) << "food is still open";
  // This reaches the last of the three goals, yet the hold depends on the count from the panel's
  // last update, which was 3, and no step has run since.
  Add(food, 1);
  EXPECT_EQ(food.Progress(), 1);
  EXPECT_FALSE(level->halted) << "the panel counted three open goals at its last update";

  ASSERT_TRUE(Arrived(GoalKind::Food));
  ASSERT_TRUE(RunUntil([&] { return wood.confirmed && stone.confirmed; }, 120, "every effect"));
  Step();
  EXPECT_EQ(panel->openCount, 0);
  EXPECT_TRUE(level->won);

  // Once one goal is left open, reaching it halts the level before its effect arrives.
  level->won = false;
  // The reset takes back the confirmation as well as the progress, while wood and stone stay
  // confirmed. The step below then counts one open goal, and reaching it sets the hold within the
  // call itself.
  food.ResetProgress();
  Step();
  ASSERT_EQ(panel->openCount, 1);
  Add(food, 1);
  EXPECT_TRUE(level->halted);
  EXPECT_FALSE(food.IsCompleted());
}

TEST_F(GoalsTest, ReachingAGoalRunsTheRestoreSettlementRuleUnlessItIsThatGoal) {
  Goal(GoalKind::Wood, 1, 1);
  Goal(GoalKind::Food, 1, 2);
  Goal(GoalKind::RestoreSettlement, 1, 3);
  panel->SortGoals();
  GoalItem& settlement = Item(GoalKind::RestoreSettlement);

  // A free lot takes the goal back whenever another goal is reached.
  const Handle<Lot> lot = Put(Create<Lot>());
  // The lot is still free, so had the rule run here it would have taken the goal back at once.
  Add(settlement, 1);
  EXPECT_TRUE(settlement.effectFired) << "reaching the goal itself does not run the rule";
  // Wood's completion runs the rule, which finds the free lot. Both the progress and the sent
  // effect are undone, so the goal can be reached and send its effect a second time below.
  Add(Item(GoalKind::Wood), 1);
  EXPECT_EQ(settlement.Progress(), 0);
  EXPECT_FALSE(settlement.effectFired);

  // Every lot built: reaching a goal hands the settlement goal its target.
  lot->facts.free = false;
  Add(Item(GoalKind::Food), 1);
  EXPECT_EQ(settlement.Progress(), 1);
  EXPECT_TRUE(settlement.effectFired);
}

TEST_F(GoalsTest, APressOnAListedOpenGoalPointsOutWhatServesIt) {
  Goal(GoalKind::Tree, 2, 1);
  Goal(GoalKind::Food, 1, 2);
  panel->SortGoals();
  GoalItem& tree = Item(GoalKind::Tree);
  const Handle<Pointed> serving = Put(Create<Pointed>());
  const Handle<Pointed> other = Put(Create<Pointed>());
  // The link to a goal item is what makes an object serve that goal; the two probes differ in it,
  // so just one may answer the press.
  serving->goalItem = panel->GoalOfKind(GoalKind::Tree);
  other->goalItem = panel->GoalOfKind(GoalKind::Food);
  serving->SetPosition(Point{100.0f, 100.0f});
  other->SetPosition(Point{300.0f, 100.0f});
  Step();

  ASSERT_TRUE(tree.acceptsInput);
  // The pointer moves and a step passes before the click, so that the line is already hovered when
  // the press comes. The point is the middle of the line.
  Move(static_cast<int>(tree.x + tree.width * 0.5f), static_cast<int>(tree.y + tree.height * 0.5f));
  Step();
  Click(static_cast<int>(tree.x + tree.width * 0.5f), static_cast<int>(tree.y + tree.height * 0.5f));
  Step();
  EXPECT_THAT(serving->pointedOut, ElementsAre(0));
  EXPECT_THAT(other->pointedOut, IsEmpty());
  EXPECT_FALSE(Item(GoalKind::Wood).acceptsInput) << "an unlisted line catches no press";

  Add(tree, 2);
  ASSERT_TRUE(Arrived(GoalKind::Tree));
  // Called directly, since the point here is the goal's own refusal once completed and not whether
  // a click can still find its line.
  tree.OnPress(Point{tree.x, tree.y}, 0);
  EXPECT_THAT(serving->pointedOut, ElementsAre(0)) << "a completed goal points out nothing";
}

TEST_F(GoalsTest, BuildingsAndLotsArePointedOutByWhatTheyAre) {
  // A row tells one fact apart from its neighbour. BuildHouse2 needs a House with 1 as its first
  // number and the flag after the numbers set; clearing the flag or giving 0 rules it out.
  // DestroyStoneFactory2 takes the same 5 as BuildStoneFactory2, but with that flag clear.
  struct Case {
    GoalKind kind;
    GoalTargetFacts facts;
    bool pointedOut;
  } const cases[] = {
      {GoalKind::BuildHouse2, {GoalRole::House, 1, 0, true}, true},
      {GoalKind::BuildHouse2, {GoalRole::House, 1, 0, false}, false},
      {GoalKind::BuildHouse2, {GoalRole::House, 0, 0, true}, false},
      {GoalKind::BuildStoneFactory2, {GoalRole::Production, 5, 0, true}, true},
      {GoalKind::DestroyStoneFactory2, {GoalRole::Production, 5, 0, false}, true},
      {GoalKind::DestroyStoneFactory2, {GoalRole::Production, 2, 0, false}, false},
      {GoalKind::DestroyHouse1, {GoalRole::House, 0, 2, false}, true},
      {GoalKind::RestoreSettlement, {GoalRole::Lot, 0, 0, false, false, true}, true},
      {GoalKind::RestoreSettlement, {GoalRole::Lot, 0, 0, false, false, false}, false},
      {GoalKind::RestoreSettlement, {GoalRole::House, 3, 1, true, true}, true},
      {GoalKind::RestoreSettlement, {GoalRole::House, 3, 1, true, false}, false},
      {GoalKind::UpgradeHouse11, {GoalRole::House, 0, 1, false}, true},
      {GoalKind::UpgradeHouse11, {GoalRole::House, 0, 2, false}, false},
      {GoalKind::UpgradeHouse12, {GoalRole::House, 0, 2, false}, true},
      {GoalKind::UpgradeHouse12, {GoalRole::House, 0, 2, true}, false},
      {GoalKind::BuildDruidHut, {GoalRole::DruidHut, 0, 0, true}, true},
      {GoalKind::BuildDruidHut, {GoalRole::Building, 0, 0, true}, false},
  };
  // One object serves all rows and takes on each row's facts, so its list is cleared before each
  // call to hold that row's result alone.
  const Handle<Pointed> object = Put(Create<Pointed>());
  for (const Case& c : cases) {
    SCOPED_TRACE("goal kind " + std::to_string(static_cast<int32_t>(c.kind)));
    object->facts = c.facts;
    object->pointedOut.clear();
    // Called on the item without listing the goal or giving it a target: finding the targets
    // depends on the kind alone.
    Item(c.kind).PointOutTargets();
    EXPECT_EQ(object->pointedOut.size(), c.pointedOut ? 1u : 0u);
  }

  // The gate key's goal makes the key glow again instead (its glow: treasure_test.cpp); what
  // serves by another role is left alone.
  object->facts = {GoalRole::TreasureKey};
  object->pointedOut.clear();
  Item(GoalKind::FindGateKey).PointOutTargets();
  EXPECT_THAT(object->pointedOut, IsEmpty());
  EXPECT_EQ(object->glows, 1);
  // The glow count must stay at 1, which shows that the kind of goal is not enough and the
  // object's role is checked too.
  object->facts = {GoalRole::Building};
  Item(GoalKind::FindGateKey).PointOutTargets();
  EXPECT_EQ(object->glows, 1);
}

TEST_F(GoalsTest, ALevelWithoutGoalsListsNothingAndIsNeverWon) {
  panel->SortGoals();
  Step(3);
  EXPECT_THAT(Listed(), IsEmpty());
  // Zero open goals is also the state of a finished level, so the count alone must not decide the
  // win.
  EXPECT_EQ(panel->openCount, 0);
  EXPECT_TRUE(panel->SummaryText().Std().empty());
  EXPECT_FALSE(level->won);
}

TEST_F(GoalsTest, ThreeGoalsAreListedInOrderAndTheLastConfirmationWinsTheLevel) {
  const GoalKind kinds[] = {GoalKind::Wood, GoalKind::Stone, GoalKind::Silver, GoalKind::Food, GoalKind::Tree};
  // Orders given against the kind order, so that the sort shows.
  const int32_t orders[] = {5, 1, 2, 3, 4};
  // Sorted by order this gives stone 1, silver 2, food 3, tree 4, wood 5. Five goals are open, but
  // no more than three are listed at a time.
  for (int i = 0; i < 5; ++i) Goal(kinds[i], 1, orders[i]);
  panel->SortGoals();
  // These are kinds, and it is chance that they look like the orders: stone is kind 1, silver 2
  // and food 3. The tree goal, order 4, appears below as kind 9.
  EXPECT_THAT(Listed(), ElementsAre(1, 2, 3));
  EXPECT_EQ(panel->GoalOfKind(GoalKind::Stone), panel->items[0]);
  EXPECT_EQ(panel->GoalOfKind(GoalKind::Wood), panel->items[4]);
  GoalItem& silver = Item(GoalKind::Silver);
  const float silverPlace = silver.position.Current();
  const float first = FirstGoalX();
  EXPECT_FLOAT_EQ(Item(GoalKind::Stone).position.Current(), first) << "settled at once by the sort";
  // Each goal starts where the one before it ends, plus a gap of 40.
  EXPECT_FLOAT_EQ(silverPlace, first + static_cast<float>(Item(GoalKind::Stone).text->Width) + 40.0f);

  // Order 2 completed: 1, 3 and 4 listed, 3 gliding into 2's place.
  Add(silver, 1);
  Step();
  EXPECT_THAT(Listed(), ElementsAre(1, 2, 3)) << "reached, not confirmed: still listed";
  EXPECT_EQ(panel->openCount, 5);
  ASSERT_TRUE(Arrived(GoalKind::Silver));
  Step();
  EXPECT_THAT(Listed(), ElementsAre(1, 3, 9));
  GoalItem& food = Item(GoalKind::Food);
  Step();
  // The upper bound is food's old place, after stone, silver and two gaps of 40. Two steps after
  // silver has left the list, food must be on its way but not yet in silver's place.
  EXPECT_LT(food.position.Current(), first + static_cast<float>(Item(GoalKind::Stone).text->Width + silver.text->Width) + 80.0f);
  EXPECT_GT(food.position.Current(), silverPlace);
  ASSERT_TRUE(RunUntil([&] { return food.position.Current() - silverPlace < 0.5f; }, 400, "the glide"));

  // The summary.
  Add(Item(GoalKind::Stone), 1);
  ASSERT_TRUE(Arrived(GoalKind::Stone));
  Step();
  // Silver and stone are confirmed, which makes 2 of 5. Goals that have left the list still count
  // in the total.
  const std::u16string expected = Game::Level::HeaderText().Std() + u" | " +
                                  Game::gGame->stringsInfo.GetText("goals summary").Std() + u" 2/5: ";
  EXPECT_EQ(panel->SummaryText().Std(), expected);

  // The last confirmation: no goal open, no summary, won, in one update.
  for (const GoalKind kind : {GoalKind::Wood, GoalKind::Food}) Add(Item(kind), 1);
  // Waits until tree is the one goal left, so the next confirmation is certain to be the last.
  ASSERT_TRUE(RunUntil([&] { return panel->completedCount == 4; }, 120, "four confirmed"));
  Add(Item(GoalKind::Tree), 1);
  ASSERT_TRUE(RunUntil(
      [&] {
        // Checked after every step, so that no update can show a win with a goal still open, or a
        // summary with none.
        EXPECT_EQ(level->won, panel->openCount == 0);
        EXPECT_EQ(panel->SummaryText().Std().empty(), panel->openCount == 0);
        return panel->openCount == 0;
      },
      120, "the last confirmation"));
  EXPECT_TRUE(level->won);
  EXPECT_TRUE(panel->SummaryText().Std().empty());
}

// A long summary ("Chapter 1 - Level 12 | Goals 0/1: ") reaches past 256: the first goal stands 20
// after its end instead of under its last letters; a short one leaves it at 256.
TEST_F(GoalsTest, TheFirstGoalStandsClearOfTheSummaryWhateverItsLength) {
  Goal(GoalKind::Wood, 3, 1);
  const struct Case {
    const char* what;
    int32_t chapter, number;
    const char16_t* goals;  // the text of "goals summary"
  } cases[] = {{"a chapter level", 1, 12, u"Goals"}, {"a short summary", 0, 1, u"G"}};
  const auto setText = [](const char* key, const char16_t* text) {
    auto& texts = Game::gGame->stringsInfo.texts;
    const int32_t at = texts.IndexOf(key);
    // The old entry goes first, so that the key has a single text, the one set here.
    if (at >= 0) texts.RemoveAt(at);
    texts.Insert(String(key), Game::StringInfo(WString(text)));
  };
  for (const Case& c : cases) {
    Row().chapter = c.chapter;
    // Chapter 0 takes its header from the "tutorial" text, which the case cuts to one letter. That
    // gives the short summary; chapter 1 with level 12 gives the long one.
    Row().levelNumbering = c.number;
    setText("goals summary", c.goals);
    setText("tutorial", c.chapter == 0 ? u"T" : u"Tutorial");
    // Rebuilds the summary from the new texts and settles the goals at once, so their places can
    // be read without a step.
    panel->SortGoals();
    ASSERT_TRUE(panel->summary) << c.what;
    const float summaryEnd = 12.0f + static_cast<float>(panel->summary->Width);
    const float at = Item(GoalKind::Wood).position.Current();
    EXPECT_GE(at, summaryEnd + 20.0f) << c.what;
    EXPECT_EQ(at, std::max(256.0f, summaryEnd + 20.0f)) << c.what;
  }
}

TEST_F(GoalsTest, WhileTheScreenIsPausedTheCountsStandStillAndTheLinesFadeOn) {
  Goal(GoalKind::Wood, 1, 1);
  panel->SortGoals();
  GoalItem& wood = Item(GoalKind::Wood);
  ASSERT_EQ(wood.alpha.Current(), 1.0f);
  Add(wood, 1);
  // The pause comes before the confirmation, so the panel gets no update in which to count it.
  level->paused = 1;
  wood.OnEffectArrived(Handle<Game::GameObject>());  // as if it arrived now
  wood.shown = 0;  // as the panel would decide
  Step(5);
  // The goal is already confirmed, but the panel still holds the count of 1 from the sort. The
  // first step after the pause takes it to 0 and wins the level.
  EXPECT_EQ(panel->openCount, 1);
  EXPECT_FALSE(level->won);
  EXPECT_LT(wood.alpha.Current(), 1.0f) << "the line fades";
  level->paused = 0;
  Step();
  EXPECT_EQ(panel->openCount, 0);
  EXPECT_TRUE(level->won);
}

TEST_F(GoalsTest, GoalOfKindRefusesKindsOutsideTheTableAndKnowsEachKindBeforeTheSort) {
  // The count is one past the last valid kind, so this and -1 are the nearest values outside
  // either end of the table.
  EXPECT_THROW(panel->GoalOfKind(Game::kGoalKindCount), GameError);
  EXPECT_THROW(panel->GoalOfKind(-1), GameError);

  // A second panel that is never sorted, so its items can be seen in the order in which they were
  // made, one for each kind.
  const Handle<Game::GoalsPanel> fresh = Create<Game::GoalsPanel>(Game::gGame->levelScreen, Handle<Game::GameObject>());
  level->AddObject(fresh);
  ASSERT_EQ(fresh->items.Count(), Game::kGoalKindCount);
  const int32_t panelAt = level->objects.IndexOf(Handle<Game::GameObject>(fresh));
  for (int32_t k = 0; k < Game::kGoalKindCount; ++k) {
    const Handle<GoalItem> item = fresh->GoalOfKind(k);
    ASSERT_EQ(item->kind, k);
    EXPECT_EQ(item->layer, 101);
    EXPECT_EQ(item->key, Game::kGoalKindKeys[k]);
    // The items stand before their panel in the level's list.
    EXPECT_LT(level->objects.IndexOf(Handle<Game::GameObject>(item)), panelAt) << "kind " << k;
  }
  // Taken out again, so that the level is left with its own panel alone.
  level->RemoveObject(fresh);
}

TEST_F(GoalsTest, TheTimePanelComesAndGoesWithTheGoalsPanel) {
  // A handle of the test's own keeps the time panel alive while it is off the level's list.
  const Handle<Game::GameObject> time = panel->timePanel;
  ASSERT_TRUE(time) << "the HUD made it";
  EXPECT_EQ(dynamic_cast<Game::TimePanelServices*>(time.Get()), level->Hud()->Timer());
  EXPECT_GE(level->objects.IndexOf(time), 0);
  // The panel is known here by a bare pointer, so a counted handle is made from its index for the
  // call.
  level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(panel->selfIndex));
  EXPECT_EQ(level->objects.IndexOf(time), -1);
  level->AddObject(Handle<Game::GameObject>::FromIndexCounted(panel->selfIndex));
  EXPECT_GE(level->objects.IndexOf(time), 0);
}

TEST_F(GoalsTest, OnAWideDisplayTheBandReachesTheLeftEdgeAndTheSummaryStandsJustInside) {
  Goal(GoalKind::Wood, 3, 1);
  panel->SortGoals();
  struct Quads final : QuadObserver {
    void OnQuad(const DrawnQuad& quad) override { seen.push_back(quad); }
    std::vector<DrawnQuad> seen;
  } quads;
  const int savedOffset = g_wideOffset;
  // With 171 more on each side of the 1024 wide screen, the view runs from -171 to 1195, the two
  // edges checked below.
  g_wideOffset = 171;
  QuadObserver* saved = SetQuadObserver(&quads);
  g_quadBatcher->BeginFrame();
  panel->Draw(*g_quadBatcher);
  // The frame ends while the observer is still set, so that quads handed on late are seen too.
  g_quadBatcher->EndFrame();
  SetQuadObserver(saved);
  // The observer and the offset are global. Both are put back before the first ASSERT, which would
  // leave the test on failure; the observer would then point at a local that is gone.
  g_wideOffset = savedOffset;

  ASSERT_GE(quads.seen.size(), 2u);
  // The order of drawing matters: the band comes first and lies under the text, and the summary's
  // first letter is the second quad.
  const QuadRect band = quads.seen[0].rect;
  EXPECT_FLOAT_EQ(band.x, -171.0f);
  EXPECT_FLOAT_EQ(band.x + band.width, 1195.0f);
  EXPECT_FLOAT_EQ(band.y + band.height, 768.0f);
  // The same text is laid out again to learn how far its first letter sits from the line's origin.
  // The expected place is the view's left edge, plus 12, plus that offset.
  const Handle<Game::FormattedText> summary = Game::FormattedText::Create(panel->SummaryText().View(), Game::DefaultFont());
  ASSERT_GT(summary->Items.Count(), 0);
  EXPECT_FLOAT_EQ(quads.seen[1].rect.x, -171.0f + 12.0f + static_cast<float>(summary->Items[0].x))
      << "the summary's first letter, 12 in from the left edge";
  EXPECT_FLOAT_EQ(quads.seen[1].rect.y, 748.0f + static_cast<float>(summary->Items[0].y));
}

}  // namespace
