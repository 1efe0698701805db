// The tips about map objects and bonuses: a Click tip answered by the object's job (a fishing net
// clicked through the level's own input, a lot opening the shop), a felled tree's tip dropped, the
// mouse-over count, a lot's tip handed to its building, a repair tip on a repaired building, a
// stock trigger and its delay, the balloon below a target at the top, a wait-object tip whose zone
// finds its target later, and the bonus tip's wait, click and ready effect.

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/buildings/build_place.h"
#include "game/buildings/start_buildings.h"
#include "game/buildings/fishing_net.h"
#include "game/effects/particles_object.h"
#include "game/hud/bonus.h"
#include "game/hud/bonus_bar.h"
#include "game/hud/bonus_kinds.h"
#include "game/hud/bonus_tutorial.h"
#include "game/hud/gui.h"
#include "game/hud/map_object_tutorial.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_dialog.h"
#include "game/hud/shop_tutorial.h"
#include "game/hud/tutorial_hud_tips.h"
#include "game/hud/tutorial_manager.h"
#include "game/hud/tutorial_zone.h"
#include "game/level/level.h"
#include "game/objects/tree.h"
#include "tests/game/buildings/build_place_level.h"
#include "tests/game/objects/bare_tree.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using Game::MapObjectTutorial;
using Game::TutorialManager;
using MetadataNative::TipKind;
using MetadataNative::TriggerKind;

// The current player, with tips on.
void AddPlayer() {
  // The player goes into the list and becomes the current one as well. gGame must exist by then,
  // so this is called after the fixture has booted the game.
  const Handle<Game::Player> player = Game::Player::Create();
  player->name = WString(u"Ann");
  player->showTips = true;
  Game::gGame->players.Append(player);
  Game::gGame->currentPlayer = player;
}

// The level's own tutorial goes; a manager without tips takes its place.
TutorialManager* FreshManager(Game::Level& level) {
  // The old manager is stopped before it leaves the level. The cast gives null when the level has
  // no manager of this type, and then there is nothing to stop.
  if (auto* own = dynamic_cast<TutorialManager*>(level.tutorial.Get())) own->Stop();
  level.RemoveObject(level.tutorial);
  const Handle<TutorialManager> made = TutorialManager::Create();
  level.AddObject(made);
  level.tutorial = made;
  // The level's own tip rows go too, so a later Start works from what AddTip appends. Tests can
  // then count pendingTips exactly.
  MetadataNative::gMetadata->Level.Tutorial.Clear();
  // The halt flag belongs to the level and not to the manager, so it is cleared here whatever the
  // removed tutorial left in it.
  level.halted = false;
  // The raw pointer outlives the local handle because level.tutorial holds the manager. It is
  // valid until that handle is replaced.
  return made.Get();
}

// Appends a tip to the level's metadata and returns the stored row, so that a test can still set
// Trigger, WaitObject or IsMouseOver on it. The tests do this before manager->Start(). For shop
// tips the zone argument carries the tab index or the card number instead of a zone's id.
MetadataNative::TutorialTip& AddTip(TipKind type, int32_t zone, float delay = 0.0f) {
  auto tip = std::make_unique<MetadataNative::TutorialTip>();
  tip->Text = "tutorial_goals";
  tip->Type = type;
  tip->ZoneID = zone;
  tip->Delay = delay;
  return MetadataNative::gMetadata->Level.Tutorial.Append(std::move(tip));
}

// A zone with the id over the object's middle.
void ZoneOver(Game::Level& level, const Game::GameObject& object, int32_t id) {
  // The zone is placed by its corner, so half its size is taken off the object's middle. For an
  // object at x 600 and 40 wide the middle is 620, and the zone starts at 620 - kSize / 2.
  const Handle<Game::TutorialZone> zone = ::Create<Game::TutorialZone>(nullptr);
  zone->zoneId = id;
  zone->x = object.x + object.width / 2.0f - Game::TutorialZone::kSize / 2.0f;
  zone->y = object.y + object.height / 2.0f - Game::TutorialZone::kSize / 2.0f;
  level.AddObject(zone);
}

