/*
 * Gives each test its own data tree by laying recorded changes over a shared base folder. File and
 * Without only note a change under its normalised path and can be chained; WriteTo does the disk
 * work, linking the base files first and writing the changes after. A refused name or a failed
 * base build is kept inside the tree and reported by WriteTo, so callers check one result. Minimal
 * builds its base through the sample-data builder on first use.
 */
#include "tools/samplekit/samplekit.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "runtime/text.h"
#include "engine/files/file_manager.h"
#include "tools/common/tool_files.h"
#include "tools/sampledata/sampledata.h"

namespace samplekit {

namespace {

// What the smallest tree is made of: sources under the sample's tree/ (a folder is taken whole)
// and the lines of fonts.txt to bake.
constexpr const char* kMinimalSources[] = {
    "game.ini",
    "data/translation.ods.d",
    "data/settings/settings.ods.d",
    "data/music/music1.ogg.sound",
    "data/images/cursor.cur.txt",
    "data/splines",
    "data/images/startscreen/start_screen_bar",  // the start screen's bar, which the splash leads to
};
constexpr const char* kMinimalTemplateFiles[] = {"data/settings/editors.bin.xml", "data/settings/texts.bin.xml",
                                                  "data/settings/objects.bin.xml"};
// Matched byte for byte against the start of the lines in fonts.txt, hence the backslashes; these
// names never pass through TreePath.
constexpr const char* kMinimalFonts[] = {"data\\fonts\\font.font", "data\\fonts\\condara18bold.font"};

// A folder of the process, removed with its contents when the process ends.
class ProcessFolder {
 public:
  ProcessFolder() {
    std::error_code ec;
    // mkdtemp replaces the six X's in place, so they must end the pattern and the string must be
    // writable. On failure path_ stays empty, which Minimal tests for.
    std::string pattern = (fs::temp_directory_path(ec) / "kq-samplekit-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ProcessFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would be a second owner, and its destructor would delete the folder while the first
  // still uses it.
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The lines of the sample's fonts.txt that bake one of kMinimalFonts.
std::string SelectFontLines(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    // A last line without a newline makes find return npos, so both the line end and the cut below
    // are capped at the size. For "ab\ncd" the cuts are 3 and then 2 characters, and the loop
    // ends.
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    for (const std::string_view font : kMinimalFonts) {
      // A blank must follow the name, so a longer name that merely begins with this one is not
      // taken. The size test comes first because it guards the index.
      if (line.starts_with(font) && line.size() > font.size() &&
          (line[font.size()] == ' ' || line[font.size()] == '\t')) {
        out.append(line).push_back('\n');
      }
    }
  }
  return out;
}

// Builds the smallest tree into `out` from the sample sources; "" or why it failed.
std::string BuildMinimal(const fs::path& sources, const fs::path& work, const fs::path& out) {
  // The cut-down sources sit beside the output folder, not around it, since the builder refuses an
  // output that holds its sources or lies inside them.
  const fs::path recipe = work / "sample";
  std::error_code ec;
  for (const char* relative : kMinimalSources) {
    const fs::path from = sources / "tree" / relative;
    const fs::path to = recipe / "tree" / relative;
    fs::create_directories(to.parent_path(), ec);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + from.string() + ": " + ec.message();
  }
  std::string fonts, error;
  // The template files, empty: a start without them is a data fault the game reports.
  for (const char* relative : kMinimalTemplateFiles) {
    if (!toolfiles::WriteFile(recipe / "tree" / relative, "<Editors/>\n", &error)) return error;
  }
  if (!toolfiles::ReadText(sources / "fonts.txt", 1 << 20, &fonts, &error)) return error;
  if (!toolfiles::WriteFile(recipe / "fonts.txt", SelectFontLines(fonts), &error)) return error;
  if (!sampledata::Build(recipe, out)) return "the sample-data builder failed (see the log)";
  return {};
}

// Every file below `from`, as paths relative to it, in a sorted order.
std::vector<fs::path> FilesBelow(const fs::path& from, std::error_code& ec) {
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), from, ec));
  }
  // Directory iteration has no specified order; sorting makes the order of the copies repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::optional<fs::path> TreePath(std::string_view name) {
  if (name.empty() || fileIsAbsolutePath(name)) return std::nullopt;
  std::string path(name);
  strToLowerAscii(path);
  std::replace(path.begin(), path.end(), '\\', '/');
  while (!path.empty() && path.front() == '/') path.erase(0, 1);  // a leading '\' is dropped, as data names do
  if (path.empty()) return std::nullopt;
  const fs::path result(path);
  // Runs after the backslashes are replaced, as "a\..\b" would otherwise be a single component
  // here. Whole components are compared, so "a..b" passes while "a/../b" is refused.
  for (const fs::path& part : result) {
    if (part == "..") return std::nullopt;
  }
  return result;
}

