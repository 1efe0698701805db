// Refused clicks on the vendor's road (level 26), drawn: a press on a tangle of cave roots that
// cannot be reached yet, or on the vendor behind the tangles, shows the "no" icon over it, "no
// path" above it and the route from the main building, its dots red from the first tangle in the
// way; so too when pressed again, while the only worker is busy, and in demolition mode, whose
// cursor gives way to the "no" icon. In demolition mode a press on the druid's hut, which the
// totem's goal cannot do without, shows the "no" icon and "needed for goal" and leaves the hut
// standing; so does one on level 13's stone pit, the one source of the stone its upgrade goal asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/actors/map_object.h"
#include "game/actors/path_object.h"
#include "game/app/app_state.h"
#include "game/buildings/druid_hut.h"
#include "game/buildings/stone_factory.h"
#include "game/characters/wardens.h"
#include "game/characters/vendor.h"
#include "game/hud/gui.h"
#include "game/objects/road_obstacle.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class RefusedClickPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // The object's touch point (its rectangle's middle without a touch rectangle).
  static Point TouchPoint(const Game::MapObject& object) {
    const Game::ObjectEditor* t = object.objectTemplate;
    if (!t || t->TouchWidth == 0.0f) return {object.x + object.width / 2, object.y + object.height / 2};
    return {object.x + t->TouchX + t->TouchWidth / 2, object.y + t->TouchY + t->TouchHeight / 2};
  }
  // The pointer over the object for a step, then a press and a release there, as the level gets them.
  void PressOn(const Game::MapObject& object) {
    const Point p = TouchPoint(object);
    Game::gAppState->pointerPosition = p;  // where the demolition mode's cursor follows it
    level->OnHover(p);
    StepLevel(1);
    level->OnPress(p, 0);
    level->OnRelease(p, 0);
  }
  static int Difference(uint32_t p, uint32_t q) {
    return std::abs(Red(p) - Red(q)) + std::abs(Green(p) - Green(q)) + std::abs(Blue(p) - Blue(q));
  }
  // The share of the box's pixels that differ between the frames by more than 60.
  static double Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const Game::GameObject& box) {
    int changed = 0, n = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x, ++n) {
        changed += Difference(ArgbAt(a, x, y), ArgbAt(b, x, y)) > 60 ? 1 : 0;
      }
    }
    return n ? static_cast<double>(changed) / n : 0.0;
  }
  // The share of the box's pixels that are plainly red.
  static double RedShare(const std::vector<uint32_t>& frame, const Game::GameObject& box) {
    int red = 0, n = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x, ++n) {
        const uint32_t p = ArgbAt(frame, x, y);
        red += Red(p) > Green(p) + 60 && Red(p) > Blue(p) + 60 ? 1 : 0;
      }
    }
    return n ? static_cast<double>(red) / n : 0.0;
  }
  // The "no" icon over the object and the hint above it are drawn in the second frame, not in the
  // first.
  void ExpectIconAndHint(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                         const Game::MapObject& object, const Handle<Game::PopUpWindow>& hint) {
    ASSERT_TRUE(object.noIcon->Shown);
    EXPECT_GT(Changed(before, after, *object.noIcon), 0.2) << "the \"no\" icon";
    EXPECT_GT(RedShare(after, *object.noIcon), 0.25) << "the \"no\" icon's red, nothing drawn over it";
    ASSERT_TRUE(hint && hint->Open);
    EXPECT_GT(Changed(before, after, *hint), 0.3) << "the hint's panel";
  }
};

// A refused press on level 26, as a player makes it.
struct RefusedPress {
  const char* name;
  bool vendor;          // the vendor, else the westernmost tangle out of reach
  bool demolitionMode;  // pressed with the demolition mode on, whose cursor follows the pointer
  bool workerBusy;      // the only worker sent to the first tangle just before
  int presses;          // pressed again once the first answer has faded
};

class RefusedPressPixels : public RefusedClickPixels, public testing::WithParamInterface<RefusedPress> {};

