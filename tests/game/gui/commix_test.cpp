// The comic screen in the running game, on the sample's first comic and on a small comic of three
// one-second pages with a sound key in each: its buttons and side pieces, the comic drawn about the
// middle of the view, "next" page by page to the end, a skip, each asking for the follow-up screen
// once; the sound keys; where each kind of comic leads; and a comic file that is missing.

#include "game/gui/commix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/frontend/briefing_screen.h"
#include "presentation/anm2_engine_testing.h"
#include "tests/game/harness/game_harness.h"
#include "tools/anm2writer/anm2writer.h"
#include "tools/imagegen/imagegen.h"
#include "tools/soundgen/soundgen.h"

namespace {

using game_test::BootTo;
using game_test::DrawLog;
using game_test::GameHarness;
using game_test::SampleKit;
using game_test::SampleTree;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The sample with its first comic replaced: three pages of one second, a sound key in the middle of
// each, and a 100 x 60 picture at the comic's origin.
SampleTree ThreePageComic() {
  anm2writer::Animation animation;
  std::string error;
  EXPECT_TRUE(anm2writer::ParseDescription(R"(
    track 0 1 one
    track 1 2 two
    track 2 3 three
    node comic
      node voice
        kind sound
        sound 0.5 data\sounds\a.wav
        sound 1.5 data\sounds\b.wav
        sound 2.5 data\sounds\c.wav
      end
      node box
        image data\comics\box.png
        width 0 100
        height 0 60
      end
    end)",
                                           &animation, &error))
      << error;
  const std::string wav = Bytes(soundgen::WavBytes(soundgen::Tone(440, 0.5, 22050, 1)));
  SampleTree tree = SampleKit::FullSample();
  tree.File("data\\comics\\01_01.anm2", Bytes(anm2writer::Anm2Bytes(animation.root)))
      .File("data\\comics\\01_01.apl", Bytes(anm2writer::AplBytes(animation.tracks)))
      .File("data\\comics\\box.png", Bytes(imagegen::PngBytes(imagegen::Picture(100, 60))))
      .File("data\\sounds\\a.wav", wav)
      .File("data\\sounds\\b.wav", wav)
      .File("data\\sounds\\c.wav", wav);
  return tree;
}

// The keyframe animations' engine as the game has it, with the corners of every sprite it draws
// written down.
class DrawWatch final : public Anm2Engine {
 public:
  DrawWatch() { anm2SetEngine(this); }
  ~DrawWatch() override { anm2SetEngine(nullptr); }

  CBaseSprite* LoadSprite(const std::string& path) override { return inner_.LoadSprite(path); }
  void ReleaseSprite(CBaseSprite* sprite) override { inner_.ReleaseSprite(sprite); }
  void SetSpriteFrames(CBaseSprite* sprite, int32_t period, int32_t frames) override {
    inner_.SetSpriteFrames(sprite, period, frames);
  }
  bool GetSpriteSize(CBaseSprite* sprite, int32_t* w, int32_t* h) override {
    return inner_.GetSpriteSize(sprite, w, h);
  }
  uint32_t GetSpriteAnimPeriod(CBaseSprite* sprite) override { return inner_.GetSpriteAnimPeriod(sprite); }
  void DrawSprite(Anm2Blend blend, const float dest[8], CBaseSprite* sprite, const float source[8],
                  const uint32_t colours[4], const uint32_t speculars[4], float frameTime) override {
    corners.emplace_back(dest, dest + 8);
    inner_.DrawSprite(blend, dest, sprite, source, colours, speculars, frameTime);
  }
  void GetClipRect(int32_t rect[4]) override { inner_.GetClipRect(rect); }
  void SetClipRect(const int32_t rect[4]) override { inner_.SetClipRect(rect); }
  CGraphFont* LoadFont(const std::string& path) override { return inner_.LoadFont(path); }
  void ReleaseFont(CGraphFont* font) override { inner_.ReleaseFont(font); }
  int32_t FindText(const std::string& key) override { return inner_.FindText(key); }
  const char16_t* GetText(int32_t item) override { return inner_.GetText(item); }
  void DrawTextBox(CGraphFont* font, const char16_t* text, const Anm2TextBox& box) override {
    inner_.DrawTextBox(font, text, box);
  }