SampleTree& SampleTree::File(std::string_view name, std::string content) {
  if (const std::optional<fs::path> path = TreePath(name)) {
    // Spellings that differ in case or slashes share one key, so the last call for a file wins,
    // even after Without.
    changes_[path->string()] = std::move(content);
  } else if (refused_.empty()) {
    refused_ = std::string(name);
  }
  return *this;
}

SampleTree& SampleTree::Without(std::string_view name) {
  if (const std::optional<fs::path> path = TreePath(name)) {
    // An empty optional means removed; an empty string given to File still makes an empty file.
    changes_[path->string()] = std::nullopt;
  } else if (refused_.empty()) {
    refused_ = std::string(name);
  }
  return *this;
}

bool SampleTree::WriteTo(const fs::path& folder, std::string* error) const {
  if (!unavailable_.empty()) {
    *error = unavailable_;
    return false;
  }
  if (!refused_.empty()) {
    *error = "\"" + refused_ + "\" is not a data name of the tree";
    return false;
  }
  std::error_code ec;
  if (!fs::is_directory(base_, ec)) {
    *error = "the base tree " + base_.string() + " does not exist";
    return false;
  }
  const std::vector<fs::path> files = FilesBelow(base_, ec);
  for (const fs::path& relative : files) {
    if (ec) break;
    // Changed files are left to the second loop, so a removed or replaced file is not linked
    // first.
    if (changes_.count(relative.string())) continue;
    const fs::path target = folder / relative;
    fs::create_directories(target.parent_path(), ec);
    // A hard link cannot be made over an existing file. An earlier WriteTo may also have left a
    // link here, and copying onto that would write into the base.
    fs::remove(target, ec);
    fs::create_hard_link(base_ / relative, target, ec);
    // A successful copy clears the link's error, so ec stays set only when both ways failed.
    if (ec) fs::copy_file(base_ / relative, target, fs::copy_options::overwrite_existing, ec);
  }
  if (ec) {
    *error = "cannot copy the tree " + base_.string() + " to " + folder.string() + ": " + ec.message();
    return false;
  }
  for (const auto& [relative, content] : changes_) {
    const fs::path target = folder / relative;
    fs::remove(target, ec);  // never written through a link into the base
    if (!content) continue;
    if (!toolfiles::WriteFile(target, *content, error)) return false;
  }
  return true;
}

SampleTree SampleKit::Minimal() {
  static ProcessFolder folder;
  // Runs once, on the first call, and needs the folder declared above it. The result is kept, so a
  // failed build is not tried again and later trees carry the same reason.
  static const std::string failure = [] {
    if (folder.path().empty()) return std::string("no temporary folder for the smallest tree");
    return BuildMinimal(KQ_SAMPLE_SOURCES, folder.path(), folder.path() / "minimal");
  }();
  SampleTree tree(folder.path() / "minimal");
  if (!failure.empty()) tree.unavailable_ = "the smallest tree was not built: " + failure;
  return tree;
}

// Nothing is checked here; a missing folder shows up in WriteTo.
SampleTree SampleKit::FullSample() { return SampleTree(KQ_SAMPLE_DIR); }

}  // namespace samplekit
