// The screen's draw order kept from frame to frame against a full sort of the same list: random
// levels of objects with and without templates on several layers, whose objects move a little or
// far, come and go, and whose templates change depth, frame after frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/templates/object_editor.h"
#include "runtime/array.h"
#include "tests/game/app/screen_test_support.h"

namespace {

using screen_test::Probe;
using screen_test::ScreenTest;

class DrawOrder : public ScreenTest {
 protected:
  // The list as a full quick sort into draw order leaves it.
  static std::vector<int32_t> FullSort(const Array<Handle<Game::GameObject>>& objects) {
    Array<Handle<Game::GameObject>> copy;
    for (const Handle<Game::GameObject>& object : objects) copy.Append(object);
    if (copy.Count() > 1) copy.QuickSort(0, copy.Count() - 1, Game::CompareDrawOrder);
    return Indices(copy);
  }
  static std::vector<int32_t> Indices(const Array<Handle<Game::GameObject>>& objects) {
    std::vector<int32_t> out;
    for (const Handle<Game::GameObject>& object : objects) out.push_back(object.Index());
    return out;
  }

  Handle<Probe> AddRandom(std::mt19937& random) {
    std::uniform_int_distribution<int> pick(0, 99);
    Handle<Probe> p = Add("o", static_cast<float>(pick(random) * 10), static_cast<float>(pick(random) * 8),
                          10.0f, static_cast<float>(pick(random) % 4 * 10));
    const int which = pick(random) % 5;
    p->objectTemplate = which < 3 ? templates[static_cast<size_t>(which)].get() : nullptr;
    p->layer = pick(random) < 80 ? 0 : (pick(random) < 50 ? 15 : 100);
    return p;
  }

  std::vector<std::unique_ptr<Game::ObjectEditor>> templates;
};

TEST_F(DrawOrder, KeptOrderEqualsAFullSortFrameAfterFrameOnRandomLevels) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 999);
    screen->objects.Clear();
    templates.clear();
    for (int t = 0; t < 3; ++t) {
      auto editor = std::make_unique<Game::ObjectEditor>();
      editor->HotSpotY = static_cast<float>(pick(random) % 5) * 0.25f;
      editor->Depth = static_cast<float>(pick(random) % 40 - 20);
      templates.push_back(std::move(editor));
    }
    const int count = 50 + pick(random) % 400;
    for (int i = 0; i < count; ++i) AddRandom(random);
    for (int frame = 0; frame < 40; ++frame) {
      Array<Handle<Game::GameObject>>& objects = screen->objects;
      const int moves = pick(random) % 30;
      for (int m = 0; m < moves && !objects.IsEmpty(); ++m) {
        Game::GameObject& o = *objects[pick(random) % objects.Count()];
        o.y += pick(random) < 900 ? static_cast<float>(pick(random) % 5 - 2) : static_cast<float>(pick(random) - 500);
      }
      if (pick(random) < 100) templates[static_cast<size_t>(pick(random) % 3)]->Depth += 37.0f;  // a whole template
      if (pick(random) < 300) {
        for (int n = pick(random) % 20; n > 0; --n) AddRandom(random);
      }
      if (pick(random) < 300) {
        for (int n = pick(random) % 10; n > 0 && !objects.IsEmpty(); --n) screen->RemoveObjectAt(pick(random) % objects.Count());
      }
      const std::vector<int32_t> expected = FullSort(objects);
      screen->SortIntoDrawOrder();
      ASSERT_EQ(Indices(objects), expected) << "frame " << frame;
    }
  }
}

TEST_F(DrawOrder, ObjectsThatCompareEqualKeepTheOrderOfTheFullQuickSort) {
  // No serial tells them apart (made while no game numbered them): the full sort decides.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, 9);
  for (int i = 0; i < 60; ++i) {
    Handle<Probe> p = Add("o", 0.0f, static_cast<float>(pick(random)), 10.0f, 0.0f);
    p->creationSerial = 0;
  }
  for (int frame = 0; frame < 5; ++frame) {
    screen->objects[pick(random)]->y += 1.0f;
    const std::vector<int32_t> expected = FullSort(screen->objects);
    screen->SortIntoDrawOrder();
    EXPECT_EQ(Indices(screen->objects), expected) << "frame " << frame;
  }
}

}  // namespace
