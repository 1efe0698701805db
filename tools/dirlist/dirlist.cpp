/*
 * Walks a folder tree depth first and writes it as nested XML. ListXml lets file system errors
 * escape as exceptions; WriteList turns them into a log line and false. The listing shows the disk
 * at the time of the call, so BuildStep must run after whatever else fills the output folder.
 */
#include "tools/dirlist/dirlist.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "data/xml_text_writer.h"
#include "runtime/log.h"
#include "tools/common/tool_files.h"

namespace dirlist {

namespace fs = std::filesystem;

namespace {

void ListFolder(XmlTextWriter& out, const fs::path& folder, const fs::path& skip) {
  // The iterator's order is unspecified, so the folder is read whole and sorted to give the same
  // listing each time.
  std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const fs::directory_entry& entry : entries) {
    // Compares the files themselves, not the spelling of their paths.
    if (!skip.empty() && fs::equivalent(entry.path(), skip)) continue;
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) {
      out.BeginElement("directory");
      out.AttributeUtf8("name", name);
      ListFolder(out, entry.path(), skip);
      out.EndElement();
    } else {
      out.BeginElement("file");
      out.AttributeUtf8("name", name);
      out.EndElement();
    }
  }
}

}  // namespace

std::string ListXml(const fs::path& root, const fs::path& skip) {
  XmlTextWriter out;
  out.BeginElement("directories");
  ListFolder(out, root, skip);
  out.EndElement();
  return out.Finish();
}

bool WriteList(const fs::path& root, const fs::path& target) {
  std::string text;
  try {
    std::error_code ec;
    // A target that does not exist yet cannot appear in the tree, so nothing needs skipping.
    text = ListXml(root, fs::exists(target, ec) ? target : fs::path());
  } catch (const fs::filesystem_error& e) {
    kqLog("dirlist", "cannot list %s: %s", root.c_str(), e.what());
    return false;
  }
  std::string error;
  if (toolfiles::WriteFile(target, text, &error)) return true;
  kqLog("dirlist", "%s", error.c_str());
  return false;
}

bool BuildStep(const fs::path&, const fs::path& outDir) { return WriteList(outDir, outDir / "data" / "directories.xml"); }

}  // namespace dirlist
