// The fog and darkness overlay in the running game: what its target is cleared to by density and
// mode, the puffs laid out column by column and circling their home points, the level's lights
// painted into a night (only by objects already updated), the fog controllers after the puffs, and
// the stretch over the view in each mode's colour.

#include "game/effects/shadow_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "game/app/game_object.h"
#include "game/objects/blizzard_warmth.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "runtime/handle_table.h"
#include "runtime/random.h"
#include "tests/game/effects/weather_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using weather_test::Effect;
using weather_test::Flag;
using weather_test::PageOf;

using Quad = game_test::DrawLog::Quad;

// The tests boot a level with chosen weather fields, then either call the overlay directly or step
// the game. They judge the result by the device's recorded calls, for clearing, and by the logged
// quads, for place, colour, material and order. Each test has to boot first, as the batcher and
// the level come from there.
class ShadowMapTest : public weather_test::WeatherLevel {
 protected:
  // The quads a draw made outside the game's frame adds to the log.
  template <class Draw>
  std::vector<Quad> QuadsOf(Draw draw) {
    // The log already holds earlier draws, so its length is noted first and only the tail is
    // returned. The tail is a copy and stays good when more is drawn.
    const size_t before = Draws().Quads().size();
    draw();
    return {Draws().Quads().begin() + static_cast<long>(before), Draws().Quads().end()};
  }
};

