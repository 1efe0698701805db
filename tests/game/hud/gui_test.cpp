// The level's head-up display on the sample's first level: what the stock pays and shows, the
// warning flash, the pause menu on a lost activation and on Escape, the corner buttons, the
// demolition mode's marks, and the workers counter beside the main building.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/worker.h"
#include "game/app/app_state.h"
#include "game/app/objects_info.h"
#include "game/buildings/main_building.h"
#include "game/buildings/workers_counter.h"
#include "game/hud/gui.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "tests/game/actors/people_level.h"

namespace {

using Game::CostKind;
using Game::ResourceKind;
using game_test::SampleKit;
using testing::HasSubstr;

constexpr float kStep = people_test::kStep;

// A map object that counts the point-outs it is asked for.
class Marked final : public Game::MapObject {
 public:
  // Only records the channel and does not call the base method, so a point-out leaves the object's
  // pulse fields as the test set them.
  void PointOut(int32_t channel) override { pointed.push_back(channel); }
  std::vector<int32_t> pointed;
};

// Boots the full sample for each test and keeps two ways into it: `gui`, a plain pointer to the
// HUD that the level holds, and `home`, a handle to the main building. Both are set in SetUp, so
// neither may be used before it has passed.
class GuiTest : public people_test::PeopleLevel {
 protected:
  void SetUp() override {
    // A fatal assertion inside BootLevel returns from BootLevel alone. The wrapper makes SetUp
    // stop as well, before it reads through `level`.
    ASSERT_NO_FATAL_FAILURE(BootLevel(SampleKit::FullSample()));
    gui = dynamic_cast<Game::GUI*>(level->gui.Get());
    ASSERT_NE(gui, nullptr);
    home = Handle<Game::MainBuilding>::DynamicCast(level->mainBuilding);
    ASSERT_TRUE(home) << "the sample's level places its main building";
  }
  void TearDown() override {
    // The activation flag and the wide offset are globals that outlive the fixture, so a value
    // left behind here would reach the next test.
    Game::gAppState->inactive = false;
    g_wideOffset = savedOffset;
    home = nullptr;
    PeopleLevel::TearDown();
  }

  // Moves the counter by the difference to its present amount and leaves its base alone. With wood
  // at a base of 20 and no change yet, asking for 25 sets the change target to 0 + (25 - 20) = 5.
  void SetStock(ResourceKind kind, int32_t amount) {
    Game::ValueObject& counter = *gui->Counter(kind);
    counter.change.AnimateTo(counter.change.target + static_cast<float>(amount - counter.Amount()));
  }
  // The alpha each warning glow is drawn at (food, wood, stone, silver, people).
  std::vector<int> WarningAlphas() const {
    std::vector<int> alphas;
    for (const auto& icon : gui->warningIcons) alphas.push_back(icon->colour.a);
    return alphas;
  }
  // Steps the HUD alone until its flash ends; the seconds that took (at most 5).
  float RunFlashOut() {
    float seconds = 0.0f;
    // A negative alpha means that no flash is running, so the result is 0 when none was started.
    // The 5 s limit keeps a flash that never ends from hanging the test.
    while (gui->warningAlpha >= 0.0f && seconds < 5.0f) {
      gui->Update(kStep);
      seconds += kStep;
    }
    return seconds;
  }
  // Puts a counting object on the level at the given place, reachable and with the given
  // demolishable flag. It is entered both in the map's blockers and among the level's objects.
  Handle<Marked> Blocker(float x, float y, uint8_t demolishable) {
    Handle<Marked> made = ::Create<Marked>();
    const Handle<Game::MapObject> target = Target(x, y);
    made->objectTemplate = target->objectTemplate;
    made->x = x;
    made->y = y;
    made->reachable = 1;
    made->demolishable = demolishable;
    // The target was needed for its object template only. It leaves the level so that the Marked
    // object stands there alone.
    level->RemoveObject(target);
    level->levelMap->blockers.Append(Handle<Game::GameObject>(made));
    level->AddObject(made);
    return made;
  }
  // Adds a worker to the level and to the main building's residents, the list that the workers
  // counter test later empties to make the icons vanish.
  Handle<Game::Worker> Resident() {
    Handle<Game::Worker> worker = Game::Worker::Create();
    level->AddObject(worker);
    home->residents.Append(worker);
    return worker;
  }

