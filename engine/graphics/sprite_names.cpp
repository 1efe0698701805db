/*
 * Turns names into lookup keys and hashes, and cuts paths into parts. Keys and hashes share one
 * folding, so two spellings that find the same library entry also hash alike. The part functions
 * return views into the caller's string, which must outlive them.
 */
#include "engine/graphics/sprite_names.h"

#include "engine/app/app_hash.h"
#include "runtime/text.h"

namespace {

constexpr size_t kHashedPathLength = 259;
constexpr uint32_t kPathHashSeed = 12345;

size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

std::string grNameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = c == '/' ? '\\' : strFoldAscii(c);
  return key;
}

uint32_t strHashPath(std::string_view name) {
  if (name.empty()) return 0;
  return strMurmurHash2(grNameKey(name.substr(0, kHashedPathLength)), kPathHashSeed);
}

std::string strReplaceExtension(std::string_view path, std::string_view extension) {
  const size_t sep = LastSeparator(path);
  const size_t dot = path.find_last_of('.');
  std::string out(path);
  // A dot before the last separator belongs to a directory: "a.b\c" with "tga" becomes
  // "a.b\c.tga".
  if (dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep)) {
    out.resize(dot + 1);
  } else {
    out += '.';
  }
  out += extension;
  return out;
}

std::string_view strDirectoryPart(std::string_view path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string_view::npos ? std::string_view() : path.substr(0, sep);
}

std::string_view strFileNamePart(std::string_view path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

std::string_view strBaseName(std::string_view path) {
  const std::string_view file = strFileNamePart(path);
  // Without a dot, find gives npos and substr keeps the whole name.
  return file.substr(0, file.find('.'));
}

bool strEndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && strEqualNoCaseAscii(text.substr(text.size() - suffix.size()), suffix);
}

int grNextPowerOfTwo(int n) {
  // Stops at 1 << 30, since another shift would overflow int; n = 5 goes 1, 2, 4, 8.
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}
