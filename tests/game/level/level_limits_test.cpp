// The level against the fixed tables of the runtime: a level whose load does not fit the handle
// table, or that leaves too little of the resource registry for play and its lightnings, is refused
// back to the world map with its reason; a table that fills during play (its first steps among
// them) leaves out what cannot be made, with one line, and the level plays on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/screen_id.h"
#include "game/effects/float_text.h"
#include "game/effects/foot_print.h"
#include "game/level/level.h"
#include "game/effects/lightning.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::HasSubstr;

constexpr int32_t kLevelMinus3 = Game::ScreenId::LevelScreenBase - 3;

Game::Level* ShownLevel() { return Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get(); }

// Takes free slots of the handle table until only `leave` are free (all of them for 0).
std::vector<Handle<char>> TakeSlots(int32_t leave) {
  std::vector<Handle<char>> taken;
  while (HandleTable::kSlotCount - HandleTable::liveCount > leave) taken.push_back(NewHandle(1));
  return taken;
}

class Filler final : public ResourceObject {};

// Takes every free entry of the resource registry.
std::vector<SecondRef<Filler>> TakeEntries() {
  std::vector<SecondRef<Filler>> taken;
  while (ResourceRegistry::liveCount < ResourceRegistry::kEntryCount) taken.push_back(MakeResource<Filler>());
  return taken;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& text) {
  std::vector<std::string> found;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
               [&](const std::string& line) { return line.find(text) != std::string::npos; });
  return found;
}

// An object that, on the step it is armed, makes one object more than the table holds; it counts
// its updates.
class Spawner final : public Game::GameObject {
 public:
  void Update(float) override {
    ++updates;
    if (armed) made.push_back(Create<Game::GameObject>());
  }
  bool armed = false;
  int updates = 0;
  std::vector<Handle<Game::GameObject>> made;
};

using LevelLimits = GameHarness;

TEST_F(LevelLimits, ALevelTooLargeForTheHandleTableIsRefusedBackToTheMapWithOneLine) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  // Played once to learn what it takes more than the map (which goes when it comes), then back.
  Game::gGame->RequestScreen(kLevelMinus3);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && ShownLevel(); }, 60, "level -3"));
  const int32_t onLevel = HandleTable::liveCount;
  Game::gGame->RequestScreen(Game::ScreenId::Map);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && !Game::gGame->levelScreen; }, 60, "the map"));
  const int32_t more = onLevel - HandleTable::liveCount;
  ASSERT_GT(more, 100);

  std::vector<Handle<char>> taken = TakeSlots(more / 2);
  Game::gGame->RequestScreen(kLevelMinus3);
  ASSERT_TRUE(RunUntil(
      [] { return Game::gGame->fade < 0.0f && Game::gGame->currentScreen->kind == Game::ScreenKind::Map; }, 120,
      "the refusal back to the map"));
  EXPECT_EQ(ShownLevel(), nullptr);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_THAT(errors[0], HasSubstr("level -3 is too large for the game"));
  EXPECT_THAT(errors[0], HasSubstr("handle table: all 65535 slots are taken"));
  EXPECT_TRUE(LinesWith(LogLines(), "left out").empty()) << "refused whole, nothing left out one by one";

  taken.clear();  // with room again the same level plays
  Game::gGame->RequestScreen(kLevelMinus3);
  EXPECT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && ShownLevel(); }, 60, "level -3 again"));
}

// Level -3's own layout with `mists` placed mist effects more (each effect holds a registry entry).
std::string LayoutWithMists(int mists) {
  std::ifstream in(KQ_SOURCE_DIR "/sample/tree/data/settings/levels/level_-3.bin.xml", std::ios::binary);
  std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string more;
  for (int i = 0; i < mists; ++i) {
    more += "<Editor Name=\"Objects\\Particles\\Edit\\forest_mist\" Type=\"3\" X=\"" + std::to_string(600 + i % 300) +
            "\" Y=\"" + std::to_string(100 + i / 300) + "\"/>";
  }
  layout.insert(layout.rfind("</Editor>"), more);
  return layout;
}

