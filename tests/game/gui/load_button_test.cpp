// Load buttons and their ring: filling over the fill time and signalling once, no press and no
// glow before the ring is full, draining while the action runs, standing still on a halted level
// and on a paused screen, what each state draws; and the ring's sector, fan and fading strip.

#include "game/gui/load_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/app/level_services.h"
#include "game/gui/progress_ring.h"
#include "runtime/error.h"
#include "tests/game/gui/control_pictures.h"

namespace {

using widget_test::PictureTest;
using widget_test::SeenQuad;

constexpr float kStep = 0.017f;
constexpr const char* kFolder = Game::kLoadButtonFolder;

// A level that is played and can be held.
class HeldLevel final : public Game::GameScreen, public Game::LevelServices {
 public:
  LevelServices* AsLevel() override { return this; }
  bool GoalsMet() override { return false; }
  SoundInstance* RainSound() override { return nullptr; }
  bool Halted() override { return halted; }
  bool halted = false;
};

class Bonus final : public Game::GameObject {
 public:
  void Loaded(Handle<Game::LoadButton>) { ++loaded; }
  void Clicked(Handle<Game::Button>) { ++clicked; }
  int loaded = 0, clicked = 0;
};

class LoadButtonTest : public PictureTest {
 protected:
  void SetUp() override {
    // As the bonus bar's art: 44 x 44 boxes standing at y 713 by their own offsets.
    WritePieces(kFolder, {{"normal", 44, 44, 0, 713},
                          {"over", 44, 44, 0, 713},
                          {"pressed", 44, 44, 0, 713},
                          {"innactive", 44, 44, 0, 713},
                          {"load", 34, 34, 5, 716},
                          {"speed", 28, 28, 8, 718},
                          {"speed_gray", 28, 28, 8, 718}});
    PictureTest::SetUp();
    bonus = Create<Bonus>();
  }
  void TearDown() override {
    bonus = nullptr;
    PictureTest::TearDown();
  }
  // A button at x 300 (its y the box's 713), filling in 5 s and draining in 2 s, on the screen.
  Handle<Game::LoadButton> AddLoadButton() {
    Handle<Game::LoadButton> b = Game::LoadButton::Create(String("speed"), 5.0f, 2.0f);
    b->x = 300;
    b->OnLoaded = MethodCallback::Bind(bonus->selfIndex, &Bonus::Loaded);
    b->OnClick = MethodCallback::Bind(bonus->selfIndex, &Bonus::Clicked);
    screen->AddObject(b);
    return b;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) screen->Update(kStep);
  }
  std::string Key(const char* name) const { return std::string(kFolder) + "\\" + name; }

  Handle<Bonus> bonus;
};

TEST_F(LoadButtonTest, AnEnabledButtonFillsInItsFillTimeSignalsOnceAndOnlyThenTakesAClick) {
  const Handle<Game::LoadButton> b = AddLoadButton();
  EXPECT_EQ(b->y, 713.0f);
  EXPECT_EQ(b->updatesWhilePaused, 0);
  Steps(288);  // 4.896 s
  EXPECT_LT(b->Load, 1.0f);
  const int32_t sounds = SoundsPlayed();
  Press({320, 730});
  EXPECT_EQ(b->Pressed, 0);
  EXPECT_EQ(SoundsPlayed(), sounds) << "not even the sound";
  Release({320, 730});
  EXPECT_EQ(bonus->clicked, 0);
  Steps(1);
  EXPECT_EQ(b->isHovered, 0) << "no highlight while filling";

  Steps(8);  // 5.049 s
  EXPECT_EQ(b->Load, 1.0f);
  EXPECT_EQ(bonus->loaded, 1);
  EXPECT_EQ(b->OverFade, 0.0f) << "the glow of the step the pointer came in on is gone";
  Steps(30);
  EXPECT_EQ(bonus->loaded, 1) << "once per fill";
  Hover({600, 600});
  Hover({320, 730});
  Steps(1);
  EXPECT_GT(b->OverFade, 0.0f) << "a full button lights up";
  Click({320, 730});
  EXPECT_EQ(bonus->clicked, 1);
  EXPECT_EQ(SoundsPlayed(), sounds + 1);

  // Emptied by its owner it fills and signals anew.
  b->Load = 0.0f;
  Steps(300);
  EXPECT_EQ(bonus->loaded, 2);

  // Times of 0 fill and drain at once, never dividing by them.
  b->FillTime = b->DrainTime = 0.0f;
  b->Load = 0.0f;
  b->Update(0.0f);
  EXPECT_EQ(b->Load, 1.0f);
  EXPECT_EQ(bonus->loaded, 3);
  b->Enabled = 0;
  b->Draining = 1;
  b->Update(0.0f);
  EXPECT_EQ(b->Load, 0.0f);
  EXPECT_EQ(b->Draining, 0);
}