// A map object that counts its presses and whose job a release orders.
class Chore final : public Game::MapObject {
 public:
  // A press is counted but orders nothing, so a test can tell which of the two events reached the
  // object.
  void OnPress(const Point&, int32_t) override { ++presses; }
  // Zero progress stands for an ordered job. Before that the value is negative, which is what the
  // mouse-over test checks.
  void OnRelease(const Point&, int32_t) override { workProgress = 0.0f; }
  // The empty step leaves workProgress to OnRelease.
  void Update(float) override {}
  void Draw(QuadBatcher&) override {}
  int presses = 0;
};

// A level with lots whose own tutorial has been swapped for an empty manager. A test places its
// objects and zones, adds tips, calls manager->Start() and then ticks. One tick is about 0.017 s,
// so 60 ticks make 1.02 s.
class MapTipTest : public lots_test::LotLevel {
 protected:
  // A fatal failure in the base SetUp ends this one too, because the lines below already use the
  // level.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LotLevel::SetUp());
    AddPlayer();
    Tick(2);  // the level has started its own tutorial
    // The swap comes after the ticks. Done earlier, the level would still start its own tutorial
    // over the test's manager.
    manager = FreshManager(*level);
  }

  // Puts a reachable object of type T on the level and returns a reference to it. The level's
  // handle keeps the object alive after the local one is gone.
  template <class T = Chore>
  T& Place(float x, float y, float w = 40.0f, float h = 40.0f) {
    Handle<T> made;
    // A tree needs an editor template, which is stored in the fixture's list so that it outlives
    // this call. Other types are created directly.
    if constexpr (std::is_same_v<T, Game::Tree>) {
      templates.push_back(std::make_unique<Game::TreeEditor>());
      made = objects_test::MakeBareTree(*level, static_cast<Game::TreeEditor&>(*templates.back()));
    } else {
      made = ::Create<T>();
    }
    // Place and size are set before AddObject, so the object never stands on the level at its
    // default position.
    made->x = x;
    made->y = y;
    made->width = w;
    made->height = h;
    made->reachable = 1;
    level->AddObject(made);
    return *made;
  }
  // Null means either no current tip or a tip of another type. Tests that care about the
  // difference look at manager->currentItem as well.
  MapObjectTutorial* Item() const { return dynamic_cast<MapObjectTutorial*>(manager->currentItem.Get()); }
  bool Shown() const { return manager->IsItemShown(); }

  // Not owned: the level's handle keeps the manager alive.
  TutorialManager* manager = nullptr;
};

// ---- Ending.

TEST_F(MapTipTest, AFelledTreesTipIsDroppedBeforeItShowsAndTheNextOneFollows) {
  Game::Tree& tree = Place<Game::Tree>(600.0f, 400.0f);
  // Felled before Start. The item is still made and anchored to the tree, and it is the following
  // steps that drop it.
  tree.standing = 0;
  ZoneOver(*level, tree, 3);
  AddTip(TipKind::Click, 3);
  AddTip(TipKind::Goals, 0);
  manager->Start();
  ASSERT_NE(Item(), nullptr);
  EXPECT_EQ(Item()->anchor.Get(), &tree);
  Tick(3);
  // The current tip stays in pendingTips, so the one left of the two is the goals tip now being
  // current.
  EXPECT_EQ(manager->pendingTips.Count(), 1) << "the tree's tip went";
  EXPECT_EQ(Item(), nullptr) << "the goals tip is current";
  EXPECT_NE(manager->currentItem, nullptr);
}

