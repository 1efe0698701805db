// The map object's per-step update on a stand-in level whose stock and people answer as each test
// sets them: which costs it checks per class and mode, the input flags, the ring's colour, the
// hover tooltip, the removal of faded pop-ups, the progress fade, the icons and the ring in place
// and in order, and the point-out pulses.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/metadata/metadata_records.h"
#include "game/actors/building_view.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/object_selection.h"
#include "game/app/level_services.h"
#include "game/buildings/building_object.h"
#include "game/buildings/factory.h"
#include "game/gui/pop_up_window.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/object_editor.h"
#include "presentation/resource_caches.h"
#include "tests/game/actors/map_object_art.h"
#include "tests/game/gui/widget_fixture.h"
#include "tests/presentation/map_grid_fixture.h"

namespace {

using Game::CostKind;
using Game::MarkerState;

constexpr float kStep = 0.017f;

// A level whose answers the test sets: the demolition switch, and which (row, kind) pairs the stock
// pays and the people suffice for. It notes every question.
class StockLevel final : public Game::GameScreen, public Game::LevelServices {
 public:
  using Pair = std::pair<const Game::ObjectInfo*, CostKind>;

  LevelServices* AsLevel() override { return this; }
  bool GoalsMet() override { return false; }
  SoundInstance* RainSound() override { return nullptr; }
  bool DemolitionMode() override { return demolition; }
  bool CanAfford(const Game::ObjectInfo* row, CostKind kind) override {
    affordAsked.emplace_back(row, kind);
    return affords.count({row, kind}) != 0;
  }
  bool HasEnoughPeople(const Game::ObjectInfo& row, CostKind kind) override {
    peopleAsked.emplace_back(&row, kind);
    return staffed.count({&row, kind}) != 0;
  }
  // Pays for and staffs everything that is asked of `row`.
  void Grant(const Game::ObjectInfo* row) {
    for (CostKind kind : {CostKind::Work, CostKind::Demolition, CostKind::Collect, CostKind::DruidJob}) {
      affords.insert({row, kind});
      staffed.insert({row, kind});
    }
  }

  bool demolition = false;
  std::set<Pair> affords, staffed;
  std::vector<Pair> affordAsked, peopleAsked;
};

// A map object whose hover tooltip is a plain pop-up, built on -1 and on the screen; it notes the
// times it was asked with.
class Probe final : public Game::MapObject {
 public:
  void ShowHintPanel(float time) override {
    shown.push_back(time);
    if (time != -1.0f) return;
    tooltip = Game::PopUpWindow::CreateDefault();
    Game::gGame->currentScreen->AddObject(tooltip);
  }
  std::vector<float> shown;
};

// The buildings the update tells apart, with a building place they may stand on.
class Building final : public Game::BuildingObject {};
class Factory final : public Game::Factory {};
class House final : public Game::BuildingObject {
 public:
  Game::BuildingClass Class() const override { return Game::BuildingClass::House; }
};
class MainHall final : public Game::BuildingObject {
 public:
  Game::BuildingClass Class() const override { return Game::BuildingClass::MainBuilding; }
};
// A building place as the update reads it: highlighted while available and fully faded in.
class Place final : public Game::MapObject, public Game::BuildingView {
 public:
  bool IsHighlighted() const override { return available != 0 && fade == 1.0f; }
  uint8_t available = 1;
  float fade = 1.0f;
};

class MapObjectUpdateTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WritePieces("data\\images\\gui\\resource_icons",
                {{"food", 20, 16}, {"wood", 20, 16}, {"stone", 20, 16}, {"silver", 20, 16}, {"peoples", 20, 16}});
    WidgetTest::SetUp();
    Game::gEditorRegistry = &registry;  // a building's effects find their placements in it
    map_object_test::RegisterMapObjectArt();
    level = Create<StockLevel>();
    game->currentScreen = level;
    game->levelScreen = level;
  }
  void TearDown() override {
    game->levelScreen = nullptr;
    game->currentScreen = screen;
    level = nullptr;
    gMapGridCache->Clear();
    Game::gEditorRegistry = nullptr;
    WidgetTest::TearDown();
  }

  // An object of class T with `info` as its row, reachable, on the level; a building standing.
  template <class T>
  Handle<T> Make(const Game::ObjectInfo* info = nullptr) {
    Handle<T> made = Create<T>();
    if constexpr (std::is_base_of_v<Game::BuildingObject, T>) made->buildProgress = 1.0f;
    made->objectInfo = info ? info : &row;
    made->reachable = 1;
    made->x = 100.0f;
    made->y = 200.0f;
    made->width = 80.0f;
    made->height = 40.0f;
    level->AddObject(made);
    return made;
  }
  void Run(Game::MapObject& object, int steps = 1) {
    for (int i = 0; i < steps; ++i) object.Update(kStep);
  }
  // A pop-up of the object's on the level, open or closed at a given appearance.
  Handle<Game::PopUpWindow> PopUp(uint8_t open, float appear) {
    Handle<Game::PopUpWindow> popUp = Game::PopUpWindow::CreateDefault();
    popUp->Open = open;
    popUp->Appear = appear;
    level->AddObject(popUp);
    return popUp;
  }
  // The object's panel of missing resources as a refused click builds it (the update refreshes it),
  // open or closed at a given appearance.
  Handle<Game::PopUpWindow> ResourcesPanel(Game::MapObject& object, uint8_t open, float appear) {
    object.ShowResourcesPanel(-1.0f);
    object.resourcesPanel->Open = open;
    object.resourcesPanel->Appear = appear;
    return object.resourcesPanel;
  }
  bool OnLevel(const Handle<Game::PopUpWindow>& popUp) const {
    return level->objects.IndexOf(Handle<Game::GameObject>(popUp)) >= 0;
  }

  Game::ObjectInfo row, upgrade;
  Game::EditorRegistry registry;
  Handle<StockLevel> level;
};

