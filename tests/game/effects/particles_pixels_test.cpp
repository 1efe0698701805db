// Particle objects on the OpenGL device, read back, with the particle kit loaded as the game loads
// it: a chimney smoke as it stands, mirrored and turned by its placement record, each about its own
// emission point. The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <vector>

#include "game/effects/particles_object.h"
#include "game/level/level.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class ParticlesPixels : public game_test::SampleGlLevel {
 protected:
  // The centre of the pixels the smoke changed in a box round its point, relative to the point.
  struct Spread {
    int lit = 0;
    double dx = 0, dy = 0;
  };
  static Spread SmokeAround(const std::vector<uint32_t>& ground, const std::vector<uint32_t>& px, int cx, int cy,
                            int radius) {
    Spread s;
    for (int y = cy - radius; y <= cy + radius; ++y) {
      for (int x = cx - radius; x <= cx + radius; ++x) {
        const Pixel a = PixelAt(ground, static_cast<float>(x), static_cast<float>(y));
        const Pixel b = PixelAt(px, static_cast<float>(x), static_cast<float>(y));
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30) continue;
        ++s.lit;
        s.dx += x - cx;
        s.dy += y - cy;
      }
    }
    if (s.lit > 0) {
      s.dx /= s.lit;
      s.dy /= s.lit;
    }
    return s;
  }
};

TEST_F(ParticlesPixels, ASmokeIsMirroredAndTurnedAboutItsOwnPoint) {
  if (IsSkipped()) return;
  const game_test::ScopedParticleKit kit;
  Game::gEditorRegistry = &registry;
  const Handle<Game::Level> level = StartLevel(1);
  const std::vector<uint32_t> ground = Frame(level, "particles_ground");
  game->currentScreen = level;  // where the standalone smokes go when they start

  struct Smoke {
    int x, y;
    bool flip;
    float rotation, size;
  };
  const Smoke smokes[] = {{150, 450, false, 0.0f, 1.0f},
                          {450, 450, true, 0.0f, 1.0f},
                          {700, 300, false, std::numbers::pi_v<float> / 2.0f, 2.0f}};
  std::vector<Handle<Game::ParticlesObject>> made;
  for (const Smoke& s : smokes) {
    Game::GameObjectEditor record;
    record.flip = s.flip;
    record.Rotation = s.rotation;
    record.Size = s.size;
    Handle<Game::ParticlesObject> smoke =
        Create<Game::ParticlesObject>(String("data\\particles\\house_smoke.pyro"), &record, true);
    smoke->anchorX = static_cast<float>(s.x);
    smoke->anchorY = static_cast<float>(s.y);
    smoke->Start(0.0f);
    made.push_back(smoke);
  }
  for (int i = 0; i < 180; ++i) {
    for (const Handle<Game::ParticlesObject>& smoke : made) {
      smoke->Update(1.0f / 60.0f);
      smoke->hasBeenUpdated = 1;  // as the screen's step marks it
    }
  }
  const std::vector<uint32_t> px = Frame(level, "particles_turned_smoke");
  EndLevel();

  // As it stands, the smoke rises and drifts a little east; mirrored, it drifts as far west.
  const Spread plain = SmokeAround(ground, px, 150, 450, 120);
  const Spread mirrored = SmokeAround(ground, px, 450, 450, 120);
  ASSERT_GT(plain.lit, 50);
  EXPECT_LT(plain.dy, -20.0);
  EXPECT_GT(plain.dx, 2.0);
  EXPECT_GT(mirrored.lit, plain.lit / 2);
  EXPECT_NEAR(mirrored.dy, plain.dy, 3.0);
  EXPECT_NEAR(mirrored.dx, -plain.dx, 3.0);
  // A quarter turn at twice the size: it rises east, twice as far, and drifts south.
  const Spread turned = SmokeAround(ground, px, 700, 300, 240);
  EXPECT_GT(turned.lit, 2 * plain.lit);
  EXPECT_NEAR(turned.dx, -2.0 * plain.dy, 10.0);
  EXPECT_GT(turned.dy, 2.0);
}

}  // namespace
