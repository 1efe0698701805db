// Text lines and placed texts: the line's eased alpha, offsets and colour, what it draws and in
// which order, and the text object's place from its font template and its size from its text.

#include <gtest/gtest.h>

#include <cmath>

#include "game/gui/text_info.h"
#include "game/gui/text_object.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "runtime/error.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::WidgetTest;

constexpr Color kBrown{120, 80, 40, 255};

// The expected value of an eased float: the fraction t goes through sin(t * 90 degrees), quick at
// first and slow towards the end. From 1 to 0 at t = 0.8 this gives 1 - sin(72 degrees), about
// 0.049.
float SineOut(float from, float to, float t) {
  return from + (to - from) * static_cast<float>(std::sin(static_cast<double>(t) * M_PI / 2));
}

TEST_F(WidgetTest, ALineFadesOutOnceWhenShownIsClearedAndBackFromWhereItIs) {
  const Handle<Game::TextInfo> line = Game::TextInfo::CreateWithFont(u"ab", game->defaultFont, {5, 7}, kBrown);
  EXPECT_EQ(line->Alpha.Current(), 1.0f);
  line->Shown = 0;
  // 0.1 s of a 0.25 s fade is a progress of 0.4: the update that notices the cleared Shown also
  // moves the fade on.
  line->Update(0.1f);
  EXPECT_EQ(line->Alpha.start, 1.0f);
  EXPECT_EQ(line->Alpha.target, 0.0f);
  EXPECT_FLOAT_EQ(line->Alpha.progress, 0.4f);
  line->Update(0.1f);
  EXPECT_EQ(line->Alpha.start, 1.0f) << "not restarted by later updates";
  EXPECT_FLOAT_EQ(line->Alpha.progress, 0.8f);
  const float shown = line->Alpha.Current();
  EXPECT_FLOAT_EQ(shown, SineOut(1.0f, 0.0f, 0.8f));

  line->Shown = 1;
  // A step of no time lets the line notice Shown without moving the fade on, so start can be
  // compared with the alpha just read, about 0.049.
  line->Update(0.0f);
  EXPECT_EQ(line->Alpha.start, shown) << "back in from the alpha shown at that moment";
  line->Update(0.25f);
  EXPECT_EQ(line->Alpha.Current(), 1.0f) << "in 0.25 s";
}

TEST_F(WidgetTest, OffsetsSettleInAQuarterSecondAndTheColourInOneSecondEasingOut) {
  const Handle<Game::TextInfo> line = Game::TextInfo::CreateWithFont(u"ab", game->defaultFont, {5, 7}, kBrown);
  line->OffsetX.AnimateTo(25.0f);
  line->OffsetY.AnimateTo(-13.0f);
  line->TextColor.start = kBrown;
  line->TextColor.target = Color{255, 255, 255, 255};
  line->TextColor.progress = 0.0f;
  // Half of the offsets' 0.25 s, but an eighth of the colour's second. With sin(45 degrees) =
  // 0.7071, x is 5 + 20 * 0.7071 = 19.14 and y is 7 - 20 * 0.7071 = -7.14.
  line->Update(0.125f);
  EXPECT_FLOAT_EQ(line->OffsetX.Current(), SineOut(5.0f, 25.0f, 0.5f));
  EXPECT_FLOAT_EQ(line->OffsetY.Current(), SineOut(7.0f, -13.0f, 0.5f));
  EXPECT_EQ(line->TextColor.Current(), Color::LerpSineOut(kBrown, Color{255, 255, 255, 255}, 0.125f));
  line->Update(0.125f);
  EXPECT_EQ(line->OffsetX.Current(), 25.0f);
  EXPECT_EQ(line->OffsetY.Current(), -13.0f);
  EXPECT_NE(line->TextColor.Current(), (Color{255, 255, 255, 255}));
  // 0.125 + 0.125 + 0.75 is 1 without rounding in binary floats, so the colour has arrived and can
  // be compared exactly.
  line->Update(0.75f);
  EXPECT_EQ(line->TextColor.Current(), (Color{255, 255, 255, 255}));
}

