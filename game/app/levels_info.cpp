#include "game/app/levels_info.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "runtime/char_class.h"
#include "runtime/error.h"
#include "runtime/goal_kind_names.h"

namespace Game {

namespace {

using Level = LevelInfo;

// The integer columns of the levels sheet, with what an empty cell gives.
constexpr SheetValue<Level> kLevelValues[] = {
    IntValue("wood_start", &Level::woodStart),
    IntValue("stone_start", &Level::stoneStart),
    IntValue("silver_start", &Level::silverStart),
    IntValue("food_start", &Level::foodStart),
    IntValue("max house level", &Level::maxHouseLevel, 1),
    IntValue("max main building level", &Level::maxMainBuildingLevel, 1),
    IntValue("chapter_numeration", &Level::chapter, -1),
    IntValue("level_numeration", &Level::levelNumbering, -1),
};
constexpr int32_t kLevelValueCount = static_cast<int32_t>(std::size(kLevelValues));

// The star times, in the order of LevelInfo::starTimes: whole seconds (integer cells, empty 0),
// kept as floats.
constexpr std::string_view kStarTimeColumns[kStarTimeCount] = {
    "time1", "time2", "time3", "time1_hardcore", "time2_hardcore", "time3_hardcore"};

// Where each value, each star time and each goal kind finds its column among kLevelColumns.
constexpr auto kValueColumn = [] {
  std::array<int32_t, kLevelValueCount> at{};
  for (int32_t i = 0; i < kLevelValueCount; ++i) at[i] = LevelColumnOf(kLevelValues[i].column);
  return at;
}();
constexpr auto kStarTimeColumn = [] {
  std::array<int32_t, kStarTimeCount> at{};
  for (int32_t i = 0; i < kStarTimeCount; ++i) at[i] = LevelColumnOf(kStarTimeColumns[i]);
  return at;
}();
constexpr auto kGoalColumn = [] {
  std::array<int32_t, kGoalKindCount> at{};
  for (int32_t k = 0; k < kGoalKindCount; ++k) at[k] = LevelColumnOf(kGoalColumns[k]);
  return at;
}();

// Every column of kLevelColumns feeds exactly one value, star time or goal kind.
static_assert(kLevelValueCount + kStarTimeCount + kGoalKindCount == kLevelColumnCount);
static_assert([] {
  std::array<int32_t, kLevelColumnCount> uses{};
  const auto use = [&uses](std::span<const int32_t> columns) {
    for (const int32_t at : columns) {
      if (at < 0) return false;
      ++uses[at];
    }
    return true;
  };
  if (!use(kValueColumn) || !use(kStarTimeColumn) || !use(kGoalColumn)) return false;
  return std::all_of(uses.begin(), uses.end(), [](int32_t n) { return n == 1; });
}());

// The value of the decimal digit text[i]. The character-class table marks every Unicode decimal
// digit; in the 16-bit range they come in runs of whole tens that start with a zero, so a digit's
// value is its distance from the start of its run, modulo 10.
int32_t DigitValue(std::u16string_view text, size_t i) {
  const char16_t unit = text[i];
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  int32_t distance = 0;
  while (unit - distance > 0 && IsDigitUnit(static_cast<char16_t>(unit - distance - 1))) ++distance;
  return distance % 10;
}

// Why a level clock cannot work with these star times, or "": in each mode the three limits must
// be above 0 and rise from three stars to one.
String StarTimesRefusal(const std::array<float, kStarTimeCount>& times) {
  constexpr const char* kModes[] = {"normal", "hardcore"};
  for (int32_t mode = 0; mode < 2; ++mode) {
    const float* t = &times[static_cast<size_t>(mode) * 3];
    if (t[0] > 0.0f && t[0] < t[1] && t[1] < t[2]) continue;
    const auto whole = [](float v) { return std::to_string(static_cast<int32_t>(v)); };
    return String("its star times of the " + std::string(kModes[mode]) + " mode (" + whole(t[0]) + ", " + whole(t[1]) +
                  ", " + whole(t[2]) + ") are refused: they must be above 0 and rise, time1 < time2 < time3");
  }
  return {};
}

// The level number a row's name gives: an optional minus sign and decimal digits, blanks around
// them dropped; none for any other name (a label of the author's, which is not read).
std::optional<int32_t> LevelNamed(const String& name) {
  const std::string text = name.Trim().Std();
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || rest != end) return std::nullopt;
  return value;
}

// One line for each run of rows named by the level number of another place, all off by the same
// number of places: a row left out or put in twice above them moves every later row onto the
// next level's place, and the sheet is read by place.
void LogRowsOffTheirPlaces(const SheetReader& sheet) {
  for (int32_t row = 0; row < sheet.RowCount();) {
    const std::optional<int32_t> named = LevelNamed(sheet.Sheet().GetKey(row));
    const int32_t place = LevelOfRow(row);
    if (!named || *named == place) {
      ++row;
      continue;
    }
    // How many places the row stands above its name's place, in 64 bits: a name may be any number.
    const auto offsetOf = [](int32_t level, int32_t at) { return int64_t{RowOfLevel(level)} - at; };
    const int64_t offset = offsetOf(*named, row);
    int32_t end = row + 1;
    while (end < sheet.RowCount()) {
      const std::optional<int32_t> next = LevelNamed(sheet.Sheet().GetKey(end));
      if (!next || offsetOf(*next, end) != offset) break;
      ++end;
    }
    std::string why = "named for level " + std::to_string(*named) + ", it stands in the place of level " +
                      std::to_string(place) + ", and the rows are read by their places: level " +
                      std::to_string(place) + " gets this row's settings and goals";
    if (end - row == 2) why += ", and the row after it is off its level alike";
    if (end - row > 2) {
      why += ", and the " + std::to_string(end - row - 1) + " rows after it are off their levels alike";
    }
    if (offset == 1) why += " (is a row missing above it?)";
    if (offset == -1) why += " (does a row above it stand twice?)";
    sheet.LogFault(row, kMissingColumn, why);
    row = end;
  }
}

bool IsOrderTag(std::u16string_view prefix) {
  return prefix == u"#" || prefix == u"N" || prefix == u"n" || prefix == u"\u2116";
}

// The first goal kind whose order number is `order`, or -1.
int32_t KindWithOrder(const FixedArray<GoalInfo>& goals, int32_t order) {
  for (int32_t k = 0; k < kGoalKindCount; ++k) {
    if (goals[k].order == order) return k;
  }
  return -1;
}

}  // namespace

