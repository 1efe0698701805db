/*
 * Checks the log file from the switch that turns it on to the exact lines in it. The fixture names
 * the game, which fixes the log's folder, and installs the sink that carries kqLog lines to the
 * engine's log. The file is opened by the first line written with the switch on, not by the switch
 * itself, and each opening empties it and writes two banner lines. When it cannot be made, the
 * lines go to stderr.
 */
#include "engine/app/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/app/settings.h"
#include "runtime/log.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EngineEnv;
using testing_support::ReadFile;

// Splits at CR LF only and marks a last piece without one, so that a lost line end shows in the
// comparison: "a\r\nb" gives "a" and "b<no CR LF>".
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// The text after a "DD-MM-YYYY hh:mm:ss -> " stamp; "<no stamp>" when the line has none.
std::string AfterStamp(const std::string& line) {
  const std::string shape = "00-00-0000 00:00:00 -> ";
  if (line.size() < shape.size()) return "<no stamp>";
  for (size_t i = 0; i < shape.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    // In the shape a "0" stands for any digit, and every other character for itself.
    if (shape[i] == '0' ? !digit : line[i] != shape[i]) return "<no stamp>";
  }
  return line.substr(shape.size());
}

class EngineLog : public ::testing::Test {
 protected:
  void SetUp() override {
    env.WriteProgramFile("game.ini", "[main]\nname=Logged\n");
    logInstallSink();
  }
  // The sink outlives a single test unless it is removed here.
  void TearDown() override { logRemoveSink(); }
  EngineEnv env;
};

TEST_F(EngineLog, WithTheSwitchOffNoFileIsMade) {
  kqLog("test", "nobody reads this");
  logMessage("nor this");
  EXPECT_FALSE(fs::exists(logGetPath()));
}

TEST_F(EngineLog, TheFirstLineMakesTheFileAnewWithTheBanner) {
  fs::create_directories(appGetTempFolder());
  // Old content is planted where the log will be; the count of four lines below shows that it was
  // emptied.
  env.Write("xdg-state/Logged/org.kqengine.runtime.temp/gerr.log", "last run's lines\r\n");
  logSetSwitch(true);
  kqLog("files", "pack %s opened", "data.zip");
  logMessage("graphics: %dx%d\n", 1024, 768);

  const std::string path = env.local() + "/Logged/org.kqengine.runtime.temp/gerr.log";
  EXPECT_EQ(logGetPath(), path);
  const std::vector<std::string> lines = CrLfLines(ReadFile(path));
  // Two banner lines and the two lines logged above.
  ASSERT_EQ(lines.size(), 4u) << ReadFile(path);
  const std::string dashes(19, '-');
  EXPECT_EQ(AfterStamp(lines[0]), dashes + " Session started " + dashes);
  EXPECT_EQ(AfterStamp(lines[1]), logBuildBanner());
  // "Built Mmm dd yyyy hh:mm:ss": the compiler's date and time texts.
  const std::string banner = logBuildBanner();
  // Dashes, " Built ", the date, a blank, the time, a blank and dashes: 66 characters in all.
  ASSERT_EQ(banner.size(), 19u + 7 + 11 + 1 + 8 + 1 + 19) << banner;
  EXPECT_EQ(banner.substr(0, 26), dashes + " Built ");
  EXPECT_EQ(banner.substr(banner.size() - 20), " " + dashes);
  // Index 40 is the colon after the hours: 26 characters come before the date, then 11 for the
  // date, one blank and two digits.
  EXPECT_EQ(banner[26 + 11 + 1 + 2], ':');
  EXPECT_EQ(AfterStamp(lines[2]), "files: pack data.zip opened");
  // logMessage puts "engine" before its text, and the line feed at the end of the format adds no
  // empty line.
  EXPECT_EQ(AfterStamp(lines[3]), "engine: graphics: 1024x768");

  // The next run (a new open) empties the file again.
  logClose();
  // The switch is still on, so this line opens the file again: two banner lines and this one make
  // three.
  kqLog("files", "second run");
  EXPECT_EQ(CrLfLines(ReadFile(path)).size(), 3u);
}

// Sends what the process writes to stderr into a file while it lives.
class StderrToFile {
 public:
  explicit StderrToFile(const std::string& path) {
    // Text buffered so far belongs to the old stderr and must leave before descriptor 2 is
    // changed.
    std::fflush(stderr);
    // Keeps a second descriptor for the old stderr, so that the destructor can put it back.
    saved_ = ::dup(2);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrToFile() {
    // Flushed while descriptor 2 still leads to the file, or the last lines would miss it.
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time.
  StderrToFile(const StderrToFile&) = delete;
  StderrToFile& operator=(const StderrToFile&) = delete;

 private:
  int saved_ = -1;
};

TEST_F(EngineLog, LinesGoToStderrWhenTheLogFileCannotBeMade) {
  testing_support::ScopedEnv shown("KQ_HEADLESS", "0");
  dbgSetVerbosity(0);
  fs::create_directories(logGetPath());  // a folder where the file would be
  logSetSwitch(true);
  const std::string captured = env.root() + "/stderr.txt";
  {
    StderrToFile redirect(captured);
    kqLog("files", "pack %s opened", "data.zip");
    kqLog("files", "and another line");
  }
  // The reason comes before the first line and is not repeated for the second; neither line is
  // lost.
  EXPECT_EQ(ReadFile(captured), "files: \"" + logGetPath() + "\" is a folder, not a regular file: it is not opened\n"
                                "files: pack data.zip opened\nfiles: and another line\n")
      << "why the log is not there, once";

  // With the switch off nothing was asked for: no line is written anywhere.
  logSetSwitch(false);
  {
    // Opening the file again empties it, so what is read below comes from this block alone.
    StderrToFile redirect(captured);
    kqLog("files", "nobody reads this");
  }
  EXPECT_EQ(ReadFile(captured), "");
}

TEST(LogTimestamp, ReadsDayMonthYearAndTime) {
  std::tm t{};
  t.tm_mday = 5;
  // std::tm counts months from 0 and years from 1900, so 0 is January and 2014 is stored as 114.
  // Single digits are padded with a zero.
  t.tm_mon = 0;
  t.tm_year = 2014 - 1900;
  t.tm_hour = 9;
  t.tm_min = 3;
  t.tm_sec = 7;
  EXPECT_EQ(logFormatTimestamp(t), "05-01-2014 09:03:07");
}

}  // namespace
