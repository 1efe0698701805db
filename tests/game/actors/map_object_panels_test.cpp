// The map object's info panels: what the hover tooltip, the demolition tooltip, the panels of
// missing resources and the "no upgrades" panel show, in which colours and where; how a refresh
// follows the object and the stock; and the row operations they are made of.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"
#include "game/app/level_services.h"
#include "game/gui/pop_up_window.h"
#include "runtime/error.h"
#include "tests/game/actors/map_object_art.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using Game::PanelRow;
using Game::PopUpWindow;
using Game::TextInfo;

constexpr Color kGreen{74, 141, 61, 255};
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kDarkRed{191, 0, 0, 255};
constexpr float kStep = 0.017f;

// The level's side of the panels: its stock and its demolition switch.
class StockLevel final : public Game::GameScreen, public Game::LevelServices {
 public:
  LevelServices* AsLevel() override { return this; }
  bool GoalsMet() override { return false; }
  SoundInstance* RainSound() override { return nullptr; }
  int32_t StockAmount(Game::ResourceKind kind) override { return stock[static_cast<int32_t>(kind)]; }
  bool DemolitionMode() override { return demolition; }

  int32_t stock[Game::kResourceKindCount]{};  // by ResourceKind: wood, stone, silver, food, people
  bool demolition = false;
};

// A building as the panels see it through its BuildingView.
class TestBuilding final : public Game::MapObject, public Game::BuildingView {
 public:
  TestBuilding() { isBuilding = 1; }
  bool IsBroken() const override { return broken; }
  bool CanCollect() override { return canCollect; }
  float GenerationProgress() override { return generation; }

  bool broken = false;
  bool canCollect = false;
  float generation = 0.0f;
};

// A class whose own FillResourcePanel builds only the title row.
class TitleOnly final : public Game::MapObject {
 public:
  void FillResourcePanel(const WString&, const WString&) override {
    tooltip->Rows.Clear();
    tooltip->Rows.Append(PanelRow());
    tooltip->Rows[0].Append(TextInfo::CreateWithFont(u"only", Game::DefaultFont(), {0.0f, 0.0f}, kBlack));
  }
};

// A class with something to tell the player: its note.
class WithNote final : public Game::MapObject {
 public:
  WString HintNote() const override { return note; }
  WString note;
};

// A line's text as drawn: the glyph count and width tell the amounts apart; "" for a picture.
std::string Digits(const TextInfo& line) {
  if (!line.Layout) return "";
  return std::to_string(line.Layout->Items.Count()) + "@" + std::to_string(line.Layout->Width);
}

// Which lines of a row are shown.
std::vector<int> ShownIndices(const PanelRow& row) {
  std::vector<int> shown;
  for (int32_t i = 0; i < row.Count(); ++i) {
    if (row[i]->Shown) shown.push_back(i);
  }
  return shown;
}

class MapObjectPanelsTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    // The panels' pictures, each of its own width so that a place tells which one stands before.
    WritePieces("data\\images\\gui\\resource_icons", {{"food", 20, 16},
                                                      {"wood", 22, 16},
                                                      {"stone", 24, 16},
                                                      {"silver", 26, 16},
                                                      {"peoples", 18, 16},
                                                      {"druid", 28, 16}});
    WidgetTest::SetUp();
    map_object_test::RegisterMapObjectArt();
    level = Create<StockLevel>();
    game->levelScreen = level;
    info.foodCost = 5;
    info.woodCost = 4;
    info.stoneCost = 3;
    object = Place(Create<Game::MapObject>());
    object->infoKey = "tree info";
  }
  void TearDown() override {
    object = nullptr;
    building = nullptr;
    game->levelScreen = nullptr;
    level = nullptr;
    WidgetTest::TearDown();
  }

  template <class T>
  Handle<T> Place(Handle<T> o) {
    o->x = 400.0f;
    o->y = 400.0f;
    o->width = 80.0f;
    o->height = 60.0f;
    o->objectInfo = &info;
    return o;
  }
  Handle<TestBuilding> MakeBuilding() {
    building = Place(Create<TestBuilding>());
    building->infoKey = "house1 info";
    return building;
  }

  void SetStock(int32_t food, int32_t wood, int32_t stone, int32_t silver) {
    level->stock[static_cast<int32_t>(Game::ResourceKind::Food)] = food;
    level->stock[static_cast<int32_t>(Game::ResourceKind::Wood)] = wood;
    level->stock[static_cast<int32_t>(Game::ResourceKind::Stone)] = stone;
    level->stock[static_cast<int32_t>(Game::ResourceKind::Silver)] = silver;
  }

  // The pop-up's own step and then the refresh, as the per-step update runs them.
  template <class Show>
  void Steps(PopUpWindow& popUp, int n, Show show) {
    for (int i = 0; i < n; ++i) {
      popUp.Update(kStep);
      show(kStep);
    }
  }

  Game::ObjectInfo info;
  Game::ObjectInfo upgrade;
  Handle<StockLevel> level;
  Handle<Game::MapObject> object;
  Handle<TestBuilding> building;
};

