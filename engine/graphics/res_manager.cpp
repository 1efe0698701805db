/*
 * Turns an XML resource list into five lookup tables and answers queries from them by path or
 * short name. Load fetches the bytes through the file manager and passes them to LoadBuffer, which
 * parses the whole document before it adds a record. Entries that carry a path go through ReadPath
 * first, while events are keyed by name alone. Creating the manager also registers
 * SpriteProperties with the sprite library, so sprite loading reads the same tables.
 */
#include "engine/graphics/res_manager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <vector>

#include "engine/files/file_manager.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/sys_files.h"
#include "runtime/log.h"

namespace {

// Cuts text taken from the list or the caller to 200 bytes, so that a huge attribute cannot flood
// a log line.
std::string Clip(std::string_view text) { return std::string(text.substr(0, 200)); }

// The "path" attribute with '/' turned into '\'; false when the path would leave the data folder.
bool ReadPath(const pugi::xml_node& node, std::string_view source, std::string* path) {
  *path = node.attribute("path").as_string();
  // Runs before both the check and the storing, so the table key has backslashes: "gfx/a.png" is
  // found as "gfx\a.png", not under its original spelling.
  std::replace(path->begin(), path->end(), '/', '\\');
  // An entry without a path is still kept; ResTable::Add then files it by name only.
  if (path->empty()) return true;
  // A leading '\' keeps a data name relative (the file manager drops it); anything else that
  // names a place outside the data folder is refused.
  const size_t start = std::min(path->find_first_not_of('\\'), path->size());
  // Only the checked view loses its leading separators; the stored path keeps them. For
  // "\gfx\a.png" start is 1 and "gfx\a.png" is checked. A path made of separators alone gives
  // npos, which min turns into the length, so substr gets a valid position and yields an empty
  // view.
  const std::string_view rest = std::string_view(*path).substr(start);
  if (sysIsSafeDataName(rest)) return true;
  kqLog("resources", "%s: <%s name=\"%s\"> names the path \"%s\" outside the data folder: entry dropped",
        Clip(source).c_str(), node.name(), Clip(node.attribute("name").as_string()).c_str(), Clip(*path).c_str());
  return false;
}

class cResManagerImpl final : public cResManager {
 public:
  void Load() override {
    std::vector<uint8_t> bytes;
    const uint64_t size = fileGetSizeByName(kResourceListName);
    // Tested before fileLoad, so an oversized list is never read into memory; LoadBuffer repeats
    // the test for callers that bring their own buffer.
    if (size > kResourceListMaxBytes) {
      kqLog("resources", "%s: %llu bytes, more than a resource list may hold: not read", kResourceListName,
            static_cast<unsigned long long>(size));
      return;
    }
    if (fileLoad(kResourceListName, bytes) == 0) return;
    LoadBuffer(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kResourceListName);
  }

  const sResSprite* FindSprite(std::string_view text) override { return sprites_.Find(text); }
  const sResFont* FindFont(std::string_view text) override { return fonts_.Find(text); }
  const sResSound* FindSound(std::string_view text) override { return sounds_.Find(text); }
  const sResMusic* FindMusic(std::string_view text) override { return music_.Find(text); }
  const sResEvent* FindEvent(std::string_view text) override { return events_.Find(text); }

