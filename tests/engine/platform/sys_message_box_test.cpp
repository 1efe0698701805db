/*
 * With KQ_HEADLESS set, a message box answers OK, even where Cancel is offered too, and its title
 * and text become one log line, which LogCapture collects for the comparison.
 */
#include "engine/platform/sys_message_box.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

TEST(MessageBox, HeadlessNoBoxIsShownAndTheTextGoesToTheLog) {
  testing_support::ScopedEnv headless("KQ_HEADLESS", "1");
  testing_support::LogCapture log;
  EXPECT_EQ(sysMessageBox("Video card not found", "Error", mb::kOk | mb::kIconError), mb::kIdOk);
  EXPECT_EQ(sysMessageBox("Respack data.zip must be stored", "Respack error", mb::kOkCancel), mb::kIdOk);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"window: message box \"Error\": Video card not found",
                                                   "window: message box \"Respack error\": Respack data.zip must be stored"}));
}

}  // namespace