TEST_F(MapTipTest, AMouseOverTipEndsAfterASecondsRestLeavingResetsAndPressesDoNothing) {
  Chore& chore = Place(600.0f, 400.0f);
  ZoneOver(*level, chore, 3);
  // The flag turns the Click tip into one answered by resting the mouse on the object.
  AddTip(TipKind::Click, 3).IsMouseOver = true;
  manager->Start();
  Tick(3);
  ASSERT_TRUE(Shown());
  MapObjectTutorial& item = *Item();
  // Hovering is set by hand in both places that record it: the object's own flag and the level's
  // hovered object.
  chore.isHovered = 1;
  level->hoveredObject = Handle<Game::GameObject>::FromIndexCounted(chore.selfIndex);
  manager->OnPress({}, 0);
  manager->OnRelease({}, 0);
  EXPECT_EQ(chore.presses, 0);
  EXPECT_LT(chore.workProgress, 0.0f) << "the release did not reach it";
  EXPECT_TRUE(item.open);
  Tick(30);  // half a second
  // Only the object's flag is cleared while level->hoveredObject stays set, so the count follows
  // isHovered.
  chore.isHovered = 0;
  Tick();
  EXPECT_EQ(item.hoverTime, 0.0f) << "leaving starts the count again";
  chore.isHovered = 1;
  // The count starts again from 0: 50 ticks give 0.85 s, and the 10 after them bring it to 1.02 s,
  // just past the second needed.
  Tick(50);
  EXPECT_TRUE(Shown()) << "0.85 s of rest";
  Tick(10);
  EXPECT_FALSE(Shown()) << "a second of rest answers the tip";
  // The level gives up the handle set by hand before the fixture is taken down.
  level->hoveredObject = nullptr;
}

TEST_F(MapTipTest, AClickTipOnAFreeLotEndsWhenThePressOpensTheShopAndKeepsTheLotsArrowOff) {
  const Handle<Game::BuildPlace> lot = Lot({.x = 600, .y = 420});
  lot->reachable = 1;
  ZoneOver(*level, *lot, 3);
  AddTip(TipKind::Click, 3);
  manager->Start();
  Tick(3);
  ASSERT_TRUE(Shown());
  // The arrow is switched on by hand, so that the next tick has something to turn off. Active and
  // Alpha are both 0 after that single tick, which means the arrow does not fade out.
  lot->arrow->ShowAt(lot->ArrowPoint(), 0.0f);
  Tick();
  EXPECT_EQ(lot->arrow->Active, 0);
  EXPECT_EQ(lot->arrow->Alpha, 0.0f);
  level->hoveredObject = lot;
  // Set again right before the press, so that the ticks in between have no say in whether the lot
  // can be used.
  lot->reachable = 1;
  // The press alone is enough here. A lot acts on it, while Chore acts on the release.
  manager->OnPress({}, 0);
  EXPECT_TRUE(gui->ShopOpen());
  Tick();
  EXPECT_FALSE(Shown());
  // The manager may have removed the tip already or may only have noted that it has to move on.
  // Both count as ended.
  EXPECT_TRUE(manager->pendingTips.IsEmpty() || manager->advancePending);
  level->hoveredObject = nullptr;
}

// ---- Whether it shows.

TEST_F(MapTipTest, ATipOnALotWithABuildingMovesToTheIdleBuildingOnIt) {
  // Registered before the lot is made, because the lot creates its building at once: CreatedFor
  // already has one entry right after Lot returns.
  ASSERT_TRUE(Game::RegisterStartBuilding(1, 26, &lots_test::MakeTestBuilding, "test building"));
  const Handle<Game::BuildPlace> lot = Lot({.x = 600, .y = 420, .building = 3});
  ASSERT_FALSE(lot->free);
  ASSERT_EQ(lots_test::CreatedFor().size(), 1u);
  Game::BuildingObject* building = nullptr;
  // Lot returns the lot and not the building, so the building is found through its buildPlace
  // handle.
  for (Game::BuildingObject* b : game_test::ObjectsOn<Game::BuildingObject>(*level)) {
    if (b->buildPlace.Get() == lot.Get()) building = b;
  }
  ASSERT_NE(building, nullptr);
  building->reachable = 1;
  // The item is made for the lot and without the manager. Its anchor is read after CanShow has
  // answered, and by then it is the building.
  const Handle<Game::TutorialItem> item =
      MapObjectTutorial::Make(Game::TutorialTipData{}, Handle<Game::GameObject>(lot));
  EXPECT_TRUE(item->CanShow());
  EXPECT_EQ(item->anchor.Get(), building);
}

