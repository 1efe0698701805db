/*
 * Builds a whole data tree from the sample sources and swaps it in for the earlier one. The output
 * path is first checked against places that must not be replaced. The tree is then made in a
 * temporary folder beside the target: files are converted by suffix or copied, the final steps run
 * on the result, and a marker file is added last. Only then are folders renamed, so a failure
 * while building does not touch the target.
 */
#include "tools/sampledata/sampledata.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "tools/animwriter/animwriter.h"
#include "tools/anm2writer/anm2writer.h"
#include "runtime/log.h"
#include "tools/common/tool_files.h"
#include "tools/cursorgen/cursorgen.h"
#include "tools/dirlist/dirlist.h"
#include "tools/fontbaker/fontbaker.h"
#include "tools/mapwriter/mapwriter.h"
#include "tools/odswriter/ods_writer.h"
#include "tools/paint/recipe.h"
#include "tools/soundgen/soundgen.h"
#include "tools/xml2bin/xml2bin.h"

namespace sampledata {

// FindConverter takes the first entry whose source suffix fits. If one suffix ever ends with
// another, the longer must come first.
const std::vector<Converter>& FileConverters() {
  static const std::vector<Converter> converters = {
      {".wav.sound", ".wav", soundgen::ConvertRecipe},  // sound recipes (tools/soundgen/soundgen.h)
      {".ogg.sound", ".ogg", soundgen::ConvertRecipe},
      {".cur.txt", ".cur", cursorgen::ConvertRecipe},   // cursor pictures (tools/cursorgen/cursorgen.h)
      {".bin.xml", ".bin", xml2bin::ConvertFile},       // text XML -> binary XML (tools/xml2bin/xml2bin.h)
      {".anm2.txt", ".anm2", anm2writer::ConvertDescription},  // keyframe animations and their track
      {".raw.txt", ".raw", anm2writer::ConvertMask},            // lists, masks (tools/anm2writer/anm2writer.h)
      {".anim.txt", ".xml", animwriter::ConvertRecipe},  // sprite animations and their pages (tools/animwriter)
      {".png.picture", ".png", paint::ConvertPicture},   // single pictures (tools/paint/recipe.h)
      {".jpg.picture", ".jpg", paint::ConvertPicture},
      {".map.txt", ".map", mapwriter::ConvertPicture},    // walk grids from text pictures (tools/mapwriter)
  };
  return converters;
}

const std::vector<Converter>& FolderConverters() {
  static const std::vector<Converter> converters = {
      {".ods.d", ".ods", odswriter::ConvertFolder},  // a folder of .tsv sheets -> .ods (tools/odswriter)
  };
  return converters;
}

// Build runs these in the order given and stops at the first that fails, so a step can rely on
// what the earlier ones wrote.
const std::vector<FinalStep>& FinalSteps() {
  static const std::vector<FinalStep> steps = {
      {"data\\animations.xml", animwriter::BuildList},  // the list of the animation description files
      {"data\\fonts (sample/fonts.txt)", fontbaker::BuildStep},  // bitmap fonts (tools/fontbaker)
      {"data\\directories.xml", dirlist::BuildStep},  // keep last: it lists the finished tree (tools/dirlist)
  };
  return steps;
}

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Null means that no suffix fits: BuildFolder then copies the file, or goes down into the folder.
const Converter* FindConverter(const std::vector<Converter>& list, const std::string& name) {
  for (const Converter& c : list) {
    if (EndsWith(name, c.sourceSuffix)) return &c;
  }
  return nullptr;
}

// The name must end with the converter's source suffix, or the length subtracted is wrong.
// "tree.png.picture" loses ".png.picture", gains ".png" and becomes "tree.png".
fs::path Target(const fs::path& outFolder, const std::string& name, const Converter& c) {
  return outFolder / (name.substr(0, name.size() - c.sourceSuffix.size()) + c.targetSuffix);
}

// A directory iterator promises no order. Sorting by name makes the conversions run, and the first
// failure show up, in the same order each time.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

// Mirrors `source` into `out`, going down folder by folder, and stops at the first failure. What
// is already written stays there for Build to remove. Folders that cannot be listed or made throw,
// which Build catches.
bool BuildFolder(const fs::path& source, const fs::path& out) {
  fs::create_directories(out);
  for (const fs::directory_entry& entry : SortedEntries(source)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // .gitkeep and editor files
    if (entry.is_directory()) {
      // A folder with a fitting suffix becomes one output file, so its contents are not visited
      // one by one. An ordinary folder keeps its name and is built by recursion.
      if (const Converter* c = FindConverter(FolderConverters(), name)) {
        if (!c->convert(entry.path(), Target(out, name, *c))) return false;
      } else if (!BuildFolder(entry.path(), out / name)) {
        return false;
      }
    } else if (const Converter* c = FindConverter(FileConverters(), name)) {
      if (!c->convert(entry.path(), Target(out, name, *c))) {
        kqLog("sampledata", "cannot convert %s", entry.path().c_str());
        return false;
      }
    } else {
      std::error_code ec;
      fs::copy_file(entry.path(), out / name, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        kqLog("sampledata", "cannot copy %s: %s", entry.path().c_str(), ec.message().c_str());
        return false;
      }
    }
  }
  return true;
}

// The absolute path with links resolved as far as it exists, without a trailing '/'.
fs::path Resolved(const fs::path& path, std::error_code& ec) {
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  // A path ending in '/' has an empty last part. Left so, the tag added in MakeFolderBeside would
  // name a folder inside "out/" and not one beside it.
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// True when `inner` is `outer` or lies inside it.
bool Within(const fs::path& inner, const fs::path& outer) {
  // Compares whole path parts, not characters, so "/a/bc" is not within "/a/b". Reaching the end
  // of `outer` means that all its parts match the start of `inner`; equal paths count as within.
  // Both paths should come from Resolved, since links and ".." are not followed here.
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// A new folder beside `path`, named after it: "<path><tag>XXXXXX".
fs::path MakeFolderBeside(const fs::path& path, const char* tag) {
  std::string pattern = path.string() + tag + "XXXXXX";
  // mkdtemp creates the folder and writes its real name over the X's in `pattern`, which is why
  // that same string is returned. Sharing the target's parent lets Build put the tree in place by
  // renaming.
  if (!::mkdtemp(pattern.data())) {
    throw fs::filesystem_error("cannot make a folder beside the output", path,
                               std::error_code(errno, std::generic_category()));
  }
  return pattern;
}

}  // namespace

// Empty when building is allowed, otherwise the reason in words for the log. Build replaces the
// output folder as a whole, so the tests look for folders whose loss would take more than an
// earlier build with it.
std::string RefusalReason(const fs::path& sampleDir, const fs::path& outDir) {
  if (outDir.empty()) return "no folder named";
  std::error_code ec;
  const fs::path out = Resolved(outDir, ec);
  if (ec) return "its path cannot be resolved (" + ec.message() + ")";
  if (out == out.root_path()) return "it is the root folder";
  if (Within(Resolved(fs::current_path(ec), ec), out)) return "it holds the current folder";
  if (const char* home = std::getenv("HOME"); home && *home && Within(Resolved(home, ec), out)) {
    return "it holds the home folder";
  }
  const fs::path sample = Resolved(sampleDir, ec);
  // Both directions matter: an output around the sources would replace them, and one inside them
  // would put built files among the sources.
  if (Within(sample, out)) return "it holds the sample sources";
  if (Within(out, sample)) return "it lies inside the sample sources";
  if (!fs::exists(out, ec)) return "";
  if (!fs::is_directory(out, ec)) return "it is a file, not a folder";
  // An existing folder is accepted only if there is nothing in it to lose, or if it carries the
  // marker that Build writes into its own trees.
  if (fs::is_empty(out, ec) || fs::is_regular_file(out / kMarkerName, ec)) return "";
  return "it is not empty and no earlier sample build made it (it has no \"" + std::string(kMarkerName) +
         "\" file); remove it or choose another folder";
}

bool Build(const fs::path& sampleDir, const fs::path& outDir) {
  if (const std::string why = RefusalReason(sampleDir, outDir); !why.empty()) {
    kqLog("sampledata", "will not build into \"%s\": %s", outDir.c_str(), why.c_str());
    return false;
  }
  std::error_code ec;
  const fs::path target = Resolved(outDir, ec);  // a link's folder is replaced, not the link
  fs::path temp, old;
  try {
    fs::create_directories(target.parent_path());
    temp = MakeFolderBeside(target, ".new-");
    bool built = BuildFolder(sampleDir / "tree", temp);
    // The steps see the finished conversions in `temp`, and get the sample folder itself, not its
    // "tree" folder, as their source.
    for (const FinalStep& step : FinalSteps()) {
      if (!built) break;
      built = step.run(sampleDir, temp);
      if (!built) kqLog("sampledata", "step \"%s\" failed", step.name.c_str());
    }
    std::string error;
    // Written after the final steps, so it is not yet there when the directory list is made. It
    // goes into the new tree so that a later build may replace that tree.
    if (built && !toolfiles::WriteFile(temp / kMarkerName, kMarkerText, &error)) {
      kqLog("sampledata", "%s", error.c_str());
      built = false;
    }
    if (!built) {
      fs::remove_all(temp, ec);
      kqLog("sampledata", "the build failed; \"%s\" is left as it was", outDir.c_str());
      return false;
    }
    // The swap: the old tree aside, the new one in its place, the old one removed.
    if (fs::exists(target)) {
      // The folder is made first to reserve an unused name; the rename then takes the place of
      // that empty folder.
      old = MakeFolderBeside(target, ".old-");
      fs::rename(target, old);  // over the empty folder just made
      fs::rename(temp, target);
      // The new tree is already in place here, so a failure to delete the old one is logged and
      // the build still succeeds.
      if (fs::remove_all(old, ec); ec) kqLog("sampledata", "the old tree stays in \"%s\": %s", old.c_str(), ec.message().c_str());
    } else {
      fs::rename(temp, target);
    }
  } catch (const fs::filesystem_error& e) {
    // With `old` named and the target missing, the first rename worked and the second did not. If
    // the target still exists, there is nothing to move back.
    if (!old.empty() && !fs::exists(target, ec)) fs::rename(old, target, ec);  // the old tree back
    if (!old.empty()) fs::remove_all(old, ec);
    if (!temp.empty()) fs::remove_all(temp, ec);
    kqLog("sampledata", "%s", e.what());
    return false;
  }
  return true;
}

}  // namespace sampledata
