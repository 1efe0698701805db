/*
 * Turns a frame-description file into frames of parts, and works out which picture file a part's
 * page token means. Both entry points, from a path and from bytes, build a token tree and pass it
 * to Read, which picks values by position. The multiPage flag found while reading must be handed
 * back to grDescriptionPagePath, as it decides how page tokens become file names.
 */
#include "engine/graphics/sprite_description.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/graphics/sprite_names.h"
#include "engine/graphics/sprite_tokenizer.h"
#include "engine/platform/sys_files.h"
#include "runtime/text.h"

namespace {

constexpr size_t kPageToken = 10;

bool Read(const TextTokenizer& root, GrSpriteDescription* out) {
  *out = GrSpriteDescription{};
  // A document with no element in it still succeeds, with no frames and a frame time of 0.
  if (root.children.empty()) return true;
  const TextTokenizer& animation = root.children.front();
  out->frameTime = root.IntValue(animation, 3);
  out->frames.reserve(animation.children.size());
  for (const TextTokenizer& frame : animation.children) {
    std::vector<GrDescribedPart>& parts = out->frames.emplace_back();
    parts.reserve(frame.children.size());
    for (const TextTokenizer& element : frame.children) {
      GrDescribedPart p;
      p.x = root.IntValue(element, 1);
      p.y = root.IntValue(element, 2);
      p.width = root.IntValue(element, 3);
      p.height = root.IntValue(element, 4);
      p.destX = root.IntValue(element, 6);
      p.destY = root.IntValue(element, 7);
      p.spriteWidth = root.IntValue(element, 8);
      p.spriteHeight = root.IntValue(element, 9);
      p.page = root.Value(element, kPageToken);
      p.tokens = element.tokens.size();
      // Token 0 is the tag name and the page is token 10, so 11 tokens mean the page is present
      // and last. One such part sets the flag for the whole sprite.
      if (p.tokens == 11 && p.page != "0") out->multiPage = true;
      parts.push_back(std::move(p));
    }
  }
  return true;
}

}  // namespace

int GrSpriteDescription::Period() const {
  // Multiplied in 64 bits and then clamped, so a huge frame time from a file cannot overflow int.
  const int64_t period = static_cast<int64_t>(frameTime) * static_cast<int64_t>(frames.size());
  return static_cast<int>(std::clamp<int64_t>(period, INT_MIN, INT_MAX));
}

bool grReadSpriteDescription(std::string_view path, GrSpriteDescription* out) {
  TextTokenizer root;
  // When opening fails, Read does not run and *out keeps what it held.
  return root.Open(path) && Read(root, out);
}

bool grParseSpriteDescription(std::vector<uint8_t> text, GrSpriteDescription* out) {
  TextTokenizer root;
  return root.Parse(std::move(text)) && Read(root, out);
}

std::string grDescriptionPagePath(std::string_view fileName, std::string_view page, bool multiPage) {
  if (!page.empty() && page[0] == '@') {
    const std::string_view name = page.substr(1);
    if (!sysIsSafeDataName(name)) return {};  // a name from a file stays inside the data folder
    const std::string_view folder = strDirectoryPart(fileName);
    // Without a folder the page sits beside the sprite, not at the root.
    std::string path = folder.empty() ? std::string(name) : std::string(folder) + '\\' + std::string(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }
  if (!multiPage) return std::string(fileName);
  // Only the last two digits count, and the sign is dropped: page "112" of "tree.png" gives 12 and
  // "tree_12.png".
  const int n = std::abs(strParseInt(page) % 100);
  const size_t separator = fileName.find_last_of("\\/");
  size_t dot = fileName.find_last_of('.');
  // A dot inside a folder name is no extension: "art.v2/tree" with page 7 becomes
  // "art.v2/tree_07".
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
    dot = fileName.size();
  }
  const std::string_view stem = fileName.substr(0, dot), extension = fileName.substr(dot);
  return strFormat("%.*s_%d%d%.*s", static_cast<int>(stem.size()), stem.data(), n / 10, n % 10,
                   static_cast<int>(extension.size()), extension.data());
}
