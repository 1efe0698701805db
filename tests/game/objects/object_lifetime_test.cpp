// The lifetimes of level objects on the sample's first level: what a constructor keeps of what it is
// given, the lights a wisp group owns, and objects whose construction stops half way.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/effects/layout_objects.h"
#include "game/objects/treasure.h"
#include "game/objects/tree.h"
#include "game/objects/wisps.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

class ObjectLifetimeTest : public objects_test::ObjectsLevel {
 protected:
  Game::ObjectEditor& SampleTemplate(const char* name) {
    auto* kind = dynamic_cast<Game::ObjectEditor*>(Game::gEditorRegistry->FindEditor(name));
    EXPECT_NE(kind, nullptr) << name;
    return *kind;
  }
};

TEST_F(ObjectLifetimeTest, ATreeMadeByTheFactoryKeepsNoCountOnTheScreenThatMadeIt) {
  Game::GameObjectEditor& record = Record(SampleTemplate("Objects\\Trees\\Oak"), 600, 300);
  const uint32_t screenCount = HandleTable::Count(level->selfIndex);
  Handle<Game::GameObject> made = level->CreateObjectFromEditor(record.objectTemplate, &record);
  ASSERT_TRUE(Handle<Game::Tree>::DynamicCast(made));
  EXPECT_EQ(HandleTable::Count(level->selfIndex), screenCount);
  // Placed, stepped and taken off again, it leaves the screen's count where it found it too.
  level->AddObject(made);
  Tick(3);
  level->RemoveObject(made);
  Tick();
  made = nullptr;
  EXPECT_EQ(HandleTable::Count(level->selfIndex), screenCount);
}

TEST_F(ObjectLifetimeTest, AWispGroupReleasesItsLightsAndALightHeldElsewhereLivesOnUntilLetGo) {
  Handle<Game::Wisps> group = Create<Game::Wisps>();
  ASSERT_EQ(group->lights.Count(), Game::Wisps::kLights);
  std::vector<int32_t> slots;
  for (const Handle<Game::Wisp>& light : group->lights) slots.push_back(light.Index());
  const auto living = [&] {
    int32_t n = 0;
    for (const int32_t slot : slots) n += HandleTable::Count(slot) > 0 ? 1 : 0;
    return n;
  };
  group = nullptr;
  EXPECT_EQ(living(), 0) << "the group held the only counts of its lights";

  // On the screen the lights stand beside the group; taken off, it takes them along. A light that
  // someone else still holds lives on alone, with nothing of the group but what it copied.
  group = Create<Game::Wisps>();
  slots.clear();
  for (const Handle<Game::Wisp>& light : group->lights) slots.push_back(light.Index());
  level->AddObject(group);
  Tick();
  ASSERT_GE(level->objects.IndexOf(Handle<Game::GameObject>(group->lights[0])), 0) << "its lights join its screen";
  EXPECT_EQ(HandleTable::Count(slots[0]), 2u) << "the group's count and the screen's";
  Handle<Game::Wisp> kept = group->lights[0];
  level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(group->selfIndex));
  Tick();
  EXPECT_LT(level->objects.IndexOf(Handle<Game::GameObject>(kept)), 0) << "the lights left with the group";
  group = nullptr;
  EXPECT_EQ(living(), 1) << "only the light still held";
  EXPECT_EQ(HandleTable::Count(slots[0]), 1u);
  kept->Update(1.0f);
  kept->Draw(*g_quadBatcher);
  kept = nullptr;
  EXPECT_EQ(living(), 0);
}

// A construction that stops at a missing picture after it has made others: the loader leaves the
// object out with its line, and every handle made on the way goes again.
TEST_F(ObjectLifetimeTest, AnObjectWhoseConstructionStopsHalfWayIsLeftOutAndLeavesNothingBehind) {
  const struct {
    const char* base;
    const char* name;     // the sample's template
    const char* missing;  // the picture taken out: one made after others
  } cases[] = {
      {"MapObject", "Objects\\Trees\\Oak", "data\\images\\objects\\trees\\tree_1\\trunk"},
      {"GameObject", "Objects\\SnakeAltar\\teeth", "data\\images\\levels\\level_31\\teeth_down"},
      {"ActiveObject", "Objects\\Yeti", "data\\images\\yeti\\idle_power"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    Game::LevelEditor layout;
    auto record = std::make_unique<Game::GameObjectEditor>();
    record->objectTemplate = &SampleTemplate(c.name);
    record->X = 600;
    record->Y = 300;
    layout.placements.Append(std::move(record));
    Unregister(c.missing);
    const size_t lines = LogLines().size();
    const int32_t live = HandleTable::liveCount;
    int32_t made = 0;
    Game::CreateLayoutObjects(*level, layout, {"level", "level -3"}, [&](const Handle<Game::GameObject>&) { ++made; });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(HandleTable::liveCount, live);
    const std::vector<std::string> all = LogLines();
    const bool told = std::any_of(all.begin() + static_cast<std::ptrdiff_t>(lines), all.end(), [&](const std::string& l) {
      return l.find(c.name) != std::string::npos && l.find("left out") != std::string::npos;
    });
    EXPECT_TRUE(told);
  }
  // A reward whose picture is missing: nothing made, nothing held.
  Unregister("data\\images\\objects\\questitems\\gate_key");
  const Handle<Game::GameObject> owner = home;
  const int32_t live = HandleTable::liveCount;
  const int32_t onScreen = level->objects.Count();
  EXPECT_THROW(Game::SpawnTreasureOfKind(4, owner, 0.0f), GameError);
  EXPECT_EQ(HandleTable::liveCount, live);
  EXPECT_EQ(level->objects.Count(), onScreen);
}

}  // namespace
