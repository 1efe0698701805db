/*
 * Checks that singletons are made on first use, shared afterwards and destroyed in reverse order
 * of creation, and that they can be made again later.
 */
#include "runtime/singleton.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_destroyed;

class First : public cSingleton<First> {
 public:
  ~First() override { g_destroyed += "first "; }
};
class Second : public cSingleton<Second> {
 public:
  ~Second() override { g_destroyed += "second "; }
};

}  // namespace

// An explicit specialisation must stand in a namespace enclosing its template, so the unnamed
// namespace is closed around these two.
template <>
First* cSingleton<First>::Create() {
  return new First;
}
template <>
Second* cSingleton<Second>::Create() {
  return new Second;
}

namespace {

TEST(Singletons, AreMadeOnFirstUseAndDestroyedLastFirst) {
  // Clears singletons left by earlier tests.
  cSingletonBase::DestroyAll();
  g_destroyed.clear();
  EXPECT_FALSE(First::Exists());
  First* first = First::Instance();
  EXPECT_EQ(First::Instance(), first);
  Second::Instance();
  cSingletonBase::DestroyAll();
  EXPECT_EQ(g_destroyed, "second first ");
  EXPECT_FALSE(First::Exists());
  EXPECT_FALSE(Second::Exists());
  EXPECT_NE(First::Instance(), nullptr) << "made again after the clean-up";
  cSingletonBase::DestroyAll();
}

}  // namespace