TEST_F(MapTipTest, ARepairTipOnABuildingRepairedMeanwhileIsDropped) {
  Game::BuildingObject& building = *Building(600.0f, 420.0f);
  // Broken before Start, so the tip has a repair to wait for.
  building.broken = 1;
  ZoneOver(*level, building, 3);
  AddTip(TipKind::Click, 3).Trigger = TriggerKind::BuildingCanRepair;
  manager->Start();
  // Stock 0 against a cost of 10 keeps the trigger from holding. Both are set before the first
  // tick, so the tip gets no chance to show.
  SetStock(Game::ResourceKind::Wood, 0);
  dynamic_cast<buildings_test::TestBuilding&>(building).row.woodCost = 10;
  Tick(3);
  EXPECT_FALSE(Shown()) << "the stock cannot pay the repair";
  // A repair that cannot be paid yet keeps the tip waiting. A repair no longer needed, as below,
  // removes it.
  EXPECT_EQ(manager->pendingTips.Count(), 1);
  building.broken = 0;  // repaired
  Tick(2);
  EXPECT_TRUE(manager->pendingTips.IsEmpty());
  EXPECT_FALSE(Shown());
}

// The delay starts when the trigger first holds and then runs on even if the stock drops again.
// The stock is checked once more when the tip is due, and a tip that is overdue shows as soon as
// the trigger holds.
TEST_F(MapTipTest, AWoodTriggerShowsAfterItsDelayOnlyWhileTheStockStillHoldsThenAtOnce) {
  Chore& chore = Place(600.0f, 400.0f);
  ZoneOver(*level, chore, 3);
  auto& tip = AddTip(TipKind::Info, 3, 0.5f);
  tip.Trigger = TriggerKind::WoodGE;
  tip.TriggerValue = 50;
  SetStock(Game::ResourceKind::Wood, 10);
  manager->Start();
  // About 1 s with 10 wood, twice the delay. This time does not count, as the trigger has not held
  // yet.
  Tick(60);
  EXPECT_FALSE(Shown()) << "10 wood";
  SetStock(Game::ResourceKind::Wood, 50);
  // 10 ticks at 50 wood are 0.17 s of the 0.5 s delay. The 40 ticks at 49 wood add 0.68 s, so the
  // delay ends during the shortage.
  Tick(10);
  SetStock(Game::ResourceKind::Wood, 49);
  Tick(40);
  EXPECT_FALSE(Shown()) << "the delay ran out while the stock was short";
  SetStock(Game::ResourceKind::Wood, 60);
  // A single tick would not be enough if the shortage had started the delay again.
  Tick();
  EXPECT_TRUE(Shown()) << "on the first update at 50 or more";
}

TEST_F(MapTipTest, ATargetAtTheTopGetsItsBalloonThirtyPixelsBelowAtOnce) {
  Chore& chore = Place(600.0f, 5.0f, 40.0f, 30.0f);
  const Handle<Game::TutorialItem> item =
      MapObjectTutorial::Make(Game::TutorialTipData{}, Handle<Game::GameObject>::FromIndexCounted(chore.selfIndex));
  // Called directly, without the manager, so the test can read where the balloon is sent.
  item->ShowPopUp(Game::TutorialItem::kCreate);
  ASSERT_NE(item->popUp, nullptr);
  // Top of the object 5, its height 30 and the gap 30 put the balloon at y 65.
  EXPECT_FLOAT_EQ(item->popUp->AnimY.target, 5.0f + 30.0f + 30.0f);
  // A progress of 1 is a finished tween, so the balloon does not slide into place.
  EXPECT_EQ(item->popUp->AnimY.progress, 1.0f) << "placed at once";
  item->RemovePopUp();
}