// The matrices are compared byte for byte, which is stricter than comparing numbers: 0 and -0
// differ. That suits a transform which should have been saved and put back unchanged.
bool SameTransform(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- The target.

TEST_F(ShadowMapTest, TheDensityClearsTheFogsTargetAndNightClearsItDarkBlue) {
  ASSERT_NO_FATAL_FAILURE(BootWith(""));
  struct Case {
    float percent;
    bool fog;
    float density;
    const char* clear;  // the colour the target is cleared to, ARGB
  };
  // The percentage is held to 0 to 100 and divided by 100, with NaN as 0. In a fog the alpha of
  // the clear is what the density leaves: (1 - 0.4) * 255 = 153, or 99 in hex. The night has the
  // same density of 0.4, but its alpha is 0f, so that rule is not used there.
  for (const Case c : {Case{150.0f, true, 1.0f, "00ffffff"}, Case{-5.0f, true, 0.0f, "ffffffff"},
                       Case{40.0f, true, 0.4f, "99ffffff"}, Case{NAN, true, 0.0f, "ffffffff"},
                       Case{40.0f, false, 0.4f, "0f010206"}}) {
    Handle<Game::ShadowMap> overlay = Game::ShadowMap::Create(c.percent, c.fog);
    EXPECT_FLOAT_EQ(overlay->density, c.density) << c.percent;
    EXPECT_EQ(overlay->puffs.Count(), c.fog ? 88 : 0);
    const Matrix4 transform = g_quadBatcher->transform;
    // Calls from the boot or from the case before are thrown away, or a Clear of theirs could
    // satisfy the check.
    Device().ClearCalls();
    overlay->RenderOverlay(*g_quadBatcher);
    EXPECT_THAT(Device().CallsStartingWith("Clear("), Contains(HasSubstr(c.clear))) << c.percent;
    EXPECT_FALSE(g_quadBatcher->renderTarget) << "the back buffer again";
    // Whatever is drawn after the overlay uses the same batcher, so target, transform and material
    // must be left as the next drawer expects them.
    EXPECT_TRUE(SameTransform(g_quadBatcher->transform, transform));
    EXPECT_EQ(g_quadBatcher->material, nullptr);
  }
}

// ---- The fog.

TEST_F(ShadowMapTest, AFogLaysOutEightyEightPuffsColumnByColumn) {
  ASSERT_NO_FATAL_FAILURE(BootWith(""));
  // The seed is set once for the overlay and again for the replay below, so both take the same
  // numbers from the generator.
  HandleTable::randomState = 2024;
  Handle<Game::ShadowMap> fog = Game::ShadowMap::Create(40.0f, true);
  ASSERT_EQ(fog->puffs.Count(), 88);
  HandleTable::randomState = 2024;
  int i = 0;
  // Eleven columns of eight rows make the 88 puffs. The columns are the outer loop: puff 7 belongs
  // to (0, 700) and puff 8 to (100, 0). Swapping the loops would keep the count but pair the draws
  // with other places.
  for (int gx = 0; gx <= 1000; gx += 100) {
    for (int gy = 0; gy <= 700; gy += 100) {
      const Game::FogItem& puff = fog->puffs[i++];
      const float x = static_cast<float>(gx) + RandomFloat(-50.0f, 50.0f);
      const float y = static_cast<float>(gy) + RandomFloat(-50.0f, 50.0f);
      // The puff keeps half of the drawn size, so its width and height lie between 200 and 300,
      // and one draw serves both.
      const float size = RandomFloat(400.0f, 600.0f) / 2.0f;
      const float radius = RandomFloat(100.0f, 200.0f);
      const float rate = RandomFloat(0.1f, 0.25f);
      // One draw too many or out of order would shift all that follow, so the test stops at the
      // first mismatch instead of reporting hundreds.
      ASSERT_EQ(puff.x, x) << gx << "," << gy;
      ASSERT_EQ(puff.y, y) << gx << "," << gy;
      ASSERT_EQ(puff.width, size);
      ASSERT_EQ(puff.height, size);
      ASSERT_EQ(puff.driftRadius, radius);
      ASSERT_EQ(puff.driftRate, rate);
    }
  }
}

TEST_F(ShadowMapTest, APuffOfRateAQuarterGoesRoundInEightPiSeconds) {
  ASSERT_NO_FATAL_FAILURE(BootWith(""));
  Handle<Game::ShadowMap> fog = Game::ShadowMap::Create(40.0f, true);
  fog->puffs.Clear();
  // A single puff with round numbers replaces the random ones: home at (500, 400), half size 250,
  // drift radius 100 and rate 0.25.
  fog->puffs.Append(Game::FogItem{500.0f, 400.0f, 250.0f, 250.0f, 100.0f, 0.25f});
  const auto drawnAt = [&](float time) {
    fog->time = time;
    const std::vector<Quad> quads = QuadsOf([&] { fog->RenderOverlay(*g_quadBatcher); });
    EXPECT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].colour, (Color{200, 240, 255, 240}));
    EXPECT_EQ(quads[0].material, &Game::kAdditiveMaterial);
    return quads[0];
  };
  const float start = 1000.0f;
  const Quad first = drawnAt(start);
  // The angle on the circle is rate times time, so a full round takes 2 pi / 0.25 = 8 pi seconds.
  // After 4 pi the puff is opposite, two radii or 200 away.
  const Quad round = drawnAt(start + 8.0f * std::numbers::pi_v<float>);
  const Quad half = drawnAt(start + 4.0f * std::numbers::pi_v<float>);
  EXPECT_NEAR(round.rect.x, first.rect.x, 0.05f);
  EXPECT_NEAR(round.rect.y, first.rect.y, 0.05f);
  // The remainder takes out whole turns, so a picture that turned twice during one round still
  // compares as 0.
  EXPECT_NEAR(std::remainder(round.angle - first.angle, 2.0f * std::numbers::pi_v<float>), 0.0f, 1e-3f)
      << "turning twice as fast";
  EXPECT_NEAR(std::hypot(half.rect.x - first.rect.x, half.rect.y - first.rect.y), 200.0f, 0.05f)
      << "half way round: across the circle";
  // At 1000 s the angle is 250 radians, which puts the centre near (402.9, 424.1). The logged
  // rectangle starts at its corner, so half its size is added before comparing.
  const float a = 0.25f * start;
  EXPECT_NEAR(first.rect.x + first.rect.width / 2.0f, 500.0f + 100.0f * std::sin(a), 0.05f);
  EXPECT_NEAR(first.rect.y + first.rect.height / 2.0f, 400.0f + 100.0f * std::cos(a), 0.05f);
}

// Two fog controllers round the fog picture moved by their clip's offset, and a third whose clip
// names no animation.
std::string FogWithControllers() {
  const auto controller = [](const char* path, const char* offset, int range) {
    return std::string("<Field><Field Name=\"Template\"><SimpleField Name=\"Path\" Value=\"") + path +
           "\"/><SimpleField Name=\"Offset\" Value=\"" + offset + "\"/></Field><SimpleField Name=\"Range\" Value=\"" +
           std::to_string(range) + "\"/></Field>";
  };
  // The broken controller stands between the two good ones, so the test also shows that a failure
  // in the list does not stop the controllers after it.
  return Effect("Fog", true, "40") + "<List Name=\"FogControlers\">" +
         controller("data\\images\\particles\\fog", "300;200", 50) + controller("no\\such\\cloud", "0;0", 60) +
         controller("data\\images\\particles\\fog", "600;100", 80) + "</List>";
}