  std::vector<std::vector<float>> corners;  // x, y pairs from the top left, clockwise

 private:
  Anm2Engine& inner_ = anm2Engine();
};

class CommixTest : public GameHarness {
 protected:
  void BootTo(int32_t id, const SampleTree& tree = SampleKit::FullSample()) {
    ASSERT_NO_FATAL_FAILURE(Boot(tree, game_test::BootTo::Screen(id)));
    comic = Handle<Game::Commix>::DynamicCast(Game::gGame->currentScreen);
  }
  // The names of the sounds the comic's first node plays.
  std::vector<std::string> Playing() const {
    std::vector<std::string> names;
    for (const SoundLibItem* sound : comic->comic->root->children[0]->playingSounds) names.push_back(sound->name);
    return names;
  }
  void ClickOn(const Game::GameObject& object) {
    const int x = static_cast<int>(object.x + object.width / 2), y = static_cast<int>(object.y + object.height / 2);
    Move(x, y);
    Step();
    Click(x, y);
  }
  // The follow-up was asked for, and a further update of the leaving screen asks for nothing more.
  void ExpectAskedOnceFor(int32_t id) {
    EXPECT_EQ(Game::gGame->pendingScreen, id);
    EXPECT_EQ(comic->leaving, 1);
    Game::gGame->fade = 0.3f;
    comic->Update(0.017f);
    EXPECT_EQ(Game::gGame->fade, 0.3f) << "no second request";
  }
  bool DrewQuadAt(const QuadRect& rect) const {
    return std::any_of(Draws().Quads().begin(), Draws().Quads().end(), [&](const DrawLog::Quad& q) {
      return q.rect.x == rect.x && q.rect.y == rect.y && q.rect.width == rect.width && q.rect.height == rect.height;
    });
  }
  // Boots onto the comic of that id, skips it and waits for the screen that follows.
  void SkipTo(int32_t id, Game::ScreenKind after) {
    ASSERT_NO_FATAL_FAILURE(BootTo(id));
    ASSERT_TRUE(comic);
    ClickOn(*comic->skipButton);
    comic = nullptr;
    ASSERT_TRUE(RunUntil([&] { return Game::gGame->currentScreen->kind == after && Game::gGame->fade < 0.0f; }, 60,
                         "the follow-up"));
  }
  void TearDown() override {
    comic = nullptr;
    GameHarness::TearDown();
  }

  Handle<Game::Commix> comic;
};

TEST_F(CommixTest, NextGoesPageByPageAndTheEndAsksForTheFollowUpOnce) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::StoryComic1));
  ASSERT_TRUE(comic);
  EXPECT_EQ(comic->comicName, "data\\comics\\01_01.anm2");
  EXPECT_EQ(comic->nextScreen, -3);
  EXPECT_FLOAT_EQ(comic->comic->endTime, 12.0f) << "three pages of four seconds";

  // The buttons one under the other at (860, 675), the side pieces in the wide view's bands.
  const Game::Button& next = *comic->nextButton;
  const Game::Button& skip = *comic->skipButton;
  EXPECT_EQ((Point{next.x, next.y}), (Point{860, 675}));
  EXPECT_EQ((Point{skip.x, skip.y}), (Point{860, 675 + next.height + 5}));
  EXPECT_EQ(next.Caption, u"Next");
  EXPECT_EQ(skip.Caption, u"Skip");
  Step();
  EXPECT_TRUE(DrewQuadAt({-172, 0, 172, 768}));
  EXPECT_TRUE(DrewQuadAt({1024, 0, 172, 768}));

  for (const float page : {4.0f, 8.0f}) {
    ClickOn(next);
    EXPECT_FLOAT_EQ(comic->comic->currentTime, page);
  }
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None) << "the last page still shows";
  ClickOn(next);
  EXPECT_FLOAT_EQ(comic->comic->currentTime, 12.0f) << "from the last page to the end";
  Step();
  ExpectAskedOnceFor(-3);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(CommixTest, TheClockReachingTheEndAsksForTheFollowUp) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::MenuComic1));
  ASSERT_TRUE(comic);
  comic->comic->currentTime = 11.98f;
  Step();
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None) << "0.003 s to go";
  Step();
  ExpectAskedOnceFor(Game::ScreenId::MainMenu);
}

