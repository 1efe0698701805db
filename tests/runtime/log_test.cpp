#include "runtime/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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

// A helper thread's lines kept back come out where the main thread writes them, in their order,
// while the lines of other threads go on as they come; a hold opened inside another takes over
// until it closes.
TEST(LogHold, KeepsTheLinesOfItsThreadUntilTheyAreWrittenInTheirOrder) {
  LogCapture log;
  LogHold held, inner;
  std::thread helper([&] {
    const LogHold::Scope hold(held);
    kqLog("a", "first");
    {
      const LogHold::Scope nested(inner);
      kqLog("b", "nested");
    }
    kqLogError("a", "second %d", 2);
  });
  helper.join();
  kqLog("main", "meanwhile");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"main: meanwhile"});
  held.Write();
  inner.Write();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"main: meanwhile", "a: first", "a: error: second 2", "b: nested"}));
  EXPECT_TRUE(held.Empty());
  held.Write();  // written once
  EXPECT_EQ(log.Lines().size(), 4u);
  kqLog("main", "after");  // no hold is left open on this thread
  EXPECT_EQ(log.Lines().back(), "main: after");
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
