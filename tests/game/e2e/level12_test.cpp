// Level 12, the misty forest clearing, end to end on the sample: its row, briefing and layout as
// the game loads them, its fog and its rising mist; the druid lighting the nature totem, whose
// sparks run along the hidden road into the glade, whose wisps move on to the water totem there,
// and which reveals the secret chest; the druid digging up the magic crystal for the time panel's
// bonus; and a short script that wins it with three stars: it clicks the treasure chest, a worker
// opens it, each reward that jumps out is clicked as it lands, and the druid lights both totems.
// What the win leaves is read back from "players.xml".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/gfx_recording.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/buildings/druid_hut.h"
#include "game/effects/edit_particles_object.h"
#include "game/effects/shadow_map.h"
#include "game/frontend/briefing_screen.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "game/objects/treasure.h"
#include "game/objects/spider_obstacle.h"
#include "game/objects/super_spider.h"
#include "game/objects/super_spider_nest.h"
#include "game/actors/worker.h"
#include "presentation/map_grid.h"
#include "game/objects/hidden_object.h"
#include "game/objects/time_artefact.h"
#include "game/objects/totem.h"
#include "game/objects/treasure_chest.h"
#include "game/objects/wisps.h"
#include "game/effects/spline_effect.h"
#include "game/hud/time_panel.h"
#include "game/actors/level_map.h"
#include "presentation/material.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/support/test_support.h"

namespace {

using game_test::BootTo;
using game_test::SampleKit;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int32_t kLevel = 12;
// The game's own function turns the level number into an index into the profile's saved levels, so
// the test that wins the level can look up the stored rating without assuming that slot and level
// number agree.
constexpr int32_t kSlot = Game::LevelSlotForLevel(kLevel);
// One normal-mode profile, current, with level 12 open.
constexpr const char* kPlayers =
    "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">"
    "<normalstats expirience=\"0\" level_rating_0=\"3\" level_rating_14=\"0\"/></player></players>";

// Adds to the campaign player what these tests share: a boot from their own profile straight into
// the level, a lookup of a totem by its placement order, and a click aimed at a fraction of an
// object's rectangle.
class Level12Test : public campaign::CampaignPlayer {
 protected:
  // Writes the profile before booting, so that start-up finds it in place. The cast gives null
  // when the current level screen is of another type. A fatal gtest assertion can't be used in a
  // function that returns a value, so this one only records the failure, and each caller has to
  // assert that the result is not null before using it.
  Game::Level* BootLevel() {
    PutUserFile(Game::kPlayersFileName, kPlayers);
    Boot(SampleKit::FullSample(), BootTo::Level(kLevel));
    auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
    EXPECT_NE(level, nullptr);
    return level;
  }
  // Looked up anew on each call instead of being kept, so a test that boots twice doesn't hold on
  // to the device of its first run.
  static gfx::RecordingDevice& Device() { return *gfx::LastRecordingSystem()->LastDevice(); }

