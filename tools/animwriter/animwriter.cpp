#include "tools/animwriter/animwriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/platform/sys_files.h"
#include "runtime/log.h"
#include "tools/animwriter/animwriter_paint.h"
#include "tools/common/tool_files.h"

namespace animwriter {

using imagegen::Picture;

// ---- Files

std::string DescriptionXml(const std::vector<Animation>& animations) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<animations>\n";
  char line[256];
  for (const Animation& a : animations) {
    out += "  <animation name=\"" + a.name + "\">\n";
    for (const Frame& f : a.frames) {
      out += "    <frame>\n";
      for (const Sprite& s : f.sprites) {
        std::snprintf(line, sizeof line,
                      "      <sprite image=\"%d\" left=\"%d\" top=\"%d\" width=\"%d\" height=\"%d\" x=\"%d\" "
                      "y=\"%d\" realwidth=\"%d\" realheight=\"%d\"/>\n",
                      s.image, s.left, s.top, s.width, s.height, s.x, s.y, s.realWidth, s.realHeight);
        out += line;
      }
      out += "    </frame>\n";
    }
    out += "  </animation>\n";
  }
  return out + "</animations>\n";
}

std::string ListXml(const std::vector<std::string>& files) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<animations>\n";
  for (const std::string& f : files) out += "  <animation filename=\"" + f + "\"/>\n";
  return out + "</animations>\n";
}

std::vector<uint8_t> HitMaskBytes(const Picture& picture) {
  const size_t bits = static_cast<size_t>(picture.width) * picture.height;
  std::vector<uint8_t> mask((bits + 7) / 8, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const size_t i = static_cast<size_t>(y) * picture.width + x;
      if (picture.At(x, y)[3] != 0) mask[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
  }
  return mask;
}

// ---- Pages

namespace {

Picture Crop(const Picture& p, int x0, int y0, int w, int h) {
  Picture out(w, h);
  for (int y = 0; y < h; ++y) std::copy_n(p.At(x0, y0 + y), static_cast<size_t>(w) * 4, out.At(0, y));
  return out;
}

}  // namespace

bool PageBuilder::Add(const Picture& frame, Sprite* sprite) {
  int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.At(x, y)[3] == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return false;
  const int w = x1 - x0 + 1;
  const int h = y1 - y0 + 1;
  if (w > size_ || h > size_) return false;
  Picture piece = Crop(frame, x0, y0, w, h);
  Sprite s;
  s.x = x0;
  s.y = y0;
  s.realWidth = frame.width;
  s.realHeight = frame.height;
  for (const Placed& p : placed_) {
    if (p.picture.width == w && p.picture.height == h && p.picture.rgba == piece.rgba) {
      s.image = p.sprite.image;
      s.left = p.sprite.left;
      s.top = p.sprite.top;
      s.width = w;
      s.height = h;
      *sprite = s;
      return true;
    }
  }
  constexpr int kPadding = 1;  // keeps filtered edges from bleeding into neighbours
  if (pages_.empty()) pages_.emplace_back(size_, size_);
  if (cursorX_ + w > size_) {
    cursorX_ = 0;
    cursorY_ += rowHeight_ + kPadding;
    rowHeight_ = 0;
  }
  if (cursorY_ + h > size_) {
    pages_.emplace_back(size_, size_);
    cursorX_ = cursorY_ = rowHeight_ = 0;
  }
  Picture& page = pages_.back();
  for (int y = 0; y < h; ++y) std::copy_n(piece.At(0, y), static_cast<size_t>(w) * 4, page.At(cursorX_, cursorY_ + y));
  s.image = static_cast<int32_t>(pages_.size()) - 1;
  s.left = cursorX_;
  s.top = cursorY_;
  s.width = w;
  s.height = h;
  cursorX_ += w + kPadding;
  rowHeight_ = std::max(rowHeight_, h);
  placed_.push_back({std::move(piece), s});
  *sprite = s;
  return true;
}

// ---- Recipes

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ParseInt(const std::string& s, int low, int high, int* out) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

bool RenderRecipe(std::string_view recipe, std::vector<Animation>* animations, std::vector<Picture>* pages,
                  std::string* error) {
  std::istringstream in{std::string(recipe)};
  int pageSize = 256;
  std::vector<std::pair<PaintOptions, Picture>> pending;
  std::vector<Animation> result;
  std::unique_ptr<PageBuilder> builder;
  int number = 0;
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "page") {
      if (builder) return fail("\"page\" comes before the first animation");
      if (w.size() != 2 || !ParseInt(w[1], 16, 4096, &pageSize)) return fail("page SIZE (16 .. 4096)");
    } else if (w[0] == "animation") {
      PaintOptions options;
      int width = 0, height = 0;
      if (w.size() < 6 || !ParseInt(w[3], 1, 1000, &options.frames) || !ParseInt(w[4], 1, 4096, &width) ||
          !ParseInt(w[5], 1, 4096, &height)) {
        return fail("animation NAME PAINTER FRAMES WIDTH HEIGHT [key=value ...]");
      }
      options.painter = w[2];
      for (size_t i = 6; i < w.size(); ++i) {
        const size_t eq = w[i].find('=');
        if (eq == std::string::npos) return fail("\"" + w[i] + "\" is no key=value");
        options.keys[w[i].substr(0, eq)] = w[i].substr(eq + 1);
      }
      if (!builder) builder = std::make_unique<PageBuilder>(pageSize);
      Animation a;
      a.name = w[1];
      Picture shadow(width, height);
      const bool ownShadow = options.keys.count("shadow") && options.keys["shadow"] == "1";
      if (ownShadow && !PaintShadow(options, &shadow)) return fail("no shadow for painter " + options.painter);
      for (int f = 0; f < options.frames; ++f) {
        Picture picture(width, height);
        std::string why;
        if (!PaintFrame(options, f, &picture, &why)) return fail(why);
        Frame frame;
        Sprite s;
        if (ownShadow && builder->Add(shadow, &s)) frame.sprites.push_back(s);
        if (builder->Add(picture, &s)) frame.sprites.push_back(s);
        a.frames.push_back(frame);
      }
      result.push_back(std::move(a));
    } else if (w[0] == "mirror") {
      if (w.size() != 3) return fail("mirror NAME SOURCE");
      auto source = std::find_if(result.begin(), result.end(), [&](const Animation& a) { return a.name == w[2]; });
      if (source == result.end()) return fail("no animation \"" + w[2] + "\" before this line");
      Animation a = *source;
      a.name = w[1];
      for (Frame& f : a.frames) {
        for (Sprite& s : f.sprites) {
          s.x = s.realWidth - s.x - s.width;
          s.width = -s.width;
        }
      }
      result.push_back(std::move(a));
    } else {
      return fail("unknown statement \"" + w[0] + "\"");
    }
  }
  if (result.empty()) {
    *error = "the recipe has no animation";
    return false;
  }
  *animations = std::move(result);
  *pages = builder ? builder->Pages() : std::vector<Picture>();
  return true;
}