TEST_F(LevelLimits, ALevelThatLeavesTooLittleOfTheRegistryIsRefusedNamingWhatHoldsTheEntries) {
  // What the sample takes of the registry on the map, to size the placed effects by: enough to leave
  // fewer than the 512 entries kept for play, few enough that every one of them is made.
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  const int32_t onMap = ResourceRegistry::liveCount;
  End();
  const int32_t mists = ResourceRegistry::kEntryCount - 512 - onMap + 200;
  ASSERT_GT(mists, 300) << "the sample leaves room for a level of effects";
  std::string lightnings = "<List Name=\"Lightnings\">";
  for (int i = 0; i < 5000; ++i) lightnings += "<Field><SimpleField Name=\"Time\" Value=\"0\"/></Field>";
  lightnings += "</List>";
  struct Case {
    const char* what;
    const char* file;
    std::string text;
    std::vector<std::string> said;
    const char* notSaid;
  };
  const Case cases[] = {
      {"5000 lightnings", "data\\settings\\levels\\level_metadata_-3.bin",
       "<Level><Field Name=\"Weather\">" + lightnings + "</Field></Level>",
       {"fewer than the 512 kept for play and 5000 for its lightnings: its placed objects hold "}, nullptr},
      {"placed effects, no lightning", "data\\settings\\levels\\level_-3.bin", LayoutWithMists(mists),
       {"fewer than the 512 kept for play: its placed objects hold ", "the rest of its set-up "}, "lightning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample().File(c.file, c.text), BootTo::Screen(Game::ScreenId::Map)));
    Game::gGame->RequestScreen(kLevelMinus3);
    ASSERT_TRUE(RunUntil(
        [] { return Game::gGame->fade < 0.0f && Game::gGame->currentScreen->kind == Game::ScreenKind::Map; }, 120,
        "the refusal back to the map"));
    const std::vector<std::string> errors = LogErrors();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr("level -3 is too large for the game: it leaves "));
    for (const std::string& said : c.said) EXPECT_THAT(errors[0], HasSubstr(said));
    if (c.notSaid) {
      EXPECT_THAT(errors[0], testing::Not(HasSubstr(c.notSaid)));
    }
    Step(10);  // the map goes on
    End();
  }
}

TEST_F(LevelLimits, AFullHandleTableInTheMiddleOfAStepLeavesOutWhatCannotBeMadeAndPlayGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(1)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  const Handle<Spawner> first = Create<Spawner>();
  const Handle<Spawner> last = Create<Spawner>();
  level->AddObject(first);
  Step(30);
  level->AddObject(last);  // steps after the first in this step
  std::vector<Handle<char>> taken = TakeSlots(0);
  first->armed = true;
  const int lastBefore = last->updates;
  Step(60);  // the level's own objects find the table full too
  EXPECT_EQ(last->updates, lastBefore + 60) << "the objects after the one that failed step on";
  EXPECT_TRUE(first->made.empty());
  EXPECT_EQ(ShownLevel(), level) << "the level plays on";
  const std::vector<std::string> leftOut = LinesWith(LogLines(), "left out");
  EXPECT_GE(LeftOutCount(), 60);
  ASSERT_EQ(leftOut.size(), static_cast<size_t>(1 + LeftOutCount() / 1000)) << "one line, then one per 1,000 drops";
  EXPECT_THAT(leftOut[0], HasSubstr("is left out (handle table: all 65535 slots are taken); play goes on without it"));

  // The effects made inside a step leave out only themselves: the mark of a gain, a footprint.
  const int before = LeftOutCount();
  EXPECT_NO_THROW(Game::ShowResourceMarks({1, 2, 0, 0}, true, Game::kFloatTextGreen, 500.0f, 300.0f));
  EXPECT_FALSE(Game::FootPrint::Create(1, {500.0f, 300.0f}, {}));
  EXPECT_EQ(LeftOutCount(), before + 3);

  taken.clear();
  Step(1);
  EXPECT_EQ(first->made.size(), 1u) << "with room again the step makes what it makes";
  first->armed = false;
  first->made.clear();
  EXPECT_TRUE(LogErrors().empty()) << testing::PrintToString(LogErrors());
}

TEST_F(LevelLimits, ALevelWhoseTableIsFullAtItsFirstStepsStepsOnWithoutWhatItCannotMake) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  ASSERT_LE(level->stepCount, 1) << "the tutorial starts on the level's second step";
  const Handle<Spawner> watcher = Create<Spawner>();
  level->AddObject(watcher);
  std::vector<Handle<char>> taken = TakeSlots(0);
  Step(600);
  EXPECT_EQ(ShownLevel(), level);
  EXPECT_GE(level->stepCount, 600) << "every step counted";
  EXPECT_GE(watcher->updates, 599) << "the level's objects step";
  const std::vector<std::string> leftOut = LinesWith(LogLines(), "left out");
  ASSERT_FALSE(leftOut.empty());
  EXPECT_THAT(leftOut[0], HasSubstr("is left out (handle table: all 65535 slots are taken)"));
  EXPECT_LT(LeftOutCount(), 600 * 4) << "a few drops a step at most";
  taken.clear();
  Step(5);
  EXPECT_TRUE(LogErrors().empty()) << testing::PrintToString(LogErrors());
}

TEST_F(LevelLimits, AThunderThatFindsTheRegistryFullIsNotHeardAndTheLevelPlaysOn) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(1)));
  ASSERT_NE(ShownLevel(), nullptr);
  Step(5);
  std::vector<SecondRef<Filler>> taken = TakeEntries();
  Game::Lightning::Create(0.0f, false);  // the druid's ray: its thunder with the flash
  Step(120);
  EXPECT_TRUE(Game::Level::Played()) << "the level plays on";
  const std::vector<std::string> leftOut = LinesWith(LogLines(), "left out");
  ASSERT_EQ(leftOut.size(), 1u) << testing::PrintToString(leftOut);
  EXPECT_THAT(leftOut[0], HasSubstr("a sound is left out (resources: all 4095 registry entries are taken)"));
  taken.clear();
  Step(5);
  EXPECT_TRUE(LogErrors().empty()) << testing::PrintToString(LogErrors());
}

}  // namespace