TEST_F(ShadowMapTest, TheFogControllersDrawRoundTheirOffsetAfterThePuffsInListOrder) {
  ASSERT_NO_FATAL_FAILURE(BootWith(FogWithControllers()));
  ASSERT_TRUE(level->shadowMap);
  ASSERT_EQ(LogErrors().size(), 1u) << "the controller without an animation";
  EXPECT_THAT(LogErrors()[0], HasSubstr("no\\such\\cloud"));
  Step();
  const Image* fog = PageOf(level->shadowMap->fogImage);
  ASSERT_NE(fog, nullptr);
  std::vector<Quad> painted;
  for (const Quad& q : Draws().Quads()) {
    // The puffs and the controllers use the same picture, so this one filter keeps both, in the
    // order they were drawn.
    if (q.picture == fog) painted.push_back(q);
  }
  ASSERT_EQ(painted.size(), 90u) << "88 puffs and two controllers";
  for (size_t i = 0; i < 88; ++i) EXPECT_EQ(painted[i].colour, (Color{200, 240, 255, 240}));
  const auto expectAt = [](const Quad& q, float x, float y, float side) {
    EXPECT_EQ(q.colour, (Color{255, 255, 255, 255}));
    EXPECT_EQ(q.angle, 0.0f);
    EXPECT_NEAR(q.rect.x, x, 1e-3f);
    EXPECT_NEAR(q.rect.y, y, 1e-3f);
    EXPECT_NEAR(q.rect.width, side, 1e-3f);
    EXPECT_NEAR(q.rect.height, side, 1e-3f);
  };
  // The range is half the side of the square: 50 round (300, 200) gives a corner at (250, 150) and
  // a side of 100, and 80 round (600, 100) gives (520, 20) and 160.
  expectAt(painted[88], 300.0f - 50.0f, 200.0f - 50.0f, 100.0f);
  expectAt(painted[89], 600.0f - 80.0f, 100.0f - 80.0f, 160.0f);
  // A frame has been drawn since the load, so the missing animation is not reported again on
  // drawing.
  EXPECT_EQ(LogErrors().size(), 1u) << "logged once";
}

// ---- The darkness.

// A light that paints a flat marked quad where it stands, and puts the default material back.
class Lamp final : public Game::GameObject {
 public:
  void DrawLight(QuadBatcher& batcher) override {
    batcher.DrawImage({}, QuadRect{x, 10.0f, 8.0f, 8.0f}, TextureRect{0, 0, 1, 1}, kMark);
    // Resetting the material makes the lamp a harsh guest: the overlay must set the additive one
    // again before the next light, or the second lamp's quad would carry the wrong material.
    batcher.SetMaterial(nullptr);
  }
  // The lamps' quads are told from the rest of the log by this colour alone.
  static constexpr Color kMark{9, 99, 199, 255};
};

