/*
 * Turns the command line into a StartOptions and keeps the run's copy, with the registered level
 * check, in two file-wide variables. ParseStartOptions stores nothing itself: its result takes
 * effect through SetStartOptions, and ProfilesAreSaved answers for the defaults until then.
 * CheckStartLevel asks the registered check, or without one refuses level 0 alone.
 */
#include "game/app/start_options.h"

#include <charconv>
#include <string_view>

namespace Game {

namespace {

constinit StartOptions gStartOptions{};  // plain data: nothing to free at exit
constinit StartLevelCheck gStartLevelCheck = nullptr;

// A level number: an optional minus sign and digits, nothing else, within the 32-bit range.
std::optional<int32_t> LevelNumber(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  // std::from_chars skips no blanks and takes no '+', so " 5" and "+5" fail; "12a" stops at the
  // 'a' and leaves rest short of end; 2147483648 is an out-of-range error.
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || rest != end) return std::nullopt;
  return value;
}

}  // namespace

std::string ParseStartOptions(std::span<const char* const> args, StartOptions& out) {
  // Filled apart from out, so a refused command line leaves the caller's options untouched.
  StartOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i] ? args[i] : "";
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--save") {
      options.saveProgress = true;
    } else if (arg == "--level" || arg.starts_with("--level=")) {
      std::string_view value;
      if (arg == "--level") {
        if (i + 1 == args.size()) return "--level needs a level number";
        // The next argument is taken whatever it looks like, which lets "-3" through as a level
        // and makes "--level --save" fail on the text "--save".
        value = args[++i] ? args[i] : "";
      } else {
        value = arg.substr(8);
      }
      const std::optional<int32_t> level = LevelNumber(value);
      if (!level) return "--level needs a level number, not \"" + std::string(value) + "\"";
      if (options.level) return "--level is given twice";
      options.level = level;
    } else {
      return "unknown option \"" + std::string(arg) + "\"";
    }
  }
  // Tested after the loop, so that --save may stand before --level.
  if (options.saveProgress && !options.level) return "--save is only for a level opened with --level";
  out = options;
  return {};
}

std::string StartOptionsUsage(const char* program) {
  const std::string name = program && program[0] ? program : "kq";
  return "usage: " + name + " [--level N [--save]]\n"
         "  --level N   open the briefing of level N at once (the tutorial is -3 to -1);\n"
         "              players.xml is left as it is\n"
         "  --save      with --level: save the results to the current profile\n"
         "  --help      show this text\n";
}

const StartOptions& TheStartOptions() { return gStartOptions; }

void SetStartOptions(const StartOptions& options) { gStartOptions = options; }

void RegisterStartLevelCheck(StartLevelCheck check) { gStartLevelCheck = check; }

std::string CheckStartLevel(int32_t level) {
  if (gStartLevelCheck) return gStartLevelCheck(level);
  return level == 0 ? "there is no level 0 (the tutorial is -3 to -1, the campaign starts at 1)" : std::string();
}

bool ProfilesAreSaved() { return !gStartOptions.level || gStartOptions.saveProgress; }

}  // namespace Game
