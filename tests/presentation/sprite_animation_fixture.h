#pragma once
// What the sprite-animation tests share: a program folder to write description files, lists and
// pages into, and the sprite-animation registry emptied around each test.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/engine/app/engine_env.h"

namespace sprite_test {

// One animation of `frames` frames, one piece each, as a description file's text.
inline std::string Frames(std::string_view name, int frames) {
  std::string xml = "<animations><animation name=\"" + std::string(name) + "\">";
  for (int i = 0; i < frames; ++i) {
    xml += "<frame><sprite image=\"0\" left=\"" + std::to_string(i * 10) +
           "\" top=\"0\" width=\"10\" height=\"10\" x=\"0\" y=\"0\"/></frame>";
  }
  return xml + "</animation></animations>";
}

class SpriteAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { gSpriteAnimationCache->Clear(); }
  void TearDown() override { gSpriteAnimationCache->Clear(); }

  // Writes a file below the program folder; `name` is the data name ("data\\anims\\a.xml").
  void Write(const std::string& name, std::string_view content) {
    std::string path = name;
    for (char& c : path) c = c == '\\' ? '/' : c;
    env_.WriteProgramFile(path, content);
  }
  // Writes and loads a description file.
  void Load(const std::string& name, std::string_view xml) {
    Write(name, xml);
    LoadAnimationFile(String(name));
  }
  static SecondRef<SpriteAnimation> Find(const char* key) { return FindSpriteAnimation(key); }

  testing_support::EngineEnv env_;
};

}  // namespace sprite_test