TEST_F(ShadowMapTest, ANightIsLitOnlyByObjectsAlreadyUpdatedAndIsStretchedTinted) {
  ASSERT_NO_FATAL_FAILURE(BootWith(Flag("Night")));
  ASSERT_TRUE(level->shadowMap);
  ASSERT_EQ(level->shadowMap->mode, 0);
  std::vector<Handle<Lamp>> lamps;
  for (const float x : {100.0f, 200.0f, 300.0f}) {
    lamps.push_back(Create<Lamp>());
    lamps.back()->x = x;
    level->AddObject(lamps.back());
  }
  // No frame has run since the lamps were added, so the mark is set by hand on two of them to
  // stand for objects already updated.
  lamps[0]->hasBeenUpdated = 1;
  lamps[1]->hasBeenUpdated = 1;  // the third has not been updated yet

  Device().ClearCalls();
  std::vector<Quad> lights;
  for (const Quad& q : QuadsOf([&] { level->shadowMap->RenderOverlay(*g_quadBatcher); })) {
    if (q.colour == Lamp::kMark) lights.push_back(q);
  }
  ASSERT_EQ(lights.size(), 2u);
  EXPECT_EQ(lights[0].rect.x, 100.0f);
  EXPECT_EQ(lights[1].rect.x, 200.0f);
  for (const Quad& q : lights) EXPECT_EQ(q.material, &Game::kAdditiveMaterial) << q.rect.x;
  EXPECT_THAT(Device().CallsStartingWith("Clear("), Contains(HasSubstr("0f010206")));

  Step();  // the game's own frame: the third lamp is updated now, and the overlay is stretched
  int lit = 0;
  const Quad* stretch = nullptr;
  for (const Quad& q : Draws().Quads()) {
    lit += q.colour == Lamp::kMark ? 1 : 0;
    // The stretch is known by its picture, the overlay's own target. The pointer leads into the
    // log, so nothing may be drawn before the last check on it.
    if (q.picture == level->shadowMap->overlay.Get()) stretch = &q;
  }
  EXPECT_EQ(lit, 3);
  ASSERT_NE(stretch, nullptr);
  EXPECT_EQ(stretch->colour, (Color{240, 255, 255, 255}));
  EXPECT_EQ(stretch->material, &Game::kShadowMapMaterial);
  // The stretch reaches from -171 to -171 + 1366 = 1195, so its middle is at x = 512.
  EXPECT_EQ(stretch->rect.x, -171.0f);
  EXPECT_EQ(stretch->rect.y, 0.0f);
  EXPECT_EQ(stretch->rect.width, 1366.0f);
  EXPECT_EQ(stretch->rect.height, 768.0f);
  for (const Handle<Lamp>& lamp : lamps) level->RemoveObject(lamp);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(ShadowMapTest, ABlizzardPaintsItsCloudsIntoItsOwnTargetStretchesItInWhiteAndBringsTheCold) {
  ASSERT_NO_FATAL_FAILURE(BootWith(Flag("Blizzard")));
  // The blizzard sits in the same slot as a fog or a night, so the cast is what tells them apart.
  auto* blizzard = dynamic_cast<Game::Blizzard*>(level->shadowMap.Get());
  ASSERT_NE(blizzard, nullptr);
  EXPECT_TRUE(blizzard->overlay);
  EXPECT_TRUE(blizzard->puffs.IsEmpty()) << "no fog puffs";
  EXPECT_EQ(game_test::ObjectsOn<Game::BlizzardWarmth>(*level).size(), 1u);
  // The steps give the blizzard time to have clouds; without one, the first quad below would not
  // be a cloud.
  for (int i = 0; i < 10; ++i) Step();
  ASSERT_GT(blizzard->clouds.Count(), 0);
  Device().ClearCalls();
  const std::vector<Quad> quads = QuadsOf([&] {
    // The order matters: RenderOverlay paints the clouds into the target and Draw then stretches
    // that target over the view. This is why the first quad is a cloud and the last one the
    // overlay.
    blizzard->RenderOverlay(*g_quadBatcher);
    blizzard->Draw(*g_quadBatcher);
  });
  // One clear for both calls shows that the stretch does not wipe the target it is about to show.
  EXPECT_EQ(Device().Count("Clear("), 1);
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads.front().colour, Game::Blizzard::kCloudColour);
  EXPECT_EQ(quads.back().picture, blizzard->overlay.Get());
  EXPECT_EQ(quads.back().colour, (Color{255, 255, 255, 255}));
  EXPECT_EQ(quads.back().material, &Game::kShadowMapMaterial);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(ShadowMapTest, WithoutItsCloudPictureTheLevelLoadsWithoutABlizzardAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(
      BootWith(Flag("Blizzard"), game_test::SampleKit::FullSample().Without("data\\images\\particles\\weather.xml")));
  EXPECT_FALSE(level->shadowMap);
  EXPECT_TRUE(game_test::ObjectsOn<Game::BlizzardWarmth>(*level).empty());
  const std::vector<std::string> errors = LogErrors();
  // The lost picture may lead to other log lines as well, so the test looks for this message among
  // them and does not count them.
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                          [](const std::string& line) { return line.find("it has no blizzard") != std::string::npos; }));
}

}  // namespace