TEST_F(MapTipTest, AWaitObjectTipShowsOnceAnObjectComesUnderItsEmptyZone) {
  // Placed by hand and not by ZoneOver, as there is no object yet. Its corner (610, 410) falls
  // inside the 40 by 40 chore that is put at (600, 400) later.
  const Handle<Game::TutorialZone> zone = ::Create<Game::TutorialZone>(nullptr);
  zone->zoneId = 4;
  zone->x = 610.0f;
  zone->y = 410.0f;
  level->AddObject(zone);
  AddTip(TipKind::Click, 4, 0.2f).WaitObject = true;
  manager->Start();
  // 30 ticks are 0.51 s, well past the 0.2 s delay. The tip is held back by its missing target,
  // not by time.
  Tick(30);
  ASSERT_NE(Item(), nullptr);
  EXPECT_TRUE(Item()->WaitsForTarget());
  EXPECT_FALSE(Shown());
  Chore& chore = Place(600.0f, 400.0f);
  Tick();
  // Looked up again because the manager has replaced the item, so a pointer from before the tick
  // would be out of date.
  ASSERT_NE(Item(), nullptr);
  EXPECT_EQ(Item()->anchor.Get(), &chore) << "the waiting item made again for the target";
  // The replacement stands for the same tip, so the pending count does not change.
  EXPECT_EQ(manager->pendingTips.Count(), 1);
  // 20 ticks are 0.34 s, enough for the 0.2 s delay counted from the moment the target was found.
  Tick(20);
  EXPECT_TRUE(Shown()) << "after its delay";
}

// ---- Through the level's input.

class NetTipTest : public game_test::GameHarness {};

// The other tests call the manager directly. Here the mouse goes through the booted game, so the
// click has to reach both the net and the tip.
TEST_F(NetTipTest, AClickTipOnAFishingNetEndsWhenTheClickOrdersItsJobAndTheNextTipFollows) {
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Level(1)));
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  AddPlayer();
  Step(2);  // the level has started its own tutorial
  TutorialManager* manager = FreshManager(*level);
  const std::vector<Game::FishingNet*> nets = game_test::ObjectsOn<Game::FishingNet>(*level);
  ASSERT_FALSE(nets.empty());
  Game::FishingNet& net = *nets[0];
  ZoneOver(*level, net, 3);
  AddTip(TipKind::Click, 3).Trigger = TriggerKind::ObjectAvailable;
  AddTip(TipKind::Goals, 0);
  manager->Start();
  // The net has to fill up by itself before it can be clicked, hence the long limit of 900 steps.
  // All three conditions must hold in the same step.
  ASSERT_TRUE(RunUntil([&] { return net.acceptsInput && net.IsFull() && manager->IsItemShown(); }, 900,
                       "the net full and its tip shown"));
  // The touch area is given by the template as an offset from the net's position. The click goes
  // to its middle, cut to whole pixels.
  const Game::ObjectEditor& t = *net.objectTemplate;
  const int x = static_cast<int>(net.x + t.TouchX + t.TouchWidth / 2);
  const int y = static_cast<int>(net.y + t.TouchY + t.TouchHeight / 2);
  // A step passes with the pointer over the net before the click, so the level can find what is
  // under it.
  Move(x, y);
  Step();
  Click(x, y);
  EXPECT_EQ(net.workProgress, 0.0f) << "ordered";
  Step(2);
  EXPECT_EQ(manager->pendingTips.Count(), 1) << "the net's tip ended at once";
  EXPECT_NE(dynamic_cast<Game::TutorialItemGoals*>(manager->currentItem.Get()), nullptr);
}

// ---- The bonus tip.

class BonusTipTest : public MapTipTest {
 protected:
  // The first bonus of the level's bar (one of the test's own when the level has none).
  Game::Bonus& FirstBonus() {
    bar = gui->bonusBar;
    // With no bar, or an empty one, the test adds its own bar with one bonus, so bar->bonuses[0]
    // exists either way.
    if (!bar || bar->bonuses.IsEmpty()) {
      Array<Handle<Game::Bonus>> list;
      list.Append(Game::CreateBonusOfKind(Game::BonusKind::WorkSpeed));
      list[0]->timeOffset = 1.0f;
      bar = ::Create<Game::BonusBar>(std::move(list), 10.0f);
      level->AddObject(bar);
    }
    // Charge and target are both emptied. With the old target left, the bar could climb back
    // towards it. The tick after this lets the bonus take in the empty bar.
    bar->charge = bar->target = 0.0f;
    Tick();
    return *bar->bonuses[0];
  }
  void TearDown() override {
    // The fixture's handle is dropped before the base class takes the level down.
    bar = nullptr;
    MapTipTest::TearDown();
  }
  Game::BonusTutorial* BonusItem() const { return dynamic_cast<Game::BonusTutorial*>(manager->currentItem.Get()); }

