#include "runtime/log.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/error.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::LogCapture;

TEST(Log, OneEventIsOneLineWithItsSubsystem) {
  LogCapture log;
  kqLog("files", "name \"%s\" refused\n", "a\nb\tc\x7f");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "files: name \"a?b?c?\" refused");
}

TEST(Log, AnOverlongLineIsCutVisibly) {
  LogCapture log;
  kqLog("x", "%s", std::string(10000, 'a').c_str());
  kqLogError("x", "%s", std::string(10000, 'b').c_str());
  for (const std::string& line : log.Lines()) {
    EXPECT_LT(line.size(), 4200u);
    EXPECT_EQ(line.substr(line.size() - 3), "...");
  }
  EXPECT_TRUE(log.Lines().at(1).starts_with("x: error: bbb"));
}

TEST(Log, AnErrorLineCarriesTheMarkAfterItsSubsystem) {
  LogCapture log;
  kqLogError("screens", "the map (id %d) cannot be shown\n", 2000);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "screens: error: the map (id 2000) cannot be shown");
}

TEST(GameErrors, CarryTheirFormattedMessage) {
  try {
    ThrowGameError("index %d out of range (%d)", 7, 3);
    FAIL();
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "index 7 out of range (3)");
  }
}

}  // namespace