TEST_F(LoadButtonTest, ADrainingButtonEmptiesOverItsDrainTimeAndAnIdleOneStaysPut) {
  const Handle<Game::LoadButton> b = AddLoadButton();
  b->Load = 1.0f;
  b->Enabled = 0;
  b->Draining = 1;
  Steps(59);  // 1.003 s of 2
  EXPECT_NEAR(b->Load, 0.4985f, 1e-4f);
  EXPECT_EQ(b->Draining, 1);
  Steps(59);
  EXPECT_EQ(b->Load, 0.0f);
  EXPECT_EQ(b->Draining, 0) << "empty, it stops draining";
  b->Load = 0.5f;
  Steps(10);
  EXPECT_EQ(b->Load, 0.5f) << "disabled and not draining: idle";
  Click({320, 730});
  EXPECT_EQ(bonus->clicked, 0);
}

TEST_F(LoadButtonTest, OnAHaltedLevelAndOnAPausedScreenTheRingStandsStill) {
  const Handle<HeldLevel> level = Create<HeldLevel>();
  game->levelScreen = level;
  const Handle<Game::LoadButton> b = AddLoadButton();
  Steps(10);
  const float filled = b->Load;
  EXPECT_GT(filled, 0.0f);
  level->halted = true;
  Steps(10);
  EXPECT_EQ(b->Load, filled) << "filling waits";
  b->Enabled = 0;
  b->Draining = 1;
  Steps(10);
  EXPECT_EQ(b->Load, filled) << "draining waits";
  level->halted = false;
  Steps(1);
  EXPECT_LT(b->Load, filled);

  screen->paused = 1;
  const float drained = b->Load;
  Steps(10);
  EXPECT_EQ(b->Load, drained) << "the button is not stepped while its screen is paused";
  game->levelScreen = nullptr;
}

TEST_F(LoadButtonTest, ActiveItDrawsItsPictureRingAndIconIdleTheInactivePictureAndTheGreyIcon) {
  const Handle<Game::LoadButton> b = AddLoadButton();
  b->Load = 0.5f;
  ClearQuads();
  b->Draw(*batcher);
  // The normal picture where the box lands on the button, the icon at the button's x and y 0 (its
  // own offsets carry it to 718).
  ASSERT_EQ(QuadsOf(Key("normal")).size(), 1u);
  EXPECT_EQ((Point{QuadsOf(Key("normal"))[0].rect.x, QuadsOf(Key("normal"))[0].rect.y}), (Point{300, 713}));
  ASSERT_EQ(QuadsOf(Key("speed")).size(), 1u);
  EXPECT_EQ((Point{QuadsOf(Key("speed"))[0].rect.x, QuadsOf(Key("speed"))[0].rect.y}), (Point{308, 718}));
  EXPECT_TRUE(QuadsOf(Key("speed_gray")).empty());

  // The ring went to the batcher as triangles of its own page, before the icon.
  batcher->Flush();
  b->DrawNormal(*batcher);
  EXPECT_EQ(batcher->image.Get(), PageOf(Key("load")));
  EXPECT_EQ(batcher->vertexCount, 3 * (3 + 2)) << "half a ring: three fan triangles and the strip";

  b->Enabled = 0;
  ClearQuads();
  b->Draw(*batcher);
  EXPECT_TRUE(QuadsOf(Key("normal")).empty());
  EXPECT_EQ(QuadsOf(Key("innactive")).size(), 1u);
  EXPECT_EQ(QuadsOf(Key("speed_gray")).size(), 1u);
  EXPECT_TRUE(QuadsOf(Key("speed")).empty());

  b->Draining = 1;
  ClearQuads();
  b->Draw(*batcher);
  EXPECT_EQ(QuadsOf(Key("normal")).size(), 1u) << "draining shows as active";
  EXPECT_EQ(QuadsOf(Key("speed")).size(), 1u);
  EXPECT_THROW(Game::LoadButton::Create(String("nothing"), 1.0f, 1.0f), GameError) << "no such icon";
}

// ---- The ring.