TEST_F(WidgetTest, ALineDrawsItsTextThenItsPictureAtTheOriginPlusItsOffsets) {
  const Handle<Game::TextInfo> line = Game::TextInfo::CreateWithFont(u"a", game->defaultFont, {5, 7}, kBrown);
  line->Picture = Game::Animation::Make("data\\images\\gui\\only_normal\\normal");
  // With start and target alike the alpha is 0.5 at any progress, so no Update is needed before
  // drawing. 255 * 0.5 = 127.5 is expected as 127 in both quads, cut and not rounded.
  line->Alpha.target = line->Alpha.start = 0.5f;
  line->Draw(*batcher, {100, 200});
  ASSERT_EQ(Quads().size(), 2u);
  EXPECT_EQ(Quads()[0].rect.x, 105.0f) << "the text first";
  EXPECT_EQ(Quads()[0].rect.width, 10.0f);
  EXPECT_EQ(Quads()[0].colour, (Color{120, 80, 40, 127})) << "the colour's alpha times the line's";
  // Across 100 + 5 + 5 = 110 and down 200 + 7 + 3 = 210: origin, line offset, then the picture's
  // own box offset.
  const QuadRect picture = Quads()[1].rect;
  EXPECT_EQ((Point{picture.x, picture.y}), (Point{110, 210})) << "the picture's box at (5, 3) from the point";
  EXPECT_EQ(picture.width, 40.0f);
  EXPECT_EQ(Quads()[1].colour, (Color{120, 80, 40, 127}));

  const Handle<Game::TextInfo> image = Game::TextInfo::FromImage("data\\images\\gui\\only_normal\\normal", {1, 2});
  EXPECT_FALSE(image->Layout);
  EXPECT_EQ(image->TextColor.Current(), (Color{255, 255, 255, 255}));
  EXPECT_THROW(Game::TextInfo::FromImage("data\\images\\gui\\no_such_picture", {0, 0}), GameError);
}

TEST_F(WidgetTest, ATextObjectStandsAtItsFontTemplateAndTakesItsTextsSize) {
  Game::EditorRegistry registry;
  // The text object is given only a template name, so the registry has to be in place before
  // Create looks it up.
  Game::gEditorRegistry = &registry;
  auto placed = std::make_unique<Game::FontEditor>();
  placed->X = 30;
  placed->Y = 40;
  registry.AddEditor("Level\\GUI\\WoodValue", std::move(placed));

  const Handle<Game::TextObject> wood = Game::TextObject::Create(game->defaultFont, "Level\\GUI\\WoodValue");
  EXPECT_EQ((Point{wood->x, wood->y}), (Point{30, 40}));
  EXPECT_EQ(wood->width, 0.0f) << "an empty text";
  EXPECT_EQ(wood->height, 20.0f);
  EXPECT_EQ(wood->TextColor, (Color{})) << "transparent until the owner sets it";
  wood->Text = u"120";
  // Runs after Text is set: three glyphs of 10 make the width 30, and each gives one of the three
  // quads below.
  wood->RebuildText();
  EXPECT_EQ(wood->width, 30.0f);
  wood->TextColor = kBrown;
  wood->x = 30.5f;
  wood->Draw(*batcher);
  ASSERT_EQ(Quads().size(), 3u);
  EXPECT_EQ(Quads()[0].rect.x, 30.5f) << "at the object's place, not rounded";
  EXPECT_EQ(Quads()[0].colour, kBrown);

  Handle<Game::TextObject> stone;
  Game::TextObject::Make(stone, game->defaultFont, "Level\\GUI\\StoneValue");
  EXPECT_EQ((Point{stone->x, stone->y}), (Point{0, 0}));
  EXPECT_NE(registry.FindEditor("Level\\GUI\\StoneValue"), nullptr) << "a missing template is made";
  const Handle<Game::TextObject> loose = Game::TextObject::Create(game->defaultFont, "");
  EXPECT_EQ(loose->placement, nullptr);
  EXPECT_EQ((Point{loose->x, loose->y}), (Point{0, 0}));
  // The registry is a local of this test, so the global must not point at it once the test
  // returns.
  Game::gEditorRegistry = nullptr;
}

}  // namespace