std::string LevelsThatExist(int32_t rows) {
  if (rows <= 0) return "the game has no levels";
  const auto range = [](int32_t first, int32_t last) {
    const std::string from = std::to_string(first), to = std::to_string(last);
    if (first == last) return "is level " + from;
    return last == first + 1 ? "is levels " + from + " and " + to : "is " + from + " to " + to;
  };
  const int32_t tutorial = std::min(rows, kTutorialLevelCount);
  const std::string text = "the tutorial " + range(LevelOfRow(0), LevelOfRow(tutorial - 1));
  if (rows <= kTutorialLevelCount) return text + " and there is no campaign";
  const int32_t last = LevelOfRow(rows - 1);
  return text + " and the campaign " + (last == 1 ? "has level 1 only" : "runs from 1 to " + std::to_string(last));
}

void LevelInfo::Reset() {
  stale = false;
  refusal = String();
  woodStart = stoneStart = silverStart = foodStart = 0;
  starTimes.fill(5.0f);
  goals.AllocateZeroed(GoalKindNames->Count());
}

const LevelInfo& LevelsInfo::At(int32_t record) const {
  if (record < 0 || record >= levels.Count()) {
    ThrowGameError("levels: there is no level record %d; the sheet \"levels\" gave %d", record, levels.Count());
  }
  return levels[record];
}

const LevelInfo& LevelsInfo::PlayableAt(int32_t record) const {
  const LevelInfo& level = At(record);
  if (!level.refusal.IsEmpty()) ThrowGameError("%s", level.refusal.CStr());
  return level;
}