  bool LoadBuffer(std::string_view xml, std::string_view source) override {
    if (xml.size() > kResourceListMaxBytes) {
      kqLog("resources", "%s: %zu bytes, more than a resource list may hold: not read", Clip(source).c_str(),
            xml.size());
      return false;
    }
    // The document owns the parsed tree and dies with this call, so everything kept must be copied
    // into the records. Both refusals below come before the first Add, which is why a refused list
    // changes no table.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
      kqLog("resources", "%s: broken XML at byte %lld (%s): not read", Clip(source).c_str(),
            static_cast<long long>(parsed.offset), parsed.description());
      return false;
    }
    const pugi::xml_node root = doc.child("properties");
    if (!root) {
      kqLog("resources", "%s: no <properties> element: nothing read", Clip(source).c_str());
      return false;
    }
    std::string path, name;
    // A missing section yields a null node with no children, so its loop simply does not run. The
    // tag names of entries are ignored; the type test skips text and other non-element nodes.
    for (const pugi::xml_node& e : root.child("sprites_properties").children()) {
      if (e.type() != pugi::node_element || !ReadPath(e, source, &path)) continue;
      // A list read later adds to the tables: a repeated path keeps its first record, but a
      // repeated name moves to the newest entry's record.
      sprites_.Add({path, e.attribute("quality").as_int(), e.attribute("localized").as_bool(),
                    e.attribute("anim").as_bool(), e.attribute("frames").as_int(), e.attribute("time").as_int()},
                   path, e.attribute("name").as_string());
    }
    for (const pugi::xml_node& e : root.child("fonts_properties").children()) {
      if (e.type() != pugi::node_element || !ReadPath(e, source, &path)) continue;
      fonts_.Add({path, e.attribute("quality").as_int(), e.attribute("localized").as_bool()}, path,
                 e.attribute("name").as_string());
    }
    for (const pugi::xml_node& e : root.child("sounds_properties").children()) {
      if (e.type() != pugi::node_element || !ReadPath(e, source, &path)) continue;
      // The values are positional and must follow the field order of sResSound, where pan comes
      // before once.
      sounds_.Add({path, e.attribute("minVol").as_float(), e.attribute("maxVol").as_float(),
                   e.attribute("minFrq").as_float(), e.attribute("maxFrq").as_float(), e.attribute("pan").as_float(),
                   e.attribute("once").as_bool()},
                  path, e.attribute("name").as_string());
    }
    for (const pugi::xml_node& e : root.child("events_properties").children()) {
      if (e.type() != pugi::node_element) continue;
      // Sounds are kept as plain names and are not looked up here, so an event may name a sound
      // that no table holds.
      sResEvent event{e.attribute("name").as_string(), {}};
      for (const pugi::xml_node& s : e.children()) {
        if (s.type() == pugi::node_element) event.sounds.emplace_back(s.attribute("name").as_string());
      }
      // Copied first because the move below empties event.name, while Add still needs the key
      // after taking the record.
      name = event.name;
      // With an empty path the name is the only key, so the first event of a name wins and later
      // ones are dropped, unlike a repeated sprite name.
      events_.Add(std::move(event), std::string(), name);
    }
    for (const pugi::xml_node& e : root.child("music_properties").children()) {
      if (e.type() != pugi::node_element || !ReadPath(e, source, &path)) continue;
      music_.Add({path, e.attribute("minVol").as_float(), e.attribute("maxVol").as_float()}, path,
                 e.attribute("name").as_string());
    }
    return true;
  }

  const ResTable<sResSprite>& Sprites() const override { return sprites_; }
  const ResTable<sResFont>& Fonts() const override { return fonts_; }
  const ResTable<sResSound>& Sounds() const override { return sounds_; }
  const ResTable<sResEvent>& Events() const override { return events_; }
  const ResTable<sResMusic>& Music() const override { return music_; }

 private:
  static uint64_t fileGetSizeByName(std::string_view name) { return cFileManager::Instance()->GetFileSize(name); }

  ResTable<sResSprite> sprites_;
  ResTable<sResFont> fonts_;
  ResTable<sResSound> sounds_;
  ResTable<sResEvent> events_;
  ResTable<sResMusic> music_;
};

// What grLoadSprite asks: the sprite properties of a name, when the manager exists and knows it.
bool SpriteProperties(std::string_view name, GrSpriteProperties* out) {
  // False leaves the output untouched.
  if (!cResManager::Exists()) return false;
  const sResSprite* r = cResManager::Instance()->FindSprite(name);
  if (!r) return false;
  out->path = r->path;
  out->anim = r->anim;
  out->time = r->time;
  out->frames = r->frames;
  out->localized = r->localized;
  return true;
}

}  // namespace

template <>
cResManager* cSingleton<cResManager>::Create() {
  // The sprite library asks the tables from now on (they are empty until Load).
  grSetSpritePropertiesSource(&SpriteProperties);
  return new cResManagerImpl;
}