  Handle<Game::BonusBar> bar;
};

TEST_F(BonusTipTest, AnAvailabilityTipWaitsForTheReadyBonusAndAClickOnItsButtonClosesIt) {
  Game::Bonus& bonus = FirstBonus();
  ZoneOver(*level, bonus, 5);
  AddTip(TipKind::Click, 5).Trigger = TriggerKind::ObjectAvailable;
  manager->Start();
  ASSERT_NE(BonusItem(), nullptr) << "the zone finds the bonus";
  ASSERT_EQ(BonusItem()->anchor.Get(), &bonus);
  Tick(10);
  EXPECT_FALSE(Shown()) << "not ready";
  // Charge and target are set to full together, so the bonus gets ready without waiting for the
  // bar to fill.
  bar->charge = bar->target = bar->fullTime;
  Tick(2);
  ASSERT_TRUE(bonus.ready);
  ASSERT_TRUE(Shown());
  Tick(60);
  EXPECT_EQ(bonus.readyEffect->layer, Game::TutorialItem::kRaisedLayer) << "above the shade";
  Game::BonusTutorial& item = *BonusItem();
  // The release is accepted with the button as the hovered object and a point 2 pixels inside its
  // corner.
  level->hoveredObject = bonus.button;
  manager->OnRelease({bonus.button->x + 2.0f, bonus.button->y + 2.0f}, 0);
  // The tip closes on the release itself, but its effect keeps the raised layer until the fade is
  // over, about half a second later.
  EXPECT_FALSE(item.open);
  level->hoveredObject = nullptr;
  Tick(30);
  EXPECT_EQ(bonus.readyEffect->layer, Game::BonusTutorial::kEffectLayer) << "back once faded";
  EXPECT_TRUE(manager->pendingTips.IsEmpty() || manager->advancePending);
}

// The bar is empty here as in the test above, but this tip has no ObjectAvailable trigger. So it
// does not wait for the bonus to get ready and simply ends.
TEST_F(BonusTipTest, ATipOverABonusAlreadyUsedEndsAtItsFirstUpdateWithoutABalloon) {
  Game::Bonus& bonus = FirstBonus();
  ZoneOver(*level, bonus, 5);
  AddTip(TipKind::Info, 5);
  manager->Start();
  // A handle of the test's own keeps the item readable after the manager has let it go.
  const Handle<Game::TutorialItem> item = manager->currentItem;
  ASSERT_NE(BonusItem(), nullptr);
  Tick(4);
  EXPECT_FALSE(item->open);
  EXPECT_EQ(item->popUp, nullptr);
  EXPECT_TRUE(manager->pendingTips.IsEmpty());
}

}  // namespace