// ---- Input and requirements.

TEST_F(MapObjectUpdateTest, InDemolitionModeTheObjectTakesThePointerWhenDemolishableElseWhenInteractive) {
  struct Case {
    bool demolition;
    uint8_t demolishable, interactive, takes;
  };
  const Case cases[] = {{false, 0, 1, 1}, {false, 1, 0, 0}, {true, 1, 0, 1}, {true, 0, 1, 0}};
  Handle<Probe> object = Make<Probe>();
  object->objectInfo = nullptr;  // input is decided even without a row
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.demolition << " " << int(c.demolishable) << int(c.interactive));
    level->demolition = c.demolition;
    object->demolishable = c.demolishable;
    object->interactive = c.interactive;
    Run(*object);
    EXPECT_EQ(object->acceptsInput, c.takes);
    EXPECT_EQ(object->highlightsOnHover, c.takes);
  }
}

TEST_F(MapObjectUpdateTest, EachClassChecksTheCostsOfItsOwnWorkInEachMode) {
  // What the update asks of the stock (CanAfford) and of the people: the row (own or upgrade) and
  // the kind; nothing asked keeps both flags at 1.
  enum class Of { None, Own, Upgrade };
  struct Ask {
    Of row;
    CostKind kind;
  };
  struct Case {
    const char* name;
    std::function<Handle<Game::MapObject>()> make;
    bool demolition;
    Ask afford, people;
  };
  const auto broken = [this] {
    Handle<Building> b = Make<Building>();
    b->broken = 1;
    b->upgradeInfo = &upgrade;  // repaired first: its own costs
    return Handle<Game::MapObject>(b);
  };
  // Built to 0.4 and left so (a construction withdrawn): its construction is its work.
  const auto unfinished = [this](auto made) {
    made->buildProgress = 0.4f;
    return Handle<Game::MapObject>(made);
  };
  const auto withUpgrade = [this](auto made) {
    made->upgradeInfo = &upgrade;
    return Handle<Game::MapObject>(made);
  };
  const auto withProduce = [this] {
    Handle<House> h = Make<House>();
    h->ownInfo.stoneProfit = 2;
    h->upgradeInfo = &upgrade;
    return Handle<Game::MapObject>(h);
  };
  const auto druid = [this] {
    Handle<Probe> p = Make<Probe>();
    p->druidJob = 1;
    return Handle<Game::MapObject>(p);
  };
  const Ask none{Of::None, CostKind::Work};
  const Case cases[] = {
      {"object", [this] { return Handle<Game::MapObject>(Make<Probe>()); }, false, {Of::Own, CostKind::Work},
       {Of::Own, CostKind::Work}},
      {"object, demolition", [this] { return Handle<Game::MapObject>(Make<Probe>()); }, true,
       {Of::Own, CostKind::Demolition}, {Of::Own, CostKind::Demolition}},
      {"druid job", druid, false, {Of::Own, CostKind::Work}, {Of::Own, CostKind::DruidJob}},
      {"druid job, demolition", druid, true, {Of::Own, CostKind::Demolition}, {Of::Own, CostKind::DruidJob}},
      {"building", [this] { return Handle<Game::MapObject>(Make<Building>()); }, false, none, none},
      {"building, demolition", [this] { return Handle<Game::MapObject>(Make<Building>()); }, true,
       {Of::Own, CostKind::Demolition}, {Of::Own, CostKind::Demolition}},
      {"broken building with an upgrade", broken, false, {Of::Own, CostKind::Work}, {Of::Own, CostKind::Work}},
      {"broken building, demolition", broken, true, {Of::Own, CostKind::Demolition}, {Of::Own, CostKind::Demolition}},
      {"main building with an upgrade", [&] { return withUpgrade(Make<MainHall>()); }, false,
       {Of::Upgrade, CostKind::Work}, {Of::Upgrade, CostKind::Work}},
      {"main building fully upgraded", [this] { return Handle<Game::MapObject>(Make<MainHall>()); }, false, none,
       none},
      {"factory", [&] { return withUpgrade(Make<Factory>()); }, false, {Of::Own, CostKind::Collect},
       {Of::Own, CostKind::Collect}},
      {"house with produce", withProduce, false, {Of::Own, CostKind::Collect}, {Of::Own, CostKind::Collect}},
      {"house with an upgrade", [&] { return withUpgrade(Make<House>()); }, false, {Of::Upgrade, CostKind::Work},
       {Of::Upgrade, CostKind::Work}},
      {"house at its last level", [this] { return Handle<Game::MapObject>(Make<House>()); }, false, none, none},
      {"unfinished factory", [&] { return unfinished(Make<Factory>()); }, false, {Of::Own, CostKind::Work},
       {Of::Own, CostKind::Work}},
      {"unfinished house at its last level", [&] { return unfinished(Make<House>()); }, false,
       {Of::Own, CostKind::Work}, {Of::Own, CostKind::Work}},
      {"unfinished house, demolition", [&] { return unfinished(Make<House>()); }, true,
       {Of::Own, CostKind::Demolition}, {Of::Own, CostKind::Demolition}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->demolition = c.demolition;
    Handle<Game::MapObject> object = c.make();
    const auto pair = [&](const Ask& ask) {
      return std::vector<StockLevel::Pair>{
          {ask.row == Of::Own ? &row : &upgrade, ask.kind}};
    };
    const auto expected = [&](const Ask& ask) {
      return ask.row == Of::None ? std::vector<StockLevel::Pair>{} : pair(ask);
    };
    // Refused: both flags follow the answers (1 when nothing is asked).
    level->affords.clear();
    level->staffed.clear();
    level->affordAsked.clear();
    level->peopleAsked.clear();
    Run(*object);
    EXPECT_EQ(level->affordAsked, expected(c.afford));
    EXPECT_EQ(level->peopleAsked, expected(c.people));
    EXPECT_EQ(object->affordable, c.afford.row == Of::None ? 1 : 0);
    EXPECT_EQ(object->enoughPeople, c.people.row == Of::None ? 1 : 0);
    EXPECT_EQ(object->upgradeAffordable, 1);
    // Granted.
    level->Grant(&row);
    level->Grant(&upgrade);
    Run(*object);
    EXPECT_EQ(object->affordable, 1);
    EXPECT_EQ(object->enoughPeople, 1);
    level->RemoveObject(object);
  }
}

// ---- The ring.

TEST_F(MapObjectUpdateTest, TheRingTellsWhetherTheWorkCanBeOrderedNow) {
  struct Case {
    const char* name;
    std::function<Handle<Game::MapObject>()> make;
    bool demolition, affords, staffed;
    MarkerState state;
  };
  const auto object = [this](std::function<void(Game::MapObject&)> set = {}) {
    return [this, set] {
      Handle<Game::MapObject> o = Make<Probe>();
      if (set) set(*o);
      return o;
    };
  };
  const auto onPlace = [this](uint8_t available, float fade) {
    return [this, available, fade] {
      Handle<Place> place = Make<Place>();
      place->available = available;
      place->fade = fade;
      Handle<Factory> factory = Make<Factory>();
      factory->buildPlace = place;
      factory->usable = 1;
      return Handle<Game::MapObject>(factory);
    };
  };
  const auto house = [this](bool broken) {
    return [this, broken] {
      Handle<House> h = Make<House>();
      h->broken = broken ? 1 : 0;
      return Handle<Game::MapObject>(h);
    };
  };
  const Case cases[] = {
      {"ready", object(), false, true, true, MarkerState::Available},
      {"unreachable", object([](auto& o) { o.reachable = 0; }), false, true, true, MarkerState::Unavailable},
      {"unusable", object([](auto& o) { o.usable = 0; }), false, true, true, MarkerState::Unavailable},
      {"quest not passed", object([](auto& o) { o.questPassed = 0; }), false, true, true, MarkerState::Blocked},
      {"unaffordable", object(), false, false, true, MarkerState::Blocked},
      {"too few people", object(), false, true, false, MarkerState::NoWorkers},
      {"unaffordable and too few", object(), false, false, false, MarkerState::Blocked},
      {"ordered though unreachable", object([](auto& o) { o.reachable = 0, o.workProgress = 0.0f; }), false,
       false, false, MarkerState::Available},
      {"running", object([](auto& o) { o.workProgress = 0.5f; }), false, false, false, MarkerState::Available},
      {"main building fully upgraded", [this] { return Handle<Game::MapObject>(Make<MainHall>()); }, false, false,
       false, MarkerState::Blocked},
      {"house at its last level", house(false), false, false, false, MarkerState::Blocked},
      {"broken house at its last level", house(true), false, true, true, MarkerState::Available},
      {"house at its last level with produce",
       [this] {
         Handle<House> h = Make<House>();
         h->ownInfo.foodProfit = 1;
         return Handle<Game::MapObject>(h);
       },
       false, true, true, MarkerState::Available},
      {"on a highlighted place", onPlace(1, 1.0f), false, true, true, MarkerState::Available},
      {"on a covered place", onPlace(0, 1.0f), false, true, true, MarkerState::Unavailable},
      {"on a place fading in", onPlace(1, 0.9f), false, true, true, MarkerState::Unavailable},
      {"demolition: ready", object(), true, true, true, MarkerState::Available},
      {"demolition: quest not passed", object([](auto& o) { o.questPassed = 0; }), true, true, true,
       MarkerState::Available},
      {"demolition: unaffordable", object(), true, false, true, MarkerState::Blocked},
      {"demolition: too few people", object(), true, true, false, MarkerState::NoWorkers},
      {"demolition: unusable", object([](auto& o) { o.usable = 0; }), true, true, true, MarkerState::Unavailable},
      {"demolition: on a covered place", onPlace(0, 1.0f), true, true, true, MarkerState::Available},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->demolition = c.demolition;
    level->affords.clear();
    level->staffed.clear();
    for (CostKind kind : {CostKind::Work, CostKind::Demolition, CostKind::Collect, CostKind::DruidJob}) {
      if (c.affords) level->affords.insert({&row, kind});
      if (c.staffed) level->staffed.insert({&row, kind});
    }
    Handle<Game::MapObject> o = c.make();
    Run(*o);
    EXPECT_EQ(o->selectionMarker->state, c.state);
  }
}

TEST_F(MapObjectUpdateTest, WithoutARowTheRingAndTheFlagsKeepWhatTheyHad) {
  Handle<Probe> object = Make<Probe>();
  object->objectInfo = nullptr;
  object->reachable = 0;
  object->selectionMarker->state = MarkerState::NoWorkers;
  object->affordable = 0;
  object->cantUseHint = PopUp(0, 0.0f);
  Run(*object);
  EXPECT_EQ(object->selectionMarker->state, MarkerState::NoWorkers);
  EXPECT_EQ(object->affordable, 0);
  EXPECT_TRUE(object->cantUseHint) << "no pop-up is removed either";
  EXPECT_TRUE(level->affordAsked.empty());
}

// ---- The tooltip and the other pop-ups.

TEST_F(MapObjectUpdateTest, HoveringAReachableIdleObjectOpensTheTooltipAndKeepsItFresh) {
  Handle<Probe> object = Make<Probe>();
  object->isHovered = 1;
  object->selectionMarker->showOnHover = 0;
  Run(*object);
  ASSERT_EQ(object->shown, std::vector<float>{-1.0f});
  ASSERT_TRUE(object->tooltip);
  EXPECT_EQ(object->tooltip->Open, 1);
  EXPECT_EQ(object->selectionMarker->showOnHover, 1);
  Run(*object);
  EXPECT_EQ(object->shown, (std::vector<float>{-1.0f, kStep}));

  // Closed but still fading out: opened again in place, not built anew.
  const Handle<Game::PopUpWindow> first = object->tooltip;
  first->Open = 0;
  first->Appear = 0.4f;
  Run(*object);
  EXPECT_EQ(object->tooltip, first);
  EXPECT_EQ(object->tooltip->Open, 1);
  EXPECT_EQ(object->shown.back(), kStep);
  // Faded out: off the screen, and a new one.
  first->Open = 0;
  first->Appear = 0.0f;
  Run(*object);
  EXPECT_FALSE(OnLevel(first));
  EXPECT_NE(object->tooltip, first);
  EXPECT_EQ(object->shown.back(), -1.0f);
}

TEST_F(MapObjectUpdateTest, NoTooltipUnlessIdleOrDoneReachableAndTakingThePointer) {
  struct Case {
    const char* name;
    std::function<void(Probe&)> set;
    bool opens;
  };
  const Case cases[] = {
      {"done", [](Probe& o) { o.workProgress = 1.0f; }, true},
      {"ordered", [](Probe& o) { o.workProgress = 0.0f; }, false},
      {"running", [](Probe& o) { o.workProgress = 0.5f; }, false},
      {"unreachable", [](Probe& o) { o.reachable = 0; }, false},
      {"not interactive", [](Probe& o) { o.interactive = 0; }, false},
      {"not hovered", [](Probe& o) { o.isHovered = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<Probe> object = Make<Probe>();
    object->isHovered = 1;
    c.set(*object);
    Run(*object);
    EXPECT_EQ(!object->shown.empty(), c.opens);
  }
  // Unreachable under the pointer: red, and no tooltip.
  Handle<Probe> far = Make<Probe>();
  far->isHovered = 1;
  far->reachable = 0;
  Run(*far);
  EXPECT_FALSE(far->tooltip);
  EXPECT_EQ(far->selectionMarker->state, MarkerState::Unavailable);
}

TEST_F(MapObjectUpdateTest, AnOpenHintOrMissingResourcesPanelHoldsTheTooltipClosed) {
  Handle<Game::PopUpWindow> Game::MapObject::*const holders[] = {
      &Game::MapObject::cantUseHint,       &Game::MapObject::noQuestPassedHint, &Game::MapObject::resourcesPanel,
      &Game::MapObject::upgradeCostsPanel, &Game::MapObject::noUpgradesPanel,   &Game::MapObject::noPathHint,
      &Game::MapObject::noWorkersHint};
  for (auto holder : holders) {
    Handle<Probe> object = Make<Probe>();
    Game::MapObject& o = *object;
    object->isHovered = 1;
    Run(*object);
    ASSERT_TRUE(object->tooltip);
    object->tooltip->Appear = 1.0f;  // shown by now
    o.*holder = holder == &Game::MapObject::resourcesPanel ? ResourcesPanel(o, 1, 1.0f) : PopUp(1, 1.0f);
    Run(*object);
    EXPECT_EQ(object->tooltip->Open, 0);
    EXPECT_EQ(object->shown.size(), 1u) << "not refreshed";
    (o.*holder)->Open = 0;  // its time is up: the tooltip comes back while it fades
    Run(*object);
    EXPECT_EQ(object->tooltip->Open, 1);
    EXPECT_EQ(object->shown.back(), kStep);
  }
}

TEST_F(MapObjectUpdateTest, AClosedPopUpGoesOnceFadedOutAndAHintAtOnceWhenItsReasonIsGone) {
  struct Case {
    const char* name;
    Handle<Game::PopUpWindow> Game::MapObject::*member;
    uint8_t Game::MapObject::*reason;  // null: no reason of its own
  };
  const Case cases[] = {
      {"cant use that", &Game::MapObject::cantUseHint, &Game::MapObject::usable},
      {"no path", &Game::MapObject::noPathHint, nullptr},  // reachable is a GameObject byte: below
      {"no workers", &Game::MapObject::noWorkersHint, &Game::MapObject::enoughPeople},
      {"no quest passed", &Game::MapObject::noQuestPassedHint, &Game::MapObject::questPassed},
      {"tooltip", &Game::MapObject::tooltip, nullptr},
      {"resources", &Game::MapObject::resourcesPanel, nullptr},
      {"upgrade costs", &Game::MapObject::upgradeCostsPanel, nullptr},
      {"cost and profit", &Game::MapObject::costProfitPanel, nullptr},
      {"work resources", &Game::MapObject::workResourcesPanel, nullptr},
      {"no upgrades", &Game::MapObject::noUpgradesPanel, nullptr},
  };
  for (CostKind kind : {CostKind::Work, CostKind::DruidJob}) level->staffed.insert({&row, kind});  // no "no workers"
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<Probe> object = Make<Probe>();
    Game::MapObject& o = *object;
    const bool noPath = c.member == &Game::MapObject::noPathHint;
    const bool hasReason = c.reason || noPath;
    // Open: stays.
    o.*c.member = c.member == &Game::MapObject::resourcesPanel ? ResourcesPanel(o, 1, 1.0f) : PopUp(1, 1.0f);
    Run(*object);
    ASSERT_TRUE(o.*c.member);
    // Closed and fading with its reason still there: stays.
    (o.*c.member)->Open = 0;
    (o.*c.member)->Appear = 0.5f;
    if (c.reason) o.*c.reason = 0;
    if (noPath) object->reachable = 0;
    const bool keepsFlag = c.member == &Game::MapObject::noWorkersHint;  // the update recomputes it
    if (!keepsFlag) {
      Run(*object);
      ASSERT_TRUE(o.*c.member);
    }
    // The reason gone: removed without waiting for the fade; else only once faded out.
    if (c.reason) o.*c.reason = 1;
    if (noPath) object->reachable = 1;
    const Handle<Game::PopUpWindow> popUp = o.*c.member;
    Run(*object);
    EXPECT_EQ(!(o.*c.member), hasReason);
    EXPECT_EQ(OnLevel(popUp), !hasReason);
    popUp->Appear = 0.0f;
    Run(*object);
    EXPECT_FALSE(o.*c.member);
    EXPECT_FALSE(OnLevel(popUp));
  }
}

TEST_F(MapObjectUpdateTest, AMissingResourcesPanelClosesOnceTheStockPays) {
  Handle<Probe> object = Make<Probe>();
  row.woodCost = 3;  // the stock has none
  ResourcesPanel(*object, 1, 1.0f);
  object->upgradeCostsPanel = PopUp(1, 1.0f);
  Run(*object);
  EXPECT_EQ(object->resourcesPanel->Open, 1) << "still short";
  EXPECT_EQ(object->upgradeCostsPanel->Open, 0) << "the upgrade check always passes here";
  level->Grant(&row);
  Run(*object);
  EXPECT_EQ(object->resourcesPanel->Open, 0);

  level->demolition = true;  // the demolition panel, on a demolishable object only
  for (uint8_t demolishable : {0, 1}) {
    Handle<Probe> other = Make<Probe>();
    other->demolishable = demolishable;
    other->workResourcesPanel = PopUp(1, 1.0f);
    Run(*other);
    EXPECT_EQ(other->workResourcesPanel->Open, demolishable ? 0 : 1);
  }
}

// ---- Progress, icons and ring.

TEST_F(MapObjectUpdateTest, TheProgressDisplayFadesInInAThirdOfASecondOnceWorkIsOrdered) {
  Handle<Probe> object = Make<Probe>();
  object->workProgress = 0.0f;
  Run(*object, 19);  // 19 x 0.051 = 0.969
  EXPECT_LT(object->ringAlpha, 1.0f);
  Run(*object);
  EXPECT_EQ(object->ringAlpha, 1.0f);
  object->workProgress = -1.0f;
  Run(*object, 20);
  EXPECT_EQ(object->ringAlpha, 0.0f);
}

TEST_F(MapObjectUpdateTest, TheYesIconGoesOnceTheWorkHasStartedAndItsFadeInHasEnded) {
  Handle<Probe> object = Make<Probe>();
  object->ResetPanels();  // ordered: the icon fades in
  object->workProgress = 0.0f;
  Game::InfoIcon& yes = *object->yesIcon;
  yes.Update(kStep);
  Run(*object);
  EXPECT_EQ(yes.Shown, 1) << "still ordered";
  object->workProgress = 0.25f;
  Run(*object);
  EXPECT_EQ(yes.Shown, 1) << "still fading in";
  while (yes.Fading) yes.Update(kStep);
  Run(*object);
  EXPECT_EQ(yes.Shown, 0);

  // The "no" icon stays while a panel explains it.
  object->noIcon->Show(-1.0f);
  object->noPathHint = PopUp(1, 1.0f);
  Run(*object);
  EXPECT_EQ(object->noIcon->Shown, 1);
  object->noPathHint->Open = 0;
  Run(*object);
  EXPECT_EQ(object->noIcon->Shown, 0);
}

TEST_F(MapObjectUpdateTest, TheIconsStandCentredOnTheHotSpotInFrontAndTheRingInFrontOrBehind) {
  Game::ObjectEditor t;
  t.HotSpotX = 0.5f;
  t.HotSpotY = 1.0f;
  Handle<Probe> object = Make<Probe>();
  // The icons' pictures are 32 x 16 boxes at (0, 0).
  Run(*object);
  EXPECT_EQ(object->yesIcon->x, 100.0f - 16.0f) << "without a template the hot spot is the position";
  EXPECT_EQ(object->yesIcon->y, 200.0f - 8.0f);
  object->objectTemplate = &t;
  for (bool overlap : {false, true}) {
    SCOPED_TRACE(overlap);
    t.SelectionOverlap = overlap;
    Run(*object, 2);  // the order follows the place the icons took on the step before
    for (const Handle<Game::InfoIcon>& icon : {object->yesIcon, object->noIcon}) {
      EXPECT_EQ(icon->x, 140.0f - 16.0f);
      EXPECT_EQ(icon->y, 240.0f - 8.0f);
      EXPECT_FLOAT_EQ(icon->DrawOrderKey(), object->DrawOrderKey() + 1.0f);
    }
    EXPECT_FLOAT_EQ(object->selectionMarker->DrawOrderKey(), object->DrawOrderKey() + (overlap ? 1.0f : -1.0f));
  }
  object->objectTemplate = nullptr;
}

TEST_F(MapObjectUpdateTest, TheRingShowsOnHoverAgainOnceTheWorkIsIdleOrDone) {
  Handle<Probe> object = Make<Probe>();
  for (float progress : {0.0f, 0.5f, 1.0f, -1.0f}) {
    SCOPED_TRACE(progress);
    object->workProgress = progress;
    object->selectionMarker->suppressed = 1;
    Run(*object);
    EXPECT_EQ(object->selectionMarker->suppressed, progress >= 0.0f && progress < 1.0f ? 1 : 0);
  }
}

// ---- Pointing out.

class PointOutTest : public MapObjectUpdateTest {
 protected:
  // Steps the object; the values its channel showed after each step.
  std::vector<float> Trace(Game::MapObject& object, int steps, float Game::GameObject::*glow) {
    std::vector<float> seen;
    for (int i = 0; i < steps; ++i) {
      Run(object);
      seen.push_back(object.*glow);
    }
    return seen;
  }

  MetadataNative::LevelMap mapRecord;  // outlives the level's map
};

TEST_F(PointOutTest, PointingOutGlowsWhiteUpAndDownTwiceAThirdOfASecondEachWayThenRests) {
  Handle<Probe> object = Make<Probe>();
  object->objectInfo = nullptr;  // the pulses run without a row
  object->PointOut(0);
  EXPECT_EQ(object->pulse1, 0.0f);
  const std::vector<float> seen = Trace(*object, 81, &Game::GameObject::highlight);
  // 3 per second at 17 ms: 0.051 a step, at 1 on the 20th step, at 0 on the 40th, twice; -1 on
  // the 80th (4/3 s and a little).
  EXPECT_LT(seen[18], 1.0f);
  EXPECT_EQ(seen[19], 1.0f);
  EXPECT_GT(seen[38], 0.0f);
  EXPECT_EQ(seen[39], 0.0f);
  EXPECT_EQ(seen[59], 1.0f);
  EXPECT_GT(seen[78], 0.0f);
  EXPECT_EQ(seen[79], -1.0f);
  EXPECT_EQ(object->pulse1, -1.0f);
  EXPECT_EQ(object->pulse1Count, 2);
  EXPECT_EQ(object->tint, 0.0f) << "the red channel stays at rest";
}

TEST_F(PointOutTest, PointingOutAgainWhileAPulseRisesOnlyCountsAfresh) {
  Handle<Probe> object = Make<Probe>();
  object->PointOut(0);
  Run(*object, 45);  // rising in the second pulse
  const float before = object->pulse1;
  object->PointOut(0);
  EXPECT_EQ(object->pulse1, before) << "no restart";
  EXPECT_EQ(object->pulse1Rising, 1);
  EXPECT_EQ(object->pulse1Count, 0);
  const std::vector<float> seen = Trace(*object, 80, &Game::GameObject::highlight);
  // This pulse ends on step 80 of the whole, and one more follows it: rest on step 120.
  EXPECT_EQ(seen[34], 0.0f);
  EXPECT_EQ(seen[54], 1.0f);
  EXPECT_GT(seen[73], 0.0f);
  EXPECT_EQ(seen[74], -1.0f);
}

TEST_F(PointOutTest, OfTwoChannelsEachRunsOnlyInStepsWhereTheOtherIsAtZeroOrBelow) {
  Handle<Probe> object = Make<Probe>();
  object->PointOut(0);
  object->PointOut(1);
  int steps = 0, whiteSteps = 0, redSteps = 0;
  std::vector<int> turns;  // the steps on which a channel took over from the other
  char last = 0;
  while ((object->pulse1 >= 0.0f || object->pulse2 >= 0.0f) && steps < 400) {
    const float white = object->pulse1, red = object->pulse2;
    Run(*object);
    ++steps;
    if (object->pulse1 != white) {
      ++whiteSteps;
      EXPECT_LE(red, 0.0f) << steps;
      if (last != 'W') turns.push_back(steps);
      last = 'W';
    }
    if (object->pulse2 != red) {
      ++redSteps;
      EXPECT_LE(object->pulse1, 0.0f) << "as the white channel left it, on step " << steps;
      if (last != 'R') turns.push_back(steps);
      last = 'R';
    }
  }
  // They take turns in the gaps between pulses: the white's first pulse (steps 1-40), the red's
  // first (40-79), the white's second (80-119), the red's second (119-158).
  EXPECT_EQ(steps, 158);
  EXPECT_EQ(whiteSteps, 80);
  EXPECT_EQ(redSteps, 80);
  EXPECT_EQ(turns, (std::vector<int>{1, 40, 80, 119}));
  EXPECT_EQ(object->highlight, -1.0f);
  EXPECT_EQ(object->tint, -1.0f);
}

TEST_F(PointOutTest, PointingOutOnOneChannelEndsTheOtherChannelsPulsesOnTheMapsBlockers) {
  gMapGridCache->Insert(String("data\\images\\levels\\level_92.map"), map_grid_test::GridFromRows({}));
  Game::InstallLevelMap(*level, Game::LevelMap::Create("Data\\images\\levels\\level_92.map", mapRecord));
  Handle<Probe> blocker = Make<Probe>();
  Handle<Probe> other = Make<Probe>();
  level->levelMap->blockers.Append(blocker);
  blocker->PointOut(1);
  Run(*blocker, 5);
  EXPECT_FLOAT_EQ(blocker->pulse2, 5 * 0.051f);
  other->PointOut(0);  // on the white channel: the red on the blockers falls and stops
  EXPECT_EQ(blocker->pulse2Count, 99);
  EXPECT_EQ(blocker->pulse2Rising, 0);
  Run(*blocker, 6);
  EXPECT_EQ(blocker->pulse2, -1.0f);
  EXPECT_EQ(other->pulse1, 0.0f);
  EXPECT_EQ(other->pulse1Rising, 1);
}

}  // namespace
