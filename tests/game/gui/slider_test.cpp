// Sliders: the value a press and a drag set (clamped, also for a fill narrower than the track or
// without width), the change callback at every step, the sound at the press only, the start value,
// and where the track, the cut fill and the knob are drawn.

#include "game/gui/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "tests/game/gui/control_pictures.h"

namespace {

using widget_test::PictureTest;
using widget_test::SeenQuad;

constexpr const char* kNarrowFill = "data\\images\\test\\narrow_slider";
constexpr const char* kNoFill = "data\\images\\test\\empty_slider";

// The values the slider reported.
class Listener final : public Game::GameObject {
 public:
  void Changed(Handle<Game::Slider> slider) { values.push_back(slider->Value); }
  std::vector<float> values;
};

// A slider's six pictures: caps 10 x 20, a track 100 x 20, a fill `fillWidth` x 12, the knob 16 x 24.
std::vector<widget_test::Piece> SliderPictures(int fillWidth) {
  return {{"slider_begin", 10, 20}, {"slider_end", 10, 20}, {"slider_empty", 100, 20},
          {"slider_full", fillWidth, 12}, {"indicator", 16, 24}, {"indicator_over", 16, 24}};
}

class SliderTest : public PictureTest {
 protected:
  void SetUp() override {
    WritePieces(Game::kSliderFolder, SliderPictures(100));
    WritePieces(kNarrowFill, SliderPictures(80));
    WritePieces(kNoFill, SliderPictures(0));
    PictureTest::SetUp();
    listener = Create<Listener>();
  }
  void TearDown() override {
    listener = nullptr;
    PictureTest::TearDown();
  }
  // A slider at (100, 50): 120 x 24, the track from x 110 to 210.
  Handle<Game::Slider> AddSlider(Handle<Game::Slider> slider) {
    slider->SetPosition({100, 50});
    slider->OnChange = MethodCallback::Bind(listener->selfIndex, &Listener::Changed);
    screen->AddObject(slider);
    return slider;
  }

  Handle<Listener> listener;
};

TEST_F(SliderTest, APressAndEveryDragStepSetTheValueClampedAndReportItOnlyThePressSounds) {
  const Handle<Game::Slider> slider = AddSlider(Game::Slider::Create(0.5f));
  EXPECT_EQ(slider->width, 120.0f);
  EXPECT_EQ(slider->height, 24.0f) << "the knob's height";
  struct Step {
    char what;  // 'P' press (hover, press), 'M' drag
    float x;
    float value;
  };
  const Step steps[] = {
      {'P', 105, 0.0f},   // left of the track
      {'M', 160, 0.5f},   // the middle of the fill
      {'M', 135, 0.25f},  //
      {'M', 20, 0.0f},    // far past the left end
      {'M', 20, 0.0f},    // no change, still reported
      {'M', 215, 1.0f},   // right of the track (past x + width - end width)
      {'M', 900, 1.0f},   // far off the slider
  };
  const int32_t sounds = SoundsPlayed();
  std::vector<float> expected;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    s.what == 'P' ? Press({s.x, 60}) : MoveHeld({s.x, 300});
    EXPECT_FLOAT_EQ(slider->Value, s.value);
    expected.push_back(s.value);
  }
  Release({900, 300});
  EXPECT_EQ(listener->values, expected) << "one call per press and per drag step";
  EXPECT_EQ(SoundsPlayed(), sounds + 1);
  Press({215, 60});
  EXPECT_EQ(slider->Value, 1.0f) << "a press right of the track";
}

TEST_F(SliderTest, AFillNarrowerThanTheTrackCannotPassOneAndAFillWithoutWidthGivesZero) {
  const Handle<Game::Slider> narrow = AddSlider(Create<Game::Slider>(0.0f, String(kNarrowFill)));
  EXPECT_FLOAT_EQ(narrow->ValueAt({150, 0}), 0.5f);
  EXPECT_EQ(narrow->ValueAt({200, 0}), 1.0f) << "(200 - 110) / 80 is above 1";
  const Handle<Game::Slider> none = Create<Game::Slider>(0.0f, String(kNoFill));
  none->SetPosition({100, 50});
  EXPECT_EQ(none->ValueAt({150, 0}), 0.0f);
  EXPECT_EQ(none->ValueAt({215, 0}), 1.0f) << "past the track it is still the end";
}

TEST_F(SliderTest, AStartValueOutsideZeroToOneBecomesZero) {
  const struct Case {
    float given, kept;
  } cases[] = {{0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 0.0f}, {-0.1f, 0.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases) EXPECT_EQ(Game::Slider::Create(c.given)->Value, c.kept) << c.given;
  EXPECT_THROW(Create<Game::Slider>(0.5f, String("data\\images\\gui\\nowhere")), GameError);
}

TEST_F(SliderTest, TheTrackTheCutFillAndTheKnobStandWhereTheValuePutsThem) {
  const Handle<Game::Slider> slider = AddSlider(Game::Slider::Create(0.25f));
  const auto drawn = [&](const char* name) {
    const std::vector<SeenQuad> quads = QuadsOf(std::string(Game::kSliderFolder) + "\\" + name);
    return quads.empty() ? QuadRect{-1, -1, -1, -1} : quads[0].rect;
  };
  const auto origin = [](QuadRect r) { return Point{r.x, r.y}; };
  ClearQuads();
  slider->Draw(*batcher);
  EXPECT_EQ(origin(drawn("slider_begin")), (Point{100, 50}));
  EXPECT_EQ(origin(drawn("slider_end")), (Point{210, 50}));
  EXPECT_EQ(origin(drawn("slider_empty")), (Point{110, 52})) << "centred: trunc(12 + 50) - 10";
  const QuadRect fill = drawn("slider_full");
  EXPECT_EQ(fill.x, 110.0f);
  EXPECT_EQ(fill.y, 56.0f) << "(20 - 12) / 2 below the track's top";
  EXPECT_EQ(fill.width, 25.0f) << "a quarter of the fill, cut";
  EXPECT_EQ(fill.height, 12.0f);
  // The knob: x = n(10 + 100 + n(25) - 8 - 4) = 123, y = n(62 - 12) = 50.
  EXPECT_EQ(origin(drawn("indicator")), (Point{123, 50}));
  EXPECT_TRUE(QuadsOf(std::string(Game::kSliderFolder) + "\\indicator_over").empty()) << "no highlight yet";

  Hover({150, 60});
  EXPECT_EQ(slider->PointerOverIndicator, 1);
  slider->Update(1.0f / 12);
  EXPECT_FLOAT_EQ(slider->OverFade, 0.5f);
  slider->Value = 0.0f;
  ClearQuads();
  slider->Draw(*batcher);
  EXPECT_EQ(drawn("slider_full").width, -1.0f) << "no fill at 0";
  const std::vector<SeenQuad> over = QuadsOf(std::string(Game::kSliderFolder) + "\\indicator_over");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(origin(over[0].rect), (Point{98, 50})) << "with the knob";
  EXPECT_EQ(over[0].colour.a, 127);
  Hover({600, 600});
  EXPECT_EQ(slider->PointerOverIndicator, 0);
}

}  // namespace