// ---- The tooltip's shapes.

TEST_F(MapObjectPanelsTest, WithoutCostsOrProfitsTheTooltipShowsTheNameOnlySizedForIt) {
  info = Game::ObjectInfo{};
  object->ShowHintPanel(-1.0f);
  ASSERT_TRUE(object->tooltip);
  const PopUpWindow& tip = *object->tooltip;
  ASSERT_EQ(tip.Rows.Count(), 4);
  EXPECT_EQ(tip.Rows[0].Count(), 1);
  EXPECT_EQ(tip.Rows[1].Count(), 9);
  EXPECT_EQ(tip.Rows[2].Count(), 11);
  EXPECT_EQ(tip.Rows[3].Count(), 0);
  for (int row : {1, 2}) {
    for (const Handle<TextInfo>& line : tip.Rows[row]) {
      EXPECT_EQ(line->Shown, 0);
      EXPECT_EQ(line->Alpha.Current(), 0.0f);
    }
  }
  // The same pop-up holding only the name line measures the same.
  Handle<PopUpWindow> nameOnly = PopUpWindow::CreateDefault();
  nameOnly->Rows.Append(PanelRow());
  nameOnly->Rows[0].Append(tip.Rows[0][0]);
  nameOnly->PlaceNear(object, 0.0f, 0.0f);
  EXPECT_EQ(tip.AnimWidth.target, nameOnly->AnimWidth.target);
  EXPECT_EQ(tip.AnimHeight.target, nameOnly->AnimHeight.target);
  EXPECT_EQ(tip.Open, 1);
  EXPECT_FALSE(tip.CloseButton);
  EXPECT_EQ(tip.Lifetime, PopUpWindow::kNoTimeLimit);
  // On the current screen, the object's progress bar under its rows.
  EXPECT_GE(screen->objects.IndexOf(object->tooltip), 0);
  ASSERT_EQ(tip.Buttons.Count(), 1);
  EXPECT_EQ(tip.Buttons[0].Get(), object->progressBar.Get());
  nameOnly->Rows.Clear();
}

