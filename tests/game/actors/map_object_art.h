#pragma once
// The pictures every map object loads when it is made (its load icon, the "yes" and "no" icons,
// the small green bar and the eight selection rings), and those every building adds (the builds
// icon, the melting icon, the work bar and the ice), registered without page files for tests
// that make map objects but never draw them. RegisterMapObjectArt adds only what is not
// registered yet.

#include <string>

#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/string.h"

namespace map_object_test {

// Registers the animations `names` of the description file `file` (one 32 x 16 piece each).
inline void RegisterArt(const char* file, std::initializer_list<const char*> names) {
  const std::string path(file);
  const std::string folder = path.substr(0, path.rfind('\\') + 1);
  std::string xml = "<animations>";
  for (const char* name : names) {
    if (FindSpriteAnimation(String((folder + name).c_str()))) continue;
    xml += std::string("<animation name=\"") + name +
           "\"><frame><sprite image=\"0\" left=\"0\" top=\"0\" width=\"32\" height=\"16\" x=\"0\" y=\"0\" "
           "realwidth=\"32\" realheight=\"16\"/></frame></animation>";
  }
  xml += "</animations>";
  AnimationXmlReader reader;
  reader.LoadMemory(xml.data(), xml.size(), String(file));
  ReadAnimationFile(reader, String(file));
}

inline void RegisterMapObjectArt() {
  RegisterArt("data\\images\\gui\\art.xml", {"yes", "no"});
  RegisterArt("data\\images\\gui\\icons\\art.xml", {"load", "builds_load", "melting_icon"});
  RegisterArt("data\\images\\gui\\progress_bar\\work_progress_bar\\art.xml",
              {"progress_bar_side_empty", "progress_bar_side_full", "progress_bar_shine", "progress_bar_empty",
               "progress_bar_full"});
  RegisterArt("data\\images\\objects\\buildings\\woodfactory1\\art.xml", {"ice"});
  RegisterArt("data\\images\\gui\\progress_bar\\small_green_bar\\art.xml",
              {"progress_bar_side_empty", "progress_bar_side_full", "progress_bar_shine", "progress_bar_empty",
               "progress_bar_full"});
  RegisterArt("data\\images\\objects\\select\\art.xml",
              {"blue", "red", "yellow", "green", "big_blue", "big_red", "big_yellow", "big_green"});
}

}  // namespace map_object_test