namespace {

// ---- The shop tips.

class ShopTipTest : public MapTipTest {
 protected:
  Game::ShopDialog& Shop() { return *gui->shop; }
  // The shop opened and fully appeared.
  void OpenShop() {
    Shop().Show();
    // Waits for the opening animation to finish, for at most 200 ticks.
    TickUntil([&] { return gui->shop->Appear >= 1.0f; }, 200);
  }
  // A point on the tab's header, on the screen.
  Point OnHeader(const Game::TabItem& tab) {
    // Header positions are relative to the dialog, so the dialog's own position is added to get a
    // screen point.
    return {Shop().x + tab.headerX + tab.headerWidth / 2.0f, Shop().y + tab.headerY + 5.0f};
  }
  // Card n (from 1) of the houses page.
  Game::ShopButton& Card(int32_t n) {
    // Cards count from 1 and children from 0, so Card(2) is Children.At(1).
    return *Handle<Game::ShopButton>::DynamicCast(Shop().housesTab->Children.At(n - 1));
  }
};

// Indices 1, 2 and 3 name the three tabs in order. The values just outside that range, 0 and 4,
// both fall back to houses.
TEST_F(ShopTipTest, ATabTipPointsAtHousesResourcesOrDruidAndAtHousesForAnyOtherIndex) {
  Game::ShopDialog& shop = Shop();
  const struct {
    int32_t index;
    Game::TabItem* tab;
  } cases[] = {{0, shop.housesTab.Get()},  {1, shop.housesTab.Get()}, {2, shop.resourcesTab.Get()},
               {3, shop.druidTab.Get()},   {4, shop.housesTab.Get()}};
  for (const auto& c : cases) {
    EXPECT_EQ(Game::ShopTabTutorial::Make(Game::TutorialTipData{}, c.index)->anchor.Get(), c.tab) << c.index;
  }
  EXPECT_EQ(shop.tabControl->Children.Count(), 3) << "houses, resources, druid";
}

TEST_F(ShopTipTest, APendingTabTipShowsOnceTheShopOpensSelectsItsTabAndClosesOnItsClick) {
  AddTip(TipKind::ShopTab, 2, 0.2f);
  manager->Start();
  // The wait is about 1 s, five times the tip's delay, so only the closed shop can be holding it.
  Tick(60);
  EXPECT_FALSE(Shown()) << "held until the shop opens";
  OpenShop();
  Tick(2);
  ASSERT_TRUE(Shown()) << "its delay ran while it waited";
  Game::TutorialItem& item = *manager->currentItem;
  EXPECT_EQ(Shop().tabControl->selectedTab.Get(), Shop().housesTab.Get());
  // The tab is switched by an update that finds the visibility past 0.25, so one more tick follows
  // once the value is reached.
  TickUntil([&] { return item.visibility > 0.25f; }, 60);
  Tick();
  EXPECT_EQ(Shop().tabControl->selectedTab.Get(), Shop().resourcesTab.Get()) << "selected past a quarter";
  manager->OnRelease(OnHeader(*Shop().druidTab), 0);
  EXPECT_TRUE(item.open) << "another tab";
  manager->OnRelease(OnHeader(*Shop().resourcesTab), 0);
  EXPECT_FALSE(item.open);
  // The release closes the item at once. The ticks give it time to fade before the list is
  // checked.
  Tick(30);
  EXPECT_TRUE(manager->pendingTips.IsEmpty());
}

TEST_F(ShopTipTest, AnItemTipFadesWithTheShopAndComesBackWhenItReopens) {
  Game::ShopButton& button = Card(2);
  AddTip(TipKind::ShopItem, 2);
  OpenShop();
  manager->Start();
  ASSERT_NE(manager->currentItem, nullptr);
  EXPECT_EQ(manager->currentItem->anchor.Get(), &button);
  Tick(40);
  Game::TutorialItem& item = *manager->currentItem;
  ASSERT_TRUE(Shown());
  EXPECT_EQ(item.visibility, 1.0f);
  EXPECT_NE(item.popUp, nullptr);
  // Closing the shop hides the tip without answering it: the visibility falls to 0 while the item
  // stays open and current.
  gui->HideShop();
  Tick(30);
  EXPECT_EQ(item.visibility, 0.0f);
  EXPECT_TRUE(item.open);
  EXPECT_EQ(manager->currentItem.Get(), &item) << "still the tip";
  OpenShop();
  Tick(30);
  EXPECT_EQ(item.visibility, 1.0f);
  // The button's position is relative to the dialog, like the tab headers.
  const Point on{Shop().x + button.x + 5.0f, Shop().y + button.y + 5.0f};
  manager->OnPress(on, 0);
  EXPECT_TRUE(item.open) << "a press leaves it open";
  manager->OnRelease(on, 0);
  EXPECT_FALSE(item.open);
}

// The page has 6 buttons, so number 7 has no target. The tip is skipped with a message in the log,
// and the goals tip after it takes over.
TEST_F(ShopTipTest, AnItemNumberOutsideThePageIsPassedOverWithALogLine) {
  AddTip(TipKind::ShopItem, 7);
  AddTip(TipKind::Goals, 0);
  manager->Start();
  Tick(2);
  EXPECT_EQ(manager->pendingTips.Count(), 1);
  EXPECT_NE(dynamic_cast<Game::TutorialItemGoals*>(manager->currentItem.Get()), nullptr);
  EXPECT_THAT(LogLines(), testing::Contains(testing::HasSubstr("names button 7 of a page with 6")));
}

}  // namespace