TEST_F(CommixTest, SkipAsksForTheFollowUpAtTheNextUpdateWhateverPageShows) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::StoryComic1));
  ASSERT_TRUE(comic);
  ClickOn(*comic->nextButton);
  ClickOn(*comic->skipButton);
  EXPECT_EQ(comic->skipRequested, 1);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None) << "the request comes with the update";
  Step();
  ExpectAskedOnceFor(-3);
}

TEST_F(CommixTest, StoryComic1LeadsToTheBriefingOfLevelMinus3) {
  ASSERT_NO_FATAL_FAILURE(SkipTo(Game::ScreenId::StoryComic1, Game::ScreenKind::Briefing));
  const auto briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(briefing);
  EXPECT_EQ(briefing->level, -3);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(CommixTest, AComicReplayedFromTheMenuLeadsBackToIt) {
  ASSERT_NO_FATAL_FAILURE(SkipTo(Game::ScreenId::MenuComic1, Game::ScreenKind::MainMenu));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(CommixTest, ReachingTheEndAndSkippingInOneUpdateAsksForTheFollowUpOnce) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::MenuComic1, ThreePageComic()));
  ASSERT_TRUE(comic);
  ClickOn(*comic->skipButton);
  comic->comic->currentTime = 2.99f;
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None);
  Step();
  ExpectAskedOnceFor(Game::ScreenId::MainMenu);
}

// Keys play for times in (previous, current]: one at exactly the previous time is not played again,
// one at exactly the current time is.
TEST_F(CommixTest, SoundKeysPlayAfterThePreviousTimeUpToTheCurrentOne) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::MenuComic1, ThreePageComic()));
  ASSERT_TRUE(comic);
  Anm2Animation& playing = *comic->comic;
  playing.currentTime = playing.previousTime = 0.5f;
  comic->Update(0.25f);
  EXPECT_THAT(Playing(), IsEmpty()) << "the key at the previous time";
  playing.currentTime = playing.previousTime = 1.0f;
  comic->Update(0.5f);
  EXPECT_THAT(Playing(), ElementsAre("data\\sounds\\b.wav")) << "the key at the current time";
  EXPECT_FLOAT_EQ(playing.previousTime, 1.5f);
  comic->Update(1.0f);
  EXPECT_THAT(Playing(), ElementsAre("data\\sounds\\b.wav", "data\\sounds\\c.wav")) << "each key once";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(CommixTest, TheComicIsDrawnAboutTheMiddleOfTheView) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::MenuComic1, ThreePageComic()));
  ASSERT_TRUE(comic);
  DrawWatch watch;
  Step();
  ASSERT_EQ(watch.corners.size(), 1u) << "the picture, once";
  const std::vector<float>& c = watch.corners[0];
  EXPECT_EQ((std::vector<float>{c[0], c[1], c[4], c[5]}), (std::vector<float>{462, 354, 562, 414}))
      << "100 x 60 about (512, 384)";
}

// Story comic 3 is missing: the player goes on to the map at once instead of waiting on an empty
// screen.
TEST_F(CommixTest, AMissingComicGoesOnToItsFollowUpAtOnceWithOneLine) {
  ASSERT_NO_FATAL_FAILURE(BootTo(Game::ScreenId::StoryComic1 + 2,  // through the comic to its follow-up
                                 SampleKit::FullSample().Without("data\\comics\\03_01.anm2")));
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
  EXPECT_THAT(LogErrors(),
              ElementsAre(HasSubstr("comics: error: the comic \"data\\comics\\03_01.anm2\" cannot be read; going on to "
                                    "screen 2000")));
}

}  // namespace
