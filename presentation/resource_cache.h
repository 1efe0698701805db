#pragma once
// The shape every name-keyed resource cache shares: a sorted map from a lower-cased name to a
// counted reference (second count) of a registered resource.
//
// The key is the requested name lower-cased, so two requests that differ only in letter case share
// one object; the object itself is always made with the name as the first caller spelled it. An
// entry holds one second count, which keeps the resource alive while nothing else holds it; the
// caller of GetOrLoad gets one of its own. Entries are sorted by String::Compare of the keys,
// growth step 16, no duplicates. Main thread only.
//
//   SecondRef<SoundEffect> s = gSoundCache->GetOrLoad(name, [](const String& n) {
//     return MakeResource<SoundEffect>(n);
//   });

#include <cstdint>
#include <string_view>

#include "runtime/containers.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

// Both counts of a registered object together (0 for none): a cache entry or a playing list that is
// the object's only holder sees 1.
inline int32_t HolderCount(const ResourceObject* object) {
  return object ? ResourceRegistry::FirstCount(object->registryIndex) + ResourceRegistry::SecondCount(object->registryIndex)
                : 0;
}

template <class T>
class ResourceCache {
 public:
  using Entry = MapEntry<String, SecondRef<T>>;

  constexpr ResourceCache() noexcept = default;
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  // The lower-bound position of a key: -1 for an empty cache, else 0 .. Count().
  int32_t Find(std::string_view key) const { return entries.LowerBound(key); }
  // true, and `out` a copy of the entry's reference, when the key is present.
  bool FindRef(std::string_view key, SecondRef<T>& out) const {
    const int32_t i = entries.IndexOf(key);
    if (i < 0) return false;
    out = entries.EntryAt(i).value;
    return true;
  }
  // Inserts in key order; a key present already throws GameError and changes nothing.
  void Insert(const String& key, const SecondRef<T>& resource) { entries.Insert(key, resource); }
  // Stores an entry at a position the caller found (the caller keeps the order).
  void InsertAt(int32_t index, const String& key, const SecondRef<T>& resource) {
    entries.InsertAt(index, Entry{key, resource});
  }
  // Releases entry i (its key and its count; the resource goes when nothing else holds it).
  void RemoveAt(int32_t i) { entries.RemoveAt(i); }
  // Releases every entry and frees the storage.
  void Clear() noexcept { entries.Clear(); }
  void FreeStorage() noexcept { entries.Destroy(); }

  int32_t Count() const { return entries.Count(); }
  const Entry& EntryAt(int32_t i) const { return entries.EntryAt(i); }

  // The resource cached under the lower-cased name, or a new one made by make(name) and cached.
  // A failure of make (a GameError) passes on; nothing is inserted then.
  template <class Make>
  SecondRef<T> GetOrLoad(const String& name, Make make) {
    const String key = name.ToLower();
    SecondRef<T> found;
    if (FindRef(key, found)) return found;
    SecondRef<T> made = make(name);
    Insert(key, made);
    return made;
  }

  StringMap<SecondRef<T>> entries;
};
