/*
 * Checks how program-wide objects are built on first use and torn down in a fixed order. Exit
 * steps run last registered first, and a global that holds a handle depends on this order, because
 * releasing its object needs the handle table. That last case runs in a child process, since it
 * has to really exit.
 */
#include "runtime/globals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/array.h"
#include "runtime/error.h"
#include "runtime/goal_kind_names.h"
#include "runtime/handle_table.h"

namespace {

// The steps are lambdas without captures, so they can leave their trace only in a global.
std::string g_order;

TEST(Globals, ExitStepsRunInReverseOrderOfRegistration) {
  ExitSteps steps;
  g_order.clear();
  steps.Add("first", [] { g_order += "1"; });
  steps.Add("second", [] { g_order += "2"; });
  steps.Add("third", [] { g_order += "3"; });
  steps.RunAll();
  EXPECT_EQ(g_order, "321");
  EXPECT_EQ(steps.Count(), 0);
  steps.RunAll();  // a second run finds nothing left
  EXPECT_EQ(g_order, "321");
}

int g_builds = 0;
Array<int32_t>& Lazy() {
  KQ_FIRST_USE(Array<int32_t>, lazy);
  static const int counted = ++g_builds;
  (void)counted;
  return *lazy;
}

TEST(Globals, FirstUseObjectsAreBuiltOnce) {
  Lazy().Append(4);
  Lazy().Append(5);
  EXPECT_EQ(Lazy().Count(), 2);
  EXPECT_EQ(g_builds, 1);
}

TEST(Globals, GoalKindNamesHaveCheckedAccess) {
  GoalKindNames->ResizeZeroed(3);
  GoalKindNames->At(2) = String("goal_wood");
  EXPECT_EQ(GoalKindNames->At(2), "goal_wood");
  EXPECT_THROW(GoalKindNames->At(3), GameError);
  GoalKindNames.Reset();
  // Access after Reset builds a fresh, empty array.
  EXPECT_EQ(GoalKindNames->Count(), 0);
}

// A global holding a handle: its exit step must release the object while the table still stands.
class Survivor final : public BaseClass {
 public:
  // Written to stderr because the death test matches its pattern against the child's stderr.
  ~Survivor() override {
    std::fprintf(stderr, "survivor released; table %s\n", HandleTable::IsBuilt() ? "standing" : "gone");
  }
};
constinit Global<Handle<Survivor>> g_survivor;
KQ_EXIT_STEP(survivor) { g_survivor.Reset(); }

TEST(GlobalsDeathTest, TheHandleTableOutlivesGlobalsThatHoldHandles) {
  EXPECT_EXIT(
      {
        *g_survivor = Create<Survivor>();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "survivor released; table standing");
}

}  // namespace