TEST_P(RefusedPressPixels, ShowsTheNoIconNoPathAndTheRouteRedFromTheFirstTangleInTheWay) {
  if (IsSkipped()) return;
  const RefusedPress& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadLevel(26, false));
  StepLevel(30);
  std::vector<Game::RoadObstacle*> tangles = game_test::ObjectsOn<Game::RoadObstacle>(*level);
  std::sort(tangles.begin(), tangles.end(), [](auto* a, auto* b) { return a->x < b->x; });
  const auto unreachable = std::find_if(tangles.begin(), tangles.end(), [](auto* o) { return !o->reachable; });
  ASSERT_NE(unreachable, tangles.end());
  Game::RoadObstacle* tangle = *unreachable;
  Game::Vendor* vendor = First<Game::Vendor>();
  ASSERT_NE(vendor, nullptr);
  ASSERT_FALSE(vendor->reachable);
  Game::MapObject& object = c.vendor ? static_cast<Game::MapObject&>(*vendor) : *tangle;

  if (c.workerBusy) {
    ASSERT_TRUE(tangles.front()->reachable);
    PressOn(*tangles.front());
    StepLevel(30);
    ASSERT_EQ(tangles.front()->workProgress, 0.0f) << "the first tangle's work is ordered";
  }
  auto& hud = dynamic_cast<Game::GUI&>(*level->gui);
  if (c.demolitionMode) {
    hud.ToggleDemolitionMode({});
    hud.demolitionButton->Toggled = 1;
    StepLevel(60);  // the marks of the demolishable run out
  }
  for (int press = 1; press <= c.presses; ++press) {
    SCOPED_TRACE(press);
    const std::vector<uint32_t> before = LevelFrame(std::string("refused_press_") + c.name + "_before");
    PressOn(object);
    StepLevel(15);
    const std::vector<uint32_t> after = LevelFrame(std::string("refused_press_") + c.name);
    ExpectIconAndHint(before, after, object, object.noPathHint);
    EXPECT_EQ(hud.DemolitionMode(), c.demolitionMode);

    // The route: its dots drawn where they stand, green up to the first tangle, red from there on.
    const std::vector<Game::PathPoint*> dots = game_test::ObjectsOn<Game::PathPoint>(*level);
    ASSERT_GE(dots.size(), 4u) << "the route's dots";
    int drawn = 0, red = 0;
    for (const Game::PathPoint* dot : dots) {
      const uint32_t was = ArgbAt(before, static_cast<int>(dot->x), static_cast<int>(dot->y));
      const uint32_t is = ArgbAt(after, static_cast<int>(dot->x), static_cast<int>(dot->y));
      drawn += Difference(was, is) > 40 ? 1 : 0;
      red += dot->kind == 1 && Red(is) > Green(is) + 40 ? 1 : 0;
    }
    EXPECT_GE(drawn * 4, static_cast<int>(dots.size()) * 3) << drawn << " of " << dots.size() << " dots drawn";
    EXPECT_GT(red, 0) << "red dots from the tangle in the way";
    StepLevel(400);  // everything faded
  }
}

INSTANTIATE_TEST_SUITE_P(
    Level26, RefusedPressPixels,
    testing::Values(RefusedPress{"tangle", false, false, false, 1}, RefusedPress{"vendor", true, false, false, 1},
                    RefusedPress{"tangle_twice", false, false, false, 2},
                    RefusedPress{"vendor_worker_busy", true, false, true, 1},
                    RefusedPress{"tangle_demolition_mode", false, true, false, 1}),
    [](const testing::TestParamInfo<RefusedPress>& info) { return std::string(info.param.name); });

// In demolition mode a press on a building an open goal cannot do without is refused over it.
class KeptInDemolitionMode : public RefusedClickPixels {
 protected:
  void ExpectKept(Game::BuildingObject& building, const std::string& name) {
    auto& hud = dynamic_cast<Game::GUI&>(*level->gui);
    hud.ToggleDemolitionMode({});
    hud.demolitionButton->Toggled = 1;
    StepLevel(60);  // the marks of the demolishable run out
    const std::vector<uint32_t> before = LevelFrame("demolition_" + name + "_before");
    PressOn(building);
    StepLevel(15);
    const std::vector<uint32_t> after = LevelFrame("demolition_" + name + "_kept");
    ExpectIconAndHint(before, after, building, building.keptStandingHint);
    EXPECT_EQ(building.demolishing, 0);
    EXPECT_LT(building.workProgress, 0.0f);
    EXPECT_TRUE(hud.DemolitionMode());
  }
};

TEST_F(KeptInDemolitionMode, TheDruidHutTheTotemNeeds) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(26, false));
  StepLevel(30);
  Game::DruidHut* hut = First<Game::DruidHut>();
  ASSERT_NE(hut, nullptr);
  ExpectKept(*hut, "26_druid_hut");
}

// Level 13's stone pit, opened by the miner: the one source of the stone the house's upgrade asks.
TEST_F(KeptInDemolitionMode, TheStonePitTheUpgradeNeeds) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(13, false));
  StepLevel(30);
  First<Game::WinterMiner>()->speechNumber = 3;
  Game::StoneFactory* pit = First<Game::StoneFactory>();
  ASSERT_NE(pit, nullptr);
  pit->heldUnusable = 0;
  StepLevel(2);
  ExpectKept(*pit, "13_stone_pit");
}

}  // namespace