namespace {

constexpr size_t kMaxRecipeBytes = 1 << 20;

// The first bytes of a file ("" when it cannot be read).
std::string FileHead(const fs::path& path, size_t bytes) {
  std::string head(bytes, '\0');
  FILE* f = sysOpenFile(path.string(), "rb");
  const size_t got = f ? std::fread(head.data(), 1, head.size(), f) : 0;
  if (f) std::fclose(f);
  head.resize(got);
  return head;
}

}  // namespace

bool ConvertRecipe(const fs::path& source, const fs::path& target) {
  std::vector<Animation> animations;
  std::vector<Picture> pages;
  std::string recipe, error;
  if (!toolfiles::ReadText(source, kMaxRecipeBytes, &recipe, &error)) {
    kqLog("animwriter", "%s", error.c_str());
    return false;
  }
  if (!RenderRecipe(recipe, &animations, &pages, &error)) {
    kqLog("animwriter", "%s: %s", source.c_str(), error.c_str());
    return false;
  }
  toolfiles::OutputSet outputs;
  outputs.Add(target, DescriptionXml(animations));
  const std::string base = (target.parent_path() / target.stem()).string();
  for (size_t i = 0; i < pages.size(); ++i) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%02zu", i);
    outputs.Add(base + suffix + ".png", imagegen::PngBytes(pages[i], true));
    outputs.Add(base + suffix + ".alpha", HitMaskBytes(pages[i]));
  }
  if (!outputs.Commit(&error)) {
    kqLog("animwriter", "%s", error.c_str());
    return false;
  }
  return true;
}

bool BuildList(const fs::path&, const fs::path& outDir) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(outDir, ec)) {
    kqLog("animwriter", "\"%s\": no such folder", outDir.c_str());
    return false;
  }
  for (auto it = fs::recursive_directory_iterator(outDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".xml") continue;
    const std::string head = FileHead(it->path(), 80);
    if (head.find("<animations>\n  <animation name=") == std::string::npos &&
        head.find("<animations>\n</animations>") == std::string::npos) {
      continue;  // not a description file of ours
    }
    std::string name = fs::relative(it->path(), outDir).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    files.push_back(name);
  }
  if (ec) {
    kqLog("animwriter", "cannot list \"%s\": %s", outDir.c_str(), ec.message().c_str());
    return false;
  }
  std::sort(files.begin(), files.end());
  std::string error;
  if (!toolfiles::WriteFile(outDir / "data" / "animations.xml", ListXml(files), &error)) {
    kqLog("animwriter", "%s", error.c_str());
    return false;
  }
  return true;
}

}  // namespace animwriter
