// Game::Lightning and Game::Lily on the sample's level -3, stepped by the level: the wait, the
// flash and its draw, the thunder after or with the flash and the end when it dies away, a missing
// strike sound; the lilies' pictures, layer and bob.
#include "game/effects/lightning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/level/lily.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "tests/game/actors/people_level.h"

namespace {

using people_test::kStep;

// Drives a booted level step by step and checks what comes out of it: Tick runs the level's
// Update, OnScreen looks an object up in the level's own list, and QuadsOf cuts a single draw out
// of the shared draw log. The lightnings join the level through their Create and are then mostly
// stepped by it, while the lilies are placed, updated and drawn by direct calls. Sound is observed
// through the play count, and EndThunder stops a playing strike by hand so that no test has to
// wait for it to run out.
class LightningTest : public people_test::PeopleLevel {
 protected:
  // A fatal failure inside BootLevel returns only from BootLevel; the wrapper passes it on, and
  // gtest then skips the test body.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(BootLevel(game_test::SampleKit::FullSample())); }

  void Tick() { level->Update(kStep); }
  bool OnScreen(const Game::GameObject& object) const {
    return level->objects.IndexOf(Handle<Game::GameObject>::FromIndexCounted(object.selfIndex)) >= 0;
  }
  // The quads one draw (Draw or DrawLight) makes.
  template <class Drawing>
  std::vector<game_test::DrawLog::Quad> QuadsOf(Drawing draw) {
    // The log keeps growing, so the start is remembered as an index; an iterator could be
    // invalidated when the vector reallocates.
    const size_t before = Draws().Quads().size();
    draw(*g_quadBatcher);
    g_quadBatcher->SetMaterial(nullptr);
    const std::vector<game_test::DrawLog::Quad>& all = Draws().Quads();
    // The tail is returned as a copy, so one result can still be compared after later draws.
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  // The thunder dies away.
  static void EndThunder(const Game::Lightning& lightning) {
    // strikeInstance must already be set, so call this only after the step that plays the thunder.
    ASSERT_TRUE(lightning.strikeInstance && lightning.strikeInstance->sound);
    sndStop(lightning.strikeInstance->sound);
  }
};

TEST_F(LightningTest, AWeatherLightningFlashesAfterItsTimeThundersAfterTheFlashAndLeavesWithTheThunder) {
  Handle<Game::Lightning> lightning = Game::Lightning::Create(12.0f, true);
  ASSERT_TRUE(OnScreen(*lightning)) << "on the level by itself";
  EXPECT_EQ(lightning->layer, 40);
  const int32_t thunders = Plays("lightning_strike");
  int32_t waited = 0;
  // With 17 ms steps 12 / 0.017 is about 705.9, so 706 steps use up the delay and step 707
  // flashes. The cap of 2000 only keeps a lightning that never flashes from hanging the test.
  while (lightning->flash == 0.0f && waited < 2000) {
    EXPECT_TRUE(QuadsOf([&](QuadBatcher& b) { lightning->Draw(b); }).empty()) << "dark while it waits";
    Tick();
    ++waited;
  }
  // 12 s of 17 ms steps count the delay down; the step after flashes.
  EXPECT_EQ(waited, static_cast<int32_t>(std::ceil(12.0f / kStep)) + 1);
  EXPECT_EQ(Plays("lightning_strike"), thunders) << "the thunder waits for the flash";

  while (lightning->flash < 1.0f) Tick();
  EXPECT_EQ(Plays("lightning_strike"), thunders) << "not in the step the flash ran through";
  Tick();
  EXPECT_EQ(Plays("lightning_strike"), thunders + 1);
  // The flash is already over here, so this extra step shows that the playing thunder alone keeps
  // the object on the level.
  Tick();
  EXPECT_TRUE(OnScreen(*lightning)) << "while it thunders";
  EndThunder(*lightning);
  Tick();
  EXPECT_FALSE(OnScreen(*lightning));
}

TEST_F(LightningTest, TheFlashLightsTheWholeWideScreenAdditivelyAlongItsCurveAndLightsTheDark) {
  // No Tick follows: the flash is set by hand, so each case tests the drawing alone.
  Handle<Game::Lightning> lightning = Game::Lightning::Create(0.0f, true);
  const struct {
    float flash;
    uint8_t alpha;  // 0: nothing drawn
  } cases[] = {{0.0f, 0}, {0.1f, 255}, {1.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flash);
    lightning->flash = c.flash;
    const std::vector<game_test::DrawLog::Quad> quads = QuadsOf([&](QuadBatcher& b) { lightning->Draw(b); });
    // A flash of 0 makes no quad, whereas a flash of 1 still makes one, with alpha 0.
    if (c.flash == 0.0f) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    // The view starts left of x = 0 and runs from -171 to 1195.
    EXPECT_EQ(quads[0].rect.x, -171.0f);
    EXPECT_EQ(quads[0].rect.y, 0.0f);
    EXPECT_EQ(quads[0].rect.width, 1366.0f);
    EXPECT_EQ(quads[0].rect.height, 768.0f);
    EXPECT_EQ(quads[0].colour, (Color{192, 192, 255, c.alpha}));
    EXPECT_EQ(quads[0].material, static_cast<const Material*>(&Game::kAdditiveMaterial));
    EXPECT_EQ(quads[0].image, "") << "no picture";
  }
  EXPECT_EQ(g_quadBatcher->material, nullptr) << "the default material again";
  // Between keys the curve eases: a quarter at 0.5, and the darkness overlay's light is the flash.
  lightning->flash = 0.5f;
  const auto flash = QuadsOf([&](QuadBatcher& b) { lightning->Draw(b); });
  const auto light = QuadsOf([&](QuadBatcher& b) { lightning->DrawLight(b); });
  ASSERT_EQ(flash.size(), 1u);
  ASSERT_EQ(light.size(), 1u);
  // A quarter of 255 is 63.75, cut down to 63.
  EXPECT_EQ(flash[0].colour.a, 63);
  EXPECT_EQ(light[0].colour, flash[0].colour);
  EXPECT_EQ(light[0].material, flash[0].material);
}

TEST_F(LightningTest, TheRaysLightningThundersAtOnceAndLeavesWhenTheThunderEndsBeforeTheFlash) {
  const int32_t thunders = Plays("lightning_strike");
  Handle<Game::Lightning> lightning = Game::Lightning::Create(0.0f, false);
  Tick();
  EXPECT_EQ(Plays("lightning_strike"), thunders + 1) << "the thunder with the flash";
  EXPECT_GT(lightning->flash, 0.0f);
  EndThunder(*lightning);
  Tick();
  // Two steps at 1.5 per second bring the flash to about 0.05 at most, so its end cannot be what
  // removed the object.
  EXPECT_LT(lightning->flash, 1.0f);
  EXPECT_FALSE(OnScreen(*lightning));
}

TEST_F(LightningTest, WithoutAStrikeSoundItEndsOnTheUpdateItsThunderWouldStart) {
  // After the flash: 1 / (1.5 x 0.017) is about 39.2, so 40 updates run it through and the 41st,
  // where the thunder would start, ends it.
  const struct {
    bool afterFlash;
    int32_t updates;  // to the end
  } cases[] = {{false, 1}, {true, static_cast<int32_t>(std::ceil(1.0f / (1.5f * kStep))) + 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.afterFlash);
    Handle<Game::Lightning> lightning = Game::Lightning::Create(0.0f, c.afterFlash);
    // Replaced before the first Tick, because with no delay that step may already start the
    // thunder.
    lightning->strikeSound = GetSound("no such sound");
    int32_t updates = 0;
    while (OnScreen(*lightning) && updates < 200) {
      Tick();
      ++updates;
    }
    EXPECT_EQ(updates, c.updates);
  }
}

// ---- Lilies.

TEST_F(LightningTest, LiliesShowTheirVariantsPictureUnderTheObjectsAndBobOutOfStep) {
  const struct {
    int32_t variant;
    const char* picture;  // null: none
  } cases[] = {{0, "data\\images\\objects\\water_lily\\leaf"},
               {1, "data\\images\\objects\\water_lily\\flower"},
               {2, nullptr}};
  Game::GameObjectEditor record;
  record.X = 300;
  record.Y = 400;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    // Declared before the lily, so it outlives the handle of the lily made from it.
    Game::LilyEditor lilyTemplate;
    lilyTemplate.variant = c.variant;
    Handle<Game::Lily> lily = ::Create<Game::Lily>(&lilyTemplate);
    lily->placement = &record;
    // Needs placement set first: x comes out as the record's 300 plus the picture's box offset.
    lily->ApplyPlacement();
    EXPECT_EQ(lily->layer, -3);
    EXPECT_EQ(static_cast<bool>(lily->picture), c.picture != nullptr);
    const auto quads = QuadsOf([&](QuadBatcher& b) { lily->Draw(b); });
    if (!c.picture) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    EXPECT_EQ(lily->picture->spriteAnimation.Get(), Game::Animation::MakeFromCString(c.picture)->spriteAnimation.Get());
    EXPECT_EQ(lily->x, 300.0f + lily->picture->spriteAnimation->boxLeft);
    EXPECT_EQ(lily->width, lily->picture->spriteAnimation->boxWidth);
    // Drawn half a pixel up and down about the record's place with the clock.
    lily->bobClock = 0.0f;
    const auto rest = QuadsOf([&](QuadBatcher& b) { lily->Draw(b); });
    lily->Update(0.25f * 3.14159265f);  // 2 x clock = pi / 2: the top of the bob
    const auto top = QuadsOf([&](QuadBatcher& b) { lily->Draw(b); });
    ASSERT_FALSE(rest.empty());
    ASSERT_EQ(top.size(), rest.size());
    EXPECT_EQ(rest[0].rect.x, top[0].rect.x);
    // Near y = 400 neighbouring floats lie about 0.00003 apart, so the difference cannot be
    // expected to be exactly 0.5.
    EXPECT_NEAR(top[0].rect.y - rest[0].rect.y, 0.5f, 1e-4f);
    EXPECT_EQ(rest[0].colour, (Color{255, 255, 255, 255}));
  }

  // Two lilies of one template start their clocks apart.
  auto* leaf = Game::GetOrCreateEditor<Game::LilyEditor>("Obejcts\\Lily1");
  Handle<Game::Lily> a = ::Create<Game::Lily>(leaf), b = ::Create<Game::Lily>(leaf);
  EXPECT_NE(a->bobClock, b->bobClock);
  for (const Game::Lily* lily : {a.Get(), b.Get()}) {
    EXPECT_GE(lily->bobClock, 0.0f);
    EXPECT_LT(lily->bobClock, 10.0f);
  }
}

}  // namespace