void LevelsInfo::ReadSheet(const SettingsWorkbook& settings) {
  for (LevelInfo& level : levels) level.stale = true;
  if (const OdsSheet* sheet = settings.FindSheet("levels", "there is no level record")) {
    const SheetReader reader(*sheet, settings.path, "levels");
    reader.FindColumns(kLevelColumns, columns);
    reader.LogRepeatedRows("each is read as the level of its place in the sheet");
    LogRowsOffTheirPlaces(reader);
    for (int32_t row = 0; row < reader.RowCount(); ++row) {
      LevelInfo* record = nullptr;
      if (row < levels.Count()) {
        record = &levels[row];
        record->stale = false;
      } else {
        LevelInfo fresh;
        fresh.Reset();
        record = levels.Append(std::move(fresh));
      }
      ReadRow(reader, row, *record);
    }
  }
  for (int32_t i = levels.Count() - 1; i >= 0; --i) {
    if (levels[i].stale) levels.RemoveAt(i);
  }
}

void LevelsInfo::ReadRow(const SheetReader& sheet, int32_t row, LevelInfo& record) const {
  for (int32_t i = 0; i < kLevelValueCount; ++i) {
    sheet.ReadValue(row, columns[kValueColumn[i]], kLevelValues[i], record);
  }
  for (int32_t i = 0; i < kStarTimeCount; ++i) {
    record.starTimes[i] = static_cast<float>(sheet.IntCell(row, columns[kStarTimeColumn[i]], 0));
  }
  record.refusal = StarTimesRefusal(record.starTimes);
  if (!record.refusal.IsEmpty()) sheet.LogFault(row, kMissingColumn, record.refusal.Std() + "; the level cannot be played");
  if (record.goals.Count() < kGoalKindCount) {
    const std::string why = "the level record holds " + std::to_string(record.goals.Count()) +
                            " goals, fewer than the " + std::to_string(kGoalKindCount) + " goal kinds";
    sheet.Fail(row, kMissingColumn, why.c_str());
  }
  for (int32_t k = 0; k < kGoalKindCount; ++k) {
    const int32_t column = columns[kGoalColumn[k]];
    ReadGoalCell(sheet.Cell(row, column), column, record.goals[k]);
  }
  // The prerequisites' order numbers become the kinds of the goals that carry them.
  for (int32_t k = 0; k < kGoalKindCount; ++k) {
    Array<int32_t>& prerequisites = record.goals[k].prerequisites;
    for (int32_t i = 0; i < prerequisites.Count();) {
      const int32_t kind = KindWithOrder(record.goals, prerequisites[i]);
      if (kind < 0) {
        prerequisites.RemoveAt(i);
      } else {
        prerequisites[i++] = kind;
      }
    }
  }
}

void LevelsInfo::ReadGoalCell(std::u16string_view cell, int32_t column, GoalInfo& goal) {
  goal.target = 0;
  goal.prerequisites.Clear();
  if (column == kMissingColumn) {
    goal.order = -1;
    return;
  }
  goal.order = 10000 + column;
  const WString text = WString(cell).Trim();
  const std::u16string_view units = text.View();
  WString prefix;  // the text before the current number, blanks dropped
  size_t i = 0;
  while (i < units.size()) {
    const size_t start = i;
    if (!IsDigitUnit(units[i])) {
      while (i < units.size() && !IsDigitUnit(units[i])) ++i;
      prefix = text.Substring(static_cast<int32_t>(start), static_cast<int32_t>(i - start)).Trim();
      continue;
    }
    int64_t value = 0;
    for (; i < units.size() && IsDigitUnit(units[i]); ++i) {
      value = std::min<int64_t>(value * 10 + DigitValue(units, i), std::numeric_limits<int32_t>::max());
    }
    const int32_t number = static_cast<int32_t>(value);
    if (prefix.IsEmpty()) {
      goal.target = number;
    } else if (IsOrderTag(prefix.View())) {
      goal.order = number;
    } else if (prefix == u">") {
      goal.prerequisites.Append(number);
    }
  }
}

}  // namespace Game
