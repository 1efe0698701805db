// A read-back look at the dam level's wayside things and its wardens, placed from the sample's
// templates on level 15: a waymark just read, with its inscription popped up beside it, a wheat
// field half healed, and the warden drawn at 0.85 of its size beside the second warden.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/wardens.h"
#include "game/level/level.h"
#include "game/objects/waymark.h"
#include "game/objects/wheat_field.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class WaysidePixels : public game_test::SampleGlPlayedLevel {
 protected:
  template <class C>
  Handle<C> Put(const char* name, int32_t x, int32_t y) {
    auto* kind = dynamic_cast<Game::ObjectEditor*>(Game::gEditorRegistry->FindEditor(name));
    EXPECT_NE(kind, nullptr) << name;
    if (!kind) return {};
    records.push_back(std::make_unique<Game::GameObjectEditor>());
    Game::GameObjectEditor& record = *records.back();
    record.X = x;
    record.Y = y;
    record.objectTemplate = kind;
    Handle<Game::GameObject> made = level->CreateObjectFromEditor(kind, &record);
    level->AddObject(made);
    level->RegisterObject(made);
    return Handle<C>::DynamicCast(made);
  }
  void TearDown() override {
    SampleGlPlayedLevel::TearDown();
    records.clear();
  }
  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
};

TEST_F(WaysidePixels, AReadWaymarkAHalfHealedFieldAndTheWardens) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(15));
  const Handle<Game::Waymark> mark = Put<Game::Waymark>("Objects\\waymark_2", 200, 420);
  const Handle<Game::WheatField> field = Put<Game::WheatField>("Objects\\WheatField\\field_0", 60, 560);
  const Handle<Game::Warden> warden = Put<Game::Warden>("Objects\\NPC\\Warden", 260, 560);
  const Handle<Game::Warden2> second = Put<Game::Warden2>("Objects\\NPC\\Warden2", 320, 560);
  ASSERT_TRUE(mark && field && warden && second);
  level->Update(kStep);
  mark->activation = 1.0f;
  mark->ShowHintPanel(-1.0f);
  field->restoration = 0.5f;
  for (int i = 0; i < 30; ++i) level->Update(kStep);
  const std::vector<uint32_t> frame = Frame(level, "level_15_wayside");
  const game_test::SampleGlGame::Pixel stone = PixelAt(frame, 220.0f, 450.0f);
  EXPECT_NEAR(stone.r, stone.b, 40) << "the grey stone";
  ASSERT_TRUE(mark->tooltip);
  EXPECT_TRUE(mark->tooltip->Open);
}

}  // namespace