  // The level's totem of that placement order.
  static Game::Totem* TotemOfOrder(Game::Level& level, int32_t order) {
    for (Game::Totem* totem : game_test::ObjectsOn<Game::Totem>(level)) {
      // An object may have no placement, so the pointer is tested before its order is read.
      if (totem->placement && totem->placement->order == order) return totem;
    }
    // No totem has that order. Callers assert on the result before they use it.
    return nullptr;
  }
  // A click on the object at those fractions of its rectangle.
  void ClickOn(const Game::GameObject& object, float fx = 0.5f, float fy = 0.6f) {
    // The fractions run from the rectangle's top left corner, and the cast drops what is left of a
    // pixel. With the defaults, an object at (100, 200) that is 80 wide and 50 high is clicked at
    // (140, 230).
    const int x = static_cast<int>(object.x + object.width * fx), y = static_cast<int>(object.y + object.height * fy);
    // The move comes first, so the pointer is already at the point when the click arrives.
    Move(x, y);
    Click(x, y);
  }
};

TEST_F(Level12Test, ItsRowBriefingAndLayoutLoad) {
  // A fatal failure inside Boot would only return from Boot. The wrapper ends the test here as
  // well, before the screen is looked at.
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(kLevel)));
  ASSERT_TRUE(Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen));
  const Game::LevelInfo& row = Game::gGame->levelsInfo.At(Game::BriefingRow(kLevel));
  EXPECT_EQ(row.chapter, 2);
  EXPECT_EQ(row.levelNumbering, 2);
  EXPECT_EQ(row.goals[static_cast<int32_t>(Game::GoalKind::Silver)].target, 3);
  // Checks only that the key resolves to something other than itself, so the briefing can be
  // reworded without touching the test.
  EXPECT_NE(Game::gGame->stringsInfo.GetText("briefing level 12"), u"briefing level 12");
  for (int32_t filler = 4; filler < kLevel; ++filler) {
    const Game::LevelInfo& before = Game::gGame->levelsInfo.At(Game::BriefingRow(filler));
    // Ten levels make a chapter, by integer division: level 10 gives 9 / 10 + 1 = 1 and level 11
    // gives 10 / 10 + 1 = 2. Level 12 falls in chapter 2 by the same sum, as expected above.
    EXPECT_EQ(before.chapter, (filler - 1) / 10 + 1) << filler;
    EXPECT_GE(before.levelNumbering, 1) << filler;
  }
  EXPECT_THAT(LogErrors(), IsEmpty()) << "the briefing has its picture";
  // Closes the briefing run, because BootLevel below starts the game a second time, now in the
  // level itself.
  End();

  Game::Level* level = BootLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->levelNumber, kLevel);
  std::vector<Game::TreasureChest*> chests = game_test::ObjectsOn<Game::TreasureChest>(*level);
  ASSERT_EQ(chests.size(), 2u);
  // False sorts before true, so the ordinary chest ends up at index 0 and the secret one at index
  // 1, whatever order the level lists them in.
  std::sort(chests.begin(), chests.end(), [](auto* a, auto* b) { return a->IsSecret() < b->IsSecret(); });
  EXPECT_FALSE(chests[0]->IsSecret());
  EXPECT_EQ(chests[0]->placement->treasures.Count(), 3);
  EXPECT_TRUE(chests[1]->IsSecret()) << "waiting for its totem";
  EXPECT_EQ(chests[1]->opacity, 0.0f);
  const std::vector<Game::DruidHut*> huts = game_test::ObjectsOn<Game::DruidHut>(*level);
  ASSERT_EQ(huts.size(), 1u);
  EXPECT_TRUE(huts[0]->druid) << "built at the start, its druid in it";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(Level12Test, TheFogLiesOverItAndTheMistRisesEveryFourSeconds) {
  Game::Level* level = BootLevel();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->shadowMap);
  EXPECT_EQ(level->shadowMap->mode, 1) << "fog";
  EXPECT_EQ(level->shadowMap->layer, 30);
  const std::vector<Game::EditParticlesObject*> placed = game_test::ObjectsOn<Game::EditParticlesObject>(*level);
  ASSERT_EQ(placed.size(), 1u);
  Game::EditParticlesObject& mist = *placed[0];
  EXPECT_EQ(mist.RefreshTime(), 4.0f);

  std::vector<int> starts;
  // The effect of the last item in the list stands for the newest burst of mist. An empty list
  // gives null, so the first item to appear also counts as a change.
  const ParticleEffect* newest = mist.items.IsEmpty() ? nullptr : mist.items[mist.items.Count() - 1].effect.Get();
  // 589 steps of 0.017 s are 10.01 s, long enough to hold at least two starts that are 4 s apart,
  // wherever in the cycle the loop begins.
  for (int frame = 0; frame < 589; ++frame) {  // ten seconds
    Step();
    const ParticleEffect* now = mist.items.IsEmpty() ? nullptr : mist.items[mist.items.Count() - 1].effect.Get();
    if (now != newest) starts.push_back(frame);
    newest = now;
  }
  ASSERT_GE(starts.size(), 2u);
  // The gap between two starts is measured, not the time of the first, which depends on when the
  // loop began. 4 / 0.017 is 235.3 frames, so with the tolerance of one frame a gap of 235 or 236
  // passes.
  EXPECT_NEAR(starts[1] - starts[0], 4.0f / 0.017f, 1.0f) << "a new item every 4 s";

  // Drops the calls recorded so far, so that the clears found below come from the single step that
  // follows.
  Device().ClearCalls();
  Step();
  const std::vector<std::string> clears = Device().CallsStartingWith("Clear(");
  // The alpha byte comes first: 0.55 x 255 is 140.25, cut to 140, which is 8c in hexadecimal. The
  // three ff bytes after it are the white.
  EXPECT_THAT(clears, testing::Contains(HasSubstr("8cffffff"))) << "white at (1 - 0.45) x 255";
  const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
  // Both the picture and the material must match, so another quad drawn with only one of the two
  // is not taken for the fog.
  const auto stretch = std::find_if(quads.begin(), quads.end(), [&](const game_test::DrawLog::Quad& q) {
    return q.picture == level->shadowMap->overlay.Get() && q.material == &Game::kShadowMapMaterial;
  });
  ASSERT_NE(stretch, quads.end());
  // With the width checked next, the fog spans x from -171 to 1195, so it begins left of the
  // screen's edge.
  EXPECT_EQ(stretch->rect.x, -171.0f);
  EXPECT_EQ(stretch->rect.width, 1366.0f);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(Level12Test, AWorkerOpensTheChestItsRewardsAreClickedAsTheyLandAndTheLevelIsWonWithThreeStars) {
  Game::Level* level = BootLevel();
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits =
      Game::StarLimitsOf(Game::gGame->levelsInfo.At(level->levelIndex), Game::CurrentGameMode());
  Game::TreasureChest* chest = nullptr;
  for (Game::TreasureChest* placed : game_test::ObjectsOn<Game::TreasureChest>(*level)) {
    if (!placed->IsSecret()) chest = placed;
  }
  ASSERT_NE(chest, nullptr);
  // Read before play begins, since the final check compares the stock with this starting amount
  // and not with a fixed total.
  const int32_t silver = level->StockAmount(Game::ResourceKind::Silver);
  // On the way: whether the chest was ordered opened, and how many of its rewards were clicked
  // (each leaves the active ones as it is picked up).
  bool ordered = false;
  int32_t collected = 0, activeBefore = 0;
  // Registered before PlayLevel so that it sees the steps made there. It writes to locals by
  // reference, which the checks after the win then read.
  WatchSteps([&] {
    // Latched: one step with a progress of 0 or more is enough, and whatever the value does
    // afterwards can't undo it.
    ordered = ordered || chest->workProgress >= 0.0f;
    int32_t active = 0;
    for (Game::Treasure* treasure : game_test::ObjectsOn<Game::Treasure>(*level)) active += treasure->active ? 1 : 0;
    // Only a fall in the number of active rewards counts, and a rise, when new ones become active,
    // is clamped to 0. Counts of 0, 2, 3, 2, 0 over successive steps add 1 and then 2, which makes
    // 3.
    collected += std::max(0, activeBefore - active);
    activeBefore = active;
  });
  ASSERT_TRUE(PlayLevel(kLevel, *level));
  EXPECT_EQ(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::TalkDruid)->Progress(), 2)
      << "the forest druid and the swamp druid";
  EXPECT_TRUE(ordered);
  EXPECT_EQ(chest->openProgress, 1.0f);
  EXPECT_EQ(collected, 3);
  EXPECT_EQ(level->StockAmount(Game::ResourceKind::Silver), silver + 3);
  for (const Game::GoalKind kind :
       {Game::GoalKind::Silver, Game::GoalKind::Wood, Game::GoalKind::TalkDruid, Game::GoalKind::FindFlowers,
        Game::GoalKind::TalkDruidComplete, Game::GoalKind::FindSecretPath, Game::GoalKind::ActivateTotem,
        Game::GoalKind::DriveAwaySpider, Game::GoalKind::RemoveSpiderNest}) {
    EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->IsCompleted()) << static_cast<int32_t>(kind);
  }
  EXPECT_LT(level->levelTime, limits[0]) << "three stars";

  Game::LevelCompletedDialog* dialog = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The completion manager and its dialog may not exist yet, so both are looked up again on
        // each try and a null just means waiting longer. The dialog found is left in the outer
        // variable for the star check, which needs it landed and its fanfare played.
        auto* completion = dynamic_cast<Game::LevelCompletedManager*>(level->completion.Get());
        dialog = completion ? completion->dialog.Get() : nullptr;
        return dialog && dialog->landed && dialog->fanfarePlayed;
      },
      1000, "the dialog landed and counted"));
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_THAT(LogErrors(), IsEmpty());
  const std::string players = testing_support::ReadFile(std::filesystem::path(UserFolder()) / Game::kPlayersFileName);
  Game::PlayersDocument document;
  ASSERT_TRUE(Game::ReadPlayersDocument(players.data(), players.size(), String("players.xml"), document));
  // Without a current profile there would be nothing to dereference in the next line, so this has
  // to be a fatal check.
  ASSERT_TRUE(document.current);
  EXPECT_EQ(document.current->GetCurrentStats()->levels[kSlot]->rating, 3);
}

