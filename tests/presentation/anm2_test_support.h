#pragma once
// What the keyframe-animation tests share: a program folder to write animation files into, and an
// engine stand-in that hands out fake sprites and fonts and records every draw.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/sys_time.h"
#include "presentation/anm2_engine_testing.h"
#include "presentation/anm2_node.h"
#include "runtime/handle_table.h"
#include "tests/engine/app/engine_env.h"
#include "tools/anm2writer/anm2writer.h"

namespace anm2_test {

struct FakeSprite {
  std::string path;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t period = 0;
  int32_t frames = 1;
  int32_t references = 0;
};

// Holds copies, because the arrays passed to a draw belong to the caller. Specular colours have no
// field here: DrawSprite checks them on the spot.
struct SpriteDraw {
  Anm2Blend blend;
  float dest[8];
  float source[8];
  uint32_t colours[4];
  float frameTime;
  std::string sprite;
};

struct ClipCall {
  int32_t rect[4];
};

struct TextDraw {
  std::u16string text;
  Anm2TextBox box;
};

// Sprites exist for the paths given to AddSprite; fonts for any path; texts for AddText's keys.
class RecordingEngine : public Anm2Engine {
 public:
  RecordingEngine() { anm2SetEngine(this); }
  ~RecordingEngine() override { anm2SetEngine(nullptr); }

  void AddSprite(const std::string& path, int32_t width, int32_t height, uint32_t period = 0) {
    // Adding a path again overwrites the entry in place: handles to it still work, but its
    // reference count restarts at 0.
    sprites_[path] = FakeSprite{path, width, height, period, 1, 0};
  }
  void AddText(const std::string& key, const std::u16string& text) {
    texts_.push_back(text);
    // The item number is the text's position, so the first text is item 0. Adding a key again
    // points it at the new text, while the old one stays readable by its old number.
    keys_[key] = static_cast<int32_t>(texts_.size() - 1);
  }
  FakeSprite& Sprite(const std::string& path) { return sprites_.at(path); }
  // One font loaded once and one sprite loaded twice give 3.
  int32_t LiveReferences() const {
    int32_t n = fontReferences;
    for (const auto& [path, sprite] : sprites_) n += sprite.references;
    return n;
  }

  CBaseSprite* LoadSprite(const std::string& path) override {
    auto it = sprites_.find(path);
    if (it == sprites_.end()) return nullptr;
    ++it->second.references;
    // The handle is the address of the map's own entry, which Fake casts back. It must never be
    // used as a real CBaseSprite.
    return reinterpret_cast<CBaseSprite*>(&it->second);
  }
  void ReleaseSprite(CBaseSprite* sprite) override { --Fake(sprite).references; }
  void SetSpriteFrames(CBaseSprite* sprite, int32_t period, int32_t frames) override {
    Fake(sprite).period = static_cast<uint32_t>(period);
    Fake(sprite).frames = frames;
  }
  bool GetSpriteSize(CBaseSprite* sprite, int32_t* width, int32_t* height) override {
    *width = Fake(sprite).width;
    *height = Fake(sprite).height;
    return true;
  }
  uint32_t GetSpriteAnimPeriod(CBaseSprite* sprite) override { return Fake(sprite).period; }
  void DrawSprite(Anm2Blend blend, const float dest[8], CBaseSprite* sprite, const float source[8],
                  const uint32_t colours[4], const uint32_t speculars[4], float frameTime) override {
    SpriteDraw d{blend, {}, {}, {}, frameTime, Fake(sprite).path};
    std::memcpy(d.dest, dest, sizeof d.dest);
    std::memcpy(d.source, source, sizeof d.source);
    std::memcpy(d.colours, colours, sizeof d.colours);
    // Every corner must come with opaque black as its specular colour; a different value fails the
    // running test.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(speculars[i], 0xFF000000u);
    draws.push_back(d);
  }
  // The size is taken from the member array (16 bytes), since an array parameter is really a
  // pointer and its sizeof would be wrong.
  void GetClipRect(int32_t rect[4]) override { std::memcpy(rect, clip, sizeof clip); }
  void SetClipRect(const int32_t rect[4]) override {
    std::memcpy(clip, rect, sizeof clip);
    clips.push_back(ClipCall{{rect[0], rect[1], rect[2], rect[3]}});
  }
  CGraphFont* LoadFont(const std::string& path) override {
    fontPaths.push_back(path);
    ++fontReferences;
    // Every font shares one non-null token, the counter's address, so tests tell fonts apart by
    // fontPaths and not by handle.
    return reinterpret_cast<CGraphFont*>(&fontReferences);
  }
  void ReleaseFont(CGraphFont*) override { --fontReferences; }
  int32_t FindText(const std::string& key) override {
    auto it = keys_.find(key);
    return it == keys_.end() ? -1 : it->second;
  }
  const char16_t* GetText(int32_t item) override {
    // The -1 that FindText gives for an unknown key falls outside the range and comes back as
    // null.
    return item >= 0 && item < static_cast<int32_t>(texts_.size()) ? texts_[static_cast<size_t>(item)].c_str()
                                                                    : nullptr;
  }
  void DrawTextBox(CGraphFont*, const char16_t* text, const Anm2TextBox& box) override {
    // The text is copied into a string here, so it must not be null.
    textDraws.push_back(TextDraw{text, box});
  }

  std::vector<SpriteDraw> draws;
  std::vector<ClipCall> clips;
  std::vector<TextDraw> textDraws;
  std::vector<std::string> fontPaths;
  int32_t clip[4] = {0, 0, 1024, 768};
  int32_t fontReferences = 0;

 private:
  static FakeSprite& Fake(CBaseSprite* sprite) { return *reinterpret_cast<FakeSprite*>(sprite); }

  // A map keeps its entries at fixed addresses, so sprite handles stay valid while more sprites
  // are added.
  std::map<std::string, FakeSprite> sprites_;
  // Growing this vector can move the strings, so a pointer from GetText should not be kept across
  // a later AddText.
  std::vector<std::u16string> texts_;
  std::map<std::string, int32_t> keys_;
};

// A program folder with the engine stand-in installed.
class Anm2Test : public ::testing::Test {
 protected:
  void SetUp() override { HandleTable::Init(); }
  void TearDown() override { EXPECT_EQ(engine.LiveReferences(), 0) << "every sprite and font loaded is released"; }

  // Writes a file below the program folder under its data name ("data\\comics\\a.anm2").
  void WriteData(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = name;
    for (char& c : path) c = c == '\\' ? '/' : c;
    env.WriteProgramFile(path, std::string(bytes.begin(), bytes.end()));
  }
  // Writes an animation description as "name" (and its track list beside it).
  void WriteDescription(const std::string& name, const std::string& description) {
    anm2writer::Animation animation;
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test runs on without the file.
    ASSERT_TRUE(anm2writer::ParseDescription(description, &animation, &error)) << error;
    WriteData(name, anm2writer::Anm2Bytes(animation.root));
    if (!animation.tracks.empty()) {
      // The extension is replaced, so "data\\a.anm2" gets its tracks in "data\\a.apl". A
      // description without tracks writes no such file.
      WriteData(name.substr(0, name.rfind('.')) + ".apl", anm2writer::AplBytes(animation.tracks));
    }
  }
  // Loads a file into a fresh top-level node of a tree made by an animation.
  std::unique_ptr<N_Animation> LoadFile(const std::string& name) {
    auto node = std::make_unique<N_Animation>(1);
    node->Load(name, nullptr, true, "");
    return node;
  }

  testing_support::EngineEnv env;
  RecordingEngine engine;
};

}  // namespace anm2_test
