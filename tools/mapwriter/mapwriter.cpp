/*
 * Turns a text picture of a walk grid into the bytes of a map file. ConvertPicture reads the
 * source, ParsePicture checks its statements and translates each character through a legend into a
 * GridPicture, and MapBytes lays that out in one of two binary layouts. Parsing stops at the first
 * bad line, and the target is written only after the whole picture has been accepted.
 */
#include "tools/mapwriter/mapwriter.h"

#include <array>
#include <charconv>
#include <optional>
#include <sstream>

#include "engine/platform/sys_files.h"
#include "runtime/byte_order.h"
#include "runtime/log.h"

namespace mapwriter {

namespace {

constexpr int32_t kOlderRecordSize = 24;
constexpr size_t kMaxPictureBytes = 64u << 20;  // a 4096 x 4096 picture with its line breaks is 16 MB

// The lines of a text without their line breaks (LF or CR LF).
std::vector<std::string> Lines(std::string_view text) {
  // A line break at the very end adds no empty line, and a last line without one still counts.
  std::istringstream in{std::string(text)};
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(std::move(word));
  return words;
}

// The whole word must be a number, so "12x" is refused. The range is tested in 64 bits before
// narrowing, so a value too big for 32 bits cannot wrap into range.
std::optional<int32_t> Number(std::string_view word, int64_t low, int64_t high) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < low || value > high) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

// The default 102 x 76 grid takes 3 + 12 + 7752 = 7767 bytes in the "MAP" layout.
std::vector<uint8_t> MapBytes(const GridPicture& picture) {
  std::vector<uint8_t> out;
  if (picture.olderLayout) {
    // This layout has no field for the encoding, so that value is dropped. A 2 x 1 picture takes 8
    // + 2 x 24 = 56 bytes.
    AppendLE32(out, static_cast<uint32_t>(picture.width));
    AppendLE32(out, static_cast<uint32_t>(picture.height));
    for (uint8_t cell : picture.cells) {
      out.push_back(cell == 0 ? 1 : 0);
      out.insert(out.end(), kOlderRecordSize - 1, 0);
    }
    return out;
  }
  out = {'M', 'A', 'P'};
  AppendLE32(out, static_cast<uint32_t>(picture.encoding));
  AppendLE32(out, static_cast<uint32_t>(picture.width));
  AppendLE32(out, static_cast<uint32_t>(picture.height));
  out.insert(out.end(), picture.cells.begin(), picture.cells.end());
  return out;
}

bool ParsePicture(std::string_view text, GridPicture* out, std::string* error) {
  // Wider than a byte so that -1 can mark a character without an entry while 0..255 all remain
  // legal values.
  std::array<int16_t, 256> legend;
  legend.fill(-1);
  for (int k = 0; k <= 5; ++k) legend['0' + k] = static_cast<int16_t>(k);
  legend['#'] = 0;
  legend['.'] = 1;

  // Filled locally and moved to the caller at the end, so a failed parse leaves the caller's
  // picture as it was.
  GridPicture picture;
  const std::vector<std::string> lines = Lines(text);
  const auto fail = [&](size_t line, const std::string& what) {
    *error = "line " + std::to_string(line + 1) + ": " + what;
    return false;
  };
  // Shared by all three loops below: statements, rows, then the lines after the picture.
  size_t at = 0;
  bool sawPicture = false;
  for (; at < lines.size() && !sawPicture; ++at) {
    const std::vector<std::string> w = Words(lines[at]);
    // Only this loop skips comments and blank lines; in the picture itself '#' is a cell.
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "size" && w.size() == 3) {
      const auto width = Number(w[1], 1, kMaxSide);
      const auto height = Number(w[2], 1, kMaxSide);
      if (!width || !height) return fail(at, "the size is two numbers 1.." + std::to_string(kMaxSide));
      picture.width = *width;
      picture.height = *height;
    } else if (w[0] == "encoding" && w.size() == 2) {
      const auto encoding = Number(w[1], INT32_MIN, INT32_MAX);
      if (!encoding) return fail(at, "the encoding is a 32-bit number");
      picture.encoding = *encoding;
    } else if (w[0] == "layout" && w.size() == 2 && (w[1] == "older" || w[1] == "map")) {
      picture.olderLayout = w[1] == "older";
    } else if (w[0] == "legend" && w.size() == 3 && w[1].size() == 1) {
      const auto byte = Number(w[2], 0, 255);
      if (!byte) return fail(at, "a legend byte is 0..255");
      // A later entry for the same character replaces the earlier one, the defaults included.
      // Words splits at white space, so a space can never be given an entry.
      legend[static_cast<unsigned char>(w[1][0])] = static_cast<int16_t>(*byte);
    } else if (w[0] == "picture" && w.size() == 1) {
      // The loop still steps on once before it stops, which leaves the index at the first picture
      // row.
      sawPicture = true;
    } else {
      return fail(at, "expected size W H, encoding N, layout older|map, legend C BYTE or picture");
    }
  }
  if (!sawPicture) return fail(lines.empty() ? 0 : lines.size() - 1, "no picture");

  picture.cells.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  for (int32_t row = 0; row < picture.height; ++row, ++at) {
    // If the text ends early, the error names the line just past its end, where the missing row
    // was expected.
    if (at >= lines.size()) return fail(at, "the picture has " + std::to_string(row) + " of " + std::to_string(picture.height) + " rows");
    const std::string& line = lines[at];
    // Lengths are compared exactly and in bytes: trailing spaces count, and so does each byte of a
    // multi-byte character.
    if (line.size() != static_cast<size_t>(picture.width)) {
      return fail(at, "a row of " + std::to_string(line.size()) + " characters, not " + std::to_string(picture.width));
    }
    for (size_t x = 0; x < line.size(); ++x) {
      const int16_t byte = legend[static_cast<unsigned char>(line[x])];
      if (byte < 0) return fail(at, "column " + std::to_string(x + 1) + ": '" + std::string(1, line[x]) + "' has no legend entry");
      picture.cells.push_back(static_cast<uint8_t>(byte));
    }
  }
  for (; at < lines.size(); ++at) {
    if (!Words(lines[at]).empty()) return fail(at, "more than " + std::to_string(picture.height) + " rows");
  }
  *out = std::move(picture);
  return true;
}

// Each failure only sets the error text and falls through to the single log line at the end;
// success returns from inside the chain.
bool ConvertPicture(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::vector<uint8_t> text;
  std::string error;
  GridPicture picture;
  if (!sysReadFile(source.string(), text, kMaxPictureBytes)) {
    error = "cannot read it (missing, unreadable or over 64 MB)";
  } else if (text.empty()) {
    error = "the file is empty";
  } else if (ParsePicture(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), &picture,
                          &error)) {
    const std::vector<uint8_t> bytes = MapBytes(picture);
    if (sysWriteFileAtomic(target.string(), bytes.data(), bytes.size())) return true;
    error = "cannot write " + target.string();
  }
  kqLog("mapwriter", "%s: %s", source.string().c_str(), error.c_str());
  return false;
}

}  // namespace mapwriter