TEST_F(Level12Test, ADruidLightsTheNatureTotemItsRoadOpensItsWispsMoveOnAndTheSecretChestShows) {
  Game::Level* level = BootLevel();
  ASSERT_NE(level, nullptr);
  Game::Totem* nature = TotemOfOrder(*level, 0);
  Game::Totem* water = TotemOfOrder(*level, 1);
  ASSERT_NE(nature, nullptr);
  ASSERT_NE(water, nullptr);
  Game::TreasureChest* secret = nullptr;
  for (Game::TreasureChest* chest : game_test::ObjectsOn<Game::TreasureChest>(*level)) {
    if (chest->IsSecret()) secret = chest;
  }
  ASSERT_NE(secret, nullptr);
  const std::vector<Game::HiddenPath*> roads = game_test::ObjectsOn<Game::HiddenPath>(*level);
  ASSERT_EQ(roads.size(), 1u);
  Game::LevelMap& map = *level->levelMap;
  // The hidden road consists of two links. Both are on the map from the start but disabled, and
  // the same two are checked again once the totem is lit.
  for (const char* link : {"totem_road", "totem_road_0"}) {
    ASSERT_TRUE(map.FindSpline(link)) << link;
    EXPECT_EQ(map.FindSpline(link)->link.enabled, 0) << link;
  }
  Step(2);
  // Read only after two steps, here and again after the road opens, to give the level time to work
  // out what can be reached.
  EXPECT_EQ(water->reachable, 0) << "the glade is cut off";
  EXPECT_EQ(nature->wisps->shown, 1);
  EXPECT_EQ(water->wisps->shown, 0);

  ClickOn(*nature);
  ASSERT_GE(nature->workProgress, 0.0f) << "a druid is sent";
  // Stops as soon as the activation leaves 0, because the sparks and the move of the wisps are
  // checked at the beginning of the cast, not after it.
  ASSERT_TRUE(RunUntil([&] { return nature->activation > 0.0f; }, 2000, "the druid casts"));
  EXPECT_EQ(game_test::ObjectsOn<Game::SecretPathApearringEffect>(*level).size(), 2u) << "sparks along both links";
  EXPECT_EQ(nature->wisps->shown, 0);
  EXPECT_EQ(water->wisps->shown, 1) << "the wisps move on to the next totem";
  ASSERT_TRUE(RunUntil([&] { return nature->activation == 1.0f; }, 600, "the totem lit"));
  // The chest is already marked as shown when the totem is fully lit, but its opacity is waited
  // for separately below, since it fades in.
  EXPECT_EQ(secret->shown, 1) << "revealed";
  EXPECT_EQ(roads[0]->showing, 1);
  for (const char* link : {"totem_road", "totem_road_0"}) EXPECT_EQ(map.FindSpline(link)->link.enabled, 1) << link;
  Step(2);
  EXPECT_EQ(water->reachable, 1) << "the hidden road leads into the glade";
  EXPECT_EQ(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::ActivateTotem)->Progress(), 1);
  ASSERT_TRUE(RunUntil([&] { return secret->opacity == 1.0f; }, 600, "the chest faded in"));

  // The second totem, over the opened road.
  Step(30);
  ClickOn(*water);
  ASSERT_GE(water->workProgress, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return water->activation == 1.0f; }, 3000, "the water totem lit"));
  // No totem follows this one, so the wisps go out here instead of moving on.
  EXPECT_EQ(water->wisps->shown, 0);
  EXPECT_EQ(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::ActivateTotem)->Progress(), 2);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(Level12Test, ADruidDigsUpTheMagicCrystalAndTheTimePanelShowsItsBonus) {
  Game::Level* level = BootLevel();
  ASSERT_NE(level, nullptr);
  const std::vector<Game::TimeArtefact*> crystals = game_test::ObjectsOn<Game::TimeArtefact>(*level);
  ASSERT_EQ(crystals.size(), 1u);
  Game::TimeArtefact& crystal = *crystals[0];
  Step(2);
  ClickOn(crystal, 0.5f, 0.5f);
  ASSERT_GE(crystal.workProgress, 0.0f) << "a druid is sent";
  ASSERT_TRUE(RunUntil([&] { return crystal.dug == 1.0f; }, 3000, "the crystal dug up"));
  // A cast to a reference throws when the timer is of another type, so no null check is needed.
  auto& panel = dynamic_cast<Game::TimePanel&>(*level->Hud()->Timer());
  // The bonus is a twentieth of the panel's full time: a full time of 300 would give 15. It is
  // read while still pending, before the panel is stepped on to run it.
  EXPECT_FLOAT_EQ(panel.pendingTimeBonus, panel.FullTime() * 0.05f);
  ASSERT_TRUE(RunUntil([&] { return panel.greenHead > 0.0f; }, 100, "the bonus runs along the panel"));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// ---- The spiders.

TEST_F(Level12Test, TheDruidDrivesTheSpidersAwayTheSuperSpiderComesBackUntilTheWorkersClearItsNest) {
  Game::Level* level = BootLevel();
  ASSERT_NE(level, nullptr);
  const std::vector<Game::SpiderObstacle*> spiders = game_test::ObjectsOn<Game::SpiderObstacle>(*level);
  const std::vector<Game::SuperSpider*> supers = game_test::ObjectsOn<Game::SuperSpider>(*level);
  const std::vector<Game::SuperSpiderNest*> nests = game_test::ObjectsOn<Game::SuperSpiderNest>(*level);
  ASSERT_EQ(spiders.size(), 1u);
  ASSERT_EQ(supers.size(), 1u);
  ASSERT_EQ(nests.size(), 1u);
  Game::SpiderObstacle& spider = *spiders[0];
  Game::SuperSpider& super = *supers[0];
  Game::SuperSpiderNest& nest = *nests[0];
  Game::LevelMap& map = *level->levelMap;
  const Handle<Game::GoalItem> driven = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::DriveAwaySpider);
  const Handle<Game::GoalItem> cleared = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::RemoveSpiderNest);
  ASSERT_TRUE(driven && cleared);
  // A worker's route into the middle of a spider's body: none while it sits there.
  Game::Worker* walker = game_test::ObjectsOn<Game::Worker>(*level).at(0);
  // Asks the map for a route from the worker to a point halfway across the body and 0.6 of the way
  // down, the same spot ClickOn uses by default. The waypoints are thrown away, as only whether a
  // route exists matters.
  const auto routeInto = [&](const Game::GameObject& body) {
    Array<PathWaypoint> route;
    return map.FindRoute(*walker, {static_cast<int32_t>(body.x + body.width / 2), static_cast<int32_t>(body.y + body.height * 0.6f)},
                         route, false);
  };
  // Whether the middle of the body's first list of blocked cells is blocked on the walk map.
  const auto blocked = [&](const Game::GameObject& body) {
    // The cell in the middle of the list stands for the whole body: of five cells, the one at
    // index 2 is tested.
    const Array<Game::IntPoint>& cells = body.objectTemplate->blockedPoints[0];
    GridCellPos cell;
    EXPECT_TRUE(Game::LevelMap::BlockedCellOf(body, cells[cells.Count() / 2], cell));
    // The flags lie row after row, so a cell's index is its row times the number of columns plus
    // its column. A cell can carry other flags too, hence the mask instead of a comparison.
    return (map.cellFlags[cell.row * kGridColumns + cell.column] & kCellBlocked) != 0;
  };
  Step(2);
  EXPECT_TRUE(blocked(spider));
  EXPECT_TRUE(blocked(super));
  EXPECT_TRUE(blocked(nest));

  ClickOn(spider);
  ASSERT_GE(spider.workProgress, 0.0f) << "the druid is sent";
  ASSERT_TRUE(RunUntil([&] { return spider.fade == 1.0f; }, 3000, "the spider driven away"));
  EXPECT_EQ(driven->Progress(), 1);
  // Driving the spider away has to free its cells on the walk map as well, or the route checked
  // next could not lead into its body.
  EXPECT_FALSE(blocked(spider));
  EXPECT_TRUE(routeInto(spider)) << "the road is open";

  // The super spider hides from the cast and comes back once, about 2 s later.
  ASSERT_TRUE(RunUntil([&] { return super.acceptsInput != 0; }, 600, "the druid home"));
  ClickOn(super);
  ASSERT_GE(super.workProgress, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return super.IsHidden(); }, 3000, "the super spider hidden"));
  EXPECT_FALSE(blocked(super));
  ASSERT_TRUE(RunUntil([&] { return super.appearing != 0; }, 600, "back from its nest"));
  // The cells are blocked again as soon as the spider starts to appear, before it is fully back.
  EXPECT_TRUE(blocked(super));
  // Both conditions are needed before the spider is clicked again: it must be present, and it must
  // take clicks.
  ASSERT_TRUE(RunUntil([&] { return super.present != 0 && super.acceptsInput != 0; }, 600, "sitting again"));

  // The workers clear the nest; after the next cast the road stays open.
  ClickOn(nest);
  ASSERT_GE(nest.workProgress, 0.0f) << "workers are sent";
  ASSERT_TRUE(RunUntil([&] { return nest.alpha == 0.0f; }, 3000, "the nest cleared"));
  EXPECT_EQ(cleared->Progress(), 1);
  EXPECT_FALSE(blocked(nest));
  ClickOn(super);
  ASSERT_GE(super.workProgress, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return super.IsHidden(); }, 3000, "the super spider hidden again"));
  // 400 steps are 6.8 s, well past the roughly 2 s after which it came back the first time, so a
  // return would show by now.
  Step(400);
  EXPECT_TRUE(super.IsHidden()) << "it stays away";
  EXPECT_FALSE(blocked(super));
  EXPECT_TRUE(routeInto(super)) << "the road stays open";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
