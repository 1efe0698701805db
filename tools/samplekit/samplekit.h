#pragma once
// SampleKit: data trees for the tests that run the game.
//
// A SampleTree names a finished data tree (the folder the game's program folder would be) and the
// changes one test makes to it. WriteTo puts a copy into a test's own folder: every file of the
// base hard-linked (copied where the file system makes no links), then the changes written over
// it as files of their own, so the base is never written through a link and every test starts
// from the same bytes.
//
//   SampleTree tree = SampleKit::Minimal().File("Data\\settings\\objects.bin", "<editors>...</editors>");
//   tree.WriteTo(folder, &error);
//
// Two bases:
// - SampleKit::Minimal(): the smallest tree the game starts on without an error line: "game.ini",
//   the menu music, the cursor, the default font, the six splines, the settings and text workbooks,
//   the three template files (empty), the sound script, "data\directories.xml", and the start
//   screen's bar with its label's font (the
//   splash leads there at once; the start screen goes on without its picture and crest, with a
//   line in the log). It is made by the sample-data builder
//   (tools/sampledata) from the same sources as the sample campaign, once per process, into a
//   temporary folder that the end of the process removes.
// - SampleKit::FullSample(): the whole sample campaign as the build made it (the "sample_data"
//   target's tree).
//
// Names of changed files are data names ('\' or '/', any letter case): the tree stores them in
// lower case, as the sample-data builder does. A name that is absolute or holds ".." is refused.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace samplekit {

namespace fs = std::filesystem;

class SampleTree {
 public:
  explicit SampleTree(fs::path base) : base_(std::move(base)) {}

  const fs::path& base() const { return base_; }

  // The file of that data name in the copy holds `content` (made when the base lacks it).
  SampleTree& File(std::string_view name, std::string content);
  // The copy has no file of that data name.
  SampleTree& Without(std::string_view name);

  // Writes the copy into `folder` (made when missing; files already there are replaced). False,
  // with `error` set, when the base is missing, a name is refused or a file cannot be written.
  bool WriteTo(const fs::path& folder, std::string* error) const;

 private:
  fs::path base_;
  std::map<std::string, std::optional<std::string>> changes_;  // relative path -> content, or removed
  std::string refused_;                                        // the first refused name
  std::string unavailable_;                                    // why the base could not be made

  friend class SampleKit;
};

class SampleKit {
 public:
  // See the header comment. A base that cannot be built gives a tree whose WriteTo fails, naming why.
  static SampleTree Minimal();
  static SampleTree FullSample();
};

// The relative path a data name is stored under ("Data\\Fonts\\font.font" -> "data/fonts/font.font"),
// or nothing for a name that is empty, absolute or holds "..".
std::optional<fs::path> TreePath(std::string_view name);

}  // namespace samplekit
