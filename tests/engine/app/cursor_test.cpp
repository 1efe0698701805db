/*
 * Checks the window's cursor and icons through the global application state and the platform's
 * current cursor. The fixture starts the video layer on an empty temporary program folder, into
 * which a test writes a tiny cursor file. The state is shared by the whole process, so it is reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/window.h"
#include "engine/app/window_state_testing.h"
#include "engine/platform/sys_folders_testing.h"
#include "engine/platform/sys_window.h"
#include "tests/support/test_support.h"

namespace {

// A 1 x 1 cursor file: one opaque white 32-bit pixel, hot spot (0, 0).
std::string TinyCursor() {
  const uint8_t bytes[] = {
      0, 0, 2, 0, 1, 0,                                   // cursor file, one picture
      1, 1, 0, 0, 0, 0, 0, 0, 48, 0, 0, 0, 22, 0, 0, 0,   // 1 x 1, hot spot 0 0, 48 bytes at 22
      40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0,   // bitmap header: 1 x (1 + mask), 32 bits
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      255, 255, 255, 255,                                 // the pixel
      0, 0, 0, 0,                                         // its mask row
  };
  // The length is passed because the data holds zero bytes, at which a plain C string would end.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class Cursor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state is cleared first, so that nothing from an earlier test is taken over; the program
    // folder must be set before a cursor is loaded by its relative name.
    appResetState();
    sysSetProgramFolder(dir_.str());
    ASSERT_TRUE(sysVideoInit());
  }
  void TearDown() override {
    // The state is reset while the video layer is still up; keep this order.
    appResetState();
    sysVideoDone();
    sysSetProgramFolder("");
  }
  testing_support::TempDir dir_;
};

TEST_F(Cursor, AFileCursorIsRememberedAndTheArrowStandsInForOneThatDoesNotLoad) {
  dir_.Write("data/images/cursor.cur", TinyCursor());
  // The backslashes and capitals differ from the name on disk, yet the file must be found; the
  // state keeps the text as it was given.
  appSetCursorFromFile("Data\\Images\\Cursor.cur");
  EXPECT_NE(sysGetCursor(), sysArrowCursor());
  EXPECT_EQ(sysGetCursor(), appState().cursor);
  EXPECT_EQ(appState().cursorFile, "Data\\Images\\Cursor.cur");

  testing_support::LogCapture log;
  appSetCursorFromFile("data\\images\\missing.cur");
  EXPECT_EQ(sysGetCursor(), sysArrowCursor());
  EXPECT_EQ(appState().cursorFile, "data\\images\\missing.cur") << "remembered, to be tried again";
  EXPECT_TRUE(log.Contains("missing.cur"));

  // A name of 2000 characters is cut to the limit rather than refused.
  appSetCursorFromFile(std::string(2000, 'c').c_str());
  EXPECT_EQ(appState().cursorFile.size(), kAppCursorFileMax);

  // Null brings back the arrow and also forgets the file name, unlike a failed load, which keeps
  // it.
  appSetCursor(nullptr);
  EXPECT_EQ(sysGetCursor(), sysArrowCursor());
  EXPECT_TRUE(appState().cursorFile.empty());
}

TEST_F(Cursor, IconsAreKeptByKindAndTheCursorIsShownOrHiddenOnce) {
  const uint8_t pixel[4] = {1, 2, 3, 255};
  SysIcon* big = sysCreateIcon(1, 1, pixel);
  SysIcon* small = sysCreateIcon(1, 1, pixel);
  // The second argument chooses the slot: 1 is the big icon, 0 the small one.
  appSetIcon(big, 1);
  appSetIcon(small, 0);
  EXPECT_EQ(appState().bigIcon, big);
  EXPECT_EQ(appState().smallIcon, small);

  EXPECT_TRUE(appState().cursorShown);
  appShowCursor(false);
  EXPECT_FALSE(appState().cursorShown);
  // Hiding twice and showing once must give a visible cursor. The state is a flag; a counter would
  // still stand at one hide too many here.
  appShowCursor(false);
  EXPECT_FALSE(appState().cursorShown);
  appShowCursor(true);
  EXPECT_TRUE(appState().cursorShown);
}

}  // namespace
