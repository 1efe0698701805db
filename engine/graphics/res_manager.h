#pragma once
// The resource manager: properties of sprites, fonts, sounds, sound events and music, read from
// the resource list "data/resources.xml".
//
// Each of the five tables keeps its records in the order they were added and finds one by its
// path or, failing that, by its short name; both are compared exactly (letter case and slashes
// matter; paths in the file are stored with '\' as separator). The sprite and font loaders ask for
// a name's properties before loading and use the name itself as the path when none are found.
//
// Nothing in the engine loads the list: until a client calls cResManager::Load the tables stay
// empty and every name is its own path.
//
// The list file:
//   <properties>
//     <sprites_properties> <any name="" path="" quality="" localized="" anim="" frames="" time=""/> ...
//     <fonts_properties>   <any name="" path="" quality="" localized=""/> ...
//     <sounds_properties>  <any name="" path="" minVol="" maxVol="" minFrq="" maxFrq="" once="" pan=""/> ...
//     <events_properties>  <any name=""> <any name="sound"/> ... </any> ...
//     <music_properties>   <any name="" path="" minVol="" maxVol=""/> ...
//   </properties>
// Missing sections are skipped and missing attributes read as 0, false or "". A path that would
// leave the data folder (absolute, a drive, "..") drops its record with a log line.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/singleton.h"

struct sResSprite {
  std::string path;
  int32_t quality = 0;
  bool localized = false;
  bool anim = false;
  int32_t frames = 0;
  int32_t time = 0;
};

struct sResFont {
  std::string path;
  int32_t quality = 0;
  bool localized = false;
};

struct sResSound {
  std::string path;
  float minVol = 0, maxVol = 0, minFrq = 0, maxFrq = 0;
  float pan = 0;
  bool once = false;
};

struct sResEvent {
  std::string name;
  std::vector<std::string> sounds;  // in file order
};

struct sResMusic {
  std::string path;
  float minVol = 0, maxVol = 0;
};

// One table: records in the order added, found by path, then by name. Records never move, so a
// found record stays valid while the manager lives.
template <class T>
class ResTable {
 public:
  // With a path: a path seen before keeps its record (the new one is dropped); otherwise the
  // record is appended. Either way a non-empty name then maps to that record, replacing an earlier
  // mapping of the name. Without a path: appended and mapped only when the name is new.
  void Add(T record, const std::string& path, const std::string& name) {
    if (!path.empty()) {
      auto [it, added] = byPath_.try_emplace(path, records_.size());
      if (added) records_.push_back(std::move(record));
      if (!name.empty()) byName_[name] = it->second;
      return;
    }
    if (byName_.try_emplace(name, records_.size()).second) records_.push_back(std::move(record));
  }
  // The record whose path is the text, else the one whose name is; null for none.
  const T* Find(std::string_view text) const {
    const std::string key(text);
    if (auto it = byPath_.find(key); it != byPath_.end()) return &records_[it->second];
    if (auto it = byName_.find(key); it != byName_.end()) return &records_[it->second];
    return nullptr;
  }
  size_t Count() const { return records_.size(); }
  const T& operator[](size_t i) const { return records_[i]; }

 private:
  std::unordered_map<std::string, size_t> byPath_;
  std::unordered_map<std::string, size_t> byName_;
  std::deque<T> records_;
};

class cResManager : public cSingleton<cResManager> {
 public:
  // Reads "data/resources.xml" (through the file manager) into the tables, adding to what they
  // hold. A missing, unreadable or broken file leaves them as they are (a broken one is logged).
  virtual void Load() = 0;
  virtual const sResSprite* FindSprite(std::string_view text) = 0;
  virtual const sResFont* FindFont(std::string_view text) = 0;
  virtual const sResSound* FindSound(std::string_view text) = 0;
  virtual const sResMusic* FindMusic(std::string_view text) = 0;
  virtual const sResEvent* FindEvent(std::string_view text) = 0;

  // Reads a resource list from memory (`source` names it in log lines); false, with a log line
  // and no change, when it is refused.
  virtual bool LoadBuffer(std::string_view xml, std::string_view source) = 0;
  // The tables, for diagnostics and tests.
  virtual const ResTable<sResSprite>& Sprites() const = 0;
  virtual const ResTable<sResFont>& Fonts() const = 0;
  virtual const ResTable<sResSound>& Sounds() const = 0;
  virtual const ResTable<sResEvent>& Events() const = 0;
  virtual const ResTable<sResMusic>& Music() const = 0;
};

// Makes the one cResManagerImpl (defined with it).
template <>
cResManager* cSingleton<cResManager>::Create();

// The name of the resource list, and the largest one read (bigger ones are refused).
inline constexpr const char* kResourceListName = "data/resources.xml";
inline constexpr size_t kResourceListMaxBytes = 16u << 20;