  Game::GUI* gui = nullptr;
  Handle<Game::MainBuilding> home;
  // Read when the fixture is constructed, before SetUp or a test body can change the global, so
  // TearDown puts back the value from before the test.
  int savedOffset = g_wideOffset;
};

// ---- The stock.

TEST_F(GuiTest, PayingTakesTheCostEvenBelowNothingAndAMissingRowPaysNothing) {
  SetStock(ResourceKind::Food, 10);
  Handle<Marked> object = Blocker(300, 200, 0);
  // With x at 300, a width of 40 puts the object's centre at 300 + 20 = 320, which is where the
  // cost mark is expected.
  object->width = 40.0f;
  Game::ObjectInfo row;
  row.foodCost = 10;
  // The stock of 10 equals the cost of 10, so this also pins the boundary: an exact match is
  // affordable.
  EXPECT_TRUE(level->CanAfford(&row, CostKind::Work));
  EXPECT_FALSE(level->CanAfford(&row, CostKind::DruidJob));
  EXPECT_FALSE(level->CanAfford(nullptr, CostKind::Work));
  level->PayCost(&row, CostKind::Work, object);
  EXPECT_EQ(Stock(ResourceKind::Food), 0);
  const std::vector<Game::FloatText*> marks = OnLevel<Game::FloatText>();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(people_test::MarkText(*marks[0]), u"-10");
  EXPECT_EQ(marks[0]->icon->spriteAnimation.Get(), FindSpriteAnimation(Game::kFoodIconBig).Get());
  EXPECT_EQ(marks[0]->colour, (Color{255, 0, 0, 255}));
  EXPECT_NEAR(marks[0]->x + marks[0]->width * 0.5f, 320.0f, 0.5f) << "over the object's top centre";

  // The stock is already 0 here. PayCost does not refuse the charge, so asking CanAfford first is
  // up to the caller.
  row.foodCost = 5;
  level->PayCost(&row, CostKind::Work, object);
  EXPECT_EQ(Stock(ResourceKind::Food), -5) << "no lower bound";

  // Neither of these calls may touch the stock or add a mark: it stays at -5 with the two marks of
  // the paid costs. Together they leave a single error in the log.
  level->PayCost(&row, CostKind::DruidJob, object);
  level->PayCost(nullptr, CostKind::Work, object);
  EXPECT_EQ(Stock(ResourceKind::Food), -5);
  EXPECT_EQ(OnLevel<Game::FloatText>().size(), 2u);
  ASSERT_EQ(LogErrors().size(), 1u);
  EXPECT_THAT(LogErrors()[0], HasSubstr("without a settings row"));
}

TEST_F(GuiTest, RefreshingPutsTheStartAmountsUnderTheCountersAndKeepsTheirChanges) {
  SetStock(ResourceKind::Wood, 25);  // level -3 starts with wood 20 and food 10
  // Spoils the base on purpose, so that the food amount of 10 checked below shows that the refresh
  // wrote the start amount back.
  gui->foodCounter->baseAmount = 0;
  level->RefreshInterface();
  EXPECT_EQ(gui->woodCounter->baseAmount, 20);
  EXPECT_EQ(gui->woodCounter->change.target, 5.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), 25);
  EXPECT_EQ(Stock(ResourceKind::Food), 10);
}

TEST_F(GuiTest, WithoutAMainBuildingNobodyIsPickedAndThePeopleCounterKeepsItsStart) {
  Game::ValueObject& people = *gui->Counter(ResourceKind::People);
  level->mainBuilding = nullptr;
  // The building starts with one resident and the next line adds another. An update that still
  // counted residents would move this target from 1 to 2.
  people.total.AnimateTo(1.0f);
  Resident();
  gui->Update(kStep);
  EXPECT_EQ(people.total.target, 1.0f);
  EXPECT_EQ(people.Amount(), 0);

  Array<Handle<Game::Human>> out;
  level->PickFreeWorkers(2, out, Target(500, 300));
  EXPECT_EQ(out.Count(), 0);
  // `home` still refers to the building, so the level gets the same one back before teardown.
  level->mainBuilding = home;
}

// ---- The warning flash.