class ProgressRingTest : public PictureTest {
 protected:
  void SetUp() override {
    WritePieces("data\\images\\test", {{"ring", 40, 40, 2, 3}});
    PictureTest::SetUp();
    ring = Game::Animation::MakeFromCString("data\\images\\test\\ring");
  }
  void TearDown() override {
    ring = nullptr;
    PictureTest::TearDown();
  }
  // Drawn at (100, 200): the unit square spans (102, 203) to (142, 243).
  int32_t Draw(float fraction) {
    batcher->Flush();
    Game::DrawProgressRing(ring, *batcher, {100, 200}, fraction, Color{255, 255, 255, 200});
    return batcher->vertexCount;
  }
  Point Unit(int i) const {
    const Point p = QueuedPosition(i);
    return {(p.x - 102.0f) / 40.0f, (p.y - 203.0f) / 40.0f};
  }
  // The angle of a point of the unit square seen from its centre, clockwise from straight up.
  static float AngleOf(Point u) {
    const float a = std::atan2(u.x - 0.5f, 0.5f - u.y);
    return a < 0.0f ? a + kTwoPi : a;
  }

  Handle<Game::Animation> ring;
};

TEST_F(ProgressRingTest, TheSweepIsEasedAndTheFanEndsWhereTheRayLeavesTheSquare) {
  const struct Case {
    float fraction;
    float angle;  // swept
    int triangles;
  } cases[] = {
      {0.02f, kTwoPi * (SinF(kPi * 0.02f - kHalfPi) + 1.0f) * 0.5f, 1},
      {0.25f, 0.920f, 2},   // pi (1 - sin(pi / 4)): 14.6 % of the circle
      {0.5f, kPi, 3},       //
      {0.75f, 5.363f, 4},   // 85.4 %
      {0.95f, 6.2445f, 5},  // the strip vanishing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    EXPECT_NEAR(Game::ProgressRingAngle(c.fraction), c.angle, 1e-3f);
    ASSERT_EQ(Draw(c.fraction), 3 * (c.triangles + 2));
    const int fanEnd = 3 * c.triangles - 1;
    EXPECT_EQ(Unit(1), (Point{0.5f, 0.0f})) << "the fan starts at twelve o'clock";
    const Point end = Unit(fanEnd);
    EXPECT_NEAR(AngleOf(end), c.angle, 1e-3f);
    EXPECT_NEAR(std::max(std::fabs(end.x - 0.5f), std::fabs(end.y - 0.5f)), 0.5f, 1e-5f) << "on the square's edge";
    for (int i = 0; i < fanEnd; i += 3) EXPECT_EQ(Unit(i), (Point{0.5f, 0.5f})) << "about the centre";
    // The strip: centre, end, outer end; centre, outer end, outer centre. The outer corners are
    // transparent, the rest in the colour given; they lie a quarter turn clockwise of the ray.
    const int s = 3 * c.triangles;
    EXPECT_EQ(Unit(s + 1), end);
    for (const int i : {s, s + 1, s + 3}) EXPECT_EQ(QueuedColour(i), 0xC8FFFFFFu) << i;
    for (const int i : {s + 2, s + 4, s + 5}) EXPECT_EQ(QueuedColour(i), 0x00FFFFFFu) << i;
    const Point outer = Unit(s + 5);
    const float width = std::hypot(outer.x - 0.5f, outer.y - 0.5f);
    const float pixels = c.angle < 0.2f ? 3.0f * c.angle / 0.2f
                         : c.angle > kTwoPi - 0.2f ? 3.0f * (kTwoPi - c.angle) / 0.2f
                                                   : 3.0f;  // grown in, whole, vanishing
    EXPECT_NEAR(width, pixels / 40.0f, 1e-4f);
    EXPECT_NEAR(AngleOf({0.5f + (outer.x - 0.5f) / width * 0.5f, 0.5f + (outer.y - 0.5f) / width * 0.5f}),
                std::fmod(c.angle + kHalfPi, kTwoPi), 1e-3f);
  }
  // Texture coordinates follow the unit square over the piece's rectangle (40 of the page's 64).
  Draw(0.5f);
  EXPECT_FLOAT_EQ(QueuedTexCoord(2).x, Unit(2).x * 40.0f / 64.0f);
  EXPECT_FLOAT_EQ(QueuedTexCoord(2).y, Unit(2).y * 40.0f / 64.0f);
}

TEST_F(ProgressRingTest, NothingAtZeroAndAtOneOrMoreTheWholePictureWithAStripOfNoWidth) {
  for (const float f : {0.0f, -0.5f}) EXPECT_EQ(Draw(f), 0) << f;
  for (const float f : {1.0f, 1.5f}) {
    SCOPED_TRACE(f);
    ASSERT_EQ(Draw(f), 3 * (5 + 2));
    const Point corners[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.5f, 0}};
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Unit(3 * t + 2), corners[t]) << t;
    EXPECT_EQ(Unit(15 + 5), (Point{0.5f, 0.5f})) << "the strip has no width";
    EXPECT_EQ(Unit(15 + 2), (Point{0.5f, 0.0f}));
  }
  ring->spriteAnimation = nullptr;
  EXPECT_EQ(Draw(0.5f), 0) << "no sprite, nothing";
}

}  // namespace