TEST_F(MapObjectPanelsTest, RowsHoldTheirPicturesAndShowOnlyAmountsAbove0) {
  info.foodProfit = 3;
  info.stoneProfit = 12;
  info.silverCost = 7;
  info.peopelsCost = 2;
  object->enoughPeople = 1;
  SetStock(100, 100, 100, 100);
  object->ShowHintPanel(-1.0f);
  const PopUpWindow& tip = *object->tooltip;
  const PanelRow& profits = tip.Rows[1];
  const PanelRow& costs = tip.Rows[2];

  // Pictures stand before their amounts: profit 1/3/5/7, cost 1 (people) and 3/5/7/9.
  const char* pictures[] = {"food", "wood", "stone", "silver"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(pictures[k]);
    const std::string name = std::string("data\\images\\gui\\resource_icons\\") + pictures[k];
    EXPECT_EQ(profits[1 + 2 * k]->Picture->spriteAnimation.Get(), FindSpriteAnimation(String(name.c_str())).Get());
    EXPECT_EQ(costs[3 + 2 * k]->Picture->spriteAnimation.Get(), FindSpriteAnimation(String(name.c_str())).Get());
    EXPECT_EQ(profits[1 + 2 * k]->Margin.left, 5.0f);
  }
  EXPECT_EQ(costs[1]->Picture->spriteAnimation.Get(),
            FindSpriteAnimation("data\\images\\gui\\resource_icons\\peoples").Get());
  EXPECT_EQ(profits[0]->Margin.right, 5.0f);

  EXPECT_EQ(ShownIndices(profits), (std::vector<int>{0, 1, 2, 5, 6}));  // title, food 3, stone 12
  EXPECT_EQ(ShownIndices(costs), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(Digits(*profits[2]), "1@10");
  EXPECT_EQ(Digits(*profits[6]), "2@20");
  EXPECT_EQ(Digits(*costs[10]), "1@10");
  EXPECT_EQ(Digits(*profits[4]), "1@10");  // hidden, reading "0"
}

TEST_F(MapObjectPanelsTest, ARowClosesUpAndIsCentredAgainWhenAnAmountDropsTo0) {
  info = Game::ObjectInfo{};
  info.foodProfit = 3;
  info.woodProfit = 4;
  info.stoneProfit = 5;
  object->ShowHintPanel(-1.0f);
  PopUpWindow& tip = *object->tooltip;
  PanelRow& profits = tip.Rows[1];
  // Widths: title "profit info" (10 glyphs of 10 and a blank of 6: 106) + its right margin 5;
  // pictures 20, 22, 24 each after a left margin of 5; one-digit amounts 10.
  // Row: title 0..111, food 111 (5 + 20), 3 at 136, wood 146 (5 + 22), 4 at 173, stone 183 (5 + 24),
  // 5 at 212, end 222: centre 111.
  ASSERT_EQ(profits[0]->Layout->Width, 106);
  const float halfInner = (tip.AnimWidth.target - 30.0f) / 2.0f;
  const float shift = static_cast<float>(NearestPixel(halfInner - 111.0f));
  const float before[] = {0, 111, 136, 146, 173, 183, 212};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(profits[i]->OffsetX.target, before[i] + shift) << i;

  // Wood runs out: its picture and amount go, stone moves up to where wood stood, the row is
  // centred again (end 222 - 37 = 185, centre 92.5, on whole pixels once the width settles).
  info.woodProfit = 0;
  Steps(tip, 30, [&](float t) { object->ShowHintPanel(t); });
  EXPECT_EQ(ShownIndices(profits), (std::vector<int>{0, 1, 2, 5, 6}));
  EXPECT_EQ(tip.AnimWidth.progress, 1.0f);
  const float halfAfter = (tip.AnimWidth.target - 30.0f) / 2.0f;
  const float shiftAfter = static_cast<float>(NearestPixel(halfAfter - 92.5f));
  const float after[] = {0, 111, 136, 146, 175};
  const int shown[] = {0, 1, 2, 5, 6};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(profits[shown[k]]->OffsetX.target, after[k] + shiftAfter) << shown[k];
  EXPECT_EQ(profits[4]->Alpha.target, 0.0f);
}

TEST_F(MapObjectPanelsTest, WhileThePanelResizesTheRowIsCentredOnFractionsOnWholePixelsOnceSettled) {
  PopUpWindow popUp(PopUpWindow::kNoTimeLimit, 0);
  popUp.Padding = 15;
  popUp.AnimWidth = AnimatedValue{101.0f, 100.0f, 0.5f, 0.25f, kEaseLinear};  // 100.5 now
  PanelRow row;
  row.Append(TextInfo::CreateWithFont(u"ab", Game::DefaultFont(), {0.0f, 0.0f}, kBlack));  // 20 wide
  Game::CenterControlsHorizontally(row, popUp);
  EXPECT_EQ(row[0]->OffsetX.target, 25.25f);  // (100.5 - 30) / 2 - 10
  EXPECT_EQ(row[0]->OffsetX.progress, 1.0f);
  popUp.AnimWidth.progress = 1.0f;  // 101: 25.5 goes down to 25
  row[0]->OffsetX = AnimatedValue{0.0f, 0.0f, 1.0f, 0.25f, kEaseSineOut};
  Game::CenterControlsHorizontally(row, popUp);
  EXPECT_EQ(row[0]->OffsetX.target, 25.0f);
}

TEST_F(MapObjectPanelsTest, LinesAreCentredOnTheirRowsLineAndHiddenOnesFadeWhereTheyAre) {
  PanelRow row;
  row.Append(TextInfo::CreateWithFont(u"ab", Game::DefaultFont(), {0.0f, 0.0f}, kBlack));  // 20 x 20
  row.Append(TextInfo::Make("data\\images\\gui\\resource_icons\\food", {0.0f, 0.0f}));  // 20 x 16
  row.Append(TextInfo::Make("data\\images\\gui\\resource_icons\\wood", {0.0f, 0.0f}));
  row[1]->Margin.top = 3.0f;  // 19 high: 30.5 - 9.5 = 21
  row[2]->Shown = 0;
  row[2]->OffsetX = AnimatedValue{7.0f, 7.0f, 1.0f, 0.25f, kEaseSineOut};
  Game::LayOutPanelRow(row, 30.5f, -1.0f);
  EXPECT_EQ(row[0]->OffsetY.target, 20.0f);  // 30.5 - 10 = 20.5 goes down
  EXPECT_EQ(row[1]->OffsetY.target, 21.0f);
  EXPECT_EQ(row[1]->OffsetX.target, 20.0f);
  EXPECT_EQ(row[2]->OffsetX.target, 7.0f);
  EXPECT_EQ(row[2]->Alpha.Current(), 0.0f);
  EXPECT_EQ(row[0]->Alpha.Current(), 1.0f);

  // A refresh eases a shown line to its new place and fades a line that was just hidden.
  row[0]->Shown = 0;
  Game::LayOutPanelRow(row, 30.5f, kStep);
  EXPECT_EQ(row[0]->Alpha.target, 0.0f);
  EXPECT_EQ(row[0]->Alpha.progress, 0.0f);
  EXPECT_EQ(row[1]->OffsetX.start, 20.0f);
  EXPECT_EQ(row[1]->OffsetX.target, 0.0f);
  EXPECT_EQ(row[1]->OffsetX.progress, 0.0f);
}

TEST_F(MapObjectPanelsTest, SetPanelAmountRefusesAnIndexOutsideTheRow) {
  PanelRow row;
  row.Append(TextInfo::Make("data\\images\\gui\\resource_icons\\food", {0.0f, 0.0f}));
  row.Append(TextInfo::MakeAmountText(Game::DefaultFont(), {0.0f, 0.0f}));
  for (int32_t index : {0, 2, -1}) EXPECT_THROW(Game::SetPanelAmount(row, index, 4), GameError) << index;
  Game::SetPanelAmount(row, 1, 1234);
  EXPECT_EQ(Digits(*row[1]), "4@40");
  EXPECT_EQ(row[0]->Shown, 1);
  Game::SetPanelAmount(row, 1, -3);
  EXPECT_EQ(Digits(*row[1]), "1@10");
  EXPECT_EQ(row[0]->Shown + row[1]->Shown, 0);
}

// ---- Colours.

TEST_F(MapObjectPanelsTest, NameTitlesAndAmountsHaveTheirColoursAndAShortCostTurnsRedThenEasesBack) {
  info.foodProfit = 2;
  info.peopelsCost = 1;
  SetStock(2, 10, 3, 0);  // food 5 > 2 short, wood 4 fine, stone 3 fine
  object->enoughPeople = 0;
  object->ShowHintPanel(-1.0f);
  PopUpWindow& tip = *object->tooltip;
  EXPECT_EQ(tip.Rows[0][0]->TextColor.Current(), kGreen);
  EXPECT_EQ(tip.Rows[1][0]->TextColor.Current(), kBlack);
  EXPECT_EQ(tip.Rows[1][2]->TextColor.Current(), kBlack);
  EXPECT_EQ(tip.Rows[2][0]->TextColor.Current(), kBlack);
  const PanelRow& costs = tip.Rows[2];
  EXPECT_EQ(costs[2]->TextColor.Current(), kRed);  // people: not enough
  EXPECT_EQ(costs[4]->TextColor.Current(), kRed);  // food
  EXPECT_EQ(costs[6]->TextColor.Current(), kBlack);
  EXPECT_EQ(costs[8]->TextColor.Current(), kBlack);

  // Food arrives: the amount eases from red to black over its colour time of 1 s.
  SetStock(5, 10, 3, 0);
  object->enoughPeople = 1;
  Steps(tip, 1, [&](float t) { object->ShowHintPanel(t); });
  EXPECT_EQ(costs[4]->TextColor.target, kBlack);
  EXPECT_EQ(costs[4]->TextColor.start, kRed);
  EXPECT_EQ(costs[4]->TextColor.progress, 0.0f);
  EXPECT_EQ(costs[2]->TextColor.target, kBlack);
  Steps(tip, 30, [&](float t) { object->ShowHintPanel(t); });
  EXPECT_NE(costs[4]->TextColor.Current(), kBlack);  // half a second in
  Steps(tip, 30, [&](float t) { object->ShowHintPanel(t); });
  EXPECT_EQ(costs[4]->TextColor.Current(), kBlack);
}

TEST_F(MapObjectPanelsTest, ADruidJobShowsTheDruidPicture) {
  info.peopelsCost = 1;
  for (uint8_t druid : {0, 1}) {
    object->druidJob = druid;
    object->CloseTooltip();
    object->ShowHintPanel(-1.0f);
    EXPECT_EQ(object->tooltip->Rows[2][1]->Picture->spriteAnimation.Get(),
              FindSpriteAnimation(druid ? "data\\images\\gui\\resource_icons\\druid"
                                        : "data\\images\\gui\\resource_icons\\peoples")
                  .Get());
  }
}

// ---- What a building shows.

TEST_F(MapObjectPanelsTest, ABuildingsSectionsFollowItsState) {
  info = Game::ObjectInfo{};
  info.foodProfit = 6;      // what a factory yields
  info.woodCost = 4;        // its own cost (repair)
  info.stoneCollectCost = 2;
  upgrade.silverCost = 9;
  struct Case {
    const char* name;
    bool broken, canCollect, produce, hasUpgrade;
    const char* profitTitle;  // "" while the profit row is hidden
    const char* costTitle;    // "" while the cost row is hidden
    std::vector<int> profitShown, costShown;
    float generation;         // the bar's progress after the build
  };
  const Case cases[] = {
      {"broken", true, false, false, true, "", "cost info", {}, {0, 5, 6}, 0.0f},
      {"house with produce", false, false, true, true, "profit info", "cost info", {0, 3, 4}, {0, 7, 8}, 0.0f},
      {"factory that collects", false, true, false, true, "profit info", "cost info", {0, 1, 2}, {0, 7, 8}, 0.0f},
      {"with an upgrade", false, false, false, true, "profit info", "upgrade info", {0, 1, 2}, {0, 9, 10}, 0.4f},
      {"at its last level", false, false, false, false, "profit info", "", {0, 1, 2}, {}, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<TestBuilding> b = MakeBuilding();
    b->broken = c.broken;
    b->canCollect = c.canCollect;
    b->generation = 0.4f;
    b->ownInfo.woodProfit = c.produce ? 8 : 0;
    b->upgradeInfo = c.hasUpgrade ? &upgrade : nullptr;
    b->ShowHintPanel(-1.0f);
    const PopUpWindow& tip = *b->tooltip;
    EXPECT_EQ(ShownIndices(tip.Rows[1]), c.profitShown);
    EXPECT_EQ(ShownIndices(tip.Rows[2]), c.costShown);
    EXPECT_EQ(tip.Rows[1][0]->Layout->Width, *c.profitTitle ? 106 : 0);
    if (*c.costTitle) {
      EXPECT_EQ(tip.Rows[2][0]->Layout->Items.Count(), static_cast<int32_t>(std::string(c.costTitle).size()));
    }
    EXPECT_EQ(b->progressBar->Progress, c.generation);
    EXPECT_EQ(b->progressBar->Shown, c.generation > 0.0f ? 1 : 0);
    // The cost row stands right under the name when the profit row is hidden, a pitch lower
    // otherwise (name 20 high: centre 10, pitch 21; lines 20 or 16 high).
    const PanelRow& costs = tip.Rows[2];
    if (!c.costShown.empty()) {
      const float line = c.profitShown.empty() ? 31.0f : 52.0f;
      EXPECT_EQ(costs[0]->OffsetY.target, line - 10.0f);
      EXPECT_EQ(costs[c.costShown[1]]->OffsetY.target, line - 8.0f);
    }
    b->CloseTooltip();
  }
}

TEST_F(MapObjectPanelsTest, InDemolitionModeABuildingsTooltipShowsItsOwnProfitsAndCosts) {
  Handle<TestBuilding> b = MakeBuilding();
  b->upgradeInfo = &upgrade;
  upgrade.silverCost = 9;
  info.foodProfit = 1;
  level->demolition = true;
  b->ShowHintPanel(-1.0f);
  const PopUpWindow& tip = *b->tooltip;
  EXPECT_EQ(tip.Rows[2][0]->Layout->Items.Count(), 9);  // "cost info"
  EXPECT_EQ(ShownIndices(tip.Rows[2]), (std::vector<int>{0, 3, 4, 5, 6, 7, 8}));  // food, wood, stone
  EXPECT_EQ(b->progressBar->Progress, 0.0f);
}

// A class's note stands in black under the last row shown, and follows the note as it changes; the
// same note opens as a 3-second hint of its own over the object.
TEST_F(MapObjectPanelsTest, AClassesNoteStandsUnderTheRowsShownAndAsItsOwnHint) {
  Handle<WithNote> o = Place(Create<WithNote>());
  o->infoKey = "stone info";
  o->note = u"fell a tree";
  struct Case {
    const char* what;
    int32_t foodProfit, foodCost;
    float centre;  // of the note's line: the name 20 high, centre 10, pitch 21
  };
  const Case cases[] = {
      {"under the name alone", 0, 0, 31},
      {"under the costs", 0, 5, 52},
      {"under profits and costs", 3, 5, 73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    info = Game::ObjectInfo{};
    info.foodProfit = c.foodProfit;
    info.foodCost = c.foodCost;
    o->ShowHintPanel(-1.0f);
    const PopUpWindow& tip = *o->tooltip;
    ASSERT_EQ(tip.Rows[3].Count(), 1);
    const TextInfo& line = *tip.Rows[3][0];
    EXPECT_EQ(line.Layout->Items.Count(), 11);
    EXPECT_EQ(line.TextColor.target, kBlack);
    EXPECT_EQ(line.OffsetY.target, c.centre - 10.0f);
    o->CloseTooltip();
  }
  o->ShowHintPanel(-1.0f);
  PopUpWindow& tip = *o->tooltip;
  o->note = u"ask him";
  Steps(tip, 2, [&](float t) { o->ShowHintPanel(t); });
  ASSERT_EQ(tip.Rows[3].Count(), 1);
  EXPECT_EQ(tip.Rows[3][0]->Layout->Items.Count(), 7) << "the new note";
  o->note = WString();
  Steps(tip, 2, [&](float t) { o->ShowHintPanel(t); });
  EXPECT_EQ(tip.Rows[3].Count(), 0) << "nothing more to tell";
  o->CloseTooltip();

  o->ShowNoteHint();
  EXPECT_FALSE(o->noteHint) << "no note, no hint";
  o->note = u"ask him";
  o->ShowNoteHint();
  ASSERT_TRUE(o->noteHint);
  EXPECT_EQ(o->noteHint->Open, 1);
  EXPECT_EQ(o->noteHint->Lifetime, 3.0f);
  EXPECT_EQ(o->noteHint->Rows[0][0]->TextColor.target, kDarkRed);
  EXPECT_GE(screen->objects.IndexOf(o->noteHint), 0);
  EXPECT_TRUE(o->IsAnyHintShown());
  Game::MapObject::RemovePopUp(o->noteHint);
}

TEST_F(MapObjectPanelsTest, AClassThatLeavesRowsOutHasThemSkipped) {
  Handle<TitleOnly> o = Place(Create<TitleOnly>());
  EXPECT_NO_THROW(o->ShowHintPanel(-1.0f));
  ASSERT_TRUE(o->tooltip);
  EXPECT_EQ(o->tooltip->Rows.Count(), 1);
  EXPECT_NO_THROW(o->ShowHintPanel(kStep));
  o->CloseTooltip();
}

// ---- The demolition tooltip.

TEST_F(MapObjectPanelsTest, TheDemolitionTooltipShowsTheDemolitionProfitsAndCosts) {
  info = Game::ObjectInfo{};
  info.demolitionStoneProfit = 4;
  info.demolitionPeopelsCost = 1;
  info.demolitionWoodCost = 3;
  info.foodProfit = 9;  // not what demolition yields
  object->druidJob = 1;  // the demolition panel always shows people
  object->ShowCostProfitPanel(-1.0f);
  ASSERT_TRUE(object->costProfitPanel);
  const PopUpWindow& panel = *object->costProfitPanel;
  ASSERT_EQ(panel.Rows.Count(), 3);
  EXPECT_EQ(ShownIndices(panel.Rows[1]), (std::vector<int>{0, 5, 6}));
  EXPECT_EQ(ShownIndices(panel.Rows[2]), (std::vector<int>{0, 1, 2, 5, 6}));
  EXPECT_EQ(panel.Rows[2][1]->Picture->spriteAnimation.Get(),
            FindSpriteAnimation("data\\images\\gui\\resource_icons\\peoples").Get());
  EXPECT_EQ(panel.Lifetime, PopUpWindow::kNoTimeLimit);
  EXPECT_EQ(panel.Open, 1);
}

// ---- The panels of missing resources.

TEST_F(MapObjectPanelsTest, TheResourcesPanelListsOnlyWhatIsShortByHowMuch) {
  SetStock(2, 10, 1, 0);  // needs food 5, wood 4, stone 3
  object->ShowResourcesPanel(-1.0f);
  ASSERT_TRUE(object->resourcesPanel);
  PopUpWindow& panel = *object->resourcesPanel;
  ASSERT_EQ(panel.Rows.Count(), 2);
  EXPECT_EQ(panel.Rows[0][0]->TextColor.Current(), kDarkRed);
  EXPECT_EQ(panel.Rows[0][0]->Layout->Items.Count(), 17);  // "no resources info"
  EXPECT_EQ(panel.Rows[1].Count(), 8);
  EXPECT_EQ(ShownIndices(panel.Rows[1]), (std::vector<int>{0, 1, 4, 5}));  // food 3, stone 2
  EXPECT_FLOAT_EQ(panel.Lifetime, 2.999f);  // 3 s less the settling step
  EXPECT_FALSE(panel.CloseButton);

  // The stock covers stone: only food is left; then it covers everything: the row goes.
  SetStock(2, 10, 3, 0);
  Steps(panel, 1, [&](float t) { object->ShowResourcesPanel(t); });
  EXPECT_EQ(ShownIndices(panel.Rows[1]), (std::vector<int>{0, 1}));
  SetStock(5, 10, 3, 0);
  Steps(panel, 1, [&](float t) { object->ShowResourcesPanel(t); });
  EXPECT_EQ(ShownIndices(panel.Rows[1]), std::vector<int>{});
  EXPECT_EQ(ShownIndices(panel.Rows[0]), std::vector<int>{0});
}

TEST_F(MapObjectPanelsTest, WhatTheResourcesPanelAsksForFollowsTheObject) {
  info = Game::ObjectInfo{};
  info.woodCost = 1;
  info.woodCollectCost = 2;
  info.demolitionWoodCost = 4;
  upgrade.woodCost = 3;
  struct Case {
    const char* name;
    bool isBuilding, broken, produce, hasUpgrade, demolition;
    int wood;  // the wood asked for: shown short by that much with a stock of 0
  };
  const Case cases[] = {
      {"not a building", false, false, false, false, false, 1},
      {"broken", true, true, false, true, false, 1},
      {"house with produce", true, false, true, true, false, 2},
      {"with an upgrade", true, false, false, true, false, 3},
      {"at its last level", true, false, false, false, false, 0},
      {"in demolition mode, like a broken one", true, false, false, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<Game::MapObject> o = object;
    if (c.isBuilding) {
      Handle<TestBuilding> b = MakeBuilding();
      b->broken = c.broken;
      b->ownInfo.foodProfit = c.produce ? 1 : 0;
      b->upgradeInfo = c.hasUpgrade ? &upgrade : nullptr;
      o = b;
    }
    level->demolition = c.demolition;
    o->ShowResourcesPanel(-1.0f);
    const PanelRow& missing = o->resourcesPanel->Rows[1];
    EXPECT_EQ(missing[3]->Shown, c.wood > 0 ? 1 : 0);
    if (c.wood > 0) {
      EXPECT_EQ(Digits(*missing[3]), "1@10");
    }
    o->CloseResourcesPanel();
  }
}

TEST_F(MapObjectPanelsTest, TheWorkAndUpgradePanelsAskForTheDemolitionAndTheUpgradeCosts) {
  info.demolitionSilverCost = 6;
  upgrade.foodCost = 7;
  SetStock(1, 0, 0, 2);
  object->ShowWorkResourcesPanel(-1.0f);
  ASSERT_TRUE(object->workResourcesPanel);
  EXPECT_EQ(object->workResourcesPanel->Rows[0][0]->TextColor.Current(), kDarkRed);
  EXPECT_EQ(ShownIndices(object->workResourcesPanel->Rows[1]), (std::vector<int>{6, 7}));  // silver 4
  EXPECT_FLOAT_EQ(object->workResourcesPanel->Lifetime, 2.999f);  // 3 s less the settling step

  object->ShowUpgradeCostsPanel(-1.0f);  // no upgrade: nothing
  EXPECT_FALSE(object->upgradeCostsPanel);
  object->upgradeInfo = &upgrade;
  object->ShowUpgradeCostsPanel(-1.0f);
  ASSERT_TRUE(object->upgradeCostsPanel);
  const PopUpWindow& panel = *object->upgradeCostsPanel;
  EXPECT_EQ(panel.Rows[0][0]->TextColor.Current(), kRed);
  EXPECT_EQ(panel.Rows[0][0]->Layout->Items.Count(), 25);  // "no upgrade resources info"
  EXPECT_EQ(ShownIndices(panel.Rows[1]), (std::vector<int>{0, 1}));  // food 6
  EXPECT_FLOAT_EQ(panel.Lifetime, 2.999f);  // 3 s less the settling step
}

TEST_F(MapObjectPanelsTest, WithoutARowNoPanelButNoUpgradesIsMade) {
  object->objectInfo = nullptr;
  object->upgradeInfo = &upgrade;
  object->ShowHintPanel(-1.0f);
  object->ShowCostProfitPanel(-1.0f);
  object->ShowResourcesPanel(-1.0f);
  object->ShowWorkResourcesPanel(-1.0f);
  object->ShowUpgradeCostsPanel(-1.0f);
  EXPECT_FALSE(object->tooltip || object->costProfitPanel || object->resourcesPanel ||
               object->workResourcesPanel || object->upgradeCostsPanel);
  object->ShowNoUpgradesPanel(-1.0f);
  EXPECT_TRUE(object->noUpgradesPanel);
}

// ---- "no upgrades".

TEST_F(MapObjectPanelsTest, NoUpgradesShowsTheNameOverTheTextForThreeSeconds) {
  object->ShowNoUpgradesPanel(-1.0f);
  ASSERT_TRUE(object->noUpgradesPanel);
  const PopUpWindow& panel = *object->noUpgradesPanel;
  ASSERT_EQ(panel.Rows.Count(), 2);
  EXPECT_EQ(panel.Rows[0][0]->TextColor.Current(), kGreen);
  EXPECT_EQ(panel.Rows[0][0]->Layout->Items.Count(), 9);  // "tree info"
  EXPECT_EQ(panel.Rows[1][0]->TextColor.Current(), kBlack);
  EXPECT_EQ(panel.Rows[1][0]->Layout->Items.Count(), 11);  // "no upgrades"
  EXPECT_EQ(panel.Rows[1][0]->OffsetY.target, 21.0f);      // centred on 10 + 21, 20 high
  EXPECT_FLOAT_EQ(panel.Lifetime, 2.999f);  // 3 s less the settling step
  EXPECT_EQ(panel.Open, 1);
}

// ---- Placement.

TEST_F(MapObjectPanelsTest, ANewPanelStandsInPlaceAtOnceAndLaterChangesEase) {
  info = Game::ObjectInfo{};
  info.foodProfit = 3;
  object->ShowHintPanel(-1.0f);
  PopUpWindow& tip = *object->tooltip;
  for (const AnimatedValue* v : {&tip.AnimX, &tip.AnimY, &tip.AnimWidth, &tip.AnimHeight}) {
    EXPECT_EQ(v->progress, 1.0f);
    EXPECT_EQ(v->start, v->target);
  }
  EXPECT_EQ(tip.x, tip.AnimX.target);
  EXPECT_EQ(tip.width, tip.AnimWidth.target);
  EXPECT_FLOAT_EQ(tip.Appear, 0.02f);  // popping in: one step of 0.001 s at 20 per second
  // Above the object, centred on it.
  EXPECT_EQ(tip.y + tip.height, object->y);
  EXPECT_FLOAT_EQ(tip.x + tip.width / 2.0f, object->x + object->width / 2.0f);

  // More to show: the frame eases to its new size over 0.25 s.
  const float width = tip.AnimWidth.target;
  info.woodProfit = 5;
  Steps(tip, 1, [&](float t) { object->ShowHintPanel(t); });
  EXPECT_GT(tip.AnimWidth.target, width);
  EXPECT_EQ(tip.AnimWidth.start, width);
  EXPECT_EQ(tip.AnimWidth.progress, 0.0f);
  Steps(tip, 15, [&](float t) { object->ShowHintPanel(t); });
  EXPECT_EQ(tip.AnimWidth.progress, 1.0f);
}

// ---- Closing and the open count.

TEST_F(MapObjectPanelsTest, ClosingTakesAPanelOffTheScreenAndEmptiesItsMember) {
  object->ShowResourcesPanel(-1.0f);
  const Handle<PopUpWindow> panel = object->resourcesPanel;
  ASSERT_GE(screen->objects.IndexOf(panel), 0);
  object->CloseResourcesPanel();
  EXPECT_FALSE(object->resourcesPanel);
  EXPECT_LT(screen->objects.IndexOf(panel), 0);
  object->CloseResourcesPanel();  // nothing left to close

  object->noUpgradesPanel = PopUpWindow::Create(3.0f);  // never on the screen
  object->CloseNoUpgradesPanel();
  EXPECT_FALSE(object->noUpgradesPanel);
}

TEST_F(MapObjectPanelsTest, AnyOfTheTenOpenPopUpsCountsAsAHintShown) {
  Handle<PopUpWindow> Game::MapObject::*members[] = {
      &Game::MapObject::cantUseHint,     &Game::MapObject::tooltip,           &Game::MapObject::noPathHint,
      &Game::MapObject::resourcesPanel,  &Game::MapObject::upgradeCostsPanel, &Game::MapObject::noWorkersHint,
      &Game::MapObject::noUpgradesPanel, &Game::MapObject::costProfitPanel,   &Game::MapObject::workResourcesPanel,
      &Game::MapObject::noQuestPassedHint};
  EXPECT_FALSE(object->IsAnyHintShown());
  for (auto member : members) {
    Handle<PopUpWindow>& popUp = (*object).*member;
    popUp = PopUpWindow::CreateDefault();
    EXPECT_FALSE(object->IsAnyHintShown());  // made, not open
    popUp->Open = 1;
    EXPECT_TRUE(object->IsAnyHintShown());
    popUp = nullptr;
  }
}

}  // namespace
