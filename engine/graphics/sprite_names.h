#pragma once
// Names of the graphics: the name-keyed library that holds sprites and textures, the hash of a
// data path, and the small path functions of the sprite loader.
//
// Library keys are names with ASCII letters lower-cased and '/' turned into '\', so names that
// differ only in letter case or in the slash find the same entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The key of a name: ASCII upper-case letters lower-cased, '/' as '\'.
std::string grNameKey(std::string_view name);

// A registry of objects by key. A second object under an existing key is not registered: the
// first stays. Objects without a name get generated keys "0", "1", ... Walking visits the entries
// in the map's own order.
template <class T>
class NameLibrary {
 public:
  // Registers `object` under the name's key (an empty name: the next generated key); returns the
  // key it is known by, or "" when the key was taken already.
  std::string Insert(std::string_view name, T* object) {
    std::string key = name.empty() ? prefix_ + std::to_string(counter_++) : grNameKey(name);
    return map_.emplace(key, object).second ? key : std::string();
  }
  // The object under the name's key; null for an empty name or an unknown key.
  T* Find(std::string_view name) const {
    if (name.empty()) return nullptr;
    const auto it = map_.find(grNameKey(name));
    return it == map_.end() ? nullptr : it->second;
  }
  // Removes the entry holding this very object; false when there is none.
  bool Erase(const T* object) {
    for (auto it = map_.begin(); it != map_.end(); ++it) {
      if (it->second == object) {
        map_.erase(it);
        return true;
      }
    }
    return false;
  }
  bool Contains(const T* object) const {
    for (const auto& [key, value] : map_) {
      if (value == object) return true;
    }
    return false;
  }
  // The objects in library order: a copy, so the caller may change the library while it walks.
  std::vector<T*> Objects() const {
    std::vector<T*> out;
    out.reserve(map_.size());
    for (const auto& [key, value] : map_) out.push_back(value);
    return out;
  }
  size_t Size() const { return map_.size(); }
  void Clear() { map_.clear(); }

 private:
  std::unordered_map<std::string, T*> map_ = std::unordered_map<std::string, T*>(8);
  uint32_t counter_ = 0;
  std::string prefix_;
};

// The hash of a data path: MurmurHash2 with seed 12345 of its key (at most 259 characters);
// 0 for an empty name.
uint32_t strHashPath(std::string_view name);

// The path with what follows the last '.' of its last component replaced by `extension`, or with
// "." and `extension` appended when that component has none.
std::string strReplaceExtension(std::string_view path, std::string_view extension);
// Everything before the last '\' or '/' ("" when there is none).
std::string_view strDirectoryPart(std::string_view path);
// Everything after the last '\' or '/' (the whole path when there is none).
std::string_view strFileNamePart(std::string_view path);
// The file part up to its first '.'.
std::string_view strBaseName(std::string_view path);
// True when the text ends in `suffix`, ASCII letters compared without regard to case.
bool strEndsWithNoCase(std::string_view text, std::string_view suffix);
// The smallest power of two not below n (1 for n <= 1).
int grNextPowerOfTwo(int n);