TEST_F(GuiTest, AFlashPulsesTwiceInAboutFourThirdsOfASecondThenHidesTheGlows) {
  EXPECT_EQ(WarningAlphas(), (std::vector<int>{0, 0, 0, 0, 0})) << "hidden from the start";
  gui->FlashMissingResources(true, false, true, false, false);
  // At 3 per second, 0.1 s brings the alpha to 0.3, and 0.3 * 255 = 76.5 is cut to 76.
  gui->Update(0.1f);
  EXPECT_EQ(WarningAlphas(), (std::vector<int>{76, 0, 76, 0, 0})) << "rising at 3 per second";
  // Rising from 0 to 1 at 3 per second takes 1/3 s. Two pulses of one rise and one fall each make
  // 4 * 1/3 s. The 0.1 s already stepped is added, and the tolerance covers the whole steps in
  // which the end is measured.
  EXPECT_NEAR(RunFlashOut() + 0.1f, 4.0f / 3.0f, 0.05f);
  // -1 marks the idle state. It has to differ from 0, which is the alpha of a flash that has just
  // begun.
  EXPECT_EQ(gui->warningAlpha, -1.0f);
  EXPECT_EQ(WarningAlphas(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(GuiTest, TheSameFlagsDuringAFlashOnlyRestartItsCountAndOthersReplaceItsGlows) {
  gui->FlashMissingResources(true, false, false, false, false);
  // Fifty steps are about 0.85 s, while the first pulse is over after about 0.67 s.
  for (int i = 0; i < 50; ++i) gui->Update(kStep);  // past the first pulse, rising in the second
  ASSERT_EQ(gui->warningPulses, 1);
  const float alpha = gui->warningAlpha;
  gui->FlashMissingResources(true, false, false, false, false);
  EXPECT_EQ(gui->warningPulses, 0);
  EXPECT_EQ(gui->warningAlpha, alpha) << "the flash goes on from where it is";

  gui->FlashMissingResources(false, true, false, false, false);
  EXPECT_EQ(gui->warningAlpha, 0.0f);
  EXPECT_EQ(WarningAlphas(), (std::vector<int>{0, 0, 0, 0, 0})) << "food hidden at once, wood from 0";
  // The wood glow reaches the same 76 as a fresh flash does after 0.1 s, so nothing of the food
  // flash's alpha was carried over.
  gui->Update(0.1f);
  EXPECT_EQ(WarningAlphas(), (std::vector<int>{0, 76, 0, 0, 0}));
}

// ---- The pause menu.

TEST_F(GuiTest, LosingActivationOpensThePauseMenuOnceWithoutFade) {
  Game::gAppState->inactive = true;
  gui->Update(kStep);
  ASSERT_TRUE(gui->pauseMenu);
  Game::PauseMenu& menu = *gui->pauseMenu;
  EXPECT_TRUE(menu.Opened);
  EXPECT_EQ(menu.Animated, 0) << "no fade";
  // The menu is hidden while the application is still inactive. The next update must not open it
  // again, because it is the change to inactive that counts and not the state.
  menu.Hide();
  gui->Update(kStep);
  EXPECT_FALSE(menu.Opened) << "once per loss";

  Game::gAppState->inactive = false;
  gui->Update(kStep);
  Game::gAppState->inactive = true;
  gui->Update(kStep);
  EXPECT_TRUE(menu.Opened) << "again after activation came back";
  int made = 0;
  for (const Handle<Game::GameObject>& object : level->objects) made += dynamic_cast<Game::PauseMenu*>(object.Get()) ? 1 : 0;
  EXPECT_EQ(made, 1) << "made once";
}

TEST_F(GuiTest, EscapeEndsTheDemolitionModeFirstThenOpensAndClosesThePauseMenu) {
  gui->ToggleDemolitionMode({});
  // Calling the toggle directly does not go through a click, so the test presses the button down
  // itself. Otherwise the check that Escape lets it up would prove nothing.
  gui->demolitionButton->Toggled = 1;
  Key(27);
  EXPECT_FALSE(gui->demolitionMode);
  EXPECT_EQ(gui->demolitionButton->Toggled, 0) << "the button is let up";
  // The first Escape is used up by the demolition mode, and the menu object does not even exist
  // until the second one.
  EXPECT_FALSE(gui->pauseMenu);
  Key(27);
  ASSERT_TRUE(gui->pauseMenu);
  EXPECT_TRUE(gui->pauseMenu->Opened);
  EXPECT_EQ(gui->pauseMenu->Animated, 1) << "it fades in";
  Key(27);
  EXPECT_FALSE(gui->pauseMenu->Opened);
}

// The tooltip of a tree closes when the pointer leaves it (or the pause menu takes the hover) and
// pops out within 0.05 s; the pause must not freeze it half way under the menu. What is still
// open stands still under the pause, its time left too.
TEST_F(GuiTest, UnderThePauseMenuAClosingTooltipStillPopsOutAndAnOpenHintWaits) {
  Game::MapObject* tree = nullptr;
  for (Game::MapObject* object : OnLevel<Game::MapObject>()) {
    if (object->objectInfo && object->interactive && object->reachable && object->y > 150.0f) {
      tree = object;
      break;
    }
  }
  ASSERT_NE(tree, nullptr);
  const int x = static_cast<int>(tree->x + tree->width / 2), y = static_cast<int>(tree->y + tree->height / 2);
  struct Case {
    const char* what;
    bool leaveFirst;  // the pointer leaves the tree just before Escape
    int stepsBetween;
  };
  for (const Case c : {Case{"left in the same frame", true, 0}, Case{"left a step before", true, 1},
                       Case{"still on the tree", false, 0}}) {
    Move(x, y);
    Step(20);
    ASSERT_TRUE(tree->tooltip) << c.what;
    ASSERT_EQ(tree->tooltip->Appear, 1.0f) << c.what;
    if (c.leaveFirst) Move(5, 740);
    // With zero steps between, the pointer's move and Escape fall into the same frame. With one
    // step, the tooltip has already begun to close when the pause starts.
    Step(c.stepsBetween);
    Key(27);
    // Five steps are about 0.085 s, longer than the 0.05 s the tooltip needs to pop out.
    Step(5);
    ASSERT_TRUE(gui->pauseMenu && gui->pauseMenu->Opened) << c.what;
    ASSERT_EQ(level->paused, 1) << c.what;
    // Either outcome counts as gone: the tree has dropped its tooltip, or still holds one that has
    // shrunk to 0.
    EXPECT_EQ(tree->tooltip ? tree->tooltip->Appear : 0.0f, 0.0f) << c.what << ": gone from under the menu";
    Key(27);
    Step(10);
  }

  const Handle<Game::PopUpWindow> hint = Game::PopUpWindow::Create(3.0f);
  level->AddObject(hint);
  hint->Open = 1;
  Step(5);
  // Taken before the pause and later compared for exact equality, so even one step of countdown
  // under the menu would fail the test.
  const float left = hint->Lifetime;
  Key(27);
  Step(200);
  EXPECT_EQ(hint->Open, 1) << "a pause of 3.4 s does not use up its 3 s";
  EXPECT_EQ(hint->Lifetime, left);
  EXPECT_EQ(hint->Appear, 1.0f);
  Key(27);
  Step(200);
  EXPECT_EQ(hint->Open, 0) << "its time runs again after the pause";
  level->RemoveObject(hint);
}

// ---- The corner buttons and the demolition mode.

TEST_F(GuiTest, OnAWideDisplayTheCornerButtonsSitAtThePhysicalCorners) {
  // The offset widens the view by 171 on both sides of the 1024 wide layout, so its edges lie at
  // -171 and 1024 + 171 = 1195.
  g_wideOffset = 171;
  gui->Update(kStep);
  EXPECT_EQ(gui->menuButton->x, -171.0f);
  EXPECT_EQ(gui->menuButton->y, 0.0f);
  EXPECT_EQ(gui->demolitionButton->x + gui->demolitionButton->width, 1195.0f);
  EXPECT_EQ(gui->menuButton->layer, 120);
}

TEST_F(GuiTest, TheDemolitionButtonMarksWhatMayBePulledDownAndEndsTheMarks) {
  // Only the shed meets every condition for a mark. The rock is not demolishable, `far` is out of
  // reach, and the hall carries the main building's info although its flag would allow demolition.
  Handle<Marked> shed = Blocker(400, 300, 1);
  Handle<Marked> rock = Blocker(500, 300, 0);
  Handle<Marked> far = Blocker(600, 300, 1);
  far->reachable = 0;
  Handle<Marked> hall = Blocker(700, 300, 1);
  hall->objectInfo = &Game::gGame->objectsInfo[Game::ObjectKind::MainBuilding];

  g_wideOffset = 0;
  Step();  // the buttons in their corners
  const int buttonX = static_cast<int>(gui->demolitionButton->x) + 10;
  Move(buttonX, 10);
  Step();  // the pointer over the button
  Click(buttonX, 10);
  ASSERT_TRUE(gui->demolitionMode);
  EXPECT_EQ(shed->pointed, (std::vector<int32_t>{0}));
  EXPECT_TRUE(rock->pointed.empty());
  EXPECT_TRUE(far->pointed.empty());
  EXPECT_TRUE(hall->pointed.empty()) << "never the main building";

  // Marked's PointOut starts no pulse, so the states are set by hand: the shed half way up a
  // pulse, the rock at rest. Ending the mode must alter only the shed, whose count jumps to 99 and
  // which stops rising.
  shed->pulse1 = 0.5f;
  shed->pulse1Rising = 1;
  rock->pulse1 = 0.0f;
  gui->ToggleDemolitionMode({});
  EXPECT_FALSE(gui->demolitionMode);
  EXPECT_EQ(shed->pulse1Count, 99);
  EXPECT_EQ(shed->pulse1Rising, 0);
  EXPECT_EQ(rock->pulse1Count, 0) << "a pulse at rest is left alone";
}

// ---- The workers counter.

TEST(WorkersCounterStep, ResidentsShareAHundredPixelsNoWiderThanTheIconAndNoCloserThanTen) {
  // The step is 100 / count, capped by the icon's width and then raised to at least 10. Three
  // residents would get 33 but the icon allows 30; twelve would get 8 and are raised to 10. In the
  // last case the floor of 10 wins even over an icon only 4 wide.
  const struct {
    int32_t count;
    float busyWidth;
    int32_t step;
  } cases[] = {{3, 30.0f, 30}, {12, 30.0f, 10}, {2, 60.5f, 50}, {1, 16.0f, 16}, {200, 4.0f, 10}};
  for (const auto& c : cases) EXPECT_EQ(Game::WorkersCounter::Step(c.count, c.busyWidth), c.step) << c.count;
}

TEST_F(GuiTest, TheWorkersCounterDrawsABusyIconPerResidentAndTheFreeOneOverEachWaitingOne) {
  Handle<Game::WorkersCounter> counter = Game::WorkersCounter::Create();
  EXPECT_EQ(counter->width, 100.0f);
  EXPECT_EQ(counter->height, 20.0f);
  counter->SetPosition({880.0f, 700.0f});
  counter->layer = 500;
  level->AddObject(counter);
  Resident();
  Resident()->busy = 1;  // three residents, one at work
  const float step = static_cast<float>(
      Game::WorkersCounter::Step(3, counter->busyImage->spriteAnimation->boxWidth));
  // Picks the counter's icons out of everything drawn by their place and small width, and gives
  // each x relative to the counter's left edge at 880.
  const auto inCounter = [&] {
    std::vector<float> xs;
    for (const auto& quad : Draws().Quads()) {
      if (quad.rect.x >= 870.0f && quad.rect.y >= 690.0f && quad.rect.width < 40.0f) xs.push_back(quad.rect.x - 880.0f);
    }
    return xs;
  };
  Step();
  const std::vector<float> xs = inCounter();
  ASSERT_EQ(xs.size(), 5u) << "three busy icons, two free ones over them";
  // The quads come resident by resident, a waiting one giving two and the busy one, last in the
  // list, one. Index 2 therefore begins the second resident and index 4 the third.
  EXPECT_FLOAT_EQ(xs[2] - xs[0], step);
  EXPECT_FLOAT_EQ(xs[4] - xs[0], 2.0f * step);

  home->residents.Clear();
  Step();
  EXPECT_TRUE(inCounter().empty()) << "nobody lives there: nothing drawn";
}

}  // namespace

TEST_F(GuiTest, TheLevelReachesTheShopTheButtonsAndTheBonusBarThroughTheHud) {
  // The same object seen through the interface the level uses, so a change made through `hud` must
  // show in `gui` and the other way round.
  Game::HudServices& hud = *gui;
  EXPECT_EQ(hud.Shop(), gui->shop.Get());
  EXPECT_EQ(hud.MenuButton(), gui->menuButton.Get());
  EXPECT_EQ(hud.DemolitionButton(), gui->demolitionButton.Get());
  EXPECT_FALSE(hud.ShopOpen());
  gui->shop->Show();
  EXPECT_TRUE(hud.ShopOpen());
  hud.HideShop();
  EXPECT_FALSE(hud.ShopOpen()) << "a press elsewhere closes it";
  gui->bonusBar->running = true;
  hud.StopBonusBar();
  EXPECT_FALSE(gui->bonusBar->running) << "the won level stops the bonuses";
}
