#include "tools/sampledata/sampledata.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "tools/animwriter/animwriter.h"
#include "tools/anm2writer/anm2writer.h"
#include "tools/cursorgen/cursorgen.h"
#include "tools/dirlist/dirlist.h"
#include "tools/fontbaker/fontbaker.h"
#include "tools/odswriter/ods_writer.h"
#include "tools/soundgen/soundgen.h"
#include "tools/xml2bin/xml2bin.h"

namespace sampledata {

const std::vector<Converter>& FileConverters() {
  static const std::vector<Converter> converters = {
      {".wav.sound", ".wav", soundgen::ConvertRecipe},  // sound recipes (tools/soundgen/soundgen.h)
      {".ogg.sound", ".ogg", soundgen::ConvertRecipe},
      {".cur.txt", ".cur", cursorgen::ConvertRecipe},   // cursor pictures (tools/cursorgen/cursorgen.h)
      {".bin.xml", ".bin", xml2bin::ConvertFile},       // text XML -> binary XML (tools/xml2bin/xml2bin.h)
      {".anm2.txt", ".anm2", anm2writer::ConvertDescription},  // keyframe animations and their track
      {".raw.txt", ".raw", anm2writer::ConvertMask},            // lists, masks (tools/anm2writer/anm2writer.h)
      {".anim.txt", ".xml", animwriter::ConvertRecipe},  // sprite animations and their pages (tools/animwriter)
  };
  return converters;
}

const std::vector<Converter>& FolderConverters() {
  static const std::vector<Converter> converters = {
      {".ods.d", ".ods", odswriter::ConvertFolder},  // a folder of .tsv sheets -> .ods (tools/odswriter)
  };
  return converters;
}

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

const Converter* FindConverter(const std::vector<Converter>& list, const std::string& name) {
  for (const Converter& c : list) {
    if (EndsWith(name, c.sourceSuffix)) return &c;
  }
  return nullptr;
}

fs::path Target(const fs::path& outFolder, const std::string& name, const Converter& c) {
  return outFolder / (name.substr(0, name.size() - c.sourceSuffix.size()) + c.targetSuffix);
}

std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

bool BuildFolder(const fs::path& source, const fs::path& out) {
  fs::create_directories(out);
  for (const fs::directory_entry& entry : SortedEntries(source)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // .gitkeep and editor files
    if (entry.is_directory()) {
      if (const Converter* c = FindConverter(FolderConverters(), name)) {
        if (!c->convert(entry.path(), Target(out, name, *c))) return false;
      } else if (!BuildFolder(entry.path(), out / name)) {
        return false;
      }
    } else if (const Converter* c = FindConverter(FileConverters(), name)) {
      if (!c->convert(entry.path(), Target(out, name, *c))) {
        std::fprintf(stderr, "sampledata: cannot convert %s\n", entry.path().c_str());
        return false;
      }
    } else {
      std::error_code ec;
      fs::copy_file(entry.path(), out / name, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        std::fprintf(stderr, "sampledata: cannot copy %s: %s\n", entry.path().c_str(), ec.message().c_str());
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool Build(const fs::path& sampleDir, const fs::path& outDir) {
  const fs::path temp = outDir.string() + ".tmp";
  std::error_code ec;
  fs::remove_all(temp, ec);
  try {
    if (!BuildFolder(sampleDir / "tree", temp)) return false;
    for (const FinalStep& step : FinalSteps()) {
      if (!step.run(sampleDir, temp)) {
        std::fprintf(stderr, "sampledata: step \"%s\" failed\n", step.name.c_str());
        return false;
      }
    }
    fs::remove_all(outDir);
    fs::rename(temp, outDir);
  } catch (const fs::filesystem_error& e) {
    std::fprintf(stderr, "sampledata: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace sampledata
